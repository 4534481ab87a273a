// CListDialog lets the user pick rows of a table.
#include "dialogs/listdialog.h"

#include "core/filerefusal.h"
#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "io/gridio.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>

// Builds a modal table picker and, further down, the ready-made questions that use it. A caller
// sets headline, selection mode and rows, preselects rows once they exist, and runs exec(). OK
// stores the selected row numbers before accepting, and the caller maps them back to its own list.
// That mapping holds only while the table rows and the list share one order, which is why pinning
// reorders the lists themselves and filtering hides rows instead of removing them.
CListDialog::CListDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CListDialog"));
    resize(334, 337);
    setWindowTitle(QStringLiteral("Dialog"));
    m_pLayout = new QGridLayout(this);
    m_pLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pFilterE = new QLineEdit(this);
    m_pFilterE->setObjectName(QStringLiteral("m_pFilterE"));
    m_pFilterE->setClearButtonEnabled(true);
    m_pFilterE->setPlaceholderText(QStringLiteral("Filter"));
    m_pTable = new QTableWidget(this);
    m_pTable->setObjectName(QStringLiteral("m_pTable"));
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pOKB = new QPushButton(QStringLiteral("OK"), this);
    m_pOKB->setObjectName(QStringLiteral("m_pOKB"));
    m_pOKB->setFixedWidth(93);
    m_pOKB->setDefault(true);
    m_pCancelB = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    m_pCancelB->setFixedWidth(93);
    m_pLayout->addWidget(m_pFilterE, 0, 0, 1, 3);
    m_pLayout->addWidget(m_pTable, 1, 0, 1, 3);
    m_pLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0);
    m_pLayout->addWidget(m_pOKB, 2, 1);
    m_pLayout->addWidget(m_pCancelB, 2, 2);
    // Binds the on_<object name>_<signal> slots, so it has to run after the widgets exist and
    // carry their object names. Renaming a widget or its slot alone silently disconnects the two.
    QMetaObject::connectSlotsByName(this);

    FontScaling().updateFont(this, false);
    m_pTable->verticalHeader()->hide();
    m_pTable->setColumnCount(1);
    m_pTable->horizontalHeader()->show();
    m_pFilterE->hide();
}

void CListDialog::setColumnCount(qint64 count) { m_pTable->setColumnCount(int(count)); }

void CListDialog::setHeadline(QString headline) { m_pTable->setHorizontalHeaderLabels({headline}); }

// Labels beyond the current column count are ignored, so with several columns setColumnCount has
// to come first; the constructor leaves one column.
void CListDialog::setHeadline(QStringList labels) { m_pTable->setHorizontalHeaderLabels(labels); }

// With noDisplayRow an extra first row shifts the texts down by one: {"a", "b"} become rows 1 and
// 2, with "No Display" at row 0. A caller then has to subtract 1 from a selected row to index its
// texts.
void CListDialog::setItems(QStringList texts, qint64 column, bool noDisplayRow)
{
    const int offset = noDisplayRow ? 1 : 0;
    m_pTable->setRowCount(texts.size() + offset);
    auto place = [&](int row, const QString& text) {
        auto* item = new QTableWidgetItem;
        item->setData(Qt::DisplayRole, text);
        FontScaling().updateFont(item, false);
        m_pTable->setItem(row, int(column), item);
    };
    if (noDisplayRow)
        place(0, QStringLiteral("No Display"));
    for (int i = 0; i < texts.size(); ++i)
        place(i + offset, texts.at(i));
}

// The table takes ownership of the items, so the caller must neither delete them nor place them in
// a second table.
void CListDialog::setItems(QVector<QTableWidgetItem*> items, qint64 column)
{
    m_pTable->setRowCount(items.size());
    for (int i = 0; i < items.size(); ++i)
        m_pTable->setItem(i, int(column), items.at(i));
}

// Puts the pinned path in the first row in bold and reorders the caller's two lists to match, so a
// selected row still indexes paths. With paths {a, b, c}, pinning c moves index 2 to the front and
// gives {c, a, b}; pinning an unlisted d gives {d, a, b, c}. An empty pinned keeps the order and
// makes nothing bold. Paths are compared as exact strings, so another spelling of the same file
// counts as unlisted.
void CListDialog::setItemsBoldPinned(QStringList& paths, QStringList& names, const QString& pinned)
{
    const bool hasPinned = !pinned.isEmpty();
    if (hasPinned) {
        const int at = paths.indexOf(pinned);
        if (at > 0) {
            paths.move(at, 0);
            if (at < names.size())
                names.move(at, 0);
        } else if (at < 0) {
            paths.prepend(pinned);
            names.prepend(QFileInfo(pinned).fileName());
        }
    }
    QVector<QTableWidgetItem*> items;
    for (int i = 0; i < names.size(); ++i) {
        auto* item = new QTableWidgetItem;
        item->setData(Qt::DisplayRole, names.at(i));
        item->setData(Qt::ToolTipRole, paths.value(i));
        FontScaling().updateFont(item, false);
        if (hasPinned && i == 0) {
            // font() returns a copy, so the changed weight has to be written back to the item.
            QFont font = item->font();
            font.setWeight(75);
            item->setData(Qt::FontRole, font);
        }
        items.append(item);
    }
    setItems(items, 0);
}

