// CAnalyzeItemViewer is the analysis pane of the main window's view layout.
#include "analysis/analyzeitemviewer.h"

#include <QLabel>
#include <QVBoxLayout>

CAnalyzeItemViewer::CAnalyzeItemViewer(qint64 viewId, qint64 viewIndex, qint64 kind, QWidget* parent)
    : CAnalyzeItemViewer(viewId, viewIndex, parent)
{
    Q_UNUSED(kind);
}

CAnalyzeItemViewer::CAnalyzeItemViewer(qint64 viewId, qint64 viewIndex, QWidget* parent)
    : QWidget(parent), m_nViewId(viewId), m_nViewIndex(viewIndex)
{
    setObjectName(QStringLiteral("CAnalyzeItemViewer"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* layout = new QVBoxLayout(this);
    m_pViewName = new QLabel(this);
    m_pViewName->setObjectName(QStringLiteral("m_pViewName"));
    layout->addWidget(m_pViewName, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);
    updateName();
}

void CAnalyzeItemViewer::setAnalyzeItemId(qint64 id, bool detachCurrent, bool load)
{
    Q_UNUSED(detachCurrent);
    Q_UNUSED(load);
    if (id == m_nAnalyzeItemId)
        return;
    m_nAnalyzeItemId = id;
    updateName();
}

void CAnalyzeItemViewer::toggleExpand()
{
    m_bExpanded = !m_bExpanded;
    emit SignalExpand(m_nViewIndex, m_bExpanded);
}

void CAnalyzeItemViewer::Activate()
{
    emit SignalActivated(m_nViewIndex);
}

void CAnalyzeItemViewer::mouseDoubleClickEvent(QMouseEvent*)
{
    Activate();
}

void CAnalyzeItemViewer::updateName()
{
    // Item names come with the item manager; until then an item shows its id.
    m_pViewName->setText(m_nAnalyzeItemId < 0 ? QStringLiteral("Not Data")
                                               : QStringLiteral("Item %1").arg(m_nAnalyzeItemId));
}
