// CNubraModule so far: its type and name, and empty answers where the module
// base has no default.
#include "modules/nubra/nubramodule.h"

#include <QAction>
#include <QMenu>

CNubraModule::CNubraModule()
    : CModuleInterface(MODULE_NUBRA, QStringLiteral("Nubra"))
{
}

void CNubraModule::showWidgets(qint64)
{
}

void CNubraModule::refreshActions(qint64, qint64)
{
}

void CNubraModule::getPopupMenu(QMenu&, qint64)
{
}

QVector<QAction*> CNubraModule::getMaskActionList() const
{
    return {};
}

QVector<QAction*> CNubraModule::getMaskVisibleActionList(qint64) const
{
    return {};
}

QVector<qint64> CNubraModule::getCategoryMaskList(qint64) const
{
    return {};
}

QString CNubraModule::getCategoryName(qint64) const
{
    return {};
}

QString CNubraModule::getItemTypeName(qint64) const
{
    return {};
}

QIcon CNubraModule::getCategoryIcon(qint64) const
{
    return {};
}

qint64 CNubraModule::getMask(qint64) const
{
    return 0;
}
