// CStreamlineDataDock: the frame (building, binding, refresh, hiding,
// shortcuts), the seed list (table, entry row, cell edits, clipboard, checks
// against the flow cells) and the integration settings and start.
#include "docks/streamlinedatadock.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/messageboxes.h"
#include "docks/internal/docksresources.h"
#include "docks/internal/streamlinedockform.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "render/curvedrawable.h"
#include "render/multilinedrawable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "selectables/surfaceselectable.h"
#include "simulation/drawablemanager.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace streamlinedock {

// Binds the dock to a double-clicked streamline and lets the widgets edit its seeds and
// integration settings. The binding is a set of ids in m_ViewId, m_SimulationId and
// m_StreamlineId, from which getStreamline looks the object up anew, so handlers have to expect
// null. Seed input goes from text to numbers, through a check against the flow cells where the
// grid is structured, into a change wrapped by asAction; refreshSeedTable then rebuilds the table
// from the streamline. m_bUpdating and blocked signals keep the dock's own filling of widgets from
// being taken for user edits. The widgets have to be built before a streamline is bound.
constexpr qint64 kStreamlineDockMask = 5;
constexpr int kSearchRadius = 5;
constexpr int kReportLines = 20;
// The three keys name parameters stored on the streamline. Their defaults, 0, 20000 and 5, are
// repeated where the values are read and where they are written, and have to agree there.
const QString kDirectionKey = QStringLiteral("IntegratorDirection");
const QString kMaxStepsKey = QStringLiteral("MaxSteps");
const QString kStepsPerCellKey = QStringLiteral("StepsPerCell");
// Fills the (I,J,K) cell of a seed that no zone holds. The message in on_m_pIntegrateB_clicked
// quotes the same dash, so the two change together.
const QString kNoCell = QStringLiteral("\u2014");

QString number6(double value)
{
    // Six significant digits: 1234.5678 becomes 1234.57 and 0.00001234 becomes 1.234e-05.
    // copySelectedSeeds formats with 17 digits instead, because its text has to give the same
    // double back.
    return QString::number(value, 'g', 6);
}

QString pointText(const DVector3D& p)
{
    // The table shows this form and onSeedTableCellChanged parses it back after removing the
    // parentheses, so the comma has to stay a separator that extractPoint is called with.
    return QStringLiteral("(%1, %2, %3)").arg(number6(p.x), number6(p.y), number6(p.z));
}

// The report lines of a message: the first twenty, then how many more.
QString reportList(const QStringList& lines)
{
    QString text;
    for (int n = 0; n < std::min<int>(kReportLines, lines.size()); ++n)
        text += lines[n] + QStringLiteral("\n");
    // With 25 lines the text holds the first 20 and then "and 5 more", which keeps a message box
    // for a long seed list at a readable height.
    if (lines.size() > kReportLines)
        text += QStringLiteral("  \u2026 and %1 more\n").arg(lines.size() - kReportLines);
    return text;
}

// A question with Yes and No (or Cancel), the latter the default; true for Yes.
bool ask(QWidget* parent, IDocumentGui::Icon_e icon, const QString& title, const QString& text, const QString& info,
         bool cancel)
{
    return CMessageBoxes::ask(
        IDocumentGui::SQuestion{icon, title, text, info, cancel, IDocumentGui::DEFAULT_NO, parent});
}

void tell(QWidget* parent, IDocumentGui::Icon_e icon, const QString& title, const QString& text)
{
    CMessageBoxes::gui().showMessage(icon, title, text, parent);
}

QTableWidgetItem* seedCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    // The tooltip repeats the text for columns too narrow to show it. The table owns the item once
    // setItem has taken it.
    item->setToolTip(text);
    return item;
}

} // namespace streamlinedock

using namespace streamlinedock;

// ---- Construction ------------------------------------------------------------

CStreamlineDataDock::CStreamlineDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    registerDocksResources();
    CStreamlineDockForm::setupDock(this);
    setWindowTitle(QStringLiteral("Streamlines: Not Selected"));
    // Created here and not with the widgets, since hideDock and the destructor use the timer
    // without testing it, even when the widgets were not built.
    m_pAnimTimer = new QTimer(this);
    connect(m_pAnimTimer, &QTimer::timeout, this, &CStreamlineDataDock::SlotAnimTimerUpdate);
    connect(SelectableManager(), &CSelectableManager::SignalSelectionChanged, this,
            &CStreamlineDataDock::SlotSelectionChanged);
    setupWidgets();
}

void CStreamlineDataDock::createWidgets()
{
    ui.reset(new CStreamlineDockForm);
    ui->setupUi(this);
    ui->m_pAddSeedB->setDefault(false);
    // Connects slots named on_<object>_<signal> to the child objects of that name, so it has to
    // follow setupUi, which creates the children. Renaming a widget or a slot breaks its link
    // without a compile error.
    QMetaObject::connectSlotsByName(this);
    FontScaling().updateFont(this, false);
    initializeData();
    setupShortcut();

    QTableWidget* table = ui->m_pSeedTable;
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // cellChanged also fires when code sets an item. refreshSeedTable therefore blocks the table's
    // signals while it fills rows; otherwise filling the table would count as editing it.
    connect(table, &QTableWidget::cellChanged, this, &CStreamlineDataDock::onSeedTableCellChanged);
    connect(table, &QTableWidget::itemSelectionChanged, this, &CStreamlineDataDock::onSeedTableSelectionChanged);

    connect(ui->stackedWidget, &QStackedWidget::currentChanged, this, [this](int) { applyPageHeight(); });
    // The first page is already current, so no currentChanged signal will size it.
    applyPageHeight();
}

CStreamlineDataDock::~CStreamlineDataDock()
{
    m_pAnimTimer->stop();
    m_pAnimTimer->deleteLater();
    destroyPreviewSelectables();
    if (m_pPreviewCurve) {
        // The manager has to let go of the curve before it is deleted, or it would keep a dangling
        // pointer.
        DrawableManager()->removeDrawable(m_pPreviewCurve);
        delete m_pPreviewCurve;
        m_pPreviewCurve = nullptr;
    }
}

// Sets the start state once per dock. A second call would create another preview curve over the
// pointer to the first and connect the plane combo again, so refreshing belongs in updateData.
void CStreamlineDataDock::initializeData()
{
    ui->stackedWidget->setCurrentIndex(0);
    ui->m_pChoosePlaneCB->setCurrentIndex(0);
    ui->m_pCPZoneCB->setCurrentIndex(0);
    ui->m_pCPConstantDirectionCB->setCurrentIndex(0);
    m_StreamlineId = -1;
    m_ViewId = -1;
    m_SimulationId = -1;

    m_pPreviewCurve = new CCurveDrawable(QVector<DVector3D>(), -1, -1, -1);
    m_pPreviewCurve->setVisible(false);
    m_pPreviewCurve->setWireframeColor(QColor(Qt::yellow));
    m_pPreviewCurve->setLineThickness(
        double(float(Preferences()->getParameterDouble(QStringLiteral("Display.LineThickness"), 2.0))));
    m_pCoordSurfacePreview = nullptr;
    m_pCompPlanePreview = nullptr;
    m_CompPlanePreviewZoneId = -1;

    // clearData clears the flag itself before it returns, so the assignment after it merely
    // confirms the state.
    m_bUpdating = true;
    clearData();
    m_bUpdating = false;

    m_RectMRange = m_RectNRange = m_RectConstRange = QPointF(0, 0);
    m_CPIncrement = IVector3D(-1, -1, -1);
    m_CPIJKMin = m_CPIJKMax = IVector3D(1, 1, 1);
    m_SSXYZMin = m_SSXYZMax = DVector3D(0, 0, 0);

    // Connected after the combos were reset above, so those resets do not run these handlers. Qt
    // calls slots in the order of connection: labels and rectangle are set for the new plane
    // first, then the range is refreshed, and the drawing comes last and uses both.
    connect(ui->m_pChoosePlaneCB, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        relabelRectanglePlane(index);
        initializeRectangle();
    });
    connect(ui->m_pChoosePlaneCB, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { refreshRange(); });
    connect(ui->m_pChoosePlaneCB, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { drawRectangle(); });
}

