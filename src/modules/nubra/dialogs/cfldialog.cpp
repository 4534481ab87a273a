// CCFLDialog: the form of one CFL ramp segment and its check of the CFL.
#include "modules/nubra/dialogs/cfldialog.h"

#include "core/preferences.h"
#include "core/textvalidator.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "dialogs/messageboxes.h"
#include "modules/nubra/solver/chimeratables.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

// Builds the form for one ramp segment and copies its fields into the result members when OK is
// accepted. The setters write to the widgets alone, so the getters keep their former values until
// then. The buttons reach their slots by object name, which is why the names are set before
// connectSlotsByName runs. A CFL that cannot be read keeps the dialog open.
CCFLDialog::CCFLDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("CFL Growth"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/preferences.png")));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QGridLayout(this);
    const auto label = [this](const char* name, const QString& text) {
        auto* caption = new QLabel(text, this);
        caption->setObjectName(QLatin1String(name));
        return caption;
    };

    m_pGrowthT = label("m_pGrowthT", tr("Growth"));
    m_pGrowthCB = new QComboBox(this);
    m_pGrowthCB->setObjectName(QStringLiteral("m_pGrowthCB"));
    // The list position is cast to and from Growth_e, so the names must be in the order of that
    // enum.
    m_pGrowthCB->addItems(getGrowthNameList());
    m_pGrowthCB->setCurrentIndex(0);
    layout->addWidget(m_pGrowthT, 0, 0);
    layout->addWidget(m_pGrowthCB, 0, 1);

    m_pIterationsT = label("m_pIterationsT", tr("Iterations"));
    m_pIterationsE = new QSpinBox(this);
    m_pIterationsE->setObjectName(QStringLiteral("m_pIterationsE"));
    m_pIterationsE->setRange(0, 9999999);
    m_pIterationsE->setValue(100);
    layout->addWidget(m_pIterationsT, 1, 0);
    layout->addWidget(m_pIterationsE, 1, 1);

    m_pCFLT = label("m_pCFLT", tr("Final CFL"));
    m_pCFLE = new CLineEdit(this, Validator_Double);
    m_pCFLE->setObjectName(QStringLiteral("m_pCFLE"));
    layout->addWidget(m_pCFLT, 2, 0);
    layout->addWidget(m_pCFLE, 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pCancelB = new QPushButton(tr("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    // Without this, Enter would press Cancel while that button has the focus.
    m_pCancelB->setAutoDefault(false);
    m_pOKB = new QPushButton(tr("OK"), this);
    m_pOKB->setObjectName(QStringLiteral("m_pOKB"));
    m_pOKB->setDefault(true);
    buttons->addWidget(m_pCancelB);
    buttons->addWidget(m_pOKB);
    layout->addLayout(buttons, 3, 0, 1, 2);

    QMetaObject::connectSlotsByName(this);
    FontScaling().updateFont(this, false);
}

void CCFLDialog::setGrowth(Growth_e growth)
{
    m_pGrowthCB->setCurrentIndex(int(growth));
}

void CCFLDialog::setIterations(long long iterations)
{
    // The value is limited before it is narrowed to int: 3000000000 would not fit and becomes
    // 9999999, the top of the spin box range.
    m_pIterationsE->setValue(int(qBound<long long>(0, iterations, 9999999)));
}

void CCFLDialog::setFinalCFL(double cfl)
{
    // Six digits are kept, so 1234567 appears as 1.23457e+06, and OK reads back that rounded text.
    m_pCFLE->setText(QString::number(cfl, 'g', 6));
}

void CCFLDialog::on_m_pOKB_clicked()
{
    double cfl = 0.0;
    // The check comes before any result is stored, so a failed OK leaves all three results as they
    // were.
    if (!CTextValidator::readNumber(m_pCFLE->text().trimmed(), cfl)) {
        CMessageBoxes::critical(nullptr, tr("Input Error"), tr("Invalid CFL Value"));
        return;
    }
    // The bounds keep the cast within the values 0 to 2; an empty selection (-1) becomes 0.
    m_eGrowth = Growth_e(qBound(0, m_pGrowthCB->currentIndex(), 2));
    m_nIterations = m_pIterationsE->value();
    m_dFinalCFL = cfl;
    accept();
}

void CCFLDialog::on_m_pCancelB_clicked()
{
    reject();
}
