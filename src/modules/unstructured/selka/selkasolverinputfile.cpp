// CSelkaSolver: the settings' sections of the Selka input file, from the
// equation of state to the Krylov section.
#include "modules/unstructured/selka/selkasolver.h"

#include "core/atmosphere.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/unstructured/selka/internal/selkainputtext.h"
#include "modules/unstructured/selka/selkavocabulary.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QTextStream>

namespace selka_sections
{
using selka_input::number;
using selka_input::text;
using selka_input::word;

// Stands for a setting that has no value. It is compared with == and !=, which works because a
// double holds 999999 exactly and the value is stored without arithmetic.
constexpr double kUnset = 999999.0;

// The PETSc manual pages that the comments of the Krylov solver and
// preconditioner lines point to.
const char* const kKrylovTypesPage = "https://petsc.org/release/manualpages/KSP/KSPType/";
const char* const kPreconditionerTypesPage = "https://petsc.org/release/manualpages/PC/PCType/";
const char* const kKrylovTypesLine =
    "\t! available options: cg groppcg pipecg pipecgrr pipelcg pipeprcg pipecg2 cgne nash stcg gltr richardson chebyshev gmres tcqmr fcg pipefcg bcgs ibcgs fbcgs pipebcgs fbcgsr bcgsl cgs tfqmr cr pipecr lsqr preonly qcg bicg fgmres pipefgmres minres symmlq lgmres lcd gcr pipegcr pgmres dgmres tsirm cgls fetidp\n";
const char* const kPreconditionerTypesLine =
    "\t! available options: none jacobi pbjacobi vpbjacobi bjacobi sor lu shell mg eisenstat ilu icc cholesky asm gasm ksp composite redundant nn mat fieldsplit galerkin exotic cp lsc redistribute svd gamg kaczmarz telescope patch hmg hypre pfmg syspfmg tfs bddc lmvm deflation\n";

// Closes the comment of an option line with the page's address in brackets. It brings the line
// break with it, so the list of options that follows starts on its own line.
QString pageReference(const char* page)
{
    return QStringLiteral(" (%1)\n").arg(QLatin1String(page));
}

// The empty line pair and the three lines of a group's banner.
void writeBanner(QTextStream& stream, const char* title)
{
    // The frame is as long as the title line: "Plot" gives "! Plot !" with 8 characters, so the
    // frame is an exclamation mark, 6 percent signs and another exclamation mark.
    const QString titleLine = QStringLiteral("! %1 !").arg(QLatin1String(title));
    const QString frame = QLatin1Char('!') + QString(titleLine.size() - 2, QLatin1Char('%')) + QLatin1Char('!');
    stream << "\n\n" << frame << "\n" << titleLine << "\n" << frame << "\n";
}

// The quantities of the flow state that the sections share, derived once.
struct SFlowState
{
    double T = 0.0;
    // Temperature at height 0, needed together with rho0 to convert a calibrated airspeed.
    double T0 = 0.0;
    double p = 0.0;
    // Holds 287.04 when the setting has no value, so calculations can use it without a check.
    // Whether the R line is written is decided by the setting itself.
    double R = 0.0;
    double gamma = 0.0;
    double rho = 0.0;
    double rho0 = 0.0;
};

// Gathers temperature, pressure and gas constants either from the standard atmosphere at the set
// height or from the typed values. Every section that prints T or p takes them from here, so the
// equation of state and solve sections cannot disagree.
SFlowState flowState(const CSelkaSolver& solver)
{
    const CAtmosphere atmosphere;
    const bool isa = solver.getParameterBool(QStringLiteral("Flow.UseISA"), false);
    const qint64 offset = solver.getParameterInt(QStringLiteral("Flow.ISA"), 0);
    const double height = solver.getParameterDouble(QStringLiteral("Flow.Height"), 0.0);
    SFlowState state;
    state.T = isa ? atmosphere.getTemperature(offset, height)
                  : solver.getParameterDouble(QStringLiteral("Flow.Temperature"), 288.0);
    // The temperature offset shifts the ground temperature only when the standard atmosphere is in
    // use; with typed values the offset 0 applies, whatever is stored.
    state.T0 = isa ? atmosphere.getTemperature(offset, 0.0) : atmosphere.getTemperature(0, 0.0);
    state.p = isa ? atmosphere.getPressure(offset, height)
                  : solver.getParameterDouble(QStringLiteral("Flow.Pressure"), 101325.0);
    const double r = solver.getParameterDouble(QStringLiteral("Flow.R"), kUnset);
    state.R = r != kUnset ? r : 287.04;
    const double gamma = solver.getParameterDouble(QStringLiteral("Flow.Gamma"), kUnset);
    state.gamma = gamma != kUnset ? gamma : 1.4;
    // The densities are computed from fields filled above, so T, T0, p and R must be set before
    // these two lines.
    state.rho = atmosphere.getDensity(state.p, state.T, state.R);
    state.rho0 = atmosphere.getDensity(101325.0, state.T0, state.R);
    return state;
}

// Reads of the settings pack with the defaults every section passes.
struct SReader
{
    // A reference, not a copy: the reader must not outlive the solver, and each call reads the
    // setting as it is at that moment.
    const CSelkaSolver& solver;
    qint64 integer(const char* key, qint64 def) const { return solver.getParameterInt(QLatin1String(key), def); }
    double real(const char* key, double def) const { return solver.getParameterDouble(QLatin1String(key), def); }
    // A flag that was never stored reads as false, so features behind a flag are left out until
    // someone turns them on.
    bool flag(const char* key) const { return solver.getParameterBool(QLatin1String(key), false); }

