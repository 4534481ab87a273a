// SelectionDeletion: the removal of selected items or display items.
#include "selectables/selectiondeletion.h"

#include "selectables/selectablemanager.h"
#include "simulation/drawablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QGuiApplication>
#include <QCursor>

namespace SelectionDeletion {

// Both functions remove things under a wait cursor and refresh afterwards: one hands item ids to
// the simulation, if it is found, and the other deletes the view's selected selectables through
// the manager.
void removeItems(qint64 simulationId, const QVector<qint64>& itemIds)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::processEvents();
    // Looked up after the events have run, so the pointer reflects whatever their handlers
    // changed.
    if (ISimulation* simulation = SimulationManager()->getSimulation(simulationId)) {
        simulation->removeItems(itemIds);
        simulation->refreshViews();
    }
    QGuiApplication::restoreOverrideCursor();
}

void removeSelected(qint64 viewId, qint64 simulationId)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::processEvents();
    WidgetManager()->blockViewDrawing(viewId, true);
    CSelectableManager* manager = SelectableManager();
    const QVector<qint64> ids =
        manager->convertSelectableToId(manager->getSelectedSelectableList(viewId, simulationId, -1));
    {
        // They leave the registries' lists together.
        const CSelectableRemovalBatch selectables;
        CDrawableManager::CRemovalBatch drawables(DrawableManager());
        // Each id is looked up again, so a selectable that went with an earlier removal is skipped
        // rather than used after deletion.
        for (qint64 id : ids)
            if (ISelectable* s = manager->getSelectable(viewId, simulationId, id))
                manager->removeSelectable(s, true);
    }
    // Both batches have ended with the scope above, so drawing resumes on finished lists.
    WidgetManager()->blockViewDrawing(viewId, false);
    WidgetManager()->refreshView(viewId, false, true);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace SelectionDeletion
