// CUnstructuredSimulation: the display state of a view in bytes and in JSON,
// and the display files of a view (backup when the main window closes,
// restore of a file found under the result folder, import of a given file).
#include "modules/unstructured/common/unstructuredsimulation.h"

#include "core/eventturns.h"
#include "modules/unstructured/common/unstructureddisplayrecord.h"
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

#include <QJsonArray>

#include <algorithm>

namespace {

// Kinds of the display items of these documents.
constexpr qint64 kCoordinateKind = 4;
constexpr qint64 kIsoKind = 8;
constexpr qint64 kExtremeKind = 16;
// Streamlines have a place in the JSON form only: the byte form below neither stores nor loads
// them.
constexpr qint64 kStreamlineKind = 64;

QVector<ISelectable*> selectablesOf(qint64 viewId, qint64 simulationId, qint64 kind)
{
    return SelectableManager()->getSelectableList(viewId, simulationId, kind, false);
}

// Applies stored display bytes to an item only when they differ from its own.
void loadItemBytes(CItem* item, const QByteArray& bytes, qint64 viewId, double version)
{
    // The comparison serialises the item's present display, so even an unchanged item costs one
    // save. loadDispOverByteArray comes here only for items whose current bytes it was not given.
    if (bytes != item->saveDispToByteArray(viewId))
        item->loadDispFromByteArray(bytes, viewId, version);
}

} // namespace

// ---- Byte form ----------------------------------------------------------------------------

QByteArray CUnstructuredSimulation::saveDispToByteArray(qint64 viewId) const
{
    // With -1 no view is asked: the bytes already held by the simulation are returned and no block
    // or selectable is visited.
    if (viewId == -1)
        return getSavedDisplayBytes();
    const qint64 simulationId = getId();
    CUnstructuredDisplayRecord record;
    for (CItem* block : getItemList(0)) {
        // Each display is stored with the block's identification, because the load finds its block
        // through searchItem and not by position in the list. A refresh clears and rebuilds the
        // items between save and load.
        record.blocks.append({block->saveIdentification(), block->saveDispToByteArray(viewId)});
        // In a scope of turns the window's events run between two slices.
        CEventTurns::take();
    }
    for (ISelectable* s : selectablesOf(viewId, simulationId, kCoordinateKind))
        record.coordinates.append(CSelectableReconciler::saveCoordinateSurface(s));
    for (ISelectable* s : selectablesOf(viewId, simulationId, kIsoKind))
        record.isos.append(CSelectableReconciler::saveIsoSurface(s, [this](qint64 id) { return getItem(id, -1); }));
    for (ISelectable* s : selectablesOf(viewId, simulationId, kExtremeKind))
        record.extremes.append(s->saveDispToByteArray());
    return record.toBytes();
}

// With no current bytes to compare against, each block found is compared with a fresh save of its
// own display.
bool CUnstructuredSimulation::loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version)
{
    return loadDispOverByteArray(bytes, QByteArray(), viewId, version);
}

