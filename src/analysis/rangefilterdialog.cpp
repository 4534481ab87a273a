// CRangeFilterDialog: the table of range filters of one data filter.
#include "analysis/rangefilterdialog.h"

#include "analysis/datasourcedialog.h"
#include "analysis/internal/analysisresources.h"
#include "dialogs/messageboxes.h"
#include "simulation/filters/datafiltermanager.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTableWidget>

#include <algorithm>

namespace {
// Marks a Min or Max cell whose text the user changed since the table was built.
constexpr int kEditedRole = Qt::UserRole + 1;

// Entry point for the filters' range button, handed over by install(). It loads the dialog from
// the filter, runs it, and copies out the edited ids and ranges only after OK. On a missing filter
// or a cancelled dialog it returns false with both outputs untouched. The two lists are parallel:
// range i belongs to parameter i.
bool runRangeDialog(qint64 filterId, QVector<qint64>& ids, QVector<QPointF>& ranges)
{
    if (!DataFilterManager()->getDataFilter(filterId))
        return false;
    CRangeFilterDialog dialog;
    dialog.setDataFilterId(int(filterId));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ids = dialog.getParameterIdList();
    ranges = dialog.getRangeList();
    return true;
}
} // namespace

// Builds the layout in code, including the object names that the automatic slot connection depends
// on. The resources are registered before the first icon is loaded from them.
CRangeFilterDialog::CRangeFilterDialog(QWidget* parent) : QDialog(parent)
{
    registerAnalysisResources();
    setObjectName(QStringLiteral("CRangeFilterDialog"));
    resize(546, 388);
    setWindowTitle(QStringLiteral("Set Range Filter"));
    setWindowIcon(QIcon(QStringLiteral(":/images/preferences.png")));

    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_4"));
    auto* tableGrid = new QGridLayout;
    tableGrid->setObjectName(QStringLiteral("gridLayout_2"));
    auto* inner = new QGridLayout;
    inner->setObjectName(QStringLiteral("gridLayout_3"));
    tableGrid->addLayout(inner, 0, 0);
    outer->addLayout(tableGrid, 0, 0);
    outer->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    auto* buttons = new QGridLayout;
    buttons->setObjectName(QStringLiteral("gridLayout"));
    outer->addLayout(buttons, 2, 0);

    m_pRangeTable = new QTableWidget(0, 3, this);
    m_pRangeTable->setObjectName(QStringLiteral("m_pRangeTable"));
    m_pRangeTable->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Min"), QStringLiteral("Max")});
    m_pRangeTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pRangeTable->horizontalHeader()->setDefaultSectionSize(140);
    m_pRangeTable->horizontalHeader()->setStretchLastSection(true);
    inner->addWidget(m_pRangeTable, 0, 0, 1, 3);
    inner->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    auto makeIconButton = [this](const char* name, const char* icon) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(28, 28);
        b->setFlat(true);
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        return b;
    };
    m_pRemoveB = makeIconButton("m_pRemoveB", ":/Icons/201-minus.png");
    m_pAddB = makeIconButton("m_pAddB", ":/Icons/200-add.png");
    inner->addWidget(m_pRemoveB, 1, 1);
    inner->addWidget(m_pAddB, 1, 2);

    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_pCancelB = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    m_pOKB = new QPushButton(QStringLiteral("OK"), this);
    m_pOKB->setObjectName(QStringLiteral("m_pOKB"));
    buttons->addWidget(m_pCancelB, 0, 1);
    buttons->addWidget(m_pOKB, 0, 2);

    // Connects slots such as on_m_pAddB_clicked by matching the middle part against child object
    // names. It therefore has to run after the buttons exist and are named; renaming a button
    // without its slot silently breaks the click.
    QMetaObject::connectSlotsByName(this);
    // Marks an edited bound so that OK knows to parse its text. Setting the mark changes the item
    // and fires this signal again; the test for an existing mark ends that recursion. Column 0
    // holds the name and is not marked.
    connect(m_pRangeTable, &QTableWidget::itemChanged, this, [](QTableWidgetItem* item) {
        if (item->column() > 0 && !item->data(kEditedRole).toBool())
            item->setData(kEditedRole, true);
    });
}

CRangeFilterDialog::~CRangeFilterDialog() = default;

void CRangeFilterDialog::install()
{
    CDataFilter::setRangeDialogRunner(&runRangeDialog);
}

// Copies the filter's parameters and ranges into the dialog's own lists, so editing does not touch
// the filter.
void CRangeFilterDialog::setDataFilterId(int dataFilterId)
{
    CDataFilter* filter = DataFilterManager()->getDataFilter(dataFilterId);
    if (!filter) {
        reject();
        return;
    }
    m_nDataFilterId = dataFilterId;
    m_parameterIdList = filter->getRangeFilterIdList();
    m_rangeList.clear();
    const QVector<qint64>& ids = filter->getRangeFilterIdList();
    const QVector<QPointF>& ranges = filter->getRangeFilterList();
    for (qint64 id : m_parameterIdList) {
        const int at = ids.indexOf(id);
        // A parameter without a stored range gets 1 to 0, an inverted range that OK refuses until
        // the user enters a valid one.
        m_rangeList.append(at < ranges.size() ? ranges.at(at) : QPointF(1.0, 0.0));
    }
    updateRangeTable();
}

