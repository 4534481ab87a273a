// The solver section of the Nubra input file over the test document: the
// frame of the three modes, the execution and flow-condition commands and the
// number format.
#include "modules/nubra/solver/inputfiletext.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/thermotables.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "simulation/support/testsimulation.h"
#include "support/prunedvaluecases.h"

#include "core/debugger.h"
#include "core/preferences.h"

#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <random>
#include <QtTest>

namespace tst_solverinputfile {

} // namespace tst_solverinputfile

// QFETCH and addColumn can carry an enum only once it is a known metatype. The macro specialises a
// Qt template, so it has to stand at global scope, which is why the namespace is closed before it
// and opened again after it.
Q_DECLARE_METATYPE(InputFileMode_e)

namespace tst_solverinputfile {

namespace {

using Settings = QVector<QPair<QString, QVariant>>;

// Stores each (key, value) with the type of the value.
void apply(CSolver& solver, const Settings& settings)
{
    // The stored type comes from the literal in the row: 1.0 is stored as a double, 1LL as a long
    // long and true as a bool. A number written without its decimal point would therefore be
    // stored under another type than a double setting has in the other rows.
    for (const auto& setting : settings) {
        const QVariant& value = setting.second;
        switch (static_cast<int>(value.type())) {
        case QMetaType::Bool:
            // The third argument is made to differ from the value for every row here: the negation
            // for a bool, the value plus one for a number.
            solver.setParameter(setting.first, value.toBool(), !value.toBool());
            break;
        case QMetaType::Double:
            solver.setParameter(setting.first, value.toDouble(), value.toDouble() + 1.0);
            break;
        default:
            // Whatever is neither bool nor double ends here, so a text setting would be squeezed
            // through toLongLong, giving 0 when it is no number. Paths and names are set through
            // the solver's own setters instead.
            solver.setParameter(setting.first, static_cast<long long>(value.toLongLong()),
                                static_cast<long long>(value.toLongLong() + 1));
            break;
        }
    }
}

// The lines of the section between the banner of the title and the next
// banner (or the end).
QStringList sectionLines(const QString& text, const QString& title)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    QStringList result;
    int i = 0;
    // The whole line must equal the title, so the blanks that centre it inside the banner count.
    // "#   Cutoff   #" would not find "#       Cutoff         #".
    while (i < lines.size() && lines.at(i) != title)
        ++i;
    // An absent section comes back as one marker line rather than an empty list. Rows can so
    // expect "no section" with the same comparison, and an existing section without commands (an
    // empty list) stays distinct from it.
    if (i == lines.size())
        return {"<no section " + title + ">"};
    // With the title at index i, i + 1 is the closing dash line, i + 2 the blank line and i + 3
    // the first command. If the text ends earlier, the loop below does not run and the result is
    // empty.
    i += 3; // title, dash line, blank line
    for (; i < lines.size(); ++i) {
        // Only a blank line directly followed by a dash line ends the section. A blank line
        // elsewhere is kept as an empty entry, and a remark such as "# Calculation for ISA10 ..."
        // does not end it because it lacks the dashes.
        if (lines.at(i).isEmpty() && i + 1 < lines.size() && lines.at(i + 1).startsWith("#---"))
            break;
        result << lines.at(i);
    }
    // The last section of a text is followed by the empty piece that split makes after the final
    // line feed. Dropping trailing blanks lets it compare like a section in the middle. Blanks at
    // the end of a command line are kept and matter in several rows.
    while (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

} // namespace

// Most tests follow one path: registeredNewCase prepares a solver, apply stores the settings of
// the row, write renders the text in memory, and sectionLines cuts out one section that must equal
// the expected lines in content and order. A row thus names only what differs from a new case. The
// remaining tests look at the whole text, the returned flag, the debug log, the messages recorded
// in m_gui, or the two text helpers directly.
class TestSolverInputFile : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once, ahead of all the tests, so the three extractions are done before the
    // first solver is built. The recording GUI stays installed for the whole run.
    void initTestCase()
    {
        ExtractVyreComponents();
        ExtractP3DData();
        ExtractLogData();
        IDocumentGui::install(&m_gui);
    }
    // The installed pointer refers to a member of this object, so it is taken back before the
    // object goes away.
    void cleanupTestCase() { IDocumentGui::install(nullptr); }
    // Runs before every test function and every data row, so a row sees only the messages of its
    // own exports. A test that exports twice and checks both has to clear the list itself.
    void init() { m_gui.m_messages.clear(); }
    // QtTest also calls this after a row that failed and returned early, so the clean-up does not
    // depend on a test reaching its last line.
    void cleanup() { CTestSimulation::removeAllViews(); }

