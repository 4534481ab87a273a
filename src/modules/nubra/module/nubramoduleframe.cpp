// CNubraModule's frame: its actions, menus, toolbars, tool buttons and the
// sixteen docks, what of them the active simulation shows and enables, and
// the view's context menu.
#include "modules/nubra/module/nubramodule.h"

#include "modules/nubra/docks/bcdatadock.h"
#include "modules/nubra/docks/bodydatadock.h"
#include "modules/nubra/docks/phantoms/cylinderdatadock.h"
#include "modules/nubra/docks/phantoms/ellipsedatadock.h"
#include "modules/nubra/docks/phantoms/ellipsoiddatadock.h"
#include "modules/nubra/docks/envelopedatadock.h"
#include "modules/nubra/docks/phantoms/fandatadock.h"
#include "modules/nubra/docks/forcingdatadock.h"
#include "modules/nubra/docks/formationdatadock.h"
#include "modules/nubra/docks/integratordatadock.h"
#include "modules/nubra/docks/logdatadock.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/docks/possibleforceoverlapdock.h"
#include "modules/nubra/docks/phantoms/regiondatadock.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "modules/nubra/docks/vertexdatadock.h"
#include "modules/nubra/docks/zonedatadock.h"
#include "selectables/selectablemanager.h"
#include "simulation/fileiconengine.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

// Clearing a list of action pointers does not delete the actions; it only drops this object's
// references to them.
CNubraModule::~CNubraModule()
{
    m_maskActionList.clear();
    m_maskNameList.clear();
    m_maskIconList.clear();
}

// The gate through which simulation ids become usable pointers. It gives null for an unknown id,
// another module's case or an object of a different class, so callers need a single test. Code
// that has run an event loop calls it again, since an earlier pointer may be stale.
CNubraSimulation* CNubraModule::ownSimulation(qint64 simulationId) const
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation || simulation->getModuleType() != getModuleType())
        return nullptr;
    return dynamic_cast<CNubraSimulation*>(simulation);
}

// Null when the active simulation belongs to another module, which the slots treat as nothing to
// do.
CNubraSimulation* CNubraModule::activeNubraSimulation()
{
    return ownSimulation(getActiveSimulationId());
}

// The list of actions that stay disabled whatever the mode or selection. It is built on each call
// from the current fields, and both initializeActions and refreshActions go through it, so adding
// an action here covers both.
QVector<QAction*> CNubraModule::unavailableActions() const
{
    QVector<QAction*> actions{m_pPossibleForceOverlapA, m_pSITA, m_pExportPartialInputFileA};
    // The Pressure Inlet entry of the boundary-condition list.
    if (m_bcActionList.size() > 8)
        actions.append(m_bcActionList.at(8));
    // Drops fields that hold no action, so callers can use each entry without testing it.
    actions.removeAll(nullptr);
    return actions;
}

// Compares the exact text, including trailing dots: "Solver..." is found, "Solver" is not. The
// first match wins, so texts within m_commandActionList should stay unique. Returns null when
// nothing matches.
QAction* CNubraModule::getCommandAction(const QString& text) const
{
    for (QAction* action : m_commandActionList)
        if (action->text() == text)
            return action;
    return nullptr;
}

