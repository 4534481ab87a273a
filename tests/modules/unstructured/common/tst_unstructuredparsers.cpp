// The readers of the Selka and Dravo help texts and of the species database:
// small help texts and databases written per case (the grammar's edge lines,
// repeated runs, missing files) and the resources compiled into the program.
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "modules/unstructured/selka/selkavocabulary.h"
#include "modules/unstructured/common/unstructuredparsers.h"
#include "simulation/support/recordingdocumentgui.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Points the readers' global resource paths at files written into one temporary folder, runs the
// extractors, and compares the global lists they fill with expected ones. Help lists are flattened
// to strings first, so a single comparison covers names, descriptions, scopes and order. Lists and
// paths outlive a test function, so each test starts from cleared lists and ends with the default
// paths restored; a recording interface captures what the user would be told. The order of kAir
// matters: the position lists checked below index into it, 0 to 4 for five species and 0 to 10 for
// eleven.
const QStringList kAir = {"N2", "O2", "NO", "N", "O", "N2+", "O2+", "NO+", "N+", "O+", "e"};

// Every entry of one solver's parameter lists as "kind scope name|description",
// plot, log and table lists in scope order; a names list and its description
// list of different lengths shows as a line of its own.
template <class NamesOf, class DescriptionsOf>
void dumpKind(QStringList& lines, const char* kind, int scopes, NamesOf names, DescriptionsOf descriptions)
{
    for (int scope = 0; scope < scopes; ++scope) {
        const QStringList& n = names(scope);
        const QStringList& d = descriptions(scope);
        // A mismatch becomes a line of its own rather than a failed check here, so it appears in
        // the caller's comparison, where no expected list holds such a line.
        if (n.size() != d.size()) {
            lines.append(QStringLiteral("%1 %2 names and descriptions differ in length").arg(kind).arg(scope));
        }
        // The shorter length bounds the loop: with 3 names and 2 descriptions, two pairs are
        // listed after the mismatch line and at() stays in range.
        for (int k = 0; k < qMin(n.size(), d.size()); ++k) {
            // Name and description go in through one two-argument arg() call, so a percent marker
            // inside a name is not replaced by the description.
            lines.append(QStringLiteral("%1 %2 %3|%4").arg(kind).arg(scope).arg(n.at(k), d.at(k)));
        }
    }
}

QStringList selkaLists()
{
    QStringList lines;
    // Selka has five scopes, 0 to 4. Kinds are dumped one after another, so an expected list puts
    // "plot 4 ..." before "log 3 ..." whatever the order in the help text.
    dumpKind(lines, "plot", 5, getSelkaPlotParameterList, getSelkaPlotParameterDescription);
    dumpKind(lines, "log", 5, getSelkaLogParameterList, getSelkaLogParameterDescription);
    dumpKind(lines, "table", 5, getSelkaTableParameterList, getSelkaTableParameterDescription);
    return lines;
}

QStringList dravoLists()
{
    QStringList lines;
    // Dravo has seven scopes, 0 to 6; the same section name can belong to a scope in one solver
    // and to none in the other.
    dumpKind(lines, "plot", 7, getDravoPlotParameterList, getDravoPlotParameterDescription);
    dumpKind(lines, "log", 7, getDravoLogParameterList, getDravoLogParameterDescription);
    dumpKind(lines, "table", 7, getDravoTableParameterList, getDravoTableParameterDescription);
    return lines;
}

} // namespace

class TestUnstructuredParsers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so no row sees lists or
    // messages left by the row before it.
    void init()
    {
        QVERIFY(m_dir.isValid());
        clearExtractedUnstructuredLists();
        IDocumentGui::install(&m_gui);
        m_gui.m_messages.clear();
    }
    // Runs after each row, also after a failed one. Restoring the default paths matters for
    // shippedResources, which sets none itself and must read the compiled-in files.
    void cleanup()
    {
        IDocumentGui::install(nullptr);
        setUnstructuredResourcePaths(defaultUnstructuredResourcePaths());
        clearExtractedUnstructuredLists();
    }

    void helpText_data();
    void helpText();
    void missingHelpText();
    void components_data();
    void components();
    void missingDatabase();
    void shippedResources();

