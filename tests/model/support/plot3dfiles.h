// Writes small single-block 3D Plot3D grid files (C binary, machine byte
// order) whose points are (i, j, k) scaled, for tests that need a real file.
#pragma once

#include <QFile>
#include <QString>

#include <cstdint>

template <class Real>
inline bool writeSingleBlockGrid(const QString& path, int ni, int nj, int nk)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t dims[3] = {ni, nj, nk};
    file.write(reinterpret_cast<const char*>(dims), sizeof(dims));
    for (int axis = 0; axis < 3; ++axis) {
        for (int k = 1; k <= nk; ++k)
            for (int j = 1; j <= nj; ++j)
                for (int i = 1; i <= ni; ++i) {
                    const Real v = Real(axis == 0 ? i : (axis == 1 ? j : k)) * Real(0.5);
                    file.write(reinterpret_cast<const char*>(&v), sizeof(v));
                }
    }
    return true;
}

inline bool writeTextFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}
