// The option tables of the Vyre thermochemistry settings: MCG presets, mass
// diffusion, chemical kinetics, thermal relaxation, thermodynamic properties,
// transport and viscous models, chemical equilibrium constants, NEQ limiter
// and NEQ scheme, and the two air species sets the presets switch on. Name
// lists are indexed by the value. The Nubra module prunes the transport-model,
// chemical-equilibrium and NEQ-scheme value lists once when the main window
// starts; the species parser fills the species sets at module start.
#pragma once

#include <QStringList>
#include <QVector>

const QStringList& getMCGPresetNameList();
const QVector<int>& getMCGPresetValueList();
QVector<int>& getMassDiffusionValueList();
const QStringList& getMassDiffusionNameList();
const QStringList& getMassDiffusionValueNameList();
const QStringList& getMassDiffusionDisplayNameList();
QVector<int>& getChemicalKineticsValueList();
const QStringList& getChemicalKineticsNameList();
const QStringList& getChemicalKineticsDisplayNameList();
const QVector<int>& getThermalRelaxationValueList();
const QStringList& getThermalRelaxationNameList();
const QStringList& getThermalRelaxationDisplayNameList();
const QVector<int>& getThermodynamicalPropertiesValueList();
const QStringList& getThermodynamicalPropertiesNameList();
const QStringList& getThermodynamicalPropertiesDisplayNameList();
QVector<int>& getTransportModelValueList();
const QStringList& getTransportModelNameList();
const QStringList& getTransportModelDisplayNameList();
const QVector<int>& getViscousModelValueList();
const QStringList& getViscousModelNameList();
const QStringList& getViscousModelDisplayNameList();
QVector<int>& getChemicalEquillibriumValueList();
const QStringList& getChemicalEquillibriumNameList();
const QStringList& getChemicalEquillibriumDisplayNameList();
const QVector<int>& getNeqLimiterValueList();
const QStringList& getNeqLimiterNameList();
QVector<int>& getNeqSchemeValueList();
const QStringList& getNeqSchemeNameList();
const QStringList& getNeqSchemeDisplayNameList();
const QVector<qint64>& getComponent5Species();
const QVector<qint64>& getComponent11Species();
