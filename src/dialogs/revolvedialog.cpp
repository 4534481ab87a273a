// CRevolveDialog: the form, the point-count check and the file question.
#include "dialogs/revolvedialog.h"

#include "dialogs/filebrowser.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

// Asks for an axis, a number of points and a target file, and hands them back through public
// fields. The constructor builds the grid and connects the slots by object name, which is why
// naming comes before connecting. OK copies the axis and count, refuses a count that is not a
// multiple of 4, then asks for the file, and accepts only when a file name came back. The fields
// may have changed without acceptance, so a caller has to look at the dialog's result first.
CRevolveDialog::CRevolveDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CRevolveDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(336, 201);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    m_pRevolveAxisT = new QLabel(QStringLiteral("Revolve Axis"), this);
    m_pRevolveAxisT->setObjectName(QStringLiteral("m_pRevolveAxisT"));
    grid->addWidget(m_pRevolveAxisT, 0, 0);
    m_pRevolveAxisCB = new QComboBox(this);
    m_pRevolveAxisCB->setObjectName(QStringLiteral("m_pRevolveAxisCB"));
    // The index is returned as the axis number, so the order X, Y, Z must stay.
    m_pRevolveAxisCB->addItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    grid->addWidget(m_pRevolveAxisCB, 0, 2);

    m_pRevolvePointT = new QLabel(QStringLiteral("Revolve Points"), this);
    m_pRevolvePointT->setObjectName(QStringLiteral("m_pRevolvePointT"));
    grid->addWidget(m_pRevolvePointT, 1, 0);
    m_pRevolvePointE = new QSpinBox(this);
    m_pRevolvePointE->setObjectName(QStringLiteral("m_pRevolvePointE"));
    // Both limits are multiples of 4, but the step of 1 and typed input allow values between them,
    // so OK checks the count.
    m_pRevolvePointE->setRange(4, 2400);
    m_pRevolvePointE->setSingleStep(1);
    m_pRevolvePointE->setValue(4);
    grid->addWidget(m_pRevolvePointE, 1, 2);

    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 2);

    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 0);
    m_pCancelB = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    grid->addWidget(m_pCancelB, 3, 1);
    m_pOKB = new QPushButton(QStringLiteral("OK"), this);
    m_pOKB->setObjectName(QStringLiteral("m_pOKB"));
    m_pOKB->setDefault(true);
    grid->addWidget(m_pOKB, 3, 2);

    QMetaObject::connectSlotsByName(this);
}

CRevolveDialog::~CRevolveDialog() = default;

void CRevolveDialog::on_m_pCancelB_clicked()
{
    reject();
}

void CRevolveDialog::on_m_pOKB_clicked()
{
    m_nRevolveAxis = m_pRevolveAxisCB->currentIndex();
    m_nRevolvePoints = m_pRevolvePointE->value();
    // 10 leaves a remainder of 2 and is refused with the dialog still open; 12 leaves 0 and goes
    // on to the file question.
    if (m_nRevolvePoints % 4 != 0) {
        QMessageBox::warning(this, QStringLiteral("Revolve Points"),
                             QStringLiteral("Revolve points value must be devided by 4"), QMessageBox::Ok);
        return;
    }
    // Asked last, so that nobody picks a file for a count that is then refused. An empty name
    // returns to the open dialog.
    m_sFileName = CFileBrowser::getSaveFileName(nullptr, QStringLiteral("Select grid file"), QString(),
                                                tr("All Files (*)"));
    if (!m_sFileName.isEmpty())
        accept();
}
