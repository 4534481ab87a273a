// Feeds arbitrary text to the field-expression compiler and evaluates what
// compiles. Besides crashes and sanitizer reports it stops on broken
// invariants: an error outside the formula, a node reading slots it has not
// been given, a result outside the value array.
#include "variables/fieldexpr.h"
#include "variables/fieldexprgradientsource.h"
#include "variables/fieldexprnames.h"
#include "variables/fieldexprscratch.h"

#include <QSharedPointer>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace
{

// A fixed name table with a scalar (rank 0), two vectors (rank 1), one of them with a space in its
// name, and a tensor (rank 2), so formulas can mix ranks.
class CFuzzNames : public IFieldExprNames
{
public:
    int getNameCount() const override { return 4; }
    int findName(const QString& text, int& rank) const override
    {
        static const char* const names[] = {"P", "V", "T", "u v"};
        static const int ranks[] = {0, 1, 2, 1};
        for (int i = 0; i < 4; ++i)
            if (text == QLatin1String(names[i])) {
                rank = ranks[i];
                return i;
            }
        // Neither result here writes rank, so the caller keeps whatever it held before.
        return text == QLatin1String("X") ? 7 : -1;   // an index beyond the count
    }
};

class CFuzzGradients : public IFieldExprGradientSource
{
public:
    void getGradients(int request, qint64 point, double* out) const override
    {
        // Values vary with request, component and point: request 0 at point 3 gives -1.5 up to
        // 6.5.
        for (int i = 0; i < 9; ++i)
            out[i] = double(request + i) - 0.5 * double(point);
    }
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString formula = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    static const CFuzzNames names;
    QSharedPointer<CFieldExpr> expr(new CFieldExpr);
    if (!expr->compile(formula, &names)) {
        check(!expr->getIsValid());
        check(!expr->getErrorMessage().isEmpty());
        // The position counts QString's UTF-16 units, not input bytes, and may equal the size,
        // which marks the end of the text.
        check(expr->getErrorPosition() >= 0 && expr->getErrorPosition() <= formula.size());
        check(expr->getNodes().isEmpty() && expr->getGradientRequests().isEmpty());
        return 0;
    }

    const int slotCount = expr->getInitialSlots().size();
    for (const SFieldExprNode& node : expr->getNodes()) {
        check(node.count == 1 || node.count == 3 || node.count == 9);
        check(node.result >= 0 && node.result + node.count <= slotCount);
        // Operands must start below the node's own result, so evaluating in list order never reads
        // a later node's slot.
        check(node.a < node.result && node.b < node.result && node.c < node.result);
    }
    // Slots 0 to 11 hold the input values filled in below; a gradient takes three slots and must
    // not overlap them.
    for (int slot : expr->getGradientSlots())
        check(slot >= 12 && slot + 3 <= slotCount);
    // Rank 2 takes 9 slots, rank 1 takes 3 and a scalar 1; with 20 slots, a tensor result may
    // start no later than 11.
    const int width = expr->getResultRank() == 2 ? 9 : expr->getResultRank() == 1 ? 3 : 1;
    check(expr->getResultSlot() >= 0 && expr->getResultSlot() + width <= slotCount);

    CFieldExprScratch scratch;
    check(scratch.init(expr) == expr->getSerial());
    // Runs from -1.0 through 0 at slot 4 to 1.75, so operators meet negative, zero and positive
    // inputs.
    for (int i = 0; i < 12; ++i)
        scratch.values()[i] = 0.25 * i - 1.0;
    const CFuzzGradients gradients;
    double v[3];
    scratch.evalScalar(&gradients, 3);
    // The same scratch is evaluated again with no gradient source, even when the formula requests
    // gradients.
    scratch.evalVec(v, nullptr, 0);
    check(scratch.result() != nullptr);
    return 0;
}