// Has to run before the menus and toolbars are built, because those use the fields and lists
// filled here. m_pSurfaceA is assigned in the first row, and other methods test it to learn
// whether the actions exist.
void CNubraModule::initializeActions()
{
    // One table row per action. The field is a pointer to the member, so the loop can store the
    // new action there, and the slot is a member function without arguments. Rows in the later
    // tables leave columns empty that their loops do not read.
    struct SActionRow
    {
        QAction** field;
        const char* icon;
        const char* text;
        const char* toolTip;
        void (CNubraModule::*slot)();
    };
    const SActionRow rows[] = {
        {&m_pSurfaceA, ":/Icons/surface_new.png", "Surface", "Create surface", &CNubraModule::SlotCreateSurface},
        {&m_pCoordinateSurfaceA, ":/Icons/coordinatesurface_new.png", "Coordinate Surface",
         "Create coordinate surface", &CNubraModule::SlotCreateCoordinateSurface},
        {&m_pISOSurfaceA, ":/Icons/multiphase_new.png", "ISO Surface", "Create ISO surface",
         &CNubraModule::SlotCreateISOSurface},
        {&m_pStreamlineA, ":/Icons/Streamlines_new.png", "Streamlines", "Create Streamlines",
         &CNubraModule::SlotCreateStreamline},
        {&m_pVertexA, ":/Icons/vertex_new.png", "Vertex", "Create vertex", &CNubraModule::SlotCreateVertex},
        {&m_pExtremePointA, ":/Icons/extreme_new.png", "Extreme Point", "Create extreme point",
         &CNubraModule::SlotCreateExtremePoint},
        {&m_pEnvelopeA, ":/Icons/envelope_new.png", "Envelope", "Create envelope", &CNubraModule::SlotCreateEnvelope},
        {&m_pBodyA, ":/Icons/body_new.png", "Body", "Create body", &CNubraModule::SlotCreateBody},
        {&m_pFormationA, ":/Icons/formation_new.png", "Formation", "Create formation",
         &CNubraModule::SlotCreateFormation},
        {&m_pIntegratorA, ":/Icons/integrator_new.png", "Integrator", "Create integrator",
         &CNubraModule::SlotCreateIntegrator},
        {&m_pForceOverlapA, ":/Icons/forcing_new.png", "Force Overlap", "Create force overlap",
         &CNubraModule::SlotCreateForceOverlap},
    };
    // Creates the action, stores it in its member, connects it and registers it for lookup by
    // text. The connect needs the member to be assigned first.
    for (const SActionRow& row : rows) {
        *row.field = addAction(QString::fromLatin1(row.icon), QString::fromLatin1(row.text),
                               QString::fromLatin1(row.toolTip));
        connect(*row.field, &QAction::triggered, this, row.slot);
        m_commandActionList << *row.field;
    }
    // The icon name comes from the text in lower case, so "Region" uses ":/Icons/region.png"; a
    // renamed entry needs an icon to match. All five share one slot, and the connection passes
    // nothing but the sender to tell them apart.
    for (const char* name : {"Region", "Ellipse", "Ellipsoid", "Cylinder", "Fan"}) {
        const QString text = QString::fromLatin1(name);
        QAction* action = addAction(QStringLiteral(":/Icons/%1.png").arg(text.toLower()), text, QString());
        connect(action, &QAction::triggered, this, &CNubraModule::SlotCreatePhantom);
        m_phantomActionList << action;
        m_commandActionList << action;
    }
    // Order matters: unavailableActions picks "Pressure Inlet" by its index 8, counted from "Wall"
    // at 0. Inserting or moving an entry before it would disable a different condition unless that
    // index follows.
    for (const char* name :
         {"Wall", "Farfield", "Symmetry", "Axis", "Intake", "Periodic", "Emesh", "Omesh", "Pressure Inlet", "None"}) {
        QAction* action = addAction(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, &CNubraModule::SlotCreateBC);
        m_bcActionList << action;
        m_commandActionList << action;
    }
    // These rows take no tool tip, since the loop passes an empty one. The last row has a null
    // slot because its action is connected separately below.
    const SActionRow commands[] = {
        {&m_pModifyA, ":/Icons/edit.png", "Modify", "", &CNubraModule::SlotModify},
        {&m_pPossibleForceOverlapA, ":/Icons/force.png", "Possible Force Overlap...", "",
         &CNubraModule::SlotPossibleForceOverlap},
        {&m_pUnifyA, ":/Icons/unify.png", "Unify item data", "", &CNubraModule::SlotUnifyData},
        {&m_pSITA, ":/Icons/interpolation.png", "Solution Interpolation Tool...", "", &CNubraModule::SlotSIT},
        {&m_pSweepA, ":/Icons/InputFile.png", "Create Sweep Simulations...", "", &CNubraModule::SlotSweepSimulation},
        {&m_pSolverA, ":/Icons/solver.png", "Solver...", "", &CNubraModule::SlotSolver},
        {&m_pStartRunA, ":/Icons/start.ico", "Start Run...", "", &CNubraModule::SlotStartRun},
        {&m_pStopRunA, ":/Icons/stop.ico", "Stop Run", "", &CNubraModule::SlotStopRun},
        {&m_pInstructRunA, ":/Icons/cmd.png", "Run Instructions...", "", nullptr},
    };
    for (const SActionRow& row : commands) {
        *row.field = addAction(QString::fromLatin1(row.icon), QString::fromLatin1(row.text), QString());
        // Skips the connection for the run instructions, whose slot is called through a lambda
        // without arguments.
        if (row.slot)
            connect(*row.field, &QAction::triggered, this, row.slot);
        m_commandActionList << *row.field;
    }
    // Without instructions the slot asks for them.
    connect(m_pInstructRunA, &QAction::triggered, this, [this] { SlotInstructRun(); });
    // The show actions, in mask order; the main window connects them.
    const char* const masks[][2] = {
        {":/Icons/surface.ico", "Surfaces"},
        {":/Icons/coordinatesurface.png", "Coordinate Surfaces"},
        {":/Icons/multiphase.png", "ISO Surfaces"},
        {":/Icons/envelope.ico", "Envelopes"},
        {":/Icons/boundary.ico", "Boundary Conditions"},
        {":/Icons/phantom.png", "Phantoms"},
        {":/Icons/Face.ico", "Faces"},
        {":/Icons/zone.ico", "Zones"},
        {":/Icons/body.ico", "Bodies"},
        {":/Icons/formation.ico", "Formations"},
        {":/Icons/force.png", "Force Overlap"},
        {":/Icons/integrator.png", "Integrators"},
        {":/Icons/vertex.png", "Vertex"},
        {":/Icons/extreme.png", "Extreme Point"},
        {":/Icons/warning.png", "Warnings"},
        {":/Icons/cancel.png", "Errors"},
        {":/Icons/interp.jpeg", "Interpolation"},
        {":/Icons/overlap.png", "Polygon Overlap"},
        {":/Icons/log.png", "Log Files"},
        {":/Icons/Streamlines.png", "Streamline"},
    };
    // Emptied first, so that the positions in the list match the rows of the table above.
    m_maskActionList.clear();
    for (const auto& mask : masks) {
        QAction* action = addAction(QString::fromLatin1(mask[0]), QString::fromLatin1(mask[1]), QString());
        // Checkable because each one stands for a kind of item being shown or not, unlike the
        // commands, which just trigger.
        action->setCheckable(true);
        // This loop does not add them to m_commandActionList. "Vertex", "Extreme Point" and "Force
        // Overlap" also name create commands, and getCommandAction would otherwise have two
        // candidates.
        m_maskActionList << action;
    }
    // Import and export actions go into lists of their own and not into m_commandActionList.
    // "Plot3D..." and "Simulation..." occur in both tables, so a lookup by text could not tell
    // import from export.
    const SActionRow imports[] = {
        {&m_pImportPlot3DA, "", "Plot3D...", "", &CNubraModule::SlotImportPlot3D},
        {&m_pImportSimulationA, "", "Simulation...", "", &CNubraModule::SlotImportSimulation},
        {&m_pImportGlobalLogA, "", "Global.log...", "", &CNubraModule::SlotImportGlobalLog},
        {&m_pImportAnalyzeDispA, "", "Analyze Display...", "", &CNubraModule::SlotImportAnalyzeDisp},
    };
    for (const SActionRow& row : imports) {
        *row.field = addAction(QString::fromLatin1(row.text));
        connect(*row.field, &QAction::triggered, this, row.slot);
        m_importActionList << *row.field;
    }
    const SActionRow exports[] = {
        {&m_pExportPlot3DA, "", "Plot3D...", "", &CNubraModule::SlotExportPlot3D},
        {&m_pExportInputFileA, "", "Input File...", "", &CNubraModule::SlotExportInputFile},
        {&m_pExportPartialInputFileA, "", "Partial Input File...", "", &CNubraModule::SlotExportPartialInputFile},
        {&m_pExportSimulationA, "", "Simulation...", "", &CNubraModule::SlotExportSimulation},
    };
    for (const SActionRow& row : exports) {
        *row.field = addAction(QString::fromLatin1(row.text));
        connect(*row.field, &QAction::triggered, this, row.slot);
        m_exportActionList << *row.field;
    }
    // Comes last because the export action it covers is created only just above. refreshActions
    // disables the same set again after each pass over the enabled states.
    for (QAction* action : unavailableActions()) {
        action->setEnabled(false);
        action->setToolTip(QStringLiteral("Not available in this version"));
    }
}

