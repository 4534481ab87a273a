// The coordinate-surface dock in the real main window on a Plot3D case of two
// blocks imported from real files: the plane's three definitions with their
// clamping and what each clears, the slider applied on release, picking and
// its cancelling, the point markers, the subjects by drop, check list and
// Delete, the warning, the binding per view and simulation, the sweep with
// its transport buttons and a recorded sweep read by ffprobe; and the dock
// and the view with its markers against reference images.
#include "app/itempanel.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "dialogs/treewidget.h"
#include "docks/coordinatesurfacedatadock.h"
#include "docks/movieframes.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/drawerfit.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "render/pointclouddrawable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/drawablemanager.h"
#include "simulation/item.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/boxcatcher.h"
#include "support/dockinput.h"
#include "support/moviefiles.h"
#include "support/peers.h"
#include "support/recordingdocumentgui.h"
#include "support/sweepcase.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "views/checklist.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "widgets/singleslider.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace dockinput;
using namespace moviefiles;

namespace
{

// Block 0 spans x 0..10, y 0..5, z 0..4 with nodes 0.5 apart; block 1
// x 0..2, y 7..9, z 0..2 with nodes 0.25 apart, so that along x both lie
// within 0..10.
const QVector<IVector3D> kDims = {IVector3D(21, 11, 9), IVector3D(9, 9, 9)};

// The case is built from this function and kDims together, so a change to either moves the ranges
// the tests compare with. The last node of block 0, (20, 10, 8), lies at (10, 5, 4); that of block
// 1, (8, 8, 8), at (2, 9, 2), its y being 0.25 * 8 + 7.
DVector3D caseNode(int block, qint64 i, qint64 j, qint64 k)
{
    const double step = block == 1 ? 0.25 : 0.5;
    return DVector3D(step * double(i), step * double(j) + (block == 1 ? 7.0 : 0.0), step * double(k));
}

// The sweep case's documents on these blocks (q1 = x² + y² + z² likewise).
CPlot3DSimulation* openCase(CMainWindow& window, qint64 viewId, const QString& folder)
{
    return sweepcase::openCase(window, viewId, folder, kDims, caseNode);
}

// Setting text on a QLineEdit emits no editingFinished, so x and y go in silently and typeInto on
// z makes the dock read three complete numbers at once. The numbers pass through QString::number
// with its six digits, so a vector given here should be short enough to survive that.
void typeVector(QLineEdit* x, QLineEdit* y, QLineEdit* z, const DVector3D& v)
{
    x->setText(QString::number(v.x));
    y->setText(QString::number(v.y));
    typeInto(z, QString::number(v.z));
}

// The texts come back in the order given, so one comparison covers several fields and a failure
// names the index that differs.
QStringList texts(std::initializer_list<QLineEdit*> edits)
{
    QStringList list;
    for (QLineEdit* edit : edits)
        list << edit->text();
    return list;
}

// A receiver of picks that is not a dock.
class COtherReceiver : public IMouseClickReceiver
{
public:
    // Empty on purpose: the test compares which receiver the window holds and sends this one no
    // pick.
    void handleMouseClick(DVector3D, IVector3D) override {}
};

// An oblique camera on the case's box with a margin round it.
void fitObliqueCamera(COpenGLDrawer* drawer)
{
    // QMatrix4x4 multiplies each new rotation on the right, so a point is turned about y first and
    // about x second; swapping the two lines gives another view and other reference images. The
    // box handed to the fit reaches at least 1 past the two blocks on every side.
    QMatrix4x4 camera;
    camera.rotate(30.0f, 1.0f, 0.0f, 0.0f);
    camera.rotate(-25.0f, 0.0f, 1.0f, 0.0f);
    drawerfit::fitToBox(*drawer, camera, DVector3D(-1.0, -1.0, -1.0), DVector3D(11.0, 10.0, 6.0));
}

// Null means either that no receiver is set or that there is no main window. pickCancelled
// compares with the dock before it expects null, which rules out the second reading there.
IMouseClickReceiver* currentReceiver()
{
    const IMainWindowBridge* window = WidgetManager()->getMainWindow();
    return window ? window->getMouseClickReceiver() : nullptr;
}

} // namespace

// One window, one dock and one case serve all tests, since building them is the costly part; the
// bound surface is made anew by init for each test and each data row. A test that changes the dock
// or the active simulation therefore has to put it back, unless cleanup does. Qt Test runs the
// slots in the order they are declared.
class TestCoordinateDock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void axisButtonOnSameNormal();
    void zeroNormalsAndOriginPoint_data();
    void zeroNormalsAndOriginPoint();
    void normalAndPoint();
    void collinearPoints();
    void noSubjects();
    void typedDistanceOutsideRange();
    void cutIntegratedBeforeThePaintIsDrawn();
    void whatEachDefinitionClears_data();
    void whatEachDefinitionClears();
    void sliderAppliesOnRelease();
    void grooveClickAppliesOnRelease();
    void numberFormats();

    void pickCancelled_data();
    void pickCancelled();
    void pickKeepsPointThroughNormalChange();
    void otherReceiverNotWithdrawn();
    void realClickPicksANode();

    void dropsAddSubjectsOnce();
    void foreignDropsChangeNothing();
    void deleteTwoRowsOneUndoStep();
    void modifyItemsFromCheckList();
    void deletedSubjectLeavesList();
    void warning_data();
    void warning();

    void sameSurfaceTwiceOnlyShows();
    void otherMaskDoesNothing();
    void lineThicknessFromTheWindow();
    void bindingPerSimulation();
    void deletingBoundSurface();
    void closeKeepsOrStopsAnimation();

    void sweepRange();
    void speedKeptAcrossRebinding();
    void pause_data();
    void pause();
    void backFiveFrames_data();
    void backFiveFrames();
    void seamlessLoopDisablesFrames();
    void sweepOverFloatNoise();
    void recordedSweep();

    void markers();
    void markersLeaveWithTheDock();
    void images();

private:
    qint64 mainSelectable(int block) const;
    QMimeData* panelDrag(const QVector<qint64>& selectableIds) const;
    CCoordinateSurfaceSelectable* makeSurface(const QVector<qint64>& subjects, const DVector3D& normal, double value);
    // Reads through m_pSurface, so it cannot be used once a test has deleted the bound surface and
    // set the pointer to null.
    CPlaneIntersector* plane() const { return m_pSurface->getIntersector(); }
    // Tests compare this with a count taken earlier in the same test, because the case's undo list
    // lives on from test to test.
    qint64 undoCount() const { return m_pCase->getUndoList().size(); }

    // Members are destroyed in reverse order, so the folders and the recording GUI, declared
    // before the window, outlive it.
    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    // Found as a child of the main window and owned by it; it must not be deleted here and is not
    // valid after cleanupTestCase resets the window.
    CCoordinateSurfaceDataDock* m_pDock = nullptr;
    CPlot3DSimulation* m_pCase = nullptr;
    // -1 until initTestCase reads the active view from the window.
    qint64 m_nViewId = -1;
    // Bound at each test: block 0 its subject, normal (1, 0, 0), value 5.
    CCoordinateSurfaceSelectable* m_pSurface = nullptr;
};

void TestCoordinateDock::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    // The modules, the recording GUI and the item panel creator are installed before the window is
    // shown and the case opened. panelDrag later depends on the manager holding a CItemPanel for
    // this case.
    installProgramModules(m_config.path(), &m_gui);
    CItemPanel::installItemPanelCreator();
    m_pWindow = showMainWindow(QSize(1100, 820));
    m_nViewId = m_pWindow->getActiveViewId();
    m_pCase = openCase(*m_pWindow, m_nViewId, m_dir.filePath(QStringLiteral("case")));
    QVERIFY(m_pCase);
    m_pDock = m_pWindow->findChild<CCoordinateSurfaceDataDock*>();
    QVERIFY(m_pDock);
    // An open case alone binds nothing: the dock starts unbound and says so in its title.
    QCOMPARE(m_pDock->windowTitle(), QStringLiteral("Coordinate Surface: Not Selected"));
    // mainSelectable answers -1 for a block it cannot find, so this stops the whole run early if
    // the import gave fewer than two blocks.
    QVERIFY(mainSelectable(0) >= 0 && mainSelectable(1) >= 0);
}

void TestCoordinateDock::init()
{
    // A fresh surface for each test, so its sweep range, speed and line thickness start from their
    // defaults whatever the test before did.
    m_pSurface = makeSurface({mainSelectable(0)}, DVector3D(1, 0, 0), 5.0);
    QVERIFY(m_pSurface);
    // Bound through the same double click a user makes, not by calling the dock. The checks after
    // it fail in init, and Qt Test then skips the test body.
    m_pSurface->doubleClicked();
    QCOMPARE(m_pDock->getBoundSelectable(), m_pSurface);
    QVERIFY(m_pDock->isVisible() && m_pDock->isEnabled());
    QCOMPARE(m_pDock->windowTitle(), QStringLiteral("Modify Coordinate Surface"));
}

