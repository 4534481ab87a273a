// What a durable save of a 2.5 MB case costs: CCheckedSave (a new file
// beside the old one, synced with its folder before and after the rename)
// next to the same bytes through QSaveFile's rename without a sync, the way
// saves went before, and next to CCheckedSave over a file with a second hard
// link, which is written over in place once its copy is synced. The files
// live in a folder of the current directory's file system (run it from the
// disk the cases are on: a tmpfs makes every sync free). The "idle" rows
// time one save after the disk has written everything before it, as a user
// saves now and then; the others save back to back, where a save without a
// sync is held up by the writing of the ones before it.
#include "core/checkedsave.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace
{

const QByteArray& caseBytes()
{
    static const QByteArray bytes = [] {
        QByteArray b(2500000, Qt::Uninitialized);
        for (int n = 0; n < b.size(); ++n)
            b[n] = char((n * 2654435761u) >> 24);
        return b;
    }();
    return bytes;
}

QString caseIn(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("case.orvel"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(caseBytes());
    return path;
}

// Before a timed save in an idle row: everything written, a pause.
void settle(benchmark::State& state, bool idle)
{
    if (!idle)
        return;
    state.PauseTiming();
    ::sync();
    ::usleep(100000);
    state.ResumeTiming();
}

void BM_CheckedSave(benchmark::State& state)
{
    QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/bench-save-XXXXXX"));
    const QString path = caseIn(folder);
    if (state.range(0) == 1)
        ::link(QFile::encodeName(path).constData(), QFile::encodeName(path + QStringLiteral(".link")).constData());
    for (auto _ : state) {
        settle(state, state.range(1) == 1);
        QString reason;
        if (!CCheckedSave::write(path, caseBytes(), &reason))
            state.SkipWithError(qPrintable(reason));
    }
    state.SetBytesProcessed(state.iterations() * caseBytes().size());
}
BENCHMARK(BM_CheckedSave)
    ->ArgNames({"hardlinked", "idle"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CheckedSave)
    ->ArgNames({"hardlinked", "idle"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_UnsyncedSaveFile(benchmark::State& state)
{
    QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/bench-save-XXXXXX"));
    const QString path = caseIn(folder);
    for (auto _ : state) {
        settle(state, state.range(0) == 1);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(caseBytes()) != caseBytes().size() || !file.commit())
            state.SkipWithError("QSaveFile failed");
    }
    state.SetBytesProcessed(state.iterations() * caseBytes().size());
}
BENCHMARK(BM_UnsyncedSaveFile)->ArgName("idle")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnsyncedSaveFile)
    ->ArgName("idle")
    ->Arg(1)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
