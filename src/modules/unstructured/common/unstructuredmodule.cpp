// CUnstructuredModule: the common actions, menus, toolbar and categories of
// the unstructured modules, their visibility and the create and modify
// commands. The simulation files, analysis and refresh are in
// unstructuredmodulefiles.cpp.
#include "modules/unstructured/common/unstructuredmodule.h"

#include "core/documentgui.h"
#include "dialogs/messageboxes.h"
#include "modules/unstructured/common/internal/unstructuredresources.h"
#include "simulation/loadcommand.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolBar>

namespace {

// Builds the actions shared by the unstructured modules, places them in menus and toolbars, and
// turns checked categories into a bit mask. initializeData drives the set-up in a fixed order, as
// later steps use the actions made by earlier ones. Categories live in three parallel lists of
// actions, names and icons, where the position of an entry decides its bit. Queries about a
// simulation mostly pass through ownSimulation first, so another module's simulation gets empty
// answers or hidden widgets. The create slots wrap a virtual sim command in startAction and
// endAction. This function-local static holds the replaceable popup handler, built on first use.
CUnstructuredModule::PopupMenuAnswerer& popupAnswerer()
{
    static CUnstructuredModule::PopupMenuAnswerer g_answerer;
    return g_answerer;
}

} // namespace

CUnstructuredModule::CUnstructuredModule(ModuleType_e type, QString name)
    : CWindowModule(type, std::move(name))
{
}

// The lists hold plain pointers, so clearing them deletes no action.
CUnstructuredModule::~CUnstructuredModule()
{
    m_maskIconList.clear();
    m_maskNameList.clear();
    m_maskActionList.clear();
}

void CUnstructuredModule::initializeData()
{
    registerUnstructuredResources();
    extractModuleData();
    // Must run before the menus, toolbars and masks, which use the action pointers without a null
    // check.
    initializeActions();
    initializeMenus();
    initializeToolbars();
    initializeMasks();
    initializeDockWidgets();
    onInitializeData();
}

void CUnstructuredModule::initializeActions()
{
    m_pCreateCoordinateSurfaceA = addAction(QStringLiteral(":/Icons/coordinatesurface_new.png"),
                                            QStringLiteral("Coordinate Surface"),
                                            QStringLiteral("Create coordinate surface"));
    m_pCreateISOSurfaceA = addAction(QStringLiteral(":/Icons/multiphase_new.png"), QStringLiteral("ISO Surface"),
                                     QStringLiteral("Create ISO surface"));
    m_pCreateExtremePointA = addAction(QStringLiteral(":/Icons/extreme_new.png"), QStringLiteral("Extreme Point"),
                                       QStringLiteral("Create extreme point"));
    m_pCreateStreamlineA = addAction(QStringLiteral(":/Icons/Streamlines_new.png"), QStringLiteral("Streamlines"),
                                     QStringLiteral("Create Streamlines"));
    m_pModifyA = addAction(QStringLiteral(":/Icons/edit.png"), QStringLiteral("Modify"), QString());
    m_pMaskCoordinateSurfaceA = addAction(QStringLiteral(":/Icons/coordinatesurface.png"),
                                          QStringLiteral("Coordinate Surfaces"), QString());
    m_pMaskISOSurfaceA = addAction(QStringLiteral(":/Icons/multiphase.png"), QStringLiteral("ISO Surfaces"), QString());
    m_pMaskUnsBlockA = addAction(QStringLiteral(":/Icons/zone.ico"), QStringLiteral("Blocks"), QString());
    m_pMaskExtremeA = addAction(QStringLiteral(":/Icons/extreme.png"), QStringLiteral("Extreme Point"), QString());
    m_pMaskBCA = addAction(QStringLiteral(":/Icons/boundary.ico"), QStringLiteral("Boundary Conditions"), QString());
    m_pMaskStreamlineA = addAction(QStringLiteral(":/Icons/Streamlines.png"), QStringLiteral("Streamlines"), QString());
    m_pImportCgnsA = addAction(QStringLiteral("CGNS..."));
    m_pImportAnalyzeDispA = addAction(QStringLiteral("Analyze Display..."));

    // Only a checkable action can be checked, so this has to precede initializeMasks, which checks
    // them all.
    for (QAction* mask : {m_pMaskCoordinateSurfaceA, m_pMaskISOSurfaceA, m_pMaskUnsBlockA, m_pMaskExtremeA,
                          m_pMaskBCA, m_pMaskStreamlineA})
        mask->setCheckable(true);
    // showWidgets walks this list to make the import entries visible again.
    m_importActionList << m_pImportCgnsA << m_pImportAnalyzeDispA;

    connect(m_pCreateCoordinateSurfaceA, &QAction::triggered, this, &CUnstructuredModule::SlotCreateCoordinateSurface);
    connect(m_pCreateISOSurfaceA, &QAction::triggered, this, &CUnstructuredModule::SlotCreateISOSurface);
    connect(m_pCreateExtremePointA, &QAction::triggered, this, &CUnstructuredModule::SlotCreateExtremePoint);
    connect(m_pCreateStreamlineA, &QAction::triggered, this, &CUnstructuredModule::SlotCreateStreamline);
    connect(m_pModifyA, &QAction::triggered, this, &CUnstructuredModule::SlotModify);
    connect(m_pImportCgnsA, &QAction::triggered, this, &CUnstructuredModule::SlotImportCgns);
    connect(m_pImportAnalyzeDispA, &QAction::triggered, this, &CUnstructuredModule::SlotImportAnalyzeDisp);

    // The hooks run once the shared actions exist and are connected, so a derived module can use
    // them here.
    initializeSolverActions();
    onInitializeActions();
}

