// CIdPositions holds the distinct ids of a table's entries in their order and
// finds an id's position without a scan: the grid and solution tables of a
// case of thousands of blocks look a block up on every registration and
// every question about it.
#pragma once

#include <QVector>
#include <QtGlobal>

#include <unordered_map>

class CIdPositions
{
public:
    // The id's position, or -1.
    int indexOf(qint64 id) const
    {
        const auto at = m_positions.find(id);
        return at == m_positions.end() ? -1 : at->second;
    }
    // Appends an id not held yet; returns its position.
    int append(qint64 id);
    // Removes the entry at the position; the ones after it move down by one.
    void remove(int position);
    void clear();

    const QVector<qint64>& ids() const { return m_ids; }
    int size() const { return m_ids.size(); }

private:
    QVector<qint64> m_ids;
    // A map that keeps its buckets as entries go: the removals of a case's
    // close, one by one, rehash nothing.
    std::unordered_map<qint64, int> m_positions;
};
