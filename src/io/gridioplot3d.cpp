// CGridIO's Plot3D grid files: the size-exact probes of binary, unformatted
// and ASCII layouts, their block sizes, block loads, single-point reads and
// writing grids as Plot3D files.
#include "io/gridio.h"

#include "core/debugger.h"
#include "core/filerefusal.h"
#include "io/asciifiles.h"
#include "io/cgnsfile.h"
#include "io/cgnsfilecheck.h"
#include "io/internal/gridioshared.h"
#include "io/internal/probeutil.h"
#include "io/plot3d.h"
#include "io/plot3dprobescope.h"
#include "io/saverevolvegridtask.h"
#include "io/savegridtask.h"
#include "io/taskmanager.h"
#include "model/grid.h"
#include "model/gridmanager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>

using namespace gridio;

namespace {

// The block sizes at the head of an ASCII grid file.
bool readAsciiDimensions(const QString& path, bool multi, bool is3D, QVector<IVector3D>& list)
{
    FilePtr file = openFile(path, "rt");
    if (!file)
        return false;
    int nBlocks = 1;
    // The count is range-checked before the loop uses it, so a refusal here leaves the list as it
    // came. A dimension refused later also returns false, but the blocks appended before it stay
    // in the list.
    if (multi && (std::fscanf(file.get(), "%d", &nBlocks) != 1 || !inRange(nBlocks, 1, kMaxPlot3DBlocks)))
        return false;
    for (int b = 0; b < nBlocks; ++b) {
        int d[3] = {1, 1, 1};
        const int nDims = is3D ? 3 : 2;
        for (int n = 0; n < nDims; ++n) {
            if (std::fscanf(file.get(), "%d", &d[n]) != 1 || !inRange(d[n], 1, kMaxPlot3DDimension))
                return false;
        }
        // A 2D file sets two entries and d[2] keeps its 1, so a block of 20 by 30 is stored as 20,
        // 30, 1 and its point count is still the product of all three.
        list.append(IVector3D(d[0], d[1], d[2]));
    }
    return true;
}

// Byte offset of the first X value of a block of a binary or unformatted
// Plot3D grid; false when it does not fit in 64 bits.
bool plot3dBlockOffset(const SPlot3DFormat& format, const QVector<IVector3D>& list, long long index,
                       long long& offset)
{
    // Adds up what precedes the block: the sizes of all blocks, the block count if there is one,
    // then the values of the earlier blocks. With 4-byte integers and reals, two 3D blocks, the
    // first of 1000 points, and index 1: 2 * 3 * 4 = 24, plus 4 for the count, plus 1000 * 3 * 4 =
    // 12000, gives 12028 without record markers.
    const long long nDims = format.is3D ? 3 : 2;
    long long o = 0;
    if (!addProduct(o, list.size(), nDims, format.intSize))
        return false;
    if (format.multiBlock)
        o += format.intSize;
    // Earlier blocks are summed one by one because their sizes may differ. Blanking flags, where
    // the format has them, take one integer per point after the coordinates and must be counted,
    // or each later block would be read too early.
    for (long long b = 0; b < index; ++b) {
        long long points = 0;
        if (!pointCount(list[int(b)], points) || !addProduct(o, points, nDims, format.realSize)
            || (format.iblank && !addProduct(o, points, format.intSize)))
            return false;
    }
    if (!format.ascii && format.recordMarkerSize != 0) {
        // Two markers enclose the sizes record, two enclose each earlier block and one opens the
        // wanted block, hence 2 * index + 3. For index 1 with 4-byte markers that is 20 bytes. The
        // block count is a record of its own and adds two more, 8 bytes, so the 12028 of the
        // example above becomes 12056.
        if (!addProduct(o, format.recordMarkerSize, 2 * index + 3))
            return false;
        if (format.multiBlock)
            o += 2 * format.recordMarkerSize;
    }
    offset = o;
    return true;
}

// Prefers the format a successful probe stored for the path, since that one was matched against
// the file's size. The default for the type stands in when nothing valid is stored.
SPlot3DFormat formatOf(const QString& path, FileType_e type)
{
    SPlot3DFormat format;
    if (!GridManager()->getPlot3DFormat(path, format) || !format.valid)
        format = plot3dDefaultFormat(type);
    return format;
}

} // namespace

