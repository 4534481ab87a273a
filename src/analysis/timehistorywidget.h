// CTimeHistoryWidget is the display of a time-history item: a control column
// (plot mode, scalar or scalars, time variable, picked points) beside the
// time-history chart. Every control acts on the item's time-history filter,
// found afresh at each use; the widget then refreshes itself from the filter.
#pragma once

#include "analysis/analyzeitemwidget.h"

#include <QVector>

// Declares the widget through which a user steers a time-history filter and sees its curves. Three
// refreshes, updateScalarUI, updatePointTable and updateChart, carry state from the filter to the
// screen. The display overrides and the control slots call the ones they need, and the private
// flag keeps controls filled in code from writing back to the filter.
class CTimeHistoryChart;
class CTimeHistoryDataFilter;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

class CTimeHistoryWidget : public CAnalyzeItemWidget
{
    Q_OBJECT

public:
    CTimeHistoryWidget(qint64 nItemId, QWidget* parent);
    ~CTimeHistoryWidget() override;

    // The filter of the item's data source 0 when it is a time history.
    CTimeHistoryDataFilter* getDataFilter() const;
    // May also select the first variable in a filter that has no scalar yet, so call it before
    // updateChart.
    void updateScalarUI();
    void updatePointTable();
    // Besides redrawing, writes axis labels and data ids back to the item when they differ.
    void updateChart();

    void setItemId(qint64 nItemId) override;
    qint64 getItemId() const override;
    void initialize() override;
    void addDataSourceDisplay(qint64 nIndex) override;
    // Detaches the chart from the filter, which may go away together with the source.
    void removeDataSourceDisplay(qint64 nIndex) override;
    void updateDataSourceDisplay(qint64 nIndex) override;
    void updateDataSourceSampleCount(qint64 nIndex, qint64 nSampleCount) override;
    void updateDataSourceSampleData(qint64 nIndex) override;
    void updateDataSourceSelection(qint64 nIndex, qint64 nSampleIndex, qint64 nSourceItemId) override;
    void updateDataSourceSelection(qint64 nIndex, QVector<qint64> nSampleIndexList, qint64 nSourceItemId) override;
    void updateDataSourceVisibility(qint64 nIndex, qint64 nSampleIndex) override;
    void updateDataSourceVisibility(qint64 nIndex, QVector<qint64> nSampleIndexList) override;

    CTimeHistoryChart* getChart() const { return m_pTimeHistoryChart; }
    QTableWidget* getPointTable() const { return m_pPointTable; }
    QComboBox* getPlotModeCombo() const { return m_pPlotModeCombo; }
    QComboBox* getScalarCombo() const { return m_pScalarCombo; }
    QComboBox* getTimeVariableCombo() const { return m_pTimeVariableCombo; }
    // The pointers last only until the next updateScalarUI, which replaces the boxes; do not keep
    // them.
    const QVector<QCheckBox*>& getScalarCheckboxList() const { return m_pScalarCheckboxList; }
    QPushButton* getAddPointButton() const { return m_pAddPointB; }
    QPushButton* getRemovePointButton() const { return m_pRemovePointB; }
    QPushButton* getClearPointsButton() const { return m_pClearPointsB; }

public slots:
    void SlotCustomContextMenuRequested(QPoint pos);
    void SlotAnalyzeItemPropertyParameterChanged(qint64 nItemId, QString sKey, QString sParameter);
    void SlotDataSourcePropertyParameterChanged(qint64 nItemId, qint64 nIndex, QString sKey, QString sParameter);
    void SlotAddPointClicked();
    void SlotClearPointsClicked();
    void SlotRemovePointClicked();
    void SlotPlotModeChanged(int mode);
    void SlotScalarChanged(int index);
    // Finds its box through sender(), so it has to be invoked by a box's signal; a direct call
    // does nothing.
    void SlotScalarCheckboxToggled(bool checked);
    void SlotTimeVariableChanged(int index);
    void SlotPointTableSelectionChanged();

private:
    // Pass false when a box's own signal may be on the call stack.
    void clearScalarCheckboxes(bool now);

    // True while the widget itself changes controls or filter. Set it through a scope that
    // restores the former value, since refreshes nest.
    bool m_bUpdating = false;
    CTimeHistoryChart* m_pTimeHistoryChart = nullptr;
    QTableWidget* m_pPointTable = nullptr;
    QComboBox* m_pPlotModeCombo = nullptr;
    QComboBox* m_pScalarCombo = nullptr;
    QComboBox* m_pTimeVariableCombo = nullptr;
    // Lists the current boxes without owning them through the vector; their parent is the holder
    // inside the scroll area.
    QVector<QCheckBox*> m_pScalarCheckboxList;
    QPushButton* m_pAddPointB = nullptr;
    QPushButton* m_pRemovePointB = nullptr;
    QPushButton* m_pClearPointsB = nullptr;
};
