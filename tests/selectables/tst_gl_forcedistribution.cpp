// Drawing test of the force distribution filter's segment display: the
// points where five segment planes along X cut the top face of the public
// blunt-fin case, drawn over that face coloured by density, against a
// reference image; the same points as VTK's vtkCutter with the six plane
// values finds on that face.
#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "support/glfixture.h"
#include "support/peers.h"
#include "support/rendercheck.h"
#include "support/surfacescene.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tst_gl_forcedistribution {

using namespace surfacescene;

namespace
{
const QString kData = QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/");
}

class TestGlForceDistribution : public QObject
{
    Q_OBJECT

    GlFixture m_gl;
    QTemporaryDir m_dir;
    std::unique_ptr<CSurfaceScene> m_scene;
    qint64 m_savedPointSize = 8;
    qint64 m_fin = -1;
    qint64 m_density = -1;

private slots:
    void initTestCase()
    {
        const QString failure = m_gl.initialise();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_savedPointSize = Preferences()->m_nPointSize;
        m_scene = std::make_unique<CSurfaceScene>(m_dir.path());
        REQUIRE_TEST_DATA("plot3d/bluntfinxyz.bin");
        REQUIRE_TEST_DATA("plot3d/bluntfinq.bin");
        QVector<qint64> ids;
        m_fin = m_scene->addBluntFin(kData + QStringLiteral("bluntfinxyz.bin"), kData + QStringLiteral("bluntfinq.bin"),
                                     {"density"}, ids);
        QVERIFY(m_fin != -1);
        m_density = ids[0];
    }

    void cleanup()
    {
        Preferences()->m_nPointSize = m_savedPointSize;
        m_gl.context()->makeCurrent(m_gl.context()->surface());
        QCOMPARE(m_gl.takeErrors(), QStringList());
    }

    void cleanupTestCase()
    {
        DataFilterManager()->clearDataFilters();
        SolutionManager()->removeSolution(m_scene->simulationId(), -1, -1);
        CTestSimulation::removeAllViews();
    }

    void segmentPlanesOverBluntFin()
    {
        Preferences()->m_nPointSize = 4;
        const qint64 view = CSurfaceScene::kView;
        CSurfaceSelectable face(1, m_scene->simulationId(), view, m_fin, FACE_KMAX, true);
        face.setScalarVariable(m_density, false);
        face.setGeometricColor(false, false);
        face.setBindColormapToLocalRange(true, false);
        face.setDisplayType(DISPLAY_SHADED, false);
        // The face's box is its drawn extent.
        m_gl.beginFrame();
        m_gl.drawDrawables(face.getDrawableList(false));

        // Along X over the face's extent (the face lies at one Y).
        auto filter = std::make_unique<CForceDistributionDataFilter>(m_scene->simulationId(), view, false);
        filter->setPropertyValue(QStringLiteral("DistributionDirection"), qint64(0));
        filter->setPropertyValue(QStringLiteral("Color"), QColor(255, 255, 255));
        filter->setPropertyValue(QStringLiteral("IsVisible"), true);
        filter->setSubjectIdList({face.getId()});
        QVERIFY(filter->getSegmentsValid());
        ISelectable* display = SelectableManager()->getSelectable(-1, -1, filter->get3DDisplayId());
        QVERIFY(display);
        QCOMPARE(display->getWireframeColor(), QColor(255, 255, 255));
        QCOMPARE(filter->getPlaneIntersectorCount(), 6);
        // Every point lies on one of the six planes x = x_k.
        const QVector<DVector3D> points = filter->getSegmentXYZList();
        QVERIFY(points.size() > 6);
        const double low = filter->getActualSegmentStart().x, high = filter->getActualSegmentEnd().x;
        for (const DVector3D& p : points) {
            const double k = std::round((p.x - low) / (high - low) * 5.0);
            QVERIFY(std::fabs(p.x - (low + (high - low) * k / 5.0)) <= 1e-12 * std::max(1.0, std::fabs(p.x)));
        }

        QVector<IDrawable*> drawables = face.getDrawableList(false);
        drawables += display->getDrawableList(false);
        m_gl.beginFrame();
        m_gl.drawDrawables(drawables);
        const QImage image = m_gl.grab();
        const RenderCheckResult result = checkAgainstReference(image, QStringLiteral("forcedistribution_bluntfin"), 10, 12);
        QVERIFY2(result.passed, qPrintable(result.message));
        // The display goes with its filter.
        const qint64 displayId = filter->get3DDisplayId();
        filter.reset();
        QVERIFY(!SelectableManager()->getSelectable(-1, -1, displayId));
        SelectableManager()->removeSelectable(&face, false);
    }

