// The time-dock tests' Plot3D series: one grid file and numbered Q files
// "<stem><number>.q" in a folder, imported into a new document of a view as
// the import dialog hands them over. Header-only.
#pragma once

#include "app/mainwindow.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "simulation/simulationmanager.h"

#include <QDir>
#include <QVector>

namespace timeseries {

inline const QVector<IVector3D> kDims = {IVector3D(3, 3, 2)};

// A box of 2 x 2 x 1 units; the density of the l-th level (from 1) is
// l x + (11 - l) y, so that every level shows other colours.
inline DVector3D node(int, qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i), double(j), double(k));
}

inline bool writeSeries(const QString& folder, const QString& stem, const QVector<qint64>& numbers)
{
    QDir().mkpath(folder);
    if (!plot3dfiles::writeGrid(QDir(folder).filePath(QStringLiteral("grid.x")), kDims, node))
        return false;
    for (int n = 0; n < numbers.size(); ++n) {
        const qint64 number = numbers[n];
        const double level = double(n + 1);
        const auto flow = [level](const DVector3D& p) -> std::array<double, 5> {
            return {level * p.x + (11.0 - level) * p.y, 0.1, 0.0, 0.0, 2.5};
        };
        if (!plot3dfiles::writeQ(QDir(folder).filePath(QStringLiteral("%1%2.q").arg(stem).arg(number)), kDims, node,
                                 flow))
            return false;
    }
    return true;
}

inline QVector<qint64> numbers(qint64 first, qint64 step, int count)
{
    QVector<qint64> list;
    for (int n = 0; n < count; ++n)
        list << first + n * step;
    return list;
}

// The series of the folder (the Q file of the first number probed as the
// import dialog does) in a new document of the view, made the active one;
// null when the import fails. The document's id is appended to `ids`.
inline CPlot3DSimulation* importSeries(CMainWindow& window, qint64 viewId, const QString& folder,
                                       const QString& firstQ, QVector<qint64>& ids)
{
    auto* simulation = new CPlot3DSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, viewId);
    ids << id;
    SimulationManager()->setActiveSimulationId(viewId, id);
    window.SlotActiveSimulationChanged();
    CDataPack grid = CMisc::getFileInfo(QDir(folder).filePath(QStringLiteral("grid.x")));
    grid.setParameter(QStringLiteral("FileIndexList"), QVector<long long>{0}, QVector<long long>());
    const CDataPack q = CMisc::getFileInfo(QDir(folder).filePath(firstQ));
    // Both flags are stored only when false.
    if (!grid.getParameterBool(QStringLiteral("IsValid"), true) || !q.getParameterBool(QStringLiteral("IsValid"), true)
        || !q.getParameterBool(QStringLiteral("IsTransient"), true))
        return nullptr;
    if (!simulation->updateComputationalData(grid, q, {}, true, false))
        return nullptr;
    return simulation;
}

} // namespace timeseries
