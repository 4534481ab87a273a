// CMessageDialog: a fixed form of a label and a Close button.
#include "dialogs/messagedialog.h"

#include <QLabel>
#include <QPushButton>

// Lays out a label and a button at fixed pixel positions, with no layout that would move them when
// the dialog is resized or the text grows.
CMessageDialog::CMessageDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CMessageDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(400, 80);
    m_pCloseB = new QPushButton(QStringLiteral("Close"), this);
    m_pCloseB->setObjectName(QStringLiteral("m_pCloseB"));
    m_pCloseB->setGeometry(160, 50, 83, 24);
    m_pMessageT = new QLabel(this);
    m_pMessageT->setObjectName(QStringLiteral("m_pMessageT"));
    m_pMessageT->setGeometry(170, 20, 62, 16);
    // Finds the button by its object name, so that name and the slot's name must change together.
    QMetaObject::connectSlotsByName(this);
}

CMessageDialog::~CMessageDialog() = default;

void CMessageDialog::changeText(QString text)
{
    m_pMessageT->setText(text);
}

void CMessageDialog::on_m_pCloseB_clicked()
{
    accept();
}