// Runs after a failed test too, so it takes nothing for granted about how far the test got. It
// resets the dock's own controls, which would otherwise carry over, then the animation, then the
// surface.
void TestCoordinateDock::cleanup()
{
    m_pDock->m_pAnimRecScopeCB->setCurrentIndex(0);
    m_pDock->m_pKeepAnimOnCloseCB->setChecked(false);
    m_pDock->m_pDefinitionTabs->setCurrentIndex(0);
    m_pDock->getAnimTimer()->stop();
    // The static list is copied before the loop, so a surface that leaves the list in
    // setAnimating(false) cannot upset the iteration.
    const QVector<CCoordinateSurfaceSelectable*> animating = CCoordinateSurfaceSelectable::s_animatingSurfaces;
    for (CCoordinateSurfaceSelectable* surface : animating)
        surface->setAnimating(false);
    // A test may have removed the surface already; the manager is asked whether it still knows the
    // pointer before the surface is removed.
    if (m_pSurface && SelectableManager()->isFound(m_pSurface))
        SelectableManager()->removeSelectable(m_pSurface, true);
    m_pSurface = nullptr;
}

void TestCoordinateDock::cleanupTestCase()
{
    // The window goes first, while the views and simulations its docks refer to still exist; the
    // views follow.
    m_pWindow.reset();
    // A copy of the ids, since removeView changes the set being walked.
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    // m_gui is a member of this object, so the installed pointer is withdrawn before the object
    // dies.
    IDocumentGui::install(nullptr);
}

// Finds a block by its position in the case's item list, 0 or 1, and gives the id of its main
// selectable in the test's view. A position past the end, a missing item and a missing selectable
// all end as -1.
qint64 TestCoordinateDock::mainSelectable(int block) const
{
    CItem* item = m_pCase->getItem(m_pCase->getItemIdList(0).value(block, -1), -1);
    ISelectable* main = item ? item->getMainSelectable(m_nViewId) : nullptr;
    return main ? main->getId() : -1;
}

// Builds the drag the item panel itself would supply: it looks up the tree rows whose selectables
// have the wanted ids and hands those rows to the panel. The drop tests thus run on the panel's
// real format rather than on one made up here.
QMimeData* TestCoordinateDock::panelDrag(const QVector<qint64>& selectableIds) const
{
    auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(m_nViewId, m_pCase->getId()));
    if (!panel)
        return nullptr;
    QList<QTreeWidgetItem*> rows;
    // The iterator visits nested rows as well, so a block is found below its category heading.
    // Rows without a selectable are passed over.
    for (QTreeWidgetItemIterator it(panel->m_pCategoryTreeList); *it; ++it) {
        ISelectable* s = panel->getCategoryItemSelectable(*it);
        if (s && selectableIds.contains(s->getId()))
            rows.append(*it);
    }

    // The counts must agree, so an id with no row, or one shown in two rows, gives null and the
    // caller's check fails instead of the drop quietly carrying the wrong rows.
    return rows.size() == selectableIds.size() ? panel->supplyTreeMimeData(ItemTreeType_Category, rows) : nullptr;
}

// Makes a surface in the case and sets its subjects and plane on the model directly, past the
// dock. The dock shows these values once it is bound by a double click or refreshed with
// updateData.
CCoordinateSurfaceSelectable* TestCoordinateDock::makeSurface(const QVector<qint64>& subjects,
                                                              const DVector3D& normal, double value)
{
    // With false the new surface is left for the caller to bind; bindingPerSimulation passes true
    // and finds the dock bound to it at once. What comes back is an id, so the surface itself is
    // looked up next.
    const qint64 id = m_pCase->createCoordinateSurface(m_nViewId, false);
    auto* surface =
        dynamic_cast<CCoordinateSurfaceSelectable*>(SelectableManager()->getSelectable(m_nViewId, m_pCase->getId(), id));
    if (!surface)
        return nullptr;
    surface->getIntersector()->setSubjectIdList(subjects);
    surface->getIntersector()->setPlane(normal, value);
    return surface;
}

// ---- The plane ---------------------------------------------------------------------

void TestCoordinateDock::axisButtonOnSameNormal()
{
    // One point of three makes no plane, so these texts leave the plane alone and merely show
    // whether a button clears the fields.
    typeVector(m_pDock->m_pPoint1XE, m_pDock->m_pPoint1YE, m_pDock->m_pPoint1ZE, DVector3D(1, 2, 3));
    // The normal is (1, 0, 0) already. Pressing X again is no change of plane, so the distance and
    // the typed point have to stay.
    m_pDock->b_pCoordinateXButton->click();
    QCOMPARE(plane()->m_planeNormal.x, 1.0);
    QCOMPARE(plane()->m_dPlaneOffset, 5.0);
    QCOMPARE(texts({m_pDock->m_pPoint1XE, m_pDock->m_pPoint1YE, m_pDock->m_pPoint1ZE}), (QStringList{"1", "2", "3"}));
    // Another axis changes the plane and clears the three points.
    m_pDock->b_pCoordinateZButton->click();
    // Along z block 0 reaches only from 0 to 4, so the old distance of 5 no longer fits the range
    // of the new axis.
    QVERIFY(plane()->m_planeNormal.z == 1.0 && plane()->m_planeNormal.x == 0.0);
    QCOMPARE(plane()->m_dPlaneOffset, 4.0);   // z 0..4: clamped
    QVERIFY(m_pDock->m_pPoint1XE->text().isEmpty());
}

void TestCoordinateDock::zeroNormalsAndOriginPoint_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("Normal + Distance") << 0;
    QTest::newRow("Normal + Point") << 1;
}

void TestCoordinateDock::zeroNormalsAndOriginPoint()
{
    QFETCH(int, tab);
    m_pDock->m_pDefinitionTabs->setCurrentIndex(tab);
    // A zero vector has no direction, so on either page it is refused and the model keeps its
    // normal (1, 0, 0) and distance 5.
    if (tab == 0)
        typeVector(m_pDock->m_pXE, m_pDock->m_pYE, m_pDock->m_pZE, DVector3D(0, 0, 0));
    else
        typeVector(m_pDock->m_pNormal2XE, m_pDock->m_pNormal2YE, m_pDock->m_pNormal2ZE, DVector3D(0, 0, 0));
    QCOMPARE(plane()->m_planeNormal.x, 1.0);
    QCOMPARE(plane()->m_dPlaneOffset, 5.0);
    if (tab == 0)
        return;
    // A point at the origin is a point like any other.
    typeVector(m_pDock->m_pNormal2XE, m_pDock->m_pNormal2YE, m_pDock->m_pNormal2ZE, DVector3D(0, 1, 0));
    // Three zeros are a valid point, unlike a zero normal or empty fields. The plane with normal
    // (0, 1, 0) through the origin has distance 0.
    typeVector(m_pDock->m_pPointXE, m_pDock->m_pPointYE, m_pDock->m_pPointZE, DVector3D(0, 0, 0));
    QCOMPARE(plane()->m_planeNormal.y, 1.0);
    QCOMPARE(plane()->m_dPlaneOffset, 0.0);
}

void TestCoordinateDock::normalAndPoint()
{
    m_pDock->m_pDefinitionTabs->setCurrentIndex(1);
    // The normal is put in as text without being committed; the commit of the point below has the
    // dock read both together.
    m_pDock->m_pNormal2XE->setText(QStringLiteral("0"));
    m_pDock->m_pNormal2YE->setText(QStringLiteral("0"));
    m_pDock->m_pNormal2ZE->setText(QStringLiteral("2"));
    typeVector(m_pDock->m_pPointXE, m_pDock->m_pPointYE, m_pDock->m_pPointZE, DVector3D(1, 1, 3));
    // The distance is measured along the unit normal: (1, 1, 3) on (0, 0, 1) gives 3. Multiplying
    // by the typed normal (0, 0, 2) would give 6. The normal itself keeps its typed length of 2.
    QCOMPARE(plane()->m_dPlaneOffset, 3.0);
    QCOMPARE(plane()->m_planeNormal.z, 2.0);
    QCOMPARE(texts({m_pDock->m_pPointXE, m_pDock->m_pPointYE, m_pDock->m_pPointZE}), (QStringList{"1", "1", "3"}));
    // A plane defined on this page is written to the first page and to the computed fields too, so
    // all of them show the same plane.
    QCOMPARE(texts({m_pDock->m_pZE, m_pDock->m_pComputedNormalZE, m_pDock->m_pComputedValueE}),
             (QStringList{"2", "2", "3"}));
    QVERIFY(m_pDock->isPointKept());
}

