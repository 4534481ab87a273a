// CSimulationFile: the simulation file container.
#include "simulation/simulationfile.h"

#include "core/checkedsave.h"
#include "core/documentgui.h"
#include "core/filerefusal.h"
#include "core/storedstream.h"
#include "core/temporaryname.h"
#include "simulation/documentwaitcursor.h"
#include "simulation/moduleinterface.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPair>

#include <algorithm>


namespace
{
// The container is "the case file" in the reasons of a refusal; its whole
// length is the one a short read reports.
QString endsAfter(QDataStream& stream)
{
    return CFileRefusal::endsAfter(QStringLiteral("case file"), stream.device()->size());
}

bool readBlock(QDataStream& stream, QByteArray& out)
{
    quint32 length = 0;
    stream >> length;
    if (stream.status() != QDataStream::Ok) {
        CFileRefusal::note(endsAfter(stream));
        return false;
    }
    if (length == 0xFFFFFFFFu) {
        out.clear();
        return true;
    }
    if (qint64(length) > stream.device()->bytesAvailable()) {
        CFileRefusal::note(endsAfter(stream));
        return false;
    }
    out.resize(int(length));
    return stream.readRawData(out.data(), int(length)) == int(length);
}

bool readName(QDataStream& stream, QString& name)
{
    // Peek the length so that a damaged head cannot ask for gigabytes.
    QIODevice* device = stream.device();
    const QByteArray head = device->peek(4);
    if (head.size() < 4) {
        CFileRefusal::note(endsAfter(stream));
        return false;
    }
    const quint32 length = (quint32(uchar(head[0])) << 24) | (quint32(uchar(head[1])) << 16)
                           | (quint32(uchar(head[2])) << 8) | quint32(uchar(head[3]));
    if (length != 0xFFFFFFFFu && length > 4096) {
        CFileRefusal::note(CFileRefusal::damaged(QStringLiteral("module name")));
        return false;
    }
    if (length != 0xFFFFFFFFu && qint64(length) + 4 > device->bytesAvailable()) {
        CFileRefusal::note(endsAfter(stream));
        return false;
    }
    stream >> name;
    return stream.status() == QDataStream::Ok;
}

void reportFailure(const QString& title, const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
    else
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
}

void reportWarning(const QString& title, const QString& text)
{
    if (IDocumentGui* gui = DocumentGui())
        gui->showWarningMessage(title, text);
    else
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
}

std::function<bool(const QString&)>& commitSeam()
{
    static std::function<bool(const QString&)> seam;
    return seam;
}

// A file that opened and then could not take the bytes is told as a write
// that failed, not as one that did not open.
void reportSaveFailure(const QString& path, const QString& reason, bool opened)
{
    reportFailure(QStringLiteral("Save Simulation"),
                  CFileRefusal::describe(opened ? QStringLiteral("Failed to write the selected file")
                                                : QStringLiteral("Failed to open the selected file"),
                                         path, reason));
}

// The whole copies opened in the place of a case cut short, by the case's
// simulation id, with the case's path: the user chose them, and a save of
// the case at that path makes them needless.
QHash<qint64, QPair<QString, QString>>& adoptedCopies()
{
    static QHash<qint64, QPair<QString, QString>> copies;
    return copies;
}

// The leftovers that are whole case files, newest first.
QStringList wholeCopies(const QStringList& leftovers)
{
    QList<QPair<QDateTime, QString>> found;
    for (const QString& leftover : leftovers) {
        CSimulationFile::SContents contents;
        if (CSimulationFile::readFile(leftover, contents))
            found << qMakePair(QFileInfo(leftover).lastModified(), leftover);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList copies;
    for (const auto& copy : qAsConst(found))
        copies << copy.second;
    return copies;
}

// A refusal to open a case names what cut-short saves of it left beside it,
// which stays: the one whole copy of the case may be among them. With a
// person at the main window, the newest whole copy may be opened instead:
// its path when the user chose it, else empty.
QString reportOpenFailure(const QString& path, const QString& reason, const QStringList& leftovers = {})
{
    QString why = reason;
    const QStringList copies = wholeCopies(leftovers);
    if (!leftovers.isEmpty()) {
        QStringList kept;
        for (const QString& leftover : leftovers) {
            kept << (copies.contains(leftover) ? QStringLiteral("%1 (a whole case file of %2 bytes)")
                                                     .arg(leftover)
                                                     .arg(QFileInfo(leftover).size())
                                               : leftover);
        }
        why += QStringLiteral("; kept beside it, what a save of it that was cut short left: %1")
                   .arg(kept.join(QStringLiteral(", ")));
    }
    const QString title = QStringLiteral("Open Simulation");
    const QString text = CFileRefusal::describe(QStringLiteral("Failed to open the selected file"), path,
                                                CFileRefusal::KIND_CASE, why);
    IDocumentGui* gui = DocumentGui();
    if (!copies.isEmpty() && gui && gui->isAttended() && WidgetManager()->getMainWindow()) {
        IDocumentGui::SQuestion question;
        question.icon = IDocumentGui::ICON_CRITICAL;
        question.title = title;
        question.text = text;
        question.details = QStringLiteral("Open the whole copy %1 in its place? The case then counts as changed "
                                          "until it is saved.")
                               .arg(copies.first());
        return gui->askQuestion(question) ? copies.first() : QString();
    }
    reportFailure(title, text);
    return QString();
}

// The leftovers a case that reads whole makes needless: those that are no
// whole case file (a save killed before its copy was whole), and whole
// copies that hold the very bytes the case holds. Any other whole copy
// stays until the user removes it.
QStringList needlessLeftovers(const QString& path, const QStringList& leftovers)
{
    QFile file(path);
    const QByteArray caseBytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QStringList needless;
    const QStringList copies = wholeCopies(leftovers);
    for (const QString& leftover : leftovers) {
        if (!copies.contains(leftover)) {
            needless << leftover;
            continue;
        }
        QFile copy(leftover);
        if (copy.open(QIODevice::ReadOnly) && copy.size() == caseBytes.size() && copy.readAll() == caseBytes)
            needless << leftover;
    }
    return needless;
}

void removeFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        QFile::remove(path);
}

// One file by both names when it exists, else by its clean absolute name.
bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

// Whether a case that lost items at load may be written over its file: the
// user is asked when there is a main window; otherwise the write is refused
// and the reason said.
bool mayOverwriteIncompleteCase(const ISimulation& simulation, const QString& path)
{
    if (simulation.getLoadProblems().isEmpty() || !sameFile(path, simulation.getFilePath()))
        return true;
    const QString lost = QStringLiteral("%1 items of %2 could not be loaded")
                             .arg(simulation.getLostItemCount())
                             .arg(QFileInfo(path).fileName());
    const QString title = QStringLiteral("Save Simulation");
    IDocumentGui* gui = DocumentGui();
    if (!gui || !WidgetManager()->getMainWindow()) {
        reportFailure(title, QStringLiteral("%1; saving now would remove them from the file, so it was not written:\n%2")
                                 .arg(lost, CSimulationFile::loadProblemLines(simulation)));
        return false;
    }
    return gui->ask(title, QStringLiteral("%1; saving now removes them from the file. Save anyway?").arg(lost));
}

} // namespace

