// COglViewer: the headline, split menus, flags, signal relays and camera
// forms of a 3D pane.
#include "views/oglviewer.h"

#include "core/namelists.h"
#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "simulation/jsonconversion.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "views/internal/viewsresources.h"
#include "views/opengldrawer.h"

#include "ui_oglviewer.h"

#include <QDataStream>
#include <QIcon>
#include <QJsonArray>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace
{
// Besides the headline of the active pane, this style also dresses both split menus and their
// submenus, whatever state the pane is in.
const QString kActiveStyle = QStringLiteral(
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dddddd, stop: 1 #8aafee);");
const QString kInactiveStyle = QStringLiteral(
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dddddd, stop: 1 #ededed);");

// The number of analysis item types a split menu offers.
constexpr int kPlotterTypes = 8;
// The analysis item type of "Time History".
constexpr int kTimeHistory = 6;

// A NaN or an infinity in one component is enough to reject the point.
bool finitePoint(const DVector3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Gives the position of the action in the list, or -1 when it is absent. SlotPlotterSplit relies
// on -1 being lower than every real position.
int indexIn(const std::vector<QAction*>& actions, const QObject* action)
{
    const auto found = std::find(actions.begin(), actions.end(), action);
    return found == actions.end() ? -1 : int(found - actions.begin());
}
} // namespace

// The ids and the active flag are stored before initializeData() runs, because it reads them to
// label the pane, to number the drawer and to style the headline.
COglViewer::COglViewer(qint64 viewId, qint64 viewIndex, qint64 nameId, bool active, QGLWidget*, QWidget* parent)
    : QWidget(parent), ui(new Ui::COglViewer)
{
    // Queued connections can only carry argument types that the meta-object system knows by name.
    // Registering them again for each further pane does no harm.
    qRegisterMetaType<ViewSplit_e>("ViewSplit_e");
    qRegisterMetaType<Qt::Orientation>("Qt::Orientation");
    qRegisterMetaType<CameraOperator_e>("CameraOperator_e");
    qRegisterMetaType<SCameraOperator>("SCameraOperator");
    qRegisterMetaType<OglMouseMode_e>("OglMouseMode_e");
    qRegisterMetaType<DVector3D>("DVector3D");
    qRegisterMetaType<IVector3D>("IVector3D");
    registerViewsResources();
    ui->setupUi(this);
    FontScaling().updateFont(this, false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_nViewId = viewId;
    m_nViewIndex = viewIndex;
    m_nNameId = nameId;
    m_bActive = active;
    ui->m_pActiveWindowMarker->setVisible(active);
    ui->m_pFrame->setLineWidth(active ? 3 : 0);
    initializeData();
}

COglViewer::~COglViewer()
{
    // The menus have no parent widget; their submenus and plotter actions
    // are their children.
    delete m_pSplitHMenu;
    delete m_pSplitVMenu;
    // This frees only the struct of pointers; the widgets it points to are children of this pane
    // and go with the QWidget destructor.
    delete ui;
}

void COglViewer::initializeData()
{
    m_bLinked = true;
    m_bExpanded = false;
    ui->m_pViewName->setText(QString::number(m_nNameId));

    // The drawer is created without a parent and gets one when the layout takes it in below. It
    // has to exist before setActive() and connectOglDrawer() are called, since both dereference
    // it.
    m_pOglDrawer = new COpenGLDrawer();
    m_pOglDrawer->m_nViewId = m_nViewId;
    ui->m_pFrameGridLayout->removeWidget(ui->m_pHeadlineFrame);
    ui->m_pFrameGridLayout->addWidget(ui->m_pHeadlineFrame, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    ui->m_pFrameGridLayout->addWidget(m_pOglDrawer, 1, 0);
    // stackUnder() works only between siblings, so it has to follow the addWidget() calls that put
    // both widgets under the same parent.
    m_pOglDrawer->stackUnder(ui->m_pHeadlineFrame);
    // Spare height goes to the drawer's row, so the headline above it doesn't grow with the pane.
    ui->m_pFrameGridLayout->setRowStretch(1, 1);

    // The tool buttons open their menu on a press and draw no arrow.
    for (QToolButton* button : {ui->m_pSplitHB, ui->m_pSplitVB})
        button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));

    m_pSplitHMenu = buildSplitMenu({ui->actionHEmpty, ui->actionHInstance, ui->actionHCopy}, m_listPlotterHActions);
    ui->m_pSplitHB->setMenu(m_pSplitHMenu);
    m_pSplitVMenu = buildSplitMenu({ui->actionVEmpty, ui->actionVInstance, ui->actionVCopy}, m_listPlotterVActions);
    ui->m_pSplitVB->setMenu(m_pSplitVMenu);

    setActive(m_bActive, false);
    connectOglDrawer(true);
}

// Builds one split menu and fills plotterActions so that the position of an action equals its
// analysis item type. The menu has no parent, so the caller owns it; the destructor deletes both.
QMenu* COglViewer::buildSplitMenu(const QList<QAction*>& splitActions, std::vector<QAction*>& plotterActions)
{
    auto* menu = new QMenu();
    menu->setStyleSheet(kActiveStyle);
    // addActions() doesn't take ownership: these actions belong to the form and outlive the menu.
    menu->addActions(splitActions);
    const QStringList categories = getAnalyzeCategoryNameList();
    QVector<QMenu*> submenus;
    for (int c = 0; c < 2; ++c) {
        // value() yields an empty text when the name list is too short, where indexing would be
        // out of bounds.
        QMenu* submenu = menu->addMenu(getAnalyzeCategoryIcon(c), categories.value(c));
        submenu->setStyleSheet(kActiveStyle);
        submenus.append(submenu);
    }
    const QStringList names = getAnalyzeItemNameList();
    plotterActions.clear();
    for (int i = 0; i < kPlotterTypes; ++i) {
        const qint64 category = getAnalyzeItemCategory(i);
        // Only categories 0 and 1 have a submenu; an item with any other category, such as -1 or
        // 2, lands directly in the top menu.
        QMenu* target = category >= 0 && category < submenus.size() ? submenus[int(category)] : menu;
        QAction* action = target->addAction(getAnalyzeItemIcon(i), names.value(i));
        connect(action, &QAction::triggered, this, &COglViewer::SlotPlotterSplit);
        // Append exactly one action per type and in order: SlotPlotterSplit sends the position on
        // as the type, and the time history entry is looked up by its position.
        plotterActions.push_back(action);
    }
    // The enabled state is worked out afresh each time the menu opens, so nothing here has to
    // follow changes of the simulation.
    connect(menu, &QMenu::aboutToShow, this, &COglViewer::SlotUpdateTimeHistoryEnabled);
    return menu;
}

// ---- Flags --------------------------------------------------------------------

void COglViewer::setId(qint64 viewId)
{
    m_nViewId = viewId;
    // The drawer keeps its own copy of the view id, so both must change together.
    m_pOglDrawer->m_nViewId = viewId;
}

void COglViewer::setNameId(qint64 nameId)
{
    m_nNameId = nameId;
    ui->m_pViewName->setText(QString::number(nameId));
}

// With styleOnly the headline, the frame width and m_bActive still change, but the marker and the
// drawer's own active flag stay as they were.
void COglViewer::setActive(bool active, bool styleOnly)
{
    m_bActive = active;
    ui->m_pHeadlineFrame->setStyleSheet(active ? kActiveStyle : kInactiveStyle);
    ui->m_pFrame->setLineWidth(active ? 3 : 0);
    if (!styleOnly) {
        ui->m_pActiveWindowMarker->setVisible(active);
        m_pOglDrawer->m_bActive = active;
    }
}

// The flag holds back only camera changes going out, in SlotCameraChangeOut; SignalCameraChangeIn
// reaches the drawer without a check here.
void COglViewer::setLink(bool link)
{
    m_bLinked = link;
    ui->m_pLinkViewB->setIcon(QIcon(link ? QStringLiteral(":/Icons/link.ico") : QStringLiteral(":/Icons/unlink.ico")));
}

void COglViewer::toggleExpand()
{
    m_bExpanded = !m_bExpanded;
    // The icon shows what the next click will do, so an expanded pane gets the collapse icon.
    ui->m_pExpandViewB->setIcon(QIcon(m_bExpanded ? QStringLiteral(":/Icons/collapsewindow.ico")
                                                   : QStringLiteral(":/Icons/expandwindow.ico")));
    emit SignalExpand(m_nViewIndex, m_bExpanded);
}

// ---- Relays -------------------------------------------------------------------

void COglViewer::connectOglDrawer(bool connectIt)
{
    COpenGLDrawer* d = m_pOglDrawer;
    if (connectIt) {
        // UniqueConnection makes a repeated connectOglDrawer(true) harmless, where plain
        // connections would deliver each signal twice. A connection added here needs its
        // counterpart in the other branch.
        connect(d, &COpenGLDrawer::SignalCameraChange, this, &COglViewer::SlotCameraChangeOut, Qt::UniqueConnection);
        connect(this, &COglViewer::SignalCameraChangeIn, d, &COpenGLDrawer::SlotCameraChange, Qt::UniqueConnection);
        connect(d, &COpenGLDrawer::SignalActivated, this, &COglViewer::SlotActivated, Qt::UniqueConnection);
        connect(d, &COpenGLDrawer::SignalMode, this, &COglViewer::SignalModeOut, Qt::UniqueConnection);
        connect(this, &COglViewer::SignalModeIn, d, &COpenGLDrawer::SlotMode, Qt::UniqueConnection);
        connect(d, &COpenGLDrawer::SignalPopupMenu, this, &COglViewer::SignalPopupMenu, Qt::UniqueConnection);
        connect(d, &COpenGLDrawer::SignalPointSelected, this, &COglViewer::SignalPointSelected,
                Qt::UniqueConnection);
    } else {
        // Each pair is named in full, so other connections between the pane and the drawer
        // survive.
        disconnect(d, &COpenGLDrawer::SignalCameraChange, this, &COglViewer::SlotCameraChangeOut);
        disconnect(this, &COglViewer::SignalCameraChangeIn, d, &COpenGLDrawer::SlotCameraChange);
        disconnect(d, &COpenGLDrawer::SignalActivated, this, &COglViewer::SlotActivated);
        disconnect(d, &COpenGLDrawer::SignalMode, this, &COglViewer::SignalModeOut);
        disconnect(this, &COglViewer::SignalModeIn, d, &COpenGLDrawer::SlotMode);
        disconnect(d, &COpenGLDrawer::SignalPopupMenu, this, &COglViewer::SignalPopupMenu);
        disconnect(d, &COpenGLDrawer::SignalPointSelected, this, &COglViewer::SignalPointSelected);
    }
}

void COglViewer::SlotCameraChangeOut(CameraOperator_e eCameraOperator, SCameraOperator sOperator)
{
    if (m_bLinked)
        emit SignalCameraChangeOut(m_nViewIndex, eCameraOperator, sOperator);
}

void COglViewer::SlotActivated() { emit SignalActivated(m_nViewIndex); }

void COglViewer::SlotPlotterSplit()
{
    // sender() is null when the slot is called directly rather than by a signal; both searches
    // then give -1 and nothing is emitted.
    const QObject* action = sender();
    const int h = indexIn(m_listPlotterHActions, action);
    const int v = indexIn(m_listPlotterVActions, action);
    // An action is in one list at most, so the larger index is the type. The third action of the
    // horizontal menu gives h = 2, v = -1 and type 2, split horizontally.
    const int type = std::max(h, v);
    if (type < 0)
        return;
    emit SignalSplit(m_nViewIndex, h >= 0 ? Qt::Horizontal : Qt::Vertical, VIEW_SPLIT_PLOTTER, type);
}

void COglViewer::SlotUpdateTimeHistoryEnabled()
{
    const ISimulation* simulation =
        SimulationManager()->getSimulation(SimulationManager()->getActiveSimulationId(m_nViewId));
    // A time history needs at least two time codes; without an active simulation the entry is
    // disabled too.
    const bool enabled = simulation && simulation->getTimeCodeCount() > 1;
    // Opening either menu updates the entry in both.
    for (std::vector<QAction*>* list : {&m_listPlotterHActions, &m_listPlotterVActions})
        if (list->size() > size_t(kTimeHistory))
            (*list)[kTimeHistory]->setEnabled(enabled);
}

// ---- Form handlers -------------------------------------------------------------

void COglViewer::on_m_pLinkViewB_clicked() { setLink(!m_bLinked); }
// The form handlers are connected by name in setupUi(), following the on_object_signal pattern, so
// renaming a widget, an action or a handler silently breaks the link.
void COglViewer::on_m_pExpandViewB_clicked() { toggleExpand(); }
// The pane doesn't close itself; it only reports its index to whoever listens.
void COglViewer::on_m_pCloseViewB_clicked() { emit SignalClose(m_nViewIndex); }
// The last argument carries an analysis item type for plotter splits only; the other kinds pass 0.
void COglViewer::on_actionHEmpty_triggered() { emit SignalSplit(m_nViewIndex, Qt::Horizontal, VIEW_SPLIT_EMPTY, 0); }
void COglViewer::on_actionVEmpty_triggered() { emit SignalSplit(m_nViewIndex, Qt::Vertical, VIEW_SPLIT_EMPTY, 0); }
void COglViewer::on_actionHInstance_triggered()
{
    emit SignalSplit(m_nViewIndex, Qt::Horizontal, VIEW_SPLIT_INSTANCE, 0);
}
void COglViewer::on_actionVInstance_triggered()
{
    emit SignalSplit(m_nViewIndex, Qt::Vertical, VIEW_SPLIT_INSTANCE, 0);
}
void COglViewer::on_actionHCopy_triggered() { emit SignalSplit(m_nViewIndex, Qt::Horizontal, VIEW_SPLIT_COPY, 0); }
void COglViewer::on_actionVCopy_triggered() { emit SignalSplit(m_nViewIndex, Qt::Vertical, VIEW_SPLIT_COPY, 0); }

// ---- Camera forms ----------------------------------------------------------------

SCamera COglViewer::getCamera() const { return m_pOglDrawer->getCamera(); }

void COglViewer::setCamera(const SCamera& camera, qint64 fitMode) { m_pOglDrawer->setCamera(camera, fitMode); }

QByteArray COglViewer::saveToByteArray() const
{
    return writeViewerPaneBytes(getCamera(), m_pOglDrawer->m_vRotationPivot);
}

bool COglViewer::loadFromByteArray(QByteArray bytes)
{
    SCamera camera;
    DVector3D pivot;
    // Both values are read into locals first, so bytes that can't be read leave the camera and the
    // pivot untouched.
    if (!readViewerPaneBytes(bytes, camera, pivot))
        return false;
    m_pOglDrawer->setCamera(camera, COpenGLDrawer::kFitWholeBox);
    m_pOglDrawer->m_vRotationPivot = pivot;
    return true;
}

QJsonObject COglViewer::saveToJson() const
{
    // The two keys must match those that loadFromJson looks up.
    return QJsonObject{{QStringLiteral("camera"), getCamera().toJson()},
                       {QStringLiteral("rotationPoint"), vectorToJsonArray(m_pOglDrawer->m_vRotationPivot)}};
}

// Either key may be missing, and its part of the view then stays as it is; an empty object changes
// nothing and still returns true.
bool COglViewer::loadFromJson(const QJsonObject& json)
{
    const bool hasCamera = json.contains(QLatin1String("camera"));
    const bool hasPivot = json.contains(QLatin1String("rotationPoint"));
    const SCamera camera = SCamera::fromJson(json.value(QLatin1String("camera")).toObject());
    const DVector3D pivot = jsonArrayToVector(json.value(QLatin1String("rotationPoint")).toArray());
    // Everything is checked before anything is applied: a usable camera next to a pivot that isn't
    // finite is refused as a whole. The values parsed for a missing key are ignored.
    if ((hasCamera && !camera.isUsable()) || (hasPivot && !finitePoint(pivot)))
        return false;
    if (hasCamera)
        m_pOglDrawer->setCamera(camera, COpenGLDrawer::kFitWholeBox);
    if (hasPivot)
        m_pOglDrawer->m_vRotationPivot = pivot;
    return true;
}
