// CAnalyzeItemViewer: the analysis pane's form, split menus, item widget
// place, drops of analysis items, swap, export and close.
#include "analysis/analyzeitemviewer.h"

#include "analysis/analysiswindow.h"
#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/analyzeitemwidget.h"
#include "core/checkedsave.h"
#include "core/filerefusal.h"
#include "core/namelists.h"
#include "core/preferences.h"
#include "core/storedstream.h"
#include "dialogs/filebrowser.h"
#include "dialogs/fontscaling.h"
#include "dialogs/messageboxes.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>

namespace
{
// Qt's item views use this type for every drag of model rows, so the type alone doesn't tell an
// analysis item from other data. readSingleItemId looks at the first value in the bytes for that.
const char* const kDragMime = "application/x-qabstractitemmodeldatalist";
const char* const kHeadlineSheet =
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dddddd, stop: 1 #ededed);";
const char* const kMenuSheet =
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dddddd, stop: 1 #8aafee);";

// B is QToolButton for the two split buttons, which need a popup mode, and QPushButton for the
// rest. The name becomes the object name by which setupForm's connectSlotsByName finds the click
// slots.
template <typename B> B* headlineButton(QWidget* parent, const char* name, const char* icon, const char* tip,
                                        const char* status)
{
    auto* button = new B(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(24, 24);
    button->setIconSize(QSize(20, 20));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setToolTip(QString::fromLatin1(tip));
    button->setStatusTip(QString::fromLatin1(status));
    return button;
}
} // namespace

// Opens a pane on a new item of the given kind. The form must exist before initializeData fills
// it, and the id must be set before it so that the item's widget is found. If no item is created,
// the id is -1 and the pane shows "Not Data".
CAnalyzeItemViewer::CAnalyzeItemViewer(qint64 viewId, qint64 viewIndex, qint64 kind, QWidget* parent)
    : QWidget(parent), m_nViewId(viewId), m_nViewIndex(viewIndex)
{
    setupForm();
    CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_e(kind));
    m_nAnalyzeItemId = item ? item->getId() : -1;
    initializeData();
    if (item)
        emit item->SignalItemActivated(item->getId());
    // Connected last, so the manager's signals reach this pane only once its form and item are in
    // place.
    connectManager();
}

// Opens a pane without creating an item; setAnalyzeItemId can give it one later.
CAnalyzeItemViewer::CAnalyzeItemViewer(qint64 viewId, qint64 viewIndex, QWidget* parent)
    : QWidget(parent), m_nViewId(viewId), m_nViewIndex(viewIndex)
{
    setupForm();
    initializeData();
    connectManager();
}

// The item's widget is a child of m_pFrame while shown, and Qt deletes children with their parent.
// Detaching it first keeps it alive for its item, which outlives the pane. The buttons still exist
// here, since children go only after this body.
CAnalyzeItemViewer::~CAnalyzeItemViewer()
{
    if (m_nAnalyzeItemId != -1) {
        detachWidget();
        m_nAnalyzeItemId = -1;
        m_pSwapB->setEnabled(false);
    }
}

