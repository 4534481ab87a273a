// CScatter2DChart: series per data source, selection rings, visibility,
// clicks, and the axes with nice ticks, fitting and the range properties.
#include "analysis/scatter2dchart.h"

#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/chartview.h"
#include "analysis/internal/axisticks.h"
#include "simulation/datasource.h"
#include "simulation/filters/datafilter.h"
#include "simulation/filters/datafiltermanager.h"

#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace QtCharts;

// The property pack keeps a check box's true value as no value at all, so the
// chart's check boxes read as set when their value is missing.

namespace {
// A sample value that gives a point: not "no data", not the largest double
// and finite (NaN and infinities would reach the fit as infinite ranges).
bool isScatterValue(double v)
{
    return v != 999999.0 && v != std::numeric_limits<double>::max() && std::isfinite(v);
}

// Sets the view's paint suspension for the life of the object and puts the
// former state back.
class CPaintSuspension
{
public:
    // A null view is accepted; both ends then do nothing, so callers needn't test m_pChartView
    // first.
    explicit CPaintSuspension(CChartView* view) : m_pView(view)
    {
        if (m_pView) {
            // Keeping the former state instead of assuming false lets suspensions nest: an inner
            // object that ends puts back true, and the outer one stays in force.
            m_bBefore = m_pView->m_bSuspendPaint;
            m_pView->m_bSuspendPaint = true;
        }
    }
    ~CPaintSuspension()
    {
        if (m_pView)
            m_pView->m_bSuspendPaint = m_bBefore;
    }

private:
    // Not owned. The destructor writes through this pointer again, so the view has to outlive the
    // object; the callers here hold it for one function body.
    CChartView* m_pView;
    bool m_bBefore = false;
};

// The map v -> (v - min) / (max - min) of a normalised axis, else identity.
struct SScatterTransform
{
    double min = 0;
    // Zero stands for "no mapping". With min 10 and span 20 the value 25 becomes 0.75; with span 0
    // it stays 25.
    double span = 0;
    double operator()(double v) const { return span > 0 ? (v - min) / span : v; }
};

// The range of the data id's valid values over the visible samples, as the
// normalisation reads it; non-finite values are left out like "no data".
SScatterTransform normalisation(const CDataFilter* filter, qint64 dataId)
{
    // The bounds start inverted, so a source without a valid value ends with lo above hi and falls
    // through to the identity map.
    double lo = std::numeric_limits<double>::max();
    double hi = -lo;
    for (double v : filter->getAllSampleData(dataId, true)) {
        if (!isScatterValue(v))
            continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    SScatterTransform t;
    // Strictly less, because a single distinct value has no width to divide by and is then plotted
    // at its raw position. The values 2, 4 and 10 give min 2 and span 8, so 4 is mapped to 0.25.
    if (lo < hi) {
        t.min = lo;
        t.span = hi - lo;
    }
    return t;
}

// Tick step and anchor of a range: the rounded nice number of a fifth of
// it, or 0.25 for an empty one, made exact for Qt's stepping, and the
// largest multiple not above a.
QPointF niceStep(double a, double b)
{
    // For 0.13 to 1.1 a fifth is 0.194, which rounds to the nice step 0.2; a reversed range gives
    // a negative fifth and takes 0.25 like an empty one.
    const double fifth = (b - a) / 5.0;
    const double nice = fifth > 0 ? CScatter2DChart::getNiceNumber(fifth, true) : 0.25;
    const double step = CAxisTicks::exactInterval(a, b, nice);
    // The result is a pair, not a point: x holds the step and y the anchor. With floor, negative
    // starts work too: -0.3 at step 0.2 gives -0.4, where truncation would give -0.2, above the
    // start.
    return QPointF(step, std::floor(a / step) * step);
}

// These names are also the keys that SlotAnalyzeItemPropertyParameterChanged answers with
// updateAxesRange, so writing one of them can lead back to the axes.
QString rangeKey(bool x, bool min)
{
    return x ? (min ? QStringLiteral("XMin") : QStringLiteral("XMax"))
             : (min ? QStringLiteral("YMin") : QStringLiteral("YMax"));
}
} // namespace

CScatter2DChart::CScatter2DChart(qint64 nItemId, QGraphicsItem* parent, Qt::WindowFlags wFlags)
    : CChart(parent, wFlags), m_nItemId(nItemId)
{
    m_pAxisX = new QValueAxis(this);
    m_pAxisY = new QValueAxis(this);
    // Tick anchor and interval count only for dynamic ticks. The values set here hold until
    // applyNiceRange or applyNiceNumbers computes a step from a real range.
    for (QValueAxis* axis : {m_pAxisX, m_pAxisY}) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(0.25);
    }
    addAxis(m_pAxisX, Qt::AlignBottom);
    addAxis(m_pAxisY, Qt::AlignLeft);
    // An empty series that keeps both axes attached to something while no source has points. It
    // isn't entered in m_pSeriesList, so fitting, clearing and click lookup pass it by.
    m_pHiddenSeries = new QScatterSeries(this);
    addSeries(m_pHiddenSeries);
    m_pHiddenSeries->attachAxis(m_pAxisX);
    m_pHiddenSeries->attachAxis(m_pAxisY);
    m_pHiddenSeries->setVisible(false);
    for (QLegendMarker* marker : legend()->markers(m_pHiddenSeries))
        marker->setVisible(false);
    // Without this the scene sends the chart no drag events, and dragEnterEvent and dropEvent
    // would not run.
    setAcceptDrops(true);
    // Only now: the axes' first range, set up above, is no range of the
    // item's, which another display of a kept item already shows.
    connect(m_pAxisX, &QValueAxis::rangeChanged, this, &CScatter2DChart::SlotRangeChanged);
    connect(m_pAxisY, &QValueAxis::rangeChanged, this, &CScatter2DChart::SlotRangeChanged);
}