void CStreamlineDataDock::setupShortcut()
{
    for (QPushButton* button : {ui->m_pSegmentAddSeeds, ui->m_pTubeAddSeedsB, ui->m_pRectangeAddSeedsB})
        connect(button, &QPushButton::clicked, this, &CStreamlineDataDock::switchWidget);
    // Return in a count field does two things in connection order: the dock goes back to its first
    // page, then the add handler creates the seeds.
    const auto returnAdds = [this](QLineEdit* edit, void (CStreamlineDataDock::*add)()) {
        connect(edit, &QLineEdit::returnPressed, this, &CStreamlineDataDock::switchWidget);
        connect(edit, &QLineEdit::returnPressed, this, add);
    };
    returnAdds(ui->m_pSegment_SeedingCountE, &CStreamlineDataDock::on_m_pSegmentAddSeeds_clicked);
    returnAdds(ui->m_pSeedsPerTubeE, &CStreamlineDataDock::on_m_pTubeAddSeedsB_clicked);
    returnAdds(ui->m_pRectangleNColsE, &CStreamlineDataDock::on_m_pRectangeAddSeedsB_clicked);
    connect(ui->m_pAddPointE, &QLineEdit::returnPressed, this, &CStreamlineDataDock::on_m_pAddSeedB_clicked);
    connect(ui->m_pAddPointIJK_E, &QLineEdit::returnPressed, this, &CStreamlineDataDock::on_m_pAddSeedB_clicked);

    const auto shortcut = [this](QKeySequence::StandardKey key, void (CStreamlineDataDock::*handler)()) {
        auto* s = new QShortcut(QKeySequence(key), ui->m_pSeedTable);
        // The shortcut works while the table itself has the focus. In a line edit or an open cell
        // editor, copy, cut and paste keep their usual meaning for text.
        s->setContext(Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, handler);
    };
    shortcut(QKeySequence::Copy, &CStreamlineDataDock::copySelectedSeeds);
    shortcut(QKeySequence::Paste, &CStreamlineDataDock::pasteSeedsFromClipboard);
    shortcut(QKeySequence::Cut, &CStreamlineDataDock::cutSelectedSeeds);
    // Installed on the application, so the dock's eventFilter is called for events of other
    // objects too and has to pass on what it does not handle.
    qApp->installEventFilter(this);
}

// ---- Frame ---------------------------------------------------------------------

void CStreamlineDataDock::handleMimeData(qint64, const QMimeData*) {}

// Looks the streamline up by its ids at each call, so one deleted in the meantime is not reached
// through a stale pointer. Returns null when nothing is bound or when the object found is not a
// streamline. A message box runs an event loop, so callers that show one and go on should fetch
// the streamline again, as on_m_pIntegrateB_clicked does.
CStreamlineSelectable* CStreamlineDataDock::getStreamline() const
{
    if (m_StreamlineId == -1)
        return nullptr;
    return dynamic_cast<CStreamlineSelectable*>(
        SelectableManager()->getSelectable(m_ViewId, m_SimulationId, m_StreamlineId));
}

ISimulation* CStreamlineDataDock::boundSimulation() const
{
    return m_SimulationId == -1 ? nullptr : SimulationManager()->getSimulation(m_SimulationId);
}

void CStreamlineDataDock::refreshTitle()
{
    setWindowTitle(QStringLiteral("Modify Streamline"));
}

// Leaves m_bUpdating false on return, whatever it was before. A caller that still needs the flag
// has to set it again.
void CStreamlineDataDock::clearData()
{
    m_bUpdating = true;
    ui->m_pSeedTable->clearContents();
    ui->m_pSeedTable->setRowCount(0);
    setWindowTitle(QStringLiteral("Streamlines: Not Selected"));
    m_bUpdating = false;
    update();
}

void CStreamlineDataDock::enablePanel(bool enable)
{
    // The element type is spelled out because the widgets have different classes, for which a
    // plain braced list could not be deduced.
    for (QWidget* widget : std::initializer_list<QWidget*>{ui->m_pCloseB, ui->m_pSeedMethodCB, ui->m_pShowSeedsCB,
                                                           ui->m_pChoosePlaneCB, ui->m_pCPZoneCB,
                                                           ui->m_pCPConstantDirectionCB})
        widget->setEnabled(enable);
}

