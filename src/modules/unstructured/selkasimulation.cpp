// CSelkaSimulation: the Selka settings, item classes and reference values.
#include "modules/unstructured/selkasimulation.h"

#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "modules/unstructured/selkalogitem.h"
#include "modules/unstructured/unsblock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QTextStream>

#include <cmath>

namespace {
// Unset values read from the settings lie outside every valid range.
constexpr double kUnset = 999999.0;
// These three stand in for missing or non-positive flow settings. The solver dock shows the same
// numbers for absent keys, so change them together.
constexpr double kStandardPressure = 101325.0;
constexpr double kStandardTemperature = 288.0;
constexpr double kDefaultMach = 0.4;

// The header's clock and program version (the version of the main window's
// title); replaceable for tests.
std::function<QDateTime()>& inputFileClock()
{
    // A function-local static, shared by all documents. It starts as an empty function, which the
    // export takes as a request for the system clock.
    static std::function<QDateTime()> clock;
    return clock;
}
QString& inputFileVersion()
{
    static QString version = QStringLiteral("0.1");
    return version;
}

void writeFileFailure(const QString& text)
{
    // The box has no parent window and blocks until it is dismissed.
    QMessageBox::critical(nullptr, QCoreApplication::translate("CSelkaSimulation", "Write File"), text,
                          QMessageBox::Ok);
}

// Both bounds are excluded, and NaN fails both comparisons, so a NaN setting counts as out of
// range.
bool inOpenRange(double value, double low, double high) { return value > low && value < high; }

// The recent folder of the preferences, or empty when it no longer exists.
QString startFolder()
{
    const QString recent = Preferences()->getRecentDirectory();
    return QFileInfo(recent).isDir() ? recent : QString();
}
} // namespace

// A new document starts with the solver's default output, log and table files already in place,
// before anything is loaded or edited.
CSelkaSimulation::CSelkaSimulation(qint64 simulationType) : CUnstructuredSimulation(simulationType)
{
    m_solver.initializeData();
    setName(QStringLiteral("Selka"));
}

// The items are deleted in this body, while m_solver and the rest of the object still exist;
// members are destroyed only after it.
CSelkaSimulation::~CSelkaSimulation() { deleteItems(); }

CUnstructuredSolverSettings& CSelkaSimulation::getSolverSettings() { return m_solver; }
const CUnstructuredSolverSettings& CSelkaSimulation::getSolverSettings() const { return m_solver; }
CSelkaSolver& CSelkaSimulation::getSelkaSolver() { return m_solver; }

// This and newLogItem decide which classes the shared document code gets for its blocks and log
// items. The export later looks for CUnsBlock by cast, so a different block class here would drop
// out of the input file.
CItem* CSelkaSimulation::newBlock() const { return new CUnsBlock; }
CItem* CSelkaSimulation::newLogItem() const { return new CSelkaLogItem; }
QString CSelkaSimulation::importNameSuffix() const { return QStringLiteral("-Selka"); }

bool CSelkaSimulation::importFvlayoutRootFile(bool useEchoFile)
{
    const QString folder = CFileBrowser::getExistingDirectory(
        nullptr, QStringLiteral("Select Fvlayout root files folder"), startFolder(), QFileDialog::ShowDirsOnly);
    // An empty folder means that the user cancelled; it returns false without a message.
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
    // One range test covers both a missing key and a bad value, since kUnset lies far above 100. A
    // stored 1.0 is also refused, because the bounds are excluded, and gives 1.4.
    return inOpenRange(gamma, 1.0, 100.0) ? gamma : 1.4;
}

double CSelkaSimulation::getGasConstant() const
{
    const double r = m_solver.getParameterDouble(QStringLiteral("Flow.R"), kUnset);
    return inOpenRange(r, 0.0, 100000.0) ? r : 287.22;
}

bool CSelkaSimulation::getIsGasPropertyAssumed() const
{
    // Uses the same ranges as getGasGamma and getGasConstant, so it is true exactly when at least
    // one of them falls back to its built-in number. Change the limits in all three together.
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
    // Written as a negated test so that NaN also falls back to the standard temperature; t <= 0.0
    // would let it through.
    if (!(t > 0.0))
        t = kStandardTemperature;
    // Ideal gas law, p / (R T). With nothing set: 101325 / (287.22 * 288) is about 1.225. The
    // divisor stays positive because both getters replace non-positive values.
    return getFreeStreamPressure() / (getGasConstant() * t);
}

