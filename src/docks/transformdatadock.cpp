// CTransformDataDock: opening, preview, OK, Cancel, closing and the stored
// inputs of the four transform docks.
#include "docks/transformdatadock.h"

#include "core/preferences.h"
#include "core/statesaver.h"
#include "core/storedstream.h"
#include "dialogs/fitscrollarea.h"
#include "dialogs/fontscaling.h"
#include "docks/internal/docksresources.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>

CTransformDataDock::CTransformDataDock(QWidget* parent, long long stateKey)
    : CDockWidget(parent), m_nStateKey(stateKey)
{
    registerDocksResources();
    // The window connects no selectable notification to these docks; a
    // listed selectable that is deleted must still leave the list at once.
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, this,
            &CTransformDataDock::SlotSelectableDeleted);
}

bool CTransformDataDock::getIsSelectableReceiver() const
{
    return false;
}

void CTransformDataDock::setViewSimulationId(qint64, qint64)
{
    hideDock();
}

// The order matters: the preview is switched off on the old list before that is replaced, or the
// old selectables would keep showing it. The inputs are loaded after the new list is in place,
// because loadState() ends by previewing on m_selectableList.
void CTransformDataDock::setSelectableList(QVector<ISelectable*> list)
{
    showTransform(false);
    m_selectableList = list;
    initializeData();
    emit SignalCloseExcept(this);
}

ISimulation* CTransformDataDock::getTargetSimulation() const
{
    if (m_selectableList.isEmpty() || !m_selectableList.first())
        return nullptr;
    // The first entry stands for the whole list; an id of -1 means that it belongs to no
    // simulation.
    const qint64 simulationId = m_selectableList.first()->getSimulationId();
    return simulationId == -1 ? nullptr : SimulationManager()->getSimulation(simulationId);
}

void CTransformDataDock::showTransform(bool show)
{
    if (m_selectableList.isEmpty())
        return;
    const CTransform transform = buildTransform();
    // An ineffective transform turns the preview off but is still handed to the selectables below.
    if (show && !isEffective())
        show = false;
    for (ISelectable* selectable : qAsConst(m_selectableList)) {
        if (!selectable)
            continue;
        selectable->setShowTransformPreview(show, false);
        selectable->setTransformPreview(transform);
    }
    // One refresh after the loop, when all listed selectables have their new state.
    if (ISimulation* simulation = getTargetSimulation())
        simulation->refreshViews();
}

void CTransformDataDock::on_m_pApplyB_clicked()
{
    // The preview goes off before the real transform is applied. When the dock then stays open for
    // lack of a target, it stays off, while the list and the picks remain.
    showTransform(false);
    ISimulation* simulation = getTargetSimulation();
    if (!simulation && m_bStayOpenWithoutTarget)
        return;
    const CTransform transform = buildTransform();
    if (simulation && isEffective()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::processEvents();
        // The event loop may have run a deletion of listed selectables.
        if (ISimulation* target = getTargetSimulation()) {
            target->startAction();
            target->transformSelected(m_selectableList, transform, true);
            target->endAction(false);
        }
        QApplication::restoreOverrideCursor();
    }
    // hideDock() does nothing if the dock was hidden meanwhile, for instance by the events
    // processed above, so picking is ended and the inputs are stored here as well. On a dock still
    // open these steps run twice, and an endPicking() override must bear that.
    if (picksPoints())
        withdrawMouseClickReceiver();
    endPicking();
    saveState();
    hideDock();
}

void CTransformDataDock::on_m_pCancelB_clicked()
{
    // Cancel stores the inputs too, so they come back at the next opening.
    hideDock();
}

void CTransformDataDock::hideDock()
{
    // Open means not hidden by the dock itself: a dock of a minimised or not
    // yet shown window is open too.
    if (isHidden())
        return;
    // Must come before the list is cleared, since showTransform() returns at once on an empty
    // list.
    showTransform(false);
    m_selectableList.clear();
    if (picksPoints())
        withdrawMouseClickReceiver();
    endPicking();
    saveState();
    hide();
}

