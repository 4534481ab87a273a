// The check-list dialog: name lists, category trees of real selectables with
// counts, check buttons, the filter, the result, the subjects of a
// coordinate surface, and the geometry and column widths kept in the
// settings store (a temporary XDG_CONFIG_HOME).
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/support/plainselectable.h"
#include "simulation/modulemanager.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/stubmodule.h"
#include "simulation/support/testsimulation.h"
#include "views/checklist.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <vector>

namespace tst_checklist {

namespace
{
// Drives CCheckList without showing it: fills it from plain names or from selectables registered
// in view 41, clicks its buttons and reads m_checkedIdList. initTestCase() sets up the settings
// directory, this stub module and one simulation that all tests share. Tests add selectables
// through add() and empty m_selectables at their end, so that the categories and counts of the
// next test start from nothing.
class CListModule : public CStubModule
{
public:
    CListModule() : CStubModule(MODULE_PLOT3D, QStringLiteral("CheckListTest")) {}
    QVector<qint64> getCategoryMaskList(qint64) const override { return {1, 2, 4}; }
    // Mask 1 gives Blocks, 2 gives Faces and any other value, such as the listed 4, gives Zones.
    QString getCategoryName(qint64 mask) const override
    {
        return mask == 1 ? QStringLiteral("Blocks") : mask == 2 ? QStringLiteral("Faces") : QStringLiteral("Zones");
    }
};

QStringList texts(QTreeWidgetItem* parent)
{
    QStringList list;
    for (int i = 0; i < parent->childCount(); ++i)
        list << parent->child(i)->text(0);
    return list;
}
} // namespace

class TestCheckList : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    CTestSimulation* m_pSimulation = nullptr;
    // Owns what add() creates; clearing it destroys the selectables, and pointers returned by
    // add() dangle from then on.
    std::vector<std::unique_ptr<CPlainSelectable>> m_selectables;

    // The mask decides the category row and the order the place within it. View 41 has to match
    // the one the simulation is added to and the one the dialogs are given.
    CPlainSelectable* add(qint64 mask, const QString& name, qint64 order)
    {
        auto* s = new CPlainSelectable(mask, m_pSimulation->getId(), 41, -1, 0, false);
        s->setColumnText(0, name);
        s->setItemOrder(order);
        SelectableManager()->addSelectable(s);
        m_selectables.emplace_back(s);
        return s;
    }

private slots:
    void initTestCase()
    {
        // Must come before the first dialog, or the dialogs would read and write the settings of
        // the user who runs the tests.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        // The factory is registered before createModules() so that the call can use it, and under
        // the same type the simulation gets below, which ties the category names to CListModule.
        ModuleManager()->setModuleFactory(MODULE_PLOT3D, [] { return new CListModule; });
        ModuleManager()->createModules();
        m_pSimulation = new CTestSimulation;
        m_pSimulation->setModuleType(MODULE_PLOT3D);
        SimulationManager()->addSimulation(m_pSimulation, 41);
    }

    void cleanupTestCase()
    {
        m_selectables.clear();
        CTestSimulation::removeAllViews();
    }

