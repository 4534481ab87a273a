// CTableItem is the custom table: it shows the samples of its data sources as
// rows and the data ids chosen for each source as columns, at most 50 of them
// chosen by the user. Its display properties (column names, colours, font,
// number format) are read by its two table widgets.
#pragma once

#include "analysis/analyzeitem.h"

class CTableItemWidget;

class CTableItem : public CAnalyzeItem
{
    Q_OBJECT

public:
    // Sets the kind and accepted filter kinds, builds the properties and
    // registers with the item manager when asked.
    explicit CTableItem(bool registerItem = true);
    ~CTableItem() override;

    void initializeProperties() override;
    // The table widget of place 0 or 1, made on first request.
    QWidget* getWidget(qint64 nPlace) override;
    QPoint getDataCountRange() const override;
    bool isChartItem() const override;
    bool isNumberDataOnly() const override;
    void dataSourceCountChanged() override;
    bool initializeDataSourceProperties(CDataSource& source) override;
    void modifyDataSourceProperty(qint64 index, QString name) override;

    // Brings the column properties of the item and of every source in line
    // with the sources and renames the widgets' columns.
    void updateColumnData();
    // The longest first id list over the sources (unset positions count).
    qint64 getColumnCount() const;
    // The user's name of the column, else the first source's id name at that
    // position, else "Column n".
    QString getColumnName(qint64 column) const;

    static constexpr qint64 kMaxColumnCount = 50;

protected:
    // Numbers as the table shows them: in its "Format" with its "# Of Digits".
    QStringList exportColumn(const CDataFilter* filter, qint64 dataId) const override;
    // For the load tables, whose columns are always their filter's ids:
    // hides the item's column-name editors from the property dock.
    void hideColumnEditors();
    // For the load tables: the table's source properties, the filter's whole
    // id list (empty when the filter is gone) and the buttons and column
    // properties hidden from the property dock.
    bool initializeLoadDataSource(CDataSource& source);
    // The table widgets that exist, place 0 first.
    QVector<CTableItemWidget*> tableWidgets() const;

    qint64 m_nMaxColumnCount = kMaxColumnCount;

private:
    void selectData(qint64 index);
    void unifyData(qint64 index);
    // The name of the id at the position of the source's first list; empty
    // when there is none, it is unset or the filter is gone.
    static QString sourceColumnName(const CDataSource& source, qint64 column);
};
