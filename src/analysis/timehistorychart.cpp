// CTimeHistoryChart: series, axis fitting, range mirroring, zoom and pan.
#include "analysis/timehistorychart.h"

#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/internal/axisticks.h"
#include "core/namelists.h"
#include "simulation/filters/timehistorydatafilter.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace QtCharts;

namespace
{
// Draws the series of a time-history filter and keeps the axes in step with the item's range
// properties. updateChart drops the old series, reads each new one from the filter, attaches it to
// the time axis and a value axis, then has autoScaleAxes fit the ranges and store them through
// writeRangeToProperties. Zooming and panning move the axes directly and store them by the same
// method, while updateAxesRange carries the properties back to the axes. Both directions share
// m_bRangeUpdating, which stops one from running inside the other, and both do nothing until
// m_nItemId names an item.
constexpr double kNoValue = 999999.0;
// Start value of the range searches: a minimum begins at +kLargest and a maximum at -kLargest, so
// max < min afterwards means that no point was seen.
constexpr double kLargest = std::numeric_limits<double>::max();

// The variable's name, "Value" for -1 or an id that names none.
QString axisTitle(qint64 id)
{
    const IVariable* variable = id == -1 ? nullptr : VariableManager()->getVariable(id);
    return variable ? variable->getName() : QStringLiteral("Value");
}

// A value that can be drawn: not the "no value" mark and finite.
bool usable(double v) { return v != kNoValue && std::isfinite(v); }

// [min − p, max + p] with a padding that keeps equal values apart.
void padded(double min, double max, double& lo, double& hi)
{
    // The range 2 to 4 is padded by 0.1 to 1.9 and 4.1. Equal values are padded by a tenth of
    // their size, so 5 gives 4.5 to 5.5, and by 0.001 at 0, so that the axis gets a range with a
    // width.
    const double p = max > min ? 0.05 * (max - min) : std::max(0.001, 0.1 * std::fabs(min));
    lo = min - p;
    hi = max + p;
}
} // namespace

CTimeHistoryChart::CTimeHistoryChart(QWidget* parent) : QChartView(parent)
{
    m_pChart = new QChart();
    m_pChart->setAnimationOptions(QChart::NoAnimation);
    m_pAxisX = new QValueAxis();
    m_pAxisX->setTitleText(QStringLiteral("Time"));
    m_pAxisX->setLabelFormat(QStringLiteral("%g"));
    m_pAxisY = new QValueAxis();
    m_pAxisY->setTitleText(QStringLiteral("Value"));
    m_pAxisY->setLabelFormat(QStringLiteral("%g"));
    m_pAxisYRight = new QValueAxis();
    m_pAxisYRight->setLabelFormat(QStringLiteral("%g"));
    m_pChart->addAxis(m_pAxisX, Qt::AlignBottom);
    m_pChart->addAxis(m_pAxisY, Qt::AlignLeft);
    m_pChart->addAxis(m_pAxisYRight, Qt::AlignRight);
    m_pAxisYRight->hide();
    for (QValueAxis* axis : {m_pAxisX, m_pAxisY, m_pAxisYRight})
        connect(axis, &QValueAxis::rangeChanged, axis, [axis] { CAxisTicks::followRange(axis); });
    // A child of the view and not a scene item, so zooming and scrolling the chart leave it in
    // place. resizeEvent uses it unchecked, so it must exist before the first resize.
    m_pNoDataLabel = new QLabel(this);
    setChart(m_pChart);
    setRenderHint(QPainter::Antialiasing, true);
    setRubberBand(QChartView::RectangleRubberBand);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // A graphics view takes every drag and its scene refuses it; surfaces
    // dragged over the chart belong to the widget that holds it.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    m_pNoDataLabel->setStyleSheet(QStringLiteral(
        "QLabel { background-color: rgba(255, 220, 150, 200); color: #8B4513; padding: 5px; border-radius: 3px; "
        "font-weight: bold; }"));
    m_pNoDataLabel->setAlignment(Qt::AlignCenter);
    m_pNoDataLabel->hide();
}

CTimeHistoryChart::~CTimeHistoryChart()
{
    clearSeries();
}

void CTimeHistoryChart::clearSeries()
{
    for (QLineSeries* series : m_pSeriesList) {
        // removeSeries hands ownership back to the caller, hence the delete after it; the other
        // order would give the chart a dangling pointer.
        m_pChart->removeSeries(series);
        delete series;
    }
    m_pSeriesList.clear();
}