    void newCaseWholeFile();
    void goldens_data();
    void goldens();
    void debugMessages();
    void valuesOutsideTheirListsLogged_data();
    void valuesOutsideTheirListsLogged();
    void modes_data();
    void modes();
    void unregisteredSimulation();
    void execution_data();
    void execution();
    void flowCondition_data();
    void flowCondition();
    void numericalScheme_data();
    void numericalScheme();
    void turbulence_data();
    void turbulence();
    void mcg_data();
    void mcg();
    void mcgPathsAndComposition();
    void customPresetWithoutReactions_data();
    void customPresetWithoutReactions();
    void emptyComponentList();
    // Both the rows and the check come from the shared prunedvaluecases helper. This class only
    // chooses the state in which they run.
    void prunedValues_data() { prunedvaluecases::addRows(); }
    void prunedValues();
    void steps_data();
    void steps();
    void cfl_data();
    void cfl();
    void cutoff_data();
    void cutoff();
    void referenceValues_data();
    void referenceValues();
    void chimera_data();
    void chimera();
    void numberFormat();
    void numberFormatMatchesPrintf();
    void lineText_data();
    void lineText();

private:
    // Installed by address in initTestCase, so it has to live as long as the tests run. Its
    // m_messages list holds what the export reported to the user.
    CRecordingDocumentGui m_gui;
    // A new case whose "#SimulationId" names a registered test document.
    void registeredNewCase(CSolver& solver);
    QString write(const CSolver& solver, InputFileMode_e mode, bool* result = nullptr);
};

// Any test that expects text needs this, because the export writes nothing and returns false when
// "#SimulationId" names no registered document (see unregisteredSimulation). The id is widened to
// long long like the other whole-number settings.
void TestSolverInputFile::registeredNewCase(CSolver& solver)
{
    solver.initializeData();
    CTestSimulation* simulation = CTestSimulation::createRegistered(1);
    solver.setParameter("#SimulationId", static_cast<long long>(simulation->getId()), -1LL);
}

// Renders into a string, without an output file. The text is returned even when the export fails:
// it may then be empty, as for an unregistered simulation, or cut off in the middle, as for a
// missing reactions file. Tests that depend on success pass a result pointer.
QString TestSolverInputFile::write(const CSolver& solver, InputFileMode_e mode, bool* result)
{
    QString text;
    QTextStream stream(&text);
    const bool written = solver.exportInputFile(stream, QStringLiteral("/tmp"), {}, mode);
    stream.flush();
    if (result)
        *result = written;
    return text;
}

void TestSolverInputFile::newCaseWholeFile()
{
    CSolver solver;
    registeredNewCase(solver);
    bool result = false;
    const QString text = write(solver, INPUT_FILE_WHOLE, &result);
    QVERIFY(result);
    // The head ends in two blank lines and the first section brings its own leading one, so three
    // blank lines separate them. The pieces below are joined without any filler, which pins this
    // spacing.
    const QString head = QStringLiteral("\n\n############################################\n"
                                        "#            Solver Section                #\n"
                                        "############################################\n\n\n");
    // The tolerance 1e-08 is written with 20 significant digits, which exposes the nearest double:
    // 1.0000000000000000209e-08. The six digits used for the flow values would print 1e-08.
    const QString execution = QStringLiteral("\n#---------------#\n#   Execution   #\n#---------------#\n\n"
                                             "-sim detect.tolerance 1.0000000000000000209e-08\n"
                                             "-sim detect yes\n"
                                             "-sim bc noslip\n");
    const QString flow = QStringLiteral("\n#--------------------#\n#   Flow Condition   #\n#--------------------#\n\n"
                                        "-solve mach 0.4\n-solve alpha 0\n-solve beta 0\n"
                                        "-solve p 101325\n-solve T 288\n");
    // Only the start is compared exactly, with the full text printed on failure. For the file
    // blocks further down their titles are enough here, as goldens compares the complete text.
    QVERIFY2(text.startsWith(head + execution + flow), qPrintable(text));
    QVERIFY(text.contains("#     Output Files     #\n"));
    QVERIFY(text.contains("#      Log Files       #\n"));
}

// The golden column is a file name inside the test's data folder, one for each export mode.
void TestSolverInputFile::goldens_data()
{
    QTest::addColumn<InputFileMode_e>("mode");
    QTest::addColumn<QString>("golden");
    QTest::newRow("whole file") << INPUT_FILE_WHOLE << "solver_section_whole.txt";
    QTest::newRow("geometry part") << INPUT_FILE_GEOMETRY << "solver_section_geometry.txt";
    QTest::newRow("solver part") << INPUT_FILE_SOLVER << "solver_section_solver.txt";
}

void TestSolverInputFile::goldens()
{
    QFETCH(InputFileMode_e, mode);
    QFETCH(QString, golden);
    CSolver solver;
    registeredNewCase(solver);
    const QString text = write(solver, mode);
    // ORVEL_SOURCE_DIR is a string literal supplied by the build and is pasted to the folder at
    // compile time, so the golden files are found from any working directory.
    const QString path = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/solver/data/") + golden;
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    // The file is opened without text translation, so line ends are compared as they are. A golden
    // file saved with carriage returns would differ on every line.
    const QString expected = QString::fromUtf8(file.readAll());
    // On a mismatch the actual text is left as "rendered_<golden>" in the working directory, ready
    // for a diff with the golden file. Failing to write it changes nothing, since the comparison
    // below still fails the row.
    if (text != expected) {
        QFile out(QStringLiteral("rendered_") + golden);
        if (out.open(QIODevice::WriteOnly))
            out.write(text.toUtf8());
    }
    QCOMPARE(text, expected);
}

void TestSolverInputFile::debugMessages()
{
    // Every section logs its start, also a skipped one (laminar, ideal air,
    // unsteady: no turbulence, MCG or CFL block).
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString logPath = dir.filePath("debug.log");
    // The debugger and the preferences are shared by the whole process. The log goes to a
    // temporary file at level 2 for the two exports, and both settings are put back before the log
    // is read.
    Debugger()->setFileName(logPath);
    Preferences()->setParameter(QStringLiteral("Data.DebugLevel"), 2LL, 0LL);
    CSolver solver;
    registeredNewCase(solver);
    // Equation set 1 is laminar and time marching 2 is unsteady. Together with the new case's
    // ideal air they switch off the turbulence, CFL and MCG blocks, whose start messages are
    // nevertheless looked for below.
    solver.setParameter("Numerical.EquationSet", 1LL, 2LL);
    solver.setParameter("Numerical.TimeMarching", 2LL, 0LL);
    // This check also performs the first of the two exports whose messages are collected, so
    // removing it would empty most of the log.
    QVERIFY(!write(solver, INPUT_FILE_SOLVER).contains("#      Turbulence      #"));
    write(solver, INPUT_FILE_GEOMETRY);
    Debugger()->setFileName(QString());
    Preferences()->setParameter(QStringLiteral("Data.DebugLevel"), 0LL, 0LL);
    QFile file(logPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    int from = 0;
    // The search is case-sensitive, which keeps "Output Files" apart from "OUTPUT FILES". The two
    // upper-case entries have to appear after "Finished".
    for (const char* word : {"EXECUTION", "FLOW CONDITION", "Numerical Scheme", "Turbulence", "MCG",
                             "Steps & Iterations", "CFL", "Cutoff", "Output Files", "Reference Values", "Chimera",
                             "Finished", "OUTPUT FILES", "LOG FILES"}) {
        // Each search starts at the previous hit, so the messages must appear in the order of the
        // list. Other log lines between them are allowed.
        const int at = log.indexOf(QStringLiteral("Start Exporting Solver Data - ") + QLatin1String(word), from);
        QVERIFY2(at >= 0, word);
        from = at;
    }
}

// Every row pairs a bad value with the settings that make it matter, as the fk method is read for
// a PANS model only. The replacement differs by list: entry 1 (gah) for the fk method, entry 0
// (2nd) for the central order, entry 1 (far) for the surface cut.
void TestSolverInputFile::valuesOutsideTheirListsLogged_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("fk method")
        << Settings{{"Turb.TurbModel", 2LL}, {"Turb.HybridModel", 4LL}, {"Turb.FkMethod", 9LL}}
        << "Nubra input file: Turb.FkMethod = 9 names no entry of its list, 1 is used";
    QTest::newRow("hybrid central order")
        << Settings{{"Numerical.HybridBlendFunction", 1LL}, {"Numerical.HybridCentralOrder", -3LL}}
        << "Nubra input file: Numerical.HybridCentralOrder = -3 names no entry of its list, 0 is used";
    QTest::newRow("surface cut") << Settings{{"Chimera.SurfaceCut", 17LL}}
                                 << "Nubra input file: Chimera.SurfaceCut = 17 names no entry of its list, 1 is used";
    // A species index has no replacement entry. The composition line is left out instead, while
    // the export still succeeds.
    QTest::newRow("dominant species")
        << Settings{{"Numerical.PhysicalModel", 4LL}, {"Vyre.DominantComponent", 4000LL}}
        << "Nubra input file: Vyre.DominantComponent = 4000 names no species, no composition is written";
}

void TestSolverInputFile::valuesOutsideTheirListsLogged()
{
    QFETCH(Settings, settings);
    QFETCH(QString, logLine);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Unlike debugMessages, this test does not raise the debug level, so these lines have to be
    // logged without it.
    Debugger()->setFileName(dir.filePath("debug.log"));
    CSolver solver;
    registeredNewCase(solver);
    apply(solver, settings);
    bool result = false;
    write(solver, INPUT_FILE_SOLVER, &result);
    Debugger()->setFileName(QString());
    // A failing QVERIFY returns at once, so the result is checked only after the log name has been
    // reset. Otherwise a failure would leave the debugger writing into a folder that QTemporaryDir
    // deletes. Expecting true shows that a bad value is logged but does not stop the export.
    QVERIFY(result);
    QFile file(dir.filePath("debug.log"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    QVERIFY2(log.contains(logLine), qPrintable(log));
}

void TestSolverInputFile::modes_data()
{
    QTest::addColumn<InputFileMode_e>("mode");
    QTest::addColumn<bool>("hasSolverSections");
    QTest::addColumn<bool>("hasFileBlocks");
    // The whole file is the sum of the other two modes: the solver part has the sections and no
    // file blocks, the geometry part the file blocks and no sections.
    QTest::newRow("whole file") << INPUT_FILE_WHOLE << true << true;
    QTest::newRow("geometry part") << INPUT_FILE_GEOMETRY << false << true;
    QTest::newRow("solver part") << INPUT_FILE_SOLVER << true << false;
}

void TestSolverInputFile::modes()
{
    QFETCH(InputFileMode_e, mode);
    QFETCH(bool, hasSolverSections);
    QFETCH(bool, hasFileBlocks);
    CSolver solver;
    registeredNewCase(solver);
    bool result = false;
    const QString text = write(solver, mode, &result);
    QVERIFY(result);
    // Comparing contains() with the flag tests both directions: a block must be present in its
    // modes and absent from the others.
    QCOMPARE(text.contains("Solver Section"), hasSolverSections);
    QCOMPARE(text.contains("#   Execution   #"), hasSolverSections);
    QCOMPARE(text.contains("#   Flow Condition   #"), hasSolverSections);
    QCOMPARE(text.contains("#     Output Files     #"), hasFileBlocks);
    QCOMPARE(text.contains("#      Log Files       #"), hasFileBlocks);
    // The geometry part of a new case is short enough to be compared in full. It starts with a
    // blank line and has no "Solver Section" head.
    if (mode == INPUT_FILE_GEOMETRY) {
        // Only the two blocks, each banner framed by blank lines: the new
        // case's two output files and its log.
        QCOMPARE(text, QStringLiteral("\n#----------------------#\n#     Output Files     #\n"
                                      "#----------------------#\n\n"
                                      "-p3d global_c cell  ORVEL.ERR combined.fn\n\tglobal\ndo end\n"
                                      "-p3d global_n node  xyzb combined.fn\n\tglobal\ndo end\n\n"
                                      "#----------------------#\n#      Log Files       #\n"
                                      "#----------------------#\n\n"
                                      "-log global per.iter\n\tdefault\n\tITIME@global\n\tSTIME@global\n"));
    }
}

void TestSolverInputFile::unregisteredSimulation()
{
    CSolver solver;
    solver.initializeData();
    // No document is registered under this id, since registeredNewCase is left out here.
    solver.setParameter("#SimulationId", 4242LL, -1LL);
    for (InputFileMode_e mode : {INPUT_FILE_WHOLE, INPUT_FILE_GEOMETRY, INPUT_FILE_SOLVER}) {
        // The flag starts as true, so the false checked below can only come from the export. The
        // text must be empty too: not even the head is written before the simulation is looked up.
        bool result = true;
        QCOMPARE(write(solver, mode, &result), QString());
        QVERIFY(!result);
    }
}

// The new case is turbulent, detects its boundaries and has a detection tolerance, so every row
// starts from "detect yes" and "bc noslip". The bc word follows the equation set unless
// Exec.BCDetect forces it.
void TestSolverInputFile::execution_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("lines");
    const QString tolerance = QStringLiteral("-sim detect.tolerance 1.0000000000000000209e-08");
    QTest::newRow("inviscid detects impermeable walls")
        << Settings{{"Numerical.EquationSet", 0LL}}
        << QStringList{tolerance, "-sim detect yes", "-sim bc impermeable"};
    QTest::newRow("nichols wall function")
        << Settings{{"Exec.WallFunction", 3LL}}
        << QStringList{tolerance, "-sim detect yes", "-sim bc noslip nichols.wall.func"};
    // Equation set 0 alone would give "impermeable", as in the first row. BCDetect 1 overrides it,
    // and the wall function word is then appended to "noslip".
    QTest::newRow("automatic wall function, no slip forced")
        << Settings{{"Exec.WallFunction", 1LL}, {"Exec.BCDetect", 1LL}, {"Numerical.EquationSet", 0LL}}
        << QStringList{tolerance, "-sim detect yes", "-sim bc noslip automatic.wall.func.incompressible"};
    QTest::newRow("default wall function writes no word")
        << Settings{{"Exec.WallFunction", 2LL}} << QStringList{tolerance, "-sim detect yes", "-sim bc noslip"};
    QTest::newRow("impermeable forced")
        << Settings{{"Exec.BCDetect", 2LL}} << QStringList{tolerance, "-sim detect yes", "-sim bc impermeable"};
    // With detection switched off there is no boundary type to name, so the bc line disappears as
    // well.
    QTest::newRow("detection disabled") << Settings{{"Exec.BCDetect", 3LL}}
                                        << QStringList{tolerance, "-sim detect no"};
    // An unknown detection code drops both the detect and the bc line. This differs from an
    // unknown equation set, which falls back to the first entry of its list in the last row.
    QTest::newRow("detection outside its list") << Settings{{"Exec.BCDetect", 7LL}} << QStringList{tolerance};
    // 999999 is the number that stands for "not set", so the tolerance line vanishes instead of
    // being written with that value.
    QTest::newRow("tolerances unset, threads")
        << Settings{{"Exec.DetectTolerance", 999999.0}, {"Exec.ThreadLimit", 8LL}}
        << QStringList{"-sim detect yes", "-sim bc noslip", "-sim load.threads 8"};
    // 0.1 has no exact binary form, and 20 digits show the stored double, 0.10000000000000000555.
    // The chimera tolerance is placed between the detection tolerance and the detect line.
    QTest::newRow("chimera tolerance with 20 digits")
        << Settings{{"Exec.ChimeraTolerance", 0.1}}
        << QStringList{tolerance, "-sim chimera.tolerance 0.10000000000000000555", "-sim detect yes",
                       "-sim bc noslip"};
    QTest::newRow("equation set outside its list is the first (inviscid)")
        << Settings{{"Numerical.EquationSet", 9LL}}
        << QStringList{tolerance, "-sim detect yes", "-sim bc impermeable"};
}

void TestSolverInputFile::execution()
{
    QFETCH(Settings, settings);
    QFETCH(QStringList, lines);
    CSolver solver;
    registeredNewCase(solver);
    apply(solver, settings);
    // The comparison covers the complete section, so an extra, missing or reordered line fails the
    // row. The solver part is enough, as the file blocks add nothing to this section.
    QCOMPARE(sectionLines(write(solver, INPUT_FILE_SOLVER), "#   Execution   #"), lines);
}

// Flow.Entry chooses the speed lines: 0 Mach number, 1 true speed, 2 calibrated speed, 3 velocity
// components. With Flow.UseISA the pressure and temperature are computed from height and offset,
// otherwise the stored ones are written (101325 and 288 in a new case).
void TestSolverInputFile::flowCondition_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("lines");
    // The temperature is 288.15 - 6.5 + 10 = 291.65. The offset enters the pressure too: 101325 *
    // (1 - 6.5 / 298.15)^5.256 gives about 90240, whereas the standard day has about 89875 at 1000
    // m.
    QTest::newRow("ISA+10 at 1000 m")
        << Settings{{"Flow.UseISA", true}, {"Flow.ISA", 10LL}, {"Flow.Height", 1000.0}}
        << QStringList{"-solve mach 0.4", "-solve alpha 0", "-solve beta 0",
                       "# Calculation for ISA10 , Height 1000 [m]", "-solve p 90240.4", "-solve T 291.65"};
    // At 10 km the air has 288.15 - 65 = 223.15 K and about a quarter of the sea-level pressure. A
    // calibrated speed of 100 therefore stands for a much larger true speed, and it is the true
    // speed, 167.455, that is written.
    QTest::newRow("calibrated speed 100 at 10 km")
        << Settings{{"Flow.UseISA", true}, {"Flow.Height", 10000.0}, {"Flow.Entry", 2LL}, {"Flow.Velocity", 100.0}}
        << QStringList{"-solve vel 167.455", "-solve alpha 0", "-solve beta 0",
                       "# Calculation for ISA0 , Height 10000 [m]", "-solve p 26434.8", "-solve T 223.15"};
    // At height 0 only the offset acts: 288.15 - 15 = 273.15, with the pressure unchanged. The
    // sign of the offset appears in the remark, while a positive one is written without a plus.
    QTest::newRow("negative offset")
        << Settings{{"Flow.UseISA", true}, {"Flow.ISA", -15LL}}
        << QStringList{"-solve mach 0.4", "-solve alpha 0", "-solve beta 0",
                       "# Calculation for ISA-15 , Height 0 [m]", "-solve p 101325", "-solve T 273.15"};
    // The gas lines, absent in a new case, stand between the angles and the pressure. The pressure
    // 12345.67891 is cut to six significant digits, 12345.7.
    QTest::newRow("true speed, angles, gas")
        << Settings{{"Flow.Entry", 1LL}, {"Flow.Velocity", 250.5}, {"Flow.Alpha", 2.5}, {"Flow.Beta", -1.0},
                    {"Flow.Gamma", 1.3}, {"Flow.R", 296.8}, {"Flow.Pressure", 12345.67891}}
        << QStringList{"-solve vel 250.5", "-solve alpha 2.5", "-solve beta -1", "-solve gas.gamma 1.3",
                       "-solve gas.constant 296.8", "-solve p 12345.7", "-solve T 288"};
    // Components give the direction themselves, so the alpha and beta lines are dropped along with
    // the Mach number.
    QTest::newRow("velocity components")
        << Settings{{"Flow.Entry", 3LL}, {"Flow.UVW0", 10.0}, {"Flow.UVW1", -2.0}, {"Flow.UVW2", 0.001}}
        << QStringList{"-solve u 10", "-solve v -2", "-solve w 0.001", "-solve p 101325", "-solve T 288"};
    // A negative pressure allows no conversion to a true speed. The stored 100 is then written
    // unchanged, as is the pressure itself.
    QTest::newRow("calibrated speed without a true speed is written as stored")
        << Settings{{"Flow.Entry", 2LL}, {"Flow.Velocity", 100.0}, {"Flow.Pressure", -1000.0}}
        << QStringList{"-solve vel 100", "-solve alpha 0", "-solve beta 0", "-solve p -1000", "-solve T 288"};
    // An unknown entry writes neither a speed nor the angles. Pressure and temperature do not
    // depend on it.
    QTest::newRow("entry outside its list") << Settings{{"Flow.Entry", 5LL}}
                                            << QStringList{"-solve p 101325", "-solve T 288"};
    // The gas and vapor switches are stored but have no effect until Numerical.IsRunningTalmo is
    // set, as the next row does.
    QTest::newRow("gas and vapor without the Talmo engine")
        << Settings{{"Flow.SolveGas", true}, {"Flow.GasFraction", 0.2}, {"Flow.SolveVapor", true}}
        << QStringList{"-solve mach 0.4", "-solve alpha 0", "-solve beta 0", "-solve p 101325", "-solve T 288"};
    // A gas fraction of 0.2 gets its own "pg" line after "gas". The vapor fraction of 0 gets none,
    // so "vapor" stands alone.
    QTest::newRow("gas and vapor with the Talmo engine")
        << Settings{{"Numerical.IsRunningTalmo", true}, {"Flow.SolveGas", true}, {"Flow.GasFraction", 0.2},
                    {"Flow.SolveVapor", true}, {"Flow.VaporFraction", 0.0}}
        << QStringList{"-solve mach 0.4", "-solve alpha 0", "-solve beta 0", "-solve p 101325", "-solve T 288",
                       "-solve gas", "-solve pg 0.2", "-solve vapor"};
}

void TestSolverInputFile::flowCondition()
{
    QFETCH(Settings, settings);
    QFETCH(QStringList, lines);
    CSolver solver;
    registeredNewCase(solver);
    apply(solver, settings);
    QCOMPARE(sectionLines(write(solver, INPUT_FILE_SOLVER), "#   Flow Condition   #"), lines);
}

void TestSolverInputFile::numericalScheme_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("lines");
    const QString eq = QStringLiteral("-solve equationset turbulent");
    const QString scheme = QStringLiteral("-solve scheme lgs");
    const QString order = QStringLiteral("-solve order uw3");
    const QString limiter = QStringLiteral("-solve limiter vanalbada");
    const QString flux = QStringLiteral("-solve convrhs hllc.davis");
    const QString jacs = QStringLiteral("-solve convjacs hllc");
    // The six lines of a new case, in file order. Rows that only add lines append to this list,
    // while rows that change a line or drop one spell out the whole section.
    const QStringList defaults{eq, scheme, order, limiter, flux, jacs};
    QTest::newRow("new case") << Settings{} << defaults;
    QTest::newRow("inviscid under the Talmo engine")
        << Settings{{"Numerical.EquationSet", 0LL}, {"Numerical.IsRunningTalmo", true}}
        << QStringList{"-solve equationset spg.inviscid", scheme, order, limiter, flux, jacs};
    QTest::newRow("multi-phase laminar")
        << Settings{{"Numerical.EquationSet", 1LL}, {"Numerical.PhysicalModel", 1LL}}
        << QStringList{"-solve equationset mp.laminar", scheme, order, limiter, flux, jacs};
    // Method 0 takes the scheme from the explicit list, not from the implicit one. MFSOR 1.0 would
    // lie within the accepted range but is not written for an explicit scheme.
    QTest::newRow("explicit rk3.tvd, relaxation ignored")
        << Settings{{"Numerical.Method", 0LL}, {"Numerical.ExplicitNumericalScheme", 3LL}, {"Numerical.MFSOR", 1.0}}
        << QStringList{eq, "-solve scheme rk3.tvd", order, limiter, flux, jacs};
    QTest::newRow("ddadii with sub-iterations and b2")
        << Settings{{"Numerical.Method", 2LL}, {"Numerical.ImplicitNumericalScheme", 4LL},
                    {"Numerical.SubIterAmount", 5LL}}
        << QStringList{eq, "-solve scheme ddadii 5", "-solve b2", order, limiter, flux, jacs};
    // The entry for the default order is an empty word, so the line ends in a blank that belongs
    // to the expected text. The epsilon is dropped because this order has none.
    QTest::newRow("default order, no epsilon")
        << Settings{{"Numerical.SpatialOrder", 3LL}, {"Numerical.SpatialOrderEpsilon", 0.5}}
        << QStringList{eq, scheme, "-solve order ", limiter, flux, jacs};
    // Subtype 3 is an empty word as well, yet its dot remains, giving "mp4.". The epsilon is
    // printed with 15 digits, so 1/3 becomes 0.333333333333333.
    QTest::newRow("mp4 with default subtype and epsilon")
        << Settings{{"Numerical.SpatialOrder", 4LL}, {"Numerical.SpatialOrderSubType", 3LL},
                    {"Numerical.SpatialOrderEpsilon", 1.0 / 3.0}}
        << QStringList{eq, scheme, "-solve order mp4.", "-solve mp4.epsilon 0.333333333333333", limiter, flux,
                       jacs};
    QTest::newRow("mp5.char has no epsilon")
        << Settings{{"Numerical.SpatialOrder", 5LL}, {"Numerical.SpatialOrderSubType", 2LL},
                    {"Numerical.SpatialOrderEpsilon", 0.1}}
        << QStringList{eq, scheme, "-solve order mp5.char", limiter, flux, jacs};
    QTest::newRow("weno5 epsilon with 15 digits")
        << Settings{{"Numerical.SpatialOrder", 6LL}, {"Numerical.SpatialOrderSubType", 0LL},
                    {"Numerical.SpatialOrderEpsilon", 2e-6 / 3.0}}
        << QStringList{eq, scheme, "-solve order weno5.cons", "-solve weno5.epsilon 6.66666666666667e-07",
                       limiter, flux, jacs};
    // A first-order scheme has nothing to limit, so the limiter line is left out although a
    // limiter is stored.
    QTest::newRow("first order has no limiter")
        << Settings{{"Numerical.SpatialOrder", 0LL}, {"Numerical.Limiter", 3LL}}
        << QStringList{eq, scheme, "-solve order 1st", flux, jacs};
    QTest::newRow("limiter 1st ignores its parameter")
        << Settings{{"Numerical.Limiter", 1LL}, {"Numerical.LimiterParameter", 3.0}}
        << QStringList{eq, scheme, order, "-solve limiter 1st", flux, jacs};
    QTest::newRow("minmod with parameter")
        << Settings{{"Numerical.Limiter", 3LL}, {"Numerical.LimiterParameter", 1.5}}
        << QStringList{eq, scheme, order, "-solve limiter minmod 1.5", flux, jacs};
    // The word "maps" has code 3 in the flux list but code 4 in the Jacobian list. The two lists
    // are numbered independently, so a code must not be carried from one to the other.
    QTest::newRow("maps fluxes with deltas")
        << Settings{{"Numerical.ConvectionFlux", 3LL}, {"Numerical.ConvectionFluxDelta", 0.25},
                    {"Numerical.ConvectionJacobian", 4LL}, {"Numerical.ConvectionJacobianDelta", 0.5}}
        << QStringList{eq, scheme, order, limiter, "-solve convrhs maps delta=0.25", "-solve convjacs maps delta=0.5"};
    // A delta of 0 counts as none and leaves the bare word. The Jacobian delta is ignored because
    // the Jacobian is still hllc, not maps.
    QTest::newRow("delta of zero or for another flux")
        << Settings{{"Numerical.ConvectionFlux", 3LL}, {"Numerical.ConvectionFluxDelta", 0.0},
                    {"Numerical.ConvectionJacobianDelta", 0.5}}
        << QStringList{eq, scheme, order, limiter, "-solve convrhs maps", jacs};
    // The accepted range includes both ends: 2 is written and 2.5 is not, and in the next row 0 is
    // written and -0.1 is not. A value outside the range is dropped silently instead of being
    // clamped.
    QTest::newRow("relaxation range")
        << Settings{{"Numerical.MFSOR", 2.0}, {"Numerical.TurbSOR", 2.5}, {"Numerical.NEQSOR", 1.0}}
        << QStringList{eq, scheme, order, limiter, flux, jacs, "-solve sor.mf 2"};
    QTest::newRow("relaxation below zero, turbulence")
        << Settings{{"Numerical.MFSOR", -0.1}, {"Numerical.TurbSOR", 0.0}}
        << QStringList{eq, scheme, order, limiter, flux, jacs, "-solve sor.tu 0"};
    // Sigma is printed with nine significant digits, so 0.123456789012 ends after the 9.
    QTest::newRow("hybrid ducros 4th with sigma")
        << Settings{{"Numerical.HybridBlendFunction", 2LL}, {"Numerical.HybridCentralOrder", 1LL},
                    {"Numerical.HybridSigma0", 0.123456789012}}
        << (defaults + QStringList{"-solve hybrid.central.upwind ducros.4th 0.123456789"});
    // Blend function 6 is an empty word, and the dot before the order stays: ".2nd". The central
    // order is its first entry, 2nd, as nothing else is stored.
    QTest::newRow("hybrid default blend")
        << Settings{{"Numerical.HybridBlendFunction", 6LL}}
        << (defaults + QStringList{"-solve hybrid.central.upwind .2nd"});
    QTest::newRow("hybrid central order outside its list reads as 2nd")
        << Settings{{"Numerical.HybridBlendFunction", 1LL}, {"Numerical.HybridCentralOrder", 7LL}}
        << (defaults + QStringList{"-solve hybrid.central.upwind des.2nd"});
    // The uniform time step is on in a new case, so "uniform.dt" appears without being set. The
    // next row turns it off and gives no angle, which leaves the bare command.
    QTest::newRow("axisymmetric uniform with angle")
        << Settings{{"Numerical.AxisymmetricMode", true}, {"Numerical.AxisymmetricAngleDeg", 5.0}}
        << (defaults + QStringList{"-solve axisymmetric uniform.dt angle.deg 5"});
    QTest::newRow("axisymmetric local steps")
        << Settings{{"Numerical.AxisymmetricMode", true}, {"Numerical.UniformDT", false}}
        << (defaults + QStringList{"-solve axisymmetric"});
    // The mass and turbulence factors are written for any engine. DeltaQPhi is stored too but
    // produces no line, as the Talmo engine is off.
    QTest::newRow("preconditioning and update factors without Talmo")
        << Settings{{"Numerical.LowMachPreconditioning", true}, {"Numerical.DeltaQMass", 0.5},
                    {"Numerical.DeltaQTurb", 2.0}, {"Numerical.DeltaQPhi", 0.3}}
        << (defaults + QStringList{"-solve precondition", "-solve dq.mss.factor 0.5", "-solve dq.trb.factor 2"});
    // The digits of the number are translated one by one: 1 is i, 2 is j and 3 is k, so 321 gives
    // "kji".
    QTest::newRow("sweep 321") << Settings{{"Numerical.SweepOrder", 321LL}}
                               << (defaults + QStringList{"-solve sweep kji"});
    // The conversion works on the characters of the number, so the minus sign also yields one, a
    // dot. The value 0 in the next row yields an empty word.
    QTest::newRow("sweep -12") << Settings{{"Numerical.SweepOrder", -12LL}}
                               << (defaults + QStringList{"-solve sweep .ij"});
    QTest::newRow("sweep 0") << Settings{{"Numerical.SweepOrder", 0LL}} << (defaults + QStringList{"-solve sweep "});
    // Digits above 3 read as k as well: 1, 9, 4, 2 becomes "ikkj".
    QTest::newRow("sweep 1942") << Settings{{"Numerical.SweepOrder", 1942LL}}
                                << (defaults + QStringList{"-solve sweep ikkj"});
    // The command ends in a blank even when no option follows it.
    QTest::newRow("multigrid 3") << Settings{{"Numerical.MultigridLevel", 3LL}}
                                 << (defaults + QStringList{"-solve multigrid 3 2 6 3 "});
    // The defect iterations, 4, are inserted as the third number, moving "6 3" back. The blank
    // that ends the numbers and the one before "damp" make two in a row.
    QTest::newRow("multigrid damped with defect and init")
        << Settings{{"Numerical.MultigridLevel", 2LL}, {"Numerical.MultigridDamp", true},
                    {"Numerical.MultigridDefectIterations", 4LL}, {"Numerical.MultigridInitIterations", 50LL}}
        << (defaults + QStringList{"-solve multigrid 2 2 4 6 3  damp", "-solve multigrid.init 2 50"});
    // A single level is no multigrid, so the initial iterations are ignored too and the section
    // equals that of a new case.
    QTest::newRow("multigrid level 1 writes nothing")
        << Settings{{"Numerical.MultigridLevel", 1LL}, {"Numerical.MultigridInitIterations", 50LL}} << defaults;
    // The number at the end of the key is the direction, 0 for i and 2 for k. Each excluded
    // direction gets a line of its own.
    QTest::newRow("excluded time-step directions")
        << Settings{{"Numerical.ExcludedTimeStepCalculation0", true}, {"Numerical.ExcludedTimeStepCalculation2", true}}
        << (defaults + QStringList{"-solve no.dt.sweep i", "-solve no.dt.sweep k"});
}

