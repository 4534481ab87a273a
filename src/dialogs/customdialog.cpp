// CCustomDialog: one stacked widget filling the dialog.
#include "dialogs/customdialog.h"

#include <QGridLayout>
#include <QStackedWidget>

CCustomDialog::CCustomDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CCustomDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(400, 300);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    m_pStackWidget = new QStackedWidget(this);
    m_pStackWidget->setObjectName(QStringLiteral("m_pStackWidget"));
    grid->addWidget(m_pStackWidget, 0, 0);
}

CCustomDialog::~CCustomDialog() = default;

void CCustomDialog::setWidget(QWidget* widget)
{
    // The first page added stays the current one.
    m_pStackWidget->addWidget(widget);
}
