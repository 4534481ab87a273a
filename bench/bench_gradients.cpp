// Warm, in-process kernels for tuning the velocity-gradient fields over a
// curved 192^3 block (about 7 million points), repeated in one process: the
// nine derivatives of the three velocity components kept (what the
// gradient-field cache computes for a formula with gradients); the
// Q-criterion's pass alone into an array written before (no fresh page), on
// one thread and on every core; and the vorticity and the Q-criterion as the
// cache computes them for those two variables' solutions (each its own pass
// over the tensors streamed row by row into fresh arrays, none kept), on one
// thread and on every core. The comparison with VTK's
// vtkGradientFilter asked for the same two quantities, each side in a fresh
// process through its own path and the values compared, is
// bench/compare_vtk.py.
#include "core/workerthreads.h"
#include "variables/gradientquantityfield.h"
#include "variables/structuredgradientfield.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

constexpr int kSize = 192;
constexpr long long kPoints = (long long)kSize * kSize * kSize;

struct SInput
{
    std::vector<double> x, y, z, u, v, w;
};

const SInput& input()
{
    static const SInput data = [] {
        SInput d;
        const double h = 1.0 / (kSize - 1);
        for (auto* a : {&d.x, &d.y, &d.z, &d.u, &d.v, &d.w})
            a->reserve(size_t(kPoints));
        for (int k = 0; k < kSize; ++k)
            for (int j = 0; j < kSize; ++j)
                for (int i = 0; i < kSize; ++i) {
                    const double x = i * h + 0.15 * std::sin(2 * j * h);
                    const double y = j * h + 0.1 * (i * h) * (i * h);
                    const double z = k * h + 0.05 * i * j * h * h;
                    d.x.push_back(x);
                    d.y.push_back(y);
                    d.z.push_back(z);
                    d.u.push_back(-y + std::sin(z));
                    d.v.push_back(x + 0.5 * z * z);
                    d.w.push_back(0.3 * x * y);
                }
        return d;
    }();
    return data;
}

enum { kKept, kQuantitiesSerial, kQuantities, kSlots };
const char* const kSlotNames[kSlots] = {"derivatives kept", "vorticity + Q, one thread", "vorticity + Q"};
double g_best[kSlots] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                         std::numeric_limits<double>::max()};
int g_threads[kSlots] = {0, 1, 0};

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The nine derivatives kept, as the gradient-field cache computes them for
// a formula with gradients.
void BM_DerivativesKept(benchmark::State& state)
{
    const SInput& d = input();
    const double* components[3] = {d.u.data(), d.v.data(), d.w.data()};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CStructuredGradientField field;
        if (!field.compute(IVector3D(kSize, kSize, kSize), d.x.data(), d.y.data(), d.z.data(), components, 3)) {
            state.SkipWithError("the gradient field could not be computed");
            break;
        }
        benchmark::DoNotOptimize(field.getComponentArray(2, 2));
        const double seconds = since(start);
        state.SetIterationTime(seconds);
        g_best[kKept] = std::min(g_best[kKept], seconds);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// The vorticity and the Q-criterion as the cache computes them for the
// solutions of the two variables: each its own pass over the tensors
// streamed run by run, into its arrays (three and one), none kept.
void quantities(benchmark::State& state, int slot)
{
    const SInput& d = input();
    const double* components[3] = {d.u.data(), d.v.data(), d.w.data()};
    const CGradientFieldBase::SThreads threads{g_threads[slot], false};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CGradientQuantityField vorticity(GradientScalarVorticity), q(GradientScalarQCriterion);
        if (!vorticity.computeStructured(IVector3D(kSize, kSize, kSize), d.x.data(), d.y.data(), d.z.data(),
                                         components, 3, threads)
            || !q.computeStructured(IVector3D(kSize, kSize, kSize), d.x.data(), d.y.data(), d.z.data(), components,
                                    3, threads)) {
            state.SkipWithError("the quantities could not be computed");
            break;
        }
        benchmark::DoNotOptimize(q.getArray(0));
        const double seconds = since(start);
        state.SetIterationTime(seconds);
        g_best[slot] = std::min(g_best[slot], seconds);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// The pass alone, on one thread (argument 1) and on every core (0): the
// Q-criterion of every point into an array written before, so that no
// page of it is new (what a quantity's computation runs, without the first
// writes of fresh memory).
void BM_QPassIntoWrittenArray(benchmark::State& state)
{
    const SInput& d = input();
    const double* components[3] = {d.u.data(), d.v.data(), d.w.data()};
    std::vector<double> q(size_t(kPoints), 1.0);
    double* out[3] = {q.data(), nullptr, nullptr};
    for (auto _ : state) {
        CStructuredGradientField::computeQuantity(GradientScalarQCriterion, IVector3D(kSize, kSize, kSize),
                                                  d.x.data(), d.y.data(), d.z.data(), components, 3,
                                                  {int(state.range(0)), false}, out);
        benchmark::DoNotOptimize(q.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_QuantitiesSerial(benchmark::State& state)
{
    quantities(state, kQuantitiesSerial);
}

void BM_Quantities(benchmark::State& state)
{
    quantities(state, kQuantities);
}

BENCHMARK(BM_DerivativesKept)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QPassIntoWrittenArray)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantitiesSerial)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Quantities)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The parallel computation fans out only from the application's thread.
    QCoreApplication app(argc, argv);
    input();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The fastest run of each benchmark that ran (a filter may leave some out).
    std::printf("best of each (warm):");
    const char* separator = " ";
    for (int slot = 0; slot < kSlots; ++slot) {
        if (g_best[slot] == std::numeric_limits<double>::max())
            continue;
        std::printf("%s%s on %d threads %.3f s", separator, kSlotNames[slot],
                    g_threads[slot] > 0 ? g_threads[slot] : CWorkerThreads::usableCount(), g_best[slot]);
        separator = ", ";
    }
    std::printf("\n");
    return 0;
}
