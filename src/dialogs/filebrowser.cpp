// CFileBrowser wraps the standard file dialogs with the first-chooser rule.
#include "dialogs/filebrowser.h"

#include "core/datapack.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

// Opens local file and folder choosers through the standard Qt dialogs, or through a function
// installed in their place. Each chooser passes its start folder through one shared process-wide
// flag, so the first call uses it up whichever chooser it comes from. The plain choosers return
// what the dialog or the installed function answers. The completing save path goes further: it
// turns the chosen name into the path to be written, asks about replacing that file, and reopens
// the dialog on No. The two installed functions are function-local statics that stay in force
// until they are set again.
bool CFileBrowser::getIsFirst()
{
    static bool g_bIsFirstOpen = true;
    const bool first = g_bIsFirstOpen;
    g_bIsFirstOpen = false;
    return first;
}

QString CFileBrowser::startDirectory(const QString& directory)
{
    // The flag is read before the folder is looked at, so a first call that names a folder uses it
    // up too. A second call with an empty folder then passes the empty string on, and Qt chooses
    // the place.
    const bool first = getIsFirst();
    return first && directory.isEmpty() ? QDir::currentPath() : directory;
}

CFileBrowser::Answerer& CFileBrowser::answerer()
{
    // Handed out by reference, so the setter replaces this one object and the choosers test the
    // same one. It starts empty, which means the real dialogs are used.
    static Answerer g_answerer;
    return g_answerer;
}

void CFileBrowser::setAnswerer(Answerer answerer)
{
    CFileBrowser::answerer() = std::move(answerer);
}

CFileBrowser::FilesAnswerer& CFileBrowser::filesAnswerer()
{
    static FilesAnswerer g_answerer;
    return g_answerer;
}

void CFileBrowser::setFilesAnswerer(FilesAnswerer answerer)
{
    CFileBrowser::filesAnswerer() = std::move(answerer);
}

QString CFileBrowser::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                      const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    // The installed function sees the caption and start folder only; parent, filter and options
    // play no part, and selectedFilter is left as it was.
    if (answerer())
        return answerer()(caption, startDirectory(directory));
    return QFileDialog::getOpenFileName(parent, caption, startDirectory(directory), filter, selectedFilter, options);
}

QString CFileBrowser::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                      const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    if (answerer())
        return answerer()(caption, startDirectory(directory));
    return QFileDialog::getSaveFileName(parent, caption, startDirectory(directory), filter, selectedFilter, options);
}

bool CFileBrowser::mayReplace(QWidget* parent, const QString& caption, const QString& path)
{
    // A folder at the path counts as existing too; execSaveDialog therefore deals with folders
    // before it comes here.
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    return QMessageBox::warning(parent, caption,
                                QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

// Runs the caller's dialog until it yields a path or is cancelled. The installed answer function
// and the first-chooser flag are not consulted here; getSaveFilePath handles both before it calls
// this.
QString CFileBrowser::execSaveDialog(QFileDialog& dialog, const Completion& completion)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog would ask about the name as typed, before the suffix that
    // makes the file's name is added.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty() || files.first().isEmpty())
            return QString();
        // Completion comes before both checks below, so they look at the file that will be
        // written: "wing" completed to "wing.dat" is tested as "wing.dat".
        const QString path = completion(files.first(), dialog.selectedNameFilter());
        // A completed path that is a folder cannot be written as a file, so the dialog moves into
        // it and asks again.
        if (QFileInfo(path).isDir()) {
            dialog.setDirectory(path);
            continue;
        }
        if (mayReplace(dialog.parentWidget(), dialog.windowTitle(), path))
            return path;
        dialog.selectFile(path);
    }
}

QString CFileBrowser::getSaveFilePath(QWidget* parent, const QString& caption, const QString& directory,
                                      const QString& filter, const Completion& completion, QString* selectedFilter)
{
    if (answerer()) {
        const QString chosen = answerer()(caption, startDirectory(directory));
        // An empty answer is a cancel and must not reach the completion, which could turn it into
        // a name made of the suffix alone.
        if (chosen.isEmpty())
            return QString();
        // Without a preselected filter the first entry counts: "A (*.a);;B (*.b)" gives "A (*.a)".
        const QString path =
            completion(chosen, selectedFilter && !selectedFilter->isEmpty() ? *selectedFilter : filter.section(QStringLiteral(";;"), 0, 0));
        // There is no dialog to show again here, so No ends the call as a cancel does.
        return mayReplace(parent, caption, path) ? path : QString();
    }
    QFileDialog dialog(parent, caption, startDirectory(directory), filter);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    const QString path = execSaveDialog(dialog, completion);
    // The caller's filter changes only when a path was chosen; a cancel leaves it as it was.
    if (!path.isEmpty() && selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return path;
}

QString CFileBrowser::getExistingDirectory(QWidget* parent, const QString& caption, const QString& directory,
                                           QFileDialog::Options options)
{
    if (answerer())
        return answerer()(caption, startDirectory(directory));
    return QFileDialog::getExistingDirectory(parent, caption, startDirectory(directory), options);
}

QStringList CFileBrowser::getOpenFileNames(QWidget* parent, const QString& caption, const QString& directory,
                                           const QString& filter, QString* selectedFilter,
                                           QFileDialog::Options options)
{
    if (filesAnswerer())
        return filesAnswerer()(caption, startDirectory(directory));
    return QFileDialog::getOpenFileNames(parent, caption, startDirectory(directory), filter, selectedFilter,
                                         options);
}

QString getGridAbsoluteFileName(const CDataPack& pack)
{
    return pack.getParameterString(QStringLiteral("Grid.AbsoluteFileName"), QString());
}

void setGridAbsoluteFileName(CDataPack& pack, const QString& fileName)
{
    pack.setParameter(QStringLiteral("Grid.AbsoluteFileName"), fileName, QString());
}
