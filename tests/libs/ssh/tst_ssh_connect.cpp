// The SSH connection against Debian's real sshd on loopback: logins by
// password, keyboard-interactive, key files made by ssh-keygen and the agent;
// every offered algorithm; host key recording and refusal checked against
// Python's cryptography; a fault relay that cuts, stalls and damages the
// server's stream. The engine's identification step and login dispatch are
// also driven directly by a scripted peer without keys.
#include "support/faultrelay.h"
#include "support/reference.h"
#include "support/sshdfixture.h"
#include "support/waitfor.h"
#include "support/wirebuilder.h"

#include <libs/ssh/sshalgorithmlists.h>
#include <libs/ssh/sshchannelmanager.h>
#include <libs/ssh/sshconnection.h>
#include <libs/ssh/sshconnectionprivate.h>
#include <libs/ssh/sshkeyexchange.h>
#include <libs/ssh/sshpassphraseprompt.h>
#include <libs/ssh/sshremoteprocess.h>

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace Ssh {
namespace Internal {
// Puts an engine whose socket is connected into a later state, as if the key
// exchange had run (no keys: packets go both ways in the clear).
class SshConnectionPrivateTester
{
public:
    // Call it after ScriptedPeer::accept() has seen the client's identification line and before
    // the peer writes a frame. The peer sends no identification of its own in those tests, so the
    // engine would otherwise take the first frame for part of that line.
    static void enter(SshConnectionPrivate &engine, SshStateInternal state)
    {
        engine.m_serverId = "SSH-2.0-Scripted";
        engine.m_state = state;
        engine.m_keyExchangeState = NoKeyExchange;
        // Drops the exchange object begun for the connection, to match the state NoKeyExchange set
        // just before.
        engine.m_keyExchange.reset();
    }
    // The probe then goes out this long after the login rather than 10 s.
    static void setKeepAliveInterval(SshConnectionPrivate &engine, int ms)
    {
        engine.m_keepAliveTimer.setInterval(ms);
    }
    // No keep-alive probe is waiting for its answer.
    static bool keepAliveAnswered(const SshConnectionPrivate &engine)
    {
        // All bits set is the mark for "no probe outstanding". A true result alone does not show
        // that a probe was ever sent, so serverStartedReExchange() also looks for traces of one in
        // the server's log.
        return engine.m_lastInvalidMsgSeqNr == ~quint64(0);
    }
};
} // namespace Internal
} // namespace Ssh

namespace tst_ssh_connect {

using namespace Ssh;
using namespace WireBuilder;

namespace {

using SshTestWait::waitFor;

// Signals are counted rather than flagged, so that a test can demand exactly one report. The error
// and its text are read from the connection after the settling time, not from the signal.
struct Outcome
{
    int connected = 0;
    int errors = 0;
    SshError error = SshErrorNone;
    QString text;
};

// One connection attempt; waits for connected() or error() and 'settleMs'
// longer, so that a second report would be seen.
Outcome attempt(SshConnection &connection, int ms = 60000, int settleMs = 100)
{
    // Both spies exist before connectToHost(), so a report made during that call is counted too.
    QSignalSpy connectedSpy(&connection, &SshConnection::connected);
    QSignalSpy errorSpy(&connection, &SshConnection::error);
    connection.connectToHost();
    // The result of the wait is not needed: if nothing comes in time both counts stay 0, and a
    // caller asking for one connection or one error fails.
    waitFor([&] { return !connectedSpy.isEmpty() || !errorSpy.isEmpty(); }, ms);
    if (settleMs > 0)
        QTest::qWait(settleMs);
    Outcome o;
    o.connected = connectedSpy.size();
    o.errors = errorSpy.size();
    o.error = connection.errorState();
    o.text = connection.errorString();
    return o;
}

// SshConnectTest has a slot with the same name that hides this function inside the class, which is
// why the tests call it as tst_ssh_connect::parameters(). Each call makes a set with its own host
// key database; copies of the set share that database.
SshConnectionParameters parameters(quint16 port, AuthenticationType type, const QString &password,
                                   const QString &keyFile = QString(), int timeout = 60)
{
    SshConnectionParameters p;
    p.url.setHost(QStringLiteral("127.0.0.1"));
    p.url.setPort(port);
    p.url.setUserName(SshdFixture::testUser());
    p.url.setPassword(password);
    p.privateKeyFile = keyFile;
    p.authenticationType = type;
    p.timeout = timeout;
    return p;
}

// Splits client bytes after its identification line into keyless payloads.
QList<QByteArray> keylessPayloads(const QByteArray &afterId)
{
    QList<QByteArray> out;
    int pos = 0;
    // A packet is a 4-byte length, a padding count, the payload and the padding; the length covers
    // everything after itself. With length 12 and padding 6 the payload has 12 - 6 - 1 = 5 bytes
    // and the next packet starts 16 bytes on.
    while (pos + 5 <= afterId.size()) {
        // Each byte goes through quint8 first. A plain char may be signed, and a byte of 0x80 or
        // more would otherwise fill the upper bits of the length.
        const quint32 len = quint32(quint8(afterId[pos])) << 24 | quint32(quint8(afterId[pos + 1])) << 16
            | quint32(quint8(afterId[pos + 2])) << 8 | quint32(quint8(afterId[pos + 3]));
        // A packet that has not fully arrived is left out. Callers parse again when more bytes are
        // there, so an incomplete tail is no error.
        if (pos + 4 + int(len) > afterId.size())
            break;
        const int padding = quint8(afterId[pos + 4]);
        out << afterId.mid(pos + 5, int(len) - padding - 1);
        pos += 4 + int(len);
    }
    return out;
}

// A scripted server on loopback for the engine: accepts one connection and
// collects what the client sends.
struct ScriptedPeer
{
    QTcpServer server;
    // The server object owns the accepted socket; the guarded pointer becomes null if the socket
    // is deleted first.
    QPointer<QTcpSocket> socket;
    QByteArray received;
    bool listen() { return server.listen(QHostAddress::LocalHost); }
    bool accept()
    {
        // Succeeds only when a client has connected and sent a whole line ending in CR LF, its
        // identification. Each of the two waits has its own limit of 5 seconds.
        if (!waitFor([&] { return server.hasPendingConnections(); }, 5000))
            return false;
        socket = server.nextPendingConnection();
        // Bytes that came with the connection were announced before this.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] { received += socket->readAll(); });
        // The condition reads the socket itself as well as the handler above. readAll() empties
        // the buffer, so no byte is added twice whichever of them comes first.
        return waitFor([&] { received += socket->readAll(); return received.contains("\r\n"); }, 5000);
    }
    // Skips the identification line and parses everything after it anew on each call. It works
    // only while the client sends without keys, and it costs more the more has arrived, so the
    // upload test keeps its own position instead.
    QList<QByteArray> payloads() const { return keylessPayloads(received.mid(received.indexOf('\n') + 1)); }
};

// Builds message 60 as the keyboard-interactive method defines it: name, instruction and language,
// here all empty, then the number of prompts and for each its text and whether the typed answer
// may be echoed. Under other login methods the same number means something else, which some rows
// of keylessDispatch() use.
QByteArray infoRequest(const QList<QPair<QByteArray, bool>> &prompts)
{
    QByteArray p = byte(60) + str("") + str("") + str("") + u32(quint32(prompts.size()));
    for (const auto &pr : prompts)
        p += str(pr.first) + boolean(pr.second);
    return p;
}

} // namespace

// Two kinds of tests share this class. Those with a ScriptedPeer need no server and work on
// unencrypted bytes; the others start sshd through startServer() with the options of their row.
// The fixture, the user keys and the agent are made once and kept for the whole run, while
// authorized keys and server options are set again by the tests that depend on them.
class SshConnectTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void parameters_data();
    void parameters();
    void identification_data();
    void identification();
    void lowDelayOption_data();
    void lowDelayOption();
    void keylessDispatch_data();
    void keylessDispatch();
    void channelLimitsEndTheConnection_data();
    void channelLimitsEndTheConnection();
    void smallWindowAdjustsDuringAnUpload();

    void logins_data();
    void logins();
    void lifecycle();
    void agentLogins_data();
    void agentLogins();
    void failures_data();
    void failures();
    void algorithms_data();
    void algorithms();
    void hostKeyFingerprints_data();
    void hostKeyFingerprints();
    void hostKeyRefusals();
    void relay_data();
    void relay();
    void serverStartedReExchange();

private:
    // Starts the server (after preparing the fixture once) with options.
    bool startServer(const QStringList &options, quint16 port = 0);
    // A user key made by ssh-keygen: "ed25519", "ecdsa256", "rsa-pem", ...
    QString userKey(const QString &name);
    void noteSecret(const QByteArray &secret);

