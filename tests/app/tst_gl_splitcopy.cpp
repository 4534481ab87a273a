// A view split as a copy in the real main window, on a Plot3D case of two
// blocks imported from real files: the coordinate surface and the extreme
// point made from the Create menu are shown in the copy as in its source,
// and the Create menu's commands work in the copy as in a fresh pane; the
// copy's picture against a reference image.
#include "app/itempanel.h"
#include "dialogs/lineedit.h"
#include "dialogs/treewidget.h"
#include "docks/coordinatesurfacedatadock.h"
#include "docks/extremedatadock.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/extremepointselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "support/caseviewfixture.h"
#include "support/menuaction.h"
#include "support/recordingdocumentgui.h"
#include "support/sweepcase.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace
{

// The pane's Split vertically > Copy, from the pane's own menu; the new pane.
COglViewer* splitCopy(CMainWindow& window, COglViewer* pane)
{
    auto* split = pane->findChild<QToolButton*>(QStringLiteral("m_pSplitVB"));
    if (!split || !split->menu())
        return nullptr;
    QAction* copy = nullptr;
    for (QAction* action : split->menu()->actions())
        if (action->text() == QLatin1String("Copy"))
            copy = action;
    if (!copy)
        return nullptr;
    const int before = window.getOglViewerList().size();
    copy->trigger();
    if (window.getOglViewerList().size() != before + 1)
        return nullptr;
    return window.getOglViewerList().value(before);
}

// The item panel's category rows of the case in the view, as shown.
QStringList panelCategories(qint64 viewId, qint64 simulationId)
{
    IItemPanel* panel = SimulationManager()->getItemPanel(viewId, simulationId);
    auto* itemPanel = panel ? qobject_cast<CItemPanel*>(panel->getItemPanelObject()) : nullptr;
    QStringList rows;
    if (!itemPanel)
        return rows;
    for (int i = 0; i < itemPanel->m_pCategoryTreeList->topLevelItemCount(); ++i)
        rows << itemPanel->m_pCategoryTreeList->topLevelItem(i)->text(0);
    return rows;
}

} // namespace

class TestSplitCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void copyShowsWhatTheSourceShows();
    void createCommandsInTheCopy();

private:
    // Runs the Create menu's entry on the active pane.
    bool create(const QString& entry)
    {
        QAction* action = visibleMenuAction(m_pWindow.get(), {QStringLiteral("Create"), entry});
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    QVector<ISelectable*> selectables(qint64 viewId, qint64 mask) const
    {
        return SelectableManager()->getSelectableList(viewId, m_pCase->getId(), mask, false);
    }

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    CPlot3DSimulation* m_pCase = nullptr;
    CCoordinateSurfaceDataDock* m_pDock = nullptr;
};

void TestSplitCopy::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    CItemPanel::installItemPanelCreator();
    m_pWindow = showMainWindow(QSize(1200, 900));
    m_pCase = sweepcase::openCase(*m_pWindow, m_pWindow->getActiveViewId(), m_dir.filePath(QStringLiteral("case")));
    QVERIFY(m_pCase);
    m_pDock = m_pWindow->findChild<CCoordinateSurfaceDataDock*>();
    QVERIFY(m_pDock);
}

void TestSplitCopy::cleanupTestCase()
{
    m_pWindow.reset();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    IDocumentGui::install(nullptr);
}

