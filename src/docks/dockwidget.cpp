// CDockWidget: the defaults of every dock panel.
#include "docks/dockwidget.h"

#include "colormap/colormap.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/widgetmanager.h"

#include <QAbstractButton>

// Holds the default behaviour of a dock and the late building of its widgets. A dock's constructor
// calls setupWidgets, which either builds at once or marks the widgets as pending; buildWidgets,
// reached from setVisible or from the first use of the form, then builds them once and makes up
// for a panel read that was put off meanwhile.
CDockWidget::CDockWidget(QWidget* parent)
    : QDockWidget(parent)
{
}

CDockWidget::~CDockWidget() = default;

namespace {

// Open CDeferWidgetsScope objects (GUI thread only).
int g_deferWidgetsDepth = 0;

} // namespace

// A depth rather than a flag, so that scopes can nest: building stays put off until the outermost
// one ends. Ending it builds nothing; docks already pending wait for buildWidgets.
CDockWidget::CDeferWidgetsScope::CDeferWidgetsScope() { ++g_deferWidgetsDepth; }
CDockWidget::CDeferWidgetsScope::~CDeferWidgetsScope() { --g_deferWidgetsDepth; }

void CDockWidget::setupWidgets()
{
    if (g_deferWidgetsDepth > 0) {
        m_bWidgetsPending = true;
        return;
    }
    createWidgets();
}

void CDockWidget::buildWidgets()
{
    if (!m_bWidgetsPending)
        return;
    // Cleared first: the building reads the form, which must not build again.
    m_bWidgetsPending = false;
    // Lets createWidgets tell a late build from one in the constructor, through
    // isBuildingPendingWidgets.
    m_bBuildingPending = true;
    createWidgets();
    m_bBuildingPending = false;
    // Comes after createWidgets, since the read fills the widgets; the flag is cleared first, so
    // the read runs once.
    if (m_bPanelReadPutOff) {
        m_bPanelReadPutOff = false;
        readPutOffPanel();
    }
}

bool CDockWidget::putOffPanelRead()
{
    if (!m_bWidgetsPending)
        return false;
    m_bPanelReadPutOff = true;
    return true;
}

void CDockWidget::setVisible(bool visible)
{
    if (visible)
        buildWidgets();
    if (visible == isVisible()) {
        // No change of visibility, so no signals, but Qt still gets the call: hiding a dock that
        // was never shown marks it as explicitly hidden.
        QDockWidget::setVisible(visible);
        return;
    }
    emit SignalVisibilityChanging();
    QDockWidget::setVisible(visible);
    emit SignalVisibilitySet();
}

void CDockWidget::setDockArea(int area) { m_nDockArea = area; }
int CDockWidget::getDockArea() const { return m_nDockArea; }
void CDockWidget::setIsBatchMode(bool batchMode) { m_bBatchMode = batchMode; }
bool CDockWidget::getIsBatchMode() const { return m_bBatchMode; }
void CDockWidget::hideDock() { hide(); }
bool CDockWidget::getIsSelectableReceiver() const { return true; }

void CDockWidget::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    if (viewId == -1 || simulationId == -1)
        hideDock();
}

void CDockWidget::setIsUsable(bool usable) { m_bUsable = usable; }
bool CDockWidget::getIsUsable() const { return m_bUsable; }
void CDockWidget::handleMouseClick(DVector3D, IVector3D) {}

void CDockWidget::withdrawMouseClickReceiver()
{
    const IMainWindowBridge* window = WidgetManager()->getMainWindow();
    // The cast gives the address of the IMouseClickReceiver part, which can differ from the dock's
    // own.
    if (window && window->getMouseClickReceiver() != static_cast<IMouseClickReceiver*>(this))
        return;
    emit SignalMouseClickReceiver(nullptr);
}

void CDockWidget::SlotCloseExcept(QWidget* pRequestingWidget)
{
    if (pRequestingWidget != this)
        hideDock();
}

void CDockWidget::SlotSelectableDoubleClicked(ISelectable*) {}
void CDockWidget::SlotSelectableDoubleClicked(QVector<ISelectable*>) {}
void CDockWidget::Check(QVector<ISelectable*>) {}
void CDockWidget::SlotSelectableDeleted(ISelectable*) {}
void CDockWidget::SlotSelectableChanged(ISelectable*) {}
void CDockWidget::SlotRefreshAll() {}

void setColormapButtonIcon(QAbstractButton* button, const CColormap& colormap)
{
    const QPixmap pixmap =
        colormap.getPixmap(18).scaled(18, 18, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    button->setIcon(QIcon(pixmap));
    button->setIconSize(QSize(18, 18));
}
