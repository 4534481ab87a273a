// Drawing tests of a Nubra zone's selectables on generated Plot3D blocks, as
// a view draws them, on both drawing paths, against reference images: the
// six faces of a curved zone, a shaded wall, a Periodic condition with its
// partner on the opposite face, an envelope box, and a force overlap between
// two zones that share a face; and what a run marks on a zone: its error and
// warning cells and its force polygons.
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "modules/nubra/selectables/nubraforcingselectable.h"
#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "io/dataservices.h"
#include "modules/nubra/docks/zonedatadockform.h"
#include "modules/nubra/docks/zonedatadock.h"
#include "render/surfacedrawable.h"
#include "simulation/planeintersector.h"
#include "selectables/cellpackselectable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/polygonpackselectable.h"
#include "selectables/selectablemanager.h"
#include "support/glfixture.h"
#include "support/rendercheck.h"
#include "support/zoneblocks.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMatrix4x4>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_gl_nubraselectables {

using namespace zoneblocks;

namespace {

const QColor kFaceColors[6] = {QColor(255, 80, 80),  QColor(80, 255, 80),  QColor(90, 120, 255),
                               QColor(255, 255, 80), QColor(255, 80, 255), QColor(80, 255, 255)};

// The curved block seen obliquely, about 40 pixels across.
QMatrix4x4 curvedView()
{
    QMatrix4x4 view;
    view.translate(14, 10, 0);
    view.rotate(-35.0f, 1.0f, 0.0f, 0.0f);
    view.rotate(20.0f, 0.0f, 1.0f, 0.0f);
    view.scale(15.0f);
    return view;
}

// Where the two blocks along x meet (x from 3 to 11), seen from above and a
// little from the front.
QMatrix4x4 sharedView()
{
    QMatrix4x4 view;
    view.translate(-17, 14, 0);
    view.rotate(-35.0f, 1.0f, 0.0f, 0.0f);
    view.scale(7.0f);
    return view;
}

// The run directory's wing zone (x 0 to 2, y and z 0 to 1) seen obliquely
// from above, about 40 pixels across.
QMatrix4x4 runView()
{
    QMatrix4x4 view;
    view.translate(32, 30, 0);
    view.rotate(-50.0f, 1.0f, 0.0f, 0.0f);
    view.rotate(25.0f, 0.0f, 0.0f, 1.0f);
    view.scale(18.0f);
    view.translate(-1.0f, -0.5f, -0.5f);
    return view;
}

QVector<IDrawable*> drawablesOf(const QVector<ISelectable*>& selectables)
{
    QVector<IDrawable*> drawables;
    for (ISelectable* selectable : selectables)
        drawables += selectable->getDrawableList(false);
    return drawables;
}

} // namespace

class TestGlNubraSelectables : public QObject
{
    Q_OBJECT

    GlFixture m_gl;
    QTemporaryDir m_dir;
    bool m_savedLists = true;
    qint64 m_view = 1100;
    CNubraSimulation* m_case = nullptr;

    QVector<ISelectable*> kind(CItem* item, qint64 mask)
    {
        return SelectableManager()->getItemSelectableList(m_view, m_case->getId(), item->getItemId(), mask);
    }

    // The zone's faces as thin grey outlines, for the picture's setting.
    QVector<IDrawable*> outlineOf(CZone* zone)
    {
        QVector<ISelectable*> faces = kind(zone, 64);
        for (ISelectable* face : faces) {
            face->setDisplayType(DISPLAY_OUTLINE, false);
            face->setWireframeColor(QColor(150, 150, 150), false);
        }
        return drawablesOf(faces);
    }

