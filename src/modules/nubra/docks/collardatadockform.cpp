// Ui_CCollarDataDock: the collar panel's widgets, built in code.
#include "modules/nubra/docks/collardatadockform.h"

#include "modules/nubra/docks/internal/rangegridform.h"
#include "modules/nubra/internal/nubraresources.h"
#include "widgets/rangeslider.h"
#include "widgets/singleslider.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* colorButton(QWidget* parent, const char* name)
{
    auto* button = named(new QPushButton(parent), name);
    button->setFlat(true);
    button->setIcon(QIcon(QStringLiteral(":/Icons/color.png")));
    return button;
}

QToolButton* displayButton(QWidget* parent, const char* name)
{
    auto* button = named(new QToolButton(parent), name);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return button;
}

QToolButton* nameButton(QWidget* parent, const char* name)
{
    auto* button = named(new QToolButton(parent), name);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

QComboBox* comboOf(QWidget* parent, const char* name, int count)
{
    auto* box = named(new QComboBox(parent), name);
    for (int i = 0; i < count; ++i)
        box->addItem(QString());
    return box;
}

QLineEdit* extrapolateEdit(QWidget* parent, const char* name)
{
    auto* edit = named(new QLineEdit(parent), name);
    edit->setClearButtonEnabled(true);
    return edit;
}

QSpacerItem* horizontalSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

void Ui_CCollarDataDock::setupUi(QDockWidget* CCollarDataDock)
{
    registerNubraResources();
    if (CCollarDataDock->objectName().isEmpty())
        CCollarDataDock->setObjectName(QStringLiteral("CCollarDataDock"));
    CCollarDataDock->resize(312, 667);

    dockWidgetContents = named(new QWidget(), "dockWidgetContents");
    gridLayout = named(new QGridLayout(dockWidgetContents), "gridLayout");
    tabWidget = named(new QTabWidget(dockWidgetContents), "tabWidget");
    gridLayout->addWidget(tabWidget, 0, 0, 1, 3);
    gridLayout->addItem(horizontalSpacer(), 1, 0);
    m_pCloseB_2 = named(new QPushButton(dockWidgetContents), "m_pCloseB_2");
    gridLayout->addWidget(m_pCloseB_2, 1, 1);
    m_pCloseB = named(new QPushButton(dockWidgetContents), "m_pCloseB");
    gridLayout->addWidget(m_pCloseB, 1, 2);

    // Page "Collar Data".
    tab = named(new QWidget(), "tab");
    auto* data = named(new QGridLayout(tab), "gridLayout_2");
    m_pPrimaryZoneT = named(new QLabel(tab), "m_pPrimaryZoneT");
    data->addWidget(m_pPrimaryZoneT, 0, 0);
    m_pPrimaryColorB = colorButton(tab, "m_pPrimaryColorB");
    data->addWidget(m_pPrimaryColorB, 0, 1, 1, 2);
    m_pPrimaryDisplayB = displayButton(tab, "m_pPrimaryDisplayB");
    data->addWidget(m_pPrimaryDisplayB, 0, 3, 1, 2);
    data->addItem(horizontalSpacer(), 0, 5, 1, 2);
    m_pPrimaryNameT = named(new QLabel(tab), "m_pPrimaryNameT");
    data->addWidget(m_pPrimaryNameT, 1, 0);
    m_pPrimaryNameTB = nameButton(tab, "m_pPrimaryNameTB");
    data->addWidget(m_pPrimaryNameTB, 1, 2, 1, 5);
    m_pProjectT = named(new QLabel(tab), "m_pProjectT");
    data->addWidget(m_pProjectT, 2, 0);
    m_pProjectCB = comboOf(tab, "m_pProjectCB", 3);
    data->addWidget(m_pProjectCB, 2, 2, 1, 5);
    QGridLayout* primary =
        rangeGrid(tab, "gridLayout_3", "m_pPrimaryStartT", m_pPrimaryStartT, "m_pPrimaryEndT", m_pPrimaryEndT);
    const SRangeRow project = rangeRow(primary, tab, 1, "m_pProjectLetterT", "m_pProjectStartE", "m_pProjectSlider",
                                       "m_pProjectEndE", 40);
    m_pProjectLetterT = project.caption, m_pProjectStartE = project.start, m_pProjectSlider = project.slider,
    m_pProjectEndE = project.end;
    data->addLayout(primary, 3, 0, 1, 7);
    m_pPrimaryExtrapT = named(new QLabel(tab), "m_pPrimaryExtrapT");
    data->addWidget(m_pPrimaryExtrapT, 4, 0);
    m_pPrimaryExtrapE = extrapolateEdit(tab, "m_pPrimaryExtrapE");
    data->addWidget(m_pPrimaryExtrapE, 4, 2, 1, 5);

    m_pSecondaryZoneT = named(new QLabel(tab), "m_pSecondaryZoneT");
    data->addWidget(m_pSecondaryZoneT, 5, 0, 1, 2);
    m_pSecondaryColorB = colorButton(tab, "m_pSecondaryColorB");
    data->addWidget(m_pSecondaryColorB, 5, 2, 1, 2);
    m_pSecondaryDisplayB = displayButton(tab, "m_pSecondaryDisplayB");
    data->addWidget(m_pSecondaryDisplayB, 5, 4, 1, 2);
    data->addItem(horizontalSpacer(), 5, 6);
    m_pName2T = named(new QLabel(tab), "m_pName2T");
    data->addWidget(m_pName2T, 6, 0);
    m_pName2TB = nameButton(tab, "m_pName2TB");
    data->addWidget(m_pName2TB, 6, 2, 1, 5);
    m_pFace2T = named(new QLabel(tab), "m_pFace2T");
    data->addWidget(m_pFace2T, 7, 0);
    m_pFace2CB = comboOf(tab, "m_pFace2CB", 3);
    data->addWidget(m_pFace2CB, 7, 2, 1, 5);
    QGridLayout* secondary = rangeGrid(tab, "gridLayout_4", "m_pStart2T_3", m_pStart2T_3, "m_pEnd2T_3", m_pEnd2T_3);
    const SRangeRow i = rangeRow(secondary, tab, 1, "m_pName2T_3", "m_pMDirectionStart1E_2", "m_pMDirection1Slider_2",
                                 "m_pMDirectionEnd1E_2", 40);
    const SRangeRow j = rangeRow(secondary, tab, 2, "m_pName2T_5", "m_pMDirectionStart1E_4", "m_pMDirection1Slider_4",
                                 "m_pMDirectionEnd1E_4", 40);
    const SRangeRow k = rangeRow(secondary, tab, 3, "m_pName2T_4", "m_pMDirectionStart1E_3", "m_pMDirection1Slider_3",
                                 "m_pMDirectionEnd1E_3", 40);
    m_pName2T_3 = i.caption, m_pMDirectionStart1E_2 = i.start, m_pMDirection1Slider_2 = i.slider,
    m_pMDirectionEnd1E_2 = i.end;
    m_pName2T_5 = j.caption, m_pMDirectionStart1E_4 = j.start, m_pMDirection1Slider_4 = j.slider,
    m_pMDirectionEnd1E_4 = j.end;
    m_pName2T_4 = k.caption, m_pMDirectionStart1E_3 = k.start, m_pMDirection1Slider_3 = k.slider,
    m_pMDirectionEnd1E_3 = k.end;
    data->addLayout(secondary, 8, 0, 1, 7);
    label = named(new QLabel(tab), "label");
    data->addWidget(label, 9, 0);
    lineEdit_2 = extrapolateEdit(tab, "lineEdit_2");
    data->addWidget(lineEdit_2, 9, 2, 1, 5);
    pushButton_2 = named(new QPushButton(tab), "pushButton_2");
    pushButton_2->setIcon(QIcon(QStringLiteral(":/Icons/swap.png")));
    data->addWidget(pushButton_2, 10, 0, 1, 7);
    data->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 11, 2);
    pushButton = named(new QPushButton(tab), "pushButton");
    QFont bold = pushButton->font();
    bold.setBold(true);
    bold.setWeight(75);
    pushButton->setFont(bold);
    pushButton->setIcon(QIcon(QStringLiteral(":/Icons/collarzone.png")));
    data->addWidget(pushButton, 12, 0, 1, 7);
    tabWidget->addTab(tab, QString());

    // Page "Preview".
    tab_2 = named(new QWidget(), "tab_2");
    auto* preview = named(new QGridLayout(tab_2), "gridLayout_5");
    label_5 = named(new QLabel(tab_2), "label_5");
    preview->addWidget(label_5, 0, 0);
    m_pColor1B_2 = colorButton(tab_2, "m_pColor1B_2");
    preview->addWidget(m_pColor1B_2, 0, 1);
    m_pDisplay1B_2 = displayButton(tab_2, "m_pDisplay1B_2");
    preview->addWidget(m_pDisplay1B_2, 0, 2);
    preview->addItem(horizontalSpacer(), 0, 3);
    m_pDimensionT = named(new QLabel(tab_2), "m_pDimensionT");
    preview->addWidget(m_pDimensionT, 1, 0);
    m_pDimensionE = named(new QLabel(tab_2), "m_pDimensionE");
    preview->addWidget(m_pDimensionE, 1, 1, 1, 3);
    m_pConstDirectionT = named(new QLabel(tab_2), "m_pConstDirectionT");
    preview->addWidget(m_pConstDirectionT, 2, 0);
    m_pConstDirectionCB = comboOf(tab_2, "m_pConstDirectionCB", 3);
    preview->addWidget(m_pConstDirectionCB, 2, 1, 1, 3);
    m_pConstValueT = named(new QLabel(tab_2), "m_pConstValueT");
    preview->addWidget(m_pConstValueT, 3, 0);
    m_pConstValueE = named(new QSpinBox(tab_2), "m_pConstValueE");
    preview->addWidget(m_pConstValueE, 3, 1);
    m_pConstValueSlider = named(new CSingleSlider(tab_2), "m_pConstValueSlider");
    m_pConstValueSlider->setOrientation(Qt::Horizontal);
    preview->addWidget(m_pConstValueSlider, 3, 2, 1, 2);
    m_pClippingBox = named(new QGroupBox(tab_2), "m_pClippingBox");
    QGridLayout* clipping = rangeGrid(m_pClippingBox, "gridLayout_6", "m_pStartT", m_pStartT, "m_pEndT", m_pEndT);
    const SRangeRow m = rangeRow(clipping, m_pClippingBox, 1, "m_pMDirectionT", "m_pMDirectionStartE",
                                 "m_pMDirectionSlider", "m_pMDirectionEndE", 0);
    const SRangeRow n = rangeRow(clipping, m_pClippingBox, 2, "m_pNDirectionT", "m_pNDirectionStartE",
                                 "m_pNDirectionSlider", "m_pNDirectionEndE", 0);
    m_pMDirectionT = m.caption, m_pMDirectionStartE = m.start, m_pMDirectionSlider = m.slider,
    m_pMDirectionEndE = m.end;
    m_pNDirectionT = n.caption, m_pNDirectionStartE = n.start, m_pNDirectionSlider = n.slider,
    m_pNDirectionEndE = n.end;
    m_pClippingBox->setLayout(clipping);
    preview->addWidget(m_pClippingBox, 4, 0, 1, 4);
    label_3 = named(new QLabel(tab_2), "label_3");
    preview->addWidget(label_3, 5, 0);
    label_4 = named(new QLabel(tab_2), "label_4");
    preview->addWidget(label_4, 5, 1);
    preview->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0);
    tabWidget->addTab(tab_2, QString());
    tabWidget->setCurrentIndex(0);

    CCollarDataDock->setWidget(dockWidgetContents);
    retranslateUi(CCollarDataDock);
    QMetaObject::connectSlotsByName(CCollarDataDock);
}

