// CTableItemWidget: rows per sample, column headers, number formats,
// selection and visibility both ways, colours, font and the context menu.
#include "analysis/tableitemwidget.h"

#include "analysis/analyzeitemmanager.h"
#include "analysis/numbertablewidgetitem.h"
#include "analysis/tableitem.h"
#include "core/eventturns.h"
#include "dialogs/tablewidget.h"
#include "simulation/filters/datafilter.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
const double kNoValue = 999999;
const QString kMarker = QStringLiteral("\u25CF");
// The most cells a source fills at once, for each millisecond of a slice
// of the window's time: a quarter of a slice's work (an integration's values
// read, the cells made); more fill in slices.
const qint64 kCellsAtOnceAMs = 500;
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
    // A click on a column's title amid a fill finishes it first, and sorts.
    m_pTable->horizontalHeader()->viewport()->installEventFilter(this);
    setAcceptDrops(true);
}

bool CTableItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pFill && watched == m_pTable->horizontalHeader()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        finishFill();
    return CAnalyzeItemWidget::eventFilter(watched, event);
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
    finishFill();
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
        // Taken over meanwhile by a fill's end, which fits them in slices;
        // a fill still running asks again at its end.
        if (!m_bResizePending)
            return;
        m_bResizePending = false;
        if (m_pFill)
            return;
        m_pTable->resizeColumnsToContents();
    });
}

// A source's rows being filled: its values read a column at a time, then
// the cells made row by row from them.
struct CTableItemWidget::SFill
{
    quint64 run = 0;
    qint64 source = -1;
    int first = 0;
    int next = 0;
    int count = 0;
    int columns = 0;
    // The data column to read next, and the data ids of the columns.
    int nextRead = 1;
    QVector<qint64> ids;
    qint64 filterId = -1;
    qint64 format = 0;
    qint64 digits = 0;
    QBrush back, front, marker;
    // Per data column: the numbers, or the texts of a column of text.
    QVector<QVector<double>> values;
    QVector<QStringList> texts;
    QVector<char> numeric;
    QVector<char> visible;
    QVector<qint64> shown;
    bool wasUpdating = false;
};

void CTableItemWidget::updateDataSourceLines(qint64 nIndex)
{
    if (nIndex < 0 || nIndex >= m_lines.size())
        return;
    // The source's rows are made anew: the rest of an earlier fill of them
    // is not needed.
    if (m_pFill && m_pFill->source == nIndex)
        cancelFill();
    updateColumnNames();
    clearDataSourceLines(nIndex);
    CTableItem* item = tableItem();
    if (!item)
        return;
    if (nIndex >= item->getDataSourceCount())
        return;
    const CDataSource source = item->getDataSource(nIndex);
    const QVector<qint64> ids = source.getDataIdList(0);
    const CDataFilter* filter = getDataFilter(nIndex);
    if (!filter)
        return;
    auto fill = std::make_unique<SFill>();
    fill->run = ++m_nFillRuns;
    fill->source = nIndex;
    fill->filterId = filter->getId();
    fill->format = item->getPropertyValueInt(QStringLiteral("Format"), 999999);
    fill->digits = item->getPropertyValueInt(QStringLiteral("Digits"), 999999);
    fill->columns = m_pTable->columnCount();
    fill->count = int(filter->getSampleCount());
    // New rows take the table's current colours like the rows already shown;
    // set before the cells enter the table, they cost no change signals.
    // One brush each, shared by every cell: a colour stored in a cell is an
    // allocation of its own, a brush is not.
    fill->back = QBrush(item->getPropertyValueColor(QStringLiteral("BackgroundColor"), Qt::black));
    fill->front = QBrush(item->getPropertyValueColor(QStringLiteral("ForegroundColor"), Qt::black));
    fill->marker = QBrush(source.getPropertyValueColor(QStringLiteral("Color"), Qt::black));
    fill->ids = ids;
    fill->values.resize(std::max(0, fill->columns - 1));
    fill->texts.resize(fill->values.size());
    fill->numeric.resize(fill->values.size());
    fill->visible.resize(fill->count);
    for (int i = 0; i < fill->count; ++i) {
        fill->visible[i] = filter->getSampleIsVisible(i);
        if (fill->visible.at(i))
            fill->shown.append(i);
    }

    m_pTable->setSortingEnabled(false);
    fill->wasUpdating = m_bUpdating;
    fill->first = m_pTable->rowCount();
    m_pTable->setRowCount(fill->first + fill->count);
    m_lines[int(nIndex)] = QVector<Line>(fill->count, Line(fill->columns, nullptr));
    m_pFill = std::move(fill);
    // A small source is whole on return; a larger one fills from the
    // window's loop, in slices, after the work of the command that asked
    // for its rows.
    if (qint64(m_pFill->count) * m_pFill->columns <= kCellsAtOnceAMs * CEventTurns::sliceMs()) {
        finishFill();
        return;
    }
    m_pTable->viewport()->setCursor(Qt::BusyCursor);
    const quint64 run = m_pFill->run;
    QTimer::singleShot(0, this, [this, run] { continueFill(run); });
}

