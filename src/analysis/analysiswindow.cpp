// CAnalysisWindow: the analysis window's form, Create menu, sub-windows and
// the mirror of the analysis item manager's signals.
#include "analysis/analysiswindow.h"

#include "analysis/analysisdatadock.h"
#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/analyzeitempropertydock.h"
#include "analysis/mdisubwindow.h"
#include "core/namelists.h"
#include "dialogs/messageboxes.h"
#include "simulation/fileiconengine.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

CAnalysisWindow::CAnalysisWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("CAnalysisWindow"));
    // showEvent compares the window's size with this one to tell whether the owner has resized it,
    // so both must use the same constants.
    resize(kMadeWidth, kMadeHeight);
    auto* tile = new QAction(QStringLiteral("Tile"), this);
    tile->setObjectName(QStringLiteral("actionTile"));
    auto* cascade = new QAction(QStringLiteral("Cascade"), this);
    cascade->setObjectName(QStringLiteral("actionCascade"));
    auto* remove =
        new QAction(CFileIconEngine::icon(QStringLiteral(":/Icons/Delete.png")), QStringLiteral("Delete"), this);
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
    // Connects the on_action..._triggered slots by the actions' object names, so the actions must
    // exist as children of the window and carry their names by now.
    QMetaObject::connectSlotsByName(this);

    initializeData();
}

CAnalysisWindow::~CAnalysisWindow()
{
    // Undoes the addWidget of initializeData first, so that nobody gets this window from the
    // widget manager while it is being torn down.
    WidgetManager()->removeWidget(this);
    // The area and its sub-windows go after this body, as plain widgets: what
    // they announce then is not for this window any more.
    disconnect(m_pMdiArea, nullptr, this, nullptr);
    // The sub-windows go with the area; each lets go of its item's widget.
    for (CMdiSubWindow* sub : qAsConst(m_lSubWindows))
        sub->detachItemWidget();
}

// Meant for a single call, the constructor's: each run makes new docks and menu entries, and its
// connections are not unique, so a second run would handle each signal twice. It needs the area
// and the Create menu to exist.
void CAnalysisWindow::initializeData()
{
    setWindowFlags(Qt::Window);
    m_pDataDock = new CAnalysisDataDock(this);
    m_pDataDock->setObjectName(QStringLiteral("AnalysisDataDock"));
    addDockWidget(Qt::LeftDockWidgetArea, m_pDataDock);
    m_pDataDock->show();
    m_pPropertyDock = new CAnalyzeItemPropertyDock(this);
    m_pPropertyDock->setObjectName(QStringLiteral("ItemPropertyDock"));
    addDockWidget(Qt::RightDockWidgetArea, m_pPropertyDock);
    m_pPropertyDock->hide();
    // Picks started from this dock's editors end through the main window.
    WidgetManager()->connectMouseClickReceiver(m_pPropertyDock, &CDockWidget::SignalMouseClickReceiver);

    // Parallel lists: entry i of one is the sub-window, entry i of the other the id of the item it
    // shows. Additions and removals have to touch both.
    m_lSubWindows.clear();
    m_lSubWindowItemIds.clear();
    CAnalyzeItemManager* manager = AnalyzeItemManager();
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemSelected, this, &CAnalysisWindow::SlotAnalyzeItemSelected);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemDeleted, this, &CAnalysisWindow::SlotAnalyzeItemDeleted);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemActivated, this,
            &CAnalysisWindow::SlotAnalyzeItemActivated);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemNameChanged, this,
            &CAnalysisWindow::SlotAnalyzeItemNameChanged);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CAnalysisWindow::SlotSubWindowActivated);
    WidgetManager()->addWidget(this, WIDGET_ANALYSIS_WINDOW);
    m_bActivating = false;

    // The category sub-menus that have a name, then each kind in its category.
    const QStringList categories = getAnalyzeCategoryNameList();
    // Indexed by category number. A category without a name still takes a place, as null, so the
    // later ones keep their index.
    QVector<QMenu*> categoryMenus;
    for (int category = 0; category < categories.size(); ++category) {
        QMenu* menu = nullptr;
        if (!categories[category].isEmpty())
            menu = m_pMenuCreate->addMenu(getAnalyzeCategoryIcon(category), categories[category]);
        categoryMenus.append(menu);
    }
    const QStringList kinds = getAnalyzeItemNameList();
    for (int kind = 0; kind < kinds.size(); ++kind) {
        const long long category = getAnalyzeItemCategory(kind);
        // A kind whose category is out of range or has no sub-menu goes straight into the Create
        // menu.
        QMenu* menu = category >= 0 && category < categoryMenus.size() && categoryMenus[int(category)]
                          ? categoryMenus[int(category)]
                          : m_pMenuCreate;
        QAction* action = menu->addAction(getAnalyzeItemIcon(kind), kinds[kind]);
        connect(action, &QAction::triggered, this, &CAnalysisWindow::SlotCreateAnalyzeItem);
        // One action for each kind, in kind order: an action's index is its kind.
        // SlotCreateAnalyzeItem and SlotUpdateTimeHistoryEnabled depend on this, so no kind may be
        // skipped or added out of turn.
        m_lCreateActions.append(action);
    }
    // Whether a time history can be made depends on the active simulation, so it is looked up each
    // time the menu opens.
    connect(m_pMenuCreate, &QMenu::aboutToShow, this, &CAnalysisWindow::SlotUpdateTimeHistoryEnabled);
}

