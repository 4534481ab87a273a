// Structured solutions computed from a variable's formula or combination rule.
#include "variables/solutionvariable.h"

#include "variables/formulaboxevaluator.h"
#include "variables/internal/parentvectorflags.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include "variables/fieldexpr.h"
#include "variables/fieldexprscratch.h"

#include "core/largearray.h"
#include "core/workerthreads.h"
#include "io/computationtask.h"
#include "model/heldsolutionvalues.h"
#include "model/internal/parentsolutions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

// Takes over the parents, which the destructor disposes. Their order matters: parent p fills the
// slots 3p..3p+2 of m_values, and the vector and read flags are indexed by the same p.
CSolutionVariable::CSolutionVariable(const QVector<IStructredSolution*>& parents, long long variableId,
                                     long long simulationId, long long itemId, double timeCode,
                                     const QVector<SFieldExprParentContext>& contexts)
    : m_parents(parents)
{
    m_parentCount = m_parents.size();
    m_values.fill(0.0, int(3 * m_parentCount));
    m_variable = VariableManager()->getVariable(variableId);
    m_parentIsVector = parentVectorFlags(m_variable, m_parentCount);
    m_core.init(QStringLiteral("CSolutionVariable"), m_variable);
    m_core.acquire(simulationId, itemId, timeCode, contexts);

    // The box all parents with an IJK extent of their own have in common.
    const long long big = 2147483647LL;
    // Starts from an open box that each parent narrows. On one axis, a parent at offset 1 with 10
    // nodes and one at offset 4 with 10 nodes give offset 4, end min(10, 13) = 10 and dimension 7.
    IVector3D offset(1, 1, 1), end(big, big, big), dimension(big, big, big);
    for (IStructredSolution* parent : qAsConst(m_parents)) {
        if (!parent->getHasIJKExtent())
            continue;
        const IVector3D o = parent->getOffset();
        const IVector3D d = parent->getDimension();
        for (int a = 0; a < 3; ++a) {
            offset[a] = std::max(offset[a], o[a]);
            end[a] = std::min(end[a], o[a] + d[a] - 1);
            dimension[a] = end[a] - offset[a] + 1;
        }
    }
    // The dimension is still at its starting value only when no parent had an extent.
    m_hasIJKExtent = dimension != IVector3D(big, big, big);
    if (!m_hasIJKExtent)
        dimension = IVector3D(2, 2, 2);
    m_offset = offset;
    m_dimension = dimension;
    m_firstIJK = offset;
    m_lastIJK = offset + dimension - IVector3D(1, 1, 1);
    // The box is part of the key, so values kept for the same variable over another box are not
    // taken for these. It has to be formed after the offset and dimension are settled.
    m_valuesKey = SFormulaValuesKey{simulationId, itemId, timeCode, variableId, offset, dimension};
    // Values an earlier solution evaluated under the same key are taken up here, and getScalar(i,
    // j, k) then reads them without touching the parents.
    if (m_variable && m_hasIJKExtent)
        m_evaluated = FormulaValuesCache().find(m_valuesKey);

    m_precision = PRECISION_SINGLE;
    for (IStructredSolution* parent : qAsConst(m_parents))
        if (parent->getPrecision() == PRECISION_DOUBLE)
            m_precision = PRECISION_DOUBLE;

    const long long points = dimension.x * dimension.y * dimension.z;
    // Gradients are looked up by the point's index in this box, counted from 0. That matches the
    // gathered arrays only when they have as many points as the box and the box starts at (1, 1,
    // 1); otherwise the core is told to reject them.
    if (m_core.getGatherCount() > 0 && m_core.getIsAcquired()
        && (m_core.getGradientPointCount() != points || offset != IVector3D(1, 1, 1)))
        m_core.reject(itemId, points);

    // Every parent counts as read unless a valid expression shows otherwise; a parent wrongly
    // marked unread would leave its slots at 0.0.
    m_parentIsRead.fill(1, int(m_parentCount));
    const QSharedPointer<const CFieldExpr>& expression = m_core.getExpression();
    if (m_core.getExpressionVariable() && expression && expression->getIsValid()) {
        // A name's three slots come first, in name order: a node or the
        // result that uses one of them reads the name's values.
        const auto reads = [&expression](qint64 p) {
            const auto inside = [p](qint32 slot) { return slot >= 3 * p && slot < 3 * p + 3; };
            if (inside(expression->getResultSlot()))
                return true;
            for (const SFieldExprNode& node : expression->getNodes())
                if (inside(node.a) || inside(node.b) || inside(node.c))
                    return true;
            return false;
        };
        // Parent 1, for example, is read when the result slot or an operand of some node lies in
        // 3..5. A parent used only through its gradients stays unmarked, which
        // evaluateGradientsOnThreads() relies on.
        for (qint64 p = 0; p < m_parentCount; ++p)
            m_parentIsRead[int(p)] = reads(p) ? 1 : 0;
    }

    // Gives this object its own copies before raw pointers into them are taken. Nothing may resize
    // these vectors afterwards, or the pointers used by gather() would dangle.
    m_parents.detach();
    m_parentIsVector.detach();
    m_pParents = m_parents.constData();
    m_pIsVector = m_parentIsVector.constData();
    m_pIsRead = m_parentIsRead.constData();
    m_pValues = m_values.data();
}

