// The frame of the Nubra solver settings dock: binding to a case, which
// docks a binding hides, the refresh that leaves a case as it is, the table
// ids, the picked reference point, the batch form and its close button.
#include "core/datapack.h"
#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "dialogs/dvectorlineedit.h"
#include "dialogs/tablewidget.h"
#include "docks/dockwidget.h"
#include "modules/nubra/nubrasimulation.h"
#include "modules/nubra/solverdatadock.h"
#include "modules/nubra/ui_solverdatadock.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/nubracase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVector>
#include <QTimer>
#include <QToolBox>
#include <QtTest>

#include <memory>

namespace tst_solver_dock_frame {

using nubracase::registeredCase;

// Opens the form and the refresh state to the test.
class CFrameDock : public CSolverDataDock
{
public:
    // A null parent makes the dock a top-level widget, so its visibility in the tests depends on
    // its own show and hide alone.
    CFrameDock() : CSolverDataDock(nullptr) {}
    // Hands out the dock's own generated form, so a test reads and changes the very widgets the
    // dock works on. The pointer stays the dock's.
    Ui_CSolverDataDock* form() const { return ui; }
    bool refreshing() const { return m_bRefresh; }
};

// The simulation registry outlives a single test, so a test that registers cases takes fresh view
// numbers and removes those views itself before it ends. Qt Test runs the slots in the order of
// their declaration, which is what keeps batchCloseEndsLoop last.
class TestSolverDockFrame : public QObject
{
    Q_OBJECT

    qint64 m_view = 9700;

    // The view number is raised before use: the first case lands in view 9701, and m_view names
    // the latest case's view from then on. A test with two registrations therefore cleans up
    // m_view and m_view - 1.
    CNubraSimulation* newCase(qint64 mode = 0)
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->setOpenMode(mode);
        // The solver data is initialised before a dock can bind, so the bytes that keyCheck
        // records already include it.
        simulation->getSolver().initializeData();
        return simulation;
    }

    // Lists the thirteen pages whose enabled state follows the case. The toolbox around them is
    // left out, because it stays enabled even when they are not.
    static QVector<QWidget*> pages(const Ui_CSolverDataDock* ui)
    {
        return {ui->m_pExecution, ui->m_pFlowCondition, ui->m_pNumericalScheme, ui->m_pTurbulenceModel,
                ui->m_pMPG,       ui->m_pChemistry,     ui->m_pStepsIterations, ui->m_pCutoff,
                ui->m_pCFL,       ui->m_pOutput,        ui->m_pLog,             ui->m_pReferenceValues,
                ui->m_pChimera};
    }

private slots:
    void tableIds()
    {
        CFrameDock dock;
        const QVector<CTableWidget*> tables = {
            dock.form()->m_pMFCFLTable,       dock.form()->m_pTurbCFLTable,    dock.form()->m_pNEQCFLTable,
            dock.form()->m_pOutputFilesTable, dock.form()->m_pComponentsTable, dock.form()->m_pOutputParametersTable,
            dock.form()->m_pOutputScopeTable, dock.form()->m_pLogFileTable,    dock.form()->m_pLogParameterTable};
        // The position in the list is the expected id, so the order above matters:
        // m_pOutputScopeTable stands at 6 and m_pLogParameterTable at 8, the two numbers the
        // handler check names. A table put in between would shift all later ids.
        for (int id = 0; id < tables.size(); ++id) {
            QCOMPARE(tables[id]->m_nId, qint64(id));
            // Only the output scope and the log parameters take drops.
            QCOMPARE(tables[id]->m_pHandler == &dock, id == 6 || id == 8);
        }
        // Before a first binding the dock reports -1, the same value that stands for no simulation
        // in the calls below.
        QCOMPARE(dock.getSimulationId(), qint64(-1));
        QVERIFY(!dock.refreshing());
        QCOMPARE(dock.form()->m_pToolBox->currentIndex(), 0);
    }

    void binding_data()
    {
        QTest::addColumn<qint64>("mode");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("editable case") << qint64(0) << true;
        QTest::newRow("analysed run") << qint64(2) << false;
    }

    void binding()
    {
        QFETCH(qint64, mode);
        QFETCH(bool, enabled);
        CFrameDock dock;
        dock.show();
        CNubraSimulation* simulation = newCase(mode);
        // The view argument is -1 although the case was registered under m_view; the simulation id
        // has to be enough to bind.
        dock.setViewSimulationId(-1, simulation->getId());
        QCOMPARE(dock.getSimulationId(), simulation->getId());
        QVERIFY(dock.getIsUsable());
        QVERIFY(dock.isVisible());
        // QWidget::isEnabled also takes the ancestors into account. With the toolbox known to be
        // enabled, a page that reports false in the mode 2 row was disabled itself, and the user
        // can still leaf through the pages.
        QVERIFY(dock.form()->m_pToolBox->isEnabled());
        for (QWidget* page : pages(dock.form()))
            QCOMPARE(page->isEnabled(), enabled);
        SimulationManager()->removeView(m_view);
    }

