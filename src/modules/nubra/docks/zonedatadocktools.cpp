// CZoneDataDock: the Tools page's operations on the first selected zone, the
// change of its grid to a block of another file and the copy of another
// zone's settings and boundary conditions.
#include "modules/nubra/docks/zonedatadock.h"

#include "dialogs/filebrowser.h"
#include "dialogs/listdialog.h"
#include "io/gridio.h"
#include "model/gridmanager.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/zone.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"

#include <QStringList>

namespace zonedatadocktools {

// The zone the Tools page acts on: the first selected one.
CZone* firstZone(ISimulation* simulation, const QVector<qint64>& ids)
{
    if (!simulation || ids.isEmpty() || ids.first() == -1)
        return nullptr;
    return dynamic_cast<CZone*>(simulation->getItem(ids.first(), -1));
}

void refreshSelectables(qint64 simulationId, qint64 itemId)
{
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(-1, simulationId, itemId, -1))
        selectable->refresh();
}

} // namespace zonedatadocktools

void CZoneDataDock::on_m_pChangeGridB_clicked()
{
    using namespace zonedatadocktools;
    ISimulation* simulation = currentSimulation();
    CZone* zone = firstZone(simulation, getCurrentItemIds());
    if (!zone)
        return;
    const qint64 simulationId = simulation->getId();
    const qint64 zoneId = zone->getItemId();
    const QString path = CFileBrowser::getOpenFileName(nullptr, tr("Select grid file"), QString(), tr("All Files (*)"));
    if (path.isEmpty())
        return;
    if (CGridIO::getFileType(path, true, true) == FILETYPE_NONE) {
        CListDialog::refuseGridFile(path);
        return;
    }
    const qint64 block = CListDialog::selectGridFromFile(path, IVector3D(0, 0, 0));
    if (block < 0)
        return;
    // The choice ran its own loop: look everything up again.
    simulation = SimulationManager()->getSimulation(simulationId);
    zone = simulation ? dynamic_cast<CZone*>(simulation->getItem(zoneId, -1)) : nullptr;
    if (!zone)
        return;
    // The file may have changed while the list was open: a block it no longer
    // holds changes nothing, rather than giving the zone no size at all.
    const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(path);
    if (block >= blocks.size())
        return;
    const IVector3D n = blocks.at(int(block));

    simulation->startAction();
    const qint64 subItem = zone->getSubItemId();
    // The sub-item number is the zone's data key, the third key of its grid.
    zone->setDataKey(subItem + 1);
    zone->setGridAbsoluteFileName(path);
    zone->setGridFileIndex(block);
    zone->setDimension(n);
    zone->setDescription(QStringLiteral("(%1 x %2 x %3)").arg(n.x).arg(n.y).arg(n.z));
    GridManager()->addGrid(simulationId, zoneId, subItem + 1, path, block, -1.0, n, IVector3D(1, 1, 1));
    GridManager()->removeGrid(simulationId, zoneId, subItem);
    zone->clampData();
    if (auto* nubra = dynamic_cast<CNubraSimulation*>(simulation))
        nubra->getSolver().clampData(zoneId);
    for (CItem* item : simulation->getItemList(5)) {
        auto* overlap = dynamic_cast<CForcing*>(item);
        if (!overlap || (overlap->getZoneId(0) != zoneId && overlap->getZoneId(1) != zoneId))
            continue;
        overlap->clampData();
        overlap->createSelectable(-1);
        overlap->updateSelectableInItemPanel(-1);
        refreshSelectables(simulationId, overlap->getItemId());
    }
    zone->createSelectable(-1);
    zone->clearIdentificationCache();
    simulation->unlinkOrUnifyItems(QVector<qint64>{zoneId});
    refreshSelectables(simulationId, zoneId);
    zone->updateSelectableInItemPanel(-1);
    simulation->refreshViews();
    simulation->endAction(false);
}

void CZoneDataDock::on_m_pCopyDataB_clicked()
{
    using namespace zonedatadocktools;
    ISimulation* simulation = currentSimulation();
    CZone* zone = firstZone(simulation, getCurrentItemIds());
    if (!zone)
        return;
    const qint64 simulationId = simulation->getId();
    const qint64 zoneId = zone->getItemId();
    QVector<qint64> candidates = simulation->getItemIdList(0);
    candidates.removeAll(zoneId);
    QStringList names;
    for (qint64 id : candidates) {
        CItem* item = simulation->getItem(id, -1);
        names.append(item ? item->getFullName() : QStringLiteral("-"));
    }
    CListDialog dialog(this);
    dialog.setColumnCount(1);
    dialog.setHeadline(tr("Choose zone to copy data from"));
    dialog.setWindowTitle(tr("Copy zones' data"));
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    dialog.enableFilter(true, false);
    dialog.setItems(names, 0, false);
    if (dialog.exec() != QDialog::Accepted || dialog.getSelectedItems().size() != 1)
        return;
    const qint64 row = dialog.getSelectedItems().first();
    const qint64 sourceId = row >= 0 && row < candidates.size() ? candidates.at(int(row)) : -1;
    simulation = SimulationManager()->getSimulation(simulationId);
    zone = simulation ? dynamic_cast<CZone*>(simulation->getItem(zoneId, -1)) : nullptr;
    CItem* source = simulation && sourceId != -1 ? simulation->getItem(sourceId, -1) : nullptr;
    if (!zone || !source)
        return;

    simulation->startAction();
    const QString name = zone->getName(0);
    zone->copyItemData(source);
    zone->setName(name, 0);
    zone->createSelectable(-1);
    simulation->unlinkOrUnifyItems(QVector<qint64>{zoneId});
    simulation->endAction(false);
    updateData();
    simulation->refreshViews();
}
