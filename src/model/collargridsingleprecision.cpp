// CCollarGridSinglePrecision: the collar load and freeing over a single-precision storage.
#include "model/collargridsingleprecision.h"

CCollarGridSinglePrecision::CCollarGridSinglePrecision() = default;

CCollarGridSinglePrecision::~CCollarGridSinglePrecision()
{
    // Leave the memory manager before the collar part is gone, so it never
    // frees through a half-destroyed grid.
    unregisterMemoryItem();
}

int CCollarGridSinglePrecision::Load()
{
    return loadCollar(this);
}

void CCollarGridSinglePrecision::FreeMemory()
{
    std::lock_guard<std::recursive_mutex> lock(m_collarMutex);
    CGridSinglePrecision::FreeMemory();
    FreeSegments();
}
