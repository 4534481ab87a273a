// CUnstructuredModule is the base of the modules for unstructured data: the
// Selka and Dravo solver modules and the unstructured CGNS module. It builds
// their common create, modify, category and import actions, the Create menu
// and toolbar and the categories in a fixed order, with hooks a derived
// module fills in (its vocabulary, its docks, its last touches), answers
// which categories a simulation of its type shows, and creates, saves,
// opens, analyses and refreshes the module's simulations. What depends on
// the concrete solver (the simulation class, open modes, versions, docks,
// masks and the simulation operations the actions trigger) it asks of the
// derived module.
#pragma once

#include "modules/base/windowmodule.h"

#include <QIcon>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <functional>

class CUnstructuredModule : public QObject, public CWindowModule
{
    Q_OBJECT

public:
    CUnstructuredModule(ModuleType_e type, QString name);
    ~CUnstructuredModule() override;

    // extractModuleData, the actions, menus, toolbar and categories,
    // initializeDockWidgets, then onInitializeData.
    void initializeData() override;
    // Shows the module's menus, toolbars and actions for a simulation of the
    // module (never its docks), else hides them.
    void showWidgets(qint64 simulationId) override;
    QWidget* getPreferencesWidget(CPreferences* preferences) const override;
    bool getIsPreferencesWidgetValid(QWidget* widget) const override;
    void applyPreferencesWidget(CPreferences* preferences, QWidget* widget) override;

    bool canStartNewSimulation() const override;
    // A new simulation in edit mode, registered for the active view.
    qint64 startNewSimulation() const override;
    bool enableSaveSimulation(qint64 simulationId) const override;
    bool enableSaveAsSimulation(qint64 simulationId) const override;
    // The simulation file of a simulation of the module (CSimulationFile).
    bool startSaveSimulation(QString path, qint64 simulationId) const override;
    bool canOpenSimulation() const override;
    // Opens a simulation file of the module in edit mode; bytes that do not
    // load are told ("Open Simulation") and nothing stays registered.
    qint64 startOpenSimulation(QString path, qint64 viewId) const override;
    bool canAnalyzeSimulation() const override;
    // A simulation in full-analysis mode read from a run's layout root and
    // loaded; -1, with the simulation removed, when either step fails.
    qint64 startAnalyzeSimulation(QString path, qint64 viewId) const override;
    bool canRefreshSimulation(qint64 simulationId) const override;
    // Re-reads an analysed simulation of the module's type: with two or more
    // time levels after the user's choice between loading additional
    // transient data and reloading everything.
    bool startRefreshSimulation(qint64 simulationId) const override;

    void refreshActions(qint64 viewId, qint64 simulationId) override;
    // Modify, a separator, Create Coordinate Surface, a separator, for any
    // registered simulation.
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    QVector<QAction*> getMaskActionList() const override;
    // The category actions and masks for a simulation of the module's type,
    // else empty lists.
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    QString getCategoryName(qint64 mask) const override;
    QString getItemTypeName(qint64 itemType) const override;
    QIcon getCategoryIcon(qint64 mask) const override;
    qint64 getMask(qint64 simulationId) const override;

    // ---- What the derived module supplies -------------------------------------
    // A new, empty simulation of the module's class; the caller owns it until
    // the simulation manager does.
    virtual ISimulation* createSimulationInstance() const = 0;
    // The module's vocabulary, read before anything is built.
    virtual void extractModuleData() = 0;
    // The module's docks, made after its categories.
    virtual void initializeDockWidgets() = 0;

