// CLogTableModel: a log's table, read only.
#include "modules/nubra/docks/logtablemodel.h"

#include <utility>

// Holds a copy of a log's column names and rows and serves them to a view; each change replaces
// the whole table through setTable.
CLogTableModel::CLogTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

CLogTableModel::~CLogTableModel() = default;

void CLogTableModel::setTable(const QStringList& columnNames, QVector<QStringList> rows)
{
    // Both members change inside the reset, so views drop their old indexes and never see new
    // names with old rows.
    beginResetModel();
    m_columnNames = columnNames;
    m_rows = std::move(rows);
    endResetModel();
}

void CLogTableModel::clear()
{
    setTable(QStringList(), QVector<QStringList>());
}

int CLogTableModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, as a flat table requires.
    return parent.isValid() ? 0 : m_rows.size();
}

int CLogTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnNames.size();
}

QVariant CLogTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size()
        || index.column() >= m_columnNames.size())
        return QVariant();
    const QStringList& row = m_rows.at(index.row());
    // Rows may be shorter than the header: with three names and two cells, the third shows empty.
    // Cells beyond the last name are not shown.
    return index.column() < row.size() ? row.at(index.column()) : QString();
}

QVariant CLogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columnNames.size() ? QVariant(m_columnNames.at(section)) : QVariant();
    // Row labels count from 1.
    return section + 1;
}

Qt::ItemFlags CLogTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
