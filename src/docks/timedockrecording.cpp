// CTimeDock: the movie of the playback range, one frame per skip amount
// from the range start to its end, rendered by the main window and encoded
// on the GUI thread with a progress dialog.
#include "docks/timedock.h"

#include "dialogs/messageboxes.h"
#include "dialogs/screenshotdialog.h"
#include "docks/movieframes.h"
#include "media/videoencoding.h"
#include "simulation/simulation.h"
#include "simulation/widgetmanager.h"

#include <QApplication>
#include <QProgressDialog>

#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <vector>

namespace
{

// A recording that cannot go on, with the text of its warning.
struct SRecordingFailure
{
    QString text;
};

} // namespace

// Failures found before the dialog opens return quietly or warn directly. After it is accepted
// they are thrown, mostly as SRecordingFailure, and end in the handler at the bottom, which cleans
// up and shows one warning. The first view is captured before the encoder exists because its size
// fixes the size of the movie.
void CTimeDock::on_m_pRecordB_clicked()
{
    const IMainWindowBridge* window = WidgetManager()->getMainWindow();
    ISimulation* simulation = boundSimulation();
    if (!window || !simulation)
        return;
    const qint64 k = m_nSkipKind;
    const double skip = m_dSkipAmount;
    const qint64 levels = simulation->getTimeCodeCount();
    const double a = extractData(effectiveStart(), 0)[k];
    const double b = extractData(effectiveEnd(levels), 0)[k];
    // The negated comparisons also turn away NaN, which a plain b <= a would let through.
    if (!(b > a) || !(skip > 0.0))
        return;
    // Counted in floating point: a tiny skip amount makes more frames than
    // any integer the progress dialog holds.
    const double count = std::max(2.0, std::floor((b - a) / skip) + 1.0);
    // With a = 0, b = 10 and skip = 3 the count is floor(3.33) + 1 = 4, for frames at 0, 3, 6 and
    // 9. With skip = 20 it would be 1 and is raised to 2, the second frame lying at the range end.
    // An infinite count fails this test too, so the cast to an integer below stays in range.
    if (!(count <= double(MovieFrames::nMaxFrames))) {
        CMessageBoxes::warning(this, QStringLiteral("Recording"), MovieFrames::tooManyFramesText(count));
        return;
    }
    const qint64 total = qint64(count);

    CScreenshotDialog dialog(nullptr);
    MovieFrames::prepareDialog(dialog, *window);
    if (dialog.exec() != QDialog::Accepted)
        return;

    bool cursor = false;
    std::unique_ptr<QProgressDialog> progress;
    try {
        // The view must stand at the range start, with its pending events handled, before it is
        // captured.
        setCurValue(a, k);
        QCoreApplication::processEvents();
        const QImage first = MovieFrames::capture(*window, dialog);
        if (first.isNull() || first.width() < 2 || first.height() < 2)
            throw SRecordingFailure{QStringLiteral("Could not capture the view for recording.")};
        // Clearing the lowest bit rounds down to an even size, 801 to 800. A side of 1 would
        // become 0, hence the minimum of 2 above.
        const int width = first.width() & ~1;
        const int height = first.height() & ~1;
        const qint64 codec = dialog.m_nFilterIndex;
        if (codec < 0 || codec >= VideoEncoding::nCodecs)
            throw SRecordingFailure{QStringLiteral("Could not initialize the video encoder for the chosen format.")};
        std::vector<uchar> frame;
        try {
            // Three bytes per pixel, multiplied as size_t so that a large image does not overflow
            // int. The one buffer serves all frames.
            frame.resize(size_t(width) * size_t(height) * 3);
        } catch (const std::bad_alloc&) {
            throw SRecordingFailure{
                QStringLiteral("Could not allocate memory for the recording buffer.\nTry a smaller image size.")};
        }
        VideoEncoding encoder(MovieFrames::encoderFileName(dialog.m_sFileName).constData(), int(codec), width,
                              height, dialog.m_dPlaybackSpeed,
                              int(qBound<qint64>(0, dialog.m_nBitRate, MovieFrames::nMaxFrames)));
        if (encoder.m_nNotReady != 0) {
            const QString failure = MovieFrames::fileFailureText(encoder, dialog.m_sFileName);
            throw SRecordingFailure{failure.isEmpty()
                                        ? QStringLiteral("Could not initialize the video encoder for the chosen format.")
                                        : failure};
        }

        // Opened once the encoder is ready, so that the failures above need no progress dialog
        // taken down. The cursor flag records that the override is set, so that it is restored
        // exactly once.
        progress = MovieFrames::openProgress(QStringLiteral("Recording movie frames"), total, this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursor = true;
        QCoreApplication::processEvents();

        // The image captured for the size is also frame 1, which is why the loop starts at 2.
        if (MovieFrames::copyToFrame(first, width, height, frame.data()))
            encoder.addFrame(frame.data());
        progress->setValue(1);
        // Frame i lies at a + (i - 1) * skip, computed afresh from a so that rounding errors do
        // not add up, and is held at b.
        for (qint64 i = 2; i <= total; ++i) {
            // A click on the cancel button has to be delivered before wasCanceled() can report it.
            QCoreApplication::processEvents();
            if (progress->wasCanceled())
                break;
            progress->setLabelText(QStringLiteral("Create Frame: %1 / %2").arg(i).arg(total));
            QCoreApplication::processEvents();
            // The exact value of the frame, not its six-digit text.
            setCurValue(std::min(a + double(i - 1) * skip, b), k);
            QCoreApplication::processEvents();
            const QImage image = MovieFrames::capture(*window, dialog);
            // A frame that cannot be captured or copied is left out and the recording goes on; the
            // movie is then one frame shorter.
            if (image.isNull() || !MovieFrames::copyToFrame(image, width, height, frame.data()))
                continue;
            // A refused frame ends the loop as cancelling does; finish() still runs for the frames
            // already added.
            if (!encoder.addFrame(frame.data()))
                break;
            progress->setValue(int(i));
        }
        encoder.finish();
        progress->setValue(progress->maximum());
        progress->close();
        progress.reset();
        QApplication::restoreOverrideCursor();
        cursor = false;
        const QString failure = MovieFrames::fileFailureText(encoder, dialog.m_sFileName);
        if (!failure.isEmpty())
            CMessageBoxes::warning(this, QStringLiteral("Recording"), failure);
    } catch (...) {
        QString text = QStringLiteral("An unexpected error occurred while recording the movie.");
        try {
            // Rethrows the current exception to sort it by type: an SRecordingFailure brings its
            // own text, anything else keeps the general one.
            throw;
        } catch (const SRecordingFailure& failure) {
            text = failure.text;
        } catch (...) {
        }
        if (progress)
            progress->close();
        // The progress dialog and the wait cursor go before the warning, which waits for the user.
        progress.reset();
        if (cursor)
            QApplication::restoreOverrideCursor();
        CMessageBoxes::warning(this, QStringLiteral("Recording"), text);
    }
}
