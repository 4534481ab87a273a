// Films written through the encoder for every codec and checked by FFmpeg's
// own command-line tools: ffprobe decodes every frame and reports codec,
// size and frame rate, ffmpeg pulls single frames back out to compare with
// the pictures that went in; nothing is printed on the console.
// Set-ups that cannot give a film fail without leaving a file behind.

#include "media/screenshotgeometry.h"
#include "media/videoencoding.h"
#include "support/filmframes.h"
#include "support/fulldisk.h"
#include "support/peers.h"
#include "support/outputcapture.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

namespace tst_videoencoding {

namespace {

// Film length for the table in film_data and for the failing film in oldFilmKept; film() compares
// frames 29 to 31, so it must stay above 31.
const int kFrames = 48;

bool haveFFmpegTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

// Returns what the program wrote to standard output. A program that does not start, crashes, exits
// with an error or runs longer than 120 seconds gives an empty array and a warning, so the
// caller's next comparison fails instead of the helper.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return process.readAllStandardOutput();
}

// ffprobe's view of the first video stream, every frame decoded.
QMap<QString, QString> probe(const QString& path)
{
    const QByteArray out = run(QStringLiteral("ffprobe"),
                               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                QStringLiteral("v:0"), QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
                                QStringLiteral("stream=codec_name,width,height,r_frame_rate,nb_read_frames:format="
                                               "format_name"),
                                QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), path});
    // The output is plain lines such as "codec_name=h264", split at the first '='. The empty piece
    // after the last newline has no '=' and is skipped. If ffprobe failed the map stays empty, and
    // value() then gives empty strings that match no expectation.
    QMap<QString, QString> values;
    for (const QByteArray& line : out.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)).trimmed());
    }
    return values;
}

// Frame 'number' of the film decoded to RGB24.
QByteArray decodedFrame(const QString& path, int number)
{
    // The filter counts frames from 0. The backslash reaches ffmpeg, where it keeps the comma
    // inside eq() from being read as the separator between two filters; no shell is involved.
    return run(QStringLiteral("ffmpeg"),
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-vf"),
                QStringLiteral("select=eq(n\\,%1)").arg(number), QStringLiteral("-frames:v"), QStringLiteral("1"),
                QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
                QStringLiteral("-")});
}

// Average difference per colour byte, on a scale of 0 to 255.
double meanAbsoluteDifference(const QByteArray& a, const QByteArray& b)
{
    // Arrays of different size, or empty ones from a failed decode, get a value far above any
    // tolerance in the table.
    if (a.size() != b.size() || a.isEmpty())
        return 1e9;
    double sum = 0;
    // Plain char may be signed: without the casts the bytes 200 and 100 would differ by |-56 -
    // 100| = 156 instead of 100.
    for (int i = 0; i < a.size(); ++i)
        sum += std::abs(int(uchar(a[i])) - int(uchar(b[i])));
    return sum / a.size();
}

// Bits per second for a film at 24 * speed frames a second: 640 x 480 at speed 1.0 gives 307,200 *
// 24, about 7.37 million.
int recommendedBitRate(int width, int height, double speed)
{
    return int(ScreenshotGeometry::recommendedBitRateMbit(qint64(width) * height, 24.0 * speed) * 1e6);
}

// Frame 'number' of the generated film at that size. Every film of the table
// is the same 48 frames, so each is drawn once (pixel by pixel it is most of
// the suite's time under the sanitizers) and handed out shared.
QByteArray filmFrame(int width, int height, int number)
{
    // The cache lives until the program ends and has no lock, so it is for the test thread. Keys
    // look like "640x480:30"; the 48 frames of that size take about 44 MB.
    static QHash<QString, QByteArray> frames;
    const QString key = QStringLiteral("%1x%2:%3").arg(width).arg(height).arg(number);
    auto found = frames.constFind(key);
    if (found == frames.constEnd())
        found = frames.insert(key, filmframes::frame(width, height, number));
    return *found;
}

// Writes frames 0..count-1 of the generated film; false at the first refusal.
bool writeFilm(VideoEncoding& encoder, int count)
{
    // The picture size is read from the encoder rather than passed in, so the buffer fits what the
    // encoder says it expects. True means that the frames were taken; the film is complete only
    // after the caller's finish().
    for (int n = 0; n < count; ++n) {
        const QByteArray picture = filmFrame(encoder.m_nWidth, encoder.m_nHeight, n);
        if (!encoder.addFrame(reinterpret_cast<const uchar*>(picture.constData())))
            return false;
    }
    return true;
}

} // namespace

