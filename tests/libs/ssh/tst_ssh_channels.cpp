// The channel layer without a server: the channel base's windows, handshakes
// and server requests, the channel manager's numbering, routing and refusals,
// and the remote process's start, output and end, all against a recording
// send facility and server messages written as keyless frames.
#include "support/channelharness.h"
#include "support/wirebuilder.h"

#include <libs/ssh/sshchannel.h>
#include <libs/ssh/sshexception.h>
#include <libs/ssh/sshincomingpacket.h>
#include <libs/ssh/sshremoteprocess.h>
#include <libs/ssh/sshremoteprocessprivate.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace tst_ssh_channels {

using namespace Ssh;
using namespace Ssh::Internal;
using namespace WireBuilder;

namespace {

// 16 MiB is both the window a session open announces and the amount one window adjust grants, so
// the tests use this one value for the limit and for the step.
const quint32 Mi16 = 0x1000000;

// A channel kind that takes its data at once and records what reaches it.
class TestChannel : public AbstractSshChannel
{
public:
    // The local id is fixed at 5, which is the recipient serverRequests() writes into its packet.
    // What the channel sends carries the server's id instead, 9 in the tests that use this class.
    TestChannel(SshSendFacility &f) : AbstractSshChannel(5, f) {}
    using AbstractSshChannel::openSessionChannel;
    using AbstractSshChannel::sendData;

