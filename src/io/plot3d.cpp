// Plot3D byte-order and integer reading primitives.
#include "io/plot3d.h"

#include "core/filerefusal.h"
#include "core/workerthreads.h"
#include "io/gridio.h"
#include "io/internal/probeutil.h"
#include "io/plot3dprobescope.h"
#include "io/solutionio.h"
#include "model/grid.h"

#include <QStringList>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

// Reads binary Plot3D numbers in either byte order and works out which binary layout explains a
// file. The swap functions reverse bytes in place, and both the threaded value reader and the
// integer readers build on them. For detection, plot3dWalkLayouts tries each combination of
// integer width, marker width and byte order, and walkLayout adds up the bytes that the header
// implies and compares the sum with the file's size. Each walk goes to the caller's visitor. The
// plot3dKeepNearest and plot3dKeepDeepest functions retain the walks from which plot3dWalkRefusal
// words the reason when no layout fits.
void plot3dSwap32(void* value)
{
    auto* b = static_cast<unsigned char*>(value);
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
}

// Mirrors the eight bytes about the middle, so swapping twice restores the value. Working on bytes
// means that the address needs no alignment.
void plot3dSwap64(void* value)
{
    auto* b = static_cast<unsigned char*>(value);
    std::swap(b[0], b[7]);
    std::swap(b[1], b[6]);
    std::swap(b[2], b[5]);
    std::swap(b[3], b[4]);
}

void plot3dSwapRange32(void* values, long long count)
{
    auto* b = static_cast<unsigned char*>(values);
    for (long long i = 0; i < count; ++i)
        plot3dSwap32(b + 4 * i);
}

void plot3dSwapRange64(void* values, long long count)
{
    auto* b = static_cast<unsigned char*>(values);
    for (long long i = 0; i < count; ++i)
        plot3dSwap64(b + 8 * i);
}

// Picks the swap by value width. Any width other than 4 or 8 leaves the bytes as they are, without
// reporting it.
void plot3dSwapRange(void* values, long long count, int width)
{
    if (width == 4)
        plot3dSwapRange32(values, count);
    else if (width == 8)
        plot3dSwapRange64(values, count);
}

