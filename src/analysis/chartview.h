// CChartView shows a CChart: rubber-band zoom, wheel zoom around the mouse,
// panning with Shift and the left button, keyboard zoom and scroll, a middle
// click that fits the scatter chart to its points, and a paint-suspension
// flag that the chart sets while it edits many points.
#pragma once

#include <QtCharts/QChartView>
#include <QVector>

class CChart;
class QGraphicsItem;

class CChartView : public QtCharts::QChartView
{
    Q_OBJECT

public:
    explicit CChartView(QWidget* parent = nullptr);
    ~CChartView() override;

    // Shows the chart without animations and gives it a pointer to this view.
    void SetChart(CChart* chart);
    CChart* getChart() const { return m_pChart; }
    // The view's graphics items that belong to the axis.
    QVector<QGraphicsItem*> AxisGraphicsItems(QtCharts::QAbstractAxis* axis);

    // Set by the chart while it edits points: nothing is painted meanwhile.
    bool m_bSuspendPaint = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool chartHandles() const;
    bool panning(const QMouseEvent* event) const;

    QPoint m_lastPanPos;
    CChart* m_pChart = nullptr;
    double m_dWheelZoomFactor = 0.9;
};
