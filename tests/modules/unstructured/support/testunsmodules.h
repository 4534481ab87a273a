// Test modules on the two unstructured module bases: a module of its own
// kind whose documents are Selka documents of that kind, recording the
// simulation operations the bases call and answering with what the test
// sets. The stand-in main window answers the active view and simulation and
// the camera of a 3D view, and records what the modules ask of it.
#pragma once

#include "docks/dockwidget.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/common/unstructuredsolvermodule.h"
#include "support/stubmainwindow.h"
#include "simulation/camera.h"

#include <QStringList>

namespace testunsmodules {

// A Selka document of the test kind that records its display imports.
class CRecordingUnsSimulation : public CSelkaSimulation
{
public:
    // The kind is handed on to the Selka base, so the document carries the type of the module that
    // made it.
    explicit CRecordingUnsSimulation(qint64 type) : CSelkaSimulation(type) {}
    // Reads no file: it notes "path@view", keeps the path as the display file and reports success,
    // so a path that does not exist passes too.
    bool importDispFromFile(const QString& path, qint64 viewId) override
    {
        m_imports << QStringLiteral("%1@%2").arg(path).arg(viewId);
        setDisplayFilePath(path);
        return true;
    }
    QStringList m_imports;
};

// What the module bases call on the derived module, in order.
struct SModuleLog
{
    QStringList calls;
    // The four answers are returned as they stand by the overrides that report success; set one to
    // false before the call to drive the caller down its failure path.
    bool importAnswer = true;
    bool loadAnswer = true;
    bool runDialogAnswer = true;
    bool startAnswer = true;
    // Null until initializeDockWidgets has run.
    CDockWidget* dock = nullptr;
};

// Base is a template parameter, so members inherited from it must be reached through this-> or
// Base::, or the compiler does not look them up there.
template <class Base>
class TTestUnsModule : public Base
{
public:
    TTestUnsModule(ModuleType_e type, const QString& name) : Base(type, name) {}

    ISimulation* createSimulationInstance() const override { return new CRecordingUnsSimulation(this->getModuleType()); }
    void setSimulationOpenMode(ISimulation* simulation, qint64 mode) const override
    {
        // The cast is unchecked: the simulation must be a non-null CUnstructuredSimulation, as
        // those from createSimulationInstance are.
        static_cast<CUnstructuredSimulation*>(simulation)->setOpenMode(mode);
    }
    qint64 getSimulationOpenMode(ISimulation* simulation) const override
    {
        return static_cast<CUnstructuredSimulation*>(simulation)->getOpenMode();
    }
    qint64 getEditOpenMode() const override { return 0; }
    qint64 getFullAnalysisOpenMode() const override { return 2; }
    double getFileVersion() const override { return 1.0; }
    double getDispVersion() const override { return 1.0; }
    void extractModuleData() override { m_log.calls << QStringLiteral("extract"); }
    void initializeDockWidgets() override
    {
        // Each call makes a new dock, and the log keeps the latest.
        m_log.dock = new CDockWidget(nullptr);
        this->addDockWidget(m_log.dock);
        m_log.calls << QStringLiteral("docks");
    }
    void simCreateCoordinateSurface(ISimulation* s, qint64 view, bool flag) override { record("coordinate", s, view, flag); }
    void simCreateISOSurface(ISimulation* s, qint64 view, bool flag) override { record("iso", s, view, flag); }
    void simCreateExtremePoint(ISimulation* s, qint64 view, bool flag) override { record("extreme", s, view, flag); }
    void simCreateStreamline(ISimulation* s, qint64 view, bool flag) override { record("streamline", s, view, flag); }
    void simImportCgns(ISimulation* s) override { record("cgns", s); }
    bool simLoadAnalyze(ISimulation* s) const override
    {
        record("load", s);
        return m_log.loadAnswer;
    }
    void simRefreshAnalyze(ISimulation* s) const override { record("refresh", s); }
    void simLoadAdditionalTransient(ISimulation* s) const override { record("additional", s); }
    bool simImportFvlayoutRoot(ISimulation* s) const override
    {
        record("layout", s);
        return m_log.importAnswer;
    }
    // Each mask is a bit of its own, so that masks can be combined and told apart: 4 | 8 = 12
    // holds both surface kinds. The gap at 32 is taken by getMaskLog of the solver module below.
    qint64 getMaskUnsBlock() const override { return 1; }
    qint64 getMaskBC() const override { return 2; }
    qint64 getMaskCoordinateSurface() const override { return 4; }
    qint64 getMaskISOSurface() const override { return 8; }
    qint64 getMaskExtreme() const override { return 16; }
    qint64 getMaskStreamline() const override { return 64; }
    qint64 getItemTypeUnsBlock() const override { return 0; }
    void onInitializeActions() override { m_log.calls << QStringLiteral("actions"); }
    void onInitializeData() override
    {
        // The base's work comes first, so whatever it records through the overrides stands before
        // "data" in the log.
        Base::onInitializeData();
        m_log.calls << QStringLiteral("data");
    }