CScatter2DChart::~CScatter2DChart()
{
    // Goes from the last to the first because each removal shortens the lists and shifts the later
    // entries down; counting up would skip every second source.
    for (qint64 n = m_pSeriesList.size() - 1; n >= 0; --n)
        removeDataSourceDisplay(n);
}

bool CScatter2DChart::handlesViewEvents() const
{
    return true;
}

// Looked up by id on each call instead of being kept, so an item that has gone shows up as null
// and not as a stale pointer. Callers have to test the result.
CAnalyzeItem* CScatter2DChart::item() const
{
    return AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
}

// Checks against the chart's own lists, not the item's sources. The two counts can differ for a
// while, which is why the update methods test both before they use an index.
bool CScatter2DChart::validSource(qint64 nIndex) const
{
    return nIndex >= 0 && nIndex < m_pSeriesList.size();
}

// Null covers four cases: no item, an index outside the item's sources, a source without a filter
// (id -1) and an id the manager has no filter for. Callers can therefore pass an untested item.
CDataFilter* CScatter2DChart::sourceFilter(const CAnalyzeItem* item, qint64 nIndex) const
{
    if (!item || nIndex < 0 || nIndex >= item->getDataSourceCount())
        return nullptr;
    const qint64 id = item->getDataSourceFilterId(nIndex);
    return id == -1 ? nullptr : DataFilterManager()->getDataFilter(id);
}

QScatterSeries* CScatter2DChart::getSeries(qint64 nIndex) const
{
    // Null is possible for a valid index too, since a series is created only when its first point
    // arrives.
    return validSource(nIndex) ? m_pSeriesList.at(int(nIndex)) : nullptr;
}

QScatterSeries* CScatter2DChart::getSelectedSeries(qint64 nIndex) const
{
    return validSource(nIndex) ? m_pSelectedSeriesList.at(int(nIndex)) : nullptr;
}

// Entry p is the sample number behind point p of the series. The two sequences have to be changed
// together, or clicks and rings would land on the wrong samples.
QVector<qint64> CScatter2DChart::getSeriesSampleIndexList(qint64 nIndex) const
{
    return validSource(nIndex) ? m_nSeriesSampleIndexList.at(int(nIndex)) : QVector<qint64>();
}

QVector<qint64> CScatter2DChart::getSelectedSampleIndexList(qint64 nIndex) const
{
    return validSource(nIndex) ? m_nSelectedSampleIndexList.at(int(nIndex)) : QVector<qint64>();
}

// Counts the samples already looked at, not the points drawn: ten samples of which three are
// hidden give 10 here and at most seven points.
qint64 CScatter2DChart::getShownSampleCount(qint64 nIndex) const
{
    return validSource(nIndex) ? m_nShownSampleCountList.at(int(nIndex)) : 0;
}

QPen CScatter2DChart::selectPen(const CAnalyzeItem* item) const
{
    QPen pen(Qt::SolidLine);
    // One wider than a default pen, so the ring stands out from an ordinary outline.
    pen.setWidthF(QPen().widthF() + 1);
    pen.setColor(item ? item->getPropertyValueColor(QStringLiteral("SelectColor"), Qt::red) : QColor(Qt::red));
    return pen;
}

// The entry for nIndex must exist and its slot must be empty, because the new pointer simply
// overwrites it. The series starts without points; callers fill it with replace().
QScatterSeries* CScatter2DChart::createSeries(qint64 nIndex, bool selected, const CDataFilter* filter)
{
    CAnalyzeItem* it = item();
    const CDataSource* source = it ? it->getDataSourcePointer(nIndex) : nullptr;
    const qint64 size = source ? source->getPropertyValueInt(QStringLiteral("MarkerSize"), 7) : 7;
    auto* series = new QScatterSeries(this);
    series->setName(filter ? filter->getName() : QString());
    series->setPointLabelsVisible(false);
    series->setUseOpenGL(false);
    // A series can be attached only to axes of the chart it is already in, so this has to come
    // before attachAxis.
    addSeries(series);
    series->attachAxis(m_pAxisX);
    series->attachAxis(m_pAxisY);
    if (selected) {
        // The ring is 6 larger than the marker it surrounds, 13 for the default size of 7, and has
        // no brush so that the point inside stays visible. SlotDataSourcePropertyParameterChanged
        // uses the same 6 and must stay in step.
        series->setMarkerSize(double(size + 6));
        series->setPen(selectPen(it));
        series->setBrush(Qt::NoBrush);
        for (QLegendMarker* marker : legend()->markers(series))
            marker->setVisible(false);
        m_pSelectedSeriesList[int(nIndex)] = series;
    } else {
        const QColor color =
            source ? source->getPropertyValueColor(QStringLiteral("Color"), Qt::black) : QColor(Qt::black);
        series->setMarkerSize(double(size));
        series->setPen(QPen(Qt::NoPen));
        series->setBrush(QBrush(color));
        m_pSeriesList[int(nIndex)] = series;
    }
    // Both kinds of series report clicks, so a click that hits the ring instead of the point
    // selects as well.
    connect(series, &QScatterSeries::clicked, this, &CScatter2DChart::SlotPointClicked);
    return series;
}

// Builds the reverse of the sample lists: from sample number to point position, -1 for a sample
// without a point. With 6 samples shown, the list {0, 2, 5} becomes {0, -1, 1, -1, -1, 2}. It has
// to run after each change of the sample lists or the shown count, since the selection and
// visibility updates rely on it to find points.
void CScatter2DChart::reindex(qint64 nIndex)
{
    const int i = int(nIndex);
    const int shown = int(m_nShownSampleCountList.at(i));
    const auto fill = [shown](QVector<int>& positions, const QVector<qint64>& samples) {
        positions.fill(-1, shown);
        for (int p = 0; p < samples.size(); ++p)
            if (samples.at(p) >= 0 && samples.at(p) < shown)
                positions[int(samples.at(p))] = p;
    };
    fill(m_seriesPositionList[i], m_nSeriesSampleIndexList.at(i));
    fill(m_selectedPositionList[i], m_nSelectedSampleIndexList.at(i));
}

