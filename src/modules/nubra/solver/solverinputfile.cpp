// CSolver: the solver section of the Nubra input file, its frame and its
// sections, written from the settings.
#include "modules/nubra/solver/solver.h"

#include "core/atmosphere.h"
#include "core/debugger.h"
#include "core/documentgui.h"
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/thermotables.h"
#include "modules/nubra/solver/turbulencetables.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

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
    return nubraOptionValue(value, list);
}

// The word at the index; empty outside the list.
QString wordAt(const QStringList& words, qint64 index)
{
    return index >= 0 && index < words.size() ? words.at(static_cast<int>(index)) : QString();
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
        writeSectionBanner(stream, QStringLiteral("#     Output Files     #\n"));
        for (qint64 position = 0; position < getOutputFileCount(); ++position)
            exportOutputFile(position, stream, excludedIds);
        logStart(QStringLiteral("LOG FILES"));
        writeSectionBanner(stream, QStringLiteral("#      Log Files       #\n"));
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
        writeSectionBanner(stream, QStringLiteral("#     Output Files     #\n"));
        for (qint64 position = 0; position < getOutputFileCount(); ++position)
            exportOutputFile(position, stream, excludedIds);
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
    const qint64 rows = getOutputFileDataCount(filePosition);
    const QStringList parameters = getOutputFileParameterList(filePosition);
    if (rows == 0 || parameters.isEmpty())
        return;
    const TamrixSolver_e variant = getParameterBool(QStringLiteral("Numerical.IsRunningTalmo"), false)
                                       ? TAMRIX_SOLVER_TALMO
                                       : TAMRIX_SOLVER_VYRE;
    const QStringList& known = getOutputParameterExtractedNames(variant);

    const qint64 type = getOutputFileType(filePosition);
    QString head = QStringLiteral("%1 %2 %3 %4")
                       .arg(type == 0 ? QStringLiteral("-p3d") : QStringLiteral("-table"),
                            nubraLineText(getOutputFileName(filePosition)),
                            getOutputFileWriteOnNodes(filePosition) ? QStringLiteral("node") : QStringLiteral("cell"),
                            type == 1   ? QStringLiteral("horizontal")
                            : type == 2 ? QStringLiteral("vertical")
                                        : QString());
    for (const QString& parameter : parameters)
        if (known.contains(parameter))
            head = QStringLiteral("%1 %2").arg(head, parameter);
    if (type == 0 && getOutputFileIsCombined(filePosition))
        head = QStringLiteral("%1 combined.fn").arg(head);
    stream << head << "\n";

    ISimulation* simulation = SimulationManager()->getSimulation(getParameterInt(QStringLiteral("#SimulationId"), -1));
    const QStringList* bcWords = getBCOutputNameList();
    // The rows by id, read once: the accessors by position would resolve
    // the file's and the row's ids afresh for every value.
    const QString fileKey = outputKey(filePosition);
    const IVector3D one(1, 1, 1);
    for (const long long rowId : getSubParameterIdList(fileKey + QStringLiteral(".Data"))) {
        const QString rowKey = QStringLiteral("%1.Data.%2.").arg(fileKey).arg(rowId);
        const qint64 scope = getParameterInt(rowKey + QStringLiteral("ScopeId"), -1);
        const qint64 rowType = getParameterInt(rowKey + QStringLiteral("Type"), 0);
        const IVector3D lower = getParameterIVector3D(rowKey + QStringLiteral("IJKMin"), one);
        const IVector3D upper = getParameterIVector3D(rowKey + QStringLiteral("IJKMax"), one);
        const QString bcWord = wordAt(*bcWords, listedIndex(rowKey + QStringLiteral("BCType"), 0, bcWords->size()));
        if (scope >= 0 && excludedIds.contains(scope))
            continue;

        // The row's (name, range) entries.
        struct SEntry
        {
            QString name;
            IVector3D lower;
            IVector3D upper;
        };
        QVector<SEntry> entries;
        CItem* item = scope >= 0 && simulation ? simulation->getItem(scope, -1) : nullptr;
        const bool global = item == nullptr;
        if (global) {
            entries.append({QStringLiteral("global"), lower, upper});
        } else if (item->getItemType() != ITEM_TYPE_ZONE) {
            entries.append({item->getNameInFile(-1), lower, upper});
        } else if (!item->getIsCropped()) {
            SEntry entry{item->getNameInFile(-1), lower, upper};
            if (!item->getParameterBool(QStringLiteral("Grid.IsRHS"), true)) {
                // Mirrored within the zone's points, where loading clamps the range.
                const long long n = item->getDimension().x;
                const long long first = std::min(std::max(lower.x, 1LL), std::max(n, 1LL));
                const long long last = std::min(std::max(upper.x, 1LL), std::max(n, 1LL));
                entry.lower.x = n + 1 - last;
                entry.upper.x = n + 1 - first;
            }
            entries.append(entry);
        } else {
            const bool rightHanded = item->getParameterBool(QStringLiteral("Grid.IsRHS"), true);
            for (qint64 crop = 0; crop < item->getCropCount(); ++crop) {
                IVector3D boxLower;
                IVector3D boxUpper;
                if (!item->getCropRange(crop, boxLower, boxUpper))
                    continue;
                if (rowType != 2) {
                    // Whole-grid and boundary-type rows name every crop range.
                    entries.append({item->getNameInFile(crop), lower, upper});
                    continue;
                }
                bool overlaps = true;
                for (int d = 0; d < 3; ++d)
                    overlaps = overlaps && lower[d] <= boxUpper[d] && upper[d] >= boxLower[d];
                if (!overlaps)
                    continue;
                SEntry entry{item->getNameInFile(crop), lower, upper};
                for (int d = 0; d < 3; ++d) {
                    entry.lower[d] = std::max(lower[d], boxLower[d]) - boxLower[d] + 1;
                    entry.upper[d] = std::min(upper[d], boxUpper[d]) - boxLower[d] + 1;
                }
                if (!rightHanded) {
                    const long long n = boxUpper.x - boxLower.x + 1;
                    const long long first = entry.lower.x;
                    entry.lower.x = n + 1 - entry.upper.x;
                    entry.upper.x = n + 1 - first;
                }
                entries.append(entry);
            }
        }

        for (const SEntry& entry : entries) {
            if (rowType == 0) {
                stream << "\t" << entry.name << "\n";
            } else if (rowType == 1) {
                stream << "\t" << entry.name << " " << bcWord << "\n";
            } else if (rowType == 2 && !global) {
                stream << "\t" << entry.name
                       << QStringLiteral(" i = %1,%2 j = %3,%4 k = %5,%6")
                              .arg(entry.lower.x)
                              .arg(entry.upper.x)
                              .arg(entry.lower.y)
                              .arg(entry.upper.y)
                              .arg(entry.lower.z)
                              .arg(entry.upper.z)
                       << "\n";
            }
        }
    }

    const QStringList& overwriteWords = getNubraOutputOverwriteNameList();
    const QString overwrite =
        wordAt(overwriteWords, listedIndex(outputKey(filePosition) + QStringLiteral(".Overwrite"), 0,
                                           overwriteWords.size()));
    const qint64 every = getOutputFileWriteEvery(filePosition);
    const QString when = every == 0   ? QStringLiteral("start")
                         : every == 1 ? QStringLiteral("end")
                                      : QStringLiteral("0, end, %1").arg(getOutputFileWriteEveryAmount(filePosition));
    stream << overwrite << " " << when << "\n";
}

