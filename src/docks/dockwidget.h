// CDockWidget is the base of every dock panel: where the main window places
// it, the flags a dock keeps for the window, and the signals and slots through
// which docks talk to the main window and to the selectable manager.
#pragma once

#include "views/mouseclickreceiver.h"

#include <QDockWidget>
#include <QVector>

class ISelectable;
class QAbstractButton;
class CColormap;

class CDockWidget : public QDockWidget, public IMouseClickReceiver
{
    Q_OBJECT

public:
    explicit CDockWidget(QWidget* parent = nullptr);
    ~CDockWidget() override;

    // The Qt::DockWidgetArea the window adds the dock to; right by default.
    virtual void setDockArea(int area);
    virtual int getDockArea() const;
    virtual void setIsBatchMode(bool batchMode);
    virtual bool getIsBatchMode() const;
    // Forgets what the dock edits and hides it; the base only hides.
    virtual void hideDock();
    // Whether the window connects the selectable manager's notifications.
    virtual bool getIsSelectableReceiver() const;
    // Hides the dock when either id is -1.
    virtual void setViewSimulationId(qint64 viewId, qint64 simulationId);
    virtual void setIsUsable(bool usable);
    virtual bool getIsUsable() const;
    void handleMouseClick(DVector3D point, IVector3D index) override;
    // Emits SignalMouseClickReceiver(nullptr), but only while the main window's
    // current receiver is this dock: a dock that another receiver has replaced
    // must not take picking away from it. Without a main window it always emits.
    void withdrawMouseClickReceiver();

    // Builds the widgets whose building the dock put off (see setupWidgets);
    // does nothing when there are none pending.
    void buildWidgets();
    // Whether the dock still waits to build its widgets.
    bool hasPendingWidgets() const { return m_bWidgetsPending; }
    // Builds the pending widgets before the dock is first shown; signals
    // SignalVisibilityChanging before and SignalVisibilitySet after the change.
    void setVisible(bool visible) override;

    // While one of these lives, docks that support it put off building their
    // widgets until they are first shown or first used (the main window opens
    // one while it makes its docks, all of which start hidden). GUI thread
    // only.
    class CDeferWidgetsScope
    {
    public:
        CDeferWidgetsScope();
        ~CDeferWidgetsScope();
        CDeferWidgetsScope(const CDeferWidgetsScope&) = delete;
        CDeferWidgetsScope& operator=(const CDeferWidgetsScope&) = delete;
    };

signals:
    void SignalCloseExcept(QWidget* pRequestingWidget);
    void SignalMouseClickReceiver(IMouseClickReceiver* pMouseClickReceiver);
    // Around a change of the dock's visibility: the window lays out what
    // lies beside a docked dock in between (at once when it is shown).
    void SignalVisibilityChanging();
    void SignalVisibilitySet();

    // The slots the main window connects every dock to, by member pointer:
    // virtual, so that each reaches the dock's own (the base's do nothing
    // but SlotCloseExcept).
public slots:
    // Hides the dock unless it is the requesting widget.
    virtual void SlotCloseExcept(QWidget* pRequestingWidget);
    virtual void SlotSelectableDoubleClicked(ISelectable* pSelectable);
    virtual void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables);
    virtual void Check(QVector<ISelectable*> selectables);
    virtual void SlotSelectableDeleted(ISelectable* pSelectable);
    virtual void SlotSelectableChanged(ISelectable* pSelectable);
    virtual void SlotRefreshAll();

protected:
    // Called by the constructor of a dock whose widgets createWidgets builds:
    // builds them at once, or, inside a CDeferWidgetsScope, on the first show
    // or buildWidgets call. The dock's name, title and features are set before
    // it, so that the window lists and restores the dock meanwhile.
    void setupWidgets();
    virtual void createWidgets() {}
    // Whether createWidgets runs for widgets that were put off (so that state
    // the dock gathered meanwhile is to be kept, not reset).
    bool isBuildingPendingWidgets() const { return m_bBuildingPending; }
    // While the widgets are put off: notes that the panel is to be read
    // when they are built, and returns true. False once they exist.
    bool putOffPanelRead();
    // Reads the panel from the dock's state; run after widgets built late
    // when a read was put off meanwhile.
    virtual void readPutOffPanel() {}

private:
    bool m_bWidgetsPending = false;
    bool m_bBuildingPending = false;
    bool m_bPanelReadPutOff = false;
    int m_nDockArea = Qt::RightDockWidgetArea;
    bool m_bBatchMode = false;
    bool m_bUsable = true;
};

// A dock's form (the struct of its widgets) that the dock may build only when
// first needed: reading it through ->, get() or a conversion to the pointer
// builds the dock's pending widgets first. Owns the form.
template <class Form>
class CDockForm
{
public:
    explicit CDockForm(CDockWidget* dock) : m_pDock(dock) {}
    ~CDockForm() { delete m_pForm; }
    CDockForm(const CDockForm&) = delete;
    CDockForm& operator=(const CDockForm&) = delete;

    Form* get() const
    {
        if (!m_pForm && m_pDock->hasPendingWidgets())
            m_pDock->buildWidgets();
        return m_pForm;
    }
    Form* operator->() const { return get(); }
    Form& operator*() const { return *get(); }
    operator Form*() const { return get(); }
    // Takes the form that the dock's createWidgets makes (before its setupUi
    // runs, so that the building reads it without building again).
    void reset(Form* form)
    {
        delete m_pForm;
        m_pForm = form;
    }

private:
    CDockWidget* m_pDock;
    Form* m_pForm = nullptr;
};

// Gives the button the colormap's bar as an 18 x 18 icon.
void setColormapButtonIcon(QAbstractButton* button, const CColormap& colormap);
