// CGlobalLog: section cuts, output-file definitions and the prefix search.
#include "modules/nubra/solver/globallog.h"

#include "modules/nubra/solver/chimeratables.h"

namespace {

// Cuts the stored log lines into sections by plain substring matches and turns the output section
// into records. extractOutputFileData() takes its lines from getGlobalLogSection(), strips them
// and lets the number of ";" fields decide what a line is: a definition appends a record, and the
// lines below it add zones and function files to the last record, so line order matters. The
// prefix search is static and works on a list its caller passes, not on the stored lines.
bool containsAny(const QString& line, const QStringList& words)
{
    for (const QString& word : words)
        if (line.indexOf(word, 0, Qt::CaseSensitive) != -1)
            return true;
    return false;
}

// The step field: start and end words, and the numbers of "a:b:c".
void readStepField(const QString& field, SOutputFileRecord& record)
{
    record.hasStart = field.contains(QLatin1String("start"));
    record.hasEnd = field.contains(QLatin1String("end"));
    const QStringList pieces = field.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Empty pieces are skipped before the count. "100:end:10" gives firstStep 100 and
    // writeEveryAmount 10; "start:end:5" gives only the amount 5 beside the two flags. With
    // another number of pieces the record keeps its default numbers.
    if (pieces.size() != 3)
        return;
    if (record.hasEnd) {
        if (!record.hasStart)
            record.firstStep = pieces.at(0).toInt(nullptr, 10);
        record.writeEveryAmount = pieces.at(2).toInt(nullptr, 10);
    }
}

// Needs at least six fields, which the caller has checked. With exactly six, the field searched
// for "horizontal" is also the last one, the one readStepField() reads.
SOutputFileRecord readFullDefinition(const QStringList& fields)
{
    SOutputFileRecord record;
    const QStringList namePieces = fields.at(0).trimmed().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (!namePieces.isEmpty() && namePieces.at(0).contains(QLatin1String("p3d")))
        record.type = 0;
    else
        record.type = fields.at(5).contains(QLatin1String("horizontal")) ? 1 : 2;
    if (namePieces.size() > 1)
        record.name = QString(namePieces.at(1)).remove(QLatin1Char(' '));
    record.position = fields.at(1).contains(QLatin1String("node")) ? 1 : 2;
    // A word the list does not hold gives -1, and the record then keeps its default.
    const int overwrite = getNubraOutputOverwriteNameList().indexOf(fields.at(2).trimmed());
    if (overwrite >= 0)
        record.overwrite = overwrite;
    readStepField(fields.last(), record);
    return record;
}

// "zone: name; I=a,b; J=a,b; K=a,b" adds one data row.
void readZoneRange(const QStringList& fields, SOutputFileRecord& record)
{
    const QString& first = fields.at(0);
    const int colon = first.indexOf(QLatin1Char(':'));
    record.zoneNames.append((colon < 0 ? first : first.mid(colon + 1)).trimmed());
    long long low[3];
    long long high[3];
    for (int d = 0; d < 3; ++d) {
        const QString& field = fields.at(d + 1);
        // "I=1,33" gives low 1 and high 33. A field with a single number gives that number for
        // both ends, as it is the first and the last piece at once.
        const QStringList numbers = field.mid(field.lastIndexOf(QLatin1Char('=')) + 1).split(QLatin1Char(','));
        low[d] = numbers.first().toLong(nullptr, 10);
        high[d] = numbers.last().toLong(nullptr, 10);
    }
    // Both corners are added together with the zone name above, so the three lists stay in step
    // and one index reads one row.
    record.ijkMinList.append(IVector3D(low[0], low[1], low[2]));
    record.ijkMaxList.append(IVector3D(high[0], high[1], high[2]));
}

} // namespace

QStringList CGlobalLog::getGlobalLogSection(const QString& header, const QStringList& endMarkers,
                                            const QStringList& exceptions) const
{
    QStringList section;
    int headerLine = -1;
    for (int i = 0; i < m_lineList.size(); ++i) {
        if (m_lineList.at(i).indexOf(header, 0, Qt::CaseSensitive) != -1) {
            headerLine = i;
            break;
        }
    }
    if (headerLine < 0)
        return section;
    for (int i = headerLine + 1; i < m_lineList.size(); ++i) {
        const QString& line = m_lineList.at(i);
        // An exception outweighs an end marker on the same line: the line is kept and the section
        // goes on. Without end markers the section runs to the last stored line.
        if (!endMarkers.isEmpty() && containsAny(line, endMarkers) && !containsAny(line, exceptions))
            break;
        section.append(line);
    }
    return section;
}

