// What the import and display-file tests of Plot3D documents share: probed
// file packs as the import dialog hands them over, jq as an independent
// reader of display files, and documents shown in views 1 and 2 of a
// stand-in main window with a recording user interface. Header-only.
#pragma once

#include "core/documentgui.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/peers.h"
#include "support/recordingdocumentgui.h"
#include "support/viewmainwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace plot3dimport {

// The probe of a file marked valid, as the dialog keeps it.
inline CDataPack probed(const QString& path)
{
    CDataPack pack = CMisc::getFileInfo(path);
    pack.setParameter(QStringLiteral("IsValid"), true, true);
    return pack;
}

// A grid file's pack with the blocks chosen; every block for an empty list.
inline CDataPack gridPack(const QString& path, QVector<long long> blocks = {})
{
    CDataPack pack = probed(path);
    if (blocks.isEmpty())
        for (int n = 0; n < pack.getParameterIVector3DList(QStringLiteral("GridDimList"), {}).size(); ++n)
            blocks << n;
    pack.setParameter(QStringLiteral("FileIndexList"), blocks, QVector<long long>());
    return pack;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

using peers::jq;
using peers::jqPresent;

// Views 1 and 2 of a stand-in main window and a recording user interface,
// installed for one test function.
struct SShownViews
{
    CRecordingDocumentGui gui;
    CViewMainWindow mainWindow;

    void install()
    {
        gui = CRecordingDocumentGui();
        IDocumentGui::install(&gui);
        mainWindow.m_views.clear();
        mainWindow.m_views.insert(1, CViewMainWindow::SView());
        mainWindow.m_views.insert(2, CViewMainWindow::SView());
        WidgetManager()->addWidget(&mainWindow, WIDGET_MAIN_WINDOW);
    }

    void remove()
    {
        WidgetManager()->removeWidget(&mainWindow);
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        IDocumentGui::install(nullptr);
    }

    // A new document shown in both views; the registry owns it.
    static CPlot3DSimulation* document()
    {
        auto* simulation = new CPlot3DSimulation;
        SimulationManager()->addSimulation(simulation, 1);
        SimulationManager()->addSimulation(simulation->getId(), 2, -1);
        return simulation;
    }
};

} // namespace plot3dimport
