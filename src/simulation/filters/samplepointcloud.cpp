// CSamplePointCloud: making, updating, showing and removing a filter's cloud.
#include "simulation/filters/samplepointcloud.h"

#include "simulation/filters/datafilter.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/widgetmanager.h"

#include <QColor>

// Keeps one selectable of the registry in step with the samples of a filter. The cloud is held by
// its id and looked up again before it is changed, so where the lookup gives null the call has no
// effect. Positions are not stored here: the callback is asked for them when the cloud is made or
// updated, so the filter has to finish its samples before it calls in.
CSamplePointCloud::CSamplePointCloud(const CDataFilter& filter, bool forItem,
                                     std::function<QVector<DVector3D>()> points)
    : m_filter(filter), m_bForItem(forItem), m_points(std::move(points))
{
}

ISelectable* CSamplePointCloud::find() const
{
    const ISelectableRegistry* registry = SelectableRegistry();
    return m_nId != -1 && registry ? registry->getSelectable(-1, -1, m_nId) : nullptr;
}

void CSamplePointCloud::create()
{
    ISelectableRegistry* registry = SelectableRegistry();
    if (m_nId != -1 || !registry)
        return;
    ISelectable* display =
        registry->createPointCloudSelectable(0, m_filter.getSimulationId(), m_filter.getViewId(),
                                             m_bForItem ? m_filter.getItemId() : -1, m_points());
    if (!display)
        return;
    display->setWireframeColor(m_filter.getPropertyValueColor(QStringLiteral("Color"), QColor(Qt::black)), false);
    display->setVisible(true, false);
    // The id is taken only once the cloud exists, so after a failed creation the next update or
    // show tries again.
    m_nId = display->getId();
    refreshView(display);
}

void CSamplePointCloud::update()
{
    if (!m_filter.getPropertyValueBool(QStringLiteral("IsVisible"), true))
        return;
    // A cloud just made already holds the current positions, so the first update ends here.
    if (m_nId == -1) {
        create();
        return;
    }
    if (ISelectable* display = find()) {
        SelectableRegistry()->setPointCloudPoints(display, m_points());
        refreshView(display);
    }
}

void CSamplePointCloud::showHide()
{
    const bool visible = m_filter.getPropertyValueBool(QStringLiteral("IsVisible"), true);
    if (visible && m_nId == -1)
        create();
    if (ISelectable* display = find()) {
        display->setVisible(visible, false);
        refreshView(display);
    }
}

void CSamplePointCloud::applyColor()
{
    if (ISelectable* display = find()) {
        display->setWireframeColor(m_filter.getPropertyValueColor(QStringLiteral("Color"), QColor(Qt::black)), false);
        refreshView(display);
    }
}

void CSamplePointCloud::remove()
{
    if (m_nId == -1)
        return;
    ISelectableRegistry* registry = SelectableRegistry();
    ISelectable* display = registry ? registry->getSelectable(-1, -1, m_nId) : nullptr;
    // Clearing the id before the removal means that code reached from the removal sees no cloud,
    // and a second call returns at once.
    m_nId = -1;
    if (display)
        registry->removeSelectable(display, true);
}

void CSamplePointCloud::refreshView(const ISelectable* display)
{
    WidgetManager()->refreshView(display->getViewId(), false, true);
}