void CSolver::exportLogFile(qint64 filePosition, QTextStream& stream, QVector<qint64> excludedIds) const
{
    const QVector<qint64> scopes = getLogFileScopeIdList(filePosition);
    if (scopes.isEmpty())
        return;
    const QStringList parameters = getLogFileParameterList(filePosition);
    const TamrixSolver_e variant = getParameterBool(QStringLiteral("Numerical.IsRunningTalmo"), false)
                                       ? TAMRIX_SOLVER_TALMO
                                       : TAMRIX_SOLVER_VYRE;
    const QStringList& known = getLogParameterExtractedNames(variant);
    const qint64 every = getLogFileWriteEvery(filePosition);
    const char* frequency = every == 1   ? "per.step"
                            : every == 0 ? "per.iter"
                            : getParameterInt(QStringLiteral("Numerical.MultigridLevel"), 1) != 1 ? "per.cycle"
                                                                                                  : "per.iter";
    ISimulation* simulation = SimulationManager()->getSimulation(getParameterInt(QStringLiteral("#SimulationId"), -1));
    const QString defaultWord = QStringLiteral("default");

    QStringList lines;
    for (int i = 0; i < scopes.size(); ++i) {
        const qint64 scope = scopes.at(i);
        const QString parameter = parameters.value(i);
        if (!known.contains(parameter))
            continue;
        QString scopeName = getScopeName(scope);
        CItem* item = scopeName.isEmpty() && simulation ? simulation->getItem(scope, -1) : nullptr;
        if (item) {
            if (excludedIds.contains(scope))
                continue;
            if (item->getIsCropped() && parameter != defaultWord) {
                for (qint64 crop = 0; crop < item->getCropCount(); ++crop)
                    lines << QStringLiteral("\t%1@%2").arg(parameter, item->getNameInFile(crop));
                continue;
            }
            scopeName = item->getNameInFile(-1);
        } else if (scopeName.isEmpty()) {
            scopeName = QStringLiteral("global");
        }
        lines << (parameter == defaultWord ? QStringLiteral("\t%1").arg(parameter)
                                           : QStringLiteral("\t%1@%2").arg(parameter, scopeName));
    }
    if (lines.isEmpty())
        return;
    stream << QStringLiteral("-log %1 %2").arg(nubraLineText(getLogFileName(filePosition)), QLatin1String(frequency))
           << "\n";
    for (const QString& line : lines)
        stream << line << "\n";
}

qint64 CSolver::spatialOrder() const
{
    return fixedOption(getParameterInt(QStringLiteral("Numerical.SpatialOrder"), 2), getSpatialOrderValueList());
}

