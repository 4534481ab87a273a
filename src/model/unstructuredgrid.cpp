// CUnstructuredGrid: cell connectivity storage and topology queries.
#include "model/unstructuredgrid.h"

#include "core/shapetables.h"
#include "model/internal/topologybuffer.h"

#include <QString>

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace {

// Keeps cell connectivity in two forms and answers topology queries from them. The per-cell
// records serve getCellPointList, getCellShapeType and cellSurface. The grouped tables, by section
// and element type, serve the numbered edge and face queries: findGroupSlot turns a global number
// into a group, a cell and a local position, and the shape tables supply the rest. Edges and faces
// are numbered per cell, so a face shared by two cells has two numbers, linked through the partner
// list.
constexpr int kShapeCount = 8;

} // namespace

// The single group row holds zero counts and null connectivity, and section list 1, the one
// findGroupSlot walks, is empty, so slot lookups fail until the tables are filled.
CUnstructuredGrid::CUnstructuredGrid()
    : m_sectionList(4),
      m_groupCellCount(1, QVector<qint64>(ELEMENT_TYPE_COUNT, 0)),
      m_groupShapeType(1, QVector<qint64>(ELEMENT_TYPE_COUNT, 0)),
      m_groupConnectivity(1, QVector<qint64*>(ELEMENT_TYPE_COUNT, nullptr))
{
}

CUnstructuredGrid::~CUnstructuredGrid()
{
    freeCellsConnectivity();
}

// The block list owns the array and m_pCurrentBlock only points at the latest one. The ids are
// left uninitialised, and a request of zero or less keeps the current block as it was.
qint64* CUnstructuredGrid::allocateCellsConnectivityBlock(qint64 n)
{
    if (n <= 0)
        return nullptr;
    qint64* block = new qint64[n];
    m_connectivityBlockList.append(block);
    m_pCurrentBlock = block;
    return block;
}

// Releases the id blocks and the cell records together; pointers to either that were handed out
// earlier are dead afterwards.
void CUnstructuredGrid::freeCellsConnectivity()
{
    for (qint64* block : qAsConst(m_connectivityBlockList))
        delete[] block;
    m_connectivityBlockList.clear();
    delete[] m_pCells;
    m_pCells = nullptr;
    m_pCurrentBlock = nullptr;
}

// The old records are dropped and the count zeroed before the new allocation, so if that throws,
// the grid is left with no records and a count that agrees.
SCellConnectivity* CUnstructuredGrid::allocateCellRecords(qint64 count)
{
    delete[] m_pCells;
    m_pCells = nullptr;
    m_cellCount = 0;
    if (count < 1)
        return nullptr;
    m_pCells = new SCellConnectivity[count]();
    m_cellCount = count;
    return m_pCells;
}

// Adds the record's offset to each stored id: points 4, 5, 9 with offset -1 come out as 3, 4, 8.
qint64 CUnstructuredGrid::getCellPointList(qint64 cell, qint64*& buffer, qint64& count) const
{
    qint64 n = 0;
    const SCellConnectivity* record = nullptr;
    if (m_pCells && cell >= 0 && cell < m_cellCount) {
        record = &m_pCells[cell];
        if (record->points && record->pointCount > 0)
            n = record->pointCount;
    }
    // A bad cell number or an empty record still yields a zero-length array, which the caller must
    // release with delete[].
    buffer = new qint64[n];
    for (qint64 i = 0; i < n; ++i)
        buffer[i] = record->points[i] + record->pointOffset;
    count = n;
    return n;
}

QString CUnstructuredGrid::cellSurfaceName()
{
    return QStringLiteral("/cells");
}

