// Value access through a pack of 500 structured blocks (10 x 10 x 5 blocks of
// 9^3 points sharing their interface planes): every point of the pack's box in
// storage order, and points in random order. The same reads through a plain
// scan of the block list in order (what a pack without its lookup table would
// do) run alongside, so the report shows the ratio.
#include "io/dataservices.h"
#include "model/solutiondoubleprecision.h"
#include "model/solutionpack.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kBlocksI = 10, kBlocksJ = 10, kBlocksK = 5;
constexpr int kSide = 9;

// A block that stays alive while packs built over it come and go.
class CBenchBlock : public CSolutionDoublePrecision
{
public:
    void Dispose() override {}
};

struct SBlocks
{
    std::vector<std::unique_ptr<CBenchBlock>> owned;
    QVector<IStructredSolution*> list;

    SBlocks()
    {
        installDataServices();
        for (int bk = 0; bk < kBlocksK; ++bk)
            for (int bj = 0; bj < kBlocksJ; ++bj)
                for (int bi = 0; bi < kBlocksI; ++bi) {
                    auto block = std::make_unique<CBenchBlock>();
                    const IVector3D offset(1 + bi * (kSide - 1), 1 + bj * (kSide - 1), 1 + bk * (kSide - 1));
                    block->setData(QStringLiteral("memory"), 0, 0, IVector3D(kSide, kSide, kSide), offset);
                    const long long n = kSide * kSide * kSide;
                    block->allocateMemory(n);
                    for (long long p = 0; p < n; ++p)
                        block->getDoubleData()[p] = double(list.size()) + p * 1e-6;
                    list.append(block.get());
                    owned.push_back(std::move(block));
                }
    }
};

SBlocks& blocks()
{
    static SBlocks instance;
    return instance;
}

std::vector<IVector3D> boxPoints(const IStructredSolution& pack, bool shuffled)
{
    std::vector<IVector3D> points;
    const IVector3D first = pack.getFirstIJK();
    const IVector3D last = pack.getLastIJK();
    for (long long k = first.z; k <= last.z; ++k)
        for (long long j = first.y; j <= last.y; ++j)
            for (long long i = first.x; i <= last.x; ++i)
                points.emplace_back(i, j, k);
    if (shuffled)
        std::shuffle(points.begin(), points.end(), std::mt19937(20261216));
    return points;
}

double scanListScalar(const QVector<IStructredSolution*>& list, const IVector3D& p)
{
    for (IStructredSolution* block : list)
        if (block->getIsValid(p.x, p.y, p.z))
            return block->getScalar(p.x, p.y, p.z);
    return 0.0;
}

void BM_PackAccess(benchmark::State& state)
{
    CSolutionPack pack(blocks().list);
    const std::vector<IVector3D> points = boxPoints(pack, state.range(0) != 0);
    for (auto _ : state) {
        double sum = 0;
        for (const IVector3D& p : points)
            sum += pack.getScalar(p.x, p.y, p.z);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points.size()));
}
BENCHMARK(BM_PackAccess)->ArgName("random")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ListScanAccess(benchmark::State& state)
{
    CSolutionPack pack(blocks().list);
    const std::vector<IVector3D> points = boxPoints(pack, state.range(0) != 0);
    const QVector<IStructredSolution*>& list = blocks().list;
    for (auto _ : state) {
        double sum = 0;
        for (const IVector3D& p : points)
            sum += scanListScalar(list, p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points.size()));
}
BENCHMARK(BM_ListScanAccess)->ArgName("random")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Building the pack (and its lookup table), as every whole-item lookup does.
void BM_PackBuild(benchmark::State& state)
{
    for (auto _ : state) {
        CSolutionPack pack(blocks().list);
        benchmark::DoNotOptimize(pack.getBlockCount());
    }
}
BENCHMARK(BM_PackBuild)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
