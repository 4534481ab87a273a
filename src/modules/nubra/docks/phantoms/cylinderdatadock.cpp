// CCylinderDataDock: the cylinder's face centres and radii.
#include "modules/nubra/docks/phantoms/cylinderdatadock.h"

#include "modules/nubra/items/cylinderphantom.h"
#include "modules/nubra/docks/phantoms/cylinderdatadockform.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "simulation/simulation.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>

#include <limits>

// Carries a cylinder's face centres and radii between the phantom and the Geometry page. Filling
// goes from the phantom through fillGeometry and showRadii into the editors; edits go from the
// slots through changeCenter or changeRadius into the phantom, followed by a refresh of the views
// for a radius. While m_bGuard is set, values the dock itself puts into the boxes are not written
// back. Faces are numbered 1 and 2, but pick targets 0 and 1, so each crossing between the two
// shifts by one.
CCylinderDataDock::CCylinderDataDock(QWidget* parent)
    : CPhantomDataDock(parent)
{
    setObjectName(QStringLiteral("CCylinderDataDock"));
    resize(322, 591);
    setMinimumSize(265, 573);
    setBaseSize(265, 0);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setupWidgets();
}

CCylinderDataDock::~CCylinderDataDock() = default;

// buildPhantomForm must come first, because the geometry widgets are placed on the page and layout
// of m_pForm. finishForm comes last, as the tab order lists widgets that setupUi has just made.
void CCylinderDataDock::createWidgets()
{
    buildPhantomForm();
    ui.reset(new Ui_CCylinderDataDock);
    ui->setupUi(m_pForm->m_pGeometryPage, m_pForm->m_pGeometryLayout);
    m_pForm->dockWidgetContents->setMinimumWidth(265);
    finishForm(ui->tabOrder());
}

QDoubleSpinBox* CCylinderDataDock::radiusBox(int face, bool inner) const
{
    if (face == 1)
        return inner ? ui->m_pInner1E : ui->m_pOuter1E;
    return inner ? ui->m_pInner2E : ui->m_pOuter2E;
}

// The pair holds the inner radius in x and the outer in y, and each box is bounded by the other's
// value. For 2 and 5 the inner box allows 0 to 5 and the outer one 2 and up, with steps of 0.2 and
// 0.5.
void CCylinderDataDock::showRadii(int face, QPointF radii, bool setValues)
{
    QDoubleSpinBox* inner = radiusBox(face, true);
    QDoubleSpinBox* outer = radiusBox(face, false);
    // setRange and setValue can emit valueChanged, which would lead back into changeRadius. The
    // former guard is restored, not cleared, so a caller that had already set it stays guarded.
    const bool guard = m_bGuard;
    m_bGuard = true;
    // The ranges go in before the values; otherwise setValue would clamp the new radii to the
    // limits of the phantom shown before.
    inner->setRange(0.0, radii.y());
    outer->setRange(radii.x(), std::numeric_limits<double>::max());
    if (setValues) {
        inner->setValue(radii.x());
        outer->setValue(radii.y());
    }
    inner->setSingleStep(radii.x() * 0.1);
    outer->setSingleStep(radii.y() * 0.1);
    keepBoxValue(inner);
    keepBoxValue(outer);
    m_bGuard = guard;
}

void CCylinderDataDock::fillGeometry(CPhantom* phantom)
{
    // The cast is unchecked, so the caller must hand in a cylinder.
    auto* cylinder = static_cast<CCylinderPhantom*>(phantom);
    setFieldText(ui->m_pCenter1E, pointText(cylinder->getP0()));
    showRadii(1, cylinder->getR0(), true);
    setFieldText(ui->m_pCenter2E, pointText(cylinder->getP1()));
    showRadii(2, cylinder->getR1(), true);
}

void CCylinderDataDock::clearGeometry()
{
    setFieldText(ui->m_pCenter1E, QString());
    setFieldText(ui->m_pCenter2E, QString());
    for (int face : {1, 2}) {
        for (bool inner : {true, false}) {
            setBoxValue(radiusBox(face, inner), 0.0);
        }
    }
}

QList<QWidget*> CCylinderDataDock::geometryWidgets() const
{
    return ui->editors();
}

bool CCylinderDataDock::showPickedPoint(qint64 target, const DVector3D& point)
{
    if (target != 0 && target != 1)
        return false;
    setFieldText(target == 0 ? ui->m_pCenter1E : ui->m_pCenter2E, pointText(point));
    return true;
}

