// CUnstructuredBlock: grid registration and transform, BCs, selectables,
// byte form and display state of an unstructured block.
#include "modules/unstructured/common/unstructuredblock.h"

#include "core/storedstream.h"
#include "core/transform.h"
#include "io/gridio.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/itemgridinfo.h"
#include "model/simulationgrid.h"
#include "model/solutionmanager.h"
#include "modules/unstructured/common/unstructuredbcselectable.h"
#include "modules/unstructured/common/unstructuredcellsurfaceselectable.h"
#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace {
// Keeps a block's registered grid, its boundary conditions and the selectables drawn for them in
// step. The conditions live as parameters under "BC.<id>", and their faces are found through the
// selectable manager by that id, not from a list held here. createSelectable matches a view's
// faces to the ids and draws the cells when there are none. registerGrid has to succeed before the
// node and cell counts give anything but 0. Display state is stored per face under its id, and
// loading it fills faces that already exist and drops the others.
const QString kAbsoluteFileName = QStringLiteral("Grid.AbsoluteFileName");
const QString kRelativeFileName = QStringLiteral("Grid.RelativeFileName");
const QString kBC = QStringLiteral("BC");
// Lookups of boundary faces ask the manager with this mask; the cells' surface is looked up with
// 1, the block's own item mask.
const qint64 kFaceMask = 2;
// The entry of the display bytes that holds the cells' surface: no
// boundary condition has this id, so a reader that knows no cells passes
// it over.
const qint64 kCellsEntry = -1;

QString bcKey(qint64 bcId, const char* name)
{
    // bcKey(3, "BCType") gives "BC.3.BCType". Getters and setters build their keys here, so both
    // reach the same entry.
    return QStringLiteral("BC.%1.%2").arg(bcId).arg(QLatin1String(name));
}

qint64 bcIdOf(ISelectable* selectable)
{
    auto* face = dynamic_cast<CUnstructuredBCSelectable*>(selectable);
    // -1 marks a selectable that is no boundary face; the ids createBC hands out start at 1.
    return face ? face->getBCId() : -1;
}
} // namespace

CUnstructuredBlock::CUnstructuredBlock()
{
    setItemType(0);
    setItemMask(1);
    setGridType(2);
    setName(QStringLiteral("NONAME"), 0);
}

CUnstructuredBlock::~CUnstructuredBlock()
{
    // The managers hold the grid and the solution under the block's ids, not through the block, so
    // both have to be taken out here or they would stay registered for an item that is gone.
    GridManager()->removeGrid(m_nSimulationId, m_nItemId, m_nDataKey);
    SolutionManager()->removeSolution(m_nSimulationId, m_nItemId, -1);
}

ISimulation* CUnstructuredBlock::simulation() const { return SimulationManager()->getSimulation(m_nSimulationId); }

// ---- Byte form --------------------------------------------------------------

QString CUnstructuredBlock::storedGridPath() const
{
    // Without a case file the absolute name is returned as it is. With one, a case in /data/run
    // and a grid /data/mesh/a.grd give "../mesh/a.grd". When no absolute name is known, the
    // relative name read earlier is passed on, so saving a block whose grid was never found keeps
    // the file's name.
    const ISimulation* owner = simulation();
    const QString simulationFile = owner ? owner->getFilePath() : QString();
    const QString absolute = getParameterString(kAbsoluteFileName, QString());
    if (simulationFile.isEmpty())
        return absolute;
    if (!absolute.isEmpty())
        return QFileInfo(simulationFile).absoluteDir().relativeFilePath(absolute);
    return getParameterString(kRelativeFileName, QString());
}

QByteArray CUnstructuredBlock::saveToByteArray() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The item's own bytes go in as one array, followed by the path. loadFromByteArray and
    // checkBlockByteArray read the two in this order, so all three must change together.
    stream << CItem::saveToByteArray() << storedGridPath();
    return bytes;
}

