// The Selka input file: the default case's whole file against a golden file
// written by hand, the lines each setting changes against that default, case
// text with control characters, the file form's outcomes (folder name,
// cancelled question, lost case, missing folder, full disk) and the same
// bytes under a German default locale.

#include "core/buildversion.h"
#include "io/dataservices.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/unsblock.h"
#include "modules/unstructured/common/unstructuredparsers.h"
#include "simulation/simulationmanager.h"
#include "support/boxanswers.h"
#include "support/peers.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <unistd.h>

namespace tst_selkainputfile {

namespace {

// The macro has to expand to a string literal, because it is joined with the path by literal
// concatenation at compile time. The golden file is thus read from the source tree, not from the
// build folder.
const QString kGolden = QStringLiteral(ORVEL_SOURCE_DIR "/tests/golden/selka_default.inp");
// The golden file carries this token where the grid folder belongs, since the tests run in a
// temporary folder whose path differs from run to run. goldenBytes() puts the real path in its
// place.
const QString kGridToken = QStringLiteral("@GRID_FOLDER@");

// What a row changes beyond the settings themselves.
enum Setup_e
{
    // No extra change: applySetup() has no case for it and ends in its default branch.
    NONE,
    THREE_PLOTS,
    TWO_TABLES,
    TWO_TABLES_NO_PLOTS,
    NO_ENTRIES,
    TABLE_BC_EMPTY,
    TABLE_PLANE_BC,
    TABLE_RAY_POINTS,
    TWO_COMPONENTS,
    ONE_COMPONENT,
    FAR_COMPONENT,
    // Stores position 99 in the indexed keys of the plot, log and table entry 0, so that the row
    // can expect empty words in their lines.
    FILE_POSITIONS_99,
    LOG_NAME_WITH_LINE,
};

QString tabbed(const QString& line) { return QLatin1Char('\t') + line; }

// A file that cannot be opened gives the same empty array as an empty file. Callers that could be
// misled by this check for content first, as goldenDefault() does before it compares.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The byte count is compared as well, so a short write counts as a failure. The file is closed
    // when the function returns, which lets another process such as diff read it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Stores a value with the type its reader expects (the catalogue's default,
// else the value's own type) so that it is kept even when it equals the
// default.
void store(CDataPack& pack, const QString& key, const QVariant& value)
{
    // The type comes from the catalogue first, because the rows often pass a literal of another
    // type. A value of 5LL for a key whose default is a double is stored as 5.0, with 6.0 handed
    // over as its default.
    const QVariant def = CSelkaSolver::getSettingDefault(key);
    const int type = def.isValid() ? def.userType() : value.userType();
    // Each scalar branch passes a default that differs from the value: the number plus one, the
    // inverted bool, the text with an x added. The vector branch passes zero, so it relies on a
    // vector other than zero, which both vector rows have. Types without a branch of their own are
    // stored as 64-bit integers.
    if (type == QMetaType::Double)
        pack.setParameter(key, value.toDouble(), value.toDouble() + 1.0);
    else if (type == QMetaType::Bool)
        pack.setParameter(key, value.toBool(), !value.toBool());
    else if (type == QMetaType::QString)
        pack.setParameter(key, value.toString(), value.toString() + QLatin1Char('x'));
    else if (type == qMetaTypeId<DVector3D>())
        pack.setParameter(key, value.value<DVector3D>(), DVector3D(0, 0, 0));
    else
        pack.setParameter(key, value.toLongLong(), value.toLongLong() + 1);
}

// The lines of the text that the other lacks, counted (each surplus copy
// once), sorted.
QStringList surplusLines(const QStringList& lines, const QStringList& other)
{
    // This is a difference of multisets. With lines {a, a, b} and other {a}, the first a uses up
    // the only count, and the second a and b are left over. Counting matters because the file
    // repeats lines, such as the same CFL ramp for two systems.
    QMap<QString, int> counts;
    for (const QString& line : other)
        ++counts[line];
    QStringList surplus;
    for (const QString& line : lines) {
        // value() gives 0 for an unknown line without inserting it, so the map holds just the
        // lines of the other text.
        if (counts.value(line) > 0)
            --counts[line];
        else
            surplus << line;
    }
    // Sorting makes the result comparable with a row's sorted list. It also means that the
    // variants check which lines change and how often, but not where they stand in the file; the
    // order is checked by goldenDefault().
    std::sort(surplus.begin(), surplus.end());
    return surplus;
}

// ---- An independent evaluation of the standard atmosphere -------------------------
// Troposphere: T = T0 - 0.0065 h, p = 101325 (1 - 0.0065 h / T0)^5.2561. A
// calibrated speed V becomes the true speed M a, where M solves
// (c M^2 + k) M = V with d = p / 101325, k = sqrt(d) sqrt(gamma R T0) and
// c = (1 - d) k / 8, a = sqrt(gamma R T); found here by bisection.
double trueAirspeed(double calibrated, double height)
{
    const double gamma = 1.4, r = 287.04, t0 = 288.15;
    // At 5000 m this gives T = 288.15 - 32.5 = 255.65 and d of about 0.533, hence k of about 248.5
    // and c of about 14.5.
    const double t = t0 - 0.0065 * height;
    const double d = std::pow(1.0 - 0.0065 * height / t0, 5.2561);
    const double k = std::sqrt(d) * std::sqrt(gamma * r * t0);
    const double c = (1.0 - d) * k / 8.0;
    // At sea level d is 1 and c is 0, so calibrated and true speed are the same and a speed of 100
    // comes back as exactly 100, without the rounding of the search.
    if (c <= 0.0)
        return calibrated;
    // The left side grows steadily with M, so there is one solution, and it has to lie below Mach
    // 10 to be inside the bracket. 200 halvings go well beyond the precision of a double. For 100
    // at 5000 m the search ends near M = 0.399, which times the speed of sound of about 320.5
    // gives about 127.8.
    double low = 0.0, high = 10.0;
    for (int i = 0; i < 200; ++i) {
        // Where the middle Mach number gives too low a calibrated speed, the lower end moves up to
        // it, otherwise the upper end moves down, so the solution stays between the two.
        const double mid = 0.5 * (low + high);
        ((c * mid * mid + k) * mid < calibrated ? low : high) = mid;
    }
    return 0.5 * (low + high) * std::sqrt(gamma * r * t);
}

} // namespace

// Runs the export of Selka cases and compares the text with the golden file. initTestCase() pins
// the clock and the version, which are shared by all cases of the process, and fills m_default, on
// which variants_data() and variants() depend. Each test builds its own cases through newCase().
// Whole files are compared by goldenDefault() and germanLocale(), line differences by variants(),
// and the remaining tests check line ends in case text, the header and the outcomes of writing to
// a file.
class TestSelkaInputFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before use, so the first case gets view 701 and no two cases of this run share a
    // view.
    qint64 m_nextView = 700;
    // The settings part of the golden file as lines, without its blocks. Set once in
    // initTestCase() and only read afterwards.
    QStringList m_default;

    // Makes an empty case, without blocks, and registers it with the simulation manager under a
    // view of its own. The tests do not delete it; cleanupTestCase() removes the views at the end.
    CSelkaSimulation* newCase()
    {
        auto* simulation = new CSelkaSimulation;
        SimulationManager()->addSimulation(simulation, ++m_nextView);
        return simulation;
    }

    // Adds a block with its grid path and its BCs. A BC is given as its name and its type number,
    // for instance {"wall", 0}, which the export writes as noslip.wall.
    CUnsBlock* addBlock(CSelkaSimulation* simulation, const QString& name, const QString& folder,
                        const QVector<QPair<QString, qint64>>& bcs)
    {
        const qint64 id = simulation->createItem(0, -1, false, -1, -1, 0);
        auto* block = dynamic_cast<CUnsBlock*>(simulation->getItem(id, -1));
        block->setName(name, 0);
        // The grid file is named after the block, so "wing" in /grids becomes /grids/wing.cgns.
        // Nothing is created on disk: the tests need only the path, which reaches the file without
        // the extension in the -prefix.starcd line.
        block->setParameter(QStringLiteral("Grid.AbsoluteFileName"), QDir(folder).filePath(name + ".cgns"),
                            QString());
        for (const auto& bc : bcs)
            block->createBC(bc.first, bc.second, false);
        return block;
    }

