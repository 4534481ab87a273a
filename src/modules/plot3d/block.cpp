// CBlock: selectables, display state, identification and hit tests of one
// Plot3D block.
#include "modules/plot3d/block.h"

#include "core/storedstream.h"
#include "core/transform.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/itemgridinfo.h"
#include "model/solutionmanager.h"
#include "modules/plot3d/boundarysurfaceselectable.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/faceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/jsonconversion.h"
#include "simulation/simulationmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

// storedGridPath prefers the absolute path and turns it into a relative one where it can.
// loadFromByteArray puts the path it reads under the relative key, whichever kind was written.
const char* const kRelativeFileName = "Grid.RelativeFileName";
const char* const kAbsoluteFileName = "Grid.AbsoluteFileName";

// One grid handed out by the registry with its coordinates, released at the end.
struct SGridCoordinates
{
    IGrid* grid = nullptr;
    // For each axis at most one of d and f is set: the float array is asked for only when there is
    // no double array, so the precision may differ between axes. The pointers are borrowed from
    // the grid and mean nothing once valid() is false.
    const double* d[3] = {nullptr, nullptr, nullptr};
    const float* f[3] = {nullptr, nullptr, nullptr};
    qint64 ni = 0, nj = 0, nk = 0;

    // Ends up either complete or invalid. No grid, a dimension below 1 on some axis, or an axis
    // without coordinates in either precision all leave valid() false, so callers have one test to
    // make before they read anything.
    SGridCoordinates(qint64 simulationId, qint64 itemId, double timeCode)
    {
        grid = GridManager()->getGrid(simulationId, itemId, -1, timeCode);
        if (!grid)
            return;
        const IVector3D n = grid->getDimension();
        ni = n.x;
        nj = n.y;
        nk = n.z;
        if (ni < 1 || nj < 1 || nk < 1) {
            release();
            return;
        }
        grid->getP(qint64(0));   // loads the coordinates
        for (int a = 0; a < 3; ++a) {
            d[a] = grid->getDoubleVec(Axis_e(a));
            if (!d[a])
                f[a] = grid->getFloatVec(Axis_e(a));
            if (!d[a] && !f[a]) {
                release();
                return;
            }
        }
    }
    ~SGridCoordinates() { release(); }
    // A copy would hold the same grid and dispose of it a second time, so copying is ruled out.
    SGridCoordinates(const SGridCoordinates&) = delete;
    SGridCoordinates& operator=(const SGridCoordinates&) = delete;

    // Runs twice after a failed construction, once there and once in the destructor. Clearing the
    // pointer turns the second run into a no-op.
    void release()
    {
        if (grid)
            grid->Dispose();
        grid = nullptr;
    }
    bool valid() const { return grid != nullptr; }
    // Hands over the array pointers, not the values, so the result must not be used after this
    // holder has released its grid.
    CBlockHitTree::SCoordinates coordinates() const
    {
        CBlockHitTree::SCoordinates c;
        for (int a = 0; a < 3; ++a) {
            c.d[a] = d[a];
            c.f[a] = f[a];
        }
        c.ni = ni;
        c.nj = nj;
        c.nk = nk;
        return c;
    }
};

// The masks used below pick the kind of selectable: 8 for the block's faces, 1 for its surfaces of
// constant index and 128 for its boundary surfaces.
QVector<ISelectable*> itemSelectables(qint64 viewId, qint64 simulationId, qint64 itemId, qint64 mask)
{
    return SelectableManager()->getItemSelectableList(viewId, simulationId, itemId, mask);
}

// A component equal to the saved node count becomes the current one; every
// component is then capped at the current count.
IVector3D remap(const IVector3D& v, const IVector3D& saved, const IVector3D& current)
{
    // Saved count 65, current 33: 65 becomes 33, 40 is capped to 33 and 10 stays 10. Saved 33,
    // current 65: 33 grows to 65 so that a full range stays full, while 20 stays 20. There is no
    // lower limit, so zero passes through unless it equals the saved count.
    auto one = [](qint64 value, qint64 s, qint64 c) { return std::min(value == s ? c : value, c); };
    return IVector3D(one(v.x, saved.x, current.x), one(v.y, saved.y, current.y), one(v.z, saved.z, current.z));
}

// A direction other than 0 or 1 gives the K component.
qint64 component(const IVector3D& v, qint64 direction)
{
    return direction == 0 ? v.x : direction == 1 ? v.y : v.z;
}

} // namespace

