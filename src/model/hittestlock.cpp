// CHitTestLock: one process-wide mutex and a per-thread holder flag.
#include "model/hittestlock.h"

namespace {

std::mutex& hitTestMutex()
{
    static std::mutex mutex;
    return mutex;
}

thread_local int t_heldCount = 0;

} // namespace

CHitTestLock::CHitTestLock() : m_lock(hitTestMutex())
{
    ++t_heldCount;
}

CHitTestLock::~CHitTestLock()
{
    --t_heldCount;
}

bool CHitTestLock::isHeldByCurrentThread()
{
    return t_heldCount > 0;
}
