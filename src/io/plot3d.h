// Low-level reading of Plot3D files: byte reversal of single values and
// arrays, integers and record markers read in the width and byte order of a
// format descriptor, the default descriptor of a file type, and the walk of
// a probe's candidate layouts over a file's header.
#pragma once

#include "core/ivector3d.h"
#include "model/gridenums.h"
#include "model/plot3dformat.h"

#include <QString>
#include <QVector>

#include <cstdio>
#include <functional>
#include <vector>

void plot3dSwap32(void* value);
void plot3dSwap64(void* value);
void plot3dSwapRange32(void* values, long long count);
void plot3dSwapRange64(void* values, long long count);
// Width 4 or 8; any other width does nothing.
void plot3dSwapRange(void* values, long long count, int width);

// A stretch of a file's values and where they go: count values from byte
// offset on, into values.
struct SPlot3DValueRange
{
    long long offset = 0;
    void* values = nullptr;
    long long count = 0;
};

// Bytes of the pieces a large read of values is split into.
constexpr long long kPlot3DReadPiece = 4LL << 20;
// Bytes a read gives each thread beyond its first two: on a small read more
// threads spend their time waiting on each other for fresh pages (a 21 MB
// grid read on eight threads took twice the wall time and four times the CPU
// time of one on two).
constexpr long long kPlot3DThreadBytes = 8LL << 20;

// Reads the ranges of values of width bytes (4 or 8) from the open file,
// reversing each value's bytes when swap is set. Positioned reads: the
// stream's own position is left alone. A read of more bytes than one piece
// is spread over threads (two, and one more for every further
// kPlot3DThreadBytes), piece by piece, each thread reversing the bytes of
// its own pieces: the first writes into fresh arrays cost far more than the
// copies, and threads pay for them side by side. True only when every value
// was read.
bool plot3dReadValues(FILE* file, const SPlot3DValueRange* ranges, int rangeCount, int width, bool swap,
                      long long pieceBytes = kPlot3DReadPiece);

// One integer of the format's width, sign-extended; the fallback when the
// read fails.
long long plot3dReadInt(FILE* file, const SPlot3DFormat& format, long long fallback);
// count integers into out; true only when all were read.
bool plot3dReadInts(FILE* file, const SPlot3DFormat& format, long long count, long long* out);
// One record marker; -1 when the read fails or the format has no markers.
long long plot3dReadUnf(FILE* file, const SPlot3DFormat& format);

// The block count of a multi-block unformatted file, read with the markers of
// its record; -1 unless both markers hold the integer width.
long long plot3dReadBlockCountRecord(FILE* file, const SPlot3DFormat& format);

// The descriptor a probe tries as its layout-th candidate: binary files have
// four (4-byte integers in machine then reversed order, then 8-byte ones),
// unformatted files eight (marker width 4 then 8, within each integer width
// 4 then 8, within each machine then reversed order).
SPlot3DFormat plot3dProbeLayout(int layout, bool unformatted, Precision_e precision, bool multi, bool is3D,
                                bool iblank);

// The descriptor readers assume for a file type that has no detected one.
SPlot3DFormat plot3dDefaultFormat(FileType_e type);

// What a probe asks of each block of a Plot3D grid or solution file.
struct SPlot3DLayoutSpec
{
    SPlot3DLayoutSpec(bool unformatted_, Precision_e precision_, bool multi_, bool is3D_, bool intPerPoint_)
        : unformatted(unformatted_), precision(precision_), multi(multi_), is3D(is3D_), intPerPoint(intPerPoint_)
    {
    }

    bool unformatted = false;
    Precision_e precision = PRECISION_DOUBLE;
    bool multi = false;
    bool is3D = true;
    // An integer per point after each block's reals (grid iblank, B files).
    bool intPerPoint = false;
    // Integers after each block's sizes in the header (function files: the
    // variable count).
    int extraInts = 0;
    // Reals ahead of each block's values, in a record of their own when the
    // file is unformatted (Q files: the four reference values).
    int realsBeforeBlock = 0;
    // Reals per point of a block, from its header integers (sizes, then the
    // extra ones); outside 1 to kMaxPlot3DVariables refuses the layout.
    std::function<long long(const long long* ints)> valuesPerPoint;
};

