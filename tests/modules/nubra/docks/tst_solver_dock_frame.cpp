// The frame of the Nubra solver settings dock: binding to a case, which
// docks a binding hides, the refresh that leaves a case as it is (fresh,
// saved and reopened, holding codes and values the widgets cannot show, in
// the batch state), the table ids, the option lists filled once at start,
// items dropped on the output scope and log parameter tables, the picked
// reference point, the batch form and its close button.
#include "core/datapack.h"
#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "dialogs/dvectorlineedit.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "dialogs/listdialog.h"
#include "dialogs/tablewidget.h"
#include "docks/dockwidget.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/dialogs/outputdatatypedialog.h"
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/surfaceselectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/nubracase.h"
#include "support/solverkeycase.h"
#include "support/widgetimage.h"
#include "support/zoneblocks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidgetItem>
#include <QVector>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBox>
#include <QtTest>

#include <array>
#include <functional>
#include <map>
#include <memory>

namespace tst_solver_dock_frame {

using nubracase::registeredCase;

// Opens the form and the refresh state to the test.
class CFrameDock : public CSolverDataDock
{
public:
    CFrameDock() : CSolverDataDock(nullptr) {}
    Ui_CSolverDataDock* form() const { return ui; }
    // Reads the dock's refresh flag. The tests check it after construction, a key check and a
    // pick, since a flag left at true would mean that a refresh had begun and not finished.
    bool refreshing() const { return m_bRefresh; }
};

// A shared option code list changed for one test and put back afterwards.
class CListEdit
{
public:
    // Overwrites the shared list in place, so a dock built afterwards reads the changed codes. The
    // getters hand out const references, hence the cast; it is valid only for a vector that was
    // not itself defined const. The copy in m_kept is taken in the initializer list, before the
    // body assigns the new codes.
    CListEdit(const QVector<int>& list, const QVector<int>& codes)
        : m_list(const_cast<QVector<int>&>(list))
        , m_kept(list)
    {
        m_list = codes;
    }
    // Restoring in the destructor matters because a failing QVERIFY or QCOMPARE returns from the
    // test at once. The next row then still starts with the shipped codes.
    ~CListEdit() { m_list = m_kept; }

private:
    // A reference to the shared list, not a copy, so that list has to outlive this object. The
    // assignments in the constructor and the destructor go straight through to it.
    QVector<int>& m_list;
    QVector<int> m_kept;
};

// Maps the list name of an optionLists row to the address of the shared code list. optionLists
// dereferences the result unchecked, so a row that names a further list needs a branch here first.
const QVector<int>* editableList(const QString& name)
{
    if (name == QLatin1String("cutoff"))
        return &getCutoffValueList();
    if (name == QLatin1String("physical model"))
        return &getPhysicalModelValueList();
    if (name == QLatin1String("spatial order"))
        return &getSpatialOrderValueList();
    // Unknown names end here. The "as shipped" row has an empty name and does not reach this
    // function, because optionLists tests for that beforehand.
    return nullptr;
}

// Collects the item texts in index order. The callers join them with '^', so one string comparison
// covers the texts, their number and their order. The box must not be null.
QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// One output scope entry as "scope:kind:BC type" or, for a range,
// "scope:2:(min)-(max)".
QString entryText(const CSolver& solver, qint64 file, qint64 entry)
{
    // Kind 2 is a range and prints its two corners; other kinds print the BC type. A zone stored
    // with kind 1 and BC type 2 reads "11:1:2", a surface range reads "21:2:(2,3,4)-(5,6,4)".
    const qint64 kind = solver.getOutputFileDataType(file, entry);
    const QString head = QStringLiteral("%1:%2:").arg(solver.getOutputFileDataScopeId(file, entry)).arg(kind);
    if (kind != 2)
        return head + QString::number(solver.getOutputFileDataBCType(file, entry));
    const IVector3D a = solver.getOutputFileDataIJKMin(file, entry);
    const IVector3D b = solver.getOutputFileDataIJKMax(file, entry);
    return head + QStringLiteral("(%1,%2,%3)-(%4,%5,%6)").arg(a.x).arg(a.y).arg(a.z).arg(b.x).arg(b.y).arg(b.z);
}

// Answers the next modal dialog: "Boundary" with the third BC type for the
// output data kind, the first two rows for a parameter list.
class CDialogAnswer : public QObject
{
public:
    // Number of dialogs answered so far. It stays 0 when the timer fires with no known dialog
    // open, which is how a drop that must ask nothing is told from one that asks.
    int m_nShown = 0;
    void arm()
    {
        // The zero timer fires as soon as an event loop runs. A modal dialog runs its own loop
        // inside the call that opened it, so the answer comes while that call is still blocked.
        // The timer is single shot: one arm() answers one dialog, and a second one would stay
        // open. Passing this as context drops the call if the answer object is gone.
        QTimer::singleShot(0, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // With no modal widget the pointer is null, and qobject_cast of null gives null, so
            // both branches are passed over.
            if (auto* kind = qobject_cast<COutputDataTypeDialog*>(modal)) {
                ++m_nShown;
                kind->m_pBCCB->setChecked(true);
                // Index 2 becomes the BC type of the new entries, which is the last number in
                // expected texts such as "11:1:2".
                kind->m_pBCTypeCB->setCurrentIndex(2);
                kind->m_pOKB->click();
            } else if (auto* list = qobject_cast<CListDialog*>(modal)) {
                ++m_nShown;
                // Rows 0 and 1 are the parameters that drops_data calls p0 and p1, so the offered
                // list must hold at least two names.
                list->setSelectedItems({0, 1});
                list->m_pOKB->click();
            }
        });
    }
};

// Makes the given output and log files current in the file tables the
// bound dock filled.
void showFiles(const Ui_CSolverDataDock* ui, const CSolver& solver, qint64 outputFile, qint64 logFile)
{
    // A failing QCOMPARE returns from this helper only. The test is marked as failed, but its
    // caller carries on with the lines after the call. The row counts are compared first because
    // the cells selected below exist only if the dock has listed the files.
    QCOMPARE(ui->m_pOutputFilesTable->rowCount(), int(solver.getOutputFileCount()));
    QCOMPARE(ui->m_pLogFileTable->rowCount(), int(solver.getLogFileCount()));
    ui->m_pOutputFilesTable->setCurrentCell(int(outputFile), 0);
    ui->m_pLogFileTable->setCurrentCell(int(logFile), 0);
}

// QtTest runs the private slots in the order of their declaration and feeds a test from the slot
// of the same name ending in _data. The tests share one object, so m_view and m_combosDock carry
// over from test to test, and a new test must not be placed after batchCloseEndsLoop.
class TestSolverDockFrame : public QObject
{
    Q_OBJECT