// A header item exists only once a headline has been set for the column; before that the call does
// nothing.
void CListDialog::setIcon(QIcon icon, qint64 column)
{
    if (QTableWidgetItem* header = m_pTable->horizontalHeaderItem(int(column)))
        header->setData(Qt::DecorationRole, icon);
}

// A changed case setting takes effect at the next edit of the filter text; rows already shown or
// hidden stay as they are.
void CListDialog::enableFilter(bool visible, bool caseSensitive)
{
    m_pFilterE->setVisible(visible);
    m_bFilterCaseSensitive = caseSensitive;
}

void CListDialog::setSelectionMode(QAbstractItemView::SelectionMode mode) { m_pTable->setSelectionMode(mode); }

// Replaces the selection. The rows have to be in the table already, since numbers outside it are
// skipped. In single selection the last usable row wins.
void CListDialog::setSelectedItems(QVector<qint64> rows)
{
    m_pTable->clearSelection();
    // Selecting row after row must add, whatever the table's selection mode.
    const QAbstractItemView::SelectionMode mode = m_pTable->selectionMode();
    if (mode != QAbstractItemView::SingleSelection && mode != QAbstractItemView::NoSelection)
        m_pTable->setSelectionMode(QAbstractItemView::MultiSelection);
    for (qint64 row : rows) {
        if (row >= 0 && row < m_pTable->rowCount())
            m_pTable->selectRow(int(row));
    }
    m_pTable->setSelectionMode(mode);
}

void CListDialog::setOKButtonText(const QString& text) { m_pOKB->setText(text); }

void CListDialog::setCancelButtonText(const QString& text) { m_pCancelB->setText(text); }

void CListDialog::addCheckBox(const QString& text, bool checked)
{
    m_pCheckBox = new QCheckBox(text, this);
    m_pCheckBox->setChecked(checked);
    FontScaling().updateFont(m_pCheckBox, false);
    // The new check box takes the cell of the stretching spacer. removeItem only detaches the
    // spacer and hands it back, hence the delete.
    if (QLayoutItem* spacer = m_pLayout->itemAtPosition(2, 0)) {
        m_pLayout->removeItem(spacer);
        delete spacer;
    }
    m_pLayout->addWidget(m_pCheckBox, 2, 0);
}

bool CListDialog::getCheckBoxState() const { return m_pCheckBox && m_pCheckBox->isChecked(); }

void CListDialog::on_m_pOKB_clicked()
{
    m_selectedRows.clear();
    // selectedItems() yields one entry per cell, so a selected row with three filled columns would
    // turn up three times without the check. The resulting order need not be ascending.
    for (QTableWidgetItem* item : m_pTable->selectedItems()) {
        if (!m_selectedRows.contains(item->row()))
            m_selectedRows.append(item->row());
    }
    accept();
}

void CListDialog::on_m_pCancelB_clicked() { reject(); }

// A row stays visible when at least one of its cells contains the text, and an empty filter shows
// every row again. A cell without an item counts as empty text.
void CListDialog::on_m_pFilterE_textChanged(const QString& text)
{
    const Qt::CaseSensitivity sensitivity = m_bFilterCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        bool match = false;
        for (int column = 0; column < m_pTable->columnCount() && !match; ++column) {
            const QTableWidgetItem* item = m_pTable->item(row, column);
            const QString cell = item ? item->text() : QString();
            match = text.isEmpty() || cell.contains(text, sensitivity);
        }
        m_pTable->setRowHidden(row, !match);
    }
}

// Counts the directions whose size is not 1: 65 x 33 x 1 gives 2, 65 x 1 x 1 gives 1. A size of 0
// counts as a direction too.
int CListDialog::getDim(IVector3D dimensions)
{
    return int(dimensions.x != 1) + int(dimensions.y != 1) + int(dimensions.z != 1);
}

// Returns the chosen path, or an empty string when there is nothing to choose, the user cancels or
// no row is selected. The refresh flag is cleared first, so it is true only together with a
// returned path. Because paths is a copy, pinning does not disturb the caller's list, and a
// current file missing from it can still be chosen.
QString CListDialog::chooseAnalyzeDisplay(QStringList paths, const QString& current, bool* refresh)
{
    if (refresh)
        *refresh = false;
    if (paths.isEmpty())
        return QString();
    QStringList names;
    for (const QString& path : qAsConst(paths))
        names << QFileInfo(path).fileName();
    CListDialog dialog(nullptr);
    dialog.setWindowTitle(QStringLiteral("Import Analyze Display"));
    dialog.setHeadline(QStringLiteral("Available Display Files"));
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    dialog.addCheckBox(QStringLiteral("Read Data (Refresh)"), false);
    dialog.setItemsBoldPinned(paths, names, current);
    dialog.setSelectedItems({0});
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QVector<qint64> rows = dialog.getSelectedItems();
    if (rows.isEmpty() || rows.first() < 0 || rows.first() >= paths.size())
        return QString();
    if (refresh)
        *refresh = dialog.getCheckBoxState();
    return paths.at(int(rows.first()));
}

