// CTimeHistoryDataFilter is the time-history filter: it follows scalar
// values at points picked on one surface of a 3D view through the time levels
// of a transient simulation. It gives one series per picked point (one
// scalar) or one per chosen scalar (first point), and the same values as
// samples: sample i is time level i + 1. A point's value at a level is the
// value at the grid node nearest to it among the nodes of the surface's
// blocks at that level.
#pragma once

#include "simulation/internal/plaindatafilter.h"

#include <QColor>
#include <QHash>
#include <QVector>

class IGrid;

// What the series stand for.
enum TimeHistoryPlotMode_e : qint64
{
    TIMEHISTORY_MULTIPLE_POINTS = 0, // one series per picked point, one scalar
    TIMEHISTORY_MULTIPLE_SCALARS = 1 // one series per selected scalar, first point
};

// The x values of the series.
enum TimeHistoryTimeVariable_e : qint64
{
    TIMEHISTORY_TIME_INDEX = 0,
    TIMEHISTORY_TIME_STEP = 1,
    TIMEHISTORY_PHYSICAL_TIME = 2
};

class CTimeHistoryDataFilter : public CPlainDataFilter
{
    Q_OBJECT

public:
    // A bare filter, read back from stored bytes by the data-filter manager.
    CTimeHistoryDataFilter(qint64 simulationId, qint64 viewId);
    // A time history on the selectable's surface, simulation and view (a
    // literal view id needs its qint64 type to pick the other constructor).
    CTimeHistoryDataFilter(qint64 selectableId, bool registerFilter);
    ~CTimeHistoryDataFilter() override;

    void initializeProperties() override;
    void refreshDynamicProperties() override;
    bool has3DDisplay() const override;
    QVector<qint64> getDataIdList() const override;
    bool isDataIdNumber(qint64 dataId) const override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    using CDataFilter::getSampleData;
    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString parameter) override;
    void handleMouseClick(DVector3D point, IVector3D index) override;

    // Recounts the samples (one per time level) and re-applies the filters.
    void updateBaseSamples();

    void addPickedPoint(DVector3D point);
    void removePickedPoint(qint64 index);
    void clearPickedPoints();
    DVector3D getPickedPoint(qint64 index) const;

    void setSelectedScalarId(qint64 id);
    // At most two scalars: a third, or one already listed, changes nothing.
    void addSelectedScalarId(qint64 id);
    void removeSelectedScalarId(qint64 id);
    void setSelectedScalarIdList(QVector<qint64> ids);
    void setPlotMode(TimeHistoryPlotMode_e mode);
    void setTimeVariable(TimeHistoryTimeVariable_e variable);
    QString getTimeVariableName() const;

    TimeHistoryPlotMode_e getPlotMode() const { return m_ePlotMode; }
    TimeHistoryTimeVariable_e getTimeVariable() const { return m_eTimeVariable; }
    qint64 getSelectedScalarId() const { return m_nSelectedScalarId; }
    const QVector<qint64>& getSelectedScalarIdList() const { return m_selectedScalarIdList; }
    const QVector<DVector3D>& getPickedPointList() const { return m_pickedPointList; }
    const QVector<double>& getTimeCodeList() const { return m_timeCodeList; }
    qint64 getSurfaceSelectableId() const { return m_nSurfaceSelectableId; }
    bool isPickPending() const { return m_bPickPending; }

    // The series the chart draws (virtual so that a chart can be shown
    // other series).
    virtual qint64 getSeriesCount() const;
    virtual QString getSeriesName(qint64 series) const;
    QColor getSeriesColor(qint64 series) const;
    // One (time, value) pair per time level; 999999 where there is no value.
    virtual void getSeriesData(qint64 series, QVector<double>& x, QVector<double>& y) const;

    // The x value of sample i as the time variable gives it; 999999 outside.
    double getTimeValueForIndex(qint64 sampleIndex) const;
    // The scalar at the nearest node to a picked point at a time code;
    // 999999 where there is none.
    double getScalarAtPointTime(qint64 pointIndex, qint64 scalarId, double timeCode) const;

public slots:
    void SlotSelectableDeleted(ISelectable* pSelectable);
    void SlotSimulationTimeChanged(qint64 nViewId, qint64 nSimulationId);
    void SlotSimulationNameChanged(qint64 nSimulationId);

private:
    // The nearest node of one picked point in one grid.
    struct SNearestNode
    {
        qint64 itemId = -1;
        qint64 node = -1;
        double distance2 = 0.0;
    };

    void readTimeCodes();
    void connectSlots();
    void endPick();
    QStringList scalarChoiceList() const;
    QString surfaceName() const;
    QString variableName(qint64 id) const;
    // The items whose grid nodes the points are matched against.
    QVector<qint64> surfaceItemIds() const;
    SNearestNode nearestNode(IGrid* grid, qint64 itemId, const DVector3D& point) const;
    void writePointCount();
    void announce();

    qint64 m_nSurfaceSelectableId = -1;
    QVector<DVector3D> m_pickedPointList;
    qint64 m_nSelectedScalarId = -1;
    QVector<qint64> m_selectedScalarIdList;
    QVector<double> m_timeCodeList;
    TimeHistoryPlotMode_e m_ePlotMode = TIMEHISTORY_MULTIPLE_POINTS;
    TimeHistoryTimeVariable_e m_eTimeVariable = TIMEHISTORY_PHYSICAL_TIME;
    bool m_bPickPending = false;
    // Set while the filter writes its own mode properties.
    bool m_bWritingProperty = false;
    // Nearest nodes found so far, by grid id and picked point: a grid that
    // stays the same over the levels is searched once per point.
    mutable QHash<QPair<qint64, qint64>, SNearestNode> m_nearestCache;
};