    void check(const QVector<IDrawable*>& drawables, const QMatrix4x4& view, const QString& name, bool lists)
    {
        const QImage image = m_gl.renderDrawables(drawables, view);
        // The paths rasterise the lines drawn over the faces apart: one
        // reference each.
        const RenderCheckResult result = checkAgainstReference(
            image, QStringLiteral("nubra_") + name + (lists ? "_lists" : "_raw"), 10, 12,
            lists ? QStringLiteral("displaylists") : QStringLiteral("rawmodels"));
        QVERIFY2(result.passed, qPrintable(result.message));
    }

private slots:
    void initTestCase()
    {
        const QString failure = m_gl.initialise();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(m_dir.isValid());
        installDataServices();
        QVERIFY(writeBlocks(m_dir.path()));
        m_savedLists = Preferences()->m_bUseDisplayLists;
    }
    void init() { m_case = registeredCase(++m_view); }
    void cleanup()
    {
        Preferences()->m_bUseDisplayLists = m_savedLists;
        removeAllViews();
        m_gl.context()->makeCurrent(m_gl.context()->surface());
        QCOMPARE(m_gl.takeErrors(), QStringList());
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("displayLists");
        for (const char* scene : {"faces", "wall", "periodic", "envelope", "forcing"})
            for (bool lists : {true, false})
                QTest::addRow("%s, %s", scene, lists ? "display lists" : "raw models") << QString(scene) << lists;
    }
    void pictures()
    {
        QFETCH(QString, scene);
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        if (scene == QLatin1String("forcing")) {
            CZone* left = sharedZone(m_case, m_dir.path(), 0, QStringLiteral("left"));
            CZone* right = sharedZone(m_case, m_dir.path(), 1, QStringLiteral("right"));
            left->createSelectable(m_view);
            right->createSelectable(m_view);
            auto* forcing = createItem<CForcing>(m_case, ITEM_TYPE_FORCING, QStringLiteral("overlap"));
            forcing->setZoneId(0, left->getItemId(), FACE_IMAX, IVector3D(8, 2, 1), IVector3D(8, 5, 5));
            forcing->setZoneId(1, right->getItemId(), FACE_IMIN, IVector3D(1, 1, 2), IVector3D(1, 6, 4));
            forcing->setLogi(2);
            forcing->createSelectable(m_view);
            auto* s = dynamic_cast<CNubraForcingSelectable*>(forcing->getMainSelectable(m_view));
            QVERIFY(s);
            s->setForcingColor(0, QColor(255, 140, 0));
            s->setForcingColor(1, QColor(0, 200, 255));
            s->setForcingDisplay(0, DISPLAY_SHADED);
            s->setForcingDisplay(1, DISPLAY_SHADED);
            check(outlineOf(left) + outlineOf(right) + s->getDrawableList(false), sharedView(), scene, displayLists);
            return;
        }
        CZone* zone = curvedZone(m_case, m_dir.path());
        if (scene == QLatin1String("wall"))
            storeBC(zone, 1, FACE_IMAX, NUBRA_BC_WALL, IVector3D(1, 3, 6), IVector3D(10, 16, 24));
        if (scene == QLatin1String("periodic"))
            storeBC(zone, 1, FACE_JMIN, NUBRA_BC_PERIODIC, IVector3D(3, 1, 5), IVector3D(8, 20, 25));
        if (scene == QLatin1String("envelope"))
            storeEnvelope(zone, 1, IVector3D(3, 5, 8), IVector3D(8, 15, 24));
        zone->createSelectable(m_view);
        QVector<IDrawable*> drawables;
        if (scene == QLatin1String("faces")) {
            const QVector<ISelectable*> faces = kind(zone, 64);
            QCOMPARE(faces.size(), 6);
            for (int f = 0; f < 6; ++f) {
                faces[f]->setDisplayType(DISPLAY_WIREFRAME, false);
                faces[f]->setWireframeColor(kFaceColors[f], false);
            }
            drawables = drawablesOf(faces);
        } else if (scene == QLatin1String("envelope")) {
            const QVector<ISelectable*> envelopes = kind(zone, 8);
            QCOMPARE(envelopes.size(), 1);
            envelopes.first()->setDisplayType(DISPLAY_SHADED, false);
            envelopes.first()->setShadeColor(QColor(60, 200, 90), false);
            envelopes.first()->setWireframeColor(QColor(20, 110, 40), false);
            drawables = outlineOf(zone) + drawablesOf(envelopes);
        } else {
            const QVector<ISelectable*> bcs = kind(zone, 16);
            QCOMPARE(bcs.size(), 1);
            // The wall comes shaded as it is; the pair is shaded here to be seen.
            if (scene == QLatin1String("periodic"))
                bcs.first()->setDisplayType(DISPLAY_SHADED, false);
            bcs.first()->setShadeColor(QColor(230, 190, 60), false);
            bcs.first()->setWireframeColor(QColor(140, 100, 20), false);
            drawables = outlineOf(zone) + drawablesOf(bcs);
        }
        check(drawables, curvedView(), scene, displayLists);
    }

