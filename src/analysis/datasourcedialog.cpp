// CDataSourceDialog: the form, the ordered check-box model per group, undo,
// the filter text and the titles that name the next position.
#include "analysis/datasourcedialog.h"

#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "dialogs/messageboxes.h"
#include "simulation/datasource.h"
#include "simulation/filters/datafiltermanager.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>

#include <algorithm>

// Object names must be set before connectSlotsByName runs, because it pairs each on_<object
// name>_<signal> slot with the child of that name; renaming a widget without its slot silently
// drops the connection. Initialize comes last since it fills the tree built here.
CDataSourceDialog::CDataSourceDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDataSourceDialog"));
    resize(345, 370);
    setWindowTitle(QStringLiteral("Dialog"));

    auto* gridLayout_5 = new QGridLayout(this);
    gridLayout_5->setObjectName(QStringLiteral("gridLayout_5"));
    auto* gridLayout_3 = new QGridLayout();
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    m_pFilterE = new QLineEdit(this);
    m_pFilterE->setObjectName(QStringLiteral("m_pFilterE"));
    m_pFilterE->setClearButtonEnabled(true);
    m_pFilterE->setPlaceholderText(tr("Filter"));
    gridLayout_3->addWidget(m_pFilterE, 0, 0);
    m_pDataTree = new QTreeWidget(this);
    m_pDataTree->setObjectName(QStringLiteral("m_pDataTree"));
    m_pDataTree->setColumnCount(1);
    m_pDataTree->setHeaderLabels({tr("Data")});
    gridLayout_3->addWidget(m_pDataTree, 1, 0);
    gridLayout_5->addLayout(gridLayout_3, 0, 0);

    auto* gridLayout_4 = new QGridLayout();
    gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
    gridLayout_4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_pUndoB = new QPushButton(this);
    m_pUndoB->setObjectName(QStringLiteral("m_pUndoB"));
    m_pUndoB->setFixedSize(20, 20);
    m_pUndoB->setFlat(true);
    m_pUndoB->setIcon(QIcon(QStringLiteral(":/Icons/undo.png")));
    gridLayout_4->addWidget(m_pUndoB, 0, 2);
    gridLayout_5->addLayout(gridLayout_4, 1, 0);

    auto* gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_pCancelB = new QPushButton(tr("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    gridLayout->addWidget(m_pCancelB, 0, 1);
    m_pOKB = new QPushButton(tr("OK"), this);
    m_pOKB->setObjectName(QStringLiteral("m_pOKB"));
    m_pOKB->setDefault(true);
    gridLayout->addWidget(m_pOKB, 0, 2);
    gridLayout_5->addLayout(gridLayout, 2, 0);

    QMetaObject::connectSlotsByName(this);
    Initialize();
}

CDataSourceDialog::~CDataSourceDialog() = default;

void CDataSourceDialog::Initialize()
{
    m_dataIdList.clear();
    m_dataNameList.clear();
    m_dataIconList.clear();
    m_positionNameList.clear();
    m_groupNameList.clear();
    m_selectedDataIdList.clear();
    m_itemList.clear();
    m_itemDataIdList.clear();
    m_nGroupIndex = 0;
    m_bOrdered = true;
    m_nMinCount = 1;
    m_nMaxCount = -1;
    // The group list was just emptied, so growing it to one entry yields a fresh, empty group 0.
    // The base title is not reset.
    setGroupCount(1);
    updateDataTree();
}

// The id, name and icon lists run in parallel by index, so they are always refilled together.
// Selection, groups and limits stay as they were.
void CDataSourceDialog::initializeDataFilterTree(qint64 dataFilterId, bool numberOnly)
{
    const CDataFilter* filter = DataFilterManager()->getDataFilter(dataFilterId);
    if (!filter)
        return;
    m_dataIdList = numberOnly ? filter->getNumberDataIdList() : filter->getDataIdList();
    m_dataNameList.clear();
    m_dataIconList.clear();
    for (qint64 id : qAsConst(m_dataIdList)) {
        m_dataNameList.append(filter->getDataIdName(id));
        m_dataIconList.append(filter->getDataIdIcon(id));
    }
    updateDataTree();
}

// The ids are stored before the preselection, which is trimmed against them. Limits and position
// names also come first, because setting the selection redraws the row labels and the title from
// them.
void CDataSourceDialog::initializeTree(const QVector<qint64>& ids, const QStringList& names,
                                       const QVector<QIcon>& icons, const QStringList& positionNames, QPoint limits,
                                       const QVector<qint64>& selected)
{
    m_dataIdList = ids;
    m_dataNameList = names;
    m_dataIconList = icons;
    updateDataTree();
    setGroupCount(1);
    m_nMinCount = limits.x();
    m_nMaxCount = limits.y();
    m_positionNameList = positionNames;
    m_bOrdered = true;
    setSelectedDataIdList(selected, 0);
    m_pUndoB->hide();
}

// The rows must already be offered, for instance through initializeDataFilterTree, since
// preselected ids are trimmed against them; with no ids offered, the whole preselection is
// dropped. Groups other than 0 that survive the resize keep their ids.
void CDataSourceDialog::selectAnalyzeItemData(qint64 analyzeItemId, QVector<qint64> selected)
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(analyzeItemId);
    if (!item) {
        reject();
        return;
    }
    setGroupCount(item->getDataGroupCount());
    m_positionNameList = item->getDataNameList();
    const QPoint limits = item->getDataCountRange();
    m_nMinCount = limits.x();
    m_nMaxCount = limits.y();
    m_bOrdered = true;
    setSelectedDataIdList(selected, 0);
    m_pUndoB->setVisible(m_bOrdered || m_selectedDataIdList.size() > 1);
}

