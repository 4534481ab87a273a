// The Selka solver's vocabulary: for every choice of the Selka settings the
// values a case stores (in combo-box order), the names a combo box shows and
// the words the input-file writers put into the solver's input file, both
// indexed by the value; the output scopes with their icons and help-text
// sections; the item, boundary-condition and sub-condition names; and the
// per-scope parameter and chemical component lists that the resource
// parsers fill at module start.
//
// Getters that return a reference hand out the one process-wide list; the
// others build a new list on every call.
#pragma once

#include "modules/unstructured/selka/selkaenums.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// Scopes. A scope outside 0 to 4 has a null icon and no header.
QStringList getSelkaScopeNameList();
QIcon getSelkaScopeIcon(SelkaScope_e scope);
// The help-text sections whose parameters belong to the scope; the first
// three are also the input file's section names.
QStringList getSelkaScopeHeaderList(SelkaScope_e scope);

// Item types: "" for a type without a name, a null icon for any type but 0
// and 1.
QString getSelkaItemTypeName(SelkaItemType_e type);
QString getSelkaItemTypeSingleName(SelkaItemType_e type);
QIcon getSelkaItemTypeIcon(SelkaItemType_e type);

// Boundary conditions. The display-name list has a fifth, empty entry; wall
// and farfield have no type word (their sub-type's word is written).
QVector<int> getSelkaBCTypeValueList();
const QStringList& getSelkaBCTypeDisplayNameList();
QStringList getSelkaBCTypeNameList();
// The sub-types offered for a boundary-condition type: none for symmetry, 2D
// and any other type.
QVector<int> getSelkaBCSubTypeList(qint64 bcType);
const QStringList& getSelkaBCSubTypeDisplayNameList();
QStringList getSelkaBCSubTypeNameList();

QVector<int> getSelkaEOSValueList();
QStringList getSelkaEOSDisplayNameList();
QStringList getSelkaEOSNameList();

QVector<int> getSelkaTimeMarchingValueList();
QStringList getSelkaTimeMarchingDisplayNameList();

// The words are suffixes of the implicit time-marching word.
QVector<int> getSelkaMethodValueList();
QStringList getSelkaMethodDisplayNameList();
QStringList getSelkaMethodNameList();

QVector<int> getSelkaImplicitMultistageValueList();
QStringList getSelkaImplicitMultistageDisplayNameList();
QStringList getSelkaImplicitMultistageNameList();

// The value list starts with -1, which has no names: three values, two names.
QVector<int> getSelkaExplicitMultistageValueList();
QStringList getSelkaExplicitMultistageDisplayNameList();
QStringList getSelkaExplicitMultistageNameList();

QVector<int> getSelkaSpatialOrderValueList();
QStringList getSelkaSpatialOrderDisplayNameList();

// Four values offered; the names have a fifth entry, "1st", used for
// first-order turbulence equations.
QVector<int> getSelkaLimiterValueList();
QStringList getSelkaLimiterDisplayNameList();
QStringList getSelkaLimiterNameList();

// The convection flux and Jacobian lists depend on the ideal-gas flag (the
// equation of state is ideal air). Their three lists are aligned by position
// within the flag's variant, and a case stores that position.
QVector<int> getSelkaConvectionFluxValueList(bool idealGas);
QStringList getSelkaConvectionFluxDisplayNameList(bool idealGas);
QStringList getSelkaConvectionFluxNameList(bool idealGas);
QVector<int> getSelkaConvectionJacobianValueList(bool idealGas);
QStringList getSelkaConvectionJacobianDisplayNameList(bool idealGas);
QStringList getSelkaConvectionJacobianNameList(bool idealGas);

QVector<int> getSelkaCellGradientEstimationValueList();
QStringList getSelkaCellGradientEstimationDisplayNameList();
QStringList getSelkaCellGradientEstimationNameList();

QVector<int> getSelkaFaceGradientEstimationValueList();
QStringList getSelkaFaceGradientEstimationDisplayNameList();
QStringList getSelkaFaceGradientEstimationNameList();

QVector<int> getSelkaWallDistanceEstimationValueList();
QStringList getSelkaWallDistanceEstimationDisplayNameList();
QStringList getSelkaWallDistanceEstimationNameList();

QVector<int> getSelkaTurbModelValueList();
QStringList getSelkaTurbModelDisplayNameList();
QStringList getSelkaTurbModelNameList();

// Offered in the order 0, 2, 1.
QVector<int> getSelkaWallFunctionValueList();
QStringList getSelkaWallFunctionDisplayNameList();
QStringList getSelkaWallFunctionNameList();

QVector<int> getSelkaTurbOrderValueList();
QStringList getSelkaTurbOrderDisplayNameList();
QStringList getSelkaTurbOrderNameList();

// Word lists only; the settings dock labels the values itself.
QStringList getSelkaGrowthMethodNameList();
QStringList getPositionStampNameList();
QStringList getSelkaLogIntervalNameList();
QStringList getSelkaTableShapeNameList();

QVector<int> getSelkaFileFormatValueList();
QStringList getSelkaFileFormatDisplayNameList();
QStringList getSelkaFileFormatNameList();

QVector<int> getSelkaTableTypeValueList();
QStringList getSelkaTableTypeNameList();

// Thermochemistry: process-wide lists.
const QVector<int>& getThermodynamicsModelValueList();
const QStringList& getThermodynamicsModelValueNameList();
const QVector<int>& getSelkaKineticsModelValueList();
const QStringList& getSelkaKineticsModelNameList();
const QStringList& getSelkaKineticsModelDisplayNameList();
const QVector<int>& getSelkaReverseReactionsValueList();
const QStringList& getSelkaReverseReactionsNameList();
const QStringList& getSelkaReverseReactionsDisplayNameList();
const QVector<int>& getSelkaTransportModelValueList();
const QStringList& getSelkaTransportModelNameList();
const QVector<int>& getDistributionTypeValueList();
const QStringList& getDistributionTypeNameList();

// The plot, log and table parameters of a scope (0 to 4), names and
// descriptions aligned by position; an empty list for any other scope.
const QStringList& getSelkaPlotParameterList(qint64 scope);
const QStringList& getSelkaPlotParameterDescription(qint64 scope);
const QStringList& getSelkaLogParameterList(qint64 scope);
const QStringList& getSelkaLogParameterDescription(qint64 scope);
const QStringList& getSelkaTableParameterList(qint64 scope);
const QStringList& getSelkaTableParameterDescription(qint64 scope);

// The chemical components: the eleven air species, then the database's
// species; and the positions of the five- and eleven-species air models.
const QStringList& getSelkaComponentNameList();
const QVector<qint64>& getSelkaComponent5Species();
const QVector<qint64>& getSelkaComponent11Species();
