// CVertexDataDock: filling the vertex form and writing its edits back.
#include "modules/nubra/docks/vertexdatadock.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/docks/vertexdatadockform.h"
#include "modules/nubra/items/vertex.h"
#include "selectables/selectable.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <utility>

namespace {

// Fills the vertex form from the current item and writes the user's edits back to it. updateData
// is the one place that reads the vertex, and it raises m_bGuard meanwhile so that the name and
// position slots ignore what the fill sets off. Edits go out through editCurrentItem: names by
// writeNameLevel, coordinates by writePosition, which typed numbers and picked points share. The
// slots write only from editors marked as edited, so the rounded text of a fill doesn't come back
// as a value.
QString coordinateText(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

CVertexDataDock::CVertexDataDock(QWidget* parent)
    : CNubraItemDock(parent)
{
    setObjectName(QStringLiteral("CVertexDataDock"));
    resize(341, 580);
    setWindowTitle(tr("Vertex: Not Selected"));
    setupWidgets();
}

void CVertexDataDock::createWidgets()
{
    ui.reset(new Ui_CVertexDataDock);
    ui->setupUi(this);
    FontScaling().updateFont(this, false);
    initializeData();
}

// Defined here because the header only forward declares Ui_CVertexDataDock, and the form's type is
// complete in this file.
CVertexDataDock::~CVertexDataDock() = default;

QString CVertexDataDock::titleKind() const
{
    return tr("Vertex");
}

void CVertexDataDock::clearData()
{
    m_bGuard = true;
    // The casts give the list one element type, since the coordinate editors are CLineEdit and the
    // other two plain QLineEdit.
    for (QLineEdit* edit : {ui->m_pNameE, ui->m_pPositionE, static_cast<QLineEdit*>(ui->m_pXE),
                            static_cast<QLineEdit*>(ui->m_pYE), static_cast<QLineEdit*>(ui->m_pZE)})
        edit->clear();
    setWindowTitle(tr("Vertex: Not Selected"));
    m_bGuard = false;
    update();
}

void CVertexDataDock::updateData()
{
    auto* vertex = dynamic_cast<CVertex*>(currentItem());
    if (!vertex) {
        clearData();
        setEnabled(false);
        return;
    }
    // Raised before setEnabled, because disabling an editor that has the focus can raise its
    // editingFinished.
    m_bGuard = true;
    auto* simulation = dynamic_cast<CNubraSimulation*>(currentSimulation());
    setEnabled(simulation && simulation->getOpenMode() == 0);
    ui->m_pNameE->setText(vertex->getName(0));
    ui->m_pPositionE->setText(vertex->getPositionName());
    const DVector3D position = vertex->getXYZ();
    ui->m_pXE->setText(coordinateText(position.x));
    ui->m_pYE->setText(coordinateText(position.y));
    ui->m_pZE->setText(coordinateText(position.z));
    refreshTitle();
    m_bGuard = false;
    update();
}

void CVertexDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    if (showSelectable(pSelectable))
        ui->m_pNameE->setFocus(Qt::OtherFocusReason);
}

void CVertexDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    forgetSelectable(pSelectable);
}

void CVertexDataDock::SlotRefreshRelativeLists()
{
}

void CVertexDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

// Level 0 is the name and level 1 the position name. Text equal to the stored one is dropped
// first, so leaving an editor without a real change starts no edit.
void CVertexDataDock::writeNameLevel(qint64 level, const QString& text)
{
    CItem* item = currentItem();
    if (!item || item->getName(level) == text)
        return;
    editCurrentItem([&](CItem* edited) { edited->setName(text, level); });
    refreshAfterRename(item);
}

void CVertexDataDock::on_m_pNameE_editingFinished()
{
    if (m_bGuard || !isEdited(ui->m_pNameE))
        return;
    ui->m_pNameE->setModified(false);
    const QString text = ui->m_pNameE->text();
    if (text.isEmpty())
        return;
    writeNameLevel(0, text);
}

void CVertexDataDock::on_m_pPositionE_editingFinished()
{
    if (m_bGuard || !isEdited(ui->m_pPositionE))
        return;
    ui->m_pPositionE->setModified(false);
    // An empty text is written here, unlike an empty name: it takes the position name away.
    writeNameLevel(1, ui->m_pPositionE->text());
}

void CVertexDataDock::updateCoordinate()
{
    auto* vertex = dynamic_cast<CVertex*>(currentItem());
    if (!vertex)
        return;
    DVector3D position = vertex->getXYZ();
    bool edited = false;
    for (auto [edit, coordinate] : {std::pair<QLineEdit*, double*>{ui->m_pXE, &position.x},
                                    std::pair<QLineEdit*, double*>{ui->m_pYE, &position.y},
                                    std::pair<QLineEdit*, double*>{ui->m_pZE, &position.z}}) {
        // Skipping unedited editors keeps their full precision. If the vertex is at (1.23456789,
        // 2, 3) and only Y is typed as 5, the result is (1.23456789, 5, 3), not the 1.23457 that X
        // shows.
        if (!isEdited(edit))
            continue;
        edited = true;
        readEditedNumber(edit, *coordinate);
        edit->setModified(false);
    }
    if (edited)
        writePosition(position);
}

void CVertexDataDock::writePosition(const DVector3D& position)
{
    editCurrentItem([&](CItem* item) {
        if (auto* vertex = dynamic_cast<CVertex*>(item))
            vertex->setXYZ(position);
    });
}

void CVertexDataDock::on_m_pXE_editingFinished()
{
    updateCoordinate();
}

void CVertexDataDock::on_m_pYE_editingFinished()
{
    updateCoordinate();
}

void CVertexDataDock::on_m_pZE_editingFinished()
{
    updateCoordinate();
}

void CVertexDataDock::on_m_pPickB_clicked()
{
    armPick(0);
}

void CVertexDataDock::handleMouseClick(DVector3D point, IVector3D /*index*/)
{
    // Only target 0, the one on_m_pPickB_clicked arms, fills the coordinates; another target just
    // signals a null receiver.
    if (m_nPickTarget != 0) {
        emit SignalMouseClickReceiver(nullptr);
        return;
    }
    if (!dynamic_cast<CVertex*>(currentItem()))
        return;
    // The editors show the point to 6 digits; the vertex takes it exactly.
    m_bGuard = true;
    ui->m_pXE->setText(coordinateText(point.x));
    ui->m_pYE->setText(coordinateText(point.y));
    ui->m_pZE->setText(coordinateText(point.z));
    m_bGuard = false;
    writePosition(point);
}

void CVertexDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}
