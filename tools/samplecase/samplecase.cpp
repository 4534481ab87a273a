// Makes the bundled sample case: imports the Plot3D set that
// make_sample_case.py wrote (grid, Q file, function file with its names,
// boundary file) into a Plot3D document without a window and saves it as a
// simulation file, with a camera that shows the whole grid.
//   orvel_samplecase FOLDER    reads FOLDER/sample.*, writes FOLDER/sample.orvel
#include "app/modulefactories.h"
#include "core/datapack.h"
#include "io/dataservices.h"
#include "modules/plot3d/fvbndparser.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "simulation/camera.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMatrix4x4>
#include <QTextStream>
#include <QVector3D>

#include <algorithm>
#include <cfloat>
#include <cstdio>

namespace {

// Returns the exit code, so main can report a problem and leave in one statement. Messages go to
// stderr, apart from the result path on stdout.
int fail(const QString& text)
{
    std::fprintf(stderr, "orvel_samplecase: %s\n", qPrintable(text));
    return 1;
}

// Sets IsValid without looking at what the probe found, so the caller has to judge the content, as
// main does with the grid's block list.
CDataPack probed(const QString& path)
{
    CDataPack pack = CMisc::getFileInfo(path);
    pack.setParameter(QStringLiteral("IsValid"), true, true);
    return pack;
}

// Takes one name per line in file order, trimmed, and skips blank lines. A file that cannot be
// opened gives an empty list and no error.
QStringList readNames(const QString& path)
{
    QStringList names;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        QString line;
        while (in.readLineInto(&line))
            if (!line.trimmed().isEmpty())
                names << line.trimmed();
    }
    return names;
}

// An oblique look at the box from above, its projection framed with a margin
// in a square: a view shows the whole stored box, so the square frames the
// grid whatever the view's shape.
SCamera framingCamera(const QVector3D& low, const QVector3D& high)
{
    SCamera camera;
    // Each rotate is multiplied on the right, so a point is first turned by -30 degrees about z
    // and then tilted by -58 about x. Swapping the two lines gives a different view.
    camera.viewMatrix.rotate(-58.0f, 1.0f, 0.0f, 0.0f);
    camera.viewMatrix.rotate(-30.0f, 0.0f, 0.0f, 1.0f);
    // Started at the opposite extremes so that the first corner replaces all four values.
    float lowest[2] = {FLT_MAX, FLT_MAX}, highest[2] = {-FLT_MAX, -FLT_MAX};
    // The eight corners are enough: the view matrix is linear, so no inner point of the box
    // projects beyond them.
    for (float x : {low.x(), high.x()})
        for (float y : {low.y(), high.y()})
            for (float z : {low.z(), high.z()}) {
                const QVector3D p = camera.viewMatrix.map(QVector3D(x, y, z));
                for (int c = 0; c < 2; ++c) {
                    lowest[c] = std::min(lowest[c], p[c]);
                    highest[c] = std::max(highest[c], p[c]);
                }
            }
    // The larger extent plus 8 percent, 4 on each side. For the box that main passes, the
    // projection is about 8.20 wide and 5.62 high, so the side is about 8.85.
    const double side = 1.08 * std::max(highest[0] - lowest[0], highest[1] - lowest[1]);
    camera.viewCenter = QPointF(0.5 * (lowest[0] + highest[0]), 0.5 * (lowest[1] + highest[1]));
    camera.viewSize = QSizeF(side, side);
    camera.rect = QRect(0, 0, 400, 400);
    // Built from the same centre and side as viewCenter and viewSize; the three have to change
    // together. The depth range of 100 either way is ample for a box that reaches only a few units
    // from the origin.
    camera.projectionMatrix.ortho(float(camera.viewCenter.x() - 0.5 * side), float(camera.viewCenter.x() + 0.5 * side),
                                  float(camera.viewCenter.y() - 0.5 * side), float(camera.viewCenter.y() + 0.5 * side),
                                  -100.0f, 100.0f);
    return camera;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when constructed. A
    // platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2)
        return fail(QStringLiteral("usage: orvel_samplecase FOLDER"));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString grid = folder.absoluteFilePath(QStringLiteral("sample.x"));
    const QString q = folder.absoluteFilePath(QStringLiteral("sample.q"));
    const QString function = folder.absoluteFilePath(QStringLiteral("sample.f"));
    const QString names = folder.absoluteFilePath(QStringLiteral("sample.nam"));
    const QString target = folder.absoluteFilePath(QStringLiteral("sample.orvel"));
    for (const QString& path : {grid, q, function, names})
        if (!QFileInfo(path).isFile())
            return fail(QStringLiteral("%1 is missing (make_sample_case.py writes it)").arg(path));

    // Services and factories are installed before the modules are created and initialized, and
    // only then is the Plot3D module looked up.
    installDataServices();
    installModuleFactories();
    ModuleManager()->createModules();
    ModuleManager()->initializeModules();
    CModuleInterface* module = ModuleManager()->getModule(MODULE_PLOT3D);
    if (!module)
        return fail(QStringLiteral("no PLOT3D module"));

    // The same number is used to add the simulation, to save it and to remove the view at the end.
    const qint64 view = 1;
    // Handed to the simulation manager on the next line and not deleted here; from then on the id
    // stands for it when saving.
    auto* simulation = new CPlot3DSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, view);
    simulation->setName(QFileInfo(folder.absolutePath()).fileName() + QStringLiteral("-Plot3D"));
    simulation->setToolTip(folder.absolutePath());

    CDataPack gridPack = probed(grid);
    QVector<long long> blocks;
    const QVector<IVector3D> dims = gridPack.getParameterIVector3DList(QStringLiteral("GridDimList"), {});
    // Selects all blocks by index: a grid with three entries in its dimension list gives 0, 1, 2.
    for (int n = 0; n < dims.size(); ++n)
        blocks << n;
    if (blocks.isEmpty())
        return fail(QStringLiteral("%1 holds no block").arg(grid));
    gridPack.setParameter(QStringLiteral("FileIndexList"), blocks, QVector<long long>());
    CDataPack functionPack = probed(function);
    functionPack.setParameter(QStringLiteral("VariableNameList"), readNames(names), QStringList());
    // The grid has to be loaded before the boundary file, whose wall patches attach to it.
    simulation->updateComputationalData(gridPack, probed(q), {functionPack}, false, false);

    const QString boundaries = CFvbndParser::findLatestCompanionFile(grid);
    // The boundary file is not among those checked at the start, so a missing one is caught here,
    // with the same message as one from which no patch was attached.
    if (boundaries.isEmpty() || simulation->loadBoundaryFiles({boundaries}) == 0)
        return fail(QStringLiteral("no wall patch attached from the boundary file beside %1").arg(grid));

    // The box is written out here and not taken from the grid, so it has to be changed together
    // with the sample's extent. The point passed below, z = 0.75, is the middle of this box.
    const SCamera camera = framingCamera(QVector3D(-3.0f, -3.0f, 0.0f), QVector3D(3.0f, 3.0f, 1.5f));
    simulation->setCameraBytes(CSimulationFile::cameraBlock(writeViewerStateToByteArray(camera), DVector3D(0, 0, 0.75)));
    if (!CSimulationFile::save(target, id, MODULE_PLOT3D, module->getModuleName(), view))
        return fail(QStringLiteral("could not write %1").arg(target));
    // Printed only after the save has succeeded, so a path on stdout means that the file was
    // written.
    std::printf("%s\n", qPrintable(target));
    SimulationManager()->removeView(view);
    return 0;
}
