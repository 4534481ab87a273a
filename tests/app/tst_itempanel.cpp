// The item panel with a real module, document and selectable manager: rows,
// categories, groups, filter and masks; selection both ways; commands; drag
// payloads; the display-file button with real files on disk.
#include "dialogs/iddragpayload.h"
#include "dialogs/listdialog.h"
#include "dialogs/support/modalanswer.h"
#include "dialogs/treewidget.h"
#include "support/panelfixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
// Reads column 0 of the direct children only. In a grouped category that gives the group labels,
// not the rows inside the groups.
QStringList childTexts(QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

QStringList topTexts(QTreeWidget* tree) { return childTexts(tree->invisibleRootItem()); }

// isHidden tells only about the item's own flag, so a child can be listed here while its parent is
// hidden.
QStringList shownChildTexts(QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i) {
        if (!item->child(i)->isHidden())
            texts << item->child(i)->text(0);
    }
    return texts;
}
} // namespace

// One module and one main window serve every test, while each test method builds its own
// CPanelFixture under a view id that no other method uses. The ids come back in signal arguments
// and log entries such as "refresh 18", so a new test needs an unused one.
class TestItemPanel : public QObject
{
    Q_OBJECT

    CPanelModule* m_pModule = nullptr;
    // Registered by address in initTestCase, so it has to live as long as the test object. Its
    // m_log gathers entries such as "refresh 18", "docks" and "fit 23", which the tests read back.
    CPanelMainWindow m_mainWindow;

    QTreeWidget* categoryTree(CPanelFixture& f) { return f.m_pPanel->m_pCategoryTreeList; }
    QTreeWidget* hierarchyTree(CPanelFixture& f) { return f.m_pPanel->m_pHierarchyTreeList; }

private slots:
    void initTestCase()
    {
        // The factory has to be in place before createModules runs, because that call is what
        // makes it build the module. The lambda keeps a plain pointer beside the one it returns,
        // so the tests can alter the module's settings later; QVERIFY below proves that it ran.
        ModuleManager()->setModuleFactory(MODULE_PLOT3D, [this] {
            m_pModule = new CPanelModule;
            return m_pModule;
        });
        ModuleManager()->createModules();
        QVERIFY(m_pModule);
        CItemPanel::installItemPanelCreator();
        WidgetManager()->addWidget(&m_mainWindow, WIDGET_MAIN_WINDOW);
    }

    void init()
    {
        // Qt Test calls init before each test function and each data row, so a test may change
        // these values without undoing it. The mask -1 has all bits set and thus admits every
        // category; tests about masks narrow it. m_refreshes is not reset here, and
        // commandsReachTheSimulation compares it with 1.
        m_pModule->m_categories = {1, 2, 4};
        m_pModule->m_mask = -1;
        m_pModule->m_canRefresh = true;
        m_mainWindow.m_log.clear();
    }

    void categoriesKeepTheModulesOrder()
    {
        // The module lists no category when the panel initialises, so the
        // category items arrive one by one, out of order.
        m_pModule->m_categories = {};
        // The fixture has to be built while the list is still empty; with the list filled first,
        // the category items would not have to find their places one at a time.
        CPanelFixture f(11, &m_mainWindow);
        m_pModule->m_categories = {1, 2, 4};
        f.announce(4, "z");
        f.announce(2, "f");
        f.announce(8, "not listed");
        f.announce(1, "b");
        // Arrival was 4, 2, 8, 1, yet the rows follow the module's list 1, 2, 4. "(0 / 1)" means
        // that none of the category's one row is shown.
        QCOMPARE(topTexts(categoryTree(f)),
                 QStringList({"Blocks (0 / 1)", "Faces (0 / 1)", "Zones (0 / 1)"}));
        // The category the module does not list got no row in either tree.
        QCOMPARE(hierarchyTree(f)->topLevelItemCount(), 3);
        // Each tree counts as a source of the panel, the panel widget itself does not; only the
        // category tree is tried here.
        QCOMPARE(f.m_pPanel->getIsSrc(categoryTree(f)), true);
        QCOMPARE(f.m_pPanel->getIsSrc(f.m_pPanel), false);
    }

