// CTableItemWidget: rows per sample, column headers, number formats,
// selection and visibility both ways, colours, font and the context menu.
#include "analysis/tableitemwidget.h"

#include "analysis/analyzeitemmanager.h"
#include "analysis/numbertablewidgetitem.h"
#include "analysis/tableitem.h"
#include "dialogs/tablewidget.h"
#include "simulation/filters/datafilter.h"

#include <QCursor>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
const double kNoValue = 999999;
const QString kMarker = QStringLiteral("\u25CF");
} // namespace

CTableItemWidget::CTableItemWidget(qint64 itemId, QWidget* parent) : CAnalyzeItemWidget(itemId, parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CTableItemWidget"));
    resize(682, 523);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout"));
    layout->addItem(new QSpacerItem(20, 30, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 0);
    m_pTable = new CTableWidget(this);
    // Copied rows carry the column names, so pasted numbers keep their meaning.
    m_pTable->setCopiesHeader(true);
    m_pTable->setObjectName(QStringLiteral("m_pTable"));
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_pTable, 1, 0);
    QMetaObject::connectSlotsByName(this);

    m_pTable->setContextMenuPolicy(Qt::CustomContextMenu);
    setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTable->verticalHeader()->hide();
    connect(m_pTable, &QWidget::customContextMenuRequested, this,
            &CTableItemWidget::SlotCustomContextMenuRequested);
    connect(this, &QWidget::customContextMenuRequested, this, &CTableItemWidget::SlotCustomContextMenuRequested);

    // Selected rows look the same whether or not the table has the focus.
    QPalette palette = m_pTable->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                     QBrush(palette.color(QPalette::Active, QPalette::Highlight)));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     QBrush(palette.color(QPalette::Active, QPalette::HighlightedText)));
    m_pTable->setPalette(palette);

    CAnalyzeItemManager* manager = AnalyzeItemManager();
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemPropertyParameterChanged, this,
            &CTableItemWidget::SlotAnalyzeItemPropertyParameterChanged);
    connect(manager, &CAnalyzeItemManager::SignalDataSourcePropertyParameterChanged, this,
            &CTableItemWidget::SlotDataSourcePropertyParameterChanged);
    connect(m_pTable, &CTableWidget::SignalDoubleClicked, this, &CTableItemWidget::SlotDoubleClicked);
    setAcceptDrops(true);
}

CTableItemWidget::~CTableItemWidget() = default;

CTableItem* CTableItemWidget::tableItem() const
{
    return qobject_cast<CTableItem*>(AnalyzeItemManager()->getAnalyzeItem(getItemId()));
}

QHash<const QTableWidgetItem*, int> CTableItemWidget::rowIndex(int column) const
{
    QHash<const QTableWidgetItem*, int> rows;
    rows.reserve(m_pTable->rowCount());
    for (int r = 0; r < m_pTable->rowCount(); ++r)
        if (const QTableWidgetItem* cell = m_pTable->item(r, column))
            rows.insert(cell, r);
    return rows;
}

QFont CTableItemWidget::itemFont(const CTableItem* item) const
{
    return item->getPropertyParameterFont(QStringLiteral("Font"), QStringLiteral("Value"), QFont());
}

QString CTableItemWidget::formatValue(double value, qint64 format, qint64 digits)
{
    if (value == kNoValue)
        return QStringLiteral("-");
    if (value == std::floor(value))
        return QString::number(value, 'g', 6);
    const char character = format == 1 ? 'f' : format == 2 ? 'E' : 'G';
    return QString::number(value, character, int(qBound<qint64>(0, digits, 99)));
}

void CTableItemWidget::setUpdatesSuspended(bool suspended)
{
    setUpdatesEnabled(!suspended);
    m_pTable->setUpdatesEnabled(!suspended);
}

void CTableItemWidget::initialize()
{
    const CTableItem* item = tableItem();
    if (!item)
        return;
    m_pTable->setFont(itemFont(item));
    for (qint64 i = 0; i < item->getDataSourceCount(); ++i)
        addDataSourceDisplay(i);
}

