// Wire types, binary packet framing, message parsers and builders, and
// algorithm negotiation, checked byte for byte and against a Python decoder.
#include "support/wirebuilder.h"

#include <libs/ssh/sshalgorithmlists.h>
#include <libs/ssh/sshincomingpacket.h>
#include <libs/ssh/sshoutgoingpacket.h>
#include <libs/ssh/sshpacketparser.h>
#include <libs/ssh/sshsendfacility.h>

#include <botan/mac.h>
#include <botan/rng.h>
#include <botan/stream_cipher.h>

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <thread>

namespace tst_ssh_wire {

using namespace Ssh::Internal;
using namespace WireBuilder;

namespace {

// The digits come out in lower case, while bigHex below gives upper case, so a test that compares
// the two has to convert one side, as keyExchangeReply does with toUpper().
QString hex(const QByteArray &b) { return QString::fromLatin1(b.toHex()); }

// Botan writes whole bytes, so the expected texts carry leading zeros: 65537 reads "010001" and
// zero reads "00".
QString bigHex(const Botan::BigInt &n) { return QString::fromStdString(n.to_hex_string()); }

// Reads one field of the given kind and describes it, or "throws".
QString readField(const QByteArray &data, quint32 offset, const QString &kind)
{
    // Just the parse exception is turned into a result. Anything else a reader throws escapes and
    // fails the test run, so a wrong exception type can't pass as "throws".
    try {
        // The readers move this copy forward, so its distance from the start at the end is the
        // number of bytes consumed. A string "abc" gives +7: four length bytes and three
        // characters.
        quint32 off = offset;
        QString value;
        if (kind == "bool")
            value = SshPacketParser::readBool(data, &off) ? "true" : "false";
        else if (kind == "u32")
            value = QString::number(SshPacketParser::readUint32(data, &off));
        else if (kind == "u64")
            value = QString::number(SshPacketParser::readUint64(data, &off));
        else if (kind == "string")
            value = hex(SshPacketParser::readString(data, &off));
        else if (kind == "user")
            value = SshPacketParser::readUserString(data, &off);
        else if (kind == "mpint")
            value = bigHex(SshPacketParser::readBigInt(data, &off));
        else if (kind == "namelist") {
            const SshNameList list = SshPacketParser::readNameList(data, &off);
            QStringList names;
            for (const QByteArray &n : list.names)
                names << QString::fromLatin1(n);
            // The count stands in front because joining hides empty names at the edges. For "a,,b"
            // the result is 3:[a||b]@8, where 8 is the original length: four length bytes plus the
            // four characters of the text.
            value = QString("%1:[%2]@%3").arg(names.size()).arg(names.join('|')).arg(list.originalLength);
        }
        return value + QString(" +%1").arg(off - offset);
    } catch (const SshPacketParseException &) {
        return "throws";
    }
}

// Feeds a frame to a fresh packet; the packet must complete.
struct Held
{
    // The parsers work on a completed packet, so this holds one together with the frame it was fed
    // from. An explicit padding, like the 200 in incomingPayloadAndPadding, becomes the padding
    // length of the frame.
    SshIncomingPacket packet;
    explicit Held(const QByteArray &payload, int padding = -1)
    {
        // consumeData removes the bytes it takes from its argument, so it needs a named buffer
        // that it may change.
        QByteArray buffer = frame(payload, padding);
        packet.consumeData(buffer);
    }
};

// Joining with commas gives back the text of the list as it stood on the wire, so expected lines
// can be written like the input. The original length is left out here and checked by the
// fieldReaders rows.
QString describeNames(const SshNameList &l)
{
    QStringList names;
    for (const QByteArray &n : l.names)
        names << QString::fromLatin1(n);
    return names.join(',');
}

// One canonical line per parser result.
QString describe(const QString &parser, const SshIncomingPacket &p)
{
    // The name selects which extract method runs. A malformed message makes that method throw, and
    // the exception passes through here to parseOrError, which turns it into text.
    if (parser == "kexinit") {
        const SshKeyExchangeInit k = p.extractKeyExchangeInitData();
        // The cookie is raw bytes without a terminator, so it is taken with its length of 16.
        // Twelve parts are joined: cookie, ten lists and the flag. Two empty language lists
        // therefore show as three semicolons in a row before "follows".
        return QStringList{hex(QByteArray(k.cookie, 16)), describeNames(k.keyAlgorithms),
                           describeNames(k.serverHostKeyAlgorithms),
                           describeNames(k.encryptionAlgorithmsClientToServer),
                           describeNames(k.encryptionAlgorithmsServerToClient),
                           describeNames(k.macAlgorithmsClientToServer),
                           describeNames(k.macAlgorithmsServerToClient),
                           describeNames(k.compressionAlgorithmsClientToServer),
                           describeNames(k.compressionAlgorithmsServerToClient),
                           describeNames(k.languagesClientToServer),
                           describeNames(k.languagesServerToClient),
                           k.firstKexPacketFollows ? "follows" : "alone"}
            .join(';');
    }
    if (parser == "disconnect") {
        const SshDisconnect d = p.extractDisconnect();
        // Description and language go into one arg() call, which replaces both markers in a single
        // pass. With chained calls a "%3" inside the text sent by the server would itself be
        // replaced.
        return QString("%1;%2;%3").arg(d.reasonCode).arg(d.description, QString(d.language));
    }
    if (parser == "unimplemented")
        return QString::number(p.extractUnimplementedSeqNr());
    if (parser == "debug") {
        const SshDebug d = p.extractDebug();
        return QString("%1;%2;%3").arg(d.display).arg(d.message, QString(d.language));
    }
    if (parser == "banner") {
        const SshUserAuthBanner b = p.extractUserAuthBanner();
        return b.message + ';' + b.language;
    }
    // Message number 60 is shared by the public key and the keyboard-interactive methods. The
    // packet can't tell which is meant, so the caller has to pick the parser, here by name and in
    // a session by the method in progress.
    if (parser == "pkok") {
        const SshUserAuthPkOkPacket k = p.extractUserAuthPkOk();
        return k.algoName + ';' + hex(k.keyBlob);
    }
    if (parser == "inforequest") {
        const SshUserAuthInfoRequestPacket r = p.extractUserAuthInfoRequest();
        QStringList echos;
        for (bool e : r.echos)
            echos << (e ? "echo" : "noecho");
        // Prompts and echo flags are listed separately, in the same order, so a shift between the
        // two shows up. With no prompts both parts are empty and the whole line is ";;;;" if the
        // other fields are empty too.
        return QString("%1;%2;%3;%4;%5").arg(r.name, r.instruction, QString(r.languageTag),
                                             r.prompts.join('|'), echos.join('|'));
    }
    if (parser == "requestsuccess")
        return QString::number(p.extractRequestSuccess());
    if (parser == "channelopen") {
        const SshChannelOpenGeneric o = p.extractChannelOpen();
        // The three common numbers appear in wire order: sender channel, window size, maximum
        // packet size. What follows them is kept as undecoded bytes, since its layout depends on
        // the channel type.
        return QString("%1;%2;%3;%4;%5").arg(QString(o.channelType)).arg(o.commonData[0])
            .arg(o.commonData[1]).arg(o.commonData[2]).arg(hex(o.typeSpecificData));
    }
    if (parser == "forwardedtcpip") {
        // Parsing runs in two stages: the generic open first, then its type-specific bytes. Both
        // stages report the same error text, so a cut anywhere in the message can be matched
        // against one expected line.
        const SshChannelOpenForwardedTcpIp o =
            SshIncomingPacket::extractChannelOpenForwardedTcpIp(p.extractChannelOpen());
        return QString("%1;%2;%3;%4:%5;%6:%7").arg(o.remoteChannel).arg(o.remoteWindowSize)
            .arg(o.remoteMaxPacketSize).arg(QString(o.remoteAddress)).arg(o.remotePort)
            .arg(QString(o.originatorAddress)).arg(o.originatorPort);
    }
    if (parser == "x11") {
        const SshChannelOpenX11 o = SshIncomingPacket::extractChannelOpenX11(p.extractChannelOpen());
        return QString("%1;%2;%3;%4:%5").arg(o.remoteChannel).arg(o.remoteWindowSize)
            .arg(o.remoteMaxPacketSize).arg(QString(o.originatorAddress)).arg(o.originatorPort);
    }
    if (parser == "openfailure") {
        // The first number on the wire is the recipient's channel. Seen from this side that is our
        // own number, hence localChannel, here and in the other messages the server addresses to a
        // channel.
        const SshChannelOpenFailure f = p.extractChannelOpenFailure();
        return QString("%1;%2;%3;%4").arg(f.localChannel).arg(f.reasonCode)
            .arg(f.reasonString, QString(f.language));
    }
    if (parser == "openconfirmation") {
        const SshChannelOpenConfirmation c = p.extractChannelOpenConfirmation();
        return QString("%1;%2;%3;%4").arg(c.localChannel).arg(c.remoteChannel)
            .arg(c.remoteWindowSize).arg(c.remoteMaxPacketSize);
    }
    if (parser == "windowadjust") {
        const SshChannelWindowAdjust w = p.extractWindowAdjust();
        return QString("%1;%2").arg(w.localChannel).arg(w.bytesToAdd);
    }
    if (parser == "data") {
        const SshChannelData d = p.extractChannelData();
        return QString("%1;%2").arg(d.localChannel).arg(hex(d.data));
    }
    if (parser == "extendeddata") {
        const SshChannelExtendedData d = p.extractChannelExtendedData();
        return QString("%1;%2;%3").arg(d.localChannel).arg(d.type).arg(hex(d.data));
    }
    if (parser == "requesttype")
        return QString(p.extractChannelRequestType());
    if (parser == "exitstatus") {
        const SshChannelExitStatus s = p.extractChannelExitStatus();
        return QString("%1;%2").arg(s.localChannel).arg(s.exitStatus);
    }
    if (parser == "exitsignal") {
        const SshChannelExitSignal s = p.extractChannelExitSignal();
        return QString("%1;%2;%3;%4;%5").arg(s.localChannel).arg(QString(s.signal))
            .arg(s.coreDumped).arg(s.error, QString(s.language));
    }
    if (parser == "recipient")
        return QString::number(p.extractRecipientChannel());
    // A misspelt parser name in a table ends here and fails the comparison, instead of yielding an
    // empty string that might match.
    return "unknown parser";
}

// Frames the payload, lets describe() parse it and returns either the canonical line or the error
// as text. One string column can thus hold the expected result of good and bad messages alike.
QString parseOrError(const QString &parser, const QByteArray &payload)
{
    // The packet is built outside the try block, so an exception from the framing isn't mistaken
    // for a parser's rejection. It escapes and fails the row.
    Held held(payload);
    if (!held.packet.isComplete())
        return "incomplete";
    try {
        return describe(parser, held.packet);
    } catch (const SshServerException &e) {
        // The reason is the SSH disconnect code: 2 for a protocol error, 3 for a failed key
        // exchange. The text compared is what(), whereas the framing and negotiation tests compare
        // userText().
        return QString("error %1: %2").arg(e.reason()).arg(QString::fromLatin1(e.what()));
    }
}

// One well-formed message with its expected description, and the error expected when it is
// damaged. The fields are kept apart instead of joined so that parsers_data() can cut each of them
// in turn.
struct MessageCase
{
    const char *parser;
    quint8 number;
    QList<QByteArray> fields;
    QString expected;
    // One text for the whole message: whichever field is cut short, the parser must report the
    // same error.
    QString error;
};

// Adding a message means adding a row here; parsers_data() derives the cut variants from it. The
// last field of a row must be one the parser reads, unless the parser is named in the exception
// made there.
QList<MessageCase> messageCases()
{
    const QByteArray cookie("0123456789abcdef");
    QList<QByteArray> kexFields{cookie};
    // The lists differ between the two directions for ciphers, MACs and compression, so a parser
    // that swaps client-to-server with server-to-client gives a different line.
    const QList<QByteArray> lists{"curve25519-sha256,ecdh-sha2-nistp256", "ssh-ed25519",
                                  "aes128-ctr", "aes256-ctr", "hmac-sha2-256", "hmac-sha1",
                                  "none", "none,zlib", "", ""};
    for (const QByteArray &l : lists)
        kexFields << str(l);
    // The end of KEXINIT: the flag that a guessed key exchange packet follows, then the reserved
    // 32-bit word. The parser doesn't read that word, which is why parsers_data() doesn't cut it.
    kexFields << boolean(true) << u32(0);
    const QString kexExpected = hex(cookie)
        + ";curve25519-sha256,ecdh-sha2-nistp256;ssh-ed25519;aes128-ctr;aes256-ctr;"
          "hmac-sha2-256;hmac-sha1;none;none,zlib;;;follows";
    const QByteArray forwarded = str("10.1.2.3") + u32(8080) + str("127.0.0.1") + u32(40000);
    const QByteArray x11 = str("127.0.0.1") + u32(6010);
    return {
        {"kexinit", 20, kexFields, kexExpected,
         "error 3: Key exchange failed: Server sent invalid SSH_MSG_KEXINIT packet."},
        {"disconnect", 1, {u32(11), str("bye \x07\xc3\xa9"), str("en")}, "11;bye ???;en",
         "error 2: Invalid SSH_MSG_DISCONNECT."},
        {"unimplemented", 3, {u32(77)}, "77", "error 2: Invalid SSH_MSG_UNIMPLEMENTED."},
        {"debug", 4, {boolean(true), str("note"), str("")}, "1;note;",
         "error 2: Invalid SSH_MSG_DEBUG."},
        {"banner", 53, {str("Welcome\r\n"), str("en")}, "Welcome\r\n;en",
         "error 2: Invalid SSH_MSG_USERAUTH_BANNER."},
        {"pkok", 60, {str("ssh-ed25519"), str("blob")}, "ssh-ed25519;" + hex("blob"),
         "error 2: Invalid SSH_MSG_USERAUTH_PK_OK."},
        {"inforequest", 60,
         {str("name"), str("instr"), str(""), u32(2), str("Password: "), boolean(false),
          str("Code: "), boolean(true)},
         "name;instr;;Password: |Code: ;noecho|echo",
         "error 2: Invalid SSH_MSG_USERAUTH_INFO_REQUEST."},
        {"requestsuccess", 81, {u32(2222)}, "2222", "error 2: Invalid SSH_MSG_REQUEST_SUCCESS."},
        {"channelopen", 90, {str("session"), u32(5), u32(65536), u32(32768), QByteArray("xyz")},
         "session;5;65536;32768;" + hex("xyz"),
         "error 2: Server sent invalid SSH_MSG_CHANNEL_OPEN packet."},
        {"forwardedtcpip", 90,
         {str("forwarded-tcpip"), u32(1), u32(2), u32(3), str("10.1.2.3"), u32(8080),
          str("127.0.0.1"), u32(40000)},
         "1;2;3;10.1.2.3:8080;127.0.0.1:40000",
         "error 2: Server sent invalid SSH_MSG_CHANNEL_OPEN packet."},
        {"x11", 90, {str("x11"), u32(4), u32(5), u32(6), str("127.0.0.1"), u32(6010)},
         "4;5;6;127.0.0.1:6010", "error 2: Server sent invalid SSH_MSG_CHANNEL_OPEN packet."},
        {"openconfirmation", 91, {u32(1), u32(2), u32(3), u32(4)}, "1;2;3;4",
         "error 2: Server sent invalid SSH_MSG_CHANNEL_OPEN_CONFIRMATION packet."},
        {"openfailure", 92, {u32(7), u32(2), str("Verbindung fehlgeschlagen \xc3\xa9"), str("de")},
         QString::fromUtf8("7;2;Verbindung fehlgeschlagen \xc3\xa9;de"),
         "error 2: Server sent invalid SSH_MSG_CHANNEL_OPEN_FAILURE packet."},
        {"windowadjust", 93, {u32(3), u32(16777216)}, "3;16777216",
         "error 2: Invalid SSH_MSG_CHANNEL_WINDOW_ADJUST packet."},
        {"data", 94, {u32(0), str(QByteArray("\x00\x01\xff", 3))}, "0;0001ff",
         "error 2: Invalid SSH_MSG_CHANNEL_DATA packet."},
        {"extendeddata", 95, {u32(1), u32(1), str("err")}, "1;1;" + hex("err"),
         "error 2: Invalid SSH_MSG_CHANNEL_EXTENDED_DATA packet."},
        {"requesttype", 98, {u32(0), str("exit-status")}, "exit-status",
         "error 2: Invalid SSH_MSG_CHANNEL_REQUEST packet."},
        {"exitstatus", 98, {u32(2), str("exit-status"), boolean(false), u32(3)}, "2;3",
         "error 2: Invalid exit-status packet."},
        {"exitsignal", 98,
         {u32(2), str("exit-signal"), boolean(false), str("KILL"), boolean(true), str("killed"),
          str("")},
         "2;KILL;1;killed;", "error 2: Invalid exit-signal packet."},
        {"recipient", 97, {u32(9)}, "9", "error 2: Server sent invalid packet."},
    };
}

// A server that accepts one connection; bytes it receives are collected.
struct LoopbackPeer
{
    // Both ends of the connection live in one thread and no event loop runs. Data moves just while
    // one of the waitFor calls is active, so the receive methods have to drive the sending socket
    // as well as the receiving one.
    QTcpServer server;
    QTcpSocket client;
    // The server object owns this socket, as it does with each pending connection it hands out. It
    // must not be deleted here and dies with the server.
    QTcpSocket *accepted = nullptr;
    bool start()
    {
        // Without a port argument the system picks a free one, so test runs in parallel don't
        // collide. The client asks the server for the number afterwards.
        if (!server.listen(QHostAddress::LocalHost))
            return false;
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        // The client can finish connecting before the server has accepted, because the system
        // completes the handshake for a listening socket. That is why these two waits can follow
        // one another in a single thread.
        if (!client.waitForConnected(5000) || !server.waitForNewConnection(5000))
            return false;
        accepted = server.nextPendingConnection();
        return accepted != nullptr;
    }
    // Collects until at least the given number of bytes is there or five seconds have passed. The
    // result may be shorter after a timeout or longer if more had arrived, so callers check its
    // size.
    QByteArray receive(int count)
    {
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        while (got.size() < count && timer.elapsed() < 5000) {
            // Pushes out what the client socket still buffers. Without this nothing would be sent,
            // since no event loop does it in the background.
            client.waitForBytesWritten(100);
            accepted->waitForReadyRead(100);
            got += accepted->readAll();
        }
        return got;
    }
    // Everything the client wrote: its socket has handed every byte to the
    // system, and no more arrives within 100 ms.
    QByteArray receiveAll()
    {
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 5000) {
            client.waitForBytesWritten(100);
            const bool more = accepted->waitForReadyRead(100);
            got += accepted->readAll();
            // Both conditions are needed. A quiet 100 ms alone could be a pause while the client
            // still holds unsent bytes, and an empty client buffer alone says nothing about bytes
            // still on their way to the other socket.
            if (!more && client.bytesToWrite() == 0)
                break;
        }
        return got;
    }
};

} // namespace

