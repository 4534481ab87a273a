// The Multi Component Gas page of the Selka solver dock: the components
// table (default composition, adding, removing, fraction edits), the Schmidt
// and tabulation edits, the Create Table toggle and the Cantera browser.
#include "dialogs/support/modalanswer.h"
#include "dialogs/lineedit.h"
#include "dialogs/listdialog.h"
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/unstructured/internal/selkasolverdatadockui.h"
#include "modules/unstructured/selkasimulation.h"
#include "modules/unstructured/selkasolver.h"
#include "modules/unstructured/selkasolverdatadock.h"
#include "simulation/simulationmanager.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_selka_dock_files {

namespace {

// The names and fractions the components table shows, row by row.
QStringList shownComponents(const QTableWidget* table)
{
    // Each row becomes one "name=fraction" string, so a single QCOMPARE covers names, fractions
    // and row order together. A missing cell reads as empty text instead of being dereferenced.
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows << QStringLiteral("%1=%2").arg(table->item(r, 0) ? table->item(r, 0)->text() : QString(),
                                            table->item(r, 1) ? table->item(r, 1)->text() : QString());
    return rows;
}

// The next message box answered with the button.
std::unique_ptr<CModalAnswer> answerBox(QMessageBox::StandardButton button)
{
    // The button is captured by value because the callback lives on in the returned object after
    // this call ends. A window that is no message box, or a box without that button, is closed, so
    // the modal loop behind it can end.
    return std::make_unique<CModalAnswer>([button](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box && box->button(button))
            box->button(button)->click();
        else
            window->close();
    });
}

} // namespace

