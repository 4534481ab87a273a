// CLogItem: the column log reader, its table and its selectable.
#include "modules/nubra/items/logitem.h"

#include "core/documentgui.h"
#include "modules/nubra/solver/nubraenums.h"
#include "remote/logfileparser.h"
#include "selectables/itemselectable.h"
#include "simulation/simulationmanager.h"

#include <QFile>
#include <QTextStream>

namespace {

const QString kFileName = QStringLiteral("FileName");
const QString kLogName = QStringLiteral("LogName");
const QString kLogEvery = QStringLiteral("LogEvery");
const qint64 kLogMask = 262144;

// Also true for "#!" lines, so block headers are passed over as comments when rows are read.
bool isComment(const QString& line) { return line.startsWith(QLatin1Char('#')); }
bool isHeaderStart(const QString& line) { return line.startsWith(QLatin1String("#!")); }

} // namespace

CLogItem::CLogItem()
{
    setItemType(ITEM_TYPE_LOG);
    setItemMask(kLogMask);
}

CLogItem::~CLogItem() = default;

QString CLogItem::getFileName() const { return getParameterString(kFileName, QString()); }
void CLogItem::setFileName(const QString& fileName) { setParameter(kFileName, fileName, QString()); }
QString CLogItem::getLogName() const { return getParameterString(kLogName, QString()); }
void CLogItem::setLogName(const QString& name) { setParameter(kLogName, name, QString()); }
qint64 CLogItem::getLogEvery() const { return getParameterInt(kLogEvery, qint64(LOG_EVERY_CYCLE)); }
void CLogItem::setLogEvery(qint64 every) { setParameter(kLogEvery, every, qint64(LOG_EVERY_CYCLE)); }

bool CLogItem::extractLogColumnData(int headerIndex, const QStringList& lines, QStringList& names,
                                    QVector<ColumnRange>& ranges)
{
    // Four "#" lines after the "#!" line, then a line of data.
    int first = headerIndex + 1;
    while (first < lines.size() && isComment(lines.at(first)))
        ++first;
    // The first line that is no comment must come exactly five lines after the header. A header
    // with no such line yet is refused, and names and ranges stay untouched.
    if (first != headerIndex + 5 || first >= lines.size())
        return false;
    const QString& dashes = lines.at(headerIndex + 4);
    if (dashes.isEmpty() || !dashes.contains(QLatin1Char('-')))
        return false;
    // The position counter assumes one blank between the dash line's pieces.
    ranges.clear();
    int position = 0;
    // For "# ----- ---" the "#" only moves the position to 2; the columns are then (2, 5) and (8,
    // 3), as start and width. These ranges cut both the title lines and the data rows.
    for (const QString& piece : dashes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (piece.contains(QLatin1Char('-')))
            ranges.append(ColumnRange(position, piece.size()));
        position += piece.size() + 1;
    }
    names = QStringList();
    for (int c = 0; c < ranges.size(); ++c)
        names.append(QString());
    // Titles may be spread over three lines. They are read from the bottom up and each higher
    // piece is put in front, so "Total" above "Force" becomes "Total Force".
    for (int i = headerIndex + 3; i >= headerIndex + 1; --i) {
        const QString& title = lines.at(i);
        if (!isComment(title) || isHeaderStart(title))
            break;
        for (int c = 0; c < ranges.size(); ++c) {
            const QString piece = title.mid(ranges.at(c).first, ranges.at(c).second).trimmed();
            if (!piece.isEmpty())
                names[c] = names.at(c).isEmpty() ? piece : piece + QLatin1Char(' ') + names.at(c);
        }
    }
    // A column without a title gets its 1-based position, such as "Column 3", so no name is empty.
    for (int c = 0; c < names.size(); ++c)
        if (names.at(c).isEmpty())
            names[c] = QStringLiteral("Column %1").arg(c + 1);
    return true;
}

