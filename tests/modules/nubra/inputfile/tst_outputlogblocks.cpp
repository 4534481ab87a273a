// The output-file and log-file blocks of the Nubra input file over a real
// case: head lines with the parameters the solver's help text lists, data
// rows on the whole case, items, zones (left-handed, cropped, a single crop
// range) and excluded items, closing lines, and the log pairs with their
// scopes.
#include "modules/nubra/items/body.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "io/dataservices.h"
#include "support/nubracase.h"

#include <QtTest>

namespace tst_outputlogblocks {

using namespace nubracase;

namespace {

// Splitting "a\nb\n" yields a trailing empty piece, which is dropped so that a block compares as
// its lines. Text that is entirely empty becomes an empty list, which the isEmpty() checks below
// depend on.
QStringList lines(const QString& text)
{
    QStringList result = text.split(QLatin1Char('\n'));
    // One empty piece at most is removed, so a surplus blank line at the end of a block still
    // shows up and fails the comparison.
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

// The position is the file's index in the solver's list, not its id. Rows whose scope id is in the
// excluded list are left out of the text.
QStringList outputBlock(const CSolver& solver, qint64 position, const QVector<qint64>& excluded = {})
{
    QString text;
    QTextStream stream(&text);
    solver.exportOutputFile(position, stream, excluded);
    stream.flush();
    return lines(text);
}

QStringList logBlock(const CSolver& solver, qint64 position, const QVector<qint64>& excluded = {})
{
    QString text;
    QTextStream stream(&text);
    solver.exportLogFile(position, stream, excluded);
    stream.flush();
    return lines(text);
}

// Each row holds six numbers: the start i, j, k and then the end i, j, k, counted from 1 with both
// ends included. A shorter row would be read out of bounds. Neighbouring ranges share their
// boundary plane, as in 1..30 and 30..57. No rows at all hands over empty lists, which the tests
// use for an uncropped zone.
void setCrops(CZone* zone, const QVector<QVector<int>>& rows)
{
    QVector<IVector3D> starts;
    QVector<IVector3D> ends;
    for (const QVector<int>& r : rows) {
        starts << IVector3D(r[0], r[1], r[2]);
        ends << IVector3D(r[3], r[4], r[5]);
    }
    zone->setCropData(starts, ends, {});
}

} // namespace

// Each test builds its settings with addOutput(), addRow() and addLog(), exports one block as text
// and compares it exactly, spaces included. State is rebuilt by init() for every function and
// every data row, so no test depends on another having run.
class TestOutputLogBlocks : public QObject
{
    Q_OBJECT

    qint64 m_view = 900;
    // Both pointers are set anew by init() and belong to the current test only, since cleanup()
    // removes all registered views afterwards.
    CNubraSimulation* m_case = nullptr;
    CZone* m_wing = nullptr;

