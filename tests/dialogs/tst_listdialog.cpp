// The list dialog and the file choosers: rows, the "No Display" row, the
// filter, pinned rows, the check box, the grid block pickers over real Plot3D
// files, and the first chooser's start folder.
#include "core/datapack.h"
#include "dialogs/filebrowser.h"
#include "dialogs/listdialog.h"
#include "support/modalanswer.h"

#include <QCheckBox>
#include <QDataStream>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
// A whole-grid Plot3D file of single-precision blocks, Fortran records,
// little-endian: the block count, the dimensions, then each block's coordinates.
QString writePlot3D(const QString& path, const QVector<IVector3D>& blocks)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QDataStream out(&file);
    // QDataStream writes big-endian unless told otherwise.
    out.setByteOrder(QDataStream::LittleEndian);
    // The default is double precision, which would write a float as 8 bytes and break the record
    // lengths computed below from 4 bytes a number.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    // A Fortran record has its length in bytes before and after the data. Nothing compares that
    // length with what the body writes, so the two must be kept in step by hand.
    auto record = [&](qint32 bytes, const std::function<void()>& body) {
        out << bytes;
        body();
        out << bytes;
    };
    record(4, [&] { out << qint32(blocks.size()); });
    // Three 4-byte integers per block: three blocks give a record of 36 bytes.
    record(12 * blocks.size(), [&] {
        for (const IVector3D& b : blocks)
            out << qint32(b.x) << qint32(b.y) << qint32(b.z);
    });
    for (const IVector3D& b : blocks) {
        // A block of 2 x 3 x 4 has 24 points, hence 72 coordinates and a record of 288 bytes.
        const qint64 n = b.x * b.y * b.z;
        record(qint32(12 * n), [&] {
            // The coordinates are mere filler, 0 to 6 over and over. The tests look only at block
            // counts and dimensions.
            for (qint64 i = 0; i < 3 * n; ++i)
                out << float(i % 7);
        });
    }
    return path;
}

// Includes rows the filter has hidden. shownRows() leaves those out.
QStringList columnTexts(const CListDialog& dialog)
{
    QStringList texts;
    for (int row = 0; row < dialog.m_pTable->rowCount(); ++row)
        texts << dialog.m_pTable->item(row, 0)->text();
    return texts;
}

QStringList shownRows(const CListDialog& dialog)
{
    QStringList texts;
    for (int row = 0; row < dialog.m_pTable->rowCount(); ++row) {
        if (!dialog.m_pTable->isRowHidden(row))
            texts << dialog.m_pTable->item(row, 0)->text();
    }
    return texts;
}
} // namespace

