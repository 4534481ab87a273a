// Filling the issues dialog for 1000 Nubra zones whose sizes differ from
// their blocks in one 1000-block Plot3D file (make_issue_grids.py): the
// headline, buttons and the four-column table of 1000 rows, with the file's
// block sizes kept from an earlier read (warm) or read afresh (cold). Next to
// it, in the same run, one read of that file's block sizes
// (CGridIO::getGridDimensionList with the size cache emptied), the work a
// fill must not repeat per row.
#include "dialogs/issuesdialog.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "model/gridmanager.h"
#include "modules/nubra/support/nubracase.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace
{
constexpr int kZones = 1000;

QTemporaryDir* folder()
{
    static QTemporaryDir dir;
    return &dir;
}

QString gridFile()
{
    return folder()->filePath(QStringLiteral("thousand.x"));
}

qint64 g_simulationId = -1;

bool setUp()
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ORVEL_BENCH_SOURCE_DIR "/tests/dialogs/make_issue_grids.py"), folder()->path()});
    if (!script.waitForFinished(120000) || script.exitCode() != 0) {
        std::fprintf(stderr, "make_issue_grids.py failed: %s\n", script.readAll().constData());
        return false;
    }
    CNubraSimulation* simulation = nubracase::registeredCase(1);
    for (int b = 0; b < kZones; ++b) {
        CZone* zone = nubracase::createItem<CZone>(simulation, 0, QStringLiteral("Zone %1").arg(b + 1));
        zone->setDimension(IVector3D(9, 9, 9));
        zone->setGridAbsoluteFileName(gridFile());
        zone->setGridFileIndex(b);
        zone->registerGrid();
        if (zone->getIssue() != 1) {
            std::fprintf(stderr, "zone %d: issue %lld, not a dimension mismatch\n", b, zone->getIssue());
            return false;
        }
    }
    g_simulationId = simulation->getId();
    return true;
}

// Argument 1: the block sizes read afresh for each fill (cold), 0: kept.
void BM_IssuesDialogFill(benchmark::State& state)
{
    const bool cold = state.range(0) != 0;
    int rows = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            GridManager()->clearGridDimensionCache();
            state.ResumeTiming();
        }
        CIssuesDialog dialog(nullptr);
        dialog.setSimulationId(g_simulationId);
        rows = dialog.m_pDetailsTable->rowCount();
    }
    if (rows != kZones)
        state.SkipWithError("the table does not hold a row per zone");
    state.SetItemsProcessed(state.iterations() * kZones);
}

void BM_GridDimensionListRead(benchmark::State& state)
{
    int blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GridManager()->clearGridDimensionCache();
        state.ResumeTiming();
        blocks = CGridIO::getGridDimensionList(gridFile()).size();
    }
    if (blocks != kZones)
        state.SkipWithError("the file does not list 1000 blocks");
}
} // namespace

BENCHMARK(BM_IssuesDialogFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridDimensionListRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    installDataServices();
    if (!setUp())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    SimulationManager()->removeView(1);
    return 0;
}
