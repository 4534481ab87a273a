// bench_geometry's curved N^3 block (x, y, z gently bent from the unit cube)
// written as a single-block C binary Plot3D grid file in double precision,
// with function files of fields at its nodes, for the benchmarks that draw
// from it. Header-only.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace curvedblock
{
// Node (i, j, k), counted from 0, of the n^3 block.
inline void point(int n, int i, int j, int k, double* out)
{
    const double scale = 1.0 / (n - 1);
    out[0] = scale * i + 0.02 * std::sin(0.05 * j) + 0.01 * scale * k;
    out[1] = scale * j + 0.03 * std::cos(0.04 * i);
    out[2] = scale * k + 0.02 * std::sin(0.03 * (i + j));
}

inline bool writeDoubles(QFile& file, const std::vector<double>& values)
{
    const qint64 bytes = qint64(values.size() * sizeof(double));
    return file.write(reinterpret_cast<const char*>(values.data()), bytes) == bytes;
}

// The grid file; centre receives the middle of the block's box.
inline bool writeGrid(int n, const QString& path, double* centre)
{
    const size_t count = size_t(n) * n * n;
    std::vector<double> xyz[3] = {std::vector<double>(count), std::vector<double>(count), std::vector<double>(count)};
    double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
    size_t p = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i, ++p) {
                double c[3];
                point(n, i, j, k, c);
                for (int a = 0; a < 3; ++a) {
                    xyz[a][p] = c[a];
                    low[a] = std::min(low[a], c[a]);
                    high[a] = std::max(high[a], c[a]);
                }
            }
    for (int a = 0; a < 3; ++a)
        centre[a] = 0.5 * (low[a] + high[a]);
    QFile grid(path);
    if (!grid.open(QIODevice::WriteOnly))
        return false;
    const int32_t header[4] = {1, n, n, n};
    grid.write(reinterpret_cast<const char*>(header), sizeof(header));
    return writeDoubles(grid, xyz[0]) && writeDoubles(grid, xyz[1]) && writeDoubles(grid, xyz[2]);
}

// A one-variable function file of field(x, y, z) at the block's nodes.
template <typename Field>
bool writeField(int n, const QString& path, Field field)
{
    std::vector<double> f(size_t(n) * n * n);
    size_t p = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i, ++p) {
                double c[3];
                point(n, i, j, k, c);
                f[p] = field(c[0], c[1], c[2]);
            }
    QFile function(path);
    if (!function.open(QIODevice::WriteOnly))
        return false;
    const int32_t header[5] = {1, n, n, n, 1};
    function.write(reinterpret_cast<const char*>(header), sizeof(header));
    return writeDoubles(function, f);
}
// A Q file of the block (multi-block C binary, one block, doubles): the
// header values Mach 0.8, angle of attack 2, Reynolds number 1e6, time 0, then
// the density 1 + 0.1 sin(3x) cos(2y), the three momentum components of the
// velocity flow(x, y, z, uvw) and the energy of the flow at pressure 1/1.4.
template <typename Flow>
bool writeQOf(int n, const QString& path, Flow flow)
{
    const size_t count = size_t(n) * n * n;
    std::vector<double> q(5 * count);
    size_t p = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i, ++p) {
                double c[3], uvw[3];
                point(n, i, j, k, c);
                flow(c[0], c[1], c[2], uvw);
                const double rho = 1.0 + 0.1 * std::sin(3.0 * c[0]) * std::cos(2.0 * c[1]);
                const double u = uvw[0], v = uvw[1], w = uvw[2];
                q[p] = rho;
                q[count + p] = rho * u;
                q[2 * count + p] = rho * v;
                q[3 * count + p] = rho * w;
                q[4 * count + p] = 1.0 / (1.4 * 0.4) + 0.5 * rho * (u * u + v * v + w * w);
            }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t header[4] = {1, n, n, n};
    const double conditions[4] = {0.8, 2.0, 1.0e6, 0.0};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    file.write(reinterpret_cast<const char*>(conditions), sizeof(conditions));
    return writeDoubles(file, q);
}

// The Q file of a smooth flow mostly along x.
inline bool writeQ(int n, const QString& path)
{
    return writeQOf(n, path, [](double x, double y, double z, double* uvw) {
        uvw[0] = 0.8 + 0.05 * z;
        uvw[1] = 0.02 * std::sin(4.0 * x);
        uvw[2] = 0.01 * y;
    });
}

// The grid and Q file of the block, written only where a file of the right
// size is not there yet (a cache kept between runs).
inline bool writeOnce(int n, const QString& gridPath, const QString& qPath)
{
    const qint64 nodes = qint64(n) * n * n;
    double centre[3];
    return (QFileInfo(gridPath).size() == 16 + 24 * nodes || writeGrid(n, gridPath, centre))
           && (QFileInfo(qPath).size() == 48 + 40 * nodes || writeQ(n, qPath));
}
} // namespace curvedblock
