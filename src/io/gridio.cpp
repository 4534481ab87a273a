// CGridIO: the flags of each grid file type, detection across the formats,
// dimension lists, transient series and the record of failed loads. The
// readers of each format live in gridio<format>.cpp beside this file.
#include "io/gridio.h"

#include <QFileInfo>

#include "core/debugger.h"
#include "io/cgnsfile.h"
#include "io/cgnsinventory.h"
#include "io/internal/gridioshared.h"
#include "io/internal/probeutil.h"
#include "io/plot3d.h"
#include "io/plot3dprobescope.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/unstructuredgrid.h"

#include <QDir>
#include <QHash>
#include <mutex>

#include <cgnslib.h>


using namespace gridio;

namespace gridio {

// The types of each 12 (or 8) group, in order: unformatted, binary, ASCII.
bool inSet(FileType_e type, std::initializer_list<int> values)
{
    for (int v : values) {
        if (type == v)
            return true;
    }
    return false;
}

// Both ends belong to the range. The flag functions below rest on the numeric order of FileType_e,
// so renumbering its values changes their answers without a compile error.
bool inRangeType(FileType_e type, int lo, int hi)
{
    return type >= lo && type <= hi;
}

// Asks the library zone by zone, counting bases and zones from 1 as CGNS does. The first zone that
// is structured or unstructured decides for the whole file, so a file holding both kinds gets the
// type of whichever comes first. A base or zone that cannot be read is passed over. The caller
// holds cgnsIOMutex(), as getFileType does.
FileType_e classifyOpenCgns(int file)
{
    int bases = 0;
    if (cg_nbases(file, &bases) != CG_OK)
        return FILETYPE_NONE;
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        if (cg_nzones(file, b, &zones) != CG_OK)
            continue;
        for (int z = 1; z <= zones; ++z) {
            CGNS_ENUMT(ZoneType_t) zoneType;
            if (cg_zone_type(file, b, z, &zoneType) != CG_OK)
                continue;
            if (zoneType == CGNS_ENUMV(Structured))
                return FILETYPE_CGNS_STRUCTURED;
            if (zoneType == CGNS_ENUMV(Unstructured))
                return FILETYPE_CGNS_UNSTRUCTURED;
        }
    }
    return FILETYPE_NONE;
}

// Makes the same decision as classifyOpenCgns from an inventory already read, with no library
// call. Keep the two rules alike, or a file's type would depend on which path getFileType took.
FileType_e classifyCgns(const CCgnsInventory& inventory)
{
    for (const CCgnsInventory::SBase& base : inventory.bases()) {
        for (const CCgnsInventory::SZone& zone : base.zones) {
            if (zone.type == CGNS_ENUMV(Structured))
                return FILETYPE_CGNS_STRUCTURED;
            if (zone.type == CGNS_ENUMV(Unstructured))
                return FILETYPE_CGNS_UNSTRUCTURED;
        }
    }
    return FILETYPE_NONE;
}

// The library keeps only its latest error text, so call this right after the failing call and
// before another one can replace it.
QString cgnsError()
{
    return QString::fromLocal8Bit(cg_get_error());
}

void logCgnsReason(const QString& path, const QString& reason, DebugLevel_e level)
{
    // Passing both texts to one arg call fills the markers in a single pass, so a "%2" inside the
    // path is not taken for a marker.
    Debugger()->Debug(QStringLiteral("CGNS library on %1: %2").arg(path, reason), level, false, false);
}

void logOpenFailure(const QString& path, const QString& reason)
{
    Debugger()->Debug(QStringLiteral("Failed to open for reading file: ") + path, DebugLevelLow, false, false);
    logCgnsReason(path, reason, DebugLevelLow);
}

void logCloseFailure()
{
    Debugger()->Debug(QStringLiteral("failed to close CGNS file: %1").arg(cgnsError()), DebugLevelHigh, false, false);
}