namespace {

// The first layout that fits the file exactly is stored in the format map.
bool probeGrid(const QString& path, const SPlot3DLayoutSpec& spec)
{
    // The walk's callback returns true to end the walk at the first fit, and found carries the
    // result out of it. A file that fits no layout leaves the stored format as it was.
    bool found = false;
    plot3dWalkLayouts(path, spec, [&](const SPlot3DLayoutWalk& walk) {
        if (!walk.fits())
            return false;
        GridManager()->setPlot3DFormat(path, walk.format);
        found = true;
        return true;
    });
    return found;
}

} // namespace

// Besides answering, a successful probe stores the layout it found for the path. Later block loads
// and point reads take integer size, real size, markers and byte order from there, so this call
// changes state although it reads like a plain question.
bool CGridIO::IsFileStructuredBinary(const QString& path, Precision_e precision, bool multi, bool is3D,
                                     bool iblank)
{
    return probeGrid(path, SPlot3DLayoutSpec(false, precision, multi, is3D, iblank));
}

bool CGridIO::IsFileStructuredUnformatted(const QString& path, Precision_e precision, bool multi, bool is3D,
                                          bool iblank)
{
    return probeGrid(path, SPlot3DLayoutSpec(true, precision, multi, is3D, iblank));
}

// Walks the layouts of the non-ASCII types again, this time to explain a failure. The callback
// returns false for each layout so that none ends the walk early, and the nearest and deepest
// attempts are kept for the message. An unreadable file ends the loop at once.
QString gridio::plot3dGridRefusal(const QString& path)
{
    SPlot3DLayoutWalk deepest;
    SPlot3DLayoutWalk nearest;
    bool readable = true;
    for (int t = 2; t <= 41 && readable; ++t) {
        const FileType_e type = FileType_e(t);
        if (CGridIO::isASCII(type))
            continue;
        const SPlot3DLayoutSpec spec(CGridIO::isUnformatted(type), CGridIO::Precision(type),
                                     CGridIO::isMultiZone(type), CGridIO::is3D(type), CGridIO::isIBlank(type));
        readable = plot3dWalkLayouts(path, spec, [&](const SPlot3DLayoutWalk& walk) {
            plot3dKeepDeepest(deepest, walk);
            plot3dKeepNearest(nearest, walk);
            return false;
        });
    }
    if (!readable)
        return QStringLiteral("the file cannot be read");
    return plot3dWalkRefusal(nearest, deepest, false);
}

