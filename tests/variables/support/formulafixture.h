// Small stand-ins for the callers of a compiled formula: a list of named
// variables with their ranks, and a gradient source that hands out fixed
// gradients per variable.
#pragma once

#include "variables/fieldexpr.h"
#include "variables/fieldexprgradientsource.h"
#include "variables/fieldexprnames.h"

#include <QHash>
#include <QString>
#include <QVector>

class CTestNames : public IFieldExprNames
{
public:
    struct SName
    {
        QString text;
        int rank;
    };

    explicit CTestNames(const QVector<SName>& names) : m_names(names) {}

    int getNameCount() const override { return m_names.size(); }
    int findName(const QString& text, int& rank) const override;

private:
    QVector<SName> m_names;
};

// Gives every request of a compiled formula the gradient stored for its
// variable's name index, and counts the calls.
class CTestGradientSource : public IFieldExprGradientSource
{
public:
    CTestGradientSource(const CFieldExpr& expr, const QHash<int, QVector<double>>& gradients)
        : m_expr(expr), m_gradients(gradients) {}

    void getGradients(int request, qint64 point, double* out) const override;

    mutable int calls = 0;

private:
    const CFieldExpr& m_expr;
    QHash<int, QVector<double>> m_gradients;
};
