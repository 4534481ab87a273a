// Name resolution of a formula against a calculated variable's references.
#include "expressionnames.h"

#include "expressionvariable.h"
#include "variablemanager.h"

// Translates a reference written in a formula into its index in the caller's reference list, which
// becomes the compiled name's slot. It keeps only the two pointers, so the list and the references
// must outlive the resolver.
CExpressionNames::CExpressionNames(const SExpressionNameList* names, const QVector<QPointF>* references,
                                   bool showSimulation, bool showTime)
    : m_names(names), m_references(references), m_showSimulation(showSimulation), m_showTime(showTime)
{
}

int CExpressionNames::getNameCount() const
{
    return m_references->size();
}

int CExpressionNames::findName(const QString& text, int& rank) const
{
    rank = 0;
    QPointF reference;
    if (!CExpressionVariable::parseVariableToken(text, m_showSimulation, m_showTime, *m_names, reference))
        return -1;
    for (int i = 0; i < m_references->size(); ++i) {
        if ((*m_references)[i] == reference) {
            // Type 1 is reported as rank 1, a vector; other types, and an id the registry does not
            // know, leave rank at 0.
            const IVariable* variable = VariableManager()->getVariable(IVariable::referenceId(reference));
            if (variable && variable->getType() == 1)
                rank = 1;
            return i;
        }
    }
    return -1;
}
