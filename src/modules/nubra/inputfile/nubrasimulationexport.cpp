// CNubraSimulation: the input-file export driver. It names the file, writes
// the header, the solver section, the integrators and the geometry section
// (top-level items and formations, then the force overlaps by descending
// priority), and replaces the file only when all of it was written.
#include "modules/nubra/document/nubrasimulation.h"

#include "core/checkedsave.h"
#include "core/debugger.h"
#include "core/documentgui.h"
#include "core/filerefusal.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/items/nubraitem.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "simulation/simulationfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

QString g_nubraHeaderVersion;
std::function<QDateTime()> g_nubraHeaderClock;
std::function<bool(const QString&)> g_nubraWriteSeam;

// Through the documents' user interface, which also tells a run that no one
// watches; the debug log where none is installed.
void exportCritical(const QString& title, const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
    else
        Debugger()->Debug(QStringLiteral("%1: %2").arg(title, text), DebugLevelLow);
}

void exportInformation(const QString& title, const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showInformationMessage(title, text);
}

void exportTrace(const QString& text) { Debugger()->Debug(text, DebugLevelHigh, true, true); }

QString nubraHeaderVersion()
{
    if (!g_nubraHeaderVersion.isEmpty())
        return g_nubraHeaderVersion;
    return QCoreApplication::applicationVersion();
}

} // namespace

void CNubraSimulation::setInputFileHeader(const QString& version, const std::function<QDateTime()>& clock)
{
    g_nubraHeaderVersion = version;
    g_nubraHeaderClock = clock;
}

void CNubraSimulation::setInputFileWriteSeam(const std::function<bool(const QString&)>& fails) { g_nubraWriteSeam = fails; }

QVector<CItem*> CNubraSimulation::getItemListSorted() const
{
    static const qint64 kOrder[] = {ITEM_TYPE_ZONE,      ITEM_TYPE_PHANTOM, ITEM_TYPE_BODY,  ITEM_TYPE_FORMATION,
                                    ITEM_TYPE_FORCING,   ITEM_TYPE_INTEGRATOR, ITEM_TYPE_VERTEX};
    QVector<CItem*> sorted;
    sorted.reserve(m_itemList.size());
    for (qint64 type : kOrder)
        for (CItem* item : m_itemList)
            if (item->getItemType() == type)
                sorted.append(item);
    return sorted;
}

void CNubraSimulation::insureUniqueNames(QVector<qint64> excludedIds) const
{
    QSet<QString> used;
    const QSet<qint64> excluded(excludedIds.begin(), excludedIds.end());
    for (CItem* item : getItemListSorted()) {
        auto* nubraItem = dynamic_cast<CNubraItem*>(item);
        if (!nubraItem || excluded.contains(item->getItemId()))
            continue;
        nubraItem->setAppendedId(-1);
        QString name = nubraItem->getNameInFile(-1);
        for (qint64 n = 2; used.contains(name); ++n) {
            nubraItem->setAppendedId(n);
            name = nubraItem->getNameInFile(-1);
        }
        used.insert(name);
    }
}

QString CNubraSimulation::inputFileName(const QString& path, InputFileMode_e mode, bool partial) const
{
    if (!path.isEmpty()) {
        const QString suffix = mode == INPUT_FILE_WHOLE    ? QString()
                               : mode == INPUT_FILE_SOLVER ? QStringLiteral("_solver")
                                                           : QStringLiteral("_geometry");
        return path + suffix;
    }
    return QStringLiteral("%1/input%2%3")
        .arg(getDirectory(), getInputFileModeName().value(static_cast<int>(mode)),
             partial ? QStringLiteral("_partial") : QString());
}