namespace {

// One piece of a read of values: its bytes and where they go.
struct SReadPiece
{
    long long offset;
    unsigned char* target;
    long long bytes;
};

// Reads the piece's bytes, as many calls as the system needs.
bool readPiece(int descriptor, const SReadPiece& piece)
{
    long long done = 0;
    while (done < piece.bytes) {
        // The offset is passed with each call, so threads can share the descriptor without moving
        // a common file position.
        const ssize_t got = pread(descriptor, piece.target + done, size_t(piece.bytes - done), off_t(piece.offset + done));
        // A signal that interrupts the call before any byte arrives is no failure; the same bytes
        // are asked for again.
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the end of the file: a range that reaches past it fails instead of leaving
        // the rest of the target unfilled unnoticed.
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

} // namespace

// Checks all ranges and cuts them into pieces before the first read, so a bad range fails with no
// target touched. A read that fails later returns false with some targets already filled. The
// reads bypass the stream's buffer and leave its position alone.
bool plot3dReadValues(FILE* file, const SPlot3DValueRange* ranges, int rangeCount, int width, bool swap,
                      long long pieceBytes)
{
    if (!file || (rangeCount > 0 && !ranges) || (width != 4 && width != 8))
        return false;
    const int descriptor = fileno(file);
    if (descriptor < 0)
        return false;
    // Whole values per piece.
    pieceBytes = std::max<long long>(width, pieceBytes / width * width);
    std::vector<SReadPiece> pieces;
    long long total = 0;
    for (int r = 0; r < rangeCount; ++r) {
        const SPlot3DValueRange& range = ranges[r];
        long long bytes = 0;
        long long end = 0;
        // The byte count and end offset are checked for overflow before they are used in pointer
        // arithmetic. A null target is accepted only for an empty range.
        if (range.count < 0 || range.offset < 0 || __builtin_mul_overflow(range.count, (long long)width, &bytes)
            || __builtin_add_overflow(range.offset, bytes, &end) || (bytes > 0 && !range.values))
            return false;
        if (__builtin_add_overflow(total, bytes, &total))
            return false;
        auto* target = static_cast<unsigned char*>(range.values);
        // The last piece takes what is left: 240 bytes in pieces of 96 give 96, 96 and 48. An
        // empty range adds no piece.
        for (long long at = 0; at < bytes; at += pieceBytes)
            pieces.push_back(SReadPiece{range.offset + at, target + at, std::min(pieceBytes, bytes - at)});
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&]() {
        // The atomic increment hands each piece to exactly one thread, so no two threads write the
        // same bytes. After a failure the others finish their current piece and take no more.
        for (size_t p = next++; p < pieces.size() && !failed; p = next++) {
            if (!readPiece(descriptor, pieces[p])) {
                failed = true;
                return;
            }
            if (swap)
                plot3dSwapRange(pieces[p].target, pieces[p].bytes / width, width);
        }
    };
    // The shares take their pieces from one counter. A read that fits in one
    // piece (a small block's three coordinate ranges, say) stays on the
    // calling thread: starting a thread costs more than such a read.
    const size_t threads = total <= pieceBytes
                               ? 1
                               : std::min<size_t>({size_t(CGrid::usableThreads()), pieces.size(),
                                                   size_t(std::max<long long>(2, total / kPlot3DThreadBytes))});
    // The thread count is the smallest of the usable threads, the pieces, and one per
    // kPlot3DThreadBytes but at least 2; the outer maximum keeps it from being zero. The work
    // refers to local variables, and the result is read after run returns.
    CWorkerThreads::run(int(std::max<size_t>(1, threads)), [&](int) { work(); });
    return !failed;
}

namespace {

// Reads one signed integer of the given width (4 or 8) in the format's order.
bool readWidth(FILE* file, int width, bool swap, long long& value)
{
    // Reading into a variable of the exact width and widening afterwards keeps the sign: a 4-byte
    // -1 stays -1. The swap has to come before the widening.
    if (width == 4) {
        int32_t v;
        if (std::fread(&v, 4, 1, file) != 1)
            return false;
        if (swap)
            plot3dSwap32(&v);
        value = v;
        return true;
    }
    if (width == 8) {
        int64_t v;
        if (std::fread(&v, 8, 1, file) != 1)
            return false;
        if (swap)
            plot3dSwap64(&v);
        value = v;
        return true;
    }
    return false;
}

} // namespace

// The fallback also stands for an integer width other than 4 or 8. A stored value equal to it
// looks the same as a failed read, so callers pass one that they reject anyway, such as -1 for a
// block count.
long long plot3dReadInt(FILE* file, const SPlot3DFormat& format, long long fallback)
{
    long long value = 0;
    return readWidth(file, format.intSize, format.byteSwap == 1, value) ? value : fallback;
}

// Stops at the first integer that cannot be read; the earlier entries of out are filled by then,
// the later ones keep their values.
bool plot3dReadInts(FILE* file, const SPlot3DFormat& format, long long count, long long* out)
{
    for (long long i = 0; i < count; ++i) {
        if (!readWidth(file, format.intSize, format.byteSwap == 1, out[i]))
            return false;
    }
    return true;
}

// Without a marker width of 4 or 8 it gives -1 and consumes nothing from the file.
long long plot3dReadUnf(FILE* file, const SPlot3DFormat& format)
{
    if (format.recordMarkerSize != 4 && format.recordMarkerSize != 8)
        return -1;
    long long value = 0;
    return readWidth(file, format.recordMarkerSize, format.byteSwap == 1, value) ? value : -1;
}

// The record holds one integer, so both markers must equal the integer size. This also exposes a
// wrong byte order: a marker of 4 read in the wrong order becomes 67108864 and the answer is -1.
long long plot3dReadBlockCountRecord(FILE* file, const SPlot3DFormat& format)
{
    const long long lead = plot3dReadUnf(file, format);
    const long long count = plot3dReadInt(file, format, -1);
    const long long trail = plot3dReadUnf(file, format);
    return lead == format.intSize && trail == format.intSize ? count : -1;
}

// Turns a layout number into a format: 0 to 7 for unformatted files, 0 to 3 for the others. The
// remaining arguments are copied in and do not vary between layouts.
SPlot3DFormat plot3dProbeLayout(int layout, bool unformatted, Precision_e precision, bool multi, bool is3D,
                                bool iblank)
{
    SPlot3DFormat format;
    format.valid = 1;
    if (unformatted) {
        // One bit per choice: layout 5 (binary 101) means 8-byte markers, 4-byte integers and
        // swapped bytes.
        format.recordMarkerSize = (layout & 4) ? 8 : 4;
        format.intSize = (layout & 2) ? 8 : 4;
        format.byteSwap = layout & 1;
    } else {
        format.recordMarkerSize = 0;
        // Without markers two choices remain: layout 1 is 4-byte integers swapped, layout 2 is
        // 8-byte integers unswapped.
        format.intSize = layout < 2 ? 4 : 8;
        format.byteSwap = layout % 2;
    }
    format.realSize = precision == PRECISION_DOUBLE ? 8 : 4;
    format.multiBlock = multi ? 1 : 0;
    format.is3D = is3D ? 1 : 0;
    format.iblank = iblank ? 1 : 0;
    return format;
}

// Derives the format from the type alone, without looking at a file. Byte order and integer size
// are therefore assumptions, unswapped and 4 bytes, as is the 4-byte marker of unformatted types.
// Types outside both ranges get a single-block 2D format with 4-byte reals.
SPlot3DFormat plot3dDefaultFormat(FileType_e type)
{
    SPlot3DFormat f;
    f.valid = 1;
    f.byteSwap = 0;
    f.intSize = 4;
    if (type >= 2 && type <= 42) {
        f.ascii = CGridIO::isASCII(type) ? 1 : 0;
        f.realSize = CGridIO::Precision(type) == PRECISION_DOUBLE ? 8 : 4;
        f.recordMarkerSize = CGridIO::isUnformatted(type) ? 4 : 0;
        f.multiBlock = CGridIO::isMultiZone(type) ? 1 : 0;
        f.is3D = CGridIO::is3D(type) ? 1 : 0;
        f.iblank = CGridIO::isIBlank(type) ? 1 : 0;
    } else if (type >= FILETYPE_PLOT3D_SOLUTION_FIRST && type <= FILETYPE_PLOT3D_SOLUTION_LAST) {
        f.ascii = 0;
        f.realSize = CSolutionIO::Precision(type) == PRECISION_DOUBLE ? 8 : 4;
        f.recordMarkerSize = CSolutionIO::isUnformatted(type) ? 4 : 0;
        f.multiBlock = CSolutionIO::isMultiZone(type) ? 1 : 0;
        f.is3D = CSolutionIO::is3DFile(type) ? 1 : 0;
        f.iblank = CSolutionIO::isBFile(type) ? 1 : 0;
    } else {
        f.ascii = type == FILETYPE_STARCD_ASCII ? 1 : 0;
        f.realSize = 4;
        f.recordMarkerSize = 0;
        f.multiBlock = 0;
        f.is3D = 0;
        f.iblank = 0;
    }
    return f;
}

namespace {

// Records how far the walk got and why it stopped. The order of the three values matters, because
// refusalText puts them into its sentences by position.
void refuse(SPlot3DLayoutWalk& walk, int depth, Plot3DRefusal_e refusal, long long a = 0, long long b = 0,
            long long c = 0)
{
    walk.depth = depth;
    walk.refusal = refusal;
    walk.refusalValues[0] = a;
    walk.refusalValues[1] = b;
    walk.refusalValues[2] = c;
}

// One layout: the block count, the sizes record and every block's sizes,
// adding up the bytes the layout needs.
void walkLayout(FILE* file, const SPlot3DLayoutSpec& spec, SPlot3DLayoutWalk& walk)
{
    const SPlot3DFormat& format = walk.format;
    const long long size = walk.fileSize;
    const long long intSize = format.intSize;
    const long long realSize = format.realSize;
    // A marker of 0 makes every marker term below vanish, so one formula serves files with and
    // without records.
    const long long marker = spec.unformatted ? format.recordMarkerSize : 0;
    const int nDims = spec.is3D ? 3 : 2;
    const int perBlockInts = nDims + spec.extraInts;

    long long nBlocks = 1;
    if (spec.multi) {
        // A failed read or wrong markers give -1, which the range check refuses like any other bad
        // count.
        nBlocks = spec.unformatted ? plot3dReadBlockCountRecord(file, format) : plot3dReadInt(file, format, -1);
        if (!inRange(nBlocks, 1, kMaxPlot3DBlocks))
            return refuse(walk, 1, Plot3DRefusal_e::BlockCountOutOfRange, nBlocks, kMaxPlot3DBlocks);
    }
    // Header and record markers: the block count record, the sizes record,
    // then per block its data record (and a record of reals ahead of it).
    const int recordsPerBlock = spec.realsBeforeBlock > 0 ? 2 : 1;
    // For two 3D blocks with 4-byte markers and integers, no extra integers and no leading reals:
    // 12 for the count record and 8 for the sizes markers make 20, six sizes add 24, and two data
    // records add 16, so 60 bytes before any point data.
    long long expected = (spec.multi ? intSize + 2 * marker : 0) + 2 * marker;
    if (!addProduct(expected, nBlocks, perBlockInts, intSize)
        || !addProduct(expected, nBlocks, recordsPerBlock, 2 * marker)
        || !addProduct(expected, nBlocks, spec.realsBeforeBlock, realSize))
        return refuse(walk, 1, Plot3DRefusal_e::BlockCountOverflows, nBlocks);
    // Refusing here bounds the block count by the file's real size before the loop reserves memory
    // for the blocks.
    if (expected > size)
        return refuse(walk, 1, Plot3DRefusal_e::HeadersTooLong, size, nBlocks, expected);
    walk.blocks = nBlocks;
    // This product cannot overflow, since the same product was added to the expected size above
    // with an overflow check.
    const long long sizesRecord = nBlocks * perBlockInts * intSize;
    if (marker > 0 && plot3dReadUnf(file, format) != sizesRecord)
        return refuse(walk, 2, Plot3DRefusal_e::NoOpeningSizesMarker, sizesRecord);
    for (long long b = 0; b < nBlocks; ++b) {
        // There is room for four integers, so a 3D layout can have one extra per block at most.
        // Unused entries stay 1.
        long long ints[4] = {1, 1, 1, 1};
        if (!plot3dReadInts(file, format, perBlockInts, ints))
            return refuse(walk, 3, Plot3DRefusal_e::BlockSizesUnreadable, b + 1);
        // In 2D the third integer, if there is one, is an extra and not a size, so the third
        // dimension is set to 1.
        const long long d[3] = {ints[0], ints[1], nDims == 3 ? ints[2] : 1};
        for (long long v : d) {
            if (!inRange(v, 1, kMaxPlot3DDimension))
                return refuse(walk, 3, Plot3DRefusal_e::DimensionOutOfRange, b + 1, v, kMaxPlot3DDimension);
        }
        // The callback sees the raw integers, including the extra one, so the number of values can
        // come from the file. Without a callback each point has one value per dimension.
        const long long values = spec.valuesPerPoint ? spec.valuesPerPoint(ints) : nDims;
        if (!inRange(values, 1, kMaxPlot3DVariables))
            return refuse(walk, 3, Plot3DRefusal_e::VariablesOutOfRange, b + 1, values, kMaxPlot3DVariables);
        if (b == 0) {
            std::copy(std::begin(d), std::end(d), std::begin(walk.firstSizes));
            walk.firstValues = values;
            walk.blockSizes.reserve(size_t(nBlocks) * 3);
        }
        walk.blockSizes.insert(walk.blockSizes.end(), std::begin(d), std::end(d));
        const long long points = d[0] * d[1] * d[2];
        // A block of 2 x 2 x 2 points with three 4-byte reals adds 96 bytes, and 32 more when each
        // point also carries a 4-byte integer.
        if (!addProduct(expected, points, values, realSize)
            || (spec.intPerPoint && !addProduct(expected, points, intSize)))
            return refuse(walk, 3, Plot3DRefusal_e::BlockSizesOverflow, b + 1);
    }
    if (marker > 0 && plot3dReadUnf(file, format) != sizesRecord)
        return refuse(walk, 3, Plot3DRefusal_e::NoClosingSizesMarker, sizesRecord);
    // Set before the size is compared, so a layout with a readable header but the wrong size still
    // counts for plot3dKeepNearest.
    walk.headerAccepted = true;
    walk.needed = expected;
    walk.depth = 4;
    if (expected != size)
        refuse(walk, 4, Plot3DRefusal_e::SizeMismatch, size, expected);
}

} // namespace

// The result only tells whether the file could be examined, not whether a layout fitted; that
// verdict is in the walks given to the visitor. The visitor returns true to stop, for example at
// the first match, so the order of the layout numbers decides between several that fit.
bool plot3dWalkLayouts(const QString& path, const SPlot3DLayoutSpec& spec,
                       const std::function<bool(const SPlot3DLayoutWalk&)>& visit)
{
    // The file's first bytes, read once (once for a whole detection under a
    // CPlot3DProbeScope): the layouts walk them in memory, and only a walk
    // that runs past them (a header of many blocks) reads the file itself.
    const CPlot3DProbeScope::CFile opened(path);
    const CPlot3DProbeScope::SFile& file = opened.get();
    if (!file.stream || file.size < 0)
        return false;
    const long long size = file.size;
    // Three two-way choices (marker, integer, byte order) give 8 layouts; without markers two
    // choices give 4.
    const int layouts = spec.unformatted ? 8 : 4;
    for (int layout = 0; layout < layouts; ++layout) {
        SPlot3DLayoutWalk walk;
        walk.format = plot3dProbeLayout(layout, spec.unformatted, spec.precision, spec.multi, spec.is3D,
                                        spec.intPerPoint);
        walk.fileSize = size;
        bool walked = false;
        if (file.head) {
            std::rewind(file.head);
            const SPlot3DLayoutWalk start = walk;
            walkLayout(file.head, spec, walk);
            // Hitting the end of the buffered bytes proves nothing about a longer file, so that
            // walk does not count. If the buffer holds the whole file, its end is the file's end
            // and the refusal stands.
            walked = !std::feof(file.head) || static_cast<long long>(file.held) >= size;
            // Drops the sizes and refusal left by the cut-off walk, since blockSizes is appended
            // to and would otherwise hold blocks twice.
            if (!walked)
                walk = start;
        }
        if (!walked) {
            std::rewind(file.stream);  // also clears the stream's end and error marks
            walkLayout(file.stream, spec, walk);
        }
        if (visit(walk))
            break;
    }
    return true;
}

// Gives an empty string when nothing was refused.
QString SPlot3DLayoutWalk::refusalText() const
{
    const long long* v = refusalValues;
    switch (refusal) {
    case Plot3DRefusal_e::None:
        break;
    case Plot3DRefusal_e::BlockCountOutOfRange:
        return QStringLiteral("a block count of %1 (1 to %2 allowed)").arg(v[0]).arg(v[1]);
    case Plot3DRefusal_e::BlockCountOverflows:
        return QStringLiteral("a block count of %1 overflows").arg(v[0]);
    case Plot3DRefusal_e::HeadersTooLong:
        return QStringLiteral("the file holds %1 bytes where the headers of %2 blocks need %3")
            .arg(v[0])
            .arg(v[1])
            .arg(v[2]);
    case Plot3DRefusal_e::NoOpeningSizesMarker:
        return QStringLiteral("no record marker of %1 bytes opens the sizes").arg(v[0]);
    case Plot3DRefusal_e::BlockSizesUnreadable:
        return QStringLiteral("the sizes of block %1 cannot be read").arg(v[0]);
    case Plot3DRefusal_e::DimensionOutOfRange:
        return QStringLiteral("block %1 has a dimension of %2 (1 to %3 allowed)").arg(v[0]).arg(v[1]).arg(v[2]);
    case Plot3DRefusal_e::VariablesOutOfRange:
        return QStringLiteral("block %1 has %2 values per point (1 to %3 allowed)").arg(v[0]).arg(v[1]).arg(v[2]);
    case Plot3DRefusal_e::BlockSizesOverflow:
        return QStringLiteral("the sizes of block %1 overflow").arg(v[0]);
    case Plot3DRefusal_e::NoClosingSizesMarker:
        return QStringLiteral("no record marker of %1 bytes closes the sizes").arg(v[0]);
    case Plot3DRefusal_e::SizeMismatch:
        return QStringLiteral("the file holds %1 bytes where the layout needs %2").arg(v[0]).arg(v[1]);
    }
    return QString();
}

// Compares block by block in file order, so the same blocks in another order do not match. It asks
// only for an accepted header: the file's size may still differ from what the layout needs.
bool SPlot3DLayoutWalk::hasBlocks(const QVector<IVector3D>& sizes) const
{
    if (!headerAccepted || blockSizes.size() != size_t(sizes.size()) * 3)
        return false;
    for (int b = 0; b < sizes.size(); ++b) {
        // The sizes lie flat, three per block: block 2, counted from 0, starts at entry 6.
        const long long* d = blockSizes.data() + size_t(b) * 3;
        if (d[0] != sizes[b].x || d[1] != sizes[b].y || d[2] != sizes[b].z)
            return false;
    }
    return true;
}

// Builds a phrase such as "one 3D block of 10 x 20 x 30 points (3 values per point, single
// precision, C binary)". It describes the first block only, so it makes sense only once a header
// has been accepted.
QString SPlot3DLayoutWalk::layoutText(bool withValues) const
{
    const bool is3D = format.is3D != 0;
    const QString dimension = is3D ? QStringLiteral("3D") : QStringLiteral("2D");
    const QString sizes = is3D ? QStringLiteral("%1 x %2 x %3").arg(firstSizes[0]).arg(firstSizes[1]).arg(firstSizes[2])
                               : QStringLiteral("%1 x %2").arg(firstSizes[0]).arg(firstSizes[1]);
    const QString block = blocks == 1 ? QStringLiteral("one %1 block of %2 points").arg(dimension, sizes)
                                      : QStringLiteral("%1 %2 blocks (the first of %3 points)")
                                            .arg(blocks)
                                            .arg(dimension, sizes);
    QStringList traits;
    if (withValues)
        traits << QStringLiteral("%1 values per point").arg(firstValues);
    if (format.iblank)
        traits << QStringLiteral("with iblank");
    traits << (format.realSize == 8 ? QStringLiteral("double precision") : QStringLiteral("single precision"));
    traits << (format.recordMarkerSize > 0 ? QStringLiteral("Fortran unformatted") : QStringLiteral("C binary"));
    return QStringLiteral("%1 (%2)").arg(block, traits.join(QStringLiteral(", ")));
}

void plot3dKeepNearest(SPlot3DLayoutWalk& nearest, const SPlot3DLayoutWalk& walk)
{
    if (!walk.headerAccepted)
        return;
    // The miss is relative to the larger of the two sizes: needing 1000 bytes where the file has
    // 900 gives 0.1. The 1 in the maximum prevents a division by zero.
    const auto share = [](const SPlot3DLayoutWalk& w) {
        return double(std::llabs(w.needed - w.fileSize)) / double(std::max({w.needed, w.fileSize, 1LL}));
    };
    // The strict comparison keeps the earlier walk on a tie.
    if (!nearest.headerAccepted || share(walk) < share(nearest))
        nearest = walk;
}

// A layout whose header was read completely explains the file better than one that broke off, so
// the nearest walk goes first and the deepest one is the substitute.
QString plot3dWalkRefusal(const SPlot3DLayoutWalk& nearest, const SPlot3DLayoutWalk& deepest, bool withValues)
{
    if (nearest.headerAccepted)
        return CFileRefusal::sizeMismatch(nearest.fileSize, nearest.needed, nearest.layoutText(withValues));
    return deepest.refusalText();
}

// Walks that were not refused are ignored. A deeper walk wins, and equal depths are settled by the
// smaller miss in bytes, not by the share that plot3dKeepNearest uses.
void plot3dKeepDeepest(SPlot3DLayoutWalk& deepest, const SPlot3DLayoutWalk& walk)
{
    if (!walk.refused())
        return;
    // Among layouts that read the whole header, the one that misses the
    // file's size by the least explains it best.
    const auto miss = [](const SPlot3DLayoutWalk& w) {
        // Walks without an accepted header all get the same largest value, so among them the first
        // one at a given depth stays.
        return w.headerAccepted ? std::llabs(w.needed - w.fileSize) : std::numeric_limits<long long>::max();
    };
    if (!deepest.refused() || walk.depth > deepest.depth
        || (walk.depth == deepest.depth && miss(walk) < miss(deepest)))
        deepest = walk;
}