qint64 CSolver::listedIndex(const QString& key, qint64 def, qint64 count) const
{
    const qint64 value = getParameterInt(key, def);
    if (value >= 0 && value < count)
        return value;
    Debugger()->Debug(QStringLiteral("Nubra input file: %1 = %2 names no entry of its list, %3 is used")
                          .arg(key)
                          .arg(value)
                          .arg(def),
                      DebugLevelLow);
    return def;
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
    if (entry == 2) {
        // Only a non-positive pressure, temperature or gas constant gives no
        // true speed; the solver cannot read "nan", so the stored speed is
        // written as it stands.
        const double trueSpeed = atmosphere.getTAS(velocity, gamma, R, p, 101325.0, T, T0, rho, rho0);
        if (std::isfinite(trueSpeed))
            velocity = trueSpeed;
        else
            Debugger()->Debug(QStringLiteral("Nubra input file: Flow.Velocity = %1 has no true speed at p %2, T %3, "
                                             "R %4; the calibrated speed is written")
                                  .arg(velocity)
                                  .arg(p)
                                  .arg(T)
                                  .arg(R),
                              DebugLevelLow);
    }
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
    writeSectionBanner(stream, QStringLiteral("#   Numerical Scheme   #\n"));

    const qint64 physicalModel = fixedOption(getPhysicalModel(), getPhysicalModelValueList());
    const QString prefix = (physicalModel != 0 || talmo) ? wordAt(getPhysicalModelPrefix(), physicalModel) : QString();
    static const char* const kSets[] = {"inviscid", "laminar", "turbulent"};
    if (equationSet >= 0 && equationSet <= 2)
        stream << "-solve equationset " << prefix << kSets[equationSet] << "\n";

    const qint64 method = fixedOption(getMethod(), getMethodValueList());
    if (method == 0) {
        const qint64 scheme = fixedOption(getExplicitNumericalScheme(), getExplicitNumericalSchemeValueList());
        stream << "-solve scheme " << wordAt(getExplicitNumericalSchemeNameList(), scheme).toLower() << "\n";
    } else {
        const qint64 scheme = fixedOption(getImplicitNumericalScheme(), getImplicitNumericalSchemeValueList());
        stream << "-solve scheme " << wordAt(getImplicitNumericalSchemeNameList(), scheme).toLower();
        if (scheme == 4)
            stream << " " << getParameterInt(QStringLiteral("Numerical.SubIterAmount"), 1);
        stream << "\n";
    }
    if (method == 2)
        stream << "-solve b2\n";

    const qint64 order = spatialOrder();
    QString orderWord = wordAt(getSpatialOrderNameInFileList(), order);
    if (order >= 4 && order <= 6) {
        const qint64 subType = fixedOption(getSpatialOrderSubType(), getOrderSubTypeValueList());
        orderWord += QStringLiteral(".") + wordAt(getOrderSubTypeNameInfFileList(), subType);
    }
    stream << "-solve order " << orderWord << "\n";
    const double epsilon = getParameterDouble(QStringLiteral("Numerical.SpatialOrderEpsilon"), kNotSet);
    if ((order == 4 || order == 6) && epsilon != kNotSet)
        stream << "-solve " << (order == 4 ? "mp4" : "weno5") << ".epsilon " << nubraNumber(epsilon, 15) << "\n";

    if (order != 0) {
        const qint64 limiter = fixedOption(getLimiter(), getLimiterValueList());
        const double parameter = getParameterDouble(QStringLiteral("Numerical.LimiterParameter"), kNotSet);
        stream << "-solve limiter " << wordAt(getLimiterNameList(), limiter).toLower();
        if (limiter >= 2 && parameter != kNotSet)
            stream << " " << nubraNumber(parameter);
        stream << "\n";
    }

    const qint64 flux = fixedOption(getConvectionFlux(), getConvectionFluxValueList());
    const double fluxDelta = getParameterDouble(QStringLiteral("Numerical.ConvectionFluxDelta"), kNotSet);
    stream << "-solve convrhs " << wordAt(getConvectionFluxNameList(), flux).toLower();
    if (flux == 3 && fluxDelta != kNotSet && fluxDelta > 0)
        stream << " delta=" << nubraNumber(fluxDelta);
    stream << "\n";
    const qint64 jacobian = fixedOption(getConvectionJacobian(), getConvectionJacobianValueList());
    const double jacobianDelta = getParameterDouble(QStringLiteral("Numerical.ConvectionJacobianDelta"), kNotSet);
    stream << "-solve convjacs " << wordAt(getConvectionJacobianNameList(), jacobian).toLower();
    if (jacobian == 4 && jacobianDelta != kNotSet && jacobianDelta > 0)
        stream << " delta=" << nubraNumber(jacobianDelta);
    stream << "\n";

    if (method == 1 || method == 2) {
        const auto relaxation = [&](const char* key, const char* command, bool wanted) {
            const double value = getParameterDouble(QLatin1String(key), kNotSet);
            if (wanted && value >= 0.0 && value <= 2.0)
                stream << "-solve " << command << " " << nubraNumber(value) << "\n";
        };
        relaxation("Numerical.MFSOR", "sor.mf", true);
        relaxation("Numerical.TurbSOR", "sor.tu", equationSet == 2);
        relaxation("Numerical.NEQSOR", "sor.neq", physicalModel == 4);
    }

    const qint64 blend = fixedOption(getParameterInt(QStringLiteral("Numerical.HybridBlendFunction"), 0),
                                     getHybridBlendValueList());
    if (blend != 0) {
        const qint64 central = listedIndex(QStringLiteral("Numerical.HybridCentralOrder"), 0,
                                           getHybridCentralOrderNameList().size());
        const double sigma = getParameterDouble(QStringLiteral("Numerical.HybridSigma0"), kNotSet);
        stream << "-solve hybrid.central.upwind " << wordAt(getHybridBlendNameList(), blend) << "."
               << wordAt(getHybridCentralOrderNameList(), central);
        if (sigma != kNotSet)
            stream << " " << nubraNumber(sigma, 10);
        stream << "\n";
    }

    if (getParameterBool(QStringLiteral("Numerical.AxisymmetricMode"), false)) {
        const double angle = getParameterDouble(QStringLiteral("Numerical.AxisymmetricAngleDeg"), kNotSet);
        stream << "-solve axisymmetric";
        if (getParameterBool(QStringLiteral("Numerical.UniformDT"), true))
            stream << " uniform.dt";
        if (angle != kNotSet)
            stream << " angle.deg " << nubraNumber(angle);
        stream << "\n";
    }

    if (getParameterBool(QStringLiteral("Numerical.LowMachPreconditioning"), false) && physicalModel != 4)
        stream << "-solve precondition\n";

    const auto factor = [&](const char* key, const char* command) {
        const double value = getParameterDouble(QLatin1String(key), 1.0);
        if (value != 1.0)
            stream << "-solve " << command << " " << nubraNumber(value) << "\n";
    };
    factor("Numerical.DeltaQMass", "dq.mss.factor");
    factor("Numerical.DeltaQMom", "dq.mom.factor");
    factor("Numerical.DeltaQEnergy", "dq.nrg.factor");
    factor("Numerical.DeltaQTurb", "dq.trb.factor");
    if (talmo)
        factor("Numerical.DeltaQPhi", "dq.phi.factor");

    const qint64 sweep = getParameterInt(QStringLiteral("Numerical.SweepOrder"), 123);
    if (sweep != 123) {
        QString word = sweep < 0 ? QStringLiteral(".") : QString();
        const QString digits = sweep == 0 ? QString() : QString::number(sweep < 0 ? -sweep : sweep);
        for (QChar digit : digits)
            word += digit == QLatin1Char('1') ? QLatin1Char('i') : digit == QLatin1Char('2') ? QLatin1Char('j')
                                                                                               : QLatin1Char('k');
        stream << "-solve sweep " << word << "\n";
    }

    const qint64 level = getParameterInt(QStringLiteral("Numerical.MultigridLevel"), 1);
    if (level >= 2) {
        const qint64 defect = getParameterInt(QStringLiteral("Numerical.MultigridDefectIterations"), 0);
        stream << "-solve multigrid " << level << " "
               << getParameterInt(QStringLiteral("Numerical.MultigridFineToCoarseIterations"), 2);
        if (defect != 0)
            stream << " " << defect;
        stream << " " << getParameterInt(QStringLiteral("Numerical.MultigridCoarsestIterations"), 6) << " "
               << getParameterInt(QStringLiteral("Numerical.MultigridCoarseToFineIterations"), 3) << " ";
        if (getParameterBool(QStringLiteral("Numerical.MultigridDamp"), false))
            stream << " damp";
        stream << "\n";
        const qint64 init = getParameterInt(QStringLiteral("Numerical.MultigridInitIterations"), 0);
        if (init > 0)
            stream << "-solve multigrid.init " << level << " " << init << "\n";
    }

    static const char* const kDirections[] = {"i", "j", "k"};
    for (int direction = 0; direction < 3; ++direction) {
        if (getExcludedTimeStepCalculation(direction))
            stream << "-solve no.dt.sweep " << kDirections[direction] << "\n";
    }
}

