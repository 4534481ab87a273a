// CFormation groups items of a Nubra case into one assembly for the solver:
// reference values (area, three lengths, a reference point) and stages, each
// a span written after "-dof". The items of the formation are its children;
// its "-formation" block holds their sections.
#pragma once

#include "core/dvector3d.h"
#include "modules/nubra/items/nubraitem.h"

class CFormation : public CNubraItem
{
public:
    CFormation();
    ~CFormation() override;

    // From another formation only: the reference values and name part 0.
    bool copyItemData(CItem* source) override;
    QByteArray getItemData() const override;
    // The "-formation" block with the children's sections inside; the result
    // of the children's writer.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) override;

    DVector3D getRefLength() const;
    void setRefLength(const DVector3D& lengths);
    DVector3D getRefPoint() const;
    void setRefPoint(const DVector3D& point);

    // Stages: the numeric names under "Stage" in creation order.
    qint64 getStageCount() const;
    // The id at the position; -1 outside the list.
    qint64 getStageId(qint64 position) const;
    // A new stage with the last id plus 1 (1 for the first); its id.
    qint64 createStage();
    void deleteStage(qint64 stageId);
    double getStageSpanMin(qint64 stageId) const;
    void setStageSpanMin(qint64 stageId, double value);
    double getStageSpanMax(qint64 stageId) const;
    void setStageSpanMax(qint64 stageId, double value);
};
