// CNubraSimulation: the automatic cropping of the zones before an input
// file is written, by size or by board.
#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/inputfile/boardcropping.h"
#include "modules/nubra/items/zone.h"

void CNubraSimulation::clearAutoCropping() const
{
    for (CItem* item : m_itemList)
        if (auto* zone = dynamic_cast<CZone*>(item))
            zone->clearCropData();
}

// Clearing comes first, so a method other than 1 or 2, or a point limit of zero or less, leaves
// the zones whole instead of keeping the pieces of an earlier export.
void CNubraSimulation::applyAutoCropping() const
{
    clearAutoCropping();
    const qint64 method = getCropMethod();
    if (method == 2) {
        autoCropByBoard();
    } else if (method == 1) {
        const qint64 points = getCropMaximumPoints();
        if (points > 0)
            for (CItem* item : m_itemList)
                if (auto* zone = dynamic_cast<CZone*>(item))
                    zone->cropZone(points);
    }
}

// Zones, input and pieces share one index, so their order must stay the same throughout.
void CNubraSimulation::autoCropByBoard() const
{
    const qint64 boardCount = getBoardCount();
    QVector<CZone*> zones;
    for (CItem* item : m_itemList)
        if (auto* zone = dynamic_cast<CZone*>(item))
            zones.append(zone);
    if (boardCount < 2 || zones.isEmpty())
        return;
    QVector<SBoardCropZone> input;
    input.reserve(zones.size());
    qint64 cellCount = 0;
    for (CZone* zone : qAsConst(zones)) {
        SBoardCropZone entry;
        entry.dimensions = zone->getDimension();
        // A direction closed to cropping gets its full node count as limit. With 33 nodes a cut
        // leaves at most 16 on its smaller side, below 33, so that direction is refused.
        for (int d = 0; d < 3; ++d)
            entry.limits[d] = zone->getEnableCropDirection(d) ? zone->getCropLimit(d) : entry.dimensions[d];
        entry.cellCount = zone->getCellCount();
        cellCount += entry.cellCount;
        input.append(entry);
    }
    // Only zones hold cells: their sum is the document's cell count.
    const qint64 share = cellCount / boardCount;
    // The share is rounded down: 10 cells on 4 boards give 2. Fewer cells than boards give 0, for
    // which no piece is placed and each zone receives empty lists.
    const QVector<SBoardCropPieces> pieces = cropZonesByBoard(input, boardCount, share);
    for (int z = 0; z < zones.size(); ++z)
        zones.at(z)->setCropData(pieces.at(z).starts, pieces.at(z).ends, pieces.at(z).boards);
}