    void rowsByItemOrder_data()
    {
        QTest::addColumn<QVector<qint64>>("orders");
        QTest::addColumn<QStringList>("rows");
        // The smallest qint64 stands for "no order given". A real order can be 0, as the last data
        // row shows, so 0 could not serve as the mark.
        const qint64 none = std::numeric_limits<qint64>::min();
        QTest::newRow("equal orders keep arrival") << QVector<qint64>{5, 5, 5} << QStringList{"r0", "r1", "r2"};
        // Orders 3, 1, 2 belong to r0, r1, r2, so sorting them upwards gives r1 (1), r2 (2), r0
        // (3).
        QTest::newRow("smaller order goes first") << QVector<qint64>{3, 1, 2} << QStringList{"r1", "r2", "r0"};
        QTest::newRow("equal to an earlier one goes after it")
            << QVector<qint64>{2, 7, 2} << QStringList{"r0", "r2", "r1"};
        // Without an order of its own a selectable is ordered by its item id.
        QTest::newRow("item ids as orders") << QVector<qint64>{none, none, 0} << QStringList{"r2", "r0", "r1"};
    }

    void rowsByItemOrder()
    {
        QFETCH(QVector<qint64>, orders);
        QFETCH(QStringList, rows);
        CPanelFixture f(12, &m_mainWindow);
        // The item ids 10, 11, 12 matter only where no order is given. In the row "item ids as
        // orders" r0 counts as 10, r1 as 11 and r2 keeps its order 0, which gives r2, r0, r1.
        for (int i = 0; i < orders.size(); ++i)
            f.announce(1, QStringLiteral("r%1").arg(i), orders.at(i), nullptr, 10 + i);
        QCOMPARE(childTexts(categoryTree(f)->topLevelItem(0)), rows);
    }

