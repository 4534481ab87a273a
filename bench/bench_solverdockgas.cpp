// The Nubra solver dock's refresh of a multiple-component gas case whose
// reaction file is 1 MB (the refresh reads the species the file names),
// next to reading the same file line by line with QFile alone: the ratio
// is the cost of the rest of the refresh and of the line rule.
#include "io/dataservices.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{

const qint64 kView = 43;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// About 1 MB of reaction lines over the air species.
QString writeReactions()
{
    const QString path = QDir(folder().path()).filePath(QStringLiteral("reactions.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const char* lines[] = {"N2 + O2 | 2NO  1.0e10 0.0 38000\n", "2NO + M | N2 + O2 + M  3.2e9 -0.5 75500\n",
                           "O + N2+ | NO+ + N  1.3e13 0.0 54000\n", "e + O2 | O2+ + 2e  2.0e12 0.5 140000\n"};
    qint64 written = 0;
    for (int i = 0; written < 1024 * 1024; ++i)
        written += file.write(lines[i % 4]);
    return path;
}

CSolverDataDock* g_dock = nullptr;
QString g_path;

void refresh(benchmark::State& state)
{
    for (auto _ : state)
        g_dock->updateData();
    state.counters["species"] = double(g_dock->getValidComponentList().size());
}

void readLines(benchmark::State& state)
{
    qint64 lines = 0;
    for (auto _ : state) {
        QFile file(g_path);
        file.open(QIODevice::ReadOnly | QIODevice::Text);
        lines = 0;
        while (!file.atEnd()) {
            benchmark::DoNotOptimize(file.readLine());
            ++lines;
        }
    }
    state.counters["lines"] = double(lines);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    setNubraResourcePaths(defaultNubraResourcePaths());
    ExtractVyreComponents();
    g_path = writeReactions();
    auto* simulation = new CNubraSimulation;
    CSolver& solver = simulation->getSolver();
    solver.initializeData();
    solver.setPhysicalModel(4);
    solver.setChemicalKinetics(1);
    solver.setMCGPreset(0);
    solver.setReactionFile(g_path);
    SimulationManager()->addSimulation(simulation, kView);
    g_dock = new CSolverDataDock(nullptr);
    g_dock->setSimulationId(simulation->getId());
    benchmark::RegisterBenchmark("refresh/1MB_reaction_file", refresh)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("readLines/1MB_reaction_file", readLines)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_dock;
    SimulationManager()->removeView(kView);
    return 0;
}
