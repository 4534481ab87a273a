// CCgnsModule is the entry for CGNS data: it decides whether a case is
// structured or unstructured and hands it to the matching CGNS module.
// So far it answers with its type and name and the module base's defaults.
#pragma once

#include "simulation/moduleinterface.h"

#include <QObject>

class CCgnsModule : public QObject, public CModuleInterface
{
    Q_OBJECT

public:
    CCgnsModule();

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
