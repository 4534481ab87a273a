// CUnstructuredModule: the common actions and categories of the unstructured
// modules, their visibility, and the refresh of an analysed simulation.
#include "modules/unstructured/unstructuredmodule.h"

#include "modules/unstructured/internal/unswaitcursor.h"
#include "modules/unstructured/unstructuredsimulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QToolBar>

namespace {

// One answerer for the whole process, shared by all module instances and built on first use. It is
// returned by reference so that the setter can assign to it; while it is empty, the refresh shows
// a real menu.
CUnstructuredModule::RefreshMenuAnswerer& refreshAnswerer()
{
    static CUnstructuredModule::RefreshMenuAnswerer g_answerer;
    return g_answerer;
}

} // namespace

CUnstructuredModule::CUnstructuredModule(ModuleType_e type, QString name)
    : CModuleInterface(type, std::move(name))
{
}

void CUnstructuredModule::initializeData()
{
    // Has to come first: getLogAction is asked further down while the categories are built, so a
    // derived module must be able to answer it by then. Its dock and last-step hooks run too late
    // for that.
    extractModuleData();

    m_pCoordinateSurfaceA = addAction(QStringLiteral(":/Icons/coordinatesurface_new.png"),
                                      QStringLiteral("Coordinate Surface"), QStringLiteral("Create coordinate surface"));
    m_pISOSurfaceA = addAction(QStringLiteral(":/Icons/multiphase_new.png"), QStringLiteral("ISO Surface"),
                               QStringLiteral("Create ISO surface"));
    m_pExtremePointA = addAction(QStringLiteral(":/Icons/extreme_new.png"), QStringLiteral("Extreme Point"),
                                 QStringLiteral("Create extreme point"));
    m_pStreamlineA = addAction(QStringLiteral(":/Icons/Streamlines_new.png"), QStringLiteral("Streamlines"),
                               QStringLiteral("Create streamline"));
    m_pModifyA = addAction(QStringLiteral(":/Icons/edit.png"), QStringLiteral("Modify"), QString());

    struct SCategory
    {
        const char* icon;
        const char* action;
        const char* name;
    };
    // The order is part of the mask contract: the entry at position i stands for the bit 1 << i,
    // so Blocks is 1 and Extreme Point, at position 4, is 16. The log category follows at position
    // 5 and streamlines at 6.
    const SCategory categories[] = {
        {":/Icons/zone.ico", "Blocks", "Unstructured Blocks"},
        {":/Icons/boundary.ico", "Boundary Conditions", "Boundary Conditions"},
        {":/Icons/coordinatesurface.png", "Coordinate Surfaces", "Coordinate Surfaces"},
        {":/Icons/multiphase.png", "ISO Surfaces", "ISO Surfaces"},
        {":/Icons/extreme.png", "Extreme Point", "Extreme Points"},
    };
    m_maskActionList.clear();
    m_maskNameList.clear();
    m_maskIconList.clear();
    // Appends to all three lists at once, so one index finds a category's action, name and icon.
    // Categories start checked, so getMask counts them until the user switches them off.
    auto addCategory = [this](QAction* action, const QString& name) {
        action->setCheckable(true);
        action->setChecked(true);
        m_maskActionList << action;
        m_maskNameList << name;
        m_maskIconList << action->icon();
    };
    for (const SCategory& category : categories)
        addCategory(addAction(QString::fromLatin1(category.icon), QString::fromLatin1(category.action), QString()),
                    QString::fromLatin1(category.name));
    // Mask 32: the solver's logs, or a hidden placeholder without name.
    if (QAction* log = getLogAction()) {
        addCategory(log, QStringLiteral("Log Files"));
    } else {
        // Holds position 5 when there is no log action. Without it streamlines would move from
        // position 6 to 5, and getMask would report them as 32 instead of the 64 that
        // getMaskStreamline gives.
        QAction* placeholder = addAction(QString(), QString(), QString());
        placeholder->setVisible(false);
        addCategory(placeholder, QString());
    }
    addCategory(addAction(QStringLiteral(":/Icons/Streamlines.png"), QStringLiteral("Streamlines"), QString()),
                QStringLiteral("Streamlines"));

    m_pImportCgnsA = addAction(QStringLiteral("CGNS..."));
    m_pImportAnalyzeDispA = addAction(QStringLiteral("Analyze Display..."));
    m_importActionList << m_pImportCgnsA << m_pImportAnalyzeDispA;

    // Menu and toolbar get the same action objects, so a change of an action's state or visibility
    // shows in both.
    const QVector<QAction*> creators = {m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA, m_pStreamlineA};
    QMenu* create = addMenu(QStringLiteral("Create"));
    for (QAction* action : creators)
        create->addAction(action);
    QToolBar* toolbar = addToolbar(QStringLiteral("Create Toolbar"), Qt::TopToolBarArea, QStringLiteral("Create"));
    for (QAction* action : creators)
        toolbar->addAction(action);

    initializeDockWidgets();
    onInitializeData();
}