    // The default case of the golden file: two blocks of two BCs each.
    CSelkaSimulation* goldenCase(const QString& gridFolder)
    {
        // Names, type numbers and the order of the calls belong to the hand-written golden file. A
        // change here needs the same change there.
        CSelkaSimulation* simulation = newCase();
        addBlock(simulation, QStringLiteral("wing"), gridFolder, {{"wall", 0}, {"far", 1}});
        addBlock(simulation, QStringLiteral("body"), gridFolder, {{"mirror", 2}, {"hull", 0}});
        return simulation;
    }

    // Exports through the stream form, which needs neither a folder nor a message box. The text is
    // returned even when the export reports false, so that a caller can look at what was written
    // up to that point; the outcome itself goes to result, if given.
    static QString streamed(CSelkaSimulation* simulation, bool* result = nullptr)
    {
        QString text;
        QTextStream stream(&text);
        const bool written = simulation->exportInputFile(stream);
        stream.flush();
        if (result)
            *result = written;
        return text;
    }

    // The golden file's bytes for a grid folder.
    static QByteArray goldenBytes(const QString& gridFolder)
    {
        // The token is replaced in the raw bytes, so line ends and encoding stay as they are in
        // the golden file. If that file cannot be read the result is empty.
        return readAll(kGolden).replace(kGridToken.toUtf8(), gridFolder.toUtf8());
    }

    // The golden file's lines before the first block section.
    static QStringList goldenSettingsLines()
    {
        // Splitting a text that ends in a line end leaves an empty last element. The list built
        // below therefore gets one empty string at its end, to match the split output of a case
        // without blocks.
        QStringList lines = QString::fromUtf8(readAll(kGolden)).split(QLatin1Char('\n'));
        const int uns = lines.indexOf(QStringLiteral("! UNS !"));
        // The title is preceded by three lines of its banner, two blanks and the upper frame, laid
        // out as in framed() below; uns - 3 cuts them off too. If the title is not found the index
        // is -1 and the list stays empty, which initTestCase() catches by its size check.
        return uns > 3 ? lines.mid(0, uns - 3) + QStringList{QString()} : QStringList();
    }

    // Makes the changes that take calls on the solver or several related keys, and so do not fit a
    // row's settings map. variants() calls it after the settings are stored. A failing QCOMPARE in
    // here only leaves this function, so the caller has to ask whether the test has failed.
    void applySetup(CSelkaSolver& solver, int setup)
    {
        switch (setup) {
        case THREE_PLOTS:
            // addOutputFile() gives the position of the new entry, which is used at once to name
            // it. The default entry stays at position 0, so this makes three in all.
            solver.setOutputFileName(solver.addOutputFile(), QStringLiteral("second"));
            solver.setOutputFileName(solver.addOutputFile(), QStringLiteral("third"));
            break;
        // Removes the plot entries and then falls through to add the second table entry as well,
        // so one row covers both changes.
        case TWO_TABLES_NO_PLOTS:
            solver.clearSubParameter(QStringLiteral("Output"));
            QCOMPARE(solver.getOutputFileCount(), qint64(0));
            Q_FALLTHROUGH();
        case TWO_TABLES:
            solver.setTableFileName(solver.addTableFile(), QStringLiteral("t2"));
            break;
        case NO_ENTRIES:
            solver.clearSubParameter(QStringLiteral("Output"));
            solver.clearSubParameter(QStringLiteral("Log"));
            solver.clearSubParameter(QStringLiteral("Table"));
            QCOMPARE(solver.getOutputFileCount() + solver.getLogFileCount() + solver.getTableFileCount(), qint64(0));
            break;
        // Type 2 is the bc table. No BC name is stored, so the row expects the word bc followed by
        // two blanks, with nothing between them.
        case TABLE_BC_EMPTY:
            store(solver, QStringLiteral("Table.0.Type"), 2LL);
            break;
        case TABLE_PLANE_BC:
        case TABLE_RAY_POINTS:
            // The two setups differ only in the table type. The BC name is stored for both, which
            // shows that the ray line leaves it out while the plane.bc line ends with it.
            store(solver, QStringLiteral("Table.0.Type"), setup == TABLE_PLANE_BC ? 1LL : 0LL);
            store(solver, QStringLiteral("Table.0.BCName"), QStringLiteral("wall"));
            // A coordinate is stored together with its Exist flag for each axis. The end value
            // 1500000 is chosen to show the number format: with six significant digits it is
            // written as 1.5e+06.
            for (const char* axis : {"X", "Y", "Z"}) {
                store(solver, QStringLiteral("Table.0.StartingPoint%1").arg(axis), 0.5);
                store(solver, QStringLiteral("Table.0.ExistStartingPoint%1").arg(axis), true);
                store(solver, QStringLiteral("Table.0.EndPoint%1").arg(axis), 1500000.0);
                store(solver, QStringLiteral("Table.0.ExistEndPoint%1").arg(axis), true);
            }
            break;
        case TWO_COMPONENTS:
            // Component 1 is stored before component 0, and the row expects O2=0.21 ahead of
            // N2=0.79. Keep the order of these lines when editing.
            store(solver, QStringLiteral("Equillibrium.Molar"), true);
            store(solver, QStringLiteral("Equillibrium.Active.1.data"), true);
            store(solver, QStringLiteral("Equillibrium.ComponentFraction.1.data"), 0.21);
            store(solver, QStringLiteral("Equillibrium.Active.0.data"), true);
            store(solver, QStringLiteral("Equillibrium.ComponentFraction.0.data"), 0.79);
            break;
        case ONE_COMPONENT:
            // Molar is not stored here, so the row expects two blanks between -composition and
            // N2=1, where the other row has the word molar.
            store(solver, QStringLiteral("Equillibrium.Active.0.data"), true);
            store(solver, QStringLiteral("Equillibrium.ComponentFraction.0.data"), 1.0);
            break;
        case FAR_COMPONENT:
            // Position 100000 lies far beyond the component list. The row expects an empty name in
            // front of the fraction, "=0.5", and no failure.
            store(solver, QStringLiteral("Equillibrium.Active.100000.data"), true);
            store(solver, QStringLiteral("Equillibrium.ComponentFraction.100000.data"), 0.5);
            break;
        case FILE_POSITIONS_99:
            // These keys belong to entry 0 of the three files. Each one selects a word from a
            // list, and 99 is outside all of them.
            for (const char* key : {"Output.0.PositionStamp", "Output.0.Type", "Log.0.WriteInterval",
                                    "Table.0.PositionStamp", "Table.0.Shape", "Table.0.Type"})
                store(solver, QLatin1String(key), 99LL);
            break;
        case LOG_NAME_WITH_LINE:
            // Written as it stands, the second half of this name would start a line of its own and
            // read as a --def of the file. The row expects a blank in place of the line end.
            solver.setLogFileName(0, QStringLiteral("L\n--def PATHSAVE /x"));
            break;
        default:
            break;
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        // The plot and log parameters of the default files, and the gas
        // components, as the modules read them at start-up.
        extractSelkaData();
        ExtractVyreComponents();
        // The composition rows name components by position: 0 must be N2 and 1 must be O2. If the
        // component data changes its order, the test stops here and not in rows that are harder to
        // read.
        QCOMPARE(getComponentNameList().mid(0, 2), (QStringList{"N2", "O2"}));
        // The header holds the time of the export. With this fixed clock it reads 07.03.26 14:05,
        // as the golden file needs for a comparison of bytes.
        CSelkaSimulation::setInputFileClock([]() { return QDateTime(QDate(2026, 3, 7), QTime(14, 5)); });
        // headerNamesTheProgramVersion() lifts this for a moment and sets the same 9.9 again,
        // since the tests after it expect it in the header.
        CSelkaSimulation::setInputFileVersion(QStringLiteral("9.9"));
        m_default = goldenSettingsLines();
        // A missing golden file or block title leaves the list empty. Without this check the
        // variants would fail row by row with misleading differences.
        QVERIFY(m_default.size() > 100);
    }

    void cleanupTestCase()
    {
        // An empty function takes the fixed clock away again.
        CSelkaSimulation::setInputFileClock({});
        // The ids are taken into a list of their own first, so removing views does not disturb the
        // loop.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    // ---- The whole file -------------------------------------------------------------

    // The default case exported into its folder equals the golden file,
    // written by hand from the layout of the file, byte for byte.
    void goldenDefault()
    {
        // The export is not told to create its folder, so the test makes it before the case points
        // to it. The folder "grids" used below is not created, as only its path is written.
        const QString folder = m_dir.filePath(QStringLiteral("golden"));
        QVERIFY(QDir().mkpath(folder));
        CSelkaSimulation* simulation = goldenCase(m_dir.filePath(QStringLiteral("grids")));
        simulation->setParameter(QStringLiteral("Directory"), folder, QString());
        QCOMPARE(simulation->getDirectory(), folder);
        // With an empty name the file goes to selka_input in the case's folder. The second
        // argument, false, leaves out the success box, which would wait for an answer.
        QVERIFY(simulation->exportInputFile(QString(), false));

        const QString written = QDir(folder).filePath(QStringLiteral("selka_input"));
        const QByteArray expected = goldenBytes(m_dir.filePath(QStringLiteral("grids")));
        // readAll() gives an empty array for a missing golden file, so this separates that case
        // from a real difference in the text.
        QVERIFY(!expected.isEmpty());
        const QString expectedPath = m_dir.filePath(QStringLiteral("expected.inp"));
        // diff needs both texts as files, so the expected bytes with the real grid folder are
        // written next to the output.
        QVERIFY(writeAll(expectedPath, expected));
        QProcess diff;
        diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), expectedPath, written});
        // False when diff cannot be started or takes longer than 30 seconds.
        QVERIFY(diff.waitForFinished(30000));
        // The unified differences are logged before the checks, because a failed comparison of
        // long byte arrays does not show which lines differ.
        const QByteArray differences = diff.readAllStandardOutput();
        if (!differences.isEmpty())
            qWarning().noquote() << differences;
        // diff ends with 0 for equal files and 1 for different ones. The comparison of the bytes
        // after it settles the matter without relying on the tool.
        QCOMPARE(diff.exitCode(), 0);
        QCOMPARE(readAll(written), expected);

