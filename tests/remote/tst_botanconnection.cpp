// CBotanConnection against a real OpenSSH server on loopback: logins from the
// preferences, host-key checking, file jobs checked with OpenSSH's sftp, cmp
// and diff, refusals while a job waits and owners destroyed during a wait.
#include "remote/botanconnection.h"
#include "remote/instructionfile.h"
#include "remote/process.h"

#include "support/documentguirecorder.h"
#include "support/remoteserver.h"
#include "support/wholereads.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <sys/stat.h>

namespace tst_botanconnection {

namespace
{
QByteArray runTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Every byte value, so that any text conversion shows.
QByteArray binaryBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 3 * 256; ++i)
        bytes += char((i * 7) & 0xff);
    return bytes + "\xff\xfe\r\n\x00tail";
}
} // namespace

class TestBotanConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loginsFromPreferences_data();
    void loginsFromPreferences();
    void pathsAndListings_data();
    void pathsAndListings();
    void createRemoveRename_data();
    void createRemoveRename();
    void transfers_data();
    void transfers();
    void runFilesAsSftpMakesThem();
    void instructionFileReadWhole();
    void jobsRefusedDuringAWait();
    void unknownHostQuestion();
    void changedHostKey();
    void unreadableKnownHosts();
    void badPassword();
    void ownerDestroyedDuringWait();

private:
    // A started connection to one of the two computers; fails the test otherwise.
    bool connectTo(CBotanConnection& connection, qint64 id);
    void checkNoPassword(const QString& text) const;

    CRemoteServer m_server;
};

void TestBotanConnection::initTestCase()
{
    REQUIRE_SSHD();
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

bool TestBotanConnection::connectTo(CBotanConnection& connection, qint64 id)
{
    CDocumentGuiRecorder box;
    const bool ok = connection.startConnection(id);
    if (box.m_answered)
        qWarning("unexpected box %s: %s", qPrintable(box.m_title), qPrintable(box.m_text));
    return ok && !box.m_answered && connection.isConnected();
}

void TestBotanConnection::checkNoPassword(const QString& text) const
{
    QVERIFY2(!text.contains(m_server.m_password), "the password is shown");
}

void TestBotanConnection::loginsFromPreferences_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("connects");
    QTest::newRow("password login, password with %41@ # taken literally") << 0 << true;
    QTest::newRow("key-file login") << 1 << true;
    QTest::newRow("another login kind: false, no message") << 2 << false;
    QTest::newRow("computer id the preferences lack: false, no message") << 3 << false;
}

void TestBotanConnection::loginsFromPreferences()
{
    QFETCH(int, which);
    QFETCH(bool, connects);
    qint64 id = which == 0 ? m_server.m_passwordId : m_server.m_keyId;
    if (which == 2) {
        id = Preferences()->addRemoteServer("agent", "127.0.0.1", m_server.m_sshd.port(), SshdFixture::testUser(), 4,
                                            QString(), QString());
    } else if (which == 3) {
        id = 9999;
    }
    CBotanConnection connection;
    CDocumentGuiRecorder box;
    QCOMPARE(connection.startConnection(id), connects);
    QCOMPARE(connection.isConnected(), connects);
    QVERIFY2(!box.m_answered, qPrintable(box.m_text));
    if (!connects)
        QCOMPARE(connection.runProcess("true", false), qint64(-1));
    if (which == 2)
        Preferences()->deleteRemoteServer(id);
}

void TestBotanConnection::pathsAndListings_data()
{
    QTest::addColumn<bool>("byPassword");
    QTest::newRow("password login") << true;
    QTest::newRow("key-file login") << false;
}

