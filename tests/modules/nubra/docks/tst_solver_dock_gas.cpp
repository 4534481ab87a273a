// The Turbulence Model page of the Nubra solver settings dock: the hybrid
// models each turbulence model offers, what every edit stores and refuses,
// the undo steps it leaves, the enabling web of equation set, model and
// hybrid model, the advanced options and the refresh that leaves a case as
// it is.
#include "dialogs/filebrowser.h"
#include "dialogs/lineedit.h"
#include "dialogs/listdialog.h"
#include "dialogs/multichoicedialog.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/docks/advancebuttonstate.h"
#include "modules/nubra/docks/solver/internal/reactionlines.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/solver/thermotables.h"
#include "modules/nubra/solver/turbulencetables.h"
#include "simulation/simulationmanager.h"
#include "support/nubracase.h"
#include "support/solverkeycase.h"
#include "support/widgetimage.h"
#include "widgets/switchbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBox>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <QElapsedTimer>
#include <QtTest>

#include <sys/stat.h>

#include <cmath>
#include <limits>

namespace tst_solver_dock_gas {

using nubracase::registeredCase;

// Stands for a number nobody has set. The tests pass it as the default when they read or write a
// double key, so a missing key reads back as exactly this value and a cleared edit can be told
// from a stored 0.
constexpr double kUnset = 999999.0;
// Marks the data rows whose input must be refused. NaN compares unequal to everything, itself
// included, so a test has to ask std::isnan(stored) and then compare with the preset; a plain ==
// against this constant would never match.
const double kKeep = std::numeric_limits<double>::quiet_NaN();

// Opens the dock's inherited form and its refresh flag to the tests, which drive the real widgets
// instead of calling the handlers. The dock has no parent, so each test owns its dock as a local
// object and destroys it at the end of the scope.
class CGasDock : public CSolverDataDock
{
public:
    CGasDock() : CSolverDataDock(nullptr) {}
    Ui_CSolverDataDock* form() const { return ui; }
    bool refreshing() const { return m_bRefresh; }
};

// Imitates a user who types into the edit and leaves it. Setting the text from code does not emit
// editingFinished, so without the explicit emit a handler waiting for that signal would never run.
void type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    // setText() clears the modified flag, so the flag has to be raised after it. With the two
    // lines swapped, a handler that asks isModified() would take the edit for untouched.
    edit->setModified(true);
    emit edit->editingFinished();
}

// Collects the visible texts in row order, so a comparison checks the entries offered and their
// order as well.
QStringList items(const QComboBox* combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

// Picks the combo entry by its stored code, not its row. This relies on the value list running
// parallel to the combo's rows. Picking the entry that is already current emits no index change,
// so no edit takes place then.
void selectCodeIn(QComboBox* combo, const QVector<int>& values, int code)
{
    const int position = values.indexOf(code);
    // A failed check in a helper returns from the helper only. The test is marked as failed, but
    // its body runs on with the combo unchanged, so later messages of the same test may be mere
    // consequences of this one.
    QVERIFY(position >= 0);
    combo->setCurrentIndex(position);
}

// The names of the table's rows and the text of their fraction cells.
QStringList tableRows(const QTableWidget* table)
{
    // Each row becomes one string such as "O2=Inert" or "O2=22", which lets a single comparison
    // cover the name and the fraction. Both cells of a row must hold an item, since the pointers
    // are used unchecked.
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << table->item(row, 0)->text() + '=' + table->item(row, 1)->text();
    return rows;
}

QStringList componentNames(const CSolver& solver)
{
    // Ids are positions in the global name list. value() gives an empty string for an id outside
    // the list, so a bad id shows up as an empty name in the comparison instead of stopping the
    // program.
    QStringList names;
    for (qint64 id : solver.getActiveComponentList())
        names << getComponentNameList().value(int(id));
    return names;
}

// Answers the next modal dialog: the list dialog with the given rows, the
// question with the given button.
void answerNext(QVector<qint64> rows, QMessageBox::StandardButton button = QMessageBox::Yes)
{
    // A modal dialog blocks the code that opens it, so the answer has to be armed before the
    // click. The zero timer then fires inside the dialog's own event loop. The lambda copies its
    // arguments because this function has returned long before it runs.
    QTimer::singleShot(0, qApp, [rows, button] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* list = qobject_cast<CListDialog*>(modal)) {
            // An empty row list still presses OK here: the list is accepted with nothing selected.
            // In the choice dialog below, the same empty list means Cancel.
            list->setSelectedItems(rows);
            list->m_pOKB->click();
        } else if (auto* choice = qobject_cast<CMultiChoiceDialog*>(modal)) {
            if (rows.isEmpty()) {
                choice->m_pCancelB->click();
                return;
            }
            // Only the first row counts for a choice dialog, which takes a single index. For
            // example {1} picks the second option and accepts it.
            choice->setChoiceIndex(rows.first());
            choice->m_pOKB->click();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // If no modal dialog is open when the timer fires, none of the branches applies and
            // the answer is used up. One call therefore serves one dialog, and a second dialog
            // needs a second call.
            box->button(button)->click();
        }
    });
}

bool writeText(const QString& path, const QByteArray& bytes)
{
    // The destructor closes the file on return, which flushes it, so the dock can read the
    // complete content straight afterwards. A failed open or a short write gives false, which the
    // callers check with QVERIFY.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every test builds its own case, presets the solver directly, binds a dock to it, edits through
// the widgets and then checks three things: the stored value, the number of undo steps and the
// state of the dependent widgets. The cases share the view counter and the temporary folder.
class TestSolverDockGas : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // View number of the case made last. It is raised before use, so the first case gets 9901, and
    // numbers do not come back. A test that fails before drop() thus leaves its case behind
    // without colliding with the next one.
    qint64 m_view = 9900;

    // Makes a registered case under a fresh view number and fills its solver with initial data.
    // The registration matters because the dock is given only an id and has to find the simulation
    // by it.
    CNubraSimulation* newCase()
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->getSolver().initializeData();
        return simulation;
    }

    // A multiple-component gas case, so that the gas page is live.
    CNubraSimulation* gasCase()
    {
        // Physical model 4 is set on the solver before any dock is bound, so the choice itself
        // adds nothing to the undo count of the test.
        CNubraSimulation* simulation = newCase();
        simulation->getSolver().setPhysicalModel(4);
        return simulation;
    }

    // Removes only the case created last. A test that makes two cases has to remove the earlier
    // one itself with m_view - 1, as keyCheck() does. After this call the simulation pointer and
    // the solver reference of the test must not be used.
    void drop() { SimulationManager()->removeView(m_view); }

    // Counts the undoable changes so far. Most tests compare it after each group of edits, so that
    // an edit which stores twice, or a refresh which stores at all, is noticed even when the final
    // value is right.
    static qint64 undoSteps(const CNubraSimulation* simulation) { return simulation->getUndoList().size(); }

