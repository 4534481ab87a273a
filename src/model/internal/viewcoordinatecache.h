// CViewCoordinateCache holds the plain coordinate arrays that a grid view
// builds from its own points, so callers read arrays instead of calling getP
// per point. Each precision is built once under the cache's lock and kept
// until released, so a thread reading one precision never loses its arrays
// when another thread asks for the other one.
#pragma once

#include "model/grid.h"

#include <cfloat>
#include <mutex>
#include <new>

class CViewCoordinateCache
{
public:
    CViewCoordinateCache() = default;
    CViewCoordinateCache(const CViewCoordinateCache&) = delete;
    CViewCoordinateCache& operator=(const CViewCoordinateCache&) = delete;
    ~CViewCoordinateCache() { release(); }

    double* doubleVec(IGrid* view, Axis_e axis) { return get(view, axis, m_pDoubleVec); }
    float* floatVec(IGrid* view, Axis_e axis) { return get(view, axis, m_pFloatVec); }

    // Frees all six arrays.
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int a = 0; a < 3; ++a) {
            delete[] m_pDoubleVec[a];
            delete[] m_pFloatVec[a];
            m_pDoubleVec[a] = nullptr;
            m_pFloatVec[a] = nullptr;
        }
    }

    // Forgets everything a view computed from its points: coordinate
    // arrays, block edges, the point-location tree, revolved arrays and
    // coordinate ranges.
    void releaseGeometry(CGrid* view)
    {
        release();
        view->ClearEdgeData();
        view->ClearInterpolationSearchTree();
        view->ClearRevolveVec();
        for (int a = 0; a < 3; ++a)
            view->setRange(Axis_e(a), DBL_MAX, -DBL_MAX);
        view->touchPoints();
    }

private:
    template <class Real>
    Real* get(IGrid* view, Axis_e axis, Real* (&arrays)[3])
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (arrays[axis])
            return arrays[axis];
        const IVector3D d = view->getDimension();
        const IVector3D o = view->getOffset();
        const qint64 n = (d.x - o.x) + d.x * ((d.y - o.y) + d.y * (d.z - o.z)) + 1;
        if (n <= 0)
            return nullptr;
        // Only arrays made now are written: others may be read elsewhere.
        bool fresh[3] = {false, false, false};
        for (int s = 0; s < 3; ++s) {
            const int a = (axis + s) % 3;
            if (!arrays[a]) {
                arrays[a] = new (std::nothrow) Real[size_t(n)];
                fresh[a] = arrays[a] != nullptr;
            }
            if (s == 0 && !arrays[a])
                return nullptr;
        }
        for (qint64 p = 0; p < n; ++p) {
            double point[3];
            view->getP(p, point);
            for (int a = 0; a < 3; ++a) {
                if (fresh[a])
                    arrays[a][p] = Real(point[a]);
            }
        }
        return arrays[axis];
    }

    std::mutex m_mutex;
    double* m_pDoubleVec[3] = {nullptr, nullptr, nullptr};
    float* m_pFloatVec[3] = {nullptr, nullptr, nullptr};
};
