// CFanDataDock: the fan's point list, its marker, its span and the points file.
#include "modules/nubra/docks/phantoms/fandatadock.h"

#include "core/documentgui.h"
#include "dialogs/dvectorlineedit.h"
#include "dialogs/filebrowser.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/items/fanphantom.h"
#include "modules/nubra/items/fanpointsfile.h"
#include "modules/nubra/docks/phantoms/fandatadockform.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "render/pointdrawable.h"
#include "selectables/selectable.h"
#include "simulation/drawablemanager.h"
#include "simulation/simulation.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {

// The span box's own range; a stored span beyond it widens it.
const double kSpanLimit = 1000.0;

// Falls back to the log when there is no document GUI, so reading a points file also works without
// a window. A free function has no tr(), hence the context spelled out.
void reportReadError(const QString& text)
{
    const QString title = QCoreApplication::translate("CFanDataDock", "Read Error");
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
    else
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
}

} // namespace

// The marker starts hidden and with ids of -1; it gets real ones when a fan is double-clicked.
// setupWidgets is called from this body because virtual calls reach this class's overrides only
// once the base constructor is done.
CFanDataDock::CFanDataDock(QWidget* parent)
    : CPhantomDataDock(parent)
    , m_pMarker(new CPointDrawable(-1, -1, -1))
{
    m_pMarker->setVisible(false);
    setObjectName(QStringLiteral("CFanDataDock"));
    setMinimumSize(265, 294);
    setupWidgets();
}

// The order matters: the shared form supplies the page and layout that setupUi fills, and the tab
// order can be asked for only when the widgets exist.
void CFanDataDock::createWidgets()
{
    buildPhantomForm();
    ui.reset(new Ui_CFanDataDock);
    ui->setupUi(m_pForm->m_pGeometryPage, m_pForm->m_pGeometryLayout);
    // These tables take drops but start no drags of their own.
    for (CTableWidget* table : {m_pForm->m_pKillTable, m_pForm->m_pReviveTable})
        table->setDragDropMode(QAbstractItemView::DropOnly);
    finishForm(ui->tabOrder());
}

CFanDataDock::~CFanDataDock()
{
    delete m_pMarker;
}

void CFanDataDock::refreshViews() const
{
    if (ISimulation* simulation = currentSimulation())
        simulation->refreshViews();
}

void CFanDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    DrawableManager()->moveDrawable(m_pMarker, viewId);
    CPhantomDataDock::setViewSimulationId(viewId, simulationId);
}

// The base goes first, since the tests below compare the selectable with the dock's current
// simulation and item. If any of them fails, the marker stays registered as it was.
void CFanDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    CPhantomDataDock::SlotSelectableDoubleClicked(pSelectable);
    // Accepted: the double-clicked fan is now the dock's.
    if (!pSelectable || pSelectable->getMask() != itemMask() || !isVisible()
        || pSelectable->getSimulationId() != getCurrentSimulationId()
        || pSelectable->getItemId() != getCurrentItemId())
        return;
    // Registered once, under the double-clicked view and simulation.
    DrawableManager()->removeDrawable(m_pMarker);
    m_pMarker->m_nSimulationId = pSelectable->getSimulationId();
    m_pMarker->setViewId(pSelectable->getViewId());
    DrawableManager()->addDrawable(pSelectable->getViewId(), pSelectable->getSimulationId(), m_pMarker);
    refreshViews();
}

void CFanDataDock::updateData()
{
    CPhantomDataDock::updateData();
    if (currentPhantom())
        refreshViews();
}

void CFanDataDock::hideDock()
{
    CPhantomDataDock::hideDock();
    m_pMarker->setVisible(false);
}

// The index counts from 0 while the spin box counts from 1, so callers pass the box's value less
// one. Nothing is redrawn here; a caller that needs the marker's move seen refreshes the views
// itself.
void CFanDataDock::showPoint(qint64 index)
{
    auto* fan = dynamic_cast<CFanPhantom*>(currentPhantom());
    if (!fan)
        return;
    const DVector3D point = fan->getPoint(index);
    setFieldText(ui->m_pXYZE, pointText(point));
    m_pMarker->setXYZ(point);
}

