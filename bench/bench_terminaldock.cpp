// The terminal dock bound to a simulation whose solver wrote 100,000 lines
// (a real process through the simulation manager's relay: coreutils' seq
// writing residual lines), next to one QPlainTextEdit::setPlainText of the
// same lines joined.
#include "docks/terminaldockwidget.h"
#include "remote/process.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/testsimulation.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QPlainTextEdit>

namespace
{
// Compares binding the terminal dock to a simulation with a long output against setting the same
// text in a bare text widget. main first lets a real process write the lines, so both benchmarks
// read output that is already stored. Both empty their widget and fill it again in every
// iteration, and report lines per second.
constexpr int kLines = 100000;

qint64 g_simulationId = -1;

// Runs seq for the simulation until it has written count more lines.
bool runSeq(qint64 simulationId, int first, int count)
{
    CProcess* process = SimulationManager()->getSimulationProcess(simulationId);
    // Counted before the start, since the target is relative to lines already stored.
    const qint64 target = SimulationManager()->getSimulationProcessLineCount(simulationId) + count;
    process->start(QStringLiteral("/usr/bin/seq"),
                   {QStringLiteral("-f"), QStringLiteral("iteration %.0f  residual 1.2345e-04  cfl 5.0"),
                    QString::number(first), QString::number(first + count - 1)},
                   false);
    QDeadlineTimer deadline(60000);
    // Waits for both the lines and the end of the process, handling events meanwhile so that the
    // output can be delivered. If seq cannot start, the count stays short and the loop runs to its
    // 60 second deadline.
    while (!deadline.hasExpired()
           && (SimulationManager()->getSimulationProcessLineCount(simulationId) < target
               || process->m_state != QProcess::NotRunning))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The line count alone decides success, not the exit code.
    return SimulationManager()->getSimulationProcessLineCount(simulationId) >= target;
}

void BM_TerminalBind(benchmark::State& state)
{
    CTerminalDockWidget terminal;
    for (auto _ : state) {
        // Unbinding first makes the next call a real change of id; its cost is part of the
        // measured time.
        terminal.setSimulationId(-1);
        terminal.setSimulationId(g_simulationId);
        benchmark::DoNotOptimize(terminal.textBox()->blockCount());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_PlainTextEditSetPlainText(benchmark::State& state)
{
    // Joined outside the loop, so the baseline times the widget and not the building of the
    // string.
    const QString text = SimulationManager()->getSimulationProcessOutput(g_simulationId).join(QLatin1Char('\n'));
    QPlainTextEdit edit;
    edit.setReadOnly(true);
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    for (auto _ : state) {
        edit.clear();
        edit.setPlainText(text);
        benchmark::DoNotOptimize(edit.blockCount());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

} // namespace

BENCHMARK(BM_TerminalBind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextEditSetPlainText)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must precede the QApplication, which picks its platform plugin on construction. It replaces
    // a value set by the caller.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    g_simulationId = CTestSimulation::createRegistered(1)->getId();
    // Without the full output the two benchmarks would measure fewer lines than they report, so
    // the run ends here.
    if (!runSeq(g_simulationId, 1, kLines)) {
        fprintf(stderr, "seq did not deliver %d lines through the relay\n", kLines);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    CTestSimulation::removeAllViews();
    return 0;
}
