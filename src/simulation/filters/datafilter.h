// CDataFilter is the abstract base of the analysis data filters: it turns data
// of one simulation into samples, and owns what every kind shares: identity,
// common properties, the per-sample selection and visibility model with its
// signals, the sub-sample list and range filters, and the byte form of that state.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "core/mouseclickreceiver.h"
#include "simulation/analyzeitemregistry.h"
#include "simulation/datapropertypack.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QVector>

class CDataSource;
class ISelectable;

// The kinds of data filters, by their stored numbers.
enum DataFilterType_e : qint64
{
    DATAFILTER_COORDINATE_LINE = 0,
    DATAFILTER_PLANE_INTERSECT = 1,
    DATAFILTER_INTERSECT_LINE = 2,
    DATAFILTER_FLUX = 3,
    DATAFILTER_FORCE_DISTRIBUTION = 4,
    DATAFILTER_FORCE_INTEGRATION = 5,
    DATAFILTER_TABULAR = 6,
    DATAFILTER_SOLUTION = 7,
    DATAFILTER_TIME_HISTORY = 8
};

// Data ids shared by every filter kind (value columns of the samples).
namespace DataId {
constexpr qint64 FilterType = 999999;
constexpr qint64 None = -1;
constexpr qint64 I = -2;
constexpr qint64 Index = -2;
constexpr qint64 J = -3;
constexpr qint64 K = -4;
constexpr qint64 X = -5;
constexpr qint64 Y = -6;
constexpr qint64 Z = -7;
constexpr qint64 TimeIndex = -8;
constexpr qint64 TimeStep = -9;
constexpr qint64 PhysicalTime = -10;
constexpr qint64 Flux = -11;
constexpr qint64 Area = -12;
constexpr qint64 IntSNx = -13;
constexpr qint64 IntSNy = -14;
constexpr qint64 IntSNz = -15;
constexpr qint64 Subject = -16;
constexpr qint64 LineNumber = -17;
constexpr qint64 ArcLength = -18;
constexpr qint64 Time = -100;
constexpr qint64 PointIndex = -101;
constexpr qint64 SeriesIndex = -102;
constexpr qint64 SegmentIndex = 1;
// A time-history series of point p and scalar s.
constexpr qint64 timeHistorySeries(qint64 point, qint64 scalar) { return -(10000 + 1000 * point + scalar); }
} // namespace DataId

class CDataFilter : public QObject, public CDataPropertyPack, public IMouseClickReceiver
{
    Q_OBJECT

public:
    // Draws the identification key, builds the common properties and, when
    // addToManager is set, registers with the data filter manager.
    CDataFilter(DataFilterType_e type, qint64 simulationId, bool addToManager = false);
    ~CDataFilter() override;

