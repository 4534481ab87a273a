// CDataSource is one input of an analysis item: it names the data filter that
// produces the samples, the owning item, and the data ids (columns) of that
// filter the item shows, and carries its own editable properties (display
// name, colour, visibility and what the owning item adds). It keeps ids only
// and looks item and filter up again whenever it needs them.
#pragma once

#include "simulation/analyzeitemregistry.h"
#include "simulation/datapropertypack.h"

#include <QVector>

class CDataSource : public CDataPropertyPack
{
public:
    CDataSource(qint64 analyzeItemId = -1, qint64 dataFilterId = -1);
    CDataSource(const CDataSource& other);
    CDataSource& operator=(const CDataSource& other);
    ~CDataSource() override;

    // Stores a copy of the ids at the slot, adding empty lists before it.
    void setDataIdList(const QVector<qint64>& ids, qint64 slot);
    // The list at the slot, empty when there is none.
    QVector<qint64> getDataIdList(qint64 slot) const;
    qint64 getDataIdListCount() const { return m_dataIdLists.size(); }

    // The other items of the kind (8: every kind) linked to this source's filter.
    QVector<qint64> getLinkedItemIdList(AnalyzeItem_e kind) const;

    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString parameter) override;

    QByteArray saveToByteArray() const override;
    // True when the stored filter was found. Corrupt bytes answer false and
    // change nothing.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Whether the bytes are a well-formed data source; nothing is changed.
    static bool checkByteArray(const QByteArray& bytes);

    qint64 m_nAnalyzeItemId = -1;
    qint64 m_nDataFilterId = -1;

private:
    QVector<QVector<qint64>> m_dataIdLists;
};