    void nameList_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<QVector<qint64>>("result");
        QTest::newRow("rows beyond the vector come checked") << true << QVector<qint64>{1, 2};
        QTest::newRow("not checkable: nothing can be chosen") << false << QVector<qint64>{};
    }

    void nameList()
    {
        QFETCH(bool, checkable);
        QFETCH(QVector<qint64>, result);
        CCheckList dialog(nullptr);
        // Three names but one check value: row 0 is unchecked by it, rows 1 and 2 have no value
        // and come checked, hence the expected {1, 2}. For a name list the ids in the result are
        // row indexes.
        dialog.initializeList(checkable, QStringList{"a", "b", "c"}, QVector<bool>{false}, "Pick");
        QCOMPARE(dialog.m_pHeadlineT->text(), QString("Pick"));
        // isHidden() rather than isVisible(), as the dialog is never shown and isVisible() would
        // be false in both cases.
        QCOMPARE(dialog.m_pCheckB->isHidden(), !checkable);
        // Rows of a name list cannot be selected: Check changes nothing.
        dialog.m_pTreeWidget->selectAll();
        // Had Check acted on the rows, row 0 would have joined the result as {0, 1, 2}. click()
        // works on a hidden button too, so both data rows take this path.
        dialog.m_pCheckB->click();
        dialog.m_pOKB->click();
        QCOMPARE(dialog.m_checkedIdList, result);
    }

    void categoryTree()
    {
        // b2 is added before b1 on purpose of order: the rows must come out sorted by item order,
        // not by time of adding.
        CPlainSelectable* b2 = add(1, "b2", 2);
        CPlainSelectable* b1 = add(1, "b1", 1);
        CPlainSelectable* b3 = add(1, "b3", 3);
        CPlainSelectable* f = add(2, "wing face", 1);
        CCheckList dialog(nullptr);
        // The masks are given as 2, 4, 1, so Faces comes before Blocks. The first id list holds
        // the checked rows, the second the disabled ones, here b3.
        dialog.initializeList(true, m_pSimulation->getId(), 41, "Items", QVector<qint64>{2, 4, 1},
                              QVector<qint64>{b1->getId(), b2->getId(), f->getId()}, QVector<qint64>{b3->getId()});
        QTreeWidget* tree = dialog.m_pTreeWidget;
        // No row for the category without selectables; the given order; rows by item order.
        QCOMPARE(tree->topLevelItemCount(), 2);
        QTreeWidgetItem* faces = tree->topLevelItem(0);
        QTreeWidgetItem* blocks = tree->topLevelItem(1);
        QCOMPARE(faces->text(0), QString("Faces (1 / 1)"));
        QCOMPARE(blocks->text(0), QString("Blocks (2 / 3)"));
        QCOMPARE(blocks->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(texts(blocks), QStringList({"b1", "b2", "b3"}));
        QVERIFY(!blocks->child(2)->flags().testFlag(Qt::ItemIsEnabled));

        // The last child checked: the category turns checked, "3 / 3".
        blocks->child(2)->setCheckState(0, Qt::Checked);
        // b3 is disabled, yet setCheckState() from code still changes it, and the category's count
        // and state follow the child.
        QCOMPARE(blocks->text(0), QString("Blocks (3 / 3)"));
        QCOMPARE(blocks->checkState(0), Qt::Checked);
        // A category row's state goes to all its children.
        blocks->setCheckState(0, Qt::Unchecked);
        // The disabled b3 is cleared along with the others, otherwise the count would stay at 1.
        QCOMPARE(blocks->text(0), QString("Blocks (0 / 3)"));
        // Check on the selected rows.
        blocks->child(0)->setSelected(true);
        dialog.m_pCheckB->click();
        QCOMPARE(blocks->text(0), QString("Blocks (1 / 3)"));

        // A checked row hidden by the filter is still returned.
        dialog.m_pFilterE->setText("B1");
        // The filter ignores case: "B1" keeps the row b1, while "wing face" does not contain it.
        QVERIFY(faces->child(0)->isHidden());
        QVERIFY(!blocks->child(0)->isHidden());
        dialog.m_pOKB->click();
        // The ids come in tree order, so the hidden face precedes b1 because its category stands
        // first.
        QCOMPARE(dialog.m_checkedIdList, QVector<qint64>({f->getId(), b1->getId()}));
        m_selectables.clear();
    }

    void selectablesAndBaseMasks()
    {
        CPlainSelectable* a = add(2, "a", 1);
        CPlainSelectable* b = add(1, "b", 1);
        a->setBaseMask(8);
        b->setBaseMask(16);
        CCheckList dialog(nullptr);
        dialog.initializeList(false, m_pSimulation->getId(), 41, "Pick", QVector<ISelectable*>{a, b},
                              QVector<qint64>{}, QVector<qint64>{});
        // The selectables were passed with the face first, but the categories follow the module's
        // mask list 1, 2, 4. A list that is not checkable shows the bare name without counts.
        QCOMPARE(dialog.m_pTreeWidget->topLevelItem(0)->text(0), QString("Blocks"));
        QVERIFY(dialog.m_pCheckB->isHidden());
        dialog.m_pTreeWidget->topLevelItem(1)->child(0)->setSelected(true);
        dialog.m_pOKB->click();
        // Without check boxes the selected rows make up the result.
        QCOMPARE(dialog.m_checkedIdList, QVector<qint64>{a->getId()});

        CCheckList byBase(nullptr);
        // Base mask 8 picks out a and leaves b with its 16 aside; the category row is still named
        // after a's own mask 2.
        byBase.initializeBaseMaskList(true, m_pSimulation->getId(), 41, "Base", QVector<qint64>{8},
                                      QVector<qint64>{a->getId()}, QVector<qint64>{});
        QCOMPARE(byBase.m_pTreeWidget->topLevelItemCount(), 1);
        QCOMPARE(byBase.m_pTreeWidget->topLevelItem(0)->text(0), QString("Faces (1 / 1)"));
        m_selectables.clear();
    }

    // Only selectables that may be cut are listed, under the module's
    // categories; the surface's subjects come checked; the result is the
    // new subject list.
    void coordinateSurfaceList()
    {
        CPlainSelectable* b1 = add(1, "b1", 1);
        CPlainSelectable* b2 = add(1, "b2", 2);
        CPlainSelectable* f = add(2, "wing face", 1);
        // b2 does not get this flag, so it must be missing below: Blocks counts 1 / 1 although two
        // blocks exist.
        b1->setCanCalculatePlaneIntersection(true);
        f->setCanCalculatePlaneIntersection(true);
        CCoordinateSurfaceSelectable surface(4, m_pSimulation->getId(), 41, -1, false);
        surface.getIntersector()->addSubjectId(b1->getId());
        QCOMPARE(surface.getIntersector()->m_subjectIdList, QVector<qint64>{b1->getId()});

        CCheckList dialog(nullptr);
        dialog.initializeCoordinateSurfaceList(&surface);
        QCOMPARE(dialog.windowTitle(), QString("Modify Coordinate Surface"));
        QCOMPARE(dialog.m_pHeadlineT->text(), QString("Select items to intersect"));
        QTreeWidget* tree = dialog.m_pTreeWidget;
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("Blocks (1 / 1)"));
        QCOMPARE(texts(tree->topLevelItem(0)), QStringList{"b1"});
        QCOMPARE(tree->topLevelItem(1)->text(0), QString("Faces (0 / 1)"));
        QVERIFY(tree->topLevelItem(1)->child(0)->flags().testFlag(Qt::ItemIsEnabled));
        tree->topLevelItem(1)->child(0)->setCheckState(0, Qt::Checked);
        dialog.m_pOKB->click();
        // b1 was checked from the start as the surface's subject and f was added by hand; both are
        // returned, in tree order.
        QCOMPARE(dialog.m_checkedIdList, QVector<qint64>({b1->getId(), f->getId()}));
        Q_UNUSED(b2);
        m_selectables.clear();
    }

    void geometryAndWidthsKept()
    {
        {
            // The inner block destroys this dialog before the next is built, so the second can
            // know the size and width only from the settings store.
            CCheckList dialog(nullptr);
            QCOMPARE(dialog.m_pTreeWidget->columnWidth(0), 150);
            dialog.setGeometry(40, 50, 420, 380);
            dialog.m_pTreeWidget->setColumnWidth(0, 222);
        }
        CCheckList again(nullptr);
        QCOMPARE(again.size(), QSize(420, 380));
        QCOMPARE(again.m_pTreeWidget->columnWidth(0), 222);
    }
};

} // namespace tst_checklist

using tst_checklist::TestCheckList;

QTEST_MAIN(TestCheckList)
#include "tst_checklist.moc"