// Each slot with a matching _data slot runs once per row of that table. The class has no fields
// and each test builds its own packets, sockets and keys, so the tests don't depend on their
// order.
class SshWireTest : public QObject
{
    Q_OBJECT

private slots:
    void fieldReaders_data();
    void fieldReaders();
    void encodeMpInt_data();
    void encodeMpInt();
    void outgoingFraming();
    void outgoingPaddingAlwaysFillsBlocks();
    void incomingTwoPacketsInOneBuffer();
    void incomingWaitsForMoreBytes();
    void incomingInvalidFrames_data();
    void incomingInvalidFrames();
    void incomingByOffset();
    void incomingPayloadAndPadding();
    void parsers_data();
    void parsers();
    void keyExchangeReply_data();
    void keyExchangeReply();
    void keyExchangeReplyRejects_data();
    void keyExchangeReplyRejects();
    void negotiation_data();
    void negotiation();
    void nameMappings();
    void kexInitPayload();
    void buildersAgainstPythonDecoder();
    void sendFacilityCountsWrittenPackets();
    void sendFacilityHoldsMessagesDuringKeyExchange();
    void paddingGeneratorPerConnection();
};

// The expected column uses the notation of readField(): the value, then a plus sign with the bytes
// consumed, or "throws". The offset column lets a row start in the middle of the data.
void SshWireTest::fieldReaders_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<uint>("offset");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");

    // The length 0xFFFFFFFC stands at offset 8. A check that adds in 32 bits would compute 12 +
    // 0xFFFFFFFC, which wraps to 8 and seems to lie within the 16 bytes. The reader must see the
    // overrun instead.
    const QByteArray sixteen = u32(0) + u32(0) + u32(0xFFFFFFFCu) + u32(0);
    // The byte is 2, not 1: any value other than zero counts as true, as SSH asks of a reader.
    QTest::newRow("boolean at the last byte") << QByteArray("\x00\x02", 2) << 1u << "bool" << "true +1";
    QTest::newRow("boolean at offset equal to the size") << QByteArray("\x00\x02", 2) << 2u << "bool" << "throws";
    QTest::newRow("uint32 big-endian") << u32(0x01020304) << 0u << "u32" << "16909060 +4";
    QTest::newRow("uint32 one byte short") << QByteArray("\x01\x02\x03", 3) << 0u << "u32" << "throws";
    QTest::newRow("uint64 big-endian") << (u32(1) + u32(2)) << 0u << "u64" << "4294967298 +8";
    QTest::newRow("uint64 one byte short") << (u32(1) + u32(2)).left(7) << 0u << "u64" << "throws";
    // Read as a signed number this offset is -16, so a signed comparison with the size would let
    // it through. The reader has to refuse it without touching the data.
    QTest::newRow("offset far past the end") << u32(1) << 0xFFFFFFF0u << "u32" << "throws";
    QTest::newRow("string length 0xFFFFFFFC at offset 8 of 16") << sixteen << 8u << "string" << "throws";
    QTest::newRow("string exactly filling the data") << str("abc") << 0u << "string" << hex("abc") + " +7";
    QTest::newRow("string one byte short") << str("abc").left(6) << 0u << "string" << "throws";
    QTest::newRow("name-list a,,b") << str("a,,b") << 0u << "namelist" << "3:[a||b]@8 +8";
    // A comma at the end doesn't open another name, while the empty name between two commas in the
    // row above is kept. The original length still counts the comma: 4 + 2 = 6.
    QTest::newRow("name-list a, has no trailing empty name") << str("a,") << 0u << "namelist" << "1:[a]@6 +6";
    QTest::newRow("name-list of length 0") << str("") << 0u << "namelist" << "0:[]@4 +4";
    QTest::newRow("name-list running past the end") << u32(5) + "a,b" << 0u << "namelist" << "throws";
    QTest::newRow("mpint of length 0") << u32(0) << 0u << "mpint" << "00 +4";
    // The leading zero byte keeps the number positive, since the top bit of 0x80 would otherwise
    // be the sign. The value loses that byte, but both bytes count as consumed: 4 + 2 = 6.
    QTest::newRow("mpint 0x0080") << str(QByteArray("\x00\x80", 2)) << 0u << "mpint" << "80 +6";
    QTest::newRow("mpint running past the end") << u32(3) + QByteArray("\x01\x02", 2) << 0u << "mpint" << "throws";
    // The bell and both bytes of the é turn into question marks, whereas carriage return and line
    // feed stay. The text is seven bytes long, which with the length field makes 11 consumed.
    QTest::newRow("user string filtered")
        << str(QByteArray("ok\x07\xc3\xa9\r\n")) << 0u << "user" << "ok???\r\n +11";
    QTest::newRow("user string keeps tab") << str("a\tb") << 0u << "user" << "a\tb +7";
}