// Triangles and quadrilaterals are appended during the walk over the cells; faces of volume cells
// follow, in the order of their sorted keys rather than of their cells.
QVector<QVector<qint64>> CUnstructuredGrid::cellSurface() const
{
    // Each face of a volume cell as its sorted point ids (up to four, -1
    // filled); a face met twice lies between two cells.
    struct SFace
    {
        std::array<qint64, 4> key;
        qint64 cell;
        int face;
        bool operator<(const SFace& o) const { return key < o.key; }
    };
    const QHash<int, int> shapes = getElementTypeToShapeType();
    const QVector<QVector<long long>>& faceCounts = getShapeTypeFacePointCountList();
    const QVector<QVector<long long>>& faceOffsets = getShapeTypeFacePointOffsetList();
    const QVector<QVector<long long>>& facePoints = getShapeTypeFacePointIndexList();
    QVector<QVector<qint64>> surface;
    std::vector<SFace> faces;
    const auto pointOf = [this](qint64 cell, long long local) {
        return m_pCells[cell].points[local] + m_pCells[cell].pointOffset;
    };
    for (qint64 c = 0; m_pCells && c < m_cellCount; ++c) {
        const SCellConnectivity& record = m_pCells[c];
        const int shape = shapes.value(record.elementType, -1);
        // The point count is checked against the shape's own, since the face tables index into the
        // record's points and a short record would be read past its end.
        if (!record.points || shape < SHAPE_TRIANGLE || shape >= ShapeTypeCount
            || record.pointCount < getShapeTypePointCountList()[shape])
            continue;
        if (shape == SHAPE_TRIANGLE || shape == SHAPE_QUADRILATERAL) {
            QVector<qint64> polygon;
            for (int p = 0; p < record.pointCount; ++p)
                polygon << pointOf(c, p);
            surface << polygon;
            continue;
        }
        for (int f = 0; f < faceCounts[shape].size(); ++f) {
            SFace face{{-1, -1, -1, -1}, c, f};
            const long long n = std::min<long long>(faceCounts[shape][f], 4);
            for (long long p = 0; p < n; ++p)
                face.key[size_t(p)] = pointOf(c, facePoints[shape][int(faceOffsets[shape][f] + p)]);
            // Sorting makes the key independent of the direction and starting corner each cell
            // uses: 7, 3, 5 and 5, 3, 7 both become 3, 5, 7, -1. Only the first n entries are
            // sorted, so the filler stays at the end.
            std::sort(face.key.begin(), face.key.begin() + n);
            faces.push_back(face);
        }
    }
    // Equal keys become neighbours, and the loop below steps over one run at a time. For keys A,
    // A, B the run of two is skipped and B alone is emitted.
    std::sort(faces.begin(), faces.end());
    for (size_t i = 0; i < faces.size();) {
        size_t j = i + 1;
        while (j < faces.size() && faces[j].key == faces[i].key)
            ++j;
        if (j == i + 1) {
            const SFace& face = faces[i];
            // The polygon is read again from the cell because the sorted key has lost the order of
            // the points around the face.
            const int shape = shapes.value(m_pCells[face.cell].elementType, -1);
            QVector<qint64> polygon;
            for (long long p = 0; p < faceCounts[shape][face.face]; ++p)
                polygon << pointOf(face.cell, facePoints[shape][int(faceOffsets[shape][face.face] + p)]);
            surface << polygon;
        }
        i = j;
    }
    return surface;
}

// Zero answers both a cell number out of range and an element type that has no entry in the table.
int CUnstructuredGrid::getCellShapeType(qint64 cell) const
{
    if (!m_pCells || cell < 0 || cell >= m_cellCount)
        return 0;
    const QHash<int, int> table = getElementTypeToShapeType();
    return table.value(m_pCells[cell].elementType, 0);
}

