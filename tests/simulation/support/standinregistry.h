// CStandInRegistry stands in for the selectable registry: it keeps the
// stand-in selectables (point clouds too) in creation order and counts panel
// updates.
#pragma once

#include "simulation/selectableregistry.h"
#include "standinselectable.h"

#include <QDataStream>
#include <QVector>

#include <cfloat>

class CStandInRegistry : public ISelectableRegistry
{
public:
    ~CStandInRegistry() override { qDeleteAll(m_selectables); }

    QVector<ISelectable*> getItemSelectableList(qint64 viewId, qint64 simulationId, qint64 itemId,
                                                qint64) override
    {
        QVector<ISelectable*> found;
        for (CStandInSelectable* s : qAsConst(m_selectables)) {
            // Only the view takes -1 as a wildcard. The simulation and the item must match
            // exactly, so passing -1 for them finds just selectables created with -1.
            if ((viewId == -1 || s->m_viewId == viewId) && s->m_simulationId == simulationId &&
                s->m_itemId == itemId) {
                found.append(s);
            }
        }
        return found;
    }
    ISelectable* getSelectable(qint64 viewId, qint64 simulationId, qint64 selectableId) const override
    {
        for (CStandInSelectable* s : m_selectables) {
            // Here -1 is a wildcard for the simulation as well as the view, since the id alone
            // already picks out one selectable.
            if ((viewId == -1 || s->m_viewId == viewId) && (simulationId == -1 || s->m_simulationId == simulationId) &&
                s->m_id == selectableId) {
                return s;
            }
        }
        return nullptr;
    }
    QVector<ISelectable*> getSelectableList(qint64 viewId, qint64 simulationId, qint64, bool) override
    {
        QVector<ISelectable*> found;
        for (CStandInSelectable* s : qAsConst(m_selectables)) {
            if ((viewId == -1 || s->m_viewId == viewId) && s->m_simulationId == simulationId) {
                found.append(s);
            }
        }
        return found;
    }
    QVector<qint64> convertSelectableToId(const QVector<ISelectable*>& selectables) const override
    {
        QVector<qint64> ids;
        for (ISelectable* s : selectables) {
            // Entries must not be null; the ids keep the order and the duplicates of the input.
            ids.append(s->getId());
        }
        return ids;
    }
    QVector<ISelectable*> getVisibleSelectableList(qint64 viewId, qint64 simulationId, qint64) override
    {
        QVector<ISelectable*> found;
        for (ISelectable* s : getSelectableList(viewId, simulationId, -1, false)) {
            if (s->getVisible(false)) {
                found.append(s);
            }
        }
        return found;
    }
    QPointF getSelectableRange(const QVector<ISelectable*>& list, bool dataRange) const override
    {
        // Starts inverted so that the first range merged replaces both ends. An empty list returns
        // it unchanged, with minimum above maximum, which callers can test for.
        QPointF range(DBL_MAX, -DBL_MAX);
        for (ISelectable* s : list) {
            const QPointF own = s->getColormapRange(dataRange);
            range = QPointF(qMin(range.x(), own.x()), qMax(range.y(), own.y()));
        }
        return range;
    }
    // The stand-in selectables show no variables.
    QPointF getSelectableVariableRange(qint64, qint64, const QVector<ISelectable*>&) const override
    {
        return QPointF(DBL_MAX, -DBL_MAX);
    }
    void removeSelectable(ISelectable* selectable, bool deleteIt) override
    {
        auto* s = static_cast<CStandInSelectable*>(selectable);
        s->setParent(nullptr, false);
        // The children's parent pointers are cleared directly. Calling setParent on them would
        // take entries out of m_children while this loop walks it.
        for (ISelectable* child : s->m_children) {
            static_cast<CStandInSelectable*>(child)->m_parent = nullptr;
        }
        // Out of the list, the object is no longer deleted by the destructor; when deleteIt is
        // false, the caller has to take care of it.
        m_selectables.removeOne(s);
        if (deleteIt) {
            delete s;
        }
    }
    void updateSelectable(ISelectable*) override { ++m_updateCount; }
    ISelectable* createItemSelectable(qint64, qint64 simulationId, qint64 viewId, qint64 itemId) override
    {
        auto* s = new CStandInSelectable(this, simulationId, viewId, itemId, m_nextId++);
        m_selectables.append(s);
        return s;
    }

    ISelectable* createPointCloudSelectable(qint64, qint64 simulationId, qint64 viewId, qint64 itemId,
                                            const QVector<DVector3D>& points) override
    {
        auto* s = new CStandInSelectable(this, simulationId, viewId, itemId, m_nextId++);
        // The points are what sets this apart from an item selectable; the object is the same
        // class and found by the same lookups.
        s->m_points = points;
        m_selectables.append(s);
        ++m_pointCloudCount;
        return s;
    }
    void setPointCloudPoints(ISelectable* pointCloud, const QVector<DVector3D>& points) override
    {
        static_cast<CStandInSelectable*>(pointCloud)->m_points = points;
    }

    // The stand-ins keep their ids: the bytes are the ids themselves.
    QByteArray saveSelectableIdentification(QVector<qint64> ids) const override
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << ids;
        return bytes;
    }
    QVector<qint64> getSelectableFromIdentification(QByteArray bytes, qint64 viewId,
                                                    qint64 simulationId) const override
    {
        QVector<qint64> stored;
        QDataStream in(bytes);
        in >> stored;
        QVector<qint64> found;
        // Ids that no longer resolve in the given view and simulation are dropped and the rest
        // keep their order: stored 3, 5, 7 with 5 removed gives 3, 7.
        for (qint64 id : qAsConst(stored))
            if (getSelectable(viewId, simulationId, id))
                found.append(id);
        return found;
    }

    QVector<CStandInSelectable*> m_selectables;
    int m_pointCloudCount = 0;
    // Counts up and is not reduced on removal, so an old id cannot come to mean a newer
    // selectable.
    qint64 m_nextId = 0;
    int m_updateCount = 0;
};
