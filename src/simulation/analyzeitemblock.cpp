// CAnalyzeItemBlock: writing, reading and checking the analysis-item bytes.
#include "simulation/analyzeitemblock.h"

#include "core/bytestream.h"
#include "core/storedstream.h"
#include "simulation/datapropertypack.h"
#include "simulation/datasource.h"

namespace {
// Kind and two byte-array lengths: the least bytes a record can take.
constexpr qint64 kLeastRecordBytes = 8 + 4 + 4;

qint64 remaining(const QDataStream& in, const QByteArray& bytes)
{
    return bytes.size() - in.device()->pos();
}
} // namespace

QByteArray CAnalyzeItemBlock::writeBlock(const QVector<SRecord>& records)
{
    QByteArray bytes;
    CStoredStream out(&bytes, QIODevice::WriteOnly);
    // The count is written as 64 bits because readBlock reads a qint64; a plain size would shift
    // every byte after it.
    out << qint64(records.size());
    for (const SRecord& r : records)
        out << r.kind << r.identification << r.itemBytes;
    return bytes;
}

bool CAnalyzeItemBlock::readBlock(const QByteArray& bytes, QVector<SRecord>& records)
{
    records.clear();
    CStoredStream in(bytes);
    qint64 count = 0;
    in >> count;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow, and it bounds
    // the reserve below. With 40 bytes left at most 40 / 16 = 2 records fit, so a count of 3 is
    // refused before memory is taken.
    if (in.status() != QDataStream::Ok || count < 0 || count > remaining(in, bytes) / kLeastRecordBytes)
        return false;
    QVector<SRecord> read;
    read.reserve(int(count));
    for (qint64 i = 0; i < count; ++i) {
        SRecord r;
        in >> r.kind;
        if (!readByteArray(in, r.identification) || !readByteArray(in, r.itemBytes))
            return false;
        read.append(r);
    }
    records = read;
    return true;
}

bool CAnalyzeItemBlock::checkByteArray(const QByteArray& bytes)
{
    QVector<SRecord> records;
    if (!readBlock(bytes, records))
        return false;
    // One object serves all items, since readItem replaces it whole on success and the loop ends
    // at the first failure.
    SItemParts parts;
    for (const SRecord& r : records)
        if (!readItem(r.itemBytes, parts))
            return false;
    return true;
}

QByteArray CAnalyzeItemBlock::writeItem(const SItemParts& parts)
{
    QByteArray bytes;
    CStoredStream out(&bytes, QIODevice::WriteOnly);
    // Order and integer widths must match the reads in readItem, as the bytes carry no field
    // names.
    out << parts.pack << parts.key << parts.kind << qint64(parts.sources.size());
    for (const QByteArray& source : parts.sources)
        out << source;
    return bytes;
}

bool CAnalyzeItemBlock::readItem(const QByteArray& bytes, SItemParts& parts)
{
    CStoredStream in(bytes);
    SItemParts read;
    qint64 count = 0;
    readByteArray(in, read.pack);
    in >> read.key >> read.kind >> count;
    // Each data source takes at least its 4-byte length.
    if (in.status() != QDataStream::Ok || count < 0 || count > remaining(in, bytes) / 4)
        return false;
    // The trial pack only proves that the bytes load; it is dropped, and the caller gets the raw
    // bytes.
    CDataPropertyPack trial;
    if (!trial.loadFromByteArray(read.pack, 1.7))
        return false;
    read.sources.reserve(int(count));
    for (qint64 i = 0; i < count; ++i) {
        QByteArray source;
        if (!readByteArray(in, source) || !CDataSource::checkByteArray(source))
            return false;
        read.sources.append(source);
    }
    // The only write to the caller's parts, so they keep their old content on each false above.
    parts = read;
    return true;
}