    std::unique_ptr<SshdFixture> m_sshd;
    // Text of the last failure in the fixture, for the message of the check that follows.
    QString m_fixtureError;
    bool m_prepared = false;
    // Key name to file path. It holds only keys that were made successfully.
    QHash<QString, QString> m_keys;
    // Started by the first row of agentLogins() and kept until cleanupTestCase().
    QScopedPointer<QProcess> m_agent;
};

void SshConnectTest::initTestCase()
{
    // Only the object is made here. Preparing the server waits for the first startServer(), so the
    // tests with a scripted peer do not pay for it.
    m_sshd.reset(new SshdFixture);
}

void SshConnectTest::cleanupTestCase()
{
    // The agent's socket lies in the fixture's folder, so the agent is ended before the fixture is
    // destroyed.
    if (m_agent) {
        m_agent->terminate();
        m_agent->waitForFinished(5000);
    }
    m_sshd.reset();
}

// The log check of this suite (check_log_secrets.py) gets every secret the
// tests use, in a file it names.
void SshConnectTest::noteSecret(const QByteArray &secret)
{
    // Without the variable nothing is written, so an ordinary run leaves no secrets in a file.
    const QString file = qEnvironmentVariable("ORVEL_SSH_SECRETS_FILE");
    if (file.isEmpty())
        return;
    // Opened for appending because secrets come one at a time throughout the run, each on a line
    // of its own.
    QFile f(file);
    if (f.open(QIODevice::Append))
        f.write(secret + '\n');
}

bool SshConnectTest::startServer(const QStringList &options, quint16 port)
{
    if (!SshdFixture::missingPeer().isEmpty())
        return false;
    // The flag is set only after prepare() succeeded, so a failed preparation is tried again by
    // the next test rather than taken as done.
    if (!m_prepared) {
        if (!m_sshd->prepare(&m_fixtureError))
            return false;
        m_prepared = true;
        noteSecret(m_sshd->password().toLatin1());
    }
    // With port 0, the default, the caller reads the port used from m_sshd->port().
    // hostKeyRefusals() passes the earlier port instead, to serve other keys at the same address.
    return m_sshd->start(options, &m_fixtureError, port);
}

QString SshConnectTest::userKey(const QString &name)
{
    // Making a key twice would not only cost time: ssh-keygen asks before it overwrites a file,
    // and nobody is there to answer.
    if (m_keys.contains(name))
        return m_keys.value(name);
    static const QHash<QString, QStringList> specs{
        {"ed25519", {"-t", "ed25519"}},
        {"ecdsa256", {"-t", "ecdsa", "-b", "256"}},
        {"ecdsa384", {"-t", "ecdsa", "-b", "384"}},
        {"ecdsa521", {"-t", "ecdsa", "-b", "521"}},
        {"rsa", {"-t", "rsa", "-b", "2048"}},
        {"rsa-pem", {"-t", "rsa", "-b", "2048", "-m", "PEM"}},
        {"rsa-pkcs8", {"-t", "rsa", "-b", "2048", "-m", "PKCS8"}},
        {"encrypted", {"-t", "ed25519", "-N", "a pass phrase"}},
        {"encrypted-pkcs8", {"-t", "rsa", "-b", "2048", "-m", "PKCS8", "-N", "a pass phrase"}},
        {"unauthorized", {"-t", "ed25519"}},
    };
    // The file name carries the key's name, so the keys lie side by side, each with its public
    // half under the same name plus ".pub".
    const QString file = m_sshd->path("user_" + name);
    QStringList args = specs.value(name);
    // An empty pass phrase has to be given explicitly, or ssh-keygen would ask for one. The
    // encrypted kinds bring their own -N.
    if (!args.contains("-N"))
        args << "-N" << "";
    args << "-q" << "-C" << "" << "-f" << file;
    QString error;
    // On failure the empty path is returned and nothing is stored in m_keys, so a later call tries
    // again.
    if (!SshdFixture::run("/usr/bin/ssh-keygen", args, &error)) {
        qWarning("%s", qPrintable(error));
        return QString();
    }
    QFile keyText(file); // the folder goes with the suite: the text itself
    // The key file has several lines but the secrets file takes one secret per line, hence the
    // hexadecimal form.
    if (keyText.open(QIODevice::ReadOnly))
        noteSecret("KEYFILE " + name.toUtf8() + ' ' + keyText.readAll().toHex());
    if (name.startsWith("encrypted"))
        noteSecret("a pass phrase");
    m_keys.insert(name, file);
    return file;
}

// ---------------------------------------------------------------------------

void SshConnectTest::parameters_data()
{
    // Selects the case of the switch in parameters(); 0 matches none and leaves the copy as it is.
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("equal");
    QTest::newRow("copies are equal") << 0 << true;
    QTest::newRow("options do not count") << 1 << true;
    QTest::newRow("the host key database does not count") << 2 << true;
    QTest::newRow("the password counts") << 3 << false;
    QTest::newRow("the timeout counts") << 4 << false;
    QTest::newRow("the checking mode counts") << 5 << false;
}

void SshConnectTest::parameters()
{
    QFETCH(int, change);
    QFETCH(bool, equal);
    // Pins what an owner gets without setting anything, including that a database already exists
    // and need not be created before use.
    const SshConnectionParameters defaults;
    QCOMPARE(defaults.url.port(), 0);
    QCOMPARE(defaults.timeout, 0);
    QCOMPARE(int(defaults.authenticationType), 1);
    QCOMPARE(int(defaults.options), int(SshNoProxy));
    QCOMPARE(int(defaults.hostKeyCheckingMode), 2);
    QVERIFY(defaults.hostKeyDatabase);

    const SshConnectionParameters a = tst_ssh_connect::parameters(22, AuthPassword, "secret");
    SshConnectionParameters b = a;
    // Only the pointer is copied. A key recorded through one copy is thus seen through the other,
    // which the host key tests rely on.
    QCOMPARE(b.hostKeyDatabase, a.hostKeyDatabase); // copies share the database
    switch (change) {
    case 1: b.options = SshLowDelay | SshStrictConformance; break;
    // Replaces the pointer of b alone; a keeps its database. The two sets still compare equal,
    // since the database is left out of the comparison.
    case 2: b.hostKeyDatabase.reset(new SshHostKeyDatabase); break;
    case 3: b.url.setPassword("other"); break;
    // parameters() uses 60 by default, so 61 is the smallest change that can show.
    case 4: b.timeout = 61; break;
    case 5: b.hostKeyCheckingMode = HostKeyCheckStrict; break;
    }
    QCOMPARE(a == b, equal);
    // The two operators are checked against each other, so that a field added to one of them alone
    // would show.
    QCOMPARE(a != b, !equal);
}

// ---------------------------------------------------------------------------

void SshConnectTest::identification_data()
{
    QTest::addColumn<QList<QByteArray>>("segments");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QString>("error"); // empty: accepted, the client's KEXINIT follows

    const QByteArray id = "SSH-2.0-Peer_1.0";
    QTest::newRow("two lines before the identification")
        << QList<QByteArray>{"Welcome\r\nsecond line\n" + id + "\r\n"} << false << QString();
    QTest::newRow("identification in two segments")
        << QList<QByteArray>{"SSH-2.0-Pe", "er_1.0 comment\r\n"} << false << QString();
    // "SSH-2.0-" has 8 characters: 8 + 245 + CR LF = 255, the longest line allowed. The next row
    // has one character more and gets the error with the count of 256.
    QTest::newRow("255 characters with CR LF")
        << QList<QByteArray>{"SSH-2.0-" + QByteArray(245, 'x') + "\r\n"} << false << QString();
    QTest::newRow("256 characters with CR LF")
        << QList<QByteArray>{"SSH-2.0-" + QByteArray(246, 'x') + "\r\n"} << false
        << "SSH Protocol error: Server identification string is 256 characters long, but the "
           "maximum allowed length is 255.";
    // The line never ends, so the client must give up by size instead of waiting for a line feed.
    // The length in the message depends on how much had arrived by then, so only the start of the
    // text is compared.
    QTest::newRow("a 1 MB line without a line feed")
        << QList<QByteArray>{"SSH-2.0-" + QByteArray(1 << 20, 'x')} << false
        << "SSH Protocol error: Server identification string is";
    // The first of the 70000 characters becomes a line feed and another is added at the end, which
    // makes an empty line and one of 69999 characters: 70001 bytes before the identification, over
    // the limit of 65536.
    QTest::newRow("over 64 KiB of lines before it")
        << QList<QByteArray>{QByteArray(70000, 'j').replace(0, 1, "\n").append('\n') + id + "\r\n"}
        << false << "SSH Protocol error: Server sent too much data before its identification string.";
    QTest::newRow("bare line feed tolerated") << QList<QByteArray>{id + "\n"} << false << QString();
    QTest::newRow("bare line feed, strict")
        << QList<QByteArray>{id + "\n"} << true
        << "SSH Protocol error: Server identification string is invalid (missing carriage return).";
    QTest::newRow("version 1.5")
        << QList<QByteArray>{"SSH-1.5-Old\r\n"} << false
        << "SSH Protocol error: Server protocol version is \"1.5\", but needs to be 2.0 or 1.99.";
    QTest::newRow("version 1.99") << QList<QByteArray>{"SSH-1.99-Both\r\n"} << false << QString();
    // 1.99 alone is accepted, as the row before shows. It is the combination with earlier lines,
    // and only under strict conformance, that is refused.
    QTest::newRow("1.99 after other lines, strict")
        << QList<QByteArray>{"hello\nSSH-1.99-Both\r\n"} << true
        << "SSH Protocol error: Server reports protocol version 1.99, but sends data before the "
           "identification string, which is not allowed.";
    QTest::newRow("percent sign in the software version")
        << QList<QByteArray>{"SSH-2.0-100%ok\r\n"} << false << QString();
    // The length 13 is given because the constructor would otherwise stop at the NUL: 8 + "a",
    // NUL, "b" + CR LF.
    QTest::newRow("NUL byte")
        << QList<QByteArray>{QByteArray("SSH-2.0-a\0b\r\n", 13)} << false
        << "SSH Protocol error: Server identification string contains illegal NUL character.";
    QTest::newRow("no software version")
        << QList<QByteArray>{"SSH-2.0\r\n"} << false
        << "SSH Protocol error: Server Identification string \"SSH-2.0\" is invalid.";
}

