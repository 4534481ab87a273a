// CChart is a cartesian QChart with hooks through which its chart view hands
// it the view's mouse, key and wheel events, and a back-pointer to that view.
#pragma once

#include <QtCharts/QChart>

class CChartView;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

class CChart : public QtCharts::QChart
{
    Q_OBJECT

public:
    explicit CChart(QGraphicsItem* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CChart() override;

    // Whether the view passes its events to the hooks below first.
    virtual bool handlesViewEvents() const;
    virtual void handleMousePressEvent(QMouseEvent* event);
    virtual void handleMouseDoubleClickEvent(QMouseEvent* event);
    virtual void handleMouseMoveEvent(QMouseEvent* event);
    virtual void handleMouseReleaseEvent(QMouseEvent* event);
    virtual void handleKeyPressEvent(QKeyEvent* event);
    virtual void handleKeyReleaseEvent(QKeyEvent* event);
    virtual void handleWheelEvent(QWheelEvent* event);
    virtual void setChartView(CChartView* view);

    CChartView* getChartView() const { return m_pChartView; }

protected:
    CChartView* m_pChartView = nullptr;
};
