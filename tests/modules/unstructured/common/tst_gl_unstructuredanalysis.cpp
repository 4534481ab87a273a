// A Selka analysis case of a generated run drawn by the 3D drawing surface
// under Xvfb: as the analysis loading leaves it (the wall boundary shaded,
// the other boundaries hidden), and after a display file showed a further
// boundary, each compared with a reference image.

#include "core/preferences.h"
#include "io/dataservices.h"
#include "modules/plot3d/support/drawerfit.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "render/shadermanager.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "support/runfolders.h"
#include "support/widgetimage.h"
#include "views/opengldrawer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_gl_unstructuredanalysis {

// One test method holds both image checks, because the second picture builds on the state the
// first leaves: the display that is edited is the one saved after loading.
class TestGlUnstructuredAnalysis : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static QImage render(COpenGLDrawer& drawer)
    {
        // QMatrix4x4::rotate multiplies from the right, so a point is turned by -35 degrees about
        // z first and tilted by -60 about x second. The +z axis ends at about (0, 0.87, 0.5),
        // which keeps z pointing up; swapping the two calls gives another picture.
        QMatrix4x4 camera;
        camera.rotate(-60, 1, 0, 0);
        camera.rotate(-35, 0, 0, 1);
        drawerfit::fitToBox(drawer, camera, DVector3D(0, 0, 0), DVector3D(1, 1, 1));
        return drawer.grabFramebuffer();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        // Shaders are set up just once per process; a filled list means that is done.
        if (ShaderManager()->m_shaderList.isEmpty())
            ShaderManager()->initShaders();
        Preferences()->m_backgroundBrush = QBrush(QColor(20, 20, 20));
    }

    void cleanupTestCase()
    {
        // The loop runs over its own list of ids, since removeView changes the set of views while
        // it goes on.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    void loadedThenDisplayFile()
    {
        // One result of a cube whose top (z = 1) is the wall.
        const QString run = QDir(m_dir.path()).filePath(QStringLiteral("run"));
        // writeResult answers with an empty value on failure, hence the negated check.
        QVERIFY(!runfolders::writeResult(run, QStringLiteral("case"), QString(), 1, 0.0, runfolders::TYPED,
                                         {QStringLiteral("inlet"), QStringLiteral("outlet"), QStringLiteral("side")},
                                         4)
                     .isEmpty());
        const qint64 view = 43;
        auto* simulation = new CSelkaSimulation;
        SimulationManager()->addSimulation(simulation, view);
        const qint64 id = simulation->getId();
        SimulationManager()->setActiveSimulationId(view, id);
        simulation->setParameter(QStringLiteral("Directory"), run, QString());
        QVERIFY(simulation->reloadSimulationFiles());
        // The result's faces by name: make "side" (y = 0) the wall.
        auto* block = dynamic_cast<CUnstructuredBlock*>(simulation->getItemList(0).value(0));
        QVERIFY(block);
        // Type 0 marks a wall and 4 is given to the rest. This has to come before
        // loadAnalyzeSimulation, which shades or hides a boundary by its type.
        for (qint64 bc : block->getBCIdList())
            block->setBCType(bc, block->getBCName(bc) == QLatin1String("side") ? 0 : 4);
        QVERIFY(simulation->loadAnalyzeSimulation(true, false));

        COpenGLDrawer drawer;
        drawer.m_nViewId = view;
        drawer.resize(320, 240);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));
        // checkWidgetImage returns the reason of a mismatch, and an empty string when the picture
        // agrees.
        QString failure = checkWidgetImage(render(drawer), QStringLiteral("modules/unstructured"),
                                           QStringLiteral("unstructured_analysis_loaded"), 12, 200);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // A display file showing the inlet (x = 0) too, with a coordinate
        // surface of no subjects (made, nothing drawn).
        QJsonObject display = simulation->saveDispToJson(view);
        // Qt's JSON values are copies, so changing an inner object leaves its parent as it was.
        // Each level is taken out here from the outside in, and put back below from the inside
        // out.
        QJsonArray blocks = display.value("meshBlocks").toArray();
        QJsonObject entry = blocks.at(0).toObject();
        QJsonObject disp = entry.value("disp").toObject();
        QJsonArray bcs = disp.value("bcs").toArray();
        for (int n = 0; n < bcs.size(); ++n) {
            QJsonObject bc = bcs.at(n).toObject();
            // JSON numbers are doubles, so the boundary's id is cast back before its name is
            // looked up.
            if (block->getBCName(qint64(bc.value("bcIndex").toDouble())) != QLatin1String("inlet"))
                continue;
            QJsonArray drawables = bc.value("drawables").toArray();
            for (int d = 0; d < drawables.size(); ++d) {
                QJsonObject drawable = drawables.at(d).toObject();
                drawable.insert("visible", true);
                // Without this the changed copy is lost and the inlet stays hidden.
                drawables[d] = drawable;
            }
            bc.insert("drawables", drawables);
            bcs[n] = bc;
        }
        // The way back up: bcs into disp, disp into the block entry, the entry into meshBlocks,
        // that into the display.
        disp.insert("bcs", bcs);
        entry.insert("disp", disp);
        blocks[0] = entry;
        display.insert("meshBlocks", blocks);
        display.insert("coordinateSurfaces",
                       QJsonArray{QJsonObject{{"planeNormal", QJsonArray{0, 1, 0}}, {"planeRange", QJsonArray{0, 1}},
                                              {"planeValue", 0.5}}});
        const QString file = QDir(run).filePath(QStringLiteral("view.disp"));
        QVERIFY(runfolders::writeText(
            file, QJsonDocument(QJsonObject{{"version", 1.0}, {"viewportDisp", display}}).toJson()));
        QVERIFY(simulation->importDispFromFile(file, view));
        // The file carries one coordinateSurfaces entry, and the list must hold one item for it,
        // although the picture shows nothing of it.
        QCOMPARE(SelectableManager()->getSelectableList(view, id, 4, false).size(), 1);
        failure = checkWidgetImage(render(drawer), QStringLiteral("modules/unstructured"),
                                   QStringLiteral("unstructured_analysis_display_file"), 12, 200);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_gl_unstructuredanalysis

using tst_gl_unstructuredanalysis::TestGlUnstructuredAnalysis;

QTEST_MAIN(TestGlUnstructuredAnalysis)
#include "tst_gl_unstructuredanalysis.moc"
