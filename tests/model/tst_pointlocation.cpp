// Point location: the bounding-box tree over a block's index range (splits,
// point and pair searches), the inside test of one cell, the cell search
// compared with VTK's cell locator (a generated block and the shared Plot3D
// and CGNS files), and the interpolation search over two blocks on the
// thread pool (filled entries kept, own tasks only waited for, safe from
// inside a pool task).
#include "support/testgrids.h"

#include "io/dataservices.h"
#include "io/memorymanager.h"
#include "model/flatgridtree.h"
#include "io/gridio.h"
#include "model/griddoubleprecision.h"
#include "model/gridsingleprecision.h"
#include "model/gridnode.h"
#include "model/interpolationdata.h"
#include "model/transformgrid.h"

#include "support/peers.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <memory>
#include <thread>

namespace {

using BlockGrid = CFormulaGrid<CGrid>;

// A curved block: a bent, sheared box.
DVector3D curved(qint64 i, qint64 j, qint64 k)
{
    const double x = 0.3 * double(i - 1);
    const double y = 0.25 * double(j - 1);
    const double z = 0.2 * double(k - 1);
    return DVector3D(x + 0.1 * std::sin(2.0 * y) + 0.05 * z, y + 0.08 * x * x, z + 0.06 * std::cos(x + y));
}

bool writeCurvedGrid(const QString& path, const IVector3D& dims)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t header[4] = {1, int32_t(dims.x), int32_t(dims.y), int32_t(dims.z)};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    for (int axis = 0; axis < 3; ++axis)
        for (qint64 k = 1; k <= dims.z; ++k)
            for (qint64 j = 1; j <= dims.y; ++j)
                for (qint64 i = 1; i <= dims.x; ++i) {
                    const double v = curved(i, j, k)[axis];
                    file.write(reinterpret_cast<const char*>(&v), sizeof(v));
                }
    return true;
}

// A storage grid holding the formula's points: reads from several threads
// are safe, as the search's tasks need.
std::unique_ptr<CGridDoublePrecision> storedGrid(const IVector3D& dims,
                                                 const std::function<DVector3D(qint64, qint64, qint64)>& formula)
{
    auto grid = std::make_unique<CGridDoublePrecision>();
    grid->setData(QStringLiteral("stored"), 0, dims, IVector3D(1, 1, 1), true);
    grid->allocateMemory(dims.x * dims.y * dims.z);
    qint64 n = 0;
    for (qint64 k = 1; k <= dims.z; ++k)
        for (qint64 j = 1; j <= dims.y; ++j)
            for (qint64 i = 1; i <= dims.x; ++i)
                grid->setP(n++, formula(i, j, k));
    return grid;
}

QVector<SInterpolationData> unsetTable(IGrid& target)
{
    return QVector<SInterpolationData>(int(target.getCellCount()));
}

// The donor cell of every target cell's centre, by trying every donor cell
// in index order. A cell whose corner box (widened well beyond the cell
// test's own margin) misses the centre cannot contain it, so only the others
// are asked; the first that says yes is the answer, as in a plain scan.
QVector<IVector3D> bruteForceDonors(IGrid& donor, IGrid& target)
{
    struct Box {
        IVector3D cell;
        DVector3D lo, hi;
        bool holds(const DVector3D& p) const
        {
            return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
        }
    };
    const IVector3D d = donor.getDimension();
    QVector<Box> boxes;
    for (qint64 dk = 1; dk < d.z; ++dk)
        for (qint64 dj = 1; dj < d.y; ++dj)
            for (qint64 di = 1; di < d.x; ++di) {
                Box b{IVector3D(di, dj, dk), donor.getP(di, dj, dk), donor.getP(di, dj, dk)};
                for (int n = 1; n < 8; ++n) {
                    const DVector3D p = donor.getP(di + (n & 1), dj + ((n >> 1) & 1), dk + ((n >> 2) & 1));
                    for (int a = 0; a < 3; ++a) {
                        b.lo[a] = std::min(b.lo[a], p[a]);
                        b.hi[a] = std::max(b.hi[a], p[a]);
                    }
                }
                const DVector3D size = b.hi - b.lo;
                const double margin = 1e-6 * std::max({size.x, size.y, size.z});
                for (int a = 0; a < 3; ++a) {
                    b.lo[a] -= margin;
                    b.hi[a] += margin;
                }
                boxes.append(b);
            }
    QVector<IVector3D> cells(int(target.getCellCount()), IVector3D(-1, -1, -1));
    const IVector3D t = target.getDimension();
    for (qint64 k = 1; k < t.z; ++k)
        for (qint64 j = 1; j < t.y; ++j)
            for (qint64 i = 1; i < t.x; ++i) {
                const DVector3D centre = target.getCell(i, j, k, 0.0);
                for (const Box& b : boxes) {
                    if (b.holds(centre) && donor.IsPointInsideCell(centre, b.cell.x, b.cell.y, b.cell.z)) {
                        cells[int(target.getCellIndex(i, j, k))] = b.cell;
                        break;
                    }
                }
            }
    return cells;
}

} // namespace