bool CAnalysisWindow::askDeleteAnalyzeItem(QWidget* parent)
{
    return CMessageBoxes::askYesNo(parent, IDocumentGui::ICON_WARNING, QStringLiteral("Delete Analyze Item"),
                                   QStringLiteral("Would you like to delete the analyze item"),
                                   IDocumentGui::DEFAULT_NO);
}

// A work table linked to another item stands for that item when deleted: table 5 linked to item 3
// gives 3. Any other id, even an unknown one, comes back unchanged.
qint64 CAnalysisWindow::getItemToDelete(qint64 itemId)
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    if (item && item->getAnalyzeItemType() == ANALYZEITEM_WORK_TABLE && item->getLinkedItemId() != -1)
        return item->getLinkedItemId();
    return itemId;
}

// Sizes and places the window the first time the program shows it. Later shows keep whatever the
// user has made of it.
void CAnalysisWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimized
    // window, and do not count as the first show.
    if (m_bPlaced || event->spontaneous())
        return;
    m_bPlaced = true;
    // A window its owner has already sized or placed keeps that.
    if (size() != QSize(kMadeWidth, kMadeHeight) || testAttribute(Qt::WA_Moved))
        return;
    const QWidget* main = WidgetManager()->getWidget(WIDGET_MAIN_WINDOW);
    const bool overMain = main && main->isVisible();
    QScreen* screen = overMain ? main->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame the window manager puts around a window, as it framed the
    // main window (none known before the window manager framed one).
    const QMargins frame =
        overMain ? QMargins(main->geometry().left() - main->frameGeometry().left(),
                            main->geometry().top() - main->frameGeometry().top(),
                            main->frameGeometry().right() - main->geometry().right(),
                            main->frameGeometry().bottom() - main->geometry().bottom())
                 : QMargins();
    // setGeometry places the contents without the frame, so the frame's margins come off the
    // screen area first. With a title bar of 30 pixels and a screen area starting at 0, the
    // contents start no higher than 30.
    const QRect room = screen->availableGeometry().marginsRemoved(frame);
    // Room for the item tree, the charts and the property panel side by
    // side, as far as the screen has it.
    const QSize size =
        QSize(1000, 640).boundedTo(room.size()).expandedTo(minimumSizeHint().boundedTo(room.size()));
    // The size is 1000 by 640, cut down to the room and raised to the minimum hint where that
    // fits: a room of 900 by 600 gives 900 by 600. It is centred on the main window if that is
    // visible, else in the room.
    QRect placed = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, overMain ? main->geometry() : room);
    // Pushes the window back inside if centring on a main window near an edge took it out.
    // QRect::right() is left + width - 1, hence the + 1: in a room from 0 to 1919, a width of 1000
    // may start at 920 at most and then ends at 1919. The size never exceeds the room, so the
    // bounds are in order.
    placed.moveLeft(qBound(room.left(), placed.left(), room.right() - size.width() + 1));
    placed.moveTop(qBound(room.top(), placed.top(), room.bottom() - size.height() + 1));
    setGeometry(placed);
}

