// CHitTestSimulation is the test document kind with a zone hit test of its
// own, as the structured documents have one: module type 1, and every call
// locates the point in the zones' cells (hinted zone and cell first) with
// the grids' own point location, skipping cells with a blanked corner. It
// loads grids and hole solutions through the registries, as real ones do.
#pragma once

#include "support/testsimulation.h"

#include <atomic>

class CHitTestSimulation : public CTestSimulation
{
public:
    CHitTestSimulation();

    CItem* zoneHitTest(qint64 radius, double x, double y, double z, CItem* hintZone, qint64& cell,
                       double timeCode) override;

    // The hole variable at the nodes, -1 for none.
    qint64 m_nHoleVariable = -1;
    std::atomic<qint64> m_nHitTests{0};
};