    // Category and group labels count the rows the view shows: on arrival,
    // after a change of the display (counted on the next turn of the event
    // loop, once however often it is told) and after a row goes.
    void labelsCountTheShownRows()
    {
        CPanelFixture f(27, &m_mainWindow);
        const qint64 none = std::numeric_limits<qint64>::min();
        // The last argument, 1, makes the row count as shown from the start. "nothing drawn" below
        // goes without it and adds only to the total, hence 2 of 3.
        CPlainSelectable* b1 = f.announce(1, "b1", none, nullptr, -1, 1);
        CPlainSelectable* b2 = f.announce(1, "b2", none, nullptr, -1, 1);
        f.announce(1, "nothing drawn");
        CPlainSelectable* z1 = f.announce(4, "wing", none, nullptr, -1, 1);
        CPlainSelectable* z2 = f.announce(4, "wing", none, nullptr, -1, 1);
        QTreeWidgetItem* blocks = categoryTree(f)->topLevelItem(0);
        QTreeWidgetItem* zones = categoryTree(f)->topLevelItem(2);
        QCOMPARE(blocks->text(0), QString("Blocks (2 / 3)"));
        QCOMPARE(zones->text(0), QString("Zones (2 / 2)"));
        // Both zones bear the same name and share one group, so the category has a single child,
        // with counts of its own.
        QCOMPARE(childTexts(zones), QStringList{"wing (2 / 2)"});

        // The panel must be on screen for this part, since it puts off counting while it is
        // hidden, as the steps after hide() check.
        f.m_pPanel->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.m_pPanel));
        b1->setVisible(false, false);
        z2->setVisible(false, false);
        for (int n = 0; n < 3; ++n)
            f.m_pPanel->noteDisplayChanged();
        // No event has been processed since noteDisplayChanged, so the old count must still stand.
        // QTRY_COMPARE then runs the event loop until the new text appears; the zone labels come
        // from the same count and need no wait of their own.
        QCOMPARE(blocks->text(0), QString("Blocks (2 / 3)"));
        QTRY_COMPARE(blocks->text(0), QString("Blocks (1 / 3)"));
        QCOMPARE(zones->text(0), QString("Zones (1 / 2)"));
        QCOMPARE(childTexts(zones), QStringList{"wing (1 / 2)"});
        QCOMPARE(blocks->toolTip(0), blocks->text(0));

        // Out of sight the panel counts when it is shown again.
        f.m_pPanel->hide();
        b1->setVisible(true, false);
        f.m_pPanel->noteDisplayChanged();
        // Gives a pending count the chance to run, so that the unchanged label means something.
        // After show() the new text is expected at once, without another turn of the event loop.
        QTest::qWait(20);
        QCOMPARE(blocks->text(0), QString("Blocks (1 / 3)"));
        f.m_pPanel->show();
        QCOMPARE(blocks->text(0), QString("Blocks (2 / 3)"));

        // b2 was shown and b1 has been made visible again, so b1 and "nothing drawn" remain: 1 of
        // 2. Removing z1 leaves only z2, which was hidden above: 0 of 1, and the group stays
        // because it still has a row.
        f.remove(b2);
        QTRY_COMPARE(blocks->text(0), QString("Blocks (1 / 2)"));
        f.remove(z1);
        QTRY_COMPARE(zones->text(0), QString("Zones (0 / 1)"));
        QCOMPARE(childTexts(zones), QStringList{"wing (0 / 1)"});
        f.m_pPanel->hide();
    }

    void groupsByName()
    {
        CPanelFixture f(13, &m_mainWindow);
        f.announce(4, "b");
        f.announce(4, "A");
        CPlainSelectable* a = f.announce(4, "a");
        f.announce(4, "   ");
        f.announce(4, "b ");
        QTreeWidgetItem* zones = categoryTree(f)->topLevelItem(2);
        // Names are trimmed but their case is kept: "b" and "b " share a group, "A" and "a" do
        // not, and a name made only of blanks goes under "Unnamed".
        QCOMPARE(childTexts(zones), QStringList({"A (0 / 1)", "a (0 / 1)", "b (0 / 2)", "Unnamed (0 / 1)"}));
        // Qt::UserRole holds the bare group name. The label cannot serve as a key, since its
        // counts change.
        QCOMPARE(zones->child(1)->data(0, Qt::UserRole).toString(), QString("a"));
        // 33 is ItemIsSelectable (1) plus ItemIsEnabled (32). ItemIsDragEnabled (4) is absent, so
        // a group item cannot start a drag. The category label below counts the five rows, not the
        // four groups.
        QCOMPARE(zones->child(1)->flags(), Qt::ItemFlags(33));
        QCOMPARE(zones->text(0), QString("Zones (0 / 5)"));

        // A rename moves the row to the group of the new name; the emptied group goes.
        a->setColumnText(0, "c");
        // The new text is set on the selectable first; updateSelectable is the step that announces
        // it, and the row is regrouped by then.
        SelectableManager()->updateSelectable(a);
        QCOMPARE(childTexts(zones), QStringList({"A (0 / 1)", "b (0 / 2)", "c (0 / 1)", "Unnamed (0 / 1)"}));
    }

    void filter()
    {
        CPanelFixture f(14, &m_mainWindow);
        f.announce(4, "alpha");
        f.announce(4, "beta");
        CPlainSelectable* parent = f.announce(1, "P");
        f.announce(2, "kid", std::numeric_limits<qint64>::min(), parent);
        QTreeWidgetItem* zones = categoryTree(f)->topLevelItem(2);

        // Matching ignores case: "ALP" finds "alpha". The group "beta" has no matching row and is
        // hidden as a whole.
        f.m_pPanel->m_pFilterE->setText("ALP");
        QCOMPARE(shownChildTexts(zones), QStringList({"alpha (0 / 1)"}));
        f.m_pPanel->m_pFilterE->setText("kid");
        QCOMPARE(shownChildTexts(zones), QStringList());
        // The parent's own text fails, but its child matches: it stays in the hierarchy only.
        QCOMPARE(shownChildTexts(hierarchyTree(f)->invisibleRootItem()), QStringList({"P"}));
        // The category tree does not nest selectables under their parents, so P has no matching
        // child there and its row is hidden.
        QCOMPARE(shownChildTexts(categoryTree(f)->topLevelItem(0)), QStringList());
        // Top-level item 2 of the hierarchy is P, after alpha and beta; kid sits below it and not
        // beside it.
        QCOMPARE(shownChildTexts(hierarchyTree(f)->topLevelItem(2)), QStringList({"kid"}));
        f.m_pPanel->m_pFilterE->setText("");
        QCOMPARE(shownChildTexts(zones).size(), 2);
    }

    void groupNameFilterShowsTheWholeGroup()
    {
        // A group's label carries counts; a filter that matches the group name
        // shows its rows even when their own texts do not match.
        CPanelFixture f(15, &m_mainWindow);
        CPlainSelectable* s = f.announce(4, "wing");
        s->setColumnCount(2);
        s->setColumnText(1, "x");
        SelectableManager()->updateSelectable(s);
        QTreeWidgetItem* zones = categoryTree(f)->topLevelItem(2);
        // "x" occurs only in the row's second column and not in the label "wing (0 / 1)", so the
        // group stays visible through its row. The filter therefore has to read more than column
        // 0.
        f.m_pPanel->m_pFilterE->setText("x");
        QVERIFY(!zones->child(0)->isHidden());
        f.m_pPanel->m_pFilterE->setText("nothing");
        QVERIFY(zones->child(0)->isHidden());
    }

    void hierarchyAdoptionAndRemoval()
    {
        CPanelFixture f(16, &m_mainWindow);
        // Built by hand instead of through announce, because the children must be able to name a
        // parent that the manager has not been given yet. Until addSelectable runs, c1 and c2
        // stand at the top level.
        auto* parent = new CPlainSelectable(1, f.m_pSimulation->getId(), 16, -1, 0, false);
        parent->setColumnText(0, "P");
        f.m_selectables.emplace_back(parent);
        f.announce(1, "c1", std::numeric_limits<qint64>::min(), parent);
        f.announce(1, "c2", std::numeric_limits<qint64>::min(), parent);
        f.announce(1, "other");
        QCOMPARE(topTexts(hierarchyTree(f)), QStringList({"c1", "c2", "other"}));
        // The parent arrives after its children and adopts them.
        SelectableManager()->addSelectable(parent);
        // P is appended at its own arrival, behind "other", and the adopted children keep their
        // order below it.
        QCOMPARE(topTexts(hierarchyTree(f)), QStringList({"other", "P"}));
        QCOMPARE(childTexts(hierarchyTree(f)->topLevelItem(1)), QStringList({"c1", "c2"}));
        // Deleting it moves its children up, the last first.
        f.remove(parent);
        QCOMPARE(topTexts(hierarchyTree(f)), QStringList({"other", "c2", "c1"}));
        // The category tree is flat, so removing P costs it one row only: c1, c2 and "other"
        // remain.
        QCOMPARE(categoryTree(f)->topLevelItem(0)->text(0), QString("Blocks (0 / 3)"));
    }

    void masksAndMaskChanges()
    {
        m_pModule->m_mask = 1;
        CPanelFixture f(17, &m_mainWindow);
        CPlainSelectable* block = f.announce(1, "b");
        CPlainSelectable* face = f.announce(2, "f");
        QTreeWidgetItem* blocks = categoryTree(f)->topLevelItem(0);
        QTreeWidgetItem* faces = categoryTree(f)->topLevelItem(1);
        // 37 is selectable (1), drag enabled (4) and enabled (32); 5 is the same without enabled.
        // A row outside the mask is greyed out but keeps its other flags, in both trees.
        QCOMPARE(int(blocks->child(0)->flags()), 37);
        QCOMPARE(int(faces->child(0)->flags()), 5);
        QCOMPARE(int(hierarchyTree(f)->topLevelItem(1)->flags()), 5);
        m_pModule->m_mask = 2;
        // Brings the flags of the existing rows in line with the module's new mask. Category items
        // are not affected and stay at 33.
        f.m_pPanel->updateMask();
        QCOMPARE(int(blocks->child(0)->flags()), 5);
        QCOMPARE(int(faces->child(0)->flags()), 37);
        QCOMPARE(int(blocks->flags()), 33);

        // Announced again unchanged: nothing is added or moved.
        emit SelectableManager()->SignalSelectableCreated(face);
        QCOMPARE(childTexts(faces), QStringList({"f"}));
        // A changed mask moves the row under the category of the new mask.
        block->setMask(2);
        // An empty category shows its bare name, without "(0 / 0)". The moved row is appended
        // behind f and takes the flags of its new category, while the hierarchy, which does not
        // depend on categories, keeps its two rows.
        QCOMPARE(blocks->text(0), QString("Blocks"));
        QCOMPARE(childTexts(faces), QStringList({"f", "b"}));
        QCOMPARE(faces->text(0), QString("Faces (0 / 2)"));
        QCOMPARE(int(faces->child(1)->flags()), 37);
        QCOMPARE(hierarchyTree(f)->topLevelItemCount(), 2);
        // Into a grouped category: under the group of its name.
        block->setMask(4);
        QCOMPARE(childTexts(categoryTree(f)->topLevelItem(2)), QStringList({"b (0 / 1)"}));
        QCOMPARE(faces->text(0), QString("Faces (0 / 1)"));
    }

    void selectionFromTheTrees()
    {
        // Only category 1 is selectable here, so b1 and b2 have enabled rows, the face has a
        // disabled one, and "unlisted" has no row at all.
        m_pModule->m_mask = 1;
        CPanelFixture f(18, &m_mainWindow);
        CPlainSelectable* b1 = f.announce(1, "b1");
        CPlainSelectable* b2 = f.announce(1, "b2");
        CPlainSelectable* face = f.announce(2, "f");           // disabled by the mask
        CPlainSelectable* hidden = f.announce(8, "unlisted");  // not listed
        hidden->setIsSelected(true);
        // Created after hidden was selected by hand, so that the spy counts only what the tree
        // selection causes.
        QSignalSpy changed(SelectableManager(), &CSelectableManager::SignalSelectionChanged);

        // Without Control: every selectable of the simulation follows the tree.
        QTreeWidgetItem* b1Row = categoryTree(f)->topLevelItem(0)->child(0);
        b1Row->setSelected(true);
        QVERIFY(b1->getIsSelected());
        QVERIFY(!b2->getIsSelected());
        QVERIFY(!hidden->getIsSelected());
        QVERIFY(hierarchyTree(f)->topLevelItem(0)->isSelected());
        // The label counts the rows shown, which the selection leaves alone.
        QCOMPARE(categoryTree(f)->topLevelItem(0)->text(0), QString("Blocks (0 / 2)"));
        // One tree selection changed two selectables, b1 on and hidden off, but it is announced
        // once, with the view id as its argument.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(0).toLongLong(), 18);
        QVERIFY(m_mainWindow.m_log.contains("refresh 18"));

        // A disabled row that is selected counts as unselected...
        hierarchyTree(f)->topLevelItem(2)->setSelected(true);
        QVERIFY(!face->getIsSelected());
        QVERIFY(b1->getIsSelected());
        // (Qt itself never reports a disabled row as selected.) With Control
        // held only the panel's own selectables are touched.
        hidden->setIsSelected(true);
        // Press and release are sent to the panel itself; the selection made between them is the
        // one handled as with Control held. Without the release, the last part of this test would
        // still run in that mode.
        QTest::keyPress(f.m_pPanel, Qt::Key_Control, Qt::ControlModifier);
        hierarchyTree(f)->topLevelItem(1)->setSelected(true);
        QTest::keyRelease(f.m_pPanel, Qt::Key_Control);
        QVERIFY(b1->getIsSelected());
        QVERIFY(b2->getIsSelected());
        QVERIFY(!face->getIsSelected());
        QVERIFY(hidden->getIsSelected());
        QCOMPARE(categoryTree(f)->selectedItems().size(), 2);
        // Without Control again the unlisted selectable follows the tree.
        hierarchyTree(f)->topLevelItem(0)->setSelected(false);
        QVERIFY(!b1->getIsSelected());
        QVERIFY(!hidden->getIsSelected());
    }

    void categoryItemByKeyboardAndByClick()
    {
        // The mask 5 (1 | 4) enables the rows of both categories, the ungrouped Blocks and the
        // grouped Zones.
        m_pModule->m_mask = 1 | 4;
        CPanelFixture f(19, &m_mainWindow);
        CPlainSelectable* b = f.announce(1, "b");
        CPlainSelectable* z = f.announce(4, "z");
        QTreeWidget* tree = categoryTree(f);
        QTreeWidgetItem* blocks = tree->topLevelItem(0);
        QTreeWidgetItem* zones = tree->topLevelItem(2);
        f.m_pPanel->show();
        // The clicks below are aimed with visualItemRect, which needs a laid-out view, so the
        // window has to be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(f.m_pPanel));
        tree->expandAll();

        // Keyboard selection of a category item selects its direct rows and
        // leaves the item itself unselected.
        blocks->setSelected(true);
        QVERIFY(b->getIsSelected());
        QVERIFY(!tree->selectedItems().contains(blocks));
        QVERIFY(tree->selectedItems().contains(blocks->child(0)));
        // In a grouped category the rows sit in groups: a keyboard selection
        // reaches none of them, a click reaches all.
        tree->clearSelection();
        zones->setSelected(true);
        QVERIFY(!z->getIsSelected());
        tree->clearSelection();
        // visualItemRect gives viewport coordinates, so the click has to go to the viewport and
        // not to the tree. The row it reaches lies two levels down: category, group, row.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(zones).center());
        QVERIFY(z->getIsSelected());
        QVERIFY(tree->selectedItems().contains(zones->child(0)->child(0)));
        // A category with bits outside the display mask: the click selects nothing.
        m_pModule->m_mask = 1;
        tree->clearSelection();
        QVERIFY(!z->getIsSelected());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(zones).center());
        QVERIFY(!z->getIsSelected());
        f.m_pPanel->hide();
    }

    void selectionFromTheSelectables()
    {
        CPanelFixture f(20, &m_mainWindow);
        CPlainSelectable* b = f.announce(1, "b");
        CPlainSelectable* c = f.announce(1, "c");
        CPlainSelectable* z = f.announce(4, "z");
        // The reverse direction: the selectables change first and the rows of both trees must
        // follow, including z, which lies inside a group in the category tree.
        SelectableManager()->selectOnly(20, f.m_pSimulation->getId(), QVector<ISelectable*>{b, c, z});
        QCOMPARE(categoryTree(f)->selectedItems().size(), 3);
        QCOMPARE(hierarchyTree(f)->selectedItems().size(), 3);
        // The cast picks the overload for a single selectable. The result must be b's row alone,
        // with c and z dropped from both trees.
        SelectableManager()->selectOnly(20, f.m_pSimulation->getId(), static_cast<ISelectable*>(b));
        QCOMPARE(categoryTree(f)->selectedItems(), QList<QTreeWidgetItem*>{categoryTree(f)->topLevelItem(0)->child(0)});
        QCOMPARE(hierarchyTree(f)->selectedItems(), QList<QTreeWidgetItem*>{hierarchyTree(f)->topLevelItem(0)});

        // The view's hover highlight shows in bold in both trees.
        b->setColumnCount(2);
        b->setIsHighlighted(true);
        QCOMPARE(categoryTree(f)->topLevelItem(0)->child(0)->font(0).weight(), 75);
        QCOMPARE(hierarchyTree(f)->topLevelItem(0)->font(1).weight(), 75);
        b->setIsHighlighted(false);
        QCOMPARE(hierarchyTree(f)->topLevelItem(0)->font(0).weight(), 50);
    }

    void commandsReachTheSimulation()
    {
        CPanelFixture f(21, &m_mainWindow);
        f.announce(1, "b");
        QTreeWidget* tree = categoryTree(f);
        QSignalSpy popup(f.m_pPanel, &CItemPanel::SignalPopupMenu);
        tree->topLevelItem(0)->child(0)->setSelected(true);

        // Nothing editable or deletable: nothing happens.
        QTest::keyClick(tree, Qt::Key_Return);
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(f.m_pSimulation->m_log, QStringList());
        f.m_pSimulation->m_canEdit = true;
        f.m_pSimulation->m_canDelete = true;
        // Return edits, and both Delete and Backspace delete. The keys go to different trees
        // because each tree must pass them on; the log entry carries the view id.
        QTest::keyClick(tree, Qt::Key_Return);
        QTest::keyClick(hierarchyTree(f), Qt::Key_Backspace);
        QCOMPARE(f.m_pSimulation->m_log, QStringList({"edit 21", "delete 21"}));

        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(popup.count(), 0);
        // The popup is requested on release of the right button, and from the hierarchy tree too;
        // the left release before it must not raise the count.
        QTest::mouseRelease(hierarchyTree(f)->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(popup.count(), 1);

        f.m_pPanel->m_pRefreshSimulationB->click();
        QCOMPARE(m_pModule->m_refreshes, 1);
        QVERIFY(m_mainWindow.m_log.contains("docks"));
    }

    void dragPayloadCarriesOnlySelectables()
    {
        CPanelFixture f(22, &m_mainWindow);
        CPlainSelectable* b = f.announce(1, "b", std::numeric_limits<qint64>::min(), nullptr, 7);
        CPlainSelectable* z = f.announce(4, "z", std::numeric_limits<qint64>::min(), nullptr, 9);
        QTreeWidgetItem* zones = categoryTree(f)->topLevelItem(2);
        // The list mixes rows with a category item and a group item, which have no selectable and
        // must drop out. The rows keep the order of the list, so z (item 9, category 4) comes
        // before b (item 7, category 1), and the three payload lists match index by index.
        const QList<QTreeWidgetItem*> dragged{zones->child(0)->child(0), zones, zones->child(0),
                                              categoryTree(f)->topLevelItem(0)->child(0)};
        // The caller takes ownership of the returned QMimeData, hence the unique_ptr.
        std::unique_ptr<QMimeData> mime(f.m_pPanel->supplyTreeMimeData(ItemTreeType_Category, dragged));
        CIdDragPayload payload;
        QVERIFY(CIdDragPayload::fromMimeData(mime.get(), payload));
        QCOMPARE(payload.m_nSourceTag, qint64(-1));
        QCOMPARE(payload.m_nViewId, qint64(22));
        QCOMPARE(payload.m_nSimulationId, f.m_pSimulation->getId());
        QCOMPARE(payload.m_itemIdList, QVector<qint64>({9, 7}));
        QCOMPARE(payload.m_categoryList, QVector<qint64>({4, 1}));
        QCOMPARE(payload.m_selectableIdList, QVector<qint64>({z->getId(), b->getId()}));
        // Rows of the other tree mean nothing under the category tree's id.
        std::unique_ptr<QMimeData> none(f.m_pPanel->supplyTreeMimeData(
            ItemTreeType_Category, {hierarchyTree(f)->topLevelItem(0)}));
        // The payload still decodes, but it is empty. The same object held 9 and 7 before, so this
        // also shows that decoding replaces the old list.
        QVERIFY(CIdDragPayload::fromMimeData(none.get(), payload));
        QVERIFY(payload.m_itemIdList.isEmpty());
    }

    void displayFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir root(dir.path());
        QVERIFY(root.mkpath("a/b"));
        // Three display files at different depths, and one file with another extension that must
        // not be listed. Opening for writing creates each file empty, and the QFile destructor
        // closes it.
        for (const QString& name : {"one.disp", "a/two.disp", "a/b/three.disp", "a/notes.txt"}) {
            QFile file(root.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A loop of symbolic links beside the files: never followed.
        QVERIFY(QFile::link(root.absolutePath(), root.filePath("a/b/loop")));

        CPanelFixture f(23, &m_mainWindow);
        f.m_pSimulation->setParameter("Directory", dir.path(), QString());
        f.m_pSimulation->setDisplayFilePath(root.filePath("a/two.disp"));
        QVERIFY(f.m_pPanel->m_pDispFilesB->isVisibleTo(f.m_pPanel));

        QStringList rows;
        bool boldFirst = false;
        bool preselected = false;
        // Builds the handler that reads the dialog into the locals above and then presses a
        // button. skip is captured by value because the parameter is gone by the time the returned
        // handler runs; the locals outlive it and are captured by reference.
        auto answer = [&](bool skip) {
            return [&, skip](QWidget* window) {
                auto* dialog = qobject_cast<CListDialog*>(window);
                QVERIFY(dialog);
                rows.clear();
                for (int i = 0; i < dialog->m_pTable->rowCount(); ++i)
                    rows << dialog->m_pTable->item(i, 0)->toolTip().mid(dir.path().size() + 1);
                boldFirst = dialog->m_pTable->item(0, 0)->font().bold();
                preselected = dialog->m_pTable->item(0, 0)->isSelected();
                QCOMPARE(dialog->m_pCancelB->text(), QString("Skip"));
                (skip ? dialog->m_pCancelB : dialog->m_pOKB)->click();
            };
        };
        {
            // Has to exist before the click, since a modal dialog would otherwise wait for an
            // answer that never comes. m_answered proves that a dialog did appear.
            CModalAnswer modal(answer(false));
            f.m_pPanel->m_pDispFilesB->click();
            QVERIFY(modal.m_answered);
        }
        // The current display file leads the list although "one.disp" lies higher up.
        // "a/notes.txt" is left out, and so is anything reached through the link.
        QCOMPARE(rows, QStringList({"a/two.disp", "one.disp", "a/b/three.disp"}));
        QVERIFY(boldFirst);
        QVERIFY(preselected);
        // OK was pressed without choosing a row, so the preselected current file is the one
        // imported, into view 23.
        QCOMPARE(f.m_pSimulation->m_log, QStringList({QStringLiteral("import %1 23").arg(root.filePath("a/two.disp"))}));

        m_mainWindow.m_log.clear();
        {
            CModalAnswer modal(answer(true));
            f.m_pPanel->m_pDispFilesB->click();
            QVERIFY(modal.m_answered);
        }
        // Still the one import from the first round: Skip imports nothing, but the view is
        // refreshed and, as the last step, fitted.
        QCOMPARE(f.m_pSimulation->m_log.size(), 1);
        QVERIFY(m_mainWindow.m_log.contains("refresh 23"));
        QCOMPARE(m_mainWindow.m_log.last(), QString("fit 23"));
    }

    void refreshWidgetsFollowTheModule()
    {
        // Set before the fixture is built, so the panel finds it while it is being set up. The
        // panel is never shown here; isVisibleTo tells whether a child would be visible if it
        // were.
        m_pModule->m_canRefresh = false;
        CPanelFixture f(24, &m_mainWindow);
        QVERIFY(!f.m_pPanel->m_pDispFilesB->isVisibleTo(f.m_pPanel));
        QVERIFY(!f.m_pPanel->m_pRefreshSimulationT->isVisibleTo(f.m_pPanel));
        QSignalSpy deleted(f.m_pPanel, &CItemPanel::SignalDeleted);
        // Removing the view is what makes the panel announce its deletion, once and with the id of
        // that view.
        SimulationManager()->removeView(24);
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.first().at(0).toLongLong(), 24);
    }
};

// Creates the QApplication before the test object, which matters because m_mainWindow is a widget
// and a member. The moc file is included below because a class with Q_OBJECT is defined in this
// source file.
QTEST_MAIN(TestItemPanel)
#include "tst_itempanel.moc"
