// CLogTableModel holds a log's table for the log dock's read-only view: the
// column names as headers and one list of texts per row. A row shorter than
// the header leaves its last cells empty; a longer one shows the header's
// columns only. The view asks for the cells it draws, so a log of many rows
// costs no widget per cell.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class CLogTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CLogTableModel(QObject* parent = nullptr);
    ~CLogTableModel() override;

    // Replaces the whole table.
    void setTable(const QStringList& columnNames, QVector<QStringList> rows);
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList m_columnNames;
    QVector<QStringList> m_rows;
};