    void otherModuleHidesAndKeepsId()
    {
        CFrameDock dock;
        dock.show();
        CNubraSimulation* simulation = newCase();
        dock.setSimulationId(simulation->getId());
        auto* plot3d = new CPlot3DSimulation;
        // This second registration raises m_view again, so the Nubra case now sits in m_view - 1.
        SimulationManager()->addSimulation(plot3d, ++m_view);
        for (qint64 other : {plot3d->getId(), qint64(-1)}) {
            // The round before has hidden the dock. Without showing it again, the second round
            // would find it hidden whatever the binding did.
            dock.show();
            dock.setSimulationId(other);
            QVERIFY(!dock.isVisible());
            QVERIFY(!dock.getIsUsable());
            // The refused id is not taken over: the dock goes on naming the last Nubra case.
            QCOMPARE(dock.getSimulationId(), simulation->getId());
        }
        SimulationManager()->removeView(m_view);
        SimulationManager()->removeView(m_view - 1);
    }

    // Binding asks the other docks to hide only while the dock is shown: a
    // tab switch must not close what the user has open.
    void bindingClosesOthersOnlyWhenShown()
    {
        QWidget window;
        window.show();
        CFrameDock dock;
        CDockWidget standIn(&window);
        connect(&dock, &CDockWidget::SignalCloseExcept, &standIn, &CDockWidget::SlotCloseExcept);
        standIn.show();
        CNubraSimulation* simulation = newCase();

        dock.setSimulationId(simulation->getId());
        QVERIFY(standIn.isVisible());
        QVERIFY(!dock.isVisible());
        // Bound while hidden, the dock still follows the case.
        QCOMPARE(dock.getSimulationId(), simulation->getId());

        dock.showSolver();
        QVERIFY(dock.isVisible());
        QVERIFY(!standIn.isVisible());

        standIn.show();
        // Binding the id that is already bound still asks the others to close, because the dock is
        // shown this time.
        dock.setSimulationId(simulation->getId());
        QVERIFY(!standIn.isVisible());
        SimulationManager()->removeView(m_view);
    }

    // SlotRefreshAll refreshes only a shown dock: a removed case empties
    // and disables it then, and not before.
    void refreshAllOnlyWhenShown()
    {
        CFrameDock dock;
        dock.show();
        CNubraSimulation* simulation = newCase();
        dock.setSimulationId(simulation->getId());
        // The two rows are a marker: they survive the refresh of the hidden dock and are gone
        // after that of the shown one.
        dock.form()->m_pLogFileTable->setRowCount(2);
        dock.hide();
        // The case goes while the dock is hidden, so the dock still holds an id that no longer
        // leads to a simulation when the refreshes run.
        SimulationManager()->removeView(m_view);
        dock.SlotRefreshAll();
        QVERIFY(dock.form()->m_pToolBox->isEnabled());
        QCOMPARE(dock.form()->m_pLogFileTable->rowCount(), 2);
        dock.show();
        dock.SlotRefreshAll();
        QVERIFY(!dock.form()->m_pToolBox->isEnabled());
        QCOMPARE(dock.form()->m_pLogFileTable->rowCount(), 0);
    }

    // Binding, refreshes and switching away and back leave the case as it
    // is: the same settings bytes and no undo step.
    void keyCheck()
    {
        CFrameDock dock;
        dock.show();
        CNubraSimulation* simulation = newCase();
        CNubraSimulation* other = newCase();
        // Recorded before the first binding, so a dock that writes its widget values back into the
        // case while filling them would show up as changed bytes.
        const QByteArray before = simulation->getSolver().saveToByteArray();
        dock.setSimulationId(simulation->getId());
        dock.SlotRefreshAll();
        dock.SlotRefreshAll();
        // Switching away and back fills the same widgets from two cases, which would reveal values
        // of one leaking into the other's settings.
        dock.setSimulationId(other->getId());
        dock.setSimulationId(simulation->getId());
        QCOMPARE(simulation->getSolver().saveToByteArray(), before);
        QVERIFY(simulation->getUndoList().isEmpty());
        QVERIFY(other->getUndoList().isEmpty());
        SimulationManager()->removeView(m_view);
        SimulationManager()->removeView(m_view - 1);
    }