bool CNubraSimulation::exportInputFile(QString path, InputFileMode_e mode, QVector<qint64> excludedIds,
                                       bool singleFile, bool report)
{
    // Split, the whole file is its solver part and its geometry part, which
    // replace the files of an earlier export together or not at all.
    const bool split = mode == INPUT_FILE_WHOLE && !singleFile && CNubraModule::getIsSplitInputFile();
    const QVector<InputFileMode_e> parts =
        split ? QVector<InputFileMode_e>{INPUT_FILE_SOLVER, INPUT_FILE_GEOMETRY} : QVector<InputFileMode_e>{mode};
    if (split)
        excludedIds.clear();

    const bool batch = getIsBatchMode();
    // The parts put in place before one failed; none unless the last step
    // failed after the first part was replaced.
    QStringList replaced;
    const auto fail = [&](const QString& text, const QString& fileName, const QString& reason) {
        QString said = text;
        if (split && replaced.isEmpty())
            said += QStringLiteral(" (neither part of the input file was replaced)");
        else if (split)
            said += QStringLiteral(" (the other part of the input file, %1, was already replaced)")
                        .arg(replaced.join(QStringLiteral(", ")));
        if (!batch)
            exportCritical(QStringLiteral("Write File"), CFileRefusal::describe(said, fileName, reason));
        return false;
    };
    // Each part's text goes to a temporary file; all of them replace the old
    // files only when every one was written.
    std::vector<std::unique_ptr<CCheckedSave>> files;
    std::vector<std::unique_ptr<QTextStream>> streams;
    QVector<CCheckedSave*> saveFiles;
    QVector<QTextStream*> saveStreams;
    QStringList fileNames;
    // What earlier writes of these files left when they were cut short (a
    // kill between the new bytes and their rename): found before this
    // write names its own, and removed once the files hold whole new bytes.
    QStringList leftovers;
    for (InputFileMode_e part : parts) {
        const QString fileName = inputFileName(path, part, !excludedIds.isEmpty());
        leftovers << CSimulationFile::leftoverSaveFiles(fileName);
        auto file = std::make_unique<CCheckedSave>(fileName);
        if (!file->open(QIODevice::WriteOnly))
            return fail(QStringLiteral("Failed to open input file %1 for writing").arg(fileName), fileName,
                        file->reason());
        auto stream = std::make_unique<QTextStream>(file.get());
        if (!writeInputFileText(*stream, fileName, part, excludedIds))
            return fail(QStringLiteral("Failed to write input file %1").arg(fileName), fileName,
                        QStringLiteral("the solver section could not be written"));
        fileNames << fileName;
        saveFiles << file.get();
        saveStreams << stream.get();
        files.push_back(std::move(file));
        streams.push_back(std::move(stream));
    }
    for (const QString& fileName : qAsConst(fileNames))
        if (g_nubraWriteSeam && g_nubraWriteSeam(fileName))
            return fail(QStringLiteral("Failed to write input file %1").arg(fileName), fileName,
                        QStringLiteral("the file was not replaced"));
    // The text goes through the streams and the files' buffers: a full disk
    // may show only when they are flushed.
    QString reason;
    int failed = 0;
    if (!CCheckedSave::commitAll(saveFiles, saveStreams, &reason, &failed, &replaced))
        return fail(QStringLiteral("Failed to write input file %1").arg(fileNames.value(failed)),
                    fileNames.value(failed), replaced.isEmpty() ? reason : saveFiles.value(failed)->reason());
    for (const QString& leftover : qAsConst(leftovers))
        QFile::remove(leftover);

    bool grouped = true;
    for (const QString& fileName : qAsConst(fileNames))
        grouped = setFileOSGroup(fileName, getOSGroup()) && grouped;
    if (split && report) {
        // The folder the two parts went to: the chosen path's, else the case's.
        const QString folder = path.isEmpty() ? getDirectory() : QFileInfo(path).absolutePath();
        exportInformation(QStringLiteral("Export Input File"),
                          QStringLiteral("The input file was exported successfully in directory %1").arg(folder));
    } else if (mode == INPUT_FILE_WHOLE && report && !batch) {
        exportInformation(QStringLiteral("Export Input File"),
                          QStringLiteral("The input file was exported successfully %1").arg(fileNames.value(0)));
    }
    return grouped;
}