void CTimeHistoryChart::setDataFilter(CTimeHistoryDataFilter* filter)
{
    m_pDataFilter = filter;
    updateChart();
}

// With a filter set, all series are rebuilt, so pointers taken from getSeriesList earlier dangle
// afterwards.
void CTimeHistoryChart::updateChart()
{
    CTimeHistoryDataFilter* filter = m_pDataFilter;
    if (!filter)
        return;
    clearSeries();
    m_pNoDataLabel->hide();
    m_pAxisX->setTitleText(filter->getTimeVariableName());

    bool rightShown = false;
    if (filter->getPlotMode() == TIMEHISTORY_MULTIPLE_SCALARS) {
        const QVector<qint64>& scalars = filter->getSelectedScalarIdList();
        m_pAxisY->setTitleText(scalars.isEmpty() ? QStringLiteral("Value") : axisTitle(scalars.first()));
        // The right axis serves a plot of exactly two scalars. With three or more, the series
        // share the left axis, which is titled after the first scalar.
        rightShown = scalars.size() == 2;
        if (rightShown)
            m_pAxisYRight->setTitleText(axisTitle(scalars.at(1)));
    } else {
        const qint64 id = filter->getSelectedScalarId();
        m_pAxisY->setTitleText(id >= 0 ? axisTitle(id) : QStringLiteral("Value"));
    }
    m_pAxisYRight->setVisible(rightShown);

    const qint64 count = filter->getSeriesCount();
    if (count == 0)
        return;
    QStringList noData;
    QVector<double> xs, ys;
    for (qint64 i = 0; i < count; ++i) {
        // A series joins the chart even when it has no points, so its position in m_pSeriesList
        // equals its index in the filter.
        auto* series = new QLineSeries();
        series->setName(filter->getSeriesName(i));
        QPen pen = series->pen();
        pen.setWidth(int(m_nLineWidth));
        pen.setColor(filter->getSeriesColor(i));
        series->setPen(pen);
        filter->getSeriesData(i, xs, ys);
        if (xs.isEmpty()) {
            noData << series->name();
        } else {
            double lo = kLargest, hi = -kLargest;
            qint64 appended = 0;
            QVector<QPointF> points;
            const int n = std::min(xs.size(), ys.size());
            points.reserve(n);
            for (int j = 0; j < n; ++j) {
                // Skipped samples leave no gap: the values 1, 999999, 3 give two points joined by
                // a straight line.
                if (!usable(ys[j]) || !std::isfinite(xs[j]))
                    continue;
                points.append(QPointF(xs[j], ys[j]));
                lo = std::min(lo, ys[j]);
                hi = std::max(hi, ys[j]);
                ++appended;
            }
            series->replace(points);
            // All zeros is what a failed solution read gives: name it too.
            if (appended == 0 || (std::fabs(lo) < 1e-15 && std::fabs(hi) < 1e-15))
                noData << series->name();
        }
        // Qt attaches axes only to a series that is already in a chart, so addSeries comes first.
        // The chart then owns the series until clearSeries takes it back.
        m_pChart->addSeries(series);
        series->attachAxis(m_pAxisX);
        series->attachAxis(rightShown && i == 1 ? m_pAxisYRight : m_pAxisY);
        m_pSeriesList.append(series);
    }
    if (!noData.isEmpty()) {
        m_pNoDataLabel->setText(QStringLiteral("No data available for: %1").arg(noData.join(QStringLiteral(", "))));
        // The label needs its new size before placeNoDataLabel centres it by its width.
        m_pNoDataLabel->adjustSize();
        placeNoDataLabel();
        m_pNoDataLabel->show();
    }
    autoScaleAxes();
    m_pChart->legend()->setVisible(m_bShowLegend);
}

void CTimeHistoryChart::placeNoDataLabel()
{
    m_pNoDataLabel->move((width() - m_pNoDataLabel->width()) / 2, 10);
}

