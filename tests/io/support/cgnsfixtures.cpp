// CGNS fixture writers for the reader tests.
#include "cgnsfixtures.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QStringList>

#include <cgns_io.h>
#include <cgnslib.h>

#include <vector>

namespace cgnsfixtures {

// Node indices start at 1, and the steps of 0.5, 0.25 and 0.125 are exact in binary floating
// point, so values read back in double precision can be compared for equality. Each further zone
// moves by 1 in x: with three nodes along i, node 3 of zone 1 and node 1 of zone 2 both lie at x =
// 1.
double coordinate(int axis, long long i, long long j, long long k, int zone)
{
    switch (axis) {
    case 0: return double(i - 1) * 0.5 + double(zone - 1);
    case 1: return double(j - 1) * 0.25;
    default: return double(k - 1) * 0.125;
    }
}

namespace {

// Writes into a base that the caller has already created. zoneNumber gives the name and the shift
// in x, while the index handed back in zone addresses the coordinate and solution writes. On the
// first failure it returns with the file still open; closing is left to the caller.
bool writeZone(int fn, int base, int zoneNumber, const SStructuredZone& spec)
{
    const cgsize_t ni = cgsize_t(spec.size.x), nj = cgsize_t(spec.size.y);
    // A planar zone is a single k layer, so the coordinate loops below still run once over k and
    // give z = 0 throughout.
    const cgsize_t nk = spec.planar ? 1 : cgsize_t(spec.size.z);
    int zone = 0;
    const QByteArray name = QByteArray("Zone") + QByteArray::number(zoneNumber);
    if (spec.planar) {
        // The sizes run vertices, then cells, then boundary vertices, with one entry per index
        // direction. A planar zone has two directions, so 3 x 4 vertices give {3, 4, 2, 3, 0, 0}.
        // The number of directions must match the cell dimension of the base, which
        // writeStructured chooses from the same planar flag.
        cgsize_t size[6] = {ni, nj, ni - 1, nj - 1, 0, 0};
        if (cg_zone_write(fn, base, name.constData(), size, CGNS_ENUMV(Structured), &zone) != CG_OK)
            return false;
    } else {
        cgsize_t size[9] = {ni, nj, nk, ni - 1, nj - 1, nk - 1, 0, 0, 0};
        if (cg_zone_write(fn, base, name.constData(), size, CGNS_ENUMV(Structured), &zone) != CG_OK)
            return false;
    }
    const size_t n = size_t(ni * nj * nk);
    const char* names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    // Leaving out CoordinateZ suits a base of physical dimension 2, the one writeStructured uses
    // for planar zones with withoutZ set.
    for (int a = 0; a < (spec.withoutZ ? 2 : 3); ++a) {
        std::vector<double> values(n);
        size_t p = 0;
        // i runs fastest, then j, then k, the order in which CGNS stores structured arrays.
        // Swapping the loops would give each value to the wrong node without any error from the
        // library.
        for (long long k = 1; k <= nk; ++k)
            for (long long j = 1; j <= nj; ++j)
                for (long long i = 1; i <= ni; ++i)
                    values[p++] = coordinate(a, i, j, k, zoneNumber);
        int c = 0;
        if (cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), names[a], values.data(), &c) != CG_OK)
            return false;
    }
    if (!spec.fields.isEmpty()) {
        int sol = 0;
        if (cg_sol_write(fn, base, zone, "FlowSolution", CGNS_ENUMV(Vertex), &sol) != CG_OK)
            return false;
        // Each field holds the constant 1.0 at the vertices, so the fields of a zone differ by
        // name alone and one buffer serves them all.
        std::vector<double> values(n, 1.0);
        for (const QString& field : spec.fields) {
            int f = 0;
            if (cg_field_write(fn, base, zone, sol, CGNS_ENUMV(RealDouble), field.toUtf8().constData(), values.data(),
                               &f)
                != CG_OK)
                return false;
        }
    }
    return true;
}

} // namespace

// Writes one structured zone with a single field that carries rind layers, the extra planes around
// the zone, on all six sides. value is called with the indices a reader would use, including those
// below 1 and beyond the zone, so a test can tell rind values from interior ones.
bool writeFieldWithRind(const QString& path, const IVector3D& size, bool cellCentred, int rind, const QString& name,
                        double (*value)(long long i, long long j, long long k))
{
    int fn = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn) != CG_OK)
        return false;
    int base = 0;
    bool ok = cg_base_write(fn, "Base", 3, 3, &base) == CG_OK;
    SStructuredZone spec;
    spec.size = size;
    ok = ok && writeZone(fn, base, 1, spec);
    int sol = 0;
    ok = ok && cg_sol_write(fn, base, 1, "FlowSolution", cellCentred ? CGNS_ENUMV(CellCenter) : CGNS_ENUMV(Vertex),
                            &sol) == CG_OK;
    // One count for the low and one for the high end of each direction. The rind goes to the node
    // selected by cg_goto and has to be there before the field is written, since the library works
    // out the expected array size from the location and the rind together.
    const int rinds[6] = {rind, rind, rind, rind, rind, rind};
    ok = ok && cg_goto(fn, base, "Zone_t", 1, "FlowSolution_t", sol, "end") == CG_OK && cg_rind_write(rinds) == CG_OK;
    // A direction with N vertices has N - 1 cells. With size.x = 3, cell-centred data and a rind
    // of 1, i runs from 0 to 3: four values, of which 1 and 2 are interior.
    const long long n[3] = {size.x - (cellCentred ? 1 : 0), size.y - (cellCentred ? 1 : 0),
                            size.z - (cellCentred ? 1 : 0)};
    std::vector<double> values;
    for (long long k = 1 - rind; k <= n[2] + rind; ++k)
        for (long long j = 1 - rind; j <= n[1] + rind; ++j)
            for (long long i = 1 - rind; i <= n[0] + rind; ++i)
                values.push_back(value(i, j, k));
    int f = 0;
    ok = ok && cg_field_write(fn, base, 1, sol, CGNS_ENUMV(RealDouble), name.toUtf8().constData(), values.data(), &f)
                   == CG_OK;
    // The close stands first in the expression so that it runs even after a failed write;
    // otherwise the file would stay open in the library. The other writers and the patch functions
    // below end the same way.
    return cg_close(fn) == CG_OK && ok;
}