void CScatter2DChart::addDataSourceDisplay(qint64 nIndex)
{
    CAnalyzeItem* it = item();
    if (!it || nIndex < 0 || nIndex >= it->getDataSourceCount())
        return;
    // Seven lists share one index and must keep equal lengths, so they grow together. Adding index
    // 2 to an empty chart also creates blank entries 0 and 1.
    while (m_pSeriesList.size() <= nIndex) {
        m_nShownSampleCountList.append(0);
        m_nSeriesSampleIndexList.append(QVector<qint64>());
        m_pSeriesList.append(nullptr);
        m_nSelectedSampleIndexList.append(QVector<qint64>());
        m_pSelectedSeriesList.append(nullptr);
        m_seriesPositionList.append(QVector<int>());
        m_selectedPositionList.append(QVector<int>());
    }
    const CDataFilter* filter = sourceFilter(it, nIndex);
    // For a fresh entry the shown count is 0, so this draws the whole source; for one already
    // shown it only adds what is new. Without a filter the count is 0 and an empty entry remains.
    updateDataSourceSampleCount(nIndex, filter ? filter->getSampleCount() : 0);
    if (nIndex == 0)
        updateLabels();
    zoomToFit();
}

// Takes the entry out altogether, so later sources move down by one index; clearDataSourceSeries
// keeps the entry and only empties it.
void CScatter2DChart::removeDataSourceDisplay(qint64 nIndex)
{
    if (!validSource(nIndex))
        return;
    const int i = int(nIndex);
    for (QScatterSeries* series : {m_pSeriesList.at(i), m_pSelectedSeriesList.at(i)})
        if (series) {
            // Taking the series out of the chart hands ownership back, which is what makes
            // deleting it here correct. deleteLater waits for the event loop, so a series whose
            // clicked signal is still being delivered stays alive until then.
            removeSeries(series);
            series->deleteLater();
        }
    m_nShownSampleCountList.remove(i);
    m_nSeriesSampleIndexList.remove(i);
    m_pSeriesList.remove(i);
    m_nSelectedSampleIndexList.remove(i);
    m_pSelectedSeriesList.remove(i);
    m_seriesPositionList.remove(i);
    m_selectedPositionList.remove(i);
}

void CScatter2DChart::clearDataSourceSeries(qint64 nIndex)
{
    if (!validSource(nIndex))
        return;
    const int i = int(nIndex);
    for (QScatterSeries** series : {&m_pSeriesList[i], &m_pSelectedSeriesList[i]})
        if (*series) {
            removeSeries(*series);
            (*series)->deleteLater();
            *series = nullptr;
        }
    // The zero makes the next updateDataSourceSampleCount treat each sample as new, so a rebuild
    // is just a clear followed by that call.
    m_nShownSampleCountList[i] = 0;
    m_nSeriesSampleIndexList[i].clear();
    m_nSelectedSampleIndexList[i].clear();
    m_seriesPositionList[i].clear();
    m_selectedPositionList[i].clear();
}

// Rebuilds one source from nothing, which also picks up changed colours, sizes and normalisation.
// updateDataSourceSampleCount may call this and is called from here; that ends after one round
// because the clear sets the shown count to 0, and from 0 neither the shrink nor the normalised
// branch applies.
void CScatter2DChart::updateDataSourceDisplay(qint64 nIndex, bool bZoomToFit)
{
    CAnalyzeItem* it = item();
    if (!it || nIndex < 0 || nIndex >= it->getDataSourceCount() || !validSource(nIndex))
        return;
    clearDataSourceSeries(nIndex);
    const CDataFilter* filter = sourceFilter(it, nIndex);
    updateDataSourceSampleCount(nIndex, filter ? filter->getSampleCount() : 0);
    if (nIndex == 0)
        updateLabels();
    if (bZoomToFit)
        zoomToFit();
}

