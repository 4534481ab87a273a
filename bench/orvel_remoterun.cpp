// One remote run through CProcess, as the simulation registry drives it: logs
// in with a key file, runs the command, reads the output on every signal and
// prints the number of bytes (line breaks counted) and lines received (bench/compare_remoterun.py).
//   orvel_remoterun HOST PORT USER KEYFILE COMMAND
#include "core/preferences.h"
#include "remote/process.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: orvel_remoterun HOST PORT USER KEYFILE COMMAND\n");
        return 2;
    }
    const qint64 id = Preferences()->addRemoteServer(QStringLiteral("bench"), QString::fromLocal8Bit(argv[1]),
                                                     QByteArray(argv[2]).toLongLong(), QString::fromLocal8Bit(argv[3]),
                                                     1, QString(), QString::fromLocal8Bit(argv[4]));
    CProcess process;
    qint64 bytes = 0;
    qint64 lines = 0;
    QObject::connect(&process, &CProcess::SignalReadyReadStandardOutput, [&](qint64) {
        // Each read holds whole lines without the last line break.
        const QByteArray chunk = process.readAllStandardOutput();
        if (!chunk.isEmpty()) {
            bytes += chunk.size() + 1;
            lines += chunk.count('\n') + 1;
        }
    });
    QObject::connect(&process, &CProcess::SignalReadyReadStandardError,
                     [&](qint64) { std::fputs(process.readAllStandardError().constData(), stderr); });
    bool started = false;
    QObject::connect(&process, &CProcess::SignalStateChanged, [&](qint64, QProcess::ProcessState state) {
        if (state == QProcess::Running)
            started = true;
        if (state == QProcess::NotRunning)
            app.quit();
    });
    process.m_nServerId = id;
    process.start(QString::fromLocal8Bit(argv[5]), false);
    if (process.m_state != QProcess::NotRunning)
        app.exec();
    std::printf("%lld bytes %lld lines\n", bytes, lines);
    return started ? 0 : 1;
}
