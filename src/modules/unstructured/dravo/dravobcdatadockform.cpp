// Ui::CDravoBCDataDock: the widgets of the thermal boundary-condition dock
// and their texts.
#include "modules/unstructured/dravo/dravobcdatadockform.h"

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
#include <QVBoxLayout>

namespace {
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame* sunkenLine(QWidget* parent, const char* name)
{
    QFrame* frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("CDravoBCDataDock", text);
}

void normalWeight(QWidget* widget)
{
    QFont font = widget->font();
    font.setWeight(QFont::Normal);
    widget->setFont(font);
}
} // namespace

namespace Ui {

void CDravoBCDataDock::setupUi(QDockWidget* dock)
{
    if (dock->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("CDravoBCDataDock"));
    dock->resize(455, 509);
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
    gridLayout_3->addWidget(m_pTypeT, 0, 0);
    gridLayout_3->addWidget(m_pTypeCB, 0, 1);
    gridLayout_3->addWidget(m_pSubTypeT, 1, 0);
    gridLayout_3->addWidget(m_pSubTypeCB, 1, 1);
    gridLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    m_pToolBox->addItem(page, QIcon(QStringLiteral(":/Icons/Info.png")), QString());

    m_pFlowConditionPage = named(new QWidget(), "m_pFlowConditionPage");
    verticalLayout = named(new QVBoxLayout(m_pFlowConditionPage), "verticalLayout");
    gridLayout_4 = named(new QGridLayout(), "gridLayout_4");
    QWidget* flow = m_pFlowConditionPage;
    auto row = [this, flow](QLabel*& label, const char* labelName, CLineEdit*& edit, const char* editName, int at,
                            int span) {
        label = named(new QLabel(flow), labelName);
        normalWeight(label);
        edit = named(new CLineEdit(flow, Validator_Double), editName);
        normalWeight(edit);
        edit->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly);
        edit->setClearButtonEnabled(true);
        gridLayout_4->addWidget(label, at, 0, 1, span);
        gridLayout_4->addWidget(edit, at, 3);
    };
    line = sunkenLine(flow, "line");
    gridLayout_4->addWidget(line, 1, 0, 1, 4);
    row(m_pPressureT, "m_pPressureT", m_pPressureE, "m_pPressureE", 2, 2);
    row(m_pTemperatureT, "m_pTemperatureT", m_pTemperatureE, "m_pTemperatureE", 3, 2);
    m_pRobinDefinitionT = named(new QLabel(flow), "m_pRobinDefinitionT");
    // Across the grid, wrapped: its sentence would widen the label column.
    m_pRobinDefinitionT->setWordWrap(true);
    gridLayout_4->addWidget(m_pRobinDefinitionT, 4, 0, 1, 4);
    row(m_pRobinAT, "m_pRobinAT", m_pRobin_AE, "m_pRobin_AE", 5, 1);
    row(m_pRobinGT, "m_pRobinGT", m_pRobin_GE, "m_pRobin_GE", 6, 1);
    row(m_pQsT, "m_pQsT", m_pQsE, "m_pQsE", 7, 1);
    row(m_pRadEqT, "m_pRadEqT", m_pRadEqE, "m_pRadEqE", 8, 1);
    row(m_pTInfT, "m_pTInfT", m_pTInfE, "m_pTInfE", 10, 1);
    row(m_pConvT, "m_pConvT", m_pConvE, "m_pConvE", 11, 1);
    row(m_pHrT, "m_pHrT", m_pHrE, "m_pHrE", 12, 1);
    row(m_pLambdaT, "m_pLambdaT", m_pLambdaE, "m_pLambdaE", 13, 1);
    row(m_pNodeXT, "m_pNodeXT", m_pNodeXE, "m_pNodeXE", 14, 1);
    row(m_pNodeYT, "m_pNodeYT", m_pNodeYE, "m_pNodeYE", 16, 1);
    row(m_pNodeYT_2, "m_pNodeYT_2", m_pNodeZE, "m_pNodeZE", 18, 1);
    line_2 = sunkenLine(flow, "line_2");
    gridLayout_4->addWidget(line_2, 22, 0, 1, 4);
    verticalLayout->addLayout(gridLayout_4);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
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
    normalWeight(m_pTransparencyT);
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
    for (QLabel* label : {m_pTypeT, m_pSubTypeT})
        normalWeight(label);

    dock->setWidget(dockWidgetContents);
    retranslateUi(dock);
    m_pToolBox->setCurrentIndex(0);
    QMetaObject::connectSlotsByName(dock);
}

void CDravoBCDataDock::retranslateUi(QDockWidget* dock)
{
    dock->setWindowTitle(tr("Boundary: SYM"));
    m_pTypeT->setText(tr("Type"));
    m_pSubTypeT->setText(tr("Sub Type"));
    m_pToolBox->setItemText(0, tr("Description"));
    m_pToolBox->setItemText(1, tr("Boundary Parameters"));
    m_pPressureT->setText(tr("Pressure [Pg]"));
    m_pTemperatureT->setText(tr("Temperature [Ta]"));
    m_pRobinDefinitionT->setText(tr("Robin boundary condition of the form: a * T + k * grad(T) = g"));
    m_pRobinAT->setText(tr("Robin [A]"));
    m_pRobinGT->setText(tr("Robin [G]"));
    m_pQsT->setText(tr("Heat-Flux [Qs]"));
    m_pRadEqT->setText(tr("Emissivity [Rad.eq]"));
    m_pTInfT->setText(tr("Embient Tempature [T.inf]"));
    m_pConvT->setText(tr("Heat Transfer Coefficient [Conv]"));
    m_pHrT->setText(tr("External Gas Enthalpy [Hr]"));
    m_pLambdaT->setText(tr("Blowing-Correction Correlation [Lambda]"));
    m_pNodeXT->setText(tr("Boundary Node Displacement [Node X]"));
    m_pNodeYT->setText(tr("Boundary Node Displacement [Node Y]"));
    m_pNodeYT_2->setText(tr("Boundary Node Displacement [Node Z]"));
    for (CLineEdit* edit : {m_pPressureE, m_pTemperatureE, m_pRobin_AE, m_pRobin_GE, m_pQsE, m_pRadEqE, m_pTInfE,
                            m_pConvE, m_pHrE, m_pLambdaE, m_pNodeXE, m_pNodeYE, m_pNodeZE})
        edit->setPlaceholderText(tr("Not Set"));
    m_pCloseB->setText(tr("Close"));
    m_pTransparencyT->setText(tr("Transparency"));
    m_pTransparencySpinBox->setSuffix(tr("%"));
    m_pColormapB->setToolTip(tr("Colormap"));
}

} // namespace Ui
