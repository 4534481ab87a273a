// CNubraSimulation: reading a run's global log and importing it into the
// open case, the frame around the section readers.
#include "modules/nubra/nubrasimulation.h"

#include "modules/nubra/logreaderutilities.h"
#include "modules/nubra/zone.h"
#include "simulation/documentgui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace nubrasimulationgloballog {

// Loads a run's global log into the simulation in two stages: the kept lines go into m_globalLog,
// then the section readers fill the case. The import order is fixed: zones first, then the other
// sections, grid settling, clamping, and the conversion of zone values. Failing to load the log or
// to read the zones ends the import; the results of the later readers are not checked. An
// unreadable file is reported through the GUI, or through qWarning when there is none.
void reportCritical(const QString& title, const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
    else
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
}

} // namespace nubrasimulationgloballog

bool CNubraSimulation::readGlobalLogLocally(QString fileName)
{
    // Emptied before anything can fail, so that a failed open does not leave the lines of an
    // earlier log behind.
    m_globalLog.setLineList(QStringList());
    QString path = fileName;
    if (path.isEmpty()) {
        const QString directory = getParameterString(QStringLiteral("Directory"), QString());
        QDir::setCurrent(directory);
        path = QStringLiteral("%1/global.log").arg(directory);
    }
    QFile file(path);
    // Only a regular file is read: a FIFO or a device would block or never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        nubrasimulationgloballog::reportCritical(
            QCoreApplication::translate("CNubraSimulation", "Read File"),
            QCoreApplication::translate("CNubraSimulation", "Failed to open global.log file for reading"));
        return false;
    }
    m_globalLog.setLineList(CGlobalLog::readKeptLines(file));
    // A file that opens but yields no kept lines also counts as a failure, without a message.
    return !m_globalLog.getLineList().isEmpty();
}

bool CNubraSimulation::importGlobalLog(QString fileName)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists())
        return false;
    // Relative grid paths in the log are relative to its folder.
    QDir::setCurrent(info.absolutePath());
    if (!readGlobalLogLocally(info.absoluteFilePath()))
        return false;
    if (!readZoneData(true))
        return false;
    readBodyData();
    readFormationData();
    readEnvelopeData();
    readForcingData();
    readVertexData();
    readPhantomData();
    readTransformationData(false);
    readSolverData();
    readDragSideLiftDirection();

    settleGridIssues();

    for (CItem* item : getItemList(-1))
        item->clampData();
    m_solver.clampData(-1);
    // Runs after both clamping steps, so the conversion works on clamped values.
    for (CItem* item : getItemList(ITEM_TYPE_ZONE))
        if (auto* zone = dynamic_cast<CZone*>(item))
            zone->applyConvertOnValues();
    createSelectable(-1, -1);
    return true;
}

bool CNubraSimulation::readSolverData()
{
    readSolverEquationSet();
    readSolverScheme();
    readSolverTricks();
    readSolverChimera();
    readSolverMCG();
    readSolverMultigrid();
    readSolverReferenceValues();
    readSolverFarfieldConditions();
    readSolverStepsIterations();
    readSolverOutput();
    readSolverLogs();
    readSolverHoleCutting();
    readSolverIO();

    // For "##### Maximal thread load : 8", removing the hashes and turning the label into a single
    // '#' gives " # 8", which splits into " " and " 8"; the second part is the number. Existing
    // hashes must go first, or they would add separators of their own.
    QString line = getGlobalLogContainLine(QStringLiteral("##### Maximal thread load :"));
    line.remove(QLatin1Char('#'));
    line.replace(QLatin1String("Maximal thread load :"), QLatin1String("#"));
    const QStringList parts = line.split(QLatin1Char('#'), Qt::SkipEmptyParts);
    const QString text = parts.size() >= 2 ? parts.at(1) : QString();
    long long threads = 0;
    // A missing or unreadable number is stored as 0.
    if (!readLogInteger(text, threads))
        threads = 0;
    m_solver.setParameter(QStringLiteral("Exec.ThreadLimit"), threads, 0LL);
    return true;
}
