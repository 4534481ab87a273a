// CAlgebra: generation of the marching-cube tables and the id search.
#include "render/algebra.h"

namespace {

// Both fields use local corner numbers 0-7, so an entry fits a real cell only after calcVertexList
// has translated its pairs.
struct BaseCase
{
    qint64 mask;
    QVector<qint64> pairs;
};

// The base configurations: marked-corner mask and triangles as corner pairs.
QVector<BaseCase> baseCases()
{
    // An entry's position is the number stored in m_cubeBaseCases, so reordering changes those
    // values. No mask marks more than four corners. Mask 1 marks corner 0 and cuts its three edges
    // 0-1, 0-4 and 0-2, giving one triangle.
    return {
        {0, {}},
        {1, {0, 1, 0, 4, 0, 2}},
        {3, {0, 4, 1, 5, 0, 2, 0, 2, 1, 5, 1, 3}},
        {9, {0, 1, 0, 4, 0, 2, 2, 3, 3, 7, 1, 3}},
        {129, {0, 1, 0, 4, 0, 2, 3, 7, 6, 7, 5, 7}},
        {50, {0, 1, 0, 4, 1, 3, 0, 4, 4, 6, 1, 3, 1, 3, 5, 7, 4, 6}},
        {131, {0, 4, 1, 5, 0, 2, 0, 2, 1, 5, 1, 3, 3, 7, 6, 7, 5, 7}},
        {134, {2, 3, 2, 6, 2, 0, 0, 1, 3, 1, 5, 1, 3, 7, 6, 7, 5, 7}},
        {51, {0, 2, 1, 3, 5, 7, 0, 2, 4, 6, 5, 7}},
        {113, {0, 1, 0, 2, 1, 5, 0, 2, 1, 5, 2, 6, 2, 6, 1, 5, 5, 7, 2, 6, 5, 7, 6, 7}},
        {165, {0, 4, 0, 1, 2, 3, 0, 4, 2, 6, 2, 3, 1, 5, 4, 5, 3, 7, 6, 7, 4, 5, 3, 7}},
        {177, {0, 1, 0, 2, 4, 6, 0, 1, 4, 6, 3, 7, 4, 6, 3, 7, 6, 7, 0, 1, 1, 5, 3, 7}},
        {54, {2, 0, 2, 3, 2, 6, 0, 1, 0, 4, 4, 6, 0, 1, 4, 6, 1, 3, 1, 3, 4, 6, 5, 7}},
        {105, {0, 1, 0, 4, 0, 2, 5, 1, 5, 4, 5, 7, 3, 1, 3, 2, 3, 7, 6, 2, 6, 4, 6, 7}},
        {114, {0, 1, 0, 4, 2, 6, 0, 1, 2, 6, 5, 7, 2, 6, 5, 7, 6, 7, 0, 1, 1, 3, 5, 7}},
    };
}

// The six permutations of the axes; with the eight start corners they give the 48 orientations
// tried for each configuration.
const IVector3D kAxisOrders[6] = {IVector3D(0, 1, 2), IVector3D(0, 2, 1), IVector3D(1, 2, 0),
                                  IVector3D(1, 0, 2), IVector3D(2, 0, 1), IVector3D(2, 1, 0)};

} // namespace

CAlgebra::CAlgebra()
{
    InitializeMarchingCube();
}

void CAlgebra::InitializeMarchingCube()
{
    const QVector<BaseCase> bases = baseCases();
    m_cubeEdgeLists.clear();
    m_cubeBaseCases.clear();
    for (qint64 configuration = 0; configuration < 256; ++configuration) {
        QVector<qint64> corners = calcBitIndexList(configuration);
        // Complementing leaves at most four corners, which is all the base masks cover.
        // Configuration 255 becomes the empty set and so gets no triangles.
        if (corners.size() >= 5)
            corners = flipBitSign(corners);
        bool found = false;
        // Exactly one entry must be appended per configuration, as the lists are indexed by it.
        // Masks 177 and 114 mirror each other along the first axis, so the search order decides
        // which base is recorded.
        for (int order = 0; order < 6 && !found; ++order) {
            for (int n = 0; n < 8 && !found; ++n) {
                const IVector3D start((n >> 2) & 1, (n >> 1) & 1, n & 1);
                const QVector<qint64> indexList = calcIndexList(kAxisOrders[order], start);
                const qint64 mask = calcBitMask(corners, indexList);
                for (int w = 0; w < bases.size(); ++w) {
                    if (bases[w].mask == mask) {
                        m_cubeBaseCases.append(w);
                        // Configuration 2 marks corner 1. With the first axis order and n = 4 the
                        // index list is 1, 0, 3, 2, 5, 4, 7, 6, the mask becomes 1, and pairs 0-1,
                        // 0-4, 0-2 turn into 1-0, 1-5, 1-3.
                        m_cubeEdgeLists.append(calcVertexList(bases[w].pairs, indexList));
                        found = true;
                        break;
                    }
                }
            }
        }
    }
    // The pointers are taken once the lists are complete. Another run frees the old lists, so
    // pointers copied earlier then dangle.
    m_cubeEdgeData.clear();
    m_cubeEdgeSizes.clear();
    for (int i = 0; i < m_cubeEdgeLists.size(); ++i) {
        m_cubeEdgeData.append(m_cubeEdgeLists[i].data());
        m_cubeEdgeSizes.append(m_cubeEdgeLists[i].size());
    }
}

