// CStructuredGrid: topology of an IJK block by index arithmetic.
#include "model/structuredgrid.h"

#include "model/internal/topologybuffer.h"

namespace {

// Unit offset along one axis. The direction indexes the vector directly, so it must be 0, 1 or 2.
IVector3D step(int direction)
{
    IVector3D s(0, 0, 0);
    s[direction] = 1;
    return s;
}

} // namespace

CStructuredGrid::CStructuredGrid() = default;

CStructuredGrid::~CStructuredGrid() = default;

// Points and cells ignore the family. An edge of family d runs along d, so it has one position
// fewer there and the full node count across; a face of family d is normal to d, so it keeps the
// node count along d and has the cell count across. With 3x4x5 points, family 0 has 2x4x5 edges
// and 3x3x4 faces.
IVector3D CStructuredGrid::sizes(Kind_e kind, int family) const
{
    const IVector3D p = getDimension();
    switch (kind) {
    case KIND_POINT:
        return p;
    case KIND_CELL:
        return p - IVector3D(1, 1, 1);
    case KIND_EDGE: {
        IVector3D s = p;
        s[family] -= 1;
        return s;
    }
    case KIND_FACE: {
        IVector3D s = p - IVector3D(1, 1, 1);
        s[family] += 1;
        return s;
    }
    }
    return p;
}

qint64 CStructuredGrid::familyTotal(Kind_e kind, int family) const
{
    const IVector3D s = sizes(kind, family);
    // A flat block has empty families: with 5x4x1 points the cells are 4x3x0, and of the faces
    // only family 2 remains, 4x3x1 = 12. Testing each size on its own also keeps two negative
    // sizes from multiplying to a positive count.
    if (s.x <= 0 || s.y <= 0 || s.z <= 0)
        return 0;
    return s.x * s.y * s.z;
}

// Sums the families numbered before this one. With 3x4x5 points the edge families hold 40, 45 and
// 48 items, so they start at 0, 40 and 85.
qint64 CStructuredGrid::familyBase(Kind_e kind, int family) const
{
    qint64 base = 0;
    for (int f = 0; f < family; ++f)
        base += familyTotal(kind, f);
    return base;
}

qint64 CStructuredGrid::number(Kind_e kind, int family, const IVector3D& at, bool checked) const
{
    const IVector3D s = sizes(kind, family);
    // The list methods ask for the check and let SListWriter drop the -1. Without it the formula
    // is applied as it stands, so a position off the box still gives a number: among 2x3x4 cells,
    // (-1, 1, 0) gives 1, which is really cell (1, 0, 0).
    if (checked) {
        for (int d = 0; d < 3; ++d) {
            if (at[d] < 0 || at[d] >= s[d])
                return -1;
        }
    }
    return familyBase(kind, family) + at.x + s.x * (at.y + s.y * at.z);
}

// Inverse of number(): subtracts whole families until the rest falls inside one, then splits the
// rest by the sizes of that family. With 3x4x5 points, edge 50 leaves 10 after the 40 edges of
// family 0; family 1 is 3x3x5, so the position is (1, 0, 1).
bool CStructuredGrid::position(Kind_e kind, qint64 n, IVector3D& at, int& family) const
{
    if (n < 0)
        return false;
    const int families = (kind == KIND_EDGE || kind == KIND_FACE) ? 3 : 1;
    // The output parameter is also the loop counter, so after a failed search it holds the number
    // of families (1 or 3) and the position is untouched. Callers must go by the return value.
    for (family = 0; family < families; ++family) {
        const qint64 total = familyTotal(kind, family);
        // Holds only for a family that is not empty, so the divisions below never meet a zero
        // size.
        if (n < total) {
            const IVector3D s = sizes(kind, family);
            at = IVector3D(n % s.x, (n / s.x) % s.y, n / (s.x * s.y));
            return true;
        }
        n -= total;
    }
    return false;
}

bool CStructuredGrid::is2D() const
{
    // One layer along any axis is enough, so a single line of points counts as 2D too.
    const IVector3D p = getDimension();
    return p.x == 1 || p.y == 1 || p.z == 1;
}

