// CAngleLimitDialog: the angle limit of the adjacent-face selection in degrees.
#include "dialogs/anglelimitdialog.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

#include <cmath>

namespace {
const char* const kAngleLimitKey = "Data.AngleLimit";
}

CAngleLimitDialog::CAngleLimitDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CAngleLimitDialog"));
    setWindowTitle(QStringLiteral("Angle Limit"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/angle.png")));
    setModal(true);
    resize(320, 151);

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_pAngleT = new QLabel(QStringLiteral("Angle Limit [deg] "), this);
    m_pAngleT->setObjectName(QStringLiteral("m_pAngleT"));
    m_pAngleE = new QDoubleSpinBox(this);
    m_pAngleE->setObjectName(QStringLiteral("m_pAngleE"));
    m_pAngleE->setRange(0.0, 360.0);
    m_pAngleE->setDecimals(2);
    m_pAngleE->setWrapping(true);
    m_pAngleE->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_pAngleE->setToolTip(QStringLiteral("Adjacent Selection Angle Limit"));
    m_pAngleE->setStatusTip(QStringLiteral("Defines the angle limit between adjacent faces selection"));
    m_pCancelB = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    m_pApplyB = new QPushButton(QStringLiteral("OK"), this);
    m_pApplyB->setObjectName(QStringLiteral("m_pApplyB"));
    m_pApplyB->setDefault(true);
    grid->addWidget(m_pAngleT, 0, 0);
    grid->addWidget(m_pAngleE, 0, 1, 1, 3);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    grid->addItem(new QSpacerItem(95, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0);
    grid->addWidget(m_pCancelB, 2, 1);
    grid->addWidget(m_pApplyB, 2, 2);
    QMetaObject::connectSlotsByName(this);

    FontScaling().updateFont(this, false);
    const double radians = Preferences()->getParameterDouble(QLatin1String(kAngleLimitKey), DefaultAngleLimit);
    m_pAngleE->setValue(radians * 180.0 / M_PI);
}

CAngleLimitDialog::~CAngleLimitDialog() = default;

void CAngleLimitDialog::on_m_pApplyB_clicked()
{
    // A value equal to the default is not stored, by the pack's rule.
    Preferences()->setParameter(QLatin1String(kAngleLimitKey), m_pAngleE->value() * M_PI / 180.0,
                                DefaultAngleLimit);
    accept();
}

void CAngleLimitDialog::on_m_pCancelB_clicked()
{
    reject();
}
