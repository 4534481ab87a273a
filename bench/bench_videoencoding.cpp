// 300 frames of 1920 x 1080 written as a film per codec, through the
// encoder and, in the same run, through the ffmpeg command line reading the
// same raw RGB24 frames from a pipe with the same codec settings
// (frame rate, bit rate, key-frame interval, no B-frames, zero-latency
// tuning for H.264). Reports frames per second and the ratio.

#include "media/screenshotgeometry.h"
#include "media/videoencoding.h"
#include "support/filmframes.h"
#include "ffmpegpipe.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>

namespace
{
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 300;
// Each picture is used 10 times: frame 45 shows picture 15. One RGB24 picture takes 1920 x 1080 x
// 3 = 6,220,800 bytes, so the 30 need about 187 MB where 300 would need 1.9 GB.
constexpr int kDistinct = 30; // generated pictures, cycled

struct Codec {
    // Passed to VideoEncoding and also the key of g_orvel and g_ffmpeg, so it must differ between
    // entries.
    int index;
    const char* name;      // ours
    const char* ffmpegName; // the ffmpeg encoder
    const char* extension;
    const char* options;   // the settings the encoder uses by itself
};

const Codec kCodecs[] = {
    {ECF_H264, "h264", "libx264", "mp4", "-tune zerolatency -g 250 -bf 0 -pix_fmt yuv420p"},
    {ECF_MPEG4, "mpeg4", "mpeg4", "mp4", "-g 250 -bf 0 -pix_fmt yuv420p"},
    {ECF_WMV2, "wmv2", "wmv2", "wmv", "-g 250 -bf 0 -pix_fmt yuv420p"},
    {ECF_MSMPEG4, "msmpeg4", "msmpeg4", "wmv", "-g 250 -bf 0 -pix_fmt yuv420p"},
    {ECF_QTRLE, "qtrle", "qtrle", "mov", "-g 0 -pix_fmt rgb24"},
};

const QVector<QByteArray>& pictures()
{
    static const QVector<QByteArray> all = [] {
        QVector<QByteArray> v;
        for (int n = 0; n < kDistinct; ++n)
            v.append(filmframes::frame(kWidth, kHeight, n));
        return v;
    }();
    return all;
}

// Bits per second for both sides; the recommendation comes in Mbit, so 12.5 would give 12,500,000.
int bitRate()
{
    return int(ScreenshotGeometry::recommendedBitRateMbit(qint64(kWidth) * kHeight, 24.0) * 1e6);
}

QTemporaryDir& outputDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Seconds for all 300 frames by codec index; a benchmark that fails adds no entry.
std::map<int, double> g_orvel, g_ffmpeg;

// The encoder's per-frame lines go to standard output; the benchmark's
// table is kept readable by sending them elsewhere while it runs.
class QuietStdout
{
public:
    QuietStdout()
    {
        // Text still buffered belongs to the table and must leave before descriptor 1 points to
        // /dev/null.
        std::fflush(stdout);
        m_saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout()
    {
        // Flushed while descriptor 1 still points to /dev/null; otherwise lines left in the buffer
        // would appear in the table after the restore.
        std::fflush(stdout);
        dup2(m_saved, 1);
        close(m_saved);
    }

private:
    int m_saved;
};

void BM_Encoder(benchmark::State& state, Codec codec)
{
    const auto& frames = pictures();
    const QByteArray path =
        QFile::encodeName(outputDir().filePath(QStringLiteral("orvel.%1").arg(QLatin1String(codec.extension))));
    for (auto _ : state) {
        // Declared before the encoder and so destroyed after it: what the encoder's destructor
        // prints is swallowed too, and the early returns restore the output as well.
        QuietStdout quiet;
        const auto start = std::chrono::steady_clock::now();
        VideoEncoding encoder(path.constData(), codec.index, kWidth, kHeight, 1.0, bitRate());
        if (encoder.m_nNotReady != 0) {
            state.SkipWithError("the encoder did not set up");
            return;
        }
        for (int n = 0; n < kFrames; ++n) {
            if (!encoder.addFrame(reinterpret_cast<const uchar*>(frames[n % kDistinct].constData()))) {
                state.SkipWithError("a frame was refused");
                return;
            }
        }
        // Called before the clock is read, so the work left for the end of the film is part of the
        // time.
        encoder.finish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        g_orvel[codec.index] = seconds;
    }
    state.counters["fps"] = kFrames / g_orvel[codec.index];
    // encodeName turned the path into bytes for the encoder's char pointer; decodeName turns it
    // back.
    state.counters["MB"] = QFileInfo(QFile::decodeName(path)).size() / 1e6;
}

void BM_FFmpegCommand(benchmark::State& state, Codec codec)
{
    const auto& frames = pictures();
    // arg() fills the lowest number left, so the calls below must follow the order %1 to %6. Raw
    // frames carry no header, so pixel format, size and rate have to stand before the input.
    const QString path = outputDir().filePath(QStringLiteral("ffmpeg.%1").arg(QLatin1String(codec.extension)));
    // Every part of the command is ours; the path is a temporary folder's.
    const QByteArray command = QStringLiteral("ffmpeg -y -v error -f rawvideo -pix_fmt rgb24 -s %1x%2 -r 24 -i - "
                                              "-c:v %3 -b:v %4 %5 '%6'")
                                   .arg(kWidth)
                                   .arg(kHeight)
                                   .arg(QLatin1String(codec.ffmpegName))
                                   .arg(bitRate())
                                   .arg(QLatin1String(codec.options), path)
                                   .toLocal8Bit();
    for (auto _ : state) {
        const double seconds = pipeFramesToFFmpeg(command, frames, kFrames);
        // A negative time marks a failure and is neither reported nor stored.
        if (seconds < 0) {
            state.SkipWithError("ffmpeg failed (is the Debian package ffmpeg installed?)");
            return;
        }
        state.SetIterationTime(seconds);
        g_ffmpeg[codec.index] = seconds;
    }
    state.counters["fps"] = kFrames / g_ffmpeg[codec.index];
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Each codec's two benchmarks are registered side by side, so they run one after the other.
    for (const Codec& codec : kCodecs) {
        benchmark::RegisterBenchmark((std::string("Encoder/") + codec.name).c_str(), BM_Encoder, codec)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark((std::string("FFmpegCommand/") + codec.name).c_str(), BM_FFmpegCommand, codec)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    pictures();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The last column divides seconds: 6 s for the encoder and 3 s for ffmpeg print 50.0 and 100.0
    // fps and 0.50, so values above 1 mean that the encoder is faster.
    std::printf("\n%-8s %12s %12s %18s\n", "codec", "Orvel fps", "ffmpeg fps", "ffmpeg / Orvel");
    for (const Codec& codec : kCodecs) {
        // A failed or filtered benchmark has no entry; count() is asked first because operator[]
        // would insert a zero. Such a codec gets no row.
        const double ours = g_orvel.count(codec.index) ? g_orvel[codec.index] : 0;
        const double theirs = g_ffmpeg.count(codec.index) ? g_ffmpeg[codec.index] : 0;
        if (ours > 0 && theirs > 0)
            std::printf("%-8s %12.1f %12.1f %18.2f\n", codec.name, kFrames / ours, kFrames / theirs, theirs / ours);
    }
    return 0;
}
