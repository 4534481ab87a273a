// The Materials page and the ablation settings of the Dravo solver dock,
// offscreen: the material count, names and block assignment, the current
// material's property tables, permeabilities and decomposition-kinetics
// rows, the linear-solver edits of the ablation systems with their enabling
// rules, and the input file's material lines after the edits.
#include "dialogs/support/modalanswer.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/unstructured/dravo/dravoscopedialog.h"
#include "modules/unstructured/dravo/dravosolver.h"
#include "modules/unstructured/dravo/dravosolverdatadock.h"
#include "modules/unstructured/dravo/internal/dravosolverdatadockui.h"
#include "support/dravodockcase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>

namespace tst_dravo_materials {

using dravodockcase::hasKey;

namespace {

// Sets the text as typed: one text-edited signal.
void typeText(QLineEdit* edit, const QString& text)
{
    // QLineEdit::setText raises textChanged but not textEdited, so the signal that stands for
    // typing is emitted by hand, after the text is in place for handlers that read the editor.
    edit->setText(text);
    emit edit->textEdited(text);
}

// Sets the text and leaves the editor: one editing-finished signal.
void enterText(QLineEdit* edit, const QString& text)
{
    // The text goes in first because editingFinished carries no argument, so a handler has to read
    // it from the editor.
    edit->setText(text);
    emit edit->editingFinished();
}

// The list has one entry per column and a cell without an item counts as empty, so a row filled
// only in its first cell still compares as seven texts.
QStringList rowTexts(const QTableWidget* table, int row)
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << (table->item(row, c) ? table->item(row, c)->text() : QString());
    return out;
}

} // namespace

