// The registry of the CGNS case-metadata harvester.
#include "io/cgnsmetadatahook.h"

#include <atomic>

namespace {

// Keeps one process-wide harvester pointer in a function-local atomic, null until the first store,
// so setting and fetching it take no lock.
std::atomic<CgnsMetadataHarvester>& harvesterSlot()
{
    static std::atomic<CgnsMetadataHarvester> slot{nullptr};
    return slot;
}

} // namespace

void setCgnsMetadataHarvester(CgnsMetadataHarvester harvester)
{
    harvesterSlot().store(harvester);
}

CgnsMetadataHarvester cgnsMetadataHarvester()
{
    return harvesterSlot().load();
}
