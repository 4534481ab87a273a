// CIntegralWork is one surface integral of a load filter made ready on the
// application thread, where the grid and solutions it reads are looked up
// and held, and computed by run() on any thread: a rebuild runs all of its
// integrals as one computation the window waits for while it paints, with
// the busy window's progress and Cancel. Destroying the work disposes of
// what it held; do that on the application thread, after the run.
// Header-only.
#pragma once

#include "core/disposer.h"

#include <atomic>
#include <functional>
#include <utility>

class CIntegralWork
{
public:
    // Computes the integral into the place its maker was given; false when
    // it saw stop set and gave up (the result then incomplete).
    using Work = std::function<bool(const std::atomic<bool>& stop)>;

    CIntegralWork() = default;
    CIntegralWork(const CIntegralWork&) = delete;
    CIntegralWork& operator=(const CIntegralWork&) = delete;

    // The grids and solutions the work reads, disposed of with it.
    CDisposer& disposer() { return m_disposer; }
    void setWork(Work work) { m_work = std::move(work); }
    // No work: the result was computed as the work was made.
    bool run(const std::atomic<bool>& stop) const { return !m_work || m_work(stop); }

private:
    CDisposer m_disposer;
    Work m_work;
};
