// CHeldSolutionValues: the pin of a stored solution's values and the reads
// that fall outside its array.
#include "model/heldsolutionvalues.h"

#include "model/solutiondoubleprecision.h"
#include "model/solutionsingleprecision.h"

#include <algorithm>
#include <utility>

namespace
{
// True when the solution is of the storage kind; held tells whether its
// values are pinned.
template <class Storage>
bool holdStorage(ISolution* solution, CHeldSolutionValues::SLayout& layout, bool& held)
{
    auto* storage = dynamic_cast<Storage*>(solution);
    if (!storage)
        return false;
    // The return value tells only that the kind matched; a failed pin shows in held alone, so the
    // caller does not go on to try another kind.
    held = storage->holdValues(layout);
    return true;
}

template <class Storage>
void releaseStorage(ISolution* solution)
{
    if (auto* storage = dynamic_cast<Storage*>(solution))
        storage->releaseValues();
}
} // namespace

CHeldSolutionValues::CHeldSolutionValues(ISolution* solution, bool hold)
    : m_solution(solution), m_structured(dynamic_cast<IStructredSolution*>(solution))
{
    // The layout keeps its count of 0, which sends every read to atSlow and from there to
    // getScalar, or to 0 for a null solution.
    if (!solution || !hold)
        return;
    // A lazy stand-in reads through the storage it created.
    ISolution* actual = solution->getActualSolution();
    if (!actual)
        return;
    SLayout layout;
    bool held = false;
    if (holdStorage<CSolutionDoublePrecision>(actual, layout, held)
        || holdStorage<CSolutionSinglePrecision>(actual, layout, held)) {
        if (held) {
            m_holder = actual;
            m_layout = layout;
        } else {
            // Each read would try the load again.
            m_unavailable = true;
        }
        return;
    }
    // A computed solution's values, kept by it for as long as it lives.
    auto* structured = dynamic_cast<IStructredSolution*>(actual);
    // No holder is set here, so release has nothing to unpin, and the solution must outlive the
    // reads made through this object.
    if (const double* evaluated = structured ? actual->getEvaluatedValues() : nullptr) {
        const IVector3D d = structured->getDimension();
        m_layout.values = evaluated;
        m_layout.kind = SLayout::KIND_DOUBLE;
        m_layout.count = qint64(d.x) * d.y * d.z;
        m_layout.dimension = d;
        m_layout.offset = structured->getOffset();
        m_layout.first = structured->getFirstIJK();
        m_layout.last = structured->getLastIJK();
    }
}

bool CHeldSolutionValues::holdsArray(ISolution* solution)
{
    ISolution* actual = solution ? solution->getActualSolution() : nullptr;
    if (!actual)
        return false;
    // Follows the order of the constructor's checks but does not try the load: the answer is true
    // even for storage whose load will fail, and such a hold then reads 0.
    if (dynamic_cast<CSolutionDoublePrecision*>(actual) || dynamic_cast<CSolutionSinglePrecision*>(actual))
        return true;
    return dynamic_cast<IStructredSolution*>(actual) && actual->getEvaluatedValues();
}

CHeldSolutionValues::CHeldSolutionValues(ISolution* solution, const SLayout& layout)
    : m_solution(solution), m_structured(dynamic_cast<IStructredSolution*>(solution)), m_layout(layout)
{
}

CHeldSolutionValues::~CHeldSolutionValues() { release(); }

// The source is left with a null holder, so its destructor cannot release the pin a second time.
CHeldSolutionValues::CHeldSolutionValues(CHeldSolutionValues&& other) noexcept
    : m_solution(std::exchange(other.m_solution, nullptr)),
      m_structured(std::exchange(other.m_structured, nullptr)), m_holder(std::exchange(other.m_holder, nullptr)),
      m_layout(std::exchange(other.m_layout, SLayout())), m_unavailable(std::exchange(other.m_unavailable, false))
{
}

CHeldSolutionValues& CHeldSolutionValues::operator=(CHeldSolutionValues&& other) noexcept
{
    // Self-assignment would otherwise release the pin and go on with an empty layout.
    if (this != &other) {
        // The old pin goes before m_holder is overwritten, or it would never be released.
        release();
        m_solution = std::exchange(other.m_solution, nullptr);
        m_structured = std::exchange(other.m_structured, nullptr);
        m_holder = std::exchange(other.m_holder, nullptr);
        m_layout = std::exchange(other.m_layout, SLayout());
        m_unavailable = std::exchange(other.m_unavailable, false);
    }
    return *this;
}

void CHeldSolutionValues::release()
{
    if (!m_holder)
        return;
    // The holder's kind is not recorded, so both are tried and the cast inside picks the one that
    // fits.
    releaseStorage<CSolutionDoublePrecision>(m_holder);
    releaseStorage<CSolutionSinglePrecision>(m_holder);
    m_holder = nullptr;
    m_layout = SLayout();
}

// Held, an index outside the array is clamped into the block as getScalar
// clamps it (never read through the solution: that would pin it again).
double CHeldSolutionValues::atSlow(long long n) const
{
    if (m_unavailable)
        return 0.0;
    if (m_layout.count <= 0)
        return m_solution ? m_solution->getScalar(n) : 0.0;
    const IVector3D& d = m_layout.dimension;
    const IVector3D& o = m_layout.offset;
    if (d.x <= 0 || d.y <= 0)
        return 0.0;
    // With dimension 4, 3, 2, offset 1, 1, 1 and n = 25, past the 24 values, this gives I 2, J 7,
    // K 3; with a last index of 4, 3, 2 the clamp makes it 2, 3, 2, which is value 21.
    return atSlow((n % d.x) + o.x, (n / d.x) + o.y, (n / (d.x * d.y)) + o.z);
}

double CHeldSolutionValues::atSlow(long long i, long long j, long long k) const
{
    if (m_unavailable)
        return 0.0;
    if (m_layout.count <= 0) {
        if (m_structured)
            return m_structured->getScalar(i, j, k);
        return m_solution ? m_solution->getScalar(i) : 0.0;
    }
    const IVector3D& first = m_layout.first;
    const IVector3D& last = m_layout.last;
    // std::clamp needs a lower bound that is not above the upper one; the max keeps that true for
    // an empty range such as the default first 1 and last 0.
    const long long n = indexOf(std::clamp(i, first.x, std::max(first.x, last.x)),
                                std::clamp(j, first.y, std::max(first.y, last.y)),
                                std::clamp(k, first.z, std::max(first.z, last.z)));
    // Nothing here ties first..last to the size of the array, so the index is checked once more.
    return n >= 0 && n < m_layout.count ? stored(n) : 0.0;
}
