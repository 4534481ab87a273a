// CNubraLogImport: the zones of a global log, with their sizes, grid files
// and the check of each file's block against the size, their boundary
// conditions and their own tolerances.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"

#include "core/documentgui.h"
#include "io/gridio.h"
#include "model/gridmanager.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/items/zone.h"
#include "modules/nubra/module/nubramodule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

namespace nubrasimulationzones {

const QString kZonePrefix = QStringLiteral("# zone");
const QString kSizePrefix = QStringLiteral("# zone size:");
const QString kGridPrefix = QStringLiteral("# grid file:");

bool isZoneLine(const QString& line) { return line.startsWith(kZonePrefix) && !line.startsWith(kSizePrefix); }

QString logNameOf(const QString& line) { return line.mid(kZonePrefix.size()).trimmed(); }

// The block's dimensions in the file; (0, 0, 0) for a file that cannot be
// read, has no such block or is no regular file (a FIFO would block). Each
// file's block list is read once per reading: registering a grid empties
// the registry's cache of them.
IVector3D fileBlockDimension(const QString& path, qint64 index, QHash<QString, QVector<IVector3D>>& files)
{
    if (index < 0)
        return IVector3D(0, 0, 0);
    auto it = files.find(path);
    if (it == files.end())
        it = files.insert(path, QFileInfo(path).isFile() ? CGridIO::getGridDimensionList(path)
                                                         : QVector<IVector3D>());
    return index < it->size() ? it->at(int(index)) : IVector3D(0, 0, 0);
}

// The zone's issue after comparing its size with the block; a match
// registers the block as the zone's one grid.
void checkGrid(CNubraSimulation& simulation, CZone& zone, const QString& path, qint64 index,
               QHash<QString, QVector<IVector3D>>& files)
{
    const IVector3D dimension = fileBlockDimension(path, index, files);
    if (dimension == IVector3D(0, 0, 0))
        return;
    // A zone checked again (a later size line, a repeated zone) keeps one grid.
    GridManager()->removeGrid(simulation.getId(), zone.getItemId(), zone.getSubItemId());
    if (dimension != zone.getDimension()) {
        zone.setIssue(1);
        return;
    }
    zone.setIssue(-1);
    simulation.addTimeCode(-1.0, -1);
    GridManager()->addGrid(simulation.getId(), zone.getItemId(), zone.getSubItemId(), path, index, -1.0, dimension,
                           IVector3D(1, 1, 1));
}

// The three sizes of "I x J x K"; false unless there are three parts.
bool readSizes(const QString& text, IVector3D& size)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 3)
        return false;
    long long values[3];
    for (int d = 0; d < 3; ++d)
        if (!readLogInteger(parts.at(d).simplified(), values[d]))
            values[d] = 0;
    size = IVector3D(values[0], values[1], values[2]);
    return true;
}

} // namespace nubrasimulationzones

