// Installs the file layer's services into the model's registries.
#include "io/dataservices.h"

#include "io/gridioadapter.h"
#include "io/memorymanager.h"
#include "model/gridioservice.h"
#include "model/memoryservice.h"

void installDataServices()
{
    setMemoryService(MemoryManager());
    setGridIOService(GridIOAdapter());
}
