// CUnstructuredSimulation: byte form, identification, items, closing, time,
// selection commands and display items of the Selka and Dravo documents.
#include "modules/unstructured/common/unstructuredsimulation.h"

#include "core/documentgui.h"
#include "core/preferences.h"
#include "core/storedstream.h"
#include "core/transform.h"
#include "dialogs/issuesdialog.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "modules/unstructured/common/unstructuredsolversettings.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/extremepointselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/selectiondeletion.h"
#include "selectables/streamlineselectable.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>

namespace {
// Masks of the selectables of these documents.
constexpr qint64 kBlockMask = 1;
// Each mask is a separate bit, so masks can be added to ask for several kinds at once: 1 + 2 + 4 =
// 7 means blocks, faces and coordinate surfaces.
constexpr qint64 kFaceMask = 2;
constexpr qint64 kCoordinateMask = 4;
constexpr qint64 kIsoMask = 8;
constexpr qint64 kExtremeMask = 16;
constexpr qint64 kStreamlineMask = 64;

// A mask of -1 has all bits set, and callers pass it when the kind of selectable does not matter.
QVector<ISelectable*> selected(qint64 viewId, qint64 simulationId, qint64 mask)
{
    return SelectableManager()->getSelectedSelectableList(viewId, simulationId, mask);
}

// Reads one byte array whose length fits the bytes left.
bool readArray(QDataStream& stream, QByteArray& out)
{
    quint32 length = 0;
    stream >> length;
    if (stream.status() != QDataStream::Ok)
        return false;
    // This length is how QDataStream marks a null QByteArray; no data bytes follow it, so it is a
    // valid empty result and not a failure.
    if (length == 0xFFFFFFFFu) {
        out = QByteArray();
        return true;
    }
    // Checked before the resize: a damaged length of 4000000000 with 20 bytes left returns false
    // here instead of asking for that much memory.
    if (qint64(length) > stream.device()->bytesAvailable())
        return false;
    out.resize(int(length));
    return stream.readRawData(out.data(), int(length)) == int(length);
}
} // namespace

// The settings are reached through a pure virtual getSolverSettings(), so neither this constructor
// nor the destructor may use them; the derived object does not exist yet, or no longer, at that
// point.
CUnstructuredSimulation::CUnstructuredSimulation(qint64 simulationType) : ISimulation(simulationType) {}

CUnstructuredSimulation::~CUnstructuredSimulation() = default;

void CUnstructuredSimulation::deleteItems()
{
    // The member list is emptied before the first item is destroyed, so a lookup made during the
    // deletions finds nothing rather than a deleted item. Unlike releaseMemory, this does not tell
    // the settings about the items.
    const QVector<CItem*> items = m_itemList;
    m_itemList.clear();
    deleteLastFirst(items);
}

// ---- Identification and byte form -----------------------------------------------

void CUnstructuredSimulation::setId(qint64 id)
{
    ISimulation::setId(id);
    // The settings hold a second copy of the id that must follow the document's. Loading replaces
    // the whole pack, so loadFromByteArray has to write it again.
    getSolverSettings().setParameter(QStringLiteral("#SimulationId"), id, qint64(-1));
}

QIcon CUnstructuredSimulation::getTabIcon() const { return QIcon(QStringLiteral(":/Icons/analyze.png")); }

QByteArray CUnstructuredSimulation::saveIdentification() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // isMatchIdentification reads these fields in the same order, so the two methods must change
    // together. The cast fixes the type at eight bytes in the stream.
    stream << qint64(getModuleType()) << getFilePath() << getDirectory();
    return bytes;
}

bool CUnstructuredSimulation::isMatchIdentification(QByteArray bytes) const
{
    CStoredStream stream(bytes);
    qint64 type = -1;
    stream >> type;
    // The status is tested along with each value because a failed read leaves a default behind.
    // Bytes cut off after the type would give an empty path, which would otherwise match a case
    // that has no path yet.
    if (stream.status() != QDataStream::Ok || type != getModuleType())
        return false;
    QString path;
    stream >> path;
    if (stream.status() != QDataStream::Ok || path != getFilePath())
        return false;
    QString folder;
    stream >> folder;
    return stream.status() == QDataStream::Ok && folder == getDirectory();
}

