// CSolutionVariable is the structured solution of a variable that is computed
// from other variables (a formula, or a vector made of scalars): each value is
// evaluated on access from the parents' values at the point. It owns one use
// of every parent; its own Dispose() deletes it.
#pragma once

#include "variables/fieldexprcore.h"
#include "variables/formulavaluescache.h"

#include "model/fieldexprparentcontext.h"
#include "model/solution.h"

#include <QByteArray>
#include <QVector>

#include <atomic>
#include <memory>

class IVariable;

class CSolutionVariable : public CSolution
{
public:
    CSolutionVariable(const QVector<IStructredSolution*>& parents, long long variableId, long long simulationId,
                      long long itemId, double timeCode, const QVector<SFieldExprParentContext>& contexts);
    ~CSolutionVariable() override;

    using CSolution::getScalar;
    using CSolution::getVec;

    void Dispose() override;

    // Reads every parent's value at the point into the gathering buffer.
    void gather(long long index);
    void gather(long long i, long long j, long long k);
    void gather(const long long* ijk) { gather(ijk[0], ijk[1], ijk[2]); }

    void Initialize() override;
    bool getIsInitialized() override;
    void getVec(const long long& index, double* out) override;
    DVector3D getVec(const long long& index) override;
    double getScalar(const long long& index) override;
    bool getHasIJKExtent() const override { return m_hasIJKExtent; }
    bool getIsValid(long long i, long long j, long long k) const override;
    void getVec(long long i, long long j, long long k, double* out) override;
    void getVec(const IVector3D& ijk, double* out) override;
    void getVec(const long long* ijk, double* out) override;
    DVector3D getVec(long long i, long long j, long long k) override;
    DVector3D getVec(const IVector3D& ijk) override;
    DVector3D getVec(const long long* ijk) override;
    double getScalar(long long i, long long j, long long k) override;
    double getScalar(const IVector3D& ijk) override;
    double getScalar(const long long* ijk) override;
    void calculateMinMax() override;
    QVector<IStructredSolution*> getParentSolutionList() override;

    // Every value of the box, I fastest, into out (one per point): what
    // getScalar(i, j, k) gives, computed on the worker threads, each with a
    // scratch of its own, from the parents' values read straight from their
    // held arrays. False, with nothing written, unless the variable is a
    // formula without gradients of scalar parents that all keep their values.
    bool evaluateBox(double* out);
    // Evaluates every value of the box once, on the worker threads where
    // the formula allows (else through getScalar on this thread), and keeps
    // them: reads of the values answer from them from then on, and the held
    // values of the solution (CHeldSolutionValues) are these. They stay
    // kept (CFormulaValuesCache) for later solutions of the same variable,
    // block, time code and box, which read them from the start. For a pass
    // that reads the whole block again and again (an iso-surface's value
    // moved); call it before other threads read the solution. False, with
    // nothing kept, when memory is short.
    bool evaluateAll();
    const double* getEvaluatedValues() const override { return m_evaluated.get(); }

    // Whether the variable is a formula without gradients of scalar parents
    // only, which a CFormulaBoxEvaluator may evaluate.
    bool getIsFormulaOfScalars();
    // The direct parents, in the formula's name order.
    const QVector<IStructredSolution*>& getParents() const { return m_parents; }

    const CFieldExprCore& getCore() const { return m_core; }
    const QByteArray& getParentVectorFlags() const { return m_parentIsVector; }

private:
    // The values of a formula that reads its parents only through their
    // gradients, evaluated on the worker threads, each looking at stop
    // between rows; false, nothing written, for any other formula.
    bool evaluateGradientsOnThreads(double* out, const std::atomic<bool>& stop);

    // The finite range of a scalar formula, evaluated by rows on the worker
    // threads; false when the formula cannot be evaluated so.
    bool calculateFiniteRangeOnThreads();

    QVector<IStructredSolution*> m_parents;
    IVariable* m_variable = nullptr;  // not owned
    CFieldExprCore m_core;
    QByteArray m_parentIsVector;
    // Per parent, whether the formula reads its values (not only its
    // gradient, which comes from its gradient field): the others are not
    // read point by point.
    QByteArray m_parentIsRead;
    QVector<double> m_values;         // three per parent: the current point's values
    bool m_hasIJKExtent = false;
    long long m_parentCount = 0;
    // Plain pointers into the three lists above, which are never resized.
    IStructredSolution* const* m_pParents = nullptr;
    const char* m_pIsVector = nullptr;
    const char* m_pIsRead = nullptr;
    double* m_pValues = nullptr;
    // Every value of the box, once evaluateAll has run (here or for an
    // earlier solution of the same key, whose values the cache kept).
    std::shared_ptr<double> m_evaluated;
    SFormulaValuesKey m_valuesKey;
};
