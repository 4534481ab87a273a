// CFieldExprCore is the formula side of a solution computed from a variable's
// formula: it binds the compiled formula and an evaluation scratch, holds one
// cached gradient field per gradient request of the formula (taken where the
// request's parent solution lives), evaluates a point from the gathered
// parent values and answers the evaluator's gradient reads.
#pragma once

#include "variables/fieldexprgradientsource.h"
#include "variables/fieldexprscratch.h"

#include "model/fieldexprparentcontext.h"

#include <QSharedPointer>
#include <QString>
#include <QVector>

class CExpressionVariable;
class CFieldExpr;
class CGradientFieldGather;
class IVariable;

class CFieldExprCore : public IFieldExprGradientSource
{
public:
    // The value a formula that cannot be evaluated reads everywhere.
    static constexpr double DEFAULT_VALUE = 999999.0;

    CFieldExprCore() = default;
    ~CFieldExprCore() override;
    CFieldExprCore(const CFieldExprCore&) = delete;
    CFieldExprCore& operator=(const CFieldExprCore&) = delete;

    // name: the owner's class name, for messages.
    void init(const QString& name, IVariable* variable);
    // Acquires the gradient field of every gradient request; a request whose
    // name index has a context takes its field there, the others at the
    // given simulation, item and time code.
    void acquire(long long simulationId, long long itemId, double timeCode,
                 const QVector<SFieldExprParentContext>& contexts);
    // Gives every field back after the owner refused its size.
    void reject(long long itemId, qint64 pointCount);

    void loadScratch(const double* values, qint64 parentCount);
    bool getIsScratchUsable();
    double evalScalar(const double* values, qint64 parentCount, qint64 point);
    void evalVec(const double* values, qint64 parentCount, qint64 point, double* out);

    void getGradients(int request, qint64 point, double* out) const override;

    // Whether scratches of their own may evaluate the formula on other
    // threads: a usable formula that reads no gradients.
    bool getIsFormulaWithoutGradients();
    // The compiled formula, for those scratches; null when none.
    const QSharedPointer<const CFieldExpr>& getExpression() const { return m_expression; }

    IVariable* getVariable() const { return m_variable; }
    CExpressionVariable* getExpressionVariable() const { return m_expressionVariable; }
    int getGatherCount() const { return m_gathers.size(); }
    const CGradientFieldGather* getGather(int request) const { return m_gathers.value(request); }
    qint64 getGradientPointCount() const { return m_gradientPointCount; }
    bool getIsAcquired() const { return m_acquired; }
    bool getIsWarned() const { return m_warned; }

private:
    void releaseGathers();

    QString m_name;
    IVariable* m_variable = nullptr;                    // not owned
    CExpressionVariable* m_expressionVariable = nullptr;  // not owned
    QSharedPointer<const CFieldExpr> m_expression;
    CFieldExprScratch m_scratch;
    QVector<CGradientFieldGather*> m_gathers;         // owned, one per request
    QVector<int> m_requestIsVector;
    qint64 m_gradientPointCount = 0;
    bool m_acquired = false;
    bool m_warned = false;
};
