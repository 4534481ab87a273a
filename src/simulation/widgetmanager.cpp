// CWidgetManager forwards requests of non-GUI code to the registered main window.
#include "simulation/widgetmanager.h"

#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QCoreApplication>

#include <utility>

// Keeps registered widgets in four parallel lists and passes requests on to the first entry named
// as the main window. Each forwarding method looks that entry up anew through getMainWindow, so a
// window may come or go between calls, and a null bridge turns the request into a no-op or a
// default answer. Requests about a simulation are first spread over its views with the help of the
// simulation registry. startExit uses the window one last time and then empties the lists, after
// which requests find no receiver.
CWidgetManager::CWidgetManager() = default;

CWidgetManager::~CWidgetManager()
{
    // The registry never owns a widget.
    m_widgetList.fill(nullptr);
    m_widgetList.clear();
    m_objectList.clear();
    m_bridgeList.clear();
    m_nameList.clear();
}

// One index stands for one registration in all four lists, so they must grow and shrink together.
// The widget alone decides what is a duplicate: adding it again under a second name leaves it
// under the first. The bridge may be null, and is stored all the same to keep the indexes aligned.
void CWidgetManager::addEntry(QWidget* widget, QObject* object, IMainWindowBridge* bridge, WidgetName_e name)
{
    if (m_widgetList.contains(widget)) {
        return;
    }
    m_widgetList.append(widget);
    m_objectList.append(object);
    m_bridgeList.append(bridge);
    m_nameList.append(name);
}

void CWidgetManager::removeWidget(QWidget* widget)
{
    // The index is found in the widget list and holds for the other three. An unregistered widget
    // gives -1 and changes nothing.
    const int at = m_widgetList.indexOf(widget);
    if (at >= 0) {
        m_widgetList.remove(at);
        m_objectList.remove(at);
        m_bridgeList.remove(at);
        m_nameList.remove(at);
    }
}

QWidget* CWidgetManager::getWidget(WidgetName_e name) const
{
    const int at = m_nameList.indexOf(name);
    return at >= 0 ? m_widgetList.at(at) : nullptr;
}

QObject* CWidgetManager::getWidgetObject(WidgetName_e name) const
{
    const int at = m_nameList.indexOf(name);
    return at >= 0 ? m_objectList.at(at) : nullptr;
}

IMainWindowBridge* CWidgetManager::getMainWindow() const
{
    // Only the first entry with this name counts: if its bridge is null the answer is null, even
    // when a later entry of the same name has one.
    const int at = m_nameList.indexOf(WIDGET_MAIN_WINDOW);
    return at >= 0 ? m_bridgeList.at(at) : nullptr;
}

void CWidgetManager::setMainWindowFactory(std::function<QWidget*()> factory)
{
    m_mainWindowFactory = std::move(factory);
}

QWidget* CWidgetManager::createMainWindow() const
{
    // Calling an empty std::function throws, so the test lets a program that installed no factory
    // get null instead.
    return m_mainWindowFactory ? m_mainWindowFactory() : nullptr;
}

void CWidgetManager::setClearAnalyzeItems(std::function<void()> clearItems)
{
    m_clearAnalyzeItems = std::move(clearItems);
}

// The order matters: analysis items are cleared while the views still exist, and the lists are
// emptied last, so that requests made during the shutdown still reach the main window.
void CWidgetManager::startExit(bool quit)
{
    IMainWindowBridge* mainWindow = getMainWindow();
    if (m_clearAnalyzeItems) {
        m_clearAnalyzeItems();
    }
    if (mainWindow) {
        mainWindow->startExit();
    } else {
        // A local copy of the ids, so that the loop does not depend on a list that removeView may
        // change.
        const QVector<qint64> viewIds = SimulationManager()->getViewIdList();
        for (qint64 viewId : viewIds) {
            SimulationManager()->removeView(viewId);
        }
    }
    m_widgetList.clear();
    m_objectList.clear();
    m_bridgeList.clear();
    m_nameList.clear();
    if (quit) {
        // This only asks the event loop to end; startExit itself still returns to its caller.
        QCoreApplication::exit(0);
    }
}

void CWidgetManager::refreshView(qint64 viewId, bool immediate, bool updateActions)
{
    if (IMainWindowBridge* mainWindow = getMainWindow()) {
        mainWindow->refreshView(viewId, immediate, updateActions);
    }
}

void CWidgetManager::blockViewDrawing(qint64 viewId, bool block)
{
    if (IMainWindowBridge* mainWindow = getMainWindow()) {
        mainWindow->setBlockViewDrawing(viewId, block);
    }
}