void CSolver::exportTurbulence(QTextStream& stream) const
{
    writeSectionBanner(stream, QStringLiteral("#      Turbulence      #\n"));

    const qint64 model = fixedOption(getTurbModel(), getTurbModelValueList());
    const qint64 hybrid = fixedOption(getParameterInt(QStringLiteral("Turb.HybridModel"), 0),
                                      getHybridModelValueList(static_cast<TurbulenceModel_e>(model)));

    const qint64 jacobian = listedIndex(QStringLiteral("Turb.ConvectionJacobian"), 1,
                                        getTurbConvectionJacobianNameList().size());
    if (jacobian != 1)
        stream << "-solve convjacs.tu " << wordAt(getTurbConvectionJacobianNameList(), jacobian) << "\n";

    const qint64 order = listedIndex(QStringLiteral("Turb.TurbOrder"), 0, getTurbOrderNameInFileList().size());
    stream << "-solve model.tu " << wordAt(getTurbModelNameList(), model);
    if (hybrid != 0)
        stream << "." << wordAt(getHybridModelNameList(), hybrid);
    stream << wordAt(getTurbOrderNameInFileList(), order);
    if (model == 3 && hybrid == 0 && getParameterBool(QStringLiteral("Turb.MixLayerCorrection"), false))
        stream << " mlc";
    if ((model == 0 || model == 2) && hybrid == 0
        && getParameterBool(QStringLiteral("Turb.CompressCorrection"), false))
        stream << " compression.correction";
    if (hybrid != 0) {
        const qint64 length = fixedOption(getParameterInt(QStringLiteral("Turb.SGSLength"), 1), getSGSLengthValueList());
        stream << " " << wordAt(getSGSLengthNameList(), length);
    }
    if (model == 2 && hybrid == 4) {
        const qint64 fkMethod = listedIndex(QStringLiteral("Turb.FkMethod"), 1, getFkMethodNameList().size());
        const QString fkWord = wordAt(getFkMethodNameList(), fkMethod);
        if (!fkWord.isEmpty()) {
            stream << " " << fkWord;
            if (fkMethod == 0) {
                const double fk = getParameterDouble(QStringLiteral("Turb.FkValue"), kNotSet);
                stream << " " << (fk != kNotSet ? nubraNumber(fk, 10) : QStringLiteral("0.0"));
            }
        }
    }
    stream << "\n";

    if (hybrid != 0) {
        const qint64 shield = listedIndex(QStringLiteral("Turb.GISShield"), 0, getGISShieldNameList().size());
        const double distance = getParameterDouble(QStringLiteral("Turb.GISWallDistanceValue"), kNotSet);
        if (shield != 0 && getParameterBool(QStringLiteral("Turb.GISWallDistanceShield"), false)
            && distance != kNotSet && distance >= 0.0)
            stream << "-solve hybrid.shield " << nubraNumber(distance, 10) << " "
                   << wordAt(getGISShieldNameList(), shield) << "\n";
    }

    if (model == 4) {
        const qint64 realize = getParameterInt(QStringLiteral("Turb.RealizeRSM"), 0);
        if (realize == 1)
            stream << "-solve realize.rsm.simple\n";
        else if (realize == 0)
            stream << "-solve realize.rsm.omin\n";
    }

    const qint64 scheme = fixedOption(getTurbScheme(), getTurbSchemeValueList());
    if (scheme == 4)
        stream << "-solve scheme.tu ddadii " << getParameterInt(QStringLiteral("Turb.TurbSubIterAmount"), 1) << "\n";
    else if (scheme >= 1 && scheme <= 3)
        stream << "-solve scheme.tu " << wordAt(getTurbSchemeNameList(), scheme).toLower() << "\n";

    const qint64 limiter = fixedOption(getTurbLimiter(), getTurbLimiterValueList());
    if (order == 1 && limiter != 0)
        stream << "-solve limiter.tu " << wordAt(getTurbLimiterNameList(), limiter).toLower() << "\n";

    const bool lhs = getParameterInt(QStringLiteral("Turb.TurbLHS"), 0) == 1;
    const bool rhs = getParameterInt(QStringLiteral("Turb.TurbRHS"), 1) == 1;
    stream << "-solve visgrad " << (lhs && rhs ? "metrics" : (!lhs && rhs ? "thin.metrics" : "thin.layer")) << "\n";

    const double viscosity = getParameterDouble(QStringLiteral("Turb.TurbViscousity"), kNotSet);
    if (viscosity != kNotSet)
        stream << "-solve " << (model == 3 ? "dnu" : "mt") << " " << nubraNumber(viscosity) << "\n";
    const double intensity = getParameterDouble(QStringLiteral("Turb.TurbIntensity"), kNotSet);
    if (intensity != kNotSet)
        stream << "-solve ti " << nubraNumber(intensity) << "\n";
}

