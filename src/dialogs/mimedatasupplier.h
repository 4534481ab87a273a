// IMimeDataSupplier is what a panel or dock implements to give the drag
// payload of the rows dragged out of its trees or tables; the widget id tells
// which of its widgets the drag started from.
#pragma once

#include <QList>
#include <QMimeData>
#include <QtGlobal>

class QTableWidgetItem;
class QTreeWidgetItem;

class IMimeDataSupplier
{
public:
    virtual ~IMimeDataSupplier() = default;

    // Both return a new payload that the caller owns; empty by default.
    virtual QMimeData* supplyTreeMimeData(qint64 nId, QList<QTreeWidgetItem*> items) const
    {
        Q_UNUSED(nId);
        Q_UNUSED(items);
        return new QMimeData;
    }
    virtual QMimeData* supplyTableMimeData(qint64 nId, QList<QTableWidgetItem*> items) const
    {
        Q_UNUSED(nId);
        Q_UNUSED(items);
        return new QMimeData;
    }
};
