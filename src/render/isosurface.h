// CISOSurface draws an iso-surface in one view: the triangles on which the
// iso variable takes the iso value over its owner's grid items, read from
// the owner's point clouds (IPointCloudSource), which it has recomputed when
// they are stale. It keeps the iso variable and value as display state and
// colours, thresholds and draws the surface with the stages it shares with
// the plane cut (CCloudSurfaceDrawable). GUI thread only.
#pragma once

#include "render/cloudsurfacedrawable.h"

class IPointCloudSource;

class CISOSurface : public CCloudSurfaceDrawable
{
    Q_OBJECT

public:
    // Shaded, in magenta, with the preferred colormap.
    CISOSurface(qint64 simulationId, qint64 viewId, qint64 itemId);

    // Position always; then, for a pick whose entry still holds the point,
    // the colour variable's value there (a contour pick: its level) and,
    // when coloured by solution, the scalar's name. A stale pick leaves
    // value, name and text as the caller passed them.
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& valueText) override;
    void prepareSurfaceGeometry() override;

    // Base bytes, the iso variable's identification, the iso value. Bytes
    // cut short anywhere answer false and change nothing.
    QByteArray saveDispToByteArray() const override;
    bool loadDispFromByteArray(QByteArray bytes, double version) override;
    // Its bytes wrap the drawable's own: loaded whole, all prepared again.
    bool loadDispOverByteArray(QByteArray bytes, const QByteArray& current, double version) override
    {
        (void)current;
        return loadDispFromByteArray(bytes, version);
    }
    QJsonObject saveDispToJson() const override;
    bool loadDispFromJson(const QJsonObject& object, double version) override;

    virtual void setISOVariable(qint64 id);
    virtual qint64 getISOVariable() const;
    virtual void setISOValue(double value);
    virtual double getISOValue() const;

    qint64 m_isoVariableId = -1;
    double m_isoValue = 0.0;

protected:
    bool hasClouds() const override;
    QVector<SCloud> cloudEntries() const override;
    qint64 staleCloudCount() const override;
    void refreshClouds() override;
    quint64 cloudRevision() const override;
    // The entry's id is its item.
    qint64 entryItemId(int entry, qint64 id) const override;
    // By the entry's own item grid type: node numbers for an unstructured
    // item, (I, J, K) of a structured solution otherwise.
    NodeAccess_e entryNodeAccess(int entry, qint64 itemId, ISolution* solution) const override;
    // The iso variable's position (nodes without one).
    qint64 surfaceHolePosition() override;
    // normalized(P1 − P0) × normalized(P2 − P0) of the point's triangle.
    DVector3D glyphNormal(const SCloud& cloud, int p) const override;
    DVector3D contourNormal() const override;
    double glyphColumn(int entry) const override;
    // A bound colormap follows a non-empty data range; an unbound one keeps
    // the user's range.
    void applyValueRange() override;

private:
    IPointCloudSource* source() const;
    void notifyOwner();
};
