// CMainWindow's view layout: the tree of splitters whose leaves are the 3D
// and analysis panes; splitting, activating, expanding and closing panes,
// the cameras that survive a change of the tree or of the docks beside it
// and the layout bytes of complete restart files.
#include "app/mainwindow.h"

#include "analysis/analyzeitempropertydock.h"
#include "analysis/analyzeitemviewer.h"
#include "app/internal/mainwindowui.h"
#include "core/eventturns.h"
#include "core/preferences.h"
#include "io/taskrun.h"
#include "simulation/layoutbytes.h"
#include "simulation/simulationmanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QSplitter>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{

// A splitter without parent and opaque resize; splits also give it the
// handle width of the preferences.
QSplitter* newSplitter(bool preferenceHandle)
{
    auto* splitter = new QSplitter();
    splitter->setOpaqueResize(false);
    if (preferenceHandle)
        splitter->setHandleWidth(int(Preferences()->getParameterInt(QStringLiteral("GUI.SplitterWidth"), 2)));
    return splitter;
}

} // namespace

void CMainWindow::parkWidget(QWidget* widget)
{
    // A 3D surface taken out of the window must stay inside it, hidden, until
    // it is deleted: a parentless surface leaves the window's compositor
    // with a dead context.
    widget->hide();
    widget->setParent(this);
    widget->hide();
}

CAnalyzeItemViewer* CMainWindow::getAnalyzeItemViewer(qint64 viewIndex) const
{
    for (CAnalyzeItemViewer* viewer : m_lAnalyzeItemViewers) {
        if (viewer->m_nViewIndex == viewIndex)
            return viewer;
    }
    return nullptr;
}

qint64 CMainWindow::getExpendedViewType() const
{
    for (const COglViewer* viewer : m_lOglViewers) {
        if (viewer->m_bExpanded)
            return 0;
    }
    for (const CAnalyzeItemViewer* viewer : m_lAnalyzeItemViewers) {
        if (viewer->m_bExpanded)
            return 1;
    }
    return 2;
}

QWidget* CMainWindow::getExpandedPane() const
{
    // The expanded pane is the one that sits in the central layout itself.
    if (!m_pExpandedSplitter)
        return nullptr;
    for (COglViewer* viewer : m_lOglViewers) {
        if (ui->m_pGridLayout->indexOf(viewer) >= 0)
            return viewer;
    }
    for (CAnalyzeItemViewer* viewer : m_lAnalyzeItemViewers) {
        if (ui->m_pGridLayout->indexOf(viewer) >= 0)
            return viewer;
    }
    return nullptr;
}

QVector<QWidget*> CMainWindow::getLeafPanes(QSplitter* splitter) const
{
    if (!splitter)
        return {};
    QVector<QWidget*> panes;
    for (int i = 0; i < splitter->count(); ++i)
        panes.append(splitter->widget(i));
    // The expanded pane sits in the central layout; it still belongs here.
    if (QWidget* expanded = getExpandedPane(); expanded && splitter == m_pExpandedSplitter)
        panes.append(expanded);
    return panes;
}

void CMainWindow::setSplitterCameraList(QSplitter* splitter, const QVector<SCamera>& cameras, Qt::Orientation fit,
                                        qint64& index)
{
    for (QWidget* widget : getSplitterWidgets(splitter)) {
        auto* viewer = qobject_cast<COglViewer*>(widget);
        if (!viewer)
            continue;
        if (index >= 0 && index < cameras.size())
            viewer->setCamera(cameras.at(int(index)), qint64(fit));
        ++index;
    }
}

void CMainWindow::SlotPaneActivated(qint64 nViewIndex)
{
    SlotViewerActivated(nViewIndex);
}

void CMainWindow::connectAnalyzeItemViewer(CAnalyzeItemViewer* viewer, bool connect)
{
    if (!viewer)
        return;
    connectPaneSignals(viewer, connect);
    linkPaneSignal(viewer, &CAnalyzeItemViewer::SignalAnalyzeItemLoaded, &CMainWindow::SlotAnalyzeItemLoaded, connect);
}