void CTableItemWidget::addDataSourceDisplay(qint64 nIndex)
{
    if (nIndex < 0)
        return;
    while (m_lines.size() <= nIndex)
        m_lines.append(QVector<Line>());
    updateColumnNames();
    updateDataSourceLines(nIndex);
}

void CTableItemWidget::removeDataSourceDisplay(qint64 nIndex)
{
    if (nIndex < 0 || nIndex >= m_lines.size())
        return;
    clearDataSourceLines(nIndex);
    m_lines.remove(int(nIndex));
    updateColumnNames();
}

void CTableItemWidget::updateDataSourceDisplay(qint64 nIndex)
{
    if (nIndex < 0 || nIndex >= m_lines.size())
        return;
    updateDataSourceLines(nIndex);
    updateColumnNames();
}

void CTableItemWidget::updateDataSourceSampleCount(qint64 nIndex, qint64)
{
    updateDataSourceLines(nIndex);
}

void CTableItemWidget::updateDataSourceSampleData(qint64 nIndex)
{
    updateDataSourceLines(nIndex);
}

void CTableItemWidget::updateColumnNames()
{
    const CTableItem* item = tableItem();
    if (!item)
        return;
    const qint64 n = item->getColumnCount();
    m_pTable->setColumnCount(n > 0 ? int(n + 1) : 0);
    if (n > 0) {
        m_pTable->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral(" ")));
        for (qint64 i = 0; i < n; ++i)
            m_pTable->setHorizontalHeaderItem(int(i + 1), new QTableWidgetItem(item->getColumnName(i)));
    }
    resizeColumnsSoon();
}

void CTableItemWidget::resizeColumnsSoon()
{
    // Sources added one after the other (each face of a block, say) each
    // change the rows and the columns; measuring every cell once for all of
    // them keeps the window from measuring the whole table for each.
    if (m_bResizePending)
        return;
    m_bResizePending = true;
    QTimer::singleShot(0, this, [this] {
        m_bResizePending = false;
        m_pTable->resizeColumnsToContents();
    });
}

