// CPlainDataFilter gives the data filter kinds that do not compute samples of
// their own yet what every kind must answer: the kind's byte form (the base
// state as the first item), the standard filter application, the shared
// data-id names, values that are only the kind's number, and data ids
// written as plain numbers.
#pragma once

#include "simulation/datafilter.h"

class ISelectable;

class CPlainDataFilter : public CDataFilter
{
    Q_OBJECT

public:
    CPlainDataFilter(DataFilterType_e type, qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CPlainDataFilter() override;

    QByteArray saveToByteArray() const override;
    bool loadFromByteArray(QByteArray bytes, double version) override;
    void applyFilter(qint64 sampleLimit, bool notify) override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    using CDataFilter::getSampleData;
    QByteArray convertDataIdToByteArray(qint64 dataId) const override;
    qint64 convertByteArrayToDataId(QByteArray bytes) const override;

protected:
    // The registered selectable of any view and simulation, or null; the
    // ids below are -1 without one.
    static const ISelectable* findSelectable(qint64 selectableId);
    static qint64 selectableSimulationId(qint64 selectableId);
    static qint64 selectableViewId(qint64 selectableId);
    static qint64 selectableItemId(qint64 selectableId);
    // Registers with the data filter manager when asked; kinds call it last.
    void finishConstruction(bool registerFilter);
};