namespace {

// How a walk of one ASCII layout over a file fared: the block offsets when
// every value was read and nothing follows, otherwise why it stopped and how
// far into the file it came.
struct SAsciiWalk
{
    bool fits = false;
    // One entry per block, taken just before the block's first value is read. After a failed walk
    // the list may be empty or cover only some blocks, so use it only when fits is set.
    QVector<long long> offsets;
    long long reached = 0;
    QString refusal;
};

// Where a number was expected and something else stands: "line 2 holds
// 'Comment' where <expected>"; the file's position is the read's that
// failed. Empty when only blanks are left.
QString unexpectedToken(FILE* f, long long from, const QString& expected)
{
    // The failed read may already have consumed characters, so the search goes back to where that
    // read began and skips the blanks itself.
    if (fseeko(f, off_t(from), SEEK_SET) != 0)
        return QString();
    int c = std::fgetc(f);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(f);
    if (c == EOF)
        return QString();
    // fgetc has already moved past the token's first character, so one is taken off to get its own
    // position.
    const long long start = std::ftell(f) - 1;
    constexpr int kShown = 40;
    QByteArray token;
    // The limit lets in one character more than is shown: a token of 41 characters or longer is
    // thereby recognised as too long, cut to 40 and given dots, while one of exactly 40 appears
    // whole. Unprintable bytes become question marks.
    while (c != EOF && !std::isspace(c) && token.size() <= kShown) {
        token += std::isprint(c) ? char(c) : '?';
        c = std::fgetc(f);
    }
    if (token.size() > kShown)
        token = token.left(kShown) + "...";
    std::rewind(f);
    long long line = 1;
    for (long long n = 0; n < start && (c = std::fgetc(f)) != EOF; ++n)
        if (c == '\n')
            ++line;
    return QStringLiteral("line %1 holds '%2' where %3").arg(line).arg(QString::fromLatin1(token), expected);
}

// Reads the whole file as one layout: block count, sizes, all values, then a check for surplus
// numbers. It stores nothing outside its result; the caller decides whether to index the offsets.
// The cost grows with the file, which is why IsFileStructuredASCII asks the index first.
SAsciiWalk walkAscii(const QString& path, bool multi, bool is3D)
{
    SAsciiWalk walk;
    const CPlot3DProbeScope::CFile file(path);
    if (!file.get().stream || file.get().size < 0) {
        walk.refusal = QStringLiteral("the file cannot be read");
        return walk;
    }
    // A file held whole in its head bytes is read from memory.
    const CPlot3DProbeScope::SFile& opened = file.get();
    FILE* f = opened.head && static_cast<long long>(opened.held) >= opened.size ? opened.head : opened.stream;
    // Every position below is measured from the start of the file, so reading must begin at byte 0
    // wherever the stream was left.
    std::rewind(f);
    const auto stop = [&walk, f](const QString& reason) {
        walk.reached = std::ftell(f);
        walk.refusal = reason;
        return walk;
    };
    // A read that found no number names what stands there instead.
    const auto stopAt = [&walk, f](long long from, const QString& expected, const QString& atEnd) {
        // The position has to be taken before unexpectedToken runs, because that seeks back and
        // rewinds. Taken afterwards, it would no longer tell how far the layout came, and
        // asciiGridRefusal compares layouts by it.
        walk.reached = std::ftell(f);
        const QString found = unexpectedToken(f, from, expected);
        walk.refusal = found.isEmpty() ? atEnd : found;
        return walk;
    };
    const int nDims = is3D ? 3 : 2;
    long long nBlocks = 1;
    if (multi) {
        if (std::fscanf(f, "%lld", &nBlocks) != 1)
            return stopAt(0, QStringLiteral("the block count is expected"),
                          QStringLiteral("no block count opens the file"));
        if (!inRange(nBlocks, 1, kMaxPlot3DBlocks))
            return stop(QStringLiteral("a block count of %1 (1 to %2 allowed)").arg(nBlocks).arg(kMaxPlot3DBlocks));
    }
    QVector<long long> points;
    for (long long b = 0; b < nBlocks; ++b) {
        long long d[3] = {1, 1, 1};
        for (int n = 0; n < nDims; ++n) {
            const long long from = std::ftell(f);
            if (std::fscanf(f, "%lld", &d[n]) != 1)
                return stopAt(from, QStringLiteral("block sizes are expected"),
                              QStringLiteral("the sizes of block %1 cannot be read").arg(b + 1));
            if (!inRange(d[n], 1, kMaxPlot3DDimension))
                return stop(QStringLiteral("block %1 has a dimension of %2 (1 to %3 allowed)")
                                .arg(b + 1)
                                .arg(d[n])
                                .arg(kMaxPlot3DDimension));
        }
        // The point count of a 2D block is right as well, since its third factor is still 1. The
        // counts are kept because the sizes of all blocks come before the first value.
        points.append(d[0] * d[1] * d[2]);
    }
    for (long long b = 0; b < nBlocks; ++b) {
        // This position lies directly behind the previous number, usually on a blank. That is good
        // enough for a later seek, as fscanf skips blanks before a number.
        walk.offsets.append(std::ftell(f));
        const long long values = points[int(b)] * nDims;
        for (long long v = 0; v < values; ++v) {
            double value;
            // When a read fails, v equals the number of values already read. A 2 by 2 by 2 block
            // needs 8 * 3 = 24 values; if the eleventh cannot be read, the message says it holds
            // 10 of 24.
            if (std::fscanf(f, "%lf", &value) != 1)
                return stop(QStringLiteral("block %1 holds %2 of its %3 values").arg(b + 1).arg(v).arg(values));
        }
    }
    double extra;
    // A surplus number shows that the layout is the wrong one. A single 3D block of 2 by 2 by 2
    // walked as 2D takes 2 and 2 as sizes and wants 8 values; it takes the third 2 as the first of
    // them and stops after 7 coordinates, with 17 numbers left.
    if (std::fscanf(f, "%lf", &extra) == 1)
        return stop(QStringLiteral("values follow the last of its %1 blocks").arg(nBlocks));
    walk.reached = std::ftell(f);
    walk.fits = true;
    return walk;
}

} // namespace

