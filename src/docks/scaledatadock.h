// CScaleDataDock scales the items behind the selected selectables uniformly
// by a factor about an anchor point, typed or picked in a 3D view: a live
// preview while open, the scaling applied on OK as one undoable action.
#pragma once

#include "core/dvector3d.h"
#include "docks/transformdatadock.h"

class CDVectorLineEdit;
class CLineEdit;
class QLabel;

class CScaleDataDock : public CTransformDataDock
{
    Q_OBJECT

public:
    explicit CScaleDataDock(QWidget* parent = nullptr);

    void initializeData() override;
    CTransform buildTransform() const override;
    void handleMouseClick(DVector3D point, IVector3D index) override;

    double getFactor() const { return m_dFactor; }
    DVector3D getAnchorPoint() const { return m_dAnchorPoint; }
    qint64 getPickTarget() const { return m_nPickTarget; }

    QLabel* m_pScaleFactorT = nullptr;
    CLineEdit* m_pScaleFactorE = nullptr;
    QLabel* m_pAnchorPointT = nullptr;
    CDVectorLineEdit* m_pAnchorPointE = nullptr;
    QPushButton* m_pAnchorPointB = nullptr;

public slots:
    void on_m_pAnchorPointB_clicked();
    void on_m_pScaleFactorE_editingFinished();
    void on_m_pAnchorPointE_editingFinished();

protected:
    // No preview and no change on OK for a factor of exactly 1.
    bool isEffective() const override;
    void endPicking() override;
    void writeState(QDataStream& stream) const override;
    void readState(QDataStream& stream) override;

private:
    double m_dFactor = 1.0;
    DVector3D m_dAnchorPoint{0.0, 0.0, 0.0};   // kept from one opening to the next
    qint64 m_nPickTarget = -1;                 // -1 none, 0 the anchor point
};