    CSolver& solver() { return m_case->getSolver(); }
    // An output file of the case's settings, with no data row yet.
    qint64 addOutput(qint64 type, const QStringList& parameters, const QString& name = QStringLiteral("flow"))
    {
        // Returns the new file's position. What is not set here stays at the solver's defaults,
        // and the expected texts count on them: node values, "combined.fn" and the closing line
        // "do end".
        const qint64 file = solver().addOutputFile(false);
        solver().setOutputFileName(file, name);
        solver().setOutputFileType(file, type);
        solver().setOutputFileParameterList(file, parameters);
        return file;
    }
    // Scope -1 stands for the whole case, otherwise it is an item id. Type 0 takes the entire
    // scope, 1 a boundary type and 2 the index range from lower to upper. The limits matter for
    // type 2 and bcType for type 1, so other rows can leave the default arguments.
    qint64 addRow(qint64 file, qint64 scope, qint64 type, IVector3D lower = IVector3D(1, 1, 1),
                  IVector3D upper = IVector3D(1, 1, 1), qint64 bcType = 0)
    {
        const qint64 row = solver().addOutputFileData(file);
        solver().setOutputFileDataScopeId(file, row, scope);
        solver().setOutputFileDataType(file, row, type);
        solver().setOutputFileDataIJKMin(file, row, lower);
        solver().setOutputFileDataIJKMax(file, row, upper);
        solver().setOutputFileDataBCType(file, row, bcType);
        return row;
    }
    // Parameters and scopes are two parallel lists: entry n of one belongs to entry n of the
    // other. Nothing here forces equal lengths, which logScopes() uses on purpose.
    qint64 addLog(const QString& name, qint64 every, const QStringList& parameters, const QVector<qint64>& scopes)
    {
        const qint64 log = solver().addLogFile();
        solver().setLogFileName(log, name);
        solver().setLogFileWriteEvery(log, every);
        solver().setLogFileParameterList(log, parameters);
        solver().setLogFileScopeIdList(log, scopes);
        return log;
    }

private slots:
    void initTestCase()
    {
        installDataServices();
        ExtractP3DData();
        ExtractLogData();
        // The exporters drop names that are not in these extracted lists. Checking one known name
        // of each list here makes a failed extraction show up at once, rather than as missing
        // parameters in every later comparison.
        QVERIFY(getOutputParameterExtractedNames(TAMRIX_SOLVER_VYRE).contains("mach"));
        QVERIFY(getLogParameterExtractedNames(TAMRIX_SOLVER_VYRE).contains("CL"));
    }
    void init()
    {
        // The view id is raised before use, so each test and data row registers its case under a
        // fresh id, beginning with 901.
        m_case = registeredCase(++m_view);
        // Without the new case's files, so that positions start at 0.
        while (solver().getOutputFileCount() > 0)
            solver().removeOutputFile(0);
        while (solver().getLogFileCount() > 0)
            solver().removeLogFile(0);
        // The expected texts follow from these values: name and appended id give "Wing_Id3", and
        // the 57 points along i are the basis for the mirrored ranges of a left-handed zone.
        m_wing = createItem<CZone>(m_case, ITEM_TYPE_ZONE, "Wing");
        m_wing->setAppendedId(3);
        m_wing->setDimension(IVector3D(57, 20, 1));
    }
    // Qt Test calls this after a failed test as well. QCOMPARE leaves the test function early on
    // failure, so clearing the registry at the end of each test would be skipped.
    void cleanup()
    {
        // A copy: removing a view changes the registry's list.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 view : views)
            SimulationManager()->removeView(view);
    }

    void plot3dGlobal()
    {
        const qint64 file = addOutput(0, {"p", "mach"});
        addRow(file, -1, 0);
        // The double space after "node" is expected: tables write "horizontal" or "vertical" in
        // that place, and Plot3D output leaves it empty.
        QCOMPARE(outputBlock(solver(), file), (QStringList{"-p3d flow node  p mach combined.fn", "\tglobal", "do end"}));
        solver().setOutputFileIsCombined(file, false);
        QCOMPARE(outputBlock(solver(), file).first(), QStringLiteral("-p3d flow node  p mach"));
    }

    void heads_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("onNodes");
        QTest::addColumn<QStringList>("parameters");
        QTest::addColumn<QString>("head");
        QTest::newRow("horizontal table on cells") << qint64(1) << false << QStringList{"p", "mach"}
                                                   << "-table flow cell horizontal p mach";
        QTest::newRow("vertical table") << qint64(2) << true << QStringList{"cp"} << "-table flow node vertical cp";
        // The unlisted name vanishes without a gap, and the remaining parameters keep their order.
        QTest::newRow("a parameter the solver does not list")
            << qint64(0) << true << QStringList{"p", "nosuch", "mach"} << "-p3d flow node  p mach combined.fn";
        // The head is still written when filtering leaves no parameter. This differs from an empty
        // parameter list, which suppresses the whole block in emptyOutputFiles().
        QTest::newRow("none listed") << qint64(0) << false << QStringList{"nosuch"} << "-p3d flow cell  combined.fn";
        // Type 7 is written as a table with the orientation left blank, hence the double space,
        // and without "combined.fn".
        QTest::newRow("type outside its list") << qint64(7) << true << QStringList{"p"} << "-table flow node  p";
    }
    void heads()
    {
        QFETCH(qint64, type);
        QFETCH(bool, onNodes);
        QFETCH(QStringList, parameters);
        QFETCH(QString, head);
        const qint64 file = addOutput(type, parameters);
        solver().setOutputFileWriteOnNodes(file, onNodes);
        addRow(file, -1, 0);
        QCOMPARE(outputBlock(solver(), file), (QStringList{head, "\tglobal", "do end"}));
    }

