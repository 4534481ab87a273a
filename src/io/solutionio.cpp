// CSolutionIO: file-type detection of solution files.
#include "io/solutionio.h"

#include "io/gridio.h"
#include "io/internal/probeutil.h"
#include "io/plot3d.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"


#include <cgnslib.h>

namespace {

// The parts of a Plot3D solution type: 49 + 32 x 2D + 16 x single + 4 x kind + variant.
struct SSolutionType
{
    bool valid = false;
    bool is2D = false;
    bool single = false;
    int kind = -1;     // 0 Q, 1 function, 2 B, 3 G
    int variant = -1;  // 0 multi unformatted, 1 single unformatted, 2 multi binary, 3 single binary
};

SSolutionType split(FileType_e type)
{
    SSolutionType s;
    if (type < FILETYPE_PLOT3D_SOLUTION_FIRST || type > FILETYPE_PLOT3D_SOLUTION_LAST)
        return s;
    const int rel = type - FILETYPE_PLOT3D_SOLUTION_FIRST;
    s.valid = true;
    s.is2D = rel >= 32;
    s.single = (rel % 32) >= 16;
    s.kind = (rel % 16) / 4;
    s.variant = rel % 4;
    return s;
}

// Variables per point of a kind; 0 for no kind.
long long variablesPerPoint(bool q, bool f, bool b, bool g, int nDims, long long nvars)
{
    if (q)
        return nDims == 3 ? 5 : 4;
    if (b || g)
        return nDims;
    if (f)
        return nvars;
    return 0;
}

// Reads and checks one block's dimensions record entries and adds the block's
// data bytes to expected; false when the layout cannot hold.
bool addSolutionBlock(FILE* file, const SPlot3DFormat& format, int nDims, bool q, bool f, bool b, bool g,
                      long long realSize, long long size, long long& expected)
{
    long long values[4] = {1, 1, 1, 1};
    const int count = nDims + (f ? 1 : 0);
    if (!plot3dReadInts(file, format, count, values))
        return false;
    long long d[3] = {values[0], values[1], nDims == 3 ? values[2] : 1};
    const long long nvars = f ? values[nDims] : 0;
    for (long long v : d) {
        if (!inRange(v, 1, kMaxPlot3DDimension))
            return false;
    }
    const long long vars = variablesPerPoint(q, f, b, g, nDims, nvars);
    if (!inRange(vars, 1, kMaxPlot3DVariables))
        return false;
    const long long npts = d[0] * d[1] * d[2];
    return addProduct(expected, npts, vars, realSize) && (!b || addProduct(expected, npts, format.intSize))
        && expected <= size;
}

} // namespace

CSolutionIO::CSolutionIO() = default;

CSolutionIO::~CSolutionIO() = default;

void CSolutionIO::TaskFinished(qint64, TaskStatus_e eStatus)
{
    m_status = eStatus;
}

bool CSolutionIO::is3DFile(FileType_e type)
{
    const SSolutionType s = split(type);
    return s.valid && !s.is2D;
}

bool CSolutionIO::isMultiZone(FileType_e type)
{
    const SSolutionType s = split(type);
    return s.valid && (s.variant == 0 || s.variant == 2);
}

Precision_e CSolutionIO::Precision(FileType_e type)
{
    const SSolutionType s = split(type);
    return s.valid && !s.single ? PRECISION_DOUBLE : PRECISION_SINGLE;
}

bool CSolutionIO::isUnformatted(FileType_e type)
{
    const SSolutionType s = split(type);
    return s.valid && (s.variant == 0 || s.variant == 1);
}

bool CSolutionIO::isQFile(FileType_e type)
{
    return split(type).kind == 0;
}

bool CSolutionIO::isFFile(FileType_e type)
{
    return split(type).kind == 1;
}

bool CSolutionIO::isBFile(FileType_e type)
{
    return split(type).kind == 2;
}

bool CSolutionIO::isGFile(FileType_e type)
{
    return split(type).kind == 3;
}

