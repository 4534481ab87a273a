// CFileBrowser is the one way the program asks for local files and folders:
// the standard file dialogs, except that the very first chooser of the
// process, given no start folder, opens in the working folder. Beside it, the
// accessors of the grid file path that an item's parameter pack records.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

class CDataPack;

class CFileBrowser
{
public:
    static QString getOpenFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                                   const QString& directory = QString(), const QString& filter = QString(),
                                   QString* selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());
    static QString getSaveFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                                   const QString& directory = QString(), const QString& filter = QString(),
                                   QString* selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());
    static QString getExistingDirectory(QWidget* parent = nullptr, const QString& caption = QString(),
                                        const QString& directory = QString(),
                                        QFileDialog::Options options = QFileDialog::ShowDirsOnly);
    static QStringList getOpenFileNames(QWidget* parent = nullptr, const QString& caption = QString(),
                                        const QString& directory = QString(), const QString& filter = QString(),
                                        QString* selectedFilter = nullptr,
                                        QFileDialog::Options options = QFileDialog::Options());
    // The path a save writes, made from the name the user chose and the
    // name filter selected (a suffix added to it).
    using Completion = std::function<QString(const QString& chosen, const QString& selectedFilter)>;
    // A save dialog (as getSaveFileName) whose answer is completed into the
    // path that will be written before a file already there is asked about,
    // so that the question is asked of that file; No shows the dialog again
    // at that name. Empty when the user cancels.
    static QString getSaveFilePath(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter, const Completion& completion,
                                   QString* selectedFilter = nullptr);
    // The same for a save dialog set up by the caller (filters, start
    // folder); its own question about the name typed is turned off.
    static QString execSaveDialog(QFileDialog& dialog, const Completion& completion);

    // Whether no chooser has been opened yet; every call uses the answer up.
    static bool getIsFirst();

    // Tests answer getOpenFileName, getSaveFileName and getExistingDirectory
    // with a function of their own, given the caption and the start folder
    // the dialog would open in, and getOpenFileNames with another; an empty
    // function restores the dialogs.
    using Answerer = std::function<QString(const QString& caption, const QString& directory)>;
    static void setAnswerer(Answerer answerer);
    using FilesAnswerer = std::function<QStringList(const QString& caption, const QString& directory)>;
    static void setFilesAnswerer(FilesAnswerer answerer);

private:
    static QString startDirectory(const QString& directory);
    // Asks whether the file at the path may be replaced; true for a path
    // where no file is.
    static bool mayReplace(QWidget* parent, const QString& caption, const QString& path);
    static Answerer& answerer();
    static FilesAnswerer& filesAnswerer();
};

// "Grid.AbsoluteFileName" of an item's pack; empty when absent. An empty name
// removes the parameter.
QString getGridAbsoluteFileName(const CDataPack& pack);
void setGridAbsoluteFileName(CDataPack& pack, const QString& fileName);
