// A document's items in the views with the real selectable manager: item
// selectables repeat the item tree, copies for a new view, duplicated and
// removed items keep their selectables in step.
#include "selectables/itemselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/testblockitem.h"
#include "support/testgroupitem.h"
#include "support/testsimulation.h"

#include <QtTest>

// Builds a two-item tree, a group holding one block, afresh for each test and checks that the
// selectables of each view mirror it. The tests change the tree or the views through the
// simulation, then compare parent links and the count of registered selectables, which comes to
// items times views. Deletions are deferred, so they are flushed before counts that depend on
// them.
class TestItemTree : public QObject
{
    Q_OBJECT

    CTestSimulation* m_simulation = nullptr;
    qint64 m_parent = -1;
    qint64 m_child = -1;

    // The item is dereferenced unchecked, so the id must belong to an item still in the
    // simulation; the result can be tested for null.
    ISelectable* mainSelectable(qint64 itemId, qint64 viewId)
    {
        return m_simulation->getItem(itemId, -1)->getMainSelectable(viewId);
    }
    // The view is passed as -1, so the count spans all views of this simulation: two items in two
    // views give 4.
    int registered() const
    {
        return SelectableManager()->getSelectableList(-1, m_simulation->getId(), -1, false).size();
    }

private slots:
    // A group with one block, shown in view 1.
    void init()
    {
        m_simulation = CTestSimulation::createRegistered(1);
        m_parent = m_simulation->createItem(CTestGroupItem::kType, 0, false, -1, -1, 0);
        m_child = m_simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        m_simulation->getItem(m_parent, -1)->addChild(m_child, false);
        // Runs after addChild, so the parent link already exists when the selectables are made.
        m_simulation->createSelectable(1, -1);
    }

    void cleanup()
    {
        CTestSimulation::removeAllViews();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void mainSelectablesRepeatTheTree()
    {
        ISelectable* parent = mainSelectable(m_parent, 1);
        ISelectable* child = mainSelectable(m_child, 1);
        QVERIFY(qobject_cast<CItemSelectable*>(parent) && qobject_cast<CItemSelectable*>(child));
        QCOMPARE(child->getParent(), parent);
        QCOMPARE(parent->getChildList(), QVector<ISelectable*>{child});
        // A repeated call for a view that is already filled must add nothing.
        m_simulation->createSelectable(1, -1);
        QCOMPARE(registered(), 2);
    }

    void newViewCopiesTheSourceView()
    {
        SimulationManager()->addSimulation(m_simulation->getId(), 2, 1);
        // The first round checks the copy made by addSimulation, the second the state after
        // createSelectable has run again on the filled view.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(SelectableManager()->getSelectableList(2, m_simulation->getId(), -1, false).size(), 2);
            ISelectable* parent = mainSelectable(m_parent, 2);
            ISelectable* child = mainSelectable(m_child, 2);
            QVERIFY(parent && child && parent != mainSelectable(m_parent, 1));
            QCOMPARE(child->getParent(), parent);
            m_simulation->createSelectable(2, 1);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(registered(), 4);
    }

    void duplicateAndRemoveKeepSelectablesInStep()
    {
        SimulationManager()->addSimulation(m_simulation->getId(), 2, 1);
        const qint64 copy = m_simulation->duplicateItem(m_parent, false);
        // Four items in two views.
        QCOMPARE(registered(), 8);
        const qint64 copiedChild = m_simulation->getItem(copy, -1)->getChildIdList(-1, false).value(0);
        for (qint64 view : {1, 2}) {
            QCOMPARE(mainSelectable(copiedChild, view)->getParent(), mainSelectable(copy, view));
        }
        m_simulation->removeItem(copy, -1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Removing the group leaves its copied child behind: three items in two views.
        QCOMPARE(registered(), 6);
        QCOMPARE(mainSelectable(copiedChild, 1)->getParent(), nullptr);
    }
};

QTEST_MAIN(TestItemTree)
#include "tst_itemtree.moc"