class TestPointLocation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installDataServices(); }
    void cleanup() { QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount()); }
    void treeSplits_data();
    void treeSplits();
    void treeSearches();
    void floatsAroundADouble_data();
    void floatsAroundADouble();
    void insideCell_data();
    void insideCell();
    void cellSearch();
    void cellSearchAgreesWithVtk_data();
    void cellSearchAgreesWithVtk();
    void cellSearchEqualsTreeOrderScan_data();
    void cellSearchEqualsTreeOrderScan();
    void firstSearchesOfALeafRace();
    void treeFromArraysEqualsNodeByNode_data();
    void treeFromArraysEqualsNodeByNode();
    void treeFollowsAViewsPoints();
    void treeBytesAreOnTheMemoryAccount();
    void interpolationSearch();
    void interpolationSearchWaitsForItsOwnTasksOnly();
    void interpolationSearchFromAPoolTask();
};

void TestPointLocation::treeSplits_data()
{
    QTest::addColumn<IVector3D>("upper");
    QTest::addColumn<int>("leaves");
    QTest::addColumn<int>("rootKind");
    QTest::addColumn<int>("splitDirection");   // -1: a leaf
    QTest::addColumn<int>("middle");
    QTest::newRow("(0,0,0)-(4,4,4): one leaf") << IVector3D(4, 4, 4) << 1 << 1 << -1 << 0;
    QTest::newRow("(0,0,0)-(8,2,2): two leaves split at I = 4") << IVector3D(8, 2, 2) << 2 << 2 << 0 << 4;
    QTest::newRow("(0,0,0)-(10,2,2): halves split once more") << IVector3D(10, 2, 2) << 4 << 2 << 0 << 5;
    QTest::newRow("I and J extents equal: split along I") << IVector3D(6, 6, 2) << 4 << 2 << 0 << 3;
    QTest::newRow("K equal to the largest: not along K") << IVector3D(2, 6, 6) << 4 << 2 << 1 << 3;
    QTest::newRow("longest extent 30: root of kind 1") << IVector3D(30, 1, 1) << 8 << 1 << 0 << 15;
}

void TestPointLocation::treeSplits()
{
    QFETCH(IVector3D, upper);
    QFETCH(int, leaves);
    QFETCH(int, rootKind);
    QFETCH(int, splitDirection);
    QFETCH(int, middle);
    BlockGrid grid(upper + IVector3D(1, 1, 1));
    grid.setOffset(IVector3D(0, 0, 0));
    CGridNode root(&grid, IVector3D(0, 0, 0), upper);
    QCOMPARE(root.getLeafCount(), qint64(leaves));
    QCOMPARE(root.getKind(), qint64(rootKind));
    // The box is that of the grid points, (i, j, k) here.
    for (int a = 0; a < 3; ++a) {
        QCOMPARE(root.getBox()[a], 0.0);
        QCOMPARE(root.getBox()[3 + a], double(upper[a]));
    }
    if (splitDirection < 0) {
        QVERIFY(root.isLeaf());
        return;
    }
    IVector3D firstUpper = upper;
    firstUpper[splitDirection] = middle;
    IVector3D secondLower(0, 0, 0);
    secondLower[splitDirection] = middle;
    QCOMPARE(root.getFirstChild()->getLower(), IVector3D(0, 0, 0));
    QCOMPARE(root.getFirstChild()->getUpper(), firstUpper);
    QCOMPARE(root.getSecondChild()->getLower(), secondLower);
    QCOMPARE(root.getSecondChild()->getUpper(), upper);
}

void TestPointLocation::treeSearches()
{
    // Extent 40 along I: a root of kind 1 with two children of kind 2,
    // (1..21) and (21..41), each split further into leaves.
    BlockGrid grid(IVector3D(41, 3, 3));
    CGridNode root(&grid, IVector3D(1, 1, 1), IVector3D(41, 3, 3));
    QCOMPARE(root.getKind(), qint64(1));
    QCOMPARE(root.getSecondChild()->getKind(), qint64(2));
    // A point on the plane two leaves share is in both, first child first.
    QVector<CGridNode*> leaves;
    root.searchIntersect(DVector3D(21, 2, 2), leaves);
    QCOMPARE(leaves.size(), 2);
    QCOMPARE(leaves[0]->getUpper().x, 21LL);
    QCOMPARE(leaves[1]->getLower().x, 21LL);
    QVERIFY(leaves[0]->isLeaf() && leaves[1]->isLeaf());
    leaves.clear();
    root.searchIntersect(DVector3D(41.5, 2, 2), leaves);
    QVERIFY(leaves.isEmpty());

    // Pairs stop at nodes of kind 2: a second block overlapping the upper
    // half pairs with that half only; one merely touching pairs with nothing.
    BlockGrid overlapping(IVector3D(5, 3, 3), [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i) + 31.5, double(j), double(k));
    });
    CGridNode other(&overlapping, IVector3D(1, 1, 1), IVector3D(5, 3, 3));
    QVector<CGridNode*> mine, theirs;
    root.searchIntersect(&other, mine, theirs);
    QCOMPARE(mine.size(), 1);
    QCOMPARE(mine[0], root.getSecondChild());
    QCOMPARE(theirs[0], &other);
    BlockGrid touching(IVector3D(3, 3, 3), [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i) + 40.0, double(j), double(k));
    });
    CGridNode touchingRoot(&touching, IVector3D(1, 1, 1), IVector3D(3, 3, 3));
    mine.clear();
    theirs.clear();
    root.searchIntersect(&touchingRoot, mine, theirs);
    QVERIFY(mine.isEmpty());
}