// Sorts the zones into up to three bases. The outer loop goes over the kinds, so the bases come
// out in a fixed order whatever the order of the zones, and zones of one kind keep their relative
// order.
bool writeStructured(const QString& path, const QVector<SStructuredZone>& zones)
{
    int fn = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn) != CG_OK)
        return false;
    bool ok = true;
    // Bases in the order of their kinds: volume, surface, plane.
    int bases[3] = {0, 0, 0};
    // Zones are numbered within their own base. A volume, a planar and another volume zone become
    // Zone1 and Zone2 of Base and Zone1 of Surface, and that number also sets the shift in x.
    int counts[3] = {0, 0, 0};
    const char* baseNames[3] = {"Base", "Surface", "Plane"};
    const int cellDimensions[3] = {3, 2, 2};
    const int physicalDimensions[3] = {3, 3, 2};
    for (int kind = 0; kind < 3; ++kind)
        for (const SStructuredZone& spec : zones) {
            // A zone that is not planar is kind 0, a planar one with z is kind 1 and a planar one
            // without z is kind 2.
            if ((spec.planar ? (spec.withoutZ ? 2 : 1) : 0) != kind)
                continue;
            // The library numbers bases from 1, so 0 means not yet created. A kind without zones
            // gets no base, and the first base in the file may therefore be Surface or Plane.
            if (bases[kind] == 0)
                ok = ok
                  && cg_base_write(fn, baseNames[kind], cellDimensions[kind], physicalDimensions[kind], &bases[kind])
                         == CG_OK;
            ok = ok && writeZone(fn, bases[kind], ++counts[kind], spec);
        }
    return cg_close(fn) == CG_OK && ok;
}

// Writes a zone whose connectivity is formally complete but has no geometric meaning, for tests on
// structure rather than shape. declaredCells goes into the zone size as given and is not compared
// with the sections, so a caller can make the two disagree. coordinates is the number of axes to
// write, at most 3.
bool writeUnstructured(const QString& path, int vertices, const QVector<SSection>& sections, int coordinates,
                       int declaredCells)
{
    int fn = 0;
    int base = 0;
    int zone = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn) != CG_OK)
        return false;
    bool ok = cg_base_write(fn, "Base", 3, 3, &base) == CG_OK;
    cgsize_t size[3] = {cgsize_t(vertices), cgsize_t(declaredCells), 0};
    ok = ok && cg_zone_write(fn, base, "Zone1", size, CGNS_ENUMV(Unstructured), &zone) == CG_OK;
    const char* names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    for (int a = 0; a < coordinates && ok; ++a) {
        std::vector<double> values(static_cast<size_t>(vertices));
        // Vertex v lies at (v, 2v, 3v), so vertex 2 is at (2, 4, 6). All vertices are distinct but
        // on one line.
        for (int v = 0; v < vertices; ++v)
            values[size_t(v)] = double(v) * (a + 1);
        int c = 0;
        ok = cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), names[a], values.data(), &c) == CG_OK;
    }
    // Element numbers run on from section to section without gaps, as CGNS expects within a zone.
    // Two sections of 4 and 2 elements get the ranges 1 to 4 and 5 to 6.
    cgsize_t next = 1;
    int s = 0;
    for (const SSection& section : sections) {
        if (!ok)
            break;
        const auto type = CGNS_ENUMT(ElementType_t)(section.first);
        const cgsize_t first = next;
        const cgsize_t last = next + section.second - 1;
        next = last + 1;
        // s still holds the index the library returned for the section before, or 0 at the start,
        // which makes the names Section1, Section2 and so on.
        const QByteArray name = QByteArray("Section") + QByteArray::number(s + 1);
        if (type == CGNS_ENUMV(MIXED)) {
            // A MIXED section stores the element type in front of each element's nodes and needs
            // an offset table with one entry more than there are elements. Here each element is a
            // tetrahedron of 1 + 4 entries, so two elements give the offsets 0, 5, 10.
            std::vector<cgsize_t> data;
            std::vector<cgsize_t> offsets{0};
            for (int e = 0; e < section.second; ++e) {
                data.push_back(CGNS_ENUMV(TETRA_4));
                for (int n = 0; n < 4; ++n)
                    data.push_back(cgsize_t(1 + (e + n) % vertices));
                offsets.push_back(cgsize_t(data.size()));
            }
            ok = cg_poly_section_write(fn, base, zone, name.constData(), type, first, last, 0, data.data(),
                                       offsets.data(), &s)
              == CG_OK;
        } else {
            // The library supplies the node count of the type. A type without a fixed count yields
            // no positive number, and the whole call then fails instead of writing an empty
            // section.
            int nodes = 0;
            ok = cg_npe(type, &nodes) == CG_OK && nodes > 0;
            std::vector<cgsize_t> data;
            for (int e = 0; e < section.second && ok; ++e)
                for (int n = 0; n < nodes; ++n)
                    data.push_back(cgsize_t(1 + (e + n) % vertices));
            ok = ok
              && cg_section_write(fn, base, zone, name.constData(), type, first, last, 0, data.data(), &s) == CG_OK;
        }
    }
    return cg_close(fn) == CG_OK && ok;
}

