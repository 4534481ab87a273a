// A cached gradient field: computation from the registries, replacement of
// dirty fields and the byte account kept with the memory manager.
#include "variables/gradientfieldentry.h"

#include "variables/formulaboxevaluator.h"
#include "variables/gradientfieldcache.h"
#include "variables/gradientquantityfield.h"
#include "variables/internal/pointchunks.h"
#include "variables/nodeadjacencycache.h"
#include "variables/solutionvariable.h"
#include "variables/structuredgradientfield.h"
#include "variables/unstructuredgradientfield.h"

#include "core/debugger.h"
#include "core/largearray.h"
#include "io/computationtask.h"
#include "io/memorymanager.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/heldsolutionvalues.h"
#include "model/internal/pointreader.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "model/unstructredsolution.h"

#include <algorithm>
#include <vector>

namespace
{

// An array of n doubles allocated without throwing, released on scope exit.
using Values = std::unique_ptr<double, void (*)(void*)>;

Values allocateValues(qint64 n)
{
    return Values(CLargeArray::allocate<double>(n), &CLargeArray::release);
}

ISolution* componentSolution(long long variableId, const SGradientFieldKey& key)
{
    return SolutionManager()->getSolution(variableId, key.simulationId, key.itemId, key.timeCode,
                                          IVector3D(1, 1, 1), IVector3D(32000, 32000, 32000));
}

// Fewest values a thread converts in a copy shared among threads.
const qint64 kMinCopyChunk = 262144;

} // namespace

class CGradientFieldEntry::CInputs
{
public:
    CInputs() = default;
    CInputs(const CInputs&) = delete;
    CInputs& operator=(const CInputs&) = delete;
    ~CInputs()
    {
        formers.clear();  // before the solutions whose parents they hold
        holds.clear();  // before the solutions they pin
        for (ISolution* solution : solutions)
            if (solution)
                solution->Dispose();
        if (grid)
            grid->Dispose();
    }

    // The coordinates and the components' values (null where a component
    // has none), n values each.
    const double* const* coordinates() const { return xyz; }
    const double* const* componentArrays() const { return components.data(); }
    int componentCount() const { return int(components.size()); }

    bool unstructured = false;
    IVector3D dimension{0, 0, 0};
    qint64 n = 0;
    const double* xyz[3] = {nullptr, nullptr, nullptr};
    std::vector<const double*> components;
    SNodeAdjacencyRef adjacency;
    // Formula components of a block formed plane by plane as the pass goes
    // (no array of their values), by their evaluators.
    SPlaneFormedComponents formed;
    std::vector<std::unique_ptr<CFormulaBoxEvaluator>> formers;
    // What the arrays above point into.
    std::vector<Values> owned;
    std::vector<CHeldSolutionValues> holds;
    // The components' solutions in component order (null where a component
    // has none) and the grid, looked up in the registries.
    std::vector<ISolution*> solutions;
    IGrid* grid = nullptr;
};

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
    if (!m_key.keepsDerivatives() || Load() != TASK_SUCCESS)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<CGradientFieldBase*>(m_field);
}

CGradientQuantityField* CGradientFieldEntry::getQuantityField()
{
    if (m_key.keepsDerivatives() || Load() != TASK_SUCCESS)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<CGradientQuantityField*>(m_field);
}

IGradientFieldValues* CGradientFieldEntry::getCurrentField() const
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
    for (const IGradientFieldValues* field : m_retired)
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
    QVector<IGradientFieldValues*> retired;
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
    IGradientFieldValues* field = nullptr;
    QVector<IGradientFieldValues*> retired;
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

bool CGradientFieldEntry::getNeedsLoad() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_field || m_dirty;
}

int CGradientFieldEntry::Load()
{
    if (!getNeedsLoad())
        return TASK_SUCCESS;
    const std::unique_ptr<CInputs> inputs = lookUpInputs();
    if (!inputs)
        return TASK_FAILED;
    // As a task a window command waits for where it opened a scope (the
    // reads and the pass then on the task's thread, the pass shared among
    // the threads from there), else here.
    IGradientFieldValues* field = nullptr;
    const int threads = GradientFieldCache().getThreadCount();
    CComputationTask::run([&](const std::atomic<bool>& stop) {
        if (!readInputs(m_key, *inputs, &stop))
            return false;
        field = computeFrom(m_key, *inputs, {threads, true}, &stop);
        return field != nullptr;
    });
    if (!field)
        return TASK_FAILED;
    publish(field);
    return TASK_SUCCESS;
}