void TestPointLocation::floatsAroundADouble_data()
{
    QTest::addColumn<double>("value");
    const double tiny = double(std::numeric_limits<float>::denorm_min());
    const double largest = double(std::numeric_limits<float>::max());
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("a float") << 0.5;
    QTest::newRow("between floats") << 0.1;
    QTest::newRow("negative between floats") << -0.1;
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("below the smallest float") << 0.3 * tiny;
    QTest::newRow("above minus the smallest float") << -0.3 * tiny;
    QTest::newRow("between subnormals") << 2.5 * tiny;
    QTest::newRow("beyond the largest float") << 1.5 * largest;
    QTest::newRow("beyond minus the largest float") << -1.5 * largest;
    QTest::newRow("just above the largest float") << std::nextafter(largest, inf);
    QTest::newRow("infinity") << inf;
    QTest::newRow("minus infinity") << -inf;
}

// The cell boxes' and the search's bounds: the float at or below the
// double and the one at or above it, as rounding and std::nextafter give.
void TestPointLocation::floatsAroundADouble()
{
    QFETCH(double, value);
    const float inf = std::numeric_limits<float>::infinity();
    const float f = float(value);
    const float below = double(f) > value ? std::nextafter(f, -inf) : f;
    const float above = double(f) < value ? std::nextafter(f, inf) : f;
    const float ours[2] = {CFlatGridTree::floatBelow(value), CFlatGridTree::floatAbove(value)};
    QVERIFY(double(ours[0]) <= value && value <= double(ours[1]));
    QCOMPARE(std::memcmp(&ours[0], &below, sizeof below), 0);
    QCOMPARE(std::memcmp(&ours[1], &above, sizeof above), 0);
    QVERIFY(std::isnan(CFlatGridTree::floatBelow(std::nan(""))) && std::isnan(CFlatGridTree::floatAbove(std::nan(""))));
}

void TestPointLocation::insideCell_data()
{
    QTest::addColumn<DVector3D>("point");
    QTest::addColumn<bool>("inside");
    // The cell (1, 1, 1) of a block whose points are (i, j, k): the unit
    // cube [1, 2]^3, local coordinate 2 (x - 1.5).
    QTest::newRow("centre") << DVector3D(1.5, 1.5, 1.5) << true;
    QTest::newRow("on a face") << DVector3D(2.0, 1.5, 1.5) << true;
    QTest::newRow("a corner") << DVector3D(1, 1, 1) << true;
    QTest::newRow("local coordinate 1.000001") << DVector3D(1.5 + 0.5 * 1.000001, 1.5, 1.5) << false;
    QTest::newRow("just below the lower face") << DVector3D(1.5, 1.5, 1.0 - 1e-9) << false;
    QTest::newRow("far away") << DVector3D(10, 1.5, 1.5) << false;
}

void TestPointLocation::insideCell()
{
    QFETCH(DVector3D, point);
    QFETCH(bool, inside);
    BlockGrid grid(IVector3D(3, 3, 3));
    QCOMPARE(grid.IsPointInsideCell(point, 1, 1, 1), inside);

    // A sheared, tapered cell holds the image of its local centre and of
    // a point near a corner; a collapsed cell holds nothing; a cell whose
    // corners leave the grid holds nothing.
    BlockGrid tapered(IVector3D(2, 2, 2), [](qint64 i, qint64 j, qint64 k) {
        const double s = 1.0 + 0.5 * double(k - 1);
        return DVector3D(s * double(i) + 0.3 * double(j), s * double(j), double(k) + 0.2 * double(i * j));
    });
    QVERIFY(tapered.IsPointInsideCell(tapered.getCell(1, 1, 1, 0.0), 1, 1, 1));
    const DVector3D nearCorner = tapered.getP(2, 2, 2) * 0.98 + tapered.getCell(1, 1, 1, 0.0) * 0.02;
    QVERIFY(tapered.IsPointInsideCell(nearCorner, 1, 1, 1));
    QVERIFY(!tapered.IsPointInsideCell(tapered.getP(2, 2, 2) * 1.02 - tapered.getCell(1, 1, 1, 0.0) * 0.02, 1, 1, 1));
    BlockGrid flat(IVector3D(2, 2, 2), [](qint64 i, qint64 j, qint64) { return DVector3D(double(i), double(j), 0); });
    QVERIFY(!flat.IsPointInsideCell(DVector3D(1.5, 1.5, 0), 1, 1, 1));
    QVERIFY(!grid.IsPointInsideCell(DVector3D(3.5, 1.5, 1.5), 3, 1, 1));
}