void CTimeHistoryChart::autoScaleAxes()
{
    if (m_pSeriesList.isEmpty())
        return;
    double tMin = kLargest, tMax = -kLargest;
    double lMin = kLargest, lMax = -kLargest;
    double rMin = kLargest, rMax = -kLargest;
    for (QLineSeries* series : m_pSeriesList) {
        const bool right = series->attachedAxes().contains(m_pAxisYRight);
        for (const QPointF& p : series->pointsVector()) {
            tMin = std::min(tMin, p.x());
            tMax = std::max(tMax, p.x());
            double& vMin = right ? rMin : lMin;
            double& vMax = right ? rMax : lMax;
            vMin = std::min(vMin, p.y());
            vMax = std::max(vMax, p.y());
        }
    }
    // Times from 0 to 10 give the range 0 to 10.5. A single time has no spread, so its pad is at
    // least 1: 5 gives 0 to 6, and 20 gives 0 to 22.
    if (!m_bLockX && tMax >= tMin) {
        // The time axis always starts at 0.
        const double pad = tMax > tMin ? 0.05 * (tMax - tMin) : std::max(1.0, 0.1 * std::fabs(tMin));
        m_pAxisX->setRange(0.0, tMax + pad);
    }
    double lo = 0, hi = 0;
    if (!m_bLockY && lMax >= lMin) {
        padded(lMin, lMax, lo, hi);
        m_pAxisY->setRange(lo, hi);
    }
    // m_bLockY holds only the left axis; the right one is refitted whenever it is shown and has
    // points.
    if (m_pAxisYRight->isVisible() && rMax >= rMin) {
        padded(rMin, rMax, lo, hi);
        m_pAxisYRight->setRange(lo, hi);
    }
    writeRangeToProperties();
}

// Stores the ranges as text of ten significant digits, so a range read back can differ slightly
// from the axis. The properties of a locked axis are left alone.
void CTimeHistoryChart::writeRangeToProperties()
{
    if (m_bRangeUpdating || m_nItemId < 0)
        return;
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
    if (!item)
        return;
    // Should a property change lead back to updateAxesRange, the flag makes that call return;
    // otherwise it could apply a new minimum together with an old maximum.
    m_bRangeUpdating = true;
    if (!m_bLockX) {
        item->setPropertyValue(QStringLiteral("XMin"), QString::number(m_pAxisX->min(), 'g', 10));
        item->setPropertyValue(QStringLiteral("XMax"), QString::number(m_pAxisX->max(), 'g', 10));
    }
    if (!m_bLockY) {
        item->setPropertyValue(QStringLiteral("YMin"), QString::number(m_pAxisY->min(), 'g', 10));
        item->setPropertyValue(QStringLiteral("YMax"), QString::number(m_pAxisY->max(), 'g', 10));
    }
    m_bRangeUpdating = false;
}

void CTimeHistoryChart::updateAxesRange()
{
    if (m_bRangeUpdating || m_nItemId < 0)
        return;
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
    if (!item)
        return;
    m_bRangeUpdating = true;
    // Applies a pair only if both texts are numbers and the maximum exceeds the minimum: with 8 as
    // minimum and 5 as maximum the axis keeps its old range. The lock flags are not consulted
    // here, so a locked axis still takes the range its properties hold.
    const auto apply = [item](const QString& minKey, const QString& maxKey, QValueAxis* axis) {
        const QString minText = item->getPropertyValueString(minKey, QString());
        const QString maxText = item->getPropertyValueString(maxKey, QString());
        bool okMin = false, okMax = false;
        const double min = minText.toDouble(&okMin);
        const double max = maxText.toDouble(&okMax);
        if (!minText.isEmpty() && !maxText.isEmpty() && okMin && okMax && max > min)
            axis->setRange(min, max);
    };
    apply(QStringLiteral("XMin"), QStringLiteral("XMax"), m_pAxisX);
    apply(QStringLiteral("YMin"), QStringLiteral("YMax"), m_pAxisY);
    m_bRangeUpdating = false;
}

// Qt's setTheme overwrites the pens of series already in the chart, so a theme belongs before
// updateChart, which gives new series the filter's colours.
void CTimeHistoryChart::setChartTheme(qint64 index)
{
    if (index >= 0 && index < getTheme2DNameList().size())
        m_pChart->setTheme(QChart::ChartTheme(index));
}

void CTimeHistoryChart::setTitle(const QString& title)
{
    m_pChart->setTitle(title);
}

// updateChart titles the axis after the filter's time variable, so a label set here has to be set
// again after it.
void CTimeHistoryChart::setXAxisLabel(const QString& label)
{
    m_pAxisX->setTitleText(label);
}

void CTimeHistoryChart::setYAxisLabel(const QString& label)
{
    m_pAxisY->setTitleText(label);
}

void CTimeHistoryChart::setYAxisRightLabel(const QString& label)
{
    m_pAxisYRight->setTitleText(label);
}