// One counter for all blocks, raised whenever a block takes over or gains patches. Comparing it
// with a remembered value shows that some block's patches have changed, but not which one's.
quint64 CBlock::s_boundaryPatchRevision = 0;

CBlock::CBlock()
{
    setParameter(QStringLiteral("#GridType"), qint64(1), qint64(0));
    setItemType(0);
    setItemMask(16);
    setName(QStringLiteral("NONAME"), 0);
}

CBlock::~CBlock()
{
    // The managers file grids and solutions under the simulation and item ids, apart from this
    // object. The ids must therefore still be those used at registration, or the entries would
    // outlive the block.
    GridManager()->removeGrid(m_nSimulationId, m_nItemId, m_nDataKey);
    SolutionManager()->removeSolution(m_nSimulationId, m_nItemId, -1);
}

// With the simulation in /data/run/case and the grid at /data/grids/a.g, the result is
// ../grids/a.g, which survives a move of the whole tree. Without a simulation file there is no
// directory to be relative to, so the absolute path is returned as it is, even when empty. The
// relative parameter serves only when no absolute one is known.
QString CBlock::storedGridPath() const
{
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const QString simulationFile = simulation ? simulation->getFilePath() : QString();
    const QString absolute = getParameterString(kAbsoluteFileName, QString());
    if (simulationFile.isEmpty())
        return absolute;
    if (!absolute.isEmpty())
        return QFileInfo(simulationFile).absoluteDir().relativeFilePath(absolute);
    return getParameterString(kRelativeFileName, QString());
}

QByteArray CBlock::saveToByteArray() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The base item's bytes go in as one nested array with its own length, so loading can hand
    // them to CItem whole and still find the path behind them.
    stream << CItem::saveToByteArray() << storedGridPath();
    return bytes;
}

bool CBlock::loadFromByteArray(QByteArray bytes, double version)
{
    CStoredStream stream(bytes);
    QByteArray inner;
    stream >> inner;
    if (stream.status() != QDataStream::Ok)
        return false;
    // The base part decides the result. A record that ends before the path still loads, and the
    // relative name then stays as the base load left it. The path is set after the base load so
    // that parameters restored there cannot replace it.
    const bool loaded = CItem::loadFromByteArray(inner, version);
    if (loaded) {
        QString path;
        stream >> path;
        if (stream.status() == QDataStream::Ok)
            setParameter(kRelativeFileName, path, QString());
    }
    return loaded;
}

// Any item can be the source: one that is not a block gives only its data pack and first name.
// Grids and solutions are not handled here but in registerCopyOf.
bool CBlock::copyItemData(CItem* source)
{
    if (!source)
        return false;
    setDataPack(QStringLiteral("1D"), source->getDataPack(QStringLiteral("1D")));
    setName(source->getName(0), 0);
    if (auto* block = dynamic_cast<CBlock*>(source)) {
        m_boundaryPatches = block->m_boundaryPatches;
        ++s_boundaryPatchRevision;
    }
    return true;
}

void CBlock::registerCopyOf(CItem* source)
{
    // The simulation registers a block's files when it reads them; a copy
    // reads what its source reads, through grid views of its own (moved
    // apart from the source's by its transforms) and the source's
    // solutions. Its boundary patches, which its byte form does not carry
    // and its display names, are the source's too.
    auto* block = dynamic_cast<CBlock*>(source);
    if (!block || block == this)
        return;
    m_boundaryPatches = block->m_boundaryPatches;
    ++s_boundaryPatchRevision;
    // Views already marked as done would otherwise be skipped by createBoundarySelectables and
    // never get surfaces for the patches just taken over.
    m_boundaryViews.clear();
    // The source is looked up by its item id within this block's own simulation, so both blocks
    // have to belong to the same one.
    GridManager()->duplicateGrid(m_nSimulationId, block->getItemId(), m_nItemId);
    SolutionManager()->duplicateSolutions(m_nSimulationId, block->getItemId(), m_nItemId);
}

// Carries the "1D" data pack and the first name, the latter written as an empty string when the
// block has no names, so the stream has two fields either way.
QByteArray CBlock::getItemData() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << getDataPack(QStringLiteral("1D")).saveToByteArray()
           << (m_nameList.isEmpty() ? QString() : m_nameList.first());
    return bytes;
}