qint64 CStructuredGrid::getNodeCount()
{
    return familyTotal(KIND_POINT, 0);
}

qint64 CStructuredGrid::getEdgeCount() const
{
    return familyTotal(KIND_EDGE, 0) + familyTotal(KIND_EDGE, 1) + familyTotal(KIND_EDGE, 2);
}

qint64 CStructuredGrid::getFaceCount() const
{
    return familyTotal(KIND_FACE, 0) + familyTotal(KIND_FACE, 1) + familyTotal(KIND_FACE, 2);
}

qint64 CStructuredGrid::getCellCount()
{
    // Zero for a flat block, since one of its cell sizes is zero.
    return familyTotal(KIND_CELL, 0);
}

qint64 CStructuredGrid::getEdgeDirection(qint64 edge) const
{
    IVector3D at;
    int family = -1;
    // The family cannot be returned unconditionally, because a failed search leaves 3 in it.
    return position(KIND_EDGE, edge, at, family) ? family : -1;
}

qint64 CStructuredGrid::getFaceDirection(qint64 face) const
{
    IVector3D at;
    int family = -1;
    return position(KIND_FACE, face, at, family) ? family : -1;
}

namespace {

// Appends the numbers that are not -1.
struct SListWriter
{
    qint64* buffer;
    qint64 count = 0;
    void add(qint64 n)
    {
        // Skipped items leave no gap, so at the block's boundary the place of an entry in a list
        // does not tell which side it lies on.
        if (n >= 0)
            buffer[count++] = n;
    }
};

} // namespace

qint64 CStructuredGrid::getCellPointList(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    // Buffer and capacity are passed by reference and can change in this call, so the writer,
    // which copies the pointer, must be made after it. The other list methods keep the same order.
    ensureTopologyCapacity(buffer, capacity, 8);
    IVector3D c;
    int family;
    if (!position(KIND_CELL, cell, c, family))
        return 0;
    // Goes round the low K side, then round the high K side in the same sense. With 3x4x5 points,
    // cell 0 gives 0, 1, 4, 3, 12, 13, 16, 15. A valid cell has all eight corners inside the
    // block.
    static const int corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    SListWriter out{buffer};
    for (const auto& o : corners)
        out.add(number(KIND_POINT, 0, c + IVector3D(o[0], o[1], o[2]), true));
    return out.count;
}

qint64 CStructuredGrid::getCellEdgeList(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 12);
    IVector3D c;
    int family;
    if (!position(KIND_CELL, cell, c, family))
        return 0;
    // Each row is a family followed by the i, j, k offset of the edge's lower end from the cell.
    // The four parallel edges of a family are listed going round the cell.
    static const int edges[12][4] = {
        {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 1},
        {1, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 0},
        {2, 0, 0, 0}, {2, 1, 0, 0}, {2, 1, 1, 0}, {2, 0, 1, 0},
    };
    SListWriter out{buffer};
    for (const auto& e : edges)
        out.add(number(KIND_EDGE, e[0], c + IVector3D(e[1], e[2], e[3]), true));
    return out.count;
}

qint64 CStructuredGrid::getCellFaceList(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 6);
    IVector3D c;
    int family;
    if (!position(KIND_CELL, cell, c, family))
        return 0;
    SListWriter out{buffer};
    for (int d = 0; d < 3; ++d) {
        // The face on the low side shares the cell's own position; the one on the high side is a
        // step further. The result is low then high for I, J and K, and a valid cell has all six.
        out.add(number(KIND_FACE, d, c, true));
        out.add(number(KIND_FACE, d, c + step(d), true));
    }
    return out.count;
}

qint64 CStructuredGrid::getCellAdjCellList(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 6);
    IVector3D c;
    int family;
    if (!position(KIND_CELL, cell, c, family))
        return 0;
    SListWriter out{buffer};
    for (int d = 0; d < 3; ++d) {
        // Neighbours across a face only. Among 2x3x4 cells, cell 0 loses its three low neighbours
        // and gives 1, 2 and 6.
        out.add(number(KIND_CELL, 0, c - step(d), true));
        out.add(number(KIND_CELL, 0, c + step(d), true));
    }
    return out.count;
}