    virtual void initializeProperties();
    virtual void refreshDynamicProperties();
    QByteArray saveToByteArray() const override;
    // Answers false and changes nothing when the bytes are corrupt.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Kind and key as two qint64 (16 bytes).
    virtual QByteArray saveIdentification() const;
    virtual bool isMatchIdentification(QByteArray bytes) const;
    virtual bool has3DDisplay() const;
    virtual qint64 getDataGroupCount() const;
    // Element of the stored id list, 0 outside it.
    virtual qint64 getStoredId(qint64 index) const;
    virtual bool isDataAvailable() const;
    // Applies the sub-sample list and the range filters; visibility changes of
    // samples below the limit (-1: all) are reported when notify is set.
    virtual void applyFilter(qint64 sampleLimit, bool notify) = 0;
    virtual QVector<qint64> getDataIdList() const = 0;
    virtual QVector<qint64> getNumberDataIdList() const;
    virtual QVector<qint64> getStringDataIdList() const;
    virtual bool isDataIdNumber(qint64 dataId) const;
    virtual QString getDataIdName(qint64 dataId) const = 0;
    virtual QStringList getDataIdNameList() const;
    virtual QIcon getDataIdIcon(qint64 dataId) const = 0;
    virtual QVector<QIcon> getDataIdIconList() const;
    virtual double getSampleData(qint64 sampleIndex, qint64 dataId) const = 0;
    virtual QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const = 0;
    virtual QVector<double> getSampleData(qint64 dataId, bool visibleOnly) const;
    virtual QVector<double> getAllSampleData(qint64 dataId, bool visibleOnly) const;
    virtual QPointF getSampleDataRange(qint64 dataId, bool visibleOnly) const;
    // Numbers with 6 significant digits, "-" for no data; a subject (-16)
    // by its selectable's first two column texts, followed by its block's
    // or zone's name where two of the filter's subjects would read alike.
    virtual QString getSampleStringData(qint64 sampleIndex, qint64 dataId) const;
    virtual QStringList getSampleStringData(qint64 dataId, QPoint range, bool visibleOnly) const;
    virtual QStringList getSampleStringData(qint64 dataId, bool visibleOnly) const;
    virtual QStringList getAllSampleStringData(qint64 dataId, bool visibleOnly) const;
    virtual QByteArray convertDataIdToByteArray(qint64 dataId) const = 0;
    virtual qint64 convertByteArrayToDataId(QByteArray bytes) const = 0;
    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString parameter) override;
    void handleMouseClick(DVector3D point, IVector3D index) override;

    // The "Name" property, or "<simulation>: <kind>", or empty.
    QString getName() const;
    void setName(const QString& name);
    qint64 getId() const { return m_nId; }
    void setId(qint64 id) { m_nId = id; }
    qint64 getIdentificationKey() const { return m_nIdentificationKey; }
    DataFilterType_e getDataFilterType() const { return m_eDataFilterType; }
    qint64 getSimulationId() const { return m_nSimulationId; }
    qint64 getViewId() const { return m_nViewId; }
    qint64 getItemId() const { return m_nItemId; }
    qint64 getSelectableId() const { return m_nSelectableId; }
    qint64 getSavedIndex() const { return m_nSavedIndex; }
    void setSavedIndex(qint64 index) { m_nSavedIndex = index; }
    qint64 getSampleCount() const { return m_nSampleCount; }
    const QVector<qint64>& getSubSampleList() const { return m_subSampleList; }
    const QVector<qint64>& getRangeFilterIdList() const { return m_rangeDataIdList; }
    const QVector<QPointF>& getRangeFilterList() const { return m_rangeList; }

    // Called by an analysis item that drops a data source of this filter;
    // the last one removes (and deletes) the filter.
    void removeDataSource();
    // The data sources of every analysis item that name this filter, in the
    // item manager's order; valid until the items change.
    QVector<CDataSource*> getLinkedDataSourceList() const;
    // The ids of the items of the kind (8: every kind) linked to this filter.
    QVector<qint64> getLinkedItemIdList(AnalyzeItem_e kind) const;

    void setSampleIsSelected(qint64 nSampleIndex, bool selected, qint64 nSourceItemId);
    void setSampleIsSelected(const QVector<qint64>& sampleIndexList, qint64 nSourceItemId);
    bool getSampleIsSelected(qint64 sampleIndex) const;
    bool getSampleIsVisible(qint64 sampleIndex) const;
    QVector<qint64> getSelectedVisibleSampleList() const;
    QVector<qint64> getVisibleSampleList() const;
    void setSubSampleFilter(const QVector<qint64>& sampleIndexList, bool append);
    void setRangeFilter(qint64 dataId, QPointF range);
    void setRangeFilter(const QVector<qint64>& dataIdList, const QVector<QPointF>& rangeList);

    // The point-valued "Value" of a property; (999999, 999999, 999999) when unset.
    void setPropertyPointValue(const QString& property, const DVector3D& value);
    DVector3D getPropertyPointValue(const QString& property) const;

    // Qt's fuzzy comparison of two ranges, per coordinate.
    static bool isSameRange(QPointF a, QPointF b);

    // The hook through which a range filter dialog edits the ranges: it gets
    // the filter id and answers whether the user accepted, filling both lists.
    using RangeDialogRunner = bool (*)(qint64 filterId, QVector<qint64>& dataIds, QVector<QPointF>& ranges);
    static void setRangeDialogRunner(RangeDialogRunner runner);

    qint64 m_nDataSourceCount = 0;

