// The selectable manager's lookup by view, simulation and id over one pair of
// 10^5 selectables, with ids in registration order and with the list put out
// of id order, next to a linear scan of the same list.
#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <random>
#include <vector>

namespace
{
class CBenchSelectable : public CSelectable
{
public:
    CBenchSelectable(qint64 viewId, bool add) : CSelectable(1, 1, viewId, -1, false)
    {
        if (add) {
            SelectableManager()->addSelectable(this);
        }
    }
    ~CBenchSelectable() override { unregister(); }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
};

constexpr int kCount = 100000;

// Pair (view, 1) with kCount selectables; out of order: the helper-first
// pattern puts every tenth selectable after a larger id.
std::vector<std::unique_ptr<CBenchSelectable>> fill(qint64 viewId, bool outOfOrder)
{
    std::vector<std::unique_ptr<CBenchSelectable>> list;
    list.reserve(kCount);
    while (int(list.size()) < kCount) {
        auto owner = std::make_unique<CBenchSelectable>(viewId, !outOfOrder || list.size() % 10 != 0);
        if (outOfOrder && list.size() % 10 == 0) {
            list.push_back(std::make_unique<CBenchSelectable>(viewId, true));
            SelectableManager()->addSelectable(owner.get());
        }
        list.push_back(std::move(owner));
    }
    return list;
}

void lookups(benchmark::State& state, bool outOfOrder, bool scan)
{
    const qint64 view = 1000 + state.range(0);
    auto list = fill(view, outOfOrder);
    std::mt19937 random(7);
    const QVector<ISelectable*>& stored = SelectableManager()->getAllSimulationSelectableList(view, 1);
    for (auto _ : state) {
        const qint64 id = list[random() % list.size()]->getId();
        ISelectable* found = nullptr;
        if (scan) {
            for (ISelectable* s : stored) {
                if (s->getId() == id) {
                    found = s;
                    break;
                }
            }
        } else {
            found = SelectableManager()->getSelectable(view, 1, id);
        }
        benchmark::DoNotOptimize(found);
    }
}

void BM_LookupInOrder(benchmark::State& state) { lookups(state, false, false); }
void BM_LookupOutOfOrder(benchmark::State& state) { lookups(state, true, false); }
void BM_LinearScan(benchmark::State& state) { lookups(state, false, true); }
} // namespace

BENCHMARK(BM_LookupInOrder)->Arg(1);
BENCHMARK(BM_LookupOutOfOrder)->Arg(2);
BENCHMARK(BM_LinearScan)->Arg(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
