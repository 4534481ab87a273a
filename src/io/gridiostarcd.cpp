// CGridIO's StarCD ASCII vertex files: their fixed-width lines, detection,
// and the boundary faces (with the vertices they use) of the boundary file
// beside them.
#include "io/gridio.h"

#include "core/debugger.h"
#include "core/filerefusal.h"
#include "io/cgnsfilecheck.h"
#include "io/internal/probeutil.h"
#include "model/grid.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Gives 64 or 65, or 0 when neither divides the size or the size cannot be had. An empty file
// divides by both and gives 64, so callers that must turn it away test for size 0 themselves.
int CGridIO::StarCDLineLength(const QString& path)
{
    const long long size = probeFileSize(path);
    if (size < 0)
        return 0;
    const bool fits64 = size % 64 == 0;
    const bool fits65 = size % 65 == 0;
    if (fits64 && !fits65)
        return 64;
    if (fits65 && !fits64)
        return 65;
    // Both flags are equal from here on, so this one test means that neither length fits. Both fit
    // only at multiples of 4160 bytes (64 x 65).
    if (!fits64)
        return 0;
    // Both fit: a line end at offset 63 means 64-byte lines, anything else
    // (a CR of a CRLF line end, or a 65th character) 65-byte lines.
    if (size < 64)
        return 64;
    FilePtr file = openFile(path, "rb");
    if (!file || std::fseek(file.get(), 63, SEEK_SET) != 0)
        return 64;
    const int byte = std::fgetc(file.get());
    return byte == '\n' ? 64 : 65;
}

// Returns an empty string when the file is acceptable, else the first reason found. The size 0
// test has to precede the line length test, which an empty file would pass.
QString CGridIO::starCDVertexRefusal(const QString& path)
{
    const long long size = probeFileSize(path);
    if (size < 0)
        return QStringLiteral("the file cannot be read");
    if (size == 0)
        return CFileRefusal::empty();
    if (CCgnsFileCheck::announcesCgns(path))
        return CFileRefusal::otherKind(QStringLiteral("a CGNS file"), QStringLiteral("a STAR CD vertex file"));
    if (StarCDLineLength(path) == 0)
        return QStringLiteral("it holds %1 bytes, not a whole number of vertex lines of 64 or 65 bytes").arg(size);
    if (!IsFileUnstructuredASCII(path))
        return QStringLiteral("its first line is not that of vertex 1");
    return QString();
}

bool CGridIO::IsFileUnstructuredASCII(const QString& path)
{
    if (StarCDLineLength(path) == 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString line = QString::fromLocal8Bit(file.readLine(4096));
    file.close();
    // Only spaces separate the fields, and the first must be exactly "1": "01" is refused, and a
    // blank line becomes "-1" and is refused too.
    const QStringList parts = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString first = parts.isEmpty() ? QStringLiteral("-1") : parts.first();
    return first == QLatin1String("1");
}

// Returns 0 on success, 2 when memory cannot be had, 3 when the vertex file does not open.
// Coordinates are read just for vertices named by boundary lines; the others keep what
// allocateMemory left there.
int CGridIO::LoadUnstructuredStarCDASCII(IGrid* grid) const
{
    const QString path = grid->getFileName();
    QFile vertexFile(path);
    if (!vertexFile.open(QIODevice::ReadOnly)) {
        Debugger()->Debug(QStringLiteral("Failed to open grid file for reading"), DebugLevelLow, false, false);
        return 3;
    }
    const long long size = vertexFile.size();
    int recordLength = StarCDLineLength(path);
    if (recordLength == 0)
        recordLength = size % 64 == 0 ? 64 : 65;
    // The division drops a partial last line.
    const long long n = size / recordLength;
    if (!grid->allocateMemory(n)) {
        Debugger()->Debug(QStringLiteral("failed to assign memory of %1").arg(n), DebugLevelHigh, false, false);
        return 2;
    }
    grid->setDimension(IVector3D(n, 1, 1));
    double* coordinates[3] = {grid->getDoubleVec(AXIS_X), grid->getDoubleVec(AXIS_Y), grid->getDoubleVec(AXIS_Z)};

    const QFileInfo info(path);
    // Only the last suffix is replaced: "wing.v2.vrt" leads to "wing.v2.bnd".
    const QString boundaryPath =
        QStringLiteral("%1.bnd").arg(QStringLiteral("%1/%2").arg(info.absolutePath(), info.completeBaseName()));
    QFile boundaryFile(boundaryPath);
    // A missing boundary file is no failure: the load ends with the grid sized and its boundary
    // lists untouched.
    if (!boundaryFile.exists() || !boundaryFile.open(QIODevice::ReadOnly))
        return 0;
    QStringList& names = grid->getBCNameList(false);
    // The two lists run in parallel: faces[i] holds the faces of names[i], so they must be cleared
    // and extended together.
    BCPolygonList& faces = grid->getBCPolygonList(false);
    names.clear();
    faces.clear();
    const QByteArray content = boundaryFile.readAll();
    boundaryFile.close();
    std::vector<long long> needed;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QStringList tokens =
            QString::fromLocal8Bit(rawLine).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Token 0 is skipped, tokens 1 to 4 are vertex numbers and the last is the boundary's
        // name.
        if (tokens.size() < 6)
            continue;
        int position = names.indexOf(tokens.last());
        if (position < 0) {
            names.append(tokens.last());
            faces.append(QVector<QVector<qint64>>());
            position = names.size() - 1;
        }
        QVector<qint64> face;
        bool allParsed = true;
        for (int t = 1; t <= 4; ++t) {
            bool ok = false;
            const long long v = tokens[t].toLongLong(&ok, 10);
            if (!ok) {
                allParsed = false;
                break;
            }
            // File numbers count from 1, indices from 0. Numbers outside 1 to n are dropped, so
            // "12 5 6 9 0 wall" gives the triangle 4, 5, 8.
            if (v >= 1 && v <= n) {
                face.append(v - 1);
                needed.push_back(v - 1);
            }
        }
        if (allParsed && face.size() >= 3)
            faces[position].append(face);
    }
    // std::unique removes only neighbouring duplicates, so the sort must come first; it also makes
    // the seeks below run forward through the file.
    std::sort(needed.begin(), needed.end());
    needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
    for (long long u : needed) {
        // A vertex is found by its line's position, not by the number on it: with 65-byte lines,
        // index 2 starts at byte 130.
        if (!vertexFile.seek(u * recordLength))
            continue;
        const QByteArray record = vertexFile.readLine(100);
        if (record.isEmpty())
            continue;
        for (int a = 0; a < 3; ++a) {
            // The fields start at bytes 15, 31 and 47, the last ending at byte 62, ahead of the
            // line end. A field past the end of a short line is empty and reads as 0.
            const QByteArray field = record.mid(15 + 16 * a, 16);
            coordinates[a][u] = std::atof(field.constData());
        }
    }
    return 0;
}