    qint64 m_view = 9700;
    // Built by the first dockCombos row and kept for the remaining ones, which only read its
    // combos. It is a member of the test object, which QTEST_MAIN destroys before the application
    // object, as widgets require.
    std::unique_ptr<CSolverDataDock> m_combosDock;

    // Registers a simulation under a view number of its own: m_view goes up before use, so the
    // first case gets 9701. Afterwards m_view names the latest view, which is why many tests end
    // with removeView(m_view). The returned pointer must not be used after that call. Mode 0 gives
    // an editable case, mode 2 an analysed run.
    CNubraSimulation* newCase(qint64 mode = 0)
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->setOpenMode(mode);
        simulation->getSolver().initializeData();
        return simulation;
    }

    // A fresh case for a shown dock; the Nubra module gives the scope
    // tables their item icons.
    CNubraSimulation* shownCase(CFrameDock& dock)
    {
        // The dock is shown here but not yet bound. The callers first add their output and log
        // files to the solver and then call setSimulationId, so the binding already finds the
        // files.
        zoneblocks::installNubraModule();
        dock.show();
        return newCase();
    }

    // The tool box pages whose enabled state binding() compares. A page that is not listed here
    // goes unchecked, so a page added to the form should be added here as well.
    static QVector<QWidget*> pages(const Ui_CSolverDataDock* ui)
    {
        return {ui->m_pExecution, ui->m_pFlowCondition, ui->m_pNumericalScheme, ui->m_pTurbulenceModel,
                ui->m_pMPG,       ui->m_pChemistry,     ui->m_pStepsIterations, ui->m_pCutoff,
                ui->m_pCFL,       ui->m_pOutput,        ui->m_pLog,             ui->m_pReferenceValues,
                ui->m_pChimera};
    }