    void handleChannelSuccess() override {}
    void handleChannelFailure() override {}
    // Counts runs of the success hook, so a test can tell a confirmation that reached the channel
    // kind (1) from one that came after closeChannel() and was not passed on (0).
    int opened = 0;
    // Ordinary and extended data land in one buffer, as both draw on the same window. In
    // localWindowAdjusts() 1 + 16777215 ordinary bytes and 1 extended byte add up to 16777217.
    QByteArray received;

private:
    void openSuccessHook() override { ++opened; }
    void openFailureHook(const QString &) override {}
    void dataHook(const QByteArray &data) override { received += data; }
    void handleChannelExtendedDataInternal(quint32, const QByteArray &data) override { received += data; }
    void handleExitStatus(const SshChannelExitStatus &) override {}
    void handleExitSignal(const SshChannelExitSignal &) override {}
    void closedHook() override {}
};

// Bytes from position 'from' of a stream whose byte i is i % 251, so that
// a piece out of place shows.
QByteArray streamBytes(int from, int count)
{
    // The buffer may start uninitialized because the loop writes each byte. With from = 250 and
    // count = 3 the bytes are 250, 0 and 1. A shift goes unseen only if it is a multiple of 251,
    // so a mistake by a whole packet of 1000 bytes or by a power of two shows.
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        bytes[i] = char((from + i) % 251);
    return bytes;
}

// The caller owns the returned packet; serverRequests() puts it into a QScopedPointer. The payload
// is framed without keys, so consumeData() can take it although no key exchange has run.
SshIncomingPacket *packetOf(const QByteArray &payload)
{
    auto *p = new SshIncomingPacket;
    QByteArray buffer = frame(payload);
    p->consumeData(buffer);
    return p;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name, which then runs once per row. Each
// test builds its own ChannelHarness, so ids start at 0 again and no state passes from one test to
// the next.
class SshChannelsTest : public QObject
{
    Q_OBJECT
private slots:
    void remoteWindowLimit();
    void localWindowAdjusts();
    void serverBreaksTheChannelLimits();
    void closeWhileOpening();
    void bufferedDataFollowsWindowAndPacketSize();
    void writesAndWindowsInTurnsKeepTheOrder();
    void serverRequests_data();
    void serverRequests();
    void idsAndUnknownChannels_data();
    void idsAndUnknownChannels();
    void serverOpensAreRefused_data();
    void serverOpensAreRefused();
    void openFailureEndsTheProcess();
    void startRequestsInOrder();
    void execReplyCrossingClose();
    void processEnds_data();
    void processEnds();
    void unreadOutputHoldsTheWindow();
    void outputReadInPiecesKeepsTheOrder();
};

void SshChannelsTest::remoteWindowLimit()
{
    ChannelHarness h;
    TestChannel c(h.facility);
    c.openSessionChannel();
    // The window starts 15 below the largest 32-bit value: 0xFFFFFFF0 + 0xF is exactly 0xFFFFFFFF
    // and still allowed. One more would wrap the counter to 0, so it has to be refused before the
    // sum is stored, which the unchanged size at the end shows.
    c.handleOpenSuccess(9, 0xFFFFFFF0u, 1024);
    QCOMPARE(errorOf([&] { c.handleWindowAdjust(0xF); }), QByteArray("none"));
    QCOMPARE(c.remoteWindowSize(), 0xFFFFFFFFu);
    QCOMPARE(errorOf([&] { c.handleWindowAdjust(1); }), QByteArray("Illegal window size requested."));
    QCOMPARE(c.remoteWindowSize(), 0xFFFFFFFFu);
}

void SshChannelsTest::localWindowAdjusts()
{
    ChannelHarness h;
    TestChannel c(h.facility);
    c.openSessionChannel();
    c.handleOpenSuccess(9, 1024, 1024);
    h.sent.clear();
    // One byte takes the window from 16777216 to 16777215, just under 16 MiB, and that is enough
    // for an adjust: 16777215 + 16777216 = 33554431.
    c.handleChannelData("x");
    QCOMPARE(h.sent, QList<QByteArray>{byte(93) + u32(9) + u32(Mi16)});
    QCOMPARE(c.localWindowSize(), 33554431u);
    h.sent.clear();
    // 33554431 - 16777215 leaves 16777216. The window is topped up only below 16 MiB, not at it,
    // so nothing may be sent here.
    c.handleChannelData(QByteArray(Mi16 - 1, 'y')); // down to exactly 16 MiB
    QVERIFY(h.sent.isEmpty());
    // Extended data counts against the same window: this single byte crosses the threshold and
    // brings the second adjust.
    c.handleChannelExtendedData(1, "z");
    QCOMPARE(h.takeTypes(), QList<int>{93});
    QCOMPARE(c.received.size(), int(Mi16) + 1);
}

// Data beyond the window the client gave, or a channel that could carry
// none, ends the connection (a protocol error), and none of it is taken.
void SshChannelsTest::serverBreaksTheChannelLimits()
{
    ChannelHarness h;
    {
        TestChannel c(h.facility);
        c.openSessionChannel();
        // With a maximum packet of 0 no data could ever be sent, so the confirmation is refused
        // before it changes anything: the state stays OpenRequested and the success hook does not
        // run.
        QCOMPARE(errorOf([&] { c.handleOpenSuccess(9, 1024, 0); }),
                 QByteArray("Server announced a maximum packet size of 0."));
        QCOMPARE(int(c.channelState()), int(AbstractSshChannel::OpenRequested));
        QCOMPARE(c.opened, 0);
    }
    TestChannel c(h.facility);
    c.openSessionChannel();
    c.handleOpenSuccess(9, 1024, 1024);
    h.sent.clear();
    const QByteArray beyond = "Server sent more data than the channel's window allows.";
    // One byte too many, 16777217 against a window of 16777216. The message is refused as a whole
    // rather than cut to the part that would fit, and the window is not charged for it.
    QCOMPARE(errorOf([&] { c.handleChannelData(QByteArray(Mi16 + 1, 'a')); }), beyond);
    QVERIFY(c.received.isEmpty());
    QCOMPARE(c.localWindowSize(), Mi16);
    QVERIFY(h.sent.isEmpty());

    // After EOF the window is 0: any later data is beyond it.
    c.handleChannelEof();
    QCOMPARE(c.localWindowSize(), 0u);
    QCOMPARE(errorOf([&] { c.handleChannelData("late"); }), beyond);
    QCOMPARE(errorOf([&] { c.handleChannelExtendedData(1, "late"); }), beyond);
    QVERIFY(c.received.isEmpty());
    QVERIFY(h.sent.isEmpty());
}

void SshChannelsTest::closeWhileOpening()
{
    ChannelHarness h;
    {
        TestChannel c(h.facility);
        c.openSessionChannel();
        QCOMPARE(h.takeTypes(), QList<int>{90});
        QVERIFY(c.isReplyTimerActive());
        // Before the confirmation the client does not know the server's channel id and cannot
        // address an EOF or CLOSE. The close is therefore only remembered, and both messages go
        // out once handleOpenSuccess() brings the id.
        c.closeChannel();
        QVERIFY(h.sent.isEmpty());
        c.handleOpenSuccess(9, 1024, 1024);
        // The owner gave up before the channel opened, so the late confirmation must not be
        // reported as a success.
        QCOMPARE(c.opened, 0);
        QCOMPARE(h.takeTypes(), QList<int>({96, 97}));
        QCOMPARE(int(c.channelState()), int(AbstractSshChannel::CloseRequested));
        // The server's CLOSE completes it without a second EOF or CLOSE.
        c.handleChannelClose();
        QVERIFY(h.sent.isEmpty());
        QCOMPARE(int(c.channelState()), int(AbstractSshChannel::Closed));
        // Once both sides have closed, the channel has ended and a further CLOSE is a protocol
        // error, unlike the first one, which was the awaited answer.
        QCOMPARE(errorOf([&] { c.handleChannelClose(); }),
                 QByteArray("Unexpected SSH_MSG_CHANNEL_CLOSE message."));
    }
    {
        TestChannel c(h.facility);
        c.openSessionChannel();
        c.closeChannel();
        // The server may refuse an open that the client has given up in the meantime. That is an
        // ordinary answer to the request and must not throw.
        QCOMPARE(errorOf([&] { c.handleOpenFailure("late"); }), QByteArray("none"));
        h.sent.clear();
    }
    {
        // An open channel closed twice says EOF and CLOSE once.
        TestChannel c(h.facility);
        c.openSessionChannel();
        c.handleOpenSuccess(9, 1024, 1024);
        QCOMPARE(c.opened, 1);
        h.sent.clear();
        c.closeChannel();
        c.closeChannel();
        QCOMPARE(h.sent, QList<QByteArray>({byte(96) + u32(9), byte(97) + u32(9)}));
        QCOMPARE(errorOf([&] { c.handleOpenSuccess(9, 1, 1); }),
                 QByteArray("none")); // CloseRequested accepts a (late) confirmation
    }
}

void SshChannelsTest::bufferedDataFollowsWindowAndPacketSize()
{
    ChannelHarness h;
    TestChannel c(h.facility);
    c.openSessionChannel();
    // Data written before the channel is open is kept. The confirmation does not push it out by
    // itself: the empty write further down still finds the whole window of 7 unused.
    c.sendData("0123456789");
    c.handleOpenSuccess(9, 7, 3);
    h.sent.clear();
    c.sendData(QByteArray()); // the next write sends what the window allows
    // The window of 7 is spent in pieces of at most 3, the server's packet limit: 3 + 3 + 1. The
    // last three digits stay buffered with the window at 0.
    QCOMPARE(h.sent, QList<QByteArray>({byte(94) + u32(9) + str("012"), byte(94) + u32(9) + str("345"),
                                        byte(94) + u32(9) + str("6")}));
    h.sent.clear();
    // An adjust sends buffered data without another write. The 100 granted bytes pay for "789",
    // which leaves 97.
    c.handleWindowAdjust(100);
    QCOMPARE(h.sent, QList<QByteArray>({byte(94) + u32(9) + str("789")}));
    QCOMPARE(c.remoteWindowSize(), 97u);
}

// Writes and window adjusts of many sizes, in turns: fifty turns whose windows
// fall behind the writes and leave data over, then fifty that catch up, and so
// on. After every turn exactly as much has gone out as the window allows, the
// written bytes in order, in packets of at most the server's maximum size.
void SshChannelsTest::writesAndWindowsInTurnsKeepTheOrder()
{
    ChannelHarness h;
    TestChannel c(h.facility);
    c.openSessionChannel();
    // Opening with a window of 0 means that the adjusts alone give credit, so 'granted' can count
    // them from 0 and be compared directly with what arrived.
    c.handleOpenSuccess(9, 0, 1000);
    h.sent.clear();
    QByteArray written;
    QByteArray arrived;
    qint64 granted = 0;
    for (int turn = 0; turn < 300; ++turn) {
        // The multiplications scatter the sizes but repeat on each run. In turn 1, 7919 % 5000 =
        // 2919 bytes are written and 104729 % 3000 = 2729 are granted, so 2729 go out as 1000 +
        // 1000 + 729 and 190 wait for a later turn.
        const QByteArray chunk = streamBytes(written.size(), turn * 7919 % 5000);
        c.sendData(chunk);
        written += chunk;
        const quint32 adjust = quint32(turn * 104729 % ((turn / 50) % 2 == 0 ? 3000 : 7000));
        // Turn 0 gives 0, and no adjust is made for it.
        if (adjust > 0) {
            c.handleWindowAdjust(adjust);
            granted += adjust;
        }
        const int before = arrived.size();
        for (const QByteArray &p : qAsConst(h.sent)) {
            // A data message is the type byte, a 4-byte channel id and a 4-byte length, so the
            // content starts at byte 9 and the size without those 9 is what the packet limit
            // applies to.
            QCOMPARE(p.left(5), byte(94) + u32(9));
            QVERIFY(p.size() - 9 <= 1000);
            arrived += p.mid(9);
        }
        h.sent.clear();
        // The smaller of the two totals is exact in both directions: less would mean data held
        // back although the window allowed it, more would mean that the window was overrun.
        QCOMPARE(arrived.size(), int(qMin(qint64(written.size()), granted)));
        QVERIFY(arrived.mid(before) == written.mid(before, arrived.size() - before));
    }
}

void SshChannelsTest::serverRequests_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("wantReply");
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<bool>("warns");
    QTest::addColumn<QList<int>>("sent");
    // RFC 4254 has the exit messages sent without asking for a reply. One that asks is treated as
    // malformed and throws, so no failure message is sent either.
    QTest::newRow("exit-status wanting a reply is malformed")
        << QByteArray("exit-status") << true << u32(3) << QByteArray("Invalid exit-status packet.") << false
        << QList<int>();
    QTest::newRow("exit-signal wanting a reply is malformed")
        << QByteArray("exit-signal") << true << str("KILL") + boolean(false) + str("") + str("")
        << QByteArray("Invalid exit-signal packet.") << false << QList<int>();
    QTest::newRow("OpenSSH end of write: silent") << QByteArray("eow@openssh.com") << false << QByteArray()
                                                   << QByteArray("none") << false << QList<int>();
    // A server may send this to see whether the client is alive; any answer will do, so the
    // refusal (type 100) is enough.
    QTest::newRow("keep-alive wanting a reply is refused")
        << QByteArray("keepalive@openssh.com") << true << QByteArray() << QByteArray("none") << true
        << QList<int>{100};
    QTest::newRow("unknown without reply: warning only") << QByteArray("x-unknown") << false << QByteArray()
                                                        << QByteArray("none") << true << QList<int>();
}

void SshChannelsTest::serverRequests()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, wantReply);
    QFETCH(QByteArray, rest);
    QFETCH(QByteArray, error);
    QFETCH(bool, warns);
    QFETCH(QList<int>, sent);
    ChannelHarness h;
    TestChannel c(h.facility);
    c.openSessionChannel();
    c.handleOpenSuccess(9, 1024, 1024);
    h.sent.clear();
    // The expected warning has to be announced before the call that logs it. Qt Test also fails
    // the row if the message never comes, so this checks the warning as well as hiding it.
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Ignoring unknown request type '" + type + "'"));
    QScopedPointer<SshIncomingPacket> p(packetOf(byte(98) + u32(5) + str(type) + boolean(wantReply) + rest));
    QCOMPARE(errorOf([&] { c.handleChannelRequest(*p); }), error);
    QCOMPARE(h.takeTypes(), sent);
    if (!sent.isEmpty())
        QCOMPARE(h.sent.isEmpty(), true);
}

