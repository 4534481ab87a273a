// CRecordingPanel stands in for the item panel of a view and simulation: it
// counts the calls the selectable manager makes on it.
#pragma once

#include "simulation/itempanel.h"

#include <QObject>
#include <QVector>

class ISelectable;

class CRecordingPanel : public QObject, public IItemPanel
{
public:
    QObject* getItemPanelObject() override { return this; }
    // It does not report its deletion: the registry deletes it.
    void connectDeleted(CSimulationManager*) override {}
    void setViewId(qint64 viewId) override { m_viewId = viewId; }
    qint64 getViewId() const override { return m_viewId; }
    void setSimulationId(qint64 simulationId) override { m_simulationId = simulationId; }
    void initializeData() override {}
    void updateSelectable(ISelectable* selectable) override { m_updated.append(selectable); }
    void updateHighlight(ISelectable* selectable) override { m_highlighted.append(selectable); }
    void SlotSelectableDeleted(ISelectable* selectable) override { m_deleted.append(selectable); }
    void updateSelection() override { ++m_selectionUpdates; }

    qint64 m_viewId = -1;
    qint64 m_simulationId = -1;
    QVector<ISelectable*> m_updated;
    QVector<ISelectable*> m_highlighted;
    QVector<ISelectable*> m_deleted;
    int m_selectionUpdates = 0;
};
