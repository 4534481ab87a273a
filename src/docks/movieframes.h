// What the movie recorders of the docks share: the file formats offered in
// the movie dialog (one per codec of the video encoder), the capture of one
// frame through the main window, the copy of a captured image into the
// encoder's RGB frame, and the limit on the number of frames.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

class CScreenshotDialog;
class IMainWindowBridge;
class VideoEncoding;
class QProgressDialog;
class QWidget;

namespace MovieFrames
{

// The most frames a recording holds: its progress dialog counts in int.
constexpr qint64 nMaxFrames = 2147483647;

// "%1 movie (*.%2)" per codec of the encoder's table, in its order, and the
// extensions alone; an index into them is the encoder's codec index.
QStringList filterList();
QStringList suffixList();

// Gives the dialog the movie formats, the sizes of the two targets (the
// main window and the drawing area of its active view) and movie mode.
void prepareDialog(CScreenshotDialog& dialog, const IMainWindowBridge& window);

// The picture the accepted dialog asks for, rendered by the main window.
QImage capture(const IMainWindowBridge& window, const CScreenshotDialog& dialog);

// Tests put a function between the main window's picture and the recorder
// (to fail a capture or change its size at a chosen frame); an empty
// function removes it.
void setCaptureFilter(std::function<QImage(const QImage&)> filter);

// Copies the top-left width x height pixels of the image, as RGB888 rows
// without gaps, into the frame; false when the image is smaller or cannot be
// converted.
bool copyToFrame(const QImage& image, int width, int height, uchar* frame);

// The recording's progress dialog, titled "Recording", window-modal to the
// parent, counting 0 to total with a "Cancel" button, opened without
// blocking.
std::unique_ptr<QProgressDialog> openProgress(const QString& label, qint64 total, QWidget* parent);

// The warning text for a recording of more frames than nMaxFrames.
QString tooManyFramesText(qint64 count);
// The same for a count worked out in floating point (it may exceed qint64).
QString tooManyFramesText(double count);

// The movie file's name as the encoder opens it: the file system's 8-bit form.
QByteArray encoderFileName(const QString& fileName);

// The warning for a movie whose file could not be made, written or put in
// place: the file, the system's reason, and that a file already at the name
// is kept as it was. Empty when the encoder's file met no failure.
QString fileFailureText(const VideoEncoding& encoder, const QString& fileName);

} // namespace MovieFrames