QByteArray CUnstructuredSimulation::saveToByteArray() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The settings keep the document's id for their own look-ups; it is
    // given afresh at every registration and load, so the bytes leave it out
    // and a saved, opened and saved again case gives the same file.
    CDataPack settings = getSolverSettings();
    // Only the local copy is changed; the live settings keep their id. startClosingSimulation
    // compares these bytes with the saved ones, so anything written here that changes without an
    // edit would make the case look unsaved.
    settings.setParameter(QStringLiteral("#SimulationId"), qint64(-1), qint64(-1));
    // Each part goes out as a QByteArray with its length in front, which is the form readArray
    // takes apart again on loading.
    stream << ISimulation::saveToByteArray() << settings.saveToByteArray();
    return bytes;
}

bool CUnstructuredSimulation::loadFromByteArray(QByteArray bytes, double version)
{
    CStoredStream stream(bytes);
    QByteArray base, settingsBytes;
    if (!readArray(stream, base) || !readArray(stream, settingsBytes))
        return false;
    // The settings are loaded into a scratch pack first: bytes that do not
    // load leave the document and its settings as they were.
    CDataPack settings;
    if (!settings.loadFromByteArray(settingsBytes, version))
        return false;
    // The document part may still be refused here, which is why the parsed settings wait in the
    // scratch pack until it has been accepted.
    if (!ISimulation::loadFromByteArray(base, version))
        return false;
    CUnstructuredSolverSettings& own = getSolverSettings();
    // The qualified call assigns only the CDataPack part, so members that the derived settings
    // classes add are not touched by it.
    own.CDataPack::operator=(settings);
    // The stored bytes carry -1 for the id, so the current one is put back after the assignment.
    own.setParameter(QStringLiteral("#SimulationId"), getId(), qint64(-1));

    // Grid files that are missing or do not fit are put to the user.
    CIssuesDialog::settleGridIssues(getId(), true);
    createSelectable(-1, -1);
    return true;
}

bool CUnstructuredSimulation::checkItemByteArray(const QByteArray& bytes, double version, qint64& itemId,
                                                 qint64& dataKey, qint64& itemType, qint64& itemKind) const
{
    // The block form is tried first and must report type 0; the plain item form then counts only
    // for type 1. Both tries fill the same output parameters, so their values mean something only
    // when the result is true.
    if (CUnstructuredBlock::checkBlockByteArray(bytes, version, itemId, dataKey, itemType, itemKind) &&
        itemType == 0)
        return true;
    return CItem::checkByteArray(bytes, version, itemId, dataKey, itemType, itemKind) && itemType == 1;
}


// ---- Small operations -----------------------------------------------------------

bool CUnstructuredSimulation::allowSelection() const
{
    if (m_nOpenMode == 0)
        return true;
    return Preferences()->m_bHighlightSelectInAnalyze || Preferences()->m_bHighlightSelectOutline;
}

bool CUnstructuredSimulation::allowHighlight() const { return allowSelection(); }

QString CUnstructuredSimulation::startClosingSimulation()
{
    // The whole case is serialized and compared with the bytes of the last save, so no separate
    // modified flag has to be kept. An empty result means there is nothing to ask: no unsaved
    // change and no run.
    const bool unchanged = getSavedSimulationBytes() == saveToByteArray();
    const bool running = getIsRunning();
    // Named with its folder: cases of one name are told apart.
    const QString name = getQuotedNameAndPlace();
    if (unchanged)
        return running ? QStringLiteral("Closing simulation %1 will terminate its run. Continue?").arg(name)
                       : QString();
    return running ? QStringLiteral("Simulation %1 data is not saved. Closing the simulation will also "
                                    "terminate its run. Continue?")
                         .arg(name)
                   : QStringLiteral("Simulation %1 data is not saved. Continue?").arg(name);
}

void CUnstructuredSimulation::releaseMemory()
{
    // The loop works on a copy while the member list is already empty, so code called from the
    // settings or a destructor cannot find an item that is about to go. The id is read before the
    // delete.
    const QVector<CItem*> items = m_itemList;
    m_itemList.clear();
    for (CItem* item : items) {
        getSolverSettings().itemIdDeleted(item->getItemId());
        delete item;
    }
}

