// A cached gradient field: computation from the registries, replacement of
// dirty fields and the byte account kept with the memory manager.
#include "variables/gradientfieldentry.h"

#include "variables/gradientfieldcache.h"
#include "variables/nodeadjacencycache.h"
#include "variables/structuredgradientfield.h"
#include "variables/unstructuredgradientfield.h"

#include "core/debugger.h"
#include "io/memorymanager.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "model/unstructredsolution.h"

#include <memory>
#include <new>
#include <vector>

namespace
{

// An array of n doubles allocated without throwing, freed on scope exit.
using Values = std::unique_ptr<double[]>;

Values allocateValues(qint64 n)
{
    return Values(new (std::nothrow) double[static_cast<size_t>(n)]);
}

ISolution* componentSolution(long long variableId, const SGradientFieldKey& key)
{
    return SolutionManager()->getSolution(variableId, key.simulationId, key.itemId, key.timeCode,
                                          IVector3D(1, 1, 1), IVector3D(32000, 32000, 32000));
}

} // namespace

CGradientFieldEntry::CGradientFieldEntry(const SGradientFieldKey& key) : m_key(key)
{
    MemoryManager();  // the manager installs itself as the memory service
    registerMemoryItem();
}

CGradientFieldEntry::~CGradientFieldEntry()
{
    unregisterMemoryItem();
    delete m_field;
    qDeleteAll(m_retired);
}

CGradientFieldBase* CGradientFieldEntry::getField()
{
    if (Load() != TASK_SUCCESS)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_field;
}

CGradientFieldBase* CGradientFieldEntry::getCurrentField() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_field;
}

void CGradientFieldEntry::setDirty()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dirty = true;
}

bool CGradientFieldEntry::getIsDirty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dirty;
}

long long CGradientFieldEntry::usageLocked() const
{
    long long bytes = m_field ? m_field->getMemoryUsage() : 0;
    for (const CGradientFieldBase* field : m_retired)
        bytes += field->getMemoryUsage();
    return bytes;
}

long long CGradientFieldEntry::MemoryUsage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return usageLocked();
}

long long CGradientFieldEntry::MemoryRequired() const
{
    return CMemoryItem::MemoryRequired();
}

long long CGradientFieldEntry::getReportedBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reportedBytes;
}

int CGradientFieldEntry::getRetiredCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_retired.size();
}

void CGradientFieldEntry::syncReportedMemory()
{
    long long delta = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const long long usage = usageLocked();
        delta = usage - m_reportedBytes;
        m_reportedBytes = usage;
    }
    if (delta != 0)
        MemoryManager()->ReportMemoryUsageDelta(delta);
}

void CGradientFieldEntry::collectRetired()
{
    QVector<CGradientFieldBase*> retired;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        retired.swap(m_retired);
    }
    if (retired.isEmpty())
        return;
    qDeleteAll(retired);
    syncReportedMemory();
}

void CGradientFieldEntry::FreeMemory()
{
    CGradientFieldBase* field = nullptr;
    QVector<CGradientFieldBase*> retired;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        field = m_field;
        m_field = nullptr;
        retired.swap(m_retired);
        m_reportedBytes = 0;
    }
    delete field;
    qDeleteAll(retired);
}

int CGradientFieldEntry::Load()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_field && !m_dirty)
            return TASK_SUCCESS;
    }
    CGradientFieldBase* field = computeField();
    if (!field)
        return TASK_FAILED;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_field)
            m_retired.append(m_field);  // references may still read it
        m_field = field;
        m_dirty = false;
        setMemoryRequired(field->getMemoryUsage());
    }
    syncReportedMemory();
    return TASK_SUCCESS;
}

CGradientFieldBase* CGradientFieldEntry::computeField()
{
    const int m = m_key.componentIds.size();
    if (m < 1)
        return nullptr;
    IGrid* grid = GridManager()->getGrid(m_key.simulationId, m_key.itemId, -1, m_key.timeCode);
    if (!grid)
        return nullptr;
    struct SGridRelease
    {
        IGrid* grid;
        ~SGridRelease() { grid->Dispose(); }
    } gridRelease{grid};

    const bool unstructured = grid->getConcreteGrid()->getGridKind() == 2;
    const IVector3D dimension = grid->getDimension();
    const qint64 n = unstructured ? grid->getNodeCount() : dimension.x * dimension.y * dimension.z;
    if (n < 1)
        return nullptr;

    Values x = allocateValues(n), y = allocateValues(n), z = allocateValues(n);
    if (!x || !y || !z)
        return nullptr;
    double point[3];
    for (qint64 p = 0; p < n; ++p) {
        grid->getP(p, point);
        x[p] = point[0];
        y[p] = point[1];
        z[p] = point[2];
    }

    std::vector<Values> componentValues(static_cast<size_t>(m));
    std::vector<const double*> components(static_cast<size_t>(m), nullptr);
    bool anyValues = false;
    for (int c = 0; c < m; ++c) {
        ISolution* solution = componentSolution(m_key.componentIds[c], m_key);
        if (!solution)
            continue;
        qint64 count = n;
        if (auto* structured = dynamic_cast<IStructredSolution*>(solution)) {
            const IVector3D d = structured->getDimension();
            count = d.x * d.y * d.z;
        } else if (auto* nodal = dynamic_cast<CUnstructredSolution*>(solution)) {
            count = nodal->Load() == TASK_SUCCESS ? nodal->getDataAmount() : 0;
        }
        if (count < n) {
            Debugger()->Debug(QStringLiteral("CGradientFieldCache: solution '%1' holds %2 values but the grid has %3 "
                                             "nodes - skipping this field")
                                  .arg(solution->getFileName())
                                  .arg(count)
                                  .arg(n),
                              DebugLevelLow);
        } else if (Values values = allocateValues(n)) {
            for (qint64 p = 0; p < n; ++p)
                values[p] = solution->getScalar(p);
            components[size_t(c)] = values.get();
            componentValues[size_t(c)] = std::move(values);
            anyValues = true;
        }
        solution->Dispose();
    }
    if (!anyValues)
        return nullptr;

    const int threads = GradientFieldCache().getThreadCount();
    if (unstructured) {
        const SNodeAdjacencyRef adjacency =
            NodeAdjacencyCache().get(m_key.simulationId, m_key.itemId, m_key.timeCode, n);
        if (adjacency.isNull())
            return nullptr;
        auto* field = new CUnstructuredGradientField;
        field->setThreadCount(threads);
        if (field->compute(n, x.get(), y.get(), z.get(), components.data(), m, adjacency.offsets,
                           adjacency.neighbours))
            return field;
        delete field;
        return nullptr;
    }
    auto* field = new CStructuredGradientField;
    field->setThreadCount(threads);
    if (field->compute(dimension, x.get(), y.get(), z.get(), components.data(), m))
        return field;
    delete field;
    return nullptr;
}