// Brings the dock in line with the bound streamline in two stages: first the preview of the chosen
// seeding method is drawn, then the widgets take over the stored values while m_bUpdating is set.
// Without a streamline the panel is emptied and disabled. A call made while m_bUpdating is set
// returns before either stage, so a change signal caused by the filling does not start it over.
void CStreamlineDataDock::updateData()
{
    CStreamlineSelectable* streamline = getStreamline();
    if (streamline)
        refreshTitle();
    if (!streamline) {
        clearData();
        enablePanel(false);
        return;
    }
    enablePanel(true);
    if (m_bUpdating)
        return;

    const int method = ui->m_pSeedMethodCB->currentIndex();
    // The numbers are positions in the seed method combo, which are also the page numbers of the
    // stacked widget. Inserting an entry shifts the cases here, those in
    // on_m_pSeedMethodCB_currentIndexChanged and the item that is disabled below.
    switch (method) {
    case 1: drawSegment(); break;
    case 2: drawTube(); break;
    case 3: drawRectangle(); break;
    case 4:
        computationalPlanePageInit();
        compPSurafaceCB(ui->m_pCPZoneCB);
        drawSurface();
        break;
    case 5:
        refreshCoordSurfaceRange();
        buildCoordSurfacePreview();
        break;
    default: break;
    }
    // Methods 1 to 3 share the one preview curve. The two surface methods have selectables of
    // their own, so the curve is hidden for them and for plain point entry.
    if (m_pPreviewCurve)
        m_pPreviewCurve->setVisible(method >= 1 && method <= 3);
    if (ISimulation* own = SimulationManager()->getSimulation(streamline->getSimulationId()))
        own->refreshViews();
    refreshRange();

    // The widgets take the streamline's state without acting on it.
    m_bUpdating = true;
    ui->m_pShowSeedsCB->setChecked(streamline->m_bShowSeeds);
    ui->m_pSeedSizeSB->setValue(streamline->m_dSeedSphereScale);
    ui->m_pAnimSphereSizeSB->setValue(streamline->m_dAnimSphereScale);

    const ISimulation* simulation = boundSimulation();
    const qint64 type = simulation ? simulation->getModuleType() : -1;
    // Entry 4 seeds on a computational plane, which needs I, J and K directions, so it cannot be
    // chosen for these module types. Without a simulation the type is -1 and the entry stays
    // enabled.
    const bool unstructured = type == 2 || type == 3 || type == 8;
    if (auto* model = qobject_cast<QStandardItemModel*>(ui->m_pSeedMethodCB->model())) {
        if (QStandardItem* item = model->item(4)) {
            Qt::ItemFlags flags = item->flags();
            flags.setFlag(Qt::ItemIsSelectable, !unstructured);
            flags.setFlag(Qt::ItemIsEnabled, !unstructured);
            item->setFlags(flags);
        }
    }
    ui->m_pShowSeedingSurfaceCB->setEnabled(method == 4 || method == 5);
    applyShowSurfaceVisibility();
    refreshColorVariableCombo();

    ui->m_pIntegrationDirectionCB->setCurrentIndex(int(streamline->getParameterInt(kDirectionKey, 0)));
    ui->m_pMaxStepsSB->setValue(int(streamline->getParameterInt(kMaxStepsKey, 20000)));
    ui->m_pStepsPerCellSB->setValue(int(streamline->getParameterInt(kStepsPerCellKey, 5)));

    if (const CMultiLineDrawable* lines = streamline->m_pLineDrawable) {
        ui->m_pAnimDisplayTypeCB->setCurrentIndex(lines->m_nAnimationType);
        ui->m_pAnimDivSB->setValue(int(lines->m_nStreakCuts));
        ui->m_pAnimGapSB->setValue(int(lines->m_nStreakSpacing));
        ui->m_pAnimSpeedSB->setValue(int(lines->m_nAnimationSpeed));
        // Position 0 stands for no animation, 1 for downstream and 2 for the other direction. The
        // direction does not count while the lines are at rest.
        ui->m_pAnimateCB->setCurrentIndex(!lines->m_bAnimating ? 0 : lines->m_bDownstream ? 1 : 2);
    }
    m_bUpdating = false;
    // Needs no m_bUpdating, because it blocks the signals of the table and the zone combo itself.
    refreshSeedTable();
    const QVector<IDrawable*> drawables = streamline->getDrawableList(false);
    if (!drawables.isEmpty() && drawables.first())
        setColormapButtonIcon(ui->m_pColormapB, drawables.first()->getColormap());
    m_bUpdating = false;
    update();
}

void CStreamlineDataDock::hideDock()
{
    // Has to be fetched before the ids are reset below, since the lookup depends on them.
    CStreamlineSelectable* streamline = getStreamline();
    // Without a streamline the panel is not read: a dock that has not built
    // its widgets yet hides without building them.
    if (streamline && streamline->m_pLineDrawable && !ui->m_pKeepAnimOnCloseCB->isChecked())
        streamline->m_pLineDrawable->setAnimating(false);
    // Follows the change to the animation above, so the check sees the state in which the dock
    // leaves its lines.
    stopTimerIfIdle();
    if (m_PickState != -1)
        withdrawReceiver();
    // Resetting the ids makes the next double click count as a new binding even on the same
    // streamline, so the panel is refreshed from it. m_NotifiedStreamlineId is kept, and with it
    // the memory that this streamline's invalid seeds were already reported.
    m_SimulationId = -1;
    m_StreamlineId = -1;
    if (m_pPreviewCurve)
        m_pPreviewCurve->setVisible(false);
    if (m_pCoordSurfacePreview)
        m_pCoordSurfacePreview->setVisible(false, false);
    if (m_pCompPlanePreview)
        m_pCompPlanePreview->setVisible(false, false);
    hide();
}

void CStreamlineDataDock::stopTimerIfIdle()
{
    // The list is static and shared by the line drawables. While any of them still animates, for
    // instance one kept running when its dock was closed, the timer has to go on.
    if (CMultiLineDrawable::s_animatingDrawables.isEmpty())
        m_pAnimTimer->stop();
}

// The previews belong to one streamline, so binding another or deleting the bound one discards
// them. The zone id goes with the plane preview, so that it cannot pass for that of a preview
// still in place.
void CStreamlineDataDock::destroyPreviewSelectables()
{
    delete m_pCoordSurfacePreview;
    m_pCoordSurfacePreview = nullptr;
    delete m_pCompPlanePreview;
    m_pCompPlanePreview = nullptr;
    m_CompPlanePreviewZoneId = -1;
}

void CStreamlineDataDock::announceReceiver()
{
    // 0 means that the dock waits for clicks in a view, -1 that it does not. The state is set
    // before the signal, so code reached by the signal already finds it; hideDock withdraws the
    // receiver when the state is not -1.
    m_PickState = 0;
    emit SignalMouseClickReceiver(this);
}

void CStreamlineDataDock::withdrawReceiver()
{
    m_PickState = -1;
    withdrawMouseClickReceiver();
}

void CStreamlineDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CStreamlineDataDock::switchWidget()
{
    // The combo's change handler turns the page as well, but it does not run when the combo
    // already stands at 0, so the page is set directly too.
    ui->stackedWidget->setCurrentIndex(0);
    ui->m_pSeedMethodCB->setCurrentIndex(0);
}

void CStreamlineDataDock::applyPageHeight()
{
    // A stacked widget asks for room for its largest page. Capping the height at the current
    // page's hint plus 12, so 112 for a hint of 100, lets a small page stay small.
    if (QWidget* page = ui->stackedWidget->currentWidget())
        ui->stackedWidget->setMaximumHeight(page->sizeHint().height() + 12);
}

void CStreamlineDataDock::relabelRectanglePlane(int index)
{
    // A row holds the labels of the M direction, the N direction and the constant coordinate.
    // Index 1 is the XZ plane, so Y is constant. Other indexes, such as -1 for a combo without a
    // choice, leave the labels alone.
    static const char* const kLabels[3][3] = {{"X", "Y", "Z"}, {"X", "Z", "Y"}, {"Y", "Z", "X"}};
    if (index < 0 || index > 2)
        return;
    ui->m_pMDirectionT_2->setText(QString::fromLatin1(kLabels[index][0]));
    ui->m_pNDirectionT_2->setText(QString::fromLatin1(kLabels[index][1]));
    ui->m_pRectConstantT->setText(QString::fromLatin1(kLabels[index][2]));
}

void CStreamlineDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    if (!pSelectable || pSelectable->getBaseDataDockMask() != kStreamlineDockMask)
        return;
    const qint64 viewId = pSelectable->getViewId();
    const qint64 simulationId = pSelectable->getSimulationId();
    const qint64 selectableId = pSelectable->getId();
    // The seeding preview belongs to the widgets.
    buildWidgets();
    emit SignalCloseExcept(this);

    // Removing the curve first and adding it again moves it to the view and simulation of the
    // clicked streamline without registering it twice.
    DrawableManager()->removeDrawable(m_pPreviewCurve);
    if (ISimulation* simulation = SimulationManager()->getSimulation(simulationId))
        DrawableManager()->addDrawable(viewId, simulation->getId(), m_pPreviewCurve);

    // A double click on the streamline already bound skips this block and just shows the dock, so
    // entries in progress and surface previews survive.
    if (viewId != m_ViewId || simulationId != m_SimulationId || selectableId != m_StreamlineId) {
        if (m_StreamlineId != -1) {
            // The ids still point to the former streamline here. Its highlight has to be cleared
            // before they are overwritten, or its lines would stay marked while the table lists
            // other seeds.
            CStreamlineSelectable* old = getStreamline();
            if (old && old->m_pLineDrawable && !old->m_pLineDrawable->m_highlightedStreamlines.isEmpty()) {
                // The highlights are drawn over the lines' prepared arrays:
                // those stay as they are.
                old->m_pLineDrawable->m_highlightedStreamlines.clear();
                if (ISimulation* oldSimulation = SimulationManager()->getSimulation(old->getSimulationId()))
                    oldSimulation->refreshViews();
            }
        }
        m_ViewId = viewId;
        m_SimulationId = simulationId;
        m_StreamlineId = selectableId;
        m_pStreamline = pSelectable;
        // The old previews have to go before updateData, which may build new ones for the chosen
        // method.
        destroyPreviewSelectables();
        updateData();
        // Compares with the last streamline reported, so closing the dock and opening it again on
        // the same one does not repeat the message.
        if (m_StreamlineId != m_NotifiedStreamlineId) {
            notifyInvalidLoadedSeeds();
            m_NotifiedStreamlineId = m_StreamlineId;
        }
        UpdateLineThicknessInStreamlineDataDock();
        if (!ui->m_pChoosePointsB->isChecked() && !ui->m_pPickStreamlineB->isChecked())
            withdrawReceiver();
    }
    if (ui->m_pChoosePointsB->isChecked() || ui->m_pPickStreamlineB->isChecked())
        announceReceiver();
    show();
}

void CStreamlineDataDock::SlotSelectableChanged(ISelectable* pSelectable)
{
    // The pointer is compared and not followed. SlotSelectableDoubleClicked sets it after building
    // the widgets, so a match also means that ui can be used.
    if (pSelectable && pSelectable == m_pStreamline)
        updateData();
}

void CStreamlineDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    if (!pSelectable || pSelectable != m_pStreamline)
        return;
    destroyPreviewSelectables();
    // Cleared at once, so that a later object at the same address is not taken for the deleted
    // streamline.
    m_pStreamline = nullptr;
    ui->m_pSeedTable->clearContents();
    ui->m_pSeedTable->setRowCount(0);
    m_SSRangeStreamlineId = -1;
    enablePanel(false);
    hideDock();
}

// ---- Seed list -------------------------------------------------------------------

qint64 CStreamlineDataDock::truncatedCount(double value)
{
    // Converting a double outside the range of qint64 is undefined in C++, so large values stop at
    // 2^62 in either direction, a power of two that a double holds exactly. Fractions are cut
    // towards zero: 3.9 gives 3, -3.9 gives -3, 1e30 gives 2^62 and NaN gives 0.
    constexpr double kLimit = 4611686018427387904.0; // 2^62
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return qint64(1) << 62;
    if (value <= -kLimit)
        return -(qint64(1) << 62);
    return qint64(std::trunc(value));
}

// Decides whether (I,J,K) entry, cell lookup and seed checks apply. The types 2, 3 and 8, which
// updateData treats as unstructured, fail here, and so does any other number.
bool CStreamlineDataDock::isStructured(qint64 moduleType)
{
    return moduleType == 0 || moduleType == 1 || moduleType == 7;
}

qint64 CStreamlineDataDock::zoneMaskForModule(qint64 moduleType) const
{
    // The mask picks the zones out of the simulation's selectables. The types listed here are
    // those that zoneItemIdAtComboIndex accepts; a new module type has to be added to both.
    switch (moduleType) {
    case 0: return 128;
    case 1:
    case 7: return 16;
    case 2:
    case 3:
    case 8: return 1;
    default: return -1;
    }
}

// Reads one to three numbers; missing ones stay 0, so "5" gives (5, 0, 0). Callers try one
// separator and then the other: "1,2,3" split at blanks is a single part that does not convert,
// and the second call with a comma succeeds. Empty parts are kept, so two blanks in a row make the
// blank attempt fail. On failure the returned point may be partly filled or hold 999999, so it
// counts only when ok is true.
DVector3D CStreamlineDataDock::extractPoint(QString text, QString separator, bool& ok) const
{
    ok = false;
    if (text.isEmpty())
        return DVector3D(999999, 999999, 999999);
    DVector3D point(0, 0, 0);
    const QStringList parts = text.trimmed().split(separator, Qt::KeepEmptyParts);
    if (parts.isEmpty() || parts.size() > 3)
        return point;
    double* coordinates[3] = {&point.x, &point.y, &point.z};
    for (int n = 0; n < parts.size(); ++n) {
        bool converted = false;
        *coordinates[n] = parts[n].toDouble(&converted);
        if (!converted)
            return point;
    }
    ok = true;
    return point;
}

// Finds the zone and the cell that hold a point. The cell starts at -1, so it is defined on every
// path. For a module that is not structured nothing is searched and null is returned, which does
// not mean that the point lies outside; isSeedXYZValid therefore asks about the structure first.
CItem* CStreamlineDataDock::locate(const DVector3D& point, CItem* hint, qint64& cell) const
{
    cell = -1;
    ISimulation* simulation = boundSimulation();
    if (!simulation || !isStructured(simulation->getModuleType()))
        return nullptr;
    const double timeCode = SimulationManager()->getSimulationTimeCode(m_ViewId, m_SimulationId, false);
    return simulation->zoneHitTest(kSearchRadius, point.x, point.y, point.z, hint, cell, timeCode);
}

IVector3D CStreamlineDataDock::decodeCell(const CItem* zone, qint64 cell)
{
    const IVector3D n = const_cast<CItem*>(zone)->getDimension();
    const qint64 layer = std::max<qint64>(1, n.x * n.y);
    const qint64 ni = std::max<qint64>(1, n.x);
    const qint64 inLayer = cell % layer;
    return IVector3D(inLayer % ni + 1, inLayer / ni + 1, cell / layer + 1);
}

bool CStreamlineDataDock::isSeedXYZValid(const DVector3D& point) const
{
    const ISimulation* simulation = boundSimulation();
    // Without a structured grid there is no cell lookup to refuse the point, so it is accepted as
    // it is.
    if (!simulation || !isStructured(simulation->getModuleType()))
        return true;
    qint64 cell = -1;
    return locate(point, nullptr, cell) != nullptr;
}

// The order of this list gives the zone combo its meaning: refreshSeedTable adds one entry per
// element, an empty one for a null element, and zoneItemIdAtComboIndex uses the combo position as
// an index into the list. Skipping an element on either side would assign seeds to the wrong zone.
QVector<ISelectable*> CStreamlineDataDock::zoneList() const
{
    const ISimulation* simulation = boundSimulation();
    if (!simulation)
        return {};
    return SelectableManager()->getSelectableList(m_ViewId, m_SimulationId,
                                                  zoneMaskForModule(simulation->getModuleType()), false);
}