    void pick()
    {
        CFrameDock dock;
        dock.show();
        CNubraSimulation* simulation = newCase();
        dock.setSimulationId(simulation->getId());
        QVector<IMouseClickReceiver*> withdrawn;
        connect(&dock, &CDockWidget::SignalMouseClickReceiver, this,
                [&withdrawn](IMouseClickReceiver* receiver) { withdrawn.append(receiver); });
        // The two arguments differ in all components, so the checks show that the first one, 1 2
        // 3, reaches the field and the solver, and not the 4 5 6 of the second.
        dock.handleMouseClick(DVector3D(1, 2, 3), IVector3D(4, 5, 6));
        QCOMPARE(dock.form()->m_pRefPointE->text(), QStringLiteral("1 2 3"));
        const DVector3D stored = simulation->getSolver().getRefPoint();
        QCOMPARE(stored.x, 1.0);
        QCOMPARE(stored.y, 2.0);
        QCOMPARE(stored.z, 3.0);
        // The pick changes the stored point without leaving an undo step.
        QVERIFY(simulation->getUndoList().isEmpty());
        // One pick ends the picking: the dock announces a null receiver exactly once.
        QCOMPARE(withdrawn.count(), 1);
        QCOMPARE(withdrawn.at(0), static_cast<IMouseClickReceiver*>(nullptr));
        QVERIFY(!dock.refreshing());

        // Without a simulation the pick changes nothing.
        SimulationManager()->removeView(m_view);
        // The text is no coordinate triple, so any rewriting of the field by the second pick would
        // be noticed.
        dock.form()->m_pRefPointE->setText(QStringLiteral("keep"));
        dock.handleMouseClick(DVector3D(7, 8, 9), IVector3D());
        QCOMPARE(dock.form()->m_pRefPointE->text(), QStringLiteral("keep"));
        QCOMPARE(withdrawn.count(), 1);
        QVERIFY(!dock.refreshing());
    }

    void batchForm()
    {
        CFrameDock dock;
        // Counted before the switch to batch mode, which takes the output and log pages out of the
        // toolbox.
        const int pagesBefore = dock.form()->m_pToolBox->count();
        dock.show();
        dock.setBatchMode();
        QVERIFY(dock.getIsBatchMode());
        QCOMPARE(dock.form()->m_pToolBox->count(), pagesBefore - 2);
        // The form still points to a page after its removal, since QToolBox does not delete the
        // widget; indexOf then answers -1.
        QCOMPARE(dock.form()->m_pToolBox->indexOf(dock.form()->m_pOutput), -1);
        QCOMPARE(dock.form()->m_pToolBox->indexOf(dock.form()->m_pLog), -1);
        const Ui_CSolverDataDock* ui = dock.form();
        // The casts give the braced list one element type. The loop asks isHidden rather than
        // isVisible, because a widget on a page that is not current is invisible anyway, while
        // isHidden tells that it was hidden itself.
        for (QWidget* widget :
             {static_cast<QWidget*>(ui->m_pMCGPresetT), static_cast<QWidget*>(ui->m_pMCGPresetCB),
              static_cast<QWidget*>(ui->m_pDisableChemicalKineticsCB), static_cast<QWidget*>(ui->m_pReactionsFileT),
              static_cast<QWidget*>(ui->m_pReactionsFileE), static_cast<QWidget*>(ui->m_pReactionsFileB),
              static_cast<QWidget*>(ui->m_pDominantComponentT), static_cast<QWidget*>(ui->m_pDominantComponentE),
              static_cast<QWidget*>(ui->m_pComponentsTable), static_cast<QWidget*>(ui->m_pSetDefaultFractionB),
              static_cast<QWidget*>(ui->m_pRemoveComponentB), static_cast<QWidget*>(ui->m_pAddComponentB)})
            QVERIFY2(widget->isHidden(), qPrintable(widget->objectName()));
    }

    // Close on a batch dock ends the event loop with 0; the last test, as
    // the exit empties the simulation registry.
    void batchCloseEndsLoop()
    {
        CFrameDock dock;
        CNubraSimulation* simulation = newCase();
        dock.show();
        dock.setViewSimulationId(-1, simulation->getId());
        dock.setBatchMode();
        // The click is queued before exec and delivered once the loop runs. A click made directly
        // here would come before there is a loop to end.
        QTimer::singleShot(0, dock.form()->m_pCloseB, &QPushButton::click);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!dock.isVisible());
        // Closing also unbinds the dock, back to the -1 of a new one.
        QCOMPARE(dock.getSimulationId(), qint64(-1));
    }
};

} // namespace tst_solver_dock_frame

using namespace tst_solver_dock_frame;
QTEST_MAIN(TestSolverDockFrame)
#include "tst_solver_dock_frame.moc"
