// CAnalyzeItemManager is the single owner of the analysis items of the
// process and writes and reads their byte block, which travels after the
// data-filter block. This form holds no item kinds yet: it writes an empty
// block and reads any well-formed block, passing over records whose kind it
// cannot create.
#pragma once

#include <QByteArray>
#include <QObject>

class CAnalyzeItemManager : public QObject
{
    Q_OBJECT

public:
    CAnalyzeItemManager();
    ~CAnalyzeItemManager() override;

    // The block: the number of items, then per item its kind, identification
    // bytes and item bytes (Qt data stream).
    QByteArray saveToByteArray() const;
    // Makes the held items equal to those of the block; the version is that
    // of the enclosing file and goes to every item's load. True.
    bool loadFromByteArray(QByteArray bytes, double version);

    // The lookups of the complete restart file. The identification bytes of
    // the item with the id, a null array when no item has it; and the id of
    // the first item whose identification matches, -1 for none.
    QByteArray getAnalyzeItemIdentification(qint64 id) const;
    qint64 searchAnalyzeItemId(const QByteArray& identification) const;
};

// The single manager.
CAnalyzeItemManager* AnalyzeItemManager();
