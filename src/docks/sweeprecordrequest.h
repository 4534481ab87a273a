// SSweepRecordRequest is what a dock's record button hands the sweep
// recorder: where to report, the live animation it must pause, and how many
// frames of which view to record.
#pragma once

#include <QtGlobal>

class QTimer;
class QWidget;

struct SSweepRecordRequest
{
    // The dock: parent of the progress dialog and of every message box.
    QWidget* parent = nullptr;
    // The dock's animation timer, or null; stopped for the recording and
    // started again (33 ms) afterwards when it had been running.
    QTimer* timer = nullptr;
    // The dock's recording flag, or null; true while frames are made.
    bool* recordingFlag = nullptr;
    // The dock's record button, or null; disabled for the whole recording.
    QWidget* recordButton = nullptr;
    // The view captured and redrawn; its animating surfaces make up the scope
    // of allAnimating.
    qint64 viewId = -1;
    // Animation frames the surfaces advance between two video frames.
    qint64 frameSkip = 1;
    // Video frames to record when seamlessLoop is off.
    qint64 frameCount = 200;
    // Record whole sweeps of every target instead of frameCount frames.
    bool seamlessLoop = false;
    // Every animating surface of the view, not only the dock's bound one.
    bool allAnimating = false;
};
