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
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

// Ends the process at once, with the window's title and text on stderr, when
// a modal window the bench does not answer opens (a refusal box, a question):
// left alone it would wait for a user who is not there. The tasks' busy
// window is expected and passes.
class CUnexpectedWindowWatch
{
public:
    explicit CUnexpectedWindowWatch(const char* program)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, program] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || !window->isVisible() || qobject_cast<QProgressDialog*>(window))
                return;
            if (m_expected && m_expected(window))
                return;
            const auto* box = qobject_cast<QMessageBox*>(window);
            std::fprintf(stderr, "%s: an unexpected %s \"%s\" opened, so the run ends here%s%s\n", program,
                         box ? "message box" : "modal window", qPrintable(window->windowTitle()),
                         box ? "; it says:\n" : "", box ? qPrintable(box->text()) : "");
            std::fflush(stderr);
            std::_Exit(3);
        });
        m_timer.start(50);
    }

    // Windows the bench answers itself pass while the test holds (none
    // for a null one).
    void expect(std::function<bool(QWidget*)> expected) { m_expected = std::move(expected); }

private:
    QTimer m_timer;
    std::function<bool(QWidget*)> m_expected;
};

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
