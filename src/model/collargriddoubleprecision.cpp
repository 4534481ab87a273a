// CCollarGridDoublePrecision: the collar load and freeing over a double-precision storage.
#include "model/collargriddoubleprecision.h"

CCollarGridDoublePrecision::CCollarGridDoublePrecision() = default;

CCollarGridDoublePrecision::~CCollarGridDoublePrecision()
{
    // Leave the memory manager before the collar part is gone, so it never
    // frees through a half-destroyed grid.
    unregisterMemoryItem();
}

int CCollarGridDoublePrecision::Load()
{
    return loadCollar(this);
}

void CCollarGridDoublePrecision::FreeMemory()
{
    std::lock_guard<std::recursive_mutex> lock(m_collarMutex);
    CGridDoublePrecision::FreeMemory();
    FreeSegments();
}
