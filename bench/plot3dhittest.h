// The zone hit test of the Plot3D document (CPlot3DSimulation::zoneHitTest)
// for the blocks of a test document: the program's order of search over the
// zones (searchStructuredZones) and each block's own hit test
// (CBlock::blockHitTest and its hit tree), through Plot3D blocks standing
// for the document's items (the same simulation and item ids, so the same
// grids). Header-only.
#pragma once

#include "modules/plot3d/block.h"
#include "simulation/item.h"
#include "simulation/structuredhitsearch.h"

#include <QVector>

#include <memory>

class CPlot3DHitTest
{
public:
    // The item's block of nodes, its grid registered for the simulation.
    void addZone(CItem* item, qint64 simulationId)
    {
        auto block = std::make_unique<CBlock>();
        block->setItemId(item->getItemId());
        block->setSimulationId(simulationId);
        block->setDimension(item->getDimension());
        m_blocks.push_back(block.get());
        m_zones.push_back({item, std::move(block)});
    }

    // As ISimulation::zoneHitTest: the zone holding the point (its cell in
    // cell), or null.
    CItem* hitTest(qint64 radius, double x, double y, double z, CItem* hint, qint64& cell, double timeCode)
    {
        CBlock* hintBlock = nullptr;
        for (const SZone& zone : m_zones)
            if (zone.item == hint)
                hintBlock = zone.block.get();
        CBlock* found = searchStructuredZones(m_blocks, hintBlock, radius, &cell,
                                              [&](CBlock* block, const qint64* lo, const qint64* hi) {
                                                  return block->blockHitTest(x, y, z, lo[0], hi[0], lo[1], hi[1],
                                                                             lo[2], hi[2], timeCode);
                                              });
        for (const SZone& zone : m_zones)
            if (zone.block.get() == found)
                return zone.item;
        return nullptr;
    }

private:
    struct SZone
    {
        CItem* item;
        std::unique_ptr<CBlock> block;
    };
    std::vector<SZone> m_zones;
    QVector<CBlock*> m_blocks;
};