void SshWireTest::fieldReaders()
{
    QFETCH(QByteArray, data);
    QFETCH(uint, offset);
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    QCOMPARE(readField(data, offset, kind), expected);
}

// The wire form is the length, then the shortest big-endian bytes, with a zero byte in front if
// the top bit is set. So 0xFF00 takes three bytes and zero takes none at all.
void SshWireTest::encodeMpInt_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("0x80 gets a zero byte") << "0x80" << QByteArray::fromHex("000000020080");
    QTest::newRow("0x7F stays one byte") << "0x7F" << QByteArray::fromHex("000000017f");
    QTest::newRow("zero has length 0") << "0" << QByteArray::fromHex("00000000");
    QTest::newRow("RFC 4251 example 9a378f9b2e332a7")
        << "0x9a378f9b2e332a7" << QByteArray::fromHex("0000000809a378f9b2e332a7");
    QTest::newRow("0xFF00 gets a zero byte") << "0xFF00" << QByteArray::fromHex("0000000300ff00");
}

void SshWireTest::encodeMpInt()
{
    QFETCH(QString, number);
    QFETCH(QByteArray, expected);
    const QByteArray encoded = AbstractSshPacket::encodeMpInt(Botan::BigInt(number.toStdString()));
    QCOMPARE(encoded.toHex(), expected.toHex());
    quint32 offset = 0;
    // Reading the encoded bytes back checks that writer and reader agree, including that the added
    // zero byte doesn't change the value.
    QCOMPARE(bigHex(SshPacketParser::readBigInt(encoded, &offset)),
             bigHex(Botan::BigInt(number.toStdString())));
}

void SshWireTest::outgoingFraming()
{
    // This facility has been given no keys, so packets leave it unencrypted and without a MAC.
    // That lets the test look at length, padding and message number directly.
    SshEncryptionFacility encrypter;
    quint32 seqNr = 0;
    SshOutgoingPacket packet(encrypter, seqNr);

    packet.generateNewKeysPacket();
    QByteArray raw = packet.rawData();
    // The header takes 6 bytes: four of length, one of padding length and the message number. With
    // 10 bytes of padding the packet is 16 long, and its length field says 12 because it doesn't
    // count its own four bytes.
    QCOMPARE(raw.size(), 16);
    QCOMPARE(SshPacketParser::asUint32(raw, 0), 12u);
    QCOMPARE(int(quint8(raw.at(4))), 10);
    QCOMPARE(int(quint8(raw.at(5))), 21);

    packet.generateUserAuthServiceRequestPacket();
    raw = packet.rawData();
    // Here 6 header bytes and the 16-byte string field make 22, and 10 bytes of padding bring that
    // to 32. The comparison of 17 bytes after it needs an explicit length, as the string contains
    // zero bytes.
    QCOMPARE(raw.size(), 32);
    QCOMPARE(int(quint8(raw.at(4))), 10);
    QCOMPARE(raw.mid(5, 17), QByteArray("\x05\x00\x00\x00\x0cssh-userauth", 17));

    // 6 header bytes + 2 field bytes = 8, then 4 random bytes give 12:
    // k = 8 - 12 % 8 = 4, padding 8. With 6 + 6 field bytes the 4 random bytes
    // reach 16, a multiple of 8: a further 8 bytes, padding d + 4 = 12.
    packet.init(SSH_MSG_IGNORE).appendRaw(QByteArray(6, 'x')).finalize();
    raw = packet.rawData();
    QCOMPARE(int(quint8(raw.at(4))), 12);
    QCOMPARE(raw.size(), 24);
}

void SshWireTest::outgoingPaddingAlwaysFillsBlocks()
{
    SshEncryptionFacility encrypter;
    quint32 seqNr = 0;
    SshOutgoingPacket packet(encrypter, seqNr);
    // Forty sizes run five times through the cycle of eight, so each remainder is met several
    // times. Padding is shortest for 5 field bytes, where 6 + 5 + 4 = 15 needs one more byte and
    // gives 5, and longest for 6, where it gives 12.
    for (int fieldBytes = 0; fieldBytes < 40; ++fieldBytes) {
        packet.init(SSH_MSG_IGNORE).appendRaw(QByteArray(fieldBytes, 'x')).finalize();
        const QByteArray raw = packet.rawData();
        const int padding = quint8(raw.at(4));
        QVERIFY2(padding >= 5 && padding <= 12, qPrintable(QString::number(fieldBytes)));
        QCOMPARE(raw.size() % 8, 0);
        QCOMPARE(raw.size(), 6 + fieldBytes + padding);
        // The length field covers everything after itself, so it is four less than the whole
        // packet.
        QCOMPARE(quint64(SshPacketParser::asUint32(raw, 0)), quint64(raw.size() - 4));
    }
}

void SshWireTest::incomingTwoPacketsInOneBuffer()
{
    const QByteArray first = frame(byte(SSH_MSG_CHANNEL_EOF) + u32(1));
    const QByteArray second = frame(byte(SSH_MSG_CHANNEL_CLOSE) + u32(2));
    QByteArray buffer = first + second;
    SshIncomingPacket packet;
    packet.consumeData(buffer);
    QVERIFY(packet.isComplete());
    QCOMPARE(int(packet.type()), int(SSH_MSG_CHANNEL_EOF));
    QCOMPARE(packet.sequenceNumber(), 0u);
    // The packet took exactly its own bytes and left the following packet untouched in the
    // caller's buffer.
    QCOMPARE(buffer, second);
    packet.consumeData(buffer); // complete: takes nothing
    QCOMPARE(buffer, second);
    // A completed packet has to be cleared before it accepts further data. Clearing drops the
    // content but not the sequence count, as the second packet gets number 1 below.
    packet.clear();
    packet.consumeData(buffer);
    QVERIFY(packet.isComplete());
    QCOMPARE(packet.extractRecipientChannel(), 2u);
    QCOMPARE(packet.sequenceNumber(), 1u);
    QVERIFY(buffer.isEmpty());
}

void SshWireTest::incomingWaitsForMoreBytes()
{
    const QByteArray whole = frame(byte(SSH_MSG_CHANNEL_DATA) + u32(0) + str(QByteArray(40, 'd')));
    // One byte less than the 16 the packet needs before it looks at the length field.
    QByteArray buffer = whole.left(15);
    SshIncomingPacket packet;
    packet.consumeData(buffer);
    // The bytes are taken over even though the packet is incomplete, so the caller must not offer
    // them again.
    QVERIFY(buffer.isEmpty());
    QVERIFY(!packet.isComplete());
    // Partial data doesn't advance the counter. The MAC covers the sequence number, so counting at
    // any other point would put both sides out of step.
    QCOMPARE(packet.serverSequenceCounter(), 0u);

    // The rest one byte at a time.
    for (int i = 15; i < whole.size(); ++i) {
        // Checked before each byte, so the packet must not report completion until the very last
        // one is in.
        QVERIFY(!packet.isComplete());
        QByteArray one = whole.mid(i, 1);
        packet.consumeData(one);
        QVERIFY(one.isEmpty());
    }
    QVERIFY(packet.isComplete());
    QCOMPARE(packet.extractChannelData().data, QByteArray(40, 'd'));
}

