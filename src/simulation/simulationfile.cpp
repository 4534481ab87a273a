// CSimulationFile: the simulation file container.
#include "simulation/simulationfile.h"

#include "simulation/documentgui.h"
#include "simulation/moduleinterface.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/waitcursor.h"
#include "simulation/widgetmanager.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>


namespace
{
bool readBlock(QDataStream& stream, QByteArray& out)
{
    quint32 length = 0;
    stream >> length;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (length == 0xFFFFFFFFu) {
        out.clear();
        return true;
    }
    if (qint64(length) > stream.device()->bytesAvailable())
        return false;
    out.resize(int(length));
    return stream.readRawData(out.data(), int(length)) == int(length);
}

bool readName(QDataStream& stream, QString& name)
{
    // Peek the length so that a damaged head cannot ask for gigabytes.
    QIODevice* device = stream.device();
    const QByteArray head = device->peek(4);
    if (head.size() < 4)
        return false;
    const quint32 length = (quint32(uchar(head[0])) << 24) | (quint32(uchar(head[1])) << 16)
                           | (quint32(uchar(head[2])) << 8) | quint32(uchar(head[3]));
    if (length != 0xFFFFFFFFu && (length > 4096 || qint64(length) + 4 > device->bytesAvailable()))
        return false;
    stream >> name;
    return stream.status() == QDataStream::Ok;
}

void reportFailure(const QString& title, const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
    else
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
}

std::function<bool(const QString&)>& commitSeam()
{
    static std::function<bool(const QString&)> seam;
    return seam;
}

void reportSaveFailure()
{
    reportFailure(QStringLiteral("Save Simulation"), QStringLiteral("Failed to open the selected file"));
}

} // namespace

QByteArray CSimulationFile::toByteArray(const SContents& c)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << c.moduleName << c.dataVersion << c.displayVersion << c.simulationBytes << c.displayBytes
           << c.cameraBytes << c.pivot.x << c.pivot.y << c.pivot.z;
    return bytes;
}

bool CSimulationFile::fromByteArray(const QByteArray& bytes, SContents& contents)
{
    QDataStream stream(bytes);
    SContents c;
    if (!readName(stream, c.moduleName))
        return false;
    stream >> c.dataVersion >> c.displayVersion;
    if (stream.status() != QDataStream::Ok || !readBlock(stream, c.simulationBytes)
        || !readBlock(stream, c.displayBytes) || !readBlock(stream, c.cameraBytes))
        return false;
    stream >> c.pivot.x >> c.pivot.y >> c.pivot.z;
    if (stream.status() != QDataStream::Ok)
        return false;
    contents = c;
    return true;
}

QString CSimulationFile::readModuleName(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QDataStream stream(&file);
    QString name;
    return readName(stream, name) ? name : QString();
}

bool CSimulationFile::writeFile(const QString& path, const SContents& contents)
{
    const QByteArray bytes = toByteArray(contents);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The bytes go to a new file beside the old one, which replaces it only
    // when all are written: a writer that dies half-way leaves the old file.
    if (file.write(bytes) != bytes.size() || (commitSeam() && commitSeam()(path))) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

void CSimulationFile::setCommitSeam(const std::function<bool(const QString&)>& fails)
{
    commitSeam() = fails;
}

bool CSimulationFile::readFile(const QString& path, SContents& contents)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return fromByteArray(file.readAll(), contents);
}

QByteArray CSimulationFile::cameraBlock(const QByteArray& cameraBytes, const DVector3D& pivot)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << cameraBytes << pivot.x << pivot.y << pivot.z;
    return bytes;
}

bool CSimulationFile::readCameraBlock(const QByteArray& block, QByteArray& cameraBytes, DVector3D& pivot)
{
    QDataStream stream(block);
    QByteArray camera;
    DVector3D p;
    if (!readBlock(stream, camera))
        return false;
    stream >> p.x >> p.y >> p.z;
    if (stream.status() != QDataStream::Ok)
        return false;
    cameraBytes = camera;
    pivot = p;
    return true;
}

