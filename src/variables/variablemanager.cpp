// The registry of variables, its naming rules and its change propagation.
#include "variablemanager.h"

#include "derivedsolutionfactory.h"
#include "formulavaluescache.h"
#include "gradientfieldcache.h"

#include "expressionvariable.h"
#include "solutionvariablelookup.h"
#include "variable.h"
#include "variablehost.h"

#include "model/solutionmanager.h"

#include <algorithm>

// Keeps the variables of all simulations in one list sorted by id, deletes them, and carries
// changes and removals on to the variables derived from them. The first call of the accessor
// builds the shared instance, whose constructor installs the lookup and the factory that the
// solution registry relies on. Additions append with an id above the last, which keeps the binary
// search valid. A change and a removal both collect the descendants first, then drop the cached
// values of the whole group, and only then touch the variables.
CVariableManager* VariableManager()
{
    static CVariableManager manager;
    return &manager;
}

CVariableManager::CVariableManager()
{
    // The solution registry below asks about variables through this lookup.
    setSolutionVariableLookup(SolutionVariableLookup());
    // It builds the solutions of variables computed from others.
    setDerivedSolutionFactory(DerivedSolutionFactory());
}

CVariableManager::~CVariableManager()
{
    // Withdrawn only if it is still the one the constructor installed; a different lookup set
    // since then stays in place.
    if (solutionVariableLookup() == SolutionVariableLookup())
        setSolutionVariableLookup(nullptr);
    if (derivedSolutionFactory() == DerivedSolutionFactory())
        setDerivedSolutionFactory(nullptr);
    // At process exit the layers above may already be gone: the variables
    // deleted here must not reach them.
    setVariableHost(nullptr);
    // The member list is emptied before the deletions, so a lookup made by a variable's destructor
    // finds nothing instead of a pointer already deleted.
    const QVector<IVariable*> variables = m_variables;
    m_variables.clear();
    for (IVariable* variable : variables)
        delete variable;
}

// The manager owns the variable from here on and deletes it on removal or at exit. An id it
// already had is overwritten.
long long CVariableManager::addVariable(IVariable* variable)
{
    const long long id = generateId();
    variable->setId(id);
    m_variables.append(variable);
    return id;
}

long long CVariableManager::generateId() const
{
    // The list is in ascending id order (addVariable): its last is the largest.
    return m_variables.isEmpty() ? 1 : m_variables.last()->getId() + 1;
}

int CVariableManager::getIndex(long long id) const
{
    if (id == -1)
        return -1;
    // Every variable is appended with an id above all others and removals
    // keep the order, so the list is sorted by id: a binary search finds it
    // (the dependency walks ask for every variable's parents, many times).
    const auto found = std::lower_bound(m_variables.cbegin(), m_variables.cend(), id,
                                        [](const IVariable* variable, long long wanted) {
                                            return variable->getId() < wanted;
                                        });
    // The search gives the first id not below the wanted one: among 1, 2, 5, asking for 3 lands on
    // 5, and the comparison turns that into -1.
    if (found == m_variables.cend() || (*found)->getId() != id)
        return -1;
    return int(found - m_variables.cbegin());
}

IVariable* CVariableManager::getVariable(long long id) const
{
    const int index = getIndex(id);
    return index < 0 ? nullptr : m_variables[index];
}

void CVariableManager::removeVariable(long long id)
{
    IVariable* variable = getVariable(id);
    if (!variable)
        return;
    const QVector<long long> descendants = variable->getChildrenVariableIdList(true);
    invalidateGradientFields(id, descendants);
    // The descendants go in the reverse of their listed order and the variable itself last, so it
    // outlives everything derived from it.
    QVector<long long> order(descendants.crbegin(), descendants.crend());
    order.append(id);
    for (long long removeId : order) {
        // Looked up anew in each round, because a removal shifts the indexes behind it.
        const int index = getIndex(removeId);
        if (index < 0)
            continue;
        IVariable* removed = m_variables[index];
        removed->clearDrawableUsage();
        // Ids can come back: after the variable with the highest id is removed, the next one added
        // gets the same id and would inherit a pin left here.
        m_pinnedPositions.remove(removeId);
        m_variables.remove(getIndex(removeId));
        delete removed;
    }
}

void CVariableManager::invalidateGradientFields(long long id, const QVector<long long>& ids)
{
    QVector<long long> all = ids;
    all.append(id);
    GradientFieldCache().invalidateVariables(all);
    FormulaValuesCache().invalidateVariables(all);
    // Derived solutions of these variables give other values from now on.
    SolutionManager()->noteSolutionsChanged();
    if (IVariableHost* host = variableHost())
        host->invalidateGradientFields(all);
}

long long CVariableManager::searchVariable(QByteArray identification, long long ownSimulationId) const
{
    if (identification.isEmpty())
        return -1;
    if (ownSimulationId != -1)
        for (const IVariable* variable : m_variables)
            if (variable->getSimulationId() == ownSimulationId
                && variable->isMatchIdentification(identification, ownSimulationId))
                return variable->getId();
    // This pass covers every simulation and compares the whole identification; the lowest id wins
    // when several match.
    for (const IVariable* variable : m_variables)
        if (variable->isMatchIdentification(identification))
            return variable->getId();
    return -1;
}

