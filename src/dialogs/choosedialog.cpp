// CChooseDialog asks the user to pick one of a list of options.
#include "dialogs/choosedialog.h"

#include "ui_choosedialog.h"

#include <QRadioButton>

CChooseDialog::CChooseDialog(QWidget* parent)
    : QDialog(parent)
    , m_pUi(new Ui::CChooseDialog)
{
    m_pUi->setupUi(this);
}

CChooseDialog::~CChooseDialog()
{
    delete m_pUi;
}

void CChooseDialog::setTitle(QString title)
{
    m_pUi->m_pTitle->setText(title);
}

void CChooseDialog::setOptionList(QStringList options)
{
    for (int i = 0; i < options.size(); ++i) {
        auto* button = new QRadioButton(options.at(i), this);
        // Each button is checked and unchecked by the dialog alone, so that
        // exactly one stays checked.
        button->setAutoExclusive(false);
        button->setChecked(i == 0);
        m_pUi->m_pLayout->addWidget(button, i + 1, 0);
        m_radioButtonList.append(button);
        connect(button, &QRadioButton::clicked, this, &CChooseDialog::SlotOptionClicked);
    }
    m_nSelectedIndex = options.isEmpty() ? -1 : 0;
}

void CChooseDialog::SlotOptionClicked(bool)
{
    auto* sender = qobject_cast<QRadioButton*>(QObject::sender());
    m_nSelectedIndex = m_radioButtonList.indexOf(sender);
    for (QRadioButton* button : qAsConst(m_radioButtonList)) {
        button->setChecked(button == sender);
    }
}

void CChooseDialog::on_m_pOKB_clicked()
{
    accept();
}

void CChooseDialog::on_m_pCancelB_clicked()
{
    reject();
}