bool CNubraSimulation::writeInputFileText(QTextStream& stream, const QString& fileName, InputFileMode_e mode,
                                          const QVector<qint64>& excludedIds)
{
    applyAutoCropping();

    const QDateTime now = g_nubraHeaderClock ? g_nubraHeaderClock() : QDateTime::currentDateTime();
    const QLocale c = QLocale::c();
    QString simulationName = getName();
    simulationName.remove(QLatin1Char('-'));
    stream << QStringLiteral("#\t %1 Version %2\n").arg(QStringLiteral("ORVEL"), nubraLineText(nubraHeaderVersion()));
    stream << QStringLiteral("#\t Created on %1\n")
                  .arg(QStringLiteral("%1 %2").arg(c.toString(now, QStringLiteral("dd.MM.yy")),
                                                   c.toString(now, QStringLiteral("hh:mm"))));
    stream << QStringLiteral("#\t Simulation Name: %1\n").arg(nubraLineText(simulationName));
    stream << QStringLiteral("#\t -orvel %1\n").arg(QStringLiteral("1.30"));

    // The output-file and log-file blocks of the solver section name items
    // too: the names are made unique before it.
    exportTrace(QStringLiteral("Start Exporting Geometry Data - Get Unique Names"));
    insureUniqueNames(excludedIds);

    if (!m_solver.exportInputFile(stream, QFileInfo(fileName).absolutePath(), excludedIds, mode))
        return false;
    if (mode == INPUT_FILE_SOLVER)
        return true;
    setInputFileNumber(ITEM_TYPE_ZONE, 3001);
    setInputFileNumber(ITEM_TYPE_BODY, 1001);
    setInputFileNumber(ITEM_TYPE_PHANTOM, 2001);

    exportTrace(QStringLiteral("Start Exporting Solver Data - OUTPUT FILES"));
    const QVector<CItem*> items = getItemListSorted();
    auto writeItem = [&](CItem* item) {
        auto* nubraItem = dynamic_cast<CNubraItem*>(item);
        const bool written = nubraItem && nubraItem->exportInputFile(stream, excludedIds);
        if (!written)
            Debugger()->Debug(QStringLiteral("Export input file: the section of %1 (id %2) failed")
                                  .arg(nubraLineText(item->getFullName()))
                                  .arg(item->getItemId()),
                              DebugLevelLow);
        return written;
    };

    stream << "\n"
           << "#----------------------#\n"
           << "#     Integrators     #\n"
           << "#----------------------#\n"
           << "\n";
    for (CItem* item : items)
        if (item->getItemType() == ITEM_TYPE_INTEGRATOR && writeItem(item))
            stream << "\n";

    stream << "\n\n"
           << "############################################\n"
           << "#           Geometry Section               #\n"
           << "############################################\n"
           << "\n\n";
    const QSet<qint64> excluded(excludedIds.begin(), excludedIds.end());
    QVector<CForcing*> forcings;
    for (CItem* item : items) {
        const qint64 type = item->getItemType();
        if (type == ITEM_TYPE_INTEGRATOR)
            continue;
        if (type == ITEM_TYPE_FORCING) {
            if (auto* forcing = dynamic_cast<CForcing*>(item))
                forcings.append(forcing);
            continue;
        }
        if (excluded.contains(item->getItemId()))
            continue;
        if (item->getParentId() == -1 || type == ITEM_TYPE_FORMATION) {
            writeItem(item);
            stream << "\n";
        }
    }
    // Highest priority first, list order among equals; negative ones never.
    forcings.erase(std::remove_if(forcings.begin(), forcings.end(),
                                  [](CForcing* forcing) { return forcing->getPriority() < 0; }),
                   forcings.end());
    std::stable_sort(forcings.begin(), forcings.end(),
                     [](CForcing* a, CForcing* b) { return a->getPriority() > b->getPriority(); });
    for (CForcing* forcing : qAsConst(forcings))
        if (writeItem(forcing))
            stream << "\n";

    return true;
}