void TestPointLocation::cellSearch()
{
    BlockGrid grid(IVector3D(12, 7, 9), curved);
    const DVector3D inside = grid.getCell(8, 3, 5, 0.0);
    QCOMPARE(grid.SearchCellContainingPoint(inside), IVector3D(-1, -1, -1));   // no tree yet
    grid.CreateInterpolationSearchTree();
    CGridNode* tree = grid.getInterpolationSearchTree();
    QVERIFY(tree);
    grid.CreateInterpolationSearchTree();
    QCOMPARE(grid.getInterpolationSearchTree(), tree);
    QCOMPARE(grid.SearchCellContainingPoint(inside), IVector3D(8, 3, 5));
    // A grid point shared by eight cells belongs to the first in search order.
    QCOMPARE(grid.SearchCellContainingPoint(grid.getP(6, 4, 5)), IVector3D(5, 3, 4));
    QCOMPARE(grid.SearchCellContainingPoint(DVector3D(-5, 0, 0)), IVector3D(-1, -1, -1));
}

void TestPointLocation::cellSearchAgreesWithVtk_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("curved block, generated") << QString();
    QTest::newRow("blunt fin, big-endian single precision") << QStringLiteral("plot3d/bluntfinxyz.bin");
    QTest::newRow("C binary, first of two blocks") << QStringLiteral("plot3d/multi-bin-C.xyz");
    QTest::newRow("structured CGNS from a flow solver, first zone") << QStringLiteral("cgns/multi.cgns");
}

void TestPointLocation::cellSearchAgreesWithVtk()
{
    QFETCH(QString, file);
    REQUIRE_PYTHON_MODULES("vtk");

    QTemporaryDir dir;
    QString gridPath;
    std::unique_ptr<IGrid> grid;
    if (file.isEmpty()) {
        const IVector3D dims(14, 11, 9);
        gridPath = dir.filePath(QStringLiteral("curved.xyz"));
        QVERIFY(writeCurvedGrid(gridPath, dims));
        grid = std::make_unique<CGridDoublePrecision>();
        grid->setData(gridPath, 0, dims, IVector3D(1, 1, 1), true);
    } else {
        REQUIRE_TEST_DATA(file);
        gridPath = QStringLiteral(ORVEL_TESTDATA_DIR "/") + file;
        const FileType_e type = CGridIO::getFileType(gridPath, true, false);
        const QVector<IVector3D> dims = CGridIO::getGridDimensionList(gridPath);
        QVERIFY(!dims.isEmpty());
        if (CGridIO::Precision(type) == PRECISION_DOUBLE)
            grid = std::make_unique<CGridDoublePrecision>();
        else
            grid = std::make_unique<CGridSinglePrecision>();
        grid->setData(gridPath, 0, dims.first(), IVector3D(1, 1, 1), true);
    }
    grid->CreateInterpolationSearchTree();

    // Random points over the block's box and a margin around it.
    DVector3D low, high;
    for (int a = 0; a < 3; ++a) {
        const RangePair range = grid->Range(Axis_e(a), true);
        const double margin = 0.1 * (range.second - range.first);
        low[a] = range.first - margin;
        high[a] = range.second + margin;
    }
    QRandomGenerator random(20261216);
    QVector<DVector3D> points;
    QFile list(dir.filePath(QStringLiteral("points.txt")));
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Text));
    for (int n = 0; n < 2000; ++n) {
        DVector3D p;
        for (int a = 0; a < 3; ++a)
            p[a] = low[a] + (high[a] - low[a]) * random.generateDouble();
        points << p;
        list.write(QStringLiteral("%1 %2 %3\n").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17).arg(p.z, 0, 'g', 17)
                       .toUtf8());
    }
    list.close();

    QProcess vtk;
    vtk.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral(ORVEL_SOURCE_DIR "/tests/model/vtk_locate.py"), gridPath, list.fileName()});
    QVERIFY(vtk.waitForFinished(120000));
    QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
    const QStringList lines = QString::fromUtf8(vtk.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                                   Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), points.size());
    int found = 0;
    for (int n = 0; n < points.size(); ++n) {
        const QStringList ijk = lines[n].split(QLatin1Char(' '));
        const IVector3D expected(ijk[0].toLongLong(), ijk[1].toLongLong(), ijk[2].toLongLong());
        QCOMPARE(grid->SearchCellContainingPoint(points[n]), expected);
        found += expected.x > 0 ? 1 : 0;
    }
    // Both inside and outside points were tried.
    QVERIFY2(found > 100 && found < 1900, qPrintable(QString::number(found)));
}

