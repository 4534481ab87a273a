// The mirror, rotate, scale and translate docks in the real main window on a
// Plot3D case whose blocks are real Plot3D grid files: each transform checked
// on the grid registry's transformed points, one undo step per OK and none
// for a preview or Cancel, the inputs restored and previewed on reopening, a
// deleted selectable leaving the list, one transform dock closing another,
// picking kept by a dock opened over another, the translate dock's points
// picked by real clicks on projected grid nodes, the stored bytes of the
// four docks, and the rotate and translate docks against reference images.
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "core/statesaver.h"
#include "dialogs/dvectorlineedit.h"
#include "dialogs/lineedit.h"
#include "docks/mirrordatadock.h"
#include "docks/rotatedatadock.h"
#include "docks/scaledatadock.h"
#include "docks/translatedatadock.h"
#include "io/dataservices.h"
#include "model/grid.h"
#include "modules/plot3d/support/drawerfit.h"
#include "modules/plot3d/support/plot3dblocks.h"
#include "render/drawable.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "support/recordingdocumentgui.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QComboBox>
#include <QCursor>
#include <QDataStream>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_gl_transformdocks {

using namespace plot3dblocks;

namespace {

// The bytes a dock stores, written by hand in the stored order.
template <typename... Values>
QByteArray streamed(const Values&... values)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_15);
    (stream << ... << values);
    return bytes;
}

bool near(const DVector3D& a, const DVector3D& b)
{
    return std::abs(a.x - b.x) <= 1e-12 && std::abs(a.y - b.y) <= 1e-12 && std::abs(a.z - b.z) <= 1e-12;
}

QByteArray describe(const DVector3D& p)
{
    return QStringLiteral("(%1, %2, %3)").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17).arg(p.z, 0, 'g', 17).toUtf8();
}

// The Plot3D document's undo snapshots hold display bytes only, so its
// transforms leave no undo step; this one keeps its data in the snapshots,
// as the other document kinds do, so that the docks' undo steps can be counted.
class CUndoablePlot3DSimulation : public CPlot3DSimulation
{
public:
    bool getIsStateIncludingData() const override { return true; }
};

} // namespace

class TestTransformDocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void firstOpenings();
    void mirror();
    void rotate();
    void scale();
    void translateByPicks();
    void translateTyped();
    void cancelAndPreviewLeaveNothingToUndo();
    void reopeningRestoresAndPreviews();
    void deletedSelectableLeavesTheList();
    void secondDockClosesTheFirst();
    void translateOverRotateKeepsItsFirstPick();
    void translatePickedByClicks();
    void closeButtonClosesAsCancel();
    void storedBytes();
    void dockImages();

private:
    // The block's node (i, j, k), counted from 0, as the grid registry gives it, transformed.
    DVector3D node(qint64 i, qint64 j, qint64 k) const;
    ISelectable* mainSelectable(CBlock* block) const { return block->getMainSelectable(m_nViewId); }
    // Whether every drawable of the selectable shows the preview, and the preview transform.
    bool previewShown(ISelectable* selectable) const;
    DMatrix4x4 previewMatrix(ISelectable* selectable) const;
    qsizetype undoSteps() const { return m_pScene->m_pSimulation->getUndoList().size(); }
    void pick(const DVector3D& point) { m_pWindow->SlotPointSelected(point, IVector3D(0, 0, 0)); }
    // Clicks the active view where the point is drawn, as the window system
    // delivers a click: pointer motion first, then press and release.
    void clickAt(COpenGLDrawer* drawer, const DVector3D& point);

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    std::unique_ptr<CPlot3DBlocks> m_pScene;
    qint64 m_nViewId = -1;
    CBlock* m_pBlock = nullptr;
    CBlock* m_pOther = nullptr;
    CMirrorDataDock* m_pMirror = nullptr;
    CRotateDataDock* m_pRotate = nullptr;
    CScaleDataDock* m_pScale = nullptr;
    CTranslateDataDock* m_pTranslate = nullptr;
};

