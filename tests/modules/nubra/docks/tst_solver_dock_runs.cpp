// The run pages of the Nubra solver settings dock: steps, cutoffs and CFL
// ramps with the CFL dialog, the output files with their data, parameters
// and scope entries, the log files with their pairs, row deletion in every
// table, and refreshes that leave a case's bytes as they are.
#include "dialogs/lineedit.h"
#include "dialogs/listdialog.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/dialogs/cfldialog.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/dialogs/outputdatatypedialog.h"
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"
#include "modules/nubra/items/zone.h"
#include "selectables/surfaceselectable.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "support/nubracase.h"
#include "support/solverkeycase.h"
#include "support/widgetimage.h"
#include "support/zoneblocks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolBox>
#include <QtTest>

#include <functional>

namespace tst_solver_dock_runs {

using nubracase::registeredCase;

// Makes the dock's form reachable from the tests, so they can press the real widgets and then
// compare what the solver stores. The dock gets no parent and is made on the stack of each test.
class CRunsDock : public CSolverDataDock
{
public:
    CRunsDock() : CSolverDataDock(nullptr) {}
    Ui_CSolverDataDock* form() const { return ui; }
};

// Enters a text as a user would. setText alone neither emits editingFinished nor marks the edit as
// changed, and it clears the modified flag, so the flag is set after the text and the signal comes
// last.
void type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setModified(true);
    emit edit->editingFinished();
}

// Answers the modal dialogs and pop-up menus that open while it lives, one
// queued answer each, in order; an answer returns false while the widget it
// waits for is not up yet.
class CAnswers : public QObject
{
public:
    using Answer = std::function<bool(QWidget*)>;

    // A button that opens a modal dialog does not return from click() until the dialog closes, so
    // the answer has to come from inside the nested event loop. The timer keeps firing there. The
    // answers must therefore be queued before the click that opens the dialog.
    CAnswers()
    {
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // A pop-up is looked for first, because an open menu is not a modal widget and would
            // otherwise be missed.
            QWidget* up = QApplication::activePopupWidget();
            if (!up)
                up = QApplication::activeModalWidget();
            // An answer leaves the queue after it returned true. One that returned false stays
            // first and is tried again at the next tick, so a later answer cannot overtake it.
            if (up && !m_answers.isEmpty() && m_answers.first()(up))
                m_answers.removeFirst();
        });
        m_timer.start();
    }
    // Appends to the queue and returns the object, so that answers can be chained in the order in
    // which their dialogs will open.
    CAnswers& then(const Answer& answer)
    {
        m_answers << answer;
        return *this;
    }
    // True once each queued answer has been used. Checked after a click, it shows that the
    // expected dialogs did open; an answer left over means that one did not.
    bool done() const { return m_answers.isEmpty(); }

    // The CFL dialog: records the preset CFL text, then types the CFL (OK)
    // or cancels (empty text).
    CAnswers& cfl(QString* preset, const QString& typed, int growth = 0, int iterations = 100)
    {
        // The capture copies the pointer and not the string behind it, so the preset string must
        // outlive the answer. A widget of another kind makes the cast fail and leaves the answer
        // waiting.
        return then([=](QWidget* up) {
            auto* dialog = qobject_cast<CCFLDialog*>(up);
            if (!dialog)
                return false;
            // Read before anything is typed, since the text the dock put there would be lost
            // afterwards. This also happens when the dialog is then cancelled; a null pointer
            // skips it.
            if (preset)
                *preset = dialog->m_pCFLE->text();
            if (typed.isEmpty()) {
                dialog->m_pCancelB->click();
                return true;
            }
            // Growth and iterations are set before OK, because the click ends the dialog and the
            // dock takes the values over from there.
            dialog->m_pGrowthCB->setCurrentIndex(growth);
            dialog->m_pIterationsE->setValue(iterations);
            dialog->m_pCFLE->setText(typed);
            dialog->m_pOKB->click();
            return true;
        });
    }
    CAnswers& message(QString* title)
    {
        // Stores title and text joined by a bar, so one comparison checks both, as in "Maximum
        // CFL|You have reached...". The string has to outlive the answer.
        return then([=](QWidget* up) {
            auto* box = qobject_cast<QMessageBox*>(up);
            if (!box)
                return false;
            *title = box->windowTitle() + '|' + box->text();
            box->button(QMessageBox::Ok)->click();
            return true;
        });
    }
    // The list dialog: the rows chosen (none: cancel).
    CAnswers& rows(const QVector<qint64>& chosen)
    {
        // The numbers are the ids the list dialog gives its rows. For the parameter lists they are
        // positions in the extracted names, so {0, 2} picks names[0] and names[2].
        return then([=](QWidget* up) {
            auto* list = qobject_cast<CListDialog*>(up);
            if (!list)
                return false;
            if (chosen.isEmpty()) {
                list->reject();
                return true;
            }
            list->setSelectedItems(chosen);
            list->m_pOKB->click();
            return true;
        });
    }
    // The output data kind: -1 cancels, else "Boundary" with that type.
    CAnswers& dataKind(int bcType)
    {
        // The type is the index in the boundary type box, and the tests expect the same number
        // back as the stored boundary type.
        return then([=](QWidget* up) {
            auto* kind = qobject_cast<COutputDataTypeDialog*>(up);
            if (!kind)
                return false;
            if (bcType < 0) {
                kind->m_pCancelB->click();
                return true;
            }
            kind->m_pBCCB->setChecked(true);
            kind->m_pBCTypeCB->setCurrentIndex(bcType);
            kind->m_pOKB->click();
            return true;
        });
    }
    CAnswers& menu(const QString& entry)
    {
        // Finds the entry by its exact text, makes it current and presses Return. The key closes
        // the menu with that entry chosen, which triggering the action by itself would not do.
        return then([=](QWidget* up) {
            auto* popup = qobject_cast<QMenu*>(up);
            if (!popup)
                return false;
            for (QAction* action : popup->actions())
                if (action->text() == entry)
                    popup->setActiveAction(action);
            QTest::keyClick(popup, Qt::Key_Return);
            return true;
        });
    }

private:
    QTimer m_timer;
    QList<Answer> m_answers;
};