ISimulation* CUnstructuredModule::ownSimulation(qint64 simulationId) const
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    // Null for an unknown id as well as for a simulation of another module, so callers need just
    // one test for both.
    return simulation && simulation->getModuleType() == getModuleType() ? simulation : nullptr;
}

void CUnstructuredModule::showWidgets(qint64 simulationId)
{
    if (!ownSimulation(simulationId)) {
        hideWidgets();
        return;
    }
    for (QMenu* menu : qAsConst(m_menuList))
        menu->menuAction()->setVisible(true);
    for (QToolBar* toolbar : qAsConst(m_toolbarList))
        toolbar->setVisible(true);
    for (const QVector<QAction*>* list : {&m_toolbarToggleActionList, &m_importActionList, &m_actionList})
        for (QAction* action : *list)
            action->setVisible(true);
    // Runs after the loops that show everything, so its decision is the final one for the
    // categories. The nameless log placeholder is not in the visible list and ends up hidden.
    const QVector<QAction*> visible = getMaskVisibleActionList(simulationId);
    for (QAction* mask : qAsConst(m_maskActionList))
        mask->setVisible(visible.contains(mask));
}

void CUnstructuredModule::refreshActions(qint64, qint64 simulationId)
{
    // Only ever hides; making the widgets visible again is left to showWidgets.
    if (!ownSimulation(simulationId))
        hideWidgets();
}

void CUnstructuredModule::getPopupMenu(QMenu& menu, qint64 simulationId)
{
    // The Modify action is null until initializeData has run. It is created after the four create
    // actions, so this one test covers them too.
    if (!ownSimulation(simulationId) || !m_pModifyA)
        return;
    menu.addAction(m_pModifyA);
    menu.addSeparator();
    for (QAction* action : {m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA, m_pStreamlineA})
        menu.addAction(action);
}

QVector<QAction*> CUnstructuredModule::getMaskActionList() const
{
    return m_maskActionList;
}

QVector<QAction*> CUnstructuredModule::getMaskVisibleActionList(qint64 simulationId) const
{
    // Position 6 is read below, so seven entries are needed; before initializeData the list is
    // empty.
    if (!ownSimulation(simulationId) || m_maskActionList.size() < 7)
        return {};
    // Blocks, boundary conditions, coordinate and ISO surfaces, extreme
    // points, streamlines; the log category only with a log action.
    QVector<QAction*> list = {m_maskActionList[0], m_maskActionList[1], m_maskActionList[2],
                              m_maskActionList[3], m_maskActionList[4], m_maskActionList[6]};
    // Appended last, so the result is not in bit order. Look an action up with contains, and take
    // its bit from m_maskActionList.
    if (getLogAction())
        list << m_maskActionList[5];
    return list;
}

QVector<qint64> CUnstructuredModule::getCategoryMaskList(qint64 simulationId) const
{
    if (!ownSimulation(simulationId))
        return {};
    QVector<qint64> masks = {getMaskUnsBlock(), getMaskBC(), getMaskCoordinateSurface(), getMaskISOSurface(),
                             getMaskExtreme(), getMaskStreamline()};
    if (getLogAction())
        masks << 32;
    return masks;
}

QString CUnstructuredModule::getCategoryName(qint64 mask) const
{
    // An index outside the list gives an empty name instead of failing, the same answer as for the
    // log placeholder.
    return m_maskNameList.value(int(getMaskIndex(mask)));
}

