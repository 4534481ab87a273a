// IModuleInterface is the contract of a module, the unit that knows one kind
// of simulation and brings its menus, toolbars, docks and actions to the main
// window; CModuleInterface is the base every module derives from, with the
// defaults of the contract that need no widgets (a module without menus,
// toolbars, docks or actions). The modules of the program derive from
// CWindowModule (src/modules/base/windowmodule.h), which builds and keeps
// those; concrete modules derive from QObject first and it second.
#pragma once

#include <QIcon>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <Qt>

class CDockWidget;
class CPreferences;
class ISimulation;
class QAction;
class QApplication;
class QByteArray;
class QMenu;
class QToolBar;
class QWidget;

// The kind of a module and of its documents; the numbers are stored wherever
// a module type is saved. 4 and 5 belong to no module: code that visits every
// kind walks 0 to 8 and skips what ModuleManager()->getModule does not find.
enum ModuleType_e : qint32
{
    MODULE_NUBRA = 0,
    MODULE_PLOT3D = 1,
    MODULE_SELKA = 2,
    MODULE_DRAVO = 3,
    MODULE_CGNS = 6,
    MODULE_CGNS_STRUCTURED = 7,
    MODULE_CGNS_UNSTRUCTURED = 8
};

class IModuleInterface
{
public:
    virtual ~IModuleInterface();

    // Called once per module after all modules exist; builds actions, menus,
    // toolbars, masks and docks.
    virtual void initializeData() = 0;
    virtual ModuleType_e getModuleType() const = 0;
    // Matched against the module names in simulation files and on the
    // command line.
    virtual QString getModuleName() const = 0;
    // The main window shows the module of the active simulation's kind and
    // hides every other one.
    virtual void hideWidgets() = 0;
    virtual void showWidgets(qint64 simulationId) = 0;
    virtual void setBatchMode() = 0;
    // Called once on every module while the main window starts, after all
    // modules exist and before initializeData; a batch run never calls it.
    // A module trims the process-wide choice lists it offers here.
    virtual void pruneOptionLists() = 0;

    virtual bool hasPreferencesWidget() const = 0;
    virtual QWidget* getPreferencesWidget(CPreferences* preferences) const = 0;
    virtual bool getIsPreferencesWidgetValid(QWidget* widget) const = 0;
    virtual void applyPreferencesWidget(CPreferences* preferences, QWidget* widget) = 0;

    // Batch entry; the result is the process exit code. A module without
    // batch commands prints "<module> has no batch command" and returns 1.
    virtual int startWithArguments(QApplication& application, int argc, char** argv) = 0;

    // Simulation ids and view ids; -1 means none (the active view as a view
    // argument of the openers).
    virtual bool canStartNewSimulation() const = 0;
    virtual qint64 startNewSimulation() const = 0;
    virtual bool enableSaveSimulation(qint64 simulationId) const = 0;
    virtual bool enableSaveAsSimulation(qint64 simulationId) const = 0;
    virtual bool startSaveSimulation(QString path, qint64 simulationId) const = 0;
    virtual bool canOpenSimulation() const = 0;
    virtual qint64 startOpenSimulation(QString path, qint64 viewId) const = 0;
    virtual bool canAnalyzeSimulation() const = 0;
    virtual qint64 startAnalyzeSimulation(QString path, qint64 viewId) const = 0;
    virtual qint64 startLoadSimulation(QByteArray bytes, qint64 viewId) const = 0;
    // Why startLoadSimulation could not bring back the simulation of these
    // identification bytes (a case never saved as a case file, one whose
    // file is gone); empty when nothing is known against it.
    virtual QString getLoadRefusal(const QByteArray& identification) const
    {
        Q_UNUSED(identification);
        return QString();
    }
    virtual bool canRefreshSimulation(qint64 simulationId) const = 0;
    virtual bool startRefreshSimulation(qint64 simulationId) const = 0;

    // What the main window adds to its menu bar, toolbar areas, docks and
    // File "Import" and "Export" submenus.
    virtual QVector<QMenu*> getMenuList() const = 0;
    virtual QVector<QToolBar*> getToolbarList() const = 0;
    virtual QVector<QAction*> getToolbarToggleActionList() const = 0;
    virtual QVector<Qt::ToolBarArea> getToolbarAreaList() const = 0;
    virtual QVector<CDockWidget*> getDockWidgetList() const = 0;
    virtual QVector<QAction*> getImportActionList() const = 0;
    virtual QVector<QAction*> getExportActionList() const = 0;

