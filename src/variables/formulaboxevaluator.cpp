// CFormulaBoxEvaluator: a formula's values over boxes of points, from arrays.
#include "variables/formulaboxevaluator.h"

#include "variables/fieldexpr.h"
#include "variables/fieldexprscratch.h"
#include "variables/solutionvariable.h"

#include "core/largearray.h"
#include "core/workerthreads.h"

#include <algorithm>
#include <new>

CFormulaBoxEvaluator::~CFormulaBoxEvaluator()
{
    // The holds go before the arrays they read.
    m_held.clear();
}

bool CFormulaBoxEvaluator::bind(CSolutionVariable* solution, bool computedParents)
{
    m_solution = nullptr;
    m_held.clear();
    m_parentValues.clear();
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
    std::vector<CHeldSolutionValues> held;
    std::vector<std::unique_ptr<double, void (*)(void*)>> parentValues;
    held.reserve(size_t(names));
    for (int p = 0; p < names; ++p) {
        IStructredSolution* parent = parents.at(p);
        CHeldSolutionValues stored(parent);
        if (stored.isHeld()) {
            held.push_back(std::move(stored));
            continue;
        }
        auto* computed = computedParents ? dynamic_cast<CSolutionVariable*>(parent) : nullptr;
        if (!computed)
            return false;
        CFormulaBoxEvaluator inner;
        if (!inner.bind(computed, true))
            return false;
        const IVector3D d = inner.getDimension();
        const qint64 count = qint64(d.x) * d.y * d.z;
        parentValues.emplace_back(CLargeArray::allocate<double>(count), &CLargeArray::release);
        if (!parentValues.back())
            throw std::bad_alloc();
        inner.evaluateWhole(parentValues.back().get());
        CHeldSolutionValues::SLayout layout;
        layout.values = parentValues.back().get();
        layout.kind = CHeldSolutionValues::SLayout::KIND_DOUBLE;
        layout.count = count;
        layout.dimension = d;
        layout.offset = inner.getOffset();
        layout.first = inner.getOffset();
        layout.last = inner.getOffset() + d - IVector3D(1, 1, 1);
        held.emplace_back(parent, layout);
    }
    m_solution = solution;
    m_expression = expression;
    m_offset = solution->getOffset();
    m_dimension = dimension;
    m_held = std::move(held);
    m_parentValues = std::move(parentValues);
    return true;
}

void CFormulaBoxEvaluator::evaluate(const IVector3D& lower, const IVector3D& upper, double* out, qint64 rowStride,
                                    qint64 planeStride) const
{
    if (!m_solution)
        return;
    CFieldExprScratch scratch;
    scratch.init(m_expression);
    const qint64 loaded = std::min<qint64>(3 * qint64(m_held.size()), scratch.valueCount()) / 3;
    double* values = scratch.values();
    for (qint64 k = lower.z; k <= upper.z; ++k)
        for (qint64 j = lower.y; j <= upper.y; ++j) {
            double* row = out + (j - lower.y) * rowStride + (k - lower.z) * planeStride;
            for (qint64 i = lower.x; i <= upper.x; ++i) {
                for (qint64 p = 0; p < loaded; ++p)
                    values[3 * p] = values[3 * p + 1] = values[3 * p + 2] = m_held[size_t(p)].at(i, j, k);
                row[i - lower.x] = scratch.evalScalar(nullptr, m_solution->getIndex(i, j, k));
            }
        }
}

void CFormulaBoxEvaluator::evaluateWhole(double* out) const
{
    if (!m_solution)
        return;
    const IVector3D n = m_dimension;
    const qint64 plane = qint64(n.x) * n.y;
    const int shares = int(std::max<qint64>(1, std::min<qint64>(CWorkerThreads::usableCount(), n.z)));
    CWorkerThreads::run(shares, [&](int t) {
        const qint64 kFirst = n.z * t / shares, kEnd = n.z * (t + 1) / shares;
        if (kFirst >= kEnd)
            return;
        const IVector3D lower(m_offset.x, m_offset.y, m_offset.z + kFirst);
        const IVector3D upper(m_offset.x + n.x - 1, m_offset.y + n.y - 1, m_offset.z + kEnd - 1);
        evaluate(lower, upper, out + kFirst * plane, n.x, plane);
    });
}
