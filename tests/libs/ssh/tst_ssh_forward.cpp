// TCP/IP tunnels both ways against Debian's real sshd on loopback (an echo and
// a source server inside the test stand for the far side), and the matching
// of global-request answers and "forwarded-tcpip" opens to forward servers on
// a keyless channel layer.
#include "support/channelharness.h"
#include "support/sshdfixture.h"
#include "support/sshdsession.h"
#include "support/wirebuilder.h"

#include <libs/ssh/sshconnection.h>
#include <libs/ssh/sshdirecttcpiptunnel.h>
#include <libs/ssh/sshexception.h>
#include <libs/ssh/sshforwardedtcpiptunnel.h>
#include <libs/ssh/sshtcpipforwardserver.h>

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace tst_ssh_forward {

using namespace Ssh;
using namespace WireBuilder;
using SshdSession::waitFor;

namespace {

const int MiB = 1024 * 1024;

// The sanitizers slow the client tenfold: their runs move less data, still
// more than one window.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVEL_SLOW_BUILD
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__) || defined(ORVEL_SLOW_BUILD)
const int SourceSize = 24 * MiB;
#else
const int SourceSize = 48 * MiB;
#endif

QByteArray randomBytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gen(n);
    gen.fillRange(reinterpret_cast<quint32 *>(b.data()), n / 4);
    return b;
}

QByteArray pattern(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(i % 251);
    return b;
}

// Sends every byte back; or, as a source, sends 'sourceData' to each client.
class PeerServer : public QTcpServer
{
public:
    explicit PeerServer(const QByteArray &sourceData = QByteArray()) : m_source(sourceData)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                if (!m_source.isEmpty())
                    s->write(m_source);
                else
                    connect(s, &QTcpSocket::readyRead, s, [s] { s->write(s->readAll()); });
            }
        });
        listen(QHostAddress::LocalHost);
    }

private:
    QByteArray m_source;
};

// A direct tunnel to the port, initialized; null when it did not open.
SshDirectTcpIpTunnel::Ptr openTunnel(SshConnection *c, quint16 port)
{
    if (c->state() != SshConnection::Connected)
        return {};
    const auto tunnel = c->createDirectTunnel("127.0.0.1", 40000, "127.0.0.1", port);
    QSignalSpy initialized(tunnel.data(), &SshDirectTcpIpTunnel::initialized);
    tunnel->initialize();
    return waitFor([&] { return !initialized.isEmpty(); }, 30000) ? tunnel : SshDirectTcpIpTunnel::Ptr();
}

} // namespace

class SshForwardTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void directTunnelEchoesBothWays();
    void directTunnelFollowsPausedReader();
    void forwardServerHandsOverConnections();
    void forwardingRefusedByServer();

    void answersMatchWaitingServersInOrder();
    void forwardedOpenFindsItsServer_data();
    void forwardedOpenFindsItsServer();
    void tunnelChannelRejectsReplies();

private:
    SshConnection *connectNew();
    bool startServer(const QString &allowTcpForwarding);

    std::unique_ptr<SshdFixture> m_sshd;
    QList<SshConnection *> m_connections;
    QString m_error;
};

bool SshForwardTest::startServer(const QString &allowTcpForwarding)
{
    return m_sshd->start(SshdSession::serverOptions()
                             << QStringLiteral("AllowTcpForwarding=") + allowTcpForwarding,
                         &m_error);
}

void SshForwardTest::initTestCase()
{
    REQUIRE_SSHD();
    m_sshd.reset(new SshdFixture);
    QVERIFY2(SshdSession::start(*m_sshd, &m_error), qPrintable(m_error));
    QVERIFY2(startServer(QStringLiteral("yes")), qPrintable(m_error));
}

void SshForwardTest::cleanupTestCase()
{
    qDeleteAll(m_connections);
    m_sshd.reset();
}

SshConnection *SshForwardTest::connectNew()
{
    auto *c = new SshConnection(SshdSession::parameters(*m_sshd));
    m_connections << c;
    c->connectToHost();
    waitFor([c] { return c->state() == SshConnection::Connected || c->errorState() != SshErrorNone; },
            60000);
    return c;
}

