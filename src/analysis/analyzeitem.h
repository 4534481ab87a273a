// CAnalyzeItem is the base of every analysis item (tables, charts, work
// tables): a Qt object and a property pack that owns an ordered list of data
// sources, each naming a data filter and the data ids shown from it. It keeps
// the links and the filters' counts, relays the filters' sample notifications
// to its display widgets, names itself, persists itself, exports its data as
// text and turns a selection of selectables into data sources.
#pragma once

#include "simulation/analyzeitemregistry.h"
#include "simulation/datasource.h"
#include "simulation/filters/datafilter.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QVector>

#include <functional>

class CAnalyzeItemWidget;
class CSubjectDataFilter;
class ISelectable;
class QMimeData;
class QWidget;

class CAnalyzeItem : public QObject, public CDataPropertyPack
{
    Q_OBJECT

public:
    CAnalyzeItem();
    ~CAnalyzeItem() override;

    virtual void initializeProperties();
    QByteArray saveToByteArray() const override;
    // Corrupt bytes answer false and change nothing.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    virtual QByteArray saveIdentification() const;
    virtual bool isMatchIdentification(QByteArray bytes) const;
    virtual qint64 getLinkedItemId() const;
    virtual QWidget* getWidget(qint64 nPlace);
    virtual void showMenu();
    virtual void initializeWidget(qint64 nPlace);
    virtual void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e kind);
    virtual void setSupportedDataFilterTypeList(QVector<qint64> types);
    virtual QVector<qint64> getSupportedDataFilterTypeList() const;
    // Labels of the positions of a source's data ids.
    virtual QStringList getDataNameList() const;
    virtual qint64 getDataGroupCount() const;
    virtual QStringList getDataGroupNameList() const;
    // Least (x) and greatest (y, -1 none) number of data ids per source.
    virtual QPoint getDataCountRange() const;
    // The item takes the data of exactly one selectable.
    virtual bool hidesDataSourceTable() const;
    virtual bool isChartItem() const;
    virtual bool hasFixedDataSourceCount() const;
    virtual bool isNumberDataOnly() const;
    virtual void syncDataSourceFilters(qint64 linkedItemId);
    virtual void syncDataSourceData(qint64 linkedItemId, qint64 sourceIndex);
    virtual qint64 getDataSourceCount() const;
    virtual void addDataSource(CDataSource source);
    virtual void removeDataSource(qint64 index);
    virtual void dataSourceCountChanged() = 0;
    virtual bool initializeDataSourceProperties(CDataSource& source);
    virtual CDataSource getDataSource(qint64 index) const;
    virtual CDataSource* getDataSourceAt(qint64 index);
    virtual CDataSource* getDataSourcePointer(qint64 index);
    virtual CDataPropertyPack* getDataSourcePack(qint64 index);
    virtual void setDataSource(qint64 index, const CDataSource& source);
    virtual void setDataSourceFilterId(qint64 index, qint64 filterId);
    virtual qint64 getDataSourceFilterId(qint64 index) const;
    virtual qint64 getDataSourceIndex(const CDataSource* source) const;
    // The data as tab-separated text with "# " headers; null when there is
    // nothing to export or the user cancels the choice of sources.
    virtual QString exportStringData() const;
    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString parameter) override;
    virtual void dataSourcePropertyParameterChanged(CDataSource* source, QString name, QString parameter);
    virtual void modifyDataSourceProperty(qint64 index, QString name);
    virtual bool dragEnterEvent(const QMimeData* data);
    virtual void dropEvent(const QMimeData* data);
    virtual QVector<qint64> getDragSelectableIdList(const QMimeData* data) const;

    qint64 getId() const { return m_nId; }
    // Sets the id and stamps it into every data source.
    void setId(qint64 id);
    qint64 getIdentificationKey() const { return m_nIdentificationKey; }
    AnalyzeItem_e getAnalyzeItemType() const { return m_eAnalyzeItemType; }
    QString getName() const { return m_sName; }
    void setName(const QString& name);
    QString getDisplayName() const;
    bool getIsLinkedToDataFilter(qint64 filterId) const;
    // Positions of the sources that name the filter, last first.
    QVector<qint64> getDataSourceList(qint64 filterId) const;
    void notifyDataSourceDataIdChanged(qint64 index);
    // The axis (0 X, 1 Y, 2 Z) along which a plane cut of a group samples: of
    // the two axes after the one with the largest extent, the larger one, the
    // first of them on a tie.
    static int middleExtentAxis(const DVector3D& extents);

