// The Multi Component Gas page of the Selka solver dock: the components
// table (default composition, adding, removing, fraction edits), the Schmidt
// and tabulation edits, the Create Table toggle and the Cantera browser.
#include "dialogs/support/modalanswer.h"
#include "dialogs/lineedit.h"
#include "dialogs/listdialog.h"
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/unstructured/selka/internal/selkasolverdatadockui.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/selkasolver.h"
#include "modules/unstructured/selka/selkasolverdatadock.h"
#include "modules/unstructured/selka/selkavocabulary.h"
#include "modules/unstructured/common/unstructuredparsers.h"
#include "simulation/simulationmanager.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QComboBox>
#include <QTreeWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_selka_dock_files {

namespace {

// The names and fractions the components table shows, row by row.
QStringList shownComponents(const QTableWidget* table)
{
    // A cell without an item reads as empty text, so a row with no items at all gives "=" instead
    // of a crash.
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows << QStringLiteral("%1=%2").arg(table->item(r, 0) ? table->item(r, 0)->text() : QString(),
                                            table->item(r, 1) ? table->item(r, 1)->text() : QString());
    return rows;
}

// The next message box answered with the button.
std::unique_ptr<CModalAnswer> answerBox(QMessageBox::StandardButton button)
{
    // The click that opens the box blocks until the box is closed, so callers create this object
    // first and keep it alive across the click. A window without the wanted button is closed, so
    // that a wrong dialog ends in a failed check and not in a hanging test.
    return std::make_unique<CModalAnswer>([button](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box && box->button(button))
            box->button(button)->click();
        else
            window->close();
    });
}

} // namespace