void CGradientFieldEntry::publish(IGradientFieldValues* field)
{
    if (!field)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_field)
            m_retired.append(m_field);  // references may still read it
        m_field = field;
        m_dirty = false;
        setMemoryRequired(field->getMemoryUsage());
    }
    syncReportedMemory();
}

std::unique_ptr<CGradientFieldEntry::CInputs> CGradientFieldEntry::lookUpInputs() const
{
    const int m = m_key.componentIds.size();
    if (m < 1)
        return nullptr;
    auto inputs = std::make_unique<CInputs>();
    IGrid* grid = GridManager()->getGrid(m_key.simulationId, m_key.itemId, -1, m_key.timeCode);
    if (!grid)
        return nullptr;
    inputs->grid = grid;
    inputs->unstructured = grid->getConcreteGrid()->getGridKind() == 2;
    inputs->dimension = grid->getDimension();
    // Looked up only: nothing is read here (but for a formula component's
    // own gradient fields, which it computes as it is made).
    bool any = false;
    for (int c = 0; c < m; ++c) {
        inputs->solutions.push_back(componentSolution(m_key.componentIds[c], m_key));
        any = any || inputs->solutions.back();
    }
    if (!any)
        return nullptr;
    return inputs;
}

bool CGradientFieldEntry::readInputs(const SGradientFieldKey& key, CInputs& read, const std::atomic<bool>* stop)
{
    auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    CInputs* inputs = &read;
    IGrid* grid = inputs->grid;
    const int m = int(inputs->solutions.size());
    if (!grid || m < 1 || inputs->n > 0)
        return false;
    const IVector3D& d = inputs->dimension;
    // An unstructured grid reads its nodes (and cells) for their count.
    const qint64 n = inputs->unstructured ? grid->getNodeCount() : d.x * d.y * d.z;
    if (n < 1)
        return false;
    inputs->n = n;

    // The coordinates straight from a storage grid's double arrays, else
    // copied (in parallel from its float arrays).
    const CPointReader reader(grid);
    if (const double* const* arrays = reader.doubleArrays()) {
        for (int a = 0; a < 3; ++a)
            inputs->xyz[a] = arrays[a];
    } else {
        const float* const* floats = reader.floatArrays();
        for (int a = 0; a < 3; ++a) {
            Values copy = allocateValues(n);
            if (!copy)
                return false;
            inputs->xyz[a] = copy.get();
            inputs->owned.push_back(std::move(copy));
        }
        double* out[3] = {const_cast<double*>(inputs->xyz[0]), const_cast<double*>(inputs->xyz[1]),
                          const_cast<double*>(inputs->xyz[2])};
        if (floats) {
            PointChunks::run(n, 0, kMinCopyChunk, [&](qint64 first, qint64 end) {
                for (int a = 0; a < 3; ++a)
                    std::copy(floats[a] + first, floats[a] + end, out[a] + first);
            });
        } else {
            double point[3];
            for (qint64 p = 0; p < n; ++p) {
                grid->getP(p, point);
                out[0][p] = point[0];
                out[1][p] = point[1];
                out[2][p] = point[2];
            }
        }
    }

    inputs->components.assign(size_t(m), nullptr);
    inputs->formers.resize(size_t(m));
    // A quantity's pass over a volume forms a formula's values a few planes
    // at a time instead of reading an array of the whole block (the
    // velocity over the Q file's density and momenta, U = RU / R and so on:
    // three such arrays, each page of them written fresh, cost the pass more
    // than its own work).
    const bool formsPlanes = !key.keepsDerivatives() && !inputs->unstructured && m <= 3 && d.x >= 2 && d.y >= 2
                             && d.z >= 2;
    bool anyValues = false;
    for (int c = 0; c < m; ++c) {
        if (stopped())
            return false;
        ISolution* solution = inputs->solutions[size_t(c)];
        if (!solution)
            continue;
        qint64 count = n;
        auto* structured = dynamic_cast<IStructredSolution*>(solution);
        if (structured) {
            const IVector3D sd = structured->getDimension();
            count = sd.x * sd.y * sd.z;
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
            continue;
        }
        anyValues = true;
        // A block's values read straight from what its solution keeps (its
        // stored doubles, a formula's values evaluated whole), converted or
        // evaluated on threads where it can be, else read one by one.
        if (structured && count == n) {
            CHeldSolutionValues held(solution);
            const CHeldSolutionValues::SLayout layout = held.layout();
            if (held.isHeld() && !held.isUniform() && layout.count == n) {
                if (layout.kind == CHeldSolutionValues::SLayout::KIND_DOUBLE) {
                    inputs->components[size_t(c)] = static_cast<const double*>(layout.values);
                    inputs->holds.push_back(std::move(held));
                    continue;
                }
                if (layout.kind == CHeldSolutionValues::SLayout::KIND_FLOAT) {
                    Values copy = allocateValues(n);
                    if (!copy)
                        return false;
                    const float* from = static_cast<const float*>(layout.values);
                    double* to = copy.get();
                    PointChunks::run(n, 0, kMinCopyChunk, [&](qint64 first, qint64 end) {
                        std::copy(from + first, from + end, to + first);
                    });
                    inputs->components[size_t(c)] = to;
                    inputs->owned.push_back(std::move(copy));
                    continue;
                }
            }
        }
        auto* formula = structured && count == n ? dynamic_cast<CSolutionVariable*>(solution) : nullptr;
        if (formula && formsPlanes) {
            auto evaluator = std::make_unique<CFormulaBoxEvaluator>();
            bool bound = false;
            try {
                bound = evaluator->bind(formula, false) && evaluator->getDimension() == d;
            } catch (const std::bad_alloc&) {
                bound = false;
            }
            if (bound) {
                inputs->formed.formed[c] = true;
                inputs->formers[size_t(c)] = std::move(evaluator);
                continue;
            }
        }
        Values values = allocateValues(n);
        if (!values)
            return false;
        if (!formula || !formula->evaluateBox(values.get())) {
            for (qint64 p = 0; p < n; ++p)
                values.get()[p] = solution->getScalar(p);
        }
        inputs->components[size_t(c)] = values.get();
        inputs->owned.push_back(std::move(values));
    }
    if (!anyValues)
        return false;
    if (inputs->formed.formed[0] || inputs->formed.formed[1] || inputs->formed.formed[2]) {
        const CInputs* owner = inputs;
        inputs->formed.fill = [owner](int component, qint64 kFirst, qint64 kEnd, double* out) {
            const CFormulaBoxEvaluator& evaluator = *owner->formers[size_t(component)];
            const IVector3D o = evaluator.getOffset(), e = evaluator.getDimension();
            evaluator.evaluate(IVector3D(o.x, o.y, o.z + kFirst), IVector3D(o.x + e.x - 1, o.y + e.y - 1, o.z + kEnd - 1),
                               out, e.x, qint64(e.x) * e.y);
        };
    }
    if (inputs->unstructured) {
        inputs->adjacency = NodeAdjacencyCache().get(key.simulationId, key.itemId, grid, n);
        if (inputs->adjacency.isNull())
            return false;
    }
    return !stopped();
}