qint64 CBlock::getNodeCount() const
{
    return ItemGridInfo::nodeCount(m_nSimulationId, m_nItemId);
}

qint64 CBlock::getCellCount() const
{
    return ItemGridInfo::cellCount(m_nSimulationId, m_nItemId);
}

QByteArray CBlock::getEntityIdentification()
{
    return ItemGridInfo::structuredEntityIdentification(m_nSimulationId, m_nItemId, m_entityIdentificationCache);
}

// Passes the entity cache along with its own, so the two identification calls share what has
// already been worked out for the entities.
QByteArray CBlock::getCompleteIdentification()
{
    return ItemGridInfo::structuredCompleteIdentification(m_nSimulationId, m_nItemId, m_entityIdentificationCache,
                                                          m_completeIdentificationCache);
}

// With compose the new transform is added to the present one, without it the present one is
// replaced. The grid manager and the block both get the resulting total, while the base class gets
// the arguments as they came.
void CBlock::transformItem(const CTransform& transform, bool compose)
{
    CTransform t = transform;
    if (compose) {
        const DMatrix4x4 current = getGridTransform();
        // Matrix order matters: for column vectors the left factor acts last, so the new transform
        // follows the current one. With a current scale of 2 and a new shift of 1, x = 3 goes to
        // 7; the other order would give 8.
        t.m_matrix = transform.m_matrix * current;
        // The matrix was assigned directly, so the GL matrix and the identity flag still describe
        // the transform passed in. Both are derived again here; a transform composed with its
        // inverse, for instance, may become the identity.
        t.updateGLMatrix();
        t.m_bIdentity = t.m_matrix.isIdentity();
    }
    GridManager()->setGridTransform(m_nSimulationId, m_nItemId, t);
    setGridTransform(t.m_matrix);
    CItem::transformItem(transform, compose);
}

void CBlock::flipDirection(qint64 direction)
{
    GridManager()->flipGridDirection(m_nSimulationId, m_nItemId, direction);
}

void CBlock::createSelectable(qint64 viewId) const
{
    if (viewId == -1) {
        // A view id of -1 stands for every view of the simulation. An entry of -1 in the list
        // itself is skipped, since passing it on would start this same loop again without end.
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_nSimulationId))
            if (view != -1)
                createSelectable(view);
        return;
    }
    CItem::createSelectable(viewId);
    ISelectable* main = getMainSelectable(viewId);
    if (!main)
        return;
    main->setCanCalculatePlaneIntersection(true);
    main->setCanCalculateScalarExtreme(true);
    main->setCanCalculateISOSurface(true);
    const QVector<ISelectable*> faces = itemSelectables(viewId, m_nSimulationId, m_nItemId, 8);
    if (!faces.isEmpty()) {
        for (ISelectable* selectable : faces) {
            auto* face = dynamic_cast<CSurfaceSelectable*>(selectable);
            if (!face)
                continue;
            // Selectable ranges count nodes from 1 up to and including the dimension, unlike the
            // windows of blockHitTest, which start at 0. Faces that exist already are stretched to
            // the block's present size instead of being made again.
            face->setIJKMin(IVector3D(1, 1, 1));
            face->setIJKMax(m_dimension);
            face->setFace(face->getFace());
            main->addChild(face, false);
        }
    } else {
        // Relies on the face values from FACE_IMIN to FACE_KMAX being consecutive.
        for (int f = FACE_IMIN; f <= FACE_KMAX; ++f) {
            auto* face = new CFaceSelectable(8, m_nSimulationId, viewId, m_nItemId, Face_e(f), true);
            main->addChild(face, false);
        }
    }
    createBoundarySelectables(viewId);
}

