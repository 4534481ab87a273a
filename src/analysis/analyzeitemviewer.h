// CAnalyzeItemViewer is the analysis pane of the main window's view layout:
// it shows one analysis item (a table or a chart) beside the 3D panes, with
// a headline bar to split the pane, expand it over the tab, swap between a
// chart and its work table, export the item's data and close the pane. An
// item is shown through its pane widget (place 0), which the item owns; the
// pane only lends it a place in its layout.
#pragma once

#include "views/viewer.h"
#include "views/viewsplit.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class QAction;
class QFrame;
class QGridLayout;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

class CAnalyzeItemViewer : public QWidget, public IViewer
{
    Q_OBJECT
    Q_INTERFACES(IViewer)

public:
    // A pane with a new item of the kind, activated so that the analysis
    // window opens it; a kind the manager makes nothing for gives an empty pane.
    CAnalyzeItemViewer(qint64 viewId, qint64 viewIndex, qint64 kind, QWidget* parent = nullptr);
    // An empty pane (item id -1), as saved layouts restore it.
    CAnalyzeItemViewer(qint64 viewId, qint64 viewIndex, QWidget* parent = nullptr);
    // Gives a widget still shown back to its item (no parent) first.
    ~CAnalyzeItemViewer() override;

    qint64 getViewerType() const override { return 1; }
    qint64 getAnalyzeItemId() const { return m_nAnalyzeItemId; }

    void initializeData();
    // Shows the item (-1 none); nothing when it is already shown.
    // detachCurrent gives the shown widget back to its item first; load
    // puts the new item's widget into the pane.
    void setAnalyzeItemId(qint64 id, bool detachCurrent, bool load);
    void loadAnalyzeItemWidget();
    // Flips the expanded flag, its icon, and announces it.
    void toggleExpand();
    void Activate();
    // The widget of the item shown, or null.
    QWidget* getItemWidget() const { return m_pItemWidget; }
    QLabel* getViewNameLabel() const { return m_pViewName; }
    // The two split menus (0 of the horizontal, 1 of the vertical button).
    QMenu* getSplitMenu(int which) const { return which == 0 ? m_pHMenu : m_pVMenu; }
    const QVector<QAction*>& getSplitKindActions(int which) const { return which == 0 ? m_lHKinds : m_lVKinds; }

    // ---- Fields (the main window reads and renumbers them directly) --------
    qint64 m_nViewId = -1;
    qint64 m_nViewIndex = -1;
    bool m_bExpanded = false;
    qint64 m_nAnalyzeItemId = -1;

    QFrame* m_pFrame = nullptr;
    QFrame* m_pHeadlineFrame = nullptr;
    QLabel* m_pViewName = nullptr;
    QToolButton* m_pSplitVB = nullptr;
    QToolButton* m_pSplitHB = nullptr;
    QPushButton* m_pExpandViewB = nullptr;
    QPushButton* m_pSwapB = nullptr;
    QPushButton* m_pExportB = nullptr;
    QPushButton* m_pCloseViewB = nullptr;

signals:
    void SignalSplit(qint64 nViewIndex, Qt::Orientation eOrientation, ViewSplit_e eSplit, qint64 nCat = 0);
    void SignalExpand(qint64 nViewIndex, bool bExpand);
    void SignalActivated(qint64 nViewIndex);
    void SignalClose(qint64 nViewIndex);
    void SignalAnalyzeItemLoaded(qint64 nViewIndex, qint64 nAnalyzeItemId);

public slots:
    void SlotPlotterSplit();
    void SlotAnalyzeItemNameChanged(qint64 nItemId);
    void SlotAnalyzeItemDeleted(qint64 nItemId);
    void SlotUpdateTimeHistoryEnabled();
    void on_actionHEmpty_triggered();
    void on_actionVEmpty_triggered();
    void on_actionVPlotter_triggered();
    void on_actionHPlotter_triggered();
    void on_m_pCloseViewB_clicked();
    void on_m_pExpandViewB_clicked();
    void on_m_pSwapB_clicked();
    void on_m_pExportB_clicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setupForm();
    void connectManager();
    QMenu* buildSplitMenu(QAction* empty, QVector<QAction*>& kinds);
    // Takes the widget out of the layout, gives it no parent and forgets it,
    // when it still sits in this pane.
    void detachWidget();
    // A -2 stream with exactly one id: that id; else -1. isItemStream tells
    // whether the stream carried the -2 marker at all.
    static qint64 readSingleItemId(const QMimeData* data, bool& isItemStream, bool& readable);

    QGridLayout* m_pFrameGridLayout = nullptr;
    QAction* m_pActionHEmpty = nullptr;
    QAction* m_pActionVEmpty = nullptr;
    QAction* m_pActionVPlotter = nullptr;
    QAction* m_pActionHPlotter = nullptr;
    QMenu* m_pHMenu = nullptr;
    QMenu* m_pVMenu = nullptr;
    QVector<QAction*> m_lHKinds;
    QVector<QAction*> m_lVKinds;
    QPointer<QWidget> m_pItemWidget;
};
