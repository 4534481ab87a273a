// CDravoSimulation: the Dravo settings and item classes.
#include "modules/unstructured/dravo/dravosimulation.h"

#include "core/checkedsave.h"
#include "core/documentgui.h"
#include "core/filerefusal.h"
#include "modules/unstructured/dravo/dravologitem.h"
#include "dialogs/filebrowser.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "modules/unstructured/dravo/dravounsblock.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTextStream>

namespace {
// The header's version and clock; tests pin them.
QString g_headerVersion;
// An empty function means the local time, read at the moment of export.
std::function<QDateTime()> g_headerClock;
} // namespace

CDravoSimulation::CDravoSimulation() : CUnstructuredSimulation(3)
{
    // Runs in the body, when the base class and m_solver are both constructed, so a new case
    // starts with one material and one file of each kind.
    m_solver.initializeData();
    setName(QStringLiteral("Dravo"));
}

// Deletes the items while m_solver still exists and the object is still a CDravoSimulation; in the
// base destructor both would already be gone.
CDravoSimulation::~CDravoSimulation() { deleteItems(); }

// These accessors and getDravoSolver() return the same object: here as the common settings type,
// there with the Dravo-only methods for materials and ablation.
CUnstructuredSolverSettings& CDravoSimulation::getSolverSettings() { return m_solver; }
const CUnstructuredSolverSettings& CDravoSimulation::getSolverSettings() const { return m_solver; }
CDravoSolver& CDravoSimulation::getDravoSolver() { return m_solver; }
const CDravoSolver& CDravoSimulation::getDravoSolver() const { return m_solver; }

// exportInputFile() writes only the items that cast to CDravoUnsBlock, so a block of another class
// would get no section in the input file.
CItem* CDravoSimulation::newBlock() const { return new CDravoUnsBlock; }
CItem* CDravoSimulation::newLogItem() const { return new CDravoLogItem; }
QString CDravoSimulation::importNameSuffix() const { return QStringLiteral("-Dravo"); }

// The two values belong to the whole program and not to one case: they hold for every later export
// until set again. An empty version with a null clock brings the defaults back.
void CDravoSimulation::setInputFileHeader(const QString& version, const std::function<QDateTime()>& clock)
{
    g_headerVersion = version;
    g_headerClock = clock;
}

bool CDravoSimulation::exportInputFile(QTextStream& stream)
{
    const QString version = g_headerVersion.isEmpty() ? QCoreApplication::applicationVersion() : g_headerVersion;
    // Read once, so that the date and the time of the header belong to the same moment even around
    // midnight.
    const QDateTime now = g_headerClock ? g_headerClock() : QDateTime::currentDateTime();
    // The C locale keeps the digits of the date the same whatever language the user runs.
    const QLocale c = QLocale::c();
    QString name = getName();
    // Dashes leave the name in the header only: "Wing-2-Dravo" is written as "Wing2Dravo", while
    // the case keeps its own name.
    name.remove(QLatin1Char('-'));
    stream << "!ORVEL Version " << nubraLineText(version) << "\n"
           << "!Created on " << c.toString(now, QStringLiteral("dd.MM.yy")) << " "
           << c.toString(now, QStringLiteral("hh:mm")) << "\n"
           << "!Simulation Name: " << nubraLineText(name) << "\n";

    // One number serves both as thread count and as part count. With Run.ParallelMethod 1 and
    // Run.ThreadPerRank 8 the section says "-threads 8" and "-parts 8"; with method 0 the stored 8
    // is ignored and both are 1.
    const qint64 ranks = getParameterInt(QStringLiteral("Run.ParallelMethod"), 0) != 0
                             ? getParameterInt(QStringLiteral("Run.ThreadPerRank"), 1)
                             : 1;
    stream << "\n\n"
           << "!%%%%%%%%%%!\n"
           << "! Parallel !\n"
           << "!%%%%%%%%%%!\n"
           << "--parallel\n"
           << "\t-all.ranks -threads " << QString::number(ranks) << "\n"
           << "\t-parts " << QString::number(ranks) << "\n";

    // The header and the parallel section are in the stream by now, so a caller that gets false
    // must throw the text away, as the overload with a path does by cancelling its file.
    if (!m_solver.exportInputFile(stream))
        return false;
    for (CItem* item : getItemList(0))
        if (auto* block = dynamic_cast<CDravoUnsBlock*>(item))
            block->exportInputFile(stream);
    // Pushes the buffered text to the device before the caller judges or commits it.
    stream.flush();
    return true;
}

bool CDravoSimulation::exportInputFile(const QString& path, bool showMessage)
{
    QString fileName = path;
    if (fileName.isEmpty()) {
        const QString directory = getDirectory();
        if (!directory.isEmpty())
            fileName = directory + QDir::separator() + QStringLiteral("dravo_input");
        else
            fileName = CFileBrowser::getSaveFileName(nullptr, QStringLiteral("Export Input File Name"));
        // Still empty here means that the user closed the file dialog without a name, so no
        // message follows.
        if (fileName.isEmpty())
            return false;
    }
    // The text goes to a temporary file that replaces the old one only when
    // all of it was written.
    CCheckedSave file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        TellUser(IDocumentGui::ICON_CRITICAL, QStringLiteral("Write File"),
                 CFileRefusal::describe(QStringLiteral("Failed to open input file %1 for writing").arg(fileName),
                                        fileName, file.reason()));
        return false;
    }
    QTextStream stream(&file);
    // Set before the first character is written, since the codec applies to the text that comes
    // after it.
    stream.setCodec("UTF-8");
    if (!exportInputFile(stream)) {
        // Drops the temporary file and keeps the old input file. No message is shown on this path;
        // the caller learns of it only by the false.
        file.cancel();
        return false;
    }
    // A failed write is always told with its reason (a run's start, which
    // asks for no message, then only adds that it has no input file); the
    // flag is for the message of success.
    QString reason;
    if (!file.commit(&reason, &stream)) {
        TellUser(
            IDocumentGui::ICON_CRITICAL, QStringLiteral("Write File"),
            CFileRefusal::describe(QStringLiteral("Failed to write input file %1").arg(fileName), fileName, reason));
        return false;
    }
    // Reached only after the commit, so the message never announces a file that is not in place.
    if (showMessage)
        TellUser(IDocumentGui::ICON_INFORMATION, QStringLiteral("Export Input File"), exportedInputFileText(fileName));
    return true;
}
