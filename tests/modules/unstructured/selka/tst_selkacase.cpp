// The Selka block and the solver log items on real files: the "--bc" and
// "--uns" sections of the input file, BC ids, grid registration of cgnslib
// grids in folders with blanks (moved case folders, missing and unknown
// files), composed transforms, damaged display bytes, and the log items'
// table, filter and twins.

#include "core/transform.h"
#include "io/dataservices.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "modules/unstructured/dravo/dravologitem.h"
#include "modules/unstructured/selka/selkalogitem.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/unsblock.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "support/runfolders.h"
#include "support/unscase.h"

#include <QDataStream>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <functional>

namespace tst_selkacase {

namespace {
// Fills the id places of a solver scope entry that are not narrowed, as in {0, block id, kAny} for
// a whole block.
constexpr qint64 kAny = 999999;

// Runs the writer on a stream over a string and returns all it wrote, or an empty string when it
// wrote nothing. The export tests compare whole sections this way, blanks and line ends included.
QString exported(const std::function<void(QTextStream&)>& write)
{
    QString text;
    QTextStream stream(&text);
    write(stream);
    stream.flush();
    return text;
}

// A column log whose "lift" column holds a word in row 2.
const QByteArray kWordLog = "# history\n#----- ---------- ----------\n# step residual   lift\n#----- ---------- ----------\n"
                            " 1     1.000e+00  0.1\n 2     5.000e-01  n/a\n 3     2.500e-01  0.3\n";
} // namespace

// Tests build their cases with newCase and newBlock, each case in a new view, and leave them
// registered until cleanupTestCase removes every view. The temporary folder is shared as well:
// registerGrid works in "case one", later renamed "case two", and logItems in "run log", so their
// files don't meet.
class TestSelkaCase : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before use, so the first view is 501. logItems takes a second number from it for its
    // extra view.
    qint64 m_nextView = 500;

    // A Selka case shown in a new view.
    CSelkaSimulation* newCase(qint64* view = nullptr)
    {
        auto* simulation = new CSelkaSimulation;
        const qint64 v = ++m_nextView;
        // The case is registered with the manager here and not deleted by the tests.
        SimulationManager()->addSimulation(simulation, v);
        // The view id is passed out for the tests that look at display state or selectables, which
        // are kept per view.
        if (view)
            *view = v;
        return simulation;
    }

    // Item type 0 of a Selka case is a CUnsBlock. The cast would give null for any other kind, and
    // callers use the result unchecked, so keep the type number in step.
    CUnsBlock* newBlock(CSelkaSimulation* simulation)
    {
        const qint64 id = simulation->createItem(0, -1, false, -1, -1, 0);
        return dynamic_cast<CUnsBlock*>(simulation->getItem(id, -1));
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all the tests, which fits, as the grid and log tests
        // have to write into the folder.
        QVERIFY(m_dir.isValid());
        installDataServices();
    }

