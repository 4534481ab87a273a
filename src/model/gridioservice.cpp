// Registry of the installed grid reader service.
#include "model/gridioservice.h"

#include <atomic>

namespace {
std::atomic<IGridIOService*>& installedService()
{
    static std::atomic<IGridIOService*> service{nullptr};
    return service;
}
} // namespace

void setGridIOService(IGridIOService* service)
{
    installedService().store(service);
}

IGridIOService* gridIOService()
{
    return installedService().load();
}