void TestCoordinateDock::collinearPoints()
{
    m_pDock->m_pDefinitionTabs->setCurrentIndex(2);
    // (1, 1, 1), (2, 2, 2) and (4, 4, 4) lie on one line. Their edge vectors are parallel, the
    // cross product is zero, and the plane before them has to stay.
    typeVector(m_pDock->m_pPoint1XE, m_pDock->m_pPoint1YE, m_pDock->m_pPoint1ZE, DVector3D(1, 1, 1));
    typeVector(m_pDock->m_pPoint2XE, m_pDock->m_pPoint2YE, m_pDock->m_pPoint2ZE, DVector3D(2, 2, 2));
    typeVector(m_pDock->m_pPoint3XE, m_pDock->m_pPoint3YE, m_pDock->m_pPoint3ZE, DVector3D(4, 4, 4));
    QCOMPARE(plane()->m_planeNormal.x, 1.0);
    QCOMPARE(plane()->m_dPlaneOffset, 5.0);
    // Three points off one line set the plane through them.
    typeVector(m_pDock->m_pPoint3XE, m_pDock->m_pPoint3YE, m_pDock->m_pPoint3ZE, DVector3D(1, 1, 4));
    // The edges are (1, 1, 1) and (0, 0, 3) and their cross product is (3, -3, 0), so the unit
    // normal is (0.7071, -0.7071, 0) or its opposite. The check leaves the sign open. The line
    // through the first two points meets the origin, hence the distance 0.
    const DVector3D n = plane()->m_planeNormal;
    QVERIFY(std::abs(n.x + n.y) < 1e-12 && std::abs(n.z) < 1e-12 && std::abs(std::abs(n.x) - std::sqrt(0.5)) < 1e-12);
    QVERIFY(std::abs(plane()->m_dPlaneOffset) < 1e-12);
    // Typed points survive the plane they define; a refresh that cleared them would lose what the
    // user is working on.
    QCOMPARE(m_pDock->m_pPoint3ZE->text(), QStringLiteral("4"));
}

void TestCoordinateDock::noSubjects()
{
    // The list is emptied on the model, which here does not stand in for a refresh; refreshRange
    // then makes the dock work out the range again.
    plane()->setSubjectIdList({});
    m_pDock->refreshRange();
    // Without subjects the range is an inverted one, 1 to 0, and the distance of 5 lands on its
    // minimum, 1. There is nothing to miss, so no warning shows.
    QCOMPARE(plane()->m_dPlaneOffset, 1.0);
    QCOMPARE(texts({m_pDock->m_pPlaneMinE, m_pDock->m_pPlaneCurE, m_pDock->m_pPlaneMaxE}),
             (QStringList{"1", "1", "0"}));
    QVERIFY(m_pDock->m_pNoIntersectionWarningLabel->isHidden());
}

void TestCoordinateDock::typedDistanceOutsideRange()
{
    QCOMPARE(texts({m_pDock->m_pPlaneMinE, m_pDock->m_pPlaneMaxE}), (QStringList{"0", "10"}));
    // A typed distance is taken as it is, even past the end of the range, and answered with the
    // warning. Clamping happens when the range is worked out again, as the drop below shows.
    typeInto(m_pDock->m_pPlaneCurE, QStringLiteral("12"));
    QCOMPARE(plane()->m_dPlaneOffset, 12.0);
    // isVisibleTo asks whether the label would show if the dock did, so the answer does not depend
    // on the dock being on screen.
    QVERIFY(m_pDock->m_pNoIntersectionWarningLabel->isVisibleTo(m_pDock));
    // Adding block 1 (x 0..2) refreshes the range, which stays 0..10.
    QMimeData* drag = panelDrag({mainSelectable(1)});
    QVERIFY(drag);
    dropOn(m_pDock->m_pItemList, drag);
    QCOMPARE(plane()->m_subjectIdList.size(), 2);
    // The typed 12 is brought back to the end of the refreshed range, 10, in the model as well as
    // in the field.
    QCOMPARE(plane()->m_dPlaneOffset, 10.0);
    QCOMPARE(m_pDock->m_pPlaneCurE->text(), QStringLiteral("10"));
}

void TestCoordinateDock::cutIntegratedBeforeThePaintIsDrawn()
{
    // A flux item on the surface integrates over the new cut as soon as the
    // plane moves, before the view paints: the view draws that cut all the
    // same, not the one before.
    COglViewer* viewer = m_pWindow->getOglViewerList().value(0);
    QVERIFY(viewer);
    IDrawable* drawable = m_pSurface->getDrawableList(false).value(0);
    QVERIFY(drawable);
    // Draws the cut at 5 first, so the drawable really holds an old cut that the later paints have
    // to replace.
    viewer->m_pOglDrawer->grabFramebuffer();
    QCOMPARE(drawable->getXYZMinimum().x, 5.0);
    const qint64 density = sweepcase::densityVariable(m_pCase);
    const double timeCode = SimulationManager()->getSimulationTimeCode(m_nViewId, m_pCase->getId(), false);
    // Two distances in a row, so the second pass starts from a cut that was itself integrated
    // before it was painted.
    for (const QString& distance : {QStringLiteral("2"), QStringLiteral("7.5")}) {
        typeInto(m_pDock->m_pPlaneCurE, distance);
        // Integrating works out the cut before the view has painted. If that marked the surface as
        // up to date for the view too, the grab below would still show the previous cut.
        const SScalarIntegral flux = m_pSurface->integrateScalar(density, -1, -1, -1, timeCode);
        QVERIFY(std::fabs(flux.area - 20.0) < 1e-9);   // block 0 is 5 by 4 across x
        viewer->m_pOglDrawer->grabFramebuffer();
        // Across x the cut is flat, so both ends of the drawable's x range must equal the typed
        // distance.
        QCOMPARE(drawable->getXYZMinimum().x, distance.toDouble());
        QCOMPARE(drawable->getXYZMaximum().x, distance.toDouble());
    }
}

// The columns are the definition applied, then what must be left of the kept point and of the
// three typed points.
void TestCoordinateDock::whatEachDefinitionClears_data()
{
    QTest::addColumn<int>("definition");
    QTest::addColumn<bool>("pointKept");
    QTest::addColumn<bool>("threePointsKept");
    QTest::newRow("Normal + Distance: both cleared") << 0 << false << false;
    QTest::newRow("Normal + Point: point kept, three points cleared") << 1 << true << false;
    QTest::newRow("3 Points: point cleared, three points kept") << 2 << false << true;
    QTest::newRow("a refresh from the model: both cleared") << 3 << false << false;
}

void TestCoordinateDock::whatEachDefinitionClears()
{
    QFETCH(int, definition);
    QFETCH(bool, pointKept);
    QFETCH(bool, threePointsKept);
    // Start with a kept point and three points typed.
    m_pDock->m_pDefinitionTabs->setCurrentIndex(1);
    // The point goes in first because committing it clears the three points; they are filled
    // afterwards.
    typeVector(m_pDock->m_pPointXE, m_pDock->m_pPointYE, m_pDock->m_pPointZE, DVector3D(4, 1, 1));
    QVERIFY(m_pDock->isPointKept());
    // Set as text without a commit, so the dock does not act on them and the kept point stays for
    // the step under test.
    m_pDock->m_pPoint1XE->setText(QStringLiteral("1"));
    m_pDock->m_pPoint2XE->setText(QStringLiteral("2"));
    m_pDock->m_pPoint3XE->setText(QStringLiteral("3"));
    switch (definition) {
    case 0:
        typeInto(m_pDock->m_pPlaneCurE, QStringLiteral("6"));
        break;
    case 1:
        // The Y button of the second page keeps the point (4, 1, 1) and changes the normal to (0,
        // 1, 0), which gives the distance 1 checked at the end.
        m_pDock->b_pTab2YButton->click();
        break;
    case 2:
        typeVector(m_pDock->m_pPoint1XE, m_pDock->m_pPoint1YE, m_pDock->m_pPoint1ZE, DVector3D(7, 0, 0));
        typeVector(m_pDock->m_pPoint2XE, m_pDock->m_pPoint2YE, m_pDock->m_pPoint2ZE, DVector3D(7, 1, 0));
        typeVector(m_pDock->m_pPoint3XE, m_pDock->m_pPoint3YE, m_pDock->m_pPoint3ZE, DVector3D(7, 0, 1));
        // All three points have x = 7. The absolute value leaves open which way the normal
        // computed from them points.
        QCOMPARE(std::abs(plane()->m_dPlaneOffset), 7.0);
        break;
    default:
        m_pDock->updateData();
        break;
    }
    QCOMPARE(m_pDock->isPointKept(), pointKept);
    QCOMPARE(!m_pDock->m_pPoint1XE->text().isEmpty(), threePointsKept);
    if (definition == 1)   // the plane moves through the kept point
        QCOMPARE(plane()->m_dPlaneOffset, 1.0);
}

