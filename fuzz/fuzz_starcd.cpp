// Splits arbitrary bytes at the first record-separator byte (0x1e) into a
// StarCD ASCII vertex file and the boundary file beside it, detects the
// vertex file and loads its boundary faces. Besides crashes and sanitizer
// reports it stops on broken promises: a face with fewer than three
// vertices or a vertex outside the file's records, boundary names and face
// lists that do not pair up.
#include "fuzzscratch.h"

#include "io/dataservices.h"
#include "io/gridio.h"
#include "model/gridmanager.h"
#include "model/gridstarcdascii.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

// Stops the run with the broken promise's line.
#define check(condition) checkAt(condition, __LINE__)
void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise at %s:%d\n", __FILE__, line);
        std::abort();
    }
}

void writeFile(const QString& path, const QByteArray& bytes, bool present)
{
    if (!present) {
        QFile::remove(path);
        return;
    }
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    installDataServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString base = FuzzScratch::folder() + QStringLiteral("/case");
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    const int split = input.indexOf('\x1e');
    const QString vertexPath = base + QStringLiteral(".vrt");
    writeFile(vertexPath, split < 0 ? input : input.left(split), true);
    writeFile(base + QStringLiteral(".bnd"), input.mid(split + 1), split >= 0);
    GridManager()->clearFileClassificationCaches();

    CGridIO::getFileType(vertexPath, false, true);
    CGridStarCDASCII grid;
    grid.setData(vertexPath, 0, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
    const int result = CGridIO().loadUnstructuredGrid(&grid);
    // 5: not a StarCD vertex file.
    check(result == 0 || result == 2 || result == 3 || result == 5);
    if (result != 0)
        return 0;
    const qint64 vertices = grid.getDimension().x;
    check(vertices >= 0 && vertices <= qint64(size) / 64);
    const QStringList& names = grid.getBCNameList(false);
    const BCPolygonList& faces = grid.getBCPolygonList(false);
    check(names.size() == faces.size());
    for (const QVector<QVector<qint64>>& list : faces)
        for (const QVector<qint64>& face : list) {
            check(face.size() >= 3 && face.size() <= 4);
            for (qint64 v : face)
                check(v >= 0 && v < vertices);
        }
    for (qint64 v = 0; v < vertices && v < 64; ++v)
        (void)grid.getP(v);
    return 0;
}
