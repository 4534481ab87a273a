// CNubraItem is the base of every item of a Nubra case (zones, bodies,
// formations, vertices, force overlaps, integrators, log items, phantoms): the
// name under which an item stands in the solver's input file, the default
// section writer that writes the sections of the item's children, and the
// few parameters the run analysis and the input-file export keep per item.
#pragma once

#include "core/transform.h"
#include "simulation/item.h"

#include <QString>
#include <QTextStream>
#include <QVector>

class CNubraItem : public CItem
{
public:
    CNubraItem();
    ~CNubraItem() override;

    // The item's name in the input file: the full name with its white space
    // simplified, "@" and "-" turned into "_", blanks and "#" removed, then
    // "_Id<n>" for an appended id and "_Crop<n>" (from 1) for a crop piece
    // (cropIndex -1: the whole item).
    QString getNameInFile(qint64 cropIndex) override;
    // Zones, forcings and the others hold ids of their own: each is told of
    // every item deleted.
    void itemIdsDeleted(const QVector<qint64>& ids, const QHash<qint64, int>& order) override;
    // "#AnalyzeName": the item's name in a run's global log and output files.
    virtual void setAnalyzeName(QString name);
    virtual QString getAnalyzeName();
    // "#AppendedId": the number the export appends to make names unique; -1 none.
    virtual void setAppendedId(qint64 id);
    virtual qint64 getAppendedId();
    // Writes the sections of the item's direct children in ascending id
    // order, each followed by an empty line, skipping the excluded ids. False
    // when the item's simulation is not registered, or at the first child
    // that is missing or whose own writer fails.
    virtual bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds);
    // Whether a zone below the item (at any depth, not excluded) is cut into
    // more than one crop piece.
    virtual bool hasCroppedZones(const QVector<qint64>& excludedIds);
    // Name part 1, shown as "Position".
    virtual QString getPositionName();
    virtual void setPositionName(QString name);

protected:
    // Places the phantom kinds' shapes; identity for every other kind.
    CTransform m_transform;
};