bool CTableItemWidget::fillRows(qint64 untilMs)
{
    SFill& fill = *m_pFill;
    QElapsedTimer clock;
    clock.start();
    // The values first, a column at a time (an integration's column is some
    // milliseconds of work): every cell of a row takes one of each.
    if (fill.nextRead < fill.columns) {
        const CDataFilter* filter = getDataFilter(fill.source);
        if (!filter || filter->getId() != fill.filterId || filter->getSampleCount() != fill.count)
            filter = nullptr;
        const QPoint range(0, fill.count - 1);
        while (fill.nextRead < fill.columns) {
            const int c = fill.nextRead++;
            const qint64 id = c - 1 < fill.ids.size() ? fill.ids.at(c - 1) : qint64(kNoValue);
            // A filter gone or changed meanwhile (its change makes the rows
            // anew) leaves the column without values.
            fill.numeric[c - 1] = filter ? filter->isDataIdNumber(id) : true;
            if (!filter)
                continue;
            if (fill.numeric.at(c - 1))
                fill.values[c - 1] = filter->getSampleData(id, range, false);
            else
                fill.texts[c - 1] = filter->getSampleStringData(id, range, false);
            if (untilMs >= 0 && clock.elapsed() >= untilMs)
                return false;
        }
    }
    m_bUpdating = true;
    setUpdatesSuspended(true);
    QVector<Line>& lines = m_lines[int(fill.source)];
    const qint64 filterId = fill.filterId;
    // The clock is read every few rows: a row of twenty cells is some
    // microseconds.
    const int kRowsBetweenReads = 16;
    while (fill.next < fill.count) {
        const int end = std::min(fill.count, fill.next + kRowsBetweenReads);
        for (int j = fill.next; j < end; ++j) {
            const int row = fill.first + j;
            Line& line = lines[j];
            if (fill.columns > 0) {
                auto* cell = new CNumberTableWidgetItem(kMarker, filterId);
                cell->setForeground(fill.marker);
                cell->setBackground(fill.back);
                cell->setFlags(Qt::ItemIsEnabled);
                m_pTable->setItem(row, 0, cell);
                line[0] = cell;
            }
            for (int c = 1; c < fill.columns; ++c) {
                QString text = QStringLiteral("-");
                double key = kNoValue;
                if (fill.numeric.at(c - 1)) {
                    const QVector<double>& values = fill.values.at(c - 1);
                    if (j < values.size()) {
                        const double v = values.at(j);
                        text = formatValue(v, fill.format, fill.digits);
                        // Non-finite values sort with the missing ones.
                        key = std::isfinite(v) ? v : kNoValue;
                    }
                } else if (j < fill.texts.at(c - 1).size()) {
                    text = fill.texts.at(c - 1).at(j);
                }
                auto* cell = new CNumberTableWidgetItem(text, key);
                cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                cell->setBackground(fill.back);
                cell->setForeground(fill.front);
                m_pTable->setItem(row, c, cell);
                line[c] = cell;
            }
            if (!fill.visible.at(j))
                m_pTable->setRowHidden(row, true);
        }
        fill.next = end;
        if (untilMs >= 0 && clock.elapsed() >= untilMs)
            break;
    }
    setUpdatesSuspended(false);
    m_bUpdating = fill.wasUpdating;
    return fill.next >= fill.count;
}