// Rebuilds every row from the two lists, which hold the real state; the cells are only a view of
// them. New cells carry no edited mark, so their bounds count as unchanged.
void CRangeFilterDialog::updateRangeTable()
{
    // Without the blocker, filling the cells would reach the itemChanged handler and mark every
    // bound as edited by the user. OK would then parse the rounded text in place of the stored
    // numbers.
    const QSignalBlocker rebuilding(m_pRangeTable);
    const CDataFilter* filter = DataFilterManager()->getDataFilter(m_nDataFilterId);
    m_pRangeTable->setRowCount(m_parameterIdList.size());
    for (int row = 0; row < m_parameterIdList.size(); ++row) {
        const qint64 id = m_parameterIdList.at(row);
        // If the filter has gone, the row still appears, with the bare id as its name.
        auto* name = filter ? new QTableWidgetItem(filter->getDataIdIcon(id), filter->getDataIdName(id))
                            : new QTableWidgetItem(QString::number(id));
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        m_pRangeTable->setItem(row, 0, name);
        const QPointF range = m_rangeList.value(row, QPointF(1.0, 0.0));
        for (int column = 1; column <= 2; ++column) {
            auto* cell = new QTableWidgetItem(QString::number(column == 1 ? range.x() : range.y(), 'g', 6));
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
            m_pRangeTable->setItem(row, column, cell);
        }
    }
}

// Lets the user pick further numeric parameters and appends them to both lists. The current
// parameters are passed as the preselection.
void CRangeFilterDialog::on_m_pAddB_clicked()
{
    const CDataFilter* filter = DataFilterManager()->getDataFilter(m_nDataFilterId);
    if (!filter)
        return;
    CDataSourceDialog dialog(nullptr);
    dialog.setWindowIcon(QIcon(QStringLiteral(":/images/preferences.png")));
    const QVector<qint64> ids = filter->getNumberDataIdList();
    QStringList names;
    QVector<QIcon> icons;
    for (qint64 id : ids) {
        names.append(filter->getDataIdName(id));
        icons.append(filter->getDataIdIcon(id));
    }
    dialog.initializeTree(ids, names, icons, QStringList(), QPoint(0, -1), m_parameterIdList);
    // The order of picking has no meaning for range filters.
    dialog.setOrderedSelection(false);
    dialog.setTitle(tr("Add Range-Filter Parameter(s)"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The filter may have gone while the dialog ran.
    filter = DataFilterManager()->getDataFilter(m_nDataFilterId);
    if (!filter)
        return;
    for (qint64 id : dialog.getSelectedDataIdList(0)) {
        // Preselected parameters can come back in the result; skipping them avoids duplicate rows
        // and keeps the ranges already set.
        if (m_parameterIdList.contains(id))
            continue;
        m_parameterIdList.append(id);
        // A new parameter starts with the range the filter reports for its samples. Id and range
        // are appended together, which keeps the lists parallel.
        m_rangeList.append(filter->getSampleDataRange(id, true));
    }
    updateRangeTable();
}

// Removes the rows that have a selected cell from both lists, then rebuilds the table.
void CRangeFilterDialog::on_m_pRemoveB_clicked()
{
    const QList<QTableWidgetItem*> selected = m_pRangeTable->selectedItems();
    if (selected.isEmpty())
        return;
    QVector<int> rows;
    // The selection is a list of cells, so a fully selected row appears three times; each row
    // number is kept once, or one click would remove several entries.
    for (QTableWidgetItem* item : selected)
        if (!rows.contains(item->row()))
            rows.append(item->row());
    std::sort(rows.begin(), rows.end());
    // Removal runs from the highest row down, because each removal shifts the later entries. For
    // rows 1 and 3, removing 1 first would move the old entry 3 to position 2, and the next step
    // would hit the wrong one.
    for (int i = rows.size() - 1; i >= 0; --i) {
        if (rows.at(i) < m_parameterIdList.size())
            m_parameterIdList.remove(rows.at(i));
        if (rows.at(i) < m_rangeList.size())
            m_rangeList.remove(rows.at(i));
    }
    updateRangeTable();
}

// Checks the rows from top to bottom and writes each valid range back to the list; the dialog is
// accepted only when every row has passed.
void CRangeFilterDialog::on_m_pOKB_clicked()
{
    for (int row = 0; row < m_parameterIdList.size(); ++row) {
        const QPointF stored = m_rangeList.value(row, QPointF(1.0, 0.0));
        // A cell the user left as shown keeps the exact stored bound: its
        // text holds only six digits.
        const auto readCell = [this, row](int column, double storedValue, bool& ok) {
            const QTableWidgetItem* item = m_pRangeTable->item(row, column);
            const QString text = item ? item->text() : QString();
            // A stored 0.123456789 is shown as 0.123457; while the cell is unmarked, the full
            // stored value is returned and the text is not parsed.
            if (item && !item->data(kEditedRole).toBool()) {
                ok = true;
                return storedValue;
            }
            // Parsing follows the C locale whatever the system setting: "0.5" is read, while "0,5"
            // or an empty cell sets ok to false.
            return text.toDouble(&ok);
        };
        bool minOk = false;
        bool maxOk = false;
        const double minimum = readCell(1, stored.x(), minOk);
        const double maximum = readCell(2, stored.y(), maxOk);
        // Equal bounds pass, so 2 to 2 is a valid range; 3 to 2 is refused, as is an untouched 1
        // to 0.
        if (!minOk || !maxOk || minimum > maximum) {
            const QTableWidgetItem* name = m_pRangeTable->item(row, 0);
            CMessageBoxes::critical(this, QStringLiteral("Invalid Range"),
                                    QStringLiteral("%1: %2").arg(name ? name->text() : QString(),
                                                                 QStringLiteral("The entered range is not valid")));
            // Stops at the first bad row and leaves the dialog open. Rows above it are already in
            // the list, but the caller reads that list only after acceptance, so cancelling still
            // discards them.
            return;
        }
        if (row < m_rangeList.size())
            m_rangeList[row] = QPointF(minimum, maximum);
    }
    accept();
}

void CRangeFilterDialog::on_m_pCancelB_clicked()
{
    reject();
}