void TestBotanConnection::pathsAndListings()
{
    QFETCH(bool, byPassword);
    const QString base = m_server.m_work + (byPassword ? "/listings-pw" : "/listings-key");
    QVERIFY(QDir().mkpath(base + "/empty"));
    QVERIFY(QDir().mkpath(base + "/full/sub"));
    QVERIFY(writeFile(base + "/full/file.txt", "x"));
    QVERIFY(QFile::link(base + "/full/sub", base + "/full/link to dir"));
    QVERIFY(QFile::link(base + "/full/file.txt", base + "/full/link to file"));

    CBotanConnection connection;
    QVERIFY(connectTo(connection, byPassword ? m_server.m_passwordId : m_server.m_keyId));

    // Empty path: no request, empty record.
    QVERIFY(connection.pathInfo(QString()).isEmpty());
    QVERIFY(!connection.isDirectory(QString()));
    QVERIFY(!connection.isExist(QString()));

    struct Case {
        QString path;
        bool success, isDirectory, isFile, isExist;
    };
    const QList<Case> cases{
        {base + "/full", true, true, false, true},
        {base + "/full/file.txt", true, false, true, true},
        {base + "/full/link to dir", true, false, true, true}, // links are not followed
        {base + "/missing", false, false, false, false},
    };
    for (const Case& c : cases) {
        const CDataPack info = connection.pathInfo(c.path);
        QCOMPARE(info.getParameterString("JobInfo", QString()), QString("pathInfo"));
        QCOMPARE(info.getParameterBool("Success", true), c.success);
        QCOMPARE(info.getParameterString("Error", QString()).isEmpty(), c.success);
        QCOMPARE(info.getParameterBool("IsDirectory", false), c.isDirectory);
        QCOMPARE(info.getParameterBool("IsFile", false), c.isFile);
        QCOMPARE(info.getParameterBool("IsExist", false), c.isExist);
        QCOMPARE(connection.isDirectory(c.path), c.isDirectory);
        QCOMPARE(connection.isFile(c.path), c.isFile);
    }
    QCOMPARE(connection.pathInfo(base + "/full/file.txt").getParameterStringList("FileList", {}),
             QStringList{"file.txt"});

    // "." alone (".." dropped) makes an empty folder count as one directory.
    const CDataPack empty = connection.listDirectory(base + "/empty");
    QCOMPARE(empty.getParameterString("JobInfo", QString()), QString("listDirectory"));
    QCOMPARE(empty.getParameterStringList("DirectoryList", {}), QStringList{"."});
    QVERIFY(empty.getParameterStringList("FileList", {}).isEmpty());
    QVERIFY(empty.getParameterBool("IsDirectory", false));
    QVERIFY(empty.getParameterBool("IsExist", false));

    const CDataPack full = connection.listDirectory(base + "/full");
    QVERIFY(full.getParameterBool("Success", true));
    QCOMPARE(sorted(full.getParameterStringList("DirectoryList", {})), (QStringList{".", "sub"}));
    QCOMPARE(sorted(full.getParameterStringList("FileList", {})),
             (QStringList{"file.txt", "link to dir", "link to file"}));
    QVERIFY(!full.getParameterBool("IsDirectory", false));
    QVERIFY(!full.getParameterBool("IsExist", false));

    const CDataPack missing = connection.listDirectory(base + "/missing");
    QVERIFY(!missing.getParameterBool("Success", true));
    QVERIFY(missing.getParameterStringList("DirectoryList", {}).isEmpty());
}

void TestBotanConnection::createRemoveRename_data()
{
    pathsAndListings_data();
}

void TestBotanConnection::createRemoveRename()
{
    QFETCH(bool, byPassword);
    const QString tag = byPassword ? "pw" : "key";
    const QString base = m_server.m_work + "/edit-" + tag;
    CBotanConnection connection;
    QVERIFY(connectTo(connection, byPassword ? m_server.m_passwordId : m_server.m_keyId));

    QVERIFY(connection.createDirectory(base + "/a/b c/d", true));
    QVERIFY(QFileInfo(base + "/a/b c/d").isDir());
    QVERIFY(connection.createDirectory(base + "/a", false)); // exists: fine
    QVERIFY(connection.createFile(base + "/a/f"));
    QVERIFY(QFileInfo(base + "/a/f").isFile());
    QCOMPARE(QFileInfo(base + "/a/f").size(), qint64(0));
    QVERIFY(!connection.createDirectory(base + "/a/f", false)); // a file is in the way
    QVERIFY(!connection.createDirectory(base + "/a/f/g", true));
    QVERIFY(!connection.createDirectory(base + "/no such/x", false));

    // A relative path is built from the folder the server starts in (the
    // user's home), not from the root.
    const QString relative = "orvel-relative-" + tag + "/inner";
    QVERIFY(connection.createDirectory(relative, true));
    QVERIFY(QFileInfo(m_server.m_home + "/" + relative).isDir());
    QVERIFY(!QFileInfo("/orvel-relative-" + tag).exists());
    QVERIFY(connection.removeDirectory(relative));
    QVERIFY(connection.removeDirectory("orvel-relative-" + tag));

    QVERIFY(connection.renameFileOrDirectory(base + "/a/f", base + "/a/renamed"));
    QVERIFY(connection.renameFileOrDirectory(base + "/a/b c", base + "/a/moved"));
    QVERIFY(!connection.renameFileOrDirectory(base + "/a/nothing", base + "/a/x"));
    const QByteArray listing = m_server.sftpBatch("ls -1 " + base.toUtf8() + "/a\n");
    QVERIFY2(listing.contains("a/moved\n") && listing.contains("a/renamed\n") && !listing.contains("b c"),
             listing.constData());

    QVERIFY(connection.removeFile(base + "/a/renamed"));
    QVERIFY(!connection.removeFile(base + "/a/renamed"));
    QVERIFY(!connection.removeDirectory(base + "/a/moved")); // not empty
    QVERIFY(connection.removeDirectory(base + "/a/moved/d"));
    QVERIFY(connection.removeDirectory(base + "/a/moved"));
    const QByteArray after = m_server.sftpBatch("ls -1 " + base.toUtf8() + "/a\n");
    QVERIFY2(!after.contains("moved") && !after.contains("renamed"), after.constData());
}