void TestTransformDocks::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    m_pWindow = showMainWindow(QSize(1100, 760));
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow.get()));
    m_nViewId = m_pWindow->getActiveViewId();
    QVERIFY(m_nViewId != -1);

    // A 3 x 3 x 3 block with its nodes at the integer points of [0, 2]^3 and
    // a second block beside it.
    m_pScene = std::make_unique<CPlot3DBlocks>(m_dir.path(), m_nViewId, new CUndoablePlot3DSimulation);
    m_pBlock = m_pScene->addBlock(QStringLiteral("A"), IVector3D(3, 3, 3), unitCube);
    m_pOther = m_pScene->addBlock(QStringLiteral("B"), IVector3D(2, 2, 2), [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(10.0 + i, double(j), double(k));
    });
    QVERIFY(m_pBlock && m_pOther);
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pScene->id());
    QCOMPARE(m_pWindow->getActiveSimulationId(m_nViewId), m_pScene->id());

    m_pMirror = m_pWindow->findChild<CMirrorDataDock*>();
    m_pRotate = m_pWindow->findChild<CRotateDataDock*>();
    m_pScale = m_pWindow->findChild<CScaleDataDock*>();
    m_pTranslate = m_pWindow->findChild<CTranslateDataDock*>();
    QVERIFY(m_pMirror && m_pRotate && m_pScale && m_pTranslate);
}

void TestTransformDocks::init()
{
    for (CTransformDataDock* dock : {static_cast<CTransformDataDock*>(m_pMirror), static_cast<CTransformDataDock*>(m_pRotate),
                                     static_cast<CTransformDataDock*>(m_pScale),
                                     static_cast<CTransformDataDock*>(m_pTranslate)})
        dock->hideDock();
    m_pScene->m_pSimulation->transformSelected({mainSelectable(m_pBlock), mainSelectable(m_pOther)}, CTransform(),
                                              false);
    SelectableManager()->selectOnly(m_nViewId, m_pScene->id(), mainSelectable(m_pBlock));
}

void TestTransformDocks::cleanupTestCase()
{
    m_pWindow.reset();
    m_pScene.reset();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    IDocumentGui::install(nullptr);
}

DVector3D TestTransformDocks::node(qint64 i, qint64 j, qint64 k) const
{
    IGrid* grid = GridManager()->getTransformGrid(m_pScene->id(), m_pBlock->getItemId(), -1);
    if (!grid)
        return DVector3D(NAN, NAN, NAN);
    if (!grid->isInitialized())
        grid->initializeGrid();   // the registry loads grid files lazily
    DVector3D point(NAN, NAN, NAN);
    if (grid->isInitialized())
        grid->getP(i + 1, j + 1, k + 1, point);   // the grid counts from 1
    grid->Dispose();
    return point;
}

bool TestTransformDocks::previewShown(ISelectable* selectable) const
{
    const QVector<IDrawable*> drawables = selectable->getDrawableList(true);
    if (drawables.isEmpty())
        return false;
    for (IDrawable* drawable : drawables) {
        auto* concrete = dynamic_cast<CDrawable*>(drawable);
        if (!concrete || !concrete->m_bShowTransformPreview)
            return false;
    }
    return true;
}

DMatrix4x4 TestTransformDocks::previewMatrix(ISelectable* selectable) const
{
    const QVector<IDrawable*> drawables = selectable->getDrawableList(true);
    auto* concrete = drawables.isEmpty() ? nullptr : dynamic_cast<CDrawable*>(drawables.first());
    return concrete ? concrete->previewTransform().m_matrix : DMatrix4x4();
}

