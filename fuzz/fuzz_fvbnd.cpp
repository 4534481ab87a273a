// Feeds arbitrary bytes to the FieldView boundary-file reader as a file in
// memory, then
// completes its patches from a few block sizes. Besides crashes it stops on
// broken invariants: a failed read without a message, a resolved patch whose
// face or range lies outside its block.
#include "fuzzscratch.h"

#include "modules/plot3d/fvbndparser.h"

#include <QByteArray>
#include <QHash>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratch::CMemoryFile file;
    const QString& path = file.write(data, size);
    CFvbndParser parser;
    if (!parser.parse(path)) {
        if (parser.errorMessage.isEmpty() || !parser.patches.isEmpty())
            std::abort();
        return 0;
    }
    const QHash<long long, IVector3D> dims{{0, IVector3D(9, 5, 3)}, {1, IVector3D(4, 6, 2)}, {2, IVector3D(1, 1, 1)}};
    parser.resolveDimensions(dims);
    for (const SFvbndPatch& p : parser.patches) {
        if (!p.resolved)
            continue;
        const IVector3D size = dims.value(p.grid - 1);
        if (p.face < 0 || p.face > 5 || p.iMin < 1 || p.iMax > size.x || p.jMin < 1 || p.jMax > size.y
            || p.kMin < 1 || p.kMax > size.z)
            std::abort();
        const long long constant = p.faceConstantValue();
        if (constant < 1 || constant > size[p.faceDirection()])
            std::abort();
    }
    return 0;
}