void TestBotanConnection::transfers_data()
{
    pathsAndListings_data();
}

void TestBotanConnection::transfers()
{
    QFETCH(bool, byPassword);
    const QString base = m_server.m_work + (byPassword ? "/transfers-pw" : "/transfers-key");
    QVERIFY(QDir().mkpath(base) && m_server.giveToUser(base));
    QTemporaryDir local;
    const QString source = local.filePath("source.bin");
    QVERIFY(writeFile(source, binaryBytes()));

    CBotanConnection connection;
    QVERIFY(connectTo(connection, byPassword ? m_server.m_passwordId : m_server.m_keyId));
    int code = -1;

    QCOMPARE(connection.uploadFile(source, base + "/up.bin", true), qint64(1));
    runTool("/usr/bin/cmp", {source, base + "/up.bin"}, &code);
    QCOMPARE(code, 0);
    QCOMPARE(connection.downloadFile(base + "/up.bin", local.filePath("down.bin"), true), qint64(1));
    runTool("/usr/bin/cmp", {source, local.filePath("down.bin")}, &code);
    QCOMPARE(code, 0);
    QCOMPARE(connection.downloadFile(base + "/missing", local.filePath("x"), true), qint64(0));

    // Raw bytes, not text.
    QCOMPARE(connection.uploadData(binaryBytes(), base + "/data.bin"), qint64(1));
    runTool("/usr/bin/cmp", {source, base + "/data.bin"}, &code);
    QCOMPARE(code, 0);
    QCOMPARE(connection.uploadData(QByteArray(), base + "/empty.bin"), qint64(1));
    QVERIFY(QFileInfo(base + "/empty.bin").isFile());
    QCOMPARE(QFileInfo(base + "/empty.bin").size(), qint64(0));

    // A nested tree with blanks in its names, both ways.
    const QString tree = local.filePath("my tree");
    QVERIFY(writeFile(tree + "/top file", "top"));
    QVERIFY(writeFile(tree + "/sub dir/deeper one/leaf.bin", binaryBytes()));
    QVERIFY(writeFile(tree + "/sub dir/second", "2"));
    QCOMPARE(connection.uploadDirectory(tree, base, true), qint64(1));
    QByteArray diff = runTool("/usr/bin/diff", {"-r", tree, base + "/my tree"}, &code);
    QVERIFY2(code == 0, diff.constData());
    QCOMPARE(connection.downloadDirectory(base + "/my tree", local.filePath("back"), true), qint64(1));
    diff = runTool("/usr/bin/diff", {"-r", tree, local.filePath("back")}, &code);
    QVERIFY2(code == 0, diff.constData());

    // Without waiting: a job id at once, the transfer goes on by itself.
    const qint64 job = connection.uploadFile(source, base + "/nowait.bin", false);
    QVERIFY(job > 0);
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(base + "/nowait.bin").size(), qint64(binaryBytes().size()), 10000);

    connection.endConnection();
    QCOMPARE(connection.uploadFile(source, base + "/late.bin", true), qint64(-1));
    QCOMPARE(connection.uploadData("x", base + "/late.bin"), qint64(-1));
    QVERIFY(connection.pathInfo(base).isEmpty());
}