void TestCoordinateDock::sliderAppliesOnRelease()
{
    // The slider's signals are emitted by hand. Changed stands for a drag still going on: it
    // updates the text, while the model keeps 5, so the cut is not worked out again for every step
    // of the mouse.
    emit m_pDock->m_pPlaneSlider->Changed(7.25);
    QCOMPARE(m_pDock->m_pPlaneCurE->text(), QStringLiteral("7.25"));
    QCOMPARE(plane()->m_dPlaneOffset, 5.0);
    // The release applies the value last reported by Changed, not the argument, which is the
    // handle's index.
    emit m_pDock->m_pPlaneSlider->HandleReleased(0);
    QCOMPARE(plane()->m_dPlaneOffset, 7.25);
    QCOMPARE(m_pDock->m_pComputedValueE->text(), QStringLiteral("7.25"));
    // A release without a drag changes nothing.
    emit m_pDock->m_pPlaneSlider->HandleReleased(0);
    QCOMPARE(plane()->m_dPlaneOffset, 7.25);
}

void TestCoordinateDock::grooveClickAppliesOnRelease()
{
    // A real click on the groove right of the handle (at 5): a page, a
    // tenth of the range 0 to 10, applied as the button is released.
    CSingleSlider* slider = m_pDock->m_pPlaneSlider;
    // The click lands 10 pixels from the right end, well away from the handle in the middle, so it
    // pages instead of taking hold of the handle.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() - 10, slider->height() / 2));
    QCOMPARE(slider->getHandleValue(0), 6.0);
    QCOMPARE(plane()->m_dPlaneOffset, 6.0);
    QCOMPARE(m_pDock->m_pPlaneCurE->text(), QStringLiteral("6"));
}

void TestCoordinateDock::numberFormats()
{
    const double third = 10.0 / 3.0;
    // Seventeen digits are enough to bring a double back exactly, so the model holds the same 10/3
    // as this test.
    typeInto(m_pDock->m_pPlaneCurE, QString::number(third, 'g', 17));
    QCOMPARE(m_pDock->m_pComputedValueE->text(), QString::number(third, 'g', 20));
    // Twenty digits and the decimal point. Text this long does not fit its field, so the cursor
    // has to stand at 0 for the leading digits to be seen.
    QCOMPARE(m_pDock->m_pComputedValueE->text().size(), 21);
    QCOMPARE(m_pDock->m_pComputedValueE->cursorPosition(), 0);
    // From the slider the distance reads to the place of the sixth digit
    // of the range's larger end, 10.
    emit m_pDock->m_pPlaneSlider->Changed(third);
    // Six digits of 10 reach the fourth decimal, 10.0000, so 10/3 reads 3.3333 here.
    QCOMPARE(m_pDock->m_pPlaneCurE->text(), QStringLiteral("3.3333"));
    // A distance the dock sets (here from the slider) and its range read to
    // six digits, whole in their fields.
    emit m_pDock->m_pPlaneSlider->Changed(0.1 + 0.05);
    emit m_pDock->m_pPlaneSlider->HandleReleased(0);
    QCOMPARE(plane()->m_dPlaneOffset, 0.1 + 0.05);
    QCOMPARE(m_pDock->m_pPlaneCurE->text(), QStringLiteral("0.15"));
    m_pDock->refreshRange();
    QCOMPARE(m_pDock->m_pPlaneCurE->text(), QStringLiteral("0.15"));
    // Compares the drawn width of each text with its field, so none of the three is cut off at the
    // dock's real size.
    for (CLineEdit* field : {m_pDock->m_pPlaneMinE, m_pDock->m_pPlaneCurE, m_pDock->m_pPlaneMaxE})
        QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) < field->width() - 8, qPrintable(field->text()));
    // Leaving the field as the dock wrote it keeps the exact distance.
    emit m_pDock->m_pPlaneCurE->editingFinished();
    QCOMPARE(plane()->m_dPlaneOffset, 0.1 + 0.05);
}

// ---- Picking -----------------------------------------------------------------------

void TestCoordinateDock::pickCancelled_data()
{
    // Each row is one way for a pending pick to lose its place; all of them must leave the window
    // without a receiver.
    QTest::addColumn<int>("how");
    QTest::newRow("page change") << 0;
    QTest::newRow("rebinding") << 1;
    QTest::newRow("hiding") << 2;
    QTest::newRow("closing") << 3;
}

void TestCoordinateDock::pickCancelled()
{
    QFETCH(int, how);
    m_pDock->m_pDefinitionTabs->setCurrentIndex(2);
    m_pDock->m_pPoint2PickB->click();
    QVERIFY(m_pDock->isPickPending());
    // The dock is cast to the receiver interface because QCOMPARE wants the same type on both
    // sides, and because the pointer to a base class may differ from the pointer to the dock.
    QCOMPARE(currentReceiver(), static_cast<IMouseClickReceiver*>(m_pDock));
    CCoordinateSurfaceSelectable* other = nullptr;
    switch (how) {
    case 0:
        m_pDock->m_pDefinitionTabs->setCurrentIndex(0);
        break;
    case 1:
        // A second surface on block 1, across y at 8, takes the dock away from the one the pick
        // was meant for.
        other = makeSurface({mainSelectable(1)}, DVector3D(0, 1, 0), 8.0);
        other->doubleClicked();
        break;
    case 2:
        m_pDock->m_pCloseB->click();
        break;
    default:
        m_pDock->close();
        break;
    }
    QVERIFY(!m_pDock->isPickPending());
    QCOMPARE(currentReceiver(), nullptr);
    // A pick arriving anyway goes nowhere.
    m_pDock->handleMouseClick(DVector3D(1, 2, 3), IVector3D(0, 0, 0));
    QVERIFY(m_pDock->m_pPoint2XE->text().isEmpty());
    // cleanup removes m_pSurface alone, so a further surface is removed by the test that made it.
    if (other)
        SelectableManager()->removeSelectable(other, true);
}

void TestCoordinateDock::pickKeepsPointThroughNormalChange()
{
    m_pDock->m_pDefinitionTabs->setCurrentIndex(1);
    m_pDock->m_pPickPointB->click();
    // The pick is delivered directly, without a mouse; realClickPicksANode covers the way through
    // the window. With the normal (1, 0, 0) the point (2, 1, 1) gives the distance 2.
    m_pDock->handleMouseClick(DVector3D(2, 1, 1), IVector3D(0, 0, 0));
    // One click ends the pick: the dock gives up its place as receiver, so the next click in the
    // view is an ordinary one.
    QCOMPARE(currentReceiver(), nullptr);
    QVERIFY(m_pDock->isPointKept());
    QCOMPARE(plane()->m_dPlaneOffset, 2.0);
    typeVector(m_pDock->m_pNormal2XE, m_pDock->m_pNormal2YE, m_pDock->m_pNormal2ZE, DVector3D(1, 1, 0));
    // The kept point stays on the plane as the normal turns: (2, 1, 1) on (1, 1, 0) divided by the
    // square root of 2 is 3 / 1.4142, about 2.1213.
    QVERIFY(std::abs(plane()->m_dPlaneOffset - 3.0 / std::sqrt(2.0)) < 1e-12);
    QCOMPARE(texts({m_pDock->m_pPointXE, m_pDock->m_pPointYE, m_pDock->m_pPointZE}), (QStringList{"2", "1", "1"}));
    // A change from "Normal + Distance" shows the plane's point nearest the origin again.
    m_pDock->b_pCoordinateYButton->click();
    QVERIFY(!m_pDock->isPointKept());
    // For the normal (0, 1, 0) the point nearest the origin is (0, distance, 0), written with
    // twenty digits like the other computed values.
    QCOMPARE(texts({m_pDock->m_pPointXE, m_pDock->m_pPointYE}),
             (QStringList{"0", QString::number(plane()->m_dPlaneOffset, 'g', 20)}));
}

void TestCoordinateDock::otherReceiverNotWithdrawn()
{
    m_pDock->m_pDefinitionTabs->setCurrentIndex(1);
    m_pDock->m_pPickPointB->click();
    COtherReceiver other;
    // Another receiver takes over while the dock's pick is still pending. Cancelling that pick may
    // clear the window's receiver only if it is still the dock itself.
    m_pWindow->SlotMouseClickReceiver(&other);
    QCOMPARE(currentReceiver(), static_cast<IMouseClickReceiver*>(&other));
    m_pDock->m_pDefinitionTabs->setCurrentIndex(2);
    QVERIFY(!m_pDock->isPickPending());
    QCOMPARE(currentReceiver(), static_cast<IMouseClickReceiver*>(&other));
    // The other receiver is a local object, so the window must let go of it before the test
    // returns.
    m_pWindow->SlotMouseClickReceiver(nullptr);
}

