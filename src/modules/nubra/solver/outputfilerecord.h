// SOutputFileRecord is one output file that a Nubra run declares in the
// "###### Out ######" section of its global log: the file's name, kind,
// value position, the zones and IJK ranges it covers and how its function
// files and time steps are written.
#pragma once

#include "core/ivector3d.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct SOutputFileRecord
{
    QString name;
    qint64 type = 0;       // 0 Plot3D output, 1 horizontal table, 2 vertical table
    qint32 position = 1;   // VariablePosition_e: 1 nodes, 2 cell centres
    QStringList zoneNames; // zone of each data row
    QVector<IVector3D> ijkMinList;
    QVector<IVector3D> ijkMaxList;
    bool hasContainList = false;
    QStringList functionFileNames;
    bool isCombined = true; // false when the "contain:" line says "separated"
    qint64 overwrite = 0;   // index into getNubraOutputOverwriteNameList()
    bool hasEnd = false;
    bool hasStart = false;
    qint64 firstStep = 0;
    qint64 writeEveryAmount = 0;
};
