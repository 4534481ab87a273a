// The item panel's test setting: a module with three categories (the third
// grouped) under the Plot3D type, a document kind of that type that records
// the commands reaching it, a main window that reports one active view and
// simulation, and selectables announced with names, orders and parents.
#pragma once

#include "app/itempanel.h"
#include "selectables/selectablemanager.h"
#include "selectables/support/plainselectable.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/stubmainwindow.h"
#include "simulation/support/stubmodule.h"
#include "simulation/support/testsimulation.h"
#include "simulation/widgetmanager.h"

#include <QStringList>

#include <limits>
#include <memory>
#include <vector>

// Stands in for the parts an item panel talks to: the module, simulation and main window answer
// from public fields that a test sets beforehand and note the commands they receive in a counter
// or a string log. The fixture ties them together by registering a simulation, telling the main
// window which view and simulation are active, and fetching the panel the manager holds for that
// pair. A test then announces selectables, works the panel and reads the logs.
class CPanelModule : public CStubModule
{
public:
    CPanelModule() : CStubModule(MODULE_PLOT3D, QStringLiteral("PanelTest")) {}

    QVector<qint64> getCategoryMaskList(qint64) const override { return m_categories; }
    bool getIsGroupedCategory(qint64 mask) const override { return mask == 4; }
    QString getCategoryName(qint64 mask) const override
    {
        switch (mask) {
        case 1: return QStringLiteral("Blocks");
        case 2: return QStringLiteral("Faces");
        case 4: return QStringLiteral("Zones");
        default: return QStringLiteral("Other");
        }
    }
    qint64 getMask(qint64) const override { return m_mask; }
    bool canRefreshSimulation(qint64) const override { return m_canRefresh; }
    bool startRefreshSimulation(qint64) const override
    {
        ++m_refreshes;
        return true;
    }

    QVector<qint64> m_categories{1, 2, 4};
    // -1 has every bit set and so covers the masks 1, 2 and 4; a value of 3 would cover Blocks and
    // Faces but not Zones.
    qint64 m_mask = -1;
    bool m_canRefresh = true;
    mutable int m_refreshes = 0;
};

class CPanelSimulation : public CTestSimulation
{
public:
    bool canEditSelected(qint64) override { return m_canEdit; }
    // The text holds the command and the view, so a call for view 7 adds "edit 7" and one
    // comparison checks both.
    void editSelected(qint64 viewId) override { m_log << QStringLiteral("edit %1").arg(viewId); }
    bool canDeleteSelected(qint64) override { return m_canDelete; }
    void deleteSelected(qint64 viewId) override { m_log << QStringLiteral("delete %1").arg(viewId); }
    bool importDispFromFile(const QString& path, qint64 viewId) override
    {
        m_log << QStringLiteral("import %1 %2").arg(path).arg(viewId);
        return true;
    }

    bool m_canEdit = false;
    bool m_canDelete = false;
    QStringList m_log;
};

class CPanelMainWindow : public CStubMainWindow
{
public:
    void refreshView(qint64 viewId, bool, bool) const override { m_log << QStringLiteral("refresh %1").arg(viewId); }
    void zoomViewToFit(qint64 viewId) override { m_log << QStringLiteral("fit %1").arg(viewId); }
    qint64 getActiveViewId() const override { return m_viewId; }
    // The view asked about is ignored: the same simulation is reported for each of them.
    qint64 getActiveSimulationId(qint64) const override { return m_simulationId; }
    void refreshDockWidgets() override { m_log << QStringLiteral("docks"); }

    qint64 m_viewId = -1;
    qint64 m_simulationId = -1;
    mutable QStringList m_log;
};

// One simulation of the test module in one view, its panel and its selectables.
class CPanelFixture
{
public:
    explicit CPanelFixture(qint64 viewId, CPanelMainWindow* mainWindow = nullptr) : m_viewId(viewId)
    {
        m_pSimulation = new CPanelSimulation;
        // The type is set before the simulation is added, so that the manager already meets a
        // Plot3D document when it registers it. The id is read only after that.
        m_pSimulation->setModuleType(MODULE_PLOT3D);
        SimulationManager()->addSimulation(m_pSimulation, viewId);
        if (mainWindow) {
            mainWindow->m_viewId = viewId;
            mainWindow->m_simulationId = m_pSimulation->getId();
        }
        m_pPanel = static_cast<CItemPanel*>(
            SimulationManager()->getItemPanel(viewId, m_pSimulation->getId())->getItemPanelObject());
    }
    ~CPanelFixture()
    {
        // The selectables go while their simulation and panel still exist; the views are taken
        // down after them.
        m_selectables.clear();
        CTestSimulation::removeAllViews();
    }

    // A selectable of the simulation, announced to the manager once set up;
    // with drawables, shown.
    CPlainSelectable* announce(qint64 mask, const QString& name,
                               qint64 order = std::numeric_limits<qint64>::min(), ISelectable* parent = nullptr,
                               qint64 itemId = -1, int drawables = 0)
    {
        auto* s = new CPlainSelectable(mask, m_pSimulation->getId(), m_viewId, itemId, drawables, false);
        s->setColumnText(0, name);
        // The smallest qint64 means that no order was given, which leaves 0 and negative orders
        // free for a test to pass.
        if (order != std::numeric_limits<qint64>::min())
            s->setItemOrder(order);
        if (parent)
            s->setParent(parent, false);
        // The fixture owns the selectable from here on. The pointer returned is only borrowed and
        // ends with remove() or the fixture.
        m_selectables.emplace_back(s);
        SelectableManager()->addSelectable(s);
        return s;
    }
    void remove(CPlainSelectable* s)
    {
        for (auto it = m_selectables.begin(); it != m_selectables.end(); ++it) {
            if (it->get() == s) {
                // Erasing the entry deletes the selectable, so the caller's pointer is dead
                // afterwards. The erase also invalidates the iterator, hence the return at once. A
                // pointer that is not in the list changes nothing.
                m_selectables.erase(it);
                return;
            }
        }
    }

    qint64 m_viewId;
    CPanelSimulation* m_pSimulation = nullptr;
    CItemPanel* m_pPanel = nullptr;
    std::vector<std::unique_ptr<CPlainSelectable>> m_selectables;
};