// Most tests follow one path: construct an encoder, look at m_nNotReady, hand over frames with
// writeFilm, call finish, then examine the file from outside. Encoders often sit in a block of
// their own so that the destructor has run before the folder is examined.
class TestVideoEncoding : public QObject
{
    Q_OBJECT

private slots:
    // What the recorders' file dialogs read from an idle encoder.
    void idleEncoderTables()
    {
        VideoEncoding idle;
        // Both lists follow the encoder's codec index, and the loop below runs to nCodecs, so a
        // codec added there needs an entry in each. The encoder's name msmpeg4 is reported by
        // ffprobe as msmpeg4v3, which is why film_data spells it differently.
        const char* names[] = {"h264", "mpeg4", "wmv2", "msmpeg4", "qtrle"};
        const char* extensions[] = {"mp4", "mp4", "wmv", "wmv", "mov"};
        for (int i = 0; i < VideoEncoding::nCodecs; ++i) {
            QCOMPARE(idle.m_szCodecNames[i], names[i]);
            QCOMPARE(idle.m_szExtensions[i], extensions[i]);
        }
        QCOMPARE(idle.m_nNotReady, 1);
        QCOMPARE(idle.m_nCodecStatus, 3);
        QVERIFY(!idle.m_pCodecContext && !idle.m_pFormatContext);
        // The buffer has a plausible size and a valid address, so the refusal comes from the
        // missing film and not from the picture.
        const QByteArray picture(64 * 48 * 3, 0);
        QVERIFY(!idle.addFrame(reinterpret_cast<const uchar*>(picture.constData())));
        QVERIFY(!idle.finish());
    }

    void film_data()
    {
        QTest::addColumn<int>("codec");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("codecName");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("frameRate");
        QTest::addColumn<double>("tolerance"); // mean absolute difference of a decoded frame
        // ffprobe reports this one joined name for mp4 and mov files alike, so the container
        // column does not tell the two apart.
        const QString mov = QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2");
        const QString asf = QStringLiteral("asf");
        // width and height are what the encoder is given; size is what ffprobe must report, and
        // the two can differ.
        struct Codec {
            int codec;
            const char* name;
            const char* extension;
            QString container;
            int width, height;
            const char* size;
            double tolerance;
        };
        // wmv2 is given an odd 641 x 481 and must produce 640 x 480, whereas h264 refuses that
        // size in failedSetUp_data. qtrle is lossless, so its tolerance is 0.0 and film() then
        // demands equal bytes.
        const Codec codecs[] = {
            {ECF_H264, "h264", "mp4", mov, 640, 480, "640x480", 3.0},
            {ECF_MPEG4, "mpeg4", "mp4", mov, 640, 480, "640x480", 3.0},
            {ECF_WMV2, "wmv2", "wmv", asf, 641, 481, "640x480", 3.0},
            {ECF_MSMPEG4, "msmpeg4v3", "wmv", asf, 640, 480, "640x480", 3.0},
            {ECF_QTRLE, "qtrle", "mov", mov, 640, 480, "640x480", 0.0},
        };
        // The film's rate is a whole number of frames a second, at least 1: 24 * 0.1 = 2.4 becomes
        // 2, and 24 * 0.04 = 0.96 becomes 1.
        const struct {
            double speed;
            const char* rate;
        } speeds[] = {{1.0, "24/1"}, {0.1, "2/1"}, {0.04, "1/1"}};
        for (const Codec& c : codecs) {
            for (const auto& s : speeds) {
                QTest::addRow("%s %dx%d at speed %g", c.name, c.width, c.height, s.speed)
                    << c.codec << QStringLiteral("film.%1").arg(QLatin1String(c.extension)) << c.width << c.height
                    << s.speed << QString::fromLatin1(c.name) << c.container << QString::fromLatin1(c.size)
                    << QString::fromLatin1(s.rate) << c.tolerance;
            }
        }
        // The int() makes the streamed value match the int column. The same file name with wmv2
        // has no container to fall back on and is a row of failedSetUp_data.
        QTest::newRow("h264 under an unknown extension: the codec's own container")
            << int(ECF_H264) << QStringLiteral("film.xyz") << 640 << 480 << 1.0 << QStringLiteral("h264") << mov
            << QStringLiteral("640x480") << QStringLiteral("24/1") << 3.0;
        // FFmpeg reads "pipe:" at the start of a name as a protocol; the film must still land in a
        // file of exactly this name.
        QTest::newRow("qtrle in a name that looks like a protocol")
            << int(ECF_QTRLE) << QStringLiteral("pipe:film.mov") << 640 << 480 << 1.0 << QStringLiteral("qtrle")
            << mov << QStringLiteral("640x480") << QStringLiteral("24/1") << 0.0;
        QTest::newRow("mpeg4 in a folder with a non-ASCII name")
            << int(ECF_MPEG4) << QStringLiteral("Ström_記録/film.mp4") << 640 << 480 << 1.0
            << QStringLiteral("mpeg4") << mov << QStringLiteral("640x480") << QStringLiteral("24/1") << 3.0;
    }

