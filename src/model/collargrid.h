// CCollarGrid describes a collar grid: a structured grid whose points are to
// be placed where grid lines of a range of a second grid, cut into segments,
// meet a range of a first grid. It holds that description, the sizes and
// checks derived from it and the segment buffer that a collar solver fills.
// The collar storage classes add it to an ordinary point storage.
#pragma once

#include "core/coreenums.h"
#include "core/dvector3d.h"
#include "core/ivector3d.h"

#include <QtGlobal>

#include <mutex>

class IGrid;

class CCollarGrid
{
public:
    // One segment of a grid line of the second range.
    struct Segment
    {
        DVector3D a;
        DVector3D b;
        DVector3D boxMin;
        DVector3D boxMax;
        // Filled by the collar solver.
        qint64 solverData[2] = {0, 0};
    };

    CCollarGrid() = default;
    CCollarGrid(const CCollarGrid&) = delete;
    CCollarGrid& operator=(const CCollarGrid&) = delete;
    virtual ~CCollarGrid();

    // Points strictly between the two ends of each range: along the first
    // direction of the first range, then the second and third directions of
    // the second range.
    IVector3D CollarDimension() const;
    // Grid lines of the second range times the segments per line.
    qint64 SegmentAmount() const;
    // Makes room for SegmentAmount() segments; a larger buffer is kept.
    bool AllocateSegments();
    void FreeSegments();
    // Positive collar dimension, three different directions and both grids
    // known to the grid registry.
    bool IsValid() const;

    qint64 m_iFirstGridId = -1;
    IVector3D m_firstMin{1, 1, 1};
    IVector3D m_firstMax{1, 1, 1};
    Direction_e m_eFirstDirection = DIRECTION_K;
    qint64 m_iSecondGridId = -1;
    IVector3D m_secondMin{1, 1, 1};
    IVector3D m_secondMax{1, 1, 1};
    Direction_e m_eDirection0 = DIRECTION_I;  // segments run along it
    Direction_e m_eDirection1 = DIRECTION_J;
    Direction_e m_eDirection2 = DIRECTION_K;
    double m_dExtension = 0.0;                // not 0: two segments more per line
    bool m_bLoad = true;                      // Load does its work only when set
    double m_dTolerance = 1e-6;               // widening of segment boxes by the solver
    Segment* m_pSegments = nullptr;
    qint64 m_iSegmentCount = 0;

protected:
    // The load of a collar storage grid (a memory-item result): 5 for an
    // invalid description, 0 without doing anything when loading is off, 2
    // when memory runs out. The collar points themselves are computed by a
    // collar solver that this program does not have, so a load that got its
    // memory releases it again and fails (3).
    int loadCollar(IGrid* storage);
    // Guards loadCollar and the storage's FreeMemory.
    std::recursive_mutex m_collarMutex;
};
