// CEllipseDataDock: the ellipse's axis ends, semi-axis, angle and span.
#include "modules/nubra/docks/phantoms/ellipsedatadock.h"

#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/items/ellipsephantom.h"
#include "modules/nubra/docks/phantoms/ellipsedatadockform.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "simulation/simulation.h"

#include <QDoubleSpinBox>
#include <QGridLayout>

#include <limits>

// Edits an elliptic phantom through its two axis ends and semi-axis and, in the sweep form, also
// its angle and span. One flag, fixed at construction, picks the form; later code tests m_pAngleE
// for null to tell which one was built. Filling reads the phantom through axisEnd and semiAxis,
// while edits return through changePoint for the ends and storeBoxValue for the numbers. Both a
// box's valueChanged and its editingFinished lead to the same storing method.
CEllipseDataDock::CEllipseDataDock(QWidget* parent)
    : CEllipseDataDock(parent, true)
{
    setObjectName(QStringLiteral("CEllipseDataDock"));
    resize(319, 806);
}

CEllipseDataDock::CEllipseDataDock(QWidget* parent, bool sweep)
    : CPhantomDataDock(parent)
    , m_bSweep(sweep)
{
    setupWidgets();
}

CEllipseDataDock::~CEllipseDataDock() = default;

// The shared form comes first, because the geometry page lives inside it, and finishForm follows
// once the widgets of the tab order exist.
void CEllipseDataDock::createWidgets()
{
    buildPhantomForm();
    ui.reset(new Ui_CEllipseDataDock);
    if (m_bSweep)
        ui->setupUi(m_pForm->m_pGeometryPage, m_pForm->m_pGeometryLayout, true,
                    QStringLiteral(":/Icons/ellipse_geo.png"), QSize(200, 90));
    else
        ui->setupUi(m_pForm->m_pGeometryPage, m_pForm->m_pGeometryLayout, false,
                    QStringLiteral(":/Icons/ellipsoid_geo.png"), QSize(200, 137));
    // Without it the window's right area cuts the pick buttons off.
    m_pForm->dockWidgetContents->setMinimumWidth(290);
    markPointText(ui->m_pA1E);
    markPointText(ui->m_pA2E);
    finishForm(ui->tabOrder());
    // The connections below need the angle and span boxes, which belong to the sweep form alone.
    if (!m_bSweep)
        return;
    for (CTableWidget* table : {m_pForm->m_pKillTable, m_pForm->m_pReviveTable})
        table->setDragDropMode(QAbstractItemView::DropOnly);
    connect(ui->m_pAngleE, &QDoubleSpinBox::editingFinished, this, &CEllipseDataDock::on_m_pAngleE_editingFinished);
    // The overload is named because the signal may exist in more than one form, and a plain member
    // pointer would then be ambiguous.
    connect(ui->m_pAngleE, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &CEllipseDataDock::on_m_pAngleE_valueChanged);
    connect(ui->m_pSpanE, &QDoubleSpinBox::editingFinished, this, &CEllipseDataDock::on_m_pSpanE_editingFinished);
    connect(ui->m_pSpanE, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &CEllipseDataDock::on_m_pSpanE_valueChanged);
}

DVector3D CEllipseDataDock::axisEnd(CPhantom* phantom, bool first) const
{
    // The cast is unchecked: the phantom passed in must be an ellipse.
    auto* ellipse = static_cast<CEllipsePhantom*>(phantom);
    return first ? ellipse->getA1() : ellipse->getA2();
}

void CEllipseDataDock::setAxisEnd(CPhantom* phantom, bool first, const DVector3D& point)
{
    auto* ellipse = static_cast<CEllipsePhantom*>(phantom);
    if (first)
        ellipse->setA1(point);
    else
        ellipse->setA2(point);
}

double CEllipseDataDock::semiAxis(CPhantom* phantom) const
{
    return static_cast<CEllipsePhantom*>(phantom)->getB();
}

void CEllipseDataDock::setSemiAxis(CPhantom* phantom, double b)
{
    static_cast<CEllipsePhantom*>(phantom)->setB(b);
}