void SshConnectTest::identification()
{
    QFETCH(QList<QByteArray>, segments);
    QFETCH(bool, strict);
    QFETCH(QString, error);

    ScriptedPeer peer;
    QVERIFY(peer.listen());
    SshConnectionParameters p = tst_ssh_connect::parameters(peer.server.serverPort(), AuthPassword, "pw", QString(), 30);
    if (strict)
        p.options |= SshStrictConformance;
    SshConnection connection(p);
    QSignalSpy errors(&connection, &SshConnection::error);
    connection.connectToHost();
    QVERIFY(peer.accept());
    // The client sends its line without waiting for the server's, as nothing has been written to
    // it yet.
    QCOMPARE(peer.received, QByteArray("SSH-2.0-Orvel\r\n"));
    for (const QByteArray &segment : segments) {
        peer.socket->write(segment);
        // Flushing and then waiting makes the client read each segment separately; without it two
        // segments could arrive as one and the row would test nothing special.
        peer.socket->flush();
        QTest::qWait(30);
    }
    if (error.isEmpty()) {
        // Type 20 is SSH_MSG_KEXINIT. The client sends it only after accepting the identification,
        // so its arrival is the proof.
        QVERIFY(waitFor([&] { return !peer.payloads().isEmpty(); }, 5000));
        QCOMPARE(int(quint8(peer.payloads().first().at(0))), 20);
        QCOMPARE(errors.size(), 0);
        QCOMPARE(int(connection.state()), int(SshConnection::Connecting));
    } else {
        QVERIFY(waitFor([&] { return !errors.isEmpty(); }, 5000));
        // Time for a second report, which must not come.
        QTest::qWait(50);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(connection.errorState(), SshErrorProtocol);
        QVERIFY2(connection.errorString().startsWith(error), qPrintable(connection.errorString()));
        QCOMPARE(int(connection.state()), int(SshConnection::Unconnected));
        // After a refused identification the client ends the connection without sending any
        // packet, not even its KEXINIT.
        QVERIFY(peer.payloads().isEmpty());
    }
}

void SshConnectTest::lowDelayOption_data()
{
    QTest::addColumn<bool>("lowDelay");
    QTest::newRow("low delay") << true;
    QTest::newRow("default") << false;
}

// The option reaches the connected socket: TCP_NODELAY of this process's
// socket whose local port is the peer's remote one.
void SshConnectTest::lowDelayOption()
{
    QFETCH(bool, lowDelay);
    ScriptedPeer peer;
    QVERIFY(peer.listen());
    SshConnectionParameters p = tst_ssh_connect::parameters(peer.server.serverPort(), AuthPassword, "pw", QString(), 30);
    if (lowDelay)
        p.options |= SshLowDelay;
    SshConnection connection(p);
    connection.connectToHost();
    QVERIFY(peer.accept());
    // -1 means that no matching socket was found. It equals neither expected value, so both rows
    // would fail rather than pass by chance.
    int found = -1;
    // The entries are links to names such as "socket:[123]", which are no real paths. QDir lists
    // such links only with the System filter.
    for (const QFileInfo &entry : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
        const int fd = entry.fileName().toInt();
        sockaddr_in local{};
        socklen_t length = sizeof local;
        // Both ends of the connection are in this process. The accepted end has the listening port
        // as its local one, so comparing with peerPort() picks the client's end; sin_port is in
        // network byte order and needs converting.
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0 || local.sin_family != AF_INET
            || ntohs(local.sin_port) != peer.socket->peerPort())
            continue;
        int value = 0;
        socklen_t size = sizeof value;
        QCOMPARE(::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, &size), 0);
        found = value != 0;
    }
    QCOMPARE(found, int(lowDelay));
}

// ---------------------------------------------------------------------------

void SshConnectTest::keylessDispatch_data()
{
    QTest::addColumn<int>("authType");
    QTest::addColumn<int>("state");
    QTest::addColumn<QList<QByteArray>>("frames");
    // The exact payloads the client must send, in order. An empty list means that it must stay
    // silent.
    QTest::addColumn<QList<QByteArray>>("replies");
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QString>("error");

    using L = QList<QByteArray>;
    const int authRequested = Internal::UserAuthRequested;
    const int established = Internal::ConnectionEstablished;
    // Message 61 with one answer, the password "pw" that keylessDispatch() gives the engine.
    const QByteArray answer = byte(61) + u32(1) + str("pw");
    const QByteArray kbdRequest = byte(50) + str(SshdFixture::testUser().toLatin1()) + str("ssh-connection")
        + str("keyboard-interactive") + str("") + str("");

    QTest::newRow("one hidden prompt gets the password")
        << 2 << authRequested << L{infoRequest({{"Password: ", false}})} << L{answer} << QStringList() << QString();
    // A request may carry no prompts at all. The protocol still wants an answer, with a count of
    // 0, or the login would stand still.
    QTest::newRow("no prompts get an empty list")
        << 2 << authRequested << L{infoRequest({})} << L{byte(61) + u32(0)} << QStringList() << QString();
    // A prompt whose answer may be echoed is not asking for a password, so the password is
    // withheld and the prompt is shown to the user in the error.
    QTest::newRow("an echoed prompt gets nothing")
        << 2 << authRequested << L{infoRequest({{"Login: ", true}})} << L{} << QStringList()
        << "Server asked for more than the password: Login: ";
    // A single hidden prompt is the only kind answered with the password. The control character in
    // the second prompt comes out as "?" in the error text, so the server cannot send raw control
    // codes to the display.
    QTest::newRow("two prompts get nothing")
        << 2 << authRequested << L{infoRequest({{"Password: ", false}, {"Code\x01: ", false}})} << L{}
        << QStringList() << "Server asked for more than the password: Password: ; Code?: ";
    // The password is given once per login. The empty request in between is answered, but a second
    // request with a prompt ends the attempt instead of sending the password again.
    QTest::newRow("a second prompted request gets nothing")
        << 2 << authRequested
        << L{infoRequest({{"Password: ", false}}), infoRequest({}), infoRequest({{"Again: ", false}})}
        << L{answer, byte(61) + u32(0)} << QStringList() << "Server asked for more than the password: Again: ";
    // Type 3 starts with the password method, under which message 60 asks for a new password. The
    // same bytes that type 2 would answer are therefore read as an expired password.
    QTest::newRow("password first: 60 is a password change")
        << 3 << authRequested << L{infoRequest({{"New: ", false}})} << L{} << QStringList() << "Password expired.";
    // The first failure (51) still offers keyboard-interactive, so the client asks for that method
    // once and answers its prompt. The second failure finds no method left to try and becomes the
    // final error.
    QTest::newRow("password first: one fall-back, then refusal")
        << 3 << authRequested << L{byte(51) + str("keyboard-interactive") + boolean(false),
                                   infoRequest({{"Password: ", false}}),
                                   byte(51) + str("publickey") + boolean(false)}
        << L{kbdRequest, answer} << QStringList() << "Server rejected password.";
    // The client signs at once instead of first asking whether the key would do, so an answer to
    // such a question can only be a mistake of the server.
    QTest::newRow("key file: PK_OK without a query")
        << 1 << authRequested << L{byte(60) + str("ssh-ed25519") + str("blob")} << L{} << QStringList()
        << "SSH Protocol error: Server sent unexpected SSH_MSG_USERAUTH_PK_OK packet.";
    // Message 4 carries a flag that says whether to display it, so "shown" reaches the owner and
    // "hidden" does not. Message 2 is to be ignored, and the bell character in the banner is
    // replaced with "?".
    QTest::newRow("banner and displayed debug text reach the owner")
        << 0 << authRequested << L{byte(53) + str("Hello\x07") + str(""), byte(4) + boolean(true) + str("shown") + str(""),
                                   byte(4) + boolean(false) + str("hidden") + str(""), byte(2) + str("ignored")}
        << L{} << QStringList{"Hello?", "shown"} << QString();
    QTest::newRow("channel data before the login")
        << 0 << authRequested << L{byte(94) + u32(0) + str("x")} << L{} << QStringList()
        << "SSH Protocol error: Unexpected packet of type 94.";
    // Message 3 reports an unknown type by the sequence number of the packet. The numbers start at
    // 0, so the third frame, with type 9, is number 2.
    QTest::newRow("global requests: failure only when a reply is wanted; unknown number 9")
        << 0 << established
        << L{byte(80) + str("keepalive@openssh.com") + boolean(false), byte(80) + str("x") + boolean(true) + u32(7),
             byte(9)}
        << L{byte(82), byte(3) + u32(2)} << QStringList() << QString();
    QTest::newRow("channel data for an unknown channel")
        << 0 << established << L{byte(94) + u32(5) + str("x")} << L{} << QStringList()
        << "SSH Protocol error: Invalid channel id 5";
    // A CLOSE can cross with the client's own and is dropped, while the open must be answered: it
    // gets reason 3, unknown channel type, addressed to the server's id 3.
    QTest::newRow("channel close for an unknown channel is ignored, open is refused")
        << 0 << established << L{byte(97) + u32(5), byte(90) + str("session") + u32(3) + u32(100) + u32(100)}
        << L{byte(92) + u32(3) + u32(3) + str("") + str("")} << QStringList() << QString();
}

