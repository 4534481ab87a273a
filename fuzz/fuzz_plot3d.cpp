// Puts arbitrary bytes in a file in memory and reads it as a Plot3D grid and
// as a Plot3D solution (Q, function, B and G files), single and multi-block,
// binary, Fortran unformatted and ASCII: the type detection (which runs every
// layout probe until one fits, and for a file that fits, every probe), the
// reasons of a refusal, the block list, each block's load (an ASCII grid's
// slots read as a solution's too) and single-point reads.
// Besides crashes, hangs and sanitizer reports it stops on broken promises:
// a detected type without blocks, a block with a non-positive size, a load
// result other than loaded, out of memory or failed.
#include "fuzzscratch.h"

#include "io/dataservices.h"
#include "io/gridio.h"
#include "io/plot3dprobescope.h"
#include "io/solutionio.h"
#include "model/griddoubleprecision.h"
#include "model/gridmanager.h"
#include "model/gridsingleprecision.h"
#include "model/solutiondoubleprecision.h"
#include "model/solutionmanager.h"
#include "model/solutionsingleprecision.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

// Stops the run with the broken promise's line.
#define check(condition) checkAt(condition, __LINE__)
void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise at %s:%d\n", __FILE__, line);
        std::abort();
    }
}

// Blocks and variables read per input: enough for every code path, few
// enough to keep each input quick.
constexpr int kMaxBlocks = 4;
constexpr int kMaxSlots = 6;

void checkDims(const QVector<IVector3D>& dims, int type)
{
    bool good = !dims.isEmpty();
    for (const IVector3D& d : dims)
        good = good && d.x >= 1 && d.y >= 1 && d.z >= 1;
    if (!good) {
        std::fprintf(stderr, "type %d detected, but %d blocks:", type, int(dims.size()));
        for (const IVector3D& d : dims)
            std::fprintf(stderr, " %lldx%lldx%lld", d.x, d.y, d.z);
        std::fprintf(stderr, "\n");
        std::abort();
    }
}

void readGrid(const QString& path)
{
    // Detection runs every probe until one fits; when one does, the probes
    // after it run as well (they record layouts, so detection runs afresh).
    const FileType_e first = CGridIO::getFileType(path, true, false);
    if (first == 0) {
        check(!CGridIO::refusalReason(path).isEmpty());
        return;
    }
    const bool precisions[2] = {false, true};
    for (const bool multi : precisions)
        for (const bool is3D : precisions) {
            CGridIO::IsFileStructuredASCII(path, multi, is3D);
            for (const bool iblank : precisions)
                for (const Precision_e p : {PRECISION_SINGLE, PRECISION_DOUBLE}) {
                    CGridIO::IsFileStructuredBinary(path, p, multi, is3D, iblank);
                    CGridIO::IsFileStructuredUnformatted(path, p, multi, is3D, iblank);
                }
        }
    GridManager()->clearFileClassificationCaches();
    const FileType_e type = CGridIO::getFileType(path, true, false);
    check(type == first);
    const QVector<IVector3D> dims = CGridIO::getGridDimensionList(path);
    checkDims(dims, int(type));
    CGridIO reader;
    for (int b = 0; b < dims.size() && b < kMaxBlocks; ++b) {
        std::unique_ptr<IGrid> grid;
        if (CGridIO::Precision(type) == PRECISION_DOUBLE)
            grid.reset(new CGridDoublePrecision);
        else
            grid.reset(new CGridSinglePrecision);
        grid->setData(path, b, dims[b], IVector3D(1, 1, 1), true);
        const int result = reader.loadStructuredGrid(grid.get());
        check(result == 0 || result == 2 || result == 3);
        if (CGridIO::isASCII(type)) {
            // Its coordinates and iblank as solution slots, as the views read them.
            CSolutionIO solutions;
            for (long long slot = 0; slot < 4; ++slot) {
                CSolutionSinglePrecision solution;
                solution.setData(path, b, slot, dims[b], IVector3D(1, 1, 1));
                const int loaded = solutions.LoadStructred(&solution);
                check(loaded == 0 || loaded == 2 || loaded == 3);
            }
            continue;
        }
        bool ok = false;
        reader.loadStructuredGrid(path, b, {IVector3D(1, 1, 1), dims[b], IVector3D(dims[b].x + 1, 1, 1)}, ok);
        check(!ok);   // the last point lies outside the block
        reader.loadStructuredGrid(path, b, dims[b], ok);
    }
}

void readSolution(const QString& path)
{
    const FileType_e first = CSolutionIO::getFileType(path);
    if (first == 0) {
        check(!CSolutionIO::refusalReason(path).isEmpty());
        return;
    }
    const bool flags[2] = {false, true};
    for (const bool multi : flags)
        for (const bool is3D : flags)
            for (const Precision_e p : {PRECISION_SINGLE, PRECISION_DOUBLE})
                for (int kind = 0; kind < 4; ++kind) {
                    CSolutionIO::IsFileBinary(path, p, multi, kind == 0, kind == 1, kind == 2, kind == 3, is3D);
                    CSolutionIO::IsFileUnformatted(path, p, multi, kind == 0, kind == 1, kind == 2, kind == 3, is3D);
                }
    GridManager()->clearFileClassificationCaches();
    SolutionManager()->clearFileClassificationCaches();
    const FileType_e type = CSolutionIO::getFileType(path);
    check(type == first);
    const QVector<IVector3D> dims = CSolutionIO::getGridDimensionList(path);
    checkDims(dims, int(type));
    const long long count = CSolutionIO::getSolutionCount(path);
    check(count >= 1);
    CSolutionIO reader;
    for (int b = 0; b < dims.size() && b < kMaxBlocks; ++b) {
        double parameters[4];
        CSolutionIO::getQParameters(path, b, parameters);
        for (long long slot = 0; slot < count && slot < kMaxSlots; ++slot) {
            std::unique_ptr<CSolution> solution;
            if (CSolutionIO::Precision(type) == PRECISION_DOUBLE)
                solution.reset(new CSolutionDoublePrecision);
            else
                solution.reset(new CSolutionSinglePrecision);
            solution->setData(path, b, slot, dims[b], IVector3D(1, 1, 1));
            const int result = reader.LoadStructred(solution.get());
            check(result == 0 || result == 2 || result == 3);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    installDataServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratch::CMemoryFile file;
    const QString& path = file.write(data, size);
    GridManager()->clearFileClassificationCaches();
    SolutionManager()->clearFileClassificationCaches();
    // Every probe of the input reads it from one opening, as one detection
    // does; the loads open it themselves.
    const CPlot3DProbeScope probes;
    readGrid(path);
    readSolution(path);
    return 0;
}
