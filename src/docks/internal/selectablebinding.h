// CSelectableBinding is what the docks that edit one selectable at a time
// keep: per pair (view id, simulation id), held as two 32-bit ids, the
// selectable last bound there, and the pair and selectable bound now. It
// holds ids only; the selectable and its simulation are looked up again on
// every call.
#pragma once

#include <QPoint>
#include <QString>
#include <QVector>
#include <QtGlobal>

class CIdDragPayload;
class ISelectable;
class ISimulation;
class QMimeData;

class CSelectableBinding
{
public:
    qint64 viewId() const { return m_nViewId; }
    qint64 simulationId() const { return m_nSimulationId; }
    qint64 selectableId() const { return m_nSelectableId; }

    // Forgets every pair and unbinds.
    void clear();
    // Stores the selectable for its pair and binds it; false when it was
    // already the bound one.
    bool bind(qint64 viewId, qint64 simulationId, qint64 selectableId);
    // Binds the pair with its stored selectable, or unbinds (all ids -1).
    void bindPair(qint64 viewId, qint64 simulationId);
    // Forgets the stored selectable of the bound pair; the simulation and
    // selectable ids become -1, the view id stays.
    void forgetBound();
    // Forgets a deleted selectable stored for its pair; true when that pair
    // is the bound one, which is then unbound (all ids -1).
    bool forgetDeleted(qint64 viewId, qint64 simulationId, qint64 selectableId);

    // The bound selectable and simulation, or null.
    ISelectable* selectable() const;
    ISimulation* simulation() const;
    // Redraws the views of the bound view id at the next paint and brings
    // the window's actions up to date.
    void refreshView() const;
    // Reads a drop of the item panel's rows onto the bound simulation: true
    // with the payload when it is well formed, comes from the item panel,
    // names the bound simulation, which exists, and lists at least one item.
    bool readDrop(const QMimeData* mimeData, CIdDragPayload& payload) const;
    // Runs the variable dialog on the bound simulation's scalar variables,
    // for picking: the chosen id, or -2 when it was cancelled.
    qint64 pickScalarVariable() const;

    // The variable's name; empty for -1 or an id the variable manager does not hold.
    static QString variableName(qint64 variableId);

private:
    QVector<QPoint> m_keyList;
    QVector<qint64> m_idList;
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    qint64 m_nSelectableId = -1;
};