void SshConnectTest::keylessDispatch()
{
    QFETCH(int, authType);
    QFETCH(int, state);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QList<QByteArray>, replies);
    QFETCH(QStringList, data);
    QFETCH(QString, error);

    ScriptedPeer peer;
    QVERIFY(peer.listen());
    // Only the key file login needs a key. A missing or unreadable one ends the attempt before it
    // connects, and the peer would wait in vain.
    const SshConnectionParameters p = tst_ssh_connect::parameters(peer.server.serverPort(), AuthenticationType(authType), "pw",
                                                   authType == AuthKeyFile ? userKey("ed25519") : QString(), 30);
    Internal::SshConnectionPrivate engine(nullptr, p);
    QSignalSpy errors(&engine, &Internal::SshConnectionPrivate::error);
    QSignalSpy texts(&engine, &Internal::SshConnectionPrivate::dataAvailable);
    engine.connectToHost();
    QVERIFY(peer.accept());
    // This must come before the first frame is written, since the engine is still waiting for an
    // identification line.
    Internal::SshConnectionPrivateTester::enter(engine, Internal::SshStateInternal(state));
    for (const QByteArray &f : frames)
        peer.socket->write(frame(f));
    // The replies and the error the row expects, then a while longer for
    // anything beyond them.
    waitFor([&] { return peer.payloads().size() >= replies.size() && errors.size() >= (error.isEmpty() ? 0 : 1); },
            5000);
    QTest::qWait(100);

    QCOMPARE(peer.payloads(), replies);
    QStringList shown;
    for (const QList<QVariant> &t : texts)
        shown << t.at(0).toString();
    QCOMPARE(shown, data);
    if (error.isEmpty()) {
        QCOMPARE(errors.size(), 0);
    } else {
        QCOMPARE(errors.size(), 1);
        QCOMPARE(engine.errorString(), error);
    }
}

// A server that breaks the limits of a channel the client opened: a maximum
// packet of 0, data after its own EOF (past the window, which is 0 then). The connection ends with a protocol error; the client
// sends nothing but the EOF and CLOSE of a channel that was open (without
// keys, no DISCONNECT either).
void SshConnectTest::channelLimitsEndTheConnection_data()
{
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<QList<int>>("replies");
    QTest::addColumn<QByteArray>("message");

    using L = QList<QByteArray>;
    QTest::newRow("maximum packet 0")
        << L{byte(91) + u32(0) + u32(3) + u32(0x200000) + u32(0)} << QList<int>{}
        << QByteArray("Server announced a maximum packet size of 0.");
    // The peer confirms the channel, accepts the command and ends its output; the data after that
    // is one message too many. The client's 98 is its exec request, and 96 and 97 close the open
    // channel as the connection ends.
    QTest::newRow("data after the server's EOF")
        << L{byte(91) + u32(0) + u32(3) + u32(0x200000) + u32(0x8000), byte(99) + u32(0), byte(96) + u32(0),
             byte(94) + u32(0) + str("late")}
        << QList<int>{98, 96, 97} << QByteArray("Server sent more data than the channel's window allows.");
}

void SshConnectTest::channelLimitsEndTheConnection()
{
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QList<int>, replies);
    QFETCH(QByteArray, message);

    ScriptedPeer peer;
    QVERIFY(peer.listen());
    Internal::SshConnectionPrivate engine(nullptr, tst_ssh_connect::parameters(peer.server.serverPort(), AuthPassword, "pw",
                                                                               QString(), 30));
    QSignalSpy errors(&engine, &Internal::SshConnectionPrivate::error);
    engine.connectToHost();
    QVERIFY(peer.accept());
    Internal::SshConnectionPrivateTester::enter(engine, Internal::ConnectionEstablished);
    const QSharedPointer<SshRemoteProcess> process = engine.channelManager()->createRemoteProcess("cat");
    // The channel ends before the process object, also when a check fails.
    const auto release = qScopeGuard(
        [&] { engine.channelManager()->closeAllChannels(Internal::SshChannelManager::CloseAndReset); });
    process->start();
    QVERIFY(waitFor([&] { return !peer.payloads().isEmpty(); }, 5000));
    QCOMPARE(peer.payloads().at(0), byte(90) + str("session") + u32(0) + u32(0x1000000) + u32(0x8000));
    for (const QByteArray &f : frames)
        peer.socket->write(frame(f));
    QVERIFY(waitFor([&] { return !errors.isEmpty(); }, 10000));
    QTest::qWait(100);

    QCOMPARE(errors.size(), 1);
    QCOMPARE(int(engine.errorState()), int(SshErrorProtocol));
    QCOMPARE(engine.errorString(), "SSH Protocol error: " + QString::fromLatin1(message));
    // The open message was compared above and is skipped here with mid(1).
    QList<int> types;
    for (const QByteArray &p : peer.payloads().mid(1))
        types << int(quint8(p.at(0)));
    QCOMPARE(types, replies);
}