void CUnstructuredModule::initializeMenus()
{
    QMenu* create = addMenu(QStringLiteral("Create"));
    for (QAction* action :
         {m_pCreateCoordinateSurfaceA, m_pCreateISOSurfaceA, m_pCreateExtremePointA, m_pCreateStreamlineA})
        create->addAction(action);
    initializeSolverMenus();
}

void CUnstructuredModule::initializeToolbars()
{
    QToolBar* toolbar = addToolbar(QStringLiteral("Create Toolbar"), Qt::TopToolBarArea, QStringLiteral("Create"));
    for (QAction* action :
         {m_pCreateCoordinateSurfaceA, m_pCreateISOSurfaceA, m_pCreateExtremePointA, m_pCreateStreamlineA})
        toolbar->addAction(action);
    initializeSolverToolbars();
}

void CUnstructuredModule::initializeMasks()
{
    // Asked only now, after initializeSolverActions, so a derived module can create its log action
    // there and return it here.
    QAction* log = getLogFilesAction();
    // The placeholder holds index 5 when there is no log action. Without it Streamlines would
    // slide from index 6 to 5 and take bit 32 instead of its own mask 64.
    if (!log && !m_pLogPlaceholderA) {
        m_pLogPlaceholderA = addAction(QString(), QString(), QString());
        m_pLogPlaceholderA->setVisible(false);
    }
    QAction* logEntry = log ? log : m_pLogPlaceholderA;
    // Index n stands for the mask bit 2^n.
    const QVector<QAction*> masks = {m_pMaskUnsBlockA,  m_pMaskBCA, m_pMaskCoordinateSurfaceA, m_pMaskISOSurfaceA,
                                     m_pMaskExtremeA, logEntry,  m_pMaskStreamlineA};
    for (QAction* mask : masks) {
        // Every category starts switched on. With the default visible list getMask then gives 1 +
        // 2 + 4 + 8 + 16 + 64 = 95; bit 32 is left out because the log entry is not in that list.
        mask->setChecked(true);
        m_maskActionList << mask;
    }
    // Names and icons must follow the order of the masks vector, since getCategoryName and
    // getCategoryIcon look them up by the same index.
    m_maskNameList << QStringLiteral("Unstructured Blocks") << QStringLiteral("Boundary Conditions")
                   << QStringLiteral("Coordinate Surfaces") << QStringLiteral("ISO Surfaces")
                   << QStringLiteral("Extreme Points") << (log ? QStringLiteral("Log Files") : QString())
                   << QStringLiteral("Streamlines");
    for (QAction* mask : masks)
        m_maskIconList << (mask == m_pLogPlaceholderA ? QIcon() : mask->icon());
}

