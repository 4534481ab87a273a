// CSolver: the solver section of the Nubra input file, its frame and its
// sections, written from the settings.
#include "modules/nubra/solver/solver.h"

#include "core/atmosphere.h"
#include "core/debugger.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "modules/nubra/solver/schemetables.h"
#include "simulation/simulationmanager.h"

namespace {

const QString kDash22 = QStringLiteral("#----------------------#\n");

void logStart(const QString& block)
{
    Debugger()->Debug(QStringLiteral("Start Exporting Solver Data - ") + block, DebugLevelHigh, true, true);
}

// "\n", the three banner lines, "\n".
void writeBanner(QTextStream& stream, const QString& dashes, const QString& title)
{
    stream << "\n" << dashes << title << dashes << "\n";
}

void writeSectionBanner(QTextStream& stream, const QString& title)
{
    writeBanner(stream, kDash22, title);
}

qint64 fixedOption(qint64 value, const QVector<int>& list)
{
    if (list.contains(static_cast<int>(value)))
        return value;
    return list.isEmpty() ? 0 : list.first();
}

} // namespace

bool CSolver::exportInputFile(QTextStream& stream, QString directory, const QVector<qint64>& excludedIds,
                              InputFileMode_e mode) const
{
    Q_UNUSED(directory);
    const qint64 simulationId = getParameterInt(QStringLiteral("#SimulationId"), -1);
    if (SimulationManager()->getSimulation(simulationId) == nullptr)
        return false;

    if (mode == INPUT_FILE_GEOMETRY) {
        logStart(QStringLiteral("OUTPUT FILES"));
        stream << "\n";
        writeSectionBanner(stream, QStringLiteral("#     Output Files     #\n"));
        for (qint64 position = 0; position < getOutputFileCount(); ++position)
            exportOutputFile(position, stream, excludedIds);
        stream << "\n";
        logStart(QStringLiteral("LOG FILES"));
        stream << kDash22 << "#      Log Files       #\n" << kDash22 << "\n";
        for (qint64 position = 0; position < getLogFileCount(); ++position)
            exportLogFile(position, stream, excludedIds);
        return true;
    }

    stream << "\n\n"
           << QString(44, QLatin1Char('#')) << "\n"
           << "#            Solver Section                #\n"
           << QString(44, QLatin1Char('#')) << "\n"
           << "\n\n";

    const qint64 equationSet = fixedOption(getEquationSet(), getEquationSetValueList());
    const qint64 physicalModel = fixedOption(getPhysicalModel(), getPhysicalModelValueList());
    const qint64 timeMarching = fixedOption(getTimeMarching(), getTimeMarchingValueList());
    const bool talmo = getParameterBool(QStringLiteral("Numerical.IsRunningTalmo"), false);

    logStart(QStringLiteral("EXECUTION"));
    exportExecution(stream, equationSet);
    logStart(QStringLiteral("FLOW CONDITION"));
    exportFlowCondition(stream);
    logStart(QStringLiteral("Numerical Scheme"));
    exportNumericalScheme(stream, equationSet, talmo);
    logStart(QStringLiteral("Turbulence"));
    if (equationSet == 2)
        exportTurbulence(stream);
    logStart(QStringLiteral("MCG"));
    if (physicalModel == 4 && !exportMCG(stream))
        return false;
    logStart(QStringLiteral("Steps & Iterations"));
    exportSteps(stream);
    logStart(QStringLiteral("CFL"));
    if (timeMarching != 2)
        exportCFL(stream);
    logStart(QStringLiteral("Cutoff"));
    exportCutoff(stream);
    logStart(QStringLiteral("Output Files"));
    if (mode == INPUT_FILE_WHOLE) {
        stream << "\n";
        writeSectionBanner(stream, QStringLiteral("#     Output Files     #\n"));
        for (qint64 position = 0; position < getOutputFileCount(); ++position)
            exportOutputFile(position, stream, excludedIds);
        stream << "\n";
        writeSectionBanner(stream, QStringLiteral("#      Log Files       #\n"));
        for (qint64 position = 0; position < getLogFileCount(); ++position)
            exportLogFile(position, stream, excludedIds);
    }
    logStart(QStringLiteral("Reference Values"));
    exportReferenceValues(stream);
    logStart(QStringLiteral("Chimera"));
    exportChimera(stream);
    logStart(QStringLiteral("Finished"));
    return true;
}