    // ---- What every unstructured module shares (unstructuredmoduleoperations.cpp)
    // The open mode of the module's unstructured document; edit mode for
    // anything else.
    virtual void setSimulationOpenMode(ISimulation* simulation, qint64 mode) const;
    virtual qint64 getSimulationOpenMode(ISimulation* simulation) const;
    // Edit (0) and full-analysis (2) open modes of the module's documents.
    virtual qint64 getEditOpenMode() const { return 0; }
    virtual qint64 getFullAnalysisOpenMode() const { return 2; }
    // The data and display versions written to simulation files.
    virtual double getFileVersion() const { return 1.0; }
    virtual double getDispVersion() const { return 1.0; }
    // The module's commands, forwarded to the unstructured document.
    virtual void simCreateCoordinateSurface(ISimulation* simulation, qint64 viewId, bool interactive);
    virtual void simCreateISOSurface(ISimulation* simulation, qint64 viewId, bool interactive);
    virtual void simCreateExtremePoint(ISimulation* simulation, qint64 viewId, bool interactive);
    virtual void simCreateStreamline(ISimulation* simulation, qint64 viewId, bool interactive);
    virtual void simImportCgns(ISimulation* simulation);
    // Loads a run's results into a simulation opened for analysis.
    virtual bool simLoadAnalyze(ISimulation* simulation) const;
    // The two refresh paths of an analysed simulation.
    virtual void simRefreshAnalyze(ISimulation* simulation) const;
    virtual void simLoadAdditionalTransient(ISimulation* simulation) const;
    // Lets the user pick a run's layout root and reads the case from it.
    virtual bool simImportFvlayoutRoot(ISimulation* simulation) const;
    // Category masks of the module's selectables and the block item type.
    virtual qint64 getMaskUnsBlock() const { return 1; }
    virtual qint64 getMaskBC() const { return 2; }
    virtual qint64 getMaskCoordinateSurface() const { return 4; }
    virtual qint64 getMaskISOSurface() const { return 8; }
    virtual qint64 getMaskExtreme() const { return 16; }
    virtual qint64 getMaskStreamline() const { return 64; }
    virtual qint64 getItemTypeUnsBlock() const { return 0; }
    // Hooks with empty defaults: the end of initializeActions, the end of
    // showWidgets for a simulation of the module, inside initializeActions,
    // the ends of initializeMenus and initializeToolbars, the last step of
    // initializeData.
    virtual void onInitializeActions() {}
    virtual void onShowWidgets(ISimulation*) {}
    virtual void initializeSolverActions() {}
    virtual void initializeSolverMenus() {}
    virtual void initializeSolverToolbars() {}
    virtual void onInitializeData() {}
    // The solver module's log-files action; none makes the log category a
    // hidden, nameless placeholder.
    virtual QAction* getLogFilesAction() const { return nullptr; }

    // The popup menus the module opens at the mouse cursor (the refresh
    // choice, the stop choice) go through here: the text of the chosen entry,
    // empty when the menu closed without a choice. Tests answer them with a
    // function of their own; none shows the real menu.
    using PopupMenuAnswerer = std::function<QString(const QStringList& entries)>;
    static void setPopupMenuAnswerer(PopupMenuAnswerer answerer);
    static QString execPopupMenu(const QStringList& entries);
    // The two entries of the refresh menu of a transient simulation.
    static QStringList refreshMenuEntries();

    // The actions, for the window and its tests.
    QAction* getCreateCoordinateSurfaceAction() const { return m_pCreateCoordinateSurfaceA; }
    QAction* getCreateISOSurfaceAction() const { return m_pCreateISOSurfaceA; }
    QAction* getCreateExtremePointAction() const { return m_pCreateExtremePointA; }
    QAction* getCreateStreamlineAction() const { return m_pCreateStreamlineA; }
    QAction* getModifyAction() const { return m_pModifyA; }
    QAction* getImportCgnsAction() const { return m_pImportCgnsA; }
    QAction* getImportAnalyzeDispAction() const { return m_pImportAnalyzeDispA; }

public slots:
    void SlotCreateCoordinateSurface();
    void SlotCreateISOSurface();
    void SlotCreateExtremePoint();
    void SlotCreateStreamline();
    void SlotModify();
    void SlotImportCgns();
    // Offers the display files under the active simulation's "Directory" and
    // imports the chosen one into the active view.
    void SlotImportAnalyzeDisp();

    // A critical message without parent, through the document GUI when one
    // is installed (the module's documents and items report through it too).
    static void showCritical(const QString& title, const QString& text);

protected:
    void initializeActions();
    void initializeMenus();
    void initializeToolbars();
    void initializeMasks();

    // The registered simulation of the id when its type is this module's.
    ISimulation* ownSimulation(qint64 simulationId) const;

    QVector<QAction*> m_maskActionList;
    QStringList m_maskNameList;
    QVector<QIcon> m_maskIconList;

    QAction* m_pCreateCoordinateSurfaceA = nullptr;
    QAction* m_pCreateISOSurfaceA = nullptr;
    QAction* m_pCreateExtremePointA = nullptr;
    QAction* m_pCreateStreamlineA = nullptr;
    QAction* m_pModifyA = nullptr;
    QAction* m_pMaskCoordinateSurfaceA = nullptr;
    QAction* m_pMaskISOSurfaceA = nullptr;
    QAction* m_pMaskUnsBlockA = nullptr;
    QAction* m_pMaskExtremeA = nullptr;
    QAction* m_pMaskBCA = nullptr;
    QAction* m_pMaskStreamlineA = nullptr;
    QAction* m_pLogPlaceholderA = nullptr;
    QAction* m_pImportCgnsA = nullptr;
    QAction* m_pImportAnalyzeDispA = nullptr;
};
