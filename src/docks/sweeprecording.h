// The sweep recording: turns the sweep animation of surfaces into a movie.
// A dock's record button calls recordSweepAnimation with its request and
// bound surface; runSweepRecording asks for the movie settings, builds the
// targets, moves, captures and encodes them frame by frame with a progress
// dialog, reports how it ended and puts every surface back as it was.
#pragma once

#include "docks/sweeprecordrequest.h"
#include "docks/sweeprecordtarget.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

using SweepRecordTargets = std::vector<std::unique_ptr<ISweepRecordTarget>>;

// The recording; returns when it ended, was cancelled or could not start,
// after reporting to the user itself.
void runSweepRecording(const SSweepRecordRequest& request, const std::function<SweepRecordTargets()>& makeTargets);

// "Record Scope": whether to record the bound surface alone when nothing
// animates in the view.
bool sweepRecordConfirmBoundOnly(QWidget* parent);
// A warning box titled "Record".
void sweepRecordWarn(QWidget* parent, const QString& text);

// Animation frames of one whole sweep at the speed: 200 / speed (Loop) or
// 400 / speed (Ping-Pong), rounded up.
qint64 sweepFramesPerSweep(qint64 speed, bool pingPong);
// Video frames, frameSkip animation frames apart, that cover a whole number
// of sweeps of every target: lcm of the sweeps over gcd with the skip, at
// least 2. Saturates at the largest qint64 instead of overflowing.
qint64 seamlessSweepFrameCount(const QVector<qint64>& framesPerSweep, qint64 frameSkip);

// What a dock's record button calls: builds, once the movie dialog was
// accepted, one Target per surface to record (every animating surface of the
// request's view, or the bound one) and records them.
template <class Target>
void recordSweepAnimation(const SSweepRecordRequest& request, typename Target::Selectable* bound)
{
    using Selectable = typename Target::Selectable;
    const qint64 viewId = bound->getViewId();
    const qint64 simulationId = bound->getSimulationId();
    const qint64 selectableId = bound->getId();
    const SSweepRecordRequest kept = request;
    runSweepRecording(request, [kept, viewId, simulationId, selectableId]() {
        SweepRecordTargets targets;
        Selectable* resolved = Target::resolveSelectable(viewId, simulationId, selectableId);
        QVector<Selectable*> list;
        if (kept.allAnimating) {
            for (Selectable* selectable : Selectable::s_animatingSurfaces)
                if (selectable->getViewId() == kept.viewId)
                    list.append(selectable);
            if (list.isEmpty() && !sweepRecordConfirmBoundOnly(kept.parent))
                return targets;
        }
        if (list.isEmpty() && resolved)
            list.append(resolved);
        for (Selectable* selectable : qAsConst(list))
            if (Target::canRecord(selectable))
                targets.push_back(std::make_unique<Target>(selectable));
        if (targets.empty())
            sweepRecordWarn(kept.parent, Target::noTargetText());
        return targets;
    });
}
