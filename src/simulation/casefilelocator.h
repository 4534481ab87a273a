// CCaseFileLocator finds the data files and folders that a saved case names
// after the case moved, was copied or renamed: each stored path keeps its
// position relative to the folder the case was saved in, and the files at that
// position beside the case file as it is now win over the stored ones.
#pragma once

#include <QString>

class CCaseFileLocator
{
public:
    CCaseFileLocator() = default;
    // caseFile: the case file as it is opened now (empty: a case without a
    // file, whose paths stay as stored); savedFolder: the folder the case was
    // saved in (empty when the file does not say).
    CCaseFileLocator(const QString& caseFile, const QString& savedFolder);

    // A folder the user pointed to for files found nowhere else.
    void setSearchFolder(const QString& folder);
    QString getSearchFolder() const;
    QString getCaseFolder() const;
    QString getSavedFolder() const;
    // True unless the case is known to sit in the folder it was saved in.
    bool isMoved() const;

    // The stored path relative to the saved folder; empty when that folder
    // is unknown or the path is empty or not absolute.
    QString relativeOf(const QString& stored) const;
    // The file to read for a stored path and its relative position (empty:
    // derived from the saved folder): the stored file itself when the case
    // was not moved; else the file at the relative position from the case's
    // folder; else the stored file, unless it lies inside the saved folder
    // and the case's folder is a copy of that folder (the original's files
    // are not the copy's: read with the copy's own they would mix two
    // cases); else the relative position, then the file name, under the
    // search folder. Empty when none of them is a file.
    QString locateFile(const QString& stored, const QString& relative = QString()) const;
    // The path to name when the file is found nowhere: the position beside
    // the case when one is known, else the stored path.
    QString expectedFile(const QString& stored, const QString& relative = QString()) const;
    // A folder the case writes into (display backups, runs). One inside the
    // saved folder keeps its place under the case's folder; another moves
    // with the case when its relative position exists there; else as stored.
    QString locateFolder(const QString& stored) const;

private:
    // Whether the stored path lies in the saved folder or below it.
    bool insideSavedFolder(const QString& stored) const;
    // Whether the case's folder holds a file of the saved folder besides
    // the case file itself (the folder was copied with its data, rather
    // than the case file alone); found once.
    bool isCopyOfSavedFolder() const;
    QString besidePath(const QString& stored, const QString& relative) const;
    QString searchedFile(const QString& stored, const QString& relative) const;

    QString m_caseFolder;
    QString m_caseFileName;
    QString m_savedFolder;
    QString m_searchFolder;
    // -1 not found yet, else 0 or 1.
    mutable int m_copyOfSavedFolder = -1;
};
