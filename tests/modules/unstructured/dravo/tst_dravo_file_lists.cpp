// The Output, Table and Log pages of the Dravo solver dock, offscreen: new
// entries and their ids, removal and renaming, the Data tab's edits and the
// table-type rule, refreshes that write nothing, the parameter rows over a
// small vocabulary, the scope dialog's choice and the input file's lines
// after the edits.
#include "dialogs/support/modalanswer.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/unstructured/dravo/dravoscopedialog.h"
#include "modules/unstructured/dravo/dravosolver.h"
#include "modules/unstructured/dravo/dravosolverdatadock.h"
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "modules/unstructured/dravo/internal/dravosolverdatadockui.h"
#include "support/dravodockcase.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace tst_dravo_file_lists {

using dravodockcase::kAny;

// One dock serves the whole run, while init gives each test function and each data row a new case.
// Tests act through the form's widgets and check the solver's stored data, or write to the solver
// and check what the form shows. The undo count tells how many steps an action made.
class TestDravoFileLists : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Holds the view of the current case, not of the next one: bind raises it just before making a
    // case, so removal can use it as it stands.
    qint64 m_nextView = 1700;
    std::unique_ptr<CDravoSolverDataDock> m_dock;
    // Not owned here; the simulation manager removes it. It is null between tests, which keeps
    // bind from removing the same case twice.
    CDravoSimulation* m_case = nullptr;

    Ui::CDravoSolverDataDock* ui() const { return m_dock->form(); }
    CDravoSolver& solver() const { return m_case->getDravoSolver(); }
    int undoCount() const { return m_case->getUndoList().size(); }

    // Replaces the current case and fills the dock from the new one. A test may call it again
    // after init to get other blocks, as parameterRows does. The dock must be given the new
    // simulation id before updateData, which refreshes the form for the simulation that is set.
    void bind(const QVector<QStringList>& blocks)
    {
        // Must come before the counter is raised, while it still names the old case's view.
        if (m_case)
            SimulationManager()->removeSimulation(m_case->getId(), m_nextView);
        m_case = dravodockcase::newCase(++m_nextView, blocks);
        m_dock->show();
        m_dock->setSimulationId(m_case->getId());
        m_dock->updateData();
    }

    // The next modal dialog answered by clicking its button.
    static std::unique_ptr<CModalAnswer> press(const char* button)
    {
        // A modal dialog blocks the click that opens it, so the answer has to be set up before
        // that click. If the button is not found the window is closed instead, so that the test
        // does not hang in the dialog.
        return std::make_unique<CModalAnswer>([button](QWidget* window) {
            if (auto* b = window->findChild<QPushButton*>(QLatin1String(button)))
                b->click();
            else
                window->close();
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The vocabulary is read before the dock is built.
        QVERIFY(dravodockcase::readVocabulary(m_dir.path()));
        m_dock = std::make_unique<CDravoSolverDataDock>(nullptr);
    }

    void init() { bind({{}}); }

    // The dock outlives the case, so it is hidden first and the pointer is cleared for the next
    // bind.
    void cleanup()
    {
        m_dock->hide();
        SimulationManager()->removeSimulation(m_case->getId(), m_nextView);
        m_case = nullptr;
    }

    void cleanupTestCase() { m_dock.reset(); }

    // A new case's lists, then each page's first entry of an empty list.
    void newEntries()
    {
        // A new case already has entries on these pages, so the lists have to be emptied before a
        // first entry can be tested.
        QCOMPARE(ui()->m_pOutputFilesTable->item(0, 0)->text(), QStringLiteral("plot"));
        QCOMPARE(ui()->m_pLogFilesTable->item(0, 0)->text(), QStringLiteral("convergence"));
        QCOMPARE(ui()->m_pLogWriteToTerminalCB->currentText(), QStringLiteral("Yes"));
        for (const char* group : {"Output", "Log", "Table"})
            solver().clearSubParameter(QLatin1String(group));
        // The clearing above went straight to the solver; the form learns of it only through this
        // call.
        m_dock->updateData();
        QVERIFY(!ui()->m_pOutputTabWidget->isEnabled());
        QCOMPARE(ui()->m_pOutputParametersTable->rowCount(), 0);

        int undo = undoCount();
        ui()->m_pAddOutputFileB->click();
        QCOMPARE(undoCount(), undo + 1);
        // Numbering starts at 0 in an emptied list.
        QCOMPARE(solver().getOutputFileId(0), qint64(0));
        QCOMPARE(ui()->m_pOutputFilesTable->item(0, 0)->text(), QStringLiteral("NONAME"));
        QCOMPARE(ui()->m_pOutputFilesTable->currentRow(), 0);
        QVERIFY(ui()->m_pOutputTabWidget->isEnabled());
        // These are the values a new entry shows before anything is typed.
        QCOMPARE(ui()->m_pOutputWriteIntervalE->value(), 200);
        QCOMPARE(ui()->m_pOutputPositionStampCB->currentText(), QStringLiteral("Overwrite"));
        QCOMPARE(ui()->m_pOutputFileFormatCB->currentText(), QStringLiteral("CGNS"));

        ui()->m_pAddTableFileB->click();
        QCOMPARE(ui()->m_pTableFilesTable->item(0, 0)->text(), QStringLiteral("NONAME"));
        QCOMPARE(ui()->m_pTableShapeCB->currentText(), QStringLiteral("vertical"));
        QCOMPARE(ui()->m_pTableTypeCB->currentText(), QStringLiteral("ray"));
        QCOMPARE(ui()->m_pTablePositionStampCB->currentText(), QStringLiteral("Overwrite"));
        ui()->m_pAddLogFileB->click();
        QCOMPARE(ui()->m_pLogWriteIntervalCB->currentText(), QStringLiteral("Iteration"));
        QCOMPARE(ui()->m_pLogWriteToTerminalCB->currentText(), QStringLiteral("No"));
        // The count is still taken from before the first click: three added files make three
        // steps, and filling the editors for a new entry adds none.
        QCOMPARE(undoCount(), undo + 3);
    }

    // Ids stay with their entries; several selected rows go in one step.
    void removeEntries()
    {
        solver().clearSubParameter(QStringLiteral("Output"));
        m_dock->updateData();
        ui()->m_pAddOutputFileB->click();
        ui()->m_pAddOutputFileB->click();
        // Setting the cell's text acts as a rename typed into the list, and the name marks which
        // entry survives the removal.
        ui()->m_pOutputFilesTable->item(1, 0)->setText(QStringLiteral("second"));
        ui()->m_pOutputFilesTable->setCurrentCell(0, 0);
        ui()->m_pRemoveOutputFileB->click();
        QCOMPARE(solver().getOutputFileCount(), qint64(1));
        // The remaining entry moves to position 0 but keeps id 1. Stored keys contain the id, not
        // the position, so it is the Output.0 name that must be gone.
        QCOMPARE(solver().getOutputFileId(0), qint64(1));
        QVERIFY(!dravodockcase::hasKey(solver(), QStringLiteral("Output.0.Name")));
        QCOMPARE(ui()->m_pOutputFilesTable->item(0, 0)->text(), QStringLiteral("second"));
        ui()->m_pAddOutputFileB->click();
        // The new entry gets id 2; the freed id 0 is not handed out again.
        QCOMPARE(solver().getOutputFileId(1), qint64(2));

        for (int i = 0; i < 4; ++i)
            ui()->m_pAddLogFileB->click();
        QCOMPARE(solver().getLogFileCount(), qint64(5));
        // Ids are noted before the removal because positions shift afterwards: the entries at 1
        // and 4 end up at 0 and 1.
        const qint64 kept = solver().getLogFileId(1);
        const qint64 last = solver().getLogFileId(4);
        CTableWidget* logs = ui()->m_pLogFilesTable;
        logs->clearSelection();
        // The selection has a gap on purpose. Removing by position from the top would go wrong
        // here: once row 0 is gone, the old row 2 stands at 1 and position 2 holds the old row 3.
        for (int row : {0, 2, 3})
            logs->item(row, 0)->setSelected(true);
        const int undo = undoCount();
        ui()->m_pRemoveLogFileB->click();
        QCOMPARE(undoCount(), undo + 1);
        QCOMPARE(solver().getLogFileCount(), qint64(2));
        QCOMPARE(solver().getLogFileId(0), kept);
        QCOMPARE(solver().getLogFileId(1), last);
        QCOMPARE(logs->rowCount(), 2);
    }

    // An empty name puts the old one back; the same name stores nothing;
    // blanks are kept.
    void rename()
    {
        QTableWidgetItem* item = ui()->m_pTableFilesTable->item(0, 0);
        // Comparing the whole saved solver catches a write to any saved key, not just to the name.
        const QByteArray bytes = solver().saveToByteArray();
        const int undo = undoCount();
        item->setText(QString());
        QCOMPARE(item->text(), QStringLiteral("table"));
        item->setText(QStringLiteral("table"));
        QCOMPARE(solver().saveToByteArray(), bytes);
        QCOMPARE(undoCount(), undo);
        item->setText(QStringLiteral(" wall profile "));
        QCOMPARE(solver().getTableFileName(0), QStringLiteral(" wall profile "));
        QCOMPARE(undoCount(), undo + 1);
    }

    void points_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("present");
        QTest::addColumn<double>("value");
        QTest::newRow("number") << "1.5" << true << 1.5;
        QTest::newRow("cleared") << "" << false << 0.0;
        // Text that is no finite number still counts as present, with the value 0. Only an empty
        // text takes the coordinate away.
        QTest::newRow("letters") << "abc" << true << 0.0;
        QTest::newRow("nan") << "nan" << true << 0.0;
        QTest::newRow("inf") << "inf" << true << 0.0;
    }

    // A typed coordinate stores its value and its flag, one step each edit.
    void points()
    {
        QFETCH(QString, text);
        QFETCH(bool, present);
        QFETCH(double, value);
        CLineEdit* edit = ui()->m_pStartingPointXE;
        // A first value of 3 makes sure the cleared row has something to remove. Setting a line
        // edit's text from code does not emit textEdited, so the signal is sent by hand, here and
        // below.
        edit->setText(QStringLiteral("3"));
        emit edit->textEdited(edit->text());
        // Counted after the 3 was entered, so the one step belongs to the tested text, although
        // value and flag are two stored keys.
        const int undo = undoCount();
        edit->setText(text);
        emit edit->textEdited(text);
        QCOMPARE(undoCount(), undo + 1);
        const QString key = QStringLiteral("Table.%1.").arg(solver().getTableFileId(0));
        QCOMPARE(dravodockcase::hasKey(solver(), key + QStringLiteral("ExistStartingPointX")), present);
        QCOMPARE(solver().getTableFileExistStartingPointX(0), present);
        QCOMPARE(solver().getTableFileStartingPointX(0), value);
        // Clearing must drop the value along with its flag; the getter's 0 alone would not show
        // that, since it gives 0 for a missing value too.
        if (!present)
            QVERIFY(!dravodockcase::hasKey(solver(), key + QStringLiteral("StartingPointX")));
    }

    // The type box relabels, shows and hides the point rows and the BC name.
    void tableType()
    {
        QComboBox* type = ui()->m_pTableTypeCB;
        type->setCurrentIndex(1);
        QCOMPARE(solver().getTableFileType(0), qint64(1));
        QCOMPARE(ui()->m_pStartingPointT->text(), QStringLiteral("Point"));
        QCOMPARE(ui()->m_pEndPointT->text(), QStringLiteral("Normal"));
        // isHidden reports whether the widget itself was hidden, so the check works even when its
        // page is not the one on top.
        QVERIFY(!ui()->m_pBCNameE->isHidden() && !ui()->m_pBCNameT->isHidden());
        QVERIFY(!ui()->m_pEndPointZE->isHidden());
        type->setCurrentIndex(2);
        // Type 2 needs no coordinates: the point rows and their headings go, while the BC name
        // stays.
        for (QWidget* w : {static_cast<QWidget*>(ui()->m_pStartingPointXE), static_cast<QWidget*>(ui()->m_pEndPointZE),
                           static_cast<QWidget*>(ui()->m_pTableXT), static_cast<QWidget*>(ui()->m_pStartingPointT),
                           static_cast<QWidget*>(ui()->m_pEndPointT)})
            QVERIFY(w->isHidden());
        QVERIFY(!ui()->m_pBCNameE->isHidden());
        type->setCurrentIndex(0);
        QVERIFY(ui()->m_pBCNameE->isHidden());
        QCOMPARE(ui()->m_pStartingPointT->text(), QStringLiteral("Starting Point"));
        QCOMPARE(ui()->m_pEndPointT->text(), QStringLiteral("End Point"));
        // Going back to type 0 removes the key instead of storing 0, so the entry is again one
        // without a stored type.
        QVERIFY(!dravodockcase::hasKey(solver(), QStringLiteral("Table.%1.Type").arg(solver().getTableFileId(0))));
    }

    // Refreshes and selections write nothing, on every page, even for stored
    // values the editors cannot show.
    void refreshesWriteNothing()
    {
        // The values are written straight to the solver, past the editors. Several have no
        // matching choice in their box, which is where an editor could fall back to another value
        // and write it back.
        solver().setOutputFilePositionStamp(0, 5);
        solver().setOutputFileWriteInterval(0, 0);
        solver().setTableFileType(0, 2);
        solver().setTableFilePositionStamp(0, 5);
        solver().setTableFileShape(0, 7);
        solver().setLogFileWriteInterval(0, 9);
        const qint64 second = solver().addOutputFile();
        solver().setOutputFileType(second, 4);
        // Taken after the direct writes, so a difference later on can only come from the refreshes
        // and row changes.
        const QByteArray bytes = solver().saveToByteArray();
        const int undo = undoCount();
        m_dock->updateData();
        QVERIFY(ui()->m_pStartingPointXE->isHidden());
        // The stored interval is 0 but the box shows 1. The byte comparison below proves that the
        // shown 1 does not flow back into the solver.
        QCOMPARE(ui()->m_pOutputWriteIntervalE->value(), 1);
        // Going to the other row and back loads both entries into the editors, the second one with
        // its type 4.
        ui()->m_pOutputFilesTable->setCurrentCell(1, 0);
        ui()->m_pOutputFilesTable->setCurrentCell(0, 0);
        m_dock->refreshTableFileData();
        m_dock->refreshLogFileData();
        QCOMPARE(solver().saveToByteArray(), bytes);
        QCOMPARE(undoCount(), undo);
    }

    // Rows stand for the shown pairs and carry their positions: a gone block
    // and an unknown name are skipped, the table has as many rows as it
    // shows, and deleting the second shown row removes exactly that pair.
    void parameterRows()
    {
        // Replaces the case from init with one that has a block with two named boundary
        // conditions.
        bind({{QStringLiteral("inlet"), QStringLiteral("wall")}});
        const qint64 block = m_case->getItemIdList(0).first();
        const qint64 wall = dynamic_cast<CUnstructuredBlock*>(m_case->getItem(block, -1))->getBCId(1);
        // The two lists pair up by position, and the first number of a scope tells its kind: 0 a
        // block, 1 a boundary condition, 2 the solver, 4 the ablation gas system. Of the seven
        // pairs, position 1 names a block id that does not exist and positions 3 and 6 have names
        // that are not shown. Positions 0, 2, 4 and 5 therefore become rows 0 to 3.
        solver().setOutputFileParameterList(0, {"res", "T", "T", "nope", "q", "p.gas", "iter"});
        solver().setOutputFileScopeInfoList(0, {{2, kAny, kAny}, {0, 4242, kAny}, {0, block, kAny}, {2, kAny, kAny},
                                                {1, block, wall}, {4, kAny, kAny}, {2, kAny, kAny}});
        m_dock->refreshOutputFileParameters();
        CTableWidget* table = ui()->m_pOutputParametersTable;
        QCOMPARE(table->rowCount(), 4);
        const QStringList scopes{"Solver", "block1", "wall", "Ablation Gas System"};
        const QStringList names{"res", "T", "q", "p.gas"};
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(table->item(r, 0)->text(), scopes[r]);
            QCOMPARE(table->item(r, 1)->text(), names[r]);
            QVERIFY(!table->item(r, 0)->icon().isNull());
        }
        QCOMPARE(table->item(3, 2)->text(), QStringLiteral("Gas pressure"));

        // With no current file, a parameter delete changes nothing and
        // leaves no bracket open.
        const QByteArray bytes = solver().saveToByteArray();
        ui()->m_pOutputFilesTable->setCurrentCell(-1, -1);
        QCOMPARE(table->rowCount(), 0);
        // An item that belongs to no table, so the delete has neither a current file nor a row to
        // go by.
        QTableWidgetItem loose(QStringLiteral("res"));
        int undo = undoCount();
        m_dock->SlotDeleteItem({&loose}, DravoTable_OutputParameters);
        QCOMPARE(solver().saveToByteArray(), bytes);
        // A probe for an action left open by the delete: with one still pending, this pair would
        // not close the outermost action and the count would not rise by one.
        m_case->startAction();
        solver().setOutputFileName(0, QStringLiteral("probe"));
        m_case->endAction(false);
        QCOMPARE(undoCount(), undo + 1);
        // Puts the name back before the next part, which takes a new undo count of its own.
        solver().setOutputFileName(0, QStringLiteral("plot"));
        ui()->m_pOutputFilesTable->setCurrentCell(0, 0);

        m_dock->refreshOutputFileParameters();
        undo = undoCount();
        // Row 1 stands for stored position 2, block1 with T. Deleting by the row number would take
        // position 1 instead, the pair with the missing block, which also has the name T. A cell
        // from the last column is passed to show that the column does not matter.
        m_dock->SlotDeleteItem({table->item(1, 2)}, DravoTable_OutputParameters);
        QCOMPARE(undoCount(), undo + 1);
        // Six pairs are left, the ones not shown among them, and both lists lost the same
        // position. Were they to differ, the later names would move to other scopes.
        QCOMPARE(solver().getOutputFileParameterList(0), (QStringList{"res", "T", "nope", "q", "p.gas", "iter"}));
        QCOMPARE(solver().getOutputFileScopeInfoList(0),
                 (QVector<IVector3D>{{2, kAny, kAny}, {0, 4242, kAny}, {2, kAny, kAny}, {1, block, wall},
                                     {4, kAny, kAny}, {2, kAny, kAny}}));
        QCOMPARE(table->rowCount(), 3);
    }

    // The scope dialog from the pages: Cancel stores nothing; the table page
    // offers the plot quantities; OK stores both lists in one step and the
    // input file lists the choice.
    void chooseParameters()
    {
        // Starts from empty lists, so what is stored at the end comes from the dialog alone.
        solver().setTableFileParameterList(0, {});
        solver().setTableFileScopeInfoList(0, {});
        const QByteArray bytes = solver().saveToByteArray();
        {
            const auto answer = press("m_pCancelB");
            ui()->m_pAddTableParameterB->click();
            // Without this check, a button that opens no dialog would pass as a cancel that stores
            // nothing.
            QVERIFY(answer->m_answered);
        }
        QCOMPARE(solver().saveToByteArray(), bytes);
        const int undo = undoCount();
        {
            const auto answer = std::make_unique<CModalAnswer>([](QWidget* window) {
                auto* tree = window->findChild<QTreeWidget*>();
                // The names sit below their scopes in the tree, so the search has to be recursive.
                for (QTreeWidgetItem* item :
                     tree->findItems(QStringLiteral("rate"), Qt::MatchExactly | Qt::MatchRecursive, 0))
                    item->setCheckState(0, Qt::Checked);
                // The solver's iter is not among the quantities offered for a table.
                QVERIFY(tree->findItems(QStringLiteral("iter"), Qt::MatchExactly | Qt::MatchRecursive, 0).isEmpty());
                window->findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
            });
            ui()->m_pAddTableParameterB->click();
            QVERIFY(answer->m_answered);
        }
        // Names and scopes are two stored lists, but one OK must be undone by one undo.
        QCOMPARE(undoCount(), undo + 1);
        QCOMPARE(solver().getTableFileParameterList(0), QStringList{"rate"});
        QCOMPARE(solver().getTableFileScopeInfoList(0), (QVector<IVector3D>{{5, kAny, kAny}}));
        QCOMPARE(ui()->m_pTableParametersTable->rowCount(), 1);
        QCOMPARE(ui()->m_pTableParametersTable->item(0, 0)->text(), QStringLiteral("Ablation Decomposition System"));

        // The writer's lines of the scope after the edits.
        ui()->m_pTableFilesTable->item(0, 0)->setText(QStringLiteral("kinetics"));
        QString text;
        QTextStream stream(&text);
        solver().exportScopeDataToInputFile(IVector3D(5, kAny, kAny), stream);
        stream.flush();
        // One line for the scope: a tab, the option, the file's name and the chosen parameter,
        // then an empty line.
        QCOMPARE(text, QStringLiteral("\t-table kinetics rate\n\n"));
    }
};

} // namespace tst_dravo_file_lists

using tst_dravo_file_lists::TestDravoFileLists;

// Supplies main with a QApplication for the dock and its dialogs.
QTEST_MAIN(TestDravoFileLists)
#include "tst_dravo_file_lists.moc"
