// CUnstructuredBCDataDock: binding to the BCs opened per simulation, the
// title, and the faces' transparency and colormap.
#include "modules/unstructured/common/unstructuredbcdatadock.h"

#include "simulation/drawable.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QLabel>
#include <QSlider>
#include <QSpinBox>

CUnstructuredBCDataDock::CUnstructuredBCDataDock(QWidget* parent)
    : CDockWidget(parent)
    , m_transparency([this](int transparency) {
        bcdock::applyTransparency(m_nViewId, m_nSimulationId, m_selection, transparency);
    })
{
}

// While isBuildingPendingWidgets() is true just the widgets are replaced; the remembered BCs, the
// view, the simulation and the selection survive.
void CUnstructuredBCDataDock::resetBinding(QSlider* transparencySlider, QSpinBox* transparencySpinBox)
{
    if (!isBuildingPendingWidgets()) {
        m_memory.clear();
        m_nViewId = -1;
        m_nSimulationId = -1;
        m_selection.clear();
    }
    m_pTransparencySlider = transparencySlider;
    m_pTransparencySpinBox = transparencySpinBox;
    // Unique connections let this run again with the same widgets without one slider move reaching
    // the slot twice.
    connect(transparencySlider, &QSlider::valueChanged, this, &CUnstructuredBCDataDock::SlotTransparencyChanged,
            Qt::UniqueConnection);
    connect(transparencySlider, &QSlider::sliderReleased, this,
            &CUnstructuredBCDataDock::SlotTransparencySliderReleased, Qt::UniqueConnection);
    // The spin box acts through the slider, whose valueChanged then calls the slot, so typing and
    // dragging share one path.
    connect(transparencySpinBox, qOverload<int>(&QSpinBox::valueChanged), transparencySlider, &QSlider::setValue,
            Qt::UniqueConnection);
    m_transparency.reset();
}

// A second call keeps the first label and its name. The early return also prevents a double link
// connection, which Qt::UniqueConnection could not do for a lambda.
void CUnstructuredBCDataDock::makeTitleLabel(const QString& objectName)
{
    if (m_pTitleLabel)
        return;
    m_pTitleLabel = new QLabel(this);
    m_pTitleLabel->setObjectName(objectName);
    m_pTitleLabel->setTextFormat(Qt::RichText);
    m_pTitleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                           Qt::LinksAccessibleByKeyboard);
    // Must stay false: otherwise Qt opens the link itself and linkActivated, which shows the
    // selected names, is not emitted.
    m_pTitleLabel->setOpenExternalLinks(false);
    m_pTitleLabel->setCursor(Qt::PointingHandCursor);
    m_pTitleLabel->setMinimumSize(200, 20);
    connect(m_pTitleLabel, &QLabel::linkActivated, this, [this] { on_m_pViewSelectedT_clicked(); });
}

ISimulation* CUnstructuredBCDataDock::boundSimulation() const
{
    return SimulationManager()->getSimulation(m_nSimulationId);
}

void CUnstructuredBCDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    SlotSelectableDoubleClicked(QVector<ISelectable*>{selectable});
}

// The first selectable decides the simulation and the view. All refusals come before the first
// change, so a rejected double-click leaves the binding as it was and closes no other dock.
void CUnstructuredBCDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (!getIsUsable() || selectables.isEmpty() || !selectables.first())
        return;
    const qint64 simulationId = selectables.first()->getSimulationId();
    QVector<BCReference> selection;
    if (!servesSimulation(simulationId) || !bcdock::selectionOf(selectables, simulationId, selection))
        return;
    emit SignalCloseExcept(this);
    // Stored even when the selection is unchanged, so that setSimulationId can recall it when the
    // user returns to this simulation.
    m_memory.store(simulationId, selection);
    if (simulationId == m_nSimulationId && selection == m_selection) {
        show();
        return;
    }
    m_nViewId = selectables.first()->getViewId();
    m_nSimulationId = simulationId;
    m_selection = selection;
    updateData();
    show();
}

