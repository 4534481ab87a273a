// CSolutionIO: file-type detection, headers and loading of solution files.
#include "io/solutionio.h"

#include "core/filerefusal.h"
#include "io/cgnsfile.h"
#include "io/cgnsinventory.h"
#include "io/cgnsnodefile.h"
#include "io/gridio.h"
#include "io/plot3dprobescope.h"
#include "io/internal/gridioshared.h"
#include "io/internal/probeutil.h"
#include "io/plot3d.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "core/debugger.h"
#include "model/solution.h"
#include "model/solutioncgns.h"
#include "model/solutionmanager.h"


#include <cgnslib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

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

// What the header of a Plot3D solution file says: its layout and, per block,
// the sizes and (function files) the number of variables.
struct SSolutionHeader
{
    SPlot3DFormat format;
    int nDims = 3;
    QVector<IVector3D> dims;
    QVector<long long> nvars;
};

SPlot3DFormat formatOf(const QString& path, FileType_e type)
{
    SPlot3DFormat format;
    if (GridManager()->getPlot3DFormat(path, format) && format.valid)
        return format;
    return plot3dDefaultFormat(type);
}

bool skipBytes(FILE* file, long long bytes)
{
    return bytes <= 0 || fseeko(file, off_t(bytes), SEEK_CUR) == 0;
}

// Reads the header of a Plot3D solution file; false when it cannot be read.
bool readSolutionHeader(const QString& path, FileType_e type, SSolutionHeader& header)
{
    const SSolutionType s = split(type);
    if (!s.valid)
        return false;
    header.format = formatOf(path, type);
    header.nDims = s.is2D ? 2 : 3;
    FilePtr file = openFile(path, "rb");
    if (!file)
        return false;
    const long long m = header.format.ascii ? 0 : header.format.recordMarkerSize;
    long long count = 1;
    if (CSolutionIO::isMultiZone(type)) {
        skipBytes(file.get(), m);
        count = plot3dReadInt(file.get(), header.format, 1);
        skipBytes(file.get(), m);
    }
    skipBytes(file.get(), m);
    if (!inRange(count, 0, kMaxPlot3DBlocks))
        return false;
    const bool f = s.kind == 1;
    for (long long b = 0; b < count; ++b) {
        long long v[4] = {0, 0, 0, 0};
        if (!plot3dReadInts(file.get(), header.format, header.nDims + (f ? 1 : 0), v))
            return false;
        if (header.nDims == 3)
            header.dims.append(IVector3D(v[0], v[1], v[2]));
        else
            header.dims.append(IVector3D(v[0], v[1], 1));
        header.nvars.append(f ? v[header.nDims] : 0);
    }
    return true;
}

long long pointCount(const IVector3D& d)
{
    return d.x * d.y * d.z;
}

// Values per point that block b of a Plot3D solution file stores: a B file's
// integer iblank counts as one.
long long blockSolutionCount(const SSolutionType& s, const SSolutionHeader& header, int b)
{
    switch (s.kind) {
    case 0:
        return header.nDims == 3 ? 5 : 4;
    case 1:
        return header.nvars.value(b);
    case 2:
        return header.nDims + 1;
    default:
        return header.nDims;
    }
}

// The slots a solution of block b may ask for. B and G files, planar ones
// too, offer X, Y, Z and (B) the iblank, so that the coordinates and the
// iblank of a grid file keep their slots whatever its dimension: the Z of a
// planar file is zero everywhere.
long long blockSlotCount(const SSolutionType& s, const SSolutionHeader& header, int b)
{
    switch (s.kind) {
    case 2:
        return 4;
    case 3:
        return 3;
    default:
        return blockSolutionCount(s, header, b);
    }
}

// Gives every point of the solution the value: a slot that the file does
// not store. A load result.
int fillConstant(IStructredSolution* solution, long long npts, double value)
{
    return solution->allocateConstant(npts, value) ? TASK_SUCCESS : TASK_OUT_OF_MEMORY;
}

void logFailure(const QString& message)
{
    Debugger()->Debug(message, DebugLevel_e(0), false, false);
}

SPlot3DLayoutSpec solutionSpec(bool unformatted, Precision_e precision, bool multi, bool q, bool f, bool b,
                                bool g, bool is3D);
bool probeSolution(const QString& path, const SPlot3DLayoutSpec& spec, long long paddingFrom, SPlot3DFormat& format,
                   long long& end);