    // Value 1 selects the tabulated gas and 2 the multi component gas; both get a gas model
    // section. The default 0 is the ideal gas.
    qint64 eos() const { return integer("Physical.EOS", 0); }
    // Value 0 is inviscid and 1 viscous; the default 2 is turbulent and adds the turbulence
    // system, its solve options and its Krylov options.
    qint64 regime() const { return integer("Physical.FlowRegime", 2); }
    bool turbulent() const { return regime() == 2; }
    bool idealGas() const { return eos() == 0; }
    // The stored number is a list position, not the order: 0 stands for first order and 1, the
    // default, for second order.
    qint64 spatialOrder() const { return integer("Numerical.SpatialOrder", 1); }
    qint64 limiter() const { return integer("Numerical.Limiter", 0); }
    // The default 0 is the implicit method that brings the Krylov section, 1 adds a sweeps line,
    // and 2 switches to explicit time marching.
    qint64 method() const { return integer("Numerical.Method", 0); }
    // The equation of state's display name without blanks ("IdealAir").
    QString eosName() const { return word(getSelkaEOSDisplayNameList(), eos()).remove(QLatin1Char(' ')); }
    QString turbulenceWord() const
    {
        // Any model other than 1 and 2 gives "tnt". The word ends up in the type of the mean flow
        // system as well as of the turbulence system, so both name the same model.
        const qint64 model = integer("Turb.Model", 0);
        return model == 2 ? QStringLiteral("sst.sas") : (model == 1 ? QStringLiteral("sst") : QStringLiteral("tnt"));
    }
};

// A line "\t-<option> <value>\n".
void writeOption(QTextStream& stream, const char* option, const QString& value)
{
    // Both values go into one arg() call, which replaces the markers in a single pass. With two
    // chained calls, a "%2" inside a name or path could be taken for a marker.
    stream << QStringLiteral("\t-%1 %2\n").arg(QLatin1String(option), value);
}

// The line only when the setting holds a value (not 999999).
void writeSetOption(QTextStream& stream, const char* option, double value)
{
    // The comparison is exact, so a real setting of 0 is written and only 999999 drops the line.
    if (value != kUnset)
        writeOption(stream, option, number(value));
}

// Writes the gas law and the reference state. Pressure and temperature come from the derived flow
// state, so they follow the standard atmosphere when it is in use.
void writeEquationOfState(QTextStream& stream, const SReader& read, const SFlowState& flow)
{
    writeBanner(stream, "Equation Of State");
    stream << "--equation.of.state\n";
    writeOption(stream, "name", read.eosName());
    const qint64 eos = read.eos();
    // The gases with a section of their own have fixed type words; the rest take theirs from the
    // vocabulary list by position.
    writeOption(stream, "type",
                eos == 2 ? QStringLiteral("eos.mcg")
                         : (eos == 1 ? QStringLiteral("eos.table") : word(getSelkaEOSNameList(), eos)));
    // The test looks at the setting and not at flow.R, which is never unset. Without a stored
    // value the line is left out, although 287.04 still enters the densities.
    if (read.real("Flow.R", kUnset) != kUnset)
        writeOption(stream, "R", number(flow.R));
    if (read.real("Flow.Gamma", kUnset) != kUnset)
        writeOption(stream, "gamma", number(flow.gamma));
    writeSetOption(stream, "ref.length", read.real("Ref.Length", kUnset));
    writeOption(stream, "ref.p", number(flow.p));
    writeOption(stream, "ref.T", number(flow.T));
}

// "\t-composition [molar] N2=0.79, O2=0.21 composition.end"; a blank and
// composition.end alone without an active component.
QString compositionLine(const CSelkaSolver& solver)
{
    const QString mode = solver.getParameterBool(QStringLiteral("Equillibrium.Molar"), false) ? QStringLiteral("molar")
                                                                                              : QString();
    QString line;
    bool first = true;
    // The line grows by one component per pass: the first puts the option and the optional "molar"
    // in front, later ones add a comma. N2 with 0.79 starts the line, then O2 with 0.21 appends ",
    // O2=0.21".
    for (const qint64 id : solver.getSubParameterIdList(QStringLiteral("Equillibrium.Active"))) {
        const QString item = QStringLiteral("%1%2").arg(text(word(getComponentNameList(), id)),
                                                        QStringLiteral("=%1").arg(number(solver.getComponentFraction(id))));
        // The line so far is passed back in together with the new item in one arg() call, so a
        // percent sign in a component name cannot be mistaken for a marker.
        line = first ? QStringLiteral("\t-composition %1 %2").arg(mode, item) : QStringLiteral("%1, %2").arg(line, item);
        first = false;
    }
    return QStringLiteral("%1 composition.end").arg(line) + QLatin1Char('\n');
}

// Writes the gas mixture for equations of state 1 and 2. Kinetics and reaction lines belong to 2
// alone, the table block to 1 alone; composition, thermodynamics and transport are common to both.
void writeGasModel(QTextStream& stream, const SReader& read)
{
    const CSelkaSolver& solver = read.solver;
    const qint64 eos = read.eos();
    writeBanner(stream, "Multi Component Gas");
    stream << "--multi.component.gas\n"
           << "\t-name mcg\n"
           << compositionLine(solver);
    writeOption(stream, "thrm", word(getThermodynamicsModelValueNameList(), solver.getThermodynamicsModel()));
    writeOption(stream, "trns", word(getSelkaTransportModelNameList(), solver.getTransportModel()));
    if (eos == 2) {
        writeOption(stream, "kinetics", word(getSelkaKineticsModelNameList(), solver.getKineticsModel()));
        // Only the value 1 gives "gibbs"; the default 0 and any other value give "arrhenius".
        writeOption(stream, "eqconst",
                    read.integer("Equillibrium.ReverseReactions", 0) == 1 ? QStringLiteral("gibbs")
                                                                          : QStringLiteral("arrhenius"));
    }
    // An empty path writes no line at all, so the input file never carries an option without its
    // value.
    const auto writePath = [&stream](const char* option, const QString& path) {
        if (!path.isEmpty())
            writeOption(stream, option, text(path));
    };
    writePath("cantera.db", solver.getCanteraDatabase());
    // Clearing the field in the dock stores 999999, and the line is then left out here. The
    // turbulent number behaves the same way.
    writeSetOption(stream, "Sc", read.real("Equillibrium.SchmidtValue", kUnset));
    writeSetOption(stream, "Sc.trb", read.real("Equillibrium.TurbSchmidtValue", kUnset));
    writePath("trns.db", solver.getTransportDatabase());
    writePath("thrm.db", solver.getThermoDatabase());
    if (eos == 2) {
        writePath("react.db", solver.getReactionDatabase());
        if (read.flag("Kinetics.TimeSplit"))
            stream << "\t-coupling time.split\n";
    }
    // Everything below describes the table, which only equation of state 1 uses.
    if (eos != 1)
        return;

    writeBanner(stream, "Tabulate");
    // The flag decides between building a table and reading an existing one. The path goes out as
    // "key" in both cases, but only a new table needs the pressure and temperature ranges.
    const bool create = read.flag("Equillibrium.CreateTable");
    stream << "--tabulate\n"
           << "\t-name table\n";
    writeOption(stream, "type", create ? QStringLiteral("create") : QStringLiteral("read.selka"));
    writePath("key", solver.getTablePath());
    writeOption(stream, "distribution", word(getDistributionTypeNameList(), solver.getDistributionType()));
    if (!create)
        return;
    stream << "\t-pT.chemistry\n";
    // Writes one axis of the table in angle brackets: name, number of points, lower and upper end.
    // The point count is read as a real number like the ends, and a setting that was never stored
    // goes out as 0.
    const auto range = [&](const char* name, const char* points, const char* low, const char* high) {
        stream << "\t< " << QStringLiteral("-name %1 ").arg(QLatin1String(name))
               << QStringLiteral("-n %1 ").arg(number(read.real(points, 0.0)))
               << QStringLiteral("-min %1 ").arg(number(read.real(low, 0.0)))
               << QStringLiteral("-max %1 ").arg(number(read.real(high, 0.0))) << "> \n";
    };
    range("p", "Equillibrium.NumberOfPointsPressure", "Equillibrium.MinPressure", "Equillibrium.MaxPressure");
    range("T", "Equillibrium.NumberOfPointsTemperture", "Equillibrium.MinTemperture", "Equillibrium.MaxTemperture");
}

// Writes the plot, log and table groups in this order. Each banner appears even when its group
// holds no file; the blocks themselves follow the order of the stored files.
void writeOutputFiles(QTextStream& stream, const CSelkaSolver& solver)
{
    writeBanner(stream, "Plot");
    for (qint64 i = 0; i < solver.getOutputFileCount(); ++i) {
        // The empty line only separates blocks, so none comes before the first, where the banner
        // already ends the group above.
        if (i > 0)
            stream << "\n";
        stream << "--plot\n";
        writeOption(stream, "name", text(solver.getOutputFileName(i)));
        // A plot's prefix is just the directory, whereas logs and tables below append their own
        // name to it.
        stream << "\t-prefix $PATHPLOT/ \n";
        writeOption(stream, "interval", QString::number(solver.getOutputFileWriteInterval(i)));
        stream << "\t-" << word(getPositionStampNameList(), solver.getOutputFilePositionStamp(i)) << "\n";
        stream << "\t-" << word(getSelkaFileFormatNameList(), solver.getOutputFileType(i)) << "\n";
    }

    writeBanner(stream, "Logs");
    for (qint64 i = 0; i < solver.getLogFileCount(); ++i) {
        if (i > 0)
            stream << "\n";
        const QString name = text(solver.getLogFileName(i));
        stream << "--log\n";
        writeOption(stream, "name", name);
        // The $PATHLOG text is written literally, as are $PATHPLOT and $PATHTABLE; nothing
        // replaces them during the export.
        writeOption(stream, "prefix", QStringLiteral("$PATHLOG/") + name);
        writeOption(stream, "per", word(getSelkaLogIntervalNameList(), solver.getLogFileWriteInterval(i)));
        if (solver.getLogFileWriteToScreen(i))
            stream << "\t-screen\n";
    }

    writeBanner(stream, "Table");
    for (qint64 i = 0; i < solver.getTableFileCount(); ++i) {
        if (i > 0)
            stream << "\n";
        const QString name = text(solver.getTableFileName(i));
        stream << "--table\n";
        writeOption(stream, "name", name);
        writeOption(stream, "prefix", QStringLiteral("$PATHTABLE/") + name);
        writeOption(stream, "interval", QString::number(solver.getTableFileWriteInterval(i)));
        stream << "\t-" << word(getPositionStampNameList(), solver.getTableFilePositionStamp(i)) << "\n";
        stream << "\t-" << word(getSelkaTableShapeNameList(), solver.getTableFileShape(i)) << "\n";
        const qint64 type = solver.getTableFileType(i);
        stream << "\t-" << word(getSelkaTableTypeNameList(), type) << " ";
        // A position outside the type list has no value and counts as "bc".
        const QVector<int> values = getSelkaTableTypeValueList();
        // The stored type is a position and has to be turned into its value before the two tests
        // below. The -1 for an unknown position passes only the second one.
        const int value = type >= 0 && type < values.size() ? values.at(int(type)) : -1;
        // Value 0 writes points alone, 1 writes points followed by the boundary name, and any
        // other value writes the boundary name alone.
        if (value == 0 || value == 1)
            solver.printPoints(i, stream);
        if (value != 0)
            stream << QStringLiteral("%1 ").arg(text(solver.getTableFileBCName(i)));
        stream << "\n";
    }
}

// "mlp.k" for the MLP limiters (0, 2), "venka.k" for the others; the stored
// parameter or the fallback when it is not set.
void writeLimiterParameter(QTextStream& stream, const SReader& read, qint64 limiter, double fallback)
{
    // The parameter is stored as an integer, so its unset mark is the integer 999999. With limiter
    // 0 and nothing stored, the mean flow gets "mlp.k" with its fallback 5, the turbulence system
    // 0.5; a stored 3 goes to both.
    const qint64 parameter = read.integer("Numerical.LimiterParameter", 999999);
    stream << QStringLiteral("\t-%1 %2\n")
                  .arg(limiter == 0 || limiter == 2 ? QStringLiteral("mlp.k") : QStringLiteral("venka.k"),
                       number(parameter == 999999 ? fallback : double(parameter)));
}

// Describes how the CFL number grows: start value, number of steps, growth method and final value,
// in this fixed order. The values have no names in the file, so swapping two of them would go
// unnoticed.
void writeTimeStep(QTextStream& stream, double initial, qint64 steps, qint64 method, double final)
{
    stream << QStringLiteral("\t-time.step %1 %2 %3 %4\n")
                  .arg(number(initial), QString::number(steps), word(getSelkaGrowthMethodNameList(), method),
                       number(final));
}

// The lines both systems share after the limiter: relaxation and convergence.
void writeRelaxation(QTextStream& stream, const SReader& read)
{
    // Both systems read the same relaxation and convergence settings, so a change of either
    // applies to both.
    writeOption(stream, "relax", number(read.real("Numerical.Relaxation", 0.6)));
    const double converge = read.real("Steps.ResConverge", 6.0);
    // The setting is a positive number of orders, and the minus sign comes from the format: a
    // stored 6 asks for a drop to -6. A negative setting would produce two signs.
    if (converge != kUnset)
        stream << QStringLiteral("\t-iteration.convergence -%1\n").arg(number(converge));
}

// Called once per system with the same two settings, so mean flow and turbulence use the same
// gradient methods.
void writeGradients(QTextStream& stream, const SReader& read)
{
    writeOption(stream, "cell.gradient",
                word(getSelkaCellGradientEstimationNameList(), read.integer("Numerical.CellGradientEstimation", 0)));
    writeOption(stream, "face.gradient",
                word(getSelkaFaceGradientEstimationNameList(), read.integer("Numerical.FaceGradientEstimation", 0)));
}

// Writes the mean flow system and, in turbulent flow, the turbulence system after it. Both blocks
// have the same layout, but each has its own CFL ramp.
void writeSystems(QTextStream& stream, const SReader& read)
{
    const CSelkaSolver& solver = read.solver;
    const qint64 eos = read.eos();
    const qint64 regime = read.regime();
    // Gas word and regime word together form the system type: an ideal gas with turbulence model 1
    // gives "ideal.gas.mf.sst", a multi component gas in viscous flow gives "mcg.viscous".
    const QString gasWord =
        eos == 2 ? QStringLiteral("mcg") : (eos == 1 ? QStringLiteral("eqb") : QStringLiteral("ideal.gas.mf"));
    const QString regimeWord =
        regime == 0 ? QStringLiteral("inviscid") : (regime == 1 ? QStringLiteral("viscous") : read.turbulenceWord());
    const bool secondOrder = read.spatialOrder() == 1;

    writeBanner(stream, "MF System");
    stream << "--system\n"
           << "\t-name meanflow\n"
           << QStringLiteral("\t-type %1.%2\n").arg(gasWord, regimeWord);
    writeTimeStep(stream, solver.getMFInitialCFL(), solver.getMFGrowthSteps(), solver.getMFGrowthMethod(),
                  solver.getMFFinalCFL());
    writeGradients(stream, read);
    // A first-order scheme reconstructs no gradients across the cell, so there is nothing to limit
    // and both limiter lines are left out.
    if (secondOrder) {
        writeOption(stream, "limiter", word(getSelkaLimiterNameList(), read.limiter()));
        writeLimiterParameter(stream, read, read.limiter(), 5.0);
    }
    writeRelaxation(stream, read);
    // Adds the extra lines kept for this block. The first number selects the block: 3 for the mean
    // flow, 4 for turbulence and 2 for solve. The call must come before the next banner, or the
    // lines would land in another block.
    solver.exportScopeDataToInputFile(IVector3D(3, 999999, 999999), stream);

    // Inviscid and viscous flow end here with a single system.
    if (!read.turbulent())
        return;
    writeBanner(stream, "Turbulence System");
    stream << "--system\n"
           << "\t-name trb\n"
           << QStringLiteral("\t-type turbulent.kw.%1\n").arg(read.turbulenceWord());
    writeTimeStep(stream, solver.getTurbInitialCFL(), solver.getTurbGrowthSteps(), solver.getTurbGrowthMethod(),
                  solver.getTurbFinalCFL());
    writeGradients(stream, read);
    // The limiter depends on two settings: the spatial order decides whether there is one, and
    // Turb.Order whether it is the mean flow's. With the default Turb.Order of 2 the turbulence
    // system gets position 4.
    if (secondOrder) {
        // First-order turbulence equations take the "1st" limiter (position 4).
        const qint64 limiter = read.integer("Turb.Order", 2) == 1 ? read.limiter() : 4;
        writeOption(stream, "limiter", word(getSelkaLimiterNameList(), limiter));
        // The "1st" limiter has no parameter, so no line follows it.
        if (limiter != 4)
            writeLimiterParameter(stream, read, limiter, 0.5);
    }
    writeRelaxation(stream, read);
    solver.exportScopeDataToInputFile(IVector3D(4, 999999, 999999), stream);
}

// The time-step reduction of the CFL preset.
qint64 timeStepReduction(const SReader& read)
{
    // Preset 0 gives 6 and preset 3 the user's own number, or 4 if none is stored. Every other
    // preset, the default 1 included, gives 4.
    switch (read.integer("CFL.Preset", 1)) {
    case 0:
        return 6;
    case 3:
        return read.integer("CFL.TimeStepReduction", 4);
    default:
        return 4;
    }
}

// Writes the run itself: flow conditions, reference values, time marching, fluxes and saving. Many
// lines depend on the method, the marching mode or the regime, so a changed setting can add or
// drop lines as well as change values.
void writeSolve(QTextStream& stream, const SReader& read, const SFlowState& flow)
{
    const CSelkaSolver& solver = read.solver;
    const bool turbulent = read.turbulent();
    writeBanner(stream, "Solve");
    stream << "--solve\n";
    // Must be the same word as the name in the equation of state section, because this line refers
    // to that block.
    writeOption(stream, "eos", read.eosName());
    stream << "\t-line.search iters 1\n";
    writeOption(stream, "T", number(flow.T));
    writeOption(stream, "p", number(flow.p));

    // The speed entries 0 to 2 give only a magnitude and need the two angles for the direction.
    const auto writeAngles = [&]() {
        writeOption(stream, "alpha", number(read.real("Flow.Alpha", 0.0)));
        writeOption(stream, "beta", number(read.real("Flow.Beta", 0.0)));
    };
    // Read once for entries 1 and 2, which share the field but understand the number differently.
    const double velocity = read.real("Flow.Velocity", 0.0);
    // One entry form is written, never two, so speed and direction are not given twice. The
    // default 0 is the Mach number, which is 0.4 when nothing is stored.
    switch (read.integer("Flow.Entry", 0)) {
    case 0:
        writeOption(stream, "Mach", number(read.real("Flow.Mach", 0.4)));
        writeAngles();
        break;
    case 1:
        writeOption(stream, "velocity.magnitude", number(velocity));
        writeAngles();
        break;
    // The conversion needs the state at height and at the ground, which is why flowState() also
    // derives T0, rho and rho0. The ground pressure is the fixed 101325.
    case 2:
        // The velocity is a calibrated airspeed: the solver takes the true one.
        writeOption(stream, "velocity.magnitude",
                    number(CAtmosphere().getTAS(velocity, flow.gamma, flow.R, flow.p, 101325.0, flow.T, flow.T0,
                                                flow.rho, flow.rho0)));
        writeAngles();
        break;
    // The three components already contain the direction, so no angles are written.
    case 3:
        writeOption(stream, "u", number(read.real("Flow.U", 0.0)));
        writeOption(stream, "v", number(read.real("Flow.V", 0.0)));
        writeOption(stream, "w", number(read.real("Flow.W", 0.0)));
        break;
    default:
        break;
    }

    if (turbulent) {
        // The intensity is stored in steps of a tenth of a percent: the default 1 goes out as
        // 0.001 and 25 as 0.025.
        writeOption(stream, "trb.intensity", number(double(read.integer("Turb.Intensity", 1)) * 0.001));
        const double ratio = read.real("Turb.ViscosityRatio", kUnset);
        // Unlike most unset values, a missing viscosity ratio still gets a line, with 0.01.
        writeOption(stream, "trb.mt", number(ratio != kUnset ? ratio : 0.01));
    }
    const double referenceVelocity = read.real("Ref.Velocity", kUnset);
    // One setting serves both systems; the second line is added only when there is a turbulence
    // system to read it.
    if (referenceVelocity != kUnset) {
        writeOption(stream, "reference.velocity", number(referenceVelocity));
        if (turbulent)
            writeOption(stream, "reference.velocity.trb", number(referenceVelocity));
    }
    writeSetOption(stream, "reference.longitudinal", read.real("Ref.Length", kUnset));
    writeSetOption(stream, "reference.area", read.real("Ref.Area", kUnset));
    const DVector3D unset(kUnset, kUnset, kUnset);
    const DVector3D momentLength = solver.getMomentLength();
    // The line is left out only when all three components are unset, so one set component is
    // enough to write the whole vector.
    if (!(momentLength.x == unset.x && momentLength.y == unset.y && momentLength.z == unset.z))
        writeOption(stream, "reference.len", momentLength.toString(QStringLiteral(" ")));
    const DVector3D momentPoint = solver.getMomentPoint();
    if (!(momentPoint.x == unset.x && momentPoint.y == unset.y && momentPoint.z == unset.z))
        writeOption(stream, "reference.point", momentPoint.toString(QStringLiteral(" ")));

    const qint64 method = read.method();
    // Explicit marching has its own stage list, and -1 means that no stage count was chosen, which
    // leaves the line out.
    if (method == 2) {
        const qint64 stages = read.integer("Numerical.ExplicitMultiStage", -1);
        if (stages != -1)
            writeOption(stream, "time.march",
                        QStringLiteral("explicit.") + word(getSelkaExplicitMultistageNameList(), stages));
    } else {
        // The two words are joined to "implicit" without a separator, so any dot between them has
        // to be part of the vocabulary words.
        writeOption(stream, "time.march",
                    QStringLiteral("implicit%1%2")
                        .arg(word(getSelkaImplicitMultistageNameList(), read.integer("Numerical.ImplicitMultiStage", 0)),
                             word(getSelkaMethodNameList(), method)));
    }
    // The ideal gas has its own list of fluxes and Jacobians, so the same stored position can
    // stand for another word once the equation of state changes.
    writeOption(stream, "convection.flux",
                word(getSelkaConvectionFluxNameList(read.idealGas()), read.integer("Numerical.ConvectionFlux", 0)));
    writeOption(stream, "convection.jacobian",
                word(getSelkaConvectionJacobianNameList(read.idealGas()),
                     read.integer("Numerical.ConvectionJacobian", 0)));
    writeOption(stream, "spatial.order", read.spatialOrder() == 0 ? QStringLiteral("1") : QStringLiteral("2"));

    const qint64 marching = read.integer("Numerical.TimeMarching", 0);
    const qint64 steps = read.integer("Steps.StepCount", 1000);
    const QString timeStep = number(read.real("Steps.TimeStep", 0.1));
    // Modes 0 and 1 iterate and need a limit. Mode 1 adds the physical time steps on top: with
    // nothing stored it gets 5000 iterations and 1000 steps of 0.1. Mode 2 has steps only.
    if (marching == 0 || marching == 1)
        writeOption(stream, "iterations", QString::number(read.integer("Steps.IterationCount", 5000)));
    if (marching == 1)
        writeOption(stream, "dual.time", QStringLiteral("%1 %2").arg(QString::number(steps), timeStep));
    if (marching == 2) {
        writeOption(stream, "time.accurate.explicit", QStringLiteral("%1 %2").arg(QString::number(steps), timeStep));
        stream << QStringLiteral("\t-time.march %1 \n").arg(steps);
    }
    writeOption(stream, "save", QString::number(read.integer("Steps.SaveCheckPointEvery", 200)));
    // The number of sweeps matters to method 1 alone.
    if (method == 1)
        writeOption(stream, "sweeps", QString::number(read.integer("Numerical.Sweeps", 10)));
    // This is the reduction chosen by the CFL preset, not the ramp that the system blocks write
    // under the same option name.
    writeOption(stream, "time.step", number(double(timeStepReduction(read))));
    writeOption(stream, "wall.distance",
                word(getSelkaWallDistanceEstimationNameList(), read.integer("Numerical.WallDistanceEstimation", 0)));
    const QString saveDirectory = solver.getSaveDirectory();
    // Without a directory of its own the run saves under the literal $PATHSAVE/, which is written
    // unexpanded.
    writeOption(stream, "save.path", saveDirectory.isEmpty() ? QStringLiteral("$PATHSAVE/") : text(saveDirectory));
    solver.exportScopeDataToInputFile(IVector3D(2, 999999, 999999), stream);
}

// The PETSc options of the implicit Krylov method; the turbulence system's
// twins in turbulent flow. The performance balance sets the GMRES restart
// length and the ILU fill level.
void writeKrylov(QTextStream& stream, const SReader& read, const ISimulation& simulation)
{
    // Balance 0 saves memory with restart 20 and fill 0, the default 1 takes 30 and 1, and any
    // other value takes 100 and 2. A longer restart keeps more vectors, and a higher fill level
    // keeps more matrix entries.
    const qint64 balance = simulation.getParameterInt(QStringLiteral("Run.PerformanceBalance"), 1);
    const int restart = balance == 0 ? 20 : (balance == 1 ? 30 : 100);
    const int fill = balance == 0 ? 0 : (balance == 1 ? 1 : 2);
    writeBanner(stream, "Krylov");
    stream << "--petsc\n";
    // The exclamation mark in front turns the option into a comment; removing it in the written
    // file activates the option.
    stream << "\t!ksp_view                       ! activate to view internal krylov solver iterations\n";
    stream << "\t!ksp_monitor_true_residual      ! activate to monitor true (unpreconditioned) residual\n";
    stream << "\t-ksp_norm_type unpreconditioned ! select type of norm used to determine convergence of krylov solver <none,preconditioned,unpreconditioned,natural>\n";
    // The limit counts iterations across restarts: with restart 20 the solver runs at most five
    // cycles, with 100 it reaches the limit before it would restart.
    stream << "\t-ksp_max_it 100\t\t\t! maximum number of krylov solver iterations\n";
    stream << "\t-ksp_rtol 2e-2\t\t\t! relative tolerance threshold for convergence (reduction in orders of magnitude)\n";
    stream << "\t-ksp_atol 1e-30\t\t\t! absolute tolerance threshold for convergence (absolute size of residual, use when residuals approach machine accuracy)\n";
    // The line is left open here and is ended by pageReference(), so both parts must stay
    // together.
    stream << "\t-ksp_type fgmres\t\t! select krylov solver" << pageReference(kKrylovTypesPage);
    stream << kKrylovTypesLine;
    stream << QStringLiteral("\t-ksp_gmres_restart %1\t\t! select gmres restart length (increase to improve convergence on account of memory and cpu time, default: 30)\n").arg(restart);
    // The domain is split into overlapping parts that are solved separately; the sub_ options
    // below apply to the solve inside each part.
    stream << "\t-pc_type asm \t\t\t! select preconditioner" << pageReference(kPreconditionerTypesPage);
    stream << kPreconditionerTypesLine;
    stream << "\t-sub_pc_type ilu\t\t! select method used to invert the sub-domains created by the additive schwartz preconditioner\n";
    stream << QStringLiteral("\t-sub_pc_factor_levels %1 \t! ILU (1)\n").arg(fill);
    stream << QStringLiteral("\t-sub_pc_factor_fill %1\n").arg(fill);
    // With preonly the ILU factors are applied once per part and no inner iteration runs, which
    // keeps the cost of each preconditioning step fixed.
    stream << "\t-sub_ksp_type preonly\t\t! disable krylov solver in computing inverse of asm sub-domains\n";
    // The options below configure a solver that exists only when the turbulence system was
    // written.
    if (!read.turbulent())
        return;
    // The sys_trb_ prefix addresses the turbulence solver. An option without its prefix would
    // change the mean flow solver instead.
    stream << "\t!sys_trb_ksp_view                       ! activate to view internal krylov solver iterations\n";
    stream << "\t!sys_trb_ksp_monitor_true_residual      ! activate to monitor true (unpreconditioned) residual\n";
    stream << "\t-sys_trb_ksp_norm_type unpreconditioned ! select type of norm used to determine convergence of krylov solver <none,preconditioned,unpreconditioned,natural>\n";
    stream << "\t-sys_trb_ksp_max_it 100                  ! maximum number of krylov solver iterations\n";
    // The turbulence system is solved to a tighter relative tolerance than the mean flow, 1e-3
    // against 2e-2.
    stream << "\t-sys_trb_ksp_rtol 1e-3                  ! relative tolerance threshold for convergence (reduction in orders of magnitude)\n";
    stream << "\t-sys_trb_ksp_atol 1e-30                 ! absolute tolerance threshold for convergence (absolute size of residual, use when residuals approach machine accuracy)\n";
    stream << "\t-sys_trb_ksp_type fgmres                ! select krylov solver" << pageReference(kKrylovTypesPage);
    stream << kKrylovTypesLine;
    // Restart and fill are the same numbers as for the mean flow, so the performance balance moves
    // both systems together.
    stream << QStringLiteral("\t-sys_trb_ksp_gmres_restart %1           ! select gmres restart length (increase to improve convergence on account of memory and cpu time, default: 30)\n").arg(restart);
    stream << "\t-sys_trb_pc_type asm                    ! select preconditioner" << pageReference(kPreconditionerTypesPage);
    stream << kPreconditionerTypesLine;
    stream << "\t-sys_trb_sub_pc_type ilu                ! select method used to invert the sub-domains created by the additive schwartz preconditioner\n";
    stream << QStringLiteral("\t-sys_trb_sub_pc_factor_levels %1         ! ILU (2)\n").arg(fill);
    stream << QStringLiteral("\t-sys_trb_sub_pc_factor_fill %1\n").arg(fill);
    stream << "\t-sys_trb_sub_ksp_type preonly           ! disable krylov solver in computing inverse of asm sub-domains\n";
}
} // namespace selka_sections