// Adds the samples from the shown count up to nSampleCount. Growth is the cheap path; fewer
// samples, or normalisation with points already drawn, lead to a full rebuild.
void CScatter2DChart::updateDataSourceSampleCount(qint64 nIndex, qint64 nSampleCount)
{
    if (!validSource(nIndex))
        return;
    const int i = int(nIndex);
    const qint64 shown = m_nShownSampleCountList.at(i);
    if (nSampleCount == shown)
        return;
    if (nSampleCount < shown) {
        // Points can't be matched to samples after a shrink, so everything is redrawn. The rebuild
        // asks the filter for its count again and doesn't use nSampleCount.
        updateDataSourceDisplay(nIndex, true);
        return;
    }
    CAnalyzeItem* it = item();
    CDataFilter* filter = sourceFilter(it, nIndex);
    // A null item also gives a null filter, so this one test covers the item used below.
    if (!filter)
        return;
    const bool normalizeX = it->getPropertyValueBool(QStringLiteral("NormalizeX"), true);
    const bool normalizeY = it->getPropertyValueBool(QStringLiteral("NormalizeY"), true);
    // A normalised source that already has points is rebuilt: the new
    // samples may change the range that the old points were mapped with.
    if (shown > 0 && (normalizeX || normalizeY)) {
        updateDataSourceDisplay(nIndex, true);
        return;
    }
    const CDataSource* source = it->getDataSourcePointer(nIndex);
    const QVector<qint64> ids = source->getDataIdList(0);
    // One data id for x and one for y are needed. The shown count isn't advanced on this exit, so
    // a later call starts with the same samples again.
    if (ids.size() != 2)
        return;
    CPaintSuspension suspension(m_pChartView);
    const SScatterTransform tx = normalizeX ? normalisation(filter, ids.at(0)) : SScatterTransform();
    const SScatterTransform ty = normalizeY ? normalisation(filter, ids.at(1)) : SScatterTransform();
    // Both ends are inclusive: with 10 shown and a new count of 15 this asks for samples 10 to 14,
    // and entry 0 of the result belongs to sample 10.
    const QPoint range(int(shown), int(nSampleCount - 1));
    const QVector<double> xs = filter->getSampleData(ids.at(0), range, false);
    const QVector<double> ys = filter->getSampleData(ids.at(1), range, false);

    QVector<QPointF> normal, selected;
    bool normalTouched = false, selectedTouched = false;
    QVector<qint64>& normalSamples = m_nSeriesSampleIndexList[i];
    QVector<qint64>& selectedSamples = m_nSelectedSampleIndexList[i];
    for (qint64 j = shown; j < nSampleCount; ++j) {
        // Hidden samples get no point but still count as shown; updateDataSourceVisibility adds
        // them when they become visible.
        if (!filter->getSampleIsVisible(j))
            continue;
        const int k = int(j - shown);
        // A result shorter than the range reads as "no data" at its end and is dropped by the next
        // test.
        const double x = xs.value(k, 999999.0);
        const double y = ys.value(k, 999999.0);
        if (!isScatterValue(x) || !isScatterValue(y))
            continue;
        const QPointF point(tx(x), ty(y));
        // The series is created on the first valid point, so a source without any leaves no legend
        // entry. The existing points are copied once and written back with one replace() after the
        // loop, instead of updating the chart for each sample.
        if (!normalTouched) {
            QScatterSeries* series = m_pSeriesList.at(i) ? m_pSeriesList.at(i) : createSeries(nIndex, false, filter);
            normal = series->pointsVector();
            normalTouched = true;
        }
        normalSamples.append(j);
        normal.append(point);
        // A selected sample is entered twice, as an ordinary point and as a ring at the same
        // place.
        if (filter->getSampleIsSelected(j)) {
            if (!selectedTouched) {
                QScatterSeries* series =
                    m_pSelectedSeriesList.at(i) ? m_pSelectedSeriesList.at(i) : createSeries(nIndex, true, filter);
                selected = series->pointsVector();
                selectedTouched = true;
            }
            selectedSamples.append(j);
            selected.append(point);
        }
    }
    if (normalTouched)
        m_pSeriesList.at(i)->replace(normal);
    if (selectedTouched)
        m_pSelectedSeriesList.at(i)->replace(selected);
    // Skipped samples are included in the count, otherwise they would be read again each time.
    // This must come before reindex, which sizes its tables by it.
    m_nShownSampleCountList[i] = nSampleCount;
    reindex(nIndex);
}

// Brings the rings in line with the filter's selection for one sample, or for all shown ones when
// nSampleIndex is -1. The ordinary points stay as they are.
void CScatter2DChart::updateDataSourceSelection(qint64 nIndex, qint64 nSampleIndex)
{
    CAnalyzeItem* it = item();
    if (!validSource(nIndex) || !it || nIndex >= it->getDataSourceCount())
        return;
    const int i = int(nIndex);
    const qint64 shown = m_nShownSampleCountList.at(i);
    if (nSampleIndex < -1 || nSampleIndex >= shown)
        return;
    const CDataFilter* filter = sourceFilter(it, nIndex);
    if (!filter)
        return;
    // With nothing shown, -1 gives the range 0 to -1, and the loops over it do nothing.
    const qint64 first = nSampleIndex == -1 ? 0 : nSampleIndex;
    const qint64 last = nSampleIndex == -1 ? shown - 1 : nSampleIndex;
    CPaintSuspension suspension(m_pChartView);
    const QVector<int>& normalAt = m_seriesPositionList.at(i);
    const QVector<int>& selectedAt = m_selectedPositionList.at(i);
    QScatterSeries* normalSeries = m_pSeriesList.at(i);
    const QVector<QPointF> normal = normalSeries ? normalSeries->pointsVector() : QVector<QPointF>();

    // Points whose sample left the selection go; newly selected samples of
    // the range follow in sample order, as single edits would leave them.
    const QVector<qint64>& oldSamples = m_nSelectedSampleIndexList.at(i);
    QScatterSeries* overlay = m_pSelectedSeriesList.at(i);
    const QVector<QPointF> oldPoints = overlay ? overlay->pointsVector() : QVector<QPointF>();
    QVector<qint64> samples;
    QVector<QPointF> points;
    samples.reserve(oldSamples.size());
    points.reserve(oldSamples.size());
    bool changed = false;
    for (int q = 0; q < oldSamples.size(); ++q) {
        const qint64 k = oldSamples.at(q);
        // Only rings inside the requested range are judged, so a call for one sample leaves the
        // others alone.
        if (k >= first && k <= last && normalAt.value(int(k), -1) >= 0 && !filter->getSampleIsSelected(k)) {
            changed = true;
            continue;
        }
        samples.append(k);
        points.append(oldPoints.value(q));
    }
    // Appending keeps the rings in the order in which they were found, not sorted by sample. Rings
    // {2, 5, 7} with 2 deselected and 3 newly selected become {5, 7, 3}, which is why lookups go
    // through the position table.
    for (qint64 k = first; k <= last; ++k) {
        const int p = normalAt.value(int(k), -1);
        if (p < 0 || selectedAt.value(int(k), -1) >= 0 || !filter->getSampleIsSelected(k))
            continue;
        samples.append(k);
        // The ring copies the point already drawn, so it sits exactly on it even when the axes are
        // normalised, and no values have to be read.
        points.append(normal.value(p));
        changed = true;
    }
    // An unchanged selection leaves before replace(), which spares the chart an update.
    if (!changed)
        return;
    if (!overlay)
        overlay = createSeries(nIndex, true, filter);
    overlay->replace(points);
    // oldSamples refers to this very list, so the assignment has to wait until the old entries
    // have been copied.
    m_nSelectedSampleIndexList[i] = samples;
    reindex(nIndex);
}