void SshForwardTest::directTunnelEchoesBothWays()
{
    PeerServer echo;
    SshConnection *c = connectNew();
    const auto tunnel = openTunnel(c, echo.serverPort());
    QVERIFY(tunnel);

    const QByteArray sent = randomBytes(10 * MiB);
    QCOMPARE(tunnel->write(sent), qint64(sent.size()));
    QByteArray received;
    QVERIFY(waitFor([&] {
        received += tunnel->readAll();
        return received.size() >= sent.size();
    }, 120000));
    QVERIFY(received == sent);

    tunnel->close();
    QVERIFY(!tunnel->isOpen());
    QVERIFY(waitFor([c] { return c->channelCount() == 0; }, 30000));
}

// The server may send only as far as the reader has taken: a reader that
// pauses holds at most two windows unread, and nothing is lost.
void SshForwardTest::directTunnelFollowsPausedReader()
{
    const QByteArray source = pattern(SourceSize);
    PeerServer peer(source);
    const auto tunnel = openTunnel(connectNew(), peer.serverPort());
    QVERIFY(tunnel);

    // Paused until the server stops sending. The check looks twice 2 s apart
    // and so is judged once per round: asked again, a busy machine's late
    // bytes after a stall would turn a pause already seen into a failure.
    qint64 unread = -1;
    bool paused = false;
    QVERIFY(waitFor([&] {
        if (!paused) {
            const qint64 before = tunnel->bytesAvailable();
            QTest::qWait(2000);
            unread = tunnel->bytesAvailable();
            paused = unread > 0 && unread == before;
        }
        return paused;
    }, 300000));
    QVERIFY2(unread <= 32 * MiB, qPrintable(QString::number(unread)));
    QVERIFY(unread < source.size());

    QByteArray received;
    qint64 mostUnread = 0;
    QVERIFY(waitFor([&] {
        mostUnread = qMax(mostUnread, tunnel->bytesAvailable());
        received += tunnel->read(MiB);
        return received.size() >= source.size();
    }, 120000));
    QVERIFY(mostUnread <= 32 * MiB);
    QVERIFY(received == source);
}

void SshForwardTest::forwardServerHandsOverConnections()
{
    SshConnection *c = connectNew();
    QCOMPARE(c->state(), SshConnection::Connected);
    const auto server = c->createForwardServer("127.0.0.1", 0);
    QSignalSpy states(server.data(), &SshTcpIpForwardServer::stateChanged);
    QSignalSpy arrivals(server.data(), &SshTcpIpForwardServer::newConnection);
    server->initialize();
    QVERIFY(waitFor([&] { return server->state() != SshTcpIpForwardServer::ServerRequesting; }, 30000));
    QCOMPARE(server->state(), SshTcpIpForwardServer::ServerListening);
    QVERIFY(server->port() != 0);

    // Two clients on the server's side, the second after the first arrived.
    QTcpSocket first;
    first.connectToHost(QHostAddress::LocalHost, server->port());
    QVERIFY(waitFor([&] { return arrivals.count() == 1; }, 30000));
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, server->port());
    QVERIFY(waitFor([&] { return arrivals.count() == 2; }, 30000));
    const auto t1 = server->nextPendingConnection();
    const auto t2 = server->nextPendingConnection();
    QVERIFY(t1 && t2);
    QVERIFY(!server->nextPendingConnection());
    QVERIFY(t1->isOpen() && t2->isOpen());

    QVERIFY(first.waitForConnected(5000) && second.waitForConnected(5000));
    first.write("from the first client");
    second.write("from the second client");
    QVERIFY(waitFor([&] { return t1->bytesAvailable() == 21 && t2->bytesAvailable() == 22; }, 30000));
    QCOMPARE(t1->readAll(), QByteArray("from the first client"));
    QCOMPARE(t2->readAll(), QByteArray("from the second client"));
    const QByteArray big = randomBytes(3 * MiB);
    QCOMPARE(t2->write(big), qint64(big.size()));
    QByteArray atSecond;
    QVERIFY(waitFor([&] {
        atSecond += second.readAll();
        return atSecond.size() >= big.size();
    }, 60000));
    QVERIFY(atSecond == big);

    // The client's end closes the tunnel.
    first.close();
    QVERIFY(waitFor([&] { return !t1->isOpen(); }, 30000));

    server->close();
    QVERIFY(waitFor([&] { return server->state() == SshTcpIpForwardServer::ServerInactive; }, 30000));
    QList<int> seen;
    for (const QList<QVariant> &s : qAsConst(states))
        seen << s.at(0).toInt();
    QCOMPARE(seen, (QList<int>{SshTcpIpForwardServer::ServerRequesting, SshTcpIpForwardServer::ServerListening,
                               SshTcpIpForwardServer::ServerCancelling, SshTcpIpForwardServer::ServerInactive}));
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, server->port());
    QVERIFY(!late.waitForConnected(3000) || !late.waitForReadyRead(1000));
    QCOMPARE(arrivals.count(), 2);
}