// An upload that waits for the server's window while the server holds a MiB
// of it, the window coming back 64 KiB at a time after each 64 KiB that
// arrived (as OpenSSH's server gives it): the client pauses its reading
// between the adjusts, yet takes each one, and every byte goes out in order.
void SshConnectTest::smallWindowAdjustsDuringAnUpload()
{
    ScriptedPeer peer;
    QVERIFY(peer.listen());
    // As the program connects: no Nagle delay of the last piece of a write.
    SshConnectionParameters p = tst_ssh_connect::parameters(peer.server.serverPort(), AuthPassword, "pw", QString(), 30);
    p.options |= SshLowDelay;
    Internal::SshConnectionPrivate engine(nullptr, p);
    engine.connectToHost();
    QVERIFY(peer.accept());
    Internal::SshConnectionPrivateTester::enter(engine, Internal::ConnectionEstablished);
    const QSharedPointer<SshRemoteProcess> process = engine.channelManager()->createRemoteProcess("cat");
    const auto release = qScopeGuard(
        [&] { engine.channelManager()->closeAllChannels(Internal::SshChannelManager::CloseAndReset); });
    QSignalSpy started(process.data(), &SshRemoteProcess::started);
    process->start();
    QVERIFY(waitFor([&] { return !peer.payloads().isEmpty(); }, 5000));
    // The window covers 1 MiB of the 3 MiB written, so the remaining 2 MiB need 32 adjusts of 64
    // KiB.
    const quint32 window = 1 << 20, step = 64 << 10;
    // Both answers can go in one write: the client handles the confirmation first and sends its
    // exec request during that, so the success that follows finds a request to answer.
    peer.socket->write(frame(byte(91) + u32(0) + u32(3) + u32(window) + u32(0x8000)) + frame(byte(99) + u32(0)));
    QVERIFY(waitFor([&] { return !started.isEmpty(); }, 5000));

    QByteArray written(3 << 20, Qt::Uninitialized);
    for (int i = 0; i < written.size(); ++i)
        written[i] = char(i % 251);
    process->write(written);
    // The channel data so far, the client's packets taken as they come.
    QByteArray data;
    // Position in peer.received up to which packets have been taken. It starts after the
    // identification line and moves only over whole packets, so a partial one is read again on the
    // next call.
    int parsed = int(peer.received.indexOf('\n')) + 1;
    const auto arrived = [&]() -> const QByteArray & {
        // fromRawData() looks at the bytes in place instead of copying what may be megabytes on
        // each poll. That holds because the loop body does not let the event loop run, so
        // 'received' cannot grow and move meanwhile.
        for (const QByteArray &p : keylessPayloads(QByteArray::fromRawData(peer.received.constData() + parsed,
                                                                          peer.received.size() - parsed))) {
            // The sum is the size of the packet: length field, padding count, payload and padding.
            // The padding count is read at the old position, before the assignment moves it.
            parsed += 4 + 1 + p.size() + quint8(peer.received.at(parsed + 4));
            if (quint8(p.at(0)) == 94)
                data += p.mid(9);
        }
        return data;
    };
    // 'granted' is the total the client may have sent so far. Each round waits until all of it has
    // arrived before giving another 64 KiB, so the client is stopped by its window every time; the
    // loop ends with the grant that covers the last byte.
    for (quint32 granted = window; granted < quint32(written.size()); granted += step) {
        QVERIFY2(waitFor([&] { return arrived().size() >= int(granted); }, 5000),
                 qPrintable(QString("%1 of %2 bytes").arg(arrived().size()).arg(granted)));
        QCOMPARE(arrived().size(), int(granted)); // never beyond the window
        peer.socket->write(frame(byte(93) + u32(0) + u32(step)));
    }
    QVERIFY(waitFor([&] { return arrived().size() == written.size(); }, 5000));
    QVERIFY(arrived() == written);
}

// ---------------------------------------------------------------------------

void SshConnectTest::logins_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("authType");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("logLine");

    // Each of the three option sets leaves only one way to log in, so the method in the server's
    // log is the one the row is about.
    const QStringList password{"PasswordAuthentication=yes", "KbdInteractiveAuthentication=no", "UsePAM=no"};
    const QStringList pam{"PasswordAuthentication=no", "KbdInteractiveAuthentication=yes", "UsePAM=yes"};
    const QStringList keyOnly{"PasswordAuthentication=no", "KbdInteractiveAuthentication=no", "UsePAM=no"};
    const QByteArray user = SshdFixture::testUser().toLatin1();
    QTest::newRow("password (type 0)") << password << 0 << QString() << QByteArray("Accepted password for " + user);
    QTest::newRow("password then keyboard-interactive (type 3), password taken")
        << password << 3 << QString() << QByteArray("Accepted password for " + user);
    // Password authentication is off, so the first try is refused and the client has to go on to
    // the second method by itself.
    QTest::newRow("password then keyboard-interactive (type 3), PAM after the fall-back")
        << pam << 3 << QString() << QByteArray("Accepted keyboard-interactive/pam for " + user);
    QTest::newRow("keyboard-interactive (type 2), PAM's Password:")
        << pam << 2 << QString() << QByteArray("Accepted keyboard-interactive/pam for " + user);
    for (const char *key : {"ed25519", "ecdsa256", "ecdsa384", "ecdsa521", "rsa", "rsa-pem", "rsa-pkcs8"}) {
        QTest::newRow(qPrintable(QString("key file %1").arg(key)))
            << keyOnly << 1 << QString(key) << QByteArray("Accepted publickey for " + user);
    }
    // The server names what it takes in server-sig-algs: the RSA signature
    // follows, rather than the stronger one it would refuse.
    for (const char *algorithm : {"rsa-sha2-256", "rsa-sha2-512"}) {
        QTest::newRow(qPrintable(QString("key file rsa, the server takes only %1").arg(algorithm)))
            << (QStringList(keyOnly) << QString("PubkeyAcceptedAlgorithms=%1").arg(algorithm)) << 1 << QString("rsa")
            << QByteArray("Accepted publickey for " + user);
    }
}

void SshConnectTest::logins()
{
    QFETCH(QStringList, options);
    QFETCH(int, authType);
    QFETCH(QString, key);
    QFETCH(QByteArray, logLine);
    REQUIRE_SSHD();

    // All seven keys are authorized in every row. Which one is used depends only on the client's
    // parameters, and the file need not differ between rows.
    QByteArray authorized;
    for (const char *k : {"ed25519", "ecdsa256", "ecdsa384", "ecdsa521", "rsa", "rsa-pem", "rsa-pkcs8"}) {
        QFile pub(userKey(k) + ".pub");
        QVERIFY(pub.open(QIODevice::ReadOnly));
        authorized += pub.readAll();
    }
    QVERIFY(m_sshd->setAuthorizedKeys(authorized, &m_fixtureError));
    QVERIFY2(startServer(options), qPrintable(m_fixtureError));

    SshConnection connection(tst_ssh_connect::parameters(m_sshd->port(), AuthenticationType(authType), m_sshd->password(),
                                          key.isEmpty() ? QString() : userKey(key)));
    const Outcome o = attempt(connection);
    QVERIFY2(o.connected == 1 && o.errors == 0, qPrintable(o.text + "\n" + m_sshd->log()));
    QCOMPARE(int(connection.state()), int(SshConnection::Connected));
    QCOMPARE(connection.connectionInfo().peerPort, m_sshd->port());
    // 32 bytes, each as two digits, with a separator between neighbours: 64 + 31 = 95 characters.
    QCOMPARE(connection.hostKeyFingerprint().size(), 95);

    QSignalSpy disconnected(&connection, &SshConnection::disconnected);
    QSignalSpy errors(&connection, &SshConnection::error);
    // A disconnect the owner asked for is reported by disconnected() alone and leaves no error
    // behind.
    connection.disconnectFromHost();
    QVERIFY(waitFor([&] { return !disconnected.isEmpty(); }, 5000));
    QCOMPARE(errors.size(), 0);
    QCOMPARE(connection.errorState(), SshErrorNone);
    QCOMPARE(int(connection.state()), int(SshConnection::Unconnected));
    QVERIFY2(m_sshd->log().contains(logLine), m_sshd->log().constData());
}

// What owners see of an attempt: misuse answered by soft assertions, the
// error already recorded when error() arrives, a deleted connection silent.
void SshConnectTest::lifecycle()
{
    REQUIRE_SSHD();
    QVERIFY2(startServer({"PasswordAuthentication=yes", "UsePAM=no"}), qPrintable(m_fixtureError));

    SshConnection refused(tst_ssh_connect::parameters(m_sshd->port(), AuthPassword, "not-the-password"));
    QSignalSpy quiet(&refused, &SshConnection::disconnected);
    refused.disconnectFromHost(); // unconnected: nothing happens
    // The expected warning must be registered before the call that causes it. Asking for
    // connection details too early warns and returns an empty answer instead of stopping the
    // program.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Soft assert at src/libs/ssh/sshconnection:"));
    QCOMPARE(refused.connectionInfo().peerPort, quint16(0));
    int stateSeen = -1;
    QString textSeen;
    // The state and text are taken inside the handler, since an owner may act on them there.
    // Reading them after the wait would not show whether they had been set before the signal.
    connect(&refused, &SshConnection::error, this, [&] {
        stateSeen = refused.state();
        textSeen = refused.errorString();
    });
    refused.connectToHost();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Soft assert at src/libs/ssh/sshconnection:"));
    refused.connectToHost(); // already under way
    QVERIFY(waitFor([&] { return stateSeen >= 0; }, 30000));
    QCOMPARE(stateSeen, int(SshConnection::Unconnected));
    QCOMPARE(textSeen, QString("Server rejected password."));
    // The attempt never reached the connected state, so it ends with error() only; neither it nor
    // the early disconnectFromHost() may cause disconnected().
    QCOMPARE(quiet.size(), 0);

    // On the heap because the test deletes it while it is connected.
    auto *connection = new SshConnection(tst_ssh_connect::parameters(m_sshd->port(), AuthPassword, m_sshd->password()));
    QVERIFY(attempt(*connection).connected == 1);
    int signalsAfterDelete = 0;
    connect(connection, &SshConnection::disconnected, this, [&] { ++signalsAfterDelete; });
    connect(connection, &SshConnection::error, this, [&] { ++signalsAfterDelete; });
    delete connection;
    // Leaves time for signals that were queued before the deletion or would come from the closing
    // socket.
    QTest::qWait(200);
    QCOMPARE(signalsAfterDelete, 0);
}