qint64 CAlgebra::calcBitMask(const QVector<qint64>& list) const
{
    qint64 mask = 0;
    for (qint64 c : list) {
        if (c >= 0 && c <= 7)
            mask |= qint64(1) << c;
    }
    return mask;
}

qint64 CAlgebra::calcBitMask(const QVector<qint64>& cornerList, const QVector<qint64>& indexList) const
{
    qint64 mask = 0;
    for (qint64 k = 0; k < 8; ++k) {
        if (!cornerList.contains(k))
            continue;
        const int p = indexList.indexOf(k);
        // indexOf gives -1 for a corner that is not listed, and a negative shift would be
        // undefined.
        if (p >= 0 && p < 63)
            mask |= qint64(1) << p;
    }
    return mask;
}

QVector<qint64> CAlgebra::calcBitIndexList(qint64 mask) const
{
    QVector<qint64> list;
    for (qint64 c = 0; c < 8; ++c) {
        if (mask & (qint64(1) << c))
            list.append(c);
    }
    return list;
}

QVector<qint64> CAlgebra::flipBitSign(const QVector<qint64>& list) const
{
    QVector<qint64> complement;
    for (qint64 c = 0; c < 8; ++c) {
        if (!list.contains(c))
            complement.append(c);
    }
    return complement;
}

QVector<qint64> CAlgebra::calcIndexList(const IVector3D& axisOrder, const IVector3D& start) const
{
    QVector<qint64> list(8);
    for (qint64 a = 0; a < 2; ++a) {
        for (qint64 b = 0; b < 2; ++b) {
            for (qint64 c = 0; c < 2; ++c) {
                // XOR with a start bit of 1 reverses the direction along that axis, which yields
                // the reflections.
                qint64 offset[3] = {0, 0, 0};
                offset[axisOrder.x] = start.x ^ c;
                offset[axisOrder.y] = start.y ^ b;
                offset[axisOrder.z] = start.z ^ a;
                list[int(4 * a + 2 * b + c)] = offset[0] + 2 * offset[1] + 4 * offset[2];
            }
        }
    }
    return list;
}

QVector<qint64> CAlgebra::calcVertexList(const QVector<qint64>& list, const QVector<qint64>& indexList) const
{
    QVector<qint64> vertices;
    vertices.reserve(list.size());
    for (qint64 k : list)
        vertices.append(indexList[int(k)]);
    return vertices;
}

// The caller keeps first and last inside the list. With duplicates any matching position may come
// back: 5 in {3, 5, 5} gives 2.
qint64 CAlgebra::searchIdIndex(qint64 id, const QVector<qint64>& ids, qint64 first, qint64 last)
{
    for (;;) {
        if (last < first || id < ids[int(first)] || id > ids[int(last)])
            return -1;
        if (ids[int(first)] == id)
            return first;
        if (ids[int(last)] == id)
            return last;
        // Here id lies strictly between both end values, so adjacent ends leave no place for it.
        // Otherwise mid falls strictly inside and the range shrinks.
        if (last == first + 1)
            return -1;
        const qint64 mid = (first + last) / 2;
        // An equal value becomes the new last and is returned on the next pass.
        if (ids[int(mid)] >= id)
            last = mid;
        else
            first = mid;
    }
}

qint64 CAlgebra::IdIndex(qint64 id, const QVector<qint64>& ids)
{
    // An empty list gives last = -1, which is rejected before any element is read.
    return searchIdIndex(id, ids, 0, qint64(ids.size()) - 1);
}

CAlgebra* Algebra()
{
    // Built on the first call, with initialization that C++ makes thread-safe; callers must not
    // delete it.
    static CAlgebra algebra;
    return &algebra;
}
