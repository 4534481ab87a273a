// Drawing test of the extreme-point selectable: its minimum and maximum
// markers of density over the top face of the public blunt-fin case,
// drawn over that face coloured by density, on both drawing paths, against
// a reference image.
#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "render/pointdrawable.h"
#include "selectables/extremepointselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "support/glfixture.h"
#include "support/peers.h"
#include "support/rendercheck.h"
#include "support/surfacescene.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_gl_extremepoints {

using namespace surfacescene;

namespace
{
const QString kData = QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/");
}

// Qt Test runs initTestCase once, then markersOverBluntFin for each data row with cleanup after
// it, and cleanupTestCase last. The scene, the block id and the density id are made once and
// shared by the rows; a row makes its own selectables and changes the two preferences.
class TestGlExtremePoints : public QObject
{
    Q_OBJECT

    GlFixture m_gl;
    QTemporaryDir m_dir;
    std::unique_ptr<CSurfaceScene> m_scene;
    bool m_savedLists = true;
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
        // Both preferences are kept before a row overwrites them, since cleanup puts these copies
        // back.
        m_savedLists = Preferences()->m_bUseDisplayLists;
        m_savedPointSize = Preferences()->m_nPointSize;
        m_scene = std::make_unique<CSurfaceScene>(m_dir.path());
        const QString grid = kData + QStringLiteral("bluntfinxyz.bin"), q = kData + QStringLiteral("bluntfinq.bin");
        REQUIRE_TEST_DATA("plot3d/bluntfinxyz.bin");
        REQUIRE_TEST_DATA("plot3d/bluntfinq.bin");
        QVector<qint64> ids;
        m_fin = m_scene->addBluntFin(grid, q, {"density"}, ids);
        QVERIFY(m_fin != -1);
        m_density = ids[0];
    }

    // Runs after every row, also one that ended early at a failed check, so a changed preference
    // does not reach the next row. The fixture's context is made current before its errors are
    // taken, and an error left by the drawing fails the row.
    void cleanup()
    {
        Preferences()->m_bUseDisplayLists = m_savedLists;
        Preferences()->m_nPointSize = m_savedPointSize;
        m_gl.context()->makeCurrent(m_gl.context()->surface());
        QCOMPARE(m_gl.takeErrors(), QStringList());
    }

    void cleanupTestCase()
    {
        SolutionManager()->removeSolution(m_scene->simulationId(), -1, -1);
        CTestSimulation::removeAllViews();
    }

    void markersOverBluntFin_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::newRow("display lists") << true;
        QTest::newRow("raw models") << false;
    }
    void markersOverBluntFin()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        // A fixed size keeps the image independent of the preference found at the start.
        Preferences()->m_nPointSize = 5;
        const qint64 view = CSurfaceScene::kView;
        CSurfaceSelectable face(1, m_scene->simulationId(), view, m_fin, FACE_KMAX, true);
        face.setScalarVariable(m_density, false);
        face.setGeometricColor(false, false);
        face.setBindColormapToLocalRange(true, false);
        face.setDisplayType(DISPLAY_SHADED, false);
        CExtremePointSelectable extremes(32, m_scene->simulationId(), view, -1, true);
        extremes.setExtremeVariable(m_density);
        extremes.addSubjectId(face.getId());
        // The two markers differ in colour, so a minimum and maximum that changed places would
        // change the image.
        extremes.setMinPointColor(QColor(255, 0, 255));
        extremes.setMaxPointColor(QColor(255, 255, 255));
        QCOMPARE(extremes.getExtremeIndexForOp(0), qint64(0));
        QCOMPARE(extremes.getExtremeIndexForOp(1), qint64(0));
        // Op 0 is the minimum and op 1 the maximum. The strict comparison also fails if both ops
        // return one and the same value.
        QVERIFY(extremes.getExtremeValue(0) < extremes.getExtremeValue(1));

        QVector<IDrawable*> drawables = face.getDrawableList(false);
        drawables += extremes.getDrawableList(false);
        m_gl.beginFrame();
        m_gl.drawDrawables(drawables);
        const QImage image = m_gl.grab();
        // Both rows name the same reference, so the two drawing paths have to give the same
        // picture; only the last argument tells the rows apart.
        const RenderCheckResult result =
            checkAgainstReference(image, QStringLiteral("extremepoints_bluntfin"), 10, 12,
                                  displayLists ? QStringLiteral("displaylists") : QStringLiteral("rawmodels"));
        QVERIFY2(result.passed, qPrintable(result.message));
        // Both selectables live on the stack, so they leave the manager before the function ends.
        // The markers go first, as they hold the face's id as their subject.
        SelectableManager()->removeSelectable(&extremes, false);
        SelectableManager()->removeSelectable(&face, false);
    }
};

} // namespace tst_gl_extremepoints

using tst_gl_extremepoints::TestGlExtremePoints;

QTEST_MAIN(TestGlExtremePoints)
#include "tst_gl_extremepoints.moc"
