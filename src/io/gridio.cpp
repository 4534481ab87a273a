// CGridIO: file-type detection, Plot3D probes and dimension lists of grid files.
#include "io/gridio.h"

#include "core/debugger.h"
#include "io/asciifiles.h"
#include "io/internal/probeutil.h"
#include "io/plot3d.h"
#include "model/gridmanager.h"

#include <QDir>
#include <QMutexLocker>
#include <QTextStream>

#include <cgnslib.h>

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

} // namespace

CGridIO::CGridIO() = default;

CGridIO::~CGridIO() = default;

QRecursiveMutex& CGridIO::cgnsIOMutex()
{
    static QRecursiveMutex mutex;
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
        QMutexLocker lock(&cgnsIOMutex());
        int fn = 0;
        FileType_e decided = FILETYPE_NONE;
        if (cg_open(trimmed.toUtf8().constData(), CG_MODE_READ, &fn) == CG_OK) {
            int bases = 0;
            if (cg_nbases(fn, &bases) == CG_OK) {
                for (int b = 1; b <= bases && decided == FILETYPE_NONE; ++b) {
                    int zones = 0;
                    if (cg_nzones(fn, b, &zones) != CG_OK)
                        continue;
                    for (int z = 1; z <= zones && decided == FILETYPE_NONE; ++z) {
                        CGNS_ENUMT(ZoneType_t) zoneType;
                        if (cg_zone_type(fn, b, z, &zoneType) != CG_OK)
                            continue;
                        if (zoneType == CGNS_ENUMV(Structured))
                            decided = FILETYPE_CGNS_STRUCTURED;
                        else if (zoneType == CGNS_ENUMV(Unstructured))
                            decided = FILETYPE_CGNS_UNSTRUCTURED;
                    }
                }
            }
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
    QMutexLocker lock(&CGridIO::cgnsIOMutex());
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
    QMutexLocker lock(&cgnsIOMutex());
    int fn = 0;
    if (cg_open(path.trimmed().toUtf8().constData(), CG_MODE_READ, &fn) != CG_OK)
        return list;
    int bases = 0;
    if (cg_nbases(fn, &bases) == CG_OK) {
        for (int b = 1; b <= bases; ++b) {
            int zones = 0;
            if (cg_nzones(fn, b, &zones) != CG_OK)
                continue;
            for (int z = 1; z <= zones; ++z) {
                CGNS_ENUMT(ZoneType_t) zoneType;
                int indexDim = 0;
                if (cg_zone_type(fn, b, z, &zoneType) != CG_OK || zoneType != CGNS_ENUMV(Structured)
                    || cg_index_dim(fn, b, z, &indexDim) != CG_OK || indexDim < 2 || indexDim > 3)
                    continue;
                char name[64];
                cgsize_t sizes[9] = {0};
                if (cg_zone_read(fn, b, z, name, sizes) != CG_OK)
                    continue;
                list.append(IVector3D(sizes[0], sizes[1], indexDim == 3 ? sizes[2] : 1));
            }
        }
    }
    cg_close(fn);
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

int CGridIO::loadStructuredGrid(IGrid* grid) const
{
    Q_UNUSED(grid);
    Debugger()->Debug(QStringLiteral("Reading structured grid coordinates is not available yet"), DebugLevelLow,
                      false, false);
    return 3;
}

int CGridIO::loadUnstructuredGrid(IGrid* grid) const
{
    Q_UNUSED(grid);
    Debugger()->Debug(QStringLiteral("Reading unstructured grid coordinates is not available yet"), DebugLevelLow,
                      false, false);
    return 3;
}