bool CSolver::exportMCG(QTextStream& stream) const
{
    writeSectionBanner(stream, QStringLiteral("#         MCG          #\n"));

    const qint64 preset = getParameterInt(QStringLiteral("Vyre.MCGPreset"), 3);
    static const char* const kPresetFiles[] = {"", "Park90_5sp.dat", "Park93_5sp.dat", "Dunn_Kang_5sp.dat",
                                               "Park90_11sp.dat", "Park93_11sp.dat"};
    const QString reactionFile = preset == 0 ? getReactionFile() : QString();
    QString reactionSource;
    if (preset == 0)
        reactionSource = reactionFile;
    else if (preset >= 1 && preset <= 5)
        reactionSource = QLatin1String(kPresetFiles[preset]);
    else if (preset == 6 || preset == 7)
        reactionSource = getCanteraDBFile();

    const qint64 kinetics = fixedOption(getChemicalKinetics(), getChemicalKineticsValueList());
    if (kinetics == 1 && getParameterBool(QStringLiteral("Vyre.DisableChemicalKinetics"), false))
        stream << "-solve no.chm.kin\n";

    if (preset == 0 && reactionFile.isEmpty()) {
        const QString title = QCoreApplication::translate("CSolver", "Input Error");
        const QString text = QStringLiteral("Please enter the MCG reactions file");
        if (IDocumentGui* gui = DocumentGui())
            gui->showCriticalMessage(title, text);
        else
            Debugger()->Debug(title + QStringLiteral(": ") + text, DebugLevelLow);
        return false;
    }

    if (kinetics == 1) {
        if (preset == 7)
            stream << "-mcg cantera.split\n";
        else if (preset == 6)
            stream << "-mcg cantera.reac\n";
        else
            stream << "-mcg reactions.db = " << nubraLineText(reactionSource) << "\n";
    }

    const qint64 relaxation = fixedOption(getThermalRelaxation(), getThermalRelaxationValueList());
    const double vibTemperature = getParameterDouble(QStringLiteral("Vyre.VibTemperature"), kNotSet);
    if (relaxation == 1 && vibTemperature != kNotSet)
        stream << "-solve Tv " << nubraNumber(vibTemperature) << "\n";

    const qint64 diffusion = fixedOption(getMassDiffusion(), getMassDiffusionValueList());
    if (diffusion != 3) {
        stream << "-mcg " << wordAt(getMassDiffusionNameList(), diffusion) << "\n";
        const double value = getParameterDouble(QStringLiteral("Vyre.MassDiffusionValue"), kNotSet);
        if ((diffusion == 0 || diffusion == 1) && value != kNotSet)
            stream << "-mcg " << wordAt(getMassDiffusionValueNameList(), diffusion) << " " << nubraNumber(value)
                   << "\n";
    }

    const double schmidt = getParameterDouble(QStringLiteral("Vyre.TurbSchmidtValue"), kNotSet);
    if (schmidt != kNotSet)
        stream << "-mcg sc.turb.num " << nubraNumber(schmidt) << "\n";

    const QString cantera = getCanteraDBFile();
    if (!cantera.isEmpty())
        stream << "-mcg cantera.db " << nubraLineText(cantera) << "\n";

    const QString kestal = getKestalDBPath();
    if (!kestal.isEmpty() && kinetics == 0) {
        if (!getCreateKestal()) {
            stream << "-kestal read " << nubraLineText(kestal) << "/\n";
        } else {
            const qint64 resolution = getTabulationResolution();
            stream << "-kestal tabulate " << nubraLineText(kestal) << "/ " << resolution << " " << resolution << " "
                   << nubraNumber(getTabulationPressureMin()) << " " << nubraNumber(getTabulationPressureMax()) << " "
                   << nubraNumber(getTabulationTemperatureMin()) << " "
                   << nubraNumber(getTabulationTemperatureMax()) << "\n";
        }
    }

    if (kinetics == 1 && spatialOrder() != 0) {
        const qint64 limiter = fixedOption(getNeqLimiter(), getNeqLimiterValueList());
        stream << "-solve limiter.neq " << wordAt(getNeqLimiterNameList(), limiter).toLower() << "\n";
    }

    stream << "-mcg chem." << wordAt(getChemicalKineticsNameList(), kinetics) << "\n";
    stream << "-mcg thrm." << wordAt(getThermalRelaxationNameList(), relaxation) << "\n";
    if (fixedOption(getThermodynamicalProperties(), getThermodynamicalPropertiesValueList()) == 1)
        stream << "-mcg thrm.properties.cantera\n";
    const qint64 transport = fixedOption(getTransportModel(), getTransportModelValueList());
    stream << "-mcg trns." << wordAt(getTransportModelNameList(), transport) << "\n";
    if (transport == 1)
        stream << "-mcg vis."
               << wordAt(getViscousModelNameList(), fixedOption(getViscousModel(), getViscousModelValueList())) << "\n";
    if (kinetics == 1)
        stream << "-mcg eqconst."
               << wordAt(getChemicalEquillibriumNameList(),
                         fixedOption(getChemicalEquillibrium(), getChemicalEquillibriumValueList()))
               << "\n";

    // The composition: every active species but the dominant one, then the
    // dominant one with = 0. Indexes outside the species list are left out.
    const QStringList& names = getComponentNameList();
    const qint64 dominant = getDominantComponent();
    if (dominant < 0 || dominant >= names.size()) {
        Debugger()->Debug(QStringLiteral("Nubra input file: Vyre.DominantComponent = %1 names no species, no "
                                         "composition is written")
                              .arg(dominant),
                          DebugLevelLow);
        return true;
    }
    QStringList items;
    for (qint64 species : getActiveComponentList()) {
        if (species == dominant)
            continue;
        if (species < 0 || species >= names.size()) {
            Debugger()->Debug(QStringLiteral("Nubra input file: active species %1 names no species").arg(species),
                              DebugLevelLow);
            continue;
        }
        QString item = names.at(static_cast<int>(species));
        const double fraction = getComponentFraction(species);
        if (fraction > 1e-05)
            item += QStringLiteral(" = ") + nubraNumber(fraction);
        items << item;
    }
    items << names.at(static_cast<int>(dominant)) + QStringLiteral(" = 0");
    stream << "-mcg composition = {" << items.join(QStringLiteral(", ")) << "} composition.end\n";
    return true;
}