// One dock serves all tests, while init and cleanup give each test function, and each data row, a
// new case. No test may rely on keys or undo steps left by an earlier one.
class TestDravoMaterials : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before use, so the first case gets view 1901. cleanup passes the same value again,
    // which holds as long as no test changes it in between.
    qint64 m_nextView = 1900;
    std::unique_ptr<CDravoSolverDataDock> m_dock;
    // Valid from init until cleanup removes the case through the manager; this class does not
    // delete it.
    CDravoSimulation* m_case = nullptr;

    Ui::CDravoSolverDataDock* ui() const { return m_dock->form(); }
    CDravoSolver& solver() const { return m_case->getDravoSolver(); }
    int undoCount() const { return m_case->getUndoList().size(); }
    // The ids come in the case's block order, so index 0 is block1 and index 2 is block3.
    QVector<qint64> blocks() const { return m_case->getItemIdList(0); }
    QString materialKey(qint64 index, const char* field) const
    {
        // Keys carry the material's id and not its index. The two part ways once a material is
        // removed, so the id is looked up for each key.
        return QStringLiteral("Material.%1.%2").arg(solver().getMaterialId(index)).arg(QLatin1String(field));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A failed check here leaves initTestCase before the dock is made, and Qt Test then skips
        // the test functions.
        QVERIFY(dravodockcase::readVocabulary(m_dir.path()));
        m_dock = std::make_unique<CDravoSolverDataDock>(nullptr);
    }

    // A three-block ablation case bound to the shown dock.
    void init()
    {
        // Three empty lists make three blocks without BCs. The clamp to 3 and the block names in
        // the tests below rest on this number.
        m_case = dravodockcase::newCase(++m_nextView, {{}, {}, {}});
        // The last argument is the default; 1 differs from it, so the key is stored. It is set
        // before binding so that the first fill already shows the ablation state.
        m_case->getDravoSolver().setParameter(QStringLiteral("Physical.SimulationType"), qint64(1), qint64(0));
        // The dock has to be visible before it gets the id, since a hidden dock ignores
        // setSimulationId.
        m_dock->show();
        m_dock->setSimulationId(m_case->getId());
        m_dock->updateData();
        // The count can be edited because the case has more than one block; with a single block
        // the editor is disabled.
        QVERIFY(ui()->m_pMaterialCountE->isEnabled());
    }

    void cleanup()
    {
        // The dock is hidden before its case goes, and the next init binds it to a new id.
        m_dock->hide();
        SimulationManager()->removeSimulation(m_case->getId(), m_nextView);
        m_case = nullptr;
    }

    void cleanupTestCase() { m_dock.reset(); }

    // ---- Materials ------------------------------------------------------------------

    // The count is clamped to the blocks; fewer materials lose every key of
    // the removed ones in one step; a text that is no number writes nothing.
    void materialCount()
    {
        QLineEdit* count = ui()->m_pMaterialCountE;
        int undo = undoCount();
        // Five materials for three blocks clamp to 3, and the editor is corrected along with the
        // stored count.
        enterText(count, QStringLiteral("5"));
        QCOMPARE(count->text(), QStringLiteral("3"));
        QCOMPARE(solver().getMaterialCount(), qint64(3));
        // Default names count from 1 while indices count from 0, so index 1 is "Material 2".
        QCOMPARE(solver().getMaterialName(1), QStringLiteral("Material 2"));
        QCOMPARE(solver().getMaterialName(2), QStringLiteral("Material 3"));
        QCOMPARE(ui()->m_pCurrentMaterialCB->count(), 3);
        QCOMPARE(ui()->m_pMaterialBlocksTable->rowCount(), 3);
        // Two materials were added, yet the edit is a single undo step.
        QCOMPARE(undoCount(), undo + 1);
        // Entering the count that already stands must not add a step.
        enterText(count, QStringLiteral("3"));
        QCOMPARE(undoCount(), undo + 1);

        // Values are written straight to the solver, past the dock. The step count checked after
        // the "x" entry is still undo + 1, so these setters record no undo step of their own.
        solver().setMaterialVirginTable(2, QStringLiteral("v.dat"));
        // addMaterialAblationFile returns the index of the new component, which is passed on at
        // once as the row to fill. The removed materials thus own nested component keys as well as
        // plain ones.
        solver().setAblationComponentParameterList(2, solver().addMaterialAblationFile(2), {"1"});
        solver().setAblationComponentParameterList(1, solver().addMaterialAblationFile(1), {"2"});
        // The key prefixes are taken now, because after the removal indices 1 and 2 no longer lead
        // to these ids.
        const QString third = QStringLiteral("Material.%1").arg(solver().getMaterialId(2));
        const QString second = QStringLiteral("Material.%1").arg(solver().getMaterialId(1));
        // "x" does not convert, so the editor falls back to the stored 3 and no step is added.
        enterText(count, QStringLiteral("x"));
        QCOMPARE(solver().getMaterialCount(), qint64(3));
        QCOMPARE(count->text(), QStringLiteral("3"));
        QCOMPARE(undoCount(), undo + 1);

        undo = undoCount();
        // The lower end of the range is 1: entering 0 keeps the first material and removes the
        // other two in one step.
        enterText(count, QStringLiteral("0"));
        QCOMPARE(count->text(), QStringLiteral("1"));
        QCOMPARE(solver().getMaterialCount(), qint64(1));
        QCOMPARE(undoCount(), undo + 1);
        // The saved bytes are searched rather than single keys asked for, so a leftover nested key
        // is found too. The dot added to each prefix keeps an id such as 1 from matching 10.
        const QByteArray bytes = solver().saveToByteArray();
        for (const QString& removed : {second, third})
            QVERIFY2(!bytes.contains(removed.toLatin1() + '.'), qPrintable(removed));
        QCOMPARE(ui()->m_pCurrentMaterialCB->count(), 1);
    }

    // Renaming a row renames the box's entry and keeps the current material.
    void renameMaterial()
    {
        enterText(ui()->m_pMaterialCountE, QStringLiteral("2"));
        // Material 0 is current while row 1 is renamed, so a box that is refilled and loses its
        // selection would show up in the last check.
        ui()->m_pCurrentMaterialCB->setCurrentIndex(0);
        const int undo = undoCount();
        // Changing the item's text makes the table report a changed item, as an edit in the cell
        // would.
        ui()->m_pMaterialBlocksTable->item(1, 0)->setText(QStringLiteral("Carbon"));
        QCOMPARE(undoCount(), undo + 1);
        QCOMPARE(solver().getParameterString(materialKey(1, "Name"), QString()), QStringLiteral("Carbon"));
        QCOMPARE(ui()->m_pCurrentMaterialCB->itemText(1), QStringLiteral("Carbon"));
        QCOMPARE(ui()->m_pCurrentMaterialCB->currentIndex(), 0);
    }

    // The dialog offers the case's blocks, the other material's disabled;
    // OK stores the checked ones in the case's order; Cancel stores nothing;
    // a deleted block's id shows as "Block <id>" and drops out at OK.
    void assignBlocks()
    {
        enterText(ui()->m_pMaterialCountE, QStringLiteral("2"));
        const QVector<qint64> ids = blocks();
        // Block2 goes to the second material. The first gets block3 and the id 17, which belongs
        // to no block of this case.
        solver().setMaterialBlockList(1, {ids[1]});
        solver().setMaterialBlockList(0, {ids[2], 17});
        // The lists were set behind the dock's back, so the table has to be refilled by hand.
        m_dock->refreshMaterialBlocksTable();
        // The names follow the stored order, and the id without a block is still listed.
        QCOMPARE(ui()->m_pMaterialBlocksTable->item(0, 1)->text(), QStringLiteral("block3, Block 17"));
        // The cell is not editable, since the assignment is made through the dialog.
        QVERIFY(!(ui()->m_pMaterialBlocksTable->item(0, 1)->flags() & Qt::ItemIsEditable));

        // A double click on a name opens nothing.
        const QByteArray bytes = solver().saveToByteArray();
        // Column 0 holds the name, and only the blocks column opens the dialog. No answer is
        // prepared for this click.
        QMetaObject::invokeMethod(ui()->m_pMaterialBlocksTable, "cellDoubleClicked", Q_ARG(int, 0), Q_ARG(int, 0));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        {
            // The answer must exist before the signal is emitted, because it runs while the
            // emitting call waits in the dialog. It checks a box first, so that Cancel has a
            // change to discard.
            const auto answer = std::make_unique<CModalAnswer>([](QWidget* window) {
                window->findChild<QCheckBox*>()->setChecked(true);
                for (QPushButton* b : window->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Cancel"))
                        b->click();
            });
            emit ui()->m_pMaterialBlocksTable->cellDoubleClicked(0, 1);
            // Without this check the byte comparison below would also pass if no dialog had
            // opened.
            QVERIFY(answer->m_answered);
        }
        QCOMPARE(solver().saveToByteArray(), bytes);

        QStringList shown;
        QString title;
        const int undo = undoCount();
        {
            // Each box is noted before it is checked, so the list holds the state the dialog
            // opened with.
            const auto answer = std::make_unique<CModalAnswer>([&](QWidget* window) {
                title = window->windowTitle();
                for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
                    shown << QStringLiteral("%1 %2 %3 %4")
                                 .arg(box->text())
                                 .arg(box->isEnabled() ? "enabled" : "disabled")
                                 .arg(box->isChecked() ? "checked" : "unchecked")
                                 .arg(box->toolTip());
                    // Only enabled boxes are checked, so block2 stays with the other material.
                    if (box->isEnabled())
                        box->setChecked(true);
                }
                for (QPushButton* b : window->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("OK"))
                        b->click();
            });
            emit ui()->m_pMaterialBlocksTable->cellDoubleClicked(0, 1);
            QVERIFY(answer->m_answered);
        }
        QCOMPARE(title, QStringLiteral("Assign Blocks to Material 1"));
        // The blank at the end of the first and third text is the separator before an empty tool
        // tip.
        QCOMPARE(shown, (QStringList{"block1 enabled unchecked ",
                                     "block2 disabled unchecked Already assigned to another material",
                                     "block3 enabled checked "}));
        QCOMPARE(undoCount(), undo + 1);
        // The list was block3 and 17; it is now block1 and block3. The new order is that of the
        // case, and 17 has gone because no box stood for it.
        QCOMPARE(solver().getMaterialBlockList(0), (QVector<qint64>{ids[0], ids[2]}));
        QCOMPARE(solver().getMaterialBlockList(1), QVector<qint64>{ids[1]});
        QCOMPARE(ui()->m_pMaterialBlocksTable->item(0, 1)->text(), QStringLiteral("block1, block3"));
    }

    // Items dropped on the parameter tables add nothing.
    void dropsAddNothing()
    {
        CIdDragPayload payload;
        payload.m_nSimulationId = m_case->getId();
        payload.m_itemIdList = blocks();
        // The mime data is owned here and only lent to the handler, so one object serves all three
        // tables.
        std::unique_ptr<QMimeData> mime(payload.toMimeData());
        const QByteArray bytes = solver().saveToByteArray();
        for (qint64 table : {DravoTable_OutputParameters, DravoTable_LogParameters, DravoTable_TableParameters})
            m_dock->handleMimeData(table, mime.get());
        // A picked point must leave the settings alone too, so it is covered by the same byte
        // comparison.
        m_dock->handleMouseClick(DVector3D(1, 2, 3), IVector3D(0, 0, 0));
        QCOMPARE(solver().saveToByteArray(), bytes);
    }

    // ---- Ablation ---------------------------------------------------------------------

    // Type and recession enable the systems' edits; the box stores its flag.
    void ablationEnabling()
    {
        // Type 1 comes from init and recession is on by default, so all the ablation systems start
        // enabled.
        QVERIFY(ui()->m_pablation_decompositionRtolE->isEnabled());
        QVERIFY(ui()->m_pAblation_gas_typeIPcTypeE->isEnabled());
        QVERIFY(ui()->m_pAblation_grid_movementKspTypeE->isEnabled());
        // Recession governs the grid movement system alone. Its default is true, so switching it
        // off is what stores a key.
        ui()->m_pSurfaceRecessionB->click();
        QVERIFY(!ui()->m_pAblation_grid_movementKspTypeE->isEnabled());
        QVERIFY(!ui()->m_pAblation_grid_movementMaxIterE->isEnabled());
        QCOMPARE(solver().getParameterBool(QStringLiteral("Physical.SurfaceRecession"), true), false);
        // Heat transfer switches the ablation systems off but keeps the energy system, which both
        // types use.
        ui()->m_pSimulationTypeCB->setCurrentIndex(0);
        QVERIFY(!ui()->m_pablation_decompositionRtolE->isEnabled());
        QVERIFY(ui()->m_pAblation_energy_eqRtolE->isEnabled());
        // Back in ablation the gas system returns, while grid movement still follows the recession
        // flag that is off.
        ui()->m_pSimulationTypeCB->setCurrentIndex(1);
        QVERIFY(ui()->m_pAblation_gas_typeIRtolE->isEnabled());
        QVERIFY(!ui()->m_pAblation_grid_movementRtolE->isEnabled());
        // The second click restores the default true, so the key disappears instead of being
        // stored as true.
        ui()->m_pSurfaceRecessionB->click();
        QVERIFY(ui()->m_pAblation_grid_movementRtolE->isEnabled());
        QVERIFY(!hasKey(solver(), QStringLiteral("Physical.SurfaceRecession")));
    }

    void solverEdits_data()
    {
        // The key column lacks its "Numerical." prefix. The stored column is the value expected
        // after the edit, and an invalid QVariant means that the key must be gone.
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("tolerance") << "m_pablation_decompositionRtolE" << "Ablation_decomposition.Rtol" << "1e-8"
                                   << QVariant(1e-8);
        // The expected 0.5 is the value that the test stores before the edit, so it stands for a
        // refused text.
        QTest::newRow("tolerance, letters") << "m_pablation_decompositionRtolE" << "Ablation_decomposition.Rtol"
                                            << "abc" << QVariant(0.5);
        QTest::newRow("tolerance, inf") << "m_pAblation_gas_typeIRtolE" << "Ablation_gas_typeI.Rtol" << "inf"
                                        << QVariant(0.5);
        QTest::newRow("iterations") << "m_pAblation_energy_eqIterE" << "Ablation_energy_eq.MaxIter" << "250"
                                    << QVariant(250.0);
        QTest::newRow("iterations, empty") << "m_pAblation_grid_movementMaxIterE" << "Ablation_grid_movement.MaxIter"
                                           << "" << QVariant();
        // A single blank is not empty: it is stored as it is, whereas the next row's empty text
        // unsets the key. The key ends in KspTyp, without an e, and has to be spelled that way.
        QTest::newRow("ksp type, blank") << "m_pAblation_gas_typeIKspTypeE" << "Ablation_gas_typeI.KspTyp" << " "
                                         << QVariant(" ");
        QTest::newRow("ksp type, empty") << "m_pAblation_gas_typeIKspTypeE" << "Ablation_gas_typeI.KspTyp" << ""
                                         << QVariant();
        QTest::newRow("pc type") << "m_pAblation_grid_movementPcTypeE" << "Ablation_grid_movement.PcType" << "ilu"
                                 << QVariant("ilu");
    }

    // Each typed text that converts is stored, one step each; an empty text
    // unsets; one that does not convert keeps the stored 0.5 or text.
    void solverEdits()
    {
        QFETCH(QString, editor);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QVariant, stored);
        auto* edit = m_dock->findChild<QLineEdit*>(editor);
        QVERIFY(edit);
        const QString fullKey = QStringLiteral("Numerical.") + key;
        // The suffix of the key tells numbers from texts: "Ablation_gas_typeI.Rtol" is a number,
        // while "KspTyp" and "PcType" hold texts.
        const bool number = !key.endsWith(QLatin1String("Typ")) && !key.endsWith(QLatin1String("Type"));
        // The key is filled first with a value other than its default, so that refusing, replacing
        // and unsetting can be told apart.
        if (number)
            solver().setParameter(fullKey, 0.5, 999999.0);
        else
            solver().setParameter(fullKey, QStringLiteral("gmres"), QString());
        const int undo = undoCount();
        typeText(edit, text);
        // Only a refused number expects 0.5 again. An invalid QVariant also differs from 0.5, so
        // unsetting counts as one step.
        const bool changed = stored != QVariant(0.5);
        QCOMPARE(undoCount(), undo + (changed ? 1 : 0));
        if (!stored.isValid())
            QVERIFY(!hasKey(solver(), fullKey));
        else if (number)
            QCOMPARE(solver().getParameterDouble(fullKey, -1), stored.toDouble());
        else
            QCOMPARE(solver().getParameterString(fullKey, QString()), stored.toString());
    }

    // The current material's tables, numbers and kinetics rows.
    void materialValues()
    {
        enterText(ui()->m_pMaterialCountE, QStringLiteral("2"));
        int undo = undoCount();
        // The path is stored on leaving the editor and keeps its leading blank, while the numbers
        // below are stored as they are typed.
        enterText(ui()->m_pCharTableE, QStringLiteral(" char.dat"));
        typeText(ui()->m_pPermVE, QStringLiteral("1e-12"));
        typeText(ui()->m_pPorosityE, QStringLiteral("nan"));
        typeText(ui()->m_pPermCE, QStringLiteral("0.25"));
        // Four edits give three steps, because "nan" is refused and leaves no porosity key.
        QCOMPARE(undoCount(), undo + 3);
        QCOMPARE(solver().getMaterialCharTable(0), QStringLiteral(" char.dat"));
        QCOMPARE(solver().getMaterialPermV(0), 1e-12);
        QVERIFY(!hasKey(solver(), materialKey(0, "Porosity")));

        // A cancelled browse changes nothing.
        {
            // The answer takes a plain window as well as a QDialog, so that the browse ends
            // whichever kind the platform shows.
            const auto answer = std::make_unique<CModalAnswer>([](QWidget* window) {
                QCOMPARE(window->windowTitle(), QStringLiteral("Select Char Table Path"));
                if (auto* dialog = qobject_cast<QDialog*>(window))
                    dialog->reject();
                else
                    window->close();
            });
            ui()->m_pCharTableB->click();
            QVERIFY(answer->m_answered);
        }
        QCOMPARE(ui()->m_pCharTableE->text(), QStringLiteral(" char.dat"));
        QCOMPARE(solver().getMaterialCharTable(0), QStringLiteral(" char.dat"));

        // Three components; the first edit of the new one stores all seven
        // cells; removing the middle keeps the others' ids.
        CTableWidget* table = ui()->m_pAblationFilesTable;
        for (int i = 0; i < 3; ++i)
            ui()->m_pAddAblationFilesB->click();
        QCOMPARE(table->rowCount(), 3);
        // The newest row becomes the current one.
        QCOMPARE(table->currentRow(), 2);
        undo = undoCount();
        // Only the first cell is set, yet the whole row is stored: "0.8" and six empty texts.
        table->setItem(2, 0, new QTableWidgetItem(QStringLiteral("0.8")));
        QCOMPARE(undoCount(), undo + 1);
        QCOMPARE(solver().getAblationComponentParameterList(0, 2),
                 (QStringList{"0.8", "", "", "", "", "", ""}));
        // The id is noted before the middle row goes. Afterwards index 1 must have this id, which
        // shows that entries move up without being numbered anew.
        const qint64 lastId = solver().getAblationComponentId(0, 2);
        table->setCurrentCell(1, 0);
        undo = undoCount();
        ui()->m_pRemoveAblationFilesB->click();
        QCOMPARE(undoCount(), undo + 1);
        QCOMPARE(solver().getAblationComponentCount(0), qint64(2));
        QCOMPARE(solver().getAblationComponentId(0, 1), lastId);
        QCOMPARE(rowTexts(table, 1).first(), QStringLiteral("0.8"));

        // Deleting selected cells empties them in one step.
        table->setCurrentCell(1, 0);
        undo = undoCount();
        // The delete request names the table by its id next to the cells, and it empties the cell
        // without removing the row.
        m_dock->SlotDeleteItem({table->item(1, 0)}, DravoTable_AblationFiles);
        QCOMPARE(undoCount(), undo + 1);
        QCOMPARE(solver().getAblationComponentParameterList(0, 1).first(), QString());

        // Another material shows only its own values and rows.
        ui()->m_pCurrentMaterialCB->setCurrentIndex(1);
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(ui()->m_pCharTableE->text(), QString());
        QCOMPARE(ui()->m_pPermVE->text(), QString());
        // The list has one entry for seven columns, and the refresh shows the missing ones as
        // empty cells.
        solver().setAblationComponentParameterList(1, solver().addMaterialAblationFile(1), {"9"});
        m_dock->refreshCurrentMaterialData();
        QCOMPARE(rowTexts(table, 0), (QStringList{"9", "", "", "", "", "", ""}));
        ui()->m_pCurrentMaterialCB->setCurrentIndex(0);
        QCOMPARE(ui()->m_pPermVE->text(), QStringLiteral("1e-12"));
        QCOMPARE(ui()->m_pPermCE->text(), QStringLiteral("0.25"));

        // The fills write nothing; the input file's lines of the material.
        const QByteArray bytes = solver().saveToByteArray();
        // Refilling the dock and switching materials set many editors, and none of that may come
        // back as an edit.
        undo = undoCount();
        m_dock->updateData();
        ui()->m_pCurrentMaterialCB->setCurrentIndex(1);
        QCOMPARE(solver().saveToByteArray(), bytes);
        QCOMPARE(undoCount(), undo);
        solver().setParameter(QStringLiteral("#SimulationId"), m_case->getId(), qint64(-1));
        QString text;
        QTextStream stream(&text);
        QVERIFY(solver().exportInputFile(stream));
        stream.flush();
        // The first section is that of Material 1. Two blanks follow "-char" because the stored
        // path starts with one, and there is no porosity line because "nan" was refused.
        const int from = text.indexOf(QStringLiteral("--material\n"));
        QVERIFY(from >= 0);
        QVERIFY2(text.mid(from).startsWith(QStringLiteral("--material\n\t-name Material 1\n\t-component component.end\n"
                                                          "\t-char  char.dat\n\t-perm.v 1e-12\n\t-perm.c 0.25\n\n")),
                 qPrintable(text.mid(from, 200)));
    }
};

} // namespace tst_dravo_materials

using tst_dravo_materials::TestDravoMaterials;

// The macro supplies the main function with a QApplication, which the widgets need. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDravoMaterials)
#include "tst_dravo_materials.moc"