void CUnstructuredSimulation::clearItemList(qint64 type)
{
    // The settings are told first, because the ids can no longer be read from the items once the
    // base class has cleared them. Type -1 stands for all types.
    for (CItem* item : qAsConst(m_itemList))
        if (type == -1 || item->getItemType() == type)
            getSolverSettings().itemIdDeleted(item->getItemId());
    ISimulation::clearItemList(type);
}

void CUnstructuredSimulation::removeItem(qint64 id, qint64 dataKey)
{
    ISimulation::removeItem(id, dataKey);
    // Asked after the removal, so the settings forget the id only when no item is found under it
    // any more.
    if (getItemIndex(id, -1) == -1)
        getSolverSettings().itemIdDeleted(id);
}

qint64 CUnstructuredSimulation::createItem(qint64 type, qint64, bool createSelectable, qint64 index, qint64 id,
                                           qint64 dataKey)
{
    // The derived solver document supplies the object. An unknown type leaves before an id is
    // generated, so a refused call uses none up.
    CItem* item = type == 0 ? newBlock() : type == 1 ? newLogItem() : nullptr;
    if (!item)
        return -1;
    if (id == -1)
        id = generateItemId();
    // The id must be set before the insertion below, since the ordered search reads the ids of the
    // items in the list.
    item->setItemId(id);
    item->setDataKey(dataKey);
    item->setSimulationId(getId());
    // An index from 0 up to the list size is used as given, the size itself meaning append; a
    // caller that passes one is responsible for keeping the ids ascending.
    if (index < 0 || index > m_itemList.size()) {
        // The list stays in ascending id order, which the lookups rely on.
        index = std::upper_bound(m_itemList.begin(), m_itemList.end(), id,
                                 [](qint64 value, CItem* other) { return value < other->getItemId(); }) -
                m_itemList.begin();
    }
    m_itemList.insert(int(index), item);
    // Done last, when the item is in the list and carries its id, data key and simulation id.
    if (createSelectable)
        item->createSelectable(-1);
    return id;
}

QVector<CItem*> CUnstructuredSimulation::getItemListSorted() const { return getItemList(0); }

QString CUnstructuredSimulation::exportedInputFileText(const QString& fileName) const
{
    QString text = QStringLiteral("The input file was exported successfully %1").arg(fileName);
    qint64 untyped = 0;
    for (CItem* item : getItemList(0))
        if (auto* block = dynamic_cast<CUnstructuredBlock*>(item))
            for (qint64 bcId : block->getBCIdList())
                if (!block->hasInputFileType(bcId))
                    ++untyped;
    // The count is filled into its own sentence before that is appended, so a "%1" within the file
    // name is not replaced. With no untyped condition the text stays a single line.
    if (untyped == 1)
        text += QStringLiteral("\n1 boundary condition was left out: it has no type.");
    else if (untyped > 1)
        text += QStringLiteral("\n%1 boundary conditions were left out: they have no type.").arg(untyped);
    return text;
}

double CUnstructuredSimulation::getPhysicalTimeForStep(double step) const
{
    // A step of 25 at 0.1 gives 2.5. A missing time step also counts as 0.1, so the time levels
    // below are used only when the stored value is zero or negative.
    const double dt = getSolverSettings().getParameterDouble(QStringLiteral("Steps.TimeStep"), 0.1);
    if (dt > 0.0)
        return dt * step;
    return TimeIndexToTimeCode(TimeStepToTimeIndex(step));
}

bool CUnstructuredSimulation::getIsTransient() const { return m_bIsTransientGrid; }
bool CUnstructuredSimulation::getIsGradientAvailable() const { return true; }
bool CUnstructuredSimulation::supportsGradientFunctions() const { return true; }
void CUnstructuredSimulation::initializeDataFilter(CDataFilter*) {}
void CUnstructuredSimulation::selectAdjacent(qint64) {}
void CUnstructuredSimulation::setOpenMode(qint64 mode) { m_nOpenMode = mode; }
qint64 CUnstructuredSimulation::getOpenMode() const { return m_nOpenMode; }
void CUnstructuredSimulation::setIsTransientGrid(bool transient) { m_bIsTransientGrid = transient; }
void CUnstructuredSimulation::setIsContinueRun(bool continueRun) { m_bIsContinueRun = continueRun; }
bool CUnstructuredSimulation::getIsContinueRun() const { return m_bIsContinueRun; }