// ---------------------------------------------------------------------------
// Split, activate, expand, close

void CMainWindow::SlotViewerSplit(qint64 nViewIndex, Qt::Orientation eOrientation, ViewSplit_e eSplit, qint64 nType)
{
    COglViewer* viewer = getOglViewer(nViewIndex);
    CAnalyzeItemViewer* analysis = viewer ? nullptr : getAnalyzeItemViewer(nViewIndex);
    QWidget* pane = viewer ? static_cast<QWidget*>(viewer) : analysis;
    if (!pane || (viewer ? viewer->m_bExpanded : analysis->m_bExpanded))
        return;
    QSplitter* leaf = getWidgetSplitter(m_pViewSplitter, pane);
    if (!leaf)
        return;
    const SCamera camera = viewer ? viewer->getCamera() : SCamera();

    QSplitter* first = newSplitter(true);
    QSplitter* second = newSplitter(true);
    first->addWidget(pane);

    qint64 viewId = 0;
    qint64 nameId = 0;
    if (viewer && eSplit == VIEW_SPLIT_INSTANCE) {
        viewId = viewer->m_nViewId;
        nameId = viewer->m_nNameId;
    } else {
        viewId = getNextViewId();
        // A 3D pane always gets a name id of its own, also when it is split
        // from an analysis pane: a 3D pane numbered 0 would, on closing, lower
        // every other pane's number.
        nameId = eSplit == VIEW_SPLIT_PLOTTER ? 0 : getNextNameId();
    }
    const qint64 viewIndex = m_nNextViewIndex++;
    COglViewer* newViewer = nullptr;
    if (eSplit == VIEW_SPLIT_PLOTTER) {
        auto* newAnalysis = new CAnalyzeItemViewer(viewId, viewIndex, nType, nullptr);
        m_lAnalyzeItemViewers.append(newAnalysis);
        connectAnalyzeItemViewer(newAnalysis, true);
        second->addWidget(newAnalysis);
    } else {
        newViewer = new COglViewer(viewId, viewIndex, nameId, false, nullptr, nullptr);
        m_lOglViewers.append(newViewer);
        connectOglViewer(newViewer, true);
        second->addWidget(newViewer);
    }

    leaf->setOrientation(eOrientation);
    leaf->addWidget(first);
    leaf->addWidget(second);

    if (viewer) {
        viewer->setCamera(camera, qint64(eOrientation));
        if (newViewer && eSplit != VIEW_SPLIT_EMPTY)
            newViewer->setCamera(camera, qint64(eOrientation));
        if (eSplit == VIEW_SPLIT_COPY) {
            const QVector<qint64> simulations = SimulationManager()->getSimulationsIdList(viewer->m_nViewId);
            {
                // The copies of a case of thousands of blocks are made in
                // slices, the window's events (not the user's input) running
                // between them: the copy counts as a run and as a load of
                // each case, so that a close asked meanwhile waits for its
                // end, and the new pane draws nothing until it is whole.
                holdViewDrawing(viewId, true);
                const CTaskRun::CSlicedWork running;
                std::vector<std::unique_ptr<CSimulationManager::CLoadScope>> loading;
                for (qint64 simulationId : simulations)
                    loading.push_back(std::make_unique<CSimulationManager::CLoadScope>(simulationId));
                const CEventTurns::CScope turns;
                for (qint64 simulationId : simulations)
                    SimulationManager()->duplicateSimulation(simulationId, viewer->m_nViewId, viewId);
            }
            holdViewDrawing(viewId, false);
            SimulationManager()->setActiveSimulationId(viewId,
                                                       SimulationManager()->getActiveSimulationId(viewer->m_nViewId));
            // The copies are linked to their parents only once all are
            // made: the new view's panels count what it draws now.
            refreshView(viewId, false, false);
        }
    }
    SlotViewerActivated(viewIndex, false);
}