CSolutionVariable::~CSolutionVariable()
{
    for (IStructredSolution* parent : qAsConst(m_parents))
        parent->Dispose();
    m_parents.clear();
}

void CSolutionVariable::Dispose()
{
    // The object must have been created with new, and nothing may touch it after this call.
    delete this;
}

// Fills the parents' slots in m_values for the evaluation that follows. That buffer belongs to the
// object, so two threads must not read one solution through this path at once. The index goes to
// every parent as it stands, with no conversion between boxes.
void CSolutionVariable::gather(long long index)
{
    for (long long p = 0; p < m_parentCount; ++p) {
        if (!m_pIsRead[p])
            continue;
        double* value = m_pValues + 3 * p;
        if (m_pIsVector[p]) {
            m_pParents[p]->getVec(index, value);
        } else {
            // A scalar is repeated in all three slots, so a formula gets it whichever of the
            // parent's slots it uses.
            value[0] = value[1] = value[2] = m_pParents[p]->getScalar(index);
        }
    }
}

// Hands each parent the node's IJK instead of a linear index, leaving it to the parent to find the
// node in its own box.
void CSolutionVariable::gather(long long i, long long j, long long k)
{
    for (long long p = 0; p < m_parentCount; ++p) {
        if (!m_pIsRead[p])
            continue;
        double* value = m_pValues + 3 * p;
        if (m_pIsVector[p]) {
            m_pParents[p]->getVec(i, j, k, value);
        } else {
            value[0] = value[1] = value[2] = m_pParents[p]->getScalar(i, j, k);
        }
    }
}

void CSolutionVariable::Initialize()
{
    for (IStructredSolution* parent : qAsConst(m_parents))
        parent->Initialize();
}

// With no parents the answer is true.
bool CSolutionVariable::getIsInitialized()
{
    for (IStructredSolution* parent : qAsConst(m_parents))
        if (!parent->getIsInitialized())
            return false;
    return true;
}

void CSolutionVariable::getVec(const long long& index, double* out)
{
    if (!m_variable) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    gather(index);
    m_core.evalVec(m_pValues, m_parentCount, index, out);
}

DVector3D CSolutionVariable::getVec(const long long& index)
{
    double v[3];
    getVec(index, v);
    return DVector3D(v[0], v[1], v[2]);
}

double CSolutionVariable::getScalar(const long long& index)
{
    // This overload goes to the parents even when evaluated values are held; only the IJK overload
    // uses those.
    if (!m_variable)
        return 0.0;
    gather(index);
    return m_core.evalScalar(m_pValues, m_parentCount, index);
}

