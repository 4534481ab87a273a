// A Nubra case and Plot3D files: zones imported from the blocks chosen in one
// file or from every block of several, refused files; the zones' grids
// exported (selected or all, transformed) and read back through CGridIO and
// VTK's vtkMultiBlockPLOT3DReader, a zone without grid and a zone's own file
// refused; and the zone and cell holding a point in two overlapping curved
// zones against a scan of every cell, with and without hints, and a
// streamline traced through both zones.
#include "core/transform.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "model/grid.h"
#include "model/solutionmanager.h"
#include "simulation/streamlinetracer.h"
#include "support/peers.h"
#include "support/selectioncase.h"
#include "variables/variable.h"
#include "dialogs/filebrowser.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <random>

namespace tst_nubraplot3d {

using namespace selectioncase;

namespace {

// "three.x": blocks of 5 x 4 x 3, 6 x 5 x 4 and 33 x 17 x 9 nodes.
const QVector<IVector3D> kThree{IVector3D(5, 4, 3), IVector3D(6, 5, 4), IVector3D(33, 17, 9)};

DVector3D threeNode(qint64 b, qint64 i, qint64 j, qint64 k)
{
    return DVector3D(0.3 * double(i) + 10.0 * double(b), 0.4 * double(j) + 0.02 * double(i * i),
                     0.5 * double(k) + 0.1 * std::sin(0.5 * double(j)));
}

// Two overlapping curved zones: A of 6 x 5 x 4 nodes and B of 5 x 5 x 4,
// B shifted so that it covers A's upper part.
const QVector<IVector3D> kOverlap{IVector3D(6, 5, 4), IVector3D(5, 5, 4)};

DVector3D overlapNode(qint64 b, qint64 i, qint64 j, qint64 k)
{
    const DVector3D shift = b == 0 ? DVector3D(0, 0, 0) : DVector3D(3.1, 1.3, 0.4);
    return DVector3D(i + 0.3 * std::sin(0.9 * j + 0.4 * k), j + 0.25 * std::sin(0.8 * k + 0.5 * i),
                     0.7 * k + 0.2 * std::sin(0.7 * i + 0.3 * j)) +
           shift;
}

// A Plot3D function file (Fortran records, doubles) of three variables per
// block, the value of variable v at node (i, j, k) of block b.
bool writeFunctions(const QString& path, const QVector<IVector3D>& blocks,
                    const std::function<double(qint64, int, qint64, qint64, qint64)>& f)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    auto record = [&file](const void* data, qint64 size) {
        const int32_t marker = int32_t(size);
        file.write(reinterpret_cast<const char*>(&marker), 4);
        file.write(reinterpret_cast<const char*>(data), size);
        return file.write(reinterpret_cast<const char*>(&marker), 4) == 4;
    };
    const int32_t count = int32_t(blocks.size());
    record(&count, 4);
    QVector<int32_t> sizes;
    for (const IVector3D& n : blocks)
        sizes << int32_t(n.x) << int32_t(n.y) << int32_t(n.z) << 3;
    record(sizes.constData(), sizes.size() * 4);
    for (int b = 0; b < blocks.size(); ++b) {
        const IVector3D n = blocks[b];
        QVector<double> values;
        for (int v = 0; v < 3; ++v)
            for (qint64 k = 0; k < n.z; ++k)
                for (qint64 j = 0; j < n.y; ++j)
                    for (qint64 i = 0; i < n.x; ++i)
                        values << f(b, v, i, j, k);
        if (!record(values.constData(), values.size() * 8))
            return false;
    }
    return true;
}

bool near(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b)); }

// The cells of block b holding the point, by testing every cell alone.
QVector<qint64> scan(qint64 b, const DVector3D& p)
{
    const IVector3D n = kOverlap[int(b)];
    QVector<double> x, y, z;
    for (qint64 k = 0; k < n.z; ++k)
        for (qint64 j = 0; j < n.y; ++j)
            for (qint64 i = 0; i < n.x; ++i) {
                const DVector3D q = overlapNode(b, i, j, k);
                x << q.x;
                y << q.y;
                z << q.z;
            }
    QVector<qint64> found;
    const qint64 ni = n.x, nij = n.x * n.y;
    for (qint64 k = 0; k + 1 < n.z; ++k)
        for (qint64 j = 0; j + 1 < n.y; ++j)
            for (qint64 i = 0; i + 1 < n.x; ++i) {
                const qint64 c = i + ni * j + nij * k;
                const qint64 corners[8] = {c, c + 1, c + ni, c + ni + 1, c + nij, c + nij + 1, c + nij + ni,
                                           c + nij + ni + 1};
                if (CZone::quadHitTest(p.x, p.y, p.z, corners, x.constData(), y.constData(), z.constData(), 1e-4,
                                       1e-4, 1e-4))
                    found << c;
            }
    return found;
}

} // namespace

