// X11 forwarding: a real remote xdpyinfo reaching an Xvfb that accepts only
// its own cookies, through Debian's sshd on loopback; display names and xauth
// output read by the retriever; and hand-built X11 channel data against a
// local socket standing for the X server, where only a connection set-up
// with the random cookie may reach it.
#include "support/channelharness.h"
#include "support/sshdfixture.h"
#include "support/sshdsession.h"
#include "support/wirebuilder.h"

#include <libs/ssh/sshconnection.h>
#include <libs/ssh/sshremoteprocess.h>
#include <libs/ssh/sshx11channel.h>
#include <libs/ssh/sshx11inforetriever.h>
#include <libs/ssh/x11socket.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_ssh_x11 {

using namespace Ssh;
using namespace Ssh::Internal;
using namespace WireBuilder;
using SshdSession::waitFor;

namespace {

// Shared by the xauth call, the hand-built set-ups and the expected parser results, so that all of
// them name the same scheme. Its 18 bytes are not a multiple of four, which makes the set-ups
// exercise the padding of the name.
const QByteArray Protocol("MIT-MAGIC-COOKIE-1");

// An Xvfb on a free display whose only authorization is a cookie of its own
// authority file; nothing listens on TCP. It never resets: a reset when the
// last client leaves would forget the cookies xauth generates.
class XvfbFixture
{
public:
    // Returns the first program that is not installed, with a hint, or an empty string when all
    // are there. The tests use the emptiness as their condition and the text as the message.
    static QString missingPeer()
    {
        for (const char *p : {"/usr/bin/Xvfb", "/usr/bin/xauth", "/usr/bin/xdpyinfo"}) {
            if (!QFile::exists(QLatin1String(p)))
                return QStringLiteral("%1 (scripts/setup installs it)").arg(QLatin1String(p));
        }
        return QString();
    }

    // Asks the server to end, and kills it if it has not gone within ten seconds. The last wait
    // collects the killed process before the members are destroyed.
    ~XvfbFixture()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate(); // its own pid
            if (!m_process.waitForFinished(10000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Looks at up to 200 numbers from 'from' on and returns the first that has neither a socket
    // nor a lock file, since either one marks a display in use. Returns -1 if there is none.
    static int freeDisplay(int from)
    {
        for (int n = from; n < from + 200; ++n) {
            if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
                && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                return n;
        }
        return -1;
    }

    bool start(QString *error)
    {
        // The search starts between 150 and 449 depending on the process id, which keeps test
        // programs running side by side apart: pid 1234 gives 1234 % 300 = 34 and so starts at
        // 184.
        m_display = freeDisplay(150 + int(QCoreApplication::applicationPid() % 300));
        QProcess xauth;
        // The cookie is two random 64-bit numbers in hexadecimal, 32 digits or 16 bytes in all.
        // number() drops leading zeros, so each half is filled up to 16 digits; otherwise the
        // cookie could come out shorter or with an odd number of digits. The entry is written
        // before Xvfb is started with this file.
        xauth.start(QStringLiteral("/usr/bin/xauth"),
                    {"-f", authFile(), "add", displayName(), QString::fromLatin1(Protocol),
                     QString::fromLatin1(QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                                             .rightJustified(16, '0')
                                         + QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                                               .rightJustified(16, '0'))});
        if (!xauth.waitForFinished(10000) || xauth.exitCode() != 0) {
            *error = QStringLiteral("xauth add failed");
            return false;
        }
        // Xvfb reports its errors on stderr; merging the channels lets the readAll() below put
        // them into the error text.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("/usr/bin/Xvfb"), {displayName(), "-auth", authFile(), "-noreset", "-nolisten", "tcp",
                                                          "-screen", "0", "640x480x24"});
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(m_display);
        // The socket file is the sign that the server is up. The wait also ends when the process
        // dies, so that a failed start does not cost the whole 20 seconds, and the state is then
        // tested again to tell the two outcomes apart.
        if (!waitFor([&] { return QFile::exists(socket) || m_process.state() == QProcess::NotRunning; }, 20000)
            || m_process.state() == QProcess::NotRunning) {
            *error = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_process.readAll());
            return false;
        }
        return true;
    }

