// CAnalyzeItemPropertyDock: the item property dock's place and active item.
#include "analysis/analyzeitempropertydock.h"

CAnalyzeItemPropertyDock::CAnalyzeItemPropertyDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CAnalyzeItemPropertyDock"));
    resize(334, 655);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setWindowTitle(QStringLiteral("Properties"));
}

void CAnalyzeItemPropertyDock::hideDock()
{
    m_nAnalyzeItemId = -1;
    hide();
}

bool CAnalyzeItemPropertyDock::getIsSelectableReceiver() const
{
    return false;
}

void CAnalyzeItemPropertyDock::SlotAnalyzeItemActivated(qint64 nAnalyzeItemId)
{
    m_nAnalyzeItemId = nAnalyzeItemId;
}
