// What a Nubra case reads from a run's global log besides the case itself:
// the log items of the "###### Out ######" section, the items'
// transformation blocks (composed matrices against numpy), and the small
// helpers of the log reader.
#include "modules/nubra/items/body.h"
#include "modules/nubra/items/formation.h"
#include "modules/nubra/items/logitem.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/items/vertex.h"
#include "support/nubracase.h"
#include "support/peers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <cmath>
#include <limits>

namespace tst_globallogitems {

using namespace nubracase;

// The folder is fixed at compile time by joining string literals, so name is relative to the
// globallog fixtures and has to carry its extension, as in "transforms.log".
QString fixture(const QString& name)
{
    return QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/fixtures/globallog/") + name;
}

// A file that cannot be opened and an empty file both give an empty list. A caller whose
// expectation would also hold for an empty log has to check for that itself, as logItems() does.
QStringList readLines(const QString& path)
{
    QStringList lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream stream(&file);
    while (!stream.atEnd())
        lines << stream.readLine();
    return lines;
}

// The result of mkpath() is not looked at, because a missing folder makes the open fail and the
// function return false. The written size is compared with the UTF-8 byte count, which for text
// beyond ASCII is larger than the QString's length.
bool writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Text) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Makes a folder the current directory, as the log import does, and goes
// back to the previous one when the test function ends, however it ends.
class CCurrentDirectory
{
public:
    // The initializer stores the old path before the body changes it. The folder has to exist
    // already, since QDir::setCurrent() fails on a missing one and its result is dropped here.
    explicit CCurrentDirectory(const QString& path) : m_previous(QDir::currentPath()) { QDir::setCurrent(path); }
    // A failing QCOMPARE or QVERIFY returns from the test function, and the destructor runs on
    // that path too, so the next row does not start in this row's folder.
    ~CCurrentDirectory() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

// One line per item: analysis name, name, log name, file (the run folder
// written "$RUN/", "-" for none), "LogEvery" as stored (-7 for not stored),
// scope ids and parameter names.
QString describe(QVector<CLogItem*> items, const QString& run)
{
    QStringList out;
    for (CLogItem* item : items) {
        QString file = item->getFileName();
        // The run folder lies in a temporary directory whose name differs between test runs, so it
        // is cut out of the text. run has to end in "/": ".../run/" and ".../run/forces.log" then
        // give "$RUN/forces.log".
        if (file.startsWith(run))
            file = QStringLiteral("$RUN/") + file.mid(run.size());
        QStringList scopes;
        for (qint64 scope : item->getScopeIdList())
            scopes << QString::number(scope);
        // arg() fills the lowest free place numbers first: the four strings take %1 to %4, the
        // frequency %5, the two joined lists %6 and %7. A missing "LogEvery" reads as the fallback
        // -7 and so differs from a stored 0.
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(item->getAnalyzeName(), item->getName(0), item->getLogName(),
                        file.isEmpty() ? QStringLiteral("-") : file)
                   .arg(item->getParameterInt(QStringLiteral("LogEvery"), -7))
                   .arg(scopes.join(QLatin1Char(',')), item->getLogParameterList().join(QLatin1Char(',')));
    }
    // No items give an empty string, which is what the row without an output section expects.
    return out.join(QLatin1Char('\n'));
}

// A step list for compose_transforms.py: "T x y z", "S x y z", "R" and nine
// rotation entries, separated by ";".
struct STransformCase
{
    // The row name shows up in both tests that walk the table. kind and name are what the lookup
    // is asked for in the fixture log.
    const char* row;
    const char* kind;
    const char* name;
    // The steps apply from left to right, and an empty string means that the transform has to be
    // the identity.
    const char* steps;
    // When false, point and mapped are placeholders and no mapping is checked; the composed matrix
    // is still compared with numpy.
    bool hasPoint;
    DVector3D point;
    DVector3D mapped;
    // The expected I, J and K flags, 0 or 1 each. They are flags and not counts: a J conversion
    // given twice still reads as 1.
    IVector3D convert;
};

// Every row is looked up in the one fixture transforms.log, so a change of that file can touch
// several rows. Order matters in the steps: the origin under "T 1 2 3;S 2 2 2" goes to (1, 2, 3)
// and then to (2, 4, 6), while the reversed steps leave it at (1, 2, 3).
const STransformCase kTransformCases[] = {
    {"offset then scale", "zone", "wing", "T 1 2 3;S 2 2 2", true, {0, 0, 0}, {2, 4, 6}, {0, 0, 0}},
    {"scale then offset", "zone", "wing2", "S 2 2 2;T 1 2 3", true, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}},
    {"rotation rows on lines 0, 3 and 6", "body", "canard", "R 0 -1 0 1 0 0 0 0 1", true, {1, 0, 0}, {0, 1, 0},
     {0, 0, 0}},
    {"rotate among the last six lines ignored", "formation", "late", "T 1 0 0", true, {0, 0, 0}, {1, 0, 0},
     {0, 0, 0}},
    {"two blanks in a row drop the rotation, the walk goes on at the next line", "body", "twoblanks", "S 3 3 3",
     true, {1, 1, 1}, {3, 3, 3}, {0, 0, 0}},
    {"leading blank in row 1 drops the rotation and skips to four lines below", "body", "leadingblank", "T 0 0 7",
     true, {1, 0, 0}, {1, 0, 7}, {0, 0, 0}},
    {"a fourth offset piece, two scale pieces, no brackets: nothing", "zone", "fourpieces", "", true, {1, 2, 3},
     {1, 2, 3}, {0, 0, 0}},
    {"a prefix of a name finds no block", "zone", "win", "", true, {1, 2, 3}, {1, 2, 3}, {0, 0, 0}},
    {"an unknown kind finds no block", "vertex", "wing", "", true, {1, 2, 3}, {1, 2, 3}, {0, 0, 0}},
    {"convert J twice and convert I", "zone", "conv", "", false, {}, {}, {1, 1, 0}},
    {"convert I and convert K on one line set I", "zone", "both", "", false, {}, {}, {1, 0, 0}},
    {"a later header carrying convert K stays in the block", "zone", "joined", "", true, {0, 0, 0}, {0, 0, 0},
     {0, 1, 1}},
    {"the block after it is its own", "zone", "third", "T 9 9 9", true, {0, 0, 0}, {9, 9, 9}, {0, 0, 0}},
    {"nan and inf in offsets and scales add nothing", "zone", "notfinite", "T 1 1 1", true, {0, 0, 0}, {1, 1, 1},
     {0, 0, 0}},
    {"-inf in a rotation row drops the rotation", "body", "infrow", "", true, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}},
    {"nan in row 0 or inf in row 2 drops the rotation", "body", "nanrow", "S 2 2 2;T 0 0 1", true, {1, 1, 1},
     {2, 2, 3}, {0, 0, 0}},
    {"a scale or rotation whose product overflows adds nothing", "zone", "overflow", "S 1e300 1e300 1e300;T 1 0 0",
     true, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
    {"offsets, two rotations and scales composed in their order", "formation", "composed",
     "T 0.1 -2.5 0.003;R 0.36 0.48 -0.8 -0.8 0.6 0 0.48 0.64 0.6;T 1.5 0.25 -2;S 1.5 0.25 -2;"
     "R 0.70710678118654757 -0.70710678118654746 0 0.70710678118654746 0.70710678118654757 0 0 0 1;"
     "S 1e-3 1e3 7",
     false, {}, {}, {0, 0, 1}},
};