    // The bit index of a single-bit mask, -1 for anything else.
    virtual qint64 getMaskIndex(qint64 mask) const = 0;
    virtual void refreshActions(qint64 viewId, qint64 simulationId) = 0;
    virtual void getPopupMenu(QMenu& menu, qint64 simulationId) = 0;
    virtual QVector<QAction*> getMaskActionList() const = 0;
    virtual QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const = 0;
    virtual QVector<qint64> getCategoryMaskList(qint64 simulationId) const = 0;
    virtual bool getIsGroupedCategory(qint64 mask) const = 0;
    virtual QString getCategoryName(qint64 mask) const = 0;
    virtual QString getItemTypeName(qint64 itemType) const = 0;
    virtual QIcon getCategoryIcon(qint64 mask) const = 0;
    virtual qint64 getMask(qint64 simulationId) const = 0;

    virtual void refreshView(qint64 viewId) = 0;
    virtual qint64 getActiveViewId() const = 0;
    virtual qint64 getActiveSimulationId() = 0;
    virtual ISimulation* getActiveSimulation() = 0;
};

class CModuleInterface : public IModuleInterface
{
public:
    CModuleInterface(ModuleType_e type, QString name);
    ~CModuleInterface() override;
    CModuleInterface(const CModuleInterface&) = delete;
    CModuleInterface& operator=(const CModuleInterface&) = delete;

    void initializeData() override;
    ModuleType_e getModuleType() const override;
    QString getModuleName() const override;
    // Nothing to hide without widgets.
    void hideWidgets() override;
    void setBatchMode() override;
    // Nothing to trim by default.
    void pruneOptionLists() override;

    bool hasPreferencesWidget() const override;
    QWidget* getPreferencesWidget(CPreferences* preferences) const override;
    bool getIsPreferencesWidgetValid(QWidget* widget) const override;
    void applyPreferencesWidget(CPreferences* preferences, QWidget* widget) override;

    int startWithArguments(QApplication& application, int argc, char** argv) override;

    bool canStartNewSimulation() const override;
    qint64 startNewSimulation() const override;
    bool enableSaveSimulation(qint64 simulationId) const override;
    bool enableSaveAsSimulation(qint64 simulationId) const override;
    bool startSaveSimulation(QString path, qint64 simulationId) const override;
    bool canOpenSimulation() const override;
    qint64 startOpenSimulation(QString path, qint64 viewId) const override;
    bool canAnalyzeSimulation() const override;
    qint64 startAnalyzeSimulation(QString path, qint64 viewId) const override;
    qint64 startLoadSimulation(QByteArray bytes, qint64 viewId) const override;
    bool canRefreshSimulation(qint64 simulationId) const override;
    bool startRefreshSimulation(qint64 simulationId) const override;

    // Empty lists: no menus, toolbars, docks or actions.
    QVector<QMenu*> getMenuList() const override;
    QVector<QToolBar*> getToolbarList() const override;
    QVector<QAction*> getToolbarToggleActionList() const override;
    QVector<Qt::ToolBarArea> getToolbarAreaList() const override;
    QVector<CDockWidget*> getDockWidgetList() const override;
    QVector<QAction*> getImportActionList() const override;
    QVector<QAction*> getExportActionList() const override;

    qint64 getMaskIndex(qint64 mask) const override;
    bool getIsGroupedCategory(qint64 mask) const override;

    // Redraws the panes of the view later and updates the main window's
    // enabled actions.
    void refreshView(qint64 viewId) override;
    // The main window's answers, -1 while none is registered.
    qint64 getActiveViewId() const override;
    qint64 getActiveSimulationId() override;
    // The registered simulation under the active simulation id, or null.
    ISimulation* getActiveSimulation() override;

    // Empties the grid and solution registries' per-file classification
    // caches so that the next query reads each file afresh.
    void clearFileClassificationCaches() const;

protected:
    ModuleType_e m_eModuleType;
    QString m_moduleName;
};
