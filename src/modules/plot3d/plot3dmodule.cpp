// CPlot3DModule so far: its type and name, and empty answers where the module
// base has no default.
#include "modules/plot3d/plot3dmodule.h"

#include <QAction>
#include <QMenu>

CPlot3DModule::CPlot3DModule()
    : CPlot3DModule(MODULE_PLOT3D, QStringLiteral("PLOT3D"))
{
}

CPlot3DModule::CPlot3DModule(ModuleType_e type, QString name)
    : CModuleInterface(type, std::move(name))
{
}

void CPlot3DModule::showWidgets(qint64)
{
}

void CPlot3DModule::refreshActions(qint64, qint64)
{
}

void CPlot3DModule::getPopupMenu(QMenu&, qint64)
{
}

QVector<QAction*> CPlot3DModule::getMaskActionList() const
{
    return {};
}

QVector<QAction*> CPlot3DModule::getMaskVisibleActionList(qint64) const
{
    return {};
}

QVector<qint64> CPlot3DModule::getCategoryMaskList(qint64) const
{
    return {};
}

QString CPlot3DModule::getCategoryName(qint64) const
{
    return {};
}

QString CPlot3DModule::getItemTypeName(qint64) const
{
    return {};
}

QIcon CPlot3DModule::getCategoryIcon(qint64) const
{
    return {};
}

qint64 CPlot3DModule::getMask(qint64) const
{
    return 0;
}