// ---- Display items ----------------------------------------------------------------

qint64 CUnstructuredSimulation::createCoordinateSurface(qint64 viewId, bool interactive)
{
    const qint64 simulationId = getId();
    auto* surface = new CCoordinateSurfaceSelectable(kCoordinateMask, simulationId, viewId, -1, true);
    // Without interactive the surface is returned with no subjects, not opened, selected or
    // redrawn; the caller has to set it up.
    if (interactive) {
        QVector<qint64> subjects;
        for (ISelectable* s : selected(viewId, simulationId, -1))
            if (s->getCanAddToCoordinateSurface())
                subjects.append(s->getId());
        // With nothing suitable selected the surface cuts the whole case: one block selectable per
        // block, and blocks that have none in this view are passed over.
        if (subjects.isEmpty()) {
            for (qint64 itemId : getItemIdList(0)) {
                const QVector<ISelectable*> own =
                    SelectableManager()->getItemSelectableList(viewId, simulationId, itemId, kBlockMask);
                if (!own.isEmpty())
                    subjects.append(own.first()->getId());
            }
        }
        surface->getIntersector()->setSubjectIdList(subjects);
        // Works from the subject list, so it has to follow setSubjectIdList and come before the
        // surface is opened.
        surface->getIntersector()->initializeBySubjects();
        surface->doubleClicked();
        SelectableManager()->selectOnly(viewId, simulationId, static_cast<ISelectable*>(surface));
        refreshViews();
    }
    return surface->getId();
}

qint64 CUnstructuredSimulation::createISOSurface(qint64 viewId, bool interactive)
{
    auto* iso = new CISOSurfaceSelectable(kIsoMask, getId(), viewId, -1, true);
    if (interactive) {
        // All blocks are cut whatever is selected, unlike the coordinate surface, which prefers
        // the selection.
        iso->setItemIdList(getItemIdList(0));
        iso->doubleClicked();
        SelectableManager()->selectOnly(viewId, getId(), static_cast<ISelectable*>(iso));
        refreshViews();
    }
    return iso->getId();
}

qint64 CUnstructuredSimulation::createStreamline(qint64 viewId, bool interactive)
{
    auto* streamline = new CStreamlineSelectable(kStreamlineMask, getId(), viewId, -1, true);
    // Runs for non-interactive calls too, and before the streamline is opened.
    streamline->prebuildUnstructuredTree();
    if (interactive) {
        streamline->doubleClicked();
        SelectableManager()->selectOnly(viewId, getId(), static_cast<ISelectable*>(streamline));
    }
    // The views are refreshed in both modes here, whereas a coordinate surface or iso-surface made
    // without interactive leaves that to the caller.
    refreshViews();
    return streamline->getId();
}

qint64 CUnstructuredSimulation::createExtremePoint(qint64 viewId, bool interactive)
{
    const qint64 simulationId = getId();
    CSelectableManager* manager = SelectableManager();
    // The selection is used in both modes. Only an interactive call falls back to all blocks of
    // the view, so a non-interactive one with nothing selected creates the point with an empty
    // subject list.
    QVector<qint64> subjects =
        manager->convertSelectableToId(selected(viewId, simulationId, kBlockMask + kFaceMask + kCoordinateMask));
    if (subjects.isEmpty() && interactive)
        subjects = manager->convertSelectableToId(manager->getSelectableList(viewId, simulationId, kBlockMask, false));
    auto* extreme = new CExtremePointSelectable(kExtremeMask, simulationId, viewId, -1, true);
    extreme->setSubjectIdList(subjects);
    if (interactive) {
        extreme->doubleClicked();
        manager->selectOnly(viewId, simulationId, static_cast<ISelectable*>(extreme));
    }
    refreshViews();
    return extreme->getId();
}

// ---- Selection commands -------------------------------------------------------------

