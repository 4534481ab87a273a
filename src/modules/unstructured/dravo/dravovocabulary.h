// The Dravo solver's vocabulary: for every choice of the Dravo settings the
// values a case stores (in combo-box order), the names a combo box shows and
// the solver's words, both indexed by the value (an empty word: the choice
// has no word of its own); the output scopes with their icons and help-text
// sections; the item, boundary-condition and sub-condition names; and the
// per-scope parameter lists that the help-text parser fills at module start.
//
// Getters that return a reference hand out the one process-wide list; the
// others build a new list on every call.
#pragma once

#include "modules/unstructured/dravo/dravoenums.h"

#include <QIcon>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// Scopes: one help-text section each. A scope outside 0 to 6 has a null icon
// and no header.
QStringList getDravoScopeHeaderList(DravoScope_e scope);
QIcon getDravoScopeIcon(DravoScope_e scope);
QStringList getDravoScopeNameList();

// Item types: "" for a type without a name, a null icon for any type but 0
// and 1.
QIcon getDravoItemTypeIcon(DravoItemType_e type);
QString getDravoItemTypeName(DravoItemType_e type);
QString getDravoItemTypeSingleName(DravoItemType_e type);

// Boundary conditions. The type display-name list has a fifth, empty entry.
QVector<int> getDravoBCTypeValueList();
QStringList getDravoBCTypeNameList();
const QStringList& getDravoBCTypeDisplayNameList();
// The type an imported BC gets: the wall map's word for a name it holds
// (case-sensitive; true a wall, false none yet), otherwise a wall when the
// name holds "WALL" in any letter case, else none yet (DRAVO_BC_NONE).
DravoBCType_e getDravoBCTypeForBCName(const QMap<QString, bool>& wallNames, const QString& name);
// The sub-types offered for a type: 1 to 5 for a wall, none otherwise.
QVector<int> getDravoBCSubTypeList(qint64 bcType);
QStringList getDravoBCSubTypeNameList();
const QStringList& getDravoBCSubTypeDisplayNameList();

QVector<int> getDravoEOSValueList();
QStringList getDravoEOSNameList();
QStringList getDravoEOSDisplayNameList();

// With the ablation flag set only "Unsteady" (value 1) is offered; the two
// lists are then read by position.
QVector<int> getDravoTimeMarchingValueList(bool ablation);
QStringList getDravoTimeMarchingDisplayNameList(bool ablation);

// The words are suffixes of the time-marching word.
QVector<int> getDravoMethodValueList();
QStringList getDravoMethodNameList();
QStringList getDravoMethodDisplayNameList();

QVector<int> getDravoImplicitMultistageValueList();
QStringList getDravoImplicitMultistageNameList();
QStringList getDravoImplicitMultistageDisplayNameList();

QVector<int> getDravoSpatialOrderValueList();
QStringList getDravoSpatialOrderDisplayNameList();

// Four values offered; the names have a fifth entry, "1st".
QVector<int> getDravoLimiterValueList();
QStringList getDravoLimiterNameList();
QStringList getDravoLimiterDisplayNameList();

QVector<int> getDravoConvectionFluxValueList();
QStringList getDravoConvectionFluxNameList();
QStringList getDravoConvectionFluxDisplayNameList();

QVector<int> getDravoConvectionJacobianValueList();
QStringList getDravoConvectionJacobianNameList();
QStringList getDravoConvectionJacobianDisplayNameList();

QVector<int> getDravoCellGradientEstimationValueList();
QStringList getDravoCellGradientEstimationNameList();
QStringList getDravoCellGradientEstimationDisplayNameList();

QVector<int> getDravoFaceGradientEstimationValueList();
QStringList getDravoFaceGradientEstimationNameList();
QStringList getDravoFaceGradientEstimationDisplayNameList();

QVector<int> getDravoTurbModelValueList();
QStringList getDravoTurbModelNameList();
QStringList getDravoTurbModelDisplayNameList();

QVector<int> getDravoWallFunctionValueList();
QStringList getDravoWallFunctionNameList();
QStringList getDravoWallFunctionDisplayNameList();

QVector<int> getDravoTurbOrderValueList();
QStringList getDravoTurbOrderNameList();
QStringList getDravoTurbOrderDisplayNameList();

// Word lists only: the values are the positions.
QStringList getDravoGrowthMethodNameList();
QStringList getPositionStampNameOfDravoList();
QStringList getDravoLogIntervalNameList();
QStringList getDravoTableShapeNameList();

QVector<int> getDravoFileFormatValueList();
QStringList getDravoFileFormatNameList();
QStringList getDravoFileFormatDisplayNameList();

QVector<int> getDravoTableTypeValueList();
QStringList getDravoTableTypeNameList();

// The plot, log and table parameters of a scope (0 to 6), names and
// descriptions aligned by position; an empty list for any other scope.
const QStringList& getDravoPlotParameterList(qint64 scope);
const QStringList& getDravoPlotParameterDescription(qint64 scope);
const QStringList& getDravoLogParameterList(qint64 scope);
const QStringList& getDravoLogParameterDescription(qint64 scope);
const QStringList& getDravoTableParameterList(qint64 scope);
const QStringList& getDravoTableParameterDescription(qint64 scope);
