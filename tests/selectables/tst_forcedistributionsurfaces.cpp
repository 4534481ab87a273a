// The force distribution filter over real block surfaces (Plot3D grids and
// fields written by the test): a plate z = 0 of 8 x 4 cells with the
// pressure p = 1 + 2x cut into four segments along x (areas, centroids,
// exact forces, the same on the plate of a left-handed block), three oblique segments across cells with a constant
// pressure against VTK's clipped slabs (vtkClipPolyData twice, then
// vtkIntegrateAttributes), one segment against the force integration
// filter, and the segment-plane points lying on their planes.

#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "support/fieldblocks.h"
#include "support/peers.h"
#include "support/testsimulation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_forcedistributionsurfaces {

namespace
{
const qint64 kView = 6;

// The plate's nodes: x in [0, 1] (8 cells), y in [0, 1] (4 cells), z = 0
// for the first node layer and 0.5 for the second.
DVector3D plateNode(const IVector3D& n)
{
    return DVector3D((n.x - 1) / 8.0, (n.y - 1) / 4.0, 0.5 * (n.z - 1));
}

// The same plate with its I index reversed: a left-handed block.
DVector3D mirroredPlateNode(const IVector3D& n)
{
    return plateNode(IVector3D(10 - n.x, n.y, n.z));
}

bool near(double a, double b, double relative = 1e-12)
{
    return std::fabs(a - b) <= relative * std::max(1.0, std::fabs(b));
}
} // namespace