bool writeMesh(const QString& path, const QVector<SMeshZone>& zones)
{
    SMeshBase base;
    base.zones = zones;
    return writeMeshBases(path, {base});
}

// Writes the zones as described, without checking that counts, ranges and connectivity agree, so a
// test can also describe a faulty mesh. Once a step fails, ok skips the remaining library writes
// and the file is still closed.
bool writeMeshBases(const QString& path, const QVector<SMeshBase>& bases)
{
    int fn = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn) != CG_OK)
        return false;
    bool ok = true;
    for (const SMeshBase& meshBase : bases) {
        int base = 0;
        ok = ok && cg_base_write(fn, meshBase.name.constData(), meshBase.cellDimension, 3, &base) == CG_OK;
        for (const SMeshZone& mesh : meshBase.zones) {
            int zone = 0;
            // The vertex count is taken from x alone, so y, z and each field must hold at least as
            // many values; the library reads that number from each array.
            cgsize_t size[3] = {cgsize_t(mesh.x.size()), cgsize_t(mesh.cells), 0};
            ok = ok && cg_zone_write(fn, base, mesh.name.constData(), size, CGNS_ENUMV(Unstructured), &zone) == CG_OK;
            const char* names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
            const QVector<double>* axes[3] = {&mesh.x, &mesh.y, &mesh.z};
            for (int a = 0; a < 3 && ok; ++a) {
                int c = 0;
                if (mesh.singlePrecision) {
                    // The library is told RealSingle for the memory as well as the file, so the
                    // doubles have to be converted into a float buffer first.
                    std::vector<float> values(axes[a]->begin(), axes[a]->end());
                    ok = cg_coord_write(fn, base, zone, CGNS_ENUMV(RealSingle), names[a], values.data(), &c) == CG_OK;
                } else {
                    ok = cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), names[a], axes[a]->constData(), &c)
                      == CG_OK;
                }
            }
            // Element numbers start again at 1 in each zone and follow the order of the sections.
            // Boundary ranges refer to these numbers, so reordering the sections of a mesh moves
            // its boundaries to other elements.
            cgsize_t next = 1;
            for (const SElementSection& section : mesh.sections) {
                if (!ok)
                    break;
                const auto type = CGNS_ENUMT(ElementType_t)(section.type);
                const cgsize_t first = next;
                const cgsize_t last = next + section.elements - 1;
                next = last + 1;
                std::vector<cgsize_t> data(section.connectivity.begin(), section.connectivity.end());
                int s = 0;
                if (type == CGNS_ENUMV(MIXED)) {
                    // The offsets are found by walking the connectivity from one type code to the
                    // next. A tetrahedron followed by a pyramid takes 1 + 4 and 1 + 5 entries,
                    // which gives 0, 5, 11.
                    std::vector<cgsize_t> offsets{0};
                    size_t walk = 0;
                    for (int e = 0; e < section.elements && walk < data.size(); ++e) {
                        // A code the library does not know (a corrupt file) is
                        // given four nodes.
                        int nodes = 0;
                        if (cg_npe(CGNS_ENUMT(ElementType_t)(data[walk]), &nodes) != CG_OK || nodes <= 0)
                            nodes = 4;
                        walk += size_t(nodes) + 1;
                        offsets.push_back(cgsize_t(walk));
                    }
                    ok = cg_poly_section_write(fn, base, zone, section.name.constData(), type, first, last, 0,
                                               data.data(), offsets.data(), &s)
                      == CG_OK;
                } else {
                    ok = cg_section_write(fn, base, zone, section.name.constData(), type, first, last, 0, data.data(), &s)
                      == CG_OK;
                }
            }
            for (const SBoundary& boundary : mesh.boundaries) {
                if (!ok)
                    break;
                int bc = 0;
                // An explicit list of points wins over the range. Without one, the two entries
                // first and last are the whole point set, which is why the count passed for a
                // PointRange is 2.
                std::vector<cgsize_t> points(boundary.points.begin(), boundary.points.end());
                if (points.empty())
                    points = {cgsize_t(boundary.first), cgsize_t(boundary.last)};
                const auto pointSet = boundary.points.isEmpty() ? CGNS_ENUMV(PointRange) : CGNS_ENUMV(PointList);
                // atVertices is tested first and so wins if both flags are set; with neither, the
                // boundary lies on faces. The location is written after the boundary because it
                // needs the index returned in bc.
                const auto location = boundary.atVertices ? CGNS_ENUMV(Vertex)
                                      : boundary.atEdges ? CGNS_ENUMV(EdgeCenter)
                                                         : CGNS_ENUMV(FaceCenter);
                ok = cg_boco_write(fn, base, zone, boundary.name.constData(), CGNS_ENUMV(BCWall), pointSet,
                                   cgsize_t(points.size()), points.data(), &bc)
                      == CG_OK
                  && cg_boco_gridlocation_write(fn, base, zone, bc, location) == CG_OK;
            }
            if (ok && !mesh.fields.isEmpty()) {
                int solution = 0;
                ok = cg_sol_write(fn, base, zone, "FlowSolution", CGNS_ENUMV(Vertex), &solution) == CG_OK;
                for (const auto& field : mesh.fields) {
                    int f = 0;
                    ok = ok
                      && cg_field_write(fn, base, zone, solution, CGNS_ENUMV(RealDouble), field.first.constData(),
                                        field.second.constData(), &f)
                          == CG_OK;
                }
            }
        }
    }
    return cg_close(fn) == CG_OK && ok;
}