    // vtkCutter over the same face (read, moved and cut by VTK) finds the
    // same points, up to the single precision of the grid file.
    void segmentPointsAgainstVtkCutter()
    {
        REQUIRE_PYTHON_MODULES("vtk");
        const qint64 view = CSurfaceScene::kView;
        CSurfaceSelectable face(1, m_scene->simulationId(), view, m_fin, FACE_KMAX, true);
        m_gl.beginFrame();
        m_gl.drawDrawables(face.getDrawableList(false));
        auto filter = std::make_unique<CForceDistributionDataFilter>(m_scene->simulationId(), view, false);
        filter->setPropertyValue(QStringLiteral("DistributionDirection"), qint64(0));
        filter->setSubjectIdList({face.getId()});
        QVERIFY(filter->getSegmentsValid());
        // Planes through the face's extreme points only touch it, where the
        // two take a touching edge differently: the line keeps one unit
        // inside the face at both ends.
        const double low = filter->getActualSegmentStart().x, high = filter->getActualSegmentEnd().x;
        filter->setPropertyValue(QStringLiteral("SegmentXStart"), QString::number(low + 1.0, 'g', 17));
        filter->setPropertyValue(QStringLiteral("SegmentXEnd"), QString::number(high - 1.0, 'g', 17));
        QCOMPARE(filter->getActualSegmentEnd(), DVector3D(high - 1.0, 0, 0));
        // Each cut edge's point once: the clouds repeat shared ones.
        QVector<DVector3D> points;
        for (const DVector3D& p : filter->getSegmentXYZList())
            if (std::none_of(points.begin(), points.end(), [&](const DVector3D& q) { return (p - q).length() < 1e-9; }))
                points.append(p);

        const CTransform place = GridManager()->getTransform(m_scene->simulationId(), m_fin, -1.0);
        QStringList arguments{QStringLiteral(ORVEL_SOURCE_DIR "/tests/selectables/vtk_face_cutter.py"),
                              kData + QStringLiteral("bluntfinxyz.bin")};
        for (int k = 0; k < 16; ++k)
            arguments << QString::number(place.m_matrix.m[k], 'g', 17);
        const DVector3D n = filter->getPlaneNormal();
        for (int c = 0; c < 3; ++c)
            arguments << QString::number(n[c], 'g', 17);
        const DVector3D start = filter->getActualSegmentStart(), end = filter->getActualSegmentEnd();
        for (int k = 0; k <= 5; ++k) {
            const DVector3D p = start + (end - start) * (k / 5.0);
            arguments << QString::number(n.x * p.x + n.y * p.y + n.z * p.z, 'g', 17);
        }
        QProcess vtk;
        vtk.start(QStringLiteral("/usr/bin/python3"), arguments);
        QVERIFY(vtk.waitForFinished(120000));
        QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
        const QJsonArray expected =
            QJsonDocument::fromJson(vtk.readAllStandardOutput()).object().value("points").toArray();
        QVector<DVector3D> theirs;
        for (const QJsonValue& v : expected) {
            const QJsonArray a = v.toArray();
            theirs.append(DVector3D(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble()));
        }
        QVERIFY(theirs.size() > 6);
        // Both ways: every point has a partner within single precision.
        const double tolerance = 1e-5;
        auto covered = [tolerance](const QVector<DVector3D>& from, const QVector<DVector3D>& in) {
            for (const DVector3D& p : from)
                if (std::none_of(in.begin(), in.end(), [&](const DVector3D& q) { return (p - q).length() < tolerance; }))
                    return false;
            return true;
        };
        QVERIFY2(covered(points, theirs), qPrintable(QStringLiteral("%1 points, VTK %2").arg(points.size()).arg(theirs.size())));
        QVERIFY(covered(theirs, points));
        filter.reset();
        SelectableManager()->removeSelectable(&face, false);
    }
};

} // namespace tst_gl_forcedistribution

using tst_gl_forcedistribution::TestGlForceDistribution;

QTEST_MAIN(TestGlForceDistribution)
#include "tst_gl_forcedistribution.moc"
