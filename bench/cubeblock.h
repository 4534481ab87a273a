// The single-block Plot3D files of the benchmarks on a cube of n³ nodes: a C
// binary of doubles, the header, then each variable over all nodes (i
// fastest). The grid bends its x and y a little; the Q file's density is a
// wave that travels with the level. A file of the right size is kept from an
// earlier run. Header-only.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cmath>
#include <cstdint>
#include <vector>

namespace cubeblock {

inline bool write(const QString& path, int n, int variables, bool q, int level)
{
    if (QFileInfo(path).size() == qint64(12 + (q ? 32 : 0)) + qint64(variables) * n * n * n * 8)
        return true;   // kept from an earlier run
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t dims[3] = {n, n, n};
    file.write(reinterpret_cast<const char*>(dims), sizeof(dims));
    if (q) {
        const double header[4] = {0.8, 2.0, 1.0e6, double(level * 10)};
        file.write(reinterpret_cast<const char*>(header), sizeof(header));
    }
    std::vector<double> plane(size_t(n) * n);
    const double h = 1.0 / (n - 1);
    for (int v = 0; v < variables; ++v) {
        for (int k = 0; k < n; ++k) {
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    const double x = i * h, y = j * h, z = k * h;
                    double value;
                    if (!q)
                        value = v == 0 ? x + 0.05 * std::sin(3 * y) : v == 1 ? y + 0.05 * std::sin(3 * z) : z;
                    else if (v == 0)   // density, a wave that travels with the level
                        value = 1.0 + 0.15 * std::sin(6.0 * x + 0.6 * level) * std::cos(4.0 * y + z);
                    else
                        value = 0.1 * v + x * y;
                    plane[size_t(j) * n + i] = value;
                }
            }
            if (file.write(reinterpret_cast<const char*>(plane.data()), qint64(plane.size() * 8))
                != qint64(plane.size() * 8))
                return false;
        }
    }
    return true;
}

} // namespace cubeblock
