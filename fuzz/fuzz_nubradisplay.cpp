// Feeds arbitrary bytes to the reader of a Nubra case's display bytes in a
// view. Besides crashes, hangs and sanitizer reports it stops on a broken
// promise: an accepted block longer than its input once written, or one
// whose written form does not read back to itself.
#include "modules/nubra/document/nubradisplayrecord.h"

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
    CNubraDisplayRecord record;
    if (!CNubraDisplayRecord::parse(bytes, record)) {
        check(record.items.isEmpty() && record.coordinates.isEmpty() && record.streamlines.isEmpty() &&
              record.isos.isEmpty() && record.extremes.isEmpty());
        return 0;
    }
    // Plane normals are narrowed to single precision, so the written form
    // matches the input in its length, not always in its bytes.
    const QByteArray written = record.toBytes();
    check(written.size() <= bytes.size());
    CNubraDisplayRecord again;
    check(CNubraDisplayRecord::parse(written, again));
    check(again.toBytes() == written);
    return 0;
}
