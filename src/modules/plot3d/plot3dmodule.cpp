// CPlot3DModule: actions, menus, toolbar and masks, their visibility and
// enabling, and the simulation-file operations of the Plot3D module. The
// commands behind the actions are in plot3dmodulecommands.cpp.
#include "modules/plot3d/plot3dmodule.h"

#include "core/storedstream.h"
#include "modules/plot3d/plot3dimportchoice.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/documentwaitcursor.h"
#include "simulation/selectable.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>

// Builds the module's actions and decides which of them a simulation shows and enables, and runs
// the operations that save, open, analyse and refresh a case. The actions are null until
// initializeData has run, so the methods that can be called earlier test one of them first. Three
// parallel lists hold the masks' actions, names and icons, and the position in them is the mask's
// bit number. Most operations pass through ownSimulation, which turns away ids of other modules.
// Where an event loop runs in the middle of an operation, the simulation is looked up again by id
// before it is used.
CPlot3DModule::CPlot3DModule()
    : CPlot3DModule(MODULE_PLOT3D, QStringLiteral("PLOT3D"))
{
}

// The type given here is what ownSimulation compares against and what new simulations are created
// with, so a derived module with another type works on its own cases and not on those of type 1.
CPlot3DModule::CPlot3DModule(ModuleType_e type, QString name)
    : QObject(nullptr), CWindowModule(type, std::move(name))
{
}

// The lists hold bare pointers and copies, so clearing them deletes no action.
CPlot3DModule::~CPlot3DModule()
{
    m_maskActionList.clear();
    m_maskNameList.clear();
    m_maskIconList.clear();
}

