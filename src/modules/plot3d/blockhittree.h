// CBlockHitTree finds the cell of a structured block that contains a point,
// halving the node window along its longest direction (first half first) and
// passing over windows whose face nodes' box leaves the point out. It keeps
// the boxes of the whole block's larger windows for the grid points they were
// built from, on the memory manager's account, so repeated searches over a
// large block skip the face scans; the cells found are the same either way.
#pragma once

#include <QtGlobal>

#include <memory>
#include <mutex>

class IGrid;

class CBlockHitTree
{
public:
    // A block's coordinates: three arrays of one precision, I fastest.
    struct SCoordinates
    {
        const double* d[3] = {nullptr, nullptr, nullptr};
        const float* f[3] = {nullptr, nullptr, nullptr};
        qint64 ni = 0, nj = 0, nk = 0;
        bool isDouble() const { return d[0] && d[1] && d[2]; }
    };
    // The boxes of the whole block's windows of more than kLeafCells cells,
    // built for one grid's points.
    struct SBoxes;
    // Windows of at most this many cells are searched by scanning their faces.
    static const qint64 kLeafCells = 64;

    CBlockHitTree() = default;
    ~CBlockHitTree();
    CBlockHitTree(const CBlockHitTree&) = delete;
    CBlockHitTree& operator=(const CBlockHitTree&) = delete;

    // The first cell (numbered by its lowest node, zero-based) in search
    // order of the node window that contains the point, or -1; the window
    // lies inside the block. A search over the whole block builds the boxes
    // for the grid's points (the grid and its points revision) unless they
    // are kept already, and keeps them for the searches that follow.
    qint64 search(IGrid* grid, const SCoordinates& c, double x, double y, double z, qint64 iMin, qint64 iMax,
                  qint64 jMin, qint64 jMax, qint64 kMin, qint64 kMax);
    // Bytes of the boxes kept now (0: none).
    qint64 getMemoryBytes() const;
    // Drops the kept boxes.
    void clear();

    // The search of a window inside the block, with the boxes built for the
    // same coordinates (used for the whole block only) or without (null).
    static qint64 searchWindow(const SCoordinates& c, const SBoxes* boxes, double x, double y, double z,
                               qint64 iMin, qint64 iMax, qint64 jMin, qint64 jMax, qint64 kMin, qint64 kMax);
    // The boxes of the whole block's search; null when the block has no
    // window above kLeafCells cells.
    static std::shared_ptr<SBoxes> buildBoxes(const SCoordinates& c);
    static qint64 boxesBytes(const SBoxes& boxes);
    // Whether the point lies in the hexahedral cell of the eight node
    // indices (4 c + 2 b + a: a along I, b along J, c along K).
    static bool hexahedron(const SCoordinates& c, double x, double y, double z, const qint64* corners);

private:
    // Replaces the kept boxes, moving the account by the difference.
    void keep(std::shared_ptr<SBoxes> boxes);

    mutable std::mutex m_mutex;
    std::shared_ptr<SBoxes> m_boxes;
};