// Builds the fixed part of the pane once: the actions, the frame and the headline with its
// buttons. The split menus and the item's widget come later, from initializeData.
void CAnalyzeItemViewer::setupForm()
{
    setObjectName(QStringLiteral("CAnalyzeItemViewer"));
    setWindowTitle(QStringLiteral("Form"));
    resize(779, 572);
    m_pActionHEmpty = new QAction(QStringLiteral("Empty"), this);
    m_pActionHEmpty->setObjectName(QStringLiteral("actionHEmpty"));
    m_pActionVEmpty = new QAction(QStringLiteral("Empty"), this);
    m_pActionVEmpty->setObjectName(QStringLiteral("actionVEmpty"));
    m_pActionVPlotter = new QAction(QStringLiteral("Plotter"), this);
    m_pActionVPlotter->setObjectName(QStringLiteral("actionVPlotter"));
    m_pActionHPlotter = new QAction(QStringLiteral("Plotter"), this);
    m_pActionHPlotter->setObjectName(QStringLiteral("actionHPlotter"));

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("m_pGridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("m_pFrame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    grid->addWidget(m_pFrame, 0, 0);
    // Row 0 holds the headline and row 1 the item's widget, which loadAnalyzeItemWidget puts
    // there.
    m_pFrameGridLayout = new QGridLayout(m_pFrame);
    m_pFrameGridLayout->setObjectName(QStringLiteral("m_pFrameGridLayout"));
    m_pFrameGridLayout->setSpacing(0);
    m_pFrameGridLayout->setContentsMargins(0, 0, 0, 0);

    m_pHeadlineFrame = new QFrame(m_pFrame);
    m_pHeadlineFrame->setObjectName(QStringLiteral("m_pHeadlineFrame"));
    m_pHeadlineFrame->setFrameShape(QFrame::NoFrame);
    m_pHeadlineFrame->setMaximumHeight(34);
    auto* headline = new QGridLayout(m_pHeadlineFrame);
    headline->setObjectName(QStringLiteral("gridLayout"));
    headline->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0);
    m_pViewName = new QLabel(QStringLiteral("1"), m_pHeadlineFrame);
    m_pViewName->setObjectName(QStringLiteral("m_pViewName"));
    headline->addWidget(m_pViewName, 0, 1);
    // The empty column 2 takes all spare width, which keeps the name at the left and the buttons
    // at the right.
    headline->setColumnStretch(2, 1);
    headline->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 3);
    m_pSplitVB = headlineButton<QToolButton>(m_pHeadlineFrame, "m_pSplitVB", ":/Icons/horizontal.ico",
                                             "Split vertically", "Split window vertically");
    m_pSplitHB = headlineButton<QToolButton>(m_pHeadlineFrame, "m_pSplitHB", ":/Icons/vertical.ico",
                                             "Split horizontally", "Split window horizontally");
    // With InstantPopup a press opens the menu at once, so the split buttons need no click slot of
    // their own.
    m_pSplitVB->setPopupMode(QToolButton::InstantPopup);
    m_pSplitHB->setPopupMode(QToolButton::InstantPopup);
    m_pExpandViewB = headlineButton<QPushButton>(m_pHeadlineFrame, "m_pExpandViewB", ":/Icons/expandwindow.ico",
                                                 "Maximize", "Maximze window");
    m_pSwapB = headlineButton<QPushButton>(m_pHeadlineFrame, "m_pSwapB", ":/Icons/swapwindow.png",
                                           "Switch between plot and table view", "Swap");
    m_pExportB = headlineButton<QPushButton>(m_pHeadlineFrame, "m_pExportB", ":/Icons/exportanalyze.png",
                                             "Export data to file", "Export");
    m_pCloseViewB = headlineButton<QPushButton>(m_pHeadlineFrame, "m_pCloseViewB", ":/Icons/close.ico", "Close",
                                                "Close window");
    headline->addWidget(m_pSplitVB, 0, 4);
    headline->addWidget(m_pSplitHB, 0, 6);
    headline->addWidget(m_pExpandViewB, 0, 7);
    headline->addWidget(m_pSwapB, 0, 8);
    headline->addWidget(m_pExportB, 0, 9);
    headline->addWidget(m_pCloseViewB, 0, 10);

    // Connects slots named on_<object name>_<signal> to the children and actions named above. It
    // has to follow their creation, and renaming an object or its slot breaks the connection
    // without a compile error.
    QMetaObject::connectSlotsByName(this);
    FontScaling().updateFont(this, false);
    // Ignored makes the layout around the pane disregard its size hint, so a large plot or table
    // can't force the pane's size.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_pFrame->setLineWidth(0);
    m_bExpanded = false;
    setAcceptDrops(true);
}

