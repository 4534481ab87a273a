// What the time-history benchmarks share: the Plot3D series of
// tests/app/make_timehistory_series.py written once into the bench cache,
// imported into a new document of the main window as one block over its
// levels, and numpy reading the density of every level from the files
// (/usr/bin/python3), timed inside Python. Header-only.
#pragma once

#include "windowbench.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>

namespace timehistoryseries {

// Writes the series into the folder unless its last Q file is there.
inline bool ensureSeries(const QString& folder, int ni, int nj, int nk, int levels)
{
    if (QFile::exists(QDir(folder).filePath(QStringLiteral("flow%1.q").arg(100 * levels))))
        return true;
    std::printf("Writing the series into %s (once)...\n", qPrintable(folder));
    std::fflush(stdout);
    return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral(ORVEL_SOURCE_DIR "/tests/app/make_timehistory_series.py"), folder,
                              "--dims", QString::number(ni), QString::number(nj), QString::number(nk), "--levels",
                              QString::number(levels)}) == 0;
}

// The series as a new document of the window's view, or null (with the
// reason on stderr) when it does not come in as that many levels.
inline CPlot3DSimulation* importSeries(CMainWindow& window, qint64 view, const QString& folder, int levels)
{
    CPlot3DSimulation* simulation = addPlot3DSimulation(window, view);
    if (!importPlot3DBlock(simulation, QDir(folder).filePath(QStringLiteral("grid.x")),
                           QDir(folder).filePath("flow100.q"), true) ||
        simulation->getTimeCodeCount() != levels) {
        std::fprintf(stderr, "the series was not imported as %d levels\n", levels);
        return nullptr;
    }
    return simulation;
}

// numpy's first read of the density of every level and the best of three
// reads after it, in seconds; false when Python fails.
inline bool numpySeconds(const QString& folder, double& first, double& best)
{
    const QString script = QStringLiteral(
        "import glob, time, numpy as np\n"
        "files = sorted(glob.glob('%1/flow*.q'), key=lambda p: int(p.split('flow')[-1][:-2]))\n"
        "def read():\n"
        "    out = []\n"
        "    for f in files:\n"
        "        with open(f, 'rb') as h:\n"
        "            head = np.fromfile(h, dtype='<i4', count=7)\n"
        "            ni, nj, nk = head[4], head[5], head[6]\n"
        "            h.seek(4 + 4 + 4 + 4 + 12 + 4 + 4 + 32 + 4 + 4)\n"
        "            out.append(np.fromfile(h, dtype='<f8', count=int(ni * nj * nk)))\n"
        "    return out\n"
        "t = time.perf_counter(); out = read(); first = time.perf_counter() - t\n"
        "best = 1e9\n"
        "for _ in range(3):\n"
        "    t = time.perf_counter(); out = read(); best = min(best, time.perf_counter() - t)\n"
        "print(first, best, len(out), out[-1][0])\n").arg(folder);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        std::fprintf(stderr, "numpy failed: %s\n", python.readAllStandardError().constData());
        return false;
    }
    const QList<QByteArray> fields = python.readAllStandardOutput().trimmed().split(' ');
    std::printf("numpy read %s levels, last density %s\n", fields.value(2).constData(), fields.value(3).constData());
    first = fields.value(0).toDouble();
    best = fields.value(1).toDouble();
    return true;
}

} // namespace timehistoryseries
