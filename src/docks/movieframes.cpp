// MovieFrames: the movie formats, the frame capture with its test filter,
// the frame copy and the frame limit.
#include "docks/movieframes.h"

#include "core/filerefusal.h"
#include "core/imageconverter.h"
#include "dialogs/screenshotdialog.h"
#include "media/videoencoding.h"
#include "simulation/mainwindowbridge.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

#include <cstring>

namespace MovieFrames
{

namespace
{
// The function-local static is built on first use and returned by reference, so setCaptureFilter
// and capture work on the same object.
std::function<QImage(const QImage&)>& captureFilter()
{
    static std::function<QImage(const QImage&)> filter;
    return filter;
}
} // namespace

QStringList filterList()
{
    const VideoEncoding table;
    QStringList filters;
    // Both lists walk the codec table from 0, which keeps a filter, its suffix and its codec at
    // one index. The two-argument arg() fills both places in one pass, so a percent sign in a name
    // would not be taken for a placeholder.
    for (int n = 0; n < VideoEncoding::nCodecs; ++n)
        filters << QStringLiteral("%1 movie (*.%2)")
                       .arg(QString::fromLatin1(table.m_szCodecNames[n]).toUpper(),
                            QString::fromLatin1(table.m_szExtensions[n]));
    return filters;
}

QStringList suffixList()
{
    const VideoEncoding table;
    QStringList suffixes;
    for (int n = 0; n < VideoEncoding::nCodecs; ++n)
        suffixes << QString::fromLatin1(table.m_szExtensions[n]);
    return suffixes;
}

void prepareDialog(CScreenshotDialog& dialog, const IMainWindowBridge& window)
{
    dialog.m_lFilterList = filterList();
    dialog.m_lSuffixList = suffixList();
    dialog.SetSizes(window.getWindowSize(), window.getActiveViewDrawingSize());
    dialog.IsMovie(true);
}

QImage capture(const IMainWindowBridge& window, const CScreenshotDialog& dialog)
{
    const QImage image =
        window.saveScreenshotToImage(dialog.m_imageSize.width(), dialog.m_imageSize.height(), dialog.m_nBackground,
                                     dialog.m_bDrawAxes, dialog.m_bDrawAnnotations, dialog.m_bDrawScaling,
                                     dialog.m_bActiveView);
    // The filter's result replaces the picture entirely. A null image returned by it reaches the
    // caller and is then refused by copyToFrame.
    const std::function<QImage(const QImage&)>& filter = captureFilter();
    return filter ? filter(image) : image;
}

void setCaptureFilter(std::function<QImage(const QImage&)> filter)
{
    captureFilter() = std::move(filter);
}

bool copyToFrame(const QImage& image, int width, int height, uchar* frame)
{
    // Tested before the conversion, so an unfit image costs no work. A larger one passes and is
    // cropped: 1921 x 1081 pixels copied to a 1920 x 1080 frame lose the last column and row.
    if (image.isNull() || image.width() < width || image.height() < height)
        return false;
    // In bands: Qt 5.15's own conversion of a frame this size runs on its
    // thread pool and can clear a bit of this thread's stack afterwards.
    const QImage rgb = CImageConverter::convert(image, QImage::Format_RGB888);
    if (rgb.isNull() || rgb.width() < width || rgb.height() < height)
        return false;
    // QImage pads its lines to 4 bytes while the frame has no gaps, hence the copy line by line:
    // at width 5 a line takes 16 bytes and 15 are copied. The frame must hold width * height * 3
    // bytes.
    const size_t row = size_t(width) * 3;
    for (int y = 0; y < height; ++y) {
        const uchar* line = rgb.constScanLine(y);
        if (!line)
            return false;
        std::memcpy(frame + size_t(y) * row, line, row);
    }
    return true;
}

std::unique_ptr<QProgressDialog> openProgress(const QString& label, qint64 total, QWidget* parent)
{
    // The total must not exceed nMaxFrames, or it no longer fits the int. The caller owns the
    // dialog and must release it before the parent is destroyed, since a parent deletes its
    // children too.
    auto progress = std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, int(total), parent);
    progress->setWindowTitle(QStringLiteral("Recording"));
    progress->setWindowModality(Qt::WindowModal);
    // With both switched off, reaching the total neither resets nor hides the dialog; it stays
    // until the caller is done with it.
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setMinimumDuration(0);
    progress->open();
    return progress;
}

namespace
{
QString tooMany(const QString& count)
{
    return QStringLiteral("The recording would need %1 frames, more than the %2 frames a movie can hold.")
        .arg(count)
        .arg(nMaxFrames);
}
} // namespace

QString tooManyFramesText(qint64 count)
{
    return tooMany(QString::number(count));
}

QString tooManyFramesText(double count)
{
    // Format 'f' without decimals writes the digits in full: 1e10 becomes 10000000000, where the
    // default format would give 1e+10.
    return tooMany(QString::number(count, 'f', 0));
}

QByteArray encoderFileName(const QString& fileName)
{
    return QFile::encodeName(fileName);
}

QString fileFailureText(const VideoEncoding& encoder, const QString& fileName)
{
    if (encoder.reason().isEmpty())
        return QString();
    QString text = CFileRefusal::describe(QStringLiteral("The movie could not be saved."), fileName, encoder.reason());
    // Existence is checked at the moment of the call, so the text should be built right after the
    // failure, before anything else creates or removes the file.
    if (QFileInfo::exists(fileName))
        text += QStringLiteral("\nThe file already there is kept as it was.");
    return text;
}

} // namespace MovieFrames