// Returns the zero-based index of a block in the file, or -1 for no blocks, no match or a
// cancelled dialog. Dimensions of 0 x 0 x 0 accept every block, and a single candidate is returned
// without asking. If blocks 0 and 2 match, they are listed as "1 ." and "3 ."; picking the second
// row gives row 1, which candidates turns back into block 2.
qint64 CListDialog::selectGridFromFile(QString fileName, IVector3D dimensions)
{
    const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(fileName);
    if (blocks.isEmpty())
        return -1;
    const bool any = dimensions.x == 0 && dimensions.y == 0 && dimensions.z == 0;
    QVector<qint64> candidates;
    QStringList texts;
    for (int i = 0; i < blocks.size(); ++i) {
        const IVector3D& block = blocks.at(i);
        if (!any && !(block.x == dimensions.x && block.y == dimensions.y && block.z == dimensions.z))
            continue;
        candidates.append(i);
        texts.append(QStringLiteral("%1 . %2 x %3 x %4").arg(i + 1).arg(block.x).arg(block.y).arg(block.z));
    }
    if (candidates.isEmpty())
        return -1;
    if (candidates.size() == 1)
        return candidates.first();
    CListDialog dialog(nullptr);
    dialog.setWindowTitle(QStringLiteral("Select Zone Grid"));
    dialog.setHeadline(QStringLiteral("Select Grid From File"));
    dialog.setItems(texts, 0, false);
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    if (dialog.exec() != QDialog::Accepted || dialog.getSelectedItems().size() != 1)
        return -1;
    const qint64 row = dialog.getSelectedItems().first();
    return row >= 0 && row < candidates.size() ? candidates.at(int(row)) : -1;
}

// A reason is added only when the file type comes back as FILETYPE_NONE; a file whose type is
// recognised gets the bare sentence.
void CListDialog::refuseGridFile(const QString& fileName)
{
    const QString text = QStringLiteral("The selected file is not valid grid file");
    QString message = text;
    if (CGridIO::getFileType(fileName, true, false) == FILETYPE_NONE) {
        CFileRefusal::Kind_e kind = CFileRefusal::KIND_PLOT3D_GRID;
        const QString reason = CGridIO::refusalReason(fileName, &kind);
        message = CFileRefusal::describe(text, fileName, kind, reason);
    }
    QMessageBox::critical(nullptr, QStringLiteral("Grid File Error"), message, QMessageBox::Ok);
}

// Returns zero-based block indices, which equal the table rows because every block is listed in
// file order without an extra row. All blocks start selected, so a plain OK takes the whole file.
// An empty file name returns quietly, whereas a file without blocks is reported.
QVector<qint64> CListDialog::importGridsFromFile(QString fileName)
{
    if (fileName.isEmpty())
        return {};
    const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(fileName);
    if (blocks.isEmpty()) {
        refuseGridFile(fileName);
        return {};
    }
    QStringList texts;
    QVector<qint64> all;
    for (int i = 0; i < blocks.size(); ++i) {
        const IVector3D& block = blocks.at(i);
        texts.append(QStringLiteral("%1.\t%2 x %3 x %4").arg(i + 1).arg(block.x).arg(block.y).arg(block.z));
        all.append(i);
    }
    CListDialog dialog(nullptr);
    dialog.setWindowTitle(QStringLiteral("Import Grids"));
    dialog.setHeadline(QStringLiteral("Select grids to import"));
    dialog.setWindowIcon(QIcon(QStringLiteral(":/Icons/Import.png")));
    dialog.setItems(texts, 0, false);
    dialog.setSelectionMode(QAbstractItemView::ExtendedSelection);
    dialog.setSelectedItems(all);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QVector<qint64> rows = dialog.getSelectedItems();
    if (rows.isEmpty())
        return {};
    // Comparing with the first selected block is enough to prove that all agree. Sizes may differ,
    // but 65 x 33 x 1 (2) beside 33 x 17 x 9 (3) rejects the whole selection. Blocks left
    // unselected play no part.
    const int first = getDim(blocks.value(int(rows.first())));
    for (qint64 row : rows) {
        if (getDim(blocks.value(int(row))) != first) {
            QMessageBox::critical(nullptr, QStringLiteral("Dimensionality Mismatch"),
                                  QStringLiteral("The dimensionality of the grids in the selected file is inconsistent."),
                                  QMessageBox::Ok);
            return {};
        }
    }
    return rows;
}