void CBlock::createBoundarySelectables(qint64 viewId) const
{
    if (viewId == -1) {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_nSimulationId))
            if (view != -1)
                createBoundarySelectables(view);
        return;
    }
    if (m_boundaryPatches.isEmpty() || m_boundaryViews.contains(viewId))
        return;
    ISelectable* main = getMainSelectable(viewId);
    if (!main)
        return;
    // Marked only once a main selectable exists, so a call that comes too early can be repeated
    // later. After that, a surface removed from the view does not come back until a change of
    // patches clears the marks.
    m_boundaryViews.insert(viewId);
    auto* simulation = dynamic_cast<CPlot3DSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
    if (!simulation)
        return;
    // Surfaces the view has already stand for the patches they cover, each for one.
    QVector<ISelectable*> existing = itemSelectables(viewId, m_nSimulationId, m_nItemId, 128);
    // A match is taken out of the list, so one surface cannot answer for two patches. With two
    // patches of equal face and range and one such surface, the first patch claims it and the
    // second gets a new one.
    const auto takeExisting = [&existing](const SFvbndPatch& patch) {
        const IVector3D low(patch.iMin, patch.jMin, patch.kMin);
        const IVector3D high(patch.iMax, patch.jMax, patch.kMax);
        for (int n = 0; n < existing.size(); ++n) {
            auto* surface = dynamic_cast<CSurfaceSelectable*>(existing[n]);
            if (surface && surface->getFace() == patch.face && surface->getIJKMin() == low
                && surface->getIJKMax() == high) {
                existing.removeAt(n);
                return true;
            }
        }
        return false;
    };
    for (const SFvbndPatch& patch : m_boundaryPatches) {
        // The resolved test comes first so that an unresolved patch does not use up an existing
        // surface.
        if (!patch.resolved || takeExisting(patch))
            continue;
        // Named, placed and attached before the manager hears of it: the
        // item panel then makes its row once, in its patch's group, instead
        // of moving it there from the block's.
        auto* surface = new CBoundarySurfaceSelectable(
            128, m_nSimulationId, viewId, m_nItemId, patch.faceDirection(), patch.faceConstantValue(),
            IVector3D(patch.iMin, patch.jMin, patch.kMin), IVector3D(patch.iMax, patch.jMax, patch.kMax), false);
        surface->setName(patch.name);
        surface->setFace(patch.face);
        if (!patch.bcName.isEmpty()) {
            surface->setColumnText(0, patch.bcName);
            surface->setColumnText(1, patch.bcType);
        }
        surface->setParent(main, true);
        SelectableManager()->addSelectable(surface);
        // Wall patches get their starting display from the simulation; the others start out
        // hidden.
        if (patch.isWall)
            simulation->DrawinginitializeWall(surface);
        else
            surface->setVisible(false, false);
    }
}

// Makes no surfaces itself. Clearing the marks lets the next createBoundarySelectables call visit
// each view again, where the surfaces already present are matched and only patches without one are
// added. An equal patch is refused and leaves marks and revision alone.
bool CBlock::addBoundaryPatch(const SFvbndPatch& patch)
{
    if (m_boundaryPatches.contains(patch))
        return false;
    m_boundaryPatches.append(patch);
    ++s_boundaryPatchRevision;
    m_boundaryViews.clear();
    return true;
}

QByteArray CBlock::saveDispToByteArray(qint64 viewId) const
{
    if (viewId == -1)
        return QByteArray();
    CPlot3DDisplayRecord::SBlockDisplay record;
    // Kept with the ranges so that loading into a block of another size can tell "up to the end"
    // from a plain index; see remap.
    record.dimension = m_dimension;
    for (ISelectable* selectable : itemSelectables(viewId, m_nSimulationId, m_nItemId, 8)) {
        auto* face = dynamic_cast<CSurfaceSelectable*>(selectable);
        // A selectable that is not a surface still gets an entry, with face -1. The record thus
        // has as many faces as the view, in the same order, which loading over a known display
        // depends on. The surfaces below follow the same rule.
        record.faces.append({face ? qint64(face->getFace()) : -1, selectable->saveDispToByteArray()});
    }
    for (ISelectable* selectable : itemSelectables(viewId, m_nSimulationId, m_nItemId, 1)) {
        auto* surface = dynamic_cast<CSurfaceSelectable*>(selectable);
        CPlot3DDisplayRecord::SSurface r;
        if (surface) {
            r.direction = surface->getConstantDirection();
            r.value = surface->getConstantValue();
            r.ijkMin = surface->getIJKMin();
            r.ijkMax = surface->getIJKMax();
        }
        r.display = selectable->saveDispToByteArray();
        record.surfaces.append(r);
    }
    for (ISelectable* selectable : itemSelectables(viewId, m_nSimulationId, m_nItemId, 128)) {
        // Other selectables are left out here, so this list can be shorter than the view's.
        // applyDisplay therefore compares the sizes before it uses a position in it.
        if (auto* boundary = dynamic_cast<CSurfaceSelectable*>(selectable))
            record.boundaries.append({boundary->getFace(), boundary->getIJKMin(), boundary->getIJKMax(),
                                      selectable->saveDispToByteArray()});
    }
    return CPlot3DDisplayRecord::blockBytes(record);
}

