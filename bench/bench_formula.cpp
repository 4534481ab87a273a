// Cost per point of evaluating compiled formulas over 10^7 points, the way a
// computed solution does it: copy the point's variable values into the
// scratch, pull gradients through a gradient-field gather, evaluate. Each
// formula runs next to the same arithmetic written directly in C++, so the
// ratio shows what the node interpreter costs.
#include "variables/fieldexpr.h"
#include "variables/fieldexprgradientsource.h"
#include "variables/fieldexprnames.h"
#include "variables/fieldexprscratch.h"
#include "variables/gradientfield.h"
#include "variables/gradientfieldgather.h"
#include "variables/gradientscalars.h"

#include <benchmark/benchmark.h>

#include <QSharedPointer>

#include <cmath>
#include <random>
#include <vector>

namespace
{

// Each formula is compiled once before its timed loop. Then, for every point, loadPoint fills the
// scratch's value slots and the evaluation reads them, with gradients fetched through
// CBenchGradients from the gather. The direct versions read the same arrays, and both kinds sum
// their results so that the work can't be optimised away. The random input is one static SData
// shared by all benchmarks, built on first use outside the timed loops. perPoint turns the
// iteration count into time per point, the figure to compare within a pair.
const qint64 kPoints = 10000000;

// V, W vectors and s, t scalars, in that slot order.
class CBenchNames : public IFieldExprNames
{
public:
    int getNameCount() const override { return 4; }
    // The returned index is the name's slot and rank tells vector (1) from scalar (0): "s" gives
    // slot 2 with rank 0. An unknown name gives -1 and leaves rank untouched.
    int findName(const QString& text, int& rank) const override
    {
        const char* const names[] = {"V", "W", "s", "t"};
        for (int i = 0; i < 4; ++i)
            if (text == QLatin1String(names[i])) {
                rank = i < 2 ? 1 : 0;
                return i;
            }
        return -1;
    }
};

// Nine derivative arrays of one vector variable.
class CBenchGradientField : public IGradientField
{
public:
    // Indexed by 3 * component + axis, so the derivative of component 1 along axis 2 is in
    // arrays[5].
    std::vector<double> arrays[9];
    bool getIsValid() const override { return true; }
    qint64 getPointCount() const override { return kPoints; }
    int getComponentCount() const override { return 3; }
    void getGradient(qint64 point, int component, double* out) const override
    {
        for (int d = 0; d < 3; ++d)
            out[d] = arrays[3 * component + d][point];
    }
    const double* getComponentArray(int component, int axis) const override
    {
        return arrays[3 * component + axis].data();
    }
    qint64 getMemoryUsage() const override { return 9 * kPoints * 8; }
};

class CBenchGradients : public IFieldExprGradientSource
{
public:
    explicit CBenchGradients(const CGradientFieldGather& gather) : m_gather(gather) {}
    // The first argument is ignored because V is the only variable whose gradient these formulas
    // take.
    void getGradients(int, qint64 point, double* out) const override { m_gather.gather(point, out); }

private:
    // Held by reference, so the gather must outlive this adapter.
    const CGradientFieldGather& m_gather;
};

struct SData
{
    std::vector<double> v[3], w[3], s, t;
    CBenchGradientField gradient;
    CGradientFieldGather gather;

