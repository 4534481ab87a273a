// The cell search of Plot3D blocks: blockHitTest and the document's
// allHitTest against a scan of every cell on random points in a warped
// block, an O-grid annulus (overlapping cell boxes), a 2D block and a
// 1 x 1 x N block; against VTK's vtkCellLocator away from cell faces; the
// kept boxes of the whole-block search against the search without them, and
// after the grid's points changed; and the triangle test as a table.

#include "io/dataservices.h"
#include "io/memorymanager.h"
#include "modules/plot3d/blockhittree.h"
#include "support/peers.h"
#include "support/plot3dblocks.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <cmath>
#include <memory>
#include <random>

using namespace plot3dblocks;

namespace {

const double kPi = 3.141592653589793;

// Under the address sanitizer the reference search without boxes is slow; a
// share of the sample points still reaches every code path and every memory
// access pattern, and the normal build checks them all.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TST_BLOCKHITTEST_SANITIZED
#endif
#endif
#ifdef TST_BLOCKHITTEST_SANITIZED
const int kSampleShare = 6;
#else
const int kSampleShare = 1;
#endif

DVector3D warped(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(i + 0.3 * std::sin(0.9 * j + 0.4 * k), j + 0.25 * std::sin(0.8 * k + 0.5 * i),
                     0.7 * k + 0.2 * std::sin(0.7 * i + 0.3 * j));
}

// Around (i, 17 nodes, the last on the first), out (j) and along (k).
DVector3D annulus(qint64 i, qint64 j, qint64 k)
{
    const double t = 2.0 * kPi * double(i % 16) / 16.0;
    const double r = 1.0 + 0.5 * j;
    return DVector3D(r * std::cos(t), r * std::sin(t), 0.8 * k);
}

DVector3D plane(qint64 i, qint64 j, qint64)
{
    return DVector3D(i + 0.2 * std::sin(1.3 * j), j + 0.2 * std::sin(1.1 * i), 0.0);
}

DVector3D column(qint64, qint64, qint64 k)
{
    return DVector3D(0.0, 0.0, double(k));
}

// A block's coordinates as plain arrays, in either precision.
struct SArrays
{
    std::vector<double> d[3];
    std::vector<float> f[3];
    CBlockHitTree::SCoordinates c;

