// CPlainDataFilter gives the data filter kinds what every kind must answer
// unless it knows better: the kind's byte form (the base state as the first
// item), the standard filter application, the shared data-id names, values
// that are only the kind's number, and the portable form of a data id (the
// id, then what it names: nothing here). It also holds what the kinds
// assemble their own answers from: data ids that name variables, and the
// range-filter trailer of their bytes.
#pragma once

#include "simulation/filters/datafilter.h"

class IDrawable;
class QColor;
class QDataStream;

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

    // The stored form of a data id: the id as a qint64, then a byte array or
    // text naming what the id stands for (a null one here). Ids stored in
    // the older plain form (the qint64 alone) read back as they were.
    static QByteArray dataIdToBytes(qint64 dataId, const QByteArray& identification);
    static QByteArray dataIdToBytes(qint64 dataId, const QString& name);
    // The id and the naming field of stored bytes; false when they hold
    // neither form. The field stays null for the plain form.
    static bool dataIdFromBytes(const QByteArray& bytes, qint64& dataId, QByteArray* identification,
                                QString* name);
    // Data ids of variables: ids of 0 and above carry the variable's
    // identification, so that reading them back finds the same variable by
    // its current id (-1 when it is gone). Negative ids, and the filter type
    // 999999, read back as stored.
    static QByteArray variableDataIdToBytes(qint64 dataId);
    static qint64 variableDataIdFromBytes(const QByteArray& bytes);

protected:
    // The range-filter trailer that follows the base state in the bytes of
    // the kinds that keep range filters: one stored data id per range filter.
    void writeRangeFilterTrailer(QDataStream& out) const;
    // Reads the trailer of the range filters the base state just restored
    // and gives each its current id; one whose data is gone (-1) is dropped
    // with its range. Bytes written before the trailer existed end right
    // after the base state: their ids stay as stored.
    void readRangeFilterTrailer(QDataStream& in);

    // The registered selectable of any view and simulation, or null; the
    // ids below are -1 without one.
    static const ISelectable* findSelectable(qint64 selectableId);
    static qint64 selectableSimulationId(qint64 selectableId);
    static qint64 selectableViewId(qint64 selectableId);
    static qint64 selectableItemId(qint64 selectableId);
    // The three properties of "Sample Time" (declared with its icon): the
    // binding to the view's time (set), the first and last time index
    // (1 and the number of levels, shown only while unbound); all three
    // hidden data with fewer than two levels.
    void addSampleTimeProperties(qint64 levels);
    // The editor's side of an edit of those properties: the binding shows
    // or hides the indices, an index bounds its partner's range so that the
    // first never passes the last. False for every other property.
    bool reactToSampleTimeEdit(const QString& name);
    // A point-cloud drawable of the view that shows the points as nodes in
    // one colour, visible and prepared; null until the drawable kinds are
    // installed. The caller owns it and ends it with startDelete.
    static IDrawable* createPointCloudDisplay(const QVector<DVector3D>& points, const QColor& color,
                                              qint64 simulationId, qint64 viewId, qint64 itemId);
    // Registers with the data filter manager when asked; kinds call it last.
    void finishConstruction(bool registerFilter);
};
