// CSolverScopeDialog: the tree of scopes, blocks and parameters one file entry writes.
#include "modules/unstructured/common/solverscopedialog.h"

#include "modules/unstructured/common/solverscopetable.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "modules/unstructured/common/unstructuredsolversettings.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>

#include <algorithm>

namespace {

// In y or z of a triple this value means that the component does not apply. initializeData also
// gives it to the variable only, to mean that no single scope was asked for, so no scope may use
// it as its code.
constexpr long long kAny = 999999;

// Gives null for an item that is itself at the top, not the item. Callers rely on this to skip the
// parent refresh there, since such a row has just been set with its whole subtree.
QTreeWidgetItem* topLevelOf(QTreeWidgetItem* item)
{
    if (!item || !item->parent())
        return nullptr;
    while (item->parent())
        item = item->parent();
    return item;
}

} // namespace

CSolverScopeDialog::CSolverScopeDialog(const SSolverScopeTable& table, const char* context, QWidget* parent)
    : QDialog(parent), m_table(table)
{
    // The form has to exist before connectSlotsByName runs, because that call matches the
    // on_<object name>_<signal> slots against the object names of existing children. In the other
    // order the buttons, the tree and the filter would stay unconnected.
    setupForm(context);
    QMetaObject::connectSlotsByName(this);
}

CSolverScopeDialog::~CSolverScopeDialog() = default;

void CSolverScopeDialog::setupForm(const char* context)
{
    // Looks texts up under the context passed in, so a derived dialog finds its own translations;
    // the inherited tr() would use this class's name instead.
    auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    setObjectName(QString::fromLatin1(context));
    resize(496, 450);
    m_ui.gridLayout_2 = new QGridLayout(this);
    m_ui.gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    m_ui.m_pHeadlineT = new QLabel(this);
    m_ui.m_pHeadlineT->setObjectName(QStringLiteral("m_pHeadlineT"));
    QFont bold = m_ui.m_pHeadlineT->font();
    bold.setBold(true);
    bold.setWeight(75);
    m_ui.m_pHeadlineT->setFont(bold);
    m_ui.gridLayout_2->addWidget(m_ui.m_pHeadlineT, 0, 0);
    m_ui.m_pFilterE = new QLineEdit(this);
    m_ui.m_pFilterE->setObjectName(QStringLiteral("m_pFilterE"));
    m_ui.m_pFilterE->setClearButtonEnabled(true);
    m_ui.gridLayout_2->addWidget(m_ui.m_pFilterE, 1, 0);
    m_ui.m_pDataTree = new QTreeWidget(this);
    m_ui.m_pDataTree->setObjectName(QStringLiteral("m_pDataTree"));
    m_ui.m_pDataTree->setColumnCount(2);
    m_ui.m_pDataTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui.m_pDataTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ui.m_pDataTree->header()->setDefaultSectionSize(150);
    m_ui.gridLayout_2->addWidget(m_ui.m_pDataTree, 2, 0);
    m_ui.gridLayout = new QGridLayout();
    m_ui.gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_ui.gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    // The object name given here must equal the name inside the matching on_..._clicked slot; a
    // different spelling leaves the button without effect.
    auto button = [this](const char* name, int column) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        m_ui.gridLayout->addWidget(b, 0, column);
        return b;
    };
    m_ui.m_pUncheckB = button("m_pUncheckB", 1);
    m_ui.m_pUncheckB->setIcon(QIcon(QStringLiteral(":/Icons/uncheck.png")));
    m_ui.m_pCheckB = button("m_pCheckB", 2);
    m_ui.m_pCheckB->setIcon(QIcon(QStringLiteral(":/Icons/check.png")));
    m_ui.m_pCancelB = button("m_pCancelB", 3);
    m_ui.m_pOKB = button("m_pOKB", 4);
    m_ui.m_pOKB->setDefault(true);
    m_ui.gridLayout_2->addLayout(m_ui.gridLayout, 3, 0);

    setWindowTitle(tr("Select Desired Data"));
    m_ui.m_pHeadlineT->setText(tr("Select Data"));
    m_ui.m_pFilterE->setPlaceholderText(tr("Filter"));
    m_ui.m_pDataTree->setHeaderLabels({tr("Parameter"), tr("Description")});
    m_ui.m_pUncheckB->setText(tr("Uncheck"));
    m_ui.m_pCheckB->setText(tr("Check"));
    m_ui.m_pCancelB->setText(tr("Cancel"));
    m_ui.m_pOKB->setText(tr("OK"));
}

