// Getters of the thermochemistry option tables and the species sets.
#include "modules/nubra/solver/thermotables.h"

#include "modules/nubra/solver/internal/optiontablestore.h"

// Hands out references into the object that optionTables() yields. Each getter selects one field
// of it and copies nothing, so a caller reads the stored table itself. The values, names and
// display names of one option are separate fields, joined by the rule that a value is the index
// into its name lists. A few value lists come back as non-const references, so a caller can
// shorten the table in place for later readers. The name lists are const here and keep their full
// length, so the remaining values still find their names.
const QStringList& getMCGPresetNameList() { return optionTables().g_sMCGPresetNameList; }
const QVector<int>& getMCGPresetValueList() { return optionTables().g_nMCGPresetValueList; }
// Writable on purpose of the signature: a caller that binds the result as QVector<int>& edits the
// stored table, while one that assigns it to a plain QVector<int> works on a copy.
QVector<int>& getMassDiffusionValueList() { return optionTables().g_nMassDiffusionValueList; }
const QStringList& getMassDiffusionNameList() { return optionTables().g_sMassDiffusionNameList; }
const QStringList& getMassDiffusionValueNameList() { return optionTables().g_sMassDiffusionValueNameList; }
const QStringList& getMassDiffusionDisplayNameList() { return optionTables().g_sMassDiffusionDisplayNameList; }
QVector<int>& getChemicalKineticsValueList() { return optionTables().g_nChemicalKineticsValueList; }
const QStringList& getChemicalKineticsNameList() { return optionTables().g_sChemicalKineticsNameList; }
const QStringList& getChemicalKineticsDisplayNameList() { return optionTables().g_sChemicalKineticsDisplayNameList; }
const QVector<int>& getThermalRelaxationValueList() { return optionTables().g_nThermalRelaxationValueList; }
const QStringList& getThermalRelaxationNameList() { return optionTables().g_sThermalRelaxationNameList; }
const QStringList& getThermalRelaxationDisplayNameList() { return optionTables().g_sThermalRelaxationDisplayNameList; }
const QVector<int>& getThermodynamicalPropertiesValueList() { return optionTables().g_nThermodynamicalPropertiesValueList; }
const QStringList& getThermodynamicalPropertiesNameList() { return optionTables().g_sThermodynamicalPropertiesNameList; }
const QStringList& getThermodynamicalPropertiesDisplayNameList() { return optionTables().g_sThermodynamicalPropertiesDisplayNameList; }
// A value must not be confused with its position once this list is pruned. If {0, 1, 2} loses 1,
// position 1 holds the value 2, and the name to show is entry 2 of the name list, not entry 1.
QVector<int>& getTransportModelValueList() { return optionTables().g_nTransportModelValueList; }
const QStringList& getTransportModelNameList() { return optionTables().g_sTransportModelNameList; }
const QStringList& getTransportModelDisplayNameList() { return optionTables().g_sTransportModelDisplayNameList; }
const QVector<int>& getViscousModelValueList() { return optionTables().g_nViscousModelValueList; }
const QStringList& getViscousModelNameList() { return optionTables().g_sViscousModelNameList; }
const QStringList& getViscousModelDisplayNameList() { return optionTables().g_sViscousModelDisplayNameList; }
QVector<int>& getChemicalEquillibriumValueList() { return optionTables().g_nChemicalEquillibriumValueList; }
const QStringList& getChemicalEquillibriumNameList() { return optionTables().g_sChemicalEquillibriumNameList; }
const QStringList& getChemicalEquillibriumDisplayNameList() { return optionTables().g_sChemicalEquillibriumDisplayNameList; }
const QVector<int>& getNeqLimiterValueList() { return optionTables().g_nNeqLimiterValueList; }
const QStringList& getNeqLimiterNameList() { return optionTables().g_sNeqLimiterNameList; }
QVector<int>& getNeqSchemeValueList() { return optionTables().g_nNeqSchemeValueList; }
const QStringList& getNeqSchemeNameList() { return optionTables().g_sNeqSchemeNameList; }
const QStringList& getNeqSchemeDisplayNameList() { return optionTables().g_sNeqSchemeDisplayNameList; }
// Element type is qint64, unlike the int option values. The reference shows the field as it stands
// at the moment of reading, so a caller that runs before the set is filled sees the earlier
// contents.
const QVector<qint64>& getComponent5Species() { return optionTables().m_nComponent5Species; }
const QVector<qint64>& getComponent11Species() { return optionTables().m_nComponent11Species; }
