// Eviction ordering of the memory manager: the order of the candidates by
// usage stamp (ties at 0 for never-used items and 1 after a counter reset),
// and a whole eviction pass over registered items.
#include "io/memorymanager.h"
#include "model/memoryitem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Stamps as a running program leaves them: a third never used, a third used
// before the last counter reset, the rest used since then, in distinct order.
QVector<long long> typicalStamps(int n)
{
    std::mt19937 random(12345);
    QVector<long long> stamps(n);
    long long next = 2;
    for (long long& stamp : stamps) {
        const int kind = random() % 3;
        stamp = kind < 2 ? kind : next++;
    }
    std::shuffle(stamps.begin(), stamps.end(), random);
    return stamps;
}

void BM_EvictionOrder(benchmark::State& state)
{
    const QVector<long long> stamps = typicalStamps(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CMemoryManager::EvictionOrder(stamps));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EvictionOrder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

class CBenchItem : public CMemoryItem
{
public:
    CBenchItem() { MemoryManager()->AddMemoryItem(this); }
    ~CBenchItem() override { MemoryManager()->RemoveMemoryItem(this); }
    long long MemoryUsage() const override { return m_loaded ? 1024 : 0; }
    long long MemoryRequired() const override { return 1024; }
    int Load() override
    {
        m_loaded = true;
        return TASK_SUCCESS;
    }
    void FreeMemory() override { m_loaded = false; }

private:
    bool m_loaded = false;
};

// Registers n loaded items with typical stamps and frees them all: the
// candidate scan, the ordering and the frees.
void BM_FreeAllCandidates(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QVector<long long> stamps = typicalStamps(n);
    std::vector<std::unique_ptr<CBenchItem>> items;
    for (int i = 0; i < n; ++i)
        items.push_back(std::make_unique<CBenchItem>());
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            MemoryManager()->LoadMemoryItem(items[i].get());
            items[i]->setUsageStamp(stamps[i]);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(MemoryManager()->FreeMemory(1024LL * n, true));
    }
}
BENCHMARK(BM_FreeAllCandidates)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The literal n-pass procedure the order is defined by, for comparison
// (quadratic: only the smaller size).
void BM_EvictionOrderBubblePasses(benchmark::State& state)
{
    const QVector<long long> stamps = typicalStamps(int(state.range(0)));
    for (auto _ : state) {
        QVector<int> order(stamps.size());
        std::iota(order.begin(), order.end(), 0);
        const int n = order.size();
        for (int pass = 0; pass < n; ++pass)
            for (int i = 0; i + 1 < n; ++i)
                if (stamps[order[i + 1]] <= stamps[order[i]])
                    std::swap(order[i], order[i + 1]);
        benchmark::DoNotOptimize(order);
    }
}
BENCHMARK(BM_EvictionOrderBubblePasses)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
