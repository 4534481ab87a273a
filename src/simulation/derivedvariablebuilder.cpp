// Derived flow variables of a simulation: reference constants, formula
// variables from conserved or stored primitive variables, vectors and
// velocity-gradient variables.
#include "simulation/derivedvariablebuilder.h"

#include "core/debugger.h"
#include "simulation/simulation.h"
#include "variables/expressionvariable.h"
#include "variables/gradientscalarvariable.h"
#include "variables/variablemanager.h"
#include "variables/variablegroups.h"
#include "variables/vectorvariable.h"

#include <QPair>

#include <algorithm>

namespace {

// Nodes and cell centres are handled in separate passes, so a derived variable takes its field
// inputs from its own position.
const VariablePosition_e kFieldPositions[] = {POSITION_NODES, POSITION_CELL_CENTERS};

// The fixed sub-expressions that fill the unbracketed placeholders.
struct SGasTerms
{
    // These strings carry their own angle brackets, so templates put them in bare placeholders.
    // The constants must be registered under exactly these names for the formulas to find them.
    const QString gamma = QStringLiteral("<gamma>");
    const QString rgas = QStringLiteral("<Rgas>");
    // The parentheses belong to the string: a template that divides by it would otherwise divide
    // by gamma and then subtract 1.
    const QString gammaMinusOne = QStringLiteral("(<gamma> - 1)");
    const QString halfGammaMinusOne = QStringLiteral("0.5 * (<gamma> - 1)");
    // Has no outer parentheses, so it may only fill a placeholder the template wraps, as the
    // exponent in kTotalPowerTemplate does. With gamma 1.4 it is 3.5, and the next one is 2.5.
    const QString gammaOverGammaMinusOne = QStringLiteral("<gamma> / (<gamma> - 1)");
    const QString oneOverGammaMinusOne = QStringLiteral("1 / (<gamma> - 1)");
};

// Isentropic total temperature. For T 300, gamma 1.4 and Mach 2 it gives 300 * (1 + 0.2 * 4) =
// 540.
const QString kTotalTemplate = QStringLiteral("<%1> * (1 + %2 * <%3> * <%3>)");
// The same bracket raised to a power, for total pressure and total density. At Mach 2 and gamma
// 1.4 the bracket is 1.8, so pressure grows by 1.8^3.5, about 7.82, and density by 1.8^2.5, about
// 4.35.
const QString kTotalPowerTemplate = QStringLiteral("<%1> * (1 + %2 * <%3> * <%3>)^(%4)");
const QString kRatioTemplate = QStringLiteral("<%1>/<%2>");
const QString kQuotientTemplate = QStringLiteral("<%1> / <%2>");
// One shape with three uses: temperature from pressure and density, density from pressure and
// temperature, and internal energy when the middle factor is gamma - 1 instead of Rgas.
const QString kGasLawTemplate = QStringLiteral("<%1> / (%2 * <%3>)");
// Speed of sound of an ideal gas: gamma 1.4, Rgas 287 and T 300 give sqrt(120540), about 347.
const QString kSoundSpeedTemplate = QStringLiteral("sqrt(%1 * %2 * <%3>)");
const QString kDynamicPressureTemplate = QStringLiteral("0.5 * <%1> * <%2> * <%2>");
const QString kEnthalpyTemplate = QStringLiteral("<%1> + <%2> / <%3>");
const QString kTotalEnthalpyTemplate = QStringLiteral("<%1> + 0.5 * <%2> * <%2>");
// Only the local pressure is a placeholder; the three reference constants are written in by name,
// so they must exist before this formula is used.
const QString kPressureCoefficientTemplate =
    QStringLiteral("(<%1> - <Pinf>) / (0.5 * <Rhoinf> * <Vinf> * <Vinf>)");

struct SGradientRow
{
    // Passed to the gradient variable, which is told by it which quantity to compute.
    GradientScalarKind_e kind;
    const char* baseName;
};

// createGradientScalarVariables walks this table, so a new row is enough to get another variable.
// The prefix of the data set is put before the base name.
const SGradientRow kGradientRows[] = {
    {GradientScalarQCriterion, "Q-criterion[Q]"},
    {GradientScalarLambda2, "Lambda2[Q]"},
    {GradientScalarVorticity, "Vorticity"},
    {GradientScalarVorticityMagnitude, "VorticityMag[Q]"},
    {GradientScalarHelicity, "Helicity[Q]"},
    {GradientScalarNormalizedHelicity, "HelicityNorm[Q]"},
};

// Matches the letter followed directly by a dash, in either case: "P-static" matches "p", while
// "pressure" does not.
bool hasPrefixDash(const QString& quantity, const QString& letter)
{
    return quantity.startsWith(letter + QLatin1Char('-'), Qt::CaseInsensitive);
}

bool sameText(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

void ensureConstantVariable(CVariableManager* manager, qint64 simulationId, const QString& name,
                            const QString& note, double value)
{
    // An existing constant is left alone, so a value edited by the user survives the next build.
    if (!manager || manager->searchVariable(simulationId, name, POSITION_CONSTANT) != -1)
        return;
    auto* constant = new CExpressionVariable(simulationId, true);
    constant->setName(name);
    // Twelve significant digits without trailing zeros: 1.4 becomes "1.4" and one third becomes
    // "0.333333333333".
    constant->setFormula(QString::number(value, 'g', 12), false, false);
    constant->setWarning(note);
}

// The simulation is dereferenced at once and must not be null. The builder keeps plain pointers
// and deletes neither object, so both have to outlive it.
CDerivedVariableBuilder::CDerivedVariableBuilder(ISimulation* simulation)
    : m_simulation(simulation), m_simulationId(simulation->getId()), m_manager(VariableManager())
{
}

// One pass over the pattern, so text that was put in is not scanned again. A variable whose name
// contains "%1" stays intact, which chained QString::arg calls would not guarantee.
QString CDerivedVariableBuilder::fillTemplate(const QString& pattern, const QStringList& arguments)
{
    QString result;
    result.reserve(pattern.size() + 64);
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const int digit = pattern[i + 1].digitValue();
            // Only one digit is read, hence at most nine arguments. A placeholder without an
            // argument, such as "%3" with two given, is copied as it stands, as is a lone percent
            // sign.
            if (digit >= 1 && digit <= arguments.size()) {
                result += arguments[digit - 1];
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

// Gives the bare name; the brackets come from the template. The name is read at this moment, so a
// variable must be named before a formula that uses it is filled in. An unknown id gives an empty
// string.
QString CDerivedVariableBuilder::ref(long long id) const
{
    const IVariable* variable = m_manager->getVariable(id);
    return variable ? variable->getName() : QString();
}

long long CDerivedVariableBuilder::searchConstant(const QString& name) const
{
    return m_manager->searchVariable(m_simulationId, name, POSITION_CONSTANT);
}

// A variable made here has no name yet, so a second lookup would not find it until setNameAndMark
// has run. The caller must name it before it looks up the same name again.
long long CDerivedVariableBuilder::lookUpOrCreate(const QString& name, VariablePosition_e position)
{
    long long id = m_manager->searchVariable(m_simulationId, name, position);
    if (id == -1)
        id = (new CExpressionVariable(m_simulationId, true))->getId();
    // A formula variable stays where its field inputs are, whatever its
    // formula names first, so that the next build finds it here again.
    const IVariable* variable = m_manager->getVariable(id);
    // A variable of another kind found under this name, such as a stored solution field, is not
    // pinned.
    if (variable && variable->getIsExpression())
        m_manager->pinVariablePosition(id, position);
    return id;
}

// Applied to found variables as well as new ones, so a user variable that already has this name
// loses its user-defined mark.
void CDerivedVariableBuilder::setNameAndMark(long long id, const QString& name)
{
    if (IVariable* variable = m_manager->getVariable(id)) {
        variable->setName(name);
        variable->setIsUserDefined(false);
    }
}

void CDerivedVariableBuilder::setInputsAndFormula(long long id, const QVector<long long>& inputs,
                                                  const QString& formula)
{
    IVariable* variable = m_manager->getVariable(id);
    // A stored variable that happens to carry the derived name keeps its data; later formulas then
    // refer to it by name as they would to the computed one.
    if (!variable || !variable->getIsExpression())
        return;
    auto* expression = dynamic_cast<CExpressionVariable*>(variable);
    if (!expression)
        return;
    // The inputs are assigned first, so they are in place when setFormula runs.
    expression->m_CandidateIdList = inputs;
    expression->setFormula(formula, false, false);
}

// The whole step for one variable whose inputs already exist and are named. Returns the id, so it
// can serve as input to the next one.
long long CDerivedVariableBuilder::derive(const QString& name, VariablePosition_e position,
                                          const QVector<long long>& inputs, const QString& formula)
{
    const long long id = lookUpOrCreate(name, position);
    setNameAndMark(id, name);
    setInputsAndFormula(id, inputs, formula);
    return id;
}

// The component ids matter only when the vector is created; one that is found keeps the components
// it has. A z component of -1 stands for two-dimensional data.
void CDerivedVariableBuilder::ensureVector(const QString& name, VariablePosition_e position,
                                           const IVector3D& componentIds)
{
    long long id = m_manager->searchVariable(m_simulationId, name, position);
    if (id == -1)
        id = (new CVectorVariable(m_simulationId, componentIds, true))->getId();
    if (IVariable* vector = m_manager->getVariable(id))
        vector->setName(name);
}

// Names and values are paired by index, and the shorter list ends the loop. Values reported by the
// solver get an empty note.
void CDerivedVariableBuilder::seedConstants(const QStringList& names, const QVector<double>& values, bool assumed,
                                            const QString& assumedNote)
{
    const QString note = assumed ? assumedNote : QString();
    for (int i = 0; i < names.size() && i < values.size(); ++i)
        ensureConstantVariable(m_manager, m_simulationId, names[i], note, values[i]);
}

void CDerivedVariableBuilder::ensureGasPropertyVariables()
{
    // The order of the values must follow the name list: gamma first, then the gas constant.
    seedConstants(getGasPropertyVariableNameList(), {m_simulation->getGasGamma(), m_simulation->getGasConstant()},
                  m_simulation->getIsGasPropertyAssumed(),
                  QStringLiteral("Seeded with a standard dry-air gas property because the solver did not report a "
                                 "valid one for this run. Edit this constant if you know the actual value."));
}

void CDerivedVariableBuilder::ensureFreeStreamVariables()
{
    // Again paired by index, here as pressure, density and Mach number, so reordering the name
    // list would swap the constants without an error.
    seedConstants(getFreeStreamVariableNameList(),
                  {m_simulation->getFreeStreamPressure(), m_simulation->getFreeStreamDensity(),
                   m_simulation->getFreeStreamMach()},
                  m_simulation->getIsFreeStreamAssumed(),
                  QStringLiteral("Seeded with an assumed free-stream reference value because the solver setup did "
                                 "not report a valid one for this run. Edit this constant if you know the actual "
                                 "value."));
}

void CDerivedVariableBuilder::createGradientScalarVariables(const QString& prefix, VariablePosition_e position,
                                                            const IVector3D& velocityIds)
{
    // Built at nodes only, and only when the simulation can supply gradients; the call for cell
    // centres returns here.
    if (!m_simulation->getIsGradientAvailable() || position != POSITION_NODES)
        return;
    for (const SGradientRow& row : kGradientRows) {
        const QString baseName = QLatin1String(row.baseName);
        const QString name = prefix + baseName;
        const long long id = m_manager->searchVariable(m_simulationId, name, position);
        IVariable* existing = m_manager->getVariable(id);
        if (!existing) {
            // The pointer is not kept: later calls reach the variable through the manager by its
            // name.
            auto* created = new CGradientScalarVariable(m_simulationId, row.kind, velocityIds, true);
            created->setName(name);
        } else if (auto* gradient = existing->getIsGradientScalar()
                                        ? dynamic_cast<CGradientScalarVariable*>(existing)
                                        : nullptr) {
            // The velocity ids may differ from those of the last build, so a found variable is
            // pointed at the current ones instead of a second one being made.
            gradient->reinitialize(row.kind, velocityIds);
            gradient->setName(name);
        } else {
            // The name is taken by a variable of another kind, which is left untouched; the loop
            // goes on with the remaining rows.
            Debugger()->Debug(QStringLiteral("ISimulation: '%1' already exists and is not a gradient scalar - the "
                                             "derived %2 variable is not created for simulation %3")
                                  .arg(name, baseName, QString::number(m_simulationId)),
                              DebugLevelLow, false, false);
        }
    }
}

// Starts from density, momentum and total energy per volume, whose names all carry the prefix. A
// worked point used below: R 2, RU 6, RV 8, RW 0, RE 300 and gamma 1.4.
void CDerivedVariableBuilder::buildFromConservedVariables(const QString& prefix)
{
    const SGasTerms terms;
    for (VariablePosition_e position : kFieldPositions) {
        auto search = [&](const char* name) {
            return m_manager->searchVariable(m_simulationId, prefix + QLatin1String(name), position);
        };
        const long long r = search("R"), ru = search("RU"), rv = search("RV"), rw = search("RW"),
                        re = search("RE");
        // RW is not required, its absence makes the data two-dimensional. A position that lacks
        // one of the others is skipped, and the next is still tried.
        if (r == -1 || ru == -1 || rv == -1 || re == -1)
            continue;
        const bool is3D = rw != -1;

        // Must come before the lookups, which would return -1 for constants not yet created.
        m_simulation->ensureGasPropertyVariables();
        const long long gamma = searchConstant(QStringLiteral("gamma"));
        const long long rgas = searchConstant(QStringLiteral("Rgas"));

        auto name = [&](const char* base) { return prefix + QLatin1String(base); };

        // Group 1: every variable exists and is named before any formula is set.
        QVector<QPair<QString, long long*>> group;
        // The group holds pointers to these locals, and the loop below fills them. In two
        // dimensions w is not in the group and stays -1.
        long long u = -1, v = -1, w = -1, vmag = -1, t = -1, p = -1, c = -1, mach = -1;
        group.append({name("U[Q]"), &u});
        group.append({name("V[Q]"), &v});
        if (is3D)
            group.append({name("W[Q]"), &w});
        group.append({name("Vmag[Q]"), &vmag});
        group.append({name("T[Q]"), &t});
        group.append({name("P[Q]"), &p});
        group.append({name("C[Q]"), &c});
        group.append({name("M[Q]"), &mach});
        for (auto& entry : group)
            *entry.second = lookUpOrCreate(entry.first, position);
        // A separate loop, because the formulas below read the names of other group members
        // through ref.
        for (auto& entry : group)
            setNameAndMark(*entry.second, entry.first);

        setInputsAndFormula(u, {r, ru}, fillTemplate(kRatioTemplate, {ref(ru), ref(r)}));
        setInputsAndFormula(v, {r, rv}, fillTemplate(kRatioTemplate, {ref(rv), ref(r)}));
        if (is3D) {
            setInputsAndFormula(w, {r, rw}, fillTemplate(kRatioTemplate, {ref(rw), ref(r)}));
            // Speed comes straight from the momenta and so does not depend on the velocity
            // variables: sqrt(36 + 64 + 0) / 2 = 5 for the worked point.
            setInputsAndFormula(
                vmag, {r, ru, rv, rw},
                fillTemplate(QStringLiteral("sqrt(<%1> * <%1> + <%2> * <%2> + <%3> * <%3>) / <%4>"),
                             {ref(ru), ref(rv), ref(rw), ref(r)}));
            // Kinetic energy per volume is taken off the total before scaling: 0.4 * (300 - 0.5 *
            // 100 / 2) = 0.4 * 275 = 110.
            setInputsAndFormula(
                p, {r, ru, rv, rw, re, gamma},
                fillTemplate(QStringLiteral("%1 * (<%2> - 0.5 * (<%3> * <%3> + <%4> * <%4> + <%5> * <%5>) / <%6>)"),
                             {terms.gammaMinusOne, ref(re), ref(ru), ref(rv), ref(rw), ref(r)}));
        } else {
            // The two-dimensional forms leave out RW altogether, since its reference would be an
            // empty name.
            setInputsAndFormula(vmag, {r, ru, rv},
                                fillTemplate(QStringLiteral("sqrt(<%1> * <%1> + <%2> * <%2>) / <%3>"),
                                             {ref(ru), ref(rv), ref(r)}));
            setInputsAndFormula(
                p, {r, ru, rv, re, gamma},
                fillTemplate(QStringLiteral("%1 * (<%2> - 0.5 * (<%3> * <%3> + <%4> * <%4>) / <%5>)"),
                             {terms.gammaMinusOne, ref(re), ref(ru), ref(rv), ref(r)}));
        }
        // From here on the formulas build on derived variables: temperature on pressure, sound
        // speed on temperature, Mach number on speed and sound speed.
        setInputsAndFormula(t, {p, r, rgas}, fillTemplate(kGasLawTemplate, {ref(p), terms.rgas, ref(r)}));
        setInputsAndFormula(c, {t, gamma, rgas},
                            fillTemplate(kSoundSpeedTemplate, {terms.gamma, terms.rgas, ref(t)}));
        setInputsAndFormula(mach, {c, vmag}, fillTemplate(kQuotientTemplate, {ref(vmag), ref(c)}));

        // Group 2: total temperature and pressure.
        const long long t0 = lookUpOrCreate(name("T0[Q]"), position);
        const long long p0 = lookUpOrCreate(name("P0[Q]"), position);
        setNameAndMark(t0, name("T0[Q]"));
        setNameAndMark(p0, name("P0[Q]"));
        setInputsAndFormula(t0, {t, mach, gamma},
                            fillTemplate(kTotalTemplate, {ref(t), terms.halfGammaMinusOne, ref(mach)}));
        setInputsAndFormula(p0, {p, mach, gamma},
                            fillTemplate(kTotalPowerTemplate, {ref(p), terms.halfGammaMinusOne, ref(mach),
                                                               terms.gammaOverGammaMinusOne}));

        derive(name("Rho0[Q]"), position, {r, mach, gamma},
               fillTemplate(kTotalPowerTemplate,
                            {ref(r), terms.halfGammaMinusOne, ref(mach), terms.oneOverGammaMinusOne}));
        // For the worked point 0.5 * 2 * 25 = 25.
        derive(name("Qd[Q]"), position, {r, vmag}, fillTemplate(kDynamicPressureTemplate, {ref(r), ref(vmag)}));
        // Energy per mass without its kinetic part: 300 / 2 - 0.5 * 25 = 137.5.
        const long long inte =
            derive(name("IntE[Q]"), position, {re, r, vmag},
                   fillTemplate(QStringLiteral("<%1> / <%2> - 0.5 * <%3> * <%3>"), {ref(re), ref(r), ref(vmag)}));
        // Needs the id of the internal energy just made: 137.5 + 110 / 2 = 192.5. Total enthalpy
        // then adds 12.5 and gives 205, which equals (RE + P) / R.
        const long long h =
            derive(name("H[Q]"), position, {inte, p, r}, fillTemplate(kEnthalpyTemplate, {ref(inte), ref(p), ref(r)}));
        derive(name("H0[Q]"), position, {h, vmag}, fillTemplate(kTotalEnthalpyTemplate, {ref(h), ref(vmag)}));

        m_simulation->ensureFreeStreamVariables();
        const long long pinf = searchConstant(QStringLiteral("Pinf"));
        const long long rhoinf = searchConstant(QStringLiteral("Rhoinf"));
        const long long vinf = searchConstant(QStringLiteral("Vinf"));
        // The formula names all three constants, so it is left out unless each was found.
        if (pinf != -1 && rhoinf != -1 && vinf != -1)
            derive(name("Cp[Q]"), position, {p, pinf, rhoinf, vinf},
                   fillTemplate(kPressureCoefficientTemplate, {ref(p)}));

        // The velocity vector combines derived variables and the momentum vector stored ones; both
        // get -1 as z component in two dimensions.
        ensureVector(name("Velocity"), position, IVector3D(u, v, is3D ? w : -1));
        ensureVector(name("Momentum"), position, IVector3D(ru, rv, is3D ? rw : -1));
        m_simulation->createGradientScalarVariables(prefix, position, IVector3D(u, v, is3D ? w : -1));
    }
}

bool CDerivedVariableBuilder::isMeanFlowSource(const QString& source)
{
    if (sameText(source, "meanflow") || sameText(source, "mf"))
        return true;
    // A trailing star makes the rest a prefix of "meanflow": "mean*" and "m*" match. A lone "*"
    // does not, nor does "mf*", because the short form is accepted only in full.
    if (!source.endsWith(QLatin1Char('*')))
        return false;
    const QString stem = source.left(source.size() - 1);
    return !stem.isEmpty() && QStringLiteral("meanflow").startsWith(stem, Qt::CaseInsensitive);
}

// Splits the name at the first "@" and the next ";". "P-static@mf;zone 1" gives quantity
// "P-static" and source "mf", hence RoleP; plain "Mach" has no source and gives RoleNone.
CDerivedVariableBuilder::NativeRole_e CDerivedVariableBuilder::nativeScalarRole(const QString& name)
{
    const int at = name.indexOf(QLatin1Char('@'));
    if (at < 0)
        return RoleNone;
    const QString quantity = name.left(at).trimmed();
    int end = name.indexOf(QLatin1Char(';'), at + 1);
    // Without a semicolon the source runs to the end of the name.
    if (end < 0)
        end = name.size();
    const QString source = name.mid(at + 1, end - at - 1).trimmed();
    if (quantity.isEmpty() || source.isEmpty() || !isMeanFlowSource(source))
        return RoleNone;
    // Velocity components and Mach number must match in full, so "u-rms" gets no role, while
    // pressure, temperature and density below also accept a dash and a suffix.
    if (sameText(quantity, "u"))
        return RoleU;
    if (sameText(quantity, "v"))
        return RoleV;
    if (sameText(quantity, "w"))
        return RoleW;
    if (sameText(quantity, "mach"))
        return RoleMach;
    if (sameText(quantity, "p") || hasPrefixDash(quantity, QStringLiteral("p")))
        return RoleP;
    if (sameText(quantity, "T") || hasPrefixDash(quantity, QStringLiteral("T")))
        return RoleT;
    if (sameText(quantity, "r") || hasPrefixDash(quantity, QStringLiteral("r")))
        return RoleR;
    return RoleNone;
}

// Works from whatever primitive variables are stored: a quantity that is present is used directly,
// a missing one is derived if its inputs allow. The order of the steps matters, as each may fill
// an id that later ones test.
void CDerivedVariableBuilder::buildFromNativeScalars()
{
    const SGasTerms terms;
    for (VariablePosition_e position : kFieldPositions) {
        long long role[RoleCount];
        // -1 marks a role no variable has filled, and the conditions below rely on it.
        std::fill(role, role + RoleCount, -1LL);
        for (long long id : m_manager->getVariableIdList(m_simulationId, false)) {
            const IVariable* variable = m_manager->getVariable(id);
            // Stored solution variables are the native ones; formula, vector
            // and gradient variables never are.
            if (id == -1 || !variable || !variable->getIsNative() || variable->getType() != 0
                || variable->getPosition() != position)
                continue;
            const NativeRole_e filled = nativeScalarRole(variable->getName());
            // When several variables fit one role, the last in the list is used.
            if (filled != RoleNone)
                role[filled] = id;
        }

        m_simulation->ensureGasPropertyVariables();
        const long long gamma = searchConstant(QStringLiteral("gamma"));
        const long long rgas = searchConstant(QStringLiteral("Rgas"));

        const long long u = role[RoleU], v = role[RoleV], w = role[RoleW], p = role[RoleP];
        // Not const, unlike the line above: these three may be filled by the derivations that
        // follow.
        long long t = role[RoleT], mach = role[RoleMach], rho = role[RoleR];

        long long vmag = -1;
        // Without a w component the speed is formed from u and v alone; without u or v it stays -1
        // and the steps that need it are passed over.
        if (u != -1 && v != -1 && w != -1)
            vmag = derive(QStringLiteral("Vmag[Q]"), position, {u, v, w},
                          fillTemplate(QStringLiteral("sqrt(<%1> * <%1> + <%2> * <%2> + <%3> * <%3>)"),
                                       {ref(u), ref(v), ref(w)}));
        else if (u != -1 && v != -1)
            vmag = derive(QStringLiteral("Vmag[Q]"), position, {u, v},
                          fillTemplate(QStringLiteral("sqrt(<%1> * <%1> + <%2> * <%2>)"), {ref(u), ref(v)}));

        // Only for a temperature that is not stored. It has to precede sound speed, Mach number
        // and the total quantities, which all may depend on it.
        if (t == -1 && p != -1 && rho != -1)
            t = derive(QStringLiteral("T[Q]"), position, {p, rho, rgas},
                       fillTemplate(kGasLawTemplate, {ref(p), terms.rgas, ref(rho)}));
        long long c = -1;
        if (t != -1)
            c = derive(QStringLiteral("C[Q]"), position, {t, gamma, rgas},
                       fillTemplate(kSoundSpeedTemplate, {terms.gamma, terms.rgas, ref(t)}));
        // A stored Mach number takes precedence. The test on t also ensures that c was derived
        // just before.
        if (t != -1 && mach == -1 && vmag != -1)
            mach = derive(QStringLiteral("M[Q]"), position, {vmag, c},
                          fillTemplate(kQuotientTemplate, {ref(vmag), ref(c)}));
        if (t != -1 && mach != -1)
            derive(QStringLiteral("T0[Q]"), position, {t, mach, gamma},
                   fillTemplate(kTotalTemplate, {ref(t), terms.halfGammaMinusOne, ref(mach)}));
        if (p != -1 && mach != -1)
            derive(QStringLiteral("P0[Q]"), position, {p, mach, gamma},
                   fillTemplate(kTotalPowerTemplate,
                                {ref(p), terms.halfGammaMinusOne, ref(mach), terms.gammaOverGammaMinusOne}));
        // The reverse of the temperature step. That one needs a density, so when density is
        // missing here the temperature must be a stored one and the two formulas cannot refer to
        // each other.
        if (rho == -1 && p != -1 && t != -1)
            rho = derive(QStringLiteral("Rho[Q]"), position, {p, t, rgas},
                         fillTemplate(kGasLawTemplate, {ref(p), terms.rgas, ref(t)}));
        // Total energy per volume, the quantity the conserved path starts from: 110 / 0.4 + 0.5 *
        // 2 * 25 = 300 for pressure 110, density 2 and speed 5.
        if (p != -1 && rho != -1 && vmag != -1)
            derive(QStringLiteral("E[Q]"), position, {p, rho, vmag, gamma},
                   fillTemplate(QStringLiteral("<%1> / %2 + 0.5 * <%3> * <%4> * <%4>"),
                                {ref(p), terms.gammaMinusOne, ref(rho), ref(vmag)}));
        if (rho != -1 && mach != -1)
            derive(QStringLiteral("Rho0[Q]"), position, {rho, mach, gamma},
                   fillTemplate(kTotalPowerTemplate,
                                {ref(rho), terms.halfGammaMinusOne, ref(mach), terms.oneOverGammaMinusOne}));
        if (rho != -1 && vmag != -1)
            derive(QStringLiteral("Qd[Q]"), position, {rho, vmag},
                   fillTemplate(kDynamicPressureTemplate, {ref(rho), ref(vmag)}));
        // Internal energy comes from pressure here, as no total energy is at hand: 110 / (0.4 * 2)
        // = 137.5, the same as on the conserved path. Enthalpy needs no speed, total enthalpy
        // does.
        if (p != -1 && rho != -1) {
            const long long inte = derive(QStringLiteral("IntE[Q]"), position, {p, rho, gamma},
                                          fillTemplate(kGasLawTemplate, {ref(p), terms.gammaMinusOne, ref(rho)}));
            const long long h = derive(QStringLiteral("H[Q]"), position, {inte, p, rho},
                                       fillTemplate(kEnthalpyTemplate, {ref(inte), ref(p), ref(rho)}));
            if (vmag != -1)
                derive(QStringLiteral("H0[Q]"), position, {h, vmag},
                       fillTemplate(kTotalEnthalpyTemplate, {ref(h), ref(vmag)}));
        }

        // The reference constants are seeded only when there is a pressure to compare with them.
        if (p != -1) {
            m_simulation->ensureFreeStreamVariables();
            const long long pinf = searchConstant(QStringLiteral("Pinf"));
            const long long rhoinf = searchConstant(QStringLiteral("Rhoinf"));
            const long long vinf = searchConstant(QStringLiteral("Vinf"));
            if (pinf != -1 && rhoinf != -1 && vinf != -1)
                derive(QStringLiteral("Cp[Q]"), position, {p, pinf, rhoinf, vinf},
                       fillTemplate(kPressureCoefficientTemplate, {ref(p)}));
        }

        // A missing w is passed on as -1, which marks the vector as two-dimensional. These names
        // carry no prefix, so the gradient variables get an empty one.
        if (u != -1 && v != -1) {
            ensureVector(QStringLiteral("Velocity"), position, IVector3D(u, v, w));
            m_simulation->createGradientScalarVariables(QString(), position, IVector3D(u, v, w));
        }
    }
}
