// CGridIO's boundary and zone names of unstructured CGNS files: BC_t names
// of typed zones, names of the sections that hold no cells in mixed zones,
// and the first look at a file that caches its type, zone counts and case
// metadata on the way.
#include "io/gridio.h"

#include "core/debugger.h"
#include "io/cgnsfile.h"
#include "io/cgnsmetadatahook.h"
#include "io/internal/gridioshared.h"
#include "model/gridmanager.h"

#include <mutex>

#include <cgnslib.h>

using namespace gridio;

namespace {

bool readBocoName(int file, int base, int zone, int bc, QString& name)
{
    char bcName[64] = {0};
    CGNS_ENUMT(BCType_t) bcType;
    CGNS_ENUMT(PointSetType_t) pointSet;
    cgsize_t points = 0;
    int normalIndex[3] = {0, 0, 0};
    cgsize_t normalSize = 0;
    CGNS_ENUMT(DataType_t) normalType;
    int datasets = 0;
    if (cg_boco_info(file, base, zone, bc, bcName, &bcType, &pointSet, &points, normalIndex, &normalSize,
                     &normalType, &datasets)
        != CG_OK)
        return false;
    name = QString::fromUtf8(bcName);
    return true;
}

} // namespace

int CGridIO::ReadBCNamesFromOpenFile(int file, QSet<QString>& names) const
{
    int bases = 0;
    if (cg_nbases(file, &bases) != CG_OK)
        return 3;
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        if (cg_nzones(file, b, &zones) != CG_OK)
            return 3;
        for (int z = 1; z <= zones; ++z) {
            if (isTypedFormatReader(file, b, z)) {
                int bcs = 0;
                if (cg_nbocos(file, b, z, &bcs) != CG_OK)
                    return 3;
                for (int bc = 1; bc <= bcs; ++bc) {
                    QString name;
                    if (!readBocoName(file, b, z, bc, name))
                        return 3;
                    names.insert(name);
                }
            } else {
                const int sections = GetSectionsAmount(file, b, z);
                const int cellDimension = cgnsCellDimension(file, b);
                for (int s = 1; s <= sections; ++s) {
                    char name[64] = {0};
                    if (!ReadSection(file, b, z, s, name))
                        return 3;
                    if (!cgnsSectionHoldsCells(file, b, z, s, cellDimension))
                        names.insert(QString::fromUtf8(name));
                }
            }
        }
    }
    return 0;
}

void CGridIO::GetBCNamesForUnstructured(const QString& path, QSet<QString>& names) const
{
    Debugger()->Debug(QStringLiteral("Trying to load grid from %1").arg(path), DebugLevelHigh, false, false);
    FileType_e cached = FILETYPE_NONE;
    const bool known = GridManager()->getCachedFileType(path, cached);
    if (known && cached != FILETYPE_CGNS_UNSTRUCTURED)
        return;
    bool settled = false;
    {
        std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
        CCgnsFile handle;
        if (handle.open(path)) {
            const int file = handle.id();
            FileType_e type = cached;
            if (!known) {
                type = classifyOpenCgns(file);
                if (type != FILETYPE_NONE)
                    GridManager()->setCachedFileType(path, type);
            }
            settled = type != FILETYPE_NONE;
            if (type == FILETYPE_CGNS_UNSTRUCTURED) {
                // The file is open anyway: later loads and case questions
                // find its zone counts and metadata without opening it again.
                ReadBCNamesFromOpenFile(file, names);
                HarvestCgnsZoneCounts(file, path);
                if (CgnsMetadataHarvester harvest = cgnsMetadataHarvester())
                    harvest(file, path);
            }
        }
    }
    if (settled)
        return;
    if (getFileType(path, false, true) == FILETYPE_CGNS_UNSTRUCTURED)
        ReadBCNames(path, names);
}

int CGridIO::ReadBCNames(const QString& path, QSet<QString>& names) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    CCgnsFile file;
    if (!file.open(path)) {
        logOpenFailure(path, file.error());
        return 3;
    }
    const int result = ReadBCNamesFromOpenFile(file.id(), names);
    if (!file.close()) {
        logCloseFailure();
        return 3;
    }
    return result;
}

QMap<int, QString> CGridIO::GetZoneNamesForUnstructured(const QString& path) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    QMap<int, QString> zoneNames;
    CCgnsFile handle;
    if (!handle.open(path)) {
        logOpenFailure(path, handle.error());
        return zoneNames;
    }
    const int file = handle.id();
    int bases = 0;
    if (cg_nbases(file, &bases) != CG_OK)
        bases = 0;
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        if (cg_nzones(file, b, &zones) != CG_OK)
            continue;
        for (int z = 1; z <= zones; ++z) {
            char name[64] = {0};
            cgsize_t size[9] = {0};
            if (cg_zone_read(file, b, z, name, size) == CG_OK)
                zoneNames[z] = QString::fromUtf8(name);
        }
    }
    return zoneNames;
}

void CGridIO::GetBCNamesForUnstructuredZone(const QString& path, int zone, QSet<QString>& names) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    CCgnsFile handle;
    if (!handle.open(path)) {
        logOpenFailure(path, handle.error());
        return;
    }
    const int file = handle.id();
    int bases = 0;
    if (zone < 1 || cg_nbases(file, &bases) != CG_OK)
        bases = 0;
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        if (cg_nzones(file, b, &zones) != CG_OK || zones < zone)
            continue;
        if (isTypedFormatReader(file, b, zone)) {
            int bcs = 0;
            if (cg_nbocos(file, b, zone, &bcs) != CG_OK)
                continue;
            for (int bc = 1; bc <= bcs; ++bc) {
                QString name;
                if (readBocoName(file, b, zone, bc, name))
                    names.insert(name);
            }
        } else {
            const int sections = GetSectionsAmount(file, b, zone);
            const int cellDimension = cgnsCellDimension(file, b);
            for (int s = 1; s <= sections; ++s) {
                char name[64] = {0};
                if (ReadSection(file, b, zone, s, name) && !cgnsSectionHoldsCells(file, b, zone, s, cellDimension))
                    names.insert(QString::fromUtf8(name));
            }
        }
    }
}