bool CUnstructuredBlock::loadFromByteArray(QByteArray bytes, double version)
{
    CStoredStream stream(bytes);
    QByteArray inner;
    QString path;
    stream >> inner >> path;
    // The stream's state is tested before the item's bytes are used, so input that ends too early
    // is refused before anything is loaded from it.
    if (stream.status() != QDataStream::Ok || !CItem::loadFromByteArray(inner, version))
        return false;
    // A block saved without a case file puts an absolute path here. registerGrid copes with that,
    // since QDir::absoluteFilePath returns an absolute path unchanged.
    setParameter(kRelativeFileName, path, QString());
    return true;
}

bool CUnstructuredBlock::checkBlockByteArray(const QByteArray& bytes, double version, qint64& itemId,
                                             qint64& dataKey, qint64& itemType, qint64& itemKind)
{
    CStoredStream stream(bytes);
    QByteArray inner;
    QString path;
    stream >> inner >> path;
    return stream.status() == QDataStream::Ok &&
           CItem::checkByteArray(inner, version, itemId, dataKey, itemType, itemKind);
}

bool CUnstructuredBlock::copyItemData(CItem* source)
{
    if (!source)
        return false;
    // Only the "1D" data pack and the first name are taken over; grid file names and boundary
    // conditions stay this block's own. getItemData writes the same two values.
    setDataPack(QStringLiteral("1D"), source->getDataPack(QStringLiteral("1D")));
    setName(source->getName(0), 0);
    return true;
}

QByteArray CUnstructuredBlock::getItemData() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << getDataPack(QStringLiteral("1D")).saveToByteArray() << m_nameList.value(0);
    return bytes;
}

// ---- Grid --------------------------------------------------------------------

bool CUnstructuredBlock::hasRegisteredGrid() const
{
    const CSimulationGrid* table = GridManager()->getSimulationGrid(m_nSimulationId);
    // False both when the simulation has no grid table and when its table lists no grid for this
    // item and data key.
    return table && !table->getGridIdList(m_nItemId, m_nDataKey, -1.0, false).isEmpty();
}

void CUnstructuredBlock::registerGrid()
{
    CTransform transform;
    transform.setMatrix(getGridTransform());
    // A repeated call only renews the transform. The file is not looked for again, so a changed
    // file name has no effect while the old grid is registered.
    if (hasRegisteredGrid()) {
        GridManager()->setGridTransform(m_nSimulationId, m_nItemId, transform);
        return;
    }
    const QString stored = getParameterString(kAbsoluteFileName, QString());
    const QString relative = getParameterString(kRelativeFileName, QString());
    const ISimulation* owner = simulation();
    const QString simulationFile = owner ? owner->getFilePath() : QString();
    // The file beside the case wins over the stored one when the case moved
    // or is a copy; without a case file the relative name is the working
    // folder's.
    QString absolute;
    if (owner && !simulationFile.isEmpty())
        absolute = owner->getCaseFileLocator().locateFile(stored, relative);
    else if (QFileInfo(stored).isFile())
        absolute = stored;
    else if (!relative.isEmpty() && QFileInfo(QDir::current().absoluteFilePath(relative)).isFile())
        absolute = QDir::current().absoluteFilePath(relative);
    // The empty path is tested first, so the file type is asked only for a file that was located.
    // A file of type 0 is treated like a missing one: the block gets the issue, no grid is
    // registered and the stored names stay as they are.
    if (absolute.isEmpty() || CGridIO::getFileType(absolute, false, true) == FileType_e(0)) {
        // The issues dialog lists the block's grid file for the user to find.
        setIssue(0);
        return;
    }
    // The names are written only when they differ, so registering a block whose names still fit
    // leaves its parameters alone.
    if (absolute != stored)
        setParameter(kAbsoluteFileName, absolute, QString());
    if (!simulationFile.isEmpty()) {
        const QString fresh = QFileInfo(simulationFile).absoluteDir().relativeFilePath(absolute);
        if (fresh != relative)
            setParameter(kRelativeFileName, fresh, QString());
    }
    // Added under the same item, data key and -1.0 that hasRegisteredGrid asks with, so the next
    // call finds it and takes the short branch above.
    GridManager()->addUnsGrid(m_nSimulationId, m_nItemId, m_nDataKey, absolute, IVector3D(1, 1, 1),
                              IVector3D(1, 1, 1), -1.0);
    GridManager()->setGridTransform(m_nSimulationId, m_nItemId, transform);
}