bool CBlock::loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version)
{
    if (viewId == -1)
        return false;
    return loadDispFromByteArray(bytes, viewId, version, viewSelectables(viewId));
}

// The current bytes describe the display the view has now. They allow loading only against that
// known state; when empty, they lead to a full load.
bool CBlock::loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version,
                                   const SViewSelectables& selectables, const QByteArray& current)
{
    CPlot3DDisplayRecord::SBlockDisplay record;
    if (viewId == -1 || !CPlot3DDisplayRecord::parseBlock(bytes, record))
        return false;
    CPlot3DDisplayRecord::SBlockDisplay had;
    // The old display is usable only if it was saved at the same dimension and its face and
    // surface counts equal the view's, because applyDisplay indexes it by position. If any test
    // fails, everything is loaded in full.
    const bool known = !current.isEmpty() && CPlot3DDisplayRecord::parseBlock(current, had)
                       && had.dimension == m_dimension && had.faces.size() == selectables.faces.size()
                       && had.surfaces.size() == selectables.surfaces.size();
    return applyDisplay(record, viewId, version, nullptr, selectables, known ? &had : nullptr);
}

CBlock::SViewSelectables CBlock::viewSelectables(qint64 viewId) const
{
    // The order must follow the struct's members: faces, surfaces, boundaries. The lists are a
    // snapshot of pointers and go stale when selectables are removed.
    return {itemSelectables(viewId, m_nSimulationId, m_nItemId, 8),
            itemSelectables(viewId, m_nSimulationId, m_nItemId, 1),
            itemSelectables(viewId, m_nSimulationId, m_nItemId, 128)};
}