// Arranges the actions that initializeActions created; the same action objects appear in menus,
// toolbars and the context menu, so enabling or hiding one takes effect in all of them.
void CNubraModule::initializeMenus()
{
    const QVector<QAction*> creators = {m_pBodyA,          m_pFormationA,    m_pEnvelopeA,     m_pSurfaceA,
                                        m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pStreamlineA, m_pForceOverlapA,
                                        m_pIntegratorA,    m_pVertexA,       m_pExtremePointA};
    QMenu* create = addMenu(QStringLiteral("Create"));
    // Kept in a member because getPopupMenu inserts this same submenu into the context menu.
    m_pBCMenu = create->addMenu(CFileIconEngine::icon(QStringLiteral(":/Icons/boundary.ico")),
                                QStringLiteral("Boundary Condition"));
    for (QAction* action : qAsConst(m_bcActionList))
        m_pBCMenu->addAction(action);
    // Shows the tool tip of the entry that is not available.
    m_pBCMenu->setToolTipsVisible(true);
    m_pPhantomMenu =
        create->addMenu(CFileIconEngine::icon(QStringLiteral(":/Icons/phantom.png")), QStringLiteral("Phantom"));
    for (QAction* action : qAsConst(m_phantomActionList))
        m_pPhantomMenu->addAction(action);
    for (QAction* action : creators)
        create->addAction(action);

    QMenu* tools = addMenu(QStringLiteral("Tools"));
    for (QAction* action : {m_pUnifyA, m_pPossibleForceOverlapA, m_pSITA, m_pSweepA})
        tools->addAction(action);
    // Lets the tool tips of the two unavailable tools in this menu be seen, which Qt menus do not
    // show by default.
    tools->setToolTipsVisible(true);

    QMenu* simulation = addMenu(QStringLiteral("Simulation"));
    simulation->addAction(m_pSolverA);
    simulation->addSeparator();
    for (QAction* action : {m_pStartRunA, m_pStopRunA, m_pInstructRunA})
        simulation->addAction(action);
}

