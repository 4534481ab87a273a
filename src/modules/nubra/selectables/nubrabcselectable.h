// CNubraBCSelectable is the pickable, listable face of one boundary condition
// of a Nubra zone in one 3D view. It shows the condition's range on the
// zone's face and, for the paired types (Periodic and Omesh), the matching
// range on the opposite face through a partner drawable, and it carries the
// condition's id so that saved references find it again.
#pragma once

#include "modules/nubra/solver/nubraenums.h"
#include "selectables/faceselectable.h"

class CSurfaceDrawable;

class CNubraBCSelectable : public CFaceSelectable
{
    Q_OBJECT

public:
    CNubraBCSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 zoneItemId, Face_e face,
                       NubraBCType_e bcType, qint64 bcId, bool addToManager);
    ~CNubraBCSelectable() override;

    // The face selectable's identification followed by the condition id.
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(QByteArray bytes) const override;
    // "ItemOrder"; by default type x 10000 + zone item id, so that conditions
    // list by type, then by zone.
    qint64 getItemOrder() const override;
    QString getStatusbarString() const override;
    QString getColumnText(qint64 column) const override;
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    // Each setter moves both drawables (the partner to the opposite end of
    // the zone for a paired type) and tells the selectable manager.
    void setConstantDirection(Direction_e direction) override;
    void setConstantValue(Direction_e direction, qint64 value) override;
    void setConstantValue(IVector3D value) override;
    void setIJKMin(IVector3D value) override;
    void setIJKMin(Direction_e direction, qint64 value) override;
    IVector3D getIJKMin() const override;
    void setIJKMax(IVector3D value) override;
    void setIJKMax(Direction_e direction, qint64 value) override;
    IVector3D getIJKMax() const override;

    // Moves the partner for the new type and shows or hides it; the display
    // type stays as it is.
    void setBCType(NubraBCType_e type);
    NubraBCType_e getBCType() const { return m_eBCType; }
    qint64 getBCId() const { return m_nBCId; }
    CSurfaceDrawable* getPartnerDrawable() const { return m_pPartnerDrawable; }

    // Periodic and Omesh show the matching range on the opposite face.
    static bool isPairedType(qint64 type);

private:
    // "Idim", "Jdim" or "Kdim" after the constant direction.
    QString pairedDirectionName() const;
    QString bcTypeName() const;

    NubraBCType_e m_eBCType = NUBRA_BC_WALL;
    qint64 m_nBCId = -1;
    // Owned through the drawable list.
    CSurfaceDrawable* m_pPartnerDrawable = nullptr;
};