void CTimeHistoryChart::setXAxisRange(double min, double max)
{
    m_pAxisX->setRange(min, max);
}

void CTimeHistoryChart::setYAxisRange(double min, double max)
{
    m_pAxisY->setRange(min, max);
}

QPointF CTimeHistoryChart::getXAxisRange() const
{
    return QPointF(m_pAxisX->min(), m_pAxisX->max());
}

QPointF CTimeHistoryChart::getYAxisRange() const
{
    return QPointF(m_pAxisY->min(), m_pAxisY->max());
}

// The digits replace %1 and leave a printf format for the axis: kind 1 with 3 digits gives %.3f,
// kind 2 gives %.3e. Any other kind gives %g, where the digits have no effect.
QString CTimeHistoryChart::labelFormat(qint64 kind, qint64 digits)
{
    if (kind == 1)
        return QStringLiteral("%.%1f").arg(digits);
    if (kind == 2)
        return QStringLiteral("%.%1e").arg(digits);
    return QStringLiteral("%g");
}

void CTimeHistoryChart::setXAxisFormat(qint64 kind, qint64 digits)
{
    m_nXAxisFormat = kind;
    m_nXAxisDigits = digits;
    m_pAxisX->setLabelFormat(labelFormat(kind, digits));
}

void CTimeHistoryChart::setYAxisFormat(qint64 kind, qint64 digits)
{
    m_nYAxisFormat = kind;
    m_nYAxisDigits = digits;
    m_pAxisY->setLabelFormat(labelFormat(kind, digits));
}

void CTimeHistoryChart::setYAxisRightFormat(qint64 kind, qint64 digits)
{
    m_nYAxisRightFormat = kind;
    m_nYAxisRightDigits = digits;
    m_pAxisYRight->setLabelFormat(labelFormat(kind, digits));
}

// The digits count decimals for kinds 1 and 2 but significant digits otherwise: 1234.5 with two
// digits gives 1234.50, 1.23e+03 and 1.2e+03 for kinds 1, 2 and 0.
QString CTimeHistoryChart::formatAxisValue(double value, qint64 kind, qint64 digits) const
{
    const char format = kind == 1 ? 'f' : kind == 2 ? 'e' : 'g';
    return QString::number(value, format, int(digits));
}

void CTimeHistoryChart::setShowLegend(bool show)
{
    m_bShowLegend = show;
    m_pChart->legend()->setVisible(show);
}

void CTimeHistoryChart::setShowGrid(bool show)
{
    m_bShowGrid = show;
    for (QValueAxis* axis : {m_pAxisX, m_pAxisY, m_pAxisYRight})
        axis->setGridLineVisible(show);
}

void CTimeHistoryChart::setLineWidth(qint64 width)
{
    // Kept for the series updateChart makes later. Existing lines change at once, through a copy
    // of their pen that preserves the colour.
    m_nLineWidth = width;
    for (QLineSeries* series : m_pSeriesList) {
        QPen pen = series->pen();
        pen.setWidth(int(width));
        series->setPen(pen);
    }
}

void CTimeHistoryChart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        m_bPanning = true;
        m_lastPanPos = event->localPos().toPoint();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void CTimeHistoryChart::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bPanning) {
        const QPoint p = event->localPos().toPoint();
        // The two differences have opposite signs because scroll counts y upwards and the mouse
        // downwards. Dragging 10 pixels to the right scrolls by -10, so the lines follow the
        // cursor.
        m_pChart->scroll(m_lastPanPos.x() - p.x(), p.y() - m_lastPanPos.y());
        m_lastPanPos = p;
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void CTimeHistoryChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && m_bPanning) {
        m_bPanning = false;
        setCursor(Qt::ArrowCursor);
        writeRangeToProperties();
        event->accept();
        return;
    }
    // The base class applies the rubber-band zoom on release, so the ranges are stored after it.
    QChartView::mouseReleaseEvent(event);
    writeRangeToProperties();
}

void CTimeHistoryChart::wheelEvent(QWheelEvent* event)
{
    // A factor above 1 zooms in. One step in and one out give 1.1 * 0.9 = 0.99, so the view ends
    // slightly wider than it began.
    m_pChart->zoom(event->angleDelta().y() > 0 ? 1.1 : 0.9);
    writeRangeToProperties();
    event->accept();
}

void CTimeHistoryChart::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    if (m_pNoDataLabel->isVisible())
        placeNoDataLabel();
}
