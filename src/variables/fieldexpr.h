// A formula of the field-expression language compiled once into a flat list of
// evaluation nodes over an array of value slots, plus the spatial gradients it
// needs; scratches (CFieldExprScratch) run it point by point.
#pragma once

#include <QList>
#include <QString>
#include <QVector>

class IFieldExprNames;
class CFieldExprParser;

// The computation a node performs; the numbers are part of the compiled form.
enum FieldExprNodeKind_e : quint8
{
    FieldExprAdd = 0,
    FieldExprSubtract = 1,
    FieldExprNegate = 2,
    FieldExprScale = 3,          // a (any rank) times the scalar b
    FieldExprDivide = 4,         // a (any rank) divided by the scalar b
    FieldExprModulo = 5,
    FieldExprPower = 6,
    FieldExprBuiltin1 = 7,       // one-argument scalar built-in, auxiliary = table index
    FieldExprBuiltin2 = 8,       // two-argument scalar built-in, auxiliary = table index
    FieldExprMag = 9,
    FieldExprDot = 10,
    FieldExprCross = 11,
    FieldExprOuter = 12,
    FieldExprVec = 13,
    FieldExprComponent = 14,     // auxiliary = component 0, 1 or 2
    FieldExprTrace = 15,
    FieldExprDet = 16,
    FieldExprNorm = 17,
    FieldExprTranspose = 18,
    FieldExprSym = 19,
    FieldExprSkew = 20,
    FieldExprEig = 21,
    FieldExprQ = 22,
    FieldExprLambda2 = 23,
    FieldExprVort = 24,
    FieldExprCosAngle = 25,
    FieldExprTensorVector = 26,
    FieldExprVectorTensor = 27,
    FieldExprTensorTensor = 28,
};

// One evaluation step: reads the operand slots, writes count values from result.
struct SFieldExprNode
{
    quint8 kind = 0;
    quint8 count = 1;            // components of the result: 1, 3 or 9
    qint32 a = -1;
    qint32 b = -1;
    qint32 c = -1;
    qint32 result = -1;
    qint32 aux = 0;
};

// A variable whose spatial gradient the formula needs.
struct SFieldExprDiffRequest
{
    int nameIndex = -1;
    int isVector = 0;            // 1: 9 slots of gradient tensor, 0: 3 slots of gradient vector
};

class CFieldExpr
{
public:
    CFieldExpr();

    // Compiles the formula against the names (which may be null). On failure the
    // node and gradient lists are empty and the error fields describe the first
    // error; on success the result slot and rank are set and the formula is valid.
    bool compile(const QString& formula, const IFieldExprNames* names);

    const QVector<SFieldExprNode>& getNodes() const { return m_nodes; }
    const QVector<double>& getInitialSlots() const { return m_initialSlots; }
    const QList<SFieldExprDiffRequest>& getGradientRequests() const { return m_gradientRequests; }
    const QList<int>& getGradientSlots() const { return m_gradientSlots; }
    int getErrorPosition() const { return m_errorPosition; }
    const QString& getErrorToken() const { return m_errorToken; }
    const QString& getErrorMessage() const { return m_errorMessage; }
    int getResultSlot() const { return m_resultSlot; }
    qint64 getSerial() const { return m_serial; }
    int getNameCount() const { return m_nameCount; }
    int getResultRank() const { return m_resultRank; }
    bool getIsValid() const { return m_valid; }
    // How many points' values take some kStretchOperations operations (at
    // least one point): the points a loop evaluates between two looks at a
    // stop flag, so that a formula of thousands of operations a point stops
    // as soon as one of a few.
    qint64 getStretchPoints() const;
    static constexpr qint64 kStretchOperations = qint64(1) << 15;

private:
    friend class CFieldExprParser;

    QVector<SFieldExprNode> m_nodes;
    QVector<double> m_initialSlots;  // 3 per name, then constants and results in creation order
    QList<SFieldExprDiffRequest> m_gradientRequests;
    QList<int> m_gradientSlots;      // first slot of each request's values
    int m_errorPosition = -1;        // 0-based character index, -1 when none
    QString m_errorToken;
    QString m_errorMessage;
    int m_resultSlot = -1;
    qint64 m_serial = 0;             // never reused, so scratches notice a recompile
    int m_nameCount = 0;
    int m_resultRank = 0;
    bool m_valid = false;
};