QString text(const DVector3D& v) { return QStringLiteral("(%1, %2, %3)").arg(v.x).arg(v.y).arg(v.z); }

// Each data row builds its own simulation under a new view id, and cleanup() removes the views
// afterwards, so no row sees the items or log lines of another. What the rows share is the
// temporary folder, the counter and the extracted name lists.
class TestGlobalLogItems : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other functions and skips them when it fails. The lists
    // are cleared and the paths set before ExtractLogData(), so the names come from the default
    // resources and not from an earlier extraction.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The log parameter names of the compiled-in help texts.
        clearExtractedNubraLists();
        setNubraResourcePaths(defaultNubraResourcePaths());
        ExtractLogData();
        // ITIME, RESMF and FX are the names that the expected rows contain. If the help texts
        // lacked one, the failure would show here under that name and not as a puzzling difference
        // in a log row.
        const QStringList& known = getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO);
        for (const char* name : {"ITIME", "RESMF", "FX"})
            QVERIFY2(known.contains(QLatin1String(name)), name);
        QVERIFY(!known.contains(QStringLiteral("NOSUCH")));
    }
    // Runs after each test function and after each data row, also when the row failed halfway.
    void cleanup()
    {
        // The ids are held in a list of their own, so removing views inside the loop does not
        // change the list being walked.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 view : views)
            SimulationManager()->removeView(view);
    }

    // ---- Log definitions ----------------------------------------------------

    void logItems_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<bool>("emptyNamedItem");
        QTest::addColumn<QString>("expected");
        // Items before the import: fin (1) and an unnamed vertex (2); created
        // by it: wing (3), tail (4) and, in some rows, an unnamed formation (5).
        const QString logs = QStringLiteral(
            "convergence|convergence|convergence|$RUN/convergence.log|0|-1,-2,-3,-4,-5,3,4|"
            "ITIME,RESMF,RESMF,FX,FX,FX,FX\n"
            "forces|forces|forces|$RUN/forces.log|1|3,4|FX,FX\n"
            "cycles|cycles|cycles|$RUN/cycles.log|-7|-1|ITIME\n"
            "forces|forces|forces|$RUN/forces.log|0||");
        QTest::newRow("scope words, imported names, skipped entries, one name twice, per.cycle not stored")
            << "logs.log" << false << logs;
        // The extra item takes id 5, and the expected text stays the same: it must neither shift
        // the ids 3 and 4 nor appear as a scope.
        QTest::newRow("the same with an unnamed imported item") << "logs.log" << true << logs;
        // Only "first" comes out, and it holds ITIME, RESMF and FX together with their three
        // scopes, although some of these columns stand below the entries that were dropped.
        QTest::newRow("an unknown or missing frequency: no item, its columns go to the previous log")
            << "logs_unknown_frequency.log" << false << "first|first|first|$RUN/first.log|0|-1,-2,3|ITIME,RESMF,FX";
        QTest::newRow("items after another keyword or an empty line add nothing")
            << "logs_after_other_keyword.log" << false
            << "first|first|first|$RUN/first.log|0||\n"
               "second|second|second|$RUN/second.log|1||\n"
               "third|third|third|$RUN/third.log|1|-1|ITIME";
        QTest::newRow("no scope: skipped without an unnamed imported item")
            << "logs_without_scope.log" << false << "residuals|residuals|residuals|$RUN/residuals.log|0|-1|ITIME";
        // Scopes and parameters stay paired by position: 5,-1,5 belongs to RESMF,ITIME,FX. In the
        // row before, without item 5, RESMF and FX have nothing to refer to and only ITIME with -1
        // is left.
        QTest::newRow("no scope: the first unnamed imported item")
            << "logs_without_scope.log" << true
            << "residuals|residuals|residuals|$RUN/residuals.log|0|5,-1,5|RESMF,ITIME,FX";
        QTest::newRow("no output section: no item") << "logs_no_section.log" << true << QString();
    }
    void logItems()
    {
        QFETCH(QString, log);
        QFETCH(bool, emptyNamedItem);
        QFETCH(QString, expected);
        CNubraSimulation* simulation = registeredCase(++m_view);
        createItem<CZone>(simulation, ITEM_TYPE_ZONE, "fin")->setAnalyzeName("fin");
        // This vertex gets no analysis name and is older than the import. The rows without a scope
        // show that it is never taken as the unnamed item: id 2 appears in no expected text.
        createItem<CVertex>(simulation, ITEM_TYPE_VERTEX, "old");
        // generateItemId() answers 3 here, so the offset becomes 2 and the items with higher ids
        // count as imported. This has to stand between the two groups of items.
        simulation->setItemIdOffset(simulation->generateItemId() - 1);
        createItem<CZone>(simulation, ITEM_TYPE_ZONE, "wing")->setAnalyzeName("wing");
        createItem<CBody>(simulation, ITEM_TYPE_BODY, "tail")->setAnalyzeName("tail");
        if (emptyNamedItem)
            createItem<CFormation>(simulation, ITEM_TYPE_FORMATION, "unnamed");
        // The expected rows contain literal ids, so the numbering is checked first: fin 1, old 2,
        // wing 3, tail 4 and, if asked for, the formation 5.
        QCOMPARE(simulation->getItemIdList(-1).last(), emptyNamedItem ? qint64(5) : qint64(4));

        // The view id makes the folder unique for each row. The slash at the end is needed by
        // describe().
        const QString run = m_dir.filePath(QStringLiteral("logItems/%1/run/").arg(m_view));
        QVERIFY(QDir().mkpath(run));
        const QStringList lines = readLines(fixture(log));
        // Without this check a fixture that cannot be read would pass the row that expects no
        // item.
        QVERIFY(!lines.isEmpty());
        simulation->setGlobalLogLineList(lines);
        const qint64 itemCount = simulation->getItemCount();
        CCurrentDirectory current(run);
        // The caller owns the returned items. They carry id -1 and are not in the simulation,
        // whose item count is compared before and after.
        const QVector<CLogItem*> items = simulation->extractLogItemList();
        const QString got = describe(items, run);
        // The result is gathered in a flag and checked after qDeleteAll(), because a failing
        // QVERIFY inside the loop would return and leak the items. The text in got is taken before
        // the deletion for the same reason.
        bool unregistered = true;
        for (CLogItem* item : items)
            unregistered = unregistered && item->getItemId() == -1 && item->getItemType() == ITEM_TYPE_LOG;
        qDeleteAll(items);
        QCOMPARE(got, expected);
        QVERIFY(unregistered);
        QCOMPARE(simulation->getItemCount(), itemCount);
        QCOMPARE(simulation->getGlobalLogLineList(), lines);
    }

    // A log name that climbs out of the run folder gets no file, so no other
    // "*.log" is read as its table; the item keeps everything else.
    void logNamesLeavingTheRunFolder()
    {
        // The run folder lies two levels below top, so that "../x" and "../../x" both lead to
        // places inside the temporary directory where an x.log is written.
        const QString top = m_dir.filePath(QStringLiteral("outside"));
        const QString run = top + QStringLiteral("/case/run/");
        // Five header lines and one data row, so a table that is read gives exactly one sample.
        const QString table = QStringLiteral("#!\n# Iter\n#\n#\n# -----\n  1    \n");
        QVERIFY(writeText(top + QStringLiteral("/x.log"), table));
        QVERIFY(writeText(top + QStringLiteral("/case/x.log"), table));
        QVERIFY(writeText(run + QStringLiteral("sub/x.log"), table));
        QVERIFY(writeText(run + QStringLiteral("x.log"), table));
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->setGlobalLogLineList(readLines(fixture(QStringLiteral("logs_outside.log"))));
        CCurrentDirectory current(run);
        const QVector<CLogItem*> items = simulation->extractLogItemList();
        const QString got = describe(items, run);
        QStringList tables;
        for (CLogItem* item : items) {
            // An item without a file has to come back unread with 0 samples, even though a fitting
            // x.log exists where its name points. "plain" has a file name inside the run folder,
            // but no such file was written, so it is unread as well.
            const bool read = item->readLogFile();
            tables << QStringLiteral("%1:%2").arg(read ? "read" : "unread").arg(item->getLogSampleCount());
        }
        qDeleteAll(items);
        // "a/../../x" begins with a subfolder and still ends one level above the run folder, so it
        // gets "-". "sub/../x" also contains "..", but ends at x.log in the run folder and keeps
        // its path as written.
        QCOMPARE(got, QStringLiteral("../../x|../../x|../../x|-|0|-1|ITIME\n"
                                     "a/../../x|a/../../x|a/../../x|-|1|-2|RESMF\n"
                                     "../x|../x|../x|-|0|-1|ITIME\n"
                                     "sub/x|sub/x|sub/x|$RUN/sub/x.log|0|-1|ITIME\n"
                                     "sub/../x|sub/../x|sub/../x|$RUN/sub/../x.log|-7||\n"
                                     "plain|plain|plain|$RUN/plain.log|0||"));
        QCOMPARE(tables.join(' '), QStringLiteral("unread:0 unread:0 unread:0 read:1 read:1 unread:0"));
    }

    // ---- Transformations and conversions -------------------------------------

    void transforms_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("identity");
        QTest::addColumn<bool>("hasPoint");
        QTest::addColumn<DVector3D>("point");
        QTest::addColumn<DVector3D>("mapped");
        QTest::addColumn<IVector3D>("convert");
        // The identity column is derived from the steps, so the expectation here and the input for
        // numpy cannot drift apart.
        for (const STransformCase& c : kTransformCases)
            QTest::newRow(c.row) << QString(c.kind) << QString(c.name) << (QString(c.steps).isEmpty())
                                 << c.hasPoint << c.point << c.mapped << c.convert;
    }
    void transforms()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(bool, identity);
        QFETCH(bool, hasPoint);
        QFETCH(DVector3D, point);
        QFETCH(DVector3D, mapped);
        QFETCH(IVector3D, convert);
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->setGlobalLogLineList(readLines(fixture(QStringLiteral("transforms.log"))));
        // The transform carries its matrix twice. The GL copy is stored column after column, so
        // entry (r, c) sits at 4 * c + r: the entry in row 0 and column 3 is number 12.
        const CTransform transform = simulation->getItemTransform(kind, name);
        // The flag and the matrix are checked separately, since a caller may skip the matrix on
        // the word of the flag alone.
        QCOMPARE(transform.m_bIdentity, identity);
        QCOMPARE(transform.m_matrix.isIdentity(), identity);
        if (hasPoint) {
            const DVector3D got = transform.m_matrix.Map(point);
            QVERIFY2((got - mapped).length() < 1e-12, qPrintable(text(got) + " != " + text(mapped)));
        }
        QCOMPARE(simulation->getItemConvert(kind, name), convert);
        // The copies for the GL matrix stack follow the matrix.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                QCOMPARE(transform.m_glMatrix[4 * c + r], transform.m_matrix(r, c));
    }

    // Each case's matrix against numpy's product of the same steps.
    void composedMatricesAgainstNumpy()
    {
        REQUIRE_PEER(peers::pythonHas({QStringLiteral("numpy")}), "numpy for /usr/bin/python3");
        QStringList input;
        // A case without steps sends an empty line, and the script has to answer it with a row of
        // its own, because row k is later matched with case k.
        for (const STransformCase& c : kTransformCases)
            input << QString(c.steps);
        QProcess numpy;
        numpy.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/compose_transforms.py")});
        QVERIFY(numpy.waitForStarted());
        numpy.write((input.join('\n') + '\n').toUtf8());
        // Closing the channel gives the script the end of its input. A script that reads until
        // then would otherwise keep waiting until the limit of 60 seconds.
        numpy.closeWriteChannel();
        QVERIFY(numpy.waitForFinished(60000));
        QVERIFY2(numpy.exitCode() == 0, numpy.readAllStandardError().constData());
        // The output's last newline leaves an empty piece, which is skipped here. An empty row in
        // the middle would vanish as well, and the comparison of the counts below would catch it.
        const QStringList rows = QString::fromUtf8(numpy.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), input.size());
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->setGlobalLogLineList(readLines(fixture(QStringLiteral("transforms.log"))));
        int k = 0;
        for (const STransformCase& c : kTransformCases) {
            const QStringList values = rows.at(k++).split(' ');
            QCOMPARE(values.size(), 16);
            const CTransform transform = simulation->getItemTransform(c.kind, c.name);
            for (int e = 0; e < 16; ++e) {
                const double expected = values.at(e).toDouble();
                // The tolerance is relative for large entries and absolute for small ones: an
                // expected 1000 may be off by 1e-9, an expected 0.001 by 1e-12. The entries are
                // compared in the storage order of m, so the script has to print them in that
                // order.
                QVERIFY2(std::abs(transform.m_matrix.m[e] - expected) <= 1e-12 * std::max(1.0, std::abs(expected)),
                         qPrintable(QStringLiteral("%1, entry %2: %3, numpy %4")
                                        .arg(c.row)
                                        .arg(e)
                                        .arg(transform.m_matrix.m[e], 0, 'g', 17)
                                        .arg(expected, 0, 'g', 17)));
            }
        }
    }

    // ---- Helpers ----------------------------------------------------------------

    void ijkText_data()
    {
        QTest::addColumn<IVector3D>("ijk");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mixed signs") << IVector3D(1, 20, -3) << "1 20 -3";
        QTest::newRow("zeros") << IVector3D(0, 0, 0) << "0 0 0";
        // These values show that no digit is lost on the way: a double cannot hold
        // 9223372036854775807 and would round it up by one.
        QTest::newRow("64-bit limits written in full")
            << IVector3D(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), -1)
            << "9223372036854775807 -9223372036854775808 -1";
    }
    void ijkText()
    {
        QFETCH(IVector3D, ijk);
        QFETCH(QString, expected);
        QCOMPARE(IVector3DToString(ijk), expected);
    }

    void clearBCComponentFractions()
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        CZone* zone = createItem<CZone>(simulation, ITEM_TYPE_ZONE, "wing");
        // In the key the first number is the condition and the second the component. Condition 12
        // begins with the digit 1, so clearing condition 1 by a bare prefix of the key would
        // wrongly take it along.
        zone->setParameter(QStringLiteral("BCComp.1.0.Data"), 0.25, -1.0);
        zone->setParameter(QStringLiteral("BCComp.1.3.Data"), 0.75, -1.0);
        zone->setParameter(QStringLiteral("BCComp.12.0.Data"), 0.5, -1.0);
        zone->setParameter(QStringLiteral("BCComp.2.4.Data"), 1.0, -1.0);
        // The whole zone is compared as bytes, so clearing a condition without fractions may not
        // leave any trace.
        const QByteArray before = zone->saveToByteArray();
        zone->clearBCComponentFractions(3); // a condition without fractions
        QCOMPARE(zone->saveToByteArray(), before);
        zone->clearBCComponentFractions(1);
        // The vectors are compared in order, so 12 has to come before 2.
        QCOMPARE(zone->getSubParameterIdList(QStringLiteral("BCComp")), (QVector<long long>{12, 2}));
        QCOMPARE(zone->getBCComponentFraction(12, 0), 0.5);
        QCOMPARE(zone->getBCComponentFraction(2, 4), 1.0);
        // Only the loss of the old values is checked; what a missing fraction reads as is left
        // open.
        QVERIFY(zone->getBCComponentFraction(1, 0) != 0.25);
        QVERIFY(zone->getBCComponentFraction(1, 3) != 0.75);
    }

private:
    // Holds the run folders of all rows and is deleted with its content when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // Incremented before each use, so the first view id is 1 and no id comes twice in one run.
    qint64 m_view = 0;
};

} // namespace tst_globallogitems

using tst_globallogitems::TestGlobalLogItems;

QTEST_MAIN(TestGlobalLogItems)
#include "tst_globallogitems.moc"
