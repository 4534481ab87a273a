// CDisplayStateFile: the display-state file format.
#include "simulation/displaystate/displaystatefile.h"

#include "core/checkedsave.h"
#include "core/documentgui.h"
#include "core/eventturns.h"
#include "core/storedstream.h"
#include "io/computationtask.h"
#include "io/taskrun.h"
#include "simulation/displaystate/displayoverrides.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <new>
#include <thread>

namespace
{
const char* const kComment = "Edit userCustomSettings above to customize display. Do not modify data below manually.";

// Bound for the byte arrays of the binary form: no real display state is near it.
constexpr quint32 kMaxBinaryBlock = 256u * 1024u * 1024u;

bool boolField(const QJsonObject& o, const char* key, bool fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : fallback;
}

double numberField(const QJsonObject& o, const char* key, double fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? v.toDouble() : fallback;
}

qint64 countField(const QJsonObject& o, const char* key, qint64 fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return fallback;
    const double t = std::trunc(v.toDouble());
    if (!std::isfinite(t) || std::abs(t) > 9.0e18)
        return t < 0 ? -std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::max();
    return qint64(t);
}

void warn(const QString& title, const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showWarningMessage(title, text);
    else
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
}

enum class DataFileMatch_e { Same, Other, Unknown };

QStringList jsonStrings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& v : value.toArray())
        list << v.toString();
    return list;
}

CDisplayStateFile::ReadHook& readHook()
{
    static CDisplayStateFile::ReadHook hook;
    return hook;
}

// The whole file; false when it cannot be opened.
bool readFile(const QString& path, QByteArray& bytes)
{
    if (const CDisplayStateFile::ReadHook& hook = readHook())
        hook(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

// The root object of a display file in the JSON form; empty for any other
// file.
QJsonObject jsonRoot(const QString& path)
{
    QByteArray bytes;
    if (!readFile(path, bytes) || !bytes.trimmed().startsWith('{'))
        return QJsonObject();
    return QJsonDocument::fromJson(bytes).object();
}

CDisplayStateFile::WriteHook& writeHook()
{
    static CDisplayStateFile::WriteHook hook;
    return hook;
}

// Runs the work on the pool while this thread handles its events (the
// user's input waiting), with the busy window of the label and its Cancel
// once the work takes a moment. Cancel asks the work to stop; when the run
// leaves on it, the window is given back at once and the work, which holds
// nothing but what it was given, ends on its own, else the run waits for
// the work's end. In place off the application's thread. False when
// cancelled.
bool runAside(const QString& label, const std::function<void(const std::atomic<bool>& stop)>& work,
              bool leavesOnCancel = true)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        const std::atomic<bool> never{false};
        work(never);
        return true;
    }
    CTaskRun run;
    run.setUserInputWaits(true);
    run.setLeavesOnAbort(leavesOnCancel);
    const TaskStatus_e status = run.run(new CComputationTask(&run,
                                                             [work](const std::atomic<bool>& stop) {
                                                                 work(stop);
                                                                 return !stop.load();
                                                             }),
                                        label, QStringLiteral("Cancel"));
    // As a read on this thread would have ended the command.
    if (status == TASK_OUT_OF_MEMORY)
        throw std::bad_alloc();
    return status != TASK_ABORTED;
}

// Lets this thread's reference to a display go on a thread of its own:
// thousands of blocks' display read from a file take a while to free. (Not
// the pool: its hand-over is Qt's own lock, which the thread sanitizer does
// not see; a thread's start orders everything before it.)
void releaseAside(QJsonObject&& display)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return;
    std::thread([held = std::move(display)]() mutable { held = QJsonObject(); }).detach();
}

// Holds the drawing of the views that show a case while it lasts.
struct SViewsHeld
{
    explicit SViewsHeld(qint64 simulationId) : simulationId(simulationId)
    {
        WidgetManager()->blockSimulationViewDrawing(simulationId, true);
    }
    ~SViewsHeld() { WidgetManager()->blockSimulationViewDrawing(simulationId, false); }
    SViewsHeld(const SViewsHeld&) = delete;
    SViewsHeld& operator=(const SViewsHeld&) = delete;

