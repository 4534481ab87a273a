// CSurfaceSweepTarget records the sweep of a block surface: its position is
// the constant direction and the constant index along it.
#pragma once

#include "core/coreenums.h"
#include "docks/sweeprecordtarget.h"

#include <QString>
#include <QtGlobal>

class CSurfaceSelectable;

class CSurfaceSweepTarget : public ISweepRecordTarget
{
public:
    using Selectable = CSurfaceSelectable;

    explicit CSurfaceSweepTarget(CSurfaceSelectable* surface);

    // The block surface registered with these ids, or null.
    static CSurfaceSelectable* resolveSelectable(qint64 viewId, qint64 simulationId, qint64 selectableId);
    CSurfaceSelectable* resolve() const;
    // Every block surface can be recorded.
    static bool canRecord(CSurfaceSelectable* surface);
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
    Direction_e m_eSavedDirection = DIRECTION_I;
    qint64 m_nSavedValue = 0;
};
