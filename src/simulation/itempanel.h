// IItemPanel is what the simulation registry knows of the item panel that lists
// a simulation's items in one view. The panel widget lives with the main window
// and implements this; the registry creates panels through the creator that the
// main window installs (CSimulationManager::setItemPanelCreator).
#pragma once

#include <QtGlobal>

class CSimulationManager;
class ISelectable;
class QObject;

class IItemPanel
{
public:
    virtual ~IItemPanel() = default;

    // The panel as a QObject; deleting this object deletes the panel.
    virtual QObject* getItemPanelObject() = 0;
    // Connects the panel's SignalDeleted(qint64 viewId, qint64 simulationId),
    // which it emits from its destructor, to the registry's
    // SlotItemPanelDeleted: the panel's only connection to the registry.
    virtual void connectDeleted(CSimulationManager* registry) = 0;

    virtual void setViewId(qint64 viewId) = 0;
    virtual qint64 getViewId() const = 0;
    // Binds the panel to a registered simulation.
    virtual void setSimulationId(qint64 simulationId) = 0;
    // Clears the filter and fills the panel from the simulation's items.
    virtual void initializeData() = 0;

    // Renews the row of one selectable (name, columns, icons, check state).
    virtual void updateSelectable(ISelectable* selectable) = 0;
    // Marks the row of the selectable under the mouse pointer.
    virtual void updateHighlight(ISelectable* selectable) = 0;
    // Drops the rows of a selectable that is being deleted.
    virtual void SlotSelectableDeleted(ISelectable* selectable) = 0;
    // Mirrors the selectables' selected state into the panel.
    virtual void updateSelection() = 0;
    // What the view draws of the simulation may have changed (a paint
    // prepared its drawables): the panel counts it again.
    virtual void noteDisplayChanged() {}
};
