// Registry of the installed solution reader service.
#include "model/solutionioservice.h"

#include <atomic>

namespace {
std::atomic<ISolutionIOService*>& installedService()
{
    // A function-local static is built on first call, so installing a reader works even during the
    // static initialisation of another source file.
    static std::atomic<ISolutionIOService*> service{nullptr};
    return service;
}
} // namespace

void setSolutionIOService(ISolutionIOService* service)
{
    installedService().store(service);
}

ISolutionIOService* solutionIOService()
{
    return installedService().load();
}
