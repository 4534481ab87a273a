// Warm, in-process kernels for tuning the velocity-gradient quantities over a
// curved 192^3 block (about 7 million points): the gradient field of the
// three velocity components kept (the nine derivatives the gradient-field
// cache holds), then the vorticity magnitude and the Q-criterion of every
// point, serially and on every core; and the same two quantities from the
// tensors streamed run by run without keeping them; repeated in one
// process. The comparison with VTK's vtkGradientFilter, each side in a fresh
// process and values compared, is bench/compare_vtk.py.
#include "core/workerthreads.h"
#include "variables/gradientfieldgather.h"
#include "variables/gradientscalars.h"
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

double g_best[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::max()};
enum { kSerial, kParallel, kStreamed };

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Gradient field, then both quantities at every point; the sums keep the
// loops from being optimised away.
void run(benchmark::State& state, int threads, int slot)
{
    const SInput& d = input();
    const double* components[3] = {d.u.data(), d.v.data(), d.w.data()};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CStructuredGradientField field;
        field.setThreadCount(threads);
        if (!field.compute(IVector3D(kSize, kSize, kSize), d.x.data(), d.y.data(), d.z.data(), components, 3)) {
            state.SkipWithError("the gradient field could not be computed");
            break;
        }
        CGradientFieldGather gather;
        gather.hold(&field);
        double sum = 0.0;
        const double zero[3] = {0.0, 0.0, 0.0};
        for (long long p = 0; p < kPoints; ++p) {
            double t[9];
            gather.gather(p, t);
            sum += gradientScalarFromTensor(GradientScalarVorticityMagnitude, t, zero);
            sum += gradientScalarFromTensor(GradientScalarQCriterion, t, zero);
        }
        benchmark::DoNotOptimize(sum);
        const double seconds = since(start);
        state.SetIterationTime(seconds);
        g_best[slot] = std::min(g_best[slot], seconds);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// The tensors streamed to the two quantities, written into arrays kept
// between the iterations.
void BM_OrvelStreamed(benchmark::State& state)
{
    const SInput& d = input();
    const double* components[3] = {d.u.data(), d.v.data(), d.w.data()};
    std::vector<double> vorticity(static_cast<size_t>(kPoints)), q(static_cast<size_t>(kPoints));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CStructuredGradientField::computeTensors(
            IVector3D(kSize, kSize, kSize), d.x.data(), d.y.data(), d.z.data(), components, 3, 0,
            [&](qint64 first, qint64 count, const double* t) {
                const double zero[3] = {0.0, 0.0, 0.0};
                for (qint64 p = 0; p < count; ++p, t += 9) {
                    vorticity[size_t(first + p)] = gradientScalarFromTensor(GradientScalarVorticityMagnitude, t, zero);
                    q[size_t(first + p)] = gradientScalarFromTensor(GradientScalarQCriterion, t, zero);
                }
            });
        benchmark::DoNotOptimize(q.data());
        const double seconds = since(start);
        state.SetIterationTime(seconds);
        g_best[kStreamed] = std::min(g_best[kStreamed], seconds);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_OrvelSerial(benchmark::State& state)
{
    run(state, 1, kSerial);
}

void BM_OrvelAllCores(benchmark::State& state)
{
    run(state, 0, kParallel);
}

BENCHMARK(BM_OrvelSerial)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OrvelAllCores)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OrvelStreamed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The parallel computation fans out only from the application's thread.
    QCoreApplication app(argc, argv);
    input();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("best of each (warm): serial %.3f s, %d threads %.3f s, streamed on %d threads %.3f s\n",
                g_best[kSerial], CWorkerThreads::usableCount(), g_best[kParallel], CWorkerThreads::usableCount(),
                g_best[kStreamed]);
    return 0;
}