    // The zone dock gives a zone the block of another file: the view draws
    // the new block, and after undo the old one, registered again under the
    // zone's former sub-item number.
    void gridChangeDrawsTheNewBlock()
    {
        Preferences()->m_bUseDisplayLists = true;
        SimulationManager()->setActiveSimulationId(m_view, m_case->getId());
        CZone* zone = sharedZone(m_case, m_dir.path(), 0, QStringLiteral("left"));
        zone->createSelectable(m_view);
        const qint64 id = zone->getItemId();
        const qint64 n = zone->getSubItemId();
        CZoneDataDock dock;
        dock.SlotSelectableDoubleClicked(QVector<ISelectable*>{zone->getMainSelectable(m_view)});
        const QString curved = QDir(m_dir.path()).filePath(QStringLiteral("curved.x"));
        CFileBrowser::setAnswerer([curved](const QString&, const QString&) { return curved; });
        dock.form()->m_pChangeGridB->click();
        CFileBrowser::setAnswerer(nullptr);
        QCOMPARE(zone->getDimension(), kCurved);
        QCOMPARE(zone->getSubItemId(), n + 1);
        check(outlineOf(zone), curvedView(), QStringLiteral("gridchange_new"), true);

        m_case->undoAction();
        CZone* back = dynamic_cast<CZone*>(m_case->getItem(id, -1));
        QVERIFY(back);
        QCOMPARE(back->getSubItemId(), n);
        QVERIFY(GridManager()->getGrid(m_case->getId(), id, n, -1.0));
        back->createSelectable(m_view);
        check(outlineOf(back), sharedView(), QStringLiteral("gridchange_undone"), true);
    }

