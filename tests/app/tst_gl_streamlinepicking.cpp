// The streamline dock's picking, display and animation in the real main
// window under Xvfb, on a Plot3D block with a uniform flow written as real
// files: the projection of line points against numpy, streamline picks at
// projected pixels, the boundary-condition bits, the animation controls
// with the timer and transport, and the seamless loop counts; a line picked
// with the real pointer shown in the view and its row in the dock
// (reference image), and the wheel over the dock's fields scrolling the
// dock unless the field has the focus (xdotool).
#include "app/itempanel.h"
#include "core/preferences.h"
#include "dialogs/colormapdialog.h"
#include "docks/dockwidget.h"
#include "dialogs/treewidget.h"
#include "docks/internal/streamlinedockform.h"
#include "docks/movieframes.h"
#include "docks/streamlinedatadock.h"
#include "render/multilinedrawable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "modules/plot3d/support/drawerfit.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "simulation/planeintersector.h"
#include "support/boxcatcher.h"
#include "support/moviefiles.h"
#include "support/outputcapture.h"
#include "support/peers.h"
#include "support/progresswatch.h"
#include "support/recordingdocumentgui.h"
#include "support/sweepcase.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "support/xdotool.h"
#include "variables/expressionvariable.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "views/viewsplit.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QLineEdit>
#include <QSignalSpy>
#include <QDir>
#include <QComboBox>
#include <QJsonArray>
#include <QMatrix4x4>
#include <QMenu>
#include <QJsonDocument>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace tst_gl_streamlinepicking {

using namespace moviefiles;

// The block has 11 x 10 x 10 nodes, so 10 x 9 x 9 cells. With node() below it spans x 0 to 10 and
// y and z -4.5 to 4.5, and the boxes and limits used throughout the tests follow from these
// numbers. Changing them shifts the expected cells and planes.
const QVector<IVector3D> kDims = {IVector3D(11, 10, 10)};

// Maps zero-based node indices to a position, with neighbours one apart; the unnamed first
// argument is ignored. The dock counts nodes from 1, so its I = 5 is i = 4 here, at x = 4, and its
// J = 3 is j = 2, at y = -2.5.
DVector3D node(int, qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i), double(j) - 4.5, double(k) - 4.5);
}

// Five straight lines along x at y = -3 .. 3 in the plane z = 0.
QVector<QVector<SStreamlinePoint>> fiveLines(double z = 0.0)
{
    // Line n lies at y = -3 + 1.5 n: -3, -1.5, 0, 1.5 and 3 for n = 0 to 4. Each has 11 points at
    // whole x, so a test that picks at a whole x between 0 and 10 aims exactly at a point of the
    // line. Tests name lines by this n.
    QVector<QVector<SStreamlinePoint>> lines;
    for (int n = 0; n < 5; ++n) {
        QVector<SStreamlinePoint> line;
        for (int i = 0; i <= 10; ++i) {
            SStreamlinePoint p;
            p.position = DVector3D(double(i), -3.0 + 1.5 * n, z);
            line << p;
        }
        lines << line;
    }
    return lines;
}

// Counts the mouse presses and releases that reach a widget (after the
// application's filters).
class CButtonCounter : public QObject
{
public:
    // Both counts run from the counter's creation and are not reset, so a test compares them with
    // running totals.
    int presses = 0;
    int releases = 0;

protected:
    // Returning false passes the event on, so counting doesn't change what the widget does. An
    // event swallowed earlier by a filter on the application never gets here, which is how
    // pointerEvents tells that the dock took a click.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        else if (event->type() == QEvent::MouseButtonRelease)
            ++releases;
        return false;
    }
};

// The grid's nearest node to p in the plane x = const (nodes one apart, y
// and z from -4.5).
DVector3D nearestNodeInPlane(double x, const DVector3D& p)
{
    // Shifting by 4.5 puts the nodes on whole numbers, so rounding finds the nearest one: y = 1.2
    // becomes 5.7, rounds to 6 and gives 1.5. x is returned as given and nothing is clamped, so a
    // point outside the block gives a node that doesn't exist.
    return DVector3D(x, std::round(p.y + 4.5) - 4.5, std::round(p.z + 4.5) - 4.5);
}

