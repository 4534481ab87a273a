// CGridIO: file-type detection, Plot3D probes and dimension lists of grid files.
#include "io/gridio.h"

#include <QFileInfo>

#include "core/debugger.h"
#include "io/asciifiles.h"
#include "io/cgnsmetadatahook.h"
#include "io/internal/probeutil.h"
#include "io/plot3d.h"
#include "io/saverevolvegridtask.h"
#include "io/savegridtask.h"
#include "io/taskmanager.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/unstructuredgrid.h"
#include "io/readfilesutils.h"

#include <QDebug>
#include <QDir>
#include <QHash>
#include <mutex>
#include <QTextStream>

#include <cgnslib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The types of each 12 (or 8) group, in order: unformatted, binary, ASCII.
bool inSet(FileType_e type, std::initializer_list<int> values)
{
    for (int v : values) {
        if (type == v)
            return true;
    }
    return false;
}

bool inRangeType(FileType_e type, int lo, int hi)
{
    return type >= lo && type <= hi;
}

// Reads one block's dimensions and adds the bytes of its coordinates (and
// iblank) to expected; false when the dimensions are out of range or the
// file cannot hold the block.
bool addGridBlock(FILE* file, const SPlot3DFormat& format, long long size, long long& expected)
{
    const int nDims = format.is3D ? 3 : 2;
    long long d[3] = {1, 1, 1};
    if (!plot3dReadInts(file, format, nDims, d))
        return false;
    for (int n = 0; n < nDims; ++n) {
        if (!inRange(d[n], 1, kMaxPlot3DDimension))
            return false;
    }
    const long long npts = d[0] * d[1] * d[2];
    return addProduct(expected, npts, nDims, format.realSize)
        && (!format.iblank || addProduct(expected, npts, format.intSize)) && expected <= size;
}

// The block sizes at the head of an ASCII grid file.
bool readAsciiDimensions(const QString& path, bool multi, bool is3D, QVector<IVector3D>& list)
{
    FilePtr file = openFile(path, "rt");
    if (!file)
        return false;
    int nBlocks = 1;
    if (multi && (std::fscanf(file.get(), "%d", &nBlocks) != 1 || !inRange(nBlocks, 1, kMaxPlot3DBlocks)))
        return false;
    for (int b = 0; b < nBlocks; ++b) {
        int d[3] = {1, 1, 1};
        const int nDims = is3D ? 3 : 2;
        for (int n = 0; n < nDims; ++n) {
            if (std::fscanf(file.get(), "%d", &d[n]) != 1 || !inRange(d[n], 1, kMaxPlot3DDimension))
                return false;
        }
        list.append(IVector3D(d[0], d[1], d[2]));
    }
    return true;
}

// 42 or 46 by the first zone (bases and zones in order) whose type is
// Structured or Unstructured; 0 when no zone decides. Failing calls are
// passed over.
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

QString cgnsError()
{
    return QString::fromLocal8Bit(cg_get_error());
}

void logOpenFailure(const QString& path)
{
    Debugger()->Debug(QStringLiteral("Failed to open for reading file: ") + path, DebugLevelLow, false, false);
}

void logCloseFailure()
{
    Debugger()->Debug(QStringLiteral("failed to close CGNS file: %1").arg(cgnsError()), DebugLevelHigh, false, false);
}

} // namespace

CGridIO::CGridIO() = default;

CGridIO::~CGridIO() = default;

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

bool CGridIO::isMultiZone(FileType_e type)
{
    return inRangeType(type, 2, 42) && type % 2 == 0;
}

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
    return true;
}

