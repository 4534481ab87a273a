// CNubraSimulation: the display state of a view as bytes and as JSON. The
// document writes the framing; every item and selectable writes and reads
// its own part.
#include "modules/nubra/document/nubradisplayrecord.h"
#include "modules/nubra/document/nubrasimulation.h"

#include "core/eventturns.h"
#include "core/preferences.h"
#include "modules/nubra/solver/nubraenums.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/extremepointselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/selectablereconciler.h"
#include "selectables/streamlineselectable.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/item.h"
#include "simulation/jsonconversion.h"
#include "simulation/planeintersector.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

namespace {

// The masks of the four kinds of display selectable that the document stores itself. The
// hexadecimal values are the bits written elsewhere in decimal: 0x2000 is 8192 and 0x80000 is
// 524288.
const qint64 kCoordinateMask = 2;
const qint64 kIsoMask = 4;
const qint64 kExtremeMask = 0x2000;
const qint64 kStreamlineMask = 0x80000;

// The item types with a display of their own, in the order they are written.
const qint64 kDisplayItemTypes[] = {ITEM_TYPE_ZONE, ITEM_TYPE_PHANTOM, ITEM_TYPE_FORCING, ITEM_TYPE_VERTEX};

QVector<ISelectable*> viewSelectables(qint64 viewId, qint64 simulationId, qint64 mask)
{
    // Takes every selectable of the kind in the view, selected or not.
    return SelectableManager()->getSelectableList(viewId, simulationId, mask, false);
}

// Loads the item's stored display bytes only when they differ from its
// current ones.
void loadItemBytes(CItem* item, const QByteArray& bytes, qint64 viewId, double version)
{
    // The current bytes come from the same call a save uses, so an unchanged item costs one save
    // and no load.
    if (bytes != item->saveDispToByteArray(viewId))
        item->loadDispFromByteArray(bytes, viewId, version);
}

CDisplayStateFile::JsonLoader jsonLoader(CNubraSimulation* simulation)
{
    // The loader keeps a bare pointer to the simulation, so it must not be called after the
    // simulation is gone.
    return [simulation](const QJsonObject& display, qint64 view, double version) {
        return simulation->loadDispFromJson(display, view, version);
    };
}

} // namespace

// ---- Bytes -----------------------------------------------------------------

QByteArray CNubraSimulation::saveDispToByteArray(qint64 viewId) const
{
    // No view, or a case opened for its data alone, whose display no view
    // shows: the display its file holds, which a save writes back unchanged.
    if (viewId == -1 || m_nLoadLevel == NUBRA_LOAD_DATA_ONLY)
        return getSavedDisplayBytes();
    const qint64 simulationId = getId();
    // The record is filled in memory and turned into bytes only at the end. The four selectable
    // lists are kept apart, because each has its own reconciler on loading.
    CNubraDisplayRecord record;
    for (qint64 type : kDisplayItemTypes)
        for (CItem* item : getItemList(type)) {
            // The identification travels with the display bytes, since loading finds the item
            // again through searchItem and not by its position in the list.
            record.items.append({item->saveIdentification(), item->saveDispToByteArray(viewId)});
            // In a scope of turns the window's events run between two slices.
            CEventTurns::take();
        }
    for (ISelectable* s : viewSelectables(viewId, simulationId, kCoordinateMask))
        record.coordinates.append(CSelectableReconciler::saveCoordinateSurface(s));
    for (ISelectable* s : viewSelectables(viewId, simulationId, kStreamlineMask))
        record.streamlines.append(s->saveDispToByteArray());
    // The saver gets a look-up from item id to item. Loading takes the opposite way, with a
    // callback from a stored identification to an item id.
    for (ISelectable* s : viewSelectables(viewId, simulationId, kIsoMask))
        record.isos.append(CSelectableReconciler::saveIsoSurface(s, [this](qint64 id) { return getItem(id, -1); }));
    for (ISelectable* s : viewSelectables(viewId, simulationId, kExtremeMask))
        record.extremes.append(s->saveDispToByteArray());
    return record.toBytes();
}