// Builds a cube of edge 1 with n cells along each axis, moved by shift in x. A shift of 1 sets a
// second cube against the first. The entries of sides name, in order, the low and high side of x,
// y and z; fewer names leave the later sides out, and names past the sixth are ignored.
SMeshZone cubeZone(int n, double shift, const QStringList& sides)
{
    SMeshZone mesh;
    const int m = n + 1;
    // Vertex numbers start at 1 with i fastest, which must match the order of the coordinate loops
    // below. For n = 2, m is 3 and vertex (1, 1, 1) is 1 + 1 + 3 * (1 + 3) = 14.
    auto id = [m](int i, int j, int k) { return 1 + i + m * (j + m * k); };
    for (int k = 0; k < m; ++k)
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < m; ++i) {
                mesh.x.append(shift + double(i) / n);
                mesh.y.append(double(j) / n);
                mesh.z.append(double(k) / n);
            }
    SElementSection cells{"Cells", CGNS_ENUMV(HEXA_8), n * n * n, {}};
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                cells.connectivity << id(i, j, k) << id(i + 1, j, k) << id(i + 1, j + 1, k) << id(i, j + 1, k)
                                   << id(i, j, k + 1) << id(i + 1, j, k + 1) << id(i + 1, j + 1, k + 1)
                                   << id(i, j + 1, k + 1);
    mesh.sections.append(cells);
    mesh.cells = n * n * n;
    // Side faces are numbered after the cells, in step with the ranges writeMeshBases hands out.
    // For n = 2 there are 8 cells, so the first side covers 9 to 12 and the second 13 to 16.
    int next = mesh.cells + 1;
    for (int sideIndex = 0; sideIndex < sides.size() && sideIndex < 6; ++sideIndex) {
        const QString& side = sides[sideIndex];
        SElementSection faces{side.toUtf8(), CGNS_ENUMV(QUAD_4), n * n, {}};
        // Each axis owns two neighbouring indices, low side first: index 3 gives axis 1 with j
        // fixed at n, the high side of y.
        const int axis = sideIndex / 2;
        const int fixed = sideIndex % 2 == 1 ? n : 0;
        for (int b = 0; b < n; ++b)
            for (int a = 0; a < n; ++a) {
                int c[4][3];
                const int corners[4][2] = {{a, b}, {a + 1, b}, {a + 1, b + 1}, {a, b + 1}};
                for (int q = 0; q < 4; ++q) {
                    c[q][axis] = fixed;
                    // The two free directions follow the fixed axis cyclically, so the corners run
                    // counter-clockwise seen from the positive end of the axis. The face normal
                    // therefore points along the positive axis on both sides of a pair.
                    c[q][(axis + 1) % 3] = corners[q][0];
                    c[q][(axis + 2) % 3] = corners[q][1];
                    faces.connectivity << id(c[q][0], c[q][1], c[q][2]);
                }
            }
        mesh.sections.append(faces);
        mesh.boundaries.append({side.toUtf8(), next, next + n * n - 1, false});
        next += n * n;
    }
    return mesh;
}

// Returns the eight vertex numbers of one cell of the 2 x 2 x 2 cube, for cells 0 to 7 with i
// fastest. Cell 0 gives 1, 2, 5, 4, 10, 11, 14, 13.
QVector<int> hexNodes(int cell)
{
    const SMeshZone cube = cubeZone(2, 0.0, {});
    return cube.sections[0].connectivity.mid(cell * 8, 8);
}

// Puts the type code in front of the nodes, the form one element takes inside a MIXED section.
QVector<int> mixedElement(int type, const QVector<int>& nodes)
{
    return QVector<int>{type} + nodes;
}