// QtTest runs the slots in the order they are declared, so a slot that opens a file chooser must
// not be placed ahead of the first one.
class TestListDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: the process's first chooser without a start folder.
    void firstChooserStartsInTheWorkingFolder()
    {
#if defined(ORVEL_THREAD_SANITIZER)
        // Qt's file dialog gathers file information in a thread of its own
        // and hands it over through Qt's own locks, which the thread
        // sanitizer cannot see (Debian's Qt is not instrumented): every
        // report here lies inside Qt. The chooser itself runs on this thread.
        QSKIP("Qt's file dialog thread is not visible to the thread sanitizer");
#endif
        QString opened;
        // Has to exist before the chooser is opened, since that call blocks until the dialog
        // closes. The folder is read before the rejection, while the dialog is still open.
        CModalAnswer modal([&](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            QVERIFY(dialog);
            opened = dialog->directory().absolutePath();
            dialog->reject();
        });
        // A native chooser is no Qt widget, so it could not be found and cast to QFileDialog here.
        QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
        QCOMPARE(CFileBrowser::getOpenFileName(nullptr, "first", QString(), QString(), nullptr, options), QString());
        QVERIFY(modal.m_answered);
        QCOMPARE(opened, QDir::currentPath());
        // The flag belongs to the class and not to one chooser, which is why this check depends on
        // running first.
        QVERIFY(!CFileBrowser::getIsFirst());
    }

    void noDisplayRowAndSelection()
    {
        CListDialog dialog(nullptr);
        // The true puts the "No Display" row on top and moves the items down by one: "a" is row 1
        // and "b" is row 2.
        dialog.setItems({"a", "b"}, 0, true);
        QCOMPARE(columnTexts(dialog), QStringList({"No Display", "a", "b"}));
        dialog.setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Row numbers count the "No Display" row, so this picks "b" and "No Display".
        dialog.setSelectedItems({2, 0});
        dialog.m_pOKB->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVector<qint64> rows = dialog.getSelectedItems();
        // The order of the reported rows is not part of what is checked, so they are sorted before
        // the comparison.
        std::sort(rows.begin(), rows.end());
        QCOMPARE(rows, QVector<qint64>({0, 2}));
        // With no check box added, the state reads as unchecked.
        QVERIFY(!dialog.getCheckBoxState());
    }

    void oneRowOnceForTwoCells()
    {
        CListDialog dialog(nullptr);
        dialog.setColumnCount(2);
        dialog.setItems({"a", "b"}, 0, false);
        dialog.setItems({"1", "2"}, 1, false);
        dialog.setSelectedItems({1});
        // The table selects whole rows, so one row in two columns makes two selected cells. The
        // dialog must still report that row once.
        QCOMPARE(dialog.m_pTable->selectedItems().size(), 2);
        dialog.m_pOKB->click();
        QCOMPARE(dialog.getSelectedItems(), QVector<qint64>{1});
        // Cancelling after an earlier OK changes the result code but not the rows reported.
        dialog.m_pCancelB->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.getSelectedItems(), QVector<qint64>{1});
    }

    void filter_data()
    {
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("ignoring case") << false << "wing" << QStringList{"WING", "wingtip"};
        QTest::newRow("case sensitive") << true << "wing" << QStringList{"wingtip"};
        QTest::newRow("cleared") << true << "" << QStringList{"WING", "wingtip", "tail"};
        // As a wildcard pattern "w*g" would match WING. Taken literally it occurs in no name, so
        // no row is left.
        QTest::newRow("no wildcards") << false << "w*g" << QStringList{};
    }

    void filter()
    {
        QFETCH(bool, caseSensitive);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        CListDialog dialog(nullptr);
        dialog.enableFilter(true, caseSensitive);
        // isHidden() tells whether the field itself was hidden. isVisible() would be false here in
        // any case, as the dialog is never shown.
        QVERIFY(!dialog.m_pFilterE->isHidden());
        dialog.setItems({"WING", "wingtip", "tail"}, 0, false);
        // Hides the three rows first, so rows shown later were really brought back. It also makes
        // the empty text of the "cleared" row a change, without which the line edit would send no
        // signal.
        dialog.m_pFilterE->setText("x");
        dialog.m_pFilterE->setText(text);
        QCOMPARE(shownRows(dialog), shown);
    }

    void pinnedRow_data()
    {
        QTest::addColumn<QString>("pinned");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("bold");
        // The pinned path is matched against the list of paths. The third entry moves to the top
        // and the others keep their order.
        QTest::newRow("third moves to the top") << "/d/c.disp" << QStringList{"c", "a", "b"} << true;
        // A path not in the list gets a new top row named after its file, suffix included, and the
        // list grows to four.
        QTest::newRow("absent is inserted") << "/e/x.disp" << QStringList{"x.disp", "a", "b", "c"} << true;
        QTest::newRow("none pinned") << "" << QStringList{"a", "b", "c"} << false;
    }

    void pinnedRow()
    {
        QFETCH(QString, pinned);
        QFETCH(QStringList, rows);
        QFETCH(bool, bold);
        CListDialog dialog(nullptr);
        QStringList paths{"/d/a.disp", "/d/b.disp", "/d/c.disp"};
        QStringList names{"a", "b", "c"};
        // Both lists are changed by the call to match the rows of the table. A caller must use
        // them in their new order when turning a row back into a path.
        dialog.setItemsBoldPinned(paths, names, pinned);
        QCOMPARE(columnTexts(dialog), rows);
        QCOMPARE(names, rows);
        QCOMPARE(dialog.m_pTable->item(0, 0)->font().bold(), bold);
        // Bold marks the pinned row only, so the row below it stays plain in each case.
        QCOMPARE(dialog.m_pTable->item(1, 0)->font().bold(), false);
        QCOMPARE(dialog.m_pTable->item(0, 0)->toolTip(), paths.first());
    }

    void checkBox()
    {
        CListDialog dialog(nullptr);
        dialog.addCheckBox("Apply to all", true);
        QVERIFY(dialog.getCheckBoxState());
        auto* box = dialog.findChild<QCheckBox*>();
        QVERIFY(box);
        box->setChecked(false);
        QVERIFY(!dialog.getCheckBoxState());
    }

    void getDim_data()
    {
        QTest::addColumn<IVector3D>("dimensions");
        QTest::addColumn<int>("dim");
        QTest::newRow("point") << IVector3D(1, 1, 1) << 0;
        // An extent of 1 adds no dimension: 5 x 1 x 7 counts as 2, wherever the 1 stands.
        QTest::newRow("surface") << IVector3D(5, 1, 7) << 2;
        QTest::newRow("volume") << IVector3D(10, 20, 30) << 3;
    }

    void getDim()
    {
        QFETCH(IVector3D, dimensions);
        QFETCH(int, dim);
        QCOMPARE(CListDialog::getDim(dimensions), dim);
    }

    void selectGridFromFile()
    {
        QTemporaryDir dir;
        // Blocks 0 and 2 have equal dimensions and block 1 differs, which gives both a unique
        // match and an ambiguous one from the same file.
        const QString grid = writePlot3D(dir.filePath("three.xyz"),
                                         {IVector3D(2, 3, 4), IVector3D(3, 3, 2), IVector3D(2, 3, 4)});
        // Only block 1 fits: no dialog.
        QCOMPARE(CListDialog::selectGridFromFile(grid, IVector3D(3, 3, 2)), qint64(1));
        // -1 means no block: either none has the wanted dimensions or, as below, the file is no
        // grid.
        QCOMPARE(CListDialog::selectGridFromFile(grid, IVector3D(9, 9, 9)), qint64(-1));
        QFile junk(dir.filePath("junk.txt"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a grid");
        junk.close();
        QCOMPARE(CListDialog::selectGridFromFile(junk.fileName(), IVector3D(0, 0, 0)), qint64(-1));

        // Two candidates: the dialog offers them; the second is chosen.
        QStringList offered;
        // Only from here on is a dialog answered. The calls above must therefore return without
        // opening one.
        CModalAnswer modal([&](QWidget* window) {
            auto* dialog = qobject_cast<CListDialog*>(window);
            QVERIFY(dialog);
            offered = columnTexts(*dialog);
            offered.prepend(dialog->windowTitle());
            dialog->setSelectedItems({1});
            dialog->m_pOKB->click();
        });
        // The result is the block's index in the file, not the row in the dialog: row 1 stands for
        // block 2. The labels count from one, so the same block is offered as "3".
        QCOMPARE(CListDialog::selectGridFromFile(grid, IVector3D(2, 3, 4)), qint64(2));
        QCOMPARE(offered, QStringList({"Select Zone Grid", "1 . 2 x 3 x 4", "3 . 2 x 3 x 4"}));
    }

    void importGridsFromFile_data()
    {
        QTest::addColumn<QVector<qint64>>("chosen");
        QTest::addColumn<QVector<qint64>>("result");
        QTest::addColumn<QString>("message");
        // Block 0 is 10 x 20 x 30 and block 1 is 10 x 20 x 1. Choosing both mixes three and two
        // dimensions, which yields a message and an empty result.
        QTest::newRow("3D and 2D together") << QVector<qint64>{0, 1} << QVector<qint64>{} << "Dimensionality Mismatch";
        QTest::newRow("only the 2D block") << QVector<qint64>{1} << QVector<qint64>{1} << "";
        QTest::newRow("none") << QVector<qint64>{} << QVector<qint64>{} << "";
    }

    void importGridsFromFile()
    {
        QFETCH(QVector<qint64>, chosen);
        QFETCH(QVector<qint64>, result);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString grid = writePlot3D(dir.filePath("two.xyz"), {IVector3D(10, 20, 30), IVector3D(10, 20, 1)});
        bool allPreselected = false;
        // Filled inside the callback but held out here, so that the recorder outlives the callback
        // and catches a box opened after OK.
        std::unique_ptr<CMessageBoxRecorder> box;
        CModalAnswer modal([&](QWidget* window) {
            auto* dialog = qobject_cast<CListDialog*>(window);
            QVERIFY(dialog);
            // Must be read before setSelectedItems() replaces the selection. Two selected cells
            // mean both blocks, as the table has one column.
            allPreselected = dialog->m_pTable->selectedItems().size() == 2;
            QCOMPARE(dialog->m_pTable->item(1, 0)->text(), QString("2.\t10 x 20 x 1"));
            // The message box that may follow, not this dialog.
            box.reset(new CMessageBoxRecorder);
            box->ignore(dialog);
            dialog->setSelectedItems(chosen);
            dialog->m_pOKB->click();
        });
        QCOMPARE(CListDialog::importGridsFromFile(grid), result);
        QVERIFY(allPreselected);
        QVERIFY(box);
        // The title stays empty when no box appeared, so the empty message of the last two rows
        // checks that there was none.
        QCOMPARE(box->m_title, message);
    }

    void importFromBadFileShowsTheError()
    {
        QTemporaryDir dir;
        QFile junk(dir.filePath("junk.txt"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("x");
        junk.close();
        CMessageBoxRecorder box;
        QCOMPARE(CListDialog::importGridsFromFile(junk.fileName()), QVector<qint64>());
        QCOMPARE(box.m_title, QString("Grid File Error"));
        // An empty file name gives the same empty list as an unreadable file.
        QCOMPARE(CListDialog::importGridsFromFile(QString()), QVector<qint64>());
    }

    void gridFileName()
    {
        CDataPack pack;
        QCOMPARE(getGridAbsoluteFileName(pack), QString());
        setGridAbsoluteFileName(pack, "/g/a.xyz");
        QCOMPARE(getGridAbsoluteFileName(pack), QString("/g/a.xyz"));
        // Setting an empty name brings back the state of a fresh pack, where the name reads as
        // empty too.
        setGridAbsoluteFileName(pack, QString());
        QCOMPARE(getGridAbsoluteFileName(pack), QString());
    }
};

QTEST_MAIN(TestListDialog)
#include "tst_listdialog.moc"
