// The sweep recorder: the movie dialog, the frame count, the frame loop with
// its progress dialog, the outcome report and the restoring of the surfaces.
#include "docks/sweeprecording.h"

#include "dialogs/messageboxes.h"
#include "dialogs/screenshotdialog.h"
#include "docks/movieframes.h"
#include "media/encodingqueue.h"
#include "media/videoencoding.h"
#include "simulation/widgetmanager.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <limits>
#include <new>
#include <numeric>
#include <optional>

namespace
{

// Records in one blocking call: runSweepRecording stops the dock's timer, asks for the movie
// settings, builds the targets, and then repeats advance, redraw, capture and submit until the
// total is reached or something fails. Encoding runs on the queue's thread, while drawing and the
// dialogs stay on the calling one. Scope objects undo each takeover in reverse order of
// construction, so early returns need no cleanup code. An outcome value carries the reason for
// stopping out of the loop to report(), which shows it once the progress dialog is closed.
constexpr int kAnimationTickMs = 33;

enum Outcome_e
{
    OUTCOME_DONE = 0,
    OUTCOME_CANCELLED = 1,
    OUTCOME_CAPTURE = 2,
    OUTCOME_ENCODER = 3,
    OUTCOME_ENCODING = 4,
    OUTCOME_RESIZED = 5,
    OUTCOME_GONE = 6
};

// Shows at most one message box; a completed recording stays silent. The written count comes from
// the encoder side, so it can be lower than the number of frames captured.
void report(QWidget* parent, Outcome_e outcome, qint64 written, qint64 total, const QString& fileName)
{
    // The file name is substituted last, so a sequence such as %1 inside it is not taken for a
    // placeholder by a later arg().
    const QString suffix =
        written > 0 ? QStringLiteral("\n\n%1 of %2 frames were written to:\n%3").arg(written).arg(total).arg(fileName)
                    : QStringLiteral("\n\nNo frames were written.");
    const QString failed = QStringLiteral("Recording Failed");
    switch (outcome) {
    case OUTCOME_DONE:
        return;
    case OUTCOME_CANCELLED:
        CMessageBoxes::information(parent, QStringLiteral("Recording Stopped"),
                                   QStringLiteral("Recording was cancelled.") + suffix);
        return;
    case OUTCOME_CAPTURE:
        CMessageBoxes::warning(parent, failed,
                               QStringLiteral("The view could not be captured. The 3D view may be hidden, detached or "
                                              "too large for the available graphics memory.")
                                   + suffix);
        return;
    case OUTCOME_ENCODER:
        CMessageBoxes::warning(parent, failed,
                               QStringLiteral("The video encoder could not be initialised for the selected format and "
                                              "frame size."));
        return;
    case OUTCOME_ENCODING:
        CMessageBoxes::warning(parent, failed,
                               QStringLiteral("A frame could not be encoded. The output file may be unwritable or the "
                                              "disk may be full.")
                                   + suffix);
        return;
    case OUTCOME_RESIZED:
        CMessageBoxes::warning(parent, failed,
                               QStringLiteral("The 3D view changed size during recording, so later frames no longer "
                                              "matched the movie dimensions.")
                                   + suffix);
        return;
    case OUTCOME_GONE:
        CMessageBoxes::warning(parent, failed,
                               QStringLiteral("The recorded surfaces were removed during recording.") + suffix);
        return;
    }
}

// Marks the view for a full redraw: the capture that follows paints the
// moved surfaces (the screen is not painted while frames are recorded).
void redraw(qint64 viewId)
{
    WidgetManager()->refreshView(viewId, false, false);
}

// While frames are recorded the view does not paint itself on the screen:
// each frame is drawn once, by the capture, off the screen. A screen paint
// per frame would draw it a second time and compose the whole main window
// anew, which cost several times the drawing and the encoding together.
// The screen shows the view again, redrawn, when the recording ends.
struct SScreenPaintsPaused
{
    qint64 viewId;