void TestSolverInputFile::numericalScheme()
{
    QFETCH(Settings, settings);
    QFETCH(QStringList, lines);
    CSolver solver;
    registeredNewCase(solver);
    apply(solver, settings);
    QCOMPARE(sectionLines(write(solver, INPUT_FILE_SOLVER), "#   Numerical Scheme   #"), lines);
}

// Turb.TurbModel runs from 0 to 4 here: tnt, sst.gammaRt, sst, sa, rsm. The model line is built
// from the model, the hybrid model or order and the options. The visgrad line is written in every
// turbulent row, followed only by the free-stream values.
void TestSolverInputFile::turbulence_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("lines");
    const QString visgrad = QStringLiteral("-solve visgrad thin.metrics");
    QTest::newRow("new case") << Settings{} << QStringList{"-solve model.tu tnt", visgrad};
    // Laminar cases have no turbulence section at all, so the marker of sectionLines is expected.
    QTest::newRow("laminar case has no section")
        << Settings{{"Numerical.EquationSet", 1LL}} << QStringList{"<no section #      Turbulence      #>"};
    QTest::newRow("sst gammaRt keeps its capital")
        << Settings{{"Turb.TurbModel", 1LL}} << QStringList{"-solve model.tu sst.gammaRt", visgrad};
    QTest::newRow("sst ddes 2nd default length")
        << Settings{{"Turb.TurbModel", 2LL}, {"Turb.HybridModel", 2LL}, {"Turb.TurbOrder", 1LL}}
        << QStringList{"-solve model.tu sst.ddes.2nd sg.delta.volume", visgrad};
    QTest::newRow("sst pans with fk 0.4")
        << Settings{{"Turb.TurbModel", 2LL}, {"Turb.HybridModel", 4LL}, {"Turb.FkMethod", 0LL},
                    {"Turb.FkValue", 0.4}}
        << QStringList{"-solve model.tu sst.pans sg.delta.volume fk.const 0.4", visgrad};
    // An unset constant is written as the literal 0.0, not in the number format, which would give
    // 0. In the row after it the default method gah takes no value, so the stored 0.4 is ignored.
    QTest::newRow("sst pans fk const unset")
        << Settings{{"Turb.TurbModel", 2LL}, {"Turb.HybridModel", 4LL}, {"Turb.FkMethod", 0LL}}
        << QStringList{"-solve model.tu sst.pans sg.delta.volume fk.const 0.0", visgrad};
    QTest::newRow("sst pans fk gah has no value")
        << Settings{{"Turb.TurbModel", 2LL}, {"Turb.HybridModel", 4LL}, {"Turb.FkValue", 0.4}}
        << QStringList{"-solve model.tu sst.pans sg.delta.volume fk.gah", visgrad};
    QTest::newRow("fk method outside its list reads as gah")
        << Settings{{"Turb.TurbModel", 2LL}, {"Turb.HybridModel", 4LL}, {"Turb.FkMethod", 9LL}}
        << QStringList{"-solve model.tu sst.pans sg.delta.volume fk.gah", visgrad};
    // PANS does not combine with sa, so the hybrid word is dropped. The length and shield belong
    // to the hybrid model and go with it, although the shield settings are complete. The
    // mixing-layer correction survives.
    QTest::newRow("pans under sa dropped")
        << Settings{{"Turb.TurbModel", 3LL}, {"Turb.HybridModel", 4LL}, {"Turb.MixLayerCorrection", true},
                    {"Turb.GISShield", 1LL}, {"Turb.GISWallDistanceShield", true}, {"Turb.GISWallDistanceValue", 1.0}}
        << QStringList{"-solve model.tu sa mlc", visgrad};
    // Length 5 is an empty word and leaves the blank before it. The compression correction is not
    // written alongside a hybrid model, while the next row, without one, writes it.
    QTest::newRow("default sgs length is a lone blank")
        << Settings{{"Turb.HybridModel", 1LL}, {"Turb.SGSLength", 5LL}, {"Turb.CompressCorrection", true}}
        << QStringList{"-solve model.tu tnt.xles ", visgrad};
    QTest::newRow("compression correction")
        << Settings{{"Turb.CompressCorrection", true}, {"Turb.TurbOrder", 4LL}}
        << QStringList{"-solve model.tu tnt.weno5 compression.correction", visgrad};
    // A wall distance of 0 is a valid value and is written. Only a negative one, two rows below,
    // suppresses the shield line.
    QTest::newRow("shield with wall distance")
        << Settings{{"Turb.HybridModel", 1LL}, {"Turb.GISShield", 2LL}, {"Turb.GISWallDistanceShield", true},
                    {"Turb.GISWallDistanceValue", 0.0}}
        << QStringList{"-solve model.tu tnt.xles sg.delta.volume", "-solve hybrid.shield 0 subgrid.scale.filter",
                       visgrad};
    // The distance has nine significant digits, counted after the leading zeros: 0.0123456789.
    // Shield 3 has an empty word, so the line ends in a blank.
    QTest::newRow("shield 3 writes an empty word")
        << Settings{{"Turb.HybridModel", 1LL}, {"Turb.GISShield", 3LL}, {"Turb.GISWallDistanceShield", true},
                    {"Turb.GISWallDistanceValue", 0.0123456789012}}
        << QStringList{"-solve model.tu tnt.xles sg.delta.volume", "-solve hybrid.shield 0.0123456789 ", visgrad};
    QTest::newRow("shield without wall distance or negative")
        << Settings{{"Turb.HybridModel", 1LL}, {"Turb.GISShield", 1LL}, {"Turb.GISWallDistanceShield", true},
                    {"Turb.GISWallDistanceValue", -1.0}}
        << QStringList{"-solve model.tu tnt.xles sg.delta.volume", visgrad};
    // The turbulence Jacobian stands ahead of the model line, the realizability and the scheme
    // follow it. The omin line is written although only the model was chosen. Code 1 writes
    // "simple" and code 2 no line.
    QTest::newRow("rsm omin by default, scheme, jacobian")
        << Settings{{"Turb.TurbModel", 4LL}, {"Turb.TurbScheme", 2LL}, {"Turb.ConvectionJacobian", 0LL}}
        << QStringList{"-solve convjacs.tu 2021", "-solve model.tu rsm", "-solve realize.rsm.omin",
                       "-solve scheme.tu lgs", visgrad};
    QTest::newRow("rsm simple, ddadii")
        << Settings{{"Turb.TurbModel", 4LL}, {"Turb.RealizeRSM", 1LL}, {"Turb.TurbScheme", 4LL},
                    {"Turb.TurbSubIterAmount", 3LL}}
        << QStringList{"-solve model.tu rsm", "-solve realize.rsm.simple", "-solve scheme.tu ddadii 3", visgrad};
    QTest::newRow("rsm eig writes nothing")
        << Settings{{"Turb.TurbModel", 4LL}, {"Turb.RealizeRSM", 2LL}} << QStringList{"-solve model.tu rsm", visgrad};
    // The turbulence limiter applies to the 2nd-order scheme only. The next row stores the same
    // limiter with mp4 and gets no limiter line.
    QTest::newRow("limiter with 2nd order")
        << Settings{{"Turb.TurbOrder", 1LL}, {"Turb.TurbLimiter", 2LL}}
        << QStringList{"-solve model.tu tnt.2nd", "-solve limiter.tu koren", visgrad};
    QTest::newRow("limiter ignored for other orders")
        << Settings{{"Turb.TurbOrder", 2LL}, {"Turb.TurbLimiter", 2LL}}
        << QStringList{"-solve model.tu tnt.mp4", visgrad};
    // Left and right side choose the visgrad word together: with left side 1 the new case's right
    // side gives "metrics" and right side 0 gives "thin.layer". Left side 2 writes the same
    // "thin.metrics" as a new case.
    QTest::newRow("visgrad metrics") << Settings{{"Turb.TurbLHS", 1LL}}
                                     << QStringList{"-solve model.tu tnt", "-solve visgrad metrics"};
    QTest::newRow("visgrad thin layer") << Settings{{"Turb.TurbLHS", 1LL}, {"Turb.TurbRHS", 0LL}}
                                        << QStringList{"-solve model.tu tnt", "-solve visgrad thin.layer"};
    QTest::newRow("visgrad lhs 2") << Settings{{"Turb.TurbLHS", 2LL}} << QStringList{"-solve model.tu tnt", visgrad};
    // The viscosity ratio changes its keyword with the model: "dnu" for sa and "mt" for tnt in the
    // next row.
    QTest::newRow("free stream sa")
        << Settings{{"Turb.TurbModel", 3LL}, {"Turb.TurbViscousity", 3.0}, {"Turb.TurbIntensity", 0.01}}
        << QStringList{"-solve model.tu sa", visgrad, "-solve dnu 3", "-solve ti 0.01"};
    QTest::newRow("free stream tnt") << Settings{{"Turb.TurbViscousity", 0.1}}
                                     << QStringList{"-solve model.tu tnt", visgrad, "-solve mt 0.1"};
}