bool CSolutionVariable::getIsValid(long long i, long long j, long long k) const
{
    // One parent that is invalid at the node is enough, even if the formula does not read that
    // parent.
    for (IStructredSolution* parent : m_parents)
        if (!parent->getIsValid(i, j, k))
            return false;
    return true;
}

void CSolutionVariable::getVec(long long i, long long j, long long k, double* out)
{
    if (!m_variable) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    gather(i, j, k);
    // The core gets the index within this solution's box, while the parents were read by IJK.
    m_core.evalVec(m_pValues, m_parentCount, getIndex(i, j, k), out);
}

void CSolutionVariable::getVec(const IVector3D& ijk, double* out)
{
    const long long index[3] = {ijk.x, ijk.y, ijk.z};
    getVec(index, out);
}

void CSolutionVariable::getVec(const long long* ijk, double* out)
{
    getVec(ijk[0], ijk[1], ijk[2], out);
}

DVector3D CSolutionVariable::getVec(long long i, long long j, long long k)
{
    double v[3];
    getVec(i, j, k, v);
    return DVector3D(v[0], v[1], v[2]);
}

DVector3D CSolutionVariable::getVec(const IVector3D& ijk)
{
    const long long index[3] = {ijk.x, ijk.y, ijk.z};
    return getVec(index);
}

DVector3D CSolutionVariable::getVec(const long long* ijk)
{
    return getVec(ijk[0], ijk[1], ijk[2]);
}

double CSolutionVariable::getScalar(long long i, long long j, long long k)
{
    if (!m_variable)
        return 0.0;
    // The kept values cover this box alone, so the bounds are tested before indexing; a node
    // outside it is evaluated from the parents.
    if (m_evaluated && i >= m_offset.x && j >= m_offset.y && k >= m_offset.z && i < m_offset.x + m_dimension.x
        && j < m_offset.y + m_dimension.y && k < m_offset.z + m_dimension.z)
        return m_evaluated.get()[getIndex(i, j, k)];
    gather(i, j, k);
    return m_core.evalScalar(m_pValues, m_parentCount, getIndex(i, j, k));
}

double CSolutionVariable::getScalar(const IVector3D& ijk)
{
    const long long index[3] = {ijk.x, ijk.y, ijk.z};
    return getScalar(index);
}

double CSolutionVariable::getScalar(const long long* ijk)
{
    return getScalar(ijk[0], ijk[1], ijk[2]);
}

// The cases run from the cheapest to the full scan: a constant, a vector made of component
// parents, an expression scanned on threads, and last the base class's scan.
void CSolutionVariable::calculateMinMax()
{
    if (!m_variable) {
        CSolution::calculateMinMax();
        return;
    }
    // One read gives the range of a constant, with its extremes placed at node (1, 1, 1).
    if (m_variable->getPosition() == POSITION_CONSTANT) {
        const double v = getScalar(0LL);
        for (int c = 0; c < 3; ++c) {
            m_range[c] = qMakePair(v, v);
            m_minIJK[c] = m_maxIJK[c] = IVector3D(1, 1, 1);
        }
        return;
    }
    // Component c of such a vector is parent c itself, so the parents' own ranges are taken over
    // without visiting any node here.
    if (m_variable->getIsComponentVector() && m_parentCount >= 3) {
        for (int c = 0; c < 3; ++c) {
            m_range[c] = m_parents[c]->getRange(AXIS_X, true);
            m_minIJK[c] = m_parents[c]->getMinIJK(AXIS_X);
            m_maxIJK[c] = m_parents[c]->getMaxIJK(AXIS_X);
        }
        return;
    }
    // The threaded scan returns false without having touched the range, so the serial scan below
    // can still take over. For expressions both leave out values that are not finite.
    if (m_core.getExpressionVariable() && calculateFiniteRangeOnThreads())
        return;
    if (m_core.getExpressionVariable())
        CSolution::calculateMinMaxFinite();
    else
        CSolution::calculateMinMax();
}

