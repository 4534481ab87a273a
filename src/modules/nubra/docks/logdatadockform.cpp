// Ui_CLogDataDock: the log dock's widgets, built in code.
#include "modules/nubra/docks/logdatadockform.h"

#include "modules/nubra/internal/nubraresources.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableView>

// Creates the log dock's page, places its widgets in a three-column grid, then sets the texts and
// connects the slots by name. The last two steps need the widgets to exist, and the connection
// also needs them named and under the dock.
void Ui_CLogDataDock::setupUi(QDockWidget* CLogDataDock)
{
    // Registration comes before the refresh icon is loaded from its resource path below.
    registerNubraResources();
    // The CLogDataDock constructor has already set a name, which is kept here.
    if (CLogDataDock->objectName().isEmpty())
        CLogDataDock->setObjectName(QStringLiteral("CLogDataDock"));
    CLogDataDock->resize(400, 492);

    dockWidgetContents = new QWidget();
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
    gridLayout = new QGridLayout(dockWidgetContents);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    m_pFileNameT = new QLabel(dockWidgetContents);
    m_pFileNameT->setObjectName(QStringLiteral("m_pFileNameT"));
    gridLayout->addWidget(m_pFileNameT, 0, 0, 1, 1);
    m_pFileNameE = new QLineEdit(dockWidgetContents);
    m_pFileNameE->setObjectName(QStringLiteral("m_pFileNameE"));
    // The field only displays the name; the user can select and copy it but not edit it.
    m_pFileNameE->setReadOnly(true);
    gridLayout->addWidget(m_pFileNameE, 0, 1, 1, 1);
    m_pRefreshB = new QPushButton(dockWidgetContents);
    m_pRefreshB->setObjectName(QStringLiteral("m_pRefreshB"));
    m_pRefreshB->setFixedSize(QSize(28, 28));
    m_pRefreshB->setFlat(true);
    m_pRefreshB->setIcon(QIcon(QStringLiteral(":/Icons/refresh.png")));
    gridLayout->addWidget(m_pRefreshB, 0, 2, 1, 1);

    m_pLogDataTable = new QTableView(dockWidgetContents);
    m_pLogDataTable->setObjectName(QStringLiteral("m_pLogDataTable"));
    m_pLogDataTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table spans all three columns, under the caption, file name and refresh button.
    gridLayout->addWidget(m_pLogDataTable, 1, 0, 1, 3);

    auto* closeRow = new QHBoxLayout();
    closeRow->setObjectName(QStringLiteral("horizontalLayout"));
    // Equal expanding spacers on both sides keep the Close button centred.
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pCloseB = new QPushButton(dockWidgetContents);
    m_pCloseB->setObjectName(QStringLiteral("m_pCloseB"));
    closeRow->addWidget(m_pCloseB);
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(closeRow, 2, 0, 1, 3);

    CLogDataDock->setWidget(dockWidgetContents);
    retranslateUi(CLogDataDock);
    QMetaObject::connectSlotsByName(CLogDataDock);
}

void Ui_CLogDataDock::retranslateUi(QDockWidget* CLogDataDock)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("CLogDataDock", text); };
    // This overwrites the current title, so a title naming a log must be refreshed after each
    // call.
    CLogDataDock->setWindowTitle(tr("Log"));
    m_pFileNameT->setText(tr("File Name:"));
    // The empty text leaves the button showing its icon alone.
    m_pRefreshB->setText(QString());
    m_pCloseB->setText(tr("Close"));
}