void TestCoordinateDock::realClickPicksANode()
{
    // The corner node (10, 5, 4) of block 0 where the view draws it, clicked
    // through the window system.
    COglViewer* viewer = m_pWindow->getOglViewerList().value(0);
    QVERIFY(viewer);
    COpenGLDrawer* drawer = viewer->m_pOglDrawer;
    m_pDock->m_pDefinitionTabs->setCurrentIndex(1);
    m_pDock->m_pPickPointB->click();
    QApplication::processEvents();
    QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(m_pDock));
    fitObliqueCamera(drawer);
    const DVector3D node(10.0, 5.0, 4.0);
    // Repeats the drawer's projection by hand: the view matrix brings the node to eye coordinates,
    // and the left, right, bottom and top of the orthographic view map those to pixels.
    const QVector3D eye = drawer->m_matView.map(QVector3D(float(node.x), float(node.y), float(node.z)));
    const double x = (eye.x() - drawer->m_dLeft) / (drawer->m_dRight - drawer->m_dLeft) * drawer->width();
    // Widget coordinates grow downwards and eye coordinates upwards, hence the 1 minus: a node at
    // the top edge comes out at y = 0.
    const double y = (1.0 - (eye.y() - drawer->m_dBottom) / (drawer->m_dTop - drawer->m_dBottom)) * drawer->height();
    const QPoint pixel(int(std::lround(x)), int(std::lround(y)));
    // The events go to the top-level window and not to the drawer, so Qt itself finds the widget
    // under the point as it does for a real mouse.
    QWindow* window = m_pWindow->windowHandle();
    const QPoint inWindow = drawer->mapTo(m_pWindow.get(), pixel);
    // The real cursor is moved as well, so anything that asks QCursor for the position agrees with
    // the events sent.
    QCursor::setPos(drawer->mapToGlobal(pixel));
    QTest::qWait(20);
    QTest::mouseMove(window, inWindow);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    // Retried while the event loop runs, as the pick need not be finished when the release event
    // returns.
    QTRY_VERIFY(!m_pDock->isPickPending());
    DVector3D picked;
    QVERIFY(m_pDock->tryParseVector(m_pDock->m_pPointXE, m_pDock->m_pPointYE, m_pDock->m_pPointZE, picked, false));
    // A node of the block at the click: the one aimed at or a neighbour
    // that the view draws on the same pixels.
    const auto onGrid = [](double v) { return std::abs(v * 2.0 - std::round(v * 2.0)) < 1e-9; };
    QVERIFY2(onGrid(picked.x) && onGrid(picked.y) && onGrid(picked.z) && std::abs(picked.x - node.x) <= 0.5
                 && std::abs(picked.y - node.y) <= 0.5 && std::abs(picked.z - node.z) <= 0.5,
             qPrintable(QStringLiteral("picked %1 %2 %3").arg(picked.x).arg(picked.y).arg(picked.z)));
    QCOMPARE(m_pWindow->getMouseClickReceiver(), nullptr);
    // The normal is (1, 0, 0), so the distance is the picked x, whichever of the allowed nodes was
    // hit.
    QCOMPARE(plane()->m_dPlaneOffset, picked.x);
}

// ---- Subjects ------------------------------------------------------------------------

void TestCoordinateDock::dropsAddSubjectsOnce()
{
    // Block 0 is a subject already, so the first drop adds block 1 alone and the second adds
    // nothing. The order and the number of rows must be the same after both.
    for (int n = 0; n < 2; ++n) {
        QMimeData* drag = panelDrag({mainSelectable(0), mainSelectable(1)});
        QVERIFY(drag);
        dropOn(m_pDock->m_pItemList, drag);
        QCOMPARE(plane()->m_subjectIdList, (QVector<qint64>{mainSelectable(0), mainSelectable(1)}));
        QCOMPARE(m_pDock->m_pItemList->rowCount(), 2);
    }
    QVERIFY(m_pDock->m_pItemList->item(0, 0)->text().startsWith(QStringLiteral("Zone")) ||
            !m_pDock->m_pItemList->item(0, 0)->text().isEmpty());
}

void TestCoordinateDock::foreignDropsChangeNothing()
{
    // The surface starts with block 0, and each foreign payload names or stands for something
    // else, so a drop accepted by mistake would show as a change.
    const QVector<qint64> before = plane()->m_subjectIdList;
    CIdDragPayload other;
    other.m_nViewId = m_nViewId;
    // Another simulation's id with everything else valid for this case, so the id is the one
    // reason to refuse the drop.
    other.m_nSimulationId = m_pCase->getId() + 1000;
    other.m_itemIdList << m_pCase->getItemIdList(0).value(1);
    other.m_categoryList << 1;
    other.m_selectableIdList << mainSelectable(1);
    dropOn(m_pDock->m_pItemList, other.toMimeData());
    // Now the simulation is right, but the item and category lists are empty while one selectable
    // id is left: lists of unequal length must not be read as a row.
    CIdDragPayload empty = other;
    empty.m_nSimulationId = m_pCase->getId();
    empty.m_itemIdList.clear();
    empty.m_categoryList.clear();
    dropOn(m_pDock->m_pItemList, empty.toMimeData());
    // Rows dragged from an ordinary tree, with no ids of a case behind them.
    CPlainTree tree;
    tree.setColumnCount(2);
    auto* row = new QTreeWidgetItem(&tree, QStringList{"a", "b"});
    dropOn(m_pDock->m_pItemList, tree.payloadOf({row}));
    // Cut short: the reader must stop at the bytes' end.
    QByteArray bytes = empty.toByteArray();
    auto* truncated = new QMimeData;
    // The right format name on a payload five bytes short, so the dock recognises the type and
    // meets the damage while reading it.
    truncated->setData(CIdDragPayload::mimeType(), bytes.left(bytes.size() - 5));
    dropOn(m_pDock->m_pItemList, truncated);
    QCOMPARE(plane()->m_subjectIdList, before);
    QCOMPARE(m_pDock->m_pItemList->rowCount(), 1);
}

void TestCoordinateDock::deleteTwoRowsOneUndoStep()
{
    // Set on the model and then pulled into the table with updateData, so the undo count taken
    // below is not touched by a drop.
    plane()->setSubjectIdList({mainSelectable(0), mainSelectable(1)});
    m_pDock->updateData();
    QCOMPARE(m_pDock->m_pItemList->rowCount(), 2);
    const qint64 before = undoCount();
    CTableWidget* table = m_pDock->m_pItemList;
    // Both rows are selected and the table has the focus, as Delete acts on the selection of the
    // focused list.
    table->selectAll();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Delete);
    QTRY_COMPARE(plane()->m_subjectIdList.size(), 0);
    // Two rows go in one step, so a single undo brings both back; removing them one by one would
    // leave two entries.
    QCOMPARE(undoCount() - before, qint64(1));
    QCOMPARE(table->rowCount(), 0);
}

void TestCoordinateDock::modifyItemsFromCheckList()
{
    bool listed = false;
    // Set up before the action is triggered, since the check list is modal and trigger does not
    // return until it is closed. A window of another type is closed at once, so the test fails on
    // listed instead of hanging.
    CModalAnswer answer([&listed](QWidget* window) {
        auto* list = qobject_cast<CCheckList*>(window);
        if (!list) {
            window->close();
            return;
        }
        listed = list->windowTitle() == QStringLiteral("Modify Coordinate Surface");
        // Ticks every row, nested ones included, whatever the list offers; that is why the result
        // is tested with contains and not against an exact list.
        for (QTreeWidgetItemIterator it(list->m_pTreeWidget); *it; ++it)
            (*it)->setCheckState(0, Qt::Checked);
        list->m_pOKB->click();
    });
    const qint64 before = undoCount();
    m_pDock->actionModify_Items->trigger();
    QVERIFY(answer.m_answered && listed);
    const QVector<qint64> subjects = plane()->m_subjectIdList;
    QVERIFY(subjects.contains(mainSelectable(0)) && subjects.contains(mainSelectable(1)));
    QCOMPARE(m_pDock->m_pItemList->rowCount(), subjects.size());
    // Changing the subjects through the check list leaves no undo step, unlike Delete in the
    // table.
    QCOMPARE(undoCount(), before);
    QVERIFY(m_pDock->m_pItemList->actions().contains(m_pDock->actionModify_Items));
}

