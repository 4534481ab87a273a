// CPlot3DModule is the post-processing module for Plot3D grid and solution
// sets ("PLOT3D", type 1): its actions, menus, toolbar and display masks, what
// of them the active simulation shows and enables, the simulation files it
// saves, opens, analyses, reloads and refreshes, and the commands behind its
// actions. The structured CGNS module reuses it under its own type and name.
#pragma once

#include "modules/base/windowmodule.h"

#include <QIcon>
#include <QObject>
#include <QStringList>
#include <QVector>

class CPlot3DSimulation;
class QAction;

class CPlot3DModule : public QObject, public CWindowModule
{
    Q_OBJECT

public:
    CPlot3DModule();
    CPlot3DModule(ModuleType_e type, QString name);
    ~CPlot3DModule() override;

    void initializeData() override;
    void hideWidgets() override;
    void showWidgets(qint64 simulationId) override;
    QWidget* getPreferencesWidget(CPreferences* preferences) const override;
    bool getIsPreferencesWidgetValid(QWidget* widget) const override;
    void applyPreferencesWidget(CPreferences* preferences, QWidget* widget) override;

    bool enableSaveSimulation(qint64 simulationId) const override;
    bool enableSaveAsSimulation(qint64 simulationId) const override;
    bool startSaveSimulation(QString path, qint64 simulationId) const override;
    bool canOpenSimulation() const override;
    qint64 startOpenSimulation(QString path, qint64 viewId) const override;
    bool canAnalyzeSimulation() const override;
    qint64 startAnalyzeSimulation(QString path, qint64 viewId) const override;
    qint64 startLoadSimulation(QByteArray bytes, qint64 viewId) const override;
    // The case comes back through its case file: none, or one that is gone, refuses.
    QString getLoadRefusal(const QByteArray& identification) const override;
    bool canRefreshSimulation(qint64 simulationId) const override;
    bool startRefreshSimulation(qint64 simulationId) const override;

    void refreshActions(qint64 viewId, qint64 simulationId) override;
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    QVector<QAction*> getMaskActionList() const override;
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    bool getIsGroupedCategory(qint64 mask) const override;
    // The mask name and icon of a single-bit mask; empty outside the eight masks.
    QString getCategoryName(qint64 mask) const override;
    QString getItemTypeName(qint64 itemType) const override;
    QIcon getCategoryIcon(qint64 mask) const override;
    // The sum of the visible, checked mask actions' masks.
    qint64 getMask(qint64 simulationId) const override;

    // The actions, for the main window's tests and the derived module.
    QAction* getSurfaceAction() const { return m_pSurfaceA; }
    QAction* getUnifyAction() const { return m_pUnifyA; }
    QAction* getModifyAction() const { return m_pModifyA; }
    QAction* getImportPlot3DAction() const { return m_pImportPlot3DA; }
    QAction* getImportAnalyzeDispAction() const { return m_pImportAnalyzeDispA; }
    QAction* getImportFieldViewAction() const { return m_pImportFieldViewA; }
    QAction* getExportPlot3DAction() const { return m_pExportPlot3DA; }

    // File > Import > Plot3D... on the simulation in the view: its import as
    // one undo step, a shortage of memory told under the command's title.
    // The case's own Display Files in the item panel runs the same.
    static void importPlot3DCommand(CPlot3DSimulation* simulation, qint64 viewId);

public slots:
    void SlotCreateSurface();
    void SlotCreateCoordinateSurface();
    void SlotCreateISOSurface();
    void SlotCreateExtremePoint();
    void SlotCreateStreamline();
    void SlotModify();
    void SlotUnifyData();
    void SlotImportPlot3D();
    void SlotImportAnalyzeDisp();
    void SlotImportFieldViewRestart();
    void SlotExportPlot3D();

protected:
    // Adds a category after the module's own ones, at the next mask bit,
    // with the action's icon.
    void appendCategory(QAction* action, const QString& name);

private:
    // The registered simulation of the id when its module type is this module's.
    ISimulation* ownSimulation(qint64 simulationId) const;
    bool hasBoundaryPatches(qint64 simulationId) const;
    // Runs the work between the simulation's undo brackets.
    template <class Work>
    static void bracketed(ISimulation* simulation, Work work);

    QVector<QAction*> m_maskActionList;
    QStringList m_maskNameList;
    QVector<QIcon> m_maskIconList;

    QAction* m_pSurfaceA = nullptr;
    QAction* m_pCoordinateSurfaceA = nullptr;
    QAction* m_pISOSurfaceA = nullptr;
    QAction* m_pExtremePointA = nullptr;
    QAction* m_pStreamlineA = nullptr;
    QAction* m_pModifyA = nullptr;
    QAction* m_pUnifyA = nullptr;
    QAction* m_pSurfacesMaskA = nullptr;
    QAction* m_pCoordinateSurfacesMaskA = nullptr;
    QAction* m_pISOSurfacesMaskA = nullptr;
    QAction* m_pFacesMaskA = nullptr;
    QAction* m_pBlocksMaskA = nullptr;
    QAction* m_pExtremePointMaskA = nullptr;
    QAction* m_pStreamlinesMaskA = nullptr;
    QAction* m_pBoundarySurfacesMaskA = nullptr;
    QAction* m_pImportPlot3DA = nullptr;
    QAction* m_pImportAnalyzeDispA = nullptr;
    QAction* m_pImportFieldViewA = nullptr;
    QAction* m_pExportPlot3DA = nullptr;
};
