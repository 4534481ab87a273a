// Installs the file layer's services into the model's registries.
#include "io/dataservices.h"

#include "io/gridioadapter.h"
#include "io/memorymanager.h"
#include "io/solutionioadapter.h"
#include "model/gridioservice.h"
#include "model/memoryservice.h"
#include "model/solutionioservice.h"

#include <QtGlobal>

#include <malloc.h>

namespace {

// Value buffers of a few megabytes are freed and allocated again all the
// time (a cut's outputs as its plane moves, the scratch of a pass over a
// block). By default the allocator maps such buffers afresh and gives them
// back to the system when they are freed, so every new one is faulted in and
// cleared page by page again. Blocks up to 32 MB come from the heap instead,
// and the heap keeps up to 128 MB of freed memory for the next ones. Arrays
// larger than that (whole blocks' values) are still mapped and given back.
void keepFreedBuffers()
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

} // namespace

void installDataServices()
{
    static const bool tuned = (keepFreedBuffers(), true);
    Q_UNUSED(tuned);
    setMemoryService(MemoryManager());
    setGridIOService(GridIOAdapter());
    setSolutionIOService(SolutionIOAdapter());
}