void SshForwardTest::forwardingRefusedByServer()
{
    QVERIFY2(startServer(QStringLiteral("no")), qPrintable(m_error));
    PeerServer echo;
    SshConnection *c = connectNew();
    QCOMPARE(c->state(), SshConnection::Connected);

    const auto tunnel = c->createDirectTunnel("127.0.0.1", 40002, "127.0.0.1", echo.serverPort());
    QSignalSpy errors(tunnel.data(), &SshDirectTcpIpTunnel::error);
    QSignalSpy initialized(tunnel.data(), &SshDirectTcpIpTunnel::initialized);
    tunnel->initialize();
    QVERIFY(waitFor([&] { return !errors.isEmpty(); }, 30000));
    QVERIFY(initialized.isEmpty());
    // OpenSSH's own text for a refused open.
    QCOMPARE(errors.first().first().toString(), QStringLiteral("open failed"));
    QCOMPARE(tunnel->errorString(), QStringLiteral("open failed"));
    QCOMPARE(tunnel->write("x"), qint64(0));

    const auto server = c->createForwardServer("127.0.0.1", 0);
    server->initialize();
    QVERIFY(waitFor([&] { return server->state() != SshTcpIpForwardServer::ServerRequesting; }, 30000));
    QCOMPARE(server->state(), SshTcpIpForwardServer::ServerInactive);
    QCOMPARE(c->state(), SshConnection::Connected);

    QVERIFY2(startServer(QStringLiteral("yes")), qPrintable(m_error));
}

// Answers carry no name: each belongs to the oldest server still waiting.
void SshForwardTest::answersMatchWaitingServersInOrder()
{
    ChannelHarness h;
    const auto any = h.manager.createForwardServer("localhost", 0);
    const auto fixed = h.manager.createForwardServer("127.0.0.1", 8022);
    any->initialize();
    fixed->initialize();
    QCOMPARE(h.sent.size(), 2);
    QCOMPARE(h.sent.at(0), byte(80) + str("tcpip-forward") + boolean(true) + str("localhost") + u32(0));
    h.sent.clear();

    h.feed(81, u32(47123)); // the port the server chose
    QCOMPARE(any->state(), SshTcpIpForwardServer::ServerListening);
    QCOMPARE(any->port(), quint16(47123));
    QCOMPARE(fixed->state(), SshTcpIpForwardServer::ServerRequesting);
    h.feed(82, QByteArray());
    QCOMPARE(fixed->state(), SshTcpIpForwardServer::ServerInactive);
    QCOMPARE(errorOf([&] { h.feed(82, QByteArray()); }), QByteArray("Unexpected request failure packet."));

    // Cancelling asks for the port that was bound; any answer ends it.
    any->close();
    QCOMPARE(h.sent, QList<QByteArray>{byte(80) + str("cancel-tcpip-forward") + boolean(true)
                                       + str("localhost") + u32(47123)});
    QCOMPARE(any->state(), SshTcpIpForwardServer::ServerCancelling);
    h.feed(81, QByteArray());
    QCOMPARE(any->state(), SshTcpIpForwardServer::ServerInactive);
    QCOMPARE(errorOf([&] { h.feed(81, QByteArray()); }), QByteArray("Unexpected request success packet."));
    QCOMPARE(h.manager.nextLocalChannelId(), 0u);
}

