// CSelkaSimulation: the Selka settings, item classes and reference values.
#include "modules/unstructured/selkasimulation.h"

#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "modules/unstructured/selkalogitem.h"
#include "modules/unstructured/unsblock.h"

#include <QFileInfo>

#include <cmath>

namespace {
// Unset values read from the settings lie outside every valid range.
constexpr double kUnset = 999999.0;
constexpr double kStandardPressure = 101325.0;
constexpr double kStandardTemperature = 288.0;
constexpr double kDefaultMach = 0.4;

bool inOpenRange(double value, double low, double high) { return value > low && value < high; }

// The recent folder of the preferences, or empty when it no longer exists.
QString startFolder()
{
    const QString recent = Preferences()->getRecentDirectory();
    return QFileInfo(recent).isDir() ? recent : QString();
}
} // namespace

CSelkaSimulation::CSelkaSimulation(qint64 simulationType) : CUnstructuredSimulation(simulationType)
{
    m_solver.initializeData();
    setName(QStringLiteral("Selka"));
}

CSelkaSimulation::~CSelkaSimulation() { deleteItems(); }

CUnstructuredSolverSettings& CSelkaSimulation::getSolverSettings() { return m_solver; }
const CUnstructuredSolverSettings& CSelkaSimulation::getSolverSettings() const { return m_solver; }
CSelkaSolver& CSelkaSimulation::getSelkaSolver() { return m_solver; }

CItem* CSelkaSimulation::newBlock() const { return new CUnsBlock; }
CItem* CSelkaSimulation::newLogItem() const { return new CSelkaLogItem; }
QString CSelkaSimulation::importNameSuffix() const { return QStringLiteral("-Selka"); }

bool CSelkaSimulation::importFvlayoutRootFile(bool useEchoFile)
{
    const QString folder = CFileBrowser::getExistingDirectory(
        nullptr, QStringLiteral("Select Fvlayout root files folder"), startFolder(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return false;
    return importFvlayoutRootDir(folder, useEchoFile);
}

bool CSelkaSimulation::importCgnsFiles()
{
    const QString path = CFileBrowser::getOpenFileName(nullptr, QStringLiteral("Select CGNS File"), startFolder(),
                                                       QStringLiteral("CGNS Files (*.cgns);;All Files (*)"));
    if (path.isEmpty())
        return false;
    return importCgnsFile(path);
}

double CSelkaSimulation::getGasGamma() const
{
    const double gamma = m_solver.getParameterDouble(QStringLiteral("Flow.Gamma"), kUnset);
    return inOpenRange(gamma, 1.0, 100.0) ? gamma : 1.4;
}

double CSelkaSimulation::getGasConstant() const
{
    const double r = m_solver.getParameterDouble(QStringLiteral("Flow.R"), kUnset);
    return inOpenRange(r, 0.0, 100000.0) ? r : 287.22;
}

bool CSelkaSimulation::getIsGasPropertyAssumed() const
{
    return !(inOpenRange(m_solver.getParameterDouble(QStringLiteral("Flow.Gamma"), kUnset), 1.0, 100.0) &&
             inOpenRange(m_solver.getParameterDouble(QStringLiteral("Flow.R"), kUnset), 0.0, 100000.0));
}

double CSelkaSimulation::getFreeStreamPressure() const
{
    const double p = m_solver.getParameterDouble(QStringLiteral("Flow.Pressure"), kStandardPressure);
    return p > 0.0 ? p : kStandardPressure;
}

double CSelkaSimulation::getFreeStreamDensity() const
{
    double t = m_solver.getParameterDouble(QStringLiteral("Flow.Temperature"), kStandardTemperature);
    if (!(t > 0.0))
        t = kStandardTemperature;
    return getFreeStreamPressure() / (getGasConstant() * t);
}

double CSelkaSimulation::getFreeStreamMach() const
{
    const double velocity = m_solver.getParameterDouble(QStringLiteral("Flow.Velocity"), 0.0);
    if (velocity > 0.0)
        return velocity;
    double t = m_solver.getParameterDouble(QStringLiteral("Flow.Temperature"), kStandardTemperature);
    if (!(t > 0.0))
        t = kStandardTemperature;
    double mach = m_solver.getParameterDouble(QStringLiteral("Flow.Mach"), kDefaultMach);
    if (!(mach > 0.0))
        mach = kDefaultMach;
    return mach * std::sqrt(getGasGamma() * getGasConstant() * t);
}

bool CSelkaSimulation::getIsFreeStreamAssumed() const
{
    if (!(m_solver.getParameterDouble(QStringLiteral("Flow.Pressure"), kStandardPressure) > 0.0) ||
        !(m_solver.getParameterDouble(QStringLiteral("Flow.Temperature"), kStandardTemperature) > 0.0))
        return true;
    if (m_solver.getParameterDouble(QStringLiteral("Flow.Velocity"), 0.0) > 0.0)
        return false;
    return !(m_solver.getParameterDouble(QStringLiteral("Flow.Mach"), kDefaultMach) > 0.0);
}
