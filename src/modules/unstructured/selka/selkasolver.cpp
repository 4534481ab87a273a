// CSelkaSolver: the defaults of a new case, the key catalogue, the per-file
// keys, the per-scope lines and table points of the input file, and the CFL
// presets.
#include "modules/unstructured/selka/selkasolver.h"

#include "modules/unstructured/selka/internal/selkainputtext.h"
#include "modules/unstructured/selka/selkavocabulary.h"

#include <QRegularExpression>
#include <QTextStream>

#include <functional>

namespace {
constexpr double kUnset = 999999.0;

QVariant firstValueOf(const QVector<int>& values)
{
    return qlonglong(values.value(0, 0));
}

// The catalogue of a Selka case's keys with the default each reader passes.
QVector<QPair<QString, QVariant>> settingCatalogue()
{
    const QVariant unsetVector = QVariant::fromValue(DVector3D(kUnset, kUnset, kUnset));
    return {
        {QStringLiteral("#SimulationId"), qlonglong(-1)},
        {QStringLiteral("Flow.Mach"), 0.4},
        {QStringLiteral("Flow.Alpha"), 0.0},
        {QStringLiteral("Flow.Beta"), 0.0},
        {QStringLiteral("Flow.Velocity"), 0.0},
        {QStringLiteral("Flow.U"), 0.0},
        {QStringLiteral("Flow.V"), 0.0},
        {QStringLiteral("Flow.W"), 0.0},
        {QStringLiteral("Flow.Temperature"), 288.0},
        {QStringLiteral("Flow.Pressure"), 101325.0},
        {QStringLiteral("Flow.Gamma"), kUnset},
        {QStringLiteral("Flow.R"), kUnset},
        {QStringLiteral("Flow.UseISA"), false},
        {QStringLiteral("Flow.ISA"), qlonglong(0)},
        {QStringLiteral("Flow.Height"), 0.0},
        {QStringLiteral("Flow.Entry"), qlonglong(0)},
        {QStringLiteral("Physical.EOS"), qlonglong(0)},
        {QStringLiteral("Physical.FlowRegime"), qlonglong(2)},
        {QStringLiteral("Physical.IsLowMach"), false},
        {QStringLiteral("Numerical.Method"), qlonglong(0)},
        {QStringLiteral("Numerical.TimeMarching"), qlonglong(0)},
        {QStringLiteral("Numerical.ImplicitMultiStage"), qlonglong(0)},
        {QStringLiteral("Numerical.ExplicitMultiStage"), qlonglong(-1)},
        {QStringLiteral("Numerical.SpatialOrder"), qlonglong(1)},
        {QStringLiteral("Numerical.Limiter"), qlonglong(0)},
        {QStringLiteral("Numerical.LimiterParameter"), qlonglong(999999)},
        {QStringLiteral("Numerical.ConvectionFlux"), qlonglong(0)},
        {QStringLiteral("Numerical.ConvectionJacobian"), qlonglong(0)},
        {QStringLiteral("Numerical.CellGradientEstimation"), qlonglong(0)},
        {QStringLiteral("Numerical.FaceGradientEstimation"), qlonglong(0)},
        {QStringLiteral("Numerical.WallDistanceEstimation"), qlonglong(0)},
        {QStringLiteral("Numerical.Relaxation"), 0.6},
        {QStringLiteral("Numerical.Sweeps"), qlonglong(10)},
        {QStringLiteral("Turb.Model"), qlonglong(0)},
        {QStringLiteral("Turb.Order"), qlonglong(2)},
        {QStringLiteral("Turb.Intensity"), qlonglong(1)},
        {QStringLiteral("Turb.ViscosityRatio"), kUnset},
        {QStringLiteral("Turb.WallFunction"), qlonglong(0)},
        {QStringLiteral("Steps.TimeStep"), 0.1},
        {QStringLiteral("Steps.StepCount"), qlonglong(1000)},
        {QStringLiteral("Steps.IterationCount"), qlonglong(5000)},
        {QStringLiteral("Steps.ResConverge"), 6.0},
        {QStringLiteral("Steps.UseResConverge"), true},
        {QStringLiteral("Steps.SaveCheckPointEvery"), qlonglong(200)},
        {QStringLiteral("Steps.SaveDirectory"), QString()},
        {QStringLiteral("CFL.Preset"), qlonglong(1)},
        {QStringLiteral("CFL.TimeStepReduction"), qlonglong(4)},
        {QStringLiteral("Equillibrium.ThermodynamicsModel"), firstValueOf(getThermodynamicsModelValueList())},
        {QStringLiteral("Equillibrium.TransportModel"), firstValueOf(getSelkaTransportModelValueList())},
        {QStringLiteral("Equillibrium.KineticsModel"), firstValueOf(getSelkaKineticsModelValueList())},
        {QStringLiteral("Equillibrium.DistributionType"), firstValueOf(getDistributionTypeValueList())},
        {QStringLiteral("Equillibrium.ReverseReactions"), qlonglong(0)},
        {QStringLiteral("Equillibrium.ThermoDatabase"), QString()},
        {QStringLiteral("Equillibrium.TransportDatabase"), QString()},
        {QStringLiteral("Equillibrium.CanteraDatabase"), QString()},
        {QStringLiteral("Equillibrium.ReactionDatabase"), QString()},
        {QStringLiteral("Equillibrium.TablePath"), QString()},
        {QStringLiteral("Equillibrium.CreateTable"), false},
        {QStringLiteral("Equillibrium.Molar"), false},
        {QStringLiteral("Equillibrium.MinPressure"), 0.0},
        {QStringLiteral("Equillibrium.MaxPressure"), 0.0},
        {QStringLiteral("Equillibrium.MinTemperture"), 0.0},
        {QStringLiteral("Equillibrium.MaxTemperture"), 0.0},
        {QStringLiteral("Equillibrium.NumberOfPointsPressure"), 0.0},
        {QStringLiteral("Equillibrium.NumberOfPointsTemperture"), 0.0},
        {QStringLiteral("Equillibrium.SchmidtValue"), kUnset},
        {QStringLiteral("Equillibrium.TurbSchmidtValue"), kUnset},
        {QStringLiteral("Equillibrium.Active.%1.data"), false},
        {QStringLiteral("Equillibrium.ComponentFraction.%1.data"), 0.0},
        {QStringLiteral("Kinetics.TimeSplit"), false},
        {QStringLiteral("Ref.Length"), kUnset},
        {QStringLiteral("Ref.Area"), kUnset},
        {QStringLiteral("Ref.Velocity"), kUnset},
        {QStringLiteral("Ref.MomentLength"), unsetVector},
        {QStringLiteral("Ref.MomentPoint"), unsetVector},
    };
}

// One "\t-<word> <file> <names...>" line per file with matching parameters.
int writeScopeLines(QTextStream& stream, const char* word, qint64 count,
                    const std::function<QStringList(qint64)>& names, const std::function<QString(qint64)>& file)
{
    int written = 0;
    for (qint64 index = 0; index < count; ++index) {
        const QStringList chosen = names(index);
        if (chosen.isEmpty())
            continue;
        QString line = QStringLiteral("\t-%1 %2").arg(QLatin1String(word), selka_input::text(file(index)));
        for (const QString& name : chosen)
            line += QStringLiteral(" %1").arg(selka_input::text(name));
        stream << line << "\n";
        ++written;
    }
    return written;
}
} // namespace

