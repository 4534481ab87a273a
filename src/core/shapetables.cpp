// Cell-shape topology tables and the CGNS element-type table.

#include "core/shapetables.h"

namespace {

using Table = QVector<QVector<long long>>;

// Indexed by ShapeType_e, like the rows of each table below, so the shapes' order must stay the
// same everywhere. A row's length follows from these counts: the hexahedron's 12 edges need 24
// entries in its edge row.
const long long PointCounts[ShapeTypeCount] = {1, 2, 3, 4, 4, 5, 6, 8};
const long long EdgeCounts[ShapeTypeCount] = {0, 1, 3, 4, 6, 8, 9, 12};
const long long FaceCounts[ShapeTypeCount] = {0, 0, 1, 1, 4, 5, 5, 6};

} // namespace

QHash<int, int> getElementTypeToShapeType()
{
    // Built once, even when several threads make the first call together. The returned copy shares
    // the table's data until a caller changes it.
    static const QHash<int, int> table = [] {
        QHash<int, int> hash;
        hash.reserve(ShapeTypeCount);
        // Turns the shape-to-element array round: 10 stands at index 4, so key 10 gives the
        // tetrahedron. Look up with contains or an explicit default, because the value of a
        // missing key is 0, which is SHAPE_POINT.
        for (int shape = 0; shape < ShapeTypeCount; ++shape)
            hash.insert(ShapeTypeElementTypes[shape], shape);
        return hash;
    }();
    return table;
}

const long long* getShapeTypePointCountList()
{
    return PointCounts;
}

const long long* getShapeTypeEdgeCountList()
{
    return EdgeCounts;
}

const long long* getShapeTypeFaceCountList()
{
    return FaceCounts;
}

const QVector<QVector<long long>>& getShapeTypeEdgePointIndexList()
{
    static const Table table = {
        {},
        {0, 1},
        {0, 1, 1, 2, 2, 0},
        {0, 1, 1, 2, 2, 3, 3, 0},
        {0, 1, 1, 2, 2, 0, 0, 3, 1, 3, 2, 3},
        {0, 1, 1, 2, 2, 3, 3, 0, 0, 4, 1, 4, 2, 4, 3, 4},
        {0, 1, 1, 2, 2, 0, 0, 3, 1, 4, 2, 5, 3, 4, 4, 5, 5, 3},
        {0, 1, 1, 2, 2, 3, 3, 0, 0, 4, 1, 5, 2, 6, 3, 7, 4, 5, 5, 6, 6, 7, 7, 4},
    };
    return table;
}

const QVector<QVector<long long>>& getShapeTypeFacePointCountList()
{
    static const Table table = {
        {}, {}, {3}, {4}, {3, 3, 3, 3}, {4, 3, 3, 3, 3}, {4, 4, 4, 3, 3}, {4, 4, 4, 4, 4, 4},
    };
    return table;
}

const QVector<QVector<long long>>& getShapeTypeFacePointOffsetList()
{
    // Running sums of the face point counts: the pyramid's 4, 3, 3, 3, 3 give 0, 4, 7, 10, 13. A
    // changed count moves each later offset in its row.
    static const Table table = {
        {}, {}, {0}, {0}, {0, 3, 6, 9}, {0, 4, 7, 10, 13}, {0, 4, 8, 12, 15}, {0, 4, 8, 12, 16, 20},
    };
    return table;
}

const QVector<QVector<long long>>& getShapeTypeFacePointIndexList()
{
    static const Table table = {
        {},
        {},
        {0, 1, 2},
        {0, 1, 2, 3},
        {0, 2, 1, 0, 1, 3, 1, 2, 3, 2, 0, 3},
        {0, 3, 2, 1, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4},
        {0, 1, 4, 3, 1, 2, 5, 4, 2, 0, 3, 5, 0, 2, 1, 3, 4, 5},
        {0, 3, 2, 1, 0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6, 0, 4, 7, 3, 4, 5, 6, 7},
    };
    return table;
}

const QVector<QVector<long long>>& getShapeTypeFaceEdgeIndexList()
{
    // A face's last edge closes back to its first point. Tetrahedron face 0 has points 0, 2, 1 and
    // so edges 2, 1, 0; edge 2 is stored as 2 to 0, so a face may run an edge backwards.
    static const Table table = {
        {},
        {},
        {0, 1, 2},
        {0, 1, 2, 3},
        {2, 1, 0, 0, 4, 3, 1, 5, 4, 2, 3, 5},
        {3, 2, 1, 0, 0, 5, 4, 1, 6, 5, 2, 7, 6, 3, 4, 7},
        {0, 4, 6, 3, 1, 5, 7, 4, 2, 3, 8, 5, 2, 1, 0, 6, 7, 8},
        {3, 2, 1, 0, 0, 5, 8, 4, 1, 6, 9, 5, 2, 7, 10, 6, 4, 11, 7, 3, 8, 9, 10, 11},
    };
    return table;
}