namespace {

std::mutex& loadFailureMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hands out the table itself, not a copy: hold loadFailureMutex() for as long as the reference is
// used.
QHash<QString, QString>& loadFailures()
{
    static QHash<QString, QString> failures;
    return failures;
}

QString sizesText(const IVector3D& d)
{
    return QStringLiteral("%1 %2 %3").arg(d.x).arg(d.y).arg(d.z);
}

} // namespace

// Logs the reason, keeps it for getLoadFailure and gives result back unchanged, so a reader can
// fail in one statement: return failLoad(path, reason, 3). A newer reason for the same path
// replaces the older one. The lock is taken only after the logging, so it is never held during a
// call into the debugger.
int failLoad(const QString& path, const QString& reason, int result, DebugLevel_e level)
{
    Debugger()->Debug(reason, level, false, false);
    Debugger()->Debug(QStringLiteral("Failed to load grid from %1: %2").arg(path, reason), level, false, false);
    std::lock_guard<std::mutex> lock(loadFailureMutex());
    loadFailures().insert(path, reason);
    return result;
}

// Uses the same table as failLoad although the load went through, so getLoadFailure can report the
// difference. A loadSucceeded for the same path afterwards would erase the note.
void loadNoted(const QString& path, const QString& reason)
{
    Debugger()->Debug(QStringLiteral("Grid from %1 loaded with a difference: %2").arg(path, reason), DebugLevelLow,
                      false, false);
    std::lock_guard<std::mutex> lock(loadFailureMutex());
    loadFailures().insert(path, reason);
}

void loadSucceeded(const QString& path)
{
    std::lock_guard<std::mutex> lock(loadFailureMutex());
    loadFailures().remove(path);
}

// Gives the product of the three sizes, for example 3 x 4 x 5 as 12 and then 60. Sizes below 1 and
// products beyond long long return false, and points must not be used then.
bool pointCount(const IVector3D& d, long long& points)
{
    if (d.x < 1 || d.y < 1 || d.z < 1)
        return false;
    return !__builtin_mul_overflow(d.x, d.y, &points) && !__builtin_mul_overflow(points, d.z, &points);
}

int matchSizes(IGrid* grid, const QString& path, const IVector3D& sizes, long long& npts)
{
    if (grid->getDimension() != sizes) {
        // The text is built before setDimension, so it names the sizes the grid had, not those of
        // the file.
        const QString reason =
            QStringLiteral("Grid Dimensions dont match %1 %2").arg(path, sizesText(grid->getDimension()));
        // The grid takes over the file's sizes although this load fails. With a grid of 10 10 1
        // and a file of 20 10 1 the call returns 3, and a second call with the same sizes passes
        // and sets npts to 200.
        grid->setDimension(sizes);
        return failLoad(path, reason, 3);
    }
    if (!pointCount(sizes, npts))
        return failLoad(path, QStringLiteral("Grid Dimensions dont match %1 %2").arg(path, sizesText(sizes)), 3);
    return 0;
}

int matchBlock(IGrid* grid, const QString& path, const QVector<IVector3D>& list, long long& npts)
{
    // The block index counts from 0, while the message counts from 1. The range check must come
    // before the list access in the last line.
    const long long index = grid->getBlockIndex();
    if (index < 0 || index >= list.size())
        return failLoad(path, QStringLiteral("Invalid File Index: %1 of %2)").arg(index + 1).arg(list.size()), 3);
    return matchSizes(grid, path, list[int(index)], npts);
}

} // namespace gridio

CGridIO::CGridIO() = default;

CGridIO::~CGridIO() = default;

// One mutex for the whole process, created on first use. It is recursive so that a thread already
// holding it can call getFileType, which locks it again, without blocking itself.
std::recursive_mutex& CGridIO::cgnsIOMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

bool CGridIO::isStructured(FileType_e type)
{
    return inRangeType(type, 2, 42);
}

bool CGridIO::is3D(FileType_e type)
{
    return inRangeType(type, 2, 13) || inRangeType(type, 26, 33) || type == 42;
}

// Within 2 to 42 the even numbers are the multi-zone types and the odd ones the single-zone types.
bool CGridIO::isMultiZone(FileType_e type)
{
    return inRangeType(type, 2, 42) && type % 2 == 0;
}