void TestSolverInputFile::turbulence()
{
    QFETCH(Settings, settings);
    QFETCH(QStringList, lines);
    CSolver solver;
    registeredNewCase(solver);
    apply(solver, settings);
    QCOMPARE(sectionLines(write(solver, INPUT_FILE_SOLVER), "#      Turbulence      #"), lines);
}

void TestSolverInputFile::mcg_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("lines");
    // Physical model 4 is the multi-component gas. Without it the whole section is missing, so
    // every other row builds on this setting.
    const Settings mcg{{"Numerical.PhysicalModel", 4LL}};
    // The composition line is checked on its own below.
    const QStringList tail{"-mcg chem.eq", "-mcg thrm.eq", "-mcg trns.wilke", "-mcg vis.nasa"};
    QTest::newRow("defaults") << mcg << tail;
    QTest::newRow("not the multi-component gas") << Settings{}
                                                 << QStringList{"<no section #         MCG          #>"};
    // Chemistry in non-equilibrium brings the reactions file, its limiter and the "eqconst" line.
    // None of these is present in the equilibrium rows, even where a preset is chosen.
    QTest::newRow("non-equilibrium Park90")
        << (mcg + Settings{{"Vyre.ChemicalKinetics", 1LL}, {"Vyre.MCGPreset", 1LL}, {"Vyre.NeqLimiter", 3LL}})
        << QStringList{"-mcg reactions.db = Park90_5sp.dat", "-solve limiter.neq minmod", "-mcg chem.neq",
                       "-mcg thrm.eq", "-mcg trns.wilke", "-mcg vis.nasa", "-mcg eqconst.arrhenius"};
    // As with the main limiter, first order leaves out "limiter.neq". Switching the kinetics off
    // adds "no.chm.kin" at the top but does not remove the reactions file.
    QTest::newRow("no neq limiter at first order")
        << (mcg + Settings{{"Vyre.ChemicalKinetics", 1LL}, {"Numerical.SpatialOrder", 0LL},
                           {"Vyre.DisableChemicalKinetics", true}, {"Vyre.ChemicalEquillibrium", 1LL}})
        << QStringList{"-solve no.chm.kin", "-mcg reactions.db = Dunn_Kang_5sp.dat", "-mcg chem.neq",
                       "-mcg thrm.eq", "-mcg trns.wilke", "-mcg vis.nasa", "-mcg eqconst.park90"};
    QTest::newRow("cantera presets need non-equilibrium")
        << (mcg + Settings{{"Vyre.MCGPreset", 6LL}}) << tail;
    QTest::newRow("cantera split")
        << (mcg + Settings{{"Vyre.MCGPreset", 7LL}, {"Vyre.ChemicalKinetics", 1LL}, {"Numerical.SpatialOrder", 0LL}})
        << QStringList{"-mcg cantera.split", "-mcg chem.neq", "-mcg thrm.eq", "-mcg trns.wilke", "-mcg vis.nasa",
                       "-mcg eqconst.arrhenius"};
    // The vibrational temperature needs thermal non-equilibrium, which also turns "thrm.eq" into
    // "thrm.neq". The next row stores the same 300 in equilibrium and gets no Tv line.
    QTest::newRow("vibrational temperature, lewis with value, schmidt")
        << (mcg + Settings{{"Vyre.ThermalRelaxation", 1LL}, {"Vyre.VibTemperature", 300.0},
                           {"Vyre.MassDiffusion", 0LL}, {"Vyre.MassDiffusionValue", 1.4},
                           {"Vyre.TurbSchmidtValue", 0.9}})
        << QStringList{"-solve Tv 300", "-mcg massdiff.lewis", "-mcg Le.num 1.4", "-mcg sc.turb.num 0.9",
                       "-mcg chem.eq", "-mcg thrm.neq", "-mcg trns.wilke", "-mcg vis.nasa"};
    QTest::newRow("lewis without value, vib temperature in equilibrium")
        << (mcg + Settings{{"Vyre.MassDiffusion", 0LL}, {"Vyre.VibTemperature", 300.0}})
        << (QStringList{"-mcg massdiff.lewis"} + tail);
    // The diffusion value is a Lewis number and is written only after "massdiff.lewis".
    QTest::newRow("cantera diffusion has no value line")
        << (mcg + Settings{{"Vyre.MassDiffusion", 2LL}, {"Vyre.MassDiffusionValue", 1.4}})
        << (QStringList{"-mcg massdiff.cantera"} + tail);
    // The switch alone writes nothing, since there is no database path to tabulate into.
    QTest::newRow("kestal switch without a path")
        << (mcg + Settings{{"Vyre.CreateKestal", true}}) << tail;
    // The viscous model belongs to Wilke's mixing rule, so no "vis" line follows
    // "trns.sutherland".
    QTest::newRow("cantera database, properties, sutherland")
        << (mcg + Settings{{"Vyre.ThermodynamicalProperties", 1LL}, {"Vyre.TransportModel", 0LL}})
        << QStringList{"-mcg chem.eq", "-mcg thrm.eq", "-mcg thrm.properties.cantera", "-mcg trns.sutherland"};
    QTest::newRow("wilke with collision")
        << (mcg + Settings{{"Vyre.ViscousModel", 2LL}})
        << QStringList{"-mcg chem.eq", "-mcg thrm.eq", "-mcg trns.wilke", "-mcg vis.collision"};
}