namespace
{

// The smallest and largest finite value of part of a box and their nodes:
// among equal values the node first in the order I, then J, then K (the
// order of CSolution's own scan).
struct SRangeScan
{
    double min = kSolutionRangeUnsetMin;
    double max = kSolutionRangeUnsetMax;
    IVector3D minIJK{0, 0, 0};
    IVector3D maxIJK{0, 0, 0};
    bool any = false;

    static bool before(const IVector3D& a, const IVector3D& b)
    {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    }
    void add(double v, const IVector3D& ijk)
    {
        if (!std::isfinite(v))
            return;
        // The shares run through the box row by row, not in the order ties are settled by, so an
        // equal value replaces the held one when its node comes earlier. The result is then the
        // same however the box is split.
        if (!any || v < min || (v == min && before(ijk, minIJK))) {
            min = v;
            minIJK = ijk;
        }
        if (!any || v > max || (v == max && before(ijk, maxIJK))) {
            max = v;
            maxIJK = ijk;
        }
        any = true;
    }
    void merge(const SRangeScan& other)
    {
        if (!other.any)
            return;
        // Nothing has been held yet, so the other scan is taken whole instead of being compared
        // with unset limits.
        if (!any) {
            *this = other;
            return;
        }
        if (other.min < min || (other.min == min && before(other.minIJK, minIJK))) {
            min = other.min;
            minIJK = other.minIJK;
        }
        if (other.max > max || (other.max == max && before(other.maxIJK, maxIJK))) {
            max = other.max;
            maxIJK = other.maxIJK;
        }
    }
};

} // namespace

