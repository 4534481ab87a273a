// The readers of the Nubra solver help texts and species database, on fixture
// files (clean and damaged) and on the resources compiled into the program.
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/solver/thermotables.h"
#include "simulation/support/recordingdocumentgui.h"

#include <QtTest>

namespace {

// Points the Nubra parsers at chosen help texts and species databases, runs the extractors and
// compares the lists that the getters then return for each solver variant. The resource paths, the
// extracted lists and the installed user interface are shared by the whole program, so init() and
// cleanup() reset them around each test row. In a test the paths must be set before an extractor
// runs, and the getters are read after it. Error texts are caught by a recording user interface,
// so their number and order can be compared as well.
QString fixture(const char* name)
{
    // The macro has to expand to a string literal, because it is joined to the literal beside it
    // at compile time. The file is not checked for existence, which the tests of missing files
    // use.
    return QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/solver/data/") + QLatin1String(name);
}

// The order matters: the five-species set is expected as indices 0 to 4 of this list and the
// eleven-species set as 0 to 10.
const QStringList kAir = {"N2", "O2", "NO", "N", "O", "N2+", "O2+", "NO+", "N+", "O+", "e"};

} // namespace

class TestNubraParsers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, not just once per test function, so no row sees the
    // lists of the row before.
    void init()
    {
        clearExtractedNubraLists();
        IDocumentGui::install(&m_gui);
        // The recorder is one object for the whole run, so messages of an earlier row would
        // otherwise count in this one.
        m_gui.m_messages.clear();
    }
    // Runs even when a check in the test has failed, so changed paths and the installed recorder
    // do not leak into the next row.
    void cleanup()
    {
        IDocumentGui::install(nullptr);
        setNubraResourcePaths(defaultNubraResourcePaths());
        clearExtractedNubraLists();
    }

    void logEntries_data();
    void logEntries();
    void outputEntries_data();
    void outputEntries();
    void variantFollowsLastOpened();
    void missingFiles();
    void species_data();
    void species();
    void missingDatabaseLeavesLists();
    void presetWithoutSpecies();
    void shippedResources();

private:
    // Its address is handed to install(), so it must outlive each installation; as a member it
    // lives as long as the test object.
    CRecordingDocumentGui m_gui;
};

void TestNubraParsers::logEntries_data()
{
    // Names and descriptions are parallel lists: entry k of one belongs to entry k of the other.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("descriptions");
    // Tabs, blanks and "#" around the name; "CL" (two separators) and "CD"
    // (no blank after the hyphen) dropped; neither marker line taken.
    QTest::newRow("plain text, default appended")
        << fixture("help_plain.txt") << QStringList{"ITIME", "STIME", "RESMF", "FX", "default"}
        << QStringList{"Iteration number", "Physical time [sec]", "Mean flow residual, L2 norm", "Force in X [N]",
                       "Default log parameters"};
    // "default" stays first, where the text lists it, and is not appended a second time.
    QTest::newRow("text listing default itself")
        << fixture("help_vyre.txt") << QStringList{"default", "ITIME", "RESNEQ"}
        << QStringList{"Default log parameters of the solver", "Iteration number", "Non-equilibrium residual"};
    // A text that opens but has no log section still yields the "default" entry, and no error
    // message.
    QTest::newRow("damaged, without the log marker") << fixture("help_damaged.txt") << QStringList{"default"}
                                                     << QStringList{"Default log parameters"};
}

void TestNubraParsers::logEntries()
{
    QFETCH(QString, path);
    QFETCH(QStringList, names);
    QFETCH(QStringList, descriptions);
    // Both help texts are the same file, so all three variants must give the same lists. The empty
    // database path is not used, as only the log reader runs.
    setNubraResourcePaths({{path, path}, QString()});
    ExtractLogData();
    for (TamrixSolver_e variant : {TAMRIX_SOLVER_NUBRA, TAMRIX_SOLVER_VYRE, TAMRIX_SOLVER_TALMO}) {
        QCOMPARE(getLogParameterExtractedNames(variant), names);
        QCOMPARE(getLogParameterExtractedDescription(variant), descriptions);
    }
    // Damage inside a text is no error for the user; only a text that cannot be opened is
    // reported.
    QVERIFY(m_gui.m_messages.isEmpty());
}

