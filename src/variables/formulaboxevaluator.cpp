// CFormulaBoxEvaluator: a formula's values over boxes of points, from arrays.
#include "variables/formulaboxevaluator.h"

#include "variables/fieldexpr.h"
#include "variables/fieldexprscratch.h"
#include "variables/solutionvariable.h"

#include "core/largearray.h"
#include "core/workerthreads.h"

#include <algorithm>
#include <new>

// Computes a formula over boxes of grid points by handing whole rows of parent values to a
// scratch. bind takes a hold on each stored parent and nests an evaluator for each computed one;
// evaluateParents turns those into arrays with holds of their own, and must finish before evaluate
// or evaluateWhole is used. From then on the members are only read, so threads can share the
// evaluator, each with its own scratch. The destructor clears the holds itself because
// m_parentValues, declared after m_held, would otherwise be destroyed first.
CFormulaBoxEvaluator::~CFormulaBoxEvaluator()
{
    // The holds go before the arrays they read.
    m_held.clear();
}

bool CFormulaBoxEvaluator::bind(CSolutionVariable* solution, bool computedParents, bool evaluateNow)
{
    m_solution = nullptr;
    // Everything is reset before the checks, so a refused solution leaves nothing bound. The holds
    // are dropped before the arrays they may read.
    m_held.clear();
    m_parentValues.clear();
    m_pending.clear();
    m_expression.reset();
    if (!solution || !solution->getIsFormulaOfScalars())
        return false;
    const IVector3D dimension = solution->getDimension();
    if (dimension.x <= 0 || dimension.y <= 0 || dimension.z <= 0)
        return false;
    const QSharedPointer<const CFieldExpr>& expression = solution->getCore().getExpression();
    const QVector<IStructredSolution*>& parents = solution->getParents();
    // The values a point's evaluation loads: those of the formula's names.
    const int names = std::min(expression->getNameCount(), parents.size());
    // Built in locals and moved into the members only once every parent is accepted, so a refusal
    // halfway leaves the evaluator unbound.
    std::vector<CHeldSolutionValues> held;
    std::vector<SPendingParent> pending;
    held.reserve(size_t(names));
    for (int p = 0; p < names; ++p) {
        IStructredSolution* parent = parents.at(p);
        CHeldSolutionValues stored(parent);
        if (stored.isHeld()) {
            held.push_back(std::move(stored));
            continue;
        }
        // A parent without held values is acceptable only if it is itself a computed variable and
        // the caller allows those.
        auto* computed = computedParents ? dynamic_cast<CSolutionVariable*>(parent) : nullptr;
        if (!computed)
            return false;
        SPendingParent entry{p, parent, std::make_unique<CFormulaBoxEvaluator>()};
        // The nested bind checks the whole chain of computed parents without evaluating, so a
        // refusal deep down costs no array and no computation.
        if (!entry.evaluator->bind(computed, true, false))
            return false;
        pending.push_back(std::move(entry));
        // An empty hold keeps the position in the vector equal to the name's index;
        // evaluateParents replaces it through entry.name.
        held.emplace_back();  // the parent's values once evaluated
    }
    m_solution = solution;
    m_expression = expression;
    m_offset = solution->getOffset();
    m_dimension = dimension;
    m_held = std::move(held);
    m_pending = std::move(pending);
    if (evaluateNow)
        evaluateParents();
    return true;
}

