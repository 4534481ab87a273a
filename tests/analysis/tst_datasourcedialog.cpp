// The data-source dialog: ordered choices per group with position labels in
// the rows and the window title, the limits of a click, trimming of a
// preselection, undo, OK with too few ids, the filter text, and how the
// dialog looks.

#include "analysis/analyzeitemmanager.h"
#include "analysis/datasourcedialog.h"
#include "support/analysisfixtures.h"
#include "support/widgetimage.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace tst_datasourcedialog {

namespace {
// The title without its suffix. In ordered mode the dialog appends " - " and the next free
// position, which the expected titles below spell out.
const QString kBase = QStringLiteral("Select data coordinates");

// A filter offering Pressure (1), Static Pressure (2) and Mach (3).
CNamedDataFilter* pressureFilter()
{
    // initTestCase keeps only the id of this filter; from then on the dialogs reach it through
    // that id.
    auto* filter = new CNamedDataFilter(QStringLiteral("F"));
    filter->m_names = {{1, QStringLiteral("Pressure")}, {2, QStringLiteral("Static Pressure")}, {3, QStringLiteral("Mach")}};
    filter->setSamples(1, {{1, {1.0}}, {2, {2.0}}, {3, {3.0}}});
    return filter;
}

QTreeWidget* tree(CDataSourceDialog& dialog)
{
    // The tree is found by its object name, as are the buttons and the filter field in the tests,
    // so these names are part of what the tests depend on.
    return dialog.findChild<QTreeWidget*>(QStringLiteral("m_pDataTree"));
}

// A user's click on a row's check box.
void click(CDataSourceDialog& dialog, int row)
{
    QTreeWidgetItem* item = tree(dialog)->topLevelItem(row);
    // Changing the check state makes the tree signal a changed item, as a mouse click does. The
    // dialog reacts after the box has already flipped and may set it back, so the state after this
    // call need not be the one set here.
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Each row as "+text" when checked, "-text" when not.
QStringList rows(CDataSourceDialog& dialog)
{
    QStringList list;
    for (int r = 0; r < tree(dialog)->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = tree(dialog)->topLevelItem(r);
        // The text includes the position label the dialog adds, so the first chosen row reads
        // "+Pressure (1)".
        list.append((item->checkState(0) == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-")) + item->text(0));
    }
    return list;
}
} // namespace

// The tests share only the ids of one filter and two analysis items, made once in initTestCase and
// cleared away in cleanupTestCase. Each dialog is local to its test, so no choice carries over.
class TestDataSourceDialog : public QObject
{
    Q_OBJECT

    qint64 m_nFilterId = -1;
    qint64 m_nTableId = -1;
    qint64 m_nScatterId = -1;

    // Fills the dialog the way an item's opener does.
    void open(CDataSourceDialog& dialog, const QString& setup, const QVector<qint64>& preselected)
    {
        // This setup bypasses the filter and the items: the ids and names are given directly and
        // QPoint(0, 1) sets a minimum of 0 and a maximum of 1.
        if (setup == QLatin1String("single")) {
            dialog.initializeTree({1, 2, 3}, {QStringLiteral("Pressure"), QStringLiteral("Static Pressure"),
                                              QStringLiteral("Mach")},
                                  {}, {}, QPoint(0, 1), preselected);
            return;
        }
        // The rows come first, because selectAnalyzeItemData trims the preselection by the ids on
        // offer; with an empty tree there would be nothing to compare them with. The item's kind
        // also decides the labels: numbers for the table, X and Y for the scatter plot.
        dialog.initializeDataFilterTree(m_nFilterId, true);
        dialog.setTitle(kBase);
        dialog.selectAnalyzeItemData(setup == QLatin1String("table") ? m_nTableId : m_nScatterId, preselected);
    }

private slots:
    void initTestCase()
    {
        m_nFilterId = pressureFilter()->getId();
        m_nTableId = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE)->getId();
        m_nScatterId = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D)->getId();
    }

    void cleanupTestCase() { clearAnalysis(); }

    void clicks_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QVector<qint64>>("preselected");
        QTest::addColumn<QVector<int>>("clicks");
        QTest::addColumn<QVector<qint64>>("selection");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rows");
        const QStringList none{"-Pressure", "-Static Pressure", "-Mach"};
        // The suffix names the position the next click will fill, so it is 1 with nothing chosen
        // and 2 after one choice.
        QTest::newRow("table: nothing chosen names position 1")
            << "table" << QVector<qint64>{} << QVector<int>{} << QVector<qint64>{} << kBase + " - 1" << none;
        QTest::newRow("table: a checked row shows its position")
            << "table" << QVector<qint64>{} << QVector<int>{0} << QVector<qint64>{1} << kBase + " - 2"
            << QStringList{"+Pressure (1)", "-Static Pressure", "-Mach"};
        // Row 2 (Mach, id 3) is clicked first and gets position 1, then row 0 (Pressure, id 1)
        // gets position 2. The selection is therefore {3, 1}, while the rows stay in the filter's
        // order.
        QTest::newRow("table: the filter's order is kept, the click order counts")
            << "table" << QVector<qint64>{} << QVector<int>{2, 0} << QVector<qint64>{3, 1} << kBase + " - 3"
            << QStringList{"+Pressure (2)", "-Static Pressure", "+Mach (1)"};
        // A scatter plot takes two ids, X and Y. With both filled there is no next position to
        // name, so the title is the bare base text.
        QTest::newRow("scatter: two ids drop the suffix")
            << "scatter" << QVector<qint64>{} << QVector<int>{0, 1} << QVector<qint64>{1, 2} << kBase
            << QStringList{"+Pressure (X)", "+Static Pressure (Y)", "-Mach"};
        QTest::newRow("scatter: a third click stays unchecked")
            << "scatter" << QVector<qint64>{} << QVector<int>{0, 1, 2} << QVector<qint64>{1, 2} << kBase
            << QStringList{"+Pressure (X)", "+Static Pressure (Y)", "-Mach"};
        // Two clicks give {1, 2}; the third takes out id 1. The list closes up, so id 2 moves from
        // Y to X and Y is the next free position.
        QTest::newRow("scatter: unchecking X moves the other id to X")
            << "scatter" << QVector<qint64>{} << QVector<int>{0, 1, 0} << QVector<qint64>{2} << kBase + " - Y"
            << QStringList{"-Pressure", "+Static Pressure (X)", "-Mach"};
        QTest::newRow("scatter: a doubled preselection shows both labels")
            << "scatter" << QVector<qint64>{1, 1} << QVector<int>{} << QVector<qint64>{1, 1} << kBase
            << QStringList{"+Pressure (X,Y)", "-Static Pressure", "-Mach"};
        // The click unchecks the box, but id 1 is still in the list once, so the dialog has to
        // check the row again.
        QTest::newRow("scatter: one click removes the first position only")
            << "scatter" << QVector<qint64>{1, 1} << QVector<int>{0} << QVector<qint64>{1} << kBase + " - Y"
            << QStringList{"+Pressure (X)", "-Static Pressure", "-Mach"};
        // With a maximum of 1 a further click replaces the choice instead of being refused, unlike
        // the third click in the scatter plot.
        QTest::newRow("maximum 1: a click moves the check")
            << "single" << QVector<qint64>{1} << QVector<int>{2} << QVector<qint64>{3} << QString() << QStringList();
        QTest::newRow("maximum 1: clicking the chosen row leaves nothing")
            << "single" << QVector<qint64>{} << QVector<int>{0, 0} << QVector<qint64>{} << QString() << QStringList();
        // Trimming works from the end and stops at the first offered id: 88 and 77 go, 2 stays.
        // The unknown 99 keeps position 2, so that the later id keeps its meaning; Static Pressure
        // is therefore 3 and the next free position 4.
        QTest::newRow("trailing ids not offered are trimmed, inner ones stay")
            << "table" << QVector<qint64>{1, 99, 2, 77, 88} << QVector<int>{} << QVector<qint64>{1, 99, 2}
            << kBase + " - 4" << QStringList{"+Pressure (1)", "+Static Pressure (3)", "-Mach"};
    }

