// The log dock on a Nubra column log of 100,000 rows and 20 columns: filling
// the dock from the log item (headers, cells, the columns sized to their
// contents) next to CLogItem::readLogFile of the same file in the same run,
// and a QTableWidget filled with the same cells as the plain widget would
// hold them. Peak memory per case: run one case alone under
// /usr/bin/time -v, e.g.
//   /usr/bin/time -v bench_logdock --benchmark_filter=BM_LogDockFill
#include "modules/nubra/docks/logdatadock.h"
#include "modules/nubra/items/logitem.h"
#include "modules/nubra/docks/logtablemodel.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

namespace
{
constexpr int kRows = 100000;
constexpr int kColumns = 20;
constexpr int kWidth = 12;
constexpr qint64 kView = 1;

struct SLogCase
{
    QTemporaryDir folder;
    CNubraSimulation* simulation = nullptr;
    CLogItem* log = nullptr;
    bool ready = false;
};

// The header block names the columns above their dash runs; each row's
// fields are kWidth characters wide, one blank apart.
bool writeLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray names = "# ", dashes = "# ";
    for (int c = 0; c < kColumns; ++c) {
        names += QStringLiteral("C%1").arg(c + 1, 2, 10, QLatin1Char('0')).leftJustified(kWidth + 1).toLatin1();
        dashes += QByteArray(kWidth, '-') + ' ';
    }
    file.write("#! bench log\n" + names + "\n#\n#\n" + dashes + "\n");
    QByteArray line;
    for (int r = 0; r < kRows; ++r) {
        line = "  ";
        for (int c = 0; c < kColumns; ++c)
            line += QByteArray::number(0.001 * r - 1.7 * c, 'e', 4).rightJustified(kWidth) + ' ';
        line += '\n';
        file.write(line);
    }
    return true;
}

// Writes the log and reads it into a Nubra case's log item.
bool prepare(SLogCase& c)
{
    const QString path = c.folder.filePath(QStringLiteral("bench.log"));
    if (!c.folder.isValid() || !writeLog(path))
        return false;
    c.simulation = new CNubraSimulation;
    SimulationManager()->addSimulation(c.simulation, kView);
    SimulationManager()->setActiveSimulationId(kView, c.simulation->getId());
    const qint64 id = c.simulation->createItem(ITEM_TYPE_LOG, -1, false, -1, -1, 0);
    c.log = dynamic_cast<CLogItem*>(c.simulation->getItem(id, -1));
    if (!c.log)
        return false;
    c.log->setFileName(path);
    c.log->setLogName(QStringLiteral("bench"));
    c.log->createSelectable(-1);
    return c.log->readLogFile() && c.log->getLogSampleCount() == kRows
           && c.log->getLogColumnNameList().size() == kColumns;
}

SLogCase& logCase()
{
    static SLogCase made;
    static const bool prepared = (made.ready = prepare(made));
    (void)prepared;
    return made;
}

void BM_ReadLogFile(benchmark::State& state)
{
    SLogCase& c = logCase();
    if (!c.ready) {
        state.SkipWithError("the log was not written or read");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(c.log->readLogFile());
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

// The dock shows the log: the table's model takes the rows, the columns are
// sized to their contents.
void BM_LogDockFill(benchmark::State& state)
{
    SLogCase& c = logCase();
    if (!c.ready) {
        state.SkipWithError("the log was not written or read");
        return;
    }
    auto dock = std::make_unique<CLogDataDock>();
    dock->setViewSimulationId(kView, c.simulation->getId());
    dock->SlotSelectableDoubleClicked(c.log->getMainSelectable(kView));
    for (auto _ : state) {
        dock->updateData();
        benchmark::DoNotOptimize(dock->getTableModel()->rowCount());
    }
    if (dock->getTableModel()->rowCount() != kRows || dock->getTableModel()->columnCount() != kColumns)
        state.SkipWithError("the dock does not show the whole log");
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

// The same cells as items of a QTableWidget, sized the same way.
void BM_TableWidgetFill(benchmark::State& state)
{
    SLogCase& c = logCase();
    if (!c.ready) {
        state.SkipWithError("the log was not written or read");
        return;
    }
    QTableWidget table;
    for (auto _ : state) {
        const QStringList names = c.log->getLogColumnNameList();
        const QVector<QStringList> rows = c.log->getLogTextData();
        table.clear();
        table.setColumnCount(names.size());
        table.setRowCount(rows.size());
        table.setHorizontalHeaderLabels(names);
        for (int r = 0; r < rows.size(); ++r)
            for (int k = 0; k < rows.at(r).size() && k < names.size(); ++k) {
                auto* cell = new QTableWidgetItem(rows.at(r).at(k));
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
                table.setItem(r, k, cell);
            }
        table.resizeColumnsToContents();
        benchmark::DoNotOptimize(table.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
} // namespace

BENCHMARK(BM_ReadLogFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogDockFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableWidgetFill)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    return 0;
}
