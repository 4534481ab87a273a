// CAnalyzeItemViewer is the analysis pane of the main window's view layout:
// it shows one analysis item beside the 3D panes. This is its least form: the
// pane's numbers, its expanded flag, the id of the item it shows and the
// signals by which the main window splits, expands, activates and closes it.
#pragma once

#include "views/viewer.h"
#include "views/viewsplit.h"

#include <QWidget>

class QLabel;

class CAnalyzeItemViewer : public QWidget, public IViewer
{
    Q_OBJECT
    Q_INTERFACES(IViewer)

public:
    // A pane with a new item of the kind; no item manager makes one yet, so
    // the pane starts empty.
    CAnalyzeItemViewer(qint64 viewId, qint64 viewIndex, qint64 kind, QWidget* parent = nullptr);
    // An empty pane (item id -1), as saved layouts restore it.
    CAnalyzeItemViewer(qint64 viewId, qint64 viewIndex, QWidget* parent = nullptr);

    qint64 getViewerType() const override { return 1; }
    qint64 getAnalyzeItemId() const { return m_nAnalyzeItemId; }
    // Shows the item (-1 none); nothing when it is already shown.
    // detachCurrent and load are kept for the item widgets to come.
    void setAnalyzeItemId(qint64 id, bool detachCurrent, bool load);
    // Flips the expanded flag and announces it.
    void toggleExpand();
    void Activate();
    // The widget of the item shown; null while no item exists (the pane has
    // no analysis items to show yet).
    QWidget* getItemWidget() const { return nullptr; }

    // ---- Fields (the main window reads and renumbers them directly) --------
    qint64 m_nViewId = -1;
    qint64 m_nViewIndex = -1;
    bool m_bExpanded = false;
    qint64 m_nAnalyzeItemId = -1;

signals:
    void SignalSplit(qint64 nViewIndex, Qt::Orientation eOrientation, ViewSplit_e eSplit, qint64 nCat = 0);
    void SignalExpand(qint64 nViewIndex, bool bExpand);
    void SignalActivated(qint64 nViewIndex);
    void SignalClose(qint64 nViewIndex);
    void SignalAnalyzeItemLoaded(qint64 nViewIndex, qint64 nAnalyzeItemId);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateName();
    QLabel* m_pViewName = nullptr;
};