void CSelkaSolver::initializeData()
{
    const qint64 output = addOutputFile();
    setOutputFileName(output, QStringLiteral("plot"));
    storeOfferedParameters(QStringLiteral("Output"), output,
                           {{"velocity", 3}, {"p", 3}, {"mach", 3}, {"mt", 4}}, getSelkaPlotParameterList);
    const qint64 log = addLogFile();
    setLogFileName(log, QStringLiteral("convergence"));
    setLogFileWriteToScreen(log, true);
    storeOfferedParameters(QStringLiteral("Log"), log,
                           {{"cfl", 3}, {"residual", 3}, {"log.residual", 3}, {"iter", 2}, {"exec.time", 2},
                            {"cfl", 4}, {"residual", 4}, {"log.residual", 4}, {"max(mt)", 4}},
                           getSelkaLogParameterList);
    const qint64 table = addTableFile();
    setTableFileName(table, QStringLiteral("table"));
    setParameter(QStringLiteral("Equillibrium.ReactionDatabase"), QString(), QString());
    setParameter(QStringLiteral("Kinetics.TimeSplit"), false, false);
}

// ---- Key catalogue ---------------------------------------------------------------

QStringList CSelkaSolver::getSettingKeyList()
{
    QStringList keys;
    for (const QPair<QString, QVariant>& entry : settingCatalogue())
        keys.append(entry.first);
    return keys;
}