void CSolver::exportSteps(QTextStream& stream) const
{
    writeSectionBanner(stream, QStringLiteral("#  Steps & Iterations  #\n"));

    const qint64 marching = fixedOption(getTimeMarching(), getTimeMarchingValueList());
    const qint64 temporalOrder =
        fixedOption(getParameterInt(QStringLiteral("Numerical.TemporalOrder"), 0), getTemporalOrderValueList());
    const qint64 iterations = getParameterInt(QStringLiteral("Steps.Iterations"), 500);
    const double timeStep = getParameterDouble(QStringLiteral("Steps.TimeStep"), 0.001);
    const qint64 steps = getParameterInt(QStringLiteral("Steps.Steps"), 500);
    if (marching == 0) {
        stream << "-solve iters " << iterations << "\n";
    } else if (marching == 1) {
        stream << "-sim dualtime" << wordAt(getTemporalOrderNameList(), temporalOrder) << " " << nubraNumber(timeStep)
               << " " << steps << "\n";
        stream << "-solve iters " << iterations << "\n";
    } else if (marching == 2) {
        stream << "-sim unsteady " << nubraNumber(timeStep) << " " << steps << "\n";
    }

    const qint64 backups = getParameterInt(QStringLiteral("Steps.BackupAmount"), 1);
    if (backups > 0)
        stream << "-sim backup " << backups << " ./backup/\n";
    stream << (getParameterBool(QStringLiteral("Steps.SaveOverwrite"), true) ? "-sim save.overwrite " : "-sim save ")
           << getParameterInt(QStringLiteral("Steps.SaveEvery"), 100) << " ./restart/\n";
    if (getParameterBool(QStringLiteral("Steps.UseNSResDrop"), false))
        stream << "-solve convstop LOG(NS) < -" << nubraNumber(getParameterDouble(QStringLiteral("Steps.NSResDrop"), 6.0))
               << "\n";

    const auto folder = [&](const QString& path, const char* command) {
        if (path.isEmpty())
            return;
        QString text = nubraLineText(path);
        if (!text.endsWith(QLatin1Char('/')))
            text += QLatin1Char('/');
        text.replace(QLatin1Char(' '), QLatin1Char('?'));
        stream << command << text << "\n";
    };
    folder(getWallDistanceSave(), "-sim wall.distance save ");
    folder(getWallDistanceLoad(), "-sim wall.distance load ");
    folder(getChimeraSave(), "-sim chimera save ");
    folder(getChimeraLoad(), "-sim chimera load ");
}