// Creates the actions from one table and then derives the menus, the toolbar and the mask lists
// from the filled members. The table loop has to come first, since the vectors below copy the
// member pointers, which are null until then.
void CPlot3DModule::initializeData()
{
    struct SActionRow
    {
        // Address of the member that receives the created action.
        QAction** field;
        const char* icon;
        const char* text;
        const char* toolTip;
        // Null for the mask actions, which get no connection here; their checked state is read by
        // getMask instead.
        void (CPlot3DModule::*slot)();
    };
    const SActionRow rows[] = {
        {&m_pSurfaceA, ":/Icons/surface_new.png", "Surface", "Create surface", &CPlot3DModule::SlotCreateSurface},
        {&m_pCoordinateSurfaceA, ":/Icons/coordinatesurface_new.png", "Coordinate Surface",
         "Create coordinate surface", &CPlot3DModule::SlotCreateCoordinateSurface},
        {&m_pISOSurfaceA, ":/Icons/multiphase_new.png", "ISO Surface", "Create ISO surface",
         &CPlot3DModule::SlotCreateISOSurface},
        {&m_pExtremePointA, ":/Icons/extreme_new.png", "Extreme Point", "Create extreme point",
         &CPlot3DModule::SlotCreateExtremePoint},
        {&m_pStreamlineA, ":/Icons/Streamlines_new.png", "Streamline", "Create streamline",
         &CPlot3DModule::SlotCreateStreamline},
        {&m_pModifyA, ":/Icons/edit.png", "Modify", "", &CPlot3DModule::SlotModify},
        {&m_pUnifyA, ":/Icons/unify.png", "Unify item data", "", &CPlot3DModule::SlotUnifyData},
        {&m_pSurfacesMaskA, ":/Icons/surface.ico", "Surfaces", "", nullptr},
        {&m_pCoordinateSurfacesMaskA, ":/Icons/coordinatesurface.png", "Coordinate Surfaces", "", nullptr},
        {&m_pISOSurfacesMaskA, ":/Icons/multiphase.png", "ISO Surfaces", "", nullptr},
        {&m_pFacesMaskA, ":/Icons/Face.ico", "Faces", "", nullptr},
        {&m_pBlocksMaskA, ":/Icons/zone.ico", "Blocks", "", nullptr},
        {&m_pExtremePointMaskA, ":/Icons/extreme.png", "Extreme Point", "", nullptr},
        {&m_pStreamlinesMaskA, ":/Icons/Streamlines.png", "Streamlines", "", nullptr},
        {&m_pBoundarySurfacesMaskA, ":/Icons/boundary.ico", "Boundary Surfaces", "", nullptr},
        {&m_pImportPlot3DA, "", "Plot3D...", "", &CPlot3DModule::SlotImportPlot3D},
        {&m_pImportAnalyzeDispA, "", "Analyze Display...", "", &CPlot3DModule::SlotImportAnalyzeDisp},
        {&m_pImportFieldViewA, "", "FieldView Restart...", "", &CPlot3DModule::SlotImportFieldViewRestart},
        {&m_pExportPlot3DA, "", "Plot3D...", "", &CPlot3DModule::SlotExportPlot3D},
    };
    for (const SActionRow& row : rows) {
        QAction* action = addAction(QString::fromLatin1(row.icon), QString::fromLatin1(row.text),
                                    QString::fromLatin1(row.toolTip));
        *row.field = action;
        if (row.slot)
            connect(action, &QAction::triggered, this, row.slot);
    }
    // The order is the bit order: position i stands for mask 1 << i. That gives 1 surfaces, 2
    // coordinate surfaces, 4 ISO surfaces, 8 faces, 16 blocks, 32 extreme points, 64 streamlines
    // and 128 boundary surfaces. Moving an entry would change the meaning of the literal masks
    // used throughout the module.
    const QVector<QAction*> masks = {m_pSurfacesMaskA,      m_pCoordinateSurfacesMaskA, m_pISOSurfacesMaskA,
                                     m_pFacesMaskA,         m_pBlocksMaskA,             m_pExtremePointMaskA,
                                     m_pStreamlinesMaskA,   m_pBoundarySurfacesMaskA};
    // Must come before setChecked below, since an action has to be checkable to be checked.
    for (QAction* mask : masks)
        mask->setCheckable(true);
    m_importActionList << m_pImportPlot3DA << m_pImportAnalyzeDispA << m_pImportFieldViewA;
    m_exportActionList << m_pExportPlot3DA;

    // The menu and the toolbar share these action objects, so enabling one in refreshActions shows
    // in both places.
    const QVector<QAction*> creators = {m_pSurfaceA, m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA,
                                        m_pStreamlineA};
    QMenu* create = addMenu(QStringLiteral("Create"));
    for (QAction* action : creators)
        create->addAction(action);
    addMenu(QStringLiteral("Tools"))->addAction(m_pUnifyA);
    QToolBar* toolbar = addToolbar(QStringLiteral("Create Toolbar"), Qt::TopToolBarArea, QStringLiteral("Create"));
    for (QAction* action : creators)
        toolbar->addAction(action);

    m_maskActionList = masks;
    m_maskNameList.clear();
    m_maskIconList.clear();
    for (QAction* mask : masks) {
        // With everything checked at the start, getMask gives 127 for a case without boundary
        // patches and 255 for one with them.
        mask->setChecked(true);
        m_maskIconList << mask->icon();
    }
    // The names follow the order of the masks vector. They are kept apart from the action texts,
    // which can differ: the action says "Extreme Point", the category "Extreme Points".
    m_maskNameList << QStringLiteral("Surfaces") << QStringLiteral("Coordinate Surfaces")
                   << QStringLiteral("ISO Surfaces") << QStringLiteral("Faces") << QStringLiteral("Blocks")
                   << QStringLiteral("Extreme Points") << QStringLiteral("Streamlines")
                   << QStringLiteral("Boundary Surfaces");
}

// The three lists grow together, so the first category added after the module's eight gets
// position 8 and mask 256. Call it after initializeData, which sets the lists anew and would drop
// an earlier addition.
void CPlot3DModule::appendCategory(QAction* action, const QString& name)
{
    m_maskActionList << action;
    m_maskNameList << name;
    m_maskIconList << action->icon();
}

// ---- Visibility and enabling ----------------------------------------------

ISimulation* CPlot3DModule::ownSimulation(qint64 simulationId) const
{
    // An unknown id and a simulation of another module both end as null, so callers need a single
    // test.
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation && simulation->getModuleType() == getModuleType() ? simulation : nullptr;
}

bool CPlot3DModule::hasBoundaryPatches(qint64 simulationId) const
{
    // The cast of a null pointer gives null again, so an id that is not this module's simply has
    // no boundary patches.
    const auto* plot3d = dynamic_cast<const CPlot3DSimulation*>(ownSimulation(simulationId));
    return plot3d && plot3d->hasBoundaryPatches();
}