// Why a layout walk stopped; the values it names are kept beside it and
// worded only when asked (SPlot3DLayoutWalk::refusalText).
enum class Plot3DRefusal_e
{
    None,
    BlockCountOutOfRange,   // count, most allowed
    BlockCountOverflows,    // count
    HeadersTooLong,         // file size, count, bytes the headers need
    NoOpeningSizesMarker,   // bytes of the sizes record
    BlockSizesUnreadable,   // block
    DimensionOutOfRange,    // block, dimension, most allowed
    VariablesOutOfRange,    // block, values per point, most allowed
    BlockSizesOverflow,     // block
    NoClosingSizesMarker,   // bytes of the sizes record
    SizeMismatch,           // file size, bytes the layout needs
};

// How one candidate layout fared over a file's header. When the header was
// read and every block accepted, 'needed' is the size in bytes a file of
// that layout has; otherwise 'refusal' says why the walk stopped.
struct SPlot3DLayoutWalk
{
    SPlot3DFormat format;
    bool headerAccepted = false;
    long long needed = 0;
    long long fileSize = 0;
    // How far the walk came before it stopped: 0 unreadable, 1 block count,
    // 2 the marker that opens the sizes, 3 a block's sizes or variables (or
    // the marker that closes them), 4 everything but the file's size.
    int depth = 0;
    Plot3DRefusal_e refusal = Plot3DRefusal_e::None;
    long long refusalValues[3] = {0, 0, 0};
    // Once the header was read: the block count, the first block's sizes
    // and its values per point.
    long long blocks = 0;
    long long firstSizes[3] = {0, 0, 0};
    long long firstValues = 0;
    // Every block's sizes, three a block, once the header was read.
    std::vector<long long> blockSizes;

    bool fits() const { return headerAccepted && needed == fileSize; }
    // Whether the header read gives exactly these blocks (a grid's).
    bool hasBlocks(const QVector<IVector3D>& sizes) const;
    bool refused() const { return refusal != Plot3DRefusal_e::None; }
    // The refusal in words, such as "block 2 has a dimension of 0 (1 to
    // 32000 allowed)"; empty when the walk was not refused.
    QString refusalText() const;
    // The layout of a walk that read the header, in the file's terms: "one
    // block of 40 x 32 x 32 points (single precision, C binary)"; values per
    // point are named when asked (solution files).
    QString layoutText(bool withValues) const;
};

// Walks the candidate layouts of a probe (plot3dProbeLayout order) over the
// file's header, handing each outcome to 'visit' until it returns true; false
// when the file cannot be read at all. The layouts never read past the
// header, so a walk costs a few small reads whatever the file's size.
bool plot3dWalkLayouts(const QString& path, const SPlot3DLayoutSpec& spec,
                       const std::function<bool(const SPlot3DLayoutWalk&)>& visit);

// Keeps in 'deepest' the refused walk that came furthest (at the same depth,
// the one that misses the file's size by the least), for saying why no
// layout fits.
void plot3dKeepDeepest(SPlot3DLayoutWalk& deepest, const SPlot3DLayoutWalk& walk);
// Keeps in 'nearest' the walk that read the whole header and whose size
// misses the file's by the smallest share of the larger of the two (the
// first on a tie): the layout a cut-short or overlong file was most likely
// written in. A file of one 3D block cut to half its size is so told from a
// 2D reading of its first integers, which misses by more than the file holds.
void plot3dKeepNearest(SPlot3DLayoutWalk& nearest, const SPlot3DLayoutWalk& walk);
// Why no layout fits a file: the nearest layout's size against the file's
// when a walk read the whole header, else the deepest refusal.
QString plot3dWalkRefusal(const SPlot3DLayoutWalk& nearest, const SPlot3DLayoutWalk& deepest, bool withValues);