class TestNubraPlot3D : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    qint64 m_view = 6100;
    CNubraSimulation* m_case = nullptr;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    void answerFiles(const QStringList& files)
    {
        CFileBrowser::setFilesAnswerer([files](const QString& caption, const QString&) {
            return caption == QLatin1String("Select grid file(s)") ? files : QStringList();
        });
    }

    // The blocks of the written file through CGridIO and through VTK, each
    // node against the source block's node moved by the shift.
    void checkExport(const QString& file, const QVector<qint64>& blocks, const QVector<DVector3D>& shifts)
    {
        QCOMPARE(CGridIO::getFileType(file, true, false), FileType_e(2));
        const QVector<IVector3D> dims = CGridIO::getGridDimensionList(file);
        QCOMPARE(dims.size(), blocks.size());
        CGridIO io;
        for (int b = 0; b < blocks.size(); ++b) {
            const IVector3D n = kThree[int(blocks[b])];
            QCOMPARE(dims[b], n);
            QVector<IVector3D> nodes;
            for (qint64 k = 1; k <= n.z; ++k)
                for (qint64 j = 1; j <= n.y; ++j)
                    for (qint64 i = 1; i <= n.x; ++i)
                        nodes << IVector3D(i, j, k);
            bool ok = false;
            const QVector<DVector3D> read = io.loadStructuredGrid(file, b, nodes, ok);
            QVERIFY(ok);
            for (int m = 0; m < read.size(); ++m) {
                const IVector3D q = nodes[m];
                const DVector3D want = threeNode(blocks[b], q.x - 1, q.y - 1, q.z - 1) + shifts[b];
                QVERIFY2(near(read[m].x, want.x) && near(read[m].y, want.y) && near(read[m].z, want.z),
                         qPrintable(QStringLiteral("block %1 node %2").arg(b).arg(m)));
            }
        }
        REQUIRE_PYTHON_MODULES("vtk");
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/plot3d/vtk_plot3d_grid.py"), file});
        QVERIFY(python.waitForFinished(120000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const QJsonArray vtkBlocks =
            QJsonDocument::fromJson(python.readAllStandardOutput()).object().value(QStringLiteral("blocks")).toArray();
        QCOMPARE(vtkBlocks.size(), blocks.size());
        for (int b = 0; b < blocks.size(); ++b) {
            const IVector3D n = kThree[int(blocks[b])];
            const QJsonArray points = vtkBlocks[b].toObject().value(QStringLiteral("points")).toArray();
            QCOMPARE(qint64(points.size()), n.x * n.y * n.z);
            for (int m = 0; m < points.size(); ++m) {
                const QJsonArray p = points[m].toArray();
                const DVector3D want = threeNode(blocks[b], m % n.x, (m / n.x) % n.y, m / (n.x * n.y)) + shifts[b];
                QVERIFY2(near(p[0].toDouble(), want.x) && near(p[1].toDouble(), want.y) &&
                             near(p[2].toDouble(), want.z),
                         qPrintable(QStringLiteral("VTK block %1 node %2").arg(b).arg(m)));
            }
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        QVERIFY(writeGrid(path("three.x"), kThree, threeNode));
        QVERIFY(writeGrid(path("mirrored.x"), {kThree[0]}, [](qint64 b, qint64 i, qint64 j, qint64 k) {
            const DVector3D p = threeNode(b, i, j, k);
            return DVector3D(p.x, -p.y, p.z);
        }));
        QVERIFY(writeGrid(path("overlap.x"), kOverlap, overlapNode));
        QFile empty(path("empty.x"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    void init() { m_case = registeredCase(++m_view); }
    void cleanup()
    {
        CFileBrowser::setFilesAnswerer(nullptr);
        CFileBrowser::setAnswerer(nullptr);
        CNubraSimulation::setBlockChooser(nullptr);
        removeAllViews();
    }

    // ---- Import ------------------------------------------------------------------

    void importChosenBlocks()
    {
        answerFiles({path("three.x")});
        QStringList asked;
        CNubraSimulation::setBlockChooser([&asked](const QString& file) {
            asked << file;
            return QVector<qint64>{0, 2};
        });
        QVERIFY(m_case->importPlot3D());
        QCOMPARE(asked, QStringList{path("three.x")});
        const QVector<CItem*> zones = m_case->getItemList(ITEM_TYPE_ZONE);
        QCOMPARE(zones.size(), 2);
        const QVector<qint64> indices{0, 2};
        for (int n = 0; n < 2; ++n) {
            auto* zone = dynamic_cast<CZone*>(zones[n]);
            const IVector3D d = kThree[int(indices[n])];
            QCOMPARE(zone->getGridFileIndex(), indices[n]);
            QCOMPARE(zone->getParameterInt(QStringLiteral("Grid.FileIndex"), -1), indices[n]);
            QCOMPARE(zone->getGridAbsoluteFileName(), path("three.x"));
            QCOMPARE(zone->getDimension(), d);
            QCOMPARE(zone->getParameterString(QStringLiteral("#Description"), QString()),
                     QStringLiteral("(%1 x %2 x %3)").arg(d.x).arg(d.y).arg(d.z));
            QVERIFY(zone->getMainSelectable(m_view));
            IGrid* grid = GridManager()->getGrid(m_case->getId(), zone->getItemId(), -1, -1);
            QVERIFY(grid);
            QCOMPARE(grid->getDimension(), d);
            grid->Dispose();
        }
        QCOMPARE(zones[0]->getDescription(), QStringLiteral("(5 x 4 x 3)"));
        QCOMPARE(zones[1]->getDescription(), QStringLiteral("(33 x 17 x 9)"));

        // An empty choice (cancel, bad file) imports nothing.
        CNubraSimulation::setBlockChooser([](const QString&) { return QVector<qint64>{}; });
        QVERIFY(!m_case->importPlot3D());
        QCOMPARE(m_case->getItemCount(), 2LL);
    }

    void importSeveralFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<int>("zones");
        QTest::newRow("two files, every block") << QStringList{"three.x", "mirrored.x"} << true << 4;
        QTest::newRow("a file without blocks") << QStringList{"three.x", "empty.x"} << false << 0;
        QTest::newRow("no file chosen") << QStringList{} << false << 0;
    }
    void importSeveralFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, imported);
        QFETCH(int, zones);
        QStringList paths;
        for (const QString& f : files)
            paths << path(f);
        answerFiles(paths);
        bool chooserAsked = false;
        CNubraSimulation::setBlockChooser([&chooserAsked](const QString&) {
            chooserAsked = true;
            return QVector<qint64>{0};
        });
        QCOMPARE(m_case->importPlot3D(), imported);
        QVERIFY(!chooserAsked);
        const QVector<CItem*> list = m_case->getItemList(ITEM_TYPE_ZONE);
        QCOMPARE(list.size(), zones);
        if (zones == 4) {
            QCOMPARE(dynamic_cast<CZone*>(list[2])->getGridFileIndex(), 2LL);
            QCOMPARE(dynamic_cast<CZone*>(list[3])->getGridAbsoluteFileName(), path("mirrored.x"));
            // Each zone's handedness was found: the mirrored block is left-handed.
            for (int n = 0; n < 4; ++n)
                QCOMPARE(dynamic_cast<CZone*>(list[n])->getIsRightHand(), n < 3);
        }
    }

    // ---- Export ------------------------------------------------------------------

    void exportZones()
    {
        QVector<CZone*> zones;
        for (qint64 b = 0; b < 3; ++b) {
            zones << zoneOnBlock(m_case, QStringLiteral("z%1").arg(b), path("three.x"), b, kThree[int(b)]);
            zones.last()->createSelectable(-1);
        }
        DMatrix4x4 matrix;
        matrix.Translate(DVector3D(1.5, -2.0, 0.25));
        CTransform shift;
        shift.setMatrix(matrix);
        zones[2]->transformItem(shift, false);
        const DVector3D moved(1.5, -2.0, 0.25), none;

        // Two selected zones, in the order selected; a name without suffix
        // gets ".x".
        selectOnly(m_case, m_view, {zones[2]->getMainSelectable(m_view), zones[0]->getMainSelectable(m_view)});
        const QVector<ISelectable*> order = selectedIn(m_case, m_view, 128);
        QVector<qint64> expected;
        QVector<DVector3D> shifts;
        for (ISelectable* s : order) {
            const qint64 b = s->getItemId() == zones[2]->getItemId() ? 2 : 0;
            expected << b;
            shifts << (b == 2 ? moved : none);
        }
        QVERIFY(m_case->exportPlot3D(m_view, path("wing"), true));
        QVERIFY(QFile::exists(path("wing.x")));
        checkExport(path("wing.x"), expected, shifts);

        // Nothing selected: every zone in item order; a suffix stays; the
        // file comes from the chooser when no name is given.
        SelectableManager()->deselectAll(m_view, m_case->getId());
        CFileBrowser::setAnswerer([this](const QString& caption, const QString&) {
            return caption == QLatin1String("Select grid file") ? path("all.xyz") : QString();
        });
        QVERIFY(m_case->exportPlot3D(m_view, QString(), true));
        checkExport(path("all.xyz"), {0, 1, 2}, {none, none, moved});
        // A cancelled chooser writes nothing.
        CFileBrowser::setAnswerer([](const QString&, const QString&) { return QString(); });
        QVERIFY(!m_case->exportPlot3D(m_view, QString(), false));
        QVERIFY(m_case->getExportFailure().isEmpty());
    }

    // A zone without a grid would shift every later zone onto another
    // zone's block; a zone's own grid file (also through a link) is never
    // the target.
    void exportRefusals()
    {
        CZone* a = zoneOnBlock(m_case, QStringLiteral("a"), path("three.x"), 0, kThree[0]);
        CZone* bare = createItem<CZone>(m_case, ITEM_TYPE_ZONE, QStringLiteral("bare"));
        CZone* c = zoneOnBlock(m_case, QStringLiteral("c"), path("three.x"), 2, kThree[2]);
        const QString target = path("gap.x");
        QVERIFY(!m_case->exportPlot3D(target, {a->getItemId(), bare->getItemId(), c->getItemId()}, FileType_e(2), 0.0,
                                      true));
        QVERIFY(!QFile::exists(target));
        QVERIFY(m_case->getExportFailure().contains(QStringLiteral("bare")));
        QVERIFY(m_case->exportPlot3D(target, {a->getItemId(), c->getItemId()}, FileType_e(2), 0.0, true));

        QFile source(path("three.x"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray before = source.readAll();
        source.close();
        QVERIFY(QFile::link(path("three.x"), path("link.x")));
        for (const QString& own : {path("three.x"), path("link.x"), m_dir.path() + QStringLiteral("/./three.x")}) {
            QVERIFY2(!m_case->exportPlot3D(own, {a->getItemId(), c->getItemId()}, FileType_e(2), 0.0, true),
                     qPrintable(own));
            QVERIFY(!m_case->getExportFailure().isEmpty());
        }
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(source.readAll(), before);
        QFile::remove(path("link.x"));
        // No zone at all: nothing.
        CNubraSimulation empty;
        QVERIFY(!empty.exportPlot3D(-1, path("none.x"), false));
    }

    // ---- Point location ----------------------------------------------------------

    void allHitTestAgreesWithScan_data()
    {
        QTest::addColumn<int>("hint");      // -1 none, else the start zone
        QTest::addColumn<bool>("withCell");
        QTest::addColumn<qint64>("radius");
        QTest::newRow("no start zone") << -1 << false << 0LL;
        QTest::newRow("start zone B, no cell") << 1 << false << 0LL;
        QTest::newRow("start zone A, random cell, radius 1") << 0 << true << 1LL;
        QTest::newRow("start zone B, random cell, radius 2") << 1 << true << 2LL;
    }
    void allHitTestAgreesWithScan()
    {
        QFETCH(int, hint);
        QFETCH(bool, withCell);
        QFETCH(qint64, radius);
        CZone* zones[2] = {zoneOnBlock(m_case, QStringLiteral("A"), path("overlap.x"), 0, kOverlap[0]),
                           zoneOnBlock(m_case, QStringLiteral("B"), path("overlap.x"), 1, kOverlap[1])};
        std::mt19937 random(1234u + unsigned(hint + 1) * 7u + unsigned(radius));
        std::uniform_real_distribution<double> x(-0.5, 8.5), y(-0.5, 6.5), z(-0.3, 3.2);
        int hits[3] = {0, 0, 0};
        for (int n = 0; n < 10000; ++n) {
            const DVector3D p(x(random), y(random), z(random));
            const QVector<qint64> cells[2] = {scan(0, p), scan(1, p)};
            CZone* start = hint >= 0 ? zones[hint] : nullptr;
            qint64 cell = -1;
            if (start && withCell) {
                const IVector3D d = kOverlap[hint];
                cell = std::uniform_int_distribution<qint64>(0, d.x * d.y * d.z - 1)(random);
            }
            CZone* found = m_case->allHitTest(radius, p.x, p.y, p.z, start, &cell, -1.0);
            // The start zone first, then the zones in list order.
            int expected = -1;
            if (start && !cells[hint].isEmpty())
                expected = hint;
            else if (!cells[0].isEmpty())
                expected = 0;
            else if (!cells[1].isEmpty())
                expected = 1;
            const QString where = QStringLiteral("(%1, %2, %3)").arg(p.x).arg(p.y).arg(p.z);
            if (expected == -1) {
                QVERIFY2(!found, qPrintable(where));
                QCOMPARE(cell, -1LL);
            } else {
                QVERIFY2(found == zones[expected], qPrintable(where));
                QVERIFY2(cells[expected].contains(cell), qPrintable(where));
            }
            ++hits[expected + 1];
        }
        // The points reach into each zone alone, into both and outside.
        QVERIFY2(hits[0] > 500 && hits[1] > 500 && hits[2] > 500,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(hits[0]).arg(hits[1]).arg(hits[2])));
    }

    // A uniform flow along x carries a streamline from zone A into zone B
    // through the case's own point location.
    void streamlineThroughZones()
    {
        CZone* a = zoneOnBlock(m_case, QStringLiteral("A"), path("overlap.x"), 0, kOverlap[0]);
        CZone* b = zoneOnBlock(m_case, QStringLiteral("B"), path("overlap.x"), 1, kOverlap[1]);
        QVERIFY(writeFunctions(path("flow.f"), kOverlap,
                               [](qint64, int v, qint64, qint64, qint64) { return v == 0 ? 1.0 : 0.0; }));
        const QStringList names{QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("W")};
        for (int v = 0; v < 3; ++v) {
            auto* variable = new IVariable(m_case->getId(), true);
            variable->setName(names[v]);
            variable->setPosition(POSITION_NODES);
            variable->setIsNative(true);
            for (int z = 0; z < 2; ++z)
                SolutionManager()->addSolution(m_case->getId(), (z == 0 ? a : b)->getItemId(), variable->getId(),
                                               path("flow.f"), z, v, -1.0, kOverlap[z], IVector3D(1, 1, 1), false);
        }
        const DVector3D seed(1.6, 2.2, 1.2);
        QVERIFY(!scan(0, seed).isEmpty());
        CStreamlineTracer tracer;
        CStreamlineTracer::Failure_e failure = CStreamlineTracer::FAILURE_NONE;
        const CStreamlineTracer::Line line =
            tracer.integrateSeedList(m_case->getId(), m_view, {seed}, 1, {}, &failure).value(0);
        QCOMPARE(failure, CStreamlineTracer::FAILURE_NONE);
        QVERIFY(line.size() > 10);
        // Straight along x, past A's end and on in B.
        double last = seed.x;
        QSet<qint64> visited;
        for (const SStreamlinePoint& q : line) {
            visited.insert(q.zoneId);
            QVERIFY(std::fabs(q.position.y - seed.y) < 1e-6 && std::fabs(q.position.z - seed.z) < 1e-6);
            QVERIFY(q.position.x >= last - 1e-9);
            last = q.position.x;
        }
        QVERIFY2(last > 6.5, qPrintable(QString::number(last)));
        QVERIFY(visited.contains(a->getItemId()) && visited.contains(b->getItemId()));
    }
};

} // namespace tst_nubraplot3d

using tst_nubraplot3d::TestNubraPlot3D;
QTEST_MAIN(TestNubraPlot3D)
#include "tst_nubraplot3d.moc"
