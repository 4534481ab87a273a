// Parameter pack throughput: setting, reading, saving and comparing 10^4
// keys spread over three levels of subjects (10 x 10 x 10 subjects, 10 keys
// in each innermost one).
#include "core/datapack.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// Each benchmark isolates one operation of CDataPack over the same 10^4 keys, so their times can
// be set against one another. The key list is built on first use and then shared, and filledPack
// supplies the ready packs outside the timed loops. Item rates count keys, while saving and
// loading report bytes.
const QStringList& keys()
{
    // The last digit varies fastest, from Zone0.BC0.Face0.Value0 to Zone9.BC9.Face9.Value9;
    // BM_Compare relies on which key is last.
    static const QStringList list = [] {
        QStringList out;
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b)
                for (int c = 0; c < 10; ++c)
                    for (int k = 0; k < 10; ++k)
                        out << QStringLiteral("Zone%1.BC%2.Face%3.Value%4").arg(a).arg(b).arg(c).arg(k);
        return out;
    }();
    return list;
}

CDataPack filledPack()
{
    CDataPack pack;
    // Values run from 1 to 10000 in key order, so none equals the 0.0 passed beside it.
    double v = 1.0;
    for (const QString& key : keys())
        pack.setParameter(key, v++, 0.0);
    return pack;
}

void BM_Set(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh pack each time makes every call insert a new key; destroying the pack is timed
        // too.
        CDataPack pack;
        double v = 1.0;
        for (const QString& key : keys())
            pack.setParameter(key, v++, 0.0);
        benchmark::DoNotOptimize(pack);
    }
    state.SetItemsProcessed(state.iterations() * keys().size());
}
BENCHMARK(BM_Set)->Unit(benchmark::kMillisecond);

void BM_Overwrite(benchmark::State& state)
{
    CDataPack pack = filledPack();
    // The stored values start as whole numbers and v as 0.5, then rises by 1 a pass, so every
    // write changes the value.
    double v = 0.5;
    for (auto _ : state) {
        for (const QString& key : keys())
            pack.setParameter(key, v, 0.0);
        v += 1.0;
    }
    state.SetItemsProcessed(state.iterations() * keys().size());
}
BENCHMARK(BM_Overwrite)->Unit(benchmark::kMillisecond);

void BM_Get(benchmark::State& state)
{
    const CDataPack pack = filledPack();
    for (auto _ : state) {
        // The sum, 50005000 for a full pack, uses every value read, so the reads cannot be
        // optimised away.
        double sum = 0.0;
        for (const QString& key : keys())
            sum += pack.getParameterDouble(key, 0.0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * keys().size());
}
BENCHMARK(BM_Get)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state)
{
    const CDataPack pack = filledPack();
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray out = pack.saveToByteArray();
        // The pack does not change, so the size from the last pass stands for all of them.
        bytes = size_t(out.size());
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
    // Saved once before the loop, so only loading into an empty pack is timed.
    const QByteArray bytes = filledPack().saveToByteArray();
    for (auto _ : state) {
        CDataPack pack;
        benchmark::DoNotOptimize(pack.loadFromByteArray(bytes, 1.0));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Compare(benchmark::State& state)
{
    const CDataPack a = filledPack();
    CDataPack b = filledPack();
    // This key held 10000 in both packs, so every comparison yields false, and one going in key
    // order must first pass the other 9999 values.
    b.setParameter(keys().last(), -1.0, 0.0); // differ in the last value only
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_Compare)->Unit(benchmark::kMillisecond);

void BM_Copy(benchmark::State& state)
{
    const CDataPack pack = filledPack();
    for (auto _ : state) {
        // The copy is destroyed inside the loop, so its release counts as well.
        CDataPack copy(pack);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);

} // namespace

// The macro supplies main, so no Qt application object is created here.
BENCHMARK_MAIN();
