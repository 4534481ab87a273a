// The form of the main window: central widget, menu bar, status bar and the
// "Simulations' Items" dock with the simulation tabs, built before anything
// else; slots are connected to its objects by name.
#pragma once

#include "app/itempanel.h"
#include "app/tabwidget.h"

#include <QDockWidget>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QWidget>

namespace Ui {

// Plain pointers to the widgets and layouts that setupUi creates. The struct-like class has no
// destructor and deletes nothing: Qt's parent links own the objects, so the pointers are valid
// from the end of setupUi until the window deletes its children.
class CMainWindow
{
public:
    QWidget* centralwidget = nullptr;
    QGridLayout* gridLayout_4 = nullptr;
    QGridLayout* m_pGridLayout = nullptr;
    QMenuBar* menubar = nullptr;
    QStatusBar* m_pStatusBar = nullptr;
    QDockWidget* m_pSimulationItemPanel = nullptr;
    QWidget* dockWidgetContents = nullptr;
    QGridLayout* gridLayout_5 = nullptr;
    CTabWidget* m_pSimulationTabList = nullptr;
    QWidget* tab = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    CItemPanel* m_pEmptyItemPanel = nullptr;

    // Builds the form once on a bare window. The order counts: objects are created and named
    // first, then retranslateUi writes their texts, and the slots are connected by name last.
    void setupUi(QMainWindow* window)
    {
        if (window->objectName().isEmpty())
            window->setObjectName(QStringLiteral("CMainWindow"));
        window->resize(1093, 659);
        window->setIconSize(QSize(24, 24));
        centralwidget = new QWidget(window);
        centralwidget->setObjectName(QStringLiteral("centralwidget"));
        gridLayout_4 = new QGridLayout(centralwidget);
        gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
        m_pGridLayout = new QGridLayout();
        m_pGridLayout->setObjectName(QStringLiteral("m_pGridLayout"));
        // Nested inside the central widget's layout and left empty here; it is the place for
        // content added later.
        gridLayout_4->addLayout(m_pGridLayout, 0, 0);
        window->setCentralWidget(centralwidget);
        menubar = new QMenuBar(window);
        menubar->setObjectName(QStringLiteral("menubar"));
        menubar->setGeometry(QRect(0, 0, 1093, 21));
        window->setMenuBar(menubar);
        m_pStatusBar = new QStatusBar(window);
        m_pStatusBar->setObjectName(QStringLiteral("m_pStatusBar"));
        window->setStatusBar(m_pStatusBar);

        m_pSimulationItemPanel = new QDockWidget(window);
        m_pSimulationItemPanel->setObjectName(QStringLiteral("m_pSimulationItemPanel"));
        // Only the height is fixed: the width follows the panels, each as
        // wide as its first row needs, so that no label of theirs is cut.
        m_pSimulationItemPanel->setMinimumHeight(114);
        // Created without a parent; setWidget below hands it to the dock, which then owns it. The
        // page 'tab' gets its owner the same way, from addTab.
        dockWidgetContents = new QWidget();
        dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
        gridLayout_5 = new QGridLayout(dockWidgetContents);
        gridLayout_5->setObjectName(QStringLiteral("gridLayout_5"));
        m_pSimulationTabList = new CTabWidget(dockWidgetContents);
        m_pSimulationTabList->setObjectName(QStringLiteral("m_pSimulationTabList"));
        m_pSimulationTabList->setTabShape(QTabWidget::Rounded);
        m_pSimulationTabList->setDocumentMode(false);
        m_pSimulationTabList->setTabsClosable(true);
        m_pSimulationTabList->setMovable(false);
        tab = new QWidget();
        tab->setObjectName(QStringLiteral("tab"));
        gridLayout_3 = new QGridLayout(tab);
        gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
        m_pEmptyItemPanel = new CItemPanel(tab);
        m_pEmptyItemPanel->setObjectName(QStringLiteral("m_pEmptyItemPanel"));
        gridLayout_3->addWidget(m_pEmptyItemPanel, 0, 1);
        // The page comes in without a text. retranslateUi finds it by indexOf and names it, so it
        // must run after this call: for a page not yet added, indexOf gives -1.
        m_pSimulationTabList->addTab(tab, QString());
        gridLayout_5->addWidget(m_pSimulationTabList, 0, 0);
        m_pSimulationItemPanel->setWidget(dockWidgetContents);
        window->addDockWidget(Qt::LeftDockWidgetArea, m_pSimulationItemPanel);

        retranslateUi(window);
        m_pSimulationTabList->setCurrentIndex(0);
        // Qt matches slots called on_<object name>_<signal> with the window's children by object
        // name. A child created or named after this call would stay unconnected, and renaming one
        // silently drops its slots.
        QMetaObject::connectSlotsByName(window);
    }

    void retranslateUi(QMainWindow* window)
    {
        window->setWindowTitle(QStringLiteral("MainWindow"));
        m_pSimulationItemPanel->setWindowTitle(QStringLiteral("Simulations' Items"));
        m_pSimulationTabList->setTabText(m_pSimulationTabList->indexOf(tab), QStringLiteral("No Simulation"));
    }
};

} // namespace Ui
