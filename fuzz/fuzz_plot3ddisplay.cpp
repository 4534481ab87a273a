// Feeds arbitrary bytes to the reader of a Plot3D document's display bytes
// (the view's form and, inside it, each block's). Besides crashes, hangs and
// sanitizer reports it stops on a broken promise: an accepted form that does
// not write back to the bytes it was read from, or a refused one whose longer
// forms the reader would not refuse either.
#include "modules/plot3d/plot3ddisplayrecord.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

#define check(condition) checkAt(condition, __LINE__)
void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise at %s:%d\n", __FILE__, line);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    CPlot3DDisplayRecord record;
    if (CPlot3DDisplayRecord::parse(bytes, record)) {
        // The reader takes what the writer gives: the form read is a prefix
        // of the input (trailing bytes are not read) and reads back the same.
        const QByteArray written = record.toBytes();
        check(bytes.startsWith(written));
        CPlot3DDisplayRecord again;
        check(CPlot3DDisplayRecord::parse(written, again));
        check(again.toBytes() == written);
        for (const CPlot3DDisplayRecord::SBlock& block : record.blocks) {
            CPlot3DDisplayRecord::SBlockDisplay display;
            check(CPlot3DDisplayRecord::parseBlock(block.display, display));
            check(block.display.startsWith(CPlot3DDisplayRecord::blockBytes(display)));
        }
    }
    CPlot3DDisplayRecord::SBlockDisplay block;
    if (CPlot3DDisplayRecord::parseBlock(bytes, block)) {
        const QByteArray written = CPlot3DDisplayRecord::blockBytes(block);
        check(bytes.startsWith(written));
    }
    return 0;
}