QString CSimulationFile::foreignReason(const QString& moduleName)
{
    return QStringLiteral("its head names the module \"%1\"").arg(moduleName);
}

QByteArray CSimulationFile::toByteArray(const SContents& c)
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << c.moduleName << c.dataVersion << c.displayVersion << c.simulationBytes << c.displayBytes
           << c.cameraBytes << c.pivot.x << c.pivot.y << c.pivot.z;
    return bytes;
}

bool CSimulationFile::fromByteArray(const QByteArray& bytes, SContents& contents)
{
    CStoredStream stream(bytes);
    SContents c;
    if (!readName(stream, c.moduleName))
        return false;
    stream >> c.dataVersion >> c.displayVersion;
    if (stream.status() != QDataStream::Ok) {
        CFileRefusal::note(endsAfter(stream));
        return false;
    }
    if (!readBlock(stream, c.simulationBytes) || !readBlock(stream, c.displayBytes)
        || !readBlock(stream, c.cameraBytes))
        return false;
    stream >> c.pivot.x >> c.pivot.y >> c.pivot.z;
    if (stream.status() != QDataStream::Ok) {
        CFileRefusal::note(endsAfter(stream));
        return false;
    }
    contents = c;
    return true;
}

QString CSimulationFile::readModuleName(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    if (file.size() == 0)
        CFileRefusal::note(CFileRefusal::empty());
    CStoredStream stream(&file);
    QString name;
    return readName(stream, name) ? name : QString();
}

