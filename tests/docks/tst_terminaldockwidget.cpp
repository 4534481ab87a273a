// The terminal dock on the simulation manager's real relay: lines written by
// the stand-in solver arrive as written, rebinding the same simulation loads
// nothing again, another simulation's output changes nothing, a list that
// shrank is rebuilt, a simulation without output shows an empty box, and a
// dock that put its box off shows, once built, what was written meanwhile.
#include "docks/terminaldockwidget.h"
#include "remote/process.h"
#include "simulation/simulationmanager.h"
#include "support/testsimulation.h"
#include "tools/standin.h"

#include <QPlainTextEdit>
#include <memory>
#include <QtTest>

class TestTerminalDockWidget : public QObject
{
    Q_OBJECT

    // Runs the stand-in solver for the simulation until it ends; true when
    // the line count reached the given one.
    bool run(qint64 simulationId, const QStringList& script, int lines)
    {
        CProcess* process = SimulationManager()->getSimulationProcess(simulationId);
        if (!process)
            return false;
        process->start(standinSolverPath(), script, false);
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()
               && (SimulationManager()->getSimulationProcessLineCount(simulationId) < lines
                   || process->m_state != QProcess::NotRunning))
            QTest::qWait(10);
        return SimulationManager()->getSimulationProcessLineCount(simulationId) >= lines;
    }

private slots:
    void cleanupTestCase() { CTestSimulation::removeAllViews(); }

    void followsTheRelay()
    {
        const qint64 first = CTestSimulation::createRegistered(1)->getId();
        const qint64 second = CTestSimulation::createRegistered(1)->getId();
        CTerminalDockWidget terminal;
        QCOMPARE(terminal.getDockArea(), int(Qt::BottomDockWidgetArea));
        QVERIFY(terminal.textBox()->isReadOnly());
        QCOMPARE(terminal.textBox()->lineWrapMode(), QPlainTextEdit::NoWrap);
        terminal.setSimulationId(first);
        QVERIFY(terminal.textBox()->toPlainText().isEmpty());

        // Lines as written, blanks and tabs kept, an unterminated tail a line of its own.
        QVERIFY(run(first, {"out", "step 1  residual\\t1e-3\\nstep 2\\n", "sleep", "50", "out", "  tail"}, 3));
        QCOMPARE(terminal.textBox()->toPlainText(), QStringLiteral("step 1  residual\t1e-3\nstep 2\n  tail"));
        QCOMPARE(terminal.textBox()->blockCount(), 3);

        // The same id again reloads nothing: a line typed into the box stays.
        terminal.textBox()->appendPlainText(QStringLiteral("marker"));
        terminal.setSimulationId(first);
        QVERIFY(terminal.textBox()->toPlainText().endsWith(QStringLiteral("marker")));
        terminal.updateData();
        QCOMPARE(terminal.textBox()->blockCount(), 3);

        // Another simulation's output changes nothing.
        QVERIFY(run(second, {"out", "other\\n"}, 1));
        QCOMPARE(terminal.textBox()->blockCount(), 3);

        // A list that shrank is rebuilt from the list; growth appends only.
        SimulationManager()->clearProcessData(first);
        QVERIFY(terminal.textBox()->toPlainText().isEmpty());
        QVERIFY(run(first, {"out", "again\\n"}, 1));
        QCOMPARE(terminal.textBox()->toPlainText(), QStringLiteral("again"));

        // Binding follows the active simulation; none or an empty one empties the box.
        terminal.setViewSimulationId(1, second);
        QCOMPARE(terminal.textBox()->toPlainText(), QStringLiteral("other"));
        terminal.setViewSimulationId(-1, -1);
        QVERIFY(terminal.textBox()->toPlainText().isEmpty());
        const qint64 quiet = CTestSimulation::createRegistered(1)->getId();
        terminal.setSimulationId(first);
        terminal.setSimulationId(quiet);
        QVERIFY(terminal.textBox()->toPlainText().isEmpty());
    }

    void builtLateShowsTheOutputSoFar()
    {
        const qint64 simulation = CTestSimulation::createRegistered(1)->getId();
        std::unique_ptr<CTerminalDockWidget> terminal;
        {
            const CDockWidget::CDeferWidgetsScope defer;
            terminal = std::make_unique<CTerminalDockWidget>();
        }
        terminal->setSimulationId(simulation);
        QVERIFY(run(simulation, {"out", "first\\n", "sleep", "50", "out", "second\\n"}, 2));
        QVERIFY(terminal->hasPendingWidgets());
        QVERIFY(!terminal->findChild<QPlainTextEdit*>());
        terminal->show();
        QVERIFY(!terminal->hasPendingWidgets());
        QCOMPARE(terminal->textBox()->toPlainText(), QStringLiteral("first\nsecond"));
        // Later lines are appended to what the build read.
        QVERIFY(run(simulation, {"out", "third\\n"}, 3));
        QCOMPARE(terminal->textBox()->toPlainText(), QStringLiteral("first\nsecond\nthird"));
    }
};

QTEST_MAIN(TestTerminalDockWidget)
#include "tst_terminaldockwidget.moc"
