// CDisplayStateFile reads and writes the display-state files of a simulation
// in a view: indented JSON with the override object at its head, and the
// older binary form on reading. The mirror-state conversions sit beside it.
#pragma once

#include "simulation/displaystate/mirrorstate.h"
#include "simulation/displaystate/periodicmirrorstate.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

class ISimulation;

QJsonObject mirrorStateToJson(const SMirrorState& state);
QJsonObject periodicMirrorStateToJson(const SPeriodicMirrorState& state);
// Every field takes its key, or its default when missing or of another type.
SMirrorState mirrorStateFromJson(const QJsonObject& object);
// Sector counts are truncated toward zero.
SPeriodicMirrorState periodicMirrorStateFromJson(const QJsonObject& object);

class CDisplayStateFile
{
public:
    // The contents of a file as read, before the simulation loads it.
    struct SContents {
        bool isBinary = false;
        double version = -1.0;
        QJsonObject display;      // with the overrides applied
        QJsonObject viewer;
        QJsonObject mirror;       // as the overrides gave them
        QJsonObject periodic;
        QJsonObject overrides;    // "userCustomSettings" as the file holds it
        QStringList overrideErrors;
        QByteArray displayBytes;  // binary form
        QByteArray cameraBytes;
    };

    // Parses the bytes of a display-state file. False with the error text
    // "Invalid display file format:\n%1" (path) when they are neither a JSON
    // object nor a complete binary form. A mirror and periodic request above
    // the copy limit is listed among the override errors and dropped.
    static bool parse(const QByteArray& bytes, const QString& path, SContents& contents, QString& error);

