// The built program's Nubra batch commands run from a script where no one
// can answer a box (the offscreen platform, or no display at all): every
// refusal ends the run with code 1 and a line on the standard error that
// names the file and the reason, for a read-only folder, a full file system
// and one that fills up after the first bytes (small tmpfs mounts), a
// missing file, a case cut short, a case with a flipped bit and a run whose
// global log is empty or cut short; numbers that are not finite, a join into one of its
// own inputs and an input file with room for one of its two parts are
// refused before anything changes; a refusal says nothing more (no line of
// a window no one sees) and leaves no file behind (no display backup of a
// run it gave up); each command's success leaves the
// standard error empty (commands 6 and 7 do nothing and end with 0); the
// commands that show a window, and the main window itself, end with 1
// and one line (the case's refusal, or that they need a display); a
// command line a command cannot take is answered with one line that ends
// in the command's use as docs/batch-commands.md gives it. What
// a save cut short left beside a case (also one killed while it wrote over
// a hard-linked case in place, under strace) stays, named, until the case
// reads whole; a join that joined nothing writes nothing; the input file's
// two parts stay old when the second cannot be linked (strace's ENOSPC),
// and a refusal after the first was put in place says so; what a write of
// them killed between its renames left goes with the next one; a GROUP that
// does not exist fails nothing and says nothing.
#include "core/temporaryname.h"
#include "io/dataservices.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/support/nubracase.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationfile.h"
#include "support/foldercontents.h"
#include "support/peers.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tst_gl_nubrabatch {