namespace {

QString cflRamp(QString text, const QVector<SCFL>& rows)
{
    for (const SCFL& row : rows) {
        const char* growth = row.growth == 0 ? "linear" : row.growth == 1 ? "exponential" : "tangential";
        text += QStringLiteral(" %1 %2 %3").arg(row.iteration).arg(QLatin1String(growth)).arg(nubraNumber(row.cfl));
    }
    return text;
}

} // namespace

void CSolver::exportCFL(QTextStream& stream) const
{
    writeSectionBanner(stream, QStringLiteral("#         CFL          #\n"));

    stream << cflRamp(QStringLiteral("-solve cfl ")
                          + nubraNumber(getParameterDouble(QStringLiteral("CFL.InitialMFCFL"), 1.0)),
                      getCFLList(0))
           << "\n";
    const auto scoped = [&](const char* word, const char* choiceKey, double initial, qint64 ramp) {
        const qint64 choice = getParameterInt(QLatin1String(choiceKey), 1);
        stream << "-solve " << word;
        if (choice == 0)
            stream << " infinite\n";
        else if (choice == 1)
            stream << " finite\n";
        else
            stream << cflRamp(QStringLiteral(" ") + nubraNumber(initial), getCFLList(ramp)) << "\n";
    };
    if (fixedOption(getEquationSet(), getEquationSetValueList()) == 2)
        scoped("cfl.tu", "CFL.TurbCFL", getInitialTurbCFL(), 1);
    if (fixedOption(getPhysicalModel(), getPhysicalModelValueList()) == 4)
        scoped("cfl.neq", "CFL.NeqCFL", getInitialNeqCFL(), 2);
}

void CSolver::exportCutoff(QTextStream& stream) const
{
    const QVector<int>& codes = getCutoffValueList();
    if (codes.isEmpty())
        return;
    writeSectionBanner(stream, QStringLiteral("#       Cutoff         #\n"));

    const qint64 physicalModel = fixedOption(getPhysicalModel(), getPhysicalModelValueList());
    const QStringList& words = getCutoffNameInFileList();
    for (int code = 0; code <= 5; ++code) {
        if (!codes.contains(code))
            continue;
        QPointF limits = getCutoff(static_cast<NUBRA_CutoffParameter_e>(code));
        if (code == 5) {
            if (physicalModel != 4)
                break;
            if (limits.x() == kNotSet)
                limits.setX(0.0);
            if (limits.y() == kNotSet)
                limits.setY(100.0);
        } else {
            if (limits.x() == kNotSet && limits.y() == kNotSet)
                continue;
            if ((code == 3 || code == 4) && physicalModel == 0)
                continue;
        }
        const QString word = wordAt(words, code);
        stream << "-solve cutoffs";
        if (limits.x() != kNotSet)
            stream << " " << word << " > " << nubraNumber(limits.x(), 10);
        if (limits.y() != kNotSet)
            stream << " " << word << " < " << nubraNumber(limits.y(), 10);
        stream << "\n";
    }
}

void CSolver::exportReferenceValues(QTextStream& stream) const
{
    writeSectionBanner(stream, QStringLiteral("#   Reference Values   #\n"));

    const auto vector = [&](const char* command, const DVector3D& v) {
        if (v.x != kNotSet)
            stream << "-solve " << command << " " << nubraNumber(v.x) << " " << nubraNumber(v.y) << " "
                   << nubraNumber(v.z) << "\n";
    };
    const auto single = [&](const char* command, const char* key) {
        const double value = getParameterDouble(QLatin1String(key), kNotSet);
        if (value != kNotSet)
            stream << "-solve " << command << " " << nubraNumber(value) << "\n";
    };
    vector("refpoint", getRefPoint());
    single("reflong", "Reference.ReynoldsLength");
    vector("reflen", getMomentsLength());
    vector("refvel", getDynamicPressureVelocity());
    if (fixedOption(getEquationSet(), getEquationSetValueList()) == 2)
        single("refvel.trb", "Reference.TurbVelocity");
    single("force.freestream.pressure", "Reference.ForceSummationPressure");
    single("refarea", "Reference.RefArea");
}

