// The dialog that picks a variable and manages calculated variables.
#include "dialogs/variabledialog.h"

#include "dialogs/expressiondialog.h"
#include "dialogs/fontscaling.h"
#include "dialogs/internal/dialogresources.h"
#include "dialogs/variabletreeitem.h"

#include "core/namelists.h"
#include "core/preferences.h"
#include "variables/variable.h"
#include "variables/variablegroups.h"
#include "variables/variablemanager.h"

#include <QAction>
#include <QCursor>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>

namespace
{
// Lets the user pick a variable from a filterable tree and leaves its id in m_nVariableId, and
// opens the editor for calculated variables. setSimulationId stores the simulation and runs
// refreshVariableList, which rebuilds the tree along with two parallel lists of ids and rows.
// Selection, filtering and lookup by name go through those lists, so rows missing from them, such
// as separators, cannot be chosen. Slots are wired by object name at the end of setUpForm. An
// accepted edit and a confirmed delete finish with a full rebuild of the tree.
QSpacerItem* expandingSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}
}  // namespace

CVariableDialog::CVariableDialog(QWidget* parent)
    : QDialog(parent)
{
    // Comes before setUpForm, which takes its icons from ":/Icons" resource paths.
    registerDialogResources();
    setUpForm();
    // Runs once the form's widgets exist. The None button is made later and therefore gets its own
    // font pass in setAllowNone.
    FontScaling().updateFont(this, false);
    m_nSimulationId = -1;
    m_nVariableId = -1;
    m_nVariableType = -1;
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
}