long long CVariableManager::searchVariable(long long simulationId, QString name, VariablePosition_e position) const
{
    for (const IVariable* variable : m_variables)
        if (variable->getSimulationId() == simulationId && variable->getName() == name
            && variable->getPosition() == position)
            return variable->getId();
    return -1;
}

IVariable* CVariableManager::getHoleVariable(long long simulationId, VariablePosition_e position) const
{
    for (IVariable* variable : m_variables)
        if (variable->getIsHoleVariable() && variable->getSimulationId() == simulationId
            && variable->getPosition() == position)
            return variable;
    return nullptr;
}

void CVariableManager::variableChanged(long long id)
{
    // A call made while a change is being carried on returns at once, so storing a formula in the
    // loop below cannot start another walk.
    if (m_propagating)
        return;
    m_propagating = true;
    m_propagatingId = id;
    QVector<long long> descendants;
    if (IVariable* variable = getVariable(id))
        descendants = variable->getChildrenVariableIdList(true);
    // Done before the loop, so that formulas stored again and drawables updated there do not pick
    // up values cached before the change.
    invalidateGradientFields(id, descendants);
    // The loop refreshes descendants only; the changed variable's own range and drawables are not
    // handled in it.
    for (long long childId : descendants) {
        IVariable* child = getVariable(childId);
        if (!child)
            continue;
        if (child->getIsExpression()) {
            // Store the formula again with its own flags, so that its references
            // and compiled form follow the changed parent.
            if (auto* expression = dynamic_cast<CExpressionVariable*>(child)) {
                const bool showSimulation = expression->getShowSimulation();
                const bool showTime = expression->getShowTime();
                expression->setFormula(expression->getFormula(showSimulation, showTime), showSimulation, showTime);
            }
        }
        child->clearRange();
        child->updateDrawables();
    }
    m_propagating = false;
    m_propagatingId = -1;
}

QVector<long long> CVariableManager::getVariableIdList(long long simulationId, bool includeShared) const
{
    QVector<long long> native, others;
    for (const IVariable* variable : m_variables) {
        const QVector<long long> simulations = variable->getSimulationIdList();
        // A variable counts as a simulation's own only if its list names no other: one listing 3
        // and 7 gets -1 here, and is returned for 3 only when includeShared is set.
        const long long own = simulations.size() == 1 ? simulations[0] : -1;
        if (own == simulationId || (includeShared && simulations.contains(simulationId)))
            (variable->getIsNative() ? native : others).append(variable->getId());
    }
    return native + others;
}

void CVariableManager::clearSimulationVariables(long long simulationId)
{
    // The ids are a snapshot. Removing one may take later ones along as descendants, and
    // removeVariable ignores an id that is gone. Variables that combine this simulation with
    // others go too.
    for (long long id : getVariableIdList(simulationId, true))
        removeVariable(id);
}

void CVariableManager::clearUnusedVariables(long long simulationId)
{
    IVariableHost* host = variableHost();
    for (long long id : getVariableIdList(simulationId, false)) {
        // An earlier round may have removed this one as a descendant, hence the null test.
        const IVariable* variable = getVariable(id);
        // Without a host no solution is known, so every native variable in the list is removed.
        if (variable && variable->getIsNative() && !(host && host->hasSolution(id, simulationId)))
            removeVariable(id);
    }
}

bool CVariableManager::isValidName(long long variableId, QString name, long long simulationId,
                                   VariablePosition_e position) const
{
    if (name.isEmpty())
        return false;
    // The characters '<', '>' and '@' delimit references in formula text, so a name holding one
    // would make such a reference ambiguous.
    for (QChar c : {QChar(' '), QChar('.'), QChar('<'), QChar('>'), QChar('@')})
        if (name.contains(c))
            return false;
    // A registered variable is judged by its own simulation and position; the arguments count only
    // for an id that is not registered, such as -1.
    if (const IVariable* own = getVariable(variableId)) {
        simulationId = own->getSimulationId();
        position = VariablePosition_e(own->getPosition());
    }
    for (const IVariable* other : m_variables) {
        if (other->getId() == variableId || other->getSimulationId() != simulationId || other->getName() != name)
            continue;
        // A constant clashes with a namesake at any position, and the other way round. Two
        // variables that are not constants may share a name if their positions differ.
        if (position == POSITION_CONSTANT || other->getPosition() == position
            || other->getPosition() == POSITION_CONSTANT)
            return false;
    }
    return true;
}

void CVariableManager::pinVariablePosition(long long id, VariablePosition_e position)
{
    IVariable* variable = getVariable(id);
    if (!variable)
        return;
    m_pinnedPositions.insert(id, position);
    variable->setPosition(position);
}

bool CVariableManager::getPinnedPosition(long long id, VariablePosition_e& position) const
{
    const auto pinned = m_pinnedPositions.constFind(id);
    // The caller's position is left as it was when there is no pin.
    if (pinned == m_pinnedPositions.constEnd())
        return false;
    position = *pinned;
    return true;
}