private:
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // Truncate is needed because rows reuse one file name: a shorter text would otherwise keep
        // the tail of the longer one before it. A short write counts as failure too.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
            // QVERIFY holds a bare return and cannot be used in a function that returns a value,
            // so a failed write aborts the whole program.
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

    // One folder serves all tests and its files stay until the end, so the names the missing-file
    // tests use must never be passed to write().
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
};

void TestUnstructuredParsers::helpText_data()
{
    QTest::addColumn<bool>("dravo");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("lists");

    // "[ --bc ]" opens no section, so cp is dropped; "{ -plot }" opens no block in the real
    // [--bc], so cf is dropped. Only cd, under the exact "{-log}", reaches scope 1.
    QTest::newRow("blanks inside brackets or braces match nothing")
        << false
        << QByteArray("[ --bc ]\n{-plot}\n<cp> Pressure coefficient\n"
                      "[--bc]\n{ -plot }\n<cf> Skin friction\n{-log}\n<cd> Drag coefficient\n")
        << QStringList{"log 1 cd|Drag coefficient"};
    // The name ends at the first >, the description at the second, and the blanks around
    // "Iteration" are trimmed.
    QTest::newRow("a second > ends the description")
        << false << QByteArray("[--solve]\n{-log}\n<iter>   Iteration > number > again\n")
        << QStringList{"log 2 iter|Iteration"};
    // The entry is kept with an empty description, which keeps the name and description lists
    // equally long.
    QTest::newRow("line ending after > gives an empty description")
        << false << QByteArray("[--solve]\n{-log}\n<exec.time>\n<iter> Iteration\n")
        << QStringList{"log 2 exec.time|", "log 2 iter|Iteration"};
    // Names are not trimmed, unlike descriptions: " wall.distance " keeps both blanks, hence the
    // two blanks after the 0 in the expected line.
    QTest::newRow("line without > is all name, blanks kept")
        << false << QByteArray("[--uns]\n{-plot}\n<cell volume\n< wall.distance > Distance\n")
        << QStringList{"plot 0 cell volume|", "plot 0  wall.distance |Distance"};
    QTest::newRow("entries before the first block are dropped")
        << false << QByteArray("[--uns]\n<ncells> Cells\n{-plot}\n<partition> Rank\n")
        << QStringList{"plot 0 partition|Rank"};
    // If the block were stored, "table 3 p|Pressure" would follow the plot line; the {-plot} after
    // it must still open normally.
    QTest::newRow("a -table block is read over")
        << false << QByteArray("[ideal.gas.mf.inviscid]\n{-table}\n<p> Pressure\n{-plot}\n<mach> Mach\n")
        << QStringList{"plot 3 mach|Mach"};
    // [--bc] is a known scope but has no block of its own here. Had the plot block stayed open
    // across it, cp would show up as a plot entry.
    QTest::newRow("section in no scope, and a new section closes the block")
        << false
        << QByteArray("[equilibrium.gas.mf]\n{-plot}\n<velocity> Velocity\n"
                      "[--uns]\n{-plot}\n<partition> Rank\n[--bc]\n<cp> Pressure coefficient\n"
                      "[ablation.gas]\n{-log}\n<mdot> Gas flow\n")
        << QStringList{"plot 0 partition|Rank"};
    // Both ideal-gas sections feed scope 3, so the viscous p is a duplicate and is dropped while
    // mu is added. Duplicates count per kind and scope: the log list and scope 4 each keep their
    // own p.
    QTest::newRow("p in two mean-flow sections: one entry, first description")
        << false
        << QByteArray("[ideal.gas.mf.inviscid]\n{-plot}\n<p> Static pressure\n{-log}\n<p> Logged pressure\n"
                      "[ideal.gas.mf.viscous]\n{-plot}\n<p> Viscous pressure\n<mu> Viscosity\n"
                      "[turbulent.kw.sst]\n{-plot}\n<p> Turbulent pressure\n")
        << QStringList{"plot 3 p|Static pressure", "plot 3 mu|Viscosity", "plot 4 p|Turbulent pressure",
                       "log 3 p|Logged pressure"};
    // "{-Log}" matches no block yet ends the open one, otherwise step would join iter in scope 2.
    // "[--UNS]" likewise leaves rank without a scope. The last line has no newline.
    QTest::newRow("comments, indentation, free text, exact case")
        << false
        << QByteArray("# [--uns]\n   [--solve]   \r\n\t{-log}\n   <iter>   Iteration   \r\n# <hidden> No\n"
                      "Free text <not> an entry\n{-Log}\n<step> Step\n[--UNS]\n{-plot}\n<rank> Rank")
        << QStringList{"log 2 iter|Iteration"};
    // The file gives scope 6 before scope 1, but the dump lists log 1 first. The inviscid section,
    // scope 3 for Selka, yields nothing for Dravo.
    QTest::newRow("dravo ablation sections, Selka ones in no scope")
        << true
        << QByteArray("[ablation.gas]\n{-plot}\n<p.gas> Gas pressure\n[ideal.gas.mf.inviscid]\n{-plot}\n<p> P\n"
                      "[ablation.grid.movement]\n{-log}\n<recession> Recession\n[--bc]\n{-log}\n<T.avg> Wall T\n")
        << QStringList{"plot 4 p.gas|Gas pressure", "log 1 T.avg|Wall T", "log 6 recession|Recession"};
}