// Writes the sections to the stream in a fixed order, each by its own function in selka_sections,
// and changes no setting. All of them read through one SReader and share one flow state.
bool CSelkaSolver::exportInputFile(QTextStream& stream) const
{
    using namespace selka_sections;
    // The solver finds its simulation through the id stored among its own parameters; -1 stands in
    // when none is stored.
    const ISimulation* simulation =
        SimulationManager()->getSimulation(getParameterInt(QStringLiteral("#SimulationId"), -1));
    // This check comes before the first write, so a false result leaves the stream untouched.
    if (!simulation)
        return false;
    const SReader read{*this};
    // Derived once and passed on, so every section prints the same temperature and pressure.
    const SFlowState flow = flowState(*this);

    writeEquationOfState(stream, read, flow);
    // The banner is written for every gas, while the gas model below it appears only for equations
    // of state 1 and 2.
    writeBanner(stream, "Molecular");
    if (read.eos() == 1 || read.eos() == 2)
        writeGasModel(stream, read);
    writeOutputFiles(stream, *this);
    writeSystems(stream, read);
    writeSolve(stream, read, flow);
    // Only method 0 uses the PETSc solver. The simulation is passed along because the performance
    // balance is stored there and not in the solver.
    if (read.method() == 0)
        writeKrylov(stream, read, *simulation);
    return true;
}
