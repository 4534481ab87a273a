// The SFTP client without a server: request bytes, reassembly bounds, the
// reply readers, attributes and mode bits, in-flight counts, and the channel
// driven by SFTP replies written by hand into a recorded channel layer.
#include "support/channelharness.h"
#include "support/sftpwire.h"
#include "support/wirebuilder.h"

#include <libs/ssh/sftpchannel.h>
#include <libs/ssh/sftpincomingpacket.h>
#include <libs/ssh/sftpoperation.h>
#include <libs/ssh/sftprequestpacket.h>
#include <libs/ssh/sshexception.h>

#include <QBuffer>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace tst_sftp_wire {

using namespace Ssh;
using namespace Ssh::Internal;
using namespace WireBuilder;

namespace {

// A channel of the recorded layer, started and initialized.
struct Sftp
{
    // The server's SSH_FXP_VERSION: version 3, without extensions unless
    // given.
    explicit Sftp(const QByteArray &version = SftpWire::version(3))
    {
        // QSignalSpy keeps signal arguments as QVariants, so these types must be registered under
        // the names the signals use before a test makes a spy. Registering again with every
        // fixture is harmless: the same type keeps its id.
        qRegisterMetaType<Ssh::SftpJobId>("Ssh::SftpJobId");
        qRegisterMetaType<Ssh::SftpError>("Ssh::SftpError");
        qRegisterMetaType<QList<Ssh::SftpFileInfo>>("QList<Ssh::SftpFileInfo>");
        channel = h.manager.createSftpChannel();
        channel->initialize();
        // The order is that of a real session: the open is confirmed, then the subsystem request
        // is answered, and only then can SFTP bytes arrive. Channel 0 is the number the later
        // messages are addressed to as well.
        h.confirm(0, 7);
        h.feed(99, u32(0)); // the subsystem started
        // Drops the channel set-up and the client's own SSH_FXP_INIT, but before the version reply
        // goes in. Whatever that reply makes the client send therefore stays for the test to see;
        // serverLimits relies on this to find the limits request.
        h.sent.clear();
        reply(version);
    }
    // One call is one channel data message, whatever number of SFTP packets the bytes hold. The
    // channel handles it before the call returns, so requests and signals can be checked on the
    // next line, and an exception reaches the caller.
    void reply(const QByteArray &bytes) { h.data(0, bytes); }
    // Empties the record as it reads it, so each call returns only what was sent since the one
    // before. Several tests call it just to discard requests they don't check. Each returned
    // packet still starts with its four length bytes.
    QList<QByteArray> requests()
    {
        const QList<QByteArray> r = SftpWire::requests(h.sent);
        h.sent.clear();
        return r;
    }
    // Declared before the channel, so it is destroyed after it: the shared pointer below is
    // released while the manager that made the channel still exists.
    ChannelHarness h;
    QSharedPointer<SftpChannel> channel;
};

} // namespace

// Qt Test runs each slot, and pairs it with the slot of the same name ending in _data, whose rows
// it fetches by column name. The tests share no state: each builds its own packet or channel, so
// job ids start again at 1 and a test can be run alone or moved.
class SftpWireTest : public QObject
{
    Q_OBJECT
private slots:
    void requestBytes_data();
    void requestBytes();
    void lengthBounds_data();
    void lengthBounds();
    void reassembly();
    void truncatedReplies_data();
    void truncatedReplies();
    void replyReaders();
    void attributesToFileInfo_data();
    void attributesToFileInfo();
    void parallelRequests_data();
    void parallelRequests();
    void uploadPermissions();
    void versionMismatch();
    void unknownRequestId();
    void shortDataReplyRereadsItsChunk();
    void unsafeNamesFailTheDirectoryJob_data();
    void unsafeNamesFailTheDirectoryJob();
    void closingReportsEachHeldJobOnce();
    void repliesOfOneMessageAnsweredTogether();
    void serverLimits_data();
    void serverLimits();
    void replacingUpload_data();
    void replacingUpload();
};

void SftpWireTest::requestBytes_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("expected");
    // One builder serves all rows. Each row copies the bytes out before the next request is
    // generated, so reusing it also shows that nothing of an earlier request is left in a later
    // one.
    SftpRequestPacket p;
    // The init packet has no request id: the version stands directly after the type. Its length of
    // 5 is one type byte and four version bytes; the length field never counts itself.
    QTest::newRow("init version 3") << p.generateInit(3).bytes()
                                    << QByteArray::fromHex("000000050100000003");
    // Length 0x0d is 13: type 1, id 4, string length 4, and the 4 bytes of "/tmp".
    QTest::newRow("lstat /tmp, id 1") << p.generateLstat("/tmp", 1).bytes()
                                      << QByteArray::fromHex("0000000d0700000001000000042f746d70");
    // The flags 0x1a are write 0x02, create 0x08 and truncate 0x10. Permissions of -1 mean that
    // none are sent, which leaves an attribute field of four zero bytes. The hex literal is split
    // in the middle of a byte, which does no harm, because adjacent literals are joined before
    // they are decoded.
    QTest::newRow("open for write, no permissions")
        << p.generateOpenForWrite("/a", SftpOverwriteExisting, -1, 2).bytes()
        << QByteArray::fromHex("0000001303000000020000000" "22f61" "0000001a" "00000000");
    // With a mode the attributes grow by four bytes, so the length goes from 0x13 to 0x17. The
    // flag 4 announces permissions, and 0x1a4 is octal 0644.
    QTest::newRow("open for write, 0644")
        << p.generateOpenForWrite("/a", SftpOverwriteExisting, 0644, 2).bytes()
        << QByteArray::fromHex("00000017030000000200000002" "2f61" "0000001a" "00000004000001a4");
    // The flags begin at byte 15: length 4, type 1, id 4, string length 4 and the two bytes of
    // "/a". Here 0x2a is write, create and exclusive 0x20, so the server itself refuses an
    // existing file.
    QTest::newRow("open, skip existing") << p.generateOpenForWrite("/a", SftpSkipExisting, -1, 2).bytes().mid(15, 4)
                                         << QByteArray::fromHex("0000002a");
    // 0x0e is write, append 0x04 and create, without truncate: existing content stays.
    QTest::newRow("open, append") << p.generateOpenForWrite("/a", SftpAppendToExisting, -1, 2).bytes().mid(15, 4)
                                  << QByteArray::fromHex("0000000e");
    // A value outside the enumeration gets write and create alone, 0x0a: it neither truncates,
    // appends nor demands a new file.
    QTest::newRow("open, mode value 7") << p.generateOpenForWrite("/a", SftpOverwriteMode(7), -1, 2).bytes().mid(15, 4)
                                        << QByteArray::fromHex("0000000a");
    QTest::newRow("open for read") << p.generateOpenForRead("/a", 3).bytes()
                                   << QByteArray::fromHex("00000013030000000300000002" "2f61" "00000001" "00000000");
    // The offset of 2 to the power 32 sets only the upper word, so an offset cut to 32 bits on the
    // way would show up as zero.
    QTest::newRow("read") << p.generateRead("h", 0x100000000ull, 32768, 4).bytes()
                          << QByteArray::fromHex("0000001605000000040000000168" "0000000100000000" "00008000");
    QTest::newRow("write") << p.generateWrite("h", 5, "xy", 4).bytes()
                           << QByteArray::fromHex("0000001806000000040000000168" "0000000000000005" "000000027879");
    QTest::newRow("mkdir, no attributes") << p.generateMkdir("/d", 9).bytes()
                                          << QByteArray::fromHex("0000000f0e0000000900000002" "2f64" "00000000");
    QTest::newRow("symlink, link then target") << p.generateSymlink("/l", "/t", 9).bytes()
                                               << QByteArray::fromHex("00000011140000000900000002" "2f6c" "00000002" "2f74");
    // String lengths count encoded bytes, not characters: the slash and the two bytes of the
    // accented letter make 3.
    QTest::newRow("rename UTF-8") << p.generateRename("/\xc3\xa9", "/b", 1).bytes()
                                  << QByteArray::fromHex("0000001212000000010000000" "32fc3a9" "00000002" "2f62");
}