// ---------------------------------------------------------------------------

void SshConnectTest::agentLogins_data()
{
    QTest::addColumn<QString>("authorizedKey");
    QTest::addColumn<QString>("accepted"); // PubkeyAcceptedAlgorithms, or empty
    QTest::addColumn<QString>("error");
    QTest::newRow("ECDSA key of the agent") << "ecdsa256" << QString() << QString();
    QTest::newRow("Ed25519 key of the agent") << "ed25519" << QString() << QString();
    QTest::newRow("RSA key of the agent") << "rsa" << QString() << QString();
    QTest::newRow("RSA key of the agent, the server takes only rsa-sha2-256")
        << "rsa" << "rsa-sha2-256" << QString();
    // The server accepts only a key that was never given to the agent, so each of the agent's
    // three keys is tried and refused.
    QTest::newRow("no agent key authorized") << "unauthorized" << QString()
                                             << "The server rejected all keys known to the ssh-agent.";
}

void SshConnectTest::agentLogins()
{
    QFETCH(QString, authorizedKey);
    QFETCH(QString, accepted);
    QFETCH(QString, error);
    REQUIRE_SSHD();

    if (!m_agent) {
        // One agent for this process: the client's agent object lives as long.
        const QString socket = m_sshd->path("agent.sock");
        m_agent.reset(new QProcess);
        // -D keeps the agent in the foreground, so that the QProcess stays in charge of it and
        // cleanupTestCase() can end it.
        m_agent->start("/usr/bin/ssh-agent", {"-D", "-a", socket});
        QVERIFY(m_agent->waitForStarted(10000));
        // A started process need not have its socket ready yet, so the test waits until a
        // connection to it succeeds.
        QVERIFY(waitFor([&] { return SshTestWait::acceptsConnections(QFile::encodeName(socket)); }, 10000));
        // Set before the keys are added and before the first login, because ssh-add and the client
        // both find the agent through this variable.
        qputenv("SSH_AUTH_SOCK", socket.toLocal8Bit());
        for (const char *k : {"ecdsa256", "ed25519", "rsa"}) {
            QString err;
            QVERIFY2(SshdFixture::run("/usr/bin/ssh-add", {"-q", userKey(k)}, &err), qPrintable(err));
        }
    }
    QFile pub(userKey(authorizedKey) + ".pub");
    QVERIFY(pub.open(QIODevice::ReadOnly));
    QVERIFY(m_sshd->setAuthorizedKeys(pub.readAll(), &m_fixtureError));
    QStringList options{"PasswordAuthentication=no", "UsePAM=no"};
    if (!accepted.isEmpty())
        options << "PubkeyAcceptedAlgorithms=" + accepted;
    QVERIFY2(startServer(options), qPrintable(m_fixtureError));

    SshConnection connection(tst_ssh_connect::parameters(m_sshd->port(), AuthAgent, QString()));
    const Outcome o = attempt(connection);
    if (error.isEmpty()) {
        QVERIFY2(o.connected == 1 && o.errors == 0, qPrintable(o.text + "\n" + m_sshd->log()));
        QVERIFY(m_sshd->log().contains("Accepted publickey for " + SshdFixture::testUser().toLatin1()));
    } else {
        QCOMPARE(o.connected, 0);
        QCOMPARE(o.errors, 1);
        QCOMPARE(o.error, SshErrorAuthentication);
        QCOMPARE(o.text, error);
    }
}

// ---------------------------------------------------------------------------

void SshConnectTest::failures_data()
{
    QTest::addColumn<int>("authType");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text"); // the start of the error text
    // Connections seen by the relay. 0 shows that a bad key file is noticed before the server is
    // contacted at all.
    QTest::addColumn<int>("connections");

    QTest::newRow("wrong password") << 0 << QString() << "not-the-password" << int(SshErrorAuthentication)
                                    << "Server rejected password." << 1;
    QTest::newRow("refused key") << 1 << "unauthorized" << QString() << int(SshErrorAuthentication)
                                 << "Server rejected key." << 1;
    // The text is left open: the check then asks only for some message that is not empty.
    QTest::newRow("encrypted OpenSSH key file")
        << 1 << "encrypted" << QString() << int(SshErrorKeyFile) << "" << 0;
    // %1: the key file.
    QTest::newRow("encrypted PKCS #8 key file, wrong pass phrase")
        << 1 << "encrypted-pkcs8" << QString() << int(SshErrorKeyFile)
        << "Decoding of private key file failed: wrong pass phrase for %1." << 0;
    QTest::newRow("no key path") << 1 << QString() << QString() << int(SshErrorKeyFile)
                                 << "No private key file given." << 0;
    QTest::newRow("missing key file") << 1 << "/nonexistent/key" << QString() << int(SshErrorKeyFile)
                                      << "Private key file error: " << 0;
}

void SshConnectTest::failures()
{
    QFETCH(int, authType);
    QFETCH(QString, key);
    QFETCH(QString, password);
    QFETCH(int, error);
    QFETCH(QString, text);
    QFETCH(int, connections);
    REQUIRE_SSHD();

    // Only the Ed25519 key is authorized, so the key named "unauthorized" is sound but refused by
    // the server.
    QFile pub(userKey("ed25519") + ".pub");
    QVERIFY(pub.open(QIODevice::ReadOnly));
    QVERIFY(m_sshd->setAuthorizedKeys(pub.readAll(), &m_fixtureError));
    QVERIFY2(startServer({"PasswordAuthentication=yes", "UsePAM=no"}), qPrintable(m_fixtureError));
    FaultRelay relay(m_sshd->port());
    // A name starting with "/" is taken as a path as it stands, an empty one means no key file,
    // and anything else is a key that userKey() makes.
    const QString keyFile = key.startsWith('/') ? key : key.isEmpty() ? QString() : userKey(key);
    // The prompt answers what the user typed wrong.
    setPassphrasePrompt([] { return QByteArray("not the pass phrase"); });
    // The prompt is shared by the whole process. The guard removes it even when a check returns
    // early, so that later tests do not get this answer.
    const auto noPrompt = qScopeGuard([] { setPassphrasePrompt({}); });
    SshConnection connection(tst_ssh_connect::parameters(relay.port(), AuthenticationType(authType), password, keyFile));
    const Outcome o = attempt(connection);
    QCOMPARE(o.connected, 0);
    QCOMPARE(o.errors, 1);
    QCOMPARE(int(o.error), error);
    if (text.contains("%1"))
        text = text.arg(keyFile);
    // Each string starts with the empty text, so the second condition is what gives the row
    // without a text its meaning.
    QVERIFY2(o.text.startsWith(text) && !o.text.isEmpty(), qPrintable(o.text));
    QCOMPARE(relay.connections, connections);
    QCOMPARE(int(connection.state()), int(SshConnection::Unconnected));
}

// ---------------------------------------------------------------------------

void SshConnectTest::algorithms_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("logLine"); // empty: the negotiation fails
    QTest::addColumn<QString>("text");

    using A = Internal::SshAlgorithmLists;
    // The rows come from the client's own lists, so an algorithm added there is tested against the
    // server without a change here.
    for (const QByteArray &n : A::keyExchangeMethods())
        QTest::newRow(n.constData()) << QString("KexAlgorithms=" + n) << "kex: algorithm: " + n << QString();
    for (const QByteArray &n : A::hostKeyAlgorithms())
        QTest::newRow(n.constData()) << QString("HostKeyAlgorithms=" + n) << "kex: host key algorithm: " + n << QString();
    for (const QByteArray &n : A::encryptionAlgorithms())
        QTest::newRow(n.constData()) << QString("Ciphers=" + n) << "kex: client->server cipher: " + n << QString();
    for (const QByteArray &n : A::macAlgorithms()) {
        if (n == A::HMacSha384)
            continue; // OpenSSH has no hmac-sha2-384
        // The word after the name is part of the search text, so that a longer name beginning with
        // the same letters does not count as a match.
        QTest::newRow(n.constData()) << QString("MACs=" + n) << "MAC: " + n + " compression" << QString();
    }
    // In this row and the next two the server is left with a single algorithm that the client does
    // not offer, so the negotiation must fail, and the error names the kind that did not match.
    QTest::newRow("only a dropped key exchange")
        << "KexAlgorithms=diffie-hellman-group16-sha512" << QByteArray()
        << "SSH Protocol error: Server and client KeyExchange capabilities don't match.";
    QTest::newRow("only a dropped cipher")
        << "Ciphers=aes128-gcm@openssh.com" << QByteArray()
        << "SSH Protocol error: Server and client Encryption capabilities don't match.";
    QTest::newRow("only a dropped MAC")
        << "MACs=hmac-sha2-256-etm@openssh.com" << QByteArray()
        << "SSH Protocol error: Server and client MacAlgorithms capabilities don't match.";
}