// Types outside the listed ranges count as single precision, FILETYPE_NONE included. The flags
// combine by number: type 29 is double, binary, 3D and with iblank, and being odd it has one zone;
// type 20 is single, binary, multi-zone, neither 3D nor with iblank.
Precision_e CGridIO::Precision(FileType_e type)
{
    const bool isDouble = inRangeType(type, 2, 5) || type == 10 || type == 11 || inRangeType(type, 14, 17)
                       || type == 22 || type == 23 || inRangeType(type, 26, 29) || inRangeType(type, 34, 37)
                       || type == 42;
    return isDouble ? PRECISION_DOUBLE : PRECISION_SINGLE;
}

bool CGridIO::isIBlank(FileType_e type)
{
    return inRangeType(type, 26, 41);
}

// The list also holds 46, which lies outside the structured range, so a caller that means Plot3D
// must check the range as well, as IsType does.
bool CGridIO::isBinary(FileType_e type)
{
    return inSet(type, {4, 5, 8, 9, 16, 17, 20, 21, 28, 29, 32, 33, 36, 37, 40, 41, 46});
}

bool CGridIO::isUnformatted(FileType_e type)
{
    return inSet(type, {2, 3, 6, 7, 14, 15, 18, 19, 26, 27, 30, 31, 34, 35, 38, 39});
}

bool CGridIO::isASCII(FileType_e type)
{
    return inRangeType(type, 10, 13) || inRangeType(type, 22, 25) || type == 45;
}

bool CGridIO::isTypeRequested(FileType_e type, bool structured, bool unstructured)
{
    if (type == FILETYPE_NONE)
        return false;
    if (inRangeType(type, 2, 42))
        return structured;
    if (type == FILETYPE_STARCD_ASCII || type == FILETYPE_CGNS_UNSTRUCTURED)
        return unstructured;
    // A type in neither family passes whatever the two flags say.
    return true;
}

FileType_e CGridIO::getFileType(const QString& path, bool structured, bool unstructured)
{
    FileType_e cached = FILETYPE_NONE;
    // A cached type of a family that was not asked for is answered as FILETYPE_NONE without
    // probing the file again.
    if (GridManager()->getCachedFileType(path, cached))
        return isTypeRequested(cached, structured, unstructured) ? cached : FILETYPE_NONE;

    const QString trimmed = path.trimmed();
    if (!QFileInfo::exists(trimmed))
        return FILETYPE_NONE;
    // The layout probes below read the file from one opening.
    const CPlot3DProbeScope probes;

    {
        // The lock covers this block only and is released before the layout probes. It is declared
        // before file, so file is destroyed while the lock is still held.
        std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
        FileType_e decided = FILETYPE_NONE;
        // A file the library opened in its check is classified by what the
        // check read of it.
        const CCgnsFile::SAdmission admitted = CCgnsFile::admission(trimmed);
        CCgnsFile file;
        if (admitted.inventory) {
            decided = classifyCgns(*admitted.inventory);
        } else if (file.open(trimmed)) {
            decided = classifyOpenCgns(file.id());
        } else if (file.refusedAsCgns()) {
            // A file that announces CGNS and cannot be read as one (damaged,
            // cut short, refused by the library) has no type at all: no
            // Plot3D layout is tried on it, and it is no unstructured CGNS
            // file either. Whoever gives up on it says why, in the one
            // reason every command gives (refusalReason, cgnsRefusal).
            return FILETYPE_NONE;
        }
        // The type found is cached before the family filter, so a later call asking for the other
        // family gets it from the cache. A CGNS file with no zone of either kind stays undecided
        // and goes on to the probes.
        if (decided != FILETYPE_NONE) {
            GridManager()->setCachedFileType(path, decided);
            return isTypeRequested(decided, structured, unstructured) ? decided : FILETYPE_NONE;
        }
    }

    if (structured) {
        // The first fit in ascending order wins, so where several layouts fit one file, the lowest
        // number is its type. Changing the order changes detection.
        for (int t = 2; t <= 42; ++t) {
            const FileType_e type = FileType_e(t);
            if (IsType(path, type)) {
                GridManager()->setCachedFileType(path, type);
                // Only fills a gap: a format already stored for the path, such as the one a
                // successful probe found, stays.
                GridManager()->setPlot3DFormatIfAbsent(path, plot3dDefaultFormat(type));
                return type;
            }
        }
    }
    if (unstructured) {
        for (FileType_e type : {FILETYPE_STARCD_ASCII, FILETYPE_CGNS_UNSTRUCTURED}) {
            if (IsType(path, type)) {
                GridManager()->setCachedFileType(path, type);
                return type;
            }
        }
    }
    // No refusal is logged here: a file asked for as a grid may well be a
    // solution file; whoever gives up on it says why (refusalReason).
    return FILETYPE_NONE;
}

