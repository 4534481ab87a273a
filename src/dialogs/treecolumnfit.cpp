// CTreeColumnFit: column widths that follow a tree view's texts.
#include "dialogs/treecolumnfit.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <algorithm>

namespace {

// The rows measured at most, from the top, as Qt's own fitting does, so that
// a tree of many thousand rows stays quick.
const int kMeasuredRows = 2000;

// The options the view draws its items with, as far as their size goes.
QStyleOptionViewItem itemOptions(const QTreeView* tree)
{
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.font = tree->font();
    const int icon = tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
    option.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(icon, icon);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = tree->textElideMode();
    option.widget = tree;
    return option;
}

} // namespace

CTreeColumnFit::CTreeColumnFit(QTreeView* tree)
    : QObject(tree)
    , m_pTree(tree)
    , m_pViewport(tree->viewport())
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &CTreeColumnFit::fit);
    connect(tree, &QTreeView::expanded, &m_timer, qOverload<>(&QTimer::start));
    connect(tree, &QTreeView::collapsed, &m_timer, qOverload<>(&QTimer::start));
    m_pViewport->installEventFilter(this);
    connectModel();
    m_timer.start();
}

void CTreeColumnFit::connectModel()
{
    QAbstractItemModel* model = m_pTree->model();
    if (!model)
        return;
    auto later = [this] { m_timer.start(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, later);
    connect(model, &QAbstractItemModel::rowsRemoved, this, later);
    connect(model, &QAbstractItemModel::columnsInserted, this, later);
    connect(model, &QAbstractItemModel::columnsRemoved, this, later);
    connect(model, &QAbstractItemModel::dataChanged, this, later);
    connect(model, &QAbstractItemModel::modelReset, this, later);
    connect(model, &QAbstractItemModel::layoutChanged, this, later);
    connect(model, &QAbstractItemModel::headerDataChanged, this, later);
}

bool CTreeColumnFit::eventFilter(QObject* watched, QEvent* event)
{
    // A new width is followed at once, before the view is painted at it.
    if (watched == m_pViewport && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

CTreeColumnFit::SWidths CTreeColumnFit::measure(const QTreeView* tree)
{
    SWidths widths;
    const QAbstractItemModel* model = tree->model();
    const QHeaderView* header = tree->header();
    const int count = header->count();
    widths.columns.fill(0, count);
    if (!model)
        return widths;
    const QStyleOptionViewItem option = itemOptions(tree);
    int rows = 0;
    for (QModelIndex row = model->index(0, 0); row.isValid() && rows < kMeasuredRows;
         row = tree->indexBelow(row), ++rows) {
        if (tree->isRowHidden(row.row(), row.parent()))
            continue;
        int depth = tree->rootIsDecorated() ? 1 : 0;
        for (QModelIndex up = row.parent(); up.isValid(); up = up.parent())
            ++depth;
        const int indent = depth * tree->indentation();
        const auto cell = [&](int column) {
            const QModelIndex index = row.siblingAtColumn(column);
            const QAbstractItemDelegate* delegate = tree->itemDelegate(index);
            return delegate ? delegate->sizeHint(option, index).width() : 0;
        };
        if (tree->isFirstColumnSpanned(row.row(), row.parent())) {
            widths.spanned = std::max(widths.spanned, cell(0) + indent);
            continue;
        }
        for (int column = 0; column < count; ++column)
            if (!header->isSectionHidden(column))
                widths.columns[column] = std::max(widths.columns[column], cell(column) + (column == 0 ? indent : 0));
    }
    // A shown header's titles count as texts of their columns.
    if (!header->isHidden())
        for (int column = 0; column < count; ++column)
            widths.columns[column] = std::max(widths.columns[column], header->sectionSizeHint(column));
    return widths;
}

void CTreeColumnFit::fit()
{
    m_timer.stop();
    QHeaderView* header = m_pTree->header();
    const int count = header->count();
    if (count == 0)
        return;
    int last = count - 1;
    while (last > 0 && header->isSectionHidden(last))
        --last;
    const SWidths widths = measure(m_pTree);
    QVector<int> sizes = widths.columns;
    // A shown view keeps its columns within its width: what does not fit is
    // elided, the first column (the names) giving way first, down to half
    // the view, then the last one. A hidden view (its width not yet its
    // own) keeps the texts' widths until its next fit.
    const int room = m_pTree->viewport()->width();
    if (m_pTree->isVisible()) {
        int excess = -room;
        for (int column = 0; column <= last; ++column)
            if (!header->isSectionHidden(column))
                excess += sizes[column];
        if (excess > 0 && last > 0 && !header->isSectionHidden(0)) {
            const int given = std::min(excess, std::max(0, sizes[0] - room / 2));
            sizes[0] -= given;
            excess -= given;
        }
        if (excess > 0)
            sizes[last] = std::max(0, sizes[last] - excess);
    }
    int used = 0;
    for (int column = 0; column < last; ++column) {
        if (header->isSectionHidden(column))
            continue;
        if (header->sectionSize(column) != sizes[column])
            header->resizeSection(column, sizes[column]);
        used += sizes[column];
    }
    // The last column is sized here rather than stretched by the header,
    // which keeps a width once given (and so a needless scroll bar). Rows
    // that span the columns (headings) need the columns' sum, unless the
    // view elides them at its width.
    const int spanned = m_pTree->isVisible() ? std::min(widths.spanned, room) : widths.spanned;
    const int width = std::max({sizes[last], room - used, spanned - used});
    header->setStretchLastSection(false);
    if (header->sectionSize(last) != width)
        header->resizeSection(last, width);
}
