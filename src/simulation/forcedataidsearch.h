// The variables a force filter reads from a simulation: pressure, U, V, W,
// temperature and the factor "nf", each found by its usual names.
#pragma once

#include <QVector>

// Six variable ids in the order above, -1 for one the simulation lacks. Each
// entry tries its names in turn ("P" then "P[Q]", "T" then "T[Q]"); a name
// counts at the cell centres first, else at the nodes, and "nf" only at the
// cell centres.
QVector<qint64> searchForceDataIdList(qint64 simulationId);
