// CNubraSimulation: the log items that a run's global log defines.
#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/items/logitem.h"
#include "modules/nubra/items/nubraitem.h"
#include "modules/nubra/solver/nubraparsers.h"

#include <QDir>

QVector<CLogItem*> CNubraSimulation::extractLogItemList() const
{
    // The log files lie beside the global log.
    QString directory = QDir(m_globalLogFolder).absolutePath();
    if (!directory.endsWith(QDir::separator()))
        directory += QDir::separator();
    // The items the running import created, known by their names in the log.
    QVector<QPair<qint64, QString>> imported;
    const qint64 lastBefore = getItemIdOffset();
    for (CItem* item : getItemList(-1)) {
        auto* nubraItem = dynamic_cast<CNubraItem*>(item);
        if (nubraItem && item->getItemId() > lastBefore)
            imported.append(qMakePair(item->getItemId(), nubraItem->getAnalyzeName()));
    }
    QVector<CLogItem*> items;
    const QVector<SLogDefinition> logs =
        m_globalLog.extractLogDefinitions(directory, imported, getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO));
    for (const SLogDefinition& log : logs) {
        auto* item = new CLogItem;
        item->setAnalyzeName(log.name);
        item->setName(log.name, 0);
        item->setLogName(log.name);
        item->setFileName(log.filePath);
        item->setLogEvery(log.logEvery);
        item->setScopeIdList(log.scopeIdList);
        item->setLogParameterList(log.parameterNameList);
        items.append(item);
    }
    return items;
}
