// CExpressionVariable is a calculated variable: a formula of the field-expression
// language over other variables. The formula is stored with stable reference
// tokens, so renaming and renumbering the variables it uses never break it.
#pragma once

#include "fieldexpr.h"
#include "fieldexprscratch.h"
#include "variable.h"

#include <QSharedPointer>
#include <QStringList>

#include <mutex>

// The names a formula may use and the variable ids they stand for.
struct SExpressionNameList
{
    QStringList names;
    QVector<long long> ids;
};

class CExpressionVariable : public IVariable
{
public:
    struct SFormulaCheck
    {
        int errorPosition = -1;
        QString errorToken;
        QString errorMessage;
        int rank = 0;
        bool usesGradients = false;
        QVector<long long> gradientVariableIds;
        long long firstParentId = -1;
    };

    CExpressionVariable(long long simulationId, bool registerIt);
    ~CExpressionVariable() override;

    static bool parseVariableToken(const QString& token, bool showSimulation, bool showTime,
                                   const SExpressionNameList& names, QPointF& reference);
    static QVector<QPointF> extractParents(const SExpressionNameList& names, const QString& formula,
                                           bool showSimulation, bool showTime);
    static SExpressionNameList buildNameList(const QVector<long long>& ids, bool showSimulation);
    static bool checkFormula(const QString& formula, const SExpressionNameList& names, bool showSimulation,
                             bool showTime, SFormulaCheck& result);
    static QString makeReferenceToken(QPointF reference);

    bool getIsExpression() const override { return true; }
    bool getNeedsGradients() const override;

    // Stores and compiles the formula; when it does not compile, the name and
    // the previous formula are kept and false is returned.
    bool setFormula(QString formula, bool showSimulation, bool showTime) override;

    // The formula as stored with its compiled form and references, to be
    // put back as it was: a formula that no longer compiles among them,
    // which setFormula would not store again.
    struct SFormulaState
    {
        QSharedPointer<const CFieldExpr> expression;
        bool valid = false;
        QVector<QPointF> references;
        bool showSimulation = false;
        bool showTime = false;
        QString storedFormula;
        qint32 position = POSITION_CONSTANT;
        qint32 type = 0;
    };
    SFormulaState getFormulaState() const;
    // Puts the state back; the variables made of this one follow it.
    void restoreFormulaState(const SFormulaState& state);
    QString getFormula(bool showSimulation, bool showTime) const override;

    QByteArray saveIdentification(long long ownSimulationId = -1) const override;
    bool isMatchIdentification(QByteArray bytes, long long ownSimulationId = -1) const override;
    void variableIdChanged(long long oldId, long long newId) override;

    double getScalar() override;
    double getScalar(const double* inputs, long long count, bool inputsAreTriples) override;
    void getVec(double* out) override;
    void getVec(const double* inputs, long long count, bool inputsAreTriples, double* out) override;
    using IVariable::getVec;

    QVector<long long> getDiffRequestVarIds(const SFieldExprDiffRequest& request) const;
    // The compiled formula, to be evaluated with a scratch of the caller's own.
    QSharedPointer<const CFieldExpr> getCompiledExpression() const;
    bool getShowSimulation() const { return m_showSimulation; }
    bool getShowTime() const { return m_showTime; }

    virtual QString getStoredFormula() const { return m_storedFormula; }

    QVector<long long> m_CandidateIdList;

private:
    void loadInputs(const double* inputs, long long count, bool inputsAreTriples);
    QString indexedFormula() const;

    QSharedPointer<const CFieldExpr> m_expression;
    CFieldExprScratch m_scratch;
    mutable std::mutex m_mutex;
    QString m_storedFormula;
    bool m_showSimulation = false;
    bool m_showTime = false;
};