// Walks the groups in section and type order, taking each group's slots off number until it falls
// inside one. Take 10 tetrahedra (4 faces, 6 edges each) followed by hexahedra: face 47 leaves 7
// after the first group, and with 6 faces per cell that is cellInGroup 1, local 1, cellNumber 11,
// faceBase 40 and edgeBase 60.
bool CUnstructuredGrid::findGroupSlot(SlotKind_e kind, qint64 number, SGroupSlot& slot) const
{
    // A negative number would otherwise pass the upper-bound test of the first group.
    if (number < 0)
        return false;
    const auto* edgeCounts = getShapeTypeEdgeCountList();
    const auto* faceCounts = getShapeTypeFaceCountList();
    qint64 cellsBefore = 0;
    qint64 edgeBase = 0;
    qint64 faceBase = 0;
    for (qint64 section : m_sectionList.value(1)) {
        if (section < 0 || section >= m_groupCellCount.size() || section >= m_groupShapeType.size())
            continue;
        for (int type = 0; type < ELEMENT_TYPE_COUNT; ++type) {
            const qint64 cells = m_groupCellCount[section].value(type, 0);
            const qint64 shape = m_groupShapeType[section].value(type, 0);
            // The shape must be checked before it indexes the plain count arrays, which have no
            // bounds test of their own.
            if (cells <= 0 || shape < 0 || shape >= kShapeCount)
                continue;
            const qint64 edges = edgeCounts[shape];
            const qint64 faces = faceCounts[shape];
            const qint64 perCell = kind == SLOT_CELL ? 1 : (kind == SLOT_EDGE ? edges : faces);
            if (perCell > 0 && number < cells * perCell) {
                slot.section = section;
                slot.elementType = type;
                slot.shape = int(shape);
                slot.cellInGroup = number / perCell;
                slot.local = number % perCell;
                slot.cellNumber = cellsBefore + slot.cellInGroup;
                slot.edgeBase = edgeBase;
                slot.faceBase = faceBase;
                return true;
            }
            // A shape with no slots of the requested kind takes nothing off number, yet its cells
            // still advance the running bases below.
            if (perCell > 0)
                number -= cells * perCell;
            // All three totals advance whatever kind is sought, so a cell lookup also yields the
            // edge and face bases that getCellEdgeList and getCellFaceList need.
            cellsBefore += cells;
            edgeBase += cells * edges;
            faceBase += cells * faces;
        }
    }
    return false;
}

// A group's ids lie end to end, so with 8 points per cell cellInGroup 2 starts at entry 16. Unlike
// getCellPointList, no offset is added to them.
const qint64* CUnstructuredGrid::groupCellPoints(const SGroupSlot& slot) const
{
    const qint64* ids = m_groupConnectivity.value(slot.section).value(slot.elementType, nullptr);
    if (!ids)
        return nullptr;
    return ids + slot.cellInGroup * getShapeTypePointCountList()[slot.shape];
}

// Returns -1 for a face without a partner and equally for a number outside the list, so callers
// need only test the sign.
qint64 CUnstructuredGrid::facePartner(qint64 face) const
{
    return m_facePartnerList.value(face, -1);
}

qint64 CUnstructuredGrid::faceOwner(qint64 face) const
{
    return m_faceOwnerList.value(face, -1);
}

// A cell's edge numbers are consecutive: with edgeBase 60, 12 edges and cellInGroup 1 they run
// from 72 to 83. When the answer is 0, buffer and capacity are untouched.
qint64 CUnstructuredGrid::getCellEdgeList(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    SGroupSlot slot;
    if (!findGroupSlot(SLOT_CELL, cell, slot))
        return 0;
    const qint64 edges = getShapeTypeEdgeCountList()[slot.shape];
    if (edges <= 0)
        return 0;
    ensureTopologyCapacity(buffer, capacity, edges);
    for (qint64 e = 0; e < edges; ++e)
        buffer[e] = slot.edgeBase + slot.cellInGroup * edges + e;
    return edges;
}

qint64 CUnstructuredGrid::getCellFaceList(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    SGroupSlot slot;
    if (!findGroupSlot(SLOT_CELL, cell, slot))
        return 0;
    const qint64 faces = getShapeTypeFaceCountList()[slot.shape];
    if (faces <= 0)
        return 0;
    ensureTopologyCapacity(buffer, capacity, faces);
    for (qint64 f = 0; f < faces; ++f)
        buffer[f] = slot.faceBase + slot.cellInGroup * faces + f;
    return faces;
}

// Entry f belongs to local face f, and a face with no neighbour keeps its place as -1. The
// returned count therefore includes those entries, and callers must skip them.
qint64 CUnstructuredGrid::getCellAdjCellList(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    SGroupSlot slot;
    if (!findGroupSlot(SLOT_CELL, cell, slot))
        return 0;
    const qint64 faces = getShapeTypeFaceCountList()[slot.shape];
    if (faces <= 0)
        return 0;
    ensureTopologyCapacity(buffer, capacity, faces);
    for (qint64 f = 0; f < faces; ++f) {
        const qint64 partner = facePartner(slot.faceBase + slot.cellInGroup * faces + f);
        buffer[f] = partner >= 0 ? faceOwner(partner) : -1;
    }
    return faces;
}

