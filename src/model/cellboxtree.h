// CellBoxTree is a bounding-box hierarchy over cell boxes: the boxes sorted
// along a Morton curve, sixteen to a leaf, sixteen children to an inner node,
// in one flat node list, answering which cells' boxes contain a point.
#pragma once

#include <QVector>
#include <QtGlobal>

// The bounding box of one cell; min above max contains no point.
struct CellBox
{
    double min[3];
    double max[3];
    bool contains(const double p[3]) const
    {
        return min[0] <= p[0] && p[0] <= max[0] && min[1] <= p[1] && p[1] <= max[1] && min[2] <= p[2]
               && p[2] <= max[2];
    }
};

struct CellBoxNode
{
    CellBox box;
    // Leaf: positions first..end-1 in the sorted lists; inner node: its
    // children, which stand consecutively in the node list.
    quint32 first = 0;
    quint32 end = 0;
    bool leaf = false;
};

class CellBoxTree
{
public:
    // Builds the hierarchy over the boxes (indexed by cell).
    void build(const QVector<CellBox>& boxes);
    // The cells whose boxes contain the point, in search order.
    void findCandidates(const double point[3], QVector<qint64>& cells) const;
    // The 63-bit Morton code of a box centre within the bounds (lower corner
    // and extent per axis).
    static quint64 mortonCode(const CellBox& box, const double lower[3], const double extent[3]);

    QVector<CellBoxNode> nodes;
    QVector<qint64> sortedCells;
    QVector<CellBox> sortedBoxes;
    quint32 root = 0;
};