// All tests share one main window, one Plot3D case and one dock, built once in initTestCase. Each
// test makes its own streamlines, usually through bindNew, and cleanup() removes them and resets
// part of the dock. Whatever else a test changes, such as the seed method, preferences, hidden
// faces or the hovered object, it has to put back itself, or the tests after it start from another
// state.
class TestStreamlinePicking : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Holds the grid and flow files of the case and the movies the recording tests write. It is
    // one folder for the whole run, so each recording uses its own file name; otherwise a check
    // that a file doesn't exist could meet an older movie.
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    // The dock is found among the window's children and the case is handed to the simulation
    // manager; neither is deleted by the tests. Both are set in initTestCase and stay the same for
    // the whole run.
    CStreamlineDataDock* m_pDock = nullptr;
    CPlot3DSimulation* m_pCase = nullptr;
    qint64 m_nViewId = -1;

    // The tests work the dock through its own form, so setting a control here runs the same
    // signals as a user's change. The dock must have been found first.
    CStreamlineDockForm* ui() const { return m_pDock->ui; }

    // Makes a streamline with one seed per line and binds it to the dock, so that table row n
    // stands for line n. The lines are set directly instead of being integrated, which keeps their
    // pixels known beforehand. seeds may be 0 to 5; with 0 the item has neither seeds nor lines,
    // as the seeding tests need.
    CStreamlineSelectable* bindNew(int seeds)
    {
        // The 64 is the same number cleanup() passes to getSelectableList to find the streamlines
        // again. An item made with another number would outlive its test.
        auto* streamline = new CStreamlineSelectable(64, m_pCase->getId(), m_nViewId, -1, true);
        for (int n = 0; n < seeds; ++n)
            streamline->addSeed(DVector3D(0.5, -3.0 + 1.5 * n, 0.0));
        // mid(0, seeds) keeps the number of lines equal to the number of seeds. A line without a
        // seed would have no table row to select.
        streamline->m_pLineDrawable->setStreamlines(fiveLines().mid(0, seeds));
        // The double click is what binds the item to the dock and brings the dock up. The dock
        // takes width from the view, so pixels projected before this call are out of date after
        // it.
        streamline->doubleClicked();
        return streamline;
    }

    // Looked up by view id at each call instead of being kept. The cast gives null if the view's
    // widget is of another type, which initTestCase rules out once for all tests.
    COpenGLDrawer* drawer() const
    {
        return qobject_cast<COpenGLDrawer*>(m_pWindow->getViewDrawingWidget(m_nViewId));
    }

    // Uses the dock's own projection, which projectionMatchesNumpy checks on its own. Rounding
    // moves the pixel by at most half a pixel in each direction, far below the pick's 20 pixels.
    // The result holds for the current camera and view size, so call it after the last change of
    // either.
    QPoint pixelOf(const DVector3D& p) const
    {
        double x = 0, y = 0;
        CStreamlineDataDock::projectToPixel(drawer(), p, x, y);
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    }

    // Calls the dock's click handler directly, without a mouse event. For a streamline pick the
    // pixel stored in the drawer decides: the 3D point is the same zero vector each time, yet
    // different lines get selected.
    void clickAt(const QPoint& pixel)
    {
        drawer()->m_ptMouse = pixel;
        m_pDock->handleMouseClick(DVector3D(0, 0, 0), IVector3D(-1, -1, -1));
    }

    // Returns the selected rows in ascending order. selectedRows() promises no order, so without
    // the sort a comparison with {0, 2, 4} could fail on the order in which the rows were picked.
    QVector<int> selected() const
    {
        QVector<int> rows;
        for (const QModelIndex& index : ui()->m_pSeedTable->selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }

private slots:
    void initTestCase()
    {
        // A failed QVERIFY returns from the function at once, so the later steps can count on the
        // earlier ones. Both folders must exist before the modules take the configuration path and
        // the case files are written.
        QVERIFY(m_config.isValid() && m_dir.isValid());
        installProgramModules(m_config.path(), &m_gui);
        m_pWindow = showMainWindow(QSize(1000, 800));
        m_nViewId = m_pWindow->getActiveViewId();
        // The flow file takes the grid's name with the last letter replaced: chopped(1) turns
        // block.x into "block.", and adding q gives block.q.
        const QString grid = m_dir.filePath(QStringLiteral("block.x"));
        QVERIFY(plot3dfiles::writeGrid(grid, kDims, node));
        // The five values at each node are density, the three momentum components and the energy.
        // Density 1 with momentum (1, 0, 0) is a flow of speed 1 along x, the same at every node.
        QVERIFY(plot3dfiles::writeQ(grid.chopped(1) + "q", kDims, node, [](const DVector3D&) {
            return std::array<double, 5>{1.0, 1.0, 0.0, 0.0, 2.5};
        }));
        // The case gets its item panel, as the program's start sets up.
        CItemPanel::installItemPanelCreator();
        m_pCase = new CPlot3DSimulation;
        // The case is registered with the view before its data are read, and it is made active
        // only after the read succeeded.
        SimulationManager()->addSimulation(m_pCase, m_nViewId);
        QVERIFY(m_pCase->updateComputationalData(plot3dimport::gridPack(grid),
                                                 plot3dimport::probed(grid.chopped(1) + "q"), {}, false, false));
        SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
        m_pWindow->SlotActiveSimulationChanged();
        // The camera is fitted once the block is loaded, and the view refreshed after that. Tests
        // that need a known camera set their own.
        m_pWindow->zoomViewToFit(m_nViewId);
        m_pWindow->refreshView(m_nViewId, true, true);
        m_pDock = m_pWindow->findChild<CStreamlineDataDock*>();
        QVERIFY(m_pDock);
        QVERIFY(drawer());
    }

    void cleanup()
    {
        // Loops over a copy, because switching a drawable's animation off takes it out of
        // s_animatingDrawables, and the list must not change while it is walked. This comes before
        // the streamlines are removed, so the removed ones are no longer animating.
        for (CMultiLineDrawable* lines : QVector<CMultiLineDrawable*>(CMultiLineDrawable::s_animatingDrawables))
            lines->setAnimating(false);
        // Qt runs cleanup() after failed tests too, so streamlines left by a test that returned
        // early go here as well. The list is fetched first and the items removed from it one by
        // one; the cast leaves any other kind of item alone.
        const QVector<ISelectable*> streamlines = SelectableManager()->getSelectableList(m_nViewId, -1, 64, false);
        for (ISelectable* s : streamlines)
            if (dynamic_cast<CStreamlineSelectable*>(s))
                SelectableManager()->removeSelectable(s, true);
        // Picking, the recording scope and the scroll position go back to their first state, since
        // these controls live as long as the window. The next bindNew shows the dock again.
        ui()->m_pPickStreamlineB->setChecked(false);
        ui()->m_pAnimRecScopeCB->setCurrentIndex(0);
        ui()->m_pSeedsScrollArea->verticalScrollBar()->setValue(0);
        m_pDock->hideDock();
    }

    void cleanupTestCase() { closeProgramWindow(m_pWindow); }

    // Random matrices and viewports projected here and by numpy.
    void projectionMatchesNumpy()
    {
        // The fixed seed gives the same 200 cases at each run, so a failing case number can be
        // reproduced.
        QRandomGenerator random(137);
        QJsonArray cases;
        QVector<QPointF> ours;
        QVector<bool> has;
        for (int n = 0; n < 200; ++n) {
            float m[16];
            QJsonArray matrix;
            // The 16 entries are drawn as float and sent as the double of that float. The script's
            // float32 then holds exactly the same number as the C++ side, and differences come
            // from the arithmetic alone.
            for (float& v : m) {
                v = float(random.bounded(4.0) - 2.0);
                matrix << double(v);
            }
            // Width and height are 50 to 1999 pixels. The lower limits fall in -2 to 0 and the
            // upper ones in 0.1 to 2.1, so each range is at least 0.1 wide and the script's
            // division by xh - xl can't hit zero.
            const double view[6] = {double(random.bounded(50, 2000)), double(random.bounded(50, 2000)),
                                    random.bounded(2.0) - 2.0, random.bounded(2.0) + 0.1,
                                    random.bounded(2.0) - 2.0, random.bounded(2.0) + 0.1};
            const DVector3D p(random.bounded(20.0) - 10.0, random.bounded(20.0) - 10.0, random.bounded(20.0) - 10.0);
            double x = 0, y = 0;
            // The returned flag says whether the point has a projection at all. It is kept for
            // each case, so that both sides are compared on this as well as on the pixel.
            has << CStreamlineDataDock::projectToPixel(m, view[0], view[1], view[2], view[3], view[4], view[5], p, x,
                                                       y);
            ours << QPointF(x, y);
            cases << QJsonObject{{"m", matrix},
                                 {"v", QJsonArray{view[0], view[1], view[2], view[3], view[4], view[5]}},
                                 {"p", QJsonArray{p.x, p.y, p.z}}};
        }
        QProcess python;
        // The script reads the 16 numbers column by column, hence the transpose, and divides by
        // the fourth component. Pixel y grows downwards: with w = 200, h = 100, limits -1 to 1 and
        // nx = ny = 0.5 it gives x = 200 * 1.5 / 2 = 150 and y = 100 * (1 - 0.75) = 25. A fourth
        // component within 1e-5 of zero gives None, which arrives here as a JSON null.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json,sys\nimport numpy as np\nout=[]\n"
                                     "for c in json.load(sys.stdin):\n"
                                     "  m=np.array(c['m'],dtype=np.float32).reshape(4,4).T\n"
                                     "  p=np.array(c['p']+[1.0],dtype=np.float32)\n"
                                     "  r=(m.astype(np.float64)@p.astype(np.float64))\n"
                                     "  w,h,xl,xh,yl,yh=c['v']\n"
                                     "  if abs(r[3])<=1e-5: out.append(None); continue\n"
                                     "  nx,ny=r[0]/r[3],r[1]/r[3]\n"
                                     "  out.append([w*(nx-xl)/(xh-xl), h*(1-(ny-yl)/(yh-yl))])\n"
                                     "print(json.dumps(out))\n")});
        QVERIFY(python.waitForStarted());
        python.write(QJsonDocument(cases).toJson());
        // json.load reads until the end of its input, so without closing the channel the script
        // would wait forever and the next line would time out.
        python.closeWriteChannel();
        QVERIFY(python.waitForFinished(60000));
        const QJsonArray expected = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
        // If the script fails, its output is empty and the array has no elements, so the failure
        // shows here and not as an index out of range in the loop.
        QCOMPARE(expected.size(), cases.size());
        for (int n = 0; n < expected.size(); ++n) {
            QCOMPARE(has[n], !expected[n].isNull());
            if (!has[n])
                continue;
            // The tolerance grows with the coordinates, because a small fourth component throws
            // points far off and the rounding error grows with them. For an expected pixel (500,
            // 300) it is 1e-3 * 801, about 0.8 of a pixel.
            const QJsonArray e = expected[n].toArray();
            // Single-precision sums against double ones.
            const double scale = 1e-3 * (1.0 + std::fabs(e[0].toDouble()) + std::fabs(e[1].toDouble()));
            QVERIFY2(std::fabs(ours[n].x() - e[0].toDouble()) < scale, qPrintable(QString::number(n)));
            QVERIFY2(std::fabs(ours[n].y() - e[1].toDouble()) < scale, qPrintable(QString::number(n)));
        }
    }

    void boundaryConditionBits_data()
    {
        QTest::addColumn<qint64>("module");
        QTest::addColumn<qint64>("bit");
        QTest::newRow("Nubra") << qint64(0) << qint64(16);
        // Plot3D is the row without a bit. pickedSeedsChecked depends on that: there a click is
        // judged by the flow alone.
        QTest::newRow("Plot3D") << qint64(1) << qint64(0);
        QTest::newRow("Selka") << qint64(2) << qint64(2);
        QTest::newRow("Dravo") << qint64(3) << qint64(2);
        QTest::newRow("CGNS structured") << qint64(7) << qint64(128);
        QTest::newRow("CGNS unstructured") << qint64(8) << qint64(2);
    }
    void boundaryConditionBits()
    {
        QFETCH(qint64, module);
        QFETCH(qint64, bit);
        QCOMPARE(CStreamlineDataDock::boundaryConditionBit(module), bit);
    }

    // Picks at projected pixels: select, deselect, ties, tolerance, another
    // item, Shift-adds.
    void streamlinePicks()
    {
        // The camera is saved before bindNew, because binding shows the dock and narrows the view.
        const SCamera wide = drawer()->getCamera();
        CStreamlineSelectable* first = bindNew(5);
        // The scale the pane had before the dock narrowed it (the height the
        // dock leaves it), at which the lines lie well over 60 pixels apart.
        drawer()->setCamera(wide, 2);
        // Switching on streamline picking must leave the pick state at 0 and the choose-points
        // button off, so that a click goes to the lines and adds no seed.
        ui()->m_pPickStreamlineB->setChecked(true);
        QCOMPARE(m_pDock->m_PickState, qint64(0));
        QVERIFY(!ui()->m_pChoosePointsB->isChecked());
        QCOMPARE(ui()->m_pSeedTable->rowCount(), 5);

        const QPoint line3 = pixelOf(DVector3D(5.0, 1.5, 0.0));
        // The highlight is painted at the view's next paint, not within the click.
        QCoreApplication::processEvents();
        // Read after the pending events have run; otherwise a paint still waiting from the set-up
        // would be counted as the highlight's.
        const qint64 paints = drawer()->m_nPaintCount;
        clickAt(line3);
        QCOMPARE(selected(), QVector<int>{3});
        // The click itself must not paint: the count is the same right after it and rises once the
        // event loop runs.
        QCOMPARE(drawer()->m_nPaintCount, paints);
        QTRY_VERIFY(drawer()->m_nPaintCount > paints);
        QCOMPARE(m_pDock->m_PickState, qint64(0));
        // A second plain click on a selected line takes it out of the selection again.
        clickAt(line3);
        QCOMPARE(selected(), QVector<int>());

        // Beyond 20 pixels nothing.
        const QPoint top = pixelOf(DVector3D(5.0, 3.0, 0.0));
        const QPointF away = QPointF(top - pixelOf(DVector3D(5.0, 1.5, 0.0)));
        const double spacing = std::hypot(away.x(), away.y());
        QVERIFY(spacing > 60);
        // 21 pixels lie just outside the limit of 20. The accepted case uses 18, which leaves room
        // for the rounding to whole pixels.
        clickAt(top + (away * (21.0 / spacing)).toPoint());
        QCOMPARE(selected(), QVector<int>());
        clickAt(top + (away * (18.0 / spacing)).toPoint());
        QCOMPARE(selected(), QVector<int>{4});

        // Shift-pick adds.
        QVERIFY(m_pDock->selectStreamlineAtPixel(pixelOf(DVector3D(2.0, -3.0, 0.0)), 20, true));
        QVERIFY(m_pDock->selectStreamlineAtPixel(pixelOf(DVector3D(2.0, 0.0, 0.0)), 20, true));
        // Rows 0 and 2 come from the two Shift picks at y = -3 and y = 0; row 4 is left from the
        // click before them.
        QCOMPARE(selected(), (QVector<int>{0, 2, 4}));

        // A second item with a line on line 1 of the first (the earlier item
        // wins the tie) and one of its own at y = 7.5.
        auto* second = new CStreamlineSelectable(64, m_pCase->getId(), m_nViewId, -1, true);
        second->addSeed(DVector3D(0.5, -1.5, 0.0));
        second->addSeed(DVector3D(0.5, 7.5, 0.0));
        QVector<QVector<SStreamlinePoint>> lines = fiveLines().mid(1, 1);
        lines << fiveLines().mid(4, 1);
        for (SStreamlinePoint& p : lines[1])
            p.position.y = 7.5;
        second->m_pLineDrawable->setStreamlines(lines);
        // Both items have a point at exactly this place. The plain click replaces the selection
        // {0, 2, 4} by the one row, and the dock stays bound to the first item.
        clickAt(pixelOf(DVector3D(4.0, -1.5, 0.0)));
        QCOMPARE(m_pDock->getStreamline(), first);
        QCOMPARE(selected(), QVector<int>{1});
        // Shift on the other item's own line: nothing.
        QVERIFY(!m_pDock->selectStreamlineAtPixel(pixelOf(DVector3D(4.0, 7.5, 0.0)), 20, true));
        // Shift adds rows to the bound item's table and can't reach into another item, so both the
        // binding and the selection stay as they were.
        QCOMPARE(m_pDock->getStreamline(), first);
        QCOMPARE(selected(), QVector<int>{1});
        // Ties inside one item: two lines through one point, the earlier wins.
        QVector<QVector<SStreamlinePoint>> crossing = fiveLines();
        crossing[3][5].position = crossing[2][5].position;
        first->m_pLineDrawable->setStreamlines(crossing);
        clickAt(pixelOf(crossing[2][5].position));
        QCOMPARE(selected(), QVector<int>{2});
    }

    // Picks on wavy crossing lines under a turned camera equal a brute-force
    // search over every projected point (the nearest, the earlier line on a
    // tie, nothing beyond 20 pixels).
    void picksEqualBruteForce()
    {
        // A fixed seed again, so that the lines and the 300 pixels are the same at each run.
        QRandomGenerator random(1376);
        QVector<QVector<SStreamlinePoint>> lines;
        for (int n = 0; n < 30; ++n) {
            QVector<SStreamlinePoint> line;
            // Inside the block, so that the seeds hold.
            const double y = random.bounded(6.0) - 3.0, z = random.bounded(4.0) - 2.0, phase = random.bounded(6.0);
            // 4 to 63 points per line. At least four also keeps the division by count - 1 below
            // away from zero, while t runs from 0 at the first point to 10 at the last.
            const int count = 4 + random.bounded(60);
            for (int i = 0; i < count; ++i) {
                SStreamlinePoint p;
                const double t = 10.0 * i / (count - 1);
                // y starts within 3 of the middle and swings by 1, z starts within 2 and swings by
                // 2. Both stay within 4, inside the block's 4.5.
                p.position = DVector3D(t, y + std::sin(t + phase), z + 2.0 * std::cos(0.5 * t + phase));
                line << p;
            }
            lines << line;
        }
        lines[7] = lines[3];   // a tie: the earlier line wins
        auto* streamline = new CStreamlineSelectable(64, m_pCase->getId(), m_nViewId, -1, true);
        for (const auto& line : lines)
            streamline->addSeed(line.first().position);
        streamline->m_pLineDrawable->setStreamlines(lines);
        streamline->doubleClicked();
        QCOMPARE(ui()->m_pSeedTable->rowCount(), 30);
        QMatrix4x4 camera;
        camera.rotate(35.0f, 1.0f, 0.0f, 0.0f);
        camera.rotate(-50.0f, 0.0f, 1.0f, 0.0f);
        // Fits the turned block to the view, so that random pixels over the whole widget fall both
        // on the lines and beside them.
        drawerfit::fitToBox(*drawer(), camera, DVector3D(0, -4.5, -4.5), DVector3D(10, 4.5, 4.5));
        int hits = 0, misses = 0;
        for (int k = 0; k < 300; ++k) {
            const QPointF pixel(random.bounded(double(drawer()->width())), random.bounded(double(drawer()->height())));
            // Distances are kept squared, and the strict comparison below lets a later line win
            // only if it is really nearer. That gives the earlier line the tie.
            double best = std::numeric_limits<double>::infinity();
            int expected = -1;
            for (int n = 0; n < lines.size(); ++n)
                for (const SStreamlinePoint& p : lines[n]) {
                    double x = 0, y = 0;
                    // Points without a projection are left out of the search.
                    if (!CStreamlineDataDock::projectToPixel(drawer(), p.position, x, y))
                        continue;
                    const double d = (x - pixel.x()) * (x - pixel.x()) + (y - pixel.y()) * (y - pixel.y());
                    if (d < best) {
                        best = d;
                        expected = n;
                    }
                }
            // 400 is 20 squared. A point at exactly 20 pixels still counts as hit.
            if (best > 400.0)
                expected = -1;
            // Each pick starts from an empty selection; otherwise picking the same line twice in a
            // row would deselect it and look like a miss.
            ui()->m_pSeedTable->clearSelection();
            QCOMPARE(m_pDock->selectStreamlineAtPixel(pixel, 20, false), expected >= 0);
            QCOMPARE(selected(), expected >= 0 ? QVector<int>{expected} : QVector<int>());
            ++(expected >= 0 ? hits : misses);
        }
        // Makes sure that the random pixels tried both outcomes often enough. With nearly all hits
        // or all misses the comparison would prove little.
        QVERIFY(hits > 30 && misses > 30);
        // Turns the camera back to the straight view, since cleanup() doesn't touch it.
        drawerfit::fitToBox(*drawer(), QMatrix4x4(), DVector3D(0, -4.5, -4.5), DVector3D(10, 4.5, 4.5));
    }

    // A pick on a line that only the other item has binds it.
    void pickBindsOtherItem()
    {
        // The bound item has the lines at y = -3 and -1.5 only, so the click at y = 3 is on a line
        // that just the other item has. That item was never double-clicked: the pick alone must
        // bind it and fill the table, so that row 4 can be selected.
        bindNew(2);
        auto* other = new CStreamlineSelectable(64, m_pCase->getId(), m_nViewId, -1, true);
        for (int n = 0; n < 5; ++n)
            other->addSeed(DVector3D(0.5, -3.0 + 1.5 * n, 0.0));
        other->m_pLineDrawable->setStreamlines(fiveLines());
        ui()->m_pPickStreamlineB->setChecked(true);
        clickAt(pixelOf(DVector3D(6.0, 3.0, 0.0)));
        QCOMPARE(m_pDock->getStreamline(), other);
        QCOMPARE(selected(), QVector<int>{4});
    }

    // "Down Stream" from "None" sets "Streaklines", "Off" restores; a hand-set
    // type stays; "None" shows "Off"; the timer stops with an empty list.
    void animateControls()
    {
        CStreamlineSelectable* streamline = bindNew(3);
        CMultiLineDrawable* lines = streamline->m_pLineDrawable;
        // A new streamline starts with the display type "None", index 0. The restoring checked
        // below is to this type.
        QCOMPARE(ui()->m_pAnimDisplayTypeCB->currentIndex(), 0);
        ui()->m_pAnimateCB->setCurrentIndex(1);
        QCOMPARE(ui()->m_pAnimDisplayTypeCB->currentIndex(), 1);
        QCOMPARE(lines->m_nAnimationType, 1);
        QVERIFY(lines->m_bAnimating && lines->m_bDownstream);
        QVERIFY(m_pDock->getAnimTimer()->isActive());
        // Waits in the event loop, so the ticks come from the dock's running timer and not from a
        // direct call.
        QTRY_VERIFY(lines->m_nTick > 2);
        // The type went from 0 to 1 because the animation needed one, not by hand, so "Off" takes
        // it back to 0.
        ui()->m_pAnimateCB->setCurrentIndex(0);
        QCOMPARE(ui()->m_pAnimDisplayTypeCB->currentIndex(), 0);
        QCOMPARE(lines->m_nAnimationType, 0);
        QVERIFY(!lines->m_bAnimating);
        QVERIFY(!m_pDock->getAnimTimer()->isActive());

        // Type 3 is chosen by hand before the animation starts. Animating upstream, index 2, and
        // switching off must both leave it alone.
        ui()->m_pAnimDisplayTypeCB->setCurrentIndex(3);
        ui()->m_pAnimateCB->setCurrentIndex(2);
        QVERIFY(!lines->m_bDownstream);
        ui()->m_pAnimateCB->setCurrentIndex(0);
        QCOMPARE(lines->m_nAnimationType, 3);

        ui()->m_pAnimateCB->setCurrentIndex(1);
        // The reverse dependency: choosing "None" as the type while the lines animate switches the
        // animation off. This was the last animating drawable, so the timer must stop too.
        ui()->m_pAnimDisplayTypeCB->setCurrentIndex(0);
        QCOMPARE(ui()->m_pAnimateCB->currentIndex(), 0);
        QVERIFY(!lines->m_bAnimating);
        QVERIFY(CMultiLineDrawable::s_animatingDrawables.isEmpty());
        QVERIFY(!m_pDock->getAnimTimer()->isActive());
    }

    // Two streamlines in scope "All": Pause, Forward by the skip, Play; and
    // Pause then Play in scope "This streamline only".
    void transport()
    {
        // The second streamline is set up directly and never bound, so it shows what the scope
        // "All" does to lines the dock isn't showing.
        auto* other = new CStreamlineSelectable(64, m_pCase->getId(), m_nViewId, -1, true);
        other->m_pLineDrawable->setStreamlines(fiveLines().mid(0, 1));
        other->m_pLineDrawable->m_nAnimationType = 1;
        other->m_pLineDrawable->setAnimating(true);
        CStreamlineSelectable* streamline = bindNew(2);
        CMultiLineDrawable* lines = streamline->m_pLineDrawable;
        ui()->m_pAnimateCB->setCurrentIndex(1);
        ui()->m_pAnimRecScopeCB->setCurrentIndex(1);
        ui()->m_pAnimPauseB->click();
        QVERIFY(!m_pDock->getAnimTimer()->isActive());
        // Pause in scope "All" stops the timer and shows "Off", but both drawables stay in the
        // animating list. Forward and Play need the list to know which lines to move.
        QCOMPARE(ui()->m_pAnimateCB->currentIndex(), 0);
        QCOMPARE(CMultiLineDrawable::s_animatingDrawables.size(), 2);
        // The ticks are read once the timer has stopped, so the exact comparisons after Forward
        // can't be upset by a tick in between.
        const qint64 a = lines->m_nTick, b = other->m_pLineDrawable->m_nTick;
        ui()->m_pAnimRecSkipSB->setValue(3);
        ui()->m_pAnimForwardB->click();
        QCOMPARE(lines->m_nTick, a + 3);
        QCOMPARE(other->m_pLineDrawable->m_nTick, b + 3);
        ui()->m_pAnimPlayB->click();
        QVERIFY(m_pDock->getAnimTimer()->isActive());
        QCOMPARE(ui()->m_pAnimateCB->currentIndex(), 1);
        // Forward left this line at b + 3, so a tick above b + 5 can come only from the timer that
        // Play restarted.
        QTRY_VERIFY(other->m_pLineDrawable->m_nTick > b + 5);

        ui()->m_pAnimRecScopeCB->setCurrentIndex(0);
        ui()->m_pAnimateCB->setCurrentIndex(2);
        // In the scope of this streamline only, Pause takes just the bound lines out of the
        // animation. The other streamline goes on, so the timer has to stay active.
        ui()->m_pAnimPauseB->click();
        QVERIFY(!lines->m_bAnimating);
        QVERIFY(other->m_pLineDrawable->m_bAnimating);
        QVERIFY(m_pDock->getAnimTimer()->isActive());
        // Play takes up the direction that was set before Pause, here upstream, index 2, and
        // doesn't fall back to downstream.
        ui()->m_pAnimPlayB->click();
        QVERIFY(lines->m_bAnimating);
        QVERIFY(!lines->m_bDownstream);
        QCOMPARE(ui()->m_pAnimateCB->currentIndex(), 2);
    }

    // A seamless loop at speed 8 records 19 frames (h264) and a set count
    // in mpeg4, in a folder with a non-Latin name; the drawables get back
    // their flags and types, not their ticks.
    void recordedMovies()
    {
        REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
        CStreamlineSelectable* streamline = bindNew(3);
        CMultiLineDrawable* lines = streamline->m_pLineDrawable;
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("Str\u00f6m_\u8a18\u9332")));
        const QString folder = m_dir.filePath(QStringLiteral("Str\u00f6m_\u8a18\u9332"));
        ui()->m_pAnimRecLoopCB->setChecked(true);
        // A seamless loop computes its own number of frames, so the frame box is disabled while
        // the loop is checked.
        QVERIFY(!ui()->m_pAnimRecFramesSB->isEnabled());
        ui()->m_pAnimRecSkipSB->setValue(1);
        const QString h264 = folder + QStringLiteral("/loop.mp4");
        // The choice holds the path, the row of the format and the width. Row 0 gives h264 here,
        // row 1 mpeg4, and qtrleFramesAreTheView uses row 4 for qtrle.
        SMovieChoice choice{h264, 0, 320};
        {
            // The answer must be in place before the click, because the click opens the modal
            // dialog and returns once the recording is over. The inner block ends the answering
            // before the checks.
            CModalAnswer dialog(answerMovieDialog(&choice));
            ui()->m_pAnimRecordB->click();
        }
        QVERIFY(choice.answered);
        // The probe's text begins with the codec and the size and ends with the number of frames,
        // so the two ends are compared and the height is left open.
        QVERIFY2(probe(h264).startsWith(QStringLiteral("h264 320x")), qPrintable(probe(h264)));
        QVERIFY2(probe(h264).endsWith(QStringLiteral(" 19")), qPrintable(probe(h264)));
        QVERIFY(!lines->m_bAnimating);
        QCOMPARE(lines->m_nAnimationType, 0);
        // The new drawable starts at tick 0 and the first frame is taken there. 19 frames with
        // skip 1 therefore need 18 steps and leave the tick at 18, while the flag and the type are
        // back as before.
        QCOMPARE(lines->m_nTick, qint64(18));
        QVERIFY(ui()->m_pAnimRecordB->isEnabled());

        ui()->m_pAnimRecLoopCB->setChecked(false);
        ui()->m_pAnimRecFramesSB->setValue(5);
        // With the type set by hand, the recording must give back 2 and not "None".
        ui()->m_pAnimDisplayTypeCB->setCurrentIndex(2);
        const QString mpeg4 = folder + QStringLiteral("/count.mp4");
        // The width asked for is odd, 321, and the movie comes out 320 wide: the size is brought
        // down to an even number.
        SMovieChoice second{mpeg4, 1, 321};
        {
            CModalAnswer dialog(answerMovieDialog(&second));
            ui()->m_pAnimRecordB->click();
        }
        QVERIFY2(probe(mpeg4).startsWith(QStringLiteral("mpeg4 320x")), qPrintable(probe(mpeg4)));
        QVERIFY2(probe(mpeg4).endsWith(QStringLiteral(" 5")), qPrintable(probe(mpeg4)));
        QCOMPARE(lines->m_nAnimationType, 2);
        QVERIFY(!lines->m_bAnimating);
    }

    // The bound streamline deleted while the movie dialog is open ends the
    // recording before it starts; another one deleted while the frames are
    // recorded leaves the recording, which goes on with the rest. Nothing
    // freed is read (the sanitizer build tells).
    void recordingWhileStreamlinesGo()
    {
        CStreamlineSelectable* streamline = bindNew(2);
        const QString path = m_dir.filePath(QStringLiteral("gone.mp4"));
        SMovieChoice choice{path, 1, 320};
        {
            const auto answer = answerMovieDialog(&choice);
            // The streamline is deleted first and the dialog answered after that, so when the
            // dialog returns to the recording code, the item it was opened for no longer exists.
            CModalAnswer dialog([&](QWidget* window) {
                SelectableManager()->removeSelectable(streamline, true);
                answer(window);
            });
            ui()->m_pAnimRecordB->click();
        }
        // Shows that the dialog was really opened and answered. Without this check a recording
        // that never began would also leave no file and pass.
        QVERIFY(choice.answered);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(ui()->m_pAnimRecordB->isEnabled());

        auto* other = new CStreamlineSelectable(64, m_pCase->getId(), m_nViewId, -1, true);
        other->m_pLineDrawable->setStreamlines(fiveLines().mid(0, 1));
        other->m_pLineDrawable->m_nAnimationType = 1;
        other->m_pLineDrawable->setAnimating(true);
        CStreamlineSelectable* kept = bindNew(2);
        ui()->m_pAnimateCB->setCurrentIndex(1);
        ui()->m_pAnimRecScopeCB->setCurrentIndex(1);
        ui()->m_pAnimRecLoopCB->setChecked(false);
        ui()->m_pAnimRecFramesSB->setValue(6);
        // With an interval of 0 the timer fires whenever the event loop runs. It does nothing
        // until the dock has a progress dialog, the sign that frames are being recorded, and then
        // deletes the other streamline once.
        QTimer deleting;
        deleting.setInterval(0);
        connect(&deleting, &QTimer::timeout, [&]() {
            if (!m_pDock->findChild<QProgressDialog*>())
                return;
            deleting.stop();
            SelectableManager()->removeSelectable(other, true);
        });
        deleting.start();
        const QString movie = m_dir.filePath(QStringLiteral("kept.mp4"));
        SMovieChoice second{movie, 1, 320};
        {
            CModalAnswer dialog(answerMovieDialog(&second));
            ui()->m_pAnimRecordB->click();
        }
        // The timer stops itself when it deletes, so an inactive timer proves that the deletion
        // fell within the recording. Otherwise the checks below would describe an ordinary
        // recording.
        QVERIFY(!deleting.isActive());
        QVERIFY(QFileInfo(movie).size() > 0);
        // The kept streamline was animating before the recording and gets that flag back. The
        // deleted one must have left the list, which leaves one entry.
        QVERIFY(kept->m_pLineDrawable->m_bAnimating);
        QCOMPARE(CMultiLineDrawable::s_animatingDrawables.size(), 1);
        QVERIFY(ui()->m_pAnimRecordB->isEnabled());
    }

    // Cancel in the dialog and No at "Record Scope" write nothing.
    void recordingRefused()
    {
        bindNew(2);
        const QString path = m_dir.filePath(QStringLiteral("refused.mp4"));
        // This choice has an empty path and stands for Cancel.
        SMovieChoice cancel{QString(), 0, 0};
        {
            CModalAnswer dialog(answerMovieDialog(&cancel));
            ui()->m_pAnimRecordB->click();
        }
        QVERIFY(ui()->m_pAnimRecordB->isEnabled());

        // Scope "All" with no streamline animating has nothing to record, so the dock asks whether
        // to take this one alone. The box catcher answers No.
        ui()->m_pAnimRecScopeCB->setCurrentIndex(1);
        SMovieChoice choice{path, 0, 320};
        CBoxCatcher boxes(QMessageBox::No);
        {
            CModalAnswer dialog(answerMovieDialog(&choice));
            ui()->m_pAnimRecordB->click();
        }
        QCOMPARE(boxes.title(), QStringLiteral("Record Scope"));
        QCOMPARE(boxes.text(),
                 QStringLiteral("No streamlines are currently animating in this view.\n\nRecord this streamline only?"));
        // The refused question must end the recording before a file is made, and the record button
        // must be usable again.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(ui()->m_pAnimRecordB->isEnabled());
    }

    // The filter: a plain press on a selected row deselects it; Delete in
    // the bound view removes the selected seeds, in a cell editor it edits.
    void filterKeysAndClicks()
    {
        CStreamlineSelectable* streamline = bindNew(3);
        QTableWidget* table = ui()->m_pSeedTable;
        table->selectRow(1);
        QCOMPARE(selected(), QVector<int>{1});
        // visualRect gives the cell in the coordinates of the table's viewport. The viewport is
        // also the widget that gets mouse events, so the click is sent there and not to the table.
        const QRect cell = table->visualRect(table->model()->index(1, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(selected(), QVector<int>());

        table->selectRow(2);
        // The Delete key goes to the view while a seed row is selected in the dock. Its filter
        // must apply the key to the seed, so the item and the table both go from 3 to 2.
        drawer()->setFocus();
        QTest::keyClick(drawer(), Qt::Key_Delete);
        QCOMPARE(streamline->getSeedIdList().size(), 2);
        QCOMPARE(table->rowCount(), 2);
    }

    // Real pointer events through the window: a plain click in the view
    // picks through the view's own point pick; a Shift-click is taken with
    // its press and release (the view starts no band); once the dock is
    // hidden a Control-click reaches the view again.
    void pointerEvents()
    {
        bindNew(5);
        QVERIFY(m_pDock->isVisible());
        ui()->m_pPickStreamlineB->setChecked(true);
        COpenGLDrawer* view = drawer();
        // Fitted after the dock is shown, so the projected pixels hold for the narrowed view.
        drawerfit::fitToBox(*view, QMatrix4x4(), DVector3D(0, -4.5, -4.5), DVector3D(10, 4.5, 4.5));
        // Events sent to the window handle take the whole way through Qt: the window finds the
        // widget under the point and the application's filters run. Events sent straight to the
        // view would skip the finding.
        QWindow* window = m_pWindow->windowHandle();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        m_pWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pWindow.get()));
        const auto inWindow = [&](const DVector3D& p) { return view->mapTo(m_pWindow.get(), pixelOf(p)); };
        const auto click = [&](const DVector3D& p, Qt::KeyboardModifiers modifiers) {
            // The real pointer is moved as well, so code that asks for the cursor's position gets
            // the same place as the events carry.
            QCursor::setPos(view->mapToGlobal(pixelOf(p)));
            QTest::mouseMove(window, inWindow(p));
            QTest::mousePress(window, Qt::LeftButton, modifiers, inWindow(p));
            QTest::mouseRelease(window, Qt::LeftButton, modifiers, inWindow(p));
        };

        click(DVector3D(5.0, 1.5, 0.0), Qt::NoModifier);
        QCOMPARE(selected(), QVector<int>{3});

        // The counter sits on the view, behind the filters of the application. Zero presses and
        // releases after the Shift-click mean that the dock took both. Had the release alone gone
        // missing, the view would still think its button was down.
        CButtonCounter buttons;
        view->installEventFilter(&buttons);
        click(DVector3D(3.0, -1.5, 0.0), Qt::ShiftModifier);
        // Row 3 comes from the plain click before, row 1 from the Shift-click at y = -1.5.
        QCOMPARE(selected(), (QVector<int>{1, 3}));
        QCOMPARE(buttons.presses, 0);
        QCOMPARE(buttons.releases, 0);
        QVERIFY(!view->m_bLeftButton);
        QVERIFY(!view->isRubberBandShown());

        m_pDock->hideDock();
        QVERIFY(!m_pDock->isVisible());
        click(DVector3D(3.0, -3.0, 0.0), Qt::ControlModifier);
        QCOMPARE(buttons.presses, 1);
        QCOMPARE(buttons.releases, 1);
        QCOMPARE(selected(), (QVector<int>{1, 3}));
        view->removeEventFilter(&buttons);
    }

    // Choose Streamline and a plain click of the real pointer on a line:
    // the line drawn in the selection colour over the lines, its row
    // selected and scrolled into sight in the dock beside the view.
    void pickedLineShown()
    {
        bindNew(5);
        ui()->m_pPickStreamlineB->setChecked(true);
        COpenGLDrawer* view = drawer();
        // Hides the items found under these two masks, among them the block, so that the lines are
        // seen alone in the picture. They are shown again further down, because later tests use
        // the same case.
        for (qint64 mask : {8, 16})
            for (ISelectable* s : SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), mask, false))
                s->setVisible(false, false);
        drawerfit::fitToBox(*view, QMatrix4x4(), DVector3D(0, -4.5, -4.5), DVector3D(10, 4.5, 4.5));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        m_pWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pWindow.get()));
        QWindow* window = m_pWindow->windowHandle();
        const QPoint at = view->mapTo(m_pWindow.get(), pixelOf(DVector3D(6.0, 1.5, 0.0)));
        QCursor::setPos(m_pWindow->mapToGlobal(at));
        QTest::mouseMove(window, at);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(selected(), QVector<int>{3});
        // The highlight reaches the drawable some time after the click, so it is waited for; the
        // short wait after it lets the view paint.
        QTRY_COMPARE(m_pDock->getStreamline()->m_pLineDrawable->m_highlightedStreamlines, QSet<qint64>{3});
        QTest::qWait(300);
        const QImage shown = m_pWindow->grab().toImage();
        // Shown again before the image is checked, since a failed check returns from the test at
        // once and would leave the items hidden.
        for (qint64 mask : {8, 16})
            for (ISelectable* s : SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), mask, false))
                s->setVisible(true, false);
        const QString failure = checkWidgetImage(shown, QStringLiteral("app"), QStringLiteral("streamline-picked-window"),
                                                 24, 600);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The wheel of the real pointer over the dock's Seed Size box scrolls
    // the dock and leaves the size; once the box has the focus, the wheel
    // turns it.
    void wheelOverDockField()
    {
        REQUIRE_PEER(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool");
        bindNew(3);
        QDoubleSpinBox* size = ui()->m_pSeedSizeSB;
        QScrollBar* scroll = ui()->m_pSeedsScrollArea->verticalScrollBar();
        // The dock must be too low for its contents, or the wheel would have nothing to scroll and
        // the test could show nothing.
        QTRY_VERIFY(scroll->maximum() > 0);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        m_pWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pWindow.get()));
        // Takes the focus away from the size box. The first half of the test needs the box without
        // it.
        drawer()->setFocus();
        // Brings the box into sight, gives the scrolling a moment and returns the xdotool
        // arguments that move the pointer onto it. The caller adds the click, so moving and
        // turning happen in one run of the tool.
        const auto pointAtBox = [&] {
            ui()->m_pSeedsScrollArea->ensureWidgetVisible(size);
            QTest::qWait(100);
            return xdotool::moveTo(size, size->rect().center());
        };
        const double before = size->value();
        QStringList wheel = pointAtBox();
        // Read after pointAtBox, which may itself have scrolled the area. The direction depends on
        // it: at the very bottom the wheel has to turn up for the value to change.
        const int scrolled = scroll->value();
        // Down while the dock can go down (X buttons 5 and 4 turn the wheel down and up).
        wheel << QStringLiteral("click") << QStringLiteral("--repeat") << QStringLiteral("3")
              << QLatin1String(scrolled < scroll->maximum() ? "5" : "4");
        QVERIFY(xdotool::run(wheel));
        // The events come from another process through the X server and may arrive late, hence the
        // long limit. It costs time only when the test fails.
        QTRY_VERIFY_WITH_TIMEOUT(scroll->value() != scrolled, 30000);
        QCOMPARE(size->value(), before);
        QVERIFY(!size->hasFocus());

        size->setFocus();
        QTRY_VERIFY(size->hasFocus());
        // The pointer is placed anew, because the first half scrolled the box away from under it.
        // Button 5 turns the wheel down, so the size must fall.
        QVERIFY(xdotool::run(pointAtBox() << QStringLiteral("click") << QStringLiteral("5")));
        QTRY_VERIFY_WITH_TIMEOUT(size->value() < before, 30000);
    }

    // Keys: Select All in the seed table selects its rows (not the view's
    // objects); Delete in a cell editor edits the cell; Delete in the item
    // panel deletes the panel's selection and leaves the seeds.
    void filterShortcuts()
    {
        CStreamlineSelectable* streamline = bindNew(3);
        QTableWidget* table = ui()->m_pSeedTable;
        m_pWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pWindow.get()));
        // Searches the window's menus for the action on Ctrl+A. The spy on it shows whether the
        // key went to the window instead of the table.
        QAction* selectAll = nullptr;
        for (const QMenu* menu : m_pWindow->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (action->shortcuts().contains(QKeySequence(Qt::CTRL + Qt::Key_A)))
                    selectAll = action;
        QVERIFY(selectAll);
        QSignalSpy windowSelectAll(selectAll, &QAction::triggered);
        table->setFocus();
        QTRY_VERIFY(table->hasFocus());
        QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selected(), (QVector<int>{0, 1, 2}));
        QCOMPARE(windowSelectAll.count(), 0);

        table->selectRow(1);
        QTableWidgetItem* cell = table->item(1, 0);
        QVERIFY(cell);
        table->editItem(cell);
        // editItem opens the cell's editor and gives it the focus, so the focus widget is the line
        // edit. The cast gives null if no editor was opened.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QVERIFY(editor->text().isEmpty());
        // The row is selected while its cell is edited, so a Delete taken by the dock's filter
        // would drop the seed. The count of 3 shows that the key stayed in the editor, and Escape
        // then leaves the cell as it was.
        QCOMPARE(streamline->getSeedCount(), qint64(3));
        QTest::keyClick(editor, Qt::Key_Escape);

        // Another streamline selected in the view; the panel's tree has the focus.
        auto* other = new CStreamlineSelectable(64, m_pCase->getId(), m_nViewId, -1, true);
        // A seed row stays selected in the dock on purpose. If the dock's filter took the Delete
        // meant for the panel, this seed would disappear and the last check would notice.
        table->selectRow(2);
        SelectableManager()->selectOnly(m_nViewId, m_pCase->getId(), other);
        // The manager hands out an interface, and the widget behind it is got through its object.
        // Each step can give null, which the check below catches.
        IItemPanel* panels = SimulationManager()->getItemPanel(m_nViewId, m_pCase->getId());
        auto* panel = panels ? qobject_cast<CItemPanel*>(panels->getItemPanelObject()) : nullptr;
        QVERIFY(panel);
        CTreeWidget* tree = panel->m_pCategoryTreeList;
        // The panel shows the view's selection: the other streamline only.
        QTRY_COMPARE(tree->selectedItems().size(), 1);
        QCOMPARE(tree->selectedItems().first()->text(0), other->getColumnText(0));
        tree->setFocus();
        QTRY_VERIFY(tree->hasFocus());
        QSignalSpy deleting(tree, &CTreeWidget::SignalDeleteItem);
        // Answers Yes to a message box that the deletion may show, so that the test can't hang on
        // it.
        CBoxCatcher boxes(QMessageBox::Yes);
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(deleting.count(), 1);
        QVERIFY(!SelectableManager()->isFound(other));
        QCOMPARE(streamline->getSeedCount(), qint64(3));
    }

    // A pick on the coordinate surface goes along the line of sight to the
    // plane and seeds the nearest cut point with its block and cell; with
    // the view along the plane nothing is added.
    void coordinateSurfaceSnap()
    {
        CStreamlineSelectable* streamline = bindNew(0);
        ui()->m_pSeedMethodCB->setCurrentIndex(5);
        // setText doesn't emit editingFinished, so the slot is called by hand to make the dock
        // take the position.
        ui()->m_pSSPlaneCurE->setText(QStringLiteral("4.3"));
        m_pDock->on_m_pSSPlaneCurE_editingFinished();
        // The position 4.3 lies between the nodes at x = 4 and 5 and must be kept as typed, not
        // moved to a node.
        QCOMPARE(ui()->m_pSSPlaneCurE->text(), QStringLiteral("4.3"));
        QMatrix4x4 camera;
        camera.rotate(20.0f, 1.0f, 0.0f, 0.0f);
        camera.rotate(-60.0f, 0.0f, 1.0f, 0.0f);
        drawerfit::fitToBox(*drawer(), camera, DVector3D(0, -4.5, -4.5), DVector3D(10, 4.5, 4.5));
        QVERIFY(m_pDock->m_pCoordSurfacePreview);
        // The cut points must be ready before the click, since the pick chooses among them.
        QCOMPARE(m_pDock->m_pCoordSurfacePreview->getIntersector()->getNotRefreshedPointCloudCount(), qint64(0));
        ui()->m_pChoosePointsB->setChecked(true);

        // The camera looks along -z in its own axes. The inverse matrix turns that direction back
        // into the block's axes, here about (-0.81, -0.34, -0.47).
        const QVector3D sight = camera.inverted().mapVector(QVector3D(0, 0, -1)).normalized();
        const DVector3D d(sight.x(), sight.y(), sight.z());
        const DVector3D picked(7.0, 1.2, -0.7);
        // Follows the line of sight from the picked point to x = 4.3: (4.3 - 7) / -0.81 is about
        // 3.32, which leads to about (4.3, 0.07, -2.26). The nearest cut point is then (4.3, 0.5,
        // -2.5). The nearest one to the picked point itself would be (4.3, 1.5, -0.5), so the test
        // tells the two ways apart.
        const DVector3D onPlane = picked + d * ((4.3 - picked.x) / d.x);
        const DVector3D expected = nearestNodeInPlane(4.3, onPlane);
        m_pDock->handleMouseClick(picked, IVector3D(-1, -1, -1));
        QCOMPARE(streamline->getSeedCount(), qint64(1));
        const DVector3D seed = streamline->getSeedList().first();
        QVERIFY2((seed - expected).length() < 1e-9,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(seed.x).arg(seed.y).arg(seed.z)));
        const qint64 id = streamline->getSeedIdList().first();
        const ISelectable* block = SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), 16, false).value(0);
        QVERIFY(block);
        QCOMPARE(streamline->getSeedZoneId(id), block->getItemId());
        const IVector3D cell = streamline->getSeedIJK(id);
        QCOMPARE(cell[0], qint64(5));
        QVERIFY(cell[1] >= 1 && cell[1] <= 9 && cell[2] >= 1 && cell[2] <= 9);

        // Looking along -z: the line of sight never meets the plane x = 4.3.
        drawerfit::fitToBox(*drawer(), QMatrix4x4(), DVector3D(0, -4.5, -4.5), DVector3D(10, 4.5, 4.5));
        // The refusal is silent: no seed and no message box either.
        CBoxCatcher boxes;
        m_pDock->handleMouseClick(picked, IVector3D(-1, -1, -1));
        QCOMPARE(streamline->getSeedCount(), qint64(1));
        QVERIFY(boxes.m_titles.isEmpty());
        // cleanup() doesn't reset the seed method, so it goes back to the first entry here for the
        // tests that follow.
        ui()->m_pSeedMethodCB->setCurrentIndex(0);
    }

    // A pick on the computational plane I = 5 (x = 4) limited to J 3 ... 7
    // seeds the node of the cell that the line of sight meets nearest to
    // where it meets the plane, as the analytic intersection gives it; a
    // line of sight that meets the plane outside the limits adds nothing.
    void computationalPlaneSnap()
    {
        CStreamlineSelectable* streamline = bindNew(0);
        ui()->m_pSeedMethodCB->setCurrentIndex(4);
        ui()->m_pCPConstantDirectionCB->setCurrentIndex(0);
        // I = 5 counts from 1 and is the node plane at x = 4. The limits 3 and 7 in J are y = -2.5
        // and 1.5, both node positions, so a hit within the limits also has its nearest node
        // within them.
        ui()->m_pCPConstantValueSB->setValue(5);
        ui()->m_pCPLimitOneLowerSB->setValue(3);
        ui()->m_pCPLimitOneUpperSB->setValue(7);
        QMatrix4x4 camera;
        camera.rotate(20.0f, 1.0f, 0.0f, 0.0f);
        camera.rotate(-60.0f, 0.0f, 1.0f, 0.0f);
        drawerfit::fitToBox(*drawer(), camera, DVector3D(0, -4.5, -4.5), DVector3D(10, 4.5, 4.5));
        ui()->m_pChoosePointsB->setChecked(true);
        const QVector3D sight = camera.inverted().mapVector(QVector3D(0, 0, -1)).normalized();
        const DVector3D d(sight.x(), sight.y(), sight.z());

        QRandomGenerator random(1375);
        int inside = 0, outside = 0;
        for (int n = 0; n < 40; ++n) {
            // Picks are spread over the whole block, on both sides of the plane, so the way along
            // the line of sight can be forwards or backwards.
            const DVector3D picked(random.bounded(10.0), random.bounded(9.0) - 4.5, random.bounded(9.0) - 4.5);
            const DVector3D hit = picked + d * ((4.0 - picked.x) / d.x);
            // J 3 ... 7 is y -2.5 ... 1.5; K spans the block.
            const bool within = hit.y >= -2.5 && hit.y <= 1.5 && hit.z >= -4.5 && hit.z <= 4.5;
            // Points near a cell edge could round either way: passed over.
            const double fy = hit.y + 4.5 - std::floor(hit.y + 4.5), fz = hit.z + 4.5 - std::floor(hit.z + 4.5);
            if (std::fabs(fy - 0.5) < 1e-6 || std::fabs(fz - 0.5) < 1e-6 || std::fabs(hit.y + 2.5) < 1e-6
                || std::fabs(hit.y - 1.5) < 1e-6)
                continue;
            // Seeds pile up over the loop, so each click is judged by the change in the count and
            // the last seed in the list.
            const qint64 before = streamline->getSeedCount();
            m_pDock->handleMouseClick(picked, IVector3D(-1, -1, -1));
            if (!within) {
                QCOMPARE(streamline->getSeedCount(), before);
                ++outside;
                continue;
            }
            ++inside;
            QCOMPARE(streamline->getSeedCount(), before + 1);
            const DVector3D seed = streamline->getSeedList().last();
            const DVector3D expected = nearestNodeInPlane(4.0, hit);
            QVERIFY2((seed - expected).length() < 1e-9,
                     qPrintable(QStringLiteral("pick %1: %2 %3 %4").arg(n).arg(seed.x).arg(seed.y).arg(seed.z)));
            QVERIFY(streamline->getSeedZoneId(streamline->getSeedIdList().last()) >= 0);
        }
        // Both kinds of pick must have come up several times, or one half of the rule would be
        // untested.
        QVERIFY(inside > 5 && outside > 5);
        ui()->m_pSeedMethodCB->setCurrentIndex(0);
    }

    // Without a seeding surface a click is checked against the flow: a
    // Plot3D block has no boundary-condition bit, a point inside is seeded
    // with its cell, one outside every block is refused with the reason.
    void pickedSeedsChecked()
    {
        CStreamlineSelectable* streamline = bindNew(0);
        ui()->m_pChoosePointsB->setChecked(true);
        // The hovered object is set by hand, because the handler is called directly and no pointer
        // has moved over the view.
        SelectableManager()->m_pHoveredSelectable =
            SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), 8, false).value(0);
        m_pDock->handleMouseClick(DVector3D(2.5, 0.25, -1.25), IVector3D(-1, -1, -1));
        QCOMPARE(streamline->getSeedCount(), qint64(1));
        // Cells count from 1: x = 2.5 lies between nodes 3 and 4, y + 4.5 = 4.75 gives cell 5 and
        // z + 4.5 = 3.25 gives cell 4.
        QCOMPARE(streamline->getSeedIJK(streamline->getSeedIdList().first()), IVector3D(3, 5, 4));
        CBoxCatcher boxes;
        // The block ends at x = 10, so 12 is outside. Unlike a miss on a seeding plane, this
        // refusal is explained in a box.
        m_pDock->handleMouseClick(DVector3D(12.0, 0.0, 0.0), IVector3D(-1, -1, -1));
        QCOMPARE(streamline->getSeedCount(), qint64(1));
        QCOMPARE(boxes.title(), QStringLiteral("Seed not added"));
        QCOMPARE(boxes.text(), QStringLiteral("The picked point (12, 0, 0) is outside every zone \u2014 no cell "
                                              "contains it, so it can't be integrated. Seed not added."));
        // Cleared again, so that no later test works with an object that the pointer isn't over.
        SelectableManager()->m_pHoveredSelectable = nullptr;
    }

    // Display controls: the colour list, tubes, the preference's thickness.
    void displayControls()
    {
        CStreamlineSelectable* streamline = bindNew(2);
        QComboBox* colours = ui()->m_pColorVariableCB;
        QCOMPARE(colours->itemText(0), QStringLiteral("None"));
        // The variables read without gradients come first; those that
        // differentiate the velocity (this Plot3D case offers its
        // Q-criterion, Lambda2 and kin) follow behind one separator; the
        // vectors (the velocity, the vorticity) are left out.
        auto separators = [&] {
            // A combo box marks its separators with the text "separator" under this role. Row 0 is
            // "None" and is left out of the search.
            QList<int> rows;
            for (int i = 1; i < colours->count(); ++i)
                if (colours->itemData(i, Qt::AccessibleDescriptionRole).toString() == QStringLiteral("separator"))
                    rows << i;
            return rows;
        };
        QCOMPARE(separators().size(), 1);
        const int separator = separators().first();
        QStringList names, gradientNames;
        for (int i = 1; i < colours->count(); ++i) {
            if (i == separator)
                continue;
            // The row's data is the id of the variable. Every row apart from "None" and the
            // separator must lead to a valid variable, and its need for gradients must match the
            // side of the separator it is on.
            const IVariable* variable = VariableManager()->getVariable(colours->itemData(i).toLongLong());
            QVERIFY(variable);
            QVERIFY(variable->getIsValid());
            QCOMPARE(variable->getNeedsGradients(), i > separator);
            (i > separator ? gradientNames : names) << variable->getName();
        }
        QVERIFY2(names.contains(QStringLiteral("Cp[Q]")) && names.contains(QStringLiteral("R")), qPrintable(names.join(',')));
        QVERIFY2(gradientNames.contains(QStringLiteral("Q-criterion[Q]")), qPrintable(gradientNames.join(',')));
        QVERIFY(!names.contains(QStringLiteral("Velocity")) && !names.contains(QStringLiteral("Momentum")));
        colours->setCurrentIndex(2);
        // Choosing a row must reach the bound streamline as the same variable id.
        QCOMPARE(streamline->getScalarVariable(), colours->itemData(2).toLongLong());

        // A new variable that differentiates the velocity joins the others
        // behind the one separator.
        long long velocity = -1;
        for (long long id : VariableManager()->getVariableIdList(m_pCase->getId(), false))
            if (const IVariable* variable = VariableManager()->getVariable(id))
                if (variable->getName() == QStringLiteral("Velocity"))
                    velocity = id;
        QVERIFY(velocity != -1);
        const int listed = colours->count();
        auto* divergence = new CExpressionVariable(m_pCase->getId(), true);
        divergence->setName(QStringLiteral("DivV"));
        // div needs a vector, so the velocity's id is put among the candidates before the formula
        // that names it is set.
        divergence->m_CandidateIdList = {velocity};
        QVERIFY(divergence->setFormula(QStringLiteral("div(<Velocity>)"), false, false));
        QVERIFY(divergence->getIsValid() && divergence->getNeedsGradients());
        m_pDock->refreshColorVariableCombo();
        QCOMPARE(colours->count(), listed + 1);
        // One more row, but the separator is still the only one and on the same row, so the new
        // variable can't have slipped in before it.
        QCOMPARE(separators(), QList<int>{separator});
        int row = -1;
        for (int i = separator + 1; i < colours->count(); ++i)
            if (colours->itemData(i).toLongLong() == divergence->getId())
                row = i;
        QVERIFY(row > separator);
        QCOMPARE(colours->itemText(row), QStringLiteral("DivV"));
        // The variable is removed and the list refreshed, so that the case offers the same
        // variables to later tests. The count shows that the row is gone as well.
        VariableManager()->removeVariable(divergence->getId());
        m_pDock->refreshColorVariableCombo();
        QCOMPARE(colours->count(), listed);

        CMultiLineDrawable* lines = streamline->m_pLineDrawable;
        ui()->m_pLineStyleStreamLinesCB->setCurrentIndex(1);
        QVERIFY(lines->m_bTubeMode);
        ui()->m_pLineStyleStreamLinesCB->setCurrentIndex(0);
        QVERIFY(!lines->m_bTubeMode);

        // The present thickness is remembered and raised by 1.5, so the check works with any
        // setting and the new value surely differs from the old. It is written back at the end,
        // because the preferences are shared by the whole run.
        const double before = Preferences()->getParameterDouble(QStringLiteral("Display.LineThickness"), 2.0);
        Preferences()->setParameter(QStringLiteral("Display.LineThickness"), before + 1.5, 2.0);
        m_pWindow->SlotUpdatePreferences();
        QCOMPARE(streamline->getLineThickness(), before + 1.5);
        QCOMPARE(ui()->m_pLineThicknessStreamLinesE->value(), before + 1.5);
        Preferences()->setParameter(QStringLiteral("Display.LineThickness"), before, 2.0);
        m_pWindow->SlotUpdatePreferences();
    }

    // The colormap button opens the dialog for the bound streamline; another
    // colormap chosen there renews the button's icon.
    void colormapDialogRenewsIcon()
    {
        CStreamlineSelectable* streamline = bindNew(2);
        // The icons are compared as 18 x 18 images, since two icons can't be compared directly.
        const QImage before = ui()->m_pColormapB->icon().pixmap(18, 18).toImage();
        CModalAnswer dialog([](QWidget* window) {
            auto* colormaps = qobject_cast<CColormapDialog*>(window);
            // Another window than the colormap dialog is closed at once, so the test doesn't hang;
            // the icon would then stay the same and the comparison fail.
            if (!colormaps) {
                window->close();
                return;
            }
            QComboBox* names = colormaps->m_pColormapCB;
            // Takes the next colormap and wraps round at the end: with 5 entries, index 4 goes to
            // 0.
            names->setCurrentIndex((names->currentIndex() + 1) % names->count());
            colormaps->accept();
        });
        ui()->m_pColormapB->click();
        QVERIFY(dialog.m_answered);
        const QImage after = ui()->m_pColormapB->icon().pixmap(18, 18).toImage();
        QVERIFY(after != before);
        // A second button gets its icon from the colormap the streamline now has. If both pictures
        // agree, the dock's button shows this colormap and not just some new one.
        QPushButton expected;
        setColormapButtonIcon(&expected, streamline->getDrawableList(false).first()->getColormap());
        QCOMPARE(after, expected.icon().pixmap(18, 18).toImage());
    }

    // A qtrle movie holds the view as it is captured at each tick.
    void qtrleFramesAreTheView()
    {
        REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
        CStreamlineSelectable* streamline = bindNew(5);
        CMultiLineDrawable* lines = streamline->m_pLineDrawable;
        ui()->m_pAnimRecLoopCB->setChecked(false);
        // Four frames with skip 3 are taken at ticks 0, 3, 6 and 9.
        ui()->m_pAnimRecFramesSB->setValue(4);
        ui()->m_pAnimRecSkipSB->setValue(3);
        ui()->m_pAnimDisplayTypeCB->setCurrentIndex(1);
        const QString movie = m_dir.filePath(QStringLiteral("ticks.mov"));
        SMovieChoice choice{movie, 4, 240};
        {
            CBoxCatcher boxes;
            CModalAnswer dialog(answerMovieDialog(&choice));
            ui()->m_pAnimRecordB->click();
            QVERIFY(boxes.m_titles.isEmpty());
        }
        QVERIFY2(probe(movie).startsWith(QStringLiteral("qtrle 240x")) && probe(movie).endsWith(QStringLiteral(" 4")),
                 qPrintable(probe(movie)));
        const QSize drawing = m_pWindow->getActiveViewDrawingSize();
        // The height follows from the drawing area's proportions at a width of 240: an area of 800
        // x 600 would give 180.
        const qint64 height = qRound(double(drawing.height()) * 240 / drawing.width());
        // The recording has put the lines back to not animating, so they are switched on again to
        // draw the same picture as in the movie.
        lines->setAnimating(true);
        for (int k : {0, 3}) {
            // Frame k was taken at tick 3 k, so the first and last frames belong to ticks 0 and 9.
            // The display lists and the geometry are dropped because a tick set directly would
            // otherwise leave the old picture standing.
            lines->m_nTick = 3 * k;
            lines->clearDisplayLists();
            lines->invalidateGeometry();
            m_pWindow->refreshView(m_nViewId, true, true);
            QCoreApplication::processEvents();
            // Captured with the same background, axes and other choices that the dialog gave the
            // recording, as any difference would show in the pixels.
            const QImage capture = m_pWindow->saveScreenshotToImage(240, height, choice.background, choice.axes,
                                                                    choice.annotations, choice.scaling,
                                                                    choice.activeView);
            // Clearing the lowest bit makes the size even, as in the movie: 181 becomes 180.
            const int w = capture.width() & ~1, h = capture.height() & ~1;
            const QImage pulled = frame(movie, k, w, h);
            QVERIFY(!pulled.isNull());
            // On a difference both pictures are saved before the comparison below ends the test.
            // qtrle keeps the pixels without loss, so they must be exactly equal.
            if (pulled != asFrame(capture, w, h)) {
                pulled.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/streamline-movie-frame%1.png").arg(k));
                asFrame(capture, w, h)
                    .save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/streamline-movie-view%1.png").arg(k));
            }
            QCOMPARE(pulled, asFrame(capture, w, h));
        }
        lines->setAnimating(false);
    }

    // Recordings that cannot be made warn under "Recording" and write no
    // file: eight animating speeds whose seamless loop is too long (before
    // the file is opened), and an encoder that cannot open its file.
    void recordingFailures()
    {
        CStreamlineSelectable* streamline = bindNew(2);
        // The same speeds as in seamlessTooMany, which checks that their loop is longer than a
        // recording may be.
        const QVector<qint64> speeds{1, 2, 4, 6, 8, 10, 18, 16};
        for (qint64 speed : speeds) {
            auto* other = new CStreamlineSelectable(64, m_pCase->getId(), m_nViewId, -1, true);
            other->m_pLineDrawable->setStreamlines(fiveLines().mid(0, 1));
            other->m_pLineDrawable->m_nAnimationType = 1;
            other->m_pLineDrawable->m_nAnimationSpeed = speed;
            other->m_pLineDrawable->setAnimating(true);
        }
        ui()->m_pAnimRecScopeCB->setCurrentIndex(1);
        ui()->m_pAnimRecLoopCB->setChecked(true);
        ui()->m_pAnimRecSkipSB->setValue(1);
        const QString tooLong = m_dir.filePath(QStringLiteral("too-long.mp4"));
        SMovieChoice choice{tooLong, 0, 320};
        {
            CBoxCatcher boxes;
            CModalAnswer dialog(answerMovieDialog(&choice));
            ui()->m_pAnimRecordB->click();
            QCOMPARE(boxes.m_titles, QStringList{QStringLiteral("Recording")});
            // The text is built from the dock's own frame count, so the message must name the
            // length that was really computed.
            QCOMPARE(boxes.text(), MovieFrames::tooManyFramesText(CStreamlineDataDock::seamlessFrameCount(speeds, 1)));
        }
        QVERIFY(choice.answered);
        QVERIFY(!QFileInfo::exists(tooLong));
        QVERIFY(ui()->m_pAnimRecordB->isEnabled());
        // Walks a copy of the list again, since each call takes a drawable out of it. The next
        // recordings are about the bound streamline alone.
        for (CMultiLineDrawable* lines : QVector<CMultiLineDrawable*>(CMultiLineDrawable::s_animatingDrawables))
            lines->setAnimating(false);

        ui()->m_pAnimRecScopeCB->setCurrentIndex(0);
        ui()->m_pAnimRecLoopCB->setChecked(false);
        ui()->m_pAnimRecFramesSB->setValue(3);
        // The folder chosen in the dialog is gone when the encoder opens the
        // file: the set-up fails before any frame, with the file and the
        // system's reason in the box and nothing printed.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("vanishing")));
        const QString nowhere = m_dir.filePath(QStringLiteral("vanishing/movie.mp4"));
        SMovieChoice unwritable{nowhere, 0, 320};
        const std::function<void(QWidget*)> answer = answerMovieDialog(&unwritable);
        {
            CBoxCatcher boxes;
            CProgressWatch progress;
            // The dialog is answered while the folder still exists, and the folder is removed
            // after that. So the path passes the dialog, and the encoder is the first to miss it.
            CModalAnswer dialog([&](QWidget* window) {
                answer(window);
                QDir(m_dir.filePath(QStringLiteral("vanishing"))).removeRecursively();
            });
            // Captures what is written to standard output and standard error, including text
            // printed by libraries. It starts just before the click, and both texts are read right
            // after it, before the checks.
            COutputCapture output(1), errors(2);
            QVERIFY(output.isCapturing() && errors.isCapturing());
            ui()->m_pAnimRecordB->click();
            const QByteArray printed = output.text(), reported = errors.text();
            QVERIFY(unwritable.answered);
            QCOMPARE(boxes.m_titles, QStringList{QStringLiteral("Recording")});
            QCOMPARE(boxes.text(),
                     QStringLiteral("The movie could not be saved.\n%1: No such file or directory").arg(nowhere));
            // No progress dialog came up, so the recording failed before its first frame.
            QVERIFY(!progress.m_bShown);
            QCOMPARE(printed, QByteArray());
            QCOMPARE(reported, QByteArray());
        }
        QVERIFY(!QFileInfo::exists(nowhere));

        // The view yields no first image: warned, nothing written.
        const QString uncaptured = m_dir.filePath(QStringLiteral("uncaptured.mp4"));
        SMovieChoice third{uncaptured, 0, 320};
        // The filter replaces each captured image with an empty one, as if the view had given
        // none. It is taken off before the checks, since a failed check returns early and would
        // leave it in place for later recordings.
        MovieFrames::setCaptureFilter([](const QImage&) { return QImage(); });
        {
            CBoxCatcher boxes;
            CModalAnswer dialog(answerMovieDialog(&third));
            ui()->m_pAnimRecordB->click();
            MovieFrames::setCaptureFilter(nullptr);
            QVERIFY(third.answered);
            QCOMPARE(boxes.m_titles, QStringList{QStringLiteral("Recording")});
            QCOMPARE(boxes.text(), QStringLiteral("The view could not be captured. The 3D view may be hidden, "
                                                  "detached or too large for the available graphics memory."));
        }
        QVERIFY(!QFileInfo::exists(uncaptured));
        // After three failed recordings the bound streamline must still have its first state, and
        // the record button must be enabled.
        QVERIFY(!streamline->m_pLineDrawable->m_bAnimating);
        QCOMPARE(streamline->m_pLineDrawable->m_nAnimationType, 0);
        QVERIFY(ui()->m_pAnimRecordB->isEnabled());
    }

    void images_data()
    {
        // Type 0 stands for the selected lines without animation, 1 to 4 for the animation types.
        // The name is that of the reference image.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("highlighted lines") << 0 << "streamline-highlighted";
        QTest::newRow("streaklines") << 1 << "streamline-anim-streaklines";
        QTest::newRow("spheres on lines") << 2 << "streamline-anim-spheres-on-lines";
        QTest::newRow("dots") << 3 << "streamline-anim-dots";
        QTest::newRow("lines of spheres") << 4 << "streamline-anim-lines-of-spheres";
    }

    // The view with rows 1 and 3 highlighted, and each animation type at
    // tick 60, the block's faces hidden.
    void images()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        CStreamlineSelectable* streamline = bindNew(5);
        CMultiLineDrawable* lines = streamline->m_pLineDrawable;
        for (qint64 mask : {8, 16})
            for (ISelectable* s : SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), mask, false))
                s->setVisible(false, false);
        if (type == 0) {
            // Both picks add to the selection, as with Shift, so that the second doesn't replace
            // the first.
            QVERIFY(m_pDock->selectStreamlineAtPixel(pixelOf(DVector3D(5.0, -1.5, 0.0)), 20, true));
            QVERIFY(m_pDock->selectStreamlineAtPixel(pixelOf(DVector3D(5.0, 1.5, 0.0)), 20, true));
            QCOMPARE(selected(), (QVector<int>{1, 3}));
        } else {
            lines->m_nAnimationType = type;
            lines->setAnimating(true);
            // The tick is set directly instead of being waited for, and the display lists and
            // geometry are dropped so that the lines are built anew for it.
            lines->m_nTick = 60;
            lines->clearDisplayLists();
            lines->invalidateGeometry();
        }
        // A floating dock gives the view its full width. The camera is fitted after the wait, when
        // the view has its new size.
        m_pDock->setFloating(true);
        QTest::qWait(200);
        drawerfit::fitToBox(*drawer(), QMatrix4x4(), DVector3D(0, -3.5, -0.5), DVector3D(10, 3.5, 0.5));
        const QImage view = drawer()->grabFramebuffer();
        // The dock, the animation and the hidden items are put back before the image is checked,
        // because a failed check leaves the test there.
        m_pDock->setFloating(false);
        lines->setAnimating(false);
        for (qint64 mask : {8, 16})
            for (ISelectable* s : SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), mask, false))
                s->setVisible(true, false);
        const QString failure = checkWidgetImage(view, QStringLiteral("app"), name, 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The dock's display and animation controls, bound to a streamline.
    void dockImage()
    {
        bindNew(3);
        // Floating, the dock can be given a fixed size, so the picture doesn't depend on the
        // layout of the main window.
        m_pDock->setFloating(true);
        m_pDock->resize(460, 560);
        QTest::qWait(100);
        const QImage dock = m_pDock->grab().toImage();
        m_pDock->setFloating(false);
        const QString failure = checkWidgetImage(dock, QStringLiteral("app"), QStringLiteral("streamline-dock-display"), 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void seamlessCounts_data()
    {
        QTest::addColumn<QVector<qint64>>("speeds");
        QTest::addColumn<qint64>("skip");
        QTest::addColumn<qint64>("frames");
        // The loop closes when all cycles and the skip fit together: the cycles' least common
        // multiple, divided by what it shares with the skip. Speed 8 has a cycle of 19 ticks, so
        // skip 1 needs 19 frames.
        QTest::newRow("cycle 19 skip 1") << QVector<qint64>{8} << qint64(1) << qint64(19);
        // 19 and 2 share no factor, so the loop still takes 19 frames, which now run through 38
        // ticks or two cycles.
        QTest::newRow("cycle 19 skip 2") << QVector<qint64>{8} << qint64(2) << qint64(19);
        // A skip of a full cycle would close after one frame; the count doesn't go below 2.
        QTest::newRow("cycle 19 skip 19") << QVector<qint64>{8} << qint64(19) << qint64(2);
        // Cycles of 19 and 10 ticks meet again after 190 ticks, and 190 / 5 = 38 frames.
        QTest::newRow("cycles 19 and 10 skip 5") << QVector<qint64>{8, 17} << qint64(5) << qint64(38);
        QTest::newRow("speed 25") << QVector<qint64>{25} << qint64(1) << qint64(2);
    }
    void seamlessCounts()
    {
        QFETCH(QVector<qint64>, speeds);
        QFETCH(qint64, skip);
        QFETCH(qint64, frames);
        QCOMPARE(CStreamlineDataDock::seamlessFrameCount(speeds, skip), frames);
    }

    // Eight coprime cycles give more frames than a recording holds.
    void seamlessTooMany()
    {
        // The count itself must come out above the limit and not wrap round to something small,
        // since recordingFailures relies on it to refuse the recording.
        const qint64 count = CStreamlineDataDock::seamlessFrameCount({1, 2, 4, 6, 8, 10, 18, 16}, 1);
        QVERIFY(count > MovieFrames::nMaxFrames);
    }

    // Each tick advances every animating drawable once and asks each view
    // that shows one for one redraw, however many animate there; a view
    // without any is left alone.
    void oneRedrawPerViewPerTick()
    {
        // Last of the tests: the split leaves the view smaller while it lasts.
        qint64 index = -1;
        // The split and close slots take the pane's index, not the id of its view, so the index is
        // looked up first.
        for (COglViewer* pane : m_pWindow->getOglViewerList())
            if (pane->m_nViewId == m_nViewId)
                index = pane->m_nViewIndex;
        m_pWindow->SlotViewerSplit(index, Qt::Horizontal, VIEW_SPLIT_EMPTY, 0);
        QTRY_COMPARE(m_pWindow->getOglViewerList().size(), 2);
        // The new pane is the one with another view id. It shows no streamline, so its redraw
        // count must not move.
        COglViewer* quietPane = nullptr;
        for (COglViewer* pane : m_pWindow->getOglViewerList())
            if (pane->m_nViewId != m_nViewId)
                quietPane = pane;
        QVERIFY(quietPane);
        COpenGLDrawer* quiet = quietPane->m_pOglDrawer;
        CStreamlineSelectable* streamline = bindNew(2);
        auto* other = new CStreamlineSelectable(64, m_pCase->getId(), m_nViewId, -1, true);
        other->m_pLineDrawable->setStreamlines(fiveLines().mid(0, 1));
        other->m_pLineDrawable->m_nAnimationType = 1;
        other->m_pLineDrawable->setAnimating(true);
        ui()->m_pAnimateCB->setCurrentIndex(1);
        // The timer is stopped and the events already waiting are run, so that from here on ticks
        // come only from the direct calls below and the counts read next stay still.
        m_pDock->getAnimTimer()->stop();
        QCoreApplication::processEvents();
        const qint64 a = streamline->m_pLineDrawable->m_nTick, b = other->m_pLineDrawable->m_nTick;
        const qint64 requests = drawer()->m_nRedrawRequests, elsewhere = quiet->m_nRedrawRequests;
        for (int tick = 1; tick <= 3; ++tick) {
            m_pDock->SlotAnimTimerUpdate();
            // One more request per tick although two drawables animate in this view, while each of
            // them advances by one.
            QCOMPARE(drawer()->m_nRedrawRequests, requests + tick);
            QCOMPARE(streamline->m_pLineDrawable->m_nTick, a + tick);
            QCOMPARE(other->m_pLineDrawable->m_nTick, b + tick);
        }
        QCOMPARE(quiet->m_nRedrawRequests, elsewhere);
        ui()->m_pAnimateCB->setCurrentIndex(0);
        // Closes the second pane, so the window is back to one view.
        m_pWindow->SlotViewerClose(quietPane->m_nViewIndex);
    }
};

} // namespace tst_gl_streamlinepicking

using namespace tst_gl_streamlinepicking;
// The test class is declared in this .cpp file, so its generated meta-object code has to be
// included here, after the class, or the Q_OBJECT parts would not link.
QTEST_MAIN(TestStreamlinePicking)
#include "tst_gl_streamlinepicking.moc"