qint64 CStructuredGrid::getFacePointList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 4);
    IVector3D p;
    int d;
    if (!position(KIND_FACE, face, p, d))
        return 0;
    // Taking the two cross axes in cyclic order makes the corners run round the face in the sense
    // whose right-hand normal, in index space, points along +d. Swapping a and b would reverse it.
    const IVector3D a = step((d + 1) % 3);
    const IVector3D b = step((d + 2) % 3);
    SListWriter out{buffer};
    out.add(number(KIND_POINT, 0, p, true));
    out.add(number(KIND_POINT, 0, p + a, true));
    out.add(number(KIND_POINT, 0, p + a + b, true));
    out.add(number(KIND_POINT, 0, p + b, true));
    return out.count;
}

qint64 CStructuredGrid::getFaceEdgeList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 4);
    IVector3D p;
    int d;
    if (!position(KIND_FACE, face, p, d))
        return 0;
    const int fa = (d + 1) % 3;
    const int fb = (d + 2) % 3;
    SListWriter out{buffer};
    // Edges come as two parallel pairs, first along fa and then along fb, not as a loop round the
    // face.
    out.add(number(KIND_EDGE, fa, p, true));
    out.add(number(KIND_EDGE, fa, p + step(fb), true));
    out.add(number(KIND_EDGE, fb, p, true));
    out.add(number(KIND_EDGE, fb, p + step(fa), true));
    return out.count;
}

qint64 CStructuredGrid::getFaceAdjFaceList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 4);
    IVector3D p;
    int d;
    if (!position(KIND_FACE, face, p, d))
        return 0;
    const IVector3D a = step((d + 1) % 3);
    const IVector3D b = step((d + 2) % 3);
    SListWriter out{buffer};
    // Looks only within the same family, so the neighbours lie in the same index plane; faces that
    // meet this one at a right angle are not listed.
    out.add(number(KIND_FACE, d, p - a, true));
    out.add(number(KIND_FACE, d, p - b, true));
    out.add(number(KIND_FACE, d, p + b, true));
    out.add(number(KIND_FACE, d, p + a, true));
    return out.count;
}

qint64 CStructuredGrid::getFaceCellList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 2);
    IVector3D p;
    int d;
    if (!position(KIND_FACE, face, p, d))
        return 0;
    SListWriter out{buffer};
    // The cell on the low side comes first. A face on the block's boundary has just one cell, and
    // the faces of a flat block have none.
    out.add(number(KIND_CELL, 0, p - step(d), true));
    out.add(number(KIND_CELL, 0, p, true));
    return out.count;
}

qint64 CStructuredGrid::getEdgePointList(qint64 edge, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 2);
    IVector3D p;
    int d;
    if (!position(KIND_EDGE, edge, p, d))
        return 0;
    SListWriter out{buffer};
    out.add(number(KIND_POINT, 0, p, true));
    out.add(number(KIND_POINT, 0, p + step(d), true));
    return out.count;
}

qint64 CStructuredGrid::getEdgeAdjEdgeList(qint64 edge, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 2);
    IVector3D p;
    int d;
    if (!position(KIND_EDGE, edge, p, d))
        return 0;
    SListWriter out{buffer};
    // Only the edges that continue this one along its own line count as adjacent, not others that
    // share an end point.
    out.add(number(KIND_EDGE, d, p - step(d), true));
    out.add(number(KIND_EDGE, d, p + step(d), true));
    return out.count;
}