void CMainWindow::SlotViewerActivated(qint64 nViewIndex, bool bForceRefresh)
{
    if (nViewIndex == m_nActiveViewIndex && !bForceRefresh)
        return;
    if (getOglViewer(nViewIndex)) {
        m_nActiveViewIndex = nViewIndex;
        for (COglViewer* viewer : qAsConst(m_lOglViewers))
            viewer->setActive(viewer->m_nViewIndex == nViewIndex, false);
        updateSimulationWidgets();
        updatePossibleActions();
        updateItemPanel();
        updateDockPanels();
        updateMirrorDisplayActions();
        updateZoomBoxAction();
        return;
    }
    if (CAnalyzeItemViewer* analysis = getAnalyzeItemViewer(nViewIndex)) {
        if (m_pAnalyzeItemPropertyDock)
            m_pAnalyzeItemPropertyDock->SlotAnalyzeItemActivated(analysis->getAnalyzeItemId());
    }
}

void CMainWindow::updateZoomBoxAction()
{
    const COglViewer* viewer = getOglViewer(m_nActiveViewIndex);
    if (!viewer || !viewer->m_pOglDrawer || !m_pZoomBoxA)
        return;
    const bool zoomBox = viewer->m_pOglDrawer->m_eMouseMode == OGL_MOUSE_ZOOM_BOX;
    if (m_pZoomBoxA->isChecked() != zoomBox)
        m_pZoomBoxA->setChecked(zoomBox);
}

void CMainWindow::SlotMouseModeChanged(OglMouseMode_e)
{
    updateZoomBoxAction();
}

void CMainWindow::SlotViewerExpand(qint64 nViewIndex, bool bExpand)
{
    QWidget* pane = getOglViewer(nViewIndex);
    if (!pane)
        pane = getAnalyzeItemViewer(nViewIndex);
    if (!pane)
        return;
    QGridLayout* layout = ui->m_pGridLayout;
    if (bExpand) {
        QSplitter* holder = getWidgetSplitter(m_pViewSplitter, pane);
        if (!holder || getExpandedPane())
            return;
        m_pExpandedSplitter = holder;
        m_lExpandedSizes = holder->sizes();
        layout->removeWidget(m_pViewSplitter);
        m_pViewSplitter->hide();
        layout->addWidget(pane, 0, 0);
        pane->show();
        // A surface moved to another parent shows nothing until it is drawn again.
        refreshView(-1, false, false);
        return;
    }
    if (!m_pExpandedSplitter || layout->indexOf(pane) < 0)
        return;
    layout->removeWidget(pane);
    m_pExpandedSplitter->addWidget(pane);
    m_pExpandedSplitter->setSizes(m_lExpandedSizes);
    m_pExpandedSplitter = nullptr;
    layout->addWidget(m_pViewSplitter, 0, 0);
    m_pViewSplitter->show();
    refreshView(-1, false, false);
}

