// Ui::CUnstructuredBlockDataDock: the widgets of the block dock and their texts.
#include "modules/unstructured/common/unstructuredblockdatadockform.h"

#include "dialogs/clearbutton.h"
#include "dialogs/lineedit.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace Ui {

void CUnstructuredBlockDataDock::setupUi(QDockWidget* dock)
{
    // Applies only to a dock that arrives unnamed; the block dock's constructor sets a given name
    // first.
    if (dock->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("CSelkaUnsBlockDataDock"));
    dock->resize(271, 429);
    dockWidgetContents = new QWidget();
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
    gridLayout_2 = new QGridLayout(dockWidgetContents);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setColumnStretch(0, 1);
    gridLayout_2->setColumnStretch(1, 1);
    m_pScaleT = new QLabel(dockWidgetContents);
    m_pScaleT->setObjectName(QStringLiteral("m_pScaleT"));
    gridLayout_2->addWidget(m_pScaleT, 0, 0);
    m_pScaleE = new CLineEdit(dockWidgetContents, Validator_Double);
    m_pScaleE->setObjectName(QStringLiteral("m_pScaleE"));
    CClearButton::enableWithText(m_pScaleE);
    gridLayout_2->addWidget(m_pScaleE, 0, 1);
    // The expanding spacer takes the spare height across both columns, keeping the editor at the
    // top and the Close button at the bottom.
    gridLayout_2->addItem(new QSpacerItem(20, 226, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0, 1, 2);
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // This spacer and its twin in column 2 share the spare width and so centre the button.
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_pCloseB = new QPushButton(dockWidgetContents);
    m_pCloseB->setObjectName(QStringLiteral("m_pCloseB"));
    gridLayout->addWidget(m_pCloseB, 0, 1);
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    gridLayout_2->addLayout(gridLayout, 2, 0, 1, 2);
    dock->setWidget(dockWidgetContents);
    retranslateUi(dock);
    // Comes last because it searches the dock's children by object name: setWidget must have made
    // them children and the names must be set. It ties "m_pCloseB" to on_m_pCloseB_clicked;
    // renaming an object loses its connection without a build error.
    QMetaObject::connectSlotsByName(dock);
}

void CUnstructuredBlockDataDock::retranslateUi(QDockWidget* dock)
{
    // A provisional title, which refreshTitle replaces once a block is shown.
    dock->setWindowTitle(QCoreApplication::translate("CSelkaUnsBlockDataDock", "DockWidget"));
    m_pScaleT->setText(QCoreApplication::translate("CSelkaUnsBlockDataDock", "Grid Scaling"));
    // Visible only while the editor is empty, which is how an unset scale appears.
    m_pScaleE->setPlaceholderText(QCoreApplication::translate("CSelkaUnsBlockDataDock", "1"));
    m_pCloseB->setText(QCoreApplication::translate("CSelkaUnsBlockDataDock", "Close"));
}

} // namespace Ui
