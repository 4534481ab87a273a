// A view with one test simulation whose square drawable shows a registered
// scalar variable through a test selectable, so that the drawable's legend
// has a title, a range and an owner to lay out and paint. Header only: the
// tests that include it link the render tests' drawable.
#pragma once

#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "support/showingselectable.h"
#include "support/testdrawable.h"
#include "support/testsimulation.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QPointF>

#include <memory>

struct SLegendScene
{
    explicit SLegendScene(qint64 viewId, const QString& variableName = QStringLiteral("Pressure"),
                          QPointF range = QPointF(0, 1000))
        : view(viewId)
    {
        simulation = CTestSimulation::createRegistered(view);
        sim = simulation->getId();
        SimulationManager()->setActiveSimulationId(view, sim);
        auto* v = new IVariable(sim, true);
        v->setName(variableName);
        variable = v->getId();
        selectable = std::make_unique<CShowingSelectable>(sim, view);
        drawable = std::make_unique<CTestDrawable>(sim, view, -1);
        selectable->show(drawable.get());
        drawable->setScalarVariable(variable);
        drawable->setBindColormapToLocalRange(false);
        drawable->setColormapRange(range);
        drawable->setVisible(true);
    }
    ~SLegendScene()
    {
        selectable.reset();
        drawable.reset();
        VariableManager()->clearSimulationVariables(sim);
    }

    CAnnotationColormap* legend() const { return drawable->getAnnotationColormap(); }

    qint64 view;
    qint64 sim = -1;
    qint64 variable = -1;
    CTestSimulation* simulation = nullptr;
    std::unique_ptr<CShowingSelectable> selectable;
    std::unique_ptr<CTestDrawable> drawable;
};