void TestSolverInputFile::mcg()
{
    QFETCH(Settings, settings);
    QFETCH(QStringList, lines);
    CSolver solver;
    registeredNewCase(solver);
    apply(solver, settings);
    QStringList written = sectionLines(write(solver, INPUT_FILE_SOLVER), "#         MCG          #");
    // The composition depends on the active species and is cut off before the comparison. It is
    // removed only when it is the last line, so a misplaced one would still fail the row.
    if (!written.isEmpty() && written.last().startsWith("-mcg composition"))
        written.removeLast();
    QCOMPARE(written, lines);
    // None of these settings may raise a message to the user, unlike the custom preset without a
    // reactions file.
    QVERIFY(m_gui.m_messages.isEmpty());
}

void TestSolverInputFile::mcgPathsAndComposition()
{
    const QStringList& names = getComponentNameList();
    // The species are looked up by name because their position in the table is not fixed here. The
    // check below guards against -1, which would otherwise be used as a species index.
    const qint64 n2 = names.indexOf("N2"), o2 = names.indexOf("O2"), n = names.indexOf("N"), o = names.indexOf("O");
    QVERIFY(n2 >= 0 && o2 >= 0 && n >= 0 && o >= 0);
    CSolver solver;
    registeredNewCase(solver);
    solver.setParameter("Numerical.PhysicalModel", 4LL, 0LL);
    solver.resetComponents();
    for (qint64 species : {n2, o2, n, o})
        solver.setComponentActive(species, true);
    solver.setComponentFraction(n2, 70.0);
    solver.setComponentFraction(n, 1e-05);
    solver.setKestalDBPath("/db/kestal\nrun");
    solver.setParameter("Vyre.CreateKestal", true, false);
    solver.setCanteraDBFile("/db/air.yaml");
    QCOMPARE(solver.getDominantComponent(), n2);
    QStringList lines = sectionLines(write(solver, INPUT_FILE_SOLVER), "#         MCG          #");
    QVERIFY(lines.contains("-mcg cantera.db /db/air.yaml"));
    // The line feed in the path becomes a blank and a closing slash is added. The 5e+06 shows that
    // the numbers follow the six-digit format.
    QVERIFY(lines.contains("-kestal tabulate /db/kestal run/ 500 500 5000 5e+06 50 10000"));
    // The dominant species comes last and is written with 0 in place of its 70. N with 1e-05 is
    // written as a bare name, like O, whose fraction is not set here.
    QCOMPARE(lines.last(), QStringLiteral("-mcg composition = {O2 = 22, N, O, N2 = 0} composition.end"));

    // The dominant species alone; an index outside the species list is left out.
    solver.resetComponents();
    solver.setComponentActive(o2, true);
    // The flag is stored directly by its key, since 99999 stands for no entry of the species list.
    solver.setParameter("Vyre.Active.99999.data", true, false);
    solver.setParameter("Vyre.CreateKestal", false, true);
    lines = sectionLines(write(solver, INPUT_FILE_SOLVER), "#         MCG          #");
    // With the switch off the same path is read instead of tabulated, and the table ranges are
    // left out.
    QVERIFY(lines.contains("-kestal read /db/kestal run/"));
    QCOMPARE(lines.last(), QStringLiteral("-mcg composition = {O2 = 0} composition.end"));

    // Non-equilibrium chemistry writes no kestal line.
    solver.setParameter("Vyre.ChemicalKinetics", 1LL, 0LL);
    QVERIFY(!write(solver, INPUT_FILE_SOLVER).contains("-kestal"));
}