    // Each line-break character becomes one space, so "\r\n" leaves two. If the break were kept,
    // "-sim stop" would start a line of its own in the input file and read as a separate command.
    void nameKeptOnOneLine()
    {
        const qint64 file = addOutput(0, {"p"}, "a\nb");
        addRow(file, -1, 0);
        const qint64 log = addLog("forces\r\n-sim stop", 0, {"CL"}, {-1});
        QCOMPARE(outputBlock(solver(), file).first(), QStringLiteral("-p3d a b node  p combined.fn"));
        QCOMPARE(logBlock(solver(), log).first(), QStringLiteral("-log forces  -sim stop per.iter"));
    }

    void rows_data()
    {
        QTest::addColumn<bool>("rightHanded");
        QTest::addColumn<QVector<QVector<int>>>("crops");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<IVector3D>("lower");
        QTest::addColumn<IVector3D>("upper");
        QTest::addColumn<qint64>("bcType");
        QTest::addColumn<QStringList>("rows");
        const QVector<QVector<int>> none;
        const QVector<QVector<int>> two{{1, 1, 1, 30, 20, 1}, {30, 1, 1, 57, 20, 1}};
        const IVector3D one(1, 1, 1);
        QTest::newRow("entire zone") << true << none << qint64(0) << one << one << qint64(0)
                                     << QStringList{"\tWing_Id3"};
        QTest::newRow("walls of the zone") << true << none << qint64(1) << one << one << qint64(0)
                                           << QStringList{"\tWing_Id3 walls"};
        QTest::newRow("far field") << true << none << qint64(1) << one << one << qint64(1)
                                   << QStringList{"\tWing_Id3 far.field"};
        QTest::newRow("boundary type outside its list") << true << none << qint64(1) << one << one << qint64(40)
                                                        << QStringList{"\tWing_Id3 walls"};
        QTest::newRow("range, right-handed") << true << none << qint64(2) << one << IVector3D(10, 20, 1) << qint64(0)
                                             << QStringList{"\tWing_Id3 i = 1,10 j = 1,20 k = 1,1"};
        // A left-handed zone has i mirrored to 58 - i on its 57 points: 1..10 becomes 57..48,
        // written in ascending order as 48,57. The j and k ranges stay as they are.
        QTest::newRow("range, left-handed") << false << none << qint64(2) << one << IVector3D(10, 20, 1) << qint64(0)
                                            << QStringList{"\tWing_Id3 i = 48,57 j = 1,20 k = 1,1"};
        // The range is cut at each crop and renumbered from the crop's own start. 25..40 meets the
        // first crop in 25..30, and the second in 30..40, which becomes 1..11 after subtracting
        // 29. The shared plane i = 30 appears in both lines.
        QTest::newRow("range over two crops")
            << true << two << qint64(2) << IVector3D(25, 1, 1) << IVector3D(40, 20, 1) << qint64(0)
            << QStringList{"\tWing_Id3_Crop1 i = 25,30 j = 1,20 k = 1,1", "\tWing_Id3_Crop2 i = 1,11 j = 1,20 k = 1,1"};
        // Mirroring happens inside each crop, after renumbering. The first has 30 points, so
        // 25..30 turns into 31 - 30 = 1 to 31 - 25 = 6. The second has 28 points, so 1..11 turns
        // into 29 - 11 = 18 to 29 - 1 = 28.
        QTest::newRow("range over two crops, left-handed")
            << false << two << qint64(2) << IVector3D(25, 1, 1) << IVector3D(40, 20, 1) << qint64(0)
            << QStringList{"\tWing_Id3_Crop1 i = 1,6 j = 1,20 k = 1,1", "\tWing_Id3_Crop2 i = 18,28 j = 1,20 k = 1,1"};
        // The first crop ends at i = 30, below the range, and so gets no line. In the second,
        // 40..50 becomes 11..21.
        QTest::newRow("range within one crop") << true << two << qint64(2) << IVector3D(40, 2, 1)
                                               << IVector3D(50, 5, 1) << qint64(0)
                                               << QStringList{"\tWing_Id3_Crop2 i = 11,21 j = 2,5 k = 1,1"};
        QTest::newRow("entire zone over three crops")
            << true << QVector<QVector<int>>{{1, 1, 1, 20, 20, 1}, {20, 1, 1, 40, 20, 1}, {40, 1, 1, 57, 20, 1}}
            << qint64(0) << one << one << qint64(0)
            << QStringList{"\tWing_Id3_Crop1", "\tWing_Id3_Crop2", "\tWing_Id3_Crop3"};
        QTest::newRow("walls over two crops") << true << two << qint64(1) << one << one << qint64(6)
                                              << QStringList{"\tWing_Id3_Crop1 emesh", "\tWing_Id3_Crop2 emesh"};
        // One crop range leaves off the "_Crop1" suffix, and the mirroring runs over its 57 points
        // as for an uncropped zone.
        QTest::newRow("a single crop range names the zone whole")
            << false << QVector<QVector<int>>{{1, 1, 1, 57, 20, 1}} << qint64(2) << one << IVector3D(10, 20, 1)
            << qint64(0) << QStringList{"\tWing_Id3 i = 48,57 j = 1,20 k = 1,1"};
        // The row itself writes nothing, yet it counts as a data row: head and closing line still
        // appear, unlike for a file without rows.
        QTest::newRow("row type outside its list") << true << none << qint64(5) << one << one << qint64(0)
                                                   << QStringList{};
    }
    void rows()
    {
        QFETCH(bool, rightHanded);
        QFETCH(QVector<QVector<int>>, crops);
        QFETCH(qint64, type);
        QFETCH(IVector3D, lower);
        QFETCH(IVector3D, upper);
        QFETCH(qint64, bcType);
        QFETCH(QStringList, rows);
        m_wing->setIsRightHand(rightHanded);
        setCrops(m_wing, crops);
        const qint64 file = addOutput(0, {"p"});
        addRow(file, m_wing->getItemId(), type, lower, upper);
        // The same value is stored again straight under its key, so that 40, which is outside the
        // list, is in the data at export. The key is built from the ids of file and row, whereas
        // the setters take positions.
        solver().setParameter(QStringLiteral("Output.%1.Data.%2.BCType")
                                  .arg(solver().getOutputFileId(file))
                                  .arg(solver().getOutputFileDataId(file, 0)),
                              static_cast<long long>(bcType), 0LL);
        QCOMPARE(outputBlock(solver(), file), QStringList{"-p3d flow node  p combined.fn"} + rows + QStringList{"do end"});
    }