    void cleanupTestCase()
    {
        // The loop walks over its own copy of the list, so removing a view can't disturb it.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    // ---- Input-file sections ----------------------------------------------------

    void bcSection_data()
    {
        // "settings" are solver parameters, apart from the flag "scoped", and "bc" holds values
        // stored under the BC's own key prefix. "lines" is the expected section without the plot
        // line that bcSection adds. Empty lines mean that nothing at all is written, not even the
        // head.
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("subType");
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<QVariantMap>("bc");
        QTest::addColumn<QString>("lines");
        const QString head = QStringLiteral("--bc\n\t-name patch 1\n\t-type ");
        const QVariantMap none;
        // For wall sub-type 1 the flow regime decides first: 0 gives the impermeable wall, 1 the
        // no-slip wall. Regime 2, also the value when unset, leaves the choice to the wall
        // function, where unset counts as 0.
        QTest::newRow("wall 1, regime 0") << 0LL << 1LL << QVariantMap{{"Physical.FlowRegime", 0LL}} << none
                                          << head + "impermeable.wall\n";
        QTest::newRow("wall 1, regime 1") << 0LL << 1LL << QVariantMap{{"Physical.FlowRegime", 1LL}} << none
                                          << head + "noslip.wall\n";
        QTest::newRow("wall 1, regime 2 by default") << 0LL << 1LL << none << none << head + "noslip.wall\n";
        QTest::newRow("wall 1, regime 2, function 2") << 0LL << 1LL << QVariantMap{{"Turb.WallFunction", 2LL}}
                                                      << none << head + "automatic.wall.function\n";
        QTest::newRow("wall 4, function 0") << 0LL << 4LL << none << none << head + "noslip.wall\n";
        QTest::newRow("wall 4, function 1") << 0LL << 4LL << QVariantMap{{"Turb.WallFunction", 1LL}} << none
                                            << head + "nichols.wall.function\n";
        QTest::newRow("wall 4, function 2") << 0LL << 4LL << QVariantMap{{"Turb.WallFunction", 2LL}} << none
                                            << head + "automatic.wall.function\n";
        // A wall function without a type word suppresses the whole section, not just its type
        // line.
        QTest::newRow("wall 4, function 7") << 0LL << 4LL << QVariantMap{{"Turb.WallFunction", 7LL}} << none << "";
        QTest::newRow("farfield 1") << 1LL << 1LL << none << none << head + "riemann\n";
        QTest::newRow("symmetry") << 2LL << 1LL << none << none << head + "symmetry\n";
        QTest::newRow("2d") << 3LL << 7LL << none << none << head + "2d\n";
        // Sub-type 0 has no type word, so the stored Mach number isn't written either.
        QTest::newRow("sub-type 0") << 0LL << 0LL << none << QVariantMap{{"Parameter.Mach", 0.5}} << "";
        QTest::newRow("sub-type 99") << 1LL << 99LL << none << none << "";
        QTest::newRow("type 9") << 9LL << 1LL << none << none << "";
        // IsDistance has three states: 0 and 1 write a line each, and unset, read back as 2 in
        // bcIds, writes none.
        QTest::newRow("IsDistance 0") << 0LL << 2LL << none << QVariantMap{{"IsDistance", 0LL}}
                                      << head + "impermeable.wall\n\t-no.wall.distance\n";
        QTest::newRow("IsDistance 1") << 0LL << 2LL << none << QVariantMap{{"IsDistance", 1LL}}
                                      << head + "impermeable.wall\n\t-wall.distance\n";
        QTest::newRow("IsDistance unset") << 0LL << 2LL << none << none << head + "impermeable.wall\n";
        // The same value on a farfield writes no line: the setting counts for walls.
        QTest::newRow("IsDistance of a farfield") << 1LL << 5LL << none << QVariantMap{{"IsDistance", 0LL}}
                                                  << head + "riemann\n";
        // With no entry kind set, Mach number and angles are written. Beta is unset and gets no
        // line.
        QTest::newRow("Mach 0.85, alpha 2") << 1LL << 5LL << none
                                            << QVariantMap{{"Parameter.Mach", 0.85}, {"Parameter.Alpha", 2.0}}
                                            << head + "riemann\n\t-mach 0.85\n\t-alpha 2\n";
        // Numbers come out with six significant digits, so 1234567 is rounded to 1.23457e+06.
        QTest::newRow("Mach 1234567") << 1LL << 5LL << none << QVariantMap{{"Parameter.Mach", 1234567.0}}
                                      << head + "riemann\n\t-mach 1.23457e+06\n";
        // The entry kind is stored as a double and its fraction is cut: 2.7 counts as 2, which
        // writes velocity and angles and leaves out the stored Mach number. Rounded to 3 it would
        // ask for the components of the next row.
        QTest::newRow("entry 2.7") << 1LL << 5LL << none
                                   << QVariantMap{{"Parameter.FlowConditionEntry", 2.7},
                                                  {"Parameter.Velocity", 120.0},
                                                  {"Parameter.Mach", 0.5},
                                                  {"Parameter.Beta", -1.5}}
                                   << head + "riemann\n\t-velocity.magnitude 120\n\t-beta -1.5\n";
        // Entry 3 writes the velocity components that are set. Vy isn't, so no line stands between
        // -u and -w.
        QTest::newRow("entry 3") << 1LL << 5LL << none
                                 << QVariantMap{{"Parameter.FlowConditionEntry", 3.0},
                                                {"Parameter.Vx", 10.0},
                                                {"Parameter.Vz", 0.25}}
                                 << head + "riemann\n\t-u 10\n\t-w 0.25\n";
        // An entry kind outside the known ones writes the type but no flow values, even though a
        // Mach number is stored.
        QTest::newRow("entry 5") << 1LL << 5LL << none
                                 << QVariantMap{{"Parameter.FlowConditionEntry", 5.0}, {"Parameter.Mach", 0.5}}
                                 << head + "riemann\n";
        // The blank after the number belongs to the expected text. The next row stores the same
        // value on an inlet, where it is not written.
        QTest::newRow("outlet with mass flow") << 1LL << 12LL << none
                                               << QVariantMap{{"Parameter.MassFlowRate", 2.125}}
                                               << head + "outlet\n\t-mass.flow 2.125 \n";
        QTest::newRow("inlet with mass flow") << 1LL << 13LL << none
                                              << QVariantMap{{"Parameter.MassFlowRate", 2.125}}
                                              << head + "inlet\n";
        // "scoped" is a flag for the test function, not a solver parameter. It points the fourth
        // choice at this block, so "tau" joins "yplus" on the plot line.
        QTest::newRow("scope lines") << 2LL << 1LL << QVariantMap{{"scoped", true}} << none
                                     << head + "symmetry\n\t-plot plot yplus tau\n";
    }

    void bcSection()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, subType);
        QFETCH(QVariantMap, settings);
        QFETCH(QVariantMap, bc);
        QFETCH(QString, lines);
        CSelkaSimulation* simulation = newCase();
        CUnsBlock* block = newBlock(simulation);
        CSelkaSolver& solver = simulation->getSelkaSolver();
        // A first BC is made so that the one under test doesn't have the first id. An export that
        // mixed up ids or took the wrong BC's choices would show.
        const qint64 other = block->createBC(QStringLiteral("other"), 0, false);
        const qint64 bcId = block->createBC(QStringLiteral("patch 1"), type, false);
        QCOMPARE(bcId, other + 1);
        // Set after createBC, which gives a new BC sub-type 1 (see bcIds).
        block->setBCSubType(bcId, subType);
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            if (it.key() != QLatin1String("scoped"))
                solver.setParameter(it.key(), it.value().toLongLong(), -1LL);
        // For id 2 the key reads "BC.2.Parameter.Mach". Doubles and integers go through different
        // overloads, and the last argument is the value that stands for unset: 999999.0 for a
        // number, 2 for IsDistance, as bcIds reads them back.
        for (auto it = bc.cbegin(); it != bc.cend(); ++it) {
            const QString key = QStringLiteral("BC.%1.%2").arg(bcId).arg(it.key());
            if (it.value().type() == QVariant::Double)
                block->setParameter(key, it.value().toDouble(), 999999.0);
            else
                block->setParameter(key, it.value().toLongLong(), 2LL);
        }
        // Choices for this BC, for the other BC and for the block alone.
        const qint64 item = block->getItemId();
        solver.setOutputFileParameterList(0, {"yplus", "cf", "rho", "tau"});
        // Matched to the names by position: "yplus" is for this BC, "cf" for the other one, "rho"
        // for the block in scope 0, "tau" for all BCs of one block. An unscoped row gives "tau"
        // the id 999998 in place of this block's, so just "yplus" is left.
        solver.setOutputFileScopeInfoList(
            0, {{1, item, bcId}, {1, item, other}, {0, item, kAny}, {1, settings.contains("scoped") ? item : 999998, kAny}});
        // Rows that write nothing, and the scoped row with its own plot line, are compared as they
        // stand. The rest get the yplus line added: "symmetry" expects its type line and then
        // "-plot plot yplus".
        QCOMPARE(exported([&](QTextStream& s) { block->exportBCInputFile(bcId, s); }),
                 settings.contains("scoped") || lines.isEmpty() ? lines : lines + "\t-plot plot yplus\n");
    }

    void blockSection_data()
    {
        QTest::addColumn<bool>("remote");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("lines");
        const QString head = QStringLiteral("\n\n!%%%%%!\n! UNS !\n!%%%%%!\n--uns\n\t-name wing\n");
        // Of the three BCs made below, these two are written. "unwritten" has sub-type 0 and must
        // be missing.
        const QString tail = QStringLiteral("--bc\n\t-name far\n\t-type riemann\n--bc\n\t-name mirror\n\t-type symmetry\n");
        // A scale of 999999.0 means none is set, so no -scale line follows. The prefix is the
        // folder of the grid file plus the block's name: "/tmp/my cases/a b/grid.cgns" becomes
        // "/tmp/my?cases/a?b/wing".
        QTest::newRow("local, no scale")
            << false << 999999.0 << head + "\t-prefix.starcd /tmp/my?cases/a?b/wing\n\t-plot plot rho\n" + tail;
        // A remote run takes the folder from the remote file name. The single scale value is
        // written three times.
        QTest::newRow("remote, scale 2.5")
            << true << 2.5
            << head + "\t-prefix.starcd /home/run?1/grids/wing\n\t-plot plot rho\n\t-scale 2.5 2.5 2.5\n" + tail;
        QTest::newRow("scale 1e-3") << false << 0.001
                                    << head + "\t-prefix.starcd /tmp/my?cases/a?b/wing\n\t-plot plot rho\n"
                                              "\t-scale 0.001 0.001 0.001\n" + tail;
    }

    // The block section names the grid's folder, blanks written as "?",
    // and the block's name; a BC without a type word is left out.
    void blockSection()
    {
        QFETCH(bool, remote);
        QFETCH(double, scale);
        QFETCH(QString, lines);
        CSelkaSimulation* simulation = newCase();
        simulation->setParameter(QStringLiteral("Run.IsRemoteServer"), remote, false);
        CUnsBlock* block = newBlock(simulation);
        block->setName(QStringLiteral("wing"), 0);
        // Both file names are set in every row, so picking the wrong one for the run's kind shows
        // in the prefix line. The test creates neither file, as the section is made from the path
        // text.
        block->setParameter(QStringLiteral("Grid.AbsoluteFileName"), QStringLiteral("/tmp/my cases/a b/grid.cgns"),
                            QString());
        block->setParameter(QStringLiteral("Grid.RemoteFileName"), QStringLiteral("/home/run 1/grids/grid.cgns"),
                            QString());
        block->setGridScale(scale);
        QCOMPARE(block->getGridScale(), scale);
        block->createBC(QStringLiteral("far"), 1, false);
        // createBC runs first and hands its new id to setBCSubType. The BC stands between the
        // other two, so leaving it out must not end the export early.
        block->setBCSubType(block->createBC(QStringLiteral("unwritten"), 0, false), 0);
        block->createBC(QStringLiteral("mirror"), 2, false);
        CSelkaSolver& solver = simulation->getSelkaSolver();
        solver.setOutputFileParameterList(0, {"rho", "p"});
        // "p" belongs to the next item id and not to this block, so the plot line names "rho"
        // alone.
        solver.setOutputFileScopeInfoList(0, {{0, block->getItemId(), kAny}, {0, block->getItemId() + 1, kAny}});
        QCOMPARE(exported([&](QTextStream& s) { block->exportInputFile(s); }), lines);

        // Without its simulation a block writes nothing.
        CUnsBlock loose;
        loose.createBC(QStringLiteral("far"), 1, false);
        QCOMPARE(exported([&](QTextStream& s) {
                     loose.exportInputFile(s);
                     loose.exportBCInputFile(1, s);
                 }),
                 QString());
    }

    void bcIds()
    {
        // BC bookkeeping works without a simulation.
        CUnsBlock block;
        QCOMPARE(block.createBC(QStringLiteral("a"), 0, false), qint64(1));
        // The values of a new BC: sub-type 1, IsDistance 2 and 999999.0 for a number, the last two
        // meaning unset.
        QCOMPARE(block.getBCSubType(1), qint64(1));
        QCOMPARE(block.getBCIsDistance(1), qint64(2));
        QCOMPARE(block.getBCParameter(1, QStringLiteral("Mach")), 999999.0);
        QCOMPARE(block.createBC(QStringLiteral("b"), 1, false), qint64(2));
        QCOMPARE(block.createBC(QStringLiteral("c"), 2, false), qint64(3));
        QCOMPARE(block.deleteBC(2), qint64(2));
        // Id 2 is free again but the new BC gets 4, so a key or scope entry still naming BC 2
        // doesn't come to mean another BC.
        QCOMPARE(block.createBC(QStringLiteral("d"), 3, false), qint64(4));
        QCOMPARE(block.getBCIdList(), (QVector<qint64>{1, 3, 4}));
        // The index is the position in the list, not the id: in {1, 3, 4}, id 4 stands at 2.
        QCOMPARE(block.getBCIndex(4), qint64(2));
        QCOMPARE(block.getBCType(4), qint64(3));
    }

    // ---- Grid ---------------------------------------------------------------------

    // A cgnslib grid in a folder with blanks: registered by its absolute
    // path, found by the relative one once the case folder moved, and
    // refused when missing or of an unknown kind.
    void registerGrid()
    {
        QDir root(m_dir.path());
        QVERIFY(root.mkpath(QStringLiteral("case one/grids and meshes")));
        const QString grid = unscase::writeCube(root.filePath(QStringLiteral("case one/grids and meshes")),
                                                QStringLiteral("cube 3.cgns"), 3, 0.0);
        QVERIFY(!grid.isEmpty());
        CSelkaSimulation* simulation = newCase();
        // Must be set before registerGrid, which derives the relative grid name from the folder of
        // the case file.
        simulation->setFilePath(root.filePath(QStringLiteral("case one/case.orvel")));
        CUnsBlock* block = newBlock(simulation);
        QCOMPARE(block->getNodeCount(), qint64(0));
        QCOMPARE(block->getCellCount(), qint64(0));
        block->setParameter(QStringLiteral("Grid.AbsoluteFileName"), grid, QString());
        block->registerGrid();
        // Issue -1 means none. A grid that can't be registered gives 0, as checked at the end.
        QCOMPARE(block->getIssue(), qint64(-1));
        QCOMPARE(block->getParameterString(QStringLiteral("Grid.RelativeFileName"), QString()),
                 QStringLiteral("grids and meshes/cube 3.cgns"));
        // The cube of 3^3 cells written by cgnslib: 64 vertices, 27 cells;
        // asking for the cells first loads the grid as the points do.
        QCOMPARE(block->getCellCount(), qint64(27));
        QCOMPARE(block->getNodeCount(), qint64(64));
        // Saved while the relative name is stored, and read again after the folder has moved.
        const QByteArray bytes = block->saveToByteArray();

        // A second call only renews the transform.
        DMatrix4x4 moved;
        moved.Translate(DVector3D(1, 2, 3));
        block->setGridTransform(moved);
        // The path now leads nowhere, yet the counts stay and no issue is set. This proves that
        // the second call doesn't go back to the file.
        block->setParameter(QStringLiteral("Grid.AbsoluteFileName"), QStringLiteral("/nowhere.cgns"), QString());
        block->registerGrid();
        QCOMPARE(GridManager()->getTransform(simulation->getId(), block->getItemId(), -1.0).m_matrix, moved);
        QCOMPARE(block->getNodeCount(), qint64(64));
        QCOMPARE(block->getIssue(), qint64(-1));

        // The case folder moves: the relative path finds the grid.
        QVERIFY(root.rename(QStringLiteral("case one"), QStringLiteral("case two")));
        CSelkaSimulation* reopened = newCase();
        reopened->setFilePath(root.filePath(QStringLiteral("case two/case.orvel")));
        // The saved bytes carry the grid path relative to the case file.
        QDataStream saved(bytes);
        // The fields must be read in the order they were written: the item's bytes first, then the
        // path.
        QByteArray itemBytes;
        QString storedPath;
        saved >> itemBytes >> storedPath;
        QCOMPARE(storedPath, QStringLiteral("grids and meshes/cube 3.cgns"));
        CUnsBlock* copy = newBlock(reopened);
        // The copy starts like a reopened case: a stale absolute path and a good relative one.
        // registerGrid resolves the relative path against "case two" and then stores the absolute
        // path it found.
        copy->setParameter(QStringLiteral("Grid.AbsoluteFileName"), grid, QString());
        copy->setParameter(QStringLiteral("Grid.RelativeFileName"), storedPath, QString());
        QVERIFY(!QFileInfo::exists(grid));
        copy->registerGrid();
        QCOMPARE(copy->getIssue(), qint64(-1));
        QCOMPARE(copy->getParameterString(QStringLiteral("Grid.AbsoluteFileName"), QString()),
                 root.filePath(QStringLiteral("case two/grids and meshes/cube 3.cgns")));
        QCOMPARE(copy->getCellCount(), qint64(27));

        // Missing and unknown files: issue 0, nothing registered or stored.
        QFile text(root.filePath(QStringLiteral("case two/notes.txt")));
        // The file exists and has content, so it is refused for its kind, while "gone.cgns" is
        // refused because it doesn't exist. It is closed before use so that the text is on disk.
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a grid\n") > 0);
        text.close();
        for (const QString& path : {root.filePath(QStringLiteral("case two/gone.cgns")), text.fileName()}) {
            CUnsBlock* lost = newBlock(reopened);
            lost->setParameter(QStringLiteral("Grid.AbsoluteFileName"), path, QString());
            lost->registerGrid();
            QCOMPARE(lost->getIssue(), qint64(0));
            QCOMPARE(lost->getNodeCount(), qint64(0));
            // The relative name stays empty after a failure, so a path that didn't work isn't
            // saved as if it had.
            QCOMPARE(lost->getParameterString(QStringLiteral("Grid.RelativeFileName"), QString()), QString());
            QVERIFY(!GridManager()->getGrid(reopened->getId(), lost->getItemId(), -1, -1.0));
        }
    }

    // Composed transforms apply the new one after the current one.
    void transformComposed()
    {
        CSelkaSimulation* simulation = newCase();
        CUnsBlock* block = newBlock(simulation);
        CTransform shift;
        shift.m_matrix.Translate(DVector3D(1, 0, 0));
        CTransform scale;
        scale.m_matrix.Scale(2.0);
        // With true the new transform is combined with the current one, with false it takes its
        // place.
        block->transformItem(shift, true);
        block->transformItem(scale, true);
        // The later transform stands on the left. Shifting by 1 and then scaling by 2 puts 2 into
        // element (0, 3), while the other order would leave 1 there.
        DMatrix4x4 expected = scale.m_matrix * shift.m_matrix;
        QCOMPARE(block->getGridTransform(), expected);
        QCOMPARE(block->getGridTransform()(0, 3), 2.0);
        // The result is the plain shift, with nothing left of the scale.
        block->transformItem(shift, false);
        QCOMPARE(block->getGridTransform(), shift.m_matrix);
    }

    // Damaged display bytes are refused before anything changes: a count
    // beyond the bytes, every truncation, a bad entry after good ones.
    void damagedDisplayBytes()
    {
        qint64 view = -1;
        CSelkaSimulation* simulation = newCase(&view);
        CUnsBlock* block = newBlock(simulation);
        for (const char* name : {"a", "b", "c"})
            block->createBC(QString::fromLatin1(name), 0, false);
        // With -1 the selectables are made in every view of the case. Without this call there
        // would be no faces to count and no display entries to save.
        block->createSelectable(-1);
        const QByteArray good = block->saveDispToByteArray(view);
        // Counts the block's selectables of mask 2 in this view, one for each of the three BCs.
        const auto faces = [&]() {
            return SelectableManager()->getItemSelectableList(view, simulation->getId(), block->getItemId(), 2).size();
        };
        QCOMPARE(faces(), 3);
        QVector<QByteArray> damaged;
        // The counts are far too large, negative, and one more than the three entries present.
        for (const qint64 count : {qint64(1) << 40, qint64(-1), qint64(4)}) {
            QByteArray bytes = good;
            // Write-only access to a byte array doesn't truncate it: the qint64 replaces the first
            // eight bytes and the entries behind it stay. The damage is the count alone.
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream << count;
            damaged.append(bytes);
        }
        // Takes every shorter prefix, from no bytes at all to one byte missing. The long ones hold
        // good entries before the cut, so a loader that applied entries while reading would be
        // caught.
        for (int length = 0; length < good.size(); ++length)
            damaged.append(good.left(length));
        for (const QByteArray& bytes : qAsConst(damaged)) {
            QVERIFY(!block->loadDispFromByteArray(bytes, view, 1.7));
            QCOMPARE(faces(), 3);
        }
        // Saving again must give the same bytes. This finds changes to the display state that the
        // face count would not show.
        QCOMPARE(block->saveDispToByteArray(view), good);
        QVERIFY(block->loadDispFromByteArray(good, view, 1.7));
        QCOMPARE(faces(), 3);
    }

    // ---- Log items -------------------------------------------------------------------

    void logItems()
    {
        const QString file = QDir(m_dir.path()).filePath(QStringLiteral("run log/history.dat"));
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(runfolders::writeText(file, kWordLog));
        qint64 view = -1;
        CSelkaSimulation* simulation = newCase(&view);
        const qint64 second = ++m_nextView;
        // The same simulation is shown in a second view, here added by its id and not by pointer.
        SimulationManager()->addSimulation(simulation->getId(), second, -1);

        CSelkaLogItem selka;
        CDravoLogItem dravo;
        QVERIFY(selka.isLogItem());
        QCOMPARE(selka.getItemType(), qint64(1));
        QCOMPARE(selka.getItemMask(), qint64(32));
        // No file name is set yet, so reading fails and the table stays empty.
        QVERIFY(!selka.readLogFile());
        QCOMPARE(selka.getLogSampleCount(), qint64(0));
        // Both items read the same file through their common base class, so the tables can be
        // compared cell by cell further down.
        for (CUnstructuredLogItem* item : {static_cast<CUnstructuredLogItem*>(&selka), static_cast<CUnstructuredLogItem*>(&dravo)}) {
            item->setParameter(QStringLiteral("FileName"), file, QString());
            QVERIFY(item->readLogFile());
        }
        QCOMPARE(selka.getLogColumnNameList(), (QStringList{"step", "residual", "lift"}));
        QVERIFY(selka.isLogColumnNumber(0));
        // One word is enough: "n/a" in row 2 makes "lift" no number column, although its other
        // cells are numbers.
        QVERIFY(!selka.isLogColumnNumber(2));
        // One list per row, as the tabular data filter reads them.
        QCOMPARE(selka.getLogTextData().size(), 3);
        // The text table keeps the spelling of the file, "5.000e-01". The number table holds 0.5
        // and puts 999999.0 where a cell is no number.
        QCOMPARE(selka.getLogTextData().at(1), (QStringList{"2", "5.000e-01", "n/a"}));
        QCOMPARE(selka.getLogNumberData().at(1), (QVector<double>{2.0, 0.5, 999999.0}));
        QCOMPARE(dravo.getLogColumnNameList(), selka.getLogColumnNameList());
        QCOMPARE(dravo.getLogTextData(), selka.getLogTextData());
        QCOMPARE(dravo.getLogNumberData(), selka.getLogNumberData());
        // The columns are 0 to 2, so -1 and 3 try an index just outside at both ends.
        for (int c = -1; c < 4; ++c)
            QCOMPARE(dravo.isLogColumnNumber(c), selka.isLogColumnNumber(c));
        // The table outlives its file.
        QVERIFY(QFile::remove(file));
        // Reading fails now that the file is gone, but the three rows read before are kept. A
        // failed read must not clear the table first.
        QVERIFY(!selka.readLogFile());
        QCOMPARE(selka.getLogSampleCount(), qint64(3));
        QCOMPARE(selka.getLogColumnNameList().size(), 3);

        // One selectable per view offering the tabular-data filter alone;
        // a second call makes none.
        const qint64 id = simulation->createItem(1, -1, false, -1, -1, 0);
        CItem* item = simulation->getItem(id, -1);
        QVERIFY(dynamic_cast<CSelkaLogItem*>(item));
        // One call with -1 serves both views, as the loop below finds a selectable in each.
        item->createSelectable(-1);
        const auto selectables = [&](qint64 v) {
            return SelectableManager()->getItemSelectableList(v, simulation->getId(), id, 32);
        };
        for (qint64 v : {view, second}) {
            QCOMPARE(selectables(v).size(), 1);
            QCOMPARE(selectables(v).first()->getAnalyzeDataFilterList(), QVector<qint64>{6});
            QCOMPARE(item->getMainSelectable(v), selectables(v).first());
        }
        // Calling it again must not add to what is there: one in each of two views still makes 2.
        item->createSelectable(-1);
        QCOMPARE(selectables(view).size() + selectables(second).size(), 2);
    }
};

} // namespace tst_selkacase

using tst_selkacase::TestSelkaCase;

// The macro takes the bare class name, which the using line above brings in from the namespace.
// The .moc include has to follow because the class with Q_OBJECT is declared in this file.
QTEST_MAIN(TestSelkaCase)
#include "tst_selkacase.moc"