bool CNubraSimulation::loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version)
{
    // Empty bytes mean that no display was stored. That counts as success, and the view stays as
    // it is.
    if (bytes.isEmpty())
        return true;
    CNubraDisplayRecord record;
    // Parsing is complete before anything is changed, so unreadable bytes leave the view
    // untouched. A failure further down is different: it returns false with the parts before it
    // already loaded.
    if (!CNubraDisplayRecord::parse(bytes, record))
        return false;
    const qint64 simulationId = getId();

    // An entry whose item is no longer in the case is skipped and does not fail the load.
    for (const CNubraDisplayRecord::SItem& entry : qAsConst(record.items))
        if (CItem* item = getItem(searchItem(entry.identification), -1))
            loadItemBytes(item, entry.display, viewId, version);

    // From here on each kind is matched against what the view already shows. The creator passed in
    // makes a new selectable where one is needed, with false for interactive so that a load opens
    // no editor.
    CSelectableReconciler coordinates(viewId, simulationId, kCoordinateMask);
    if (!coordinates.loadCoordinateSurfaces(record.coordinates, version,
                                            [&]() { return createCoordinateSurface(viewId, false); }))
        return false;

    CSelectableReconciler streamlines(viewId, simulationId, kStreamlineMask);
    if (!streamlines.loadStreamlines(record.streamlines, version, [&]() { return createStreamline(viewId, false); }))
        return false;

    // Unlike the other three kinds, iso-surfaces are loaded without a creator; the callback only
    // turns a stored identification into an item id.
    CSelectableReconciler isos(viewId, simulationId, kIsoMask);
    if (!isos.loadIsoSurfaces(record.isos, version,
                              [this](const QByteArray& identification) { return searchItem(identification); }))
        return false;

    // No result is checked here, so extreme points can't make the load fail.
    CSelectableReconciler extremes(viewId, simulationId, kExtremeMask);
    extremes.loadExtremePoints(record.extremes, version, [&]() { return createExtremePoint(viewId, false); });
    return true;
}

// ---- JSON ------------------------------------------------------------------

QJsonObject CNubraSimulation::saveDispToJson(qint64 viewId)
{
    const qint64 simulationId = getId();
    // The JSON form names items by their display name, where the byte form uses the
    // identification. All four item types go into the one array, phantoms, force overlaps and
    // vertices included.
    QJsonArray items;
    for (qint64 type : kDisplayItemTypes)
        for (CItem* item : getItemList(type))
            items.append(QJsonObject{{QStringLiteral("blockName"), item->getName(0)},
                                     {QStringLiteral("disp"), item->saveDispToJson(viewId)}});
    QJsonObject disp{{QStringLiteral("meshBlocks"), items}};
    // Takes disp with the items already in it and adds the view's selectables of the four kinds.
    CSelectableReconciler::saveViewSelectablesJson(disp, viewId, simulationId,
                                                   {kCoordinateMask, kStreamlineMask, kIsoMask, kExtremeMask},
                                                   [this](qint64 id) { return getItem(id, -1); });
    return disp;
}