QString plot3dSolutionRefusal(const QString& path, CFileRefusal::Kind_e wanted, const QVector<IVector3D>& gridBlocks);
bool looksLikeOverflowQ(const QString& path);
long long zeroPaddingStart(const QString& path, long long size);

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
    // The layout probes below read the file from one opening.
    const CPlot3DProbeScope probes;
    // An ASCII grid file is read as a grid (asciiGridSlot), never by a
    // solution layout: no walk over the layouts for each of its slots.
    FileType_e gridType = FILETYPE_NONE;
    if (GridManager()->getCachedFileType(path, gridType) && CGridIO::isStructured(gridType)
        && CGridIO::isASCII(gridType))
        return FILETYPE_NONE;
    {
        // The first zone of the first base, as the file's check read it.
        const std::shared_ptr<const CCgnsInventory> inventory = CCgnsFile::inventory(path.trimmed());
        const CCgnsInventory::SZone* first = inventory ? inventory->zone(1, 1) : nullptr;
        if (first && first->type == CGNS_ENUMV(Structured)) {
            SolutionManager()->setCachedFileType(path, FILETYPE_CGNS_STRUCTURED);
            return FILETYPE_CGNS_STRUCTURED;
        }
        // A CGNS file that cannot be read is no Plot3D solution file either
        // (CGridIO::getFileType).
        if (!inventory && !CCgnsFile::refusal(path.trimmed()).isEmpty())
            return FILETYPE_NONE;
    }
    for (int t = FILETYPE_PLOT3D_SOLUTION_FIRST; t <= FILETYPE_PLOT3D_SOLUTION_LAST; ++t) {
        const FileType_e type = FileType_e(t);
        if (IsType(path, type)) {
            SolutionManager()->setCachedFileType(path, type);
            GridManager()->setPlot3DFormatIfAbsent(path, plot3dDefaultFormat(type));
            return type;
        }
    }
    // Only when no layout fits the size exactly: a binary file padded with
    // fewer than 512 zero bytes to a multiple of 512. The zeros could hide
    // the end of more than one layout; the one whose data end first wins
    // (the lowest type on a tie), as real data rarely end in zeros.
    // No refusal is logged here: a file asked for as a solution may well be
    // a grid file; whoever gives up on it says why (refusalReason).
    const long long paddingFrom = zeroPaddingStart(path, probeFileSize(path));
    if (paddingFrom < 0)
        return FILETYPE_NONE;
    FileType_e best = FILETYPE_NONE;
    SPlot3DFormat bestFormat;
    long long bestEnd = 0;
    for (int t = FILETYPE_PLOT3D_SOLUTION_FIRST; t <= FILETYPE_PLOT3D_SOLUTION_LAST; ++t) {
        const FileType_e type = FileType_e(t);
        if (!split(type).valid || isUnformatted(type))
            continue;
        SPlot3DFormat format;
        long long end = 0;
        if (probeSolution(path,
                          solutionSpec(false, Precision(type), isMultiZone(type), isQFile(type), isFFile(type),
                                       isBFile(type), isGFile(type), is3DFile(type)),
                          paddingFrom, format, end)
            && (best == FILETYPE_NONE || end < bestEnd)) {
            best = type;
            bestFormat = format;
            bestEnd = end;
        }
    }
    if (best != FILETYPE_NONE) {
        GridManager()->setPlot3DFormat(path, bestFormat);
        SolutionManager()->setCachedFileType(path, best);
    }
    return best;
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

