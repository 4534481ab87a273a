// The 192^3 block of the benchmark against VTK, written as that benchmark
// writes it (Plot3D grid x = 0.01 i, y = 0.01 j, z = 0.01 k and a Q file whose
// array a holds a + p / n^3) and read back from its files: an oblique plane
// cut (polygons cell by cell and areas), the density's gradient and the cells
// of random points, each equal to what VTK 9 computes from the same files.
#include "model/support/planecuts.h"

#include "variables/structuredgradientfield.h"

#include "io/dataservices.h"
#include "io/solutionio.h"
#include "model/griddoubleprecision.h"
#include "model/solutiondoubleprecision.h"

#include "support/peers.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <vector>

namespace {

constexpr int kSize = 192;
constexpr double kSpacing = 0.01;

bool writeDoubles(QFile& file, const std::vector<double>& values)
{
    const qint64 bytes = qint64(values.size() * sizeof(double));
    return file.write(reinterpret_cast<const char*>(values.data()), bytes) == bytes;
}

// The grid: three int32 sizes, then x, y and z of every point, I fastest.
bool writeGrid(const QString& path, int n)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint32 sizes[3] = {n, n, n};
    file.write(reinterpret_cast<const char*>(sizes), sizeof(sizes));
    std::vector<double> plane(static_cast<size_t>(n) * n);
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < n; ++k) {
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    plane[size_t(i + n * j)] = kSpacing * (axis == 0 ? i : axis == 1 ? j : k);
            if (!writeDoubles(file, plane))
                return false;
        }
    return true;
}

// The Q file: the sizes, the four conditions, then the five arrays.
bool writeQ(const QString& path, int n)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint32 sizes[3] = {n, n, n};
    file.write(reinterpret_cast<const char*>(sizes), sizeof(sizes));
    if (!writeDoubles(file, {0.8, 2.0, 1.0e6, 0.0}))
        return false;
    const qint64 points = qint64(n) * n * n;
    std::vector<double> values(static_cast<size_t>(points));
    for (int a = 0; a < 5; ++a) {
        for (qint64 p = 0; p < points; ++p)
            values[size_t(p)] = a + double(p) / double(points);
        if (!writeDoubles(file, values))
            return false;
    }
    return true;
}

bool close(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

// One cut cell: its polygon's point count and triangles, the mean of its
// points and its area.
struct SCutCell
{
    int points = 0;
    int triangles = 0;
    DVector3D mean;
    double area = 0.0;
};

// The cut cells keyed by k, j, i of the cell (a key that sorts as VTK's
// side sorts), found from each polygon's centre.
QMap<std::tuple<qint64, qint64, qint64>, SCutCell> cutCells(const SCut& cut)
{
    QMap<std::tuple<qint64, qint64, qint64>, SCutCell> cells;
    for (const QVector<qint64>& polygon : cut.polygons) {
        SCutCell cell;
        cell.points = polygon.size();
        cell.triangles = polygon.size() - 2;
        DVector3D sum(0, 0, 0);
        for (qint64 n : polygon)
            sum += cut.points[int(n)];
        cell.mean = sum * (1.0 / polygon.size());
        for (int m = 1; m + 1 < polygon.size(); ++m) {
            const DVector3D a = cut.points[int(polygon[m])] - cut.points[int(polygon[0])];
            const DVector3D b = cut.points[int(polygon[m + 1])] - cut.points[int(polygon[0])];
            cell.area += 0.5 * DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x).length();
        }
        // The centre of the polygon lies inside its cell.
        const auto key = std::make_tuple(qint64(std::floor(cell.mean.z / kSpacing)),
                                         qint64(std::floor(cell.mean.y / kSpacing)),
                                         qint64(std::floor(cell.mean.x / kSpacing)));
        cells.insert(key, cell);
    }
    return cells;
}

} // namespace

class TestComparisonBlock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installDataServices(); }
    void cutGradientAndCellsAgreeWithVtk();
};