// No byte below a blank but the line and tab characters: a binary grid's
// integers always hold such bytes.
bool gridio::plot3dLooksLikeText(const QString& path)
{
    const CPlot3DProbeScope::CFile file(path);
    const size_t read = file.get().held;
    // Only the bytes held from the head of the file are judged. An empty head counts as not text,
    // and bytes from 0x80 up pass, so text with accented characters is still taken as text.
    if (!file.get().stream || read == 0)
        return false;
    const auto* head = reinterpret_cast<const unsigned char*>(file.get().bytes);
    for (size_t n = 0; n < read; ++n) {
        const unsigned char c = head[n];
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f' && c != '\v')
            return false;
    }
    return true;
}

// Judges by the first character after an optional byte-order mark and blanks. An ASCII grid opens
// with a number, so a bracket, a brace or an angle sign there cannot belong to one. An empty
// result means that neither kind was recognised, not that the file is a grid.
QString gridio::otherTextKind(const QString& path)
{
    const CPlot3DProbeScope::CFile file(path);
    const char* head = file.get().bytes;
    const size_t read = file.get().held;
    if (!file.get().stream || !head)
        return QString();
    size_t n = 0;
    // A byte-order mark may open a text of either kind.
    if (read >= 3 && std::memcmp(head, "\xEF\xBB\xBF", 3) == 0)
        n = 3;
    while (n < read && std::isspace(static_cast<unsigned char>(head[n])))
        ++n;
    // A head with nothing but blanks has no first character to judge, and head[n] would lie beyond
    // the held bytes.
    if (n >= read)
        return QString();
    if (head[n] == '{' || head[n] == '[')
        return QStringLiteral("JSON");
    if (head[n] == '<')
        return QStringLiteral("XML");
    return QString();
}

namespace {

// Why no ASCII grid layout fits the file.
QString asciiGridRefusal(const QString& path)
{
    // The layout that came furthest into the file explains it best; on a
    // tie, the first in type order.
    SAsciiWalk deepest;
    // Needed because reached starts at 0: a layout that failed at the very first byte would
    // otherwise never replace the empty start value, and the refusal would be blank. After that,
    // the strict comparison keeps the earlier layout on a tie.
    bool first = true;
    for (bool is3D : {true, false})
        for (bool multi : {true, false}) {
            SAsciiWalk walk = walkAscii(path, multi, is3D);
            if (first || walk.reached > deepest.reached)
                deepest = walk;
            first = false;
        }
    return deepest.refusal;
}

} // namespace

// The order of the checks matters: unreadable and empty files are settled first, then CGNS, then
// text, and what remains is explained as a binary grid. The caller must set kind beforehand, as it
// is written only when the file is refused as CGNS; a null kind is allowed.
QString CGridIO::refusalReason(const QString& path, CFileRefusal::Kind_e* kind)
{
    const CPlot3DProbeScope probes;
    if (probeFileSize(path) < 0)
        return QStringLiteral("the file cannot be read");
    if (CFileRefusal::isEmptyFile(path))
        return CFileRefusal::empty();
    const QString cgns = cgnsRefusal(path);
    if (!cgns.isEmpty()) {
        if (kind)
            *kind = CFileRefusal::KIND_CGNS;
        return cgns;
    }
    if (plot3dLooksLikeText(path)) {
        const QString other = otherTextKind(path);
        if (!other.isEmpty())
            return CFileRefusal::otherKind(QStringLiteral("a text file of another kind (%1)").arg(other),
                                           CFileRefusal::kindText(CFileRefusal::KIND_PLOT3D_GRID));
        return QStringLiteral("as an ASCII grid, %1").arg(asciiGridRefusal(path));
    }
    return plot3dGridRefusal(path);
}

// Empty when the file does not announce itself as CGNS. Damage found during that check is returned
// as it is, without asking the library to open the file.
QString CGridIO::cgnsRefusal(const QString& path)
{
    QString damage;
    if (!CCgnsFileCheck::announcesCgns(path, &damage))
        return QString();
    // A sound header: the file's check says whether the library can read it.
    return damage.isEmpty() ? CCgnsFile::refusal(path) : damage;
}