void CMainWindow::SlotViewerClose(qint64 nViewIndex)
{
    COglViewer* viewer = getOglViewer(nViewIndex);
    CAnalyzeItemViewer* analysis = viewer ? nullptr : getAnalyzeItemViewer(nViewIndex);
    QWidget* pane = viewer ? static_cast<QWidget*>(viewer) : analysis;
    if (!pane || (viewer && m_lOglViewers.size() == 1))
        return;
    const bool expanded = viewer ? viewer->m_bExpanded : analysis->m_bExpanded;
    QSplitter* leaf = expanded && getExpandedPane() == pane ? m_pExpandedSplitter
                                                            : getWidgetSplitter(m_pViewSplitter, pane);
    if (!leaf || leaf == m_pViewSplitter)
        return;

    const qint64 nameId = viewer ? viewer->m_nNameId : 9999;
    const qint64 viewId = viewer ? viewer->m_nViewId : analysis->m_nViewId;
    bool lastInstance = true;
    QVector<qint64> held;
    if (viewer) {
        if (getOglViewerInstanceCount(viewId) == 1) {
            const QVector<qint64> simulations = SimulationManager()->getSimulationsIdList(viewId);
            for (qint64 simulationId : simulations) {
                if (!SimulationManager()->startClosingSimulation(simulationId))
                    return;
            }
            // From the backup's gathering to the view's end, the window's
            // panes draw nothing: their last frames stay, and each is drawn
            // once the view has gone (a frame of thousands of blocks takes as
            // long as a slice of the close; drawn between the slices, the
            // pane that goes would only show the view that goes, the others
            // the display the backup reads).
            for (COglViewer* other : qAsConst(m_lOglViewers)) {
                if (!m_heldViewIds.contains(other->m_nViewId) && !held.contains(other->m_nViewId)) {
                    held.append(other->m_nViewId);
                    holdViewDrawing(other->m_nViewId, true);
                }
            }
            // A display no backup could keep goes only when the user says so.
            if (!SimulationManager()->keepDisplaysBeforeLeaving(simulations, viewId)) {
                for (qint64 heldId : qAsConst(held))
                    holdViewDrawing(heldId, false);
                return;
            }
        }
        lastInstance = getOglViewerInstanceCount(viewId) == 1;
    }
    if (expanded)
        SlotViewerExpand(nViewIndex, false);

    // The parent of the leaf takes over the other child's content.
    auto* parent = qobject_cast<QSplitter*>(leaf->parentWidget());
    if (parent && parent->count() == 2) {
        auto* sibling = qobject_cast<QSplitter*>(parent->widget(parent->indexOf(leaf) == 0 ? 1 : 0));
        if (sibling) {
            const QVector<SCamera> cameras = getSplitterCameraList(sibling);
            const Qt::Orientation fit = parent->orientation();
            parkWidget(leaf);
            parkWidget(sibling);
            parent->setOrientation(sibling->orientation());
            while (sibling->count() > 0)
                parent->addWidget(sibling->widget(0));
            // Out of the tree until it is deleted below.
            parkWidget(pane);
            sibling->deleteLater();
            leaf->deleteLater();
            qint64 index = 0;
            setSplitterCameraList(parent, cameras, fit, index);
        }
    }

    if (viewer) {
        connectOglViewer(viewer, false);
        m_lOglViewers.removeOne(viewer);
    } else {
        connectAnalyzeItemViewer(analysis, false);
        m_lAnalyzeItemViewers.removeOne(analysis);
    }
    parkWidget(pane);
    pane->deleteLater();

    --m_nNextViewIndex;
    for (COglViewer* other : qAsConst(m_lOglViewers)) {
        if (other->m_nViewIndex > nViewIndex)
            --other->m_nViewIndex;
    }
    for (CAnalyzeItemViewer* other : qAsConst(m_lAnalyzeItemViewers)) {
        if (other->m_nViewIndex > nViewIndex)
            --other->m_nViewIndex;
    }
    const bool wasActive = viewer && m_nActiveViewIndex == nViewIndex;
    if (m_nActiveViewIndex > nViewIndex)
        --m_nActiveViewIndex;
    if (wasActive) {
        m_nActiveViewIndex = getPreviousOglViewIndex(nViewIndex);
        SlotViewerActivated(m_nActiveViewIndex, true);
    }

    if (lastInstance) {
        if (viewer) {
            // The view's copies of thousands of blocks are taken down in
            // slices, the window's events (not the user's input) running
            // between them, as a tab's close takes its case down: the
            // teardown counts as a run and as a load of each case, so that a
            // close asked meanwhile waits for its end.
            {
                const QVector<qint64> simulations = SimulationManager()->getSimulationsIdList(viewId);
                std::vector<std::unique_ptr<CSimulationManager::CLoadScope>> loading;
                for (qint64 simulationId : simulations)
                    loading.push_back(std::make_unique<CSimulationManager::CLoadScope>(simulationId));
                const CTaskRun::CSlicedWork running;
                const CEventTurns::CScope turns;
                SimulationManager()->removeView(viewId);
            }
        }
        for (COglViewer* other : qAsConst(m_lOglViewers)) {
            if (other->m_nNameId > nameId)
                other->setNameId(other->m_nNameId - 1);
        }
    }
    for (qint64 heldId : qAsConst(held))
        holdViewDrawing(heldId, false);
    // Drawn at the next paint, apart from the teardown's last slice.
    refreshView(-1, false, false);
}