void SshWireTest::incomingInvalidFrames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    // The expected text holds userText(), and all malformed frames give the same one with reason
    // 2, whatever was wrong with them.
    const QByteArray invalid = "error 2: Server sent invalid packet.";
    // Sixteen bytes are the smallest possible packet and enough to judge the length. The next row
    // holds one byte less, so even a length of 0 isn't judged yet and the packet waits.
    QTest::newRow("length 0, 16 bytes held") << (u32(0) + QByteArray(12, 'x')) << QString(invalid);
    QTest::newRow("length 0, 15 bytes held waits") << (u32(0) + QByteArray(11, 'x')) << "waiting";
    // A length of 11 means a packet of 4 + 11 = 15 bytes, less than the 16 already taken, so the
    // packet can't be valid.
    QTest::newRow("length 11 smaller than the 16 bytes held")
        << (u32(11) + QByteArray(12, 'x')) << QString(invalid);
    // The limit is checked as soon as the header is there. Waiting for the body first would let
    // the other side make us collect an arbitrary amount. The row with exactly 16 MiB + 1 KiB is
    // within the limit and waits.
    QTest::newRow("length above 16 MiB + 1 KiB, nothing more buffered")
        << (u32(16 * 1024 * 1024 + 1025) + byte(4) + QByteArray(11, 'x')) << QString(invalid);
    // Adding the four bytes of the length field in 32 bits would wrap this to 3, so the size test
    // has to come before any such sum.
    QTest::newRow("length 0xFFFFFFFF") << (u32(0xFFFFFFFFu) + byte(4) + QByteArray(11, 'x'))
                                       << QString(invalid);
    QTest::newRow("length of 16 MiB + 1 KiB waits for its bytes")
        << (u32(16 * 1024 * 1024 + 1024) + byte(4) + QByteArray(11, 'x')) << "waiting";
    // The payload is the length less one byte of padding length less the padding: 12 - 1 - 11 = 0,
    // so there is no message number. With padding 200 the result is negative, and with padding 10
    // one byte remains, which is the message number 21.
    QTest::newRow("padding leaves no message number")
        << (u32(12) + byte(11) + QByteArray(11, 'p')) << QString(invalid);
    QTest::newRow("padding longer than the packet")
        << (u32(12) + byte(200) + QByteArray(11, 'p')) << QString(invalid);
    QTest::newRow("padding leaving just the message number")
        << (u32(12) + byte(10) + byte(21) + QByteArray(10, 'p')) << "complete 21";
}

void SshWireTest::incomingInvalidFrames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    SshIncomingPacket packet;
    QString got;
    try {
        packet.consumeData(bytes);
        got = packet.isComplete() ? QString("complete %1").arg(int(packet.type())) : "waiting";
    } catch (const SshServerException &e) {
        got = QString("error %1: %2").arg(e.reason()).arg(e.userText());
    }
    QCOMPARE(got, expected);
    // For the row at the size limit this shows that the announced length alone doesn't make the
    // packet grow.
    if (expected == "waiting")
        QVERIFY(packet.rawData().size() <= 16); // nothing beyond the minimum is held
}

void SshWireTest::incomingByOffset()
{
    QByteArray buffer;
    // The data grows with the index, from an empty string to 49 bytes, so both the channel number
    // and the size show whether each packet was cut at the right place.
    for (quint32 i = 0; i < 50; ++i)
        buffer += frame(byte(SSH_MSG_CHANNEL_DATA) + u32(i) + str(QByteArray(int(i), 'z')));
    const QByteArray copy = buffer;
    SshIncomingPacket packet;
    int offset = 0;
    for (quint32 i = 0; i < 50; ++i) {
        // With an offset the packet reads from that position and moves it forward, leaving the
        // buffer as it is. The caller can take many packets without shifting the rest of the data
        // after each one.
        packet.consumeData(buffer, &offset);
        QVERIFY(packet.isComplete());
        const SshChannelData d = packet.extractChannelData();
        QCOMPARE(d.localChannel, i);
        QCOMPARE(d.data.size(), int(i));
        QCOMPARE(packet.sequenceNumber(), i);
        packet.clear();
    }
    QCOMPARE(offset, buffer.size());
    QCOMPARE(buffer, copy); // the caller compacts, not the packet
}

void SshWireTest::incomingPayloadAndPadding()
{
    const QByteArray payload = byte(SSH_MSG_IGNORE) + str("abc");
    Held held(payload, 200);
    QVERIFY(held.packet.isComplete());
    QCOMPARE(int(held.packet.paddingLength()), 200);
    // One byte of padding length, 8 bytes of payload and 200 of padding make 209. The payload is
    // found by taking off 201, which gives 8 again.
    QCOMPARE(held.packet.length(), quint32(1 + payload.size() + 200));
    QCOMPARE(held.packet.payload(), payload);
    QCOMPARE(held.packet.payload().size(), int(held.packet.length()) - 201);
}

// Builds one row for each complete message and one for each of its fields cut by a byte. Rows for
// cases that the cutting can't produce are added by hand at the end.
void SshWireTest::parsers_data()
{
    QTest::addColumn<QString>("parser");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("expected");

    for (const MessageCase &c : messageCases()) {
        const QByteArray full = byte(c.number) + join(c.fields);
        QTest::addRow("%s: complete", c.parser) << QString(c.parser) << full << c.expected;
        // Every field cut by one byte: the field reaches into the padding.
        QByteArray prefix = byte(c.number);
        // The prefix holds the message number and the fields before this one unharmed, so the cut
        // field is the sole reason for the error. The payload ends right after the cut, and the
        // frame is still valid, so a parser that ignores the payload's end would read padding as
        // data.
        for (int i = 0; i < c.fields.size(); ++i) {
            const QByteArray &f = c.fields.at(i);
            // The rest of a channel open and the reserved word of KEXINIT are not read.
            const bool isRest = (QString(c.parser) == "channelopen" || QString(c.parser) == "kexinit")
                && i == c.fields.size() - 1;
            // An empty field has nothing to cut. An empty string field isn't empty in this sense:
            // it has four length bytes and is cut to three.
            if (!f.isEmpty() && !isRest) {
                QTest::addRow("%s: field %d cut short", c.parser, i + 1)
                    << QString(c.parser) << prefix + f.left(f.size() - 1) << c.error;
            }
            prefix += f;
        }
    }
    QTest::newRow("inforequest: zero prompts")
        << "inforequest" << (byte(60) + str("") + str("") + str("") + u32(0)) << ";;;;";
    // The count is a claim by the server and may not match what follows. Here the second prompt is
    // missing, and the whole message has to be refused instead of being returned with one prompt.
    QTest::newRow("inforequest: count 2, one prompt present")
        << "inforequest"
        << (byte(60) + str("") + str("") + str("") + u32(2) + str("Password: ") + boolean(false))
        << "error 2: Invalid SSH_MSG_USERAUTH_INFO_REQUEST.";
    QTest::newRow("inforequest: count 0xFFFFFFFF")
        << "inforequest" << (byte(60) + str("") + str("") + str("") + u32(0xFFFFFFFFu))
        << "error 2: Invalid SSH_MSG_USERAUTH_INFO_REQUEST.";
    // The SSH connection protocol sends exit-status and exit-signal with the reply flag FALSE. The
    // rest of both messages is well formed, so the flag alone causes the error.
    QTest::newRow("exitstatus: want reply TRUE")
        << "exitstatus" << (byte(98) + u32(0) + str("exit-status") + boolean(true) + u32(0))
        << "error 2: Invalid exit-status packet.";
    QTest::newRow("exitsignal: want reply TRUE")
        << "exitsignal"
        << (byte(98) + u32(0) + str("exit-signal") + boolean(true) + str("TERM") + boolean(false)
            + str("") + str(""))
        << "error 2: Invalid exit-signal packet.";
    // The generic parser doesn't judge the channel type, which leaves it to the caller to refuse
    // an unknown one. Nothing follows the three numbers, hence the empty last part.
    QTest::newRow("channelopen: unknown type still parses")
        << "channelopen" << (byte(90) + str("weird") + u32(1) + u32(2) + u32(3))
        << "weird;1;2;3;";
    QTest::newRow("openfailure: description stops at a zero byte")
        << "openfailure" << (byte(92) + u32(1) + u32(2) + str(QByteArray("abc\0def", 7)) + str(""))
        << "1;2;abc;";
    // This is the largest signed 32-bit number. Adding even the four bytes of the length field
    // overflows an int, so the length has to be compared with the bytes left.
    QTest::newRow("data: string length reaching the MAC region")
        << "data" << (byte(94) + u32(0) + u32(0x7FFFFFFF)) << "error 2: Invalid SSH_MSG_CHANNEL_DATA packet.";
    QTest::newRow("disconnect: nothing but the message number")
        << "disconnect" << byte(1) << "error 2: Invalid SSH_MSG_DISCONNECT.";
}

void SshWireTest::parsers()
{
    QFETCH(QString, parser);
    QFETCH(QByteArray, payload);
    QFETCH(QString, expected);
    QCOMPARE(parseOrError(parser, payload), expected);
}

