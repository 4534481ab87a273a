// COutputDataTypeDialog: the form and its two results.
#include "modules/nubra/dialogs/outputdatatypedialog.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "modules/nubra/solver/bctables.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// Builds the form with two radio buttons and a list of boundary-condition types, and turns the
// choice into two numbers on OK. Cancel leaves both numbers as they were. The buttons are tied to
// their slots by object name, so the names have to be set before connectSlotsByName runs.
COutputDataTypeDialog::COutputDataTypeDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Output Data"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/save.png")));
    auto* layout = new QGridLayout(this);

    m_pHeadline = new QLabel(tr("Choose desired output data"), this);
    m_pHeadline->setObjectName(QStringLiteral("m_pHeadline"));
    QFont bold = m_pHeadline->font();
    bold.setBold(true);
    m_pHeadline->setFont(bold);
    layout->addWidget(m_pHeadline, 0, 0, 1, 2);

    m_pEntireGridCB = new QRadioButton(tr("Entire Grid"), this);
    m_pEntireGridCB->setObjectName(QStringLiteral("m_pEntireGridCB"));
    // Radio buttons with the same parent exclude each other, so with one checked from the start
    // there is always a choice.
    m_pEntireGridCB->setChecked(true);
    layout->addWidget(m_pEntireGridCB, 1, 0, 1, 2);

    m_pBCCB = new QRadioButton(tr("Boundary"), this);
    m_pBCCB->setObjectName(QStringLiteral("m_pBCCB"));
    layout->addWidget(m_pBCCB, 2, 0);
    m_pBCTypeCB = new QComboBox(this);
    m_pBCTypeCB->setObjectName(QStringLiteral("m_pBCTypeCB"));
    // The result is a position in this list, so its meaning depends on the order of the names.
    m_pBCTypeCB->addItems(*getBCTypeNameList());
    m_pBCTypeCB->setCurrentIndex(0);
    layout->addWidget(m_pBCTypeCB, 2, 1);

    m_pCancelB = new QPushButton(tr("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    m_pCancelB->setAutoDefault(false);
    m_pOKB = new QPushButton(tr("OK"), this);
    m_pOKB->setObjectName(QStringLiteral("m_pOKB"));
    m_pOKB->setDefault(true);
    layout->addWidget(m_pCancelB, 3, 0);
    layout->addWidget(m_pOKB, 3, 1);

    QMetaObject::connectSlotsByName(this);
    FontScaling().updateFont(this, false);
}

void COutputDataTypeDialog::on_m_pOKB_clicked()
{
    // Testing one button is enough, as the two exclude each other.
    m_nDataType = m_pEntireGridCB->isChecked() ? 0 : 1;
    // The type is stored for the entire grid too, so callers should look at the data type first.
    // An empty list would give -1.
    m_nBCType = m_pBCTypeCB->currentIndex();
    accept();
}

void COutputDataTypeDialog::on_m_pCancelB_clicked()
{
    reject();
}
