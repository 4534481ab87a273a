// The Plot3D import dialog driven as a user would: real grid, Q and function
// files written here, a FieldView restart set from the fixture generator,
// file dialogs answered through the dialog's chooser and every other modal
// window (grid selection, variable naming, message boxes) from timers.

#include "analysis/customdatawidget.h"
#include "core/ivector3d.h"
#include "core/preferences.h"
#include "dialogs/listdialog.h"
#include "dialogs/multiplerenamingdialog.h"
#include "dialogs/support/modalanswer.h"
#include "modules/plot3d/plot3ddialog.h"
#include "support/fixtures.h"
#include "support/plot3dfiles.h"
#include "support/widgetimage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace tst_plot3ddialog {

using namespace plot3dfiles;

namespace {

// Dimensions of the wing files. Three grids make 0, 1 and 2 the valid block indices, so 3 is the
// first index beyond the end and -1 the first below it.
const QVector<IVector3D> kDims3 = {IVector3D(3, 2, 2), IVector3D(2, 2, 2), IVector3D(4, 3, 2)};
// The same three sizes with the first two swapped. The grid count and the total number of points
// equal those of kDims3, so a check that compared totals alone would not tell the two apart.
const QVector<IVector3D> kReordered = {IVector3D(2, 2, 2), IVector3D(3, 2, 2), IVector3D(4, 3, 2)};
// Five grids of different sizes, used where the number of chosen blocks has to differ from the
// number of grids, as in "3 / 5 grids".
const QVector<IVector3D> kDims5 = {IVector3D(2, 2, 2), IVector3D(3, 2, 2), IVector3D(2, 3, 2), IVector3D(2, 2, 3),
                                   IVector3D(3, 3, 2)};

// Row addresses and button indices of the tree's push buttons.
const QPoint kAddPair(0, -1);
// Button addresses count the sections differently from getItem(). Here 2 is functions, 3 FieldView
// and 4 display, while getItem() and getItemLineEdit() use 0 for the pairs, 1 for FieldView and 2
// for display. A y of -1 stands for the section's header row rather than a row below it.
const QPoint kAddFunction(2, -1);
const QPoint kFieldView(3, -1);
const QPoint kDisplay(4, -1);
// Takes the id stored in the row's address, not its position. Ids start at 1 and survive the
// deletion of other pairs, so after pair 1 is deleted the pair at position 0 is still addressed by
// gridRow(2).
QPoint gridRow(qint64 pairId) { return QPoint(0, int(pairId)); }
QPoint qRow(qint64 pairId) { return QPoint(1, int(pairId)); }
QPoint functionRow(qint64 rowId) { return QPoint(2, int(rowId)); }

// The file dialog's answers, one per question, "" for a cancel.
struct SChooser
{
    // Taken from the front, one per question. Once the list is empty the chooser returns an empty
    // string, which counts as a cancel.
    QStringList answers;
    QStringList captions;
    QStringList filters;
    QStringList directories;
};

// Returns null for a null item, and also when column 0 holds no widget or one of another class, so
// callers can pass the result of getItem() unchecked. The item must already belong to a tree.
CCustomDataWidget* rowWidget(QTreeWidgetItem* item)
{
    return item ? qobject_cast<CCustomDataWidget*>(item->treeWidget()->itemWidget(item, 0)) : nullptr;
}

QString rowText(QTreeWidgetItem* item)
{
    CCustomDataWidget* row = rowWidget(item);
    return row && !row->getLineEditList().isEmpty() ? row->getLineEditList().first()->text() : QStringLiteral("<none>");
}

// What the tree shows of each pair: grid text, Q text, then the function texts.
QStringList pairTexts(const CPlot3DDialog& dialog, int pair)
{
    // The pair is given by position here, unlike in gridRow() and qRow(): position 0 is the pair
    // with id 1 in a freshly filled dialog.
    QTreeWidgetItem* grid = dialog.getItem(0, pair);
    if (!grid)
        return {};
    // Under a grid row, child 0 is the Q row and child 1 the parent of the function rows. The
    // result is therefore grid at index 0, Q at 1 and functions from 2 on, which is why tests use
    // value(1) and mid(2).
    QStringList texts{rowText(grid), rowText(grid->child(0))};
    QTreeWidgetItem* functions = grid->child(1);
    for (int k = 0; k < functions->childCount(); ++k)
        texts << rowText(functions->child(k));
    return texts;
}

// Reads the ids out of the row addresses in display order, so a test can see both which pairs are
// left and whether they kept their ids.
QVector<qint64> pairIds(const CPlot3DDialog& dialog)
{
    QVector<qint64> ids;
    QTreeWidgetItem* header = dialog.getItem(0, -1);
    for (int i = 0; i < header->childCount(); ++i)
        ids << rowWidget(header->child(i))->getAddress().y();
    return ids;
}

// The id of the k-th function row under a pair.
qint64 functionRowId(const CPlot3DDialog& dialog, int pair, int k)
{
    return rowWidget(dialog.getItem(0, pair)->child(1)->child(k))->getAddress().y();
}

// A pack without a file name adds an empty string instead of being skipped. A pair without a Q
// file thus keeps its place, and the Q names stay aligned with the grid names.
QStringList fileNames(const QVector<CDataPack>& packs)
{
    QStringList names;
    for (const CDataPack& pack : packs)
        names << pack.getParameterString(QStringLiteral("FileName"), QString());
    return names;
}

// Looks the box up by object name, because its text changes with the number of transient files.
QCheckBox* transientBox(CPlot3DDialog& dialog)
{
    return dialog.findChild<QCheckBox*>(QStringLiteral("m_pTransientCB"));
}

// Looks the box up by its caption, so a change of that text makes this return null and the tests
// that tick the box fail.
QCheckBox* noDataBox(CPlot3DDialog& dialog)
{
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (box->text() == QStringLiteral("No Data Read"))
            return box;
    }
    return nullptr;
}

