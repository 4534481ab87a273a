// CAnalysisWindow: the analysis window's form, Create menu and close rule.
#include "analysis/analysiswindow.h"

#include "analysis/analyzeitempropertydock.h"
#include "core/namelists.h"
#include "simulation/widgetmanager.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

CAnalysisWindow::CAnalysisWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("CAnalysisWindow"));
    resize(800, 600);
    auto* tile = new QAction(QStringLiteral("Tile"), this);
    tile->setObjectName(QStringLiteral("actionTile"));
    auto* cascade = new QAction(QStringLiteral("Cascade"), this);
    cascade->setObjectName(QStringLiteral("actionCascade"));
    auto* remove = new QAction(QIcon(QStringLiteral(":/Icons/Delete.png")), QStringLiteral("Delete"), this);
    remove->setObjectName(QStringLiteral("actionDelete"));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* grid = new QGridLayout(central);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_pMdiArea = new QMdiArea(central);
    m_pMdiArea->setObjectName(QStringLiteral("m_pMdiArea"));
    grid->addWidget(m_pMdiArea, 0, 0);
    setCentralWidget(central);

    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    m_pMenuEdit = bar->addMenu(QStringLiteral("Edit"));
    m_pMenuEdit->setObjectName(QStringLiteral("menuEdit"));
    m_pMenuEdit->addAction(remove);
    m_pMenuCreate = bar->addMenu(QStringLiteral("Create"));
    m_pMenuCreate->setObjectName(QStringLiteral("menuCreate"));
    m_pMenuWindow = bar->addMenu(QStringLiteral("Window"));
    m_pMenuWindow->setObjectName(QStringLiteral("menuWindow"));
    m_pMenuWindow->addAction(tile);
    m_pMenuWindow->addAction(cascade);
    setMenuBar(bar);
    setWindowTitle(QStringLiteral("Analysis Window"));
    QMetaObject::connectSlotsByName(this);

    initializeData();
}

CAnalysisWindow::~CAnalysisWindow() = default;

void CAnalysisWindow::initializeData()
{
    setWindowFlags(Qt::Window);
    m_pPropertyDock = new CAnalyzeItemPropertyDock(this);
    m_pPropertyDock->setObjectName(QStringLiteral("ItemPropertyDock"));
    addDockWidget(Qt::RightDockWidgetArea, m_pPropertyDock);
    m_pPropertyDock->hide();

    // The category sub-menus that have a name, then each kind in its category.
    const QStringList categories = getAnalyzeCategoryNameList();
    QVector<QMenu*> categoryMenus;
    for (int category = 0; category < categories.size(); ++category) {
        QMenu* menu = nullptr;
        if (!categories[category].isEmpty()) {
            menu = m_pMenuCreate->addMenu(getAnalyzeCategoryIcon(category), categories[category]);
        }
        categoryMenus.append(menu);
    }
    const QStringList kinds = getAnalyzeItemNameList();
    for (int kind = 0; kind < kinds.size(); ++kind) {
        const long long category = getAnalyzeItemCategory(kind);
        QMenu* menu = category >= 0 && category < categoryMenus.size() && categoryMenus[int(category)]
                          ? categoryMenus[int(category)]
                          : m_pMenuCreate;
        QAction* action = menu->addAction(getAnalyzeItemIcon(kind), kinds[kind]);
        connect(action, SIGNAL(triggered(bool)), this, SLOT(SlotCreateAnalyzeItem()));
        m_lCreateActions.append(action);
    }
}

void CAnalysisWindow::tileWindows() { m_pMdiArea->tileSubWindows(); }
void CAnalysisWindow::cascadeWindows() { m_pMdiArea->cascadeSubWindows(); }
void CAnalysisWindow::on_actionTile_triggered() { tileWindows(); }
void CAnalysisWindow::on_actionCascade_triggered() { cascadeWindows(); }

void CAnalysisWindow::SlotCreateAnalyzeItem()
{
    // The analysis item manager makes the item of the sender's kind; until it
    // exists there is nothing to create.
}

void CAnalysisWindow::closeEvent(QCloseEvent* event)
{
    QWidget* mainWindow = WidgetManager()->getWidget(WIDGET_MAIN_WINDOW);
    if (mainWindow) {
        event->ignore();
        QMetaObject::invokeMethod(mainWindow, "SlotShowAnalyzeWindow", Qt::DirectConnection, Q_ARG(bool, false));
        return;
    }
    QMainWindow::closeEvent(event);
}