// Null both for an id the manager does not know and for a simulation of another module type, so
// callers need only one test.
ISimulation* CUnstructuredModule::ownSimulation(qint64 simulationId) const
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation && simulation->getModuleType() == getModuleType() ? simulation : nullptr;
}

void CUnstructuredModule::showCritical(const QString& title, const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
    else
        CMessageBoxes::critical(nullptr, title, text);
}

// ---- Module interface ---------------------------------------------------------

void CUnstructuredModule::showWidgets(qint64 simulationId)
{
    ISimulation* simulation = ownSimulation(simulationId);
    if (!simulation) {
        hideWidgets();
        return;
    }
    for (QMenu* menu : qAsConst(m_menuList))
        menu->menuAction()->setVisible(true);
    for (QToolBar* toolbar : qAsConst(m_toolbarList))
        toolbar->setVisible(true);
    for (const QVector<QAction*>* list :
         {&m_toolbarToggleActionList, &m_importActionList, &m_exportActionList, &m_actionList})
        for (QAction* action : *list)
            action->setVisible(true);
    // Runs after the broad pass above, so a category that is not in the visible list ends up
    // hidden even if that pass had just shown it.
    const QVector<QAction*> visible = getMaskVisibleActionList(simulationId);
    for (QAction* mask : qAsConst(m_maskActionList))
        mask->setVisible(visible.contains(mask));
    // Comes last so that a derived module can still change the visibility set above.
    onShowWidgets(simulation);
}

// There is no preferences page here, and getIsPreferencesWidgetValid answers false for the null
// returned.
QWidget* CUnstructuredModule::getPreferencesWidget(CPreferences*) const
{
    return nullptr;
}

bool CUnstructuredModule::getIsPreferencesWidgetValid(QWidget* widget) const
{
    return widget != nullptr;
}

void CUnstructuredModule::applyPreferencesWidget(CPreferences*, QWidget*)
{
}

void CUnstructuredModule::refreshActions(qint64 viewId, qint64 simulationId)
{
    ISimulation* simulation = ownSimulation(simulationId);
    if (!simulation) {
        hideWidgets();
        return;
    }
    // The action pointers are null until initializeActions has run, so an early refresh skips
    // them.
    if (m_pModifyA)
        m_pModifyA->setEnabled(simulation->canEditSelected(viewId));
    if (m_pCreateStreamlineA)
        m_pCreateStreamlineA->setEnabled(true);
}

void CUnstructuredModule::getPopupMenu(QMenu& menu, qint64 simulationId)
{
    // A set m_pModifyA also vouches for the coordinate surface action used below, as
    // initializeActions creates both.
    if (!SimulationManager()->getSimulation(simulationId) || !m_pModifyA)
        return;
    menu.addAction(m_pModifyA);
    menu.addSeparator();
    menu.addAction(m_pCreateCoordinateSurfaceA);
    menu.addSeparator();
}

QVector<QAction*> CUnstructuredModule::getMaskActionList() const
{
    return m_maskActionList;
}

QVector<QAction*> CUnstructuredModule::getMaskVisibleActionList(qint64 simulationId) const
{
    // m_pMaskBCA stands for all category actions here; before initializeActions the list would
    // otherwise hold null pointers.
    if (!ownSimulation(simulationId) || !m_pMaskBCA)
        return {};
    // This order differs from the bit order: boundary conditions come first, though their bit is
    // 2. Bits must therefore be taken from positions in m_maskActionList, as getMask does.
    return {m_pMaskBCA,         m_pMaskUnsBlockA, m_pMaskCoordinateSurfaceA, m_pMaskISOSurfaceA,
            m_pMaskExtremeA, m_pMaskStreamlineA};
}

QVector<qint64> CUnstructuredModule::getCategoryMaskList(qint64 simulationId) const
{
    if (!ownSimulation(simulationId))
        return {};
    // Blocks lead here while boundary conditions lead in getMaskVisibleActionList, so the two
    // lists must not be paired by index.
    return {getMaskUnsBlock(), getMaskBC(),      getMaskCoordinateSurface(), getMaskISOSurface(),
            getMaskExtreme(),  getMaskStreamline()};
}

