// The draw calls of a surface's index lists.
#include "render/surfacerawmodel.h"

// Guards and issues the indexed draws: each draw method asks hasIndices() for its slot, binds that
// index buffer and draws with the count the owner stored. The range test comes first, as at() must
// not be given an index outside the list.
bool CSurfaceRawModel::hasIndices(SurfaceIndices_e slot) const
{
    return slot >= 0 && slot < m_bufferCreatedList.size() && m_bufferCreatedList.at(slot);
}

void CSurfaceRawModel::drawOutlines(GLenum mode)
{
    if (!hasIndices(SURFACE_INDICES_OUTLINE))
        return;
    bindIndices(SURFACE_INDICES_OUTLINE);
    DrawElements(mode, GL_UNSIGNED_INT, m_nOutlineCount);
}

void CSurfaceRawModel::drawWireframe(GLenum mode)
{
    if (!hasIndices(SURFACE_INDICES_WIREFRAME))
        return;
    bindIndices(SURFACE_INDICES_WIREFRAME);
    DrawElements(mode, GL_UNSIGNED_INT, m_nWireframeCount);
}

void CSurfaceRawModel::drawShaded()
{
    if (!hasIndices(SURFACE_INDICES_SHADED))
        return;
    bindIndices(SURFACE_INDICES_SHADED);
    DrawElements(GL_TRIANGLES, GL_UNSIGNED_INT, m_nShadedCount);
}

void CSurfaceRawModel::drawPoints(SurfaceIndices_e slot, qint64 count)
{
    if (!hasIndices(slot))
        return;
    bindIndices(slot);
    const qint64 all = slot == SURFACE_INDICES_OUTLINE ? m_nOutlineCount : m_nWireframeCount;
    // The minimum keeps the draw inside the list: with 100 indices, a count of 250 draws 100, 40
    // draws 40 and -1 draws all 100.
    DrawElements(GL_POINTS, GL_UNSIGNED_INT, count >= 0 ? qMin(count, all) : all);
}
