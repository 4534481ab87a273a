// CScatter2DWidget is the display widget of a 2D scatter item: one chart view
// with one CScatter2DChart, to which it forwards every display operation and
// every property notification of its item, with its screen updates off
// meanwhile.
#pragma once

#include "analysis/analyzeitemwidget.h"

class CChartView;
class CScatter2DChart;
class QGridLayout;

class CScatter2DWidget : public CAnalyzeItemWidget
{
    Q_OBJECT

public:
    CScatter2DWidget(qint64 nItemId, QWidget* parent);
    ~CScatter2DWidget() override;

    void setItemId(qint64 nItemId) override;
    qint64 getItemId() const override;
    // Shows the item's sources without fitting: the axes keep the item's
    // stored ranges.
    void initialize() override;
    void addDataSourceDisplay(qint64 nIndex) override;
    void removeDataSourceDisplay(qint64 nIndex) override;
    void updateDataSourceDisplay(qint64 nIndex) override;
    void updateDataSourceSampleCount(qint64 nIndex, qint64 nSampleCount) override;
    void updateDataSourceSampleData(qint64 nIndex) override;
    void updateDataSourceSelection(qint64 nIndex, qint64 nSampleIndex, qint64 nSourceItemId) override;
    void updateDataSourceSelection(qint64 nIndex, QVector<qint64> nSampleIndexList, qint64 nSourceItemId) override;
    void updateDataSourceVisibility(qint64 nIndex, qint64 nSampleIndex) override;
    void updateDataSourceVisibility(qint64 nIndex, QVector<qint64> nSampleIndexList) override;

    CChartView* chartView() const { return m_pChartView; }
    CScatter2DChart* chart() const { return m_pChart; }

public slots:
    void SlotCustomContextMenuRequested(QPoint);
    void SlotAnalyzeItemPropertyParameterChanged(qint64 nId, QString sProperty, QString sParameter);
    void SlotDataSourcePropertyParameterChanged(qint64 nId, qint64 nIndex, QString sProperty, QString sParameter);

private:
    // Runs the chart call with the widget's updates off.
    template <typename F> void withUpdatesOff(F f)
    {
        setUpdatesEnabled(false);
        f();
        setUpdatesEnabled(true);
    }

    QGridLayout* m_pGridLayout = nullptr;
    CChartView* m_pChartView = nullptr;
    CScatter2DChart* m_pChart = nullptr;
};