QString CUnstructuredModule::getItemTypeName(qint64 itemType) const
{
    return itemType == getItemTypeUnsBlock() ? QStringLiteral("Block") : QStringLiteral("Unknown");
}

QIcon CUnstructuredModule::getCategoryIcon(qint64 mask) const
{
    return m_maskIconList.value(int(getMaskIndex(mask)));
}

qint64 CUnstructuredModule::getMask(qint64 simulationId) const
{
    const QVector<QAction*> visible = getMaskVisibleActionList(simulationId);
    qint64 mask = 0;
    // The bit comes from the position in the full list, not in the visible one. With everything
    // checked the mask is 127 with a log action and 95 without: the placeholder is checked too,
    // but not visible, so its 32 stays out. A foreign simulation gives 0.
    for (int i = 0; i < m_maskActionList.size(); ++i)
        if (visible.contains(m_maskActionList[i]) && m_maskActionList[i]->isChecked())
            mask += qint64(1) << i;
    return mask;
}

// ---- Refresh ----------------------------------------------------------------

QStringList CUnstructuredModule::refreshMenuEntries()
{
    return {QStringLiteral("Load additional transient data"), QStringLiteral("Reload all simulations' data")};
}

void CUnstructuredModule::setRefreshMenuAnswerer(RefreshMenuAnswerer answerer)
{
    refreshAnswerer() = std::move(answerer);
}

bool CUnstructuredModule::canRefreshSimulation(qint64 simulationId) const
{
    return ownSimulation(simulationId) != nullptr;
}

void CUnstructuredModule::simRefreshAnalyze(ISimulation* simulation) const
{
    if (auto* unstructured = dynamic_cast<CUnstructuredSimulation*>(simulation))
        unstructured->refreshAnalyzeSimulation();
}

void CUnstructuredModule::simLoadAdditionalTransient(ISimulation* simulation) const
{
    if (auto* unstructured = dynamic_cast<CUnstructuredSimulation*>(simulation))
        unstructured->loadAdditionalTransientData();
}

bool CUnstructuredModule::startRefreshSimulation(qint64 simulationId) const
{
    // Stricter than canRefreshSimulation, which looks at the module type alone: a case open for
    // editing is turned down here.
    auto* simulation = dynamic_cast<CUnstructuredSimulation*>(ownSimulation(simulationId));
    if (!simulation || simulation->getOpenMode() == getEditOpenMode())
        return false;
    clearFileClassificationCaches();
    // With no or one time code there is nothing to choose, so the menu is skipped and everything
    // is reloaded.
    const bool transient = simulation->getTimeCodeCount() >= 2;
    bool additional = false;
    if (transient) {
        const QStringList entries = refreshMenuEntries();
        QString chosen;
        if (refreshAnswerer()) {
            chosen = refreshAnswerer()(entries);
        } else {
            QMenu menu;
            for (const QString& entry : entries)
                menu.addAction(entry);
            // exec blocks until the menu closes and returns null when it is dismissed, which
            // leaves the choice empty and ends the refresh with false.
            if (QAction* action = menu.exec(QCursor::pos()))
                chosen = action->text();
        }
        if (chosen.isEmpty())
            return false;
        // The choice is compared by its text. Any other non-empty answer, even one that is not an
        // entry, means a full reload.
        additional = chosen == entries.first();
    }
    {
        CUnsWaitCursor cursor(false);
        // Blocking and unblocking are paired by hand, so a return added between them would leave
        // the view's drawing blocked. The braces end the wait cursor before the window is told and
        // the views are refreshed.
        WidgetManager()->blockSimulationViewDrawing(simulationId, true);
        if (additional)
            simLoadAdditionalTransient(simulation);
        else
            simRefreshAnalyze(simulation);
        WidgetManager()->blockSimulationViewDrawing(simulationId, false);
    }
    if (transient)
        if (QWidget* window = WidgetManager()->getWidget(WIDGET_MAIN_WINDOW))
            QMetaObject::invokeMethod(window, "SlotActiveSimulationChanged", Qt::DirectConnection);
    simulation->refreshViews();
    // True means that a refresh was carried out, not that the data loaded well, since the two
    // refresh hooks return nothing.
    return true;
}