    QString displayName() const { return QStringLiteral(":%1").arg(m_display); }
    int display() const { return m_display; }
    QString authFile() const { return m_dir.filePath(QStringLiteral("Xauthority")); }

private:
    // Declared before the process and therefore destroyed after it: the authority file stays in
    // place as long as the server runs.
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_display = -1;
};

// Runs xdpyinfo here with the given authority file; its exit code.
int localXdpyinfo(const QString &display, const QString &authority)
{
    QProcess p;
    // A copy of the whole environment with one variable replaced, so the given file wins over any
    // XAUTHORITY that startPeers() has set for the test program itself.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XAUTHORITY"), authority);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("/usr/bin/xdpyinfo"), {"-display", display});
    // A timeout, a crash or a program that could not be started gives -1, so 0 means only that
    // xdpyinfo ran to its end and was let in.
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// One run of a remote process with X11 forwarding to 'display'.
struct X11Run
{
    X11Run(SshConnection *c, const QByteArray &command, const QString &display)
        : process(c->createRemoteProcess(command))
    {
        // The lambda keeps a pointer to this object, so a run has to stay where it was built and
        // must not be copied while its process can still close.
        QObject::connect(process.data(), &SshRemoteProcess::closed, [this](int s) { status = s; });
        // Forwarding is asked for before start(), because the remote command finds DISPLAY in its
        // environment only if forwarding was agreed before it was launched.
        process->requestX11Forwarding(display);
        process->start();
    }
    // Any status from 0 up counts as closed, -1 as still running. Returns false if the process has
    // not closed after a minute.
    bool wait() { return waitFor([this] { return status >= 0; }, 60000); }

    QSharedPointer<SshRemoteProcess> process;
    int status = -1;
};

// The connection set-up an X client sends (X Window System protocol,
// section 8): byte order, unused, major 11, minor 0, name and data lengths,
// unused, then name and data each padded to four bytes.
QByteArray xSetup(char order, const QByteArray &name, const QByteArray &data, quint16 major = 11)
{
    // Writes a 16-bit number in the client's own byte order: 11 becomes 00 0b for 'B' and 0b 00
    // for 'l'.
    const auto card16 = [order](quint16 v) {
        QByteArray b(2, 0);
        b[order == 'B' ? 0 : 1] = char(v >> 8);
        b[order == 'B' ? 1 : 0] = char(v);
        return b;
    };
    // The outer remainder turns a padding of four into none: 18 bytes get 2 zeros, 16 bytes get 0.
    const auto padded = [](const QByteArray &s) { return s + QByteArray((4 - s.size() % 4) % 4, 0); };
    // The length fields hold the sizes without padding. With the usual name and a 16-byte cookie
    // the message is 12 + 20 + 16 = 48 bytes, and the cookie starts at offset 32.
    return QByteArray(1, order) + QByteArray(1, 0) + card16(major) + card16(0) + card16(quint16(name.size()))
        + card16(quint16(data.size())) + QByteArray(2, 0) + padded(name) + padded(data);
}

// The cookie the X server would accept; it may appear only on the server's side of the channel.
QByteArray realCookie() { return QByteArray::fromHex("00112233445566778899aabbccddeeff"); }
// The cookie the remote client is given. It is as long as the real one, so swapping them leaves
// the length fields of the set-up correct.
QByteArray randomCookie() { return QByteArray::fromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f"); }

} // namespace

// The first three tests are driven by tables and need no outside program. The last two share one
// sshd and one Xvfb, started by whichever of them runs first and stopped in cleanupTestCase().
class SshX11Test : public QObject
{
    Q_OBJECT
private slots:
    void displayNames_data();
    void displayNames();
    void xauthListOutput_data();
    void xauthListOutput();
    void connectionSetup_data();
    void connectionSetup();

    void forwardingThroughSshd();
    void displayWithoutServer();

    void cleanupTestCase();

private:
    bool startPeers();

    std::unique_ptr<SshdFixture> m_sshd;
    std::unique_ptr<XvfbFixture> m_xvfb;
    // Owned here rather than by the test functions, because a failing QVERIFY returns at once and
    // would skip a delete at their end.
    QList<SshConnection *> m_connections;
    QString m_error;
};

// In the rows with an invalid name the columns after "valid" are fillers; the test returns before
// it fetches them.
void SshX11Test::displayNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("localSocket"); // empty: TCP to the host, port 6000 + display

    // A name without a screen part means screen 0.
    QTest::newRow(":0") << ":0" << true << "" << 0 << 0 << "/tmp/.X11-unix/X0";
    QTest::newRow("unix:1.2") << "unix:1.2" << true << "unix" << 1 << 2 << "/tmp/.X11-unix/X1";
    QTest::newRow("localhost:10.0") << "localhost:10.0" << true << "localhost" << 10 << 0 << "";
    // With a leading slash the whole name, including ":0", is the path of the socket, while the
    // host is the part before the colon.
    QTest::newRow("path form") << "/tmp/xsock/disp:0" << true << "/tmp/xsock/disp" << 0 << 0
                               << "/tmp/xsock/disp:0";
    // A slash alone does not make a path: this name still leads to the numbered socket of display
    // 3.
    QTest::newRow("host ending in /unix") << "x/unix:3" << true << "x/unix" << 3 << 0 << "/tmp/.X11-unix/X3";
    // From here on each name breaks one rule: no colon, no display number, a display or screen
    // that is not a number, a dot with no screen after it, a negative display.
    QTest::newRow("host") << "host" << false << "" << 0 << 0 << "";
    QTest::newRow("host:") << "host:" << false << "" << 0 << 0 << "";
    QTest::newRow("host:x") << "host:x" << false << "" << 0 << 0 << "";
    QTest::newRow("host:1.y") << "host:1.y" << false << "" << 0 << 0 << "";
    QTest::newRow("host:1.") << "host:1." << false << "" << 0 << 0 << "";
    QTest::newRow("host:-1") << "host:-1" << false << "" << 0 << 0 << "";
}