void TestSolverInputFile::customPresetWithoutReactions_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("lastLine");
    // The export stops where the reactions file is needed. In equilibrium that is right after the
    // MCG banner, so its closing dash line is the last text. The second row gets one command
    // further, as "no.chm.kin" precedes the reactions line.
    QTest::newRow("equilibrium") << Settings{} << "#----------------------#";
    QTest::newRow("switched-off non-equilibrium")
        << Settings{{"Vyre.ChemicalKinetics", 1LL}, {"Vyre.DisableChemicalKinetics", true}} << "-solve no.chm.kin";
}

void TestSolverInputFile::customPresetWithoutReactions()
{
    QFETCH(Settings, settings);
    QFETCH(QString, lastLine);
    CSolver solver;
    registeredNewCase(solver);
    solver.setParameter("Numerical.PhysicalModel", 4LL, 0LL);
    // Preset 0 is the custom one: it brings no reactions file of its own, so the user has to name
    // one, even in equilibrium.
    solver.setMCGPreset(0);
    apply(solver, settings);
    bool result = true;
    const QString text = write(solver, INPUT_FILE_WHOLE, &result);
    QVERIFY(!result);
    // Comparing the whole list proves that the message is given exactly once.
    QCOMPARE(m_gui.m_messages, QStringList{"Input Error: Please enter the MCG reactions file"});
    QStringList lines = text.split('\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QCOMPARE(lines.last(), lastLine);
    // The export is abandoned, not merely short of one section: neither the later sections nor the
    // file blocks, which the whole-file mode would add, are written.
    QVERIFY(!text.contains("Steps"));
    QVERIFY(!text.contains("Output Files"));

    // With the file set the export goes through.
    solver.setReactionFile("/data/my reactions.dat");
    // init() runs between rows only, so the message of the failed export has to be removed by
    // hand. The same solver is used again, which shows that the failure left the case usable.
    m_gui.m_messages.clear();
    QVERIFY(write(solver, INPUT_FILE_WHOLE, &result).size() > 0);
    QVERIFY(result);
    QVERIFY(m_gui.m_messages.isEmpty());
}

void TestSolverInputFile::emptyComponentList()
{
    CSolver solver;
    registeredNewCase(solver);
    solver.setParameter("Numerical.PhysicalModel", 4LL, 0LL);
    solver.resetComponents();
    bool result = false;
    const QStringList lines = sectionLines(write(solver, INPUT_FILE_SOLVER, &result), "#         MCG          #");
    QVERIFY(result);
    // Without this check the loop below would pass on an empty list without having looked at
    // anything.
    QVERIFY(!lines.isEmpty());
    for (const QString& line : lines)
        QVERIFY2(!line.contains("composition"), qPrintable(line));
}

void TestSolverInputFile::prunedValues()
{
    // The batch state: no main window pruned the value lists.
    prunedvaluecases::checkRow(false);
}

// The folders column is either empty or holds four paths in fixed order: wall distance save, wall
// distance load, chimera save, chimera load.
void TestSolverInputFile::steps_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("lines");
    const QString backup = QStringLiteral("-sim backup 1 ./backup/");
    const QString save = QStringLiteral("-sim save.overwrite 100 ./restart/");
    QTest::newRow("new case") << Settings{} << QStringList{}
                              << QStringList{"-solve iters 500", backup, save};
    // The default temporal order adds no word to "dualtime", whereas a code outside the list reads
    // as the first entry and writes "dualtime.1st".
    QTest::newRow("dual time default order")
        << Settings{{"Numerical.TimeMarching", 1LL}} << QStringList{}
        << QStringList{"-sim dualtime 0.001 500", "-solve iters 500", backup, save};
    QTest::newRow("dual time blend")
        << Settings{{"Numerical.TimeMarching", 1LL}, {"Numerical.TemporalOrder", 2LL}} << QStringList{}
        << QStringList{"-sim dualtime.blend 0.001 500", "-solve iters 500", backup, save};
    QTest::newRow("temporal order outside its list is 1st")
        << Settings{{"Numerical.TimeMarching", 1LL}, {"Numerical.TemporalOrder", 7LL}} << QStringList{}
        << QStringList{"-sim dualtime.1st 0.001 500", "-solve iters 500", backup, save};
    // Unsteady runs are counted in time steps, so the "iters" line is gone.
    QTest::newRow("unsteady")
        << Settings{{"Numerical.TimeMarching", 2LL}, {"Steps.TimeStep", 0.0001}, {"Steps.Steps", 2000LL}}
        << QStringList{} << QStringList{"-sim unsteady 0.0001 2000", backup, save};
    // The residual drop is entered as a positive number of decades and written as its negative: 8
    // becomes LOG(NS) < -8. A backup amount of 0 drops the line, as does the negative one in the
    // next row.
    QTest::newRow("no backup, plain save, residual drop")
        << Settings{{"Steps.BackupAmount", 0LL}, {"Steps.SaveOverwrite", false}, {"Steps.UseNSResDrop", true},
                    {"Steps.NSResDrop", 8.0}, {"Steps.Iterations", 12345LL}}
        << QStringList{}
        << QStringList{"-solve iters 12345", "-sim save 100 ./restart/", "-solve convstop LOG(NS) < -8"};
    QTest::newRow("negative backup") << Settings{{"Steps.BackupAmount", -3LL}} << QStringList{}
                                     << QStringList{"-solve iters 500", save};
    // A slash is added only where it is missing, and the empty path writes no line. Blanks and
    // line feeds both end up as "?", unlike the kestal path, which keeps its blank.
    QTest::newRow("folders")
        << Settings{} << QStringList{"/data/run 1", "/data/wd/", "", "rel\nfolder"}
        << QStringList{"-solve iters 500", backup, save, "-sim wall.distance save /data/run?1/",
                       "-sim wall.distance load /data/wd/", "-sim chimera load rel?folder/"};
}