    const qint64 simulationId;
};

// The names of the blocks whose display a display object holds, sorted.
QStringList blockNamesOf(const QJsonObject& display)
{
    const QString key = display.contains(QStringLiteral("meshBlocks")) ? QStringLiteral("meshBlocks")
                                                                       : QStringLiteral("blocks");
    QStringList names;
    for (const QJsonValue& block : display.value(key).toArray())
        names << block.toObject().value(QStringLiteral("blockName")).toString();
    names.sort();
    return names;
}

// Whether a display file was written for the data files given (absolute,
// clean, sorted): the data files that Plot3D backups name, each counted as
// one of them at its recorded name or under its name beside the display
// file, so that the backups of a folder copied or moved with its data are
// the copy's own.
DataFileMatch_e matchDataFiles(const QString& path, const QJsonObject& root, const QStringList& current)
{
    if (root.isEmpty())
        return DataFileMatch_e::Unknown;
    const QJsonObject overrides = root.value(QStringLiteral("userCustomSettings")).toObject();
    if (!overrides.contains(QStringLiteral("dataFiles.gridFile"))
        && !overrides.contains(QStringLiteral("dataFiles.gridFiles")))
        return DataFileMatch_e::Unknown;
    QStringList grids = jsonStrings(overrides.value(QStringLiteral("dataFiles.gridFiles")));
    if (grids.isEmpty())
        grids << overrides.value(QStringLiteral("dataFiles.gridFile")).toString();
    QStringList qs = jsonStrings(overrides.value(QStringLiteral("dataFiles.qFiles")));
    if (qs.isEmpty())
        qs << overrides.value(QStringLiteral("dataFiles.qFile")).toString();
    const QDir folder = QFileInfo(path).absoluteDir();
    const QSet<QString> wanted(current.begin(), current.end());
    QStringList found;
    for (const QString& name : grids + qs + jsonStrings(overrides.value(QStringLiteral("dataFiles.functionFiles")))) {
        if (name.isEmpty())
            continue;
        const QString recorded = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
        const QString last =
            name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
        const QString beside = last.isEmpty() ? QString() : QDir::cleanPath(folder.absoluteFilePath(last));
        found << (wanted.contains(recorded) || !wanted.contains(beside) ? recorded : beside);
    }
    found.sort();
    found.removeDuplicates();
    return found == current ? DataFileMatch_e::Same : DataFileMatch_e::Other;
}

// What the search of a folder read of one display file.
struct SFound
{
    QString path;
    DataFileMatch_e match = DataFileMatch_e::Unknown;
    bool holdsDisplay = false;
    QStringList blockNames; // of its display, sorted
};

// The display file read for the data files it names (against those given)
// and the blocks it holds.
SFound readFound(const QString& path, const QStringList& dataFiles)
{
    const QJsonObject root = jsonRoot(path);
    SFound file;
    file.path = path;
    file.match = matchDataFiles(path, root, dataFiles);
    const QJsonValue display = root.contains(QStringLiteral("viewportDisp")) ? root.value(QStringLiteral("viewportDisp"))
                                                                             : root.value(QStringLiteral("disp"));
    file.holdsDisplay = display.isObject();
    if (file.holdsDisplay)
        file.blockNames = blockNamesOf(display.toObject());
    return file;
}

// Whether the file holds the display of the blocks named (sorted), written
// for the data files given or for none named: a display of the same data,
// where one written while the data files were missing holds no blocks.
bool holdsSameData(const SFound& file, const QStringList& blockNames)
{
    return file.holdsDisplay && file.blockNames == blockNames && file.match != DataFileMatch_e::Other;
}

// Every display file of the folder and its subfolders (findDisplayFiles),
// each read; what was found before a stop.
QVector<SFound> searchFolder(const QString& directory, const QStringList& dataFiles, const std::atomic<bool>& stop)
{
    QVector<SFound> found;
    for (const QString& path : CDisplayStateFile::findDisplayFiles(directory)) {
        if (stop.load())
            break;
        found.append(readFound(path, dataFiles));
    }
    return found;
}

