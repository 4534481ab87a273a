// CCheckedSave on real file systems: a small tmpfs that fills up in the
// middle of a write, at the last flush of the buffer or before the first
// byte, or is read-only, gives the system's own reason and keeps the old file
// byte for byte, with no new file left beside it. A save keeps what the user
// had: a symbolic link stays a link and its target gets the bytes, every hard
// link sees the new bytes, the mode and the owner and group stay, also when
// a user who may write the file but does not own it saves it.
#include "core/checkedsave.h"
#include "core/temporaryname.h"
#include "core/writeover.h"
#include "support/fulldisk.h"
#include "support/peers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <functional>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tst_checkedsave {

// Writes the bytes through a save in the way a row asks; false with the reason.
using Writer = std::function<bool(const QString& path, const QByteArray& bytes, QString* reason)>;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

struct stat statOf(const QString& path)
{
    struct stat st = {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// The names in the folder, hidden ones too.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QByteArray newBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int n = 0; n < size; ++n)
        bytes[n] = char('a' + n % 26);
    return bytes;
}

// The bytes in writes of 100 bytes, as a stream of many small fields does.
bool inSmallWrites(const QString& path, const QByteArray& bytes, QString* reason)
{
    CCheckedSave file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = file.reason();
        return false;
    }
    for (int at = 0; at < bytes.size(); at += 100)
        file.write(bytes.mid(at, 100));
    return file.commit(reason);
}

bool throughTextStream(const QString& path, const QByteArray& bytes, QString* reason)
{
    CCheckedSave file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = file.reason();
        return false;
    }
    QTextStream stream(&file);
    stream << QString::fromLatin1(bytes);
    return file.commit(reason, &stream);
}

} // namespace tst_checkedsave

Q_DECLARE_METATYPE(tst_checkedsave::Writer)

namespace tst_checkedsave {

class TestCheckedSave : public QObject
{
    Q_OBJECT

private slots:
    void failedSavesSayWhy_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("disk");
        QTest::addColumn<int>("error");
        const Writer whole = [](const QString& path, const QByteArray& bytes, QString* reason) {
            return CCheckedSave::write(path, bytes, reason);
        };
        // 4 KB left: the first bytes go, then the disk is full.
        QTest::newRow("disk fills during one large write") << whole << 200000 << "4k left" << ENOSPC;
        QTest::newRow("disk fills at the buffer's last flush") << whole << 20000 << "4k left" << ENOSPC;
        QTest::newRow("disk fills during small writes") << Writer(inSmallWrites) << 150000 << "4k left" << ENOSPC;
        QTest::newRow("disk fills under a text stream") << Writer(throughTextStream) << 150000 << "4k left"
                                                        << ENOSPC;
        QTest::newRow("disk full before the first byte") << whole << 5000 << "full" << ENOSPC;
        QTest::newRow("read-only file system") << whole << 5000 << "read-only" << EROFS;
        QTest::newRow("read-only, through a text stream") << Writer(throughTextStream) << 5000 << "read-only"
                                                          << EROFS;
        QTest::newRow("a folder where the file should be") << whole << 5000 << "folder" << EISDIR;
    }

