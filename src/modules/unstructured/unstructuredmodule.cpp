// CUnstructuredModule so far: its type and name, and empty answers where the module
// base has no default.
#include "modules/unstructured/unstructuredmodule.h"

#include <QAction>
#include <QMenu>

CUnstructuredModule::CUnstructuredModule(ModuleType_e type, QString name)
    : CModuleInterface(type, std::move(name))
{
}

void CUnstructuredModule::showWidgets(qint64)
{
}

void CUnstructuredModule::refreshActions(qint64, qint64)
{
}

void CUnstructuredModule::getPopupMenu(QMenu&, qint64)
{
}

QVector<QAction*> CUnstructuredModule::getMaskActionList() const
{
    return {};
}

QVector<QAction*> CUnstructuredModule::getMaskVisibleActionList(qint64) const
{
    return {};
}

QVector<qint64> CUnstructuredModule::getCategoryMaskList(qint64) const
{
    return {};
}

QString CUnstructuredModule::getCategoryName(qint64) const
{
    return {};
}

QString CUnstructuredModule::getItemTypeName(qint64) const
{
    return {};
}

QIcon CUnstructuredModule::getCategoryIcon(qint64) const
{
    return {};
}

qint64 CUnstructuredModule::getMask(qint64) const
{
    return 0;
}
