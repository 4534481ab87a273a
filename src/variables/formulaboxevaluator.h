// CFormulaBoxEvaluator evaluates a computed structured solution's formula over
// boxes of its points from any thread at once, each call with a scratch of
// its own, reading the parents' values straight from arrays: a stored
// parent's held array, and a computed parent evaluated whole beforehand (on
// the worker threads, by an evaluator of its own) into an array kept here.
// Only a formula without gradients of scalar parents is evaluated so.
#pragma once

#include "core/ivector3d.h"
#include "model/heldsolutionvalues.h"

#include <QSharedPointer>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <vector>

class CFieldExpr;
class CFieldExprScratch;
class CSolutionVariable;
class IStructredSolution;

class CFormulaBoxEvaluator
{
public:
    CFormulaBoxEvaluator() = default;
    ~CFormulaBoxEvaluator();
    CFormulaBoxEvaluator(const CFormulaBoxEvaluator&) = delete;
    CFormulaBoxEvaluator& operator=(const CFormulaBoxEvaluator&) = delete;

    // Binds the solution, which must outlive the evaluator (its parents' held
    // values are kept until then). A computed parent is evaluated whole when
    // computedParents is set (now, or with evaluateNow false by
    // evaluateParents), else it makes the solution refused. False, bound to
    // nothing, when the solution cannot be evaluated so; throws
    // std::bad_alloc when a parent's array cannot be had.
    bool bind(CSolutionVariable* solution, bool computedParents, bool evaluateNow = true);
    // Evaluates the computed parents a bind left to be evaluated, on the
    // worker threads (from any thread: the values it reads are held); to be
    // called once, before the first evaluation. Throws as bind. False when
    // stop was set before they were all evaluated.
    bool evaluateParents(const std::atomic<bool>* stop = nullptr);
    bool isBound() const { return m_solution != nullptr; }
    IVector3D getOffset() const { return m_offset; }
    IVector3D getDimension() const { return m_dimension; }

    // The values of the points lower..upper (IJK inside the solution's box),
    // what its getScalar(i, j, k) gives: the value of (i, j, k) goes to
    // out[(i - lower.x) + (j - lower.y) * rowStride + (k - lower.z) *
    // planeStride]. Safe from several threads at once.
    void evaluate(const IVector3D& lower, const IVector3D& upper, double* out, qint64 rowStride,
                  qint64 planeStride) const;
    // Every value of the box, I fastest, K planes shared among the worker
    // threads; false when stop was set before every value was evaluated
    // (each thread gives up after the few points it is at).
    bool evaluateWhole(double* out, const std::atomic<bool>* stop = nullptr) const;

private:
    // evaluate with the scratch given (initialised with the formula).
    void evaluate(CFieldExprScratch& scratch, const IVector3D& lower, const IVector3D& upper, double* out,
                  qint64 rowStride, qint64 planeStride) const;

    CSolutionVariable* m_solution = nullptr;
    QSharedPointer<const CFieldExpr> m_expression;
    IVector3D m_offset{1, 1, 1};
    IVector3D m_dimension{0, 0, 0};
    // One per name of the formula, in parent order.
    std::vector<CHeldSolutionValues> m_held;
    // The values of computed parents, which their holds read.
    std::vector<std::unique_ptr<double, void (*)(void*)>> m_parentValues;
    // Computed parents bound and not yet evaluated: the name's index, the
    // parent and its evaluator.
    struct SPendingParent
    {
        int name;
        IStructredSolution* parent;
        std::unique_ptr<CFormulaBoxEvaluator> evaluator;
    };
    std::vector<SPendingParent> m_pending;
};