namespace {

// Files copied through block-based media or tools arrive padded with zero
// bytes up to a multiple of 512 bytes (VTK's public bluntfin Q file is one).
constexpr long long kPaddingBlock = 512;

// Where the run of zero bytes that ends a file begins, when the file may be
// padded: its size is a multiple of 512 and the run is 1 to 511 bytes long.
// -1 otherwise.
long long zeroPaddingStart(const QString& path, long long size)
{
    if (size < kPaddingBlock || size % kPaddingBlock != 0)
        return -1;
    FilePtr file = openFile(path, "rb");
    unsigned char tail[kPaddingBlock];
    if (!file || fseeko(file.get(), off_t(size - kPaddingBlock), SEEK_SET) != 0
        || std::fread(tail, 1, size_t(kPaddingBlock), file.get()) != size_t(kPaddingBlock))
        return -1;
    long long run = 0;
    while (run < kPaddingBlock && tail[kPaddingBlock - 1 - run] == 0)
        ++run;
    return run > 0 && run < kPaddingBlock ? size - run : -1;
}

SPlot3DLayoutSpec solutionSpec(bool unformatted, Precision_e precision, bool multi, bool q, bool f, bool b,
                                bool g, bool is3D)
{
    SPlot3DLayoutSpec spec(unformatted, precision, multi, is3D, b);
    spec.extraInts = f ? 1 : 0;
    spec.realsBeforeBlock = q ? 4 : 0;
    const int nDims = is3D ? 3 : 2;
    spec.valuesPerPoint = [=](const long long* ints) {
        return variablesPerPoint(q, f, b, g, nDims, f ? ints[nDims] : 0);
    };
    return spec;
}

// The solution probe. With paddingFrom < 0 a layout must fill the file
// exactly; the first that does is stored in the format map. Otherwise (binary
// files only) the layout whose data end first inside the trailing zero run
// (from paddingFrom to the end) is given in format and end, and nothing is
// stored.
bool probeSolution(const QString& path, const SPlot3DLayoutSpec& spec, long long paddingFrom, SPlot3DFormat& format,
                   long long& end)
{
    bool found = false;
    plot3dWalkLayouts(path, spec, [&](const SPlot3DLayoutWalk& walk) {
        if (paddingFrom < 0) {
            if (!walk.fits())
                return false;
            GridManager()->setPlot3DFormat(path, walk.format);
            found = true;
            return true;
        }
        if (walk.headerAccepted && walk.needed >= paddingFrom && walk.needed < walk.fileSize
            && (!found || walk.needed < end)) {
            format = walk.format;
            end = walk.needed;
            found = true;
        }
        return false;
    });
    return found;
}

// Why no Plot3D solution layout of the wanted kind fits the file: the
// nearest layout's size against the file's (among the layouts that read the
// grid's blocks from the header, when there are such), else the refusal of
// the layout whose walk came furthest.
QString plot3dSolutionRefusal(const QString& path, CFileRefusal::Kind_e wanted, const QVector<IVector3D>& gridBlocks)
{
    SPlot3DLayoutWalk deepest;
    SPlot3DLayoutWalk nearest;
    SPlot3DLayoutWalk nearestOfGrid;
    for (int t = FILETYPE_PLOT3D_SOLUTION_FIRST; t <= FILETYPE_PLOT3D_SOLUTION_LAST; ++t) {
        const FileType_e type = FileType_e(t);
        if (!split(type).valid || (wanted == CFileRefusal::KIND_PLOT3D_Q && !CSolutionIO::isQFile(type))
            || (wanted == CFileRefusal::KIND_PLOT3D_FUNCTION && !CSolutionIO::isFFile(type)))
            continue;
        const SPlot3DLayoutSpec spec =
            solutionSpec(CSolutionIO::isUnformatted(type), CSolutionIO::Precision(type), CSolutionIO::isMultiZone(type),
                         CSolutionIO::isQFile(type), CSolutionIO::isFFile(type), CSolutionIO::isBFile(type),
                         CSolutionIO::isGFile(type), CSolutionIO::is3DFile(type));
        const bool readable = plot3dWalkLayouts(path, spec, [&](const SPlot3DLayoutWalk& walk) {
            plot3dKeepDeepest(deepest, walk);
            plot3dKeepNearest(nearest, walk);
            if (!gridBlocks.isEmpty() && walk.hasBlocks(gridBlocks))
                plot3dKeepNearest(nearestOfGrid, walk);
            return false;
        });
        if (!readable)
            return QStringLiteral("the file cannot be read");
    }
    return plot3dWalkRefusal(nearestOfGrid.headerAccepted ? nearestOfGrid : nearest, deepest, true);
}

// Reads one record marker of the format and checks that it holds 'bytes';
// always true for a file without markers.
bool markerHolds(FILE* file, const SPlot3DFormat& format, long long bytes)
{
    return format.recordMarkerSize == 0 || plot3dReadUnf(file, format) == bytes;
}

// Whether the file is an OVERFLOW-style Q file in this layout: 3D block
// sizes, then the variable counts nq and nqc (in a record of their own, or
// in the sizes' record after the last block's sizes), then per block a
// record of reference values longer than a plain Q file's four (the
// free-stream state, the gas constants of the nqc species, ...; an integer
// such as IGAM may stand among them) and nq values per point, filling the
// file exactly.
bool overflowQFits(const QString& path, const SPlot3DFormat& format, long long size)
{
    FilePtr file = openFile(path, "rb");
    if (!file)
        return false;
    FILE* f = file.get();
    const long long intSize = format.intSize;
    const long long realSize = format.realSize;
    const long long marker = format.recordMarkerSize;
    long long blocks = 1;
    if (format.multiBlock) {
        if (!markerHolds(f, format, intSize))
            return false;
        blocks = plot3dReadInt(f, format, -1);
        if (blocks < 1 || blocks > kMaxPlot3DBlocks || !markerHolds(f, format, intSize))
            return false;
    }
    const long long sizesBytes = blocks * 3 * intSize;
    const long long withCountsBytes = sizesBytes + 2 * intSize;
    // Without markers both forms are the same bytes.
    bool countsWithSizes = false;
    if (marker > 0) {
        const long long opening = plot3dReadUnf(f, format);
        if (opening == withCountsBytes)
            countsWithSizes = true;
        else if (opening != sizesBytes)
            return false;
    }
    QVector<long long> points;
    for (long long b = 0; b < blocks; ++b) {
        long long d[3] = {0, 0, 0};
        if (!plot3dReadInts(f, format, 3, d))
            return false;
        for (long long v : d)
            if (v < 1 || v > kMaxPlot3DDimension)
                return false;
        points.append(d[0] * d[1] * d[2]);
    }
    long long counts[2] = {0, 0};
    if (countsWithSizes) {
        if (!plot3dReadInts(f, format, 2, counts) || !markerHolds(f, format, withCountsBytes))
            return false;
    } else if (!markerHolds(f, format, sizesBytes) || !markerHolds(f, format, 2 * intSize)
               || !plot3dReadInts(f, format, 2, counts) || !markerHolds(f, format, 2 * intSize)) {
        return false;
    }
    const long long nq = counts[0];
    const long long nqc = counts[1];
    if (nq < 5 || nq > kMaxPlot3DVariables || nqc < 0 || nqc > nq)
        return false;
    // A plain Q file has four reference values; an OVERFLOW one has more.
    constexpr long long kFewest = 5;
    constexpr long long kMost = 100;
    long long at = std::ftell(f);
    if (marker == 0) {
        long long data = 0;
        for (long long n : points)
            if (!addProduct(data, n, nq, realSize))
                return false;
        const long long rest = size - at - data;
        if (rest <= 0 || rest % (blocks * realSize) != 0)
            return false;
        const long long references = rest / (blocks * realSize);
        return references >= kFewest && references <= kMost;
    }
    for (long long n : points) {
        if (fseeko(f, off_t(at), SEEK_SET) != 0)
            return false;
        // More bytes than four reals hold: reals, with perhaps an integer of
        // four bytes among them.
        const long long references = plot3dReadUnf(f, format);
        if (references <= (kFewest - 1) * realSize || references > kMost * realSize || references % 4 != 0)
            return false;
        at += 2 * marker + references;
        long long values = 0;
        if (!addProduct(values, n, nq, realSize) || fseeko(f, off_t(at), SEEK_SET) != 0
            || plot3dReadUnf(f, format) != values)
            return false;
        at += 2 * marker + values;
        if (at > size)
            return false;
    }
    return at == size;
}

bool looksLikeOverflowQ(const QString& path)
{
    const long long size = probeFileSize(path);
    if (size <= 0)
        return false;
    for (bool unformatted : {true, false})
        for (int layout = 0; layout < (unformatted ? 8 : 4); ++layout)
            for (bool multi : {true, false})
                for (Precision_e precision : {PRECISION_SINGLE, PRECISION_DOUBLE})
                    if (overflowQFits(path, plot3dProbeLayout(layout, unformatted, precision, multi, true, false),
                                      size))
                        return true;
    return false;
}

} // namespace