FileType_e CSolutionIO::getFileType(const QString& path)
{
    FileType_e cached = FILETYPE_NONE;
    if (SolutionManager()->getCachedFileType(path, cached) && cached != FILETYPE_NONE)
        return cached;
    if (!QFileInfo::exists(path))
        return FILETYPE_NONE;
    {
        std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
        int fn = 0;
        if (cg_open(path.trimmed().toUtf8().constData(), CG_MODE_READ, &fn) == CG_OK) {
            CGNS_ENUMT(ZoneType_t) zoneType = CGNS_ENUMV(ZoneTypeNull);
            const bool read = cg_zone_type(fn, 1, 1, &zoneType) == CG_OK;
            cg_close(fn);
            if (read && zoneType == CGNS_ENUMV(Structured)) {
                SolutionManager()->setCachedFileType(path, FILETYPE_CGNS_STRUCTURED);
                return FILETYPE_CGNS_STRUCTURED;
            }
        }
    }
    for (int t = FILETYPE_PLOT3D_SOLUTION_FIRST; t <= FILETYPE_PLOT3D_SOLUTION_LAST; ++t) {
        const FileType_e type = FileType_e(t);
        if (IsType(path, type)) {
            SolutionManager()->setCachedFileType(path, type);
            GridManager()->setPlot3DFormatIfAbsent(path, plot3dDefaultFormat(type));
            return type;
        }
    }
    return FILETYPE_NONE;
}

bool CSolutionIO::IsType(const QString& path, FileType_e type)
{
    if (!split(type).valid)
        return false;
    if (isUnformatted(type))
        return IsFileUnformatted(path, Precision(type), isMultiZone(type), isQFile(type), isFFile(type),
                                 isBFile(type), isGFile(type), is3DFile(type));
    return IsFileBinary(path, Precision(type), isMultiZone(type), isQFile(type), isFFile(type), isBFile(type),
                        isGFile(type), is3DFile(type));
}

bool CSolutionIO::IsFileBinary(const QString& path, Precision_e precision, bool multi, bool q, bool f, bool b,
                               bool g, bool is3D)
{
    const long long size = probeFileSize(path);
    if (size < 0)
        return false;
    const int nDims = is3D ? 3 : 2;
    for (int layout = 0; layout < 4; ++layout) {
        const SPlot3DFormat format = plot3dProbeLayout(layout, false, precision, multi, is3D, b);
        const long long intSize = format.intSize;
        const long long realSize = format.realSize;
        FilePtr file = openFile(path, "rb");
        if (!file)
            return false;
        long long nBlocks = 1;
        if (multi) {
            nBlocks = plot3dReadInt(file.get(), format, -1);
            if (!inRange(nBlocks, 1, kMaxPlot3DBlocks))
                continue;
        }
        long long expected = (q ? nBlocks * 4 * realSize : 0) + (multi ? intSize : 0)
                           + nBlocks * (nDims + (f ? 1 : 0)) * intSize;
        if (expected > size)
            continue;
        bool ok = true;
        for (long long n = 0; n < nBlocks && ok; ++n)
            ok = addSolutionBlock(file.get(), format, nDims, q, f, b, g, realSize, size, expected);
        if (ok && expected == size) {
            GridManager()->setPlot3DFormat(path, format);
            return true;
        }
    }
    return false;
}

bool CSolutionIO::IsFileUnformatted(const QString& path, Precision_e precision, bool multi, bool q, bool f,
                                    bool b, bool g, bool is3D)
{
    const long long size = probeFileSize(path);
    if (size < 0)
        return false;
    const int nDims = is3D ? 3 : 2;
    for (int layout = 0; layout < 8; ++layout) {
        const SPlot3DFormat format = plot3dProbeLayout(layout, true, precision, multi, is3D, b);
        const long long intSize = format.intSize;
        const long long realSize = format.realSize;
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
        const long long perBlockInts = nDims + (f ? 1 : 0);
        long long expected = (multi ? intSize + 2 * marker : 0) + nBlocks * (perBlockInts * intSize + 2 * marker)
                           + 2 * marker + (q ? nBlocks * (2 * marker + 4 * realSize) : 0);
        if (expected > size)
            continue;
        if (plot3dReadUnf(file.get(), format) != nBlocks * perBlockInts * intSize)
            continue;
        bool ok = true;
        for (long long n = 0; n < nBlocks && ok; ++n)
            ok = addSolutionBlock(file.get(), format, nDims, q, f, b, g, realSize, size, expected);
        if (ok && expected == size) {
            GridManager()->setPlot3DFormat(path, format);
            return true;
        }
    }
    return false;
}