// A coordinate surface and an extreme point made in a pane are shown in
// its copy, drawn as in the source, and listed as shown in its item panel.
void TestSplitCopy::copyShowsWhatTheSourceShows()
{
    COglViewer* source = m_pWindow->getOglViewerList().value(0);
    QVERIFY(source);
    const qint64 sourceView = source->m_nViewId;
    // The extreme point first, over every block (nothing is selected), on
    // the density; then the coordinate surface through the blocks.
    QVERIFY(create(QStringLiteral("Extreme Point")));
    QCOMPARE(selectables(sourceView, 32).size(), 1);
    auto* sourceExtreme = dynamic_cast<CExtremePointSelectable*>(selectables(sourceView, 32).first());
    QVERIFY(sourceExtreme);
    sourceExtreme->setExtremeVariable(sweepcase::densityVariable(m_pCase));
    QVERIFY(create(QStringLiteral("Coordinate Surface")));
    QCOMPARE(selectables(sourceView, 2).size(), 1);

    COglViewer* copy = splitCopy(*m_pWindow, source);
    QVERIFY(copy);
    const qint64 copyView = copy->m_nViewId;
    QVERIFY(copyView != sourceView);
    QTRY_VERIFY(copy->m_pOglDrawer->m_nPaintCount > 0);

    const QVector<ISelectable*> surfaces = selectables(copyView, 2);
    const QVector<ISelectable*> extremes = selectables(copyView, 32);
    QCOMPARE(surfaces.size(), 1);
    QCOMPARE(extremes.size(), 1);
    QVERIFY(surfaces.first()->getVisible(false));
    QVERIFY(extremes.first()->getVisible(false));
    const QStringList copyRows = panelCategories(copyView, m_pCase->getId());
    for (const QString& row : {QStringLiteral("Coordinate Surfaces (1 / 1)"), QStringLiteral("Extreme Points (1 / 1)")})
        QVERIFY2(copyRows.contains(row), qPrintable(copyRows.join('|')));

    // The copy's extreme point names the copy's own blocks, and finds the
    // same extremes there.
    auto* copyExtreme = dynamic_cast<CExtremePointSelectable*>(extremes.first());
    QVERIFY(copyExtreme);
    QCOMPARE(copyExtreme->getExtremeValue(0), sourceExtreme->getExtremeValue(0));
    QCOMPARE(copyExtreme->getExtremeValue(1), sourceExtreme->getExtremeValue(1));
    for (qint64 id : copyExtreme->getSubjectIdList())
        QVERIFY(SelectableManager()->getSelectable(copyView, m_pCase->getId(), id));

    // Both panes drawn with one camera show the same picture (the data
    // docks put away, to give the panes room).
    m_pDock->close();
    if (CExtremeDataDock* extremeDock = m_pWindow->findChild<CExtremeDataDock*>())
        extremeDock->close();
    QTest::qWait(100);
    source->m_pOglDrawer->update();
    copy->m_pOglDrawer->update();
    const QImage sourceImage = settledImage(source->m_pOglDrawer);
    const QImage copyImage = settledImage(copy->m_pOglDrawer);
    QVERIFY(sourceImage.size() == copyImage.size());
    const QString failure = checkWidgetImage(copyImage, QStringLiteral("app"), QStringLiteral("split-copy"), 24, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(checkWidgetImage(sourceImage, QStringLiteral("app"), QStringLiteral("split-copy"), 24, 300).isEmpty(),
             "the copy draws otherwise than its source");
}

// Create > Coordinate Surface in the copied pane cuts the copy's blocks as in
// a fresh pane: the dock's range spans the case and no warning shows.
void TestSplitCopy::createCommandsInTheCopy()
{
    COglViewer* copy = m_pWindow->getOglViewerList().size() >= 2
                           ? m_pWindow->getOglViewerList().value(1)
                           : splitCopy(*m_pWindow, m_pWindow->getOglViewerList().value(0));
    QVERIFY(copy);
    copy->m_pOglDrawer->setFocus();
    m_pWindow->SlotViewerActivated(copy->m_nViewIndex);
    QCOMPARE(m_pWindow->getActiveViewId(), copy->m_nViewId);
    QVERIFY(create(QStringLiteral("Coordinate Surface")));
    QVERIFY(!selectables(copy->m_nViewId, 2).isEmpty());
    auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(m_pDock->getBoundSelectable());
    QVERIFY(surface);
    QCOMPARE(surface->getViewId(), copy->m_nViewId);
    for (qint64 id : surface->getIntersector()->m_subjectIdList)
        QVERIFY(SelectableManager()->getSelectable(copy->m_nViewId, m_pCase->getId(), id));
    // Blocks 0.0 .. 3.2 and 4.0 .. 4.8 along x: the longest axis.
    QCOMPARE(m_pDock->m_pPlaneMinE->text(), QStringLiteral("0"));
    QCOMPARE(m_pDock->m_pPlaneMaxE->text(), QStringLiteral("4.8"));
    QTest::qWait(50);
    QVERIFY(!m_pDock->m_pNoIntersectionWarningLabel->isVisibleTo(m_pDock));
}

QTEST_MAIN(TestSplitCopy)
#include "tst_gl_splitcopy.moc"
