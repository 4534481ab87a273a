// The option tables of the Nubra numerical-scheme settings: equation set, time
// marching, temporal and spatial order (with the scores that rank spatial
// orders), spatial-order sub-type, method, explicit and implicit schemes,
// limiters, convection flux and Jacobians, hybrid blend function and hybrid
// central order. Name lists are indexed by the value. The convection-flux
// value list is the one table here that changes: the Nubra module removes a
// few values from it once when the main window starts the modules.
#pragma once

#include <QStringList>
#include <QVector>

const QVector<int>& getEquationSetValueList();
const QStringList& getEquationSetNameList();
const QVector<int>& getTimeMarchingValueList();
const QStringList& getTimeMarchingNameList();
const QVector<int>& getTemporalOrderValueList();
const QStringList& getTemporalOrderDisplayNameList();
const QStringList& getTemporalOrderNameList();
const QVector<int>& getSpatialOrderValueList();
const QStringList& getSpatialOrderNameList();
const QStringList& getSpatialOrderNameInFileList();
const QVector<qint64>& getSpatialOrderScoreList();
const QVector<int>& getOrderSubTypeValueList();
const QStringList& getOrderSubTypeNameList();
const QStringList& getOrderSubTypeNameInfFileList();
const QVector<int>& getMethodValueList();
const QStringList& getMethodCBNameList();
const QVector<int>& getExplicitNumericalSchemeValueList();
const QStringList& getExplicitNumericalSchemeNameList();
const QVector<int>& getImplicitNumericalSchemeValueList();
const QStringList& getImplicitNumericalSchemeNameList();
const QVector<int>& getLimiterValueList();
const QStringList& getLimiterNameList();
const QVector<int>& getTurbLimiterValueList();
const QStringList& getTurbLimiterNameList();
QVector<int>& getConvectionFluxValueList();
const QStringList& getConvectionFluxCBNameList();
const QStringList& getConvectionFluxNameList();
const QVector<int>& getConvectionJacobianValueList();
const QStringList& getConvectionJacobianCBNameList();
const QStringList& getConvectionJacobianNameList();
const QVector<int>& getTurbConvectionJacobianValueList();
const QStringList& getTurbConvectionJacobianCBNameList();
const QStringList& getTurbConvectionJacobianNameList();
const QVector<int>& getHybridBlendValueList();
const QStringList& getHybridBlendDisplayNameList();
const QStringList& getHybridBlendNameList();
const QVector<int>& getHybridCentralOrderValueList();
const QStringList& getHybridCentralOrderNameList();
