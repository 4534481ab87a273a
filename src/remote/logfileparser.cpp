// CLogFileParser: columns, titles and rows of a column log file.
#include "remote/logfileparser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isSeparator(const QString& line)
{
    return line.startsWith(QLatin1Char('#')) && line.contains(QLatin1String("-----"));
}

bool isBlank(const QString& line)
{
    for (const QChar c : line)
        if (!c.isSpace())
            return false;
    return true;
}

// The trimmed text of a line at a column's positions.
QStringRef cellOf(const QString& line, const QPoint& range)
{
    return line.midRef(range.x(), range.y()).trimmed();
}

} // namespace

QString CLogFileParser::sizeRefusal(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= kMaxFileSize)
        return QString();
    return QStringLiteral("The file %1 is too large to read (%2 bytes; the limit is %3 MiB)")
        .arg(QDir::toNativeSeparators(info.absoluteFilePath()), QString::number(info.size()),
             QString::number(kMaxFileSize >> 20));
}

SLogFileData CLogFileParser::parseFromFile(const QString& path)
{
    SLogFileData refused;
    refused.error = sizeRefusal(path);
    if (!refused.error.isEmpty())
        return refused;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SLogFileData();
    QStringList lines;
    // A last line end ends the last line; it does not begin another.
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(QString::fromUtf8(line));
    }
    return parseFromLines(lines);
}

SLogFileData CLogFileParser::parseFromLines(const QStringList& lines)
{
    SLogFileData data;
    const int count = lines.size();
    int first = 0;
    while (first < count && !isSeparator(lines.at(first)))
        ++first;
    if (first >= count)
        return data;
    int second = first + 1;
    while (second < count && !isSeparator(lines.at(second)))
        ++second;
    if (second >= count)
        return data;
    const QVector<QPoint> ranges = parseColumnRanges(lines.at(first));
    if (ranges.isEmpty())
        return data;
    const int columns = ranges.size();

    SLogFileData result;
    result.columnNames = extractHeaders(lines, first, second, ranges);
    result.numericColumns = QVector<bool>(columns, true);
    const QString* previous = nullptr;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('#')) || isBlank(line))
            continue;
        if (previous && *previous == line)
            continue;
        previous = &line;
        QStringList texts;
        texts.reserve(columns);
        QVector<double> values(columns, kNoData);
        for (int c = 0; c < columns; ++c) {
            QStringRef cell = cellOf(line, ranges.at(c));
            if (cell.endsWith(QLatin1Char('*')))
                cell.chop(1);
            bool ok = false;
            const double value = cell.isEmpty() ? kNoData : cell.toDouble(&ok);
            if (ok)
                values[c] = value;
            if (values.at(c) == kNoData)
                result.numericColumns[c] = false;
            texts.append(cell.toString());
        }
        result.textRows.append(texts);
        result.rows.append(values);
    }
    result.isValid = true;
    return result;
}

QVector<QPoint> CLogFileParser::parseColumnRanges(const QString& line)
{
    QVector<QPoint> ranges;
    int start = -1;
    const int length = line.size();
    for (int i = 0; i < length; ++i) {
        const bool hyphen = line.at(i) == QLatin1Char('-');
        if (hyphen && start < 0) {
            start = i;
        } else if (!hyphen && start >= 0) {
            ranges.append(QPoint(start, i - start));
            start = -1;
        }
    }
    if (start >= 0)
        ranges.append(QPoint(start, length - start));
    return ranges;
}

QStringList CLogFileParser::extractHeaders(const QStringList& lines, qint64 firstSeparator, qint64 secondSeparator,
                                           const QVector<QPoint>& ranges)
{
    QStringList titles;
    for (int c = 0; c < ranges.size(); ++c)
        titles.append(QString());
    // From the line above the second separator upward: a line that is no
    // title line hides every line above it.
    for (qint64 n = secondSeparator - 1; n > firstSeparator && n >= 0 && n < lines.size(); --n) {
        const QString& line = lines.at(int(n));
        if (!line.startsWith(QLatin1Char('#')))
            break;
        for (int c = 0; c < ranges.size(); ++c) {
            const QString text = cellOf(line, ranges.at(c)).toString();
            if (text.isEmpty())
                continue;
            titles[c] = titles.at(c).isEmpty() ? text : text + QLatin1Char(' ') + titles.at(c);
        }
    }
    for (int c = 0; c < titles.size(); ++c)
        if (titles.at(c).isEmpty())
            titles[c] = QStringLiteral("Column %1").arg(c + 1);
    return titles;
}