qint64 CStreamlineDataDock::zoneItemIdAtComboIndex(qint64 index) const
{
    // A combo without a choice reports -1, which counts as the first zone here.
    index = std::max<qint64>(0, index);
    const ISimulation* simulation = boundSimulation();
    if (!simulation)
        return -1;
    const qint64 type = simulation->getModuleType();
    if (!(type == 0 || type == 1 || type == 2 || type == 3 || type == 7 || type == 8))
        return -1;
    const QVector<ISelectable*> zones = zoneList();
    if (index < zones.size() && zones[int(index)])
        return zones[int(index)]->getItemId();
    return -1;
}

bool CStreamlineDataDock::resolveSeedIJKInZone(const DVector3D& point, qint64 zoneId, IVector3D& ijk) const
{
    // Set first, so that the caller finds -1 in all three numbers after a failure.
    ijk = IVector3D(-1, -1, -1);
    ISimulation* simulation = boundSimulation();
    if (zoneId < 0 || !simulation || !isStructured(simulation->getModuleType()))
        return false;
    CItem* zone = simulation->getItem(zoneId, -1);
    if (!zone)
        return false;
    const IVector3D n = zone->getDimension();
    // A direction with fewer than two points encloses no cell, so such a zone cannot contain the
    // seed.
    if (n.x < 2 || n.y < 2 || n.z < 2)
        return false;
    const double timeCode = SimulationManager()->getSimulationTimeCode(m_ViewId, m_SimulationId, false);
    const qint64 cell = simulation->zoneWindowHitTest(zone, 0, n.x - 1, 0, n.y - 1, 0, n.z - 1, point.x, point.y,
                                                      point.z, timeCode);
    if (cell == -1)
        return false;
    ijk = decodeCell(zone, cell);
    return true;
}

// Turns a cell of a zone into a point and may change i, j and k: when the user accepts the nearest
// cell, the caller gets its numbers back and has to store those. False means that the input was
// refused or could not be resolved, and callers then leave the seed as it was.
bool CStreamlineDataDock::resolveIJKToXYZ(qint64 zoneId, qint64& i, qint64& j, qint64& k, DVector3D& point)
{
    if (zoneId == -1)
        return false;
    IGrid* grid = GridManager()->getGrid(m_SimulationId, zoneId, -1, -1.0);
    if (!grid)
        return false;
    const IVector3D low = grid->getMinIndex();
    const IVector3D cells = grid->getCellDimension();
    const qint64 lower[3] = {low.x, low.y, low.z};
    const qint64 upper[3] = {low.x + cells.x - 1, low.y + cells.y - 1, low.z + cells.z - 1};
    qint64* index[3] = {&i, &j, &k};
    qint64 clamped[3];
    bool outside = false;
    for (int a = 0; a < 3; ++a) {
        // With a lowest index of 1 and 9 cells the range is 1 to 9, so 12 becomes 9 and 0 becomes
        // 1. With no cells the upper end would fall below the lower one; the inner max then pins
        // the index to the lower end.
        clamped[a] = std::min(std::max(*index[a], lower[a]), std::max(lower[a], upper[a]));
        outside = outside || clamped[a] != *index[a];
    }
    if (outside) {
        const QString info =
            QStringLiteral("Valid range:  I [%1..%2]   J [%3..%4]   K [%5..%6].\n\nUse the nearest in-range cell "
                           "(%7, %8, %9) instead?")
                .arg(lower[0]).arg(upper[0]).arg(lower[1]).arg(upper[1]).arg(lower[2]).arg(upper[2])
                .arg(clamped[0]).arg(clamped[1]).arg(clamped[2]);
        if (!ask(this, IDocumentGui::ICON_WARNING, QStringLiteral("Invalid (I,J,K)"),
                 QStringLiteral("(%1, %2, %3) is outside the selected zone.").arg(i).arg(j).arg(k), info, true)) {
            // The grid obtained above has to be given back on this way out as well as on the
            // normal one.
            GridManager()->disposeGrid(grid);
            return false;
        }
        i = clamped[0];
        j = clamped[1];
        k = clamped[2];
    }
    point = grid->getCell(i, j, k, 0.0);
    GridManager()->disposeGrid(grid);
    // The grid may belong to a surface, whose cells need not lie inside the flow. The point is
    // therefore looked up in the whole simulation, and the user decides when no cell holds it.
    qint64 cell = -1;
    if (locate(point, nullptr, cell) && cell != -1)
        return true;
    return ask(
        this, IDocumentGui::ICON_WARNING, QStringLiteral("Point not inside any flow cell"),
        QStringLiteral("Cell (%1, %2, %3) of the selected zone maps to (%4, %5, %6), which doesn't lie inside any "
                       "flow cell of the simulation.")
            .arg(i).arg(j).arg(k).arg(number6(point.x), number6(point.y), number6(point.z)),
        QStringLiteral("This usually means the selected zone is a body/wall surface rather than a flow grid, so "
                       "the streamline won't integrate from this seed.\n\nUse it anyway?"),
        true);
}

