// Cropping by board for parallel Nubra runs: the zones are cut into pieces
// and placed on boards so that every board gets about its share of cells,
// and the loads that a placement gives. Plain data in, plain data out: the
// document hands in its zones and applies the pieces.
#pragma once

#include "core/ivector3d.h"

#include <QVector>

// One zone as the cropping sees it: node counts, the smallest extent in
// nodes a cut may leave on either side per direction (a limit below 2 counts
// as 2), and its cell count.
struct SBoardCropZone
{
    IVector3D dimensions;
    IVector3D limits;
    qint64 cellCount = 0;
};

// The pieces of one zone: first and last node (from 1) and board (from 0).
struct SBoardCropPieces
{
    QVector<IVector3D> starts;
    QVector<IVector3D> ends;
    QVector<qint64> boards;
};

// Places the zones on boardCount boards with the share of cells each board
// should get; one entry per zone, empty for a zone with no piece placed.
// Pieces that no board took go to the board with the smallest total.
QVector<SBoardCropPieces> cropZonesByBoard(const QVector<SBoardCropZone>& zones, qint64 boardCount, qint64 share);

// The cells of a piece: the product of its extents in cells, an extent of
// 0 counting as 1.
qint64 boardPieceCellCount(const IVector3D& start, const IVector3D& end);

// Gives the unassigned piece loads to the boards: the largest ones to boards
// 0, 1, ... in turn, the rest walking down from the last board, moving on
// while a board grows past its lower neighbour. Returns the loads.
QVector<qint64> distributeBoardLoads(QVector<qint64> loads, QVector<qint64> unassigned);
