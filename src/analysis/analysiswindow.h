// CAnalysisWindow is the one top-level window in which every analysis item
// can be opened side by side: a multiple-document area with one sub-window
// per opened item, the item tree on the left, the item property dock on the
// right and a Create menu for the eight item kinds. It owns no analysis
// data; it mirrors the analysis item manager and sends user actions back as
// item signals or manager calls.
#pragma once

#include <QMainWindow>
#include <QVector>

class CAnalysisDataDock;
class CAnalyzeItemPropertyDock;
class CMdiSubWindow;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

class CAnalysisWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit CAnalysisWindow(QWidget* parent = nullptr);
    ~CAnalysisWindow() override;

    void initializeData();
    void tileWindows();
    void cascadeWindows();
    // The item of the last opened sub-window that is active; -1 for none.
    qint64 getActiveAnalyzeItemId() const;
    // Removes the manager's selected item without asking.
    void deleteSelected();

    CAnalyzeItemPropertyDock* getPropertyDock() const { return m_pPropertyDock; }
    CAnalysisDataDock* getDataDock() const { return m_pDataDock; }
    QMdiArea* getMdiArea() const { return m_pMdiArea; }
    // The create actions, position = analysis item kind.
    const QVector<QAction*>& getCreateActions() const { return m_lCreateActions; }
    // The sub-window of an item, or null.
    CMdiSubWindow* getSubWindow(qint64 itemId) const;
    const QVector<qint64>& getSubWindowItemIds() const { return m_lSubWindowItemIds; }

    // The question every view asks before it deletes an analysis item;
    // true for Yes.
    static bool askDeleteAnalyzeItem(QWidget* parent = nullptr);
    // The item a deletion removes: a work table's chart, else the item.
    static qint64 getItemToDelete(qint64 itemId);

public slots:
    void SlotSubWindowActivated(QMdiSubWindow* subWindow);
    void SlotCreateAnalyzeItem();
    void SlotUpdateTimeHistoryEnabled();
    void SlotAnalyzeItemDeleted(qint64 nItemId);
    void SlotAnalyzeItemSelected(qint64 nItemId);
    void SlotAnalyzeItemActivated(qint64 nItemId);
    void SlotAnalyzeItemNameChanged(qint64 nItemId);
    void on_actionTile_triggered();
    void on_actionCascade_triggered();
    void on_actionDelete_triggered();

protected:
    // While a main window is registered the window only hides, through the
    // main window's action, so that the action's check mark follows.
    void closeEvent(QCloseEvent* event) override;
    // The first time it opens, unless its owner sized or placed it, the
    // window is placed over the main window, within the screen's available
    // area, and made large enough for its docks beside the charts (shrunk to
    // fit a small screen).
    void showEvent(QShowEvent* event) override;

private:
    int subWindowIndex(qint64 itemId) const;

    QMdiArea* m_pMdiArea = nullptr;
    QMenu* m_pMenuEdit = nullptr;
    QMenu* m_pMenuCreate = nullptr;
    QMenu* m_pMenuWindow = nullptr;
    QVector<QAction*> m_lCreateActions;
    CAnalysisDataDock* m_pDataDock = nullptr;
    CAnalyzeItemPropertyDock* m_pPropertyDock = nullptr;
    // Open sub-windows and their item ids, in the order of opening.
    QVector<CMdiSubWindow*> m_lSubWindows;
    QVector<qint64> m_lSubWindowItemIds;
    // Set while the window itself activates a sub-window.
    bool m_bActivating = false;
    bool m_bPlaced = false;
    // The size the window is made with, before its first showing.
    static constexpr int kMadeWidth = 800;
    static constexpr int kMadeHeight = 600;
};
