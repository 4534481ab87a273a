// CUnstructuredLogItem: type, mask, file name and selectable of a log item.
#include "modules/unstructured/common/unstructuredlogitem.h"

#include "modules/unstructured/common/unstructuredmodule.h"
#include "remote/logfileparser.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"

// Keeps the table of one column log file and answers the log queries from it. readLogFile fills
// four members in one go, and the getters hand out whatever those members hold, so before a first
// successful read they report no columns and zero samples.
CUnstructuredLogItem::CUnstructuredLogItem()
{
    setItemType(1);
    setItemMask(32);
}

bool CUnstructuredLogItem::isLogItem() { return true; }

QString CUnstructuredLogItem::getLogFileName() { return getParameterString(QStringLiteral("FileName"), QString()); }

bool CUnstructuredLogItem::readLogFile()
{
    SLogFileData data = CLogFileParser::parseFromFile(getLogFileName());
    if (!data.error.isEmpty()) {
        CUnstructuredModule::showCritical(QStringLiteral("Read File"), data.error);
        return false;
    }
    // Such a file fails without a message, since its error text is empty.
    if (!data.isValid)
        return false;
    // The members are replaced only after both checks, so titles, flags and rows always come from
    // the same file.
    m_headerList = std::move(data.columnNames);
    m_numberFlags = std::move(data.numericColumns);
    m_textRows = std::move(data.textRows);
    m_valueRows = std::move(data.rows);
    return true;
}

QStringList CUnstructuredLogItem::getLogColumnNameList() { return m_headerList; }
qint64 CUnstructuredLogItem::getLogSampleCount() { return m_textRows.size(); }

QVector<QStringList> CUnstructuredLogItem::getLogTextData() { return m_textRows; }
QVector<QVector<double>> CUnstructuredLogItem::getLogNumberData() { return m_valueRows; }

bool CUnstructuredLogItem::isLogColumnNumber(int column)
{
    // The range test must come first because at() requires a valid index: with three flags, -1 and
    // 3 give false.
    return column >= 0 && column < m_numberFlags.size() && m_numberFlags.at(column);
}

void CUnstructuredLogItem::createSelectable(qint64 viewId) const
{
    if (viewId == -1) {
        // Skipping -1 keeps the recursion from calling itself without end.
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_nSimulationId))
            if (view != -1)
                createSelectable(view);
        return;
    }
    // Must be asked before the base call, after which a new selectable looks like an old one.
    const bool existed = getMainSelectable(viewId) != nullptr;
    CItem::createSelectable(viewId);
    ISelectable* main = getMainSelectable(viewId);
    if (!existed && main)
        main->setAnalyzeDataFilterList({6});
}