    // A run's marks on its wing zone, as the analysis shows them: the red
    // error cell, the two yellow warning cells made visible, and a triangle
    // and a square of force polygons on the top face, over the zone's
    // outline.
    void runMarks_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::addRow("display lists") << true;
        QTest::addRow("raw models") << false;
    }
    void runMarks()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        QTemporaryDir run;
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/make_run_directory.py"),
                                    run.path()}),
                 0);
        QFile polygons(run.filePath(QStringLiteral("wing.force.fmt")));
        QVERIFY(polygons.open(QIODevice::WriteOnly));
        polygons.write("#triangle\n[0.2,0.2,1]\n[0.8,0.2,1]\n[0.5,0.8,1]\n"
                       "#square\n[1.2,0.2,1]\n[1.8,0.2,1]\n[1.8,0.8,1]\n[1.2,0.8,1]\n");
        polygons.close();
        QFile log(run.filePath(QStringLiteral("global.log")));
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
        m_case->setGlobalLogLineList(QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')));
        CZone* wing = createItem<CZone>(m_case, ITEM_TYPE_ZONE, QStringLiteral("Wing zone"));
        CZone* tail = createItem<CZone>(m_case, ITEM_TYPE_ZONE, QStringLiteral("Tail zone"));
        wing->setAnalyzeName(QStringLiteral("wing"));
        tail->setAnalyzeName(QStringLiteral("tail"));
        QVERIFY(m_case->readSolutionData(run.filePath(QStringLiteral("global.log")), 0));
        wing->createSelectable(m_view);
        m_case->createErrorWarningPack();
        QVERIFY(m_case->readPolygonData(run.filePath(QStringLiteral("global.log"))));

        const QVector<ISelectable*> errors = kind(wing, 0x8000), warnings = kind(wing, 0x4000),
                                    forces = kind(wing, 0x20000);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(warnings.size(), 2);
        QCOMPARE(forces.size(), 1);
        QCOMPARE(dynamic_cast<CPolygonPackSelectable*>(forces.first())->getPolygonCount(), qint64(2));
        for (ISelectable* shown : warnings + forces)
            shown->setVisible(true, false);
        forces.first()->setDisplayType(DISPLAY_SHADED, false);
        forces.first()->setShadeColor(QColor(60, 140, 255), false);
        // The warnings go first: the first cell is an error and a warning,
        // and the error's red is drawn over the yellow.
        check(outlineOf(wing) + drawablesOf(warnings + errors + forces), runView(), QStringLiteral("runmarks"),
              displayLists);
    }

    // A generated run directory opened for analysis as the view shows it:
    // the wing's top wall shaded and its error cell in red, nothing else;
    // then a display file that adds a cut through both zones at z = 0.5.
    void analysedRun_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::addRow("display lists") << true;
        QTest::addRow("raw models") << false;
    }
    void analysedRun()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        const QString kept = QDir::currentPath();
        QTemporaryDir run;
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/make_run_directory.py"),
                                    run.path(), QStringLiteral("analysis")}),
                 0);
        m_case->setOpenMode(2);
        m_case->setParameter(QStringLiteral("Directory"), run.path(), QString());
        const bool loaded = m_case->loadAnalyzeSimulation(true);
        QDir::setCurrent(kept);
        QVERIFY(loaded);
        auto shown = [&] {
            QVector<ISelectable*> visible;
            for (ISelectable* s : SelectableManager()->getAllSimulationSelectableList(m_view, m_case->getId()))
                if (s->getVisible(false))
                    visible.append(s);
            return drawablesOf(visible);
        };
        check(shown(), runView(), QStringLiteral("analysedrun"), displayLists);

        // A display with a green cut across the wing at x = 1, written to a
        // display file, the cut removed, the file imported.
        const qint64 id = m_case->getId();
        ISelectable* cut = SelectableManager()->getSelectable(m_view, id, m_case->createCoordinateSurface(m_view, false));
        auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(cut);
        QVERIFY(surface && surface->getIntersector());
        surface->getIntersector()->setPlane(DVector3D(1.0, 0.0, 0.0), 1.0);
        CItem* wing = nullptr;
        for (CItem* zone : m_case->getItemList(ITEM_TYPE_ZONE))
            if (zone->getName(0) == QLatin1String("wing"))
                wing = zone;
        QVERIFY(wing);
        surface->getIntersector()->setSubjectIdList({wing->getMainSelectable(m_view)->getId()});
        cut->setDisplayType(DISPLAY_SHADED, false);
        cut->setShadeColor(QColor(40, 200, 40), false);
        cut->setVisible(true, false);
        QFile display(run.filePath(QStringLiteral("cut.disp")));
        QVERIFY(display.open(QIODevice::WriteOnly));
        QJsonObject root;
        root.insert(QStringLiteral("viewportDisp"), m_case->saveDispToJson(m_view));
        display.write(QJsonDocument(root).toJson());
        display.close();
        SelectableManager()->removeSelectable(cut, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(SelectableManager()->getSelectableList(m_view, id, 2, false).isEmpty());
        QVERIFY(m_case->importDispFromFile(display.fileName(), m_view));
        QCOMPARE(SelectableManager()->getSelectableList(m_view, id, 2, false).size(), 1);
        check(shown(), runView(), QStringLiteral("analysedrun_cut"), displayLists);
    }
};

} // namespace tst_gl_nubraselectables

using tst_gl_nubraselectables::TestGlNubraSelectables;

QTEST_MAIN(TestGlNubraSelectables)
#include "tst_gl_nubraselectables.moc"