bool CFormulaBoxEvaluator::evaluateParents(const std::atomic<bool>* stop)
{
    for (SPendingParent& entry : m_pending) {
        CFormulaBoxEvaluator& inner = *entry.evaluator;
        // Depth first: the inner formula can be evaluated only once its own computed parents have
        // their arrays.
        if (!inner.evaluateParents(stop))
            return false;
        const IVector3D d = inner.getDimension();
        // Widened before multiplying: 2000 points each way make 8,000,000,000, beyond a 32-bit
        // int.
        const qint64 count = qint64(d.x) * d.y * d.z;
        m_parentValues.emplace_back(CLargeArray::allocate<double>(count), &CLargeArray::release);
        if (!m_parentValues.back())
            throw std::bad_alloc();
        // After a stop, this parent and the later ones still have empty holds, so a false return
        // means the evaluator must not be used for values.
        if (!inner.evaluateWhole(m_parentValues.back().get(), stop))
            return false;
        CHeldSolutionValues::SLayout layout;
        layout.values = m_parentValues.back().get();
        layout.kind = CHeldSolutionValues::SLayout::KIND_DOUBLE;
        layout.count = count;
        layout.dimension = d;
        layout.offset = inner.getOffset();
        layout.first = inner.getOffset();
        // Both corners are inclusive: offset 1 with dimension 10 ends at 10.
        layout.last = inner.getOffset() + d - IVector3D(1, 1, 1);
        // The hold keeps a plain pointer to the array. It stays good while m_parentValues grows,
        // since only the owning pointers move, not the arrays.
        m_held[size_t(entry.name)] = CHeldSolutionValues(entry.parent, layout);
    }
    // The inner evaluators' holds of stored values go with them: the
    // values they evaluated are kept above.
    m_pending.clear();
    return true;
}

void CFormulaBoxEvaluator::evaluate(const IVector3D& lower, const IVector3D& upper, double* out, qint64 rowStride,
                                    qint64 planeStride) const
{
    if (!m_solution || upper.x < lower.x)
        return;
    CFieldExprScratch scratch;
    scratch.init(m_expression);
    evaluate(scratch, lower, upper, out, rowStride, planeStride);
}

void CFormulaBoxEvaluator::evaluate(CFieldExprScratch& scratch, const IVector3D& lower, const IVector3D& upper,
                                    double* out, qint64 rowStride, qint64 planeStride) const
{
    // Counts the names whose three slots all fit: 3 names and 8 slots give min(9, 8) / 3 = 2. A
    // scratch whose init failed has no slots, so nothing is loaded and evalScalars writes NaN.
    const qint64 loaded = std::min<qint64>(3 * qint64(m_held.size()), scratch.valueCount()) / 3;
    const qint64 length = upper.x - lower.x + 1;
    // A row's values of each name: straight from a parent's array where the
    // row lies in it (what its reads would give), else read one by one.
    std::vector<double> copies(size_t(loaded * length));
    std::vector<const double*> names(static_cast<size_t>(loaded));
    // The short rows of a small box lie far apart in the parents' arrays,
    // each out of the caches' reach and out of the processor's guess: all
    // are fetched at once before the first is evaluated.
    if (length <= 16 && (upper.y - lower.y + 1) * (upper.z - lower.z + 1) <= 256)
        for (qint64 p = 0; p < loaded; ++p) {
            const CHeldSolutionValues::SLayout& layout = m_held[size_t(p)].layout();
            // Prefetching is a hint that changes timing and not values, so parents and rows that
            // do not qualify are just skipped.
            if (layout.count <= 0 || layout.uniform || layout.kind != CHeldSolutionValues::SLayout::KIND_DOUBLE)
                continue;
            const IVector3D& d = layout.dimension;
            const IVector3D& o = layout.offset;
            for (qint64 k = lower.z; k <= upper.z; ++k)
                for (qint64 j = lower.y; j <= upper.y; ++j) {
                    const qint64 first = (lower.x - o.x) + ((j - o.y) + (k - o.z) * qint64(d.y)) * d.x;
                    if (first < 0 || first + length > layout.count)
                        continue;
                    const double* row = static_cast<const double*>(layout.values) + first;
                    __builtin_prefetch(row);
                    __builtin_prefetch(row + length - 1);
                }
        }
    for (qint64 k = lower.z; k <= upper.z; ++k)
        for (qint64 j = lower.y; j <= upper.y; ++j) {
            for (qint64 p = 0; p < loaded; ++p) {
                const CHeldSolutionValues& held = m_held[size_t(p)];
                const CHeldSolutionValues::SLayout& layout = held.layout();
                const IVector3D& d = layout.dimension;
                const IVector3D& o = layout.offset;
                const qint64 first = (lower.x - o.x) + ((j - o.y) + (k - o.z) * qint64(d.y)) * d.x;
                // Only an array of doubles with one value per point can be used in place. The
                // range test is on the flat index of the whole row; other parents are read through
                // at.
                if (layout.count > 0 && !layout.uniform && layout.kind == CHeldSolutionValues::SLayout::KIND_DOUBLE
                    && first >= 0 && first + length <= layout.count) {
                    names[size_t(p)] = static_cast<const double*>(layout.values) + first;
                    continue;
                }
                // Each name has its own stretch of copies, because all the rows must be intact
                // together when evalScalars runs: with length 5, name 2 starts at 10.
                double* copy = copies.data() + p * length;
                for (qint64 i = lower.x; i <= upper.x; ++i)
                    copy[i - lower.x] = held.at(i, j, k);
                names[size_t(p)] = copy;
            }
            double* row = out + (j - lower.y) * rowStride + (k - lower.z) * planeStride;
            scratch.evalScalars(int(loaded), names.data(), length, row);
        }
}

