// A run's global log read back into a Nubra case: the lines kept of the last
// execution and the section cuts, the import's frame (thread limit, the
// failures, the issues dialog), the zones with their grid checks against
// real Plot3D files (sizes confirmed by VTK's reader), their tolerances and
// boundary conditions, the orvel-logdump tool over the fixtures, and a case
// exported, echoed into a log by a stand-in for the solver and imported back.
#include "core/preferences.h"
#include "dialogs/issuesdialog.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "model/flippedgrid.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "modules/nubra/globallog/nubralogimport.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/items/formation.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/items/ellipsephantom.h"
#include "modules/nubra/items/ellipsoidphantom.h"
#include "modules/nubra/items/fanphantom.h"
#include "modules/nubra/items/phantom.h"
#include "modules/nubra/items/regionphantom.h"
#include "modules/nubra/items/vertex.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "simulation/moduleinterface.h"
#include "simulation/simulationfile.h"
#include "simulation/widgetmanager.h"
#include "support/logdump.h"
#include "support/modalsteps.h"
#include "support/nubracase.h"
#include "support/peers.h"
#include "support/stubmainwindow.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCommandLinkButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

#include <functional>
#include <iterator>

namespace tst_globallogzones {

using namespace nubracase;

// ORVEL_SOURCE_DIR has to be a string literal macro, because the preprocessor pastes it to the
// literal beside it. The literal ends in a slash, so a bare file name follows it directly. The
// logs and the JSON dumps they are compared with are both found this way.
QString fixture(const QString& name)
{
    return QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/fixtures/globallog/") + name;
}

// The folder is created first, since opening a file does not create its parents. The file is
// opened without text mode, so "\r\n" and a byte order mark reach the disk exactly as given, which
// the rows of keptLines rely on. A short write gives false, and an existing file is overwritten.
bool writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Makes a folder the current directory and goes back when the scope ends.
class CCurrentDirectory
{
public:
    // The initialiser records the old folder before the body leaves it. Passing
    // QDir::currentPath() changes nothing at first and only guarantees the return, which suits a
    // test whose called code might move the process.
    explicit CCurrentDirectory(const QString& path) : m_previous(QDir::currentPath()) { QDir::setCurrent(path); }
    ~CCurrentDirectory() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

// A log of one execution whose zone section holds the lines.
QString zoneLog(const QStringList& zoneLines, const QStringList& extra = QStringList())
{
    // The row of '#' closes the zone section, so the extra lines form sections of their own after
    // it. They must stand before the "Execution" line, since the reader keeps nothing from that
    // line on. The iteration line stands for solver output that must not reach the kept lines.
    QStringList lines{"# Execution H-hour: 2026-12-19 08:00", "#### boundary conditions and grid topology ####"};
    lines << zoneLines << "#################################";
    lines << extra;
    lines << "##### Execution #####" << "iteration 1 residual 1e-3";
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// orvel-logdump's JSON for the arguments; sets the tool's exit code.
QJsonObject logdumpTool(const QStringList& arguments, int* exitCode)
{
    // The tool runs as its own process, so it shares no case, preference or message with the test.
    // If it does not finish within 60 seconds the result is an empty object and the exit code
    // stays as the caller set it, hence the -1 that callers start with.
    QProcess tool;
    tool.start(QStringLiteral(ORVEL_BINARY_DIR "/tests/orvel-logdump"), arguments);
    if (!tool.waitForFinished(60000))
        return QJsonObject();
    *exitCode = tool.exitCode();
    // Output that is no JSON object ends as an empty object, which callers detect by isEmpty() or
    // by a "result" that is not true. The tool's error text then goes to the test log, as it is
    // otherwise lost.
    const QJsonDocument json = QJsonDocument::fromJson(tool.readAllStandardOutput());
    if (!json.isObject())
        qWarning("%s", tool.readAllStandardError().constData());
    return json.object();
}

// A case dump of orvel-logdump's form, flattened for comparing two cases:
// "<item>/<field>" and "solver/<key>" to values, each item named by its
// kind and name (force overlaps, which the log leaves unnamed, by their
// place), item ids in values and keys replaced by those names.
QMap<QString, QJsonValue> flattenCase(const QJsonObject& dump)
{
    // Two passes are needed: an item may refer to one that stands later in the list, so every id
    // must have its name before any value is rewritten. Items of the same kind and name would
    // share their keys and overwrite each other, so the compared cases need distinct names within
    // a kind.
    const QJsonArray items = dump.value("items").toArray();
    QHash<qint64, QString> names;
    // Overlaps are counted in list order, so the first becomes "item 5 0" and a second would be
    // "item 5 1". Two dumps compare properly only if they list their overlaps in the same order.
    int overlaps = 0;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        const qint64 type = item.value("type").toInt();
        const QString name = type == ITEM_TYPE_FORCING ? QString::number(overlaps++)
                                                       : item.value("names").toArray().at(0).toString();
        names.insert(item.value("id").toInt(), QStringLiteral("item %1 %2").arg(type).arg(name));
    }
    // An id that belongs to no item of the dump becomes "unknown" instead of staying a number,
    // since raw ids differ between two cases that are otherwise equal.
    const auto named = [&](const QJsonValue& id) { return QJsonValue(names.value(id.toInt(), "unknown")); };
    QMap<QString, QJsonValue> flat;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        const QString scope = names.value(item.value("id").toInt());
        // The bare item name is a key of its own, so an item that exists in only one of the two
        // cases shows up as a difference by itself.
        flat.insert(scope, true);
        for (const char* field : {"names", "issue", "size", "grids", "transform"})
            flat.insert(scope + '/' + field, item.value(field));
        // The children keep their order, so the same children in another order count as a
        // difference.
        QJsonArray children;
        for (const QJsonValue& child : item.value("children").toArray())
            children.append(named(child));
        flat.insert(scope + "/children", children);
        const QJsonObject pack = item.value("pack").toObject();
        for (auto it = pack.begin(); it != pack.end(); ++it) {
            // Ids hide in two places of a pack: in the value, as for "#ParentId", and inside the
            // dotted key, as the third part of a "Subject" key. Both are replaced, because a key
            // that still held an id would be found in one case only and be reported twice.
            QStringList parts = it.key().split('.');
            QJsonValue entry = it.value();
            if (parts.first() == "#ParentId" || (parts.first() == "Zone" && parts.last() == "Id"))
                entry = named(entry);
            if (parts.first() == "Subject" && parts.size() > 2)
                parts[2] = names.value(parts.at(2).toLongLong(), "unknown");
            // An envelope's subjects are keyed by their ids.
            const int subjects = parts.indexOf(QStringLiteral("SubjectIdList"));
            // The bound check covers a key that ends in "SubjectIdList" and so has no id behind
            // it. indexOf gives -1 when the part does not occur, which the first comparison
            // excludes.
            if (parts.first() == "Envelope" && subjects > 0 && subjects + 1 < parts.size())
                parts[subjects + 1] = names.value(parts.at(subjects + 1).toLongLong(), "unknown");
            flat.insert(scope + "/pack/" + parts.join('.'), entry);
        }
    }
    const QJsonObject solver = dump.value("solver").toObject();
    for (auto it = solver.begin(); it != solver.end(); ++it)
        flat.insert("solver/" + it.key(), it.value());
    for (const char* field : {"directions", "legends", "messages", "terminal"})
        flat.insert(field, dump.value(field));
    return flat;
}

// The zones of a case, one line each: log name | names | size | issue |
// registered grids | grid file ($DIR for the folder) and index | tolerances.
QString describeZones(CNubraSimulation* simulation, QString dir)
{
    // Without its closing slash the folder is cut so that the rest still begins with one:
    // "/tmp/x/grid.x" becomes "$DIR/grid.x". Callers may pass the folder in either form.
    if (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    QStringList out;
    for (CItem* item : simulation->getItemList(0)) {
        auto* zone = dynamic_cast<CZone*>(item);
        // A zone without a grid file has an empty name, which does not start with the folder and
        // stays empty. Its column then reads ":-1", the unset index behind an empty file name.
        QString file = zone->getGridAbsoluteFileName();
        if (file.startsWith(dir))
            file = QStringLiteral("$DIR") + file.mid(dir.size());
        const IVector3D n = zone->getDimension();
        // The three-argument arg() fills %1 to %3 in one step, and each later call fills the
        // lowest number left, so the order of the calls is the order of the columns. The detect
        // tolerance prints -1 when unset. The chimera tolerance is text and keeps the blank that
        // followed its colon, hence "| 0.5" in an expected row.
        out << QStringLiteral("%1|%2/%3|%4 %5 %6|%7|%8|%9:%10|%11|%12")
                   .arg(zone->getAnalyzeName(), zone->getName(0), zone->getName(1))
                   .arg(n.x)
                   .arg(n.y)
                   .arg(n.z)
                   .arg(zone->getIssue())
                   .arg(GridManager()->getItemGridNameList(simulation->getId(), zone->getItemId()).size())
                   .arg(file)
                   .arg(zone->getGridFileIndex())
                   .arg(zone->getParameterDouble(QStringLiteral("1D.Tolerance"), -1))
                   .arg(zone->getChimeraTolerance());
    }
    return out.join(QLatin1Char('\n'));
}

// A zone's boundary-condition keys, sorted, "key=value" joined by blanks.
QString describeBCs(CZone* zone)
{
    // QJsonObject iterates its keys in sorted order, which gives the stable order the expected
    // strings are written in. "BC.1..." comes before "BCComp.1..." because '.' sorts before 'C'. A
    // new key in an expected string must be put at its sorted place.
    QJsonObject pack;
    logdump::dumpPack(*zone, QStringLiteral("BC"), pack);
    logdump::dumpPack(*zone, QStringLiteral("BCComp"), pack);
    QStringList out;
    for (auto it = pack.begin(); it != pack.end(); ++it) {
        const QJsonValue value = it.value();
        // Eight significant digits hide the rounding of a converted value: 0.5 rad is
        // 28.6478897... degrees and prints as 28.64789.
        const QString text = value.isBool() ? QString(value.toBool() ? "true" : "false")
                             : value.isDouble() ? QString::number(value.toDouble(), 'g', 8)
                                                : value.toString();
        out << it.key() + QLatin1Char('=') + text;
    }
    return out.join(QLatin1Char(' '));
}

// QtTest runs initTestCase once, then init, the test and cleanup for each data row. The grid files
// written at the start are shared by all tests, so tests copy them into folders of their own
// rather than change them. Cases and messages live for one row only, while the view counter runs
// on, so no two cases of a run get the same view.
class TestGlobalLogZones : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Ends in a slash, so file names are appended directly.
    QString m_base;
    // Raised before each use, so the first case gets view 701. generatedLogsReadBack and roundTrip
    // draw from the same counter without going through newCase.
    qint64 m_view = 700;
    // Stands in for the program's dialogs and records each message instead of showing it. It is
    // installed by address, so it must be uninstalled before this object goes, which
    // cleanupTestCase does.
    logdump::CRecordingGui m_gui;

    CNubraSimulation* newCase() { return registeredCase(++m_view); }

    QString messages() const
    {
        // Each recorded message is an array, of which the second and third entries are joined as
        // "title:text". An empty result therefore means that nothing was reported, which many
        // tests check after a success.
        QStringList out;
        for (const QJsonValue& message : m_gui.m_messages) {
            const QJsonArray parts = message.toArray();
            out << parts.at(1).toString() + QLatin1Char(':') + parts.at(2).toString();
        }
        return out.join(QLatin1Char('\n'));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_base = m_dir.path() + QLatin1Char('/');
        // The component names are loaded once per process. The fraction rows look up "N2" and "O2"
        // in this list, and generatedLogsReadBack hands it to the checking script.
        if (getComponentNameList().isEmpty())
            ExtractVyreComponents();
        IDocumentGui::install(&m_gui);
        installDataServices();
        // Two blocks, 3 x 4 x 5 and 2 x 3 x 4, in a plain folder and in one
        // whose name holds a colon and a blank.
        const QVector<IVector3D> blocks{IVector3D(3, 4, 5), IVector3D(2, 3, 4)};
        // The same two blocks go into three files, so a zone test can use any of the paths and
        // expect the same sizes.
        QVERIFY(writeGrid(m_base + "grid.x", blocks, boxNodes));
        QVERIFY(QDir().mkpath(m_base + "c:d e"));
        QVERIFY(writeGrid(m_base + "c:d e/grid b.x", blocks, boxNodes));
        QVERIFY(QDir().mkpath(m_base + "remote-local"));
        QVERIFY(writeGrid(m_base + "remote-local/moved.x", blocks, boxNodes));
        // Opening a FIFO that has no writer blocks a plain reader, so it shows whether a path is
        // checked for being a regular file before it is opened. mkfifo takes the name in the file
        // system's encoding, hence encodeName.
        QCOMPARE(::mkfifo(QFile::encodeName(m_base + "fifo.x").constData(), 0600), 0);
    }

    void cleanupTestCase() { IDocumentGui::install(nullptr); }

    // Runs before every data row, so messages() holds only what the current row caused. A test
    // that wants to check a later step alone clears the list again itself.
    void init() { m_gui.m_messages = QJsonArray(); }

    void cleanup()
    {
        // QtTest calls this also after a row that failed, and a failed check leaves the test
        // early. Removing the views here rather than in each test keeps a failed row's cases out
        // of the next one.
        for (qint64 view : SimulationManager()->getViewIdList())
            SimulationManager()->removeView(view);
    }

    // The Plot3D file's blocks as VTK 9's reader sees them.
    void gridFileAgainstVtk()
    {
        REQUIRE_PEER(peers::pythonHas({QStringLiteral("vtk")}), "VTK 9 for /usr/bin/python3");
        QProcess vtk;
        // The reader is told to expect a binary file with several blocks and record marks, as
        // writeGrid produces. The script prints the sizes as "3 4 5;2 3 4", with a semicolon
        // between blocks.
        vtk.start(QStringLiteral("/usr/bin/python3"), {"-c", "import sys, vtk\n"
                                 "r = vtk.vtkMultiBlockPLOT3DReader()\n"
                                 "r.SetXYZFileName(sys.argv[1]); r.SetBinaryFile(1); r.SetMultiGrid(1)\n"
                                 "r.SetHasByteCount(1); r.SetForceRead(1); r.AutoDetectFormatOn(); r.Update()\n"
                                 "o = r.GetOutput()\n"
                                 "print(';'.join('%d %d %d' % o.GetBlock(b).GetDimensions()"
                                 " for b in range(o.GetNumberOfBlocks())))\n",
                           m_base + "grid.x"});
        QVERIFY(vtk.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(vtk.readAllStandardOutput()).trimmed(), QStringLiteral("3 4 5;2 3 4"));
        // The program's own reader must agree with VTK on the same file. The zone rows that expect
        // a size match rest on these numbers.
        QCOMPARE(CGridIO::getGridDimensionList(m_base + "grid.x"),
                 (QVector<IVector3D>{IVector3D(3, 4, 5), IVector3D(2, 3, 4)}));
    }

    void keptLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("kept");
        // The second H-hour line discards what was kept of the first run, and the closing line
        // ends the second, so "# after" is lost. "run" drops out anyway, as it does not begin with
        // '#'.
        QTest::newRow("two executions: the second, from its H-hour line")
            << "# Execution H-hour: 1\n# first\n##### Execution #####\nrun\n# Execution H-hour: 2\n# second\n"
               "##### Execution #####\n# after\n"
            << QStringList{"# Execution H-hour: 2", "# second"};
        QTest::newRow("the last execution without its closing line runs to the end")
            << "# Execution H-hour: 1\n# a\n##### Execution #####\n# Execution H-hour: 2\n# b\nx\n# c\n"
            << QStringList{"# Execution H-hour: 2", "# b", "# c"};
        // Both "#-----------" and "# x --- y" hold three dashes in a row, so the dashes count
        // anywhere in a line.
        QTest::newRow("--- lines never count, not even inside a section")
            << "# Execution H-hour: 1\n# head\n#-----------\n# x --- y\n# tail\n"
            << QStringList{"# Execution H-hour: 1", "# head", "# tail"};
        // Only a '#' in the first column makes a comment line, so the indented one is dropped. The
        // "\r" of a Windows line end is cut off and does not become part of "# two".
        QTest::newRow("no H-hour line: from the top to the first end line")
            << "# one\n  # not a comment\n# two\r\n##### Execution #####\n# three\n"
            << QStringList{"# one", "# two"};
        // One line both starts and ends the execution. "# a" is discarded by the start and "# b"
        // comes after the end, so the list is empty and the reading must return false.
        QTest::newRow("an H-hour line holding the end marker keeps nothing after it")
            << "# a\n# Execution H-hour: 1 ##### Execution #####\n# b\n" << QStringList();
        QTest::newRow("UTF-8 text after a byte order mark, no line end at the end")
            << QString::fromUtf8("\xEF\xBB\xBF# zone flügel\r\n# zone ändern")
            << QStringList{QString::fromUtf8("# zone flügel"), QString::fromUtf8("# zone ändern")};
        // The long line ends in '#' but begins with 'x'. A reader that cut long lines into pieces
        // could take the piece starting at that '#' for a comment, which this row would show as an
        // extra line.
        QTest::newRow("a long solver line between comments")
            << "# a\n" + QString(5000, QLatin1Char('x')) + "#\n# " + QString(300, QLatin1Char('y')) + "\r\n"
            << QStringList{"# a", "# " + QString(300, QLatin1Char('y'))};
    }