void SftpWireTest::requestBytes()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, expected);
    // Compared as hex, so that a failure prints readable bytes instead of raw control characters.
    QCOMPARE(built.toHex(), expected.toHex());
}

void SftpWireTest::lengthBounds_data()
{
    QTest::addColumn<quint32>("length");
    QTest::addColumn<QByteArray>("error");
    // The length covers at least the type byte and the four bytes after it, so 5 is the least
    // value accepted. The upper bound is 262144, inclusive. Both edges are tested from either
    // side.
    QTest::newRow("4: below type and id") << 4u << QByteArray("Invalid length field in SFTP packet.");
    QTest::newRow("5: smallest") << 5u << QByteArray("none");
    QTest::newRow("262144: largest") << 262144u << QByteArray("none");
    QTest::newRow("262145: too long") << 262145u << QByteArray("Invalid length field in SFTP packet.");
}

void SftpWireTest::lengthBounds()
{
    QFETCH(quint32, length);
    QFETCH(QByteArray, error);
    SftpIncomingPacket p;
    // One byte per message, kept by the caller: nothing is taken or decided
    // before the fourth.
    const QByteArray field = u32(length);
    QByteArray buffer;
    for (int i = 0; i < 3; ++i) {
        buffer += field.at(i);
        QCOMPARE(errorOf([&] { p.consumeData(buffer); }), QByteArray("none"));
        QCOMPARE(buffer.size(), i + 1);
    }
    buffer += field.at(3);
    // The length is judged as soon as its fourth byte is there, without waiting for a body. For
    // the accepted values no error means only that the packet may go on; it is not complete yet.
    QCOMPARE(errorOf([&] { p.consumeData(buffer); }), error);
}

void SftpWireTest::reassembly()
{
    // A whole packet and the first half of the next in one message.
    const QByteArray first = SftpWire::status(1, 0);
    const QByteArray second = SftpWire::data(2, "abcdef");
    // Seven bytes of the second packet: its whole length field, the type and two of the four id
    // bytes. The cut falls inside a field, so the id has to be put together from two messages.
    QByteArray stream = first + second.left(7);
    SftpIncomingPacket p;
    p.consumeData(stream);
    // consumeData removes what it takes from the buffer passed to it and stops at the end of its
    // packet. The start of the second packet must still be in the stream, or the next reply would
    // be lost.
    QVERIFY(p.complete());
    QCOMPARE(stream, second.left(7));
    QCOMPARE(p.readStatusReply().requestId, 1u);
    p.consumeData(stream); // complete: takes nothing
    QCOMPARE(stream.size(), 7);
    // A finished packet blocks further input until it is cleared, so the caller has to read the
    // reply first and clear afterwards. Without this call the remaining seven bytes would never be
    // taken.
    p.clear();
    p.consumeData(stream);
    QVERIFY(!p.complete());
    QByteArray rest = second.mid(7);
    p.consumeData(rest);
    QVERIFY(p.complete());
    QCOMPARE(p.readDataReply().data, QByteArray("abcdef"));
}

void SftpWireTest::truncatedReplies_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QByteArray>("error");
    const QByteArray body = u32(1) + u32(0); // id and a status code, no message
    // In all these rows the outer length is right, so reassembly accepts the packet; only a field
    // inside claims more than is there. This row has the status code but no message string after
    // it.
    QTest::newRow("status without message") << SftpWire::packet(101, 1, u32(0))
                                            << QByteArray("Invalid SSH_FXP_STATUS packet.");
    // The string claims 9 bytes and has 2. The reader must measure it against the end of the
    // packet, not against its own length field.
    QTest::newRow("handle string past the end") << SftpWire::packet(102, 1, u32(9) + "ab")
                                                << QByteArray("Invalid SSH_FXP_HANDLE packet");
    QTest::newRow("data string past the end") << SftpWire::packet(103, 1, u32(100))
                                              << QByteArray("Invalid SSH_FXP_DATA packet.");
    QTest::newRow("name count beyond entries") << SftpWire::packet(104, 1, u32(3) + SftpWire::nameEntry("a", u32(0)))
                                               << QByteArray("Invalid SSH_FXP_NAME packet.");
    // Flag 1 promises an eight-byte size, and only four bytes follow.
    QTest::newRow("attrs size flag without size") << SftpWire::packet(105, 1, u32(1) + u32(0))
                                                  << QByteArray("Invalid SSH_FXP_ATTRS packet.");
    Q_UNUSED(body)
}

void SftpWireTest::truncatedReplies()
{
    QFETCH(QByteArray, packet);
    QFETCH(QByteArray, error);
    SftpIncomingPacket p;
    QByteArray stream = packet;
    // Checked apart from the reader below, so that a failure tells whether the framing or the
    // parsing refused the packet.
    QCOMPARE(errorOf([&] { p.consumeData(stream); }), QByteArray("none"));
    QVERIFY(p.complete());
    QCOMPARE(errorOf([&] {
                 switch (p.packetType()) {
                 case SSH_FXP_VERSION: p.readServerVersion(); break;
                 case SSH_FXP_STATUS: p.readStatusReply(); break;
                 case SSH_FXP_HANDLE: p.readHandleReply(); break;
                 case SSH_FXP_DATA: p.readDataReply(); break;
                 case SSH_FXP_NAME: p.readNameReply(); break;
                 case SSH_FXP_ATTRS: p.readAttrsReply(); break;
                 // A type without a reader throws nothing, so errorOf gives "none" and the row
                 // fails instead of passing unnoticed.
                 default: break;
                 }
             }),
             error);
}

