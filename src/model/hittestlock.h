// CHitTestLock serialises the zone hit tests that streamline tasks make from
// pool threads while the GUI thread waits for them: a hit test may load grids
// and hole solutions through the registries, which belong to the GUI thread
// and admit a call from elsewhere only while the caller holds this lock.
#pragma once

#include <mutex>

class CHitTestLock
{
public:
    CHitTestLock();
    ~CHitTestLock();
    CHitTestLock(const CHitTestLock&) = delete;
    CHitTestLock& operator=(const CHitTestLock&) = delete;

    // Whether the calling thread holds the lock.
    static bool isHeldByCurrentThread();

private:
    std::unique_lock<std::mutex> m_lock;
};