// The sample list is not used: all shown samples are compared with the filter, which gives the
// right rings whichever samples changed.
void CScatter2DChart::updateDataSourceSelection(qint64 nIndex, QVector<qint64>)
{
    updateDataSourceSelection(nIndex, qint64(-1));
}

void CScatter2DChart::updateDataSourceVisibility(qint64 nIndex, qint64 nSampleIndex)
{
    CAnalyzeItem* it = item();
    if (!validSource(nIndex) || !it || nIndex >= it->getDataSourceCount())
        return;
    if (it->getPropertyValueBool(QStringLiteral("NormalizeX"), true) ||
        it->getPropertyValueBool(QStringLiteral("NormalizeY"), true)) {
        // The normalised range comes from the visible samples, so hiding one can move the rest.
        // With the values 0, 5 and 10, hiding 10 moves 5 from 0.5 to 1. Below this branch both
        // axes are plain, and values are plotted unmapped.
        updateDataSourceDisplay(nIndex, true);
        return;
    }
    const int i = int(nIndex);
    const qint64 shown = m_nShownSampleCountList.at(i);
    if (nSampleIndex < -1 || nSampleIndex >= shown)
        return;
    CDataFilter* filter = sourceFilter(it, nIndex);
    if (!filter)
        return;
    const QVector<qint64> ids = it->getDataSourcePointer(nIndex)->getDataIdList(0);
    if (ids.size() != 2)
        return;
    const qint64 first = nSampleIndex == -1 ? 0 : nSampleIndex;
    const qint64 last = nSampleIndex == -1 ? shown - 1 : nSampleIndex;
    // The values are read for the requested range only, so the loop below subtracts first to find
    // a sample's entry.
    const QPoint range{int(first), int(last)};
    const QVector<double> xs = filter->getSampleData(ids.at(0), range, false);
    const QVector<double> ys = filter->getSampleData(ids.at(1), range, false);
    CPaintSuspension suspension(m_pChartView);
    const QVector<int>& normalAt = m_seriesPositionList.at(i);
    // The range test comes first, so that a call for one sample can't remove the points of others.
    const auto hiddenInRange = [&](qint64 k) { return k >= first && k <= last && !filter->getSampleIsVisible(k); };

    // Points of samples that became hidden go; samples of the range that
    // became visible follow in sample order.
    const auto kept = [&](QScatterSeries* series, const QVector<qint64>& oldSamples, QVector<qint64>& samples,
                          QVector<QPointF>& points) {
        // A series that was never created has an empty sample list as well, so the loop has
        // nothing to do.
        const QVector<QPointF> oldPoints = series ? series->pointsVector() : QVector<QPointF>();
        samples.reserve(oldSamples.size());
        points.reserve(oldSamples.size());
        bool changed = false;
        for (int q = 0; q < oldSamples.size(); ++q) {
            if (hiddenInRange(oldSamples.at(q))) {
                changed = true;
                continue;
            }
            samples.append(oldSamples.at(q));
            points.append(oldPoints.value(q));
        }
        return changed;
    };
    QVector<qint64> normalSamples, selectedSamples;
    QVector<QPointF> normalPoints, selectedPoints;
    bool normalChanged = kept(m_pSeriesList.at(i), m_nSeriesSampleIndexList.at(i), normalSamples, normalPoints);
    bool selectedChanged =
        kept(m_pSelectedSeriesList.at(i), m_nSelectedSampleIndexList.at(i), selectedSamples, selectedPoints);
    for (qint64 k = first; k <= last; ++k) {
        // A sample that has a point already was carried over by kept; adding it here would draw it
        // twice.
        if (normalAt.value(int(k), -1) >= 0 || !filter->getSampleIsVisible(k))
            continue;
        const double x = xs.value(int(k - first), 999999.0);
        const double y = ys.value(int(k - first), 999999.0);
        if (!isScatterValue(x) || !isScatterValue(y))
            continue;
        normalSamples.append(k);
        normalPoints.append(QPointF(x, y));
        normalChanged = true;
        // A sample may have been selected while it was hidden, so it needs its ring together with
        // its point.
        if (filter->getSampleIsSelected(k)) {
            selectedSamples.append(k);
            selectedPoints.append(QPointF(x, y));
            selectedChanged = true;
        }
    }
    if (normalChanged) {
        QScatterSeries* series = m_pSeriesList.at(i) ? m_pSeriesList.at(i) : createSeries(nIndex, false, filter);
        series->replace(normalPoints);
        m_nSeriesSampleIndexList[i] = normalSamples;
    }
    if (selectedChanged) {
        QScatterSeries* series =
            m_pSelectedSeriesList.at(i) ? m_pSelectedSeriesList.at(i) : createSeries(nIndex, true, filter);
        series->replace(selectedPoints);
        m_nSelectedSampleIndexList[i] = selectedSamples;
    }
    // Comes after both lists are stored: until here normalAt has to describe the old points.
    reindex(nIndex);
    zoomToFit();
}

// As with the selection, the list is ignored and all shown samples are checked.
void CScatter2DChart::updateDataSourceVisibility(qint64 nIndex, QVector<qint64>)
{
    updateDataSourceVisibility(nIndex, qint64(-1));
}

