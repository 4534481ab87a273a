// The plane intersection filter on real Plot3D documents with the real
// selectable manager: the start plane, cut points and densities of the
// public bluntfin block and a generated 20³ box against VTK 9's vtkCutter,
// the hole pass on an iblank block, the levels of a five-level series, the
// property reactions, the point cloud, the slots, the byte form through the
// filter manager, and the "Intersecting Items" dialog run from a timer. The
// walls of the sample case's cylinder, cut across and along, list their cut
// lines point by point with the arc length along each, as the geometry gives.
#include "analysis/loadfilterdialogs.h"
#include "io/dataservices.h"
#include "modules/plot3d/plot3ddialog.h"
#include "modules/plot3d/plot3dmodule.h"
#include "render/pointclouddrawable.h"
#include "selectables/pointcloudselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/planeintersectdatafilter.h"
#include "simulation/item.h"
#include "simulation/modulemanager.h"
#include "simulation/planeintersector.h"
#include "support/importfixtures.h"
#include "support/plot3dfiles.h"
#include "support/widgetimage.h"
#include "variables/variablemanager.h"
#include "views/checklist.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_planeintersectfilter {

using namespace plot3dimport;

namespace
{
using Ids = QVector<qint64>;
constexpr qint64 kView = 1;

QString value(const CDataFilter& f, const char* key)
{
    return f.getPropertyValueString(QString::fromLatin1(key), QStringLiteral("<absent>"));
}

// Points closer than this are one point of a cut.
constexpr double kSame = 1e-9;

// The distinct points of the filter's samples with their values.
void distinctSamples(const CPlaneIntersectDataFilter& f, qint64 variable, QVector<DVector3D>& points,
                     QVector<double>& values)
{
    const QPoint all(0, int(f.getSampleCount() - 1));
    const QVector<double> x = f.getSampleData(DataId::X, all, false);
    const QVector<double> y = f.getSampleData(DataId::Y, all, false);
    const QVector<double> z = f.getSampleData(DataId::Z, all, false);
    const QVector<double> v = f.getSampleData(variable, all, false);
    for (int n = 0; n < x.size(); ++n) {
        const DVector3D p(x.at(n), y.at(n), z.at(n));
        bool seen = false;
        for (const DVector3D& q : qAsConst(points))
            if ((p - q).length() <= kSame) {
                seen = true;
                break;
            }
        if (!seen) {
            points.append(p);
            values.append(v.at(n));
        }
    }
}

bool near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance * (1.0 + std::fabs(b)); }
} // namespace