void TestPointLocation::cellSearchEqualsTreeOrderScan_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("shift");
    QTest::newRow("curved block near the origin") << 1.0 << 0.0;
    // Floats there are far coarser than the cells.
    QTest::newRow("curved block far from the origin") << 1.0 << 3.0e7;
    QTest::newRow("tiny curved block") << 1.0e-30 << 0.0;
}

void TestPointLocation::cellSearchEqualsTreeOrderScan()
{
    // The search answers the first cell, in tree order (leaves first child
    // first, I, then J, then K inside a leaf), whose full inside test holds,
    // at grid points, face centres and points a hair beside them too.
    QFETCH(double, scale);
    QFETCH(double, shift);
    const IVector3D dims(13, 9, 11);
    auto formula = [scale, shift](qint64 i, qint64 j, qint64 k) {
        const DVector3D p = curved(i, j, k);
        return DVector3D(shift + scale * p.x, shift + scale * p.y, scale * p.z);
    };
    auto grid = storedGrid(dims, formula);
    grid->CreateInterpolationSearchTree();

    auto scan = [&grid](const DVector3D& point) {
        QVector<const CGridNode*> pending{grid->getInterpolationSearchTree()};
        while (!pending.isEmpty()) {
            const CGridNode* node = pending.takeLast();
            if (!node->isIntersect(point))
                continue;
            if (!node->isLeaf()) {
                pending << node->getSecondChild() << node->getFirstChild();
                continue;
            }
            const IVector3D a = node->getLower();
            const IVector3D b = node->getUpper();
            for (qint64 i = a.x; i == a.x || i < b.x; ++i)
                for (qint64 j = a.y; j == a.y || j < b.y; ++j)
                    for (qint64 k = a.z; k == a.z || k < b.z; ++k)
                        if (grid->IsPointInsideCell(point, i, j, k))
                            return IVector3D(i, j, k);
        }
        return IVector3D(-1, -1, -1);
    };

    QVector<DVector3D> points;
    for (qint64 k = 1; k <= dims.z; ++k)
        for (qint64 j = 1; j <= dims.y; ++j)
            for (qint64 i = 1; i <= dims.x; ++i) {
                const DVector3D p = grid->getP(i, j, k);
                points << p;
                if (i < dims.x && j < dims.y)
                    points << (p + grid->getP(i + 1, j + 1, k)) * 0.5;
                if (i < dims.x && k < dims.z)
                    points << (p + grid->getP(i + 1, j, k + 1)) * 0.5;
            }
    const int base = points.size();
    for (int n = 0; n < base; ++n) {
        const DVector3D p = points[n];
        const double hair = 1e-10 * scale + 4.0 * std::fabs(p.x) * 2.220446049250313e-16;
        points << p + DVector3D(hair, 0, 0) << p - DVector3D(0, hair, 0) << p + DVector3D(0, 0, 1e-10 * scale);
    }
    int found = 0;
    for (const DVector3D& p : points) {
        const IVector3D expected = scan(p);
        found += expected.x > 0 ? 1 : 0;
        if (grid->SearchCellContainingPoint(p) != expected)
            QFAIL(qPrintable(QStringLiteral("(%1, %2, %3): (%4, %5, %6) instead of (%7, %8, %9)")
                                 .arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17).arg(p.z, 0, 'g', 17)
                                 .arg(grid->SearchCellContainingPoint(p).x).arg(grid->SearchCellContainingPoint(p).y)
                                 .arg(grid->SearchCellContainingPoint(p).z).arg(expected.x).arg(expected.y)
                                 .arg(expected.z)));
    }
    QVERIFY(found > points.size() / 2);
}

void TestPointLocation::firstSearchesOfALeafRace()
{
    // A leaf's cell boxes are filled on its first search. Threads that all
    // search the same points in the same order at once meet on the first
    // searches of every leaf, and each must find what one thread finds on
    // a tree of its own.
    const IVector3D dims(41, 37, 29);
    auto grid = storedGrid(dims, curved);
    auto reference = storedGrid(dims, curved);
    grid->CreateInterpolationSearchTree();
    reference->CreateInterpolationSearchTree();
    QVector<DVector3D> points;
    for (qint64 k = 1; k < dims.z; ++k)
        for (qint64 j = 1; j < dims.y; ++j)
            for (qint64 i = 1; i < dims.x; ++i)
                points << grid->getCell(i, j, k, 0.0) << grid->getP(i, j, k);
    QVector<IVector3D> expected;
    for (const DVector3D& p : points)
        expected << reference->SearchCellContainingPoint(p);
    QVERIFY(std::count(expected.begin(), expected.end(), IVector3D(-1, -1, -1)) < expected.size() / 4);

    constexpr int kThreads = 4;
    std::vector<QVector<IVector3D>> found(kThreads);
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            for (const DVector3D& p : points)
                found[size_t(t)] << grid->SearchCellContainingPoint(p);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        QVERIFY2(found[size_t(t)] == expected, qPrintable(QStringLiteral("thread %1").arg(t)));
}