// Turns a clicked position into a selection: it collects the samples at that position from each
// source and hands every filter its own list. Only the ordinary series are searched, which also
// serves clicks on a ring, since ring points are copies of ordinary ones.
void CScatter2DChart::SlotPointClicked(QPointF dXY)
{
    CAnalyzeItem* it = item();
    if (!it)
        return;
    QVector<qint64> filterIds;
    QVector<QVector<qint64>> sampleLists;
    for (qint64 n = it->getDataSourceCount() - 1; n >= 0; --n) {
        const qint64 filterId = it->getDataSourceFilterId(n);
        if (filterId == -1 || !DataFilterManager()->getDataFilter(filterId))
            continue;
        // Several sources can share one filter, so their hits are merged into one entry; setting
        // the selection once per source would hand the filter separate, partial lists.
        int entry = filterIds.indexOf(filterId);
        if (entry < 0) {
            filterIds.append(filterId);
            sampleLists.append(QVector<qint64>());
            entry = filterIds.size() - 1;
        }
        // Null for a source without points and for one the chart hasn't taken in yet. The filter
        // keeps its entry, so a filter without a hit is passed an empty list.
        QScatterSeries* series = getSeries(n);
        if (!series)
            continue;
        const QVector<QPointF> points = series->pointsVector();
        const QVector<qint64>& samples = m_nSeriesSampleIndexList.at(int(n));
        for (int p = 0; p < points.size() && p < samples.size(); ++p)
            if (points.at(p) == dXY && !sampleLists.at(entry).contains(samples.at(p)))
                sampleLists[entry].append(samples.at(p));
    }
    // Ids are kept instead of pointers and looked up again here, so a filter that no longer exists
    // by now is skipped.
    for (int e = 0; e < filterIds.size(); ++e)
        if (CDataFilter* filter = DataFilterManager()->getDataFilter(filterIds.at(e)))
            filter->setSampleIsSelected(sampleLists.at(e), -1);
}

void CScatter2DChart::SlotDataSourcePropertyParameterChanged(qint64 nId, qint64 nIndex, QString sPropertyName,
                                                             QString sParameterName)
{
    CAnalyzeItem* it = item();
    if (nId != m_nItemId || sParameterName != QLatin1String("Value") || !validSource(nIndex) || !it ||
        nIndex >= it->getDataSourceCount())
        return;
    const CDataSource* source = it->getDataSourcePointer(nIndex);
    QScatterSeries* normal = m_pSeriesList.at(int(nIndex));
    QScatterSeries* overlay = m_pSelectedSeriesList.at(int(nIndex));
    if (sPropertyName == QLatin1String("MarkerSize")) {
        // The size is applied to the existing series; neither points nor axes change, so no
        // rebuild is needed.
        const qint64 size = source->getPropertyValueInt(sPropertyName, 7);
        if (normal)
            normal->setMarkerSize(double(size));
        if (overlay)
            overlay->setMarkerSize(double(size + 6));
    } else if (sPropertyName == QLatin1String("Name")) {
        // A copy with an empty name counts as no such property; the legend then shows the index,
        // "[2]" for the third source.
        const bool named = !source->getDataPropertyCopy(sPropertyName).getName().isEmpty();
        if (normal)
            normal->setName(named ? source->getPropertyValueString(sPropertyName, QString())
                                  : QStringLiteral("[%1]").arg(nIndex));
    } else if (sPropertyName == QLatin1String("Color")) {
        if (normal)
            normal->setBrush(QBrush(source->getPropertyValueColor(sPropertyName, Qt::black)));
    }
}

void CScatter2DChart::SlotAnalyzeItemPropertyParameterChanged(qint64 nId, QString sPropertyName,
                                                              QString sParameterName)
{
    if (nId != m_nItemId || sParameterName != QLatin1String("Value"))
        return;
    const QString& key = sPropertyName;
    if (key == QLatin1String("NormalizeX") || key == QLatin1String("NormalizeY")) {
        // The mapping of every point changes with these keys, so each source is redrawn from its
        // samples.
        for (qint64 k = 0; k < m_pSeriesList.size(); ++k)
            updateDataSourceDisplay(k, true);
        zoomToFit();
    } else if (key == QLatin1String("Title") || key == QLatin1String("XLabel") || key == QLatin1String("YLabel")) {
        updateLabels();
    } else if (key == QLatin1String("XMin") || key == QLatin1String("XMax") || key == QLatin1String("YMin") ||
               key == QLatin1String("YMax")) {
        updateAxesRange();
    } else if (key == QLatin1String("FlipX") || key == QLatin1String("FlipY")) {
        if (const CAnalyzeItem* it = item()) {
            const bool x = key == QLatin1String("FlipX");
            (x ? m_pAxisX : m_pAxisY)->setReverse(it->getPropertyValueBool(key, true));
        }
    } else if (key == QLatin1String("XFormat") || key == QLatin1String("XDigits") ||
               key == QLatin1String("YFormat") || key == QLatin1String("YDigits")) {
        updateLabelFormats();
    } else if (key == QLatin1String("Theme")) {
        if (const CAnalyzeItem* it = item()) {
            // An unknown theme number falls back to 0, the light theme.
            const qint64 theme = it->getPropertyValueInt(key, 0);
            setTheme(QChart::ChartTheme(theme >= 0 && theme <= QChart::ChartThemeQt ? theme : 0));
            // Changing the theme overwrites the colours and pens of the series, so the sources are
            // rebuilt to get their own back. The points stay in place, hence no fit.
            for (qint64 k = 0; k < it->getDataSourceCount(); ++k)
                updateDataSourceDisplay(k, false);
        }
    } else if (key == QLatin1String("SelectColor")) {
        if (const CAnalyzeItem* it = item()) {
            const QPen pen = selectPen(it);
            for (QScatterSeries* overlay : qAsConst(m_pSelectedSeriesList))
                if (overlay)
                    overlay->setPen(pen);
        }
    }
}

void CScatter2DChart::emitActivated()
{
    if (CAnalyzeItem* it = item())
        emit it->SignalItemActivated(it->getId());
}

void CScatter2DChart::handleMouseDoubleClickEvent(QMouseEvent*)
{
    // The same double-click can reach mouseDoubleClickEvent through the scene afterwards; the flag
    // keeps the item from being activated twice.
    m_bViewDoubleClick = true;
    emitActivated();
}

