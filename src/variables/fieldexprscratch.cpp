// Point-by-point evaluation of a compiled formula over one thread's value slots.
#include "variables/fieldexprscratch.h"

#include "variables/fieldexpr.h"
#include "variables/fieldexprgradientsource.h"
#include "variables/gradientscalars.h"
#include "variables/internal/fieldexprtables.h"

#include <cmath>
#include <limits>

namespace
{

// Runs a compiled formula as a list of nodes over one flat array of doubles, where name p owns
// slots 3p to 3p+2 and each node reads operand slots and writes result slots. init copies the
// expression's initial slots into m_values; the caller then writes the names' values, and eval
// fills the gradient slots before running the nodes in order. evalScalar and evalVec wrap eval and
// read the result by its rank. evalScalars takes whole arrays of name values instead, with a plain
// loop for one-operation formulas. Evaluation needs the serial taken at init to still match the
// expression's.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

inline double sumOfSquares(const double* x, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += x[i] * x[i];
    return sum;
}

// out[q] = op(a, b) at count points, each operand an array of the points'
// values or one constant.
template <class Op>
void overArrays(const double* a, double ca, const double* b, double cb, qint64 count, double* out, Op op)
{
    // A null array pointer means the operand is the constant beside it. Testing this once, outside
    // the loops, keeps the per-point work down to the operation itself.
    if (a && b) {
        for (qint64 q = 0; q < count; ++q)
            out[q] = op(a[q], b[q]);
    } else if (a) {
        for (qint64 q = 0; q < count; ++q)
            out[q] = op(a[q], cb);
    } else if (b) {
        for (qint64 q = 0; q < count; ++q)
            out[q] = op(ca, b[q]);
    } else {
        const double value = op(ca, cb);
        for (qint64 q = 0; q < count; ++q)
            out[q] = value;
    }
}

// A formula of a single scalar sum, difference, product or quotient of names
// and constants (the velocity over the density, U = RU / R) run as one loop
// over the arrays, the same operation point by point without the
// interpreter's steps; false for any other formula. v holds the slots.
bool runSingleOperation(const SFieldExprNode& node, const double* v, int nameCount, const double* const* names,
                        qint64 count, double* out)
{
    // A count above 1 is a vector or tensor operation, and a negative slot is an operand the node
    // does not have; both are left to runNode.
    if (node.count != 1 || node.a < 0 || node.b < 0)
        return false;
    const auto operand = [&](int slot, double& constant) -> const double* {
        constant = v[slot];
        // Slots below 3 * nameCount belong to loaded names: slot 7 is name 2, since 7 / 3 = 2. Any
        // of a name's three slots may stand for it because evalScalars gives all three the same
        // value. Higher slots keep one value for all the points, as the only node writes none but
        // its own result.
        return slot < 3 * nameCount ? names[slot / 3] : nullptr;
    };
    double ca = 0.0, cb = 0.0;
    const double* a = operand(node.a, ca);
    const double* b = operand(node.b, cb);
    switch (node.kind) {
    case FieldExprAdd:
        overArrays(a, ca, b, cb, count, out, [](double x, double y) { return x + y; });
        return true;
    case FieldExprSubtract:
        overArrays(a, ca, b, cb, count, out, [](double x, double y) { return x - y; });
        return true;
    case FieldExprScale:
        overArrays(a, ca, b, cb, count, out, [](double x, double y) { return x * y; });
        return true;
    case FieldExprDivide:
        overArrays(a, ca, b, cb, count, out, [](double x, double y) { return x / y; });
        return true;
    default:
        return false;
    }
}

// Operand slots are offsets into v, and a negative one becomes null, so a node must carry the
// operands its kind reads. Tensors are stored by rows: component (i, j) is at 3 * i + j.
void runNode(const SFieldExprNode& node, double* v)
{
    const double* a = node.a >= 0 ? v + node.a : nullptr;
    const double* b = node.b >= 0 ? v + node.b : nullptr;
    double* out = v + node.result;
    const int n = node.count;
    switch (node.kind) {
    case FieldExprAdd:
        for (int i = 0; i < n; ++i) out[i] = a[i] + b[i];
        break;
    case FieldExprSubtract:
        for (int i = 0; i < n; ++i) out[i] = a[i] - b[i];
        break;
    case FieldExprNegate:
        for (int i = 0; i < n; ++i) out[i] = -a[i];
        break;
    case FieldExprScale: {
        // The factor is read before the loop, so a result that shares its slot cannot change it
        // between components.
        const double s = b[0];
        for (int i = 0; i < n; ++i) out[i] = a[i] * s;
        break;
    }
    case FieldExprDivide: {
        const double s = b[0];
        for (int i = 0; i < n; ++i) out[i] = a[i] / s;
        break;
    }
    case FieldExprModulo:
        // fmod keeps the sign of the dividend: -7 modulo 3 gives -1, not 2.
        out[0] = b[0] == 0.0 ? kNaN : std::fmod(a[0], b[0]);
        break;
    case FieldExprPower:
        out[0] = std::pow(a[0], b[0]);
        break;
    case FieldExprBuiltin1:
        // aux is used as a table index without a range check, so the node must name an entry that
        // has a one-argument function.
        out[0] = FieldExprTables::builtins()[node.aux].function1(a[0]);
        break;
    case FieldExprBuiltin2:
        out[0] = FieldExprTables::builtins()[node.aux].function2(a[0], b[0]);
        break;
    case FieldExprMag:
        out[0] = std::sqrt(sumOfSquares(a, 3));
        break;
    case FieldExprDot:
        out[0] = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        break;
    case FieldExprCross: {
        // All three components are computed before any is stored; with a result over an operand's
        // slots, storing x first would spoil y and z.
        const double x = a[1] * b[2] - b[1] * a[2];
        const double y = a[2] * b[0] - a[0] * b[2];
        const double z = a[0] * b[1] - b[0] * a[1];
        out[0] = x; out[1] = y; out[2] = z;
        break;
    }
    case FieldExprOuter:
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                out[3 * i + j] = a[i] * b[j];
        break;
    case FieldExprVec: {
        const double x = a[0], y = b[0], z = v[node.c];
        out[0] = x; out[1] = y; out[2] = z;
        break;
    }
    case FieldExprComponent:
        // aux counts from the operand's first slot, so 4 in a tensor picks the middle of its
        // diagonal.
        out[0] = a[node.aux];
        break;
    case FieldExprTrace:
        out[0] = a[0] + a[4] + a[8];
        break;
    case FieldExprDet:
        // Expansion along the first row; a diagonal tensor of 2, 3 and 4 gives 2 * (3 * 4) = 24.
        out[0] = a[0] * (a[4] * a[8] - a[7] * a[5]) - a[1] * (a[8] * a[3] - a[5] * a[6])
               + a[2] * (a[3] * a[7] - a[6] * a[4]);
        break;
    case FieldExprNorm:
        out[0] = std::sqrt(sumOfSquares(a, 9));
        break;
    case FieldExprTranspose: {
        // The copy is needed if the result shares the operand's slots: writing slot 1 directly
        // would lose the value slot 3 still has to receive.
        double t[9];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                t[3 * i + j] = a[3 * j + i];
        for (int i = 0; i < 9; ++i) out[i] = t[i];
        break;
    }
    case FieldExprSym:
    case FieldExprSkew: {
        // The sign selects the symmetric or the antisymmetric half. With a[1] = 4 and a[3] = 2,
        // the first gives 3 in both slots, the second 1 and -1.
        const double sign = node.kind == FieldExprSym ? 1.0 : -1.0;
        double t[9];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                t[3 * i + j] = (a[3 * i + j] + sign * a[3 * j + i]) * 0.5;
        for (int i = 0; i < 9; ++i) out[i] = t[i];
        break;
    }
    case FieldExprEig: {
        // The solver takes a symmetric matrix, so the eigenvalues are those of the operand's
        // symmetric part. If it fails, all three components become NaN.
        double s[9];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                s[3 * i + j] = (a[3 * i + j] + a[3 * j + i]) * 0.5;
        double e[3];
        if (symmetricEigenvalues3(s, e)) {
            out[0] = e[0]; out[1] = e[1]; out[2] = e[2];
        } else {
            out[0] = out[1] = out[2] = kNaN;
        }
        break;
    }
    case FieldExprQ: {
        // Half the difference between the squared norms of the antisymmetric and symmetric parts.
        // A pure rotation with a[1] = -1 and a[3] = 1 has omega 2 and strain 0, giving 1; a simple
        // shear with only a[1] = 2 has 2 and 2, giving 0.
        double omega = 0.0, strain = 0.0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const double s = (a[3 * i + j] + a[3 * j + i]) * 0.5;
                const double w = (a[3 * i + j] - a[3 * j + i]) * 0.5;
                strain += s * s;
                omega += w * w;
            }
        out[0] = 0.5 * (omega - strain);
        break;
    }
    case FieldExprLambda2:
        out[0] = lambda2FromGradient(a);
        break;
    case FieldExprVort: {
        // This is the curl when row i holds the derivatives of component i; a gradient stored the
        // other way round would flip all three signs.
        const double x = a[7] - a[5], y = a[2] - a[6], z = a[3] - a[1];
        out[0] = x; out[1] = y; out[2] = z;
        break;
    }
    case FieldExprCosAngle: {
        const double la = std::sqrt(sumOfSquares(a, 3));
        const double lb = std::sqrt(sumOfSquares(b, 3));
        // A vector of almost no length has no direction, so the cosine is set to 0 instead of
        // dividing by nearly zero. A NaN length fails both comparisons and still yields NaN.
        out[0] = (la < 1e-30 || lb < 1e-30) ? 0.0 : (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
        break;
    }
    case FieldExprTensorVector: {
        double t[3];
        for (int i = 0; i < 3; ++i)
            t[i] = a[3 * i] * b[0] + a[3 * i + 1] * b[1] + a[3 * i + 2] * b[2];
        out[0] = t[0]; out[1] = t[1]; out[2] = t[2];
        break;
    }
    case FieldExprVectorTensor: {
        double t[3];
        // The vector stands on the left, so each component sums down a column, with steps of 3 in
        // b; the tensor-vector case above sums along a row.
        for (int j = 0; j < 3; ++j)
            t[j] = a[0] * b[j] + a[1] * b[3 + j] + a[2] * b[6 + j];
        out[0] = t[0]; out[1] = t[1]; out[2] = t[2];
        break;
    }
    case FieldExprTensorTensor: {
        double t[9];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                t[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
        for (int i = 0; i < 9; ++i) out[i] = t[i];
        break;
    }
    default:
        // An unhandled kind leaves its result slots holding whatever they held before.
        break;
    }
}

} // namespace

qint64 CFieldExprScratch::init(const QSharedPointer<const CFieldExpr>& expression)
{
    m_expression = expression;
    if (expression && expression->getIsValid()) {
        m_values = expression->getInitialSlots();
        // Qt vectors share their buffer until one is written; detaching here gives this scratch
        // its own slots before any evaluation starts.
        m_values.detach();
        m_serial = expression->getSerial();
    } else {
        m_values.clear();
        m_serial = -1;
    }
    return m_serial;
}

bool CFieldExprScratch::getIsValid() const
{
    // The serial catches a recompile behind the same pointer, after which these slots may no
    // longer match the nodes' layout.
    return m_expression && m_expression->getIsValid() && m_expression->getSerial() == m_serial;
}

const double* CFieldExprScratch::result() const
{
    if (!getIsValid() || m_expression->getResultSlot() < 0)
        return nullptr;
    // Points into m_values, so the next eval overwrites what it shows and a new init may leave it
    // dangling.
    return m_values.constData() + m_expression->getResultSlot();
}

void CFieldExprScratch::eval(const IFieldExprGradientSource* source, qint64 point)
{
    if (!getIsValid())
        return;
    double* v = m_values.data();
    const CFieldExpr& expr = *m_expression;
    const QList<SFieldExprDiffRequest>& requests = expr.getGradientRequests();
    const QList<int>& gradientSlots = expr.getGradientSlots();
    for (int k = 0; k < requests.size(); ++k) {
        // Request k and gradient slot k belong together; both lists are walked by the same index.
        double* destination = v + gradientSlots.at(k);
        if (source) {
            source->getGradients(k, point, destination);
        } else {
            // A vector's gradient takes nine slots and a scalar's three. Filling them all with NaN
            // keeps gradients of an earlier point from leaking into this one.
            const int n = requests.at(k).isVector ? 9 : 3;
            for (int i = 0; i < n; ++i)
                destination[i] = kNaN;
        }
    }
    // List order matters: a node may read slots that an earlier node has just written.
    for (const SFieldExprNode& node : expr.getNodes())
        runNode(node, v);
}

double CFieldExprScratch::evalScalar(const IFieldExprGradientSource* source, qint64 point)
{
    if (!getIsValid() || m_expression->getResultSlot() < 0 || m_values.isEmpty())
        return kNaN;
    eval(source, point);
    const double* r = m_values.constData() + m_expression->getResultSlot();
    switch (m_expression->getResultRank()) {
    case 0: return r[0];
    case 1: return std::sqrt(sumOfSquares(r, 3));
    default: return kNaN;
    }
}

void CFieldExprScratch::evalScalars(int nameCount, const double* const* names, qint64 count, double* out)
{
    // Rare cases go through evalScalar point by point, which repeats the checks and supplies NaN
    // for gradients. The names are loaded only if there are slots to take them; the caller keeps 3
    // * nameCount within valueCount.
    if (!getIsValid() || m_expression->getResultSlot() < 0 || m_values.isEmpty()
        || !m_expression->getGradientRequests().isEmpty()) {
        for (qint64 q = 0; q < count; ++q) {
            if (!m_values.isEmpty())
                for (int p = 0; p < nameCount; ++p)
                    m_values[3 * p] = m_values[3 * p + 1] = m_values[3 * p + 2] = names[p][q];
            out[q] = evalScalar(nullptr, 0);
        }
        return;
    }
    // The checks above once for all the points.
    double* v = m_values.data();
    const QVector<SFieldExprNode>& nodes = m_expression->getNodes();
    const SFieldExprNode* node = nodes.constData();
    const int nodeCount = nodes.size();
    const double* r = v + m_expression->getResultSlot();
    const int rank = m_expression->getResultRank();
    // The shortcut applies only if the single node writes the formula's result itself. It fills
    // out without touching the slots, so result() does not show its last point.
    if (nodeCount == 1 && rank == 0 && node[0].result == m_expression->getResultSlot()
        && runSingleOperation(node[0], v, nameCount, names, count, out))
        return;
    for (qint64 q = 0; q < count; ++q) {
        for (int p = 0; p < nameCount; ++p)
            v[3 * p] = v[3 * p + 1] = v[3 * p + 2] = names[p][q];
        for (int n = 0; n < nodeCount; ++n)
            runNode(node[n], v);
        // r stays valid throughout because nothing in the loop resizes m_values; each pass of the
        // nodes refreshes what it points to.
        out[q] = rank == 0 ? r[0] : (rank == 1 ? std::sqrt(sumOfSquares(r, 3)) : kNaN);
    }
}

void CFieldExprScratch::evalVec(double* out, const IFieldExprGradientSource* source, qint64 point)
{
    if (!getIsValid() || m_expression->getResultSlot() < 0 || m_values.isEmpty()) {
        out[0] = out[1] = out[2] = kNaN;
        return;
    }
    eval(source, point);
    const double* r = m_values.constData() + m_expression->getResultSlot();
    switch (m_expression->getResultRank()) {
    case 0:
        out[0] = out[1] = out[2] = r[0];
        break;
    case 1:
        out[0] = r[0]; out[1] = r[1]; out[2] = r[2];
        break;
    default:
        out[0] = out[1] = out[2] = kNaN;
        break;
    }
}