// The search of the document's folder, its files read on the pool while the
// window turns; *cancelled tells whether the user cancelled it (nothing
// found then).
QVector<SFound> searchFolderAside(const ISimulation* simulation, const QString& directory, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    if (directory.isEmpty())
        return {};
    const QStringList dataFiles = simulation ? simulation->getDataFileList() : QStringList();
    const auto found = std::make_shared<QVector<SFound>>();
    const bool whole = runAside(QStringLiteral("Reading the display files of %1...").arg(QDir::toNativeSeparators(directory)),
                                [found, directory, dataFiles](const std::atomic<bool>& stop) {
                                    *found = searchFolder(directory, dataFiles, stop);
                                });
    if (!whole) {
        if (cancelled)
            *cancelled = true;
        return {};
    }
    // Files written for other data files are not offered.
    QVector<SFound> offered;
    for (const SFound& file : qAsConst(*found))
        if (!simulation || file.match != DataFileMatch_e::Other)
            offered.append(file);
    return offered;
}

QStringList pathsOf(const QVector<SFound>& found)
{
    QStringList paths;
    for (const SFound& file : found)
        paths.append(file.path);
    return paths;
}

// The first file of a display of the same data (holdsSameData), else the
// first file.
QString preferredOf(const QVector<SFound>& found, const QStringList& blockNames)
{
    for (const SFound& file : found)
        if (holdsSameData(file, blockNames))
            return file.path;
    return found.isEmpty() ? QString() : found.first().path;
}

bool sameMirror(const SMirrorState& a, const SMirrorState& b) { return mirrorStateToJson(a) == mirrorStateToJson(b); }

bool samePeriodic(const SPeriodicMirrorState& a, const SPeriodicMirrorState& b)
{
    return periodicMirrorStateToJson(a) == periodicMirrorStateToJson(b);
}

// The case a simulation is: its file, or the data files it reads, or, with
// neither, the simulation itself.
QString caseKey(const ISimulation* simulation)
{
    if (!simulation->getFilePath().isEmpty())
        return QStringLiteral("case:") + QDir::cleanPath(QFileInfo(simulation->getFilePath()).absoluteFilePath());
    const QStringList files = simulation->getDataFileList();
    if (!files.isEmpty())
        return QStringLiteral("data:") + files.join(QLatin1Char('\n'));
    return QStringLiteral("simulation:%1").arg(simulation->getId());
}

// The backups this process wrote, by path, with the case each was written
// for: of two cases that back up into one folder in one second (the main
// window closing) neither replaces the other's.
QHash<QString, QString>& backupsWrittenHere()
{
    static QHash<QString, QString> written;
    return written;
}

bool readBlock(QDataStream& stream, QByteArray& out)
{
    quint32 length = 0;
    stream >> length;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (length == 0xFFFFFFFFu) { // a null byte array
        out.clear();
        return true;
    }
    if (length > kMaxBinaryBlock || qint64(length) > stream.device()->bytesAvailable())
        return false;
    out.resize(int(length));
    return stream.readRawData(out.data(), int(length)) == int(length);
}
} // namespace

QJsonObject mirrorStateToJson(const SMirrorState& s)
{
    return QJsonObject{{"mirrorX", s.mirrorX}, {"mirrorY", s.mirrorY}, {"mirrorZ", s.mirrorZ},
                       {"offsetX", s.offsetX}, {"offsetY", s.offsetY}, {"offsetZ", s.offsetZ}};
}

QJsonObject periodicMirrorStateToJson(const SPeriodicMirrorState& s)
{
    return QJsonObject{{"periodicX", s.periodicX},       {"periodicY", s.periodicY},
                       {"periodicZ", s.periodicZ},       {"sectorX", double(s.sectorX)},
                       {"sectorY", double(s.sectorY)},   {"sectorZ", double(s.sectorZ)}};
}

SMirrorState mirrorStateFromJson(const QJsonObject& o)
{
    SMirrorState s;
    s.mirrorX = boolField(o, "mirrorX", s.mirrorX);
    s.mirrorY = boolField(o, "mirrorY", s.mirrorY);
    s.mirrorZ = boolField(o, "mirrorZ", s.mirrorZ);
    s.offsetX = numberField(o, "offsetX", s.offsetX);
    s.offsetY = numberField(o, "offsetY", s.offsetY);
    s.offsetZ = numberField(o, "offsetZ", s.offsetZ);
    return s;
}

