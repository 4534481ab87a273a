// Selecting a list of samples of a data filter: 5 * 10^4 of 10^5 samples
// selected anew, then the same list again (nothing changes, nothing is
// signalled), next to filling a std::vector<bool> from the same list.
#include "simulation/internal/plaindatafilter.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <vector>

namespace
{
// Times setSampleIsSelected on a bare filter, once with a list that differs from the current
// selection at every call and once with the list already in place, with a plain bit fill as the
// yardstick. The index lists are built before the timed loops, so only the selecting or filling is
// measured.
constexpr qint64 kSamples = 100000;

class CBenchFilter : public CPlainDataFilter
{
public:
    CBenchFilter() : CPlainDataFilter(DATAFILTER_SOLUTION, -1, -1, -1)
    {
        // The count comes first so that the filter is applied to all kSamples.
        setSampleCount(kSamples);
        applyFilter(-1, false);
    }
    QVector<qint64> getDataIdList() const override { return {DataId::FilterType}; }
};

// Every other sample.
QVector<qint64> halfList(qint64 offset)
{
    QVector<qint64> list;
    for (qint64 i = offset; i < kSamples; i += 2)
        list.append(i);
    return list;
}

void SelectNewList(benchmark::State& state)
{
    CBenchFilter filter;
    // The even and odd indices share no sample, so alternating them means no call meets the
    // selection it is about to make.
    const QVector<qint64> lists[2] = {halfList(0), halfList(1)};
    int which = 0;
    for (auto _ : state) {
        filter.setSampleIsSelected(lists[which], -1);
        which = 1 - which;
    }
    state.SetItemsProcessed(state.iterations() * lists[0].size());
}
BENCHMARK(SelectNewList)->Unit(benchmark::kMicrosecond);

void SelectSameListAgain(benchmark::State& state)
{
    CBenchFilter filter;
    const QVector<qint64> list = halfList(0);
    // Selected once before timing, so even the first timed call repeats it.
    filter.setSampleIsSelected(list, -1);
    for (auto _ : state)
        filter.setSampleIsSelected(list, -1);
    state.SetItemsProcessed(state.iterations() * list.size());
}
BENCHMARK(SelectSameListAgain)->Unit(benchmark::kMicrosecond);

void FillVectorBool(benchmark::State& state)
{
    const QVector<qint64> list = halfList(0);
    for (auto _ : state) {
        // Allocating and clearing the flags is part of the measured time.
        std::vector<bool> flags(size_t(kSamples), false);
        for (qint64 index : list)
            flags[size_t(index)] = true;
        benchmark::DoNotOptimize(flags);
    }
    state.SetItemsProcessed(state.iterations() * list.size());
}
BENCHMARK(FillVectorBool)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform in the QApplication constructor, so this has to be set before it; no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