void TestPointLocation::treeFromArraysEqualsNodeByNode_data()
{
    QTest::addColumn<IVector3D>("dims");
    QTest::addColumn<bool>("nan");
    // Searched first: the subtrees built on use are built by searches all
    // over the block, which fill their leaves' boxes as they build them.
    QTest::addColumn<bool>("searchedFirst");
    QTest::newRow("13 x 9 x 11, built on one thread") << IVector3D(13, 9, 11) << false << false;
    QTest::newRow("41 x 37 x 29, built on threads") << IVector3D(41, 37, 29) << false << false;
    QTest::newRow("41 x 37 x 29, a face point not a number") << IVector3D(41, 37, 29) << true << false;
    QTest::newRow("41 x 37 x 29, searched first") << IVector3D(41, 37, 29) << false << true;
    QTest::newRow("41 x 37 x 29, a face point not a number, searched first") << IVector3D(41, 37, 29) << true << true;
    QTest::newRow("70 x 3 x 1, flat") << IVector3D(70, 3, 1) << false << false;
}

void TestPointLocation::treeFromArraysEqualsNodeByNode()
{
    // The tree a storage grid builds from its arrays (faces' boxes united
    // upward, top halves on threads) is the one CGridNode builds through
    // the grid's own range queries: ranges, kinds and boxes node by node.
    QFETCH(IVector3D, dims);
    QFETCH(bool, nan);
    QFETCH(bool, searchedFirst);
    auto grid = storedGrid(dims, curved);
    if (nan)
        grid->setP(0 + dims.x * (4 + dims.y * 6), DVector3D(std::nan(""), 0.5, 0.5));   // (1, 5, 7), on face I low
    grid->CreateInterpolationSearchTree();
    if (searchedFirst)
        for (qint64 k = 1; k < dims.z; k += 3)
            for (qint64 j = 1; j < dims.y; j += 3)
                for (qint64 i = 1; i < dims.x; i += 3)
                    grid->SearchCellContainingPoint(grid->getCell(i, j, k, 0.0));
    const CGridNode reference(grid.get(), grid->getMinIndex(), grid->getMaxIndex());
    QVector<QPair<const CGridNode*, const CGridNode*>> pending{qMakePair(grid->getInterpolationSearchTree(), &reference)};
    qint64 nodes = 0;
    while (!pending.isEmpty()) {
        const auto pair = pending.takeLast();
        const CGridNode* built = pair.first;
        const CGridNode* own = pair.second;
        QVERIFY(built && own);
        QCOMPARE(built->getLower(), own->getLower());
        QCOMPARE(built->getUpper(), own->getUpper());
        QCOMPARE(built->getKind(), own->getKind());
        QCOMPARE(built->isLeaf(), own->isLeaf());
        for (int b = 0; b < 6; ++b)
            QVERIFY2(built->getBox()[b] == own->getBox()[b],
                     qPrintable(QStringLiteral("box %1: %2 instead of %3").arg(b).arg(built->getBox()[b]).arg(own->getBox()[b])));
        if (built->isLeaf()) {
            const IVector3D extent = built->getUpper() - built->getLower();
            const qint64 cells = std::max<qint64>(extent.x, 1) * std::max<qint64>(extent.y, 1) * std::max<qint64>(extent.z, 1);
            QCOMPARE(built->getCellBoxCount(), CFlatGridTree::groupedSize(cells));
            // Each cell's box: its eight corners' extremes widened by the
            // leaf's margin and rounded outward to floats; a cell with a
            // corner that is not a number leaves out nothing, one past the
            // grid's edge holds nothing, and so do the boxes filling up the
            // last group.
            const double* leafBox = built->getBox();
            const double margin = 1e-9 * std::max({leafBox[3] - leafBox[0], leafBox[4] - leafBox[1], leafBox[5] - leafBox[2]});
            const float inf = std::numeric_limits<float>::infinity();
            auto below = [](double v) { float f = float(v); return double(f) > v ? std::nextafter(f, -HUGE_VALF) : f; };
            auto above = [](double v) { float f = float(v); return double(f) < v ? std::nextafter(f, HUGE_VALF) : f; };
            const IVector3D first = built->getLower();
            const qint64 counts[3] = {std::max<qint64>(extent.x, 1), std::max<qint64>(extent.y, 1), std::max<qint64>(extent.z, 1)};
            for (qint64 c = 0; c < CFlatGridTree::groupedSize(cells) / 6; ++c) {
                float expected[6] = {inf, inf, inf, -inf, -inf, -inf};
                const qint64 i = first.x + c / (counts[1] * counts[2]), j = first.y + c / counts[2] % counts[1],
                             k = first.z + c % counts[2];
                if (c < cells && grid->isValid(i + 1, j + 1, k + 1)) {
                    double lo[3], hi[3];
                    bool number = true;
                    for (int n = 0; n < 8; ++n) {
                        const DVector3D p = grid->getP(i + (n & 1), j + ((n >> 1) & 1), k + ((n >> 2) & 1));
                        for (int a = 0; a < 3; ++a) {
                            number = number && !std::isnan(p[a]);
                            lo[a] = n == 0 ? p[a] : std::min(lo[a], p[a]);
                            hi[a] = n == 0 ? p[a] : std::max(hi[a], p[a]);
                        }
                    }
                    for (int a = 0; a < 3; ++a) {
                        expected[a] = number ? below(lo[a] - margin) : -inf;
                        expected[3 + a] = number ? above(hi[a] + margin) : inf;
                    }
                }
                for (int b = 0; b < 6; ++b)
                    QVERIFY2(built->getCellBoxes()[CFlatGridTree::groupedPlace(c, b)] == expected[b],
                             qPrintable(QStringLiteral("cell %1 of the leaf at (%2, %3, %4), coordinate %5: %6 instead of %7")
                                            .arg(c).arg(first.x).arg(first.y).arg(first.z).arg(b)
                                            .arg(built->getCellBoxes()[CFlatGridTree::groupedPlace(c, b)]).arg(expected[b])));
            }
        } else {
            pending << qMakePair<const CGridNode*, const CGridNode*>(built->getFirstChild(), own->getFirstChild())
                    << qMakePair<const CGridNode*, const CGridNode*>(built->getSecondChild(), own->getSecondChild());
        }
        ++nodes;
    }
    QVERIFY(nodes > 1);
    // And it finds the cells: the middle of one, and nothing far away.
    const DVector3D middle = (grid->getP(20 % dims.x, 2, 1) + grid->getP(20 % dims.x + 1, 3, std::min<qint64>(2, dims.z))) * 0.5;
    if (dims.z > 1)
        QCOMPARE(grid->SearchCellContainingPoint(middle), IVector3D(20 % dims.x, 2, 1));
    QCOMPARE(grid->SearchCellContainingPoint(DVector3D(1e6, 0, 0)), IVector3D(-1, -1, -1));
}