bool CSimulationFile::save(const QString& path, qint64 simulationId, qint64 moduleType, const QString& moduleName,
                           qint64 viewId)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation || simulation->getModuleType() != moduleType)
        return false;
    SContents c;
    c.moduleName = moduleName;
    // The bytes are those of the document in its new file (grid names are
    // written relative to it); the path stays the old one unless the write
    // succeeds.
    const QString oldPath = simulation->getFilePath();
    simulation->setFilePath(path);
    c.simulationBytes = simulation->saveToByteArray();
    c.displayBytes = simulation->saveDispToByteArray(viewId);
    c.cameraBytes = SCamera().toByteArray();
    IMainWindowBridge* mainWindow = WidgetManager()->getMainWindow();
    SCamera viewCamera;
    DVector3D viewPivot;
    if (mainWindow && mainWindow->getViewCamera(mainWindow->getActiveViewId(), viewCamera, viewPivot)) {
        c.cameraBytes = viewCamera.toByteArray();
        c.pivot = viewPivot;
    } else if (!simulation->getCameraBytes().isEmpty()) {
        QByteArray camera;
        DVector3D pivot;
        if (readCameraBlock(simulation->getCameraBytes(), camera, pivot)) {
            c.cameraBytes = camera;
            c.pivot = pivot;
        }
    }
    if (!writeFile(path, c)) {
        simulation->setFilePath(oldPath);
        reportSaveFailure();
        return false;
    }
    simulation->setFilePath(path);
    simulation->setSavedSimulationBytes(c.simulationBytes);
    simulation->setSavedDisplayBytes(c.displayBytes);
    ISimulation::setFileOSGroup(path, simulation->getOSGroup());
    return true;
}

qint64 CSimulationFile::open(const QString& path, qint64 viewId, const IModuleInterface& module,
                             const std::function<ISimulation*()>& createDocument,
                             const std::function<bool(ISimulation*)>& keepsLoadedDisplay,
                             const QString& foreignText)
{
    const QString title = QStringLiteral("Open Simulation");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reportFailure(title, QStringLiteral("Failed to open the selected file"));
        return -1;
    }
    SContents c;
    const bool complete = fromByteArray(file.readAll(), c);
    file.close();
    if (!complete) { // cut short or damaged: refused before any document exists
        reportFailure(title, QStringLiteral("Failed to open the selected file"));
        return -1;
    }
    if (c.moduleName != module.getModuleName()) {
        reportFailure(title, !foreignText.isEmpty()
                                 ? foreignText
                                 : QStringLiteral("The selected file was not written by the %1 module:\n%2")
                                       .arg(module.getModuleName(), path));
        return -1;
    }
    ISimulation* simulation = createDocument ? createDocument() : nullptr;
    if (!simulation)
        return -1;
    simulation->setFilePath(path);

    bool loadDisplay = viewId == -1;
    const qint64 view = loadDisplay ? module.getActiveViewId() : viewId;
    const qint64 id = SimulationManager()->addSimulation(simulation, view);
    CWaitCursor waitCursor;
    QCoreApplication::processEvents();
    WidgetManager()->blockSimulationViewDrawing(id, true);

    bool loaded = simulation->loadFromByteArray(c.simulationBytes, c.dataVersion);
    if (loaded && loadDisplay && keepsLoadedDisplay && keepsLoadedDisplay(simulation))
        loadDisplay = false;
    if (loaded && loadDisplay)
        loaded = simulation->loadDispFromByteArray(c.displayBytes, view, c.displayVersion);
    if (!loaded) {
        WidgetManager()->blockSimulationViewDrawing(id, false);
        SimulationManager()->removeSimulation(id, view);
        return -1;
    }
    simulation->setSavedSimulationBytes(simulation->saveToByteArray());
    simulation->setSavedDisplayBytes(simulation->saveDispToByteArray(view));

    WidgetManager()->blockSimulationViewDrawing(id, false);
    IMainWindowBridge* mainWindow = WidgetManager()->getMainWindow();
    SCamera camera;
    if (loadDisplay && mainWindow && camera.fromByteArray(c.cameraBytes)
        && mainWindow->setViewCamera(mainWindow->getActiveViewId(), camera, c.pivot)) {
        simulation->refreshViews();
    }
    simulation->setCameraBytes(cameraBlock(c.cameraBytes, c.pivot));
    return id;
}