void TestNubraParsers::outputEntries_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("fileNames");
    QTest::addColumn<QStringList>("descriptions");
    // File names between <<< and >>> (kept untrimmed), the entry's own name
    // without them; "cp" (two separators) dropped.
    QTest::newRow("plain text") << fixture("help_plain.txt") << QStringList{"xyzb", "ORVEL.ERR", "mach", "uvw"}
                                << QStringList{"xyzb", "orvel.err", "mach", " U,V,W "}
                                << QStringList{"Plot3D grid with iblank", "Interpolation flags of each cell",
                                               "Mach number", "Velocity vector [m/sec]"};
    QTest::newRow("stops at the run-time marker")
        << fixture("help_vyre.txt") << QStringList{"xyzb", "Tv"} << QStringList{"xyzb", "Tv"}
        << QStringList{"Plot3D grid with iblank", "Vibrational temperature [K]"};
    // The last entry is kept although its description breaks off at "Mach num".
    QTest::newRow("damaged: CRLF, no end marker, cut mid-entry")
        << fixture("help_damaged.txt") << QStringList{"xyzb", "q", "mach"} << QStringList{"xyzb", "q", "mach"}
        << QStringList{"Plot3D grid with iblank", "Plot3D solution", "Mach num"};
}

void TestNubraParsers::outputEntries()
{
    QFETCH(QString, path);
    QFETCH(QStringList, names);
    QFETCH(QStringList, fileNames);
    QFETCH(QStringList, descriptions);
    setNubraResourcePaths({{path, path}, QString()});
    ExtractP3DData();
    for (TamrixSolver_e variant : {TAMRIX_SOLVER_NUBRA, TAMRIX_SOLVER_VYRE, TAMRIX_SOLVER_TALMO}) {
        QCOMPARE(getOutputParameterExtractedNames(variant), names);
        QCOMPARE(getOutputParameterExtractedFileNames(variant), fileNames);
        QCOMPARE(getOutputParameterExtractedDescription(variant), descriptions);
    }
    QVERIFY(m_gui.m_messages.isEmpty());
}

void TestNubraParsers::variantFollowsLastOpened()
{
    // Variant 1's text is missing: variant 2 reads the text that opened last,
    // variant 0's.
    setNubraResourcePaths({{fixture("help_vyre.txt"), fixture("missing_help.txt")}, QString()});
    // The output reader is the one that reports the missing text; the log reader fails silently,
    // which leaves a single message for both calls.
    ExtractP3DData();
    ExtractLogData();
    QCOMPARE(m_gui.m_messages, QStringList{"Read Error: Failed to load nubra help file"});
    QCOMPARE(getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO), (QStringList{"xyzb", "Tv"}));
    QCOMPARE(getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO), (QStringList{"default", "ITIME", "RESNEQ"}));
    QVERIFY(getOutputParameterExtractedNames(TAMRIX_SOLVER_VYRE).isEmpty());
    // A text that did not open leaves the log list fully empty, without the "default" entry that a
    // damaged but readable text still gets.
    QVERIFY(getLogParameterExtractedNames(TAMRIX_SOLVER_VYRE).isEmpty());
    QVERIFY(getLogParameterExtractedDescription(TAMRIX_SOLVER_VYRE).isEmpty());
}