// The current bytes must describe what the view shows now, since a block listed there with equal
// bytes is skipped without being asked. Example: current holds A=a1 and B=b1, and the bytes to
// load hold A=a1, B=b2 and C=c1. A is skipped, B is loaded directly, and C, unknown to current,
// goes through loadItemBytes.
bool CUnstructuredSimulation::loadDispOverByteArray(const QByteArray& bytes, const QByteArray& current, qint64 viewId,
                                                    double version)
{
    // Empty input counts as success and leaves the view as it is, selectables included.
    if (bytes.isEmpty())
        return true;
    CUnstructuredDisplayRecord record;
    CUnstructuredDisplayRecord now;
    // Parsing comes before any change, so bytes that do not parse leave the view untouched.
    if (!CUnstructuredDisplayRecord::parse(bytes, record))
        return false;
    // Unreadable current bytes are no error. Dropping whatever was parsed from them sends every
    // block down the slower path that compares with its own save.
    if (!current.isEmpty() && !CUnstructuredDisplayRecord::parse(current, now))
        now.blocks.clear();
    const QHash<const CItem*, QByteArray> had = itemDisplays(getItemList(0), now.blocks);
    const qint64 simulationId = getId();

    // A stored block that matches no item is passed over, and the remaining ones still load.
    for (const CUnstructuredDisplayRecord::SBlock& block : qAsConst(record.blocks))
        if (CItem* item = getItem(searchItem(block.identification), -1)) {
            const auto known = had.constFind(item);
            if (known == had.constEnd())
                loadItemBytes(item, block.display, viewId, version);
            else if (*known != block.display)
                item->loadDispFromByteArray(block.display, viewId, version);
            // In a scope of turns (an undo's load of thousands of blocks)
            // the window's events run between two slices.
            CEventTurns::take();
        }

    // The blocks are already applied from here on, so a false return below means a partly loaded
    // view, not an unchanged one.
    CSelectableReconciler coordinates(viewId, simulationId, kCoordinateKind);
    if (!coordinates.loadCoordinateSurfaces(record.coordinates, version, [&]() {
            return (new CCoordinateSurfaceSelectable(kCoordinateKind, simulationId, viewId, -1, true))->getId();
        }))
        return false;

    // Iso surfaces refer to items by stored identification, which is resolved against the present
    // item list, so the blocks must exist before this call.
    CSelectableReconciler isos(viewId, simulationId, kIsoKind);
    if (!isos.loadIsoSurfaces(record.isos, version,
                              [this](const QByteArray& identification) { return searchItem(identification); }))
        return false;

    CSelectableReconciler extremes(viewId, simulationId, kExtremeKind);
    // Extreme points have no influence on the return value, unlike the two kinds before them.
    extremes.loadExtremePoints(record.extremes, version, [&]() { return createExtremePoint(viewId, false); });
    return true;
}

// ---- JSON form ----------------------------------------------------------------------------

QJsonObject CUnstructuredSimulation::saveDispToJson(qint64 viewId)
{
    const qint64 simulationId = getId();
    QJsonArray blocks;
    for (CItem* block : getItemList(0)) {
        // Blocks are written under their name here, where the byte form uses the identification.
        // The load gets a name table as well as an identification lookup.
        blocks.append(QJsonObject{{QStringLiteral("blockName"), block->getName(0)},
                                  {QStringLiteral("disp"), block->saveDispToJson(viewId)}});
        // In a scope of turns the window's events run between two slices.
        CEventTurns::take();
    }
    QJsonObject disp{{QStringLiteral("meshBlocks"), blocks}};
    // The selectables go into the same object as the blocks, next to "meshBlocks".
    CSelectableReconciler::saveViewSelectablesJson(disp, viewId, simulationId,
                                                   {kCoordinateKind, kStreamlineKind, kIsoKind, kExtremeKind},
                                                   [this](qint64 id) { return getItem(id, -1); });
    return disp;
}

