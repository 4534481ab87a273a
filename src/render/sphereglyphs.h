// Sphere glyphs: small lit spheres of one radius drawn at a list of centres,
// from one unit-sphere mesh per detail level shared by the whole process.
// Point clouds in sphere mode and the streamline animation draw with them.
#pragma once

#include "core/dvector3d.h"

#include <QVector>
#include <QtGlobal>

struct SSphereGlyphMesh
{
    // Six floats per vertex: position, then normal (equal on a unit sphere).
    QVector<float> vertices;
    // Three per triangle.
    QVector<quint32> indices;
    // 0 until the mesh is built.
    qint32 vertexCount = 0;
};

// What drawSphereGlyphs did, for tests and profiling.
struct SSphereGlyphStats
{
    // Calls that replayed a display list per sphere.
    qint64 listPathCalls = 0;
    // Batched draw calls (one per chunk of at most 4096 spheres).
    qint64 batchDraws = 0;
};

// Spheres above this count per call go through batched vertex arrays.
constexpr qint64 SphereGlyphListLimit = 4096;

// The unit sphere of that level (detailed: 24 segments, 16 bands; coarse: 12
// and 6), built on the first call.
const SSphereGlyphMesh& sphereGlyphMesh(bool detailed);
// True once the level's mesh exists.
bool sphereGlyphMeshBuilt(bool detailed);
SSphereGlyphStats& sphereGlyphStats();

// Draws a sphere of the radius at every centre in the coordinates of the
// model matrix set on the surface program, which the caller has bound. With
// values (one per centre) every sphere carries its value in a_value. GUI
// thread with a GL context current.
void drawSphereGlyphs(const QVector<DVector3D>& centres, const float* values, bool detailed, double radius);