void CTableItemWidget::updateDataSourceLines(qint64 nIndex)
{
    if (nIndex < 0 || nIndex >= m_lines.size())
        return;
    updateColumnNames();
    clearDataSourceLines(nIndex);
    CTableItem* item = tableItem();
    if (!item)
        return;
    const qint64 format = item->getPropertyValueInt(QStringLiteral("Format"), 999999);
    const qint64 digits = item->getPropertyValueInt(QStringLiteral("Digits"), 999999);
    if (nIndex >= item->getDataSourceCount())
        return;
    const CDataSource source = item->getDataSource(nIndex);
    const QColor color = source.getPropertyValueColor(QStringLiteral("Color"), Qt::black);
    const QVector<qint64> ids = source.getDataIdList(0);
    const int columns = m_pTable->columnCount();
    const CDataFilter* filter = getDataFilter(nIndex);
    if (!filter)
        return;
    const qint64 n = filter->getSampleCount();
    // New rows take the table's current colours like the rows already shown;
    // set before the cells enter the table, they cost no change signals.
    // One brush each, shared by every cell: a colour stored in a cell is an
    // allocation of its own, a brush is not.
    const QBrush back(item->getPropertyValueColor(QStringLiteral("BackgroundColor"), Qt::black));
    const QBrush front(item->getPropertyValueColor(QStringLiteral("ForegroundColor"), Qt::black));
    const QBrush marker(color);
    m_pTable->setSortingEnabled(false);
    const bool wasUpdating = m_bUpdating;
    m_bUpdating = true;
    setUpdatesSuspended(true);

    const int first = m_pTable->rowCount();
    m_pTable->setRowCount(first + int(n));
    QVector<Line>& lines = m_lines[int(nIndex)];
    lines = QVector<Line>(int(n), Line(columns, nullptr));
    for (int c = 0; c < columns; ++c) {
        if (c == 0) {
            for (int j = 0; j < n; ++j) {
                auto* cell = new CNumberTableWidgetItem(kMarker, filter->getId());
                cell->setForeground(marker);
                cell->setBackground(back);
                cell->setFlags(Qt::ItemIsEnabled);
                m_pTable->setItem(first + j, 0, cell);
                lines[j][0] = cell;
            }
            continue;
        }
        const qint64 id = c - 1 < ids.size() ? ids.at(c - 1) : qint64(kNoValue);
        const QPoint range(0, int(n - 1));
        QVector<double> values;
        QStringList texts;
        const bool numeric = filter->isDataIdNumber(id);
        if (numeric)
            values = filter->getSampleData(id, range, false);
        else
            texts = filter->getSampleStringData(id, range, false);
        for (int j = 0; j < n; ++j) {
            QString text = QStringLiteral("-");
            double key = kNoValue;
            if (numeric) {
                if (j < values.size()) {
                    const double v = values.at(j);
                    text = formatValue(v, format, digits);
                    // Non-finite values sort with the missing ones.
                    key = std::isfinite(v) ? v : kNoValue;
                }
            } else if (j < texts.size()) {
                text = texts.at(j);
            }
            auto* cell = new CNumberTableWidgetItem(text, key);
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            cell->setBackground(back);
            cell->setForeground(front);
            m_pTable->setItem(first + j, c, cell);
            lines[j][c] = cell;
        }
    }
    QVector<qint64> visible;
    for (int i = 0; i < n; ++i) {
        if (filter->getSampleIsVisible(i))
            visible.append(i);
        else
            m_pTable->setRowHidden(first + i, true);
    }

    m_pTable->setSortingEnabled(true);
    m_pTable->setFont(itemFont(item));
    setUpdatesSuspended(false);
    m_bUpdating = wasUpdating;
    updateDataSourceSelectionWithFlags(nIndex, visible, -1, QItemSelectionModel::Select);
    resizeColumnsSoon();
}

void CTableItemWidget::clearDataSourceLines(qint64 nIndex)
{
    if (nIndex < 0 || nIndex >= m_lines.size())
        return;
    const QVector<Line> lines = m_lines.at(int(nIndex));
    m_lines[int(nIndex)].clear();
    m_pTable->setSortingEnabled(false);
    int emptyRows = 0;
    QVector<int> rows;
    rows.reserve(lines.size());
    for (const Line& line : lines) {
        if (!line.isEmpty() && line.first())
            rows.append(line.first()->row());
        else
            ++emptyRows;
    }
    // Runs of neighbouring rows go at once, the last first: a row at a time
    // cost the table a pass over all its rows each, seconds for a source of
    // tens of thousands of rows.
    std::sort(rows.begin(), rows.end());
    QAbstractItemModel* model = m_pTable->model();
    for (int end = rows.size(); end > 0;) {
        int start = end - 1;
        while (start > 0 && rows.at(start - 1) == rows.at(start) - 1)
            --start;
        model->removeRows(rows.at(start), end - start);
        end = start;
    }
    // Rows without cells (a table without columns) cannot be told apart:
    // dropping as many as this source had keeps the row count right.
    if (m_pTable->columnCount() == 0)
        m_pTable->setRowCount(std::max(0, m_pTable->rowCount() - emptyRows));
    m_pTable->setSortingEnabled(true);
}

void CTableItemWidget::applyRows(QVector<int> rows, QItemSelectionModel::SelectionFlags flags, bool scroll)
{
    QItemSelection selection;
    const int lastColumn = m_pTable->columnCount() - 1;
    if (!rows.isEmpty() && lastColumn >= 0) {
        std::sort(rows.begin(), rows.end());
        QAbstractItemModel* model = m_pTable->model();
        int start = rows.first();
        for (int k = 1; k <= rows.size(); ++k) {
            if (k < rows.size() && rows.at(k) <= rows.at(k - 1) + 1)
                continue;
            selection.append(QItemSelectionRange(model->index(start, 0), model->index(rows.at(k - 1), lastColumn)));
            if (k < rows.size())
                start = rows.at(k);
        }
        if (scroll)
            if (QTableWidgetItem* cell = m_pTable->item(rows.first(), 0))
                m_pTable->scrollToItem(cell, QAbstractItemView::EnsureVisible);
    }
    m_pTable->selectionModel()->select(selection, flags);
}

