// CIdDragPayload writes and reads the id drag format.
#include "dialogs/iddragpayload.h"

#include <QDataStream>
#include <QMimeData>

namespace
{
// Writer and reader both set this version, so the encoding does not follow the Qt release the
// program is built with.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_5_15;

// Writes a 4-byte count and then 8 bytes per value; three ids take 4 + 24 = 28 bytes.
void writeList(QDataStream& stream, const QVector<qint64>& list)
{
    stream << qint32(list.size());
    for (qint64 value : list)
        stream << value;
}

// One list: a count no larger than the bytes left can hold, then the values.
bool readList(QDataStream& stream, qint64 size, QVector<qint64>& list)
{
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count < 0)
        return false;
    // The count is checked against the bytes left before reserve, so a false count cannot ask for
    // a huge allocation. With 20 bytes left, 20 / 8 allows 2 values and a count of 3 is refused.
    const qint64 left = size - stream.device()->pos();
    if (qint64(count) > left / 8)
        return false;
    list.clear();
    list.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        qint64 value = 0;
        stream >> value;
        if (stream.status() != QDataStream::Ok)
            return false;
        list.append(value);
    }
    return true;
}
} // namespace

QString CIdDragPayload::mimeType() { return QStringLiteral("application/x-qabstractitemmodeldatalist"); }

QByteArray CIdDragPayload::toByteArray() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(kStreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
    stream << m_nSourceTag;
    // The tag settles the layout: this form ends after its single list, and the reader branches on
    // the same value.
    if (m_nSourceTag == kTagAnalysisData) {
        writeList(stream, m_itemIdList);
        return bytes;
    }
    stream << m_nViewId << m_nSimulationId;
    writeList(stream, m_itemIdList);
    writeList(stream, m_categoryList);
    // No list count is written; the reader tells the forms apart by whether bytes remain after two
    // lists. With one item, two lists make 24 + 2 * 12 = 48 bytes and three make 60.
    if (m_nListCount >= 3)
        writeList(stream, m_selectableIdList);
    return bytes;
}

QMimeData* CIdDragPayload::toMimeData() const
{
    auto* mimeData = new QMimeData;
    mimeData->setData(mimeType(), toByteArray());
    return mimeData;
}

bool CIdDragPayload::fromByteArray(const QByteArray& bytes, CIdDragPayload& payload)
{
    QDataStream stream(bytes);
    stream.setVersion(kStreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
    const qint64 size = bytes.size();

    // Everything is read into a local payload and copied out only on success, which keeps the
    // caller's payload untouched on failure.
    CIdDragPayload read;
    stream >> read.m_nSourceTag;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (read.m_nSourceTag == kTagAnalysisData) {
        // Bytes left over after the list make the whole payload invalid. The view and simulation
        // ids keep their default of -1.
        if (!readList(stream, size, read.m_itemIdList) || !stream.atEnd())
            return false;
        read.m_nListCount = 1;
        payload = read;
        return true;
    }
    stream >> read.m_nViewId >> read.m_nSimulationId;
    if (stream.status() != QDataStream::Ok)
        return false;
    // The lists are parallel, so entry i of each belongs to the same item; unequal lengths would
    // break that pairing and are refused.
    if (!readList(stream, size, read.m_itemIdList) || !readList(stream, size, read.m_categoryList)
        || read.m_categoryList.size() != read.m_itemIdList.size())
        return false;
    read.m_nListCount = 2;
    // Leftover bytes must be exactly one more list of the same length, with nothing after it.
    if (!stream.atEnd()) {
        if (!readList(stream, size, read.m_selectableIdList)
            || read.m_selectableIdList.size() != read.m_itemIdList.size() || !stream.atEnd())
            return false;
        read.m_nListCount = 3;
    }
    payload = read;
    return true;
}

bool CIdDragPayload::fromMimeData(const QMimeData* mimeData, CIdDragPayload& payload)
{
    // A missing format is refused here, before any bytes are decoded.
    if (!mimeData || !mimeData->hasFormat(mimeType()))
        return false;
    return fromByteArray(mimeData->data(mimeType()), payload);
}