void TestTransformDocks::firstOpenings()
{
    // The mirror dock previews its default plane at once.
    m_pWindow->SlotMirror();
    QVERIFY(m_pMirror->isVisible());
    QCOMPARE(m_pMirror->m_pMirrorPlaneCB->currentText(), QStringLiteral("Y Plane"));
    QVERIFY(previewShown(mainSelectable(m_pBlock)));
    QCOMPARE(previewMatrix(mainSelectable(m_pBlock))(1, 1), -1.0);

    // The rotate dock: angle 0 about X through the origin, nothing previewed.
    m_pWindow->SlotRotate();
    QVERIFY(!m_pMirror->isVisible());
    QVERIFY(m_pRotate->isVisible());
    QCOMPARE(m_pRotate->m_pRotateAngleE->text(), QStringLiteral("0"));
    QVERIFY(m_pRotate->m_pRotationAxisCB->isChecked());
    QCOMPARE(m_pRotate->m_pRotationAxisE->currentIndex(), 0);
    QCOMPARE(m_pRotate->m_pXEndE->text(), QStringLiteral("1"));
    QVERIFY(!m_pRotate->m_pXEndE->isEnabled());
    QVERIFY(!previewShown(mainSelectable(m_pBlock)));

    // The scale dock: empty editors with their placeholders.
    m_pWindow->SlotScale();
    QVERIFY(m_pScale->m_pScaleFactorE->text().isEmpty());
    QCOMPARE(m_pScale->m_pScaleFactorE->placeholderText(), QStringLiteral("1"));
    QCOMPARE(m_pScale->m_pAnchorPointE->placeholderText(), QStringLiteral("0 0 0"));

    // The translate dock listens for picks at once and has no close button.
    m_pWindow->SlotTranslate();
    QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(m_pTranslate));
    QCOMPARE(m_pTranslate->m_pDistanceE->text(), QStringLiteral("Not Set"));
    QVERIFY(!(m_pTranslate->features() & QDockWidget::DockWidgetClosable));

    // Closing the last one withdraws it as receiver.
    m_pTranslate->on_m_pCancelB_clicked();
    QVERIFY(!m_pWindow->getMouseClickReceiver());
}

void TestTransformDocks::mirror()
{
    const qsizetype before = undoSteps();
    QVERIFY2(near(node(1, 2, 2), DVector3D(1, 2, 2)), describe(node(1, 2, 2)));
    m_pWindow->SlotMirror();
    m_pMirror->m_pMirrorPlaneCB->setCurrentIndex(2);
    QCOMPARE(previewMatrix(mainSelectable(m_pBlock))(2, 2), -1.0);
    QVERIFY(near(node(1, 2, 2), DVector3D(1, 2, 2)));   // a preview changes nothing
    QTest::mouseClick(m_pMirror->m_pApplyB, Qt::LeftButton);
    QVERIFY(!m_pMirror->isVisible());
    QVERIFY(!previewShown(mainSelectable(m_pBlock)));
    QVERIFY2(near(node(1, 2, 2), DVector3D(1, 2, -2)), describe(node(1, 2, 2)));
    QCOMPARE(undoSteps(), before + 1);
    // The same plane again puts it back, a second step.
    m_pWindow->SlotMirror();
    QCOMPARE(m_pMirror->m_pMirrorPlaneCB->currentIndex(), 2);
    m_pMirror->on_m_pApplyB_clicked();
    QVERIFY(near(node(1, 2, 2), DVector3D(1, 2, 2)));
    QCOMPARE(undoSteps(), before + 2);

    // With nothing selected OK leaves the dock open and changes nothing.
    SelectableManager()->deselectAll(m_nViewId, m_pScene->id());
    m_pWindow->SlotMirror();
    QVERIFY(m_pMirror->getSelectableList().isEmpty());
    const qsizetype steps = undoSteps();
    m_pMirror->on_m_pApplyB_clicked();
    QVERIFY(m_pMirror->isVisible());
    QCOMPARE(undoSteps(), steps);
}

