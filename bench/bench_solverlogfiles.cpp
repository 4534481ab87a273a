// Reading the name, parameter list and scope list of 1,000 log files of the
// Nubra solver settings through the accessors by position, each of which
// reads the log id list afresh, next to one walk of the same packs by id
// with the id list read once. The ratio shows what addressing by position
// costs on a list far longer than a case holds.
#include "modules/nubra/solver/solver.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <QVector>

namespace {

constexpr int kLogFiles = 1000;

// The settings with the log files, each with three parameters in scopes.
const CSolver& logPack()
{
    static const CSolver pack = [] {
        CSolver solver;
        for (int k = 0; k < kLogFiles; ++k) {
            const qint64 position = solver.addLogFile();
            solver.setLogFileName(position, QStringLiteral("log%1").arg(k));
            solver.setLogFileParameterList(position, {QStringLiteral("CL"), QStringLiteral("CD"), QStringLiteral("CMY")});
            solver.setLogFileScopeIdList(position, {-1, k, k + 1});
        }
        return solver;
    }();
    return pack;
}

// The sum of the name lengths and list lengths of every log file, by
// position: each accessor resolves its position through a fresh id list.
qint64 readByPosition(const CSolver& solver)
{
    qint64 total = 0;
    const qint64 count = solver.getLogFileCount();
    for (qint64 position = 0; position < count; ++position) {
        total += solver.getLogFileName(position).size();
        total += solver.getLogFileParameterList(position).size();
        total += solver.getLogFileScopeIdList(position).size();
    }
    return total;
}

// The same sum from one walk of the log packs by id.
qint64 readById(const CSolver& solver)
{
    qint64 total = 0;
    for (const long long id : solver.getSubParameterIdList(QStringLiteral("Log"))) {
        const QString entry = QStringLiteral("Log.%1.").arg(id);
        total += solver.getParameterString(entry + QStringLiteral("Name"), QString()).size();
        total += solver.getParameterStringList(entry + QStringLiteral("ParameterList"), QStringList()).size();
        total += solver.getParameterIntList(entry + QStringLiteral("ScopeIdList"), QVector<long long>()).size();
    }
    return total;
}

void run(benchmark::State& state, qint64 (*read)(const CSolver&))
{
    const CSolver& solver = logPack();
    // Both sides read the same values.
    if (readByPosition(solver) != readById(solver) || readById(solver) == 0) {
        state.SkipWithError("the two readings differ");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(read(solver));
    }
    state.SetItemsProcessed(state.iterations() * kLogFiles);
}

void BM_LogFilesByPosition(benchmark::State& state)
{
    run(state, readByPosition);
}
BENCHMARK(BM_LogFilesByPosition)->Unit(benchmark::kMillisecond);

void BM_LogFilesById(benchmark::State& state)
{
    run(state, readById);
}
BENCHMARK(BM_LogFilesById)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