void TestPointLocation::treeFollowsAViewsPoints()
{
    BlockGrid source(IVector3D(6, 6, 6));
    CTransformGrid view(&source, CTransform());
    view.CreateInterpolationSearchTree();
    QCOMPARE(view.SearchCellContainingPoint(DVector3D(2.5, 2.5, 2.5)), IVector3D(2, 2, 2));
    CTransform doubled;
    doubled.appendScale(2.0, DVector3D(0, 0, 0));
    view.setTransform(doubled);
    QVERIFY(!view.getInterpolationSearchTree());
    view.CreateInterpolationSearchTree();
    QCOMPARE(view.SearchCellContainingPoint(DVector3D(2.5, 2.5, 2.5)), IVector3D(1, 1, 1));
    QCOMPARE(view.SearchCellContainingPoint(DVector3D(11, 11, 11)), IVector3D(5, 5, 5));
}

// The tree kept with a grid counts against the memory limit while it
// exists: its nodes and a box per cell go on the account when it is built
// and come off when it is cleared (a view moved) or its grid is deleted.
void TestPointLocation::treeBytesAreOnTheMemoryAccount()
{
    const long long base = MemoryManager()->getMemoryUsageTotal();
    const IVector3D dims(9, 8, 7);
    {
        BlockGrid source(dims);
        CTransformGrid view(&source, CTransform());
        view.CreateInterpolationSearchTree();
        const qint64 bytes = view.getSearchTreeBytes();
        QVERIFY(bytes >= view.getInterpolationSearchTree()->getMemoryBytes());
        QVERIFY(bytes >= qint64(view.getCellCount() * 6 * sizeof(float)));
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), base + bytes);
        view.CreateInterpolationSearchTree();  // kept: not built or counted again
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), base + bytes);
        CTransform doubled;
        doubled.appendScale(2.0, DVector3D(0, 0, 0));
        view.setTransform(doubled);
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), base);
        view.CreateInterpolationSearchTree();
        source.CreateInterpolationSearchTree();
        QVERIFY(MemoryManager()->getMemoryUsageTotal() > base + bytes);
    }
    QCOMPARE(MemoryManager()->getMemoryUsageTotal(), base);
}

