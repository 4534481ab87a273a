// searchForceDataIdList: the force filters' inputs looked up by name.
#include "simulation/forcedataidsearch.h"

#include "core/coreenums.h"
#include "variables/variablemanager.h"

#include <QStringList>

// Resolves each entry to one variable id by trying its names from left to right, and returns the
// ids by position for the force filters to store.
QVector<qint64> searchForceDataIdList(qint64 simulationId)
{
    const QStringList candidates = {QStringLiteral("P,P[Q]"), QStringLiteral("U"), QStringLiteral("V"),
                                    QStringLiteral("W"), QStringLiteral("T,T[Q]"), QStringLiteral("nf")};
    QVector<qint64> ids;
    for (const QString& entry : candidates) {
        qint64 found = -1;
        for (const QString& name : entry.split(QLatin1Char(','))) {
            const qint64 cells = VariableManager()->searchVariable(simulationId, name, POSITION_CELL_CENTERS);
            const qint64 nodes = name == QLatin1String("nf")
                                     ? -1
                                     : VariableManager()->searchVariable(simulationId, name, POSITION_NODES);
            // Cell centres win: cells 12 and nodes 40 give 12, cells -1 and nodes 40 give 40.
            found = cells != -1 ? cells : nodes;
            // Name order outranks position, so "P" at the nodes beats "P[Q]" at the cell centres.
            if (found != -1)
                break;
        }
        // A miss is appended too, so W stays at index 3 even when V is absent.
        ids.append(found);
    }
    return ids;
}