QVariant CSelkaSolver::getSettingDefault(const QString& key)
{
    static const QRegularExpression component(QStringLiteral("^(Equillibrium\\.(?:Active|ComponentFraction))\\.\\d+\\.data$"));
    const QRegularExpressionMatch match = component.match(key);
    const QString catalogueKey = match.hasMatch() ? match.captured(1) + QStringLiteral(".%1.data") : key;
    for (const QPair<QString, QVariant>& entry : settingCatalogue())
        if (entry.first == catalogueKey)
            return entry.second;
    return QVariant();
}

double CSelkaSolver::getComponentFraction(qint64 componentId) const
{
    return getParameterDouble(QStringLiteral("Equillibrium.ComponentFraction.%1.data").arg(componentId), 0.0);
}
qint64 CSelkaSolver::getThermodynamicsModel() const
{
    return getParameterInt(QStringLiteral("Equillibrium.ThermodynamicsModel"),
                           getThermodynamicsModelValueList().value(0, 0));
}
qint64 CSelkaSolver::getTransportModel() const
{
    return getParameterInt(QStringLiteral("Equillibrium.TransportModel"),
                           getSelkaTransportModelValueList().value(0, 0));
}
qint64 CSelkaSolver::getKineticsModel() const
{
    return getParameterInt(QStringLiteral("Equillibrium.KineticsModel"), getSelkaKineticsModelValueList().value(0, 0));
}
qint64 CSelkaSolver::getDistributionType() const
{
    return getParameterInt(QStringLiteral("Equillibrium.DistributionType"), getDistributionTypeValueList().value(0, 0));
}
QString CSelkaSolver::getCanteraDatabase() const
{
    return getParameterString(QStringLiteral("Equillibrium.CanteraDatabase"), QString());
}
QString CSelkaSolver::getTransportDatabase() const
{
    return getParameterString(QStringLiteral("Equillibrium.TransportDatabase"), QString());
}
QString CSelkaSolver::getThermoDatabase() const
{
    return getParameterString(QStringLiteral("Equillibrium.ThermoDatabase"), QString());
}
QString CSelkaSolver::getReactionDatabase() const
{
    return getParameterString(QStringLiteral("Equillibrium.ReactionDatabase"), QString());
}
QString CSelkaSolver::getTablePath() const
{
    return getParameterString(QStringLiteral("Equillibrium.TablePath"), QString());
}
void CSelkaSolver::setComponentFraction(qint64 componentId, double fraction)
{
    setParameter(QStringLiteral("Equillibrium.ComponentFraction.%1.data").arg(componentId), fraction, 0.0);
}
bool CSelkaSolver::getComponentActive(qint64 componentId) const
{
    return getParameterBool(QStringLiteral("Equillibrium.Active.%1.data").arg(componentId), false);
}
void CSelkaSolver::setComponentActive(qint64 componentId, bool active)
{
    setParameter(QStringLiteral("Equillibrium.Active.%1.data").arg(componentId), active, false);
}
void CSelkaSolver::setThermodynamicsModel(qint64 model)
{
    setParameter(QStringLiteral("Equillibrium.ThermodynamicsModel"), (long long)model,
                 (long long)getThermodynamicsModelValueList().value(0, 0));
}
void CSelkaSolver::setTransportModel(qint64 model)
{
    setParameter(QStringLiteral("Equillibrium.TransportModel"), (long long)model,
                 (long long)getSelkaTransportModelValueList().value(0, 0));
}
void CSelkaSolver::setKineticsModel(qint64 model)
{
    setParameter(QStringLiteral("Equillibrium.KineticsModel"), (long long)model,
                 (long long)getSelkaKineticsModelValueList().value(0, 0));
}
void CSelkaSolver::setDistributionType(qint64 type)
{
    setParameter(QStringLiteral("Equillibrium.DistributionType"), (long long)type,
                 (long long)getDistributionTypeValueList().value(0, 0));
}
void CSelkaSolver::setTransportDatabase(const QString& path)
{
    setParameter(QStringLiteral("Equillibrium.TransportDatabase"), path, QString());
}
void CSelkaSolver::setThermoDatabase(const QString& path)
{
    setParameter(QStringLiteral("Equillibrium.ThermoDatabase"), path, QString());
}
void CSelkaSolver::setCanteraDatabase(const QString& path)
{
    setParameter(QStringLiteral("Equillibrium.CanteraDatabase"), path, QString());
}
void CSelkaSolver::setTablePath(const QString& path)
{
    setParameter(QStringLiteral("Equillibrium.TablePath"), path, QString());
}


// ---- Input file ------------------------------------------------------------------

