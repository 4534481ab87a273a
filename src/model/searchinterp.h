// CSearchInterp is one task of an interpolation search: it looks up, for
// every cell of one target tree node, the donor cell (within one donor tree
// node) that contains the target cell's centre, and records it in the
// shared table unless the entry is already set.
#pragma once

#include "core/dvector3d.h"

#include <QRunnable>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>

class CGridNode;
class IGrid;
struct SInterpolationData;

class CSearchInterp : public QRunnable
{
public:
    // What all tasks of one search share; it lives in the searching call.
    struct SShared
    {
        std::mutex mutex;              // guards the table, found and pending
        std::condition_variable done;  // signalled when pending reaches 0
        qint64 found = 0;
        qint64 pending = 0;
    };

    CSearchInterp(CGridNode* donorNode, CGridNode* targetNode, IGrid* donorGrid, IGrid* targetGrid,
                  SInterpolationData* table, qint64 donorId, SShared* shared);

    void run() override;

private:
    // The donor cell containing p within the donor node; false when none.
    bool findDonorCell(const DVector3D& p, qint64& i, qint64& j, qint64& k);

    CGridNode* m_pDonorNode;
    CGridNode* m_pTargetNode;
    IGrid* m_pDonorGrid;
    IGrid* m_pTargetGrid;
    SInterpolationData* m_pTable;
    qint64 m_iDonorId;
    SShared* m_pShared;
    // Set last by the constructor and read first by run(): the pool hands
    // the task over through Qt's own locks, which do not order the fields
    // for every tool (the thread sanitizer among them); this does.
    std::atomic<bool> m_bPublished{false};
};
