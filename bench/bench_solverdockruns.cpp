// The Nubra solver dock's refresh of a case with 50 output files of 50
// scope rows each and 20 log files of 50 pairs each, next to filling plain
// QTableWidgets with the same rows and texts: the file tables, the first
// file's scope table and the first log's pair table.
#include "io/dataservices.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace
{

// The view the simulation is added under, and the one removed at the end of main.
const qint64 kView = 44;
constexpr int kOutputFiles = 50;
constexpr int kLogFiles = 20;
constexpr int kRows = 50;

CSolverDataDock* g_dock = nullptr;

// Uses the loop counters as file positions, so the solver must hold no output or log files when
// this is called.
void fillCase(CSolver& solver)
{
    // The list must not be empty, since its size is the divisor that picks the names below.
    const QStringList& logNames = getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO);
    for (int file = 0; file < kOutputFiles; ++file) {
        solver.addOutputFile(true);
        solver.setOutputFileName(file, QStringLiteral("out%1").arg(file));
        // Only 49 rows are appended; reaching kRows relies on a newly added output file already
        // having one.
        QVector<SOutputFileDataRow> rows(kRows - 1);
        for (int row = 0; row < rows.size(); ++row) {
            rows[row].scopeId = -1;
            rows[row].type = row % 3;
            // Each row is a plane one point thick: row 0 covers 1 to 9 in the first two directions
            // at 1 in the third, and row 48 the same at 49.
            rows[row].ijkMin = IVector3D(1, 1, row + 1);
            rows[row].ijkMax = IVector3D(9, 9, row + 1);
        }
        solver.addOutputFileDataRows(file, rows);
    }
    for (int file = 0; file < kLogFiles; ++file) {
        solver.addLogFile();
        solver.setLogFileName(file, QStringLiteral("log%1").arg(file));
        QStringList names;
        QVector<qint64> scopes;
        // Names and scopes are matched by index, so both lists get kRows entries. The scope ids
        // cycle from -1 to -5; row 7 gives -1 - 2 = -3.
        for (int row = 0; row < kRows; ++row) {
            names << logNames.value(row % logNames.size());
            scopes << -1 - row % 5;
        }
        solver.setLogFileParameterList(file, names);
        solver.setLogFileScopeIdList(file, scopes);
    }
}

// The case does not change between iterations, so this measures repeated refreshes of the same
// data.
void refresh(benchmark::State& state)
{
    for (auto _ : state)
        g_dock->updateData();
}

// The same rows put into plain tables: the two file tables, one scope
// table and one pair table of two columns.
void plainTables(benchmark::State& state)
{
    // The tables outlive the iterations, as the dock does. From the second pass on, setItem also
    // deletes the item it replaces, and that cost is part of the measurement.
    QTableWidget files, logs, scopes, pairs;
    scopes.setColumnCount(2);
    pairs.setColumnCount(2);
    files.setColumnCount(1);
    logs.setColumnCount(1);
    for (auto _ : state) {
        files.setRowCount(kOutputFiles);
        for (int row = 0; row < kOutputFiles; ++row)
            files.setItem(row, 0, new QTableWidgetItem(QStringLiteral("out%1").arg(row)));
        logs.setRowCount(kLogFiles);
        for (int row = 0; row < kLogFiles; ++row)
            logs.setItem(row, 0, new QTableWidgetItem(QStringLiteral("log%1").arg(row)));
        scopes.setRowCount(kRows);
        pairs.setRowCount(kRows);
        for (int row = 0; row < kRows; ++row) {
            scopes.setItem(row, 0, new QTableWidgetItem(QStringLiteral("global")));
            scopes.setItem(row, 1, new QTableWidgetItem(QStringLiteral("Entire Grid")));
            pairs.setItem(row, 0, new QTableWidgetItem(QStringLiteral("parameter")));
            pairs.setItem(row, 1, new QTableWidgetItem(QStringLiteral("global")));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first. It lets the widgets work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    setNubraResourcePaths(defaultNubraResourcePaths());
    ExtractP3DData();
    // Comes before fillCase, which needs the log parameter names.
    ExtractLogData();
    auto* simulation = new CNubraSimulation;
    simulation->getSolver().initializeData();
    fillCase(simulation->getSolver());
    SimulationManager()->addSimulation(simulation, kView);
    g_dock = new CSolverDataDock(nullptr);
    g_dock->setSimulationId(simulation->getId());
    // Registered here and not by a static macro, because refresh needs g_dock to be set.
    benchmark::RegisterBenchmark("updateData/50x50_output_20x50_log", refresh)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("plainTables/same_rows", plainTables)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The dock has no parent, so main deletes it, while the application object still exists and
    // before the view is removed.
    delete g_dock;
    SimulationManager()->removeView(kView);
    return 0;
}