using namespace nubracase;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// A small tmpfs on a folder of its own, unmounted when it goes; it can be
// made read-only or filled to the last byte.
class CScratchMount
{
public:
    explicit CScratchMount(const QString& folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted = ::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=256k") == 0;
        if (!m_mounted)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~CScratchMount()
    {
        if (m_mounted)
            ::umount2(m_folder.toLocal8Bit().constData(), MNT_DETACH);
    }
    CScratchMount(const CScratchMount&) = delete;
    CScratchMount& operator=(const CScratchMount&) = delete;

    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path(const QString& name) const { return QDir(m_folder).filePath(name); }
    bool makeReadOnly()
    {
        return ::mount("tmpfs", m_folder.toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k")
               == 0;
    }
    // Writes a filler file until the file system has no byte left.
    bool fill()
    {
        QFile filler(path(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        return filler.error() == QFileDevice::ResourceError;
    }
    // Fills the file system, then gives back the bytes.
    bool fillLeaving(qint64 bytes)
    {
        if (!fill())
            return false;
        QFile filler(path(QStringLiteral("filler")));
        return filler.resize(filler.size() - bytes);
    }

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_error;
};

// The offset in the case file of the item block of the case's nth zone
// (from 1): where the block's own first length begins.
int zoneBlockOffset(const QByteArray& file, int nth)
{
    CSimulationFile::SContents contents;
    if (!CSimulationFile::fromByteArray(file, contents))
        return -1;
    QDataStream outer(contents.simulationBytes);
    QByteArray document;
    QByteArray solver;
    outer >> document >> solver;
    QDataStream stream(document);
    QByteArray pack;
    qint64 count = 0;
    stream >> pack >> count;
    int zones = 0;
    for (qint64 r = 0; r < count && stream.status() == QDataStream::Ok; ++r) {
        qint64 id = 0, key = 0, type = 0, kind = 0;
        QByteArray bytes;
        stream >> id >> key >> type >> kind >> bytes;
        if (type == ITEM_TYPE_ZONE && ++zones == nth)
            return file.indexOf(bytes);
    }
    return -1;
}

struct SRun
{
    int exitCode = -1;
    qint64 milliseconds = 0;
    QByteArray out;
    QByteArray err;
};

enum Unattended_e
{
    OFFSCREEN = 0, // QT_QPA_PLATFORM=offscreen, the display left as it is
    NO_DISPLAY = 1 // neither DISPLAY nor a platform named
};

// Starts the built program with the arguments, unattended as asked; the
// whole run is waited for, so that a run waiting on a box shows as one that
// did not end.
// In the folder when one is given; under strace with the faults it is to
// inject ("-e", "inject=linkat:error=ENOSPC:when=2") when there are any.
std::unique_ptr<QProcess> start(const QStringList& arguments, Unattended_e mode, const QString& configHome,
                                const QString& folder = QString(), const QStringList& faults = QStringList())
{
    auto process = std::make_unique<QProcess>();
    if (!folder.isEmpty())
        process->setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (mode == OFFSCREEN) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
    }
    // The leak checker cannot stop the threads of a traced program.
    if (!faults.isEmpty())
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    process->setProcessEnvironment(environment);
    const QString program = QStringLiteral(ORVEL_BINARY_DIR "/src/orvel");
    if (faults.isEmpty())
        process->start(program, arguments);
    else
        process->start(QStringLiteral("strace"),
                       QStringList{QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("/dev/null")} + faults
                           + QStringList{program} + arguments);
    return process;
}

SRun finish(QProcess& process, const QElapsedTimer& clock)
{
    SRun result;
    // Far beyond any real run: only a run that waits for an answer gets here.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        result.err = "did not end";
        return result;
    }
    result.milliseconds = clock.elapsed();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// The same command line in both unattended modes at once, in the folder
// when one is given.
QVector<SRun> runUnattended(const QStringList& arguments, const QString& configHome,
                            const QString& folder = QString())
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProcess> offscreen = start(arguments, OFFSCREEN, configHome, folder);
    std::unique_ptr<QProcess> headless = start(arguments, NO_DISPLAY, configHome, folder);
    return {finish(*offscreen, clock), finish(*headless, clock)};
}

// One run offscreen in the folder (under strace with the faults, when given).
SRun runIn(const QString& folder, const QStringList& arguments, const QString& configHome,
           const QStringList& faults = QStringList())
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProcess> process = start(arguments, OFFSCREEN, configHome, folder, faults);
    return finish(*process, clock);
}

bool straceRuns()
{
    QProcess probe;
    probe.start(QStringLiteral("strace"), {QStringLiteral("-V")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// The leftovers of cut-short saves of the file beside it.
QStringList leftoversOf(const QString& path)
{
    const QFileInfo info(path);
    QStringList found;
    for (const QString& name : info.dir().entryList({CTemporaryName::pattern()}, QDir::Files | QDir::Hidden))
        if (CTemporaryName::isFor(name, info.fileName()))
            found << info.dir().filePath(name);
    return found;
}

QByteArray lastLine(const QByteArray& text)
{
    return text.trimmed().split('\n').last();
}

bool hasLineWith(const QByteArray& text, const QString& file, const QString& reason)
{
    for (const QByteArray& line : text.split('\n'))
        if (line.contains(file.toUtf8()) && line.contains(reason.toUtf8()))
            return true;
    return false;
}

const char* const kModes[] = {"offscreen", "no display"};

// The use of each batch command as the table of docs/batch-commands.md gives
// it, by number:
// "orvel Nubra 2 CASE MODE [GROUP]: writes ...".
QMap<QString, QString> documentedUses()
{
    QMap<QString, QString> uses;
    QFile page(QStringLiteral(ORVEL_SOURCE_DIR "/docs/batch-commands.md"));
    if (!page.open(QIODevice::ReadOnly))
        return uses;
    static const QRegularExpression row(QStringLiteral("^\\| `(Nubra (\\d+)[^`]*)` \\| (.*) \\|$"));
    for (const QString& line : QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        if (match.hasMatch())
            uses.insert(match.captured(2), QStringLiteral("orvel %1: %2").arg(match.captured(1), match.captured(3)));
    }
    return uses;
}

} // namespace

class TestGlNubraBatch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_config;
    // A saved case: two zones on the blocks of wing.x and a body.
    QString m_case;
    QByteArray m_caseBytes;
    // The join list of the case and the case again.
    QString m_list;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The join list of the case, then of the file, both under the identity.
    QString joinList(const QString& name, const QString& entry) const
    {
        const QString list = path(name);
        const QByteArray identity = "\n1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n";
        writeAll(list, (m_case + identity + entry + identity).toUtf8());
        return list;
    }

    // The case's grid beside a copy of the case in the folder: a copied
    // case reads the files its folder held beside itself.
    bool copyGrid(const QString& folder) const
    {
        return QFile::copy(path(QStringLiteral("wing.x")), QDir(folder).filePath(QStringLiteral("wing.x")));
    }

    // A copy of the case with its grid in the row's folder, which the
    // arguments name as %case; %new is a file there and %list the join list.
    bool inRow(const QTemporaryDir& row, QStringList& arguments) const
    {
        const QString caseFile = row.filePath(QStringLiteral("case.orvel"));
        for (QString& argument : arguments)
            argument.replace(QLatin1String("%case"), caseFile)
                .replace(QLatin1String("%new"), row.filePath(QStringLiteral("new.orvel")))
                .replace(QLatin1String("%list"), m_list);
        return writeAll(caseFile, m_caseBytes) && copyGrid(row.path());
    }

    // A copy of the case with its grid in the row's folder, its input file
    // written, then its Mach number changed: the next write of the input
    // file gives a new solver part. False when a command failed.
    bool writtenAndChanged(const QTemporaryDir& row) const
    {
        const QString caseFile = row.filePath(QStringLiteral("case.orvel"));
        if (!writeAll(caseFile, m_caseBytes) || !copyGrid(row.path()))
            return false;
        return runIn(row.path(), {"Nubra", "2", caseFile, "0"}, m_config.path()).exitCode == 0
               && runIn(row.path(), {"Nubra", "4", caseFile, "999999", "999999", "0.6", "999999"}, m_config.path())
                          .exitCode
                      == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid() && m_config.isValid());
        installDataServices();
        ModuleManager()->setModuleFactory(MODULE_NUBRA, [] { return new CNubraModule; });
        ModuleManager()->createModules();
        const QString grid = path(QStringLiteral("wing.x"));
        const QVector<IVector3D> blocks{IVector3D(6, 5, 4), IVector3D(4, 4, 4)};
        QVERIFY(writeGrid(grid, blocks, boxNodes));
        CNubraSimulation* simulation = registeredCase(1);
        zoneOnBlock(simulation, QStringLiteral("left"), grid, 0, blocks.at(0));
        zoneOnBlock(simulation, QStringLiteral("right"), grid, 1, blocks.at(1));
        createItem<CBody>(simulation, ITEM_TYPE_BODY, QStringLiteral("wing"));
        m_case = path(QStringLiteral("case.orvel"));
        QVERIFY(ModuleManager()->getModule(MODULE_NUBRA)->startSaveSimulation(m_case, simulation->getId()));
        SimulationManager()->removeView(1);
        m_caseBytes = readAll(m_case);
        QVERIFY(!m_caseBytes.isEmpty());
        m_list = joinList(QStringLiteral("join.txt"), m_case);
    }

    // Each refusal, in both unattended modes: code 1 (a join that skips a
    // damaged entry still saves the rest: 0), and a line of the standard
    // error with the file and the reason. The condition says where the
    // row's case (%case) lies and what was done to it; %input is the input
    // file beside it, %target the file a join writes (the case's place on
    // a mount) and %list its list (of the good case and the row's case).
    void refusals_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        const QString readOnly = QStringLiteral("Read-only file system");
        const QString full = QStringLiteral("No space left on device");
        const QString missing = QStringLiteral("No such file or directory");
        const QString cut = QStringLiteral("the case file ends after %1 bytes").arg(m_caseBytes.size() / 2);
        const QString flipped = QStringLiteral("the item block of zone 2 is damaged");
        const auto add = [](const QByteArray& name, const char* condition, const QStringList& arguments, int code,
                            const char* file, const QString& reason) {
            QTest::newRow(name.constData()) << QString::fromLatin1(condition) << arguments << code
                                            << QString::fromLatin1(file) << reason;
        };
        struct SCommand
        {
            QByteArray name;
            QStringList arguments;
        };
        // The commands that read a case.
        const QVector<SCommand> readers{
            {"0 opens in the window", {"Nubra", "0", "%case", "name"}},
            {"1 opens the solver dock", {"Nubra", "1", "%case"}},
            {"2 writes the input file", {"Nubra", "2", "%case", "0"}},
            {"4 changes the flow", {"Nubra", "4", "%case", "2", "999999", "0.8", "999999"}},
            {"8 prints the fingerprint", {"Nubra", "8", "%case"}},
        };
        for (const SCommand& c : readers) {
            add(c.name + ": missing file", "missing", c.arguments, 1, "%case", missing);
            add(c.name + ": case cut short", "cut", c.arguments, 1, "%case", cut);
            add(c.name + ": bit flipped", "flipped", c.arguments, 1, "%case", flipped);
        }
        // The commands that write.
        const QVector<SCommand> writers{
            {"2 writes the input file", {"Nubra", "2", "%case", "0"}},
            {"3 writes an empty case", {"Nubra", "3", "%case"}},
            {"4 changes the flow", {"Nubra", "4", "%case", "2", "999999", "0.8", "999999"}},
            {"9 joins cases", {"Nubra", "9", "%target", "%list"}},
        };
        for (const SCommand& c : writers) {
            const char* target = c.arguments.at(1) == QLatin1String("2") ? "%input" : "%case";
            add(c.name + ": read-only folder", "read-only", c.arguments, 1, target, readOnly);
            add(c.name + ": full file system", "full", c.arguments, 1, target, full);
            // Full after the first bytes (an empty case needs fewer): a case
            // whose file opened is told as a write that failed.
            if (c.arguments.at(1) != QLatin1String("3"))
                add(c.name + ": file system filling up", "filling", c.arguments, 1, target,
                    c.arguments.at(1) != QLatin1String("2")
                        ? QStringLiteral("Save Simulation: Failed to write the selected file: %case: ") + full
                        : full);
        }
        const QStringList join{"Nubra", "9", "%target", "%list"};
        add("3 writes an empty case: missing folder", "missing", {"Nubra", "3", "%case"}, 1, "%case", missing);
        add("5 analyses a run: missing folder", "missing", {"Nubra", "5", "%case", "run"}, 1, "%case/global.log",
            QStringLiteral("not found"));
        add("5 analyses a run: empty global log", "empty log", {"Nubra", "5", "%run", "run"}, 1, "%run/global.log",
            QStringLiteral("is empty"));
        add("5 analyses a run: global log cut short", "log cut short", {"Nubra", "5", "%run", "run"}, 1,
            "%run/global.log", QStringLiteral("so the case holds only what they give, 1 zone and 0 boundary conditions"));
        // Without the grid file the log's zone names: the file is named.
        add("5 analyses a run: global log cut short, its grid file missing", "log cut short, no grid",
            {"Nubra", "5", "%run", "run"}, 1, "%run/global.log",
            QStringLiteral("1 zone and 0 boundary conditions; no grid files were found: the log declares no output "
                           "files, and the zone section's grid file %run/wing.x is missing"));
        add("9 joins cases: missing list", "missing", join, 1, "%list", missing);
        add("9 joins cases: entry cut short", "cut", join, 0, "%case", cut);
        add("9 joins cases: entry with a bit flipped", "flipped", join, 0, "%case", flipped);
        // Numbers that are not finite never reach a case: each is refused
        // naming its argument, before any file is read or written.
        const QString notFinite = QStringLiteral("is not a finite number");
        add("4 changes the flow: ALPHA nan", "plain", {"Nubra", "4", "%case", "nan", "0", "0.8", "999999"}, 1,
            "ALPHA \"nan\"", notFinite);
        add("4 changes the flow: BETA inf", "plain", {"Nubra", "4", "%case", "0", "inf", "0.8", "999999"}, 1,
            "BETA \"inf\"", notFinite);
        add("4 changes the flow: MACH beyond the doubles", "plain",
            {"Nubra", "4", "%case", "0", "0", "-1e400", "999999"}, 1, "MACH \"-1e400\"", notFinite);
        add("4 changes the flow: HEIGHT -inf", "plain", {"Nubra", "4", "%case", "0", "0", "0.8", "-inf"}, 1,
            "HEIGHT \"-inf\"", notFinite);
        add("9 joins cases: nan in a matrix", "nan matrix", join, 1, "%list: line 4",
            QStringLiteral("holds \"nan\", which is not a finite number"));
        // A join that would write over one of its own inputs.
        add("9 joins cases: into one of them", "self join", join, 1, "%case",
            QStringLiteral("is also a case to join (line 3 of"));
        add("9 joins cases: into its list", "list as target", join, 1, "%list",
            QStringLiteral("is the join list itself"));
        // Room for the solver part but not the geometry part: neither is
        // left.
        add("2 writes the input file: room for one part", "one part", {"Nubra", "2", "%case", "0"}, 1, "%input",
            full);
    }
    void refusals()
    {
        QFETCH(QString, condition);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, file);
        QFETCH(QString, reason);