void TestTransformDocks::rotate()
{
    const qsizetype before = undoSteps();
    m_pWindow->SlotRotate();
    QTest::keyClicks(m_pRotate->m_pRotateAngleE, QStringLiteral("\b90"));
    QCOMPARE(m_pRotate->getAngle(), 90.0);
    QVERIFY(previewShown(mainSelectable(m_pBlock)));
    m_pRotate->on_m_pApplyB_clicked();
    QVERIFY2(near(node(0, 1, 0), DVector3D(0, 0, 1)), describe(node(0, 1, 0)));
    QVERIFY2(near(node(2, 1, 0), DVector3D(2, 0, 1)), describe(node(2, 1, 0)));
    QCOMPARE(undoSteps(), before + 1);

    // A start point typed while the X direction is chosen carries the end point along.
    m_pWindow->SlotRotate();
    m_pRotate->m_pYStartE->setText(QStringLiteral("5"));
    QCOMPARE(m_pRotate->getEndPoint(), DVector3D(1, 5, 0));
    QCOMPARE(m_pRotate->m_pYEndE->text(), QStringLiteral("5"));
    // "Y Direction" moves the end point one unit along y from the start.
    m_pRotate->m_pRotationAxisE->setCurrentIndex(1);
    QCOMPARE(m_pRotate->getEndPoint(), DVector3D(0, 6, 0));
    // Two-point mode keeps that end point and enables its editors; a picked
    // start point then leaves it where it is.
    m_pRotate->m_pPointRotationCB->click();
    QVERIFY(m_pRotate->m_pXEndE->isEnabled());
    QVERIFY(!m_pRotate->m_pRotationAxisE->isEnabled());
    m_pRotate->m_pStartPointB->click();
    QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(m_pRotate));
    pick(DVector3D(0.25, 7, 0));
    QVERIFY(!m_pWindow->getMouseClickReceiver());
    QCOMPARE(m_pRotate->getStartPoint(), DVector3D(0.25, 7, 0));
    QCOMPARE(m_pRotate->m_pXStartE->text(), QStringLiteral("0.25"));
    QCOMPARE(m_pRotate->getEndPoint(), DVector3D(0, 6, 0));
    // Text that does not convert keeps the angle in force; OK rotates by it.
    m_pRotate->m_pRotateAngleE->setText(QStringLiteral("abc"));
    QCOMPARE(m_pRotate->getAngle(), 90.0);
    m_pRotate->on_m_pCancelB_clicked();
}

void TestTransformDocks::scale()
{
    const qsizetype before = undoSteps();
    m_pWindow->SlotScale();
    QTest::keyClicks(m_pScale->m_pScaleFactorE, QStringLiteral("2"));
    QTest::keyClick(m_pScale->m_pScaleFactorE, Qt::Key_Return);
    QCOMPARE(m_pScale->getFactor(), 2.0);
    // Factors that are not above 0 change nothing.
    for (const char* bad : {"0", "-2", "x"}) {
        m_pScale->m_pScaleFactorE->setText(QString::fromLatin1(bad));
        emit m_pScale->m_pScaleFactorE->editingFinished();
        QCOMPARE(m_pScale->getFactor(), 2.0);
    }
    // Anchor texts: one number gives (a, 0, 0); two blanks in a row, four
    // numbers and commas are refused.
    const struct
    {
        const char* text;
        DVector3D anchor;
    } anchors[] = {{"5", DVector3D(5, 0, 0)},
                   {"1  2 3", DVector3D(5, 0, 0)},
                   {"1 2 3 4", DVector3D(5, 0, 0)},
                   {"1,1,1", DVector3D(5, 0, 0)},
                   {" 1 1 1 ", DVector3D(1, 1, 1)}};
    for (const auto& row : anchors) {
        m_pScale->m_pAnchorPointE->setText(QString::fromLatin1(row.text));
        emit m_pScale->m_pAnchorPointE->editingFinished();
        QVERIFY2(m_pScale->getAnchorPoint() == row.anchor, row.text);
    }
    m_pScale->m_pScaleFactorE->setText(QStringLiteral("2"));
    emit m_pScale->m_pScaleFactorE->editingFinished();
    QVERIFY(previewShown(mainSelectable(m_pBlock)));
    m_pScale->on_m_pApplyB_clicked();
    QVERIFY2(near(node(2, 1, 1), DVector3D(3, 1, 1)), describe(node(2, 1, 1)));
    QVERIFY2(near(node(0, 0, 0), DVector3D(-1, -1, -1)), describe(node(0, 0, 0)));
    QCOMPARE(undoSteps(), before + 1);

    // A picked anchor: 8 significant digits, single blanks, previewed at once.
    m_pWindow->SlotScale();
    m_pScale->m_pAnchorPointB->click();
    pick(DVector3D(1.0 / 3.0, -2, 1e-9));
    QCOMPARE(m_pScale->m_pAnchorPointE->text(), QStringLiteral("0.33333333 -2 1e-09"));
    QCOMPARE(m_pScale->getAnchorPoint(), DVector3D(1.0 / 3.0, -2, 1e-9));
    QVERIFY(previewShown(mainSelectable(m_pBlock)));
    // An emptied factor means 1: the preview goes off and OK changes nothing.
    m_pScale->m_pScaleFactorE->clear();
    emit m_pScale->m_pScaleFactorE->editingFinished();
    QVERIFY(!previewShown(mainSelectable(m_pBlock)));
    m_pScale->on_m_pApplyB_clicked();
    QCOMPARE(undoSteps(), before + 1);
}