void CNubraModule::initializeToolbars()
{
    QToolBar* create = addToolbar(QStringLiteral("Create Toolbar"), Qt::TopToolBarArea, QStringLiteral("Create"));
    // Each row ties a button member to the action list it drops down. The lists must already be
    // filled, as the entries are copied to the button once and later additions would not appear.
    struct SButtonRow
    {
        QToolButton** field;
        const char* toolTip;
        const char* statusTip;
        const char* icon;
        const QVector<QAction*>* actions;
    };
    const SButtonRow buttons[] = {
        {&m_pBCToolButton, "Define Boundary Condition", "Define selected face(s) as boundary condition",
         ":/Icons/boundary_new.png", &m_bcActionList},
        {&m_pPhantomToolButton, "Add Phantom", "Add phantom body", ":/Icons/phantom_new.png", &m_phantomActionList},
    };
    for (const SButtonRow& row : buttons) {
        QToolButton* button = addToolButton();
        button->setToolTip(QString::fromLatin1(row.toolTip));
        button->setStatusTip(QString::fromLatin1(row.statusTip));
        button->setIcon(CFileIconEngine::icon(QString::fromLatin1(row.icon)));
        // A click opens the list at once; the button has no action of its own to trigger.
        button->setPopupMode(QToolButton::InstantPopup);
        for (QAction* action : *row.actions)
            button->addAction(action);
        *row.field = button;
        (row.field == &m_pBCToolButton ? m_pBCToolButtonA : m_pPhantomToolButtonA) = create->addWidget(button);
    }
    // The same eleven creators as in the Create menu, again without the boundary conditions and
    // phantoms, which sit behind the two buttons. A new creator has to be added in both places.
    for (QAction* action : {m_pBodyA, m_pFormationA, m_pEnvelopeA, m_pSurfaceA, m_pCoordinateSurfaceA, m_pISOSurfaceA,
                            m_pStreamlineA, m_pForceOverlapA, m_pIntegratorA, m_pVertexA, m_pExtremePointA})
        create->addAction(action);

    QToolBar* run = addToolbar(QStringLiteral("Run Toolbar"), Qt::TopToolBarArea, QStringLiteral("Run"));
    run->addAction(m_pStopRunA);
    run->addAction(m_pStartRunA);
    run->addSeparator();
    run->addAction(m_pInstructRunA);
}

