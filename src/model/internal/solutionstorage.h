// CSolutionStorage holds the values of a structured solution block as one
// flat array (I fastest) of one real type, registers the solution with the
// memory manager, loads it on first access through the installed reader and
// converts the array to the other precision on demand. With integer words set
// (the integer solution kinds) every stored word is read as an unsigned
// integer of its width instead of as a real.
//
// Threads: the value count is published only once a load has filled the
// array, reads pin the array (CLoadGate), and FreeMemory gives up instead of
// waiting while a load or a read is in progress. Callers that keep a raw
// value array hold a use of the solution.
#pragma once

#include "core/constantarray.h"
#include "core/debugger.h"
#include "core/largearray.h"
#include "model/heldsolutionvalues.h"
#include "model/internal/loadgate.h"
#include "model/solution.h"
#include "model/solutionioservice.h"
#include "model/taskstatus.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <type_traits>

template <class Real>
class CSolutionStorage : public CSolution
{
    using Other = typename std::conditional<std::is_same<Real, double>::value, float, double>::type;
    using Word = typename std::conditional<std::is_same<Real, double>::value, uint64_t, uint32_t>::type;

public:
    using CSolution::getScalar;
    using CSolution::getVec;

    CSolutionStorage()
    {
        m_precision = std::is_same<Real, double>::value ? PRECISION_DOUBLE : PRECISION_SINGLE;
        registerMemoryItem();
    }

    ~CSolutionStorage() override
    {
        unregisterMemoryItem();
        freeArrays();
    }

    bool allocateMemory(long long count) override
    {
        freeArrays();
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        // Readers overwrite every value (or free the array on failure).
        // Large arrays are advised for huge pages: a first touch of a whole
        // block then costs a few hundred page faults, not tens of thousands.
        m_values = CLargeArray::allocate<Real>(count);
        if (!m_values)
            return false;
        m_capacity = count;
        // Inside a load the values are published when the load succeeded.
        if (!m_gate.isLoadingThread())
            m_gate.publish(count);
        return true;
    }

    // One shared read-only block of the value mapped over the array (see
    // CConstantArray); filled memory of its own where that fails.
    bool allocateConstant(long long count, double value) override
    {
        if (m_integerWords || count <= 0)
            return ISolution::allocateConstant(count, value);
        freeArrays();
        const Real* shared = CConstantArray::map<Real>(Real(value), count);
        if (!shared)
            return ISolution::allocateConstant(count, value);
        m_values = const_cast<Real*>(shared);
        m_constantCount = count;
        m_capacity = count;
        if (!m_gate.isLoadingThread())
            m_gate.publish(count);
        return true;
    }

    void copyData(int* values, long long count) override
    {
        if (!m_values || !values)
            return;
        count = std::min(count, writableCount());
        for (long long n = 0; n < count; ++n) {
            if (m_integerWords) {
                const Word word = Word(uint32_t(values[n]));
                std::memcpy(&m_values[n], &word, sizeof(Word));
            } else {
                m_values[n] = Real(values[n]);
            }
        }
    }

    double* getDoubleData() override { return data<double>(); }
    float* getFloatData() override { return data<float>(); }

    void clearExtraData() override
    {
        std::lock_guard<std::mutex> lock(m_convertMutex);
        CLargeArray::release(m_converted);
        m_converted = nullptr;
    }

    long long MemoryUsage() const override { return m_gate.published() * static_cast<long long>(sizeof(Real)); }

    long long MemoryRequired() const override
    {
        const IVector3D d = getDimension();
        long long bytes = 0;
        if (d.x < 0 || d.y < 0 || d.z < 0 || __builtin_mul_overflow(d.x, d.y, &bytes)
            || __builtin_mul_overflow(bytes, d.z, &bytes)
            || __builtin_mul_overflow(bytes, (long long)sizeof(Real), &bytes))
            return std::numeric_limits<long long>::max();
        return bytes;
    }

    int Load() override
    {
        std::lock_guard<std::mutex> lock(m_loadMutex);
        if (MemoryRequired() == MemoryUsage()) {
            m_gate.grantPin();
            return TASK_SUCCESS;
        }
        ISolutionIOService* reader = solutionIOService();
        if (!reader) {
            Debugger()->Debug(QStringLiteral("No solution reader is installed to load %1").arg(m_fileName),
                              DebugLevel_e(0), false, false);
            return TASK_FAILED;
        }
        m_gate.beginLoad();
        const int result = reader->loadStructured(this);
        m_gate.endLoad();
        if (result == TASK_SUCCESS && m_capacity > 0) {
            m_gate.grantPin();
            m_gate.publish(m_capacity);
        } else if (result != TASK_SUCCESS) {
            freeArrays();
        }
        return result;
    }

