// In-memory store of dock states by id.

#include "core/statesaver.h"
#include "core/storedstream.h"

void CStateSaver::Save(long long id, QByteArray state)
{
    const int i = m_idList.indexOf(id);
    if (i >= 0) {
        m_stateList[i] = state;
        return;
    }
    m_idList.append(id);
    m_stateList.append(state);
}

void CStateSaver::SaveDouble(long long id, QVector<double> values)
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << values;
    Save(id, bytes);
}

QByteArray CStateSaver::Load(long long id) const
{
    const int i = m_idList.indexOf(id);
    if (i >= 0 && i < m_stateList.size())
        return m_stateList[i];
    return QByteArray();
}

QVector<double> CStateSaver::LoadDouble(long long id) const
{
    const QByteArray bytes = Load(id);
    if (bytes.isEmpty())
        return {};
    CStoredStream stream(bytes);
    // Read the count first: a corrupt count must not make the stream try to
    // allocate more values than the bytes can hold.
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok
        || quint64(count) * sizeof(double) > quint64(bytes.size() - sizeof(quint32)))
        return {};
    QVector<double> values(static_cast<int>(count));
    for (double& value : values)
        stream >> value;
    if (stream.status() != QDataStream::Ok)
        return {};
    return values;
}

CStateSaver* StateSaver()
{
    static CStateSaver saver;
    return &saver;
}