void CTableItemWidget::updateDataSourceSelectionWithFlags(qint64 nIndex, QVector<qint64> nSampleIndexList,
                                                          qint64 nSourceItemId,
                                                          QItemSelectionModel::SelectionFlags flags)
{
    if (nSourceItemId == getItemId() || nIndex < 0 || nIndex >= m_lines.size())
        return;
    const CDataFilter* filter = getDataFilter(nIndex);
    const QVector<Line>& lines = m_lines.at(int(nIndex));
    const qint64 limit = filter ? std::min<qint64>(filter->getSampleCount(), lines.size()) : 0;
    const CTableItem* item = tableItem();
    const bool scroll = item ? item->getPropertyValueBool(QStringLiteral("AutoScrollToSelection"), true) : true;
    m_bUpdating = true;
    setUpdatesSuspended(true);
    QVector<int> rows;
    const QHash<const QTableWidgetItem*, int> rowOf = rowIndex(0);
    for (qint64 s : nSampleIndexList) {
        if (s < 0 || s >= limit || !filter->getSampleIsSelected(s))
            continue;
        const Line& line = lines.at(int(s));
        if (!line.isEmpty() && line.first())
            rows.append(rowOf.value(line.first(), -1));
    }
    rows.removeAll(-1);
    applyRows(rows, flags, scroll);
    setUpdatesSuspended(false);
    m_bUpdating = false;
}

void CTableItemWidget::updateDataSourceSelection(qint64 nIndex, QVector<qint64> nSampleIndexList,
                                                 qint64 nSourceItemId)
{
    updateDataSourceSelectionWithFlags(nIndex, nSampleIndexList, nSourceItemId,
                                       QItemSelectionModel::ClearAndSelect);
}

void CTableItemWidget::updateDataSourceSelection(qint64 nIndex, qint64 nSampleIndex, qint64 nSourceItemId)
{
    if (nSourceItemId == getItemId() || nIndex < 0 || nIndex >= m_lines.size())
        return;
    const CDataFilter* filter = getDataFilter(nIndex);
    if (!filter)
        return;
    const QVector<Line>& lines = m_lines.at(int(nIndex));
    const qint64 limit = std::min<qint64>(filter->getSampleCount(), lines.size());
    if (limit == 0 || nSampleIndex >= limit || nSampleIndex < -1)
        return;
    const CTableItem* item = tableItem();
    const bool scroll = item ? item->getPropertyValueBool(QStringLiteral("AutoScrollToSelection"), true) : true;
    m_bUpdating = true;
    setUpdatesSuspended(true);
    if (nSampleIndex == -1) {
        QVector<int> rows;
        const QHash<const QTableWidgetItem*, int> rowOf = rowIndex(0);
        for (int s = 0; s < limit; ++s)
            if (filter->getSampleIsSelected(s) && !lines.at(s).isEmpty() && lines.at(s).first())
                rows.append(rowOf.value(lines.at(s).first(), -1));
        rows.removeAll(-1);
        applyRows(rows, QItemSelectionModel::ClearAndSelect, scroll);
    } else {
        const Line& line = lines.at(int(nSampleIndex));
        const bool selected = filter->getSampleIsSelected(nSampleIndex);
        for (QTableWidgetItem* cell : line)
            if (cell)
                cell->setSelected(selected);
        if (scroll && !line.isEmpty() && line.first())
            m_pTable->scrollToItem(line.first(), QAbstractItemView::EnsureVisible);
    }
    setUpdatesSuspended(false);
    m_bUpdating = false;
}