void SshChannelsTest::idsAndUnknownChannels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("rest");
    // True where the message for an unknown id must throw. EOF and CLOSE are the exceptions, as
    // they can cross with the channel's end on the client's side.
    QTest::addColumn<bool>("strict");
    QTest::newRow("window adjust") << 93 << u32(10) << true;
    QTest::newRow("data") << 94 << str("x") << true;
    QTest::newRow("extended data") << 95 << u32(1) + str("x") << true;
    QTest::newRow("request") << 98 << str("exit-status") + boolean(false) + u32(0) << true;
    QTest::newRow("success") << 99 << QByteArray() << true;
    QTest::newRow("failure") << 100 << QByteArray() << true;
    QTest::newRow("open confirmation") << 91 << u32(1) + u32(2) + u32(3) << true;
    QTest::newRow("eof: ignored") << 96 << QByteArray() << false;
    QTest::newRow("close: ignored") << 97 << QByteArray() << false;
}

void SshChannelsTest::idsAndUnknownChannels()
{
    QFETCH(int, type);
    QFETCH(QByteArray, rest);
    QFETCH(bool, strict);
    ChannelHarness h;
    auto a = h.manager.createRemoteProcess("a");
    auto b = h.manager.createRemoteShell();
    QCOMPARE(h.manager.channelCount(), 2);
    a->start();
    h.confirm(0, 40);
    h.feed(97, u32(0)); // closed by the server: id 0 is gone for good
    QCOMPARE(h.manager.channelCount(), 1);
    // Ids count upwards and are not reused: the first two channels took 0 and 1, and although 0 is
    // free again, the third gets 2. A late message for the closed channel can thus not reach a new
    // one.
    auto c = h.manager.createRemoteProcess("c");
    QCOMPARE(SshRemoteProcessPrivate::channelOf(c.data())->localChannelId(), 2u);
    QCOMPARE(SshRemoteProcessPrivate::channelOf(b.data())->localChannelId(), 1u);

    // Id 0 was in use and has been removed, id 7 was never given out. Both must be treated alike.
    for (const quint32 id : {0u, 7u}) {
        try {
            h.feed(quint8(type), u32(id) + rest);
            // Reached only if feed() did not throw, which is right for the lenient rows alone; the
            // catch block makes the opposite check.
            QVERIFY2(!strict, "an unknown channel id must end the connection");
        } catch (const SshServerException &e) {
            QVERIFY(strict);
            QCOMPARE(e.message(), QByteArray("Invalid channel id."));
            QCOMPARE(e.userText(), QStringLiteral("Invalid channel id %1").arg(id));
            QCOMPARE(e.reason(), 2);
        }
    }
    QCOMPARE(h.manager.channelCount(), 2);
}