void TestTransformDocks::translateByPicks()
{
    const qsizetype before = undoSteps();
    m_pWindow->SlotTranslate();
    pick(DVector3D(1, 2, 3));
    QCOMPARE(m_pTranslate->getPickCount(), qint64(1));
    // The restored empty offset is previewed as the identity until the second pick.
    QVERIFY(previewMatrix(mainSelectable(m_pBlock)).isIdentity());
    pick(DVector3D(4, 6, 3));
    QVERIFY(!m_pWindow->getMouseClickReceiver());
    pick(DVector3D(100, 100, 100));   // further picks are ignored
    QCOMPARE(m_pTranslate->getEndPoint(), DVector3D(4, 6, 3));
    QCOMPARE(m_pTranslate->m_pStartPointXE->text() + m_pTranslate->m_pStartPointYE->text()
                 + m_pTranslate->m_pStartPointZE->text(),
             QStringLiteral("123"));
    QCOMPARE(m_pTranslate->m_pEndPointYE->text(), QStringLiteral("6"));
    QCOMPARE(m_pTranslate->m_pDistanceE->text(), QStringLiteral("5"));
    QCOMPARE(m_pTranslate->m_pOffsetE->text(), QStringLiteral("3 4 0"));
    QVERIFY(previewShown(mainSelectable(m_pBlock)));
    QCOMPARE(previewMatrix(mainSelectable(m_pBlock))(0, 3), 3.0);
    m_pTranslate->on_m_pApplyB_clicked();
    QVERIFY2(near(node(2, 2, 2), DVector3D(5, 6, 2)), describe(node(2, 2, 2)));
    QCOMPARE(undoSteps(), before + 1);

    // Clear empties the dock and listens again, without the stored inputs.
    m_pWindow->SlotTranslate();
    QCOMPARE(m_pTranslate->m_pDistanceE->text(), QStringLiteral("5"));
    m_pTranslate->m_pClearB->click();
    QCOMPARE(m_pTranslate->m_pDistanceE->text(), QStringLiteral("Not Set"));
    QVERIFY(m_pTranslate->m_pOffsetE->text().isEmpty());
    QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(m_pTranslate));
    // OK with no offset hands the identity: nothing moves, so the bracket
    // records no step.
    m_pTranslate->on_m_pApplyB_clicked();
    QVERIFY(!m_pTranslate->isVisible());
    QVERIFY(near(node(2, 2, 2), DVector3D(5, 6, 2)));
    QCOMPARE(undoSteps(), before + 1);
}

void TestTransformDocks::translateTyped()
{
    m_pWindow->SlotTranslate();
    m_pTranslate->m_pClearB->click();
    const struct
    {
        const char* text;
        const char* distance;
        DVector3D end;
    } rows[] = {{"", "Not Set", DVector3D(0, 0, 0)},
                {"1,2,3", "Not Set", DVector3D(0, 0, 0)},
                {"1 2 3 4", "Not Set", DVector3D(0, 0, 0)},
                {"2", "2", DVector3D(2, 0, 0)},
                {"1 2 3", "3.7416574", DVector3D(1, 2, 3)}};
    for (const auto& row : rows) {
        m_pTranslate->m_pOffsetE->setText(QString::fromLatin1(row.text));
        QTest::keyClick(m_pTranslate->m_pOffsetE, Qt::Key_Return);
        QCOMPARE(m_pTranslate->m_pDistanceE->text(), QString::fromLatin1(row.distance));
        QVERIFY2(m_pTranslate->getEndPoint() == row.end, row.text);
    }
    QCOMPARE(m_pTranslate->getPickCount(), qint64(2));
    QVERIFY(!m_pWindow->getMouseClickReceiver());
    QCOMPARE(m_pTranslate->m_pOffsetE->text(), QStringLiteral("1 2 3"));   // kept as typed
    m_pTranslate->on_m_pApplyB_clicked();
    QVERIFY2(near(node(1, 1, 1), DVector3D(2, 3, 4)), describe(node(1, 1, 1)));
}