void CWidgetManager::blockSimulationViewDrawing(qint64 simulationId, bool block)
{
    IMainWindowBridge* mainWindow = getMainWindow();
    if (!mainWindow) {
        return;
    }
    // A simulation can be shown in several views, and the main window blocks by view, so the
    // request is repeated for each id.
    const QVector<qint64> viewIds = SimulationManager()->getSimulationViewIdList(simulationId);
    for (qint64 viewId : viewIds) {
        mainWindow->setBlockViewDrawing(viewId, block);
    }
}

void CWidgetManager::zoomViewToFit(qint64 viewId)
{
    if (IMainWindowBridge* mainWindow = getMainWindow()) {
        mainWindow->zoomViewToFit(viewId);
    }
}

namespace {

// A simulation into which a display-state file was imported keeps its cameras.
bool hasLoadedDisplay(qint64 simulationId)
{
    // An id without a registered simulation counts as having no display loaded.
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation && !simulation->getDisplayFilePath().isEmpty();
}

} // namespace

void CWidgetManager::zoomSimulationViewsToFitIfNoDisplayLoaded(qint64 simulationId)
{
    IMainWindowBridge* mainWindow = getMainWindow();
    // The test is on the simulation and not on single views, so an imported display keeps the
    // cameras of all its views.
    if (!mainWindow || hasLoadedDisplay(simulationId)) {
        return;
    }
    const QVector<qint64> viewIds = SimulationManager()->getSimulationViewIdList(simulationId);
    for (qint64 viewId : viewIds) {
        mainWindow->zoomViewToFit(viewId);
    }
}

void CWidgetManager::zoomSimulationViewsToMaskIfNoDisplayLoaded(qint64 simulationId, qint64 mask)
{
    IMainWindowBridge* mainWindow = getMainWindow();
    if (!mainWindow || hasLoadedDisplay(simulationId)) {
        return;
    }
    const QVector<qint64> viewIds = SimulationManager()->getSimulationViewIdList(simulationId);
    for (qint64 viewId : viewIds) {
        // Unlike the plain fit, this passes the simulation id along, as the mask applies to that
        // simulation within the view.
        mainWindow->zoomViewToSimulationMask(viewId, simulationId, mask);
    }
}

void CWidgetManager::refreshDockTitle()
{
    if (IMainWindowBridge* mainWindow = getMainWindow()) {
        mainWindow->refreshDockWidgets();
    }
}

void CWidgetManager::activeSimulationChanged()
{
    if (IMainWindowBridge* mainWindow = getMainWindow()) {
        mainWindow->SlotActiveSimulationChanged();
    }
}

void CWidgetManager::showTerminal() const
{
    if (IMainWindowBridge* mainWindow = getMainWindow()) {
        mainWindow->SlotTerminalRun();
    }
}

void CWidgetManager::setStatusBar(QString text, qint64 simulationId)
{
    if (IMainWindowBridge* mainWindow = getMainWindow()) {
        // -1 marks a text that belongs to no simulation; any other id travels with the text so
        // that the window can tie the two together.
        if (simulationId == -1)
            mainWindow->setStatusbarText(text);
        else
            mainWindow->setSimulationStatusbarText(simulationId, text);
    }
}

void CWidgetManager::setOGLMouseMode(OglMouseMode_e mode)
{
    if (IMainWindowBridge* mainWindow = getMainWindow()) {
        mainWindow->setActivePaneMouseMode(mode);
    }
}

qint64 CWidgetManager::getActiveViewId() const
{
    const IMainWindowBridge* mainWindow = getMainWindow();
    return mainWindow ? mainWindow->getActiveViewId() : -1;
}

qint64 CWidgetManager::getActiveSimulationId() const
{
    const IMainWindowBridge* mainWindow = getMainWindow();
    // The active simulation is asked for per view, so the active view is resolved first.
    return mainWindow ? mainWindow->getActiveSimulationId(mainWindow->getActiveViewId()) : -1;
}

qint64 CWidgetManager::getMask()
{
    // Without a main window this is -1, which finds no simulation and ends in the mask 0.
    const qint64 simulationId = getActiveSimulationId();
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation) {
        return 0;
    }
    const CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
    return module ? module->getMask(simulationId) : 0;
}

CWidgetManager* WidgetManager()
{
    // Built on the first call and shared by all callers, who must not delete it.
    static CWidgetManager manager;
    return &manager;
}
