// CNubraModule's batch commands: "Nubra", a command number and its
// arguments on the command line open a case in the main window or in the
// solver dock alone, export its input file, write an empty case, change four
// flow settings, open a run for analysis, print a fingerprint of the case's
// grids or join several cases into one.
#include "modules/nubra/module/nubramodule.h"

#include "core/dmatrix4x4.h"
#include "core/documentgui.h"
#include "core/filerefusal.h"
#include "core/storedstream.h"
#include "modules/nubra/docks/solverdatadock.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextStream>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// Everything the commands print goes to the standard output as it is.
void print(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// A refusal that is no message box of the operations beneath.
void printError(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Whether a person can see the windows and boxes a command shows.
bool attended()
{
    IDocumentGui* gui = DocumentGui();
    return gui && gui->isAttended();
}

// Text that is no number counts as 0.
double toNumber(const QString& text)
{
    return text.toDouble();
}

// The main window a command shows; deleted after the event loop unless it
// deleted itself on closing.
class CBatchWindow
{
public:
    CBatchWindow() : m_window(WidgetManager()->createMainWindow()) {}
    ~CBatchWindow() { delete m_window.data(); }
    CBatchWindow(const CBatchWindow&) = delete;
    CBatchWindow& operator=(const CBatchWindow&) = delete;
    QWidget* get() const { return m_window.data(); }

private:
    QPointer<QWidget> m_window;
};

// One zone of the fingerprint: grid file, block and transform, substituted
// in one pass so that a percent sign in the file name stays as it is.
QString zoneFingerprint(CItem* zone)
{
    const QString file = zone->getParameterString(QStringLiteral("Grid.AbsoluteFileName"), QString());
    const long long block = zone->getParameterInt(QStringLiteral("Grid.FileIndex"), -1);
    const DMatrix4x4 transform = zone->getParameterMatrix4x4(QStringLiteral("Grid.Transform"), DMatrix4x4());
    return QStringLiteral("%1.%2.%3").arg(file, QString::number(block), transform.toQString());
}

} // namespace

int CNubraModule::startWithArguments(QApplication& application, int argc, char** argv)
{
    if (argc < 3 || QString::fromUtf8(argv[1]) != getModuleName())
        return 1;
    auto arg = [argc, argv](int index) { return index < argc ? QString::fromUtf8(argv[index]) : QString(); };
    const int command = arg(2).toInt();
    const int n = argc;

    switch (command) {
    case 0: {
        if (n < 5)
            return 1;
        CBatchWindow window;
        if (!window.get())
            return 1;
        QMetaObject::invokeMethod(window.get(), "SlotOpenSimulation", Qt::DirectConnection,
                                  Q_ARG(QString, arg(3)));
        // An empty window that no one can see would wait for ever: the
        // refusal, already said, ends the command.
        if (SimulationManager()->getSimulationIdList().isEmpty() && !attended())
            return 1;
        for (qint64 id : SimulationManager()->getSimulationIdList()) {
            if (ISimulation* simulation = SimulationManager()->getSimulation(id)) {
                simulation->setName(arg(4));
                simulation->setOSGroup(arg(5));
            }
        }
        return application.exec();
    }
    case 1: {
        if (n < 4)
            return 1;
        const qint64 id = startOpenNubraSimulation(arg(3), -1, NUBRA_LOAD_DATA_ONLY, arg(4));
        if (id == -1 || !m_pSolverDataDock)
            return 1;
        m_pSolverDataDock->setViewSimulationId(-1, id);
        m_pSolverDataDock->setBatchMode();
        m_pSolverDataDock->show();
        return application.exec();
    }
    case 2: {
        if (n < 5)
            return 1;
        const int mode = arg(4).toInt();
        if (mode < INPUT_FILE_WHOLE || mode > INPUT_FILE_SOLVER)
            return 1;
        const qint64 id = startOpenNubraSimulation(arg(3), -1, NUBRA_LOAD_DATA_ONLY, arg(5));
        CNubraSimulation* simulation = ownSimulation(id);
        if (!simulation)
            return 1;
        const QString target = QFileInfo(arg(3)).absoluteDir().absoluteFilePath(QStringLiteral("input"));
        const bool written = simulation->exportInputFile(target, InputFileMode_e(mode), {}, false, false);
        WidgetManager()->startExit(false);
        return written ? 0 : 1;
    }
    case 3: {
        if (n < 4)
            return 1;
        const qint64 id = startNewSimulation();
        CNubraSimulation* simulation = ownSimulation(id);
        if (!simulation)
            return 1;
        simulation->setOSGroup(arg(4));
        simulation->setLoadLevel(NUBRA_LOAD_DATA_ONLY);
        const bool saved = startSaveSimulation(arg(3), id);
        WidgetManager()->startExit(false);
        return saved ? 0 : 1;
    }
    case 4: {
        if (n < 8)
            return 1;
        const double alpha = toNumber(arg(4));
        const double beta = toNumber(arg(5));
        const double mach = toNumber(arg(6));
        const double height = toNumber(arg(7));
        const qint64 id = startOpenNubraSimulation(arg(3), -1, NUBRA_LOAD_DATA_ONLY, arg(8));
        CNubraSimulation* simulation = ownSimulation(id);
        if (!simulation)
            return 1;
        const double unset = 999999.0;
        CSolver& solver = simulation->getSolver();
        if (alpha != unset)
            solver.setParameter(QStringLiteral("Flow.Alpha"), alpha, 0.0);
        if (beta != unset)
            solver.setParameter(QStringLiteral("Flow.Beta"), beta, 0.0);
        if (mach != unset)
            solver.setParameter(QStringLiteral("Flow.Mach"), mach, 0.4);
        if (height != unset) {
            solver.setParameter(QStringLiteral("Flow.Height"), height, 0.0);
            solver.setParameter(QStringLiteral("Flow.UseISA"), true, false);
        }
        // The changed case goes back into its file.
        const bool saved = startSaveSimulation(arg(3), id);
        WidgetManager()->startExit(false);
        return saved ? 0 : 1;
    }
    case 5: {
        if (n != 5)
            return 1;
        CBatchWindow window;
        if (!window.get())
            return 1;
        const qint64 id = startAnalyzeSimulation(arg(3), -1);
        if (id == -1) {
            window.get()->close();
            return 1;
        }
        if (ISimulation* simulation = SimulationManager()->getSimulation(id))
            simulation->setName(arg(4));
        SimulationManager()->setActiveSimulationId(getActiveViewId(), id);
        QMetaObject::invokeMethod(window.get(), "SlotActiveSimulationChanged", Qt::DirectConnection);
        return application.exec();
    }
    case 6:
    case 7:
        return 0;
    case 8: {
        const qint64 id = startOpenNubraSimulation(arg(3), -1, NUBRA_LOAD_DATA_ONLY, QString());
        CNubraSimulation* simulation = ownSimulation(id);
        if (!simulation)
            return 1;
        QStringList zones;
        for (CItem* zone : simulation->getItemList(0)) {
            const QString text = zoneFingerprint(zone);
            int at = 0;
            while (at < zones.size() && !(QString::compare(zones.at(at), text, Qt::CaseSensitive) > 0))
                ++at;
            zones.insert(at, text);
        }
        QByteArray input;
        {
            CStoredStream stream(&input, QIODevice::WriteOnly);
            stream << "HashData" << zones;
        }
        print(QCryptographicHash::hash(input, QCryptographicHash::Md5));
        WidgetManager()->startExit(false);
        return 0;
    }
    case 9: {
        if (n != 5)
            return 1;
        const qint64 id = startNewSimulation();
        CNubraSimulation* simulation = ownSimulation(id);
        if (!simulation)
            return 1;
        simulation->setLoadLevel(NUBRA_LOAD_DATA_ONLY);
        QFile list(arg(4));
        if (!list.open(QIODevice::ReadOnly)) {
            printError(QStringLiteral("Failed to open file %1: %2\n").arg(arg(4), CFileRefusal::systemReason(list)));
            WidgetManager()->startExit(false);
            return 1;
        }
        QTextStream stream(&list);
        stream.setCodec("UTF-8");
        while (!stream.atEnd()) {
            const QString path = stream.readLine();
            const QString matrixLine = stream.readLine();
            const QStringList parts = matrixLine.split(QLatin1Char(' '), Qt::KeepEmptyParts);
            double values[16] = {};
            bool valid = parts.size() == 16;
            for (int k = 0; valid && k < 16; ++k)
                values[k] = parts.at(k).toDouble(&valid);
            if (!valid) {
                print("Invalid matrix for simulation " + path.toUtf8() + ". Skipping file\n");
                continue;
            }
            const DMatrix4x4 matrix(values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                                    values[7], values[8], values[9], values[10], values[11], values[12], values[13],
                                    values[14], values[15]);
            if (!importSimulationItems(id, path, false, matrix, false))
                print("Failed to import simulation " + path.toUtf8() + ". Skipping file\n");
        }
        const bool saved = startSaveSimulation(arg(3), id);
        WidgetManager()->startExit(false);
        print("ORVEL finished joining simulations\n");
        return saved ? 0 : 1;
    }
    default:
        return 1;
    }
}
