// CForcing is a force overlap of a Nubra case: it joins two zones, naming on
// each of its two sides a zone, a face of that zone and an index range on
// it, and tells the solver to force a chimera overlap between them with an
// overlap method, a depth ("Logi") and an optional limit ("Lmax"). Everything
// lives in its parameter pack; the zones it names list it among their
// depended items, and each view shows it through a CNubraForcingSelectable.
#pragma once

#include "core/coreenums.h"
#include "core/ivector3d.h"
#include "modules/nubra/items/nubraitem.h"

class CNubraForcingSelectable;

class CForcing : public CNubraItem
{
public:
    CForcing();
    // Leaves the depended-item lists of both zones that still exist.
    ~CForcing() override;

    // Keeps both corners of each side within 1 .. its zone's dimensions; a
    // side without a zone is clamped to (1, 1, 1).
    void clampData() override;
    // The display state of the overlap's selectables in a view; a block or
    // object whose selectable count differs from the view's is refused
    // whole and changes nothing.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version) override;
    QJsonObject saveDispToJson(qint64 viewId) const override;
    bool loadDispFromJson(const QJsonObject& object, qint64 viewId, double version) override;
    void createSelectable(qint64 viewId) const override;
    // 0 as a deleted item, 1 refreshes the item panel, 2 the drawings.
    void depandedChanged(qint64 itemId, DependChange_e change) override;
    // A side naming the deleted zone keeps its face and names no zone.
    void itemIdDeleted(qint64 itemId) override;
    void applyIdOffset(qint64 offset) override;
    // One "-chimera" command per pair of crop pieces, one of each zone, that
    // the two sides touch, then the children's sections (forcinginputfile.cpp).
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) override;

    // ---- Sides (0 or 1) ----------------------------------------------------
    qint64 getZoneId(qint64 side) const;
    Face_e getZoneFace(qint64 side) const;
    IVector3D getZoneIJKMin(qint64 side) const;
    IVector3D getZoneIJKMax(qint64 side) const;
    // The zone item of the side, or null.
    CItem* getZone(qint64 side) const;
    // Another zone for the side, over the whole zone on the side's face.
    void setZoneId(qint64 side, qint64 zoneId);
    // The zone and the whole side at once; nothing when the side already
    // names that zone.
    void setZoneId(qint64 side, qint64 zoneId, Face_e face, IVector3D ijkMin, IVector3D ijkMax);
    void setFace(qint64 side, Face_e face);
    void setLimit(qint64 side, IVector3D ijkMin, IVector3D ijkMax);
    void swapZones();
    // After a zone reversed its index direction: a face across the direction
    // turns to the opposite one, a range along it is mirrored.
    void applyConvertOnValues(qint64 zoneId, Direction_e direction);

    // ---- Overlap settings ---------------------------------------------------
    qint64 getLogi() const;
    void setLogi(qint64 logi);
    // 999999: not set.
    double getLmax() const;
    qint64 getOverlapMethod() const;
    qint64 getPriority() const;
    bool getIsSuggest() const;
    void setIsSuggest(bool suggest);

private:
    // The overlap's selectables in every view.
    QVector<CNubraForcingSelectable*> selectables() const;
    // Brings one selectable to both sides and the depth of the pack.
    void mirrorTo(CNubraForcingSelectable* selectable) const;
};
