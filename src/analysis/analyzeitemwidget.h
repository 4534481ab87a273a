// CAnalyzeItemWidget is the base of the display widgets of an analysis item:
// it knows the item by id only, resolves the item's data filters, turns drags,
// drops and double-clicks into operations of the item, and fixes the display
// operations through which the item reports changes of its data sources.
#pragma once

#include <QVector>
#include <QWidget>

class CDataFilter;

class CAnalyzeItemWidget : public QWidget
{
    Q_OBJECT

public:
    CAnalyzeItemWidget(qint64 nItemId, QWidget* parent);
    ~CAnalyzeItemWidget() override;

    // The filter of the item's data source at the index, or null.
    CDataFilter* getDataFilter(qint64 nIndex) const;

    virtual void setItemId(qint64 nItemId);
    virtual qint64 getItemId() const;
    virtual void initialize() = 0;
    virtual void addDataSourceDisplay(qint64 nIndex) = 0;
    virtual void removeDataSourceDisplay(qint64 nIndex) = 0;
    virtual void updateDataSourceDisplay(qint64 nIndex) = 0;
    virtual void updateDataSourceSampleCount(qint64 nIndex, qint64 nSampleCount) = 0;
    virtual void updateDataSourceSampleData(qint64 nIndex) = 0;
    virtual void updateDataSourceSelection(qint64 nIndex, qint64 nSampleIndex, qint64 nSourceItemId) = 0;
    virtual void updateDataSourceSelection(qint64 nIndex, QVector<qint64> nSampleIndexList, qint64 nSourceItemId) = 0;
    virtual void updateDataSourceVisibility(qint64 nIndex, qint64 nSampleIndex) = 0;
    virtual void updateDataSourceVisibility(qint64 nIndex, QVector<qint64> nSampleIndexList) = 0;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    qint64 m_nItemId = -1;
};
