// Opening a Plot3D case from the command line, to the first painted 3D view
// that shows it: the program's own start-up (CStartup::run with the
// program's services) given the case file, which prints "first frame" once a
// view has swapped a frame painted with the case's drawables, then quits.
// bench/compare_casestartup.py times it from the process start.
//
//   startup_case CASE.orvel             open and time
//   startup_case --write FOLDER N       write an N^3 curved block, its Q file
//                                       and FOLDER/case.orvel, then end
#include "app/startup.h"
#include "curvedblock.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "simulation/drawable.h"
#include "simulation/drawablemanager.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QOpenGLWidget>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// Whether some view holds a visible drawable of a registered simulation.
bool caseDrawn()
{
    for (qint64 viewId : SimulationManager()->getViewIdList())
        for (IDrawable* drawable : DrawableManager()->getDrawableItems(viewId, -1))
            if (drawable && drawable->getVisible())
                return true;
    return false;
}

// Arms at a paint of a drawing surface that shows the case, and reports the
// frame that paint swaps.
class CCaseFrameWatch : public QObject
{
protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* surface = qobject_cast<QOpenGLWidget*>(object);
        if (!surface || event->type() != QEvent::Paint || m_bArmed || !caseDrawn())
            return false;
        m_bArmed = true;
        connect(surface, &QOpenGLWidget::frameSwapped, [this] {
            if (m_bReported)
                return;
            m_bReported = true;
            std::puts("first frame");
            std::fflush(stdout);
            // The first frame can be swapped while the case opens, before
            // the main event loop runs, where an exit asked for now would be
            // lost: ask again until the loop takes it.
            auto* quit = new QTimer(qApp);
            QObject::connect(quit, &QTimer::timeout, [] { QCoreApplication::exit(0); });
            quit->start(10);
        });
        return false;
    }

private:
    bool m_bArmed = false;
    bool m_bReported = false;
};

CDataPack probedPack(const QString& path, bool grid)
{
    CDataPack pack = CMisc::getFileInfo(path);
    pack.setParameter(QStringLiteral("IsValid"), true, true);
    if (grid)
        pack.setParameter(QStringLiteral("FileIndexList"), QVector<long long>{0}, QVector<long long>());
    return pack;
}

int writeCase(int argc, char** argv)
{
    QApplication application(argc, argv);
    CStartup::installServices();
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    const int n = QByteArray(argv[3]).toInt();
    const QString grid = folder.filePath(QStringLiteral("block.x"));
    const QString q = folder.filePath(QStringLiteral("block.q"));
    double centre[3];
    if (n < 2 || !curvedblock::writeGrid(n, grid, centre) || !curvedblock::writeQ(n, q)) {
        std::fputs("startup_case: the block files could not be written\n", stderr);
        return 1;
    }
    auto* simulation = new CPlot3DSimulation;
    const qint64 viewId = 1;
    SimulationManager()->addSimulation(simulation, viewId);
    if (!simulation->updateComputationalData(probedPack(grid, true), probedPack(q, false), {}, false, false) ||
        !CSimulationFile::save(folder.filePath(QStringLiteral("case.orvel")), simulation->getId(), 1,
                               QStringLiteral("PLOT3D"), viewId)) {
        std::fputs("startup_case: the case could not be saved\n", stderr);
        return 1;
    }
    // The document goes with its view while the application still exists.
    SimulationManager()->removeView(viewId);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--write")
        return writeCase(argc, argv);
    if (argc != 2) {
        std::fputs("usage: startup_case CASE.orvel | startup_case --write FOLDER N\n", stderr);
        return 2;
    }
    return CStartup::run(argc, argv, [] {
        CStartup::installServices();
        qApp->installEventFilter(new CCaseFrameWatch);
    });
}
