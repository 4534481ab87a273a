// The vocabulary of Nubra boundary conditions and integrators: the
// boundary-condition types with their output-scope words, the subtypes each
// type offers on each face, the boundary-condition parameters with their
// input-file words, the automatic wall-detection modes and the integrator
// types.
#pragma once

#include "core/coreenums.h"
#include "modules/nubra/solver/nubraenums.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Copies.
QStringList getIntegratorNameList();
QStringList getIntegratorDisplayNameList();
// The shared lists themselves; callers only read them.
const QStringList* getBCTypeNameList();
const QStringList* getBCOutputNameList();
const QStringList* getBCParameterNameList();
const QStringList* getBCParameterFileNameList();
const QStringList* getBCDetectNameList();
// The detection values in the order offered.
const QVector<int>* getBCDetectValueList();

// The input-file word of a parameter name and the other way round (exact,
// case-sensitive); empty text when there is none.
QString getBCParameterNameInFile(const QString& name);
QString getBCParameterName(const QString& word);

// The subtypes the type offers on the face (a copy) and their values (the
// positions in that list).
QStringList getBCSubTypeNameList(NubraBCType_e type, Face_e face);
QVector<int> getBCSubTypeValueList(NubraBCType_e type, Face_e face);