void CSolver::exportOutputFile(qint64 filePosition, QTextStream& stream, QVector<qint64> excludedIds) const
{
    // The output-file block is written with the zone sections' support.
    Q_UNUSED(filePosition);
    Q_UNUSED(stream);
    Q_UNUSED(excludedIds);
}

void CSolver::exportLogFile(qint64 filePosition, QTextStream& stream, QVector<qint64> excludedIds) const
{
    Q_UNUSED(filePosition);
    Q_UNUSED(stream);
    Q_UNUSED(excludedIds);
}

void CSolver::exportExecution(QTextStream& stream, qint64 equationSet) const
{
    writeBanner(stream, QStringLiteral("#---------------#\n"), QStringLiteral("#   Execution   #\n"));

    const double detect = getParameterDouble(QStringLiteral("Exec.DetectTolerance"), 1e-8);
    if (detect != kNotSet)
        stream << "-sim detect.tolerance " << nubraNumber(detect, 20) << "\n";
    const double chimera = getParameterDouble(QStringLiteral("Exec.ChimeraTolerance"), kNotSet);
    if (chimera != kNotSet)
        stream << "-sim chimera.tolerance " << nubraNumber(chimera, 20) << "\n";

    const qint64 wallFunction = getParameterInt(QStringLiteral("Exec.WallFunction"), 0);
    const QStringList wallWords = getWallFunctionNameList();
    const QString noSlip = QStringLiteral("-sim bc noslip")
                           + (wallFunction >= 0 && wallFunction < wallWords.size() ? wallWords.at(wallFunction)
                                                                                   : QString())
                           + QStringLiteral("\n");
    switch (getParameterInt(QStringLiteral("Exec.BCDetect"), 0)) {
    case 0:
        stream << "-sim detect yes\n";
        stream << (equationSet == 0 ? QStringLiteral("-sim bc impermeable\n") : noSlip);
        break;
    case 1:
        stream << "-sim detect yes\n" << noSlip;
        break;
    case 2:
        stream << "-sim detect yes\n-sim bc impermeable\n";
        break;
    case 3:
        stream << "-sim detect no\n";
        break;
    default:
        break;
    }

    const qint64 threads = getParameterInt(QStringLiteral("Exec.ThreadLimit"), 0);
    if (threads != 0)
        stream << "-sim load.threads " << threads << "\n";
}