QStringList CGlobalLog::getGlobalLogSection(const QString& header, const QString& endMarker1,
                                            const QString& endMarker2) const
{
    QStringList markers;
    // An empty marker would be found in every line and end the section at once, so it is left out.
    if (!endMarker1.isEmpty())
        markers.append(endMarker1);
    if (!endMarker2.isEmpty())
        markers.append(endMarker2);
    return getGlobalLogSection(header, markers, QStringList());
}

QVector<SOutputFileRecord> CGlobalLog::extractOutputFileData() const
{
    QVector<SOutputFileRecord> records;
    bool fullDefinitionRead = false;
    const QStringList section =
        getGlobalLogSection(QStringLiteral("###### Out ######"), QStringLiteral("#############"), QString());
    for (const QString& raw : section) {
        QString line = raw;
        line.remove(QLatin1Char(' ')).remove(QLatin1Char('#')).remove(QLatin1Char('\t'));
        const QStringList fields = line.split(QLatin1Char(';'));
        const int n = fields.size();
        if (n == 6 || n == 7) {
            records.append(readFullDefinition(fields));
            fullDefinitionRead = true;
            continue;
        }
        // The short form "name;node;steps" counts only until a full definition has been read.
        // After that such a line adds no record.
        if (n == 3 && !fullDefinitionRead && (fields.at(1) == QLatin1String("node") || fields.at(1) == QLatin1String("cell"))
            && !line.contains(QLatin1String("contain")) && !line.contains(QLatin1Char('!'))) {
            SOutputFileRecord record;
            record.name = fields.at(0).trimmed();
            record.position = fields.at(1) == QLatin1String("node") ? 1 : 2;
            readStepField(fields.at(2), record);
            records.append(record);
            continue;
        }
        // The remaining kinds of line describe the definition above them, so those before the
        // first definition are dropped.
        if (records.isEmpty())
            continue;
        SOutputFileRecord& record = records.last();
        const bool containLine = line.startsWith(QLatin1String("contain:"));
        if (n == 4 && !containLine) {
            readZoneRange(fields, record);
        } else if (containLine) {
            // "contain:a,b;separated" adds the function files a and b and sets isCombined to
            // false; without the word "separated" it is true.
            record.hasContainList = true;
            record.isCombined = !line.contains(QLatin1String("separated"));
            record.functionFileNames.append(
                QString(fields.at(0)).remove(QLatin1String("contain:")).split(QLatin1Char(',')));
        } else if (n == 1 && line.startsWith(QLatin1String("fn:"))) {
            record.functionFileNames.append(line.split(QLatin1Char(':')).last().trimmed());
        }
    }
    return records;
}

qint64 CGlobalLog::searchPrefixStartIndex(const QString& prefix, const QStringList& list, qint64 first,
                                          qint64 last)
{
    // Each step keeps one end of the range and halves it.
    for (;;) {
        if (first > last)
            return last + 1;
        const QString& head = list.at(int(first));
        if (head.startsWith(prefix, Qt::CaseSensitive))
            return first;
        // With two entries left the middle would be first again and the range could not shrink, so
        // the search ends here. The entry at last is not tested; the caller's scan has to check
        // it.
        if (last == first + 1)
            return last;
        if (QString::compare(prefix, head, Qt::CaseSensitive) < 0)
            return first;
        const QString& tail = list.at(int(last));
        if (!tail.startsWith(prefix, Qt::CaseSensitive) && QString::compare(tail, prefix, Qt::CaseSensitive) < 0)
            return last + 1;
        // For the prefix "b" in a1, b1, b2, c1 the range 0 to 3 has the middle 1. "b1" matches, so
        // last becomes 1 and the next pass returns 1.
        const qint64 middle = (first + last) / 2;
        const QString& entry = list.at(int(middle));
        // A matching middle stays in the range as the new last, since it may be the first match.
        if (entry.startsWith(prefix, Qt::CaseSensitive) || QString::compare(prefix, entry, Qt::CaseSensitive) <= 0)
            last = middle;
        else
            first = middle;
    }
}
