// CUnstructredSolutionVariable is the unstructured solution of a variable
// computed from other variables: each node's value is evaluated on access
// from the parents' values at the node. It owns one use of every parent; its
// own Dispose() deletes it.
#pragma once

#include "variables/fieldexprcore.h"

#include "model/fieldexprparentcontext.h"
#include "model/unstructredsolution.h"

#include <QByteArray>
#include <QVector>

class IVariable;

class CUnstructredSolutionVariable : public CUnstructredSolution
{
public:
    CUnstructredSolutionVariable(const QVector<ISolution*>& parents, long long variableId, long long simulationId,
                                 long long itemId, double timeCode,
                                 const QVector<SFieldExprParentContext>& contexts);
    ~CUnstructredSolutionVariable() override;

    void Dispose() override;

    // Reads every parent's value at the node into the gathering buffer; with
    // a grid, stored scalar parents may load their values through it.
    void gather(long long index, IGrid* grid);

    void Initialize() override;
    bool getIsInitialized() override;
    void getVec(const long long& index, double* out) override;
    DVector3D getVec(const long long& index) override;
    double getScalar(const long long& index) override;
    QPair<double, double> getRange(Axis_e axis, bool compute) override;
    double getScalarFromGrid(const long long& index, IGrid* grid) override;

    const CFieldExprCore& getCore() const { return m_core; }
    const QByteArray& getParentVectorFlags() const { return m_parentIsVector; }

private:
    QVector<ISolution*> m_parents;
    IVariable* m_variable = nullptr;  // not owned
    CFieldExprCore m_core;
    QByteArray m_parentIsVector;
    QVector<double> m_values;         // three per parent
    long long m_parentCount = 0;
    ISolution* const* m_pParents = nullptr;
    const char* m_pIsVector = nullptr;
    double* m_pValues = nullptr;
};
