// Helpers shared by the Plot3D probes of grid and solution files: opening a
// file as a C stream that closes itself, file sizes, and size arithmetic that
// refuses to overflow.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <memory>

struct SFileCloser
{
    void operator()(FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using FilePtr = std::unique_ptr<FILE, SFileCloser>;

// Opened close-on-exec ("e"), as Qt opens its files: a descriptor of the
// CGNS library is then the only kind without that flag.
inline FilePtr openFile(const QString& path, const char* mode)
{
    const QByteArray withFlag = QByteArray(mode) + 'e';
    return FilePtr(std::fopen(QFile::encodeName(path).constData(), withFlag.constData()));
}

// Size in bytes, -1 when the path is not a readable regular file.
inline long long probeFileSize(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return -1;
    return info.size();
}

// total += a x b x c; false on overflow.
inline bool addProduct(long long& total, long long a, long long b, long long c = 1)
{
    long long p = 0;
    if (__builtin_mul_overflow(a, b, &p) || __builtin_mul_overflow(p, c, &p))
        return false;
    return !__builtin_add_overflow(total, p, &total);
}

constexpr long long kMaxPlot3DBlocks = 10000;
constexpr long long kMaxPlot3DDimension = 32000;
constexpr long long kMaxPlot3DVariables = 100;

inline bool inRange(long long v, long long lo, long long hi)
{
    return v >= lo && v <= hi;
}
