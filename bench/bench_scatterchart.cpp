// The 2D scatter chart on a source of 10^5 samples: appending them in 100
// steps as a filter grows, selecting all and clearing the selection, hiding
// all and showing all, and one offscreen paint of the widget. Next to each,
// in the same run, a plain QChart whose QScatterSeries gets the same points
// through QXYSeries::replace (the cumulative points per step, all points
// into the overlay and out again, all points out and in again, one paint of
// a QChartView of the same size). The ratios (chart / replace) are printed
// at the end. Run with QT_QPA_PLATFORM=offscreen.
#include "analysis/analyzeitemmanager.h"
#include "analysis/chartview.h"
#include "analysis/scatter2dchart.h"
#include "analysis/scatter2ditem.h"
#include "analysis/scatter2dwidget.h"
#include "wavedatafilter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QtCharts/QChartView>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <cstdio>
#include <map>
#include <string>

using namespace QtCharts;

namespace {
constexpr qint64 kSamples = 100000;
constexpr int kSteps = 100;

// A wave filter that reveals its samples step by step, announcing only the
// count, as a growing kind does.
class CGrowingFilter : public CWaveDataFilter
{
public:
    CGrowingFilter() : CWaveDataFilter(DATAFILTER_TABULAR, kSamples, 2) {}
    void showCount(qint64 n)
    {
        setSampleCount(n);
        applyFilter(-1, false);
        emit SignalSampleCountChanged(getId(), n);
    }
    void setAllVisible(bool visible)
    {
        m_sampleVisibleList.fill(visible);
        if (!visible)
            m_sampleSelectedList.fill(false);
        QVector<qint64> all;
        all.resize(int(m_nSampleCount));
        for (int i = 0; i < all.size(); ++i)
            all[i] = i;
        emit SignalSampleVisibleChanged(getId(), all);
    }
};

struct SChart
{
    CGrowingFilter* filter = nullptr;
    CScatter2DItem* item = nullptr;
    CScatter2DWidget* widget = nullptr;
};

SChart makeChart(qint64 shown)
{
    SChart c;
    c.filter = new CGrowingFilter;
    c.filter->showCount(shown);
    c.item = new CScatter2DItem(true);
    CDataSource source(-1, c.filter->getId());
    source.setDataIdList({0, 1}, 0);
    c.item->addDataSource(source);
    c.widget = qobject_cast<CScatter2DWidget*>(c.item->getWidget(1));
    c.item->initializeWidget(1);
    c.widget->resize(800, 600);
    return c;
}

void clear()
{
    AnalyzeItemManager()->clearItems();
    DataFilterManager()->clearDataFilters();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QVector<QPointF> wavePoints(qint64 n)
{
    QVector<QPointF> points;
    points.reserve(int(n));
    for (qint64 i = 0; i < n; ++i)
        points.append(QPointF(CWaveDataFilter::value(i, 0), CWaveDataFilter::value(i, 1)));
    return points;
}

// The peer: a chart with a normal series and an overlay on two value axes.
struct SPlain
{
    QChart* chart = new QChart;
    QScatterSeries* series = new QScatterSeries;
    QScatterSeries* overlay = new QScatterSeries;
    SPlain()
    {
        chart->setAnimationOptions(QChart::NoAnimation);
        auto* x = new QValueAxis;
        auto* y = new QValueAxis;
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (QScatterSeries* s : {series, overlay}) {
            chart->addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
        }
        x->setRange(-1100, 1100);
        y->setRange(-1100, 1100);
    }
    ~SPlain() { delete chart; }
};

void BM_ChartAppend(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SChart c = makeChart(0);
        state.ResumeTiming();
        for (int step = 1; step <= kSteps; ++step)
            c.filter->showCount(kSamples * step / kSteps);
        benchmark::DoNotOptimize(c.widget->chart()->getShownSampleCount(0));
        state.PauseTiming();
        clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChartAppend)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplaceAppend(benchmark::State& state)
{
    const QVector<QPointF> all = wavePoints(kSamples);
    for (auto _ : state) {
        SPlain plain;
        for (int step = 1; step <= kSteps; ++step)
            plain.series->replace(all.mid(0, int(kSamples * step / kSteps)));
        benchmark::DoNotOptimize(plain.series->count());
    }
}
BENCHMARK(BM_ReplaceAppend)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChartSelectAll(benchmark::State& state)
{
    SChart c = makeChart(kSamples);
    for (auto _ : state) {
        c.filter->setSampleIsSelected(-1, true, -1);
        c.filter->setSampleIsSelected(-1, false, -1);
    }
    clear();
}
BENCHMARK(BM_ChartSelectAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReplaceSelectAll(benchmark::State& state)
{
    SPlain plain;
    const QVector<QPointF> all = wavePoints(kSamples);
    plain.series->replace(all);
    for (auto _ : state) {
        plain.overlay->replace(all);
        plain.overlay->replace(QVector<QPointF>());
    }
}
BENCHMARK(BM_ReplaceSelectAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChartHideAll(benchmark::State& state)
{
    SChart c = makeChart(kSamples);
    for (auto _ : state) {
        c.filter->setAllVisible(false);
        c.filter->setAllVisible(true);
    }
    clear();
}
BENCHMARK(BM_ChartHideAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReplaceHideAll(benchmark::State& state)
{
    SPlain plain;
    const QVector<QPointF> all = wavePoints(kSamples);
    plain.series->replace(all);
    for (auto _ : state) {
        plain.series->replace(QVector<QPointF>());
        plain.series->replace(all);
    }
}
BENCHMARK(BM_ReplaceHideAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChartPaint(benchmark::State& state)
{
    SChart c = makeChart(kSamples);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.widget->chartView()->grab());
    clear();
}
BENCHMARK(BM_ChartPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplacePaint(benchmark::State& state)
{
    auto* plain = new SPlain;
    plain->series->replace(wavePoints(kSamples));
    QChartView view(plain->chart);
    view.resize(800, 600);
    for (auto _ : state)
        benchmark::DoNotOptimize(view.grab());
    view.setChart(new QChart);
    plain->chart = nullptr;
    delete plain;
}
BENCHMARK(BM_ReplacePaint)->Unit(benchmark::kMillisecond)->Iterations(3);

std::map<std::string, double> s_seconds;

class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            s_seconds[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] =
                run.GetAdjustedRealTime() / 1000.0;
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* what : {"Append", "SelectAll", "HideAll", "Paint"}) {
        const double chart = s_seconds[std::string("BM_Chart") + what];
        const double plain = s_seconds[std::string("BM_Replace") + what];
        std::printf("%-9s chart %.4f s, QXYSeries::replace %.4f s, ratio %.2f\n", what, chart, plain,
                    plain > 0 ? chart / plain : -1.0);
    }
    benchmark::Shutdown();
    return 0;
}
