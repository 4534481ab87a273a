// CIdPositions: the ids in order, with their positions kept in step.
#include "model/idpositions.h"

int CIdPositions::append(qint64 id)
{
    m_ids.append(id);
    m_positions[id] = m_ids.size() - 1;
    return m_ids.size() - 1;
}

void CIdPositions::remove(int position)
{
    m_positions.erase(m_ids.at(position));
    m_ids.remove(position);
    for (int k = position; k < m_ids.size(); ++k)
        m_positions[m_ids.at(k)] = k;
}

void CIdPositions::clear()
{
    m_ids.clear();
    m_positions.clear();
}
