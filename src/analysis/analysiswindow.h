// CAnalysisWindow is the one top-level window in which every analysis item
// can be opened side by side. This is its least form: the window, its menus,
// its multiple-document area and its item property dock, hidden until the
// main window's "Analyze Window" action shows it.
#pragma once

#include <QMainWindow>
#include <QVector>

class CAnalyzeItemPropertyDock;
class QAction;
class QMdiArea;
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
    CAnalyzeItemPropertyDock* getPropertyDock() const { return m_pPropertyDock; }
    QMdiArea* getMdiArea() const { return m_pMdiArea; }
    // The create actions, position = analysis item kind.
    const QVector<QAction*>& getCreateActions() const { return m_lCreateActions; }

public slots:
    void SlotCreateAnalyzeItem();
    void on_actionTile_triggered();
    void on_actionCascade_triggered();

protected:
    // While a main window is registered the window only hides, through the
    // main window's action, so that the action's check mark follows.
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* m_pMdiArea = nullptr;
    QMenu* m_pMenuEdit = nullptr;
    QMenu* m_pMenuCreate = nullptr;
    QMenu* m_pMenuWindow = nullptr;
    QVector<QAction*> m_lCreateActions;
    CAnalyzeItemPropertyDock* m_pPropertyDock = nullptr;
};
