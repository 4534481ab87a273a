// Memory items for tests: each holds a given number of bytes once loaded,
// taken from an optional simulated heap whose exhaustion makes Load answer
// "out of memory", and records its loads and frees.
#pragma once

#include "io/memorymanager.h"
#include "model/memoryitem.h"

#include <QVector>

#include <atomic>
#include <functional>
#include <mutex>

// A byte budget shared by test items; capacity < 0 means unlimited.
class CTestHeap
{
public:
    explicit CTestHeap(long long capacity = -1) : m_capacity(capacity) {}
    bool take(long long bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_capacity >= 0 && m_used + bytes > m_capacity)
            return false;
        m_used += bytes;
        return true;
    }
    void give(long long bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_used -= bytes;
    }
    long long used() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_used;
    }

private:
    mutable std::mutex m_mutex;
    long long m_capacity;
    long long m_used = 0;
};

// Records the order in which items are freed (by tag).
class CFreeLog
{
public:
    void add(int tag)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tags.append(tag);
    }
    QVector<int> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QVector<int> tags = m_tags;
        m_tags.clear();
        return tags;
    }

private:
    std::mutex m_mutex;
    QVector<int> m_tags;
};

class CTestMemoryItem : public CMemoryItem
{
public:
    CTestMemoryItem(long long bytes, CTestHeap* heap = nullptr, int tag = 0)
        : m_bytes(bytes), m_heap(heap), m_tag(tag)
    {
        MemoryManager()->AddMemoryItem(this);
    }
    ~CTestMemoryItem() override
    {
        MemoryManager()->RemoveMemoryItem(this);
        CTestMemoryItem::FreeMemory();
    }

    long long MemoryUsage() const override { return m_held.load(); }
    long long MemoryRequired() const override { return m_bytes; }
    int Load() override
    {
        ++m_loads;
        if (beforeLoad)
            beforeLoad();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_held.load() == m_bytes)
            return TASK_SUCCESS;
        if (m_result != TASK_SUCCESS)
            return m_result;
        if (m_heap && !m_heap->take(m_bytes))
            return TASK_OUT_OF_MEMORY;
        m_held.store(m_bytes);
        ++m_fills;
        return TASK_SUCCESS;
    }
    void FreeMemory() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_held.load() == 0)
            return;
        if (m_heap)
            m_heap->give(m_held.load());
        m_held.store(0);
        if (freeLog)
            freeLog->add(m_tag);
    }

    // What Load answers instead of loading (TASK_SUCCESS: load normally).
    void setResult(int result) { m_result = result; }
    // Calls of Load, and the calls that actually brought the data in.
    int loads() const { return m_loads.load(); }
    int fills() const { return m_fills.load(); }
    int tag() const { return m_tag; }
    bool isLoaded() const { return m_held.load() == m_bytes; }

    CFreeLog* freeLog = nullptr;
    // Runs at the start of Load, outside the item's lock.
    std::function<void()> beforeLoad;

private:
    std::mutex m_mutex;
    const long long m_bytes;
    CTestHeap* m_heap;
    const int m_tag;
    std::atomic<long long> m_held{0};
    std::atomic<int> m_result{TASK_SUCCESS};
    std::atomic<int> m_loads{0};
    std::atomic<int> m_fills{0};
};