void SshConnectTest::algorithms()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, logLine);
    QFETCH(QString, text);
    REQUIRE_SSHD();

    QVERIFY2(startServer({"PasswordAuthentication=yes", "UsePAM=no", option}), qPrintable(m_fixtureError));
    SshConnection connection(tst_ssh_connect::parameters(m_sshd->port(), AuthPassword, m_sshd->password()));
    const Outcome o = attempt(connection);
    if (logLine.isEmpty()) {
        QCOMPARE(o.connected, 0);
        QCOMPARE(o.errors, 1);
        QCOMPARE(o.error, SshErrorProtocol);
        QVERIFY2(o.text.startsWith(text), qPrintable(o.text));
        return;
    }
    QVERIFY2(o.connected == 1 && o.errors == 0, qPrintable(o.text + "\n" + m_sshd->log()));
    // A login alone would not show which algorithm was chosen; the server's log names it.
    QVERIFY2(m_sshd->log().contains(logLine), m_sshd->log().constData());
}

// ---------------------------------------------------------------------------

void SshConnectTest::hostKeyFingerprints_data()
{
    QTest::addColumn<QString>("keyType");
    QTest::addColumn<QString>("algorithm");
    QTest::newRow("Ed25519") << "ed25519" << "ssh-ed25519";
    QTest::newRow("ECDSA P-256") << "ecdsa256" << "ecdsa-sha2-nistp256";
    QTest::newRow("ECDSA P-384") << "ecdsa384" << "ecdsa-sha2-nistp384";
    QTest::newRow("ECDSA P-521") << "ecdsa521" << "ecdsa-sha2-nistp521";
    QTest::newRow("RSA") << "rsa" << "rsa-sha2-512";
}

void SshConnectTest::hostKeyFingerprints()
{
    QFETCH(QString, keyType);
    QFETCH(QString, algorithm);
    REQUIRE_SSHD();
    REQUIRE_PYTHON_MODULES("cryptography");

    // Limiting the algorithm decides which of its host keys the server presents, and so which
    // public key file is the right one to compare with.
    QVERIFY2(startServer({"PasswordAuthentication=yes", "UsePAM=no", "HostKeyAlgorithms=" + algorithm}),
             qPrintable(m_fixtureError));
    // Kept as a variable because the connection's copy shares its database: what the connection
    // records can be looked up here afterwards.
    SshConnectionParameters p = tst_ssh_connect::parameters(m_sshd->port(), AuthPassword, m_sshd->password());
    SshConnection connection(p);
    const Outcome o = attempt(connection);
    QVERIFY2(o.connected == 1, qPrintable(o.text));

    const QString pubFile = m_sshd->hostKeyFile(keyType) + ".pub";
    // The expected fingerprint is computed by Python from the key file, independently of the code
    // under test.
    const QStringList expected = Reference::python("fingerprint", {pubFile});
    QCOMPARE(expected.size(), 1);
    QCOMPARE(QString::fromLatin1(connection.hostKeyFingerprint()), expected.first());
    // Recorded as new: the length-prefixed blob of the served key.
    const QByteArray stored = SshdFixture::storedKeyOfPubFile(pubFile);
    QCOMPARE(p.hostKeyDatabase->retrieveHostKey("127.0.0.1").toHex(), stored.toHex());
    QCOMPARE(connection.hostKey(), stored);
    noteSecret("RECEIVED " + stored.toHex());
}

void SshConnectTest::hostKeyRefusals()
{
    REQUIRE_SSHD();
    const QStringList options{"PasswordAuthentication=yes", "UsePAM=no", "HostKeyAlgorithms=ssh-ed25519"};
    QVERIFY2(startServer(options), qPrintable(m_fixtureError));
    const quint16 port = m_sshd->port();
    const QByteArray served = SshdFixture::storedKeyOfPubFile(m_sshd->hostKeyFile("ed25519") + ".pub");

    // An empty database under strict checking: unknown, nothing recorded,
    // no credential sent; the offered key stays readable.
    SshConnectionParameters strict = tst_ssh_connect::parameters(port, AuthPassword, m_sshd->password());
    strict.hostKeyCheckingMode = HostKeyCheckStrict;
    {
        SshConnection connection(strict);
        const Outcome o = attempt(connection);
        QCOMPARE(o.connected, 0);
        QCOMPARE(o.errors, 1);
        QCOMPARE(o.error, SshErrorHostKey);
        QCOMPARE(o.text, QString("Host key of machine \"127.0.0.1\" is not known."));
        QCOMPARE(connection.hostKey(), served);
        QCOMPARE(connection.hostKeyFingerprint().size(), 95);
        QVERIFY(strict.hostKeyDatabase->retrieveHostKey("127.0.0.1").isEmpty());
        // Gives the server time to write its log before the absence of "userauth" is taken to mean
        // that no login was begun.
        QTest::qWait(200);
        QVERIFY2(!m_sshd->log().contains("userauth"), m_sshd->log().constData());
        // The database is shared with the copies made from 'strict', so the next connection finds
        // this key although its parameters are not touched.
        strict.hostKeyDatabase->insertHostKey("127.0.0.1", connection.hostKey());
    }
    {
        SshConnection connection(strict); // the key inserted: logs in
        const Outcome o = attempt(connection);
        QVERIFY2(o.connected == 1 && o.errors == 0, qPrintable(o.text));
    }

    // The same port served with other keys: changed, in both modes.
    QString error;
    QVERIFY2(m_sshd->generateHostKeys("other_", &error), qPrintable(error));
    // The same options and port with newly made keys: to the client the same machine now shows a
    // different key.
    QVERIFY2(startServer(options, port), qPrintable(m_fixtureError));
    SshConnectionParameters recordNew = strict;
    recordNew.hostKeyCheckingMode = HostKeyCheckRecordNew;
    // The two sets still share one database with the old key in it. Recording new keys applies to
    // unknown hosts only; a changed key is refused in this mode too, and the old entry must
    // survive both attempts.
    for (const SshConnectionParameters &p : {strict, recordNew}) {
        SshConnection connection(p);
        const Outcome o = attempt(connection);
        QCOMPARE(o.connected, 0);
        QCOMPARE(o.errors, 1);
        QCOMPARE(o.error, SshErrorHostKey);
        QCOMPARE(o.text, QString("Host key of machine \"127.0.0.1\" has changed."));
        QVERIFY(connection.hostKey() != served);
        QCOMPARE(p.hostKeyDatabase->retrieveHostKey("127.0.0.1"), served);
    }
    QTest::qWait(200);
    QVERIFY2(!m_sshd->log().contains("userauth"), m_sshd->log().constData());
    // Goes back to keys under the prefix "host_" and stops the server that still runs with the
    // others, so that later tests start from the usual set.
    QVERIFY(m_sshd->generateHostKeys("host_", &error));
    m_sshd->stop();
}

// ---------------------------------------------------------------------------

void SshConnectTest::relay_data()
{
    QTest::addColumn<int>("mode");
    // Position in the server's stream. -1 marks the one row for which relay() works out many
    // positions itself.
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<int>("error"); // SshErrorNone: logs in
    QTest::addColumn<QString>("text");

    QTest::newRow("1-byte segments") << int(FaultRelay::OneByteSegments) << qint64(0) << QByteArray()
                                     << int(SshErrorNone) << QString();
    // The third line starts with "SSH" but not with "SSH-", so it must be passed over like the
    // other junk.
    QTest::newRow("junk lines first") << int(FaultRelay::Prefix) << qint64(0)
                                      << QByteArray("junk\r\nmore junk\nSSH\tnot quite\n")
                                      << int(SshErrorNone) << QString();
    QTest::newRow("stall inside the server's KEXINIT") << int(FaultRelay::StallAt) << qint64(100) << QByteArray()
                                                       << int(SshErrorTimeout)
                                                       << "Timeout waiting for reply from server.";
    QTest::newRow("byte flipped after NEWKEYS") << int(FaultRelay::FlipAfterNewKeys) << qint64(20) << QByteArray()
                                                << int(SshErrorProtocol)
                                                << "SSH Protocol error: Message authentication failed.";
    QTest::newRow("a 1 MB SSH- line") << int(FaultRelay::Replace) << qint64(0)
                                      << "SSH-2.0-" + QByteArray(1 << 20, 'z') << int(SshErrorProtocol)
                                      << "SSH Protocol error: Server identification string is";
    // Everything the server says is replaced by nothing: the client connects but never hears a
    // word, and only its timeout ends the attempt.
    QTest::newRow("a listener that never answers") << int(FaultRelay::Replace) << qint64(0) << QByteArray()
                                                   << int(SshErrorTimeout)
                                                   << "Timeout waiting for reply from server.";
    // Cuts: every offset of the identification and the first packet headers,
    // then points through the whole handshake (filled in by relay()).
    QTest::newRow("cuts through the handshake") << int(FaultRelay::CutAt) << qint64(-1) << QByteArray()
                                                << int(SshErrorClosedByServer) << QString();
}

