// CCoordinateSurfaceSweepTarget records the sweep of a coordinate surface:
// its position is the plane's offset along its normal.
#pragma once

#include "docks/sweeprecordtarget.h"

#include <QString>
#include <QtGlobal>

class CCoordinateSurfaceSelectable;

class CCoordinateSurfaceSweepTarget : public ISweepRecordTarget
{
public:
    using Selectable = CCoordinateSurfaceSelectable;

    explicit CCoordinateSurfaceSweepTarget(CCoordinateSurfaceSelectable* surface);

    // The coordinate surface with a plane registered with these ids, or null.
    static CCoordinateSurfaceSelectable* resolveSelectable(qint64 viewId, qint64 simulationId, qint64 selectableId);
    CCoordinateSurfaceSelectable* resolve() const;
    // Only a surface with a plane can be recorded.
    static bool canRecord(CCoordinateSurfaceSelectable* surface);
    static QString noTargetText();

    bool isValid() const override;
    long long getAnimSpeed() const override;
    bool isPingPongSweep() const override;
    void saveState() override;
    void restoreState() override;
    void setAnimating(bool on) override;
    void resetToSweepStart() override;
    void advanceAnimByFrames(long long frames) override;

private:
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    qint64 m_nSelectableId = -1;
    bool m_bSaved = false;
    bool m_bSavedAnimating = false;
    bool m_bSavedForward = true;
    double m_dSavedOffset = 0.0;
};
