// Display > Nodes on a Plot3D block in the real main window under Xvfb, from
// display lists and from raw models: each face draws each of its nodes once a
// frame (the view's frame counted by the driver's primitive query), and the
// picture, with the block selected (shown as not selected in a case to
// analyse: the nodes drawn with the depth test) and with its faces selected
// and the selection shown (drawn over everything in the selection's colour),
// is the one of the reference images.
#include "app/support/menuaction.h"
#include "core/preferences.h"
#include "docks/dockwidget.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/support/recordingdocumentgui.h"
#include "simulation/simulationmanager.h"
#include "support/peers.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_gl_nodedisplay {

using namespace plot3dimport;

// Nodes per edge of the block: 6 faces of kSide x kSide nodes.
const int kSide = 9;
const int kTolerance = 16;
const int kAllowedPixels = 60;

class TestNodeDisplay : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    qint64 m_nViewId = -1;
    bool m_bSavedLists = true;
    bool m_bSavedHighlight = false;

    COpenGLDrawer* drawer() const
    {
        return m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex())->m_pOglDrawer;
    }

    void trigger(const QStringList& path)
    {
        QAction* action = visibleMenuAction(m_pWindow.get(), path);
        QVERIFY2(action && action->isEnabled(), qPrintable(path.join(QStringLiteral(" > "))));
        action->trigger();
    }

    // The view's frame drawn again into an image, with the number of
    // primitives its draws generated (points count one each); -1 for the
    // count without the driver's query.
    QImage frame(qint64& primitives)
    {
        using Query = void (*)(GLenum, GLuint);
        using Names = void (*)(GLsizei, GLuint*);
        using Result = void (*)(GLuint, GLenum, GLuint*);
        COpenGLDrawer* view = drawer();
        view->makeCurrent();
        QOpenGLContext* context = QOpenGLContext::currentContext();
        auto generate = reinterpret_cast<Names>(context->getProcAddress("glGenQueries"));
        auto remove = reinterpret_cast<Names>(context->getProcAddress("glDeleteQueries"));
        auto begin = reinterpret_cast<Query>(context->getProcAddress("glBeginQuery"));
        auto end = reinterpret_cast<void (*)(GLenum)>(context->getProcAddress("glEndQuery"));
        auto result = reinterpret_cast<Result>(context->getProcAddress("glGetQueryObjectuiv"));
        const GLenum generated = 0x8C87; // GL_PRIMITIVES_GENERATED
        primitives = -1;
        if (!generate || !remove || !begin || !end || !result)
            return view->grabFramebuffer();
        GLuint query = 0;
        generate(1, &query);
        begin(generated, query);
        const QImage image = view->grabFramebuffer();
        view->makeCurrent();
        end(generated);
        GLuint count = 0;
        result(query, 0x8866 /* GL_QUERY_RESULT */, &count);
        remove(1, &query);
        primitives = qint64(count);
        return image;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        installProgramModules(m_config.path(), &m_gui);
        m_bSavedLists = Preferences()->m_bUseDisplayLists;
        m_bSavedHighlight = Preferences()->m_bHighlightSelectInAnalyze;
        m_pWindow = showMainWindow(QSize(800, 640));
        for (CDockWidget* dock : m_pWindow->getDockWidgetList())
            dock->hide();
        m_nViewId = m_pWindow->getActiveViewId();
    }

    void cleanupTestCase()
    {
        closeProgramWindow(m_pWindow);
    }

    void cleanup()
    {
        for (qint64 simulation : SimulationManager()->getSimulationsIdList(m_nViewId))
            SimulationManager()->removeSimulation(simulation, m_nViewId);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Preferences()->m_bUseDisplayLists = m_bSavedLists;
        Preferences()->m_bHighlightSelectInAnalyze = m_bSavedHighlight;
    }

    void eachNodeOnce_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::newRow("display lists") << true;
        QTest::newRow("raw models") << false;
    }

    void eachNodeOnce()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        // A bent block, so that its faces show their nodes apart.
        const QString grid = m_dir.filePath(QStringLiteral("bent.x"));
        const IVector3D dims(kSide, kSide, kSide);
        QVERIFY(plot3dfiles::writeGrid(grid, {dims}, [](int, qint64 i, qint64 j, qint64 k) {
            const double x = double(i) / (kSide - 1), y = double(j) / (kSide - 1), z = double(k) / (kSide - 1);
            return DVector3D(x + 0.15 * std::sin(2.0 * y), y + 0.1 * x * x, z + 0.05 * x * y);
        }));
        auto* simulation = new CPlot3DSimulation;
        SimulationManager()->addSimulation(simulation, m_nViewId);
        QVERIFY(simulation->updateComputationalData(gridPack(grid), CDataPack(), {}, false, false));
        SimulationManager()->setActiveSimulationId(m_nViewId, simulation->getId());
        m_pWindow->SlotActiveSimulationChanged();
        CItem* block = simulation->getItem(simulation->getItemIdList(0).value(0), -1);
        ISelectable* main = block ? block->getMainSelectable(m_nViewId) : nullptr;
        QVERIFY(main);

        // What the view draws besides the block: its background and axes.
        SelectableManager()->selectOnly(m_nViewId, simulation->getId(), main);
        trigger({"Display", "Hide"});
        QMatrix4x4 oblique;
        oblique.rotate(-30, 1, 0, 0);
        oblique.rotate(35, 0, 1, 0);
        drawer()->positionCamera(oblique);
        m_pWindow->SlotZoomToFit();
        qint64 without = 0;
        frame(without);
        REQUIRE_PEER(without >= 0, QStringLiteral("a GL driver with the primitive query (GL_PRIMITIVES_GENERATED)"));

        trigger({"Display", "Show"});
        trigger({"Display", "Nodes"});
        qint64 selected = 0;
        const QImage shown = frame(selected);
        // A case to analyse shows no selection unless asked to; asked, the
        // selected faces' nodes are drawn in the selection's colour over
        // everything, without the depth test.
        Preferences()->m_bHighlightSelectInAnalyze = true;
        SelectableManager()->selectOnly(m_nViewId, simulation->getId(),
                                        SelectableManager()->getSelectableList(m_nViewId, simulation->getId(), 8, false));
        qint64 facesSelected = 0;
        const QImage faces = frame(facesSelected);
        for (const auto& image : {std::make_pair(&shown, "block"), std::make_pair(&faces, "faces")}) {
            const QString failure = checkWidgetImage(*image.first, QStringLiteral("app"),
                                                     QStringLiteral("nodedisplay-%1").arg(QLatin1String(image.second)),
                                                     kTolerance, kAllowedPixels);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        const qint64 faceNodes = 6 * kSide * kSide;
        QCOMPARE(selected - without, faceNodes);
        QCOMPARE(facesSelected - without, faceNodes);
    }
};

} // namespace tst_gl_nodedisplay

using tst_gl_nodedisplay::TestNodeDisplay;

QTEST_MAIN(TestNodeDisplay)
#include "tst_gl_nodedisplay.moc"