// Faces are matched by number, boundary surfaces by face and range, plain surfaces by position.
// With json set, drawables come from its lists, which run parallel to the record's; otherwise from
// the record's bytes. A failure returns at once and leaves what was applied before it in place.
bool CBlock::applyDisplay(const CPlot3DDisplayRecord::SBlockDisplay& record, qint64 viewId, double version,
                          const SJsonDrawables* json, const SViewSelectables& selectables,
                          const CPlot3DDisplayRecord::SBlockDisplay* had)
{
    const QVector<ISelectable*>& faces = selectables.faces;
    const QVector<ISelectable*>& surfaces = selectables.surfaces;
    QVector<qint64> faceNumbers;
    for (ISelectable* selectable : faces) {
        auto* face = dynamic_cast<CSurfaceSelectable*>(selectable);
        faceNumbers.append(face ? face->getFace() : -1);
    }
    for (int n = 0; n < record.faces.size(); ++n) {
        // A face the view lacks fails the whole load, whereas a boundary record without its
        // surface is just passed over.
        const int at = faceNumbers.indexOf(record.faces[n].face);
        if (at < 0)
            return false;
        auto* face = dynamic_cast<CSelectable*>(faces[at]);
        const QByteArray& display = record.faces[n].display;
        if (had && face && !json) {
            // The old display is indexed with the position in the view, not with n, because it was
            // saved in the view's order while the new record may list its faces differently.
            if (!face->loadDispOverByteArray(display, had->faces.at(at).display, version))
                return false;
            continue;
        }
        const bool loaded = json ? (face && face->loadDrawablesFromJson(json->faces.value(n), version))
                                 : faces[at]->loadDispFromByteArray(display, version);
        if (!loaded)
            return false;
    }
    const IVector3D current = m_dimension;
    // Boundary surfaces come from the block's patches: each record goes to
    // the surface of its patch, and one whose patch the block no longer has
    // is passed over.
    QVector<ISelectable*> boundaries = selectables.boundaries;
    for (int n = 0; n < record.boundaries.size(); ++n) {
        const CPlot3DDisplayRecord::SBoundary& r = record.boundaries[n];
        // A patch saved as 1 to 65 in a block of 65 nodes is looked for as 1 to 33 once the block
        // has 33.
        const IVector3D a = remap(r.ijkMin, record.dimension, current);
        const IVector3D b = remap(r.ijkMax, record.dimension, current);
        const auto at = std::find_if(boundaries.begin(), boundaries.end(), [&](ISelectable* selectable) {
            auto* boundary = dynamic_cast<CSurfaceSelectable*>(selectable);
            return boundary && boundary->getFace() == r.face && boundary->getIJKMin() == a
                   && boundary->getIJKMax() == b;
        });
        if (at == boundaries.end())
            continue;
        auto* boundary = dynamic_cast<CSelectable*>(*at);
        // The display it had: the saved list follows the block's list.
        const int k = int(selectables.boundaries.indexOf(*at));
        const CPlot3DDisplayRecord::SBoundary* was =
            had && boundary && !json && had->boundaries.size() == selectables.boundaries.size()
                ? &had->boundaries.at(k)
                : nullptr;
        // Equal counts do not prove equal order, so the old entry is used only when it describes
        // this very surface; otherwise the display is loaded in full.
        if (was && (was->face != r.face || was->ijkMin != a || was->ijkMax != b))
            was = nullptr;
        const bool loaded = json ? (boundary && boundary->loadDrawablesFromJson(json->boundaries.value(n), version))
                            : was ? boundary->loadDispOverByteArray(r.display, was->display, version)
                                  : (*at)->loadDispFromByteArray(r.display, version);
        if (!loaded)
            return false;
        // Taken out of the working copy so that a second record with the same face and range goes
        // to the next such surface. The caller's list stays whole, which keeps the position k
        // above correct.
        boundaries.erase(at);
    }
    for (int n = 0; n < record.surfaces.size(); ++n) {
        const CPlot3DDisplayRecord::SSurface& r = record.surfaces[n];
        const IVector3D v = remap(r.value, record.dimension, current);
        const IVector3D a = remap(r.ijkMin, record.dimension, current);
        const IVector3D b = remap(r.ijkMax, record.dimension, current);
        const Direction_e direction = Direction_e(r.direction);
        CSurfaceSelectable* surface = n < surfaces.size() ? dynamic_cast<CSurfaceSelectable*>(surfaces[n]) : nullptr;
        if (n < surfaces.size() && !surface)
            return false;
        const CPlot3DDisplayRecord::SSurface* was = surface && had && !json ? &had->surfaces.at(n) : nullptr;
        // Loading over the old display is possible only when the surface stays where it is. Once
        // direction, value or range differ, it is placed anew and its display loaded in full.
        if (was && was->direction == r.direction && was->value == v && was->ijkMin == a && was->ijkMax == b) {
            if (!surface->loadDispOverByteArray(r.display, was->display, version))
                return false;
            continue;
        }
        if (surface) {
            surface->setConstantDirection(direction);
            surface->setIJKMin(a);
            surface->setIJKMax(b);
        } else {
            // Records beyond the view's present surfaces each get a new one, its constant index
            // being the component of the value along the record's direction.
            surface = new CSurfaceSelectable(1, m_nSimulationId, viewId, m_nItemId, direction, component(v, r.direction),
                                             a, b, true);
        }
        surface->setConstantValue(v);
        const bool loaded = json ? surface->loadDrawablesFromJson(json->surfaces.value(n), version)
                                 : surface->loadDispFromByteArray(r.display, version);
        if (!loaded)
            return false;
    }
    // With five surfaces in the view and three records, positions 4 and 3 are removed. This comes
    // last, so a load that failed earlier removes nothing.
    for (int n = surfaces.size() - 1; n >= record.surfaces.size(); --n)
        SelectableManager()->removeSelectable(surfaces[n], true);
    return true;
}

