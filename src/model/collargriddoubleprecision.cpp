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
    // Called by the memory manager under its own lock: a collar being loaded
    // is left alone rather than waited for.
    std::unique_lock<std::recursive_mutex> lock(m_collarMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    CGridDoublePrecision::FreeMemory();
    FreeSegments();
}