void SshX11Test::displayNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    X11DisplayInfo info;
    QCOMPARE(SshX11InfoRetriever::parseDisplayName(name, &info), valid);
    X11DisplayInfo listed;
    // The listing is well formed, so the name is the only thing that can be refused here. The
    // listing's own "host/unix:0" differs from the valid names, which shows that its first field
    // need not match the name asked for.
    const QString error = SshX11InfoRetriever::parseListOutput(
        "host/unix:0  MIT-MAGIC-COOKIE-1  00112233445566778899aabbccddeeff\n", name, &listed);
    if (!valid) {
        QCOMPARE(error, QStringLiteral("Invalid display name \"%1\"").arg(name));
        return;
    }
    QVERIFY(error.isEmpty());
    QFETCH(QString, host);
    QFETCH(int, display);
    QFETCH(int, screen);
    QFETCH(QString, localSocket);
    QCOMPARE(info.displayName, name);
    QCOMPARE(info.hostName, host);
    QCOMPARE(info.display, display);
    QCOMPARE(info.screen, screen);
    QCOMPARE(X11Socket::localServerName(info), localSocket);
}

void SshX11Test::xauthListOutput_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QByteArray>("cookie");

    const QString unexpected = QStringLiteral("Unexpected xauth output.");
    QTest::newRow("one line") << QByteArray("vm/unix:5  MIT-MAGIC-COOKIE-1  ae3af245d95a4b109e831970ee335f37\n")
                              << QString() << QByteArray::fromHex("ae3af245d95a4b109e831970ee335f37");
    // Covers several things at once: leading white space, tabs as separators, hexadecimal digits
    // in mixed case, a cookie that is not 16 bytes long, and a second line that must be ignored.
    QTest::newRow("first of two lines, tabs")
        << QByteArray("\tvm/unix:5\tMIT-MAGIC-COOKIE-1\t0A0b\nvm/unix:6 MIT-MAGIC-COOKIE-1 ffff\n") << QString()
        << QByteArray::fromHex("0a0b");
    QTest::newRow("empty") << QByteArray() << unexpected << QByteArray();
    QTest::newRow("two fields") << QByteArray("vm/unix:5 MIT-MAGIC-COOKIE-1\n") << unexpected << QByteArray();
    QTest::newRow("another protocol") << QByteArray("vm/unix:5 XDM-AUTHORIZATION-1 00112233\n") << unexpected
                                      << QByteArray();
    // QByteArray::fromHex() skips characters that are not hexadecimal and also takes an odd number
    // of digits, so this row and the next pass only if the parser checks the text itself.
    QTest::newRow("cookie not hexadecimal") << QByteArray("vm/unix:5 MIT-MAGIC-COOKIE-1 0g\n") << unexpected
                                            << QByteArray();
    QTest::newRow("cookie of odd length") << QByteArray("vm/unix:5 MIT-MAGIC-COOKIE-1 abc\n") << unexpected
                                          << QByteArray();
}

