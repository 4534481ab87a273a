// CGridIO's structured CGNS files: the zone inventory, field names and base
// dimensions, whether a file holds flow solutions, and loading one zone's
// coordinates into a grid.
#include "io/gridio.h"

#include "core/debugger.h"
#include "io/cgnsfile.h"
#include "io/internal/gridioshared.h"
#include "model/grid.h"
#include "model/gridmanager.h"

#include <mutex>

#include <cgnslib.h>

#include <algorithm>
#include <cstring>

using namespace gridio;

namespace {

QStringList firstSolutionFieldNames(int file, int base, int zone, bool unique, QStringList names)
{
    int solutions = 0;
    if (cg_nsols(file, base, zone, &solutions) != CG_OK || solutions < 1)
        return names;
    int fields = 0;
    if (cg_nfields(file, base, zone, 1, &fields) != CG_OK)
        return names;
    for (int f = 1; f <= fields; ++f) {
        char name[64] = {0};
        CGNS_ENUMT(DataType_t) type;
        if (cg_field_info(file, base, zone, 1, f, &type, name) != CG_OK)
            continue;
        const QString trimmed = QString::fromUtf8(name).trimmed();
        if (unique && (trimmed.isEmpty() || names.contains(trimmed)))
            continue;
        names.append(trimmed);
    }
    return names;
}

} // namespace

bool gridio::hasCoordinate(int file, int base, int zone, const char* name)
{
    int count = 0;
    if (cg_ncoords(file, base, zone, &count) != CG_OK)
        return false;
    for (int c = 1; c <= count; ++c) {
        CGNS_ENUMT(DataType_t) type;
        char found[64] = {0};
        if (cg_coord_info(file, base, zone, c, &type, found) == CG_OK && std::strcmp(found, name) == 0)
            return true;
    }
    return false;
}

QVector<IVector3D> CGridIO::getCgnsStructuredGridList(const QString& path)
{
    QVector<IVector3D> list;
    for (const SCgnsStructuredZone& zone : getCgnsStructuredZoneList(path))
        list.append(zone.size);
    return list;
}

int CGridIO::LoadStructuredCGNS(IGrid* grid) const
{
    if (!grid)
        return 3;
    const QString path = grid->getFileName();
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    CCgnsFile file;
    if (!file.open(path)) {
        logCgnsReason(path, file.error());
        return failLoad(path, QStringLiteral("Failed to open structured CGNS file: %1").arg(path), 3);
    }
    const QVector<SCgnsStructuredZone> zones = getCgnsStructuredZoneListForOpenFile(file.id());
    const long long index = grid->getBlockIndex();
    if (index < 0 || index >= zones.size()) {
        return failLoad(path,
                        QStringLiteral("Structured CGNS: block %1 is out of range (%2 structured zones) in '%3'")
                            .arg(index)
                            .arg(zones.size())
                            .arg(path),
                        3);
    }
    const SCgnsStructuredZone& zone = zones[int(index)];
    char name[64] = {0};
    cgsize_t size[9] = {0};
    if (cg_zone_read(file.id(), zone.base, zone.zone, name, size) != CG_OK) {
        logCgnsReason(path, cgnsError());
        return failLoad(
            path, QStringLiteral("Failed to read structured CGNS zone %1 of base %2").arg(zone.zone).arg(zone.base), 3);
    }
    // The zone list takes only the vertex counts of the zone's index
    // dimension as sizes: in a planar zone the third value is a cell count.
    const IVector3D sizes = zone.size;
    long long npts = 0;
    if (const int result = matchSizes(grid, path, sizes, npts))
        return result;
    // A damaged size must not take memory: each point's coordinate takes at
    // least four bytes of the file.
    if (!CCgnsFile::canHold(file.id(), npts, 4))
        return failLoad(path,
                        QStringLiteral("Structured CGNS zone %1 of base %2 declares %3 points, more than '%4' can "
                                       "hold")
                            .arg(zone.zone)
                            .arg(zone.base)
                            .arg(npts)
                            .arg(path),
                        3);
    if (!grid->allocateMemory(npts))
        return failLoad(path, QStringLiteral("failed to assign location of %1").arg(npts), 2, DebugLevelHigh);
    const bool gridDouble = grid->getPrecision() == PRECISION_DOUBLE;
    // The range has as many entries as the zone has index directions.
    cgsize_t rangeMin[3] = {1, 1, 1};
    cgsize_t rangeMax[3] = {cgsize_t(sizes.x), cgsize_t(sizes.y), cgsize_t(sizes.z)};
    const char* names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    for (int a = 0; a < 3; ++a) {
        void* values = gridDouble ? static_cast<void*>(grid->getDoubleVec(Axis_e(a)))
                                  : static_cast<void*>(grid->getFloatVec(Axis_e(a)));
        // A planar zone of a two-dimensional base has no Z: it lies in z = 0
        // (the storage starts zeroed).
        if (values && a >= zone.indexDimension && !hasCoordinate(file.id(), zone.base, zone.zone, names[a]))
            continue;
        const CGNS_ENUMT(DataType_t) memoryType = gridDouble ? CGNS_ENUMV(RealDouble) : CGNS_ENUMV(RealSingle);
        if (!values
            || cg_coord_read(file.id(), zone.base, zone.zone, names[a], memoryType, rangeMin, rangeMax, values)
                   != CG_OK) {
            logCgnsReason(path, cgnsError());
            grid->allocateMemory(0);
            return failLoad(path,
                            QStringLiteral("Failed to read structured CGNS coordinate %1 for zone %2 of base %3")
                                .arg(QLatin1String(names[a]))
                                .arg(zone.zone)
                                .arg(zone.base),
                            3);
        }
    }
    loadSucceeded(path);
    return 0;
}

