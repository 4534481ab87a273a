// A module for tests: empty answers for every operation that the module base
// leaves to the modules, on the base without widgets (CStubModule) or on the
// one with them (CStubModuleOf<CWindowModule>, where the test links it).
// Tests derive from it and override what they watch.
#pragma once

#include "simulation/moduleinterface.h"

#include <QObject>

template <class Base>
class CStubModuleOf : public QObject, public Base
{
public:
    CStubModuleOf(ModuleType_e type, QString name) : Base(type, name) {}

    void showWidgets(qint64) override {}
    void refreshActions(qint64, qint64) override {}
    void getPopupMenu(QMenu&, qint64) override {}
    QVector<QAction*> getMaskActionList() const override { return {}; }
    QVector<QAction*> getMaskVisibleActionList(qint64) const override { return {}; }
    QVector<qint64> getCategoryMaskList(qint64) const override { return {}; }
    QString getCategoryName(qint64) const override { return {}; }
    QString getItemTypeName(qint64) const override { return {}; }
    QIcon getCategoryIcon(qint64) const override { return {}; }
    qint64 getMask(qint64) const override { return 0; }
};

using CStubModule = CStubModuleOf<CModuleInterface>;
