// CAnalyzeItemWidget: item lookup, filter lookup and the item's drag and drop.
#include "analysis/analyzeitemwidget.h"

#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "simulation/filters/datafiltermanager.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>

// Looks the item up afresh by its id in AnalyzeItemManager for each filter lookup, drag, drop and
// double-click, and keeps no item pointer between calls. Drags and drops go on to the item's own
// handlers as mime data, and a double-click becomes the item's SignalItemActivated.
CAnalyzeItemWidget::CAnalyzeItemWidget(qint64 nItemId, QWidget* parent) : QWidget(parent), m_nItemId(nItemId)
{
    // Ignored in both directions lets a layout shrink or stretch the widget without regard to its
    // size hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setAcceptDrops(true);
    setAttribute(Qt::WA_MouseTracking);
}

CAnalyzeItemWidget::~CAnalyzeItemWidget() = default;

CDataFilter* CAnalyzeItemWidget::getDataFilter(qint64 nIndex) const
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
    // An item no longer found, or an index outside the sources, gives null: index 2 of an item
    // with two sources already does.
    if (!item || nIndex < 0 || nIndex >= item->getDataSourceCount())
        return nullptr;
    return DataFilterManager()->getDataFilter(item->getDataSourceFilterId(nIndex));
}

void CAnalyzeItemWidget::setItemId(qint64 nItemId)
{
    m_nItemId = nItemId;
}

qint64 CAnalyzeItemWidget::getItemId() const
{
    return m_nItemId;
}

void CAnalyzeItemWidget::dragEnterEvent(QDragEnterEvent* event)
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
    if (item && item->dragEnterEvent(event->mimeData()))
        event->acceptProposedAction();
}

void CAnalyzeItemWidget::dropEvent(QDropEvent* event)
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
    if (!item) {
        event->ignore();
        return;
    }
    item->dropEvent(event->mimeData());
}

void CAnalyzeItemWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId))
        emit item->SignalItemActivated(item->getId());
}