void SftpWireTest::replyReaders()
{
    SftpIncomingPacket p;
    // Takes its bytes by value because consumeData changes its argument. It clears first, since
    // the packet is reused for every reply. A QVERIFY that fails in here leaves only the lambda,
    // but still marks the test as failed.
    auto load = [&p](QByteArray bytes) {
        p.clear();
        p.consumeData(bytes);
        QVERIFY(p.complete());
    };
    load(SftpWire::version(3, str("ext@x") + str("1")));
    QCOMPARE(p.readServerVersion(), 3u);
    load(SftpWire::names(4, {}));
    // A count of zero is a valid reply, not a truncated one.
    QVERIFY(p.readNameReply().entries.isEmpty());
    // Two extension pairs are skipped; the name keeps its UTF-8 letter, the
    // status message loses it to the user-text filter.
    const QByteArray extended = u32(0x80000001u) + SftpWire::u64(7) + u32(2) + str("a") + str("b")
        + str("c") + str("d");
    // The plain entry "z" after the extended one is the real check: if the two pairs were skipped
    // by a wrong number of bytes, its name would be read from the wrong place.
    load(SftpWire::names(4, {SftpWire::nameEntry("\xc3\xa9t\xc3\xa9", extended), SftpWire::nameEntry("z", u32(0))}));
    const SftpNameReply names = p.readNameReply();
    QCOMPARE(names.entries.size(), 2);
    QCOMPARE(names.entries[0].fileName, QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    QCOMPARE(names.entries[0].attributes.size, 7ull);
    QCOMPARE(names.entries[1].fileName, QStringLiteral("z"));
    load(SftpWire::status(5, 2, "\xc3\xa9t\xc3\xa9"));
    const SftpStatusReply status = p.readStatusReply();
    QCOMPARE(status.status, 2u);
    // The accented letter is two bytes in UTF-8 and each becomes a question mark, so two letters
    // give four marks around the "t".
    QCOMPARE(status.message, QStringLiteral("??t??"));
}

void SftpWireTest::attributesToFileInfo_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("hasTimes");
    QTest::addColumn<int>("permissions");
    const int rwxOwner = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                             | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    QTest::newRow("regular file 0100640")
        << SftpWire::modeAttrs(0100640) << int(SftpRegularEntry) << false
        << int(QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::WriteOwner | QFileDevice::WriteUser
               | QFileDevice::ReadGroup);
    // The type bits 0120000 contain the regular-file bit 0100000, which is enough for a regular
    // entry; likewise 0060000 below contains the directory bit 0040000. Code that must tell a link
    // from a file can't rely on this type. In the expected value, 0x77 is all group bits (0x70)
    // and all bits for others (0x07).
    QTest::newRow("symbolic link 0120777 counts as regular") << SftpWire::modeAttrs(0120777) << int(SftpRegularEntry)
                                                             << false << (rwxOwner | 0x77);
    QTest::newRow("block device 0060660 counts as directory")
        << SftpWire::modeAttrs(0060660) << int(SftpDirectoryEntry) << false
        << int(QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::WriteOwner | QFileDevice::WriteUser
               | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    QTest::newRow("fifo 0010001 is other") << SftpWire::modeAttrs(0010001) << int(SftpOtherEntry) << false
                                           << int(QFileDevice::ExeOther);
    // Flag 8 announces access and modification time. Without permissions the type is unknown too,
    // and the times aren't handed on although they were sent.
    QTest::newRow("times without permissions are dropped") << (u32(8) + u32(1) + u32(2)) << int(SftpUnknownEntry)
                                                           << false << 0;
    // Flags 0xc are permissions and times together. Access time comes first on the wire, so the
    // modification time expected by the test is the second value, 2.
    QTest::newRow("times with permissions") << (u32(0xc) + u32(040700) + u32(1) + u32(2)) << int(SftpDirectoryEntry)
                                            << true << rwxOwner;
}

void SftpWireTest::attributesToFileInfo()
{
    QFETCH(QByteArray, attributes);
    QFETCH(int, type);
    QFETCH(bool, hasTimes);
    QFETCH(int, permissions);
    SftpIncomingPacket p;
    QByteArray bytes = SftpWire::attrs(1, attributes);
    p.consumeData(bytes);
    const SftpFileInfo info = fileInfoFromAttributes("n", p.readAttrsReply().attributes);
    QCOMPARE(int(info.type), type);
    QCOMPARE(info.hasTimes, hasTimes);
    QCOMPARE(int(info.permissions), permissions);
    if (hasTimes)
        QCOMPARE(info.modificationTime, 2u);
}

void SftpWireTest::parallelRequests_data()
{
    QTest::addColumn<quint64>("size");
    QTest::addColumn<int>("parallel");
    // The count is the size divided by the chunk length, rounded up, and held between 1 and 10. An
    // empty file still counts as one request. 70000 bytes are 2 full chunks of 32768 and 4464
    // more, so 3.
    QTest::newRow("empty") << 0ull << 1;
    QTest::newRow("1 byte") << 1ull << 1;
    QTest::newRow("one chunk") << 32768ull << 1;
    QTest::newRow("one chunk and a byte") << 32769ull << 2;
    QTest::newRow("70000") << 70000ull << 3;
    QTest::newRow("100000") << 100000ull << 4;
    // Nine chunks and a byte reach 10 by rounding up, ten chunks reach it exactly, and from there
    // on the upper bound holds, also for a size that doesn't fit into 32 bits.
    QTest::newRow("nine chunks and a byte") << 9 * 32768ull + 1 << 10;
    QTest::newRow("ten chunks") << 10 * 32768ull << 10;
    QTest::newRow("10 GB") << 10000000000ull << 10;
}

void SftpWireTest::parallelRequests()
{
    QFETCH(quint64, size);
    QFETCH(int, parallel);
    SftpDownload d(1, "/f", QSharedPointer<QIODevice>(new QBuffer), SftpOverwriteExisting, {});
    // Set by hand here; in a running download the size comes from the server's answer about the
    // open file.
    d.fileSize = size;
    d.computeParallelRequests(SftpMaxChunkSize);
    QCOMPARE(d.parallelRequests, parallel);
}

void SftpWireTest::uploadPermissions()
{
    QTemporaryDir dir;
    QSharedPointer<QFile> file(new QFile(dir.filePath("x")));
    QVERIFY(file->open(QIODevice::WriteOnly));
    QVERIFY(file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                 | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                 | QFileDevice::ExeOther));
    SftpRequestPacket p;
    // Written in place (an overwriting upload opens a temporary file later,
    // replacingUpload).
    SftpUploadFile fromFile(1, "/r", file, SftpSkipExisting, {});
    // The last eight bytes are the attribute flags and the mode. 0x1ed is octal 0755, the
    // permissions just given to the local file.
    QCOMPARE(fromFile.buildFirstRequest(p).bytes().right(8).toHex(), QByteArray("00000004000001ed"));
    QCOMPARE(fromFile.handleState, SftpHandleOpenRequested);
    QSharedPointer<QBuffer> buffer(new QBuffer);
    buffer->open(QIODevice::ReadOnly);
    SftpUploadFile fromBuffer(1, "/r", buffer, SftpAppendToExisting, {});
    // Bytes of no local file: what a new file gets, the server's umask applied.
    QCOMPARE(fromBuffer.buildFirstRequest(p).bytes().right(8).toHex(), QByteArray("00000004000001b6"));
    SftpUploadFile replacing(1, "/r", buffer, SftpOverwriteExisting, {});
    QCOMPARE(SftpWire::typeOf(replacing.buildFirstRequest(p).bytes()), 7); // the target's lstat
    // An overwriting upload asks about its target first, so no open is under way yet. The skipping
    // upload above opens at once and has already moved to the requested state.
    QCOMPARE(replacing.handleState, SftpHandleInactive);
    SftpCreateFile create(1, "/r", SftpOverwriteExisting);
    QCOMPARE(create.buildFirstRequest(p).bytes().right(4).toHex(), QByteArray("00000000"));
}

