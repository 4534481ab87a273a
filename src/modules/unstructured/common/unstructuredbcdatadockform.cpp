// Ui::CUnstructuredBCDataDock: the shared widgets of the boundary-condition
// dock forms and their texts.
#include "modules/unstructured/common/unstructuredbcdatadockform.h"

#include "dialogs/fittoolbox.h"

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

namespace Ui {

// Builds the dock's widget tree in setupUi and leaves gaps that the solver's form fills through
// virtual calls: setupDescriptionRows while the first page is laid out, setupFlowPage once the
// second page's widget exists, retranslateSolver among the texts, and finishSetup when the tree
// hangs in the dock. Widgets get their object names as they are made, because the slots are
// connected by those names at the very end. Texts are set in retranslateUi, which can run again on
// its own after setupUi but not before it, since it uses the widget pointers without a check.
CUnstructuredBCDataDock::CUnstructuredBCDataDock(const char* context, int width)
    : m_context(context)
    , m_width(width)
{
}

QString CUnstructuredBCDataDock::tr(const char* text) const
{
    // The constructor stored only the pointer to the context, so that string must live as long as
    // the form does; a string literal does.
    return QCoreApplication::translate(m_context, text);
}

QFrame* CUnstructuredBCDataDock::sunkenLine(QWidget* parent, const char* name)
{
    QFrame* frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

void CUnstructuredBCDataDock::setupDock(QDockWidget* dock) const
{
    if (dock->objectName().isEmpty())
        dock->setObjectName(QString::fromLatin1(m_context));
    dock->resize(m_width, 509);
    dock->setWindowTitle(tr("Boundary: SYM"));
}

void CUnstructuredBCDataDock::setupUi(QDockWidget* dock)
{
    // Runs setupDock even if the dock has called it before: a name it already has stays, while
    // size and title go back to their initial values.
    setupDock(dock);
    dockWidgetContents = named(new QWidget(), "dockWidgetContents");
    gridLayout_2 = named(new QGridLayout(dockWidgetContents), "gridLayout_2");
    gridLayout_2->setContentsMargins(0, 0, 0, 0);

    m_pToolBox = named(new CFitToolBox(dockWidgetContents), "m_pToolBox");
    m_pToolBox->layout()->setSpacing(2);

    // Made without a parent: addItem below hands the page to the tool box, which then owns it.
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
    // The spacer goes below the last row so that it takes the spare height. A form that adds no
    // rows gets it in row 2; one that adds three returns 5.
    const int spacerRow = setupDescriptionRows(2);
    gridLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), spacerRow, 0);
    // This page has to be added first, because retranslateUi sets its text by index 0.
    m_pToolBox->addItem(page, QIcon(QStringLiteral(":/Icons/Info.png")), QString());

    m_pFlowConditionPage = named(new QWidget(), "m_pFlowConditionPage");
    setupFlowPage();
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
    finishSetup();
    // Searches the dock's children by object name, so it must follow setWidget: before that the
    // contents do not belong to the dock and no slot would find its sender.
    QMetaObject::connectSlotsByName(dock);
}

void CUnstructuredBCDataDock::retranslateUi(QDockWidget* dock)
{
    dock->setWindowTitle(tr("Boundary: SYM"));
    m_pTypeT->setText(tr("Type"));
    m_pSubTypeT->setText(tr("Sub Type"));
    m_pToolBox->setItemText(0, tr("Description"));
    retranslateSolver();
    m_pCloseB->setText(tr("Close"));
    m_pTransparencyT->setText(tr("Transparency"));
    m_pTransparencySpinBox->setSuffix(tr("%"));
    m_pColormapB->setToolTip(tr("Colormap"));
}

} // namespace Ui