void CFanDataDock::fillGeometry(CPhantom* phantom)
{
    auto* fan = static_cast<CFanPhantom*>(phantom);
    // The upper end is at least 1, so the range stays valid even for a fan without points.
    ui->m_pPointSB->setRange(1, int(std::max<qint64>(1, fan->getPointCount())));
    ui->m_pPointSB->setValue(1);
    m_pMarker->setVisible(true);
    // Called directly, because the spin box sends no valueChanged when it already stood at 1.
    showPoint(0);
    const double span = fan->getSpan();
    // A stored span beyond the box's own range widens it, so it shows whole.
    ui->m_pSpanE->setRange(std::min(-kSpanLimit, span), std::max(kSpanLimit, span));
    // The range has to be set first, as a spin box clamps its value: a span of 2500 would show as
    // 1000. With the range widened to -1000 to 2500 it shows whole, and the step becomes 250.
    setBoxValue(ui->m_pSpanE, span);
    // A negative step is not taken: the box keeps its former one.
    ui->m_pSpanE->setSingleStep(span * 0.1);
}

void CFanDataDock::clearGeometry()
{
    ui->m_pPointSB->setRange(1, 1);
    setFieldText(ui->m_pXYZE, QString());
    m_pMarker->setVisible(false);
    ui->m_pSpanE->setRange(-kSpanLimit, kSpanLimit);
    setBoxValue(ui->m_pSpanE, 0.0);
}

QList<QWidget*> CFanDataDock::geometryWidgets() const
{
    return ui->editors();
}

// Target 0 is the one on_m_pXYZB_clicked arms; others are refused. Only the field's text changes
// here, while applyPoint writes to the phantom.
bool CFanDataDock::showPickedPoint(qint64 target, const DVector3D& point)
{
    if (target != 0)
        return false;
    setFieldText(ui->m_pXYZE, pointText(point));
    return true;
}

void CFanDataDock::applyPoint(qint64 /*target*/, const DVector3D& point)
{
    changePoint(ui->m_pPointSB->value() - 1, point);
}

// Text that does not parse ends here and leaves the phantom as it was.
void CFanDataDock::changePoint(qint64 index, const QString& text)
{
    if (m_bGuard)
        return;
    DVector3D point;
    if (readPoint(text, point))
        changePoint(index, point);
}

void CFanDataDock::changePoint(qint64 index, const DVector3D& point)
{
    if (m_bGuard)
        return;
    auto* fan = dynamic_cast<CFanPhantom*>(currentPhantom());
    // Remembered to tell after the edit whether the stored point moved; if it did not, the field
    // is left alone.
    const DVector3D before = fan ? fan->getPoint(index) : DVector3D();
    CPhantomDataDock::changePoint(
        0, point, [index](CPhantom* phantom) { return static_cast<CFanPhantom*>(phantom)->getPoint(index); },
        [index](CPhantom* phantom, const DVector3D& p) { static_cast<CFanPhantom*>(phantom)->setPoint(index, p); });
    fan = dynamic_cast<CFanPhantom*>(currentPhantom());
    if (!fan || fan->getPoint(index) == before)
        return;
    // The phantom keeps the point in the plane of the first three: show it
    // as stored.
    m_bGuard = true;
    showPoint(index);
    m_bGuard = false;
}

// The guard keeps out changes the dock makes to the box itself, as when points are added or
// removed.
void CFanDataDock::on_m_pPointSB_valueChanged(int value)
{
    if (m_bGuard || !currentPhantom())
        return;
    m_bGuard = true;
    showPoint(value - 1);
    refreshViews();
    m_bGuard = false;
}

