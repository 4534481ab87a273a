// CNubraModule is the module of the structured overset solver Nubra: its cases,
// runs and the menus, toolbars and docks it brings to the main window.
// It trims the solver's choice lists when the main window starts it, reads
// the solver's resources and builds its actions, menus, toolbars, view masks
// and sixteen docks when it is initialised, shows and enables them for the
// active case, creates case items from the selection and keeps its
// preferences with their page.
#pragma once

#include "modules/base/windowmodule.h"
#include "modules/nubra/solver/nubraenums.h"

#include <QIcon>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVector>

class CNubraSimulation;
class CPreferences;
class DMatrix4x4;
enum NubraLoadSimulationLevel_e : qint64;
class CSolverDataDock;
class QToolButton;

class CNubraModule : public QObject, public CWindowModule
{
    Q_OBJECT

public:
    CNubraModule();

    // Reads the solver help texts and the species database (output functions,
    // log parameters, components, in this order) before anything else.
    void initializeData() override;

    // Removes, once per process, the values that the running application does
    // not offer from the convection-flux, mass-diffusion, chemical-kinetics,
    // transport-model, chemical-equilibrium and NEQ-scheme value lists, each
    // walked from its last value to its first with the matching filter below.
    // The name lists keep every entry; a batch run never prunes.
    void pruneOptionLists() override;
    bool IncludeConvectionFlux(ConvectionFlux_e value) const;
    bool IncludeMassDiffusion(MassDiffusion_e value) const;
    bool IncludeChemicalKinetics(ChemicalKinetics_e value) const;
    bool IncludeTransportModel(TransportModel_e value) const;
    bool IncludeChemicalEquillibrium(ChemicalEquillibrium_e value) const;
    bool IncludeNeqScheme(NeqScheme_e value) const;

    void showWidgets(qint64 simulationId) override;
    void refreshActions(qint64 viewId, qint64 simulationId) override;
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    QVector<QAction*> getMaskActionList() const override;
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    QString getCategoryName(qint64 mask) const override;
    // "Zone" to "Vertex" for the item types 0 to 8, "Unknown" otherwise.
    QString getItemTypeName(qint64 itemType) const override;
    QIcon getCategoryIcon(qint64 mask) const override;
    qint64 getMask(qint64 simulationId) const override;

    // The module's preferences; a null pack means the application's.
    // "Nubra.DefaultNubraExec": the solver a new case starts with.
    static QString getDefaultNubraExectuable(CPreferences* preferences = nullptr);
    // "NUBRA.PrefixTranslationList": remote prefix, local prefix, remote
    // prefix, ... (an unpaired last entry counts for nothing).
    static QStringList getPrefixTranslationList(CPreferences* preferences = nullptr);
    // "NUBRA.IsSplitInputFile" (true by default): write the solver and
    // geometry parts as two files.
    static bool getIsSplitInputFile(CPreferences* preferences = nullptr);
    // The path with the first pair whose remote (local) prefix starts it
    // translated to the other side, compared as plain text; unchanged when
    // no pair matches.
    static QString getLocalPath(QString path);
    static QString getRemotePath(QString path);

    // ---- Simulation files (nubramodulefiles.cpp) ---------------------------
    bool canStartNewSimulation() const override;
    // A new empty editable case in the active view.
    qint64 startNewSimulation() const override;
    // An editable case of this module.
    bool enableSaveSimulation(qint64 simulationId) const override;
    bool enableSaveAsSimulation(qint64 simulationId) const override;
    // False without a message for an analysed run or another module's case.
    bool startSaveSimulation(QString path, qint64 simulationId) const override;
    bool canOpenSimulation() const override;
    // The main window's open: the interactive level, no OS group.
    qint64 startOpenSimulation(QString path, qint64 viewId) const override;
    // The display is applied only at the interactive level and into the
    // active view (view -1); the camera is kept in the case either way.
    qint64 startOpenNubraSimulation(QString path, qint64 viewId, NubraLoadSimulationLevel_e level,
                                    QString osGroup) const;
    // Adds the items of the file to the case as one undo step, with ids above
    // the case's own, and moves the added zones by the matrix; a file that
    // does not load changes nothing (false).
    bool startImportSimulationFile(qint64 simulationId, QString path, bool loadDisplay,
                                   const DMatrix4x4& matrix) const;
    bool canAnalyzeSimulation() const override;
    // A solver run directory (asked for when empty) opened for analysis.
    qint64 startAnalyzeSimulation(QString path, qint64 viewId) const override;
    qint64 startLoadSimulation(QByteArray bytes, qint64 viewId) const override;
    // An analysed run of this module.
    bool canRefreshSimulation(qint64 simulationId) const override;
    // With several time levels the user chooses between loading the later
    // steps and a full reload; false when the choice was cancelled.
    bool startRefreshSimulation(qint64 simulationId) const override;

    // ---- Batch commands (nubramodulebatch.cpp) ----------------------------
    // "Nubra" and a command number 0 to 9; the result is the exit code.
    int startWithArguments(QApplication& application, int argc, char** argv) override;

    // ---- Frame: actions, menus, toolbars, masks, docks, commands and the
    // preferences page (nubramoduleframe.cpp, nubramodulemasks.cpp,
    // nubramodulecommands.cpp, nubramodulepreferences.cpp) ---------------
    ~CNubraModule() override;
    void initializeActions();
    void initializeMenus();
    void initializeToolbars();
    void initializeMasks();
    void initializeDockWidgets();

    // The setters keep a value equal to its default out of the pack.
    static void setDefaultNubraExecutable(QString path, CPreferences* preferences = nullptr);
    static void setIsSplitInputFile(bool split, CPreferences* preferences = nullptr);
    static void setPrefixTranslationList(QStringList pairs, CPreferences* preferences = nullptr);