bool CSolutionIO::IsFileBinary(const QString& path, Precision_e precision, bool multi, bool q, bool f, bool b,
                               bool g, bool is3D)
{
    SPlot3DFormat unused;
    long long end = 0;
    return probeSolution(path, solutionSpec(false, precision, multi, q, f, b, g, is3D), -1, unused, end);
}

bool CSolutionIO::IsFileUnformatted(const QString& path, Precision_e precision, bool multi, bool q, bool f,
                                    bool b, bool g, bool is3D)
{
    SPlot3DFormat unused;
    long long end = 0;
    return probeSolution(path, solutionSpec(true, precision, multi, q, f, b, g, is3D), -1, unused, end);
}

QVector<IVector3D> CSolutionIO::getGridDimensionList(const QString& path)
{
    QVector<IVector3D> list;
    if (SolutionManager()->getCachedDimensionList(path, list) && !list.isEmpty())
        return list;
    const FileType_e type = getFileType(path);
    if (type == FILETYPE_NONE)
        return {};
    if (type == FILETYPE_CGNS_STRUCTURED) {
        std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
        return CGridIO::getGridDimensionList(path);
    }
    SSolutionHeader header;
    if (!readSolutionHeader(path, type, header))
        return {};
    SolutionManager()->setCachedDimensionList(path, header.dims);
    return header.dims;
}

IVector3D CSolutionIO::getGridDimension(const QString& path, long long block)
{
    const QVector<IVector3D> list = getGridDimensionList(path);
    if (block < 0 || block >= list.size())
        return IVector3D(0, 0, 0);
    return list[int(block)];
}

long long CSolutionIO::getSolutionCount(const QString& path)
{
    const FileType_e type = getFileType(path);
    if (type == FILETYPE_NONE)
        return 0;
    const SSolutionType s = split(type);
    if (type != FILETYPE_CGNS_STRUCTURED && s.kind != 1) {
        SSolutionHeader header;
        header.nDims = s.is2D ? 2 : 3;
        return blockSlotCount(s, header, 0);
    }
    long long count = 0;
    if (SolutionManager()->getCachedSolutionCount(path, count))
        return count;
    if (type == FILETYPE_CGNS_STRUCTURED) {
        std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
        count = CGridIO::getCgnsStructuredFieldNames(path).size() + 3;
    } else {
        SSolutionHeader header;
        if (!readSolutionHeader(path, type, header))
            return 0;
        count = header.nvars.isEmpty() ? 0 : header.nvars.first();
    }
    SolutionManager()->setCachedSolutionCount(path, count);
    return count;
}

