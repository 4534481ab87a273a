// CRegionDataDock: the region's two corners.
#include "modules/nubra/docks/phantoms/regiondatadock.h"

#include "dialogs/lineedit.h"
#include "modules/nubra/items/regionphantom.h"
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"
#include "modules/nubra/docks/phantoms/regiondatadockform.h"
#include "simulation/simulation.h"

#include <QGridLayout>

// Carries a region's two corners between the phantom and six text editors. Filling writes the
// stored coordinates into the editors; a finished edit or an applied point goes through
// writeCorners, which works out both corners and stores them in a single editPhantom call. Corner
// 0 is the start and corner 1 the end, in the pick targets too. The shared form has to be built
// before the region's rows can be laid out on its Geometry page.
CRegionDataDock::CRegionDataDock(QWidget* parent)
    : CPhantomDataDock(parent)
{
    setObjectName(QStringLiteral("CRegionDataDock"));
    resize(362, 815);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setupWidgets();
}

CRegionDataDock::~CRegionDataDock() = default;

void CRegionDataDock::createWidgets()
{
    buildPhantomForm();
    ui.reset(new Ui_CRegionDataDock);
    ui->setupUi(m_pForm->m_pGeometryPage, m_pForm->m_pGeometryLayout);
    // Room for the three coordinate editors of a corner with their clear buttons.
    m_pForm->dockWidgetContents->setMinimumWidth(330);
    // This comes last because the tab order it receives is made of editors that setupUi has just
    // created.
    finishForm(ui->tabOrder());
}

void CRegionDataDock::fillGeometry(CPhantom* phantom)
{
    // The cast is unchecked, so the phantom handed in has to be a region.
    auto* region = static_cast<CRegionPhantom*>(phantom);
    const DVector3D corners[2] = {region->getStartPoint(), region->getEndPoint()};
    for (int corner = 0; corner < 2; ++corner) {
        const QList<CLineEdit*> editors = ui->cornerEditors(corner);
        for (int axis = 0; axis < 3; ++axis) {
            const double value = corners[corner][axis];
            // An unset coordinate leaves the field empty. Others are rounded to six significant
            // digits, so 1234.5678 shows as 1234.57; reading untouched fields back would lose
            // precision.
            setFieldText(editors.at(axis), value == CPhantom::UnsetValue ? QString() : QString::number(value, 'g', 6));
        }
    }
}

void CRegionDataDock::clearGeometry()
{
    for (int corner = 0; corner < 2; ++corner)
        for (CLineEdit* edit : ui->cornerEditors(corner))
            setFieldText(edit, QString());
}

QList<QWidget*> CRegionDataDock::geometryWidgets() const
{
    return ui->editors();
}

bool CRegionDataDock::showPickedPoint(qint64 target, const DVector3D& point)
{
    // cornerEditors gives the end corner for every number but 0, so other targets are turned away
    // first.
    if (target != 0 && target != 1)
        return false;
    const QList<CLineEdit*> editors = ui->cornerEditors(int(target));
    for (int axis = 0; axis < 3; ++axis)
        setFieldText(editors.at(axis), QString::number(point[axis], 'g', 6));
    return true;
}

void CRegionDataDock::applyPoint(qint64 target, const DVector3D& point)
{
    writeCorners(int(target), point);
}

void CRegionDataDock::updatePhantomGeometry()
{
    // The number -1 matches neither corner, so both are read from their editors.
    writeCorners(-1, DVector3D());
}

void CRegionDataDock::writeCorners(int pickedCorner, const DVector3D& picked)
{
    if (m_bGuard)
        return;
    endPick();
    auto* region = dynamic_cast<CRegionPhantom*>(currentPhantom());
    if (!region)
        return;
    // Starting from the stored corners lets a skipped or unreadable field keep its coordinate.
    DVector3D corners[2] = {region->getStartPoint(), region->getEndPoint()};
    for (int corner = 0; corner < 2; ++corner) {
        if (corner == pickedCorner) {
            corners[corner] = picked;
            continue;
        }
        const QList<CLineEdit*> editors = ui->cornerEditors(corner);
        for (int axis = 0; axis < 3; ++axis) {
            const QLineEdit* edit = editors.at(axis);
            if (!isEdited(edit))
                continue;
            double value = CPhantom::UnsetValue;
            // An empty field skips readNumber and stores UnsetValue, "2.5" stores 2.5, and text
            // that readNumber refuses leaves the coordinate alone.
            if (edit->text().trimmed().isEmpty() || readNumber(edit->text(), value))
                corners[corner][axis] = value;
        }
    }
    editPhantom([&](CPhantom*) {
        region->setStartPoint(corners[0]);
        region->setEndPoint(corners[1]);
    });
    currentSimulation()->refreshViews();
}

void CRegionDataDock::on_m_pStartB_clicked() { armPick(0); }
void CRegionDataDock::on_m_pEndB_clicked() { armPick(1); }
void CRegionDataDock::on_m_pXminE_editingFinished() { updatePhantomGeometry(); }
void CRegionDataDock::on_m_pYminE_editingFinished() { updatePhantomGeometry(); }
void CRegionDataDock::on_m_pZminE_editingFinished() { updatePhantomGeometry(); }
void CRegionDataDock::on_m_pXmaxE_editingFinished() { updatePhantomGeometry(); }
void CRegionDataDock::on_m_pYmaxE_editingFinished() { updatePhantomGeometry(); }
void CRegionDataDock::on_m_pZmaxE_editingFinished() { updatePhantomGeometry(); }