void CMainWindow::SlotAnalyzeItemLoaded(qint64 nViewIndex, qint64 nAnalyzeItemId)
{
    for (CAnalyzeItemViewer* viewer : qAsConst(m_lAnalyzeItemViewers)) {
        if (viewer->m_nViewIndex != nViewIndex && viewer->getAnalyzeItemId() == nAnalyzeItemId)
            viewer->setAnalyzeItemId(-1, false, true);
    }
}

// ---------------------------------------------------------------------------
// Layout bytes

SLayoutNode CMainWindow::getSplitterLayout(QSplitter* splitter) const
{
    SLayoutNode node;
    node.orientation = qint64(splitter->orientation());
    const QVector<QWidget*> panes = getLeafPanes(splitter);
    if (panes.size() == 2 && qobject_cast<QSplitter*>(panes.at(0)) && qobject_cast<QSplitter*>(panes.at(1))) {
        node.sizes = splitter->sizes().toVector();
        for (QWidget* child : panes)
            node.children.append(getSplitterLayout(static_cast<QSplitter*>(child)));
        return node;
    }
    // An expanded pane is out of its splitter: the sizes it had there.
    node.sizes = splitter == m_pExpandedSplitter && splitter->count() == 0 ? m_lExpandedSizes.toVector()
                                                                          : splitter->sizes().toVector();
    for (QWidget* pane : panes) {
        if (auto* viewer = qobject_cast<COglViewer*>(pane))
            node.leaves.append({0, viewer->m_nViewIndex, viewer->m_nViewId, viewer->m_nNameId});
        else if (auto* analysis = qobject_cast<CAnalyzeItemViewer*>(pane))
            node.leaves.append({2, analysis->m_nViewIndex, analysis->m_nViewId, analysis->getAnalyzeItemId()});
    }
    return node;
}

QByteArray CMainWindow::saveSplitterList(QSplitter* splitter) const
{
    if (!splitter)
        return {};
    return CLayoutBytes::write(getSplitterLayout(splitter));
}

bool CMainWindow::checkSplitterList(const QByteArray& bytes)
{
    return CLayoutBytes::check(bytes);
}

bool CMainWindow::loadSplitterList(QByteArray bytes, QSplitter* target, bool& firstPaneUsed)
{
    SLayoutNode root;
    if (!target || !CLayoutBytes::read(bytes, root))
        return false;
    std::function<void(const SLayoutNode&, QSplitter*)> build = [&](const SLayoutNode& node, QSplitter* splitter) {
        splitter->setOrientation(Qt::Orientation(node.orientation));
        for (const SLayoutNode& child : node.children) {
            QSplitter* inner = newSplitter(false);
            build(child, inner);
            splitter->addWidget(inner);
        }
        for (const SLayoutLeaf& leaf : node.leaves) {
            if (leaf.kind == 0) {
                if (!firstPaneUsed && !m_lOglViewers.isEmpty()) {
                    COglViewer* first = m_lOglViewers.first();
                    first->setId(leaf.viewId);
                    first->m_nViewIndex = leaf.viewIndex;
                    first->setNameId(leaf.lastValue);
                    splitter->addWidget(first);
                    // A pane parked while the old layout came down is hidden.
                    first->show();
                    firstPaneUsed = true;
                } else {
                    auto* viewer = new COglViewer(leaf.viewId, leaf.viewIndex, leaf.lastValue, false, nullptr, nullptr);
                    splitter->addWidget(viewer);
                    m_lOglViewers.append(viewer);
                    connectOglViewer(viewer, true);
                }
            } else if (leaf.kind == 2) {
                auto* analysis = new CAnalyzeItemViewer(leaf.viewId, leaf.viewIndex, nullptr);
                splitter->addWidget(analysis);
                m_lAnalyzeItemViewers.append(analysis);
                connectAnalyzeItemViewer(analysis, true);
            }
        }
        splitter->setSizes(node.sizes.toList());
    };
    build(root, target);
    return true;
}