qint64 CUnstructuredBlock::getNodeCount() const
{
    return hasRegisteredGrid() ? ItemGridInfo::nodeCount(m_nSimulationId, m_nItemId) : 0;
}

qint64 CUnstructuredBlock::getCellCount() const
{
    IGrid* grid = hasRegisteredGrid() ? GridManager()->getGrid(m_nSimulationId, m_nItemId, -1, -1.0) : nullptr;
    if (!grid)
        return 0;
    // The grid reads its file on the first question for its points; only
    // then does it know its cells.
    grid->getNodeCount();
    const qint64 count = grid->getCellCount();
    // Gives back the grid obtained from getGrid. The count is read before this, because the grid
    // must not be used afterwards.
    grid->Dispose();
    return count;
}

QByteArray CUnstructuredBlock::getEntityIdentification()
{
    // Only the presence of a registered grid counts: built once, while it is.
    if (!m_bIdentificationBuilt && hasRegisteredGrid()) {
        m_entityIdentification = QByteArray();
        CStoredStream stream(&m_completeIdentification, QIODevice::WriteOnly);
        stream << m_entityIdentification;
        // The flag goes up only once a grid is registered, so a call that comes too early does not
        // settle the result; a later one still builds it.
        m_bIdentificationBuilt = true;
    }
    return m_entityIdentification;
}

QByteArray CUnstructuredBlock::getCompleteIdentification()
{
    // Called for its side effect: it fills m_completeIdentification, which would otherwise still
    // be unset on the first call.
    getEntityIdentification();
    return m_completeIdentification;
}

void CUnstructuredBlock::transformItem(const CTransform& transform, bool compose)
{
    CTransform applied;
    // When composing, the new matrix is multiplied from the left onto the stored one; otherwise it
    // replaces it.
    applied.setMatrix(compose ? transform.m_matrix * getGridTransform() : transform.m_matrix);
    GridManager()->setGridTransform(m_nSimulationId, m_nItemId, applied);
    // The stored matrix has to equal the one the manager was given, since registerGrid applies the
    // stored one again later. The base class below gets the caller's transform and flag as they
    // came, not the product.
    setGridTransform(applied.m_matrix);
    CItem::transformItem(transform, compose);
}

// ---- Boundary conditions ------------------------------------------------------

QVector<qint64> CUnstructuredBlock::getBCIdList() const
{
    const QVector<long long> ids = getSubParameterIdList(kBC);
    return QVector<qint64>(ids.begin(), ids.end());
}

qint64 CUnstructuredBlock::getBCCount() const { return getSubParameterIdList(kBC).size(); }

qint64 CUnstructuredBlock::getBCId(qint64 index) const
{
    const QVector<long long> ids = getSubParameterIdList(kBC);
    // The unsigned comparison covers both ends at once: -1 turns into a huge number and fails like
    // an index past the end. createBC relies on this when it asks an empty block for index -1.
    return quint64(index) < quint64(ids.size()) ? ids.at(int(index)) : -1;
}

qint64 CUnstructuredBlock::getBCIndex(qint64 bcId) const { return getSubParameterIdList(kBC).indexOf(bcId); }

QString CUnstructuredBlock::getBCName(qint64 bcId) const { return getParameterString(bcKey(bcId, "Name"), QString()); }
qint64 CUnstructuredBlock::getBCType(qint64 bcId) const { return getParameterInt(bcKey(bcId, "BCType"), 0); }
// A missing sub-type reads as 1 and a missing type as 0, the same defaults that setBCSubType and
// setBCType pass along when they write.
qint64 CUnstructuredBlock::getBCSubType(qint64 bcId) const { return getParameterInt(bcKey(bcId, "BCSubType"), 1); }

void CUnstructuredBlock::setBCSubType(qint64 bcId, qint64 subType)
{
    setParameter(bcKey(bcId, "BCSubType"), subType, qint64(1));
}

