// CStandInSelectable stands in for the selectables of the views (which live
// above this folder): it records its parent and children, selection and
// redraws, whether it is its item's main selectable, and, standing in for a
// point cloud, its points, visibility and colour.
#pragma once

#include "nullselectable.h"

#include <QVector>

// Keeps in plain fields what a test wants to see of a selectable, while operations it does not
// override fall through to the empty answers of CNullSelectable. Parent and child links are held
// on both sides, and setParent is where the two are changed together; addChild goes through it.
// Duplicates are made by the registry, which thereby owns them too.
class CStandInRegistry;

class CStandInSelectable : public CNullSelectable
{
public:
    CStandInSelectable(CStandInRegistry* registry, qint64 simulationId, qint64 viewId, qint64 itemId, qint64 id)
        : m_registry(registry), m_simulationId(simulationId), m_viewId(viewId), m_itemId(itemId), m_id(id)
    {
    }

    qint64 getItemId() const override { return m_itemId; }
    qint64 getId() const override { return m_id; }
    qint64 getViewId() const override { return m_viewId; }
    qint64 getSimulationId() const override { return m_simulationId; }
    void setDisplayType(DisplayType_e type, bool) override { m_displayType = type; }
    DisplayType_e getDisplayType() const override { return m_displayType; }
    bool getIsMainSelectable() const override { return getParameterBool("IsMainSelectable", false); }
    void setIsMainSelectable(bool main) override { setParameter("IsMainSelectable", main, false); }
    void setIsSelected(bool selected) override { m_selected = selected; }
    bool getIsSelected() const override { return m_selected; }
    bool getIsHighlighted() const override { return m_highlighted; }
    // The selectable and its parents, nearest first.
    QVector<ISelectable*> getSelectableAbove(qint64, bool) override
    {
        QVector<ISelectable*> list;
        // The walk starts at the object itself and ends at a null parent, so the list has at least
        // one entry.
        for (CStandInSelectable* s = this; s; s = s->m_parent)
            list.append(s);
        return list;
    }
    ISelectable* getParent() const override { return m_parent; }
    void setParent(ISelectable* parent, bool) override
    {
        // Setting the same parent again must stop here, or the code below would move this object
        // to the end of its parent's child list.
        if (parent == this || parent == m_parent) {
            return;
        }
        // Leaves the old parent before m_parent is overwritten, as that pointer is the only way
        // back to the old child list.
        if (m_parent) {
            m_parent->m_children.removeOne(this);
        }
        m_parent = static_cast<CStandInSelectable*>(parent);
        if (m_parent) {
            m_parent->m_children.append(this);
        }
    }
    void addChild(ISelectable* child, bool) override
    {
        // The child must not be null. Its own setParent appends it to m_children, so appending
        // here as well would list it twice.
        if (child != this && !m_children.contains(child)) {
            child->setParent(this, false);
        }
    }
    void refresh() override { ++m_refreshCount; }
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
    bool getVisible(bool) const override { return m_visible; }
    void setVisible(bool visible, bool) override { m_visible = visible; }
    void setWireframeColor(const QColor& color, bool) override { m_wireframeColor = color; }
    QColor getWireframeColor() const override { return m_wireframeColor; }

    CStandInRegistry* m_registry;
    qint64 m_simulationId;
    qint64 m_viewId;
    qint64 m_itemId;
    qint64 m_id;
    bool m_selected = false;
    // setIsHighlighted is not overridden and does nothing, so a test changes this by writing the
    // field.
    bool m_highlighted = false;
    int m_refreshCount = 0;
    DisplayType_e m_displayType = DISPLAY_OUTLINE;
    CStandInSelectable* m_parent = nullptr;
    // Links only, not ownership: the registry deletes the children.
    QVector<ISelectable*> m_children;
    // What a point cloud shows.
    QVector<DVector3D> m_points;
    bool m_visible = false;
    QColor m_wireframeColor;
};