// Both signals report on any item of the manager, so the slots compare the id with the pane's own
// before they act.
void CAnalyzeItemViewer::connectManager()
{
    connect(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemNameChanged, this,
            &CAnalyzeItemViewer::SlotAnalyzeItemNameChanged);
    connect(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemDeleted, this,
            &CAnalyzeItemViewer::SlotAnalyzeItemDeleted);
}

// Builds the menu of one split button and fills kinds so that an action's index in it equals its
// item kind. SlotPlotterSplit and SlotUpdateTimeHistoryEnabled depend on that match, so no kind
// may be skipped or reordered here.
QMenu* CAnalyzeItemViewer::buildSplitMenu(QAction* empty, QVector<QAction*>& kinds)
{
    auto* menu = new QMenu(this);
    menu->setStyleSheet(QString::fromLatin1(kMenuSheet));
    menu->addAction(empty);
    QMenu* analyze = menu->addMenu(QStringLiteral("Analyze"));
    analyze->setStyleSheet(QString::fromLatin1(kMenuSheet));
    const QStringList categories = getAnalyzeCategoryNameList();
    QVector<QMenu*> categoryMenus;
    for (int category = 0; category < 2 && category < categories.size(); ++category) {
        QMenu* sub = analyze->addMenu(getAnalyzeCategoryIcon(category), categories.at(category));
        sub->setStyleSheet(QString::fromLatin1(kMenuSheet));
        categoryMenus.append(sub);
    }
    const QStringList names = getAnalyzeItemNameList();
    kinds.clear();
    for (int kind = 0; kind < names.size(); ++kind) {
        const long long category = getAnalyzeItemCategory(kind);
        // A kind whose category has no submenu goes straight into the Analyze menu. With two
        // submenus, categories 0 and 1 have their own, while -1 or 2 falls back to Analyze.
        QMenu* target = category >= 0 && category < categoryMenus.size() ? categoryMenus[int(category)] : analyze;
        QAction* action = target->addAction(getAnalyzeItemIcon(kind), names.at(kind));
        connect(action, &QAction::triggered, this, &CAnalyzeItemViewer::SlotPlotterSplit);
        kinds.append(action);
    }
    // The state is worked out at each opening, because the number of time codes can change while
    // the menu exists.
    connect(menu, &QMenu::aboutToShow, this, &CAnalyzeItemViewer::SlotUpdateTimeHistoryEnabled);
    return menu;
}

void CAnalyzeItemViewer::initializeData()
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    m_pViewName->setText(item ? item->getDisplayName() : QStringLiteral("Not Data"));
    m_pHeadlineFrame->setStyleSheet(QString::fromLatin1(kHeadlineSheet));
    m_pFrameGridLayout->addWidget(m_pHeadlineFrame, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    // The headline spans the pane's width; alignment only keeps it on top.
    m_pFrameGridLayout->setAlignment(m_pHeadlineFrame, Qt::AlignTop);

    // Deleting a menu also deletes its submenus and the kind actions they created; buildSplitMenu
    // then clears the lists that pointed to them. The two Empty actions belong to the pane and
    // survive to be added again.
    delete m_pHMenu;
    delete m_pVMenu;
    m_pHMenu = buildSplitMenu(m_pActionHEmpty, m_lHKinds);
    m_pSplitHB->setMenu(m_pHMenu);
    m_pVMenu = buildSplitMenu(m_pActionVEmpty, m_lVKinds);
    m_pSplitVB->setMenu(m_pVMenu);

    // A linked id of -1 means the item has no counterpart to swap to.
    m_pSwapB->setVisible(item && item->getLinkedItemId() != -1);
    m_pSwapB->setEnabled(item && item->getLinkedItemId() != -1);
    loadAnalyzeItemWidget();
}