        QTemporaryDir row;
        QVERIFY(row.isValid());
        const bool mounted = condition == QLatin1String("read-only") || condition == QLatin1String("full")
                             || condition == QLatin1String("one part") || condition == QLatin1String("filling");
        std::unique_ptr<CScratchMount> mount;
        QString folder = row.path();
        if (mounted) {
            folder = row.filePath(QStringLiteral("mount"));
            mount = std::make_unique<CScratchMount>(folder);
            REQUIRE_PEER(mount->isMounted(), QStringLiteral("a tmpfs mount (%1; it needs root)").arg(mount->error()));
        } else if (condition == QLatin1String("missing")) {
            folder = row.filePath(QStringLiteral("missing"));
        }
        const QString caseFile = QDir(folder).filePath(QStringLiteral("case.orvel"));
        QByteArray bytes = m_caseBytes;
        if (condition == QLatin1String("cut")) {
            bytes = bytes.left(bytes.size() / 2);
        } else if (condition == QLatin1String("flipped")) {
            // The first length of the zone's own bytes grows by 2^30.
            const int at = zoneBlockOffset(bytes, 2);
            QVERIFY(at > 0);
            bytes[at] = char(bytes.at(at) ^ 0x40);
        }
        const bool cutLog = condition.startsWith(QLatin1String("log cut short"));
        if (condition != QLatin1String("missing")) {
            QVERIFY(writeAll(caseFile, bytes));
            if (condition != QLatin1String("log cut short, no grid"))
                QVERIFY(copyGrid(folder));
        }
        const QString input = QDir(folder).filePath(QStringLiteral("input"));
        if (condition == QLatin1String("read-only"))
            QVERIFY(mount->makeReadOnly());
        if (condition == QLatin1String("full"))
            QVERIFY(mount->fill());
        // One page free: the solver part fits, the geometry part not.
        if (condition == QLatin1String("one part") || condition == QLatin1String("filling"))
            QVERIFY(mount->fillLeaving(4096));
        // A run folder whose global log is empty or stops inside its header.
        if (condition == QLatin1String("empty log") || cutLog)
            QVERIFY(writeAll(QDir(folder).filePath(QStringLiteral("global.log")),
                             condition == QLatin1String("empty log")
                                 ? QByteArray()
                                 : QByteArray("#### boundary conditions and grid topology ####\n# zone wing\n"
                                              "# grid file: wing.x:1\n# zone size: 6 x 5 x 4\n")));
        QString list = condition == QLatin1String("missing")
                           ? QDir(folder).filePath(QStringLiteral("list.txt"))
                           : joinList(QStringLiteral("join-%1.txt").arg(condition), mounted ? m_case : caseFile);
        if (condition == QLatin1String("nan matrix")) {
            list = path(QStringLiteral("join-nan.txt"));
            QVERIFY(writeAll(list, (m_case + "\n1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n" + m_case
                                    + "\n1 0 0 0 0 1 0 0 0 0 1 nan 0 0 0 1\n")
                                       .toUtf8()));
        }
        QString target = mounted ? caseFile : row.filePath(QStringLiteral("joined.orvel"));
        if (condition == QLatin1String("self join"))
            target = caseFile;
        if (condition == QLatin1String("list as target"))
            target = list;
        const QByteArray listBytes = readAll(list);
        const auto substitute = [&](QString text) {
            return text.replace(QLatin1String("%case"), caseFile)
                .replace(QLatin1String("%run"), folder)
                .replace(QLatin1String("%input"), input)
                .replace(QLatin1String("%target"), target)
                .replace(QLatin1String("%list"), list);
        };
        for (QString& argument : arguments)
            argument = substitute(argument);
        file = substitute(file);
        reason = substitute(reason);

        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const QVector<SRun> runs = runUnattended(arguments, m_config.path());
        for (int mode = 0; mode < runs.size(); ++mode) {
            const SRun& run = runs.at(mode);
            const QByteArray what = QByteArray(kModes[mode]) + ", " + arguments.join(' ').toUtf8() + " ("
                                    + QByteArray::number(run.milliseconds) + " ms):\n" + run.err;
            QVERIFY2(run.exitCode == exitCode, what.constData());
            QVERIFY2(hasLineWith(run.err, file, reason), what.constData());
            // The refusal alone, in one line that names the file, none of
            // a window no one sees.
            QVERIFY2(run.err.count('\n') == 1, what.constData());
            // Nothing on the standard output claims that a refused command finished.
            if (exitCode == 1)
                QVERIFY2(run.out.isEmpty(), (what + "\nout: " + run.out).constData());
        }
        // A refusal leaves nothing beside the files: no display backup of a
        // case it did not keep open, no file of a write that failed.
        if (exitCode == 1)
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        // A refusal, or a write that failed, left the files as they were.
        if (mounted || (exitCode == 1 && condition != QLatin1String("missing")))
            QVERIFY(readAll(caseFile) == bytes);
        if (exitCode == 1 && condition != QLatin1String("missing"))
            QCOMPARE(readAll(list), listBytes);
        if (exitCode == 1 && target != caseFile && target != list)
            QVERIFY(!QFileInfo::exists(target));
        // Not half of the pair.
        if (condition == QLatin1String("one part"))
            QCOMPARE(QDir(folder).entryList({QStringLiteral("input*")}, QDir::Files), QStringList());
    }

    // Each command that ends by itself, on good files: its code, its output
    // and not a byte on the standard error (but for the one line that says a
    // text was taken for 0), in both unattended modes; the files it writes.
    void successes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("2 writes the input file")
            << QStringList{"Nubra", "2", "%case", "0", "staff"} << QByteArray() << QByteArray()
            << QStringList{"input_solver", "input_geometry"};
        QTest::newRow("3 writes an empty case")
            << QStringList{"Nubra", "3", "%new", ""} << QByteArray() << QByteArray() << QStringList{"new.orvel"};
        QTest::newRow("4 changes the flow")
            << QStringList{"Nubra", "4", "%case", "2", "0", "0.8", "1200"} << QByteArray() << QByteArray()
            << QStringList{"case.orvel"};
        QTest::newRow("4 takes text that is no number for 0")
            << QStringList{"Nubra", "4", "%case", "abc", "999999", "999999", "999999"} << QByteArray()
            << QByteArray("Nubra 4: ALPHA \"abc\" is no number and counts as 0\n") << QStringList{"case.orvel"};
        QTest::newRow("8 prints the fingerprint")
            << QStringList{"Nubra", "8", "%case"} << QByteArray() << QByteArray() << QStringList();
        QTest::newRow("9 joins cases") << QStringList{"Nubra", "9", "%new", "%list"}
                                       << QByteArray("ORVEL finished joining simulations\n") << QByteArray()
                                       << QStringList{"new.orvel"};
        QTest::newRow("6 does nothing") << QStringList{"Nubra", "6"} << QByteArray() << QByteArray() << QStringList();
        QTest::newRow("7 does nothing, whatever follows")
            << QStringList{"Nubra", "7", "%case", "more"} << QByteArray() << QByteArray() << QStringList();
    }
    void successes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QFETCH(QStringList, written);
        QTemporaryDir row;
        QVERIFY(row.isValid());
        QVERIFY(inRow(row, arguments));
        const QVector<SRun> runs = runUnattended(arguments, m_config.path());
        for (int mode = 0; mode < runs.size(); ++mode) {
            const SRun& run = runs.at(mode);
            const QByteArray what = QByteArray(kModes[mode]) + ", " + arguments.join(' ').toUtf8() + ":\n" + run.err;
            QVERIFY2(run.exitCode == 0, what.constData());
            QVERIFY2(run.err == err, what.constData());
            if (arguments.at(1) == QLatin1String("8"))
                QCOMPARE(run.out.size(), 16);
            else
                QCOMPARE(run.out, out);
        }
        for (const QString& name : written)
            QVERIFY2(QFileInfo(row.filePath(name)).size() > 0, qPrintable(name));
    }

    // The commands that show a window no one would see (0 and 1 on a case
    // that opens, 5 on a whole run) and the main window itself (no
    // argument, or one case file) end at once with 1 and one line, in both
    // unattended modes: a case that does not open is refused as always,
    // one that opens is not kept (no display backup beside it).
    void windowCommandsNeedADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        QTest::newRow("0 opens in the window") << QStringList{"Nubra", "0", "%case", "name"}
                                               << "Nubra 0: the main window needs a display to show %case";
        QTest::newRow("1 opens the solver dock")
            << QStringList{"Nubra", "1", "%case"} << "Nubra 1: the solver settings dock needs a display to show %case";
        QTest::newRow("5 analyses a run") << QStringList{"Nubra", "5", "%run", "run"}
                                          << "Nubra 5: the main window needs a display to show the run %run";
        QTest::newRow("the main window with a case")
            << QStringList{"%case"} << "The main window needs a display to show %case";
        QTest::newRow("the main window alone") << QStringList() << "The main window needs a display";
        // One argument is a case file: this one is not there.
        QTest::newRow("the main window with a case named Nubra")
            << QStringList{"Nubra"} << "Open Simulation: Failed to open the selected file";
    }
    void windowCommandsNeedADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        QTemporaryDir row;
        QVERIFY(row.isValid());
        QVERIFY(inRow(row, arguments));
        // A run of one step beside the case.
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/make_global_log.py"),
                                    QStringLiteral("write"), QStringLiteral("1"), row.path()}),
                 0);
        const QString run = row.filePath(QStringLiteral("case-1"));
        const QString caseFile = row.filePath(QStringLiteral("case.orvel"));
        line.replace(QLatin1String("%case"), caseFile).replace(QLatin1String("%run"), run);
        for (QString& argument : arguments)
            argument.replace(QLatin1String("%run"), run);
        const auto listing = [&] {
            QStringList names;
            for (const QString& folder : {row.path(), run})
                names << QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            return names;
        };
        const QStringList before = listing();
        const QVector<SRun> runs = runUnattended(arguments, m_config.path(), row.path());
        for (int mode = 0; mode < runs.size(); ++mode) {
            const SRun& ran = runs.at(mode);
            const QByteArray what = QByteArray(kModes[mode]) + ", " + arguments.join(' ').toUtf8() + " ("
                                    + QByteArray::number(ran.milliseconds) + " ms):\n" + ran.err;
            QVERIFY2(ran.exitCode == 1, what.constData());
            QVERIFY2(ran.err.count('\n') == 1 && ran.err.startsWith(line.toUtf8()), what.constData());
            QVERIFY2(ran.out.isEmpty(), what.constData());
        }
        QCOMPARE(listing(), before);
        QCOMPARE(readAll(caseFile), m_caseBytes);
    }

    // A command line a command cannot take ends at once with 1 and one line
    // on the standard error: what was wrong, then the command's use as the
    // table of the batch commands' page gives it (for a number that names no command, how
    // commands are given); no file is written.
    void usageLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("why");
        QTest::newRow("0 without a name") << QStringList{"Nubra", "0", "%case"} << "1 argument given";
        QTest::newRow("1 without a case") << QStringList{"Nubra", "1"} << "0 arguments given";
        QTest::newRow("1 with an empty case") << QStringList{"Nubra", "1", ""} << "CASE is empty";
        QTest::newRow("2 without a mode") << QStringList{"Nubra", "2", "%case"} << "1 argument given";
        QTest::newRow("2 with mode 7") << QStringList{"Nubra", "2", "%case", "7"} << "MODE 7 is none of 0, 1 and 2";
        QTest::newRow("2 with mode x") << QStringList{"Nubra", "2", "%case", "x"} << "MODE x is none of 0, 1 and 2";
        QTest::newRow("3 without a case") << QStringList{"Nubra", "3"} << "0 arguments given";
        QTest::newRow("4 with three values") << QStringList{"Nubra", "4", "%case", "1", "2", "0.5"}
                                             << "4 arguments given";
        QTest::newRow("5 with six arguments") << QStringList{"Nubra", "5", "%case", "run", "more"}
                                              << "3 arguments given";
        QTest::newRow("8 without a case") << QStringList{"Nubra", "8"} << "0 arguments given";
        QTest::newRow("9 without a list") << QStringList{"Nubra", "9", "%new"} << "1 argument given";
        QTest::newRow("9 with an empty list") << QStringList{"Nubra", "9", "%new", ""} << "LIST is empty";
        QTest::newRow("99") << QStringList{"Nubra", "99", "%case"} << "no such command";
    }
    void usageLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, why);
        const QMap<QString, QString> uses = documentedUses();
        QCOMPARE(uses.keys(), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
        QTemporaryDir row;
        QVERIFY(row.isValid());
        QVERIFY(inRow(row, arguments));
        const QString caseFile = row.filePath(QStringLiteral("case.orvel"));
        const QString command = arguments.at(1);
        const QString use = uses.contains(command)
                                ? uses.value(command)
                                : QStringLiteral("orvel Nubra COMMAND ARGUMENTS, COMMAND one of %1 (see "
                                                 "docs/batch-commands.md)")
                                      .arg(QStringList(uses.keys()).join(QStringLiteral(", ")));
        const QByteArray line = QStringLiteral("Nubra %1: %2; usage: %3\n").arg(command, why, use).toUtf8();
        const QVector<SRun> runs = runUnattended(arguments, m_config.path());
        for (int mode = 0; mode < runs.size(); ++mode) {
            const SRun& run = runs.at(mode);
            const QByteArray what = QByteArray(kModes[mode]) + ", " + arguments.join(' ').toUtf8() + ":\n" + run.err;
            QVERIFY2(run.exitCode == 1, what.constData());
            QCOMPARE(run.err, line);
            QVERIFY(run.out.isEmpty());
        }
        QCOMPARE(QDir(row.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 (QStringList{"case.orvel", "wing.x"}));
        QCOMPARE(readAll(caseFile), m_caseBytes);
    }

    // What a save cut short left beside a case (a second hard link makes a
    // save write over the case in place, after a synced copy beside it)
    // stays while the case does not read whole: each command refuses,
    // naming the case, the reason and the copy, and every file stays as it
    // was. Once the case holds the copy's bytes again the copy goes; a case
    // that reads whole with other bytes keeps it, and a new case written
    // over one cut short says so.
    void leftoversOfCutShortSaves()
    {
        QTemporaryDir row;
        QVERIFY(row.isValid());
        const QString caseFile = row.filePath(QStringLiteral("case.orvel"));
        const QString link = row.filePath(QStringLiteral("link.orvel"));
        SRun run = runIn(row.path(), {"Nubra", "3", caseFile}, m_config.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(QFile::link(caseFile, row.filePath(QStringLiteral("symbolic.orvel"))));
        QCOMPARE(::link(QFile::encodeName(caseFile).constData(), QFile::encodeName(link).constData()), 0);
        const QByteArray whole = readAll(caseFile);
        const QString leftover = CTemporaryName::makePath(caseFile);
        QVERIFY(writeAll(leftover, whole));
        QVERIFY(QFile::resize(caseFile, 1500));
        const QString kept = QStringLiteral("kept beside it, what a save of it that was cut short left: %1 (a whole "
                                            "case file of %2 bytes)")
                                 .arg(leftover)
                                 .arg(whole.size());
        QMap<QString, QByteArray> before = folderContents(row.path());
        for (const QStringList& arguments :
             {QStringList{"Nubra", "4", caseFile, "1", "2", "0.5", "999999"}, QStringList{"Nubra", "8", caseFile}}) {
            run = runIn(row.path(), arguments, m_config.path());
            QVERIFY2(run.exitCode == 1, run.err.constData());
            QVERIFY2(hasLineWith(run.err, caseFile, "the case file ends after 1500 bytes; " + kept),
                     run.err.constData());
            QVERIFY(folderContents(row.path()) == before);
        }

        // The whole bytes back in the case (through both links): it reads
        // whole, and what the cut-short save left goes.
        QVERIFY(writeAll(link, whole));
        run = runIn(row.path(), {"Nubra", "8", caseFile}, m_config.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.out.size(), 16);
        QCOMPARE(leftoversOf(caseFile), QStringList());
        QCOMPARE(readAll(link), whole);

        // A save killed while it writes over the case in place: the case
        // ends early, and the next open keeps and names the whole new copy.
        REQUIRE_PEER(straceRuns(), "strace, to kill a save in the middle of its write");
        // (Not stopped by the kernel at the traced calls alone, which is
        // quicker: the kill then does not come in the address sanitizer's
        // build.)
        run = runIn(row.path(), {"Nubra", "4", caseFile, "1", "2", "0.5", "999999"}, m_config.path(),
                    {"-e", "trace=pwrite64", "-e", "inject=pwrite64:signal=KILL:when=1"});
        QVERIFY2(run.exitCode != 0, run.err.constData());
        const QStringList left = leftoversOf(caseFile);
        QCOMPARE(left.size(), 1);
        const QByteArray fresh = readAll(left.first());
        CSimulationFile::SContents contents;
        QVERIFY(CSimulationFile::fromByteArray(fresh, contents));
        QVERIFY(fresh != whole);
        const QByteArray cut = readAll(caseFile);
        QVERIFY(cut.size() < fresh.size() && fresh.startsWith(cut));
        before = folderContents(row.path());
        run = runIn(row.path(), {"Nubra", "8", caseFile}, m_config.path());
        QVERIFY2(run.exitCode == 1, run.err.constData());
        QVERIFY2(hasLineWith(run.err, caseFile,
                             QStringLiteral("kept beside it, what a save of it that was cut short left: %1 (a whole "
                                            "case file of %2 bytes)")
                                 .arg(left.first())
                                 .arg(fresh.size())),
                 run.err.constData());
        QVERIFY(folderContents(row.path()) == before);
        // The copy has the case's mode.
        QCOMPARE(QFileInfo(left.first()).permissions(), QFileInfo(caseFile).permissions());

        // A new case written over the one cut short says that the copy is
        // kept, and a command that only reads the new case leaves it: the
        // copy holds other bytes than the case.
        run = runIn(row.path(), {"Nubra", "3", caseFile}, m_config.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY2(run.err.contains(QStringLiteral("%1 was written over a case file cut short; the whole copy of the "
                                                 "case it held before is kept: %2")
                                      .arg(caseFile, left.first())
                                      .toUtf8()),
                 run.err.constData());
        run = runIn(row.path(), {"Nubra", "8", caseFile}, m_config.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(leftoversOf(caseFile), left);
        QCOMPARE(readAll(left.first()), fresh);
    }

    // A join that joined nothing writes nothing: 1, the "Skipping file"
    // line of each entry, and one line that says so last; every file as it
    // was. Relative entries are taken from the current folder, which the
    // line names.
    void joinsThatJoinNothing_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("listText");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QString>("line");
        const QByteArray identity = "\n1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n";
        // A missing file, a case cut short and a matrix of 15 numbers, into
        // an existing case.
        QTest::newRow("no entry can be joined")
            << "." << "keep.orvel" << "list"
            << QByteArray("missing.orvel" + identity + "cut.orvel" + identity
                          + "a.orvel\n1 0 0 0 0 1 0 0 0 0 1 0 0 0 0\n")
            << QByteArray("Failed to import simulation missing.orvel. Skipping file\nFailed to import simulation "
                          "cut.orvel. Skipping file\nInvalid matrix for simulation a.orvel. Skipping file\n")
            << "Nubra 9: none of the 3 cases list names could be joined (its relative paths are taken from the "
               "current folder, %row); keep.orvel was not written";
        // Run from a folder below the list, into one of the cases the list
        // names beside itself.
        QTest::newRow("from a subfolder, into an entry")
            << "sub" << "../a.orvel" << "../list" << QByteArray("a.orvel" + identity + "b.orvel" + identity)
            << QByteArray("Failed to import simulation a.orvel. Skipping file\nFailed to import simulation b.orvel. "
                          "Skipping file\n")
            << "Nubra 9: none of the 2 cases ../list names could be joined (its relative paths are taken from the "
               "current folder, %row/sub); ../a.orvel was not written";
        QTest::newRow("an empty list") << "." << "keep.orvel" << "list" << QByteArray() << QByteArray()
                                       << "Nubra 9: list names no case to join; keep.orvel was not written";
    }
    void joinsThatJoinNothing()
    {
        QFETCH(QString, folder);
        QFETCH(QString, target);
        QFETCH(QString, list);
        QFETCH(QByteArray, listText);
        QFETCH(QByteArray, out);
        QFETCH(QString, line);
        QTemporaryDir row;
        QVERIFY(row.isValid());
        QVERIFY(QDir(row.path()).mkdir(QStringLiteral("sub")));
        for (const char* name : {"a.orvel", "b.orvel", "keep.orvel"})
            QVERIFY(writeAll(row.filePath(name), m_caseBytes));
        QVERIFY(writeAll(row.filePath(QStringLiteral("cut.orvel")), m_caseBytes.left(m_caseBytes.size() / 2)));
        QVERIFY(copyGrid(row.path()));
        QVERIFY(writeAll(row.filePath(QStringLiteral("list")), listText));
        const QMap<QString, QByteArray> before = folderContents(row.path());
        const SRun run = runIn(row.filePath(folder), {"Nubra", "9", target, list}, m_config.path());
        QVERIFY2(run.exitCode == 1, run.err.constData());
        QCOMPARE(run.out, out);
        QCOMPARE(QString::fromUtf8(lastLine(run.err)), line.replace(QLatin1String("%row"), row.path()));
        QVERIFY(folderContents(row.path()) == before);
    }

    // The two parts of the input file when the second cannot be given its
    // name (a full folder): neither replaces its old file, and the refusal
    // names the part and the system's reason.
    void inputFilePartsWhenTheSecondLinkFails()
    {
        REQUIRE_PEER(straceRuns(), "strace, to fail the second link of the input file's parts");
        QTemporaryDir row;
        QVERIFY(row.isValid());
        const QString caseFile = row.filePath(QStringLiteral("case.orvel"));
        QVERIFY(writeAll(caseFile, m_caseBytes));
        QVERIFY(copyGrid(row.path()));
        SRun run = runIn(row.path(), {"Nubra", "2", caseFile, "0"}, m_config.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // Another Mach number: a new solver part.
        run = runIn(row.path(), {"Nubra", "4", caseFile, "999999", "999999", "0.6", "999999"}, m_config.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QMap<QString, QByteArray> before = folderContents(row.path());
        QVERIFY(before.contains("input_solver") && before.contains("input_geometry"));
        run = runIn(row.path(), {"Nubra", "2", caseFile, "0"}, m_config.path(),
                    {"--seccomp-bpf", "-e", "trace=linkat", "-e", "inject=linkat:error=ENOSPC:when=2"});
        QVERIFY2(run.exitCode == 1, run.err.constData());
        QVERIFY2(hasLineWith(run.err, row.filePath(QStringLiteral("input_geometry")),
                             QStringLiteral("No space left on device")),
                 run.err.constData());
        QVERIFY(folderContents(row.path()) == before);
        // The same command without the fault writes the new solver part.
        run = runIn(row.path(), {"Nubra", "2", caseFile, "0"}, m_config.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(readAll(row.filePath(QStringLiteral("input_solver"))) != before.value("input_solver"));
    }

    // An input file written as two parts, killed before the first rename
    // and between the two: what it left beside them (the hidden whole
    // copies of the parts not yet in place) stays through a later command
    // that does not write them, and goes with the next write of the input
    // file, which says nothing on the standard error.
    void inputFileWritesKilledBetweenRenames()
    {
        REQUIRE_PEER(straceRuns(), "strace, to kill the input file's write between its renames");
        for (const int when : {1, 2}) {
            QTemporaryDir row;
            QVERIFY(row.isValid());
            const QString caseFile = row.filePath(QStringLiteral("case.orvel"));
            const QString solver = row.filePath(QStringLiteral("input_solver"));
            const QString geometry = row.filePath(QStringLiteral("input_geometry"));
            QVERIFY(writtenAndChanged(row));
            const QByteArray oldSolver = readAll(solver);
            SRun run = runIn(row.path(), {"Nubra", "2", caseFile, "0"}, m_config.path(),
                        {"-e", "trace=rename", "-e", QStringLiteral("inject=rename:signal=KILL:when=%1").arg(when)});
            QVERIFY2(run.exitCode != 0, run.err.constData());
            const QStringList leftSolver = leftoversOf(solver);
            const QStringList leftGeometry = leftoversOf(geometry);
            QCOMPARE(leftSolver.size(), when == 1 ? 1 : 0);
            QCOMPARE(leftGeometry.size(), 1);
            QCOMPARE(readAll(solver) != oldSolver, when == 2);
            if (when == 1)
                QVERIFY(readAll(leftSolver.first()).contains("#\t Simulation Name:"));

            run = runIn(row.path(), {"Nubra", "8", caseFile}, m_config.path());
            QVERIFY2(run.exitCode == 0, run.err.constData());
            QCOMPARE(leftoversOf(geometry), leftGeometry);
            run = runIn(row.path(), {"Nubra", "2", caseFile, "0"}, m_config.path());
            QVERIFY2(run.exitCode == 0, run.err.constData());
            QCOMPARE(run.err, QByteArray());
            QCOMPARE(leftoversOf(solver), QStringList());
            QCOMPARE(leftoversOf(geometry), QStringList());
            QVERIFY(readAll(solver) != oldSolver);
            QVERIFY(readAll(geometry).contains("#\t Simulation Name:"));
        }
    }

    // The second part's rename meets an I/O error after the first part was
    // put in place: the refusal says that the solver part was replaced and
    // the geometry part not, and the solver part is the new one.
    void inputFileWhoseSecondRenameFails()
    {
        REQUIRE_PEER(straceRuns(), "strace, to fail the second rename of the input file's parts");
        QTemporaryDir row;
        QVERIFY(row.isValid());
        const QString caseFile = row.filePath(QStringLiteral("case.orvel"));
        const QString solver = row.filePath(QStringLiteral("input_solver"));
        const QString geometry = row.filePath(QStringLiteral("input_geometry"));
        QVERIFY(writtenAndChanged(row));
        const QByteArray oldSolver = readAll(solver);
        const QByteArray oldGeometry = readAll(geometry);
        SRun run = runIn(row.path(), {"Nubra", "2", caseFile, "0"}, m_config.path(),
                    {"-e", "trace=rename", "-e", "inject=rename:error=EIO:when=2"});
        QVERIFY2(run.exitCode == 1, run.err.constData());
        const QString line = QStringLiteral("Failed to write input file %1 (the other part of the input file, %2, "
                                            "was already replaced): %1: Input/output error")
                                 .arg(geometry, solver);
        QVERIFY2(run.err.contains(line.toUtf8()), run.err.constData());
        QVERIFY2(!run.err.contains("neither"), run.err.constData());
        QVERIFY(readAll(solver) != oldSolver);
        QCOMPARE(readAll(geometry), oldGeometry);
        QCOMPARE(leftoversOf(solver), QStringList());
        QCOMPARE(leftoversOf(geometry), QStringList());
    }

    // A GROUP that does not exist: the change of group fails, which is no
    // failure of the command (0, and nothing on the standard error); the
    // group commands did run (the parts have the group access they give).
    void inputFileForAGroupThatDoesNotExist()
    {
        QTemporaryDir row;
        QVERIFY(row.isValid());
        const QString caseFile = row.filePath(QStringLiteral("case.orvel"));
        QVERIFY(writeAll(caseFile, m_caseBytes));
        QVERIFY(copyGrid(row.path()));
        const QByteArray user = qgetenv("USER");
        qputenv("USER", QFileInfo(caseFile).owner().toUtf8());
        const SRun run = runIn(row.path(), {"Nubra", "2", caseFile, "0", "nosuchgroup"}, m_config.path());
        qputenv("USER", user);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.err, QByteArray());
        for (const char* name : {"input_solver", "input_geometry"}) {
            struct stat status;
            QCOMPARE(::stat(QFile::encodeName(row.filePath(name)).constData(), &status), 0);
            QCOMPARE(status.st_mode & 07777, mode_t(0770));
        }
    }
};

} // namespace tst_gl_nubrabatch

using tst_gl_nubrabatch::TestGlNubraBatch;

QTEST_MAIN(TestGlNubraBatch)
#include "tst_gl_nubrabatch.moc"
