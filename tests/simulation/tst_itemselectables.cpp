// The selectables of a document's items in the views: creation, copies for a
// new view, id conversions and clean-up, through the stand-in selectable
// registry (the real one lives above this folder).
#include "core/transform.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/simulationmanager.h"
#include "support/standinregistry.h"
#include "support/testblockitem.h"
#include "support/testgroupitem.h"
#include "support/testsimulation.h"

#include <QtTest>

#include <memory>

// Checks that the selectables held by the registry follow the items of a document through
// creation, copying, duplication and removal. Each test starts with a group and its child block in
// view 1, so every view adds two selectables, and many checks count on that. The registry has to
// be installed before selectables are created and outlive the views, an order that init and
// cleanup keep.
class TestItemSelectables : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CStandInRegistry> m_registry;
    CTestSimulation* m_simulation = nullptr;
    qint64 m_parent = -1;
    qint64 m_child = -1;

    // The item must exist, since the result of getItem is used without a check.
    ISelectable* mainSelectable(qint64 itemId, qint64 viewId)
    {
        return m_simulation->getItem(itemId, -1)->getMainSelectable(viewId);
    }

private slots:
    // A group with one block, shown in view 1.
    void init()
    {
        m_registry = std::make_unique<CStandInRegistry>();
        ISelectableRegistry::install(m_registry.get());
        m_simulation = new CTestSimulation;
        SimulationManager()->addSimulation(m_simulation, 1);
        m_parent = m_simulation->createItem(CTestGroupItem::kType, 0, false, -1, -1, 0);
        m_child = m_simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        // The child is attached before the selectables are created, so that its selectable can be
        // placed under the one of the group.
        m_simulation->getItem(m_parent, -1)->addChild(m_child, false);
        m_simulation->createSelectable(1, -1);
    }

    void cleanup()
    {
        // The ids are taken into a list first, because removing a view changes what the manager
        // holds.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 view : views) {
            SimulationManager()->removeView(view);
        }
        // Released after the views; destroying the registry also uninstalls it, as the next check
        // shows.
        m_registry.reset();
        QVERIFY(!SelectableRegistry());
    }

    void mainSelectablesRepeatTheTree()
    {
        ISelectable* parent = mainSelectable(m_parent, 1);
        ISelectable* child = mainSelectable(m_child, 1);
        QVERIFY(parent && child);
        QCOMPARE(child->getParent(), parent);
        // Creating again makes nothing new.
        m_simulation->createSelectable(1, -1);
        QCOMPARE(m_registry->m_selectables.size(), 2);
        QCOMPARE(mainSelectable(m_child, 1), child);
    }

    // A new view starts as a copy of an existing one, and a second copy
    // replaces what the view held.
    void newViewCopiesTheSourceView()
    {
        SimulationManager()->addSimulation(m_simulation->getId(), 2, 1);
        // The first round checks the copy made by addSimulation, the second the one made by
        // createSelectable at the end of the first. The total of 4 after the loop, two items in
        // two views, shows that copies do not pile up.
        for (int round = 0; round < 2; ++round) {
            const QVector<ISelectable*> inView2 = m_registry->getSelectableList(2, m_simulation->getId(), -1, true);
            QCOMPARE(inView2.size(), 2);
            ISelectable* parent = mainSelectable(m_parent, 2);
            ISelectable* child = mainSelectable(m_child, 2);
            QVERIFY(parent && child && parent != mainSelectable(m_parent, 1));
            QCOMPARE(child->getParent(), parent);
            m_simulation->createSelectable(2, 1);
        }
        QCOMPARE(m_registry->m_selectables.size(), 4);
    }

    void idConversions()
    {
        const QVector<qint64> items{m_child, 99, m_parent};
        const QVector<qint64> selectables = m_simulation->getSelectableIdFromItemIdList(items, 1);
        // The unknown item 99 is dropped, as is the unknown selectable 1234 on the way back, and
        // the order of the input is kept: the child stays before its parent.
        QCOMPARE(selectables.size(), 2);
        QCOMPARE(m_simulation->getItemIdFromSelectableIdList(selectables + QVector<qint64>{1234}, 1),
                 (QVector<qint64>{m_child, m_parent}));
        // The compact list leaves out an item whose parent is also in it, so the group alone
        // remains.
        QCOMPARE(m_simulation->getCompactItemIdList(m_registry->getSelectableList(1, m_simulation->getId(), -1, true)),
                 QVector<qint64>{m_parent});
    }

    void transformRedrawsTheSubtree()
    {
        SimulationManager()->addSimulation(m_simulation->getId(), 2, 1);
        m_simulation->getItem(m_parent, -1)->transformItem(CTransform(), true);
        // Transforming the group redraws all four selectables, group and block in both views,
        // exactly once each.
        for (CStandInSelectable* s : qAsConst(m_registry->m_selectables)) {
            QCOMPARE(s->m_refreshCount, 1);
        }
    }

    void duplicateAndRemoveKeepSelectablesInStep()
    {
        SimulationManager()->addSimulation(m_simulation->getId(), 2, 1);
        const qint64 copy = m_simulation->duplicateItem(m_parent, false);
        // Two items in two views make 4 selectables, and duplicating the group with its block
        // doubles them to 8.
        QCOMPARE(m_registry->m_selectables.size(), 8);
        // Looked up while the copied group still exists, because the id is needed after its
        // removal.
        const qint64 copiedChild = m_simulation->getItem(copy, -1)->getChildIdList(-1, false).value(0);
        for (qint64 view : {1, 2}) {
            QCOMPARE(mainSelectable(copiedChild, view)->getParent(), mainSelectable(copy, view));
        }
        m_simulation->removeItem(copy, -1);
        // Removing the copied group takes its two selectables, one in each view. The copied block
        // stays in the document, and its selectables no longer have a parent.
        QCOMPARE(m_registry->m_selectables.size(), 6);
        QCOMPARE(mainSelectable(copiedChild, 1)->getParent(), nullptr);
        // The argument is a view id: the block is selected in view 2, and its selectable there is
        // the one checked.
        m_simulation->getItem(m_child, -1)->setSelected(2);
        QVERIFY(static_cast<CStandInSelectable*>(mainSelectable(m_child, 2))->m_selected);
    }
};

QTEST_APPLESS_MAIN(TestItemSelectables)
#include "tst_itemselectables.moc"
