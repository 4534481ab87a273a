// Display groups of variables and the names of the reference constants.
#include "variablegroups.h"

#include "variable.h"

// Puts a variable into a display group by tests made in a fixed order, where the first that holds
// decides; the two name lists serve the reference constant test.
QStringList getFreeStreamVariableNameList()
{
    return {QStringLiteral("Pinf"), QStringLiteral("Rhoinf"), QStringLiteral("Vinf")};
}

QStringList getGasPropertyVariableNameList()
{
    return {QStringLiteral("gamma"), QStringLiteral("Rgas")};
}

int getVariableTreeGroup(const IVariable* variable)
{
    if (!variable)
        return 2;
    if (variable->getIsNative())
        return 0;
    // Tested before the names and the expression flag, so a user's formula that is also a gradient
    // quantity gets 3, not 4.
    if (variable->getIsGradientScalar())
        return 3;
    const QString name = variable->getName();
    if (getFreeStreamVariableNameList().contains(name, Qt::CaseSensitive)
        || getGasPropertyVariableNameList().contains(name, Qt::CaseSensitive))
        return 1;
    if (variable->getIsExpression() && variable->getIsUserDefined())
        return 4;
    return 2;
}
