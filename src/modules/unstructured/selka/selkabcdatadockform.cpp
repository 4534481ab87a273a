// Ui::CSelkaBCDataDock: the widgets of the boundary-condition dock and their
// texts.
#include "modules/unstructured/selka/selkabcdatadockform.h"

#include "dialogs/fittoolbox.h"
#include "dialogs/lineedit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolBox>

namespace {
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame* line(QWidget* parent, const char* name)
{
    QFrame* frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("CSelkaBCDataDock", text);
}
} // namespace

namespace Ui {

void CSelkaBCDataDock::setupUi(QDockWidget* dock)
{
    if (dock->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("CSelkaBCDataDock"));
    dock->resize(376, 509);
    dockWidgetContents = named(new QWidget(), "dockWidgetContents");
    gridLayout_2 = named(new QGridLayout(dockWidgetContents), "gridLayout_2");
    gridLayout_2->setContentsMargins(0, 0, 0, 0);

    m_pToolBox = named(new CFitToolBox(dockWidgetContents), "m_pToolBox");
    m_pToolBox->layout()->setSpacing(2);

    page = named(new QWidget(), "page");
    gridLayout_3 = named(new QGridLayout(page), "gridLayout_3");
    m_pTypeT = named(new QLabel(page), "m_pTypeT");
    m_pTypeCB = named(new QComboBox(page), "m_pTypeCB");
    m_pSubTypeT = named(new QLabel(page), "m_pSubTypeT");
    m_pSubTypeCB = named(new QComboBox(page), "m_pSubTypeCB");
    m_pIsDistanceT = named(new QLabel(page), "m_pIsDistanceT");
    m_pIsDistanceCB = named(new QComboBox(page), "m_pIsDistanceCB");
    m_pIsDistanceCB->addItems({QString(), QString(), QString()});
    gridLayout_3->addWidget(m_pTypeT, 0, 0);
    gridLayout_3->addWidget(m_pTypeCB, 0, 1);
    gridLayout_3->addWidget(m_pSubTypeT, 1, 0);
    gridLayout_3->addWidget(m_pSubTypeCB, 1, 1);
    gridLayout_3->addWidget(m_pIsDistanceT, 2, 0);
    gridLayout_3->addWidget(m_pIsDistanceCB, 2, 1);
    gridLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    m_pToolBox->addItem(page, QIcon(QStringLiteral(":/Icons/Info.png")), QString());

    m_pFlowConditionPage = named(new QWidget(), "m_pFlowConditionPage");
    gridLayout_5 = named(new QGridLayout(m_pFlowConditionPage), "gridLayout_5");
    gridLayout_4 = named(new QGridLayout(), "gridLayout_4");
    QWidget* flow = m_pFlowConditionPage;
    auto editor = [flow](const char* name) {
        CLineEdit* edit = named(new CLineEdit(flow, Validator_Double), name);
        edit->setClearButtonEnabled(true);
        return edit;
    };
    auto row = [this](QLabel* label, QWidget* edit, int at, int span) {
        gridLayout_4->addWidget(label, at, 0, 1, span);
        gridLayout_4->addWidget(edit, at, 3);
    };
    m_pFlowEntryT = named(new QLabel(flow), "m_pFlowEntryT");
    QFont bold = m_pFlowEntryT->font();
    bold.setBold(true);
    m_pFlowEntryT->setFont(bold);
    m_pFlowEntryCB = named(new QComboBox(flow), "m_pFlowEntryCB");
    m_pFlowEntryCB->setMinimumWidth(105);
    m_pFlowEntryCB->addItems({QString(), QString(), QString()});
    row(m_pFlowEntryT, m_pFlowEntryCB, 0, 2);
    m_pMachT = named(new QLabel(flow), "m_pMachT");
    m_pMachE = editor("m_pMachE");
    row(m_pMachT, m_pMachE, 1, 2);
    m_pVelocityT = named(new QLabel(flow), "m_pVelocityT");
    m_pVelocityE = editor("m_pVelocityE");
    row(m_pVelocityT, m_pVelocityE, 2, 2);
    m_pAlphaT = named(new QLabel(flow), "m_pAlphaT");
    m_pAlphaE = editor("m_pAlphaE");
    row(m_pAlphaT, m_pAlphaE, 3, 2);
    m_pBetaT = named(new QLabel(flow), "m_pBetaT");
    m_pBetaE = editor("m_pBetaE");
    row(m_pBetaT, m_pBetaE, 4, 2);
    m_pUT = named(new QLabel(flow), "m_pUT");
    m_pUE = editor("m_pUE");
    row(m_pUT, m_pUE, 5, 2);
    m_pVT = named(new QLabel(flow), "m_pVT");
    m_pVE = editor("m_pVE");
    row(m_pVT, m_pVE, 6, 2);
    m_pWT = named(new QLabel(flow), "m_pWT");
    m_pWE = editor("m_pWE");
    row(m_pWT, m_pWE, 7, 2);
    gridLayout_4->addWidget(line(flow, "line"), 9, 0, 1, 4);
    m_pPressureT = named(new QLabel(flow), "m_pPressureT");
    m_pPressureE = editor("m_pPressureE");
    row(m_pPressureT, m_pPressureE, 10, 2);
    m_pTemperatureT = named(new QLabel(flow), "m_pTemperatureT");
    m_pTemperatureE = editor("m_pTemperatureE");
    row(m_pTemperatureT, m_pTemperatureE, 11, 2);
    m_pMassFlowRateT = named(new QLabel(flow), "m_pMassFlowRateT");
    m_pMassFlowRateE = named(new QLineEdit(flow), "m_pMassFlowRateE");
    m_pMassFlowRateE->setEnabled(false);
    row(m_pMassFlowRateT, m_pMassFlowRateE, 12, 1);
    gridLayout_4->addWidget(line(flow, "line_2"), 13, 0, 1, 4);
    m_pTurbIntensityT = named(new QLabel(flow), "m_pTurbIntensityT");
    m_pTurbIntensityE = editor("m_pTurbIntensityE");
    row(m_pTurbIntensityT, m_pTurbIntensityE, 14, 2);
    gridLayout_5->addLayout(gridLayout_4, 0, 0);
    gridLayout_5->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    m_pToolBox->addItem(m_pFlowConditionPage, QIcon(QStringLiteral(":/Icons/flow.png")), QString());
    gridLayout_2->addWidget(m_pToolBox, 0, 0);

    gridLayout = named(new QGridLayout(), "gridLayout");
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_pCloseB = named(new QPushButton(dockWidgetContents), "m_pCloseB");
    gridLayout->addWidget(m_pCloseB, 0, 1);
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    gridLayout_2->addLayout(gridLayout, 1, 0);

    transparencyLayout = named(new QHBoxLayout(), "transparencyLayout");
    m_pTransparencyT = named(new QLabel(dockWidgetContents), "m_pTransparencyT");
    m_pTransparencySlider = named(new QSlider(Qt::Horizontal, dockWidgetContents), "m_pTransparencySlider");
    m_pTransparencySlider->setRange(0, 100);
    m_pTransparencySpinBox = named(new QSpinBox(dockWidgetContents), "m_pTransparencySpinBox");
    m_pTransparencySpinBox->setRange(0, 100);
    m_pColormapB = named(new QPushButton(dockWidgetContents), "m_pColormapB");
    m_pColormapB->setFlat(true);
    m_pColormapB->setFixedSize(22, 22);
    transparencyLayout->addWidget(m_pTransparencyT);
    transparencyLayout->addWidget(m_pTransparencySlider);
    transparencyLayout->addWidget(m_pTransparencySpinBox);
    transparencyLayout->addWidget(m_pColormapB);
    gridLayout_2->addLayout(transparencyLayout, 2, 0);

    dock->setWidget(dockWidgetContents);
    retranslateUi(dock);
    m_pToolBox->setCurrentIndex(1);
    m_pFlowEntryCB->setCurrentIndex(0);
    QMetaObject::connectSlotsByName(dock);
}

void CSelkaBCDataDock::retranslateUi(QDockWidget* dock)
{
    dock->setWindowTitle(tr("Boundary: SYM"));
    m_pTypeT->setText(tr("Type"));
    m_pSubTypeT->setText(tr("Sub Type"));
    m_pIsDistanceT->setText(tr("IsDistance"));
    m_pIsDistanceCB->setItemText(0, tr("No"));
    m_pIsDistanceCB->setItemText(1, tr("Yes"));
    m_pIsDistanceCB->setItemText(2, tr("Default"));
    m_pToolBox->setItemText(0, tr("Description"));
    m_pToolBox->setItemText(1, tr("Flow Condition"));
    m_pFlowEntryT->setText(tr("Enter:"));
    m_pFlowEntryCB->setItemText(0, tr("Mach"));
    m_pFlowEntryCB->setItemText(1, tr("Velocity TAS"));
    m_pFlowEntryCB->setItemText(2, tr("U, V, W"));
    m_pMachT->setText(tr("Mach"));
    m_pVelocityT->setText(tr("Velocity [m/sec]"));
    m_pAlphaT->setText(tr("Alpha [deg]"));
    m_pBetaT->setText(tr("Beta [deg]"));
    m_pUT->setText(tr("U [m/sec]"));
    m_pVT->setText(tr("V [m/sec]"));
    m_pWT->setText(tr("W [m/sec]"));
    m_pPressureT->setText(tr("Pressure [Pa]"));
    m_pTemperatureT->setText(tr("Temperature [K]"));
    m_pMassFlowRateT->setText(tr("Mass Flow Rate [Kg / s] "));
    m_pMassFlowRateE->setText(tr("Not Set"));
    m_pTurbIntensityT->setText(tr("Turbulence Intensity"));
    for (CLineEdit* edit : {m_pMachE, m_pVelocityE, m_pAlphaE, m_pBetaE, m_pUE, m_pVE, m_pWE, m_pPressureE,
                            m_pTemperatureE, m_pTurbIntensityE})
        edit->setPlaceholderText(tr("Not Set"));
    m_pCloseB->setText(tr("Close"));
    m_pTransparencyT->setText(tr("Transparency"));
    m_pTransparencySpinBox->setSuffix(tr("%"));
    m_pColormapB->setToolTip(tr("Colormap"));
}

} // namespace Ui