void TestNubraParsers::missingFiles()
{
    // With neither text present, the third variant has no earlier text to fall back on. It fails
    // too, which makes three messages for two paths.
    setNubraResourcePaths({{fixture("missing_a.txt"), fixture("missing_b.txt")}, fixture("missing.inp")});
    ExtractP3DData();
    ExtractLogData();
    ExtractVyreComponents();
    // One box per variant from the output reader, none from the log reader,
    // one from the species reader.
    QCOMPARE(m_gui.m_messages, (QStringList{"Read Error: Failed to load nubra help file",
                                            "Read Error: Failed to load nubra help file",
                                            "Read Error: Failed to load nubra help file",
                                            "Read Error: Failed to load Vyre components"}));
    for (TamrixSolver_e variant : {TAMRIX_SOLVER_NUBRA, TAMRIX_SOLVER_VYRE, TAMRIX_SOLVER_TALMO}) {
        QVERIFY(getOutputParameterExtractedNames(variant).isEmpty());
        QVERIFY(getOutputParameterExtractedFileNames(variant).isEmpty());
        QVERIFY(getLogParameterExtractedNames(variant).isEmpty());
    }
    QVERIFY(getComponentNameList().isEmpty());
    QVERIFY(getComponent5Species().isEmpty());
    QVERIFY(getComponent11Species().isEmpty());

    // Without a user interface the texts go to the log and nothing waits.
    IDocumentGui::install(nullptr);
    // Must be set before the call that logs the message. Qt Test also fails the test if the
    // announced message does not arrive.
    QTest::ignoreMessage(QtWarningMsg, "Read Error: Failed to load Vyre components");
    ExtractVyreComponents();
}

void TestNubraParsers::species_data()
{
    // Only the names after the fixed eleven are listed; species() puts kAir in front of them.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("others");
    // "N2" and "e" records add nothing; the comma isomer, lines that begin
    // with a blank, "-" or "END" and the empty line give no species; "Xe"
    // without a blank is a name; "H2O(cr)" has two records.
    QTest::newRow("records with phases, isomer, END lines")
        << fixture("thermo_small.inp") << QStringList{"Ar", "Xe", "H2O(cr)", "H2O(cr)", "H2O(L)"};
    QTest::newRow("damaged: CRLF, truncated, no END") << fixture("thermo_damaged.inp") << QStringList{"CO2"};
}

