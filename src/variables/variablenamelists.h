// Names of the reference constants that simulations seed for their derived
// flow variables: the gas properties and the free-stream values. Each list is
// built fresh on each call; its order pairs a name with the simulation's value.
#pragma once

#include <QStringList>

// "gamma", "Rgas".
QStringList getGasPropertyVariableNameList();
// "Pinf", "Rhoinf", "Vinf".
QStringList getFreeStreamVariableNameList();
