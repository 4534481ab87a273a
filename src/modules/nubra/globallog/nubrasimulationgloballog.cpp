// CNubraSimulation: reading a run's global log into the case's kept lines,
// the entry of its import (CNubraLogImport) and what the import hands back.
#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/globallog/nubralogimport.h"
#include "simulation/item.h"
#include "core/documentgui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace nubrasimulationgloballog {

// Without an installed user interface the message goes to the Qt warning log, so a run with no
// window still leaves a trace of the failure.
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
    // Cleared before anything can fail, so a failed read leaves no lines of an earlier log behind.
    m_globalLog.setLineList(QStringList());
    m_bGlobalLogCutShort = false;
    QString path = fileName;
    if (path.isEmpty()) {
        const QString directory = getParameterString(QStringLiteral("Directory"), QString());
        path = QStringLiteral("%1/global.log").arg(directory);
    }
    // Set even when the open below fails; globalLogPath and extractLogItemList resolve against
    // this folder.
    m_globalLogFolder = QFileInfo(path).absolutePath();
    QFile file(path);
    // Only a regular file is read: a FIFO or a device would block or never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        nubrasimulationgloballog::reportCritical(
            QCoreApplication::translate("CNubraSimulation", "Read File"),
            QCoreApplication::translate("CNubraSimulation", "Failed to open global.log file for reading"));
        return false;
    }
    bool headerEnded = false;
    m_globalLog.setLineList(CGlobalLog::readKeptLines(file, 1 << 22, &headerEnded));
    // Cut short means lines were kept but the header's end was not met; an empty result is
    // reported by the return value instead.
    m_bGlobalLogCutShort = !headerEnded && !m_globalLog.getLineList().isEmpty();
    return !m_globalLog.getLineList().isEmpty();
}

QString CNubraSimulation::globalLogPath(const QString& name) const
{
    // An empty name must stay empty: resolved, it would become the log's folder itself.
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    // With the log in /runs/a, the name ../grids/w.grd gives /runs/grids/w.grd.
    return QDir::cleanPath(QDir(m_globalLogFolder).absoluteFilePath(name));
}

bool CNubraSimulation::importGlobalLog(QString fileName) { return CNubraLogImport(*this).import(fileName); }

void CNubraSimulation::setForceDirections(const DVector3D& drag, const DVector3D& side, const DVector3D& lift)
{
    m_dragDirection = drag;
    m_sideDirection = side;
    m_liftDirection = lift;
}

void CNubraSimulation::setLegends(const QStringList& names, const QVector<double>& values)
{
    m_legendNameList = names;
    m_legendValueList = values;
}

void CNubraSimulation::adoptItem(CItem* item)
{
    // The id is generated anew on each call and the pointer is appended without a duplicate check,
    // so an item may be adopted only once.
    item->setItemId(generateItemId());
    item->setSimulationId(getId());
    m_itemList.append(item);
}