// A null parent makes a top-level row. Auto-tristate lets Qt carry a user's click on the group box
// down to its children, and show the group as partly checked when they differ.
QTreeWidgetItem* CSolverScopeDialog::addGroup(QTreeWidgetItem* parent, const QString& name, const QIcon& icon)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_ui.m_pDataTree);
    item->setText(0, name);
    if (!icon.isNull())
        item->setIcon(0, icon);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

// Walks the table's scopes in order and adds one leaf per parameter name and triple, noting leaf
// and triple at the same position of two parallel lists. Those lists, not the tree's structure,
// are what OK reads later. Stored choices that met no leaf are put aside at the end.
void CSolverScopeDialog::initializeData(qint64 simulationId, qint64 fileIndex, qint64 kind,
                                        const QVector<IVector3D>& scopeInfoList)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    CUnstructuredSolverSettings* settings = simulation ? m_table.settings(simulation) : nullptr;
    // Returning before anything is cleared leaves an earlier filling and its kept choices as they
    // were.
    if (!settings)
        return;
    setWindowIcon(QIcon(kind == SSolverScopeTable::OutputParameters ? QStringLiteral(":/Icons/save.png")
                                                                   : QStringLiteral(":/Icons/log.png")));
    m_bUpdating = true;
    // Clearing the tree deletes its items, so the list of leaf pointers must be emptied with it or
    // OK would read deleted items.
    m_ui.m_pDataTree->clear();
    m_parameterItemList.clear();
    m_parameterScopeInfoList.clear();

    // The entry's stored choices, paired up to the shorter list; each one
    // that pre-checks a leaf is marked.
    QStringList storedNames = SSolverScopeTable::parameterList(*settings, kind, fileIndex);
    QVector<IVector3D> storedScopes = SSolverScopeTable::scopeInfoList(*settings, kind, fileIndex);
    // With 5 names and 3 triples, stored is 3: positions 0 to 2 take part in the matching here and
    // in the kept lists below.
    const int stored = std::min(storedNames.size(), storedScopes.size());
    QVector<bool> used(stored, false);
    // Goes on after the first hit so that every stored entry matching this leaf is marked. If it
    // stopped early, a duplicate would stay unmarked, land in the kept lists and come back from OK
    // beside the leaf, even after the user unchecked it.
    auto isChosen = [&](const QString& name, const IVector3D& triple) {
        bool chosen = false;
        for (int i = 0; i < stored; ++i)
            if (storedNames[i] == name && CUnstructuredSolverSettings::isScopeMatch(storedScopes[i], triple)) {
                used[i] = true;
                chosen = true;
            }
        return chosen;
    };

    // The first triple alone picks the scope. For (1, 7, 2) followed by (0, 3, 999999), only is 1,
    // and the second triple has no effect because listedBlocks compares the scope too.
    const long long only = scopeInfoList.isEmpty() ? kAny : scopeInfoList.first().x;
    const QVector<qint64> blockIds = simulation->getItemIdList(0);
    // Gives block ids in the order of the case, not of the triples. With blocks 4, 7 and 9, a
    // triple (0, 7, 999999) leaves just 7 for scope 0; when no triple of the scope names a block,
    // all three are listed.
    auto listedBlocks = [&](long long scope) {
        QVector<qint64> named;
        for (const IVector3D& t : scopeInfoList)
            if (t.x == scope && t.y != kAny)
                named << t.y;
        QVector<qint64> ids;
        for (qint64 id : blockIds)
            if (named.isEmpty() || named.contains(id))
                ids << id;
        return ids;
    };
    // Null when the item is missing or is no unstructured block, so a result must be tested unless
    // its id has already passed such a test.
    auto block = [&](qint64 id) { return dynamic_cast<CUnstructuredBlock*>(simulation->getItem(id, -1)); };
    // Summed over the whole case, not just the listed blocks; a total of 0 leaves out the
    // boundary-condition scope instead of showing an empty group.
    qint64 bcTotal = 0;
    for (qint64 id : blockIds)
        if (CUnstructuredBlock* b = block(id))
            bcTotal += b->getBCCount();

    for (const SSolverScopeTable::Scope& scope : m_table.scopes) {
        if (only != kAny && only != scope.code)
            continue;
        const QStringList& names = m_table.names(scope.code, kind);
        const QStringList& descriptions = m_table.descriptions(scope.code, kind);
        if (names.isEmpty())
            continue;
        if (scope.code == 0 && blockIds.isEmpty())
            continue;
        if (scope.code == 1 && bcTotal == 0)
            continue;
        // Stays null when a single scope was asked for: the scope level is then left out, and its
        // blocks, boundary conditions or leaves become top-level rows.
        QTreeWidgetItem* scopeItem = nullptr;
        if (only == kAny) {
            QString title = scope.name;
            // A case with one block gets no block level below, so the scope row carries the
            // block's name instead.
            if (scope.code == 0 && blockIds.size() == 1)
                if (CItem* item = simulation->getItem(blockIds.first(), -1))
                    title = item->getFullName();
            scopeItem = addGroup(nullptr, title, scope.icon);
        }
        // The scope's icon appears on one level: on the scope row if there is one, else on the
        // groups that take its place.
        const QIcon groupIcon = scopeItem ? QIcon() : scope.icon;
        // Leaf and triple are appended together; on_m_pOKB_clicked depends on equal positions in
        // both lists. A description list shorter than the names gives an empty second column.
        auto addLeaves = [&](QTreeWidgetItem* parent, const IVector3D& triple) {
            for (int i = 0; i < names.size(); ++i) {
                auto* leaf = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_ui.m_pDataTree);
                leaf->setText(0, names[i]);
                leaf->setText(1, i < descriptions.size() ? descriptions[i] : QString());
                leaf->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
                leaf->setCheckState(0, isChosen(names[i], triple) ? Qt::Checked : Qt::Unchecked);
                m_parameterItemList << leaf;
                m_parameterScopeInfoList << triple;
            }
        };
        if (scope.code == 0) {
            // Missing items are dropped before the size is tested, so the test counts the blocks
            // really shown. With one left, its leaves hang directly on the scope row; with two or
            // more, each block gets its own group.
            QVector<qint64> ids;
            for (qint64 id : listedBlocks(0))
                if (simulation->getItem(id, -1))
                    ids << id;
            for (qint64 id : ids) {
                QTreeWidgetItem* parent = scopeItem;
                if (ids.size() > 1)
                    parent = addGroup(scopeItem, simulation->getItem(id, -1)->getFullName(), groupIcon);
                addLeaves(parent, IVector3D(0, id, kAny));
            }
        } else if (scope.code == 1) {
            // Blocks without boundary conditions are dropped first. If blocks 4 and 7 have 0 and 3
            // of them, ids holds just 7, no block level is made and the three groups sit directly
            // under the scope row.
            QVector<qint64> ids;
            for (qint64 id : listedBlocks(1))
                if (CUnstructuredBlock* b = block(id))
                    if (b->getBCCount() > 0)
                        ids << id;
            for (qint64 id : ids) {
                CUnstructuredBlock* b = block(id);
                QTreeWidgetItem* parent = scopeItem;
                if (ids.size() > 1)
                    parent = addGroup(scopeItem, b->getFullName(), groupIcon);
                for (qint64 p = 0; p < b->getBCCount(); ++p) {
                    // The loop runs over positions, but the triple must hold the id, which is also
                    // what getBCName takes here.
                    const qint64 bcId = b->getBCId(p);
                    addLeaves(addGroup(parent, b->getBCName(bcId), groupIcon), IVector3D(1, id, bcId));
                }
            }
        } else {
            // A case-wide scope has one set of leaves, with neither block nor boundary condition
            // in its triple.
            addLeaves(scopeItem, IVector3D(scope.code, kAny, kAny));
        }
    }

    // These choices have no leaf, for example because their scope is not shown or their name is
    // not offered there. Since the caller replaces the entry's lists with the result, they would
    // be lost if OK did not add them again.
    m_keptParameterList.clear();
    m_keptScopeInfoList.clear();
    for (int i = 0; i < stored; ++i)
        if (!used[i]) {
            m_keptParameterList << storedNames[i];
            m_keptScopeInfoList << storedScopes[i];
        }

    // Groups were created unchecked before their leaves, so their states are worked out now. The
    // filter is applied again because the new rows start visible while the field may still hold
    // text.
    for (int i = 0; i < m_ui.m_pDataTree->topLevelItemCount(); ++i) {
        updateParentCheckState(m_ui.m_pDataTree->topLevelItem(i));
        applyFilter(m_ui.m_pDataTree->topLevelItem(i), m_ui.m_pFilterE->text());
    }
    m_ui.m_pDataTree->expandAll();
    m_ui.m_pDataTree->resizeColumnToContents(0);
    m_bUpdating = false;
}