bool CSimulationFile::writeFile(const QString& path, const SContents& contents, QString* reason, bool* opened)
{
    const QByteArray bytes = toByteArray(contents);
    CCheckedSave file(path);
    const bool open = file.open(QIODevice::WriteOnly);
    if (opened)
        *opened = open;
    if (!open) {
        if (reason)
            *reason = file.reason();
        return false;
    }
    // The bytes go to a new file beside the old one, which replaces it only
    // when all are on the disk: a writer that dies half-way, or a disk that
    // fills up, leaves the old file.
    const bool seamFails = commitSeam() && commitSeam()(path);
    if (file.write(bytes) != bytes.size() || seamFails) {
        const bool refused = seamFails && file.reason().isEmpty();
        file.cancel(reason);
        if (refused && reason)
            *reason = QStringLiteral("the file was not replaced");
        return false;
    }
    return file.commit(reason);
}

void CSimulationFile::setCommitSeam(const std::function<bool(const QString&)>& fails)
{
    commitSeam() = fails;
}

bool CSimulationFile::readFile(const QString& path, SContents& contents, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = CFileRefusal::systemReason(file);
        return false;
    }
    CFileRefusal refusal;
    const QByteArray bytes = file.readAll();
    if (!fromByteArray(bytes, contents)) {
        if (reason)
            *reason = bytes.isEmpty() && file.error() == QFileDevice::NoError ? CFileRefusal::empty()
                                                                                : refusal.reason();
        return false;
    }
    return true;
}

QByteArray CSimulationFile::cameraBlock(const QByteArray& cameraBytes, const DVector3D& pivot)
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << cameraBytes << pivot.x << pivot.y << pivot.z;
    return bytes;
}

bool CSimulationFile::readCameraBlock(const QByteArray& block, QByteArray& cameraBytes, DVector3D& pivot)
{
    CStoredStream stream(block);
    QByteArray camera;
    DVector3D p;
    if (!readBlock(stream, camera))
        return false;
    stream >> p.x >> p.y >> p.z;
    if (stream.status() != QDataStream::Ok)
        return false;
    cameraBytes = camera;
    pivot = p;
    return true;
}

bool CSimulationFile::save(const QString& path, qint64 simulationId, qint64 moduleType, const QString& moduleName,
                           qint64 viewId)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation || simulation->getModuleType() != moduleType)
        return false;
    if (!mayOverwriteIncompleteCase(*simulation, path))
        return false;
    // What cut-short saves left goes once the case reads whole and holds
    // what it held: an interrupted write over the case in place may have
    // left the one whole copy beside it.
    const QStringList leftovers = leftoverSaveFiles(path);
    SContents old;
    const bool tornCase = !leftovers.isEmpty() && !readFile(path, old);
    if (!leftovers.isEmpty() && !tornCase)
        removeFiles(needlessLeftovers(path, leftovers));
    SContents c;
    c.moduleName = moduleName;
    // The bytes are those of the document in its new file (grid names are
    // written relative to it); the path stays the old one unless the write
    // succeeds.
    const QString oldPath = simulation->getFilePath();
    simulation->setFilePath(path);
    c.simulationBytes = simulation->saveToByteArray();
    c.displayBytes = simulation->saveDispToByteArray(viewId);
    c.cameraBytes = SCamera().toByteArray();
    IMainWindowBridge* mainWindow = WidgetManager()->getMainWindow();
    SCamera viewCamera;
    DVector3D viewPivot;
    if (mainWindow && mainWindow->getViewCamera(mainWindow->getActiveViewId(), viewCamera, viewPivot)) {
        c.cameraBytes = viewCamera.toByteArray();
        c.pivot = viewPivot;
    } else if (!simulation->getCameraBytes().isEmpty()) {
        QByteArray camera;
        DVector3D pivot;
        if (readCameraBlock(simulation->getCameraBytes(), camera, pivot)) {
            c.cameraBytes = camera;
            c.pivot = pivot;
        }
    }
    QString reason;
    bool opened = false;
    if (!writeFile(path, c, &reason, &opened)) {
        simulation->setFilePath(oldPath);
        reportSaveFailure(path, reason, opened);
        return false;
    }
    simulation->setFilePath(path);
    simulation->setSavedSimulationBytes(c.simulationBytes);
    simulation->setSavedDisplayBytes(c.displayBytes);
    const QPair<QString, QString> adopted = adoptedCopies().take(simulationId);
    if (!adopted.first.isEmpty() && sameFile(adopted.first, path))
        QFile::remove(adopted.second);
    if (tornCase) {
        // The file written was cut short before: the whole copy of what it
        // held stays beside it, and the user is told where.
        const QStringList now = leftoverSaveFiles(path);
        const QStringList needless = needlessLeftovers(path, now);
        removeFiles(needless);
        QStringList kept = wholeCopies(now);
        for (const QString& gone : needless)
            kept.removeAll(gone);
        if (!kept.isEmpty()) {
            reportWarning(QStringLiteral("Save Simulation"),
                          QStringLiteral("%1 was written over a case file cut short; the whole copy of the case it "
                                         "held before is kept: %2")
                              .arg(path, kept.join(QStringLiteral(", "))));
        }
    }
    // The file holds what the document holds now.
    simulation->clearLoadProblems();
    simulation->keepDisplayState();
    ISimulation::setFileOSGroup(path, simulation->getOSGroup());
    return true;
}

