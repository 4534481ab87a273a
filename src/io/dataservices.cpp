// Installs the file layer's services into the model's registries.
#include "io/dataservices.h"

#include "core/heappolicy.h"
#include "io/gridioadapter.h"
#include "io/memorymanager.h"
#include "io/solutionioadapter.h"
#include "model/gridioservice.h"
#include "model/memoryservice.h"
#include "model/solutionioservice.h"

#include <QtGlobal>

void installDataServices()
{
    // Value buffers of a few megabytes are kept for reuse (CHeapPolicy).
    static const bool tuned = (CHeapPolicy::keepFreedBuffers(), true);
    Q_UNUSED(tuned);
    setMemoryService(MemoryManager());
    setGridIOService(GridIOAdapter());
    setSolutionIOService(SolutionIOAdapter());
}