bool CGridIO::IsFileStructuredASCII(const QString& path, bool multi, bool is3D)
{
    // An index entry answers only for the layout it was made with: a path
    // indexed as a 3D multi-block file must not pass as a 2D one when the
    // file is typed again after the classification caches were emptied.
    if (ASCIIFiles()->contains(path, multi, is3D))
        return true;
    const SAsciiWalk walk = walkAscii(path, multi, is3D);
    if (!walk.fits)
        return false;
    // This four-argument call stores the offsets under the path and layout, while the call with
    // path and block looks one up. readAsciiGridValues relies on this store when it finds no
    // offset for its block.
    ASCIIFiles()->Offset(path, walk.offsets, multi, is3D);
    return true;
}

bool gridio::readPlot3DDimensions(const QString& path, FileType_e type, QVector<IVector3D>& list)
{
    if (CGridIO::isASCII(type))
        return readAsciiDimensions(path, CGridIO::isMultiZone(type), CGridIO::is3D(type), list);
    SPlot3DFormat format;
    if (!GridManager()->getPlot3DFormat(path, format) || !format.valid)
        format = plot3dDefaultFormat(type);
    const long long size = probeFileSize(path);
    FilePtr file = openFile(path, "rb");
    if (!file || size < 0)
        return false;
    const bool markers = !format.ascii && format.recordMarkerSize != 0;
    const int nDims = format.is3D ? 3 : 2;
    long long count = 1;
    if (format.multiBlock) {
        // Markers are read in file order: here the one opening the count record, and after the
        // count the one closing it and the one opening the sizes record. A single-block file has
        // no count record, so one marker is enough there.
        if (markers)
            plot3dReadUnf(file.get(), format);
        count = plot3dReadInt(file.get(), format, 1);
        const long long position = std::ftell(file.get());
        const long long remaining = std::max(size - position, 0LL);
        // An upper bound on the blocks whose sizes could still follow: with 120 bytes left and 3D
        // sizes of 4-byte integers, 120 / 12 = 10. It keeps a count misread through the wrong
        // format from driving a huge loop. The inner maximum of 1 prevents a division by zero.
        const long long maximum = remaining / std::max<long long>(format.intSize * nDims, 1);
        if (count < 1 || count > maximum) {
            Debugger()->Debug(QStringLiteral("PLOT3D: %1 declares %2 grids, but only %3 fit in the remaining %4 "
                                             "bytes. The format descriptor does not match this file.")
                                  .arg(path)
                                  .arg(count)
                                  .arg(maximum)
                                  .arg(remaining),
                              DebugLevelHigh, false, false);
            return false;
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
    return true;
}

// Returns 0 on success, 2 when memory cannot be allocated, 3 for file and format failures, or
// whatever non-zero code matchBlock gives. The file's type picks the reader, and only the binary
// and unformatted Plot3D types are read here. Failures after the allocation empty the grid again,
// so no half-filled block remains.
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
    if (type == FILETYPE_NONE) {
        CFileRefusal::Kind_e kind = CFileRefusal::KIND_PLOT3D_GRID;
        const QString reason = refusalReason(path, &kind);
        return failLoad(path, CFileRefusal::fileLine(path, kind, reason), 3);
    }
    if (!inRangeType(type, 2, 41))
        return failLoad(path, QStringLiteral("Not a structured grid file: %1").arg(path), 3);

    const bool fileDouble = Precision(type) == PRECISION_DOUBLE;
    if ((grid->getPrecision() == PRECISION_DOUBLE) != fileDouble)
        return failLoad(path, QStringLiteral("Invalid grid precision"), 3);
    const int nDims = is3D(type) ? 3 : 2;
    const QVector<IVector3D> list = getGridDimensionList(path);
    const long long index = grid->getBlockIndex();
    long long npts = 0;
    // A non-zero result ends the load. Otherwise npts holds the block's point count, which the
    // allocation and all positions below depend on.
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
    // The type and the stored format are looked up separately, so they are compared before
    // reading. The arrays were chosen by the type: 8-byte reals read into a float array would
    // write twice its length.
    if ((format.realSize == 8) != fileDouble) {
        grid->allocateMemory(0);
        return failLoad(path, QStringLiteral("Invalid grid precision"), 3);
    }
    long long offset = 0;
    if (!plot3dBlockOffset(format, list, index, offset) || fseeko(file.get(), off_t(offset), SEEK_SET) != 0) {
        grid->allocateMemory(0);
        return failLoad(path, QStringLiteral("failed to seek file"), 3);
    }
    // The block's coordinates follow each other in the file, X first.
    SPlot3DValueRange ranges[3];
    for (int a = 0; a < nDims; ++a) {
        // Each axis starts npts values after the one before. With the block at byte 12056, 1000
        // points and 4-byte reals, X starts at 12056, Y at 16056 and Z at 20056.
        ranges[a].offset = offset + a * npts * format.realSize;
        ranges[a].values = fileDouble ? static_cast<void*>(grid->getDoubleVec(Axis_e(a)))
                                      : static_cast<void*>(grid->getFloatVec(Axis_e(a)));
        ranges[a].count = npts;
        if (!ranges[a].values) {
            grid->allocateMemory(0);
            return failLoad(path, QStringLiteral("Failed to read from file"), 3);
        }
    }
    if (!plot3dReadValues(file.get(), ranges, nDims, format.realSize, format.byteSwap)) {
        grid->allocateMemory(0);
        return failLoad(path, QStringLiteral("Failed to read from file"), 3);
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

// Returns an empty string on success, otherwise the reason. Values go to put as they are read,
// numbered from 0 after the skipped ones, so on a failure the caller may already have received
// some and must discard them.
QString CGridIO::readAsciiGridValues(const QString& path, FileType_e type, long long block, long long skip,
                                     long long count, const std::function<void(long long, double)>& put)
{
    if (!inRangeType(type, 2, 41) || !isASCII(type))
        return QStringLiteral("Not an ASCII grid file: %1").arg(path);
    long long offset = ASCIIFiles()->Offset(path, block);
    if (offset < 0) {
        // Not indexed, or the file changed since it was: its values are read
        // again, and a file that no longer holds them fails as a short read.
        if (!IsFileStructuredASCII(path, isMultiZone(type), is3D(type)))
            return QStringLiteral("Failed to read from file: it no longer holds the ASCII grid it was typed as");
        offset = ASCIIFiles()->Offset(path, block);
    }
    // Still negative after the file has been indexed again: there is no offset for this block, and
    // seeking would be meaningless.
    if (offset < 0)
        return QStringLiteral("failed to seek file");
    FilePtr file = openFile(path, "rt");
    if (!file)
        return QStringLiteral("Unable to open file");
    if (fseeko(file.get(), off_t(offset), SEEK_SET) != 0)
        return QStringLiteral("failed to seek file");
    double value = 0.0;
    // Numbers in text have no fixed width, so the position of a later value cannot be calculated.
    // Skipping means reading each one.
    for (long long n = 0; n < skip; ++n)
        if (std::fscanf(file.get(), "%lf", &value) != 1)
            return QStringLiteral("Failed to read from file");
    for (long long n = 0; n < count; ++n) {
        if (std::fscanf(file.get(), "%lf", &value) != 1)
            return QStringLiteral("Failed to read from file");
        put(n, value);
    }
    return QString();
}

int CGridIO::LoadStructuredASCII(IGrid* grid) const
{
    if (!grid)
        return 3;
    const QString path = grid->getFileName();
    const FileType_e type = getFileType(path, true, true);
    if (!inRangeType(type, 2, 41) || !isASCII(type))
        return failLoad(path, QStringLiteral("Not an ASCII grid file: %1").arg(path), 3);
    const int nDims = is3D(type) ? 3 : 2;
    const QVector<IVector3D> list = getGridDimensionList(path);
    const long long index = grid->getBlockIndex();
    long long npts = 0;
    if (const int result = matchBlock(grid, path, list, npts))
        return result;
    if (!grid->allocateMemory(npts))
        return failLoad(path, QStringLiteral("failed to assign location of %1").arg(npts), 2, DebugLevelHigh);
    // Text has no precision of its own, so the grid decides: values are parsed as double and
    // narrowed only for a float grid. This is why the precision check of the binary load has no
    // counterpart here.
    const bool gridDouble = grid->getPrecision() == PRECISION_DOUBLE;
    double* doubles[3] = {nullptr, nullptr, nullptr};
    float* floats[3] = {nullptr, nullptr, nullptr};
    for (int a = 0; a < nDims; ++a) {
        doubles[a] = gridDouble ? grid->getDoubleVec(Axis_e(a)) : nullptr;
        floats[a] = gridDouble ? nullptr : grid->getFloatVec(Axis_e(a));
        // One of the two pointers must be set for every axis that is read, because the callback
        // below picks the array by testing the double pointer and otherwise writes through the
        // float one.
        if (!doubles[a] && !floats[a]) {
            grid->allocateMemory(0);
            return failLoad(path, QStringLiteral("Failed to read from file"), 3);
        }
    }
    // The block's coordinates follow each other, X first.
    const QString failure = readAsciiGridValues(path, type, index, 0, nDims * npts, [&](long long n, double value) {
        // The running number splits into axis and point: with 1000 points, value 2345 gives axis 2
        // and point 345, a Z value.
        const long long a = n / npts;
        const long long p = n % npts;
        if (doubles[a])
            doubles[a][p] = value;
        else
            floats[a][p] = float(value);
    });
    if (!failure.isEmpty()) {
        grid->allocateMemory(0);
        return failLoad(path, failure, 3);
    }
    loadSucceeded(path);
    return 0;
}

// Reads single points by seeking to them, without loading the block. ok turns true only at the
// very end; after a failure midway the list may hold the points read so far, so check ok and not
// the list's length. ASCII files are declined without a message.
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
    // A position lies less than 3 axes * 8 bytes = 24 * npts beyond the block's start, so a limit
    // of one 64th of the 64-bit range leaves ample room.
    long long npts = 0;
    // Positions of the block's values must stay far from 64-bit overflow.
    bool inside = pointCount(sizes, npts) && npts <= std::numeric_limits<long long>::max() / 64;
    // Indices count from 1 in each direction. One point outside the block refuses the whole
    // request before the file is opened.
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
        // X runs fastest, then Y, then Z, and the 1-based indices are shifted to 0. In a block of
        // 10 by 5 by 4, point 3, 2, 2 is element 2 + (1 * 5 + 1) * 10 = 62. Its Y value is element
        // 62 + 200 = 262, at 1048 bytes past the block's start with 4-byte reals.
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
            // The swap must happen on the raw bytes, before they are copied into a float or
            // double.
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

// A failed read gives the origin, which is also a possible grid point, so only ok tells the two
// apart.
DVector3D CGridIO::loadStructuredGrid(const QString& path, long long block, const IVector3D& point, bool& ok) const
{
    const QVector<DVector3D> list = loadStructuredGrid(path, block, QVector<IVector3D>{point}, ok);
    return list.isEmpty() ? DVector3D(0.0, 0.0, 0.0) : list.first();
}

// ---------------------------------------------------------------------------
// Plot3D export

bool CGridIO::Write(const QString& path, FileType_e type, QVector<IGrid*> grids, QVector<IVector3D> firstIJK,
                    QVector<IVector3D> lastIJK)
{
    m_status = TASK_PENDING;
    auto* task = new CSaveGridTask(this, path, type, grids, firstIJK, lastIJK);
    m_status = task->StartNow();
    // The failure text is fetched before the task is handed to RemoveTask; the pointer is not used
    // after that.
    m_writeFailure = task->failure();
    TaskManager()->RemoveTask(task);
    return m_status == TASK_SUCCESS;
}

bool CGridIO::Write(const QString& path, FileType_e type, QVector<IGrid*> grids, Axis_e axis, long long steps)
{
    // Set before the start so that a status left from an earlier write cannot pass for this one's
    // result. If it is still pending after Start, the task has not reported.
    m_status = TASK_PENDING;
    auto* task = new CSaveRevolveGridTask(this, path, type, grids, axis, steps);
    task->setUseEventLoop(true);
    // The caller waits for the work; the local event loop then delivers the
    // status to TaskFinished.
    task->Start();
    if (m_status == TASK_PENDING) {
        // The task is looked up by its id and compared before it is touched, because the pointer
        // may no longer be valid if the manager does not hold it. The method then returns false,
        // which here means no result arrived, not that the write is known to have failed.
        if (TaskManager()->Task(task->getTaskId()) == task)
            task->detachCreator();
        return false;
    }
    return m_status == TASK_SUCCESS;
}
