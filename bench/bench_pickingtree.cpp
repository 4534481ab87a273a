// The picking tree on a surface of a million triangles: building it, and the
// first item under a small pick rectangle or circle, next to a brute-force
// scan of the same items in the same run.

#include "core/dmatrix4x4.h"
#include "render/glnode.h"
#include "render/gltriangle.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kSide = 708; // 2 * 707^2 = 999,698 triangles

// Triangles of a wavy sheet over [0, 1]^2 in model space.
std::vector<double> sheetTriangles()
{
    // Nine doubles per triangle, x, y and z of three corners, with shared corners repeated, so
    // triangle t starts at index 9 * t.
    std::vector<double> corners;
    corners.reserve(size_t(2) * (kSide - 1) * (kSide - 1) * 9);
    auto point = [](int i, int j, double* p) {
        const double x = double(i) / (kSide - 1);
        const double y = double(j) / (kSide - 1);
        p[0] = x;
        p[1] = y;
        p[2] = 0.05 * std::sin(12.0 * x) * std::cos(9.0 * y);
    };
    double p[4][3];
    for (int j = 0; j + 1 < kSide; ++j) {
        for (int i = 0; i + 1 < kSide; ++i) {
            point(i, j, p[0]);
            point(i + 1, j, p[1]);
            point(i + 1, j + 1, p[2]);
            point(i, j + 1, p[3]);
            // Cuts the cell along the diagonal from p[0] to p[2] into two triangles that turn the
            // same way round.
            for (int c : {0, 1, 2, 0, 2, 3})
                corners.insert(corners.end(), p[c], p[c] + 3);
        }
    }
    return corners;
}

// What the four query benchmarks share. The triangles are created from pointers into corners, so
// corners is filled first and not resized later; declared before tree, it is also destroyed after
// it.
struct SScene
{
    SScene() : corners(sheetTriangles())
    {
        const qint64 pick[3] = {0, 0, 0};
        for (size_t t = 0; t < corners.size(); t += 9)
            items.push_back(new CGLTriangle(1, &corners[t], &corners[t + 3], &corners[t + 6], pick, pick, pick, false));
        // The sheet's height is 0.05 times a sine and a cosine, so these bounds enclose every
        // triangle. A new amplitude in sheetTriangles has to be carried over here and to
        // BM_PickingTreeBuild.
        const double lower[3] = {0, 0, -0.05};
        const double upper[3] = {1, 1, 0.05};
        tree.setBounds(lower, upper);
        for (CGLItem* item : items)
            tree.addItem(item);
        // A tilted view of the sheet on about 1000 x 1000 pixels.
        matrix.Rotate(0.4, DVector3D(1, 0.3, 0));
        matrix.Scale(1000.0);
        matrix.Translate(DVector3D(20, 60, 0));
        // The fixed seed repeats the same 256 picks from run to run.
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> spot(0.05, 0.95);
        for (int n = 0; n < 256; ++n) {
            double p[3] = {spot(random), spot(random), 0};
            // Map writes the view position back into p. The spot has height 0 rather than the
            // wave's, so under the tilt a pick can land beside the sheet point with the same x and
            // y.
            matrix.Map(p);
            picks.push_back({p[0], p[1], p[2]});
        }
    }

    std::vector<double> corners;
    std::vector<CGLItem*> items; // owned by the tree
    CGLNode tree;
    DMatrix4x4 matrix;
    std::vector<std::vector<double>> picks;
};

// Built on the first call and then kept. The query benchmarks call it ahead of their loops, which
// keeps making a million triangles out of their times.
SScene& scene()
{
    static SScene s;
    return s;
}

// Half the rectangle's side and also the circle's radius, so both picks are 6 pixels across.
constexpr double kHalfPick = 3.0; // pixels

void BM_PickingTreeBuild(benchmark::State& state)
{
    const std::vector<double> corners = sheetTriangles();
    const qint64 pick[3] = {0, 0, 0};
    const double lower[3] = {0, 0, -0.05};
    const double upper[3] = {1, 1, 0.05};
    for (auto _ : state) {
        // The tree lives for one iteration, so the time covers creating the triangles, adding them
        // and destroying the tree again.
        CGLNode tree;
        tree.setBounds(lower, upper);
        for (size_t t = 0; t < corners.size(); t += 9)
            tree.addItem(new CGLTriangle(1, &corners[t], &corners[t + 3], &corners[t + 6], pick, pick, pick, false));
        benchmark::DoNotOptimize(tree.m_iKinds);
    }
    state.SetItemsProcessed(state.iterations() * qint64(corners.size() / 9));
}
BENCHMARK(BM_PickingTreeBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PickingTreeFirstHitRect(benchmark::State& state)
{
    SScene& s = scene();
    size_t n = 0;
    for (auto _ : state) {
        const std::vector<double>& c = s.picks[n++ % s.picks.size()];
        const double lo[2] = {c[0] - kHalfPick, c[1] - kHalfPick};
        const double hi[2] = {c[0] + kHalfPick, c[1] + kHalfPick};
        benchmark::DoNotOptimize(s.tree.Intersect(s.matrix, lo, hi, -1, false));
    }
}
BENCHMARK(BM_PickingTreeFirstHitRect)->Unit(benchmark::kMicrosecond);

void BM_BruteForceFirstHitRect(benchmark::State& state)
{
    SScene& s = scene();
    size_t n = 0;
    for (auto _ : state) {
        const std::vector<double>& c = s.picks[n++ % s.picks.size()];
        const double lo[2] = {c[0] - kHalfPick, c[1] - kHalfPick};
        const double hi[2] = {c[0] + kHalfPick, c[1] + kHalfPick};
        CGLItem* hit = nullptr;
        // Goes through the triangles in the order sheetTriangles made them, row by row in y, and
        // stops at the first hit, so the cost depends on where the pick lies. A hit in row 353,
        // near y = 0.5, comes after 353 * 1,414 = 499,142 triangles, and a pick that hits nothing
        // visits all of them.
        for (CGLItem* item : s.items) {
            if (item->intersectRect(s.matrix, lo, hi)) {
                hit = item;
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_BruteForceFirstHitRect)->Unit(benchmark::kMicrosecond);

void BM_PickingTreeFirstHitCircle(benchmark::State& state)
{
    SScene& s = scene();
    size_t n = 0;
    for (auto _ : state) {
        const std::vector<double>& c = s.picks[n++ % s.picks.size()];
        benchmark::DoNotOptimize(s.tree.Intersect(s.matrix, c.data(), kHalfPick, -1, false));
    }
}
BENCHMARK(BM_PickingTreeFirstHitCircle)->Unit(benchmark::kMicrosecond);

void BM_BruteForceFirstHitCircle(benchmark::State& state)
{
    SScene& s = scene();
    // intersectCircle takes the squared radius, 9, by pointer, while the tree's Intersect above is
    // given the plain radius, 3.
    const double squaredRadius = kHalfPick * kHalfPick;
    size_t n = 0;
    for (auto _ : state) {
        const std::vector<double>& c = s.picks[n++ % s.picks.size()];
        CGLItem* hit = nullptr;
        for (CGLItem* item : s.items) {
            if (item->intersectCircle(s.matrix, c.data(), &squaredRadius)) {
                hit = item;
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_BruteForceFirstHitCircle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