void CSolver::exportFlowCondition(QTextStream& stream) const
{
    writeBanner(stream, QStringLiteral("#--------------------#\n"), QStringLiteral("#   Flow Condition   #\n"));

    const CAtmosphere atmosphere;
    const bool useISA = getParameterBool(QStringLiteral("Flow.UseISA"), false);
    const qint64 isa = getParameterInt(QStringLiteral("Flow.ISA"), 0);
    const double height = getParameterDouble(QStringLiteral("Flow.Height"), 0.0);
    const double p = useISA ? atmosphere.getPressure(isa, height)
                            : getParameterDouble(QStringLiteral("Flow.Pressure"), 101325.0);
    const double T = useISA ? atmosphere.getTemperature(isa, height)
                            : getParameterDouble(QStringLiteral("Flow.Temperature"), 288.0);
    const double T0 = useISA ? atmosphere.getTemperature(isa, 0.0) : atmosphere.getTemperature(0, 0.0);
    const double R = getParameterDouble(QStringLiteral("Flow.R"), 287.22);
    const double gamma = getParameterDouble(QStringLiteral("Flow.Gamma"), 1.4);
    const double rho = atmosphere.getDensity(p, T, R);
    const double rho0 = atmosphere.getDensity(101325.0, T0, R);
    double velocity = getParameterDouble(QStringLiteral("Flow.Velocity"), 0.0);
    const qint64 entry = getParameterInt(QStringLiteral("Flow.Entry"), 0);
    if (entry == 2)
        velocity = atmosphere.getTAS(velocity, gamma, R, p, 101325.0, T, T0, rho, rho0);
    const double alpha = getParameterDouble(QStringLiteral("Flow.Alpha"), 0.0);
    const double beta = getParameterDouble(QStringLiteral("Flow.Beta"), 0.0);
    const double mach = getParameterDouble(QStringLiteral("Flow.Mach"), 0.4);

    const auto angles = [&]() {
        stream << "-solve alpha " << nubraNumber(alpha) << "\n";
        stream << "-solve beta " << nubraNumber(beta) << "\n";
    };
    switch (entry) {
    case 0:
        stream << "-solve mach " << nubraNumber(mach) << "\n";
        angles();
        break;
    case 1:
    case 2:
        stream << "-solve vel " << nubraNumber(velocity) << "\n";
        angles();
        break;
    case 3:
        stream << "-solve u " << nubraNumber(getUVW(0)) << "\n";
        stream << "-solve v " << nubraNumber(getUVW(1)) << "\n";
        stream << "-solve w " << nubraNumber(getUVW(2)) << "\n";
        break;
    default:
        break;
    }
    if (gamma != 1.4)
        stream << "-solve gas.gamma " << nubraNumber(gamma) << "\n";
    if (R != 287.22)
        stream << "-solve gas.constant " << nubraNumber(R) << "\n";
    if (useISA)
        stream << "# Calculation for ISA" << isa << " , Height " << nubraNumber(height) << " [m]\n";
    stream << "-solve p " << nubraNumber(p) << "\n";
    stream << "-solve T " << nubraNumber(T) << "\n";

    if (getParameterBool(QStringLiteral("Numerical.IsRunningTalmo"), false)) {
        if (getParameterBool(QStringLiteral("Flow.SolveGas"), false)) {
            stream << "-solve gas\n";
            const double fraction = getParameterDouble(QStringLiteral("Flow.GasFraction"), 0.0);
            if (fraction != 0.0)
                stream << "-solve pg " << nubraNumber(fraction) << "\n";
        }
        if (getParameterBool(QStringLiteral("Flow.SolveVapor"), false)) {
            stream << "-solve vapor\n";
            const double fraction = getParameterDouble(QStringLiteral("Flow.VaporFraction"), 0.0);
            if (fraction != 0.0)
                stream << "-solve pv " << nubraNumber(fraction) << "\n";
        }
    }
}

void CSolver::exportNumericalScheme(QTextStream& stream, qint64 equationSet, bool talmo) const
{
    Q_UNUSED(stream);
    Q_UNUSED(equationSet);
    Q_UNUSED(talmo);
}

void CSolver::exportTurbulence(QTextStream& stream) const
{
    Q_UNUSED(stream);
}

bool CSolver::exportMCG(QTextStream& stream) const
{
    Q_UNUSED(stream);
    return true;
}

void CSolver::exportSteps(QTextStream& stream) const
{
    Q_UNUSED(stream);
}

void CSolver::exportCFL(QTextStream& stream) const
{
    Q_UNUSED(stream);
}

void CSolver::exportCutoff(QTextStream& stream) const
{
    Q_UNUSED(stream);
}

void CSolver::exportReferenceValues(QTextStream& stream) const
{
    Q_UNUSED(stream);
}

void CSolver::exportChimera(QTextStream& stream) const
{
    Q_UNUSED(stream);
}