void SshConnectTest::relay()
{
    QFETCH(int, mode);
    QFETCH(qint64, offset);
    QFETCH(QByteArray, prefix);
    QFETCH(int, error);
    QFETCH(QString, text);
    REQUIRE_SSHD();

    // Ed25519 signatures have one size: every login sends the same bytes.
    // The cuts follow each other quickly: sshd must not drop a connection
    // because the children of the cut ones have not ended yet.
    QVERIFY2(startServer({"PasswordAuthentication=yes", "UsePAM=no", "HostKeyAlgorithms=ssh-ed25519",
                          "MaxStartups=200"}),
             qPrintable(m_fixtureError));
    FaultRelay relay(m_sshd->port());
    // The rows that wait for the timeout use a short one to end quickly; for the others it is long
    // enough not to get in before the expected result.
    const int timeout = error == SshErrorTimeout ? 1 : 30;
    const SshConnectionParameters p = tst_ssh_connect::parameters(relay.port(), AuthPassword, m_sshd->password(), QString(), timeout);

    if (offset >= 0) {
        relay.mode = FaultRelay::Mode(mode);
        relay.offset = offset;
        relay.prefix = prefix;
        SshConnection connection(p);
        const Outcome o = attempt(connection);
        if (error == SshErrorNone) {
            QVERIFY2(o.connected == 1 && o.errors == 0, qPrintable(o.text));
        } else {
            QCOMPARE(o.connected, 0);
            QCOMPARE(o.errors, 1);
            QCOMPARE(int(o.error), error);
            QVERIFY2(o.text.startsWith(text), qPrintable(o.text));
        }
        return;
    }

    // Record one whole login, then cut the server's stream at many points.
    qint64 total = 0;
    // Ends of the identification line and of the first three packets. Those packets are
    // unencrypted, so their lengths can be read from the recorded stream.
    QList<qint64> boundaries;
    {
        SshConnection connection(p);
        QVERIFY(attempt(connection).connected == 1);
        total = relay.serverStream.size();
        const QByteArray &s = relay.serverStream;
        qint64 pos = s.indexOf('\n') + 1;
        boundaries << pos;
        for (int i = 0; i < 3 && pos + 4 <= s.size(); ++i) { // KEXINIT, reply, NEWKEYS
            // The length field does not count its own 4 bytes, hence the 4 added. After the third
            // packet the stream is encrypted and its lengths cannot be followed this way, so the
            // loop stops.
            pos += 4 + (quint32(quint8(s[int(pos)])) << 24 | quint32(quint8(s[int(pos) + 1])) << 16
                        | quint32(quint8(s[int(pos) + 2])) << 8 | quint32(quint8(s[int(pos) + 3])));
            boundaries << pos;
        }
    }
    // A set, because the ranges below overlap and a position needs testing only once.
    QSet<qint64> offsets;
    for (qint64 o = 0; o <= boundaries.first() + 8; ++o)
        offsets << o;
    for (qint64 b : boundaries) {
        // Around each boundary: one byte short of it, exactly on it, inside the next length field,
        // after that field, after the padding count, one byte into the payload, and well into the
        // packet.
        for (qint64 d : {-1, 0, 1, 4, 5, 6, 100})
            offsets << b + d;
    }
    // The encrypted login (service accept, verdict) byte-group by group, then
    // a few points of what follows it.
    for (qint64 o = boundaries.last(); o < boundaries.last() + 160; o += 5)
        offsets << o;
    // What follows the login matters less, so the steps grow from 5 bytes to 97.
    for (qint64 o = boundaries.last() + 160; o < total; o += 97)
        offsets << o;
    QList<qint64> sorted = offsets.values();
    std::sort(sorted.begin(), sorted.end());
    relay.mode = FaultRelay::CutAt;
    // A cut connection stays until the last cut: one wait after it shows a
    // second report of any of them.
    struct CutConnection
    {
        // The spy is declared after the connection and so destroyed before it. Pointers let the
        // entries move when the vector grows, which the objects themselves could not do.
        qint64 cut;
        std::unique_ptr<SshConnection> connection;
        std::unique_ptr<QSignalSpy> errors;
    };
    std::vector<CutConnection> cutConnections;
    for (qint64 cut : sorted) {
        // The positions around the boundaries may lie past the end of the recorded stream; those
        // are dropped.
        if (cut < 0 || cut >= total)
            continue;
        relay.offset = cut;
        auto connection = std::make_unique<SshConnection>(p);
        // A spy besides the ones in attempt(), which are gone when that returns: errors that come
        // later still have to be counted.
        auto errors = std::make_unique<QSignalSpy>(connection.get(), &SshConnection::error);
        // No settling time here; with this many cuts it would add up, and the single wait after
        // the loop serves them all.
        const Outcome o = attempt(*connection, 20000, 0);
        // Bytes after the login may still be on their way: a cut may come
        // up to 200 ms later.
        waitFor([&] { return relay.cut; }, 200);
        if (!relay.cut) { // the server sent less after the login this time
            QTest::qWait(100);
            QVERIFY2(o.connected == 1 && errors->isEmpty(), qPrintable(QString("cut at %1: %2").arg(cut).arg(o.text)));
            continue;
        }
        // A cut after the login ends the established connection.
        waitFor([&] { return !errors->isEmpty(); }, 10000);
        cutConnections.push_back({cut, std::move(connection), std::move(errors)});
    }
    QTest::qWait(100);
    for (const CutConnection &c : cutConnections) {
        QVERIFY2(c.errors->size() == 1, qPrintable(QString("cut at %1: %2 errors, %3").arg(c.cut).arg(c.errors->size())
                                                      .arg(c.connection->errorString())));
        // A closed stream must be noticed as such at once. A timeout would mean that the client
        // had missed the close and merely waited.
        QVERIFY2(c.connection->errorState() != SshErrorTimeout,
                 qPrintable(QString("cut at %1: %2").arg(c.cut).arg(c.connection->errorString())));
    }
}

// ---------------------------------------------------------------------------

void SshConnectTest::serverStartedReExchange()
{
    REQUIRE_SSHD();
    // The server renews the keys before the first packet it sends a second
    // after the login: the answer to the keep-alive probe, which goes out
    // 1.5 s after the login here.
    QVERIFY2(startServer({"PasswordAuthentication=yes", "UsePAM=no", "RekeyLimit=default 1"}),
             qPrintable(m_fixtureError));
    SshConnection connection(tst_ssh_connect::parameters(m_sshd->port(), AuthPassword, m_sshd->password()));
    // The engine is a direct child object of the connection, which is how the test reaches its
    // timer.
    auto *engine = connection.findChild<Internal::SshConnectionPrivate *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(engine);
    // Set before the login, so that the first probe already uses the shorter time.
    Internal::SshConnectionPrivateTester::setKeepAliveInterval(*engine, 1500);
    const Outcome o = attempt(connection);
    QVERIFY2(o.connected == 1, qPrintable(o.text));
    QSignalSpy errors(&connection, &SshConnection::error);
    // The server saw the probe and renewed the keys; its answer came under
    // the new keys.
    QVERIFY2(waitFor([&] {
                 const QByteArray log = m_sshd->log();
                 // The first NEWKEYS belongs to the login, so a second one shows the renewal. The
                 // other log text is the server's note on a message type it does not handle, the
                 // probe; with the answer received as well, traffic has passed under the new keys.
                 return log.count("SSH2_MSG_NEWKEYS received") >= 2 && log.contains("dispatch_protocol_error")
                     && Internal::SshConnectionPrivateTester::keepAliveAnswered(*engine);
             }, 30000),
             m_sshd->log().constData());
    // A wait for something that should not happen: it ends early only if an error comes, and the
    // check after it then fails.
    waitFor([&] { return !errors.isEmpty(); }, 200);
    QCOMPARE(errors.size(), 0);
    QCOMPARE(int(connection.state()), int(SshConnection::Connected));
}

} // namespace tst_ssh_connect

using tst_ssh_connect::SshConnectTest;

QTEST_MAIN(SshConnectTest)
#include "tst_ssh_connect.moc"
