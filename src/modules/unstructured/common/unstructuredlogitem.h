// CUnstructuredLogItem is what the Selka and Dravo log items share: an item
// (type 1, mask 32) that stands in a case for one column log file the solver
// wrote during a run ("FileName"), shown under its "LogName" and offered to
// the analysis windows as a source of tabular data: the table the column log
// parser read from the file (titles, numeric columns, texts and values).
#pragma once

#include "simulation/item.h"

#include <QStringList>
#include <QVector>

class CUnstructuredLogItem : public CItem
{
public:
    CUnstructuredLogItem();

    // Reads "FileName" with the column log parser and keeps its table; a
    // file that is missing or has no column layout gives false and leaves
    // the table of the last successful read.
    bool readLogFile();

    bool isLogItem() override;
    QString getLogFileName() override;
    QStringList getLogColumnNameList() override;
    // The number of data rows.
    qint64 getLogSampleCount() override;
    // Every row, as texts and as values (999999 for no number), as the
    // tabular data filter and the log dock read them.
    QVector<QStringList> getLogTextData() override;
    QVector<QVector<double>> getLogNumberData() override;
    // False for a column outside the table.
    bool isLogColumnNumber(int column) override;
    // Its selectable in the view (every view for -1), offering the tabular
    // data filter; an existing one only refreshes its rows.
    void createSelectable(qint64 viewId) const override;

private:
    QStringList m_headerList;
    QVector<bool> m_numberFlags;
    QVector<QStringList> m_textRows;
    QVector<QVector<double>> m_valueRows;
};