bool CLogItem::readLogFile()
{
    // A log whose name led outside the run folder has no file.
    if (getFileName().isEmpty())
        return false;
    // The whole table is kept: a log past the limit is refused, not read.
    const QString refusal = CLogFileParser::sizeRefusal(getFileName());
    if (!refusal.isEmpty()) {
        if (IDocumentGui* gui = DocumentGui())
            gui->showCriticalMessage(QStringLiteral("Read File"), refusal);
        return false;
    }
    QFile file(getFileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QStringList lines;
    QTextStream stream(&file);
    while (!stream.atEnd())
        lines.append(stream.readLine());
    file.close();

    // Searches from the end, so the last block in the file decides the columns.
    int header = lines.size() - 1;
    while (header >= 0 && !isHeaderStart(lines.at(header)))
        --header;
    QStringList names;
    QVector<ColumnRange> ranges;
    if (!extractLogColumnData(header, lines, names, ranges) || names.size() != ranges.size())
        return false;

    // Earlier blocks of the same columns continue the same table.
    int start = header;
    for (int i = header - 1; i >= 0; --i) {
        if (!isHeaderStart(lines.at(i)))
            continue;
        QStringList earlierNames;
        QVector<ColumnRange> earlierRanges;
        // The walk back stops at the first block that cannot be read or whose names or ranges
        // differ. Older blocks are then left out, even if they would match again.
        if (!extractLogColumnData(i, lines, earlierNames, earlierRanges) || earlierRanges != ranges
            || earlierNames != names)
            break;
        start = i;
    }

    // The members change only from here on, after all the checks, so a failed read keeps the table
    // of the last good one.
    m_columnNameList = names;
    m_columnNumberFlags = QVector<char>(names.size(), 1);
    m_rowTextList.clear();
    m_rowValueList.clear();
    QString previous;
    for (int i = start + 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // A blank line is no row: it would mark every column non-numeric.
        if (isComment(line) || line == previous || line.trimmed().isEmpty())
            continue;
        // Holds the last row taken, and comment lines do not reset it. If a later block begins by
        // repeating the row that ended the one before, the row enters the table once.
        previous = line;
        QStringList texts;
        QVector<double> values;
        for (int c = 0; c < ranges.size(); ++c) {
            // mid() past the end of a short line gives an empty text, so each row still has one
            // entry per column.
            QString text = line.mid(ranges.at(c).first, ranges.at(c).second).trimmed();
            // A single trailing star is removed before the conversion, so "12.5*" counts as 12.5.
            // The stored text loses the star too.
            if (text.endsWith(QLatin1Char('*')))
                text.chop(1);
            bool ok = false;
            double value = text.isEmpty() ? kNoValue : text.toDouble(&ok);
            if (!ok)
                value = kNoValue;
            // One cell without a number marks the whole column as non-numeric; later good cells do
            // not set the flag again.
            if (value == kNoValue)
                m_columnNumberFlags[c] = 0;
            texts.append(text);
            values.append(value);
        }
        // Texts and values are appended together, so the same index means the same row in both
        // lists.
        m_rowTextList.append(texts);
        m_rowValueList.append(values);
    }
    return true;
}

void CLogItem::createSelectable(qint64 viewId) const
{
    // -1 stands for all views of the simulation and is resolved by one call per view. Skipping -1
    // in the list keeps the call from repeating itself without end.
    if (viewId == -1) {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_nSimulationId))
            if (view != -1)
                createSelectable(view);
        return;
    }
    // A view has one main selectable per item, so an existing one is refreshed instead of adding a
    // second. Both paths go on to connect parents and children.
    if (getMainSelectable(viewId)) {
        updateSelectableInItemPanel(-1);
    } else {
        auto* selectable = new CItemSelectable(m_nItemMask, m_nSimulationId, viewId, m_nItemId, true);
        selectable->setIsMainSelectable(true);
        selectable->setAnalyzeDataFilterList({6});
    }
    connectParentChildSelectable(viewId);
}

bool CLogItem::isLogItem() { return true; }
QString CLogItem::getLogFileName() { return getFileName(); }
QStringList CLogItem::getLogColumnNameList() { return m_columnNameList; }
qint64 CLogItem::getLogSampleCount() { return m_rowTextList.size(); }
QVector<QStringList> CLogItem::getLogTextData() { return m_rowTextList; }
QVector<QVector<double>> CLogItem::getLogNumberData() { return m_rowValueList; }

bool CLogItem::isLogColumnNumber(int column)
{
    // False for a column outside the table, and so for any column before the first successful
    // read.
    return column >= 0 && column < m_columnNumberFlags.size() && m_columnNumberFlags.at(column) != 0;
}
