// Which parents of a computed solution are read as vectors: those whose
// variable, named by the computed variable's matching reference, is a vector.
#pragma once

#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QByteArray>

inline QByteArray parentVectorFlags(const IVariable* variable, long long parentCount)
{
    QByteArray flags(int(parentCount), 0);
    const QVector<QPointF> references = variable ? variable->getReferences() : QVector<QPointF>();
    if (references.size() != parentCount)
        return flags;
    for (int i = 0; i < parentCount; ++i) {
        const long long id = IVariable::referenceId(references[i]);
        if (id == -1 || VariableManager()->getIndex(id) < 0)
            continue;
        const IVariable* parent = VariableManager()->getVariable(id);
        flags[i] = parent && parent->getType() == 1 ? 1 : 0;
    }
    return flags;
}
