// The custom table's widget on 10^5 samples of 10 data ids: filling it (time
// and the process's peak resident size), then, with the table sorted by a
// data column, selecting all rows, hiding and showing all samples and
// keeping only the selected ones. Next to it, in the same run, a plain
// QTableWidget filled with the same texts (sorting off); the fill ratio
// (table widget / plain) is printed at the end. Run with QT_QPA_PLATFORM=offscreen.
#include "analysis/analyzeitemmanager.h"
#include "analysis/tableitem.h"
#include "analysis/tableitemwidget.h"
#include "dialogs/tablewidget.h"
#include "wavedatafilter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>

namespace {
constexpr qint64 kSamples = 100000;
constexpr int kIds = 10;

// The table shows each id under a name of its own.
class CBenchFilter : public CWaveDataFilter
{
public:
    CBenchFilter() : CWaveDataFilter(DATAFILTER_TABULAR, kSamples, kIds) {}
    QString getDataIdName(qint64 dataId) const override { return QStringLiteral("Value %1").arg(dataId); }
};

double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct STable
{
    CBenchFilter* filter = nullptr;
    CTableItem* item = nullptr;
    CTableItemWidget* widget = nullptr;
};

STable makeTable()
{
    STable t;
    t.filter = new CBenchFilter;
    t.item = new CTableItem(true);
    CDataSource source(-1, t.filter->getId());
    source.setDataIdList(t.filter->getDataIdList(), 0);
    t.item->addDataSource(source);
    t.widget = qobject_cast<CTableItemWidget*>(t.item->getWidget(1));
    return t;
}

void clear()
{
    AnalyzeItemManager()->clearItems();
    DataFilterManager()->clearDataFilters();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double s_tableSeconds = 0;
double s_plainSeconds = 0;

void BM_FillTableItemWidget(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        STable t = makeTable();
        state.ResumeTiming();
        t.item->initializeWidget(1);
        benchmark::DoNotOptimize(t.widget->table()->rowCount());
        state.PauseTiming();
        clear();
        state.ResumeTiming();
    }
    state.counters["peakRssMiB"] = peakRssMiB();
}
BENCHMARK(BM_FillTableItemWidget)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FillPlainTableWidget(benchmark::State& state)
{
    // The same texts as the table widget shows, made beforehand.
    QVector<QStringList> texts(kIds);
    for (int c = 0; c < kIds; ++c)
        for (qint64 i = 0; i < kSamples; ++i)
            texts[c].append(CTableItemWidget::formatValue(CWaveDataFilter::value(i, c), 0, 5));
    for (auto _ : state) {
        QTableWidget table;
        table.setSortingEnabled(false);
        table.setColumnCount(kIds + 1);
        table.setRowCount(int(kSamples));
        for (int i = 0; i < kSamples; ++i) {
            table.setItem(i, 0, new QTableWidgetItem(QStringLiteral("\u25CF")));
            for (int c = 0; c < kIds; ++c)
                table.setItem(i, c + 1, new QTableWidgetItem(texts[c].at(i)));
        }
        benchmark::DoNotOptimize(table.rowCount());
    }
    state.counters["peakRssMiB"] = peakRssMiB();
}
BENCHMARK(BM_FillPlainTableWidget)->Unit(benchmark::kMillisecond)->Iterations(3);

// Select all, hide all, show all and keep only the selected samples, with
// the table sorted by its third data column.
void BM_SelectHideShowOnlySelected(benchmark::State& state)
{
    STable t = makeTable();
    t.item->initializeWidget(1);
    t.widget->table()->sortByColumn(3, Qt::AscendingOrder);
    for (auto _ : state) {
        t.widget->table()->selectAll();
        t.filter->setRangeFilter(0, QPointF(1e30, 2e30));
        t.filter->setRangeFilter(0, QPointF(1, 0));
        // What "Show only selected" does with the filter.
        QVector<qint64> keep = t.filter->getSelectedVisibleSampleList();
        if (keep.isEmpty())
            keep.append(-1);
        t.filter->setSubSampleFilter(keep, false);
        t.filter->setSampleIsSelected(-1, false, -1);
        state.PauseTiming();
        t.filter->setSubSampleFilter({}, false);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(t.widget->table()->rowCount());
    clear();
}
BENCHMARK(BM_SelectHideShowOnlySelected)->Unit(benchmark::kMillisecond)->Iterations(3);

class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.benchmark_name().find("BM_FillTableItemWidget") != std::string::npos)
                s_tableSeconds = run.GetAdjustedRealTime() / 1000.0;
            if (run.benchmark_name().find("BM_FillPlainTableWidget") != std::string::npos)
                s_plainSeconds = run.GetAdjustedRealTime() / 1000.0;
        }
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
    std::printf("fill: table widget %.3f s, plain QTableWidget %.3f s, ratio %.2f\n", s_tableSeconds, s_plainSeconds,
                s_plainSeconds > 0 ? s_tableSeconds / s_plainSeconds : -1.0);
    benchmark::Shutdown();
    return 0;
}
