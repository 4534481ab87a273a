// CModuleManager is the global list of modules: it creates every module once,
// in a fixed order, initialises them and finds them by type or by name. The
// module classes live above this folder and install their factories here at
// start-up.
#pragma once

#include "simulation/moduleinterface.h"

#include <QString>
#include <QVector>

#include <functional>
#include <map>

class CModuleManager
{
public:
    using ModuleFactory = std::function<CModuleInterface*()>;

    CModuleManager();
    // Deletes every module, in list order.
    virtual ~CModuleManager();
    CModuleManager(const CModuleManager&) = delete;
    CModuleManager& operator=(const CModuleManager&) = delete;

    // The kinds in the order createModules makes them.
    static const QVector<ModuleType_e>& getCreationOrder();
    // How createModules makes the module of a kind; installed at start-up by
    // the layer that knows the module classes. A later call replaces it.
    void setModuleFactory(ModuleType_e type, ModuleFactory factory);

    // Creates the modules in creation order, once: with modules in the list a
    // second call creates nothing. A kind without factory is skipped with a
    // warning.
    void createModules();
    // Calls initializeData on each module in list order.
    void initializeModules();

    // The first module of the type, or null; negative types match nothing.
    CModuleInterface* getModule(qint64 type) const;
    // The first module whose name equals the name exactly (case-sensitive),
    // or null.
    CModuleInterface* getModule(QString name) const;

private:
    // Owned; creation order.
    QVector<CModuleInterface*> m_moduleList;
    std::map<ModuleType_e, ModuleFactory> m_factoryMap;
};

CModuleManager* ModuleManager();
