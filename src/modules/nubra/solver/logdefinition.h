// SLogDefinition is one column log file that a Nubra run declares in the
// "###### Out ######" section of its global log: the log's name, where the
// file lies, how often the solver writes a row and which parameter of which
// scope each column holds.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

struct SLogDefinition
{
    QString name;
    // The file in the log's directory; empty when the name leads outside it.
    QString filePath;
    qint64 logEvery = 2; // LogEvery_e
    // Parallel lists, one entry per column: the scope (-1 global, -2 all
    // zones, -3 all bodies, -4 all formations, -5 all forces, else an item
    // id) and the log parameter's name.
    QVector<qint64> scopeIdList;
    QStringList parameterNameList;
};