void TestTransformDocks::cancelAndPreviewLeaveNothingToUndo()
{
    const qsizetype before = undoSteps();
    m_pWindow->SlotRotate();
    m_pRotate->m_pRotateAngleE->setText(QStringLiteral("45"));
    QVERIFY(previewShown(mainSelectable(m_pBlock)));
    m_pRotate->m_pCancelB->click();
    QVERIFY(!m_pRotate->isVisible());
    QVERIFY(!previewShown(mainSelectable(m_pBlock)));
    QCOMPARE(undoSteps(), before);
    QVERIFY(near(node(0, 1, 0), DVector3D(0, 1, 0)));
}

void TestTransformDocks::reopeningRestoresAndPreviews()
{
    m_pWindow->SlotRotate();
    m_pRotate->m_pRotateAngleE->setText(QStringLiteral("30"));
    m_pRotate->m_pPointRotationCB->click();
    m_pRotate->m_pZEndE->setText(QStringLiteral("4"));
    m_pRotate->on_m_pCancelB_clicked();

    m_pWindow->SlotRotate();
    QCOMPARE(m_pRotate->m_pRotateAngleE->text(), QStringLiteral("30"));
    QCOMPARE(m_pRotate->getAngle(), 30.0);
    QVERIFY(m_pRotate->m_pPointRotationCB->isChecked());
    QVERIFY(m_pRotate->m_pZEndE->isEnabled());
    // Two-point mode began one unit along "Y Direction" from the start point
    // picked earlier, (0.25, 7, 0).
    QCOMPARE(m_pRotate->getEndPoint(), DVector3D(0.25, 8, 4));
    QVERIFY(previewShown(mainSelectable(m_pBlock)));
    m_pRotate->on_m_pCancelB_clicked();
}

void TestTransformDocks::deletedSelectableLeavesTheList()
{
    ISelectable* kept = mainSelectable(m_pBlock);
    ISelectable* doomed = nullptr;
    for (ISelectable* face : SelectableManager()->getItemSelectableList(m_nViewId, m_pScene->id(),
                                                                          m_pOther->getItemId(), -1))
        if (face != mainSelectable(m_pOther))
            doomed = face;
    QVERIFY(doomed);
    SelectableManager()->selectOnly(m_nViewId, m_pScene->id(), QVector<ISelectable*>{kept, doomed});
    m_pWindow->SlotTranslate();
    QCOMPARE(m_pTranslate->getSelectableList().size(), 2);
    SelectableManager()->removeSelectable(doomed, true);
    QCOMPARE(m_pTranslate->getSelectableList(), QVector<ISelectable*>{kept});
    m_pTranslate->m_pOffsetE->setText(QStringLiteral("0 0 1"));
    QTest::keyClick(m_pTranslate->m_pOffsetE, Qt::Key_Return);
    m_pTranslate->on_m_pApplyB_clicked();
    QVERIFY(near(node(0, 0, 0), DVector3D(0, 0, 1)));
}

void TestTransformDocks::secondDockClosesTheFirst()
{
    m_pWindow->SlotRotate();
    m_pRotate->m_pRotateAngleE->setText(QStringLiteral("60"));
    QVERIFY(previewShown(mainSelectable(m_pBlock)));
    m_pWindow->SlotScale();
    QVERIFY(!m_pRotate->isVisible());
    QVERIFY(m_pRotate->getSelectableList().isEmpty());
    QVERIFY(!previewShown(mainSelectable(m_pBlock)));
    QCOMPARE(m_pScale->getSelectableList(), QVector<ISelectable*>{mainSelectable(m_pBlock)});
    // The rotate dock stored its inputs on closing.
    QDataStream stored(StateSaver()->Load(1));
    stored.setVersion(QDataStream::Qt_5_15);
    double angle = 0;
    stored >> angle;
    QCOMPARE(angle, 60.0);
    // A change of view or simulation closes a transform dock too.
    m_pScale->setViewSimulationId(m_nViewId, m_pScene->id());
    QVERIFY(!m_pScale->isVisible());
}

