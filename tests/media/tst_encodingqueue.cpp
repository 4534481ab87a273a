// The encoding queue against the real encoder and FFmpeg's command line: a
// lossless film written through the queue, the caller filling each next
// frame while the encoder thread works on the one before, decodes to exactly
// the pictures that went in, in order; a failing encoder stops the queue at
// the next frame and counts nothing.

#include "media/encodingqueue.h"
#include "media/videoencoding.h"
#include "support/filmframes.h"
#include "support/peers.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace tst_encodingqueue {

namespace {

const int kWidth = 64;
const int kHeight = 48;
const int kFrames = 40;

// Every frame of the film decoded to RGB24, one after another; empty when
// ffmpeg could not run.
QByteArray decodedFilm(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                            QStringLiteral("-f"), QStringLiteral("rawvideo"),
                                            QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"), QStringLiteral("-")});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        return {};
    return ffmpeg.readAllStandardOutput();
}

} // namespace

class TestEncodingQueue : public QObject
{
    Q_OBJECT

private slots:
    void framesArriveWholeAndInOrder()
    {
        REQUIRE_PEER(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                     QStringLiteral("ffmpeg (Debian package ffmpeg)"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("film.mov"));
        QVector<QByteArray> pictures;
        for (int n = 0; n < kFrames; ++n)
            pictures << filmframes::frame(kWidth, kHeight, n);
        const size_t bytes = size_t(kWidth) * kHeight * 3;
        {
            VideoEncoding encoder(QFile::encodeName(path).constData(), ECF_QTRLE, kWidth, kHeight, 1.0, 0);
            QCOMPARE(encoder.m_nNotReady, 0);
            CEncodingQueue queue(encoder, bytes);
            uchar* previous = nullptr;
            for (int n = 0; n < kFrames; ++n) {
                // The buffer handed out is never the one in flight.
                uchar* buffer = queue.buffer();
                QVERIFY(buffer != previous);
                std::memcpy(buffer, pictures[n].constData(), bytes);
                QVERIFY(queue.submit());
                previous = buffer;
                // Scribbling on the buffer the next frame will use, at once,
                // while the encoder thread may still read the one just handed over.
                std::memset(queue.buffer(), n & 0xff, bytes);
            }
            QVERIFY(queue.wait());
            QCOMPARE(queue.encodedFrames(), qint64(kFrames));
            QVERIFY(encoder.finish());
        }
        const QByteArray film = decodedFilm(path);
        QCOMPARE(film.size(), int(bytes) * kFrames);
        for (int n = 0; n < kFrames; ++n)
            QVERIFY2(film.mid(n * int(bytes), int(bytes)) == pictures[n], qPrintable(QString::number(n)));
    }

    void failedFrameStopsTheQueue()
    {
        // An encoder without a film refuses every frame.
        VideoEncoding idle;
        CEncodingQueue queue(idle, 16);
        QVERIFY(queue.submit());    // nothing before it to fail
        QVERIFY(!queue.submit());   // the first frame failed
        QVERIFY(!queue.wait());
        QCOMPARE(queue.encodedFrames(), qint64(0));
    }
};

} // namespace tst_encodingqueue

using tst_encodingqueue::TestEncodingQueue;

QTEST_MAIN(TestEncodingQueue)
#include "tst_encodingqueue.moc"