void TestPointLocation::interpolationSearch()
{
    // The target overlaps the donor in part; a second donor covers the rest.
    auto donorGrid = storedGrid(IVector3D(30, 20, 12), curved);
    auto targetGrid = storedGrid(IVector3D(26, 18, 10), [](qint64 i, qint64 j, qint64 k) {
        return curved(i, j, k) + DVector3D(4.0, 0.3, 0.1);
    });
    auto secondGrid = storedGrid(IVector3D(30, 20, 12), [](qint64 i, qint64 j, qint64 k) {
        return curved(i, j, k) + DVector3D(7.5, 0.0, 0.0);
    });
    CGridDoublePrecision& donor = *donorGrid;
    CGridDoublePrecision& target = *targetGrid;
    CGridDoublePrecision& second = *secondGrid;
    QVector<SInterpolationData> table = unsetTable(target);
    const QVector<IVector3D> expected = bruteForceDonors(donor, target);
    int covered = 0;
    for (const IVector3D& c : expected)
        covered += c.x > 0 ? 1 : 0;
    QVERIFY(covered > 100 && covered < table.size());

    QCOMPARE(CGrid::SearchInterpolation(&donor, &target, table.data(), 7), qint64(covered));
    for (int c = 0; c < table.size(); ++c) {
        QCOMPARE(table[c].donorCell, expected[c]);
        if (expected[c].x > 0)
            QCOMPARE(table[c].donorId, qint64(7));
    }
    // Again with the same donor: nothing left to fill.
    const QVector<SInterpolationData> before = table;
    QCOMPARE(CGrid::SearchInterpolation(&donor, &target, table.data(), 7), qint64(0));
    for (int c = 0; c < table.size(); ++c)
        QCOMPARE(table[c].donorCell, before[c].donorCell);

    // The second donor fills only what the first left unset.
    const qint64 filled = CGrid::SearchInterpolation(&second, &target, table.data(), 8);
    QVERIFY(filled > 0);
    int fromSecond = 0;
    for (int c = 0; c < table.size(); ++c) {
        if (before[c].donorCell.x > 0) {
            QCOMPARE(table[c].donorId, qint64(7));
            QCOMPARE(table[c].donorCell, before[c].donorCell);
        } else if (table[c].donorCell.x > 0) {
            QCOMPARE(table[c].donorId, qint64(8));
            ++fromSecond;
        }
    }
    QCOMPARE(qint64(fromSecond), filled);
}

void TestPointLocation::interpolationSearchWaitsForItsOwnTasksOnly()
{
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    QSemaphore release;
    std::atomic<bool> busy{true};
    QFuture<void> unrelated = QtConcurrent::run([&release, &busy] {
        release.acquire();
        busy = false;
    });
    auto donor = storedGrid(IVector3D(20, 14, 10), curved);
    auto target = storedGrid(IVector3D(20, 14, 10), curved);
    QVector<SInterpolationData> table = unsetTable(*target);
    QVERIFY(CGrid::SearchInterpolation(donor.get(), target.get(), table.data(), 1) > 0);
    // The search returned although an unrelated pool task still runs.
    QVERIFY(busy);
    release.release();
    unrelated.waitForFinished();
    // Qt's future orders the task's end for Qt only; reading the flag the
    // task stored orders it for every tool (the thread sanitizer saw the
    // task's store race with the next test's use of the same stack memory).
    QVERIFY(!busy.load(std::memory_order_acquire));
}

void TestPointLocation::interpolationSearchFromAPoolTask()
{
    // One pool thread, taken by the task that searches: its own tasks must
    // still run.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // The pool's idle threads go first, so that the searching task starts a
    // thread of its own: a task handed to an idle pool thread crosses Qt's
    // own queue, whose lock the thread sanitizer cannot see, and everything
    // the task reads would be reported as a race with its making here.
    QThreadPool::globalInstance()->waitForDone();
    auto donor = storedGrid(IVector3D(20, 14, 10), curved);
    auto target = storedGrid(IVector3D(18, 12, 8), [](qint64 i, qint64 j, qint64 k) {
        return curved(i, j, k) + DVector3D(0.2, 0.1, 0.05);
    });
    QVector<SInterpolationData> table = unsetTable(*target);
    // The answer comes back through a std::promise, a hand-over that
    // ThreadSanitizer sees (Qt's futures synchronise inside Qt).
    std::promise<qint64> answer;
    std::future<qint64> found = answer.get_future();
    QFuture<void> search = QtConcurrent::run([&] {
        answer.set_value(CGrid::SearchInterpolation(donor.get(), target.get(), table.data(), 3));
    });
    QVERIFY(found.wait_for(std::chrono::seconds(120)) == std::future_status::ready);
    QVERIFY(found.get() > 0);
    search.waitForFinished();
}

QTEST_GUILESS_MAIN(TestPointLocation)
#include "tst_pointlocation.moc"