void CCylinderDataDock::applyPoint(qint64 target, const DVector3D& point)
{
    // Target 0 becomes face 1 and target 1 becomes face 2.
    changeCenter(point, int(target) + 1);
}

void CCylinderDataDock::changeCenter(const QString& text, int face)
{
    if (m_bGuard)
        return;
    DVector3D point;
    // Text that cannot be read as a point leaves the phantom as it was.
    if (readPoint(text, point))
        changeCenter(point, face);
}

void CCylinderDataDock::changeCenter(const DVector3D& point, int face)
{
    const bool first = face == 1;
    // The shared changePoint gets a reader and a writer for the chosen face. They capture the flag
    // by value, so they do not depend on this call's locals.
    changePoint(
        first ? 0 : 1, point,
        [first](CPhantom* phantom) {
            auto* cylinder = static_cast<CCylinderPhantom*>(phantom);
            return first ? cylinder->getP0() : cylinder->getP1();
        },
        [first](CPhantom* phantom, const DVector3D& p) {
            auto* cylinder = static_cast<CCylinderPhantom*>(phantom);
            if (first)
                cylinder->setP0(p);
            else
                cylinder->setP1(p);
        });
}

void CCylinderDataDock::changeRadius(double value, int face, bool inner, bool showMessage)
{
    if (m_bGuard)
        return;
    auto* cylinder = dynamic_cast<CCylinderPhantom*>(currentPhantom());
    if (!cylinder)
        return;
    QPointF radii = face == 1 ? cylinder->getR0() : cylinder->getR1();
    // Committing typed text can raise valueChanged and then editingFinished. The second finds the
    // radius already stored and stops here, so one edit does not make two undo steps.
    if ((inner ? radii.x() : radii.y()) == value)
        return;
    if (inner)
        radii.setX(value);
    else
        radii.setY(value);
    bool stored = false;
    // The lambda captures locals by reference, and the result is read right after, so editPhantom
    // must run it before returning.
    editPhantom([&](CPhantom*) {
        stored = face == 1 ? cylinder->setR0(radii, showMessage) : cylinder->setR1(radii, showMessage);
    });
    if (!stored)
        return;
    // The stored pair is read back to move the other box's limit. Raising the inner radius of 2
    // and 5 to 3 lifts the outer box's minimum to 3 and sets the inner step to 0.3.
    showRadii(face, face == 1 ? cylinder->getR0() : cylinder->getR1(), false);
    currentSimulation()->refreshViews();
}

void CCylinderDataDock::radiusLeft(int face, bool inner)
{
    QDoubleSpinBox* box = radiusBox(face, inner);
    // A box left as the dock showed it writes nothing, so a stored radius
    // with more decimals than the box shows keeps them.
    if (!isEdited(box))
        return;
    changeRadius(box->value(), face, inner, true);
}

void CCylinderDataDock::on_m_pCenter1E_editingFinished()
{
    if (isEdited(ui->m_pCenter1E))
        changeCenter(ui->m_pCenter1E->text(), 1);
}

void CCylinderDataDock::on_m_pCenter2E_editingFinished()
{
    if (isEdited(ui->m_pCenter2E))
        changeCenter(ui->m_pCenter2E->text(), 2);
}

void CCylinderDataDock::on_m_pCenter1B_clicked() { armPick(0); }
void CCylinderDataDock::on_m_pCenter2B_clicked() { armPick(1); }
void CCylinderDataDock::on_m_pInner1E_editingFinished() { radiusLeft(1, true); }
void CCylinderDataDock::on_m_pOuter1E_editingFinished() { radiusLeft(1, false); }
void CCylinderDataDock::on_m_pInner2E_editingFinished() { radiusLeft(2, true); }
void CCylinderDataDock::on_m_pOuter2E_editingFinished() { radiusLeft(2, false); }
// The valueChanged slots skip the isEdited test and rely on the guard in changeRadius to ignore
// the dock's own updates.
void CCylinderDataDock::on_m_pInner1E_valueChanged(double value) { changeRadius(value, 1, true, true); }
void CCylinderDataDock::on_m_pOuter1E_valueChanged(double value) { changeRadius(value, 1, false, true); }
void CCylinderDataDock::on_m_pInner2E_valueChanged(double value) { changeRadius(value, 2, true, true); }
void CCylinderDataDock::on_m_pOuter2E_valueChanged(double value) { changeRadius(value, 2, false, true); }
