// CWidgetManager forwards requests of non-GUI code to the registered main window.
#include "simulation/widgetmanager.h"

#include "simulation/mainwindowbridge.h"

#include <QWidget>

CWidgetManager::CWidgetManager() = default;

CWidgetManager::~CWidgetManager()
{
    // The registry never owns a widget.
    m_widgetList.fill(nullptr);
    m_widgetList.clear();
    m_nameList.clear();
}

void CWidgetManager::addWidget(QWidget* widget, WidgetName_e name)
{
    if (m_widgetList.contains(widget)) {
        return;
    }
    m_widgetList.append(widget);
    m_nameList.append(name);
}

void CWidgetManager::removeWidget(QWidget* widget)
{
    const int at = m_widgetList.indexOf(widget);
    if (at >= 0) {
        m_widgetList.remove(at);
        m_nameList.remove(at);
    }
}

QWidget* CWidgetManager::getWidget(WidgetName_e name) const
{
    const int at = m_nameList.indexOf(name);
    return at >= 0 ? m_widgetList.at(at) : nullptr;
}

IMainWindowBridge* CWidgetManager::getMainWindow() const
{
    return dynamic_cast<IMainWindowBridge*>(getWidget(WIDGET_MAIN_WINDOW));
}

void CWidgetManager::refreshView(qint64 viewId, bool immediate, bool updateActions)
{
    if (IMainWindowBridge* mainWindow = getMainWindow()) {
        mainWindow->refreshView(viewId, immediate, updateActions);
    }
}

CWidgetManager* WidgetManager()
{
    static CWidgetManager manager;
    return &manager;
}
