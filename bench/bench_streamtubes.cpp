// Tube geometry of 1000 streamlines of 2000 points (12 sides, parallel
// transported frames): the rings and the triangle vertices with their
// normals and values, as the tube list is compiled, next to VTK's
// vtkTubeFilter on the same polylines in the same run.

#include "render/multilinedrawable.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
// Times two ways of turning the same helical polylines into tubes and prints how they compare.
// BM_TubeList builds the rings in this process and copies them into a flat triangle list, one
// polyline at a time. BM_VtkTubeFilter runs a Python script with the same sizes and takes the
// seconds it prints. Both leave their result in a global, which main reads after the benchmarks
// have run.
constexpr int kLines = 1000;
constexpr int kPoints = 2000;
constexpr int kSides = 12;
constexpr double kRadius = 0.01;

// Zero means not measured: the first result replaces it, and main prints no comparison while
// either value is zero.
double g_orvel = 0;
double g_vtk = 0;

// The polylines of vtk_tubes.py.
std::vector<std::vector<DVector3D>> makeLines()
{
    std::vector<std::vector<DVector3D>> lines(kLines);
    for (int l = 0; l < kLines; ++l) {
        // Radii run from 1.0 to 1.999 and line l starts at an angle of l radians, so the helices
        // differ in both.
        const double r = 1.0 + 0.001 * l;
        lines[l].reserve(kPoints);
        for (int k = 0; k < kPoints; ++k)
            lines[l].emplace_back(std::cos(0.01 * k + l) * r, std::sin(0.01 * k + l) * r, 0.002 * k);
    }
    return lines;
}

void BM_TubeList(benchmark::State& state)
{
    const auto lines = makeLines();
    QVector<DVector3D> positions, directions;
    // Seven floats per emitted vertex: position, normal, value (what the list holds).
    std::vector<float> emitted;
    // One line needs 1999 segments × 12 sides × 6 vertices × 7 floats = 1,007,496 floats. clear()
    // keeps this capacity, so the timed loop does not reallocate.
    emitted.reserve(size_t(kPoints - 1) * kSides * 6 * 7);
    qint64 vertices = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Reset per iteration, so that the counter reports one pass: 143,928 vertices × 1000
        // lines.
        vertices = 0;
        for (const auto& line : lines) {
            CMultiLineDrawable::buildTubeRings(line.data(), qint64(line.size()), kSides, kRadius, positions,
                                               directions);
            emitted.clear();
            auto put = [&](qint64 ring, int side) {
                // Rings lie one after another with kSides entries each: side 3 of ring 2 is entry
                // 27.
                const DVector3D& p = positions.at(int(ring * kSides + side));
                const DVector3D& d = directions.at(int(ring * kSides + side));
                emitted.insert(emitted.end(), {float(p.x), float(p.y), float(p.z), float(d.x), float(d.y),
                                               float(d.z), float(ring)});
            };
            for (qint64 i = 0; i + 1 < qint64(line.size()); ++i) {
                for (int j = 0; j < kSides; ++j) {
                    // Side 11 joins side 0 again, which closes the tube. The two triangles below
                    // share the diagonal from (i, j) to (i + 1, next) and have the same winding.
                    const int next = j + 1 == kSides ? 0 : j + 1;
                    put(i, j);
                    put(i + 1, j);
                    put(i + 1, next);
                    put(i, j);
                    put(i + 1, next);
                    put(i, next);
                }
            }
            vertices += qint64(emitted.size() / 7);
            benchmark::DoNotOptimize(emitted.data());
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (g_orvel == 0 || seconds < g_orvel)
            g_orvel = seconds;
    }
    state.counters["vertices"] = double(vertices);
}

void BM_VtkTubeFilter(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_BENCH_DIR "/vtk_tubes.py"), QString::number(kLines),
                      QString::number(kPoints), QString::number(kRadius)});
        // The wait, at most 30 minutes, also fails when the interpreter cannot be started.
        // Returning here leaves g_vtk at 0.
        if (!python.waitForFinished(1800000) || python.exitCode() != 0) {
            state.SkipWithError("VTK (python3-vtk9) could not build the tubes");
            return;
        }
        // The script's own figure counts, not the life of the process. A missing word reads as 0.
        const QList<QByteArray> words = python.readAllStandardOutput().trimmed().split(' ');
        const double seconds = words.value(0).toDouble();
        state.SetIterationTime(seconds);
        state.counters["points"] = words.value(1).toDouble();
        g_vtk = seconds;
    }
}

BENCHMARK(BM_TubeList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VtkTubeFilter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_orvel > 0 && g_vtk > 0)
        std::printf("tube list: Orvel %.1f ms, VTK vtkTubeFilter %.1f ms, VTK / Orvel = %.2f\n", g_orvel * 1e3,
                    g_vtk * 1e3, g_vtk / g_orvel);
    return 0;
}
