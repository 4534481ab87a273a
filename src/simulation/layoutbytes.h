// CLayoutBytes writes and reads the splitter layout bytes of the main window's
// view panes, as complete restart files keep them: every splitter's
// orientation, sizes and either two nested splitters or its pane records.
// Reading checks the bytes whole first, so a caller can refuse a damaged
// layout before it changes anything.
#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

// One pane record of a leaf splitter: kind 0 is a 3D pane (last value: its
// name id), kind 2 an analysis pane (last value: the analysis item id).
struct SLayoutLeaf
{
    qint64 kind = 0;
    qint64 viewIndex = 0;
    qint64 viewId = 0;
    qint64 lastValue = 0;
};

// One splitter: either two child splitters or its pane records.
struct SLayoutNode
{
    qint64 orientation = 1; // Qt::Orientation: 1 side by side, 2 one above the other
    QVector<qint32> sizes;
    QVector<SLayoutNode> children; // exactly two, or none for a leaf splitter
    QVector<SLayoutLeaf> leaves;   // the records of a leaf splitter
};

class CLayoutBytes
{
public:
    // Deepest nesting of splitters accepted when reading (the root is level 0).
    static constexpr int MaxNesting = 64;

    // Qt data stream, big-endian, no version: orientation (qint64), sizes
    // (quint32 count, qint32 each), child count (qint64), then two nested
    // byte arrays or one record (four qint64) per pane.
    static QByteArray write(const SLayoutNode& node);
    // Parses and checks the bytes whole: every field read complete, counts
    // bounded by the bytes left, one or two children, orientation 1 or 2,
    // nesting at most MaxNesting, no bytes left over, and the view indexes of
    // the panes built (kinds 0 and 2) positive and unique. False for anything
    // else, with node unchanged.
    static bool read(const QByteArray& bytes, SLayoutNode& node);
    // The same check without keeping the tree.
    static bool check(const QByteArray& bytes);
    // The panes the tree builds (kinds 0 and 2), depth-first.
    static QVector<SLayoutLeaf> panes(const SLayoutNode& node);
};