// The files a run sends from memory (input, machine and instruction files)
// get what a file OpenSSH's sftp puts there gets: a new one the mode the
// server's umask leaves (readable by the ranks of another account where the
// umask lets it), a replaced one keeps its own. A transfer that fails says
// where, what and why.
void TestBotanConnection::runFilesAsSftpMakesThem()
{
    const QString base = m_server.m_work + "/modes";
    QVERIFY(QDir().mkpath(base) && m_server.giveToUser(base));
    QTemporaryDir local;
    const QString open = local.filePath("open.txt");
    QVERIFY(writeFile(open, "by sftp"));
    QVERIFY(QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                            | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    const QByteArray put = m_server.sftpBatch("put " + open.toUtf8() + ' ' + base.toUtf8() + "/by-sftp\n");
    QVERIFY2(QFileInfo(base + "/by-sftp").isFile(), put.constData());
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };

    CBotanConnection connection;
    QVERIFY(connectTo(connection, m_server.m_keyId));
    for (const QString name : {"inputfile", "machinefile", "dravo.ins"}) {
        QCOMPARE(connection.uploadData("run file\n", base + '/' + name), qint64(1));
        QCOMPARE(modeOf(base + '/' + name), modeOf(base + "/by-sftp"));
    }
    QCOMPARE(::chmod(QFile::encodeName(base + "/inputfile").constData(), 0640), 0);
    QCOMPARE(connection.uploadData("again\n", base + "/inputfile"), qint64(1));
    QCOMPARE(modeOf(base + "/inputfile"), mode_t(0640));
    QCOMPARE(connection.lastJobError(), QString());

    const QString missing = local.filePath("missing");
    QCOMPARE(connection.uploadDirectory(missing, base, true), qint64(0));
    QCOMPARE(connection.lastJobError(),
             QStringLiteral("Cannot upload the local folder \"%1\": No such file or directory").arg(missing));
    QCOMPARE(connection.uploadFile(QStringLiteral("/dev/zero"), base + "/zero", true), qint64(0));
    QCOMPARE(connection.lastJobError(),
             QStringLiteral("Cannot upload the local file \"/dev/zero\": it is not a regular file"));
    QCOMPARE(connection.downloadFile(base + "/nothing", local.filePath("x"), true), qint64(0));
    QCOMPARE(connection.lastJobError(), QStringLiteral("Cannot open remote file \"%1/nothing\": No such file").arg(base));
    QCOMPARE(connection.downloadFile(base, local.filePath("x"), true), qint64(0));
    QCOMPARE(connection.lastJobError(),
             QStringLiteral("Cannot download \"%1\": it is not a regular file (folder).").arg(base));
    QCOMPARE(connection.uploadData("stop\n", base + "/gone/dravo.ins"), qint64(0));
    QCOMPARE(connection.withJobError(QStringLiteral("Failed to create remote file %1/gone/dravo.ins").arg(base)),
             QStringLiteral("Failed to create remote file %1/gone/dravo.ins\n"
                            "Cannot create remote file \"%1/gone/dravo.ins\": No such file")
                 .arg(base));
}

// A running solver polls its instruction file while the program rewrites it
// over the connection: each read is one whole set of instructions (the
// file names its own version on its first line), never a part of one, and
// the file is never missing between two writes.
void TestBotanConnection::instructionFileReadWhole()
{
    const QString folder = m_server.m_work + "/polled";
    QVERIFY(QDir().mkpath(folder) && m_server.giveToUser(folder));
    const QString file = folder + "/selka.ins";
    const auto instructions = [](int n) {
        QStringList lines{QStringLiteral("version %1").arg(n)};
        for (int i = 0; i < 5000; ++i)
            lines << QStringLiteral("cfl %1 after step %2").arg(n * 10 + i % 10).arg(i);
        return lines << QStringLiteral("stop");
    };
    CBotanConnection connection;
    QVERIFY(connectTo(connection, m_server.m_keyId));
    QVERIFY(CInstructionFile::writeRemote(connection, file, instructions(0)));

    CWholeReads solver(file, [&instructions](const QByteArray& bytes) {
        return bytes == CInstructionFile::content(instructions(bytes.mid(8, bytes.indexOf('\n') - 8).toInt()));
    });
    bool written = true;
    for (int n = 1; n <= 20 && written; ++n)
        written = CInstructionFile::writeRemote(connection, file, instructions(n));
    solver.stop();
    QVERIFY(written);
    QVERIFY2(solver.firstPartial().isEmpty(), solver.firstPartial().constData());
    QVERIFY(solver.reads() > 0);
    QCOMPARE(solver.missing(), 0);
    QFile last(file);
    QVERIFY(last.open(QIODevice::ReadOnly));
    QCOMPARE(last.readAll(), CInstructionFile::content(instructions(20)));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"selka.ins"});
}

