// Ui::CBodyDataDock: the widgets of the body dock and their texts.
#include "modules/nubra/docks/bodydatadockform.h"

#include "dialogs/fittoolbox.h"
#include "dialogs/tablewidget.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBox>
#include <QVBoxLayout>

namespace ui_bodydatadock {

template <typename T>
T* named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("CBodyDataDock", text);
}

QComboBox* switchBox(QWidget* parent, const char* name)
{
    QComboBox* box = named(new QComboBox(parent), name);
    box->addItems({QString(), QString()});
    return box;
}

} // namespace ui_bodydatadock

namespace Ui {

void CBodyDataDock::setupUi(QDockWidget* dock)
{
    using namespace ui_bodydatadock;
    if (dock->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("CBodyDataDock"));
    dock->resize(294, 638);
    dock->setMinimumSize(265, 263);
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);

    dockWidgetContents = named(new QWidget(), "dockWidgetContents");
    auto* column = new QVBoxLayout(dockWidgetContents);
    m_pToolBox = named(new CFitToolBox(dockWidgetContents), "m_pToolBox");
    m_pToolBox->layout()->setSpacing(2);
    m_pDescriptionPage = named(new QWidget(), "m_pDescriptionPage");
    auto* grid = new QGridLayout(m_pDescriptionPage);
    QWidget* page = m_pDescriptionPage;
    m_pNameT = named(new QLabel(page), "m_pNameT");
    m_pNameE = named(new QLineEdit(page), "m_pNameE");
    m_pPositionT = named(new QLabel(page), "m_pPositionT");
    m_pPositionE = named(new QLineEdit(page), "m_pPositionE");
    m_pPositionE->setClearButtonEnabled(true);
    m_pMultiblockT = named(new QLabel(page), "m_pMultiblockT");
    m_pMultiblockCB = switchBox(page, "m_pMultiblockCB");
    m_pExternalT = named(new QLabel(page), "m_pExternalT");
    m_pExternalCB = switchBox(page, "m_pExternalCB");
    m_pCutZonesT = named(new QLabel(page), "m_pCutZonesT");
    m_pCutZonesCB = switchBox(page, "m_pCutZonesCB");
    grid->addWidget(m_pNameT, 0, 0);
    grid->addWidget(m_pNameE, 0, 2);
    grid->addWidget(m_pPositionT, 1, 0, 1, 2);
    grid->addWidget(m_pPositionE, 1, 2);
    grid->addWidget(m_pMultiblockT, 3, 0, 1, 2);
    grid->addWidget(m_pMultiblockCB, 3, 2);
    grid->addWidget(m_pExternalT, 4, 0, 1, 2);
    grid->addWidget(m_pExternalCB, 4, 2);
    grid->addWidget(m_pCutZonesT, 5, 0, 1, 2);
    grid->addWidget(m_pCutZonesCB, 5, 2);
    m_pItemsInsideTable = named(new CTableWidget(page), "m_pItemsInsideTable");
    m_pItemsInsideTable->setColumnCount(1);
    m_pItemsInsideTable->setHorizontalHeaderItem(0, new QTableWidgetItem(QIcon(QStringLiteral(":/Icons/zone.ico")),
                                                                         QString()));
    m_pItemsInsideTable->setDragDropMode(QAbstractItemView::DropOnly);
    m_pItemsInsideTable->setAcceptDrops(true);
    m_pItemsInsideTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pItemsInsideTable->setSortingEnabled(true);
    m_pItemsInsideTable->horizontalHeader()->setStretchLastSection(true);
    m_pItemsInsideTable->verticalHeader()->setVisible(false);
    grid->addWidget(m_pItemsInsideTable, 6, 0, 1, 3);
    m_pToolBox->addItem(m_pDescriptionPage, QIcon(QStringLiteral(":/Icons/Info.png")), QString());
    column->addWidget(m_pToolBox);

    auto* closeRow = new QHBoxLayout();
    m_pCloseB = named(new QPushButton(dockWidgetContents), "m_pCloseB");
    closeRow->addStretch();
    closeRow->addWidget(m_pCloseB);
    closeRow->addStretch();
    column->addLayout(closeRow);
    QWidget::setTabOrder(m_pNameE, m_pPositionE);
    QWidget::setTabOrder(m_pPositionE, m_pMultiblockCB);
    QWidget::setTabOrder(m_pMultiblockCB, m_pExternalCB);
    QWidget::setTabOrder(m_pExternalCB, m_pCutZonesCB);
    QWidget::setTabOrder(m_pCutZonesCB, m_pItemsInsideTable);
    QWidget::setTabOrder(m_pItemsInsideTable, m_pCloseB);

    actionSelect_Zones_Items = named(new QAction(dock), "actionSelect_Zones_Items");
    actionModify_Zones_Inside = named(new QAction(dock), "actionModify_Zones_Inside");

    dock->setWidget(dockWidgetContents);
    retranslateUi(dock);
    m_pToolBox->setCurrentIndex(0);
    QMetaObject::connectSlotsByName(dock);
}

void CBodyDataDock::retranslateUi(QDockWidget* dock)
{
    using ui_bodydatadock::tr;
    dock->setWindowTitle(tr("Body: Not Selected"));
    m_pToolBox->setItemText(0, tr("Description"));
    m_pNameT->setText(tr("Name"));
    m_pPositionT->setText(tr("Position"));
    m_pPositionE->setPlaceholderText(tr("None"));
    m_pMultiblockT->setText(tr("Multiblock"));
    m_pExternalT->setText(tr("External"));
    m_pCutZonesT->setText(tr("Cut Zones"));
    for (QComboBox* box : {m_pMultiblockCB, m_pExternalCB, m_pCutZonesCB}) {
        box->setItemText(0, tr("No"));
        box->setItemText(1, tr("Yes"));
    }
    m_pItemsInsideTable->horizontalHeaderItem(0)->setText(tr("Zones Inside"));
    m_pCloseB->setText(tr("Close"));
    actionSelect_Zones_Items->setText(tr("Select Items"));
    actionSelect_Zones_Items->setToolTip(tr("Select current items in view"));
    actionModify_Zones_Inside->setText(tr("Modify Zones Inside"));
}

} // namespace Ui
