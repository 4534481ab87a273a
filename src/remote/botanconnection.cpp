// CBotanConnection: logins, file jobs and remote runs over the SSH library.
#include "remote/botanconnection.h"

#include "core/documentgui.h"
#include "core/preferences.h"
#include "libs/ssh/sshconnection.h"
#include "libs/ssh/sshhostkeydatabase.h"
#include "libs/ssh/sshpseudoterminal.h"
#include "libs/ssh/sshremoteprocess.h"
#include "libs/ssh/sshremoteprocessrunner.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Set as the timeout of the login parameters. Runs reuse those parameters, so a change here
// reaches them too.
const int ReplyTimeoutSeconds = 100;
// How long a run sent TERM by killRun may go on writing before its stop is
// reported all the same.
const int kStopWaitMilliseconds = 5000;

// The one host-key database of the program, filled from the known-hosts file
// at its first use. It is read again only when the file's location changes.
struct KnownHosts {
    QString path;
    Ssh::SshHostKeyDatabasePtr database;
};

KnownHosts& knownHosts()
{
    static KnownHosts hosts;
    return hosts;
}

// The database for the current known-hosts file, or null with the reason.
// A missing file is an empty list; a file that exists but cannot be read
// fails (and is left alone) every time it is asked for.
Ssh::SshHostKeyDatabasePtr hostKeyDatabase(QString* error)
{
    KnownHosts& hosts = knownHosts();
    const QString path = CBotanConnection::knownHostsFile();
    if (hosts.database && hosts.path == path)
        return hosts.database;
    auto database = Ssh::SshHostKeyDatabasePtr::create();
    const QFileInfo info(path);
    // exists() is false for a symbolic link whose target is missing. The second test sends such a
    // link to load() instead of taking it for an empty list.
    if (info.exists() || info.isSymLink()) {
        QString reason;
        if (info.isDir() || !database->load(path, &reason)) {
            *error = QCoreApplication::translate("CBotanConnection",
                                                 "The known hosts file \"%1\" cannot be read.%2")
                         .arg(QDir::toNativeSeparators(path), reason.isEmpty() ? QString() : "\n" + reason);
            return {};
        }
    }
    // Kept after a successful load alone: a failed one leaves the cache as it was, so the next
    // call tries the file again.
    hosts.path = path;
    hosts.database = database;
    return database;
}

// A message to the user through the document GUI, which decides between a
// box and the standard error; without one, the standard error.
void showCritical(const QString& title, const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
}

// Fills the same keys as SlotChannelFinished, so a caller reads a job that could not start or was
// cut off like one the server refused.
void setFailedRecord(CDataPack& record, const QString& errorText)
{
    record.setParameter(QStringLiteral("Success"), false, true);
    record.setParameter(QStringLiteral("Error"), errorText, QString());
    record.setParameter(QStringLiteral("DirectoryList"), QStringList(), QStringList());
    record.setParameter(QStringLiteral("FileList"), QStringList(), QStringList());
    record.setParameter(QStringLiteral("IsDirectory"), false, false);
    record.setParameter(QStringLiteral("IsFile"), false, false);
    record.setParameter(QStringLiteral("IsExist"), false, false);
}

QString channelNotOpenText()
{
    return QCoreApplication::translate("CBotanConnection", "The file channel is not open.");
}
} // namespace

CBotanConnection::CBotanConnection(QObject* parent) : IRemoteConnection(parent)
{
    // Qt needs these types registered by name to carry them as arguments of queued signals.
    qRegisterMetaType<Ssh::SshError>("Ssh::SshError");
    qRegisterMetaType<Ssh::SftpJobId>("Ssh::SftpJobId");
    qRegisterMetaType<Ssh::SftpError>("Ssh::SftpError");
    qRegisterMetaType<QList<Ssh::SftpFileInfo>>("QList<Ssh::SftpFileInfo>");
}

// May run while a wait of this object is still on the stack. endConnection makes that loop quit,
// and the waiting method then finds its QPointer null and returns without touching a member.
CBotanConnection::~CBotanConnection()
{
    endConnection();
}

QString CBotanConnection::knownHostsFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("known_hosts"));
}

