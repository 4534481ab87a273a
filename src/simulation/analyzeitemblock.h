// CAnalyzeItemBlock holds the byte layout of analysis items and of the block
// of all items that travels after the data-filter block: it writes both,
// reads them back into plain parts, and checks a whole block before anything
// is loaded from it. It needs no item class, so a restart import can test a
// block before it tears the present analysis down.
#pragma once

#include <QByteArray>
#include <QVector>

class CAnalyzeItemBlock
{
public:
    // One record of the block.
    struct SRecord
    {
        qint64 kind = -1;
        QByteArray identification;
        QByteArray itemBytes;
    };
    // The parts of one item's bytes.
    struct SItemParts
    {
        QByteArray pack;
        qint64 key = 0;
        qint64 kind = -1;
        QVector<QByteArray> sources;
    };

    // The block: the record count, then per record kind, identification
    // bytes and item bytes (Qt data stream).
    static QByteArray writeBlock(const QVector<SRecord>& records);
    // The records of a block; false (and no records) when it is corrupt.
    static bool readBlock(const QByteArray& bytes, QVector<SRecord>& records);
    // Whether the whole block is well formed, every item and data source of
    // it included. Nothing is changed.
    static bool checkByteArray(const QByteArray& bytes);

    // An item's bytes: its property pack, key, kind and data sources.
    static QByteArray writeItem(const SItemParts& parts);
    // The parts of an item's bytes; false when they are corrupt (a data
    // source included).
    static bool readItem(const QByteArray& bytes, SItemParts& parts);
};