namespace {

// The first byte is chosen by the caller because it decides whether an mpint needs a leading zero,
// and it marks the value. The filler makes a lost or shifted byte visible. The count must be at
// least 1, as the first byte is written without a check.
QByteArray bytesOf(int count, quint8 first)
{
    QByteArray b(count, 0x5a);
    b[0] = char(first);
    return b;
}

// Builds an mpint from magnitude bytes without the encoder under test, so the two can't share a
// mistake. Leading zeros go first, then a zero is added if the top bit is set: 32 bytes starting
// with 0x91 become 33, and all zeros become length 0.
QByteArray mpintBytes(const QByteArray &magnitude)
{
    QByteArray m = magnitude;
    while (!m.isEmpty() && m.at(0) == 0)
        m.remove(0, 1);
    if (!m.isEmpty() && (quint8(m.at(0)) & 0x80))
        m.prepend('\0');
    return str(m);
}

QByteArray hostKeyBlob(const QByteArray &hostKeyAlg)
{
    // An RSA key blob carries the name "ssh-rsa" for each of the three RSA algorithms, since they
    // differ in the signature hash and not in the key. The first byte 0xC1 of the modulus has its
    // top bit set, so its mpint is 257 bytes long.
    if (SshAlgorithmLists::isRsa(hostKeyAlg))
        return str("ssh-rsa") + mpintBytes(QByteArray::fromHex("010001")) + mpintBytes(bytesOf(256, 0xC1));
    if (hostKeyAlg == "ssh-ed25519")
        return str("ssh-ed25519") + str(bytesOf(32, 0x11));
    // The point is one marker byte 0x04 and two coordinates of the curve's width, so 65 bytes for
    // P-256 and 133 for P-521. Skipping the 11 characters of "ecdsa-sha2-" leaves the curve name,
    // such as "nistp256".
    const int w = SshAlgorithmLists::ecdsaIntegerWidth(hostKeyAlg);
    return str(hostKeyAlg) + str(hostKeyAlg.mid(11)) + str(bytesOf(2 * w + 1, 0x04));
}

QByteArray signatureOf(const QByteArray &hostKeyAlg)
{
    // Unlike the key blob, the signature carries the negotiated name itself, for example
    // "rsa-sha2-512".
    if (SshAlgorithmLists::isRsa(hostKeyAlg))
        return str(hostKeyAlg) + str(bytesOf(256, 0x33));
    if (hostKeyAlg == "ssh-ed25519")
        return str(hostKeyAlg) + str(bytesOf(64, 0x44));
    const int w = SshAlgorithmLists::ecdsaIntegerWidth(hostKeyAlg);
    // r one byte short of the width, s with its top bit set (a leading zero).
    return str(hostKeyAlg) + str(mpintBytes(bytesOf(w - 1, 0x21)) + mpintBytes(bytesOf(w, 0x91)));
}

// The server's half of the exchange: an mpint for Diffie-Hellman, a string for the curves. The
// 65-byte point stands for each of the ECDH methods, and keyExchangeReply checks that it comes
// back unchanged.
QByteArray exchangeValue(const QByteArray &kexAlg)
{
    if (kexAlg.startsWith("diffie-hellman"))
        return mpintBytes(bytesOf(256, 0xA5));
    if (kexAlg.startsWith("curve25519"))
        return str(bytesOf(32, 0x09));
    return str(bytesOf(65, 0x04));
}

} // namespace

void SshWireTest::keyExchangeReply_data()
{
    QTest::addColumn<QByteArray>("kexAlg");
    QTest::addColumn<QByteArray>("hostKeyAlg");
    // Combines every key exchange method with every host key algorithm, because the reply's layout
    // depends on both: the method sets the form of the exchange value, the algorithm that of the
    // key and signature. Seven of each give 49 rows.
    for (const QByteArray &kex : SshAlgorithmLists::keyExchangeMethods()) {
        for (const QByteArray &host : SshAlgorithmLists::hostKeyAlgorithms())
            QTest::addRow("%s with %s", kex.constData(), host.constData()) << kex << host;
    }
}

void SshWireTest::keyExchangeReply()
{
    QFETCH(QByteArray, kexAlg);
    QFETCH(QByteArray, hostKeyAlg);
    const QByteArray blob = hostKeyBlob(hostKeyAlg);
    // Message number 31 serves the Diffie-Hellman and the elliptic curve reply, so the extract
    // method needs the negotiated names to read it.
    Held held(byte(31) + str(blob) + exchangeValue(kexAlg) + str(signatureOf(hostKeyAlg)));
    QVERIFY(held.packet.isComplete());
    const SshKeyExchangeReply reply = held.packet.extractKeyExchangeReply(kexAlg, hostKeyAlg);
    // The exchange hash takes the host key as an SSH string, with its length in front. Returning
    // the bare blob would change the hash and make each signature check fail.
    QCOMPARE(reply.k_s, str(blob)); // K_S with its own length field

    // Exactly one of the two results is filled, depending on the method, and the other must stay
    // at its empty value.
    if (kexAlg.startsWith("diffie-hellman")) {
        QCOMPARE(bigHex(reply.f), hex(bytesOf(256, 0xA5)).toUpper());
        QVERIFY(reply.q_s.isEmpty());
    } else {
        QCOMPARE(reply.q_s, kexAlg.startsWith("curve25519") ? bytesOf(32, 0x09) : bytesOf(65, 0x04));
        QVERIFY(reply.f.is_zero());
    }

    if (SshAlgorithmLists::isRsa(hostKeyAlg)) {
        QCOMPARE(reply.hostKeyParameters.size(), 2);
        QCOMPARE(bigHex(reply.hostKeyParameters.at(0)), QString("010001"));
        QCOMPARE(reply.signatureBlob, bytesOf(256, 0x33));
    } else if (hostKeyAlg == "ssh-ed25519") {
        QCOMPARE(reply.q, bytesOf(32, 0x11));
        QCOMPARE(reply.signatureBlob, bytesOf(64, 0x44));
    } else {
        const int w = SshAlgorithmLists::ecdsaIntegerWidth(hostKeyAlg);
        QCOMPARE(reply.q.size(), 2 * w + 1);
        // On the wire an ECDSA signature is two mpints of varying length, but the result is r and
        // s side by side at a fixed width. For P-256 the 31 bytes of r gain a zero in front, and
        // the 33 bytes of s lose theirs, giving 64.
        QCOMPARE(reply.signatureBlob.size(), 2 * w);
        QCOMPARE(reply.signatureBlob.left(w), QByteArray(1, 0) + bytesOf(w - 1, 0x21));
        QCOMPARE(reply.signatureBlob.mid(w), bytesOf(w, 0x91));
    }
}

// Each payload sits in a valid frame and differs from a good reply in one respect, so the row
// shows which check of the extract method must catch it.
void SshWireTest::keyExchangeReplyRejects_data()
{
    QTest::addColumn<QByteArray>("kexAlg");
    QTest::addColumn<QByteArray>("hostKeyAlg");
    QTest::addColumn<QByteArray>("payload");

    const QByteArray ecdh = "ecdh-sha2-nistp256";
    const QByteArray p256 = "ecdsa-sha2-nistp256";
    // The ssh-dss blob is complete in itself, with its four numbers. The name has to be compared
    // with the negotiated algorithm, since nothing else about it is malformed.
    const QByteArray dssBlob = str("ssh-dss") + mpintBytes("\x01") + mpintBytes("\x02")
        + mpintBytes("\x03") + mpintBytes("\x04");
    QTest::newRow("K_S names ssh-dss while ssh-rsa was negotiated")
        << ecdh << QByteArray("ssh-rsa")
        << byte(31) + str(dssBlob) + exchangeValue(ecdh) + str(signatureOf("ssh-rsa"));
    QTest::newRow("nistp256 key with the curve nistp384")
        << ecdh << p256
        << byte(31) + str(str(p256) + str("nistp384") + str(bytesOf(65, 4))) + exchangeValue(ecdh)
            + str(signatureOf(p256));
    // The key blob is right, as it says "ssh-rsa" for this algorithm too. The signature must name
    // rsa-sha2-512, or a server could fall back to the SHA-1 signature after a stronger one was
    // agreed on.
    QTest::newRow("signature named ssh-rsa while rsa-sha2-512 was negotiated")
        << ecdh << QByteArray("rsa-sha2-512")
        << byte(31) + str(hostKeyBlob("rsa-sha2-512")) + exchangeValue(ecdh)
            + str(signatureOf("ssh-rsa"));
    // The 33 bytes begin with 0x21 and not with a zero that could be dropped, so r really doesn't
    // fit into the 32 bytes of a P-256 integer.
    QTest::newRow("ECDSA r wider than the curve")
        << ecdh << p256
        << byte(31) + str(hostKeyBlob(p256)) + exchangeValue(ecdh)
            + str(str(p256) + str(mpintBytes(bytesOf(33, 0x21)) + mpintBytes(bytesOf(32, 0x21))));
    QTest::newRow("X25519 Q_S of 31 bytes")
        << QByteArray("curve25519-sha256") << p256
        << byte(31) + str(hostKeyBlob(p256)) + str(bytesOf(31, 9)) + str(signatureOf(p256));
    QTest::newRow("Ed25519 public key of 33 bytes")
        << ecdh << QByteArray("ssh-ed25519")
        << byte(31) + str(str("ssh-ed25519") + str(bytesOf(33, 1))) + exchangeValue(ecdh)
            + str(signatureOf("ssh-ed25519"));
    QTest::newRow("Ed25519 signature of 63 bytes")
        << ecdh << QByteArray("ssh-ed25519")
        << byte(31) + str(hostKeyBlob("ssh-ed25519")) + exchangeValue(ecdh)
            + str(str("ssh-ed25519") + str(bytesOf(63, 1)));
    // The reply is 281 bytes long and the signature takes the last 103 with its length field. Cuts
    // up to 80 fall inside the signature, a cut of 100 leaves three of its four length bytes, and
    // a cut of 120 also removes 17 bytes of Q_S.
    const QByteArray good = byte(31) + str(hostKeyBlob(p256)) + exchangeValue(ecdh) + str(signatureOf(p256));
    for (int cut : {1, 5, 40, 80, 100, 120})
        QTest::addRow("cut %d bytes before the end", cut) << ecdh << p256 << good.left(good.size() - cut);
}

void SshWireTest::keyExchangeReplyRejects()
{
    QFETCH(QByteArray, kexAlg);
    QFETCH(QByteArray, hostKeyAlg);
    QFETCH(QByteArray, payload);
    Held held(payload);
    // Makes sure that the frame is accepted, so the exception below can come from the content
    // alone.
    QVERIFY(held.packet.isComplete());
    try {
        held.packet.extractKeyExchangeReply(kexAlg, hostKeyAlg);
        QFAIL("accepted");
    } catch (const SshServerException &e) {
        // Reason 3 is the code for a failed key exchange. All rows expect the same text, which
        // doesn't tell which check refused the reply.
        QCOMPARE(e.reason(), 3);
        QCOMPARE(e.userText(),
                 QString("Key exchange failed: Server sent invalid key exchange reply packet."));
    }
}