void TestSolverInputFile::steps()
{
    QFETCH(Settings, settings);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, lines);
    CSolver solver;
    registeredNewCase(solver);
    apply(solver, settings);
    if (!folders.isEmpty()) {
        // All four entries are read by position, so a row that names one folder has to name four.
        solver.setWallDistanceSave(folders.at(0));
        solver.setWallDistanceLoad(folders.at(1));
        solver.setChimeraSave(folders.at(2));
        solver.setChimeraLoad(folders.at(3));
    }
    QCOMPARE(sectionLines(write(solver, INPUT_FILE_SOLVER), "#  Steps & Iterations  #"), lines);
}

void TestSolverInputFile::cfl_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("new case") << Settings{} << QStringList{"-solve cfl 1", "-solve cfl.tu finite"};
    QTest::newRow("unsteady has no section")
        << Settings{{"Numerical.TimeMarching", 2LL}} << QStringList{"<no section #         CFL          #>"};
    // Each ramp step is written as iteration, growth and target value: from 0.5 to 5 at iteration
    // 100, then to 50 at iteration 1000. The "Ramp0" entry is no solver setting; cfl() turns it
    // into a list.
    QTest::newRow("mean-flow ramp")
        << Settings{{"CFL.InitialMFCFL", 0.5}, {"Ramp0", 0LL}}
        << QStringList{"-solve cfl 0.5 100 linear 5 1000 tangential 50", "-solve cfl.tu finite"};
    QTest::newRow("laminar, turbulence choice ignored")
        << Settings{{"Numerical.EquationSet", 1LL}, {"CFL.TurbCFL", 0LL}} << QStringList{"-solve cfl 1"};
    QTest::newRow("turbulence infinite") << Settings{{"CFL.TurbCFL", 0LL}}
                                         << QStringList{"-solve cfl 1", "-solve cfl.tu infinite"};
    // The custom choice has code 2 for turbulence but 5 for the non-equilibrium part below. Only
    // then are the initial value and the ramp of that part used.
    QTest::newRow("turbulence custom ramp")
        << Settings{{"CFL.TurbCFL", 2LL}, {"CFL.InitialTurbCFL", 2.0}, {"Ramp1", 0LL}}
        << QStringList{"-solve cfl 1", "-solve cfl.tu 2 100 linear 5 1000 tangential 50"};
    QTest::newRow("mcg defaults") << Settings{{"Numerical.PhysicalModel", 4LL}}
                                  << QStringList{"-solve cfl 1", "-solve cfl.tu finite", "-solve cfl.neq finite"};
    QTest::newRow("mcg custom, exponential")
        << Settings{{"Numerical.PhysicalModel", 4LL}, {"CFL.NeqCFL", 5LL}, {"CFL.InitialNeqCFL", 0.1},
                    {"Ramp2", 1LL}}
        << QStringList{"-solve cfl 1", "-solve cfl.tu finite", "-solve cfl.neq 0.1 10 exponential 2"};
    // Physical model 1 is multi-phase and has no non-equilibrium equations, so the stored choice
    // is ignored.
    QTest::newRow("mpg has no non-equilibrium line")
        << Settings{{"Numerical.PhysicalModel", 1LL}, {"CFL.NeqCFL", 0LL}}
        << QStringList{"-solve cfl 1", "-solve cfl.tu finite"};
}

void TestSolverInputFile::cfl()
{
    QFETCH(Settings, settings);
    QFETCH(QStringList, lines);
    CSolver solver;
    registeredNewCase(solver);
    // "RampN" rows: 0 the two-row ramp, 1 a one-row exponential ramp.
    Settings plain;
    for (const auto& setting : settings) {
        if (setting.first.startsWith("Ramp")) {
            // The digit after "Ramp" is the list to fill: 0 mean flow, 1 turbulence, 2
            // non-equilibrium.
            const qint64 scope = setting.first.mid(4).toLongLong();
            solver.setCFLList(scope, setting.second.toLongLong() == 0
                                         ? QVector<SCFL>{{GROWTH_LINEAR, 100, 5.0}, {static_cast<Growth_e>(2), 1000, 50.0}}
                                         : QVector<SCFL>{{static_cast<Growth_e>(1), 10, 2.0}});
        } else {
            // The "Ramp" entries are held back from apply, which would otherwise store them as
            // parameters of that name.
            plain << setting;
        }
    }
    apply(solver, plain);
    QCOMPARE(sectionLines(write(solver, INPUT_FILE_SOLVER), "#         CFL          #"), lines);
}

void TestSolverInputFile::cutoff_data()
{
    QTest::addColumn<qint64>("physicalModel");
    // A point holds one pair of limits, x the lower and y the upper, and its index is the code of
    // the parameter. Index 0 is p, 1 is T, 2 is r, 3 is pg and 5 is cY; index 4 stays unset in all
    // rows.
    QTest::addColumn<QVector<QPointF>>("limits");
    QTest::addColumn<QStringList>("lines");
    const double u = CSolver::kNotSet;
    const QVector<QPointF> none(6, QPointF(u, u));
    // The values are cast because QtTest requires the exact type of the column; a plain 0 would be
    // an int and not match qint64.
    QTest::newRow("ideal air, nothing set") << qint64(0) << none << QStringList{};
    // The mass fraction is bounded even when nothing is set, from 0 to 100. In the last row only
    // the upper limit is given, and the missing lower one is again filled with 0.
    QTest::newRow("mcg, nothing set") << qint64(4) << none << QStringList{"-solve cutoffs cY > 0 cY < 100"};
    QVector<QPointF> some = none;
    some[0] = QPointF(100, u);
    some[1] = QPointF(50, 5000);
    // The limits use ten significant digits, so 12345.678912 is written as 12345.67891. An unset
    // side is simply left out of its line.
    some[2] = QPointF(u, 12345.678912);
    some[3] = QPointF(0.1, u);
    some[5] = QPointF(u, 50);
    QTest::newRow("ideal air drops pg and cY")
        << qint64(0) << some
        << QStringList{"-solve cutoffs p > 100", "-solve cutoffs T > 50 T < 5000", "-solve cutoffs r < 12345.67891"};
    QTest::newRow("mpg keeps pg")
        << qint64(1) << some
        << QStringList{"-solve cutoffs p > 100", "-solve cutoffs T > 50 T < 5000", "-solve cutoffs r < 12345.67891",
                       "-solve cutoffs pg > 0.1"};
    QTest::newRow("mcg mass fraction")
        << qint64(4) << some
        << QStringList{"-solve cutoffs p > 100", "-solve cutoffs T > 50 T < 5000", "-solve cutoffs r < 12345.67891",
                       "-solve cutoffs pg > 0.1", "-solve cutoffs cY > 0 cY < 50"};
}

void TestSolverInputFile::cutoff()
{
    QFETCH(qint64, physicalModel);
    QFETCH(QVector<QPointF>, limits);
    QFETCH(QStringList, lines);
    CSolver solver;
    registeredNewCase(solver);
    solver.setPhysicalModel(physicalModel);
    // The loop index becomes the parameter code, so the order of the limits in the rows must
    // follow the enum.
    for (int code = 0; code < limits.size(); ++code)
        solver.setCutoff(static_cast<NUBRA_CutoffParameter_e>(code), limits.at(code));
    QCOMPARE(sectionLines(write(solver, INPUT_FILE_SOLVER), "#       Cutoff         #"), lines);
}

void TestSolverInputFile::referenceValues_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("nothing set") << Settings{} << QStringList{};
    // "RefPoint" stands for three vectors set in referenceValues(), and its value is not used.
    // Only the first moment length is set there; the command needs all three, so the unset ones
    // appear as 999999.
    QTest::newRow("everything set")
        << Settings{{"RefPoint", 0LL}, {"Reference.ReynoldsLength", 1.5}, {"Reference.TurbVelocity", 10.0},
                    {"Reference.ForceSummationPressure", 12345.67891}, {"Reference.RefArea", 2.0}}
        << QStringList{"-solve refpoint 0.25 0 -1.5", "-solve reflong 1.5", "-solve reflen 2 999999 999999",
                       "-solve refvel 100 0 0", "-solve refvel.trb 10",
                       "-solve force.freestream.pressure 12345.7", "-solve refarea 2"};
    // A laminar case has no use for a turbulence velocity, so the section exists but stays empty.
    QTest::newRow("laminar drops the turbulence velocity")
        << Settings{{"Numerical.EquationSet", 1LL}, {"Reference.TurbVelocity", 10.0}} << QStringList{};
}

void TestSolverInputFile::referenceValues()
{
    QFETCH(Settings, settings);
    QFETCH(QStringList, lines);
    CSolver solver;
    registeredNewCase(solver);
    Settings plain;
    for (const auto& setting : settings) {
        // The three vectors have their own setters and cannot go through apply, which handles only
        // single values.
        if (setting.first == "RefPoint") {
            solver.setRefPoint(DVector3D(0.25, 0, -1.5));
            solver.setMomentsLength(DVector3D(2, CSolver::kNotSet, CSolver::kNotSet));
            solver.setDynamicPressureVelocity(DVector3D(100, 0, 0));
        } else {
            plain << setting;
        }
    }
    apply(solver, plain);
    QCOMPARE(sectionLines(write(solver, INPUT_FILE_SOLVER), "#   Reference Values   #"), lines);
}

