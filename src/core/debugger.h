// The debug log: one funnel for diagnostic messages from every thread,
// filtered by the preference "Data.DebugLevel", optionally stamped with the
// time and the time since the previous stamped message, and written as one
// line to a log file when one is set, else as a Qt warning.
#pragma once

#include <QFile>
#include <mutex>
#include <QString>
#include <QTextStream>

// The level of a message; it is written when "Data.DebugLevel" is at least its level.
enum DebugLevel_e
{
    DebugLevelLow = 0,      // errors and warnings that are always wanted
    DebugLevelMedium = 1,
    DebugLevelHigh = 2      // progress and timing traces
};

class CDebugger
{
public:
    CDebugger();
    ~CDebugger();
    CDebugger(const CDebugger&) = delete;
    CDebugger& operator=(const CDebugger&) = delete;

    // Directs the log to the file at the path (its ends trimmed; truncated on
    // open). An empty path sends messages to the warning output again; a file
    // that cannot be opened does the same.
    void setFileName(QString name);
    QString getFileName() const;

    // Filters, stamps ("%1 T: <ms since epoch> DT: <ms since the previous
    // message that asked for a delta>") and writes one message. Safe to call
    // from any thread; lines never interleave.
    void Debug(QString message, DebugLevel_e level, bool withTime = false, bool withDelta = false);

private:
    mutable std::mutex m_mutex;
    QString m_fileName;
    QFile m_file;
    QTextStream m_stream;
    long long m_nLastDeltaTime = 0;
};

CDebugger* Debugger();
