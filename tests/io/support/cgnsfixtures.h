// Writes small CGNS files with the real cgnslib for the reader tests:
// structured zones with analytic coordinates (x = (i - 1) / 2 + zone number
// - 1, y = (j - 1) / 4, z = (k - 1) / 8) and optional flow solutions, planar
// (index dimension 2) zones, and unstructured zones with chosen element
// sections. writeMesh writes explicit meshes (element sections, boundary
// conditions, several zones, vertex fields); readGmshMesh takes a mesh from
// gmsh's ASCII .msh output. cgnsCheck runs the library's own validator on a file.
#pragma once

#include "core/ivector3d.h"

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace cgnsfixtures {

// Analytic coordinate of axis a (0 x, 1 y, 2 z) at (i, j, k), counted from 1,
// in zone number zone (from 1).
double coordinate(int axis, long long i, long long j, long long k, int zone);

struct SStructuredZone
{
    IVector3D size;
    // Field names of one flow solution (none when empty).
    QStringList fields;
    // Index dimension 2: a planar zone in a base of cell dimension 2 (size.z
    // is ignored).
    bool planar = false;
    // A planar zone without CoordinateZ, in a base of physical dimension 2.
    bool withoutZ = false;
};

// One base per kind of zone (3D zones in "Base", planar ones in "Surface"
// after it, planar ones without Z in "Plane" last), zones in the given order
// within their base.
bool writeStructured(const QString& path, const QVector<SStructuredZone>& zones);

// An element section: CGNS element type code and element count. A MIXED
// section (20) holds the given number of tetrahedra written as mixed data.
using SSection = QPair<int, int>;

// One unstructured zone of a vertex count with the sections in order and
// 'coordinates' coordinate arrays (2 or 3). The declared cell count is
// declaredCells.
bool writeUnstructured(const QString& path, int vertices, const QVector<SSection>& sections, int coordinates,
                       int declaredCells);

// One 3D structured zone of vertex size 'size' with analytic coordinates
// and one flow solution holding the field 'name' at vertices or at cell
// centres, stored with 'rind' rind planes on every side. value(i, j, k) gives
// the stored value at an index counted from 1 at the first core point (rind
// planes lie at 0, -1, ... and past the last core point).
bool writeFieldWithRind(const QString& path, const IVector3D& size, bool cellCentred, int rind, const QString& name,
                        double (*value)(long long i, long long j, long long k));

// One element section of an explicit mesh. MIXED (20) sections hold a type
// code before each element's nodes; connectivity counts vertices from 1.
struct SElementSection
{
    QByteArray name;
    int type = 0;
    int elements = 0;
    QVector<int> connectivity;
};

// A boundary condition over the element numbers first..last, or over the
// listed ids when 'points' is not empty (a PointList).
struct SBoundary
{
    QByteArray name;
    int first = 0;
    int last = 0;
    bool atVertices = false;  // written at Vertex instead of FaceCenter
    QVector<int> points = {};
    bool atEdges = false;     // written at EdgeCenter (the boundaries of a 2D zone)
};

struct SMeshZone
{
    QByteArray name = "Zone";
    QVector<double> x, y, z;
    QVector<SElementSection> sections;
    QVector<SBoundary> boundaries;
    int cells = 0;               // declared cell count
    bool singlePrecision = false;
    // Vertex fields of flow solution 1.
    QVector<QPair<QByteArray, QVector<double>>> fields;
};

// One base "Base" holding the zones in order.
bool writeMesh(const QString& path, const QVector<SMeshZone>& zones);

// A base of a given cell dimension (physical dimension 3) and its zones.
struct SMeshBase
{
    QByteArray name = "Base";
    int cellDimension = 3;
    QVector<SMeshZone> zones;
};

// The bases in order, each with its zones.
bool writeMeshBases(const QString& path, const QVector<SMeshBase>& bases);

// Shortens the stored connectivity of the section named 'section' of zone
// 1 of base 1 to its first 'keep' entries, as a file cut short would hold
// it.
bool truncateConnectivity(const QString& path, const QByteArray& section, int keep);

// A unit cube cut into n x n x n hexahedra: (n + 1)^3 vertices (x fastest,
// then y, then z, spaced 1 / n), shifted by 'shift' along x, with one HEXA_8
// cell section followed by one QUAD_4 section per name in 'sides' (at most
// six, for the sides x = 0, x = 1, y = 0, y = 1, z = 0, z = 1 in turn), each
// also a BC of that name at FaceCenter.
SMeshZone cubeZone(int n, double shift, const QStringList& sides);

// The CGNS node numbers of hexahedron 'cell' (0 to 7) of cubeZone(2, ...).
QVector<int> hexNodes(int cell);
// One element of a MIXED list: its type code, then its nodes.
QVector<int> mixedElement(int type, const QVector<int>& nodes);

// A zone laid out as meshing programs write it through cgnslib: two MIXED
// volume sections "TetPyr" (tetrahedra and pyramids) and "PenHex" (prisms
// and hexahedra), five TRI_3 boundary sections (xmin, xmax, ymin, ymax,
// zmin), a MIXED boundary section "top" of two triangles and three
// quadrilaterals, and last a BAR_2 line section "well" (a well path). The 27
// vertices and 8 volume elements come from cubeZone(2, 0.0, ...); no BC_t
// nodes.
SMeshZone wellZone();

// A planar zone for a base of cell dimension 2: a 3 x 3 lattice of vertices
// in z = 0 holding four triangles and two quadrilaterals, with the edges
// y = 0 and y = 1 as BAR_2 boundaries "bottom" and "top". Typed: TRI_3 and
// QUAD_4 sections and BCs at EdgeCenter; mixed: one MIXED face section and
// the boundary sections after it (the top one MIXED).
SMeshZone planarZone(bool mixed);

// Tetrahedra (and the boundary triangles, grouped by gmsh's physical
// surface names) of a mesh written by gmsh in the version 2 ASCII format.
bool readGmshMesh(const QString& mshPath, SMeshZone& zone);

// Meshes the geometry script 'geo' with gmsh (found on the PATH) into
// tetrahedra, in 'folder' as box.geo and box.msh, and reads the mesh into
// 'zone'. Empty when it worked, else what failed.
QString meshWithGmsh(const QString& folder, const QByteArray& geo, SMeshZone& zone);

// Overwrites entry 'position' of the stored connectivity of the section
// named 'section' of zone 1 of base 1, as a corrupt file would hold it.
bool patchConnectivity(const QString& path, const QByteArray& section, int position, int value);

// Overwrites entry 'position' of the stored size array of the zone named
// 'zone' in base 'base' (vertex sizes first, then cell sizes), as a damaged
// file would hold it.
bool patchZoneSize(const QString& path, const QByteArray& base, const QByteArray& zone, int position, int value);

// Writes the faces of one boundary of the zone (the boundary of that name,
// else the element section of that name) as a legacy VTK polydata file with
// all the zone's vertices as its points, for VTK to read the same faces.
bool writeBoundaryVtk(const SMeshZone& zone, const QByteArray& name, const QString& path);

// cgnscheck's verdict: empty when the file passed, else its report.
QString cgnsCheck(const QString& path);

} // namespace cgnsfixtures
