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

// The names of the boundary conditions of a typed zone that the grid's
// reader takes (cgnsBocoReadable): those it leaves out are no BCs of the
// grid. False when one cannot be read at all.
bool readBocoNames(int file, int base, int zone, QSet<QString>& names)
{
    int bcs = 0;
    if (cg_nbocos(file, base, zone, &bcs) != CG_OK)
        return false;
    // The cell dimension decides which locations count as boundary elements: EdgeCenter is
    // accepted in a base of cell dimension 2 and left out in one of 3.
    const int cellDimension = cgnsCellDimension(file, base);
    bool complete = true;
    for (int bc = 1; bc <= bcs; ++bc) {
        QString name;
        const CgnsBoco_e readable = cgnsBocoReadable(file, base, zone, bc, cellDimension, name, nullptr);
        if (readable == CgnsBoco_e::Readable)
            names.insert(name);
        // An unreadable condition does not stop the loop: the names after it are still collected
        // and only the result turns false. One that is merely left out keeps the result true.
        complete = complete && readable != CgnsBoco_e::Unreadable;
    }
    return complete;
}

} // namespace

// Walks the zones of every base and adds to the set, so a name used in several zones appears once.
// Returns 0, or 3 at the first failure; names inserted before the failure stay in the set. The
// caller keeps the file open and closes it.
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
                if (!readBocoNames(file, b, z, names))
                    return 3;
            } else {
                const int sections = GetSectionsAmount(file, b, z);
                const int cellDimension = cgnsCellDimension(file, b);
                for (int s = 1; s <= sections; ++s) {
                    char name[64] = {0};
                    if (!ReadSection(file, b, z, s, name))
                        return 3;
                    // A mixed zone's BC_t nodes are not consulted: the section name is the patch
                    // name, just as ReadBCAndCellsMixedFormat files the polygons of such a section
                    // under its name.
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
    // A type already cached as something else answers without opening the file, and the set stays
    // as it was.
    if (known && cached != FILETYPE_CGNS_UNSTRUCTURED)
        return;
    // Tells whether the first look decided the type. It stays false when the file does not open or
    // cannot be classified, and only then does the slower route at the end run.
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
            // With a cached type this is true at once, since only FILETYPE_CGNS_UNSTRUCTURED gets
            // this far. A freshly classified structured file is settled too: it has no names to
            // give and needs no second look.
            settled = type != FILETYPE_NONE;
            if (type == FILETYPE_CGNS_UNSTRUCTURED) {
                // The file is open anyway: later loads and case questions
                // find its zone counts and metadata without opening it again.
                ReadBCNamesFromOpenFile(file, names);
                HarvestCgnsZoneCounts(file, path);
                // The hook may be empty, in which case no metadata is collected. It gets the id of
                // the open file, so it has to run inside this block.
                if (CgnsMetadataHarvester harvest = cgnsMetadataHarvester())
                    harvest(file, path);
            }
        }
    }
    if (settled)
        return;
    // Reached with the mutex released by the block above. getFileType gets its own chance to
    // determine the type, and ReadBCNames then opens the file again.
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
    // Names found before a failure stay in the set, and the file is closed before the result is
    // handed on. A failed close turns even a complete read into 3.
    const int result = ReadBCNamesFromOpenFile(file.id(), names);
    if (!file.close()) {
        logCloseFailure();
        return 3;
    }
    return result;
}

