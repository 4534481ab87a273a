// The position of each file name in a list, for matching many registered
// files against one file set without a linear search per file.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Each name with the position of its first occurrence; empty when asked to skip.
inline QHash<QString, int> firstPositions(const QStringList& names, bool skip)
{
    QHash<QString, int> positions;
    if (skip)
        return positions;
    positions.reserve(names.size());
    for (int n = names.size() - 1; n >= 0; --n)
        positions.insert(names.at(n), n);
    return positions;
}