void CNubraModule::initializeDockWidgets()
{
    addDockWidget(new CBCDataDock(nullptr));
    addDockWidget(new CBodyDataDock(nullptr));
    addDockWidget(new CCylinderDataDock(nullptr));
    addDockWidget(new CEllipseDataDock(nullptr));
    addDockWidget(new CEllipsoidDataDock(nullptr));
    addDockWidget(new CEnvelopeDataDock(nullptr));
    addDockWidget(new CFanDataDock(nullptr));
    addDockWidget(new CForcingDataDock(nullptr));
    addDockWidget(new CFormationDataDock(nullptr));
    addDockWidget(new CIntegratorDataDock(nullptr));
    addDockWidget(new CLogDataDock(nullptr));
    addDockWidget(new CPossibleForceOverlapDock(nullptr));
    addDockWidget(new CRegionDataDock(nullptr));
    addDockWidget(new CVertexDataDock(nullptr));
    addDockWidget(new CZoneDataDock(nullptr));
    // The only dock whose pointer is kept here, so the module can reach it later; the others are
    // just handed to addDockWidget.
    m_pSolverDataDock = new CSolverDataDock(nullptr);
    addDockWidget(m_pSolverDataDock);
}

// Settles what is visible, while refreshActions settles what is enabled. It works by showing
// everything first and then hiding what the mode does not use, so the blanket loops must stay
// ahead of the specific ones.
void CNubraModule::showWidgets(qint64 simulationId)
{
    CNubraSimulation* simulation = ownSimulation(simulationId);
    // Covers both a case of another module and a call made before initializeActions has created
    // the actions.
    if (!simulation || !m_pSurfaceA) {
        hideWidgets();
        return;
    }
    // Any mode other than 0 counts as analysed, the same split that canRefreshSimulation uses.
    const bool analysed = simulation->getOpenMode() != 0;
    for (QMenu* menu : qAsConst(m_menuList)) {
        menu->menuAction()->setVisible(true);
        menu->update();
    }
    for (QToolBar* toolbar : qAsConst(m_toolbarList))
        toolbar->setVisible(true);
    for (const QVector<QAction*>* list :
         {&m_toolbarToggleActionList, &m_importActionList, &m_exportActionList, &m_actionList})
        for (QAction* action : *list)
            action->setVisible(true);
    // Narrows the show actions to those the module names for this simulation; a mask missing from
    // that list is hidden again after the pass above.
    const QVector<QAction*> visible = getMaskVisibleActionList(simulationId);
    for (QAction* mask : qAsConst(m_maskActionList))
        mask->setVisible(visible.contains(mask));
    // These three work on a computed solution and appear only for an analysed run, while the
    // creators in the loop further down appear only for an editable case. For a run in mode 2,
    // "ISO Surface" shows and "Body" does not.
    for (QAction* action : {m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA})
        action->setVisible(analysed);
    m_pStreamlineA->setVisible(true);
    for (QAction* action : {m_pBodyA, m_pEnvelopeA, m_pFormationA, m_pIntegratorA, m_pForceOverlapA})
        action->setVisible(!analysed);
    // A tool button shows through the toolbar action that holds it.
    for (QAction* holder : {m_pBCToolButtonA, m_pPhantomToolButtonA})
        holder->setVisible(!analysed);
}

// Changes the look of the start action only; its enabled state is set in refreshActions.
void CNubraModule::setRunIcon(bool running)
{
    m_pStartRunA->setIcon(QIcon(running ? QStringLiteral(":/Icons/running.png") : QStringLiteral(":/Icons/start.ico")));
}