void CTableItemWidget::updateDataSourceVisibility(qint64 nIndex, qint64 nSampleIndex)
{
    if (nSampleIndex != -1) {
        updateDataSourceVisibility(nIndex, QVector<qint64>{nSampleIndex});
        return;
    }
    if (nIndex < 0 || nIndex >= m_lines.size())
        return;
    QVector<qint64> all;
    for (int s = 0; s < m_lines.at(int(nIndex)).size(); ++s)
        all.append(s);
    updateDataSourceVisibility(nIndex, all);
}

void CTableItemWidget::updateDataSourceVisibility(qint64 nIndex, QVector<qint64> nSampleIndexList)
{
    if (nIndex < 0 || nIndex >= m_lines.size())
        return;
    const CDataFilter* filter = getDataFilter(nIndex);
    if (!filter || filter->getSampleCount() == 0)
        return;
    m_bUpdating = true;
    setUpdatesSuspended(true);
    const QVector<Line>& lines = m_lines.at(int(nIndex));
    QVector<int> hidden;
    const QHash<const QTableWidgetItem*, int> rowOf = rowIndex(0);
    for (qint64 s : nSampleIndexList) {
        if (s < 0 || s >= lines.size() || lines.at(int(s)).isEmpty())
            continue;
        const int row = rowOf.value(lines.at(int(s)).first(), -1);
        if (row < 0)
            continue;
        const bool hide = !filter->getSampleIsVisible(s);
        if (m_pTable->isRowHidden(row) != hide)
            m_pTable->setRowHidden(row, hide);
        if (hide)
            hidden.append(row);
    }
    applyRows(hidden, QItemSelectionModel::Deselect, false);
    setUpdatesSuspended(false);
    m_bUpdating = false;
}

void CTableItemWidget::on_m_pTable_itemSelectionChanged()
{
    if (m_bUpdating)
        return;
    // The rows whose first data cell is selected, read once from the ranges
    // instead of asking every cell.
    QVector<char> rowSelected(m_pTable->rowCount(), 0);
    const QItemSelection selection = m_pTable->selectionModel()->selection();
    for (const QItemSelectionRange& range : selection)
        if (range.left() <= 1 && range.right() >= 1)
            for (int r = range.top(); r <= range.bottom(); ++r)
                rowSelected[r] = 1;
    const QHash<const QTableWidgetItem*, int> rows = rowIndex(1);
    for (int i = 0; i < m_lines.size(); ++i) {
        CDataFilter* filter = getDataFilter(i);
        if (!filter)
            continue;
        const QVector<Line>& lines = m_lines.at(i);
        QVector<qint64> selected;
        for (int s = lines.size() - 1; s >= 0; --s) {
            const QTableWidgetItem* cell = lines.at(s).size() >= 2 ? lines.at(s).at(1) : nullptr;
            const int row = cell ? rows.value(cell, -1) : -1;
            if (row >= 0 && row < rowSelected.size() && rowSelected.at(row) &&
                (cell->flags() & Qt::ItemIsSelectable))
                selected.append(s);
        }
        filter->setSampleIsSelected(selected, getItemId());
    }
}

void CTableItemWidget::applyColors(const CTableItem* item, bool background, bool foreground)
{
    const QBrush back(item->getPropertyValueColor(QStringLiteral("BackgroundColor"), Qt::black));
    const QBrush front(item->getPropertyValueColor(QStringLiteral("ForegroundColor"), Qt::black));
    for (const QVector<Line>& lines : qAsConst(m_lines))
        for (const Line& line : lines)
            for (int c = 0; c < line.size(); ++c) {
                if (!line.at(c))
                    continue;
                if (background)
                    line.at(c)->setBackground(back);
                if (foreground && c > 0)
                    line.at(c)->setForeground(front);
            }
}