void TestCoordinateDock::deletedSubjectLeavesList()
{
    CItem* item = m_pCase->getItem(m_pCase->getItemIdList(0).value(0), -1);
    // A face of block 0, parented to the block's main selectable, serves as a second subject that
    // can be deleted without touching the imported block itself.
    auto* face = new CSurfaceSelectable(1, m_pCase->getId(), m_nViewId, item->getItemId(), DIRECTION_K, 3,
                                        IVector3D(1, 1, 1), item->getDimension(), true);
    face->setParent(item->getMainSelectable(m_nViewId), true);
    QVERIFY(face->getCanAddToCoordinateSurface());
    plane()->addSubjectId(face->getId());
    m_pDock->updateData();
    QCOMPARE(m_pDock->m_pItemList->rowCount(), 2);
    SelectableManager()->removeSelectable(face, true);
    // No updateData comes after the removal: the dock has to drop the row on its own, or it would
    // keep the id of a selectable that no longer exists.
    QCOMPARE(m_pDock->getRowSubjectIdList(), QVector<qint64>{mainSelectable(0)});
    QCOMPARE(m_pDock->m_pItemList->rowCount(), 1);
}

void TestCoordinateDock::warning_data()
{
    QTest::addColumn<bool>("subjects");
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("shown");
    // Block 0 covers 0 to 10 across x, so 5 cuts it while 11 and -1 miss it on either side.
    // Without subjects there is nothing to miss and the warning stays away.
    QTest::newRow("no subjects") << false << 5.0 << false;
    QTest::newRow("subjects, plane through them") << true << 5.0 << false;
    QTest::newRow("subjects, plane past them") << true << 11.0 << true;
    QTest::newRow("subjects, plane before them") << true << -1.0 << true;
}

void TestCoordinateDock::warning()
{
    QFETCH(bool, subjects);
    QFETCH(double, distance);
    QFETCH(bool, shown);
    if (!subjects) {
        // Done before the distance is typed, so the warning is judged against the empty list.
        plane()->setSubjectIdList({});
        m_pDock->updateData();
    }
    typeInto(m_pDock->m_pPlaneCurE, QString::number(distance));
    QCOMPARE(m_pDock->m_pNoIntersectionWarningLabel->isVisibleTo(m_pDock), shown);
}

// ---- Binding -------------------------------------------------------------------------

void TestCoordinateDock::sameSurfaceTwiceOnlyShows()
{
    // Text that no refresh would write. If binding the same surface again reloaded the dock, it
    // would be replaced by the distance, and a user's unfinished entry would be lost the same way.
    m_pDock->m_pPlaneCurE->setText(QStringLiteral("typed"));
    m_pDock->hide();
    m_pSurface->doubleClicked();
    QVERIFY(m_pDock->isVisible());
    QCOMPARE(m_pDock->m_pPlaneCurE->text(), QStringLiteral("typed"));
}

void TestCoordinateDock::otherMaskDoesNothing()
{
    CItem* item = m_pCase->getItem(m_pCase->getItemIdList(0).value(0), -1);
    // A selectable of another type than the dock is for. Its double click must leave the dock
    // bound, visible and silent.
    auto* face = new CSurfaceSelectable(1, m_pCase->getId(), m_nViewId, item->getItemId(), DIRECTION_K, 3,
                                        IVector3D(1, 1, 1), item->getDimension(), true);
    // The count shows that the dock does not ask the other docks to close for a selectable it does
    // not handle.
    QSignalSpy closes(m_pDock, SIGNAL(SignalCloseExcept(QWidget*)));
    m_pDock->SlotSelectableDoubleClicked(face);
    QCOMPARE(closes.count(), 0);
    QCOMPARE(m_pDock->getBoundSelectable(), m_pSurface);
    QVERIFY(m_pDock->isVisible());
    SelectableManager()->removeSelectable(face, true);
}

void TestCoordinateDock::lineThicknessFromTheWindow()
{
    m_pSurface->setLineThickness(3.5, false);
    // The main window reaches the dock by the method's name.
    QVERIFY(QMetaObject::invokeMethod(m_pDock, "UpdateLineThicknessInCoordinateSurfaceDataDock"));
    QCOMPARE(m_pDock->m_pLineThicknessCoordinateSurfaceE->value(), 3.5);
    // The other direction: a value entered in the dock goes to the bound surface.
    m_pDock->m_pLineThicknessCoordinateSurfaceE->setValue(2.5);
    QCOMPARE(m_pSurface->getLineThickness(), 2.5);
}

void TestCoordinateDock::bindingPerSimulation()
{
    // Opening a second case makes it the active one. It has no coordinate surface yet, so the dock
    // has to let go of the first case's surface and show empty fields.
    CPlot3DSimulation* second = openCase(*m_pWindow, m_nViewId, m_dir.filePath(QStringLiteral("second")));
    QVERIFY(second);
    QVERIFY(!m_pDock->getBoundSelectable());
    QVERIFY(!m_pDock->isEnabled());
    QCOMPARE(m_pDock->windowTitle(), QStringLiteral("Coordinate Surface: Not Selected"));
    QCOMPARE(texts({m_pDock->m_pPlaneMinE, m_pDock->m_pPlaneCurE, m_pDock->m_pPlaneMaxE}),
             (QStringList{"0", "", "0"}));
    // Passing true binds the dock to the new surface, with no double click needed.
    const qint64 otherId = second->createCoordinateSurface(m_nViewId, true);
    QCOMPARE(m_pDock->getSelectableId(), otherId);
    // The manager only stores the active id; the window's slot tells the docks. The two calls go
    // together wherever this file switches simulations.
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
    m_pWindow->SlotActiveSimulationChanged();
    // The dock remembers a surface for each simulation and comes back to it without a double
    // click, with its distance loaded again.
    QCOMPARE(m_pDock->getBoundSelectable(), m_pSurface);
    QCOMPARE(m_pDock->m_pPlaneCurE->text(), QStringLiteral("5"));
    SimulationManager()->setActiveSimulationId(m_nViewId, second->getId());
    m_pWindow->SlotActiveSimulationChanged();
    QCOMPARE(m_pDock->getSelectableId(), otherId);
    // The second case stays (taking a document out of a window with item
    // panels is not this test's business), its coordinate surface goes.
    SelectableManager()->removeSelectable(SelectableManager()->getSelectable(m_nViewId, second->getId(), otherId), true);
    QVERIFY(!m_pDock->getBoundSelectable());
    // The first case is made active and its surface bound again, because the tests after this one
    // work on m_pCase.
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
    m_pWindow->SlotActiveSimulationChanged();
    m_pSurface->doubleClicked();
    QCOMPARE(m_pDock->getBoundSelectable(), m_pSurface);
}

void TestCoordinateDock::deletingBoundSurface()
{
    SelectableManager()->removeSelectable(m_pSurface, true);
    // Cleared at once, so neither plane() nor cleanup can reach the deleted surface.
    m_pSurface = nullptr;
    QVERIFY(!m_pDock->getBoundSelectable());
    QVERIFY(m_pDock->isHidden());
    QCOMPARE(m_pDock->windowTitle(), QStringLiteral("Coordinate Surface: Not Selected"));
    QCOMPARE(m_pDock->m_pItemList->rowCount(), 0);
}

void TestCoordinateDock::closeKeepsOrStopsAnimation()
{
    // Index 1 of the box animates forward, 2 backward, and 0 is no animation.
    m_pDock->m_pAnimateCB->setCurrentIndex(1);
    // The timer's slot is called by hand so the step does not depend on the clock. One tick moves
    // the plane by 0.4, from 5 to 5.4.
    m_pDock->SlotAnimTimerUpdate();
    QVERIFY(m_pSurface->m_bAnimating && plane()->m_dPlaneOffset != 5.0);
    // The title bar's close hides the dock window only.
    m_pDock->close();
    // The title bar's close is not an end of work on the surface: binding, animation and timer all
    // go on behind the hidden dock.
    QVERIFY(m_pSurface->m_bAnimating && m_pDock->getAnimTimer()->isActive());
    QCOMPARE(m_pDock->getBoundSelectable(), m_pSurface);
    m_pSurface->doubleClicked();
    // Close with "Keep animation" keeps it, without stops it and puts the plane back.
    m_pDock->m_pKeepAnimOnCloseCB->setChecked(true);
    m_pDock->m_pCloseB->click();
    QVERIFY(m_pSurface->m_bAnimating);
    m_pSurface->doubleClicked();
    m_pDock->m_pKeepAnimOnCloseCB->setChecked(false);
    m_pDock->m_pCloseB->click();
    QVERIFY(!m_pSurface->m_bAnimating && !m_pDock->getAnimTimer()->isActive());
    // The plane returns to where it stood before the animation, 5, although the dock was closed
    // and reopened twice in between.
    QCOMPARE(plane()->m_dPlaneOffset, 5.0);
}

// ---- Sweep ---------------------------------------------------------------------------

