// Getters of the numerical-scheme option tables.
#include "modules/nubra/solver/schemetables.h"

#include "modules/nubra/solver/internal/optiontablestore.h"

// Hands out the option tables held in the one store behind optionTables(), by reference, so a
// caller sees the store's own lists and copies nothing. A value list gives the codes on offer, and
// the name lists beside it are looked up by such a code, not by its place in the value list. The
// order of a value list still matters: CSolver takes the first entry of many of them as the
// default of a setting, and the last entry for the equation set.
const QVector<int>& getEquationSetValueList() { return optionTables().g_nEquationSetValueList; }
const QStringList& getEquationSetNameList() { return optionTables().g_sEquationSetNameList; }
const QVector<int>& getTimeMarchingValueList() { return optionTables().g_nTimeMarchingValueList; }
const QStringList& getTimeMarchingNameList() { return optionTables().g_sTimeMarchingNameList; }
const QVector<int>& getTemporalOrderValueList() { return optionTables().g_nTemporalOrderValueList; }
// Temporal order has two parallel name lists, this one and the plain one below. Both are indexed
// by the same code, so a new order needs an entry in each.
const QStringList& getTemporalOrderDisplayNameList() { return optionTables().g_sTemporalOrderDisplayNameList; }
const QStringList& getTemporalOrderNameList() { return optionTables().g_sTemporalOrderNameList; }
const QVector<int>& getSpatialOrderValueList() { return optionTables().g_eSpatialOrderValueList; }
const QStringList& getSpatialOrderNameList() { return optionTables().g_sSpatialOrderNameList; }
const QStringList& getSpatialOrderNameInFileList() { return optionTables().g_sSpatialOrderNameInFileList; }
// The scores are qint64 where the value lists hold int, so keep the types apart when comparing or
// storing them.
const QVector<qint64>& getSpatialOrderScoreList() { return optionTables().g_nSpatialOrderScoreList; }
// The sub-type getters leave "Spatial" out of their names but read the store's
// g_eSpatialOrderSubType and g_sSpatialOrderSubType lists.
const QVector<int>& getOrderSubTypeValueList() { return optionTables().g_eSpatialOrderSubTypeValueList; }
const QStringList& getOrderSubTypeNameList() { return optionTables().g_sSpatialOrderSubTypeNameList; }
const QStringList& getOrderSubTypeNameInfFileList() { return optionTables().g_sSpatialOrderSubTypeNameInFileList; }
// CSolver prefers code 1 from this list as the default method and falls back to the first entry
// when 1 is not listed.
const QVector<int>& getMethodValueList() { return optionTables().g_nMethodValueList; }
const QStringList& getMethodCBNameList() { return optionTables().g_sMethodCBNameList; }
const QVector<int>& getExplicitNumericalSchemeValueList() { return optionTables().g_nExplicitNumericalSchemeValueList; }
const QStringList& getExplicitNumericalSchemeNameList() { return optionTables().g_sExplicitNumericalSchemeNameList; }
const QVector<int>& getImplicitNumericalSchemeValueList() { return optionTables().g_nImplicitNumericalSchemeValueList; }
const QStringList& getImplicitNumericalSchemeNameList() { return optionTables().g_sImplicitNumericalSchemeNameList; }
// Code 4 is the preferred default limiter in CSolver, if this list contains it; the turbulence
// limiter below defaults to its first entry instead.
const QVector<int>& getLimiterValueList() { return optionTables().g_nLimiterValueList; }
const QStringList& getLimiterNameList() { return optionTables().g_sLimiterNameList; }
const QVector<int>& getTurbLimiterValueList() { return optionTables().g_nTurbLimiterValueList; }
const QStringList& getTurbLimiterNameList() { return optionTables().g_sTurbLimiterNameList; }
// The reference is not const, so a change made through it alters the shared table for later
// callers. Removing the first entry also moves the default that CSolver computes for the
// convection flux.
QVector<int>& getConvectionFluxValueList() { return optionTables().g_nConvectionFluxValueList; }
const QStringList& getConvectionFluxCBNameList() { return optionTables().g_sConvectionFluxCBNameList; }
const QStringList& getConvectionFluxNameList() { return optionTables().g_sConvectionFluxNameList; }
const QVector<int>& getConvectionJacobianValueList() { return optionTables().g_nConvectionJacobianValueList; }
const QStringList& getConvectionJacobianCBNameList() { return optionTables().g_sConvectionJacobianCBNameList; }
const QStringList& getConvectionJacobianNameList() { return optionTables().g_sConvectionJacobianNameList; }
const QVector<int>& getTurbConvectionJacobianValueList() { return optionTables().g_nTurbConvectionJacobianValueList; }
const QStringList& getTurbConvectionJacobianCBNameList() { return optionTables().g_sTurbConvectionJacobianCBNameList; }
const QStringList& getTurbConvectionJacobianNameList() { return optionTables().g_sTurbConvectionJacobianNameList; }
const QVector<int>& getHybridBlendValueList() { return optionTables().g_HybridBlendValueList; }
const QStringList& getHybridBlendDisplayNameList() { return optionTables().g_sHybridBlendDisplayNameList; }
const QStringList& getHybridBlendNameList() { return optionTables().g_sHybridBlendNameList; }
const QVector<int>& getHybridCentralOrderValueList() { return optionTables().g_eHybridCentralOrderValueList; }
const QStringList& getHybridCentralOrderNameList() { return optionTables().g_sHybridCentralOrderNameList; }