QJsonObject CBlock::saveDispToJson(qint64 viewId) const
{
    QJsonObject object;
    if (viewId == -1)
        return object;
    object.insert(QStringLiteral("dimensions"), IVector3DToJson(m_dimension));
    QJsonArray faces;
    for (ISelectable* selectable : itemSelectables(viewId, m_nSimulationId, m_nItemId, 8)) {
        auto* face = dynamic_cast<CSurfaceSelectable*>(selectable);
        // Unlike the byte form, JSON leaves out selectables that are not surfaces, since the
        // loader finds faces by number and needs no placeholders.
        if (!face)
            continue;
        faces.append(QJsonObject{{QStringLiteral("face"), double(face->getFace())},
                                 {QStringLiteral("drawables"), face->saveDrawablesToJson()}});
    }
    object.insert(QStringLiteral("faces"), faces);
    QJsonArray surfaces;
    for (ISelectable* selectable : itemSelectables(viewId, m_nSimulationId, m_nItemId, 1)) {
        auto* surface = dynamic_cast<CSurfaceSelectable*>(selectable);
        if (!surface)
            continue;
        surfaces.append(QJsonObject{{QStringLiteral("constantDirection"), double(surface->getConstantDirection())},
                                    {QStringLiteral("constantValue"), IVector3DToJson(surface->getConstantValue())},
                                    {QStringLiteral("ijkMin"), IVector3DToJson(surface->getIJKMin())},
                                    {QStringLiteral("ijkMax"), IVector3DToJson(surface->getIJKMax())},
                                    {QStringLiteral("drawables"), surface->saveDrawablesToJson()}});
    }
    object.insert(QStringLiteral("surfaces"), surfaces);
    QJsonArray boundaries;
    for (ISelectable* selectable : itemSelectables(viewId, m_nSimulationId, m_nItemId, 128)) {
        auto* boundary = dynamic_cast<CSurfaceSelectable*>(selectable);
        if (!boundary)
            continue;
        // The name is written for information: loading finds the surface by face and range and
        // does not read it.
        boundaries.append(QJsonObject{{QStringLiteral("name"), boundary->getBoundaryConditionName()},
                                      {QStringLiteral("face"), double(boundary->getFace())},
                                      {QStringLiteral("ijkMin"), IVector3DToJson(boundary->getIJKMin())},
                                      {QStringLiteral("ijkMax"), IVector3DToJson(boundary->getIJKMax())},
                                      {QStringLiteral("drawables"), boundary->saveDrawablesToJson()}});
    }
    // Left out without boundary surfaces, as files written before they were kept have it.
    if (!boundaries.isEmpty())
        object.insert(QStringLiteral("boundarySurfaces"), boundaries);
    return object;
}

bool CBlock::loadDispFromJson(const QJsonObject& object, qint64 viewId, double version)
{
    if (viewId == -1)
        return false;
    return loadDispFromJson(object, viewId, version, viewSelectables(viewId));
}

// Turns the JSON into the same record the byte form yields, so that both go through applyDisplay.
// The drawables are collected apart, and each record must be appended together with its drawables,
// as entry n of one list belongs to entry n of the other.
bool CBlock::loadDispFromJson(const QJsonObject& object, qint64 viewId, double version,
                              const SViewSelectables& selectables)
{
    if (viewId == -1)
        return false;
    CPlot3DDisplayRecord::SBlockDisplay record;
    record.dimension = IVector3DFromJson(object.value(QStringLiteral("dimensions")).toArray());
    SJsonDrawables drawables;
    for (const QJsonValue& value : object.value(QStringLiteral("faces")).toArray()) {
        const QJsonObject face = value.toObject();
        CPlot3DDisplayRecord::SFace r;
        const double number = face.value(QStringLiteral("face")).toDouble();
        // Converting a non-finite double to an integer has no defined result, so such a number
        // becomes -1.
        r.face = std::isfinite(number) ? qint64(number) : -1;
        record.faces.append(r);
        drawables.faces.append(face.value(QStringLiteral("drawables")).toArray());
    }
    // A missing array reads as empty. For the plain surfaces this means that applyDisplay removes
    // all those the view has.
    for (const QJsonValue& value : object.value(QStringLiteral("surfaces")).toArray()) {
        const QJsonObject surface = value.toObject();
        CPlot3DDisplayRecord::SSurface r;
        // The range is tested on the double, before the conversion: 1.7 is cut to 1, and a NaN
        // fails both comparisons and so also ends as 0.
        const double direction = surface.value(QStringLiteral("constantDirection")).toDouble();
        // A direction outside I, J, K reads as I.
        r.direction = (direction >= 0 && direction < 3) ? qint64(direction) : 0;
        r.value = IVector3DFromJson(surface.value(QStringLiteral("constantValue")).toArray());
        r.ijkMin = IVector3DFromJson(surface.value(QStringLiteral("ijkMin")).toArray());
        r.ijkMax = IVector3DFromJson(surface.value(QStringLiteral("ijkMax")).toArray());
        record.surfaces.append(r);
        drawables.surfaces.append(surface.value(QStringLiteral("drawables")).toArray());
    }
    for (const QJsonValue& value : object.value(QStringLiteral("boundarySurfaces")).toArray()) {
        const QJsonObject boundary = value.toObject();
        CPlot3DDisplayRecord::SBoundary r;
        const double number = boundary.value(QStringLiteral("face")).toDouble(-1);
        r.face = std::isfinite(number) ? qint64(number) : -1;
        r.ijkMin = IVector3DFromJson(boundary.value(QStringLiteral("ijkMin")).toArray());
        r.ijkMax = IVector3DFromJson(boundary.value(QStringLiteral("ijkMax")).toArray());
        record.boundaries.append(r);
        drawables.boundaries.append(boundary.value(QStringLiteral("drawables")).toArray());
    }
    return applyDisplay(record, viewId, version, &drawables, selectables);
}

