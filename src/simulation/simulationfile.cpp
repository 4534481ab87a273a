// CSimulationFile: the simulation file container.
#include "simulation/simulationfile.h"

#include "simulation/documentgui.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include <cstdlib>
#include <unistd.h>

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

void reportSaveFailure()
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(QStringLiteral("Save Simulation"), QStringLiteral("Failed to open the selected file"));
    else
        qWarning("Save Simulation: Failed to open the selected file");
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
    const qint64 half = bytes.size() / 2;
    bool ok = file.write(bytes.constData(), half) == half;
    // A test hook: a writer child stops here so that it can be killed mid-save.
    if (ok && qEnvironmentVariableIsSet("ORVEL_TEST_PAUSE_IN_SAVE")) {
        file.flush();
        fputs("paused\n", stdout);
        fflush(stdout);
        for (;;)
            pause();
    }
    ok = ok && file.write(bytes.constData() + half, bytes.size() - half) == bytes.size() - half;
    if (!ok) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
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
    c.simulationBytes = simulation->saveToByteArray();
    c.displayBytes = simulation->saveDispToByteArray(viewId);
    c.cameraBytes = SCamera().toByteArray();
    if (!simulation->getCameraBytes().isEmpty()) {
        QByteArray camera;
        DVector3D pivot;
        if (readCameraBlock(simulation->getCameraBytes(), camera, pivot)) {
            c.cameraBytes = camera;
            c.pivot = pivot;
        }
    }
    if (!writeFile(path, c)) {
        reportSaveFailure();
        return false;
    }
    simulation->setFilePath(path);
    simulation->setSavedSimulationBytes(c.simulationBytes);
    simulation->setSavedDisplayBytes(c.displayBytes);
    ISimulation::setFileOSGroup(path, simulation->getOSGroup());
    return true;
}