// Rebuilds the table and the zone combo from the streamline. Rows follow the order of getSeedList,
// and other methods turn a row into a seed id by the same position in getSeedIdList, so rows must
// not be sorted or skipped. The table's signals are blocked throughout, and their former state is
// restored on both ways out.
void CStreamlineDataDock::refreshSeedTable()
{
    QTableWidget* table = ui->m_pSeedTable;
    const bool formerBlock = table->blockSignals(true);
    table->clearContents();
    table->setRowCount(0);

    CStreamlineSelectable* streamline = getStreamline();
    const ISimulation* simulation = boundSimulation();
    const bool structured = simulation && isStructured(simulation->getModuleType());
    const bool entry = streamline && structured;
    for (QWidget* widget : std::initializer_list<QWidget*>{ui->m_pAddPointZone_T, ui->m_pAddPointZoneCB,
                                                           ui->m_pAddPointIJK_T, ui->m_pAddPointIJK_E})
        widget->setVisible(entry);
    ui->m_pAddPointT->setText(entry ? QStringLiteral("(X,Y,Z)") : QStringLiteral("Enter point coordinates"));
    if (!streamline) {
        table->setColumnCount(1);
        table->setHorizontalHeaderLabels({QStringLiteral("Seed (X,Y,Z)")});
        table->blockSignals(formerBlock);
        return;
    }
    if (structured) {
        table->setColumnCount(2);
        table->setHorizontalHeaderLabels({QStringLiteral("Seed (X,Y,Z)"), QStringLiteral("Seed (I,J,K)")});
        QComboBox* zones = ui->m_pAddPointZoneCB;
        const QSignalBlocker blocker(zones);
        // Clearing the combo loses the choice, so it is put back by position if that position
        // still exists.
        const int noted = zones->currentIndex();
        zones->clear();
        for (const ISelectable* zone : zoneList())
            zones->addItem(zone ? zone->getColumnText(0) + QStringLiteral(" ") + zone->getColumnText(1) : QString());
        if (noted >= 0 && noted < zones->count())
            zones->setCurrentIndex(noted);
    } else {
        table->setColumnCount(1);
        table->setHorizontalHeaderLabels({QStringLiteral("Seed (X,Y,Z)")});
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    const QVector<DVector3D> points = streamline->getSeedList();
    const QVector<qint64> ids = streamline->getSeedIdList();
    table->setRowCount(points.size());
    // The zone found for one seed is handed to the next lookup as a hint, which suits seeds placed
    // close together.
    CItem* hint = nullptr;
    for (int row = 0; row < points.size(); ++row) {
        const DVector3D& p = points[row];
        table->setItem(row, 0, seedCell(pointText(p)));
        if (!structured)
            continue;
        const qint64 id = ids.value(row, -1);
        QString text = kNoCell;
        const IVector3D stored = id >= 0 ? streamline->getSeedIJK(id) : IVector3D(-1, -1, -1);
        if (id >= 0 && streamline->getSeedZoneId(id) >= 0 && stored.x >= 0) {
            text = QStringLiteral("(%1, %2, %3)").arg(stored.x).arg(stored.y).arg(stored.z);
        } else {
            qint64 cell = -1;
            if (CItem* zone = locate(p, hint, cell); zone && cell != -1) {
                hint = zone;
                const IVector3D ijk = decodeCell(zone, cell);
                text = QStringLiteral("(%1, %2, %3)").arg(ijk.x).arg(ijk.y).arg(ijk.z);
                // Keeps the result with the seed, so the next refresh finds it stored and does not
                // search again.
                if (id >= 0)
                    streamline->setSeedZoneIJK(id, zone->getItemId(), ijk);
            }
        }
        table->setItem(row, 1, seedCell(text));
    }
    table->blockSignals(formerBlock);
}

// Runs the change once, between startAction and endAction when a simulation is bound and bare when
// not. The calls have to stay paired, so a change that can be refused is decided before this is
// called.
template <class F>
void CStreamlineDataDock::asAction(F change)
{
    ISimulation* simulation = boundSimulation();
    if (simulation)
        simulation->startAction();
    change();
    if (simulation)
        simulation->endAction(false);
}

void CStreamlineDataDock::on_m_pAddSeedB_clicked()
{
    CStreamlineSelectable* streamline = getStreamline();
    if (!streamline || m_bUpdating)
        return;
    // The (I,J,K) entry wins when both fields are filled. For grids without it the field is hidden
    // and its text is ignored; isVisibleTo tests this relative to the dock, whatever the state of
    // the dock itself.
    const QString ijkText = ui->m_pAddPointIJK_E->isVisibleTo(this) ? ui->m_pAddPointIJK_E->text().trimmed()
                                                                      : QString();
    bool ok = false;
    if (!ijkText.isEmpty()) {
        DVector3D numbers = extractPoint(ijkText, QStringLiteral(" "), ok);
        if (!ok)
            numbers = extractPoint(ijkText, QStringLiteral(","), ok);
        if (!ok)
            return;
        // Fractions are cut off, so "3.7 2 1" means cell (3, 2, 1). resolveIJKToXYZ may then
        // replace the numbers with the nearest valid ones, and those are stored with the seed.
        qint64 i = truncatedCount(numbers.x), j = truncatedCount(numbers.y), k = truncatedCount(numbers.z);
        const qint64 zone = zoneItemIdAtComboIndex(ui->m_pAddPointZoneCB->currentIndex());
        DVector3D point;
        if (!resolveIJKToXYZ(zone, i, j, k, point))
            return;
        asAction([&] { streamline->addSeed(point, zone, IVector3D(i, j, k)); });
        ui->m_pAddPointIJK_E->clear();
        ui->m_pAddPointE->clear();
        refreshSeedTable();
        return;
    }
    const QString text = ui->m_pAddPointE->text();
    DVector3D point = extractPoint(text, QStringLiteral(" "), ok);
    if (!ok)
        point = extractPoint(text, QStringLiteral(","), ok);
    if (!ok)
        return;
    if (!isSeedXYZValid(point)) {
        tell(this, IDocumentGui::ICON_WARNING, tr("Seed not added"),
             tr("(%1, %2, %3) is outside every zone \u2014 no cell contains this point, so it can't be integrated. "
                "Seed not added.")
                 .arg(number6(point.x), number6(point.y), number6(point.z)));
        return;
    }
    // No zone is passed here. refreshSeedTable finds the cell that holds the point and stores it
    // with the seed.
    asAction([&] { streamline->addSeed(point); });
    ui->m_pAddPointIJK_E->clear();
    ui->m_pAddPointE->clear();
    refreshSeedTable();
}

void CStreamlineDataDock::onSeedTableCellChanged(int row, int column)
{
    CStreamlineSelectable* streamline = getStreamline();
    if (!streamline)
        return;
    // The handler knows just the row, and the id is what names the seed in the streamline. A row
    // without one is left alone.
    const qint64 id = streamline->getSeedIdList().value(row, -1);
    const QTableWidgetItem* item = ui->m_pSeedTable->item(row, column);
    if (id < 0 || !item)
        return;
    // A copy, because refreshSeedTable deletes the item that was edited.
    QString text = item->text();
    text.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    bool ok = false;
    DVector3D value = extractPoint(text, QStringLiteral(","), ok);
    if (!ok)
        value = extractPoint(text, QStringLiteral(" "), ok);
    // Text that is no point changes nothing; rebuilding the table brings back the stored value.
    if (!ok) {
        refreshSeedTable();
        return;
    }
    if (column == 0) {
        asAction([&] { streamline->updateSeedAtId(id, value); });
        // Moving the seed makes its line outdated, so that one seed is integrated again after the
        // action has ended, and the others are left alone.
        streamline->reintegrateSeedAtId(id);
        refreshSeedTable();
        return;
    }
    ISimulation* simulation = boundSimulation();
    if (!simulation) {
        refreshSeedTable();
        return;
    }
    // Cell numbers have a meaning within one zone only. The seed's stored zone is used first, then
    // the zone in which its present point lies; without either the edit is refused with a message.
    qint64 zone = streamline->getSeedZoneId(id);
    if (zone < 0) {
        qint64 cell = -1;
        if (CItem* found = locate(streamline->getSeed(id), nullptr, cell))
            zone = found->getItemId();
    }
    if (zone < 0) {
        tell(this, IDocumentGui::ICON_WARNING, QStringLiteral("Cannot edit (I,J,K)"),
             QStringLiteral("This seed isn't located in any zone of the current simulation, so there's no grid to "
                            "anchor an IJK edit to. Edit the XYZ column instead, or remove and re-add the seed "
                            "using the (I,J,K) entry above."));
        refreshSeedTable();
        return;
    }
    qint64 i = truncatedCount(value.x), j = truncatedCount(value.y), k = truncatedCount(value.z);
    DVector3D point;
    if (resolveIJKToXYZ(zone, i, j, k, point)) {
        asAction([&] { streamline->updateSeedAtId(id, point, zone, IVector3D(i, j, k)); });
        streamline->reintegrateSeedAtId(id);
    }
    refreshSeedTable();
}

QVector<int> CStreamlineDataDock::selectedRows() const
{
    QVector<int> rows;
    const QModelIndexList selected = ui->m_pSeedTable->selectionModel()->selectedRows();
    for (const QModelIndex& index : selected)
        rows.append(index.row());
    // The selection model may list rows in the order in which they were selected. Sorting makes
    // copied lines follow the table.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CStreamlineDataDock::onSeedTableSelectionChanged()
{
    CStreamlineSelectable* streamline = getStreamline();
    if (!streamline || !streamline->m_pLineDrawable)
        return;
    const QVector<int> rows = selectedRows();
    if (rows.size() == 1) {
        const qint64 id = streamline->getSeedIdList().value(rows[0], -1);
        const qint64 zone = id >= 0 ? streamline->getSeedZoneId(id) : -1;
        QComboBox* zones = ui->m_pAddPointZoneCB;
        // The combo is to follow the selected row without its own handler taking that for a choice
        // by the user.
        const QSignalBlocker blocker(zones);
        if (zone < 0) {
            zones->setCurrentIndex(-1);
        } else {
            for (int n = 0; n < zones->count(); ++n) {
                if (zoneItemIdAtComboIndex(n) == zone) {
                    zones->setCurrentIndex(n);
                    break;
                }
            }
        }
    }
    // The lines are marked by row number and not by seed id, so this relies on rows and lines
    // having the same order.
    QSet<qint64> highlighted;
    for (int row : rows)
        highlighted.insert(row);
    CMultiLineDrawable* lines = streamline->m_pLineDrawable;
    if (highlighted != lines->m_highlightedStreamlines) {
        // Drawn over the lines each frame: the prepared arrays stay. Only
        // the streamline's own view shows them; it redraws at its next
        // paint, so that a pick or a row click answers at once however many
        // points the lines hold. No action depends on the highlight (and
        // refreshing the actions repaints their edits, which would paint
        // the view at once).
        lines->m_highlightedStreamlines = highlighted;
        WidgetManager()->refreshView(m_ViewId, false, false);
    }
}

void CStreamlineDataDock::applySeedRowSelection(int row, bool additive)
{
    QTableWidget* table = ui->m_pSeedTable;
    if (row < 0 || row >= table->rowCount())
        return;
    QItemSelectionModel* selection = table->selectionModel();
    const QModelIndex index = table->model()->index(row, 0);
    // A row already selected is deselected, with or without additive: with rows 2 and 4 selected,
    // a pick of 4 leaves 2. Otherwise a pick of 7 replaces the selection, or joins it when
    // additive is set. The Rows flag covers all columns, which selectedRows needs to report the
    // row.
    if (selection->isRowSelected(row, QModelIndex())) {
        selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    } else if (!additive) {
        selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // A pick in the view shows its row, wherever the table and the dock were scrolled.
    table->scrollTo(index);
    ui->m_pSeedsScrollArea->ensureWidgetVisible(table);
}

void CStreamlineDataDock::on_m_pRemoveSeedB_clicked()
{
    const QVector<int> rows = selectedRows();
    CStreamlineSelectable* streamline = getStreamline();
    if (rows.isEmpty() || !streamline)
        return;
    // The ids are collected before anything is removed, because removal shifts the rows. With the
    // ids 10, 11, 12 and rows 1 and 2 selected, taking out 11 first would move 12 to row 1. All
    // removals share one action.
    const QVector<qint64> ids = streamline->getSeedIdList();
    QVector<qint64> removed;
    for (int row : rows) {
        if (ids.value(row, -1) >= 0)
            removed.append(ids[row]);
    }
    asAction([&] {
        for (qint64 id : removed)
            streamline->removeSeedAtId(id);
    });
    refreshSeedTable();
}

void CStreamlineDataDock::copySelectedSeeds()
{
    const QVector<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const CStreamlineSelectable* streamline = getStreamline();
    const QVector<qint64> ids = streamline ? streamline->getSeedIdList() : QVector<qint64>();
    QStringList lines;
    for (int row : rows) {
        DVector3D point(0, 0, 0);
        IVector3D ijk(-1, -1, -1);
        const qint64 id = ids.value(row, -1);
        if (streamline && id >= 0) {
            point = streamline->getSeed(id);
            ijk = streamline->getSeedIJK(id);
        }
        // 17 significant digits are enough to restore a double exactly. A known cell follows after
        // a tab, as in "1.5 2 3", tab, "4 5 6"; pasteSeedsFromClipboard stops after the third
        // number and so ignores it.
        QString line = QStringLiteral("%1 %2 %3").arg(QString::number(point.x, 'g', 17),
                                                      QString::number(point.y, 'g', 17),
                                                      QString::number(point.z, 'g', 17));
        if (ijk.x >= 0)
            line += QStringLiteral("\t%1 %2 %3").arg(ijk.x).arg(ijk.y).arg(ijk.z);
        lines.append(line);
    }
    QApplication::clipboard()->setText(lines.join(QStringLiteral("\n")));
}

void CStreamlineDataDock::cutSelectedSeeds()
{
    if (selectedRows().isEmpty())
        return;
    // Copying has to come first, as the removal takes away both the seeds and the selection.
    copySelectedSeeds();
    on_m_pRemoveSeedB_clicked();
}

void CStreamlineDataDock::pasteSeedsFromClipboard()
{
    CStreamlineSelectable* streamline = getStreamline();
    const QString text = QApplication::clipboard()->text();
    if (!streamline || text.isEmpty())
        return;
    static const QRegularExpression kLineBreak(QStringLiteral("[\r\n]"));
    static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
    QVector<DVector3D> points;
    const QStringList lines = text.split(kLineBreak, Qt::SkipEmptyParts);
    for (QString line : lines) {
        line.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        // With parentheses gone and commas and tabs turned into blanks, one split handles the
        // table's own form, copied lines and columns from a spreadsheet.
        line.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
        double xyz[3];
        int found = 0;
        for (const QString& token : line.split(kBlanks, Qt::SkipEmptyParts)) {
            bool ok = false;
            const double value = token.toDouble(&ok);
            // Words that are not numbers are passed over, so "Seed 1.5, 2, 3" gives (1.5, 2, 3).
            // Stopping at three keeps the index inside xyz, and a line with fewer numbers is
            // dropped without a report.
            if (ok)
                xyz[found++] = value;
            if (found == 3)
                break;
        }
        if (found == 3)
            points.append(DVector3D(xyz[0], xyz[1], xyz[2]));
    }
    if (points.isEmpty())
        return;
    QVector<DVector3D> valid;
    QStringList report;
    // Good points are added even when others are refused. The entry number in the report counts
    // the points that were read, so it can differ from the line number in the clipboard.
    for (int n = 0; n < points.size(); ++n) {
        if (isSeedXYZValid(points[n]))
            valid.append(points[n]);
        else
            report.append(QStringLiteral("  \u2022 Pasted entry %1: (%2, %3, %4)")
                              .arg(n + 1)
                              .arg(number6(points[n].x), number6(points[n].y), number6(points[n].z)));
    }
    if (!report.isEmpty())
        tell(this, IDocumentGui::ICON_INFORMATION, tr("Some seeds skipped"),
             QStringLiteral("%1 of %2 pasted seeds were outside every zone and not added (no cell contains them, so "
                            "they can't be integrated):\n\n")
                     .arg(report.size())
                     .arg(points.size())
                 + reportList(report));
    if (!valid.isEmpty()) {
        // One call in one action for the whole paste, after the message about skipped points has
        // been closed.
        asAction([&] { streamline->addSeeds(valid); });
        refreshSeedTable();
    }
}

void CStreamlineDataDock::notifyInvalidLoadedSeeds()
{
    const CStreamlineSelectable* streamline = getStreamline();
    if (!streamline)
        return;
    const QVector<qint64> ids = streamline->getSeedIdList();
    QStringList report;
    for (int p = 0; p < ids.size(); ++p) {
        const DVector3D point = streamline->getSeed(ids[p]);
        // Seeds of modules without a structured grid pass this test, so they are not reported. The
        // number shown is the position in the list plus 1, which matches the row in the table; the
        // seeds themselves are not changed.
        if (!isSeedXYZValid(point))
            report.append(QStringLiteral("  \u2022 Seed %1: (%2, %3, %4)")
                              .arg(p + 1)
                              .arg(number6(point.x), number6(point.y), number6(point.z)));
    }
    if (report.isEmpty())
        return;
    tell(this, IDocumentGui::ICON_WARNING, tr("Invalid seeds in loaded display"),
         QStringLiteral("%1 of %2 seeds are outside every zone \u2014 no cell contains them, so they can't be "
                        "integrated. They appear with no IJK in the seed table. Remove them or move them into the "
                        "grid before integrating:\n\n")
                 .arg(report.size())
                 .arg(ids.size())
             + reportList(report));
}

void CStreamlineDataDock::on_m_pSeedMethodCB_currentIndexChanged(int index)
{
    ui->stackedWidget->setCurrentIndex(index);
    if (index == 4 || index == 5) {
        // The boxes are set without running their own handlers. The parts of the effect needed
        // here follow below: applyShowSurfaceVisibility for the surface and announceReceiver for
        // picking.
        const QSignalBlocker surface(ui->m_pShowSeedingSurfaceCB);
        const QSignalBlocker points(ui->m_pChoosePointsB);
        ui->m_pShowSeedingSurfaceCB->setEnabled(true);
        ui->m_pShowSeedingSurfaceCB->setChecked(true);
        ui->m_pChoosePointsB->setChecked(true);
    } else {
        ui->m_pShowSeedingSurfaceCB->setEnabled(false);
    }
    switch (index) {
    case 1:
        // The segment is fitted to the model, and the rectangle below initialized, when the method
        // is chosen. updateData just draws them again, so a later refresh does not undo what the
        // user has set.
        fitSegmentToModel();
        drawSegment();
        break;
    case 2: drawTube(); break;
    case 3:
        initializeRectangle();
        refreshRange();
        drawRectangle();
        break;
    case 4:
        compPSurafaceCB(ui->m_pCPZoneCB);
        on_m_pCPZoneCB_currentIndexChanged(0);
        drawSurface();
        break;
    case 5:
        refreshCoordSurfaceRange();
        buildCoordSurfacePreview();
        break;
    default: break;
    }
    applyShowSurfaceVisibility();
    updateData();
    if (ui->m_pChoosePointsB->isChecked())
        announceReceiver();
}

// ---- Integration -----------------------------------------------------------------

void CStreamlineDataDock::on_m_pIntegrationDirectionCB_currentIndexChanged(int index)
{
    CStreamlineSelectable* streamline = getStreamline();
    if (m_bUpdating || !streamline)
        return;
    ISimulation* simulation = SimulationManager()->getSimulation(streamline->getSimulationId());
    // Choosing the direction already stored opens no action. The fallback of 0 has to equal the
    // default passed to setParameter below.
    if (!simulation || streamline->getParameterInt(kDirectionKey, 0) == index)
        return;
    simulation->startAction();
    streamline->setParameter(kDirectionKey, static_cast<long long>(index), 0LL);
    simulation->endAction(false);
}

void CStreamlineDataDock::on_m_pMaxStepsSB_valueChanged(int value)
{
    // Stored at every change without an action of its own, so stepping through values does not
    // open one per step. The same holds for the steps per cell.
    if (CStreamlineSelectable* streamline = getStreamline())
        streamline->setParameter(kMaxStepsKey, static_cast<long long>(value), 20000LL);
}

void CStreamlineDataDock::on_m_pStepsPerCellSB_valueChanged(int value)
{
    if (CStreamlineSelectable* streamline = getStreamline())
        streamline->setParameter(kStepsPerCellKey, static_cast<long long>(value), 5LL);
}

void CStreamlineDataDock::on_m_pIntegrateB_clicked()
{
    CStreamlineSelectable* streamline = getStreamline();
    if (!streamline)
        return;
    const qint64 count = streamline->getSeedCount();
    if (count == 0) {
        tell(this, IDocumentGui::ICON_INFORMATION, QStringLiteral("Integrate"),
             QStringLiteral("There are no seed points to integrate.\n\nAdd at least one seed (by XYZ, by (I,J,K), or "
                            "from a surface) and press Integrate again."));
        return;
    }
    if (!confirmManyStreamlines(count))
        return;
    // The override cursor is kept on a stack by Qt, so this has to be matched by exactly one
    // restore, before any message is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QVector<CStreamlineSelectable::Line> lines =
        streamline->integrateSeedList(int(streamline->getParameterInt(kDirectionKey, 0)));
    QApplication::restoreOverrideCursor();
    // The integration may have shown a message; the streamline may be gone since.
    streamline = getStreamline();
    if (!streamline)
        return;
    // Distinguishes lines without a single point from an empty list of lines. The message is meant
    // for the first case; one usable line is enough to suppress it.
    const bool anyPoint =
        std::any_of(lines.begin(), lines.end(), [](const CStreamlineSelectable::Line& line) { return !line.isEmpty(); });
    if (!lines.isEmpty() && !anyPoint)
        tell(this, IDocumentGui::ICON_WARNING, QStringLiteral("Integrate"),
             QStringLiteral("None of the %1 seed point(s) produced a streamline.").arg(lines.size())
                 + QStringLiteral("\n\nThe usual causes are:\n  - the seed points don't lie inside the grid\n  - the "
                                  "velocity (U, V, W) is zero or missing at the seeds\n  - the seeds sit on a "
                                  "wall/body surface rather than in the flow\n\nCheck the (I,J,K) column of the seed "
                                  "table: seeds that show \u2014 could not be located in any zone."));
    // Also called when no line has a point, so lines from an earlier run do not stay in view as if
    // they belonged to the present seeds.
    streamline->updateStreamlineDrawable(lines);
}

bool CStreamlineDataDock::confirmManyStreamlines(qint64 count)
{
    // The limit itself still passes without a question; above it the answer decides, with No as
    // the default.
    if (count <= kSilentStreamlineLimit)
        return true;
    return ask(this, IDocumentGui::ICON_QUESTION, tr("Many streamlines"),
               tr("You are about to integrate %1 streamlines. This may take a while and freeze the application. "
                  "Continue?")
                   .arg(count),
               QString(), false);
}

// There are three ranges: up to kSilentSeedLimit the count passes silently, up to and including
// kMaxSeedLimit the user is asked, and above that the request is refused with a message and no
// choice. The count has to be checked before any seed is created.
bool CStreamlineDataDock::confirmSeedCreation(qint64 count)
{
    if (count <= kSilentSeedLimit)
        return true;
    if (count <= kMaxSeedLimit)
        return ask(this, IDocumentGui::ICON_QUESTION, tr("Many seeds"),
                   tr("You are about to create %1 seeds. This may take a while and could slow the application. "
                      "Continue?")
                       .arg(count),
                   QString(), false);
    tell(this, IDocumentGui::ICON_WARNING, tr("Too many seeds"),
         tr("Refusing to create %1 seeds \u2014 exceeds the per-operation limit of %2. Reduce the count and try again.")
             .arg(count)
             .arg(kMaxSeedLimit));
    return false;
}