bool CNubraSimulation::loadDispFromJson(const QJsonObject& object, qint64 viewId, double version)
{
    const qint64 simulationId = getId();
    // One pass over the items for every name look-up of the load.
    const QHash<QString, CItem*> byName = CSelectableReconciler::firstItemByName(getItemList(-1));

    // Goes by the name table first passed in, where the first item wins if several share a name,
    // and can also look up an item by its identification.
    CSelectableReconciler::loadItemDisplaysJson(
        object, viewId, version, byName, [this](const QByteArray& id) { return getItem(searchItem(id), -1); });

    CSelectableReconciler coordinates(viewId, simulationId, kCoordinateMask);
    const QJsonArray coordinateArray = object.value(QStringLiteral("coordinateSurfaces")).toArray();
    // Entry n takes over the view's n-th coordinate surface if there is one, otherwise a new
    // surface is created. With three surfaces shown and two entries stored, the first two are
    // reloaded and the third is left for removeRest.
    for (int n = 0; n < coordinateArray.size(); ++n) {
        const QJsonObject entry = coordinateArray.at(n).toObject();
        auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(coordinates.reuseOrCreate(
            n, [&]() { return createCoordinateSurface(viewId, false); }));
        // Returning here skips removeRest, so surfaces not yet reached stay in the view.
        if (!surface)
            return false;
        CPlaneIntersector* cut = surface->getIntersector();
        // The range and the value belong to a plane and are read only when a normal is stored with
        // them. Without a normal, the plane of a reused surface stays as it is.
        if (entry.contains(QStringLiteral("planeNormal"))) {
            // A normal of fewer than three numbers is the zero vector, which
            // the intersector refuses: the plane stays.
            cut->setPlane(jsonArrayToVector(entry.value(QStringLiteral("planeNormal")).toArray()),
                          cut->m_dPlaneOffset);
            // The offset is brought into the new range: for 0 to 10, an offset of 12 becomes 10
            // and one of -3 becomes 0.
            if (entry.contains(QStringLiteral("planeRange"))) {
                const QPointF range = pointFromJson(entry.value(QStringLiteral("planeRange")).toArray());
                cut->m_planeRange = range;
                cut->setPlane(cut->m_planeNormal, std::max(range.x(), std::min(range.y(), cut->m_dPlaneOffset)));
            }
            // Comes last so that a stored value wins over the offset fitted to the range above. It
            // is passed on without being limited to the range, and an entry that is not a number
            // counts as 0.
            if (entry.contains(QStringLiteral("planeValue")))
                cut->setPlane(cut->m_planeNormal, entry.value(QStringLiteral("planeValue")).toDouble(0.0));
        }
        surface->loadDispFromJson(entry.value(QStringLiteral("selectable")).toObject(), version);
        // Asked only after the selectable's own part is loaded, since that may bring subjects. A
        // plane still without any gets the bodies of the view, so that it has something to cut.
        if (cut->m_subjectIdList.isEmpty())
            cut->setSubjectIdList(bodySubjectIds(viewId));
    }
    // Removes the surfaces that no entry took over. A missing "coordinateSurfaces" key reads as an
    // empty array, so it clears them all.
    coordinates.removeRest();

    CSelectableReconciler streamlines(viewId, simulationId, kStreamlineMask);
    if (!streamlines.loadStreamlinesJson(object.value(QStringLiteral("streamlines")).toArray(), version,
                                         [&]() { return createStreamline(viewId, false); }))
        return false;

    // Gets both look-ups, by name and by identification, as the items above did.
    CSelectableReconciler isos(viewId, simulationId, kIsoMask);
    if (!isos.loadIsoSurfacesJson(object.value(QStringLiteral("isoSurfaces")).toArray(), version, byName,
                                  [this](const QByteArray& identification) { return searchItem(identification); }))
        return false;

    CSelectableReconciler extremes(viewId, simulationId, kExtremeMask);
    extremes.loadExtremePointsJson(object.value(QStringLiteral("extremePoints")).toArray(), version,
                                   [&]() { return createExtremePoint(viewId, false); });
    return true;
}

// ---- Display files ---------------------------------------------------------

QString CNubraSimulation::getDisplayFolder() const
{
    // The first answer that is not empty wins: the base class, then the folder of the case file,
    // then the folder of the first data file. A case with none of these gives an empty string.
    const QString folder = ISimulation::getDisplayFolder();
    if (!folder.isEmpty())
        return folder;
    if (!getFilePath().isEmpty())
        return QFileInfo(getFilePath()).absolutePath();
    const QStringList grids = getDataFileList();
    return grids.isEmpty() ? QString() : QFileInfo(grids.first()).absolutePath();
}

bool CNubraSimulation::backupDisplayToFile(qint64 viewId)
{
    // Batch commands open their cases below the interactive level.
    if (m_nLoadLevel != NUBRA_LOAD_INTERACTIVE)
        return false;
    // The load level is checked only for writing; restoring and importing below run at any level.
    return CDisplayStateFile::backupSimulation(this, viewId);
}

bool CNubraSimulation::restoreDisplayFromFile(qint64 viewId)
{
    // The file class does the reading and hands the JSON back through the loader, so a restored
    // display takes the same path as any other call of loadDispFromJson.
    return CDisplayStateFile::restoreIntoSimulation(
        this, viewId, jsonLoader(this));
}

bool CNubraSimulation::importDispFromFile(const QString& path, qint64 viewId)
{
    return CDisplayStateFile::importIntoSimulation(
        this, path, viewId, jsonLoader(this));
}

bool CNubraSimulation::allowSelection() const
{
    // Outside an analysis selection is always allowed; during one, either of the two preferences
    // is enough.
    return !isAnalysis() || Preferences()->m_bHighlightSelectInAnalyze || Preferences()->m_bHighlightSelectOutline;
}

// Tied to allowSelection so that highlighting and selecting can't come to follow different rules.
bool CNubraSimulation::allowHighlight() const { return allowSelection(); }
