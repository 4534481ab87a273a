// Installs the file layer's services into the model's registries.
#include "io/dataservices.h"

#include "io/gridioadapter.h"
#include "io/memorymanager.h"
#include "io/solutionioadapter.h"
#include "model/gridioservice.h"
#include "model/memoryservice.h"
#include "model/solutionioservice.h"

void installDataServices()
{
    setMemoryService(MemoryManager());
    setGridIOService(GridIOAdapter());
    setSolutionIOService(SolutionIOAdapter());
}