bool CUnstructuredSimulation::loadDispFromJson(const QJsonObject& object, qint64 viewId, double version)
{
    const qint64 simulationId = getId();
    // One pass over the items for every name lookup of the load.
    const QHash<QString, CItem*> byName = CSelectableReconciler::firstItemByName(getItemList(-1));

    CSelectableReconciler::loadItemDisplaysJson(
        object, viewId, version, byName, [this](const QByteArray& id) { return getItem(searchItem(id), -1); });

    CSelectableReconciler coordinates(viewId, simulationId, kCoordinateKind);
    // A missing key reads as an empty array: the loop is skipped and control goes straight to
    // removeRest, as for a view stored without coordinate surfaces.
    const QJsonArray coordinateArray = object.value(QStringLiteral("coordinateSurfaces")).toArray();
    for (int n = 0; n < coordinateArray.size(); ++n) {
        const QJsonObject entry = coordinateArray.at(n).toObject();
        auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(coordinates.reuseOrCreate(n, [&]() {
            return (new CCoordinateSurfaceSelectable(kCoordinateKind, simulationId, viewId, -1, true))->getId();
        }));
        // The cast gives null when the selectable obtained is not a coordinate surface. The load
        // then ends before removeRest and before streamlines, iso surfaces and extreme points are
        // handled.
        if (!surface)
            return false;
        CPlaneIntersector* cut = surface->getIntersector();
        // Range and value are read only together with a normal. An entry without "planeNormal"
        // leaves the surface's plane as it was.
        if (entry.contains(QStringLiteral("planeNormal"))) {
            // The normal is set first, with the offset the plane already has, because the two
            // steps below pass on the normal held by the intersector.
            cut->setPlane(DVector3D(vector3DFromJson(entry.value(QStringLiteral("planeNormal")).toArray())),
                          cut->m_dPlaneOffset);
            if (entry.contains(QStringLiteral("planeRange"))) {
                const QPointF range = pointFromJson(entry.value(QStringLiteral("planeRange")).toArray());
                cut->m_planeRange = range;
                // The offset is clamped into the new range: with a range of 0 to 10, an offset of
                // 12 becomes 10 and one of -3 becomes 0.
                cut->setPlane(cut->m_planeNormal, std::max(range.x(), std::min(range.y(), cut->m_dPlaneOffset)));
            }
            // An explicit value comes last so that it replaces the clamped offset. It is passed on
            // without clamping, and a value that is not a number reads as 0.
            if (entry.contains(QStringLiteral("planeValue")))
                cut->setPlane(cut->m_planeNormal, entry.value(QStringLiteral("planeValue")).toDouble(0.0));
        }
        surface->loadDispFromJson(entry.value(QStringLiteral("selectable")).toObject(), version);
    }
    coordinates.removeRest();

    CSelectableReconciler streamlines(viewId, simulationId, kStreamlineKind);
    if (!streamlines.loadStreamlinesJson(object.value(QStringLiteral("streamlines")).toArray(), version,
                                         [&]() { return createStreamline(viewId, false); }))
        return false;

    CSelectableReconciler isos(viewId, simulationId, kIsoKind);
    if (!isos.loadIsoSurfacesJson(object.value(QStringLiteral("isoSurfaces")).toArray(), version, byName,
                                  [this](const QByteArray& identification) { return searchItem(identification); }))
        return false;

    CSelectableReconciler extremes(viewId, simulationId, kExtremeKind);
    extremes.loadExtremePointsJson(object.value(QStringLiteral("extremePoints")).toArray(), version,
                                   [&]() { return createExtremePoint(viewId, false); });
    return true;
}

// The refresh does not use this number: it reads its kept bytes back with kRefreshVersion.
double CUnstructuredSimulation::getDispVersion() const { return 1.0; }

// ---- Display files ------------------------------------------------------------------------

bool CUnstructuredSimulation::backupDisplayToFile(qint64 viewId)
{
    return backupDisplayToFile(viewId, QDateTime::currentDateTime());
}

// Taking the time as a parameter lets a caller give the backups of several views one common time.
bool CUnstructuredSimulation::backupDisplayToFile(qint64 viewId, const QDateTime& time)
{
    // When the simulation's directory is a file, the folder is the one containing it; when there
    // is no such path, an empty string is handed on.
    return CDisplayStateFile::backupSimulationInFolder(this, viewId, getResultFolder(), time);
}

// loadAnalyzeSimulation calls this for a view after setting the default visibilities, so a
// restored display overrides them. The refresh skips it and loads the bytes it kept.
bool CUnstructuredSimulation::restoreDisplayFromFile(qint64 viewId)
{
    return CDisplayStateFile::restoreIntoSimulationFromFolder(
        this, viewId, getResultFolder(), [this](const QJsonObject& display, qint64 view, double version) {
            return loadDispFromJson(display, view, version);
        });
}

bool CUnstructuredSimulation::importDispFromFile(const QString& path, qint64 viewId)
{
    // The display goes through the same JSON loader as a restore, but comes from the given path
    // and does not depend on the result folder.
    return CDisplayStateFile::importIntoSimulation(
        this, path, viewId, [this](const QJsonObject& display, qint64 view, double version) {
            return loadDispFromJson(display, view, version);
        });
}