SPeriodicMirrorState periodicMirrorStateFromJson(const QJsonObject& o)
{
    SPeriodicMirrorState s;
    s.periodicX = boolField(o, "periodicX", s.periodicX);
    s.periodicY = boolField(o, "periodicY", s.periodicY);
    s.periodicZ = boolField(o, "periodicZ", s.periodicZ);
    s.sectorX = countField(o, "sectorX", s.sectorX);
    s.sectorY = countField(o, "sectorY", s.sectorY);
    s.sectorZ = countField(o, "sectorZ", s.sectorZ);
    return s;
}

bool CDisplayStateFile::parse(const QByteArray& bytes, const QString& path, SContents& contents, QString& error)
{
    contents = SContents();
    const QString invalid = QStringLiteral("Invalid display file format:\n%1").arg(path);
    if (!bytes.trimmed().startsWith('{')) {
        CStoredStream stream(bytes);
        stream >> contents.version;
        if (stream.status() != QDataStream::Ok || !readBlock(stream, contents.displayBytes)
            || !readBlock(stream, contents.cameraBytes)) {
            error = invalid;
            return false;
        }
        contents.isBinary = true;
        return true;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error = invalid;
        return false;
    }
    const QJsonObject root = document.object();
    const QJsonValue version = root.value("version");
    contents.version = version.isDouble() ? version.toDouble() : -1.0;
    contents.display = (root.contains("viewportDisp") ? root.value("viewportDisp") : root.value("disp")).toObject();
    contents.viewer = root.value("viewer").toObject();
    if (root.contains("userCustomSettings")) {
        contents.overrides = root.value("userCustomSettings").toObject();
        contents.overrideErrors =
            applyUserCustomSettings(contents.overrides, contents.display, &contents.mirror, &contents.periodic);
    }
    const qint64 count = CSimulationManager::getTransformCount(mirrorStateFromJson(contents.mirror),
                                                               periodicMirrorStateFromJson(contents.periodic));
    if (count > CSimulationManager::MaxTransformCount) {
        contents.overrideErrors.append(
            QStringLiteral("The requested sector configuration would generate %1 transforms, which exceeds the "
                           "safety limit of %2.")
                .arg(QStringLiteral("more than %1").arg(CSimulationManager::MaxTransformCount))
                .arg(CSimulationManager::MaxTransformCount));
        contents.periodic = QJsonObject(); // store nothing of the request
    }
    return true;
}

QByteArray CDisplayStateFile::build(const QJsonObject& display, const QJsonObject& mirror,
                                    const QJsonObject& periodic, const QJsonObject& viewer, double version,
                                    bool withComment, const QJsonObject& extraOverrides)
{
    QJsonObject root;
    QJsonObject overrides = buildUserCustomSettings(display, mirror, periodic);
    for (auto it = extraOverrides.begin(); it != extraOverrides.end(); ++it)
        overrides.insert(it.key(), it.value());
    root.insert("userCustomSettings", overrides);
    if (withComment)
        root.insert("userCustomSettings_comment", QLatin1String(kComment));
    root.insert("version", version);
    root.insert("viewer", viewer);
    root.insert("viewportDisp", display);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool CDisplayStateFile::writeFile(const QString& path, const QByteArray& bytes, QString* reason)
{
    return CCheckedSave::write(path, bytes, reason);
}

bool CDisplayStateFile::isDisplayFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const QByteArray head = file.read(4096);
    if (head.trimmed().startsWith('{') || (head.trimmed().isEmpty() && size > head.size())) {
        // The JSON form: no display state is near the bound.
        if (size > qint64(kMaxBinaryBlock))
            return false;
        const QByteArray bytes = head + file.readAll();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        const QJsonObject root = document.object();
        return error.error == QJsonParseError::NoError && document.isObject()
               && (root.value(QStringLiteral("viewportDisp")).isObject()
                   || root.value(QStringLiteral("disp")).isObject());
    }
    // The binary form: the version, then the display and camera blocks,
    // each a length and its bytes (or the length of a null array), ending
    // with the file.
    qint64 position = 8;
    for (int block = 0; block < 2; ++block) {
        if (!file.seek(position))
            return false;
        const QByteArray length = file.read(4);
        if (length.size() != 4)
            return false;
        const quint32 n = (quint32(quint8(length[0])) << 24) | (quint32(quint8(length[1])) << 16)
                          | (quint32(quint8(length[2])) << 8) | quint32(quint8(length[3]));
        position += 4 + (n == 0xFFFFFFFFu ? 0 : qint64(n));
        if (position > size)
            return false;
    }
    return position == size;
}

