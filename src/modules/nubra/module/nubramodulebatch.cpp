// CNubraModule's batch commands: "Nubra", a command number and its
// arguments on the command line open a case in the main window or in the
// solver dock alone, export its input file, write an empty case, change four
// flow settings, open a run for analysis, print a fingerprint of the case's
// grids or join several cases into one.
#include "modules/nubra/module/nubramodule.h"

#include "core/dmatrix4x4.h"
#include "core/documentgui.h"
#include "core/filerefusal.h"
#include "core/storedstream.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>

#include <sys/stat.h>

namespace {

// Everything the commands print goes to the standard output as it is.
void print(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// A refusal that is no message box of the operations beneath.
void printError(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Whether a person can see the windows and boxes a command shows.
bool attended()
{
    IDocumentGui* gui = DocumentGui();
    return gui && gui->isAttended();
}

// What a command line gave for a number.
struct SNumber
{
    enum Kind_e
    {
        FINITE,     // a number the program can use
        NOT_FINITE, // "nan", "inf" or a number beyond the range of doubles
        NO_NUMBER   // text that is no number, which counts as 0
    };
    Kind_e kind = NO_NUMBER;
    double value = 0.0;
};

SNumber readNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok)
        return {std::isfinite(value) ? SNumber::FINITE : SNumber::NOT_FINITE, value};
    if (std::isinf(value))
        return {SNumber::NOT_FINITE, value};
    // A number too small for a double is refused by the conversion as well:
    // it is the number 0, not text.
    static const QRegularExpression decimal(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (decimal.match(text).hasMatch())
        return {SNumber::FINITE, 0.0};
    return {SNumber::NO_NUMBER, 0.0};
}

// How each command is used, as the table of docs/batch-commands.md gives it.
struct SUse
{
    int command;
    const char* synopsis;
    const char* what;
};

const SUse kUses[] = {
    {0, "Nubra 0 CASE NAME [GROUP]", "opens the case in the main window under the name NAME"},
    {1, "Nubra 1 CASE [GROUP]",
     "opens the case's solver settings dock alone; closing it after changes asks whether to save them"},
    {2, "Nubra 2 CASE MODE [GROUP]",
     "writes the case's Nubra input file into the case's folder: MODE 0 the whole file, with the default "
     "preferences as two files, input_solver and input_geometry, both written or neither (one file, input, when "
     "the Nubra preference for separate files is off); 1 the geometry part, input_geometry; 2 the solver part, "
     "input_solver"},
    {3, "Nubra 3 CASE [GROUP]", "writes an empty Nubra case"},
    {4, "Nubra 4 CASE ALPHA BETA MACH HEIGHT [GROUP]",
     "sets those flow conditions (999999 keeps one) and saves the case"},
    {5, "Nubra 5 RUNDIR NAME", "opens a run directory for analysis in the main window"},
    {6, "Nubra 6 [ARGUMENTS]", "does nothing and exits with 0, whatever follows"},
    {7, "Nubra 7 [ARGUMENTS]", "does nothing and exits with 0, whatever follows"},
    {8, "Nubra 8 CASE", "writes the MD5 fingerprint of the case's zone grids (16 bytes) to the standard output"},
    {9, "Nubra 9 CASE LIST",
     "joins the cases LIST names (a path line, then a line of 16 matrix numbers, for each; a relative path is taken "
     "from the current folder) into the new case CASE; a join that joined none of them writes nothing"},
};

// A refusal: one line on the standard error, and the exit code 1.
int refuse(const QString& text)
{
    printError(text + QLatin1Char('\n'));
    return 1;
}

// A command line the command cannot take: why, and how the command is used
// (how commands are given, for a number that names none).
int refuseUse(const QString& command, const QString& why)
{
    for (const SUse& use : kUses)
        if (QString::number(use.command) == command)
            return refuse(QStringLiteral("Nubra %1: %2; usage: orvel %3: %4")
                              .arg(command, why, QString::fromLatin1(use.synopsis), QString::fromLatin1(use.what)));
    QStringList commands;
    for (const SUse& use : kUses)
        commands << QString::number(use.command);
    return refuse(QStringLiteral("Nubra%1: %2; usage: orvel Nubra COMMAND ARGUMENTS, COMMAND one of %3 (see "
                                 "docs/batch-commands.md)")
                      .arg(command.isEmpty() ? QString() : QLatin1Char(' ') + command, why,
                           commands.join(QStringLiteral(", "))));
}

// The name the usage gives the command's argument argv[index].
QString argumentName(int command, int index)
{
    for (const SUse& use : kUses)
        if (use.command == command)
            return QString::fromLatin1(use.synopsis).split(QLatin1Char(' ')).value(index - 1);
    return QString();
}

// A command that would show what no one can see: what it opened is put
// away unseen (no display backup beside it), and the refusal says so.
int refuseUnseen(const QString& text)
{
    SimulationManager()->discardAllSimulations();
    return refuse(text);
}

// Whether two paths name one file (through links too); false when either is missing.
bool sameFile(const QString& a, const QString& b)
{
    struct stat first;
    struct stat second;
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
           && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

// One pair of a join list: the case to join and the line of its matrix.
struct SJoinEntry
{
    QString path;
    QString matrixLine;
    int line = 0; // of the path, from 1
};

// The main window a command shows; deleted after the event loop unless it
// deleted itself on closing.
class CBatchWindow
{
public:
    CBatchWindow() : m_window(WidgetManager()->createMainWindow()) {}
    ~CBatchWindow() { delete m_window.data(); }
    CBatchWindow(const CBatchWindow&) = delete;
    CBatchWindow& operator=(const CBatchWindow&) = delete;
    QWidget* get() const { return m_window.data(); }
    // The window as the main window; null without one.
    IMainWindowBridge* bridge() const { return dynamic_cast<IMainWindowBridge*>(m_window.data()); }
    // Shows the window unless it is shown already (it waits hidden while
    // no one can see it).
    void show() const
    {
        if (m_window && !m_window->isVisible())
            m_window->show();
    }

private:
    QPointer<QWidget> m_window;
};

// One zone of the fingerprint: grid file, block and transform, substituted
// in one pass so that a percent sign in the file name stays as it is.
QString zoneFingerprint(CItem* zone)
{
    const QString file = zone->getParameterString(QStringLiteral("Grid.AbsoluteFileName"), QString());
    const long long block = zone->getParameterInt(QStringLiteral("Grid.FileIndex"), -1);
    const DMatrix4x4 transform = zone->getParameterMatrix4x4(QStringLiteral("Grid.Transform"), DMatrix4x4());
    return QStringLiteral("%1.%2.%3").arg(file, QString::number(block), transform.toQString());
}

} // namespace

int CNubraModule::startWithArguments(QApplication& application, int argc, char** argv)
{
    if (argc < 2 || QString::fromUtf8(argv[1]) != getModuleName())
        return 1;
    if (argc < 3)
        return refuseUse(QString(), QStringLiteral("no command given"));
    auto arg = [argc, argv](int index) { return index < argc ? QString::fromUtf8(argv[index]) : QString(); };
    // Text that is no number is command 0.
    const int command = arg(2).toInt();
    const int n = argc;
    // Each command's count of arguments, the program's and "Nubra" included
    // (a most of 0: no limit), and the arguments that name a file or a
    // folder, which cannot be empty; false once the refusal is said.
    const QString number = QString::number(command);
    const auto counted = [&](int least, int most, std::initializer_list<int> paths) {
        if (n < least || (most > 0 && n > most)) {
            refuseUse(number, n - 3 == 1 ? QStringLiteral("1 argument given")
                                         : QStringLiteral("%1 arguments given").arg(n - 3));
            return false;
        }
        for (int index : paths) {
            if (arg(index).isEmpty()) {
                refuseUse(number, QStringLiteral("%1 is empty").arg(argumentName(command, index)));
                return false;
            }
        }
        return true;
    };

    switch (command) {
    case 0: {
        if (!counted(5, 0, {3}))
            return 1;
        CBatchWindow window;
        if (!window.bridge())
            return 1;
        window.bridge()->SlotOpenSimulation(arg(3));
        // A window that no one can see would wait for ever: the refusal of
        // a case that did not open, already said, or that the window needs
        // a display ends the command.
        if (!attended()) {
            if (SimulationManager()->getSimulationIdList().isEmpty())
                return 1;
            return refuseUnseen(QStringLiteral("Nubra 0: the main window needs a display to show %1").arg(arg(3)));
        }
        for (qint64 id : SimulationManager()->getSimulationIdList()) {
            if (ISimulation* simulation = SimulationManager()->getSimulation(id)) {
                simulation->setName(arg(4));
                simulation->setOSGroup(arg(5));
            }
        }
        window.show();
        return application.exec();
    }
    case 1: {
        if (!counted(4, 0, {3}))
            return 1;
        const qint64 id = startOpenNubraSimulation(arg(3), -1, NUBRA_LOAD_DATA_ONLY, arg(4));
        if (id == -1 || !m_pSolverDataDock)
            return 1;
        if (!attended())
            return refuseUnseen(
                QStringLiteral("Nubra 1: the solver settings dock needs a display to show %1").arg(arg(3)));
        m_pSolverDataDock->setViewSimulationId(-1, id);
        m_pSolverDataDock->setBatchMode();
        m_pSolverDataDock->show();
        return application.exec();
    }
    case 2: {
        if (!counted(5, 0, {3}))
            return 1;
        bool isMode = false;
        const int mode = arg(4).toInt(&isMode);
        if (!isMode || mode < INPUT_FILE_WHOLE || mode > INPUT_FILE_SOLVER)
            return refuseUse(number, QStringLiteral("MODE %1 is none of 0, 1 and 2").arg(arg(4)));
        const qint64 id = startOpenNubraSimulation(arg(3), -1, NUBRA_LOAD_DATA_ONLY, arg(5));
        CNubraSimulation* simulation = ownSimulation(id);
        if (!simulation)
            return 1;
        const QString target = QFileInfo(arg(3)).absoluteDir().absoluteFilePath(QStringLiteral("input"));
        const bool written = simulation->exportInputFile(target, InputFileMode_e(mode), {}, false, false);
        WidgetManager()->startExit(false);
        return written ? 0 : 1;
    }
    case 3: {
        if (!counted(4, 0, {3}))
            return 1;
        const qint64 id = startNewSimulation();
        CNubraSimulation* simulation = ownSimulation(id);
        if (!simulation)
            return 1;
        simulation->setOSGroup(arg(4));
        simulation->setLoadLevel(NUBRA_LOAD_DATA_ONLY);
        const bool saved = startSaveSimulation(arg(3), id);
        WidgetManager()->startExit(false);
        return saved ? 0 : 1;
    }
    case 4: {
        if (!counted(8, 0, {3}))
            return 1;
        // A value that is not finite never reaches the case; text that is no
        // number counts as 0, and that is said.
        static const char* const kNames[] = {"ALPHA", "BETA", "MACH", "HEIGHT"};
        double values[4] = {};
        for (int k = 0; k < 4; ++k) {
            const QString text = arg(4 + k);
            const SNumber read = readNumber(text);
            if (read.kind == SNumber::NOT_FINITE)
                return refuse(QStringLiteral("Nubra 4: %1 \"%2\" is not a finite number").arg(kNames[k], text));
            if (read.kind == SNumber::NO_NUMBER)
                printError(QStringLiteral("Nubra 4: %1 \"%2\" is no number and counts as 0\n").arg(kNames[k], text));
            values[k] = read.value;
        }
        const double alpha = values[0];
        const double beta = values[1];
        const double mach = values[2];
        const double height = values[3];
        const qint64 id = startOpenNubraSimulation(arg(3), -1, NUBRA_LOAD_DATA_ONLY, arg(8));
        CNubraSimulation* simulation = ownSimulation(id);
        if (!simulation)
            return 1;
        const double unset = 999999.0;
        CSolver& solver = simulation->getSolver();
        if (alpha != unset)
            solver.setParameter(QStringLiteral("Flow.Alpha"), alpha, 0.0);
        if (beta != unset)
            solver.setParameter(QStringLiteral("Flow.Beta"), beta, 0.0);
        if (mach != unset)
            solver.setParameter(QStringLiteral("Flow.Mach"), mach, 0.4);
        if (height != unset) {
            solver.setParameter(QStringLiteral("Flow.Height"), height, 0.0);
            solver.setParameter(QStringLiteral("Flow.UseISA"), true, false);
        }
        // The changed case goes back into its file.
        const bool saved = startSaveSimulation(arg(3), id);
        WidgetManager()->startExit(false);
        return saved ? 0 : 1;
    }
    case 5: {
        if (!counted(5, 5, {3}))
            return 1;
        CBatchWindow window;
        if (!window.bridge())
            return 1;
        const qint64 id = startAnalyzeSimulation(arg(3), -1);
        // A run that gave only part of itself, already said, ends the
        // command when no one sees the window.
        const CNubraSimulation* analysed = ownSimulation(id);
        if (id == -1 || (analysed && !analysed->getAnalysisWarning().isEmpty() && !attended())) {
            // The run's folder gets no display backup of a case the command
            // gave up.
            if (id != -1)
                SimulationManager()->discardSimulation(id, getActiveViewId());
            window.get()->close();
            return 1;
        }
        if (!attended()) {
            const int refused =
                refuseUnseen(QStringLiteral("Nubra 5: the main window needs a display to show the run %1").arg(arg(3)));
            window.get()->close();
            return refused;
        }
        if (ISimulation* simulation = SimulationManager()->getSimulation(id))
            simulation->setName(arg(4));
        SimulationManager()->setActiveSimulationId(getActiveViewId(), id);
        if (IMainWindowBridge* shown = window.bridge())
            shown->SlotActiveSimulationChanged();
        window.show();
        return application.exec();
    }
    case 6:
    case 7:
        return 0;
    case 8: {
        if (!counted(4, 0, {3}))
            return 1;
        const qint64 id = startOpenNubraSimulation(arg(3), -1, NUBRA_LOAD_DATA_ONLY, QString());
        CNubraSimulation* simulation = ownSimulation(id);
        if (!simulation)
            return 1;
        QStringList zones;
        for (CItem* zone : simulation->getItemList(0)) {
            const QString text = zoneFingerprint(zone);
            int at = 0;
            while (at < zones.size() && !(QString::compare(zones.at(at), text, Qt::CaseSensitive) > 0))
                ++at;
            zones.insert(at, text);
        }
        QByteArray input;
        {
            CStoredStream stream(&input, QIODevice::WriteOnly);
            stream << "HashData" << zones;
        }
        print(QCryptographicHash::hash(input, QCryptographicHash::Md5));
        WidgetManager()->startExit(false);
        return 0;
    }
    case 9: {
        if (!counted(5, 5, {3, 4}))
            return 1;
        const QString target = arg(3);
        QFile list(arg(4));
        if (!list.open(QIODevice::ReadOnly))
            return refuse(QStringLiteral("Failed to open file %1: %2").arg(arg(4), CFileRefusal::systemReason(list)));
        // The whole list is read and checked before anything is joined: a
        // case joined into itself would be read while it is replaced, and a
        // matrix that is not finite would move zones to nowhere.
        QVector<SJoinEntry> entries;
        {
            QTextStream stream(&list);
            stream.setCodec("UTF-8");
            for (int line = 1; !stream.atEnd(); line += 2)
                entries.append({stream.readLine(), stream.readLine(), line});
        }
        if (sameFile(target, arg(4)))
            return refuse(QStringLiteral("Nubra 9: the new case %1 is the join list itself").arg(target));
        for (const SJoinEntry& entry : qAsConst(entries)) {
            if (sameFile(target, entry.path))
                return refuse(QStringLiteral("Nubra 9: the new case %1 is also a case to join (line %2 of %3); "
                                             "join into another file")
                                  .arg(target)
                                  .arg(entry.line)
                                  .arg(arg(4)));
            for (const QString& part : entry.matrixLine.split(QLatin1Char(' '), Qt::KeepEmptyParts))
                if (readNumber(part).kind == SNumber::NOT_FINITE)
                    return refuse(QStringLiteral("%1: line %2: the matrix of %3 holds \"%4\", which is not a "
                                                 "finite number")
                                      .arg(arg(4))
                                      .arg(entry.line + 1)
                                      .arg(entry.path, part));
        }
        const qint64 id = startNewSimulation();
        CNubraSimulation* simulation = ownSimulation(id);
        if (!simulation)
            return 1;
        simulation->setLoadLevel(NUBRA_LOAD_DATA_ONLY);
        int joined = 0;
        for (const SJoinEntry& entry : qAsConst(entries)) {
            const QStringList parts = entry.matrixLine.split(QLatin1Char(' '), Qt::KeepEmptyParts);
            double values[16] = {};
            bool valid = parts.size() == 16;
            for (int k = 0; valid && k < 16; ++k) {
                const SNumber read = readNumber(parts.at(k));
                valid = read.kind == SNumber::FINITE;
                values[k] = read.value;
            }
            if (!valid) {
                print("Invalid matrix for simulation " + entry.path.toUtf8() + ". Skipping file\n");
                continue;
            }
            const DMatrix4x4 matrix(values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                                    values[7], values[8], values[9], values[10], values[11], values[12], values[13],
                                    values[14], values[15]);
            if (importSimulationItems(id, entry.path, false, matrix, false))
                ++joined;
            else
                print("Failed to import simulation " + entry.path.toUtf8() + ". Skipping file\n");
        }
        // A join that joined nothing leaves the file it was to write as it
        // was: an empty case in its place would pass for the join.
        if (joined == 0) {
            WidgetManager()->startExit(false);
            if (entries.isEmpty())
                return refuse(QStringLiteral("Nubra 9: %1 names no case to join; %2 was not written")
                                  .arg(arg(4), target));
            const bool relative = std::any_of(entries.cbegin(), entries.cend(), [](const SJoinEntry& entry) {
                return QFileInfo(entry.path).isRelative();
            });
            const QString none = entries.size() == 1
                                     ? QStringLiteral("the one case %1 names could not be joined").arg(arg(4))
                                     : QStringLiteral("none of the %1 cases %2 names could be joined")
                                           .arg(entries.size())
                                           .arg(arg(4));
            return refuse(QStringLiteral("Nubra 9: %1%2; %3 was not written")
                              .arg(none,
                                   relative ? QStringLiteral(" (its relative paths are taken from the current "
                                                             "folder, %1)")
                                                  .arg(QDir::currentPath())
                                            : QString(),
                                   target));
        }
        const bool saved = startSaveSimulation(target, id);
        WidgetManager()->startExit(false);
        // A join whose case could not be written has not finished: its
        // refusal alone is said.
        if (!saved)
            return 1;
        print("ORVEL finished joining simulations\n");
        return 0;
    }
    default:
        return refuseUse(arg(2), QStringLiteral("no such command"));
    }
}
