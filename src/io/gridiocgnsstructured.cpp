// CGridIO's structured CGNS files: the zone inventory, field names and base
// dimensions, whether a file holds flow solutions, and loading one zone's
// coordinates into a grid. Asked of a path, the answers come from what the
// file's check read (CCgnsInventory), and a zone's load reads its three
// coordinate arrays alone (CCgnsNodeFile); asked of a file the caller holds
// open, they come from the library.
#include "io/gridio.h"

#include "core/debugger.h"
#include "io/cgnsfile.h"
#include "io/cgnsinventory.h"
#include "io/cgnsnodefile.h"
#include "io/internal/gridioshared.h"
#include "model/grid.h"
#include "model/gridmanager.h"

#include <mutex>

#include <cgnslib.h>

#include <algorithm>
#include <cstring>

using namespace gridio;

namespace {

// Appends the field names of the zone's first flow solution to the list it was given and returns
// it, so a caller can chain it over zones. With unique set, empty names and names already listed
// are skipped; without it they stay, in the order of the file. Any failure returns what was
// collected so far.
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

// Asks the library for each coordinate array's name and compares it exactly, case included. An
// array whose header cannot be read counts as not found.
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

// Reads one array and delivers its core points without the rind planes, as double or float. With a
// core of 3 x 2, index dimension 2 and rind 1 before and 1 after in i, the stored shape is 5 x 2,
// or 10 values. Core point i = 0, j = 1 is then found at (0 + 1) + 5 * 1 = 6. On failure why holds
// the reason.
bool gridio::readStructuredArray(CCgnsNodeFile& file, const QByteArray& nodePath, const QVector<int>& places,
                                 const long long core[3], int indexDimension, const int rind[6], bool asDouble,
                                 void* out, QString& why)
{
    QVector<long long> dimensions;
    // Directions beyond the index dimension keep the extent 1, so the product and the offsets
    // below hold for one, two and three dimensions.
    long long full[3] = {1, 1, 1};
    bool withRind = false;
    for (int d = 0; d < indexDimension; ++d) {
        full[d] = core[d] + rind[2 * d] + rind[2 * d + 1];
        dimensions << full[d];
        withRind = withRind || rind[2 * d] != 0 || rind[2 * d + 1] != 0;
    }
    long long stored = 0;
    // Checked before the buffer below is sized. Negative rind counts go first, then a product that
    // pointCount refuses, then a count that would need more bytes than the file has at four bytes
    // per value.
    if (std::any_of(rind, rind + 6, [](int r) { return r < 0; })
        || !pointCount(IVector3D(full[0], full[1], full[2]), stored) || !file.canHold(stored, 4)) {
        why = QStringLiteral("%1 would hold %2 x %3 x %4 values, more than the file can hold")
                  .arg(QString::fromUtf8(nodePath))
                  .arg(full[0])
                  .arg(full[1])
                  .arg(full[2]);
        return false;
    }
    // Without rind the stored array is exactly the core, so it is read straight into the caller's
    // memory in the wanted precision and needs no second buffer.
    if (!withRind) {
        const bool read = asDouble ? file.readDoubles(nodePath, dimensions, static_cast<double*>(out), places)
                                   : file.readFloats(nodePath, dimensions, static_cast<float*>(out), places);
        if (!read)
            why = file.error();
        return read;
    }
    // The core points of an array stored with rind planes around them.
    std::vector<double> raw(static_cast<size_t>(stored));
    // Read as double whatever the target is; the loop below narrows to float where the grid wants
    // it.
    if (!file.readDoubles(nodePath, dimensions, raw.data(), places)) {
        why = file.error();
        return false;
    }
    // The output index runs through i fastest, then j, then k, the same order as the stored array,
    // so it only has to grow by one per core point.
    long long n = 0;
    for (long long k = 0; k < core[2]; ++k)
        for (long long j = 0; j < core[1]; ++j)
            for (long long i = 0; i < core[0]; ++i, ++n) {
                const double value = raw[size_t((i + rind[0]) + full[0] * ((j + rind[2]) + full[1] * (k + rind[4])))];
                if (asDouble)
                    static_cast<double*>(out)[n] = value;
                else
                    static_cast<float*>(out)[n] = float(value);
            }
    return true;
}

bool gridio::hasCoordinate(const CCgnsInventory::SZone& zone, const char* name)
{
    for (const CCgnsInventory::SField& coordinate : zone.coordinates)
        if (coordinate.name == name)
            return true;
    return false;
}

// Loads one zone in a fixed order: find it, compare its sizes with the grid, check them against
// the file, allocate, read the three axes. Returns 0 on success, 2 when memory is refused, 3 for a
// file or zone that cannot be read, or the result of matchSizes. A null grid gives 3 without a
// message.
int CGridIO::LoadStructuredCGNS(IGrid* grid) const
{
    if (!grid)
        return 3;
    const QString path = grid->getFileName();
    CCgnsNodeFile file;
    if (!file.open(path)) {
        logCgnsReason(path, file.error());
        return failLoad(path, QStringLiteral("Failed to open structured CGNS file: %1").arg(path), 3);
    }
    const CCgnsInventory& inventory = file.inventory();
    const QVector<SCgnsStructuredZone> zones = inventory.structuredZones();
    const long long index = grid->getBlockIndex();
    // The block index is a position in the list of structured zones, counted from 0, and not a
    // CGNS zone number; the list entry carries the base and zone numbers.
    if (index < 0 || index >= zones.size()) {
        return failLoad(path,
                        QStringLiteral("Structured CGNS: block %1 is out of range (%2 structured zones) in '%3'")
                            .arg(index)
                            .arg(zones.size())
                            .arg(path),
                        3);
    }
    const SCgnsStructuredZone& listed = zones[int(index)];
    // Both lookups are dereferenced directly: they rely on the listed numbers coming from this
    // same inventory.
    const CCgnsInventory::SBase& base = *inventory.base(listed.base);
    const CCgnsInventory::SZone& zone = *inventory.zone(listed.base, listed.zone);
    // The zone list takes only the vertex counts of the zone's index
    // dimension as sizes: in a planar zone the third value is a cell count.
    const IVector3D sizes = listed.size;
    long long npts = 0;
    // Also yields the point count that the file check and the allocation below need, so it has to
    // come first.
    if (const int result = matchSizes(grid, path, sizes, npts))
        return result;
    // A damaged size must not take memory: each point's coordinate takes at
    // least four bytes of the file.
    if (!file.canHold(npts, 4))
        return failLoad(path,
                        QStringLiteral("Structured CGNS zone %1 of base %2 declares %3 points, more than '%4' can "
                                       "hold")
                            .arg(listed.zone)
                            .arg(listed.base)
                            .arg(npts)
                            .arg(path),
                        3);
    if (!grid->allocateMemory(npts))
        return failLoad(path, QStringLiteral("failed to assign location of %1").arg(npts), 2, DebugLevelHigh);
    // The precision is the grid's choice, not the file's: it picks the pointer here and the kind
    // of read in readStructuredArray.
    const bool gridDouble = grid->getPrecision() == PRECISION_DOUBLE;
    const long long core[3] = {sizes.x, sizes.y, sizes.z};
    const char* names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    for (int a = 0; a < 3; ++a) {
        void* values = gridDouble ? static_cast<void*>(grid->getDoubleVec(Axis_e(a)))
                                  : static_cast<void*>(grid->getFloatVec(Axis_e(a)));
        // A planar zone of a two-dimensional base has no Z: it lies in z = 0
        // (the storage starts zeroed).
        if (values && a >= listed.indexDimension && !hasCoordinate(zone, names[a]))
            continue;
        // The starting text fits the case where the zone has no grid. The tests run from left to
        // right, so the array is read only when the target, the grid node and the coordinate
        // exist; a failed read then replaces the text with its own reason.
        QString why = QStringLiteral("it has no GridCoordinates");
        if (!values || !zone.hasGrid || !hasCoordinate(zone, names[a])
            || !readStructuredArray(file, CCgnsInventory::nodePath(base, &zone, {"GridCoordinates", names[a]}),
                                    CCgnsInventory::nodePlaces(&zone), core, listed.indexDimension, zone.gridRind,
                                    gridDouble, values, why)) {
            if (values && zone.hasGrid && !hasCoordinate(zone, names[a]))
                why = QStringLiteral("it has no %1").arg(QLatin1String(names[a]));
            logCgnsReason(path, why);
            // Axes read before the failing one must not stay behind as a half-loaded grid, so the
            // grid is set to no points.
            grid->allocateMemory(0);
            return failLoad(path,
                            QStringLiteral("Failed to read structured CGNS coordinate %1 for zone %2 of base %3")
                                .arg(QLatin1String(names[a]))
                                .arg(listed.zone)
                                .arg(listed.base),
                            3);
        }
    }
    loadSucceeded(path);
    return 0;
}

// Lists the structured zones of all bases in file order. Zones of another type and zones that
// cannot be read are skipped, so a position in this list is no zone number; the index taken by
// getCgnsStructuredFieldNamesForOpenFile counts in this list.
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
            // Nine values are room for a three-dimensional zone: three vertex, three cell and
            // three boundary vertex counts. A planar zone of 5 x 4 points fills in 5, 4, 4, 3, 0,
            // 0, and the size made of it below is 5 x 4 x 1.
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
    const std::shared_ptr<const CCgnsInventory> inventory = CCgnsFile::inventory(path.trimmed());
    // A file without an inventory gives an empty list, the same answer as a file without
    // structured zones. getCgnsStructuredInfo tells the two apart.
    return inventory ? inventory->structuredZones() : QVector<SCgnsStructuredZone>();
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
    const std::shared_ptr<const CCgnsInventory> inventory = CCgnsFile::inventory(path.trimmed());
    return inventory ? inventory->structuredFieldNames() : QStringList();
}

