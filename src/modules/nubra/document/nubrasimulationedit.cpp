// CNubraSimulation: editing what the user selected in one view: the adjacent
// faces, opening, deleting, duplicating and transforming the selection, the
// queries that enable those actions, and the list of wall conditions. The
// operations open no undo bracket; the actions that call them do.
#include "modules/nubra/document/nubrasimulation.h"

#include "core/documentgui.h"
#include "core/transform.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "modules/nubra/items/zone.h"
#include "selectables/adjacentfaces.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QApplication>
#include <QCursor>
#include <QPair>

#include <algorithm>

namespace {

// One bit for each kind. The masks below are sums of these values, so adding a kind means deciding
// for each of those sums whether it belongs there.
const qint64 kSurfaceKind = 1;
const qint64 kCoordinateSurfaceKind = 2;
const qint64 kEnvelopeKind = 8;
const qint64 kBCKind = 16;
const qint64 kPhantomKind = 32;
const qint64 kFaceKind = 64;
const qint64 kZoneKind = 128;
const qint64 kBodyKind = 256;
const qint64 kFormationKind = 512;
const qint64 kForcingKind = 1024;
const qint64 kIntegratorKind = 2048;
const qint64 kVertexKind = 4096;
// Zones, bodies, formations, phantoms, force overlaps, integrators, vertices.
const qint64 kItemKinds = 8096;
// What an analysed run may delete and duplicate: surfaces, coordinate and
// iso-surfaces, vertices, extreme points and streamlines.
const qint64 kAnalysisKinds = 1 + 2 + 4 + 4096 + 8192 + 524288;
// Added to kAnalysisKinds while the case is not an analysis: envelopes, conditions, phantoms,
// zones, bodies, formations and integrators. Faces (64) and force overlaps (1024) are in neither
// sum, so they alone never enable duplicating.
const qint64 kCaseOnlyDuplicateKinds = 8 + 16 + 32 + 128 + 256 + 512 + 2048;

const QString kDeleteTitle = QStringLiteral("Delete Items");

QVector<ISelectable*> selected(qint64 viewId, qint64 simulationId, qint64 kinds)
{
    return SelectableManager()->getSelectedSelectableList(viewId, simulationId, kinds);
}

bool anyOfKind(const QVector<ISelectable*>& list, qint64 kind)
{
    // Compares the kind as a whole value; an empty list gives false.
    return std::any_of(list.begin(), list.end(), [kind](ISelectable* s) { return s->getMask() == kind; });
}

// The one kind all entries share, or -1 when they differ (or there are none).
qint64 commonKind(const QVector<ISelectable*>& list)
{
    // Two zones (128, 128) give 128, a zone and a body (128, 256) give -1. The result -1 can't be
    // mistaken for a kind, as kinds are single positive bits.
    if (list.isEmpty())
        return -1;
    const qint64 kind = list.first()->getMask();
    for (ISelectable* s : list)
        if (s->getMask() != kind)
            return -1;
    return kind;
}

} // namespace

// ---- Questions ----------------------------------------------------------------

// Through the user interface, which also answers when no one can (No).
bool CNubraSimulation::ask(const QString& title, const QString& text)
{
    // Having no interface counts as No, so deleteSelected then leaves the selected items alone.
    IDocumentGui* gui = DocumentGui();
    if (!gui)
        return false;
    IDocumentGui::SQuestion question;
    question.icon = IDocumentGui::ICON_WARNING;
    question.title = title;
    question.text = text;
    return gui->askQuestion(question);
}

// ---- Selection -----------------------------------------------------------------

QVector<ISelectable*> CNubraSimulation::getSelectedItemsSelectables(qint64 viewId)
{
    // The mask is 32 + 128 + 256 + 512 + 1024 + 2048 + 4096 = 8096. Faces (64) are not in it, so a
    // selected face does not count as a selected item.
    return selected(viewId, getId(), kItemKinds);
}

void CNubraSimulation::selectAdjacent(qint64 viewId)
{
    // When no adjacent faces are found the selection is kept, not cleared.
    const QVector<ISelectable*> chain = collectAdjacentFaces(viewId, getId(), kFaceKind);
    if (!chain.isEmpty())
        SelectableManager()->selectOnly(viewId, getId(), chain);
}

void CNubraSimulation::editSelected(qint64 viewId)
{
    if (!canEditSelected(viewId))
        return;
    // Sends the whole selection as if it had been double-clicked. The check above has made sure
    // that it is of one kind, and of a kind that can be edited.
    emit SelectableManager()->SignalSelectableDoubleClicked(selected(viewId, getId(), -1));
}

