// The drawable registry's lookups by id (a colour legend finding its drawable,
// a pick finding the drawable under the cursor) against the number of
// drawables registered; they should not grow with it.

#include "simulation/drawable.h"
#include "simulation/drawablemanager.h"
#include "support/stubdrawable.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using CBenchDrawable = CStubDrawable;

// Registers n drawables spread over 4 views and 8 simulations.
struct SFilledRegistry
{
    explicit SFilledRegistry(qint64 n)
    {
        for (qint64 k = 0; k < n; ++k) {
            drawables.push_back(std::make_unique<CBenchDrawable>(k, k % 8));
            registry.addDrawable(k % 4, k % 8, drawables.back().get());
        }
    }
    CDrawableManager registry;
    std::vector<std::unique_ptr<CBenchDrawable>> drawables;
};

void BM_GetDrawableById(benchmark::State& state)
{
    const qint64 n = state.range(0);
    SFilledRegistry filled(n);
    qint64 id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(filled.registry.getDrawable(id));
        id = (id + 7919) % n;
    }
}
BENCHMARK(BM_GetDrawableById)->RangeMultiplier(10)->Range(100, 100000);

void BM_GetDrawableInViewAndSimulation(benchmark::State& state)
{
    const qint64 n = state.range(0);
    SFilledRegistry filled(n);
    qint64 id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(filled.registry.getDrawable(id % 4, id % 8, id));
        id = (id + 7919) % n;
    }
}
BENCHMARK(BM_GetDrawableInViewAndSimulation)->RangeMultiplier(10)->Range(100, 100000);

} // namespace

BENCHMARK_MAIN();