// The client column mostly holds the real lists of the program, so these rows also pin their
// content and order. Changing a default algorithm means changing the expected texts here.
void SshWireTest::negotiation_data()
{
    QTest::addColumn<QList<QByteArray>>("client");
    QTest::addColumn<QList<QByteArray>>("server");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("expected");

    const QList<QByteArray> ciphers = SshAlgorithmLists::encryptionAlgorithms();
    // The first client name that the server also has is chosen. The server prefers aes128-ctr, but
    // aes256-ctr comes first on the client's side and is in both lists.
    QTest::newRow("client preference wins over the server's order")
        << ciphers << QList<QByteArray>{"aes128-ctr", "aes256-ctr"} << QByteArray("Encryption") << "aes256-ctr";
    QTest::newRow("only a CBC cipher on the server")
        << ciphers << QList<QByteArray>{"aes128-cbc"} << QByteArray("Encryption")
        << "error 3: Server and client Encryption capabilities don't match.\n"
           "Client list: aes256-ctr,aes192-ctr,aes128-ctr\nServer list: aes128-cbc";
    // The name hmac-sha1-96 starts like the client's hmac-sha1 but is another algorithm, so a
    // comparison by prefix would agree on something the client can't do.
    QTest::newRow("MACs hmac-sha1-96 and hmac-md5 only")
        << SshAlgorithmLists::macAlgorithms() << QList<QByteArray>{"hmac-sha1-96", "hmac-md5"}
        << QByteArray("MacAlgorithms")
        << "error 3: Server and client MacAlgorithms capabilities don't match.\n"
           "Client list: hmac-sha2-256,hmac-sha2-384,hmac-sha2-512,hmac-sha1\n"
           "Server list: hmac-sha1-96,hmac-md5";
    QTest::newRow("compression without none")
        << SshAlgorithmLists::compressionAlgorithms() << QList<QByteArray>{"zlib"}
        << QByteArray("Compression Client to Server")
        << "error 3: Server and client Compression Client to Server capabilities don't match.\n"
           "Client list: none\nServer list: zlib";
    QTest::newRow("group14-sha1 offered before group14-sha256: client order wins")
        << SshAlgorithmLists::keyExchangeMethods()
        << QList<QByteArray>{"diffie-hellman-group14-sha1", "diffie-hellman-group14-sha256"}
        << QByteArray("KeyExchange") << "diffie-hellman-group14-sha256";
    QTest::newRow("group1 only: dropped")
        << SshAlgorithmLists::keyExchangeMethods()
        << QList<QByteArray>{"diffie-hellman-group1-sha1"} << QByteArray("KeyExchange")
        << "error 3: Server and client KeyExchange capabilities don't match.\n"
           "Client list: curve25519-sha256,curve25519-sha256@libssh.org,ecdh-sha2-nistp256,"
           "ecdh-sha2-nistp384,ecdh-sha2-nistp521,diffie-hellman-group14-sha256,"
           "diffie-hellman-group14-sha1\nServer list: diffie-hellman-group1-sha1";
    QTest::newRow("ssh-dss only: dropped")
        << SshAlgorithmLists::hostKeyAlgorithms() << QList<QByteArray>{"ssh-dss"}
        << QByteArray("HostKey")
        << "error 3: Server and client HostKey capabilities don't match.\n"
           "Client list: ecdsa-sha2-nistp256,ecdsa-sha2-nistp384,ecdsa-sha2-nistp521,ssh-ed25519,"
           "rsa-sha2-512,rsa-sha2-256,ssh-rsa\nServer list: ssh-dss";
    QTest::newRow("OpenSSH 9.2's host key list picks ECDSA P-256")
        << SshAlgorithmLists::hostKeyAlgorithms()
        << QList<QByteArray>{"rsa-sha2-512", "rsa-sha2-256", "ecdsa-sha2-nistp256", "ssh-ed25519"}
        << QByteArray("HostKey") << "ecdsa-sha2-nistp256";
    // With nothing offered there is no match either, and the message ends right after the colon.
    QTest::newRow("empty server list")
        << ciphers << QList<QByteArray>{} << QByteArray("Decryption")
        << "error 3: Server and client Decryption capabilities don't match.\n"
           "Client list: aes256-ctr,aes192-ctr,aes128-ctr\nServer list: ";
    QTest::newRow("names compare exactly")
        << ciphers << QList<QByteArray>{"AES256-CTR"} << QByteArray("Encryption")
        << "error 3: Server and client Encryption capabilities don't match.\n"
           "Client list: aes256-ctr,aes192-ctr,aes128-ctr\nServer list: AES256-CTR";
}

void SshWireTest::negotiation()
{
    QFETCH(QList<QByteArray>, client);
    QFETCH(QList<QByteArray>, server);
    QFETCH(QByteArray, kind);
    QFETCH(QString, expected);
    QString got;
    try {
        got = QString::fromLatin1(SshAlgorithmLists::negotiate(client, server, kind));
    } catch (const SshServerException &e) {
        // The exception has two texts: a fixed short one in what() and the one with both lists in
        // userText(). Both are checked, as the table holds just the second.
        QCOMPARE(QByteArray(e.what()), QByteArray("Server and client capabilities do not match."));
        got = QString("error %1: %2").arg(e.reason()).arg(e.userText());
    }
    QCOMPARE(got, expected);
}

void SshWireTest::nameMappings()
{
    // Widths are taken as upper limits: up to 32 bytes is P-256, up to 48 P-384 and up to 66
    // P-521. A number can be shorter than its curve's width when its leading bytes are zero, so 31
    // must still give P-256.
    QCOMPARE(SshAlgorithmLists::ecdsaAlgorithmForWidth(31), SshAlgorithmLists::EcdsaNistp256);
    QCOMPARE(SshAlgorithmLists::ecdsaAlgorithmForWidth(32), SshAlgorithmLists::EcdsaNistp256);
    QCOMPARE(SshAlgorithmLists::ecdsaAlgorithmForWidth(33), SshAlgorithmLists::EcdsaNistp384);
    QCOMPARE(SshAlgorithmLists::ecdsaAlgorithmForWidth(48), SshAlgorithmLists::EcdsaNistp384);
    QCOMPARE(SshAlgorithmLists::ecdsaAlgorithmForWidth(49), SshAlgorithmLists::EcdsaNistp521);
    QCOMPARE(SshAlgorithmLists::ecdsaAlgorithmForWidth(66), SshAlgorithmLists::EcdsaNistp521);
    // 521 bits need 66 bytes, with just one bit used in the first. Counting 64 or 65 would be too
    // short.
    QCOMPARE(SshAlgorithmLists::ecdsaIntegerWidth("ecdsa-sha2-nistp521"), 66);
    QCOMPARE(QByteArray(SshAlgorithmLists::ecdsaCurveName("ecdsa-sha2-nistp384")), QByteArray("secp384r1"));
    // These are the names Botan uses to choose a signature scheme. For RSA and ECDSA they include
    // the hash, while Ed25519 signs the message itself and takes "Pure".
    QCOMPARE(SshAlgorithmLists::signaturePaddingName("rsa-sha2-512"), QByteArray("EMSA3(SHA-512)"));
    QCOMPARE(SshAlgorithmLists::signaturePaddingName("rsa-sha2-256"), QByteArray("EMSA3(SHA-256)"));
    QCOMPARE(SshAlgorithmLists::signaturePaddingName("ssh-ed25519"), QByteArray("Pure"));
    QCOMPARE(SshAlgorithmLists::signaturePaddingName("ecdsa-sha2-nistp256"), QByteArray("EMSA1(SHA-256)"));
    // An RSA key blob says "ssh-rsa" whatever hash is used, so the name to sign with can't be
    // copied from it and becomes rsa-sha2-512. The blob here is cut after its name, as the mapping
    // needs no more.
    QCOMPARE(SshAlgorithmLists::signatureAlgorithmOfKeyBlob(str("ssh-rsa") + u32(0)), QByteArray("rsa-sha2-512"));
    QCOMPARE(SshAlgorithmLists::signatureAlgorithmOfKeyBlob(str("ssh-ed25519")), QByteArray("ssh-ed25519"));

    // Runs a call that must throw and returns the error code and text as one string. If nothing is
    // thrown the result is "no error", which fails the comparison.
    const auto internalError = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const SshClientException &e) {
            return QString("%1 %2").arg(int(e.error())).arg(e.errorString());
        }
        return QString("no error");
    };
    QCOMPARE(internalError([] { SshAlgorithmLists::ecdsaAlgorithmForWidth(67); }),
             QString("9 Unexpected ecdsa key size (67 bytes)"));
    QCOMPARE(internalError([] { SshAlgorithmLists::signaturePaddingName("ssh-foo"); }),
             QString("9 Unexpected host key algorithm \"ssh-foo\""));
    QCOMPARE(internalError([] { SshAlgorithmLists::ecdsaIntegerWidth("ssh-rsa"); }),
             QString("9 Unexpected ecdsa algorithm \"ssh-rsa\""));
    // The lookup wants the algorithm's full name. The bare curve name is refused, not completed.
    QCOMPARE(internalError([] { SshAlgorithmLists::ecdsaCurveName("nistp256"); }),
             QString("9 Unexpected ecdsa algorithm \"nistp256\""));
}