QString CDisplayStateFile::replaceRefusal(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || isDisplayFile(path))
        return QString();
    return QStringLiteral("it is not a display file, and a display file replaces only a display file");
}

bool CDisplayStateFile::writeCopy(const QString& path, const QByteArray& bytes, QString* reason)
{
    const QString refusal = replaceRefusal(path);
    if (refusal.isEmpty())
        return writeFile(path, bytes, reason);
    if (reason)
        *reason = refusal;
    return false;
}

QString CDisplayStateFile::backupFileName(const QString& directory, const QDateTime& time,
                                          const std::function<bool(const QString&)>& mayReplace)
{
    if (directory.isEmpty())
        return QString();
    const QString stem = QStringLiteral("%1%2%3").arg(directory, QDir::separator(),
                                                      time.toString(QStringLiteral("yyyy-MM-dd~hh:mm:ss")));
    QString name = stem + QStringLiteral("~analyze.disp");
    for (int counter = 2; QFileInfo::exists(name) && !(mayReplace && mayReplace(name)); ++counter)
        name = stem + QStringLiteral("~analyze~%1.disp").arg(counter, 3, 10, QLatin1Char('0'));
    return name;
}

QString CDisplayStateFile::exportFileName(const QString& directory, const QDateTime& time)
{
    return QStringLiteral("%1%2%3~display.disp")
        .arg(directory, QDir::separator(), time.toString(QStringLiteral("yyyy-MM-dd~hh-mm-ss")));
}