    // Frees the values unless a load or a read is in progress: the memory
    // manager calls it under its own lock and must not wait.
    void FreeMemory() override
    {
        std::unique_lock<std::mutex> lock(m_loadMutex, std::try_to_lock);
        if (!lock.owns_lock() || !m_gate.tryWithdraw())
            return;
        releaseArrays();
    }

    double getScalar(const long long& index) override
    {
        return readValue([this, index](long long amount) {
            long long n = index;
            if (n < 0 || n >= amount) {
                const IVector3D d = getDimension();
                const IVector3D o = getOffset();
                if (d.x <= 0 || d.y <= 0)
                    return -1LL;
                n = clampedIndex((n % d.x) + o.x, (n / d.x) + o.y, (n / (d.x * d.y)) + o.z);
            }
            return n;
        });
    }
    double getScalar(long long i, long long j, long long k) override
    {
        return readValue([this, i, j, k](long long amount) {
            long long n = getIndex(i, j, k);
            if (n < 0 || n >= amount)
                n = clampedIndex(i, j, k);
            return n;
        });
    }
    double getScalar(const IVector3D& ijk) override { return getScalar(ijk.x, ijk.y, ijk.z); }
    double getScalar(const long long* ijk) override { return getScalar(ijk[0], ijk[1], ijk[2]); }

    void getVec(const long long& index, double* out) override
    {
        if (!ensureLoaded())
            return;
        out[0] = out[1] = out[2] = getScalar(index);
    }
    DVector3D getVec(const long long& index) override
    {
        const double v = getScalar(index);
        return DVector3D(v, v, v);
    }
    void getVec(long long i, long long j, long long k, double* out) override
    {
        if (!ensureLoaded())
            return;
        out[0] = out[1] = out[2] = getScalar(i, j, k);
    }
    void getVec(const IVector3D& ijk, double* out) override { getVec(ijk.x, ijk.y, ijk.z, out); }
    void getVec(const long long* ijk, double* out) override { getVec(ijk[0], ijk[1], ijk[2], out); }
    DVector3D getVec(long long i, long long j, long long k) override
    {
        const double v = getScalar(i, j, k);
        return DVector3D(v, v, v);
    }
    DVector3D getVec(const IVector3D& ijk) override { return getVec(ijk.x, ijk.y, ijk.z); }
    DVector3D getVec(const long long* ijk) override { return getVec(ijk[0], ijk[1], ijk[2]); }

    void calculateMinMax() override
    {
        CLoadGate::CLoadedPin pin(m_gate, [this] { return ensureLoaded(); });
        const long long amount = pin.count();
        if (amount <= 0)
            return;
        long long minAt = 0;
        long long maxAt = 0;
        double min = 0.0;
        double max = 0.0;
        if (m_integerWords) {
            Word lo = word(0);
            Word hi = lo;
            for (long long n = 1; n < amount; ++n) {
                const Word w = word(n);
                if (w < lo) {
                    lo = w;
                    minAt = n;
                }
                if (w > hi) {
                    hi = w;
                    maxAt = n;
                }
            }
            min = double(lo);
            max = double(hi);
        } else {
            // Compared and kept in single precision, whatever the storage.
            float lo = float(m_values[0]);
            float hi = lo;
            for (long long n = 1; n < amount; ++n) {
                const float v = float(m_values[n]);
                if (v < lo) {
                    lo = v;
                    minAt = n;
                }
                if (v > hi) {
                    hi = v;
                    maxAt = n;
                }
            }
            min = lo;
            max = hi;
        }
        for (int c = 0; c < 3; ++c) {
            m_range[c] = qMakePair(min, max);
            m_minIJK[c] = ijkOf(minAt);
            m_maxIJK[c] = ijkOf(maxAt);
        }
    }

    long long getIJKInRangeList(const QPointF& range, QVector<IVector3D>& out) override
    {
        return CSolution::getIJKInRangeList(range, out);
    }
    long long getIJKInRangeList(const QVector<QPointF>& ranges, QVector<IVector3D>& out) override
    {
        CLoadGate::CLoadedPin pin(m_gate, [this] { return ensureLoaded(); });
        const long long amount = pin.count();
        if (amount <= 0)
            return 0;
        auto matches = [&ranges](double v) {
            for (const QPointF& r : ranges) {
                if (r.x() <= v && v <= r.y())
                    return true;
            }
            return false;
        };
        long long count = 0;
        for (long long n = 0; n < amount; ++n)
            count += matches(valueAt(n)) ? 1 : 0;
        if (count == 0)
            return 0;
        if (out.size() < count)
            out.resize(int(count));
        long long m = 0;
        for (long long n = 0; n < amount; ++n) {
            if (matches(valueAt(n)))
                out[int(m++)] = ijkOf(n);
        }
        return count;
    }

    // Number of values held; 0 when nothing is loaded.
    long long getDataAmount() const { return m_gate.published(); }