IGradientFieldValues* CGradientFieldEntry::computeFrom(const SGradientFieldKey& key, const CInputs& inputs,
                                                       const CGradientFieldBase::SThreads& threads,
                                                       const std::atomic<bool>* stop)
{
    const double* const* xyz = inputs.coordinates();
    const double* const* components = inputs.componentArrays();
    const int m = inputs.componentCount();
    if (!key.keepsDerivatives()) {
        auto field = std::make_unique<CGradientQuantityField>(GradientScalarKind_e(key.quantity));
        const bool computed =
            inputs.unstructured
                ? field->computeUnstructured(inputs.n, xyz[0], xyz[1], xyz[2], components, m, inputs.adjacency.offsets,
                                             inputs.adjacency.neighbours, threads, stop)
                : field->computeStructured(inputs.dimension, xyz[0], xyz[1], xyz[2], components, m, threads, stop,
                                           inputs.formed.any() ? &inputs.formed : nullptr);
        return computed ? field.release() : nullptr;
    }
    if (inputs.unstructured) {
        auto field = std::make_unique<CUnstructuredGradientField>();
        field->setThreads(threads);
        return field->compute(inputs.n, xyz[0], xyz[1], xyz[2], components, m, inputs.adjacency.offsets,
                              inputs.adjacency.neighbours)
                   ? field.release()
                   : nullptr;
    }
    auto field = std::make_unique<CStructuredGradientField>();
    field->setThreads(threads);
    return field->compute(inputs.dimension, xyz[0], xyz[1], xyz[2], components, m) ? field.release() : nullptr;
}
