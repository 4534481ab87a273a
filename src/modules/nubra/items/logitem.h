// CLogItem stands in a Nubra case for one column log file that the solver
// writes during a run: a text table of per-iteration values under a
// commented header block. It reads the file into column names, a numeric
// flag per column and every row as texts and numbers, and offers that table
// to the analysis windows' tabular data filter.
#pragma once

#include "modules/nubra/items/nubraitem.h"

#include <QPair>
#include <QStringList>
#include <QVector>

class CLogItem : public CNubraItem
{
public:
    // A column's first character and width on its lines.
    using ColumnRange = QPair<int, int>;
    // What a row's value holds where its text is empty or not a number.
    static constexpr double kNoValue = 999999.0;

    CLogItem();
    ~CLogItem() override;

    // "FileName": the path of the column log file.
    QString getFileName() const;
    void setFileName(const QString& fileName);
    // "LogName": the log's name in the solver's log definitions.
    QString getLogName() const;
    void setLogName(const QString& name);
    // "LogEvery": a LogEvery_e code, every multigrid cycle by default.
    qint64 getLogEvery() const;
    void setLogEvery(qint64 every);
    // The columns the solver writes, as the global log lists them: parallel
    // lists of scope ids (-1 global, -2 all zones, -3 all bodies, -4 all
    // formations, -5 all forces, else an item id) and log parameter names.
    const QVector<qint64>& getScopeIdList() const { return m_scopeIdList; }
    void setScopeIdList(const QVector<qint64>& scopeIds) { m_scopeIdList = scopeIds; }
    const QStringList& getLogParameterList() const { return m_logParameterList; }
    void setLogParameterList(const QStringList& names) { m_logParameterList = names; }

    // Reads the table from "FileName" afresh. False, with the previous table
    // kept, when the file cannot be read or its last header block is
    // malformed.
    bool readLogFile();
    // Reads the header block whose "#!" line is lines[headerIndex] (-1: the
    // block starts at the first line, without a "#!" line) into the column
    // names and their character ranges.
    static bool extractLogColumnData(int headerIndex, const QStringList& lines, QStringList& names,
                                     QVector<ColumnRange>& ranges);

    void createSelectable(qint64 viewId) const override;

    bool isLogItem() override;
    QString getLogFileName() override;
    QStringList getLogColumnNameList() override;
    // The number of rows.
    qint64 getLogSampleCount() override;
    // Every row, as texts and as numbers (kNoValue for no number).
    QVector<QStringList> getLogTextData() override;
    QVector<QVector<double>> getLogNumberData() override;
    // False for a column outside the table.
    bool isLogColumnNumber(int column) override;

private:
    QVector<qint64> m_scopeIdList;
    QStringList m_logParameterList;
    QStringList m_columnNameList;
    QVector<char> m_columnNumberFlags;
    QVector<QStringList> m_rowTextList;
    QVector<QVector<double>> m_rowValueList;
};