// One dock serves all tests, while init binds it to a fresh case and cleanup removes that case.
// Most tests write to the solver directly, call updateData to bring the dock in line, then work
// the widgets and compare the solver, the shown text and the number of undo steps.
class TestSelkaDockFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    qint64 m_nextView = 800;
    std::unique_ptr<CSelkaSolverDataDock> m_dock;
    // The case of the running test, created by init. A test that removes the case itself must set
    // this to null, or cleanup would use a dead pointer.
    CSelkaSimulation* m_case = nullptr;

    Ui::CSelkaSolverDataDock* ui() const { return m_dock->form(); }
    // Goes through m_case at each call, so it must not be called once the case is gone.
    CSelkaSolver& solver() const { return m_case->getSelkaSolver(); }
    int undoCount() const { return m_case->getUndoList().size(); }
    // A component's id is its position in the name list; an unknown name gives -1.
    int index(const char* name) const { return getComponentNameList().indexOf(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        ExtractVyreComponents();
        extractSelkaData();
        m_dock = std::make_unique<CSelkaSolverDataDock>(nullptr);
    }

    // A fresh equilibrium-gas case bound to the shown dock.
    void init()
    {
        m_case = new CSelkaSimulation;
        const qint64 id = SimulationManager()->addSimulation(m_case, ++m_nextView);
        // Set before the dock is bound, since the gas page has to be enabled at the end of init
        // for the tests to work its widgets.
        m_case->getSelkaSolver().setParameter(QStringLiteral("Physical.EOS"), 1LL, 0LL);
        m_dock->show();
        m_dock->setSimulationId(id);
        QCOMPARE(m_dock->getSimulationId(), id);
        // A new case may take the id of the one removed before it.
        m_dock->updateData();
        QVERIFY(ui()->MultiComponentGas->isEnabled());
    }

    void cleanup()
    {
        // Hidden before its case is removed; init shows it again for the next test.
        m_dock->hide();
        if (m_case)
            SimulationManager()->removeSimulation(m_case->getId(), m_nextView);
        m_case = nullptr;
    }

    void cleanupTestCase() { m_dock.reset(); }

    void componentList()
    {
        // The positions serve as component ids in the solver's keys, so a changed order would give
        // stored ids another meaning.
        QCOMPARE(getComponentNameList().mid(0, 5), (QStringList{"N2", "O2", "NO", "N", "O"}));
    }

    // Set Default answered Yes replaces a custom gas with the default one in
    // one undo step; No changes nothing.
    void setDefault()
    {
        const int ion = getComponentNameList().indexOf(QStringLiteral("NO+"));
        QVERIFY(ion >= 0);
        // NO+ is not part of the default gas, so its disappearance later shows that the old
        // composition is replaced and not merged.
        for (const auto& c : {qMakePair(index("N2"), 0.7), qMakePair(index("O2"), 0.2), qMakePair(ion, 0.1)}) {
            solver().setComponentActive(c.first, true);
            solver().setComponentFraction(c.first, c.second);
        }
        // Direct writes to the solver do not reach the table by themselves, so the dock is
        // refreshed before the table is read.
        m_dock->updateData();
        QCOMPARE(shownComponents(ui()->m_pComponentsTable), (QStringList{"N2=0.7", "O2=0.2", "NO+=0.1"}));
        // The whole solver as bytes, so the comparisons after No and after the undo catch a change
        // in any stored value, not just in the gas.
        const QByteArray custom = solver().saveToByteArray();
        {
            // The inner scope ends this answer before the next one is created, so the two cannot
            // both act on the second box.
            const auto answer = answerBox(QMessageBox::No);
            QTest::mouseClick(ui()->m_pSetDefaultFractionB, Qt::LeftButton);
            QVERIFY(answer->m_answered);
        }
        QCOMPARE(solver().saveToByteArray(), custom);
        // Counted after the No answer, so the one extra step belongs to Yes.
        const int undo = undoCount();
        {
            const auto answer = answerBox(QMessageBox::Yes);
            QTest::mouseClick(ui()->m_pSetDefaultFractionB, Qt::LeftButton);
            QVERIFY(answer->m_answered);
        }
        QCOMPARE(undoCount(), undo + 1);
        // The rows come sorted by name, not by id: N2 has the lowest id but stands second.
        QCOMPARE(shownComponents(ui()->m_pComponentsTable),
                 (QStringList{"N=0", "N2=0.78", "NO=0", "O=0", "O2=0.22"}));
        QVector<long long> active = solver().getSubParameterIdList(QStringLiteral("Equillibrium.Active"));
        // Both sides are sorted because the order of the ids is not part of what is tested.
        std::sort(active.begin(), active.end());
        QVector<long long> expected{index("N"), index("N2"), index("NO"), index("O"), index("O2")};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(active, expected);
        QVector<long long> fractions = solver().getSubParameterIdList(QStringLiteral("Equillibrium.ComponentFraction"));
        std::sort(fractions.begin(), fractions.end());
        // N, NO and O show 0 in the table without a stored fraction; only the 0.78 and the 0.22
        // are written.
        QCOMPARE(fractions, (QVector<long long>{index("N2"), index("O2")}));
        m_case->undoAction();
        // A single undo brings back the fractions, the active flags and NO+ together, byte for
        // byte.
        QCOMPARE(m_case->getSelkaSolver().saveToByteArray(), custom);
    }

    // The case closed while the question or the list is open: the answer
    // writes nothing and reads nothing freed (the sanitizer build tells).
    void componentCommandsWhenTheCaseCloses_data()
    {
        QTest::addColumn<bool>("add");
        QTest::newRow("set default") << false;
        QTest::newRow("add") << true;
    }
    void componentCommandsWhenTheCaseCloses()
    {
        QFETCH(bool, add);
        // Copied before the click, as the handler runs after the case may no longer be touched
        // through m_case.
        const qint64 id = m_case->getId();
        const qint64 view = m_nextView;
        {
            CModalAnswer answer([id, view](QWidget* window) {
                // The case goes first and the dialog is accepted afterwards, so the waiting
                // command resumes with a positive answer for a simulation that no longer exists.
                SimulationManager()->removeSimulation(id, view);
                if (auto* dialog = qobject_cast<CListDialog*>(window)) {
                    // A row is selected so that OK returns a real choice; with an empty one the
                    // command would have nothing to write anyway and the test would prove little.
                    dialog->m_pTable->selectRow(0);
                    dialog->m_pOKB->click();
                } else if (auto* box = qobject_cast<QMessageBox*>(window)) {
                    box->button(QMessageBox::Yes)->click();
                } else {
                    window->close();
                }
            });
            QTest::mouseClick(add ? ui()->m_pAddComponentB : ui()->m_pSetDefaultFractionB, Qt::LeftButton);
            QVERIFY(answer.m_answered);
        }
        QVERIFY(!SimulationManager()->getSimulation(id));
        // Tells cleanup that there is nothing left to remove.
        m_case = nullptr;
    }

    // Add offers the names not in the gas and adds several in one step;
    // a removed component added again shows its former fraction.
    void addAndRemove()
    {
        // Just N2 is active, so the list should offer every name but this one.
        solver().setComponentActive(index("N2"), true);
        solver().setComponentFraction(index("N2"), 0.6);
        m_dock->updateData();
        const int undo = undoCount();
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
                // The rows are found by name from the texts just collected, whose order is that of
                // the table rows.
                const int o2 = offered.indexOf(QStringLiteral("O2")), no = offered.indexOf(QStringLiteral("NO"));
                dialog->m_pTable->selectRow(o2);
                // Select without Clear adds the NO row and keeps O2 selected, so OK returns two
                // names at once.
                dialog->m_pTable->selectionModel()->select(dialog->m_pTable->model()->index(no, 0),
                                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
                dialog->m_pOKB->click();
            });
            QTest::mouseClick(ui()->m_pAddComponentB, Qt::LeftButton);
            QVERIFY(answer.m_answered);
        }
        QVERIFY(!offered.contains(QStringLiteral("N2")) && offered.contains(QStringLiteral("O2")));
        QCOMPARE(offered.size(), getComponentNameList().size() - 1);
        // Two components were added, yet the count rises by one.
        QCOMPARE(undoCount(), undo + 1);
        // N2 from the start plus O2 and NO.
        QCOMPARE(shownComponents(ui()->m_pComponentsTable).size(), 3);
        QVERIFY(solver().getComponentActive(index("O2")) && solver().getComponentActive(index("NO")));

        // Remove N2 (both cells of its row selected count once).
        ui()->m_pComponentsTable->clearSelection();
        // The row is searched by name, so the test does not rely on the order in which the table
        // lists the components.
        for (int r = 0; r < ui()->m_pComponentsTable->rowCount(); ++r)
            if (ui()->m_pComponentsTable->item(r, 0)->text() == QLatin1String("N2"))
                ui()->m_pComponentsTable->selectRow(r);
        QTest::mouseClick(ui()->m_pRemoveComponentB, Qt::LeftButton);
        // Counted from before the Add: one step for adding, one for removing.
        QCOMPARE(undoCount(), undo + 2);
        QVERIFY(!solver().getComponentActive(index("N2")));
        // Removal clears the active flag and leaves the fraction in the solver, which is why 0.6
        // returns when the component is made active again below.
        QCOMPARE(solver().getComponentFraction(index("N2")), 0.6);
        solver().setComponentActive(index("N2"), true);
        m_dock->updateData();
        QVERIFY(shownComponents(ui()->m_pComponentsTable).contains(QStringLiteral("N2=0.6")));
    }

    void fractionEdits_data()
    {
        // The stored and shown columns hold what is expected after the edit. In the rejected rows
        // that is the old 0.1234567, shown as 0.123457.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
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
        // The refresh shows all seven decimals. The shorter text after a rejected edit therefore
        // proves that the cell was rewritten and not just left alone.
        QCOMPARE(shownComponents(ui()->m_pComponentsTable), QStringList{"O2=0.1234567"});
        const int undo = undoCount();
        // Setting the item's text raises the table's change signal just as an edit in the cell
        // does.
        ui()->m_pComponentsTable->item(0, 1)->setText(typed);
        QCOMPARE(solver().getComponentFraction(index("O2")), stored);
        QCOMPARE(ui()->m_pComponentsTable->item(0, 1)->text(), shown);
        // Only the valid row expects 0.5, so this value also tells whether a step is due.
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
        // Reading back the default of -5 means that the key is absent: emptying the Schmidt field
        // removes the value instead of storing some number.
        QCOMPARE(solver().getParameterDouble(QStringLiteral("Equillibrium.SchmidtValue"), -5.0), -5.0);
        QTest::keyClicks(schmidt, QStringLiteral("-1"));
        // Neither "-" nor "-1" stores anything, so the key is still absent after both keystrokes.
        QCOMPARE(solver().getParameterDouble(QStringLiteral("Equillibrium.SchmidtValue"), -5.0), -5.0);
        schmidt->clear();
        // Counted after the field is cleared, so only the keystrokes of "0.7" matter below.
        const int undo = undoCount();
        QTest::keyClicks(schmidt, QStringLiteral("0.7"));
        QCOMPARE(solver().getParameterDouble(QStringLiteral("Equillibrium.SchmidtValue"), -5.0), 0.7);
        // "0", "0." and "0.7" store 0, 0 again and 0.7: two steps.
        QCOMPARE(undoCount(), undo + 2);
        solver().setParameter(QStringLiteral("Equillibrium.MinPressure"), 5.0, 0.0);
        m_dock->updateData();
        ui()->m_pTabulatePMinE->selectAll();
        QTest::keyClick(ui()->m_pTabulatePMinE, Qt::Key_Delete);
        // Unlike the Schmidt number, an emptied pressure limit is stored: the read gives 999999
        // and not the default of -5.
        QCOMPARE(solver().getParameterDouble(QStringLiteral("Equillibrium.MinPressure"), -5.0), 999999.0);
    }

    // Create Table stores and shows the tabulation editors only when the
    // click differs from the stored flag.
    void createTable()
    {
        m_dock->updateData();
        // isHidden reports the editor's own hidden state, whichever page of the dock is in front;
        // isVisible would also depend on the parents.
        QVERIFY(ui()->m_pTabulatePMinE->isHidden());
        const int undo = undoCount();
        ui()->m_pTabulateCB->click();
        QVERIFY(solver().getParameterBool(QStringLiteral("Equillibrium.CreateTable"), false));
        QVERIFY(!ui()->m_pTabulatePMinE->isHidden());
        QCOMPARE(undoCount(), undo + 1);
        // A click whose state equals the stored flag changes nothing, not
        // even the editors' visibility.
        solver().setParameter(QStringLiteral("Equillibrium.CreateTable"), false, false);
        ui()->m_pTabulateCB->click();
        QVERIFY(!ui()->m_pTabulateCB->isChecked());
        QCOMPARE(undoCount(), undo + 1);
        QVERIFY(!ui()->m_pTabulatePMinE->isHidden());
    }

    // The Cantera browser starts at the path in its edit and stores the choice.
    void canteraBrowser()
    {
        const QString old = m_dir.filePath(QStringLiteral("old/air.yaml"));
        // Only the folder is created, as the dialog can start just in an existing one; air.yaml
        // itself does not exist.
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("old"))));
        solver().setCanteraDatabase(old);
        m_dock->updateData();
        const QString chosen = m_dir.filePath(QStringLiteral("new.yaml"));
        // An empty file is enough, since the dialog has to find the chosen path but the test does
        // not need its contents.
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
                startFolder = dialog->directory().absolutePath();
                selectFileAsTyped(dialog, chosen);
                // accept is a protected slot of QFileDialog, hence the call by name. Queued, it
                // runs from the event loop after this handler has returned.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            });
            QTest::mouseClick(ui()->m_pCanteraDBFileB, Qt::LeftButton);
            QVERIFY(answer.m_answered);
        }
        // The stored path names a file, so the browser has to start in the folder that holds it.
        QCOMPARE(startFolder, m_dir.filePath(QStringLiteral("old")));
        QCOMPARE(ui()->m_pCanteraDBFileE->text(), chosen);
        QCOMPARE(solver().getCanteraDatabase(), chosen);
    }

    // ---- Output, table and log files ------------------------------------------

    // Ids by add and removal; the new entry's defaults; the middle removed.
    void outputEntries()
    {
        // A fresh case already has entries, so the list is emptied to make ids and rows start from
        // nothing.
        solver().clearSubParameter(QStringLiteral("Output"));
        m_dock->updateData();
        QCOMPARE(ui()->m_pOutputFilesTable->rowCount(), 0);
        QVERIFY(!ui()->m_pOutputTabWidget->isEnabled());
        const int undo = undoCount();
        ui()->m_pAddOutputFileB->click();
        QCOMPARE(undoCount(), undo + 1);
        // The argument is the row and the result is the entry's id. Both are 0 here and drift
        // apart further down.
        QCOMPARE(solver().getOutputFileId(0), qint64(0));
        QCOMPARE(ui()->m_pOutputFilesTable->currentRow(), 0);
        QCOMPARE(ui()->m_pOutputFilesTable->item(0, 0)->text(), QStringLiteral("NONAME"));
        QVERIFY(ui()->m_pOutputTabWidget->isEnabled());
        QCOMPARE(ui()->m_pOutputWriteIntervalE->value(), 200);
        QCOMPARE(ui()->m_pOutputPositionStampCB->currentText(), QStringLiteral("Overwrite"));
        QCOMPARE(ui()->m_pOutputFileFormatCB->currentText(), QStringLiteral("CGNS"));
        ui()->m_pAddOutputFileB->click();
        ui()->m_pAddOutputFileB->click();
        // Each added entry becomes the current row, so the tab beside the list shows the new one.
        QCOMPARE(ui()->m_pOutputFilesTable->currentRow(), 2);
        ui()->m_pAddOutputFileB->click();
        QCOMPARE(solver().getOutputFileId(3), qint64(3));
        ui()->m_pOutputFilesTable->setCurrentCell(3, 0);
        ui()->m_pRemoveOutputFileB->click();
        ui()->m_pAddOutputFileB->click();
        // With id 3 removed, the highest id left is 2, so the next entry gets 3 again.
        QCOMPARE(solver().getOutputFileId(3), qint64(3));
        ui()->m_pOutputFilesTable->setCurrentCell(1, 0);
        const int before = undoCount();
        ui()->m_pRemoveOutputFileB->click();
        QCOMPARE(undoCount(), before + 1);
        QCOMPARE(ui()->m_pOutputFilesTable->rowCount(), 3);
        // The selection moves to the row before the removed one.
        QCOMPARE(ui()->m_pOutputFilesTable->currentRow(), 0);
        ui()->m_pAddOutputFileB->click();
        // Ids 0, 2 and 3 are left, so the new entry gets 4. It is one above the highest, and
        // neither the free 1 nor the count of three is used.
        QCOMPARE(solver().getOutputFileId(3), qint64(4));
    }

    // Renames: empty restores, same stores nothing, names may repeat; three
    // selected log entries go at once; the Delete key on the table list.
    void renameAndDelete()
    {
        // The case starts with one output entry, so this makes row 1, needed for the repeated name
        // below.
        ui()->m_pAddOutputFileB->click();
        QTableWidgetItem* item = ui()->m_pOutputFilesTable->item(0, 0);
        const QString old = solver().getOutputFileName(0);
        const int undo = undoCount();
        item->setText(QString());
        QCOMPARE(item->text(), old);
        item->setText(old);
        // Covers both edits above: restoring the old name after an empty text and setting the same
        // name again.
        QCOMPARE(undoCount(), undo);
        ui()->m_pOutputFilesTable->item(1, 0)->setText(old);
        QCOMPARE(undoCount(), undo + 1);
        QCOMPARE(solver().getOutputFileName(1), old);

        ui()->m_pAddLogFileB->click();
        ui()->m_pAddLogFileB->click();
        // One log file from the fresh case plus the two just added.
        QCOMPARE(solver().getLogFileCount(), qint64(3));
        ui()->m_pLogFilesTable->selectAll();
        ui()->m_pRemoveLogFileB->click();
        QCOMPARE(solver().getLogFileCount(), qint64(0));
        QVERIFY(!ui()->m_pLogTabWidget->isEnabled());

        QCOMPARE(solver().getTableFileCount(), qint64(1));
        ui()->m_pTableFilesTable->setFocus();
        // The key press needs a current row to act on.
        ui()->m_pTableFilesTable->setCurrentCell(0, 0);
        QTest::keyClick(ui()->m_pTableFilesTable, Qt::Key_Delete);
        QCOMPARE(solver().getTableFileCount(), qint64(0));
        // A kind outside 0 to 5 removes nothing, in one (empty) action.
        const QByteArray bytes = solver().saveToByteArray();
        m_dock->SlotDeleteItem({}, 9);
        QCOMPARE(solver().saveToByteArray(), bytes);
    }

    // The Data tab's edits, one undo step each, and a refresh of odd stored
    // values that writes nothing.
    void tableEntryEdits_data()
    {
        // An invalid QVariant in the last two columns means that the key must be absent. Text that
        // is no finite number leaves no value but still sets the Exist flag, while an emptied
        // editor leaves neither.
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("flag");
        QTest::newRow("number") << "m_pStartingPointXE" << "1.5" << "StartingPointX" << QVariant(1.5) << QVariant(true);
        QTest::newRow("letter") << "m_pEndPointYE" << "a" << "EndPointY" << QVariant() << QVariant(true);
        QTest::newRow("nan") << "m_pEndPointZE" << "nan" << "EndPointZ" << QVariant() << QVariant(true);
        QTest::newRow("inf") << "m_pStartingPointZE" << "inf" << "StartingPointZ" << QVariant() << QVariant(true);
        QTest::newRow("cleared") << "m_pStartingPointYE" << "" << "StartingPointY" << QVariant() << QVariant();
        QTest::newRow("bc name") << "m_pBCNameE" << "wall" << "BCName" << QVariant(QStringLiteral("wall")) << QVariant();
    }

    void tableEntryEdits()
    {
        QFETCH(QString, editor);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, flag);
        auto* edit = m_dock->findChild<QLineEdit*>(editor);
        QVERIFY(edit);
        // With the id 0 the number row reads Table.0.StartingPointX and its flag
        // Table.0.ExistStartingPointX.
        const QString prefix = QStringLiteral("Table.%1.").arg(solver().getTableFileId(0));
        QCOMPARE(ui()->m_pTableFilesTable->rowCount(), 1);
        QCOMPARE(ui()->m_pTableFilesTable->currentRow(), 0);
        QVERIFY(ui()->m_pTableTabWidget->isEnabled());
        // The cleared row first enters a 3 by the same route, so that there is a value and a flag
        // to remove. The undo count is taken after this, so the entry itself is not counted.
        if (text.isEmpty()) {
            edit->setText(QStringLiteral("3"));
            emit edit->textEdited(edit->text());
        }
        const int undo = undoCount();
        edit->setText(text);
        // setText does not emit textEdited, which stands for typing by the user, so the test emits
        // it. This also gets "a" and "nan" past any input check that works on key presses.
        emit edit->textEdited(text);
        QCOMPARE(undoCount(), undo + 1);
        // An absent key reads as whatever default is passed.
        const QString k = prefix + key;
        // The name is a plain string without an Exist flag, so the flag column is not used for it.
        if (key == QLatin1String("BCName")) {
            QCOMPARE(QVariant(solver().getParameterString(k, QStringLiteral("<absent>"))), value);
            return;
        }
        // None of the rows stores -7.25, so getting it back can only mean that the key is absent.
        // A stored nan would not equal it and would fail the comparison.
        const double absent = -7.25;
        const double stored = solver().getParameterDouble(k, absent);
        QCOMPARE(stored == absent ? QVariant() : QVariant(stored), value);
        const QString f = prefix + QStringLiteral("Exist") + key;
        // A stored flag gives the same answer for both defaults, an absent one gives back true and
        // then false. The flag column can thus tell a stored false from no flag.
        const bool present = solver().getParameterBool(f, true) == solver().getParameterBool(f, false);
        QCOMPARE(present ? QVariant(solver().getParameterBool(f, false)) : QVariant(), flag);
    }

    void tableTypeRule()
    {
        QComboBox* type = ui()->m_pTableTypeCB;
        // Type 2 shows the name without the points, type 1 shows both with the labels Point and
        // Normal, and type 0 shows the points without the name.
        type->setCurrentIndex(2);
        QVERIFY(ui()->m_pStartingPointXE->isHidden());
        QVERIFY(ui()->m_pStartingPointT->isHidden());
        QVERIFY(!ui()->m_pBCNameE->isHidden());
        QCOMPARE(solver().getTableFileType(0), qint64(2));
        type->setCurrentIndex(1);
        QVERIFY(!ui()->m_pEndPointZE->isHidden() && !ui()->m_pBCNameE->isHidden());
        QCOMPARE(ui()->m_pStartingPointT->text(), QStringLiteral("Point"));
        QCOMPARE(ui()->m_pEndPointT->text(), QStringLiteral("Normal"));
        type->setCurrentIndex(0);
        QVERIFY(ui()->m_pBCNameE->isHidden());
        QCOMPARE(ui()->m_pEndPointT->text(), QStringLiteral("End Point"));
        // A refresh shows the stored type's rule and writes nothing.
        solver().setTableFileType(0, 2);
        solver().setOutputFilePositionStamp(0, 5);
        solver().setOutputFileWriteInterval(0, 0);
        // Taken after the direct writes, so the comparison sees just what the refresh does.
        const QByteArray bytes = solver().saveToByteArray();
        const int undo = undoCount();
        m_dock->updateData();
        QCOMPARE(solver().saveToByteArray(), bytes);
        QCOMPARE(undoCount(), undo);
        QVERIFY(ui()->m_pStartingPointXE->isHidden());
    }

    // Parameter rows carry their stored positions: rows skipped for a gone
    // block or an unknown name, unequal lists shown to the shorter, and a
    // deletion removing the carried positions from each list holding them.
    void parameterRows()
    {
        const QString solve = getSelkaPlotParameterList(2).value(0);
        const QString mean = getSelkaPlotParameterList(3).value(0);
        const QString mean2 = getSelkaPlotParameterList(3).value(1);
        // value() gives an empty string past the end of a list, so this stops the test early if
        // the vocabulary is too short.
        QVERIFY(!solve.isEmpty() && !mean2.isEmpty());
        const long long any = 999999;
        // Names and scopes pair up by position. Position 1 has an unknown name, 2 a block that
        // does not exist, and 5 no scope at all, so the table shows the positions 0, 3 and 4.
        solver().setOutputFileParameterList(0, {solve, "unknown", mean, mean, mean2, "extra"});
        solver().setOutputFileScopeInfoList(0, {{2, any, any}, {2, any, any}, {0, 4242, any}, {3, any, any},
                                                {3, any, any}});
        m_dock->updateData();
        CTableWidget* table = ui()->m_pOutputParametersTable;
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Solver"));
        QVERIFY(!table->item(0, 0)->icon().isNull());
        QCOMPARE(table->item(0, 2)->text(), getSelkaPlotParameterDescription(2).value(0));
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("Mean-Flow"));
        QCOMPARE(table->item(2, 1)->text(), mean2);
        const int undo = undoCount();
        // The items lie in the rows 0 and 2, the latter given twice. They carry the positions 0
        // and 4, and each must be removed once; taking the row numbers instead would delete
        // position 2, which is not shown.
        m_dock->SlotDeleteItem({table->item(0, 1), table->item(2, 2), table->item(2, 0)}, 1);
        QCOMPARE(undoCount(), undo + 1);
        // The skipped entries and the surplus name survive, as deleting shown rows must not tidy
        // up the others.
        QCOMPARE(solver().getOutputFileParameterList(0), (QStringList{"unknown", mean, mean, "extra"}));
        QCOMPARE(solver().getOutputFileScopeInfoList(0),
                 (QVector<IVector3D>{{2, any, any}, {0, 4242, any}, {3, any, any}}));
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 1)->text(), mean);
        // One entry before it is gone, so the remaining row has moved from position 3 to 2. The
        // table has to be rebuilt after a deletion, or the next one would hit the wrong entry.
        QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toInt(), 2);
    }

    // The scope dialog: Cancel keeps both lists, OK with nothing checked
    // removes both keys.
    void chooseParameters()
    {
        // With an empty list neither Cancel keeping it nor OK removing it would prove anything.
        QVERIFY(!solver().getLogFileParameterList(0).isEmpty());
        const QByteArray bytes = solver().saveToByteArray();
        // Finds the button by object name in whichever window opens, and closes a window that
        // lacks it so that the click below returns.
        auto press = [](const char* button) {
            return std::make_unique<CModalAnswer>([button](QWidget* window) {
                auto* b = window->findChild<QPushButton*>(QLatin1String(button));
                if (b)
                    b->click();
                else
                    window->close();
            });
        };
        {
            const auto answer = press("m_pCancelB");
            ui()->m_pAddLogParameterB->click();
            QVERIFY(answer->m_answered);
        }
        QCOMPARE(solver().saveToByteArray(), bytes);
        {
            const auto answer = std::make_unique<CModalAnswer>([](QWidget* window) {
                auto* tree = window->findChild<QTreeWidget*>();
                // Only the top-level items are unchecked here, so the lists end up empty only if
                // nothing beneath them stays chosen.
                for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
                    tree->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
                window->findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
            });
            const int undo = undoCount();
            ui()->m_pAddLogParameterB->click();
            QVERIFY(answer->m_answered);
            // Both lists go in the same step, so one undo cannot bring back names without their
            // scopes.
            QCOMPARE(undoCount(), undo + 1);
        }
        QVERIFY(solver().getLogFileParameterList(0).isEmpty() && solver().getLogFileScopeInfoList(0).isEmpty());
        QCOMPARE(ui()->m_pLogParametersTable->rowCount(), 0);
    }
};

} // namespace tst_selka_dock_files

using tst_selka_dock_files::TestSelkaDockFiles;

QTEST_MAIN(TestSelkaDockFiles)
#include "tst_selka_dock_files.moc"