bool CSolutionIO::getQParameters(const QString& path, long long block, double* out)
{
    for (int n = 0; n < 4; ++n)
        out[n] = 0.0;
    const FileType_e type = getFileType(path);
    if (!isQFile(type))
        return false;
    SSolutionHeader header;
    if (!readSolutionHeader(path, type, header) || block < 0 || block >= header.dims.size())
        return false;
    const SSolutionType s = split(type);
    const SPlot3DFormat& f = header.format;
    const bool multi = isMultiZone(type);
    const long long nSol = blockSolutionCount(s, header, 0);
    long long offset = header.dims.size() * header.nDims * f.intSize + (multi ? f.intSize : 0);
    for (int b = 0; b < block; ++b)
        offset += 4 * f.realSize + pointCount(header.dims[b]) * nSol * f.realSize;
    const long long m = f.ascii ? 0 : f.recordMarkerSize;
    offset += 4 * m * block + (multi ? 5 * m : 3 * m);
    FilePtr file = openFile(path, "rb");
    if (!file || fseeko(file.get(), off_t(offset), SEEK_SET) != 0)
        return false;
    unsigned char raw[32];
    if (fread(raw, f.realSize, 4, file.get()) != 4)
        return false;
    if (f.byteSwap)
        plot3dSwapRange(raw, 4, f.realSize);
    for (int n = 0; n < 4; ++n) {
        if (f.realSize == 8) {
            double v;
            memcpy(&v, raw + 8 * n, 8);
            out[n] = v;
        } else {
            float v;
            memcpy(&v, raw + 4 * n, 4);
            out[n] = v;
        }
    }
    return true;
}

int CSolutionIO::LoadStructred(IStructredSolution* solution)
{
    if (!solution)
        return TASK_FAILED;
    const QString path = solution->getFileName();
    const FileType_e type = getFileType(path);
    if (type == FILETYPE_NONE) {
        // The coordinates of an ASCII grid file are its slots as those of a
        // binary one are.
        const FileType_e gridType = CGridIO::getFileType(path, true, false);
        if (CGridIO::isStructured(gridType) && CGridIO::isASCII(gridType))
            return loadAsciiGridSlot(solution, path, gridType);
        CFileRefusal::Kind_e kind = CFileRefusal::KIND_PLOT3D_SOLUTION;
        const QString reason = refusalReason(path, kind, &kind);
        logFailure(CFileRefusal::fileLine(path, kind, reason));
        return TASK_FAILED;
    }
    const long long block = solution->getFileIndex();
    const long long slot = solution->getSolutionIndex();
    const Precision_e precision = Precision(type);
    if (solution->getPrecision() != precision) {
        logFailure(QStringLiteral("Invalid solution precision"));
        return TASK_FAILED;
    }
    const QVector<IVector3D> list = getGridDimensionList(path);
    if (block < 0 || block >= list.size()) {
        logFailure(QStringLiteral("Invalid File Index: %1 of %2").arg(block + 1).arg(list.size()));
        return TASK_FAILED;
    }
    const IVector3D sizes = list[int(block)];
    if (solution->getDimension() != sizes) {
        logFailure(QStringLiteral("Warning: Solution Dimensions dont match"));
        return TASK_FAILED;
    }
    if (type == FILETYPE_CGNS_STRUCTURED)
        return loadStructuredCgnsSolution(solution, path, block, slot, sizes, precision);

    SSolutionHeader header;
    if (!readSolutionHeader(path, type, header) || header.dims.size() != list.size()) {
        logFailure(QStringLiteral("Unable to open file"));
        return TASK_FAILED;
    }
    const SSolutionType s = split(type);
    const SPlot3DFormat& f = header.format;
    const long long nSol = blockSlotCount(s, header, int(block));
    const long long npts = pointCount(sizes);
    const bool q = s.kind == 0;
    const bool b = s.kind == 2;
    const bool g = s.kind == 3;
    // The slot after X, Y and Z: a B file's iblank, a G file's all-visible
    // iblank.
    const long long blankSlot = 3;
    if (slot < 0 || (slot >= nSol && !(g && slot == blankSlot))) {
        logFailure(QStringLiteral("Invalid Solution Index: %1 of %2").arg(slot + 1).arg(nSol));
        return TASK_FAILED;
    }
    FilePtr file = openFile(path, "rb");
    if (!file) {
        logFailure(QStringLiteral("Unable to open file"));
        return TASK_FAILED;
    }
    // Values the file does not store: the iblank of a G file and the Z of a
    // planar B or G file.
    const bool allVisible = g && slot == blankSlot;
    if (allVisible || ((b || g) && header.nDims == 2 && slot == 2))
        return fillConstant(solution, npts, allVisible ? 1.0 : 0.0);
    if (!solution->allocateMemory(npts))
        return TASK_OUT_OF_MEMORY;
    const bool isDouble = precision == PRECISION_DOUBLE;
    // Where the slot's values lie among the block's: a B file's iblank
    // follows its coordinates.
    const long long fileSlot = b && slot == blankSlot ? header.nDims : slot;

    const bool multi = isMultiZone(type);
    const long long m = f.ascii ? 0 : f.recordMarkerSize;
    long long offset = header.dims.size() * (header.nDims + (s.kind == 1 ? 1 : 0)) * f.intSize + (multi ? f.intSize : 0);
    for (int n = 0; n < block; ++n) {
        const long long nb = pointCount(header.dims[n]);
        offset += (q ? 4 * f.realSize : 0) + nb * blockSolutionCount(s, header, n) * f.realSize;
        if (b)
            offset += nb * (f.intSize - f.realSize);
    }
    if (m > 0) {
        offset += 2 * m * block + (multi ? 5 * m : 3 * m);
        if (q)
            offset += 2 * m * block + 4 * f.realSize + 2 * m;
    } else if (q) {
        offset += 4 * f.realSize;
    }
    offset += npts * f.realSize * fileSlot;
    // The block's values must lie inside the file (function files whose
    // blocks declare different counts are checked here as well).
    const long long valueBytes = b && slot == blankSlot ? npts * f.intSize : npts * f.realSize;
    if (offset + valueBytes > probeFileSize(path) || fseeko(file.get(), off_t(offset), SEEK_SET) != 0) {
        logFailure(QStringLiteral("failed to seek file"));
        solution->allocateMemory(0);
        return TASK_FAILED;
    }

    if (b && slot == blankSlot) {
        std::unique_ptr<unsigned char[]> raw(new (std::nothrow) unsigned char[size_t(npts * f.intSize)]);
        std::unique_ptr<int[]> blank(new (std::nothrow) int[size_t(npts)]);
        if (!raw || !blank) {
            solution->allocateMemory(0);
            return TASK_OUT_OF_MEMORY;
        }
        if (fread(raw.get(), f.intSize, size_t(npts), file.get()) != size_t(npts)) {
            solution->allocateMemory(0);
            return TASK_FAILED;
        }
        if (f.byteSwap)
            plot3dSwapRange(raw.get(), npts, f.intSize);
        for (long long n = 0; n < npts; ++n) {
            long long v = 0;
            if (f.intSize == 8) {
                int64_t w;
                memcpy(&w, raw.get() + 8 * n, 8);
                v = w;
            } else {
                int32_t w;
                memcpy(&w, raw.get() + 4 * n, 4);
                v = w;
            }
            blank[n] = v != 0 ? 1 : 0;
        }
        solution->copyData(blank.get(), npts);
        return TASK_SUCCESS;
    }

    void* target = isDouble ? static_cast<void*>(solution->getDoubleData()) : static_cast<void*>(solution->getFloatData());
    const size_t width = isDouble ? 8 : 4;
    if (!target)
        return TASK_OUT_OF_MEMORY;
    SPlot3DValueRange range;
    range.offset = offset;
    range.values = target;
    range.count = npts;
    if (!plot3dReadValues(file.get(), &range, 1, int(width), f.byteSwap)) {
        logFailure(QStringLiteral("Failed to read from file"));
        solution->allocateMemory(0);
        return TASK_FAILED;
    }
    return TASK_SUCCESS;
}