void TestUnstructuredParsers::helpText()
{
    QFETCH(bool, dravo);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, lists);
    const QString path = write(QStringLiteral("help.txt"), text);
    // Starting from the defaults changes only the path under test.
    SUnstructuredResourcePaths paths = defaultUnstructuredResourcePaths();
    (dravo ? paths.dravoHelpPath : paths.selkaHelpPath) = path;
    setUnstructuredResourcePaths(paths);
    auto run = dravo ? extractDravoData : extractSelkaData;
    run();
    QCOMPARE(dravo ? dravoLists() : selkaLists(), lists);
    // A second run, as at start-up, adds nothing.
    run();
    QCOMPARE(dravo ? dravoLists() : selkaLists(), lists);
    // The other solver's extractor has not run, so anything in its lists would mean that one
    // reader had written into the other's storage.
    QVERIFY((dravo ? selkaLists() : dravoLists()).isEmpty());
    QVERIFY(m_gui.m_messages.isEmpty());
}

// A missing help text is silent and leaves the lists alone, unlike a missing species database,
// which is reported.
void TestUnstructuredParsers::missingHelpText()
{
    // The members are, in order, the Selka help, the Dravo help and the species database.
    setUnstructuredResourcePaths({m_dir.filePath("missing_selka.txt"), m_dir.filePath("missing_dravo.txt"),
                                  defaultUnstructuredResourcePaths().thermoPath});
    extractSelkaData();
    extractDravoData();
    QVERIFY(selkaLists().isEmpty());
    QVERIFY(dravoLists().isEmpty());
    QVERIFY(m_gui.m_messages.isEmpty());

    // Lists already read stay as they are.
    setUnstructuredResourcePaths({write("selka.txt", "[--solve]\n{-log}\n<iter> Iteration\n"),
                                  m_dir.filePath("missing_dravo.txt"), QString()});
    extractSelkaData();
    setUnstructuredResourcePaths({m_dir.filePath("missing_selka.txt"), QString(), QString()});
    extractSelkaData();
    // An extractor that cleared its lists before opening the file would leave this one empty.
    QCOMPARE(selkaLists(), QStringList{"log 2 iter|Iteration"});
    QVERIFY(m_gui.m_messages.isEmpty());
}