void TestTransformDocks::translateOverRotateKeepsItsFirstPick()
{
    m_pWindow->SlotRotate();
    m_pRotate->m_pStartPointB->click();
    QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(m_pRotate));
    m_pWindow->SlotTranslate();
    QVERIFY(!m_pRotate->isVisible());
    QCOMPARE(m_pRotate->getPickTarget(), qint64(-1));
    QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(m_pTranslate));
    pick(DVector3D(1, 1, 1));
    QCOMPARE(m_pTranslate->getPickCount(), qint64(1));
    QCOMPARE(m_pTranslate->getStartPoint(), DVector3D(1, 1, 1));
    m_pTranslate->on_m_pCancelB_clicked();
    QVERIFY(!m_pWindow->getMouseClickReceiver());
}

void TestTransformDocks::clickAt(COpenGLDrawer* drawer, const DVector3D& point)
{
    // The drawer's eye rectangle spans its pixels, y upwards.
    const QVector3D eye = drawer->m_matView.map(QVector3D(float(point.x), float(point.y), float(point.z)));
    const double x = (eye.x() - drawer->m_dLeft) / (drawer->m_dRight - drawer->m_dLeft) * drawer->width();
    const double y = (1.0 - (eye.y() - drawer->m_dBottom) / (drawer->m_dTop - drawer->m_dBottom)) * drawer->height();
    const QPoint pixel(int(std::lround(x)), int(std::lround(y)));
    QWindow* window = m_pWindow->windowHandle();
    const QPoint inWindow = drawer->mapTo(m_pWindow.get(), pixel);
    QCursor::setPos(drawer->mapToGlobal(pixel));
    QTest::qWait(20);
    QTest::mouseMove(window, inWindow);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
}

void TestTransformDocks::translatePickedByClicks()
{
    COglViewer* pane = m_pWindow->getOglViewerList().value(0);
    QVERIFY(pane && pane->m_pOglDrawer);
    COpenGLDrawer* drawer = pane->m_pOglDrawer;
    QCOMPARE(drawer->m_nViewId, m_nViewId);
    const qsizetype before = undoSteps();
    m_pWindow->SlotTranslate();
    m_pTranslate->m_pClearB->click();
    QApplication::processEvents();   // the view makes room for the dock
    // An oblique camera, so that no two nodes of the block share a pixel.
    QMatrix4x4 camera;
    camera.rotate(30.0f, 1.0f, 0.0f, 0.0f);
    camera.rotate(-25.0f, 0.0f, 1.0f, 0.0f);
    // A margin round the block keeps its corners off the view's edges.
    drawerfit::fitToBox(*drawer, camera, DVector3D(-0.5, -0.5, -0.5), DVector3D(2.5, 2.5, 2.5));
    QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(m_pTranslate));
    QCOMPARE(drawer->m_eMouseMode, OGL_MOUSE_POINT);
    clickAt(drawer, DVector3D(2, 0, 0));
    QCOMPARE(m_pTranslate->getPickCount(), qint64(1));
    QVERIFY2(m_pTranslate->getStartPoint() == DVector3D(2, 0, 0), describe(m_pTranslate->getStartPoint()));
    clickAt(drawer, DVector3D(2, 2, 2));
    QCOMPARE(m_pTranslate->getPickCount(), qint64(2));
    QVERIFY2(m_pTranslate->getEndPoint() == DVector3D(2, 2, 2), describe(m_pTranslate->getEndPoint()));
    QCOMPARE(m_pTranslate->m_pOffsetE->text(), QStringLiteral("0 2 2"));
    QCOMPARE(m_pTranslate->m_pDistanceE->text(), QStringLiteral("2.8284271"));
    // The dock has its two points: the view leaves picking.
    QVERIFY(!m_pWindow->getMouseClickReceiver());
    QCOMPARE(drawer->m_eMouseMode, OGL_MOUSE_SELECT);
    m_pTranslate->on_m_pApplyB_clicked();
    QVERIFY2(near(node(1, 1, 1), DVector3D(1, 3, 3)), describe(node(1, 1, 1)));
    QCOMPARE(undoSteps(), before + 1);
}