QVector<ISelectable*> CUnstructuredSimulation::getSelectedItemsSelectables(qint64 viewId)
{
    return selected(viewId, getId(), kBlockMask);
}

bool CUnstructuredSimulation::canEditSelected(qint64 viewId) { return selected(viewId, getId(), -1).size() == 1; }

void CUnstructuredSimulation::editSelected(qint64 viewId)
{
    const QVector<ISelectable*> list = selected(viewId, getId(), -1);
    // Tested again here, so a call made without canEditSelected does nothing when no selectable or
    // several are selected.
    if (list.size() == 1)
        emit SelectableManager()->SignalSelectableDoubleClicked(list);
}

bool CUnstructuredSimulation::canDeleteSelected(qint64 viewId)
{
    const QVector<ISelectable*> list = selected(viewId, getId(), -1);
    if (list.isEmpty())
        return false;
    // A selection may be deleted only when it is of one kind. deleteSelected does not repeat this
    // test: with blocks in a mixed selection it passes on the blocks alone.
    const qint64 first = list.first()->getMask();
    return std::all_of(list.begin(), list.end(), [&](ISelectable* s) { return s->getMask() == first; });
}

bool CUnstructuredSimulation::canDuplicateSelected(qint64 viewId)
{
    // The mask is 1 + 4 + 8 + 16 = 29 and has to cover the same kinds that duplicateSelected
    // copies; faces and streamlines are in neither.
    return !selected(viewId, getId(), kBlockMask + kCoordinateMask + kIsoMask + kExtremeMask).isEmpty();
}

bool CUnstructuredSimulation::canTransformSelected(qint64 viewId)
{
    return !getSelectedItemsSelectables(viewId).isEmpty();
}

void CUnstructuredSimulation::deleteSelected(qint64 viewId)
{
    if (viewId == -1) {
        // Each view is a call of its own, so the question can appear once per view, and declining
        // it in one does not stop the others.
        for (qint64 view : SimulationManager()->getSimulationViewIdList(getId()))
            deleteSelected(view);
        return;
    }
    // Taken before the question because this object may be gone afterwards; the code after the
    // answer uses only local values.
    const qint64 simulationId = getId();
    // The question runs an event loop, in which a timer or a run's refresh
    // may take blocks away or close the case: the blocks are kept by item id.
    QVector<qint64> blocks;
    for (ISelectable* s : getSelectedItemsSelectables(viewId))
        blocks.append(s->getItemId());
    if (!blocks.isEmpty()) {
        // Without a user interface nobody can confirm, so the blocks stay.
        IDocumentGui* gui = DocumentGui();
        if (!gui
            || !gui->askQuestion(IDocumentGui::SQuestion{
                IDocumentGui::ICON_WARNING, QStringLiteral("Delete Items"),
                QStringLiteral("Would you like to delete the selected items from the simulation? [%1 items selected]")
                    .arg(blocks.size())}))
            return;
        SelectionDeletion::removeItems(simulationId, blocks);
        return;
    }
    SelectionDeletion::removeSelected(viewId, simulationId);
}

void CUnstructuredSimulation::duplicateSelected(qint64 viewId)
{
    const qint64 simulationId = getId();
    // The display items first: copying blocks adds selectables to the view.
    const QVector<ISelectable*> items = selected(viewId, simulationId, kCoordinateMask + kIsoMask + kExtremeMask);
    for (qint64 id : getCompactItemIdList(getSelectedItemsSelectables(viewId)))
        duplicateItem(id, false);
    // These pointers were collected before the blocks were copied, so each is looked up again
    // before it is used.
    for (ISelectable* s : items)
        if (SelectableManager()->isFound(s))
            s->createDuplicate(viewId, -1);
    refreshViews();
}

void CUnstructuredSimulation::transformSelected(QVector<ISelectable*> selectables, CTransform transform,
                                                bool compose)
{
    // Works on the selectables passed in, not on the current selection. An id whose item no longer
    // exists is skipped, and the views are refreshed once after the last item.
    for (qint64 id : getCompactItemIdList(selectables))
        if (CItem* item = getItem(id, -1))
            item->transformItem(transform, compose);
    refreshViews();
}
