// One thread's working copy of a compiled formula's value slots: the caller
// writes the names' values into the first slots, then evaluates one point.
#pragma once

#include <QSharedPointer>
#include <QVector>

class CFieldExpr;
class IFieldExprGradientSource;

class CFieldExprScratch
{
public:
    // Binds the scratch to the expression; returns the serial it was bound to,
    // -1 when the expression is missing or not valid.
    qint64 init(const QSharedPointer<const CFieldExpr>& expression);

    // True while the expression is valid and has not been recompiled since init.
    bool getIsValid() const;

    // The formula's value after eval (1, 3 or 9 doubles), or null.
    const double* result() const;

    // Runs the formula for one point; without a source every gradient is NaN.
    void eval(const IFieldExprGradientSource* source, qint64 point);

    // The value of a scalar formula or the length of a vector one; NaN otherwise.
    double evalScalar(const IFieldExprGradientSource* source, qint64 point);

    // What evalScalar without a source gives at count points, name p's
    // value at point q being names[p][q] (names 0 to nameCount - 1; the
    // slots of the others are left as they are); out[q] takes point q's.
    void evalScalars(int nameCount, const double* const* names, qint64 count, double* out);

    // The vector, or a scalar written three times; three NaN otherwise.
    void evalVec(double* out, const IFieldExprGradientSource* source, qint64 point);

    // The value slots; name i lives in 3i..3i+2 and is written by the caller.
    double* values() { return m_values.data(); }
    int valueCount() const { return m_values.size(); }

private:
    QSharedPointer<const CFieldExpr> m_expression;
    QVector<double> m_values;
    qint64 m_serial = -1;
};
