// CCollarGrid: derived sizes, checks, the segment buffer and the collar load.
#include "model/collargrid.h"

#include "core/disposer.h"
#include "model/grid.h"
#include "model/gridmanager.h"

#include <new>

// The ranges and directions are the input from which sizes are worked out afresh on each call,
// while m_pSegments and m_iSegmentCount change together as the buffer comes and goes. loadCollar
// ties the parts together: it checks the description, obtains point and segment memory, and gives
// it back through the storage.
CCollarGrid::~CCollarGrid()
{
    FreeSegments();
}

IVector3D CCollarGrid::CollarDimension() const
{
    // Both ends are left out: a range 1 to 5 has 3 points between, and 1 to 2 has 0, which IsValid
    // rejects.
    return IVector3D(m_firstMax[m_eFirstDirection] - m_firstMin[m_eFirstDirection] - 1,
                     m_secondMax[m_eDirection1] - m_secondMin[m_eDirection1] - 1,
                     m_secondMax[m_eDirection2] - m_secondMin[m_eDirection2] - 1);
}

qint64 CCollarGrid::SegmentAmount() const
{
    const qint64 lines2 = m_secondMax[m_eDirection2] - m_secondMin[m_eDirection2] + 1;
    const qint64 lines1 = m_secondMax[m_eDirection1] - m_secondMin[m_eDirection1] + 1;
    // Lines count both ends, segments the gaps: ranges 1 to 3, 1 to 5 and, along the segments, 1
    // to 5 give 3 * 5 * 4 = 60, or 90 with an extension.
    const qint64 perLine = m_secondMax[m_eDirection0] - m_secondMin[m_eDirection0] + (m_dExtension != 0.0 ? 2 : 0);
    return lines2 * lines1 * perLine;
}

bool CCollarGrid::AllocateSegments()
{
    const qint64 amount = SegmentAmount();
    if (m_iSegmentCount >= amount)
        return true;
    FreeSegments();
    // FreeSegments returns early at count 0 without touching the pointer; after a real release
    // this deletes null, which does nothing.
    delete[] m_pSegments;
    m_pSegments = nullptr;
    m_iSegmentCount = 0;
    if (quint64(amount) > quint64(PTRDIFF_MAX) / sizeof(Segment))
        return false;
    m_pSegments = new (std::nothrow) Segment[size_t(amount)]();
    if (!m_pSegments)
        return false;
    // Set only once the allocation has succeeded, so a failure leaves count 0 and a null pointer.
    m_iSegmentCount = amount;
    return true;
}

void CCollarGrid::FreeSegments()
{
    if (m_iSegmentCount == 0)
        return;
    m_iSegmentCount = 0;
    delete[] m_pSegments;
    m_pSegments = nullptr;
}

bool CCollarGrid::IsValid() const
{
    const IVector3D dimension = CollarDimension();
    if (dimension.x <= 0 || dimension.y <= 0 || dimension.z <= 0)
        return false;
    if (m_eDirection0 == m_eDirection1 || m_eDirection0 == m_eDirection2 || m_eDirection1 == m_eDirection2)
        return false;
    CDisposer disposer;
    IGrid* first = GridManager()->getGrid(m_iFirstGridId);
    disposer.append(first);
    IGrid* second = GridManager()->getGrid(m_iSecondGridId);
    disposer.append(second);
    // Taken before disposeSelf, after which neither grid pointer is used.
    const bool known = first && second;
    disposer.disposeSelf();
    return known;
}

int CCollarGrid::loadCollar(IGrid* storage)
{
    std::lock_guard<std::recursive_mutex> lock(m_collarMutex);
    // Checked before m_bLoad, so an invalid description yields 5 even with loading off.
    if (!IsValid())
        return 5;
    if (!m_bLoad)
        return 0;
    const IVector3D dimension = CollarDimension();
    if (!storage->allocateMemory(dimension.x * dimension.y * dimension.z) || !AllocateSegments()) {
        // The collar storages' FreeMemory locks m_collarMutex again on this thread, hence the
        // recursive mutex, and also frees the segments.
        storage->FreeMemory();
        return 2;
    }
    // Here a collar solver would place the points. Without one nothing is
    // computed: keep no memory that would look like loaded points.
    storage->FreeMemory();
    return 3;
}