class TestPlaneIntersectFilter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_config;
    SShownViews m_shown;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The grid (and Q) file in a new document shown in views 1 and 2.
    CPlot3DSimulation* import(const QString& grid, const QString& q, bool transient = false)
    {
        CPlot3DSimulation* simulation = SShownViews::document();
        const CDataPack qPack = q.isEmpty() ? CDataPack() : CMisc::getFileInfo(q);
        return simulation->updateComputationalData(gridPack(grid), qPack, {}, transient, false) ? simulation
                                                                                               : nullptr;
    }

    static qint64 mainSelectable(CPlot3DSimulation* s, int block)
    {
        CItem* item = s->getItem(s->getItemIdList(0).value(block, -1), -1);
        ISelectable* main = item ? item->getMainSelectable(kView) : nullptr;
        return main ? main->getId() : -1;
    }

    static qint64 variable(const CPlot3DSimulation* s, const QString& name)
    {
        return VariableManager()->searchVariable(s->getId(), name, POSITION_NODES);
    }

    // VTK's cut of the grid and Q file by the plane, or an empty object.
    static QJsonObject vtkCut(const QString& grid, const QString& q, const DVector3D& n, double offset)
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/plot3d/vtk_plane_samples.py"), grid, q,
                      QString::number(n.x, 'g', 17), QString::number(n.y, 'g', 17), QString::number(n.z, 'g', 17),
                      QString::number(offset, 'g', 17)});
        if (!python.waitForFinished(120000) || python.exitCode() != 0) {
            qWarning("%s", python.readAllStandardError().constData());
            return QJsonObject();
        }
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

    // The filter's distinct cut points and densities equal VTK's as point sets.
    static QString compareWithVtk(const CPlaneIntersectDataFilter& f, qint64 density, const QJsonObject& vtk,
                                  double tolerance)
    {
        QVector<DVector3D> points;
        QVector<double> values;
        distinctSamples(f, density, points, values);
        const QJsonArray vtkPoints = vtk.value("points").toArray();
        const QJsonArray vtkValues = vtk.value("density").toArray();
        if (points.size() != vtkPoints.size())
            return QStringLiteral("%1 distinct points, VTK %2").arg(points.size()).arg(vtkPoints.size());
        if (points.isEmpty())
            return QStringLiteral("no cut points");
        QVector<bool> used(points.size(), false);
        for (int n = 0; n < vtkPoints.size(); ++n) {
            const QJsonArray p = vtkPoints.at(n).toArray();
            const DVector3D want(p.at(0).toDouble(), p.at(1).toDouble(), p.at(2).toDouble());
            int found = -1;
            for (int m = 0; m < points.size() && found < 0; ++m)
                if (!used.at(m) && near(points.at(m).x, want.x, tolerance) && near(points.at(m).y, want.y, tolerance) &&
                    near(points.at(m).z, want.z, tolerance))
                    found = m;
            if (found < 0)
                return QStringLiteral("VTK point %1 (%2, %3, %4) not cut").arg(n).arg(want.x).arg(want.y).arg(want.z);
            used[found] = true;
            if (!near(values.at(found), vtkValues.at(n).toDouble(), tolerance))
                return QStringLiteral("density %1 at VTK point %2, VTK %3")
                    .arg(values.at(found), 0, 'g', 17)
                    .arg(n)
                    .arg(vtkValues.at(n).toDouble(), 0, 'g', 17);
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid() && m_config.isValid());
        // The item dialog keeps its column widths among the settings: the
        // test's own, not the user's or another run's.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        m_shown.install();
        const QString plot3d = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/plot3d/");
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"), {plot3d + "make_line_cases.py", m_dir.path()}),
                 0);
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"), {plot3d + "make_plane_cases.py", m_dir.path()}),
                 0);
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral(ORVEL_SOURCE_DIR "/tools/samplecase/make_sample_case.py"),
                                    m_dir.filePath(QStringLiteral("sample"))}),
                 0);
    }

    void cleanup()
    {
        CPlaneIntersectDataFilter::setItemDialogRunner(nullptr);
        DataFilterManager()->clearDataFilters();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase() { m_shown.remove(); }

    // ---- Cuts against VTK ----------------------------------------------------

    void cutsMatchVtk_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("q");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("bluntfin (single precision)") << "bluntfinxyz.bin"
                                                     << "bluntfinq.bin" << 1e-6;
        QTest::newRow("20³ box (double precision)") << "box.x"
                                                    << "box.q" << 1e-6;
    }

    // The start plane lies across the largest extent at mid-range; an X plane
    // and a custom plane cut the points and densities vtkCutter cuts.
    void cutsMatchVtk()
    {
        QFETCH(QString, grid);
        QFETCH(QString, q);
        QFETCH(double, tolerance);
        REQUIRE_PYTHON_MODULES("vtk");
        if (grid.startsWith(QLatin1String("bluntfin"))) {
            REQUIRE_TEST_DATA("plot3d/bluntfinxyz.bin");
            REQUIRE_TEST_DATA("plot3d/bluntfinq.bin");
            for (const QString& name : {grid, q}) {
                QFile::remove(path(name));
                QVERIFY(QFile::copy(peers::testDataDir() + "/plot3d/" + name, path(name)));
            }
        }
        CPlot3DSimulation* s = import(path(grid), path(q));
        QVERIFY(s);
        const qint64 density = variable(s, "R");
        QVERIFY(density != -1);
        std::unique_ptr<CPlaneIntersectDataFilter> f(
            new CPlaneIntersectDataFilter(s->getId(), kView, {mainSelectable(s, 0)}, false));
        QCOMPARE(value(*f, "IntersectedItems"), QString("1"));

        // The start plane, from VTK's bounds.
        const QJsonObject bounds = vtkCut(path(grid), path(q), DVector3D(1, 0, 0), 0.0);
        QVERIFY(!bounds.isEmpty());
        const QJsonArray b = bounds.value("bounds").toArray();
        const double extent[3] = {b.at(1).toDouble() - b.at(0).toDouble(), b.at(3).toDouble() - b.at(2).toDouble(),
                                  b.at(5).toDouble() - b.at(4).toDouble()};
        // The items' box comes from their drawables, prepared by a view's
        // first frame (the window test sees the largest extent chosen);
        // without one the start plane is an X plane. Either way it lies at
        // mid-range along its axis.
        const int largest = extent[2] > extent[0] && extent[2] > extent[1] ? 2 : extent[1] > extent[0] ? 1 : 0;
        const int axis = int(f->getPropertyValueInt("PlaneNormalCB", 999999));
        QVERIFY(axis == 0 || axis == largest);
        const double middle = (b.at(2 * axis).toDouble() + b.at(2 * axis + 1).toDouble()) / 2.0;
        QVERIFY2(near(f->getPropertyValueDouble("PlaneValue", 0.0), middle, 1e-5),
                 qPrintable(value(*f, "PlaneValue") + " " + QString::number(middle)));
        QVERIFY(f->getSampleCount() > 0);
        QCOMPARE(value(*f, "TotalSamples"), QString::number(f->getSampleCount()));
        DVector3D normal;
        normal[axis] = 1.0;
        QString mismatch = compareWithVtk(*f, density, vtkCut(path(grid), path(q), normal,
                                                               f->getPropertyValueDouble("PlaneValue", 0.0)),
                                          tolerance);
        QVERIFY2(mismatch.isEmpty(), qPrintable("start plane: " + mismatch));

        // An X plane: every sample's X is the plane value.
        f->setPropertyValue("PlaneNormalCB", QStringLiteral("0"));
        const double x = f->getPropertyValueDouble("PlaneValue", 0.0);
        QVERIFY(near(x, (b.at(0).toDouble() + b.at(1).toDouble()) / 2.0, 1e-5));
        const QVector<double> xs = f->getSampleData(DataId::X, QPoint(0, int(f->getSampleCount() - 1)), false);
        QVERIFY(!xs.isEmpty());
        for (double sx : xs)
            QVERIFY2(std::fabs(sx - x) <= 1e-9 * (1.0 + std::fabs(x)), qPrintable(QString::number(sx, 'g', 17)));
        mismatch = compareWithVtk(*f, density, vtkCut(path(grid), path(q), DVector3D(1, 0, 0), x), tolerance);
        QVERIFY2(mismatch.isEmpty(), qPrintable("X plane: " + mismatch));

        // A custom, oblique plane through the middle of its range.
        f->setPropertyValue("PlaneNormalCB", QStringLiteral("3"));
        f->setPropertyValue("NormalX", QStringLiteral("0.3"));
        f->setPropertyValue("NormalY", QStringLiteral("0.5"));
        f->setPropertyValue("NormalZ", QStringLiteral("0.81"));
        const DVector3D oblique = DVector3D(0.3, 0.5, 0.81).normalized();
        QVERIFY((f->getPlaneNormal() - oblique).length() < 1e-15);
        const QPointF range = f->getPropertyParameterQPointF("PlaneValueSlider", "Range", QPointF());
        // The property pack keeps ten significant digits.
        QVERIFY(near(f->getPropertyValueDouble("PlaneValue", 0.0), (range.x() + range.y()) / 2.0, 1e-9));
        mismatch = compareWithVtk(*f, density,
                                  vtkCut(path(grid), path(q), oblique, f->getPropertyValueDouble("PlaneValue", 0.0)),
                                  tolerance);
        QVERIFY2(mismatch.isEmpty(), qPrintable("custom plane: " + mismatch));
        // A single sample reads what the ranged read gives.
        const QVector<double> values = f->getSampleData(density, QPoint(0, 4), false);
        for (int n = 0; n < values.size(); ++n)
            QCOMPARE(f->getSampleData(n, density), values.at(n));
    }

    // ---- Lines along a cut surface -------------------------------------------

    void cutLinesOfTheCylinderWall_data()
    {
        QTest::addColumn<DVector3D>("normal");
        QTest::addColumn<double>("offset");
        QTest::newRow("z = 0.6, between node layers: one closed line round the four walls")
            << DVector3D(0, 0, 1) << 0.6;
        QTest::newRow("z = 0.75, along a node layer: no cell is cut, the nodes on the plane make the line")
            << DVector3D(0, 0, 1) << 0.75;
        QTest::newRow("x = 0.2: one line along the span on each of two walls") << DVector3D(1, 0, 0) << 0.2;
    }

    // The J = 1 walls of the sample case's four blocks, a cylinder of
    // radius 0.5 and span 1.5 (node (i, 1, k) of block b at angle
    // pi/2 (b + (i - 1)/16), height (k - 1)/4), cut by a plane: every cut
    // point once, in order along its line, the arc length running along
    // the line from 0 at its first point.
    void cutLinesOfTheCylinderWall()
    {
        QFETCH(DVector3D, normal);
        QFETCH(double, offset);
        CPlot3DSimulation* s = import(path("sample/sample.x"), QString());
        QVERIFY(s);
        std::vector<std::unique_ptr<CSurfaceSelectable>> walls;
        QVector<qint64> ids;
        for (int b = 0; b < 4; ++b) {
            const qint64 item = s->getItemIdList(0).value(b, -1);
            walls.push_back(std::make_unique<CSurfaceSelectable>(1, s->getId(), kView, item, DIRECTION_J, 1,
                                                                 IVector3D(1, 1, 1), IVector3D(17, 1, 7), true));
            ids.append(walls.back()->getId());
        }
        std::unique_ptr<CPlaneIntersectDataFilter> f(new CPlaneIntersectDataFilter(s->getId(), kView, ids, false));
        f->setPropertyValue("PlaneNormalCB", QString::number(normal.x == 1.0 ? 0 : 2));
        f->setPropertyValue("PlaneValue", QString::number(offset));

        const auto node = [](int block, int i, int k) {
            const double theta = 0.5 * M_PI * (block + (i - 1) / 16.0);
            return DVector3D(0.5 * std::cos(theta), 0.5 * std::sin(theta), (k - 1) / 4.0);
        };
        // The lines the plane cuts, each as its points in order.
        QVector<QVector<DVector3D>> lines;
        if (normal.z == 1.0) {
            // Round the cylinder from angle 0, on the vertical grid lines.
            QVector<DVector3D> ring;
            for (int b = 0; b < 4; ++b)
                for (int i = 1; i <= 16; ++i)
                    ring.append(DVector3D(node(b, i, 1).x, node(b, i, 1).y, offset));
            lines.append(ring);
        } else {
            // Up the span where the plane crosses the chords of blocks 1 and 4.
            for (int b : {0, 3})
                for (int i = 1; i < 17; ++i) {
                    const DVector3D a = node(b, i, 1), c = node(b, i + 1, 1);
                    if ((a.x - offset) * (c.x - offset) >= 0.0)
                        continue;
                    const double t = (offset - a.x) / (c.x - a.x);
                    QVector<DVector3D> line;
                    for (int k = 1; k <= 7; ++k)
                        line.append(DVector3D(offset, a.y + t * (c.y - a.y), (k - 1) / 4.0));
                    lines.append(line);
                }
        }
        QVector<DVector3D> expected;
        QVector<double> arc;
        for (const QVector<DVector3D>& line : qAsConst(lines))
            for (int n = 0; n < line.size(); ++n) {
                expected.append(line.at(n));
                arc.append(n == 0 ? 0.0 : arc.last() + (line.at(n) - line.at(n - 1)).length());
            }
        QCOMPARE(f->getSampleCount(), qint64(expected.size()));
        QCOMPARE(value(*f, "TotalSamples"), QString::number(expected.size()));
        const QPoint all(0, int(f->getSampleCount() - 1));
        const QVector<double> x = f->getSampleData(DataId::X, all, false);
        const QVector<double> y = f->getSampleData(DataId::Y, all, false);
        const QVector<double> z = f->getSampleData(DataId::Z, all, false);
        const QVector<double> r = f->getSampleData(DataId::ArcLength, all, false);
        for (int n = 0; n < expected.size(); ++n) {
            const DVector3D got(x.at(n), y.at(n), z.at(n));
            QVERIFY2((got - expected.at(n)).length() < 1e-12 && std::fabs(r.at(n) - arc.at(n)) < 1e-12,
                     qPrintable(QStringLiteral("sample %1 at (%2, %3, %4), R %5; expected (%6, %7, %8), R %9")
                                    .arg(n)
                                    .arg(got.x)
                                    .arg(got.y)
                                    .arg(got.z)
                                    .arg(r.at(n))
                                    .arg(expected.at(n).x)
                                    .arg(expected.at(n).y)
                                    .arg(expected.at(n).z)
                                    .arg(arc.at(n))));
        }
        if (normal.z == 1.0) {
            // 64 chords of the circle: R ends at 63 of them.
            QVERIFY(std::fabs(r.last() - 63.0 * std::sin(M_PI / 64.0)) < 1e-12);
        } else {
            // Each line restarts at 0 and runs the span's 1.5.
            QCOMPARE(r.at(7), 0.0);
            QVERIFY(std::fabs(r.at(6) - 1.5) < 1e-12 && std::fabs(r.last() - 1.5) < 1e-12);
        }
        f.reset();
    }

    // ---- Holes, levels, empty item lists ---------------------------------------

    // The plane between iblank 0 at I = 3 and live nodes at I = 4 cuts points
    // whose hole value lies between 0 and 1: they are filtered out.
    void blankedCutsAreRemoved()
    {
        CPlot3DSimulation* s = import(path("iblank.x"), QString());
        QVERIFY(s);
        const qint64 hole = variable(s, "Hole");
        QVERIFY(hole != -1);
        std::unique_ptr<CPlaneIntersectDataFilter> f(
            new CPlaneIntersectDataFilter(s->getId(), kView, {mainSelectable(s, 0)}, false));
        f->setPropertyValue("PlaneNormalCB", QStringLiteral("0"));
        const auto visibleAt = [&](double x) {
            f->setPropertyValue("PlaneValue", QString::number(x));
            return f->getVisibleSampleList().size();
        };
        // x = 1.25 lies halfway between I = 3 (x = 1) and I = 4.
        QCOMPARE(visibleAt(1.25), 0);
        QVERIFY(f->getSampleCount() > 0);
        const QVector<double> holes = f->getSampleData(hole, QPoint(0, int(f->getSampleCount() - 1)), false);
        for (double h : holes)
            QVERIFY2(h > 0.0 && h < 1.0, qPrintable(QString::number(h)));
        QCOMPARE(value(*f, "FilteredSamples"), QString::number(f->getSampleCount()));
        // Between live nodes every cut point stays.
        QCOMPARE(visibleAt(1.75), int(f->getSampleCount()));
        f->setPropertyValue("IgnoreHoles", QStringLiteral("0"));
        QCOMPARE(visibleAt(1.25), int(f->getSampleCount()));
    }

    // Time indices 2 … 4 in order, their −8 values, an arc length that
    // restarts on each level; the steady document has no time ids.
    void levelsOfASeries()
    {
        CPlot3DSimulation* s = import(path("series/grid.x"), path("series/flow10.q"), true);
        QVERIFY(s);
        QCOMPARE(s->getTimeCodeCount(), 5LL);
        std::unique_ptr<CPlaneIntersectDataFilter> f(
            new CPlaneIntersectDataFilter(s->getId(), kView, {mainSelectable(s, 0)}, false));
        QCOMPARE(f->getDataIdList().mid(0, 7), (Ids{-5, -6, -7, -18, -8, -9, -10}));
        QVERIFY(!f->getPropertyParameterBool("BindToCurrentTime", "IsHiddenData", false));
        f->setPropertyValue("PlaneNormalCB", QStringLiteral("0"));
        f->setPropertyValue("PlaneValue", QStringLiteral("1.75"));
        const qint64 perLevel = f->getSampleCount();
        QVERIFY(perLevel > 2);
        f->setPropertyValue("BindToCurrentTime", QStringLiteral("0"));
        QVERIFY(f->getPropertyParameterBool("TimeIndexMin", "IsVisible", true));
        f->setPropertyValue("TimeIndexMin", QStringLiteral("2"));
        f->setPropertyValue("TimeIndexMax", QStringLiteral("4"));
        QCOMPARE(f->getIntersectorList().size(), 3);
        QCOMPARE(f->getSampleCount(), 3 * perLevel);
        const QPoint all(0, int(3 * perLevel - 1));
        const QVector<double> index = f->getSampleData(DataId::TimeIndex, all, false);
        const QVector<double> step = f->getSampleData(DataId::TimeStep, all, false);
        const QVector<double> arc = f->getSampleData(DataId::ArcLength, all, false);
        const QVector<double> r = f->getSampleData(variable(s, "R"), all, false);
        for (int n = 0; n < index.size(); ++n) {
            const int level = 2 + int(n / perLevel);
            QCOMPARE(index.at(n), double(level));
            QCOMPARE(step.at(n), 10.0 * level);
            QCOMPARE(f->getSampleData(n, DataId::TimeIndex), double(level));
            if (n % perLevel == 0)
                QCOMPARE(arc.at(n), 0.0);
            else
                QVERIFY(arc.at(n) >= arc.at(n - 1));
            // Density 1000 l + 100 i + 10 j + k, at x = 1.75 (i = 4.5).
            QVERIFY(r.at(n) > 1000.0 * level + 450.0 && r.at(n) < 1000.0 * level + 450.0 + 100.0);
        }
        // A start above the end samples nothing, and keeps the items.
        f->setPropertyValue("TimeIndexMin", QStringLiteral("4"));
        f->setPropertyValue("TimeIndexMax", QStringLiteral("3"));
        QCOMPARE(f->getSampleCount(), 0LL);
        QCOMPARE(f->getIntersectorList().size(), 0);
        QCOMPARE(f->getSubjectIdList(), Ids{mainSelectable(s, 0)});
        f->setPropertyValue("TimeIndexMax", QStringLiteral("5"));
        QCOMPARE(f->getSampleCount(), 2 * perLevel);

        // A steady document offers no time ids.
        CPlot3DSimulation* steady = import(path("block.x"), path("block.q"));
        std::unique_ptr<CPlaneIntersectDataFilter> g(
            new CPlaneIntersectDataFilter(steady->getId(), kView, {mainSelectable(steady, 0)}, false));
        const Ids ids = g->getDataIdList();
        QCOMPARE(ids.mid(0, 4), (Ids{-5, -6, -7, -18}));
        QVERIFY(!ids.contains(-8) && !ids.contains(-9) && !ids.contains(-10));
        QCOMPARE(ids.last(), 999999LL);
        QVERIFY(g->getPropertyParameterBool("BindToCurrentTime", "IsHiddenData", false));
        QCOMPARE(g->getDataIdName(-18), QString("R (arc length)"));
        QCOMPARE(g->getSampleData(qint64(0), qint64(999999)), 1.0);
    }

    // Without items and without walls: no samples, "IntersectedItems" 0.
    void emptyItemList()
    {
        CPlot3DSimulation* s = import(path("block.x"), path("block.q"));
        std::unique_ptr<CPlaneIntersectDataFilter> f(new CPlaneIntersectDataFilter(s->getId(), kView, {}, false));
        QCOMPARE(value(*f, "IntersectedItems"), QString("0"));
        QCOMPARE(value(*f, "TotalSamples"), QString("0"));
        QCOMPARE(f->getSampleCount(), 0LL);
        QCOMPARE(value(*f, "PlaneNormalCB"), QString("0"));
        QVERIFY(f->getSampleData(DataId::X, QPoint(0, 3), false).isEmpty());
        // A filter of a missing simulation answers no data.
        std::unique_ptr<CPlaneIntersectDataFilter> lost(new CPlaneIntersectDataFilter(-1, -1, {}, false));
        QCOMPARE(lost->getSampleCount(), 0LL);
        QCOMPARE(lost->getSampleData(0, DataId::TimeIndex), 999999.0);
    }

    // ---- Reactions and mends ----------------------------------------------------

    void normalAndSliderReactions()
    {
        CPlot3DSimulation* s = import(path("box.x"), path("box.q"));
        std::unique_ptr<CPlaneIntersectDataFilter> f(
            new CPlaneIntersectDataFilter(s->getId(), kView, {mainSelectable(s, 0)}, false));
        QSignalSpy rebuilds(f.get(), &CDataFilter::SignalSampleDataChanged);
        // "Custom" only shows the components.
        QVERIFY(!f->getPropertyParameterBool("NormalX", "IsVisible", true));
        const QString plane = value(*f, "PlaneValue");
        f->setPropertyValue("PlaneNormalCB", QStringLiteral("3"));
        QVERIFY(f->getPropertyParameterBool("NormalX", "IsVisible", true));
        QCOMPARE(rebuilds.count(), 0);
        QCOMPARE(value(*f, "PlaneValue"), plane);
        // "X Plane", then "Y Plane": components 0, 1, 0, the plane in the
        // middle of the new range.
        f->setPropertyValue("PlaneNormalCB", QStringLiteral("0"));
        QCOMPARE(value(*f, "NormalX"), QString("1"));
        f->setPropertyValue("PlaneNormalCB", QStringLiteral("1"));
        QCOMPARE(QStringList({value(*f, "NormalX"), value(*f, "NormalY"), value(*f, "NormalZ")}),
                 QStringList({"0", "1", "0"}));
        QVERIFY(!f->getPropertyParameterBool("NormalY", "IsVisible", true));
        const QPointF range = f->getPropertyParameterQPointF("PlaneValueSlider", "Range", QPointF());
        const QPair<double, double> expected = f->getIntersectorList().first()->calculatePlaneRange(DVector3D(0, 1, 0));
        QCOMPARE(range, QPointF(expected.first, expected.second));
        QCOMPARE(f->getPropertyValueDouble("PlaneValue", 0.0), (range.x() + range.y()) / 2.0);
        // A slider move rebuilds once and leaves "PlaneValue" equal to it.
        rebuilds.clear();
        f->setPropertyValue("PlaneValueSlider", 1.3);
        QCOMPARE(rebuilds.count(), 1);
        QCOMPARE(f->getPropertyValueDouble("PlaneValue", 0.0), 1.3);
        for (const DVector3D& p : f->getSampleXYZ())
            QVERIFY(p.x >= 0.0);
        // A zero normal, met while typing, keeps the last plane.
        f->setPropertyValue("PlaneNormalCB", QStringLiteral("3"));
        f->setPropertyValue("PlaneValue", QStringLiteral("1.1"));
        const qint64 before = f->getSampleCount();
        for (const char* key : {"NormalX", "NormalY", "NormalZ"})
            f->setPropertyValue(key, QStringLiteral("0"));
        QCOMPARE(f->getPlaneNormal(), DVector3D(0, 1, 0));
        QCOMPARE(f->getSampleCount(), before);
        QCOMPARE(f->getPropertyValueDouble("PlaneValue", 0.0), 1.1);
        QVERIFY(std::isfinite(f->getSampleData(0, DataId::X)));
        for (const CPlaneIntersector* intersector : f->getIntersectorList())
            QCOMPARE(intersector->m_planeNormal, DVector3D(0, 1, 0));
        f->setPropertyValue("NormalZ", QStringLiteral("1"));
        QCOMPARE(f->getPlaneNormal(), DVector3D(0, 0, 1));
    }

    void pointCloudFollowsIsVisible()
    {
        CPlot3DSimulation* s = import(path("box.x"), path("box.q"));
        std::unique_ptr<CPlaneIntersectDataFilter> f(
            new CPlaneIntersectDataFilter(s->getId(), kView, {mainSelectable(s, 0)}, false));
        // Hidden from the start: rebuilds make no cloud.
        QCOMPARE(value(*f, "IsVisible"), QString("0"));
        f->setPropertyValue("PlaneValue", QStringLiteral("0.9"));
        QCOMPARE(f->getDisplaySelectableId(), -1LL);
        f->setPropertyValue("IsVisible", QStringLiteral("1"));
        const qint64 id = f->getDisplaySelectableId();
        auto* cloud = dynamic_cast<CPointCloudSelectable*>(SelectableManager()->getSelectable(kView, s->getId(), id));
        QVERIFY(cloud);
        QCOMPARE(cloud->getDrawable()->getXYZList().size(), f->getVisibleSampleList().size());
        QVERIFY(cloud->getVisible(false));
        f->setPropertyValue("IsVisible", QStringLiteral("0"));
        QVERIFY(!cloud->getVisible(false));
        QCOMPARE(SelectableManager()->getSelectable(kView, s->getId(), id), cloud);
        // A rebuild while hidden leaves the cloud alone; shown again it follows.
        f->setPropertyValue("PlaneValue", QStringLiteral("0.6"));
        f->setPropertyValue("IsVisible", QStringLiteral("1"));
        f->setPropertyValue("PlaneValue", QStringLiteral("0.7"));
        QCOMPARE(cloud->getDrawable()->getXYZList(), f->getSampleXYZ());
        // The filter takes its cloud with it.
        f.reset();
        QVERIFY(!SelectableManager()->getSelectable(kView, s->getId(), id));
    }

    // Deleting one of three items keeps the other two in order; deleting an
    // item and then the filter is clean. An updated (recoloured) item
    // rebuilds and keeps the user's plane.
    void itemSlots()
    {
        const QString grid = path("three.x");
        QVERIFY(plot3dfiles::writeGrid(grid, {IVector3D(4, 3, 3), IVector3D(3, 3, 3), IVector3D(3, 4, 3)}));
        CPlot3DSimulation* s = import(grid, QString());
        QVERIFY(s);
        const Ids three{mainSelectable(s, 0), mainSelectable(s, 1), mainSelectable(s, 2)};
        QVERIFY(!three.contains(-1));
        auto* f = new CPlaneIntersectDataFilter(s->getId(), kView, three, true);
        QCOMPARE(value(*f, "IntersectedItems"), QString("3"));
        const QPointF range = f->getPropertyParameterQPointF("PlaneValueSlider", "Range", QPointF());
        QVERIFY(range.y() > range.x());
        f->setPropertyValue("PlaneValue", QString::number(range.x() + 0.3 * (range.y() - range.x())));
        const QString plane = value(*f, "PlaneValue");
        QSignalSpy rebuilds(f, &CDataFilter::SignalSampleDataChanged);
        ISelectable* middle = SelectableManager()->getSelectable(kView, s->getId(), three.at(1));
        middle->setWireframeColor(QColor(200, 20, 20), false);
        SelectableManager()->updateSelectable(middle);
        QCOMPARE(rebuilds.count(), 1);
        QCOMPARE(value(*f, "PlaneValue"), plane);
        // Selectables of other views or not intersected change nothing.
        SelectableManager()->updateSelectable(
            s->getItem(s->getItemIdList(0).first(), -1)->getMainSelectable(2));
        QCOMPARE(rebuilds.count(), 1);

        QPointer<CPlaneIntersectDataFilter> guard(f);
        SelectableManager()->removeSelectable(middle, true);
        QCOMPARE(f->getSubjectIdList(), (Ids{three.at(0), three.at(2)}));
        QCOMPARE(value(*f, "IntersectedItems"), QString("2"));
        QCOMPARE(f->getIntersectorList().first()->m_subjectIdList, (Ids{three.at(0), three.at(2)}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataFilterManager()->removeDataFilter(f->getId());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
    }

    // The manager stores the filter and rebuilds it for the same view and
    // simulation: plane, normal and time settings, items, range filters come
    // back and the plane stays where the user put it.
    void storedFilterComesBack()
    {
        // A copy of the series: the manager finds documents by their files.
        QVERIFY(QDir().mkpath(path("stored")));
        for (const QString& name : QDir(path("series")).entryList(QDir::Files))
            QVERIFY(QFile::copy(path("series/" + name), path("stored/" + name)));
        CPlot3DSimulation* s = import(path("stored/grid.x"), path("stored/flow10.q"), true);
        QVERIFY(s);
        const qint64 density = variable(s, "R");
        auto* f = new CPlaneIntersectDataFilter(s->getId(), kView, {mainSelectable(s, 0)}, true);
        f->setPropertyValue("PlaneNormalCB", QStringLiteral("0"));
        f->setPropertyValue("PlaneValue", QStringLiteral("1.3"));
        f->setPropertyValue("BindToCurrentTime", QStringLiteral("0"));
        f->setPropertyValue("TimeIndexMin", QStringLiteral("2"));
        f->setPropertyValue("TimeIndexMax", QStringLiteral("3"));
        f->setRangeFilter(density, QPointF(2000.0, 2600.0));
        const qint64 visible = f->getVisibleSampleList().size();
        QVERIFY(visible > 0 && visible < f->getSampleCount());
        QByteArray bytes = DataFilterManager()->saveToByteArray();
        DataFilterManager()->clearDataFilters();
        QVERIFY(DataFilterManager()->loadFromByteArray(bytes, {kView}, {kView}, 1.0));
        QCOMPARE(DataFilterManager()->getDataFilterList().size(), 1);
        auto* g = qobject_cast<CPlaneIntersectDataFilter*>(DataFilterManager()->getDataFilterList().first());
        QVERIFY(g);
        QCOMPARE(g->getSimulationId(), s->getId());
        QCOMPARE(g->getViewId(), kView);
        QCOMPARE(g->getSubjectIdList(), Ids{mainSelectable(s, 0)});
        QCOMPARE(value(*g, "PlaneValue"), QString("1.3"));
        QCOMPARE(value(*g, "PlaneNormalCB"), QString("0"));
        QCOMPARE(g->getTimeCodeList().size(), 2);
        QCOMPARE(g->getRangeFilterIdList(), Ids{density});
        QCOMPARE(qint64(g->getVisibleSampleList().size()), visible);

        // A stored filter whose items all vanished loads with none.
        const QByteArray own = g->saveToByteArray();
        SelectableManager()->removeSelectable(
            SelectableManager()->getSelectable(kView, s->getId(), mainSelectable(s, 0)), true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::unique_ptr<CPlaneIntersectDataFilter> h(new CPlaneIntersectDataFilter(s->getId(), kView, {}, false));
        QVERIFY(h->loadFromByteArray(own, 1.0));
        QVERIFY(h->getSubjectIdList().isEmpty());
        QCOMPARE(h->getSampleCount(), 0LL);
        QCOMPARE(value(*h, "IntersectedItems"), QString("0"));
        // Damaged bytes are refused.
        QVERIFY(!h->loadFromByteArray(own.left(12), 1.0));
    }

    // ---- The "Intersecting Items" dialog -------------------------------------------

    void intersectingItemsDialog()
    {
        const QString grid = path("pair.x");
        QVERIFY(plot3dfiles::writeGrid(grid, {IVector3D(4, 3, 3), IVector3D(3, 3, 3)}));
        CPlot3DSimulation* s = import(grid, QString());
        QVERIFY(s);
        // The dialog offers the block faces (base mask 1); the first is cut now.
        Ids pair;
        for (ISelectable* face : SelectableManager()->getSelectableList(kView, s->getId(), -1, false))
            if (face->getBaseMask() == 1 && pair.size() < 2)
                pair.append(face->getId());
        QCOMPARE(pair.size(), 2);
        // The Plot3D module names the categories.
        if (!ModuleManager()->getModule(qint64(MODULE_PLOT3D))) {
            ModuleManager()->setModuleFactory(MODULE_PLOT3D, [] { return new CPlot3DModule; });
            ModuleManager()->createModules();
            ModuleManager()->initializeModules();
        }
        CLoadFilterDialogs::install();
        auto* f = new CPlaneIntersectDataFilter(s->getId(), kView, {pair.at(0)}, true);
        QPointer<CPlaneIntersectDataFilter> guard(f);

        // Cancelled: nothing changes.
        QString title;
        QTimer::singleShot(0, this, [&title] {
            auto* dialog = qobject_cast<CCheckList*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            dialog->reject();
        });
        f->modifyProperty("IntersectedItems");
        QCOMPARE(title, QString("Intersecting Items"));
        QCOMPARE(f->getSubjectIdList(), Ids{pair.at(0)});

        // Accepted with both ticked; the dialog as a user sees it first.
        QString mismatch = QStringLiteral("no dialog");
        QTimer::singleShot(0, this, [&mismatch] {
            auto* dialog = qobject_cast<CCheckList*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->resize(387, 422);
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            dialog->m_pTreeWidget->expandAll();
            QCoreApplication::processEvents();
            mismatch = checkWidgetImage(settledGrab(dialog), "modules/plot3d", "intersecting_items", 16, 80);
            for (int c = 0; c < dialog->m_pTreeWidget->topLevelItemCount(); ++c) {
                QTreeWidgetItem* category = dialog->m_pTreeWidget->topLevelItem(c);
                for (int n = 0; n < category->childCount(); ++n)
                    category->child(n)->setCheckState(0, Qt::Checked);
            }
            dialog->m_pOKB->click();
        });
        f->modifyProperty("IntersectedItems");
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Every face of both blocks ticked.
        QCOMPARE(f->getSubjectIdList().size(), 12);
        QVERIFY(f->getSubjectIdList().contains(pair.at(0)) && f->getSubjectIdList().contains(pair.at(1)));
        QCOMPARE(value(*f, "IntersectedItems"), QString::number(f->getSubjectIdList().size()));

        // A filter deleted while its dialog is open is not touched afterwards.
        QTimer::singleShot(0, this, [f] {
            auto* dialog = qobject_cast<CCheckList*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            DataFilterManager()->removeDataFilter(f->getId());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            dialog->m_pOKB->click();
        });
        f->modifyProperty("IntersectedItems");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
    }
};

} // namespace tst_planeintersectfilter

using tst_planeintersectfilter::TestPlaneIntersectFilter;

QTEST_MAIN(TestPlaneIntersectFilter)
#include "tst_planeintersectfilter.moc"
