// CDerivedVariableBuilder adds a simulation's derived flow variables to the
// variable registry: the reference constants, the formula variables ending in
// "[Q]" from conserved or from stored primitive variables, the velocity and
// momentum vectors and the velocity-gradient variables.
#pragma once

#include "core/coreenums.h"
#include "core/ivector3d.h"

#include <QString>
#include <QStringList>
#include <QVector>

class CVariableManager;
class ISimulation;

// Creates one reference constant of the simulation (formula: the value with 12
// significant digits, with the note) unless a constant of that name exists; an
// existing one keeps its formula and note.
void ensureConstantVariable(CVariableManager* manager, qint64 simulationId, const QString& name,
                            const QString& note, double value);

class CDerivedVariableBuilder
{
public:
    // The quantities a stored mean-flow variable can stand for.
    enum NativeRole_e
    {
        RoleNone = -1,
        RoleU = 0,
        RoleV,
        RoleW,
        RoleMach,
        RoleP,
        RoleT,
        RoleR,
        RoleCount
    };

    explicit CDerivedVariableBuilder(ISimulation* simulation);

    void buildFromConservedVariables(const QString& prefix);
    void buildFromNativeScalars();
    void createGradientScalarVariables(const QString& prefix, VariablePosition_e position,
                                       const IVector3D& velocityIds);
    void ensureGasPropertyVariables();
    void ensureFreeStreamVariables();

    // The role a stored variable's name gives it: "quantity@source[;more]"
    // with a mean-flow source; RoleNone for every other name.
    static NativeRole_e nativeScalarRole(const QString& name);
    static bool isMeanFlowSource(const QString& source);

private:
    // Builds a formula from a template: "%1" to "%9" are replaced in one pass
    // by the arguments (a variable reference "<name>" where the template
    // brackets the placeholder, else a fixed sub-expression).
    static QString fillTemplate(const QString& pattern, const QStringList& arguments);

    // The derivation step, in parts. Looks the name up at the position or
    // makes a new formula variable there.
    long long lookUpOrCreate(const QString& name, VariablePosition_e position);
    void setNameAndMark(long long id, const QString& name);
    // Input list and formula; a variable of another kind is left as it is.
    void setInputsAndFormula(long long id, const QVector<long long>& inputs, const QString& formula);
    long long derive(const QString& name, VariablePosition_e position, const QVector<long long>& inputs,
                     const QString& formula);

    // The reference of a variable in a formula: "<name>".
    QString ref(long long id) const;
    long long searchConstant(const QString& name) const;
    // Seeds each named constant with the value of the same index; the note
    // goes with them only when the values are assumed.
    void seedConstants(const QStringList& names, const QVector<double>& values, bool assumed,
                       const QString& assumedNote);
    // Finds a vector by name at the position or makes one of the components.
    void ensureVector(const QString& name, VariablePosition_e position, const IVector3D& componentIds);

    ISimulation* m_simulation;
    qint64 m_simulationId;
    CVariableManager* m_manager;
};