// Only the source's first id list is preselected; a source without lists starts with nothing
// checked.
void CDataSourceDialog::selectDataSourceData(const CDataSource& source)
{
    selectAnalyzeItemData(source.m_nAnalyzeItemId,
                          source.getDataIdListCount() > 0 ? source.getDataIdList(0) : QVector<qint64>());
}

// Shrinking drops the last groups with their ids, and the current index is pulled back into range:
// index 2 with a count of 2 becomes 1. The other methods index the group list with it unchecked,
// so it must stay valid.
void CDataSourceDialog::setGroupCount(qint64 count)
{
    // Group 0 always exists: it is where openers read the result.
    m_selectedDataIdList.resize(int(std::max<qint64>(1, count)));
    m_nGroupIndex = std::min<qint64>(m_nGroupIndex, m_selectedDataIdList.size() - 1);
}

void CDataSourceDialog::setSelectedDataIdList(QVector<qint64> ids, qint64 group)
{
    // Only the tail is trimmed, so ids further on keep their positions: with 1, 2 and 3 offered,
    // {1, 9, 3, 8} becomes {1, 9, 3}, and 3 is still in the third position.
    while (!ids.isEmpty() && !m_dataIdList.contains(ids.last()))
        ids.removeLast();
    if (group < 0 || group >= m_selectedDataIdList.size())
        return;
    m_selectedDataIdList[int(group)] = ids;
    if (group == m_nGroupIndex)
        updateDataTreeSelection();
}

void CDataSourceDialog::setGroupIndex(qint64 index)
{
    if (index < 0 || index >= m_selectedDataIdList.size())
        return;
    m_nGroupIndex = index;
    // The window title is taken as the base only while none is set, so labels added by later calls
    // do not pile up.
    if (m_sBaseTitle.isEmpty())
        m_sBaseTitle = windowTitle();
    setWindowTitle(QStringLiteral("%1 %2").arg(m_sBaseTitle, groupLabel(index)));
    updateDataTree();
}

// A group out of range gives an empty list.
QVector<qint64> CDataSourceDialog::getSelectedDataIdList(qint64 group) const
{
    return m_selectedDataIdList.value(int(group));
}

void CDataSourceDialog::setTitle(const QString& title)
{
    m_sBaseTitle = title;
    setWindowTitle(title);
}

void CDataSourceDialog::setOrderedSelection(bool ordered)
{
    m_bOrdered = ordered;
    // Rows that were labelled with their positions lose the labels now.
    updateDataTreeSelection();
}

// Rebuilds all rows. The previous m_bUpdating is restored rather than set to false, so a call
// nested in another update does not let itemChanged through too early.
void CDataSourceDialog::updateDataTree()
{
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    // clear() deletes the row items, so the pointers in m_itemList are dropped right after it.
    m_pDataTree->clear();
    m_itemList.clear();
    m_itemDataIdList.clear();
    for (int i = 0; i < m_dataIdList.size(); ++i) {
        auto* item = new QTreeWidgetItem(0);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setIcon(0, m_dataIconList.value(i));
        item->setText(0, m_dataNameList.value(i));
        // The status tip keeps the plain name, because the redraw adds position labels to the
        // visible text and needs the name back each time.
        item->setStatusTip(0, m_dataNameList.value(i));
        m_pDataTree->addTopLevelItem(item);
        m_itemList.append(item);
        m_itemDataIdList.append(m_dataIdList.at(i));
    }
    updateDataTreeSelection();
    m_bUpdating = updating;
}

// Brings check marks, labels and title in line with the current group's ids. With names X and Y
// and the selection {7, 9}, row 7 gets "(X)", row 9 gets "(Y)", and the title ends in " - 3"
// unless the maximum is 2.
void CDataSourceDialog::updateDataTreeSelection()
{
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    const QVector<qint64> selection = m_selectedDataIdList.value(int(m_nGroupIndex));
    for (int r = 0; r < m_itemList.size(); ++r) {
        QTreeWidgetItem* item = m_itemList.at(r);
        const qint64 id = m_itemDataIdList.at(r);
        const bool checked = selection.contains(id);
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        const QString name = item->statusTip(0);
        if (m_bOrdered && checked) {
            QStringList labels;
            // A preselected id may occur more than once; its row then lists each position, such as
            // "(X,Y)".
            for (int p = 0; p < selection.size(); ++p)
                if (selection.at(p) == id)
                    labels.append(positionLabel(p));
            item->setText(0, QStringLiteral("%1 (%2)").arg(name, labels.join(QLatin1Char(','))));
        } else {
            item->setText(0, name);
        }
    }
    if (m_bOrdered) {
        const qint64 n = selection.size();
        const QString suffix = n == m_nMaxCount ? QString() : QStringLiteral(" - %1").arg(positionLabel(n));
        setWindowTitle(m_sBaseTitle + suffix);
    }
    m_bUpdating = updating;
}