QString CDisplayStateFile::exportPathWithSuffix(const QString& chosen)
{
    if (QFileInfo(chosen).suffix().compare(QLatin1String("disp"), Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + QStringLiteral(".disp");
}

QByteArray CDisplayStateFile::buildForSimulation(ISimulation* simulation, qint64 viewId, bool withComment,
                                                 const QJsonObject& extraOverrides)
{
    return buildForSimulation(simulation, viewId, simulation->saveDispToJson(viewId), withComment, extraOverrides);
}

QByteArray CDisplayStateFile::buildForSimulation(ISimulation* simulation, qint64 viewId, const QJsonObject& display,
                                                 bool withComment, const QJsonObject& extraOverrides)
{
    const qint64 id = simulation->getId();
    const QJsonObject mirror = mirrorStateToJson(SimulationManager()->getViewSimulationMirrorState(viewId, id));
    const QJsonObject periodic =
        periodicMirrorStateToJson(SimulationManager()->getViewSimulationPeriodicMirrorState(viewId, id));
    QJsonObject viewer;
    if (IMainWindowBridge* mainWindow = WidgetManager()->getMainWindow()) {
        if (!mainWindow->saveViewToJson(viewId, viewer))
            viewer = QJsonObject();
    }
    return build(display, mirror, periodic, viewer, simulation->getDispVersion(), withComment, extraOverrides);
}

bool CDisplayStateFile::backupSimulation(ISimulation* simulation, qint64 viewId, const QJsonObject& extraOverrides)
{
    if (!simulation)
        return false;
    return backupSimulationInFolder(simulation, viewId, simulation->getDisplayFolder(), QDateTime::currentDateTime(),
                                    extraOverrides);
}

bool CDisplayStateFile::backupSimulationInFolder(ISimulation* simulation, qint64 viewId, const QString& folder,
                                                 const QDateTime& time, const QJsonObject& extraOverrides)
{
    if (!simulation)
        return false;
    simulation->setBackupFilePath(QString());
    simulation->setLostBackup(ISimulation::SLostBackup());
    IMainWindowBridge* mainWindow = WidgetManager()->getMainWindow();
    QJsonObject viewer;
    if (folder.isEmpty() || !mainWindow || !mainWindow->saveViewToJson(viewId, viewer))
        return false;
    // What the file holds is gathered here, from the drawables; its text is
    // built, named and written on the pool while the window turns (a display
    // of thousands of blocks is tens of megabytes). The work holds copies
    // of its own: the case may go once the backup is written.
    const qint64 id = simulation->getId();
    struct SWrite
    {
        QJsonObject display;
        QJsonObject mirror;
        QJsonObject periodic;
        QJsonObject viewer;
        QJsonObject extraOverrides;
        double version = 0.0;
        QString key;
        QStringList dataFiles;
        QHash<QString, QString> written; // backupsWrittenHere as it was
        QByteArray bytes;
        QString file;
        QString reason;
        bool whole = false;
    };
    const auto write = std::make_shared<SWrite>();
    const bool registered = SimulationManager()->getSimulation(id) == simulation;
    {
        // Thousands of blocks are gathered in slices, the window's events
        // (not the user's input) running between them; the gathering counts
        // as a run, so that a close asked meanwhile waits for its end, and
        // the case's views draw nothing meanwhile (a paint finds the value
        // ranges of the blocks it draws), so that the file holds the display
        // as it was at the command.
        const CTaskRun::CSlicedWork running;
        const SViewsHeld views(id);
        const CEventTurns::CScope turns;
        write->display = simulation->saveDispToJson(viewId);
    }
    // The case may have gone while the window turned.
    if (registered && SimulationManager()->getSimulation(id) != simulation)
        return false;
    write->mirror = mirrorStateToJson(SimulationManager()->getViewSimulationMirrorState(viewId, id));
    write->periodic = periodicMirrorStateToJson(SimulationManager()->getViewSimulationPeriodicMirrorState(viewId, id));
    write->viewer = viewer;
    write->extraOverrides = extraOverrides;
    write->version = simulation->getDispVersion();
    // A backup of this second replaces one of the same case and view: one
    // this process wrote for them, or, written by another run, one of the
    // same data. Another view's display of the case is kept beside it.
    write->key = caseKey(simulation) + QStringLiteral("\nview:%1").arg(viewId);
    write->dataFiles = simulation->getDataFileList();
    write->written = backupsWrittenHere();
    const bool finished = runAside(
        QStringLiteral("Writing the display backup of %1...").arg(simulation->getName()),
        [write, folder, time](const std::atomic<bool>& stop) {
            write->bytes = build(write->display, write->mirror, write->periodic, write->viewer, write->version, true,
                                 write->extraOverrides);
            const QStringList blocks = blockNamesOf(write->display);
            // What thousands of blocks gathered is freed here, not on the
            // window's thread once the job goes.
            write->display = QJsonObject();
            write->file = backupFileName(folder, time, [&](const QString& taken) {
                const auto owner = write->written.constFind(QDir::cleanPath(QFileInfo(taken).absoluteFilePath()));
                if (owner != write->written.constEnd())
                    return owner.value() == write->key;
                return holdsSameData(readFound(taken, write->dataFiles), blocks);
            });
            const WriteHook& hook = writeHook();
            const std::function<void()> after = hook ? hook(write->file) : std::function<void()>();
            if (stop.load())
                write->reason = QStringLiteral("the write was cancelled");
            else
                write->whole = writeFile(write->file, write->bytes, &write->reason);
            // The text is kept only for a write that failed or was
            // cancelled, to be saved elsewhere.
            if (write->whole && !stop.load())
                write->bytes = QByteArray();
            if (after)
                after();
        },
        false);
    // The case may have gone while the window turned.
    if (registered && SimulationManager()->getSimulation(id) != simulation)
        return false;
    if (!finished && write->reason.isEmpty())
        write->reason = QStringLiteral("the write was cancelled");
    if (!finished || !write->whole) {
        simulation->setLostBackup({write->file, write->reason, write->bytes});
        return false;
    }
    backupsWrittenHere().insert(QDir::cleanPath(QFileInfo(write->file).absoluteFilePath()), write->key);
    simulation->setBackupFilePath(write->file);
    return true;
}

bool CDisplayStateFile::importIntoSimulation(ISimulation* simulation, const QString& path, qint64 viewId,
                                             const JsonLoader& loadJson, const OverridesReader& readOverrides)
{
    const QString title = QStringLiteral("Display File");
    const QString unopened = QStringLiteral("Could not open display file:\n%1").arg(path);
    if (!simulation) {
        warn(title, unopened);
        return false;
    }
    // Read and parsed on the pool, the window turning meanwhile: a display of
    // thousands of blocks is tens of megabytes. A Cancel loads nothing.
    struct SRead
    {
        bool opened = false;
        bool parsed = false;
        SContents contents;
        QString error;
    };
    const auto read = std::make_shared<SRead>();
    const qint64 id = simulation->getId();
    const bool whole = runAside(QStringLiteral("Reading the display file %1...").arg(QFileInfo(path).fileName()),
                                [read, path](const std::atomic<bool>& stop) {
                                    QByteArray bytes;
                                    read->opened = readFile(path, bytes);
                                    if (read->opened && !stop.load())
                                        read->parsed = parse(bytes, path, read->contents, read->error);
                                });
    // The case may have gone while the window turned.
    if (!whole || SimulationManager()->getSimulation(id) != simulation)
        return false;
    if (!read->opened) {
        warn(title, unopened);
        return false;
    }
    if (!read->parsed) {
        warn(title, read->error);
        return false;
    }
    const SContents& contents = read->contents;
    IMainWindowBridge* mainWindow = WidgetManager()->getMainWindow();
    const QString rejected = QStringLiteral("Failed to load display data from:\n%1").arg(path);
    if (contents.isBinary) {
        if (!simulation->loadDispFromByteArray(contents.displayBytes, viewId, contents.version)) {
            warn(title, rejected);
            return false;
        }
        if (mainWindow)
            mainWindow->loadViewCameraBytes(viewId, contents.cameraBytes);
        simulation->setDisplayFilePath(path);
        return true;
    }
    if (!contents.overrideErrors.isEmpty())
        warn(QStringLiteral("Display Override Errors"), contents.overrideErrors.join(QLatin1Char('\n')));
    if (readOverrides)
        readOverrides(contents.overrides, path);
    bool loaded = false;
    if (loadJson) {
        // Thousands of blocks take a while: the display is applied in
        // slices, the window's events running between them (the user's
        // input waiting). Meanwhile the case is loading, at its open or
        // not: a close of its tab waits for the apply's end, so that
        // nothing the apply holds goes under it.
        const CSimulationManager::CLoadScope loading(id);
        const CEventTurns::CScope turns;
        loaded = loadJson(contents.display, viewId, contents.version);
    }
    // The display read is freed on the pool.
    releaseAside(std::move(read->contents.display));
    // Nothing else takes a loading case away; should anything have, there
    // is nothing left to apply the rest to.
    if (SimulationManager()->getSimulation(id) != simulation)
        return false;
    if (!loaded) {
        warn(title, rejected);
        return false;
    }
    if (mainWindow)
        mainWindow->loadViewFromJson(viewId, contents.viewer);
    CSimulationManager* manager = SimulationManager();
    const SMirrorState mirror = mirrorStateFromJson(contents.mirror);
    const SPeriodicMirrorState periodic = periodicMirrorStateFromJson(contents.periodic);
    if (sameMirror(mirror, manager->getViewSimulationMirrorState(viewId, id))
        && samePeriodic(periodic, manager->getViewSimulationPeriodicMirrorState(viewId, id))
        && manager->getViewSimulationExtension(viewId, id) == DVector3D(0.0, 0.0, 0.0)) {
        // The copies stay as they are: the view draws the display loaded at
        // its next paint, not inside the command (thousands of blocks
        // shown at once take a while to draw).
        WidgetManager()->refreshView(viewId, false, true);
    } else {
        manager->setViewSimulationMirrorState(viewId, id, mirror);
        manager->setViewSimulationPeriodicMirrorState(viewId, id, periodic);
    }
    simulation->setDisplayFilePath(path);
    return true;
}

bool CDisplayStateFile::importAsStep(ISimulation* simulation, const QString& path, qint64 viewId)
{
    if (!simulation)
        return false;
    const qint64 id = simulation->getId();
    const bool registered = SimulationManager()->getSimulation(id) == simulation;
    const auto gone = [&] { return registered && SimulationManager()->getSimulation(id) != simulation; };
    {
        // A close asked meanwhile waits for the step's end.
        const CSimulationManager::CLoadScope loading(id);
        {
            const CEventTurns::CScope turns;
            simulation->startAction();
        }
        const bool imported = simulation->importDispFromFile(path, viewId);
        // Nothing else takes a loading case away; should anything have,
        // there is no step to end.
        if (gone())
            return false;
        {
            const CEventTurns::CScope turns;
            simulation->endAction(false);
        }
        if (!imported)
            return false;
    }
    if (gone())
        return false;
    // Thousands of blocks shown at once take a while to draw: the views
    // draw them over their next paints.
    for (qint64 view : SimulationManager()->getSimulationViewIdList(id))
        WidgetManager()->refreshView(view, false, true);
    return true;
}

QStringList CDisplayStateFile::findDisplayFiles(const QString& directory)
{
    QStringList paths;
    if (directory.isEmpty())
        return paths;
    QDirIterator it(directory, QStringList{QStringLiteral("*.disp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) { return a > b; });
    return paths;
}

QStringList CDisplayStateFile::findDisplayFilesFor(const ISimulation* simulation, const QString& directory,
                                                  bool* cancelled)
{
    return pathsOf(searchFolderAside(simulation, directory, cancelled));
}

void CDisplayStateFile::setReadHook(ReadHook hook) { readHook() = std::move(hook); }
void CDisplayStateFile::setWriteHook(WriteHook hook) { writeHook() = std::move(hook); }

bool CDisplayStateFile::restoreIntoSimulation(ISimulation* simulation, qint64 viewId, const JsonLoader& loadJson,
                                              const OverridesReader& readOverrides)
{
    if (!simulation)
        return false;
    return restoreIntoSimulationFromFolder(simulation, viewId, simulation->getDisplayFolder(), loadJson, readOverrides);
}

namespace
{
int g_restoreHolds = 0;
} // namespace

CDisplayStateFile::CRestoreHold::CRestoreHold() { ++g_restoreHolds; }
CDisplayStateFile::CRestoreHold::~CRestoreHold() { --g_restoreHolds; }

bool CDisplayStateFile::restoreIntoSimulationFromFolder(ISimulation* simulation, qint64 viewId, const QString& folder,
                                                        const JsonLoader& loadJson,
                                                        const OverridesReader& readOverrides)
{
    if (!simulation || g_restoreHolds > 0)
        return false;
    const qint64 id = simulation->getId();
    // A Cancel of the search offers nothing: the case keeps the display it has.
    const QVector<SFound> found = searchFolderAside(simulation, folder, nullptr);
    if (found.isEmpty() || SimulationManager()->getSimulation(id) != simulation)
        return false;
    const QStringList paths = pathsOf(found);
    IDocumentGui* gui = DocumentGui();
    // The case is seen behind the chooser: framed, not as the camera
    // happened to lie, running over the view's edges until the answer.
    if (IMainWindowBridge* mainWindow = gui ? WidgetManager()->getMainWindow() : nullptr)
        mainWindow->zoomViewToFit(viewId);
    // Of a single file there is nothing to prefer (nor the display to
    // gather for it, some time for thousands of blocks).
    const QString preferred =
        found.size() > 1 ? preferredOf(found, blockNamesOf(simulation->saveDispToJson(viewId))) : paths.first();
    const QString chosen = gui ? gui->chooseDisplayFile(paths, simulation->getDisplayFilePath(), preferred) : QString();
    // The case may have gone while the chooser was open.
    if (chosen.isEmpty() || SimulationManager()->getSimulation(id) != simulation)
        return false;
    return importIntoSimulation(simulation, chosen, viewId, loadJson, readOverrides);
}