QVector<SCgnsStructuredZone> CGridIO::getCgnsStructuredZoneListForOpenFile(int file)
{
    QVector<SCgnsStructuredZone> list;
    int bases = 0;
    if (cg_nbases(file, &bases) != CG_OK)
        return list;
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        if (cg_nzones(file, b, &zones) != CG_OK)
            continue;
        for (int z = 1; z <= zones; ++z) {
            CGNS_ENUMT(ZoneType_t) type;
            int indexDimension = 0;
            if (cg_zone_type(file, b, z, &type) != CG_OK || type != CGNS_ENUMV(Structured)
                || cg_index_dim(file, b, z, &indexDimension) != CG_OK || indexDimension < 1 || indexDimension > 3)
                continue;
            char name[64] = {0};
            cgsize_t size[9] = {0};
            if (cg_zone_read(file, b, z, name, size) != CG_OK)
                continue;
            SCgnsStructuredZone zone;
            zone.base = b;
            zone.zone = z;
            zone.indexDimension = indexDimension;
            // Only the vertex counts of the zone's index dimension are sizes;
            // the values after them are cell counts.
            zone.size = IVector3D(size[0], indexDimension >= 2 ? size[1] : 1,
                                  indexDimension >= 3 ? std::max<long long>(size[2], 1) : 1);
            list.append(zone);
        }
    }
    return list;
}

QVector<SCgnsStructuredZone> CGridIO::getCgnsStructuredZoneList(const QString& path)
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    CCgnsFile file;
    if (!file.open(path.trimmed()))
        return QVector<SCgnsStructuredZone>();
    return getCgnsStructuredZoneListForOpenFile(file.id());
}

QStringList CGridIO::getCgnsStructuredFieldNamesForOpenFile(int file)
{
    QStringList names;
    for (const SCgnsStructuredZone& zone : getCgnsStructuredZoneListForOpenFile(file))
        names = firstSolutionFieldNames(file, zone.base, zone.zone, true, names);
    return names;
}

QStringList CGridIO::getCgnsStructuredFieldNames(const QString& path)
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    CCgnsFile file;
    if (!file.open(path.trimmed()))
        return QStringList();
    return getCgnsStructuredFieldNamesForOpenFile(file.id());
}

QStringList CGridIO::getCgnsStructuredFieldNamesForOpenFile(int file, long long zoneIndex)
{
    const QVector<SCgnsStructuredZone> zones = getCgnsStructuredZoneListForOpenFile(file);
    if (zoneIndex < 0 || zoneIndex >= zones.size())
        return QStringList();
    const SCgnsStructuredZone& zone = zones[int(zoneIndex)];
    return firstSolutionFieldNames(file, zone.base, zone.zone, false, QStringList());
}

QStringList CGridIO::getCgnsStructuredFieldNames(const QString& path, long long zoneIndex)
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    CCgnsFile file;
    if (!file.open(path.trimmed()))
        return QStringList();
    return getCgnsStructuredFieldNamesForOpenFile(file.id(), zoneIndex);
}

SCgnsStructuredInfo CGridIO::getCgnsStructuredInfo(const QString& path)
{
    SCgnsStructuredInfo info;
    {
        std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
        CCgnsFile file;
        if (!file.open(path.trimmed()))
            return info;
        info.isOpened = true;
        const QVector<SCgnsStructuredZone> zones = getCgnsStructuredZoneListForOpenFile(file.id());
        for (const SCgnsStructuredZone& zone : zones)
            info.zoneSizeList.append(zone.size);
        info.fieldNameList = getCgnsStructuredFieldNamesForOpenFile(file.id());
        if (!zones.isEmpty()) {
            char name[64] = {0};
            int cellDimension = 0;
            int physicalDimension = 0;
            if (cg_base_read(file.id(), zones.first().base, name, &cellDimension, &physicalDimension) == CG_OK) {
                info.cellDimension = cellDimension;
                info.physicalDimension = physicalDimension;
            }
        }
    }
    if (!info.zoneSizeList.isEmpty())
        GridManager()->setCachedGridDimensions(path, info.zoneSizeList);
    return info;
}

bool CGridIO::HasFlowSolution(const QString& path) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    CCgnsFile file;
    if (!file.open(path)) {
        logCgnsReason(path, file.error());
        Debugger()->Debug(QStringLiteral("HasFlowSolution: Failed to open file: %1").arg(path), DebugLevelLow, false,
                          false);
        return false;
    }
    int bases = 0;
    if (cg_nbases(file.id(), &bases) != CG_OK)
        return false;
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        if (cg_nzones(file.id(), b, &zones) != CG_OK)
            continue;
        for (int z = 1; z <= zones; ++z) {
            int solutions = 0;
            if (cg_nsols(file.id(), b, z, &solutions) == CG_OK && solutions >= 1)
                return true;
        }
    }
    return false;
}