void SshX11Test::xauthListOutput()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, error);
    QFETCH(QByteArray, cookie);
    X11DisplayInfo info;
    QCOMPARE(SshX11InfoRetriever::parseListOutput(output, QStringLiteral(":5"), &info), error);
    if (error.isEmpty()) {
        QCOMPARE(info.protocol, Protocol);
        QCOMPARE(info.cookie, cookie);
        QCOMPARE(info.display, 5);
    }
}

void SshX11Test::connectionSetup_data()
{
    QTest::addColumn<QList<QByteArray>>("messages");
    QTest::addColumn<QByteArray>("atServer"); // empty: the channel is closed instead

    const QByteArray good = xSetup('l', Protocol, randomCookie());
    // What the server must see: the same 48 bytes with only the cookie exchanged.
    const QByteArray goodReal = xSetup('l', Protocol, realCookie());
    QList<QByteArray> bytewise;
    for (const char c : good)
        bytewise << QByteArray(1, c);
    QTest::newRow("set-up in one piece") << QList<QByteArray>{good} << goodReal;
    QTest::newRow("split byte by byte") << bytewise << goodReal;
    // Byte 40 lies 8 bytes into the cookie, which starts at 32. The requests arrive in the same
    // message as the rest of the cookie and must follow the set-up unchanged.
    QTest::newRow("split inside the cookie, requests follow")
        << QList<QByteArray>{good.left(40), good.mid(40) + "REQUESTS"} << goodReal + "REQUESTS";
    // The lengths have to be read in the client's byte order, and the set-up must reach the server
    // still in that order.
    QTest::newRow("big-endian client")
        << QList<QByteArray>{xSetup('B', Protocol, randomCookie())} << xSetup('B', Protocol, realCookie());

    // Only the lowest bit of the last byte differs, 0x0e instead of 0x0f, so a comparison that
    // stops early would let it through.
    QByteArray wrong = randomCookie();
    wrong[15] = char(wrong.at(15) ^ 1);
    QTest::newRow("wrong cookie") << QList<QByteArray>{xSetup('l', Protocol, wrong)} << QByteArray();
    // Knowing the server's cookie does not help a remote client; only the random one opens the
    // channel.
    QTest::newRow("the real cookie") << QList<QByteArray>{goodReal} << QByteArray();
    QTest::newRow("another protocol name")
        << QList<QByteArray>{xSetup('l', "XDM-AUTHORIZATION-1", randomCookie())} << QByteArray();
    QTest::newRow("name of the same length")
        << QList<QByteArray>{xSetup('l', "MIT-MAGIC-COOKIE-2", randomCookie())} << QByteArray();
    // With both lengths zero the set-up is complete after 12 bytes. What follows is no longer
    // authorization data, so merely searching the bytes for the cookie would wrongly accept this.
    QTest::newRow("cookie placed after the set-up")
        << QList<QByteArray>{xSetup('l', QByteArray(), QByteArray()) + Protocol + randomCookie()} << QByteArray();
    QTest::newRow("protocol version 10") << QList<QByteArray>{xSetup('l', Protocol, randomCookie(), 10)}
                                         << QByteArray();
    QTest::newRow("no byte order mark") << QList<QByteArray>{"GET / HTTP/1.0\r\n\r\n"} << QByteArray();
    // The lengths announce 12 + 65536 + 65536 bytes, of which 65537 are sent. The set-up stays
    // incomplete, so the channel has to give up instead of collecting more.
    QTest::newRow("64 KiB without a complete set-up")
        << QList<QByteArray>{xSetup('l', QByteArray(0xFFFF, 'n'), QByteArray(0xFFFF, 'd')).left(64 * 1024 + 1)}
        << QByteArray();
}

