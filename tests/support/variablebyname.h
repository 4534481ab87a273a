// The id of a case's variable found by its name, as the window's lists name
// it; -1 if the case has none of that name. Header-only.
#pragma once

#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QString>

namespace testvariables {

inline qint64 byName(qint64 simulationId, const QString& name)
{
    for (qint64 id : VariableManager()->getVariableIdList(simulationId, false))
        if (const IVariable* v = VariableManager()->getVariable(id); v && v->getName() == name)
            return id;
    return -1;
}

} // namespace testvariables