// One dock serves the whole run, while init gives each test a new case. The tests seed the solver
// directly, call updateData so the dock shows it, act on the widgets, and then compare three
// things: what the widgets show, what the solver holds and how far the undo list has grown.
class TestSelkaDockFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before use, so the first case is registered under view 801 and no two tests share a
    // view.
    qint64 m_nextView = 800;
    std::unique_ptr<CSelkaSolverDataDock> m_dock;
    // Handed to the simulation manager in init and never deleted here; valid from init to cleanup.
    CSelkaSimulation* m_case = nullptr;

    Ui::CSelkaSolverDataDock* ui() const { return m_dock->form(); }
    // Asked from the case at each call and not kept, so a read after an undo goes to the solver
    // the case has then.
    CSelkaSolver& solver() const { return m_case->getSelkaSolver(); }
    // The tests compare differences of this count, so steps recorded while a test was being set up
    // do not matter.
    int undoCount() const { return m_case->getUndoList().size(); }
    // The position in the name list is the component id the solver calls take. A name that is not
    // in the list gives -1.
    int index(const char* name) const { return getComponentNameList().indexOf(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        ExtractVyreComponents();
        m_dock = std::make_unique<CSelkaSolverDataDock>(nullptr);
    }

    // A fresh equilibrium-gas case bound to the shown dock.
    void init()
    {
        m_case = new CSelkaSimulation;
        const qint64 id = SimulationManager()->addSimulation(m_case, ++m_nextView);
        // Set before the dock is bound, so the dock already finds this value in setSimulationId;
        // the check at the end of init confirms that the gas page is enabled for it.
        m_case->getSelkaSolver().setParameter(QStringLiteral("Physical.EOS"), 1LL, 0LL);
        m_dock->show();
        m_dock->setSimulationId(id);
        QCOMPARE(m_dock->getSimulationId(), id);
        QVERIFY(ui()->MultiComponentGas->isEnabled());
    }

    // The dock is hidden before its case goes away. The view id is still the one init used, since
    // init alone changes the counter.
    void cleanup()
    {
        m_dock->hide();
        SimulationManager()->removeSimulation(m_case->getId(), m_nextView);
        m_case = nullptr;
    }

    void cleanupTestCase() { m_dock.reset(); }

    void componentList()
    {
        // Positions in this list serve as component ids, so the order is pinned as well as the
        // spelling.
        QCOMPARE(getComponentNameList().mid(0, 5), (QStringList{"N2", "O2", "NO", "N", "O"}));
    }

    // Set Default answered Yes replaces a custom gas with the default one in
    // one undo step; No changes nothing.
    void setDefault()
    {
        // Looked up apart from the others so that a missing name stops the test here and -1 never
        // reaches the solver.
        const int ion = getComponentNameList().indexOf(QStringLiteral("NO+"));
        QVERIFY(ion >= 0);
        // NO+ is not part of the default gas, so its later absence shows that the composition was
        // replaced and not merely added to.
        for (const auto& c : {qMakePair(index("N2"), 0.7), qMakePair(index("O2"), 0.2), qMakePair(ion, 0.1)}) {
            solver().setComponentActive(c.first, true);
            solver().setComponentFraction(c.first, c.second);
        }
        // The setters above bypass the dock, so the table has to be refreshed before it is read.
        m_dock->updateData();
        QCOMPARE(shownComponents(ui()->m_pComponentsTable), (QStringList{"N2=0.7", "O2=0.2", "NO+=0.1"}));
        // The solver's whole state as bytes is the baseline for both answers: No must leave it
        // identical, and one undo after Yes must bring it back.
        const QByteArray custom = solver().saveToByteArray();
        {
            // The answer has to be in place before the click, because the click returns only once
            // the box is closed. The block ends its life before the next box needs a different
            // one.
            const auto answer = answerBox(QMessageBox::No);
            QTest::mouseClick(ui()->m_pSetDefaultFractionB, Qt::LeftButton);
            // Without this check, a click that opened no box at all would pass as a No, since
            // nothing changes in either case.
            QVERIFY(answer->m_answered);
        }
        QCOMPARE(solver().saveToByteArray(), custom);
        const int undo = undoCount();
        {
            const auto answer = answerBox(QMessageBox::Yes);
            QTest::mouseClick(ui()->m_pSetDefaultFractionB, Qt::LeftButton);
            QVERIFY(answer->m_answered);
        }
        // Dropping NO+, adding N, NO and O and changing two fractions together count as one step.
        QCOMPARE(undoCount(), undo + 1);
        QCOMPARE(shownComponents(ui()->m_pComponentsTable),
                 (QStringList{"N=0", "N2=0.78", "NO=0", "O=0", "O2=0.22"}));
        // Sorted on both sides, so the order in which the solver lists its ids is not part of the
        // check.
        QVector<long long> active = solver().getSubParameterIdList(QStringLiteral("Equillibrium.Active"));
        std::sort(active.begin(), active.end());
        QVector<long long> expected{index("N"), index("N2"), index("NO"), index("O"), index("O2")};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(active, expected);
        // Five components are active, yet only N2 and O2 have a stored fraction; the 0 shown for
        // N, NO and O comes without an entry of its own.
        QVector<long long> fractions = solver().getSubParameterIdList(QStringLiteral("Equillibrium.ComponentFraction"));
        std::sort(fractions.begin(), fractions.end());
        QCOMPARE(fractions, (QVector<long long>{index("N2"), index("O2")}));
        m_case->undoAction();
        QCOMPARE(m_case->getSelkaSolver().saveToByteArray(), custom);
    }

    // Add offers the names not in the gas and adds several in one step;
    // a removed component added again shows its former fraction.
    void addAndRemove()
    {
        solver().setComponentActive(index("N2"), true);
        solver().setComponentFraction(index("N2"), 0.6);
        m_dock->updateData();
        const int undo = undoCount();
        // Filled by the callback while the dialog is open and read after the click. If another
        // kind of window appears, it stays empty and the checks below fail.
        QStringList offered;
        {
            CModalAnswer answer([&offered](QWidget* window) {
                auto* dialog = qobject_cast<CListDialog*>(window);
                if (!dialog) {
                    window->close();
                    return;
                }
                for (int r = 0; r < dialog->m_pTable->rowCount(); ++r)
                    offered << dialog->m_pTable->item(r, 0)->text();
                // The names were appended row by row, so a position in this list is also the row
                // in the dialog's table.
                const int o2 = offered.indexOf(QStringLiteral("O2")), no = offered.indexOf(QStringLiteral("NO"));
                dialog->m_pTable->selectRow(o2);
                // The second row is added through the selection model, since another selectRow
                // could replace the first selection.
                dialog->m_pTable->selectionModel()->select(dialog->m_pTable->model()->index(no, 0),
                                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
                dialog->m_pOKB->click();
            });
            QTest::mouseClick(ui()->m_pAddComponentB, Qt::LeftButton);
            QVERIFY(answer.m_answered);
        }
        QVERIFY(!offered.contains(QStringLiteral("N2")) && offered.contains(QStringLiteral("O2")));
        // N2 is the one component already in the gas, so exactly one name is left out.
        QCOMPARE(offered.size(), getComponentNameList().size() - 1);
        QCOMPARE(undoCount(), undo + 1);
        QCOMPARE(shownComponents(ui()->m_pComponentsTable).size(), 3);
        QVERIFY(solver().getComponentActive(index("O2")) && solver().getComponentActive(index("NO")));

        // Remove N2 (both cells of its row selected count once).
        ui()->m_pComponentsTable->clearSelection();
        for (int r = 0; r < ui()->m_pComponentsTable->rowCount(); ++r)
            if (ui()->m_pComponentsTable->item(r, 0)->text() == QLatin1String("N2"))
                ui()->m_pComponentsTable->selectRow(r);
        QTest::mouseClick(ui()->m_pRemoveComponentB, Qt::LeftButton);
        QCOMPARE(undoCount(), undo + 2);
        QVERIFY(!solver().getComponentActive(index("N2")));
        // Removal clears the active flag but leaves the fraction stored. The component is then
        // activated through the solver and not the Add button, hence the refresh before the table
        // is read.
        QCOMPARE(solver().getComponentFraction(index("N2")), 0.6);
        solver().setComponentActive(index("N2"), true);
        m_dock->updateData();
        QVERIFY(shownComponents(ui()->m_pComponentsTable).contains(QStringLiteral("N2=0.6")));
    }

    void fractionEdits_data()
    {
        // The columns give the text typed into the cell, the fraction the solver must hold
        // afterwards and the text the cell must show.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        // The stored 0.1234567 shown with six decimals is 0.123457, as the seventh digit rounds
        // the sixth up.
        QTest::newRow("above one") << "1.5" << 0.1234567 << "0.123457";
        QTest::newRow("negative") << "-0.1" << 0.1234567 << "0.123457";
        QTest::newRow("word") << "abc" << 0.1234567 << "0.123457";
        QTest::newRow("empty") << "" << 0.1234567 << "0.123457";
        QTest::newRow("nan") << "nan" << 0.1234567 << "0.123457";
        QTest::newRow("inf") << "inf" << 0.1234567 << "0.123457";
        QTest::newRow("valid") << "0.5" << 0.5 << "0.5";
    }

    // A rejected fraction shows the stored one with six decimals and keeps
    // it as stored; a valid one is stored in one step.
    void fractionEdits()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        solver().setComponentActive(index("O2"), true);
        solver().setComponentFraction(index("O2"), 0.1234567);
        m_dock->updateData();
        // Before any edit the cell shows all seven decimals; the six-decimal form appears only
        // after a rejected edit.
        QCOMPARE(shownComponents(ui()->m_pComponentsTable), QStringList{"O2=0.1234567"});
        const int undo = undoCount();
        // Setting the item's text emits the table's change signal at once, as an edit by the user
        // would, so the results can be checked without waiting.
        ui()->m_pComponentsTable->item(0, 1)->setText(typed);
        // The rounded 0.123457 differs enough from 0.1234567 to fail this comparison, so writing
        // the shown text back to the solver would be noticed.
        QCOMPARE(solver().getComponentFraction(index("O2")), stored);
        QCOMPARE(ui()->m_pComponentsTable->item(0, 1)->text(), shown);
        // A stored value of 0.5 marks the one valid row, which must add a step; the rejected rows
        // must add none.
        QCOMPARE(undoCount(), undo + (stored == 0.5 ? 1 : 0));
    }

    // Schmidt numbers and tabulation limits store at each keystroke.
    void typedNumbers()
    {
        solver().setParameter(QStringLiteral("Equillibrium.SchmidtValue"), 0.9, 999999.0);
        m_dock->updateData();
        QLineEdit* schmidt = ui()->m_pSchmidtE;
        schmidt->selectAll();
        QTest::keyClick(schmidt, Qt::Key_Delete);
        // The second argument is the fallback. Getting -5 back means that emptying the edit left
        // no number stored, and the typed "-1" below must not store one either.
        QCOMPARE(solver().getParameterDouble(QStringLiteral("Equillibrium.SchmidtValue"), -5.0), -5.0);
        QTest::keyClicks(schmidt, QStringLiteral("-1"));
        QCOMPARE(solver().getParameterDouble(QStringLiteral("Equillibrium.SchmidtValue"), -5.0), -5.0);
        // Cleared before the count is taken, so only the typed keys are counted.
        schmidt->clear();
        const int undo = undoCount();
        QTest::keyClicks(schmidt, QStringLiteral("0.7"));
        QCOMPARE(solver().getParameterDouble(QStringLiteral("Equillibrium.SchmidtValue"), -5.0), 0.7);
        // "0", "0." and "0.7" store 0, 0 again and 0.7: two steps.
        QCOMPARE(undoCount(), undo + 2);
        solver().setParameter(QStringLiteral("Equillibrium.MinPressure"), 5.0, 0.0);
        m_dock->updateData();
        ui()->m_pTabulatePMinE->selectAll();
        QTest::keyClick(ui()->m_pTabulatePMinE, Qt::Key_Delete);
        // Unlike the Schmidt number, an emptied pressure limit does store a value, 999999, so the
        // fallback of -5 is not returned.
        QCOMPARE(solver().getParameterDouble(QStringLiteral("Equillibrium.MinPressure"), -5.0), 999999.0);
    }

    // Create Table stores and shows the tabulation editors only when the
    // click differs from the stored flag.
    void createTable()
    {
        m_dock->updateData();
        // isHidden asks about the widget's own state, so the answer does not depend on whether the
        // page around it is in front.
        QVERIFY(ui()->m_pTabulatePMinE->isHidden());
        const int undo = undoCount();
        ui()->m_pTabulateCB->click();
        QVERIFY(solver().getParameterBool(QStringLiteral("Equillibrium.CreateTable"), false));
        QVERIFY(!ui()->m_pTabulatePMinE->isHidden());
        QCOMPARE(undoCount(), undo + 1);
        // A click whose state equals the stored flag changes nothing, not
        // even the editors' visibility.
        solver().setParameter(QStringLiteral("Equillibrium.CreateTable"), false, false);
        // The flag was changed without updateData, so the box is still checked. The click unchecks
        // it, which equals the stored false, and the editors stay as they were.
        ui()->m_pTabulateCB->click();
        QVERIFY(!ui()->m_pTabulateCB->isChecked());
        // Still one step, so the direct setParameter call above recorded none either.
        QCOMPARE(undoCount(), undo + 1);
        QVERIFY(!ui()->m_pTabulatePMinE->isHidden());
    }

    // The Cantera browser starts at the path in its edit and stores the choice.
    void canteraBrowser()
    {
        // Only the folder "old" is created, not air.yaml, so the start folder has to come from the
        // path's folder part.
        const QString old = m_dir.filePath(QStringLiteral("old/air.yaml"));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("old"))));
        solver().setCanteraDatabase(old);
        m_dock->updateData();
        const QString chosen = m_dir.filePath(QStringLiteral("new.yaml"));
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QString startFolder;
        {
            CModalAnswer answer([&startFolder, chosen](QWidget* window) {
                auto* dialog = qobject_cast<QFileDialog*>(window);
                if (!dialog) {
                    window->close();
                    return;
                }
                // Read before the choice is made, since choosing a file in another folder can move
                // the dialog there.
                startFolder = dialog->directory().absolutePath();
                selectFileAsTyped(dialog, chosen);
                // QFileDialog's accept is protected, so it is invoked by name. Queued, it runs
                // after this callback has returned to the event loop.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            });
            QTest::mouseClick(ui()->m_pCanteraDBFileB, Qt::LeftButton);
            QVERIFY(answer.m_answered);
        }
        QCOMPARE(startFolder, m_dir.filePath(QStringLiteral("old")));
        QCOMPARE(ui()->m_pCanteraDBFileE->text(), chosen);
        QCOMPARE(solver().getCanteraDatabase(), chosen);
    }
};

} // namespace tst_selka_dock_files

using tst_selka_dock_files::TestSelkaDockFiles;

QTEST_MAIN(TestSelkaDockFiles)
#include "tst_selka_dock_files.moc"
