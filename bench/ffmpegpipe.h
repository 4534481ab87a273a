// The ffmpeg command line fed raw frames through a pipe, as the video
// benchmarks time it next to Orvel's own encoding. Header-only.
#pragma once

#include <QByteArray>
#include <QVector>

#include <chrono>
#include <cstdio>

// Writes count frames, cycling through the list, into the command's
// standard input; the seconds until ffmpeg ended, or a negative number when
// it could not be started, took fewer bytes or failed.
inline double pipeFramesToFFmpeg(const QByteArray& command, const QVector<QByteArray>& frames, int count)
{
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen(command.constData(), "w");
    if (!pipe || frames.isEmpty())
        return pipe ? (pclose(pipe), -1.0) : -1.0;
    bool written = true;
    for (int n = 0; n < count && written; ++n) {
        const QByteArray& frame = frames[n % frames.size()];
        written = std::fwrite(frame.constData(), 1, size_t(frame.size()), pipe) == size_t(frame.size());
    }
    const int status = pclose(pipe);
    if (!written || status != 0)
        return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