void SshWireTest::kexInitPayload()
{
    SshEncryptionFacility encrypter;
    quint32 seqNr = 0;
    SshOutgoingPacket packet(encrypter, seqNr);
    // The returned bytes start at the message number and leave out length and padding. Both sides
    // hash exactly this form of their KEXINIT, so it must match what the server takes out of the
    // packet, as checked below.
    const QByteArray payload = packet.generateKeyExchangeInitPacket();
    QCOMPARE(int(quint8(payload.at(0))), 20);
    QVERIFY(payload.endsWith(QByteArray(5, 0))); // FALSE, then the reserved uint32 0

    // The built packet reads back through the server-side parser.
    QByteArray wire = packet.rawData();
    SshIncomingPacket incoming;
    incoming.consumeData(wire);
    QVERIFY(incoming.isComplete());
    QCOMPARE(incoming.payload(), payload);
    const SshKeyExchangeInit init = incoming.extractKeyExchangeInitData();
    // The methods, then the request for the server's extensions.
    QCOMPARE(init.keyAlgorithms.names, QList<QByteArray>(SshAlgorithmLists::keyExchangeMethods()) << "ext-info-c");
    // Both directions are offered the same ciphers and MACs, and the comparison includes the
    // order, which is the client's preference.
    QCOMPARE(init.serverHostKeyAlgorithms.names, SshAlgorithmLists::hostKeyAlgorithms());
    QCOMPARE(init.encryptionAlgorithmsClientToServer.names, SshAlgorithmLists::encryptionAlgorithms());
    QCOMPARE(init.encryptionAlgorithmsServerToClient.names, SshAlgorithmLists::encryptionAlgorithms());
    QCOMPARE(init.macAlgorithmsClientToServer.names, SshAlgorithmLists::macAlgorithms());
    QCOMPARE(init.macAlgorithmsServerToClient.names, SshAlgorithmLists::macAlgorithms());
    QCOMPARE(init.compressionAlgorithmsServerToClient.names, QList<QByteArray>{"none"});
    QVERIFY(init.languagesClientToServer.names.isEmpty());
    QVERIFY(init.languagesServerToClient.names.isEmpty());
    QVERIFY(!init.firstKexPacketFollows);
    // The cookie follows the message number, so it begins at byte 1.
    QCOMPARE(QByteArray(init.cookie, 16), payload.mid(1, 16));

    // Two KEXINITs differ in their cookies.
    QVERIFY(packet.generateKeyExchangeInitPacket().mid(1, 16) != payload.mid(1, 16));
}

