// SelectionDeletion holds the two ways a Plot3D or unstructured document's
// Delete command ends, once the user has agreed: the selected items removed
// from the document, or every selected display item of the view removed.
// Both run under the wait cursor, which is shown before the work starts.
#pragma once

#include <QVector>

class ISelectable;
class ISimulation;

namespace SelectionDeletion {

// Removes the items that the item selectables stand for from the document
// (their ids taken before the wait cursor is shown), then refreshes its views.
void removeItems(ISimulation& simulation, const QVector<ISelectable*>& itemSelectables);
// Removes (and deletes) every selected selectable of the document in the
// view, the view's drawing held meanwhile, then redraws the view.
void removeSelected(qint64 viewId, qint64 simulationId);

} // namespace SelectionDeletion