void TestComparisonBlock::cutGradientAndCellsAgreeWithVtk()
{
    REQUIRE_PYTHON_MODULES("vtk,numpy");
    QTemporaryDir dir;
    const QString gridPath = dir.filePath(QStringLiteral("block.x"));
    const QString qPath = dir.filePath(QStringLiteral("block.q"));
    QVERIFY(writeGrid(gridPath, kSize));
    QVERIFY(writeQ(qPath, kSize));
    const IVector3D dims(kSize, kSize, kSize);
    const qint64 count = dims.x * dims.y * dims.z;

    // Random points over the block and a margin around it.
    QRandomGenerator random(20261217);
    std::vector<DVector3D> points(3000);
    const double extent = kSpacing * (kSize - 1);
    for (DVector3D& p : points)
        for (int a = 0; a < 3; ++a)
            p[a] = -0.05 * extent + 1.1 * extent * random.generateDouble();
    const QString pointPath = dir.filePath(QStringLiteral("points.bin"));
    {
        QFile file(pointPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(points.data()), qint64(points.size() * sizeof(DVector3D)));
    }

    // An oblique plane through the block's middle.
    const double plane[4] = {0.3, 0.5, 0.81, -0.5 * extent * (0.3 + 0.5 + 0.81)};
    const QString outPath = dir.filePath(QStringLiteral("vtk.bin"));
    QProcess vtk;
    QStringList args{QStringLiteral(ORVEL_SOURCE_DIR "/tests/variables/vtk_block.py"), gridPath, qPath,
                     QString::number(kSpacing, 'g', 17)};
    for (double v : plane)
        args << QString::number(v, 'g', 17);
    args << pointPath << outPath;
    vtk.start(QStringLiteral("/usr/bin/python3"), args);
    QVERIFY(vtk.waitForFinished(600000));
    QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
    QFile result(outPath);
    QVERIFY(result.open(QIODevice::ReadOnly));
    const QByteArray bytes = result.readAll();
    const double* reference = reinterpret_cast<const double*>(bytes.constData());
    const qint64 total = bytes.size() / qint64(sizeof(double));
    QVERIFY(total >= 1);
    const qint64 vtkCells = qint64(reference[0]);
    const qint64 samples = (count + 996) / 997;
    QCOMPARE(total, 1 + 9 * vtkCells + 3 * samples + qint64(points.size()));
    const double* cutRows = reference + 1;
    const double* gradients = cutRows + 9 * vtkCells;
    const double* located = gradients + 3 * samples;

    CGridDoublePrecision grid;
    grid.setData(gridPath, 0, dims, IVector3D(1, 1, 1), true);
    CSolutionDoublePrecision density;
    density.setData(qPath, 0, 0, dims, IVector3D(1, 1, 1));
    CSolutionIO reader;
    QCOMPARE(reader.LoadStructred(&density), 0);

    // The cut: one polygon per cut cell, VTK's triangles of that cell with
    // the same points and area.
    const SCut cut = runCut(&grid, plane, IVector3D(1, 1, 1), dims);
    const auto cells = cutCells(cut);
    QCOMPARE(qint64(cells.size()), vtkCells);
    QCOMPARE(qint64(cut.polygons.size()), vtkCells);
    qint64 vtkTriangles = 0;
    double vtkArea = 0.0;
    auto cell = cells.cbegin();
    for (qint64 c = 0; c < vtkCells; ++c, ++cell) {
        const double* row = cutRows + 9 * c;
        const QString where = QStringLiteral("cut cell %1 %2 %3").arg(row[0]).arg(row[1]).arg(row[2]);
        QVERIFY2(cell.key() == std::make_tuple(qint64(row[2]), qint64(row[1]), qint64(row[0])), qPrintable(where));
        QVERIFY2(cell->triangles == int(row[3]) && cell->points == int(row[4]), qPrintable(where));
        // VTK's cutter takes the plane's values at the grid points in single
        // precision: its points lie off the exact ones by up to a few 1e-5 of
        // a cell's edge, and a cell's area by that times its perimeter.
        for (int a = 0; a < 3; ++a)
            QVERIFY2(std::fabs(cell->mean[a] - row[5 + a]) <= 1e-4 * kSpacing,
                     qPrintable(where + QStringLiteral(" mean %1: %2, VTK %3").arg(a).arg(cell->mean[a], 0, 'g', 17)
                                            .arg(row[5 + a], 0, 'g', 17)));
        QVERIFY2(std::fabs(cell->area - row[8]) <= 2e-4 * kSpacing * kSpacing,
                 qPrintable(where + QStringLiteral(" area %1, VTK %2").arg(cell->area, 0, 'g', 17).arg(row[8], 0, 'g', 17)));
        vtkTriangles += qint64(row[3]);
        vtkArea += row[8];
    }
    QCOMPARE(qint64(cut.triangles.size()), vtkTriangles);
    QVERIFY2(std::fabs(cut.area() - vtkArea) <= 1e-7 * vtkArea,
             qPrintable(QStringLiteral("area %1, VTK %2").arg(cut.area(), 0, 'g', 17).arg(vtkArea, 0, 'g', 17)));

    // The density's gradient at every 997th point.
    const double* values[1] = {density.getDoubleData()};
    QVERIFY(values[0]);
    CStructuredGradientField field;
    QVERIFY(field.compute(dims, grid.getDoubleVec(AXIS_X), grid.getDoubleVec(AXIS_Y), grid.getDoubleVec(AXIS_Z),
                          values, 1));
    for (qint64 p = 0, s = 0; p < count; p += 997, ++s) {
        double g[3];
        field.getGradient(p, 0, g);
        for (int a = 0; a < 3; ++a)
            QVERIFY2(close(g[a], gradients[3 * s + a], 1e-9),
                     qPrintable(QStringLiteral("point %1 axis %2: %3, VTK %4")
                                    .arg(p).arg(a).arg(g[a], 0, 'g', 17).arg(gradients[3 * s + a], 0, 'g', 17)));
    }

    // The cells of the random points.
    grid.CreateInterpolationSearchTree();
    int found = 0;
    for (size_t n = 0; n < points.size(); ++n) {
        const qint64 id = qint64(located[n]);
        const qint64 cellsAlong = kSize - 1;
        const IVector3D expected = id < 0 ? IVector3D(-1, -1, -1)
                                          : IVector3D(id % cellsAlong + 1, (id / cellsAlong) % cellsAlong + 1,
                                                      id / (cellsAlong * cellsAlong) + 1);
        QCOMPARE(grid.SearchCellContainingPoint(points[n]), expected);
        found += id < 0 ? 0 : 1;
    }
    // Points inside and outside were tried.
    QVERIFY(found > 1000 && found < 2900);
}

QTEST_GUILESS_MAIN(TestComparisonBlock)
#include "tst_comparisonblock.moc"
