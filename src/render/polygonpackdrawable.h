// CPolygonPackDrawable shows a set of named planar polygons (force polygons
// of a solver run, for instance) as nodes, closed edges or flat-shaded lit
// faces; picking reports the name of the polygon hit.
#pragma once

#include "render/drawable.h"

#include <QStringList>

#include <memory>

class CSurfaceRawModel;

class CPolygonPackDrawable : public CDrawable
{
    Q_OBJECT

public:
    // The lists are parallel: entry p of each belongs to polygon p. The
    // triangle lists hold three corner numbers (0-based within the polygon)
    // per triangle.
    CPolygonPackDrawable(const QVector<QVector<DVector3D>>& polygons,
                         const QVector<QVector<qint64>>& triangleIndexLists, const QStringList& names,
                         qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CPolygonPackDrawable() override;

    bool isPrepareArrays() const override;
    void prepareArrays() override;
    void Draw(bool secondPass) override;
    void getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const override;
    // The value label is the name of the picked polygon (empty beyond the names).
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label, double& value,
                      QString& valueLabel) override;

    virtual QVector<QVector<DVector3D>> getPolygonList() const;
    virtual QStringList getNameList() const;
    virtual QVector<QVector<qint64>> getIndexList() const;
    virtual qint64 getPolygonCount() const;
    // Flattens the polygons into vertices, normals and index lists, with the
    // box and picking items.
    virtual void prepareRawModelGeometry();
    // Uploads the flattened lists and marks the geometry prepared.
    virtual void updateRawModelGeometry();

    void setUniformData();

    std::unique_ptr<CSurfaceRawModel> m_pRawModel;
    QVector<DVector3D> m_vertices;
    QVector<DVector3D> m_normals;
    QVector<float> m_outlineFlags;
    QVector<unsigned int> m_edgeIndices;
    QVector<unsigned int> m_triangleIndices;
    QVector<QVector<DVector3D>> m_polygons;
    QVector<QVector<qint64>> m_triangleIndexLists;
    QStringList m_names;
};