// Skips the four bytes in front of the key blob and hashes the rest. The form is the one OpenSSH
// prints: 32 digest bytes give 44 base64 characters, 43 once the padding sign is dropped.
QString CBotanConnection::fingerprintOfStoredKey(const QByteArray& storedKey)
{
    const QByteArray digest = QCryptographicHash::hash(storedKey.mid(4), QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:")
        + QString::fromLatin1(digest.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
}

// An SSH key blob begins with the length of its type name, four bytes with the highest first, and
// then the name. A length of 11 followed by ssh-ed25519 gives that name. A blob too short for the
// length, or for the name it announces, gives an empty string. The first size test also keeps the
// subtraction in the second from going below zero before its unsigned cast.
QString CBotanConnection::keyTypeOfStoredKey(const QByteArray& storedKey)
{
    const QByteArray blob = storedKey.mid(4);
    if (blob.size() < 4)
        return QString();
    const quint32 length = qFromBigEndian<quint32>(blob.constData());
    if (length > quint32(blob.size() - 4))
        return QString();
    return QString::fromLatin1(blob.mid(4, int(length)));
}

// ---- Logins -------------------------------------------------------------------

bool CBotanConnection::startConnection(qint64 serverId)
{
    CPreferences* preferences = Preferences();
    // An id that is not in the preferences is refused here without a message, and so is an unknown
    // authentication type below. Other failures are mostly reported on the way.
    if (!preferences->getSubParameterIdList(QStringLiteral("Remote")).contains(serverId))
        return false;
    const QString host = preferences->getRemoteServerHost(serverId);
    const qint64 port = preferences->getRemoteServerPort(serverId);
    const QString user = preferences->getRemoteServerUser(serverId);
    switch (preferences->getRemoteServerAuthenticationType(serverId)) {
    case 0:
        return startConnectionPassword(host, port, user, preferences->getRemoteServerPassword(serverId));
    case 1:
        return startConnectionKeyFile(host, port, user, preferences->getRemoteServerKeyFile(serverId));
    default:
        return false;
    }
}

namespace
{
Ssh::SshConnectionParameters loginParameters(const QString& host, qint64 port, const QString& user)
{
    Ssh::SshConnectionParameters parameters;
    // Taken literally: no percent decoding of any part.
    parameters.url.setHost(host, QUrl::DecodedMode);
    parameters.url.setPort(int(port));
    parameters.url.setUserName(user, QUrl::DecodedMode);
    parameters.timeout = ReplyTimeoutSeconds;
    // SFTP's small requests go out at once, not after the last reply's
    // acknowledgement.
    parameters.options = Ssh::SshNoProxy | Ssh::SshLowDelay;
    return parameters;
}
} // namespace

bool CBotanConnection::startConnectionPassword(QString host, qint64 port, QString user, QString password)
{
    Ssh::SshConnectionParameters parameters = loginParameters(host, port, user);
    parameters.url.setPassword(password, QUrl::DecodedMode);
    parameters.authenticationType = Ssh::AuthPasswordThenKeyboardInteractive;
    return startConnectionParams(parameters);
}

bool CBotanConnection::startConnectionKeyFile(QString host, qint64 port, QString user, QString keyFile)
{
    Ssh::SshConnectionParameters parameters = loginParameters(host, port, user);
    parameters.privateKeyFile = keyFile;
    parameters.authenticationType = Ssh::AuthKeyFile;
    return startConnectionParams(parameters);
}

// Logs in, at most twice. When the first attempt fails on a host without a recorded key and the
// user accepts it, the key is recorded and the second attempt checks against it. True means that
// both the connection and its file channel stand.
bool CBotanConnection::startConnectionParams(Ssh::SshConnectionParameters& parameters)
{
    // One wait at a time: a start asked for while this object waits is refused.
    if (m_pEventLoop)
        return false;
    dropSshConnection();
    QString error;
    const Ssh::SshHostKeyDatabasePtr database = hostKeyDatabase(&error);
    if (!database) {
        reportConnectionFailure(error);
        return false;
    }
    // Credentials go only to a host whose key is recorded.
    parameters.hostKeyCheckingMode = Ssh::HostKeyCheckStrict;
    parameters.hostKeyDatabase = database;
    // Kept beyond the login, as runProcess starts its runs with these parameters. The host-key
    // database in them is shared, so a key inserted below is seen by the next attempt without
    // setting the parameters again.
    m_connectionParameters = parameters;

    // Each attempt and each question to the user may run an event loop, in which this object can
    // be deleted. Members may be touched after them only when this pointer is still set.
    QPointer<CBotanConnection> self(this);
    bool keyAdded = false;
    for (;;) {
        const Login login = attemptLogin();
        if (!self)
            return false;
        if (login == Login::Established)
            return isConnected();
        // The value -1 means that no report is due: SlotChannelError has shown its own, while
        // endConnection and the end of the program leave the login silent.
        if (m_nLoginError < 0)
            return false; // already shown
        if (m_nLoginError != Ssh::SshErrorHostKey) {
            reportConnectionFailure(m_loginErrorText);
            return false;
        }
        const QString host = m_connectionParameters.host();
        const QByteArray key = m_loginHostKey;
        // Only a host with no record leads to the question. A host whose recorded key differs ends
        // here, and so does a second host-key failure after a key was added, which keeps the loop
        // from going round for ever.
        if (database->matchHostKey(host, key) != Ssh::SshHostKeyDatabase::HostKeyUnknown || keyAdded) {
            reportConnectionFailure(
                m_loginErrorText + '\n'
                + tr("The recorded host keys are in \"%1\".").arg(QDir::toNativeSeparators(knownHostsFile())));
            return false;
        }
        if (!acceptUnknownHost(key) || !self)
            return false;
        database->insertHostKey(host, key);
        // The folder of the known-hosts file may not exist yet when the first key is stored.
        QDir().mkpath(QFileInfo(knownHostsFile()).absolutePath());
        if (!database->store(knownHostsFile(), &error)) {
            reportConnectionFailure(error);
            return false;
        }
        keyAdded = true;
    }
}

// Turns the library's signals into one answer: it clears what the last attempt left, starts the
// connection and waits until a slot sets m_login. The reason for a failure stays in the
// m_loginError members and the offered key in m_loginHostKey, for startConnectionParams to judge.
CBotanConnection::Login CBotanConnection::attemptLogin()
{
    m_bFinished = false;
    m_login = Login::Pending;
    m_nLoginError = 0;
    m_loginErrorText.clear();
    m_loginHostKey.clear();
    m_pSshConnection = new Ssh::SshConnection(m_connectionParameters);
    connect(m_pSshConnection, &Ssh::SshConnection::error, this, &CBotanConnection::SlotConnectionFailed);
    connect(m_pSshConnection, &Ssh::SshConnection::connected, this,
            &CBotanConnection::SlotConnectionEstablished);
    if (m_pSshConnection->state() == Ssh::SshConnection::Unconnected)
        m_pSshConnection->connectToHost();
    // False means that this object is gone, so m_login must not be read any more.
    if (!waitUntilFinished())
        return Login::Failed;
    return m_login == Login::Pending ? Login::Failed : m_login;
}

bool CBotanConnection::acceptUnknownHost(const QByteArray& storedKey) const
{
    const QString host = m_connectionParameters.host();
    const int port = m_connectionParameters.port();
    const QString fingerprint = fingerprintOfStoredKey(storedKey);
    IDocumentGui* gui = DocumentGui();
    // With nobody there to answer, the host is refused. The key type and fingerprint go to the
    // standard error, so that the key can still be compared.
    if (!gui || !gui->isAttended()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(tr("Refused the unknown host %1 (port %2), key %3 %4: its key is not recorded.")
                                    .arg(host)
                                    .arg(port)
                                    .arg(keyTypeOfStoredKey(storedKey), fingerprint)));
        return false;
    }
    const QString text = tr("The host %1 (port %2) is not known.\n%3 key fingerprint is %4.\n"
                            "Do you trust this host and want to connect?")
                             .arg(host)
                             .arg(port)
                             .arg(keyTypeOfStoredKey(storedKey), fingerprint);
    return gui->ask(tr("Unknown Host"), text);
}

void CBotanConnection::reportConnectionFailure(const QString& text) const
{
    showCritical(tr("Connection Failed"), text);
}

// Blocks in a local event loop until quitWait is called. True means that the wait is over, not
// that the login or job went well; false means that this object was deleted meanwhile and the
// caller must leave its members alone.
bool CBotanConnection::waitUntilFinished()
{
    // The answer may have come before the wait began. A loop started now would have nothing left
    // to end it.
    if (m_bFinished)
        return true;
    QEventLoop loop;
    // Besides giving quitWait its target, this pointer marks the object as waiting:
    // startConnectionParams and jobAllowed refuse new work while it is set. It points to a local
    // variable, so it is cleared as soon as the loop returns.
    m_pEventLoop = &loop;
    QPointer<CBotanConnection> self(this);
    loop.exec();
    if (!self)
        return false;
    m_pEventLoop = nullptr;
    if (!m_bFinished) {
        // The loop was ended from outside, not by what it waited for: the
        // program is ending (which ends every loop, and each later one at
        // once). Nothing more will arrive: the login or job fails, and the
        // half-done job goes with the SSH connection.
        if (m_login == Login::Pending) {
            m_login = Login::Failed;
            m_nLoginError = -1; // nothing to tell
        }
        failPendingJob(tr("The program is ending."));
        dropSshConnection();
        m_bFinished = true;
    }
    return true;
}

void CBotanConnection::quitWait()
{
    // Set before the loop is told to quit, because waitUntilFinished takes a loop that ends
    // without this flag for one ended from outside.
    m_bFinished = true;
    if (m_pEventLoop)
        m_pEventLoop->quit();
}

// Safe to repeat, as each part is skipped once it is null. Signals are cut first so that nothing
// late reaches this object, and the channel goes before the connection that made it. The
// connection is deleted later because this is also called from slots that its own signals started.
void CBotanConnection::dropSshConnection()
{
    if (m_pSftpChannel) {
        m_pSftpChannel->disconnect(this);
        m_pSftpChannel.reset();
    }
    if (m_pSshConnection) {
        m_pSshConnection->disconnect(this);
        m_pSshConnection->deleteLater();
        m_pSshConnection = nullptr;
    }
}

// Fails whatever is being waited for, drops the connection and releases the runs. The released
// runs send no SignalRunnerProcessClosed, but the output collected so far can still be read by run
// id.
void CBotanConnection::endConnection()
{
    if (m_login == Login::Pending && m_pEventLoop) {
        m_login = Login::Failed;
        m_nLoginError = -1;
    }
    failPendingJob(tr("The connection was ended."));
    dropSshConnection();
    quitWait();
    for (int i = 0; i < m_runners.size(); ++i)
        releaseRunner(i);
}

bool CBotanConnection::isConnected() const
{
    return m_pSshConnection && m_pSftpChannel && m_pSshConnection->state() == Ssh::SshConnection::Connected;
}

void CBotanConnection::SlotConnectionFailed()
{
    // A late signal from a connection that has since been dropped or replaced is ignored.
    if (!m_pSshConnection || sender() != m_pSshConnection)
        return;
    // Read before dropSshConnection, which sets the pointer to null; the same goes for the error
    // state and host key below.
    const QString text = m_pSshConnection->errorString();
    if (m_login == Login::Pending) {
        // The start decides what to tell (it may ask about an unknown host).
        m_login = Login::Failed;
        m_nLoginError = int(m_pSshConnection->errorState());
        m_loginErrorText = text;
        m_loginHostKey = m_pSshConnection->hostKey();
        dropSshConnection();
        quitWait();
        return;
    }
    // All state is settled before the message is shown. Showing it may run another event loop, and
    // a call arriving there then finds no connection and no pending job instead of half of each.
    dropSshConnection();
    failPendingJob(text);
    quitWait();
    reportConnectionFailure(text);
}

// Being connected does not finish the login: the file channel must be opened as well. The wait
// goes on until SlotChannelInitialized sets Established or an error slot sets Failed.
void CBotanConnection::SlotConnectionEstablished()
{
    if (!m_pSshConnection || sender() != m_pSshConnection)
        return;
    m_pSftpChannel = m_pSshConnection->createSftpChannel();
    if (!m_pSftpChannel) {
        SlotChannelError();
        return;
    }
    connect(m_pSftpChannel.data(), &Ssh::SftpChannel::initialized, this, &CBotanConnection::SlotChannelInitialized);
    connect(m_pSftpChannel.data(), &Ssh::SftpChannel::channelError, this, &CBotanConnection::SlotChannelError);
    m_pSftpChannel->initialize();
}

void CBotanConnection::SlotChannelInitialized()
{
    connect(m_pSftpChannel.data(), &Ssh::SftpChannel::fileInfoAvailable, this,
            &CBotanConnection::SlotChannelFileInfoAvailable);
    connect(m_pSftpChannel.data(), &Ssh::SftpChannel::finished, this, &CBotanConnection::SlotChannelFinished);
    m_login = Login::Established;
    quitWait();
}

// The library's reason, when it gives one, follows on a line of its own.
void CBotanConnection::SlotChannelError(const QString& reason)
{
    // This slot shows the message itself at its end, so -1 keeps startConnectionParams from
    // reporting the failure a second time.
    if (m_login == Login::Pending) {
        m_login = Login::Failed;
        m_nLoginError = -1;
    }
    const QString text = reason.isEmpty() ? tr("Got Channel Error") : tr("Got Channel Error") + '\n' + reason;
    dropSshConnection();
    failPendingJob(text);
    quitWait();
    showCritical(tr("Channel Error"), text);
}

// ---- File jobs ----------------------------------------------------------------

bool CBotanConnection::jobAllowed() const
{
    // One waited job at a time: there is a single result record and a single pending id, with -1
    // for none. Other code can call in while a wait runs its event loop, and it is turned away
    // here.
    return isConnected() && m_nPendingJob == -1 && !m_pEventLoop;
}

// Waits for a job its caller has already queued. True means that m_result holds a record, be it of
// success or failure, and callers ask succeeded() for the outcome. False means that this object
// was deleted during the wait.
bool CBotanConnection::runJob(const QString& info, Ssh::SftpJobId job, const QString& refusal)
{
    m_result = CDataPack();
    m_result.setParameter(QStringLiteral("JobInfo"), info, QString());
    m_lastJobError.clear();
    if (job == Ssh::SftpInvalidJob) {
        // The channel cannot take the job: it fails at once.
        m_lastJobError = refusal.isEmpty() ? channelNotOpenText() : refusal;
        setFailedRecord(m_result, m_lastJobError);
        return true;
    }
    m_bFinished = false;
    // Noted before the event loop runs, as the slots ignore a signal whose job id is not the
    // pending one.
    m_nPendingJob = qint64(job);
    return waitUntilFinished();
}

void CBotanConnection::failPendingJob(const QString& errorText)
{
    // Without a pending job this does nothing, so the error paths can call it in any case.
    if (m_nPendingJob == -1)
        return;
    m_lastJobError = errorText;
    setFailedRecord(m_result, errorText);
    m_nPendingJob = -1;
    quitWait();
}

void CBotanConnection::SlotChannelFileInfoAvailable(Ssh::SftpJobId job, const QList<Ssh::SftpFileInfo>& entries)
{
    // Transfers queued without waiting finish through the same signals. Their ids do not match, so
    // they cannot spoil the record of the waited job.
    if (qint64(job) != m_nPendingJob)
        return;
    for (const Ssh::SftpFileInfo& entry : entries) {
        if (entry.name == QLatin1String(".."))
            continue;
        // Whatever is not a directory counts as a file here. The names add up over several signals
        // until the job finishes.
        if (entry.type == Ssh::SftpDirectoryEntry)
            m_directoryNames << entry.name;
        else
            m_fileNames << entry.name;
    }
}

void CBotanConnection::SlotChannelFinished(Ssh::SftpJobId job, Ssh::SftpError error, const QString& errorText)
{
    if (qint64(job) != m_nPendingJob)
        return;
    const bool success = error == Ssh::NoError;
    m_lastJobError = success ? QString() : errorText;
    const QStringList directories = success ? m_directoryNames : QStringList();
    const QStringList files = success ? m_fileNames : QStringList();
    m_result.setParameter(QStringLiteral("Success"), success, true);
    m_result.setParameter(QStringLiteral("Error"), errorText, QString());
    m_result.setParameter(QStringLiteral("DirectoryList"), directories, QStringList());
    m_result.setParameter(QStringLiteral("FileList"), files, QStringList());
    // These three describe a path after pathInfo, where one entry comes back: a folder gives 1
    // directory and 0 files, so IsDirectory and IsExist are true. After listDirectory they merely
    // tell that the listing had a single entry; 3 files give false for all three.
    m_result.setParameter(QStringLiteral("IsDirectory"), directories.size() == 1 && files.isEmpty(), false);
    m_result.setParameter(QStringLiteral("IsFile"), files.size() == 1 && directories.isEmpty(), false);
    m_result.setParameter(QStringLiteral("IsExist"), directories.size() + files.size() == 1, false);
    m_nPendingJob = -1;
    quitWait();
}

// An empty record means that the question was not asked or the wait was cut short. A path the
// server does not find gives a filled record with IsExist false, and createDirectory relies on
// that difference.
CDataPack CBotanConnection::pathInfo(QString path)
{
    if (path.isEmpty() || !jobAllowed())
        return CDataPack();
    // The slots only append to these lists, so the names of the last job must go before the next
    // is queued.
    m_directoryNames.clear();
    m_fileNames.clear();
    if (!runJob(QStringLiteral("pathInfo"), m_pSftpChannel->statFile(path)))
        return CDataPack();
    return m_result;
}

CDataPack CBotanConnection::listDirectory(QString path)
{
    if (!jobAllowed())
        return CDataPack();
    m_directoryNames.clear();
    m_fileNames.clear();
    if (!runJob(QStringLiteral("listDirectory"), m_pSftpChannel->listDirectory(path)))
        return CDataPack();
    return m_result;
}

namespace
{
// The default agrees with the one passed when Success is set, in setFailedRecord and in
// SlotChannelFinished.
bool succeeded(const CDataPack& record)
{
    return record.getParameterBool(QStringLiteral("Success"), true);
}
} // namespace

// A folder that already exists counts as success, and a file of that name as failure. With
// recursive, each level is made in turn by the plain form: /a/b becomes /a/ and then /a/b/.
bool CBotanConnection::createDirectory(QString path, bool recursive)
{
    if (!jobAllowed())
        return false;
    QPointer<CBotanConnection> self(this);
    if (recursive) {
        const QString trimmed = path.trimmed();
        const QStringList parts = trimmed.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // Absolute paths are built from the root, relative ones from the
        // folder the server starts in.
        QString level = trimmed.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
        // No parts are left of an empty path or of slashes alone. The root exists and gives true;
        // an empty path gives false.
        if (parts.isEmpty())
            return !level.isEmpty();
        for (const QString& part : parts) {
            level += part + QLatin1Char('/');
            if (!createDirectory(level, false) || !self)
                return false;
        }
        return true;
    }
    const CDataPack info = pathInfo(path);
    if (!self || info.isEmpty())
        return false;
    if (info.getParameterBool(QStringLiteral("IsExist"), false))
        return info.getParameterBool(QStringLiteral("IsDirectory"), false);
    // Asked again because pathInfo ran an event loop: the connection may have gone since, and the
    // channel pointer with it, or another job may have begun.
    if (!jobAllowed())
        return false;
    if (!runJob(QStringLiteral("createDirectory"), m_pSftpChannel->createDirectory(path)))
        return false;
    return succeeded(m_result);
}

bool CBotanConnection::removeDirectory(QString path)
{
    if (!jobAllowed())
        return false;
    // The order matters: when runJob answers false this object may be gone, and m_result is then
    // not read.
    return runJob(QStringLiteral("removeDirectory"), m_pSftpChannel->removeDirectory(path))
        && succeeded(m_result);
}

bool CBotanConnection::createFile(QString path)
{
    if (!jobAllowed())
        return false;
    return runJob(QStringLiteral("createFile"), m_pSftpChannel->createFile(path, Ssh::SftpOverwriteExisting))
        && succeeded(m_result);
}

bool CBotanConnection::removeFile(QString path)
{
    if (!jobAllowed())
        return false;
    return runJob(QStringLiteral("removeFile"), m_pSftpChannel->removeFile(path)) && succeeded(m_result);
}

bool CBotanConnection::renameFileOrDirectory(QString oldPath, QString newPath)
{
    if (!jobAllowed())
        return false;
    return runJob(QStringLiteral("renameFileOrDirectory"), m_pSftpChannel->renameFileOrDirectory(oldPath, newPath))
        && succeeded(m_result);
}

Ssh::SftpJobId CBotanConnection::queueTransfer(Transfer kind, const QString& from, const QString& to)
{
    switch (kind) {
    case Transfer::UploadDirectory:
        return m_pSftpChannel->uploadDir(from, to);
    case Transfer::DownloadDirectory:
        return m_pSftpChannel->downloadDir(from, to, Ssh::SftpOverwriteExisting);
    case Transfer::UploadFile:
        return m_pSftpChannel->uploadFile(from, to, Ssh::SftpOverwriteExisting);
    case Transfer::DownloadFile:
        return m_pSftpChannel->downloadFile(from, to, Ssh::SftpOverwriteExisting);
    }
    return Ssh::SftpInvalidJob;
}

// Why the channel takes no transfer of that local path: a local file or
// folder to send that is missing or cannot be read, a local folder that
// cannot be made; empty when the path is not the reason.
QString CBotanConnection::localRefusal(Transfer kind, const QString& from, const QString& to)
{
    // Picks the path that lies on this computer: the target when a folder is downloaded, the
    // source for uploads. A file download is not examined below.
    const QByteArray local = QFile::encodeName(kind == Transfer::DownloadDirectory ? to : from);
    struct stat st;
    switch (kind) {
    case Transfer::UploadDirectory:
    case Transfer::UploadFile: {
        const bool folder = kind == Transfer::UploadDirectory;
        int error = 0;
        // The tests run from missing to wrong kind to unreadable, and the first that fails gives
        // the reason; a folder passed as a file to upload gives EISDIR. A folder must be both
        // readable and searchable for its contents to be sent.
        if (::stat(local.constData(), &st) != 0)
            error = errno;
        else if (folder != S_ISDIR(st.st_mode))
            error = folder ? ENOTDIR : EISDIR;
        else if (::access(local.constData(), folder ? R_OK | X_OK : R_OK) != 0)
            error = errno;
        else if (!folder && !S_ISREG(st.st_mode))
            return tr("Cannot upload the local file \"%1\": it is not a regular file").arg(from);
        if (error == 0)
            return QString();
        return (folder ? tr("Cannot upload the local folder \"%1\": %2") : tr("Cannot upload the local file \"%1\": %2"))
            .arg(from, QString::fromLocal8Bit(std::strerror(error)));
    }
    case Transfer::DownloadDirectory:
        if (::stat(local.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return QString();
        return tr("Cannot make the local folder \"%1\"").arg(to);
    case Transfer::DownloadFile:
        break;
    }
    return QString();
}

// With wait the answer is 1 for success and 0 for failure, and lastJobError has the reason.
// Without it the answer is the job id as the channel gave it. Either way -1 means that there is no
// connection.
qint64 CBotanConnection::transfer(Transfer kind, const QString& info, const QString& from, const QString& to,
                                  bool wait)
{
    if (!isConnected()) {
        m_lastJobError = channelNotOpenText();
        return -1;
    }
    // A transfer that is not waited for may be queued beside a waited job, so jobAllowed is not
    // asked. Its outcome is not recorded in this object.
    if (!wait)
        return qint64(queueTransfer(kind, from, to));
    if (!jobAllowed()) {
        m_lastJobError = tr("Another file job is under way.");
        return 0;
    }
    const Ssh::SftpJobId job = queueTransfer(kind, from, to);
    // The local path is examined after the channel has refused the job, and just to explain the
    // refusal. If it finds nothing wrong there, runJob falls back to saying that the channel is
    // not open.
    if (!runJob(info, job, job == Ssh::SftpInvalidJob ? localRefusal(kind, from, to) : QString()))
        return 0;
    return succeeded(m_result) ? 1 : 0;
}

qint64 CBotanConnection::uploadDirectory(QString localPath, QString remoteParentPath, bool wait)
{
    return transfer(Transfer::UploadDirectory, QStringLiteral("uploadDirectory"), localPath, remoteParentPath, wait);
}

qint64 CBotanConnection::downloadDirectory(QString remotePath, QString localPath, bool wait)
{
    return transfer(Transfer::DownloadDirectory, QStringLiteral("downloadDirectory"), remotePath, localPath, wait);
}

qint64 CBotanConnection::uploadFile(QString localPath, QString remotePath, bool wait)
{
    return transfer(Transfer::UploadFile, QStringLiteral("uploadFile"), localPath, remotePath, wait);
}

qint64 CBotanConnection::downloadFile(QString remotePath, QString localPath, bool wait)
{
    return transfer(Transfer::DownloadFile, QStringLiteral("downloadFile"), remotePath, localPath, wait);
}

// Gives 1 for success, 0 for a failed job and -1 when none could be started, which includes
// another job being under way. Callers must compare with 1, since -1 is also true as a condition.
qint64 CBotanConnection::uploadData(QByteArray data, QString remotePath)
{
    if (!jobAllowed()) {
        m_lastJobError = isConnected() ? tr("Another file job is under way.") : channelNotOpenText();
        return -1;
    }
    // The bytes go out as they are, straight from memory: a new remote file
    // gets the mode the server's umask leaves of a new file's (as a file
    // sftp puts there), not that of a private local temporary file; one it
    // replaces keeps its own.
    const QSharedPointer<QBuffer> buffer(new QBuffer);
    buffer->setData(data);
    if (!buffer->open(QIODevice::ReadOnly))
        return 0;
    if (!runJob(QStringLiteral("uploadFile"), m_pSftpChannel->uploadFile(buffer, remotePath, Ssh::SftpOverwriteExisting)))
        return 0;
    return succeeded(m_result) ? 1 : 0;
}

QString CBotanConnection::lastJobError() const
{
    return m_lastJobError;
}

// ---- Runs ---------------------------------------------------------------------

qint64 CBotanConnection::runProcess(QByteArray command, bool inTerminal)
{
    if (!isConnected())
        return -1;
    auto* runner = new Ssh::SshRemoteProcessRunner(this);
    const qint64 runId = ++m_nLastRunId;
    {
        // The reading methods take the same lock. Growing the lists may move their contents, so
        // all of them grow under it together.
        std::lock_guard<std::mutex> lock(m_bufferMutex);
        m_runners.append(runner);
        m_runIds.append(runId);
        m_outputBuffers.append(QByteArray());
        m_errorBuffers.append(QByteArray());
        m_runEnded.append(false);
        m_runEnds.append(SRunEnd());
        m_runStopping.append(false);
    }
    connect(runner, &Ssh::SshRemoteProcessRunner::connectionError, this, &CBotanConnection::SlotRunnerConnectionError);
    connect(runner, &Ssh::SshRemoteProcessRunner::processStarted, this, &CBotanConnection::SlotRunnerProcessStarted);
    connect(runner, &Ssh::SshRemoteProcessRunner::readyReadStandardOutput, this,
            &CBotanConnection::SlotRunnerReadyReadStandardOutput);
    connect(runner, &Ssh::SshRemoteProcessRunner::readyReadStandardError, this,
            &CBotanConnection::SlotRunnerReadyReadStandardError);
    connect(runner, &Ssh::SshRemoteProcessRunner::processClosed, this, &CBotanConnection::SlotRunnerProcessClosed);
    if (inTerminal) {
        runner->runInTerminal(command, Ssh::SshPseudoTerminal("vt100", 24, 80), m_connectionParameters);
    } else {
        runner->run(command, m_connectionParameters);
    }
    return runId;
}

int CBotanConnection::runIndex(qint64 runId) const
{
    return m_runIds.indexOf(runId);
}

int CBotanConnection::runIndexOfSender() const
{
    QObject* from = sender();
    for (int i = 0; i < m_runners.size(); ++i) {
        // Released runs leave a null entry behind. Without the first test a null sender would
        // match one of those.
        if (m_runners[i] && m_runners[i] == from)
            return i;
    }
    return -1;
}

void CBotanConnection::collectRunnerOutput(int index, bool standardOutput, bool standardError)
{
    Ssh::SshRemoteProcessRunner* runner = m_runners[index];
    if (!runner)
        return;
    // Read from the runner before the lock is taken, which is then held just for the two appends.
    const QByteArray out = standardOutput ? runner->readAllStandardOutput() : QByteArray();
    const QByteArray err = standardError ? runner->readAllStandardError() : QByteArray();
    std::lock_guard<std::mutex> lock(m_bufferMutex);
    m_outputBuffers[index].append(out);
    m_errorBuffers[index].append(err);
}

// Cuts a run off from this object and marks it as ended, which lets readAllStandardOutput hand out
// an unfinished last line. A second call finds a null entry and does nothing. The runner is
// deleted later because its own signal may have led here.
void CBotanConnection::releaseRunner(int index)
{
    Ssh::SshRemoteProcessRunner* runner = m_runners[index];
    if (!runner)
        return;
    runner->disconnect(this);
    {
        std::lock_guard<std::mutex> lock(m_bufferMutex);
        m_runners[index] = nullptr;
        m_runEnded[index] = true;
    }
    runner->deleteLater();
}

void CBotanConnection::SlotRunnerReadyReadStandardOutput()
{
    if (const int i = runIndexOfSender(); i >= 0) {
        collectRunnerOutput(i, true, false);
        emit SignalRunnerReadyReadStandardOutput(m_runIds[i]);
    }
}

void CBotanConnection::SlotRunnerReadyReadStandardError()
{
    if (const int i = runIndexOfSender(); i >= 0) {
        collectRunnerOutput(i, false, true);
        emit SignalRunnerReadyReadStandardError(m_runIds[i]);
    }
}

void CBotanConnection::SlotRunnerProcessStarted()
{
    const int i = runIndexOfSender();
    emit SignalRunnerProcessStarted(i < 0 ? -1 : m_runIds[i]);
}

// The order lets a receiver of the signal find everything in place: the remaining output is
// collected while the runner is still there, then the end is stored, the run is marked as ended,
// and the signal goes out last.
void CBotanConnection::endRun(int index, int exitKind, const SRunEnd& end)
{
    collectRunnerOutput(index, true, true);
    {
        std::lock_guard<std::mutex> lock(m_bufferMutex);
        m_runEnds[index] = end;
    }
    releaseRunner(index);
    emit SignalRunnerProcessClosed(m_runIds[index], exitKind);
}

void CBotanConnection::SlotRunnerProcessClosed(int exitKind)
{
    const int i = runIndexOfSender();
    if (i < 0)
        return;
    const Ssh::SshRemoteProcessRunner* runner = m_runners[i];
    // A run stopped by killRun is reported as FailedToStart with an empty SRunEnd, whatever exit
    // the command itself reached.
    if (m_runStopping[i]) {
        // The command sent TERM has written its last lines: the stop ends it.
        endRun(i, Ssh::SshRemoteProcess::FailedToStart, SRunEnd());
        return;
    }
    SRunEnd end;
    if (exitKind == Ssh::SshRemoteProcess::NormalExit) {
        end.kind = SRunEnd::EXITED;
        end.exitCode = runner->processExitCode();
    } else if (exitKind == Ssh::SshRemoteProcess::CrashExit) {
        end.kind = SRunEnd::SIGNALLED;
        end.signal = QString::fromLatin1(Ssh::SshRemoteProcess::signalName(runner->processExitSignal()));
    } else {
        end.kind = SRunEnd::NOT_STARTED;
        end.reason = runner->processErrorString();
    }
    endRun(i, exitKind, end);
}

void CBotanConnection::SlotRunnerConnectionError()
{
    const int i = runIndexOfSender();
    if (i < 0)
        return;
    SRunEnd end;
    // The signal carries CrashExit, as for a command ended by a signal. The kind stored here is
    // what tells a lost connection apart, through getRunEnd.
    end.kind = SRunEnd::CONNECTION_LOST;
    end.reason = m_runners[i]->lastConnectionErrorString();
    endRun(i, Ssh::SshRemoteProcess::CrashExit, end);
}

// An unknown id, a run still going and a run that was stopped all give a default SRunEnd.
IRemoteConnection::SRunEnd CBotanConnection::getRunEnd(qint64 runId) const
{
    std::lock_guard<std::mutex> lock(m_bufferMutex);
    const int i = m_runIds.indexOf(runId);
    return i < 0 ? SRunEnd() : m_runEnds[i];
}

void CBotanConnection::killRun(qint64 runId)
{
    const int i = runIndex(runId);
    if (i < 0 || !m_runners[i] || m_runStopping[i])
        return;
    // There is no process to signal yet or any more, so the run is closed at once and its closing
    // signal goes out before this call returns.
    if (!m_runners[i]->isProcessRunning()) {
        endRun(i, Ssh::SshRemoteProcess::FailedToStart, SRunEnd());
        return;
    }
    // Closing the channel alone leaves the command running: it is sent TERM,
    // and what it writes until it ends (a solver's last iterations, its
    // goodbye) is read before the stop is reported; a command that does not
    // end in time is left to its signal.
    m_runStopping[i] = true;
    m_runners[i]->sendSignalToProcess(Ssh::SshRemoteProcess::TermSignal);
    // The id is looked up again when the time is up: a run that ended meanwhile has a null runner
    // and is not reported twice. With this object as context, the timer does not call in after its
    // deletion.
    QTimer::singleShot(kStopWaitMilliseconds, this, [this, runId] {
        const int at = runIndex(runId);
        if (at >= 0 && m_runners[at])
            endRun(at, Ssh::SshRemoteProcess::FailedToStart, SRunEnd());
    });
}

// Hands out whole lines while the run goes on. From a buffer of a, b and an unfinished c, it
// returns a and b without the break after b, and c waits for its own break or for the end of the
// run.
QByteArray CBotanConnection::readAllStandardOutput(qint64 runId)
{
    std::lock_guard<std::mutex> lock(m_bufferMutex);
    const int i = m_runIds.indexOf(runId);
    if (i < 0)
        return QByteArray();
    QByteArray& buffer = m_outputBuffers[i];
    QByteArray out;
    if (m_runEnded[i]) {
        // Nothing more will come: the last line goes out without its break.
        out.swap(buffer);
        return out;
    }
    const int lastBreak = buffer.lastIndexOf('\n');
    if (lastBreak < 0)
        return out;
    out = buffer.left(lastBreak);
    buffer.remove(0, lastBreak + 1);
    return out;
}

QByteArray CBotanConnection::readAllStandardError(qint64 runId)
{
    std::lock_guard<std::mutex> lock(m_bufferMutex);
    const int i = m_runIds.indexOf(runId);
    if (i < 0)
        return QByteArray();
    QByteArray out;
    // Unlike the standard output, this is handed out as it stands, unfinished lines included. The
    // swap leaves the buffer empty for what comes next.
    out.swap(m_errorBuffers[i]);
    return out;
}
