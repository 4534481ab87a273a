// CModuleManager creates, initialises, finds and finally deletes the modules.
#include "simulation/modulemanager.h"

#include <QtDebug>

// Keeps one list of owned modules, which creation fills, initialisation walks and both lookups
// search. The calls therefore have an order: the factories go in first, then createModules runs,
// then initializeModules. A kind that yields no module leaves no entry, so looking it up later
// gives null.
CModuleManager::CModuleManager() = default;

CModuleManager::~CModuleManager()
{
    // The member list is emptied before the deletes, so a module destructor that looks up another
    // module finds none rather than a deleted pointer.
    const QVector<CModuleInterface*> modules = m_moduleList;
    m_moduleList.clear();
    for (CModuleInterface* module : modules) {
        delete module;
    }
}

const QVector<ModuleType_e>& CModuleManager::getCreationOrder()
{
    static const QVector<ModuleType_e> order = {
        MODULE_NUBRA, MODULE_PLOT3D, MODULE_SELKA, MODULE_DRAVO,
        MODULE_CGNS, MODULE_CGNS_STRUCTURED, MODULE_CGNS_UNSTRUCTURED};
    return order;
}

void CModuleManager::setModuleFactory(ModuleType_e type, ModuleFactory factory)
{
    m_factoryMap[type] = std::move(factory);
}

void CModuleManager::createModules()
{
    if (!m_moduleList.isEmpty()) {
        return;
    }
    for (ModuleType_e type : getCreationOrder()) {
        const auto it = m_factoryMap.find(type);
        // An installed but empty std::function counts as no factory, since calling it would throw.
        CModuleInterface* module = (it != m_factoryMap.end() && it->second) ? it->second() : nullptr;
        if (!module) {
            qWarning("No module of type %d could be created", int(type));
            continue;
        }
        m_moduleList.append(module);
    }
}

void CModuleManager::initializeModules()
{
    const QVector<CModuleInterface*> modules = m_moduleList;
    for (CModuleInterface* module : modules) {
        module->initializeData();
    }
}

CModuleInterface* CModuleManager::getModule(qint64 type) const
{
    const QVector<CModuleInterface*> modules = m_moduleList;
    for (CModuleInterface* module : modules) {
        // The stored type counts as an unsigned 32-bit number.
        if (qint64(quint32(module->getModuleType())) == type) {
            return module;
        }
    }
    return nullptr;
}

CModuleInterface* CModuleManager::getModule(QString name) const
{
    const QVector<CModuleInterface*> modules = m_moduleList;
    for (CModuleInterface* module : modules) {
        if (module->getModuleName() == name) {
            return module;
        }
    }
    return nullptr;
}

CModuleManager* ModuleManager()
{
    // Built on the first call and destroyed at normal program exit, which deletes the modules.
    static CModuleManager manager;
    return &manager;
}