void TestCoordinateDock::sweepRange()
{
    // Until the user sets it, the sweep covers the whole range of the subjects.
    QCOMPARE(texts({m_pDock->m_pAnimMinE, m_pDock->m_pAnimMaxE}), (QStringList{"0", "10"}));
    typeInto(m_pDock->m_pAnimMaxE, QStringLiteral("4"));
    QCOMPARE(m_pSurface->m_dSweepMax, 4.0);
    // A start above the end is refused and the field shows the start again.
    typeInto(m_pDock->m_pAnimMinE, QStringLiteral("4.5"));
    QCOMPARE(m_pSurface->m_dSweepMin, 0.0);
    QCOMPARE(m_pDock->m_pAnimMinE->text(), QStringLiteral("0"));
    typeInto(m_pDock->m_pAnimMinE, QStringLiteral("2"));
    QCOMPARE(m_pSurface->m_dSweepMin, 2.0);
    // Below the slider's minimum: the minimum.
    typeInto(m_pDock->m_pAnimMinE, QStringLiteral("-3"));
    QCOMPARE(m_pSurface->m_dSweepMin, 0.0);
    // Above the slider's maximum: the maximum.
    typeInto(m_pDock->m_pAnimMaxE, QStringLiteral("25"));
    QCOMPARE(m_pSurface->m_dSweepMax, 10.0);
    // Text that is no number changes nothing, and the field goes back to the end in force.
    typeInto(m_pDock->m_pAnimMaxE, QStringLiteral("junk"));
    QCOMPARE(m_pSurface->m_dSweepMax, 10.0);
    QCOMPARE(m_pDock->m_pAnimMaxE->text(), QStringLiteral("10"));
}

void TestCoordinateDock::speedKeptAcrossRebinding()
{
    // The spin box stops at 25, so 30 reaches the surface as 25.
    m_pDock->m_pAnimSpeedSB->setValue(30);
    QCOMPARE(m_pSurface->m_nSweepSpeed, qint64(25));
    m_pDock->m_pAnimSpeedSB->setValue(3);
    QCOMPARE(m_pSurface->m_nSweepSpeed, qint64(3));
    CCoordinateSurfaceSelectable* other = makeSurface({mainSelectable(1)}, DVector3D(0, 1, 0), 8.0);
    other->doubleClicked();
    // The speed belongs to the surface and not to the dock: a new surface shows the default 8, and
    // the first one gets its 3 back when bound again.
    QCOMPARE(m_pDock->m_pAnimSpeedSB->value(), 8);
    m_pSurface->doubleClicked();
    QCOMPARE(m_pDock->m_pAnimSpeedSB->value(), 3);
    SelectableManager()->removeSelectable(other, true);
}

void TestCoordinateDock::pause_data()
{
    QTest::addColumn<int>("scope");
    QTest::newRow("This surface only: back where it started") << 0;
    QTest::newRow("All animating surfaces: frozen in place") << 1;
}

void TestCoordinateDock::pause()
{
    QFETCH(int, scope);
    m_pDock->m_pAnimRecScopeCB->setCurrentIndex(scope);
    // Backward, so that Play has a direction to restore that is not simply the first in the box.
    m_pDock->m_pAnimateCB->setCurrentIndex(2);
    for (int tick = 0; tick < 3; ++tick)
        m_pDock->SlotAnimTimerUpdate();
    const double moved = plane()->m_dPlaneOffset;
    // At speed 8 over a range of 10 a tick moves 8 * 0.05 = 0.4, so three ticks go from 5 to 3.8.
    QVERIFY(std::abs(moved - (5.0 - 3 * 8 * 0.05)) < 1e-9);
    m_pDock->m_pAnimPauseB->click();
    QCOMPARE(m_pDock->m_pAnimateCB->currentIndex(), 0);
    QVERIFY(!m_pDock->getAnimTimer()->isActive());
    // With the scope on this surface Pause ends its animation and puts the plane back; with all
    // surfaces it merely stops the timer, so each surface stays animating where it is.
    QCOMPARE(m_pSurface->m_bAnimating, scope == 1);
    QCOMPARE(plane()->m_dPlaneOffset, scope == 1 ? moved : 5.0);
    // Play resumes backward.
    m_pDock->m_pAnimPlayB->click();
    QCOMPARE(m_pDock->m_pAnimateCB->currentIndex(), 2);
    QVERIFY(m_pSurface->m_bAnimating && m_pDock->getAnimTimer()->isActive() && !m_pSurface->m_bSweepForward);
}

void TestCoordinateDock::backFiveFrames_data()
{
    QTest::addColumn<int>("scope");
    QTest::newRow("This surface only") << 0;
    QTest::newRow("All animating surfaces") << 1;
}

void TestCoordinateDock::backFiveFrames()
{
    QFETCH(int, scope);
    // Another animating surface, y 0..9 at speed 10: 0.45 a frame.
    CCoordinateSurfaceSelectable* other =
        makeSurface({mainSelectable(0), mainSelectable(1)}, DVector3D(0, 1, 0), 6.0);
    // The sweep is set on the surface directly, as the dock is bound to another one. The range 0
    // to 9 spans both blocks along y.
    other->m_dSweepMin = 0.0;
    other->m_dSweepMax = 9.0;
    other->m_bSweepRangeSet = true;
    other->m_nSweepSpeed = 10;
    // Puts the surface among the animating ones without the dock, so the two scopes have something
    // to tell them apart.
    other->setAnimating(true);
    m_pDock->m_pAnimRecScopeCB->setCurrentIndex(scope);
    m_pDock->m_pAnimRecSkipSB->setValue(5);
    if (scope == 0)
        m_pDock->m_pAnimateCB->setCurrentIndex(1);
    else
        m_pDock->m_pAnimPlayB->click();
    QVERIFY(m_pDock->getAnimTimer()->isActive());
    m_pDock->m_pAnimBackB->click();
    // Stepping back stops the timer, otherwise the next tick would undo part of the step before it
    // could be looked at.
    QVERIFY(!m_pDock->getAnimTimer()->isActive());
    // This surface only: the bound surface animates forward (0..10 at speed 8,
    // 0.4 a frame), which steps 2 back; the other stays. All animating:
    // Play only resumed the timer, and the other steps 2.25 back.
    QCOMPARE(plane()->m_dPlaneOffset, scope == 1 ? 5.0 : 3.0);
    // Five frames of 0.45 are 2.25, so with all surfaces in scope the other plane goes from 6 to
    // 3.75.
    QVERIFY(std::abs(other->getIntersector()->m_dPlaneOffset - (scope == 1 ? 3.75 : 6.0)) < 1e-9);
    QCOMPARE(m_pDock->m_pAnimateCB->currentIndex(), scope == 1 ? 0 : 1);
    // The steps hold still until Play, whatever refreshes the dock meanwhile.
    m_pDock->updateData();
    QVERIFY(!m_pDock->getAnimTimer()->isActive());
    QCOMPARE(m_pDock->m_pAnimateCB->currentIndex(), scope == 1 ? 0 : 1);
    m_pDock->m_pAnimPlayB->click();
    QVERIFY(m_pDock->getAnimTimer()->isActive());
    SelectableManager()->removeSelectable(other, true);
}

void TestCoordinateDock::sweepOverFloatNoise()
{
    // A block whose ends carry a mesher's float noise, x from -2.4e-6 to
    // 1.0000024, in a case of its own; its plane at 0.5, stepped forward a
    // tick at a time at speed 8 (0.04 and the noise's share a tick, Loop).
    CPlot3DSimulation* noisy = sweepcase::openCase(
        *m_pWindow, m_nViewId, m_dir.filePath(QStringLiteral("noisy")), {IVector3D(5, 3, 3)},
        [](int, qint64 i, qint64 j, qint64 k) {
            return DVector3D(-2.4e-6 + 1.0000048 * double(i) / 4, 0.5 * double(j), 0.5 * double(k));
        });
    QVERIFY(noisy);
    // A guard and not lines at the end, since a failing check returns from the test at once; the
    // case is removed and the first one made active again either way.
    const auto restore = qScopeGuard([this, noisy] {
        SimulationManager()->removeSimulation(noisy->getId(), m_nViewId);
        SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
        m_pWindow->SlotActiveSimulationChanged();
    });
    CItem* block = noisy->getItem(noisy->getItemIdList(0).value(0, -1), -1);
    QVERIFY(block && block->getMainSelectable(m_nViewId));
    auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(SelectableManager()->getSelectable(
        m_nViewId, noisy->getId(), noisy->createCoordinateSurface(m_nViewId, false)));
    QVERIFY(surface);
    surface->getIntersector()->setSubjectIdList({block->getMainSelectable(m_nViewId)->getId()});
    surface->getIntersector()->setPlane(DVector3D(1, 0, 0), 0.5);
    surface->doubleClicked();
    QCOMPARE(m_pDock->getBoundSelectable(), surface);
    // The true end is 1.0000024, which six digits show as 1.
    QCOMPARE(m_pDock->m_pPlaneMaxE->text(), QStringLiteral("1"));
    m_pDock->m_pAnimSpeedSB->setValue(8);
    m_pDock->m_pAnimRecSkipSB->setValue(1);
    // The distances as the range's fields show the ends, to five places:
    // 0.54, 0.58 ... 0.98, then from the start again, 0.02, 0.06.
    QStringList shown, expected;
    for (int tick = 1; tick <= 15; ++tick) {
        m_pDock->m_pAnimForwardB->click();
        shown << m_pDock->m_pPlaneCurE->text();
        // Worked out in whole hundredths, so the expected text collects no rounding error: tick 12
        // gives 98 and 0.98, tick 13 gives 102, which wraps to 2 and 0.02.
        expected << QString::number(double((50 + 4 * tick) % 100) / 100.0, 'g', 6);
    }
    QCOMPARE(shown, expected);
    // Left as the dock wrote it, the field keeps the plane where it is.
    const double offset = surface->getIntersector()->m_dPlaneOffset;
    QVERIFY(offset != 0.06);
    emit m_pDock->m_pPlaneCurE->editingFinished();
    QCOMPARE(surface->getIntersector()->m_dPlaneOffset, offset);
}