// Runs for user clicks and for changes made by code; m_bUpdating filters out the latter.
void CDataSourceDialog::on_m_pDataTree_itemChanged(QTreeWidgetItem* item, int)
{
    const int row = m_itemList.indexOf(item);
    if (m_bUpdating || !item || row < 0)
        return;
    QVector<qint64>& selection = m_selectedDataIdList[int(m_nGroupIndex)];
    const qint64 n = selection.size();
    const qint64 id = m_itemDataIdList.at(row);
    const bool full = n >= m_nMaxCount && m_nMaxCount != -1 && m_nMaxCount != 1;
    // The new state comes from the stored selection, not from the box Qt has already toggled. In a
    // full group, clicking an unchecked row therefore unchecks it again, while clicking a checked
    // one removes its id.
    const Qt::CheckState state = full || selection.contains(id) ? Qt::Unchecked : Qt::Checked;
    // With a maximum of 1 a click replaces the choice: {4} and a click on 7 gives {7}. The state
    // is worked out before clearing, so a click on 4 itself leaves the group empty.
    if (m_nMaxCount == 1)
        selection.clear();
    m_bUpdating = true;
    updateItemCheckState(item, state);
    // All rows are redrawn, since removing an id from the middle moves the later ones up a
    // position.
    updateDataTreeSelection();
    m_bUpdating = false;
}

// Sets the box and the stored ids together. The caller must hold m_bUpdating, as setCheckState
// emits itemChanged again.
void CDataSourceDialog::updateItemCheckState(QTreeWidgetItem* item, Qt::CheckState state)
{
    const int row = m_itemList.indexOf(item);
    if (!item || row < 0)
        return;
    QVector<qint64>& selection = m_selectedDataIdList[int(m_nGroupIndex)];
    if (m_nMaxCount > 0 && state == Qt::Checked && selection.size() >= m_nMaxCount)
        return;
    item->setCheckState(0, state);
    const qint64 id = m_itemDataIdList.at(row);
    if (state == Qt::Checked && !selection.contains(id))
        selection.append(id);
    else if (state == Qt::Unchecked && selection.contains(id))
        selection.remove(selection.indexOf(id));
}

// Matches the text as shown, position label included, and ignores case.
bool CDataSourceDialog::isPassFilter(QTreeWidgetItem* item) const
{
    const QString text = m_pFilterE->text();
    return text.isEmpty() || item->text(0).contains(text, Qt::CaseInsensitive);
}

// Positions count from 0, labels from 1: with the names X and Y, position 2 reads "3".
QString CDataSourceDialog::positionLabel(qint64 position) const
{
    return position < m_positionNameList.size() ? m_positionNameList.at(int(position))
                                                : QString::number(position + 1);
}

QString CDataSourceDialog::groupLabel(qint64 group) const
{
    return group < m_groupNameList.size() ? m_groupNameList.at(int(group)) : QString::number(group + 1);
}

void CDataSourceDialog::on_m_pUndoB_clicked()
{
    QVector<qint64>& selection = m_selectedDataIdList[int(m_nGroupIndex)];
    // In an empty later group, Undo only steps back to the previous group, whose ids stay;
    // removing one takes another click.
    if (selection.isEmpty() && m_nGroupIndex > 0) {
        setGroupIndex(m_nGroupIndex - 1);
    } else if (!selection.isEmpty() && m_bOrdered) {
        selection.removeLast();
        updateDataTreeSelection();
    }
}

void CDataSourceDialog::on_m_pCancelB_clicked()
{
    reject();
}

void CDataSourceDialog::on_m_pOKB_clicked()
{
    // Just the group on display is checked against the minimum. OK then moves to the next group
    // and accepts the dialog only from the last one.
    if (m_selectedDataIdList.value(int(m_nGroupIndex)).size() >= m_nMinCount) {
        if (m_nGroupIndex + 1 < m_selectedDataIdList.size())
            setGroupIndex(m_nGroupIndex + 1);
        else
            accept();
        return;
    }
    CMessageBoxes::critical(this, tr("No Selection"), tr("Not enough data was selected"));
}

void CDataSourceDialog::on_m_pFilterE_textChanged(const QString&)
{
    // Hiding a row leaves its id in the selection, so checked rows that are filtered out still
    // count.
    for (QTreeWidgetItem* item : qAsConst(m_itemList))
        item->setHidden(!isPassFilter(item));
}
