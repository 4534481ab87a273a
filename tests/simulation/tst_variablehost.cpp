// What variables reach through the simulation layer: their simulations, and
// the drawables that show them and the views to redraw when a variable
// changes or is removed.
#include "simulation/drawable.h"
#include "simulation/drawablemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/stubmainwindow.h"
#include "support/testsimulation.h"

#include "variables/expressionvariable.h"
#include "variables/variablemanager.h"

#include "support/stubdrawable.h"

#include <QtTest>

namespace
{
using CShowingDrawable = CStubDrawable;

// Keeps one log entry per redraw request, in call order, so a test sees both which views were
// refreshed and how often. The log is mutable because refreshView is const in the interface.
class CCountingMainWindow : public CStubMainWindow
{
public:
    void refreshView(qint64 viewId, bool, bool) const override { m_refreshed.append(viewId); }
    mutable QVector<qint64> m_refreshed;
};
}  // namespace

class TestVariableHost : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The list is fetched again on each pass because removing one variable can take others
        // with it, as P takes Twice below. Iterating over a saved list could reach ids that no
        // longer exist.
        while (!VariableManager()->getVariables().isEmpty())
            VariableManager()->removeVariable(VariableManager()->getVariables().last()->getId());
        CTestSimulation::removeAllViews();
    }

    void variablesBelongToRegisteredSimulations()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(7);
        simulation->setName("Case");
        // The test makes no separate call to add the variable. Constructing it is enough for the
        // manager to list it under its simulation.
        auto* pressure = new IVariable(simulation->getId(), true);
        pressure->setName("P");
        QCOMPARE(pressure->getSimulationIdList(), QVector<long long>{simulation->getId()});
        QCOMPARE(VariableManager()->getVariableIdList(simulation->getId(), false),
                 QVector<long long>{pressure->getId()});

        auto* orphan = new IVariable(999, true);   // no such simulation
        QVERIFY(orphan->getSimulationIdList().isEmpty());
    }

    void changesReachDrawablesAndViews()
    {
        CCountingMainWindow window;
        // Redraw requests go through the widget registry, so the window has to be registered as
        // the main window before any variable changes.
        WidgetManager()->addWidget(&window, WIDGET_MAIN_WINDOW);
        const qint64 simulationId = CTestSimulation::createRegistered(3)->getId();
        auto* pressure = new IVariable(simulationId, true);
        pressure->setName("P");
        auto* twice = new CExpressionVariable(simulationId, true);
        twice->setName("Twice");
        twice->m_CandidateIdList = {pressure->getId()};
        QVERIFY(twice->setFormula("<P>*2", false, false));

        CShowingDrawable colour(1, simulationId), arrows(2, simulationId);
        // The two drawables use Twice in three roles: scalar, vector and threshold. Neither refers
        // to P, so a refresh has to follow the dependency from P to Twice.
        colour.m_scalar = twice->getId();
        arrows.m_vector = twice->getId();
        arrows.m_threshold = twice->getId();
        DrawableManager()->addDrawable(3, simulationId, &colour);
        DrawableManager()->addDrawable(3, simulationId, &arrows);

        pressure->updateDrawables();   // reaches the drawables of the derived variable
        QCOMPARE(colour.m_refreshCount, 1);
        QCOMPARE(arrows.m_refreshCount, 1);
        // Both drawables sit in view 3, yet the log holds a single 3: the view is redrawn once,
        // not once per drawable.
        QCOMPARE(window.m_refreshed, QVector<qint64>{3});

        VariableManager()->removeVariable(pressure->getId());   // removes Twice too
        QCOMPARE(colour.m_scalar, -1LL);
        QCOMPARE(arrows.m_vector, -1LL);
        QCOMPARE(arrows.m_threshold, -1LL);
        // The drawables and the window live on this stack frame, so they leave their managers
        // before the frame ends and no dangling pointers stay registered.
        DrawableManager()->removeDrawable(&colour);
        DrawableManager()->removeDrawable(&arrows);
        WidgetManager()->removeWidget(&window);
    }
};

QTEST_MAIN(TestVariableHost)
#include "tst_variablehost.moc"