    // The whole text of a file: overrides built from the display and mirror
    // objects (with the extra keys joined), the comment when asked, the
    // version, the viewer and the display.
    static QByteArray build(const QJsonObject& display, const QJsonObject& mirror, const QJsonObject& periodic,
                            const QJsonObject& viewer, double version, bool withComment,
                            const QJsonObject& extraOverrides = QJsonObject());
    // Writes the bytes through a save file so that a failed write keeps the
    // old file; false with the reason in *reason.
    static bool writeFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
    // Whether the file reads as a display file: a JSON object holding a
    // display ("viewportDisp", or "disp" of older files), or the older
    // binary form and not a byte more.
    static bool isDisplayFile(const QString& path);
    // Why a display file may not be written over the file at the path, which
    // is there and is not a display file (a grid the user chose by mistake);
    // empty when it may.
    static QString replaceRefusal(const QString& path);
    // writeFile for a copy of a display under a name the user chose: it
    // replaces no file but a display file.
    static bool writeCopy(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

    // "<directory>/<yyyy-MM-dd~hh:mm:ss>~analyze.disp" when that name is
    // free or its file may be replaced (a backup of the same case), else
    // the first such name with "~NNN" before the suffix, so a backup of
    // another case in that second is kept and the names still sort by time.
    // Empty for an empty directory.
    static QString backupFileName(const QString& directory, const QDateTime& time,
                                  const std::function<bool(const QString& taken)>& mayReplace);
    // "<directory>/<yyyy-MM-dd~hh-mm-ss>~display.disp".
    static QString exportFileName(const QString& directory, const QDateTime& time);
    // The export name the user chose, with ".disp" appended unless its suffix is "disp" in any case.
    static QString exportPathWithSuffix(const QString& chosen);

    // What every document kind's writers and readers share.
    // Loads a display JSON into the document for a view with the file's version.
    using JsonLoader = std::function<bool(const QJsonObject& display, qint64 viewId, double version)>;
    // Takes what the document needs of the raw overrides before its display
    // loads; path is the file being read.
    using OverridesReader = std::function<void(const QJsonObject& overrides, const QString& path)>;

    // The text of the document's display in the view, with the viewer of the
    // main window's 3D view (an empty object without one) and the view's
    // mirror states; the extra keys join the overrides.
    static QByteArray buildForSimulation(ISimulation* simulation, qint64 viewId, bool withComment,
                                         const QJsonObject& extraOverrides = QJsonObject());
    // The same around the document's display in the view as given.
    static QByteArray buildForSimulation(ISimulation* simulation, qint64 viewId, const QJsonObject& display,
                                         bool withComment, const QJsonObject& extraOverrides = QJsonObject());
    // Writes the display backup of the document in the view into its
    // display folder, replacing a backup of the same case written in that
    // second (one this process wrote for it, or one of the same data) and
    // no other, and records the file as the document's backup file. Nothing is written, silently, when the
    // folder is empty or the main window or its view is missing; a write
    // that fails leaves its file, reason and bytes as the document's lost
    // backup. On the application's thread the display is gathered there and
    // the file built and written on the pool while the window handles its
    // events, with a busy window once that takes a moment: its Cancel keeps
    // the old file and leaves the backup lost ("the write was cancelled").
    static bool backupSimulation(ISimulation* simulation, qint64 viewId,
                                 const QJsonObject& extraOverrides = QJsonObject());
    // The same into the folder given, dated with the time given (nothing
    // for an empty folder).
    static bool backupSimulationInFolder(ISimulation* simulation, qint64 viewId, const QString& folder,
                                         const QDateTime& time, const QJsonObject& extraOverrides = QJsonObject());
    // Reads a display-state file into the document for the view: overrides
    // applied (their errors shown once), then the display, then the view's
    // camera and mirror states; the older binary form through the document's
    // byte reader. Failures are shown as "Display File" warnings and leave
    // the camera and mirror states as they were. On success the file becomes
    // the document's display file. On the application's thread the file is
    // read and parsed on the pool while the window handles its events, with
    // a busy window once that takes a moment, whose Cancel loads nothing
    // (false, nothing said); the display is then applied in slices, the
    // window's events running between them (the user's input waiting),
    // while the document counts as loading (its close waits for the end).
    static bool importIntoSimulation(ISimulation* simulation, const QString& path, qint64 viewId,
                                     const JsonLoader& loadJson,
                                     const OverridesReader& readOverrides = OverridesReader());
    // A display file imported by a command of the window as one step of the
    // document's undo list: the document's importDispFromFile between its
    // startAction and endAction. The state saved before and after (the
    // whole display, some time for thousands of blocks) is taken in slices,
    // the window's events running between them (the user's input waiting),
    // while the document counts as loading. The views draw the display at
    // their next paints, not inside the command. False when the import
    // failed or the document went meanwhile.
    static bool importAsStep(ISimulation* simulation, const QString& path, qint64 viewId);
    // While one lives, restoreIntoSimulation offers nothing and returns
    // false: a document opened to be given a display state of its own (a
    // complete restart's) is not asked for a display file.
    class CRestoreHold
    {
    public:
        CRestoreHold();
        ~CRestoreHold();
        CRestoreHold(const CRestoreHold&) = delete;
        CRestoreHold& operator=(const CRestoreHold&) = delete;
    };
    // Offers the display files of the document's display folder and its subfolders
    // (findDisplayFilesFor, the current display file pinned, else the
    // first display of the same blocks and data files preselected, not one
    // written while the data files were missing) and imports the chosen
    // one. False without a dialog when there is none, or when the search
    // was cancelled.
    static bool restoreIntoSimulation(ISimulation* simulation, qint64 viewId, const JsonLoader& loadJson,
                                      const OverridesReader& readOverrides = OverridesReader());
    // The same with the display files of the folder given.
    static bool restoreIntoSimulationFromFolder(ISimulation* simulation, qint64 viewId, const QString& folder,
                                                const JsonLoader& loadJson,
                                                const OverridesReader& readOverrides = OverridesReader());
    // Every "*.disp" file in the folder and its subfolders, full paths sorted
    // by code unit in reverse; empty for an empty folder name.
    static QStringList findDisplayFiles(const QString& directory);
    // The display files of findDisplayFiles that are offered to the
    // document, in the same order: those written for its data files (the
    // data files a backup names, each found as named or under its name
    // beside the backup, when the backup was copied or moved with them) and
    // those that name no data files. Files written for other data files are
    // left out. On the application's thread the files are read on the pool
    // while the window handles its events, with a busy window and its
    // Cancel once that takes a moment: *cancelled tells a Cancel, which
    // finds nothing.
    static QStringList findDisplayFilesFor(const ISimulation* simulation, const QString& directory,
                                           bool* cancelled = nullptr);
    // Reads of display files, the file import's as well (both on the pool
    // from the window), call the hook first on the thread that reads, with
    // the file's path: tests watch and hold the reads with it. None by
    // default.
    using ReadHook = std::function<void(const QString& path)>;
    static void setReadHook(ReadHook hook);
    // Backups are built, named and written on the pool from the window (in
    // place elsewhere); the hook is called on that thread with the file's
    // path before it is written, and what it returns (when not empty) once
    // the write has ended: tests watch and hold the writes with it, or
    // change for a write what the thread may do.
    using WriteHook = std::function<std::function<void()>(const QString& path)>;
    static void setWriteHook(WriteHook hook);
};
