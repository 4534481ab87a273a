// Helpers shared by the surface-type drawables (block surfaces and the
// boundary-condition surfaces of unstructured grids): display-list batching,
// the uniforms and colour states every surface pass sets, the queries of
// what a drawable shows and the uploads of its arrays into raw models.
#pragma once

#include "colormap/colormap.h"
#include "core/dvector3d.h"
#include "core/preferences.h"
#include "render/drawable.h"
#include "render/internal/markerhelpers.h"
#include "render/phantomdrawable.h"
#include "render/surfacerawmodel.h"
#include "render/surfaceshaderprogram.h"

#include <QOpenGLFunctions_2_1>

#include <cfloat>
#include <cmath>

namespace render_internal
{
// Two time codes name the same time; a NaN never does.
inline bool sameTimeCode(double a, double b) { return !std::isnan(a) && !std::isnan(b) && a == b; }

inline bool useDisplayLists() { return Preferences()->m_bUseDisplayLists; }

inline bool vectorsShown(const CDrawable& d)
{
    return d.m_nVectorVariable != -1 && (d.m_bDrawVectors || d.m_eDisplayType == DISPLAY_VECTORS);
}

inline bool contoursShown(const CDrawable& d)
{
    return d.m_nScalarVariable != -1 && (d.m_bDrawContours || d.m_eDisplayType == DISPLAY_CONTOURS);
}

// Nodes, outline, wireframe or faces are drawn.
inline bool surfaceWanted(const CDrawable& d)
{
    return d.m_bDrawWireframe || d.m_bDrawShaded || d.m_bDrawOutlines || d.m_bDrawNodes;
}

// What a missing solution reads as: the upper bound of the colormap's
// local range when it is bound to one that is set, else of its range.
inline double colormapUpperBound(const CColormap& colormap)
{
    if (colormap.m_bBindToLocalRange && colormap.m_localRange.x() != DBL_MAX)
        return colormap.m_localRange.y();
    return colormap.m_range.y();
}

// Starts a display list, deleting the one stored under the name first.
inline void beginDisplayList(QOpenGLFunctions_2_1* gl, qint32& stored)
{
    if (stored != -1)
        gl->glDeleteLists(GLuint(stored), 1);
    stored = qint32(gl->glGenLists(1));
    gl->glNewList(GLuint(stored), GL_COMPILE);
}

// Emits the entries of an index list in begin/end batches of at most
// g_nMaxStrip + 1 vertices; each calls the vertex function with its entry.
// Strips and points continue across batches through one shared entry.
// Separate lines and triangles are cut at whole primitives instead: a batch
// ending in an incomplete primitive is merged with the next one by Mesa's
// display-list compiler, which then pairs the wrong vertices.
template <typename Vertex>
void emitBatches(QOpenGLFunctions_2_1* gl, GLenum mode, qint64 count, Vertex vertex)
{
    const qint64 per = mode == GL_LINES ? 2 : mode == GL_TRIANGLES ? 3 : 0;
    if (per > 0) {
        const qint64 size = qMax(per, ((qMin<qint64>(g_nMaxStrip, count) + 1) / per) * per);
        for (qint64 first = 0; first < count; first += size) {
            gl->glBegin(mode);
            for (qint64 e = first; e < qMin(first + size, count); ++e)
                vertex(e);
            gl->glEnd();
        }
        return;
    }
    for (const auto& batch : CPhantomDrawable::stripBatches(count, g_nMaxStrip)) {
        gl->glBegin(mode);
        for (qint64 e = batch.first; e < batch.second; ++e)
            vertex(e);
        gl->glEnd();
    }
}

inline void glPosition(QOpenGLFunctions_2_1* gl, const DVector3D& p)
{
    gl->glVertex3f(float(p.x), float(p.y), float(p.z));
}

inline void glAttribute3(QOpenGLFunctions_2_1* gl, int location, const DVector3D& v)
{
    gl->glVertexAttrib3f(GLuint(location), float(v.x), float(v.y), float(v.z));
}

// The model matrix and the normal matrix that goes with it: the view's own
// normal matrix when the model is the identity.
inline void applyModelMatrix(CSurfaceShaderProgram* program, const QMatrix4x4& model, bool identity)
{
    program->setModelMatrix(model);
    if (identity)
        program->applyNormalMatrix();
    else
        program->setNormalMatrix((program->getViewMatrix() * model).normalMatrix(), false);
}

// Points and lines: the wireframe colour, unlit.
inline void setLineState(CSurfaceShaderProgram* program, const CDrawable& d)
{
    program->setConstColor(d.m_wireframeColor);
    program->setEnableLight(0.0f);
}

// Faces: the shade colour, lit, never shown as selected or highlighted.
inline void setFaceState(CSurfaceShaderProgram* program, const CDrawable& d)
{
    program->setSelected(0.0f);
    program->setHighlighted(0.0f);
    program->setAlphaValue(float(d.m_dAlpha));
    program->setConstColor(d.m_shadeColor);
    program->setEnableLight(1.0f);
}

// The uniforms every surface pass starts from: selection, highlight and
// alpha, point size and line width, the arrow settings and the colormap
// (its texture loaded when the values colour the surface).
inline void setCommonSurfaceUniforms(CSurfaceShaderProgram* program, CDrawable& d)
{
    const bool selected = d.getIsSelected(true), highlighted = d.getIsHighlighted(true);
    program->setSelected(selected ? 1.0f : 0.0f);
    program->setHighlighted(highlighted ? 1.0f : 0.0f);
    program->setAlphaValue((selected || highlighted) ? 1.0f : float(d.m_dAlpha));
    program->setHighlightOutlineOnly(0.0f);
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (gl) {
        gl->glPointSize(float(double(Preferences()->m_nPointSize) * Preferences()->m_dImageScale));
        gl->glLineWidth(CDrawable::imageLineWidth(d.m_dLineThickness));
    }
    program->setVecPlane(float(d.m_nVectorPlane));
    program->setVecHeadScale(float(d.m_dVectorHeadScale * 0.25));
    program->setVecBodyScale(float(d.m_dVectorBodyScale * 0.001));
    program->setVecSkip(float(d.m_nVectorSkip));
    const bool byValue = d.m_nScalarVariable != -1 && !d.m_bGeometricColor;
    const QPointF range = d.getColormapRange();
    program->setColorMap(byValue ? 1.0f : 0.0f, float(range.x()), float(range.y()));
    if (byValue && gl)
        loadColormapTexture(gl, d.m_colormap.getTexture());
}

// Uploads positions, normals and outline flags (each when present) and
// records whether the model has data; true when it has.
inline bool uploadVertexArrays(CSurfaceRawModel& model, const QVector<DVector3D>& positions,
                               const QVector<DVector3D>& normals, const QVector<float>& outlineFlags)
{
    model.m_bReady = !positions.isEmpty();
    if (!model.m_bReady)
        return false;
    const qint64 n = positions.size();
    model.m_nVertexCount = n;
    model.setVertexData(ATTRIBUTE_POSITION, 3, 24, n, positions.constData(), GL_DOUBLE, GL_STATIC_DRAW);
    if (!normals.isEmpty())
        model.setVertexData(ATTRIBUTE_NORMAL, 3, 24, normals.size(), normals.constData(), GL_DOUBLE,
                            GL_STATIC_DRAW);
    if (!outlineFlags.isEmpty())
        model.setVertexData(ATTRIBUTE_OUTLINE, 1, 4, outlineFlags.size(), outlineFlags.constData(), GL_FLOAT,
                            GL_STATIC_DRAW);
    return true;
}

// Uploads one index list (when not empty) and stores its count.
inline void uploadIndexList(CSurfaceRawModel& model, QVector<unsigned int>& indices, SurfaceIndices_e slot)
{
    const qint64 count = indices.size();
    if (slot == SURFACE_INDICES_WIREFRAME)
        model.m_nWireframeCount = count;
    else if (slot == SURFACE_INDICES_SHADED)
        model.m_nShadedCount = count;
    else
        model.m_nOutlineCount = count;
    if (!indices.isEmpty())
        model.setIndices(indices, slot);
}

// Uploads a per-vertex array of one or three components into a model with data.
inline void uploadAttribute(CSurfaceRawModel& model, int location, const QVector<float>& values)
{
    if (model.m_bReady && !values.isEmpty())
        model.setVertexData(location, 1, 4, values.size(), values.constData(), GL_FLOAT, GL_STATIC_DRAW);
}

inline void uploadAttribute(CSurfaceRawModel& model, int location, const QVector<DVector3D>& values)
{
    if (model.m_bReady && !values.isEmpty())
        model.setVertexData(location, 3, 24, values.size(), values.constData(), GL_DOUBLE, GL_STATIC_DRAW);
}

// The geometry group of a surface: vertices and its three index lists.
inline void uploadSurfaceGroup(CSurfaceRawModel& model, const QVector<DVector3D>& positions,
                               const QVector<DVector3D>& normals, const QVector<float>& outlineFlags,
                               QVector<unsigned int>& wireframe, QVector<unsigned int>& triangles,
                               QVector<unsigned int>& outline)
{
    if (!uploadVertexArrays(model, positions, normals, outlineFlags))
        return;
    uploadIndexList(model, wireframe, SURFACE_INDICES_WIREFRAME);
    uploadIndexList(model, triangles, SURFACE_INDICES_SHADED);
    uploadIndexList(model, outline, SURFACE_INDICES_OUTLINE);
}

// The geometry group of arrows: vertices, glyph corners and segments.
inline void uploadArrowGroup(CSurfaceRawModel& model, const QVector<DVector3D>& positions,
                             const QVector<DVector3D>& normals, const QVector<float>& outlineFlags,
                             const QVector<DVector3D>& corners, QVector<unsigned int>& segments)
{
    if (!uploadVertexArrays(model, positions, normals, outlineFlags))
        return;
    uploadAttribute(model, ATTRIBUTE_IJ, corners);
    uploadIndexList(model, segments, SURFACE_INDICES_WIREFRAME);
}

// Re-creates the model's GL objects when needed and uploads the groups
// whose up-to-date flag is clear (the vector group only for arrows); true
// when the model has data to draw.
template <typename Drawable>
bool uploadStaleGroups(Drawable& d, CSurfaceRawModel& model, bool arrows)
{
    // A model made anew holds nothing yet: every array goes in.
    const bool fresh = model.ReCreate();
    if (fresh || !d.m_bGeometryPrepared) {
        if (arrows)
            d.updateVectorsGeometry();
        else
            d.updateSurfaceGeometry();
    }
    if (fresh || !d.m_bSolutionPrepared)
        d.updateSurfaceSolution(model);
    if (fresh || !d.m_bThresholdPrepared)
        d.updateSurfaceThreshold(model);
    if (arrows && (fresh || !d.m_bVectorsPrepared))
        d.updateSurfaceVec(model);
    return model.m_bReady;
}

inline void resetBoundingBox(CDrawable& d)
{
    d.resetMeasuredBox();
}

// Turns the bounding box into the drawable's limits under the transform
// and seeds the picking tree's root box with them.
inline void finishSurfaceLimits(CDrawable& d, const CTransform& transform)
{
    double low[3] = {d.m_boxMinimum.x, d.m_boxMinimum.y, d.m_boxMinimum.z};
    double high[3] = {d.m_boxMaximum.x, d.m_boxMaximum.y, d.m_boxMaximum.z};
    d.updateLimit(transform, low, high);
    d.m_boxMinimum = DVector3D(low[0], low[1], low[2]);
    d.m_boxMaximum = DVector3D(high[0], high[1], high[2]);
    d.m_glNode.clearData();
    d.m_glNode.setBounds(low, high);
}
} // namespace render_internal
