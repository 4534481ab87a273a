// Binding the colormap dialog to 100 selected block surfaces, as the window's
// modeless dialog does at each selection change: a generated case of 100
// blocks of 33^3 nodes (make_multiblock_case.py), one K = 1 surface per block
// shaded by density, all selected and drawn. Next to it, in the same run,
// numpy's min and max of the same values (/usr/bin/python3). First against
// first: the dialog's first binding in this process, which also finds the
// variable's range over every node (the "Global" choice, as the blocks stay
// visible), against numpy reading the file and reducing the planes and the
// whole field. Warm against warm: a repeated binding against numpy reducing
// the planes it holds. Both sides print the ranges they found. Run under
// xvfb-run.
#include "app/mainwindow.h"
#include "app/support/caseviewfixture.h"
#include "app/support/sweepcase.h"
#include "dialogs/colormapdialog.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "windowbench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace
{
constexpr int kBlocks = 100;
constexpr int kSize = 33;
constexpr int kRounds = 9;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// numpy's side: first = read the Q file and reduce the K = 1 density planes,
// warm = the median of kRounds reductions of the planes already read.
bool numpySide(const QString& folder, double& first, double& warm, QPointF& range, QPointF& global)
{
    const QString script = QStringLiteral(
        "import time, numpy as np\n"
        "n, s = %2, %3\n"
        "t = time.perf_counter()\n"
        "raw = np.fromfile('%1/flow.q', dtype=np.uint8)\n"
        "off = 4 + 4 + 4 + 4 + 12 * n + 4\n"
        "planes = []\n"
        "glo, ghi = np.inf, -np.inf\n"
        "for b in range(n):\n"
        "    off += 4 + 32 + 4 + 4\n"
        "    rho = np.frombuffer(raw, dtype='<f8', count=s * s * s, offset=off)\n"
        "    planes.append(rho[:s * s])\n"
        "    glo = min(glo, rho.min()); ghi = max(ghi, rho.max())\n"
        "    off += 5 * s * s * s * 8 + 4\n"
        "lo = min(p.min() for p in planes); hi = max(p.max() for p in planes)\n"
        "first = time.perf_counter() - t\n"
        "times = []\n"
        "for _ in range(%4):\n"
        "    t = time.perf_counter()\n"
        "    lo = min(p.min() for p in planes); hi = max(p.max() for p in planes)\n"
        "    times.append(time.perf_counter() - t)\n"
        "times.sort()\n"
        "print(first, times[len(times) // 2], repr(lo), repr(hi), repr(glo), repr(ghi))\n")
                               .arg(folder)
                               .arg(kBlocks)
                               .arg(kSize)
                               .arg(kRounds);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        std::fprintf(stderr, "numpy failed: %s\n", python.readAllStandardError().constData());
        return false;
    }
    const QList<QByteArray> fields = python.readAllStandardOutput().trimmed().split(' ');
    first = fields.value(0).toDouble();
    warm = fields.value(1).toDouble();
    range = QPointF(fields.value(2).toDouble(), fields.value(3).toDouble());
    global = QPointF(fields.value(4).toDouble(), fields.value(5).toDouble());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    setUpWindowBench();

    const QString folder = QStringLiteral(ORVEL_BENCH_CACHE_DIR "/multiblock%1x%2").arg(kBlocks).arg(kSize);
    if (!QFile::exists(QDir(folder).filePath(QStringLiteral("flow.q")))) {
        std::printf("Writing the case into %s (once)...\n", qPrintable(folder));
        std::fflush(stdout);
        const int rc = QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                         {QStringLiteral(ORVEL_SOURCE_DIR "/bench/make_multiblock_case.py"), folder,
                                          "--blocks", QString::number(kBlocks), "--size", QString::number(kSize)});
        if (rc != 0)
            return 1;
    }

    CMainWindow window;
    if (!showBenchWindow(window))
        return 1;
    const qint64 view = window.getActiveViewId();
    CPlot3DSimulation* simulation = addPlot3DSimulation(window, view);
    const qint64 id = simulation->getId();
    CDataPack grid = CMisc::getFileInfo(QDir(folder).filePath(QStringLiteral("grid.x")));
    QVector<long long> blocks;
    for (int b = 0; b < kBlocks; ++b)
        blocks.append(b);
    grid.setParameter(QStringLiteral("FileIndexList"), blocks, QVector<long long>());
    if (!simulation->updateComputationalData(grid, CMisc::getFileInfo(QDir(folder).filePath(QStringLiteral("flow.q"))),
                                             {}, false, false)) {
        std::fprintf(stderr, "the case was not imported\n");
        return 1;
    }
    const qint64 density = VariableManager()->searchVariable(id, QStringLiteral("R"), POSITION_NODES);
    QVector<ISelectable*> surfaces;
    for (int b = 0; b < kBlocks; ++b) {
        CSurfaceSelectable* surface = sweepcase::addSurface(simulation, view, b, DIRECTION_K, 1, density);
        if (!surface) {
            std::fprintf(stderr, "no surface on block %d\n", b);
            return 1;
        }
        surfaces.append(surface);
    }
    for (ISelectable* selectable : SelectableManager()->getAllSimulationSelectableList(view, id))
        selectable->setIsSelected(surfaces.contains(selectable));
    // Drawn once, as the user sees them before choosing the dialog.
    COpenGLDrawer* drawer = nullptr;
    for (COglViewer* pane : window.getOglViewerList())
        if (pane->m_nViewId == view)
            drawer = pane->m_pOglDrawer;
    if (!drawer) {
        std::fprintf(stderr, "no view\n");
        return 1;
    }
    window.SlotZoomToFit();
    settledImage(drawer).save(QDir(folder).filePath(QStringLiteral("view.png")));

    CColormapDialog dialog(&window);
    QElapsedTimer timer;
    double cpu = cpuSeconds();
    timer.start();
    dialog.setViewSimulationId(view, id, false);
    const double orvelFirst = double(timer.nsecsElapsed()) * 1e-9;
    const double orvelFirstCpu = cpuSeconds() - cpu;
    const QPointF orvelRange = dialog.m_selectedRange;
    const QPointF orvelGlobal = dialog.m_globalRange;
    std::vector<double> warm, warmCpu;
    for (int r = 0; r < kRounds; ++r) {
        cpu = cpuSeconds();
        timer.restart();
        dialog.setViewSimulationId(view, id, false);
        warm.push_back(double(timer.nsecsElapsed()) * 1e-9);
        warmCpu.push_back(cpuSeconds() - cpu);
    }

    double numpyFirst = 0, numpyWarm = 0;
    QPointF numpyRange, numpyGlobal;
    if (!numpySide(folder, numpyFirst, numpyWarm, numpyRange, numpyGlobal))
        return 1;

    std::printf("Colormap dialog bound to %d selected K=1 surfaces of %d blocks of %d^3\n",
                int(dialog.m_selectableIdList.size()), kBlocks, kSize);
    std::printf("range  Orvel [%.17g, %.17g]  numpy [%.17g, %.17g]  %s\n", orvelRange.x(), orvelRange.y(),
                numpyRange.x(), numpyRange.y(),
                orvelRange == numpyRange ? "equal" : "DIFFERENT");
    std::printf("global Orvel [%.17g, %.17g]  numpy [%.17g, %.17g]  %s\n", orvelGlobal.x(), orvelGlobal.y(),
                numpyGlobal.x(), numpyGlobal.y(), orvelGlobal == numpyGlobal ? "equal" : "DIFFERENT");
    std::printf("%-26s %12s %12s %12s %10s\n", "step", "Orvel ms", "Orvel CPU ms", "numpy ms", "numpy/Orvel");
    std::printf("%-26s %12.3f %12.3f %12.3f %10.2f\n", "first (numpy reads file)", orvelFirst * 1e3,
                orvelFirstCpu * 1e3, numpyFirst * 1e3, numpyFirst / orvelFirst);
    std::printf("%-26s %12.3f %12.3f %12.3f %10.2f\n", "warm (median of 9)", median(warm) * 1e3,
                median(warmCpu) * 1e3, numpyWarm * 1e3, numpyWarm / median(warm));

    dialog.reject();
    SimulationManager()->removeSimulation(id, view);
    IDocumentGui::install(nullptr);
    return 0;
}
