// CNubraSimulation: zones from the blocks of Plot3D grid files, the zones'
// grids written back as one Plot3D file, and the search for the zone and
// cell holding a point that streamline integration asks for.
#include "modules/nubra/document/nubrasimulation.h"

#include "core/disposer.h"
#include "core/filerefusal.h"
#include "dialogs/filebrowser.h"
#include "dialogs/listdialog.h"
#include "io/gridio.h"
#include "io/samefile.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "modules/nubra/items/zone.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/structuredhitsearch.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace nubrasimulationplot3d {

// Fortran unformatted, double precision, 3D multi-block, without iblank.
const FileType_e kExportFileType = FileType_e(2);
const qint64 kZoneKind = 128;

CNubraSimulation::BlockChooser& blockChooser()
{
    static CNubraSimulation::BlockChooser g_chooser;
    return g_chooser;
}

} // namespace nubrasimulationplot3d

void CNubraSimulation::setBlockChooser(BlockChooser chooser) { nubrasimulationplot3d::blockChooser() = std::move(chooser); }

QVector<qint64> CNubraSimulation::chooseBlocks(const QString& fileName)
{
    if (nubrasimulationplot3d::blockChooser())
        return nubrasimulationplot3d::blockChooser()(fileName);
    return CListDialog::importGridsFromFile(fileName);
}

// ---- Import --------------------------------------------------------------------

bool CNubraSimulation::importPlot3D()
{
    const QStringList files = CFileBrowser::getOpenFileNames(
        nullptr, QStringLiteral("Select grid file(s)"), QString(),
        QObject::tr("Grid Files (*.xyz *.x);; All Files (*)"));
    if (files.isEmpty())
        return false;
    QVector<QVector<IVector3D>> dimensions;
    for (const QString& file : files)
        dimensions.append(CGridIO::getGridDimensionList(file));

    QVector<QVector<qint64>> chosen;
    if (files.size() == 1) {
        QVector<qint64> blocks;
        for (qint64 b : chooseBlocks(files.first()))
            if (b >= 0 && b < dimensions.first().size())
                blocks.append(b);
        if (blocks.isEmpty())
            return false;
        chosen.append(blocks);
    } else {
        for (const QVector<IVector3D>& blocks : qAsConst(dimensions)) {
            if (blocks.isEmpty())
                return false;
            QVector<qint64> all;
            for (int b = 0; b < blocks.size(); ++b)
                all.append(b);
            chosen.append(all);
        }
    }

    QVector<qint64> zoneIds;
    for (int f = 0; f < files.size(); ++f)
        for (qint64 b : chosen[f])
            zoneIds.append(createZone(files[f], b, dimensions[f][int(b)]));
    for (qint64 id : qAsConst(zoneIds)) {
        CItem* zone = getItem(id, -1);
        const QVector<CItem*> occurrences = getItemOccurrencesList(id, true);
        if (zone && occurrences.size() > 1 && occurrences.first() != zone)
            zone->copyItemData(occurrences.first());
    }
    for (qint64 id : qAsConst(zoneIds))
        if (auto* zone = dynamic_cast<CZone*>(getItem(id, -1))) {
            zone->calcIsRightHand();
            zone->createSelectable(-1);
        }
    return true;
}

qint64 CNubraSimulation::createZone(QString fileName, qint64 blockIndex, IVector3D dimensions)
{
    const qint64 id = createItem(ITEM_TYPE_ZONE, -1, false, -1, -1, 0);
    auto* zone = dynamic_cast<CZone*>(getItem(id, -1));
    if (!zone)
        return -1;
    zone->setGridAbsoluteFileName(fileName);
    zone->setGridFileIndex(blockIndex);
    zone->setDimension(dimensions);
    zone->setDescription(QStringLiteral("(%1 x %2 x %3)").arg(dimensions.x).arg(dimensions.y).arg(dimensions.z));
    GridManager()->addGrid(getId(), id, 0, fileName, blockIndex, -1.0, dimensions, IVector3D(1, 1, 1));
    return id;
}

// ---- Export --------------------------------------------------------------------

