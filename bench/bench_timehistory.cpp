// One scalar change in a time-history widget: a 10^5-node Plot3D block with
// 50 Q files (written by tests/app/make_timehistory_series.py), five picked
// points, the scalar combo switched between density and x momentum. It
// reports the time of one change and how often the series are sampled for
// it (series the chart rebuilds per change), next to numpy reading that one
// variable from the 50 files once (/usr/bin/python3). Run under xvfb-run.
#include "analysis/analyzeitemmanager.h"
#include "analysis/timehistorychart.h"
#include "analysis/timehistoryitem.h"
#include "analysis/timehistorywidget.h"
#include "app/mainwindow.h"
#include "app/support/sweepcase.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/timehistorydatafilter.h"
#include "simulation/simulationmanager.h"
#include "timehistoryseries.h"
#include "variables/variablemanager.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace
{
constexpr int kLevels = 50;
constexpr int kPoints = 5;
QString g_folder;
CTimeHistoryWidget* g_widget = nullptr;
// Counts for the whole process, setup included, so BM_ScalarChange takes the difference over its
// own loop.
qint64 g_seriesSampled = 0;

// The item's filter, counting how often a series is sampled.
class CCountingFilter : public CTimeHistoryDataFilter
{
public:
    explicit CCountingFilter(qint64 selectableId) : CTimeHistoryDataFilter(selectableId, true) {}
    // The method is const, so the count lives in a global; x and y come unchanged from the base
    // class.
    void getSeriesData(qint64 series, QVector<double>& x, QVector<double>& y) const override
    {
        ++g_seriesSampled;
        CTimeHistoryDataFilter::getSeriesData(series, x, y);
    }
};
qint64 g_changes = 0;
double g_orvelSeconds = 0.0;

// Times what happens inside setCurrentIndex; the loop itself processes no events, so work that a
// change posts for later would not be timed.
void BM_ScalarChange(benchmark::State& state)
{
    QComboBox* combo = g_widget->getScalarCombo();
    const int density = combo->findText(QStringLiteral("R"));
    const int momentum = combo->findText(QStringLiteral("RU"));
    const qint64 addedBefore = g_seriesSampled;
    qint64 changes = 0;
    for (auto _ : state) {
        // QComboBox signals a change only when the index differs, so each pass has to switch to
        // the other entry. Starting on density the passes go RU, R, RU and so on; from another
        // entry the first pass selects density.
        combo->setCurrentIndex(combo->currentIndex() == density ? momentum : density);
        ++changes;
    }
    g_changes = changes;
    // With 10 changes and 50 samplings this is 5 series per change; divided by the 5 points it
    // makes 1 chart sampling, and 3 would mean that every series was sampled three times for one
    // change.
    const double perChange = double(g_seriesSampled - addedBefore) / double(changes);
    state.counters["series_sampled"] = perChange;
    state.counters["chart_samplings"] = perChange / kPoints;
}
BENCHMARK(BM_ScalarChange)->Unit(benchmark::kMillisecond)->Iterations(10);

class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The run's name carries a suffix for the fixed iteration count, so it is searched, not
        // compared. The adjusted time is per iteration in the benchmark's unit, here milliseconds:
        // 250 becomes 0.25 s.
        for (const Run& run : runs)
            if (run.benchmark_name().find("BM_ScalarChange") != std::string::npos)
                g_orvelSeconds = run.GetAdjustedRealTime() / 1000.0;
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUpWindowBench();

    g_folder = QStringLiteral(ORVEL_BENCH_CACHE_DIR "/timehistory");
    // 100 x 100 x 10 nodes make the 10^5 of the printed text.
    if (!timehistoryseries::ensureSeries(g_folder, 100, 100, 10, kLevels))
        return 1;
    CMainWindow window;
    if (!showBenchWindow(window))
        return 1;
    const qint64 view = window.getActiveViewId();
    CPlot3DSimulation* simulation = timehistoryseries::importSeries(window, view, g_folder, kLevels);
    if (!simulation)
        return 1;
    const qint64 id = simulation->getId();
    CSurfaceSelectable* surface = sweepcase::addSurface(simulation, view, 0, DIRECTION_K, 1, -1);
    auto* item = dynamic_cast<CTimeHistoryItem*>(AnalyzeItemManager()->createItem(ANALYZEITEM_TIME_HISTORY));
    if (!surface || !item)
        return 1;
    g_widget = static_cast<CTimeHistoryWidget*>(item->getWidget(1));
    item->initializeWidget(1);
    g_widget->resize(1000, 500);
    g_widget->show();
    // The source a drop makes, on a filter that counts its samplings.
    auto* filter = new CCountingFilter(surface->getId());
    CDataSource source(-1, -1);
    source.m_nDataFilterId = filter->getId();
    QVector<qint64> ids = filter->getDataIdList();
    ids.removeLast();
    source.setDataIdList(ids, 0);
    item->addDataSource(source);
    // The points run from (4, 3, 0) to (40, 31, 0). Their number must stay kPoints, the divisor
    // behind chart_samplings.
    for (int p = 0; p < kPoints; ++p)
        filter->addPickedPoint(DVector3D(4.0 + 9.0 * p, 3.0 + 7.0 * p, 0.0));

    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Negative values stand for no measurement; if numpy stays at -1 the ratio is printed as -1
    // too.
    double numpyFirst = -1.0, numpy = -1.0;
    timehistoryseries::numpySeconds(g_folder, numpyFirst, numpy);
    std::printf("One scalar change on %d levels of a 10^5-node block with %d points: %.1f ms\n"
                "numpy reading that variable from the %d files once: %.1f ms\n"
                "ratio Orvel / numpy: %.2f\n",
                kLevels, kPoints, g_orvelSeconds * 1e3, kLevels, numpy * 1e3,
                numpy > 0 ? g_orvelSeconds / numpy : -1.0);
    g_widget->hide();
    AnalyzeItemManager()->clearItems();
    // deleteLater waits for an event loop, and main does not start one. Delivering the pending
    // deletions here destroys such objects before the filters and the simulation are removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DataFilterManager()->clearDataFilters();
    SimulationManager()->removeSimulation(id, view);
    IDocumentGui::install(nullptr);
    return 0;
}
