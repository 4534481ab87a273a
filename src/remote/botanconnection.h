// CBotanConnection is the SSH implementation of IRemoteConnection: it logs in
// with the program's SSH library (strict host-key checking against the
// program's known-hosts file), answers file jobs over one SFTP channel while
// waiting in an event loop of its own, and runs commands through one process
// runner per run.
#pragma once

#include "remote/remoteconnection.h"

#include "libs/ssh/sftpchannel.h"
#include "libs/ssh/sftpdefinitions.h"
#include "libs/ssh/sshconnectionparameters.h"

#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

#include <mutex>

class QEventLoop;

namespace Ssh {
class SshConnection;
class SshRemoteProcessRunner;
} // namespace Ssh

class CBotanConnection : public IRemoteConnection
{
    Q_OBJECT

public:
    explicit CBotanConnection(QObject* parent = nullptr);
    ~CBotanConnection() override;

    bool startConnection(qint64 serverId) override;
    bool startConnectionPassword(QString host, qint64 port, QString user, QString password) override;
    bool startConnectionKeyFile(QString host, qint64 port, QString user, QString keyFile) override;
    bool startConnectionParams(Ssh::SshConnectionParameters& parameters);
    void endConnection() override;
    bool isConnected() const override;

    CDataPack pathInfo(QString path) override;
    CDataPack listDirectory(QString path) override;
    bool createDirectory(QString path, bool recursive) override;
    bool removeDirectory(QString path) override;
    qint64 uploadDirectory(QString localPath, QString remoteParentPath, bool wait) override;
    qint64 downloadDirectory(QString remotePath, QString localPath, bool wait) override;
    bool createFile(QString path) override;
    bool removeFile(QString path) override;
    qint64 uploadFile(QString localPath, QString remotePath, bool wait) override;
    qint64 uploadData(QByteArray data, QString remotePath) override;
    qint64 downloadFile(QString remotePath, QString localPath, bool wait) override;
    bool renameFileOrDirectory(QString oldPath, QString newPath) override;
    QString lastJobError() const override;

    qint64 runProcess(QByteArray command, bool inTerminal) override;
    QByteArray readAllStandardOutput(qint64 runId) override;
    QByteArray readAllStandardError(qint64 runId) override;
    void killRun(qint64 runId) override;
    SRunEnd getRunEnd(qint64 runId) const override;

    // The known-hosts file: "known_hosts" in the per-user data folder.
    static QString knownHostsFile();
    // OpenSSH's "SHA256:..." fingerprint of a key as the host-key database
    // stores it (4-byte length, then the blob), and the key type inside it.
    static QString fingerprintOfStoredKey(const QByteArray& storedKey);
    static QString keyTypeOfStoredKey(const QByteArray& storedKey);

public slots:
    void SlotConnectionFailed();
    void SlotConnectionEstablished();
    void SlotChannelInitialized();
    void SlotChannelError(const QString& reason = QString());
    void SlotChannelFileInfoAvailable(Ssh::SftpJobId job, const QList<Ssh::SftpFileInfo>& entries);
    void SlotChannelFinished(Ssh::SftpJobId job, Ssh::SftpError error, const QString& errorText);
    void SlotRunnerConnectionError();
    void SlotRunnerProcessStarted();
    void SlotRunnerReadyReadStandardOutput();
    void SlotRunnerReadyReadStandardError();
    void SlotRunnerProcessClosed(int exitKind);

private:
    enum class Login { Pending, Established, Failed };

    // One login attempt with the kept parameters; Established, or Failed
    // with m_loginError* describing why.
    Login attemptLogin();
    // Asks whether to trust an unknown host's key (No in batch runs).
    bool acceptUnknownHost(const QByteArray& storedKey) const;
    void reportConnectionFailure(const QString& text) const;
    // Runs the wait loop unless the awaited event already happened. False
    // when this object was destroyed during the wait (touch nothing then). A
    // wait that the program's end cuts short fails its login or job.
    bool waitUntilFinished();
    void quitWait();
    void dropSshConnection();
    bool jobAllowed() const;
    // Queues a job (ids of 0 fail at once, with the refusal given or the
    // closed channel's) and waits for its record.
    bool runJob(const QString& info, Ssh::SftpJobId job, const QString& refusal = QString());
    void failPendingJob(const QString& errorText);
    enum class Transfer { UploadDirectory, DownloadDirectory, UploadFile, DownloadFile };
    Ssh::SftpJobId queueTransfer(Transfer kind, const QString& from, const QString& to);
    qint64 transfer(Transfer kind, const QString& info, const QString& from, const QString& to, bool wait);
    static QString localRefusal(Transfer kind, const QString& from, const QString& to);
    int runIndexOfSender() const;
    int runIndex(qint64 runId) const;
    // Moves what the runner holds into the run's buffers.
    void collectRunnerOutput(int index, bool standardOutput, bool standardError);
    void releaseRunner(int index);
    // Takes the run's rest, keeps how it ended, releases its runner and
    // reports it closed.
    void endRun(int index, int exitKind, const SRunEnd& end);

    Ssh::SshConnection* m_pSshConnection = nullptr;
    QSharedPointer<Ssh::SftpChannel> m_pSftpChannel;
    Ssh::SshConnectionParameters m_connectionParameters;
    qint64 m_nPendingJob = -1;
    CDataPack m_result;
    bool m_bFinished = false;
    QEventLoop* m_pEventLoop = nullptr; // the loop of the wait under way, if any
    QStringList m_directoryNames;
    QStringList m_fileNames;
    QString m_lastJobError;
    // Why the last login attempt failed.
    Login m_login = Login::Pending;
    int m_nLoginError = 0;
    QString m_loginErrorText;
    QByteArray m_loginHostKey;

    QVector<Ssh::SshRemoteProcessRunner*> m_runners;
    QVector<qint64> m_runIds;
    QVector<QByteArray> m_outputBuffers;
    QVector<QByteArray> m_errorBuffers;
    QVector<bool> m_runEnded;
    QVector<SRunEnd> m_runEnds;
    // Runs sent TERM by killRun whose command has not closed yet: what it
    // writes until it ends is still read, then the stop is reported.
    QVector<bool> m_runStopping;
    qint64 m_nLastRunId = 0;
    mutable std::mutex m_bufferMutex; // guards the buffer vectors, m_runEnded and m_runEnds
};