bool CFormulaBoxEvaluator::evaluateWhole(double* out, const std::atomic<bool>* stop) const
{
    // With nothing bound this counts as done, and out is left untouched.
    if (!m_solution)
        return true;
    const IVector3D n = m_dimension;
    const qint64 plane = qint64(n.x) * n.y;
    // At most one share per K plane and at least one in all.
    const int shares = int(std::max<qint64>(1, std::min<qint64>(CWorkerThreads::usableCount(), n.z)));
    if (!stop) {
        CWorkerThreads::run(shares, [&](int t) {
            // Each share ends where the next begins: 10 planes in 4 shares split at 0, 2, 5, 7 and
            // 10. No plane is written twice, so the threads need no lock on out.
            const qint64 kFirst = n.z * t / shares, kEnd = n.z * (t + 1) / shares;
            if (kFirst >= kEnd)
                return;
            const IVector3D lower(m_offset.x, m_offset.y, m_offset.z + kFirst);
            const IVector3D upper(m_offset.x + n.x - 1, m_offset.y + n.y - 1, m_offset.z + kEnd - 1);
            evaluate(lower, upper, out + kFirst * plane, n.x, plane);
        });
        return true;
    }
    // A share looks at the flag before each stretch of points whose values
    // take a bounded amount of work (whole rows of a short formula, a piece
    // of a row of one of thousands of operations): it stops within a
    // millisecond or so whatever the formula.
    const qint64 points = m_expression->getStretchPoints();
    // With 1000 points and rows of 100, a stretch is 10 whole rows; with 40 points it is one row
    // cut at 0, 40 and 80. The loops advance by these steps, so getStretchPoints must give at
    // least 1.
    const qint64 rows = std::max<qint64>(1, points / std::max<qint64>(1, n.x));
    const qint64 piece = std::min<qint64>(n.x, points);
    std::atomic<bool> stopped{false};
    CWorkerThreads::run(shares, [&](int t) {
        // One scratch serves the whole share, so the slots are copied once instead of for every
        // stretch.
        CFieldExprScratch scratch;
        scratch.init(m_expression);
        const qint64 kFirst = n.z * t / shares, kEnd = n.z * (t + 1) / shares;
        for (qint64 k = kFirst; k < kEnd; ++k)
            for (qint64 j = 0; j < n.y; j += rows)
                for (qint64 i = 0; i < n.x; i += piece) {
                    if (stop->load(std::memory_order_relaxed)) {
                        stopped.store(true, std::memory_order_relaxed);
                        return;
                    }
                    const IVector3D lower(m_offset.x + i, m_offset.y + j, m_offset.z + k);
                    const IVector3D upper(m_offset.x + std::min<qint64>(n.x, i + piece) - 1,
                                          m_offset.y + std::min<qint64>(n.y, j + rows) - 1, m_offset.z + k);
                    evaluate(scratch, lower, upper, out + k * plane + j * n.x + i, n.x, plane);
                }
    });
    // A stop raised after the last check does not count: every value was written, so the result is
    // still true.
    return !stopped.load();
}