// Shows the widget of the current item, or just the text "Not Data" when there is none. It doesn't
// remove a previous widget: callers run detachWidget first, because m_pItemWidget is overwritten
// here.
void CAnalyzeItemViewer::loadAnalyzeItemWidget()
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    QWidget* widget = item ? item->getWidget(0) : nullptr;
    m_pViewName->setText(item ? item->getDisplayName() : QStringLiteral("Not Data"));
    m_pItemWidget = widget;
    if (!widget)
        return;
    item->initializeWidget(0);
    // A widget of another class gives null here, and the loop then runs zero times.
    auto* display = qobject_cast<CAnalyzeItemWidget*>(widget);
    for (qint64 i = 0; display && i < item->getDataSourceCount(); ++i)
        display->updateDataSourceSampleData(i);
    // Adding it to the layout makes m_pFrame the widget's parent, even if it sat in another pane
    // before. detachWidget tests this parent to see whether the widget is still here.
    m_pFrameGridLayout->addWidget(widget, 1, 0);
    // Works only between siblings, hence after addWidget has set the parent. It keeps the headline
    // above the item's widget.
    widget->stackUnder(m_pHeadlineFrame);
    m_pFrameGridLayout->setRowStretch(1, 1);
    // Qt hides a widget when its parent changes, so it must be shown explicitly.
    widget->show();
}

// Takes the widget out of the pane without deleting it, leaving it hidden and without a parent for
// its item to keep. A second call does nothing, since the pointer is already cleared.
void CAnalyzeItemViewer::detachWidget()
{
    QWidget* widget = m_pItemWidget;
    m_pItemWidget = nullptr;
    // A widget another pane has taken over meanwhile is not ours to move.
    if (!widget || widget->parentWidget() != m_pFrame)
        return;
    m_pFrameGridLayout->removeWidget(widget);
    widget->setParent(nullptr);
}

// Switches the pane to another item; the same id changes nothing. Without detachCurrent the old
// widget is merely forgotten and stays where it is, and without load the new item's widget isn't
// placed. No signal is sent, so callers that must tell the window emit SignalAnalyzeItemLoaded
// themselves.
void CAnalyzeItemViewer::setAnalyzeItemId(qint64 id, bool detachCurrent, bool load)
{
    if (id == m_nAnalyzeItemId)
        return;
    if (detachCurrent)
        detachWidget();
    else
        m_pItemWidget = nullptr;
    m_nAnalyzeItemId = id;
    if (load)
        loadAnalyzeItemWidget();
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(id);
    m_pSwapB->setEnabled(id != -1 && item && item->getLinkedItemId() != -1);
}

// Changes only the flag and the icon; the actual resizing is left to whoever receives
// SignalExpand.
void CAnalyzeItemViewer::toggleExpand()
{
    m_bExpanded = !m_bExpanded;
    m_pExpandViewB->setIcon(QIcon(m_bExpanded ? QStringLiteral(":/Icons/collapsewindow.ico")
                                               : QStringLiteral(":/Icons/expandwindow.ico")));
    emit SignalExpand(m_nViewIndex, m_bExpanded);
}

void CAnalyzeItemViewer::Activate()
{
    emit SignalActivated(m_nViewIndex);
}

void CAnalyzeItemViewer::mouseDoubleClickEvent(QMouseEvent*)
{
    Activate();
}

// The H actions belong to the menu of m_pSplitHB and send Qt::Horizontal, the V actions to that of
// m_pSplitVB and send Qt::Vertical.
void CAnalyzeItemViewer::on_actionHEmpty_triggered()
{
    emit SignalSplit(m_nViewIndex, Qt::Horizontal, VIEW_SPLIT_EMPTY, 0);
}

void CAnalyzeItemViewer::on_actionVEmpty_triggered()
{
    emit SignalSplit(m_nViewIndex, Qt::Vertical, VIEW_SPLIT_EMPTY, 0);
}

void CAnalyzeItemViewer::on_actionVPlotter_triggered()
{
    emit SignalSplit(m_nViewIndex, Qt::Vertical, VIEW_SPLIT_PLOTTER, 0);
}