void CEllipseDataDock::fillGeometry(CPhantom* phantom)
{
    setFieldText(ui->m_pA1E, pointText(axisEnd(phantom, true)));
    setFieldText(ui->m_pA2E, pointText(axisEnd(phantom, false)));
    // Each range holds before the value shows, so no stored value is clamped.
    ui->m_pBE->setRange(std::numeric_limits<double>::epsilon(), std::numeric_limits<double>::max());
    const double b = semiAxis(phantom);
    setBoxValue(ui->m_pBE, b);
    // A step is a tenth of the stored value, so a semi-axis of 5 moves by 0.5 per click and a
    // small one stays finely adjustable.
    ui->m_pBE->setSingleStep(b * 0.1);
    // The form without sweep ends here, as it has neither an angle nor a span to fill.
    if (!ui->m_pAngleE)
        return;
    auto* ellipse = static_cast<CEllipsePhantom*>(phantom);
    setBoxValue(ui->m_pAngleE, ellipse->getAngleDeg());
    ui->m_pAngleE->setSingleStep(1.0);
    // The range is opened in both directions, so a negative span can be shown as stored.
    ui->m_pSpanE->setRange(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    const double span = ellipse->getSpan();
    setBoxValue(ui->m_pSpanE, span);
    // A negative step is not taken: the box keeps its former one.
    ui->m_pSpanE->setSingleStep(span * 0.1);
}

void CEllipseDataDock::clearGeometry()
{
    setFieldText(ui->m_pA1E, QString());
    setFieldText(ui->m_pA2E, QString());
    setBoxValue(ui->m_pBE, 1.0);
    // Testing the angle box is enough for both, since it and the span box come as a pair.
    if (ui->m_pAngleE) {
        setBoxValue(ui->m_pAngleE, 0.0);
        setBoxValue(ui->m_pSpanE, 1.0);
    }
}

QList<QWidget*> CEllipseDataDock::geometryWidgets() const
{
    return ui->editors();
}

bool CEllipseDataDock::showPickedPoint(qint64 target, const DVector3D& point)
{
    // Targets 0 and 1 are the ones the two pick buttons arm; another target is reported as not
    // handled and changes nothing.
    if (target != 0 && target != 1)
        return false;
    setFieldText(target == 0 ? ui->m_pA1E : ui->m_pA2E, pointText(point));
    return true;
}

void CEllipseDataDock::applyPoint(qint64 target, const DVector3D& point)
{
    // Target 0 is the first axis end; whatever else arrives is treated as the second.
    changePoint(point, target == 0);
}

void CEllipseDataDock::changePoint(const QString& text, bool first)
{
    if (m_bGuard)
        return;
    DVector3D point;
    // If the text does not parse, nothing is stored and no undo step opens.
    if (readPoint(text, point))
        changePoint(point, first);
}

void CEllipseDataDock::changePoint(const DVector3D& point, bool first)
{
    // The base class must be named: this class's own changePoint overloads hide the base's, so an
    // unqualified call would not find the one that takes a target, a reader and a writer.
    CPhantomDataDock::changePoint(
        first ? 0 : 1, point, [this, first](CPhantom* phantom) { return axisEnd(phantom, first); },
        [this, first](CPhantom* phantom, const DVector3D& p) { setAxisEnd(phantom, first, p); });
}

// Shared path of the three number boxes; the caller supplies how to read and write its value. It
// returns true only when a new value was handed to editPhantom, and false when the dock itself is
// filling, the box was not edited, no phantom is current or the value equals the stored one.
bool CEllipseDataDock::storeBoxValue(QDoubleSpinBox* box, const std::function<double(CPhantom*)>& read,
                                     const std::function<void(CPhantom*, double)>& write)
{
    if (m_bGuard || !isEdited(box))
        return false;
    CPhantom* phantom = currentPhantom();
    if (!phantom)
        return false;
    const double value = box->value();
    keepBoxValue(box);
    // An equal value ends here, so setting a box back to the stored number adds no undo step and
    // redraws nothing.
    if (read(phantom) == value)
        return false;
    ISimulation* simulation = currentSimulation();
    editPhantom([&](CPhantom* edited) { write(edited, value); });
    // The angle keeps the fixed step of 1 set by fillGeometry; a tenth of 90 would jump by 9
    // degrees. For the others the step follows the new value: a span of 20 then moves by 2.
    if (box != ui->m_pAngleE)
        box->setSingleStep(value * 0.1);
    simulation->refreshViews();
    return true;
}

void CEllipseDataDock::on_m_pBE_editingFinished()
{
    // Reading and writing go through semiAxis and setSemiAxis, the same pair fillGeometry relies
    // on, so the box compares with the value it was filled from.
    storeBoxValue(
        ui->m_pBE, [this](CPhantom* phantom) { return semiAxis(phantom); },
        [this](CPhantom* phantom, double value) { setSemiAxis(phantom, value); });
}

void CEllipseDataDock::on_m_pAngleE_editingFinished()
{
    storeBoxValue(
        ui->m_pAngleE, [](CPhantom* phantom) { return static_cast<CEllipsePhantom*>(phantom)->getAngleDeg(); },
        [](CPhantom* phantom, double value) { static_cast<CEllipsePhantom*>(phantom)->setAngleDeg(value); });
}

void CEllipseDataDock::on_m_pSpanE_editingFinished()
{
    storeBoxValue(
        ui->m_pSpanE, [](CPhantom* phantom) { return static_cast<CEllipsePhantom*>(phantom)->getSpan(); },
        [](CPhantom* phantom, double value) { static_cast<CEllipsePhantom*>(phantom)->setSpan(value); });
}

void CEllipseDataDock::on_m_pA1E_editingFinished()
{
    // Without this test, merely leaving the field would parse its text and store the point again.
    if (isEdited(ui->m_pA1E))
        changePoint(ui->m_pA1E->text(), true);
}

void CEllipseDataDock::on_m_pA2E_editingFinished()
{
    if (isEdited(ui->m_pA2E))
        changePoint(ui->m_pA2E->text(), false);
}

// The numbers armed here come back as the target in showPickedPoint and applyPoint, so all three
// must agree.
void CEllipseDataDock::on_m_pA1B_clicked() { armPick(0); }
void CEllipseDataDock::on_m_pA2B_clicked() { armPick(1); }
// The signal's value is dropped because storeBoxValue reads the box itself. Arrow clicks thus take
// the same path as typed numbers, with the same tests.
void CEllipseDataDock::on_m_pBE_valueChanged(double) { on_m_pBE_editingFinished(); }
void CEllipseDataDock::on_m_pAngleE_valueChanged(double) { on_m_pAngleE_editingFinished(); }
void CEllipseDataDock::on_m_pSpanE_valueChanged(double) { on_m_pSpanE_editingFinished(); }