void SshChannelsTest::serverOpensAreRefused_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<quint32>("reason");
    QTest::newRow("session: unknown type") << QByteArray("session") << QByteArray() << 3u;
    QTest::newRow("direct-tcpip: unknown type")
        << QByteArray("direct-tcpip") << str("h") + u32(1) + str("o") + u32(2) << 3u;
    QTest::newRow("forwarded-tcpip without a listening server")
        << QByteArray("forwarded-tcpip") << str("127.0.0.1") + u32(8080) + str("10.0.0.1") + u32(5555) << 1u;
}

void SshChannelsTest::serverOpensAreRefused()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, rest);
    QFETCH(quint32, reason);
    ChannelHarness h;
    // 77 is the server's own id for the channel, so the refusal must be addressed to it. In RFC
    // 4254 reason 1 is "administratively prohibited" and 3 is "unknown channel type".
    h.feed(90, str(type) + u32(77) + u32(Mi16) + u32(32768) + rest);
    QCOMPARE(h.sent, QList<QByteArray>{byte(92) + u32(77) + u32(reason) + str("") + str("")});
    QCOMPARE(h.manager.channelCount(), 0);
    // A refused open uses up no local id, so the client's own first channel still gets 0.
    QCOMPARE(h.manager.nextLocalChannelId(), 0u);

    // An X11 channel that was not asked for is not merely refused: it throws, which ends the
    // connection.
    QCOMPARE(errorOf([&] { h.feed(90, str("x11") + u32(78) + u32(Mi16) + u32(32768) + str("::1") + u32(1)); }),
             QByteArray("Server attempted to open an unrequested X11 channel."));
}

