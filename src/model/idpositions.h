// CIdPositions holds the distinct ids of a table's entries in their order and
// finds an id's position without a scan: the grid and solution tables of a
// case of thousands of blocks look a block up on every registration and
// every question about it.
#pragma once

#include <QHash>
#include <QVector>
#include <QtGlobal>

class CIdPositions
{
public:
    // The id's position, or -1.
    int indexOf(qint64 id) const { return m_positions.value(id, -1); }
    // Appends an id not held yet; returns its position.
    int append(qint64 id);
    // Removes the entry at the position; the ones after it move down by one.
    void remove(int position);
    void clear();

    const QVector<qint64>& ids() const { return m_ids; }
    int size() const { return m_ids.size(); }

private:
    QVector<qint64> m_ids;
    QHash<qint64, int> m_positions;
};
