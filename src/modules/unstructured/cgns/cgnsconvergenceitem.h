// CCgnsConvergenceItem is an item of a CGNS analysis simulation that holds
// one convergence history of a CGNS file as a table (one column per stored
// quantity, one row per iteration). It is listed in the item panel with a
// selectable of its own and offers its table to the tabular data filter of
// the analysis windows, like the solvers' log items. The table is not part of
// the item's byte form: the simulation hands the history in again after a
// load, or the item reads it back from "FileName" and "HistoryIndex".
#pragma once

#include "modules/unstructured/cgns/cgnscommon.h"
#include "simulation/item.h"

class CCgnsConvergenceItem : public CItem
{
public:
    CCgnsConvergenceItem(qint64 itemType, qint64 categoryMask);

    // Fills the table from the history: the numbers as they are, and their
    // text (empty for NaN, the iteration as an integer, else six significant
    // digits).
    void setConvergenceHistory(const CgnsCommon::SConvergenceHistory& history);
    // Reads history "HistoryIndex" of the file "FileName" (through the case
    // metadata cache) and fills the table; false, with the table as it was,
    // when the file or the history is not there.
    bool readConvergenceHistory();

    // Its selectable in the view (every view of its simulation for -1),
    // offering the tabular data filter; an existing one only refreshes its
    // rows in the item panel.
    void createSelectable(qint64 viewId) const override;

    // The table for the tabular data filter.
    bool isLogItem() override;
    QString getLogFileName() override;
    QStringList getLogColumnNameList() override;
    qint64 getLogSampleCount() override;
    QVector<QStringList> getLogTextData() override;
    QVector<QVector<double>> getLogNumberData() override;
    // False for a column at or past the end.
    bool isLogColumnNumber(int column) override;

private:
    QStringList m_columnNames;
    QVector<bool> m_numericColumns;
    QVector<QStringList> m_textRows;
    QVector<QVector<double>> m_rows;
};