// Gives one text for each row. A cell without an item counts as an empty text, so the list length
// equals the row count and a comparison also catches rows that are too many or too few.
QStringList columnTexts(const QTableWidget* table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

// Builds segments whose iterations rise by 100: ramp({5, 9}) gives CFL 5 at iteration 100 and CFL
// 9 at iteration 200. The growth is left as SCFL sets it, which the table shows as "Linear".
QVector<SCFL> ramp(std::initializer_list<double> cfls)
{
    QVector<SCFL> rows;
    qint64 iteration = 100;
    for (double cfl : cfls) {
        SCFL row;
        row.iteration = iteration;
        row.cfl = cfl;
        iteration += 100;
        rows << row;
    }
    return rows;
}

// QIcon has no comparison of its own, so two icons are compared through the pixels they draw at
// one fixed size.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

// Each test builds its own dock and case and drops the case at its end. A failed QCOMPARE leaves
// the test function at once and skips that drop, so the view number grows with each case and a
// case left behind cannot share its number with the next one.
class TestSolverDockRuns : public QObject
{
    Q_OBJECT

    qint64 m_view = 14300;

    // Takes the next view number, which stays in m_view for dropCase. The solver data is filled
    // with its initial values here, since the case is built directly and not through the program's
    // own steps for a new case.
    CNubraSimulation* newCase()
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->setOpenMode(0);
        simulation->getSolver().initializeData();
        return simulation;
    }

    // Gives a shown dock bound to a case without output or log files, so the tests can count files
    // and rows from zero. Changes made directly on the solver record no undo step, so the undo
    // list is still empty when this returns.
    CNubraSimulation* boundCase(CRunsDock& dock)
    {
        zoneblocks::installNubraModule();
        dock.show();
        CNubraSimulation* simulation = newCase();
        // Without the files a new case starts with.
        CSolver& solver = simulation->getSolver();
        // Removing the first file moves the others down, so index 0 stays valid until the count
        // reaches zero.
        while (solver.getOutputFileCount() > 0)
            solver.removeOutputFile(0);
        while (solver.getLogFileCount() > 0)
            solver.removeLogFile(0);
        // Binding comes after the files are gone, so the dock fills its tables from the emptied
        // lists. A later direct change on the solver needs updateData() before the widgets show
        // it.
        dock.setSimulationId(simulation->getId());
        return simulation;
    }

    // Removes the view made last. A test that made two cases has to remove the one before it by
    // its own number, as keyCheck does.
    void dropCase() { SimulationManager()->removeView(m_view); }

private slots:
    // Runs once before the tests. The parameter and component lists are read from resource files,
    // and the tests below index into them.
    void initTestCase()
    {
        // The lists are emptied and the paths set before the three extractions, so that names left
        // from another set of paths cannot mix with the ones read here.
        clearExtractedNubraLists();
        setNubraResourcePaths(defaultNubraResourcePaths());
        ExtractP3DData();
        ExtractLogData();
        ExtractVyreComponents();
        // The module's kind icons for the scope tables.
        zoneblocks::installNubraModule();
        ModuleManager()->getModule(MODULE_NUBRA)->initializeData();
        // Several tests use names[2], so a failed extraction is reported here instead of as an
        // index out of range later. deleteRows takes four names and checks its row count itself.
        QVERIFY(getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO).size() >= 3);
        QVERIFY(getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO).size() >= 3);
    }

    // ---- Steps, cutoff, CFL ----------------------------------------------------

    // Both editors of a row pass the pair; the stored pair starts at (1, 2).
    void cutoff_data()
    {
        // The stored pair is a point with the minimum as x and the maximum as y. 999999 is what an
        // empty editor is stored as, so (3, 999999) means a minimum of 3 and no maximum.
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QPointF>("stored");
        // Minimum 5 lies above maximum 3, so the pair is refused as a whole and (1, 2) stays. The
        // next row shows that the limit itself is allowed: 3 and 3 are stored.
        QTest::newRow("inverted pair refused") << "5" << "3" << QPointF(1, 2);
        QTest::newRow("equal sides stored") << "3" << "3" << QPointF(3, 3);
        QTest::newRow("empty maximum unset") << "3" << "" << QPointF(3, 999999);
        QTest::newRow("negative sides stored") << "-4" << "-2" << QPointF(-4, -2);
        QTest::newRow("both empty remove") << "" << "" << QPointF(999999, 999999);
        // One unreadable side refuses both. The minimum 3 is valid by itself but is not stored
        // either.
        QTest::newRow("letters refused") << "3" << "abc" << QPointF(1, 2);
    }

    void cutoff()
    {
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(QPointF, stored);
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        CSolver& solver = simulation->getSolver();
        // Taken before any cutoff is set, so the row that empties both sides can show that no
        // trace of the cutoff stays in the saved bytes, not even a pair of unset values.
        const QByteArray pristine = solver.saveToByteArray();
        solver.setCutoff(1, 1.0, 2.0);
        dock.updateData();
        QCOMPARE(dock.form()->m_pTemperatureCutoffMin->text(), QStringLiteral("1"));
        // The minimum is set without a signal, so a single editingFinished passes both texts. If
        // both edits signalled, "-4" would first be stored with the old maximum 2 and then "-2"
        // with it, which makes two undo steps where the test expects one.
        dock.form()->m_pTemperatureCutoffMin->setText(minimum);
        type(dock.form()->m_pTemperatureCutoffMax, maximum);
        QCOMPARE(solver.getCutoff(1), stored);
        // A stored pair of (1, 2) means that the edit was refused, and a refused edit must not
        // leave an undo step. The accepted ones leave exactly one.
        QCOMPARE(simulation->getUndoList().size(), stored == QPointF(1, 2) ? 0 : 1);
        if (stored == QPointF(999999, 999999))
            QCOMPARE(solver.saveToByteArray(), pristine);
        dropCase();
    }

    // Goes through the time step, the step count, the residual drop and the folder edit of one
    // case in turn, so each part starts from the state and the undo steps the part before it left.
    void stepsEdits()
    {
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        CSolver& solver = simulation->getSolver();
        const Ui_CSolverDataDock* ui = dock.form();
        const QString timeStep = QStringLiteral("Steps.TimeStep");
        // The last argument is the parameter's default. 0.5 differs from it, so a refused edit can
        // be told from one that fell back to the default 0.001.
        solver.setParameter(timeStep, 0.5, 0.001);
        dock.updateData();
        // An empty text and a negative number are both refused and leave 0.5 and the undo list
        // alone. Zero is taken further down, so the lower limit is inclusive.
        type(ui->m_pTimeStepE, QString());
        QCOMPARE(solver.getParameterDouble(timeStep, 0.001), 0.5);
        type(ui->m_pTimeStepE, QStringLiteral("-1"));
        QCOMPARE(solver.getParameterDouble(timeStep, 0.001), 0.5);
        QVERIFY(simulation->getUndoList().isEmpty());
        type(ui->m_pTimeStepE, QStringLiteral("0"));
        QCOMPARE(solver.getParameterDouble(timeStep, 0.001), 0.0);
        QCOMPARE(simulation->getUndoList().size(), 1);

        // Back at the default, the key goes.
        const QByteArray withoutSteps = solver.saveToByteArray();
        // The bytes compared against already hold the time step of 0. Going from 500 to 700 and
        // back must end in the same bytes, so a stored 500 equal to the default would fail the
        // test.
        ui->m_pStepsE->setValue(700);
        QCOMPARE(solver.getParameterInt(QStringLiteral("Steps.Steps"), 500), 700);
        ui->m_pStepsE->setValue(500);
        QCOMPARE(solver.saveToByteArray(), withoutSteps);

        // The drop value stays while the switch is off.
        ui->m_pNSResDropT->click();
        // The drop value can be edited while the switch is on. Switching off disables the box but
        // must leave the stored 6.5, which differs from the default 6.0 and would show a reset.
        QVERIFY(ui->m_pNSResDropE->isEnabled());
        ui->m_pNSResDropE->setValue(6.5);
        ui->m_pNSResDropT->click();
        QVERIFY(!ui->m_pNSResDropE->isEnabled());
        QCOMPARE(solver.getParameterDouble(QStringLiteral("Steps.NSResDrop"), 6.0), 6.5);
        ui->m_pNSResDropT->click();
        // A refresh reads the switch and the value from the case again, which shows that both were
        // stored and not just left standing in the widgets.
        dock.updateData();
        QVERIFY(ui->m_pNSResDropE->isEnabled());
        QCOMPARE(ui->m_pNSResDropE->value(), 6.5);

        // A folder picked in the folder dialog goes through its edit.
        QTemporaryDir dir;
        // The answer holds the folder by reference, so the temporary folder is declared before it
        // and lives longer.
        CAnswers answers;
        answers.then([&dir](QWidget* up) {
            auto* dialog = qobject_cast<QFileDialog*>(up);
            if (!dialog)
                return false;
            // The dialog is put into the parent folder and the wanted folder is selected there.
            // Opened inside the folder itself, there would be no entry to select.
            dialog->setDirectory(QFileInfo(dir.path()).absolutePath());
            dialog->selectFile(dir.path());
            // accept() is protected in QFileDialog, so it is called by its name through the meta
            // object.
            QMetaObject::invokeMethod(dialog, "accept");
            return true;
        });
        ui->m_pChimeraSaveB->click();
        QVERIFY(answers.done());
        // Both paths are made canonical first, because the temporary folder may be reached through
        // a symbolic link and the two texts could then differ for the same folder.
        QCOMPARE(QDir(solver.getChimeraSave()).canonicalPath(), QDir(dir.path()).canonicalPath());
        QCOMPARE(ui->m_pChimeraSaveE->text(), solver.getChimeraSave());
        dropCase();
    }

    // The add button refuses a 26th segment and presets the final CFL from
    // the initial CFL or the first row; editing a row keeps working.
    void cflSegments()
    {
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        CSolver& solver = simulation->getSolver();
        const Ui_CSolverDataDock* ui = dock.form();
        // The initial CFL is 2.5 and the list has no rows yet, so the dialog must open with 2.5.
        solver.setParameter(QStringLiteral("CFL.InitialMFCFL"), 2.5, 1.0);
        dock.updateData();

        QString preset;
        CAnswers cancel;
        // The empty text makes the answer cancel the dialog after the preset is read, so the undo
        // list has to stay empty.
        cancel.cfl(&preset, QString());
        ui->m_pAddMFCFLB->click();
        QCOMPARE(preset, QStringLiteral("2.5"));
        QVERIFY(simulation->getUndoList().isEmpty());

        // With rows present the preset comes from the first one: 5, not the last row's 9 and not
        // the initial 2.5.
        solver.setCFLList(0, ramp({5, 9}));
        dock.updateData();
        // The earlier answers object is still alive and ticking, but its queue is empty, so this
        // one alone reacts.
        CAnswers add;
        add.cfl(&preset, QStringLiteral("12"), 2, 300);
        ui->m_pAddMFCFLB->click();
        QCOMPARE(preset, QStringLiteral("5"));
        // The new segment goes to the end, behind the two that were there. Growth index 2 is
        // stored as GROWTH_TANH and shown as "TanH".
        QCOMPARE(solver.getCFLList(0).size(), 3);
        QCOMPARE(solver.getCFLList(0).last().growth, GROWTH_TANH);
        QCOMPARE(solver.getCFLList(0).last().iteration, qint64(300));
        QCOMPARE(columnTexts(ui->m_pMFCFLTable, 0), (QStringList{"Linear", "Linear", "TanH"}));
        QCOMPARE(columnTexts(ui->m_pMFCFLTable, 2), (QStringList{"5", "9", "12"}));
        QCOMPARE(simulation->getUndoList().size(), 1);

        QVector<SCFL> full;
        // Each segment comes from a ramp of its own, so all 25 have iteration 100 and differ in
        // their CFL alone, from 1 to 25. The limit goes by the number of segments.
        for (int i = 0; i < 25; ++i)
            full << ramp({double(i + 1)}).first();
        solver.setCFLList(0, full);
        dock.updateData();
        QString warning;
        // At the limit a message must come up in place of the CFL dialog. The answer waits for a
        // message box, so it would not close a CFL dialog opened by mistake.
        CAnswers refuse;
        refuse.message(&warning);
        ui->m_pAddMFCFLB->click();
        QCOMPARE(warning, QStringLiteral("Maximum CFL|You have reached the maximum CFL segments' limit"));
        QCOMPARE(solver.getCFLList(0).size(), 25);
        CAnswers edit;
        edit.cfl(&preset, QStringLiteral("40"), 1, 250);
        // Row 24 is the last of the 25 and holds CFL 25. Editing changes a segment in place and
        // adds none, so the limit must not stop it. The slot is called directly with the index of
        // the row.
        dock.on_m_pMFCFLTable_activated(ui->m_pMFCFLTable->model()->index(24, 1));
        QCOMPARE(preset, QStringLiteral("25"));
        QCOMPARE(solver.getCFLList(0).at(24).cfl, 40.0);
        QCOMPARE(solver.getCFLList(0).at(24).growth, GROWTH_EXPONENTIAL);
        QCOMPARE(ui->m_pMFCFLTable->item(24, 2)->text(), QStringLiteral("40"));
        dropCase();
    }

    // An invalid final CFL keeps the dialog open; a negative one is taken.
    void cflDialog()
    {
        CCFLDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("CFL Growth"));
        QCOMPARE(dialog.m_pGrowthCB->count(), 3);
        QCOMPARE(dialog.m_pIterationsE->value(), 100);
        dialog.setGrowth(GROWTH_EXPONENTIAL);
        dialog.setIterations(420);
        // A third appears with six significant digits, which is what the dialog has to show for a
        // value without a short form.
        dialog.setFinalCFL(1.0 / 3.0);
        QCOMPARE(dialog.m_pCFLE->text(), QStringLiteral("0.333333"));
        QString message;
        CAnswers answers;
        answers.message(&message);
        dialog.m_pCFLE->setText(QStringLiteral("x"));
        // Shown with show() and not exec(), so the click returns to the test and the state of the
        // dialog can be checked after each try.
        dialog.show();
        // The message box that follows is modal, so this click returns once the queued answer has
        // closed it.
        dialog.m_pOKB->click();
        QCOMPARE(message, QStringLiteral("Input Error|Invalid CFL Value"));
        QVERIFY(dialog.isVisible());
        dialog.m_pCFLE->setText(QStringLiteral("-2"));
        dialog.m_pOKB->click();
        // The second try closes the dialog with Accepted. Growth and iterations are still the ones
        // set before the refused text, so the error did not reset them.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.getGrowth(), GROWTH_EXPONENTIAL);
        QCOMPARE(dialog.getIterations(), qint64(420));
        QCOMPARE(dialog.getFinalCFL(), -2.0);
    }

    // List 1 and the "CFL.TurbCFL" choice belong together: choice 2 uses the rows of the list,
    // while 0 and 1 make the table and the initial CFL unusable.
    void usedCFLKeepsRows()
    {
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        CSolver& solver = simulation->getSolver();
        const Ui_CSolverDataDock* ui = dock.form();
        solver.setCFLList(1, ramp({3, 4}));
        solver.setParameter(QStringLiteral("CFL.TurbCFL"), qint64(2), qint64(1));
        solver.setParameter(QStringLiteral("CFL.InitialTurbCFL"), 0.5, 1.0);
        dock.updateData();
        QVERIFY(ui->m_pTurbCFLTable->isEnabled());
        // Both choices without a ramp are stored and disable the same widgets. The rows are not
        // touched, so nothing has to be rebuilt on the way back.
        for (int choice : {0, 1}) {
            ui->m_pTurbCFLCB->setCurrentIndex(choice);
            QCOMPARE(solver.getParameterInt(QStringLiteral("CFL.TurbCFL"), 1), qint64(choice));
            QVERIFY(!ui->m_pTurbCFLTable->isEnabled());
            QVERIFY(!ui->m_pInitialTurbCFLE->isEnabled());
        }
        // Back at 2, the two rows and the initial 0.5 must be what they were. A choice that
        // cleared them would lose the user's input without asking.
        ui->m_pTurbCFLCB->setCurrentIndex(2);
        QVERIFY(ui->m_pTurbCFLTable->isEnabled());
        QCOMPARE(solver.getCFLList(1), ramp({3, 4}));
        QCOMPARE(ui->m_pTurbCFLTable->rowCount(), 2);
        QCOMPARE(ui->m_pInitialTurbCFLE->text(), QStringLiteral("0.5"));
        dropCase();
    }

    // ---- Output ----------------------------------------------------------------

    void newOutputFile()
    {
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        CSolver& solver = simulation->getSolver();
        const Ui_CSolverDataDock* ui = dock.form();
        // With no file there is nothing the data and scope tabs could edit, so both stay disabled
        // until the first file is added and made current.
        QVERIFY(!ui->m_pOutputDataTab->isEnabled());
        QVERIFY(!ui->m_pOutputScopeTab->isEnabled());
        ui->m_pAddOutputFileB->click();
        QCOMPARE(solver.getOutputFileCount(), qint64(1));
        QCOMPARE(simulation->getUndoList().size(), 1);
        QCOMPARE(ui->m_pOutputFilesTable->currentRow(), 0);
        QCOMPARE(ui->m_pOutputFilesTable->item(0, 0)->text(), QStringLiteral("NONAME"));
        QCOMPARE(ui->m_pOutputFileTypeCB->currentText(), QStringLiteral("Plot3D"));
        QCOMPARE(ui->m_pOutputValuesOnCB->currentText(), QStringLiteral("Nodes"));
        QCOMPARE(ui->m_pOutputWriteEveryCB->currentText(), QStringLiteral("End"));
        QCOMPARE(ui->m_pOutputWriteEveryAmountE->value(), 1);
        QCOMPARE(ui->m_pOutputOverwriteCB->currentText(), QStringLiteral("Default"));
        QCOMPARE(ui->m_pOutputParametersTable->rowCount(), 0);
        // A new file already holds one scope entry for the entire grid, but no parameters. The
        // tests that add scope entries therefore find theirs from index 1 on.
        QCOMPARE(columnTexts(ui->m_pOutputScopeTable, 0), QStringList{"global"});
        QCOMPARE(columnTexts(ui->m_pOutputScopeTable, 1), QStringList{"Entire Grid"});
        QVERIFY(ui->m_pOutputDataTab->isEnabled() && ui->m_pOutputScopeTab->isEnabled());

        // An emptied name comes back.
        ui->m_pOutputFilesTable->item(0, 0)->setText(QString());
        // Setting an item's text makes the dock handle the change at once, so the old name is back
        // before the next line runs.
        QCOMPARE(ui->m_pOutputFilesTable->item(0, 0)->text(), QStringLiteral("NONAME"));
        ui->m_pOutputFilesTable->item(0, 0)->setText(QStringLiteral("NONAME"));
        // The one step is the added file. Neither the emptied name nor the same name written again
        // may add another.
        QCOMPARE(simulation->getUndoList().size(), 1);
        ui->m_pOutputFilesTable->item(0, 0)->setText(QStringLiteral("wake"));
        QCOMPARE(solver.getOutputFileName(0), QStringLiteral("wake"));

        // "# Steps" enables the count; the others keep it stored.
        QVERIFY(!ui->m_pOutputWriteEveryAmountE->isEnabled());
        // Index 2 is the "# Steps" choice and enables the count. The 25 entered then must survive
        // the change back to index 0, where the box is disabled again.
        ui->m_pOutputWriteEveryCB->setCurrentIndex(2);
        QVERIFY(ui->m_pOutputWriteEveryAmountE->isEnabled() && ui->m_pOutputWriteEveryAmountT->isEnabled());
        ui->m_pOutputWriteEveryAmountE->setValue(25);
        ui->m_pOutputWriteEveryCB->setCurrentIndex(0);
        QVERIFY(!ui->m_pOutputWriteEveryAmountE->isEnabled());
        QCOMPARE(solver.getOutputFileWriteEveryAmount(0), qint64(25));
        QCOMPARE(solver.getOutputFileWriteEvery(0), qint64(0));

        // A parameter chosen twice is added once, in the order chosen.
        const QStringList names = getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO);
        CAnswers answers;
        // The two choices overlap in row 1. The second click adds names[2] alone, so the list ends
        // as names 0, 1, 2 and not as 0, 1, 1, 2.
        answers.rows({0, 1}).rows({1, 2});
        ui->m_pAddOutputParameterB->click();
        ui->m_pAddOutputParameterB->click();
        QCOMPARE(solver.getOutputFileParameterList(0), (QStringList{names[0], names[1], names[2]}));
        QCOMPARE(columnTexts(ui->m_pOutputParametersTable, 0), solver.getOutputFileParameterList(0));
        // The second column shows the description found at the same position as the name, so the
        // two extracted lists have to run in parallel.
        QCOMPARE(ui->m_pOutputParametersTable->item(0, 1)->text(),
                 getOutputParameterExtractedDescription(TAMRIX_SOLVER_TALMO).value(0));
        dropCase();
    }

    // Two zones and an envelope ask for the data kind once: the zones get
    // it, the envelope its range, in one undo step; cancel adds nothing.
    void outputDrops()
    {
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        CSolver& solver = simulation->getSolver();
        const Ui_CSolverDataDock* ui = dock.form();
        solver.addOutputFile(true);
        dock.updateData();
        // A range that spans several points in I, J and K, used for the zone with id 23. The ids
        // of ranges and their two corner lists go together by position.
        const IVector3D low(2, 1, 3), high(5, 8, 6);
        {
            CAnswers answers;
            answers.dataKind(-1);
            // Cancelling must drop the whole call, the range included, although the range needs no
            // data kind. The count stays at the one entry the file started with.
            dock.appendOutputItems({11, 12}, {23}, {low}, {high});
            QVERIFY(answers.done());
            QCOMPARE(solver.getOutputFileDataCount(0), qint64(1));
            QVERIFY(simulation->getUndoList().isEmpty());
        }
        CAnswers answers;
        answers.dataKind(2);
        dock.appendOutputItems({11, 12}, {23}, {low}, {high});
        // One entry from the start, two zones and one range make four. The entries follow the
        // order zones first, then ranges.
        QCOMPARE(solver.getOutputFileDataCount(0), qint64(4));
        // Entries 1 and 2 are the zones 11 and 12, which is 10 plus the entry number. Data type 1
        // goes with a boundary type; entry 3 has type 2 and carries the corners of the range.
        for (qint64 entry : {1, 2}) {
            QCOMPARE(solver.getOutputFileDataScopeId(0, entry), qint64(10 + entry));
            QCOMPARE(solver.getOutputFileDataType(0, entry), qint64(1));
            QCOMPARE(solver.getOutputFileDataBCType(0, entry), qint64(2));
        }
        QCOMPARE(solver.getOutputFileDataType(0, 3), qint64(2));
        QCOMPARE(solver.getOutputFileDataIJKMin(0, 3), low);
        QCOMPARE(solver.getOutputFileDataIJKMax(0, 3), high);
        QCOMPARE(simulation->getUndoList().size(), 1);
        QCOMPARE(ui->m_pOutputScopeTable->item(1, 1)->text(), getBCTypeNameList()->value(2));

        // Ranges alone ask nothing; a flat range has the surface icon.
        CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
        // If the two icons drew the same picture, the checks of rows 3 and 4 below would pass
        // whatever icon was used, so they are shown to differ first.
        QVERIFY(iconImage(module->getCategoryIcon(1)) != iconImage(module->getCategoryIcon(8)));
        dock.appendOutputItems({}, {21}, {IVector3D(3, 1, 1)}, {IVector3D(3, 9, 5)});
        QCOMPARE(solver.getOutputFileDataCount(0), qint64(5));
        QCOMPARE(iconImage(ui->m_pOutputScopeTable->item(4, 0)->icon()), iconImage(module->getCategoryIcon(1)));
        QCOMPARE(iconImage(ui->m_pOutputScopeTable->item(3, 0)->icon()), iconImage(module->getCategoryIcon(8)));

        // The global-scope button adds one entry of the chosen kind.
        CAnswers global;
        global.dataKind(1);
        ui->m_pAddOutputGlobalScopeB->click();
        // The button adds one entry behind the five there are. Its scope id -1 stands for the
        // global scope and not for an item.
        QCOMPARE(solver.getOutputFileDataCount(0), qint64(6));
        QCOMPARE(solver.getOutputFileDataScopeId(0, 5), qint64(-1));
        QCOMPARE(solver.getOutputFileDataBCType(0, 5), qint64(1));
        dropCase();
    }

    // Delete in each table the dock hands rows of: rows 1 and 3 of four
    // go, the highest first, in one undo step.
    void deleteRows_data()
    {
        // The number is the one the dock receives with the delete signal. Number 4, the components
        // table, is left to deleteComponents, because its rows follow a preset.
        QTest::addColumn<qint64>("table");
        for (qint64 table : {0, 1, 2, 3, 5, 6, 7, 8})
            QTest::newRow(qPrintable(QStringLiteral("table %1").arg(table))) << table;
    }

    // Fills all the tables with four rows each, deletes in the one named by the data row, and then
    // checks both the widget and the stored list, since either could be right without the other.
    void deleteRows()
    {
        QFETCH(qint64, table);
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        CSolver& solver = simulation->getSolver();
        const Ui_CSolverDataDock* ui = dock.form();
        const QStringList outputNames = getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO);
        const QStringList logNames = getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO);
        for (qint64 scope : {0, 1, 2})
            solver.setCFLList(scope, ramp({1, 2, 3, 4}));
        solver.setParameter(QStringLiteral("CFL.TurbCFL"), qint64(2), qint64(1));
        solver.setParameter(QStringLiteral("CFL.NeqCFL"), qint64(2), qint64(1));
        for (int file = 0; file < 4; ++file) {
            solver.addOutputFile(true);
            solver.setOutputFileName(file, QStringLiteral("out%1").arg(file));
            solver.addLogFile();
            solver.setLogFileName(file, QStringLiteral("log%1").arg(file));
        }
        // File 0 starts with its global entry, so three more scopes make the four rows: global,
        // 31, 32, 33. addOutputFileData returns the index of the new entry, which is used at once.
        for (qint64 scope : {31, 32, 33})
            solver.setOutputFileDataScopeId(0, solver.addOutputFileData(0), scope);
        solver.setOutputFileParameterList(0, outputNames.mid(0, 4));
        // A row in the log parameter table is a pair: the name and the scope id at the same
        // position of two separate lists. A deletion has to take both.
        solver.setLogFileParameterList(0, logNames.mid(0, 4));
        solver.setLogFileScopeIdList(0, {-1, -2, -3, -4});
        dock.updateData();

        // The order is that of the table numbers, so the number can index the list directly. The
        // components table keeps place 4 although this test does not use it.
        const QVector<CTableWidget*> tables = {ui->m_pMFCFLTable,       ui->m_pTurbCFLTable,
                                               ui->m_pNEQCFLTable,      ui->m_pOutputFilesTable,
                                               ui->m_pComponentsTable,  ui->m_pOutputParametersTable,
                                               ui->m_pOutputScopeTable, ui->m_pLogFileTable,
                                               ui->m_pLogParameterTable};
        CTableWidget* widget = tables[int(table)];
        QCOMPARE(widget->rowCount(), 4);
        // The CFL tables are compared by column 2, the CFL itself. Their column 0 shows the
        // growth, which is "Linear" in all four rows and could not tell the rows apart. The texts
        // are read before the signal, while all rows exist.
        const QStringList before = columnTexts(widget, table <= 2 ? 2 : 0);
        // Row 1 is handed over twice, once for each of two cells, as a selection of whole rows
        // would do, and must be deleted once. The rows refer to the list before any deletion: with
        // row 1 removed first, the old row 3 would be found at 2.
        emit widget->SignalDeleteItem({widget->item(3, 0), widget->item(1, 0), widget->item(1, 1)}, table);
        QCOMPARE(simulation->getUndoList().size(), 1);
        QCOMPARE(columnTexts(widget, table <= 2 ? 2 : 0), (QStringList{before[0], before[2]}));
        switch (table) {
        case 0:
        case 1:
        case 2:
            // The segments left are CFL 1 at iteration 100 and CFL 3 at iteration 300. The
            // iterations stay as they were and are not numbered anew.
            QCOMPARE(solver.getCFLList(table), (QVector<SCFL>{ramp({1, 2, 3, 4})[0], ramp({1, 2, 3, 4})[2]}));
            break;
        case 3:
            QCOMPARE(solver.getOutputFileName(1), QStringLiteral("out2"));
            QCOMPARE(solver.getOutputFileCount(), qint64(2));
            break;
        case 5:
            QCOMPARE(solver.getOutputFileParameterList(0), (QStringList{outputNames[0], outputNames[2]}));
            break;
        case 6:
            // From global, 31, 32, 33 the first and third stay, so 32 moves up to entry 1.
            QCOMPARE(solver.getOutputFileDataScopeId(0, 1), qint64(32));
            break;
        case 7:
            QCOMPARE(solver.getLogFileName(1), QStringLiteral("log2"));
            break;
        case 8:
            QCOMPARE(solver.getLogFileParameterList(0), (QStringList{logNames[0], logNames[2]}));
            // The scopes -1 and -3 stay with the names 0 and 2, so the pairs have not shifted
            // against each other.
            QCOMPARE(solver.getLogFileScopeIdList(0), (QVector<qint64>{-1, -3}));
            break;
        }
        dropCase();
    }

    // Delete in the gas components table removes the selected components
    // while its Remove button is usable, and nothing otherwise.
    void deleteComponents_data()
    {
        QTest::addColumn<qint64>("preset");
        QTest::addColumn<QStringList>("kept");
        // The rows are N2, O2, NO, N, O. Rows 1 and 3 are selected, so O2 and N go and the other
        // three stay in order. With the fixed preset the same selection must leave all five.
        QTest::newRow("custom species") << qint64(0) << QStringList{"N2", "NO", "O"};
        QTest::newRow("fixed preset") << qint64(3) << QStringList{"N2", "O2", "NO", "N", "O"};
    }

    void deleteComponents()
    {
        QFETCH(qint64, preset);
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        CSolver& solver = simulation->getSolver();
        // The physical model and the preset are set before the refresh, since the five rows come
        // from both. The row count is checked first, so that a wrong setup is not taken for a
        // failed deletion.
        solver.setPhysicalModel(4);
        solver.setMCGPreset(preset);
        dock.updateData();
        CTableWidget* table = dock.form()->m_pComponentsTable;
        QCOMPARE(table->rowCount(), 5);
        // In this mode the second selectRow adds to the selection. In a mode that replaces it, row
        // 3 alone would be left selected.
        table->setSelectionMode(QAbstractItemView::MultiSelection);
        table->selectRow(1);
        table->selectRow(3);
        emit table->SignalDeleteItem(table->selectedItems(), 4);
        QStringList kept;
        // The stored list holds ids, which are turned into names here so that a failure prints
        // readable species.
        for (qint64 id : solver.getActiveComponentList())
            kept << getComponentNameList().value(int(id));
        QTEST(kept, "kept");
        dropCase();
    }

    // A zone deleted from the case leaves the scope table.
    void deletedZoneLeavesScope()
    {
        // Follows one zone from the scope table to its removal: the row appears with the zone's
        // full name, then the zone leaves the case, then the dock is told.
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        CSolver& solver = simulation->getSolver();
        auto* zone = nubracase::createItem<CZone>(simulation, 0, QStringLiteral("wing"));
        QVERIFY(zone);
        // The id is kept because the zone object must not be used after removeItem, while the
        // selectable below still has to name it.
        const qint64 zoneId = zone->getItemId();
        solver.addOutputFile(true);
        solver.setOutputFileDataScopeId(0, solver.addOutputFileData(0), zoneId);
        dock.updateData();
        CTableWidget* scopes = dock.form()->m_pOutputScopeTable;
        QCOMPARE(scopes->rowCount(), 2);
        QCOMPARE(scopes->item(1, 0)->text(), zone->getFullName());
        // The zone leaves the case before the dock hears of it, so the slot must work from the ids
        // in the selectable and cannot look the item up.
        simulation->removeItem(zoneId, 0);
        const IVector3D one(1, 1, 1);
        // Built by hand as the message of the deletion. It carries the case, the view and the
        // zone, by which the dock can find the scope entries that go.
        CSurfaceSelectable deleted(128, simulation->getId(), m_view, zoneId, DIRECTION_I, 1, one, one, false);
        dock.SlotSelectableDeleted(&deleted);
        QCOMPARE(columnTexts(scopes, 0), QStringList{"global"});
        dropCase();
    }

    // ---- Log -------------------------------------------------------------------

    void logFiles()
    {
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        CSolver& solver = simulation->getSolver();
        const Ui_CSolverDataDock* ui = dock.form();
        QVERIFY(!ui->m_pLogDataTab->isEnabled() && !ui->m_pLogParametersTab->isEnabled());
        ui->m_pAddLogFileB->click();
        QCOMPARE(ui->m_pLogFileTable->currentRow(), 0);
        QVERIFY(ui->m_pLogWriteEveryIterationCB->isChecked());
        QVERIFY(ui->m_pLogDataTab->isEnabled() && ui->m_pLogParametersTab->isEnabled());
        ui->m_pLogWriteEveryCycleCB->click();
        // The second click on the checked button must neither clear it nor store anything. The
        // undo list therefore holds two steps: the added file and the change to cycles.
        ui->m_pLogWriteEveryCycleCB->click();
        QCOMPARE(solver.getLogFileWriteEvery(0), qint64(2));
        QCOMPARE(simulation->getUndoList().size(), 2);

        // Each chosen parameter with each dropped item, in one step.
        const QStringList names = getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO);
        CAnswers answers;
        answers.rows({0, 2});
        // Two parameters and two items give four pairs. The parameter is the outer loop: names 0,
        // 0, 2, 2 against the scopes 11, 14, 11, 14, all in one undo step.
        dock.appendLogItems({11, 14});
        QCOMPARE(solver.getLogFileParameterList(0), (QStringList{names[0], names[0], names[2], names[2]}));
        QCOMPARE(solver.getLogFileScopeIdList(0), (QVector<qint64>{11, 14, 11, 14}));
        QCOMPARE(simulation->getUndoList().size(), 3);

        // "All Bodies" from the global-scope menu.
        answers.menu(QStringLiteral("All Bodies")).rows({1});
        // One click opens the menu and then the parameter list, so the two answers are queued in
        // that order. "All Bodies" is stored as scope id -3.
        ui->m_pAddGlobalLogScopeB->click();
        QVERIFY(answers.done());
        QCOMPARE(solver.getLogFileScopeIdList(0).last(), qint64(-3));
        QCOMPARE(ui->m_pLogParameterTable->item(4, 1)->text(), QStringLiteral("all.bodies"));
        // A stored -5 and an id naming no item.
        solver.setLogFileScopeIdList(0, {-5, 4242, -1, -2, -3});
        // Rewrites the scope column from the five stored ids. The id 4242, which names no item,
        // shows as "Global" with a capital, while the real global scope -1 shows as "global", so
        // the two can be told apart.
        dock.SlotRefreshScopeNames();
        QCOMPARE(columnTexts(ui->m_pLogParameterTable, 1),
                 (QStringList{"all.forces", "Global", "global", "all.zones", "all.bodies"}));
        dropCase();
    }

    // ---- Rows against stored positions, damaged lists ---------------------------

    // A stored name the offered list lacks gets no row; deleting the row
    // after it removes the right stored name.
    void unknownNameBetweenKnown_data()
    {
        QTest::addColumn<qint64>("table");
        QTest::newRow("output parameters") << qint64(5);
        QTest::newRow("log parameters") << qint64(8);
    }

    // Stores three names of which the middle one is unknown, so the table has two rows. Row 0 is
    // stored position 0, but row 1 is stored position 2.
    void unknownNameBetweenKnown()
    {
        QFETCH(qint64, table);
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        CSolver& solver = simulation->getSolver();
        const bool output = table == 5;
        const QStringList names = output ? getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO)
                                         : getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO);
        const QStringList stored = {names[0], QStringLiteral("NOSUCH"), names[1]};
        solver.addOutputFile(true);
        solver.addLogFile();
        if (output) {
            solver.setOutputFileParameterList(0, stored);
        } else {
            solver.setLogFileParameterList(0, stored);
            solver.setLogFileScopeIdList(0, {-1, -2, -3});
        }
        dock.updateData();
        CTableWidget* widget = output ? dock.form()->m_pOutputParametersTable : dock.form()->m_pLogParameterTable;
        QCOMPARE(columnTexts(widget, 0), (QStringList{names[0], names[1]}));
        // Deletes row 1. Taking the row number as the stored position would remove "NOSUCH" and
        // keep names[1], which is the mistake this test would show.
        emit widget->SignalDeleteItem({widget->item(1, 0)}, table);
        const QStringList kept = {names[0], QStringLiteral("NOSUCH")};
        if (output) {
            QCOMPARE(solver.getOutputFileParameterList(0), kept);
        } else {
            QCOMPARE(solver.getLogFileParameterList(0), kept);
            // The scope at position 2 goes with the name, so -3 is removed and the pairs before it
            // stay whole.
            QCOMPARE(solver.getLogFileScopeIdList(0), (QVector<qint64>{-1, -2}));
        }
        dropCase();
    }

    // Lists of unequal length show missing scopes as "Global" and delete
    // from each list that has the position.
    void unequalLogLists()
    {
        // The names decide how many rows there are. The scope list may be shorter or longer and is
        // read and changed by position alone.
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        CSolver& solver = simulation->getSolver();
        const QStringList names = getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO).mid(0, 3);
        solver.addLogFile();
        solver.setLogFileParameterList(0, names);
        solver.setLogFileScopeIdList(0, {-2});
        dock.updateData();
        CTableWidget* widget = dock.form()->m_pLogParameterTable;
        QCOMPARE(columnTexts(widget, 1), (QStringList{"all.zones", "Global", "Global"}));
        // Rows 2 and 0 go. The scope list has a position 0 but no position 2, so it loses its
        // single entry and the other deletion passes it by.
        emit widget->SignalDeleteItem({widget->item(2, 0), widget->item(0, 0)}, 8);
        QCOMPARE(solver.getLogFileParameterList(0), QStringList{names[1]});
        QCOMPARE(solver.getLogFileScopeIdList(0), QVector<qint64>());

        // More scopes than names: the extra scopes stay and nothing shows.
        solver.setLogFileScopeIdList(0, {-1, -2, -3});
        dock.updateData();
        QCOMPARE(widget->rowCount(), 1);
        // Position 0 leaves both lists. The scopes -2 and -3 have no name beside them and must
        // stay, since nothing on screen told the user about them.
        emit widget->SignalDeleteItem({widget->item(0, 0)}, 8);
        QCOMPARE(solver.getLogFileParameterList(0), QStringList());
        QCOMPARE(solver.getLogFileScopeIdList(0), (QVector<qint64>{-2, -3}));
        dropCase();
    }

    // ---- Refreshes that change nothing -------------------------------------------

    // Stored values outside the widgets' ranges survive binding, refresh
    // and a change of the current file.
    void outOfRangeValuesSurvive()
    {
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        CSolver& solver = simulation->getSolver();
        solver.addOutputFile(true);
        solver.addOutputFile(true);
        // The type, the overwrite choice and the step count are beyond what their widgets can
        // show. A box that falls back to another value while it is filled could write that value
        // into the case.
        solver.setOutputFileType(0, 7);
        solver.setOutputFileOverwrite(0, 9);
        solver.setOutputFileWriteEvery(0, 2);
        solver.setOutputFileWriteEveryAmount(0, 100000000);
        const QByteArray before = solver.saveToByteArray();
        dock.setSimulationId(simulation->getId());
        dock.SlotRefreshAll();
        QVERIFY(dock.form()->m_pOutputWriteEveryAmountE->isEnabled());
        // Going to the other file and back fills the widgets twice more. Any signal taken for a
        // user's edit on the way would change the bytes or add an undo step.
        dock.form()->m_pOutputFilesTable->setCurrentCell(1, 0);
        dock.form()->m_pOutputFilesTable->setCurrentCell(0, 0);
        QCOMPARE(solver.saveToByteArray(), before);
        QVERIFY(simulation->getUndoList().isEmpty());
        dropCase();
    }

    // The settings of these pages off their defaults: binding, refreshes
    // and switching cases leave the bytes and record no undo step.
    void keyCheck()
    {
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        // Made second, so m_view now belongs to this case and the bound one has the number before
        // it. Both numbers are needed for the removal at the end.
        CNubraSimulation* other = newCase();
        CSolver& solver = simulation->getSolver();
        solverkeycase::setRunPages(solver);
        const QByteArray before = solver.saveToByteArray();
        dock.setSimulationId(simulation->getId());
        dock.SlotRefreshAll();
        // Leaving the case and coming back fills the widgets from two sets of values. A late
        // signal could carry a value from one case into the other, which the two undo lists would
        // show.
        dock.setSimulationId(other->getId());
        dock.setSimulationId(simulation->getId());
        // These four checks show that the dock really loaded the values. Without them a dock that
        // ignored the case would pass the byte comparison too.
        QCOMPARE(dock.form()->m_pOutputFilesTable->item(0, 0)->text(), QStringLiteral("wake"));
        QVERIFY(dock.form()->m_pLogWriteEveryStepCB->isChecked());
        QCOMPARE(dock.form()->m_pPressureCutoffMax->text(), QString());
        QCOMPARE(dock.form()->m_pTimeStepE->text(), QStringLiteral("0.0125"));
        QCOMPARE(solver.saveToByteArray(), before);
        QVERIFY(simulation->getUndoList().isEmpty());
        QVERIFY(other->getUndoList().isEmpty());
        SimulationManager()->removeView(m_view);
        SimulationManager()->removeView(m_view - 1);
    }

    // The five pages of a case with two output files and a log file, as a
    // person sees them.
    void pageImages_data()
    {
        // The number is the page's index in the tool box, so a page inserted before these shifts
        // them all.
        QTest::addColumn<int>("page");
        QTest::newRow("steps") << 6;
        QTest::newRow("cutoff") << 7;
        QTest::newRow("cfl") << 8;
        QTest::newRow("output") << 9;
        QTest::newRow("log") << 10;
    }

    void pageImages()
    {
        QFETCH(int, page);
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        CSolver& solver = simulation->getSolver();
        // The solver is filled directly and not through the widgets, so the picture depends on the
        // values alone and not on a path of edits. Names and numbers are chosen to fill each page
        // with something to see.
        solver.setTimeMarching(1);
        solver.setEquationSet(2);
        solver.setParameter(QStringLiteral("Steps.Steps"), qint64(2000), qint64(500));
        solver.setParameter(QStringLiteral("Steps.TimeStep"), 0.0005, 0.001);
        solver.setParameter(QStringLiteral("Steps.UseNSResDrop"), true, false);
        solver.setWallDistanceSave(QStringLiteral("/data/wall"));
        // The maximum 999999 is the unset value, so its edit stays empty in the picture, next to a
        // temperature row with both sides set.
        solver.setCutoff(0, 100.0, 999999.0);
        solver.setCutoff(1, 50.0, 5000.0);
        solver.setParameter(QStringLiteral("CFL.InitialMFCFL"), 0.5, 1.0);
        solver.setCFLList(0, ramp({5, 20, 50}));
        solver.setParameter(QStringLiteral("CFL.TurbCFL"), qint64(2), qint64(1));
        solver.setCFLList(1, ramp({2.5}));
        const QStringList outputNames = getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO);
        for (const QString& name : {QStringLiteral("flow"), QStringLiteral("wake")}) {
            const qint64 file = solver.addOutputFile(true);
            solver.setOutputFileName(file, name);
            solver.setOutputFileParameterList(file, outputNames.mid(0, 2));
        }
        solver.setOutputFileWriteEvery(0, 2);
        solver.setOutputFileWriteEveryAmount(0, 100);
        solver.addLogFile();
        solver.setLogFileName(0, QStringLiteral("forces"));
        solver.setLogFileWriteEvery(0, 1);
        const QStringList logNames = getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO);
        solver.setLogFileParameterList(0, logNames.mid(0, 3));
        solver.setLogFileScopeIdList(0, {-1, -2, -3});
        // A fixed size is needed because the grab is compared with a stored picture, and another
        // width would lay out the page anew.
        dock.resize(496, 960);
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        // The solver was changed after the binding, so the dock has to read it again before the
        // page is chosen and drawn.
        dock.updateData();
        dock.form()->m_pToolBox->setCurrentIndex(page);
        // The output page has tabs of its own, so the first one is chosen explicitly and the
        // picture does not depend on which one was current.
        if (page == 9)
            dock.form()->m_pOutputTabWidget->setCurrentIndex(0);
        QCoreApplication::processEvents();
        const QString name = QStringLiteral("solver-dock-runs-%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        // The data tag is part of the picture's name, so each page has its own. An empty result
        // means that the picture matched; otherwise the text says why it did not.
        const QString failure = checkWidgetImage(settledGrab(dock.form()->m_pToolBox->widget(page)),
                                                 QStringLiteral("modules/nubra"), name, 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        dropCase();
    }

    // ---- The input file --------------------------------------------------------

    // A case set up through these pages writes the reviewed steps, CFL and
    // cutoff blocks of the solver part and the output and log blocks of the
    // geometry part.
    void goldenBlocks()
    {
        // Makes all its settings through the dock, apart from the zone, so the exported text
        // covers the whole way from a widget to the input file.
        CRunsDock dock;
        CNubraSimulation* simulation = boundCase(dock);
        const Ui_CSolverDataDock* ui = dock.form();
        ui->m_pTalmoCB->click();
        // The boxes hold positions, not values, so the position is looked up in the value list.
        // The test then keeps meaning equation set 2 even if the order in the box changes.
        ui->m_pEquationSetCB->setCurrentIndex(getEquationSetValueList().indexOf(2));
        ui->m_pTimeMarchingCB->setCurrentIndex(getTimeMarchingValueList().indexOf(1));
        ui->m_pStepsE->setValue(2000);
        type(ui->m_pTimeStepE, QStringLiteral("0.0005"));
        ui->m_pIterationsE->setValue(30);
        ui->m_pSaveEveryE->setValue(250);
        ui->m_pNSResDropT->click();
        ui->m_pNSResDropE->setValue(7.5);
        type(ui->m_pWallDistanceSaveE, QStringLiteral("/data/run 1"));
        type(ui->m_pInitialMFCFLE, QStringLiteral("0.5"));
        CAnswers answers;
        // Three answers for three clicks: each click opens one dialog and uses up one answer. The
        // rows become CFL 5, 20 and 50 with the growth kinds 0, 1 and 2.
        answers.cfl(nullptr, "5", 0, 100).cfl(nullptr, "20", 1, 500).cfl(nullptr, "50", 2, 1000);
        for (int i = 0; i < 3; ++i)
            ui->m_pAddMFCFLB->click();
        ui->m_pTurbCFLCB->setCurrentIndex(2);
        type(ui->m_pInitialTurbCFLE, QStringLiteral("0.1"));
        answers.cfl(nullptr, "2.5", 0, 200);
        ui->m_pAddTurbCFLB->click();
        // As in the cutoff test, the minimum is set silently and the maximum sends both. The
        // pressure maximum stays empty and is thus unset.
        ui->m_pPressureCutoffMin->setText(QStringLiteral("100"));
        type(ui->m_pPressureCutoffMax, QString());
        ui->m_pTemperatureCutoffMin->setText(QStringLiteral("50"));
        type(ui->m_pTemperatureCutoffMax, QStringLiteral("5000"));

        ui->m_pAddOutputFileB->click();
        ui->m_pOutputFilesTable->item(0, 0)->setText(QStringLiteral("flow"));
        ui->m_pOutputWriteEveryCB->setCurrentIndex(2);
        ui->m_pOutputWriteEveryAmountE->setValue(100);
        ui->m_pOutputOverwriteCB->setCurrentIndex(3);
        answers.rows({0, 1});
        ui->m_pAddOutputParameterB->click();
        auto* zone = nubracase::createItem<CZone>(simulation, 0, QStringLiteral("Wing"));
        QVERIFY(zone);
        // The zone gets its size before it is used as a scope. The range to (10, 20, 1) lies
        // within its 57 by 20 by 1 points.
        zone->setDimension(IVector3D(57, 20, 1));
        // No whole zones are passed, so no data kind is asked for and no answer is queued.
        dock.appendOutputItems({}, {zone->getItemId()}, {IVector3D(1, 1, 1)}, {IVector3D(10, 20, 1)});
        ui->m_pAddLogFileB->click();
        ui->m_pLogFileTable->item(0, 0)->setText(QStringLiteral("forces"));
        ui->m_pLogWriteEveryStepCB->click();
        // The two clicks below need a menu and a list each, so the four answers alternate. They
        // give the names 0 and 1 for the global scope and the name 2 for all zones.
        answers.menu(QStringLiteral("Global")).rows({0, 1}).menu(QStringLiteral("All Zones")).rows({2});
        ui->m_pAddGlobalLogScopeB->click();
        ui->m_pAddGlobalLogScopeB->click();
        QVERIFY(answers.done());

        const CSolver& solver = simulation->getSolver();
        QString solverPart, geometryPart;
        // The streams write into the two strings and are flushed before these are read, so no text
        // is left in a buffer.
        QTextStream solverStream(&solverPart), geometryStream(&geometryPart);
        QVERIFY(solver.exportInputFile(solverStream, QDir::tempPath(), {}, INPUT_FILE_SOLVER));
        QVERIFY(solver.exportInputFile(geometryStream, QDir::tempPath(), {}, INPUT_FILE_GEOMETRY));
        solverStream.flush();
        geometryStream.flush();
        // From the steps block's header to the next block's header after the
        // cutoff block.
        const QString dashes = QStringLiteral("\n#----------------------#\n");
        const int from = solverPart.indexOf(dashes + QStringLiteral("#  Steps & Iterations  #"));
        const int cutoff = solverPart.indexOf(dashes + QStringLiteral("#       Cutoff         #"));
        // A header that is not found gives -1. Both have to be there and in this order, or the cut
        // below would take the wrong part of the text.
        QVERIFY(from >= 0 && cutoff > from);
        // Skips the cutoff block's own header before looking for the next one. That header is a
        // dash line, a title of 24 characters and another dash line, hence twice the dash text
        // plus 24. Without the skip, its second dash line would be taken for the next block.
        const int to = solverPart.indexOf(dashes, cutoff + dashes.size() * 2 + 24);
        // When no further block follows, the length -1 makes mid() take everything to the end. The
        // geometry part is appended whole.
        const QString text = solverPart.mid(from, to < 0 ? -1 : to - from) + geometryPart;
        QFile golden(QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/data/solver_runs.inp"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        // Compared as bytes, so a difference in spaces or line ends counts too. On a difference
        // the new text is written to the working folder, where it can be compared with the stored
        // file.
        if (text.toUtf8() != golden.readAll()) {
            QFile written(QDir::current().filePath(QStringLiteral("solver_runs.inp")));
            QVERIFY(written.open(QIODevice::WriteOnly));
            written.write(text.toUtf8());
            QFAIL(qPrintable(QStringLiteral("the blocks differ; written to %1").arg(written.fileName())));
        }
        dropCase();
    }
};

} // namespace tst_solver_dock_runs

using namespace tst_solver_dock_runs;
// Supplies main() with the application object the widgets need and runs the private slots as
// tests. The moc output is included after it because the class with Q_OBJECT is declared in this
// source and not in a header.
QTEST_MAIN(TestSolverDockRuns)
#include "tst_solver_dock_runs.moc"
