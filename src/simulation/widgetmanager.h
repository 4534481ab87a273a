// CWidgetManager is the registry through which code far from the user
// interface reaches the main window: it keeps the main widgets under names
// and forwards requests to the one registered as the main window; without a
// main window (batch runs, during start-up and exit) requests do nothing.
#pragma once

#include <QVector>
#include <QtGlobal>

class IMainWindowBridge;
class QWidget;

enum WidgetName_e : qint32
{
    WIDGET_MAIN_WINDOW = 1,
    WIDGET_ANALYSIS_WINDOW = 2
};

class CWidgetManager
{
public:
    CWidgetManager();
    virtual ~CWidgetManager();
    CWidgetManager(const CWidgetManager&) = delete;
    CWidgetManager& operator=(const CWidgetManager&) = delete;

    // A widget already registered is not added again; names may repeat.
    void addWidget(QWidget* widget, WidgetName_e name);
    void removeWidget(QWidget* widget);
    // The first widget registered under the name, or null.
    QWidget* getWidget(WidgetName_e name) const;
    // The first widget registered as WIDGET_MAIN_WINDOW, as the main window;
    // null when there is none.
    IMainWindowBridge* getMainWindow() const;

    void refreshView(qint64 viewId, bool immediate, bool updateActions);

private:
    QVector<QWidget*> m_widgetList;
    QVector<WidgetName_e> m_nameList;
};

CWidgetManager* WidgetManager();