qint64 CSimulationFile::openKeptCopy(const QString& path, const QString& copy, qint64 viewId,
                                     const IModuleInterface& module,
                                     const std::function<ISimulation*()>& createDocument,
                                     const std::function<bool(ISimulation*)>& keepsLoadedDisplay)
{
    const qint64 id = open(copy, viewId, module, createDocument, keepsLoadedDisplay);
    ISimulation* simulation = id == -1 ? nullptr : SimulationManager()->getSimulation(id);
    if (!simulation)
        return -1;
    // The case is the one at its own path, which does not hold these bytes
    // yet: it counts as changed, and a save puts them there.
    simulation->setFilePath(path);
    simulation->setSavedSimulationBytes(QByteArray());
    adoptedCopies().insert(id, qMakePair(path, copy));
    return id;
}

QStringList CSimulationFile::leftoverSaveFiles(const QString& path)
{
    const QFileInfo info(path);
    const QString caseName = info.fileName();
    if (caseName.isEmpty())
        return {};
    const QDir folder = info.absoluteDir();
    const QStringList names =
        folder.entryList({CTemporaryName::pattern()}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QStringList leftovers;
    for (const QString& name : names) {
        const QFileInfo leftover(folder.filePath(name));
        if (CTemporaryName::isFor(name, caseName) && leftover.isFile() && !leftover.isSymLink())
            leftovers << leftover.absoluteFilePath();
    }
    return leftovers;
}

QString CSimulationFile::loadProblemLines(const ISimulation& simulation)
{
    QStringList lines;
    for (const ISimulation::SLoadProblem& problem : simulation.getLoadProblems())
        lines << QStringLiteral("%1: %2").arg(problem.file, problem.reason);
    return lines.join(QLatin1Char('\n'));
}

qint64 CSimulationFile::open(const QString& path, qint64 viewId, const IModuleInterface& module,
                             const std::function<ISimulation*()>& createDocument,
                             const std::function<bool(ISimulation*)>& keepsLoadedDisplay,
                             const QString& foreignText)
{
    const QString title = QStringLiteral("Open Simulation");
    // Removed once the case has loaded whole, kept and named otherwise.
    const QStringList leftovers = leftoverSaveFiles(path);
    SContents c;
    QString reason;
    // Missing, unreadable, cut short or damaged: refused before any document exists.
    if (!readFile(path, c, &reason)) {
        const QString copy = reportOpenFailure(path, reason, leftovers);
        return copy.isEmpty() ? -1 : openKeptCopy(path, copy, viewId, module, createDocument, keepsLoadedDisplay);
    }
    if (c.moduleName != module.getModuleName()) {
        reportFailure(title, !foreignText.isEmpty()
                                 ? CFileRefusal::describe(foreignText, path, CFileRefusal::KIND_CASE,
                                                          foreignReason(c.moduleName))
                                 : QStringLiteral("The selected file was not written by the %1 module:\n%2")
                                       .arg(module.getModuleName(), path));
        return -1;
    }
    ISimulation* simulation = createDocument ? createDocument() : nullptr;
    if (!simulation)
        return -1;
    simulation->setFilePath(path);
    // What the document answers for "no view": a batch command, which has
    // no view to lay the display over, saves the file's display unchanged.
    simulation->setSavedDisplayBytes(c.displayBytes);

    bool loadDisplay = viewId == -1;
    const qint64 view = loadDisplay ? module.getActiveViewId() : viewId;
    const qint64 id = SimulationManager()->addSimulation(simulation, view);
    CDocumentWaitCursor waitCursor;
    QCoreApplication::processEvents();
    // The repaint's event loop, and the folder chooser's below, may have let
    // the new case go: then nothing more is read into it.
    if (!SimulationManager()->getSimulation(id))
        return -1;
    WidgetManager()->blockSimulationViewDrawing(id, true);

    CFileRefusal refusal;
    const auto load = [&](const QString& searchFolder) {
        simulation->clearLoadProblems();
        simulation->beginCaseFileLoad(searchFolder);
        bool done = simulation->loadFromByteArray(c.simulationBytes, c.dataVersion);
        simulation->endCaseFileLoad();
        if (done && loadDisplay && keepsLoadedDisplay && keepsLoadedDisplay(simulation))
            loadDisplay = false;
        if (done && loadDisplay && !simulation->loadDispFromByteArray(c.displayBytes, view, c.displayVersion)) {
            CFileRefusal::note(CFileRefusal::damaged(QStringLiteral("display block")));
            done = false;
        }
        return done;
    };
    bool loaded = load(QString());
    // What could not be read is said; with a main window the user may point
    // to the folder that holds it, and the case loads again from there.
    while (loaded && !simulation->getLoadProblems().isEmpty()) {
        const QString text = QStringLiteral("%1 items of %2 could not be loaded:\n%3")
                                 .arg(simulation->getLostItemCount())
                                 .arg(QFileInfo(path).fileName(), loadProblemLines(*simulation));
        IDocumentGui* gui = DocumentGui();
        if (!gui || !WidgetManager()->getMainWindow()) {
            reportWarning(title, text);
            break;
        }
        waitCursor.pause();
        const QString folder = gui->askLocateFolder(title, text, QFileInfo(path).absolutePath());
        waitCursor.resume();
        if (!SimulationManager()->getSimulation(id)) {
            WidgetManager()->blockSimulationViewDrawing(id, false);
            return -1;
        }
        if (folder.isEmpty())
            break;
        loaded = load(folder);
    }
    if (!loaded) {
        WidgetManager()->blockSimulationViewDrawing(id, false);
        // Never shown: no display backup lands beside the refused file.
        SimulationManager()->discardSimulation(id, view);
        const QString why = refusal.reason();
        const QString copy = reportOpenFailure(
            path, why.isEmpty() ? CFileRefusal::damaged(QStringLiteral("simulation block")) : why, leftovers);
        return copy.isEmpty() ? -1 : openKeptCopy(path, copy, viewId, module, createDocument, keepsLoadedDisplay);
    }
    removeFiles(needlessLeftovers(path, leftovers));
    simulation->setSavedSimulationBytes(simulation->saveToByteArray());
    simulation->setSavedDisplayBytes(simulation->saveDispToByteArray(view));
    simulation->keepDisplayState();

    WidgetManager()->blockSimulationViewDrawing(id, false);
    IMainWindowBridge* mainWindow = WidgetManager()->getMainWindow();
    SCamera camera;
    if (loadDisplay && mainWindow && camera.fromByteArray(c.cameraBytes)
        && mainWindow->setViewCamera(mainWindow->getActiveViewId(), camera, c.pivot)) {
        simulation->refreshViews();
    }
    simulation->setCameraBytes(cameraBlock(c.cameraBytes, c.pivot));
    return id;
}