qint64 CStructuredGrid::getEdgeFaceList(qint64 edge, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 4);
    IVector3D p;
    int d;
    if (!position(KIND_EDGE, edge, p, d))
        return 0;
    const int fa = (d + 1) % 3;
    const int fb = (d + 2) % 3;
    SListWriter out{buffer};
    // A face containing this edge is normal to one of the two cross axes and extends along the
    // other. Hence the faces of family fa differ by a step in fb, and the other way round.
    out.add(number(KIND_FACE, fa, p - step(fb), true));
    out.add(number(KIND_FACE, fa, p, true));
    out.add(number(KIND_FACE, fb, p - step(fa), true));
    out.add(number(KIND_FACE, fb, p, true));
    return out.count;
}

qint64 CStructuredGrid::getEdgeCellList(qint64 edge, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 4);
    IVector3D p;
    int d;
    if (!position(KIND_EDGE, edge, p, d))
        return 0;
    const IVector3D a = step((d + 1) % 3);
    const IVector3D b = step((d + 2) % 3);
    // Start from the cell that is low along both cross axes, then go round the edge. An edge
    // inside the block has four cells, one on an outer edge of the block has one.
    const IVector3D c = p - a - b;
    SListWriter out{buffer};
    out.add(number(KIND_CELL, 0, c, true));
    out.add(number(KIND_CELL, 0, c + a, true));
    out.add(number(KIND_CELL, 0, c + a + b, true));
    out.add(number(KIND_CELL, 0, c + b, true));
    return out.count;
}

qint64 CStructuredGrid::getPointAdjPointList(qint64 point, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 6);
    IVector3D p;
    int family;
    if (!position(KIND_POINT, point, p, family))
        return 0;
    SListWriter out{buffer};
    for (int d = 0; d < 3; ++d) {
        out.add(number(KIND_POINT, 0, p - step(d), true));
        out.add(number(KIND_POINT, 0, p + step(d), true));
    }
    return out.count;
}

qint64 CStructuredGrid::getPointEdgeList(qint64 point, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 6);
    IVector3D p;
    int family;
    if (!position(KIND_POINT, point, p, family))
        return 0;
    SListWriter out{buffer};
    for (int d = 0; d < 3; ++d) {
        // Along each axis, the edge that ends at the point comes before the one that starts there;
        // a corner point of a 3D block keeps three of the six.
        out.add(number(KIND_EDGE, d, p - step(d), true));
        out.add(number(KIND_EDGE, d, p, true));
    }
    return out.count;
}

qint64 CStructuredGrid::getPointFaceList(qint64 point, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 12);
    IVector3D p;
    int family;
    if (!position(KIND_POINT, point, p, family))
        return 0;
    SListWriter out{buffer};
    for (int d = 0; d < 3; ++d) {
        const IVector3D a = step((d + 1) % 3);
        const IVector3D b = step((d + 2) % 3);
        // Lowest of the four faces of family d that meet at the point; the other three follow
        // round it, giving up to twelve over the three families.
        const IVector3D f = p - a - b;
        out.add(number(KIND_FACE, d, f, true));
        out.add(number(KIND_FACE, d, f + a, true));
        out.add(number(KIND_FACE, d, f + a + b, true));
        out.add(number(KIND_FACE, d, f + b, true));
    }
    return out.count;
}

qint64 CStructuredGrid::getPointCellList(qint64 point, qint64*& buffer, qint64& capacity) const
{
    ensureTopologyCapacity(buffer, capacity, 8);
    IVector3D p;
    int family;
    if (!position(KIND_POINT, point, p, family))
        return 0;
    static const int corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // The point is the highest corner of this cell, and the offsets reach the other seven cells
    // around it. A corner point of a 3D block keeps one cell.
    const IVector3D c = p - IVector3D(1, 1, 1);
    SListWriter out{buffer};
    for (const auto& o : corners)
        out.add(number(KIND_CELL, 0, c + IVector3D(o[0], o[1], o[2]), true));
    return out.count;
}

namespace {

// (i, j, k) of an unchecked number within a numbering of the given sizes.
IVector3D unpack(qint64 n, const IVector3D& s)
{
    // Guards the divisions. The K size is not divided by, so a flat K layer still converts: with
    // 5x4x1 points, cell number 7 unpacks to (3, 1, 0) and gives point 8.
    if (s.x <= 0 || s.y <= 0)
        return IVector3D(0, 0, 0);
    return IVector3D(n % s.x, (n / s.x) % s.y, n / (s.x * s.y));
}

} // namespace