void SshChannelsTest::openFailureEndsTheProcess()
{
    ChannelHarness h;
    auto proc = h.manager.createRemoteProcess("true");
    // Watches the object without owning it. When the caller's shared pointer is cleared below, it
    // must be destroyed, which shows that the manager kept no reference after the failed open.
    QPointer<SshRemoteProcess> watch(proc.data());
    QSignalSpy closed(proc.data(), &SshRemoteProcess::closed);
    proc->start();
    h.feed(92, u32(0) + u32(1) + str("administratively prohibited") + str(""));
    QCOMPARE(h.manager.channelCount(), 0);
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), int(SshRemoteProcess::FailedToStart));
    QCOMPARE(proc->errorString(), QStringLiteral("administratively prohibited"));
    proc.clear();
    QVERIFY(watch.isNull());
    // A second failure for the removed id is a protocol error.
    QCOMPARE(errorOf([&] { h.feed(92, u32(0) + u32(1) + str("") + str("")); }), QByteArray("Invalid channel id."));
}

void SshChannelsTest::startRequestsInOrder()
{
    ChannelHarness h;
    auto proc = h.manager.createRemoteProcess("env");
    proc->addToEnvironment("ORVEL_A", "1");
    proc->addToEnvironment("ORVEL_B", "2");
    proc->requestTerminal(SshPseudoTerminal("vt100", 24, 80));
    proc->start();
    proc->addToEnvironment("ORVEL_C", "3"); // too late: ignored
    QCOMPARE(h.sent, QList<QByteArray>{byte(90) + str("session") + u32(0) + u32(Mi16) + u32(0x8000)});
    h.sent.clear();
    h.confirm(0, 12);
    // Only the exec request asks for a reply, so the one answer that comes back can belong to
    // nothing else. The terminal was given as 24 rows and 80 columns, but the message has the
    // columns first, then two pixel sizes of 0 and a mode list holding just its end byte.
    QCOMPARE(h.sent, QList<QByteArray>({byte(98) + u32(12) + str("env") + boolean(false) + str("ORVEL_A") + str("1"),
                                        byte(98) + u32(12) + str("env") + boolean(false) + str("ORVEL_B") + str("2"),
                                        byte(98) + u32(12) + str("pty-req") + boolean(false) + str("vt100") + u32(80)
                                            + u32(24) + u32(0) + u32(0) + str(QByteArray(1, 0)),
                                        byte(98) + u32(12) + str("exec") + boolean(true) + str("env")}));
    h.sent.clear();

    auto shell = h.manager.createRemoteShell();
    shell->start();
    h.confirm(1, 13);
    // The shell sends two channel requests after its open, although no terminal was set for it
    // here.
    QCOMPARE(h.takeTypes(), QList<int>({90, 98, 98}));
}