void TestBotanConnection::jobsRefusedDuringAWait()
{
    CBotanConnection connection;
    // While the start waits for the login, nothing is connected yet.
    bool duringStart = true;
    QTimer::singleShot(0, &connection, [&] {
        duringStart = connection.pathInfo(m_server.m_work).isEmpty()
            && !connection.startConnection(m_server.m_keyId);
    });
    QVERIFY(connectTo(connection, m_server.m_keyId));
    QVERIFY(duringStart);

    QList<qint64> refusals;
    QTimer::singleShot(0, &connection, [&] {
        refusals << qint64(connection.pathInfo(m_server.m_work).isEmpty())
                 << qint64(connection.listDirectory(m_server.m_work).isEmpty())
                 << qint64(connection.createDirectory(m_server.m_work + "/inside", false))
                 << qint64(connection.createFile(m_server.m_work + "/inside"))
                 << connection.uploadData("x", m_server.m_work + "/inside")
                 << connection.uploadFile("/etc/hostname", m_server.m_work + "/inside", true)
                 << qint64(connection.startConnection(m_server.m_keyId));
    });
    const CDataPack listing = connection.listDirectory(m_server.m_work);
    QVERIFY(listing.getParameterBool("Success", true));
    QCOMPARE(refusals, (QList<qint64>{1, 1, 0, 0, -1, 0, 0}));
    QVERIFY(!QFileInfo::exists(m_server.m_work + "/inside"));
    QVERIFY(connection.isConnected()); // the outer job and the login are untouched
    QVERIFY(connection.isDirectory(m_server.m_work));
}

void TestBotanConnection::unknownHostQuestion()
{
    QTemporaryDir data;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const QString file = CBotanConnection::knownHostsFile();
    QVERIFY(!QFileInfo::exists(file));
    const QString pub = m_server.m_sshd.hostKeyFile(CRemoteServer::servedKeyType()) + ".pub";
    const QByteArray keygen = runTool("/usr/bin/ssh-keygen", {"-lf", pub, "-E", "sha256"});
    const QString fingerprint = QString::fromLatin1(keygen.split(' ').value(1));
    QVERIFY(fingerprint.startsWith("SHA256:"));

    // No: nothing recorded, no credential offered to the unverified key.
    const qsizetype logBefore = m_server.m_sshd.log().size();
    QString question;
    // The question with Yes and No, No the default, answered No.
    CDocumentGuiRecorder no;
    CBotanConnection connection;
    QVERIFY(!connection.startConnection(m_server.m_passwordId));
    QVERIFY(no.m_answered);
    QCOMPARE(no.m_kind, QString("ask"));
    question = no.m_title + "\n" + no.m_text;
    QVERIFY2(question.startsWith("Unknown Host\n"), qPrintable(question));
    QVERIFY2(question.contains(fingerprint) && question.contains("127.0.0.1")
                 && question.contains(QString::number(m_server.m_sshd.port())) && question.contains("ecdsa-sha2-nistp256"),
             qPrintable(question + " / " + fingerprint));
    checkNoPassword(question);
    QVERIFY(!QFileInfo::exists(file));
    QTest::qWait(300);
    const QByteArray log = m_server.m_sshd.log().mid(logBefore);
    QVERIFY2(!log.contains("userauth"), log.constData());

    // Yes: the key is recorded (0600) and the login goes on.
    CDocumentGuiRecorder yes;
    yes.m_answer = true;
    QVERIFY(connection.startConnection(m_server.m_passwordId));
    QVERIFY(yes.m_answered);
    QTRY_VERIFY(m_server.m_sshd.log().mid(logBefore).contains("userauth")); // the log would show one
    QFile known(file);
    QVERIFY(known.open(QIODevice::ReadOnly));
    QCOMPARE(known.readAll(), "127.0.0.1 " + SshdFixture::storedKeyOfPubFile(pub).toHex() + "\n");
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));

    // The next start asks nothing.
    CBotanConnection again;
    QVERIFY(connectTo(again, m_server.m_keyId));
    qputenv("XDG_DATA_HOME", oldData);
}

