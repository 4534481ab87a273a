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

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include <algorithm>

namespace {

QString g_nubraHeaderVersion;
std::function<QDateTime()> g_nubraHeaderClock;
std::function<bool(const QString&)> g_nubraWriteSeam;

bool exportHasWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Through the documents' dialogs, which also tell a run that no one watches;
// a box of its own where none are installed.
void exportCritical(const QString& title, const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
    else if (exportHasWidgets())
        QMessageBox::critical(nullptr, title, text);
    else
        Debugger()->Debug(QStringLiteral("%1: %2").arg(title, text), DebugLevelLow);
}

void exportInformation(const QString& title, const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showInformationMessage(title, text);
    else if (exportHasWidgets())
        QMessageBox::information(nullptr, title, text);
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

bool CNubraSimulation::exportInputFile(QString path, InputFileMode_e mode, QVector<qint64> excludedIds,
                                       bool singleFile, bool report)
{
    if (mode == INPUT_FILE_WHOLE && !singleFile && CNubraModule::getIsSplitInputFile()) {
        if (!exportInputFile(path, INPUT_FILE_SOLVER, {}, false, true))
            return false;
        const bool written = exportInputFile(path, INPUT_FILE_GEOMETRY, {}, false, true);
        // The folder the two parts went to: the chosen path's, else the case's.
        const QString folder = path.isEmpty() ? getDirectory() : QFileInfo(path).absolutePath();
        if (written && report)
            exportInformation(QStringLiteral("Export Input File"),
                              QStringLiteral("The input file was exported successfully in directory %1")
                                  .arg(folder));
        return written;
    }

    applyAutoCropping();

    QString fileName;
    if (!path.isEmpty()) {
        const QString suffix = mode == INPUT_FILE_WHOLE    ? QString()
                               : mode == INPUT_FILE_SOLVER ? QStringLiteral("_solver")
                                                           : QStringLiteral("_geometry");
        fileName = path + suffix;
    } else {
        fileName = QStringLiteral("%1/input%2%3")
                       .arg(getDirectory(), getInputFileModeName().value(static_cast<int>(mode)),
                            excludedIds.isEmpty() ? QString() : QStringLiteral("_partial"));
    }

    const bool batch = getIsBatchMode();
    // The text goes to a temporary file that replaces the old one only when
    // all of it was written.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (!batch) {
            const QString text = QStringLiteral("Failed to open input file %1 for writing").arg(fileName);
            exportCritical(QStringLiteral("Write File"),
                           CFileRefusal::describe(text, fileName, CFileRefusal::writeOpenReason(file)));
        }
        return false;
    }
    auto fail = [&](const QString& reason) {
        file.cancelWriting();
        if (!batch)
            exportCritical(QStringLiteral("Write File"),
                           CFileRefusal::describe(QStringLiteral("Failed to write input file %1").arg(fileName),
                                                  fileName, reason));
        return false;
    };
    QTextStream stream(&file);
    // The text goes through the stream and the file's buffer: a full disk
    // shows only when they are flushed, and a commit after a failed flush
    // would put a file cut short in the old one's place.
    auto commit = [&]() {
        if (g_nubraWriteSeam && g_nubraWriteSeam(fileName))
            return fail(QStringLiteral("the file was not replaced"));
        QString reason;
        if (!CCheckedSave::commit(file, &reason, &stream))
            return fail(reason);
        return true;
    };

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
        return fail(QStringLiteral("the solver section could not be written"));

    if (mode == INPUT_FILE_SOLVER)
        return commit() && setFileOSGroup(fileName, getOSGroup());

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

    if (!commit())
        return false;

    if (mode == INPUT_FILE_WHOLE && report && !batch)
        exportInformation(QStringLiteral("Export Input File"),
                    QStringLiteral("The input file was exported successfully %1").arg(fileName));
    return setFileOSGroup(fileName, getOSGroup());
}