// Bytes of a remote X client on a hand-built channel, with a local socket
// standing for the X server.
void SshX11Test::connectionSetup()
{
    QFETCH(QList<QByteArray>, messages);
    QFETCH(QByteArray, atServer);

    QTemporaryDir dir;
    QLocalServer xServer;
    // The path ends in ":0" so that the same string is both the socket's name and a display name
    // in path form, which leads the channel to this server.
    QVERIFY(xServer.listen(dir.filePath(QStringLiteral("disp:0"))));
    X11DisplayInfo info;
    QVERIFY(SshX11InfoRetriever::parseDisplayName(dir.filePath(QStringLiteral("disp:0")), &info));
    info.protocol = Protocol;
    info.cookie = realCookie();
    info.randomCookie = randomCookie();

    ChannelHarness h;
    SshX11Channel channel(info, 4, h.facility);
    // The peer's channel is 70 and ours is 4. The confirmation (message 91) is addressed to 70 and
    // names 4 as the sender.
    channel.handleOpenSuccess(70, 0x100000, 0x8000);
    QCOMPARE(h.sent, QList<QByteArray>{byte(91) + u32(70) + u32(4) + u32(0x1000000) + u32(0x8000)});
    h.sent.clear();
    // Some bytes come before the socket has connected, the rest after.
    channel.handleChannelData(messages.first());
    // A connection is expected in the refused rows too: the channel connects to the X server
    // without waiting for a valid set-up, but must write nothing to it.
    QVERIFY(xServer.waitForNewConnection(10000));
    QLocalSocket *x = xServer.nextPendingConnection();
    QVERIFY(x);
    // Runs the event loop so that the channel can notice its socket is connected before the
    // remaining pieces arrive.
    QTest::qWait(50);
    for (const QByteArray &m : messages.mid(1))
        channel.handleChannelData(m);

    QByteArray received;
    if (atServer.isEmpty()) {
        // End of file (96) and then close (97), and nothing else, go to the peer.
        QCOMPARE(h.takeTypes(), (QList<int>{96, 97}));
        // Leaves time for bytes sent by mistake to arrive; reading at once could miss them.
        QTest::qWait(300);
        received = x->readAll();
        QCOMPARE(received, QByteArray());
        // The state stays at the request because this test never plays the peer's own close.
        QCOMPARE(channel.channelState(), AbstractSshChannel::CloseRequested);
        return;
    }
    // Waits for at least the expected size; the exact comparison afterwards also catches extra
    // bytes.
    QVERIFY(waitFor([&] {
        received += x->readAll();
        return received.size() >= atServer.size();
    }, 10000));
    QCOMPARE(received, atServer);
    QCOMPARE(channel.channelState(), AbstractSshChannel::Open);
    // The cookie is checked once: later bytes pass unchanged, and the X
    // server's answer goes back as channel data.
    channel.handleChannelData(randomCookie());
    // Cleared just before the answer is written, so that the final comparison sees only what the
    // answer causes.
    h.sent.clear();
    x->write("REPLY");
    // The two directions finish independently, so both are awaited: the reply on the channel and
    // the second cookie at the server, still the random one.
    QVERIFY(waitFor([&] {
        received += x->readAll();
        return !h.sent.isEmpty() && received.endsWith(randomCookie());
    }, 10000));
    QCOMPARE(h.sent, QList<QByteArray>{byte(94) + u32(70) + str("REPLY")});
}

// Starts Xvfb and sshd for the first test that needs them; a later test reuses them. On failure
// m_error holds the reason for the caller to print.
bool SshX11Test::startPeers()
{
    if (m_sshd)
        return true;
    m_xvfb.reset(new XvfbFixture);
    m_sshd.reset(new SshdFixture);
    if (!m_xvfb->start(&m_error) || !SshdSession::start(*m_sshd, &m_error))
        return false;
    // The retriever's xauth reaches the display with this authority.
    qputenv("XAUTHORITY", m_xvfb->authFile().toLocal8Bit());
    // sshd runs the program named by XAuthLocation to store the forwarded cookie for the remote
    // session's X clients.
    return m_sshd->start(SshdSession::serverOptions() << "X11Forwarding=yes"
                                                      << "XAuthLocation=/usr/bin/xauth",
                         &m_error);
}