private slots:
    // QtTest runs this before the other slots. The species names loaded here are global and the
    // rest of the class refers to species by position, so nothing below holds if this step fails.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The species of the compiled-in thermochemistry file.
        setNubraResourcePaths(defaultNubraResourcePaths());
        ExtractVyreComponents();
        // Pins the numbering the tests use as plain numbers: 0 is N2, 1 is O2 and 2 is NO. A
        // reordered species file fails here at once instead of producing puzzling component ids
        // later.
        QCOMPARE(getComponentNameList().mid(0, 3), (QStringList{"N2", "O2", "NO"}));
    }

    // A model change and the hybrid model it forces are one undo step; the
    // enabling follows the new pair.
    void modelSwitches_data()
    {
        // Codes in the rows: models 0 TNT, 2 SST, 3 SA and 4 RSM; hybrids 0 None, 1 XLES, 2 DDES
        // and 4 PANS. The columns after "hybrid" say which of the dependent editors must be
        // enabled once the new pair is in place.
        QTest::addColumn<int>("fromModel");
        QTest::addColumn<int>("fromHybrid");
        QTest::addColumn<int>("toModel");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("hybrid");
        QTest::addColumn<bool>("compress");
        QTest::addColumn<bool>("mixLayer");
        QTest::addColumn<bool>("viscosity");
        QTest::addColumn<bool>("sgs");
        // The stored hybrid 4 is not among the entries TNT offers, so the switch has to fall back
        // to 0. That leaves model 0 with hybrid 0, for which the compressibility box and the
        // viscosity ratio open while the SGS length closes.
        QTest::newRow("SST PANS to TNT")
            << 2 << 4 << 0 << QStringList{"None", "XLES"} << 0 << true << false << true << false;
        QTest::newRow("TNT XLES to SST")
            << 0 << 1 << 2 << QStringList{"None", "DDES", "IDDES", "PANS"} << 0 << true << false << true << false;
        QTest::newRow("SST DDES to SA") << 2 << 2 << 3 << QStringList{"None"} << 0 << false << true << false << false;
        QTest::newRow("TNT XLES to RSM") << 0 << 1 << 4 << QStringList{"None"} << 0 << false << false << true << false;
        // Selecting the model that is already current is no change: PANS stays, the editors keep
        // their state and no undo step appears. This is the only row where both models are equal.
        QTest::newRow("SST to SST PANS kept")
            << 2 << 4 << 2 << QStringList{"None", "DDES", "IDDES", "PANS"} << 4 << false << false << true << true;
    }

    void modelSwitches()
    {
        QFETCH(int, fromModel);
        QFETCH(int, fromHybrid);
        QFETCH(int, toModel);
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        // The starting pair is written straight to the solver. These writes leave no undo step,
        // which the check for 0 after the binding confirms, so later counts contain only what the
        // dock did.
        solver.setTurbModel(fromModel);
        solver.setParameter("Turb.HybridModel", qint64(fromHybrid), 0LL);
        // With the method fixed at 0, the fK value edit depends on the model and hybrid alone. The
        // test can then expect the edit to be open exactly when the pair is SST with PANS.
        solver.setParameter("Turb.FkMethod", 0LL, 1LL);
        // Taken before the dock is bound, so the comparison after the undo also proves that
        // binding left the solver untouched.
        const QByteArray before = solver.saveToByteArray();
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        QCOMPARE(undoSteps(simulation), 0);
        QCOMPARE(ui->m_pFkValueE->isEnabled(), fromModel == 2 && fromHybrid == 4);

        selectCodeIn(ui->m_pTurbModelCB, getTurbModelValueList(), toModel);
        QCOMPARE(solver.getTurbModel(), qint64(toModel));
        QTEST(items(ui->m_pHybridModelCB), "offered");
        QTEST(int(solver.getParameterInt("Turb.HybridModel", 0)), "hybrid");
        QCOMPARE(undoSteps(simulation), fromModel == toModel ? 0 : 1);
        // Reads the hybrid back from the solver instead of using the expected column, so the two
        // fK editors are checked against what is really stored.
        const bool pans = toModel == 2 && solver.getParameterInt("Turb.HybridModel", 0) == 4;
        QCOMPARE(ui->m_pFkMethodCB->isEnabled(), pans);
        QCOMPARE(ui->m_pFkValueE->isEnabled(), pans);
        QTEST(ui->m_pCompressCorrectionCB->isEnabled(), "compress");
        QTEST(ui->m_pMixLayerCorrectionCB->isEnabled(), "mixLayer");
        QTEST(ui->m_pTurbViscousityE->isEnabled(), "viscosity");
        QTEST(ui->m_pSGSLengthCB->isEnabled(), "sgs");
        QCOMPARE(ui->m_pRealizeRSMCB->isEnabled(), toModel == 4);
        // One undo must bring back every byte. For SST PANS to TNT this means model 2 and hybrid 4
        // together; had the forced hybrid been a step of its own, a single undo would leave the
        // model wrong. When the model stays the same there is nothing to undo.
        if (fromModel != toModel) {
            simulation->undoAction();
            QCOMPARE(simulation->getSolver().saveToByteArray(), before);
        }
        drop();
    }

    // The hybrid model, its shield and the wall-distance cutoff unlock one
    // another in turn.
    void hybridChain()
    {
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        solver.setTurbModel(2);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        QVERIFY(!ui->m_pGISShieldCB->isEnabled());
        // The value list depends on the model, so the one for SST is asked for. Code 2 is DDES
        // there, which opens the SGS length and the shield but closes the compressibility
        // correction.
        selectCodeIn(ui->m_pHybridModelCB, getHybridModelValueList(TurbulenceModel_e(2)), 2);
        QCOMPARE(solver.getParameterInt("Turb.HybridModel", 0), 2LL);
        QVERIFY(ui->m_pSGSLengthCB->isEnabled() && ui->m_pGISShieldCB->isEnabled());
        QVERIFY(!ui->m_pCompressCorrectionCB->isEnabled());
        QVERIFY(!ui->m_pGISWallDistanceCB->isEnabled());
        selectCodeIn(ui->m_pGISShieldCB, getGISShieldValueList(), 2);
        QCOMPARE(solver.getParameterInt("Turb.GISShield", 0), 2LL);
        QVERIFY(ui->m_pGISWallDistanceCB->isEnabled());
        QVERIFY(!ui->m_pGISWallDistanceE->isEnabled());
        // click() does nothing on a disabled button, so the stored flag checked next also proves
        // that the shield choice has opened this box.
        ui->m_pGISWallDistanceCB->click();
        QVERIFY(solver.getParameterBool("Turb.GISWallDistanceShield", false));
        QVERIFY(ui->m_pGISWallDistanceE->isEnabled());
        selectCodeIn(ui->m_pSGSLengthCB, getSGSLengthValueList(), 3);
        QCOMPARE(solver.getParameterInt("Turb.SGSLength", 1), 3LL);
        // Four edits have been made so far: the hybrid model, the shield, the cutoff box and the
        // SGS length. Enabling the dependent editors along the way must not add steps.
        QCOMPARE(undoSteps(simulation), 4);
        // PANS with the constant method opens the fK value.
        selectCodeIn(ui->m_pHybridModelCB, getHybridModelValueList(TurbulenceModel_e(2)), 4);
        QVERIFY(ui->m_pFkMethodCB->isEnabled());
        // The method has not been chosen yet and counts as 1, so PANS alone opens the method combo
        // but not the value. Only the change to method 0 opens the value edit.
        QVERIFY(!ui->m_pFkValueE->isEnabled());
        selectCodeIn(ui->m_pFkMethodCB, getFkMethodValueList(), 0);
        QCOMPARE(solver.getParameterInt("Turb.FkMethod", 1), 0LL);
        QVERIFY(ui->m_pFkValueE->isEnabled());
        drop();
    }

    // Laminar flow leaves only the convection Jacobian and the advanced
    // button usable; the turbulence LHS and RHS follow whichever handler ran
    // last.
    void laminarDisables()
    {
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        // The presets open every gate at once: PANS with method 0 opens the fK value, shield 1
        // with the cutoff flag opens the distance edit, order 1 opens the limiter and scheme 4 the
        // sub-iterations. Without them some widgets would be disabled from the start and the later
        // checks would prove nothing.
        solver.setTurbModel(2);
        solver.setParameter("Turb.HybridModel", 4LL, 0LL);
        solver.setParameter("Turb.FkMethod", 0LL, 1LL);
        solver.setParameter("Turb.GISShield", 1LL, 0LL);
        solver.setParameter("Turb.GISWallDistanceShield", true, false);
        solver.setParameter("Turb.TurbOrder", 1LL, 0LL);
        solver.setTurbScheme(4);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        const QVector<QWidget*> governed = {
            ui->m_pTurbModelT,       ui->m_pTurbModelCB,      ui->m_pHybridModelT,     ui->m_pHybridModelCB,
            ui->m_pExactWallDistance, ui->m_pTurbOrderCB,     ui->m_pTurbSchemeCB,     ui->m_pTurbIntensityE,
            ui->m_pTurbGradientEstimationT, ui->m_pTurbLimiterCB, ui->m_pTurbSubIterE, ui->m_pTurbViscousityE,
            ui->m_pFkMethodCB,       ui->m_pFkValueE,         ui->m_pSGSLengthCB,      ui->m_pGISShieldCB,
            ui->m_pGISWallDistanceCB, ui->m_pGISWallDistanceE};
        // Confirms the starting point. A widget that is not enabled here would pass the disabled
        // checks below without the equation set having any effect; the object name in the message
        // tells which one it was.
        for (QWidget* widget : governed)
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
        selectCodeIn(ui->m_pEquationSetCB, getEquationSetValueList(), 1);
        for (QWidget* widget : governed)
            QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
        // Directly after the edit the LHS and RHS combos are still usable. They are kept out of
        // the governed list because their state differs between the edit and the following
        // refresh.
        QVERIFY(ui->m_pTurbLHSCB->isEnabled() && ui->m_pTurbRHSCB->isEnabled());
        QVERIFY(ui->m_pTurbConvectionJacobianCB->isEnabled() && ui->m_pAdvanceTurbCB->isEnabled());
        // The refresh runs the turbulence-model handler after the equation set.
        dock.updateData();
        // The refresh must not reopen anything: the turbulence-model handler still sees SST with
        // PANS stored and has to respect the laminar equation set.
        for (QWidget* widget : governed)
            QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
        QVERIFY(!ui->m_pTurbLHSCB->isEnabled());
        QVERIFY(ui->m_pTurbConvectionJacobianCB->isEnabled());
        drop();
    }

    // Typed numbers: stored, cleared to unset, or refused and left typed.
    void numberEdits_data()
    {
        // "stored" is the value expected in the solver, or kKeep when the text must be refused.
        // "shown" is the edit's text after a refresh, which differs from the typed text for
        // refused input: "x" over 0.4 shows 0.4 again.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("preset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fK cleared") << "m_pFkValueE" << "Turb.FkValue" << 0.4 << "" << kUnset << "";
        QTest::newRow("fK not a number") << "m_pFkValueE" << "Turb.FkValue" << 0.4 << "x" << kKeep << "0.4";
        // Qt's number parsing accepts "inf" as a valid double, so a successful conversion alone is
        // not enough to accept the text. The row makes sure that infinity is turned away like any
        // other refused text.
        QTest::newRow("fK inf") << "m_pFkValueE" << "Turb.FkValue" << 0.4 << "inf" << kKeep << "0.4";
        QTest::newRow("fK zero") << "m_pFkValueE" << "Turb.FkValue" << 0.4 << "0" << 0.0 << "0";
        QTest::newRow("fK negative") << "m_pFkValueE" << "Turb.FkValue" << kUnset << "-2.5" << -2.5 << "-2.5";
        // Ten digits must survive the way back into the edit. Qt's default number formatting keeps
        // six significant digits and would show 0.123457, and leaving the edit could then store
        // the shortened value.
        QTest::newRow("fK ten digits")
            << "m_pFkValueE" << "Turb.FkValue" << kUnset << "0.1234567891" << 0.1234567891 << "0.1234567891";
        QTest::newRow("wall distance")
            << "m_pGISWallDistanceE" << "Turb.GISWallDistanceValue" << kUnset << "0.002" << 0.002 << "0.002";
        QTest::newRow("wall distance cleared")
            << "m_pGISWallDistanceE" << "Turb.GISWallDistanceValue" << 1.5 << "" << kUnset << "";
        // The comma is no decimal separator here. The text has to be refused as a whole and not
        // cut to 1 at the comma.
        QTest::newRow("wall distance refused")
            << "m_pGISWallDistanceE" << "Turb.GISWallDistanceValue" << 1.5 << "1,5" << kKeep << "1.5";
    }

    void numberEdits()
    {
        QFETCH(QString, edit);
        QFETCH(QString, key);
        QFETCH(double, preset);
        QFETCH(QString, text);
        QFETCH(double, stored);
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        // A preset equal to kUnset is also the default passed here, so those rows start from the
        // unset state; the other rows start from a stored number.
        solver.setParameter(key, preset, kUnset);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        // The edit is looked up by object name below the turbulence page. A renamed or moved
        // widget gives null, which the next check reports before the pointer is used.
        auto* line = dock.form()->m_pTurbulenceModel->findChild<QLineEdit*>(edit);
        QVERIFY(line);
        type(line, text);
        const bool refused = std::isnan(stored);
        // A refused edit must leave the preset in place. For "1,5" over 1.5 the solver still holds
        // 1.5 while the edit goes on showing "1,5", so the user can correct the text.
        QCOMPARE(solver.getParameterDouble(key, kUnset), refused ? preset : stored);
        QCOMPARE(undoSteps(simulation), refused || stored == preset ? 0 : 1);
        if (refused)
            QCOMPARE(line->text(), text);
        // Leaving the edit again without typing stores nothing.
        emit line->editingFinished();
        // The signal came a second time with no typing in between, so the count must equal the one
        // checked before. Losing the focus is not an edit in itself.
        QCOMPARE(undoSteps(simulation), refused || stored == preset ? 0 : 1);
        // The refresh replaces what is typed with what is stored, which is the moment a refused
        // text disappears.
        dock.updateData();
        QTEST(line->text(), "shown");
        drop();
    }

    // The percentage boxes: their minimum is "Default" (unset), 0 a value;
    // the sub-iteration count stores edits only.
    void spinBoxes()
    {
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        solver.setParameter("Turb.TurbIntensity", 5.0, kUnset);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        QCOMPARE(ui->m_pTurbIntensityE->value(), 5.0);
        QCOMPARE(ui->m_pTurbViscousityE->text(), QStringLiteral("Default"));
        // The minimum is a special position shown as "Default". Moving there has to clear the key,
        // so the solver answers with the default passed to it and not with the box's minimum as a
        // number.
        ui->m_pTurbIntensityE->setValue(ui->m_pTurbIntensityE->minimum());
        QCOMPARE(ui->m_pTurbIntensityE->text(), QStringLiteral("Default"));
        QCOMPARE(solver.getParameterDouble("Turb.TurbIntensity", kUnset), kUnset);
        // 0 lies above the minimum and is an ordinary value. If it were taken for "Default", an
        // intensity of zero could not be entered.
        ui->m_pTurbIntensityE->setValue(0.0);
        QCOMPARE(solver.getParameterDouble("Turb.TurbIntensity", kUnset), 0.0);
        ui->m_pTurbViscousityE->setValue(12.5);
        QCOMPARE(solver.getParameterDouble("Turb.TurbViscousity", kUnset), 12.5);
        ui->m_pTurbSubIterE->setValue(7);
        QCOMPARE(solver.getParameterInt("Turb.TurbSubIterAmount", 1), 7LL);
        // The four steps are the intensity cleared, the intensity set to 0, the viscosity ratio
        // and the sub-iteration count.
        QCOMPARE(undoSteps(simulation), 4);
        dock.updateData();
        QCOMPARE(ui->m_pTurbIntensityE->value(), 0.0);
        QCOMPARE(ui->m_pTurbViscousityE->value(), 12.5);
        // updateData() sets the boxes from code, which emits the same value signals as a user's
        // edit. The unchanged count shows that the dock ignores them while it refreshes.
        QCOMPARE(undoSteps(simulation), 4);
        drop();
    }

    // Order "1st" shuts the limiter, "DDADII" opens the sub-iterations; the
    // remaining combos and boxes store their own key.
    void orderSchemeAndChoices()
    {
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        QVERIFY(!ui->m_pTurbLimiterCB->isEnabled());
        QVERIFY(!ui->m_pTurbSubIterE->isEnabled());
        // Order 3 opens the limiter and order 0 closes it again. Closing only disables the combo:
        // the limiter code 5 chosen in between is still stored afterwards.
        selectCodeIn(ui->m_pTurbOrderCB, getTurbOrderValueList(), 3);
        QCOMPARE(solver.getParameterInt("Turb.TurbOrder", 0), 3LL);
        QVERIFY(ui->m_pTurbLimiterCB->isEnabled());
        selectCodeIn(ui->m_pTurbLimiterCB, getTurbLimiterValueList(), 5);
        QCOMPARE(solver.getTurbLimiter(), 5LL);
        selectCodeIn(ui->m_pTurbOrderCB, getTurbOrderValueList(), 0);
        QVERIFY(!ui->m_pTurbLimiterCB->isEnabled());
        QCOMPARE(solver.getTurbLimiter(), 5LL);
        // The row is addressed by position here, so its text is checked first. Row 4 also stores
        // code 4, which opens the sub-iteration count.
        QCOMPARE(ui->m_pTurbSchemeCB->itemText(4), QStringLiteral("DDADII"));
        ui->m_pTurbSchemeCB->setCurrentIndex(4);
        QCOMPARE(solver.getTurbScheme(), 4LL);
        QVERIFY(ui->m_pTurbSubIterE->isEnabled());
        // Row and code differ in this combo: the second row stores 0. The default passed to the
        // read is 1, so a handler that stored the row number, or nothing, would be caught.
        ui->m_pTurbConvectionJacobianCB->setCurrentIndex(1);
        QCOMPARE(solver.getParameterInt("Turb.ConvectionJacobian", 1), 0LL);
        ui->m_pRealizeRSMCB->setCurrentIndex(2);
        QCOMPARE(solver.getParameterInt("Turb.RealizeRSM", 0), 2LL);
        // Both boxes below are clicked, and a disabled box ignores click(). The stored flags
        // therefore also show that the boxes are usable with the solver's initial model.
        ui->m_pExactWallDistance->click();
        QVERIFY(solver.getParameterBool("Chimera.ExactWallDistance", false));
        ui->m_pCompressCorrectionCB->click();
        QVERIFY(solver.getParameterBool("Turb.CompressCorrection", false));
        // The eight steps are order, limiter, order again, scheme, convection Jacobian, RSM
        // option, exact wall distance and compressibility correction. An enabling change that
        // wrote to the solver would raise the count.
        QCOMPARE(undoSteps(simulation), 8);
        drop();
    }

    // The advanced options hide widgets without touching their settings,
    // leave no undo step and come back with the next dock.
    void advancedState()
    {
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        solver.setParameter("Turb.CompressCorrection", true, false);
        const QByteArray before = solver.saveToByteArray();
        {
            // The first dock lives in its own block and is destroyed before the second is made.
            // What the second dock shows can then come only from the case, not from a widget that
            // is still alive.
            CGasDock dock;
            dock.show();
            dock.setSimulationId(simulation->getId());
            const Ui_CSolverDataDock* ui = dock.form();
            QCOMPARE(ui->m_pAdvanceTurbLabel->text(), QStringLiteral("Off"));
            QVERIFY(ui->m_pCompressCorrectionCB->isHidden());
            ui->m_pAdvanceTurbCB->click();
            // The state is kept with the simulation under index 2, the same index pageImages()
            // uses to switch the advanced turbulence options on.
            QVERIFY(getAdvanceButtonState(*simulation, 2));
            QCOMPARE(ui->m_pAdvanceTurbLabel->text(), QStringLiteral("On"));
            // isHidden() tells whether the widget itself was hidden. It does not depend on which
            // tool box page is open, whereas isVisible() would be false for a widget on a closed
            // page.
            for (QWidget* widget : {static_cast<QWidget*>(ui->m_pCompressCorrectionCB),
                                    static_cast<QWidget*>(ui->m_pRealizeRSMCB),
                                    static_cast<QWidget*>(ui->m_pTurbLimiterCB)})
                QVERIFY(!widget->isHidden());
        }
        // Switching the options on leaves the solver's bytes alone, including the correction that
        // was set while its box was hidden. The reopened dock must show that box checked.
        QCOMPARE(solver.saveToByteArray(), before);
        QCOMPARE(undoSteps(simulation), 0);
        CGasDock reopened;
        reopened.setSimulationId(simulation->getId());
        QVERIFY(reopened.form()->m_pAdvanceTurbCB->isChecked());
        QVERIFY(!reopened.form()->m_pCompressCorrectionCB->isHidden());
        QVERIFY(reopened.form()->m_pCompressCorrectionCB->isChecked());
        drop();
    }

    // A stored hybrid model the stored turbulence model does not offer is
    // the one thing the refresh repairs, as an undoable change.
    void refreshNormalisesHybrid()
    {
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        // Model 0 offers None and XLES only, so the stored 4 has no entry to show. Binding the
        // dock writes 0 in its place and leaves one undo step, by which the user can see and take
        // back the repair.
        solver.setTurbModel(0);
        solver.setParameter("Turb.HybridModel", 4LL, 0LL);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        QCOMPARE(solver.getParameterInt("Turb.HybridModel", 0), 0LL);
        QCOMPARE(undoSteps(simulation), 1);
        QCOMPARE(dock.form()->m_pHybridModelCB->currentText(), QStringLiteral("None"));
        drop();
    }

    // The chemical kinetics choose the half of the gas page that shows, on
    // an edit and on a refresh alike.
    void kineticsVisibility_data()
    {
        // Three kinetics codes with the tabulation flag off and on give six rows. Their tags read
        // "0", "0 create" and so on.
        QTest::addColumn<int>("kinetics");
        QTest::addColumn<bool>("createKestal");
        for (int kinetics : {0, 1, 2})
            for (bool create : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(kinetics).arg(create ? " create" : "")))
                    << kinetics << create;
    }

    void kineticsVisibility()
    {
        QFETCH(int, kinetics);
        QFETCH(bool, createKestal);
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        solver.setParameter("Vyre.CreateKestal", createKestal, false);
        // Start from another kinetics so that the combo edit is a change.
        solver.setChemicalKinetics(kinetics == 1 ? 0 : 1);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        // Captures the form pointer by reference, so pointing the variable at the reopened dock
        // re-aims the same checks. A failing QCOMPARE in here leaves the lambda only, and the test
        // goes on.
        auto check = [&]() {
            // These widgets belong to kinetics 1 and must be hidden for 0 and 2. With code 2
            // neither this group nor the Kestal group is shown.
            for (QWidget* widget : {static_cast<QWidget*>(ui->m_pReactionsFileE),
                                    static_cast<QWidget*>(ui->m_pNeqModelLimiterCB),
                                    static_cast<QWidget*>(ui->m_pDisableChemicalKineticsCB),
                                    static_cast<QWidget*>(ui->m_pChemicalEquillibriumCB),
                                    static_cast<QWidget*>(ui->m_pMCGPresetCB)})
                QCOMPARE(widget->isHidden(), kinetics != 1);
            QCOMPARE(ui->m_pKestalDBPathE->isHidden(), kinetics != 0);
            QCOMPARE(ui->m_pTabulateCB->isHidden(), kinetics != 0);
            // The tabulation limits need two conditions: kinetics 0 and the creation flag. With
            // kinetics 0 and the flag off, the path and the tabulation box show but the limits
            // stay hidden.
            for (QWidget* widget : {static_cast<QWidget*>(ui->m_pTabulatePMinE),
                                    static_cast<QWidget*>(ui->m_pTabulationResolutionT),
                                    static_cast<QWidget*>(ui->m_pTabulateTemperatureT)})
                QCOMPARE(widget->isHidden(), !(kinetics == 0 && createKestal));
        };
        selectCodeIn(ui->m_pChemicalKineticsCB, getChemicalKineticsValueList(), kinetics);
        QCOMPARE(solver.getChemicalKinetics(), qint64(kinetics));
        QCOMPARE(undoSteps(simulation), 1);
        check();
        CGasDock reopened;
        reopened.setSimulationId(simulation->getId());
        ui = reopened.form();
        check();
        // The second dock only displayed the case, so the step from the combo edit is still the
        // only one.
        QCOMPARE(undoSteps(simulation), 1);
        drop();
    }

    // Tabulation limits and resolution: empty restores the default (the key
    // goes), negative and unparsable text is refused, no order is enforced.
    void tabulationEdits_data()
    {
        // "def" is the default of the key, passed on both writing and reading. A row whose stored
        // value equals it expects the key to be gone, not to hold a copy of the default.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("def");
        QTest::newRow("pressure max empty") << "m_pTabulatePMaxE" << "Vyre.TabulationPressureMax" << ""
                                            << 5000000.0 << 5000000.0;
        // 9e6 lies above the default maximum of 5000000 and is accepted all the same. The two
        // limits are edited one after the other, so a pair may be out of order while the user is
        // still typing.
        QTest::newRow("pressure min above max") << "m_pTabulatePMinE" << "Vyre.TabulationPressureMin" << "9e6"
                                                << 9e6 << 5000.0;
        QTest::newRow("temperature min negative") << "m_pTabulateTMinE" << "Vyre.TabulationTemperatureMin" << "-5"
                                                  << kKeep << 50.0;
        QTest::newRow("temperature min zero") << "m_pTabulateTMinE" << "Vyre.TabulationTemperatureMin" << "0"
                                              << 0.0 << 50.0;
        QTest::newRow("temperature max text") << "m_pTabulateTMaxE" << "Vyre.TabulationTemperatureMax" << "hot"
                                              << kKeep << 10000.0;
        QTest::newRow("Schmidt negative") << "m_pTurbSchmidtE" << "Vyre.TurbSchmidtValue" << "-0.1" << kKeep
                                          << kUnset;
        // Zero is accepted while -0.1 is refused, so the lower bound includes 0. The default is
        // kUnset, which keeps a typed 0 distinct from an empty edit.
        QTest::newRow("Schmidt zero") << "m_pTurbSchmidtE" << "Vyre.TurbSchmidtValue" << "0" << 0.0 << kUnset;
        QTest::newRow("mass diffusion empty") << "m_pMassDiffusionValueE" << "Vyre.MassDiffusionValue" << ""
                                              << kUnset << kUnset;
        QTest::newRow("vibrational temperature") << "m_pVibrationalTemperatureE" << "Vyre.VibTemperature" << "300"
                                                 << 300.0 << kUnset;
    }

    void tabulationEdits()
    {
        QFETCH(QString, edit);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(double, stored);
        QFETCH(double, def);
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        // 1234.5 differs from every expected value and every default in the rows. Each accepted
        // text is therefore a real change and must leave exactly one undo step.
        solver.setParameter(key, 1234.5, def);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        auto* line = dock.form()->m_pChemistry->findChild<QLineEdit*>(edit);
        QVERIFY(line);
        type(line, text);
        const bool refused = std::isnan(stored);
        QCOMPARE(solver.getParameterDouble(key, def), refused ? 1234.5 : stored);
        QCOMPARE(undoSteps(simulation), refused ? 0 : 1);
        if (refused)
            QCOMPARE(line->text(), text);
        // A NaN is equal to nothing, so refused rows skip this block without a test of their own.
        if (stored == def) {
            // The key is split at the dot: "Vyre.TabulationPressureMax" gives the group "Vyre" and
            // the name "TabulationPressureMax". Reading the parameter could not tell a removed key
            // from a stored default, so the list of names is searched. After a refresh the edit is
            // empty and does not show the default number.
            QVERIFY(!solver.getDoubleParameterNameList(key.section('.', 0, 0)).contains(key.section('.', 1)));
            dock.updateData();
            QVERIFY(line->text().isEmpty());
        }
        drop();
    }

    void tabulationResolution_data()
    {
        // -1 in "stored" means that the text is refused. It cannot clash with a real expectation,
        // because negative counts are refused themselves.
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("empty") << "" << qint64(500);
        QTest::newRow("integer") << "120" << qint64(120);
        // The resolution is a count, so "1.5" must be refused as a whole and not be rounded or cut
        // to 1.
        QTest::newRow("fraction") << "1.5" << qint64(-1);
        QTest::newRow("negative") << "-3" << qint64(-1);
    }

    void tabulationResolution()
    {
        QFETCH(QString, text);
        QFETCH(qint64, stored);
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        // 42 is neither the default 500 nor a value in the rows. A refused text has to leave 42,
        // and an empty one has to give 500.
        solver.setParameter("Vyre.TabulationResolution", 42LL, 500LL);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        QCOMPARE(dock.form()->m_pTabulationResolutionE->text(), QStringLiteral("42"));
        type(dock.form()->m_pTabulationResolutionE, text);
        QCOMPARE(solver.getParameterInt("Vyre.TabulationResolution", 500), stored < 0 ? 42LL : stored);
        drop();
    }

    // The model choices that open or close another editor; the closed
    // editor keeps its stored value.
    void modelEnabling()
    {
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        // Stored while its editor is closed. The value is read again after the editor has been
        // opened and closed, to show that only the access changes and never the number.
        solver.setParameter("Vyre.MassDiffusionValue", 0.7, kUnset);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        QCOMPARE(ui->m_pTransportModelCB->currentText(), QStringLiteral("Wilke"));
        QVERIFY(ui->m_pViscousModelCB->isEnabled());
        // Only transport model 1 leaves the viscous model open; 0 and 2 both close it. Going back
        // to 1 afterwards checks that the closing can be reversed.
        selectCodeIn(ui->m_pTransportModelCB, getTransportModelValueList(), 0);
        QCOMPARE(solver.getTransportModel(), 0LL);
        QVERIFY(!ui->m_pViscousModelCB->isEnabled());
        selectCodeIn(ui->m_pTransportModelCB, getTransportModelValueList(), 2);
        QVERIFY(!ui->m_pViscousModelCB->isEnabled());
        selectCodeIn(ui->m_pTransportModelCB, getTransportModelValueList(), 1);
        QVERIFY(ui->m_pViscousModelCB->isEnabled());
        QVERIFY(!ui->m_pMassDiffusionValueE->isEnabled());
        // Mass diffusion code 0 is the choice that uses a typed constant, so it alone of the codes
        // tried here opens the value edit.
        selectCodeIn(ui->m_pMassDiffusionCB, getMassDiffusionValueList(), 0);
        QVERIFY(ui->m_pMassDiffusionValueE->isEnabled());
        selectCodeIn(ui->m_pMassDiffusionCB, getMassDiffusionValueList(), 2);
        QVERIFY(!ui->m_pMassDiffusionValueE->isEnabled());
        QCOMPARE(solver.getParameterDouble("Vyre.MassDiffusionValue", kUnset), 0.7);
        selectCodeIn(ui->m_pThermalRelaxationCB, getThermalRelaxationValueList(), 1);
        QVERIFY(!ui->m_pVibrationalTemperatureE->isHidden());
        selectCodeIn(ui->m_pThermalRelaxationCB, getThermalRelaxationValueList(), 0);
        QVERIFY(ui->m_pVibrationalTemperatureE->isHidden());
        // Seven selections, seven steps: three transport models, two mass diffusion choices and
        // two thermal relaxation choices. Each selection differs from the one before it, so none
        // is skipped.
        QCOMPARE(undoSteps(simulation), 7);
        drop();
    }

    // The tabulation switch shows its limits and keeps them stored; the
    // disable-kinetics box stores on change only.
    void toggles()
    {
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        // Kinetics 0 is needed because the tabulation widgets are hidden under the other kinetics.
        // The minimum of 7000 is stored while the tabulation is still off, to see whether it shows
        // up once it is switched on.
        solver.setChemicalKinetics(0);
        solver.setParameter("Vyre.TabulationPressureMin", 7000.0, 5000.0);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        QVERIFY(ui->m_pTabulatePMinE->isHidden());
        ui->m_pTabulateCB->click();
        QVERIFY(solver.getParameterBool("Vyre.CreateKestal", false));
        QVERIFY(!ui->m_pTabulatePMinE->isHidden());
        QCOMPARE(ui->m_pTabulatePMinE->text(), QStringLiteral("7000"));
        ui->m_pTabulateCB->click();
        QVERIFY(ui->m_pTabulatePMinE->isHidden());
        QCOMPARE(solver.getParameterDouble("Vyre.TabulationPressureMin", 5000.0), 7000.0);
        // The slot is called directly, twice with the same state, which a user's clicks could not
        // produce because each click flips the box. The second call finds the value already stored
        // and must leave no step.
        dock.on_m_pDisableChemicalKineticsCB_clicked(true);
        dock.on_m_pDisableChemicalKineticsCB_clicked(true);
        QVERIFY(solver.getParameterBool("Vyre.DisableChemicalKinetics", false));
        // Two clicks on the tabulation box and one effective call of the disable slot make three
        // steps.
        QCOMPARE(undoSteps(simulation), 3);
        drop();
    }

    // Both pickers: cancelled they change nothing, answered they store the
    // path in one step.
    void pickers()
    {
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        solver.setCanteraDBFile("/data/old.yaml");
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        QStringList captions;
        QStringList starts;
        QString answer;
        // Stands in for the file dialog and records what the dock asked for. It is installed
        // globally and captures local variables by reference, so it has to be taken out again
        // before they go out of scope.
        CFileBrowser::setAnswerer([&](const QString& caption, const QString& directory) {
            captions << caption;
            starts << directory;
            return answer;
        });
        // The answer is still empty, which is how a cancelled dialog looks to the dock. Both
        // buttons must leave the paths and the undo list as they are.
        ui->m_pCanteraDBFileB->click();
        ui->m_pKestalDBPathB->click();
        QCOMPARE(solver.getCanteraDBFile(), QStringLiteral("/data/old.yaml"));
        QVERIFY(solver.getKestalDBPath().isEmpty());
        QCOMPARE(undoSteps(simulation), 0);
        answer = QStringLiteral("/data/gri30.yaml");
        ui->m_pCanteraDBFileB->click();
        QCOMPARE(solver.getCanteraDBFile(), answer);
        answer = QStringLiteral("/data/kestal");
        ui->m_pKestalDBPathB->click();
        QCOMPARE(solver.getKestalDBPath(), answer);
        QCOMPARE(ui->m_pKestalDBPathE->text(), answer);
        QCOMPARE(undoSteps(simulation), 2);
        CFileBrowser::setAnswerer({});
        // The first two captions come from the cancelled round, in the order of the clicks. The
        // Cantera picker has to start from the file stored at present, so the user lands in the
        // folder used before.
        QCOMPARE(captions.value(0), QStringLiteral("Select cantera db file"));
        QCOMPARE(captions.value(1), QStringLiteral("Select Kestal Path"));
        QCOMPARE(starts.value(0), QStringLiteral("/data/old.yaml"));
        // Typed paths are stored as they stand; leaving unchanged stores nothing.
        type(ui->m_pKestalDBPathE, QStringLiteral("relative/db"));
        QCOMPARE(solver.getKestalDBPath(), QStringLiteral("relative/db"));
        emit ui->m_pKestalDBPathE->editingFinished();
        // The typed relative path adds the third step. The second editingFinished finds the same
        // text stored and adds none.
        QCOMPARE(undoSteps(simulation), 3);
        drop();
    }

    // The phase editors are bound to no setting.
    void phaseEditorsUnbound()
    {
        CNubraSimulation* simulation = newCase();
        simulation->getSolver().setPhysicalModel(2);
        const QByteArray before = simulation->getSolver().saveToByteArray();
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        type(dock.form()->m_pGasCpE, QStringLiteral("1004.5"));
        // The last entry is chosen so that the index changes whatever the number of models,
        // provided that the combo does not already stand there. The solver's bytes must be the
        // same after it.
        dock.form()->m_pGasModelCB->setCurrentIndex(dock.form()->m_pGasModelCB->count() - 1);
        QCOMPARE(simulation->getSolver().saveToByteArray(), before);
        QCOMPARE(undoSteps(simulation), 0);
        drop();
    }

    // Presets: a standard one fixes its species with N2 inert, the others
    // keep the species and open the editing buttons.
    void presets_data()
    {
        // Preset codes 0, 6 and 7 leave the species as they are and allow editing; 2 and 4 bring
        // their own list. "from" is set so that a kept list and a replaced one can be told apart:
        // Custom starts from the eleven species of preset 4 and must still have them.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QStringList>("species");
        QTest::addColumn<bool>("reactionFile");
        QTest::addColumn<bool>("editable");
        const QStringList five{"N2", "O2", "NO", "N", "O"};
        QTest::newRow("Park90 11sp") << 3 << 4
                                     << QStringList{"N2", "O2", "NO", "N", "O", "N2+", "O2+", "NO+", "N+", "O+", "e"}
                                     << false << false;
        QTest::newRow("Custom") << 4 << 0 << QStringList{"N2", "O2", "NO", "N", "O", "N2+", "O2+", "NO+", "N+", "O+", "e"}
                                << true << true;
        QTest::newRow("Cantera Reactions") << 3 << 6 << five << false << true;
        QTest::newRow("Cantera Split") << 3 << 7 << five << false << true;
        QTest::newRow("Park93 5sp") << 4 << 2 << five << false << false;
    }

    void presets()
    {
        QFETCH(int, from);
        QFETCH(int, preset);
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        solver.setChemicalKinetics(1);
        solver.setMCGPreset(from);
        // Id 3 is N, which is part of both species lists. Its fraction of 4.5 must live through
        // the change of preset, while O2 and NO show their defaults of 22 and 1e-05.
        solver.setComponentFraction(3, 4.5);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        selectCodeIn(ui->m_pMCGPresetCB, getMCGPresetValueList(), preset);
        // The preset, its species and the inert component change together and have to be undone
        // together, so a single step is expected.
        QCOMPARE(undoSteps(simulation), 1);
        QTEST(componentNames(solver), "species");
        QCOMPARE(ui->m_pComponentsTable->rowCount(), componentNames(solver).size());
        QCOMPARE(ui->m_pComponentsTable->item(0, 1)->text(), QStringLiteral("Inert"));
        QCOMPARE(ui->m_pComponentsTable->item(0, 0)->background().color(), QColor(Qt::lightGray));
        // The inert component has no fraction of its own. Its cell shows a word instead of a
        // number and must not be editable, or the word would reach the number check as typed text.
        QVERIFY(!(ui->m_pComponentsTable->item(0, 1)->flags() & Qt::ItemIsEditable));
        QCOMPARE(ui->m_pComponentsTable->item(1, 1)->text(), QStringLiteral("22"));
        QCOMPARE(ui->m_pComponentsTable->item(3, 1)->text(), QStringLiteral("4.5"));
        QCOMPARE(ui->m_pComponentsTable->item(2, 1)->text(), QStringLiteral("1e-05"));
        QCOMPARE(ui->m_pDominantComponentE->text(), QStringLiteral("N2"));
        QTEST(ui->m_pReactionsFileE->isEnabled(), "reactionFile");
        QTEST(ui->m_pAddComponentB->isEnabled(), "editable");
        QTEST(ui->m_pRemoveComponentB->isEnabled(), "editable");
        // The refresh rebuilds the enabling from the stored preset. It has to come to the same
        // result as the edit did, without a further step.
        dock.updateData();
        QTEST(ui->m_pReactionsFileE->isEnabled(), "reactionFile");
        QCOMPARE(undoSteps(simulation), 1);
        drop();
    }

    // A fraction cell takes numbers above 0 up to 100; anything else puts
    // the stored value back.
    void fractions_data()
    {
        // The accepted range excludes 0 and includes 100, so 0 and 150 are refused while 0.5 and
        // 100 are stored.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        QTest::newRow("zero") << "0" << kKeep;
        QTest::newRow("150") << "150" << kKeep;
        QTest::newRow("text") << "x" << kKeep;
        QTest::newRow("empty") << "" << kKeep;
        QTest::newRow("100") << "100" << 100.0;
        QTest::newRow("small") << "0.5" << 0.5;
    }

    void fractions()
    {
        QFETCH(QString, text);
        QFETCH(double, stored);
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        QTableWidgetItem* o2 = dock.form()->m_pComponentsTable->item(1, 1);
        QCOMPARE(dock.form()->m_pComponentsTable->item(1, 0)->text(), QStringLiteral("O2"));
        // Changing the item's text sends the table's change signal, just as finishing a cell edit
        // does. The same item is read again below, so the test relies on the handler correcting
        // the cell in place and not replacing the item.
        o2->setText(text);
        const bool refused = std::isnan(stored);
        QCOMPARE(solver.getComponentFraction(1), refused ? 22.0 : stored);
        // A refused text is not left standing, unlike in the line edits of this dock: the cell
        // goes back to 22, the default fraction of O2.
        QCOMPARE(o2->text(), refused ? QStringLiteral("22") : text);
        QCOMPARE(undoSteps(simulation), refused ? 0 : 1);
        drop();
    }

    // The reset asks first. No leaves the changed fractions and the undo list alone; Yes restores
    // all fractions in one step, here O2 from 30 to 22 and NO from 5 to 0.00001.
    void setDefaultFractions()
    {
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        solver.setComponentFraction(1, 30.0);
        solver.setComponentFraction(2, 5.0);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        // Armed before the click, because click() does not return until the question is answered.
        // Each question needs an answer of its own.
        answerNext({}, QMessageBox::No);
        dock.form()->m_pSetDefaultFractionB->click();
        QCOMPARE(solver.getComponentFraction(1), 30.0);
        QCOMPARE(undoSteps(simulation), 0);
        answerNext({}, QMessageBox::Yes);
        dock.form()->m_pSetDefaultFractionB->click();
        QCOMPARE(solver.getComponentFraction(1), 22.0);
        QCOMPARE(solver.getComponentFraction(2), 0.00001);
        QCOMPARE(dock.form()->m_pComponentsTable->item(1, 1)->text(), QStringLiteral("22"));
        QCOMPARE(undoSteps(simulation), 1);
        drop();
    }

    // Add and Remove under a custom preset; the inert rule of the pack
    // moves the inert component on.
    void addAndRemove()
    {
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        // Preset 0 is one of those that open the Add and Remove buttons. Under a standard preset
        // they are disabled and the clicks below would do nothing.
        solver.setMCGPreset(0);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        // The list is accepted with no row selected, which must count as no change.
        answerNext({});
        ui->m_pAddComponentB->click();
        QCOMPARE(undoSteps(simulation), 0);
        // The candidates start after the five active ones: N2+ and O2+; the
        // order of the answer is kept.
        answerNext({1, 0});
        ui->m_pAddComponentB->click();
        QCOMPARE(undoSteps(simulation), 1);
        QCOMPARE(componentNames(solver).mid(5), (QStringList{"O2+", "N2+"}));
        QCOMPARE(ui->m_pComponentsTable->rowCount(), 7);
        // Removing the inert N2 makes O2 inert.
        ui->m_pComponentsTable->selectRow(0);
        ui->m_pRemoveComponentB->click();
        // The inert component cannot be one that is no longer active. With N2 gone, the first
        // remaining species O2 takes over, and its fraction cell changes to "Inert".
        QCOMPARE(solver.getDominantComponent(), 1LL);
        QCOMPARE(ui->m_pDominantComponentE->text(), QStringLiteral("O2"));
        QCOMPARE(tableRows(ui->m_pComponentsTable).first(), QStringLiteral("O2=Inert"));
        ui->m_pComponentsTable->selectAll();
        ui->m_pRemoveComponentB->click();
        QVERIFY(solver.getActiveComponentList().isEmpty());
        // With no species left there is nothing to be inert, and -1 expresses that. Table and name
        // edit must both cope with the empty list.
        QCOMPARE(solver.getDominantComponent(), -1LL);
        QCOMPARE(ui->m_pComponentsTable->rowCount(), 0);
        QVERIFY(ui->m_pDominantComponentE->text().isEmpty());
        // One step for adding two species, one for removing N2 and one for removing all the rest.
        // The inert component that moves along belongs to the step of its removal.
        QCOMPARE(undoSteps(simulation), 3);
        drop();
    }

    // The case closed while a component command's question, list or choice
    // is open: the answer writes nothing and reads nothing freed (the
    // sanitizer build tells).
    void componentCommandsWhenTheCaseCloses_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("reset fractions") << "reset";
        QTest::newRow("add components") << "add";
        QTest::newRow("reactions file") << "reactions";
    }
    void componentCommandsWhenTheCaseCloses()
    {
        QFETCH(QString, command);
        CNubraSimulation* simulation = gasCase();
        simulation->getSolver().setChemicalKinetics(1);
        simulation->getSolver().setMCGPreset(0);
        const qint64 id = simulation->getId();
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("closing.txt"));
        // N2+ is not among the active species, so reading this file makes the dock ask what to do
        // with it. That question is the dialog during which the case disappears.
        QVERIFY(writeText(path, "N2 + N2+ | x\n"));
        CFileBrowser::setAnswerer([path](const QString&, const QString&) { return path; });
        CGasDock dock;
        dock.setSimulationId(id);
        const Ui_CSolverDataDock* ui = dock.form();
        const qint64 view = m_view;
        // Armed before the answer, so the case is removed while the dialog is open and the answer
        // arrives afterwards. The view number is copied into the lambda, which does not depend on
        // the test object.
        QTimer::singleShot(0, qApp, [view] { SimulationManager()->removeView(view); });
        answerNext({0});
        if (command == QLatin1String("reset"))
            ui->m_pSetDefaultFractionB->click();
        else if (command == QLatin1String("add"))
            ui->m_pAddComponentB->click();
        else
            ui->m_pReactionsFileB->click();
        CFileBrowser::setAnswerer(nullptr);
        // The case is already gone, so this test does not call drop(). The second check makes sure
        // that no dialog was left open to block the tests that follow.
        QVERIFY(!SimulationManager()->getSimulation(id));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // The inert component by name: upper-cased, active, exact.
    void inertByName()
    {
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        // Preset 4 is used because its eleven species include "e", which the refused names below
        // need.
        solver.setMCGPreset(4);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        QLineEdit* edit = dock.form()->m_pDominantComponentE;
        edit->setText(QStringLiteral("n"));
        QVERIFY(edit->completer());
        edit->setText(QStringLiteral("o2"));
        emit edit->returnPressed();
        QCOMPARE(solver.getDominantComponent(), 1LL);
        QCOMPARE(dock.form()->m_pComponentsTable->item(1, 1)->text(), QStringLiteral("Inert"));
        QCOMPARE(undoSteps(simulation), 1);
        // "e" is active, but upper-casing turns it into "E", which matches no name exactly, so it
        // is refused. "XY" is unknown, and "O2" is inert already. None of the four may add a step.
        for (const char* name : {"e", "E", "XY", "O2"}) {
            edit->setText(QString::fromLatin1(name));
            emit edit->returnPressed();
        }
        QCOMPARE(solver.getDominantComponent(), 1LL);
        QCOMPARE(undoSteps(simulation), 1);
        drop();
    }

    // An inert component chosen by the user under a standard preset stays
    // through refreshes, which write nothing.
    void inertSurvivesRefresh()
    {
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        // Makes sure that the case starts from a standard preset, whose own inert component would
        // be N2. A refresh that applied the preset again would undo the user's choice of O2.
        QCOMPARE(solver.getParameterInt("Vyre.MCGPreset", 3), 3LL);
        CGasDock dock;
        dock.show();
        dock.setSimulationId(simulation->getId());
        dock.form()->m_pDominantComponentE->setText(QStringLiteral("O2"));
        emit dock.form()->m_pDominantComponentE->returnPressed();
        QCOMPARE(solver.getDominantComponent(), 1LL);
        const QByteArray bytes = solver.saveToByteArray();
        const int steps = undoSteps(simulation);
        // Refreshing twice also catches a write that shows only once the first refresh has changed
        // something.
        dock.SlotRefreshAll();
        dock.SlotRefreshAll();
        QCOMPARE(solver.getDominantComponent(), 1LL);
        QCOMPARE(solver.saveToByteArray(), bytes);
        QCOMPARE(undoSteps(simulation), steps);
        QCOMPARE(dock.form()->m_pDominantComponentE->text(), QStringLiteral("O2"));
        drop();
    }

    // The line rule of reaction files.
    void reactionLines_data()
    {
        // Only the species left of the bar count, so "N2 + O2 | 2NO" gives N2 and O2. A line needs
        // exactly two non-empty pieces: "|N2 + N||x|" has two and counts, while "N2 | O2 | NO" has
        // three and gives nothing.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("species");
        QTest::newRow("pair") << "N2 + O2 | 2NO" << QStringList{"N2", "O2"};
        QTest::newRow("coefficient") << "2NO + M | N2 + O2" << QStringList{"NO"};
        QTest::newRow("signed coefficient") << "+2N | N2" << QStringList{"N"};
        QTest::newRow("tabs") << "N2\t+\tO | x" << QStringList{"N2", "O"};
        QTest::newRow("no bar") << "N2 + O2" << QStringList{};
        QTest::newRow("three pieces") << "N2 | O2 | NO" << QStringList{};
        QTest::newRow("empty pieces") << "|N2 + N||x|" << QStringList{"N2", "N"};
        // Leading digits are taken as a coefficient. Nothing remains of "2" or "22" after that,
        // and an empty name is no species.
        QTest::newRow("digits only") << "2 + 22 | x" << QStringList{};
        // Names are compared with their case: "n2" is not N2, whereas "e" is found as written.
        QTest::newRow("case") << "n2 + e | x" << QStringList{"e"};
        QTest::newRow("repeated") << "N2 + N2 + 3N2 | x" << QStringList{"N2"};
    }

    void reactionLines()
    {
        QFETCH(QString, line);
        QVector<qint64> found;
        reactionlines::addLineSpecies(line, getComponentNameList(), found);
        QStringList names;
        for (qint64 id : found)
            names << getComponentNameList().at(int(id));
        QTEST(names, "species");
    }

    // Reading files: the species in order of first appearance; files that
    // are not regular or too large, and overlong lines, give none at once.
    void reactionFiles()
    {
        CGasDock dock;
        const QDir dir(m_dir.path());
        const QString good = dir.filePath(QStringLiteral("air.txt"));
        QVERIFY(writeText(good, "N2 + O2 | 2NO\n# comment\n2NO + M | N2 + O2 + M\nO + N | NO\n"));
        dock.updateValidComponentList(good);
        // The first line gives 0 and 1 and the third adds NO as 2; M is no species. The last line
        // names O before N, hence 4 before 3. The comment line has no bar and adds nothing.
        QCOMPARE(dock.getValidComponentList(), (QVector<qint64>{0, 1, 2, 4, 3}));
        QByteArray many;
        // The file is about 1.1 million bytes long and only its last line brings in new species. A
        // reader that stopped early would miss e and N2+, which are ids 10 and 5.
        for (int i = 0; i < 100000; ++i)
            many += (i == 99999) ? "e + N2+ | x\n" : "N2 + O | y\n";
        const QString large = dir.filePath(QStringLiteral("many.txt"));
        QVERIFY(writeText(large, many));
        dock.updateValidComponentList(large);
        QCOMPARE(dock.getValidComponentList(), (QVector<qint64>{0, 4, 10, 5}));
        const QString longLine = dir.filePath(QStringLiteral("long.txt"));
        // One line of 71680 characters spoils the whole file. The valid first line does not count
        // either, so the list is empty and does not hold a partial result.
        QVERIFY(writeText(longLine, "N2 | x\n" + QByteArray(70 * 1024, 'a') + "\n"));
        dock.updateValidComponentList(longLine);
        QVERIFY(dock.getValidComponentList().isEmpty());
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QElapsedTimer watchdog;
        watchdog.start();
        // Opening a FIFO that has no writer blocks, and /dev/zero never ends, so a reader has to
        // look at the kind of file before it reads. A folder, a missing file and an empty path
        // complete the list.
        for (const QString& path : {fifo, QStringLiteral("/dev/zero"), m_dir.path(), dir.filePath("missing"),
                                    QString()}) {
            // The good file is loaded before each bad one. The list is then filled, and finding it
            // empty proves that the failed read cleared it.
            dock.updateValidComponentList(good);
            dock.updateValidComponentList(path);
            QVERIFY2(dock.getValidComponentList().isEmpty(), qPrintable(path));
        }
        QVERIFY(watchdog.elapsed() < 2000);
    }

    // A path of 250 characters or more shows red and is not stored.
    void longReactionPath()
    {
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        solver.setChemicalKinetics(1);
        solver.setMCGPreset(0);
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        QLineEdit* edit = dock.form()->m_pReactionsFileE;
        QVERIFY(edit->isEnabled());
        // Setting the text is enough to store the path; no editingFinished is sent here. The edit
        // is therefore checked and stored at each change of its text.
        edit->setText(QStringLiteral("/data/r.txt"));
        QCOMPARE(solver.getReactionFile(), QStringLiteral("/data/r.txt"));
        QVERIFY(edit->palette().color(QPalette::Text) != QColor(Qt::red));
        // The slash and 299 letters make 300 characters. The last good path stays in the solver
        // and the edit turns red without an undo step.
        const QString tooLong = '/' + QString(299, 'a');
        edit->setText(tooLong);
        QCOMPARE(solver.getReactionFile(), QStringLiteral("/data/r.txt"));
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(undoSteps(simulation), 1);
        // 249 characters is the longest path accepted. Storing it also has to take the red colour
        // away again.
        edit->setText(QString(249, 'b'));
        QCOMPARE(solver.getReactionFile(), QString(249, 'b'));
        QVERIFY(edit->palette().color(QPalette::Text) != QColor(Qt::red));
        drop();
    }

    // Importing a reaction file: Append, Replace, Ignore, and the picker
    // answered with nothing or with the path already shown.
    void reactionImport_data()
    {
        // "choice" is the row picked in the question: 0 appends, 1 replaces and 2 ignores; -1
        // cancels the dialog. The path is stored in one step and a changed species list in a
        // second one, so the rows that keep the species expect 1.
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("species");
        QTest::addColumn<QString>("inert");
        QTest::addColumn<int>("steps");
        const QStringList five{"N2", "O2", "NO", "N", "O"};
        QTest::newRow("append") << "N2 + N2+ | x\n" << 0 << (five + QStringList{"N2+"}) << "O2" << 2;
        // The file names N2 and N on the left-hand sides. O2, which was inert before, is not among
        // them, so the inert component moves to N2. In the append row O2 stays active and
        // therefore stays inert.
        QTest::newRow("replace") << "N2 + N | x\n2N + M | y\n" << 1 << QStringList{"N2", "N"} << "N2" << 2;
        QTest::newRow("ignore") << "N2 + N2+ | x\n" << 2 << five << "O2" << 1;
        QTest::newRow("closed") << "N2 + N2+ | x\n" << -1 << five << "O2" << 1;
        // No species: no question is asked (-2 arms no answer).
        QTest::newRow("no species") << "M + X | x\n" << -2 << five << "O2" << 1;
    }

    void reactionImport()
    {
        QFETCH(QString, lines);
        QFETCH(int, choice);
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        solver.setChemicalKinetics(1);
        solver.setMCGPreset(0);
        // O2 is made inert at the start so that a lost choice can be told from a kept one: a reset
        // to the default would show N2.
        solver.setParameter("Vyre.DominantComponent", 1LL, 0LL);
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("import.txt"));
        QVERIFY(writeText(path, lines.toUtf8()));
        CGasDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        QVERIFY(ui->m_pReactionsFileB->isEnabled());
        QString answer;
        QString caption;
        CFileBrowser::setAnswerer([&](const QString& title, const QString&) {
            caption = title;
            return answer;
        });
        // The picker returns an empty answer, which counts as cancelled. Only the caption is
        // recorded, and the undo list stays empty.
        ui->m_pReactionsFileB->click();
        QCOMPARE(caption, QStringLiteral("Select reactions file"));
        QCOMPARE(undoSteps(simulation), 0);
        answer = path;
        // Nothing is armed for the row without species. If the dock asked its question there after
        // all, the dialog would find no answer and the test would hang, so it cannot pass by
        // accident.
        if (choice > -2)
            answerNext(choice < 0 ? QVector<qint64>{} : QVector<qint64>{choice});
        ui->m_pReactionsFileB->click();
        QCOMPARE(solver.getReactionFile(), path);
        QTEST(componentNames(solver), "species");
        QTEST(getComponentNameList().value(int(solver.getDominantComponent())), "inert");
        QTEST(int(undoSteps(simulation)), "steps");
        QCOMPARE(ui->m_pComponentsTable->rowCount(), componentNames(solver).size());
        // The same path again asks nothing and changes nothing.
        ui->m_pReactionsFileB->click();
        QTEST(int(undoSteps(simulation)), "steps");
        CFileBrowser::setAnswerer({});
        drop();
    }

    // The turbulence page (SST with DDES and a shield, advanced options on)
    // and the gas page with the eleven species, as a person sees them.
    void pageImages_data()
    {
        // The numbers are positions in the tool box: 3 is the turbulence page and 5 the gas page.
        // The tag of each row becomes part of the name of its reference image.
        QTest::addColumn<int>("page");
        QTest::newRow("turbulence") << 3;
        QTest::newRow("multiple-component-gas") << 5;
    }

    void pageImages()
    {
        QFETCH(int, page);
        CNubraSimulation* simulation = gasCase();
        CSolver& solver = simulation->getSolver();
        // Both rows use the same case, with the settings of both pages filled in. The shield and
        // the cutoff flag open the distance edit, so the picture shows its value in an enabled
        // field.
        solver.setTurbModel(2);
        solver.setParameter("Turb.HybridModel", 2LL, 0LL);
        solver.setParameter("Turb.GISShield", 1LL, 0LL);
        solver.setParameter("Turb.GISWallDistanceShield", true, false);
        solver.setParameter("Turb.GISWallDistanceValue", 0.002, kUnset);
        solver.setParameter("Turb.TurbOrder", 1LL, 0LL);
        solver.setParameter("Turb.TurbIntensity", 0.5, kUnset);
        setAdvanceButtonState(*simulation, 2, true);
        solver.setChemicalKinetics(1);
        solver.setMCGPreset(4);
        solver.setParameter("Vyre.TurbSchmidtValue", 0.9, kUnset);
        CGasDock dock;
        // A fixed size keeps the layout equal from run to run; otherwise the grabbed page could
        // not be compared with a stored picture.
        dock.resize(496, 960);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        dock.setSimulationId(simulation->getId());
        dock.form()->m_pToolBox->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const QString name = QStringLiteral("solver-dock-gas-%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        // checkWidgetImage() returns an empty string when the picture matches and a description
        // otherwise, which becomes the message of the failing test.
        const QString failure = checkWidgetImage(settledGrab(dock.form()->m_pToolBox->widget(page)),
                                                 QStringLiteral("modules/nubra"), name, 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        drop();
    }

    // Turbulence and gas settings made through the dock write the reviewed
    // turbulence and thermochemistry blocks; the species question of the
    // reaction-file import is pictured as it is answered.
    void goldenBlocks()
    {
        CNubraSimulation* simulation = gasCase();
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("golden_reactions.txt"));
        QVERIFY(writeText(path, "N2 + N2+ | N + N + N2+\nO2 + M | 2O + M\n"));
        CGasDock dock;
        dock.resize(496, 960);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        // The order matters because each choice opens the next one. The model decides which
        // hybrids are offered, the hybrid opens the shield, the shield opens the cutoff box and
        // that box opens the distance edit. Kinetics 1 and preset 0 likewise have to come before
        // the reactions button.
        selectCodeIn(ui->m_pEquationSetCB, getEquationSetValueList(), 2);
        selectCodeIn(ui->m_pTurbModelCB, getTurbModelValueList(), 2);
        selectCodeIn(ui->m_pHybridModelCB, getHybridModelValueList(TurbulenceModel_e(2)), 2);
        selectCodeIn(ui->m_pGISShieldCB, getGISShieldValueList(), 2);
        ui->m_pGISWallDistanceCB->click();
        type(ui->m_pGISWallDistanceE, "0.002");
        selectCodeIn(ui->m_pChemicalKineticsCB, getChemicalKineticsValueList(), 1);
        selectCodeIn(ui->m_pMCGPresetCB, getMCGPresetValueList(), 0);
        type(ui->m_pTurbSchmidtE, "0.9");
        selectCodeIn(ui->m_pThermalRelaxationCB, getThermalRelaxationValueList(), 1);
        type(ui->m_pVibrationalTemperatureE, "5000");

        CFileBrowser::setAnswerer([&](const QString&, const QString&) { return path; });
        QImage question;
        // answerNext() is not used because the picture has to be taken while the question is open
        // and before OK closes it. The image is captured by reference and outlives the timer,
        // since the click below does not return before the dialog is closed.
        QTimer::singleShot(0, qApp, [&question] {
            if (auto* choice = qobject_cast<CMultiChoiceDialog*>(QApplication::activeModalWidget())) {
                question = choice->grab().toImage();
                choice->setChoiceIndex(0);
                choice->m_pOKB->click();
            }
        });
        ui->m_pReactionsFileB->click();
        CFileBrowser::setAnswerer({});
        // The image stays null when the question never appeared, so this check separates a missing
        // dialog from a picture that differs.
        QVERIFY(!question.isNull());
        const QString failure =
            checkWidgetImage(question, QStringLiteral("modules/nubra"), QStringLiteral("solver-dock-gas-species-question"), 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(componentNames(simulation->getSolver()).contains(QStringLiteral("N2+")));

        QString text;
        QTextStream stream(&text);
        QVERIFY(simulation->getSolver().exportInputFile(stream, m_dir.path(), {}, INPUT_FILE_SOLVER));
        // The stream buffers its output. Without the flush the end of the exported text could be
        // missing from the string that is searched next.
        stream.flush();
        const QString dashes = QStringLiteral("\n#----------------------#\n");
        // The compared part runs from the line break before the turbulence header up to the one
        // before the header of the steps. Other blocks of the input file may change without
        // touching this test. Both headers must be found, in this order, or mid() would cut out
        // something meaningless.
        const int from = text.indexOf(dashes + QStringLiteral("#      Turbulence      #"));
        const int to = text.indexOf(dashes + QStringLiteral("#  Steps & Iterations  #"));
        QVERIFY(from >= 0 && to > from);
        // The reaction file lies in a temporary folder.
        const QByteArray blocks = text.mid(from, to - from).replace(m_dir.path(), QStringLiteral("@DIR@")).toUtf8();
        QFile golden(QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/data/solver_gas.inp"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        // On a difference the new blocks are written to the current folder, so they can be
        // compared with the reference file, which the test itself never changes.
        if (blocks != golden.readAll()) {
            const QString written = QDir::current().filePath(QStringLiteral("solver_gas.inp"));
            QVERIFY(writeText(written, blocks));
            QFAIL(qPrintable(QStringLiteral("the blocks differ; written to %1").arg(written)));
        }
        drop();
    }

    // Settings off their defaults, "Default" codes the combos leave out and
    // values beyond the boxes' ranges survive binding and refreshes.
    void keyCheck()
    {
        // The second case is created after the first and therefore holds the higher view number.
        // It serves only to bind the dock elsewhere and back.
        CNubraSimulation* simulation = newCase();
        CNubraSimulation* other = newCase();
        CSolver& solver = simulation->getSolver();
        const QString reactions = QDir(m_dir.path()).filePath(QStringLiteral("key.txt"));
        QVERIFY(writeText(reactions, "N2 + O2 | 2NO\n"));
        solverkeycase::setGasPages(*simulation, reactions);
        const QByteArray before = solver.saveToByteArray();
        // The solver's bytes are compared on their own and the whole simulation as well, so a
        // change that a refresh makes outside the solver is noticed too.
        const QByteArray state = simulation->saveToByteArray();
        CGasDock dock;
        dock.show();
        dock.setSimulationId(simulation->getId());
        dock.SlotRefreshAll();
        dock.SlotRefreshAll();
        // Binding another case loads its values into the same widgets. If that were taken for
        // editing, settings of one case would be written into the other.
        dock.setSimulationId(other->getId());
        dock.setSimulationId(simulation->getId());
        QCOMPARE(solver.saveToByteArray(), before);
        QCOMPARE(simulation->saveToByteArray(), state);
        QVERIFY(simulation->getUndoList().isEmpty());
        QVERIFY(other->getUndoList().isEmpty());
        // The refresh flag has to be down again after all the rebinding. If it stayed up, the dock
        // would take later edits for its own updates.
        QVERIFY(!dock.refreshing());
        const Ui_CSolverDataDock* ui = dock.form();
        QCOMPARE(ui->m_pFkValueE->text(), QStringLiteral("0.123456789"));
        // The stored code has no entry in the combo, so nothing is selected. Falling back to the
        // first row would show a setting the case does not have and could store it.
        QCOMPARE(ui->m_pSGSLengthCB->currentIndex(), -1);
        QCOMPARE(ui->m_pFkMethodCB->currentIndex(), -1);
        QCOMPARE(ui->m_pHybridModelCB->currentText(), QStringLiteral("PANS"));
        QCOMPARE(ui->m_pDominantComponentE->text(), QStringLiteral("O2"));
        QCOMPARE(ui->m_pComponentsTable->rowCount(), 6);
        QCOMPARE(ui->m_pReactionsFileE->text(), reactions);
        // The species of the reaction file, N2 and O2, are read while the case is bound and not
        // only when the user picks a file.
        QCOMPARE(dock.getValidComponentList(), (QVector<qint64>{0, 1}));
        drop();
        // drop() has removed the second case, which was created last. The first one has the number
        // just below it.
        SimulationManager()->removeView(m_view - 1);
    }
};

} // namespace tst_solver_dock_gas

using tst_solver_dock_gas::TestSolverDockGas;
// Creates the QApplication the widgets need and runs the private slots in the order of their
// declaration. The moc output is included because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestSolverDockGas)
#include "tst_solver_dock_gas.moc"
