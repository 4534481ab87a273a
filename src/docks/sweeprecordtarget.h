// ISweepRecordTarget is one surface in a sweep recording. A target keeps the
// ids of its selectable, never a pointer, and looks it up again in every
// operation; each operation does nothing, or answers as for a gone
// selectable, once the lookup fails.
#pragma once

class ISweepRecordTarget
{
public:
    virtual ~ISweepRecordTarget() = default;

    // The selectable still exists and can be animated.
    virtual bool isValid() const = 0;
    // Its sweep speed; 1 when it is gone.
    virtual long long getAnimSpeed() const = 0;
    // Its sweep turns at the ends; false when it is gone.
    virtual bool isPingPongSweep() const = 0;
    // Keeps the position, animating flag and direction the recording changes.
    virtual void saveState() = 0;
    // Puts back what saveState kept; nothing when nothing was kept.
    virtual void restoreState() = 0;
    virtual void setAnimating(bool on) = 0;
    // Forward, at the start of the sweep range.
    virtual void resetToSweepStart() = 0;
    // Moves by animation frames (negative: against the direction).
    virtual void advanceAnimByFrames(long long frames) = 0;
};