void SftpWireTest::versionMismatch()
{
    // This test needs the version reply under its own control, so it goes without the fixture and
    // registers the type itself.
    qRegisterMetaType<Ssh::SftpJobId>("Ssh::SftpJobId");
    ChannelHarness h;
    const QSharedPointer<SftpChannel> c = h.manager.createSftpChannel();
    QSignalSpy errors(c.data(), &SftpChannel::channelError);
    QSignalSpy initialized(c.data(), &SftpChannel::initialized);
    // A job asked for before the channel is initialized is refused through the return value; there
    // is no id under which it could be reported later.
    QCOMPARE(c->statFile("/x"), SftpInvalidJob);
    c->initialize();
    h.confirm(0, 7);
    h.feed(99, u32(0));
    h.data(0, SftpWire::version(4));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0][0].toString(), QStringLiteral("Protocol version mismatch: Expected 3, got 4"));
    // The channel closes itself on a wrong version but isn't closed yet: that takes the server's
    // own CLOSE, message 97, fed below. A client that waits for the closed signal gets it after
    // the error, and never sees initialized.
    QCOMPARE(c->state(), SftpChannel::Closing);
    QSignalSpy closed(c.data(), &SftpChannel::closed);
    h.feed(97, u32(0));
    QCOMPARE(closed.size(), 1);
    QCOMPARE(initialized.size(), 0);
}

void SftpWireTest::unknownRequestId()
{
    Sftp s;
    const SftpJobId job = s.channel->statFile("/data/run/case.log");
    QCOMPARE(job, 1u); // ids start at 1 on each channel
    QCOMPARE(errorOf([&] { s.reply(SftpWire::status(77, 0)); }),
             QByteArray("Invalid request id in SFTP packet."));
}

void SftpWireTest::shortDataReplyRereadsItsChunk()
{
    Sftp s;
    QSharedPointer<QBuffer> buffer(new QBuffer);
    buffer->open(QIODevice::ReadWrite);
    QSignalSpy finished(s.channel.data(), &SftpChannel::finished);
    const SftpJobId job = s.channel->downloadFile("/f", buffer);
    // The first request of a job carries the job's id, and the stat, open and fstat of a download
    // follow one another under it. That is why the replies can be addressed with the job id.
    s.reply(SftpWire::attrs(job, SftpWire::modeAttrs(0100644))); // a regular file
    s.reply(SftpWire::handle(job, "h"));
    s.reply(SftpWire::attrs(job, SftpWire::sizeAttrs(40000)));
    QList<QByteArray> reqs = s.requests();
    // 40000 bytes need two reads, 32768 and 7232. The first goes on using the job id, the second
    // gets an id of its own, read from the request here.
    QCOMPARE(reqs.size(), 5); // stat, open, fstat, two reads
    QCOMPARE(SftpWire::typeOf(reqs[0]), 17);
    const quint32 second = SftpWire::idOf(reqs[4]);
    const QByteArray content = QByteArray(40000, 'a') + "";
    // Each byte depends on its position, so a chunk written at the wrong offset changes the
    // content. The i / 251 term keeps the pattern from repeating every 256 bytes.
    QByteArray bytes(40000, 0);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 251);
    // 1000 bytes of the 32768 asked for. A short reply is legal and doesn't mean the end of the
    // file, so the rest of the same chunk has to be read again: offset 1000, length 31768, under
    // the same id.
    s.reply(SftpWire::data(job, bytes.left(1000)));
    reqs = s.requests();
    QCOMPARE(reqs.size(), 1);
    QCOMPARE(SftpWire::typeOf(reqs[0]), 5);
    QCOMPARE(SftpWire::idOf(reqs[0]), job);
    // Byte 14 follows the nine bytes of length, type and id and the five of the handle string "h".
    // The twelve bytes taken are the 64-bit offset and the 32-bit length.
    QCOMPARE(reqs[0].mid(14, 12).toHex(), (SftpWire::u64(1000) + u32(32768 - 1000)).toHex());
    // The second chunk arrives before the first is whole, so data has to be written at the offset
    // of its own request and not where the last write ended. Its 7232 bytes reach the known file
    // size and call for no further read.
    s.reply(SftpWire::data(second, bytes.mid(32768)));
    s.reply(SftpWire::data(job, bytes.mid(1000, 32768 - 1000)));
    reqs = s.requests();
    QCOMPARE(reqs.size(), 1);
    // The handle is closed only once both chunks are in, and the job is reported only after the
    // close is answered.
    QCOMPARE(SftpWire::typeOf(reqs[0]), 4); // the close
    s.reply(SftpWire::status(SftpWire::idOf(reqs[0]), 0));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][1].value<SftpError>(), NoError);
    QCOMPARE(buffer->data(), bytes);
    Q_UNUSED(content)
}

void SftpWireTest::unsafeNamesFailTheDirectoryJob_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    // The mode sent with each name is that of a regular file, so ".." arrives as something to
    // download into the parent of the target folder.
    QTest::newRow("parent as a file") << QByteArray("..") << QStringLiteral("..");
    QTest::newRow("slash") << QByteArray("a/b") << QStringLiteral("a/b");
    QTest::newRow("empty") << QByteArray() << QString();
    // The length is given because the constructor would otherwise stop at the NUL. In the message
    // the byte appears as a backslash and a zero, so the text isn't cut there.
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << QStringLiteral("a\\0b");
}

