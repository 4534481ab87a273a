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

signals:
    void SignalCloseExcept(QWidget* pRequestingWidget);
    void SignalMouseClickReceiver(IMouseClickReceiver* pMouseClickReceiver);

public slots:
    // Hides the dock unless it is the requesting widget.
    void SlotCloseExcept(QWidget* pRequestingWidget);
    void SlotSelectableDoubleClicked(ISelectable* pSelectable);
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables);
    void Check(QVector<ISelectable*> selectables);
    void SlotSelectableDeleted(ISelectable* pSelectable);
    void SlotSelectableChanged(ISelectable* pSelectable);
    void SlotRefreshAll();

private:
    int m_nDockArea = Qt::RightDockWidgetArea;
    bool m_bBatchMode = false;
    bool m_bUsable = true;
};

// Gives the button the colormap's bar as an 18 x 18 icon.
void setColormapButtonIcon(QAbstractButton* button, const CColormap& colormap);