    void film()
    {
        QFETCH(int, codec);
        QFETCH(QString, fileName);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, speed);
        QFETCH(QString, codecName);
        QFETCH(QString, container);
        QFETCH(QString, size);
        QFETCH(QString, frameRate);
        QFETCH(double, tolerance);
        REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // For a name without a folder path() is ".", which exists already; the row with the
        // non-ASCII folder gets that folder made here.
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(fileName).path()));
        // Relative names are opened from the working folder, as given.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        {
            // A film is written without a word on the console.
            COutputCapture output(1), errors(2);
            QVERIFY(output.isCapturing() && errors.isCapturing());
            VideoEncoding encoder(QFile::encodeName(fileName).constData(), codec, width, height, speed,
                                  recommendedBitRate(width, height, speed));
            // The working folder belongs to the whole process. Putting it back before the first
            // frame also means that finish() runs in another folder than the constructor did, and
            // the film must still appear in the temporary one.
            QDir::setCurrent(previous);
            // Results and captured text are gathered before they are checked, so that the message
            // of a failing check cannot get into the text being compared. Each step is skipped
            // when the one before it failed.
            const bool ready = encoder.m_nNotReady == 0;
            const bool written = ready && writeFilm(encoder, kFrames);
            const int counted = encoder.m_nFrameCounter;
            const bool finished = written && encoder.finish();
            const QByteArray printed = output.text(), reported = errors.text();
            QVERIFY(ready && written && finished);
            QCOMPARE(counted, kFrames);
            QCOMPARE(printed, QByteArray());
            QCOMPARE(reported, QByteArray());
            // finish() itself must have released the contexts, as the encoder is still alive here.
            QVERIFY(!encoder.m_pCodecContext && !encoder.m_pFormatContext && !encoder.m_pScalerContext);
        }
        // The absolute path starts with a slash, so the tools do not take "pipe:film.mov" for a
        // protocol.
        const QString path = dir.filePath(fileName);
        QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));

        const QMap<QString, QString> info = probe(path);
        QCOMPARE(info.value(QStringLiteral("codec_name")), codecName);
        QCOMPARE(info.value(QStringLiteral("format_name")), container);
        QCOMPARE(info.value(QStringLiteral("width")) + QLatin1Char('x') + info.value(QStringLiteral("height")), size);
        QCOMPARE(info.value(QStringLiteral("r_frame_rate")), frameRate);
        // The count stays 48 at every speed: a lower frame rate makes a longer film and drops no
        // pictures.
        QCOMPARE(info.value(QStringLiteral("nb_read_frames")), QString::number(kFrames));

        // A frame well inside the film comes back as the picture that went
        // in: exactly for qtrle, closer than its neighbours for the others.
        const int w = size.section(QLatin1Char('x'), 0, 0).toInt();
        // The size comes from the expected column, not from width and height, because the wmv2
        // film is smaller than what was asked for.
        const int h = size.section(QLatin1Char('x'), 1, 1).toInt();
        const int K = 30;
        const QByteArray decoded = decodedFrame(path, K);
        QCOMPARE(decoded.size(), w * h * 3);
        const QByteArray source = filmFrame(w, h, K);
        if (tolerance == 0.0) {
            QVERIFY(decoded == source);
        } else {
            const double own = meanAbsoluteDifference(decoded, source);
            QVERIFY2(own < tolerance, qPrintable(QString::number(own)));
            // Neighbouring frames differ by 5 in the blue level, a mean of only about 1.7 over the
            // three channels. A film shifted by one frame could therefore stay within the
            // tolerance of 3.0, and these two comparisons catch it.
            QVERIFY(own < meanAbsoluteDifference(decoded, filmFrame(w, h, K - 1)));
            QVERIFY(own < meanAbsoluteDifference(decoded, filmFrame(w, h, K + 1)));
        }
    }

    void failedSetUp_data()
    {
        QTest::addColumn<int>("codec");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("codecStatus"); // -1: not looked at
        // The flag is raised: the recorders report a failed set-up.
        QTest::newRow("codec index past the table") << 5 << QStringLiteral("film.mp4") << 64 << 48 << 1;
        // Status 1 stands for an index outside the codec table; the rows with a valid index that
        // fail before the file is opened expect 3.
        QTest::newRow("negative codec index") << -1 << QStringLiteral("film.mp4") << 64 << 48 << 1;
        QTest::newRow("h264 encoder refuses an odd size") << int(ECF_H264) << QStringLiteral("film.mp4") << 641 << 481 << 3;
        QTest::newRow("no pixels") << int(ECF_MPEG4) << QStringLiteral("film.mp4") << 0 << 0 << 3;
        // FFmpeg's container for wmv files is called asf, so the codec's own extension finds no
        // format by name.
        QTest::newRow("unknown extension, no format named wmv") << int(ECF_WMV2) << QStringLiteral("film.xyz") << 64 << 48 << 3;
        QTest::newRow("audio-only container") << int(ECF_H264) << QStringLiteral("film.wav") << 64 << 48 << 3;
        QTest::newRow("image-sequence format") << int(ECF_QTRLE) << QStringLiteral("film.png") << 64 << 48 << 3;
        // The encoder opened but the file did not: the flag stays raised
        // too, and a frame handed in all the same is refused.
        QTest::newRow("folder that does not exist") << int(ECF_H264) << QStringLiteral("missing/film.mp4") << 64 << 48 << -1;
        // "plain" is a regular file that failedSetUp creates in the folder before the encoder
        // starts.
        QTest::newRow("folder that is a file") << int(ECF_QTRLE) << QStringLiteral("plain/film.mov") << 64 << 48 << -1;
        QTest::newRow("container refuses the codec") << int(ECF_WMV2) << QStringLiteral("film.mp4") << 64 << 48 << -1;
    }

    void failedSetUp()
    {
        QFETCH(int, codec);
        QFETCH(QString, fileName);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, codecStatus);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile plain(dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString path = dir.filePath(fileName);

        // Speed and bit rate are ordinary values, so a failure comes from the codec, name or size
        // in the row.
        VideoEncoding encoder(QFile::encodeName(path).constData(), codec, width, height, 1.0, 400000);
        QCOMPARE(encoder.m_nNotReady, 1);
        if (codecStatus >= 0)
            QCOMPARE(encoder.m_nCodecStatus, codecStatus);
        QVERIFY(!QFileInfo::exists(path));
        // A size of 0 x 0 would give an empty array; at least one pixel keeps the pointer on real
        // data.
        const QByteArray picture = filmframes::frame(qMax(1, width), qMax(1, height), 0);
        QVERIFY(!encoder.addFrame(reinterpret_cast<const uchar*>(picture.constData())));
        QVERIFY(!encoder.finish());
        // Looked at a second time because the refused frame and the failed finish must not create
        // the file either.
        QVERIFY(!QFileInfo::exists(path));
    }

    // Calls out of order answer false and keep the film that was written.
    void misuse()
    {
        REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());

        // A film of no frames: finish says so, and no empty file is left.
        const QString empty = dir.filePath(QStringLiteral("empty.mov"));
        {
            VideoEncoding encoder(QFile::encodeName(empty).constData(), ECF_QTRLE, 64, 48, 1.0, 400000);
            QCOMPARE(encoder.m_nNotReady, 0);
            // A null picture is refused and does not count as a frame, so the finish that follows
            // still finds an empty film and fails.
            QVERIFY(!encoder.addFrame(nullptr));
            QVERIFY(!encoder.finish());
        }
        QVERIFY(!QFileInfo::exists(empty));

        // After finish nothing more is taken, and a second finish fails.
        const QString twice = dir.filePath(QStringLiteral("twice.mp4"));
        VideoEncoding encoder(QFile::encodeName(twice).constData(), ECF_H264, 64, 48, 1.0, 400000);
        QCOMPARE(encoder.m_nNotReady, 0);
        QVERIFY(writeFilm(encoder, 3));
        QVERIFY(encoder.finish());
        const QByteArray picture = filmframes::frame(64, 48, 3);
        QVERIFY(!encoder.addFrame(reinterpret_cast<const uchar*>(picture.constData())));
        QVERIFY(!encoder.finish());
        // The encoder is still in scope, so the file must be complete through finish() alone, and
        // the refused calls must not have changed its three frames.
        QCOMPARE(probe(twice).value(QStringLiteral("nb_read_frames")), QStringLiteral("3"));
    }

    // An encoder left without finish keeps no file, and a film already at
    // the name stays as it was.
    void destroyedUnfinished()
    {
        REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("unfinished.mp4"));
        {
            VideoEncoding encoder(QFile::encodeName(path).constData(), ECF_MPEG4, 64, 48, 1.0, 400000);
            QCOMPARE(encoder.m_nNotReady, 0);
            QVERIFY(writeFilm(encoder, 5));
        }
        QVERIFY(!QFileInfo::exists(path));
        // Hidden entries are listed too, so a temporary file left under another name would show
        // up.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        {
            VideoEncoding encoder(QFile::encodeName(path).constData(), ECF_MPEG4, 64, 48, 1.0, 400000);
            QVERIFY(writeFilm(encoder, 3));
            QVERIFY(encoder.finish());
        }
        {
            // The abandoned film has 5 frames and the finished one 3, so the count read afterwards
            // tells which of them is at the name.
            VideoEncoding encoder(QFile::encodeName(path).constData(), ECF_MPEG4, 64, 48, 1.0, 400000);
            QVERIFY(writeFilm(encoder, 5));
        }
        QCOMPARE(probe(path).value(QStringLiteral("nb_read_frames")), QStringLiteral("3"));
    }

    // A film over one with a second name: both names show the new film
    // whole (its index written at the end, after the encoder went back to
    // fill in sizes at its start).
    void filmOverAHardLinkedOne()
    {
        REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("film.mp4"));
        const QString other = dir.filePath(QStringLiteral("other.mp4"));
        // The first round writes 2 frames and then adds the second name; the next round writes 7
        // frames over the linked film.
        for (int frames : {2, 7}) {
            VideoEncoding encoder(QFile::encodeName(path).constData(), ECF_H264, 64, 48, 1.0, 400000);
            QVERIFY(writeFilm(encoder, frames));
            QVERIFY(encoder.finish());
            if (frames == 2)
                QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        }
        struct stat one {}, two {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &one) == 0
                && ::stat(QFile::encodeName(other).constData(), &two) == 0);
        // The same inode with two links shows that the new film went into the existing file.
        // Replacing it by a rename would give path a new inode and leave the old 2 frames under
        // the other name.
        QVERIFY(one.st_ino == two.st_ino && one.st_nlink == 2);
        QCOMPARE(probe(other).value(QStringLiteral("nb_read_frames")), QStringLiteral("7"));
        QCOMPARE(probe(path).value(QStringLiteral("nb_read_frames")), QStringLiteral("7"));
    }

    // A film that cannot be written (a full disk, a read-only folder) fails
    // with the system's reason, leaves no file of its own and keeps the old
    // film at the name whole.
    void oldFilmKept_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << false << QStringLiteral("No space left on device");
        QTest::newRow("read-only folder") << true << QStringLiteral("Read-only file system");
    }

    void oldFilmKept()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, reason);
        REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
        // Every row mounts its own small disk, so filling one or making it read-only does not
        // affect the next.
        CFullDisk disk("1m");
        REQUIRE_PEER(disk.isMounted(), QStringLiteral("root, to mount a small tmpfs (%1)").arg(disk.error()));
        const QString path = disk.filePath(QStringLiteral("film.mov"));
        {
            // The old film is small enough for the 1 MB disk: 4 frames of 64 x 48 are 36,864 bytes
            // even uncompressed.
            VideoEncoding encoder(QFile::encodeName(path).constData(), ECF_QTRLE, 64, 48, 1.0, 400000);
            QCOMPARE(encoder.m_nNotReady, 0);
            QVERIFY(writeFilm(encoder, 4));
            QVERIFY(encoder.finish());
        }
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray oldBytes = old.readAll();
        old.close();
        QVERIFY(readOnly ? disk.makeReadOnly() : disk.fill(8192));

        bool failed = false;
        {
            // One raw frame of this size is 921,600 bytes, so 48 of them are far more than the
            // disk could hold.
            VideoEncoding encoder(QFile::encodeName(path).constData(), ECF_QTRLE, 640, 480, 1.0, 400000);
            if (encoder.m_nNotReady == 0)
                failed = !writeFilm(encoder, kFrames);
            // The error may appear in the constructor, at a frame or as late as finish(). finish()
            // stands on the left of || so that it is called even when a frame has already failed.
            failed = !encoder.finish() || failed;
            QCOMPARE(encoder.reason(), reason);
        }
        QVERIFY(failed);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), oldBytes);
        QCOMPARE(probe(path).value(QStringLiteral("nb_read_frames")), QStringLiteral("4"));
        QStringList left = QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // The filler takes up space in the full-disk row and is not a leftover of the encoder; in
        // the other row there is nothing to remove.
        left.removeAll(QStringLiteral("filler"));
        QCOMPARE(left, QStringList{QStringLiteral("film.mov")});
    }
};

} // namespace tst_videoencoding

using tst_videoencoding::TestVideoEncoding;

// Runs without a GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(TestVideoEncoding)
#include "tst_videoencoding.moc"
