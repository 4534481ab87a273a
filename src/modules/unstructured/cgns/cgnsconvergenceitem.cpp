// CCgnsConvergenceItem: the table of a convergence history, its text form,
// its reading from the file and its selectable.
#include "modules/unstructured/cgns/cgnsconvergenceitem.h"

#include "simulation/selectable.h"

#include <cmath>
#include <limits>

namespace {
constexpr long long kHistoryIndexUnset = 999999;
constexpr int kTabularDataFilter = 6;

// The text of one value of a history row: column 0 holds iteration numbers.
QString valueText(double value, int column)
{
    if (std::isnan(value))
        return QString();
    // Iteration numbers as integers; a value no 64-bit integer holds keeps
    // the number form rather than an undefined conversion.
    if (column == 0 && std::abs(value) < 9.2e18)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 6);
}
} // namespace

CCgnsConvergenceItem::CCgnsConvergenceItem(qint64 itemType, qint64 categoryMask)
{
    setItemType(itemType);
    setItemMask(categoryMask);
}

void CCgnsConvergenceItem::setConvergenceHistory(const CgnsCommon::SConvergenceHistory& history)
{
    m_columnNames = history.columnNames;
    m_numericColumns = history.numericColumns;
    m_rows = history.rows;
    m_textRows.clear();
    m_textRows.reserve(m_rows.size());
    for (const QVector<double>& row : qAsConst(m_rows)) {
        QStringList texts;
        texts.reserve(row.size());
        for (int column = 0; column < row.size(); ++column)
            texts.append(valueText(row.at(column), column));
        m_textRows.append(texts);
    }
}

bool CCgnsConvergenceItem::readConvergenceHistory()
{
    const QString fileName = getParameterString(QStringLiteral("FileName"), QString());
    if (fileName.isEmpty())
        return false;
    const QVector<CgnsCommon::SConvergenceHistory> histories = CgnsCommon::readConvergenceHistory(fileName);
    const long long index = getParameterInt(QStringLiteral("HistoryIndex"), kHistoryIndexUnset);
    if (index < 0 || index >= histories.size())
        return false;
    setConvergenceHistory(histories.at(int(index)));
    return true;
}

void CCgnsConvergenceItem::createSelectable(qint64 viewId) const
{
    // For -1 the base calls this for each view of the simulation.
    const bool existed = viewId == -1 || getMainSelectable(viewId) != nullptr;
    CItem::createSelectable(viewId);
    if (existed)
        return;
    if (ISelectable* main = getMainSelectable(viewId))
        main->setAnalyzeDataFilterList({kTabularDataFilter});
}

bool CCgnsConvergenceItem::isLogItem() { return true; }
QString CCgnsConvergenceItem::getLogFileName() { return getParameterString(QStringLiteral("FileName"), QString()); }
QStringList CCgnsConvergenceItem::getLogColumnNameList() { return m_columnNames; }
qint64 CCgnsConvergenceItem::getLogSampleCount() { return m_textRows.size(); }
QVector<QStringList> CCgnsConvergenceItem::getLogTextData() { return m_textRows; }
QVector<QVector<double>> CCgnsConvergenceItem::getLogNumberData() { return m_rows; }

bool CCgnsConvergenceItem::isLogColumnNumber(int column)
{
    return column >= 0 && column < m_numericColumns.size() && m_numericColumns.at(column);
}
