// CMdiSubWindow is the frame of one analysis item in the analysis window's
// document area. It shows the item's window widget without owning it (the
// item does), keeps the last display state that was not minimized so that
// activation can restore it, and turns its close box into the question
// whether the item is to be deleted.
#pragma once

#include <QMdiSubWindow>

class CMdiSubWindow : public QMdiSubWindow
{
    Q_OBJECT

public:
    // Kept display states.
    enum { StateMaximized = 2, StateFullScreen = 4, StateNormal = 8 };

    explicit CMdiSubWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Detaches the item's widget first: only the item deletes it.
    ~CMdiSubWindow() override;

    // Shows the sub-window in its kept state.
    void restoreShow();
    // Takes the item's widget out without deleting it and forgets the item.
    void detachItemWidget();

    qint64 m_nAnalyzeItemId = -1;
    qint64 m_nShowState = StateNormal;

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Always refused; the item's deletion (on Yes) removes the sub-window.
    void closeEvent(QCloseEvent* event) override;
};