void CTableItemWidget::SlotAnalyzeItemPropertyParameterChanged(qint64 nItemId, QString sKey, QString sParameter)
{
    if (nItemId != getItemId() || sParameter != QLatin1String("Value"))
        return;
    CTableItem* item = tableItem();
    if (!item)
        return;
    if (sKey.startsWith(QLatin1String("Column"))) {
        const int k = sKey.mid(6).toInt();
        if (k + 1 < m_pTable->columnCount())
            if (QTableWidgetItem* header = m_pTable->horizontalHeaderItem(k + 1))
                header->setText(item->getColumnName(k));
    } else if (sKey == QLatin1String("Font")) {
        m_pTable->setFont(itemFont(item));
        m_pTable->horizontalHeader()->setFont(itemFont(item));
        m_pTable->resizeColumnsToContents();
    } else if (sKey == QLatin1String("BackgroundColor") || sKey == QLatin1String("ForegroundColor")) {
        setUpdatesSuspended(true);
        applyColors(item, sKey == QLatin1String("BackgroundColor"), sKey == QLatin1String("ForegroundColor"));
        setUpdatesSuspended(false);
    } else if (sKey == QLatin1String("Format") || sKey == QLatin1String("Digits")) {
        for (int i = 0; i < m_lines.size(); ++i)
            updateDataSourceDisplay(i);
    }
}

void CTableItemWidget::SlotDataSourcePropertyParameterChanged(qint64 nItemId, qint64 nSourceIndex, QString sKey,
                                                              QString sParameter)
{
    if (nItemId != getItemId() || nSourceIndex < 0 || nSourceIndex >= m_lines.size() ||
        sParameter != QLatin1String("Value") || sKey != QLatin1String("Color"))
        return;
    QColor color = Qt::black;
    if (const CTableItem* item = tableItem())
        if (nSourceIndex < item->getDataSourceCount())
            color = item->getDataSource(nSourceIndex).getPropertyValueColor(QStringLiteral("Color"), Qt::black);
    const QBrush marker(color);
    for (const Line& line : qAsConst(m_lines.at(int(nSourceIndex))))
        if (!line.isEmpty() && line.first())
            line.first()->setForeground(marker);
}

void CTableItemWidget::SlotDoubleClicked()
{
    if (CTableItem* item = tableItem())
        emit item->SignalItemActivated(item->getId());
}

void CTableItemWidget::SlotCustomContextMenuRequested(QPoint)
{
    QMenu menu;
    QAction* copy = menu.addAction(QIcon(QStringLiteral(":/Icons/copy.png")), tr("Copy Text"));
    QAction* resize = menu.addAction(QIcon(QStringLiteral(":/Icons/zoom_extent.png")), tr("Resize columns to contents"));
    menu.addSeparator();
    QAction* only = menu.addAction(QIcon(QStringLiteral(":/Icons/table.png")), tr("Show only selected"));
    menu.addSeparator();

    // The filters' selected and visible samples, per data source.
    auto shownSelection = [](const CDataFilter* filter) {
        QVector<qint64> samples;
        for (qint64 s = 0; s < filter->getSampleCount(); ++s)
            if (filter->getSampleIsSelected(s) && filter->getSampleIsVisible(s))
                samples.append(s);
        return samples;
    };
    bool any = false;
    const CTableItem* item = tableItem();
    const qint64 sources = item ? item->getDataSourceCount() : 0;
    for (qint64 i = 0; i < sources && !any; ++i)
        if (const CDataFilter* filter = getDataFilter(i))
            any = !shownSelection(filter).isEmpty();
    only->setEnabled(any);

    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == copy) {
        m_pTable->copySelected();
    } else if (chosen == resize) {
        m_pTable->resizeColumnsToContents();
    } else if (chosen == only && chosen) {
        const CTableItem* current = tableItem();
        const qint64 count = current ? current->getDataSourceCount() : 0;
        for (qint64 i = 0; i < count; ++i) {
            CDataFilter* filter = getDataFilter(i);
            if (!filter)
                continue;
            QVector<qint64> keep = shownSelection(filter);
            if (keep.isEmpty())
                keep.append(-1);
            filter->setSubSampleFilter(keep, false);
            filter->setSampleIsSelected(-1, false, -1);
        }
    }
}