// Works from the bottom up, since a group's state depends on the final states of its child groups.
// Children that all agree pass on their state; Checked, Checked, Unchecked gives PartiallyChecked.
// A leaf is left alone.
void CSolverScopeDialog::updateParentCheckState(QTreeWidgetItem* item)
{
    if (!item || item->childCount() == 0)
        return;
    for (int i = 0; i < item->childCount(); ++i)
        updateParentCheckState(item->child(i));
    const Qt::CheckState first = item->child(0)->checkState(0);
    Qt::CheckState state = first;
    for (int i = 1; i < item->childCount(); ++i)
        if (item->child(i)->checkState(0) != first) {
            state = Qt::PartiallyChecked;
            break;
        }
    // The old value is restored, not set to false, so that a recursive call does not end the guard
    // of its caller.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    item->setCheckState(0, state);
    m_bUpdating = updating;
}

// Sets the item and its whole subtree, including rows the filter hides. Groups above the item are
// not touched; callers refresh them with updateParentCheckState.
void CSolverScopeDialog::updateChildrenCheckState(QTreeWidgetItem* item, Qt::CheckState state)
{
    if (!item)
        return;
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    item->setCheckState(0, state);
    for (int i = 0; i < item->childCount(); ++i)
        updateChildrenCheckState(item->child(i), state);
    m_bUpdating = updating;
}

