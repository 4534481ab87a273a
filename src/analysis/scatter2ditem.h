// CScatter2DItem is the custom 2D chart: each data source gives one series of
// (X, Y) points from two data ids of its filter. The item holds the chart's
// and the series' properties and announces their changes; its widgets'
// charts draw.
#pragma once

#include "analysis/analyzeitem.h"

class CScatter2DItem : public CAnalyzeItem
{
    Q_OBJECT

public:
    // Sets the kind and accepted filter kinds, builds the properties and
    // registers with the item manager when asked.
    explicit CScatter2DItem(bool registerItem = true);
    ~CScatter2DItem() override;

    void initializeProperties() override;
    bool initializeDataSourceProperties(CDataSource& source) override;
    // The scatter widget of place 0 or 1, made on first request; null for
    // any other place.
    QWidget* getWidget(qint64 nPlace) override;
    void showMenu() override;
    QPoint getDataCountRange() const override;
    QStringList getDataNameList() const override;
    void dataSourceCountChanged() override;
    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString parameter) override;
    void dataSourcePropertyParameterChanged(CDataSource* source, QString name, QString parameter) override;
    // "SelectData" and "UnifyData" of the source at the index.
    void modifyDataSourceProperty(qint64 index, QString name) override;

private:
    void selectData(qint64 index);
    void unifyData(qint64 index);
    // The names of the first two ids under the filter; empty where missing.
    static QPair<QString, QString> coordinateNames(const QVector<qint64>& ids, const CDataFilter* filter);
    void refreshSource(qint64 index);
};
