// CSolutionCGNS: storage, loading and reading of an unstructured CGNS field.
#include "model/solutioncgns.h"

#include "core/debugger.h"
#include "model/solutionioservice.h"
#include "model/taskstatus.h"

#include <cstdlib>
#include <cstring>

// Registers the field with the memory manager, which may then load and free it. A read passes
// through ensureLoaded, which settles the bytes needed, leaves the grid in m_loadGrid and loads
// through the manager; Load() picks that grid up and calls the reader. m_loadMutex covers loading
// and freeing, m_convertMutex the float copy and the release of the arrays.
CSolutionCGNS::CSolutionCGNS()
{
    m_precision = PRECISION_DOUBLE;
    registerMemoryItem();
}

CSolutionCGNS::~CSolutionCGNS()
{
    unregisterMemoryItem();
    freeArrays();
}

bool CSolutionCGNS::ensureLoaded(IGrid* grid)
{
    // Set after a failed load too, so a field that cannot be read is not tried again at each
    // access; FreeMemory clears it.
    if (m_loaded)
        return m_valueCount > 0;
    // The memory manager loads an item only when it knows the bytes it will
    // need: count the values before the first load.
    if (getDataAmount() <= 0 && getLoadState() != TASK_FAILED) {
        ISolutionIOService* reader = solutionIOService();
        const long long count = reader ? reader->countUnstructuredValues(m_fileList) : -1;
        if (count < 0) {
            Debugger()->Debug(QStringLiteral("CGNS: cannot count the values of the field '%1'").arg(m_fieldName),
                              DebugLevel_e(0), false, false);
            setLoadState(TASK_FAILED);
        } else {
            setDataAmount(count);
        }
    }
    {
        // The lock is held just long enough to store the grid: Load() takes the same non-recursive
        // mutex, so keeping it through the load would deadlock.
        std::lock_guard<std::mutex> lock(m_loadMutex);
        m_loadGrid = grid;
    }
    loadThroughMemoryService();
    {
        std::lock_guard<std::mutex> lock(m_loadMutex);
        m_loadGrid = nullptr;
    }
    m_loaded = true;
    return m_valueCount > 0;
}

double CSolutionCGNS::getScalar(const long long& index)
{
    if (!ensureLoaded(nullptr))
        return 0.0;
    return index >= 0 && index < m_valueCount ? m_values[index] : 0.0;
}

double CSolutionCGNS::getScalarFromGrid(const long long& index, IGrid* grid)
{
    if (!ensureLoaded(grid))
        return 0.0;
    return index >= 0 && index < m_valueCount ? m_values[index] : 0.0;
}

void CSolutionCGNS::getVec(const long long& index, double* out)
{
    out[0] = out[1] = out[2] = getScalar(index);
}

DVector3D CSolutionCGNS::getVec(const long long& index)
{
    const double v = getScalar(index);
    return DVector3D(v, v, v);
}

bool CSolutionCGNS::allocateMemory(long long count)
{
    // Old arrays go first, so a failed or zero-sized request leaves the field empty with a count
    // of 0.
    freeArrays();
    if (count < 0)
        return false;
    if (count == 0)
        return true;
    // Zero-filled, so values that a shorter copyData does not reach read as 0.
    m_values = static_cast<double*>(std::calloc(size_t(count), sizeof(double)));
    if (!m_values)
        return false;
    m_valueCount = count;
    return true;
}

void CSolutionCGNS::copyData(int* values, long long count)
{
    if (!m_values || !values)
        return;
    // Clamped to the array: 10 values offered to a field of 8 copy the first 8.
    count = std::min(count, m_valueCount.load());
    for (long long n = 0; n < count; ++n)
        m_values[n] = values[n];
}

void CSolutionCGNS::copyData(double* values, long long count)
{
    if (!m_values || !values)
        return;
    count = std::min(count, m_valueCount.load());
    std::memcpy(m_values, values, size_t(count) * sizeof(double));
}

double* CSolutionCGNS::getDoubleData()
{
    return m_values;
}

float* CSolutionCGNS::getFloatData()
{
    std::lock_guard<std::mutex> lock(m_convertMutex);
    const long long count = m_valueCount;
    if (count == 0 || !m_values)
        return nullptr;
    // Built on the first request and kept until clearExtraData or freeArrays; the object owns it,
    // so callers must not free it.
    if (!m_floatCopy) {
        m_floatCopy = static_cast<float*>(std::malloc(size_t(count) * sizeof(float)));
        if (!m_floatCopy)
            return nullptr;
        for (long long n = 0; n < count; ++n)
            m_floatCopy[n] = float(m_values[n]);
    }
    return m_floatCopy;
}

void CSolutionCGNS::clearExtraData()
{
    std::lock_guard<std::mutex> lock(m_convertMutex);
    std::free(m_floatCopy);
    m_floatCopy = nullptr;
}

long long CSolutionCGNS::MemoryUsage() const
{
    return m_valueCount.load() * 8;
}

long long CSolutionCGNS::MemoryRequired() const
{
    return m_dataAmount * 8;
}

int CSolutionCGNS::Load()
{
    std::unique_lock<std::mutex> lock(m_loadMutex);
    // Equal byte counts mean the values are already here. The test against 0 keeps an empty field,
    // where 0 equals 0, from passing as loaded.
    if (MemoryRequired() == MemoryUsage() && MemoryRequired() != 0)
        return TASK_SUCCESS;
    ISolutionIOService* reader = solutionIOService();
    if (!reader) {
        Debugger()->Debug(QStringLiteral("No solution reader is installed to load %1").arg(m_fieldName),
                          DebugLevel_e(0), false, false);
        return TASK_FAILED;
    }
    IGrid* grid = m_loadGrid;
    return reader->loadUnstructured(this, grid);
}

int CSolutionCGNS::Load(IGrid* grid)
{
    std::lock_guard<std::mutex> lock(m_loadMutex);
    if (MemoryRequired() == MemoryUsage() && MemoryRequired() != 0)
        return TASK_SUCCESS;
    ISolutionIOService* reader = solutionIOService();
    if (!reader)
        return TASK_FAILED;
    return reader->loadUnstructured(this, grid);
}

void CSolutionCGNS::FreeMemory()
{
    // The memory manager calls this under its own lock: a field being loaded
    // is left alone rather than waited for.
    std::unique_lock<std::mutex> lock(m_loadMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    freeArrays();
    // Makes the next read load the values again instead of returning 0.
    m_loaded = false;
}

void CSolutionCGNS::freeArrays()
{
    // Takes m_convertMutex alone, because FreeMemory calls this while holding m_loadMutex. Code
    // that holds m_convertMutex must not call it.
    std::lock_guard<std::mutex> lock(m_convertMutex);
    std::free(m_values);
    std::free(m_floatCopy);
    m_values = nullptr;
    m_floatCopy = nullptr;
    m_valueCount = 0;
}