FileType_e CGridIO::getFileType(const QString& path, bool structured, bool unstructured)
{
    FileType_e cached = FILETYPE_NONE;
    if (GridManager()->getCachedFileType(path, cached))
        return isTypeRequested(cached, structured, unstructured) ? cached : FILETYPE_NONE;

    const QString trimmed = path.trimmed();
    if (!QFileInfo::exists(trimmed))
        return FILETYPE_NONE;

    {
        std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
        int fn = 0;
        FileType_e decided = FILETYPE_NONE;
        if (cg_open(trimmed.toUtf8().constData(), CG_MODE_READ, &fn) == CG_OK) {
            decided = classifyOpenCgns(fn);
            cg_close(fn);
        }
        if (decided != FILETYPE_NONE) {
            GridManager()->setCachedFileType(path, decided);
            return isTypeRequested(decided, structured, unstructured) ? decided : FILETYPE_NONE;
        }
    }

    if (structured) {
        for (int t = 2; t <= 42; ++t) {
            const FileType_e type = FileType_e(t);
            if (IsType(path, type)) {
                GridManager()->setCachedFileType(path, type);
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
    return FILETYPE_NONE;
}

bool CGridIO::IsType(const QString& path, FileType_e type)
{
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

bool CGridIO::IsFileStructuredBinary(const QString& path, Precision_e precision, bool multi, bool is3D,
                                     bool iblank)
{
    const long long size = probeFileSize(path);
    if (size < 0)
        return false;
    const int nDims = is3D ? 3 : 2;
    for (int layout = 0; layout < 4; ++layout) {
        const SPlot3DFormat format = plot3dProbeLayout(layout, false, precision, multi, is3D, iblank);
        const long long intSize = format.intSize;

        FilePtr file = openFile(path, "rb");
        if (!file)
            return false;
        long long nBlocks = 1;
        if (multi) {
            nBlocks = plot3dReadInt(file.get(), format, -1);
            if (!inRange(nBlocks, 1, kMaxPlot3DBlocks))
                continue;
        }
        long long expected = (multi ? intSize : 0) + nBlocks * nDims * intSize;
        if (expected > size)
            continue;
        bool ok = true;
        for (long long b = 0; b < nBlocks && ok; ++b)
            ok = addGridBlock(file.get(), format, size, expected);
        if (ok && expected == size) {
            GridManager()->setPlot3DFormat(path, format);
            return true;
        }
    }
    return false;
}

bool CGridIO::IsFileStructuredUnformatted(const QString& path, Precision_e precision, bool multi, bool is3D,
                                          bool iblank)
{
    const long long size = probeFileSize(path);
    if (size < 0)
        return false;
    const int nDims = is3D ? 3 : 2;
    for (int layout = 0; layout < 8; ++layout) {
        const SPlot3DFormat format = plot3dProbeLayout(layout, true, precision, multi, is3D, iblank);
        const long long intSize = format.intSize;
        const long long marker = format.recordMarkerSize;

        FilePtr file = openFile(path, "rb");
        if (!file)
            return false;
        long long nBlocks = 1;
        if (multi) {
            nBlocks = plot3dReadBlockCountRecord(file.get(), format);
            if (!inRange(nBlocks, 1, kMaxPlot3DBlocks))
                continue;
        }
        long long expected = (multi ? intSize + 2 * marker : 0) + nBlocks * (nDims * intSize + 2 * marker)
                           + 2 * marker;
        if (expected > size)
            continue;
        const long long dimsRecord = nBlocks * nDims * intSize;
        if (plot3dReadUnf(file.get(), format) != dimsRecord)
            continue;
        bool ok = true;
        for (long long b = 0; b < nBlocks && ok; ++b)
            ok = addGridBlock(file.get(), format, size, expected);
        if (!ok || plot3dReadUnf(file.get(), format) != dimsRecord)
            continue;
        if (expected == size) {
            GridManager()->setPlot3DFormat(path, format);
            return true;
        }
    }
    return false;
}

bool CGridIO::IsFileStructuredASCII(const QString& path, bool multi, bool is3D)
{
    // An index entry answers only for the layout it was made with: a path
    // indexed as a 3D multi-block file must not pass as a 2D one when the
    // file is typed again after the classification caches were emptied.
    if (ASCIIFiles()->contains(path, multi, is3D))
        return true;
    if (probeFileSize(path) < 0)
        return false;
    FilePtr file = openFile(path, "rt");
    if (!file)
        return false;
    const int nDims = is3D ? 3 : 2;
    int nBlocks = 1;
    if (multi) {
        if (std::fscanf(file.get(), "%d", &nBlocks) != 1 || !inRange(nBlocks, 1, kMaxPlot3DBlocks))
            return false;
    }
    QVector<long long> points;
    for (int b = 0; b < nBlocks; ++b) {
        int d[3] = {1, 1, 1};
        const int read = is3D ? std::fscanf(file.get(), "%d %d %d", &d[0], &d[1], &d[2])
                              : std::fscanf(file.get(), "%d %d", &d[0], &d[1]);
        if (read != nDims)
            return false;
        for (int n = 0; n < 3; ++n) {
            if (!inRange(d[n], 1, kMaxPlot3DDimension))
                return false;
        }
        points.append((long long)d[0] * d[1] * d[2]);
    }
    QVector<long long> offsets;
    for (int b = 0; b < nBlocks; ++b) {
        offsets.append(std::ftell(file.get()));
        const long long values = points[b] * nDims;
        for (long long v = 0; v < values; ++v) {
            double value;
            if (std::fscanf(file.get(), "%lf", &value) != 1)
                return false;
        }
    }
    double extra;
    if (std::fscanf(file.get(), "%lf", &extra) == 1)
        return false;
    ASCIIFiles()->Offset(path, offsets, multi, is3D);
    return true;
}

int CGridIO::StarCDLineLength(const QString& path)
{
    const long long size = probeFileSize(path);
    if (size < 0)
        return 0;
    const bool fits64 = size % 64 == 0;
    const bool fits65 = size % 65 == 0;
    if (fits64 && !fits65)
        return 64;
    if (fits65 && !fits64)
        return 65;
    if (!fits64)
        return 0;
    // Both fit: a line end at offset 63 means 64-byte lines, anything else
    // (a CR of a CRLF line end, or a 65th character) 65-byte lines.
    if (size < 64)
        return 64;
    FilePtr file = openFile(path, "rb");
    if (!file || std::fseek(file.get(), 63, SEEK_SET) != 0)
        return 64;
    const int byte = std::fgetc(file.get());
    return byte == '\n' ? 64 : 65;
}

bool CGridIO::IsFileUnstructuredASCII(const QString& path)
{
    if (StarCDLineLength(path) == 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString line = QString::fromLocal8Bit(file.readLine(4096));
    file.close();
    const QStringList parts = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString first = parts.isEmpty() ? QStringLiteral("-1") : parts.first();
    return first == QLatin1String("1");
}

bool CGridIO::IsFileUnstructuredBinary(const QString& path, Precision_e)
{
    return IsCGNSFile(path) || IsFvlayoutFile(path);
}

bool CGridIO::IsFileUnstructuredUnformatted(const QString&, Precision_e)
{
    return false;
}

bool IsCGNSFile(const QString& path)
{
    std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
    int fileType = 0;
    return cg_is_cgns(path.toLocal8Bit().constData(), &fileType) == CG_OK;
}

bool IsFvlayoutFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    return stream.readLine() == QLatin1String("FIELDVIEW LAYOUT 1");
}

QVector<IVector3D> CGridIO::getCgnsStructuredGridList(const QString& path)
{
    QVector<IVector3D> list;
    for (const SCgnsStructuredZone& zone : getCgnsStructuredZoneList(path))
        list.append(zone.size);
    return list;
}

QVector<IVector3D> CGridIO::getGridDimensionList(const QString& path)
{
    QVector<IVector3D> list;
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
    if (inRangeType(type, 2, 41) && !isASCII(type)) {
        SPlot3DFormat format;
        if (!GridManager()->getPlot3DFormat(path, format) || !format.valid)
            format = plot3dDefaultFormat(type);
        const long long size = probeFileSize(path);
        FilePtr file = openFile(path, "rb");
        if (!file || size < 0)
            return list;
        const bool markers = !format.ascii && format.recordMarkerSize != 0;
        const int nDims = format.is3D ? 3 : 2;
        long long count = 1;
        if (format.multiBlock) {
            if (markers)
                plot3dReadUnf(file.get(), format);
            count = plot3dReadInt(file.get(), format, 1);
            const long long position = std::ftell(file.get());
            const long long remaining = std::max(size - position, 0LL);
            const long long maximum = remaining / std::max<long long>(format.intSize * nDims, 1);
            if (count < 1 || count > maximum) {
                Debugger()->Debug(QStringLiteral("PLOT3D: %1 declares %2 grids, but only %3 fit in the remaining %4 "
                                                 "bytes. The format descriptor does not match this file.")
                                      .arg(path)
                                      .arg(count)
                                      .arg(maximum)
                                      .arg(remaining),
                                  DebugLevelHigh, false, false);
                return list;
            }
            if (markers) {
                plot3dReadUnf(file.get(), format);
                plot3dReadUnf(file.get(), format);
            }
        } else if (markers) {
            plot3dReadUnf(file.get(), format);
        }
        for (long long b = 0; b < count; ++b) {
            long long d[3] = {1, 1, 1};
            for (int n = 0; n < nDims; ++n)
                d[n] = plot3dReadInt(file.get(), format, 1);
            list.append(IVector3D(d[0], d[1], d[2]));
        }
    } else if (inRangeType(type, 2, 41) && isASCII(type)) {
        if (!readAsciiDimensions(path, isMultiZone(type), is3D(type), list))
            return QVector<IVector3D>();
    } else if (type == FILETYPE_STARCD_ASCII) {
        const int line = StarCDLineLength(path);
        const long long size = probeFileSize(path);
        if (line > 0 && size >= 0)
            list.append(IVector3D(size / line, 1, 1));
    }
    GridManager()->setCachedGridDimensions(path, list);
    return list;
}

IVector3D CGridIO::getGridDimension(const QString& path, long long index)
{
    const QVector<IVector3D> list = getGridDimensionList(path);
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
    if (type == FILETYPE_NONE)
        return info;
    if (isStructured(type))
        getGridDimensionList(path);

    const QFileInfo file(path);
    const QString fileName = file.fileName();
    const QString baseName = file.completeBaseName();
    const int hyphen = baseName.lastIndexOf(QLatin1Char('-'));
    bool transient = false;
    if (hyphen >= 0)
        baseName.mid(hyphen).toLongLong(&transient);

    QStringList files;
    QVector<long long> timeCodes;
    if (transient) {
        const QString pattern = fileName.left(hyphen) + QStringLiteral("-*") + fileName.mid(baseName.length());
        const QDir dir = file.absoluteDir();
        const QStringList entries = dir.entryList(QStringList{pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString& entry : entries) {
            const QFileInfo candidate(dir.filePath(entry));
            bool ok = false;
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
    if (!info.exists() || !info.isReadable()) {
        Debugger()->Debug(QStringLiteral("Failed to load grid from %1: file missing or unreadable").arg(path),
                          DebugLevelLow, false, false);
        return 3;
    }
    Debugger()->Debug(QStringLiteral("Not a supported unstructured grid: %1").arg(path), DebugLevelLow, false, false);
    return 5;
}

// ---------------------------------------------------------------------------
// Structured grid loading

namespace {

std::mutex& loadFailureMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, QString>& loadFailures()
{
    static QHash<QString, QString> failures;
    return failures;
}

// Logs the reason with its own text, then a second line that names the file,
// and keeps the reason for the path; returns the load result.
int failLoad(const QString& path, const QString& reason, int result, DebugLevel_e level = DebugLevelLow)
{
    Debugger()->Debug(reason, level, false, false);
    Debugger()->Debug(QStringLiteral("Failed to load grid from %1: %2").arg(path, reason), level, false, false);
    std::lock_guard<std::mutex> lock(loadFailureMutex());
    loadFailures().insert(path, reason);
    return result;
}

void loadSucceeded(const QString& path)
{
    std::lock_guard<std::mutex> lock(loadFailureMutex());
    loadFailures().remove(path);
}

QString sizesText(const IVector3D& d)
{
    return QStringLiteral("%1 %2 %3").arg(d.x).arg(d.y).arg(d.z);
}

// I x J x K of a block; false unless every size is at least 1 and the
// product fits.
bool pointCount(const IVector3D& d, long long& points)
{
    if (d.x < 1 || d.y < 1 || d.z < 1)
        return false;
    return !__builtin_mul_overflow(d.x, d.y, &points) && !__builtin_mul_overflow(points, d.z, &points);
}

// Checks the grid's sizes against the file's; 0 with the point count, else
// the failed load's result (the grid then takes the file's sizes).
int matchSizes(IGrid* grid, const QString& path, const IVector3D& sizes, long long& npts)
{
    if (grid->getDimension() != sizes) {
        const QString reason =
            QStringLiteral("Grid Dimensions dont match %1 %2").arg(path, sizesText(grid->getDimension()));
        grid->setDimension(sizes);
        return failLoad(path, reason, 3);
    }
    if (!pointCount(sizes, npts))
        return failLoad(path, QStringLiteral("Grid Dimensions dont match %1 %2").arg(path, sizesText(sizes)), 3);
    return 0;
}

// The same after finding the grid's block in the file's dimension list.
int matchBlock(IGrid* grid, const QString& path, const QVector<IVector3D>& list, long long& npts)
{
    const long long index = grid->getBlockIndex();
    if (index < 0 || index >= list.size())
        return failLoad(path, QStringLiteral("Invalid File Index: %1 of %2)").arg(index + 1).arg(list.size()), 3);
    return matchSizes(grid, path, list[int(index)], npts);
}

// Byte offset of the first X value of a block of a binary or unformatted
// Plot3D grid; false when it does not fit in 64 bits.
bool plot3dBlockOffset(const SPlot3DFormat& format, const QVector<IVector3D>& list, long long index,
                       long long& offset)
{
    const long long nDims = format.is3D ? 3 : 2;
    long long o = 0;
    if (!addProduct(o, list.size(), nDims, format.intSize))
        return false;
    if (format.multiBlock)
        o += format.intSize;
    for (long long b = 0; b < index; ++b) {
        long long points = 0;
        if (!pointCount(list[int(b)], points) || !addProduct(o, points, nDims, format.realSize)
            || (format.iblank && !addProduct(o, points, format.intSize)))
            return false;
    }
    if (!format.ascii && format.recordMarkerSize != 0) {
        if (!addProduct(o, format.recordMarkerSize, 2 * index + 3))
            return false;
        if (format.multiBlock)
            o += 2 * format.recordMarkerSize;
    }
    offset = o;
    return true;
}

SPlot3DFormat formatOf(const QString& path, FileType_e type)
{
    SPlot3DFormat format;
    if (!GridManager()->getPlot3DFormat(path, format) || !format.valid)
        format = plot3dDefaultFormat(type);
    return format;
}

// Closes a CGNS file on every way out.
struct SCgnsFileCloser
{
    int file = -1;
    ~SCgnsFileCloser()
    {
        if (file >= 0)
            cg_close(file);
    }
};

} // namespace

QString CGridIO::getLoadFailure(const QString& path)
{
    std::lock_guard<std::mutex> lock(loadFailureMutex());
    return loadFailures().value(path);
}

void CGridIO::TaskFinished(qint64 nTaskId, TaskStatus_e eStatus)
{
    Q_UNUSED(nTaskId);
    m_status = eStatus;
}

int CGridIO::loadStructuredGrid(IGrid* grid) const
{
    if (!grid)
        return 3;
    const QString path = grid->getFileName();
    const FileType_e type = getFileType(path, true, true);
    Debugger()->Debug(QStringLiteral("Trying to load grid from %1").arg(path), DebugLevelHigh, false, false);
    if (inRangeType(type, 2, 41) && isASCII(type))
        return LoadStructuredASCII(grid);
    if (type == FILETYPE_CGNS_STRUCTURED)
        return LoadStructuredCGNS(grid);
    if (!inRangeType(type, 2, 41))
        return failLoad(path, QStringLiteral("Not a structured grid file: %1").arg(path), 3);

    const bool fileDouble = Precision(type) == PRECISION_DOUBLE;
    if ((grid->getPrecision() == PRECISION_DOUBLE) != fileDouble)
        return failLoad(path, QStringLiteral("Invalid grid precision"), 3);
    const int nDims = is3D(type) ? 3 : 2;
    const QVector<IVector3D> list = getGridDimensionList(path);
    const long long index = grid->getBlockIndex();
    long long npts = 0;
    if (const int result = matchBlock(grid, path, list, npts))
        return result;

    Debugger()->Debug(QStringLiteral("use fopen to open file %1").arg(path), DebugLevelHigh, false, false);
    FilePtr file = openFile(path, "rb");
    if (!file)
        return failLoad(path, QStringLiteral("Unable to open file"), 3);
    if (!grid->allocateMemoryForOverwrite(npts)) {
        file.reset();
        return failLoad(path, QStringLiteral("failed to assign location of %1").arg(npts), 2, DebugLevelHigh);
    }
    const SPlot3DFormat format = formatOf(path, type);
    if ((format.realSize == 8) != fileDouble) {
        grid->allocateMemory(0);
        return failLoad(path, QStringLiteral("Invalid grid precision"), 3);
    }
    long long offset = 0;
    if (!plot3dBlockOffset(format, list, index, offset) || fseeko(file.get(), off_t(offset), SEEK_SET) != 0) {
        grid->allocateMemory(0);
        return failLoad(path, QStringLiteral("failed to seek file"), 3);
    }
    for (int a = 0; a < nDims; ++a) {
        void* values = fileDouble ? static_cast<void*>(grid->getDoubleVec(Axis_e(a)))
                                  : static_cast<void*>(grid->getFloatVec(Axis_e(a)));
        if (!values || std::fread(values, format.realSize, size_t(npts), file.get()) != size_t(npts)) {
            grid->allocateMemory(0);
            return failLoad(path, QStringLiteral("Failed to read from file"), 3);
        }
        if (format.byteSwap)
            plot3dSwapRange(values, npts, format.realSize);
    }
    // Every failure above frees the arrays; a planar file has no Z to read.
    if (nDims == 2) {
        if (fileDouble)
            std::fill_n(grid->getDoubleVec(AXIS_Z), npts, 0.0);
        else
            std::fill_n(grid->getFloatVec(AXIS_Z), npts, 0.0f);
    }
    loadSucceeded(path);
    return 0;
}

int CGridIO::LoadStructuredASCII(IGrid* grid) const
{
    if (!grid)
        return 3;
    const QString path = grid->getFileName();
    const FileType_e type = getFileType(path, true, true);
    if (!inRangeType(type, 2, 41) || !isASCII(type))
        return failLoad(path, QStringLiteral("Not an ASCII grid file: %1").arg(path), 3);
    const bool multi = isMultiZone(type);
    const bool threeD = is3D(type);
    const int nDims = threeD ? 3 : 2;
    const QVector<IVector3D> list = getGridDimensionList(path);
    const long long index = grid->getBlockIndex();
    long long npts = 0;
    if (const int result = matchBlock(grid, path, list, npts))
        return result;
    long long offset = ASCIIFiles()->Offset(path, index);
    if (offset < 0 && IsFileStructuredASCII(path, multi, threeD))
        offset = ASCIIFiles()->Offset(path, index);
    if (offset < 0)
        return failLoad(path, QStringLiteral("failed to seek file"), 3);

    FilePtr file = openFile(path, "rt");
    if (!file)
        return failLoad(path, QStringLiteral("Unable to open file"), 3);
    if (!grid->allocateMemory(npts)) {
        file.reset();
        return failLoad(path, QStringLiteral("failed to assign location of %1").arg(npts), 2, DebugLevelHigh);
    }
    if (fseeko(file.get(), off_t(offset), SEEK_SET) != 0) {
        grid->allocateMemory(0);
        return failLoad(path, QStringLiteral("failed to seek file"), 3);
    }
    const bool gridDouble = grid->getPrecision() == PRECISION_DOUBLE;
    for (int a = 0; a < nDims; ++a) {
        double* doubles = gridDouble ? grid->getDoubleVec(Axis_e(a)) : nullptr;
        float* floats = gridDouble ? nullptr : grid->getFloatVec(Axis_e(a));
        if (!doubles && !floats) {
            grid->allocateMemory(0);
            return failLoad(path, QStringLiteral("Failed to read from file"), 3);
        }
        for (long long p = 0; p < npts; ++p) {
            double value = 0.0;
            if (std::fscanf(file.get(), "%lf", &value) != 1) {
                grid->allocateMemory(0);
                return failLoad(path, QStringLiteral("Failed to read from file"), 3);
            }
            if (doubles)
                doubles[p] = value;
            else
                floats[p] = float(value);
        }
    }
    loadSucceeded(path);
    return 0;
}

QVector<DVector3D> CGridIO::loadStructuredGrid(const QString& path, long long block, const QVector<IVector3D>& points,
                                               bool& ok) const
{
    ok = false;
    QVector<DVector3D> result;
    const FileType_e type = getFileType(path, true, true);
    if (isASCII(type))
        return result;
    if (!inRangeType(type, 2, 41)) {
        Debugger()->Debug(QStringLiteral("Unable to open file %1").arg(path), DebugLevelLow, false, false);
        return result;
    }
    const QVector<IVector3D> list = getGridDimensionList(path);
    if (block < 0 || block >= list.size()) {
        Debugger()->Debug(QStringLiteral("Invalid File Index: %1 of %2").arg(block + 1).arg(list.size()),
                          DebugLevelLow, false, false);
        return result;
    }
    const IVector3D sizes = list[int(block)];
    long long npts = 0;
    // Positions of the block's values must stay far from 64-bit overflow.
    bool inside = pointCount(sizes, npts) && npts <= std::numeric_limits<long long>::max() / 64;
    for (const IVector3D& p : points) {
        inside = inside && p.x >= 1 && p.y >= 1 && p.z >= 1 && p.x <= sizes.x && p.y <= sizes.y
              && p.z <= sizes.z;
    }
    if (!inside) {
        Debugger()->Debug(QStringLiteral("Grid Dimensions dont match"), DebugLevelLow, false, false);
        return result;
    }
    FilePtr file = openFile(path, "rb");
    if (!file) {
        Debugger()->Debug(QStringLiteral("Unable to open file %1").arg(path), DebugLevelLow, false, false);
        return result;
    }
    const SPlot3DFormat format = formatOf(path, type);
    const int nDims = format.is3D ? 3 : 2;
    const long long realSize = format.realSize == 8 ? 8 : 4;
    long long offset = 0;
    if (!plot3dBlockOffset(format, list, block, offset)) {
        Debugger()->Debug(QStringLiteral("failed to seek file"), DebugLevelLow, false, false);
        return result;
    }
    for (const IVector3D& p : points) {
        const long long element = (p.x - 1) + ((p.z - 1) * sizes.y + (p.y - 1)) * sizes.x;
        double c[3] = {0.0, 0.0, 0.0};
        for (int a = 0; a < nDims; ++a) {
            const long long at = offset + (element + a * npts) * realSize;
            if (fseeko(file.get(), off_t(at), SEEK_SET) != 0) {
                Debugger()->Debug(QStringLiteral("failed to seek file"), DebugLevelLow, false, false);
                return result;
            }
            unsigned char bytes[8];
            if (std::fread(bytes, size_t(realSize), 1, file.get()) != 1) {
                Debugger()->Debug(QStringLiteral("Failed to read from file"), DebugLevelLow, false, false);
                return result;
            }
            if (format.byteSwap)
                plot3dSwapRange(bytes, 1, int(realSize));
            if (realSize == 8) {
                double v;
                std::memcpy(&v, bytes, 8);
                c[a] = v;
            } else {
                float v;
                std::memcpy(&v, bytes, 4);
                c[a] = v;
            }
        }
        result.append(DVector3D(c[0], c[1], c[2]));
    }
    ok = true;
    return result;
}

DVector3D CGridIO::loadStructuredGrid(const QString& path, long long block, const IVector3D& point, bool& ok) const
{
    const QVector<DVector3D> list = loadStructuredGrid(path, block, QVector<IVector3D>{point}, ok);
    return list.isEmpty() ? DVector3D(0.0, 0.0, 0.0) : list.first();
}

int CGridIO::LoadStructuredCGNS(IGrid* grid) const
{
    if (!grid)
        return 3;
    const QString path = grid->getFileName();
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    SCgnsFileCloser file;
    if (!OpenFile(&file.file, path)) {
        file.file = -1;
        return failLoad(path, QStringLiteral("Failed to open structured CGNS file: %1").arg(path), 3);
    }
    const QVector<SCgnsStructuredZone> zones = getCgnsStructuredZoneListForOpenFile(file.file);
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
    if (cg_zone_read(file.file, zone.base, zone.zone, name, size) != CG_OK) {
        return failLoad(
            path, QStringLiteral("Failed to read structured CGNS zone %1 of base %2").arg(zone.zone).arg(zone.base), 3);
    }
    // In a zone of index dimension 2 the third size is a cell count, not K.
    if (zone.indexDimension != 3) {
        return failLoad(path,
                        QStringLiteral("Structured CGNS: zone %1 of base %2 in '%3' has index dimension %4; only "
                                       "three-dimensional zones are read")
                            .arg(zone.zone)
                            .arg(zone.base)
                            .arg(path)
                            .arg(zone.indexDimension),
                        3);
    }
    const IVector3D sizes(size[0], size[1], std::max<long long>(size[2], 1));
    long long npts = 0;
    if (const int result = matchSizes(grid, path, sizes, npts))
        return result;
    if (!grid->allocateMemory(npts))
        return failLoad(path, QStringLiteral("failed to assign location of %1").arg(npts), 2, DebugLevelHigh);
    const bool gridDouble = grid->getPrecision() == PRECISION_DOUBLE;
    cgsize_t rangeMin[3] = {1, 1, 1};
    cgsize_t rangeMax[3] = {cgsize_t(sizes.x), cgsize_t(sizes.y), cgsize_t(sizes.z)};
    const char* names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    for (int a = 0; a < 3; ++a) {
        void* values = gridDouble ? static_cast<void*>(grid->getDoubleVec(Axis_e(a)))
                                  : static_cast<void*>(grid->getFloatVec(Axis_e(a)));
        const CGNS_ENUMT(DataType_t) memoryType = gridDouble ? CGNS_ENUMV(RealDouble) : CGNS_ENUMV(RealSingle);
        if (!values
            || cg_coord_read(file.file, zone.base, zone.zone, names[a], memoryType, rangeMin, rangeMax, values)
                   != CG_OK) {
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

// ---------------------------------------------------------------------------
// CGNS access and zone inventory

namespace {

bool isVolumeElement(CGNS_ENUMT(ElementType_t) type)
{
    return type == CGNS_ENUMV(TETRA_4) || type == CGNS_ENUMV(PYRA_5) || type == CGNS_ENUMV(PENTA_6)
        || type == CGNS_ENUMV(HEXA_8);
}

// Adds the elements of the zone's volume sections to cells; false when a
// section header cannot be read.
bool addVolumeCells(int file, int base, int zone, int sections, long long& cells)
{
    for (int s = 1; s <= sections; ++s) {
        char name[64] = {0};
        CGNS_ENUMT(ElementType_t) type;
        cgsize_t first = 0;
        cgsize_t last = 0;
        int boundary = 0;
        int parent = 0;
        if (cg_section_read(file, base, zone, s, name, &type, &first, &last, &boundary, &parent) != CG_OK)
            return false;
        if (isVolumeElement(type))
            cells += (long long)last - (long long)first + 1;
    }
    return true;
}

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

bool CGridIO::OpenFile(int* fileIndex, const QString& path) const
{
    int file = -1;
    if (cg_open(path.toUtf8().constData(), CG_MODE_READ, &file) != CG_OK)
        return false;
    *fileIndex = file;
    return true;
}

int CGridIO::GetSectionsAmount(int file, int base, int zone) const
{
    int sections = 0;
    if (cg_nsections(file, base, zone, &sections) != CG_OK)
        return 0;
    return sections;
}

bool CGridIO::GetCoordinatesAmount(int file, int base, int zone, int* count) const
{
    int coordinates = 0;
    if (cg_ncoords(file, base, zone, &coordinates) != CG_OK)
        return false;
    *count = coordinates;
    return coordinates >= 3;
}

bool CGridIO::ReadSection(int file, int base, int zone, int section, char* name) const
{
    CGNS_ENUMT(ElementType_t) type;
    cgsize_t first = 0;
    cgsize_t last = 0;
    int boundary = 0;
    int parent = 0;
    return cg_section_read(file, base, zone, section, name, &type, &first, &last, &boundary, &parent) == CG_OK;
}

bool CGridIO::isTypedFormatReader(int file, int base, int zone) const
{
    const int sections = GetSectionsAmount(file, base, zone);
    bool mixed = false;
    for (int s = 1; s <= sections; ++s) {
        char name[64] = {0};
        CGNS_ENUMT(ElementType_t) type;
        cgsize_t first = 0;
        cgsize_t last = 0;
        int boundary = 0;
        int parent = 0;
        if (cg_section_read(file, base, zone, s, name, &type, &first, &last, &boundary, &parent) != CG_OK) {
            qWarning("Could not read the last section to determine grid format. Defaulting to Typed-Element format.");
            return true;
        }
        if (type == CGNS_ENUMV(MIXED))
            mixed = true;
    }
    return !mixed;
}

bool CGridIO::ReadZoneCountsFromOpenFile(int file, int base, int zone, long long& vertices, long long& cells,
                                         int& coordinates) const
{
    vertices = 0;
    cells = 0;
    coordinates = 0;
    char name[64] = {0};
    cgsize_t size[9] = {0};
    if (cg_zone_read(file, base, zone, name, size) != CG_OK) {
        qDebug() << "failed to read zones:" << cg_get_error();
        return false;
    }
    vertices = size[0];
    int count = 0;
    coordinates = GetCoordinatesAmount(file, base, zone, &count) ? count : -1;
    if (isTypedFormatReader(file, base, zone))
        return addVolumeCells(file, base, zone, GetSectionsAmount(file, base, zone), cells);
    cells = size[1];
    return true;
}

void CGridIO::HarvestCgnsZoneCounts(int file, const QString& path) const
{
    int bases = 0;
    if (cg_nbases(file, &bases) != CG_OK)
        return;
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        if (cg_nzones(file, b, &zones) != CG_OK)
            continue;
        for (int z = 1; z <= zones; ++z) {
            CGNS_ENUMT(ZoneType_t) type;
            if (cg_zone_type(file, b, z, &type) != CG_OK || type != CGNS_ENUMV(Unstructured))
                continue;
            long long vertices = 0;
            long long cells = 0;
            int coordinates = 0;
            if (ReadZoneCountsFromOpenFile(file, b, z, vertices, cells, coordinates))
                GridManager()->setCgnsZoneCounts(path, b, z, vertices, cells, coordinates);
        }
    }
}

int CGridIO::GetTotalNodesAmount(long long& vertices, long long& cells, int& coordinates, QStringList files,
                                 int base, int zone) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    coordinates = 0;
    for (int n = 0; n < files.size(); ++n) {
        const QString& path = files[n];
        qint64 fileVertices = 0;
        qint64 fileCells = 0;
        int fileCoordinates = 0;
        if (!GridManager()->getCgnsZoneCounts(path, base, zone, fileVertices, fileCells, fileCoordinates)) {
            int file = -1;
            if (!OpenFile(&file, path)) {
                logOpenFailure(path);
                return 3;
            }
            long long v = 0;
            long long c = 0;
            const bool read = ReadZoneCountsFromOpenFile(file, base, zone, v, c, fileCoordinates);
            if (cg_close(file) != CG_OK) {
                logCloseFailure();
                return 3;
            }
            if (!read)
                return 3;
            fileVertices = v;
            fileCells = c;
            GridManager()->setCgnsZoneCounts(path, base, zone, fileVertices, fileCells, fileCoordinates);
        }
        vertices += fileVertices;
        cells += fileCells;
        if (n == 0) {
            if (fileCoordinates < 0)
                return 5;
            coordinates = fileCoordinates;
        }
    }
    return 0;
}

int CGridIO::GetTotalNodesAmount(long long& vertices, long long& cells, QStringList files, int base, int zone) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    for (const QString& path : files) {
        int file = -1;
        if (!OpenFile(&file, path)) {
            logOpenFailure(path);
            return 3;
        }
        char name[64] = {0};
        cgsize_t size[9] = {0};
        if (cg_zone_read(file, base, zone, name, size) != CG_OK) {
            qDebug() << "failed to read zones:" << cg_get_error();
            cg_close(file);
            return 3;
        }
        vertices += size[0];
        if (isTypedFormatReader(file, base, zone)) {
            if (!addVolumeCells(file, base, zone, GetSectionsAmount(file, base, zone), cells)) {
                cg_close(file);
                return 3;
            }
        } else {
            cells += size[1];
        }
        if (cg_close(file) != CG_OK) {
            logCloseFailure();
            return 3;
        }
    }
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
    SCgnsFileCloser file;
    if (cg_open(path.trimmed().toUtf8().constData(), CG_MODE_READ, &file.file) != CG_OK) {
        file.file = -1;
        return QVector<SCgnsStructuredZone>();
    }
    return getCgnsStructuredZoneListForOpenFile(file.file);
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
    SCgnsFileCloser file;
    if (cg_open(path.trimmed().toUtf8().constData(), CG_MODE_READ, &file.file) != CG_OK) {
        file.file = -1;
        return QStringList();
    }
    return getCgnsStructuredFieldNamesForOpenFile(file.file);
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
    SCgnsFileCloser file;
    if (cg_open(path.trimmed().toUtf8().constData(), CG_MODE_READ, &file.file) != CG_OK) {
        file.file = -1;
        return QStringList();
    }
    return getCgnsStructuredFieldNamesForOpenFile(file.file, zoneIndex);
}

SCgnsStructuredInfo CGridIO::getCgnsStructuredInfo(const QString& path)
{
    SCgnsStructuredInfo info;
    {
        std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
        SCgnsFileCloser file;
        if (cg_open(path.trimmed().toUtf8().constData(), CG_MODE_READ, &file.file) != CG_OK) {
            file.file = -1;
            return info;
        }
        info.isOpened = true;
        const QVector<SCgnsStructuredZone> zones = getCgnsStructuredZoneListForOpenFile(file.file);
        for (const SCgnsStructuredZone& zone : zones)
            info.zoneSizeList.append(zone.size);
        info.fieldNameList = getCgnsStructuredFieldNamesForOpenFile(file.file);
        if (!zones.isEmpty()) {
            char name[64] = {0};
            int cellDimension = 0;
            int physicalDimension = 0;
            if (cg_base_read(file.file, zones.first().base, name, &cellDimension, &physicalDimension) == CG_OK) {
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
    SCgnsFileCloser file;
    if (!OpenFile(&file.file, path)) {
        file.file = -1;
        Debugger()->Debug(QStringLiteral("HasFlowSolution: Failed to open file: %1").arg(path), DebugLevelLow, false,
                          false);
        return false;
    }
    int bases = 0;
    if (cg_nbases(file.file, &bases) != CG_OK)
        return false;
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        if (cg_nzones(file.file, b, &zones) != CG_OK)
            continue;
        for (int z = 1; z <= zones; ++z) {
            int solutions = 0;
            if (cg_nsols(file.file, b, z, &solutions) == CG_OK && solutions >= 1)
                return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Plot3D export

bool CGridIO::Write(const QString& path, FileType_e type, QVector<IGrid*> grids, QVector<IVector3D> firstIJK,
                    QVector<IVector3D> lastIJK)
{
    m_status = TASK_PENDING;
    auto* task = new CSaveGridTask(this, path, type, grids, firstIJK, lastIJK);
    m_status = task->StartNow();
    TaskManager()->RemoveTask(task);
    return m_status == TASK_SUCCESS;
}

bool CGridIO::Write(const QString& path, FileType_e type, QVector<IGrid*> grids, Axis_e axis, long long steps)
{
    m_status = TASK_PENDING;
    auto* task = new CSaveRevolveGridTask(this, path, type, grids, axis, steps);
    task->setUseEventLoop(true);
    // The caller waits for the work; the local event loop then delivers the
    // status to TaskFinished.
    task->Start();
    if (m_status == TASK_PENDING) {
        if (TaskManager()->Task(task->getTaskId()) == task)
            task->detachCreator();
        return false;
    }
    return m_status == TASK_SUCCESS;
}

// ---------------------------------------------------------------------------
// Unstructured grids: CGNS zones (one file or the pieces of a FieldView
// layout) and StarCD ASCII boundaries

namespace {

const char* kPolygonFailure = "Failure on reading polygons";

void printPolyhedralMessage()
{
    std::printf("Polyhedral elements (NGON/NFACE) are unsupported CGNS elements types\n");
    std::fflush(stdout);
}

bool isPolyhedral(int type)
{
    return type == CGNS_ENUMV(NGON_n) || type == CGNS_ENUMV(NFACE_n);
}

// Nodes per element of a fixed-size element type code; 0 for a code that is
// out of range or has no fixed size (MIXED, polyhedra).
int nodesPerElement(cgsize_t code)
{
    if (code <= CGNS_ENUMV(ElementTypeUserDefined) || code > CGNS_ENUMV(PENTA_66) || code == CGNS_ENUMV(MIXED)
        || isPolyhedral(int(code)))
        return 0;
    int npe = 0;
    if (cg_npe(CGNS_ENUMT(ElementType_t)(code), &npe) != CG_OK || npe <= 0)
        return 0;
    return npe;
}

long long zoneVertexCount(int file, int base, int zone)
{
    char name[64] = {0};
    cgsize_t size[9] = {0};
    if (cg_zone_read(file, base, zone, name, size) != CG_OK)
        return -1;
    return size[0];
}

// Connectivity of one section as stored: fixed-size sections through
// cg_elements_read, MIXED ones (type code before each element's nodes)
// through cg_poly_elements_read. Empty when the read fails.
bool readConnectivity(int file, int base, int zone, int section, CGNS_ENUMT(ElementType_t) type, cgsize_t first,
                      cgsize_t last, QVector<cgsize_t>& data)
{
    cgsize_t size = 0;
    if (cg_ElementDataSize(file, base, zone, section, &size) != CG_OK || size < 0)
        return false;
    data.resize(int(size));
    if (size == 0)
        return true;
    if (type == CGNS_ENUMV(MIXED) || isPolyhedral(type)) {
        QVector<cgsize_t> offsets(int(last - first + 2));
        return cg_poly_elements_read(file, base, zone, section, data.data(), offsets.data(), nullptr) == CG_OK;
    }
    return cg_elements_read(file, base, zone, section, data.data(), nullptr) == CG_OK;
}

bool indicesInRange(const cgsize_t* nodes, int count, long long vertices)
{
    for (int i = 0; i < count; ++i)
        if (nodes[i] < 1 || nodes[i] > vertices)
            return false;
    return true;
}

void appendPolygon(CGridIO::PolygonTable& polygons, CGridIO::PolygonCountTable& counts, const QString& name,
                   const cgsize_t* nodes, int count, long long offset)
{
    QVector<long long> polygon(count);
    for (int i = 0; i < count; ++i)
        polygon[i] = nodes[i] - 1 + offset;
    polygons[name].append(polygon);
    counts[name] += 1;
}

// Fills the next cell record from the nodes at 'nodes' inside the current
// block; false when the records are full.
bool addCell(CUnstructuredGrid* grid, int& cellIndex, qint64* nodes, int npe, int type, long long offset)
{
    if (cellIndex >= grid->getCellCount())
        return false;
    SCellConnectivity& cell = grid->getCellRecords()[cellIndex];
    cell.points = nodes;
    cell.pointCount = npe;
    cell.elementType = type;
    cell.pointOffset = offset;
    for (int i = 0; i < npe; ++i)
        nodes[i] -= 1;
    ++cellIndex;
    return true;
}

void logVertexOverflow(const QString& path, long long declared, long long offset, long long allocated)
{
    Debugger()->Debug(QStringLiteral("CGNS vertex overflow in %1: zone declares %2 vertices at offset %3, but only %4 "
                                     "were allocated")
                          .arg(path)
                          .arg(declared)
                          .arg(offset)
                          .arg(allocated),
                      DebugLevelHigh, false, false);
}

// Reads one piece's vertex coordinates from an open file into the arrays at
// 'offset', never past 'capacity'; on failure the file is closed and the
// load result returned.
int readPieceCoordinates(const CGridIO& io, int file, const QString& path, int base, int zone, int coordinates,
                         long long offset, long long capacity, double* x, double* y, double* z,
                         const QVector<Axis_e>& axes, long long& n)
{
    n = zoneVertexCount(file, base, zone);
    if (n < 0) {
        cg_close(file);
        return 3;
    }
    if (offset + n > capacity) {
        logVertexOverflow(path, n, offset, capacity);
        cg_close(file);
        return 3;
    }
    const int read = io.ReadVerticesCoordinates(file, coordinates, base, zone, 1, n, offset, x, y, z, axes);
    if (read != 0) {
        Debugger()->Debug(QStringLiteral("failed to read vertices coordinates from CGNS file: %1").arg(cgnsError()),
                          DebugLevelHigh, false, false);
        cg_close(file);
        return read;
    }
    return 0;
}

} // namespace

int CGridIO::LoadUnstructuredCGNS(CUnstructuredGrid* grid) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    const QString path = grid->getFileName();
    const QStringList files = path.endsWith(QLatin1String(".cgns")) ? QStringList{path}
                                                                     : ReadFilesUtils::readFvlayout(path);
    if (files.isEmpty()) {
        Debugger()->Debug(QStringLiteral("No CGNS files listed by %1").arg(path), DebugLevelLow, false, false);
        return 3;
    }
    const int zone = std::max<qint64>(grid->getBlockIndex(), 1);
    const int base = 1;
    long long vertices = 0;
    long long cells = 0;
    int coordinates = 0;
    const int counted = GetTotalNodesAmount(vertices, cells, coordinates, files, base, zone);
    if (counted != 0)
        return counted;
    if (cells > std::numeric_limits<qint32>::max() || cells < 0) {
        Debugger()->Debug(QStringLiteral("Too many cells in %1: %2").arg(path).arg(cells), DebugLevelHigh, false,
                          false);
        return 3;
    }
    if (!grid->allocateMemory(vertices)) {
        Debugger()->Debug(QStringLiteral("failed to assign memory of %1").arg(vertices), DebugLevelHigh, false,
                          false);
        return 2;
    }
    grid->setDimension(IVector3D(coordinates, 1, 1));
    double* x = grid->getDoubleVec(AXIS_X);
    double* y = grid->getDoubleVec(AXIS_Y);
    double* z = grid->getDoubleVec(AXIS_Z);
    const QVector<Axis_e> axes{AXIS_X, AXIS_Y, AXIS_Z};
    grid->getBCNameList(false).clear();
    grid->getBCPolygonList(false).clear();
    grid->freeCellsConnectivity();
    if (cells > 0 && !grid->allocateCellRecords(cells)) {
        Debugger()->Debug(QStringLiteral("failed to assign memory of %1").arg(cells), DebugLevelHigh, false, false);
        return 2;
    }
    grid->setCellCount(cells);
    PolygonTable polygons;
    PolygonCountTable polygonCounts;
    const int read = ReadVerticesAndCells(grid, files, base, zone, coordinates, vertices, cells, x, y, z, axes,
                                          polygons, polygonCounts);
    if (read != 0)
        return read;
    QStringList names = polygons.keys();
    std::sort(names.begin(), names.end());
    QStringList& nameList = grid->getBCNameList(false);
    BCPolygonList& polygonList = grid->getBCPolygonList(false);
    for (const QString& name : names) {
        nameList.append(name);
        polygonList.append(polygons.value(name));
    }
    return 0;
}

int CGridIO::ReadVerticesAndCells(CUnstructuredGrid* grid, const QStringList& files, int base, int zone,
                                  int coordinates, long long vertices, long long cells, double* x, double* y,
                                  double* z, const QVector<Axis_e>& axes, PolygonTable& polygons,
                                  PolygonCountTable& polygonCounts) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    int cellIndex = 0;
    long long offset = 0;
    for (const QString& path : files) {
        int file = -1;
        if (!OpenFile(&file, path)) {
            logOpenFailure(path);
            return 3;
        }
        float version = 0;
        if (cg_version(file, &version) != CG_OK) {
            Debugger()->Debug(QStringLiteral("failed to get CGNS version: %1").arg(cgnsError()), DebugLevelHigh,
                              false, false);
            cg_close(file);
            return 3;
        }
        long long n = 0;
        const int coordinatesRead =
            readPieceCoordinates(*this, file, path, base, zone, coordinates, offset, vertices, x, y, z, axes, n);
        if (coordinatesRead != 0)
            return coordinatesRead;
        if (!ReadBCAndCells(polygons, grid, file, base, zone, offset, polygonCounts, cellIndex)) {
            Debugger()->Debug(QStringLiteral("Failed reading bc from file: %1").arg(path), DebugLevelHigh, false,
                              false);
            cg_close(file);
            return 3;
        }
        if (cg_close(file) != CG_OK)
            Debugger()->Debug(QStringLiteral("Warning: cg_close failed for file: %1 \u2014 %2").arg(path, cgnsError()),
                              DebugLevelHigh, false, false);
        offset += n;
    }
    if (offset != vertices || cellIndex != cells) {
        Debugger()->Debug(QStringLiteral("CGNS count mismatch: allocated %1 vertices / %2 cells, read %3 / %4. The "
                                         "zone-count cache is stale for this case.")
                              .arg(vertices)
                              .arg(cells)
                              .arg(offset)
                              .arg(cellIndex),
                          DebugLevelHigh, false, false);
        if (cellIndex < cells)
            grid->setCellCount(cellIndex);
    }
    return 0;
}

int CGridIO::ReadVerticesCoordinates(int file, int coordinates, int base, int zone, long long first, long long last,
                                     long long offset, double* x, double* y, double* z, QVector<Axis_e> axes) const
{
    for (int c = 1; c <= coordinates; ++c) {
        CGNS_ENUMT(DataType_t) type;
        char name[64] = {0};
        if (cg_coord_info(file, base, zone, c, &type, name) != CG_OK || type != CGNS_ENUMV(RealDouble))
            return 3;
    }
    if (last < first)
        return 0;
    cgsize_t from = cgsize_t(first);
    cgsize_t to = cgsize_t(last);
    const struct
    {
        Axis_e axis;
        const char* name;
        double* target;
    } arrays[] = {{AXIS_X, "CoordinateX", x}, {AXIS_Y, "CoordinateY", y}, {AXIS_Z, "CoordinateZ", z}};
    for (const auto& array : arrays) {
        if (!axes.contains(array.axis))
            continue;
        if (!array.target
            || cg_coord_read(file, base, zone, array.name, CGNS_ENUMV(RealDouble), &from, &to, array.target + offset)
                   != CG_OK) {
            Debugger()->Debug(QStringLiteral("failed to read coordinates of vertices from CGNS file: %1").arg(cgnsError()),
                              DebugLevelHigh, false, false);
            return 3;
        }
    }
    return 0;
}

bool CGridIO::ReadBCAndCells(PolygonTable& polygons, CUnstructuredGrid* grid, int file, int base, int zone,
                             long long offset, PolygonCountTable& polygonCounts, int& cellIndex) const
{
    if (isTypedFormatReader(file, base, zone))
        return ReadBCAndCellsTypedFormat(polygons, grid, file, base, zone, offset, polygonCounts, cellIndex);
    return ReadBCAndCellsMixedFormat(polygons, grid, file, base, zone, offset, polygonCounts, cellIndex);
}

bool CGridIO::ReadBCAndCellsTypedFormat(PolygonTable& polygons, CUnstructuredGrid* grid, int file, int, int zone,
                                        long long offset, PolygonCountTable& polygonCounts, int& cellIndex) const
{
    int bases = 0;
    if (cg_nbases(file, &bases) != CG_OK)
        return false;
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        if (cg_nzones(file, b, &zones) != CG_OK)
            return false;
        for (int z = 1; z <= zones; ++z) {
            if (zone >= 1 && z != zone)
                continue;
            const long long vertices = zoneVertexCount(file, b, z);
            if (vertices < 0)
                return false;
            int sections = 0;
            if (cg_nsections(file, b, z, &sections) != CG_OK)
                return false;
            // Boundary faces: every face section overlapping a BC's element
            // range belongs to that BC.
            int bcs = 0;
            if (cg_nbocos(file, b, z, &bcs) != CG_OK)
                return false;
            for (int bc = 1; bc <= bcs; ++bc) {
                char bcName[64] = {0};
                CGNS_ENUMT(BCType_t) bcType;
                CGNS_ENUMT(PointSetType_t) pointSet;
                cgsize_t points = 0;
                int normalIndex[3] = {0};
                cgsize_t normalSize = 0;
                CGNS_ENUMT(DataType_t) normalType;
                int datasets = 0;
                if (cg_boco_info(file, b, z, bc, bcName, &bcType, &pointSet, &points, normalIndex, &normalSize,
                                 &normalType, &datasets)
                    != CG_OK)
                    return false;
                CGNS_ENUMT(GridLocation_t) location;
                if (cg_boco_gridlocation_read(file, b, z, bc, &location) != CG_OK)
                    return false;
                if (location != CGNS_ENUMV(FaceCenter)) {
                    qDebug() << "Check failed: FaceCenter != location. location=" << int(location) << "for BC"
                             << bcName << "in zone" << z;
                    return false;
                }
                if (pointSet != CGNS_ENUMV(PointRange) || points != 2) {
                    qDebug() << "Check failed: PointRange check. ptset_type=" << int(pointSet)
                             << "npnts=" << qlonglong(points) << "for BC" << bcName << "in zone" << z;
                    return false;
                }
                cgsize_t range[2] = {0, 0};
                if (cg_boco_read(file, b, z, bc, range, nullptr) != CG_OK)
                    return false;
                const QString name = QString::fromUtf8(bcName);
                for (int s = 1; s <= sections; ++s) {
                    char sectionName[64] = {0};
                    CGNS_ENUMT(ElementType_t) type;
                    cgsize_t first = 0;
                    cgsize_t last = 0;
                    int boundary = 0;
                    int parent = 0;
                    if (cg_section_read(file, b, z, s, sectionName, &type, &first, &last, &boundary, &parent)
                        != CG_OK)
                        return false;
                    if (last < range[0] || first > range[1])
                        continue;
                    if (isPolyhedral(type)) {
                        printPolyhedralMessage();
                        continue;
                    }
                    if (type != CGNS_ENUMV(NODE) && type != CGNS_ENUMV(BAR_2) && type != CGNS_ENUMV(TRI_3)
                        && type != CGNS_ENUMV(QUAD_4))
                        continue;
                    QVector<cgsize_t> data;
                    if (!readConnectivity(file, b, z, s, type, first, last, data)) {
                        qDebug() << kPolygonFailure;
                        return false;
                    }
                    const int npe = nodesPerElement(type);
                    const long long elements = (long long)last - first + 1;
                    if (npe <= 0 || elements < 0 || elements * npe > data.size()
                        || !indicesInRange(data.constData(), int(elements * npe), vertices))
                        return false;
                    for (long long e = 0; e < elements; ++e)
                        appendPolygon(polygons, polygonCounts, name, data.constData() + e * npe, npe, offset);
                }
            }
            // Cells: the volume sections, read straight into one block.
            long long total = 0;
            for (int s = 1; s <= sections; ++s) {
                cgsize_t size = 0;
                if (cg_ElementDataSize(file, b, z, s, &size) != CG_OK || size < 0) {
                    qDebug() << kPolygonFailure;
                    return false;
                }
                total += size;
            }
            qint64* block = total > 0 ? grid->allocateCellsConnectivityBlock(total) : nullptr;
            if (total > 0 && !block)
                return false;
            long long pos = 0;
            for (int s = 1; s <= sections; ++s) {
                char sectionName[64] = {0};
                CGNS_ENUMT(ElementType_t) type;
                cgsize_t first = 0;
                cgsize_t last = 0;
                int boundary = 0;
                int parent = 0;
                if (cg_section_read(file, b, z, s, sectionName, &type, &first, &last, &boundary, &parent) != CG_OK)
                    return false;
                if (isPolyhedral(type)) {
                    printPolyhedralMessage();
                    continue;
                }
                const bool volume = type == CGNS_ENUMV(TETRA_4) || type == CGNS_ENUMV(PYRA_5)
                                    || type == CGNS_ENUMV(PENTA_6) || type == CGNS_ENUMV(HEXA_8);
                if (!volume)
                    continue;
                QVector<cgsize_t> data;
                if (!readConnectivity(file, b, z, s, type, first, last, data)) {
                    qDebug() << kPolygonFailure;
                    return false;
                }
                const int npe = nodesPerElement(type);
                const long long elements = (long long)last - first + 1;
                if (npe <= 0 || elements < 0 || elements * npe > data.size() || pos + elements * npe > total
                    || !indicesInRange(data.constData(), int(elements * npe), vertices))
                    return false;
                std::copy(data.constBegin(), data.constBegin() + elements * npe, block + pos);
                for (long long e = 0; e < elements; ++e)
                    if (!addCell(grid, cellIndex, block + pos + e * npe, npe, type, offset))
                        return false;
                pos += elements * npe;
            }
        }
    }
    return true;
}

bool CGridIO::ReadBCAndCellsMixedFormat(PolygonTable& polygons, CUnstructuredGrid* grid, int file, int base, int zone,
                                        long long offset, PolygonCountTable& polygonCounts, int& cellIndex) const
{
    const long long vertices = zoneVertexCount(file, base, zone);
    if (vertices < 0)
        return false;
    int sections = 0;
    if (cg_nsections(file, base, zone, &sections) != CG_OK)
        sections = 0;
    // Boundary patches: every section before the last one.
    for (int s = 1; s < sections; ++s) {
        char sectionName[64] = {0};
        CGNS_ENUMT(ElementType_t) type;
        cgsize_t first = 0;
        cgsize_t last = 0;
        int boundary = 0;
        int parent = 0;
        if (cg_section_read(file, base, zone, s, sectionName, &type, &first, &last, &boundary, &parent) != CG_OK)
            return false;
        const QString name = QString::fromUtf8(sectionName);
        polygons[name];
        polygonCounts[name];
        QVector<cgsize_t> data;
        if (!readConnectivity(file, base, zone, s, type, first, last, data)) {
            qDebug() << kPolygonFailure;
            return false;
        }
        if (data.isEmpty())
            continue;
        if (type == CGNS_ENUMV(MIXED)) {
            long long walk = 0;
            while (walk < data.size()) {
                const cgsize_t code = data[int(walk)];
                if (isPolyhedral(int(code)))
                    printPolyhedralMessage();
                const int npe = nodesPerElement(code);
                if (npe <= 0 || walk + 1 + npe > data.size()
                    || !indicesInRange(data.constData() + walk + 1, npe, vertices)) {
                    qDebug() << "Bad element in boundary section" << name << "at" << walk;
                    return false;
                }
                appendPolygon(polygons, polygonCounts, name, data.constData() + walk + 1, npe, offset);
                walk += npe + 1;
            }
        } else {
            const int npe = nodesPerElement(type);
            if (npe <= 0 || data.size() % npe != 0 || !indicesInRange(data.constData(), data.size(), vertices))
                return false;
            for (int e = 0; e < data.size(); e += npe)
                appendPolygon(polygons, polygonCounts, name, data.constData() + e, npe, offset);
        }
    }
    // Cells: the last section, a MIXED list (type code before each element).
    const int cellSection = sections < 2 ? 1 : sections;
    char sectionName[64] = {0};
    CGNS_ENUMT(ElementType_t) type;
    cgsize_t first = 0;
    cgsize_t last = 0;
    int boundary = 0;
    int parent = 0;
    if (cg_section_read(file, base, zone, cellSection, sectionName, &type, &first, &last, &boundary, &parent)
        != CG_OK)
        return false;
    QVector<cgsize_t> data;
    if (!readConnectivity(file, base, zone, cellSection, type, first, last, data)) {
        qDebug() << kPolygonFailure;
        return false;
    }
    if (data.isEmpty())
        return true;
    qint64* block = grid->allocateCellsConnectivityBlock(data.size());
    if (!block)
        return false;
    std::copy(data.constBegin(), data.constEnd(), block);
    const bool mixed = type == CGNS_ENUMV(MIXED);
    const int fixedNpe = mixed ? 0 : nodesPerElement(type);
    long long walk = 0;
    while (walk < data.size()) {
        if (cellIndex >= grid->getCellCount()) {
            Debugger()->Debug(QStringLiteral("CGNS cell overflow: cell %1 exceeds the %2 cells allocated")
                                  .arg(cellIndex)
                                  .arg(grid->getCellCount()),
                              DebugLevelHigh, false, false);
            return false;
        }
        const int code = mixed ? int(data[int(walk)]) : int(type);
        if (isPolyhedral(code))
            printPolyhedralMessage();
        const int npe = mixed ? nodesPerElement(code) : fixedNpe;
        const long long start = walk + (mixed ? 1 : 0);
        if (npe <= 0 || start + npe > data.size() || !indicesInRange(data.constData() + start, npe, vertices)) {
            Debugger()->Debug(QStringLiteral("CGNS bad element at position %1 of section %2").arg(walk).arg(cellSection),
                              DebugLevelHigh, false, false);
            return false;
        }
        addCell(grid, cellIndex, block + start, npe, code, offset);
        walk = start + npe;
    }
    return true;
}

int CGridIO::GetCoordinatesFromFile(QString path, int& coordinates, int base, int zone) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    int file = -1;
    if (!OpenFile(&file, path)) {
        logOpenFailure(path);
        return 3;
    }
    if (!GetCoordinatesAmount(file, base, zone, &coordinates)) {
        cg_close(file);
        return 5;
    }
    if (cg_close(file) != CG_OK) {
        logCloseFailure();
        return 3;
    }
    return 0;
}

int CGridIO::ReadVerticesCoordinatesFrom(QStringList files, int base, int zone, int coordinates,
                                         QMap<QString, long long>& offsets, double* x, double* y, double* z,
                                         QVector<Axis_e> axes, long long capacity) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    long long offset = 0;
    for (const QString& path : files) {
        int file = -1;
        if (!OpenFile(&file, path)) {
            logOpenFailure(path);
            return 3;
        }
        long long n = 0;
        const long long bound = capacity >= 0 ? capacity : std::numeric_limits<long long>::max();
        const int read =
            readPieceCoordinates(*this, file, path, base, zone, coordinates, offset, bound, x, y, z, axes, n);
        if (read != 0)
            return read;
        offsets[path] = offset;
        if (cg_close(file) != CG_OK) {
            logCloseFailure();
            return 3;
        }
        offset += n;
    }
    return 0;
}

int CGridIO::ReadVertices(IGrid* grid, long long vertices, QStringList files, int base, int zone,
                          QMap<QString, long long>& offsets) const
{
    if (!grid->allocateMemory(vertices)) {
        Debugger()->Debug(QStringLiteral("failed to assign memory of %1").arg(vertices), DebugLevelHigh, false,
                          false);
        return 2;
    }
    if (files.isEmpty())
        return 3;
    int coordinates = 0;
    if (GetCoordinatesFromFile(files.first(), coordinates, base, zone) != 0)
        return 5;
    grid->setDimension(IVector3D(coordinates, 1, 1));
    return ReadVerticesCoordinatesFrom(files, base, zone, coordinates, offsets, grid->getDoubleVec(AXIS_X),
                                       grid->getDoubleVec(AXIS_Y), grid->getDoubleVec(AXIS_Z),
                                       {AXIS_X, AXIS_Y, AXIS_Z}, vertices);
}

int CGridIO::LoadUnstructuredStarCDASCII(IGrid* grid) const
{
    const QString path = grid->getFileName();
    QFile vertexFile(path);
    if (!vertexFile.open(QIODevice::ReadOnly)) {
        Debugger()->Debug(QStringLiteral("Failed to open grid file for reading"), DebugLevelLow, false, false);
        return 3;
    }
    const long long size = vertexFile.size();
    int recordLength = StarCDLineLength(path);
    if (recordLength == 0)
        recordLength = size % 64 == 0 ? 64 : 65;
    const long long n = size / recordLength;
    if (!grid->allocateMemory(n)) {
        Debugger()->Debug(QStringLiteral("failed to assign memory of %1").arg(n), DebugLevelHigh, false, false);
        return 2;
    }
    grid->setDimension(IVector3D(n, 1, 1));
    double* coordinates[3] = {grid->getDoubleVec(AXIS_X), grid->getDoubleVec(AXIS_Y), grid->getDoubleVec(AXIS_Z)};

    const QFileInfo info(path);
    const QString boundaryPath =
        QStringLiteral("%1.bnd").arg(QStringLiteral("%1/%2").arg(info.absolutePath(), info.completeBaseName()));
    QFile boundaryFile(boundaryPath);
    if (!boundaryFile.exists() || !boundaryFile.open(QIODevice::ReadOnly))
        return 0;
    QStringList& names = grid->getBCNameList(false);
    BCPolygonList& faces = grid->getBCPolygonList(false);
    names.clear();
    faces.clear();
    const QByteArray content = boundaryFile.readAll();
    boundaryFile.close();
    std::vector<long long> needed;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QStringList tokens =
            QString::fromLocal8Bit(rawLine).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (tokens.size() < 6)
            continue;
        int position = names.indexOf(tokens.last());
        if (position < 0) {
            names.append(tokens.last());
            faces.append(QVector<QVector<qint64>>());
            position = names.size() - 1;
        }
        QVector<qint64> face;
        bool allParsed = true;
        for (int t = 1; t <= 4; ++t) {
            bool ok = false;
            const long long v = tokens[t].toLongLong(&ok, 10);
            if (!ok) {
                allParsed = false;
                break;
            }
            if (v >= 1 && v <= n) {
                face.append(v - 1);
                needed.push_back(v - 1);
            }
        }
        if (allParsed && face.size() >= 3)
            faces[position].append(face);
    }
    std::sort(needed.begin(), needed.end());
    needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
    for (long long u : needed) {
        if (!vertexFile.seek(u * recordLength))
            continue;
        const QByteArray record = vertexFile.readLine(100);
        if (record.isEmpty())
            continue;
        for (int a = 0; a < 3; ++a) {
            const QByteArray field = record.mid(15 + 16 * a, 16);
            coordinates[a][u] = std::atof(field.constData());
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Boundary, zone and scalar names and scalar values of unstructured CGNS files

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
                for (int s = 1; s < sections; ++s) {
                    char name[64] = {0};
                    if (!ReadSection(file, b, z, s, name))
                        return 3;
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
        int file = -1;
        if (OpenFile(&file, path)) {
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
            cg_close(file);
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
    int file = -1;
    if (!OpenFile(&file, path)) {
        logOpenFailure(path);
        return 3;
    }
    const int result = ReadBCNamesFromOpenFile(file, names);
    if (cg_close(file) != CG_OK) {
        logCloseFailure();
        return 3;
    }
    return result;
}

QMap<int, QString> CGridIO::GetZoneNamesForUnstructured(const QString& path) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    QMap<int, QString> zoneNames;
    int file = -1;
    if (!OpenFile(&file, path)) {
        logOpenFailure(path);
        return zoneNames;
    }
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
    cg_close(file);
    return zoneNames;
}

void CGridIO::GetBCNamesForUnstructuredZone(const QString& path, int zone, QSet<QString>& names) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    int file = -1;
    if (!OpenFile(&file, path)) {
        logOpenFailure(path);
        return;
    }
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
            for (int s = 1; s < sections; ++s) {
                char name[64] = {0};
                if (ReadSection(file, b, zone, s, name))
                    names.insert(QString::fromUtf8(name));
            }
        }
    }
    cg_close(file);
}

QStringList CGridIO::GetScalarNamesForUnstructured(const QString& path) const
{
    getFileType(path, false, true);
    Debugger()->Debug(QStringLiteral("Trying to load scalar names from %1").arg(path), DebugLevelHigh, false, false);
    return ReadScalarNames(path);
}

QStringList CGridIO::ReadScalarNames(const QString& path) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    QStringList names;
    int file = -1;
    if (!OpenFile(&file, path))
        return names;
    int fields = 0;
    if (cg_nfields(file, 1, 1, 1, &fields) != CG_OK)
        fields = 0;
    for (int f = 1; f <= fields; ++f) {
        CGNS_ENUMT(DataType_t) type;
        char name[64] = {0};
        if (cg_field_info(file, 1, 1, 1, f, &type, name) == CG_OK)
            names.append(QString::fromUtf8(name));
    }
    if (cg_close(file) != CG_OK) {
        logCloseFailure();
        return QStringList();
    }
    return names;
}

bool CGridIO::ReadScalarValues(const QStringList& files, const QString& name, double** values,
                               long long& count) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    *values = nullptr;
    count = 0;
    if (files.isEmpty())
        return false;
    int coordinates = 0;
    if (GetCoordinatesFromFile(files.first(), coordinates, 1, 1) != 0)
        coordinates = 0;
    long long cells = 0;
    const bool counted = GetTotalNodesAmount(count, cells, files, 1, 1) == 0;
    if (count > 0) {
        // Zero-filled, so that values a failed read leaves unread are 0.
        *values = new (std::nothrow) double[size_t(count)]();
        if (!*values) {
            Debugger()->Debug(QStringLiteral("failed to assign memory of %1").arg(count), DebugLevelHigh, false,
                              false);
            return false;
        }
    }
    if (counted && count == 0)
        return true;
    // When counting failed, the files before the failing one are still read
    // (the reading stops at that file) and the result is false.
    if (name == QLatin1String("X") || name == QLatin1String("Y") || name == QLatin1String("Z")) {
        const Axis_e axis = name == QLatin1String("X") ? AXIS_X : name == QLatin1String("Y") ? AXIS_Y : AXIS_Z;
        QMap<QString, long long> offsets;
        return ReadVerticesCoordinatesFrom(files, 1, 1, coordinates, offsets, *values, *values, *values, {axis},
                                           count)
                   == 0
               && counted;
    }

    const QByteArray field = name.toUtf8();
    long long offset = 0;
    for (const QString& path : files) {
        int file = -1;
        if (!OpenFile(&file, path)) {
            logOpenFailure(path);
            return false;
        }
        char zoneName[64] = {0};
        cgsize_t size[9] = {0};
        if (cg_zone_read(file, 1, 1, zoneName, size) != CG_OK) {
            Debugger()->Debug(QStringLiteral("Failed reading vertices amount: ") + cgnsError(), DebugLevelHigh, false,
                              false);
            cg_close(file);
            return false;
        }
        const long long n = size[0];
        // The file may have changed since it was counted: never write past
        // the array.
        if (n < 0 || offset + n > count) {
            logVertexOverflow(path, n, offset, count);
            cg_close(file);
            return false;
        }
        cgsize_t first = 1;
        cgsize_t last = cgsize_t(n);
        if (n > 0
            && cg_field_read(file, 1, 1, 1, field.constData(), CGNS_ENUMV(RealDouble), &first, &last,
                             *values + offset)
                   != CG_OK) {
            Debugger()->Debug(QStringLiteral("Failed reading scalars vertices values: ") + cgnsError(),
                              DebugLevelHigh, false, false);
            cg_close(file);
            return false;
        }
        if (cg_close(file) != CG_OK) {
            logCloseFailure();
            return false;
        }
        offset += n;
    }
    return counted;
}

bool CGridIO::ReadScalarValues(const QStringList& files, const QString& name, double** values, long long& count,
                               IGrid* grid) const
{
    // The grid's vertices are read first into arrays of their own and then
    // handed over under the grid's own mutex. The CGNS mutex is not held
    // meanwhile: a grid load takes the grid's mutex before the CGNS mutex,
    // and the same order holds here.
    IGrid* target = grid ? grid->getConcreteGrid() : nullptr;
    if (target && !files.isEmpty()) {
        long long vertices = 0;
        long long cells = 0;
        int coordinates = 0;
        if (GetTotalNodesAmount(vertices, cells, files, 1, 1) == 0
            && GetCoordinatesFromFile(files.first(), coordinates, 1, 1) == 0 && vertices > 0) {
            std::unique_ptr<double[]> xyz(new (std::nothrow) double[size_t(vertices) * 3]);
            QMap<QString, long long> offsets;
            if (xyz
                && ReadVerticesCoordinatesFrom(files, 1, 1, coordinates, offsets, xyz.get(), xyz.get() + vertices,
                                               xyz.get() + 2 * vertices, {AXIS_X, AXIS_Y, AXIS_Z}, vertices)
                       == 0
                && !target->replacePoints(xyz.get(), xyz.get() + vertices, xyz.get() + 2 * vertices, vertices))
                Debugger()->Debug(QStringLiteral("The vertices of %1 were not refilled from %2: the grid does not hold "
                                                 "their %3 vertices")
                                      .arg(target->getFileName(), files.first())
                                      .arg(vertices),
                                  DebugLevelHigh, false, false);
        }
    }
    return ReadScalarValues(files, name, values, count);
}
