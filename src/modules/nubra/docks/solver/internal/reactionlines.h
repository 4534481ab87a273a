// The species a reaction line names: the part before the bar of
// "N2 + O2 | ..." lines, split at blanks, each token without its leading
// integer coefficient, looked up exactly in the component-name list.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace reactionlines {

// Appends to found the index of every species of the line not yet in it.
inline void addLineSpecies(const QString& line, const QStringList& names, QVector<qint64>& found)
{
    const QStringList pieces = line.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return;
    const QStringList tokens = pieces.first().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& token : tokens) {
        // The longest leading integer is the coefficient (2NO is NO).
        int digits = 0;
        if (token.size() > 1 && (token.at(0) == QLatin1Char('+') || token.at(0) == QLatin1Char('-')) &&
            token.at(1).isDigit())
            digits = 1;
        while (digits < token.size() && token.at(digits).isDigit() && token.at(digits).unicode() < 128)
            ++digits;
        if (digits == token.size())
            continue;
        const qint64 index = names.indexOf(token.mid(digits));
        if (index >= 0 && !found.contains(index))
            found.append(index);
    }
}

} // namespace reactionlines