// Builds the form in code. Object names repeat the member names because connectSlotsByName pairs
// them with the on_<name>_<signal> slots; a renamed widget would lose its slot without a build
// error.
void CVariableDialog::setUpForm()
{
    setObjectName(QStringLiteral("CVariableDialog"));
    setWindowTitle(QStringLiteral("Variables"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/fx.png")));
    resize(417, 562);

    actionConstant_Variable = new QAction(QIcon(QStringLiteral(":/Icons/const.png")),
                                          QStringLiteral("Constant Variable"), this);
    actionConstant_Variable->setObjectName(QStringLiteral("actionConstant_Variable"));
    actionCell_Center_Variable = new QAction(QIcon(QStringLiteral(":/Icons/cellcenter.png")),
                                             QStringLiteral("Cell Center Variable"), this);
    actionCell_Center_Variable->setObjectName(QStringLiteral("actionCell_Center_Variable"));
    actionVertex_Variable = new QAction(QIcon(QStringLiteral(":/Icons/nodes.png")),
                                        QStringLiteral("Vertex Variable"), this);
    actionVertex_Variable->setObjectName(QStringLiteral("actionVertex_Variable"));

    m_pFilterE = new QLineEdit(this);
    m_pFilterE->setObjectName(QStringLiteral("m_pFilterE"));
    m_pFilterE->setPlaceholderText(QStringLiteral("Filter"));

    m_pVariableTree = new QTreeWidget(this);
    m_pVariableTree->setObjectName(QStringLiteral("m_pVariableTree"));
    m_pVariableTree->setColumnCount(2);
    m_pVariableTree->setHeaderLabels({QStringLiteral("Variables"), QStringLiteral("Type")});
    m_pVariableTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pVariableTree->setSortingEnabled(true);
    m_pVariableTree->header()->setDefaultSectionSize(220);

    // autoDefault is switched off because push buttons in a QDialog have it on, and pressing Enter
    // in the filter field would then click one of them.
    auto makeButton = [this](const char* name, const char* text) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        return button;
    };
    m_pDeleteB = makeButton("m_pDeleteB", "Delete");
    m_pEditB = makeButton("m_pEditB", "Edit");
    m_pCreateB = makeButton("m_pCreateB", "Create");
    for (QPushButton* button : {m_pDeleteB, m_pEditB, m_pCreateB})
        button->setFixedWidth(93);
    m_pCloseB = makeButton("m_pCloseB", "Close");
    m_pCancelB = makeButton("m_pCancelB", "Cancel");
    m_pOKB = makeButton("m_pOKB", "OK");

    auto* gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->addWidget(m_pDeleteB, 0, 0);
    gridLayout->addWidget(m_pEditB, 0, 1);
    gridLayout->addWidget(m_pCreateB, 0, 2);

    // Kept as a member, unlike the other grids, because setAllowNone later swaps the spacer in
    // column 0 for a button.
    m_pBottomLayout = new QGridLayout;
    m_pBottomLayout->setObjectName(QStringLiteral("gridLayout_2"));
    m_pBottomLayout->addItem(expandingSpacer(), 0, 0);
    m_pBottomLayout->addWidget(m_pCloseB, 0, 1);
    m_pBottomLayout->addItem(expandingSpacer(), 0, 2);
    m_pBottomLayout->addWidget(m_pCancelB, 0, 3);
    m_pBottomLayout->addWidget(m_pOKB, 0, 4);

    auto* gridLayout_3 = new QGridLayout(this);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->addWidget(m_pFilterE, 0, 0);
    gridLayout_3->addWidget(m_pVariableTree, 1, 0);
    gridLayout_3->addLayout(gridLayout, 2, 0);
    gridLayout_3->addLayout(m_pBottomLayout, 3, 0);

    // Each call puts its second widget right behind its first, so the pairs must stay chained in
    // this order.
    setTabOrder(m_pFilterE, m_pVariableTree);
    setTabOrder(m_pVariableTree, m_pDeleteB);
    setTabOrder(m_pDeleteB, m_pEditB);
    setTabOrder(m_pEditB, m_pCreateB);
    setTabOrder(m_pCreateB, m_pCancelB);
    setTabOrder(m_pCancelB, m_pOKB);

    // Has to follow the creation and naming of the widgets, since it only finds children that
    // already exist.
    QMetaObject::connectSlotsByName(this);
}

// The rebuild also reads m_nVariableType, so a caller that wants a type filter sets that first.
// m_nVariableId is left as it was.
void CVariableDialog::setSimulationId(qint64 simulationId)
{
    m_nSimulationId = simulationId;
    refreshVariableList();
}

// Delete, Edit and Create stay available in both modes; only the way of leaving the dialog
// differs.
void CVariableDialog::setEditMode(bool manage)
{
    m_pCloseB->setVisible(manage);
    m_pCancelB->setVisible(!manage);
    m_pOKB->setVisible(!manage);
    m_pDeleteB->setVisible(true);
    m_pEditB->setVisible(true);
    m_pCreateB->setVisible(true);
}

// The button is created on the first call with true. A call with false before that does nothing,
// and later calls only switch its visibility.
void CVariableDialog::setAllowNone(bool allow)
{
    if (!m_pNoneB) {
        if (!allow)
            return;
        m_pNoneB = new QPushButton(QStringLiteral("None"), this);
        m_pNoneB->setObjectName(QStringLiteral("m_pNoneB"));
        m_pNoneB->setAutoDefault(false);
        m_pNoneB->setToolTip(QStringLiteral("Clear the variable selection (no scalar coloring)"));
        FontScaling().updateFont(m_pNoneB, false);
        // Column 0 of the bottom row holds a spacer; the button takes its place.
        if (QLayoutItem* spacer = m_pBottomLayout->itemAtPosition(0, 0)) {
            // removeItem detaches the spacer without deleting it, so ownership falls to this
            // method and the delete is needed.
            m_pBottomLayout->removeItem(spacer);
            delete spacer;
        }
        m_pBottomLayout->addWidget(m_pNoneB, 0, 0);
        // Connected by hand because connectSlotsByName ran before this button existed. The dialog
        // ends as accepted with -1, which lets callers tell "no variable" from a cancelled dialog.
        connect(m_pNoneB, &QPushButton::clicked, this, [this] {
            m_nVariableId = -1;
            accept();
        });
    }
    m_pNoneB->setVisible(allow);
}

// An empty filter passes everything; otherwise a part of the name is enough, so "pres" passes
// "Static Pressure".
bool CVariableDialog::isPassFilter(const QString& filter, const QString& text)
{
    return filter.isEmpty() || text.contains(filter, Qt::CaseInsensitive);
}

void CVariableDialog::refreshVariableList()
{
    // clear() deletes the rows, which leaves the pointers in m_listedRowList dangling until that
    // list is emptied too. Both lists are reset together so that one index keeps meaning one
    // variable.
    m_pVariableTree->clear();
    m_listedIdList.clear();
    m_listedRowList.clear();
    // With sorting on, rows would be moved while their texts are still being set.
    m_pVariableTree->setSortingEnabled(false);

    // Per parent (0: top level, 1: the "Compare" row): which groups have a
    // row there and which got their separator.
    bool groupHasRow[2][VariableTreeGroupCount] = {};
    // Variables of groups 0, 0, 2 arriving under one parent produce one separator, made just
    // before the first row of group 2. With group 2 alone there is none, as no smaller group has a
    // row. The group number indexes these arrays and must stay below VariableTreeGroupCount.
    bool separatorMade[2][VariableTreeGroupCount] = {};
    QTreeWidgetItem* compareRow = nullptr;

    // The first pass lists the simulation's own variables, the second those filed under -1, which
    // go below the "Compare" row.
    for (qint64 simulationId : {m_nSimulationId, qint64(-1)}) {
        const bool compared = simulationId == -1;
        for (long long id : VariableManager()->getVariableIdList(simulationId, false)) {
            const IVariable* variable = id == -1 ? nullptr : VariableManager()->getVariable(id);
            if (!variable || !variable->getIsListed())
                continue;
            if (m_nVariableType != -1 && m_nVariableType != variable->getType())
                continue;
            if (compared) {
                // An empty simulation list means the variable is shown for any simulation. With
                // {3, 5} it is shown for simulation 3 and skipped for 4.
                const QVector<long long> simulations = variable->getSimulationIdList();
                if (!simulations.isEmpty() && !simulations.contains(m_nSimulationId))
                    continue;
            }
            QIcon icon = getVariablePositionIcon(VariablePosition_e(variable->getPosition()));
            if (variable->hasWarning())
                icon = addFallbackWarningBadge(icon);
            // Made on the first compared variable that passes the filters, so no empty "Compare"
            // row appears. It is not selectable and not entered in the row list.
            if (compared && !compareRow) {
                compareRow = new QTreeWidgetItem(m_pVariableTree);
                compareRow->setText(0, QStringLiteral("Compare"));
                compareRow->setFlags(Qt::ItemIsEnabled);
                FontScaling().updateFont(compareRow, false);
            }
            const int place = compared ? 1 : 0;
            const int group = getVariableTreeGroup(variable);
            bool smallerGroupListed = false;
            for (int g = 0; g < group; ++g)
                smallerGroupListed = smallerGroupListed || groupHasRow[place][g];
            if (smallerGroupListed && !separatorMade[place][group]) {
                if (compared)
                    appendVariableGroupSeparator(compareRow, group);
                else
                    appendVariableGroupSeparator(m_pVariableTree, group);
                separatorMade[place][group] = true;
            }
            groupHasRow[place][group] = true;

            auto* row = compared ? new CVariableTreeItem(compareRow) : new CVariableTreeItem(m_pVariableTree);
            FontScaling().updateFont(row, false);
            row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // CVariableTreeItem compares this value first; it must be set before the sort below.
            row->setData(0, VariableTreeGroupRole, group);
            row->setIcon(0, icon);
            row->setText(0, variable->getName());
            if (variable->hasWarning())
                row->setToolTip(0, variable->getWarning());
            row->setText(1, variable->getType() != 0 ? QStringLiteral("Vector") : QStringLiteral("Scalar"));
            m_listedIdList.append(id);
            m_listedRowList.append(row);
        }
    }
    // Enabling sorting sorts at once by the header's current column, so the indicator is put back
    // to names ascending first. A column the user clicked earlier does not outlive a rebuild.
    m_pVariableTree->header()->setSortIndicator(0, Qt::AscendingOrder);
    m_pVariableTree->sortItems(0, Qt::AscendingOrder);
    m_pVariableTree->setSortingEnabled(true);
    if (compareRow)
        compareRow->setExpanded(true);
    // Widths are measured after the "Compare" row is expanded, so that its children count as well.
    m_pVariableTree->resizeColumnToContents(0);
    m_pVariableTree->resizeColumnToContents(1);
    updateEditButtonLabel();
}

// Looks the selected row up by pointer, which stays valid however the tree is sorted.
qint64 CVariableDialog::selectedListedId() const
{
    const QList<QTreeWidgetItem*> selected = m_pVariableTree->selectedItems();
    if (selected.size() != 1)
        return -1;
    const int index = m_listedRowList.indexOf(selected.first());
    return index < 0 ? -1 : m_listedIdList[index];
}

// Chooses between "Edit" and "Show" by the same tests editVariable uses for its read-only flag:
// expressions of group 2 and other variables with a formula text can only be shown. The two
// methods must change together. A variable without any formula disables the button.
void CVariableDialog::updateEditButtonLabel()
{
    const IVariable* variable = VariableManager()->getVariable(selectedListedId());
    if (!variable) {
        m_pEditB->setEnabled(false);
        m_pEditB->setText(QStringLiteral("Show"));
        return;
    }
    if (variable->getIsExpression()) {
        m_pEditB->setEnabled(true);
        m_pEditB->setText(getVariableTreeGroup(variable) == 2 ? QStringLiteral("Show") : QStringLiteral("Edit"));
        return;
    }
    m_pEditB->setText(QStringLiteral("Show"));
    m_pEditB->setEnabled(!variable->getFormula(false, false).isEmpty());
}

// Rows are hidden rather than removed, so the id and row lists stay complete. Separators and the
// "Compare" row are not in the list and are left alone.
void CVariableDialog::on_m_pFilterE_textChanged(const QString& text)
{
    for (QTreeWidgetItem* row : m_listedRowList)
        row->setHidden(!isPassFilter(text, row->text(0)));
}

// Matching by text lets the item come from another tree. The search follows insertion order, so a
// simulation's own variable wins over a compared one of the same name. The highlighted row does
// not change.
void CVariableDialog::setVariableId(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString wanted = item->text(0).toUpper();
    for (int i = 0; i < m_listedRowList.size(); ++i) {
        if (m_listedRowList[i]->text(0).toUpper() == wanted) {
            m_nVariableId = m_listedIdList[i];
            return;
        }
    }
}

// Without a usable selection the dialog stays open and m_nVariableId keeps its value.
void CVariableDialog::on_m_pOKB_clicked()
{
    const qint64 id = selectedListedId();
    if (id == -1)
        return;
    m_nVariableId = id;
    accept();
}

// Takes the same path as OK, which reads the selection and not the item passed in.
void CVariableDialog::on_m_pVariableTree_itemDoubleClicked(QTreeWidgetItem*, int)
{
    on_m_pOKB_clicked();
}

void CVariableDialog::on_m_pVariableTree_itemSelectionChanged()
{
    updateEditButtonLabel();
}

void CVariableDialog::on_m_pCancelB_clicked()
{
    reject();
}

void CVariableDialog::on_m_pCloseB_clicked()
{
    accept();
}

void CVariableDialog::on_m_pCreateB_clicked()
{
    editVariable(-1);
}

void CVariableDialog::on_m_pEditB_clicked()
{
    const qint64 id = selectedListedId();
    if (id != -1)
        editVariable(id);
}

// An id of -1 creates a variable after asking for its kind in a popup menu; another id opens that
// variable, read-only where its definition may not be changed. Picking "Vertex Variable", for
// example, opens the expression dialog with position 1, id -1 and editing allowed.
void CVariableDialog::editVariable(qint64 id)
{
    // 3 stands for "no usable position" and is turned away before the dialog opens, also when a
    // stored variable reports it.
    int position = 3;
    bool readOnly = false;
    if (id == -1) {
        QMenu menu(this);
        menu.addAction(actionVertex_Variable);
        menu.addAction(actionCell_Center_Variable);
        menu.addAction(actionConstant_Variable);
        // exec returns null when the menu is dismissed, which ends in the last branch and creates
        // nothing.
        const QAction* chosen = menu.exec(QCursor::pos());
        if (chosen == actionConstant_Variable)
            position = 0;
        else if (chosen == actionVertex_Variable)
            position = 1;
        else if (chosen == actionCell_Center_Variable)
            position = 2;
        else
            return;
    } else {
        const IVariable* variable = VariableManager()->getVariable(id);
        if (!variable)
            return;
        if (variable->getIsExpression()) {
            readOnly = getVariableTreeGroup(variable) == 2;
        } else {
            if (variable->getFormula(false, false).isEmpty()) {
                QMessageBox::information(this, QStringLiteral("Edit Variable"),
                                         QStringLiteral("'%1' is not a calculated variable and cannot be edited.\n"
                                                        "Use Create to define a new calculated variable.")
                                             .arg(variable->getName()));
                return;
            }
            // A formula that is not an expression can be looked at but not changed.
            readOnly = true;
        }
        position = variable->getPosition();
    }
    if (position == 3)
        return;
    CExpressionDialog dialog(this);
    dialog.editSimulationVariableId(m_nSimulationId, VariablePosition_e(position), id, readOnly);
    if (dialog.exec() == QDialog::Accepted)
        refreshVariableList();
}

void CVariableDialog::on_m_pDeleteB_clicked()
{
    const qint64 id = selectedListedId();
    const IVariable* variable = VariableManager()->getVariable(id);
    if (!variable || variable->getIsNative())
        return;
    QStringList names;
    // Collects the names of dependent variables so that the question can tell what else will go.
    // Ids that yield no variable are not counted.
    for (long long child : variable->getChildrenVariableIdList(true))
        if (const IVariable* derived = VariableManager()->getVariable(child))
            names.append(derived->getName());
    const int n = names.size();
    QString text = QStringLiteral("Would you like to delete the variable %1?").arg(variable->getName());
    if (n > 0) {
        // At most 12 names are written out: 15 derived variables give 12 names and ", and 3 more".
        QString list = names.mid(0, qMin(n, 12)).join(QStringLiteral(", "));
        if (n > 12)
            list += QStringLiteral(", and %1 more").arg(n - 12);
        text += QStringLiteral("\n\nThis will also delete %1 variable(s) derived from it:\n%2").arg(n).arg(list);
    }
    // No is the default button and also the result of Escape, so a stray key deletes nothing.
    const QMessageBox::StandardButton answer =
        QMessageBox::warning(this, QStringLiteral("Delete Variable"), text, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No);
    if (answer == QMessageBox::No)
        return;
    VariableManager()->removeVariable(id);
    // Rows and ids of the removed variables are still listed until this rebuild.
    refreshVariableList();
}