class TestForceDistributionSurfaces : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CFieldBlocks> m_document;
    std::unique_ptr<CSurfaceSelectable> m_plate, m_mirroredPlate;
    qint64 m_nPressure = -1, m_nConstant = -1;

    // A filter over the plate along the line from start to end.
    std::unique_ptr<CForceDistributionDataFilter> filter(const QString& start, const QString& end, qint64 segments,
                                                         qint64 pressure)
    {
        auto f = std::make_unique<CForceDistributionDataFilter>(m_document->m_nSimulationId, kView, false);
        f->setForceDataIdList({pressure});
        f->setPropertyValue(QStringLiteral("SegmentCount"), segments);
        f->setPropertyValue(QStringLiteral("DistributionDirection"), qint64(3));
        f->setPropertyValue(QStringLiteral("SegmentStart"), start);
        f->setPropertyValue(QStringLiteral("SegmentEnd"), end);
        f->setPropertyValue(QStringLiteral("ProjectDirection"), QStringLiteral("0, 0, 1"));
        f->setSubjectIdList({m_plate->getId()});
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_document = std::make_unique<CFieldBlocks>(m_dir.path(), kView);
        const qint64 item = m_document->addBlock("plate", IVector3D(9, 5, 2), plateNode);
        m_nPressure = m_document->variable("p");
        m_nConstant = m_document->variable("q");
        QVERIFY(m_document->addField(item, m_nPressure,
                                     [](const IVector3D& n) { return 1.0 + 2.0 * plateNode(n).x; }));
        QVERIFY(m_document->addField(item, m_nConstant, [](const IVector3D&) { return 1.5; }));
        m_plate = std::make_unique<CSurfaceSelectable>(1, m_document->m_nSimulationId, kView, item, DIRECTION_K, 1,
                                                       IVector3D(1, 1, 1), IVector3D(9, 5, 1), true);
        QVERIFY(m_plate->getCanIntegrateForce());
        const qint64 mirrored = m_document->addBlock("mirrored plate", IVector3D(9, 5, 2), mirroredPlateNode);
        QVERIFY(m_document->addField(mirrored, m_nPressure,
                                     [](const IVector3D& n) { return 1.0 + 2.0 * mirroredPlateNode(n).x; }));
        QVERIFY(m_document->addField(mirrored, m_nConstant, [](const IVector3D&) { return 1.5; }));
        m_mirroredPlate = std::make_unique<CSurfaceSelectable>(1, m_document->m_nSimulationId, kView, mirrored,
                                                               DIRECTION_K, 1, IVector3D(1, 1, 1), IVector3D(9, 5, 1),
                                                               true);
    }

    void cleanupTestCase()
    {
        DataFilterManager()->clearDataFilters();
        m_plate.reset();
        m_mirroredPlate.reset();
        SolutionManager()->removeSolution(m_document->m_nSimulationId, -1, -1);
        m_document.reset();
        CTestSimulation::removeAllViews();
    }

    void fourSegmentsAlongX_data()
    {
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("right-handed block") << false;
        QTest::newRow("left-handed block (I reversed)") << true;
    }

    // Segment 0 lies at the end point: x in [0.75, 1], centroid 0.875;
    // segment 3 at the start, centroid 0.125. The force on a slab of the
    // linear pressure is its mean times the slab's area, pushing the plate
    // away from the fluid above it (-z), on a block of either handedness.
    void fourSegmentsAlongX()
    {
        QFETCH(bool, mirrored);
        auto f = filter(QStringLiteral("0, 0, 0"), QStringLiteral("1, 0, 0"), 4, m_nPressure);
        if (mirrored)
            f->setSubjectIdList({m_mirroredPlate->getId()});
        QCOMPARE(f->getSampleCount(), 4LL);
        const double centroids[] = {0.875, 0.625, 0.375, 0.125};
        for (qint64 s = 0; s < 4; ++s) {
            QVERIFY(near(f->getSampleData(s, DataId::Area), 0.25));
            QVERIFY(near(f->getSampleData(s, DataId::X), centroids[s]));
            QVERIFY(near(f->getSampleData(s, DataId::Y), 0.5));
            QVERIFY(near(f->getSampleData(s, DataId::Z), 0.0));
            const double force = (1.0 + 2.0 * centroids[s]) * 0.25;
            QVERIFY2(near(f->getSampleData(s, qint64(3)), -force),
                     qPrintable(QString::number(f->getSampleData(s, qint64(3)), 'g', 17)));
            QVERIFY(near(f->getSampleData(s, qint64(4)), force));
            QVERIFY(near(f->getSampleData(s, qint64(11)), 0.0));
        }
    }

    // Three segments along an oblique line, their planes across cells: the
    // areas and the forces of a constant pressure equal VTK's slabs.
    void obliqueSegmentsAgainstVtk()
    {
        REQUIRE_PYTHON_MODULES("vtk");
        auto f = filter(QStringLiteral("0, 0, 0"), QStringLiteral("1, 0.5, 0"), 3, m_nConstant);
        QCOMPARE(f->getSampleCount(), 3LL);
        const DVector3D n = f->getPlaneNormal();
        const QPointF range = f->getPlaneRange();
        // VTK takes the slabs by n·x from the start; segment 0 is the last.
        QStringList arguments{QStringLiteral(ORVEL_SOURCE_DIR "/tests/selectables/vtk_slab_integrals.py"),
                              m_dir.filePath(QStringLiteral("grid%1.xyz").arg(m_document->m_lastGrid)),
                              QStringLiteral("1"), QStringLiteral("1.5")};
        for (int c = 0; c < 3; ++c)
            arguments << QString::number(n[c], 'g', 17);
        for (int k = 3; k >= 0; --k)
            arguments << QString::number(-(range.x() + k * (range.y() - range.x()) / 3.0), 'g', 17);
        QProcess vtk;
        vtk.start(QStringLiteral("/usr/bin/python3"), arguments);
        QVERIFY(vtk.waitForFinished(120000));
        QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
        const QJsonArray slabs = QJsonDocument::fromJson(vtk.readAllStandardOutput()).array();
        QCOMPARE(slabs.size(), 3);
        for (int s = 0; s < 3; ++s) {
            const QJsonObject slab = slabs.at(2 - s).toObject();
            const double area = slab.value("area").toDouble(), integral = slab.value("integral").toDouble();
            QVERIFY(area > 0.1);
            QVERIFY2(near(f->getSampleData(qint64(s), DataId::Area), area),
                     qPrintable(QStringLiteral("segment %1: %2, VTK %3")
                                    .arg(s)
                                    .arg(f->getSampleData(qint64(s), DataId::Area), 0, 'g', 17)
                                    .arg(area, 0, 'g', 17)));
            QVERIFY(near(f->getSampleData(qint64(s), qint64(4)), integral));
        }
    }

    // One segment from end to end equals the integration of the whole
    // surface.
    void oneSegmentIsTheWholeSurface()
    {
        auto f = filter(QStringLiteral("0, 0, 0"), QStringLiteral("1, 0, 0"), 1, m_nPressure);
        CForceIntegrationDataFilter whole(m_document->m_nSimulationId, kView, false);
        whole.setForceDataIdList({m_nPressure});
        whole.setSubjectIdList({m_plate->getId()});
        QCOMPARE(whole.getSampleCount(), 1LL);
        QVERIFY(near(f->getSampleData(qint64(0), DataId::Area), whole.getSampleData(qint64(0), DataId::Area)));
        // Lift (id 5) is the force along z.
        QVERIFY(near(f->getSampleData(qint64(0), qint64(3)), whole.getSampleData(qint64(0), qint64(5))));
        QVERIFY(near(f->getSampleData(qint64(0), qint64(3)), -2.0));
    }

    // The display's points lie on the planes x = 0, 0.25 ... 1, and every
    // plane inside the plate cuts it.
    void displayPointsLieOnTheirPlanes()
    {
        auto f = filter(QStringLiteral("0, 0, 0"), QStringLiteral("1, 0, 0"), 4, m_nPressure);
        const QVector<DVector3D> points = f->getSegmentXYZList();
        QVERIFY(!points.isEmpty());
        QVector<int> perPlane(5, 0);
        for (const DVector3D& p : points) {
            const double k = std::round(p.x * 4.0);
            QVERIFY2(std::fabs(p.x - k / 4.0) <= 1e-12, qPrintable(QString::number(p.x, 'g', 17)));
            QVERIFY(std::fabs(p.z) <= 1e-12);
            ++perPlane[int(k)];
        }
        for (int k = 1; k < 4; ++k)
            QVERIFY(perPlane[k] > 0);
        QCOMPARE(f->getPlaneIntersectorCount(), 5);
    }
};

} // namespace tst_forcedistributionsurfaces

using tst_forcedistributionsurfaces::TestForceDistributionSurfaces;

QTEST_MAIN(TestForceDistributionSurfaces)
#include "tst_forcedistributionsurfaces.moc"