    SData()
    {
        // The fixed seed gives every run the same values, which keeps timings comparable between
        // runs.
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        auto fill = [&](std::vector<double>& a) {
            a.resize(kPoints);
            for (double& x : a)
                x = unit(rng);
        };
        for (int i = 0; i < 3; ++i) {
            fill(v[i]);
            fill(w[i]);
        }
        fill(s);
        fill(t);
        for (auto& a : gradient.arrays)
            fill(a);
        // Done after the fills, since resizing an array would invalidate pointers obtained from
        // getComponentArray. The gather is given the address of a member, so an SData must stay
        // where it was built.
        gather.hold(&gradient);
    }
};

SData& data()
{
    static SData d;
    return d;
}

QSharedPointer<const CFieldExpr> compile(const char* formula)
{
    // Static, so the names outlive every expression compiled against them.
    static const CBenchNames names;
    QSharedPointer<CFieldExpr> expr(new CFieldExpr);
    if (!expr->compile(QString::fromLatin1(formula), &names))
        qFatal("%s: %s", formula, qPrintable(expr->getErrorMessage()));
    return expr;
}

// Every name takes three consecutive values whatever its rank, so slot n starts at 3 * n: s (slot
// 2) is at 6 and t (slot 3) at 9. Scalars leave their other two places unwritten.
void loadPoint(const SData& d, double* values, qint64 i)
{
    values[0] = d.v[0][i]; values[1] = d.v[1][i]; values[2] = d.v[2][i];
    values[3] = d.w[0][i]; values[4] = d.w[1][i]; values[5] = d.w[2][i];
    values[6] = d.s[i];
    values[9] = d.t[i];
}

void perPoint(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kPoints);
    // The rate is points per second and kInvert flips it to seconds per point: 10^7 points in 0.05
    // s show as 5 ns. Call it after the timing loop, when the iteration count is final.
    state.counters["per_point"] = benchmark::Counter(double(state.iterations() * kPoints),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void runScalarFormula(benchmark::State& state, const char* formula)
{
    SData& d = data();
    CFieldExprScratch scratch;
    scratch.init(compile(formula));
    const CBenchGradients gradients(d.gather);
    for (auto _ : state) {
        double sum = 0.0;
        for (qint64 i = 0; i < kPoints; ++i) {
            loadPoint(d, scratch.values(), i);
            sum += scratch.evalScalar(&gradients, i);
        }
        benchmark::DoNotOptimize(sum);
    }
    perPoint(state);
}

void BM_FormulaMag(benchmark::State& state)
{
    runScalarFormula(state, "mag(<V>)");
}

void BM_DirectMag(benchmark::State& state)
{
    SData& d = data();
    for (auto _ : state) {
        double sum = 0.0;
        for (qint64 i = 0; i < kPoints; ++i)
            sum += std::sqrt(d.v[0][i] * d.v[0][i] + d.v[1][i] * d.v[1][i] + d.v[2][i] * d.v[2][i]);
        benchmark::DoNotOptimize(sum);
    }
    perPoint(state);
}

void BM_FormulaQOfGrad(benchmark::State& state)
{
    runScalarFormula(state, "q(grad(<V>))");
}

void BM_DirectQOfGrad(benchmark::State& state)
{
    SData& d = data();
    const double zero[3] = {0, 0, 0};
    for (auto _ : state) {
        double sum = 0.0;
        double g[9];
        for (qint64 i = 0; i < kPoints; ++i) {
            // The same gather as the formula's gradient source uses, so its cost is on both sides
            // of the ratio.
            d.gather.gather(i, g);
            sum += gradientScalarFromTensor(GradientScalarQCriterion, g, zero);
        }
        benchmark::DoNotOptimize(sum);
    }
    perPoint(state);
}

const char* const kBlend =
    "max(0,min(1,<s>))*<V> + (1-max(0,min(1,<s>)))*((1-<t>)*<W> + <t>*cross(<V>,<W>))";

void BM_FormulaNestedBlend(benchmark::State& state)
{
    SData& d = data();
    CFieldExprScratch scratch;
    scratch.init(compile(kBlend));
    for (auto _ : state) {
        double sum = 0.0;
        double out[3];
        for (qint64 i = 0; i < kPoints; ++i) {
            loadPoint(d, scratch.values(), i);
            // No gradient source is needed, as the blend contains no grad.
            scratch.evalVec(out, nullptr, i);
            sum += out[0] + out[1] + out[2];
        }
        benchmark::DoNotOptimize(sum);
    }
    perPoint(state);
}

void BM_DirectNestedBlend(benchmark::State& state)
{
    SData& d = data();
    for (auto _ : state) {
        double sum = 0.0;
        for (qint64 i = 0; i < kPoints; ++i) {
            // The clamp is computed once here, while the formula text spells it out twice.
            const double s = std::max(0.0, std::min(1.0, d.s[i])), t = d.t[i];
            const double v[3] = {d.v[0][i], d.v[1][i], d.v[2][i]};
            const double w[3] = {d.w[0][i], d.w[1][i], d.w[2][i]};
            const double c[3] = {v[1] * w[2] - w[1] * v[2], v[2] * w[0] - v[0] * w[2], v[0] * w[1] - w[0] * v[1]};
            for (int k = 0; k < 3; ++k)
                sum += s * v[k] + (1 - s) * ((1 - t) * w[k] + t * c[k]);
        }
        benchmark::DoNotOptimize(sum);
    }
    perPoint(state);
}

} // namespace

BENCHMARK(BM_FormulaMag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectMag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaQOfGrad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectQOfGrad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaNestedBlend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectNestedBlend)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