void Ui_CCollarDataDock::retranslateUi(QDockWidget* CCollarDataDock)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("CCollarDataDock", text); };
    CCollarDataDock->setWindowTitle(tr("Collar Data"));
    m_pCloseB_2->setText(tr("Cancel"));
    m_pCloseB->setText(tr("OK"));
    tabWidget->setTabText(tabWidget->indexOf(tab), tr("Collar Data"));
    tabWidget->setTabText(tabWidget->indexOf(tab_2), tr("Preview"));

    m_pPrimaryZoneT->setText(tr("Primary Zone"));
    m_pPrimaryColorB->setToolTip(tr("Change color"));
    m_pPrimaryDisplayB->setToolTip(tr("Change display"));
    m_pPrimaryNameT->setText(tr("Name"));
    m_pPrimaryNameTB->setText(tr("..."));
    m_pProjectT->setText(tr("Project Direction"));
    const char* const ijk[3] = {"I", "J", "K"};
    for (QComboBox* box : {m_pProjectCB, m_pFace2CB})
        for (int d = 0; d < 3; ++d)
            box->setItemText(d, tr(ijk[d]));
    m_pPrimaryStartT->setText(tr("Start"));
    m_pPrimaryEndT->setText(tr("End"));
    m_pProjectLetterT->setText(tr("K"));
    m_pPrimaryExtrapT->setText(tr("Extrapolate"));
    m_pPrimaryExtrapE->setPlaceholderText(tr("None"));

    m_pSecondaryZoneT->setText(tr("Secondary Zone"));
    m_pSecondaryColorB->setToolTip(tr("Change color"));
    m_pSecondaryDisplayB->setToolTip(tr("Change Display"));
    m_pName2T->setText(tr("Name"));
    m_pName2TB->setText(tr("..."));
    m_pFace2T->setText(tr("Span Direction"));
    m_pStart2T_3->setText(tr("Start"));
    m_pEnd2T_3->setText(tr("End"));
    m_pName2T_3->setText(tr("I"));
    m_pName2T_5->setText(tr("J"));
    m_pName2T_4->setText(tr("K"));
    label->setText(tr("Extrapolate"));
    lineEdit_2->setText(tr("I"));
    lineEdit_2->setPlaceholderText(tr("None"));
    pushButton_2->setText(tr("Swap Zones"));
    pushButton->setText(tr("Calculate Collar"));

    label_5->setText(tr("Display"));
    m_pColor1B_2->setToolTip(tr("Change color"));
    m_pDisplay1B_2->setToolTip(tr("Change display"));
    m_pDimensionT->setText(tr("Collar Dimensions"));
    m_pDimensionE->setText(tr("100 x 100 x 100"));
    m_pConstDirectionT->setText(tr("Constant Direction"));
    const char* const directions[3] = {"I Direction", "J Direction", "K Direction"};
    for (int d = 0; d < 3; ++d)
        m_pConstDirectionCB->setItemText(d, tr(directions[d]));
    m_pConstValueT->setText(tr("Constant Value"));
    m_pClippingBox->setTitle(tr("Clipping"));
    m_pStartT->setText(tr("Start"));
    m_pEndT->setText(tr("End"));
    m_pMDirectionT->setText(tr("J"));
    m_pNDirectionT->setText(tr("K"));
    label_3->setText(tr("Calculation\nErrors"));
    label_4->setText(tr("None"));
}
