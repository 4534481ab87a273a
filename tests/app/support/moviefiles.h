// What the movie recording tests share: the movie dialog answered as a user
// would (image width, file format and name), and ffprobe and ffmpeg as the
// independent readers of the written file. Header-only.
#pragma once

#include "core/imageconverter.h"
#include "dialogs/screenshotdialog.h"
#include "dialogs/support/modalanswer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStringList>

#include <functional>
#include <memory>

namespace moviefiles {

// Runs the function each time the watched window is shown again.
class CShownAgain : public QObject
{
public:
    CShownAgain(QWidget* window, std::function<void()> shown) : QObject(window), m_shown(std::move(shown))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            m_shown();
        return false;
    }

private:
    std::function<void()> m_shown;
};

inline bool haveFFmpegTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

inline QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// "codec width x height frames" of the first video stream, every frame
// decoded by ffprobe; empty when it cannot read the file.
inline QString probe(const QString& path)
{
    const QByteArray out =
        run(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
             QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
             QStringLiteral("stream=codec_name,width,height,nb_read_frames"), QStringLiteral("-of"),
             QStringLiteral("default=noprint_wrappers=1"), path});
    QMap<QString, QString> values;
    for (const QByteArray& line : out.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)).trimmed());
    }
    if (values.isEmpty())
        return QString();
    return QStringLiteral("%1 %2x%3 %4")
        .arg(values.value(QStringLiteral("codec_name")), values.value(QStringLiteral("width")),
             values.value(QStringLiteral("height")), values.value(QStringLiteral("nb_read_frames")));
}

// Frame number n (from 0) of the movie as an RGB888 image, pulled by ffmpeg.
inline QImage frame(const QString& path, int n, int width, int height)
{
    const QByteArray bytes =
        run(QStringLiteral("ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-vf"),
             QStringLiteral("select=eq(n\\,%1)").arg(n), QStringLiteral("-frames:v"), QStringLiteral("1"),
             QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
             QStringLiteral("-")});
    if (bytes.size() != width * height * 3)
        return QImage();
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        memcpy(image.scanLine(y), bytes.constData() + y * width * 3, size_t(width) * 3);
    return image;
}

// The top-left width x height pixels as the recorder encodes them.
inline QImage asFrame(const QImage& capture, int width, int height)
{
    return CImageConverter::convert(capture, QImage::Format_RGB888).copy(0, 0, width, height);
}

// The answer to the movie dialog: the image width typed (0 keeps the
// dialog's), then the height (0 keeps the one the width gave), then Save
// Movie with the file dialog answered by the name filter and the path. An
// empty path closes the dialog.
struct SMovieChoice
{
    QString path;
    int filter = 4;
    int width = 0;
    int height = 0;
    bool answered = false;
    // The dialog as it was saved, and the note under its size ("" hidden).
    QImage dialog;
    QString sizeNote;
    QStringList filters;
    // What the dialog handed the recorder.
    qint64 background = 0;
    bool axes = false;
    bool annotations = false;
    bool scaling = false;
    bool activeView = true;
    // The file dialog came back after it was answered (a No to the question
    // whether to replace a file); it is cancelled then.
    bool shownAgain = false;
};

inline std::function<void(QWidget*)> answerMovieDialog(SMovieChoice* choice)
{
    return [choice](QWidget* window) {
        auto* dialog = qobject_cast<CScreenshotDialog*>(window);
        if (!dialog || choice->path.isEmpty()) {
            window->close();
            return;
        }
        choice->answered = true;
        choice->filters = dialog->m_lFilterList;
        if (choice->width > 0)
            dialog->m_pImageWidthE->setValue(choice->width);
        if (choice->height > 0)
            dialog->m_pImageHeightE->setValue(choice->height);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const auto* note = dialog->findChild<QLabel*>(QStringLiteral("m_pMovieSizeT"));
        choice->sizeNote = note && note->isVisibleTo(dialog) ? note->text() : QString();
        choice->dialog = dialog->grab().toImage();
        CModalAnswer file([choice](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) {
                modal->close();
                return;
            }
            files->selectNameFilter(choice->filters.value(choice->filter));
            selectFileAsTyped(files, choice->path);
            new CShownAgain(files, [choice, files] {
                choice->shownAgain = true;
                QMetaObject::invokeMethod(files, "reject", Qt::QueuedConnection);
            });
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        });
        file.ignore(dialog);
        dialog->m_pSaveImageB->click();
        choice->background = dialog->m_nBackground;
        choice->axes = dialog->m_bDrawAxes;
        choice->annotations = dialog->m_bDrawAnnotations;
        choice->scaling = dialog->m_bDrawScaling;
        choice->activeView = dialog->m_bActiveView;
        if (dialog->isVisible())
            dialog->close();
    };
}

} // namespace moviefiles