QStringList CGridIO::getCgnsStructuredFieldNamesForOpenFile(int file, long long zoneIndex)
{
    const QVector<SCgnsStructuredZone> zones = getCgnsStructuredZoneListForOpenFile(file);
    // An index outside the list gives no names. For a valid one, duplicates and empty names are
    // kept, unlike in the list for the whole file.
    if (zoneIndex < 0 || zoneIndex >= zones.size())
        return QStringList();
    const SCgnsStructuredZone& zone = zones[int(zoneIndex)];
    return firstSolutionFieldNames(file, zone.base, zone.zone, false, QStringList());
}

QStringList CGridIO::getCgnsStructuredFieldNames(const QString& path, long long zoneIndex)
{
    const std::shared_ptr<const CCgnsInventory> inventory = CCgnsFile::inventory(path.trimmed());
    return inventory ? inventory->structuredFieldNames(zoneIndex) : QStringList();
}

SCgnsStructuredInfo CGridIO::getCgnsStructuredInfo(const QString& path)
{
    SCgnsStructuredInfo info;
    const std::shared_ptr<const CCgnsInventory> inventory = CCgnsFile::inventory(path.trimmed());
    if (!inventory)
        return info;
    // Set as soon as the inventory exists, so a caller can tell a file without structured zones
    // from one that could not be read.
    info.isOpened = true;
    const QVector<SCgnsStructuredZone> zones = inventory->structuredZones();
    for (const SCgnsStructuredZone& zone : zones)
        info.zoneSizeList.append(zone.size);
    info.fieldNameList = inventory->structuredFieldNames();
    // The dimensions are those of the base that holds the first structured zone; without such a
    // zone they keep their initial values.
    if (!zones.isEmpty()) {
        if (const CCgnsInventory::SBase* base = inventory->base(zones.first().base)) {
            info.cellDimension = base->cellDimension;
            info.physicalDimension = base->physicalDimension;
        }
    }
    // An empty size list is not cached.
    if (!info.zoneSizeList.isEmpty())
        GridManager()->setCachedGridDimensions(path, info.zoneSizeList);
    return info;
}

bool CGridIO::HasFlowSolution(const QString& path) const
{
    QString refusal;
    const std::shared_ptr<const CCgnsInventory> inventory = CCgnsFile::inventory(path, &refusal);
    if (!inventory) {
        logCgnsReason(path, refusal);
        Debugger()->Debug(QStringLiteral("HasFlowSolution: Failed to open file: %1").arg(path), DebugLevelLow, false,
                          false);
        return false;
    }
    // One solution in any zone of any base is enough, whatever the zone's type. False therefore
    // means none was found or, after the log entry above, that the file could not be read.
    for (const CCgnsInventory::SBase& base : inventory->bases())
        for (const CCgnsInventory::SZone& zone : base.zones)
            if (!zone.solutions.isEmpty())
                return true;
    return false;
}
