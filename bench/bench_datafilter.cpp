// Selecting a list of samples of a data filter: 5 * 10^4 of 10^5 samples
// selected anew, then the same list again (nothing changes, nothing is
// signalled), next to filling a std::vector<bool> from the same list.
#include "simulation/datafilter.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <vector>

namespace
{
constexpr qint64 kSamples = 100000;

class CBenchFilter : public CDataFilter
{
public:
    CBenchFilter() : CDataFilter(DATAFILTER_SOLUTION, -1, false) { setSampleCount(kSamples); applyFilter(-1, false); }
    void applyFilter(qint64 limit, bool notify) override { applyStandardFilter(limit, notify); }
    QVector<qint64> getDataIdList() const override { return {DataId::FilterType}; }
    QString getDataIdName(qint64 id) const override { return getCommonDataIdName(id); }
    QIcon getDataIdIcon(qint64) const override { return QIcon(); }
    double getSampleData(qint64, qint64) const override { return 999999.0; }
    QVector<double> getSampleData(qint64 id, QPoint range, bool visible) const override
    {
        return collectSampleData(id, range, visible);
    }
    using CDataFilter::getSampleData;
    QByteArray convertDataIdToByteArray(qint64) const override { return {}; }
    qint64 convertByteArrayToDataId(QByteArray) const override { return -1; }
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
