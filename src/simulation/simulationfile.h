// CSimulationFile is the ".orvel" container every module saves and opens: the
// writing module's name, the data and display versions, the simulation bytes,
// the display bytes of one view, the camera and the rotation pivot.
#pragma once

#include "core/dvector3d.h"
#include "simulation/camera.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class IModuleInterface;
class ISimulation;

class CSimulationFile
{
public:
    struct SContents {
        QString moduleName;
        double dataVersion = 1.0;
        double displayVersion = 1.0;
        QByteArray simulationBytes;
        QByteArray displayBytes;
        QByteArray cameraBytes;
        DVector3D pivot{0.0, 0.0, 0.0};
    };

    // The container as one byte array.
    static QByteArray toByteArray(const SContents& contents);
    // False for a short or damaged container; lengths are checked against the
    // bytes that remain before anything is allocated.
    static bool fromByteArray(const QByteArray& bytes, SContents& contents);
    // Why a file whose head names another module is refused.
    static QString foreignReason(const QString& moduleName);
    // Only the module name at the head of a file; empty when unreadable.
    static QString readModuleName(const QString& path);

    // Writes through a save file: the old file survives a failed write, and
    // the reason (the system's error text) goes to *reason; *opened says
    // whether the save file was open when it failed.
    static bool writeFile(const QString& path, const SContents& contents, QString* reason = nullptr,
                          bool* opened = nullptr);
    // False with the reason in *reason: the system's error text when the
    // file does not open, else the first check of the container that failed.
    static bool readFile(const QString& path, SContents& contents, QString* reason = nullptr);

    // The camera block the document keeps: the camera bytes, then the pivot.
    static QByteArray cameraBlock(const QByteArray& cameraBytes, const DVector3D& pivot);
    static bool readCameraBlock(const QByteArray& block, QByteArray& cameraBytes, DVector3D& pivot);

    // Saves a registered document of the module's kind: the container with
    // its bytes, the display of the view and the camera of the main window's
    // active 3D view (else the document's camera block, else the default
    // camera and a zero pivot). A failed write shows "Save Simulation" with
    // the file and the system's reason and leaves the document's saved bytes
    // and path as they were. False without a message for an unknown document
    // or another kind. When items of the case could not be loaded from the
    // file it came from, writing over that file asks first (with a main
    // window) or is refused with the reason (without one, as in batch
    // commands).
    static bool save(const QString& path, qint64 simulationId, qint64 moduleType, const QString& moduleName,
                     qint64 viewId);
    // Opens a file of the module: checks the module name at its head, makes
    // the document with the factory, registers it for the view (the module's
    // active view for -1) and loads its bytes, and its display when no view
    // was given, while drawing of its views is blocked; then restores the
    // camera of the active 3D view when no view was given and keeps the
    // camera block. Returns the simulation id; -1 after an "Open Simulation"
    // message naming the file and the reason (the system's error text, or
    // the first check of the container or of the document's loaders that
    // failed), and then no document stays registered. When keepsLoadedDisplay
    // answers true after the document's bytes loaded (the user chose a
    // display file then, or the document loads data only), the file's display
    // and camera are not laid over it. foreignText replaces the message for a
    // file of another module when given. A case whose data files could not
    // all be read says so, naming each with its reason; with a main window
    // the user may locate the folder that holds them, and the case loads
    // again with the files found there.
    static qint64 open(const QString& path, qint64 viewId, const IModuleInterface& module,
                       const std::function<ISimulation*()>& createDocument,
                       const std::function<bool(ISimulation*)>& keepsLoadedDisplay = {},
                       const QString& foreignText = QString());

    // What saves of the case file that were cut short left beside it (the
    // temporary names of CTemporaryName), by their absolute paths. A write
    // over the case in place that was cut short leaves the case ending early
    // and the whole new file beside it: open names them in its refusal, and
    // with a person at the main window offers to open the newest whole copy
    // in the case's place. Open and save remove those that are no whole case
    // file once the case reads whole, and whole copies only when the case
    // holds the same bytes; a save over a case cut short says which whole
    // copies it keeps.
    static QStringList leftoverSaveFiles(const QString& path);
    // Opens the kept whole copy of a case cut short in its place: the case
    // has the case's path and counts as changed. -1 when it did not open.
    static qint64 openKeptCopy(const QString& path, const QString& copy, qint64 viewId,
                               const IModuleInterface& module, const std::function<ISimulation*()>& createDocument,
                               const std::function<bool(ISimulation*)>& keepsLoadedDisplay);
    // The lines that name what a load could not read, one "file: reason" each.
    static QString loadProblemLines(const ISimulation& simulation);

    // A failure seam for tests: when it answers true for the path, the
    // commit of writeFile fails and the old file stays. Empty: none.
    static void setCommitSeam(const std::function<bool(const QString&)>& fails);
};
