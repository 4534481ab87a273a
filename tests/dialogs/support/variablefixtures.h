// Variables for the dialog tests, made as the simulations and the expression
// dialog make them, and a lookup of tree rows by their text.
#pragma once

#include "variables/expressionvariable.h"
#include "variables/variable.h"

#include <QTreeWidget>

// A variable read from solution files.
inline IVariable* nativeVariable(qint64 simulationId, const QString& name,
                                 VariablePosition_e position = POSITION_NODES)
{
    auto* variable = new IVariable(simulationId, true);
    variable->setName(name);
    variable->setPosition(position);
    variable->setIsUserDefined(false);
    return variable;
}

// A calculated variable over the candidate variables.
inline CExpressionVariable* formulaVariable(qint64 simulationId, const QString& name, const QString& formula,
                                            const QVector<long long>& candidates, bool userDefined = true)
{
    auto* variable = new CExpressionVariable(simulationId, true);
    variable->setName(name);
    variable->setIsUserDefined(userDefined);
    variable->m_CandidateIdList = candidates;
    variable->setFormula(formula, false, false);
    return variable;
}

// The first row, at any depth, whose column-0 text is the text; null when none.
inline QTreeWidgetItem* findRow(QTreeWidget* tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}