qint64 CUnstructuredBlock::createBC(const QString& name, qint64 type, bool createSelectables)
{
    // The new id is one above the last in the list, not the count: after 1, 2 and 5 comes 6, and
    // the gap is not filled. An empty block starts at 1. If the last of 1, 2 and 3 is deleted, the
    // next condition gets 3 again.
    const qint64 last = getBCId(getBCCount() - 1);
    const qint64 id = last == -1 ? 1 : last + 1;
    setParameter(bcKey(id, "Name"), name, QString());
    setBCType(id, type);
    // Stored explicitly: the sub-type is part of the new BC's group.
    setParameter(bcKey(id, "BCSubType"), qint64(1), qint64(-1));
    // Comes last so that the name and type are already stored when a new face asks for them.
    if (createSelectables)
        createBCSelectable(-1, id);
    return id;
}

void CUnstructuredBlock::setBCType(qint64 bcId, qint64 type)
{
    setParameter(bcKey(bcId, "BCType"), type, qint64(0));
    // A face shows the type's name in its second column, so the faces have to be updated once the
    // parameter has changed.
    for (ISelectable* face : getBCSelectable(-1, bcId))
        SelectableManager()->updateSelectable(face);
}

qint64 CUnstructuredBlock::deleteBC(qint64 bcId)
{
    // An unknown id is answered with -1 before any parameter or face is touched.
    if (getBCIndex(bcId) < 0)
        return -1;
    // Clears the whole group, for example "BC.3" with its name, type and sub-type, so the id also
    // leaves getBCIdList.
    clearSubParameter(QStringLiteral("BC.%1").arg(bcId));
    clearBCSelectable(-1, bcId);
    return bcId;
}

// ---- Selectables --------------------------------------------------------------

QVector<ISelectable*> CUnstructuredBlock::getBCSelectable(qint64 viewId, qint64 bcId) const
{
    QVector<ISelectable*> found;
    for (ISelectable* s : SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, kFaceMask))
        if (bcIdOf(s) == bcId)
            found.append(s);
    return found;
}

void CUnstructuredBlock::clearBCSelectable(qint64 viewId, qint64 bcId) const
{
    // getBCSelectable returns a list of its own, so removing selectables from the manager does not
    // disturb this loop.
    for (ISelectable* s : getBCSelectable(viewId, bcId))
        SelectableManager()->removeSelectable(s, true);
}

void CUnstructuredBlock::createBCSelectable(qint64 viewId, qint64 bcId) const
{
    // View -1 stands for all views of the simulation and is resolved by one call per view. Leaving
    // out -1 in the loop keeps the method from calling itself without end.
    if (viewId == -1) {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_nSimulationId))
            if (view != -1)
                createBCSelectable(view, bcId);
        return;
    }
    const QVector<ISelectable*> existing = getBCSelectable(viewId, bcId);
    // An existing face is used again, so repeated calls leave one face per view and id. It is put
    // under the main selectable in either case.
    ISelectable* face = existing.isEmpty() ? newBCSelectable(viewId, bcId) : existing.first();
    if (ISelectable* main = getMainSelectable(viewId))
        face->setParent(main, true);
}

