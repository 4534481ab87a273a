// CWidgetManager is the registry through which code far from the user
// interface reaches the main window: it keeps the main widgets under names
// and forwards requests to the one registered as the main window; without a
// main window (batch runs, during start-up and exit) requests do nothing.
#pragma once

#include "simulation/mainwindowbridge.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>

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

    // A widget already registered is not added again; names may repeat. A
    // template so that the widget is seen as the object and the bridge it
    // is where its class is known: this library has no widgets.
    template <class Widget>
    void addWidget(Widget* widget, WidgetName_e name)
    {
        addEntry(widget, widget, dynamic_cast<IMainWindowBridge*>(widget), name);
    }
    void removeWidget(QWidget* widget);
    // The first widget registered under the name, or null; also as the
    // object it is.
    QWidget* getWidget(WidgetName_e name) const;
    QObject* getWidgetObject(WidgetName_e name) const;
    // The first widget registered as WIDGET_MAIN_WINDOW, as the main window;
    // null when there is none or it is no bridge.
    IMainWindowBridge* getMainWindow() const;
    // Hands the receivers of picked points the sender's signal names to the
    // main window registered now, for as long as both live; nothing without
    // one.
    template <class Sender, class SignalClass>
    void connectMouseClickReceiver(Sender* sender, void (SignalClass::*signal)(IMouseClickReceiver*)) const
    {
        IMainWindowBridge* bridge = getMainWindow();
        QObject* window = getWidgetObject(WIDGET_MAIN_WINDOW);
        if (bridge && window)
            QObject::connect(sender, signal, window,
                             [bridge](IMouseClickReceiver* receiver) { bridge->SlotMouseClickReceiver(receiver); });
    }

    // How a batch command makes the program's main window, shown (hidden
    // while no one can see it, for the command to show once it has opened
    // what the window is for); installed by the application at start-up.
    // createMainWindow answers null without one; the caller owns the window.
    void setMainWindowFactory(std::function<QWidget*()> factory);
    QWidget* createMainWindow() const;

    // How the exit clears every analysis item; installed by the analysis
    // layer at start-up.
    void setClearAnalyzeItems(std::function<void()> clearItems);
    // The orderly exit: clears the analysis items, removes every view from
    // the simulation registry (through the main window when there is one),
    // empties the registry and, when quit, ends the event loop with code 0.
    void startExit(bool quit);

    // Requests forwarded to the main window; nothing without one.
    void refreshView(qint64 viewId, bool immediate, bool updateActions);
    void blockViewDrawing(qint64 viewId, bool block);
    // Blocks or unblocks every view that shows the simulation.
    void blockSimulationViewDrawing(qint64 simulationId, bool block);
    void zoomViewToFit(qint64 viewId);
    // Fit every view that shows the simulation, unless a display-state file
    // was imported into it.
    void zoomSimulationViewsToFitIfNoDisplayLoaded(qint64 simulationId);
    void zoomSimulationViewsToMaskIfNoDisplayLoaded(qint64 simulationId, qint64 mask);
    void refreshDockTitle();
    // The main window follows a change of the active simulation or of its
    // time levels.
    void activeSimulationChanged();
    void showTerminal() const;
    // A text about a simulation (its id, -1 for none) goes from the status
    // bar when the simulation closes.
    void setStatusBar(QString text, qint64 simulationId = -1);
    void setOGLMouseMode(OglMouseMode_e mode);

    // The main window's answers; -1 without one.
    qint64 getActiveViewId() const;
    qint64 getActiveSimulationId() const;
    // The display mask of the active simulation from its module; 0 when there
    // is no main window, no registered active simulation or no such module.
    qint64 getMask();

private:
    void addEntry(QWidget* widget, QObject* object, IMainWindowBridge* bridge, WidgetName_e name);

    // Parallel lists, one entry a registration.
    QVector<QWidget*> m_widgetList;
    QVector<QObject*> m_objectList;
    QVector<IMainWindowBridge*> m_bridgeList;
    QVector<WidgetName_e> m_nameList;
    std::function<void()> m_clearAnalyzeItems;
    std::function<QWidget*()> m_mainWindowFactory;
};

CWidgetManager* WidgetManager();