// Accepts the grid selection with every grid chosen, or cancels it.
void answerGridSelection(QWidget* window, bool accept)
{
    // A failing QVERIFY in a helper leaves the helper and not the test, so callers continue after
    // it. The selection itself is never touched: accepting takes whatever the list has
    // preselected, which the tests then expect to be 3 of 3 grids.
    auto* list = qobject_cast<CListDialog*>(window);
    QVERIFY(list);
    if (accept)
        list->m_pOKB->click();
    else
        list->reject();
}

// Accepts the naming dialog with the names it proposes, or cancels it.
void answerNaming(QWidget* window, bool accept)
{
    auto* naming = qobject_cast<CMultipleRenamingDialog*>(window);
    QVERIFY(naming);
    if (accept)
        naming->accept();
    else
        naming->reject();
}

} // namespace

// Each test builds its own dialog, but all of them share the data files written once by
// initTestCase(), and the chooser, which is static state of CPlot3DDialog. A test must call
// answer() before each button press that asks for a file; otherwise the question is answered with
// a cancel.
class TestPlot3DDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Stands in for the user's configuration folder, so the recent directory that the dialog
    // stores does not end up among the user's own settings.
    QTemporaryDir m_config;
    SChooser m_chooser;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Replaces the whole record, not just the answers. Captions and filters read afterwards
    // therefore belong to the questions asked since this call.
    void answer(const QStringList& answers) { m_chooser = SChooser{answers, {}, {}, {}}; }

    // The dialog after setData with the given pairs, no function files.
    static void fill(CPlot3DDialog& dialog, const QStringList& grids, const QVector<qint64>& blocks,
                     const QStringList& qs)
    {
        // The blocks apply to the first grid file alone; further pairs start without any. The
        // final false leaves transient reading off.
        dialog.setData(grids, blocks, qs, {}, {}, false);
    }

    // Presses OK; the title and text of the message it showed ("" when it accepted).
    static QPair<QString, QString> pressOK(CPlot3DDialog& dialog)
    {
        // The recorder has to exist before the click, since a message box blocks inside the slot
        // until it is answered. The result is reset first because some tests press OK repeatedly
        // on one dialog, and an earlier acceptance would otherwise be mistaken for a new one.
        CMessageBoxRecorder box;
        dialog.setResult(QDialog::Rejected);
        dialog.on_m_pOKB_clicked();
        // Without a message there are two outcomes: empty strings when the dialog accepted, or
        // "<not accepted>" as title when it did neither. A silent refusal therefore fails a
        // comparison with the empty pair.
        if (!box.m_answered)
            return {dialog.result() == QDialog::Accepted ? QString() : QStringLiteral("<not accepted>"), QString()};
        return {box.m_title, box.m_text};
    }

    // Presses a push button of the tree, answering the modal window it opens.
    static bool press(CPlot3DDialog& dialog, QPoint address, qint64 button,
                      std::function<void(QWidget*)> modal = nullptr)
    {
        // On header rows button 0 adds or loads a file; on grid, Q and function rows button 0
        // deletes and button 1 chooses a file. Without a modal handler nothing is waited for and
        // the result is true.
        if (!modal) {
            dialog.SlotPushButtonClicked(address, button);
            return true;
        }
        // Set up before the click, because the slot does not return while its modal window is
        // open. The result tells whether a window was answered, so QVERIFY(press(...)) also proves
        // that it came up.
        CModalAnswer answer(std::move(modal));
        dialog.SlotPushButtonClicked(address, button);
        return answer.m_answered;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_config.isValid());
        // Set before any test creates a dialog, so that preferences read or written later already
        // see the temporary folder.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        // The function captures this and is stored statically, so it would outlive the test
        // object. cleanupTestCase() removes it again for that reason.
        CPlot3DDialog::setFileChooser([this](const QString& caption, const QString& directory,
                                             const QString& filter) {
            m_chooser.captions << caption;
            m_chooser.directories << directory;
            m_chooser.filters << filter;
            return m_chooser.answers.isEmpty() ? QString() : m_chooser.answers.takeFirst();
        });
        // wing.x, wing.q and the three function files share kDims3 and fit together. The fifth
        // argument of writeFile() is the number of variables: 5 for Q files, and 2, 3 and 1 for
        // wing.f, more.f and last.f, which the variable names in the tests must match.
        QVERIFY(writeGrid(path("wing.x"), kDims3));
        QVERIFY(writeFile(path("wing.q"), kDims3, false, 1, 5, true));
        QVERIFY(writeFile(path("reordered.q"), kReordered, false, 1, 5, true));
        // tail.x and tail.q fit each other but not the wing files, from which they differ in block
        // order alone. Swapping one grid file for the other thus produces a pair that is readable
        // but mismatched.
        QVERIFY(writeGrid(path("tail.x"), kReordered, 2));
        QVERIFY(writeFile(path("tail.q"), kReordered, false, 3, 5, true));
        QVERIFY(writeFile(path("wing.f"), kDims3, false, 4, 2));
        QVERIFY(writeFile(path("more.f"), kDims3, false, 5, 3));
        QVERIFY(writeFile(path("last.f"), kDims3, false, 6, 1));
        QVERIFY(QDir(m_dir.path()).mkpath("series"));
        // Writes two grid files but three Q files, run0001 to run0003. The unequal counts let a
        // test see from the number alone which of the two series the dialog is reporting.
        for (int n = 1; n <= 3; ++n) {
            if (n <= 2)
                QVERIFY(writeGrid(path(QStringLiteral("series/run%1.x").arg(n, 4, 10, QLatin1Char('0'))), kDims5));
            QVERIFY(writeFile(path(QStringLiteral("series/run%1.q").arg(n, 4, 10, QLatin1Char('0'))), kDims5, false,
                              n, 5, true));
        }
    }

    void cleanupTestCase() { CPlot3DDialog::setFileChooser(nullptr); }

    // ---- Row texts, probing and result packs --------------------------------

    void displayText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("text");
        // Three chosen of the five grids in kDims5, plus the length of the series. The row below
        // has an empty series, and then the transient part is left out altogether rather than
        // shown as 0.
        QTest::newRow("grid in a series") << "Plot3D" << true << "/cases/wing.x" << 3 << 12
                                          << "/cases/wing.x\t(3 / 5 grids, 12 transient files)";
        QTest::newRow("grid alone") << "Plot3D" << true << "/cases/wing.x" << 0 << 0 << "/cases/wing.x\t(0 / 5 grids)";
        // Three blocks are passed in here too, but the text for a Q file has no "3 /" part: blocks
        // are chosen on the grid file, and a Q row reports its total.
        QTest::newRow("Q file counts every grid") << "Q" << true << "/cases/wing.q" << 3 << 2
                                                  << "/cases/wing.q\t(5 grids, 2 transient files)";
        QTest::newRow("function file") << "Function" << true << "f.f" << 0 << 0 << "f.f\t(5 grids)";
        // An invalid pack gives an empty text even though it has a name, grids and blocks; the
        // next row shows that a valid pack without a name does the same.
        QTest::newRow("invalid pack") << "Plot3D" << false << "/cases/wing.x" << 3 << 0 << "";
        QTest::newRow("no file name") << "Q" << true << "" << 0 << 0 << "";
    }
    void displayText()
    {
        QFETCH(QString, kind);
        QFETCH(bool, valid);
        QFETCH(QString, file);
        QFETCH(int, chosen);
        QFETCH(int, series);
        QFETCH(QString, text);
        CDataPack pack;
        pack.setParameter("FileName", file, QString());
        pack.setParameter("IsValid", valid, true);
        pack.setParameter("GridDimList", kDims5, QVector<IVector3D>());
        // Builds the indices 0 to chosen - 1, so 3 gives {0, 1, 2}. With 0 the list stays empty,
        // which must read as "0 / 5 grids" and not as every grid.
        QVector<long long> blocks;
        for (int i = 0; i < chosen; ++i)
            blocks << i;
        pack.setParameter("FileIndexList", blocks, QVector<long long>());
        QStringList files;
        for (int i = 0; i < series; ++i)
            files << QStringLiteral("run%1").arg(i);
        pack.setParameter("TransientFileList", files, QStringList());
        CPlot3DDialog dialog(nullptr);
        QCOMPARE(dialog.getDisplayText(pack, kind), text);
    }

    // setData probes the files: the series next to them, the row texts, the
    // transient box, and the packs read back without showing the dialog.
    void setDataProbesSeries()
    {
        CPlot3DDialog dialog(nullptr);
        const QString grid = path("series/run0001.x");
        const QString q = path("series/run0001.q");
        dialog.setData(grid, {0, 2, 4}, q, {}, {}, true);
        QCOMPARE(pairTexts(dialog, 0), (QStringList{grid + "\t(3 / 5 grids, 2 transient files)",
                                                    q + "\t(5 grids, 3 transient files)"}));
        QCOMPARE(pairIds(dialog), (QVector<qint64>{1}));
        // isHidden() is used because this dialog is never shown: isVisible() would be false for
        // every child, whereas isHidden() reflects whether the box itself was hidden.
        QVERIFY(!transientBox(dialog)->isHidden());
        // The grid series has two files and the Q series three, and the box reports three. Once
        // the Q file is removed below, it falls back to the two grid files.
        QCOMPARE(transientBox(dialog)->text(), QStringLiteral("Read transient data (3 files)"));
        QVERIFY(transientBox(dialog)->isChecked());
        QVERIFY(dialog.getIsTransient());
        QCOMPARE(dialog.getGridInfoList().first().getParameterIntList("FileIndexList", {}),
                 (QVector<long long>{0, 2, 4}));

        // Removing the Q file leaves the grid series of two time codes.
        press(dialog, qRow(1), 0);
        QCOMPARE(pairTexts(dialog, 0).value(1), QString());
        QCOMPARE(transientBox(dialog)->text(), QStringLiteral("Read transient data (2 files)"));
        // The list still has one entry per pair; removing a Q file empties its name but does not
        // shorten the list.
        QCOMPARE(dialog.getQInfoList().size(), 1);
        QVERIFY(dialog.getQInfoList().first().getParameterString("FileName", QString()).isEmpty());
    }

    void noSeriesHidesTransientBox()
    {
        CPlot3DDialog dialog(nullptr);
        dialog.setData(path("wing.x"), {0, 1, 2}, path("wing.q"), {}, {}, true);
        QVERIFY(transientBox(dialog)->isHidden());
        // The hidden box stays ticked, as setData() asked for transient reading. The tick alone is
        // not enough: after OK, getIsTransient() is false because there is no series.
        QVERIFY(transientBox(dialog)->isChecked());
        QCOMPARE(pressOK(dialog), qMakePair(QString(), QString()));
        QVERIFY(!dialog.getIsTransient());
    }

    // Function files: given names are kept, a file that is no function file
    // is left out without message.
    void setDataFunctionFiles()
    {
        CPlot3DDialog dialog(nullptr);
        // The name lists go with the files by position. wing.q is dropped together with its own
        // empty list, so {"a", "b", "c"} stays with more.f although that file moves from index 2
        // to index 1.
        dialog.setData(path("wing.x"), {0}, path("wing.q"), {path("wing.f"), path("wing.q"), path("more.f")},
                       {{"p", "T"}, {}, {"a", "b", "c"}}, false);
        QCOMPARE(fileNames(dialog.getFunctionInfoList()), (QStringList{path("wing.f"), path("more.f")}));
        QCOMPARE(dialog.getFunctionInfoList().at(1).getParameterStringList("VariableNameList", {}),
                 (QStringList{"a", "b", "c"}));
        QCOMPARE(pairTexts(dialog, 0).mid(2),
                 (QStringList{path("wing.f") + "\t(3 grids)", path("more.f") + "\t(3 grids)"}));
    }

    void resultPacks()
    {
        CPlot3DDialog dialog(nullptr);
        // The default value comes back when a parameter is absent. "none" here and "absent" below
        // thus prove that the entry was not set, which an empty default could not distinguish from
        // an empty entry.
        QCOMPARE(dialog.getPlot3DInfo().getParameterString("FileName", "none"), QStringLiteral("none"));
        fill(dialog, {path("wing.x")}, {0}, {path("wing.q")});
        // A single pair sets no FileNameList; the list appears once there are several pairs, while
        // FileName keeps naming the first file.
        QCOMPARE(dialog.getPlot3DInfo().getParameterStringList("FileNameList", {"absent"}), QStringList{"absent"});
        // The same grid and Q file may occur in more than one pair, and the missing second Q file
        // keeps an empty place so that index 1 still means tail.x.
        fill(dialog, {path("wing.x"), path("tail.x"), path("wing.x")}, {0}, {path("wing.q"), QString(), path("wing.q")});
        QCOMPARE(dialog.getPlot3DInfo().getParameterString("FileName", QString()), path("wing.x"));
        QCOMPARE(dialog.getPlot3DInfo().getParameterStringList("FileNameList", {}),
                 (QStringList{path("wing.x"), path("tail.x"), path("wing.x")}));
        QCOMPARE(dialog.getQInfo().getParameterStringList("FileNameList", {}),
                 (QStringList{path("wing.q"), QString(), path("wing.q")}));
        // The ids start at 1 again although the dialog had been filled before, so ids must not be
        // kept across a call of setData().
        QCOMPARE(pairIds(dialog), (QVector<qint64>{1, 2, 3}));
        // Later grid files get no blocks.
        QCOMPARE(dialog.getGridInfoList().at(1).getParameterIntList("FileIndexList", {}), QVector<long long>());
    }

    void setLoadedFilesShowsNames()
    {
        CPlot3DDialog dialog(nullptr);
        // These names are for show: the rows display the bare file name with the full path as tool
        // tip, but the getters below stay empty and nothing counts as loaded. The paths need not
        // exist.
        dialog.setLoadedFiles("/cases/one/view~analyze.disp", "/cases/two/case.dat");
        QCOMPARE(dialog.getItemLineEdit(2, 0), QStringLiteral("view~analyze.disp"));
        QCOMPARE(dialog.getItemLineEdit(1, 0), QStringLiteral("case.dat"));
        QCOMPARE(rowWidget(dialog.getItem(2, 0))->getLineEditList().first()->toolTip(),
                 QStringLiteral("/cases/one/view~analyze.disp"));
        QVERIFY(dialog.getDisplayFile().isEmpty());
        QVERIFY(dialog.getFieldViewFile().isEmpty());
        QVERIFY(!dialog.getIsFieldViewLoaded());
        QCOMPARE(dialog.getItemLineEdit(0, 0), QString());
        // Addresses outside the tree give a null item instead of a neighbouring one, for the
        // section (5) as well as for the row (3).
        QVERIFY(!dialog.getItem(5, -1));
        QVERIFY(!dialog.getItem(1, 3));
    }

    // ---- OK check -----------------------------------------------------------

    void okCheck_data()
    {
        QTest::addColumn<QStringList>("grids");
        QTest::addColumn<QVector<qint64>>("blocks");
        QTest::addColumn<QStringList>("qs");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString wing = path("wing.x");
        // The order of the blocks is free: {2, 0} is accepted as it stands.
        QTest::newRow("valid pair") << QStringList{wing} << QVector<qint64>{2, 0} << QStringList{path("wing.q")}
                                    << "" << "";
        QTest::newRow("no grid file") << QStringList{} << QVector<qint64>{} << QStringList{} << "Grid File"
                                      << "Please select a valid grid file";
        QTest::newRow("first grid not a grid") << QStringList{path("wing.q")} << QVector<qint64>{0} << QStringList{}
                                               << "Grid File" << "Please select a valid grid file";
        // The block list {0} belongs to wing.x, so tail.x is left with none. An empty choice is
        // refused for later pairs too and the message names the file concerned.
        QTest::newRow("second pair without blocks")
            << QStringList{wing, path("tail.x")} << QVector<qint64>{0} << QStringList{} << "Grid File"
            << "Please select the blocks for " + path("tail.x");
        // This second pair also lacks blocks, yet the message is about the file type, so validity
        // is checked before the blocks. The reason after the line break comes from probing the
        // file, which an unusable first grid file does not get.
        QTest::newRow("second grid not a grid")
            << QStringList{wing, path("wing.f")} << QVector<qint64>{0} << QStringList{} << "Invalid File"
            << "The file " + path("wing.f") + " is not valid\n" + path("wing.f")
                   + " (taken for a Plot3D grid file): it is a Plot3D function file, not a grid file";
        // With three grids the valid range is 0 to 2. This row and the next test the values just
        // outside it; the valid 0 ahead of -1 shows that checking does not stop at the first
        // entry.
        QTest::newRow("block index -1") << QStringList{wing} << QVector<qint64>{0, -1} << QStringList{} << "Grid File"
                                        << "Block index exceeds grid size in " + wing;
        QTest::newRow("block index beyond") << QStringList{wing} << QVector<qint64>{3} << QStringList{} << "Grid File"
                                            << "Block index exceeds grid size in " + wing;
        QTest::newRow("Q file not a Q file")
            << QStringList{wing} << QVector<qint64>{0} << QStringList{path("tail.x")} << "Invalid File"
            << "The file " + path("tail.x") + " is not valid\n" + path("tail.x")
                   + " (taken for a Plot3D Q file): it is a Plot3D grid file, not a Q file";
        // Both files hold three grids, but the first is 3x2x2 in the grid file and 2x2x2 in the Q
        // file. The dimensions are thus compared block by block, even though block 0 alone is
        // chosen.
        QTest::newRow("Q blocks reordered") << QStringList{wing} << QVector<qint64>{0}
                                            << QStringList{path("reordered.q")} << "Dimensions Mismatch"
                                            << "Q file " + path("reordered.q") + " does not match its grid file";
    }
    void okCheck()
    {
        QFETCH(QStringList, grids);
        QFETCH(QVector<qint64>, blocks);
        QFETCH(QStringList, qs);
        QFETCH(QString, title);
        QFETCH(QString, text);
        CPlot3DDialog dialog(nullptr);
        fill(dialog, grids, blocks, qs);
        // Taken before OK is pressed, so that the last comparison can show that a refused or
        // accepted check drops no pair.
        const QVector<CDataPack> before = dialog.getGridInfoList();
        QCOMPARE(pressOK(dialog), qMakePair(title, text));
        QCOMPARE(dialog.getGridInfoList().size(), before.size());
    }

    // Ticking the box does not by itself allow OK: with neither a pair nor a display file the
    // usual grid file message still appears. noDataReadKeepsPairs() shows the accepted case.
    void noDataReadNeedsAChoice()
    {
        CPlot3DDialog dialog(nullptr);
        noDataBox(dialog)->setChecked(true);
        QVERIFY(dialog.getIsNoDataRead());
        QCOMPARE(pressOK(dialog).second, QStringLiteral("Please select a valid grid file"));
    }

    // ---- Pairs --------------------------------------------------------------

    void addAndReplacePairs()
    {
        CPlot3DDialog dialog(nullptr);
        // Block 1 is chosen on purpose. It is neither the default nor the full set, so the checks
        // further down can tell whether a cancelled replacement left the choice alone.
        fill(dialog, {path("wing.x")}, {1}, {path("wing.q")});

        // A Q file offered as grid file is refused; the folder is remembered all the same.
        answer({path("wing.q")});
        CMessageBoxRecorder refused;
        press(dialog, kAddPair, 0);
        QCOMPARE(refused.m_title, QStringLiteral("Invalid file"));
        QCOMPARE(refused.m_text, "The selected file could not be identified:\n" + path("wing.q")
                                     + " (taken for a Plot3D grid file): it is a Plot3D Q file, not a grid file");
        QCOMPARE(m_chooser.captions, QStringList{"Select Grid File"});
        QCOMPARE(m_chooser.filters, QStringList{"Grid Files (*.x *.xyz *.xyzb);; All Files (*)"});
        QCOMPARE(Preferences()->getRecentDirectory(), m_dir.path());
        // A second preferences object loaded from storage shows that the folder was written out,
        // and not just remembered by the shared object in memory.
        CPreferences stored;
        stored.loadPreferences("Tamrix", "Orvel");
        QCOMPARE(stored.getRecentDirectory(), m_dir.path());
        QCOMPARE(dialog.getGridInfoList().size(), 1);

        // A cancelled file dialog and a cancelled grid selection add nothing.
        answer({QString()});
        press(dialog, kAddPair, 0);
        answer({path("tail.x")});
        // press() returning true proves that the grid selection did open; without that, an
        // unchanged pair count might merely mean that the file was refused earlier.
        QVERIFY(press(dialog, kAddPair, 0, [](QWidget* w) { answerGridSelection(w, false); }));
        QCOMPARE(dialog.getGridInfoList().size(), 1);

        answer({path("tail.x")});
        QVERIFY(press(dialog, kAddPair, 0, [](QWidget* w) { answerGridSelection(w, true); }));
        QCOMPARE(fileNames(dialog.getGridInfoList()), (QStringList{path("wing.x"), path("tail.x")}));
        // The new pair gets an empty Q entry at once, which keeps both lists the same length.
        QCOMPARE(fileNames(dialog.getQInfoList()), (QStringList{path("wing.q"), QString()}));
        QCOMPARE(pairIds(dialog), (QVector<qint64>{1, 2}));
        QCOMPARE(pairTexts(dialog, 1), (QStringList{path("tail.x") + "\t(3 / 3 grids)", QString()}));

        // Q file of the new pair: a grid file is refused, its own Q file taken.
        answer({path("wing.x")});
        CMessageBoxRecorder notQ;
        // qRow(2) addresses the pair by id, while pairTexts(dialog, 1) below reads the same pair
        // by position.
        press(dialog, qRow(2), 1);
        QCOMPARE(notQ.m_title, QStringLiteral("Invalid file"));
        QCOMPARE(m_chooser.captions.last(), QStringLiteral("Select Q File"));
        QCOMPARE(m_chooser.filters.last(), QStringLiteral("Q Files (*.q);; All Files(*)"));
        answer({path("tail.q")});
        press(dialog, qRow(2), 1);
        QCOMPARE(pairTexts(dialog, 1).value(1), path("tail.q") + "\t(3 grids)");
        QCOMPARE(pressOK(dialog), qMakePair(QString(), QString()));

        // Replacing the first grid file with a cancelled selection keeps it and its blocks.
        answer({path("tail.x")});
        // The file name and the blocks change together and not before the selection is accepted,
        // so after a cancel both are still wing.x and {1}.
        QVERIFY(press(dialog, gridRow(1), 1, [](QWidget* w) { answerGridSelection(w, false); }));
        QCOMPARE(dialog.getGridInfoList().first().getParameterIntList("FileIndexList", {}), QVector<long long>{1});
        QCOMPARE(dialog.getGridInfoList().first().getParameterString("FileName", QString()), path("wing.x"));
        // Replaced: the Q file stays, and OK now finds that it no longer fits.
        answer({path("tail.x")});
        QVERIFY(press(dialog, gridRow(1), 1, [](QWidget* w) { answerGridSelection(w, true); }));
        // The old block choice {1} is replaced by the new one, hence 3 / 3. tail.x starts with a
        // 2x2x2 grid and wing.q with 3x2x2, which is what OK objects to.
        QCOMPARE(pairTexts(dialog, 0).mid(0, 2),
                 (QStringList{path("tail.x") + "\t(3 / 3 grids)", path("wing.q") + "\t(3 grids)"}));
        QCOMPARE(pressOK(dialog).first, QStringLiteral("Dimensions Mismatch"));

        // Deleting the first pair keeps the other's rows and id; deleting every pair leaves nothing to import.
        press(dialog, gridRow(1), 0);
        QCOMPARE(pairIds(dialog), (QVector<qint64>{2}));
        QCOMPARE(fileNames(dialog.getGridInfoList()), QStringList{path("tail.x")});
        QCOMPARE(fileNames(dialog.getQInfoList()), QStringList{path("tail.q")});
        press(dialog, gridRow(1), 0);   // no longer a pair: nothing
        QCOMPARE(dialog.getGridInfoList().size(), 1);
        press(dialog, gridRow(2), 0);
        QVERIFY(dialog.getGridInfoList().isEmpty());
        QCOMPARE(pressOK(dialog).second, QStringLiteral("Please select a valid grid file"));
    }

    // ---- Function files -----------------------------------------------------

    void functionRows()
    {
        CPlot3DDialog dialog(nullptr);
        // Two pairs on the same grid file, because function files belong to the dialog as a whole:
        // each one is listed once but gets a row under every pair.
        fill(dialog, {path("wing.x"), path("wing.x")}, {0}, {});
        const auto accept = [](QWidget* w) { answerNaming(w, true); };
        for (const QString& file : {path("wing.f"), path("more.f"), path("last.f")}) {
            answer({file});
            QVERIFY(press(dialog, kAddFunction, 0, accept));
        }
        QCOMPARE(m_chooser.captions.last(), QStringLiteral("Select file"));
        QCOMPARE(m_chooser.filters.last(), QStringLiteral("Function Files (*.f);; All Files(*)"));
        const QStringList three{path("wing.f") + "\t(3 grids)", path("more.f") + "\t(3 grids)",
                                path("last.f") + "\t(3 grids)"};
        QCOMPARE(pairTexts(dialog, 0).mid(2), three);
        QCOMPARE(pairTexts(dialog, 1).mid(2), three);
        // The proposed names are the base name of the file plus "-F" and a number from 1, so
        // more.f with its three variables gives more-F1 to more-F3.
        QCOMPARE(dialog.getFunctionInfoList().at(1).getParameterStringList("VariableNameList", {}),
                 (QStringList{"more-F1", "more-F2", "more-F3"}));

        // The same file again: refused; a naming dialog cancelled: nothing, silently.
        answer({path("more.f")});
        CMessageBoxRecorder exists;
        // No naming window is answered here: the duplicate is detected before that dialog would
        // open, and a message box is all that appears.
        press(dialog, kAddFunction, 0);
        QCOMPARE(exists.m_title, QStringLiteral("Function Exists"));
        QCOMPARE(exists.m_text, QStringLiteral("The selected function file was already selected"));
        answer({path("wing.f")});
        QVERIFY(press(dialog, functionRow(functionRowId(dialog, 0, 2)), 1,
                      [](QWidget* w) { answerNaming(w, false); }));
        QCOMPARE(dialog.getFunctionInfoList().size(), 3);
        answer({path("wing.q")});
        CMessageBoxRecorder invalid;
        press(dialog, kAddFunction, 0);
        QCOMPARE(invalid.m_title, QStringLiteral("Invalid file"));

        // Deleting the second row under the second pair removes that file from both pairs.
        press(dialog, functionRow(functionRowId(dialog, 1, 1)), 0);
        QCOMPARE(fileNames(dialog.getFunctionInfoList()), (QStringList{path("wing.f"), path("last.f")}));
        QCOMPARE(pairTexts(dialog, 0).mid(2), (QStringList{three[0], three[2]}));
        QCOMPARE(pairTexts(dialog, 1).mid(2), (QStringList{three[0], three[2]}));
        // The rows were numbered anew.
        QCOMPARE(functionRowId(dialog, 1, 1), 4);

        // Replacing by a file already listed is allowed.
        answer({path("wing.f")});
        QVERIFY(press(dialog, functionRow(functionRowId(dialog, 0, 1)), 1, accept));
        QCOMPARE(fileNames(dialog.getFunctionInfoList()), (QStringList{path("wing.f"), path("wing.f")}));
        // An id that no row has is ignored and the list stays as it was.
        press(dialog, functionRow(99), 0);
        QCOMPARE(dialog.getFunctionInfoList().size(), 2);
    }

    // ---- FieldView restart sets ---------------------------------------------

    void fieldViewRestart()
    {
        QString error;
        const QString root = plot3dtest::fixtureFolder(error);
        QVERIFY2(!root.isEmpty(), qPrintable(error));
        const QString dat = root + "/fv/case.dat";

        CPlot3DDialog dialog(nullptr);
        answer({path("wing.q")});
        CMessageBoxRecorder notRestart;
        press(dialog, kFieldView, 0);
        QCOMPARE(notRestart.m_title, QStringLiteral("FieldView Import"));
        // The message has two parts: the dialog's own headline with the path, then the reader's
        // reason, which repeats the path.
        QCOMPARE(notRestart.m_text, "This file is not a valid FieldView restart .dat file:\n" + path("wing.q") + "\n"
                                        + path("wing.q")
                                        + " (taken for a FieldView restart file): none of its first 100 lines begins "
                                          "with \"data_file_restart_version:\"");
        QVERIFY(!dialog.getIsFieldViewLoaded());
        QCOMPARE(m_chooser.captions.last(), QStringLiteral("Select FieldView Restart File"));

        // Without a grid file the restart set's grid becomes a pair with every grid chosen;
        // its solution file does not exist, so the pair has no Q file.
        answer({dat});
        press(dialog, kFieldView, 0);
        QVERIFY(dialog.getIsFieldViewLoaded());
        QCOMPARE(dialog.getFieldViewFile(), dat);
        QCOMPARE(dialog.getItemLineEdit(1, 0), QStringLiteral("case.dat"));
        const QString grid = root + "/fv/grid_3d_le_r8_m4.x";
        QCOMPARE(fileNames(dialog.getGridInfoList()), QStringList{grid});
        // The number of grids is read from the pack, since the fixture decides it. At least two
        // are required; with one grid, "every grid chosen" would look the same as "first grid
        // chosen".
        const int grids = dialog.getGridInfoList().first().getParameterIVector3DList("GridDimList", {}).size();
        QVERIFY(grids >= 2);
        QCOMPARE(dialog.getGridInfoList().first().getParameterIntList("FileIndexList", {}).size(), grids);
        QCOMPARE(fileNames(dialog.getQInfoList()), QStringList{QString()});
        QCOMPARE(dialog.getFieldViewParser().gridFiles.value(0), grid);
        // A pair without a Q file passes the check, so the restart set can be imported although
        // its solution file is missing.
        QCOMPARE(pressOK(dialog), qMakePair(QString(), QString()));

        // With a valid first grid file the pairs stay.
        CPlot3DDialog second(nullptr);
        // The valid first grid file makes the difference: the restart file is still recorded as
        // loaded, but its grid does not replace the user's pair.
        fill(second, {path("wing.x")}, {0}, {});
        answer({dat});
        press(second, kFieldView, 0);
        QVERIFY(second.getIsFieldViewLoaded());
        QCOMPARE(fileNames(second.getGridInfoList()), QStringList{path("wing.x")});
    }

    // ---- Display files ------------------------------------------------------

    void displayFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QStringList>("grids");
        QTest::addColumn<QStringList>("qs");
        QTest::addColumn<QVector<long long>>("blocks");
        const QString moved = "/nowhere/old/";
        // Covers several rules at once. The blank lines before the brace are skipped, the old
        // folder does not exist and so the bare names are found beside the display file, the
        // number 7 in place of a Q name becomes an empty entry, and the index 0.9 becomes 0.
        QTest::newRow("lists moved with the data")
            << QByteArray("\n\n  {\"userCustomSettings\": {\"dataFiles.gridFiles\": [\"" + moved.toUtf8()
                          + "wing.x\", \"" + moved.toUtf8() + "tail.x\"], \"dataFiles.qFiles\": [\"" + moved.toUtf8()
                          + "wing.q\", 7], \"dataFiles.gridFileIndexList\": [2, 0.9]}}")
            << "" << QStringList{"wing.x", "tail.x"} << QStringList{"wing.q", ""} << QVector<long long>{2, 0};
        // Without an index list every grid is chosen, so the three grids of wing.x give {0, 1, 2}.
        QTest::newRow("single files, every grid")
            << QByteArray("{\"userCustomSettings\": {\"dataFiles.gridFile\": \"wing.x\", \"dataFiles.qFile\": "
                          "\"wing.q\"}}")
            << "" << QStringList{"wing.x"} << QStringList{"wing.q"} << QVector<long long>{0, 1, 2};
        // An index that is not a number turns into -1 instead of being dropped. The bad entry
        // stays visible that way, and OK refuses -1 as being outside the grid range.
        QTest::newRow("text index") << QByteArray("{\"userCustomSettings\": {\"dataFiles.gridFile\": \"wing.x\", "
                                                  "\"dataFiles.gridFileIndexList\": [\"one\", 1]}}")
                                    << "" << QStringList{"wing.x"} << QStringList{} << QVector<long long>{-1, 1};
        // The first character that is not blank decides: "#" means some other format. The next row
        // starts with a brace, passes that step and fails in parsing, hence the different warning.
        QTest::newRow("not JSON") << QByteArray("# display\n{}") << "Only JSON .disp files are supported here."
                                  << QStringList{} << QStringList{} << QVector<long long>{};
        QTest::newRow("no object") << QByteArray("{\"userCustomSettings\": ") << "Invalid display file format."
                                   << QStringList{} << QStringList{} << QVector<long long>{};
        QTest::newRow("no grid file") << QByteArray("{\"userCustomSettings\": {\"dataFiles.gridFile\": \"gone.x\"}}")
                                      << "Display file does not reference an accessible grid file." << QStringList{}
                                      << QStringList{} << QVector<long long>{};
        // A file without settings is valid JSON and gives the same warning as one whose grid file
        // cannot be found.
        QTest::newRow("no settings") << QByteArray("{}") << "Display file does not reference an accessible grid file."
                                     << QStringList{} << QStringList{} << QVector<long long>{};
    }
    void displayFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, warning);
        QFETCH(QStringList, grids);
        QFETCH(QStringList, qs);
        QFETCH(QVector<long long>, blocks);
        // Written into the folder that holds wing.x and tail.x, as the relative and the moved
        // names are resolved from there.
        const QString disp = path("view~analyze.disp");
        QFile file(disp);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // Relative names are looked for in the display file's folder.
        const QString current = QDir::currentPath();
        // With the root as current folder, "wing.x" cannot be found by way of the working
        // directory, so finding it proves that the display file's folder was searched.
        QVERIFY(QDir::setCurrent(QDir::rootPath()));

        CPlot3DDialog dialog(nullptr);
        // The starting pair serves both outcomes: it must survive a refused display file and be
        // gone after an accepted one.
        fill(dialog, {path("tail.x")}, {0}, {});
        answer({disp});
        CMessageBoxRecorder box;
        press(dialog, kDisplay, 0);
        // Restored before the first check that follows, since a failing QCOMPARE returns at once
        // and would leave the later tests in the wrong folder.
        QDir::setCurrent(current);
        QCOMPARE(m_chooser.captions.last(), QStringLiteral("Select Display File"));
        QCOMPARE(m_chooser.filters.last(), QStringLiteral("Display Files (*.disp);;All Files (*)"));
        if (!warning.isEmpty()) {
            QCOMPARE(box.m_title, QStringLiteral("Display File"));
            QCOMPARE(box.m_text, warning);
            QVERIFY(dialog.getDisplayFile().isEmpty());
            QCOMPARE(fileNames(dialog.getGridInfoList()), QStringList{path("tail.x")});
            return;
        }
        QVERIFY(!box.m_answered);
        QCOMPARE(dialog.getDisplayFile(), disp);
        QCOMPARE(dialog.getItemLineEdit(2, 0), QStringLiteral("view~analyze.disp"));
        QStringList expectedGrids;
        for (const QString& g : grids)
            expectedGrids << path(g);
        QCOMPARE(fileNames(dialog.getGridInfoList()), expectedGrids);
        QStringList got = fileNames(dialog.getQInfoList());
        QStringList expectedQs;
        for (const QString& q : qs)
            expectedQs << (q.isEmpty() ? QString() : path(q));
        // The display file may list fewer Q files than grid files, and the dialog fills up with
        // empty entries. In "text index" there is one grid and no Q file, so the expected list
        // becomes one empty string.
        while (expectedQs.size() < got.size())
            expectedQs << QString();
        QCOMPARE(got, expectedQs);
        // The index list goes to the first pair; in the row with two grid files tail.x is not
        // checked for blocks here.
        QCOMPARE(dialog.getGridInfoList().first().getParameterIntList("FileIndexList", {}), blocks);
        QVERIFY(!dialog.getIsTransient());
    }

    void displayFileUnreadable()
    {
        CPlot3DDialog dialog(nullptr);
        answer({path("missing.disp")});
        CMessageBoxRecorder box;
        press(dialog, kDisplay, 0);
        QCOMPARE(box.m_text, "Could not open:\n" + path("missing.disp"));
        QVERIFY(dialog.getDisplayFile().isEmpty());
    }

    // "No Data Read": the pairs stay, only the display file is recorded, and OK
    // accepts without checking them.
    void noDataReadKeepsPairs()
    {
        // The file names an existing grid, so without the tick it would replace the pairs. That
        // makes their survival meaningful.
        const QString disp = path("nodata.disp");
        QFile file(disp);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"userCustomSettings\": {\"dataFiles.gridFile\": \"" + path("wing.x").toUtf8() + "\"}}");
        file.close();
        CPlot3DDialog dialog(nullptr);
        // The second pair has no blocks, which OK would normally refuse with "Please select the
        // blocks for". Its acceptance below shows that the pairs are not checked.
        fill(dialog, {path("tail.x"), path("wing.x")}, {0}, {});
        // Ticked before the display file is chosen, because the state of the box at that moment
        // decides whether its grid files are taken over.
        noDataBox(dialog)->setChecked(true);
        answer({disp});
        press(dialog, kDisplay, 0);
        QCOMPARE(dialog.getDisplayFile(), disp);
        QCOMPARE(fileNames(dialog.getGridInfoList()), (QStringList{path("tail.x"), path("wing.x")}));
        QCOMPARE(pressOK(dialog), qMakePair(QString(), QString()));
    }

    // ---- How it looks -------------------------------------------------------

    void looksRight()
    {
        // Relative paths keep the temporary folder out of the picture.
        const QString current = QDir::currentPath();
        // setData() opens the files while it runs, so the relative names need this current folder.
        // Afterwards the folder is no longer needed and is put back before anything can fail.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        CPlot3DDialog dialog(nullptr);
        // Fills each kind of row for the picture: a transient pair with three of five grids, a
        // pair with no blocks chosen, and three function files under both.
        dialog.setData({"series/run0001.x", "wing.x"}, {0, 2, 4}, {"series/run0001.q", "wing.q"},
                       {"wing.f", "more.f", "last.f"}, {{"p", "T"}, {"a", "b", "c"}, {"s"}}, true);
        dialog.setLoadedFiles("/cases/wing/wing~analyze.disp", "/cases/wing/case.dat");
        QDir::setCurrent(current);
        // Tall enough to show every row without scrolling.
        dialog.resize(566, 820);
        dialog.show();
        // Grabbing waits until the window is really on screen; a picture taken earlier might not
        // show the final layout.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString failure = checkWidgetImage(settledGrab(&dialog), "modules/plot3d", "plot3ddialog", 24, 80);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_plot3ddialog

using tst_plot3ddialog::TestPlot3DDialog;

// Creates the QApplication that the dialogs need and runs the private slots as tests. The
// generated moc file is included after it because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestPlot3DDialog)
#include "tst_plot3ddialog.moc"