void SshChannelsTest::execReplyCrossingClose()
{
    ChannelHarness h;
    auto proc = h.manager.createRemoteProcess("sleep 1");
    QSignalSpy closed(proc.data(), &SshRemoteProcess::closed);
    QSignalSpy timeout(&h.manager, &SshChannelManager::timeout);
    proc->start();
    h.confirm(0, 3);
    QVERIFY(SshRemoteProcessPrivate::channelOf(proc.data())->isReplyTimerActive());
    // The CLOSE comes while the exec request is still unanswered. The reply timer must stop with
    // it, or it would later report a timeout for a channel that has ended. As no success was seen,
    // the process counts as not started.
    h.feed(97, u32(0));
    QVERIFY(!SshRemoteProcessPrivate::channelOf(proc.data())->isReplyTimerActive());
    QCOMPARE(h.manager.channelCount(), 0);
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), int(SshRemoteProcess::FailedToStart));
    QVERIFY(!proc->errorString().isEmpty());
    QCOMPARE(timeout.size(), 0);
}

void SshChannelsTest::processEnds_data()
{
    QTest::addColumn<QByteArray>("endRequest");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("errorString");
    QTest::newRow("exit-status 3") << QByteArray(str("exit-status") + boolean(false) + u32(3))
                                   << int(SshRemoteProcess::NormalExit) << 3 << int(SshRemoteProcess::NoSignal)
                                   << QString();
    // A channel that closes without any exit message still ends as a normal exit with code 0.
    QTest::newRow("no exit message") << QByteArray() << int(SshRemoteProcess::NormalExit) << 0
                                     << int(SshRemoteProcess::NoSignal) << QString();
    QTest::newRow("KILL") << QByteArray(str("exit-signal") + boolean(false) + str("KILL") + boolean(false) + str("")
                                        + str(""))
                          << int(SshRemoteProcess::CrashExit) << 0 << int(SshRemoteProcess::KillSignal)
                          << QStringLiteral("Process killed by signal");
    // A name with no matching enum value is still a crash: the exit status says so, while the
    // signal stays NoSignal.
    QTest::newRow("signal name outside RFC 4254's list")
        << QByteArray(str("exit-signal") + boolean(false) + str("SIG@openssh.com") + boolean(true) + str("")
                      + str(""))
        << int(SshRemoteProcess::CrashExit) << 0 << int(SshRemoteProcess::NoSignal)
        << QStringLiteral("Process killed by signal");
}