// Keeps the vertices of the 2 x 2 x 2 cube but replaces its cells and sides by several element
// types. The numbers run 1 to 8 for the volume cells, 9 to 48 for the five triangulated sides, 49
// to 53 for the top and 54 to 55 for the well. The boundaries of the cube are not taken over: the
// sides are present as named sections alone.
SMeshZone wellZone()
{
    const QStringList sideNames{"xmin", "xmax", "ymin", "ymax", "zmin", "top"};
    SMeshZone cube = cubeZone(2, 0.0, sideNames);
    SMeshZone mesh;
    mesh.x = cube.x;
    mesh.y = cube.y;
    mesh.z = cube.z;
    const int tet = CGNS_ENUMV(TETRA_4), pyr = CGNS_ENUMV(PYRA_5), pen = CGNS_ENUMV(PENTA_6),
              hex = CGNS_ENUMV(HEXA_8), tri = CGNS_ENUMV(TRI_3), quad = CGNS_ENUMV(QUAD_4);
    // Takes nodes by their place in a cell's corner list, not by vertex number. Places 0, 1, 3, 4
    // of cell 0 are the vertices 1, 2, 4 and 10: a corner and its three neighbours, a valid
    // tetrahedron.
    auto pick = [](const QVector<int>& nodes, std::initializer_list<int> at) {
        QVector<int> picked;
        for (int a : at)
            picked << nodes[a];
        return picked;
    };
    SElementSection first{"TetPyr", CGNS_ENUMV(MIXED), 4, {}};
    first.connectivity << mixedElement(tet, pick(hexNodes(0), {0, 1, 3, 4}))
                       << mixedElement(pyr, pick(hexNodes(1), {0, 1, 2, 3, 4}))
                       << mixedElement(tet, pick(hexNodes(2), {0, 1, 3, 4}))
                       << mixedElement(pyr, pick(hexNodes(3), {0, 1, 2, 3, 4}));
    SElementSection second{"PenHex", CGNS_ENUMV(MIXED), 4, {}};
    second.connectivity << mixedElement(pen, pick(hexNodes(4), {0, 1, 3, 4, 5, 7}))
                        << mixedElement(hex, hexNodes(5))
                        << mixedElement(pen, pick(hexNodes(6), {0, 1, 3, 4, 5, 7}))
                        << mixedElement(hex, hexNodes(7));
    mesh.sections << first << second;
    // The cube's side quadrilaterals: five sides as triangles, the top as
    // one MIXED section of two triangles and three quadrilaterals.
    for (int side = 0; side < 6; ++side) {
        // Section 0 of the cube holds the cells, so side n is found in section n + 1.
        const QVector<int>& quads = cube.sections[side + 1].connectivity;
        if (side < 5) {
            SElementSection faces{sideNames[side].toUtf8(), tri, 8, {}};
            // Each quadrilateral is cut along the diagonal from corner 0 to corner 2. Both
            // triangles keep its winding, and four quadrilaterals become the eight triangles
            // declared above.
            for (int q = 0; q < 4; ++q)
                faces.connectivity << pick(quads.mid(q * 4, 4), {0, 1, 2}) << pick(quads.mid(q * 4, 4), {0, 2, 3});
            mesh.sections << faces;
        } else {
            SElementSection faces{"top", CGNS_ENUMV(MIXED), 5, {}};
            faces.connectivity << mixedElement(tri, pick(quads.mid(0, 4), {0, 1, 2}))
                               << mixedElement(tri, pick(quads.mid(0, 4), {0, 2, 3}));
            for (int q = 1; q < 4; ++q)
                faces.connectivity << mixedElement(quad, quads.mid(q * 4, 4));
            mesh.sections << faces;
        }
    }
    // Vertices (1, 1, k) of the 3 x 3 x 3 lattice are 5, 14 and 23.
    mesh.sections << SElementSection{"well", CGNS_ENUMV(BAR_2), 2, {5, 14, 14, 23}};
    // Counts the volume cells only; the faces and the two bars have element numbers but are not
    // cells of the zone.
    mesh.cells = 8;
    return mesh;
}

// A unit square at z = 0 on 3 x 3 vertices, the lower row of squares cut into four triangles and
// the upper row kept as two quadrilaterals. Both variants have the same elements and edges; mixed
// decides whether the types share a section and whether boundaries are given in addition to the
// edge sections.
SMeshZone planarZone(bool mixed)
{
    SMeshZone mesh;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            mesh.x << 0.5 * i;
            mesh.y << 0.5 * j;
            mesh.z << 0.0;
        }
    auto id = [](int i, int j) { return 1 + i + 3 * j; };
    const int tri = CGNS_ENUMV(TRI_3), quad = CGNS_ENUMV(QUAD_4), bar = CGNS_ENUMV(BAR_2);
    QVector<QVector<int>> triangles, quads;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const QVector<int> square{id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)};
            if (j == 0) {
                triangles << QVector<int>{square[0], square[1], square[2]} << QVector<int>{square[0], square[2], square[3]};
            } else {
                quads << square;
            }
        }
    // Edges are pairs of vertices, so the middle vertex appears twice: the bottom is 1, 2, 2, 3
    // and the top 7, 8, 8, 9.
    const QVector<int> bottom{id(0, 0), id(1, 0), id(1, 0), id(2, 0)};
    const QVector<int> top{id(0, 2), id(1, 2), id(1, 2), id(2, 2)};
    if (mixed) {
        SElementSection faces{"Faces", CGNS_ENUMV(MIXED), 6, {}};
        // Triangles and quadrilaterals alternate, so a reader that assumes a constant stride or
        // sorted types in a MIXED section gets wrong nodes.
        faces.connectivity << mixedElement(tri, triangles[0]) << mixedElement(quad, quads[0])
                           << mixedElement(tri, triangles[1]) << mixedElement(tri, triangles[2])
                           << mixedElement(quad, quads[1]) << mixedElement(tri, triangles[3]);
        mesh.sections << faces << SElementSection{"bottom", bar, 2, bottom}
                      << SElementSection{"top", CGNS_ENUMV(MIXED), 2,
                                         mixedElement(bar, top.mid(0, 2)) + mixedElement(bar, top.mid(2, 2))};
    } else {
        SElementSection tris{"Tris", tri, 4, {}};
        for (const auto& t : triangles)
            tris.connectivity << t;
        SElementSection squares{"Quads", quad, 2, {}};
        for (const auto& q : quads)
            squares.connectivity << q;
        mesh.sections << tris << squares << SElementSection{"bottom", bar, 2, bottom}
                      << SElementSection{"top", bar, 2, top};
        // The ranges follow from the section order just above: triangles 1 to 4, quadrilaterals 5
        // and 6, bottom edges 7 and 8, top edges 9 and 10. They have to change with any change to
        // those sections.
        mesh.boundaries = {{"bottom", 7, 8, false, {}, true}, {"top", 9, 10, false, {}, true}};
    }
    mesh.cells = 6;
    return mesh;
}