void CUnstructuredBlock::createSelectable(qint64 viewId) const
{
    if (viewId == -1) {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_nSimulationId))
            if (view != -1)
                createSelectable(view);
        return;
    }
    // Comes first because the faces and the cells' surface made below are hung under the block's
    // main selectable.
    CItem::createSelectable(viewId);
    if (ISelectable* main = getMainSelectable(viewId)) {
        main->setCanCalculatePlaneIntersection(true);
        main->setCanCalculateScalarExtreme(true);
        main->setCanCalculateISOSurface(true);
    }
    // The faces are listed before the missing ones are made, so only older ones can be dropped.
    // With faces for 1, 2 and 4 and ids 1, 2 and 3, a face for 3 is added and the one for 4 is
    // removed.
    const QVector<ISelectable*> before =
        SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, kFaceMask);
    const QVector<qint64> ids = getBCIdList();
    for (qint64 bcId : ids)
        createBCSelectable(viewId, bcId);
    for (ISelectable* face : before)
        if (!ids.contains(bcIdOf(face)) && SelectableManager()->isFound(face))
            SelectableManager()->removeSelectable(face, true);
    // Without a boundary condition to draw, the block draws its cells. They
    // are the block's own drawing rather than a part of it, as a boundary
    // condition is: an ordinary child, they take what is chosen for the
    // block's entry (its scalar, display, visibility) with or without
    // "Apply to children".
    const QVector<ISelectable*> surfaces = getCellSurfaceSelectable(viewId);
    // No ids and no surface makes one, no ids and an existing surface keeps it, and any id at all
    // removes the surfaces found.
    if (ids.isEmpty() && surfaces.isEmpty()) {
        auto* surface = new CUnstructuredCellSurfaceSelectable(m_nSimulationId, viewId, m_nItemId);
        if (ISelectable* main = getMainSelectable(viewId))
            surface->setParent(main, false);
    } else if (!ids.isEmpty()) {
        for (ISelectable* surface : surfaces)
            SelectableManager()->removeSelectable(surface, true);
    }
}

// Accepts every type without looking at the argument; the grid file itself is judged in
// registerGrid.
bool CUnstructuredBlock::hasInputFileType(qint64) const { return true; }

QVector<ISelectable*> CUnstructuredBlock::getCellSurfaceSelectable(qint64 viewId) const
{
    QVector<ISelectable*> found;
    // Mask 1 is not limited to the cells' surface, so the cast picks it out from the block's other
    // selectables.
    for (ISelectable* s : SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, 1))
        if (dynamic_cast<CUnstructuredCellSurfaceSelectable*>(s))
            found.append(s);
    return found;
}

// ---- Display state ---------------------------------------------------------------

ISelectable* CUnstructuredBlock::faceOf(const QVector<ISelectable*>& faces, qint64 bcId) const
{
    for (ISelectable* face : faces)
        if (bcIdOf(face) == bcId)
            return face;
    return nullptr;
}

void CUnstructuredBlock::removeFacesExcept(qint64 viewId, const QVector<ISelectable*>& kept) const
{
    for (ISelectable* face :
         SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, kFaceMask))
        if (!kept.contains(face))
            SelectableManager()->removeSelectable(face, true);
}

QByteArray CUnstructuredBlock::saveDispToByteArray(qint64 viewId) const
{
    // A single view has to be named here; unlike createSelectable, -1 does not stand for all views
    // and gives empty bytes.
    if (viewId == -1)
        return QByteArray();
    const QVector<ISelectable*> faces =
        SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, kFaceMask);
    // The surface of the cells, drawn where no boundary condition is, comes
    // last under the id of no boundary condition.
    const ISelectable* cells = getCellSurfaceSelectable(viewId).value(0);
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The reader takes exactly this many entries, so the cells' surface has to be counted too:
    // three faces and a surface give 4.
    stream << qint64(faces.size() + (cells ? 1 : 0));
    for (ISelectable* face : faces)
        stream << bcIdOf(face) << face->saveDispToByteArray();
    if (cells)
        stream << kCellsEntry << cells->saveDispToByteArray();
    return bytes;
}