        // The stream form writes the same text.
        QCOMPARE(streamed(simulation).toUtf8(), expected);
    }

    // The same bytes whatever the default locale: numbers keep their points.
    void germanLocale()
    {
        // A default-constructed QLocale is a copy of the current default, kept here to be set
        // again.
        const QLocale previous;
        // German uses a comma as its decimal point, so 0.85 would become 0,85 wherever the export
        // followed the default locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString path = m_dir.filePath(QStringLiteral("german.inp"));
        CSelkaSimulation* simulation = goldenCase(m_dir.filePath(QStringLiteral("grids")));
        simulation->getSelkaSolver().setParameter(QStringLiteral("Flow.Mach"), 0.85, 0.4);
        const bool written = simulation->exportInputFile(path, false);
        // The locale is set back before the first check. A failing QVERIFY returns from the
        // function at once and would leave the German locale to the tests after it.
        QLocale::setDefault(previous);
        QVERIFY(written);
        // Apart from the one Mach line the expected text is the golden file, so the other numbers
        // with a point, such as -relax 0.6, are covered as well.
        QCOMPARE(readAll(path), goldenBytes(m_dir.filePath(QStringLiteral("grids")))
                                    .replace("\t-Mach 0.4\n", "\t-Mach 0.85\n"));
    }

    // ---- Lines changed by the settings ---------------------------------------------------

    void variants_data()
    {
        // Columns: settings are keys of the solver, run holds the case's name and its run keys,
        // setup is a Setup_e value, and removed and added are the lines that differ from
        // m_default. A line that is dropped in one place and written in another cancels out and
        // must appear in neither list.
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<QVariantMap>("run");
        QTest::addColumn<int>("setup");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("added");
        const QVariantMap none;
        const QStringList nothing;
        const QStringList banner = {QString(), QString()};
        // Builds a section's banner: two blank lines, then the title between two frames of its own
        // length. For "Krylov" the title line has 10 characters, so the frame is an exclamation
        // mark, 8 percent signs and another exclamation mark.
        auto framed = [&](const char* title) {
            const QString line = QStringLiteral("! %1 !").arg(QLatin1String(title));
            const QString frame = QLatin1Char('!') + QString(line.size() - 2, QLatin1Char('%')) + QLatin1Char('!');
            return banner + QStringList{frame, line, frame};
        };
        // The default case's blocks of its three files and its scope lines.
        const QStringList plotBlock = {"--plot", "\t-name plot", "\t-prefix $PATHPLOT/ ", "\t-interval 200",
                                       "\t-overwrite", "\t-cgns"};
        const QStringList plotScope = {"\t-plot plot velocity p mach", "\t-plot plot mt"};
        const QStringList logBlock = {"--log", "\t-name convergence", "\t-prefix $PATHLOG/convergence",
                                      "\t-per iter", "\t-screen"};
        // The three empty strings count as lines too: they are the blanks that disappear together
        // with the three log lines.
        const QStringList logScope = {"\t-log convergence cfl residual log.residual",
                                      "\t-log convergence cfl residual log.residual max(mt)",
                                      "\t-log convergence iter exec.time", "", "", ""};
        // The last line ends in a blank, because the word ray is followed by coordinates and none
        // are set. Such trailing blanks are part of the expected text and must survive editing.
        const QStringList tableBlock = {"--table", "\t-name table", "\t-prefix $PATHTABLE/table", "\t-interval 200",
                                        "\t-overwrite", "\t-vertical", "\t-ray "};
        // A further entry starts with a blank line that parts it from the one before, which is why
        // this list has one more line than tableBlock. The same holds for plotEntry and plotBlock.
        auto tableEntry = [](const QString& name) {
            return QStringList{"", "--table", "\t-name " + name, "\t-prefix $PATHTABLE/" + name, "\t-interval 200",
                               "\t-overwrite", "\t-vertical", "\t-ray "};
        };
        auto plotEntry = [](const QString& name) {
            return QStringList{"", "--plot", "\t-name " + name, "\t-prefix $PATHPLOT/ ", "\t-interval 200",
                               "\t-overwrite", "\t-cgns"};
        };
        // The turbulence system and its inflow and Krylov lines.
        QStringList turbulence = framed("Turbulence System") +
                                 QStringList{"--system", "\t-name trb", "\t-type turbulent.kw.tnt",
                                             "\t-time.step 1 50 cfl.exponential 50", "\t-cell.gradient green.gauss.node",
                                             "\t-face.gradient diamond", "\t-limiter 1st", "\t-relax 0.6",
                                             "\t-iteration.convergence -6", "\t-plot plot mt",
                                             "\t-log convergence cfl residual log.residual max(mt)", "",
                                             "\t-trb.intensity 0.001", "\t-trb.mt 0.01"};
        // The Krylov lines are picked out of the golden file instead of being repeated here. Lines
        // of the turbulence system are recognised by sys_trb_ and have to be tested first, since
        // the prefixes below would match them as well and put them into the mean flow list.
        QStringList krylovMean, krylovTurbulence;
        for (const QString& line : m_default) {
            if (line.contains(QLatin1String("sys_trb_")))
                krylovTurbulence << line;
            else if (line.startsWith(QLatin1String("\t!ksp")) || line.startsWith(QLatin1String("\t-ksp")) ||
                     line.startsWith(QLatin1String("\t-pc")) || line.startsWith(QLatin1String("\t-sub")))
                krylovMean << line;
        }
        // The counts guard the sorting above: a Krylov line added to or lost from the golden file
        // shows up here and not as a puzzling difference in several rows.
        QCOMPARE(krylovMean.size(), 13);
        QCOMPARE(krylovTurbulence.size(), 13);
        // These lines are shared out by their position in the file: the first two go with the
        // turbulence system, the last two with the mean flow.
        const QStringList options = m_default.filter(QStringLiteral("\t! available options"));
        QCOMPARE(options.size(), 4);
        krylovTurbulence << options.mid(0, 2);
        // The section word and the banner belong to the mean flow list. Without turbulence the
        // section remains and loses just the turbulence lines; with an explicit or PGS method both
        // lists go, and the whole section with them.
        krylovMean << options.mid(2, 2) << "--petsc" << framed("Krylov");
        // The Krylov lines that carry the restart length and the fill level.
        auto balanced = [&](int restart, int fill) {
            // Gives the pair of removed and added lines for a restart length and a fill level,
            // starting from the golden file's values of 30 and 1.
            QStringList before, after;
            for (const QString& line : m_default) {
                QString changed = line;
                // For a restart of 20 the replacement text is \120. The pattern has a single
                // group, so Qt reads this as group 1 followed by the digits 20.
                changed.replace(QRegularExpression("(gmres_restart )30"), QStringLiteral("\\1%1").arg(restart));
                changed.replace(QRegularExpression("(factor_levels )1"), QStringLiteral("\\1%1").arg(fill));
                changed.replace(QRegularExpression("(factor_fill )1$"), QStringLiteral("\\1%1").arg(fill));
                // Lines that none of the three patterns changes are left out of both lists, since
                // they are equal in the two files.
                if (changed != line) {
                    before << line;
                    after << changed;
                }
            }
            return qMakePair(before, after);
        };
        const QStringList inflow = {"\t-Mach 0.4", "\t-alpha 0", "\t-beta 0"};
        // Pressure and temperature are written twice, as reference and as state, so a change of
        // the atmosphere moves four lines. At 11000 m the temperature is 288.15 - 0.0065 * 11000 =
        // 216.65, and the pressure comes to 22630.6.
        const QStringList state = {"\t-ref.p 101325", "\t-ref.T 288", "\t-T 288", "\t-p 101325"};

        // Header and parallel block.
        QTest::newRow("name wing-body-2") << none << QVariantMap{{"Name", "wing-body-2"}} << int(NONE)
                                          << QStringList{"!Simulation Name: Selka"}
                                          << QStringList{"!Simulation Name: wingbody2"};
        // The thread count has no effect with method 0, so the file must equal the default one;
        // the next row shows the same count in use with method 1.
        QTest::newRow("parallel method 0, 4 threads")
            << none << QVariantMap{{"Run.ParallelMethod", 0LL}, {"Run.ThreadPerRank", 4LL}} << int(NONE) << nothing
            << nothing;
        QTest::newRow("parallel method 1, 4 threads")
            << none << QVariantMap{{"Run.ParallelMethod", 1LL}, {"Run.ThreadPerRank", 4LL}} << int(NONE)
            << QStringList{"\t-all.ranks -threads 1", "\t-parts 1"}
            << QStringList{"\t-all.ranks -threads 4", "\t-parts 4"};

        // Flow state and equation of state.
        QTest::newRow("ISA at 11000 m") << QVariantMap{{"Flow.UseISA", true}, {"Flow.Height", 11000.0}} << none
                                        << int(NONE) << state
                                        << QStringList{"\t-ref.p 22630.6", "\t-ref.T 216.65", "\t-T 216.65",
                                                       "\t-p 22630.6"};
        // There is no -R line in the default file. It appears once the value is set, so nothing is
        // removed here.
        QTest::newRow("Flow.R 287.05") << QVariantMap{{"Flow.R", 287.05}} << none << int(NONE) << nothing
                                       << QStringList{"\t-R 287.05"};
        QTest::newRow("gamma and reference length")
            << QVariantMap{{"Flow.Gamma", 1.3}, {"Ref.Length", 2.5}} << none << int(NONE) << nothing
            << QStringList{"\t-gamma 1.3", "\t-ref.length 2.5", "\t-reference.longitudinal 2.5"};
        // The order matters: the row with position 99 takes this list without its fourth element,
        // because the type ideal.gas.mf.tnt is expected to stay when the equation of state is
        // unknown.
        const QStringList idealWords = {"\t-name IdealAir", "\t-type eos.ideal.gas", "\t-eos IdealAir",
                                        "\t-type ideal.gas.mf.tnt", "\t-convection.flux hllc.roe",
                                        "\t-convection.jacobian hllc.roe"};
        const QStringList gasHead = framed("Multi Component Gas") + QStringList{"--multi.component.gas", "\t-name mcg"};
        // The composition.end line is left out here and added by each row, whereas eos2 contains
        // it. Its place in the list is of no importance, as both sides are sorted before they are
        // compared.
        const QStringList eos1 = QStringList{"\t-name EquilibriumGas", "\t-type eos.table", "\t-eos EquilibriumGas",
                                             "\t-type eqb.tnt", "\t-convection.flux ausm", "\t-convection.jacobian steger"} +
                                 gasHead + QStringList{"\t-thrm nasa", "\t-trns wilke"} + framed("Tabulate") +
                                 QStringList{"--tabulate", "\t-name table", "\t-type read.selka", "\t-distribution tahn"};
        QTest::newRow("EOS 1, no component") << QVariantMap{{"Physical.EOS", 1LL}} << none << int(NONE)
                                             << idealWords << eos1 + QStringList{" composition.end"};
        // The added lines are the same as in the row before, although three reaction settings are
        // stored. They show only with EOS 2, as the row with databases proves.
        QTest::newRow("EOS 1 leaves out the reaction lines")
            << QVariantMap{{"Physical.EOS", 1LL}, {"Equillibrium.ReactionDatabase", "r.dat"},
                           {"Kinetics.TimeSplit", true}, {"Equillibrium.ReverseReactions", 1LL}}
            << none << int(NONE) << idealWords << eos1 + QStringList{" composition.end"};
        const QStringList eos2 = QStringList{"\t-name NonequilibriumGas", "\t-type eos.mcg", "\t-eos NonequilibriumGas",
                                             "\t-type mcg.tnt", "\t-convection.flux ausm", "\t-convection.jacobian steger"} +
                                 gasHead + QStringList{" composition.end", "\t-thrm nasa", "\t-trns wilke",
                                                       "\t-kinetics laminar"};
        QTest::newRow("EOS 2") << QVariantMap{{"Physical.EOS", 2LL}} << none << int(NONE) << idealWords
                               << eos2 + QStringList{"\t-eqconst arrhenius"};
        // Sets the optional gas settings together, so each gives its own line or word.
        // ReverseReactions 1 turns arrhenius into gibbs, and the models at position 1 all become
        // cantera.
        QTest::newRow("EOS 2 with databases")
            << QVariantMap{{"Physical.EOS", 2LL},
                           {"Equillibrium.ReverseReactions", 1LL},
                           {"Equillibrium.CanteraDatabase", "c.yaml"},
                           {"Equillibrium.SchmidtValue", 0.7},
                           {"Equillibrium.TurbSchmidtValue", 0.9},
                           {"Equillibrium.TransportDatabase", "t.dat"},
                           {"Equillibrium.ThermoDatabase", "th.dat"},
                           {"Equillibrium.ReactionDatabase", "r.dat"},
                           {"Equillibrium.ThermodynamicsModel", 1LL},
                           {"Equillibrium.TransportModel", 1LL},
                           {"Equillibrium.KineticsModel", 1LL},
                           {"Kinetics.TimeSplit", true}}
            << none << int(NONE) << idealWords
            << QStringList{"\t-name NonequilibriumGas", "\t-type eos.mcg", "\t-eos NonequilibriumGas",
                           "\t-type mcg.tnt", "\t-convection.flux ausm", "\t-convection.jacobian steger"} +
                   gasHead +
                   QStringList{" composition.end", "\t-thrm cantera", "\t-trns cantera", "\t-kinetics cantera",
                               "\t-eqconst gibbs", "\t-cantera.db c.yaml", "\t-Sc 0.7", "\t-Sc.trb 0.9",
                               "\t-trns.db t.dat", "\t-thrm.db th.dat", "\t-react.db r.dat", "\t-coupling time.split"};
        // The row starts from the plain EOS 2 lines and rewrites the one composition line, so a
        // change to eos2 carries over to it.
        QTest::newRow("composition, molar, two components")
            << QVariantMap{{"Physical.EOS", 2LL}} << none << int(TWO_COMPONENTS) << idealWords
            << (eos2 + QStringList{"\t-eqconst arrhenius"})
                   .replaceInStrings(QRegularExpression("^ composition.end$"),
                                     "\t-composition molar O2=0.21, N2=0.79 composition.end");
        QTest::newRow("composition, one component")
            << QVariantMap{{"Physical.EOS", 2LL}} << none << int(ONE_COMPONENT) << idealWords
            << (eos2 + QStringList{"\t-eqconst arrhenius"})
                   .replaceInStrings(QRegularExpression("^ composition.end$"), "\t-composition  N2=1 composition.end");
        QTest::newRow("tabulation read with a key")
            << QVariantMap{{"Physical.EOS", 1LL}, {"Equillibrium.TablePath", "tab.dat"}} << none << int(NONE)
            << idealWords << eos1 + QStringList{" composition.end", "\t-key tab.dat"};
        // Creating a table replaces the type word read.selka by create and adds a line for the
        // range of pressure and one for temperature. The numbers are stored as doubles: 50.0 is
        // written as 50 and 1e7 as 1e+07.
        QTest::newRow("tabulation create")
            << QVariantMap{{"Physical.EOS", 1LL},
                           {"Equillibrium.CreateTable", true},
                           {"Equillibrium.DistributionType", 2LL},
                           {"Equillibrium.NumberOfPointsPressure", 50.0},
                           {"Equillibrium.MinPressure", 1000.0},
                           {"Equillibrium.MaxPressure", 1e7},
                           {"Equillibrium.NumberOfPointsTemperture", 40.0},
                           {"Equillibrium.MinTemperture", 200.0},
                           {"Equillibrium.MaxTemperture", 3000.0}}
            << none << int(NONE) << idealWords
            << (eos1 + QStringList{" composition.end", "\t-pT.chemistry", "\t< -name p -n 50 -min 1000 -max 1e+07 > ",
                                   "\t< -name T -n 40 -min 200 -max 3000 > "})
                   .replaceInStrings(QRegularExpression("^\t-type read.selka$"), "\t-type create")
                   .replaceInStrings(QRegularExpression("^\t-distribution tahn$"), "\t-distribution log");

        // Output, log and table files.
        QTest::newRow("three plot entries") << none << none << int(THREE_PLOTS) << nothing
                                            << plotEntry("second") + plotEntry("third");
        QTest::newRow("two table entries") << none << none << int(TWO_TABLES) << nothing << tableEntry("t2");
        // The new table entry has an interval and an overwrite line of its own, which balance
        // those lost with the plot entry. So of the six lines of the plot block only four are
        // listed as removed, and of the eight lines of the new entry only six as added.
        QTest::newRow("two table entries, no plot entries")
            << none << none << int(TWO_TABLES_NO_PLOTS)
            << QStringList{"--plot", "\t-name plot", "\t-prefix $PATHPLOT/ ", "\t-cgns"} + plotScope
            << QStringList{"", "--table", "\t-name t2", "\t-prefix $PATHTABLE/t2", "\t-vertical", "\t-ray "};
        QTest::newRow("table of type bc with an empty BC name")
            << none << none << int(TABLE_BC_EMPTY) << QStringList{"\t-ray "} << QStringList{"\t-bc  "};
        QTest::newRow("table of type plane.bc with points")
            << none << none << int(TABLE_PLANE_BC) << QStringList{"\t-ray "}
            << QStringList{"\t-plane.bc 0.5 0.5 0.5 1.5e+06 1.5e+06 1.5e+06 wall "};
        QTest::newRow("table of type ray with points")
            << none << none << int(TABLE_RAY_POINTS) << QStringList{"\t-ray "}
            << QStringList{"\t-ray 0.5 0.5 0.5 1.5e+06 1.5e+06 1.5e+06 "};
        QTest::newRow("no entries at all")
            << none << none << int(NO_ENTRIES) << plotBlock + plotScope + logBlock + logScope + tableBlock << nothing;
        // The file name is used in five places: the name, the prefix and the three log lines. The
        // line end has to become a blank in each of them.
        QTest::newRow("log file name with a line end")
            << none << none << int(LOG_NAME_WITH_LINE)
            << QStringList{"\t-name convergence", "\t-prefix $PATHLOG/convergence", logScope[0], logScope[1],
                           logScope[2]}
            << QStringList{"\t-name L --def PATHSAVE /x", "\t-prefix $PATHLOG/L --def PATHSAVE /x",
                           "\t-log L --def PATHSAVE /x cfl residual log.residual",
                           "\t-log L --def PATHSAVE /x cfl residual log.residual max(mt)",
                           "\t-log L --def PATHSAVE /x iter exec.time"};

        // Flow regimes, orders and limiters.
        QTest::newRow("inviscid") << QVariantMap{{"Physical.FlowRegime", 0LL}} << none << int(NONE)
                                  << turbulence + krylovTurbulence + QStringList{"\t-type ideal.gas.mf.tnt"}
                                  << QStringList{"\t-type ideal.gas.mf.inviscid"};
        QTest::newRow("laminar") << QVariantMap{{"Physical.FlowRegime", 1LL}} << none << int(NONE)
                                 << turbulence + krylovTurbulence + QStringList{"\t-type ideal.gas.mf.tnt"}
                                 << QStringList{"\t-type ideal.gas.mf.viscous"};
        // Without turbulence the reference velocity gives one line. The next row has the
        // turbulence system and expects a second one, with the ending .trb.
        QTest::newRow("inviscid, reference velocity")
            << QVariantMap{{"Physical.FlowRegime", 0LL}, {"Ref.Velocity", 100.0}} << none << int(NONE)
            << turbulence + krylovTurbulence + QStringList{"\t-type ideal.gas.mf.tnt"}
            << QStringList{"\t-type ideal.gas.mf.inviscid", "\t-reference.velocity 100"};
        QTest::newRow("turbulent, reference velocity")
            << QVariantMap{{"Ref.Velocity", 100.0}} << none << int(NONE) << nothing
            << QStringList{"\t-reference.velocity 100", "\t-reference.velocity.trb 100"};
        // The intensity is stored in thousandths: 5 is written as 0.005. The viscosity ratio is
        // written as it stands.
        QTest::newRow("SST-SAS, intensity 5, viscosity ratio 0.1")
            << QVariantMap{{"Turb.Model", 2LL}, {"Turb.Intensity", 5LL}, {"Turb.ViscosityRatio", 0.1}} << none
            << int(NONE)
            << QStringList{"\t-type ideal.gas.mf.tnt", "\t-type turbulent.kw.tnt", "\t-trb.intensity 0.001",
                           "\t-trb.mt 0.01"}
            << QStringList{"\t-type ideal.gas.mf.sst.sas", "\t-type turbulent.kw.sst.sas", "\t-trb.intensity 0.005",
                           "\t-trb.mt 0.1"};
        // First order needs no limiter, so the limiter lines of both systems go and only the order
        // line is replaced.
        QTest::newRow("spatial order 0") << QVariantMap{{"Numerical.SpatialOrder", 0LL}} << none << int(NONE)
                                         << QStringList{"\t-limiter mlp.3d", "\t-mlp.k 5", "\t-limiter 1st",
                                                        "\t-spatial.order 2"}
                                         << QStringList{"\t-spatial.order 1"};
        // With the parameter unset the two systems have different values, 5 for the mean flow and
        // 0.5 for turbulence. The next row sets it to 3 and expects 3 in both.
        QTest::newRow("turbulence order 1, limiter 1, parameter unset")
            << QVariantMap{{"Turb.Order", 1LL}, {"Numerical.Limiter", 1LL}} << none << int(NONE)
            << QStringList{"\t-limiter mlp.3d", "\t-mlp.k 5", "\t-limiter 1st"}
            << QStringList{"\t-limiter venka.3d", "\t-venka.k 5", "\t-limiter venka.3d", "\t-venka.k 0.5"};
        QTest::newRow("turbulence order 1, limiter 1, parameter 3")
            << QVariantMap{{"Turb.Order", 1LL}, {"Numerical.Limiter", 1LL}, {"Numerical.LimiterParameter", 3LL}}
            << none << int(NONE) << QStringList{"\t-limiter mlp.3d", "\t-mlp.k 5", "\t-limiter 1st"}
            << QStringList{"\t-limiter venka.3d", "\t-venka.k 3", "\t-limiter venka.3d", "\t-venka.k 3"};
        // The mean flow's -mlp.k 5 is the same for both mlp limiters and so is in neither list.
        // Only turbulence, which had no limiter parameter at first order, gains a line.
        QTest::newRow("turbulence order 1, limiter 2")
            << QVariantMap{{"Turb.Order", 1LL}, {"Numerical.Limiter", 2LL}} << none << int(NONE)
            << QStringList{"\t-limiter mlp.3d", "\t-limiter 1st"}
            << QStringList{"\t-limiter mlp.2d", "\t-limiter mlp.2d", "\t-mlp.k 0.5"};
        // Most lines are listed twice because the mean flow and the turbulence system each write
        // them. The wall distance is written once. A ResConverge of 999999 leaves out the
        // convergence line of both systems.
        QTest::newRow("gradients, relaxation, no convergence")
            << QVariantMap{{"Numerical.CellGradientEstimation", 4LL},
                           {"Numerical.FaceGradientEstimation", 2LL},
                           {"Numerical.WallDistanceEstimation", 2LL},
                           {"Numerical.Relaxation", 0.8},
                           {"Steps.ResConverge", 999999.0}}
            << none << int(NONE)
            << QStringList{"\t-cell.gradient green.gauss.node", "\t-cell.gradient green.gauss.node",
                           "\t-face.gradient diamond", "\t-face.gradient diamond", "\t-relax 0.6", "\t-relax 0.6",
                           "\t-iteration.convergence -6", "\t-iteration.convergence -6", "\t-wall.distance exact"}
            << QStringList{"\t-cell.gradient lease.square.5", "\t-cell.gradient lease.square.5",
                           "\t-face.gradient hasselbacher", "\t-face.gradient hasselbacher", "\t-relax 0.8",
                           "\t-relax 0.8", "\t-wall.distance exact.hiorder"};

        // CFL presets.
        const QStringList ramps = {"\t-time.step 1 50 cfl.exponential 50", "\t-time.step 1 50 cfl.exponential 50"};
        QTest::newRow("preset 0") << QVariantMap{{"CFL.Preset", 0LL}} << none << int(NONE)
                                  << ramps + QStringList{"\t-time.step 4"}
                                  << QStringList{"\t-time.step 1 50 cfl.exponential 20",
                                                 "\t-time.step 1 50 cfl.exponential 20", "\t-time.step 6"};
        // This preset ends at different CFL numbers, 100 for one system and 500 for the other. The
        // line -time.step 4 stays, unlike with preset 0.
        QTest::newRow("preset 2") << QVariantMap{{"CFL.Preset", 2LL}} << none << int(NONE) << ramps
                                  << QStringList{"\t-time.step 1 50 cfl.exponential 100",
                                                 "\t-time.step 1 50 cfl.exponential 500"};
        // With preset 3 the ramps come from the settings, in the order initial CFL, steps, method,
        // final CFL: 0.5, 20, linear and 30 give "0.5 20 cfl.linear 30".
        QTest::newRow("preset 3, custom")
            << QVariantMap{{"CFL.Preset", 3LL},          {"CFL.MFInitialCFL", 0.5},     {"CFL.MFGrowthSteps", 20LL},
                           {"CFL.MFGrowthMethod", 0LL},  {"CFL.MFFinalCFL", 30.0},      {"CFL.TurbInitialCFL", 2.0},
                           {"CFL.TurbGrowthSteps", 10LL}, {"CFL.TurbGrowthMethod", 2LL}, {"CFL.TurbFinalCFL", 40.0},
                           {"CFL.TimeStepReduction", 3LL}}
            << none << int(NONE) << ramps + QStringList{"\t-time.step 4"}
            << QStringList{"\t-time.step 0.5 20 cfl.linear 30", "\t-time.step 2 10 cfl.tangential 40",
                           "\t-time.step 3"};

        // Inflow entries; entry 2 against the independent atmosphere above.
        QTest::newRow("entry 0, Mach 0.85, angles")
            << QVariantMap{{"Flow.Mach", 0.85}, {"Flow.Alpha", 2.5}, {"Flow.Beta", -1.0}} << none << int(NONE)
            << inflow << QStringList{"\t-Mach 0.85", "\t-alpha 2.5", "\t-beta -1"};
        // The velocity takes the place of the Mach number, while the two angles stay.
        QTest::newRow("entry 1") << QVariantMap{{"Flow.Entry", 1LL}, {"Flow.Velocity", 100.0}} << none << int(NONE)
                                 << QStringList{"\t-Mach 0.4"} << QStringList{"\t-velocity.magnitude 100"};
        // trueAirspeed() assumes 288.15 at sea level, but the default case has 288, so the row
        // stores the temperature that fits. The expected speed is 100, unchanged.
        QTest::newRow("entry 2, sea level, state given")
            << QVariantMap{{"Flow.Entry", 2LL}, {"Flow.Velocity", 100.0}, {"Flow.Temperature", 288.15}} << none
            << int(NONE) << QStringList{"\t-Mach 0.4", "\t-ref.T 288", "\t-T 288"}
            << QStringList{"\t-velocity.magnitude " + QString::number(trueAirspeed(100.0, 0.0), 'g', 6),
                           "\t-ref.T 288.15", "\t-T 288.15"};
        // The pressure lines are in neither list, since the standard atmosphere gives 101325 at
        // sea level, the same as the default.
        QTest::newRow("entry 2, ISA at sea level")
            << QVariantMap{{"Flow.Entry", 2LL}, {"Flow.Velocity", 100.0}, {"Flow.UseISA", true}} << none << int(NONE)
            << QStringList{"\t-Mach 0.4", "\t-ref.T 288", "\t-T 288"}
            << QStringList{"\t-velocity.magnitude " + QString::number(trueAirspeed(100.0, 0.0), 'g', 6),
                           "\t-ref.T 288.15", "\t-T 288.15"};
        // The one row in which calibrated and true speed differ: 100 becomes about 127.8. Six
        // significant digits are used on both sides, so small differences between the two ways of
        // solving do not show.
        QTest::newRow("entry 2, ISA at 5000 m")
            << QVariantMap{{"Flow.Entry", 2LL}, {"Flow.Velocity", 100.0}, {"Flow.UseISA", true},
                           {"Flow.Height", 5000.0}}
            << none << int(NONE) << QStringList{"\t-Mach 0.4"} + state
            << QStringList{"\t-velocity.magnitude " + QString::number(trueAirspeed(100.0, 5000.0), 'g', 6),
                           "\t-ref.p 54018.5", "\t-ref.T 255.65", "\t-T 255.65", "\t-p 54018.5"};
        QTest::newRow("entry 3") << QVariantMap{{"Flow.Entry", 3LL}, {"Flow.U", 10.0}, {"Flow.V", -2.0}, {"Flow.W", 0.5}}
                                 << none << int(NONE) << inflow
                                 << QStringList{"\t-u 10", "\t-v -2", "\t-w 0.5"};
        // Entry 4 writes none of the inflow lines, and nothing takes their place.
        QTest::newRow("entry 4") << QVariantMap{{"Flow.Entry", 4LL}} << none << int(NONE) << inflow << nothing;

        // Methods and time marching.
        QTest::newRow("explicit, no multistage scheme")
            << QVariantMap{{"Numerical.Method", 2LL}} << none << int(NONE)
            << krylovMean + krylovTurbulence + QStringList{"\t-time.march implicit.petsc"} << nothing;
        QTest::newRow("explicit, rk3") << QVariantMap{{"Numerical.Method", 2LL}, {"Numerical.ExplicitMultiStage", 1LL}}
                                       << none << int(NONE)
                                       << krylovMean + krylovTurbulence + QStringList{"\t-time.march implicit.petsc"}
                                       << QStringList{"\t-time.march explicit.rk3"};
        QTest::newRow("PGS with RK3") << QVariantMap{{"Numerical.Method", 1LL}, {"Numerical.ImplicitMultiStage", 1LL}}
                                      << none << int(NONE)
                                      << krylovMean + krylovTurbulence + QStringList{"\t-time.march implicit.petsc"}
                                      << QStringList{"\t-time.march implicit.rk3.R.pgs", "\t-sweeps 10"};
        QTest::newRow("time marching 1") << QVariantMap{{"Numerical.TimeMarching", 1LL}} << none << int(NONE)
                                         << nothing << QStringList{"\t-dual.time 1000 0.1"};
        // The iteration count is replaced by the number of steps. The -time.march line ends in a
        // blank, and the step of 1e-5 is written as 1e-05.
        QTest::newRow("time marching 2")
            << QVariantMap{{"Numerical.TimeMarching", 2LL}, {"Steps.StepCount", 300LL}, {"Steps.TimeStep", 1e-5}}
            << none << int(NONE) << QStringList{"\t-iterations 5000"}
            << QStringList{"\t-time.accurate.explicit 300 1e-05", "\t-time.march 300 "};
        // The iteration count has seven digits to show that integers are written in full; in the
        // format of the doubles it would read 1.23457e+06.
        QTest::newRow("steps and save folder")
            << QVariantMap{{"Steps.IterationCount", 1234567LL},
                           {"Steps.SaveCheckPointEvery", 50LL},
                           {"Steps.SaveDirectory", "/data/run 1/"}}
            << none << int(NONE) << QStringList{"\t-iterations 5000", "\t-save 200", "\t-save.path $PATHSAVE/"}
            << QStringList{"\t-iterations 1234567", "\t-save 50", "\t-save.path /data/run 1/"};

        // Reference values and the performance balance.
        QTest::newRow("moment length with one set component")
            << QVariantMap{{"Ref.MomentLength", QVariant::fromValue(DVector3D(1, 999999, 999999))}} << none
            << int(NONE) << nothing << QStringList{"\t-reference.len 1 999999 999999"};
        // The point is written with all three components, including the zero one.
        QTest::newRow("moment point and area")
            << QVariantMap{{"Ref.MomentPoint", QVariant::fromValue(DVector3D(0.25, 0, -1))}, {"Ref.Area", 3.5}}
            << none << int(NONE) << nothing << QStringList{"\t-reference.area 3.5", "\t-reference.point 0.25 0 -1"};
        const auto balance0 = balanced(20, 0);
        const auto balance2 = balanced(100, 2);
        // Three lines carry these values in each of the two systems. Fewer than six would mean
        // that a pattern no longer fits the golden file and the balance rows check less than they
        // seem to.
        QCOMPARE(balance0.first.size(), 6);
        QTest::newRow("balance 0") << none << QVariantMap{{"Run.PerformanceBalance", 0LL}} << int(NONE)
                                   << balance0.first << balance0.second;
        QTest::newRow("balance 2") << none << QVariantMap{{"Run.PerformanceBalance", 2LL}} << int(NONE)
                                   << balance2.first << balance2.second;

        // Stored positions outside their lists write empty words.
        QTest::newRow("position 99 in every indexed setting")
            << QVariantMap{{"Physical.EOS", 99LL},
                           {"Numerical.Limiter", 99LL},
                           {"Turb.Order", 1LL},
                           {"Numerical.CellGradientEstimation", 99LL},
                           {"Numerical.FaceGradientEstimation", 99LL},
                           {"Numerical.WallDistanceEstimation", 99LL},
                           {"Numerical.ConvectionFlux", 99LL},
                           {"Numerical.ConvectionJacobian", 99LL},
                           {"Numerical.ImplicitMultiStage", 99LL},
                           {"CFL.Preset", 3LL},
                           {"CFL.MFGrowthMethod", 99LL},
                           {"CFL.TurbGrowthMethod", 99LL}}
            << none << int(FILE_POSITIONS_99)
            << idealWords.mid(0, 3) + idealWords.mid(4) +
                   QStringList{"\t-limiter mlp.3d", "\t-mlp.k 5", "\t-limiter 1st",
                               "\t-cell.gradient green.gauss.node", "\t-cell.gradient green.gauss.node",
                               "\t-face.gradient diamond", "\t-face.gradient diamond", "\t-wall.distance exact",
                               "\t-overwrite", "\t-cgns", "\t-per iter", "\t-overwrite", "\t-vertical", "\t-ray "} +
                   ramps
            << QStringList{"\t-name ", "\t-type ", "\t-eos ", "\t-convection.flux ", "\t-convection.jacobian ",
                           "\t-limiter ", "\t-venka.k 5", "\t-limiter ", "\t-venka.k 0.5", "\t-cell.gradient ",
                           "\t-cell.gradient ", "\t-face.gradient ", "\t-face.gradient ", "\t-wall.distance ",
                           "\t-", "\t-", "\t-per ", "\t-", "\t-", "\t-  ", "\t-time.step 1 50  50",
                           "\t-time.step 1 50  50"};
        // Lines whose word is not found keep their key and the blank after it. The second pattern
        // does this for the three model lines at once, turning "-thrm nasa" into "-thrm ".
        QTest::newRow("position 99 in the gas model")
            << QVariantMap{{"Physical.EOS", 2LL},
                           {"Equillibrium.ThermodynamicsModel", 99LL},
                           {"Equillibrium.TransportModel", 99LL},
                           {"Equillibrium.KineticsModel", 99LL}}
            << none << int(FAR_COMPONENT) << idealWords
            << (eos2 + QStringList{"\t-eqconst arrhenius"})
                   .replaceInStrings(QRegularExpression("^ composition.end$"), "\t-composition  =0.5 composition.end")
                   .replaceInStrings(QRegularExpression("^\t-(thrm|trns|kinetics) .*$"), "\t-\\1 ");
        QTest::newRow("position 99 in the tabulation")
            << QVariantMap{{"Physical.EOS", 1LL}, {"Equillibrium.DistributionType", 99LL}} << none << int(NONE)
            << idealWords
            << (eos1 + QStringList{" composition.end"})
                   .replaceInStrings(QRegularExpression("^\t-distribution tahn$"), "\t-distribution ");
    }

    // Each row's file differs from the default case's by exactly the lines
    // given (as sets of lines, counted).
    void variants()
    {
        QFETCH(QVariantMap, settings);
        QFETCH(QVariantMap, run);
        QFETCH(int, setup);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, added);
        // The case has no blocks, which is why it is compared with the golden file's settings part
        // only.
        CSelkaSimulation* simulation = newCase();
        CSelkaSolver& solver = simulation->getSelkaSolver();
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            store(solver, it.key(), it.value());
        // The name goes through its own setter. The other run keys are integers and are stored
        // with a default one higher, so that a value equal to the real default is kept, as store()
        // does for the solver.
        for (auto it = run.cbegin(); it != run.cend(); ++it) {
            if (it.key() == QLatin1String("Name"))
                simulation->setName(it.value().toString());
            else
                simulation->setParameter(it.key(), it.value().toLongLong(), it.value().toLongLong() + 1);
        }
        // Has to follow the settings, because some setups complete what the row has stored, such
        // as the components for EOS 2.
        applySetup(solver, setup);
        // Leaves the row when a check inside applySetup() has failed, since the text of a
        // half-changed case would only add a second, misleading failure.
        if (QTest::currentTestFailed())
            return;
        bool written = false;
        const QStringList lines = streamed(simulation, &written).split(QLatin1Char('\n'));
        QVERIFY(written);
        std::sort(removed.begin(), removed.end());
        std::sort(added.begin(), added.end());
        // Both directions are needed: a line that is wrongly kept shows in the first list, one
        // that is wrongly written in the second.
        const QStringList gone = surplusLines(m_default, lines);
        const QStringList come = surplusLines(lines, m_default);
        // QCOMPARE names only the first element that differs, so both lists are logged in full.
        if (gone != removed || come != added)
            qWarning().noquote() << "removed:" << gone << "\nadded:" << come;
        QCOMPARE(gone, removed);
        QCOMPARE(come, added);
    }

    // Control characters in any case text become blanks: names and paths of
    // blocks, BCs, files, parameters and databases add no line.
    void caseTextStaysOnItsLine()
    {
        CSelkaSimulation* simulation = newCase();
        simulation->setName(QStringLiteral("a\nb\rc"));
        CSelkaSolver& solver = simulation->getSelkaSolver();
        // EOS 2 is needed for the gas section, without which the text of the database setting
        // would not be written.
        store(solver, QStringLiteral("Physical.EOS"), 2LL);
        store(solver, QStringLiteral("Equillibrium.CanteraDatabase"), QStringLiteral("c\n--solve"));
        // Two characters in a row are replaced here, so the expected line has two blanks between s
        // and --uns: they are replaced one by one and not merged.
        store(solver, QStringLiteral("Steps.SaveDirectory"), QStringLiteral("s\x1f\n--uns"));
        // U+2028 and U+2029 are separators outside the ASCII control range, yet some readers break
        // lines at them, so they have to become blanks too.
        solver.setOutputFileName(0, QStringLiteral("p\u2028--bc"));
        solver.setTableFileName(0, QStringLiteral("t\u2029x"));
        store(solver, QStringLiteral("Table.0.Type"), 2LL);
        store(solver, QStringLiteral("Table.0.BCName"), QStringLiteral("w\n-x"));
        solver.setOutputFileParameterList(0, {"velocity\n--parallel"});
        solver.setOutputFileScopeInfoList(0, {{3, 999999, 999999}});
        CUnsBlock* block = addBlock(simulation, QStringLiteral("wing\n--def X"), QStringLiteral("/grids/a\nb"),
                                    {{"wall\n--bc", 0}});
        // These calls need the block's id and so come after addBlock(). The numbers in front are
        // positions in the parameter list: cfl is tied to the block as a whole, rho to its BC, and
        // the check below finds rho inside the --bc section.
        solver.setLogFileParameterList(0, {"cfl\n", "rho"});
        solver.setLogFileScopeInfoList(0, {{0, block->getItemId(), 999999}, {1, block->getItemId(), 1}});

        const QString text = streamed(simulation);
        // The full set of lines that may begin with a dash at the first column. Everything else
        // the export writes is a comment, is blank or is indented.
        const QStringList sections = {"--def PATH ./", "--def PATHPLOT $PATH/plot", "--def PATHLOG $PATH/log",
                                      "--def PATHTABLE $PATH/table", "--def PATHSAVE $PATH/save", "--parallel",
                                      "--equation.of.state", "--multi.component.gas", "--plot", "--log", "--table",
                                      "--system", "--solve", "--petsc", "--uns", "--bc"};
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            QVERIFY2(!line.contains(QLatin1Char('\r')) && !line.contains(QChar(0x2028)) &&
                         !line.contains(QChar(0x2029)) && !line.contains(QChar(0x1f)),
                     qPrintable(line));
            // A line made from case text, such as --solve, would pass this check because it equals
            // a section word. The counts at the end of the test cover that.
            QVERIFY2(!line.startsWith(QLatin1Char('-')) || sections.contains(line), qPrintable(line));
        }
        QVERIFY(text.contains(QStringLiteral("!Simulation Name: a b c\n")));
        QVERIFY(text.contains(QStringLiteral("\t-cantera.db c --solve\n")));
        QVERIFY(text.contains(QStringLiteral("\t-save.path s  --uns\n")));
        QVERIFY(text.contains(QStringLiteral("\t-name p --bc\n")));
        QVERIFY(text.contains(QStringLiteral("\t-plot p --bc velocity --parallel\n")));
        QVERIFY(text.contains(QStringLiteral("\t-prefix $PATHTABLE/t x\n")));
        QVERIFY(text.contains(QStringLiteral("\t-bc w -x \n")));
        // The line end in the folder is expected as a question mark and the one in the block's
        // name as a blank. The file extension is not part of the prefix.
        QVERIFY(text.contains(QStringLiteral("\t-name wing --def X\n\t-prefix.starcd /grids/a?b/wing --def X\n")));
        QVERIFY(text.contains(QStringLiteral("\t-log convergence cfl \n")));
        QVERIFY(text.contains(QStringLiteral("--bc\n\t-name wall --bc\n\t-type noslip.wall\n\t-log convergence rho\n")));
        // The case has one BC and one solve section, and five folders are defined. A higher count
        // would mean that some case text has become a section of its own.
        QCOMPARE(text.count(QStringLiteral("\n--bc\n")), 1);
        QCOMPARE(text.count(QStringLiteral("\n--solve\n")), 1);
        QCOMPARE(text.count(QStringLiteral("\n--def ")), 5);
    }

    // ---- The file form ------------------------------------------------------------

    // Unpinned, the header names the program's version as start-up sets it.
    void headerNamesTheProgramVersion()
    {
        CBuildVersion::install();
        QVERIFY(!CBuildVersion::text().isEmpty());
        // An empty version takes the fixed 9.9 away, so the header falls back to the program's
        // version.
        CSelkaSimulation::setInputFileVersion(QString());
        QString text;
        QTextStream stream(&text);
        QVERIFY(newCase()->exportInputFile(stream));
        stream.flush();
        // Set again before the comparison, which returns from the function when it fails;
        // exportToFile() expects 9.9 in its header.
        CSelkaSimulation::setInputFileVersion(QStringLiteral("9.9"));
        QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("!ORVEL Version ") + CBuildVersion::text());
    }

    void exportToFile()
    {
        // An empty name with a folder: <folder>/selka_input, and the success
        // box when asked for.
        const QString folder = m_dir.filePath(QStringLiteral("case D"));
        QVERIFY(QDir().mkpath(folder));
        CSelkaSimulation* simulation = newCase();
        simulation->setParameter(QStringLiteral("Directory"), folder, QString());
        const QString target = QDir(folder).filePath(QStringLiteral("selka_input"));
        {
            // The object stands in for the user while it exists and records each box as title, bar
            // and text. Its scope is kept small so that each step sees only its own boxes.
            CBoxAnswers boxes;
            QVERIFY(simulation->exportInputFile(QString(), true));
            QCOMPARE(boxes.texts,
                     QStringList{"Export Input File|The input file was exported successfully " + target});
        }
        // Kept as the reference for the next step, in which a failing export must leave this file
        // as it is.
        const QByteArray good = readAll(target);
        QVERIFY(good.startsWith("!ORVEL Version 9.9\n!Created on 07.03.26 14:05\n"));

        // Settings whose case is gone: false, silently, the previous file intact
        // and no file left beside it.
        simulation->getSelkaSolver().setParameter(QStringLiteral("#SimulationId"), 987654LL, -1LL);
        {
            CBoxAnswers boxes;
            QVERIFY(!simulation->exportInputFile(target, true));
            QCOMPARE(boxes.texts, QStringList());
        }
        QCOMPARE(readAll(target), good);
        // Hidden files are listed too, so a temporary file with a leading dot would also be
        // noticed.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"selka_input"});
        bool written = true;
        // The stream form shows how far the export gets: up to and including the line "-parts 1".
        // That line has 10 characters with its tab and line end, hence the + 10.
        QCOMPARE(streamed(simulation, &written), QString::fromUtf8(good.left(good.indexOf("\t-parts 1\n") + 10)));
        QVERIFY(!written);
        // The right id is restored, so that the failures below come from the folder and not from
        // the lost case.
        simulation->getSelkaSolver().setParameter(QStringLiteral("#SimulationId"), simulation->getId(), -1LL);

        // A folder that does not exist: the opening message.
        const QString missing = m_dir.filePath(QStringLiteral("missing/selka_input"));
        {
            CBoxAnswers boxes;
            QVERIFY(!simulation->exportInputFile(missing, true));
            QCOMPARE(boxes.texts, QStringList{"Write File|Failed to open input file " + missing + " for writing\n"
                                              + missing + ": No such file or directory"});
        }
        QVERIFY(!QFile::exists(missing));

        // Without a folder the user is asked; a cancelled question is a quiet false.
        simulation->setParameter(QStringLiteral("Directory"), QString(), QString());
        QStringList seen;
        QTimer timer;
        // The export does not return while its dialog is open. The timer still fires, because the
        // dialog runs an event loop of its own, and closes it from there.
        QObject::connect(&timer, &QTimer::timeout, [&]() {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                seen << dialog->windowTitle();
                dialog->reject();
            } else if (modal) {
                // A window of another kind is noted and closed as well, so the test fails on its
                // title instead of waiting for ever.
                seen << modal->windowTitle();
                modal->close();
            }
        });
        timer.start(20);
        QVERIFY(!simulation->exportInputFile(QString(), true));
        timer.stop();
        QCOMPARE(seen, QStringList{"Export Input File Name"});
    }

    // A full disk: the previous file stays and the write failure is shown.
    void fullDisk()
    {
        REQUIRE_PEER(geteuid() == 0, "root, to mount a small tmpfs");
        const QString mount = m_dir.filePath(QStringLiteral("tiny"));
        QVERIFY(QDir().mkpath(mount));
        const bool mounted =
            QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mount}) == 0;
        REQUIRE_PEER(mounted, "a tmpfs mount (mount -t tmpfs)");
        // Unmounts on each way out of the test, including a failed check. It is declared before
        // the file that fills the disk, so that file is destroyed, and with it closed, before the
        // unmount runs.
        struct SUnmount
        {
            QString path;
            ~SUnmount() { QProcess::execute(QStringLiteral("umount"), {path}); }
        } unmount{mount};

        const QString target = QDir(mount).filePath(QStringLiteral("selka_input"));
        // Has to be written before the disk is filled, as there would be no room for it
        // afterwards.
        QVERIFY(writeAll(target, "previous\n"));
        // Fill what is left.
        QFile filler(QDir(mount).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray chunk(4096, 'x');
        // QFile buffers its writes, so write() alone can succeed on a full disk. The flush after
        // each block brings the error out and ends the loop.
        while (filler.write(chunk) == chunk.size() && filler.flush()) {
        }
        filler.close();

        CSelkaSimulation* simulation = newCase();
        CBoxAnswers boxes;
        QVERIFY(!simulation->exportInputFile(target, true));
        QCOMPARE(boxes.texts,
                 QStringList{"Write File|Failed to write input file " + target + "\n" + target
                             + ": No space left on device"});
        QCOMPARE(readAll(target), QByteArray("previous\n"));
        // The filler and the previous file are all that may be left; a partly written file from
        // the failed export would show up here.
        QCOMPARE(QDir(mount).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"filler", "selka_input"}));
    }
};

} // namespace tst_selkainputfile

using tst_selkainputfile::TestSelkaInputFile;
// The macro stands outside the namespace and needs the plain class name, hence the using
// declaration above. With Qt Widgets it creates a QApplication, which the file dialog and the
// message boxes need.
QTEST_MAIN(TestSelkaInputFile)
#include "tst_selkainputfile.moc"