void SftpWireTest::unsafeNamesFailTheDirectoryJob()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    Sftp s;
    QTemporaryDir dir;
    QSignalSpy finished(s.channel.data(), &SftpChannel::finished);
    const SftpJobId job = s.channel->downloadDir("/srv/case", dir.filePath("t"), SftpOverwriteExisting);
    QCOMPARE(job, 1u);
    // The directory job holds id 1 for itself and its listing runs under the next one, 2. The
    // handle and names replies go to the listing, while the failure is reported under the job's
    // id.
    s.reply(SftpWire::handle(2, "h"));
    // A safe file before the bad name: nothing of the listing is started.
    s.reply(SftpWire::names(2, {SftpWire::nameEntry(".", SftpWire::modeAttrs(040755)),
                                SftpWire::nameEntry("ok", SftpWire::modeAttrs(0100644)),
                                SftpWire::nameEntry(name, SftpWire::modeAttrs(0100644))}));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toUInt(), job);
    QCOMPARE(finished[0][1].value<SftpError>(), Failure);
    QCOMPARE(finished[0][2].toString(),
             QStringLiteral("Invalid file name \"%1\" in remote directory \"/srv/case\".").arg(shown));
    for (const QByteArray &r : s.requests())
        QVERIFY2(SftpWire::typeOf(r) != 3, "an open was sent");
    QVERIFY(QDir(dir.filePath("t")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

void SftpWireTest::closingReportsEachHeldJobOnce()
{
    Sftp s;
    QSharedPointer<QBuffer> buffer(new QBuffer);
    buffer->open(QIODevice::ReadWrite);
    QTemporaryDir dir;
    // Three jobs in different states at the close: a stat without an answer, a download with reads
    // in flight, and a directory download whose listing has just named a file.
    const SftpJobId stat = s.channel->statFile("/a");
    const SftpJobId download = s.channel->downloadFile("/big", buffer);
    s.reply(SftpWire::attrs(download, SftpWire::modeAttrs(0100644)));
    s.reply(SftpWire::handle(download, "h"));
    s.reply(SftpWire::attrs(download, SftpWire::sizeAttrs(1 << 20)));
    int reads = 0;
    for (const QByteArray &r : s.requests())
        reads += SftpWire::typeOf(r) == 5;
    // 1 MiB is 32 chunks, more than the ten reads allowed at the start. All ten belong to one job
    // and must lead to one report, not ten.
    QCOMPARE(reads, 10);
    const SftpJobId tree = s.channel->downloadDir("/tree", dir.filePath("t"), SftpOverwriteExisting);
    s.reply(SftpWire::handle(tree + 1, "d"));
    s.reply(SftpWire::names(tree + 1, {SftpWire::nameEntry("f", SftpWire::modeAttrs(0100644))}));
    // Made after the set-up, so it counts only what the close itself reports.
    QSignalSpy finished(s.channel.data(), &SftpChannel::finished);
    QSignalSpy closed(s.channel.data(), &SftpChannel::closed);
    s.h.feed(97, u32(0)); // the server closes the channel
    QList<SftpJobId> ids;
    for (const QList<QVariant> &f : qAsConst(finished)) {
        ids << f[0].toUInt();
        QCOMPARE(f[1].value<SftpError>(), EndOfFile);
        QCOMPARE(f[2].toString(), QStringLiteral("SFTP channel closed unexpectedly."));
    }
    // Reported in the order the jobs were started. The listing and the file inside the tree have
    // ids of their own but aren't reported, as the caller never received those ids.
    QCOMPARE(ids, (QList<SftpJobId>{stat, download, tree}));
    QCOMPARE(closed.size(), 1);
    QVERIFY(QDir(dir.filePath("t")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// The requests that the replies of one channel message call for leave in
// one packet; each full data reply puts one more read in flight; a receiver
// that closes the channel meanwhile has the queued requests sent before the
// end of the channel.
void SftpWireTest::repliesOfOneMessageAnsweredTogether()
{
    Sftp s;
    QSharedPointer<QBuffer> buffer(new QBuffer);
    buffer->open(QIODevice::ReadWrite);
    const SftpJobId job = s.channel->downloadFile("/big", buffer);
    s.reply(SftpWire::attrs(job, SftpWire::modeAttrs(0100644)));
    s.reply(SftpWire::handle(job, "h"));
    // 10 MiB are 320 chunks, enough that the number of reads is limited by the client's rule and
    // not by the end of the file.
    s.reply(SftpWire::attrs(job, SftpWire::sizeAttrs(10 << 20)));
    QList<QByteArray> reads = s.requests();
    QCOMPARE(reads.size(), 3 + AbstractSftpTransfer::InitialParallelRequests); // stat, open, fstat, the reads
    reads = reads.mid(3);
    const QByteArray chunk(int(SftpMaxChunkSize), 'c');
    QByteArray message;
    for (int i = 0; i < 3; ++i)
        message += SftpWire::data(SftpWire::idOf(reads[i]), chunk);
    s.reply(message);
    // Counts channel packets, not SFTP requests: the answers to all three replies share one.
    QCOMPARE(s.h.sent.size(), 1);
    const QList<QByteArray> next = s.requests();
    // Each full reply frees one place and earns one more: three replies give six reads.
    QCOMPARE(next.size(), 6);
    QSet<quint32> ids;
    for (const QByteArray &r : next) {
        QCOMPARE(SftpWire::typeOf(r), 5);
        ids << SftpWire::idOf(r);
    }
    QCOMPARE(ids.size(), 6); // three reused ids, three new ones
    for (int i = 0; i < 3; ++i)
        QVERIFY(ids.contains(SftpWire::idOf(reads[i])));

    const SftpJobId stat = s.channel->statFile("/a");
    // Takes the stat request out of the record, so that the message types checked at the end begin
    // with what the slot causes.
    s.requests();
    // The job id by value: the channel reports its jobs again when the
    // fixture closes it, after this function's locals are gone.
    QObject::connect(s.channel.data(), &SftpChannel::finished, s.channel.data(), [&s, stat](SftpJobId id) {
        if (id == stat) {
            s.channel->statFile("/b");
            s.channel->closeChannel();
        }
    });
    s.reply(SftpWire::attrs(stat, SftpWire::sizeAttrs(1)));
    QCOMPARE(s.h.takeTypes(), (QList<int>{94, 96, 97})); // the lstat, then EOF and CLOSE
}

void SftpWireTest::serverLimits_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<quint64>("readLimit");
    QTest::addColumn<quint64>("writeLimit");
    QTest::addColumn<quint32>("write");
    // The read and write limits differ here, so a mix-up of the two would be noticed. In the next
    // row 261120 leaves 1024 bytes for the header within a packet of 262144.
    QTest::newRow("limits stated") << true << quint64(4096) << quint64(2048) << quint32(2048);
    QTest::newRow("OpenSSH's limits") << true << quint64(261120) << quint64(261120) << quint32(261120);
    // The two zeros are never sent; the refusal is a status reply, and both directions keep 32768.
    QTest::newRow("limits refused") << false << quint64(0) << quint64(0) << quint32(32768);
}

// A server that offers limits@openssh.com is asked for its limits before
// the channel reports itself initialized: reads then take the length it
// states, writes too, and a directory download keeps at most
// half its handles open. Refused, the usual lengths stay.
void SftpWireTest::serverLimits()
{
    QFETCH(bool, answered);
    QFETCH(quint64, readLimit);
    QFETCH(quint64, writeLimit);
    QFETCH(quint32, write);
    Sftp s(SftpWire::version(3, str("limits@openssh.com") + str("1")));
    QSignalSpy initialized(s.channel.data(), &SftpChannel::initialized);
    const QList<QByteArray> asked = s.requests();
    QCOMPARE(asked.size(), 1);
    // The limits request uses id 0. Job ids start at 1, so its answer can't be taken for that of a
    // job.
    QCOMPARE(asked[0].toHex(), SftpWire::packet(200, 0, str("limits@openssh.com")).toHex());
    QCOMPARE(s.channel->state(), SftpChannel::Initializing);
    // The version has been accepted, but a job started now could not know its chunk length yet, so
    // it is refused until the answer is in.
    QCOMPARE(s.channel->statFile("/early"), SftpInvalidJob);
    if (answered) {
        // Four 64-bit values: the longest packet, the longest read, the longest write, and the
        // number of open handles. The last one, 6, gives the directory download at the end its
        // three handles.
        s.reply(SftpWire::packet(201, 0, SftpWire::u64(262144) + SftpWire::u64(readLimit)
                                             + SftpWire::u64(writeLimit) + SftpWire::u64(6)));
    } else {
        s.reply(SftpWire::status(0, 8, "unsupported"));
    }
    QCOMPARE(initialized.size(), 1);
    QCOMPARE(s.channel->state(), SftpChannel::Initialized);
    const quint32 read = answered ? quint32(readLimit) : 32768;

    QSharedPointer<QBuffer> target(new QBuffer);
    target->open(QIODevice::ReadWrite);
    const SftpJobId down = s.channel->downloadFile("/f", target);
    s.reply(SftpWire::attrs(down, SftpWire::modeAttrs(0100644)));
    s.reply(SftpWire::handle(down, "h"));
    // Sixteen chunks of the length under test, so that the file is never too small for the full
    // number of reads. Each read must then start where the one before ends.
    s.reply(SftpWire::attrs(down, SftpWire::sizeAttrs(quint64(read) * 16)));
    QList<QByteArray> reads = s.requests().mid(3);
    QCOMPARE(reads.size(), AbstractSftpTransfer::InitialParallelRequests);
    for (int i = 0; i < reads.size(); ++i) {
        QCOMPARE(SftpWire::typeOf(reads[i]), 5);
        QCOMPARE(reads[i].mid(14, 12).toHex(), (SftpWire::u64(quint64(i) * read) + u32(read)).toHex());
    }

    QSharedPointer<QBuffer> source(new QBuffer);
    // Two full writes and a remainder of 100 bytes, which shows that only the last write is
    // shorter.
    source->setData(QByteArray(int(write) * 2 + 100, 'u'));
    source->open(QIODevice::ReadOnly);
    const SftpJobId up = s.channel->uploadFile(source, "/u", SftpOverwriteExisting);
    s.requests();
    s.reply(SftpWire::status(up, 2)); // no file to replace
    s.requests();
    s.reply(SftpWire::handle(up, "w"));
    QList<int> lengths;
    for (const QByteArray &r : s.requests()) {
        // The data length stands after nine bytes of header, five of the handle string "w" and
        // eight of the offset.
        if (SftpWire::typeOf(r) == 6)
            lengths << int(SftpWire::be32(r, 9 + 5 + 8));
    }
    QCOMPARE(lengths, (QList<int>{int(write), int(write), 100}));

    if (!answered)
        return;
    // Ten files listed, three handles for the tree: the listing holds one
    // and two files open; when the listing is closed, a third one opens.
    QTemporaryDir dir;
    s.channel->downloadDir("/tree", dir.filePath("t"), SftpOverwriteExisting);
    const quint32 list = SftpWire::idOf(s.requests().value(0));
    s.reply(SftpWire::handle(list, "d"));
    s.requests();
    QList<QByteArray> entries;
    for (int i = 0; i < 10; ++i)
        entries << SftpWire::nameEntry("f" + QByteArray::number(i), SftpWire::modeAttrs(0100644));
    s.reply(SftpWire::names(list, entries));
    // Each call drains the record, so it counts the opens since the last call only.
    const auto opens = [&s] {
        int count = 0;
        for (const QByteArray &r : s.requests())
            count += SftpWire::typeOf(r) == 3;
        return count;
    };
    QCOMPARE(opens(), 2);
    s.reply(SftpWire::status(list, 1)); // the end of the listing: its close follows
    // The end of the listing frees nothing yet: its handle counts as open until the server has
    // answered the close.
    QCOMPARE(opens(), 0);
    s.reply(SftpWire::status(list, 0));
    QCOMPARE(opens(), 1);
}

void SftpWireTest::replacingUpload_data()
{
    QTest::addColumn<bool>("posixRename");
    QTest::addColumn<bool>("renameRefused");
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<bool>("ownerRefused");
    QTest::addColumn<int>("links");
    QTest::addColumn<bool>("copyData");
    // The columns choose what the scripted server offers and refuses, and so which ending the
    // upload takes: a rename, a second write over the old file, or a copy on the server.
    QTest::newRow("server without posix-rename: the old file removed, then the rename")
        << false << false << false << false << 1 << false;
    QTest::newRow("posix-rename@openssh.com over the old file") << true << false << false << false << 1 << false;
    QTest::newRow("posix-rename offered and refused: removed, then renamed")
        << true << true << false << false << 1 << false;
    QTest::newRow("a write refused: the temporary file removed, then the failure told")
        << true << false << true << false << 1 << false;
    QTest::newRow("an owner the new file cannot get: written over in place once whole")
        << true << false << false << true << 1 << false;
    QTest::newRow("a file of two names: written over in place once whole")
        << true << false << false << false << 2 << false;
    QTest::newRow("a file of two names, copy-data offered: the copy copied over it on the server")
        << true << false << false << false << 2 << true;
}

// An overwriting upload onto a link to a file with its own owner and mode:
// the link is resolved, the file opened for writing (what the user may not
// write is refused) and its folder listed, the new bytes written under a
// temporary name beside it (opened exclusively, with that file's mode),
// given its owner and mode, and renamed over it; where that cannot keep the
// owner or the other names, the whole copy is written over the old file
// and removed (copied on the server where it offers copy-data). What a
// killed upload of the file left long ago goes once the file is whole; a live
// one's and another file's stay. A failure removes the temporary file
// before it is told.
void SftpWireTest::replacingUpload()
{
    QFETCH(bool, posixRename);
    QFETCH(bool, renameRefused);
    QFETCH(bool, writeFails);
    QFETCH(bool, ownerRefused);
    QFETCH(int, links);
    QFETCH(bool, copyData);
    // copy-data is only announced along with posix-rename, so a row that sets the former must set
    // the latter too.
    Sftp s(posixRename ? SftpWire::version(3, str("posix-rename@openssh.com") + str("1")
                                                  + (copyData ? str("copy-data") + str("1") : QByteArray()))
                       : SftpWire::version(3));
    QSignalSpy finished(s.channel.data(), &SftpChannel::finished);
    QSharedPointer<QBuffer> source(new QBuffer);
    source->setData(QByteArray(40000, 'n'));
    source->open(QIODevice::ReadOnly);
    const SftpJobId up = s.channel->uploadFile(source, "/w/link.ins", SftpOverwriteExisting);
    QList<QByteArray> r = s.requests();
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].toHex(), SftpWire::packet(7, up, str("/w/link.ins")).toHex());
    s.reply(SftpWire::attrs(up, SftpWire::modeAttrs(0120777)));
    r = s.requests();
    QCOMPARE(r[0].toHex(), SftpWire::packet(16, up, str("/w/link.ins")).toHex()); // realpath
    // The resolved path replaces the link from here on. Were the link's own name kept, the rename
    // at the end would replace the link by a file and leave the file behind it unchanged.
    s.reply(SftpWire::names(up, {SftpWire::nameEntry("/real/solver.ins", u32(0))}));
    r = s.requests();
    QCOMPARE(r[0].toHex(), SftpWire::packet(7, up, str("/real/solver.ins")).toHex());
    // Flags 2 and 4 announce owner and group, then the mode. The values 1001, 2002 and 0664 must
    // turn up again on the temporary file.
    s.reply(SftpWire::attrs(up, u32(2 | 4) + u32(1001) + u32(2002) + u32(0100664)));
    // The folder listed, and the file opened for writing, neither made nor cut.
    r = s.requests();
    QCOMPARE(r.size(), 2);
    const quint32 list = SftpWire::idOf(r[0]);
    QCOMPARE(r[0].toHex(), SftpWire::packet(11, list, str("/real")).toHex());
    // Flag 2 is write alone. Without create 0x08 and truncate 0x10 the open tests the permission
    // and leaves the old file as it is.
    QCOMPARE(r[1].toHex(), SftpWire::packet(3, up, str("/real/solver.ins") + u32(2) + u32(0)).toHex());
    // Several reads of the folder at once, and one more for each answer.
    s.reply(SftpWire::handle(list, "d"));
    r = s.requests();
    QCOMPARE(r.size(), SftpListDir::ScanReadsInFlight);
    for (const QByteArray &read : qAsConst(r))
        QCOMPARE(read.toHex(), SftpWire::packet(12, list, str("d")).toHex());
    const auto entry = [](const QByteArray &name, int count, quint32 modified) {
        // Version 3 attributes have no field for the number of names a file has. It stands only in
        // the long name, the second column of a listing line, so that text has to be read to learn
        // it.
        const QByteArray longName = "-rw-rw-r--    " + QByteArray::number(count) + " u g 40000 Jan  1 00:00 " + name;
        return str(name) + str(longName) + u32(4 | 8) + u32(0100664) + u32(modified) + u32(modified);
    };
    const QByteArray killed = ".solver.ins.orvel~aaaaaaaaaa.part";
    // Three leftovers that differ in one respect each: an old one of this file, one of this file
    // written at 1990, and an old one of another file. Only the first may be removed.
    s.reply(SftpWire::names(list, {entry("solver.ins", links, 10), entry(killed, 1, 1000),
                                   entry(".solver.ins.orvel~bbbbbbbbbb.part", 1, 1990),
                                   entry(".other.ins.orvel~cccccccccc.part", 1, 10)}));
    QCOMPARE(s.requests().size(), 1);
    // All reads but one are answered with the end of the folder. The handle must stay open as long
    // as one is unanswered, so nothing is sent yet.
    for (int n = 1; n < SftpListDir::ScanReadsInFlight; ++n)
        s.reply(SftpWire::status(list, 1));
    QVERIFY(s.requests().isEmpty());
    s.reply(SftpWire::status(list, 1)); // the last read answered: the handle goes
    QCOMPARE(s.requests().value(0).toHex(), SftpWire::packet(4, list, str("d")).toHex());
    s.reply(SftpWire::status(list, 0));
    // May be written: the probe's handle closed, the temporary file opened.
    s.reply(SftpWire::handle(up, "p"));
    r = s.requests();
    QCOMPARE(r.size(), 2);
    QCOMPARE(r[0].mid(9).toHex(), str("p").toHex());
    QCOMPARE(SftpWire::typeOf(r[0]), 4);
    s.reply(SftpWire::status(SftpWire::idOf(r[0]), 0));
    QCOMPARE(SftpWire::typeOf(r[1]), 3);
    const quint32 nameLength = SftpWire::be32(r[1], 9);
    // The middle of the name differs with each run, so it is checked against a pattern and then
    // taken from the request; every later check uses the name read here.
    const QByteArray temporary = r[1].mid(13, int(nameLength));
    QVERIFY2(QRegularExpression("^/real/\\.solver\\.ins\\.orvel~[a-z0-9]{10}\\.part$").match(QString::fromLatin1(temporary)).hasMatch(),
             temporary.constData());
    // Exclusive: a name another writer took is refused, never shared.
    QCOMPARE(r[1].mid(13 + int(nameLength)).toHex(), (u32(0x2a) + u32(4) + u32(0664)).toHex());
    s.reply(SftpWire::handle(up, "t"));
    r = s.requests();
    // Sent together once the file is open: fstat, the owner, the mode, and two writes of 32768 and
    // 7232 bytes. Owner and mode are separate requests, so a refused owner doesn't take the mode
    // with it.
    QCOMPARE(r.size(), 5);
    QCOMPARE(SftpWire::typeOf(r[0]), 8); // its time, the server's clock
    QCOMPARE(SftpWire::typeOf(r[1]), 10);
    QCOMPARE(r[1].mid(5 + 4).toHex(), (str("t") + u32(2) + u32(1001) + u32(2002)).toHex());
    QCOMPARE(r[2].mid(5 + 4).toHex(), (str("t") + u32(4) + u32(0664)).toHex());
    QCOMPARE(SftpWire::typeOf(r[3]), 6);
    QCOMPARE(SftpWire::typeOf(r[4]), 6);
    // What killed uploads left waits until the file is whole.
    s.reply(SftpWire::attrs(SftpWire::idOf(r[0]), u32(8) + u32(2000) + u32(2000)));
    QVERIFY(s.requests().isEmpty());
    // A refused owner doesn't fail the job: it only rules out the rename, which would leave the
    // file with another owner. A refused write does fail it, but the remaining answers and the
    // close still come first.
    s.reply(SftpWire::status(SftpWire::idOf(r[1]), ownerRefused ? 3 : 0, ownerRefused ? "Permission denied" : ""));
    s.reply(SftpWire::status(SftpWire::idOf(r[2]), 0));
    s.reply(SftpWire::status(SftpWire::idOf(r[3]), writeFails ? 4 : 0, writeFails ? "No space left" : ""));
    s.reply(SftpWire::status(SftpWire::idOf(r[4]), 0));
    r = s.requests();
    QCOMPARE(r.size(), 1);
    QCOMPARE(SftpWire::typeOf(r[0]), 4); // the close
    QVERIFY(finished.isEmpty());
    s.reply(SftpWire::status(SftpWire::idOf(r[0]), 0));
    r = s.requests();
    QCOMPARE(r.size(), 1);
    if (writeFails) {
        // Only the temporary file is removed; the old file hasn't been touched. The message names
        // the target the user knows, not the temporary name, and ends with the server's text.
        QCOMPARE(r[0].toHex(), SftpWire::packet(13, up, str(temporary)).toHex());
        QVERIFY(finished.isEmpty());
        s.reply(SftpWire::status(up, 0));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][1].value<SftpError>(), Failure);
        QCOMPARE(finished[0][2].toString(), QStringLiteral("Cannot write remote file \"/real/solver.ins\": No space left"));
        return;
    }
    if ((ownerRefused || links > 1) && copyData) {
        // The whole copy opened for reading, the old file for writing and
        // emptied, the one copied into the other on the server.
        QCOMPARE(r[0].toHex(), SftpWire::packet(3, up, str(temporary) + u32(1) + u32(0)).toHex());
        s.reply(SftpWire::handle(up, "c"));
        r = s.requests();
        QCOMPARE(r.size(), 1);
        // 0x12 is write and truncate without create: this must be the existing file, because a
        // newly made one would lose the owner or the other names the branch is there to keep. It
        // is emptied only now, when a whole copy lies beside it.
        QCOMPARE(r[0].toHex(), SftpWire::packet(3, up, str("/real/solver.ins") + u32(0x12) + u32(0)).toHex());
        s.reply(SftpWire::handle(up, "o"));
        r = s.requests();
        QCOMPARE(r.size(), 1);
        // The fields are the source handle, its offset, the length, the target handle and its
        // offset. A length of 0 asks for everything up to the end of the source.
        QCOMPARE(r[0].toHex(), SftpWire::packet(200, up, str("copy-data") + str("c") + SftpWire::u64(0)
                                                             + SftpWire::u64(0) + str("o") + SftpWire::u64(0))
                                   .toHex());
        s.reply(SftpWire::status(up, 0));
        r = s.requests();
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].mid(9).toHex(), str("c").toHex());
        QCOMPARE(r[1].mid(9).toHex(), str("o").toHex());
        s.reply(SftpWire::status(SftpWire::idOf(r[0]), 0));
        s.reply(SftpWire::status(SftpWire::idOf(r[1]), 0));
        r = s.requests();
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].toHex(), SftpWire::packet(13, up, str(temporary)).toHex()); // the whole copy goes
    } else if (ownerRefused || links > 1) {
        // The old file itself, emptied on its open, takes the bytes again.
        QCOMPARE(r[0].toHex(), SftpWire::packet(3, up, str("/real/solver.ins") + u32(0x12) + u32(0)).toHex());
        s.reply(SftpWire::handle(up, "o"));
        r = s.requests();
        QCOMPARE(r.size(), 2);
        // The offsets begin at 0 again, so the upload has to go back to the start of its local
        // source, which was read to the end for the temporary file.
        QCOMPARE(r[0].mid(9, 5 + 8).toHex(), (str("o") + SftpWire::u64(0)).toHex());
        QCOMPARE(r[1].mid(9, 5 + 8).toHex(), (str("o") + SftpWire::u64(32768)).toHex());
        s.reply(SftpWire::status(SftpWire::idOf(r[0]), 0));
        s.reply(SftpWire::status(SftpWire::idOf(r[1]), 0));
        r = s.requests();
        QCOMPARE(r.size(), 1);
        QCOMPARE(SftpWire::typeOf(r[0]), 4);
        s.reply(SftpWire::status(SftpWire::idOf(r[0]), 0));
        r = s.requests();
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].toHex(), SftpWire::packet(13, up, str(temporary)).toHex()); // the whole copy goes
    } else {
        if (posixRename) {
            QCOMPARE(r[0].toHex(), SftpWire::packet(200, up, str("posix-rename@openssh.com") + str(temporary)
                                                                  + str("/real/solver.ins")).toHex());
        }
        if (renameRefused) {
            s.reply(SftpWire::status(up, 8, "Operation unsupported"));
            r = s.requests();
            QCOMPARE(r.size(), 1);
        }
        // The plain rename of version 3 fails when the new name exists, so the old file has to go
        // first. Between the two steps the target doesn't exist, which is why the extension is
        // tried first where it is offered.
        if (!posixRename || renameRefused) {
            QCOMPARE(r[0].toHex(), SftpWire::packet(13, up, str("/real/solver.ins")).toHex());
            s.reply(SftpWire::status(up, 0));
            r = s.requests();
            QCOMPARE(r.size(), 1);
            QCOMPARE(r[0].toHex(), SftpWire::packet(18, up, str(temporary) + str("/real/solver.ins")).toHex());
        }
    }
    // Each branch ends with one request unanswered under the upload's id: the removal of the
    // temporary copy or the rename. The reply below answers either.
    QVERIFY(finished.isEmpty());
    s.reply(SftpWire::status(up, 0));
    // The file is whole: the killed upload's copy goes, before the end.
    const QList<QByteArray> removal = s.requests();
    QCOMPARE(removal.size(), 1);
    // This cleanup has an id of its own and goes to the resolved folder, "/real/", not to that of
    // the link.
    QCOMPARE(removal[0].toHex(), SftpWire::packet(13, SftpWire::idOf(removal[0]), str("/real/" + killed)).toHex());
    QVERIFY(finished.isEmpty());
    s.reply(SftpWire::status(SftpWire::idOf(removal[0]), 0));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toUInt(), up);
    QCOMPARE(finished[0][1].value<SftpError>(), NoError);
    QVERIFY(s.requests().isEmpty());
}

} // namespace tst_sftp_wire

using tst_sftp_wire::SftpWireTest;

// Runs without a GUI application object but with an event loop object for Qt's signals. The moc
// output is included afterwards because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(SftpWireTest)
#include "tst_sftp_wire.moc"
