// Feeds arbitrary bytes to the check of the splitter layout bytes of complete
// restart files. Besides crashes, hangs and sanitizer reports it stops when
// accepted bytes do not write back to themselves or name a pane twice.
#include "simulation/layoutbytes.h"

#include <QByteArray>
#include <QSet>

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
    SLayoutNode node;
    if (!CLayoutBytes::read(bytes, node))
        return 0;
    check(CLayoutBytes::write(node) == bytes);
    QSet<qint64> indexes;
    for (const SLayoutLeaf& pane : CLayoutBytes::panes(node)) {
        check(pane.viewIndex > 0 && !indexes.contains(pane.viewIndex));
        indexes.insert(pane.viewIndex);
    }
    return 0;
}