// A deletion in a simulation that is not bound changes just the memory. For the bound one the
// selection is recalled anew, and if nothing can be recalled the dock is unbound with -1; the
// panel is refreshed in both cases.
void CUnstructuredBCDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || !servesSimulation(selectable->getSimulationId()) || selectable->getMask() != 2)
        return;
    const qint64 simulationId = selectable->getSimulationId();
    if (!m_memory.drop(simulationId, {selectable->getItemId(), bcdock::bcIdOf(selectable)}))
        return;
    if (simulationId != m_nSimulationId)
        return;
    if (!m_memory.recall(simulationId, m_selection))
        m_nSimulationId = -1;
    updateData();
}

void CUnstructuredBCDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

// Binds to what is remembered for the simulation, or to -1 if there is nothing. For a simulation
// the dock does not serve, hideDock also clears the memory, so the user has to double-click a BC
// again later.
void CUnstructuredBCDataDock::setSimulationId(qint64 simulationId)
{
    m_nSimulationId = m_memory.recall(simulationId, m_selection) ? simulationId : -1;
    if (!putOffPanelRead())
        updateData();
    setIsUsable(servesSimulation(simulationId));
    if (!getIsUsable())
        hideDock();
}

// Only the simulation is taken over; m_nViewId is left as it is.
void CUnstructuredBCDataDock::setViewSimulationId(qint64, qint64 simulationId)
{
    setSimulationId(simulationId);
}

// Unbinds as well as hides: with the memory cleared, a later setSimulationId has nothing to recall
// until a new double-click stores a selection.
void CUnstructuredBCDataDock::hideDock()
{
    m_nSimulationId = -1;
    m_memory.clear();
    hide();
}

void CUnstructuredBCDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CUnstructuredBCDataDock::SlotTransparencyChanged(int value)
{
    // The last argument is true while m_bUpdating is set or no view is bound (-1). The release
    // slot passes the same condition, so the move and the release of one drag are judged alike.
    m_transparency.changed(m_pTransparencySlider, m_pTransparencySpinBox, value,
                           m_bUpdating || m_nViewId == -1);
}

void CUnstructuredBCDataDock::SlotTransparencySliderReleased()
{
    m_transparency.released(m_bUpdating || m_nViewId == -1);
}

void CUnstructuredBCDataDock::on_m_pColormapB_clicked()
{
    if (m_nViewId == -1 || m_selection.isEmpty())
        return;
    // The first selected BC stands for the whole selection here, as it does in showFaceLook.
    ISelectable* face = bcdock::faceOf(m_nViewId, m_nSimulationId, m_selection.first());
    if (!face)
        return;
    bcdock::runColormapDialog(m_nViewId, m_nSimulationId, face);
    updateData();
    WidgetManager()->refreshView(m_nViewId, false, true);
}

void CUnstructuredBCDataDock::on_m_pViewSelectedT_clicked()
{
    bcdock::showSelectedNames(this, boundSimulation(), m_selection);
}

// Needs makeTitleLabel to have run, since the label is used without a test. The window title is
// emptied so that the text appears in the label alone.
void CUnstructuredBCDataDock::refreshTitle()
{
    setWindowTitle(QString());
    m_pTitleLabel->setText(bcdock::titleText(boundSimulation(), m_selection));
}

// Leaves slider, spin box and button unchanged when no view, selection or face is found. A face
// without drawables shows an alpha of 1.0, and the button keeps its icon.
void CUnstructuredBCDataDock::showFaceLook(QAbstractButton* colormapButton)
{
    if (m_nViewId == -1 || m_selection.isEmpty())
        return;
    ISelectable* face = bcdock::faceOf(m_nViewId, m_nSimulationId, m_selection.first());
    if (!face)
        return;
    const QVector<IDrawable*> drawables = face->getDrawableList(false);
    IDrawable* first = drawables.isEmpty() ? nullptr : drawables.first();
    CTransparencyEditor::show(m_pTransparencySlider, m_pTransparencySpinBox, first ? first->getAlphaValue() : 1.0);
    if (first)
        setColormapButtonIcon(colormapButton, first->getColormap());
}