// The limits are zero-based and inclusive, and -1 means that there is no grid or no cell to
// search. The grid is held until the search has returned, because the tree reads its coordinate
// arrays.
qint64 CBlock::blockHitTest(double x, double y, double z, qint64 iMin, qint64 iMax, qint64 jMin, qint64 jMax,
                            qint64 kMin, qint64 kMax, double timeCode) const
{
    SGridCoordinates g(m_nSimulationId, m_nItemId, timeCode);
    if (!g.valid())
        return -1;
    // Windows outside the block are clipped to it; an empty one has no cell.
    iMin = std::max<qint64>(iMin, 0);
    jMin = std::max<qint64>(jMin, 0);
    kMin = std::max<qint64>(kMin, 0);
    // With ni = 10, a window from -3 to 20 becomes 0 to 9, while one starting at 12 ends up with
    // its minimum above its maximum and is rejected.
    iMax = std::min(iMax, g.ni - 1);
    jMax = std::min(jMax, g.nj - 1);
    kMax = std::min(kMax, g.nk - 1);
    if (iMin > iMax || jMin > jMax || kMin > kMax)
        return -1;
    return m_hitTree.search(g.grid, g.coordinates(), x, y, z, iMin, iMax, jMin, jMax, kMin, kMax);
}

bool CBlock::quadHitTest(double x, double y, double z, const qint64* corners) const
{
    SGridCoordinates g(m_nSimulationId, m_nItemId, -1);
    if (!g.valid())
        return false;
    // The corners are flat node indices. A grid of 5 x 4 x 3 nodes has 60, so 0 to 59 are
    // accepted. They are checked before the cell test, which uses them to look up coordinates.
    const qint64 count = g.ni * g.nj * g.nk;
    for (int n = 0; n < 8; ++n)
        if (corners[n] < 0 || corners[n] >= count)
            return false;
    return CBlockHitTree::hexahedron(g.coordinates(), x, y, z, corners);
}

// Splits the quad along the diagonal from corner 0 to corner 2 and accepts a point in either half,
// edges included. The four corners must be in order around the quad and be valid indices into both
// value arrays, as nothing is checked here.
bool CBlock::quadHitTest2D(double u, double v, const qint64* corners, const double* uValues, const double* vValues)
{
    const qint64* q = corners;
    return pointInTriangle(u, v, uValues[q[0]], vValues[q[0]], uValues[q[1]], vValues[q[1]], uValues[q[2]],
                           vValues[q[2]]) ||
           pointInTriangle(u, v, uValues[q[0]], vValues[q[0]], uValues[q[2]], vValues[q[2]], uValues[q[3]],
                           vValues[q[3]]);
}

bool CBlock::pointInTriangle(double px, double py, double ax, double ay, double bx, double by, double cx, double cy)
{
    // d is twice the signed area; la and lb are the weights of the first two corners times d. For
    // (0,0), (4,0), (0,4) and the point (1,1), d = 16, la = 8 and lb = 4; the sum of 12 does not
    // exceed 16, so the point is inside.
    const double d = (by - cy) * (ax - cx) + (ay - cy) * (cx - bx);
    const double la = (by - cy) * (px - cx) + (cx - bx) * (py - cy);
    const double lb = (cy - ay) * (px - cx) + (ax - cx) * (py - cy);
    // Corners given the other way round make d negative and turn every comparison about. Comparing
    // with d instead of dividing by it avoids a division by zero for a triangle without area,
    // where only points with both weights zero pass.
    if (d < 0)
        return la <= 0 && lb <= 0 && la + lb >= d;
    return la >= 0 && lb >= 0 && la + lb <= d;
}
