// Display groups of variables: how the variable pickers order variables
// (values from files first, then reference constants, other variables,
// gradient quantities and the user's own formulas), and the names by which
// reference constants are recognised.
#pragma once

#include <QStringList>

class IVariable;

// The number of display groups; a group is 0 .. VariableTreeGroupCount - 1.
constexpr int VariableTreeGroupCount = 5;

// 0 native, 1 reference constant, 2 any other (and null), 3 gradient quantity,
// 4 calculated variable defined by the user.
int getVariableTreeGroup(const IVariable* variable);

// "Pinf", "Rhoinf", "Vinf".
QStringList getFreeStreamVariableNameList();
// "gamma", "Rgas".
QStringList getGasPropertyVariableNameList();