void SshChannelsTest::processEnds()
{
    QFETCH(QByteArray, endRequest);
    QFETCH(int, exitStatus);
    QFETCH(int, exitCode);
    QFETCH(int, signal);
    QFETCH(QString, errorString);
    ChannelHarness h;
    auto proc = h.manager.createRemoteProcess("x");
    auto other = h.manager.createRemoteProcess("y");
    QSignalSpy started(proc.data(), &SshRemoteProcess::started);
    QSignalSpy closed(proc.data(), &SshRemoteProcess::closed);
    QSignalSpy out(proc.data(), &SshRemoteProcess::readyReadStandardOutput);
    QSignalSpy readyRead(proc.data(), &SshRemoteProcess::readyRead);
    proc->start();
    other->start();
    h.confirm(0, 3);
    h.confirm(1, 4);
    h.feed(99, u32(0));
    h.feed(99, u32(1));
    QTRY_COMPARE(started.size(), 1);
    QVERIFY(proc->isRunning());
    // Chosen before any data comes, because readyRead() follows the chosen channel only: output
    // and error data both arrive, yet the signal is counted once.
    proc->setReadChannel(QProcess::StandardError);
    h.data(0, "out\n");
    h.feed(95, u32(0) + u32(1) + str("err\n"));
    QTRY_COMPARE(out.size(), 1);
    QCOMPARE(readyRead.size(), 1); // for standard error only
    // Reading the standard output by name must leave the chosen channel alone, so that readAll()
    // afterwards still returns the error text.
    QCOMPARE(proc->readAllStandardOutput(), QByteArray("out\n"));
    QCOMPARE(int(proc->readChannel()), int(QProcess::StandardError));
    QCOMPARE(proc->readAll(), QByteArray("err\n"));
    if (!endRequest.isEmpty())
        h.feed(98, u32(0) + endRequest);
    h.feed(96, u32(0));
    h.feed(97, u32(0));
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), exitStatus);
    QCOMPARE(proc->exitCode(), exitCode);
    QCOMPARE(int(proc->exitSignal()), signal);
    // Where no text is expected, the row only rules out the signal text, since the error string
    // need not be empty.
    if (errorString.isEmpty())
        QVERIFY(proc->errorString() != QStringLiteral("Process killed by signal"));
    else
        QCOMPARE(proc->errorString(), errorString);
    // The other process on the connection runs on.
    QVERIFY(other->isRunning());
    QCOMPARE(h.manager.channelCount(), 1);
}

