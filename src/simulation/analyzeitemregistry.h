// IAnalyzeItemRegistry is the analysis item manager as data filters and data
// sources see it: the items by kind, their data sources, and the item-side
// answers a data source needs (identification bytes, lookups, property
// notifications). The analysis item manager implements it and installs
// itself when it is constructed; until then AnalyzeItemRegistry() is null
// and filters and data sources find no items.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

class CDataSource;

// The kinds of analysis items; 8 stands for no kind (or every kind in lookups).
enum AnalyzeItem_e : qint64
{
    ANALYZEITEM_CUSTOM_TABLE = 0,
    ANALYZEITEM_FLUX = 1,
    ANALYZEITEM_FORCE_INTEGRATION = 2,
    ANALYZEITEM_FORCE_DISTRIBUTION_TABLE = 3,
    ANALYZEITEM_SCATTER_2D = 4,
    ANALYZEITEM_FORCE_DISTRIBUTION_CHART = 5,
    ANALYZEITEM_TIME_HISTORY = 6,
    ANALYZEITEM_WORK_TABLE = 7,
    ANALYZEITEM_NONE = 8
};

class IAnalyzeItemRegistry
{
public:
    virtual ~IAnalyzeItemRegistry();

    // Ids of the items of the kind in the manager's order; 8 gives every item.
    virtual QVector<qint64> getAnalyzeItemIdList(AnalyzeItem_e kind) const = 0;
    // The data sources of the item in place, in list order; empty for an
    // unknown id. Valid until the item's list changes.
    virtual QVector<CDataSource*> getAnalyzeItemDataSourceList(qint64 itemId) = 0;
    // The item's identification bytes; empty for an unknown id.
    virtual QByteArray saveAnalyzeItemIdentification(qint64 itemId) const = 0;
    // The id of the first item that accepts the bytes, or -1.
    virtual qint64 searchAnalyzeItemId(const QByteArray& identification) const = 0;
    // A button of one of the source's properties was pressed.
    virtual void modifyDataSourceProperty(CDataSource* source, const QString& name) = 0;
    // A parameter of one of the source's properties changed its value.
    virtual void dataSourcePropertyParameterChanged(CDataSource* source, const QString& name,
                                                    const QString& parameter) = 0;

    // Makes the registry reachable through AnalyzeItemRegistry(); null removes it.
    static void install(IAnalyzeItemRegistry* registry);
};

// The installed analysis item registry, or null.
IAnalyzeItemRegistry* AnalyzeItemRegistry();
