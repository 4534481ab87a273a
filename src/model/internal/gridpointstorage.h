// CGridPointStorage holds the coordinates of a grid as three flat arrays (one
// per axis, I fastest) of one real type, registers the grid with the memory
// manager, loads it on the first point read through the installed reader and
// converts the arrays to the other precision on demand. The four storage grid
// classes are this template over their base and real type.
//
// Threads: a load fills arrays that readers cannot see; the point count is
// published only when the reader succeeded, so a grid reads either as loaded
// or as not loaded (points (0,0,0) after a failed load), never as part of a
// file. Point reads pin the arrays (CLoadGate); FreeMemory gives up instead
// of waiting when a load or a read is in progress. Callers that keep a raw
// coordinate array hold a use of the grid, so the memory manager leaves it.
#pragma once

#include "core/debugger.h"
#include "core/largearray.h"
#include "model/grid.h"
#include "model/gridioservice.h"
#include "model/internal/loadgate.h"
#include "model/taskstatus.h"

#include <mutex>

#include <atomic>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

enum GridLoader_e
{
    GRIDLOADER_STRUCTURED,    // structured block; loaded when usage equals requirement
    GRIDLOADER_STARCD,        // unstructured; loaded when usage equals requirement
    GRIDLOADER_CGNS           // unstructured; loaded when it holds any point
};

template <class Base, class Real, GridLoader_e Loader>
class CGridPointStorage : public Base
{
    using Other = typename std::conditional<std::is_same<Real, double>::value, float, double>::type;
    static constexpr bool kUnstructured = Loader != GRIDLOADER_STRUCTURED;
    static constexpr qint64 kBytesPerPoint = 3 * qint64(sizeof(Real));

public:
    CGridPointStorage()
    {
        this->m_precision = std::is_same<Real, double>::value ? PRECISION_DOUBLE : PRECISION_SINGLE;
        this->registerMemoryItem();
    }

    ~CGridPointStorage() override
    {
        this->unregisterMemoryItem();
        freeArrays();
    }

    bool allocateMemory(qint64 n) override { return allocate(n, true); }

    // Skips the zero pass (a third of the cost of reading a large block).
    bool allocateMemoryForOverwrite(qint64 n) override { return allocate(n, false); }

    bool replacePoints(const double* x, const double* y, const double* z, qint64 count) override
    {
        std::lock_guard<std::mutex> lock(m_loadMutex);
        if (count < 1 || count != m_gate.published() || !x || !y || !z)
            return false;
        // Point readers wait on the load path while the arrays are rewritten;
        // converted copies are rewritten in place too.
        m_gate.withdraw();
        SPublishOnExit republish{m_gate, count};
        std::lock_guard<std::mutex> convertLock(m_convertMutex);
        const double* sources[3] = {x, y, z};
        for (int a = 0; a < 3; ++a) {
            for (qint64 p = 0; p < count; ++p)
                m_stored[a][p] = Real(sources[a][p]);
            if (m_converted[a])
                for (qint64 p = 0; p < count; ++p)
                    m_converted[a][p] = Other(sources[a][p]);
        }
        this->touchPoints();
        return true;
    }

    qint64 getNodeCount() override
    {
        if (!kUnstructured)
            return CGrid::getNodeCount();
        if (m_gate.published() == 0)
            ensureLoaded();
        return m_gate.published();
    }

    QStringList& getBCNameList(bool load) override
    {
        if (kUnstructured && load && m_gate.published() == 0)
            ensureLoaded();
        return this->m_bcNameList;
    }

    BCPolygonList& getBCPolygonList(bool load) override
    {
        if (kUnstructured && load && m_gate.published() == 0)
            ensureLoaded();
        return this->m_bcPolygonList;
    }

    void getP(const qint64& i, const qint64& j, const qint64& k, double* out) override
    {
        readPoint(linearIndex(i, j, k), out);
    }
    void getP(const IVector3D& ijk, double* out) override { readPoint(linearIndex(ijk.x, ijk.y, ijk.z), out); }
    void getP(const qint64& index, double* out) override { readPoint(index, out); }
    void getP(const qint64& i, const qint64& j, const qint64& k, DVector3D& out) override
    {
        out = readPoint(linearIndex(i, j, k));
    }
    void getP(const IVector3D& ijk, DVector3D& out) override { out = readPoint(linearIndex(ijk.x, ijk.y, ijk.z)); }
    void getP(const qint64& index, DVector3D& out) override { out = readPoint(index); }
    DVector3D getP(const qint64& i, const qint64& j, const qint64& k) override
    {
        return readPoint(linearIndex(i, j, k));
    }
    DVector3D getP(const IVector3D& ijk) override { return readPoint(linearIndex(ijk.x, ijk.y, ijk.z)); }
    DVector3D getP(const qint64& index) override { return readPoint(index); }