// Children are handled first because a row stays visible when any child does. A match on a group
// does not reveal its children: a text found just in a boundary condition's name shows that group
// with its leaves hidden.
void CSolverScopeDialog::applyFilter(QTreeWidgetItem* item, const QString& text)
{
    if (!item)
        return;
    const bool match = text.isEmpty() || item->text(0).contains(text, Qt::CaseInsensitive) ||
                       item->text(1).contains(text, Qt::CaseInsensitive);
    bool childShown = false;
    for (int i = 0; i < item->childCount(); ++i) {
        applyFilter(item->child(i), text);
        childShown = childShown || !item->child(i)->isHidden();
    }
    item->setHidden(!(match || childShown));
}

void CSolverScopeDialog::on_m_pCancelB_clicked()
{
    reject();
}

// With leaves A, B, C of which A and C are checked, and a kept choice K, the result is C, A, K.
// Names and triples are appended in step so that equal positions belong together. Group rows are
// not in the leaf list and so add nothing.
void CSolverScopeDialog::on_m_pOKB_clicked()
{
    m_selectedParameterList.clear();
    m_selectedScopeInfoList.clear();
    for (int i = m_parameterItemList.size() - 1; i >= 0; --i)
        if (m_parameterItemList[i]->checkState(0) == Qt::Checked) {
            m_selectedParameterList << m_parameterItemList[i]->text(0);
            m_selectedScopeInfoList << m_parameterScopeInfoList[i];
        }
    m_selectedParameterList << m_keptParameterList;
    m_selectedScopeInfoList << m_keptScopeInfoList;
    accept();
}

void CSolverScopeDialog::on_m_pDataTree_itemClicked(QTreeWidgetItem* item, int column)
{
    if (column != 0 || m_bUpdating || !item)
        return;
    m_bUpdating = true;
    // The view has already toggled the box when this signal arrives, so the state read is the new
    // one. PartiallyChecked maps to Checked to give the subtree one definite state.
    const Qt::CheckState target = item->checkState(0) == Qt::Unchecked ? Qt::Unchecked : Qt::Checked;
    updateChildrenCheckState(item, target);
    if (QTreeWidgetItem* top = topLevelOf(item))
        updateParentCheckState(top);
    m_bUpdating = false;
}

void CSolverScopeDialog::on_m_pFilterE_textChanged(const QString& text)
{
    for (int i = 0; i < m_ui.m_pDataTree->topLevelItemCount(); ++i)
        applyFilter(m_ui.m_pDataTree->topLevelItem(i), text);
}

void CSolverScopeDialog::on_m_pCheckB_clicked()
{
    setSelectedState(Qt::Checked);
}

void CSolverScopeDialog::on_m_pUncheckB_clicked()
{
    setSelectedState(Qt::Unchecked);
}

// A selection may hold a group and its own leaves; leaves already set through the group have the
// wanted state and are skipped. Top-level rows are collected without duplicates and refreshed once
// after the loop, so three leaves of one scope cause one refresh.
void CSolverScopeDialog::setSelectedState(Qt::CheckState state)
{
    QVector<QTreeWidgetItem*> ancestors;
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    for (QTreeWidgetItem* item : m_ui.m_pDataTree->selectedItems()) {
        if (item->checkState(0) == state)
            continue;
        updateChildrenCheckState(item, state);
        QTreeWidgetItem* top = topLevelOf(item);
        if (top && !ancestors.contains(top))
            ancestors << top;
    }
    for (QTreeWidgetItem* top : ancestors)
        updateParentCheckState(top);
    m_bUpdating = updating;
}
