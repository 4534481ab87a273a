// Zones on generated Plot3D blocks for the tests of the zone's selectables:
// a curved 10 x 20 x 30 block, two blocks that share a face, and a block
// mirrored in y (left-handed), each file written once into a folder, and
// boundary conditions and envelopes set in a zone's pack as stored. Header-only.
#pragma once

#include "modules/nubra/module/nubramodule.h"
#include "simulation/modulemanager.h"
#include "support/nubracase.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>

namespace zoneblocks {

using namespace nubracase;

const IVector3D kCurved(10, 20, 30);
// Each of the two blocks sharing a face.
const IVector3D kShared(8, 6, 5);

// A quarter of a ring: I runs along the radius, J around the arc, K along
// the axis; the nodes fill about 2.5 x 2.5 x 3 units.
inline DVector3D curvedNode(qint64, qint64 i, qint64 j, qint64 k)
{
    const double radius = 1.0 + 0.15 * double(i);
    const double angle = 1.5707963267948966 * double(j) / 19.0;
    return DVector3D(radius * std::cos(angle), radius * std::sin(angle), 0.1 * double(k));
}

// Two boxes along x: block 0 ends at x = 7 where block 1 begins, so the
// Imax face of block 0 is the Imin face of block 1.
inline DVector3D sharedNode(qint64 block, qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i) + 7.0 * double(block), 1.2 * double(j), 0.6 * double(k) + 0.02 * double(i * j));
}

// The curved block with y turned over.
inline DVector3D mirroredNode(qint64 block, qint64 i, qint64 j, qint64 k)
{
    const DVector3D p = curvedNode(block, i, j, k);
    return DVector3D(p.x, -p.y, p.z);
}

// The three grid files in the folder: "curved.x", "shared.x" (two blocks)
// and "mirrored.x".
inline bool writeBlocks(const QString& folder)
{
    const QDir dir(folder);
    return writeGrid(dir.filePath(QStringLiteral("curved.x")), {kCurved}, curvedNode) &&
           writeGrid(dir.filePath(QStringLiteral("shared.x")), {kShared, kShared}, sharedNode) &&
           writeGrid(dir.filePath(QStringLiteral("mirrored.x")), {kCurved}, mirroredNode);
}

inline CZone* curvedZone(CNubraSimulation* simulation, const QString& folder, const QString& name = QStringLiteral("curved"),
                         qint64 id = -1)
{
    return zoneOnBlock(simulation, name, QDir(folder).filePath(QStringLiteral("curved.x")), 0, kCurved, id);
}

inline CZone* sharedZone(CNubraSimulation* simulation, const QString& folder, qint64 block, const QString& name)
{
    return zoneOnBlock(simulation, name, QDir(folder).filePath(QStringLiteral("shared.x")), block, kShared);
}

// The corners of a stored range (store defaults left out) under the group.
inline void storeRange(CZone* zone, const QString& group, const IVector3D& lower, const IVector3D& upper)
{
    const IVector3D n = zone->getDimension();
    const char* const starts[3] = {"IStart", "JStart", "KStart"};
    const char* const ends[3] = {"IEnd", "JEnd", "KEnd"};
    for (int d = 0; d < 3; ++d) {
        zone->setParameter(group + starts[d], static_cast<long long>(lower[d]), 1LL);
        zone->setParameter(group + ends[d], static_cast<long long>(upper[d]), static_cast<long long>(n[d]));
    }
}

// A boundary condition as the zone stores it.
inline void storeBC(CZone* zone, qint64 id, Face_e face, NubraBCType_e type, const IVector3D& lower,
                    const IVector3D& upper)
{
    const QString group = QStringLiteral("BC.%1.").arg(id);
    zone->setParameter(group + "FaceIndex", static_cast<long long>(face), 999999LL);
    zone->setParameter(group + "BCType", static_cast<long long>(type), 999999LL);
    storeRange(zone, group, lower, upper);
}

inline void storeEnvelope(CZone* zone, qint64 id, const IVector3D& lower, const IVector3D& upper)
{
    const QString group = QStringLiteral("Envelope.%1.").arg(id);
    zone->setParameter(group + "Usage", 0LL, 999999LL);
    storeRange(zone, group, lower, upper);
}

// Takes every view away, and with them the cases they show; the selectables
// left for deletion go too.
inline void removeAllViews()
{
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The Nubra module answers the item type names of the status texts.
inline void installNubraModule()
{
    if (!ModuleManager()->getModule(MODULE_NUBRA)) {
        ModuleManager()->setModuleFactory(MODULE_NUBRA, [] { return new CNubraModule; });
        ModuleManager()->createModules();
    }
}

} // namespace zoneblocks