bool CNubraLogImport::readZoneData(bool importing)
{
    using namespace nubrasimulationzones;
    const QStringList section = m_case.getGlobalLogSection(QStringLiteral("boundary conditions and grid topology"),
                                                    QStringLiteral("#############"), QString());
    if (section.isEmpty()) {
        reportAnalyzeError(QCoreApplication::translate(
            "CNubraSimulation", "The global.log file found inside the solution directory is not valid since it does "
                                "not contain any information regarding the boundary conditions"));
        return false;
    }

    // First pass: the zones, their sizes and grid files.
    QHash<QString, CZone*> created;
    QHash<QString, QVector<IVector3D>> files;
    CZone* current = nullptr;
    QString gridFile;
    qint64 gridIndex = -1;
    bool skipGrid = false;
    for (const QString& line : section) {
        if (isZoneLine(line)) {
            const QString logName = logNameOf(line);
            skipGrid = logName.contains(QLatin1Char('~'));
            current = nullptr;
            gridFile.clear();
            gridIndex = -1;
            if (importing && skipGrid)
                continue;
            current = created.value(logName, nullptr);
            if (!current) {
                const qint64 id = m_case.createItem(ITEM_TYPE_ZONE, -1, false, -1, -1, 0);
                current = dynamic_cast<CZone*>(m_case.getItem(id, -1));
                if (!current)
                    continue;
                const QStringList names = logName.split(QLatin1Char('@'), Qt::SkipEmptyParts);
                current->setIssue(0);
                current->setAnalyzeName(logName);
                current->setName(names.isEmpty() ? QString() : names.first().trimmed(), 0);
                current->setName(names.size() >= 2 ? names.last().trimmed() : QString(), 1);
                created.insert(logName, current);
            }
            continue;
        }
        if (!current)
            continue;
        if (line.startsWith(kSizePrefix)) {
            IVector3D size;
            if (!readSizes(line.mid(line.lastIndexOf(QLatin1Char(':')) + 1), size))
                continue;
            current->setDimension(size);
            current->setDescription(QStringLiteral("(%1 x %2 x %3)").arg(size.x).arg(size.y).arg(size.z));
            if (!gridFile.isEmpty())
                checkGrid(m_case, *current, gridFile, gridIndex, files);
        } else if (line.startsWith(kGridPrefix) && !skipGrid) {
            QStringList parts = line.mid(kGridPrefix.size()).split(QLatin1Char(':'));
            if (parts.size() < 2)
                continue;
            long long block = 0;
            if (!readLogInteger(parts.takeLast(), block))
                continue;
            const QString local = CNubraModule::getLocalPath(parts.join(QLatin1Char(':')).trimmed());
            gridFile = QFileInfo(m_case.globalLogPath(local)).absoluteFilePath();
            gridIndex = block - 1;
            current->setGridAbsoluteFileName(gridFile);
            current->setGridFileIndex(gridIndex);
            checkGrid(m_case, *current, gridFile, gridIndex, files);
        }
    }

    // Second pass: the boundary conditions, on the zones this import made.
    // By log name, the first in item order winning; an empty name matches nothing.
    QHash<QString, CZone*> zones;
    const qint64 baseId = m_case.getItemIdOffset();
    for (CItem* item : m_case.getItemList(ITEM_TYPE_ZONE))
        if (auto* zone = dynamic_cast<CZone*>(item))
            if (zone->getItemId() > baseId && zone->getItemType() == ITEM_TYPE_ZONE
                && !zone->getAnalyzeName().isEmpty() && !zones.contains(zone->getAnalyzeName()))
                zones.insert(zone->getAnalyzeName(), zone);
    current = nullptr;
    for (const QString& line : section) {
        if (isZoneLine(line)) {
            const QString logName = logNameOf(line);
            current = nullptr;
            if (importing && logName.contains(QLatin1Char('~')))
                continue;
            current = zones.value(logName, nullptr);
            continue;
        }
        if (!current)
            continue;
        QString text = line;
        if (!extractBCData(current, text)) {
            reportAnalyzeError(
                QCoreApplication::translate("CNubraSimulation", "Failed to extract boundary condition data"));
            return false;
        }
    }

    // The zones' own tolerances where they differ from the case's.
    const double detect = m_case.getSolver().getParameterDouble(QStringLiteral("Exec.DetectTolerance"), 1e-8);
    const double chimera = m_case.getSolver().getParameterDouble(QStringLiteral("Exec.ChimeraTolerance"), CSolver::kNotSet);
    const QStringList tolerances =
        m_case.getGlobalLogSection(QStringLiteral("######## Tolerances #######"), QStringLiteral("#############"), QString());
    for (const QString& raw : tolerances) {
        QString line = raw;
        line.remove(QLatin1Char('#'));
        line = line.trimmed();
        const QStringList keyParts = line.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (keyParts.size() < 2 || keyParts.first().trimmed() != QLatin1String("zone"))
            continue;
        QString name = keyParts.at(1).split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0);
        name.remove(QLatin1Char(' '));
        if (name.isEmpty())
            continue;
        CZone* zone = zones.value(name, nullptr);
        if (!zone)
            continue;
        const QStringList fields = line.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QStringList detectParts = fields.value(1).split(QLatin1Char(':'), Qt::SkipEmptyParts);
        double value = 0.0;
        if (detectParts.size() == 2 && detectParts.first().trimmed() == QLatin1String("detect tolerance")
            && readLogReal(detectParts.last(), value) && value != detect)
            zone->setTolerance(value);
        const QStringList chimeraParts = fields.value(2).split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (chimeraParts.size() == 2 && chimeraParts.first().trimmed() == QLatin1String("chimera tolerance")
            && readLogReal(chimeraParts.last(), value) && value != chimera)
            zone->setChimeraTolerance(chimeraParts.last());
    }
    return true;
}
