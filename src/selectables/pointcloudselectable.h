// CPointCloudSelectable shows a list of points (sample points of a data
// filter's line, plane cut or force distribution) through one point-cloud
// drawable; it has no texts of its own.
#pragma once

#include "selectables/selectable.h"

class CPointCloudDrawable;

class CPointCloudSelectable : public CSelectable
{
    Q_OBJECT

public:
    CPointCloudSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                          const QVector<DVector3D>& points, bool addToManager);
    ~CPointCloudSelectable() override;

    QString getStatusbarString() const override { return QString(); }
    QString getColumnText(qint64) const override { return QString(); }
    // A registered copy with the drawable's current points and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    void setXYZList(const QVector<DVector3D>& points);
    // Keeps, in order, the points whose keep entry is true; keep has at
    // least as many entries as points.
    void setXYZList(const QVector<DVector3D>& points, const QVector<bool>& keep);

    CPointCloudDrawable* getDrawable() const { return m_pDrawable; }

private:
    CPointCloudDrawable* m_pDrawable = nullptr;
};