void CTableItemWidget::endFill()
{
    const std::unique_ptr<SFill> fill = std::move(m_pFill);
    m_pTable->viewport()->unsetCursor();
    m_bUpdating = true;
    setUpdatesSuspended(true);
    m_pTable->setSortingEnabled(true);
    if (const CTableItem* item = tableItem())
        m_pTable->setFont(itemFont(item));
    setUpdatesSuspended(false);
    m_bUpdating = fill->wasUpdating;
    updateDataSourceSelectionWithFlags(fill->source, fill->shown, -1, QItemSelectionModel::Select);
    resizeColumnsSoon();
}

void CTableItemWidget::cancelFill()
{
    const std::unique_ptr<SFill> fill = std::move(m_pFill);
    m_pTable->viewport()->unsetCursor();
    // Nothing else changed the rows meanwhile: the unfilled ones are the
    // source's last, together.
    if (fill->next < fill->count)
        m_pTable->model()->removeRows(fill->first + fill->next, fill->count - fill->next);
    QVector<Line>& lines = m_lines[int(fill->source)];
    lines.resize(fill->next);
    m_pTable->setSortingEnabled(true);
}

void CTableItemWidget::finishFill()
{
    if (!m_pFill)
        return;
    fillRows(-1);
    endFill();
}

void CTableItemWidget::continueFill(quint64 run)
{
    // Come in a turn of other work (a case closed in slices, say), one
    // slice and back to that work, the next slice in a later turn.
    if (CEventTurns::inScope()) {
        if (!m_pFill || m_pFill->run != run)
            return;
        if (!tableItem()) {
            cancelFill();
            return;
        }
        if (fillRows(CEventTurns::sliceMs()))
            endFill();
        else
            QTimer::singleShot(0, this, [this, run] { continueFill(run); });
        return;
    }
    const QPointer<CTableItemWidget> self(this);
    const CEventTurns::CScope turns;
    while (m_pFill && m_pFill->run == run) {
        // An item deleted meanwhile takes its widget with it: no rows for it.
        if (!tableItem()) {
            cancelFill();
            return;
        }
        const bool done = fillRows(CEventTurns::sliceMs());
        // The sort at the end is a slice's work of its own.
        if (done)
            CEventTurns::takeNow();
        else
            CEventTurns::take();
        // Whatever ran in the turn may have finished, cancelled or replaced
        // the fill, or deleted the widget.
        if (!self)
            return;
        if (done && m_pFill && m_pFill->run == run) {
            // The sort and the selection in a slice of their own, then the
            // columns' widths a column at a time (each measures the cells
            // of up to a thousand rows).
            endFill();
            const bool resize = m_bResizePending;
            m_bResizePending = false;
            for (int c = 0; resize && c < m_pTable->columnCount(); ++c) {
                if (c == 0)
                    CEventTurns::takeNow();
                else
                    CEventTurns::take();
                if (!self || m_pFill)
                    return;
                m_pTable->resizeColumnToContents(c);
            }
            return;
        }
    }
}

void CTableItemWidget::clearDataSourceLines(qint64 nIndex)
{
    if (nIndex < 0 || nIndex >= m_lines.size())
        return;
    // Rows of another source being filled are finished first: the fill
    // counts on its rows staying where they are.
    if (m_pFill && m_pFill->source == nIndex)
        cancelFill();
    else
        finishFill();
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
    finishFill();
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
    finishFill();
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
    finishFill();
    QVector<qint64> all;
    for (int s = 0; s < m_lines.at(int(nIndex)).size(); ++s)
        all.append(s);
    updateDataSourceVisibility(nIndex, all);
}

void CTableItemWidget::updateDataSourceVisibility(qint64 nIndex, QVector<qint64> nSampleIndexList)
{
    if (nIndex < 0 || nIndex >= m_lines.size())
        return;
    finishFill();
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
    finishFill();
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
    // Format and digits make the rows anew; the rest changes the rows there.
    if (sKey != QLatin1String("Format") && sKey != QLatin1String("Digits"))
        finishFill();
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
    finishFill();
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
    finishFill();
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