// Recomputes the enabled states from the open mode, the selection in the given view and whether a
// run is active. It keeps no state between calls, so it has to be called again after any of these
// change.
void CNubraModule::refreshActions(qint64 viewId, qint64 simulationId)
{
    CNubraSimulation* simulation = ownSimulation(simulationId);
    if (!simulation || !m_pSurfaceA) {
        hideWidgets();
        return;
    }
    const bool editable = simulation->getOpenMode() == 0;
    const QVector<ISelectable*> selected = SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1);
    const QVector<qint64> kinds = SelectableManager()->getSelectableMaskList(selected);
    const bool running = simulation->getIsRunning();
    const bool oneKind = kinds.size() == 1;
    // Stays 0 when the list has no kind or several. With kinds 16 and 64 selected together, kind
    // is 0 and every test for a particular kind below fails.
    const qint64 kind = oneKind ? kinds.first() : 0;
    // The three kinds that surfaces, force overlaps and boundary conditions accept. A mixture of
    // them does not count, since oneKind must hold too.
    const bool faceKind = oneKind && (kind == 16 || kind == 128 || kind == 64);

    // Depends on the selection alone, so surfaces can be created in an analysed run as well.
    m_pSurfaceA->setEnabled(faceKind);
    for (QAction* action : {m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA})
        action->setEnabled(!editable);
    m_pStreamlineA->setEnabled(true);
    m_pSolverA->setEnabled(true);
    // Narrower than faceKind: of its three kinds only 128 will do.
    m_pEnvelopeA->setEnabled(editable && kind == 128);
    for (QAction* action : {m_pBodyA, m_pFormationA, m_pIntegratorA})
        action->setEnabled(editable);
    // Takes exactly two selected objects of one shared kind. Two of kind 64 enable it; a 16 with a
    // 64, or three of kind 64, do not.
    m_pForceOverlapA->setEnabled(editable && faceKind && selected.size() == 2);
    for (QAction* action : qAsConst(m_phantomActionList))
        action->setEnabled(editable);
    for (QAction* action : qAsConst(m_bcActionList))
        action->setEnabled(editable && faceKind);
    // The button is disabled together with its entries, otherwise it would open a list in which
    // nothing can be chosen.
    m_pBCToolButton->setEnabled(editable && faceKind);
    m_pPhantomToolButton->setEnabled(editable);
    // The simulation itself decides this for the view, independently of the mode test used for
    // most other actions.
    m_pModifyA->setEnabled(simulation->canEditSelected(viewId));
    for (QAction* action : {m_pPossibleForceOverlapA, m_pSITA, m_pSweepA})
        action->setEnabled(editable);
    // Needs a single selected object, of kind 128, 256 or 512. The kinds 16 and 64 that pass
    // faceKind are not accepted here.
    m_pUnifyA->setEnabled(editable && selected.size() == 1 && (kind == 128 || kind == 256 || kind == 512));
    m_pStartRunA->setEnabled(editable);
    // Stopping and instructing need an active run. Starting is not blocked while one is active;
    // only its icon changes, through setRunIcon below.
    m_pStopRunA->setEnabled(editable && running);
    m_pInstructRunA->setEnabled(editable && running);
    // The Plot3D export and the analyze display import are not in this list, so their enabled
    // state is left as it was.
    for (QAction* action : {m_pImportPlot3DA, m_pImportSimulationA, m_pImportGlobalLogA, m_pExportInputFileA,
                            m_pExportPartialInputFileA, m_pExportSimulationA})
        action->setEnabled(editable);
    // Must follow all the loops above. In an editable case they have just enabled several of these
    // actions again, such as the interpolation tool and, with one face kind selected, "Pressure
    // Inlet".
    for (QAction* action : unavailableActions())
        action->setEnabled(false);
    setRunIcon(running);
}

// Builds on the enabled states last set by refreshActions, so that should have run for the same
// simulation and view before the menu is filled.
void CNubraModule::getPopupMenu(QMenu& menu, qint64 simulationId)
{
    if (!SimulationManager()->getSimulation(simulationId) || !m_pModifyA)
        return;
    menu.addAction(m_pModifyA);
    menu.addSeparator();
    // Left out completely when disabled, each followed by its own separator so that no empty
    // section remains. The entries further down are added regardless and appear greyed when
    // disabled.
    for (QAction* optional : {m_pUnifyA, m_pBodyA}) {
        if (optional->isEnabled()) {
            menu.addAction(optional);
            menu.addSeparator();
        }
    }
    // The submenu is shared with the Create menu and remains owned there; QMenu::addMenu does not
    // take over a menu passed to it.
    menu.addMenu(m_pBCMenu);
    for (QAction* action : {m_pEnvelopeA, m_pSurfaceA, m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pIntegratorA,
                            m_pStreamlineA, m_pVertexA, m_pExtremePointA})
        menu.addAction(action);
    menu.addSeparator();
}
