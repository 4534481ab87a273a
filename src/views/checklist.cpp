// CCheckList fills, filters and reads its list of names or selectables.
#include "views/checklist.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/treecolumnfit.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/moduleinterface.h"
#include "simulation/planeintersector.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "views/internal/viewsresources.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

namespace
{

// Builds a pick dialog in code, fills its tree with rows and turns the user's marks into a list of
// ids on OK. Each fill appends rows to m_itemList and their ids at the same index of m_itemIdList;
// category fills go through startCategoryTree() and then addCategory(), which keeps headings and
// masks in a second pair of parallel lists. m_bUpdating is raised while code changes rows, so that
// the itemChanged slot skips those changes. Filtering only hides rows, and the OK handler walks
// m_itemList to collect the result.
CModuleInterface* moduleOf(qint64 simulationId)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    // An id without a simulation gives null, and callers then leave out what needs the module:
    // names, icons, counts or the categories themselves.
    return simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
}
} // namespace

CCheckList::CCheckList(QWidget* parent)
    : QDialog(parent)
{
    // Must come before buildForm(), which loads the button icons from the resources registered
    // here.
    registerViewsResources();
    buildForm();
    FontScaling().updateFont(this, true);
    QSettings store(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    // With nothing stored the byte array is empty, restoreGeometry() changes nothing and the size
    // set in buildForm() stays.
    restoreGeometry(store.value(QStringLiteral("checklistwindowgeometry")).toByteArray());
    // Each column has its own key, checklistcolumn0 and checklistcolumn1 for the two columns; a
    // missing key gives 150 pixels.
    for (int column = 0; column < m_pTreeWidget->columnCount(); ++column)
        m_pTreeWidget->setColumnWidth(column,
                                      store.value(QStringLiteral("checklistcolumn%1").arg(column), 150).toInt());
    // The columns then follow the names and counts they list.
    new CTreeColumnFit(m_pTreeWidget);
    m_checkedIdList.clear();
    m_itemIdList.clear();
    m_itemList.clear();
    m_categoryMaskList.clear();
    m_categoryItemList.clear();
}

// Stores the window's geometry and column widths whether the dialog was accepted or rejected,
// under the keys the constructor reads. The tree can still be asked for its widths, since Qt
// deletes child widgets in the base class destructor, after this body.
CCheckList::~CCheckList()
{
    QSettings store(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    store.setValue(QStringLiteral("checklistwindowgeometry"), saveGeometry());
    for (int column = 0; column < m_pTreeWidget->columnCount(); ++column)
        store.setValue(QStringLiteral("checklistcolumn%1").arg(column), m_pTreeWidget->columnWidth(column));
}

// Nests a grid of headline, filter, stacked pages and buttons inside a scroll area. The widgets
// created without a parent get one later, from setWidget() for the contents and addWidget() for
// the two pages, and are deleted with the dialog.
void CCheckList::buildForm()
{
    setObjectName(QStringLiteral("CCheckList"));
    resize(387, 422);
    setWindowTitle(QStringLiteral("Dialog"));
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setWidgetResizable(true);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* grid = new QGridLayout(contents);
    grid->setObjectName(QStringLiteral("gridLayout_3"));

    m_pHeadlineT = new QLabel(QStringLiteral("TextLabel"), contents);
    m_pHeadlineT->setObjectName(QStringLiteral("m_pHeadlineT"));
    QFont bold = m_pHeadlineT->font();
    bold.setWeight(75);
    m_pHeadlineT->setFont(bold);
    grid->addWidget(m_pHeadlineT, 0, 0);

    m_pFilterE = new QLineEdit(contents);
    m_pFilterE->setObjectName(QStringLiteral("m_pFilterE"));
    m_pFilterE->setClearButtonEnabled(true);
    m_pFilterE->setPlaceholderText(QStringLiteral("Filter"));
    grid->addWidget(m_pFilterE, 1, 0);

    stackedWidget = new QStackedWidget(contents);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    auto* treePage = new QWidget;
    treePage->setObjectName(QStringLiteral("m_pTreePage"));
    auto* treeLayout = new QGridLayout(treePage);
    treeLayout->setObjectName(QStringLiteral("gridLayout_4"));
    treeLayout->setContentsMargins(0, 0, 0, 0);
    m_pTreeWidget = new QTreeWidget(treePage);
    m_pTreeWidget->setObjectName(QStringLiteral("m_pTreeWidget"));
    m_pTreeWidget->setColumnCount(2);
    m_pTreeWidget->setHeaderLabels({QStringLiteral("Name"), QString()});
    m_pTreeWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Several rows can be marked at once, for the Check and Uncheck buttons or as the answer
    // itself in a category list without check boxes.
    m_pTreeWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pTreeWidget->header()->setDefaultSectionSize(200);
    treeLayout->addWidget(m_pTreeWidget);
    auto* tablePage = new QWidget;
    tablePage->setObjectName(QStringLiteral("m_pTablePage"));
    auto* tableLayout = new QGridLayout(tablePage);
    tableLayout->setObjectName(QStringLiteral("gridLayout_5"));
    tableLayout->setContentsMargins(0, 0, 0, 0);
    m_pTableWidget = new QTableWidget(tablePage);
    m_pTableWidget->setObjectName(QStringLiteral("m_pTableWidget"));
    tableLayout->addWidget(m_pTableWidget);
    stackedWidget->addWidget(treePage);
    stackedWidget->addWidget(tablePage);
    // The tree page is the one shown; the fill methods put their rows there and leave the table
    // alone.
    stackedWidget->setCurrentIndex(0);
    grid->addWidget(stackedWidget, 2, 0);

    auto* buttons = new QGridLayout;
    buttons->setObjectName(QStringLiteral("gridLayout_2"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_pUncheckB = new QPushButton(QIcon(QStringLiteral(":/Icons/uncheck.png")), QStringLiteral("Uncheck"), contents);
    m_pUncheckB->setObjectName(QStringLiteral("m_pUncheckB"));
    m_pCheckB = new QPushButton(QIcon(QStringLiteral(":/Icons/check.png")), QStringLiteral("Check"), contents);
    m_pCheckB->setObjectName(QStringLiteral("m_pCheckB"));
    m_pCancelB = new QPushButton(QStringLiteral("Cancel"), contents);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    m_pOKB = new QPushButton(QStringLiteral("OK"), contents);
    m_pOKB->setObjectName(QStringLiteral("m_pOKB"));
    m_pOKB->setDefault(true);
    buttons->addWidget(m_pUncheckB, 0, 1);
    buttons->addWidget(m_pCheckB, 0, 2);
    buttons->addWidget(m_pCancelB, 0, 3);
    buttons->addWidget(m_pOKB, 0, 4);
    grid->addLayout(buttons, 3, 0);

    scrollArea->setWidget(contents);
    outer->addWidget(scrollArea, 0, 0);
    // Connects slots by their names: on_m_pOKB_clicked() is joined to the clicked signal of the
    // child whose object name is m_pOKB. It has to run after all children exist and are named, and
    // renaming a widget or a slot alone loses the connection without a compile error.
    QMetaObject::connectSlotsByName(this);
}

// Fills a flat list without headings, so m_categoryItemList stays empty and a changed check box
// needs no recount. The row lists are appended to, not emptied, which is why a dialog takes one
// fill.
void CCheckList::initializeList(bool checkable, QStringList names, QVector<bool> checked, QString headline)
{
    m_bUpdating = true;
    m_bCheckable = checkable;
    m_pCheckB->setVisible(checkable);
    m_pUncheckB->setVisible(checkable);
    m_pHeadlineT->setText(headline);
    m_pTreeWidget->clear();
    for (int i = 0; i < names.size(); ++i) {
        auto* row = new QTreeWidgetItem(m_pTreeWidget);
        // Whole in its tool tip, as the list elides it at its edge.
        row->setText(0, names.at(i));
        row->setToolTip(0, names.at(i));
        FontScaling().updateFont(row, true);
        row->setFlags(checkable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled);
        // The size test comes first and keeps at() within range. With three names and checked =
        // {false}, row 0 starts unchecked and rows 1 and 2 start checked.
        if (checkable)
            row->setCheckState(0, i >= checked.size() || checked.at(i) ? Qt::Checked : Qt::Unchecked);
        // The id of a name is its index, so an id of 2 in m_checkedIdList means the third name.
        m_itemIdList.append(i);
        m_itemList.append(row);
    }
    m_bUpdating = false;
}

// Prepares the tree for addCategory(), which relies on the simulation id and checkable flag stored
// here. It leaves m_bUpdating set; the caller must clear it after the last category, or the user's
// clicks would never update the headings.
void CCheckList::startCategoryTree(bool checkable, qint64 simulationId, qint64 viewId, const QString& headline)
{
    m_bUpdating = true;
    m_bCheckable = checkable;
    m_nSimulationId = simulationId;
    m_nViewId = viewId;
    m_pCheckB->setVisible(checkable);
    m_pUncheckB->setVisible(checkable);
    m_pHeadlineT->setText(headline);
    m_pTreeWidget->clear();
}

// Adds one heading with a child row per selectable. The vector is taken by value because it is
// sorted here, leaving the caller's order as it was.
void CCheckList::addCategory(qint64 mask, QVector<ISelectable*> selectables, const QVector<qint64>& checkedIds,
                             const QVector<qint64>& disabledIds)
{
    // A category with nothing to list gets no heading either.
    if (selectables.isEmpty())
        return;
    CModuleInterface* module = moduleOf(m_nSimulationId);
    auto* categoryRow = new QTreeWidgetItem(m_pTreeWidget);
    // A heading's name and counts run across both columns.
    categoryRow->setFirstColumnSpanned(true);
    categoryRow->setFlags(m_bCheckable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled);
    FontScaling().updateFont(categoryRow, true);
    if (module) {
        categoryRow->setText(0, module->getCategoryName(mask));
        categoryRow->setIcon(0, module->getCategoryIcon(mask));
    }
    // A first state that makes the check box appear; updateCategory() replaces it at the end if
    // the simulation has a module.
    if (m_bCheckable)
        categoryRow->setCheckState(0, Qt::Unchecked);
    // Mask and heading share an index, and both must be stored before updateCategory() below,
    // which finds the heading through its mask.
    m_categoryMaskList.append(mask);
    m_categoryItemList.append(categoryRow);

    // Stable, so selectables with equal item order keep the order they came in.
    std::stable_sort(selectables.begin(), selectables.end(),
                     [](ISelectable* a, ISelectable* b) { return a->getItemOrder() < b->getItemOrder(); });
    const int columns = m_pTreeWidget->columnCount();
    for (ISelectable* s : qAsConst(selectables)) {
        auto* row = new QTreeWidgetItem(categoryRow);
        FontScaling().updateFont(row, true);
        // A disabled row cannot be clicked, yet its check still counts in the heading and in the
        // result on OK.
        Qt::ItemFlags flags = Qt::ItemIsSelectable;
        if (!disabledIds.contains(s->getId()))
            flags |= Qt::ItemIsEnabled;
        if (m_bCheckable)
            flags |= Qt::ItemIsUserCheckable;
        row->setFlags(flags);
        if (m_bCheckable)
            row->setCheckState(0, checkedIds.contains(s->getId()) ? Qt::Checked : Qt::Unchecked);
        QStringList texts;
        // Stops at the smaller of the two column counts, so a selectable with five columns fills
        // just the two the tree has. Blank texts are kept out of the tool tip: " Pressure " and
        // "12" give "Pressure: 12".
        for (qint64 column = 0; column < qMin<qint64>(s->getColumnCount(), columns); ++column) {
            row->setText(int(column), s->getColumnText(column));
            if (!s->getColumnText(column).trimmed().isEmpty())
                texts << s->getColumnText(column).trimmed();
        }
        // The row's texts whole in its tool tip, as the list elides them.
        for (int column = 0; column < columns; ++column)
            row->setToolTip(column, texts.join(QStringLiteral(": ")));
        m_itemIdList.append(s->getId());
        m_itemList.append(row);
    }
    // Only now are all the rows under the heading, so the count is complete.
    updateCategory(mask);
}

void CCheckList::initializeList(bool checkable, qint64 simulationId, qint64 viewId, QString headline,
                                QVector<qint64> categoryMasks, QVector<qint64> checkedIds,
                                QVector<qint64> disabledIds)
{
    startCategoryTree(checkable, simulationId, viewId, headline);
    for (qint64 mask : qAsConst(categoryMasks))
        addCategory(mask, SelectableManager()->getSelectableList(viewId, simulationId, mask, false), checkedIds,
                    disabledIds);
    m_bUpdating = false;
}

// Derives the categories from the selectables themselves, then adds them one mask at a time.
void CCheckList::initializeList(bool checkable, qint64 simulationId, qint64 viewId, QString headline,
                                QVector<ISelectable*> selectables, QVector<qint64> checkedIds,
                                QVector<qint64> disabledIds)
{
    startCategoryTree(checkable, simulationId, viewId, headline);
    QVector<qint64> masks;
    for (ISelectable* s : qAsConst(selectables)) {
        // Selectables with a mask below 1 are not listed. Masks 4, 1, 4 and 0 leave 4 and 1, which
        // the sort turns into 1, 4.
        if (s->getMask() >= 1 && !masks.contains(s->getMask()))
            masks.append(s->getMask());
    }
    std::sort(masks.begin(), masks.end());
    for (qint64 mask : qAsConst(masks))
        addCategory(mask, SelectableManager()->getSelectableList(selectables, mask), checkedIds, disabledIds);
    m_bUpdating = false;
}

// Collects the matching selectables of all base masks into one vector and hands it to the overload
// that groups by category.
void CCheckList::initializeBaseMaskList(bool checkable, qint64 simulationId, qint64 viewId, QString headline,
                                        QVector<qint64> baseMasks, QVector<qint64> checkedIds,
                                        QVector<qint64> disabledIds)
{
    QVector<ISelectable*> selectables;
    for (qint64 baseMask : qAsConst(baseMasks)) {
        for (ISelectable* s : SelectableManager()->getSelectableList(viewId, simulationId, baseMask, true)) {
            // A selectable can match more than one base mask; without this test it would get a row
            // for each.
            if (!selectables.contains(s))
                selectables.append(s);
        }
    }
    initializeList(checkable, simulationId, viewId, headline, selectables, checkedIds, disabledIds);
}

// A null surface leaves the dialog as it is. Otherwise the list is always checkable, and no row is
// disabled.
void CCheckList::initializeCoordinateSurfaceList(ISelectable* coordinateSurface)
{
    if (!coordinateSurface)
        return;
    const qint64 simulationId = coordinateSurface->getSimulationId();
    const qint64 viewId = coordinateSurface->getViewId();
    // startCategoryTree() shows both buttons for a checkable list, so their earlier visibility is
    // noted first and put back afterwards. isVisibleTo() is used because isVisible() is false for
    // every child until the dialog itself is shown.
    const bool checkButtons = m_pCheckB->isVisibleTo(this);
    startCategoryTree(true, simulationId, viewId, QStringLiteral("Select items to intersect"));
    m_pCheckB->setVisible(checkButtons);
    m_pUncheckB->setVisible(checkButtons);
    setWindowTitle(QStringLiteral("Modify Coordinate Surface"));
    // Stays empty for another kind of selectable or a surface without an intersector, and then no
    // row starts checked.
    QVector<qint64> subjects;
    if (auto* surface = qobject_cast<CCoordinateSurfaceSelectable*>(coordinateSurface)) {
        if (surface->getIntersector())
            subjects = surface->getIntersector()->m_subjectIdList;
    }
    if (CModuleInterface* module = moduleOf(simulationId)) {
        for (qint64 mask : module->getCategoryMaskList(simulationId)) {
            QVector<ISelectable*> candidates;
            for (ISelectable* s : SelectableManager()->getSelectableList(viewId, simulationId, mask, false)) {
                if (s->getCanAddToCoordinateSurface())
                    candidates.append(s);
            }
            addCategory(mask, candidates, subjects, {});
        }
    }
    m_bUpdating = false;
}

// Recounts the checked children of a heading and rewrites its check box, text and tool tip.
// Nothing happens in a list without check boxes, for a mask without a heading or without a module.
void CCheckList::updateCategory(qint64 mask)
{
    const int at = m_categoryMaskList.indexOf(mask);
    CModuleInterface* module = moduleOf(m_nSimulationId);
    if (!m_bCheckable || at < 0 || !module)
        return;
    // The former value is restored at the end, not simply false: during a fill the guard is
    // already up and must stay up for the categories still to come.
    const bool wasUpdating = m_bUpdating;
    m_bUpdating = true;
    QTreeWidgetItem* categoryRow = m_categoryItemList.at(at);
    const int n = categoryRow->childCount();
    int c = 0;
    for (int i = 0; i < n; ++i) {
        if (categoryRow->child(i)->checkState(0) == Qt::Checked)
            ++c;
    }
    // With five rows, 0 checked gives an empty box, 5 a full one and 2 a partial one, the last
    // with the text "Name (2 / 5)".
    categoryRow->setCheckState(0, c == 0 ? Qt::Unchecked : c == n ? Qt::Checked : Qt::PartiallyChecked);
    const QString name = module->getCategoryName(mask);
    categoryRow->setText(0, n > 0 ? QStringLiteral("%1 (%2 / %3)").arg(name).arg(c).arg(n) : name);
    categoryRow->setToolTip(0, categoryRow->text(0));
    m_bUpdating = wasUpdating;
}

bool CCheckList::isPassFilter(QString text, QString filter) const
{
    return filter.isEmpty() || text.contains(filter, Qt::CaseInsensitive);
}

// Only the first column is compared, and headings stay visible because they are not in m_itemList.
// Hiding leaves the check state alone, so a checked row that is filtered out is still returned on
// OK.
void CCheckList::on_m_pFilterE_textChanged(const QString& text)
{
    for (QTreeWidgetItem* row : qAsConst(m_itemList))
        row->setHidden(!isPassFilter(row->text(0), text));
}

// Carries a change both ways: a heading's new state goes down to its rows, a row's new state goes
// up into its heading's count.
void CCheckList::on_m_pTreeWidget_itemChanged(QTreeWidgetItem* item, int)
{
    if (m_bUpdating || !m_bCheckable)
        return;
    const int at = m_categoryItemList.indexOf(item);
    if (at >= 0) {
        // Each setCheckState() below emits itemChanged again; the guard keeps those calls from
        // recounting the category once per row.
        m_bUpdating = true;
        const Qt::CheckState state = item->checkState(0);
        for (int i = 0; i < item->childCount(); ++i)
            item->child(i)->setCheckState(0, state);
        m_bUpdating = false;
        updateCategory(m_categoryMaskList.at(at));
        return;
    }
    // A top-level row has no parent item, and the search for null then finds no heading.
    const int parent = m_categoryItemList.indexOf(item->parent());
    if (item->parent() && parent >= 0)
        updateCategory(m_categoryMaskList.at(parent));
}

// Changes the selected rows under the guard, then recounts every category once instead of once per
// row.
void CCheckList::setCheckedSelected(bool checked)
{
    m_bUpdating = true;
    for (QTreeWidgetItem* row : qAsConst(m_itemList)) {
        if (row->isSelected())
            row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
    m_bUpdating = false;
    for (qint64 mask : qAsConst(m_categoryMaskList))
        updateCategory(mask);
}

void CCheckList::on_m_pCheckB_clicked() { setCheckedSelected(true); }
void CCheckList::on_m_pUncheckB_clicked() { setCheckedSelected(false); }

// Goes through the rows in list order, so the ids come out in that order and not in the order of
// clicking. Headings are not in m_itemList and add no id.
void CCheckList::on_m_pOKB_clicked()
{
    m_checkedIdList.clear();
    for (int i = 0; i < m_itemList.size(); ++i) {
        QTreeWidgetItem* row = m_itemList.at(i);
        // Check boxes decide in a checkable list, where the selection merely serves the two
        // buttons; otherwise the selection is the answer.
        if (m_bCheckable ? row->checkState(0) == Qt::Checked : row->isSelected())
            m_checkedIdList.append(m_itemIdList.at(i));
    }
    accept();
}

// Leaves m_checkedIdList untouched, so the caller tells a cancel from an empty choice by the
// dialog's result code.
void CCheckList::on_m_pCancelB_clicked() { reject(); }