bool CGridIO::IsType(const QString& path, FileType_e type)
{
    // The range test keeps the unstructured types that isBinary and isASCII also accept away from
    // the structured probes.
    if (inRangeType(type, 2, 41) && isBinary(type))
        return IsFileStructuredBinary(path, Precision(type), isMultiZone(type), is3D(type), isIBlank(type));
    if (inRangeType(type, 2, 41) && isUnformatted(type))
        return IsFileStructuredUnformatted(path, Precision(type), isMultiZone(type), is3D(type), isIBlank(type));
    if ((inRangeType(type, 2, 41) && isASCII(type)) || type == FILETYPE_CGNS_STRUCTURED)
        return IsFileStructuredASCII(path, isMultiZone(type), is3D(type));
    if (type == FILETYPE_STARCD_ASCII)
        return IsFileUnstructuredASCII(path);
    if (type == FILETYPE_CGNS_UNSTRUCTURED)
        return IsFileUnstructuredBinary(path, PRECISION_SINGLE);
    return false;
}

// The precision plays no part: passing either of the two tests is enough.
bool CGridIO::IsFileUnstructuredBinary(const QString& path, Precision_e)
{
    return IsCGNSFile(path) || IsFvlayoutFile(path);
}

bool CGridIO::IsFileUnstructuredUnformatted(const QString&, Precision_e)
{
    return false;
}

QVector<IVector3D> CGridIO::getGridDimensionList(const QString& path)
{
    QVector<IVector3D> list;
    // An empty cached list counts as a miss, so a file without listed dimensions is looked at
    // again on each call.
    if (GridManager()->getCachedGridDimensions(path, list) && !list.isEmpty())
        return list;
    list.clear();
    const FileType_e type = getFileType(path, true, true);
    if (type == FILETYPE_NONE)
        return list;
    if (type == FILETYPE_CGNS_STRUCTURED) {
        list = getCgnsStructuredGridList(path);
        if (!list.isEmpty())
            GridManager()->setCachedGridDimensions(path, list);
        return list;
    }
    if (inRangeType(type, 2, 41)) {
        // On failure a fresh empty list is returned, so blocks read before the failure do not get
        // out, and nothing is cached.
        if (!readPlot3DDimensions(path, type, list))
            return QVector<IVector3D>();
    } else if (type == FILETYPE_STARCD_ASCII) {
        const int line = StarCDLineLength(path);
        const long long size = probeFileSize(path);
        // Each fixed-width line is one vertex, so 6400 bytes in lines of 64 give the single block
        // 100 x 1 x 1. A line length of 0 leaves the list empty and also avoids the division by
        // zero.
        if (line > 0 && size >= 0)
            list.append(IVector3D(size / line, 1, 1));
    }
    GridManager()->setCachedGridDimensions(path, list);
    return list;
}

IVector3D CGridIO::getGridDimension(const QString& path, long long index)
{
    const QVector<IVector3D> list = getGridDimensionList(path);
    // An index outside the list gives 0 0 0, which pointCount refuses as a size.
    if (index < 0 || index >= list.size())
        return IVector3D(0, 0, 0);
    return list[int(index)];
}