    bool hasPreferencesWidget() const override;
    // A new CNubraPreferencesWidget filled from the preferences; the caller
    // owns it.
    QWidget* getPreferencesWidget(CPreferences* preferences) const override;
    bool getIsPreferencesWidgetValid(QWidget* widget) const override;
    void applyPreferencesWidget(CPreferences* preferences, QWidget* widget) override;

    // The command action of that text (creation, tools, run, boundary
    // conditions, phantoms), not a show, import or export action; null
    // before initializeData.
    QAction* getCommandAction(const QString& text) const;
    QToolButton* getBCToolButton() const { return m_pBCToolButton; }
    QToolButton* getPhantomToolButton() const { return m_pPhantomToolButton; }
    QMenu* getBCMenu() const { return m_pBCMenu; }
    CSolverDataDock* getSolverDataDock() const { return m_pSolverDataDock; }

public slots:
    void SlotCreateSurface();
    void SlotCreateCoordinateSurface();
    void SlotCreateISOSurface();
    void SlotCreateStreamline();
    void SlotCreateVertex();
    void SlotCreateExtremePoint();
    void SlotCreateEnvelope();
    void SlotCreateBody();
    void SlotCreateFormation();
    void SlotCreateIntegrator();
    void SlotCreateForceOverlap();
    void SlotCreatePhantom();
    void SlotCreateBC();
    void SlotModify();
    void SlotPossibleForceOverlap();
    void SlotSIT();
    void SlotSweepSimulation();
    void SlotUnifyData();
    void SlotSolver();
    void SlotStartRun();
    void SlotStopRun();
    void SlotInstructRun(QStringList instructions = QStringList());
    void SlotImportPlot3D();
    void SlotImportSimulation();
    void SlotImportGlobalLog();
    void SlotImportAnalyzeDisp();
    void SlotExportPlot3D();
    void SlotExportInputFile();
    void SlotExportPartialInputFile();
    void SlotExportSimulation();
    void SlotSimulationProcessStateChanged(qint64 simulationId, QProcess::ProcessState state);

private:
    // The registered Nubra simulation of the id, or null.
    CNubraSimulation* ownSimulation(qint64 simulationId) const;
    CNubraSimulation* activeNubraSimulation();
    // The commands this version offers but does not carry out (Possible
    // Force Overlap..., Solution Interpolation Tool..., Partial Input
    // File..., the Pressure Inlet boundary condition): always disabled, with
    // a tool tip that says so.
    QVector<QAction*> unavailableActions() const;
    // startImportSimulationFile's work; without undoable (the batch join) no
    // undo step is made and a failed load only takes the added items away.
    bool importSimulationItems(qint64 simulationId, const QString& path, bool loadDisplay, const DMatrix4x4& matrix,
                               bool undoable) const;
    // Creates an item of the type through the document's factory inside
    // one undo step; with selectNew its selectable in the active view is
    // announced double-clicked and selected alone. work runs on the new
    // item's id before the step closes.
    template <class Work>
    void createFactoryItem(qint64 type, qint64 kind, bool selectNew, Work work);
    void setRunIcon(bool running);

    QVector<QAction*> m_maskActionList;
    QStringList m_maskNameList;
    QVector<QIcon> m_maskIconList;

    QAction* m_pSurfaceA = nullptr;
    QAction* m_pCoordinateSurfaceA = nullptr;
    QAction* m_pISOSurfaceA = nullptr;
    QAction* m_pStreamlineA = nullptr;
    QAction* m_pVertexA = nullptr;
    QAction* m_pExtremePointA = nullptr;
    QAction* m_pEnvelopeA = nullptr;
    QAction* m_pBodyA = nullptr;
    QAction* m_pFormationA = nullptr;
    QAction* m_pIntegratorA = nullptr;
    QAction* m_pForceOverlapA = nullptr;
    // Region, Ellipse, Ellipsoid, Cylinder, Fan.
    QVector<QAction*> m_phantomActionList;
    // Wall, Farfield, Symmetry, Axis, Intake, Periodic, Emesh, Omesh,
    // Pressure Inlet, None.
    QVector<QAction*> m_bcActionList;
    QAction* m_pModifyA = nullptr;
    QAction* m_pPossibleForceOverlapA = nullptr;
    QAction* m_pUnifyA = nullptr;
    QAction* m_pSITA = nullptr;
    QAction* m_pSweepA = nullptr;
    QAction* m_pSolverA = nullptr;
    QAction* m_pStartRunA = nullptr;
    QAction* m_pStopRunA = nullptr;
    QAction* m_pInstructRunA = nullptr;
    QAction* m_pImportPlot3DA = nullptr;
    QAction* m_pImportSimulationA = nullptr;
    QAction* m_pImportGlobalLogA = nullptr;
    QAction* m_pImportAnalyzeDispA = nullptr;
    QAction* m_pExportPlot3DA = nullptr;
    QAction* m_pExportInputFileA = nullptr;
    QAction* m_pExportPartialInputFileA = nullptr;
    QAction* m_pExportSimulationA = nullptr;
    // Every command action of the table in creation order (not the show,
    // import and export actions).
    QVector<QAction*> m_commandActionList;
    QMenu* m_pBCMenu = nullptr;
    QMenu* m_pPhantomMenu = nullptr;
    QToolButton* m_pBCToolButton = nullptr;
    QToolButton* m_pPhantomToolButton = nullptr;
    // The toolbar actions that hold the two tool buttons.
    QAction* m_pBCToolButtonA = nullptr;
    QAction* m_pPhantomToolButtonA = nullptr;
    CSolverDataDock* m_pSolverDataDock = nullptr;
};