// Reads the text form of gmsh's version 2 mesh format, keeping tetrahedra and triangles and
// skipping other elements. Pass an empty zone: vertices and boundaries are appended, while the
// sections are replaced. On false the zone may already be partly filled.
bool readGmshMesh(const QString& mshPath, SMeshZone& zone)
{
    QFile file(mshPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    QHash<int, QByteArray> physicalNames;
    QHash<long long, int> vertexIds;  // gmsh node number -> CGNS vertex number
    QMap<QByteArray, QVector<int>> triangles;
    SElementSection tetrahedra{"Tetrahedra", CGNS_ENUMV(TETRA_4), 0, {}};
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line == QLatin1String("$PhysicalNames")) {
            const int count = in.readLine().toInt();
            for (int p = 0; p < count; ++p) {
                const QStringList parts = in.readLine().trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
                // A name may contain spaces, so the pieces after the second are joined again
                // before the quotes are removed.
                if (parts.size() >= 3)
                    physicalNames[parts[1].toInt()] = parts.mid(2).join(QLatin1Char(' ')).remove(QLatin1Char('"')).toUtf8();
            }
        } else if (line == QLatin1String("$Nodes")) {
            const long long count = in.readLine().toLongLong();
            // Reading by token leaves the end of the last node line unread. The outer loop then
            // gets an empty line, which matches no heading, and goes on with the next one.
            for (long long v = 0; v < count; ++v) {
                long long number = 0;
                double x = 0, y = 0, z = 0;
                in >> number >> x >> y >> z;
                // Gmsh numbers may have gaps or come in any order, so the CGNS number is the
                // position at which the vertex is stored. It is taken before the append, hence the
                // + 1.
                vertexIds[number] = zone.x.size() + 1;
                zone.x.append(x);
                zone.y.append(y);
                zone.z.append(z);
            }
        } else if (line == QLatin1String("$Elements")) {
            const long long count = in.readLine().toLongLong();
            for (long long e = 0; e < count; ++e) {
                const QStringList parts = in.readLine().trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (parts.size() < 3)
                    return false;
                // A line holds the number, the type, the count of tags, the tags and then the
                // nodes, the first tag being the physical group. In "7 2 2 5 12 1 2 3" the type is
                // 2, a triangle, the group is 5 and the nodes start at place 3 + 2.
                const int type = parts[1].toInt();
                const int tags = parts[2].toInt();
                const int physical = tags > 0 ? parts[3].toInt() : 0;
                const QStringList nodes = parts.mid(3 + tags);
                if (type == 4 && nodes.size() == 4) {
                    for (const QString& node : nodes)
                        tetrahedra.connectivity << vertexIds.value(node.toLongLong());
                    ++tetrahedra.elements;
                } else if (type == 2 && nodes.size() == 3) {
                    // Triangles are gathered by the name of their group, and those whose group has
                    // no name go to "surface".
                    QVector<int>& list = triangles[physicalNames.value(physical, QByteArray("surface"))];
                    for (const QString& node : nodes)
                        list << vertexIds.value(node.toLongLong());
                }
            }
        }
    }
    zone.sections = {tetrahedra};
    zone.cells = tetrahedra.elements;
    // The tetrahedra form the first section and take 1 to their count, so the surfaces start right
    // after. QMap is ordered by key, which makes the sections follow the names, not the order in
    // the mesh file.
    int next = tetrahedra.elements + 1;
    for (auto it = triangles.constBegin(); it != triangles.constEnd(); ++it) {
        const int elements = it.value().size() / 3;
        zone.sections.append({it.key(), CGNS_ENUMV(TRI_3), elements, it.value()});
        zone.boundaries.append({it.key(), next, next + elements - 1, false});
        next += elements;
    }
    return tetrahedra.elements > 0 && !zone.x.isEmpty();
}