    void scopes()
    {
        CBody* body = createItem<CBody>(m_case, ITEM_TYPE_BODY, "Plane");
        const qint64 file = addOutput(0, {"p"});
        addRow(file, -1, 2, IVector3D(1, 1, 1), IVector3D(5, 5, 1)); // a global range row writes nothing
        addRow(file, 4242, 0);                                        // a deleted item counts as global
        addRow(file, body->getItemId(), 1, IVector3D(1, 1, 1), IVector3D(1, 1, 1), 2);
        addRow(file, m_wing->getItemId(), 0);
        QCOMPARE(outputBlock(solver(), file),
                 (QStringList{"-p3d flow node  p combined.fn", "\tglobal", "\tPlane symmetry", "\tWing_Id3", "do end"}));
        // Excluding both items drops their rows only. The remaining "global" comes from the row
        // with the unknown id 4242.
        QCOMPARE(outputBlock(solver(), file, {m_wing->getItemId(), body->getItemId()}),
                 (QStringList{"-p3d flow node  p combined.fn", "\tglobal", "do end"}));
    }

    // The closing line has two independent parts: the overwrite value picks the word after "do",
    // and the frequency picks what follows. The amount is written only for frequency 2, so 100
    // gives "0, end, 100". An overwrite value outside the list falls back to plain "do".
    void closingLines_data()
    {
        QTest::addColumn<qint64>("every");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("overwrite");
        QTest::addColumn<QString>("closing");
        QTest::newRow("start") << qint64(0) << qint64(1) << qint64(1) << "do.overwrite start";
        QTest::newRow("end") << qint64(1) << qint64(1) << qint64(2) << "do.solution end";
        QTest::newRow("every 100 steps") << qint64(2) << qint64(100) << qint64(3) << "do.all 0, end, 100";
        QTest::newRow("overwrite outside its list") << qint64(1) << qint64(1) << qint64(9) << "do end";
    }
    void closingLines()
    {
        QFETCH(qint64, every);
        QFETCH(qint64, amount);
        QFETCH(qint64, overwrite);
        QFETCH(QString, closing);
        const qint64 file = addOutput(0, {"p"});
        addRow(file, -1, 0);
        solver().setOutputFileWriteEvery(file, every);
        solver().setOutputFileWriteEveryAmount(file, amount);
        solver().setParameter(QStringLiteral("Output.%1.Overwrite").arg(solver().getOutputFileId(file)),
                              static_cast<long long>(overwrite), 0LL);
        QCOMPARE(outputBlock(solver(), file).last(), closing);
    }

