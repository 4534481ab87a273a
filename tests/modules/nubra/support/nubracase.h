// Nubra cases for the module tests: a CNubraSimulation registered in a view,
// items made through the document, and Plot3D grid files (C binary,
// doubles, several blocks) written for its zones. Header-only.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "model/gridmanager.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/zone.h"
#include "simulation/simulationmanager.h"

#include <QFile>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace nubracase {

// Zero-based node indices and block number to coordinates.
using NodeFunction = std::function<DVector3D(qint64 block, qint64 i, qint64 j, qint64 k)>;

// A multi-block Plot3D grid file, Fortran unformatted records, doubles: the
// block count, each block's sizes, then per block its x, y and z with I
// fastest.
inline bool writeGrid(const QString& path, const QVector<IVector3D>& blocks, const NodeFunction& node)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    auto record = [&file](const void* data, qint64 size) {
        const int32_t marker = int32_t(size);
        file.write(reinterpret_cast<const char*>(&marker), 4);
        file.write(reinterpret_cast<const char*>(data), size);
        return file.write(reinterpret_cast<const char*>(&marker), 4) == 4;
    };
    const int32_t count = int32_t(blocks.size());
    record(&count, 4);
    QVector<int32_t> sizes;
    for (const IVector3D& n : blocks)
        sizes << int32_t(n.x) << int32_t(n.y) << int32_t(n.z);
    record(sizes.constData(), sizes.size() * 4);
    for (int b = 0; b < blocks.size(); ++b) {
        const IVector3D n = blocks.at(b);
        QVector<double> values;
        values.reserve(int(3 * n.x * n.y * n.z));
        for (int axis = 0; axis < 3; ++axis)
            for (qint64 k = 0; k < n.z; ++k)
                for (qint64 j = 0; j < n.y; ++j)
                    for (qint64 i = 0; i < n.x; ++i)
                        values.append(node(b, i, j, k)[axis]);
        if (!record(values.constData(), values.size() * 8))
            return false;
    }
    return true;
}

// Each block a box of unit cells moved along x by ten times its number.
inline DVector3D boxNodes(qint64 block, qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i) + 10.0 * double(block), 0.5 * double(j), 0.25 * double(k) * double(k));
}

// A document registered with the simulation registry and shown in a view.
inline CNubraSimulation* registeredCase(qint64 viewId, CNubraSimulation* simulation = nullptr)
{
    if (!simulation)
        simulation = new CNubraSimulation;
    SimulationManager()->addSimulation(simulation, viewId);
    return simulation;
}

template <class Item>
Item* createItem(CNubraSimulation* simulation, qint64 type, const QString& name, qint64 id = -1,
                 qint64 occurrence = 0)
{
    const qint64 created = simulation->createItem(type, -1, false, -1, id, occurrence);
    auto* item = dynamic_cast<Item*>(simulation->getItem(created, occurrence));
    if (item)
        item->setName(name, 0);
    return item;
}

// A zone of the document on block `block` of the grid file, registered with
// the grid registry.
inline CZone* zoneOnBlock(CNubraSimulation* simulation, const QString& name, const QString& path, qint64 block,
                          const IVector3D& n, qint64 id = -1, qint64 occurrence = 0)
{
    CZone* zone = createItem<CZone>(simulation, 0, name, id, occurrence);
    zone->setDimension(n);
    zone->setGridAbsoluteFileName(path);
    zone->setGridFileIndex(block);
    GridManager()->addGrid(simulation->getId(), zone->getItemId(), occurrence, path, block, -1.0, n,
                           IVector3D(1, 1, 1));
    return zone;
}

} // namespace nubracase