// The import action is shown after the base class call, so this has the last word on its
// visibility. The pointer test covers a call before initializeData.
void CPlot3DModule::hideWidgets()
{
    CWindowModule::hideWidgets();
    // A FieldView restart set can be imported into an empty window.
    if (m_pImportFieldViewA && getActiveSimulationId() == -1)
        m_pImportFieldViewA->setVisible(true);
}

void CPlot3DModule::showWidgets(qint64 simulationId)
{
    if (!ownSimulation(simulationId)) {
        hideWidgets();
        return;
    }
    // A QMenu is itself a popup window; its entry in the menu bar is the menu action, so that is
    // what gets shown.
    for (QMenu* menu : qAsConst(m_menuList))
        menu->menuAction()->setVisible(true);
    for (QToolBar* toolbar : qAsConst(m_toolbarList))
        toolbar->setVisible(true);
    for (const QVector<QAction*>* list : {&m_toolbarToggleActionList, &m_importActionList, &m_exportActionList,
                                          &m_actionList})
        for (QAction* action : *list)
            action->setVisible(true);
    // The masks are set after the blanket loops above, so that the answer for this simulation
    // stands. A case without boundary patches ends with that mask hidden.
    const QVector<QAction*> visible = getMaskVisibleActionList(simulationId);
    for (QAction* mask : qAsConst(m_maskActionList))
        mask->setVisible(visible.contains(mask));
}

void CPlot3DModule::refreshActions(qint64 viewId, qint64 simulationId)
{
    ISimulation* simulation = ownSimulation(simulationId);
    // A null surface action means that initializeData has not run yet, and none of the members
    // used below could be dereferenced.
    if (!simulation || !m_pSurfaceA) {
        hideWidgets();
        return;
    }
    const QVector<ISelectable*> selected =
        SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1);
    const QVector<qint64> masks = SelectableManager()->getSelectableMaskList(selected);
    // A surface can start from selected blocks (16) or selected faces (8). A mixture gives two
    // masks and disables the action, as does an empty selection.
    m_pSurfaceA->setEnabled(masks.size() == 1 && (masks.first() == 16 || masks.first() == 8));
    for (QAction* action : {m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA, m_pStreamlineA})
        action->setEnabled(true);
    m_pModifyA->setEnabled(simulation->canEditSelected(viewId));
    // SlotUnifyData works from a single selected block, so two selected blocks disable this
    // although they share the mask 16.
    m_pUnifyA->setEnabled(selected.size() == 1 && !masks.isEmpty() && masks.first() == 16);
    m_pImportPlot3DA->setEnabled(true);
}

// The enabled states are taken as refreshActions left them, so that has to run before the menu is
// built.
void CPlot3DModule::getPopupMenu(QMenu& menu, qint64 simulationId)
{
    if (!SimulationManager()->getSimulation(simulationId) || !m_pModifyA)
        return;
    menu.addAction(m_pModifyA);
    menu.addSeparator();
    // When disabled, this entry is left out together with its separator, while the create actions
    // are added even when they are greyed out.
    if (m_pUnifyA->isEnabled()) {
        menu.addAction(m_pUnifyA);
        menu.addSeparator();
    }
    for (QAction* action : {m_pSurfaceA, m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA, m_pStreamlineA})
        menu.addAction(action);
    menu.addSeparator();
}

QVector<QAction*> CPlot3DModule::getMaskActionList() const
{
    return m_maskActionList;
}

QVector<QAction*> CPlot3DModule::getMaskVisibleActionList(qint64 simulationId) const
{
    // The second test covers a call before initializeData, when the list built below would consist
    // of null pointers.
    if (!ownSimulation(simulationId) || m_maskActionList.isEmpty())
        return {};
    // This order carries no bit meaning; getMask takes the bits from the positions in
    // m_maskActionList.
    QVector<QAction*> list = {m_pSurfacesMaskA,      m_pFacesMaskA,        m_pBlocksMaskA,
                              m_pCoordinateSurfacesMaskA, m_pISOSurfacesMaskA, m_pExtremePointMaskA,
                              m_pStreamlinesMaskA};
    if (hasBoundaryPatches(simulationId))
        list << m_pBoundarySurfacesMaskA;
    return list;
}