    SArrays(const IVector3D& n, DVector3D (*node)(qint64, qint64, qint64), bool single)
    {
        for (qint64 k = 0; k < n.z; ++k)
            for (qint64 j = 0; j < n.y; ++j)
                for (qint64 i = 0; i < n.x; ++i) {
                    const DVector3D p = node(i, j, k);
                    for (int a = 0; a < 3; ++a) {
                        d[a].push_back(p[a]);
                        f[a].push_back(float(p[a]));
                    }
                }
        for (int a = 0; a < 3; ++a) {
            if (single)
                c.f[a] = f[a].data();
            else
                c.d[a] = d[a].data();
        }
        c.ni = n.x;
        c.nj = n.y;
        c.nk = n.z;
    }
    DVector3D node(qint64 index) const
    {
        if (c.isDouble())
            return DVector3D(d[0][size_t(index)], d[1][size_t(index)], d[2][size_t(index)]);
        return DVector3D(f[0][size_t(index)], f[1][size_t(index)], f[2][size_t(index)]);
    }
};

DVector3D twisted(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(i + 0.4 * std::sin(0.3 * j + 0.2 * k), j + 0.35 * std::sin(0.25 * k + 0.3 * i),
                     0.8 * k + 0.3 * std::sin(0.2 * i + 0.35 * j));
}

DVector3D ring(qint64 i, qint64 j, qint64 k)
{
    const double t = 2.0 * kPi * double(i % 40) / 40.0;
    const double r = 2.0 + 0.3 * j;
    return DVector3D(r * std::cos(t), r * std::sin(t), 0.5 * k);
}

DVector3D far(qint64 i, qint64 j, qint64 k)
{
    return warped(i, j, k) + DVector3D(100.0, 0.0, 0.0);
}

struct SShape
{
    const char* name;
    IVector3D n;
    DVector3D (*node)(qint64, qint64, qint64);
};

const SShape kShapes[] = {
    {"warped block", IVector3D(7, 6, 5), warped},
    {"O-grid annulus", IVector3D(17, 4, 3), annulus},
    {"2D block", IVector3D(8, 7, 1), plane},
    {"1 x 1 x N block", IVector3D(1, 1, 9), column},
};

// The containing cells of a point by testing every cell alone.
QVector<qint64> scan(CBlock* block, const IVector3D& n, const DVector3D& p, const QVector<DVector3D>& nodes)
{
    QVector<qint64> found;
    const qint64 ni = n.x, nj = n.y, nk = n.z;
    if (nk == 1 && ni > 1 && nj > 1) {
        QVector<double> x, y;
        for (const DVector3D& q : nodes) {
            x << q.x;
            y << q.y;
        }
        if (p.z != 0.0)
            return found;
        for (qint64 j = 0; j + 1 < nj; ++j)
            for (qint64 i = 0; i + 1 < ni; ++i) {
                const qint64 c = i + ni * j;
                const qint64 q[4] = {c, c + 1, c + 1 + ni, c + ni};
                if (CBlock::quadHitTest2D(p.x, p.y, q, x.constData(), y.constData()))
                    found << c;
            }
        return found;
    }
    if (ni < 2 || nj < 2 || nk < 2)
        return found;
    for (qint64 k = 0; k + 1 < nk; ++k)
        for (qint64 j = 0; j + 1 < nj; ++j)
            for (qint64 i = 0; i + 1 < ni; ++i) {
                const qint64 c = i + ni * (j + nj * k);
                const qint64 nij = ni * nj;
                const qint64 corners[8] = {c, c + 1, c + ni, c + ni + 1, c + nij, c + nij + 1, c + ni + nij,
                                           c + ni + 1 + nij};
                if (block->quadHitTest(p.x, p.y, p.z, corners))
                    found << c;
            }
    return found;
}

} // namespace

class TestBlockHitTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CPlot3DBlocks> m_scene;
    QVector<CBlock*> m_blocks;
    QVector<QVector<DVector3D>> m_nodes;
    QVector<DVector3D> m_lo, m_hi;

    QVector<DVector3D> randomPoints(int shape, int count, unsigned seed) const
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(-0.1, 1.1);
        QVector<DVector3D> points;
        const DVector3D lo = m_lo[shape], hi = m_hi[shape];
        for (int n = 0; n < count; ++n)
            points << DVector3D(lo.x + unit(random) * (hi.x - lo.x), lo.y + unit(random) * (hi.y - lo.y),
                                kShapes[shape].n.z == 1 ? 0.0 : lo.z + unit(random) * (hi.z - lo.z));
        return points;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_scene = std::make_unique<CPlot3DBlocks>(m_dir.path(), 900);
        for (const SShape& shape : kShapes) {
            m_blocks << m_scene->addBlock(QString::fromLatin1(shape.name), shape.n, shape.node, false);
            QVector<DVector3D> nodes;
            DVector3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
            for (qint64 k = 0; k < shape.n.z; ++k)
                for (qint64 j = 0; j < shape.n.y; ++j)
                    for (qint64 i = 0; i < shape.n.x; ++i) {
                        const DVector3D p = shape.node(i, j, k);
                        nodes << p;
                        lo = DVector3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                        hi = DVector3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
                    }
            m_nodes << nodes;
            m_lo << lo;
            m_hi << hi;
        }
    }

    void cleanupTestCase()
    {
        m_scene.reset();
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    void agreesWithScan_data()
    {
        QTest::addColumn<int>("shape");
        for (int s = 0; s < 4; ++s)
            QTest::newRow(kShapes[s].name) << s;
    }
    // blockHitTest over the whole block, and allHitTest without a hint,
    // report a cell exactly when the scan finds one, and one of those.
    void agreesWithScan()
    {
        QFETCH(int, shape);
        CBlock* block = m_blocks[shape];
        const IVector3D n = kShapes[shape].n;
        int hits = 0;
        for (const DVector3D& p : randomPoints(shape, 10000, 17u + unsigned(shape))) {
            const QVector<qint64> cells = scan(block, n, p, m_nodes[shape]);
            const qint64 cell = block->blockHitTest(p.x, p.y, p.z, 0, n.x - 1, 0, n.y - 1, 0, n.z - 1, -1);
            QVERIFY2(cells.isEmpty() ? cell == -1 : cells.contains(cell),
                     qPrintable(QStringLiteral("(%1, %2, %3): %4").arg(p.x).arg(p.y).arg(p.z).arg(cell)));
            // Only this block contains points of its own: the others lie apart
            // or have no cells where it has.
            qint64 any = -1;
            CBlock* found = m_scene->m_pSimulation->allHitTest(1, p.x, p.y, p.z, block, &any, -1);
            if (!cells.isEmpty()) {
                QCOMPARE(found, block);
                QVERIFY(cells.contains(any));
                ++hits;
            }
        }
        if (n.x > 1 && n.y > 1)
            QVERIFY2(hits > 1000, qPrintable(QString::number(hits)));   // the points reach inside
    }

    // Walking a path with the previous block and cell as hint finds the same
    // cells as a search from nothing.
    void hintedPath()
    {
        CBlock* block = m_blocks[0];
        CBlock* hint = nullptr;
        qint64 cell = -1;
        int found = 0;
        for (int s = 0; s <= 2000; ++s) {
            const double t = s / 2000.0;
            const DVector3D p(0.2 + 5.5 * t, 0.5 + 4.0 * t * t, 0.3 + 2.2 * t);
            CBlock* got = m_scene->m_pSimulation->allHitTest(1, p.x, p.y, p.z, hint, &cell, -1);
            const QVector<qint64> cells = scan(block, kShapes[0].n, p, m_nodes[0]);
            QCOMPARE(got != nullptr, !cells.isEmpty());
            if (got) {
                QCOMPARE(got, block);
                QVERIFY(cells.contains(cell));
                ++found;
            } else {
                QCOMPARE(cell, -1LL);
            }
            hint = got;
        }
        QVERIFY(found > 1000);
        // A hinted cell outside the block counts as no cell.
        qint64 outside = 99999;
        QCOMPARE(m_scene->m_pSimulation->allHitTest(1, 3.0, 2.5, 1.5, block, &outside, -1), block);
        QVERIFY(outside >= 0);
        // No blocks and no hint: nothing, the cell unchanged.
        CPlot3DSimulation empty;
        qint64 untouched = 5;
        QCOMPARE(empty.allHitTest(1, 0, 0, 0, nullptr, &untouched, -1), static_cast<CBlock*>(nullptr));
        QCOMPARE(untouched, 5LL);
    }

    // VTK finds the same cell for points away from cell faces.
    void agreesWithVtk_data()
    {
        QTest::addColumn<int>("shape");
        QTest::newRow("warped block") << 0;
        QTest::newRow("O-grid annulus") << 1;
    }
    void agreesWithVtk()
    {
        QFETCH(int, shape);
        REQUIRE_PYTHON_MODULES("vtk");
        CBlock* block = m_blocks[shape];
        const IVector3D n = kShapes[shape].n;
        const QVector<DVector3D> points = randomPoints(shape, 10000, 99u + unsigned(shape));
        QFile list(m_dir.filePath(QStringLiteral("points%1.txt").arg(shape)));
        QVERIFY(list.open(QIODevice::WriteOnly));
        QTextStream out(&list);
        out.setRealNumberPrecision(17);
        for (const DVector3D& p : points)
            out << p.x << ' ' << p.y << ' ' << p.z << '\n';
        out.flush();
        list.close();
        QProcess vtk;
        vtk.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/plot3d/vtk_locate_cells.py"),
                   block->getParameterString(QStringLiteral("Grid.AbsoluteFileName"), QString()), list.fileName()});
        QVERIFY(vtk.waitForFinished(300000));
        QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
        const QStringList lines = QString::fromLatin1(vtk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), points.size());
        int compared = 0;
        for (int m = 0; m < points.size(); ++m) {
            const qint64 vtkCell = lines[m].section(' ', 0, 0).toLongLong();
            const double margin = lines[m].section(' ', 1, 1).toDouble();
            if (vtkCell < 0 || margin < 0.01)
                continue;
            const DVector3D& p = points[m];
            QCOMPARE(block->blockHitTest(p.x, p.y, p.z, 0, n.x - 1, 0, n.y - 1, 0, n.z - 1, -1), vtkCell);
            ++compared;
        }
        QVERIFY2(compared > 1000, qPrintable(QString::number(compared)));
    }

    void keptBoxesGiveTheSameCells_data()
    {
        QTest::addColumn<IVector3D>("n");
        QTest::addColumn<void*>("node");
        QTest::addColumn<bool>("single");
        QTest::addColumn<bool>("nan");
        auto f = [](DVector3D (*node)(qint64, qint64, qint64)) { return reinterpret_cast<void*>(node); };
        QTest::newRow("twisted 31 x 26 x 21, doubles") << IVector3D(31, 26, 21) << f(twisted) << false << false;
        QTest::newRow("twisted 31 x 26 x 21, floats") << IVector3D(31, 26, 21) << f(twisted) << true << false;
        QTest::newRow("twisted 45 x 37 x 29, boxes built on threads")
            << IVector3D(45, 37, 29) << f(twisted) << false << false;
        QTest::newRow("O-grid ring 41 x 7 x 6") << IVector3D(41, 7, 6) << f(ring) << false << false;
        QTest::newRow("2D block 40 x 30 x 1") << IVector3D(40, 30, 1) << f(plane) << false << false;
        QTest::newRow("1 x 30 x 20 block") << IVector3D(1, 30, 20) << f(twisted) << false << false;
        QTest::newRow("face node not a number") << IVector3D(17, 16, 15) << f(twisted) << false << true;
    }
    // With the boxes the whole-block search finds exactly the cell it finds
    // without them: at random points, at every node and at the middles of
    // cell faces, where neighbouring cells tie and the search order decides.
    void keptBoxesGiveTheSameCells()
    {
        QFETCH(IVector3D, n);
        QFETCH(void*, node);
        QFETCH(bool, single);
        QFETCH(bool, nan);
        SArrays arrays(n, reinterpret_cast<DVector3D (*)(qint64, qint64, qint64)>(node), single);
        if (nan)
            arrays.d[1][size_t(3 + n.x * (0 + n.y * 4))] = std::nan("");
        const std::shared_ptr<CBlockHitTree::SBoxes> boxes = CBlockHitTree::buildBoxes(arrays.c);
        QVERIFY(boxes);
        QVERIFY(CBlockHitTree::boxesBytes(*boxes) > 0);
        QVector<DVector3D> points;
        std::mt19937 random(7);
        DVector3D lo = arrays.node(0), hi = lo;
        // Every node of the smaller blocks, about 20,000 of larger ones.
        const qint64 step = std::max<qint64>(1, n.x * n.y * n.z / (20000 / kSampleShare));
        for (qint64 p = 0; p < n.x * n.y * n.z; p += step) {
            const DVector3D q = arrays.node(p);
            points << q;
            if (p + 1 < n.x * n.y * n.z)
                points << (q + arrays.node(p + 1)) * 0.5;
            if (p + n.x < n.x * n.y * n.z)
                points << (q + arrays.node(p + n.x)) * 0.5;
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], q[a]);
                hi[a] = std::max(hi[a], q[a]);
            }
        }
        std::uniform_real_distribution<double> unit(-0.05, 1.05);
        for (int m = 0; m < 5000 / kSampleShare; ++m)
            points << DVector3D(lo.x + unit(random) * (hi.x - lo.x), lo.y + unit(random) * (hi.y - lo.y),
                                n.z == 1 ? 0.0 : lo.z + unit(random) * (hi.z - lo.z));
        int hits = 0;
        for (const DVector3D& p : points) {
            const qint64 plain = CBlockHitTree::searchWindow(arrays.c, nullptr, p.x, p.y, p.z, 0, n.x - 1, 0,
                                                             n.y - 1, 0, n.z - 1);
            const qint64 kept = CBlockHitTree::searchWindow(arrays.c, boxes.get(), p.x, p.y, p.z, 0, n.x - 1, 0,
                                                            n.y - 1, 0, n.z - 1);
            QVERIFY2(plain == kept, qPrintable(QStringLiteral("(%1, %2, %3): %4 without the boxes, %5 with")
                                                   .arg(p.x, 0, 'g', 17)
                                                   .arg(p.y, 0, 'g', 17)
                                                   .arg(p.z, 0, 'g', 17)
                                                   .arg(plain)
                                                   .arg(kept)));
            hits += plain != -1;
        }
        QVERIFY2(hits > points.size() / 4, qPrintable(QString::number(hits)));
        // Too small a block keeps no boxes.
        SArrays small(IVector3D(5, 5, 5), twisted, single);
        QVERIFY(!CBlockHitTree::buildBoxes(small.c));
    }

    // A block keeps its boxes from the first whole-block search on, on the
    // memory account, and builds them again when its grid's points change:
    // after a flip the cells follow the flipped numbering.
    void keptBoxesFollowTheGrid()
    {
        const IVector3D n(16, 14, 12);
        CBlock* block = m_scene->addBlock(QStringLiteral("far block"), n, far, false);
        QVERIFY(block);
        auto centre = [](qint64 i, qint64 j, qint64 k) {
            DVector3D sum;
            for (int c = 0; c < 8; ++c)
                sum += far(i + (c & 1), j + ((c >> 1) & 1), k + ((c >> 2) & 1));
            return sum * 0.125;
        };
        auto find = [&](const DVector3D& p) {
            return block->blockHitTest(p.x, p.y, p.z, 0, n.x - 1, 0, n.y - 1, 0, n.z - 1, -1);
        };
        const DVector3D p = centre(3, 5, 7);
        const qint64 before = 3 + n.x * (5 + n.y * 7);
        // The grid read first (a single cell's test keeps no boxes).
        const qint64 corners[8] = {before, before + 1, before + n.x, before + n.x + 1, before + n.x * n.y,
                                   before + n.x * n.y + 1, before + n.x * n.y + n.x, before + n.x * n.y + n.x + 1};
        QVERIFY(block->quadHitTest(p.x, p.y, p.z, corners));
        QCOMPARE(block->getHitTreeBytes(), 0LL);
        const long long account = MemoryManager()->getMemoryUsageTotal();
        QCOMPARE(find(p), before);
        const qint64 bytes = block->getHitTreeBytes();
        QVERIFY(bytes > 0);
        QCOMPARE(MemoryManager()->getMemoryUsageTotal() - account, bytes);

        block->flipDirection(0);
        const qint64 after = (n.x - 2 - 3) + n.x * (5 + n.y * 7);
        for (int repeat = 0; repeat < 3; ++repeat)
            QCOMPARE(find(p), after);
        QVERIFY(block->getHitTreeBytes() > 0);
        // And everywhere as a scan of the flipped cells finds.
        QVector<DVector3D> nodes;
        for (qint64 k = 0; k < n.z; ++k)
            for (qint64 j = 0; j < n.y; ++j)
                for (qint64 i = 0; i < n.x; ++i)
                    nodes << far(n.x - 1 - i, j, k);
        std::mt19937 random(3);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int m = 0; m < 300; ++m) {
            const DVector3D q(100.0 + unit(random) * 15.0, unit(random) * 13.0, unit(random) * 8.0);
            const QVector<qint64> cells = scan(block, n, q, nodes);
            const qint64 cell = find(q);
            QVERIFY(cells.isEmpty() ? cell == -1 : cells.contains(cell));
        }
        // The same flipped view of the grid, its points flipped once more.
        block->flipDirection(1);
        const qint64 again = (n.x - 2 - 3) + n.x * ((n.y - 2 - 5) + n.y * 7);
        for (int repeat = 0; repeat < 3; ++repeat)
            QCOMPARE(find(p), again);
        block->flipDirection(1);
        block->flipDirection(0);
        QCOMPARE(find(p), before);
        // Gone with the block, as its grid is.
        m_scene->m_pSimulation->removeItem(block->getItemId(), -1);
        QCOMPARE(MemoryManager()->getMemoryUsageTotal() - account, -24LL * n.x * n.y * n.z);
    }

    void windows()
    {
        CBlock* block = m_blocks[0];
        // A point on the node plane that two halves share comes from the
        // lower half; a window away from the point finds nothing.
        const DVector3D p = warped(3, 2, 2);
        const qint64 cell = block->blockHitTest(p.x, p.y, p.z, 0, 6, 0, 5, 0, 4, -1);
        QVERIFY(cell != -1);
        QCOMPARE(block->blockHitTest(p.x, p.y, p.z, 0, 1, 0, 1, 0, 1, -1), -1LL);
        // A window beyond the block is clipped to it.
        QCOMPARE(block->blockHitTest(p.x, p.y, p.z, -3, 60, -1, 50, 0, 40, -1), cell);
        // Newton's walk for a point far outside a cell can end inside the
        // parameter range without reaching the point: no hit.
        const qint64 c = 2 + 7 * (1 + 6 * 1);
        const qint64 corners[8] = {c, c + 1, c + 7, c + 8, c + 42, c + 43, c + 49, c + 50};
        QVERIFY(!block->quadHitTest(6.0591270944549702, 4.2967050876782951, 3.1574104508831686, corners));
        const DVector3D centre = (warped(2, 1, 1) + warped(3, 2, 2)) * 0.5;
        QVERIFY(block->quadHitTest(centre.x, centre.y, centre.z, corners));
        // A flat window no split can shrink ends with no cell.
        QCOMPARE(block->blockHitTest(p.x, p.y, p.z, 3, 4, 2, 3, 2, 2, -1), -1LL);
    }

    void pointInTriangle_data()
    {
        QTest::addColumn<QVector<double>>("triangle");   // ax ay bx by cx cy
        QTest::addColumn<double>("px");
        QTest::addColumn<double>("py");
        QTest::addColumn<bool>("inside");
        const QVector<double> ccw{0, 0, 2, 0, 0, 2};
        const QVector<double> cw{0, 0, 0, 2, 2, 0};
        const QVector<double> line{0, 0, 1, 0, 2, 0};
        QTest::newRow("inside") << ccw << 0.5 << 0.5 << true;
        QTest::newRow("on an edge") << ccw << 1.0 << 1.0 << true;
        QTest::newRow("on a corner") << ccw << 2.0 << 0.0 << true;
        QTest::newRow("outside past the long edge") << ccw << 1.5 << 1.0 << false;
        QTest::newRow("outside below") << ccw << 0.5 << -1e-12 << false;
        QTest::newRow("clockwise, inside") << cw << 0.5 << 0.5 << true;
        QTest::newRow("clockwise, outside") << cw << -0.1 << 0.5 << false;
        QTest::newRow("clockwise, on an edge") << cw << 0.0 << 1.0 << true;
        QTest::newRow("d = 0, on the line") << line << 5.0 << 0.0 << true;
        QTest::newRow("d = 0, off the line") << line << 1.0 << 0.5 << false;
        QTest::newRow("not a number") << QVector<double>{0, 0, std::nan(""), 0, 0, 2} << 0.1 << 0.1 << false;
    }
    void pointInTriangle()
    {
        QFETCH(QVector<double>, triangle);
        QFETCH(double, px);
        QFETCH(double, py);
        QFETCH(bool, inside);
        const QVector<double>& t = triangle;
        QCOMPARE(CBlock::pointInTriangle(px, py, t[0], t[1], t[2], t[3], t[4], t[5]), inside);
    }
};

QTEST_MAIN(TestBlockHitTest)
#include "tst_blockhittest.moc"
