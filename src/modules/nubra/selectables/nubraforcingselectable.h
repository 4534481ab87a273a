// CNubraForcingSelectable draws a force overlap of a Nubra case in one 3D
// view: on each of its two sides a box on that side's zone, reaching from a
// face of the zone into it by the overlap depth ("Logi"). The force overlap
// item creates and updates it; the force-overlap dock colours each side.
#pragma once

#include "core/coreenums.h"
#include "core/ivector3d.h"
#include "selectables/itemselectable.h"

#include <QColor>

class CSurfaceDrawable;

class CNubraForcingSelectable : public CItemSelectable
{
    Q_OBJECT

public:
    CNubraForcingSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 forcingItemId, qint64 zoneId0,
                            Face_e face0, IVector3D ijkMin0, IVector3D ijkMax0, qint64 zoneId1, Face_e face1,
                            IVector3D ijkMin1, IVector3D ijkMax1, qint64 logi, bool addToManager);
    ~CNubraForcingSelectable() override;

    // "Force Overlap Between [zone of side 0] and [zone of side 1]".
    QString getStatusbarString() const override;
    // Columns 0 and 1: the names of the zones of side 0 and side 1, "-" for a
    // missing zone.
    QString getColumnText(qint64 column) const override;
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    // Side 0 or 1. These rebuild the side (both sides for the depth) and do
    // not tell the selectable manager; the caller refreshes the item panel.
    // A zone already on either side changes nothing; another zone resets the
    // side to Kmin over the whole zone.
    void setZoneId(qint64 side, qint64 zoneId);
    void setFace(qint64 side, Face_e face);
    void setIJKMin(qint64 side, const IVector3D& value);
    void setIJKMax(qint64 side, const IVector3D& value);
    void setLogi(qint64 logi);
    // Exchanges the two sides whole.
    void swapSides();
    void setForcingColor(qint64 side, const QColor& color);
    void setForcingDisplay(qint64 side, DisplayType_e type);

    qint64 getZoneId(qint64 side) const { return m_zoneIds[side & 1]; }
    Face_e getFace(qint64 side) const { return m_faces[side & 1]; }
    IVector3D getIJKMin(qint64 side) const { return m_ijkMins[side & 1]; }
    IVector3D getIJKMax(qint64 side) const { return m_ijkMaxs[side & 1]; }
    qint64 getLogi() const { return m_nLogi; }
    // The drawable of one side on one face of its box.
    CSurfaceDrawable* getSideDrawable(qint64 side, Face_e face) const { return m_pSides[side & 1][face]; }
    // The box a side draws: from the side's face into its zone by the depth.
    void getSideBox(qint64 side, IVector3D& lower, IVector3D& upper) const;

private:
    void buildSide(qint64 side);
    QString zoneName(qint64 side) const;

    qint64 m_zoneIds[2] = {-1, -1};
    Face_e m_faces[2] = {FACE_KMIN, FACE_KMIN};
    IVector3D m_ijkMins[2];
    IVector3D m_ijkMaxs[2];
    qint64 m_nLogi = 0;
    // Owned through the drawable list: side 0 in Face_e order, then side 1.
    CSurfaceDrawable* m_pSides[2][6] = {};
};