void SshWireTest::buildersAgainstPythonDecoder()
{
    const QString python = QStringLiteral("/usr/bin/python3");
    QVERIFY2(QFile::exists(python), "Debian's python3 is needed (scripts/setup installs it)");

    // Without keys rawData() is the plain packet, which the Python program can take apart by
    // itself.
    SshEncryptionFacility encrypter;
    quint32 seqNr = 0;
    SshOutgoingPacket p(encrypter, seqNr);
    // Each record is two SSH strings, a name and the whole packet. Their length fields let the
    // decoder find the borders, as packets may contain any byte.
    QByteArray records;
    QStringList expected;
    // Takes whatever the packet object holds at that moment, and each generate call replaces it.
    // So every call must come right after the one that builds its packet.
    const auto add = [&](const char *name, const QString &line) {
        records += str(name) + str(p.rawData());
        expected << QString("%1 %2").arg(name, line).trimmed();
    };
    const QByteArray keyBlob = str("ssh-ed25519") + str(QByteArray(32, 'k'));
    // The constructor takes rows before columns, while the request sends columns first. That is
    // why the expected line says "100 30". The modes are known by their opcode on the wire, 53 for
    // ECHO and 128 for the input speed.
    Ssh::SshPseudoTerminal terminal("xterm", 30, 100);
    terminal.modes.insert(Ssh::SshPseudoTerminal::ECHO, 0);
    terminal.modes.insert(Ssh::SshPseudoTerminal::TTY_OP_ISPEED, 38400);

    p.generateKeyExchangeInitPacket();
    add("kexinit", "20 cookie [curve25519-sha256,curve25519-sha256@libssh.org,ecdh-sha2-nistp256,"
                   "ecdh-sha2-nistp384,ecdh-sha2-nistp521,diffie-hellman-group14-sha256,"
                   "diffie-hellman-group14-sha1,ext-info-c] [ecdsa-sha2-nistp256,ecdsa-sha2-nistp384,"
                   "ecdsa-sha2-nistp521,ssh-ed25519,rsa-sha2-512,rsa-sha2-256,ssh-rsa] "
                   "[aes256-ctr,aes192-ctr,aes128-ctr] [aes256-ctr,aes192-ctr,aes128-ctr] "
                   "[hmac-sha2-256,hmac-sha2-384,hmac-sha2-512,hmac-sha1] "
                   "[hmac-sha2-256,hmac-sha2-384,hmac-sha2-512,hmac-sha1] [none] [none] [] [] FALSE 0");
    p.generateKeyDhInitPacket(Botan::BigInt("0x80ff"));
    add("dhinit", "30 0x80ff");
    p.generateKeyEcdhInitPacket(QByteArray::fromHex("04aabb"));
    add("ecdhinit", "30 04aabb");
    p.generateNewKeysPacket();
    add("newkeys", "21");
    p.generateDisconnectPacket(11, "bye");
    add("disconnect", "1 11 \"bye\" \"\"");
    p.generateMsgUnimplementedPacket(4711);
    add("unimplemented", "3 4711");
    p.generateUserAuthServiceRequestPacket();
    add("servicerequest", "5 \"ssh-userauth\"");
    p.generatePasswordAuthPacket("alice", "ssh-connection", "s3cret");
    add("password", "50 \"alice\" \"ssh-connection\" \"password\" FALSE \"s3cret\"");
    // An empty password isn't sent as the password method with an empty string. The request
    // becomes one for the method "none" and carries no further fields.
    p.generatePasswordAuthPacket("alice", "ssh-connection", "");
    add("none", "50 \"alice\" \"ssh-connection\" \"none\"");
    p.generatePublicKeyAuthPacket("bob", "ssh-connection", keyBlob, "sig");
    add("publickey", "50 \"bob\" \"ssh-connection\" \"publickey\" TRUE \"ssh-ed25519\" "
                         + hex(keyBlob) + " " + hex("sig"));
    // The request names rsa-sha2-512 while the blob goes out unchanged with "ssh-rsa" inside. The
    // packet builder gets the name from the blob, so callers don't pass it.
    p.generatePublicKeyAuthPacket("bob", "ssh-connection", str("ssh-rsa") + u32(0), "sig");
    add("publickey", "50 \"bob\" \"ssh-connection\" \"publickey\" TRUE \"rsa-sha2-512\" "
                         + hex(str("ssh-rsa") + u32(0)) + " " + hex("sig"));
    p.generateKeyboardInteractiveAuthPacket("carol", "ssh-connection");
    add("keyboardinteractive", "50 \"carol\" \"ssh-connection\" \"keyboard-interactive\" \"\" \"\"");
    // The count comes first and the answers follow as UTF-8, so the é is two bytes on the wire.
    // The next call shows that an empty list is still a valid answer with count 0.
    p.generateUserAuthInfoResponsePacket({QString("pw"), QString::fromUtf8("\xc3\xa9")});
    add("inforesponse", "61 2:\"pw\",\"\\xc3\\xa9\"");
    p.generateUserAuthInfoResponsePacket({});
    add("inforesponse", "61 0:");
    p.generateRequestFailurePacket();
    add("requestfailure", "82");
    p.generateIgnorePacket();
    add("ignore", "2 \"\"");
    p.generateInvalidMessagePacket();
    add("invalid", "128");
    p.generateSessionPacket(1, 2097152, 32768);
    add("session", "90 \"session\" 1 2097152 32768");
    p.generateDirectTcpIpPacket(2, 100, 200, "db.example", 5432, "127.0.0.1", 40000);
    add("directtcpip", "90 \"direct-tcpip\" 2 100 200 \"db.example\" 5432 \"127.0.0.1\" 40000");
    // Port 0 asks the server to choose a port. It then reports the number in its reply, which the
    // requestsuccess parser reads.
    p.generateTcpIpForwardPacket("localhost", 0);
    add("tcpipforward", "80 \"tcpip-forward\" TRUE \"localhost\" 0");
    p.generateCancelTcpIpForwardPacket("localhost", 8022);
    add("tcpipforward", "80 \"cancel-tcpip-forward\" TRUE \"localhost\" 8022");
    p.generatePtyRequestPacket(3, terminal);
    add("pty", "98 3 \"pty-req\" FALSE \"xterm\" 100 30 0 0 {128=38400,53=0}");
    p.generatePtyRequestPacket(3, Ssh::SshPseudoTerminal());
    add("pty", "98 3 \"pty-req\" FALSE \"vt100\" 80 24 0 0 {}");
    // This request is sent with the reply flag FALSE, like those for the terminal, X11 and
    // signals. Exec, shell and subsystem requests ask for a reply, because the session has to know
    // whether the program was started.
    p.generateEnvPacket(3, "LANG", "C");
    add("env", "98 3 \"env\" FALSE \"LANG\" \"C\"");
    p.generateX11ForwardingPacket(3, "MIT-MAGIC-COOKIE-1", QByteArray::fromHex("00ff"), 0);
    add("x11", "98 3 \"x11-req\" FALSE FALSE \"MIT-MAGIC-COOKIE-1\" 00ff 0");
    p.generateExecPacket(3, "ls -l");
    add("exec", "98 3 \"exec\" TRUE \"ls -l\"");
    p.generateShellPacket(3);
    add("shell", "98 3 \"shell\" TRUE");
    p.generateSftpPacket(3);
    add("sftp", "98 3 \"subsystem\" TRUE \"sftp\"");
    p.generateChannelSignalPacket(3, "TERM");
    add("signal", "98 3 \"signal\" FALSE \"TERM\"");
    p.generateWindowAdjustPacket(3, 16777216);
    add("windowadjust", "93 3 16777216");
    // The data contains a zero byte, so its length is given explicitly. It has to reach the wire
    // uncut.
    p.generateChannelDataPacket(3, QByteArray("\x00\x01", 2));
    add("data", "94 3 0001");
    p.generateChannelEofPacket(3);
    add("eof", "96 3");
    p.generateChannelClosePacket(3);
    add("close", "97 3");
    p.generateChannelOpenConfirmationPacket(7, 1, 65536, 32768);
    add("openconfirmation", "91 7 1 65536 32768");
    p.generateChannelOpenFailurePacket(7, 1, "prohibited");
    add("openfailure", "92 7 1 \"prohibited\" \"\"");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("packets.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(records);
    // Closing writes out the buffered data. The decoder is another process and would otherwise
    // find an incomplete file.
    file.close();

    QProcess decoder;
    decoder.start(python, {QStringLiteral(ORVEL_SOURCE_DIR "/tests/libs/ssh/decode_messages.py"),
                           file.fileName()});
    QVERIFY(decoder.waitForFinished(30000));
    QVERIFY2(decoder.exitCode() == 0, decoder.readAllStandardError().constData());
    const QStringList lines =
        QString::fromLatin1(decoder.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Compared first, so that a missing or extra line is reported as such and the index in the
    // loop stays within both lists.
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(lines.at(i), expected.at(i));
}

void SshWireTest::sendFacilityCountsWrittenPackets()
{
    QTcpSocket unconnected;
    SshSendFacility offline(&unconnected);
    // There is no connection, so the packet isn't written and must not be counted. The server
    // counts what it receives, and the MAC covers that number, so one packet counted too many
    // would make each later one fail.
    offline.sendIgnorePacket();
    QCOMPARE(offline.clientSequenceNumber(), 0u);

    LoopbackPeer peer;
    QVERIFY(peer.start());
    SshSendFacility facility(&peer.client);
    facility.sendNewKeysPacket();
    facility.sendServiceRequestPacket();
    QCOMPARE(facility.clientSequenceNumber(), 2u);
    // The two packets have 16 and 32 bytes, as outgoingFraming shows. The message number of the
    // second is therefore found at 16 + 5 = 21.
    const QByteArray received = peer.receive(48);
    QCOMPARE(received.size(), 48);
    QCOMPARE(int(quint8(received.at(5))), int(SSH_MSG_NEWKEYS));
    QCOMPARE(int(quint8(received.at(21))), int(SSH_MSG_SERVICE_REQUEST));

    peer.client.disconnectFromHost();
    facility.sendIgnorePacket();
    // A packet sent after the connection was closed doesn't count either. Only reset() sets the
    // number back to 0, ready for a new connection.
    QCOMPARE(facility.clientSequenceNumber(), 2u);
    facility.reset();
    QCOMPARE(facility.clientSequenceNumber(), 0u);
}

// Between our KEXINIT and the switch to the new keys only transport
// messages go out; the others wait, unbuilt, and follow in order under the
// new keys with the sequence numbers they get then.
void SshWireTest::sendFacilityHoldsMessagesDuringKeyExchange()
{
    LoopbackPeer peer;
    QVERIFY(peer.start());
    SshSendFacility facility(&peer.client);
    facility.sendKeyExchangeInitPacket();          // 0
    facility.sendChannelDataPacket(3, "first");     // held
    facility.sendIgnorePacket();                    // 1
    facility.sendWindowAdjustPacket(3, 4096);       // held
    facility.sendNewKeysPacket();                   // 2
    // Three packets were written. The two held ones have no number yet, since they'll get theirs
    // when they are sent.
    QCOMPARE(facility.clientSequenceNumber(), 3u);

    // Made-up results of a key exchange, enough to derive keys from. Both directions get the same
    // algorithms, and the test looks at the one from client to server.
    SshKeyExchangeOutcome kex;
    kex.sharedSecret = AbstractSshPacket::encodeMpInt(Botan::BigInt("0x1234567890abcdef"));
    kex.exchangeHash = QByteArray(32, 'H');
    kex.hashName = "SHA-256";
    kex.clientToServerCipher = kex.serverToClientCipher = "aes128-ctr";
    kex.clientToServerMac = kex.serverToClientMac = "hmac-sha2-256";
    // Switching the keys also releases the two held messages, which then take the numbers 3 and 4.
    // Sending them before the switch would put them after NEWKEYS under the old state, and the
    // server couldn't read them.
    facility.recreateKeys(kex);                     // 3, 4
    QCOMPARE(facility.clientSequenceNumber(), 5u);
    facility.sendChannelEofPacket(3);               // 5, not held any more

    QByteArray received = peer.receiveAll();
    QList<int> keylessTypes;
    for (int i = 0; i < 3; ++i) {
        // The bytes go through an unsigned type first, because a plain char above 0x7F would be
        // extended with ones and spoil the sum. The message number is at byte 5, and 4 + len is
        // the whole packet, as there is no MAC yet.
        const int len = int(quint32(quint8(received[0])) << 24 | quint32(quint8(received[1])) << 16
                            | quint32(quint8(received[2])) << 8 | quint32(quint8(received[3])));
        keylessTypes << int(quint8(received[5]));
        received.remove(0, 4 + len);
    }
    QCOMPARE(keylessTypes, QList<int>({SSH_MSG_KEXINIT, SSH_MSG_IGNORE, SSH_MSG_NEWKEYS}));

    // The rest is sealed (AES-128-CTR running on, HMAC-SHA-256 over the
    // sequence number and the plaintext): open it with the derived keys.
    SshEncryptionFacility keys; // no keys of its own: derives with H as session id
    // The letters are those of the SSH key derivation for the direction from client to server: A
    // for the initial counter block, C for the cipher key and E for the MAC key.
    const QByteArray iv = keys.deriveKeyMaterial(kex, 'A', 16);
    const QByteArray key = keys.deriveKeyMaterial(kex, 'C', 16);
    const QByteArray macKey = keys.deriveKeyMaterial(kex, 'E', 32);
    // A single cipher object serves all three packets, as the key stream runs on from one to the
    // next. In counter mode applying it a second time undoes it, so the same call encrypts and
    // decrypts.
    auto ctr = Botan::StreamCipher::create_or_throw("CTR(AES-128)");
    ctr->set_key(reinterpret_cast<const uint8_t *>(key.constData()), 16);
    ctr->set_iv(reinterpret_cast<const uint8_t *>(iv.constData()), 16);
    auto hmac = Botan::MessageAuthenticationCode::create_or_throw("HMAC(SHA-256)");
    hmac->set_key(reinterpret_cast<const uint8_t *>(macKey.constData()), 32);
    QList<QByteArray> payloads;
    // The numbers continue at 3: new keys don't restart the count. With 0 here each MAC below
    // would differ.
    for (quint32 seqNr = 3; seqNr <= 5; ++seqNr) {
        QVERIFY(received.size() >= 16 + 32);
        QByteArray first = received.left(16);
        // The length field is encrypted as well, so the first block has to be opened before the
        // size of the packet is known.
        ctr->cipher1(reinterpret_cast<uint8_t *>(first.data()), 16);
        const int len = int(quint32(quint8(first[0])) << 24 | quint32(quint8(first[1])) << 16
                            | quint32(quint8(first[2])) << 8 | quint32(quint8(first[3])));
        QVERIFY(received.size() >= 4 + len + 32);
        QByteArray plain = first + received.mid(16, 4 + len - 16);
        // Starts behind the first block, which is already plain. Running over it again would
        // scramble it and also move the key stream 16 bytes too far for the rest.
        ctr->cipher1(reinterpret_cast<uint8_t *>(plain.data()) + 16, size_t(plain.size() - 16));
        const QByteArray seq = u32(seqNr);
        hmac->update(reinterpret_cast<const uint8_t *>(seq.constData()), 4);
        hmac->update(reinterpret_cast<const uint8_t *>(plain.constData()), size_t(plain.size()));
        const Botan::secure_vector<uint8_t> tag = hmac->final();
        // The MAC itself isn't encrypted and stands right after the packet. It was computed over
        // the plaintext, so it can be checked only after decryption.
        QCOMPARE(received.mid(4 + len, 32), QByteArray(reinterpret_cast<const char *>(tag.data()), 32));
        // The payload begins after four length bytes and the padding length byte. Its size is the
        // length less that one byte and less the padding.
        payloads << plain.mid(5, len - 1 - int(quint8(plain[4])));
        received.remove(0, 4 + len + 32);
    }
    // Nothing may follow the third packet, so a held message can't have been sent twice.
    QCOMPARE(received.size(), 0);
    QCOMPARE(payloads, QList<QByteArray>({byte(94) + u32(3) + str("first"), byte(93) + u32(3) + u32(4096),
                                          byte(96) + u32(3)}));
}

// Padding comes from a fast generator of each connection's own, seeded from
// the system generator when the connection starts: two connections never
// share one (their streams differ, and they run side by side on two threads
// without touching each other's state), and a new connection on the same
// object gets a new one.
void SshWireTest::paddingGeneratorPerConnection()
{
    // No socket is given. The packets are still built and shown to the tap, which is all this test
    // needs.
    SshSendFacility first(nullptr);
    SshSendFacility second(nullptr);
    QCOMPARE(QString::fromStdString(first.encrypter().paddingGenerator().name()), QString("ChaCha_RNG"));
    QVERIFY(&first.encrypter().paddingGenerator() != &second.encrypter().paddingGenerator());
    QVERIFY(&first.encrypter().paddingGenerator() != &first.encrypter().rng());

    // Without keys the padding goes out as it is.
    QByteArray paddings[2];
    SshSendFacility *facilities[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        // A packet ends with its padding, whose length is in byte 4, so that many bytes are taken
        // from the right. The tap runs in the thread that sends, and each one writes to its own
        // array, so no lock is needed as long as the arrays are read after the join.
        facilities[i]->setPacketTap([&padding = paddings[i]](const QByteArray &packet) {
            padding += packet.right(int(quint8(packet.at(4))));
        });
    }
    std::thread threads[2];
    for (int i = 0; i < 2; ++i) {
        threads[i] = std::thread([facility = facilities[i]] {
            for (int n = 0; n < 3000; ++n)
                facility->sendIgnorePacket();
        });
    }
    for (std::thread &t : threads)
        t.join();
    QCOMPARE(paddings[0].size(), 3000 * 6); // 10 bytes up to the padding: 6 of it
    QCOMPARE(paddings[1].size(), paddings[0].size());
    // Two generators with the same seed would give equal streams here, even if they were separate
    // objects.
    QVERIFY(paddings[0] != paddings[1]);
    for (const QByteArray &padding : paddings) {
        // Not a constant or a short cycle: every byte value turns up.
        QSet<char> values;
        for (const char c : padding)
            values.insert(c);
        // With 18000 bytes each value is expected about 70 times, so the chance that a sound
        // generator misses one is negligible.
        QCOMPARE(values.size(), 256);
    }

    // Kept just to compare addresses. The object may be gone after reset(), so the pointer must
    // not be followed.
    const Botan::RandomNumberGenerator *before = &first.encrypter().paddingGenerator();
    first.reset();
    QVERIFY(&first.encrypter().paddingGenerator() != before);
}

} // namespace tst_ssh_wire

using tst_ssh_wire::SshWireTest;

// Supplies main() with a QCoreApplication and no graphical part, which the sockets and the Python
// process need. The using declaration above is there so that the class can be named without its
// namespace.
QTEST_GUILESS_MAIN(SshWireTest)
#include "tst_ssh_wire.moc"
