// CMdiSubWindow: kept display state, selection on press, close as deletion.
#include "analysis/mdisubwindow.h"

#include "analysis/analysiswindow.h"
#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"

#include <QCloseEvent>
#include <QEvent>

// Frames an item's widget while leaving its ownership to the item. State changes record how the
// window was last shown, a press announces the item as selected, and a close request becomes a
// request to delete the item through the manager. The link to the item is an id that is looked up
// on each use, so an item that has gone is simply not found.
CMdiSubWindow::CMdiSubWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMdiSubWindow(parent, flags)
{
}

CMdiSubWindow::~CMdiSubWindow()
{
    detachItemWidget();
}

void CMdiSubWindow::detachItemWidget()
{
    // Releasing the widget matters because a sub-window would otherwise delete it as its child.
    if (widget())
        setWidget(nullptr);
    m_nAnalyzeItemId = -1;
}

void CMdiSubWindow::restoreShow()
{
    if (m_nShowState == StateFullScreen)
        showFullScreen();
    else if (m_nShowState == StateMaximized)
        showMaximized();
    else
        showNormal();
}

void CMdiSubWindow::changeEvent(QEvent* event)
{
    // Minimizing leaves the kept state alone: a maximized window that is minimized still comes
    // back maximized from restoreShow.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
        if (isMaximized())
            m_nShowState = StateMaximized;
        else if (isFullScreen())
            m_nShowState = StateFullScreen;
        else
            m_nShowState = StateNormal;
    }
    QMdiSubWindow::changeEvent(event);
}

void CMdiSubWindow::mousePressEvent(QMouseEvent* event)
{
    if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId))
        emit item->SignalItemSelected(item->getId());
    QMdiSubWindow::mousePressEvent(event);
}

void CMdiSubWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event first makes every return below a refusal to close.
    event->ignore();
    if (!AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId))
        return;
    // The id is copied because detachItemWidget may reset the member to -1 while the question is
    // open.
    const qint64 asked = m_nAnalyzeItemId;
    if (!CAnalysisWindow::askDeleteAnalyzeItem())
        return;
    // The question ran an event loop: the item may have gone meanwhile.
    if (!AnalyzeItemManager()->getAnalyzeItem(asked))
        return;
    const qint64 target = CAnalysisWindow::getItemToDelete(asked);
    // The widget is released before the item is removed, and removal comes last because it can
    // take this sub-window with it.
    setWidget(nullptr);
    AnalyzeItemManager()->removeItem(target);
}
