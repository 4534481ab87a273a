// ItemGridInfo answers, for an item that shows one grid block (a Plot3D
// block, a Nubra zone, a Selka or Dravo block), the questions it asks of its
// grid in the grid manager: the node and cell counts, and the structured
// identification bytes, kept in the item's caches once built.
#pragma once

#include <QByteArray>

namespace ItemGridInfo {

// The counts of the item's grid; 0 when it has none.
qint64 nodeCount(qint64 simulationId, qint64 itemId);
qint64 cellCount(qint64 simulationId, qint64 itemId);
// The cached bytes, or else (when the item has a grid) those built from it,
// then kept in the cache; empty without a grid.
QByteArray structuredEntityIdentification(qint64 simulationId, qint64 itemId, QByteArray& entityCache);
QByteArray structuredCompleteIdentification(qint64 simulationId, qint64 itemId, QByteArray& entityCache,
                                            QByteArray& completeCache);

} // namespace ItemGridInfo