    explicit SScreenPaintsPaused(qint64 view) : viewId(view) { WidgetManager()->blockViewDrawing(viewId, true); }
    ~SScreenPaintsPaused()
    {
        WidgetManager()->blockViewDrawing(viewId, false);
        WidgetManager()->refreshView(viewId, false, true);
    }
    // A copy's destructor would unblock drawing while the recording still runs.
    SScreenPaintsPaused(const SScreenPaintsPaused&) = delete;
    SScreenPaintsPaused& operator=(const SScreenPaintsPaused&) = delete;
};

// a x b, or the largest qint64 when that does not fit.
qint64 saturatedProduct(qint64 a, qint64 b)
{
    // Comparing with the quotient avoids computing a product that overflows. For a = 4 the limit
    // is 2305843009213693951; a larger b saturates. The test covers positive factors, which is
    // what the frame count passes in.
    const qint64 largest = std::numeric_limits<qint64>::max();
    if (a > 0 && b > largest / a)
        return largest;
    return a * b;
}

// Everything a recording took over, given back on every way out: the dock's
// recording flag, its timer and record button, and the targets' state.
struct SRecordingScope
{
    const SSweepRecordRequest& request;
    // The dialogs run event loops in which the dock's widgets may be deleted; a QPointer then
    // turns null and the destructor skips it.
    QPointer<QTimer> timer;
    QPointer<QWidget> button;
    // Set only when the recording itself stopped a running timer, so an idle dock does not start
    // animating afterwards.
    bool timerRan = false;

    ~SRecordingScope()
    {
        if (request.recordingFlag)
            *request.recordingFlag = false;
        if (timer && timerRan)
            timer->start(kAnimationTickMs);
        if (button)
            button->setEnabled(true);
    }
};

// Puts the targets back (before they are deleted) on every way out once
// they were taken over.
struct STargetsScope
{
    const SSweepRecordRequest& request;
    SweepRecordTargets& targets;

    ~STargetsScope()
    {
        // The flag drops before the surfaces are put back, so code that checks it during the
        // restore sees the recording as over.
        if (request.recordingFlag)
            *request.recordingFlag = false;
        for (const auto& target : targets)
            target->restoreState();
        targets.clear();
    }
};

// The wait cursor and the progress dialog of the frame loop.
struct SProgressScope
{
    std::unique_ptr<QProgressDialog> progress;
    // Override cursors form a stack, so one is popped only if this scope pushed it.
    bool cursor = false;

    ~SProgressScope()
    {
        if (cursor)
            QApplication::restoreOverrideCursor();
        if (progress)
            progress->close();
    }
};

} // namespace

bool sweepRecordConfirmBoundOnly(QWidget* parent)
{
    return CMessageBoxes::askYesNo(parent, IDocumentGui::ICON_QUESTION, QStringLiteral("Record Scope"),
                                   QStringLiteral("No surfaces are currently animating in this view.\n\n"
                                                  "Record this surface only?"),
                                   IDocumentGui::DEFAULT_YES);
}

void sweepRecordWarn(QWidget* parent, const QString& text)
{
    CMessageBoxes::warning(parent, QStringLiteral("Record"), text);
}

qint64 sweepFramesPerSweep(qint64 speed, bool pingPong)
{
    // Adding s - 1 before the division rounds up. Speed 3 gives 202 / 3 = 67 frames for a loop and
    // 402 / 3 = 134 for ping-pong. A speed of 0 or less counts as 1.
    const qint64 s = qMax<qint64>(speed, 1);
    return ((pingPong ? 400 : 200) + s - 1) / s;
}

qint64 seamlessSweepFrameCount(const QVector<qint64>& framesPerSweep, qint64 frameSkip)
{
    qint64 common = 1;
    for (qint64 frames : framesPerSweep) {
        const qint64 p = qMax<qint64>(frames, 1);
        // Dividing by the gcd before multiplying gives the lcm with smaller intermediate values.
        // Sweeps of 200 and 50 frames give 200; 67 and 100 give 6700.
        common = saturatedProduct(common / std::gcd(common, p), p);
    }
    const qint64 skip = qMax<qint64>(frameSkip, 1);
    // The smallest count whose frames times skip is a multiple of the common length. With 200 and
    // skip 3 the gcd is 1, so 200 video frames cover 600 animation frames; with skip 4 it is 50
    // video frames.
    return qMax<qint64>(common / std::gcd(common, skip), 2);
}

