// What the benchmarks that drive the main window share: the program's set-up
// once the QApplication exists, and the summaries of their timed steps.
#pragma once

#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "core/documentgui.h"
#include "dialogs/taskprogressdialog.h"
#include "io/dataservices.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

// The program's modules and data services, its tasks' busy window, a
// document GUI that records its questions instead of asking (kept for the
// whole run, and returned for its answers), and no quit when the last
// window closes.
inline CRecordingDocumentGui& setUpWindowBench()
{
    installModuleFactories();
    installDataServices();
    CTaskProgressDialog::install();
    static CRecordingDocumentGui gui;
    IDocumentGui::install(&gui);
    QApplication::setQuitOnLastWindowClosed(false);
    return gui;
}

inline double mean(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? 0 : s / double(v.size());
}

inline double largest(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Shows the main window at the given size and waits until it is on screen;
// false, with the reason on stderr, where there is no display.
inline bool showBenchWindow(CMainWindow& window, int width = 1280, int height = 800)
{
    window.resize(width, height);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "no window (run under xvfb-run)\n");
        return false;
    }
    return true;
}

// A new Plot3D simulation added to the view and made its active one; with
// announce, the window is told of the change as a user's choice would tell it.
inline CPlot3DSimulation* addPlot3DSimulation(CMainWindow& window, qint64 view, bool announce = true)
{
    auto* simulation = new CPlot3DSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, view);
    SimulationManager()->setActiveSimulationId(view, id);
    if (announce)
        window.SlotActiveSimulationChanged();
    return simulation;
}

// Reads the first block of the grid with the solution file (with series, the
// whole series of solution files that one starts) into the simulation.
inline bool importPlot3DBlock(CPlot3DSimulation* simulation, const QString& gridFile, const QString& qFile,
                              bool series = false)
{
    CDataPack grid = CMisc::getFileInfo(gridFile);
    grid.setParameter(QStringLiteral("FileIndexList"), QVector<long long>{0}, QVector<long long>());
    return simulation->updateComputationalData(grid, CMisc::getFileInfo(qFile), {}, series, false);
}