void SshX11Test::forwardingThroughSshd()
{
    REQUIRE_SSHD();
    REQUIRE_PEER(XvfbFixture::missingPeer().isEmpty(), XvfbFixture::missingPeer());
    QVERIFY2(startPeers(), qPrintable(m_error));
    // The display turns away clients without its cookie.
    QVERIFY(localXdpyinfo(m_xvfb->displayName(), QStringLiteral("/dev/null")) != 0);
    // Access with the right cookie is proved locally first, so that a failure further down points
    // to the forwarding and not to the display.
    QCOMPARE(localXdpyinfo(m_xvfb->displayName(), m_xvfb->authFile()), 0);

    auto *c = new SshConnection(SshdSession::parameters(*m_sshd));
    m_connections << c;
    c->connectToHost();
    QVERIFY(waitFor([c] { return c->state() == SshConnection::Connected; }, 60000));

    // The shell returns the exit code of its last command, so 0 means that xdpyinfo itself reached
    // the display.
    X11Run run(c, "echo \"$DISPLAY\"; xdpyinfo -display \"$DISPLAY\"", m_xvfb->displayName());
    QVERIFY(run.wait());
    const QByteArray err = run.process->readAllStandardError();
    QCOMPARE(run.status, int(SshRemoteProcess::NormalExit));
    QVERIFY2(run.process->exitCode() == 0, err.constData());
    const QByteArray out = run.process->readAllStandardOutput();
    // "localhost:" shows that the client used the display sshd offers and not the local socket,
    // which it could also have reached on this machine. The single screen is the one Xvfb was
    // started with.
    QVERIFY2(out.startsWith("localhost:") && out.contains("number of screens:    1"), out.constData());
    QCOMPARE(c->x11DisplayName(), m_xvfb->displayName());

    // One display per connection.
    const QString other = QStringLiteral(":%1").arg(m_xvfb->display() + 1);
    // No server is needed on this display: the message compared below is the one about the
    // mismatch, not one about a failed cookie retrieval.
    X11Run second(c, "true", other);
    QVERIFY(second.wait());
    QCOMPARE(second.status, int(SshRemoteProcess::FailedToStart));
    QCOMPARE(second.process->errorString(),
             QStringLiteral("Cannot forward to display %1 on SSH connection that is already forwarding to "
                            "display %2.").arg(other, m_xvfb->displayName()));
    // The same display again uses what is known.
    X11Run again(c, "xdpyinfo >/dev/null", m_xvfb->displayName());
    QVERIFY(again.wait());
    QCOMPARE(again.process->exitCode(), 0);
}

void SshX11Test::displayWithoutServer()
{
    REQUIRE_SSHD();
    REQUIRE_PEER(XvfbFixture::missingPeer().isEmpty(), XvfbFixture::missingPeer());
    QVERIFY2(startPeers(), qPrintable(m_error));
    // A connection of its own, because the one in the test above is already bound to the Xvfb
    // display.
    auto *c = new SshConnection(SshdSession::parameters(*m_sshd));
    m_connections << c;
    c->connectToHost();
    QVERIFY(waitFor([c] { return c->state() == SshConnection::Connected; }, 60000));

    // A number with neither socket nor lock file, so xauth finds no server to ask for a cookie.
    const QString none = QStringLiteral(":%1").arg(XvfbFixture::freeDisplay(m_xvfb->display() + 20));
    // A failed retrieval is forgotten: asking again retrieves again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        X11Run run(c, "true", none);
        QVERIFY(run.wait());
        QCOMPARE(run.status, int(SshRemoteProcess::FailedToStart));
        QCOMPARE(run.process->errorString(),
                 QStringLiteral("Could not retrieve X11 authentication cookie: xauth failed with exit code 1."));
        // The name stays empty after a failure, so the connection is not bound to a display that
        // never worked.
        QCOMPARE(c->x11DisplayName(), QString());
    }
}

// Runs after the last test, also when tests failed. The connections go first, while the sshd they
// talk to is still running; resetting a peer that was never started does nothing.
void SshX11Test::cleanupTestCase()
{
    qDeleteAll(m_connections);
    m_connections.clear();
    m_sshd.reset();
    m_xvfb.reset();
}

} // namespace tst_ssh_x11

using tst_ssh_x11::SshX11Test;

// Supplies main() with an application object, which the sockets, processes and timed waits need
// for their event loop. The moc output is included below because the Q_OBJECT class is defined in
// a source file and not in a header.
QTEST_MAIN(SshX11Test)
#include "tst_ssh_x11.moc"