    void emptyOutputFiles()
    {
        const qint64 noRow = addOutput(0, {"p"});
        const qint64 noParameter = addOutput(0, {});
        addRow(noParameter, -1, 0);
        QVERIFY(outputBlock(solver(), noRow).isEmpty());
        QVERIFY(outputBlock(solver(), noParameter).isEmpty());
        // Only positions 0 and 1 exist here, so 17 checks that a position past the end writes
        // nothing.
        QVERIFY(outputBlock(solver(), 17).isEmpty());
    }

    void logs()
    {
        // The pairs by index: "default" is written without any scope, -1 gives global, -2 to -5
        // give all zones, bodies, formations and forces, and the unknown id 4242 falls back to
        // global.
        const qint64 log =
            addLog("forces", 0, {"default", "CL", "FX", "CD", "CD", "CD", "CD", "CD"},
                   {-1, -1, m_wing->getItemId(), -2, -3, -4, -5, 4242});
        QCOMPARE(logBlock(solver(), log),
                 (QStringList{"-log forces per.iter", "\tdefault", "\tCL@global", "\tFX@Wing_Id3", "\tCD@all.zones",
                              "\tCD@all.bodies", "\tCD@all.formations", "\tCD@all.forces", "\tCD@global"}));
    }

    // The multigrid level matters only for frequency 2: with one level it is written as
    // "per.iter", with three as "per.cycle". Frequency 0 stays "per.iter" at three levels too.
    void logFrequency_data()
    {
        QTest::addColumn<qint64>("every");
        QTest::addColumn<qint64>("levels");
        QTest::addColumn<QString>("head");
        QTest::newRow("every step") << qint64(1) << qint64(1) << "-log forces per.step";
        QTest::newRow("every cycle, one level") << qint64(2) << qint64(1) << "-log forces per.iter";
        QTest::newRow("every cycle, multigrid") << qint64(2) << qint64(3) << "-log forces per.cycle";
        QTest::newRow("every iteration, multigrid") << qint64(0) << qint64(3) << "-log forces per.iter";
    }
    void logFrequency()
    {
        QFETCH(qint64, every);
        QFETCH(qint64, levels);
        QFETCH(QString, head);
        solver().setParameter(QStringLiteral("Numerical.MultigridLevel"), static_cast<long long>(levels), 1LL);
        const qint64 log = addLog("forces", every, {"CL"}, {-1});
        QCOMPARE(logBlock(solver(), log).first(), head);
    }