bool CUnstructuredBlock::loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version)
{
    if (viewId == -1)
        return false;
    CStoredStream stream(bytes);
    qint64 count = 0;
    // The count is checked against the bytes left before the loop trusts it. An id takes 8 bytes
    // and an array's length 4, so 120 remaining bytes allow at most 10 entries.
    stream >> count;
    // Each entry holds at least its id and a byte-array length.
    if (stream.status() != QDataStream::Ok || count < 0 || count > stream.device()->bytesAvailable() / 12)
        return false;
    // Every entry is read before any face changes: damaged bytes change nothing.
    QVector<QPair<qint64, QByteArray>> entries;
    for (qint64 n = 0; n < count; ++n) {
        qint64 bcId = -1;
        QByteArray display;
        stream >> bcId >> display;
        if (stream.status() != QDataStream::Ok)
            return false;
        entries.append(qMakePair(bcId, display));
    }
    const QVector<ISelectable*> faces =
        SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, kFaceMask);
    QVector<ISelectable*> loaded;
    for (const QPair<qint64, QByteArray>& entry : qAsConst(entries)) {
        if (entry.first == kCellsEntry) {
            // The view may have no cells' surface now, for instance because a boundary condition
            // has been added since. The entry is then passed over and is no failure.
            ISelectable* cells = getCellSurfaceSelectable(viewId).value(0);
            if (cells && !cells->loadDispFromByteArray(entry.second, version))
                return false;
            continue;
        }
        // An entry whose boundary condition has no face in this view is skipped; loading never
        // creates faces.
        ISelectable* face = faceOf(faces, entry.first);
        if (!face)
            continue;
        if (!face->loadDispFromByteArray(entry.second, version))
            return false;
        loaded.append(face);
    }
    // Faces without an entry are removed: with faces 1, 2 and 3 and entries for 1 and 3, face 2
    // goes. A count of 0 therefore clears all faces of the view. This runs last, so none is
    // removed when an entry fails to load.
    removeFacesExcept(viewId, loaded);
    return true;
}

QJsonObject CUnstructuredBlock::saveDispToJson(qint64 viewId) const
{
    if (viewId == -1)
        return QJsonObject();
    QJsonArray bcs;
    for (ISelectable* face :
         SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, kFaceMask)) {
        auto* selectable = dynamic_cast<CSelectable*>(face);
        // Despite its key, "bcIndex" holds the condition's id and not the position that getBCIndex
        // returns; loadDispFromJson looks the face up by id. JSON numbers are doubles, which hold
        // whole numbers exactly up to 2^53.
        bcs.append(QJsonObject{{QStringLiteral("bcIndex"), double(bcIdOf(face))},
                               {QStringLiteral("drawables"),
                                selectable ? selectable->saveDrawablesToJson() : QJsonArray()}});
    }
    QJsonObject object{{QStringLiteral("bcs"), bcs}};
    // The cells' surface gets a key of its own here instead of an entry under -1 as in the byte
    // form, and the key is left out when there is no surface.
    if (auto* cells = dynamic_cast<CSelectable*>(getCellSurfaceSelectable(viewId).value(0)))
        object.insert(QStringLiteral("cells"),
                      QJsonObject{{QStringLiteral("drawables"), cells->saveDrawablesToJson()}});
    return object;
}

bool CUnstructuredBlock::loadDispFromJson(const QJsonObject& object, qint64 viewId, double version)
{
    if (viewId == -1)
        return false;
    const QVector<ISelectable*> faces =
        SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, kFaceMask);
    QVector<ISelectable*> loaded;
    for (const QJsonValue& value : object.value(QStringLiteral("bcs")).toArray()) {
        const QJsonObject element = value.toObject();
        // A missing "bcIndex" reads as -1, which is no boundary condition's id, so such an element
        // is passed over.
        auto* face = dynamic_cast<CSelectable*>(
            faceOf(faces, qint64(element.value(QStringLiteral("bcIndex")).toDouble(-1.0))));
        if (!face)
            continue;
        if (!face->loadDrawablesFromJson(element.value(QStringLiteral("drawables")).toArray(), version))
            return false;
        loaded.append(face);
    }
    const QJsonObject cellsObject = object.value(QStringLiteral("cells")).toObject();
    // Without a "cells" object, or without "drawables" in it, the surface keeps its present look
    // instead of being loaded from an empty list.
    if (auto* cells = dynamic_cast<CSelectable*>(getCellSurfaceSelectable(viewId).value(0));
        cells && cellsObject.contains(QStringLiteral("drawables"))
        && !cells->loadDrawablesFromJson(cellsObject.value(QStringLiteral("drawables")).toArray(), version))
        return false;
    // The same rule as for the byte form. An object without "bcs" loads no face, so all faces of
    // the view are removed.
    removeFacesExcept(viewId, loaded);
    return true;
}