// Finds the range by splitting the box into slabs of K layers, scanning each into its own
// SRangeScan and merging them. It returns false, with the members unchanged, when the result is
// not a scalar or the box evaluator cannot take the formula.
bool CSolutionVariable::calculateFiniteRangeOnThreads()
{
    const QSharedPointer<const CFieldExpr>& expression = m_core.getExpression();
    if (!expression || expression->getResultRank() != 0)
        return false;
    CFormulaBoxEvaluator evaluator;
    const double* evaluated = m_evaluated.get();
    try {
        // Binding is skipped when the values are already held, as they are then read directly.
        if (!evaluated && !evaluator.bind(this, true))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    const IVector3D o = m_offset, n = m_dimension;
    // No more shares than K layers, and at least one.
    const int shares = int(std::max<qint64>(1, std::min<qint64>(CWorkerThreads::usableCount(), n.z)));
    std::vector<SRangeScan> scans(static_cast<size_t>(shares));
    CWorkerThreads::run(shares, [&](int t) {
        std::vector<double> row(size_t(n.x));
        SRangeScan& scan = scans[size_t(t)];
        // The integer bounds cover every layer once: 10 layers in 4 shares give 0..1, 2..4, 5..6
        // and 7..9.
        for (qint64 k = n.z * t / shares; k < n.z * (t + 1) / shares; ++k)
            for (qint64 j = 0; j < n.y; ++j) {
                const double* values = evaluated ? evaluated + (k * n.y + j) * n.x : row.data();
                if (!evaluated)
                    evaluator.evaluate(IVector3D(o.x, o.y + j, o.z + k), IVector3D(o.x + n.x - 1, o.y + j, o.z + k),
                                       row.data(), n.x, n.x);
                // Nodes that are invalid in a parent take no part in the range.
                for (qint64 i = 0; i < n.x; ++i)
                    if (getIsValid(o.x + i, o.y + j, o.z + k))
                        scan.add(values[i], IVector3D(o.x + i, o.y + j, o.z + k));
            }
    });
    SRangeScan range;
    for (const SRangeScan& scan : scans)
        range.merge(scan);
    // With no valid finite value at all the range becomes 0 to 0 at the box's first node, instead
    // of the unset limits.
    if (!range.any) {
        range.min = range.max = 0.0;
        range.minIJK = range.maxIJK = o;
    }
    // The result is a scalar, so all three components share one range.
    for (int c = 0; c < 3; ++c) {
        m_range[c] = qMakePair(range.min, range.max);
        m_minIJK[c] = range.minIJK;
        m_maxIJK[c] = range.maxIJK;
    }
    return true;
}

QVector<IStructredSolution*> CSolutionVariable::getParentSolutionList()
{
    return collectParentSolutions(m_parents);
}

bool CSolutionVariable::getIsFormulaOfScalars()
{
    if (!m_variable || !m_core.getIsFormulaWithoutGradients())
        return false;
    // A single vector parent rules the formula out, even one it does not read.
    for (long long p = 0; p < m_parentCount; ++p)
        if (m_pIsVector[p])
            return false;
    return true;
}

// Evaluates the whole box once and keeps it, so that later getScalar(i, j, k) calls and the range
// scan read from memory. On false m_evaluated stays null and values are still evaluated node by
// node.
bool CSolutionVariable::evaluateAll()
{
    if (m_evaluated)
        return true;
    if (!m_variable || !m_hasIJKExtent)
        return false;
    const qint64 count = qint64(m_dimension.x) * m_dimension.y * m_dimension.z;
    // Shared ownership, because the values cache and this solution both hold the array; the
    // deleter matches CLargeArray's allocation.
    std::shared_ptr<double> values(CLargeArray::allocate<double>(count), &CLargeArray::release);
    if (!values)
        return false;
    if (getIsFormulaOfScalars()) {
        // The parents' values read and held, and the values evaluated, as a
        // task a window command waits for where it opened a scope (else
        // here); a formula the box evaluator does not take after all (a
        // parent that keeps no values) is left to the pass below.
        CFormulaBoxEvaluator evaluator;
        // Tells two successes apart once the task returns: true means the box evaluator filled the
        // array, false that it declined the formula and the pass below has to do it. A task that
        // returns false ends evaluateAll() at once.
        bool boxed = false;
        double* out = values.get();
        const bool ran = CComputationTask::run([&](const std::atomic<bool>& stop) {
            try {
                boxed = evaluator.bind(this, true, false);
                return !boxed || (evaluator.evaluateParents(&stop) && evaluator.evaluateWhole(out, &stop));
            } catch (const std::bad_alloc&) {
                boxed = true;
                // A shortage of memory ends the attempt here; it does not fall through to the
                // point-by-point pass.
                return false;
            }
        });
        if (!ran)
            return false;
        if (boxed) {
            // Set only when the array is complete, so getScalar() cannot pick up values of an
            // unfinished pass.
            m_evaluated = std::move(values);
            FormulaValuesCache().keep(m_valuesKey, m_evaluated);
            return true;
        }
    }
    // A formula the box evaluator does not take (one with gradients, of
    // vector parents) is evaluated point by point: as a task a window
    // command waits for where it opened a scope (the window painting, its
    // busy window's Cancel stopping it within a few points), else in place.
    double* out = values.get();
    const bool evaluated = CComputationTask::run([&](const std::atomic<bool>& stop) {
        // The threaded pass returns true even when it was cut short, so the stop flag is read
        // again to tell a full array from a partial one.
        if (evaluateGradientsOnThreads(out, stop))
            return !stop.load(std::memory_order_relaxed);
        const QSharedPointer<const CFieldExpr>& expression = m_core.getExpression();
        // The stop flag is tested once per piece, so the piece length sets how soon a cancel takes
        // effect.
        const qint64 piece = expression ? expression->getStretchPoints() : std::max<qint64>(1, m_dimension.x);
        qint64 n = 0;
        for (qint64 k = m_offset.z; k < m_offset.z + m_dimension.z; ++k)
            for (qint64 j = m_offset.y; j < m_offset.y + m_dimension.y; ++j)
                for (qint64 first = m_offset.x; first < m_offset.x + m_dimension.x; first += piece) {
                    if (stop.load(std::memory_order_relaxed))
                        return false;
                    const qint64 end = std::min<qint64>(m_offset.x + m_dimension.x, first + piece);
                    // m_evaluated is still null here, so this call evaluates from the parents.
                    for (qint64 i = first; i < end; ++i)
                        out[n++] = getScalar(i, j, k);
                }
        return true;
    });
    if (!evaluated)
        return false;
    m_evaluated = std::move(values);
    FormulaValuesCache().keep(m_valuesKey, m_evaluated);
    return true;
}

bool CSolutionVariable::evaluateGradientsOnThreads(double* out, const std::atomic<bool>& stop)
{
    // Only a formula that reads its parents through their gradient fields
    // alone: those are read-only arrays any thread may read, where a
    // parent's own reads are not made for several threads at once.
    const QSharedPointer<const CFieldExpr>& expression = m_core.getExpression();
    // The box must start at (1, 1, 1) because the loop below uses the point's position in the box
    // directly as the gradient index.
    if (!m_core.getExpressionVariable() || !expression || !m_core.getIsScratchUsable() || m_core.getGatherCount() == 0
        || m_offset != IVector3D(1, 1, 1))
        return false;
    // One parent read by value is enough to leave the work to the serial pass.
    for (qint64 p = 0; p < m_parentCount; ++p)
        if (m_pIsRead[p])
            return false;
    const IVector3D n = m_dimension;
    const int shares = int(std::max<qint64>(1, std::min<qint64>(CWorkerThreads::usableCount(), n.z)));
    const IFieldExprGradientSource* gradients = &m_core;
    const qint64 piece = expression->getStretchPoints();
    CWorkerThreads::run(shares, [&](int t) {
        // Evaluation writes into its slots, so each thread has a scratch of its own; the
        // expression and the gradient source are shared.
        CFieldExprScratch scratch;
        scratch.init(expression);
        // The names' slots as the point-by-point path leaves them (never
        // gathered, so never read by the formula).
        const qint64 names = std::min<qint64>(expression->getNameCount(), m_parentCount);
        // Clamped to what the scratch holds, so the copy cannot run past its end.
        const qint64 count = std::min<qint64>(3 * names, scratch.valueCount());
        if (count > 0)
            std::memcpy(scratch.values(), m_pValues, size_t(count) * sizeof(double));
        for (qint64 k = n.z * t / shares; k < n.z * (t + 1) / shares; ++k)
            for (qint64 j = 0; j < n.y; ++j)
                for (qint64 first = 0; first < n.x; first += piece) {
                    // Returning here leaves the rest of this share unwritten; the caller finds out
                    // from the same flag.
                    if (stop.load(std::memory_order_relaxed))
                        return;
                    const qint64 end = std::min<qint64>(n.x, first + piece);
                    // With rows of 10 nodes and 5 rows per layer, k = 1, j = 2 and first = 0 start
                    // at (1 * 5 + 2) * 10 = 70, and an end of 8 covers the points 70..77.
                    for (qint64 point = (k * n.y + j) * n.x + first, last = point + end - first; point < last; ++point)
                        out[point] = scratch.evalScalar(gradients, point);
                }
    });
    return true;
}

// Fills an array of the caller's, which needs room for every node of the box. Unlike evaluateAll()
// it neither keeps the values nor puts them in the cache, and it has no point-by-point fallback:
// false means that the box evaluator did not take the formula.
bool CSolutionVariable::evaluateBox(double* out)
{
    if (!out)
        return false;
    CFormulaBoxEvaluator evaluator;
    if (!evaluator.bind(this, false))
        return false;
    evaluator.evaluateWhole(out);
    return true;
}
