// CTableItemWidget shows a table item: one row per sample of each data source
// and one column per data column of the item, behind a marker column in the
// source's colour. It follows the filters' samples, visibility and selection,
// sends selections made in the table back to the filters and reacts to the
// item's display properties. A source of many samples fills its rows in
// slices, the window's events running between them (the user's input
// waiting), the table's cursor busy meanwhile; whatever reads or changes the
// rows first finishes the fill, and a source cleared meanwhile cancels it.
#pragma once

#include "analysis/analyzeitemwidget.h"

#include <QHash>
#include <QItemSelectionModel>

#include <memory>

class CTableItem;
class CTableWidget;
class QTableWidgetItem;

class CTableItemWidget : public CAnalyzeItemWidget
{
    Q_OBJECT

public:
    CTableItemWidget(qint64 itemId, QWidget* parent);
    ~CTableItemWidget() override;

    void initialize() override;
    void addDataSourceDisplay(qint64 nIndex) override;
    void removeDataSourceDisplay(qint64 nIndex) override;
    void updateDataSourceDisplay(qint64 nIndex) override;
    void updateDataSourceSampleCount(qint64 nIndex, qint64 nSampleCount) override;
    void updateDataSourceSampleData(qint64 nIndex) override;
    void updateDataSourceSelection(qint64 nIndex, qint64 nSampleIndex, qint64 nSourceItemId) override;
    void updateDataSourceSelection(qint64 nIndex, QVector<qint64> nSampleIndexList, qint64 nSourceItemId) override;
    void updateDataSourceVisibility(qint64 nIndex, qint64 nSampleIndex) override;
    void updateDataSourceVisibility(qint64 nIndex, QVector<qint64> nSampleIndexList) override;

    void updateColumnNames();
    void updateDataSourceLines(qint64 nIndex);
    void clearDataSourceLines(qint64 nIndex);
    void updateDataSourceSelectionWithFlags(qint64 nIndex, QVector<qint64> nSampleIndexList, qint64 nSourceItemId,
                                            QItemSelectionModel::SelectionFlags flags);

    CTableWidget* table() const { return m_pTable; }
    // Whether a source's rows are still being filled in slices.
    bool isFilling() const { return bool(m_pFill); }
    // The rows still to fill, filled now, without turns of the window's events.
    void finishFill();
    // The text of a value under the item's format and digits.
    static QString formatValue(double value, qint64 format, qint64 digits);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void SlotCustomContextMenuRequested(QPoint);
    void SlotAnalyzeItemPropertyParameterChanged(qint64 nItemId, QString sKey, QString sParameter);
    void SlotDataSourcePropertyParameterChanged(qint64 nItemId, qint64 nSourceIndex, QString sKey,
                                                QString sParameter);
    void SlotDoubleClicked();
    void on_m_pTable_itemSelectionChanged();

private:
    using Line = QVector<QTableWidgetItem*>;
    struct SFill;

    CTableItem* tableItem() const;
    // The current row of every cell of the column: a cell's own row() is a
    // search once the table has been sorted.
    QHash<const QTableWidgetItem*, int> rowIndex(int column) const;
    QFont itemFont(const CTableItem* item) const;
    // Rows sorted and joined into runs, each a selection over all columns;
    // scrolls to the first when asked.
    void applyRows(QVector<int> rows, QItemSelectionModel::SelectionFlags flags, bool scroll);
    void setUpdatesSuspended(bool suspended);
    // Fits the columns to their cells once the window's loop is back, once
    // for all the changes made until then.
    void resizeColumnsSoon();
    void applyColors(const CTableItem* item, bool background, bool foreground);
    // The fill's next rows, until its samples are done or the clock passes
    // 'untilMs' (never with a negative one); whether all are done.
    bool fillRows(qint64 untilMs);
    // The fill's last steps once all its rows are in: hidden rows, sorting,
    // font, selection, column widths.
    void endFill();
    // The fill's rows not yet filled removed, its filled rows kept (the
    // source's clear removes those).
    void cancelFill();
    // The fill's remaining slices, from the window's loop.
    void continueFill(quint64 run);

    CTableWidget* m_pTable = nullptr;
    QVector<QVector<Line>> m_lines;
    bool m_bUpdating = false;
    bool m_bResizePending = false;
    std::unique_ptr<SFill> m_pFill;
    quint64 m_nFillRuns = 0;
};
