// The walk behind "Select Adjacent": from the block faces selected in a view,
// every visible face of the view reached through faces that share an edge.
// The documents of structured grids (Plot3D blocks, Nubra zones) use it.
#pragma once

#include <QVector>

class ISelectable;

// The selected selectables of the kind (a mask) in the view, followed, in
// the order the walk finds them, by every visible selectable of that kind
// adjacent to one already listed (CSurfaceSelectable::isAdjacent); hidden
// faces are neither added nor walked through. Empty when none is selected.
// Faces whose node boxes lie apart are not asked.
QVector<ISelectable*> collectAdjacentFaces(qint64 viewId, qint64 simulationId, qint64 faceMask);