    QVector<QMenu*> menus() const { return this->m_menuList; }
    QVector<QToolBar*> toolbars() const { return this->m_toolbarList; }

    // Mutable because const overrides such as simLoadAnalyze record their calls too.
    mutable SModuleLog m_log;

protected:
    // Writes "what:id:view:flag", the flag as 1 or 0 and a null simulation as id -1: an iso
    // surface for simulation 3 in view 1 with the flag set gives "iso:3:1:1".
    void record(const char* what, ISimulation* s, qint64 view, bool flag) const
    {
        m_log.calls << QStringLiteral("%1:%2:%3:%4").arg(QLatin1String(what)).arg(s ? s->getId() : -1).arg(view).arg(flag);
    }
    void record(const char* what, ISimulation* s) const
    {
        m_log.calls << QStringLiteral("%1:%2").arg(QLatin1String(what)).arg(s ? s->getId() : -1);
    }
};

using CTestUnsModule = TTestUnsModule<CUnstructuredModule>;

// Here the base is a concrete class, so m_log and record are found without this->.
class CTestSolverModule : public TTestUnsModule<CUnstructuredSolverModule>
{
public:
    CTestSolverModule(ModuleType_e type, const QString& name) : TTestUnsModule(type, name) {}

    QString getInstructionFileName() const override { return QStringLiteral("tessel.ins"); }
    bool showRunDialog(qint64 id) override
    {
        m_log.calls << QStringLiteral("dialog:%1").arg(id);
        return m_log.runDialogAnswer;
    }
    void showSolverDock(qint64 id) override { m_log.calls << QStringLiteral("solver:%1").arg(id); }
    void simImportStarCD(ISimulation* s) override { record("starcd", s); }
    void simExportInputFile(ISimulation* s, QString path) override
    {
        // The path is filled in last, so a percent sign in it is not taken for a place marker.
        m_log.calls << QStringLiteral("export:%1:%2").arg(s ? s->getId() : -1).arg(path);
    }
    bool simStartRun(ISimulation* s) override
    {
        record("start", s);
        return m_log.startAnswer;
    }
    qint64 getMaskLog() const override { return 32; }
    qint64 getItemTypeLog() const override { return 1; }
};

// The main window as the module bases see it.
class CTestMainWindow : public CStubMainWindow
{
public:
    qint64 getActiveViewId() const override { return m_view; }
    // The view is ignored: the same simulation is answered for each view.
    qint64 getActiveSimulationId(qint64) const override { return m_simulation; }
    void zoomViewToFit(qint64 view) override { m_zoomed << view; }
    void SlotTerminalRun() override { ++m_terminalShown; }
    // On false the caller's camera and pivot stay untouched. m_hasView is tested besides the id
    // because m_view starts at -1, and a request for view -1 would otherwise match.
    bool getViewCamera(qint64 view, SCamera& camera, DVector3D& pivot) const override
    {
        if (!m_hasView || view != m_view)
            return false;
        camera = m_camera;
        pivot = m_pivot;
        return true;
    }
    bool setViewCamera(qint64 view, const SCamera& camera, const DVector3D& pivot) override
    {
        if (!m_hasView || view != m_view)
            return false;
        m_camera = camera;
        m_pivot = pivot;
        // Counts accepted sets; a refused one returns before this and leaves the stored camera as
        // it was.
        ++m_cameraSets;
        return true;
    }

    qint64 m_view = -1;
    qint64 m_simulation = -1;
    bool m_hasView = false;
    SCamera m_camera;
    DVector3D m_pivot{0.0, 0.0, 0.0};
    int m_cameraSets = 0;
    int m_terminalShown = 0;
    // Views in the order they were zoomed, repeats included, without a check against m_view.
    QVector<qint64> m_zoomed;
};

} // namespace testunsmodules
