// CFileBrowser wraps the standard file dialogs with the first-chooser rule.
#include "dialogs/filebrowser.h"

#include "core/datapack.h"

#include <QDir>

bool CFileBrowser::getIsFirst()
{
    static bool g_bIsFirstOpen = true;
    const bool first = g_bIsFirstOpen;
    g_bIsFirstOpen = false;
    return first;
}

QString CFileBrowser::startDirectory(const QString& directory)
{
    const bool first = getIsFirst();
    return first && directory.isEmpty() ? QDir::currentPath() : directory;
}

CFileBrowser::Answerer& CFileBrowser::answerer()
{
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
