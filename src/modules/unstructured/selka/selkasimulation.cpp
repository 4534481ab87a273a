// CSelkaSimulation: the Selka settings, item classes and input file.
#include "modules/unstructured/selka/selkasimulation.h"

#include "core/checkedsave.h"
#include "core/documentgui.h"
#include "core/filerefusal.h"
#include "dialogs/filebrowser.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "modules/unstructured/selka/selkalogitem.h"
#include "modules/unstructured/selka/unsblock.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {
// The header's clock and a version that tests pin; without a pinned one
// the header names the application's version.
std::function<QDateTime()>& inputFileClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}
QString& inputFileVersion()
{
    static QString version;
    return version;
}

void writeFileFailure(const QString& text)
{
    TellUser(IDocumentGui::ICON_CRITICAL, QCoreApplication::translate("CSelkaSimulation", "Write File"), text);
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

// ---- Input file ------------------------------------------------------------------

void CSelkaSimulation::setInputFileClock(const std::function<QDateTime()>& clock) { inputFileClock() = clock; }

void CSelkaSimulation::setInputFileVersion(const QString& version) { inputFileVersion() = version; }

bool CSelkaSimulation::exportInputFile(const QString& fileName, bool showSuccess)
{
    QString path = fileName;
    if (path.isEmpty()) {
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
    CCheckedSave file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        writeFileFailure(CFileRefusal::describe(QStringLiteral("Failed to open input file %1 for writing").arg(path),
                                                path, file.reason()));
        return false;
    }
    QTextStream stream(&file);
    if (!exportInputFile(stream)) {
        file.cancel();
        return false;
    }
    QString reason;
    if (!file.commit(&reason, &stream)) {
        writeFileFailure(
            CFileRefusal::describe(QStringLiteral("Failed to write input file %1").arg(path), path, reason));
        return false;
    }
    if (showSuccess)
        TellUser(IDocumentGui::ICON_INFORMATION, QStringLiteral("Export Input File"), exportedInputFileText(path));
    return true;
}

bool CSelkaSimulation::exportInputFile(QTextStream& stream)
{
    const QDateTime now = inputFileClock() ? inputFileClock()() : QDateTime::currentDateTime();
    const QString version = inputFileVersion().isEmpty() ? QCoreApplication::applicationVersion() : inputFileVersion();
    stream << QStringLiteral("!%1 Version %2\n").arg(QStringLiteral("ORVEL"), version);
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
    const qint64 threads = getParameterInt(QStringLiteral("Run.ParallelMethod"), 0) != 0
                               ? getParameterInt(QStringLiteral("Run.ThreadPerRank"), 1)
                               : 1;
    stream << "!%%%%%%%%%%!\n"
           << "! Parallel !\n"
           << "!%%%%%%%%%%!\n"
           << "--parallel\n"
           << QStringLiteral("\t-all.ranks -threads %1\n").arg(threads)
           << QStringLiteral("\t-parts %1\n").arg(threads);
    if (!m_solver.exportInputFile(stream))
        return false;
    for (CItem* item : getItemList(0))
        if (auto* block = dynamic_cast<CUnsBlock*>(item))
            block->exportInputFile(stream);
    stream.flush();
    return true;
}