    void logScopes()
    {
        // Excluded or unknown pairs write nothing, not even the head.
        const qint64 excluded = addLog("a", 0, {"CL", "default"}, {m_wing->getItemId(), m_wing->getItemId()});
        // Exclusion goes by the pair's scope id, so it also removes "default", although that line
        // would not name the zone.
        QVERIFY(logBlock(solver(), excluded, {m_wing->getItemId()}).isEmpty());
        const qint64 unknown = addLog("b", 0, {"nosuch"}, {-1});
        QVERIFY(logBlock(solver(), unknown).isEmpty());
        const qint64 empty = addLog("c", 0, {}, {});
        QVERIFY(logBlock(solver(), empty).isEmpty());
        // A scope list longer than its parameters: the pair without a parameter writes nothing.
        const qint64 uneven = addLog("d", 0, {"CL"}, {-1, -1});
        QCOMPARE(logBlock(solver(), uneven), (QStringList{"-log d per.iter", "\tCL@global"}));

        // Three crop ranges give three lines; "default" stays one line; a
        // single crop range names the zone whole.
        setCrops(m_wing, {{1, 1, 1, 20, 20, 1}, {20, 1, 1, 40, 20, 1}, {40, 1, 1, 57, 20, 1}});
        const qint64 cropped = addLog("e", 0, {"CL", "default"}, {m_wing->getItemId(), m_wing->getItemId()});
        QCOMPARE(logBlock(solver(), cropped), (QStringList{"-log e per.iter", "\tCL@Wing_Id3_Crop1",
                                                           "\tCL@Wing_Id3_Crop2", "\tCL@Wing_Id3_Crop3", "\tdefault"}));
        setCrops(m_wing, {{1, 1, 1, 57, 20, 1}});
        // The same log is exported again after only the crops changed: zone names are worked out
        // at export and not stored with the log.
        QCOMPARE(logBlock(solver(), cropped), (QStringList{"-log e per.iter", "\tCL@Wing_Id3", "\tdefault"}));
    }

    void geometryPartCarriesBothBlocks()
    {
        // This solver has the files that initializeData() creates, which init() removed from the
        // case's own solver. The expected text therefore pins those defaults, and changing them
        // means changing it.
        CSolver fresh;
        fresh.initializeData();
        fresh.setParameter(QStringLiteral("#SimulationId"), static_cast<long long>(m_case->getId()), -1LL);
        QString text;
        QTextStream stream(&text);
        QVERIFY(fresh.exportInputFile(stream, QString(), {}, INPUT_FILE_GEOMETRY));
        stream.flush();
        // The raw text is compared rather than split lines, so the blank lines around the section
        // banners and the order, output files before log files, are checked too.
        QCOMPARE(text, QStringLiteral("\n#----------------------#\n#     Output Files     #\n#----------------------#\n\n"
                                      "-p3d global_c cell  ORVEL.ERR combined.fn\n\tglobal\ndo end\n"
                                      "-p3d global_n node  xyzb combined.fn\n\tglobal\ndo end\n"
                                      "\n#----------------------#\n#      Log Files       #\n#----------------------#\n\n"
                                      "-log global per.iter\n\tdefault\n\tITIME@global\n\tSTIME@global\n"));
    }
};

} // namespace tst_outputlogblocks


using tst_outputlogblocks::TestOutputLogBlocks;

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included below, after the definition, or the build fails at link time.
QTEST_MAIN(TestOutputLogBlocks)
#include "tst_outputlogblocks.moc"