void TestBotanConnection::changedHostKey()
{
    // A second server with other host keys under the same host name.
    SshdFixture other;
    QString error;
    QVERIFY2(other.generateHostKeys("host_", &error), qPrintable(error));
    QVERIFY2(other.setAuthorizedKeys(QByteArray(), &error), qPrintable(error));
    QVERIFY2(other.start({"PasswordAuthentication=yes", "UsePAM=no"}, &error), qPrintable(error));
    const qint64 id = Preferences()->addRemoteServer("changed", "127.0.0.1", other.port(), SshdFixture::testUser(), 0,
                                                     m_server.m_password, QString());
    const QString before = QString::fromLatin1(QFile(CBotanConnection::knownHostsFile()).exists() ? "yes" : "no");
    CDocumentGuiRecorder box;
    CBotanConnection connection;
    QVERIFY(!connection.startConnection(id));
    QVERIFY(box.m_answered);
    QCOMPARE(box.m_kind, QString("critical"));
    QCOMPARE(box.m_title, QString("Connection Failed"));
    QVERIFY2(box.m_text.contains("Host key of machine \"127.0.0.1\" has changed.")
                 && box.m_text.contains(CBotanConnection::knownHostsFile()),
             qPrintable(box.m_text));
    checkNoPassword(box.m_text);
    QVERIFY(!other.log().contains("userauth"));
    QCOMPARE(before, QString("yes"));
    Preferences()->deleteRemoteServer(id);
}

void TestBotanConnection::unreadableKnownHosts()
{
    QTemporaryDir data;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    // A folder where the file should be: unreadable even for root.
    const QString file = CBotanConnection::knownHostsFile();
    QVERIFY(QDir().mkpath(file + "/inside"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        CDocumentGuiRecorder box;
        CBotanConnection connection;
        QVERIFY(!connection.startConnection(m_server.m_keyId));
        QVERIFY(box.m_answered);
        QCOMPARE(box.m_title, QString("Connection Failed"));
        QVERIFY2(box.m_text.contains(file), qPrintable(box.m_text));
    }
    QVERIFY(QFileInfo(file + "/inside").isDir());
    qputenv("XDG_DATA_HOME", oldData);
}

void TestBotanConnection::badPassword()
{
    const QString wrong = m_server.m_password + "-wrong";
    CDocumentGuiRecorder box;
    CBotanConnection connection;
    QVERIFY(!connection.startConnectionPassword("127.0.0.1", m_server.m_sshd.port(), SshdFixture::testUser(), wrong));
    QVERIFY(box.m_answered);
    QCOMPARE(box.m_title, QString("Connection Failed"));
    QVERIFY(!box.m_text.isEmpty());
    QVERIFY(!box.m_text.contains(wrong));
    checkNoPassword(box.m_text);
    QVERIFY(!connection.isConnected());
}

void TestBotanConnection::ownerDestroyedDuringWait()
{
    // A listener that accepts and never answers: the login waits.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> accepted;
    connect(&silent, &QTcpServer::newConnection, this, [&] { accepted << silent.nextPendingConnection(); });
    const qint64 id = Preferences()->addRemoteServer("silent", "127.0.0.1", silent.serverPort(),
                                                     SshdFixture::testUser(), 1, QString(), m_server.keyFile());

    // A process removed while it connects.
    QPointer<CProcess> process = new CProcess;
    process->m_nServerId = id;
    QTimer::singleShot(300, [&] { delete process.data(); });
    CDocumentGuiRecorder box;
    process->start("true", QStringList(), false);
    QVERIFY(!process);
    QVERIFY(!accepted.isEmpty());

    // A connection destroyed while a job waits.
    QPointer<CBotanConnection> connection = new CBotanConnection;
    QVERIFY(connectTo(*connection, m_server.m_keyId));
    QTimer::singleShot(0, [&] { delete connection.data(); });
    QVERIFY(connection->listDirectory(m_server.m_work).isEmpty());
    QVERIFY(!connection);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!box.m_answered);
    Preferences()->deleteRemoteServer(id);
    qDeleteAll(accepted);
}

} // namespace tst_botanconnection

using tst_botanconnection::TestBotanConnection;

QTEST_MAIN(TestBotanConnection)
#include "tst_botanconnection.moc"
