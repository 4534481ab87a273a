// A process-wide memory of panel states by integer id, so that a dock that is
// closed and opened again within one run comes back with the settings the user
// last gave it. Held in memory only; used on the GUI thread.
#pragma once

#include <QByteArray>
#include <QVector>

class CStateSaver
{
public:
    // Stores the state under the id, replacing an earlier state of that id in place.
    void Save(long long id, QByteArray state);
    // Saves the values as a data-stream vector of doubles.
    void SaveDouble(long long id, QVector<double> values);
    // The state saved under the id; empty when there is none.
    QByteArray Load(long long id) const;
    // The vector saved with SaveDouble; empty when there is none or the bytes
    // do not hold a complete vector.
    QVector<double> LoadDouble(long long id) const;

    // The ids that have a saved state, in the order of their first save.
    const QVector<long long>& getIdList() const { return m_idList; }

private:
    QVector<long long> m_idList;
    QVector<QByteArray> m_stateList;
};

CStateSaver* StateSaver();