void CAnalyzeItemViewer::on_actionHPlotter_triggered()
{
    emit SignalSplit(m_nViewIndex, Qt::Horizontal, VIEW_SPLIT_PLOTTER, 0);
}

// One slot serves the kind actions of both menus and tells them apart by sender(), so it works
// only when called through a signal. An action is in just one list and indexOf gives -1 for the
// other: the third kind of the vertical menu gives h = -1 and v = 2, hence Qt::Vertical and kind
// 2.
void CAnalyzeItemViewer::SlotPlotterSplit()
{
    auto* action = qobject_cast<QAction*>(sender());
    const int h = m_lHKinds.indexOf(action);
    const int v = m_lVKinds.indexOf(action);
    const Qt::Orientation orientation = h >= 0 ? Qt::Horizontal : Qt::Vertical;
    emit SignalSplit(m_nViewIndex, orientation, VIEW_SPLIT_PLOTTER, qMax(h, v));
}

// Time history is offered only when the view's active simulation has at least two time codes: one
// code, or no simulation, disables it. Both menus are updated, whichever is opening.
void CAnalyzeItemViewer::SlotUpdateTimeHistoryEnabled()
{
    const ISimulation* simulation =
        SimulationManager()->getSimulation(SimulationManager()->getActiveSimulationId(m_nViewId));
    const bool enabled = simulation && simulation->getTimeCodeCount() >= 2;
    for (QVector<QAction*>* kinds : {&m_lHKinds, &m_lVKinds})
        if (kinds->size() >= 7)
            kinds->at(ANALYZEITEM_TIME_HISTORY)->setEnabled(enabled);
}

void CAnalyzeItemViewer::on_m_pExpandViewB_clicked()
{
    toggleExpand();
}

void CAnalyzeItemViewer::on_m_pSwapB_clicked()
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    if (!item || item->getLinkedItemId() == -1)
        return;
    // The pane moves to the linked item, and the item shown so far stays in the manager with its
    // widget detached.
    const qint64 linked = item->getLinkedItemId();
    setAnalyzeItemId(linked, true, true);
    emit SignalAnalyzeItemLoaded(m_nViewIndex, linked);
}

// The answer decides only whether the item is deleted; the pane closes either way. After a refusal
// the item remains in the manager.
void CAnalyzeItemViewer::on_m_pCloseViewB_clicked()
{
    const qint64 shown = m_nAnalyzeItemId;
    if (shown != -1 && AnalyzeItemManager()->getAnalyzeItem(shown) && CAnalysisWindow::askDeleteAnalyzeItem(this)) {
        // The question ran an event loop: the item is looked up again.
        if (AnalyzeItemManager()->getAnalyzeItem(shown)) {
            // The item to remove can differ from the one shown, so the window class is asked for
            // its id. The widget leaves the layout before the removal, as the item deletes it.
            const qint64 target = CAnalysisWindow::getItemToDelete(shown);
            detachWidget();
            AnalyzeItemManager()->removeItem(target);
        }
    }
    // Sent last, so nothing here touches the pane after its receivers have acted on the closing.
    emit SignalClose(m_nViewIndex);
}

void CAnalyzeItemViewer::on_m_pExportB_clicked()
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    // The text is taken before the file dialog opens, so the file holds the data as it was at the
    // click. With no item or no text, no dialog appears.
    const QString text = item ? item->exportStringData() : QString();
    if (text.isEmpty())
        return;
    const QString path = CFileBrowser::getSaveFileName(nullptr, QStringLiteral("Export Data"), QString(),
                                                       QStringLiteral("Export analyze data (*.*)"));
    if (path.isEmpty())
        return;
    // Written aside and renamed over the old file only when every byte got
    // out, so a failed write (a full disk, a file-size limit) keeps it.
    QString reason;
    if (!CCheckedSave::write(path, text.toUtf8(), &reason))
        CMessageBoxes::critical(
            nullptr, QStringLiteral("Export Data"),
            CFileRefusal::describe(QStringLiteral("Failed to open the selected file for writing"), path, reason));
}