void TestUnstructuredParsers::components_data()
{
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<QStringList>("others");
    // The lines under a name start with a blank or a minus sign, which is how the reader tells
    // them from name lines; a data line starting with a digit would break the rows below.
    const QByteArray record = " 2 tpis79 AR  1.00    0.00    0.00    0.00    0.00 0   39.9480000          0.000\n"
                              "    200.000   1000.000 7 -2.0 -1.0  0.0  1.0  2.0  3.0  4.0  0.0         6197.428\n"
                              "-1.000000000D+00 2.500000000D+00 0.000000000D+00 0.000000000D+00 0.000000000D+00\n";
    // END lines are neither names nor the end of reading: the species after each of them must
    // still be found.
    QTest::newRow("END lines in the middle")
        << (QByteArray("Ar                Argon\n") + record + "END PRODUCTS\nC(gr)             Graphite\n" + record
            + "END REACTANTS\nH2O(L)            Water\n" + record)
        << QStringList{"Ar", "C(gr)", "H2O(L)"};
    // The name with a comma is left out, and N2 and e are already among the air species, so only
    // CO2 is added.
    QTest::newRow("name with a comma, second N2, air species")
        << (QByteArray("C3H6,propylene    Propene\n") + record + "N2                Nitrogen again\n" + record
            + "e                 Electron gas\n" + record + "CO2               Carbon dioxide\n" + record)
        << QStringList{"CO2"};
    QTest::newRow("lines starting with a blank or -, empty lines")
        << (QByteArray(" Kr               indented\n-Ne               minus\n\nXe                Xenon\n") + record)
        << QStringList{"Xe"};
    // Here a name runs to the end of its line, and once to the end of the file.
    QTest::newRow("no final newline, name without blank")
        << (QByteArray("CH4\n") + record + "H2O(cr)") << QStringList{"CH4", "H2O(cr)"};
    QTest::newRow("CRLF lines") << QByteArray("Ar  Argon\r\n -1.0\r\nCO  Carbon monoxide\r\n")
                                << QStringList{"Ar", "CO"};
}

