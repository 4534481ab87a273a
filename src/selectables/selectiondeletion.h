// SelectionDeletion holds the two ways a Plot3D or unstructured document's
// Delete command ends, once the user has agreed: the selected items removed
// from the document, or every selected display item of the view removed.
// Both run under the wait cursor, which is shown before the work starts.
#pragma once

#include <QVector>


namespace SelectionDeletion {

// Removes the items from the document, then refreshes its views; the
// document is looked up again after the wait cursor's repaint, whose event
// loop may have closed it (then nothing is done), and items gone meanwhile
// are passed over.
void removeItems(qint64 simulationId, const QVector<qint64>& itemIds);
// Removes (and deletes) every selected selectable of the document in the
// view, the view's drawing held meanwhile, then redraws the view.
void removeSelected(qint64 viewId, qint64 simulationId);

} // namespace SelectionDeletion
