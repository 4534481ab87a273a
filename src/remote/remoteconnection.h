// IRemoteConnection is the contract through which the program treats a remote
// computer as a file system and a process runner: synchronous file jobs (one at
// a time per connection) and remote runs with buffered output.
#pragma once

#include "core/datapack.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class IRemoteConnection : public QObject
{
    Q_OBJECT

public:
    explicit IRemoteConnection(QObject* parent = nullptr) : QObject(parent) {}
    ~IRemoteConnection() override = default;

    virtual bool startConnection(qint64 serverId) = 0;
    virtual bool startConnectionPassword(QString host, qint64 port, QString user, QString password) = 0;
    virtual bool startConnectionKeyFile(QString host, qint64 port, QString user, QString keyFile) = 0;
    virtual void endConnection() = 0;
    virtual bool isConnected() const = 0;

    // Result records: read every key with the default the record documents
    // ("Success" true, the rest empty or false).
    virtual CDataPack pathInfo(QString path) = 0;
    virtual bool isDirectory(QString path);
    virtual bool isFile(QString path);
    virtual bool isExist(QString path);
    virtual CDataPack listDirectory(QString path) = 0;
    virtual bool createDirectory(QString path, bool recursive) = 0;
    virtual bool removeDirectory(QString path) = 0;
    // Transfers: with wait 1 success, 0 failure; without wait the job id.
    // -1 when not connected; with wait 0 while another job is pending.
    virtual qint64 uploadDirectory(QString localPath, QString remoteParentPath, bool wait) = 0;
    virtual qint64 downloadDirectory(QString remotePath, QString localPath, bool wait) = 0;
    virtual bool createFile(QString path) = 0;
    virtual bool removeFile(QString path) = 0;
    virtual qint64 uploadFile(QString localPath, QString remotePath, bool wait) = 0;
    virtual qint64 uploadData(QByteArray data, QString remotePath) = 0;
    virtual qint64 downloadFile(QString remotePath, QString localPath, bool wait) = 0;
    virtual bool renameFileOrDirectory(QString oldPath, QString newPath) = 0;
    // Why the last file job failed, in the job's own words (the path, what
    // was done to it and the server's or the system's reason); empty after
    // one that ended well.
    virtual QString lastJobError() const = 0;
    // The message, then on a line of its own why the last file job failed
    // (when the connection said).
    QString withJobError(const QString& message) const;

    // The command goes to the remote user's shell unchanged: callers quote
    // what they insert. Returns the run id, -1 when not connected.
    virtual qint64 runProcess(QByteArray command, bool inTerminal) = 0;
    // Whole lines only while the run goes on (the last line break dropped);
    // everything once it has ended.
    virtual QByteArray readAllStandardOutput(qint64 runId) = 0;
    virtual QByteArray readAllStandardError(qint64 runId) = 0;
    // Ends the run's command; its close is reported (exit kind 0) once the
    // command has ended and what it wrote until then is read.
    virtual void killRun(qint64 runId) = 0;

    // How an ended run ended, once its close is reported.
    struct SRunEnd
    {
        enum Kind_e
        {
            UNKNOWN = 0,         // no such run, still going, or stopped by killRun
            EXITED = 1,          // the command exited with exitCode
            SIGNALLED = 2,       // a signal ended it (signal: its name, "TERM")
            NOT_STARTED = 3,     // the command did not start (reason)
            CONNECTION_LOST = 4  // its connection failed (reason)
        };
        Kind_e kind = UNKNOWN;
        int exitCode = 0;
        QString signal;
        QString reason;
    };
    virtual SRunEnd getRunEnd(qint64 runId) const = 0;

signals:
    void SignalJobCompleted(qint64 jobId, QString info);
    void SignalJobTransferProgress(qint64 jobId, qint64 done, qint64 total);
    void SignalRunnerConnectionError(qint64 runId);
    void SignalRunnerProcessStarted(qint64 runId);
    void SignalRunnerReadyReadStandardOutput(qint64 runId);
    void SignalRunnerReadyReadStandardError(qint64 runId);
    void SignalRunnerProcessClosed(qint64 runId, int exitKind);
};
