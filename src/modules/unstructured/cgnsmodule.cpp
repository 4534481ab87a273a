// CCgnsModule so far: its type and name, and empty answers where the module
// base has no default.
#include "modules/unstructured/cgnsmodule.h"

#include <QAction>
#include <QMenu>

CCgnsModule::CCgnsModule()
    : CModuleInterface(MODULE_CGNS, QStringLiteral("CGNS"))
{
}

void CCgnsModule::showWidgets(qint64)
{
}

void CCgnsModule::refreshActions(qint64, qint64)
{
}

void CCgnsModule::getPopupMenu(QMenu&, qint64)
{
}

QVector<QAction*> CCgnsModule::getMaskActionList() const
{
    return {};
}

QVector<QAction*> CCgnsModule::getMaskVisibleActionList(qint64) const
{
    return {};
}

QVector<qint64> CCgnsModule::getCategoryMaskList(qint64) const
{
    return {};
}

QString CCgnsModule::getCategoryName(qint64) const
{
    return {};
}

QString CCgnsModule::getItemTypeName(qint64) const
{
    return {};
}

QIcon CCgnsModule::getCategoryIcon(qint64) const
{
    return {};
}

qint64 CCgnsModule::getMask(qint64) const
{
    return 0;
}
