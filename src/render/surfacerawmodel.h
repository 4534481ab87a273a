// CSurfaceRawModel is the raw model of a surface: besides the vertex
// buffers it holds three index lists (wireframe, shaded triangles, outline)
// with their counts, and draws each of them. A list that was never
// uploaded draws nothing (rather than reading another list's indices, or
// client memory when no index buffer is bound at all).
#pragma once

#include "render/rawmodel.h"

class CSurfaceRawModel : public CRawModel
{
public:
    // Index list 2, as a line strip unless another mode is given.
    void drawOutlines(GLenum mode = GL_LINE_STRIP);
    // Index list 0 in the given mode.
    void drawWireframe(GLenum mode);
    // Index list 1 as triangles.
    void drawShaded();
    // The list's vertices as points: the outline count for list 2, the
    // wireframe count otherwise; with a count of 0 or more, only that many of
    // the list's first entries.
    void drawPoints(SurfaceIndices_e slot, qint64 count = -1);

    // Whether the index list has a buffer.
    bool hasIndices(SurfaceIndices_e slot) const;

    // Set by the owner with the uploads.
    qint64 m_nOutlineCount = 0;
    qint64 m_nWireframeCount = 0;
    qint64 m_nShadedCount = 0;
};