void CSelkaSolver::exportScopeDataToInputFile(IVector3D scope, QTextStream& stream) const
{
    writeScopeLines(
        stream, "plot", getOutputFileCount(), [&](qint64 i) { return getOutputFileScopeData(i, scope); },
        [&](qint64 i) { return getOutputFileName(i); });
    if (writeScopeLines(
            stream, "table", getTableFileCount(), [&](qint64 i) { return getTableFileScopeData(i, scope); },
            [&](qint64 i) { return getTableFileName(i); }) > 0)
        stream << "\n";
    if (writeScopeLines(
            stream, "log", getLogFileCount(), [&](qint64 i) { return getLogFileScopeData(i, scope); },
            [&](qint64 i) { return getLogFileName(i); }) > 0)
        stream << "\n";
}

void CSelkaSolver::printPoints(qint64 index, QTextStream& stream) const
{
    if (getTableFileExistStartingPointX(index) && getTableFileExistStartingPointY(index) &&
        getTableFileExistStartingPointZ(index))
        stream << QStringLiteral("%1 %2 %3 ").arg(selka_input::number(getTableFileStartingPointX(index)),
                                                   selka_input::number(getTableFileStartingPointY(index)),
                                                   selka_input::number(getTableFileStartingPointZ(index)));
    if (getTableFileExistEndPointX(index) && getTableFileExistEndPointY(index) && getTableFileExistEndPointZ(index))
        stream << QStringLiteral("%1 %2 %3 ").arg(selka_input::number(getTableFileEndPointX(index)),
                                                   selka_input::number(getTableFileEndPointY(index)),
                                                   selka_input::number(getTableFileEndPointZ(index)));
}

// ---- CFL presets -----------------------------------------------------------------

double CSelkaSolver::presetCFL(const char* key, double preset0, double preset1, double preset2) const
{
    switch (getParameterInt(QStringLiteral("CFL.Preset"), 1)) {
    case 0:
        return preset0;
    case 1:
        return preset1;
    case 2:
        return preset2;
    case 3:
        return getParameterDouble(QLatin1String(key), preset1);
    default:
        return preset1;
    }
}

qint64 CSelkaSolver::presetInt(const char* key, qint64 fixed) const
{
    return getParameterInt(QStringLiteral("CFL.Preset"), 1) == 3 ? getParameterInt(QLatin1String(key), fixed)
                                                                 : fixed;
}

double CSelkaSolver::getMFInitialCFL() const { return presetCFL("CFL.MFInitialCFL", 1, 1, 1); }
double CSelkaSolver::getMFFinalCFL() const { return presetCFL("CFL.MFFinalCFL", 20, 50, 100); }
qint64 CSelkaSolver::getMFGrowthMethod() const { return presetInt("CFL.MFGrowthMethod", 1); }
qint64 CSelkaSolver::getMFGrowthSteps() const { return presetInt("CFL.MFGrowthSteps", 50); }
double CSelkaSolver::getTurbInitialCFL() const { return presetCFL("CFL.TurbInitialCFL", 1, 1, 1); }
double CSelkaSolver::getTurbFinalCFL() const { return presetCFL("CFL.TurbFinalCFL", 20, 50, 500); }
qint64 CSelkaSolver::getTurbGrowthMethod() const { return presetInt("CFL.TurbGrowthMethod", 1); }
qint64 CSelkaSolver::getTurbGrowthSteps() const { return presetInt("CFL.TurbGrowthSteps", 50); }

DVector3D CSelkaSolver::getMomentLength() const
{
    return getParameterDVector3D(QStringLiteral("Ref.MomentLength"), DVector3D(kUnset, kUnset, kUnset));
}
DVector3D CSelkaSolver::getMomentPoint() const
{
    return getParameterDVector3D(QStringLiteral("Ref.MomentPoint"), DVector3D(kUnset, kUnset, kUnset));
}
void CSelkaSolver::setMomentLength(const DVector3D& value)
{
    setParameter(QStringLiteral("Ref.MomentLength"), value, DVector3D(kUnset, kUnset, kUnset));
}
void CSelkaSolver::setMomentPoint(const DVector3D& value)
{
    setParameter(QStringLiteral("Ref.MomentPoint"), value, DVector3D(kUnset, kUnset, kUnset));
}
QString CSelkaSolver::getSaveDirectory() const
{
    return getParameterString(QStringLiteral("Steps.SaveDirectory"), QString());
}
void CSelkaSolver::setSaveDirectory(const QString& path)
{
    setParameter(QStringLiteral("Steps.SaveDirectory"), path, QString());
}
void CSelkaSolver::setReactionDatabase(const QString& path)
{
    setParameter(QStringLiteral("Equillibrium.ReactionDatabase"), path, QString());
}