QVector<qint64> CNubraSimulation::getWallSelectableIdList(qint64 viewId)
{
    QVector<qint64> ids;
    // Goes through all conditions of the view, selected or not, and returns ids of selectables,
    // not of the conditions themselves.
    for (ISelectable* s : SelectableManager()->getSelectableList(viewId, getId(), kBCKind, false)) {
        auto* bc = dynamic_cast<CNubraBCSelectable*>(s);
        if (bc && bc->getBCType() == NUBRA_BC_WALL)
            ids.append(s->getId());
    }
    return ids;
}

// ---- Queries -------------------------------------------------------------------

bool CNubraSimulation::canEditSelected(qint64 viewId)
{
    const QVector<ISelectable*> list = selected(viewId, getId(), -1);
    // One selectable of these kinds refuses the whole selection, whatever else is in it.
    for (ISelectable* s : list) {
        const qint64 kind = s->getMask();
        if (kind == kFaceKind || kind == 16384 || kind == 32768 || kind == 65536 || kind == 131072)
            return false;
    }
    const qint64 kind = commonKind(list);
    if (kind == -1)
        return false;
    // Zones, bodies and formations may be edited several at a time, anything else only alone:
    // three zones pass, two conditions do not, one condition does.
    if (kind == kZoneKind || kind == kBodyKind || kind == kFormationKind)
        return true;
    return list.size() == 1;
}

bool CNubraSimulation::canDeleteSelected(qint64 viewId)
{
    // The selection must be of one kind; an empty or mixed one gives -1 and is refused. Faces are
    // refused as well.
    const qint64 kind = commonKind(selected(viewId, getId(), -1));
    if (kind == -1 || kind == kFaceKind)
        return false;
    if (!isAnalysis())
        return true;
    // True when the kind's bit is part of the mask. A streamline (524288) passes, while a
    // condition gives 16 & mask = 0, which differs from 16, and is refused.
    return (kind & kAnalysisKinds) == kind;
}

bool CNubraSimulation::canDuplicateSelected(qint64 viewId)
{
    // One selectable of an accepted kind is enough here, so a mixed selection passes, unlike in
    // canDeleteSelected.
    const qint64 accepted = isAnalysis() ? kAnalysisKinds : kAnalysisKinds | kCaseOnlyDuplicateKinds;
    return !selected(viewId, getId(), accepted).isEmpty();
}

bool CNubraSimulation::canTransformSelected(qint64 viewId)
{
    if (isAnalysis())
        return false;
    // Force overlaps and integrators are items too but are not in this mask, so selecting only
    // those does not enable transforming.
    return !selected(viewId, getId(), kPhantomKind | kZoneKind | kBodyKind | kFormationKind | kVertexKind).isEmpty();
}

// ---- Delete --------------------------------------------------------------------

