// CLogFileParser turns a column log file of the unstructured solvers (a
// fixed-width text table) into column titles, per-row cell texts and
// per-row numbers. The first "#" line holding "-----" marks the columns by
// its runs of hyphens; the "#" lines up to the next such line hold the
// titles; every other non-blank line not beginning with "#" is a data row.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

struct SLogFileData
{
    // The file had two separator lines and the first marked a column.
    bool isValid = false;
    // Why the file was not read, for a message; empty when it was, or when
    // it is simply missing.
    QString error;
    QStringList columnNames;
    // Per column: no data row lacks a number there.
    QVector<bool> numericColumns;
    // Per data row, in file order: the cell texts and their values (999999
    // for an empty cell or one that is no number).
    QVector<QStringList> textRows;
    QVector<QVector<double>> rows;
};

class CLogFileParser
{
public:
    // The value of a cell without a number.
    static constexpr double kNoData = 999999.0;
    // The largest log or echo file read: its whole table is kept in memory,
    // several times the size of its text.
    static constexpr qint64 kMaxFileSize = qint64(256) << 20;

    // Why a log or echo file of that path is too large to be read, naming
    // its size and the limit; empty when it is not (or not there).
    static QString sizeRefusal(const QString& path);
    // Invalid and empty when the file is missing or does not open; invalid
    // with the reason in error when it is over kMaxFileSize. Read line by line.
    static SLogFileData parseFromFile(const QString& path);
    static SLogFileData parseFromLines(const QStringList& lines);
    // One point per run of "-": x its first position, y its length.
    static QVector<QPoint> parseColumnRanges(const QString& line);
    // The titles from the "#" lines between the two separators (line
    // numbers), joined from the top down; "Column N" where none is given.
    static QStringList extractHeaders(const QStringList& lines, qint64 firstSeparator, qint64 secondSeparator,
                                      const QVector<QPoint>& ranges);
};
