// Getters of the item-type, solver-variable and export-version tables.
#include "modules/nubra/solver/itemtables.h"

#include "modules/nubra/solver/internal/optiontablestore.h"
#include "modules/nubra/solver/internal/solverresources.h"

namespace {

// Answers lookups in the shared option tables by using an enum value as a position, with a bounds
// check in front of each such access. A value outside the range yields an empty icon, an empty
// text or 0 rather than an error. Whole lists are handed out by reference, while the missing
// features are gathered into a new list per call.
QString nameAt(const QStringList& list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

} // namespace

QIcon getItemTypeIcon(ItemType_e type)
{
    // Indexed by ItemType_e, so the order must follow the enum; nullptr holds the slot of value 5,
    // the force overlap.
    static const char* const paths[] = {
        ":/Icons/zone.ico",      ":/Icons/body.ico", ":/Icons/collarzone.png",
        ":/Icons/phantom.png",   ":/Icons/formation.ico", nullptr,
        ":/Icons/log.png",       ":/Icons/integrator.png", ":/Icons/vertex.png",
    };
    // The range tests must stand before paths[type], which exists only for 0 to 8.
    if (type < ITEM_TYPE_ZONE || type > ITEM_TYPE_VERTEX || !paths[type]) {
        return QIcon();
    }
    registerNubraSolverResources();
    return QIcon(QString::fromLatin1(paths[type]));
}

QString getItemTypeName(ItemType_e type)
{
    return nameAt(optionTables().g_sItemTypeName, type);
}

QString getItemTypeSingleName(ItemType_e type)
{
    return nameAt(optionTables().g_sItemTypeSingleName, type);
}

const QStringList& getNubraVariableNameList()
{
    return optionTables().g_sNUBRAVariableNameList;
}

const QVector<bool>& getNubraVariableVisible()
{
    return optionTables().g_bNUBRAVariableVisible;
}

qint64 getNubraVariableBitStart(NUBRAVariable_e variable)
{
    const QVector<qint64>& starts = optionTables().g_nNUBRAVariableBitStart;
    return variable >= 0 && variable + 1 < starts.size() ? starts.at(variable) : 0;
}

qint64 getNubraVariableBitAmount(NUBRAVariable_e variable)
{
    const QVector<qint64>& starts = optionTables().g_nNUBRAVariableBitStart;
    // With starts 0, 8, 9, variable 0 gives 8 - 0 = 8 bits and variable 1 gives 9 - 8 = 1;
    // variable 2 has no next start and gives 0.
    return variable >= 0 && variable + 1 < starts.size() ? starts.at(variable + 1) - starts.at(variable) : 0;
}

const QVector<double>& getExportVersionList()
{
    return optionTables().g_dExportVersionList;
}

QStringList getExportVersionMissing(double version)
{
    QStringList missing;
    for (const SExportVersionMissingRow& row : optionTables().m_exportVersionMissingRows) {
        if (row.threshold > version) {
            missing += row.features;
        }
    }
    return missing;
}