void CNubraSimulation::deleteSelected(qint64 viewId)
{
    // Each view is handled by a call of its own, so the questions below are asked separately for
    // each view that has selected items.
    if (viewId == -1) {
        // Views of -1 stand for "every view" and are not views of their own.
        for (qint64 view : SimulationManager()->getSimulationViewIdList(getId()))
            if (view != -1)
                deleteSelected(view);
        return;
    }
    // Kept as a local copy because the case may be closed during an event loop: caseGone must be
    // able to ask for it without touching this object.
    const qint64 simulationId = getId();
    // The questions and the wait cursor's repaint run event loops, in which a
    // timer or a run's refresh may take selectables away or close the case:
    // the selection is kept by id and looked up again after each of them.
    QVector<qint64> ids = SelectableManager()->convertSelectableToId(getSelectedItemsSelectables(viewId));
    // Looks the ids up afresh on each call and sees ids added later, as it holds the list by
    // reference. Selectables that have gone are missing from the result, so pointers from an
    // earlier call must not be reused.
    const auto current = [&]() { return SelectableManager()->findSelectables(viewId, simulationId, ids); };
    // Takes back the wait cursor when the case is gone, so it may be called only while that cursor
    // is set, and the caller must return at once without using any member.
    const auto caseGone = [simulationId]() {
        if (SimulationManager()->getSimulation(simulationId))
            return false;
        QApplication::restoreOverrideCursor();
        return true;
    };
    // Without selected items there is no question: conditions, envelopes and the remaining
    // selected selectables are removed straight away.
    const int n = ids.size();
    if (n == 0) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        QCoreApplication::processEvents();
        if (caseGone())
            return;
        // Drawing is held back while selectables disappear one by one, and must be released again
        // before the refresh.
        WidgetManager()->blockViewDrawing(viewId, true);
        deleteSelectedBC(viewId);
        deleteSelectedEnvelope(viewId);
        // Read only after conditions and envelopes are deleted, so that it lists what is still
        // selected. Each id is looked up again in the loop because removing one selectable may
        // take others with it.
        const QVector<qint64> shown = SelectableManager()->convertSelectableToId(selected(viewId, simulationId, -1));
        for (qint64 id : shown)
            if (ISelectable* s = SelectableManager()->getSelectable(viewId, simulationId, id))
                SelectableManager()->removeSelectable(s, true);
        WidgetManager()->blockViewDrawing(viewId, false);
        WidgetManager()->refreshView(viewId, false, true);
        QApplication::restoreOverrideCursor();
        return;
    }
    // Asked before the wait cursor is set, so a No can return without anything to undo. The number
    // counts the selected items, not the children that later answers may add.
    if (!ask(kDeleteTitle,
             QStringLiteral("Would you like to delete the selected items from the simulation? [%1 items selected]")
                 .arg(n)))
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::processEvents();
    if (caseGone())
        return;

    // Each question's answer applies to the items still there after it.
    const auto addChildren = [&](qint64 kind) {
        // Goes one level down. The loop runs over its own list, so ids can grow meanwhile, and a
        // child that is already selected is not added twice.
        for (ISelectable* parent : current()) {
            if (parent->getMask() != kind)
                continue;
            for (ISelectable* child : parent->getChildList())
                if (!ids.contains(child->getId()))
                    ids.append(child->getId());
        }
    };
    // Formations must come before bodies: bodies added here are found by the next question. For a
    // formation with two bodies, two Yes answers add first the bodies and then their zones. The
    // question is skipped when no formation is selected.
    const bool formations = anyOfKind(current(), kFormationKind) &&
                            ask(kDeleteTitle, QStringLiteral("Would you like to also delete the bodies and "
                                                             "phantoms inside the formations?"));
    // Needed after each question, even one answered No, since the case may have been closed while
    // it was open. It comes before the answer is used.
    if (caseGone())
        return;
    if (formations)
        addChildren(kFormationKind);
    const bool bodies = anyOfKind(current(), kBodyKind) &&
                        ask(kDeleteTitle, QStringLiteral("Would you like to also delete the zones inside the bodies?"));
    if (caseGone())
        return;
    if (bodies)
        addChildren(kBodyKind);

    // The selectables go with their items: record what to remove first.
    QVector<QPair<qint64, qint64>> entries;
    // Holds plain ids and kinds, so nothing in the list can dangle while items are removed.
    for (ISelectable* s : current())
        entries.append(qMakePair(s->getItemId(), s->getMask()));
    // Removes kind by kind in a fixed order. Force overlaps refer to zones by id and go first,
    // zones go last. Entries of a kind not listed here are passed over.
    for (qint64 kind : {kForcingKind, kIntegratorKind, kVertexKind, kFormationKind, kBodyKind, kPhantomKind, kZoneKind})
        for (const auto& entry : qAsConst(entries))
            if (entry.second == kind)
                removeItem(entry.first, -1);
    refreshViews();
    QApplication::restoreOverrideCursor();
}

void CNubraSimulation::deleteSelectedBC(qint64 viewId)
{
    // All pairs are collected before the first condition is deleted, because deleting takes away
    // the selectables the loop is reading.
    QVector<QPair<qint64, qint64>> pairs;
    for (ISelectable* s : selected(viewId, getId(), kBCKind)) {
        auto* bc = dynamic_cast<CNubraBCSelectable*>(s);
        if (!bc)
            continue;
        // The condition goes from every occurrence of the zone, under the same condition id. If
        // two occurrences are selected, both lead to the same pairs, and the check keeps each pair
        // once.
        for (CItem* occurrence : getItemOccurrencesList(bc->getItemId(), true)) {
            const QPair<qint64, qint64> pair(occurrence->getItemId(), bc->getBCId());
            if (!pairs.contains(pair))
                pairs.append(pair);
        }
    }
    // The views are not refreshed here; deleteSelected does that once, after the envelopes and the
    // other selectables are gone too.
    for (const auto& pair : qAsConst(pairs))
        if (auto* zone = dynamic_cast<CZone*>(getItem(pair.first, -1)))
            zone->deleteBC(pair.second);
}

void CNubraSimulation::deleteSelectedEnvelope(qint64 viewId)
{
    // Works as deleteSelectedBC does, but only on the zone that carries the envelope, not on its
    // other occurrences.
    QVector<QPair<qint64, qint64>> pairs;
    for (ISelectable* s : selected(viewId, getId(), kEnvelopeKind)) {
        auto* envelope = dynamic_cast<CNubraEnvelopeSelectable*>(s);
        if (!envelope)
            continue;
        const QPair<qint64, qint64> pair(envelope->getItemId(), envelope->getEnvelopeId());
        if (!pairs.contains(pair))
            pairs.append(pair);
    }
    for (const auto& pair : qAsConst(pairs))
        if (auto* zone = dynamic_cast<CZone*>(getItem(pair.first, -1)))
            zone->deleteEnvelope(pair.second);
}