bool CNubraSimulation::exportPlot3D(qint64 viewId, QString fileName, bool selectedOnly)
{
    m_exportFailure.clear();
    QVector<qint64> ids;
    if (selectedOnly)
        for (ISelectable* s :
             SelectableManager()->getSelectedSelectableList(viewId, getId(), nubrasimulationplot3d::kZoneKind))
            ids.append(s->getItemId());
    if (ids.isEmpty())
        ids = getItemIdList(ITEM_TYPE_ZONE);
    if (ids.isEmpty())
        return false;
    if (fileName.isEmpty()) {
        fileName = CFileBrowser::getSaveFileName(nullptr, QStringLiteral("Select grid file"), QString(),
                                                 QObject::tr("All Files (*)"));
        if (fileName.isEmpty())
            return false;
    }
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName = QStringLiteral("%1.x").arg(fileName);
    return exportPlot3D(fileName, ids, nubrasimulationplot3d::kExportFileType, 0.0, true);
}

bool CNubraSimulation::exportPlot3D(QString fileName, QVector<qint64> itemIds, FileType_e fileType, double timeCode,
                                    bool transformed)
{
    m_exportFailure.clear();
    const qint64 simulationId = getId();
    // The zones read their grid files lazily: a zone's own file must not be
    // replaced by the export (it would read its transformed copy back).
    QStringList ownFiles;
    for (qint64 id : getItemIdList(ITEM_TYPE_ZONE)) {
        ownFiles << GridManager()->getItemGridNameList(simulationId, id);
        if (auto* zone = dynamic_cast<CZone*>(getItem(id, -1)))
            ownFiles << zone->getGridAbsoluteFileName();
    }
    if (listNamesFile(ownFiles, fileName)) {
        m_exportFailure = QStringLiteral("The file \"%1\" is the grid file of a zone of this simulation and "
                                         "cannot be overwritten by the export. Choose another file.")
                              .arg(QFileInfo(fileName).fileName());
        return false;
    }
    CDisposer disposer;
    QVector<IGrid*> grids;
    for (qint64 id : itemIds) {
        IGrid* grid = transformed ? GridManager()->getTransformGrid(simulationId, id, timeCode)
                                  : GridManager()->getGrid(simulationId, id, -1, timeCode);
        if (!grid) {
            // Block i of the file stands for the i-th zone listed: a gap would
            // shift every later zone onto another zone's block.
            disposer.disposeSelf();
            CItem* zone = getItem(id, -1);
            m_exportFailure = QStringLiteral("The zone \"%1\" has no grid; nothing was written.")
                                  .arg(zone ? zone->getName(0) : QString::number(id));
            return false;
        }
        disposer.append(grid);
        grids.append(grid);
    }
    if (grids.isEmpty())
        return false;
    // Empty range lists: every block whole. (Braces alone would pick the
    // revolving writer's overload.)
    CGridIO writer;
    const bool written = writer.Write(fileName, fileType, grids, QVector<IVector3D>(), QVector<IVector3D>());
    disposer.disposeSelf();
    if (!written)
        m_exportFailure =
            writer.getWriteFailure().isEmpty()
                ? QStringLiteral("Failed to write the grid file \"%1\".").arg(fileName)
                : CFileRefusal::describe(QStringLiteral("Failed to write the grid file \"%1\".").arg(fileName),
                                         fileName, writer.getWriteFailure());
    return written;
}

// ---- Point location ------------------------------------------------------------

CZone* CNubraSimulation::allHitTest(qint64 radius, double x, double y, double z, CZone* zone, qint64* cell,
                                    double timeCode)
{
    qint64 unused = -1;
    if (!cell)
        cell = &unused;
    QVector<CZone*> zones;
    for (CItem* item : getItemList(ITEM_TYPE_ZONE))
        if (auto* candidate = dynamic_cast<CZone*>(item))
            zones.append(candidate);
    CZone* found = searchStructuredZones(zones, zone, radius, cell, [&](CZone* candidate, const qint64* lo,
                                                                        const qint64* hi) {
        return candidate->zoneHitTest(x, y, z, lo[0], hi[0], lo[1], hi[1], lo[2], hi[2], timeCode);
    });
    if (!found)
        *cell = -1;
    return found;
}

CItem* CNubraSimulation::zoneHitTest(qint64 radius, double x, double y, double z, CItem* hintZone, qint64& cell,
                                     double timeCode)
{
    return allHitTest(radius, x, y, z, dynamic_cast<CZone*>(hintZone), &cell, timeCode);
}