QString CUnstructuredModule::getCategoryName(qint64 mask) const
{
    const qint64 index = getMaskIndex(mask);
    // An index outside the list gives an empty name, as does the log category when it is only a
    // placeholder.
    return index >= 0 && index < m_maskNameList.size() ? m_maskNameList[int(index)] : QString();
}

QString CUnstructuredModule::getItemTypeName(qint64 itemType) const
{
    return itemType == getItemTypeUnsBlock() ? QStringLiteral("Block") : QStringLiteral("Unknown");
}

QIcon CUnstructuredModule::getCategoryIcon(qint64 mask) const
{
    const qint64 index = getMaskIndex(mask);
    return index >= 0 && index < m_maskIconList.size() ? m_maskIconList[int(index)] : QIcon();
}

// Adds up the bits of the categories that are both visible for the simulation and checked. For a
// simulation that is not this module's the visible list is empty and the result is 0.
qint64 CUnstructuredModule::getMask(qint64 simulationId) const
{
    const QVector<QAction*> visible = getMaskVisibleActionList(simulationId);
    qint64 mask = 0;
    qint64 bit = 1;
    for (QAction* action : m_maskActionList) {
        if (visible.contains(action) && action->isChecked())
            mask += bit;
        // Doubles for skipped entries too, which ties each bit to its position. With only blocks,
        // boundary conditions and streamlines checked, the sum is 1 + 2 + 64 = 67.
        bit *= 2;
    }
    return mask;
}

// ---- Popup menus at the cursor --------------------------------------------------

void CUnstructuredModule::setPopupMenuAnswerer(PopupMenuAnswerer answerer)
{
    // Passing an empty function brings back the real menu, because execPopupMenu tests the handler
    // before calling it.
    popupAnswerer() = std::move(answerer);
}

// Callers recognise the choice by comparing its text with their entries, so entries in one menu
// need distinct texts.
QString CUnstructuredModule::execPopupMenu(const QStringList& entries)
{
    if (popupAnswerer())
        return popupAnswerer()(entries);
    QMenu menu;
    for (const QString& entry : entries)
        menu.addAction(entry);
    // exec runs its own event loop until the menu closes, so a simulation may be closed meanwhile.
    // Callers have to look it up again by id afterwards, as startRefreshSimulation does.
    QAction* chosen = menu.exec(QCursor::pos());
    return chosen ? chosen->text() : QString();
}

// ---- Create and modify commands ---------------------------------------------------

void CUnstructuredModule::SlotCreateCoordinateSurface()
{
    // Without an active simulation the command does nothing; the other slots follow the same rule.
    if (ISimulation* simulation = getActiveSimulation()) {
        simulation->startAction();
        // Goes through a virtual method, so a derived module can replace the operation and keep
        // the surrounding startAction and endAction pair.
        simCreateCoordinateSurface(simulation, getActiveViewId(), true);
        simulation->endAction(false);
    }
}

void CUnstructuredModule::SlotCreateISOSurface()
{
    if (ISimulation* simulation = getActiveSimulation()) {
        simulation->startAction();
        simCreateISOSurface(simulation, getActiveViewId(), true);
        simulation->endAction(false);
    }
}

void CUnstructuredModule::SlotCreateExtremePoint()
{
    if (ISimulation* simulation = getActiveSimulation()) {
        simulation->startAction();
        simCreateExtremePoint(simulation, getActiveViewId(), true);
        simulation->endAction(false);
    }
}

void CUnstructuredModule::SlotCreateStreamline()
{
    if (ISimulation* simulation = getActiveSimulation()) {
        simulation->startAction();
        simCreateStreamline(simulation, getActiveViewId(), true);
        simulation->endAction(false);
    }
}

void CUnstructuredModule::SlotModify()
{
    // Unlike the create slots, this one opens no action around the call.
    if (ISimulation* simulation = getActiveSimulation())
        simulation->editSelected(getActiveViewId());
}

void CUnstructuredModule::SlotImportCgns()
{
    if (ISimulation* simulation = getActiveSimulation()) {
        simulation->startAction();
        // The lambda captures the local pointer by reference, so it must not be kept beyond this
        // call.
        CLoadCommand::run(QStringLiteral("Import CGNS Files Error"), QString(), [&] { simImportCgns(simulation); });
        simulation->endAction(false);
    }
}