void CAnalyzeItemViewer::SlotAnalyzeItemNameChanged(qint64 nItemId)
{
    if (nItemId != m_nAnalyzeItemId)
        return;
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(nItemId);
    m_pViewName->setText(item ? item->getDisplayName() : QStringLiteral("Not Data"));
}

// An empty pane has the id -1 itself, so -1 is ruled out before the comparison.
void CAnalyzeItemViewer::SlotAnalyzeItemDeleted(qint64 nItemId)
{
    if (nItemId == -1 || nItemId != m_nAnalyzeItemId)
        return;
    // The widget is the item's: it leaves the layout here and the item
    // deletes it.
    detachWidget();
    // Cleared before the reload, so that loadAnalyzeItemWidget doesn't look up the item being
    // deleted and leaves the pane at "Not Data".
    m_nAnalyzeItemId = -1;
    loadAnalyzeItemWidget();
    m_pSwapB->setEnabled(false);
}

// Reads a drag as a 64-bit marker, a 32-bit count and that many 64-bit ids, and returns the id
// only if there is exactly one; otherwise -1. The flags explain a -1: readable says a marker could
// be read, isItemStream that it marks a list of items. Callers need both to choose between
// refusing the drag and offering it to the shown item.
qint64 CAnalyzeItemViewer::readSingleItemId(const QMimeData* data, bool& isItemStream, bool& readable)
{
    isItemStream = false;
    readable = false;
    if (!data || !data->hasFormat(QString::fromLatin1(kDragMime)))
        return -1;
    const QByteArray bytes = data->data(QString::fromLatin1(kDragMime));
    CStoredStream stream(bytes);
    qint64 marker = 0;
    stream >> marker;
    if (stream.status() != QDataStream::Ok)
        return -1;
    readable = true;
    // Any other marker means model rows of another kind, which the shown item may still accept.
    if (marker != -2)
        return -1;
    isItemStream = true;
    qint32 count = 0;
    stream >> count;
    // A count that the bytes cannot hold is a broken stream.
    const qint64 left = bytes.size() - 12;
    if (stream.status() != QDataStream::Ok || count < 0 || qint64(count) * 8 > left)
        return -1;
    qint64 id = -1;
    stream >> id;
    if (count != 1 || stream.status() != QDataStream::Ok)
        return -1;
    return id;
}

// Qt delivers a drop only if the drag was accepted here. A list of items concerns the pane alone
// and is accepted with exactly one id; other readable data is accepted only if the shown item
// agrees.
void CAnalyzeItemViewer::dragEnterEvent(QDragEnterEvent* event)
{
    bool isItemStream = false;
    bool readable = false;
    const qint64 id = readSingleItemId(event->mimeData(), isItemStream, readable);
    if (isItemStream) {
        if (id != -1)
            event->acceptProposedAction();
        return;
    }
    if (!readable)
        return;
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    if (item && item->dragEnterEvent(event->mimeData()))
        event->acceptProposedAction();
}

// Reads the data again, as nothing is kept from dragEnterEvent. A single item replaces the one
// shown, whose widget is detached but not deleted; other data goes to the shown item.
void CAnalyzeItemViewer::dropEvent(QDropEvent* event)
{
    bool isItemStream = false;
    bool readable = false;
    const qint64 id = readSingleItemId(event->mimeData(), isItemStream, readable);
    if (isItemStream) {
        if (id == -1)
            return;
        setAnalyzeItemId(id, true, true);
        // Sent even if the dropped item was already shown, in which case setAnalyzeItemId did
        // nothing.
        emit SignalAnalyzeItemLoaded(m_nViewIndex, id);
        event->acceptProposedAction();
        return;
    }
    if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId)) {
        item->dropEvent(event->mimeData());
        event->acceptProposedAction();
    }
}
