// CGlobalLog: which lines of a global log the readers keep, and the search
// for a single line among them.
#include "modules/nubra/solver/globallog.h"

QStringList CGlobalLog::readKeptLines(QTextStream& stream)
{
    const QString hourMarker = QStringLiteral("# Execution H-hour:");
    const QString endMarker = QStringLiteral("##### Execution #####");
    QStringList lines;
    bool stopped = false;
    QString line;
    while (stream.readLineInto(&line)) {
        if (!line.startsWith(QLatin1Char('#')) || line.contains(QLatin1String("---")))
            continue;
        if (line.contains(hourMarker)) {
            lines.clear();
            stopped = line.contains(endMarker);
            if (!stopped)
                lines.append(line);
            continue;
        }
        if (stopped)
            continue;
        if (line.contains(endMarker)) {
            stopped = true;
            continue;
        }
        lines.append(line);
    }
    return lines;
}

QString CGlobalLog::getGlobalLogContainLine(const QString& text) const
{
    for (const QString& line : m_lineList)
        if (line.contains(text, Qt::CaseSensitive))
            return line;
    return QString();
}