// Builds one sentence-like text of what a load would skip. An empty text means that nothing was
// left out, but also that the file could not be opened, so it cannot serve as a check of the file.
QString CGridIO::GetLeftOutForUnstructured(const QString& path) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    CCgnsFile handle;
    if (!handle.open(path))
        return QString();
    const int file = handle.id();
    int bases = 0;
    if (cg_nbases(file, &bases) != CG_OK)
        bases = 0;
    // Why each boundary condition was left out, with the names it holds for.
    QMap<QString, QStringList> bocos;
    QStringList polyhedral;
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        if (cg_nzones(file, b, &zones) != CG_OK)
            continue;
        const int cellDimension = cgnsCellDimension(file, b);
        for (int z = 1; z <= zones; ++z) {
            CGNS_ENUMT(ZoneType_t) type = CGNS_ENUMV(ZoneTypeNull);
            if (cg_zone_type(file, b, z, &type) != CG_OK || type != CGNS_ENUMV(Unstructured))
                continue;
            char zoneName[64] = {0};
            cgsize_t size[9] = {0};
            // The zone is named only where its base has more than one; with a single zone the
            // suffix stays empty and the messages stay short.
            const QString where = zones > 1 && cg_zone_read(file, b, z, zoneName, size) == CG_OK
                                      ? QStringLiteral(" of zone \"%1\"").arg(QString::fromUtf8(zoneName))
                                      : QString();
            const int sections = GetSectionsAmount(file, b, z);
            for (int s = 1; s <= sections; ++s) {
                char name[64] = {0};
                CGNS_ENUMT(ElementType_t) element;
                cgsize_t first = 0;
                cgsize_t last = 0;
                int boundary = 0;
                int parent = 0;
                // This check comes before the test for the layout, so polyhedral sections are
                // reported for typed and mixed zones alike.
                if (cg_section_read(file, b, z, s, name, &element, &first, &last, &boundary, &parent) == CG_OK
                    && (element == CGNS_ENUMV(NGON_n) || element == CGNS_ENUMV(NFACE_n)))
                    polyhedral << QStringLiteral("section \"%1\"%2 holds polyhedral elements (%3), which are not read")
                                      .arg(QString::fromUtf8(name), where,
                                           QString::fromLatin1(cg_ElementTypeName(element)));
            }
            // A mixed zone takes its boundaries from its sections, so it has no boundary
            // conditions that could be left out.
            if (!isTypedFormatReader(file, b, z))
                continue;
            int bcs = 0;
            if (cg_nbocos(file, b, z, &bcs) != CG_OK)
                continue;
            for (int bc = 1; bc <= bcs; ++bc) {
                QString name;
                QString why;
                // The reason is the map key, so conditions refused for the same reason share one
                // entry. The map is sorted by that text, which fixes the order of the message.
                if (cgnsBocoReadable(file, b, z, bc, cellDimension, name, &why) == CgnsBoco_e::LeftOut)
                    bocos[why] << QStringLiteral("\"%1\"%2").arg(name, where);
            }
        }
    }
    QStringList parts;
    for (auto it = bocos.constBegin(); it != bocos.constEnd(); ++it) {
        QStringList names = it.value();
        if (names.size() == 1) {
            parts << QStringLiteral("boundary condition %1 is %2").arg(names.first(), it.key());
            continue;
        }
        // Taking the last name off leaves the others for the comma list: "A", "B" and "C" located
        // at Vertex become: boundary conditions "A", "B" and "C" are located at Vertex.
        const QString last = names.takeLast();
        parts << QStringLiteral("boundary conditions %1 and %2 are %3")
                     .arg(names.join(QStringLiteral(", ")), last, it.key());
    }
    QString text = parts.join(QStringLiteral("; "));
    if (!text.isEmpty())
        text += QStringLiteral("; ") + cgnsReadableBocoRule();
    for (const QString& section : qAsConst(polyhedral))
        text += (text.isEmpty() ? QString() : QStringLiteral("; ")) + section;
    return text;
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
            // Keys are the zone numbers within a base, counted from 1. A zone whose header cannot
            // be read is missing from the map.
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
    // A zone number below 1 leaves the base count at 0, so the loop does not run and no library
    // call sees the number.
    if (zone < 1 || cg_nbases(file, &bases) != CG_OK)
        bases = 0;
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        // Bases with fewer zones than the one asked for are passed over; the others each
        // contribute the names of their zone of that number.
        if (cg_nzones(file, b, &zones) != CG_OK || zones < zone)
            continue;
        if (isTypedFormatReader(file, b, zone)) {
            // The result is dropped because this method has no way to report it: the names that
            // could be read are kept.
            readBocoNames(file, b, zone, names);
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