    void setP(qint64 index, const DVector3D& point) override
    {
        CLoadGate::CPin pin(m_gate);
        if (index < 0 || index >= pin.count())
            return;
        m_stored[0][index] = Real(point.x);
        m_stored[1][index] = Real(point.y);
        m_stored[2][index] = Real(point.z);
        this->touchPoints();
    }

    double* getDoubleVec(Axis_e axis) override { return array<double>(axis); }
    float* getFloatVec(Axis_e axis) override { return array<float>(axis); }

    void clearExtraVec() override
    {
        freeConverted();
        this->ClearRevolveVec();
    }

    void CalculateMinMax() override
    {
        const IVector3D offset = this->m_offset;
        qint64 minIndex[3] = {0, 0, 0};
        qint64 maxIndex[3] = {0, 0, 0};
        double min[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
        double max[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        for (int a = 0; a < 3; ++a) {
            this->m_minIJK[a] = offset;
            this->m_maxIJK[a] = offset;
        }
        CLoadGate::CPin pin(m_gate);
        const qint64 n = pin.count();
        if (n < 1) {
            for (int a = 0; a < 3; ++a)
                this->setRange(Axis_e(a), DBL_MAX, -DBL_MAX);
            return;
        }
        for (int a = 0; a < 3; ++a) {
            const Real* values = m_stored[a];
            for (qint64 p = 0; p < n; ++p) {
                const double v = double(values[p]);
                if (v < min[a]) {
                    min[a] = v;
                    minIndex[a] = p;
                }
                if (v > max[a]) {
                    max[a] = v;
                    maxIndex[a] = p;
                }
            }
        }
        for (int a = 0; a < 3; ++a) {
            this->m_minIJK[a] = CGrid::pointIndexToIJK(minIndex[a], this->m_dimension, offset);
            this->m_maxIJK[a] = CGrid::pointIndexToIJK(maxIndex[a], this->m_dimension, offset);
            this->setRange(Axis_e(a), min[a], max[a]);
        }
    }
    using CGrid::CalculateMinMax;

    long long MemoryUsage() const override { return m_gate.published() * kBytesPerPoint; }

    long long MemoryRequired() const override
    {
        const IVector3D d = this->getDimension();
        qint64 points = 0;
        qint64 bytes = 0;
        if (d.x < 0 || d.y < 0 || d.z < 0 || __builtin_mul_overflow(d.x, d.y, &points)
            || __builtin_mul_overflow(points, d.z, &points)
            || __builtin_mul_overflow(points, kBytesPerPoint, &bytes))
            return std::numeric_limits<qint64>::max();
        return bytes;
    }

    int Load() override
    {
        std::lock_guard<std::mutex> lock(m_loadMutex);
        const bool loaded = Loader == GRIDLOADER_CGNS ? MemoryUsage() != 0 : MemoryRequired() == MemoryUsage();
        if (loaded) {
            m_gate.grantPin();
            return 0;
        }
        IGridIOService* reader = gridIOService();
        if (!reader) {
            Debugger()->Debug(QStringLiteral("No grid reader is installed to load %1").arg(this->m_fileName),
                              DebugLevelLow, false, false);
            return 3;
        }
        m_gate.beginLoad();
        const int result = kUnstructured ? reader->loadUnstructuredGrid(this) : reader->loadStructuredGrid(this);
        m_gate.endLoad();
        // Published only now that the reader has filled the arrays.
        if (result == TASK_SUCCESS && m_capacity > 0) {
            this->touchPoints();
            m_gate.grantPin();
            m_gate.publish(m_capacity);
        } else if (result != TASK_SUCCESS) {
            freeArrays();
        }
        return result;
    }

    // Frees the arrays unless a load or a point read is in progress: the
    // memory manager calls it under its own lock and must not wait.
    void FreeMemory() override
    {
        std::unique_lock<std::mutex> lock(m_loadMutex, std::try_to_lock);
        if (!lock.owns_lock() || !m_gate.tryWithdraw())
            return;
        releaseArrays();
    }

    // Points held; 0 when nothing is loaded.
    qint64 getPointCount() const { return m_gate.published(); }

private:
    struct SPublishOnExit
    {
        CLoadGate& gate;
        qint64 count;
        ~SPublishOnExit() { gate.publish(count); }
    };

    // Inside a load the arrays stay unpublished until the load succeeded;
    // anywhere else the caller owns the grid and they are published at once.
    bool allocate(qint64 n, bool zeroFill)
    {
        freeArrays();
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        for (int a = 0; a < 3; ++a) {
            m_stored[a] = newArray<Real>(n, zeroFill);
            if (!m_stored[a]) {
                freeArrays();
                return false;
            }
        }
        m_capacity = n;
        if (!m_gate.isLoadingThread())
            m_gate.publish(n);
        return true;
    }

    // Large arrays are advised for huge pages (see CLargeArray).
    template <class T>
    static T* newArray(qint64 n, bool zeroFill)
    {
        return CLargeArray::allocate<T>(n, zeroFill);
    }

    qint64 linearIndex(qint64 i, qint64 j, qint64 k) const
    {
        const IVector3D& d = this->m_dimension;
        const IVector3D& o = this->m_offset;
        return (i - o.x) + d.x * ((j - o.y) + d.y * (k - o.z));
    }

    bool ensureLoaded() { return this->loadThroughMemoryService() == TASK_SUCCESS; }

    // The point, loading the grid first when it is not loaded; (0,0,0) when
    // it cannot be loaded.
    void readPoint(qint64 index, double* out)
    {
        out[0] = out[1] = out[2] = 0.0;
        bool valid = false;
        {
            CLoadGate::CLoadedPin pin(m_gate, [this] { return ensureLoaded(); });
            if (pin.count() == 0)
                return;
            valid = index >= 0 && index < pin.count();
            if (valid) {
                out[0] = double(m_stored[0][index]);
                out[1] = double(m_stored[1][index]);
                out[2] = double(m_stored[2][index]);
            }
        }
        if (!valid)
            Debugger()->Debug(QStringLiteral("Invalid Index"), DebugLevelLow, false, false);
    }

    DVector3D readPoint(qint64 index)
    {
        double p[3];
        readPoint(index, p);
        return DVector3D(p[0], p[1], p[2]);
    }

    template <class T>
    T* array(Axis_e axis)
    {
        if (axis < 0 || axis > 2)
            return nullptr;
        if constexpr (std::is_same<T, Real>::value) {
            return m_gate.isLoadingThread() || m_gate.published() > 0 ? m_stored[axis] : nullptr;
        } else {
            std::lock_guard<std::mutex> lock(m_convertMutex);
            const qint64 n = m_gate.isLoadingThread() ? m_capacity : m_gate.published();
            if (n == 0 || !m_stored[axis])
                return nullptr;
            if (!m_converted[axis]) {
                Other* values = newArray<Other>(n, false);
                if (!values)
                    return nullptr;
                const Real* source = m_stored[axis];
                for (qint64 p = 0; p < n; ++p)
                    values[p] = Other(source[p]);
                m_converted[axis] = values;
            }
            return m_converted[axis];
        }
    }

    void freeConverted()
    {
        std::lock_guard<std::mutex> lock(m_convertMutex);
        for (auto& values : m_converted) {
            CLargeArray::release(values);
            values = nullptr;
        }
    }

    // Takes the arrays from readers (waiting for those inside) and frees them.
    void freeArrays()
    {
        m_gate.withdraw();
        releaseArrays();
    }

    // Frees arrays that no reader can see any more.
    void releaseArrays()
    {
        std::lock_guard<std::mutex> lock(m_convertMutex);
        for (auto& values : m_converted) {
            CLargeArray::release(values);
            values = nullptr;
        }
        for (auto& values : m_stored) {
            CLargeArray::release(values);
            values = nullptr;
        }
        m_capacity = 0;
        this->touchPoints();
    }

    Real* m_stored[3] = {nullptr, nullptr, nullptr};
    Other* m_converted[3] = {nullptr, nullptr, nullptr};
    // Points the arrays hold, published or not; written by the thread that
    // allocates them and read by that thread (or under the convert lock).
    qint64 m_capacity = 0;
    CLoadGate m_gate;
    std::mutex m_loadMutex;
    std::mutex m_convertMutex;
};