    void keptLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, kept);
        const QString path = m_base + "kept.log";
        QVERIFY(writeText(path, text));
        CNubraSimulation* simulation = newCase();
        // The return value tells whether any line was kept, not whether the file could be opened.
        // An empty result from a readable file is false but raises no message, as the check on
        // messages() shows.
        QCOMPARE(simulation->readGlobalLogLocally(path), !kept.isEmpty());
        QCOMPARE(simulation->getGlobalLogLineList(), kept);
        QCOMPARE(messages(), QString());
        // Lines cut at any place by the reader's blocks read the same.
        QByteArray bytes = text.toUtf8();
        // Such small blocks cut inside the three bytes of the byte order mark, inside the two
        // bytes of "ü", and between '\r' and '\n'. Each size needs a fresh buffer, because reading
        // moves the position to the end.
        for (qint64 block : {1, 2, 3, 5, 8}) {
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            QCOMPARE(CGlobalLog::readKeptLines(buffer, block), kept);
        }
    }

    void readingFailures()
    {
        CNubraSimulation* simulation = newCase();
        // Lines from an earlier reading are put in first, so the check below proves that a failed
        // reading empties the list instead of leaving old lines to be imported.
        simulation->setGlobalLogLineList({"# old"});
        // A FIFO is no file to read: refused at once, never waited on.
        QElapsedTimer timer;
        // The limit of 5 seconds is generous for a refusal at once and still tells it apart from a
        // wait that ends in a timeout.
        timer.start();
        QVERIFY(!simulation->readGlobalLogLocally(m_base + "fifo.x"));
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY(simulation->getGlobalLogLineList().isEmpty());
        QCOMPARE(messages(), QStringLiteral("Read File:Failed to open global.log file for reading"));
        // The empty name reads "global.log" in "Directory"; the current folder stays.
        CCurrentDirectory keep(QDir::currentPath());
        const QString before = QDir::currentPath();
        QVERIFY(writeText(m_base + "run/global.log", "# Execution H-hour: 3\n# only\n"));
        // The case's "Directory" is where the log is looked for once no path is given. The folder
        // found this way is also recorded as the log folder, against which later relative names
        // are taken.
        simulation->setParameter(QStringLiteral("Directory"), m_base + "run", QString());
        QVERIFY(simulation->readGlobalLogLocally(QString()));
        QCOMPARE(QDir::currentPath(), before);
        QCOMPARE(simulation->getGlobalLogFolder(), QDir(m_base + "run").absolutePath());
        QCOMPARE(simulation->getGlobalLogLineList(), (QStringList{"# Execution H-hour: 3", "# only"}));
        // A missing file on import: false without a message.
        m_gui.m_messages = QJsonArray();
        // Importing a path that does not exist is silent, unlike the FIFO above, which reports
        // through readGlobalLogLocally. The list is emptied first so the older message is not
        // counted here.
        QVERIFY(!simulation->importGlobalLog(m_base + "missing.log"));
        QCOMPARE(messages(), QString());
    }

    // The log's relative names are taken in the log's own folder, whatever
    // the process's current folder, which neither an import nor an
    // analysis changes: a later relative path means what it meant before.
    void namesTakenInTheLogFolder()
    {
        // The log and its grid lie together in one folder and the process stands in another that
        // holds no grid. A relative name resolved against the current folder would give a path
        // under "elsewhere" and fail the comparison at the end.
        const QString run = m_base + "own/run/";
        const QString elsewhere = m_base + "own/elsewhere";
        QVERIFY(QDir().mkpath(run) && QDir().mkpath(elsewhere));
        QVERIFY(QFile::copy(fixture("items.log"), run + "global.log"));
        QVERIFY(QFile::copy(m_base + "grid.x", run + "grid.x"));
        CCurrentDirectory keep(elsewhere);
        const QString before = QDir::currentPath();
        CNubraSimulation* imported = newCase();
        QVERIFY(imported->importGlobalLog(run + "global.log"));
        QCOMPARE(QDir::currentPath(), before);
        CNubraSimulation* analysed = newCase();
        // The second case takes the analysis path instead of the import: it is given only the
        // folder, and the log is found from there. Both cases must end with the same absolute grid
        // names.
        analysed->setOpenMode(2);
        analysed->setParameter(QStringLiteral("Directory"), run, QString());
        analysed->loadAnalyzeSimulation(false);
        QCOMPARE(QDir::currentPath(), before);
        // "wing" and "tail" name "grid.x"; "big" names no grid.
        for (CNubraSimulation* simulation : {imported, analysed}) {
            // Each entry is "name=path", so the check covers the order of the zones too. A zone
            // without a grid line yields an empty path, as in "big=".
            QStringList grids;
            for (CItem* item : simulation->getItemList(ITEM_TYPE_ZONE))
                grids << item->getName(0) + '=' + dynamic_cast<CZone*>(item)->getGridAbsoluteFileName();
            const QString grid = QDir::cleanPath(run + "grid.x");
            QCOMPARE(grids, (QStringList{"wing=" + grid, "tail=" + grid, "big="}));
        }
    }

    void sections()
    {
        CNubraSimulation* simulation = newCase();
        simulation->setGlobalLogLineList({"# A", "# x", "# A", "# y", "# END", "# z", "# B"});
        // A section begins after the first line that matches its start and ends before the first
        // one that contains the end marker, so "END" finds "# END". A second "# A" inside the
        // section is ordinary content and does not restart it.
        QCOMPARE(simulation->getGlobalLogSection("# A", "END", QString()), (QStringList{"# x", "# A", "# y"}));
        // The start marker is the last line, so nothing follows it and the section is empty.
        QCOMPARE(simulation->getGlobalLogSection("# B", "END", QString()), QStringList());
        // An end marker that does not occur lets the section run to the last line. With no end
        // marker given, below, the same holds: seven lines less the start line leave six.
        QCOMPARE(simulation->getGlobalLogSection("# z", "NONE", QString()), (QStringList{"# B"}));
        QCOMPARE(simulation->getGlobalLogSection("# A", QString(), QString()).size(), 6);
        QCOMPARE(simulation->getGlobalLogContainLine("# y"), QStringLiteral("# y"));
        simulation->setGlobalLogLineList(QStringList());
        QCOMPARE(simulation->getGlobalLogContainLine("# y"), QString());
        QCOMPARE(simulation->getGlobalLogSection("# A", "END", QString()), QStringList());
    }

    void threadLimit_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("12") << "##### Maximal thread load : 12" << qint64(12);
        QTest::newRow("letters") << "##### Maximal thread load : twelve" << qint64(-1);
        QTest::newRow("nothing after the marker") << "##### Maximal thread load :" << qint64(-1);
        // Zero is read correctly but is not stored, so the solver keeps the setting it had. The
        // expected -1 is the default that the test passes when it asks for the value.
        QTest::newRow("0 stores nothing") << "##### Maximal thread load : 0" << qint64(-1);
        // 9223372036854775807 still fits a qint64 and is refused all the same, so it counts as
        // unreadable just like the larger number in the next row, which does not fit.
        QTest::newRow("the 64-bit limit") << "##### Maximal thread load : 9223372036854775807" << qint64(-1);
        QTest::newRow("beyond it") << "##### Maximal thread load : 99999999999999999999" << qint64(-1);
        QTest::newRow("no line") << "# nothing" << qint64(-1);
    }

    void threadLimit()
    {
        QFETCH(QString, line);
        QFETCH(qint64, stored);
        CNubraSimulation* simulation = newCase();
        simulation->setGlobalLogLineList({"# x", line});
        // The reading succeeds in every row, including those with an unreadable number or no line
        // at all: the thread limit is optional and must not stop an import.
        QVERIFY(CNubraLogImport(*simulation).readSolverData());
        QCOMPARE(qint64(simulation->getSolver().getParameterInt("Exec.ThreadLimit", -1)), stored);
    }

    void zones_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("importing");
        QTest::addColumn<QString>("zones");
        // The expected text has the columns of describeZones. "wing @ left" is split at the '@'
        // into two names, and block 1 of the log becomes index 0. In these rows issue -1 means
        // none, 0 that no grid was found and 1 that the sizes differ. The single 1 after the issue
        // is the number of registered grids.
        QTest::newRow("a match, size line first")
            << QStringList{"# zone wing @ left", "# zone size: 3 x 4 x 5", "# grid file: grid.x:1"} << true
            << "wing @ left|wing/left|3 4 5|-1|1|$DIR/grid.x:0|-1|";
        // The grid line comes before the zone has a size, so the match can only be settled by the
        // later size line. The row requires one registered grid at the end, not one for each of
        // the two lines.
        QTest::newRow("a match with the size line last: exactly one grid")
            << QStringList{"# zone tail", "# grid file: grid.x:2", "# zone size: 2 x 3 x 4"} << true
            << "tail|tail/|2 3 4|-1|1|$DIR/grid.x:1|-1|";
        // The file has 3 x 4 x 5. The size of the log is kept in the zone, the grid is not
        // registered, and the issue tells the two cases of a bad grid apart: 1 here, 0 in the next
        // row.
        QTest::newRow("a wrong size")
            << QStringList{"# zone w", "# zone size: 3 x 4 x 6", "# grid file: grid.x:1"} << true
            << "w|w/|3 4 6|1|0|$DIR/grid.x:0|-1|";
        QTest::newRow("a missing file")
            << QStringList{"# zone w", "# zone size: 3 x 4 x 5", "# grid file: nothere.x:1"} << true
            << "w|w/|3 4 5|0|0|$DIR/nothere.x:0|-1|";
        QTest::newRow("a FIFO counts as not found")
            << QStringList{"# zone w", "# zone size: 3 x 4 x 5", "# grid file: fifo.x:1"} << true
            << "w|w/|3 4 5|0|0|$DIR/fifo.x:0|-1|";
        // The file has two blocks, so a third is treated like a missing file. The index 2 and the
        // name are kept all the same.
        QTest::newRow("a block beyond the file")
            << QStringList{"# zone w", "# zone size: 3 x 4 x 5", "# grid file: grid.x:3"} << true
            << "w|w/|3 4 5|0|0|$DIR/grid.x:2|-1|";
        // The path itself holds a colon, so the block number is what follows the last one. Blanks
        // around the path are cut and those inside it stay: "  c:d e/grid b.x :2" gives "c:d
        // e/grid b.x" and index 1.
        QTest::newRow("':' and blanks in the path")
            << QStringList{"# zone w", "# zone size: 2 x 3 x 4", "# grid file:  c:d e/grid b.x :2"} << true
            << "w|w/|2 3 4|-1|1|$DIR/c:d e/grid b.x:1|-1|";
        QTest::newRow("block 0 leaves the index unset and finds nothing")
            << QStringList{"# zone w", "# zone size: 3 x 4 x 5", "# grid file: grid.x:0"} << true
            << "w|w/|3 4 5|0|0|$DIR/grid.x:-1|-1|";
        // None of the four lines sets a file name, so the name stays empty and the index unset.
        // Both ends of the 64-bit range count as unreadable, as with the thread limit.
        QTest::newRow("no block number, an unreadable one, the 64-bit limits: no grid line")
            << QStringList{"# zone w", "# zone size: 3 x 4 x 5", "# grid file: grid.x", "# grid file: grid.x:one",
                           "# grid file: grid.x:-9223372036854775808", "# grid file: grid.x:9223372036854775807"}
            << true << "w|w/|3 4 5|0|0|:-1|-1|";
        // Only a small 'x' separates the numbers. The zone keeps its size of 0 0 0, and as the
        // file is found and holds 3 x 4 x 5, this is a size difference and not a missing grid.
        QTest::newRow("'X' sizes change nothing")
            << QStringList{"# zone w", "# zone size: 3 X 4 X 5", "# grid file: grid.x:1"} << true
            << "w|w/|0 0 0|1|0|$DIR/grid.x:0|-1|";
        // Each of the three numbers is judged alone: 3 is taken, the 64-bit limit and "1 2" become
        // 0.
        QTest::newRow("unreadable and overflowing sizes count as 0")
            << QStringList{"# zone w", "# zone size: 3 x 9223372036854775807 x 1 2"} << true
            << "w|w/|3 0 0|0|0|:-1|-1|";
        // The second "# zone w" returns to the zone made by the first, so 3 x 4 x 5 replaces 9 x 9
        // x 9. "w" stays ahead of "v", since the order is that of the first mention.
        QTest::newRow("a repeated zone is one zone; its later lines apply")
            << QStringList{"# zone w", "# zone size: 9 x 9 x 9", "# zone v", "# zone w", "# zone size: 3 x 4 x 5",
                           "# grid file: grid.x:1"}
            << true << "w|w/|3 4 5|-1|1|$DIR/grid.x:0|-1|\nv|v/|0 0 0|0|0|:-1|-1|";
        // The size and grid lines that follow the omitted zone must go with it. If they were
        // applied to whichever zone is current, "b" would get a grid file here.
        QTest::newRow("'~' left out on import, with its lines")
            << QStringList{"# zone a~1", "# zone size: 3 x 4 x 5", "# grid file: grid.x:1", "# zone b",
                           "# zone size: 2 x 3 x 4"}
            << true << "b|b/|2 3 4|0|0|:-1|-1|";
        QTest::newRow("'~' kept on analysis, its grid line ignored")
            << QStringList{"# zone a~1", "# zone size: 3 x 4 x 5", "# grid file: grid.x:1"} << false
            << "a~1|a~1/|3 4 5|0|0|:-1|-1|";
        QTest::newRow("an empty name and one of '@' alone")
            << QStringList{"# zone", "# zone @"} << true << "|/|0 0 0|0|0|:-1|-1|\n@|/|0 0 0|0|0|:-1|-1|";
        QTest::newRow("tolerances: equal to the case's unset, others kept, a name with blanks never matches")
            << QStringList{"# zone tw", "# zone two words", "# zone tv"} << true
            << "tw|tw/|0 0 0|0|0|:-1|0.001| 0.5\n"
               "two words|two words/|0 0 0|0|0|:-1|-1|\n"
               "tv|tv/|0 0 0|0|0|:-1|-1|";
    }

    void zones()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, importing);
        QFETCH(QString, zones);
        // Only the line of "tw" stores anything. The name "two words" holds a blank and is not
        // matched. The four lines of "tv" are passed over for four reasons: values equal to the
        // unset ones, values that are not finite, values that are no numbers, and fields in the
        // wrong order.
        const QStringList tolerances{"######## Tolerances #######",
                                     "# zone: tw ; detect tolerance: 0.001 ; chimera tolerance: 0.5 ",
                                     "# zone: two words ; detect tolerance: 0.002 ; chimera tolerance: 0.7",
                                     "# zone: tv ; detect tolerance: 1e-08 ; chimera tolerance: 999999",
                                     "# zone: tv ; detect tolerance: nan ; chimera tolerance: inf",
                                     "# zone: tv ; detect tolerance: x ; chimera tolerance: y",
                                     "# zone: tv ; chimera tolerance: 0.1 ; detect tolerance: 0.1",
                                     "#############"};
        const QString log = m_base + "zones/global.log";
        QVERIFY(writeText(log, zoneLog(lines, tolerances)));
        for (const QString& grid : {"grid.x", "c:d e/grid b.x"}) {
            QDir().mkpath(QFileInfo(m_base + "zones/" + grid).absolutePath());
            // All rows share the folder "zones", and QFile::copy refuses to overwrite, so the old
            // copy must go first. The FIFO is removed for the same reason, as mkfifo fails on an
            // existing name.
            QFile::remove(m_base + "zones/" + grid);
            QVERIFY(QFile::copy(m_base + grid, m_base + "zones/" + grid));
        }
        QFile::remove(m_base + "zones/fifo.x");
        QCOMPARE(::mkfifo(QFile::encodeName(m_base + "zones/fifo.x").constData(), 0600), 0);
        CNubraSimulation* simulation = newCase();
        CCurrentDirectory keep(m_base + "zones");
        QVERIFY(simulation->readGlobalLogLocally(log));
        QVERIFY(CNubraLogImport(*simulation).readZoneData(importing));
        QCOMPARE(describeZones(simulation, m_base + "zones/"), zones);
        QCOMPARE(messages(), QString());
        // A zone is described by its size, such as "(3 x 4 x 5)". A zone that still has 0 0 0
        // because it got no usable size line has no description, while the partly readable size
        // gives "(3 x 0 x 0)".
        for (CItem* zone : simulation->getItemList(0))
            QCOMPARE(zone->getDescription(),
                     zone->getDimension() == IVector3D(0, 0, 0) && !lines.join("").contains("size: 3 x 9")
                         ? QString()
                         : QStringLiteral("(%1 x %2 x %3)")
                               .arg(zone->getDimension().x)
                               .arg(zone->getDimension().y)
                               .arg(zone->getDimension().z));
    }

    void zonesOfAnEarlierImportAreNotTouched()
    {
        CNubraSimulation* simulation = newCase();
        CZone* old = createItem<CZone>(simulation, 0, "old");
        // The old zone carries the very name and size the log uses, so a search by name alone
        // would find it and hang the condition and the tolerance on it.
        old->setAnalyzeName("w");
        old->setDimension(IVector3D(3, 4, 5));
        // Items with ids up to the offset count as belonging to an earlier import. The log's "w"
        // must therefore become a second zone.
        simulation->setItemIdOffset(old->getItemId());
        const QString log = m_base + "earlier/global.log";
        QVERIFY(writeText(log, zoneLog({"# zone w", "# zone size: 3 x 4 x 5", "# Imin; j=1,4; k=1,5; symmetry"},
                                       {"######## Tolerances #######",
                                        "# zone: w ; detect tolerance: 0.5 ; chimera tolerance: 0.5", "#####"})));
        CCurrentDirectory keep(m_base);
        QVERIFY(simulation->readGlobalLogLocally(log));
        QVERIFY(CNubraLogImport(*simulation).readZoneData(true));
        QCOMPARE(simulation->getItemList(0).size(), 2);
        auto* fresh = dynamic_cast<CZone*>(simulation->getItemList(0).last());
        // The old zone has no condition and still shows the unset tolerance, 999999. What the log
        // says arrives in the new zone alone, which is the last in the list.
        QCOMPARE(old->getBCIdList().size(), 0);
        QCOMPARE(old->getTolerance(), 999999.0);
        QCOMPARE(fresh->getBCIdList().size(), 1);
        QCOMPARE(fresh->getTolerance(), 0.5);
    }

    // A second import of the same log into the case leaves the items of the
    // first one as they were: none is moved, converted, adopted or named.
    void itemsOfAnEarlierImportAreNotTouched_data()
    {
        QTest::addColumn<QString>("log");
        QTest::newRow("items") << "items.log";
        QTest::newRow("phantoms") << "phantoms.log";
    }

    void itemsOfAnEarlierImportAreNotTouched()
    {
        QFETCH(QString, log);
        const QString run = m_base + "again-" + QString(QTest::currentDataTag()) + '/';
        QVERIFY(QDir().mkpath(run));
        QVERIFY(QFile::copy(fixture(log), run + "global.log"));
        QVERIFY(QFile::copy(m_base + "grid.x", run + "grid.x"));
        CCurrentDirectory keep(m_base);
        CNubraSimulation* simulation = newCase();
        QVERIFY(simulation->importGlobalLog(run + "global.log"));
        struct SState
        {
            // The state is copied out before the second import, because the items themselves stay
            // alive and would show any change on both sides of the comparison. Data, children and
            // transform are compared separately, so a failure tells which of them moved.
            QByteArray data;
            QVector<qint64> children;
            DMatrix4x4 transform;
        };
        QVector<SState> before;
        for (CItem* item : simulation->getItemList(-1))
            before.append({item->getItemData(), item->getChildIdList(-1, false), item->getGridTransform()});
        // The last item of the first import sets the border: it and those before it belong to the
        // earlier import.
        simulation->setItemIdOffset(simulation->getItemList(-1).last()->getItemId());
        QVERIFY(simulation->importGlobalLog(run + "global.log"));
        simulation->setItemIdOffset(0);
        const QVector<CItem*> items = simulation->getItemList(-1);
        // The second import must add as many items as the first made. The list then holds the
        // originals in their old order followed by the copies, so item i and item before.size() +
        // i are the two readings of the same log entry.
        QCOMPARE(items.size(), 2 * before.size());
        for (int i = 0; i < before.size(); ++i) {
            QVERIFY2(items.at(i)->getItemData() == before.at(i).data, qPrintable(items.at(i)->getName(0)));
            QCOMPARE(items.at(i)->getChildIdList(-1, false), before.at(i).children);
            QVERIFY(items.at(i)->getGridTransform() == before.at(i).transform);
            // The copy of the second import carries the same data under its own ids.
            QCOMPARE(items.at(before.size() + i)->getName(0), items.at(i)->getName(0));
        }
    }

    // A node of a zone in a body in a formation, each with its own transform,
    // lands where numpy's product of the three (formation first) puts the
    // file's point; "convert J" is stored on both paths and flips J on the
    // analysis path only.
    void transformsComposeFormationFirst_data()
    {
        QTest::addColumn<bool>("importing");
        QTest::newRow("import") << true;
        QTest::newRow("analysis") << false;
    }

    void transformsComposeFormationFirst()
    {
        QFETCH(bool, importing);
        const QString run = m_base + "composed-" + QString(QTest::currentDataTag()) + '/';
        QVERIFY(QDir().mkpath(run));
        QVERIFY(QFile::copy(fixture("items.log"), run + "global.log"));
        QVERIFY(QFile::copy(m_base + "grid.x", run + "grid.x"));
        CCurrentDirectory keep(m_base);
        CNubraSimulation* simulation = newCase();
        // The import runs all readers by itself, while the analysis branch calls them one by one.
        // The order matters there: bodies gather zones, formations gather bodies, and the
        // transformations come last, when the items they apply to exist.
        if (importing) {
            QVERIFY(simulation->importGlobalLog(run + "global.log"));
        } else {
            // The guard above remembers the folder from before both changes, so this direct change
            // is undone with it.
            QDir::setCurrent(run);
            QVERIFY(simulation->readGlobalLogLocally(run + "global.log"));
            QVERIFY(CNubraLogImport(*simulation).readZoneData(false));
            CNubraLogImport(*simulation).readBodyData();
            CNubraLogImport(*simulation).readFormationData();
            CNubraLogImport(*simulation).readTransformationData(true);
        }
        QProcess numpy;
        numpy.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/compose_transforms.py")});
        QVERIFY(numpy.waitForStarted());
        // The steps are T for a shift, S for a scaling and R for a rotation given by nine numbers.
        // Multiplied from left to right, with R read row by row, they take (x, y, z) to (10 - 6y,
        // 6x + 2, 6z + 2), so (1, 0, 0) goes to (10, 8, 2). Any other order gives another point.
        numpy.write("T 10 0 0;S 2 2 2;T 0 1 0;R 0 -1 0 1 0 0 0 0 1;T 0 0 1;S 3 3 3\n");
        // Closing the channel gives the script the end of its input, without which a script that
        // reads to the end would wait for more.
        numpy.closeWriteChannel();
        QVERIFY(numpy.waitForFinished(60000));
        const QStringList m = QString::fromUtf8(numpy.readAllStandardOutput()).simplified().split(' ');
        // Sixteen numbers make a 4 x 4 matrix. It is used row by row below: entry 4 * r + 3 is the
        // shift of row r, and entries 4 * r to 4 * r + 2 multiply the point.
        QCOMPARE(m.size(), 16);
        const QVector<CItem*> zones = simulation->getItemList(0);
        // The first call gives the grid as it is in the file and the second the grid with the
        // transforms of the zone and its parents applied. The same node is taken from both, so the
        // matrix is the only thing between them.
        IGrid* file = GridManager()->getGrid(simulation->getId(), zones.at(0)->getItemId(), -1, -1);
        IGrid* wing = GridManager()->getTransformGrid(simulation->getId(), zones.at(0)->getItemId(), -1);
        QVERIFY(file && wing);
        const DVector3D p = file->getP(2, 3, 4);
        const DVector3D got = wing->getP(2, 3, 4);
        // The grids are given back as soon as the two points are held by value; they must not be
        // used after this.
        file->Dispose();
        wing->Dispose();
        // The file's node: the writer counts from 0, the grid from 1.
        QVERIFY(p == boxNodes(0, 1, 2, 3));
        const double q[3] = {p.x, p.y, p.z};
        const double g[3] = {got.x, got.y, got.z};
        for (int r = 0; r < 3; ++r) {
            double expected = m.at(4 * r + 3).toDouble();
            for (int c = 0; c < 3; ++c)
                expected += m.at(4 * r + c).toDouble() * q[c];
            QVERIFY2(qAbs(g[r] - expected) < 1e-9, qPrintable(QString("row %1: %2, numpy %3").arg(r).arg(g[r]).arg(expected)));
        }
        CItem* tail = zones.at(1);
        QCOMPARE(tail->getConvert(), IVector3D(0, 1, 0));
        IGrid* tailGrid = GridManager()->getGrid(simulation->getId(), tail->getItemId(), -1, -1);
        QVERIFY(tailGrid);
        // A grid that is not flipped is another class, so the cast gives null and the result is
        // false. The flag is read before Dispose, because the cast pointer refers to the same
        // object.
        auto* flipped = dynamic_cast<CFlippedGrid*>(tailGrid);
        const bool flippedJ = flipped && flipped->getFlip(DIRECTION_J);
        tailGrid->Dispose();
        QCOMPARE(flippedJ, !importing);
    }

    void prefixTranslation()
    {
        // The preferences outlive this test, so the old list is kept and put back. That happens
        // before the first check, since a failed QVERIFY leaves the function and would hand the
        // test's prefixes on to later tests.
        const QStringList previous = CNubraModule::getPrefixTranslationList();
        // The list holds pairs, the prefix in the log followed by its local replacement.
        // "/cluster/runs/moved.x" thus becomes "moved.x" in the folder "remote-local", where the
        // grid was written at the start.
        Preferences()->setParameter("NUBRA.PrefixTranslationList",
                                    QStringList{"/cluster/runs/", m_base + "remote-local/"}, QStringList());
        CNubraSimulation* simulation = newCase();
        simulation->setGlobalLogLineList(
            {"# boundary conditions and grid topology", "# zone w", "# zone size: 3 x 4 x 5",
             "# grid file: /cluster/runs/moved.x:1", "#############"});
        const bool read = CNubraLogImport(*simulation).readZoneData(true);
        Preferences()->setParameter("NUBRA.PrefixTranslationList", previous, QStringList());
        QVERIFY(read);
        QCOMPARE(describeZones(simulation, m_base), QStringLiteral("w|w/|3 4 5|-1|1|$DIR/remote-local/moved.x:0|-1|"));
    }

    void zoneFailures_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("zoneCount");
        QTest::newRow("no zone section")
            << QStringList{"# Execution H-hour: 1", "# nothing"}
            << "Analyze Error:The global.log file found inside the solution directory is not valid since it does "
               "not contain any information regarding the boundary conditions"
            << 0;
        QTest::newRow("an empty zone section")
            << QStringList{"# boundary conditions and grid topology", "##############"}
            << "Analyze Error:The global.log file found inside the solution directory is not valid since it does "
               "not contain any information regarding the boundary conditions"
            << 0;
        QTest::newRow("a malformed range")
            << QStringList{"# boundary conditions and grid topology", "# zone a", "# zone size: 3 x 4 x 5",
                           "# Imin; i=1,4; noslip", "#############"}
            << "Analyze Error:Failed to extract boundary condition data" << 1;
    }

    void zoneFailures()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        QFETCH(int, zoneCount);
        CNubraSimulation* simulation = newCase();
        simulation->setGlobalLogLineList(lines);
        QVERIFY(!CNubraLogImport(*simulation).readZoneData(true));
        // A failure raises exactly one message. The first two rows expect the same text, so a log
        // without a zone section and one whose section is empty look alike to the user.
        QCOMPARE(messages(), message);
        QCOMPARE(simulation->getItemList(0).size(), zoneCount);
        for (CItem* zone : simulation->getItemList(0))
            QCOMPARE(dynamic_cast<CZone*>(zone)->getBCIdList().size(), 0);
    }

    void boundaryConditions_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("keys");
        // The placeholder is the face index. A wall stores no entity or force key unless the line
        // switches one off, while the other types below store both as false. Each expected string
        // lists its keys in the sorted order of describeBCs.
        const QString wall = "BC.1.BCType=0 BC.1.FaceIndex=%1 BC.1.IsDistance=1 BC.1.WallFunc=0";
        // Every word of the table on the face it suits, one row each.
        struct SWord
        {
            const char* word;
            int type;
            // A value of -1 marks a type without a sub-type, whose key must then be absent from
            // the zone and is cut from the expected string below.
            int subType;
        };
        const SWord words[] = {{"noslip", 0, 1},         {"impermeable", 0, 0},     {"symmetry", 2, -1},
                               {"axis", 3, -1},          {"omesh", 5, -1},          {"riemann", 1, 0},
                               {"riemann.inlet", 1, 4},  {"riemann.outlet", 1, 5},  {"turkel", 1, 1},
                               {"turkel.inlet", 1, 6},   {"turkel.outlet", 1, 7},   {"extrap", 1, 3},
                               {"fixed", 1, 2},          {"inout", 1, 8},           {"inlet", 1, 9},
                               {"outlet", 1, 10},        {"periodic", 4, -1}};
        for (const SWord& w : words) {
            QString keys;
            if (w.type == 0) {
                keys = QString("BC.1.BCSubType=%1 ").arg(w.subType) + wall.arg(0);
            } else {
                keys = QString("BC.1.BCSubType=%1 BC.1.BCType=%2 BC.1.FaceIndex=0 BC.1.IsDistance=0 BC.1.IsEntity=false "
                               "BC.1.IsForce=false BC.1.WallFunc=0")
                           .arg(w.subType)
                           .arg(w.type);
                keys.replace("BC.1.BCSubType=-1 ", "");
            }
            QTest::newRow(w.word) << QString("# Imin; j=1,4; k=1,5; %1").arg(w.word) << true << keys;
        }
        // Emesh: the subtype follows the face's axis and the direction.
        const char* faces[] = {"Imin", "Jmin", "Kmax"};
        const int faceIndex[] = {0, 2, 5};
        const int expected[3][3] = {{0, 0, 1}, {1, 1, 0}, {0, 1, 0}};
        for (int f = 0; f < 3; ++f)
            for (int d = 0; d < 3; ++d) {
                const QString word = QString("emesh.%1").arg(QChar('i' + d));
                QTest::newRow(qPrintable(QString("%1 on %2").arg(word, faces[f])))
                    << QString("# %1; %2").arg(faces[f], f == 0 ? "j=1,4; " + word : "i=1,3; " + word) << true
                    << QString("BC.1.BCSubType=%1 BC.1.BCType=6 BC.1.FaceIndex=%2 BC.1.IsDistance=0 "
                               "BC.1.IsEntity=false BC.1.IsForce=false BC.1.WallFunc=0")
                           .arg(expected[f][d])
                           .arg(faceIndex[f]);
            }
        // A bound is stored only where it differs from the whole extent. The range of i becomes 1
        // to 3, all of the zone, and leaves no key, while k = 2 to 3 out of 5 leaves both KStart
        // and KEnd.
        QTest::newRow("face in mixed case, blanks anywhere, i from 0 to 500 clamped to 1..3")
            << "# jMAX ; i=0,500 ; k = 2 , 3 ; noslip, not.force" << true
            << "BC.1.BCSubType=1 BC.1.BCType=0 BC.1.FaceIndex=3 BC.1.IsDistance=1 BC.1.IsForce=false BC.1.KEnd=3 "
               "BC.1.KStart=2 BC.1.WallFunc=0";
        QTest::newRow("the face's own axis fails") << "# JMAX; j=1,2; noslip" << false << "";
        QTest::newRow("an i range on an I face fails") << "# Imin; i=1,3; noslip" << false << "";
        QTest::newRow("j range on an I face clamped to the zone")
            << "# Imin; j=0,500; noslip" << true
            << "BC.1.BCSubType=1 " + wall.arg(0);
        QTest::newRow("a first index above the size is stored as clamped")
            << "# Imin; k=7,9; noslip" << true
            << "BC.1.BCSubType=1 BC.1.BCType=0 BC.1.FaceIndex=0 BC.1.IsDistance=1 BC.1.KStart=7 BC.1.WallFunc=0";
        // A range of one node is valid: i=2,2 gives a start and an end of 2. Neither bound is at
        // the edge of the 3 x 4 face, so all four keys appear.
        QTest::newRow("a range in the middle of a K face")
            << "# Kmin; i=2,2; j=2,3; symmetry" << true
            << "BC.1.BCType=2 BC.1.FaceIndex=4 BC.1.IEnd=2 BC.1.IStart=2 BC.1.IsDistance=0 BC.1.IsEntity=false "
               "BC.1.IsForce=false BC.1.JEnd=3 BC.1.JStart=2 BC.1.WallFunc=0";
        // The forms cover too few and too many numbers, a letter for a number, an unknown,
        // upper-case or absent axis, bounds in falling order, a doubled '=', both 64-bit limits
        // and an empty second bound. Each makes the line fail and leaves the zone without a
        // condition.
        for (const char* bad : {"j=1", "j=1,2,3", "j=a,2", "x=1,2", "J=1,2", "j=3,2", "j==1,2", "=1,2",
                                "j=1,9223372036854775807", "j=-9223372036854775808,2", "j=1,"})
            QTest::newRow(qPrintable(QString("malformed range %1").arg(bad)))
                << QString("# Imin; %1; noslip").arg(bad) << false << "";
        // A word or face that is not known is passed over with a true result, unlike a malformed
        // range, so a log with newer words can still be imported without those conditions.
        QTest::newRow("upper-case word: ignored") << "# Imin; j=1,4; NOSLIP" << true << "";
        QTest::newRow("no range field: two fields, ignored") << "# Imin; noslip" << true << "";
        QTest::newRow("an unknown face") << "# Lmin; j=1,4; noslip" << true << "";
        // The line of the minimum face alone makes the condition, so the one for the opposite face
        // is accepted and adds nothing.
        QTest::newRow("periodic on a maximum face: ignored") << "# Imax; j=1,4; periodic" << true << "";
        QTest::newRow("omesh on a maximum face: ignored") << "# Kmax; i=1,4; omesh" << true << "";
        QTest::newRow("not.force keeps entity and distance")
            << "# Imin; j=1,4; noslip,not.force" << true
            << "BC.1.BCSubType=1 BC.1.BCType=0 BC.1.FaceIndex=0 BC.1.IsDistance=1 BC.1.IsForce=false BC.1.WallFunc=0";
        QTest::newRow("not.entity, not.distance, the automatic wall function")
            << "# Imin; j=1,4; impermeable, not.entity, not.distance, automatic.wall.func.incompressible" << true
            << "BC.1.BCSubType=0 BC.1.BCType=0 BC.1.FaceIndex=0 BC.1.IsDistance=0 BC.1.IsEntity=false "
               "BC.1.WallFunc=1";
        QTest::newRow("Nichols wall function")
            << "# Imin; j=1,4; noslip, nichols.wall.func" << true
            << "BC.1.BCSubType=1 BC.1.BCType=0 BC.1.FaceIndex=0 BC.1.IsDistance=1 BC.1.WallFunc=3";
        // The angle goes from radians to degrees, 0.5 * 180 / pi = 28.64789. The percent sign is
        // dropped without scaling, so 12.5% is stored as 12.5. An unreadable value skips its own
        // parameter only, and the condition is still made.
        QTest::newRow("parameters: an angle in radians, a length, percent, unreadable and nan skipped")
            << "# Imin; j=1,4; noslip, auto.angle.tolerance.rad= 0.5, auto.length.tolerance=0.01, T=300, "
               "pg=12.5%, p=abc, u=nan, w="
            << true
            << "BC.1.BCSubType=1 BC.1.BCType=0 BC.1.FaceIndex=0 BC.1.IsDistance=1 BC.1.Parameter.GasFraction=12.5 "
               "BC.1.Parameter.SurfaceAngleTolerance=28.64789 BC.1.Parameter.SurfaceDistanceTolerance=0.01 "
               "BC.1.Parameter.Temperature=300 BC.1.WallFunc=0";
        // The placeholders are the positions of N2 and O2 in the component list, filled in by the
        // test. Values in percent are stored as they stand. "XX" is no known component, "N(x)" has
        // no number and "O" no value, so these three leave no key.
        QTest::newRow("fractions: a percent sign, a blank before the brace, unknown names and values skipped")
            << "# Imin; j=1,4; noslip, cY= {N2(76.7%), O2(23.3 %), XX(1), N(x), O}" << true
            << "BC.1.BCSubType=1 BC.1.BCType=0 BC.1.FaceIndex=0 BC.1.IsDistance=1 BC.1.UseComponents=true "
               "BC.1.WallFunc=0 BCComp.1.%1.Data=76.7 BCComp.1.%2.Data=23.3";
        // The zone named in the log is stored as an item id, which the test puts in place of %3.
        // Blanks around the name are ignored, and the unknown word "x" after it does not disturb
        // the condition.
        QTest::newRow("surface priority and a logical interpolation zone of this import")
            << "# Imin; j=1,4; noslip, auto.force.index, auto.logical.interpolation.from.zone= other , x" << true
            << "BC.1.BCSubType=1 BC.1.BCType=0 BC.1.FaceIndex=0 BC.1.IsDistance=1 BC.1.Parameter.LogiInterpZone=%3 "
               "BC.1.Parameter.SurfacePriority=2 BC.1.WallFunc=0";
        // "earlier" exists in the case but lies below the id offset, so it is not found. The
        // parameter is left out and the rest of the condition stands.
        QTest::newRow("an interpolation zone of an earlier import or none")
            << "# Imin; j=1,4; noslip, auto.logical.interpolation.from.zone=earlier" << true
            << "BC.1.BCSubType=1 " + wall.arg(0);
    }

    void boundaryConditions()
    {
        QFETCH(QString, line);
        QFETCH(bool, result);
        QFETCH(QString, keys);
        CNubraSimulation* simulation = newCase();
        CZone* earlier = createItem<CZone>(simulation, 0, "earlier");
        earlier->setAnalyzeName("earlier");
        // The offset is set between the two groups of zones: "earlier" belongs to a former import,
        // "a" and "other" to this one. Creating them in another order would change which of them a
        // line can refer to.
        simulation->setItemIdOffset(earlier->getItemId());
        CZone* zone = createItem<CZone>(simulation, 0, "a");
        zone->setAnalyzeName("a");
        zone->setDimension(IVector3D(3, 4, 5));
        CZone* other = createItem<CZone>(simulation, 0, "other");
        other->setAnalyzeName("other");
        // A fraction left from an earlier condition of the same id goes.
        zone->setBCComponentFraction(1, 0, 5.0);
        QString text = line;
        // The line is handed to the reader directly, without a log around it, so each row tests
        // one line on one zone of 3 x 4 x 5.
        QCOMPARE(CNubraLogImport(*simulation).extractBCData(zone, text), result);
        if (line.contains("cY=")) {
            keys = keys.arg(getComponentNameList().indexOf("N2")).arg(getComponentNameList().indexOf("O2"));
            // The expected string names N2 before O2, and the actual one is sorted by key. The row
            // is right only while the component list has them in this order.
            QVERIFY(getComponentNameList().indexOf("N2") < getComponentNameList().indexOf("O2"));
        } else {
            keys.replace("%3", QString::number(other->getItemId()));
            // A row that expects no keys means that no condition was made. The fraction set above
            // then remains, since it is cleared only when a condition takes that id.
            if (keys.isEmpty())
                keys = "BCComp.1.0.Data=5";
        }
        QCOMPARE(describeBCs(zone), keys);
    }

    void twoPeriodicLinesMakeOneCondition()
    {
        CNubraSimulation* simulation = newCase();
        CZone* zone = createItem<CZone>(simulation, 0, "a");
        zone->setDimension(IVector3D(3, 4, 5));
        for (QString line : {"# Imin; j=1,4; periodic", "# Imax; j=1,4; periodic", "# Jmin; k=1,5; noslip"})
            QVERIFY(CNubraLogImport(*simulation).extractBCData(zone, line));
        // Three lines give two conditions. The Imax line returns true and makes none, so the ids
        // have no gap and the wall gets id 2 and priority 1.
        QCOMPARE(zone->getBCIdList(), (QVector<qint64>{1, 2}));
        QCOMPARE(zone->getBCFace(1), qint64(FACE_IMIN));
        QCOMPARE(zone->getBCPriority(2), qint64(1));
    }

    void importRunsTheFrame()
    {
        CStubMainWindow window;
        WidgetManager()->addWidget(&window, WIDGET_MAIN_WINDOW);
        QStringList shown;
        QTimer watchdog;
        // A modal dialog runs its own event loop and would hold up the import for good. The timer
        // also fires inside that loop, notes the title and closes the dialog, so an unwanted
        // dialog ends in a failed comparison and not in a test that hangs.
        connect(&watchdog, &QTimer::timeout, this, [&shown] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown << dialog->windowTitle();
                dialog->accept();
            }
        });
        watchdog.start(20);
        // No zone section: the message alone, no dialog.
        QVERIFY(writeText(m_base + "frame/nozones.log", "# Execution H-hour: 1\n# nothing\n"));
        CNubraSimulation* simulation = newCase();
        {
            CCurrentDirectory keep(QDir::currentPath());
            QVERIFY(!simulation->importGlobalLog(m_base + "frame/nozones.log"));
        }
        QVERIFY(messages().startsWith("Analyze Error:The global.log file"));
        // Every grid matches: no issue, no dialog; the log's folder was current.
        QVERIFY(QFile::copy(m_base + "grid.x", m_base + "frame/grid.x"));
        // The range i=2,9 reaches beyond the zone and is cut to 2 to 3, which the checks on the
        // smallest and largest node confirm. The thread limit stands outside the zone section and
        // shows that the import also reads the solver's part of the log.
        QVERIFY(writeText(m_base + "frame/match.log",
                          zoneLog({"# zone w", "# zone size: 3 x 4 x 5", "# grid file: grid.x:1",
                                   "# Jmin; k=1,5; i=2,9; noslip"},
                                  {"##### Maximal thread load : 12"})));
        m_gui.m_messages = QJsonArray();
        simulation = newCase();
        {
            CCurrentDirectory keep(QDir::currentPath());
            QVERIFY(simulation->importGlobalLog(m_base + "frame/match.log"));
        }
        watchdog.stop();
        // The window is a local object, so it has to be taken out of the manager before the test
        // can return. Doing it ahead of the checks covers the case that one of them fails.
        WidgetManager()->removeWidget(&window);
        QCOMPARE(shown, QStringList());
        QCOMPARE(messages(), QString());
        QCOMPARE(simulation->getSolver().getParameterInt("Exec.ThreadLimit", 0), 12LL);
        auto* zone = dynamic_cast<CZone*>(simulation->getItemList(0).value(0));
        QVERIFY(zone);
        QCOMPARE(zone->getIssue(), qint64(-1));
        QCOMPARE(zone->getBCIJKMax(1), IVector3D(3, 4, 5));
        QCOMPARE(zone->getBCIJKMin(1), IVector3D(2, 1, 1));
    }

    void issuesDialogComesBackUntilNoneIsLeft()
    {
        CStubMainWindow window;
        WidgetManager()->addWidget(&window, WIDGET_MAIN_WINDOW);
        // One zone names a file that does not exist and the other matches its grid. Only the first
        // may cause a dialog, and only the first may be lost by discarding.
        QVERIFY(writeText(m_base + "issues/global.log",
                          zoneLog({"# zone lost", "# zone size: 3 x 4 x 5", "# grid file: lost.x:1", "# zone kept",
                                   "# zone size: 3 x 4 x 5", "# grid file: grid.x:1"})));
        QVERIFY(QFile::copy(m_base + "grid.x", m_base + "issues/grid.x"));
        // The first step has to reach the object that is being built around it. It captures this
        // pointer by reference, which is set right after the construction and before the import
        // can show a dialog.
        CModalSteps* stepsPointer = nullptr;
        QStringList titles;
        CModalSteps steps({
            [&](QWidget* shown) {
                titles << shown->windowTitle();
                // The steps are told to wait for another dialog before this one closes, because
                // the import opens the next one as soon as the first returns. Rejecting settles
                // nothing, so the zone still has its issue.
                stepsPointer->again();
                qobject_cast<QDialog*>(shown)->reject();
            },
            [&](QWidget* shown) {
                auto* dialog = qobject_cast<CIssuesDialog*>(shown);
                QVERIFY(dialog);
                titles << dialog->windowTitle();
                // Discarding removes the zone, which leaves no issue, so the loop ends and the
                // import succeeds.
                dialog->m_pDiscardB->click();
            },
        });
        stepsPointer = &steps;
        CNubraSimulation* simulation = newCase();
        bool imported = false;
        {
            CCurrentDirectory keep(QDir::currentPath());
            imported = simulation->importGlobalLog(m_base + "issues/global.log");
        }
        WidgetManager()->removeWidget(&window);
        QVERIFY(imported);
        QCOMPARE(steps.m_done, 2);
        QCOMPARE(titles, (QStringList{"Grid Not Found", "Grid Not Found"}));
        // The discarded zone is gone.
        QStringList names;
        for (CItem* item : simulation->getItemList(0))
            names << item->getName(0);
        QCOMPARE(names, QStringList{"kept"});
    }

    // Logs written by an independent writer from random case descriptions
    // (make_global_log.py) read back to their descriptions.
    void generatedLogsReadBack()
    {
        // The number goes to the writer, the loop and the checker, so all three deal with the same
        // cases, numbered from 1.
        const int count = 40;
        const QString folder = m_base + "generated";
        const QString script = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/make_global_log.py");
        QProcess writer;
        writer.start(QStringLiteral("/usr/bin/python3"), {script, "write", QString::number(count), folder});
        QVERIFY(writer.waitForFinished(60000));
        QVERIFY2(writer.exitCode() == 0, writer.readAllStandardError().constData());
        QJsonArray components;
        // Fractions are dumped under the position of their component in this list. The checker is
        // another program, so each dump carries the names that belong to the positions.
        for (const QString& name : getComponentNameList())
            components.append(name);
        for (int n = 1; n <= count; ++n) {
            const QString path = QStringLiteral("%1/case-%2/").arg(folder).arg(n);
            QJsonObject json = logdump::readLog(path + "global.log", true, ++m_view);
            json["components"] = components;
            QVERIFY(writeText(path + "dump.json", QString::fromUtf8(QJsonDocument(json).toJson())));
        }
        QProcess checker;
        checker.start(QStringLiteral("/usr/bin/python3"), {script, "check", QString::number(count), folder});
        QVERIFY(checker.waitForFinished(60000));
        const QString report = QString::fromUtf8(checker.readAllStandardOutput() + checker.readAllStandardError());
        // The exit code alone would also pass a checker that looked at no case. The report must
        // name the full count, so cases that were skipped fail the test too.
        QVERIFY2(checker.exitCode() == 0, qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("%1 cases, 0 differences").arg(count)), qPrintable(report));
    }


    // A case built here with an item of every kind the log carries (zones on
    // a Fortran grid and on a big-endian C grid, bodies, a formation, an
    // envelope, phantoms of all five shapes, one of them a shape with
    // initial values, a vertex and a force overlap) and a condition of every
    // type, its input file written by the export, the solver's echo of that
    // file into a global log written by a stand-in (echo_global_log.py), and
    // the log imported into an empty case: the dumps of the saved case and
    // of the imported one agree but for the differences listed below.
    void roundTrip()
    {
        const QString run = m_base + "roundtrip";
        QVERIFY(QDir().mkpath(run));
        // The output and log parameter names, as the module loads them at start.
        if (getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO).isEmpty())
            ExtractP3DData();
        if (getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO).isEmpty())
            ExtractLogData();
        CNubraSimulation* source = registeredCase(++m_view);
        source->setName(QStringLiteral("Round"));
        source->setParameter(QStringLiteral("Directory"), run, QString());
        const QString grid = run + "/grid.x";
        const QVector<IVector3D> blocks{IVector3D(5, 4, 3), IVector3D(4, 3, 3)};
        QVERIFY(writeGrid(grid, blocks, boxNodes));
        CBody* hull = createItem<CBody>(source, ITEM_TYPE_BODY, "hull");
        CBody* pod = createItem<CBody>(source, ITEM_TYPE_BODY, "pod");
        CZone* wing = zoneOnBlock(source, "wing", grid, 0, blocks[0]);
        CZone* tail = zoneOnBlock(source, "tail", grid, 1, blocks[1]);
        hull->addChild(wing->getItemId(), false);
        pod->addChild(tail->getItemId(), false);
        // The first condition of the wing gets id 1 and keeps the sub-type it was made with. The
        // list of expected differences refers to it as "wing/pack/BC.1", so it must stay the
        // first.
        QVERIFY(wing->createBC(FACE_KMIN, NUBRA_BC_WALL, false) > 0);
        auto* stores = createItem<CFormation>(source, ITEM_TYPE_FORMATION, "stores");
        stores->addChild(pod->getItemId(), false);
        // A phantom needs its kind as well as its type, so it is made by the case's own
        // createItem, which returns an id.
        const qint64 phantomId = source->createItem(ITEM_TYPE_PHANTOM, PHANTOM_TYPE_CYLINDER, false, -1, -1, 0);
        auto* pylon = dynamic_cast<CPhantom*>(source->getItem(phantomId, 0));
        QVERIFY(pylon);
        pylon->setName(QStringLiteral("pylon"), 0);
        pylon->setSubjectAction(wing->getItemId(), PHANTOM_ACTION_KILL);
        auto* tip = createItem<CVertex>(source, ITEM_TYPE_VERTEX, "tip");
        tip->setXYZ(DVector3D(1.5, -2.0, 0.25));
        auto* overlap = createItem<CForcing>(source, ITEM_TYPE_FORCING, "joint");
        // The two sides meet at the wing's last i plane and the tail's first. The corners follow
        // the block sizes: i = 5 over 4 x 3 nodes, and i = 1 over 3 x 3.
        overlap->setZoneId(0, wing->getItemId(), FACE_IMAX, IVector3D(5, 1, 1), IVector3D(5, 4, 3));
        overlap->setZoneId(1, tail->getItemId(), FACE_IMIN, IVector3D(1, 1, 1), IVector3D(1, 3, 3));
        overlap->setLogi(3);

        // A third zone on a single-block, big-endian C grid (no record
        // marks), as other programs write them.
        REQUIRE_TEST_DATA("plot3d/bluntfinxyz.bin");
        const QString fin = run + "/bluntfin.xyz";
        QVERIFY(QFile::copy(peers::testDataDir() + "/plot3d/bluntfinxyz.bin", fin));
        CZone* fan = zoneOnBlock(source, "fin", fin, 0, IVector3D(40, 32, 32));
        pod->addChild(fan->getItemId(), false);
        // Every boundary-condition type, with sub-types of several.
        struct SCondition
        {
            CZone* zone;
            Face_e face;
            NubraBCType_e type;
            qint64 subType;
        };
        // Ids follow the order of this list within each zone. The intake is the tail's second
        // condition, and the expected differences name it as "tail/pack/BC.2", so moving it breaks
        // that pattern. A sub-type of -1 keeps what createBC chose.
        for (const SCondition& c : {SCondition{wing, FACE_JMIN, NUBRA_BC_AXIS, -1},
                                    SCondition{wing, FACE_JMAX, NUBRA_BC_SYMMETRY, -1},
                                    SCondition{wing, FACE_KMAX, NUBRA_BC_FARFIELD, 9},
                                    SCondition{tail, FACE_JMIN, NUBRA_BC_EMESH, 0},
                                    SCondition{tail, FACE_KMAX, NUBRA_BC_INTAKE, -1},
                                    SCondition{fan, FACE_IMIN, NUBRA_BC_PERIODIC, -1},
                                    SCondition{fan, FACE_KMIN, NUBRA_BC_OMESH, -1},
                                    SCondition{fan, FACE_JMIN, NUBRA_BC_WALL, 0},
                                    SCondition{fan, FACE_JMAX, NUBRA_BC_FARFIELD, 1}}) {
            const qint64 bc = c.zone->createBC(c.face, c.type, false);
            QVERIFY(bc > 0);
            if (c.subType >= 0)
                c.zone->setBCSubType(bc, c.subType);
        }
        // An envelope of the wing that takes the tail.
        const qint64 envelope = wing->createEnvelope(IVector3D(2, 1, 1), IVector3D(4, 3, 2), false);
        wing->addEnvelopeSubject(envelope, tail->getItemId());
        // The other four phantom kinds: an ellipse that revives, an
        // ellipsoid shape with initial values, a region and a fan.
        auto phantom = [&](qint64 kind, const char* name) {
            auto* made = dynamic_cast<CPhantom*>(
                source->getItem(source->createItem(ITEM_TYPE_PHANTOM, kind, false, -1, -1, 0), 0));
            if (made)
                made->setName(QLatin1String(name), 0);
            return made;
        };
        auto* lens = dynamic_cast<CEllipsePhantom*>(phantom(PHANTOM_TYPE_ELLIPSE, "lens"));
        QVERIFY(lens);
        lens->setA1(DVector3D(0.0, 0.0, 0.0));
        lens->setA2(DVector3D(2.0, 0.0, 0.0));
        lens->setB(0.75);
        lens->setSpan(3.0);
        lens->setSubjectAction(tail->getItemId(), PHANTOM_ACTION_REVIVE);
        auto* blob = dynamic_cast<CEllipsoidPhantom*>(phantom(PHANTOM_TYPE_ELLIPSOID, "blob"));
        QVERIFY(blob);
        blob->setA1(DVector3D(1.0, 1.0, 1.0));
        blob->setA2(DVector3D(1.0, 3.0, 1.0));
        blob->setB(0.5);
        // As a shape the phantom carries initial values instead of an action on a zone, so it is
        // the one phantom here without a subject.
        blob->setIsShape(true);
        blob->setInitialValue(QStringLiteral("Pressure"), 95000.0);
        blob->setInitialValue(QStringLiteral("Temperature"), 310.0);
        auto* box = dynamic_cast<CRegionPhantom*>(phantom(PHANTOM_TYPE_REGION, "box"));
        QVERIFY(box);
        box->setStartPoint(DVector3D(-1.0, 0.5, -2.0));
        box->setEndPoint(DVector3D(4.0, 2.5, 2.0));
        box->setIsExternal(true);
        box->setSubjectAction(fan->getItemId(), PHANTOM_ACTION_KILL);
        auto* vane = dynamic_cast<CFanPhantom*>(phantom(PHANTOM_TYPE_FAN, "vane"));
        QVERIFY(vane);
        vane->setPointList({DVector3D(0.0, 0.0, 0.0), DVector3D(1.0, 0.0, 0.0), DVector3D(1.0, 1.0, 0.0),
                            DVector3D(0.0, 1.0, 0.0)});
        vane->setSpan(2.0);
        vane->setSubjectAction(wing->getItemId(), PHANTOM_ACTION_KILL);

        CSolver& solver = source->getSolver();
        // Each value differs from the one given beside it, so a setting that is lost or reset on
        // its way through export, echo and import shows up as a difference between the two dumps.
        solver.setParameter("Steps.Iterations", 1000LL, 500LL);
        solver.setCFLList(0, {{GROWTH_LINEAR, 100, 10.0}, {GROWTH_EXPONENTIAL, 201, 50.0}});
        solver.setParameter("CFL.InitialMFCFL", 0.5, 1.0);
        solver.setParameter("Steps.UseNSResDrop", true, false);
        solver.setParameter("Steps.NSResDrop", 8.0, 6.0);
        solver.setParameter("Steps.SaveEvery", 50LL, 100LL);
        solver.setParameter("Steps.BackupAmount", 3LL, 1LL);
        solver.setChimeraSave(run + "/chimera");
        solver.setParameter("Flow.Mach", 0.85, 0.4);
        solver.setParameter("Flow.Pressure", 90000.0, 101325.0);
        solver.setParameter("Reference.RefArea", 2.5, CSolver::kNotSet);
        solver.setDynamicPressureVelocity(DVector3D(10.0, 0.0, 0.0));
        solver.setParameter("Flow.Gamma", 1.3, 1.4);
        solver.setParameter("Flow.R", 296.8, 287.22);
        solver.setParameter("Numerical.MultigridLevel", 3LL, 1LL);
        solver.setParameter("Numerical.MultigridFineToCoarseIterations", 1LL, 2LL);
        solver.setParameter("Numerical.MultigridCoarsestIterations", 8LL, 6LL);
        solver.setParameter("Numerical.MultigridCoarseToFineIterations", 2LL, 3LL);
        solver.setParameter("Numerical.DeltaQMom", 0.8, 1.0);
        solver.setLimiter(3);
        solver.setParameter("Chimera.MinInterpPoints", 2LL, 0LL);
        solver.setParameter("Chimera.SurfaceCut", 2LL, 1LL);

        const QString input = run + "/input";
        // The steps form a chain: the export writes the input file, the script turns that file
        // into a log, and the tool reads the log. The import therefore sees only what the input
        // file carried, never the case built above.
        QVERIFY(source->exportInputFile(input, INPUT_FILE_WHOLE, {}, true, false));

        QProcess echo;
        echo.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/echo_global_log.py"), input,
                    run + "/global.log"});
        QVERIFY(echo.waitForFinished(60000));
        QVERIFY2(echo.exitCode() == 0, echo.readAllStandardError().constData());

        // Both sides as orvel-logdump prints them: the saved case and the
        // imported log.
        QVERIFY(CSimulationFile::save(run + "/round.orvel", source->getId(), MODULE_NUBRA, "Nubra", m_view));
        int exitCode = -1;
        const QJsonObject saved = logdumpTool({"--case", run + "/round.orvel"}, &exitCode);
        QVERIFY(saved.value("result").toBool());
        const QJsonObject imported = logdumpTool({"--import", run + "/global.log"}, &exitCode);
        QVERIFY(imported.value("result").toBool());
        const QMap<QString, QJsonValue> got = flattenCase(imported);
        const QMap<QString, QJsonValue> built = flattenCase(saved);

        // What the two cases may differ in, and why. Each must still occur.
        struct SDifference
        {
            // A pattern for the whole key, not a part of it. The backslashes are doubled for C++,
            // so "\\d" reaches the expression as one digit.
            const char* keys;
            const char* reason;
        };
        const SDifference expected[] = {
            {"item \\d \\w+/pack/#AnalyzeName", "every reader records the name under which the log knows its item"},
            {"item 0 \\w+/pack/#Description", "the zone reader describes each zone by its size"},
            {"item 0 \\w+/pack/Grid\\.RelativeFileName", "a saved case also keeps each grid file's relative name"},
            {"item 0 wing/pack/BC\\.1\\.(BCSubType|IsDistance|WallFunc)",
             "a Default wall goes out as the no-slip word its equation set resolves it to; the log's no-slip "
             "condition is that sub-type, with the distance flag and no wall function"},
            {"item 0 \\w+/pack/BC\\.\\d+\\.(IsDistance|IsEntity|IsForce|WallFunc|Priority)",
             "the zone reader stores the wall flags and the priority of every condition it reads; a condition made "
             "in a case keeps only what was set on it"},
            {"item 0 tail/pack/BC\\.2\\.(BCType|FaceIndex)",
             "the log's conditions have no word for an intake, which the zone reader therefore passes over"},
            {"item 5 0/names", "the log gives a force overlap no name"},
            {"item 6 global(/.*)?", "each log file of the log becomes a log item of the case"},
            {"solver/CFL\\.NeqCFL",
             "both CFL modes are stored on every reading, while the non-equilibrium ramp goes out only for a "
             "non-equilibrium gas"},
            {"solver/Chimera\\.ChimeraSave", "folders go out with a closing '/', which the log echoes"},
            {"solver/Chimera\\.MinimizationPriority", "the chimera reader stores the user-defined priority"},
            {"solver/Turb\\.(FkMethod|SGSLength)",
             "a turbulence model line without SGS and f_k words gives their fallback codes"},
        };
        // Counts the differences each entry accounts for, in the order of the list. An entry that
        // explains nothing any more is found by its zero at the end.
        QVector<int> used(int(std::size(expected)), 0);
        QStringList unexpected;
        // The keys of both sides are joined, so something found only in the built case and
        // something found only in the imported one are both looked at.
        QStringList keys = built.keys() + got.keys();
        keys.removeDuplicates();
        keys.sort();
        for (const QString& key : keys) {
            // The default for an absent key is Undefined, which differs from a stored null. A
            // field the tool did not print was also flattened as Undefined and so equals an absent
            // key.
            if (built.value(key, QJsonValue::Undefined) == got.value(key, QJsonValue::Undefined))
                continue;
            int match = -1;
            // The first entry that matches takes the difference. The narrow one for the wing's
            // wall stands ahead of the general one for all zones, so its flags are counted there.
            for (int e = 0; e < int(std::size(expected)) && match < 0; ++e)
                if (QRegularExpression(QRegularExpression::anchoredPattern(expected[e].keys)).match(key).hasMatch())
                    match = e;
            if (match < 0)
                unexpected << QStringLiteral("%1: built %2, imported %3")
                                  .arg(key, QString::fromUtf8(QJsonDocument(QJsonArray{built.value(key)}).toJson(
                                                QJsonDocument::Compact)),
                                       QString::fromUtf8(QJsonDocument(QJsonArray{got.value(key)}).toJson(
                                           QJsonDocument::Compact)));
            else
                ++used[match];
        }
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join('\n')));
        // Each listed difference must occur at least once. When a change makes a reader agree with
        // the built case, the entry has to go, or it would go on hiding a later fault under the
        // same key.
        for (int e = 0; e < int(std::size(expected)); ++e)
            QVERIFY2(used.at(e) > 0, expected[e].keys);
    }

    void logdumpOverFixtures_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<bool>("importing");
        // The same log is read in both modes where they differ, and each mode has its own expected
        // file. A new row needs such a file beside the log.
        QTest::newRow("zones, import") << "zones.log" << true;
        QTest::newRow("zones, analysis") << "zones.log" << false;
        QTest::newRow("no zone section") << "nozones.log" << true;
        QTest::newRow("conditions") << "conditions.log" << true;
        QTest::newRow("items, import") << "items.log" << true;
        QTest::newRow("items, analysis") << "items.log" << false;
        QTest::newRow("phantoms") << "phantoms.log" << true;
        QTest::newRow("settings of the last of three executions") << "settings.log" << true;
    }

    void logdumpOverFixtures()
    {
        QFETCH(QString, log);
        QFETCH(bool, importing);
        // The row's name makes a folder of its own, with blanks replaced: "no zone section"
        // becomes "fixture-no_zone_section/". Log and grid are copied there, so that the log's
        // relative grid names are found beside it.
        const QString run = m_base + "fixture-" + QString(QTest::currentDataTag()).replace(' ', '_') + '/';
        QVERIFY(QDir().mkpath(run));
        QVERIFY(QFile::copy(fixture(log), run + "global.log"));
        QVERIFY(QFile::copy(m_base + "grid.x", run + "grid.x"));
        QStringList arguments;
        if (importing)
            arguments << "--import";
        int exitCode = -1;
        const QJsonDocument got(logdumpTool(arguments << run + "global.log", &exitCode));
        QVERIFY(!got.object().isEmpty());
        // The expected file is named after the log and the mode, so "zones.log" goes with
        // "zones.import.json" or "zones.analysis.json".
        QFile expectedFile(fixture(QFileInfo(log).completeBaseName() + (importing ? ".import.json" : ".analysis.json")));
        QVERIFY2(expectedFile.open(QIODevice::ReadOnly), qPrintable(expectedFile.fileName()));
        const QJsonDocument expected = QJsonDocument::fromJson(expectedFile.readAll());
        if (got != expected) {
            // The temporary folder is removed when the test program ends, so the whole dump is
            // also printed with the failure and can be compared from the test's output.
            writeText(m_base + "last.json", QString::fromUtf8(got.toJson()));
            QFAIL(qPrintable("differs from " + expectedFile.fileName() + ", got " + m_base + "last.json:\n"
                             + QString::fromUtf8(got.toJson())));
        }
        // The exit code must say the same as the dump's "result", 0 for true and 1 for false. A
        // script that calls the tool can then rely on the code without reading the JSON.
        QCOMPARE(exitCode, got.object().value("result").toBool() ? 0 : 1);
    }
};

} // namespace tst_globallogzones

using tst_globallogzones::TestGlobalLogZones;

// The macro needs the class under its plain name, hence the using declaration above. Because the
// class with Q_OBJECT is defined in a .cpp file, its moc output has to be included here, after the
// definition.
QTEST_MAIN(TestGlobalLogZones)
#include "tst_globallogzones.moc"
