// CAnalyzeItemManager is the single owner of the analysis items of the
// process: it numbers them, creates an item of a requested kind (with the work
// table of a chart), relays their signals, connects them to the data filter
// manager's sample signals, tracks the selected item, and writes and reads
// the analysis-item byte block, which travels after the data-filter block.
#pragma once

#include "simulation/analyzeitemregistry.h"

#include <QByteArray>
#include <QObject>
#include <QVector>

class CAnalyzeItem;

class CAnalyzeItemManager : public QObject, public IAnalyzeItemRegistry
{
    Q_OBJECT

public:
    CAnalyzeItemManager();
    ~CAnalyzeItemManager() override;

    // Builds an item of the kind (and the work table of a chart); it has its
    // id on return. Null for kind 7 and above.
    CAnalyzeItem* createItem(AnalyzeItem_e kind);
    // Registers an item once; id -1 takes getNewId().
    void addItem(CAnalyzeItem* item, qint64 id);
    // One more than the largest id held, 1 for none.
    qint64 getNewId() const;
    void connectItem(CAnalyzeItem* item, bool connect);
    // Disconnects, drops and announces the item; it is deleted later.
    void removeItem(qint64 id);
    void clearItems();
    CAnalyzeItem* searchAnalyzeItem(QByteArray identification) const;
    CAnalyzeItem* getAnalyzeItem(qint64 id) const;
    qint64 getAnalyzeItemIndex(qint64 id) const;
    qint64 getAnalyzeItemId(qint64 index) const;
    QVector<qint64> getAnalyzeItemIdList(AnalyzeItem_e kind) const override;
    const QVector<CAnalyzeItem*>& getAnalyzeItemList() const { return m_analyzeItemList; }
    // Whether a held item has the identification key.
    bool hasIdentificationKey(qint64 key) const;

    // The block: the number of items, then per item its kind, identification
    // bytes and item bytes (Qt data stream).
    QByteArray saveToByteArray() const;
    // Whether a block is whole and well formed (items and data sources
    // included); changes nothing and needs no GUI (CAnalyzeItemBlock).
    static bool checkByteArray(const QByteArray& bytes);
    // Makes the held items equal to those of the block; the version is that
    // of the enclosing file and goes to every item's load. A corrupt block
    // changes nothing, is logged and answers false.
    bool loadFromByteArray(QByteArray bytes, double version);

    QVector<CDataSource*> getAnalyzeItemDataSourceList(qint64 itemId) override;
    QByteArray saveAnalyzeItemIdentification(qint64 itemId) const override;
    qint64 searchAnalyzeItemId(const QByteArray& identification) const override;
    void modifyDataSourceProperty(CDataSource* source, const QString& name) override;
    void dataSourcePropertyParameterChanged(CDataSource* source, const QString& name,
                                            const QString& parameter) override;

    // The id last reported through SlotAnalyzeItemSelected; -1 at start.
    qint64 m_nSelectedItemId = -1;

signals:
    void SignalAnalyzeItemCreated(qint64 nItemId);
    void SignalAnalyzeItemDeleted(qint64 nItemId);
    void SignalAnalyzeItemSelected(qint64 nItemId);
    void SignalAnalyzeItemNameChanged(qint64 nItemId);
    void SignalAnalyzeItemDataSourceCountChanged(qint64 nItemId);
    void SignalAnalyzeItemDataSourceDataIdChanged(qint64 nItemId, qint64 nSourceIndex);
    void SignalAnalyzeItemActivated(qint64 nItemId);
    void SignalAnalyzeItemPropertyParameterChanged(qint64 nItemId, QString sKey, QString sParameter);
    void SignalDataSourcePropertyParameterChanged(qint64 nItemId, qint64 nSourceIndex, QString sKey,
                                                  QString sParameter);

public slots:
    void SlotAnalyzeItemSelected(qint64 nItemId);

private:
    QVector<CAnalyzeItem*> m_analyzeItemList;
};

// The single manager.
CAnalyzeItemManager* AnalyzeItemManager();