void TestTransformDocks::closeButtonClosesAsCancel()
{
    const qsizetype before = undoSteps();
    m_pWindow->SlotRotate();
    m_pRotate->m_pRotateAngleE->setText(QStringLiteral("15"));
    QVERIFY(previewShown(mainSelectable(m_pBlock)));
    QVERIFY(m_pRotate->close());
    QVERIFY(!m_pRotate->isVisible());
    QVERIFY(!previewShown(mainSelectable(m_pBlock)));
    QVERIFY(m_pRotate->getSelectableList().isEmpty());
    QCOMPARE(undoSteps(), before);
}

void TestTransformDocks::storedBytes()
{
    m_pWindow->SlotMirror();
    m_pMirror->m_pMirrorPlaneCB->setCurrentIndex(0);
    m_pMirror->on_m_pCancelB_clicked();
    QCOMPARE(StateSaver()->Load(2), streamed(qint64(0)));

    // The rotate dock reopens in two-point mode from (0.25, 7, 0); back to
    // the axis mode, "Z Direction", then a new start x.
    m_pWindow->SlotRotate();
    m_pRotate->m_pRotationAxisCB->click();
    m_pRotate->m_pRotationAxisE->setCurrentIndex(2);
    m_pRotate->m_pRotateAngleE->setText(QStringLiteral("12.5"));
    m_pRotate->m_pXStartE->setText(QStringLiteral("1e-1"));
    m_pRotate->on_m_pCancelB_clicked();
    QCOMPARE(StateSaver()->Load(1),
             streamed(12.5, QStringLiteral("12.5"), true, true, qint64(2), 0.1, 7.0, 0.0, QStringLiteral("1e-1"),
                      QStringLiteral("7"), QStringLiteral("0"), 0.1, 7.0, 1.0, QStringLiteral("0.10000000000000000555"),
                      QStringLiteral("7"), QStringLiteral("1")));

    m_pWindow->SlotScale();
    m_pScale->m_pScaleFactorE->setText(QStringLiteral("3"));
    emit m_pScale->m_pScaleFactorE->editingFinished();
    m_pScale->m_pAnchorPointE->setText(QStringLiteral("1 2 3"));
    m_pScale->on_m_pCancelB_clicked();
    QCOMPARE(StateSaver()->Load(3), streamed(3.0, QStringLiteral("3"), QStringLiteral("1 2 3")));

    // Emptied labels are null strings, the emptied offset editor an empty one.
    m_pWindow->SlotTranslate();
    m_pTranslate->m_pClearB->click();
    pick(DVector3D(1, 2, 3));
    m_pTranslate->on_m_pCancelB_clicked();
    QCOMPARE(StateSaver()->Load(0), streamed(1.0, 2.0, 3.0, 0.0, 0.0, 0.0, QStringLiteral("1"), QStringLiteral("2"),
                                             QStringLiteral("3"), QString(), QString(), QString(),
                                             QStringLiteral("Not Set"), QStringLiteral("")));
}

void TestTransformDocks::dockImages()
{
    m_pWindow->SlotRotate();
    m_pRotate->m_pRotateAngleE->setText(QStringLiteral("90"));
    m_pRotate->m_pPointRotationCB->click();
    m_pRotate->m_pXEndE->setText(QStringLiteral("0"));
    m_pRotate->m_pZEndE->setText(QStringLiteral("1"));
    QApplication::processEvents();
    QString failure = checkWidgetImage(settledGrab(m_pRotate), QStringLiteral("app"), QStringLiteral("rotate_dock"), 8, 40);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    m_pWindow->SlotTranslate();
    m_pTranslate->m_pClearB->click();
    pick(DVector3D(1, 2, 3));
    pick(DVector3D(4, 6, 3));
    QApplication::processEvents();
    failure = checkWidgetImage(settledGrab(m_pTranslate), QStringLiteral("app"), QStringLiteral("translate_dock"), 8, 40);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    m_pTranslate->on_m_pCancelB_clicked();
}

} // namespace tst_gl_transformdocks

using tst_gl_transformdocks::TestTransformDocks;

QTEST_MAIN(TestTransformDocks)
#include "tst_gl_transformdocks.moc"