int CSolutionIO::loadAsciiGridSlot(IStructredSolution* solution, const QString& path, FileType_e gridType)
{
    const long long block = solution->getFileIndex();
    const long long slot = solution->getSolutionIndex();
    const QVector<IVector3D> list = CGridIO::getGridDimensionList(path);
    if (block < 0 || block >= list.size()) {
        logFailure(QStringLiteral("Invalid File Index: %1 of %2").arg(block + 1).arg(list.size()));
        return TASK_FAILED;
    }
    const IVector3D sizes = list[int(block)];
    if (solution->getDimension() != sizes) {
        logFailure(QStringLiteral("Warning: Solution Dimensions dont match"));
        return TASK_FAILED;
    }
    // X, Y, Z as a G file offers them, and the all-visible iblank.
    if (slot < 0 || slot > 3) {
        logFailure(QStringLiteral("Invalid Solution Index: %1 of %2").arg(slot + 1).arg(3));
        return TASK_FAILED;
    }
    const long long npts = pointCount(sizes);
    if (slot == 3 || (slot == 2 && !CGridIO::is3D(gridType)))
        return fillConstant(solution, npts, slot == 3 ? 1.0 : 0.0);
    if (!solution->allocateMemory(npts))
        return TASK_OUT_OF_MEMORY;
    const bool isDouble = solution->getPrecision() == PRECISION_DOUBLE;
    double* d = isDouble ? solution->getDoubleData() : nullptr;
    float* fl = isDouble ? nullptr : solution->getFloatData();
    if (!d && !fl)
        return TASK_OUT_OF_MEMORY;
    const auto put = [d, fl](long long n, double value) {
        if (d)
            d[n] = value;
        else
            fl[n] = float(value);
    };
    const QString failure = CGridIO::readAsciiGridValues(path, gridType, block, slot * npts, npts, put);
    if (!failure.isEmpty()) {
        logFailure(failure);
        solution->allocateMemory(0);
        return TASK_FAILED;
    }
    return TASK_SUCCESS;
}