// -1 stands for no item and is turned away before the search.
int CAnalysisWindow::subWindowIndex(qint64 itemId) const
{
    return itemId == -1 ? -1 : m_lSubWindowItemIds.indexOf(itemId);
}

CMdiSubWindow* CAnalysisWindow::getSubWindow(qint64 itemId) const
{
    const int index = subWindowIndex(itemId);
    return index < 0 ? nullptr : m_lSubWindows.at(index);
}

void CAnalysisWindow::tileWindows() { m_pMdiArea->tileSubWindows(); }
void CAnalysisWindow::cascadeWindows() { m_pMdiArea->cascadeSubWindows(); }
void CAnalysisWindow::on_actionTile_triggered() { tileWindows(); }
void CAnalysisWindow::on_actionCascade_triggered() { cascadeWindows(); }

qint64 CAnalysisWindow::getActiveAnalyzeItemId() const
{
    for (int i = m_lSubWindows.size() - 1; i >= 0; --i)
        if (m_lSubWindows.at(i)->isActiveWindow())
            return m_lSubWindowItemIds.at(i);
    return -1;
}

// Removes the selected item itself, without the question and without the switch to a linked item
// that on_actionDelete_triggered makes.
void CAnalysisWindow::deleteSelected()
{
    if (AnalyzeItemManager()->m_nSelectedItemId != -1)
        AnalyzeItemManager()->removeItem(AnalyzeItemManager()->m_nSelectedItemId);
}

void CAnalysisWindow::on_actionDelete_triggered()
{
    const qint64 selected = AnalyzeItemManager()->m_nSelectedItemId;
    if (selected == -1 || !AnalyzeItemManager()->getAnalyzeItem(selected))
        return;
    // The item is looked up again after the answer, because events handled while the question is
    // open may have removed it.
    if (!askDeleteAnalyzeItem(this) || !AnalyzeItemManager()->getAnalyzeItem(selected))
        return;
    const qint64 target = getItemToDelete(selected);
    // Both the selected item's window and the linked one's give up their widget before the
    // removal. If the two ids are equal, the second pass only repeats the first.
    for (qint64 id : {selected, target})
        if (CMdiSubWindow* sub = getSubWindow(id))
            sub->setWidget(nullptr);
    AnalyzeItemManager()->removeItem(target);
}

// Works only as the slot of a Create action: the sender's place in the list is the kind to make.
// Any other sender gives -1 and makes nothing.
void CAnalysisWindow::SlotCreateAnalyzeItem()
{
    const int kind = m_lCreateActions.indexOf(qobject_cast<QAction*>(sender()));
    if (kind < 0)
        return;
    AnalyzeItemManager()->createItem(AnalyzeItem_e(kind));
}

void CAnalysisWindow::SlotUpdateTimeHistoryEnabled()
{
    if (m_lCreateActions.size() < 7)
        return;
    const ISimulation* simulation = SimulationManager()->getSimulation(WidgetManager()->getActiveSimulationId());
    // A history needs at least two time codes; with one, or with no active simulation, the entry
    // is greyed out.
    m_lCreateActions[ANALYZEITEM_TIME_HISTORY]->setEnabled(simulation && simulation->getTimeCodeCount() >= 2);
}