void TestCoordinateDock::seamlessLoopDisablesFrames()
{
    // The spin box and its label change together, and the second half shows that clearing the box
    // gives both back.
    m_pDock->m_pAnimRecLoopCB->setChecked(true);
    QVERIFY(!m_pDock->m_pAnimRecFramesSB->isEnabled() && !m_pDock->m_pAnimRecFramesT->isEnabled());
    m_pDock->m_pAnimRecLoopCB->setChecked(false);
    QVERIFY(m_pDock->m_pAnimRecFramesSB->isEnabled() && m_pDock->m_pAnimRecFramesT->isEnabled());
}

void TestCoordinateDock::recordedSweep()
{
    // Checked first, because the recorded file can only be judged with these tools.
    REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
    m_pDock->m_pAnimRecFramesSB->setValue(12);
    const QString path = m_dir.filePath(QStringLiteral("plane.mp4"));
    SMovieChoice choice{path, 0, 320};
    CBoxCatcher boxes;
    {
        // Lives in its own block, so it answers the file dialog opened by this click and is gone
        // before the results are checked.
        CModalAnswer dialog(answerMovieDialog(&choice));
        m_pDock->m_pAnimRecordB->click();
    }
    QVERIFY(choice.answered);
    // The probe's line starts with the codec and the width and ends with the number of frames, so
    // 320 and 12 are the values asked for above.
    QVERIFY2(probe(path).startsWith(QStringLiteral("h264 320x")), qPrintable(probe(path)));
    QVERIFY(probe(path).endsWith(QStringLiteral(" 12")));
    // Recording moves the plane through the sweep and must leave it at 5, with no animation
    // running.
    QCOMPARE(plane()->m_dPlaneOffset, 5.0);
    QVERIFY(!m_pSurface->m_bAnimating && !m_pDock->isRecording());
}

// ---- Markers and images ----------------------------------------------------------------

void TestCoordinateDock::markers()
{
    CPointCloudDrawable* point = m_pDock->getPointMarker();
    CPointCloudDrawable* three = m_pDock->getThreePointMarker();
    const QVector<IDrawable*>& registered = DrawableManager()->getDrawableItems(m_nViewId, m_pCase->getId());
    QVERIFY(registered.contains(point) && registered.contains(three));
    // Both show buttons are on for the whole test, so the open page alone decides which of the two
    // markers is visible.
    m_pDock->m_pTab2ShowPointsB->setChecked(true);
    m_pDock->m_pTab3ShowPointsB->setChecked(true);
    m_pDock->m_pDefinitionTabs->setCurrentIndex(1);
    typeVector(m_pDock->m_pPointXE, m_pDock->m_pPointYE, m_pDock->m_pPointZE, DVector3D(4, 2, 2));
    QVERIFY(point->getVisible() && !three->getVisible());
    QCOMPARE(point->getXYZList().size(), 1);
    m_pDock->m_pDefinitionTabs->setCurrentIndex(2);
    typeVector(m_pDock->m_pPoint1XE, m_pDock->m_pPoint1YE, m_pDock->m_pPoint1ZE, DVector3D(6, 0, 0));
    QVERIFY(!point->getVisible() && three->getVisible());
    // Only the first of the three points has been typed, and the marker shows the points there are
    // without waiting for a plane.
    QCOMPARE(three->getXYZList().size(), 1);
    // Hidden with the dock, shown again with it.
    m_pDock->hide();
    QVERIFY(!three->getVisible());
    m_pDock->show();
    QVERIFY(three->getVisible());
    m_pDock->m_pTab3ShowPointsB->setChecked(false);
    QVERIFY(!three->getVisible());
    // Unbound: out of the registry.
    SimulationManager()->setActiveSimulationId(m_nViewId, -1);
    m_pWindow->SlotActiveSimulationChanged();
    QVERIFY(!DrawableManager()->getDrawableItems(m_nViewId, m_pCase->getId()).contains(point));
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
    m_pWindow->SlotActiveSimulationChanged();
    m_pDock->m_pTab2ShowPointsB->setChecked(false);
}

void TestCoordinateDock::markersLeaveWithTheDock()
{
    // A dock of the test's own, as the shared one has to survive for the other tests.
    auto* dock = new CCoordinateSurfaceDataDock(m_pWindow.get());
    dock->SlotSelectableDoubleClicked(m_pSurface);
    // The ids are noted before the delete, since the markers cannot be asked for them afterwards.
    const qint64 pointId = dock->getPointMarker()->getId();
    const qint64 threeId = dock->getThreePointMarker()->getId();
    QVERIFY(DrawableManager()->getDrawable(m_nViewId, m_pCase->getId(), pointId));
    delete dock;
    // A marker left in the registry would be a pointer to a drawable that went with its dock.
    QVERIFY(!DrawableManager()->getDrawable(pointId));
    QVERIFY(!DrawableManager()->getDrawable(threeId));
    m_pSurface->doubleClicked();
}

void TestCoordinateDock::images()
{
    // The plane drawn through block 0 first, then moved past its subjects:
    // the cut leaves the view and the warning shows; two orange points.
    COglViewer* pane = m_pWindow->getOglViewerList().value(0);
    QVERIFY(pane);
    fitObliqueCamera(pane->m_pOglDrawer);
    // Lets the view paint the cut at 5 before the plane is moved, so the image proves that an
    // existing cut is taken away.
    QTest::qWait(300);
    typeInto(m_pDock->m_pPlaneCurE, QStringLiteral("11"));
    m_pDock->m_pDefinitionTabs->setCurrentIndex(2);
    m_pDock->m_pTab3ShowPointsB->setChecked(true);
    // Two complete points and an empty third: the view gets two markers while the plane stays
    // where the typed distance put it.
    typeVector(m_pDock->m_pPoint1XE, m_pDock->m_pPoint1YE, m_pDock->m_pPoint1ZE, DVector3D(10, 0, 5));
    typeVector(m_pDock->m_pPoint2XE, m_pDock->m_pPoint2YE, m_pDock->m_pPoint2ZE, DVector3D(10, 5, 0));
    QCOMPARE(plane()->m_dPlaneOffset, 11.0);   // two points make no plane
    QVERIFY(m_pDock->m_pNoIntersectionWarningLabel->isVisibleTo(m_pDock));
    COglViewer* viewer = m_pWindow->getOglViewerList().value(0);
    QVERIFY(viewer);
    fitObliqueCamera(viewer->m_pOglDrawer);
    QTest::qWait(400);
    const QImage view = viewer->m_pOglDrawer->grabFramebuffer();
    // Floating at a fixed size, the dock's image does not depend on the layout of the main window.
    m_pDock->setFloating(true);
    m_pDock->resize(366, 900);
    QTest::qWait(300);
    const QImage dock = m_pDock->grab().toImage();
    // Docked again before the images are compared, because a failing comparison returns and would
    // leave the shared dock floating for whatever runs next.
    m_pDock->setFloating(false);
    m_pDock->m_pTab3ShowPointsB->setChecked(false);
    QString failure = checkWidgetImage(dock, QStringLiteral("app"), QStringLiteral("coordinate-dock"), 24, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = checkWidgetImage(view, QStringLiteral("app"), QStringLiteral("coordinate-dock-markers"), 24, 400);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Supplies main with a QApplication, which widgets need. The moc file is included below it because
// the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestCoordinateDock)
#include "tst_gl_coordinatedock.moc"