// Output the reader has not taken holds the server's window: at most 32 MiB
// wait unread, and taking them lets the server send on.
void SshChannelsTest::unreadOutputHoldsTheWindow()
{
    ChannelHarness h;
    auto proc = h.manager.createRemoteProcess("cat big");
    proc->start();
    h.confirm(0, 3);
    h.feed(99, u32(0));
    h.sent.clear();
    const QByteArray chunk(1 << 20, 'd');
    // Sixteen pieces of 1 MiB use up the window of 16 MiB. Unlike TestChannel, which takes its
    // data at once, the process gives no window back while its output is unread.
    for (int i = 0; i < 16; ++i)
        h.data(0, chunk);
    QVERIFY(h.sent.isEmpty()); // 16 MiB unread: the window is used up
    QCOMPARE(SshRemoteProcessPrivate::channelOf(proc.data())->localWindowSize(), 0u);
    QCOMPARE(errorOf([&] { h.data(0, "beyond"); }),
             QByteArray("Server sent more data than the channel's window allows."));
    QCOMPARE(proc->bytesAvailable(), qint64(16) << 20);

    // Taking some output is enough to bring a full adjust: 16777216 - 1000 bytes are still unread
    // and the window is 16777216 again.
    QCOMPARE(proc->read(1000).size(), 1000);
    QCOMPARE(h.sent, QList<QByteArray>{byte(93) + u32(3) + u32(Mi16)});
    h.sent.clear();
    for (int i = 0; i < 16; ++i)
        h.data(0, chunk);
    QVERIFY(h.sent.isEmpty());
    // After sixteen more pieces 33553432 bytes are unread and the window is 0, just under the
    // limit of 33554432.
    QVERIFY(quint64(proc->bytesAvailable()) + SshRemoteProcessPrivate::channelOf(proc.data())->localWindowSize() <= 32u << 20);
    QCOMPARE(proc->readAll().size(), (32 << 20) - 1000);
    QCOMPARE(h.takeTypes(), QList<int>{93});
}

// Output read in pieces of many sizes and by lines while more arrives: the
// reader gets the bytes in order, and bytesAvailable() and canReadLine()
// follow what is left.
void SshChannelsTest::outputReadInPiecesKeepsTheOrder()
{
    ChannelHarness h;
    auto proc = h.manager.createRemoteProcess("cat");
    proc->start();
    h.confirm(0, 3);
    h.feed(99, u32(0));
    QByteArray fed;
    QByteArray taken;
    for (int turn = 0; turn < 300; ++turn) {
        const QByteArray chunk = streamBytes(fed.size(), turn * 7919 % 3000);
        h.data(0, chunk);
        fed += chunk;
        QCOMPARE(proc->bytesAvailable(), qint64(fed.size() - taken.size()));
        // Searching from taken.size() covers the unread part only; line feeds already read must
        // not count.
        QCOMPARE(proc->canReadLine(), fed.indexOf('\n', taken.size()) >= 0);
        const int before = taken.size();
        // Every fifth turn reads a line, the others up to a scattered size that is at times more
        // than there is: in turn 1 up to 2229 of 1919 bytes. Byte value 10, the line feed, comes
        // once in each 251 bytes of the stream.
        taken += turn % 5 == 4 ? proc->readLine() : proc->read(turn * 104729 % 2500);
        QVERIFY(taken.mid(before) == fed.mid(before, taken.size() - before));
    }
    taken += proc->readAll();
    QCOMPARE(taken.size(), fed.size());
    QVERIFY(taken == fed);
    QVERIFY(proc->atEnd());
}

} // namespace tst_ssh_channels

using tst_ssh_channels::SshChannelsTest;

// Gives the tests an event loop for timers and queued signals without needing a display.
QTEST_GUILESS_MAIN(SshChannelsTest)
#include "tst_ssh_channels.moc"