void CTransformDataDock::closeEvent(QCloseEvent* event)
{
    hideDock();
    CDockWidget::closeEvent(event);
}

void CTransformDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    // The pointer is just compared, not followed. If the list becomes empty the dock stays open,
    // but showTransform() does nothing and OK finds no target.
    const int index = m_selectableList.indexOf(selectable);
    if (index >= 0)
        m_selectableList.remove(index);
}

void CTransformDataDock::saveState()
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    writeState(stream);
    StateSaver()->Save(m_nStateKey, bytes);
}

void CTransformDataDock::loadState()
{
    // With nothing stored under the key, the dock keeps the initial values it was just given and
    // no preview is switched on.
    if (!StateSaver()->getIdList().contains(m_nStateKey))
        return;
    const QByteArray bytes = StateSaver()->Load(m_nStateKey);
    CStoredStream stream(bytes);
    // The earlier flag is put back rather than cleared, so a call made while the dock is already
    // updating does not end that state too early.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    readState(stream);
    m_bUpdating = updating;
    showTransform(true);
}

QWidget* CTransformDataDock::createContents(bool scrolled)
{
    auto* contents = new QWidget(this);
    contents->setObjectName(QStringLiteral("dockWidgetContents"));
    setWidget(contents);
    if (!scrolled)
        return contents;
    auto* outer = new QGridLayout(contents);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* area = new CFitScrollArea(contents);
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // Created without a parent; setWidget() below hands it to the scroll area, which then owns it.
    auto* inner = new QWidget();
    inner->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    area->setWidget(inner);
    outer->addWidget(area, 0, 0);
    return inner;
}

QGridLayout* CTransformDataDock::createButtonRow(QWidget* parent, const QString& name)
{
    auto* row = new QGridLayout();
    row->setObjectName(name);
    row->setSpacing(15);
    // The expanding spacers in columns 0 and 4 share the spare width and so keep the two buttons
    // centred.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_pCancelB = new QPushButton(QStringLiteral("Cancel"), parent);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    m_pApplyB = new QPushButton(QStringLiteral("OK"), parent);
    m_pApplyB->setObjectName(QStringLiteral("m_pApplyB"));
    m_pApplyB->setDefault(true);
    row->addWidget(m_pCancelB, 0, 2);
    row->addWidget(m_pApplyB, 0, 3);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 4);
    return row;
}

void CTransformDataDock::finishForm()
{
    // Matches slots such as on_m_pApplyB_clicked to child widgets by object name. The children
    // must exist and be named by now; one named later or differently stays unconnected.
    QMetaObject::connectSlotsByName(this);
    FontScaling().updateFont(this, false);
}

bool CTransformDataDock::parseTypedVector(const QString& text, DVector3D& vector)
{
    // "1 2" gives (1, 2, 0). "1  2" with two blanks has an empty middle part, which is no number,
    // so it fails, and so does an empty text.
    const QStringList parts = text.trimmed().split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.size() > 3)
        return false;
    DVector3D parsed(0.0, 0.0, 0.0);
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        parsed[i] = parts[i].toDouble(&ok);
        if (!ok)
            return false;
    }
    // Assigned after all parts have parsed, which keeps the caller's vector untouched on failure.
    vector = parsed;
    return true;
}

QString CTransformDataDock::vectorText(const DVector3D& vector)
{
    // parseTypedVector() can read this text back, but digits past the eighth are lost: 1234567.891
    // becomes 1234567.9.
    return QStringLiteral("%1 %2 %3")
        .arg(QString::number(vector.x, 'g', 8), QString::number(vector.y, 'g', 8), QString::number(vector.z, 'g', 8));
}

QPushButton* CTransformDataDock::createPickButton(QWidget* parent, const QString& name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(QStringLiteral(":/Icons/pick.png")));
    button->setFlat(true);
    button->setFixedSize(20, 20);
    return button;
}