// Overwrites one entry of a section's stored connectivity to make a damaged file. It works on the
// node through the low-level cgio calls. The first base must be named Base, as the path below is
// fixed, and the zone is the first one. position counts from 0 and, in a MIXED section, counts the
// type codes too.
bool patchConnectivity(const QString& path, const QByteArray& section, int position, int value)
{
    int fn = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_MODIFY, &fn) != CG_OK)
        return false;
    int cgio = 0;
    double root = 0;
    double node = 0;
    cgsize_t size = 0;
    int sections = 0;
    bool ok = cg_get_cgio(fn, &cgio) == CG_OK && cgio_get_root_id(cgio, &root) == CG_OK
           && cg_nsections(fn, 1, 1, &sections) == CG_OK;
    char zoneName[64] = {0};
    cgsize_t zoneSize[3] = {0};
    ok = ok && cg_zone_read(fn, 1, 1, zoneName, zoneSize) == CG_OK;
    for (int s = 1; s <= sections && ok; ++s) {
        char name[64] = {0};
        CGNS_ENUMT(ElementType_t) type;
        cgsize_t first = 0, last = 0;
        int boundary = 0, parent = 0;
        // size stays 0 when no section has the given name, and the test against position below
        // then makes the call fail.
        if (cg_section_read(fn, 1, 1, s, name, &type, &first, &last, &boundary, &parent) == CG_OK
            && section == name)
            ok = cg_ElementDataSize(fn, 1, 1, s, &size) == CG_OK;
    }
    const QByteArray nodePath =
        QByteArray("/Base/") + QByteArray(zoneName) + "/" + section + "/ElementConnectivity";
    std::vector<cgsize_t> data(size_t(size > 0 ? size : 0));
    ok = ok && size > position && cgio_get_node_id(cgio, root, nodePath.constData(), &node) == CG_OK
      && cgio_read_all_data_type(cgio, node, "I4", data.data()) == CG_OK;
    if (ok) {
        // The whole array is read, changed in one place and written back, so the other entries
        // keep their values.
        data[size_t(position)] = value;
        ok = cgio_write_all_data(cgio, node, data.data()) == CG_OK;
    }
    return cg_close(fn) == CG_OK && ok;
}

// Shortens the stored connectivity to its first keep entries and leaves the element range of the
// section alone, so the section declares more than it holds. With two tetrahedra, 8 entries, and
// keep = 6, the second one has lost two nodes. Works on the first zone of the first base, whatever
// their names.
bool truncateConnectivity(const QString& path, const QByteArray& section, int keep)
{
    int fn = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_MODIFY, &fn) != CG_OK)
        return false;
    int cgio = 0;
    double root = 0;
    double node = 0;
    char zoneName[64] = {0};
    cgsize_t zoneSize[3] = {0};
    char baseName[64] = {0};
    int cellDimension = 0;
    int physicalDimension = 0;
    bool ok = cg_get_cgio(fn, &cgio) == CG_OK && cgio_get_root_id(cgio, &root) == CG_OK
           && cg_base_read(fn, 1, baseName, &cellDimension, &physicalDimension) == CG_OK
           && cg_zone_read(fn, 1, 1, zoneName, zoneSize) == CG_OK;
    const QByteArray nodePath =
        QByteArray("/") + QByteArray(baseName) + "/" + QByteArray(zoneName) + "/" + section + "/ElementConnectivity";
    int dims = 0;
    cgsize_t shape[12] = {0};
    // keep has to be smaller than the present length; a call that would shorten nothing counts as
    // a failure, so a test cannot go on with an undamaged file.
    ok = ok && cgio_get_node_id(cgio, root, nodePath.constData(), &node) == CG_OK
      && cgio_get_dimensions(cgio, node, &dims, shape) == CG_OK && dims == 1 && keep >= 0 && keep < shape[0];
    std::vector<cgsize_t> data(size_t(ok ? shape[0] : 0));
    // The data must be read before the node is resized, because setting new dimensions does not
    // keep the old contents available for the write that follows.
    ok = ok && cgio_read_all_data_type(cgio, node, "I4", data.data()) == CG_OK;
    if (ok) {
        cgsize_t kept = keep;
        // The write takes its length from the new dimensions, so the surplus at the end of the
        // buffer is ignored. With keep = 0 there is nothing to write.
        ok = cgio_set_dimensions(cgio, node, "I4", 1, &kept) == CG_OK
          && (keep == 0 || cgio_write_all_data(cgio, node, data.data()) == CG_OK);
    }
    return cg_close(fn) == CG_OK && ok;
}

// Changes one entry in the size array of a named zone, leaving coordinates and sections as they
// were, so that the declared size contradicts the contents. position counts from 0 in the order
// used when the zone was written: for an unstructured zone 0 is the vertices, 1 the cells and 2
// the boundary vertices.
bool patchZoneSize(const QString& path, const QByteArray& base, const QByteArray& zone, int position, int value)
{
    int fn = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_MODIFY, &fn) != CG_OK)
        return false;
    int cgio = 0;
    double root = 0;
    double node = 0;
    int dims = 0;
    cgsize_t shape[12] = {0};
    const QByteArray nodePath = "/" + base + "/" + zone;
    bool ok = cg_get_cgio(fn, &cgio) == CG_OK && cgio_get_root_id(cgio, &root) == CG_OK
           && cgio_get_node_id(cgio, root, nodePath.constData(), &node) == CG_OK
           && cgio_get_dimensions(cgio, node, &dims, shape) == CG_OK && dims == 2;
    // The node is two-dimensional, index directions by three, so an unstructured zone has 3
    // entries and a structured volume 9. After a failed step the buffer is empty.
    std::vector<cgsize_t> data(size_t(ok ? shape[0] * shape[1] : 0));
    ok = ok && position >= 0 && size_t(position) < data.size()
      && cgio_read_all_data_type(cgio, node, "I4", data.data()) == CG_OK;
    if (ok) {
        data[size_t(position)] = value;
        ok = cgio_write_all_data(cgio, node, data.data()) == CG_OK;
    }
    return cg_close(fn) == CG_OK && ok;
}

