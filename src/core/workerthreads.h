// CWorkerThreads runs one piece of work on several threads at once and
// returns when every share has ended: the one way the project starts
// threads of its own for a computation. A share that throws (an allocation
// failure in a plane cut or a tree build, say) does not end the program: the
// first exception thrown by any share is carried back to the caller once all
// shares have ended, so the caller can undo and report it. The threads are
// kept parked between runs (up to sixteen), so a run pays no thread starts
// and its threads keep their memory caches of the allocator; for a fifth of
// a millisecond after a share they look for the next one before they sleep,
// so that the many short runs of one computation do not each wait for
// sleeping threads to wake.
#pragma once

#include <functional>

// Called, where a program defines it, on each started thread before its
// share: a seam through which the tests inject failures into worker
// threads (one that throws counts as the share's exception). The program
// leaves it undefined, and then nothing is called.
extern "C" void orvelWorkerShareStarting(int index) __attribute__((weak));

class CWorkerThreads
{
public:
    // Calls work(0), ..., work(count - 1), each exactly once: work(0) on the
    // calling thread, the others on parked threads or, when none is idle,
    // on threads started for them. A share whose
    // thread cannot start runs on the calling thread after work(0). Returns
    // when every call has ended; if any threw, the first exception thrown is
    // rethrown then (the others are dropped). Nothing for count < 1.
    static void run(int count, const std::function<void(int)>& work);

    // The CPUs this process may run on (its affinity mask, which a shared
    // machine or a user's taskset narrows), at least one: how many threads
    // a computation should use at most.
    static int usableCount();
    // Limits Qt's global thread pool to usableCount() threads (by default
    // it takes every CPU of the machine, whatever the process may use).
    static void fitGlobalPool();

    // Runs first on a thread of its own (here, when none can start) while
    // second runs here; the same guarantees as run().
    static void runBoth(const std::function<void()>& first, const std::function<void()>& second);
};
