// The two kernels of the solution points filter next to VTK in one run:
// 10^4 samples of a line located on a wavy surface of about 10^6 triangles
// (CSurfaceLocator against vtkCellLocator, first pass with the build and
// warm passes), and 10^5 segments of a closed curve, in shuffled order and
// orientation, chained into one polyline (CSurfaceCut against vtkStripper,
// which joins by point ids, its strips allowed the greatest length it takes).
// Prints both sides' seconds and their ratios, then runs the kernels as
// Google Benchmark cases.
#include "simulation/internal/surfacecut.h"
#include "simulation/internal/surfacelocator.h"
#include "vtkpeer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {
constexpr int kN = 708;            // 2 · 708² ≈ 10^6 triangles
constexpr int kSamples = 10000;
constexpr int kSegments = 100000;

// Triangles refer to vertices by index, so the order in which surface() appends the vertices must
// match its id lambda.
struct SSurface
{
    QVector<DVector3D> vertices;
    QVector<SSampleTriangle> triangles;
    QVector<DVector3D> samples;
};

// Filled on the first call and returned as is afterwards. Callers fetch it before starting a clock
// or a benchmark loop, which keeps the filling out of the timings.
const SSurface& surface()
{
    static SSurface s;
    if (!s.vertices.isEmpty())
        return s;
    for (int r = 0; r <= kN; ++r)
        for (int c = 0; c <= kN; ++c) {
            // Rows are the outer loop, so vertex (r, c) lands at index r * 709 + c; vertex (1, 0),
            // for instance, is number 709.
            const double x = double(c) / kN, y = double(r) / kN;
            s.vertices.append(DVector3D(x, y, 0.05 * std::sin(6.0 * x) * std::cos(4.0 * y)));
        }
    const auto id = [](int r, int c) { return qint64(r) * (kN + 1) + c; };
    for (int r = 0; r < kN; ++r)
        for (int c = 0; c < kN; ++c) {
            // Each cell is cut along the diagonal from (r, c) to (r + 1, c + 1), and both halves
            // run round in the same direction.
            s.triangles.append(SSampleTriangle{id(r, c), id(r, c + 1), id(r + 1, c + 1), -1});
            s.triangles.append(SSampleTriangle{id(r, c), id(r + 1, c + 1), id(r + 1, c), -1});
        }
    const DVector3D a(0.02, 0.03, 0.05), b(0.97, 0.91, -0.04);
    for (int k = 0; k < kSamples; ++k) {
        // Dividing by kSamples - 1 makes t reach both 0 and 1, so a and b are samples themselves.
        // The line is straight and mostly off the surface: at a its z is 0.05, where the surface
        // is at about 0.006.
        const double t = double(k) / (kSamples - 1);
        s.samples.append(a * (1.0 - t) + b * t);
    }
    return s;
}

// The circle of kSegments chords, shuffled and half of them reversed.
struct SCurve
{
    // The points stay in circle order. Pairs and segments hold the same chords in the same order
    // and direction, by id for VTK and with coordinates for CSurfaceCut, so both sides get equal
    // input.
    QVector<DVector3D> points;
    QVector<QPair<qint64, qint64>> pairs;
    QVector<SCrossingSegment> segments;
};

const SCurve& curve()
{
    static SCurve s;
    if (!s.segments.isEmpty())
        return s;
    for (int k = 0; k < kSegments; ++k) {
        // Neighbouring points are about 2π · 10 / 100000 ≈ 0.00063 apart.
        const double angle = 2.0 * M_PI * k / kSegments;
        // Radius 10: neighbouring ends lie farther apart than the joining distance.
        s.points.append(DVector3D(10.0 * std::cos(angle), 10.0 * std::sin(angle), 0.0));
    }
    QVector<int> order(kSegments);
    for (int k = 0; k < kSegments; ++k)
        order[k] = k;
    // A fixed seed gives the same shuffle in each run, which keeps timings comparable.
    quint64 state = 0x9E3779B97F4A7C15ULL;
    const auto next = [&state]() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Keeps the upper 31 bits. In a generator of this kind the low bits repeat quickly, the
        // lowest just alternating, and the reversal below tests a single bit.
        return quint32(state >> 33);
    };
    // Fisher-Yates shuffle from the end down; the modulus k + 1 lets an element also stay in
    // place.
    for (int k = kSegments - 1; k > 0; --k)
        std::swap(order[k], order[int(next() % quint32(k + 1))]);
    for (int k : order) {
        // The modulus closes the curve: the last chord runs from point 99999 back to point 0.
        qint64 a = k, b = (k + 1) % kSegments;
        // Swapped before both appends, so the pair and the segment keep the same direction.
        if (next() & 1)
            std::swap(a, b);
        s.pairs.append({a, b});
        s.segments.append(SCrossingSegment{s.points[int(a)], s.points[int(b)], a, a, 0.0, b, b, 0.0});
    }
    return s;
}

double seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each call gets the triangle of the previous sample as its starting hint, and -1 for the first.
// Neighbouring samples lie close together along the line, so the walk must keep their order for
// the hint to be of use.
int locateAll(const CSurfaceLocator& locator)
{
    int found = 0;
    qint64 cached = -1;
    for (const DVector3D& p : surface().samples) {
        const SSampleLocation l = locator.locate(p, cached);
        found += l.located ? 1 : 0;
        cached = l.triangle;
    }
    return found;
}

void locateFirst(benchmark::State& state)
{
    const SSurface& s = surface();
    for (auto _ : state) {
        // Built inside the loop, so each iteration pays for the build as well; locateWarm builds
        // once before its loop.
        const CSurfaceLocator locator(s.vertices, s.triangles);
        benchmark::DoNotOptimize(locateAll(locator));
    }
}
BENCHMARK(locateFirst)->Unit(benchmark::kMillisecond);

void locateWarm(benchmark::State& state)
{
    const SSurface& s = surface();
    const CSurfaceLocator locator(s.vertices, s.triangles);
    for (auto _ : state)
        benchmark::DoNotOptimize(locateAll(locator));
}
BENCHMARK(locateWarm)->Unit(benchmark::kMillisecond);

void chainSegments(benchmark::State& state)
{
    const SCurve& c = curve();
    for (auto _ : state)
        benchmark::DoNotOptimize(CSurfaceCut::chain(c.segments).size());
}
BENCHMARK(chainSegments)->Unit(benchmark::kMillisecond);

// Both sides once, first against first and warm against warm.
void compareWithVtk()
{
    // Must live until the VTK script has run, because its destructor removes the folder with the
    // segment file.
    QTemporaryDir dir;
    const SSurface& s = surface();
    const SCurve& c = curve();
    const QString path = dir.filePath(QStringLiteral("segments.bin"));
    {
        // The inner scope closes the file, flushing buffered data before the script opens it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        // Raw values in native byte order: a 64-bit point count, three doubles per point, a 64-bit
        // segment count, two 64-bit ids per segment. That makes 8 + 2400000 + 8 + 1600000 =
        // 4000016 bytes.
        const auto put = [&file](const void* data, qint64 size) { file.write(static_cast<const char*>(data), size); };
        const qint64 points = c.points.size(), lines = c.pairs.size();
        put(&points, 8);
        for (const DVector3D& p : c.points)
            for (double v : {p.x, p.y, p.z})
                put(&v, 8);
        put(&lines, 8);
        for (const auto& pair : c.pairs) {
            put(&pair.first, 8);
            put(&pair.second, 8);
        }
    }

    auto start = std::chrono::steady_clock::now();
    const CSurfaceLocator locator(s.vertices, s.triangles);
    const double build = seconds(start);
    const int found = locateAll(locator);
    // The clock is not restarted after the build, so this time includes it.
    const double first = seconds(start);
    double warm = std::numeric_limits<double>::infinity();
    for (int n = 0; n < 3; ++n) {
        start = std::chrono::steady_clock::now();
        locateAll(locator);
        warm = std::min(warm, seconds(start));
    }
    start = std::chrono::steady_clock::now();
    const int chained = CSurfaceCut::chain(c.segments).size();
    const double chainFirst = seconds(start);
    double chainWarm = std::numeric_limits<double>::infinity();
    for (int n = 0; n < 3; ++n) {
        start = std::chrono::steady_clock::now();
        CSurfaceCut::chain(c.segments);
        chainWarm = std::min(chainWarm, seconds(start));
    }

    const QJsonObject vtk =
        vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_solutionpoints.py"),
                     {QString::number(kN), QString::number(kSamples), path});
    std::printf("surface %d triangles, %d samples; curve of %d segments\n", s.triangles.size(), kSamples, kSegments);
    std::printf("%-28s %12s %12s %8s\n", "", "Orvel s", "VTK s", "ratio");
    const auto row = [&vtk](const char* name, double ours, const char* key) {
        // A key missing from the script's result reads as -1, and the ratio then prints as -1.00
        // instead of dividing by it. Otherwise 0.02 s against 0.05 s gives 0.40, and values below
        // 1 mean Orvel was faster.
        const double theirs = vtk.value(QLatin1String(key)).toDouble(-1.0);
        std::printf("%-28s %12.4f %12.4f %8.2f\n", name, ours, theirs, theirs > 0 ? ours / theirs : -1.0);
    };
    row("locator build", build, "build");
    row("locate, first (with build)", first, "locateFirst");
    row("locate, warm (best of 3)", warm, "locateWarm");
    row("chain, first", chainFirst, "stripFirst");
    row("chain, warm (best of 3)", chainWarm, "stripWarm");
    std::printf("located %d (VTK %d); polyline %d points (VTK's longest %d)\n", found,
                vtk.value(QStringLiteral("found")).toInt(), chained, vtk.value(QStringLiteral("stripPoints")).toInt());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Runs before the benchmark cases, so that the first passes measured here really are the first
    // in the process.
    compareWithVtk();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
