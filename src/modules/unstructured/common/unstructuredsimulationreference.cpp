// CUnstructuredSimulation: the gas properties and the free-stream reference
// state read from the solver settings, and the imports' file and folder
// questions.
#include "modules/unstructured/common/unstructuredsimulation.h"

#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "modules/unstructured/common/unstructuredsolversettings.h"

#include <QFileInfo>

#include <cmath>

namespace {

namespace flowreference {
// Unset values read from the settings lie outside every valid range.
constexpr double kUnset = 999999.0;
// These defaults apply when a setting is missing or outside its valid range. Together they give
// the default state: with no settings at all, the density is 101325 / (287.22 * 288) = 1.225 and
// the speed is 0.4 * sqrt(1.4 * 287.22 * 288), about 136.1.
constexpr double kStandardPressure = 101325.0;
constexpr double kStandardTemperature = 288.0;
constexpr double kDefaultMach = 0.4;
constexpr double kStandardGamma = 1.4;
constexpr double kStandardGasConstant = 287.22;

// Both ends are excluded, and a NaN fails both comparisons, so it is treated as out of range.
// kUnset lies above both upper limits used here, 100 and 100000, so an unset value is rejected by
// the same test.
bool inOpenRange(double value, double low, double high) { return value > low && value < high; }

double setting(const CUnstructuredSolverSettings& settings, const char* key, double fallback)
{
    return settings.getParameterDouble(QLatin1String(key), fallback);
}

// Shared by the density and the speed, so both use the same temperature. Zero or a negative value
// is replaced because the temperature is a divisor in one and stands under a square root in the
// other.
double temperature(const CUnstructuredSolverSettings& settings)
{
    const double t = setting(settings, "Flow.Temperature", kStandardTemperature);
    return t > 0.0 ? t : kStandardTemperature;
}

// The recent folder of the preferences, or empty when it no longer exists.
QString startFolder()
{
    const QString recent = Preferences()->getRecentDirectory();
    return QFileInfo(recent).isDir() ? recent : QString();
}
} // namespace flowreference

} // namespace

double CUnstructuredSimulation::getGasGamma() const
{
    const double gamma = flowreference::setting(getSolverSettings(), "Flow.Gamma", flowreference::kUnset);
    return flowreference::inOpenRange(gamma, 1.0, 100.0) ? gamma : flowreference::kStandardGamma;
}

double CUnstructuredSimulation::getGasConstant() const
{
    const double r = flowreference::setting(getSolverSettings(), "Flow.R", flowreference::kUnset);
    return flowreference::inOpenRange(r, 0.0, 100000.0) ? r : flowreference::kStandardGasConstant;
}

// True as soon as one of the two properties falls back to its default. The ranges must stay equal
// to those in getGasGamma and getGasConstant, or the answer no longer matches the values they
// return.
bool CUnstructuredSimulation::getIsGasPropertyAssumed() const
{
    const CUnstructuredSolverSettings& settings = getSolverSettings();
    return !(flowreference::inOpenRange(flowreference::setting(settings, "Flow.Gamma", flowreference::kUnset), 1.0, 100.0)
             && flowreference::inOpenRange(flowreference::setting(settings, "Flow.R", flowreference::kUnset), 0.0, 100000.0));
}

double CUnstructuredSimulation::getFreeStreamPressure() const
{
    const double p = flowreference::setting(getSolverSettings(), "Flow.Pressure", flowreference::kStandardPressure);
    return p > 0.0 ? p : flowreference::kStandardPressure;
}

double CUnstructuredSimulation::getFreeStreamDensity() const
{
    return getFreeStreamPressure() / (getGasConstant() * flowreference::temperature(getSolverSettings()));
}

// The result is a speed. A positive Flow.Velocity is returned as it stands and the Mach number is
// then ignored; otherwise the Mach number is multiplied by the speed of sound, sqrt(gamma * R *
// T).
double CUnstructuredSimulation::getFreeStreamMach() const
{
    const CUnstructuredSolverSettings& settings = getSolverSettings();
    const double velocity = flowreference::setting(settings, "Flow.Velocity", 0.0);
    if (velocity > 0.0)
        return velocity;
    double mach = flowreference::setting(settings, "Flow.Mach", flowreference::kDefaultMach);
    // Written as a negated comparison so that a NaN also takes the default.
    if (!(mach > 0.0))
        mach = flowreference::kDefaultMach;
    return mach * std::sqrt(getGasGamma() * getGasConstant() * flowreference::temperature(settings));
}

// Follows the choices of the getters above: pressure and temperature must be positive, then a
// positive velocity settles the speed and the Mach number no longer matters. The fallbacks passed
// here are themselves positive, so only a stored value that is not positive makes this true.
bool CUnstructuredSimulation::getIsFreeStreamAssumed() const
{
    const CUnstructuredSolverSettings& settings = getSolverSettings();
    if (!(flowreference::setting(settings, "Flow.Pressure", flowreference::kStandardPressure) > 0.0)
        || !(flowreference::setting(settings, "Flow.Temperature", flowreference::kStandardTemperature) > 0.0))
        return true;
    if (flowreference::setting(settings, "Flow.Velocity", 0.0) > 0.0)
        return false;
    return !(flowreference::setting(settings, "Flow.Mach", flowreference::kDefaultMach) > 0.0);
}

bool CUnstructuredSimulation::importFvlayoutRootFile(bool useEchoFile)
{
    const QString folder =
        CFileBrowser::getExistingDirectory(nullptr, QStringLiteral("Select Fvlayout root files folder"),
                                           flowreference::startFolder(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return false;
    // A failed import has already shown its own message, so nothing is added here. The views are
    // fitted only after success, when the blocks exist; importCgnsFile does this step itself.
    if (!importFvlayoutRootDir(folder, useEchoFile))
        return false;
    presentImportedGrid();
    return true;
}

bool CUnstructuredSimulation::importCgnsFiles()
{
    const QString path =
        CFileBrowser::getOpenFileName(nullptr, QStringLiteral("Select CGNS File"), flowreference::startFolder(),
                                      QStringLiteral("CGNS Files (*.cgns);;All Files (*)"));
    if (path.isEmpty())
        return false;
    return importCgnsFile(path);
}