void CSolver::exportChimera(QTextStream& stream) const
{
    writeSectionBanner(stream, QStringLiteral("#        Chimera       #\n"));

    const auto flag = [&](const char* key, const char* line) {
        if (getParameterBool(QLatin1String(key), false))
            stream << line;
    };
    const qint64 minimum = getParameterInt(QStringLiteral("Chimera.MinInterpPoints"), 0);
    if (minimum != 0)
        stream << "-sim chimera minimum " << minimum << "\n";
    const qint64 layers = getParameterInt(QStringLiteral("Chimera.Layers"), 0);
    if (layers != 0)
        stream << "-sim chimera layers " << layers << "\n";
    if (layers != 1)
        flag("Chimera.AllowSingleLayer", "-sim chimera allow.1st\n");
    flag("Chimera.AllowInnerInterp", "-sim chimera allow.inner.interpolation\n");
    flag("Chimera.AllowFSInterp", "-sim chimera allow.freestream.interpolation\n");
    flag("Chimera.AllowUnhandledInterpolation", "-sim chimera allow.unhandled.interpolation\n");
    flag("Chimera.DisableInterpolation", "-sim chimera disable.interpolation\n");

    const qint64 interpolation =
        listedIndex(QStringLiteral("Chimera.Interpolation"), 0, getInterpolationNameList().size());
    if (interpolation != 0)
        stream << "-sim chimera " << wordAt(getInterpolationNameList(), interpolation).toLower() << "\n";
    const qint64 trilinear = listedIndex(QStringLiteral("Chimera.Trilinear"), 0, getTrilinearNameList().size());
    if (trilinear != 0)
        stream << "-sim chimera " << wordAt(getTrilinearNameList(), trilinear) << "\n";
    const qint64 surfaceCut = listedIndex(QStringLiteral("Chimera.SurfaceCut"), 1, getSurfaceCutNameList().size());
    stream << "-sim chimera surface.cut " << wordAt(getSurfaceCutNameList(), surfaceCut) << "\n";
    flag("Chimera.ExactWallDistance", "-solve exact.wall.distance\n");

    if (getParameterBool(QStringLiteral("Chimera.AutoOverlap"), false)) {
        stream << "-sim chimera auto.overlap.minimization\n";
        const qint64 algorithm =
            listedIndex(QStringLiteral("Chimera.CuttingAlgorithm"), 2, getCuttingAlgorithmNameList().size());
        stream << "-sim chimera " << wordAt(getCuttingAlgorithmNameList(), algorithm) << "\n";
        if (algorithm == 2)
            stream << "-sim chimera auto.leaf.size " << getParameterInt(QStringLiteral("Chimera.LeafSize"), 3)
                   << "\n";
        const qint64 enclave = getParameterInt(QStringLiteral("Chimera.AutoEnclave"), 0);
        if (enclave == 2 || enclave == 3)
            stream << "-sim chimera auto.enclave.differ\n";
        if (enclave == 1 || enclave == 3)
            stream << "-sim chimera auto.enclave.match\n";
        const qint64 priority = getParameterInt(QStringLiteral("Chimera.MinimizationPriority"), 2);
        for (int parameter = 0; parameter <= 5; ++parameter) {
            const auto s = static_cast<SuitabilityParameter_e>(parameter);
            const double weight = priority == 5
                                      ? getSuitabilityValue(s)
                                      : getMinimizationPriorityValue(static_cast<MinimizationPriority_e>(priority), s);
            stream << "-sim chimera " << wordAt(getSuitabilityNameList(), parameter) << " " << nubraNumber(weight)
                   << "\n";
        }
    }

    const bool autoLogi = getParameterBool(QStringLiteral("Chimera.AutoLogi"), false);
    const bool autoForce = getParameterBool(QStringLiteral("Chimera.AutoForce"), false);
    if (autoLogi)
        stream << "-sim chimera auto.logical.interpolation\n";
    if (autoForce) {
        stream << "-sim chimera auto.force.overlapping formatted\n";
        const double distance = getParameterDouble(QStringLiteral("Chimera.SurfaceDistanceTolerance"), kNotSet);
        if (distance != kNotSet)
            stream << "-sim chimera auto.length.tolerance " << nubraNumber(distance, 20) << "\n";
        const double angle = getParameterDouble(QStringLiteral("Chimera.SurfaceAngleTolerance"), kNotSet);
        if (angle != kNotSet)
            stream << "-sim chimera auto.angle.tolerance.deg " << nubraNumber(angle) << "\n";
    }
    if (autoLogi || autoForce) {
        const qint64 surfacePriority =
            listedIndex(QStringLiteral("Chimera.SurfacePriority"), 0, getSurfacePriorityNameList().size());
        if (surfacePriority != 0)
            stream << "-sim chimera auto.force." << wordAt(getSurfacePriorityNameList(), surfacePriority).toLower()
                   << "\n";
    }
}