void CMainWindow::clearSplitterList(QSplitter* splitter)
{
    if (!splitter || splitter->count() != 2)
        return;
    for (int i = 1; i >= 0; --i) {
        QWidget* child = splitter->widget(i);
        if (auto* inner = qobject_cast<QSplitter*>(child))
            clearSplitterList(inner);
        parkWidget(child);
        child->deleteLater();
    }
}

// ---- Docks beside the panes ---------------------------------------------------------------

void CMainWindow::keepViewRegions()
{
    // A dock shown or hidden while another one is: the outer change counts.
    if (m_nDockVisibilityChanges++ > 0)
        return;
    m_lKeptRegions.clear();
    if (m_bExiting)
        return;
    for (COglViewer* viewer : qAsConst(m_lOglViewers))
        if (viewer && viewer->m_pOglDrawer && viewer->isVisible())
            m_lKeptRegions.append({viewer, viewer->m_pOglDrawer->size(), viewer->getCamera()});
}

void CMainWindow::restoreViewRegions()
{
    if (m_nDockVisibilityChanges > 0 && --m_nDockVisibilityChanges > 0)
        return;
    // A dock that hides asks for the window's layout later: the panes take
    // their new sizes now.
    if (!m_lKeptRegions.isEmpty() && !m_bExiting)
        QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    const QVector<SKeptRegion> kept = std::exchange(m_lKeptRegions, {});
    const auto sameCamera = [](const SCamera& a, const SCamera& b) {
        return a.viewMatrix == b.viewMatrix && a.viewCenter == b.viewCenter && a.viewSize == b.viewSize;
    };
    for (const SKeptRegion& region : kept) {
        COglViewer* viewer = region.viewer.data();
        if (m_bExiting || !viewer || !m_lOglViewers.contains(viewer))
            continue;
        const QSize now = viewer->m_pOglDrawer->size();
        if (now.isEmpty() || now == region.size)
            continue;
        auto fitted = std::find_if(m_lFittedRegions.begin(), m_lFittedRegions.end(),
                                   [viewer](const SFittedRegion& entry) { return entry.viewer == viewer; });
        const bool unchanged = fitted != m_lFittedRegions.end() && sameCamera(fitted->fitted, region.camera);
        if (now.width() < region.size.width() || now.height() < region.size.height()) {
            viewer->m_pOglDrawer->zoomToShownPart(region.camera);
            // A pane fitted again keeps the camera it had before the first fit.
            const SCamera before = unchanged ? fitted->before : region.camera;
            if (fitted != m_lFittedRegions.end())
                m_lFittedRegions.erase(fitted);
            m_lFittedRegions.append({viewer, before, viewer->getCamera()});
            continue;
        }
        if (fitted == m_lFittedRegions.end())
            continue;
        if (unchanged)
            viewer->setCamera(fitted->before, COpenGLDrawer::kFitWholeBox);
        m_lFittedRegions.erase(fitted);
    }
    m_lFittedRegions.erase(std::remove_if(m_lFittedRegions.begin(), m_lFittedRegions.end(),
                                          [](const SFittedRegion& entry) { return !entry.viewer; }),
                           m_lFittedRegions.end());
}
