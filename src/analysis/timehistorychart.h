// CTimeHistoryChart is the chart view of a time-history item: one line per
// series of the item's time-history filter over a time axis, a left value
// axis and a right one for the second of two scalars. It fits the axes to the
// data, mirrors their ranges into the item's "XMin", "XMax", "YMin" and
// "YMax" both ways, zooms with a rubber band or the wheel, pans with the
// middle button and names the series without usable values over the chart.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QVector>
#include <QtCharts/QChartView>

class CTimeHistoryDataFilter;
class QLabel;

namespace QtCharts {
class QLineSeries;
class QValueAxis;
} // namespace QtCharts

class CTimeHistoryChart : public QtCharts::QChartView
{
    Q_OBJECT

public:
    explicit CTimeHistoryChart(QWidget* parent);
    ~CTimeHistoryChart() override;

    void clearSeries();
    // Stores the filter (null allowed) and redraws.
    void setDataFilter(CTimeHistoryDataFilter* filter);
    void updateChart();
    void autoScaleAxes();
    void writeRangeToProperties();
    void updateAxesRange();

    // The index of the item's "Theme" list is the QChart::ChartTheme value.
    void setChartTheme(qint64 index);
    void setTitle(const QString& title);
    void setXAxisLabel(const QString& label);
    void setYAxisLabel(const QString& label);
    void setYAxisRightLabel(const QString& label);
    void setXAxisRange(double min, double max);
    void setYAxisRange(double min, double max);
    QPointF getXAxisRange() const;
    QPointF getYAxisRange() const;
    void setXAxisFormat(qint64 kind, qint64 digits);
    void setYAxisFormat(qint64 kind, qint64 digits);
    void setYAxisRightFormat(qint64 kind, qint64 digits);
    QString formatAxisValue(double value, qint64 kind, qint64 digits) const;
    void setShowLegend(bool show);
    void setShowGrid(bool show);
    void setLineWidth(qint64 width);

    QtCharts::QValueAxis* getAxisX() const { return m_pAxisX; }
    QtCharts::QValueAxis* getAxisY() const { return m_pAxisY; }
    QtCharts::QValueAxis* getAxisYRight() const { return m_pAxisYRight; }
    const QVector<QtCharts::QLineSeries*>& getSeriesList() const { return m_pSeriesList; }
    QLabel* getNoDataLabel() const { return m_pNoDataLabel; }

    qint64 m_nItemId = -1;
    bool m_bLockX = false;
    bool m_bLockY = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static QString labelFormat(qint64 kind, qint64 digits);
    void placeNoDataLabel();

    CTimeHistoryDataFilter* m_pDataFilter = nullptr;
    QtCharts::QChart* m_pChart = nullptr;
    QtCharts::QValueAxis* m_pAxisX = nullptr;
    QtCharts::QValueAxis* m_pAxisY = nullptr;
    QtCharts::QValueAxis* m_pAxisYRight = nullptr;
    QVector<QtCharts::QLineSeries*> m_pSeriesList;
    qint64 m_nLineWidth = 2;
    bool m_bShowLegend = true;
    bool m_bShowGrid = true;
    bool m_bRangeUpdating = false;
    qint64 m_nXAxisFormat = 0;
    qint64 m_nXAxisDigits = 3;
    qint64 m_nYAxisFormat = 0;
    qint64 m_nYAxisDigits = 3;
    qint64 m_nYAxisRightFormat = 0;
    qint64 m_nYAxisRightDigits = 3;
    QPoint m_lastPanPos;
    bool m_bPanning = false;
    QLabel* m_pNoDataLabel = nullptr;
};
