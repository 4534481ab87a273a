// CUnstructuredModule is the base of the modules for unstructured data: the
// Selka and Dravo solver modules and the unstructured CGNS module.
// So far it answers with its type and name and the module base's defaults.
#pragma once

#include "simulation/moduleinterface.h"

#include <QObject>

class CUnstructuredModule : public QObject, public CModuleInterface
{
    Q_OBJECT

public:
    CUnstructuredModule(ModuleType_e type, QString name);

    void showWidgets(qint64 simulationId) override;
    void refreshActions(qint64 viewId, qint64 simulationId) override;
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    QVector<QAction*> getMaskActionList() const override;
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    QString getCategoryName(qint64 mask) const override;
    QString getItemTypeName(qint64 itemType) const override;
    QIcon getCategoryIcon(qint64 mask) const override;
    qint64 getMask(qint64 simulationId) const override;
};