void TestUnstructuredParsers::components()
{
    QFETCH(QByteArray, database);
    QFETCH(QStringList, others);
    setUnstructuredResourcePaths({QString(), QString(), write("thermo.inp", database)});
    // Twice, as the Selka and the unstructured CGNS modules do at start-up:
    // the position lists are rebuilt, not doubled.
    ExtractComponents();
    ExtractComponents();
    // The air species come first even when the database does not hold them, as in the first row;
    // database names follow in file order.
    QCOMPARE(getSelkaComponentNameList(), kAir + others);
    // These are positions in the name list, so appending on the second run would give ten entries
    // instead of five.
    QCOMPARE(getSelkaComponent5Species(), (QVector<qint64>{0, 1, 2, 3, 4}));
    QCOMPARE(getSelkaComponent11Species(), (QVector<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QVERIFY(m_gui.m_messages.isEmpty());
}

void TestUnstructuredParsers::missingDatabase()
{
    setUnstructuredResourcePaths({QString(), QString(), m_dir.filePath("missing.inp")});
    ExtractComponents();
    QCOMPARE(m_gui.m_messages, QStringList{"Read Error: Failed to load components"});
    // The air species are missing too: they are added only once the database could be read.
    QVERIFY(getSelkaComponentNameList().isEmpty());
    QVERIFY(getSelkaComponent5Species().isEmpty());
    QVERIFY(getSelkaComponent11Species().isEmpty());

    // Lists already read stay as they were.
    setUnstructuredResourcePaths({QString(), QString(), write("thermo.inp", "CO2  Carbon dioxide\n")});
    ExtractComponents();
    setUnstructuredResourcePaths({QString(), QString(), m_dir.filePath("missing.inp")});
    ExtractComponents();
    QCOMPARE(getSelkaComponentNameList(), kAir + QStringList{"CO2"});
    QCOMPARE(getSelkaComponent5Species().size(), 5);
    QCOMPARE(getSelkaComponent11Species().size(), 11);
    // One message from each failed read; the successful read between them added none.
    QCOMPARE(m_gui.m_messages.size(), 2);

    // Without a user interface the message goes to the log and nothing waits.
    IDocumentGui::install(nullptr);
    // Qt Test fails the function if this exact warning does not arrive, so the line is a check and
    // not just a filter.
    QTest::ignoreMessage(QtWarningMsg, "Read Error: Failed to load components");
    ExtractComponents();
}

void TestUnstructuredParsers::shippedResources()
{
    // Start-up: the Selka module and the unstructured CGNS module each read
    // the Selka resources, the Dravo module its help text.
    for (int run = 0; run < 2; ++run) {
        extractSelkaData();
        ExtractComponents();
    }
    extractDravoData();
    QVERIFY2(m_gui.m_messages.isEmpty(), qPrintable(m_gui.m_messages.join('\n')));

    for (qint64 scope = 0; scope < 5; ++scope) {
        QVERIFY2(!getSelkaPlotParameterList(scope).isEmpty(), qPrintable(QString::number(scope)));
        QVERIFY2(!getSelkaLogParameterList(scope).isEmpty(), qPrintable(QString::number(scope)));
        QVERIFY(getSelkaTableParameterList(scope).isEmpty());
        QStringList names = getSelkaPlotParameterList(scope);
        // removeDuplicates() returns how many entries it removed and changes the list, hence the
        // copy.
        QCOMPARE(names.removeDuplicates(), 0);
    }
    for (qint64 scope = 0; scope < 7; ++scope) {
        QVERIFY2(!getDravoPlotParameterList(scope).isEmpty(), qPrintable(QString::number(scope)));
        QVERIFY2(!getDravoLogParameterList(scope).isEmpty(), qPrintable(QString::number(scope)));
        QVERIFY(getDravoTableParameterList(scope).isEmpty());
    }
    for (const QString& line : selkaLists() + dravoLists()) {
        // A line ending in "|" is an entry with an empty description; the reader accepts those,
        // but the shipped texts must have none.
        QVERIFY2(!line.endsWith(QLatin1Char('|')) && !line.contains(QStringLiteral("differ in length")),
                 qPrintable(line));
    }

    // The defaults a new Selka case asks for, in their scopes.
    struct SDefault
    {
        bool log;
        qint64 scope;
        const char* name;
    };
    const SDefault defaults[] = {{false, 3, "velocity"}, {false, 3, "p"},         {false, 3, "mach"},
                                 {false, 4, "mt"},       {true, 3, "cfl"},        {true, 3, "residual"},
                                 {true, 3, "log.residual"}, {true, 2, "iter"},    {true, 2, "exec.time"},
                                 {true, 4, "cfl"},       {true, 4, "residual"},   {true, 4, "log.residual"},
                                 {true, 4, "max(mt)"}};
    for (const SDefault& d : defaults) {
        const QStringList& list = d.log ? getSelkaLogParameterList(d.scope) : getSelkaPlotParameterList(d.scope);
        QVERIFY2(list.contains(QLatin1String(d.name)),
                 qPrintable(QStringLiteral("%1 %2 %3").arg(d.log ? "log" : "plot").arg(d.scope).arg(d.name)));
    }

    // The Selka and Nubra component lists come from the one database: the
    // same names at the same positions.
    clearExtractedNubraLists();
    ExtractVyreComponents();
    QVERIFY(m_gui.m_messages.isEmpty());
    // Guards the comparison below: two lists holding nothing beyond the air species would also be
    // equal.
    QVERIFY(getSelkaComponentNameList().size() > kAir.size());
    QCOMPARE(getSelkaComponentNameList(), getComponentNameList());
    QCOMPARE(getSelkaComponentNameList().mid(0, kAir.size()), kAir);
    QCOMPARE(getSelkaComponent5Species(), (QVector<qint64>{0, 1, 2, 3, 4}));
    QCOMPARE(getSelkaComponent11Species(), (QVector<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    clearExtractedNubraLists();
}

// The moc output is included after this because the Q_OBJECT class is declared in a source file,
// not in a header.
QTEST_MAIN(TestUnstructuredParsers)
#include "tst_unstructuredparsers.moc"