// Returns an empty string when the file passes and the reason otherwise, ready to be shown by a
// test. A cgnscheck that cannot be started also ends in the "did not finish" text.
QString cgnsCheck(const QString& path)
{
    QProcess check;
    check.start(QStringLiteral("cgnscheck"), {QStringLiteral("-w0"), path});
    if (!check.waitForFinished(60000))
        return QStringLiteral("cgnscheck did not finish");
    const QString report = QString::fromLocal8Bit(check.readAllStandardOutput() + check.readAllStandardError());
    // The output is searched as well as the exit code, so a run that reports an ERROR yet exits
    // with 0 still fails. If the tool failed without output, the exit code becomes the message,
    // since an empty text would mean success.
    if (check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0 || report.contains(QLatin1String("ERROR")))
        return report.isEmpty() ? QStringLiteral("cgnscheck exit code %1").arg(check.exitCode()) : report;
    return QString();
}

// Runs gmsh on the given geometry and reads the result into zone. An empty string means success,
// as in cgnsCheck. The folder must exist; box.geo and box.msh in it are overwritten, so two calls
// that run at once need different folders.
QString meshWithGmsh(const QString& folder, const QByteArray& geo, SMeshZone& zone)
{
    const QString gmsh = QStandardPaths::findExecutable(QStringLiteral("gmsh"));
    if (gmsh.isEmpty())
        return QStringLiteral("gmsh is not on the PATH");
    const QString geoPath = QDir(folder).filePath(QStringLiteral("box.geo"));
    const QString msh = QDir(folder).filePath(QStringLiteral("box.msh"));
    QFile geoFile(geoPath);
    if (!geoFile.open(QIODevice::WriteOnly) || geoFile.write(geo) != geo.size())
        return QStringLiteral("cannot write ") + geoPath;
    // Closing flushes the buffered text to disk; gmsh opens the file by its path and could
    // otherwise find it empty or cut short.
    geoFile.close();
    QProcess mesher;
    // readGmshMesh understands the version 2 layout only, so the format is requested explicitly
    // and not left to gmsh's default.
    mesher.start(gmsh, {QStringLiteral("-3"), QStringLiteral("-format"), QStringLiteral("msh2"),
                        QStringLiteral("-o"), msh, geoPath});
    if (!mesher.waitForFinished(300000) || mesher.exitCode() != 0)
        return QStringLiteral("gmsh failed: ") + QString::fromLocal8Bit(mesher.readAllStandardError());
    if (!readGmshMesh(msh, zone))
        return QStringLiteral("cannot read ") + msh;
    return QString();
}

} // namespace cgnsfixtures

namespace cgnsfixtures {

// Writes the faces of one boundary as VTK polygons. The name is looked up among the boundaries
// first and, if none has it, among the sections, which is how the sides of wellZone are found.
// Returns false for a name without faces, before a file is created.
bool writeBoundaryVtk(const SMeshZone& zone, const QByteArray& name, const QString& path)
{
    // Every element of the zone in element-number order, as its vertex numbers.
    QVector<QVector<int>> elements;
    // Runs parallel to elements, one entry each, so the fallback below can find the elements of a
    // section. Element number e sits at index e - 1 in both.
    QVector<QByteArray> sectionOf;
    for (const SElementSection& section : zone.sections) {
        int position = 0;
        for (int e = 0; e < section.elements; ++e) {
            int type = section.type;
            // In a MIXED section the type comes from the connectivity, and stepping past it leaves
            // position at the first node. In other sections the type is the same throughout and no
            // entry is consumed.
            if (type == CGNS_ENUMV(MIXED))
                type = section.connectivity.value(position++);
            int nodes = 0;
            if (cg_npe(CGNS_ENUMV(ElementType_t)(type), &nodes) != CG_OK || nodes <= 0)
                return false;
            elements.append(section.connectivity.mid(position, nodes));
            sectionOf.append(section.name);
            position += nodes;
        }
    }
    QVector<QVector<int>> faces;
    bool found = false;
    for (const SBoundary& boundary : zone.boundaries) {
        if (boundary.name != name)
            continue;
        // Matching goes on after the first hit, so several boundaries of the same name are written
        // together.
        found = true;
        if (!boundary.points.isEmpty()) {
            for (int element : boundary.points)
                faces.append(elements.value(element - 1));
        } else {
            for (int element = boundary.first; element <= boundary.last; ++element)
                faces.append(elements.value(element - 1));
        }
    }
    if (!found)
        for (int e = 0; e < elements.size(); ++e)
            if (sectionOf.at(e) == name)
                faces.append(elements.at(e));
    QFile file(path);
    if (faces.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    // 17 significant digits are enough to bring a double back unchanged from text.
    out.setRealNumberPrecision(17);
    out << "# vtk DataFile Version 3.0\n" << name << " faces\nASCII\nDATASET POLYDATA\n";
    out << "POINTS " << zone.x.size() << " double\n";
    // All vertices of the zone are written, used or not, so the faces can keep the zone's
    // numbering.
    for (int v = 0; v < zone.x.size(); ++v)
        out << zone.x[v] << ' ' << zone.y[v] << ' ' << zone.z[v] << '\n';
    // VTK wants the total of integers in the list, the leading count of each polygon included. The
    // top of wellZone has two triangles and three quadrilaterals: 2 * 4 + 3 * 5 = 23.
    int entries = 0;
    for (const QVector<int>& face : faces)
        entries += face.size() + 1;
    out << "POLYGONS " << faces.size() << ' ' << entries << '\n';
    for (const QVector<int>& face : faces) {
        out << face.size();
        // CGNS counts vertices from 1 and VTK from 0.
        for (int vertex : face)
            out << ' ' << vertex - 1;
        out << '\n';
    }
    return true;
}

} // namespace cgnsfixtures
