// CPhantomDrawable is the shared base of the analytic phantom shapes: the
// shape describes itself as a few small structured surfaces, and this class
// builds their vertices, normals, border marks, index lists and picking
// items, uploads them into raw models or display lists and draws them.
#pragma once

#include "render/drawable.h"

#include <QPair>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class CSurfaceRawModel;
class CSurfaceShaderProgram;

class CPhantomDrawable : public CDrawable
{
    Q_OBJECT

public:
    CPhantomDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, qint64 surfaceCount);
    ~CPhantomDrawable() override;

    void Draw(bool secondPass) override;
    void getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const override;
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label, double& value,
                      QString& valueLabel) override;

    virtual void prepareRawModelGeometry();
    virtual void updateRawModelGeometry();
    virtual void updatePointDisplayList();
    virtual void updateOutlineDisplayList();
    virtual void updateWireframeDisplayList();
    virtual void updateShadedDisplayList();
    virtual void setSurfaceCount(qint64 count);
    // (Imax, Jmax) of a surface, Imax in the low half.
    virtual qint64 getSurfaceSize(qint64 s) const = 0;
    virtual qint64 getImax(qint64 s) const = 0;
    virtual qint64 getJmax(qint64 s) const = 0;
    virtual bool getIsValidSurface(qint64 s) const = 0;
    // Point (i, j) of a surface, both 1-based.
    virtual void getPoint(double* out, qint64 i, qint64 j, qint64 s) const = 0;
    virtual DVector3D getSurfacePoint(qint64 i, qint64 j, qint64 s) const;
    // The placement of the item, from its "Grid.Transform".
    CTransform getModelTransform() const override;

    bool isPrepareArrays() const override;
    void prepareArrays() override;

    // Sends the per-drawable uniforms of the surface program.
    void setUniformData();

    // Index lists of an I x J grid (vertex (r, c) at r * J + c): one line
    // strip over every grid line, the triangles of the cells and the closed
    // border loop. A grid without points has empty lists.
    static QVector<unsigned int> wireframeIndices(qint64 I, qint64 J);
    static QVector<unsigned int> shadedIndices(qint64 I, qint64 J);
    static QVector<unsigned int> outlineIndices(qint64 I, qint64 J);
    // Begin/end blocks of n strip entries at most limit + 1 long, each
    // sharing its first entry with the end of the previous one: [first, end).
    static QVector<QPair<qint64, qint64>> stripBatches(qint64 n, qint64 limit);
    // Begin/end blocks of n entries of separate primitives of 'size' entries
    // each (2 lines, 3 triangles): at most limit entries, but never less
    // than one primitive, and always whole primitives, sharing nothing.
    static QVector<QPair<qint64, qint64>> primitiveBatches(qint64 n, qint64 limit, qint64 size);
    // Draws a raw model's points or faces with the outline marks switched
    // off, so that only lines take the outline colour.
    static void drawWithoutOutlineMarks(CSurfaceRawModel* model, const std::function<void()>& draw);
    static CSurfaceShaderProgram* surfaceProgram(Shader_e kind);
    static bool useDisplayLists();

    // ---- Fields ------------------------------------------------------------
    qint64 m_nSurfaceCount = 0;
    std::vector<std::unique_ptr<CSurfaceRawModel>> m_rawModels;
    QVector<QVector<DVector3D>> m_vertices;
    QVector<QVector<DVector3D>> m_normals;
    QVector<QVector<float>> m_outlineMarks;
    QVector<QVector<unsigned int>> m_wireframeIndices;
    QVector<QVector<unsigned int>> m_shadedIndices;
    QVector<QVector<unsigned int>> m_outlineIndices;

private:
    void resizeSurfaces(qint64 count);
    void drawSurfacesRaw(bool secondPass, CSurfaceShaderProgram* program, float alpha);
    void drawSurfacesLists(bool secondPass, CSurfaceShaderProgram* program);
    void setModelUniforms(CSurfaceShaderProgram* program, const QMatrix4x4& model);
};
