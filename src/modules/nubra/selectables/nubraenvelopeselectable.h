// CNubraEnvelopeSelectable draws the IJK box of one envelope of a Nubra zone
// in one 3D view: six block surfaces, one on each side of the box. The zone
// creates one per envelope and view and moves its corners when the envelope
// changes.
#pragma once

#include "core/coreenums.h"
#include "core/ivector3d.h"
#include "selectables/selectable.h"

class CSurfaceDrawable;

class CNubraEnvelopeSelectable : public CSelectable
{
    Q_OBJECT

public:
    CNubraEnvelopeSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 zoneItemId, IVector3D ijkMin,
                             IVector3D ijkMax, qint64 envelopeId, bool addToManager);
    ~CNubraEnvelopeSelectable() override;

    // "ItemOrder"; by default envelope id x 10000 + zone item id.
    qint64 getItemOrder() const override;
    QString getStatusbarString() const override;
    QString getColumnText(qint64 column) const override;
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    // A corner that does not change does nothing; a change moves the box's
    // sides and tells the selectable manager.
    void setIJKMin(const IVector3D& value);
    void setIJKMin(Direction_e direction, qint64 value);
    void setIJKMax(const IVector3D& value);
    void setIJKMax(Direction_e direction, qint64 value);
    IVector3D getIJKMin() const { return m_ijkMin; }
    IVector3D getIJKMax() const { return m_ijkMax; }
    qint64 getEnvelopeId() const { return m_nEnvelopeId; }
    // The side of the box on the face (Face_e order).
    CSurfaceDrawable* getFaceDrawable(Face_e face) const { return m_pFaces[face]; }

private:
    // Gives the box's corners to one side, which ignores nothing on the way.
    void placeSide(int face);

    IVector3D m_ijkMin;
    IVector3D m_ijkMax;
    // Owned through the drawable list, which holds them as Imin, Jmin, Kmin,
    // Imax, Jmax, Kmax.
    CSurfaceDrawable* m_pFaces[6] = {};
    qint64 m_nEnvelopeId = -1;
};