// The new point starts as a copy of the last one and becomes the current point. With 4 points the
// box goes to range 1 to 5 and value 5, and index 4 is shown; the range is raised first, or the
// value would be clamped to 4.
void CFanDataDock::on_m_pPointAddB_clicked()
{
    auto* fan = dynamic_cast<CFanPhantom*>(currentPhantom());
    if (!fan)
        return;
    const qint64 count = fan->getPointCount();
    const DVector3D last = fan->getPoint(count - 1);
    editPhantom([&](CPhantom* edited) { static_cast<CFanPhantom*>(edited)->addPoint(last); });
    m_bGuard = true;
    ui->m_pPointSB->setRange(1, int(count + 1));
    ui->m_pPointSB->setValue(int(count + 1));
    showPoint(count);
    m_bGuard = false;
    refreshViews();
}

// The point before the removed one becomes current. With 5 points and the box at 3, index 2 is
// removed, the box goes to 2 with range 1 to 4, and index 1 is shown. Removing the first keeps the
// box at 1.
void CFanDataDock::on_m_pPointRemoveB_clicked()
{
    auto* fan = dynamic_cast<CFanPhantom*>(currentPhantom());
    if (!fan)
        return;
    const qint64 count = fan->getPointCount();
    // The button keeps at least three points.
    if (count < 4)
        return;
    const int current = ui->m_pPointSB->value();
    editPhantom([&](CPhantom* edited) { static_cast<CFanPhantom*>(edited)->removePoint(current - 1); });
    m_bGuard = true;
    ui->m_pPointSB->setValue(std::max(1, current - 1));
    ui->m_pPointSB->setRange(1, int(count - 1));
    showPoint(ui->m_pPointSB->value() - 1);
    m_bGuard = false;
    refreshViews();
}

void CFanDataDock::on_m_pXYZE_editingFinished()
{
    // editingFinished also comes when the field merely loses focus, so untouched text is not
    // written back to the point.
    if (isEdited(ui->m_pXYZE))
        changePoint(ui->m_pPointSB->value() - 1, ui->m_pXYZE->text());
}

void CFanDataDock::on_m_pXYZB_clicked()
{
    armPick(0);
}

// Both of the box's signals end up here, and one typed value can send both; the second then finds
// the span already stored and stops. The step follows the size of the span, whatever its sign: -40
// gives 4.
void CFanDataDock::on_m_pSpanE_editingFinished()
{
    if (m_bGuard || !isEdited(ui->m_pSpanE))
        return;
    auto* fan = dynamic_cast<CFanPhantom*>(currentPhantom());
    if (!fan)
        return;
    const double value = ui->m_pSpanE->value();
    keepBoxValue(ui->m_pSpanE);
    if (fan->getSpan() == value)
        return;
    editPhantom([&](CPhantom* edited) { static_cast<CFanPhantom*>(edited)->setSpan(value); });
    // A zero span keeps the former step.
    if (value != 0.0)
        ui->m_pSpanE->setSingleStep(std::abs(value) * 0.1);
    refreshViews();
}

void CFanDataDock::on_m_pSpanE_valueChanged(double /*value*/)
{
    on_m_pSpanE_editingFinished();
}

void CFanDataDock::on_m_pImportB_clicked()
{
    if (!currentPhantom())
        return;
    const QVector<DVector3D> points = importFanPoints();
    // Empty means a cancelled dialog or a failed read; either way the present points stay.
    if (points.isEmpty())
        return;
    editPhantom([&](CPhantom* edited) { static_cast<CFanPhantom*>(edited)->setPointList(points); });
    // The new list may differ in length, so the whole dock is filled again instead of just the
    // current point.
    updateData();
}

QVector<DVector3D> CFanDataDock::importFanPoints()
{
    const QString path = CFileBrowser::getOpenFileName(nullptr, tr("Choose fan points file name"), QString(),
                                                       tr("Data Files (*.dat);; All Files (*)"));
    // Cancelling the dialog is no error, so it returns before anything could be reported.
    if (path.isEmpty())
        return {};
    return readPointsFile(path);
}

QVector<DVector3D> CFanDataDock::readPointsFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        reportReadError(tr("Failed to open file %1").arg(path));
        return {};
    }
    QVector<DVector3D> points;
    // Points read before the format broke are dropped, so a caller never gets part of a file.
    if (!readFanPoints(file, points)) {
        reportReadError(tr("Unknown points file type"));
        return {};
    }
    return points;
}