private slots:
    // QtTest calls this once before the first test and runs none of them if it fails. The
    // extracted names have to be in place before drops_data, which reads them while it builds its
    // rows.
    void initTestCase()
    {
        // The log parameters the parameter choice offers.
        clearExtractedNubraLists();
        setNubraResourcePaths(defaultNubraResourcePaths());
        ExtractLogData();
        // The output parameters and gas components of the key check's cases.
        ExtractP3DData();
        ExtractVyreComponents();
        // drops_data takes the names at 0 and 1, and CDialogAnswer selects the same two rows, so
        // fewer than two names would leave the log rows without their expected values.
        QVERIFY(getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO).size() >= 2);
    }

    // The id of a table is its position in the list below. The same numbers go into handleMimeData
    // and SignalDeleteItem elsewhere in these tests: 3 is the output files table, 6 the output
    // scope and 8 the log parameters.
    void tableIds()
    {
        CFrameDock dock;
        // The order is what is being tested. Moving an entry changes the id expected of it and of
        // its neighbours.
        const QVector<CTableWidget*> tables = {
            dock.form()->m_pMFCFLTable,       dock.form()->m_pTurbCFLTable,    dock.form()->m_pNEQCFLTable,
            dock.form()->m_pOutputFilesTable, dock.form()->m_pComponentsTable, dock.form()->m_pOutputParametersTable,
            dock.form()->m_pOutputScopeTable, dock.form()->m_pLogFileTable,    dock.form()->m_pLogParameterTable};
        for (int id = 0; id < tables.size(); ++id) {
            QCOMPARE(tables[id]->m_nId, qint64(id));
            // Only the output scope and the log parameters take drops.
            QCOMPARE(tables[id]->m_pHandler == &dock, id == 6 || id == 8);
        }
        // An id of -1 stands for a dock bound to no simulation.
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

    // In both modes the tool box itself stays enabled and the dock usable; only the pages inside
    // it follow the mode. A user can therefore still turn the pages of an analysed run without
    // being able to edit them.
    void binding()
    {
        QFETCH(qint64, mode);
        QFETCH(bool, enabled);
        CFrameDock dock;
        dock.show();
        CNubraSimulation* simulation = newCase(mode);
        // The view is passed as -1, so the dock has to find the case from the simulation id alone.
        dock.setViewSimulationId(-1, simulation->getId());
        QCOMPARE(dock.getSimulationId(), simulation->getId());
        QVERIFY(dock.getIsUsable());
        QVERIFY(dock.isVisible());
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
        // This takes a second view number, so the Nubra case now sits at m_view - 1. Both views
        // are removed at the end.
        SimulationManager()->addSimulation(plot3d, ++m_view);
        for (qint64 other : {plot3d->getId(), qint64(-1)}) {
            // The previous pass has hidden the dock. Without showing it again, the second pass
            // would find it hidden whatever the binding did.
            dock.show();
            dock.setSimulationId(other);
            QVERIFY(!dock.isVisible());
            QVERIFY(!dock.getIsUsable());
            // The refused binding leaves the earlier id in place, both for a simulation of another
            // module and for -1.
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
        // Joins the signal of one dock directly to the slot of another, so the test needs no main
        // window to carry the request between them.
        connect(&dock, &CDockWidget::SignalCloseExcept, &standIn, &CDockWidget::SlotCloseExcept);
        standIn.show();
        CNubraSimulation* simulation = newCase();

        // This dock has not been shown yet, so the binding must neither send the close request nor
        // show the dock.
        dock.setSimulationId(simulation->getId());
        QVERIFY(standIn.isVisible());
        QVERIFY(!dock.isVisible());
        // Bound while hidden, the dock still follows the case.
        QCOMPARE(dock.getSimulationId(), simulation->getId());

        dock.showSolver();
        QVERIFY(dock.isVisible());
        QVERIFY(!standIn.isVisible());

        standIn.show();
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
        // Plants a row count that no refresh would leave here. Two rows later on mean that nothing
        // was refreshed; 0 rows mean that the refresh ran and found no case.
        dock.form()->m_pLogFileTable->setRowCount(2);
        dock.hide();
        // The case is removed while the dock is hidden, so the dock still holds the id of a
        // simulation that no longer exists when the slot is called.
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
    // is: the same settings and state bytes and no undo step. Here in the
    // batch state (the lists whole, the batch form), as command 1 shows the
    // dock; the module test checks the window state.
    void keyCheck_data() { solverkeycase::addKeyCaseRows(); }
    // Each row passes its number to checkKeyCase, which does the binding and the comparison. The
    // dock is shown and put into batch mode first, so that the bindings under test happen in that
    // state. The temporary folder is deleted with its contents when the test returns.
    void keyCheck()
    {
        QFETCH(int, keyCase);
        CFrameDock dock;
        dock.show();
        dock.setBatchMode();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        solverkeycase::checkKeyCase(dock, keyCase, m_view, folder.path());
        QVERIFY(!dock.refreshing());
        // Clears all views rather than just m_view, so the next row starts without cases left over
        // from this one.
        zoneblocks::removeAllViews();
    }

    // A pick writes the point to the edit and to the solver, adds no undo step and then gives up
    // the mouse by announcing a null receiver. One pick therefore takes one click.
    void pick()
    {
        CFrameDock dock;
        dock.show();
        CNubraSimulation* simulation = newCase();
        dock.setSimulationId(simulation->getId());
        // Records the receivers that the dock announces. The connection is made after the binding,
        // so anything the binding itself sends is not counted.
        QVector<IMouseClickReceiver*> withdrawn;
        connect(&dock, &CDockWidget::SignalMouseClickReceiver, this,
                [&withdrawn](IMouseClickReceiver* receiver) { withdrawn.append(receiver); });
        // The two arguments differ on purpose: the text "1 2 3" and the stored point show that the
        // coordinates are used and not the grid index (4, 5, 6).
        dock.handleMouseClick(DVector3D(1, 2, 3), IVector3D(4, 5, 6));
        QCOMPARE(dock.form()->m_pRefPointE->text(), QStringLiteral("1 2 3"));
        const DVector3D stored = simulation->getSolver().getRefPoint();
        QCOMPARE(stored.x, 1.0);
        QCOMPARE(stored.y, 2.0);
        QCOMPARE(stored.z, 3.0);
        QVERIFY(simulation->getUndoList().isEmpty());
        QCOMPARE(withdrawn.count(), 1);
        QCOMPARE(withdrawn.at(0), static_cast<IMouseClickReceiver*>(nullptr));
        QVERIFY(!dock.refreshing());

        // Without a simulation the pick changes nothing.
        SimulationManager()->removeView(m_view);
        // A marker text that no pick would write. If it survives, the edit was not touched; an
        // unchanged count of 1 shows that no second withdrawal was sent either.
        dock.form()->m_pRefPointE->setText(QStringLiteral("keep"));
        dock.handleMouseClick(DVector3D(7, 8, 9), IVector3D());
        QCOMPARE(dock.form()->m_pRefPointE->text(), QStringLiteral("keep"));
        QCOMPARE(withdrawn.count(), 1);
        QVERIFY(!dock.refreshing());
    }


    // The option lists are read once, at construction: each row edits one
    // shared code list (or none) and checks the dock built afterwards.
    // A check reads "object=#hidden", "#shown", "#absent" (a page out of
    // the tool box), "#present", or the combo's items joined by '^'.
    void optionLists_data()
    {
        // An empty name leaves the shared lists alone. Otherwise the codes replace the whole list,
        // so an empty vector means that nothing is offered, not that the list stays as it is.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QVector<int>>("codes");
        QTest::addColumn<QStringList>("checks");
        QTest::newRow("as shipped")
            << QString() << QVector<int>()
            << QStringList{"m_pWallFunctionCB=Automatic^Nichols^None",
                           "m_pSpatialOrderCB=1st^Upwind 2^Upwind 3 Biased^MP4^MP5^WENO5",
                           "m_pSpatialOrderSubTypeCB=Char^Cons^Prim",
                           "m_pMinimizationPriorityCB=Highest^High^Normal^Low^Lowest^Custom",
                           "m_pSurfacePriorityCB=Distance^Surface^Index",
                           "m_pHybridModelCB=",
                           "m_pCutoff=#present",
                           "m_pPhysicalModelCB=#shown",
                           "m_pNeqModelSchemeT=#hidden",
                           "m_pNeqModelSchemeCB=#hidden",
                           "m_pNeqSubIterT=#hidden",
                           "m_pNeqSubIterE=#hidden",
                           "m_pMoveOutputScopeUpB=#hidden",
                           "m_pMoveOutputScopeDownB=#hidden",
                           "m_pMoveLogParameterUpB=#hidden",
                           "m_pMoveLogParameterDownB=#hidden"};
        QTest::newRow("no cutoff offered") << "cutoff" << QVector<int>() << QStringList{"m_pCutoff=#absent"};
        // Code 3 is left out, and the label and both edits of the gas fraction must go with it,
        // while the fields of the codes that remain stay shown.
        QTest::newRow("cutoffs without gas fraction")
            << "cutoff" << QVector<int>{0, 1, 2, 4, 5}
            << QStringList{"m_pCutoff=#present", "m_pGasFractionCutoffT=#hidden", "m_pGasFractionCutoffMin=#hidden",
                           "m_pGasFractionCutoffMax=#hidden", "m_pVaporFractionCutoffMax=#shown",
                           "m_pMassFractionCutoffT=#shown", "m_pPressureCutoffMin=#shown"};
        // Here code 5 is left out, which hides the mass fraction fields; code 3 is back, so the
        // gas fraction label is shown again.
        QTest::newRow("cutoffs without mass fraction")
            << "cutoff" << QVector<int>{0, 1, 2, 3, 4}
            << QStringList{"m_pMassFractionCutoffT=#hidden", "m_pMassFractionCutoffMin=#hidden",
                           "m_pMassFractionCutoffMax=#hidden", "m_pGasFractionCutoffT=#shown"};
        // With a single model there is nothing to choose, so the label and the combo are hidden.
        // The combo is still filled, which the third check reads from the same widget.
        QTest::newRow("a single physical model")
            << "physical model" << QVector<int>{0}
            << QStringList{"m_pPhysicalModelT=#hidden", "m_pPhysicalModelCB=#hidden", "m_pPhysicalModelCB=Ideal Air"};
        // Texts follow the code at each position, not the position.
        QTest::newRow("spatial orders in another order")
            << "spatial order" << QVector<int>{6, 0, 5, 1, 3}
            << QStringList{"m_pSpatialOrderCB=WENO5^1st^MP5^Upwind 2"};
        // The spatial order combo leaves out the last code of its list. One code therefore gives
        // an empty combo, and the row above shows the same with five: 6, 0, 5, 1 and 3 give WENO5,
        // 1st, MP5 and Upwind 2, and nothing for the final 3.
        QTest::newRow("all but last of a single code")
            << "spatial order" << QVector<int>{3} << QStringList{"m_pSpatialOrderCB="};
    }

    void optionLists()
    {
        QFETCH(QString, list);
        QFETCH(QVector<int>, codes);
        QFETCH(QStringList, checks);
        // Declared before the dock, so it is destroyed after it: the shared list keeps the changed
        // codes for the whole life of the dock. It stays null for the row that edits nothing.
        std::unique_ptr<CListEdit> edit;
        if (!list.isEmpty())
            edit = std::make_unique<CListEdit>(*editableList(list), codes);
        // The edit has to be in place by now, since a list changed after this line would not reach
        // the combos.
        CFrameDock dock;
        for (const QString& check : checks) {
            const QString name = check.section('=', 0, 0);
            // Takes everything after the first '='. For "m_pHybridModelCB=" that is an empty
            // string, which goes to the combo comparison below and matches a combo without items.
            const QString expected = check.section('=', 1);
            auto* widget = dock.findChild<QWidget*>(name);
            QVERIFY2(widget, qPrintable(name));
            // The dock is never shown in this test, so isVisible() would be false for every widget
            // in it. isHidden() tells apart the widgets that were hidden explicitly.
            if (expected == QLatin1String("#hidden") || expected == QLatin1String("#shown"))
                QVERIFY2(widget->isHidden() == (expected == QLatin1String("#hidden")), qPrintable(check));
            else if (expected == QLatin1String("#absent") || expected == QLatin1String("#present"))
                QVERIFY2((dock.form()->m_pToolBox->indexOf(widget) < 0) == (expected == QLatin1String("#absent")),
                         qPrintable(check));
            else
                QCOMPARE(itemsOf(qobject_cast<QComboBox*>(widget)).join('^'), expected);
        }
        QVERIFY(!dock.refreshing());
        QCOMPARE(dock.getSimulationId(), qint64(-1));
        QCOMPARE(dock.form()->m_pToolBox->currentIndex(), 0);
    }

    // A newly built dock lists six functions, and the second column holds "1" for Max Diagonal in
    // row 2 and "0" for the others. The order of the names is part of the check.
    void suitabilityRows()
    {
        CFrameDock dock;
        CTableWidget* table = dock.form()->m_pSuitabilityFunctionTable;
        QCOMPARE(table->rowCount(), 6);
        const QStringList names = {"Wall Distance", "Cell Volume", "Max Diagonal", "Min Diagonal", "Live", "Constant"};
        for (int row = 0; row < 6; ++row) {
            QCOMPARE(table->item(row, 0)->text(), names[row]);
            QCOMPARE(table->item(row, 1)->text(), QString(row == 2 ? "1" : "0"));
        }
    }

    // The two bounds have rows of their own because the range includes them: "0" and "2" are
    // valid, while "-0.1" and "2.5" are not.
    void relaxationBounds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("above 2") << "2.5" << false;
        QTest::newRow("below 0") << "-0.1" << false;
        QTest::newRow("lower bound") << "0" << true;
        QTest::newRow("upper bound") << "2" << true;
        QTest::newRow("between") << "1.25" << true;
    }

    void relaxationBounds()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        CFrameDock dock;
        // The three relaxation edits share one range, so each text is tried in all of them, and
        // the object name in the message tells which one failed.
        for (CLineEdit* edit : {dock.form()->m_pSORMFE, dock.form()->m_pSORTurbE, dock.form()->m_pSORNEQE}) {
            edit->setText(text);
            QVERIFY2(edit->isValid() == valid, qPrintable(edit->objectName()));
            // An invalid edit answers 999999.0 instead of its text. "2.5" gives 999999.0, whereas
            // "1.25" gives 1.25, so code that reads such an edit must not take the number as a
            // setting before checking validity.
            QCOMPARE(edit->getDoubleValue(), valid ? text.toDouble() : 999999.0);
        }
        // Other number edits keep their open range.
        dock.form()->m_pToleranceE->setText(text);
        // The tolerance gets the same text, including "2.5" and "-0.1", and accepts each of them.
        // This shows that the bounds belong to the three relaxation edits and not to number edits
        // as such.
        QVERIFY(dock.form()->m_pToleranceE->isValid());
    }

    // The combo items the dock shows once built: the form's fixed items
    // where it keeps them, the option lists' texts where it refills them.
    void dockCombos_data()
    {
        QTest::addColumn<QString>("items");
        // Object name of the combo, then its items joined by '^'. The name also serves as the
        // row's tag, by which dockCombos finds the widget, so it must match the form exactly.
        const char* const rows[][2] = {
            // Fixed items of the form.
            {"m_pFlowEntryCB", "Mach^Velocity TAS^Velocity CAS^U, V, W"},
            {"m_pNumericalSchemeCB", "PGS^LGS^ADI^DDADI^DDADII"},
            {"m_pHybridCentralOrderCB", "2nd^4th"},
            {"m_pTurbLHSCB", "Thin Layer^Same As RHS"},
            {"m_pTurbRHSCB", "Thin Layer^Metrics"},
            {"m_pGasModelCB", "Ideal Air^Ideal Vapor^Tait^Ideal Gas^Stiffened Gas"},
            {"m_pGravitationTimeSplitCB", "Alternate^Before^After"},
            {"m_pCavitationProductionCB", "None^Merkle^Kunz99^Boger99^Lindau01^Lindau01a^Lindau03"},
            {"m_pGravitationSchemeCB", "None^Naive^W.B^W.B Isentropic^W.B Ideal Gas^W.B Incompressible"},
            {"m_pTurbCFLCB", "Infinite^Mean Flow^Custom"},
            {"m_pUsedNEQCFLCB", "Infinite^Mean Flow^Custom"},
            {"m_pOutputOverwriteCB", "Default^Overwrite^Solution^All"},
            {"m_pOutputFileTypeCB", "Plot3D^Horizontal Table^Vertical Table"},
            {"m_pOutputValuesOnCB", "Nodes^Cell Centers"},
            {"m_pOutputWriteEveryCB", "Start^End^# Steps"},
            {"m_pSurfaceCutCB", "None^Far^Near^Tight"},
            // Refilled from the option lists, before the module prunes them.
            {"m_pBCDetectCB", "Default^Impermeable^No Slip^Disable"},
            {"m_pWallFunctionCB", "Automatic^Nichols^None"},
            {"m_pPhysicalModelCB", "Ideal Air^MPG^GEOS^Tait^MCG"},
            {"m_pEquationSetCB", "Inviscid^Laminar^Turbulent"},
            {"m_pTimeMarchingCB", "Steady State^Dual Time^Unsteady"},
            {"m_pTemporalOrderCB", "1st^2nd^Blend"},
            {"m_pMethodCB", "Explicit^Implicit^Implicit With B2"},
            {"m_pSpatialOrderCB", "1st^Upwind 2^Upwind 3 Biased^MP4^MP5^WENO5"},
            {"m_pSpatialOrderSubTypeCB", "Char^Cons^Prim"},
            {"m_pLimiterCB", "None^1st^Koren^Minmod^Vanalbada^Vanalbada.P^Vanalbada.P.All^MLP"},
            {"m_pConvectionFluxCB", "HLLC.D^HLLC.R^AUSM.UP^AUSM.PW^AUSM.DV^AUSM.JCAM13^MAPS^LDFSS.01^LDFSS.JCAM13^SLAU^"
                                    "AUFS^AUFSR^AUFSR+^AUFSR.JCAM13^STEGER"},
            {"m_pConvectionJacobianCB", "HLLC^Vanleer^Rossow^Rossow Low Mach^Rossow Low Mach [Old]^MAPS^Roe^"
                                        "Steger-Warming^Analytical"},
            {"m_pHybridBlendFunctionCB", "None^DES^DUCROS^LARSSON^TRAVIN^FSM"},
            {"m_pTurbModelCB", "TNT^SST^SST \u0194RT^SA^RSM^EARSM"},
            {"m_pHybridModelCB", ""},
            {"m_pFkMethodCB", "Const^G & H^F & Y"},
            {"m_pTurbConvectionJacobianCB", "Default^2021"},
            {"m_pSGSLengthCB", "SLA^LSQ^Omega^Max^Volume"},
            {"m_pGISShieldCB", "None^Upwind-Central^RANS-LES^All"},
            {"m_pRealizeRSMCB", "OMIN^Simple^Eig"},
            {"m_pTurbOrderCB", "1st^2nd^MP4^MP5^WENO5"},
            {"m_pTurbLimiterCB", "Mean Flow^1st^Koren^Vanalbada^MLP^None"},
            {"m_pTurbSchemeCB", "Mean Flow^PGS^LGS^DDADI^DDADII"},
            {"m_pMCGPresetCB", "Custom^Cantera [Reactions]^Cantera [Split]^Park90 5sp^Park93 5sp^Dunn Kang 5sp^"
                               "Park90 11sp^Park93 11sp"},
            {"m_pMassDiffusionCB", "Default^Lewis Number^Schmidt Number^Cantera"},
            {"m_pChemicalKineticsCB", "Equillibrium^Non-Equillibrium^Frozen"},
            {"m_pThermalRelaxationCB", "Equillibrium^Non-Equillibrium"},
            {"m_pThermodynamicalPropertiesCB", "NASA^Cantera"},
            {"m_pTransportModelCB", "Wilke^Sutherland^Cantera^Gupta"},
            {"m_pViscousModelCB", "NASA^Blottner^Collision"},
            {"m_pChemicalEquillibriumCB", "Arrhenius^Park 90^Gibbs^Gupta"},
            {"m_pNeqModelLimiterCB", "None^1st^Koren^Minmod^Vanalbada^MLP"},
            {"m_pNeqModelSchemeCB", "Mean Flow^Explicit^RK4^PGS^LGS^DDADI^DDADII"},
            {"m_pInterpolationCB", "Shepard1^Shepard2^Microsphere1^Microsphere2"},
            {"m_pTrilinearCB", "None^Trilinear Only^Trilinear & Logi"},
            {"m_pCuttingAlgorithmCB", "Global^Front^Front Tree"},
            {"m_pAutoEnclaveCB", "None^Match^Differ^All"},
            {"m_pMinimizationPriorityCB", "Highest^High^Normal^Low^Lowest^Custom"},
            {"m_pSurfacePriorityCB", "Distance^Surface^Index"},
        };
        // The texts are decoded as UTF-8 because one turbulence model name holds a character
        // outside ASCII, which a Latin-1 conversion would split into two.
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[1]);
    }

    // Takes the object name from the tag of the current row and fails on the null check if the
    // form has no combo of that name. The dock is built once, when no list edit is active, so the
    // items are those of the shipped lists.
    void dockCombos()
    {
        QFETCH(QString, items);
        if (!m_combosDock)
            m_combosDock = std::make_unique<CFrameDock>();
        auto* box = m_combosDock->findChild<QComboBox*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(box);
        QCOMPARE(itemsOf(box).join('^'), items);
    }

    // Items dropped from the item panel. Tokens name the dropped items;
    // the case's first output file starts with its global entry and its
    // first log file empty, and the dialogs are answered by CDialogAnswer.
    void drops_data()
    {
        // The table column holds the id that handleMimeData gets. The payload column tells how the
        // drag data is made: "panel" is a normal drag, "marker 0" has another source tag, "other
        // case" carries a foreign simulation id and "crafted" has lists of unequal length.
        QTest::addColumn<qint64>("table");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<QStringList>("added");
        // QtTest calls this slot after initTestCase, so the names have been extracted by now.
        // Expected log entries read "name@scope id".
        const QString p0 = getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO).at(0);
        const QString p1 = getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO).at(1);
        // Three items, one dialog: the answer applies to the whole drop. Kind 1 and BC type 2 come
        // from CDialogAnswer, the first number is the item id of the token.
        QTest::newRow("zones, bodies, formations: one data kind for all")
            << qint64(6) << "panel" << QStringList{"zone", "body", "formation"} << 1
            << QStringList{"11:1:2", "12:1:2", "13:1:2"};
        // The face lies at constant I = 7. Its corners are given as (1,2,3) and (9,8,6), and both
        // take 7 for I, which yields (7,2,3)-(7,8,6). Ranges need no answer, so no dialog opens.
        QTest::newRow("a BC face: its constant index in both corners")
            << qint64(6) << "panel" << QStringList{"bc"} << 0 << QStringList{"22:2:(7,2,3)-(7,8,6)"};
        // The surface has constant K = 4, so (2,3,1) and (5,6,9) turn into (2,3,4) and (5,6,4).
        // The envelope has no constant direction and keeps its corners as they are.
        QTest::newRow("a block surface and an envelope: their corners")
            << qint64(6) << "panel" << QStringList{"surface", "envelope"} << 0
            << QStringList{"21:2:(2,3,4)-(5,6,4)", "23:2:(2,1,3)-(5,8,6)"};
        // The envelope is dropped first but stored second, so the entries do not follow the order
        // of the drop when whole items and ranges are mixed.
        QTest::newRow("whole items come before ranges")
            << qint64(6) << "panel" << QStringList{"envelope", "zone"} << 1
            << QStringList{"11:1:2", "23:2:(2,1,3)-(5,8,6)"};
        QTest::newRow("a deleted selectable is skipped")
            << qint64(6) << "panel" << QStringList{"deleted", "surface"} << 0 << QStringList{"21:2:(2,3,4)-(5,6,4)"};
        QTest::newRow("integrators and vertices add no scope")
            << qint64(6) << "panel" << QStringList{"integrator", "vertex"} << 0 << QStringList();
        QTest::newRow("marker 0") << qint64(6) << "marker 0" << QStringList{"zone"} << 0 << QStringList();
        QTest::newRow("another simulation") << qint64(8) << "other case" << QStringList{"zone"} << 0 << QStringList();
        // The whole drop is refused, not just the item without a partner, because the lists belong
        // together by position and one missing entry shifts the rest.
        QTest::newRow("crafted: lists of unequal length")
            << qint64(6) << "crafted" << QStringList{"zone", "surface"} << 0 << QStringList();
        QTest::newRow("the output files table takes no drop")
            << qint64(3) << "panel" << QStringList{"zone", "surface"} << 0 << QStringList();
        // Two parameters times four items give eight entries, ordered by parameter first and then
        // as dropped. The surface adds nothing, since a log parameter takes whole items and
        // integrators but no ranges.
        QTest::newRow("log: each chosen parameter with each item")
            << qint64(8) << "panel" << QStringList{"zone", "integrator", "surface", "body", "formation"} << 1
            << QStringList{p0 + "@11", p0 + "@14", p0 + "@12", p0 + "@13",
                           p1 + "@11", p1 + "@14", p1 + "@12", p1 + "@13"};
        QTest::newRow("log: surfaces only ask nothing")
            << qint64(8) << "panel" << QStringList{"surface", "envelope"} << 0 << QStringList();
    }

    void drops()
    {
        QFETCH(qint64, table);
        QFETCH(QString, payload);
        QFETCH(QStringList, dropped);
        QFETCH(int, dialogs);
        QFETCH(QStringList, added);
        CFrameDock dock;
        CNubraSimulation* simulation = shownCase(dock);
        CSolver& solver = simulation->getSolver();
        // Both files are added before the binding, so the file tables already list them when
        // showFiles makes them current.
        const qint64 outputFile = solver.addOutputFile(true);
        const qint64 logFile = solver.addLogFile();
        dock.setSimulationId(simulation->getId());
        showFiles(dock.form(), solver, outputFile, logFile);
        const qint64 view = m_view;
        const qint64 id = simulation->getId();
        CSurfaceSelectable surface(1, id, view, 21, DIRECTION_K, 4, IVector3D(2, 3, 1), IVector3D(5, 6, 9), true);
        CSurfaceSelectable bc(16, id, view, 22, DIRECTION_I, 7, IVector3D(1, 2, 3), IVector3D(9, 8, 6), true);
        CNubraEnvelopeSelectable envelope(8, id, view, 23, IVector3D(2, 1, 3), IVector3D(5, 8, 6), 3, true);
        qint64 deletedId = -1;
        {
            // The block ends the life of this selectable while its id is kept, which leaves an id
            // that was once valid and now leads nowhere.
            CSurfaceSelectable gone(1, id, view, 24, DIRECTION_J, 2, IVector3D(1, 1, 1), IVector3D(3, 3, 3), true);
            deletedId = gone.getId();
        }
        // Each token gives item id, category and selectable id. Whole items have no selectable and
        // carry -1; the others are looked up by the id of an object that must stay alive until the
        // drop is done.
        const std::map<QString, std::array<qint64, 3>> tokens = {
            {"zone", {11, 128, -1}},       {"body", {12, 256, -1}},
            {"formation", {13, 512, -1}},  {"integrator", {14, 2048, -1}},
            {"vertex", {15, 4096, -1}},    {"surface", {21, 1, surface.getId()}},
            {"bc", {22, 16, bc.getId()}},  {"envelope", {23, 8, envelope.getId()}},
            {"deleted", {24, 1, deletedId}}};

        CIdDragPayload drag;
        drag.m_nViewId = view;
        // An offset of 1000 gives an id that differs from the bound case, so the dock must turn
        // the drop away.
        drag.m_nSimulationId = payload == QLatin1String("other case") ? id + 1000 : id;
        drag.m_nSourceTag = payload == QLatin1String("marker 0") ? 0 : CIdDragPayload::kTagItemPanel;
        for (const QString& token : dropped) {
            // The three lists run in parallel, so each token adds one value to each. at() throws
            // on an unknown token, which catches a misspelt row.
            drag.m_itemIdList << tokens.at(token)[0];
            drag.m_categoryList << tokens.at(token)[1];
            drag.m_selectableIdList << tokens.at(token)[2];
        }
        std::unique_ptr<QMimeData> mime(drag.toMimeData());
        if (payload == QLatin1String("crafted")) {
            // The item panel's layout, with one kind too few.
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            // mid(1) leaves out the first category. For a zone and a surface this gives two item
            // ids, two selectable ids and one category.
            stream << qint64(-1) << view << id << drag.m_itemIdList << drag.m_categoryList.mid(1)
                   << drag.m_selectableIdList;
            mime = std::make_unique<QMimeData>();
            mime->setData(CIdDragPayload::mimeType(), bytes);
        }

        CDialogAnswer answer;
        // Has to come before the drop: handleMimeData does not return while a dialog is open, so
        // nothing after it could give the answer.
        answer.arm();
        dock.handleMimeData(table, mime.get());
        // When no dialog opened, the timer has not fired yet. Running it here lets it find no
        // dialog and keeps the count at 0.
        QCoreApplication::processEvents();
        QCOMPARE(answer.m_nShown, dialogs);

        QStringList stored;
        // Entry 0 is the global one that the file had from the start, so the count begins with the
        // entries of the drop.
        for (qint64 entry = 1; entry < solver.getOutputFileDataCount(outputFile); ++entry)
            stored << entryText(solver, outputFile, entry);
        const QStringList names = solver.getLogFileParameterList(logFile);
        const QVector<qint64> scopes = solver.getLogFileScopeIdList(logFile);
        // The names and the scope ids are two lists matched by index. Their sizes are compared
        // first because the loop reads both by the same index.
        QCOMPARE(names.size(), scopes.size());
        for (int i = 0; i < names.size(); ++i)
            stored << QStringLiteral("%1@%2").arg(names[i]).arg(scopes[i]);
        // Holds the entries of both files, so a drop on one table that also changed the other
        // would show up here.
        QCOMPARE(stored, added);
        // One drop, one undo step; none when nothing was added.
        QCOMPARE(simulation->getUndoList().size(), added.isEmpty() ? 0 : 1);
        // The table that took the drop shows what it added.
        if (!added.isEmpty() && table == 6)
            QCOMPARE(dock.form()->m_pOutputScopeTable->rowCount(), int(solver.getOutputFileDataCount(outputFile)));
        if (!added.isEmpty() && table == 8)
            QCOMPARE(dock.form()->m_pLogParameterTable->rowCount(), names.size());
        SimulationManager()->removeView(m_view);
    }

    // Delete removes the selected rows of the current file, the highest
    // first, the log parameter and its scope together, in one undo step.
    void deleteScopeRows()
    {
        CFrameDock dock;
        CNubraSimulation* simulation = shownCase(dock);
        CSolver& solver = simulation->getSolver();
        const qint64 output = solver.addOutputFile(true);
        // With the global entry in front, the rows are 0: global, 1: scope 31, 2: scope 32, 3:
        // scope 33.
        for (qint64 scope : {31, 32, 33}) {
            const qint64 entry = solver.addOutputFileData(output);
            solver.setOutputFileDataScopeId(output, entry, scope);
        }
        const qint64 log = solver.addLogFile();
        const QStringList known = getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO).mid(0, 3);
        solver.setLogFileParameterList(log, known);
        // Negative ids name groups rather than items; -2 reads "all.zones" in the table. The ids
        // are distinct, so the check after the deletion can tell which one went.
        solver.setLogFileScopeIdList(log, {-1, -2, -3});
        dock.setSimulationId(simulation->getId());
        showFiles(dock.form(), solver, output, log);
        dock.SlotRefreshScopeNames();
        CTableWidget* scopeTable = dock.form()->m_pOutputScopeTable;
        CTableWidget* logTable = dock.form()->m_pLogParameterTable;
        QCOMPARE(scopeTable->rowCount(), 4);
        QCOMPARE(logTable->rowCount(), 3);
        QCOMPARE(logTable->item(1, 1)->text(), QStringLiteral("all.zones"));

        // Row 1 comes twice, through two of its cells, and must be removed once. Row 3 goes first,
        // then row 1, which leaves the global entry and scope 32. In the opposite order, row 3
        // would no longer exist after the first removal, and removing row 1 twice would take scope
        // 32 too.
        emit scopeTable->SignalDeleteItem({scopeTable->item(1, 0), scopeTable->item(3, 1), scopeTable->item(1, 1)}, 6);
        QCOMPARE(solver.getOutputFileDataCount(output), qint64(2));
        QCOMPARE(solver.getOutputFileDataScopeId(output, 0), qint64(-1));
        QCOMPARE(solver.getOutputFileDataScopeId(output, 1), qint64(32));
        QCOMPARE(scopeTable->rowCount(), 2);

        // Removing row 1 takes the second name and its id -2 together, so the first and third
        // names keep -1 and -3.
        emit logTable->SignalDeleteItem({logTable->item(1, 0)}, 8);
        QCOMPARE(solver.getLogFileParameterList(log), (QStringList{known[0], known[2]}));
        QCOMPARE(solver.getLogFileScopeIdList(log), (QVector<qint64>{-1, -3}));
        QCOMPARE(logTable->rowCount(), 2);
        // One step for each of the two deletions, although the first of them removed two rows.
        QCOMPARE(simulation->getUndoList().size(), 2);
        SimulationManager()->removeView(m_view);
    }

    // The scope tables name what each entry covers; a scope that names no
    // item of the case reads as the global one.
    void scopeTableTexts()
    {
        CFrameDock dock;
        CNubraSimulation* simulation = shownCase(dock);
        CSolver& solver = simulation->getSolver();
        const qint64 output = solver.addOutputFile(true);
        // One entry of kind 1, which shows the name of its BC type, and two of kind 2, which show
        // their corners. None of the three ids belongs to an item of this empty case, so the first
        // column reads "global" for them as for the entry the file starts with.
        const struct
        {
            qint64 scope, kind, bcType;
            IVector3D low, high;
        } entries[] = {{77, 1, 2, IVector3D(1, 1, 1), IVector3D(1, 1, 1)},
                       {21, 2, 0, IVector3D(3, 1, 1), IVector3D(3, 9, 5)},
                       {23, 2, 0, IVector3D(2, 1, 3), IVector3D(5, 8, 6)}};
        for (const auto& e : entries) {
            const qint64 entry = solver.addOutputFileData(output);
            solver.setOutputFileDataScopeId(output, entry, e.scope);
            solver.setOutputFileDataType(output, entry, e.kind);
            solver.setOutputFileDataBCType(output, entry, e.bcType);
            solver.setOutputFileDataIJKMin(output, entry, e.low);
            solver.setOutputFileDataIJKMax(output, entry, e.high);
        }
        const qint64 log = solver.addLogFile();
        const QStringList offered = getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO);
        // The unknown name stands second, so its row drops out from between the others. The
        // remaining rows must keep their own scopes: the second offered name shows "all.bodies"
        // for -3 and not the -1 of the skipped entry, and 4242, which names no item, reads
        // "Global".
        solver.setLogFileParameterList(log, {offered[0], QStringLiteral("NOSUCH"), offered[1], offered[2]});
        solver.setLogFileScopeIdList(log, {-5, -1, -3, 4242});
        dock.setSimulationId(simulation->getId());
        showFiles(dock.form(), solver, output, log);
        dock.SlotRefreshScopeNames();

        CTableWidget* scopes = dock.form()->m_pOutputScopeTable;
        QCOMPARE(scopes->rowCount(), 4);
        const QStringList data = {"Entire Grid", getBCTypeNameList()->value(2), "(3, 1, 1) - (3, 9, 5)",
                                  "(2, 1, 3) - (5, 8, 6)"};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(scopes->item(row, 0)->text(), QStringLiteral("global"));
            QCOMPARE(scopes->item(row, 1)->text(), data[row]);
        }

        // A parameter the offered list lacks gets no row.
        CTableWidget* parameters = dock.form()->m_pLogParameterTable;
        QCOMPARE(parameters->rowCount(), 3);
        const QStringList shown = {offered[0] + "|all.forces", offered[1] + "|all.bodies", offered[2] + "|Global"};
        for (int row = 0; row < 3; ++row)
            QCOMPARE(parameters->item(row, 0)->text() + "|" + parameters->item(row, 1)->text(), shown[row]);
        // The solver was filled directly and the dock has only displayed it, so an undo step here
        // would mean that the refresh wrote to the case.
        QVERIFY(simulation->getUndoList().isEmpty());
        SimulationManager()->removeView(m_view);
    }

    // A zone, body or formation of the bound case deleted while the dock is
    // shown rebuilds both scope tables; other kinds, other cases and a
    // hidden dock leave them. Binding the same case again rebuilds them.
    void scopeTablesFollowDeletions()
    {
        CFrameDock dock;
        CNubraSimulation* simulation = shownCase(dock);
        CSolver& solver = simulation->getSolver();
        // A new binding makes the first files current: only the files here.
        while (solver.getOutputFileCount() > 0)
            solver.removeOutputFile(0);
        while (solver.getLogFileCount() > 0)
            solver.removeLogFile(0);
        const qint64 output = solver.addOutputFile(true);
        const qint64 log = solver.addLogFile();
        solver.setLogFileParameterList(log, {getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO).at(0)});
        solver.setLogFileScopeIdList(log, {-2});
        const qint64 id = simulation->getId();
        dock.setSimulationId(id);
        showFiles(dock.form(), solver, output, log);
        CTableWidget* scopes = dock.form()->m_pOutputScopeTable;
        CTableWidget* parameters = dock.form()->m_pLogParameterTable;
        // Sets a row count that neither table would have after a rebuild. Each file holds a single
        // entry, so one row in both tables is the sign that they were filled again.
        const auto stale = [&] {
            scopes->setRowCount(7);
            parameters->setRowCount(7);
        };
        const auto rebuilt = [&] { return scopes->rowCount() == 1 && parameters->rowCount() == 1; };
        const IVector3D one(1, 1, 1);
        CSurfaceSelectable surface(1, id, m_view, 21, DIRECTION_I, 1, one, one, false);
        CSurfaceSelectable zone(128, id, m_view, 11, DIRECTION_I, 1, one, one, false);
        CSurfaceSelectable formation(512, id, m_view, 13, DIRECTION_I, 1, one, one, false);
        // Same category and item id as the zone above, but with another simulation id, so that
        // difference alone must keep the tables as they are.
        CSurfaceSelectable otherZone(128, id + 1000, m_view, 11, DIRECTION_I, 1, one, one, false);

        stale();
        dock.SlotSelectableDeleted(&surface);
        dock.SlotSelectableDeleted(&otherZone);
        QVERIFY(!rebuilt());
        dock.SlotSelectableDeleted(&zone);
        QVERIFY(rebuilt());
        // The tables are correct again after each rebuild, so they are made stale once more;
        // otherwise the next check would pass without any refresh.
        stale();
        dock.SlotSelectableDeleted(&formation);
        QVERIFY(rebuilt());
        stale();
        dock.hide();
        dock.SlotSelectableDeleted(&zone);
        QVERIFY(!rebuilt());
        dock.show();
        // The id is the one already bound. The binding must not be skipped for that reason, since
        // the tables missed the deletion that came while the dock was hidden.
        dock.setSimulationId(id);
        QVERIFY(rebuilt());
        SimulationManager()->removeView(m_view);
    }

    // The dialog is shown without exec(), so the buttons can be clicked directly and result() read
    // afterwards. The chosen kind and type are taken over on OK, which the later rounds show by
    // changing the widgets before each click.
    void outputDataTypeDialog()
    {
        COutputDataTypeDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Output Data"));
        QCOMPARE(dialog.m_pHeadline->text(), QStringLiteral("Choose desired output data"));
        QCOMPARE(itemsOf(dialog.m_pBCTypeCB), *getBCTypeNameList());
        QCOMPARE(dialog.m_pBCTypeCB->currentIndex(), 0);
        QVERIFY(dialog.m_pEntireGridCB->isChecked());
        QVERIFY(dialog.m_pOKB->isDefault());
        dialog.show();
        // The image is taken once the window is on screen, and before any click changes what it
        // shows.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString failure = checkWidgetImage(settledGrab(&dialog), QStringLiteral("modules/nubra"),
                                                 QStringLiteral("output-data-type-dialog"), 8, 80);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Accepting hides the dialog. click() still works on an enabled button of a hidden window,
        // so the rounds below need no further show().
        dialog.m_pOKB->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.getDataType(), qint64(0));
        QCOMPARE(dialog.getBCType(), qint64(0));
        // The type's index comes back with "Entire Grid" too.
        dialog.m_pBCCB->setChecked(true);
        dialog.m_pBCTypeCB->setCurrentIndex(3);
        dialog.m_pEntireGridCB->setChecked(true);
        dialog.m_pOKB->click();
        QCOMPARE(dialog.getDataType(), qint64(0));
        QCOMPARE(dialog.getBCType(), qint64(3));
        dialog.m_pBCCB->setChecked(true);
        dialog.m_pBCTypeCB->setCurrentIndex(1);
        dialog.m_pOKB->click();
        QCOMPARE(dialog.getDataType(), qint64(1));
        QCOMPARE(dialog.getBCType(), qint64(1));
        // Cancel keeps the results.
        dialog.m_pEntireGridCB->setChecked(true);
        dialog.m_pBCTypeCB->setCurrentIndex(2);
        dialog.m_pCancelB->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.getDataType(), qint64(1));
        QCOMPARE(dialog.getBCType(), qint64(1));
    }

    void batchForm()
    {
        CFrameDock dock;
        // Taken before batch mode so that the check counts the pages removed, not a fixed total
        // that would change with the form.
        const int pagesBefore = dock.form()->m_pToolBox->count();
        dock.show();
        dock.setBatchMode();
        QVERIFY(dock.getIsBatchMode());
        QCOMPARE(dock.form()->m_pToolBox->count(), pagesBefore - 2);
        // Removing a page from a QToolBox does not delete its widget, so the form's pointers can
        // still be used for the lookup; -1 means that the widget is no longer a page.
        QCOMPARE(dock.form()->m_pToolBox->indexOf(dock.form()->m_pOutput), -1);
        QCOMPARE(dock.form()->m_pToolBox->indexOf(dock.form()->m_pLog), -1);
        const Ui_CSolverDataDock* ui = dock.form();
        // The casts give the list one element type, as the widgets are of different classes.
        // isHidden() is used because a widget on a page that is not current is invisible even when
        // nobody hid it.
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
        // Unchanged since it was opened, as the command opens it: no question.
        simulation->setSavedSimulationBytes(simulation->saveToByteArray());
        dock.show();
        dock.setViewSimulationId(-1, simulation->getId());
        dock.setBatchMode();
        // The click is queued before the loop starts and is delivered by exec() below. If it did
        // not end the loop, the test would hang there instead of failing on a comparison.
        QTimer::singleShot(0, dock.form()->m_pCloseB, &QPushButton::click);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!dock.isVisible());
        // Closing has also released the case. No removeView follows, unlike in the other tests,
        // because the registry is already empty.
        QCOMPARE(dock.getSimulationId(), qint64(-1));
    }
};

} // namespace tst_solver_dock_frame

using namespace tst_solver_dock_frame;
// Creates the QApplication that the widgets need and runs the slots of the class. The moc file is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestSolverDockFrame)
#include "tst_solver_dock_frame.moc"