QVector<qint64> CPlot3DModule::getCategoryMaskList(qint64 simulationId) const
{
    if (!ownSimulation(simulationId))
        return {};
    // Blocks come first and boundary surfaces, where there are some, directly after them: {16,
    // 128, 1, 2, 4, 32, 64} with patches, {16, 1, 2, 4, 32, 64} without. Faces (8) have no
    // category of their own here.
    QVector<qint64> masks = {16};
    if (hasBoundaryPatches(simulationId))
        masks << 128;
    masks << 1 << 2 << 4 << 32 << 64;
    return masks;
}

bool CPlot3DModule::getIsGroupedCategory(qint64 mask) const
{
    return mask == 128;
}

QString CPlot3DModule::getCategoryName(qint64 mask) const
{
    // value() answers a position outside the list with an empty string instead of failing, and
    // getCategoryIcon does the same with an empty icon.
    return m_maskNameList.value(int(getMaskIndex(mask)));
}

QString CPlot3DModule::getItemTypeName(qint64 itemType) const
{
    return itemType == 0 ? QStringLiteral("Block") : QStringLiteral("Unknown");
}

QIcon CPlot3DModule::getCategoryIcon(qint64 mask) const
{
    return m_maskIconList.value(int(getMaskIndex(mask)));
}

qint64 CPlot3DModule::getMask(qint64 simulationId) const
{
    const QVector<QAction*> visible = getMaskVisibleActionList(simulationId);
    // With just surfaces and blocks checked the result is 1 + 16 = 17. A hidden mask adds nothing
    // even while it stays checked.
    qint64 mask = 0;
    for (int i = 0; i < m_maskActionList.size(); ++i)
        if (visible.contains(m_maskActionList[i]) && m_maskActionList[i]->isChecked())
            mask += qint64(1) << i;
    return mask;
}

// ---- Preferences and batch mode -------------------------------------------

QWidget* CPlot3DModule::getPreferencesWidget(CPreferences*) const
{
    return nullptr;
}

bool CPlot3DModule::getIsPreferencesWidgetValid(QWidget* widget) const
{
    // The null page that getPreferencesWidget hands out here therefore counts as not valid.
    return widget != nullptr;
}

void CPlot3DModule::applyPreferencesWidget(CPreferences*, QWidget*)
{
}

// ---- Simulation files ------------------------------------------------------

bool CPlot3DModule::enableSaveSimulation(qint64 simulationId) const
{
    return ownSimulation(simulationId) != nullptr;
}

bool CPlot3DModule::enableSaveAsSimulation(qint64 simulationId) const
{
    return ownSimulation(simulationId) != nullptr;
}

bool CPlot3DModule::startSaveSimulation(QString path, qint64 simulationId) const
{
    if (!ownSimulation(simulationId))
        return false;
    // The caller names no view, so the active one is passed on.
    return CSimulationFile::save(path, simulationId, getModuleType(), getModuleName(), getActiveViewId());
}

bool CPlot3DModule::canOpenSimulation() const
{
    return true;
}

// The first callback creates the empty document for the file. It passes this module's type on,
// because ownSimulation would not recognise the opened case otherwise.
qint64 CPlot3DModule::startOpenSimulation(QString path, qint64 viewId) const
{
    const qint64 type = getModuleType();
    return CSimulationFile::open(
        path, viewId, *this, [type]() -> ISimulation* { return new CPlot3DSimulation(type); },
        [](ISimulation* simulation) {
            // The display chosen while the document loaded stays.
            auto* plot3d = dynamic_cast<CPlot3DSimulation*>(simulation);
            return plot3d && plot3d->getIsDisplayRestoredOnLoad();
        });
}

bool CPlot3DModule::canAnalyzeSimulation() const
{
    return true;
}