// The result is a speed, not a Mach number: a positive Flow.Velocity is returned as it is,
// otherwise the Mach number is multiplied by the speed of sound, sqrt(gamma R T). With nothing
// set: sqrt(1.4 * 287.22 * 288) is about 340.3, times 0.4 gives about 136.1.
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
    // Absent keys read as the positive standard values, so only a stored value that is not above
    // zero counts as assumed here.
    if (!(m_solver.getParameterDouble(QStringLiteral("Flow.Pressure"), kStandardPressure) > 0.0) ||
        !(m_solver.getParameterDouble(QStringLiteral("Flow.Temperature"), kStandardTemperature) > 0.0))
        return true;
    // A positive velocity makes the Mach number irrelevant, as in getFreeStreamMach, so it is
    // tested first.
    if (m_solver.getParameterDouble(QStringLiteral("Flow.Velocity"), 0.0) > 0.0)
        return false;
    return !(m_solver.getParameterDouble(QStringLiteral("Flow.Mach"), kDefaultMach) > 0.0);
}

// ---- Input file ------------------------------------------------------------------

void CSelkaSimulation::setInputFileClock(const std::function<QDateTime()>& clock) { inputFileClock() = clock; }

void CSelkaSimulation::setInputFileVersion(const QString& version) { inputFileVersion() = version; }

bool CSelkaSimulation::exportInputFile(const QString& fileName, bool showSuccess)
{
    QString path = fileName;
    if (path.isEmpty()) {
        // Without a given name the file goes into the document's folder as selka_input; the user
        // is asked only when the document has no folder.
        const QString folder = getDirectory();
        if (!folder.isEmpty())
            path = QStringLiteral("%1%2selka_input").arg(folder, QDir::separator());
        else
            path = CFileBrowser::getSaveFileName(nullptr, QStringLiteral("Export Input File Name"), QString(),
                                                 QString());
        if (path.isEmpty())
            return false;
    }
    // Written beside the target and moved over it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        writeFileFailure(QStringLiteral("Failed to open input file %1 for writing").arg(path));
        return false;
    }
    QTextStream stream(&file);
    // The flush must come before the status check and the commit, since the text stream buffers
    // and an unflushed tail would be missing from the file.
    const bool written = exportInputFile(stream);
    stream.flush();
    if (!written) {
        file.cancelWriting();
        return false;
    }
    // The order matters: after a stream error the commit is skipped, and the QSaveFile then
    // discards its temporary file and leaves an existing target as it was.
    if (stream.status() != QTextStream::Ok || !file.commit()) {
        writeFileFailure(QStringLiteral("Failed to write input file %1").arg(path));
        return false;
    }
    if (showSuccess)
        QMessageBox::information(nullptr, QStringLiteral("Export Input File"),
                                 QStringLiteral("The input file was exported successfully %1").arg(path),
                                 QMessageBox::Ok);
    return true;
}

bool CSelkaSimulation::exportInputFile(QTextStream& stream)
{
    // The time is read once, so that the date and the hour in the header belong to the same
    // moment.
    const QDateTime now = inputFileClock() ? inputFileClock()() : QDateTime::currentDateTime();
    stream << QStringLiteral("!%1 Version %2\n").arg(QStringLiteral("ORVEL"), inputFileVersion());
    stream << QStringLiteral("!Created on %1\n")
                  .arg(QStringLiteral("%1 %2").arg(now.date().toString(QStringLiteral("dd.MM.yy")),
                                                   now.time().toString(QStringLiteral("hh:mm"))));
    stream << QStringLiteral("!Simulation Name: %1\n").arg(nubraLineText(getName().remove(QLatin1Char('-'))));
    stream << "\n"
           << "--def PATH ./\n"
           << "--def PATHPLOT $PATH/plot\n"
           << "--def PATHLOG $PATH/log\n"
           << "--def PATHTABLE $PATH/table\n"
           << "--def PATHSAVE $PATH/save\n"
           << "\n\n";
    // Without a parallel method the count is 1, whatever ThreadPerRank holds. The same number is
    // written as threads and as parts: 8 gives "-threads 8" and "-parts 8".
    const qint64 threads = getParameterInt(QStringLiteral("Run.ParallelMethod"), 0) != 0
                               ? getParameterInt(QStringLiteral("Run.ThreadPerRank"), 1)
                               : 1;
    stream << "!%%%%%%%%%%!\n"
           << "! Parallel !\n"
           << "!%%%%%%%%%%!\n"
           << "--parallel\n"
           << QStringLiteral("\t-all.ranks -threads %1\n").arg(threads)
           << QStringLiteral("\t-parts %1\n").arg(threads);
    // A refusal by the solver settings ends the export with the header already in the stream. The
    // file overload cancels the write then, so no partial file replaces the target.
    if (!m_solver.exportInputFile(stream))
        return false;
    // The blocks follow the solver sections, in list order; items that are not CUnsBlock are
    // skipped.
    for (CItem* item : getItemList(0))
        if (auto* block = dynamic_cast<CUnsBlock*>(item))
            block->exportInputFile(stream);
    stream.flush();
    return true;
}