CDataPack CGridIO::getFileInfo(const QString& path)
{
    CDataPack info;
    const FileType_e type = getFileType(path, true, true);
    info.setParameter(QStringLiteral("FileType"), (long long)type, 0LL);
    info.setParameter(QStringLiteral("IsValid"), type != FILETYPE_NONE, false);
    // For an unrecognised file the pack holds only "FileType" and "IsValid"; the transient entries
    // are not set.
    if (type == FILETYPE_NONE)
        return info;
    // Called for its side effect: the dimensions land in the grid registry's cache, and the
    // returned list is dropped.
    if (isStructured(type))
        getGridDimensionList(path);

    const QFileInfo file(path);
    const QString fileName = file.fileName();
    const QString baseName = file.completeBaseName();
    const int hyphen = baseName.lastIndexOf(QLatin1Char('-'));
    bool transient = false;
    // Only the success flag matters here. The text starts at the hyphen, so "run-0010" parses as
    // -10 and marks a series, while "run-a" does not.
    if (hyphen >= 0)
        baseName.mid(hyphen).toLongLong(&transient);

    QStringList files;
    QVector<long long> timeCodes;
    if (transient) {
        // For "run-0010.x" the hyphen is at 3 and the pattern becomes "run-*.x".
        const QString pattern = fileName.left(hyphen) + QStringLiteral("-*") + fileName.mid(baseName.length());
        const QDir dir = file.absoluteDir();
        const QStringList entries = dir.entryList(QStringList{pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString& entry : entries) {
            const QFileInfo candidate(dir.filePath(entry));
            bool ok = false;
            // The pattern fixes the text up to the hyphen, so its position holds for every entry:
            // "run-0020.x" gives 20. An entry such as "run-old.x" is skipped before either append,
            // which keeps files and time codes parallel, in name order.
            const long long time = candidate.completeBaseName().mid(hyphen + 1).toLongLong(&ok);
            if (!ok)
                continue;
            files.append(candidate.absoluteFilePath());
            timeCodes.append(time);
        }
    }
    info.setParameter(QStringLiteral("IsTransient"), transient, false);
    info.setParameter(QStringLiteral("TransientFileList"), files, QStringList());
    info.setParameter(QStringLiteral("TransientTimeCodeList"), timeCodes, QVector<long long>());
    return info;
}

int CGridIO::loadUnstructuredGrid(IGrid* grid) const
{
    const QString path = grid->getFileName();
    // Only the unstructured family is asked for, so a structured file comes back as FILETYPE_NONE
    // and ends at the last return with 5.
    const FileType_e type = getFileType(path, false, true);
    Debugger()->Debug(QStringLiteral("Trying to load grid from %1").arg(path), DebugLevelHigh, false, false);
    if (type == FILETYPE_STARCD_ASCII)
        return LoadUnstructuredStarCDASCII(grid);
    if (type == FILETYPE_CGNS_UNSTRUCTURED) {
        auto* unstructured = dynamic_cast<CUnstructuredGrid*>(grid->getConcreteGrid());
        return unstructured ? LoadUnstructuredCGNS(unstructured) : 5;
    }
    // A file that is gone or unreadable is a failed load, not an unsupported
    // kind: answering 5 would leave the grid pending and retried on every read.
    const QFileInfo info(path);
    if (!info.exists() || !info.isReadable())
        return failLoad(path, QStringLiteral("file missing or unreadable"), 3);
    return failLoad(path, QStringLiteral("Not a supported unstructured grid: %1").arg(path), 5);
}

QString CGridIO::getLoadFailure(const QString& path)
{
    std::lock_guard<std::mutex> lock(loadFailureMutex());
    // A path with no entry gives an empty string, and the text is copied out while the lock is
    // held.
    return loadFailures().value(path);
}

// Keeps the status that getStatus reports. The task id is not compared, so the task that finishes
// last sets it.
void CGridIO::TaskFinished(qint64 nTaskId, TaskStatus_e eStatus)
{
    Q_UNUSED(nTaskId);
    m_status = eStatus;
}
