// CHeapPolicy sets how the C library's allocator treats the program's
// blocks of a few megabytes, in one place for the whole process.
//
// Value buffers of a few megabytes are freed and allocated again all the
// time (a cut's outputs as its plane moves, the scratch of a pass over a
// block). By default the allocator maps such buffers afresh and gives them
// back to the system when they are freed, so every new one is faulted in and
// cleared page by page again: keepFreedBuffers() has blocks up to
// kLargestHeapBlock come from the heap, and the heap keep freed memory at its
// top for the next ones. Arrays larger than that (whole blocks' values) are
// mapped and given back: CLargeArray maps them itself, as the allocator
// would carve them from a free top large enough to hold them.
//
// At start-up the program, Qt and the OpenGL driver allocate some hundred
// megabytes on the GUI thread in such blocks (the 3D view's multisampled
// framebuffers, the faces' vertex arrays) and write them at once; in small
// pages every 4 KB of that is a page fault of its own, some 18,000 faults
// before the first frame. reserveHugePages() grows the heap ahead and
// advises that memory for transparent huge pages, so it comes in 2 MB pages.
//
// A fresh page costs its first write a fault that clears it, and on a
// virtual machine whose host has taken back the memory freed lately (free
// page reporting) the host must provide it again first: some 2 ms a huge
// page. Opening a case of thousands of zones writes some hundred megabytes
// of small objects on the GUI thread at once, and their faults held the
// window as long as the work itself. The reserve's pages are therefore made
// present ahead, off the GUI thread, by a thread of the batch class: it
// never takes a processor from another thread when it wakes, yet shares
// them at the GUI thread's weight, since it holds the kernel's lock on the
// process's mappings while it works (a thread of the idle class, put off for
// seconds while every processor is busy, once held every mapping of the
// process that long). The kernel maps the pages as if written and leaves
// what the heap holds there untouched. One such thread serves the whole
// process, one preparation after the other.
#pragma once

#include <cstddef>

#ifndef __has_feature
#define __has_feature(x) 0
#endif

class CHeapPolicy
{
public:
    // Blocks up to kLargestHeapBlock from the heap; the heap gives freed
    // memory at its top back to the system only beyond `keep` bytes (or the
    // larger amount an earlier call or the reserve asked for).
    static void keepFreedBuffers(size_t keep = kKeptFreeBytes);

    // Grows the heap by the given bytes and advises them for huge pages,
    // once per process, before anything big is allocated; the heap then
    // keeps that much freed memory. True when the reserve was made. Does
    // nothing under the sanitizers, whose allocators keep their own memory.
    // With prepare, the reserve's pages are then made present by the
    // preparing thread (where the kernel can: Linux 5.14 on);
    // without, prepareReserve() asks for that later.
    static bool reserveHugePages(size_t bytes = kDefaultReserve, bool prepare = true);

    // Has the preparing thread make the reserve's pages present, once;
    // true when this call asked for it. That thread still
    // costs the process the clearing of the pages and holds the kernel's
    // lock on its mappings while it runs, so the program's start asks only
    // once its window is on the screen (or at once, when it opens a case).
    static bool prepareReserve();

    // Before work that will write much memory on the calling thread (the
    // GUI thread: the heap's main part) while it waits for a task first:
    // makes free heap memory of the given bytes (at most kLargestPrepared)
    // ready for it, advised for huge pages, kept by the heap when freed, its
    // pages made present by the preparing thread. Only once the
    // reserve was made; false where nothing was prepared.
    static bool prepareHeap(size_t bytes);

    // Waits until the thread that makes prepared pages present has done
    // every preparation asked of it so far; true when it made every page
    // present. False at once where none was asked for.
    static bool waitForPreparedPages();

    // Under a limit on the process's address space (ulimit -v, as a
    // cluster's login node sets one), has the allocator make at most one
    // arena per kAddressPerArena of the limit, and at least two. Each arena
    // but the first reserves 64 MB of address space ahead, and every thread
    // that allocates gets one of its own up to eight per processor: the
    // pool's workers and the OpenGL driver's threads of a machine of 15
    // processors reserved 2.2 GB before anything was read, so that a
    // limit of 1.9 GB held no case at all. Called before any thread is
    // started; returns the arenas allowed, 0 where nothing limits them.
    static int fitArenasToAddressSpace();

    // False under the sanitizers: reserveHugePages() then does nothing.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || __has_feature(address_sanitizer) \
    || __has_feature(thread_sanitizer)
    static constexpr bool kReservable = false;
#else
    static constexpr bool kReservable = true;
#endif

    static constexpr size_t kLargestHeapBlock = size_t(32) << 20;
    static constexpr size_t kKeptFreeBytes = size_t(128) << 20;
    static constexpr size_t kDefaultReserve = size_t(128) << 20;
    static constexpr size_t kLargestPrepared = size_t(256) << 20;
    static constexpr unsigned long long kAddressPerArena = 1ULL << 30;
};
