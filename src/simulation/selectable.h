// ISelectable is what the views draw, pick and list in the item panel for the
// items of a simulation. The selectable classes implement it above this
// folder; documents and items talk to them only through this interface.
// Only the operations that documents and items call are declared so far.
#pragma once

#include "core/datapack.h"

#include <QObject>
#include <QVector>

class ISelectable : public QObject, public CDataPack
{
    Q_OBJECT

public:
    ISelectable() = default;
    ~ISelectable() override = default;

    // The item the selectable shows (-1 for none) and its own id.
    virtual qint64 getItemId() const = 0;
    virtual qint64 getSelectableId() const = 0;
    // The main selectable stands for the whole item in a view.
    virtual bool getIsMainSelectable() const = 0;
    virtual void setIsMainSelectable(bool main) = 0;
    virtual void setIsSelected(bool selected) = 0;
    virtual bool getIsSelected() const = 0;
    virtual bool getIsHighlighted() const = 0;
    virtual ISelectable* getParent() const = 0;
    // secondary false: the ordinary parent and child lists.
    virtual void setParent(ISelectable* parent, bool secondary) = 0;
    virtual void addChild(ISelectable* child, bool secondary) = 0;
    // The selectable and those above it in its tree: its parent's chain
    // (climbing through attached parents only when asked) within the
    // category mask (-1: every category).
    virtual QVector<ISelectable*> getSelectableAbove(qint64 mask, bool climbAttached) = 0;
    // Brings the display up to date with the item's data.
    virtual void refresh() = 0;
    // A registered copy for another view and item, display state included.
    virtual ISelectable* createDuplicate(qint64 viewId, qint64 itemId) = 0;
};
