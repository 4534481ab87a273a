// Names of the reference constants.
#include "variablenamelists.h"

// Spells out two fixed name lists; reordering one would pair its names with wrong values.
QStringList getGasPropertyVariableNameList()
{
    return {QStringLiteral("gamma"), QStringLiteral("Rgas")};
}

QStringList getFreeStreamVariableNameList()
{
    return {QStringLiteral("Pinf"), QStringLiteral("Rhoinf"), QStringLiteral("Vinf")};
}