    void clicks()
    {
        QFETCH(QString, setup);
        QFETCH(QVector<qint64>, preselected);
        QFETCH(QVector<int>, clicks);
        QFETCH(QVector<qint64>, selection);
        QFETCH(QString, title);
        // This local list hides the helper function of the same name, which is why the comparison
        // below calls the helper with its namespace in front.
        QFETCH(QStringList, rows);
        CDataSourceDialog dialog(nullptr);
        open(dialog, setup, preselected);
        for (int row : clicks)
            click(dialog, row);
        QCOMPARE(dialog.getSelectedDataIdList(0), selection);
        // A null title marks a data row that leaves the title unchecked. An empty list does the
        // same for the rows.
        if (!title.isNull())
            QCOMPARE(dialog.windowTitle(), title);
        if (!rows.isEmpty())
            QCOMPARE(tst_datasourcedialog::rows(dialog), rows);
    }

    void okNeedsTheMinimum()
    {
        // Minimum 0 accepts nothing chosen.
        CDataSourceDialog open0(nullptr);
        // QPoint(0, -1) holds the minimum and the maximum; with -1 the number of choices is not
        // capped at one, as the unordered dialog in undoAndGroups shows by holding two.
        open0.initializeTree({1, 2}, {QStringLiteral("A"), QStringLiteral("B")}, {}, {}, QPoint(0, -1), {});
        QSignalSpy accepted0(&open0, &QDialog::accepted);
        open0.findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
        QCOMPARE(accepted0.count(), 1);
        QVERIFY(open0.getSelectedDataIdList(0).isEmpty());

        // A table needs one id: the message names the lack, the dialog stays.
        CDataSourceDialog dialog(nullptr);
        open(dialog, QStringLiteral("table"), {});
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QString message;
        // The message box is modal and blocks the click on OK, so its answer is queued first and
        // runs in the box's event loop. By the time click() returns, the text has been stored.
        QTimer::singleShot(0, this, [&message] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            message = box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        });
        dialog.findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
        QCOMPARE(message, QStringLiteral("No Selection|Not enough data was selected"));
        QCOMPARE(accepted.count(), 0);
        // The refused OK must leave the dialog usable: one choice later the same button accepts.
        click(dialog, 1);
        dialog.findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(dialog.getSelectedDataIdList(0), QVector<qint64>{2});
    }

    void undoAndGroups()
    {
        CDataSourceDialog dialog(nullptr);
        open(dialog, QStringLiteral("table"), {1, 2});
        auto* undo = dialog.findChild<QPushButton*>(QStringLiteral("m_pUndoB"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("m_pOKB"));
        // Undo takes out the id chosen last: {1, 2} becomes {1}.
        undo->click();
        QCOMPARE(dialog.getSelectedDataIdList(0), QVector<qint64>{1});
        undo->click();
        undo->click(); // empty first group: nothing
        QVERIFY(dialog.getSelectedDataIdList(0).isEmpty());
        QCOMPARE(dialog.windowTitle(), kBase + " - 1");

        // Two groups: OK moves on and names the group; Undo on an empty
        // second group goes back with the first group's choice intact.
        dialog.setGroupCount(2);
        click(dialog, 2);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        // With two groups the first OK only moves on. The rows are cleared for the second group,
        // yet Mach stays stored for the first, as the Undo below brings back.
        ok->click();
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(dialog.windowTitle(), kBase + " - 1");
        QCOMPARE(tst_datasourcedialog::rows(dialog), (QStringList{"-Pressure", "-Static Pressure", "-Mach"}));
        undo->click();
        QCOMPARE(tst_datasourcedialog::rows(dialog), (QStringList{"-Pressure", "-Static Pressure", "+Mach (1)"}));
        ok->click();
        click(dialog, 0);
        ok->click();
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(dialog.getSelectedDataIdList(0), QVector<qint64>{3});
        QCOMPARE(dialog.getSelectedDataIdList(1), QVector<qint64>{1});
        // Asking for a group beyond the last one gives an empty list.
        QVERIFY(dialog.getSelectedDataIdList(2).isEmpty());

        // Unordered: Undo never removes an id and rows carry no labels.
        CDataSourceDialog unordered(nullptr);
        unordered.initializeTree({1, 2}, {QStringLiteral("A"), QStringLiteral("B")}, {}, {}, QPoint(0, -1), {2});
        // The mode is changed after the rows have been filled, so the dialog has to redraw them:
        // the preselected B must read "+B" and not "+B (1)".
        unordered.setOrderedSelection(false);
        unordered.setTitle(QStringLiteral("Add"));
        QCOMPARE(tst_datasourcedialog::rows(unordered), (QStringList{"-A", "+B"}));
        unordered.findChild<QPushButton*>(QStringLiteral("m_pUndoB"))->click();
        QCOMPARE(unordered.getSelectedDataIdList(0), QVector<qint64>{2});
        click(unordered, 0);
        QCOMPARE(tst_datasourcedialog::rows(unordered), (QStringList{"+A", "+B"}));
        QCOMPARE(unordered.windowTitle(), QStringLiteral("Add"));
    }

    void filterTextNarrowsTheRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<bool>>("hidden");
        QTest::newRow("pre") << "pre" << QVector<bool>{false, false, true};
        QTest::newRow("any case") << "PRE" << QVector<bool>{false, false, true};
        QTest::newRow("empty shows all") << "" << QVector<bool>{false, false, false};
        // Id 2 is preselected, so its row reads "Static Pressure (1)" and is the only one that
        // contains the text.
        QTest::newRow("labels count in ordered mode") << "(1)" << QVector<bool>{true, false, true};
    }

    void filterTextNarrowsTheRows()
    {
        QFETCH(QString, text);
        QFETCH(QVector<bool>, hidden);
        CDataSourceDialog dialog(nullptr);
        open(dialog, QStringLiteral("table"), {2});
        // A line edit signals only real changes, so an "x" goes in first. It matches none of the
        // rows, and the empty text that follows then has to bring them all back.
        dialog.findChild<QLineEdit*>(QStringLiteral("m_pFilterE"))->setText(QStringLiteral("x"));
        dialog.findChild<QLineEdit*>(QStringLiteral("m_pFilterE"))->setText(text);
        for (int r = 0; r < hidden.size(); ++r)
            QCOMPARE(tree(dialog)->topLevelItem(r)->isHidden(), hidden.at(r));
    }

    void unknownItemOrFilter()
    {
        CDataSourceDialog dialog(nullptr);
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        dialog.initializeDataFilterTree(987654, false);
        QCOMPARE(tree(dialog)->topLevelItemCount(), 0);
        dialog.selectAnalyzeItemData(987654, {1});
        // The unknown filter merely leaves the tree empty, while the unknown item rejects the
        // dialog. The single count covers both calls.
        QCOMPARE(rejected.count(), 1);
        // The full list of a filter when numbers are not asked for.
        dialog.initializeDataFilterTree(m_nFilterId, false);
        // With true as the second argument the same filter fills three rows, with false four.
        QCOMPARE(tree(dialog)->topLevelItemCount(), 4);
    }

    void looksRight()
    {
        CDataSourceDialog dialog(nullptr);
        open(dialog, QStringLiteral("scatter"), {2});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The size is compared before the image, so that a changed layout is reported as such and
        // not as a difference in pixels.
        QCOMPARE(dialog.size(), QSize(345, 370));
        const QString failure = checkWidgetImage(settledGrab(&dialog), "analysis", "datasourcedialog", 24, 60);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_datasourcedialog

using tst_datasourcedialog::TestDataSourceDialog;

// The using declaration above lets the macro name the class without its namespace.
QTEST_MAIN(TestDataSourceDialog)
#include "tst_datasourcedialog.moc"