signals:
    void SignalSampleCountChanged(qint64 nId, qint64 nSampleCount);
    void SignalSampleSelectionChanged(qint64 nId, qint64 nSampleIndex, qint64 nSourceItemId);
    void SignalSampleSelected(qint64 nId, QVector<qint64> nSampleIndexList, qint64 nSourceItemId);
    void SignalSampleVisibleChanged(qint64 nId, qint64 nSampleIndex);
    void SignalSampleVisibleChanged(qint64 nId, QVector<qint64> nSampleIndexList);
    void SignalSampleDataChanged(qint64 nId);
    void SignalPropertyParameterChanged(qint64 nId, QString sPropertyName, QString sParameterName);
    void SignalMouseClickReceiver(IMouseClickReceiver* pMouseClickReceiver);

public slots:
    void SlotSelectableDeleted(ISelectable* pSelectable);

protected:
    // The filtering every kind shares, called from its applyFilter: writes
    // "RangeFiltering"; with samples, takes the candidates the sub-sample
    // list leaves, removes holes and out-of-range values, writes the sample
    // statistics, makes exactly the candidates visible (hidden samples lose
    // their selection) and reports the samples below the limit (-1: all)
    // whose visibility changed when notify is set. False when there are no
    // samples and nothing but "RangeFiltering" was written.
    bool applyStandardFilter(qint64 sampleLimit, bool notify);
    // Removes from the candidates, in place and in order, the samples that
    // lie in holes of the grid; kinds that know holes override it.
    virtual void removeHoleSamples(QVector<qint64>& candidates) const;
    // Whether the range filters hide samples of this kind; their number is
    // written in either case.
    virtual bool isRangeFilterApplied() const;
    // Resizes both flag lists to the sample count and writes "TotalSamples".
    void setSampleCount(qint64 count);
    // The name of a data id of the shared vocabulary ("Filter Type", "X",
    // "Time Step", ...; -2 is "Index" for the solution-point kind, else "I");
    // empty for ids the kind names itself (variables, force components).
    QString getCommonDataIdName(qint64 dataId) const;
    // The values of the samples range.x() to range.y() through the one-sample
    // getSampleData, skipping hidden samples when asked.
    QVector<double> collectSampleData(qint64 dataId, QPoint range, bool visibleOnly) const;
    // Waits for a pick for the property (component -1: whole point).
    void requestMouseClick(const QString& property, qint64 component);
    // Appends the byte form CDataFilter::saveToByteArray gives to the end of
    // bytes; when sized, after its length as QDataStream writes a byte
    // array's: the kinds' forms begin with it.
    void appendFilterForm(QByteArray& bytes, bool sized) const;

    qint64 m_nId = -1;
    qint64 m_nIdentificationKey = 0;
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    qint64 m_nItemId = -1;
    qint64 m_nSavedIndex = -1;
    qint64 m_nSelectableId = -1;
    DataFilterType_e m_eDataFilterType;
    qint64 m_nSampleCount = 0;
    QVector<bool> m_sampleSelectedList;
    QVector<bool> m_sampleVisibleList;
    QVector<qint64> m_storedIdList;
    QVector<qint64> m_subSampleList;
    QVector<qint64> m_rangeDataIdList;
    QVector<QPointF> m_rangeList;
    QString m_sPendingPickProperty;
    qint64 m_nPendingPickComponent = -1;

private:
    static qint64 drawKey();
    // The hidden descriptors every filter starts with (its name, colour,
    // visibility, series count and 100 series names and colours).
    static const QVector<CDataProperty>& hiddenProperties();
    void writeSelectedCount();
};