void TestNubraParsers::species()
{
    QFETCH(QString, path);
    QFETCH(QStringList, others);
    // Only the database path changes; the help texts are not read here.
    setNubraResourcePaths({defaultNubraResourcePaths().helpTextPaths, path});
    ExtractVyreComponents();
    QCOMPARE(getComponentNameList(), kAir + others);
    // The sets hold positions in the component name list, not names, so they stay right only while
    // the eleven air species stand at its front.
    QCOMPARE(getComponent5Species(), (QVector<qint64>{0, 1, 2, 3, 4}));
    QCOMPARE(getComponent11Species(), (QVector<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QVERIFY(m_gui.m_messages.isEmpty());
}

// A load that fails after a good one must not wipe the lists. The first load is silent, so the one
// message comes from the second.
void TestNubraParsers::missingDatabaseLeavesLists()
{
    setNubraResourcePaths({defaultNubraResourcePaths().helpTextPaths, fixture("thermo_small.inp")});
    ExtractVyreComponents();
    const QStringList before = getComponentNameList();
    setNubraResourcePaths({defaultNubraResourcePaths().helpTextPaths, fixture("missing.inp")});
    ExtractVyreComponents();
    QCOMPARE(getComponentNameList(), before);
    QCOMPARE(getComponent5Species().size(), 5);
    QCOMPARE(m_gui.m_messages, QStringList{"Read Error: Failed to load Vyre components"});
}

void TestNubraParsers::presetWithoutSpecies()
{
    // The database did not load: the species sets are empty, so a preset
    // activates nothing and leaves no dominant component.
    setNubraResourcePaths({defaultNubraResourcePaths().helpTextPaths, fixture("missing.inp")});
    // init() has emptied the lists and this load fails, so the solver created next finds no
    // species at all.
    ExtractVyreComponents();
    CSolver solver;
    solver.initializeData();
    QVERIFY(solver.getActiveComponentList().isEmpty());
    QCOMPARE(solver.getDominantComponent(), qint64(-1));
    solver.setMCGPreset(5);
    QVERIFY(solver.getActiveComponentList().isEmpty());
    QCOMPARE(solver.getDominantComponent(), qint64(-1));
    // The preset number is stored even though it activated nothing. The fallback 3 differs from 5,
    // so a value that was not stored would show.
    QCOMPARE(solver.getParameterInt("Vyre.MCGPreset", 3), 5LL);
}

void TestNubraParsers::shippedResources()
{
    // No path is set here; the default paths are in force, since cleanup() puts them back after
    // each earlier row.
    ExtractP3DData();
    ExtractLogData();
    ExtractVyreComponents();
    QVERIFY2(m_gui.m_messages.isEmpty(), qPrintable(m_gui.m_messages.join('\n')));
    for (TamrixSolver_e variant : {TAMRIX_SOLVER_NUBRA, TAMRIX_SOLVER_VYRE, TAMRIX_SOLVER_TALMO}) {
        const QStringList& log = getLogParameterExtractedNames(variant);
        for (const char* name : {"default", "ITIME", "STIME"}) {
            QVERIFY2(log.contains(QLatin1String(name)), name);
        }
        // Guards against appending "default" to a text that already lists it.
        QCOMPARE(log.count(QStringLiteral("default")), 1);
        QCOMPARE(getLogParameterExtractedDescription(variant).size(), log.size());
        const QStringList& output = getOutputParameterExtractedNames(variant);
        for (const char* name : {"ORVEL.ERR", "xyzb"}) {
            QVERIFY2(output.contains(QLatin1String(name)), name);
        }
        // The loop below reads the other two lists with indices of the name list. A failed
        // comparison leaves the function, so at() is not reached with lists of unequal length.
        QCOMPARE(getOutputParameterExtractedFileNames(variant).size(), output.size());
        QCOMPARE(getOutputParameterExtractedDescription(variant).size(), output.size());
        for (int k = 0; k < output.size(); ++k) {
            QVERIFY(!getOutputParameterExtractedFileNames(variant).at(k).isEmpty());
            QVERIFY(!getOutputParameterExtractedDescription(variant).at(k).isEmpty());
        }
    }
    // A variant outside the three gives an empty list, not a read past them.
    QVERIFY(getLogParameterExtractedNames(static_cast<TamrixSolver_e>(3)).isEmpty());
    // With 3 above, this covers the values just past both ends of the variants 0 to 2.
    QVERIFY(getOutputParameterExtractedFileNames(static_cast<TamrixSolver_e>(-1)).isEmpty());
    // The Vyre text holds the plain one's entries and more.
    for (const QString& name : getLogParameterExtractedNames(TAMRIX_SOLVER_NUBRA)) {
        QVERIFY(getLogParameterExtractedNames(TAMRIX_SOLVER_VYRE).contains(name));
    }
    QVERIFY(getOutputParameterExtractedNames(TAMRIX_SOLVER_VYRE).size()
            > getOutputParameterExtractedNames(TAMRIX_SOLVER_NUBRA).size());
    // Both default texts opened, so the third variant reads the second one, which opened last.
    QCOMPARE(getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO),
             getOutputParameterExtractedNames(TAMRIX_SOLVER_VYRE));
    // The name and file name differ in case here. indexOf() cannot give -1, because the loop above
    // has already found the entry in each variant.
    QCOMPARE(getOutputParameterExtractedFileNames(TAMRIX_SOLVER_NUBRA)
                 .at(getOutputParameterExtractedNames(TAMRIX_SOLVER_NUBRA).indexOf("ORVEL.ERR")),
             QStringLiteral("orvel.err"));
    // The database's species after the eleven, in file order.
    const QStringList others = {"Ar", "Ar+", "C",     "CO",      "CO2",     "H",      "H2",  "H2O",
                                "NO2", "OH", "C(gr)", "H2O(cr)", "H2O(cr)", "H2O(L)", "Air", "CH4(L)"};
    // "H2O(cr)" stands twice because each record adds an entry, so a name does not identify one
    // position in this list.
    QCOMPARE(getComponentNameList(), kAir + others);
}

QTEST_MAIN(TestNubraParsers)
#include "tst_nubraparsers.moc"
