// CScatter2DWidget: the form, the forwarding and the property relays.
#include "analysis/scatter2dwidget.h"

#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/chartview.h"
#include "analysis/scatter2dchart.h"

#include <QGridLayout>

// Hosts one view with one chart and passes display calls on to that chart while its own screen
// updates are off, so a change to many points does not repaint step by step. Work arrives by two
// routes: display calls through the overridden methods, and property changes through the two slots
// connected to the item manager. The constructor adds no data source to the chart; initialize does
// that for the sources the item already has. The widget and the chart each hold the item id, and
// setItemId keeps the two equal.
CScatter2DWidget::CScatter2DWidget(qint64 nItemId, QWidget* parent) : CAnalyzeItemWidget(nItemId, parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CScatter2DWidget"));
    resize(979, 513);
    setWindowTitle(tr("Form"));
    m_pGridLayout = new QGridLayout(this);
    m_pGridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pGridLayout->setContentsMargins(0, 0, 0, 0);
    m_pChartView = new CChartView(this);
    m_pChartView->setObjectName(QStringLiteral("m_pChartView"));
    m_pGridLayout->addWidget(m_pChartView, 0, 0);
    m_pGridLayout->setColumnStretch(0, 1);
    QMetaObject::connectSlotsByName(this);

    m_pChart = new CScatter2DChart(nItemId, nullptr, Qt::WindowFlags());
    m_pChartView->SetChart(m_pChart);
    // With this policy Qt emits customContextMenuRequested instead of calling contextMenuEvent.
    // View and widget are both set and connected, because a right-click on the view is delivered
    // to the view first.
    m_pChartView->setContextMenuPolicy(Qt::CustomContextMenu);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pChartView, &QWidget::customContextMenuRequested, this,
            &CScatter2DWidget::SlotCustomContextMenuRequested);
    connect(this, &QWidget::customContextMenuRequested, this, &CScatter2DWidget::SlotCustomContextMenuRequested);
    // The connections have this widget as receiver, so Qt removes them when it is destroyed and
    // the destructor has nothing to disconnect.
    CAnalyzeItemManager* manager = AnalyzeItemManager();
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemPropertyParameterChanged, this,
            &CScatter2DWidget::SlotAnalyzeItemPropertyParameterChanged);
    connect(manager, &CAnalyzeItemManager::SignalDataSourcePropertyParameterChanged, this,
            &CScatter2DWidget::SlotDataSourcePropertyParameterChanged);
}

CScatter2DWidget::~CScatter2DWidget() = default;

void CScatter2DWidget::setItemId(qint64 nItemId)
{
    // Both ids have to change together: initialize counts the sources of the item under the
    // widget's id, while the chart works with its own copy.
    CAnalyzeItemWidget::setItemId(nItemId);
    m_pChart->setItemId(nItemId);
}

qint64 CScatter2DWidget::getItemId() const
{
    return CAnalyzeItemWidget::getItemId();
}

void CScatter2DWidget::initialize()
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(getItemId());
    // An item that is not found counts as having no sources; the chart is still initialized, but
    // the loop adds nothing.
    const qint64 count = item ? item->getDataSourceCount() : 0;
    withUpdatesOff([&] {
        m_pChart->initializeData();
        // A fit writes its ranges into the item, so fitting while the sources are added could
        // replace the stored ranges that initializeData has just applied.
        m_pChart->m_bAutoFit = false;
        for (qint64 i = 0; i < count; ++i)
            m_pChart->addDataSourceDisplay(i);
        // Fitting is allowed again from here on, so a later updateDataSourceDisplay can move the
        // axes.
        m_pChart->m_bAutoFit = true;
    });
}

void CScatter2DWidget::addDataSourceDisplay(qint64 nIndex)
{
    withUpdatesOff([&] { m_pChart->addDataSourceDisplay(nIndex); });
}

void CScatter2DWidget::removeDataSourceDisplay(qint64 nIndex)
{
    withUpdatesOff([&] { m_pChart->removeDataSourceDisplay(nIndex); });
}

void CScatter2DWidget::updateDataSourceDisplay(qint64 nIndex)
{
    withUpdatesOff([&] { m_pChart->updateDataSourceDisplay(nIndex, true); });
}

void CScatter2DWidget::updateDataSourceSampleCount(qint64 nIndex, qint64 nSampleCount)
{
    withUpdatesOff([&] { m_pChart->updateDataSourceSampleCount(nIndex, nSampleCount); });
}

void CScatter2DWidget::updateDataSourceSampleData(qint64 nIndex)
{
    // New values can move points that are already shown, so the source is rebuilt from sample 0
    // instead of being extended as for a grown sample count.
    updateDataSourceDisplay(nIndex);
}

// The unnamed argument is the id of the item the selection came from. It is not used, so the chart
// also draws a selection that began with a click on one of its own points.
void CScatter2DWidget::updateDataSourceSelection(qint64 nIndex, qint64 nSampleIndex, qint64)
{
    withUpdatesOff([&] { m_pChart->updateDataSourceSelection(nIndex, nSampleIndex); });
}

void CScatter2DWidget::updateDataSourceSelection(qint64 nIndex, QVector<qint64> nSampleIndexList, qint64)
{
    withUpdatesOff([&] { m_pChart->updateDataSourceSelection(nIndex, nSampleIndexList); });
}

void CScatter2DWidget::updateDataSourceVisibility(qint64 nIndex, qint64 nSampleIndex)
{
    withUpdatesOff([&] { m_pChart->updateDataSourceVisibility(nIndex, nSampleIndex); });
}

void CScatter2DWidget::updateDataSourceVisibility(qint64 nIndex, QVector<qint64> nSampleIndexList)
{
    withUpdatesOff([&] { m_pChart->updateDataSourceVisibility(nIndex, nSampleIndexList); });
}

void CScatter2DWidget::SlotCustomContextMenuRequested(QPoint) {}

// The id is not compared here; it goes to the chart together with the property and parameter
// names.
void CScatter2DWidget::SlotAnalyzeItemPropertyParameterChanged(qint64 nId, QString sProperty, QString sParameter)
{
    withUpdatesOff([&] { m_pChart->SlotAnalyzeItemPropertyParameterChanged(nId, sProperty, sParameter); });
}

void CScatter2DWidget::SlotDataSourcePropertyParameterChanged(qint64 nId, qint64 nIndex, QString sProperty,
                                                              QString sParameter)
{
    withUpdatesOff([&] { m_pChart->SlotDataSourcePropertyParameterChanged(nId, nIndex, sProperty, sParameter); });
}
