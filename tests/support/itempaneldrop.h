// Drops selectables of a case's view on a widget as a drag from the item
// panel would: the drag enters (and must be accepted), then drops. Header-only.
#pragma once

#include "dialogs/iddragpayload.h"
#include "simulation/selectable.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QVector>
#include <QtTest>

#include <memory>

namespace itempanel {

inline void drop(QWidget* target, qint64 simulationId, qint64 viewId, const QVector<ISelectable*>& selectables)
{
    CIdDragPayload payload;
    payload.m_nSimulationId = simulationId;
    payload.m_nViewId = viewId;
    for (const ISelectable* s : selectables) {
        payload.m_itemIdList.append(s->getItemId());
        payload.m_categoryList.append(1);
        payload.m_selectableIdList.append(s->getId());
    }
    std::unique_ptr<QMimeData> data(payload.toMimeData());
    QVERIFY(target);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

} // namespace itempanel