// Brings an item's window forward, or makes it on the first activation, so an item has at most one
// sub-window. The property dock is told first, and so also hears of items that have no widget and
// open no window.
void CAnalysisWindow::SlotAnalyzeItemActivated(qint64 nItemId)
{
    m_pPropertyDock->SlotAnalyzeItemActivated(nItemId);
    if (CMdiSubWindow* sub = getSubWindow(nItemId)) {
        SlotAnalyzeItemSelected(nItemId);
        if (sub->isMinimized())
            sub->restoreShow();
        return;
    }
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(nItemId);
    QWidget* widget = item ? item->getWidget(1) : nullptr;
    if (!widget)
        return;
    auto* sub = new CMdiSubWindow(m_pMdiArea);
    m_pMdiArea->addSubWindow(sub);
    sub->resize(300, 300);
    sub->setWidget(widget);
    sub->m_nAnalyzeItemId = nItemId;
    sub->setWindowTitle(item->getDisplayName());
    sub->setWindowIcon(getAnalyzeItemIcon(item->getAnalyzeItemType()));
    // Showing the window can activate it before it is in the lists; SlotSubWindowActivated then
    // finds no index and stays silent. The selection is made explicitly at the end, once
    // getSubWindow can find the window.
    sub->showNormal();
    m_lSubWindows.append(sub);
    m_lSubWindowItemIds.append(nItemId);
    item->initializeWidget(1);
    m_bActivating = false;
    SlotAnalyzeItemSelected(nItemId);
}

// Shows and activates the item's window if it has one; an item that was never opened does not get
// one here.
void CAnalysisWindow::SlotAnalyzeItemSelected(qint64 nItemId)
{
    CMdiSubWindow* sub = getSubWindow(nItemId);
    if (!sub)
        return;
    sub->setVisible(true);
    // setActiveSubWindow raises subWindowActivated, which would otherwise send the selection out a
    // second time.
    m_bActivating = true;
    m_pMdiArea->setActiveSubWindow(sub);
    m_bActivating = false;
}

// The way back from the user's click: the activated window's item announces its selection through
// its own signal. The area passes null when no sub-window is active any more, and that leaves the
// selection alone.
void CAnalysisWindow::SlotSubWindowActivated(QMdiSubWindow* subWindow)
{
    if (m_bActivating || !subWindow)
        return;
    // The cast pointer is only compared with the list's entries, so a sub-window of another type
    // is just not found.
    const int index = m_lSubWindows.indexOf(static_cast<CMdiSubWindow*>(subWindow));
    if (index < 0)
        return;
    const qint64 id = m_lSubWindowItemIds.at(index);
    // Returning to the window of the item already selected announces nothing, which also ends any
    // echo.
    if (id == AnalyzeItemManager()->m_nSelectedItemId)
        return;
    if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(id))
        emit item->SignalItemSelected(id);
}

void CAnalysisWindow::SlotAnalyzeItemNameChanged(qint64 nItemId)
{
    CMdiSubWindow* sub = getSubWindow(nItemId);
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(nItemId);
    if (sub && item)
        sub->setWindowTitle(item->getDisplayName());
}

void CAnalysisWindow::SlotAnalyzeItemDeleted(qint64 nItemId)
{
    const int index = subWindowIndex(nItemId);
    if (index < 0)
        return;
    // Both lists forget the window before the area does, so an activation caused by its removal
    // can no longer lead to the deleted item.
    CMdiSubWindow* sub = m_lSubWindows.takeAt(index);
    m_lSubWindowItemIds.remove(index);
    // The widget stays with the item, which deletes it.
    sub->detachItemWidget();
    // removeSubWindow only takes the window out of the area and does not delete it. The deletion
    // waits for the event loop, since the signal that led here may have started in the window's
    // own event handling.
    m_pMdiArea->removeSubWindow(sub);
    sub->deleteLater();
}

// With a main window present, closing is refused and passed on as a request to stop showing this
// window, so the main window stays in charge of its state. Without one the close goes ahead as
// usual.
void CAnalysisWindow::closeEvent(QCloseEvent* event)
{
    if (IMainWindowBridge* mainWindow = WidgetManager()->getMainWindow()) {
        event->ignore();
        mainWindow->SlotShowAnalyzeWindow(false);
        return;
    }
    QMainWindow::closeEvent(event);
}
