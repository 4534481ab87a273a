// CHeldSolutionValues reads one solution's values for the length of a pass
// (a colouring, a threshold, a cut): a stored solution is pinned once, as a
// single read pins it, and its values are then read straight from the
// array; any other solution is read through getScalar. Writers that free
// the values (a reload, the solution's deletion) wait until the hold ends,
// as they wait for a single read; the memory manager leaves held values
// alone. Keep a hold short (one pass), never across a call that may delete
// or reload the solution on the same thread, and end it before the
// solution is disposed of. Reads are safe from any thread while held.
#pragma once

#include "core/ivector3d.h"

#include <cstdint>
#include <cstring>

class ISolution;
class IStructredSolution;

class CHeldSolutionValues
{
public:
    // What a stored solution lays bare while held: its values (I fastest)
    // and how an index or an (I, J, K) maps onto them.
    struct SLayout
    {
        enum Kind_e
        {
            KIND_DOUBLE,
            KIND_FLOAT,
            KIND_WORD64,   // integer words read as unsigned integers
            KIND_WORD32,
        };
        const void* values = nullptr;
        Kind_e kind = KIND_DOUBLE;
        long long count = 0;
        IVector3D dimension{0, 0, 0};
        IVector3D offset{1, 1, 1};
        IVector3D first{1, 1, 1};
        IVector3D last{0, 0, 0};
        // Every value is the same (a constant block mapped over the array,
        // as for the all-visible iblank of a grid without one): reads need
        // not reach into the array.
        bool uniform = false;
    };

    CHeldSolutionValues() = default;
    // Holds the solution's values (loading them first when needed); null
    // holds nothing and reads 0. Without hold the values are read through
    // getScalar (nothing is loaded before the first read).
    explicit CHeldSolutionValues(ISolution* solution, bool hold = true);
    // Reads the given array as the solution's values (its values evaluated
    // elsewhere, say): nothing is pinned, and the array must outlive the
    // hold. Reads outside the layout's box are clamped into it.
    CHeldSolutionValues(ISolution* solution, const SLayout& layout);
    ~CHeldSolutionValues();
    CHeldSolutionValues(CHeldSolutionValues&& other) noexcept;
    CHeldSolutionValues& operator=(CHeldSolutionValues&& other) noexcept;
    CHeldSolutionValues(const CHeldSolutionValues&) = delete;
    CHeldSolutionValues& operator=(const CHeldSolutionValues&) = delete;

    // Whether a hold of the solution reads its values from an array (a
    // stored solution's, loaded by the hold when needed, or a computed
    // one's evaluated values) and never through the solution's own reads,
    // so that a hold taken on any thread reads them safely. Loads nothing.
    static bool holdsArray(ISolution* solution);

    // Whether the values are read straight from a pinned array.
    bool isHeld() const { return m_layout.count > 0; }
    // Whether the solution stores its values but they could not be loaded
    // (not enough memory, an unreadable file): every read answers 0 without
    // trying again.
    bool isUnavailable() const { return m_unavailable; }
    ISolution* solution() const { return m_solution; }
    long long count() const { return m_layout.count; }
    // Whether every value held is the same one (then uniformValue()).
    bool isUniform() const { return m_layout.uniform && m_layout.count > 0; }
    double uniformValue() const { return stored(0); }
    // The pinned array and its geometry (count 0 when not held).
    const SLayout& layout() const { return m_layout; }

    // What getScalar(n) answers.
    double at(long long n) const
    {
        if (n >= 0 && n < m_layout.count)
            return stored(n);
        return atSlow(n);
    }
    // What a structured solution's getScalar(i, j, k) answers.
    double at(long long i, long long j, long long k) const
    {
        if (m_layout.count > 0) {
            const long long n = indexOf(i, j, k);
            if (n >= 0 && n < m_layout.count)
                return stored(n);
        }
        return atSlow(i, j, k);
    }
    double at(const IVector3D& ijk) const { return at(ijk.x, ijk.y, ijk.z); }

private:
    long long indexOf(long long i, long long j, long long k) const
    {
        const IVector3D& d = m_layout.dimension;
        const IVector3D& o = m_layout.offset;
        return (i - o.x) + ((j - o.y) + (k - o.z) * d.y) * d.x;
    }
    double stored(long long n) const
    {
        if (m_layout.uniform)
            n = 0;
        switch (m_layout.kind) {
        case SLayout::KIND_DOUBLE:
            return static_cast<const double*>(m_layout.values)[n];
        case SLayout::KIND_FLOAT:
            return double(static_cast<const float*>(m_layout.values)[n]);
        case SLayout::KIND_WORD64: {
            uint64_t w;
            std::memcpy(&w, static_cast<const char*>(m_layout.values) + 8 * n, sizeof w);
            return double(w);
        }
        case SLayout::KIND_WORD32: {
            uint32_t w;
            std::memcpy(&w, static_cast<const char*>(m_layout.values) + 4 * n, sizeof w);
            return double(w);
        }
        }
        return 0.0;
    }
    double atSlow(long long n) const;
    double atSlow(long long i, long long j, long long k) const;
    void release();

    ISolution* m_solution = nullptr;
    IStructredSolution* m_structured = nullptr;
    // The storage that pinned its values (released at the end), or null.
    ISolution* m_holder = nullptr;
    SLayout m_layout;
    bool m_unavailable = false;
};
