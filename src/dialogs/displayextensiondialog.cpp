// CDisplayExtensionDialog: mirror or rotated copies of a simulation in a view.
#include "dialogs/displayextensiondialog.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "simulation/simulationmanager.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>

// Builds the mode box with its mirror and rotate pages and turns each edit into one DVector3D for
// the simulation manager: x is the mode, y the plane or axis index, z the plane offset or rotation
// count. setViewSimulationId has to run before edits count, because m_bUpdating starts raised and
// only the end of a binding lowers it. From then on each editing slot changes its component of
// m_mirrorExtension or m_rotateExtension, and updateExtensionData sends the one that the mode box
// selects.
CDisplayExtensionDialog::CDisplayExtensionDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDisplayExtensionDialog"));
    setWindowTitle(QStringLiteral("Simulation Display Extension"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/monitor.png")));
    resize(360, 230);

    auto* top = new QGridLayout(this);
    top->setObjectName(QStringLiteral("gridLayout_5"));
    // The labels start as children of the dialog; adding one to a page's layout moves it to that
    // page, so it is shown and hidden with the page.
    auto label = [this](const char* name, const QString& text) {
        auto* widget = new QLabel(text, this);
        widget->setObjectName(QLatin1String(name));
        return widget;
    };

    auto* modeRow = new QGridLayout();
    modeRow->setObjectName(QStringLiteral("gridLayout_3"));
    m_pExtensionCB = new QComboBox(this);
    m_pExtensionCB->setObjectName(QStringLiteral("m_pExtensionCB"));
    // The position of an entry is the mode number stored in x: 0 none, 1 mirror, 2 rotate.
    // Reordering the entries would change the meaning of extensions already stored.
    m_pExtensionCB->addItems({QStringLiteral("None"), QStringLiteral("Mirror"), QStringLiteral("Rotate")});
    modeRow->addWidget(label("label", QStringLiteral("Display Extension")), 0, 0);
    modeRow->addWidget(m_pExtensionCB, 0, 1);
    top->addLayout(modeRow, 0, 0);

    m_pStackWidget = new QStackedWidget(this);
    m_pStackWidget->setObjectName(QStringLiteral("m_pStackWidget"));
    // The page has no parent here; the stacked widget takes ownership when the page is added to it
    // below.
    m_pMirrorPage = new QWidget();
    m_pMirrorPage->setObjectName(QStringLiteral("m_pMirrorPage"));
    auto* mirror = new QGridLayout(m_pMirrorPage);
    mirror->setObjectName(QStringLiteral("gridLayout"));
    mirror->setColumnStretch(0, 1);
    mirror->setColumnStretch(1, 1);
    m_pMirrorPlaneCB = new QComboBox(m_pMirrorPage);
    m_pMirrorPlaneCB->setObjectName(QStringLiteral("m_pMirrorPlaneCB"));
    m_pMirrorPlaneCB->addItems({QStringLiteral("X Plane"), QStringLiteral("Y Plane"), QStringLiteral("Z Plane")});
    m_pMirrorPlaneE = new CLineEdit(m_pMirrorPage, Validator_Double);
    m_pMirrorPlaneE->setObjectName(QStringLiteral("m_pMirrorPlaneE"));
    m_pMirrorPlaneE->setClearButtonEnabled(true);
    m_pMirrorPlaneE->setText(QStringLiteral("0"));
    m_pMirrorPlaneE->setPlaceholderText(QStringLiteral("0"));
    mirror->addWidget(label("label_3", QStringLiteral("Mirror Plane")), 0, 0);
    mirror->addWidget(m_pMirrorPlaneCB, 0, 1);
    mirror->addWidget(label("label_2", QStringLiteral("Plane Offset")), 1, 0);
    mirror->addWidget(m_pMirrorPlaneE, 1, 1);
    m_pRotatePage = new QWidget();
    m_pRotatePage->setObjectName(QStringLiteral("m_pRotatePage"));
    auto* rotate = new QGridLayout(m_pRotatePage);
    rotate->setObjectName(QStringLiteral("gridLayout_2"));
    rotate->setColumnStretch(0, 1);
    rotate->setColumnStretch(1, 1);
    m_pAxisCB = new QComboBox(m_pRotatePage);
    m_pAxisCB->setObjectName(QStringLiteral("m_pAxisCB"));
    m_pAxisCB->addItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    m_pAxisE = new QSpinBox(m_pRotatePage);
    m_pAxisE->setObjectName(QStringLiteral("m_pAxisE"));
    // setValue clamps to this range, so a stored count of 1 would appear as 2, and
    // setViewSimulationId would take 2 into m_rotateExtension.
    m_pAxisE->setRange(2, 1000);
    rotate->addWidget(label("label_4", QStringLiteral("Rotation Axis")), 0, 0);
    rotate->addWidget(m_pAxisCB, 0, 1);
    rotate->addWidget(label("label_5", QStringLiteral("Rotation Count")), 1, 0);
    rotate->addWidget(m_pAxisE, 1, 1);
    // The order of the pages matters to showMode, which finds a page as mode minus one.
    m_pStackWidget->addWidget(m_pMirrorPage);
    m_pStackWidget->addWidget(m_pRotatePage);
    m_pStackWidget->setCurrentIndex(0);
    top->addWidget(m_pStackWidget, 1, 0);
    top->addItem(new QSpacerItem(20, 57, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    auto* buttons = new QGridLayout();
    buttons->setObjectName(QStringLiteral("gridLayout_4"));
    buttons->addItem(new QSpacerItem(235, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_pCloseB = new QPushButton(QStringLiteral("Close"), this);
    m_pCloseB->setObjectName(QStringLiteral("m_pCloseB"));
    buttons->addWidget(m_pCloseB, 0, 1);
    top->addLayout(buttons, 3, 0);

    // Slots are matched by the object names of the dialog's descendants, so this has to follow the
    // naming of the controls and the adding of both pages to the stack. The initial texts and
    // entries set above therefore reach no slot.
    QMetaObject::connectSlotsByName(this);
    FontScaling().updateFont(this, false);
}

CDisplayExtensionDialog::~CDisplayExtensionDialog() = default;

void CDisplayExtensionDialog::showMode(int mode)
{
    // Mode 0 has no page and hides the whole stack; mirror (1) shows page 0 and rotate (2) page 1.
    m_pStackWidget->setVisible(mode > 0);
    if (mode > 0)
        m_pStackWidget->setCurrentIndex(mode - 1);
}

// Loads only the controls of the stored mode; the other page keeps what it showed, and both member
// extensions are then rebuilt from the controls.
void CDisplayExtensionDialog::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    m_nViewId = viewId;
    m_nSimulationId = simulationId;
    const DVector3D stored = SimulationManager()->getViewSimulationExtension(viewId, simulationId);
    const int mode = int(stored.x);
    const int index = int(stored.y);
    // Setting the controls runs their slots at once; without the flag they would send half-loaded
    // values to the newly bound simulation.
    m_bUpdating = true;
    m_pExtensionCB->setCurrentIndex(mode);
    // Called directly because the mode box emits nothing when its index stays the same: on a first
    // binding with mode 0 the stack would otherwise remain visible.
    showMode(mode);
    if (mode == 2) {
        m_pAxisCB->setCurrentIndex(index);
        m_pAxisE->setValue(int(stored.z));
    } else if (mode == 1) {
        m_pMirrorPlaneCB->setCurrentIndex(index);
        m_pMirrorPlaneE->setText(QString::number(stored.z, 'g', 6));
    }
    bool ok = false;
    // Text that is no number, such as an empty field, counts as offset 0.
    const double offset = m_pMirrorPlaneE->text().toDouble(&ok);
    m_mirrorExtension = DVector3D(1, m_pMirrorPlaneCB->currentIndex(), ok ? offset : 0.0);
    m_rotateExtension = DVector3D(2, m_pAxisCB->currentIndex(), m_pAxisE->value());
    m_bUpdating = false;
}

void CDisplayExtensionDialog::updateExtensionData()
{
    if (m_bUpdating)
        return;
    const int mode = m_pExtensionCB->currentIndex();
    // With Mirror, Y Plane and offset 2.5 this gives (1, 1, 2.5); with None it gives (0, 0, 0).
    // The member extensions are not cleared, so going back to a mode sends its earlier choice
    // again.
    const DVector3D extension = mode == 1 ? m_mirrorExtension
                                : mode == 2 ? m_rotateExtension
                                            : DVector3D(mode, 0, 0);
    SimulationManager()->setViewSimulationExtension(m_nViewId, m_nSimulationId, extension);
}

void CDisplayExtensionDialog::on_m_pExtensionCB_currentIndexChanged(int mode)
{
    showMode(mode);
    updateExtensionData();
}

void CDisplayExtensionDialog::on_m_pMirrorPlaneCB_currentIndexChanged(int index)
{
    // Stored even during a binding, since the flag holds back only the sending; the binding
    // overwrites it at its end.
    m_mirrorExtension.y = index;
    updateExtensionData();
}

void CDisplayExtensionDialog::on_m_pAxisCB_currentIndexChanged(int index)
{
    m_rotateExtension.y = index;
    updateExtensionData();
}

void CDisplayExtensionDialog::on_m_pAxisE_valueChanged(int count)
{
    m_rotateExtension.z = count;
    updateExtensionData();
}

void CDisplayExtensionDialog::on_m_pCloseB_clicked()
{
    // There is nothing left to commit, as each edit was sent when it was made.
    accept();
}

void CDisplayExtensionDialog::on_m_pMirrorPlaneE_textChanged(const QString& text)
{
    double offset = 0.0;
    if (!text.isEmpty()) {
        bool ok = false;
        offset = text.toDouble(&ok);
        if (!ok)
            return;
    }
    m_mirrorExtension.z = offset;
    updateExtensionData();
}