void TestSolverInputFile::chimera_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("lines");
    // The surface cut is the one command that a new case writes, so it is part of every row,
    // changed only where Chimera.SurfaceCut names another entry.
    const QString cut = QStringLiteral("-sim chimera surface.cut far");
    QTest::newRow("new case") << Settings{} << QStringList{cut};
    // With a single layer, allowing a first-order overlap says nothing new, so "allow.1st" is
    // dropped. It is written for two layers and, further below, when the number of layers is
    // unset.
    QTest::newRow("one layer drops allow.1st")
        << Settings{{"Chimera.Layers", 1LL}, {"Chimera.AllowSingleLayer", true}}
        << QStringList{"-sim chimera layers 1", cut};
    QTest::newRow("two layers and every switch")
        << Settings{{"Chimera.MinInterpPoints", 4LL}, {"Chimera.Layers", 2LL}, {"Chimera.AllowSingleLayer", true},
                    {"Chimera.AllowInnerInterp", true}, {"Chimera.AllowFSInterp", true},
                    {"Chimera.AllowUnhandledInterpolation", true}, {"Chimera.DisableInterpolation", true},
                    {"Chimera.Interpolation", 3LL}, {"Chimera.Trilinear", 2LL}, {"Chimera.SurfaceCut", 3LL},
                    {"Chimera.ExactWallDistance", true}}
        << QStringList{"-sim chimera minimum 4", "-sim chimera layers 2", "-sim chimera allow.1st",
                       "-sim chimera allow.inner.interpolation", "-sim chimera allow.freestream.interpolation",
                       "-sim chimera allow.unhandled.interpolation", "-sim chimera disable.interpolation",
                       "-sim chimera microsphere2", "-sim chimera tri.linear.or.logical",
                       "-sim chimera surface.cut tight", "-solve exact.wall.distance"};
    QTest::newRow("unset layers allow one")
        << Settings{{"Chimera.AllowSingleLayer", true}} << QStringList{"-sim chimera allow.1st", cut};
    // The front.tree algorithm is the default and the only one here with a leaf size. The six
    // suitability weights are written in full, with 1 for the maximum diagonal and 0 for the
    // others.
    QTest::newRow("automatic overlap defaults")
        << Settings{{"Chimera.AutoOverlap", true}}
        << QStringList{cut, "-sim chimera auto.overlap.minimization", "-sim chimera auto.alg.front.tree",
                       "-sim chimera auto.leaf.size 3", "-sim chimera auto.suitability.distance 0",
                       "-sim chimera auto.suitability.volume 0", "-sim chimera auto.suitability.max.diag 1",
                       "-sim chimera auto.suitability.min.diag 0", "-sim chimera auto.suitability.live 0",
                       "-sim chimera auto.suitability.constant 0"};
    // Enclave code 3 writes both the differ and the match line, while code 1 below writes match
    // alone. Priority 4 puts 1e+10 on the maximum diagonal, so that it outweighs every other
    // criterion.
    QTest::newRow("enclave 3, lowest priority, front")
        << Settings{{"Chimera.AutoOverlap", true}, {"Chimera.AutoEnclave", 3LL},
                    {"Chimera.MinimizationPriority", 4LL}, {"Chimera.CuttingAlgorithm", 1LL}}
        << QStringList{cut, "-sim chimera auto.overlap.minimization", "-sim chimera auto.alg.front",
                       "-sim chimera auto.enclave.differ", "-sim chimera auto.enclave.match",
                       "-sim chimera auto.suitability.distance 0", "-sim chimera auto.suitability.volume 0",
                       "-sim chimera auto.suitability.max.diag 1e+10", "-sim chimera auto.suitability.min.diag 0",
                       "-sim chimera auto.suitability.live 0", "-sim chimera auto.suitability.constant 0"};
    // Priority 5 takes the stored weights: 0.5 for number 0, the distance, and for the rest the
    // values of the default row.
    QTest::newRow("custom weights, match, default priority zeroes")
        << Settings{{"Chimera.AutoOverlap", true}, {"Chimera.AutoEnclave", 1LL}, {"Chimera.MinimizationPriority", 5LL},
                    {"Chimera.SuitabilityValue0", 0.5}, {"Chimera.CuttingAlgorithm", 0LL}}
        << QStringList{cut, "-sim chimera auto.overlap.minimization", "-sim chimera auto.alg.global",
                       "-sim chimera auto.enclave.match", "-sim chimera auto.suitability.distance 0.5",
                       "-sim chimera auto.suitability.volume 0", "-sim chimera auto.suitability.max.diag 1",
                       "-sim chimera auto.suitability.min.diag 0", "-sim chimera auto.suitability.live 0",
                       "-sim chimera auto.suitability.constant 0"};
    // The length tolerance has 20 digits like the one in the execution section. The angle 12.5 is
    // exact in binary and therefore stays short.
    QTest::newRow("force overlap with tolerances")
        << Settings{{"Chimera.AutoForce", true}, {"Chimera.SurfaceDistanceTolerance", 0.1},
                    {"Chimera.SurfaceAngleTolerance", 12.5}, {"Chimera.SurfacePriority", 3LL}}
        << QStringList{cut, "-sim chimera auto.force.overlapping formatted",
                       "-sim chimera auto.length.tolerance 0.10000000000000000555",
                       "-sim chimera auto.angle.tolerance.deg 12.5", "-sim chimera auto.force.priority"};
    // The surface priority refines the forced overlap or the logical interpolation. With neither
    // switched on it has nothing to act on and is not written.
    QTest::newRow("surface priority needs logi or force")
        << Settings{{"Chimera.SurfacePriority", 2LL}} << QStringList{cut};
    QTest::newRow("logical interpolation with surface priority")
        << Settings{{"Chimera.AutoLogi", true}, {"Chimera.SurfacePriority", 2LL}}
        << QStringList{cut, "-sim chimera auto.logical.interpolation", "-sim chimera auto.force.index"};
    // The fallback depends on the list: an unknown surface cut still writes "far", while unknown
    // interpolation, trilinear and priority codes write no line.
    QTest::newRow("stored words outside their lists read as defaults")
        << Settings{{"Chimera.SurfaceCut", 17LL}, {"Chimera.Interpolation", -2LL}, {"Chimera.Trilinear", 9LL},
                    {"Chimera.AutoLogi", true}, {"Chimera.SurfacePriority", 40LL}}
        << QStringList{cut, "-sim chimera auto.logical.interpolation"};
}

void TestSolverInputFile::chimera()
{
    QFETCH(Settings, settings);
    QFETCH(QStringList, lines);
    CSolver solver;
    registeredNewCase(solver);
    apply(solver, settings);
    QCOMPARE(sectionLines(write(solver, INPUT_FILE_SOLVER), "#        Chimera       #"), lines);
}

void TestSolverInputFile::numberFormat()
{
    // The rules are those of "%g": a number is written plainly while its decimal exponent is at
    // least -4 and below the number of digits, six unless given. So 0.0001 stays plain and 0.00001
    // becomes 1e-05, while 5e6 has exponent 6 and turns into 5e+06.
    QCOMPARE(nubraNumber(1e-8, 20), QStringLiteral("1.0000000000000000209e-08"));
    QCOMPARE(nubraNumber(12345.67891), QStringLiteral("12345.7"));
    QCOMPARE(nubraNumber(5e6), QStringLiteral("5e+06"));
    QCOMPARE(nubraNumber(0.0001), QStringLiteral("0.0001"));
    QCOMPARE(nubraNumber(0.00001), QStringLiteral("1e-05"));
    QCOMPARE(nubraNumber(-0.5), QStringLiteral("-0.5"));
}

void TestSolverInputFile::numberFormatMatchesPrintf()
{
    // "%.<p>g" of the C library (as Python's) on random doubles of wide exponents.
    std::mt19937_64 random(20261216);
    // The generator has a fixed seed, so a failing value comes up again on the next run with the
    // same library.
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    char buffer[64];
    for (int i = 0; i < 10000; ++i) {
        // The exponent is a power of two, so the values span roughly 1e-90 to 1e+91 in size, with
        // both signs. This exercises the plain and the exponent form.
        const double value = std::ldexp(mantissa(random), exponent(random));
        for (int digits : {6, 10, 15, 20}) {
            std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
            // QFAIL returns at the first difference, and its message gives both texts, enough to
            // reproduce the case.
            if (nubraNumber(value, digits) != QLatin1String(buffer))
                QFAIL(qPrintable(QStringLiteral("%1 digits: %2 against %3")
                                     .arg(digits)
                                     .arg(nubraNumber(value, digits), QLatin1String(buffer))));
        }
    }
}

void TestSolverInputFile::lineText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");
    QTest::newRow("plain") << "/data/run 1/" << "/data/run 1/";
    // Each control character is replaced by one blank and nothing is removed. A line feed inside a
    // path could otherwise start a new command line, here "-sim x", in the input file. Ordinary
    // blanks are kept, as the row above shows.
    QTest::newRow("line feed and tab") << "/data/run\n-sim x\t/" << "/data/run -sim x /";
    QTest::newRow("carriage return") << QString("a\rb") << "a b";
    // U+2028 and U+2029 separate lines and paragraphs in Unicode, so they are treated like a line
    // feed.
    QTest::newRow("unicode separators") << QString("a") + QChar(0x2028) + "b" + QChar(0x2029) << "a b ";
    // The literal is split after the two bytes because a hex escape takes every hex digit that
    // follows: "\xa9es" would swallow the e.
    QTest::newRow("non-ASCII kept") << QString::fromUtf8("/donn\xc3\xa9" "es/") << QString::fromUtf8("/donn\xc3\xa9" "es/");
}

void TestSolverInputFile::lineText()
{
    QFETCH(QString, text);
    QFETCH(QString, clean);
    QCOMPARE(nubraLineText(text), clean);
}

} // namespace tst_solverinputfile

using tst_solverinputfile::TestSolverInputFile;

// The class is declared in a source file, so the moc output has to be included here, after the
// class, for its slots and meta-object to be built.
QTEST_MAIN(TestSolverInputFile)
#include "tst_solverinputfile.moc"