QString CSolutionIO::refusalReason(const QString& path, CFileRefusal::Kind_e wanted, CFileRefusal::Kind_e* kind,
                                   const QVector<IVector3D>& gridBlocks)
{
    const CPlot3DProbeScope probes;
    if (probeFileSize(path) < 0)
        return QStringLiteral("the file cannot be read");
    if (CFileRefusal::isEmptyFile(path))
        return CFileRefusal::empty();
    const QString cgns = CGridIO::cgnsRefusal(path);
    if (!cgns.isEmpty()) {
        if (kind)
            *kind = CFileRefusal::KIND_CGNS;
        return cgns;
    }
    if (gridio::plot3dLooksLikeText(path)) {
        const QString other = gridio::otherTextKind(path);
        if (!other.isEmpty())
            return CFileRefusal::otherKind(QStringLiteral("a text file of another kind (%1)").arg(other),
                                           CFileRefusal::kindText(wanted));
        return CFileRefusal::asciiSolution();
    }
    if (wanted != CFileRefusal::KIND_PLOT3D_FUNCTION && looksLikeOverflowQ(path))
        return CFileRefusal::overflowQ();
    return plot3dSolutionRefusal(path, wanted, gridBlocks);
}

int CSolutionIO::loadStructuredCgnsSolution(IStructredSolution* solution, const QString& path, long long block,
                                            long long slot, const IVector3D& sizes, Precision_e precision)
{
    const long long npts = sizes.x * sizes.y * sizes.z;
    if (slot < 0 || npts <= 0)
        return TASK_FAILED;
    // Only the zone's one array is read, from what the file's check read of
    // it (its inventory).
    CCgnsNodeFile file;
    if (!file.open(path)) {
        logFailure(QStringLiteral("CGNS: cannot open '%1'").arg(path));
        logFailure(QStringLiteral("CGNS library on %1: %2").arg(path, file.error()));
        return TASK_FAILED;
    }
    const CCgnsInventory& inventory = file.inventory();
    const QVector<SCgnsStructuredZone> zones = inventory.structuredZones();
    if (block < 0 || block >= zones.size()) {
        logFailure(QStringLiteral("CGNS: block %1 is out of range (%2 structured zones) in '%3'")
                       .arg(block)
                       .arg(zones.size())
                       .arg(path));
        return TASK_FAILED;
    }
    const int base = zones[int(block)].base;
    const int zoneNumber = zones[int(block)].zone;
    const CCgnsInventory::SBase& baseNode = *inventory.base(base);
    const CCgnsInventory::SZone& zone = *inventory.zone(base, zoneNumber);
    // The cell counts follow the vertex counts of the zone's index directions.
    const int dims = zones[int(block)].indexDimension;
    long long cells[3] = {1, 1, 1};
    for (int d = 0; d < dims; ++d)
        cells[d] = std::max<long long>(zone.size[dims + d], 1);
    const bool coordinate = slot < 3;
    static const char* const coordinateNames[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    if (coordinate && slot >= dims && !gridio::hasCoordinate(zone, coordinateNames[slot])) {
        // A planar zone of a two-dimensional base lies in z = 0.
        file.close();
        return fillConstant(solution, npts, 0.0);
    }
    bool cellData = false;
    QByteArray nodePath;
    const int* rind = zone.gridRind;
    if (coordinate) {
        if (!zone.hasGrid || !gridio::hasCoordinate(zone, coordinateNames[slot])) {
            logFailure(QStringLiteral("CGNS: failed to read solution slot %1 of zone %2 in '%3'")
                           .arg(slot)
                           .arg(zoneNumber)
                           .arg(path));
            return TASK_FAILED;
        }
        nodePath = CCgnsInventory::nodePath(baseNode, &zone, {"GridCoordinates", coordinateNames[slot]});
    } else {
        const QStringList names = inventory.structuredFieldNames();
        if (slot - 3 >= names.size()) {
            logFailure(QStringLiteral("CGNS: solution index %1 is out of range in '%2'").arg(slot).arg(path));
            return TASK_FAILED;
        }
        const QString wanted = names[int(slot - 3)].trimmed();
        const CCgnsInventory::SSolution* flow = CCgnsInventory::firstSolution(zone);
        const CCgnsInventory::SField* found = nullptr;
        for (int n = 0; flow && n < flow->fields.size() && !found; ++n)
            if (QString::fromUtf8(flow->fields[n].name).trimmed() == wanted)
                found = &flow->fields[n];
        if (!found) {
            logFailure(QStringLiteral("CGNS: no field '%1' in zone %2 of base %3 in '%4'")
                           .arg(wanted)
                           .arg(zoneNumber)
                           .arg(base)
                           .arg(path));
            return TASK_FAILED;
        }
        cellData = flow->location != CGNS_ENUMV(Vertex);
        rind = flow->rind;
        nodePath = CCgnsInventory::nodePath(baseNode, &zone, {flow->name, found->name});
    }
    const long long n[3] = {cellData ? cells[0] : sizes.x, cellData ? cells[1] : sizes.y,
                            cellData ? cells[2] : sizes.z};
    // Counts from a damaged file take no memory and index nothing outside
    // the array: rind layers are never negative, and each stored value takes
    // at least four bytes of the file.
    const long long full[3] = {n[0] + rind[0] + rind[1], n[1] + rind[2] + rind[3], n[2] + rind[4] + rind[5]};
    long long stored = 0;
    if (std::any_of(rind, rind + 6, [](int r) { return r < 0; })
        || !gridio::pointCount(IVector3D(full[0], full[1], full[2]), stored) || !file.canHold(stored, 4)) {
        logFailure(QStringLiteral("CGNS: zone %1 of '%2' declares %3 x %4 x %5 values with rind %6 %7 %8 %9 %10 "
                                  "%11, which the file cannot hold")
                       .arg(zoneNumber)
                       .arg(path)
                       .arg(n[0])
                       .arg(n[1])
                       .arg(n[2])
                       .arg(rind[0])
                       .arg(rind[1])
                       .arg(rind[2])
                       .arg(rind[3])
                       .arg(rind[4])
                       .arg(rind[5]));
        return TASK_FAILED;
    }
    // The stored core values; a cell-centred field is averaged to the
    // vertices below.
    std::vector<double> values;
    try {
        values.resize(size_t(n[0] * n[1] * n[2]));
    } catch (const std::bad_alloc&) {
        return TASK_OUT_OF_MEMORY;
    }
    QString why;
    const bool read = gridio::readStructuredArray(file, nodePath, CCgnsInventory::nodePlaces(&zone), n, dims, rind,
                                                  true, values.data(), why);
    file.close();
    if (!read) {
        logFailure(QStringLiteral("CGNS: failed to read solution slot %1 of zone %2 in '%3'")
                       .arg(slot)
                       .arg(zoneNumber)
                       .arg(path));
        logFailure(QStringLiteral("CGNS library on %1: %2").arg(path, why));
        return TASK_FAILED;
    }
    auto at = [&](long long i, long long j, long long k) { return values[size_t(i + n[0] * (j + n[1] * k))]; };
    if (!solution->allocateMemory(npts))
        return TASK_OUT_OF_MEMORY;
    double* d = precision == PRECISION_DOUBLE ? solution->getDoubleData() : nullptr;
    float* fl = precision == PRECISION_DOUBLE ? nullptr : solution->getFloatData();
    if (!d && !fl)
        return TASK_OUT_OF_MEMORY;
    if (!cellData && d) {
        std::copy(values.begin(), values.begin() + npts, d);
        return TASK_SUCCESS;
    }
    long long out = 0;
    for (long long k = 0; k < sizes.z; ++k)
        for (long long j = 0; j < sizes.y; ++j)
            for (long long i = 0; i < sizes.x; ++i, ++out) {
                double value = 0.0;
                if (!cellData) {
                    value = at(i, j, k);
                } else {
                    // Mean of the one to eight cells that share the vertex.
                    double sum = 0.0;
                    int count = 0;
                    for (long long ck = std::max(k - 1, 0LL); ck <= std::min(k, n[2] - 1); ++ck)
                        for (long long cj = std::max(j - 1, 0LL); cj <= std::min(j, n[1] - 1); ++cj)
                            for (long long ci = std::max(i - 1, 0LL); ci <= std::min(i, n[0] - 1); ++ci) {
                                sum += at(ci, cj, ck);
                                ++count;
                            }
                    value = count > 0 ? sum / count : 0.0;
                }
                if (d)
                    d[out] = value;
                else
                    fl[out] = float(value);
            }
    return TASK_SUCCESS;
}

int CSolutionIO::LoadUnstructred(CSolutionCGNS* solution)
{
    return LoadUnstructred(solution, nullptr);
}

int CSolutionIO::LoadUnstructred(CSolutionCGNS* solution, IGrid* grid)
{
    if (!solution)
        return TASK_NOT_SUPPORTED;
    const QStringList files = solution->getFileNameList();
    if (files.isEmpty())
        return TASK_NOT_SUPPORTED;
    QString name = solution->getFieldName();
    if (name.isEmpty())
        name = solution->getFileName();
    double* values = nullptr;
    long long count = 0;
    CGridIO reader;
    const bool read = grid ? reader.ReadScalarValues(files, name, &values, count, grid)
                           : reader.ReadScalarValues(files, name, &values, count);
    const std::unique_ptr<double[]> owned(values);
    if (!read) {
        if (count > 0 && !values)
            return TASK_OUT_OF_MEMORY;
        // Partly read values are not handed on: the load fails as a whole.
        logFailure(QStringLiteral("CGNS: failed to read the field '%1' from '%2'").arg(name, files.first()));
        return TASK_FAILED;
    }
    // A field read for a grid has a value per node of that grid: a later
    // time level whose file holds another grid than the one shown is
    // refused rather than laid on the wrong nodes.
    IGrid* target = grid ? grid->getConcreteGrid() : nullptr;
    const long long nodes = target ? target->getNodeCount() : 0;
    if (nodes > 0 && nodes != count) {
        logFailure(QStringLiteral("CGNS: the field '%1' of '%2' holds %3 values where its grid '%4' has %5 nodes")
                       .arg(name, files.first())
                       .arg(count)
                       .arg(target->getFileName())
                       .arg(nodes));
        return TASK_FAILED;
    }
    if (!solution->allocateMemory(count))
        return TASK_OUT_OF_MEMORY;
    solution->copyData(values, count);
    // The memory manager now knows the bytes a reload needs, and a repeated
    // Load finds the solution complete.
    solution->setDataAmount(count);
    return TASK_SUCCESS;
}