void CScatter2DChart::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    CChart::mouseDoubleClickEvent(event);
    // The view's double-click reached the hook already; only one that comes
    // to the chart some other way activates here.
    if (!m_bViewDoubleClick)
        emitActivated();
    // Cleared once the pair is complete, so that the next double-click is judged afresh.
    m_bViewDoubleClick = false;
    event->accept();
}

void CScatter2DChart::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    CAnalyzeItem* it = item();
    // The item decides from the mime data whether a drop is welcome.
    if (it && it->dragEnterEvent(event->mimeData()))
        event->acceptProposedAction();
}

void CScatter2DChart::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    if (CAnalyzeItem* it = item())
        it->dropEvent(event->mimeData());
    else
        event->ignore();
}

// ---- axes ----------------------------------------------------------------

double CScatter2DChart::getNiceNumber(double dValue, bool bRound)
{
    // Written as a negated comparison so that NaN fails it too; zero, negative and infinite values
    // take the same exit and never reach the logarithm.
    if (!(dValue > 0) || !std::isfinite(dValue))
        return 0.25;
    // Splits the value into a power of ten and a factor from 1 up to 10, then replaces the factor
    // by 1, 2, 5 or 10. For 24 the factor is 2.4: rounding gives 20, while bRound false goes up to
    // 50 and so doesn't fall below the value.
    const double e = std::pow(10.0, std::floor(std::log10(dValue)));
    const double f = dValue / e;
    double n;
    if (bRound)
        n = f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10;
    else
        n = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
    return n * e;
}

// setRange reports the new range, so the caller has to hold m_bRangeUpdating; otherwise
// SlotRangeChanged would take the change for one made from outside and write it to the item.
void CScatter2DChart::applyNiceRange(QValueAxis* pAxis, double dMin, double dMax)
{
    if (!pAxis || dMin == dMax || (pAxis->min() == dMin && pAxis->max() == dMax))
        return;
    // Going from 0..1000 at step 200 to 0..1 at step 0.2, the old 200 stays until the range is
    // set. Setting 0.2 first would ask for about 5000 ticks over the old range.
    const double oldInterval = pAxis->tickInterval();
    const QPointF step = niceStep(dMin, dMax);
    // A wider interval first, so that the new range never briefly asks
    // for a flood of ticks.
    pAxis->setTickInterval(std::max(step.x(), oldInterval));
    pAxis->setRange(dMin, dMax);
    pAxis->setTickInterval(step.x());
    pAxis->setTickAnchor(step.y());
}

// Adjusts the ticks only and leaves the range as it is. Null means both axes.
void CScatter2DChart::applyNiceNumbers(QValueAxis* pAxis)
{
    for (QValueAxis* axis : {m_pAxisX, m_pAxisY}) {
        if (pAxis && axis != pAxis)
            continue;
        const QPointF step = niceStep(axis->min(), axis->max());
        axis->setTickAnchor(step.y());
        // Keeps the interval positive whatever niceStep returns; a NaN step fails the comparison
        // too and becomes 1.
        axis->setTickInterval(step.x() > 0 ? step.x() : 1);
    }
}

void CScatter2DChart::updateLabelFormats()
{
    const CAnalyzeItem* it = item();
    if (!it)
        return;
    const auto format = [it](const QString& styleKey, const QString& digitsKey) {
        const qint64 style = it->getPropertyValueInt(styleKey, 0);
        const QChar letter = style == 1 ? QLatin1Char('f') : style == 2 ? QLatin1Char('E') : QLatin1Char('G');
        // Builds a printf format: style 1 with 3 digits gives "%.3f", style 2 "%.3E" and any other
        // style "%.3G".
        return QStringLiteral("%.%1%2").arg(it->getPropertyValueInt(digitsKey, 3)).arg(letter);
    };
    m_pAxisX->setLabelFormat(format(QStringLiteral("XFormat"), QStringLiteral("XDigits")));
    m_pAxisY->setLabelFormat(format(QStringLiteral("YFormat"), QStringLiteral("YDigits")));
}

// Applies the item's stored settings in one go, the same ones
// SlotAnalyzeItemPropertyParameterChanged later handles one at a time.
void CScatter2DChart::initializeData()
{
    const CAnalyzeItem* it = item();
    if (!it)
        return;
    m_pAxisX->setReverse(it->getPropertyValueBool(QStringLiteral("FlipX"), true));
    m_pAxisY->setReverse(it->getPropertyValueBool(QStringLiteral("FlipY"), true));
    updateLabelFormats();
    const qint64 theme = it->getPropertyValueInt(QStringLiteral("Theme"), 0);
    setTheme(QChart::ChartTheme(theme >= 0 && theme <= QChart::ChartThemeQt ? theme : 0));
    updateAxesRange();
}

void CScatter2DChart::updateAxesRange()
{
    const CAnalyzeItem* it = item();
    // zoomToFit and this method change the axes and the range properties themselves; the flag
    // stops those changes from starting the update again.
    if (m_bRangeUpdating || !it)
        return;
    // A missing value reads as set, so an axis without a stored lock setting counts as locked and
    // keeps its range here and in zoomToFit.
    const bool locked[2] = {it->getPropertyValueBool(QStringLiteral("LockX"), true),
                            it->getPropertyValueBool(QStringLiteral("LockY"), true)};
    m_bRangeUpdating = true;
    QValueAxis* axes[2] = {m_pAxisX, m_pAxisY};
    for (int a = 0; a < 2; ++a) {
        QValueAxis* axis = axes[a];
        // Text that is empty or no finite number leaves that side as it is, so one limit can be
        // given alone: on an axis at 0..10, XMin "2" with an empty XMax gives 2..10.
        const auto bound = [&](bool min) {
            bool ok = false;
            const double v = it->getPropertyValueString(rangeKey(a == 0, min), QString()).toDouble(&ok);
            return ok && std::isfinite(v) ? v : (min ? axis->min() : axis->max());
        };
        const double lo = bound(true);
        const double hi = bound(false);
        // A reversed or empty pair is ignored, which also covers the moment when only one of two
        // new limits has been written.
        if (!(lo < hi) || (lo == axis->min() && hi == axis->max()) || locked[a])
            continue;
        applyNiceRange(axis, lo, hi);
    }
    m_bRangeUpdating = false;
}

