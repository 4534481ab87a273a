// The small vocabularies of a Nubra case that live with the option tables:
// the names and icons of the item types, the solver's per-cell diagnostic
// variables with their bit positions in the packed flag word, and the input-
// file export versions with the features each older version cannot hold.
#pragma once

#include "modules/nubra/solver/nubraenums.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVector>

// The compiled-in icon of the item type; an empty icon for the force overlap
// and for any value outside the item types.
QIcon getItemTypeIcon(ItemType_e type);
// The plural and singular names, indexed by the type's value; empty text
// where the list has no entry.
QString getItemTypeName(ItemType_e type);
QString getItemTypeSingleName(ItemType_e type);

const QStringList& getNubraVariableNameList();
const QVector<bool>& getNubraVariableVisible();
// The first bit of the variable in the flag word and its number of bits.
qint64 getNubraVariableBitStart(NUBRAVariable_e variable);
qint64 getNubraVariableBitAmount(NUBRAVariable_e variable);

// Newest first.
const QVector<double>& getExportVersionList();
// The features that an input file of the version cannot hold, newest
// threshold first.
QStringList getExportVersionMissing(double version);