signals:
    void SignalItemActivated(qint64 nItemId);
    void SignalItemSelected(qint64 nItemId);
    void SignalItemDataSourceCountChanged(qint64 nItemId);
    void SignalDataSourceDataIdChanged(qint64 nItemId, qint64 nSourceIndex);
    void SignalItemPropertyParameterChanged(qint64 nItemId, QString sKey, QString sParameter);
    void SignalDataSourcePropertyParameterChanged(qint64 nItemId, qint64 nSourceIndex, QString sKey,
                                                  QString sParameter);

public slots:
    void SlotDataFilterDeleted(qint64 nFilterId);
    void SlotSampleCountChanged(qint64 nFilterId, qint64 nSampleCount);
    void SlotSampleDataChanged(qint64 nFilterId);
    void SlotSampleSelectionChanged(qint64 nFilterId, qint64 nSampleIndex, qint64 nSourceItemId);
    void SlotSampleSelected(qint64 nFilterId, QVector<qint64> nSampleIndexList, qint64 nSourceItemId);
    void SlotSampleVisibleChanged(qint64 nFilterId, qint64 nSampleIndex);
    void SlotSampleVisibleChanged(qint64 nFilterId, QVector<qint64> nSampleIndexList);

protected:
    // The texts of one exported column over the visible samples; the
    // filter's own texts here.
    virtual QStringList exportColumn(const CDataFilter* filter, qint64 dataId) const;
    // Calls the operation on the widgets that exist, place 0 first.
    template <typename F> void forEachWidget(F f) const
    {
        for (CAnalyzeItemWidget* w : m_pWidget)
            if (w)
                f(w);
    }
    // The distinct selectables of an item-panel drag that pass the test, in
    // drag order; empty for a foreign or empty drag.
    static QVector<qint64> dragSelectables(const QMimeData* data,
                                           const std::function<bool(const ISelectable*)>& accept);
    // The drop handling of the load items: each accepted selectable becomes
    // a subject of the item's filter for its view and simulation, made by
    // create (with a data source of the filter's whole id list) when the
    // item has none yet; every filter touched is recomputed once at the end.
    // A recompute the user stopped adds nothing: a filter made here goes
    // with its source, another loses the subjects it was given.
    void addLoadSubjects(const QVector<qint64>& selectableIds,
                         const std::function<bool(const ISelectable*)>& accept,
                         const std::function<CSubjectDataFilter*(qint64 simulationId, qint64 viewId)>& create);
    // Removes the item's sources of the filter, then the filter (the item
    // itself stays, even when that was its last source).
    void removeFilterSources(qint64 filterId);
    // Asks the user for data ids of the filter; false when cancelled.
    bool askDataIds(qint64 filterId, QVector<qint64>& dataIds) const;
    // Asks the user for new data ids of the source at the index, starting
    // from its own; false when cancelled or when the source went meanwhile.
    bool askSourceDataIds(qint64 index, QVector<qint64>& dataIds) const;
    // The other sources whose filters have the kind and simulation of the
    // filter of the source at the index; empty when that filter is gone.
    QVector<qint64> unifiableSourceList(qint64 index) const;
    // Stamps the source with this item, appends it, counts it with its
    // filter and shows it in the widgets.
    void appendDataSource(CDataSource& source);
    // Emits the manager's name signal when the display name differs from before.
    void notifyNameChange(const QString& before);
    // Tells the item's kind and the item's listeners that the number of
    // sources changed.
    void announceDataSourceCount();

    qint64 m_nId = -1;
    qint64 m_nIdentificationKey = 0;
    QString m_sName;
    AnalyzeItem_e m_eAnalyzeItemType = ANALYZEITEM_NONE;
    QVector<CDataSource> m_dataSourceList;
    QPointer<CAnalyzeItemWidget> m_pWidget[2];
    bool m_bWidgetInitialized[2] = {false, false};

private:
    static qint64 drawKey();
    // The sources addSelectableIdList makes, added one by one.
    void addSelectableSources(const QVector<qint64>& selectableIds, DataFilterType_e kind);
    // Runs adds of many sources (the faces of a block, say) and tells of the
    // new count once after the last: the property dock and the item's
    // columns are built again for the new count, not for each source on the
    // way.
    void addCountedOnce(const std::function<void()>& adds);

    // While sources of one command are added, the count's news waits for the
    // last of them.
    bool m_bHoldingCountChange = false;
    bool m_bCountChangeHeld = false;
};
