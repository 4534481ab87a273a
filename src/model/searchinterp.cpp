// CSearchInterp: the cells of one target node against one donor subtree.
#include "model/searchinterp.h"

#include "model/grid.h"
#include "model/gridnode.h"
#include "model/interpolationdata.h"

// A pool runs each task once through run(), which walks the target node's cells, has findDonorCell
// search the donor node's leaves for each centre, and files a hit in the shared table. Table,
// found count and pending count are touched only under the shared mutex, while the geometric
// search runs outside it. The task holds plain pointers and frees none of them, and the pool
// deletes it afterwards.
CSearchInterp::CSearchInterp(CGridNode* donorNode, CGridNode* targetNode, IGrid* donorGrid, IGrid* targetGrid,
                             SInterpolationData* table, qint64 donorId, SShared* shared)
    : m_pDonorNode(donorNode), m_pTargetNode(targetNode), m_pDonorGrid(donorGrid), m_pTargetGrid(targetGrid),
      m_pTable(table), m_iDonorId(donorId), m_pShared(shared)
{
    setAutoDelete(true);
    m_bPublished.store(true, std::memory_order_release);
}

// The outputs are the loop counters themselves, so they name a cell only when true is returned;
// after false they hold leftovers.
bool CSearchInterp::findDonorCell(const DVector3D& p, qint64& i, qint64& j, qint64& k)
{
    QVector<CGridNode*> leaves;
    m_pDonorNode->searchIntersect(p, leaves);
    for (CGridNode* leaf : qAsConst(leaves)) {
        const IVector3D first = leaf->getLower();
        const IVector3D last = leaf->getUpper();
        // The equality test lets a flat direction run once: 3..3 visits 3, while 3..5 visits 3 and
        // 4.
        for (i = first.x; i == first.x || i < last.x; ++i)
            for (j = first.y; j == first.y || j < last.y; ++j)
                for (k = first.z; k == first.z || k < last.z; ++k)
                    if (m_pDonorGrid->IsPointInsideCell(p, i, j, k))
                        return true;
    }
    return false;
}

void CSearchInterp::run()
{
    m_bPublished.load(std::memory_order_acquire);
    const IVector3D first = m_pTargetNode->getLower();
    const IVector3D last = m_pTargetNode->getUpper();
    for (qint64 i = first.x; i == first.x || i < last.x; ++i) {
        for (qint64 j = first.y; j == first.y || j < last.y; ++j) {
            for (qint64 k = first.z; k == first.z || k < last.z; ++k) {
                const qint64 cell = m_pTargetGrid->getCellIndex(i, j, k);
                {
                    // Skips the costly search for a cell already filled; the lock ends with this
                    // block so other tasks can go on.
                    std::lock_guard<std::mutex> lock(m_pShared->mutex);
                    if (m_pTable[cell].donorCell.x != -1)
                        continue;
                }
                const DVector3D centre = m_pTargetGrid->getCell(i, j, k, 0.0);
                qint64 di = 0, dj = 0, dk = 0;
                if (!findDonorCell(centre, di, dj, dk))
                    continue;
                std::lock_guard<std::mutex> lock(m_pShared->mutex);
                // Tested again because another task may have filled the entry during the unlocked
                // search; the first one keeps it and found counts it once.
                if (m_pTable[cell].donorCell.x == -1) {
                    m_pTable[cell].donorId = m_iDonorId;
                    m_pTable[cell].donorCell = IVector3D(di, dj, dk);
                    ++m_pShared->found;
                }
            }
        }
    }
    // The searching call may return and free the shared record as soon as
    // pending reaches 0: nothing of it is touched after the lock is released.
    std::lock_guard<std::mutex> lock(m_pShared->mutex);
    if (--m_pShared->pending == 0)
        m_pShared->done.notify_all();
}