// ---- Duplicate -----------------------------------------------------------------

void CNubraSimulation::duplicateSelected(qint64 viewId)
{
    // Items take precedence: if even one is selected, only items are duplicated, and selected
    // surfaces, conditions and envelopes are left alone.
    const QVector<qint64> ids = getCompactItemIdList(getSelectedItemsSelectables(viewId));
    if (!ids.isEmpty()) {
        for (qint64 id : ids)
            duplicateItem(id, false);
        return;
    }
    // Each of these four does nothing when none of its kind is selected, so a mixed selection is
    // copied kind by kind.
    duplicateSelectedSurfaces(viewId);
    duplicateSelectedBC(viewId);
    duplicateSelectedEnvelope(viewId);
    duplicateSelectedCoordinateSurfaces(viewId);
}

namespace {

// Copies of the selected display selectables of one kind in the view; a
// single copy is opened and selected alone.
void duplicateDisplaySelectables(qint64 viewId, qint64 simulationId, qint64 kind)
{
    const QVector<ISelectable*> list = selected(viewId, simulationId, kind);
    if (list.isEmpty())
        return;
    // Holds the last copy made. It is used only when one selectable was selected, where the last
    // copy is also the only one.
    ISelectable* copy = nullptr;
    for (ISelectable* s : list)
        copy = s->createDuplicate(viewId, s->getItemId());
    if (list.size() == 1 && copy) {
        copy->doubleClicked();
        SelectableManager()->selectOnly(viewId, simulationId, copy);
    }
    // Only this view is redrawn, since the copies are created in it alone. Conditions and
    // envelopes belong to zones, and their duplication refreshes all views.
    WidgetManager()->refreshView(viewId, false, true);
}

} // namespace

void CNubraSimulation::duplicateSelectedSurfaces(qint64 viewId)
{
    duplicateDisplaySelectables(viewId, getId(), kSurfaceKind);
}

void CNubraSimulation::duplicateSelectedCoordinateSurfaces(qint64 viewId)
{
    duplicateDisplaySelectables(viewId, getId(), kCoordinateSurfaceKind);
}

void CNubraSimulation::duplicateSelectedBC(qint64 viewId)
{
    // Collected before duplicating, so that new conditions can't enter the loop. A condition with
    // several selected selectables is copied once.
    QVector<QPair<qint64, qint64>> pairs;
    for (ISelectable* s : selected(viewId, getId(), kBCKind))
        if (auto* bc = dynamic_cast<CNubraBCSelectable*>(s)) {
            const QPair<qint64, qint64> pair(bc->getItemId(), bc->getBCId());
            if (!pairs.contains(pair))
                pairs.append(pair);
        }
    // Returns before the refresh, so a selection without conditions costs no redraw when
    // duplicateSelected tries each kind in turn.
    if (pairs.isEmpty())
        return;
    for (const auto& pair : qAsConst(pairs))
        if (auto* zone = dynamic_cast<CZone*>(getItem(pair.first, -1)))
            zone->duplicateBC(pair.second);
    refreshViews();
}

void CNubraSimulation::duplicateSelectedEnvelope(qint64 viewId)
{
    // Pairs the zone with the envelope id, because duplicateEnvelope is a method of the zone and
    // needs both.
    QVector<QPair<qint64, qint64>> pairs;
    for (ISelectable* s : selected(viewId, getId(), kEnvelopeKind))
        if (auto* envelope = dynamic_cast<CNubraEnvelopeSelectable*>(s)) {
            const QPair<qint64, qint64> pair(envelope->getItemId(), envelope->getEnvelopeId());
            if (!pairs.contains(pair))
                pairs.append(pair);
        }
    if (pairs.isEmpty())
        return;
    for (const auto& pair : qAsConst(pairs))
        if (auto* zone = dynamic_cast<CZone*>(getItem(pair.first, -1)))
            zone->duplicateEnvelope(pair.second);
    refreshViews();
}

// ---- Transform -----------------------------------------------------------------

void CNubraSimulation::transformSelected(QVector<ISelectable*> selectables, CTransform transform, bool preview)
{
    // Works on the list it is given, not on the selection of a view. Ids whose item no longer
    // exists are skipped.
    for (qint64 id : getCompactItemIdList(selectables))
        if (CItem* item = getItem(id, -1))
            item->transformItem(transform, preview);
    // Runs for a preview too, so that the moved items show at once.
    refreshViews();
}
