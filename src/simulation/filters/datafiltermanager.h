// CDataFilterManager owns every data filter of the process: it numbers them,
// finds them by id or identification bytes, relays their signals, deletes
// them, and writes all of them into one byte block and restores them from it.
#pragma once

#include "simulation/filters/datafilter.h"

#include <QByteArray>
#include <QObject>
#include <QVector>

class CDataFilterManager : public QObject
{
    Q_OBJECT

public:
    CDataFilterManager();
    ~CDataFilterManager() override;

    // Registers a filter (once): its id becomes the last id plus 1, or 1.
    void addDataFilter(CDataFilter* filter);
    // Removes and deletes the filter with the id at once; always signals.
    void removeDataFilter(qint64 id);
    void clearDataFilters();
    CDataFilter* getDataFilter(qint64 id) const;
    // The id of the filter whose saved index equals the argument, or -1.
    qint64 getSavedDataFilter(qint64 savedIndex) const;
    CDataFilter* searchDataFilter(QByteArray identification) const;
    const QVector<CDataFilter*>& getDataFilterList() const { return m_dataFilterList; }
    void connectDataFilter(CDataFilter* filter, bool connect);

    QByteArray saveToByteArray() const;
    // Whether the block is well formed: a count that fits, and every entry
    // complete. Nothing is changed.
    static bool checkByteArray(const QByteArray& bytes);
    // Makes the registered filters equal to those of the block, mapping the
    // stored views through the two lists. A corrupt block changes nothing,
    // is logged and answers false.
    bool loadFromByteArray(QByteArray& bytes, QVector<qint64> oldViewIdList, QVector<qint64> newViewIdList,
                           double version);

signals:
    void SignalDataFilterDeleted(qint64 nId);
    void SignalSampleCountChanged(qint64 nId, qint64 nSampleCount);
    void SignalSampleDataChanged(qint64 nId);
    void SignalSampleSelectionChanged(qint64 nId, qint64 nSampleIndex, qint64 nSourceItemId);
    void SignalSampleSelected(qint64 nId, QVector<qint64> nSampleIndexList, qint64 nSourceItemId);
    void SignalSampleVisibleChanged(qint64 nId, qint64 nSampleIndex);
    void SignalSampleVisibleChanged(qint64 nId, QVector<qint64> nSampleIndexList);
    void SignalPropertyParameterChanged(qint64 nId, QString sPropertyName, QString sParameterName);

private:
    QVector<CDataFilter*> m_dataFilterList;
};

// The single manager.
CDataFilterManager* DataFilterManager();