void SshForwardTest::forwardedOpenFindsItsServer_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<quint32>("port");
    QTest::addColumn<int>("server"); // which listening server gets it; -1 none

    QTest::newRow("address and port as bound") << QByteArray("localhost") << 8022u << 1;
    QTest::newRow("exact address preferred over an earlier server") << QByteArray("127.0.0.1") << 8022u << 0;
    QTest::newRow("address spelled differently, same port") << QByteArray("::1") << 8022u << 0;
    QTest::newRow("port without a server: refused, reason 1") << QByteArray("127.0.0.1") << 8023u << -1;
}

void SshForwardTest::forwardedOpenFindsItsServer()
{
    QFETCH(QByteArray, address);
    QFETCH(quint32, port);
    QFETCH(int, server);

    ChannelHarness h;
    const QList<QSharedPointer<SshTcpIpForwardServer>> servers{
        h.manager.createForwardServer("127.0.0.1", 8022), h.manager.createForwardServer("localhost", 8022)};
    for (const auto &s : servers) {
        s->initialize();
        h.feed(81, QByteArray());
    }
    QSignalSpy arrivals0(servers.at(0).data(), &SshTcpIpForwardServer::newConnection);
    QSignalSpy arrivals1(servers.at(1).data(), &SshTcpIpForwardServer::newConnection);
    h.sent.clear();

    h.feed(90, str("forwarded-tcpip") + u32(31) + u32(0x100000) + u32(0x8000) + str(address) + u32(port)
                   + str("10.0.0.1") + u32(5555));
    if (server < 0) {
        QCOMPARE(h.sent, QList<QByteArray>{byte(92) + u32(31) + u32(1) + str("") + str("")});
        QCOMPARE(h.manager.channelCount(), 0);
        return;
    }
    QCOMPARE(h.sent, QList<QByteArray>{byte(91) + u32(31) + u32(0) + u32(0x1000000) + u32(0x8000)});
    QCOMPARE(arrivals0.count(), server == 0 ? 1 : 0);
    QCOMPARE(arrivals1.count(), server == 1 ? 1 : 0);
    const auto tunnel = servers.at(server)->nextPendingConnection();
    QVERIFY(tunnel && tunnel->isOpen());
    QCOMPARE(h.manager.channelCount(), 1);

    // Open at once, both ways; the server's EOF closes our side.
    h.sent.clear();
    QCOMPARE(tunnel->write("hello"), qint64(5));
    QCOMPARE(h.sent, QList<QByteArray>{byte(94) + u32(31) + str("hello")});
    h.data(0, "line\nrest");
    QVERIFY(tunnel->canReadLine());
    QCOMPARE(tunnel->bytesAvailable(), qint64(9));
    QCOMPARE(tunnel->readLine(), QByteArray("line\n"));
    QCOMPARE(tunnel->read(100), QByteArray("rest"));
    h.sent.clear();
    h.feed(96, u32(0));
    QCOMPARE(h.takeTypes(), (QList<int>{96, 97}));
    QCOMPARE(tunnel->write("late"), qint64(0));
    h.feed(97, u32(0));
    QCOMPARE(h.manager.channelCount(), 0);
    QTRY_VERIFY(!tunnel->isOpen());
}

void SshForwardTest::tunnelChannelRejectsReplies()
{
    ChannelHarness h;
    const auto tunnel = h.manager.createDirectTunnel("127.0.0.1", 1, "db.example", 5432);
    tunnel->initialize();
    QCOMPARE(h.sent, QList<QByteArray>{byte(90) + str("direct-tcpip") + u32(0) + u32(0x1000000)
                                       + u32(0x8000) + str("db.example") + u32(5432) + str("127.0.0.1")
                                       + u32(1)});
    QCOMPARE(tunnel->write("early"), qint64(0));
    h.confirm(0, 12);
    QCOMPARE(errorOf([&] { h.feed(99, u32(0)); }), QByteArray("Unexpected SSH_MSG_CHANNEL_SUCCESS message."));
    QCOMPARE(errorOf([&] { h.feed(100, u32(0)); }), QByteArray("Unexpected SSH_MSG_CHANNEL_FAILURE message."));
    // Extended data is dropped, not read.
    h.feed(95, u32(0) + u32(1) + str("secret"));
    QCOMPARE(tunnel->bytesAvailable(), qint64(0));
}

} // namespace tst_ssh_forward

using tst_ssh_forward::SshForwardTest;

QTEST_MAIN(SshForwardTest)
#include "tst_ssh_forward.moc"