void runSweepRecording(const SSweepRecordRequest& request, const std::function<SweepRecordTargets()>& makeTargets)
{
    const IMainWindowBridge* window = WidgetManager()->getMainWindow();
    if (!window)
        return;

    // Created before anything is changed, so a cancelled dialog also gives the timer and button
    // back. It is the first scope built and so the last undone: the timer restarts after the
    // surfaces are restored.
    SRecordingScope scope{request, request.timer, request.recordButton};
    if (request.timer && request.timer->isActive()) {
        request.timer->stop();
        scope.timerRan = true;
    }
    if (request.recordButton)
        request.recordButton->setEnabled(false);

    // Stays alive for the whole recording because each capture reads its settings.
    CScreenshotDialog dialog(nullptr);
    MovieFrames::prepareDialog(dialog, *window);
    if (dialog.exec() != QDialog::Accepted)
        return;

    SweepRecordTargets targets = makeTargets();
    // The builder has already told the user why nothing can be recorded, or the user declined, so
    // no message is added here.
    if (targets.empty())
        return;

    qint64 total = request.frameCount;
    if (request.seamlessLoop) {
        QVector<qint64> sweeps;
        for (const auto& target : targets)
            sweeps << sweepFramesPerSweep(target->getAnimSpeed(), target->isPingPongSweep());
        total = seamlessSweepFrameCount(sweeps, request.frameSkip);
    }
    // Checked before any surface is touched; a saturated frame count from the seamless calculation
    // is compared here too.
    if (total > MovieFrames::nMaxFrames) {
        sweepRecordWarn(request.parent, MovieFrames::tooManyFramesText(total));
        return;
    }
    total = qMax<qint64>(total, 1);

    // Must follow the early returns above and precede the first saveState, so that each surface
    // changed below is restored.
    STargetsScope restore{request, targets};
    for (const auto& target : targets) {
        // Saved before animating is switched on, or the restore would leave an idle surface
        // animating.
        target->saveState();
        target->setAnimating(true);
    }

    const QString fileName = dialog.m_sFileName;
    const qint64 codec = dialog.m_nFilterIndex;

    if (request.recordingFlag)
        *request.recordingFlag = true;
    // Optional so that drawing can resume before the final message box; built in place because the
    // type cannot be copied.
    std::optional<SScreenPaintsPaused> paused(std::in_place, request.viewId);
    for (const auto& target : targets)
        target->resetToSweepStart();
    redraw(request.viewId);

    // The first frame is captured before the encoder exists because its size sets the movie size.
    // The same image is submitted later as frame 1.
    QImage image = MovieFrames::capture(*window, dialog);
    if (image.isNull()) {
        report(request.parent, OUTCOME_CAPTURE, 0, total, fileName);
        return;
    }
    // Clearing the lowest bit makes the size even: 1281 becomes 1280. A width of 1 becomes 0 and
    // is refused below.
    const int width = image.width() & ~1;
    const int height = image.height() & ~1;
    // The codec index is range-checked as a 64-bit value before it is narrowed to int.
    if (codec < 0 || codec >= VideoEncoding::nCodecs || width < 2 || height < 2) {
        report(request.parent, OUTCOME_ENCODER, 0, total, fileName);
        return;
    }
    // Clamping the bit rate to the int range keeps the cast from changing its value. The encoder
    // is declared before the queue that uses it, so it is destroyed after the queue.
    VideoEncoding encoder(MovieFrames::encoderFileName(fileName).constData(), int(codec), width, height,
                          dialog.m_dPlaybackSpeed, int(qBound<qint64>(0, dialog.m_nBitRate, 2147483647)));
    if (encoder.m_nNotReady != 0) {
        const QString failure = MovieFrames::fileFailureText(encoder, fileName);
        if (!failure.isEmpty())
            CMessageBoxes::warning(request.parent, QStringLiteral("Recording Failed"), failure);
        else
            report(request.parent, OUTCOME_ENCODER, 0, total, fileName);
        return;
    }
    // Each frame is encoded on the queue's thread while the next is drawn.
    std::optional<CEncodingQueue> queue;
    try {
        // Three bytes per pixel: 1280 x 720 needs 2764800. The factors are widened to size_t first
        // so the product is not computed in int.
        queue.emplace(encoder, size_t(width) * size_t(height) * 3);
    } catch (const std::bad_alloc&) {
        encoder.finish();   // no frame: the file goes
        sweepRecordWarn(request.parent, QStringLiteral("Could not allocate memory for the recording buffer.\n"
                                                       "Try a smaller image size."));
        return;
    }

    qint64 submitted = 0;
    Outcome_e outcome = OUTCOME_DONE;
    {
        // The block ends before the closing messages, so the progress dialog and wait cursor are
        // gone when they appear.
        SProgressScope progressScope;
        progressScope.progress =
            MovieFrames::openProgress(QStringLiteral("Recording section animation frames"), total, request.parent);
        QProgressDialog* progress = progressScope.progress.get();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        progressScope.cursor = true;
        QCoreApplication::processEvents();

        if (!MovieFrames::copyToFrame(image, width, height, queue->buffer()) || !queue->submit()) {
            outcome = OUTCOME_ENCODING;
        } else {
            submitted = 1;
            progress->setValue(1);
        }
        // Frame 1 is already submitted, so a total of 200 advances the surfaces 199 times. In a
        // seamless loop the 200th advance would land on the start again, so that duplicate is left
        // out.
        while (outcome == OUTCOME_DONE && submitted < total) {
            progress->setLabelText(QStringLiteral("Create Frame: %1 / %2").arg(submitted + 1).arg(total));
            // Delivers a click on Cancel, which is tested right after. Other events run here too
            // and may delete surfaces, hence the validity check that follows.
            QCoreApplication::processEvents();
            if (progress->wasCanceled()) {
                outcome = OUTCOME_CANCELLED;
                break;
            }
            // Walking backwards keeps the indexes still to be visited correct after an erase. The
            // recording goes on with the remaining surfaces.
            for (size_t n = targets.size(); n-- > 0;)
                if (!targets[n]->isValid())
                    targets.erase(targets.begin() + std::ptrdiff_t(n));
            if (targets.empty()) {
                outcome = OUTCOME_GONE;
                break;
            }
            for (const auto& target : targets)
                target->advanceAnimByFrames(request.frameSkip);
            redraw(request.viewId);
            image = MovieFrames::capture(*window, dialog);
            if (image.isNull()) {
                outcome = OUTCOME_CAPTURE;
                break;
            }
            // The encoder's size is fixed, so a smaller image cannot fill a frame. A larger one
            // passes this test.
            if (image.width() < width || image.height() < height) {
                outcome = OUTCOME_RESIZED;
                break;
            }
            if (!MovieFrames::copyToFrame(image, width, height, queue->buffer()) || !queue->submit()) {
                outcome = OUTCOME_ENCODING;
                break;
            }
            ++submitted;
            progress->setValue(int(submitted));
        }
        // The frame still in flight; a failure there ends a finished recording too.
        if (!queue->wait() && outcome == OUTCOME_DONE)
            outcome = OUTCOME_ENCODING;
        // Comes after the wait, so no frame is still being encoded when the movie is closed.
        encoder.finish();
        progress->setValue(progress->maximum());
    }
    const qint64 written = queue->encodedFrames();
    // Lets the view paint again before a message box can hold up the function.
    paused.reset();
    // A movie whose file failed is not kept, whatever else ended it.
    const QString failure = MovieFrames::fileFailureText(encoder, fileName);
    // A file failure takes precedence over the loop's outcome, so even a cancelled recording
    // reports it instead.
    if (!failure.isEmpty()) {
        CMessageBoxes::warning(request.parent, QStringLiteral("Recording Failed"), failure);
        return;
    }
    report(request.parent, outcome, written, total, fileName);
}
