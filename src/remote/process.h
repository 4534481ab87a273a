// CProcess runs one solver command for one simulation and gives its owner a
// uniform view of it: a state, buffered standard output and error, three signals.
// Local runs go through a QProcess; remote runs go through a remote connection.
#pragma once

#include <QByteArray>
#include <mutex>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

class IRemoteConnection;

class CProcess : public QObject
{
    Q_OBJECT

public:
    CProcess();
    ~CProcess() override;

    virtual void start(const QString& command, bool unused);
    virtual void start(const QString& program, const QStringList& arguments, bool unused);
    // Ends the run at once; a remote start still connecting gives up and
    // starts nothing. The run's error output then says the user ended it.
    virtual void kill();

    // Take the buffered output of one stream and empty that buffer.
    QByteArray readAllStandardOutput();
    QByteArray readAllStandardError();

    // How the last run ended when it did not end with 0 by itself, set
    // before the state turns NotRunning: "The run ended with exit code 3",
    // "The run ended with signal SIGTERM", or why a remote run's command did
    // not start or lost its connection. Empty while a run goes on, after a
    // run that ended with 0, after kill() and while the program ends.
    QString getEndFailure() const { return m_endFailure; }

    // Quotes one argument for a POSIX shell: single quotes, each single
    // quote inside written as '\''.
    static QString quoteForShell(const QString& argument);

    // Fields are public: the owner sets the server id and working directory
    // and may set up m_process (its working directory) before a local start.
    qint64 m_nId = -1;
    IRemoteConnection* m_pConnection = nullptr;
    qint64 m_nServerId = -1;
    qint64 m_nRunId = -1;
    QString m_workingDirectory;
    QByteArray m_standardOutput;
    QByteArray m_standardError;
    QProcess m_process;
    int m_state = QProcess::NotRunning;

signals:
    void SignalStateChanged(qint64 id, QProcess::ProcessState state);
    void SignalReadyReadStandardError(qint64 id);
    void SignalReadyReadStandardOutput(qint64 id);

public slots:
    void SlotStateChanged(QProcess::ProcessState state);
    void SlotReadyReadStandardError();
    void SlotReadyReadStandardOutput();
    void SlotErrorOccurred(QProcess::ProcessError error);
    void SlotRunnerConnectionError(qint64 runId);
    void SlotRunnerProcessStarted(qint64 runId);
    void SlotRunnerProcessClosed(qint64 runId, int exitKind);
    void SlotRunnerReadyReadStandardError(qint64 runId);
    void SlotRunnerReadyReadStandardOutput(qint64 runId);

private:
    void beginStart();
    void startRemote(const QString& program, const QStringList& arguments);
    void setState(QProcess::ProcessState state);
    // Moves the connection's output of the current run into the buffers;
    // true for each stream that got bytes.
    bool takeRemoteOutput(bool standardOutput);

    std::mutex m_mutex;          // guards m_standardOutput and m_standardError
    bool m_bLocalRun = true; // where the current (or last) run went
    bool m_bKilled = false;  // kill() ended the current run
    QString m_endFailure;
};