    // The stored reals (I fastest) and their count, loading them first; null
    // for integer words or when nothing could be loaded. The array stays
    // valid while the caller holds a use of the solution.
    const Real* getStoredValues(long long& amount)
    {
        amount = 0;
        if (m_integerWords || !ensureLoaded())
            return nullptr;
        amount = m_gate.published();
        return amount > 0 ? m_values : nullptr;
    }

    // Pins the values for a pass of reads (CHeldSolutionValues), loading
    // them first when needed, and lays them bare; false when nothing could
    // be loaded (then nothing is pinned). Every true is paired with one
    // releaseValues.
    bool holdValues(CHeldSolutionValues::SLayout& layout)
    {
        const long long count = m_gate.enterLoaded([this] { return ensureLoaded(); });
        if (count <= 0)
            return false;
        using Layout = CHeldSolutionValues::SLayout;
        layout.values = m_values;
        if (std::is_same<Real, double>::value)
            layout.kind = m_integerWords ? Layout::KIND_WORD64 : Layout::KIND_DOUBLE;
        else
            layout.kind = m_integerWords ? Layout::KIND_WORD32 : Layout::KIND_FLOAT;
        layout.count = count;
        layout.dimension = *m_pDimension;
        layout.offset = *m_pOffset;
        layout.first = *m_pFirstIJK;
        layout.last = *m_pLastIJK;
        layout.uniform = m_constantCount > 0;
        return true;
    }
    void releaseValues() { m_gate.leave(); }

protected:
    // The stored word at n (integer kinds).
    Word word(long long n) const
    {
        Word w;
        std::memcpy(&w, &m_values[n], sizeof(Word));
        return w;
    }
    double valueAt(long long n) const { return m_integerWords ? double(word(n)) : double(m_values[n]); }
    bool ensureLoaded() { return m_gate.published() > 0 || loadThroughMemoryService() == TASK_SUCCESS; }

    bool m_integerWords = false;

private:
    // The value at the index that position(published count) gives (-1 or an
    // index past the end: 0.0), loading first when nothing is loaded.
    template <class Position>
    double readValue(Position position)
    {
        CLoadGate::CLoadedPin pin(m_gate, [this] { return ensureLoaded(); });
        const long long amount = pin.count();
        if (amount <= 0)
            return 0.0;
        const long long n = position(amount);
        return n >= 0 && n < amount ? valueAt(n) : 0.0;
    }

    // Values a loader may write: the allocated ones inside a load, the
    // published ones elsewhere.
    long long writableCount() const
    {
        if (m_constantCount > 0)
            return 0;
        return m_gate.isLoadingThread() ? m_capacity : m_gate.published();
    }

    long long clampedIndex(long long i, long long j, long long k)
    {
        const IVector3D first = getFirstIJK();
        const IVector3D last = getLastIJK();
        return getIndex(std::clamp(i, first.x, std::max(first.x, last.x)),
                        std::clamp(j, first.y, std::max(first.y, last.y)),
                        std::clamp(k, first.z, std::max(first.z, last.z)));
    }

    IVector3D ijkOf(long long n) const
    {
        const IVector3D d = getDimension();
        const IVector3D o = getOffset();
        const long long plane = d.x * d.y;
        return IVector3D(n % d.x + o.x, (n % plane) / d.x + o.y, n / plane + o.z);
    }

    template <class T>
    T* data()
    {
        if (std::is_same<T, Real>::value)
            return m_gate.isLoadingThread() || m_gate.published() > 0 ? reinterpret_cast<T*>(m_values) : nullptr;
        std::lock_guard<std::mutex> lock(m_convertMutex);
        const long long amount = m_constantCount > 0 ? m_constantCount : writableCount();
        if (amount == 0 || !m_values)
            return nullptr;
        if (!m_converted) {
            m_converted = CLargeArray::allocate<Other>(amount);
            if (!m_converted)
                return nullptr;
            for (long long n = 0; n < amount; ++n)
                m_converted[n] = Other(m_values[n]);
        }
        return reinterpret_cast<T*>(m_converted);
    }

    // Takes the values from readers (waiting for those inside) and frees them.
    void freeArrays()
    {
        m_gate.withdraw();
        releaseArrays();
    }

    void releaseArrays()
    {
        std::lock_guard<std::mutex> lock(m_convertMutex);
        if (m_constantCount > 0)
            CConstantArray::release(m_values, m_constantCount);
        else
            CLargeArray::release(m_values);
        CLargeArray::release(m_converted);
        m_values = nullptr;
        m_converted = nullptr;
        m_capacity = 0;
        m_constantCount = 0;
    }

    Real* m_values = nullptr;
    Other* m_converted = nullptr;
    // Values the array holds, published or not (see CGridPointStorage).
    long long m_capacity = 0;
    // The values when they are a mapped constant block (not to be written).
    long long m_constantCount = 0;
    CLoadGate m_gate;
    std::mutex m_loadMutex;
    std::mutex m_convertMutex;
};
