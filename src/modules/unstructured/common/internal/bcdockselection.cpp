// bcdock: the selections kept per simulation and the work on the selected
// faces that the BC docks share.
#include "modules/unstructured/common/internal/bcdockselection.h"

#include "dialogs/colormapdialog.h"
#include "dialogs/messageboxes.h"
#include "modules/unstructured/common/unstructuredbcselectable.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/widgetmanager.h"

#include <QCoreApplication>

namespace bcdock {

namespace {
// The translation context is fixed to "CBCDataDock". Texts looked up under another context would
// not find the translations filed there.
QString tr(const char* text)
{
    return QCoreApplication::translate("CBCDataDock", text);
}

// A null simulation, an unknown item and an item of another type all end in null, so callers have
// one case to check.
const CUnstructuredBlock* blockOf(const ISimulation* simulation, qint64 blockId)
{
    return simulation ? dynamic_cast<const CUnstructuredBlock*>(simulation->getItem(blockId, -1)) : nullptr;
}
} // namespace

QString parameterText(double value)
{
    // Exact comparison works for both markers because they are assigned as constants and not
    // computed. They must be tested before the formatting, or kMixed would appear as
    // -1.79769e+308.
    if (value == kUnset)
        return QString();
    if (value == kMixed)
        return QStringLiteral("-Multiple-");
    // Six significant digits: 0.123456789 is shown as 0.123457.
    return QString::number(value, 'g', 6);
}

qint64 bcIdOf(const ISelectable* selectable)
{
    const auto* face = dynamic_cast<const CUnstructuredBCSelectable*>(selectable);
    return face ? face->getBCId() : -1;
}

bool selectionOf(const QVector<ISelectable*>& selectables, qint64 simulationId, Selection& selection)
{
    // Collected in a local first, so that an unsuitable entry halfway through the list leaves the
    // caller's selection as it was. An empty list passes the test and gives an empty selection.
    Selection made;
    for (ISelectable* selectable : selectables) {
        if (!selectable || selectable->getMask() != 2 || selectable->getSimulationId() != simulationId)
            return false;
        made.append({selectable->getItemId(), bcIdOf(selectable)});
    }
    selection = made;
    return true;
}

void CSelectionMemory::store(qint64 simulationId, const Selection& selection)
{
    // The two lists run in parallel: the selection at an index belongs to the simulation id at the
    // same index. Storing again replaces the selection in place, so the order of first stores is
    // kept.
    const int at = m_simulationIdList.indexOf(simulationId);
    if (at >= 0) {
        m_selectionList[at] = selection;
    } else {
        m_simulationIdList.append(simulationId);
        m_selectionList.append(selection);
    }
}

// Overwrites the caller's selection in both cases. True with an empty selection is possible when
// an empty one was stored.
bool CSelectionMemory::recall(qint64 simulationId, Selection& selection) const
{
    const int at = m_simulationIdList.indexOf(simulationId);
    selection = at >= 0 ? m_selectionList.at(at) : Selection();
    return at >= 0;
}

bool CSelectionMemory::drop(qint64 simulationId, const SBCReference& face)
{
    const int at = m_simulationIdList.indexOf(simulationId);
    // The face is looked up only if the simulation has an entry, since index -1 must not reach the
    // list. One value below 0 then covers both an unknown simulation and an unknown face.
    const int position = at >= 0 ? m_selectionList[at].indexOf(face) : -1;
    if (position < 0)
        return false;
    m_selectionList[at].remove(position);
    // Both lists lose the same index, or the later ids would point at the wrong selections. After
    // the last face is dropped, recall() returns false for this simulation.
    if (m_selectionList[at].isEmpty()) {
        m_simulationIdList.remove(at);
        m_selectionList.remove(at);
    }
    return true;
}

void CSelectionMemory::clear()
{
    m_simulationIdList.clear();
    m_selectionList.clear();
}

// The manager lists the faces of the whole block, so the BC id has to pick the right one. The
// first match is returned.
ISelectable* faceOf(qint64 viewId, qint64 simulationId, const SBCReference& reference)
{
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(viewId, simulationId, reference.blockId, 2))
        if (bcIdOf(selectable) == reference.bcId)
            return selectable;
    return nullptr;
}

void applyTransparency(qint64 viewId, qint64 simulationId, const Selection& selection, int transparency)
{
    if (viewId == -1)
        return;
    // Each reference is matched against all faces of its block, and every match is changed, not
    // just the first. A transparency of 30 gives an opacity of 70.
    for (const SBCReference& reference : selection)
        for (ISelectable* selectable :
             SelectableManager()->getItemSelectableList(viewId, simulationId, reference.blockId, 2))
            if (bcIdOf(selectable) == reference.bcId)
                selectable->setAlphaValue(100 - transparency, false);
    // One refresh after the loop covers all changed faces, instead of a redraw per face.
    WidgetManager()->refreshView(viewId, false, true);
}

void runColormapDialog(qint64 viewId, qint64 simulationId, ISelectable* face)
{
    // The dialog is given the view and the simulation but not the face, so the face has to be
    // selected before the dialog is set up.
    SelectableManager()->selectOnly(viewId, simulationId, face);
    CColormapDialog dialog(nullptr);
    dialog.setViewSimulationId(viewId, simulationId, true);
    dialog.exec();
}

QString titleText(const ISimulation* simulation, const Selection& selection)
{
    // A single selection whose block no longer exists leaves this branch without a return and ends
    // at the "Not Selected" text below.
    if (simulation && selection.size() == 1) {
        if (const CUnstructuredBlock* block = blockOf(simulation, selection.first().blockId))
            // The label shows rich text: a name is shown as it is written.
            return tr("Boundary: %1").arg(block->getBCName(selection.first().bcId).toHtmlEscaped());
    } else if (simulation && selection.size() > 1) {
        return tr("Boundary: <a href='show'>Multiple Selection</a>");
    }
    return tr("Boundary: Not Selected");
}

void showSelectedNames(QWidget* parent, const ISimulation* simulation, const Selection& selection)
{
    if (!simulation)
        return;
    QStringList names;
    // A reference whose block is gone is left out of the list. With no names left, the box still
    // opens and shows its heading alone.
    for (const SBCReference& reference : selection)
        if (const CUnstructuredBlock* block = blockOf(simulation, reference.blockId))
            names.append(block->getBCName(reference.bcId));
    CMessageBoxes::information(parent, tr("Selected Items"),
                               tr("Selected Boundary Conditions:\n") + names.join(QLatin1Char('\n')));
}

} // namespace bcdock