qint64 CStructuredGrid::convertCellToPoint(qint64 cell) const
{
    // Gives the cell's lowest corner. convertPointToCell is not the inverse, as it takes the point
    // for the highest corner: cell (1, 1, 1) gives point (1, 1, 1), which gives cell (0, 0, 0).
    return number(KIND_POINT, 0, unpack(cell, sizes(KIND_CELL, 0)), false);
}

qint64 CStructuredGrid::convertCellToEdge(qint64 cell, qint64 direction) const
{
    // The edge of the given family that starts at the cell's lowest corner.
    return number(KIND_EDGE, int(direction), unpack(cell, sizes(KIND_CELL, 0)), false);
}

qint64 CStructuredGrid::convertCellToFace(qint64 cell, qint64 direction) const
{
    return number(KIND_FACE, int(direction), unpack(cell, sizes(KIND_CELL, 0)), false);
}

qint64 CStructuredGrid::convertFaceToPoint(qint64 face) const
{
    IVector3D p;
    int d = 0;
    position(KIND_FACE, face, p, d);
    return number(KIND_POINT, 0, p, false);
}

qint64 CStructuredGrid::convertFaceToEdge(qint64 face, qint64 direction) const
{
    IVector3D p;
    int d = 0;
    position(KIND_FACE, face, p, d);
    // Starts at the face's lowest corner. The edge lies in the face only if the direction differs
    // from the face's own.
    return number(KIND_EDGE, int(direction), p, false);
}

qint64 CStructuredGrid::convertFaceToCell(qint64 face) const
{
    IVector3D p;
    int d = 0;
    position(KIND_FACE, face, p, d);
    // Takes the cell on the low side, so the face must not be on the low boundary along d;
    // getFaceCellList covers that case.
    return number(KIND_CELL, 0, p - step(d), false);
}

qint64 CStructuredGrid::convertEdgeToPoint(qint64 edge) const
{
    IVector3D p;
    int d = 0;
    position(KIND_EDGE, edge, p, d);
    return number(KIND_POINT, 0, p, false);
}

qint64 CStructuredGrid::convertEdgeToFace(qint64 edge, qint64 direction) const
{
    IVector3D p;
    int d = 0;
    position(KIND_EDGE, edge, p, d);
    // The axis that is neither the edge's nor the face's: for d = 0 and direction 1 it is 2. This
    // needs a direction different from the edge's own.
    const int other = 3 - d - int(direction);
    return number(KIND_FACE, int(direction), p - step(other), false);
}

qint64 CStructuredGrid::convertEdgeToCell(qint64 edge) const
{
    IVector3D p;
    int d = 0;
    position(KIND_EDGE, edge, p, d);
    // The cell low along both cross axes, the one getEdgeCellList tries first.
    return number(KIND_CELL, 0, p - step((d + 1) % 3) - step((d + 2) % 3), false);
}

qint64 CStructuredGrid::convertPointToEdge(qint64 point, qint64 direction) const
{
    const IVector3D p = unpack(point, sizes(KIND_POINT, 0));
    // The edge that ends at the point, so the point needs a neighbour below it in this direction.
    return number(KIND_EDGE, int(direction), p - step(int(direction)), false);
}

qint64 CStructuredGrid::convertPointToFace(qint64 point, qint64 direction) const
{
    const IVector3D p = unpack(point, sizes(KIND_POINT, 0));
    const int d = int(direction);
    // The face whose highest corner is the point.
    return number(KIND_FACE, d, p - step((d + 1) % 3) - step((d + 2) % 3), false);
}

qint64 CStructuredGrid::convertPointToCell(qint64 point) const
{
    const IVector3D p = unpack(point, sizes(KIND_POINT, 0));
    return number(KIND_CELL, 0, p - IVector3D(1, 1, 1), false);
}
