// CVariableManager is the one registry of every variable of every simulation:
// it numbers and owns them, finds them by id, identification, name or hole
// flag, enforces the naming rules and carries a change or a removal of a
// variable on to everything derived from it. It is used on the GUI thread only.
#pragma once

#include "core/coreenums.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

class IVariable;

class CVariableManager
{
public:
    CVariableManager();
    virtual ~CVariableManager();

    CVariableManager(const CVariableManager&) = delete;
    CVariableManager& operator=(const CVariableManager&) = delete;

    long long addVariable(IVariable* variable);
    long long generateId() const;
    int getIndex(long long id) const;
    // The registered variable of an id, null for -1 or an unknown id.
    IVariable* getVariable(long long id) const;
    const QVector<IVariable*>& getVariables() const { return m_variables; }

    void removeVariable(long long id);
    void invalidateGradientFields(long long id, const QVector<long long>& ids);

    // The variable that saved identification bytes name. With a simulation,
    // as a display of that simulation restores them: its own variables are
    // looked at first and match without its document's identification (see
    // IVariable::isMatchIdentification); any variable matching exactly
    // comes next.
    long long searchVariable(QByteArray identification, long long ownSimulationId = -1) const;
    long long searchVariable(long long simulationId, QString name, VariablePosition_e position) const;
    IVariable* getHoleVariable(long long simulationId, VariablePosition_e position) const;

    void variableChanged(long long id);
    QVector<long long> getVariableIdList(long long simulationId, bool includeShared) const;
    void clearSimulationVariables(long long simulationId);
    void clearUnusedVariables(long long simulationId);

    bool isValidName(long long variableId, QString name, long long simulationId,
                     VariablePosition_e position) const;

    // Pins where a variable's values live: a formula stored for it afterwards
    // keeps this position instead of taking its first parent's, so a formula
    // that names a constant first still lies with its field inputs and is
    // found there again. The pin ends when the variable is removed.
    void pinVariablePosition(long long id, VariablePosition_e position);
    // The pinned position of a variable; false when it has none.
    bool getPinnedPosition(long long id, VariablePosition_e& position) const;

private:
    bool m_propagating = false;
    long long m_propagatingId = -1;
    // In ascending id order: each is appended with an id above the others.
    QVector<IVariable*> m_variables;
    QMap<long long, VariablePosition_e> m_pinnedPositions;
};

CVariableManager* VariableManager();
