// The point reader that the plane cut, the search-tree builder and CGrid's
// point search share.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "model/grid.h"

// Reads the points of a grid by linear index. A storage grid's coordinate
// arrays in its own precision are read directly (they are what its getP
// answers); every other grid, a view among them, is asked through getP.
class CPointReader
{
public:
    explicit CPointReader(IGrid* grid) : m_grid(grid)
    {
        if (grid->getConcreteGrid() != grid)
            return;
        const IVector3D d = grid->getDimension();
        if (d.x <= 0 || d.y <= 0 || d.z <= 0)
            return;
        m_count = d.x * d.y * d.z;
        // A first read loads points that are not there yet.
        if (!takeArrays() && grid->MemoryRequired() > 0 && grid->MemoryUsage() == 0) {
            DVector3D first;
            grid->getP(qint64(0), first);
            takeArrays();
        }
    }

    // True when every point is read from arrays, never through the grid:
    // then several threads may read at once whatever the grid's kind.
    bool readsArrays() const { return m_double[0] || m_float[0]; }

    // The three coordinate arrays when they are read from double arrays.
    const double* const* doubleArrays() const { return m_double[0] ? m_double : nullptr; }
    // The three coordinate arrays when they are read from float arrays.
    const float* const* floatArrays() const { return m_float[0] ? m_float : nullptr; }

    // The coordinates along an axis when they are read from double arrays.
    const double* doubleArray(Axis_e axis) const { return m_double[0] ? m_double[axis] : nullptr; }

    void at(qint64 index, DVector3D& p) const
    {
        if (index >= 0 && index < m_count) {
            if (m_double[0]) {
                p = DVector3D(m_double[0][index], m_double[1][index], m_double[2][index]);
                return;
            }
            if (m_float[0]) {
                p = DVector3D(double(m_float[0][index]), double(m_float[1][index]), double(m_float[2][index]));
                return;
            }
        }
        m_grid->getP(index, p);
    }

private:
    bool takeArrays()
    {
        if (m_grid->getPrecision() == PRECISION_SINGLE) {
            for (int a = 0; a < 3; ++a)
                m_float[a] = m_grid->getFloatVec(Axis_e(a));
            if (!m_float[0] || !m_float[1] || !m_float[2])
                m_float[0] = nullptr;
            return m_float[0] != nullptr;
        }
        for (int a = 0; a < 3; ++a)
            m_double[a] = m_grid->getDoubleVec(Axis_e(a));
        if (!m_double[0] || !m_double[1] || !m_double[2])
            m_double[0] = nullptr;
        return m_double[0] != nullptr;
    }

    IGrid* m_grid;
    qint64 m_count = 0;
    const double* m_double[3] = {nullptr, nullptr, nullptr};
    const float* m_float[3] = {nullptr, nullptr, nullptr};
};
