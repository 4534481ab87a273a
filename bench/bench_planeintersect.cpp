// The plane intersection filter over 10 time levels of a curved 128³ block
// written by the field block fixture of the tests: a rebuild (ten cuts) and
// the read of a field over every cut point, next to VTK 9's vtkCutter
// cutting the same grid file ten times with the same field interpolated
// (/usr/bin/python3, bench/vtk_planeintersect.py), in one run: the first
// call against VTK's first, then the best warm call against VTK's best.
// The filter keeps every point of the intersector's clouds (a cut edge's
// point once per cell it bounds); VTK's output merges them.
#include "io/dataservices.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/planeintersectdatafilter.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "support/cutblock.h"
#include "support/fieldblocks.h"
#include "support/standinregistry.h"
#include "support/testsimulation.h"
#include "vtkpeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace
{
constexpr qint64 kView = 1;
constexpr int kSize = 128;
constexpr int kLevels = 10;
const DVector3D kNormal(0.3, 0.5, 0.81);

CPlaneIntersectDataFilter* g_filter = nullptr;
qint64 g_field = -1;

DVector3D nodeOf(const IVector3D& n)
{
    const double x = 0.01 * double(n.x - 1), y = 0.01 * double(n.y - 1), z = 0.01 * double(n.z - 1);
    return DVector3D(x + 0.05 * std::sin(3.0 * y), y + 0.04 * std::cos(2.0 * z), z + 0.03 * std::sin(4.0 * x));
}

double fieldOf(const IVector3D& n)
{
    const DVector3D p = nodeOf(n);
    return p.x + 2.0 * p.y + 3.0 * p.z + p.x * p.y;
}

double g_offset = 0.0;

// A rebuild over the ten levels and the field at every cut point. The plane
// moves by 1e-6 each time, so that every level is cut afresh (an unchanged
// plane keeps its clouds).
qint64 rebuildAndRead()
{
    static bool moved = false;
    moved = !moved;
    g_filter->setPropertyValue(QStringLiteral("PlaneValue"), QString::number(g_offset + (moved ? 1e-6 : 0.0), 'g', 17));
    return g_filter->getSampleData(g_field, false).size();
}

void BM_RebuildTenLevels(benchmark::State& state)
{
    qint64 samples = 0;
    for (auto _ : state)
        samples = rebuildAndRead();
    state.counters["samples"] = double(samples);
}
BENCHMARK(BM_RebuildTenLevels)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    installDataServices();
    QTemporaryDir dir;
    CStandInRegistry registry;
    ISelectableRegistry::install(&registry);
    CFieldBlocks blocks(dir.path(), kView);
    for (int t = 1; t <= kLevels; ++t)
        blocks.m_pSimulation->addTimeCode(double(t), 10 * t);
    const qint64 block = blocks.addBlock(QStringLiteral("Block"), IVector3D(kSize, kSize, kSize), nodeOf);
    g_field = blocks.variable(QStringLiteral("F"));
    if (!blocks.addField(block, g_field, fieldOf)) {
        std::fprintf(stderr, "cannot write the field\n");
        return 1;
    }
    auto* subject = new CCutSelectable(&registry, blocks.m_nSimulationId, kView, block, registry.m_nextId++);
    registry.m_selectables.append(subject);
    const double offset = 0.5 * (kNormal.x + kNormal.y + kNormal.z) * 1.27 / kNormal.length();
    g_offset = offset;

    // The first call: the filter made, its ten levels cut, the field read.
    QElapsedTimer timer;
    timer.start();
    g_filter = new CPlaneIntersectDataFilter(blocks.m_nSimulationId, kView, {subject->getId()}, true);
    g_filter->setPropertyValue(QStringLiteral("PlaneNormalCB"), QStringLiteral("3"));
    g_filter->setPropertyValue(QStringLiteral("NormalX"), QString::number(kNormal.x));
    g_filter->setPropertyValue(QStringLiteral("NormalY"), QString::number(kNormal.y));
    g_filter->setPropertyValue(QStringLiteral("NormalZ"), QString::number(kNormal.z));
    g_filter->setPropertyValue(QStringLiteral("PlaneValue"), QString::number(offset, 'g', 17));
    g_filter->setPropertyValue(QStringLiteral("BindToCurrentTime"), QStringLiteral("0"));
    g_filter->setPropertyValue(QStringLiteral("TimeIndexMin"), QStringLiteral("1"));
    g_filter->setPropertyValue(QStringLiteral("TimeIndexMax"), QString::number(kLevels));
    const qint64 firstSamples = g_filter->getSampleData(g_field, false).size();
    const double first = timer.nsecsElapsed() / 1e9;

    const QString grid = QDir(dir.path()).filePath(QStringLiteral("grid%1.xyz").arg(blocks.m_lastGrid));
    const QStringList fields = QDir(dir.path()).entryList({QStringLiteral("*.fun")}, QDir::Files, QDir::Name);
    const QString field = fields.isEmpty() ? QString() : QDir(dir.path()).filePath(fields.first());
    const DVector3D unit = kNormal.normalized();
    const QJsonObject vtk = vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_planeintersect.py"),
                                         {grid, field, QString::number(unit.x, 'g', 17),
                                          QString::number(unit.y, 'g', 17), QString::number(unit.z, 'g', 17),
                                          QString::number(offset, 'g', 17), QString::number(kLevels)});

    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    double warm = 1e9;
    for (int n = 0; n < 5; ++n) {
        timer.restart();
        rebuildAndRead();
        warm = std::min(warm, timer.nsecsElapsed() / 1e9);
    }
    const double vtkFirst = vtk.value(QStringLiteral("first")).toDouble();
    const double vtkWarm = vtk.value(QStringLiteral("warm")).toDouble();
    std::printf("\nplane filter, %d levels of a %d^3 block: %lld samples (%lld cut points per level; VTK %lld)\n",
                kLevels, kSize, static_cast<long long>(firstSamples), static_cast<long long>(firstSamples / kLevels),
                static_cast<long long>(vtk.value(QStringLiteral("points")).toDouble()));
    std::printf("first: Orvel %.3f s, VTK %.3f s, ratio %.2f\n", first, vtkFirst, vtkFirst > 0 ? first / vtkFirst : 0.0);
    std::printf("warm:  Orvel %.3f s, VTK %.3f s, ratio %.2f\n", warm, vtkWarm, vtkWarm > 0 ? warm / vtkWarm : 0.0);
    DataFilterManager()->clearDataFilters();
    ISelectableRegistry::install(nullptr);
    CTestSimulation::removeAllViews();
    return 0;
}
