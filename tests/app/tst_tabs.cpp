// The simulation tabs: the tab bar's simulation ids, renaming by a left
// double click through the simulation (dialogs answered from timers), and
// clicks that open nothing.
#include "app/tabwidget.h"
#include "dialogs/support/modalanswer.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/testsimulation.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QtTest>

// Mouse events sent to a CTabWidget's tab bar, and direct calls to setSimulationName, check how
// tabs are tied to simulations through a list of ids. The list is matched to the tabs by index, so
// it is set after the tabs are added. A helper plays the user's double click and answers the
// rename dialog, and the tests then read the name back from the simulation or from the tab texts.
// Simulations are registered globally, so cleanup runs after each test function.
class TestTabs : public QObject
{
    Q_OBJECT

    // Double clicks the tab, answering a rename dialog, if one opens, with the text.
    bool renameByDoubleClick(CTabWidget& tabs, int index, Qt::MouseButton button, const QString& text,
                             bool accept = true)
    {
        // The answer is set up before the clicks, because a modal dialog keeps mouseDClick from
        // returning until it is closed.
        CModalAnswer modal([&](QWidget* window) {
            auto* dialog = qobject_cast<QInputDialog*>(window);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QString("Rename Simulation"));
            QCOMPARE(dialog->labelText(), QString("Name"));
            QCOMPARE(dialog->textValue(), tabs.tabText(index));
            dialog->setTextValue(text);
            accept ? dialog->accept() : dialog->reject();
        });
        const QPoint at = tabs.m_pTabBar->tabRect(index).center();
        // This click is a left one whichever button the double click uses, so the tab is already
        // current when the double click arrives.
        QTest::mouseClick(tabs.m_pTabBar, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(tabs.m_pTabBar, button, Qt::NoModifier, at);
        return modal.m_answered;
    }

private slots:
    void cleanup() { CTestSimulation::removeAllViews(); }

    void renaming()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(31);
        simulation->setName("first");
        CTabWidget tabs;
        tabs.addTab(new QWidget, "No Simulation");
        tabs.addTab(new QWidget, "first");
        // Index 0 gets -1, the id of a tab without a simulation, and index 1 gets the registered
        // simulation's id.
        tabs.setSimulationIdList({-1, simulation->getId()});
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));

        QVERIFY(renameByDoubleClick(tabs, 1, Qt::LeftButton, "second"));
        QCOMPARE(simulation->getName(), QString("second"));
        // Accepting an empty name must leave the old one in place, as must the rejected dialog
        // that follows.
        QVERIFY(renameByDoubleClick(tabs, 1, Qt::LeftButton, ""));
        QCOMPARE(simulation->getName(), QString("second"));
        QVERIFY(renameByDoubleClick(tabs, 1, Qt::LeftButton, "third", false));
        QCOMPARE(simulation->getName(), QString("second"));
        // No dialog on the "No Simulation" tab, nor for the right or middle button.
        QVERIFY(!renameByDoubleClick(tabs, 0, Qt::LeftButton, "x"));
        QVERIFY(!renameByDoubleClick(tabs, 1, Qt::RightButton, "x"));
        QVERIFY(!renameByDoubleClick(tabs, 1, Qt::MiddleButton, "x"));
        QCOMPARE(simulation->getName(), QString("second"));
    }

    void setSimulationName()
    {
        CTabWidget tabs;
        for (const char* text : {"a", "b", "c", "beyond"})
            tabs.addTab(new QWidget, text);
        // Three ids serve four tabs: id 4 stands at indexes 0 and 2, and "beyond" at index 3 has
        // none. Renaming id 4 must change both of its tabs.
        tabs.setSimulationIdList({4, 5, 4});
        tabs.m_pTabBar->setSimulationName(4, "renamed");
        // Neither -1 nor 9 is in the list, so these two calls must change no tab, including the
        // one past the list's end.
        tabs.m_pTabBar->setSimulationName(-1, "none");
        tabs.m_pTabBar->setSimulationName(9, "other");
        QCOMPARE(tabs.tabText(0), QString("renamed"));
        QCOMPARE(tabs.tabText(1), QString("b"));
        QCOMPARE(tabs.tabText(2), QString("renamed"));
        QCOMPARE(tabs.tabText(3), QString("beyond"));
    }
};

QTEST_MAIN(TestTabs)
#include "tst_tabs.moc"