// Adds an empty case to the view, asks for the files and imports them into it. The path argument
// is not used, as the files come from the import dialog. The result is -1 when no case remains,
// and otherwise the id.
qint64 CPlot3DModule::startAnalyzeSimulation(QString, qint64 viewId) const
{
    // Comes before the dialog and the import look at files, so that classification starts without
    // earlier results.
    clearFileClassificationCaches();
    auto* simulation = new CPlot3DSimulation(getModuleType());
    // -1 stands for the active view. The resolved view is kept because a cancelled import has to
    // remove the case from the same one.
    const qint64 view = viewId == -1 ? getActiveViewId() : viewId;
    const qint64 id = SimulationManager()->addSimulation(simulation, view);
    {
        // The inner scope ends the wait cursor before the dialog opens.
        CDocumentWaitCursor waitCursor;
        QCoreApplication::processEvents();
        // The repaint's event loop may have let the new case go.
        if (!SimulationManager()->getSimulation(id))
            return -1;
        simulation->refreshViews();
    }
    const SPlot3DImportChoice choice = simulation->askImportChoice();
    // The dialog's event loop may have let the new case go.
    simulation = dynamic_cast<CPlot3DSimulation*>(SimulationManager()->getSimulation(id));
    if (!simulation)
        return -1;
    if (!simulation->applyImportChoice(choice)) {
        // A cancelled import leaves no empty case behind.
        if (simulation->getIsImportCancelled() && !simulation->hasGridData()) {
            SimulationManager()->removeSimulation(id, view);
            return -1;
        }
        // An import that failed without being cancelled, or that left grid data behind, keeps the
        // case, so the caller gets a valid id here too.
        return id;
    }
    simulation->refreshViews();
    // Comes after the import, since a display needs the blocks it refers to.
    for (qint64 shown : SimulationManager()->getSimulationViewIdList(id))
        simulation->restoreDisplayFromFile(shown);
    // With boundary patches the views frame the boundary surfaces (128) instead of the whole grid.
    if (simulation->hasBoundaryPatches())
        WidgetManager()->zoomSimulationViewsToMaskIfNoDisplayLoaded(id, 128);
    else
        WidgetManager()->zoomSimulationViewsToFitIfNoDisplayLoaded(id);
    return id;
}

// Reads the module type and the case file path, the first two fields of the simulation's
// identification, and opens that file. The fields after them are not needed here.
qint64 CPlot3DModule::startLoadSimulation(QByteArray bytes, qint64 viewId) const
{
    if (bytes.isEmpty())
        return -1;
    CStoredStream stream(bytes);
    qint64 moduleType = -1;
    QString path;
    stream >> moduleType;
    if (stream.status() != QDataStream::Ok || moduleType != getModuleType())
        return -1;
    stream >> path;
    if (stream.status() != QDataStream::Ok)
        return -1;
    return startOpenSimulation(path, viewId);
}

// An empty string means that nothing stands in the way. The empty path is tested before the file,
// because it would fail the file test as well and give a message without a name.
QString CPlot3DModule::getLoadRefusal(const QByteArray& identification) const
{
    CStoredStream stream(identification);
    qint64 moduleType = -1;
    QString path;
    stream >> moduleType >> path;
    if (stream.status() != QDataStream::Ok || moduleType != getModuleType())
        return QStringLiteral("its data cannot be read");
    if (path.isEmpty())
        return QStringLiteral("it was never saved as a case file");
    if (!QFileInfo(path).isFile())
        return QStringLiteral("its case file %1 is not there").arg(path);
    return QString();
}

bool CPlot3DModule::canRefreshSimulation(qint64) const
{
    return true;
}

// False means that the case is not there or belongs to another module. Files that were refused
// still give true, since the user has been told and the case is unchanged.
bool CPlot3DModule::startRefreshSimulation(qint64 simulationId) const
{
    auto* simulation = dynamic_cast<CPlot3DSimulation*>(ownSimulation(simulationId));
    if (!simulation)
        return false;
    clearFileClassificationCaches();
    CDocumentWaitCursor waitCursor;
    QCoreApplication::processEvents();
    // The repaint's event loop may have let the case go.
    simulation = dynamic_cast<CPlot3DSimulation*>(ownSimulation(simulationId));
    if (!simulation)
        return false;
    // A file that no longer reads leaves the case as it was, and says so.
    if (!simulation->refreshFromFiles())
        return true;
    // A case with a single time level skips this.
    if (simulation->getTimeCodeCount() > 1) {
        // The window's time controls follow the new time levels.
        WidgetManager()->activeSimulationChanged();
    }
    simulation->refreshViews();
    return true;
}
