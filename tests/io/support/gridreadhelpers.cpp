// Helpers of the grid reader and writer tests.
#include "gridreadhelpers.h"

#include "model/griddoubleprecision.h"
#include "model/gridsingleprecision.h"

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cfloat>

namespace gridtest {

// The block number counts from 0, as in analyticPoint, while CGNS numbers its zones from 1: zone 1
// of a file is block 0 here.
std::unique_ptr<IGrid> makeGrid(const QString& path, long long block, const IVector3D& dims, bool isDouble)
{
    std::unique_ptr<IGrid> grid;
    if (isDouble)
        grid.reset(new CGridDoublePrecision);
    else
        grid.reset(new CGridSinglePrecision);
    grid->setData(path, block, dims, IVector3D(1, 1, 1), true);
    return grid;
}

// Indices count from 1 and blocks from 0, so point (3, 2, 2) of block 1 is (2, 0.25, 0.125). The
// steps are powers of two, so small grids hold the same values in single and double precision and
// can be compared exactly. Without is3D, z is 0 whatever k is.
DVector3D analyticPoint(long long i, long long j, long long k, long long block, bool is3D)
{
    return DVector3D(double(i - 1) * 0.5 + double(block), double(j - 1) * 0.25, is3D ? double(k - 1) * 0.125 : 0.0);
}

namespace {
// Copies the value as it lies in memory, hence the machine order. Callers name T outright, since
// it alone fixes how many bytes are written.
template <class T>
void append(QByteArray& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
}
} // namespace

QByteArray binaryGrid(const QVector<IVector3D>& blocks, bool isDouble, bool multi)
{
    QByteArray bytes;
    if (multi)
        append<int32_t>(bytes, int32_t(blocks.size()));
    // The sizes of all blocks come before the first coordinate.
    for (const IVector3D& d : blocks) {
        append<int32_t>(bytes, int32_t(d.x));
        append<int32_t>(bytes, int32_t(d.y));
        append<int32_t>(bytes, int32_t(d.z));
    }
    for (int b = 0; b < blocks.size(); ++b) {
        const IVector3D d = blocks[b];
        // Each block holds its whole x array, then y, then z, with i running fastest. One 2 x 2 x
        // 2 block in single precision with multi set takes 4 + 12 + 3 * 8 * 4 = 112 bytes.
        for (int a = 0; a < 3; ++a)
            for (long long k = 1; k <= d.z; ++k)
                for (long long j = 1; j <= d.y; ++j)
                    for (long long i = 1; i <= d.x; ++i) {
                        const double v = analyticPoint(i, j, k, b, true)[a];
                        if (isDouble)
                            append<double>(bytes, v);
                        else
                            append<float>(bytes, float(v));
                    }
    }
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool runPython(const QStringList& arguments, QString& output)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    // Waits up to five minutes; the wait also fails when python could not be started, which gives
    // the same message.
    if (!python.waitForFinished(300000)) {
        output = QStringLiteral("python did not finish");
        return false;
    }
    output = QString::fromLocal8Bit(python.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(python.readAllStandardError());
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        // Error output is added only on failure, so warnings of a successful run do not reach
        // vtkBlocks, which parses every line.
        output += errors;
        return false;
    }
    return true;
}

// On success error is left as it was, so callers should clear it beforehand.
QVector<SVtkBlock> vtkBlocks(const QString& path, QString& error)
{
    QVector<SVtkBlock> blocks;
    QString output;
    if (!runPython({QStringLiteral(ORVEL_SOURCE_DIR "/tests/io/vtk_grid_summary.py"), path}, output)) {
        error = output;
        return blocks;
    }
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A line holds three dimensions and six bounds; any other count drops the blocks already
        // read too.
        if (words.size() != 9) {
            error = QStringLiteral("unexpected VTK line: ") + line;
            return QVector<SVtkBlock>();
        }
        SVtkBlock block;
        block.dims = IVector3D(words[0].toLongLong(), words[1].toLongLong(), words[2].toLongLong());
        for (int n = 0; n < 6; ++n)
            block.bounds[n] = words[3 + n].toDouble();
        blocks.append(block);
    }
    return blocks;
}

SVtkBlock ourBlock(IGrid* grid)
{
    SVtkBlock block;
    block.dims = grid->getDimension();
    for (int a = 0; a < 3; ++a) {
        // The bounds start inverted so that the first point replaces both; a grid without points
        // keeps them inverted.
        block.bounds[2 * a] = DBL_MAX;
        block.bounds[2 * a + 1] = -DBL_MAX;
    }
    const IVector3D d = block.dims;
    for (long long k = 1; k <= d.z; ++k)
        for (long long j = 1; j <= d.y; ++j)
            for (long long i = 1; i <= d.x; ++i) {
                const DVector3D p = grid->getP(i, j, k);
                for (int a = 0; a < 3; ++a) {
                    block.bounds[2 * a] = std::min(block.bounds[2 * a], p[a]);
                    block.bounds[2 * a + 1] = std::max(block.bounds[2 * a + 1], p[a]);
                }
            }
    return block;
}

} // namespace gridtest