// The caller must have checked that the item exists and must hold m_bRangeUpdating; without it,
// the first write could set the axis to the new minimum with the old maximum before the second is
// stored.
void CScatter2DChart::writeRange(QValueAxis* axis)
{
    CAnalyzeItem* it = item();
    const bool x = axis == m_pAxisX;
    it->setPropertyValue(rangeKey(x, true), double(axis->min()));
    it->setPropertyValue(rangeKey(x, false), double(axis->max()));
}

void CScatter2DChart::zoomToFit()
{
    if (!m_bAutoFit || !item())
        return;
    const CAnalyzeItem* it = item();
    // Held until both axes are written, so that neither the axis signals nor the property
    // notifications start another range update.
    m_bRangeUpdating = true;
    const bool locked[2] = {it->getPropertyValueBool(QStringLiteral("LockX"), true),
                            it->getPropertyValueBool(QStringLiteral("LockY"), true)};
    const double big = std::numeric_limits<double>::max();
    // The bounds start inverted: without points lo stays above hi and both axes keep their range.
    // Rings aren't scanned, as they lie on ordinary points.
    double lo[2] = {big, big}, hi[2] = {-big, -big};
    for (const QScatterSeries* series : qAsConst(m_pSeriesList)) {
        if (!series)
            continue;
        for (const QPointF& p : series->pointsVector()) {
            lo[0] = std::min(lo[0], p.x());
            hi[0] = std::max(hi[0], p.x());
            lo[1] = std::min(lo[1], p.y());
            hi[1] = std::max(hi[1], p.y());
        }
    }
    QValueAxis* axes[2] = {m_pAxisX, m_pAxisY};
    for (int a = 0; a < 2; ++a) {
        if (!locked[a] && lo[a] <= hi[a]) {
            const double d = hi[a] - lo[a];
            // Leaves five percent free on each side, so 0..10 becomes -0.5..10.5 and no point sits
            // on the frame.
            if (d > 1e-10) {
                applyNiceRange(axes[a], lo[a] - 0.05 * d, hi[a] + 0.05 * d);
            } else {
                // Points this close together are treated as one value and get a range around it: 4
                // gives 2..6, -4 gives -6..-2, and 0, which has no size of its own to scale by,
                // gives -0.5..0.5.
                const double v = lo[a];
                const double h = v == 0 ? 0.5 : std::abs(v) / 2;
                applyNiceRange(axes[a], v - h, v + h);
            }
        }
        // Written for locked and empty axes too, so the stored limits match what the axis shows.
        writeRange(axes[a]);
    }
    m_bRangeUpdating = false;
}

// Stores a range that was changed from outside, for example by zooming. A direct call has no
// sender, fails the axis test and does nothing.
void CScatter2DChart::SlotRangeChanged(qreal dMin, qreal dMax)
{
    if (m_bRangeUpdating || !item())
        return;
    auto* axis = qobject_cast<QValueAxis*>(sender());
    if (axis != m_pAxisX && axis != m_pAxisY)
        return;
    m_bRangeUpdating = true;
    applyNiceNumbers(axis);
    m_bRangeUpdating = false;
    const bool x = axis == m_pAxisX;
    // Each write notifies and may come back here through updateAxesRange:
    // the item is looked up again for the second.
    item()->setPropertyValue(rangeKey(x, true), double(dMin));
    // Uses dMax and not the axis, because the first write may have moved it. Going from 0..10 to
    // 5..15, XMin 5 meets the stored XMax 10 and an unlocked axis becomes 5..10; writing 15 here
    // brings it to 5..15.
    if (CAnalyzeItem* it = item())
        it->setPropertyValue(rangeKey(x, false), double(dMax));
}

// Each label is chosen in steps: the item's own text, then the name of the data id, then "X" or
// "Y". The title is built last because its default uses the labels found.
void CScatter2DChart::updateLabels()
{
    const CAnalyzeItem* it = item();
    QString xLabel = it ? it->getPropertyValueString(QStringLiteral("XLabel"), QString()) : QStringLiteral("X");
    QString yLabel = it ? it->getPropertyValueString(QStringLiteral("YLabel"), QString()) : QStringLiteral("Y");
    QString title = it ? it->getPropertyValueString(QStringLiteral("Title"), QString()) : QString();
    if (xLabel.isEmpty() || yLabel.isEmpty()) {
        // Only the first source names the axes, which is why the display methods call this for
        // index 0 alone.
        const CDataFilter* filter = it && it->getDataSourceCount() > 0 ? sourceFilter(it, 0) : nullptr;
        const QVector<qint64> ids =
            it && it->getDataSourceCount() > 0 ? it->getDataSource(0).getDataIdList(0) : QVector<qint64>();
        if (xLabel.isEmpty())
            xLabel = filter && ids.size() > 0 ? filter->getDataIdName(ids.at(0)) : QStringLiteral("X");
        if (yLabel.isEmpty())
            yLabel = filter && ids.size() > 1 ? filter->getDataIdName(ids.at(1)) : QStringLiteral("Y");
    }
    if (title.isEmpty())
        title = QStringLiteral("%1 vs. %2").arg(yLabel, xLabel);
    setTitle(title);
    m_pAxisX->setTitleText(xLabel);
    m_pAxisY->setTitleText(yLabel);
}
