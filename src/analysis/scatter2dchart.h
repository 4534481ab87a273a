// CScatter2DChart is the chart of a 2D scatter item: per data source of the
// item it keeps a normal scatter series with one point per visible sample and
// an overlay that rings the selected samples. It appends points as filters
// grow, applies selection and visibility sample by sample, turns clicks on
// points into selections in the filters, and owns two value axes with nice
// tick spacing whose ranges follow, and are written back to, the item's
// properties.
#pragma once

#include "analysis/chart.h"

#include <QPen>
#include <QVector>

namespace QtCharts {
class QScatterSeries;
class QValueAxis;
} // namespace QtCharts

class CAnalyzeItem;
class CDataFilter;
class CDataSource;
class QGraphicsSceneDragDropEvent;
class QGraphicsSceneMouseEvent;

class CScatter2DChart : public CChart
{
    Q_OBJECT

public:
    CScatter2DChart(qint64 nItemId, QGraphicsItem* parent = nullptr, Qt::WindowFlags wFlags = Qt::WindowFlags());
    ~CScatter2DChart() override;

    bool handlesViewEvents() const override;
    void handleMouseDoubleClickEvent(QMouseEvent* event) override;

    virtual void addDataSourceDisplay(qint64 nIndex);
    virtual void removeDataSourceDisplay(qint64 nIndex);
    // Rebuilds the source's points from sample 0.
    virtual void updateDataSourceDisplay(qint64 nIndex, bool bZoomToFit);
    // Turns the samples from the shown count on into points; a smaller
    // count rebuilds.
    virtual void updateDataSourceSampleCount(qint64 nIndex, qint64 nSampleCount);
    // Sample -1: every shown sample.
    virtual void updateDataSourceSelection(qint64 nIndex, qint64 nSampleIndex);
    virtual void updateDataSourceSelection(qint64 nIndex, QVector<qint64> nSampleIndexList);
    virtual void updateDataSourceVisibility(qint64 nIndex, qint64 nSampleIndex);
    virtual void updateDataSourceVisibility(qint64 nIndex, QVector<qint64> nSampleIndexList);

    void clearDataSourceSeries(qint64 nIndex);
    // Direction, label formats and theme from the item, then its ranges.
    void initializeData();
    // Applies the item's typed ranges to the unlocked axes.
    void updateAxesRange();
    void updateLabels();
    // Fits the unlocked axes to the points with 5 % margins and writes the
    // ranges into the item.
    void zoomToFit();
    // Sets exactly [dMin, dMax] with a nice tick interval and anchor.
    void applyNiceRange(QtCharts::QValueAxis* pAxis, double dMin, double dMax);
    // 1, 2, 5 or 10 times a power of ten near (bRound) or at least (not
    // bRound) the value; 0.25 for a value not above 0.
    static double getNiceNumber(double dValue, bool bRound);
    // Nice ticks for the current range of the axis, of both when null.
    void applyNiceNumbers(QtCharts::QValueAxis* pAxis);

    void setItemId(qint64 nItemId) { m_nItemId = nItemId; }
    qint64 getItemId() const { return m_nItemId; }
    QtCharts::QValueAxis* getAxisX() const { return m_pAxisX; }
    QtCharts::QValueAxis* getAxisY() const { return m_pAxisY; }
    // The normal series and the overlay of a source, null when absent.
    QtCharts::QScatterSeries* getSeries(qint64 nIndex) const;
    QtCharts::QScatterSeries* getSelectedSeries(qint64 nIndex) const;
    // The samples shown by the points of the normal series and the overlay.
    QVector<qint64> getSeriesSampleIndexList(qint64 nIndex) const;
    QVector<qint64> getSelectedSampleIndexList(qint64 nIndex) const;
    qint64 getShownSampleCount(qint64 nIndex) const;

    // True while the chart itself changes ranges or writes range properties.
    bool m_bRangeUpdating = false;
    // zoomToFit acts only while set.
    bool m_bAutoFit = true;

public slots:
    void SlotAnalyzeItemPropertyParameterChanged(qint64 nId, QString sPropertyName, QString sParameterName);
    void SlotDataSourcePropertyParameterChanged(qint64 nId, qint64 nIndex, QString sPropertyName,
                                                QString sParameterName);
    void SlotPointClicked(QPointF dXY);
    void SlotRangeChanged(qreal dMin, qreal dMax);

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

private:
    CAnalyzeItem* item() const;
    bool validSource(qint64 nIndex) const;
    // The source's filter, or null (index outside the item, no filter).
    CDataFilter* sourceFilter(const CAnalyzeItem* item, qint64 nIndex) const;
    QtCharts::QScatterSeries* createSeries(qint64 nIndex, bool selected, const CDataFilter* filter);
    QPen selectPen(const CAnalyzeItem* item) const;
    // Rebuilds the sample-to-point positions of a source from its index lists.
    void reindex(qint64 nIndex);
    void updateLabelFormats();
    void emitActivated();
    void writeRange(QtCharts::QValueAxis* axis);

    qint64 m_nItemId = -1;
    QVector<qint64> m_nShownSampleCountList;
    QVector<QVector<qint64>> m_nSeriesSampleIndexList;
    QVector<QtCharts::QScatterSeries*> m_pSeriesList;
    QVector<QVector<qint64>> m_nSelectedSampleIndexList;
    QVector<QtCharts::QScatterSeries*> m_pSelectedSeriesList;
    // Per source and shown sample: its point in the normal series and in the
    // overlay, -1 for none. They keep selection and visibility of many
    // samples free of list searches.
    QVector<QVector<int>> m_seriesPositionList;
    QVector<QVector<int>> m_selectedPositionList;

    QtCharts::QValueAxis* m_pAxisX = nullptr;
    QtCharts::QValueAxis* m_pAxisY = nullptr;
    QtCharts::QScatterSeries* m_pHiddenSeries = nullptr;
    // Set while a double-click of the view reaches the chart, so that the
    // scene's copy of it does not activate the item a second time.
    bool m_bViewDoubleClick = false;
};