    void failedSavesSayWhy()
    {
        QFETCH(Writer, writer);
        QFETCH(int, size);
        QFETCH(QString, disk);
        QFETCH(int, error);
        CFullDisk mount(QByteArrayLiteral("512k"));
        REQUIRE_PEER(mount.isMounted(), QStringLiteral("a small tmpfs mount, which needs root (%1)").arg(mount.error()));
        const QString path = mount.filePath(QStringLiteral("case.orvel"));
        const QByteArray old("the case as it was\n");
        if (disk == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else
            QVERIFY(writeAll(path, old));
        if (disk == QLatin1String("4k left"))
            QVERIFY(mount.fill(4096));
        else if (disk == QLatin1String("full"))
            QVERIFY(mount.fill());
        else if (disk == QLatin1String("read-only"))
            QVERIFY(mount.makeReadOnly());
        const QStringList before = namesIn(mount.path());

        QString reason;
        QVERIFY(!writer(path, newBytes(size), &reason));
        QCOMPARE(reason, systemText(error));
        if (disk != QLatin1String("folder"))
            QCOMPARE(readAll(path), old);
        QCOMPARE(namesIn(mount.path()), before);
    }

    // The same on a file with a second hard link, which a save writes over
    // in place: the room is taken before an old byte goes.
    void fullDiskKeepsALinkedFile()
    {
        CFullDisk mount(QByteArrayLiteral("512k"));
        REQUIRE_PEER(mount.isMounted(), QStringLiteral("a small tmpfs mount, which needs root (%1)").arg(mount.error()));
        const QString path = mount.filePath(QStringLiteral("case.orvel"));
        const QString other = mount.filePath(QStringLiteral("other.orvel"));
        const QByteArray old = newBytes(30000);
        QVERIFY(writeAll(path, old));
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) == 0);
        // Room for a copy of the new bytes beside it (25 pages), not for the
        // file to grow by 17 pages after that.
        QVERIFY(mount.fill(30 * 4096));
        const QStringList before = namesIn(mount.path());
        QString reason;
        QVERIFY(!CCheckedSave::write(path, newBytes(100000), &reason));
        QCOMPARE(reason, systemText(ENOSPC));
        QCOMPARE(readAll(path), old);
        QCOMPARE(readAll(other), old);
        QCOMPARE(namesIn(mount.path()), before);
    }

    // Two files committed together, the second with a second hard link
    // (written over in place) and no room to grow: neither is replaced.
    void filesTogetherWhenOneHasNoRoom()
    {
        CFullDisk mount(QByteArrayLiteral("512k"));
        REQUIRE_PEER(mount.isMounted(), QStringLiteral("a small tmpfs mount, which needs root (%1)").arg(mount.error()));
        const QString solver = mount.filePath(QStringLiteral("input_solver"));
        const QString geometry = mount.filePath(QStringLiteral("input_geometry"));
        const QByteArray oldSolver("the solver part as it was\n");
        const QByteArray oldGeometry = newBytes(30000);
        QVERIFY(writeAll(solver, oldSolver));
        QVERIFY(writeAll(geometry, oldGeometry));
        QVERIFY(::link(QFile::encodeName(geometry).constData(),
                       QFile::encodeName(mount.filePath(QStringLiteral("linked"))).constData())
                == 0);
        // Room for both new files beside the old ones, not for the linked
        // one to grow by 17 pages after that.
        QVERIFY(mount.fill(30 * 4096));
        const QStringList before = namesIn(mount.path());
        CCheckedSave first(solver);
        CCheckedSave second(geometry);
        QVERIFY(first.open() && second.open());
        QCOMPARE(first.write(newBytes(2000)), qint64(2000));
        QCOMPARE(second.write(newBytes(100000)), qint64(100000));
        QString reason;
        int failed = -1;
        QVERIFY(!CCheckedSave::commitAll({&first, &second}, {nullptr, nullptr}, &reason, &failed));
        QCOMPARE(reason, systemText(ENOSPC));
        QCOMPARE(failed, 1);
        QCOMPARE(readAll(solver), oldSolver);
        QCOMPARE(readAll(geometry), oldGeometry);
        QCOMPARE(namesIn(mount.path()), before);
    }

    // Two files with second hard links committed together: the first has
    // room to be written over, the second not. The room of both is taken
    // before either is written over, so both stay as they were.
    void filesTogetherWrittenOverInPlace()
    {
        CFullDisk mount(QByteArrayLiteral("4m"));
        REQUIRE_PEER(mount.isMounted(), QStringLiteral("a small tmpfs mount, which needs root (%1)").arg(mount.error()));
        const QString first = mount.filePath(QStringLiteral("input_solver"));
        const QString second = mount.filePath(QStringLiteral("input_geometry"));
        const QByteArray oldFirst = newBytes(1 << 20);
        const QByteArray oldSecond("the geometry as it was\n");
        QVERIFY(writeAll(first, oldFirst));
        QVERIFY(writeAll(second, oldSecond));
        for (const QString& path : {first, second})
            QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".link").constData()) == 0);
        // Room for both new copies, and for the first to be written over
        // (no larger than it was), not for the second to grow after that.
        QVERIFY(mount.fill((1 << 20) + 1200 * 1024 + 100 * 1024));
        CCheckedSave one(first);
        CCheckedSave two(second);
        QVERIFY(one.open() && two.open());
        const QByteArray newFirst = QByteArray(1 << 20, 'N');
        QCOMPARE(one.write(newFirst), qint64(newFirst.size()));
        QCOMPARE(two.write(QByteArray(1200 * 1024, 'M')), qint64(1200 * 1024));
        const QStringList before = namesIn(mount.path());
        QString reason;
        int failed = -1;
        QVERIFY(!CCheckedSave::commitAll({&one, &two}, {nullptr, nullptr}, &reason, &failed));
        QCOMPARE(reason, systemText(ENOSPC));
        QCOMPARE(failed, 1);
        QVERIFY(readAll(first) == oldFirst);
        QCOMPARE(readAll(second), oldSecond);
        QCOMPARE(namesIn(mount.path()), before);
    }

    // A save killed while it writes over a file with a second hard link
    // (stopped at a piece's start, then killed): the file holds only the
    // first of the new bytes, never its old size with old bytes after the
    // new, and the whole new file stays beside it with the file's mode.
    void killedWhileWritingOver()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString path = root.filePath(QStringLiteral("case.orvel"));
        const QString other = root.filePath(QStringLiteral("other.orvel"));
        const QByteArray old(3 << 20, 'o');
        const QByteArray fresh = newBytes(3 << 20);
        QVERIFY(writeAll(path, old));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) == 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            CWriteOver::setProgressSeam([](qint64 written, qint64) {
                if (written >= (1 << 20))
                    ::raise(SIGSTOP);
            });
            QString reason;
            ::_exit(CCheckedSave::write(path, fresh, &reason) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, WUNTRACED), child);
        QVERIFY(WIFSTOPPED(status));
        QCOMPARE(::kill(child, SIGKILL), 0);
        QCOMPARE(::waitpid(child, &status, 0), child);
        const QByteArray left = readAll(path);
        QCOMPARE(left.size(), 1 << 20);
        QVERIFY(fresh.startsWith(left));
        QCOMPARE(readAll(other), left);
        QStringList copies;
        for (const QString& name : namesIn(root.path()))
            if (CTemporaryName::isFor(name, QStringLiteral("case.orvel")))
                copies << root.filePath(name);
        QCOMPARE(copies.size(), 1);
        QVERIFY(readAll(copies[0]) == fresh);
        QCOMPARE(statOf(copies[0]).st_mode & 07777, mode_t(0644));
    }

    // A write over a file in place that fails once the file is emptied (a
    // limit of the file size met half way): the whole new file stays beside
    // it and the reason names it.
    void failedWriteOverKeepsTheCopy()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString path = root.filePath(QStringLiteral("grid.x"));
        QVERIFY(writeAll(path, QByteArray(3 << 20, 'o')));
        QVERIFY(::link(QFile::encodeName(path).constData(),
                       QFile::encodeName(root.filePath(QStringLiteral("link.x"))).constData()) == 0);
        const QByteArray fresh = newBytes(3 << 20);
        CCheckedSave file(path);
        QVERIFY(file.open());
        QCOMPARE(file.write(fresh), qint64(fresh.size()));
        QVERIFY(file.prepare());
        struct rlimit limit = {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const struct rlimit small = {rlim_t(1) << 20, limit.rlim_max};
        const sighandler_t handler = ::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        QString reason;
        const bool committed = file.commit(&reason);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, handler);
        QVERIFY(!committed);
        QStringList copies;
        for (const QString& name : namesIn(root.path()))
            if (CTemporaryName::isFor(name, QStringLiteral("grid.x")))
                copies << root.filePath(name);
        QCOMPARE(copies.size(), 1);
        QVERIFY(readAll(copies[0]) == fresh);
        QCOMPARE(reason, CWriteOver::keptText(systemText(EFBIG), copies[0]));
        const QByteArray left = readAll(path);
        QCOMPARE(left.size(), 1 << 20);
        QVERIFY(fresh.startsWith(left));
    }

    void keepsLinksModeAndOwner()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("data")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("case")));
        const QString target = root.filePath(QStringLiteral("data/case.orvel"));
        const QByteArray old("old bytes\n");
        const QByteArray fresh = newBytes(70000);

        // A symbolic link, relative, in another folder: the target gets the
        // bytes, the link stays, and no new file is left in either folder.
        QVERIFY(writeAll(target, old));
        const QString link = root.filePath(QStringLiteral("case/case.orvel"));
        QVERIFY(::symlink("../data/case.orvel", QFile::encodeName(link).constData()) == 0);
        QString reason;
        QVERIFY2(CCheckedSave::write(link, fresh, &reason), qPrintable(reason));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(target), fresh);
        QCOMPARE(namesIn(root.filePath(QStringLiteral("case"))), QStringList{"case.orvel"});
        QCOMPARE(namesIn(root.filePath(QStringLiteral("data"))), QStringList{"case.orvel"});

        // A link to a file not yet there makes the file at its target.
        const QString dangling = root.filePath(QStringLiteral("case/new.orvel"));
        QVERIFY(::symlink("../data/new.orvel", QFile::encodeName(dangling).constData()) == 0);
        QVERIFY2(CCheckedSave::write(dangling, old, &reason), qPrintable(reason));
        QVERIFY(QFileInfo(dangling).isSymLink());
        QCOMPARE(readAll(root.filePath(QStringLiteral("data/new.orvel"))), old);

        // A hard link sees the new bytes: the file is the same one.
        const QString hard = root.filePath(QStringLiteral("case/hard.orvel"));
        QVERIFY(::link(QFile::encodeName(target).constData(), QFile::encodeName(hard).constData()) == 0);
        const ino_t inode = statOf(target).st_ino;
        QVERIFY2(CCheckedSave::write(target, old, &reason), qPrintable(reason));
        QCOMPARE(readAll(hard), old);
        QCOMPARE(statOf(target).st_ino, inode);
        QCOMPARE(statOf(target).st_nlink, nlink_t(2));
        QVERIFY2(CCheckedSave::write(hard, fresh, &reason), qPrintable(reason));
        QCOMPARE(readAll(target), fresh);
        QCOMPARE(namesIn(root.filePath(QStringLiteral("case"))),
                 (QStringList{"case.orvel", "hard.orvel", "new.orvel"}));
        QVERIFY(QFile::remove(hard));

        // A new file gets the mode any new file gets.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        const QString made = root.filePath(QStringLiteral("case/made.orvel"));
        QVERIFY2(CCheckedSave::write(made, old, &reason), qPrintable(reason));
        QCOMPARE(statOf(made).st_mode & 0777, 0666 & ~mask);

        // The mode, with the executable and set-group bits, and the owner and group.
        const bool superuser = ::geteuid() == 0;
        if (superuser)
            QVERIFY(::chown(QFile::encodeName(target).constData(), 1234, 4321) == 0);
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 02751) == 0);
        const struct stat before = statOf(target);
        QVERIFY2(CCheckedSave::write(target, old, &reason), qPrintable(reason));
        const struct stat after = statOf(target);
        QCOMPARE(readAll(target), old);
        QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_mode & 07777, mode_t(02751));
        REQUIRE_PEER(superuser, "root, to give the file another owner");
        QCOMPARE(after.st_uid, uid_t(1234));
        QCOMPARE(after.st_gid, gid_t(4321));
    }

    // A user who may write a file of another owner (through its group) but
    // not give a new file that owner: the file is written over in place and
    // keeps its owner, group and mode.
    void writerWhoIsNotTheOwner()
    {
        REQUIRE_PEER(::geteuid() == 0, "root, to save as another user");
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0777) == 0);
        const QString path = root.filePath(QStringLiteral("shared.orvel"));
        QVERIFY(writeAll(path, "the owner's bytes\n"));
        QVERIFY(::chown(QFile::encodeName(path).constData(), 2001, 3001) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0664) == 0);
        const QByteArray fresh = newBytes(90000);

        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Another user of the file's group.
            const gid_t groups[] = {3001};
            const bool dropped = ::setgroups(1, groups) == 0 && ::setgid(3002) == 0 && ::setuid(2002) == 0;
            QString reason;
            ::_exit(dropped && CCheckedSave::write(path, fresh, &reason) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        const struct stat after = statOf(path);
        QCOMPARE(readAll(path), fresh);
        QCOMPARE(after.st_uid, uid_t(2001));
        QCOMPARE(after.st_gid, gid_t(3001));
        QCOMPARE(after.st_mode & 07777, mode_t(0664));
        QCOMPARE(namesIn(root.path()), QStringList{"shared.orvel"});
    }

    // The temporary names beside a file: found again for that file alone,
    // never a name a person gives a copy, within the folder's name limit.
    void temporaryNames_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("case") << QByteArray("case.orvel");
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9.dat");
        QTest::newRow("a dot file") << QByteArray(".hidden");
        QTest::newRow("231 bytes, the longest kept whole") << QByteArray(231, 'n') + ".dat";
        QTest::newRow("240 bytes") << QByteArray(236, 'n') + ".dat";
        QTest::newRow("255 bytes of two-byte letters") << QByteArray("x") + QString(127, QChar(0xe9)).toUtf8();
    }

    void temporaryNames()
    {
        QFETCH(QByteArray, target);
        const QByteArray name = CTemporaryName::make(target);
        QVERIFY2(name.size() <= CTemporaryName::MaxNameBytes, name.constData());
        QVERIFY(name != CTemporaryName::make(target));
        QVERIFY(CTemporaryName::isFor(name, target));
        QVERIFY(!CTemporaryName::isFor(name, target + "x"));
        QVERIFY(!CTemporaryName::isFor(name, target.left(target.size() - 1)));
        // A cut name keeps whole letters.
        const QByteArray stem = CTemporaryName::stem(target);
        if (QString::fromUtf8(target).toUtf8() == target)
            QCOMPARE(QString::fromUtf8(stem).toUtf8(), stem);
        const QStringList people{".backup.part", ".ABCDEF.part", ".Ab12Cd.part", ".v2copy.part", ".orvel~backup.part",
                                 ".orvel~ABCDEFGHIJ.part", ".orvel~abcdefghij.part~", ".orvel~abcdefghi.part"};
        for (const QString& tail : people) {
            QVERIFY2(!CTemporaryName::isFor(target + tail.toUtf8(), target), qPrintable(tail));
            QVERIFY2(!CTemporaryName::isFor("." + target + tail.toUtf8(), target), qPrintable(tail));
        }
        QVERIFY(!CTemporaryName::isFor(target, target));
        // The name new bytes keep when a failed write tells the user of
        // them is none a later write takes for a leftover.
        const QByteArray kept = CTemporaryName::keptName(name);
        QVERIFY(kept.startsWith(CTemporaryName::stem(target) + ".orvel~"));
        QVERIFY(CTemporaryName::stemOf(kept).isEmpty());

        // A real file of that name can be made beside the target.
        QTemporaryDir folder;
        const QString path = folder.filePath(QFile::decodeName(target));
        QVERIFY(writeAll(path, "x"));
        const QString made = CTemporaryName::makePath(path);
        QVERIFY2(writeAll(made, "y"), qPrintable(made));
        QVERIFY(CTemporaryName::isFor(QFileInfo(made).fileName(), QFileInfo(path).fileName()));
        QVERIFY(QDir(folder.path()).entryList({CTemporaryName::pattern()}, QDir::Files | QDir::Hidden)
                    .contains(QFileInfo(made).fileName()));
    }
};

} // namespace tst_checkedsave

using tst_checkedsave::TestCheckedSave;

QTEST_GUILESS_MAIN(TestCheckedSave)
#include "tst_checkedsave.moc"