// The shape's index list holds the corners of its faces one after another; offset and count cut
// out this face, and each corner number then picks a grid point from the cell's ids.
qint64 CUnstructuredGrid::getFacePointList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    SGroupSlot slot;
    if (!findGroupSlot(SLOT_FACE, face, slot))
        return 0;
    const qint64* points = groupCellPoints(slot);
    if (!points)
        return 0;
    const qint64 count = getShapeTypeFacePointCountList()[slot.shape].value(slot.local, 0);
    const qint64 offset = getShapeTypeFacePointOffsetList()[slot.shape].value(slot.local, 0);
    const auto& index = getShapeTypeFacePointIndexList()[slot.shape];
    if (count <= 0)
        return 0;
    ensureTopologyCapacity(buffer, capacity, count);
    for (qint64 q = 0; q < count; ++q)
        buffer[q] = points[index.value(offset + q, 0)];
    return count;
}

// A face has as many edges as corners, so the count and offset of the point list also locate its
// entries in the edge index list.
qint64 CUnstructuredGrid::getFaceEdgeList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    SGroupSlot slot;
    if (!findGroupSlot(SLOT_FACE, face, slot))
        return 0;
    const qint64 edges = getShapeTypeEdgeCountList()[slot.shape];
    const qint64 count = getShapeTypeFacePointCountList()[slot.shape].value(slot.local, 0);
    const qint64 offset = getShapeTypeFacePointOffsetList()[slot.shape].value(slot.local, 0);
    const auto& index = getShapeTypeFaceEdgeIndexList()[slot.shape];
    if (count <= 0)
        return 0;
    ensureTopologyCapacity(buffer, capacity, count);
    for (qint64 q = 0; q < count; ++q)
        buffer[q] = slot.edgeBase + slot.cellInGroup * edges + index.value(offset + q, 0);
    return count;
}

// Needs only the partner list, not the grouped tables; a boundary face gives 0 entries.
qint64 CUnstructuredGrid::getFaceAdjFaceList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    const qint64 partner = facePartner(face);
    if (partner < 0)
        return 0;
    ensureTopologyCapacity(buffer, capacity, 1);
    buffer[0] = partner;
    return 1;
}

// The owning cell comes first and the cell across the face second. Room for two is requested even
// for a boundary face, which returns 1.
qint64 CUnstructuredGrid::getFaceCellList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    SGroupSlot slot;
    if (!findGroupSlot(SLOT_FACE, face, slot))
        return 0;
    ensureTopologyCapacity(buffer, capacity, 2);
    qint64 n = 0;
    buffer[n++] = slot.cellNumber;
    SGroupSlot other;
    const qint64 partner = facePartner(face);
    if (partner >= 0 && findGroupSlot(SLOT_FACE, partner, other))
        buffer[n++] = other.cellNumber;
    return n;
}

qint64 CUnstructuredGrid::getEdgePointList(qint64 edge, qint64*& buffer, qint64& capacity) const
{
    SGroupSlot slot;
    if (!findGroupSlot(SLOT_EDGE, edge, slot))
        return 0;
    const qint64* points = groupCellPoints(slot);
    if (!points)
        return 0;
    const auto& pairs = getShapeTypeEdgePointIndexList()[slot.shape];
    ensureTopologyCapacity(buffer, capacity, 2);
    // Edge ends are stored in pairs, so local edge 3 reads entries 6 and 7.
    buffer[0] = points[pairs.value(2 * slot.local, 0)];
    buffer[1] = points[pairs.value(2 * slot.local + 1, 0)];
    return 2;
}

// For these queries 0 means that no entries were written; buffer and capacity stay as the caller
// passed them.
qint64 CUnstructuredGrid::getEdgeAdjEdgeList(qint64, qint64*&, qint64&) const { return 0; }
qint64 CUnstructuredGrid::getEdgeFaceList(qint64, qint64*&, qint64&) const { return 0; }
qint64 CUnstructuredGrid::getEdgeCellList(qint64, qint64*&, qint64&) const { return 0; }
qint64 CUnstructuredGrid::getPointAdjPointList(qint64, qint64*&, qint64&) const { return 0; }
qint64 CUnstructuredGrid::getPointEdgeList(qint64, qint64*&, qint64&) const { return 0; }
qint64 CUnstructuredGrid::getPointFaceList(qint64, qint64*&, qint64&) const { return 0; }
qint64 CUnstructuredGrid::getPointCellList(qint64, qint64*&, qint64&) const { return 0; }
