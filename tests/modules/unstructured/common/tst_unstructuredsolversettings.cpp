// The Selka and Dravo solver settings: the defaults of a new case (with the
// Selka help text's parameter lists and without them), positions and ids
// of file entries, scope data matched with wildcards both ways, removals
// that even out uneven lists, the clean-up when an item leaves a case, the
// Selka per-scope input lines and table points, the CFL presets and the
// catalogue of Selka keys with their defaults.

#include "modules/unstructured/dravo/dravosolver.h"
#include "modules/unstructured/selka/selkasolver.h"
#include "modules/unstructured/common/unstructuredparsers.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace tst_unstructuredsolversettings {

namespace {
// Wildcard in a scope, and also the number that coordinates nobody has set read back as.
constexpr qint64 kAny = 999999;
}

// Checks the settings objects directly, without dialogs. A scope is three numbers: the kind (0
// block, 1 BC, 2 solve, 3 mean flow, 4 turbulence), the item id and the BC, with 999999 for any. A
// file entry keeps a list of parameter names and a list of scopes that belong together by
// position. The lists taken from the help text are shared by the whole process, so the order of
// the tests matters.
class TestUnstructuredSolverSettings : public QObject
{
    Q_OBJECT

private slots:
    void newCases()
    {
        // Without the help text's lists no default parameter is offered.
        CSelkaSolver bare;
        // Must come before the first extractSelkaData() of the process. QtTest runs the tests in
        // the order they are declared, so newCases has to stay the first one.
        bare.initializeData();
        QCOMPARE(bare.getOutputFileName(0), QStringLiteral("plot"));
        QVERIFY(bare.getOutputFileParameterList(0).isEmpty());

        extractSelkaData();
        CSelkaSolver selka;
        selka.initializeData();
        QCOMPARE(selka.getOutputFileId(0), qint64(0));
        // Name and scope pair up by position: "mt" is the fourth name and belongs to the fourth
        // scope, turbulence; the other three belong to the mean flow.
        QCOMPARE(selka.getOutputFileParameterList(0), (QStringList{"velocity", "p", "mach", "mt"}));
        QCOMPARE(selka.getOutputFileScopeInfoList(0),
                 (QVector<IVector3D>{{3, kAny, kAny}, {3, kAny, kAny}, {3, kAny, kAny}, {4, kAny, kAny}}));
        QCOMPARE(selka.getLogFileName(0), QStringLiteral("convergence"));
        QVERIFY(selka.getLogFileWriteToScreen(0));
        // The nine are two for the solve, three for the mean flow and four for turbulence, as the
        // expected lines in scopeLines show.
        QCOMPARE(selka.getLogFileParameterList(0).size(), 9);
        QCOMPARE(selka.getLogFileScopeData(0, IVector3D(2, kAny, kAny)), (QStringList{"iter", "exec.time"}));
        QCOMPARE(selka.getTableFileName(0), QStringLiteral("table"));
        QVERIFY(selka.getTableFileParameterList(0).isEmpty());

        CDravoSolver dravo;
        dravo.initializeData();
        // The name counts from 1 while the id counts from 0.
        QCOMPARE(dravo.getMaterialName(0), QStringLiteral("Material 1"));
        QCOMPARE(dravo.getMaterialId(0), qint64(0));
        QCOMPARE(dravo.getOutputFileName(0), QStringLiteral("plot"));
        QCOMPARE(dravo.getLogFileName(0), QStringLiteral("convergence"));
        QVERIFY(dravo.getLogFileWriteToScreen(0));
        QCOMPARE(dravo.getTableFileName(0), QStringLiteral("table"));
        // Having the Selka lists extracted does not give a Dravo case any output parameters.
        QVERIFY(dravo.getOutputFileParameterList(0).isEmpty());
    }

    // A help text without "mach": the output file offers the other three.
    void newCaseWithoutMach()
    {
        QTemporaryDir dir;
        QFile shipped(defaultUnstructuredResourcePaths().selkaHelpPath);
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QByteArray text;
        // Copies the help text without the lines that start with the mach tag. The tag is matched
        // at the start of a line, so mentions of it elsewhere stay.
        for (const QByteArray& line : shipped.readAll().split('\n'))
            if (!line.startsWith("<mach>"))
                text += line + '\n';
        QFile fixture(dir.filePath(QStringLiteral("help.txt")));
        // Comparing the written size catches a partial write, which would look like a help text
        // with more entries missing.
        QVERIFY(fixture.open(QIODevice::WriteOnly) && fixture.write(text) == text.size());
        // Closing puts the buffered text on disk before the extraction opens the file by its name.
        fixture.close();
        // A copy of the default paths with one path replaced, so the other resources stay as they
        // are.
        SUnstructuredResourcePaths paths = defaultUnstructuredResourcePaths();
        paths.selkaHelpPath = fixture.fileName();
        // newCases has already filled the shared lists from the shipped text, so they are emptied
        // before the fixture is read.
        clearExtractedUnstructuredLists();
        setUnstructuredResourcePaths(paths);
        extractSelkaData();
        CSelkaSolver settings;
        settings.initializeData();
        // Restored before the comparisons: a failed QCOMPARE returns at once and would leave later
        // tests with a path into a deleted directory. `settings` has taken its values by now and
        // is not touched by the new extraction.
        setUnstructuredResourcePaths(defaultUnstructuredResourcePaths());
        clearExtractedUnstructuredLists();
        extractSelkaData();
        // The name and its scope are left out together. Dropping just the name would shift "mt"
        // onto a mean flow scope.
        QCOMPARE(settings.getOutputFileParameterList(0), (QStringList{"velocity", "p", "mt"}));
        QCOMPARE(settings.getOutputFileScopeInfoList(0),
                 (QVector<IVector3D>{{3, kAny, kAny}, {3, kAny, kAny}, {4, kAny, kAny}}));
        // The log file's defaults do not depend on "mach" being offered.
        QCOMPARE(settings.getLogFileParameterList(0).size(), 9);
    }

    void positionsAndIds()
    {
        CSelkaSolver settings;
        QCOMPARE(settings.addOutputFile(), qint64(0));
        // Writing any key below Output.5 is enough to make an entry with id 5, which takes
        // position 1.
        settings.setParameter(QStringLiteral("Output.5.Junk"), QStringLiteral("Junk"), QString());
        // addOutputFile returns the position, not the id. The new entry is third, so position 2,
        // while its id is one above the highest in use: 5 + 1 = 6, not the free id 1.
        QCOMPARE(settings.addOutputFile(), qint64(2));
        QCOMPARE(settings.getOutputFileId(2), qint64(6));
        // A position outside the list gives -1 instead of an id, past the end as well as below 0.
        QCOMPARE(settings.getOutputFileId(3), qint64(-1));
        QCOMPARE(settings.getOutputFileId(-1), qint64(-1));
        settings.setOutputFileName(1, QString());
        // An empty name and a position that does not exist read the same.
        QCOMPARE(settings.getOutputFileName(1), QStringLiteral("NONAME"));
        QCOMPARE(settings.getOutputFileName(7), QStringLiteral("NONAME"));
        // Not even a scope made of wildcards finds anything at a missing position.
        QVERIFY(settings.getOutputFileScopeData(7, IVector3D(kAny, kAny, kAny)).isEmpty());
    }

    void scopeDataAndRemovals()
    {
        CDravoSolver settings;
        settings.addLogFile();
        // Three names against two scopes: "c" has no partner.
        settings.setLogFileParameterList(0, {"a", "b", "c"});
        settings.setLogFileScopeInfoList(0, {{0, 7, kAny}, {kAny, kAny, kAny}});
        // Uneven lists are read up to the shorter.
        QCOMPARE(settings.getLogFileScopeData(0, IVector3D(3, kAny, kAny)), QStringList{"b"});
        // Scope 0, 7, 2 fits "a", whose third number is a wildcard, and "b", whose numbers all
        // are. For kind 3 above, "a" fails on its first number, so just "b" is left. "c" has no
        // scope and is not returned.
        QCOMPARE(settings.getLogFileScopeData(0, IVector3D(0, 7, 2)), (QStringList{"a", "b"}));
        // A removal that matches nothing still evens them out.
        settings.removeLogFileScopeData(0, IVector3D(1, 8, 1));
        // The scope 1, 8, 1 differs from that of "a" in its first number but fits the wildcards of
        // "b", so "b" goes. "c" goes because it has no scope. One pair is left.
        QCOMPARE(settings.getLogFileParameterList(0), QStringList{"a"});
        QCOMPARE(settings.getLogFileScopeInfoList(0), (QVector<IVector3D>{{0, 7, kAny}}));
        // With even lists and no fitting entry, the same call must leave the stored bytes as they
        // are.
        const QByteArray even = settings.saveToByteArray();
        settings.removeLogFileScopeData(0, IVector3D(1, 8, 1));
        QCOMPARE(settings.saveToByteArray(), even);
    }

    // Only choices stored for the deleted item go; those stored for every
    // block or BC (item id 999999) and those of scopes 2 to 4 stay, and the
    // table files are left alone.
    void itemLeavesTheCase()
    {
        CSelkaSolver settings;
        settings.addOutputFile();
        settings.addLogFile();
        settings.addTableFile();
        // Entry by entry the same order as `names`. With item 7 deleted, "block", "bc" and "any
        // scope" go, as they name 7 under kind 0, kind 1 or any kind. "solve" holds a 7 too but
        // stays, because kind 2 does not refer to an item.
        const QVector<IVector3D> scopes{{0, 7, kAny}, {1, 7, 3}, {0, kAny, kAny}, {1, kAny, 2}, {1, 8, 2},
                                        {3, kAny, kAny}, {2, 7, kAny}, {kAny, 7, kAny}};
        const QStringList names{"block", "bc", "all blocks", "all bcs", "other bc", "mean flow", "solve", "any scope"};
        // The three kinds of file get the same lists, so a difference afterwards comes from
        // itemIdDeleted alone.
        settings.setOutputFileParameterList(0, names);
        settings.setOutputFileScopeInfoList(0, scopes);
        settings.setLogFileParameterList(0, names);
        settings.setLogFileScopeInfoList(0, scopes);
        settings.setTableFileParameterList(0, names);
        settings.setTableFileScopeInfoList(0, scopes);
        settings.itemIdDeleted(7);
        const QStringList kept{"all blocks", "all bcs", "other bc", "mean flow", "solve"};
        QCOMPARE(settings.getOutputFileParameterList(0), kept);
        QCOMPARE(settings.getLogFileParameterList(0), kept);
        // The scopes are removed at the same positions as the names, and the rest keep their
        // order.
        QCOMPARE(settings.getLogFileScopeInfoList(0),
                 (QVector<IVector3D>{{0, kAny, kAny}, {1, kAny, 2}, {1, 8, 2}, {3, kAny, kAny}, {2, 7, kAny}}));
        QCOMPARE(settings.getTableFileParameterList(0), names);
        // Deleting an item nothing was chosen for changes nothing.
        const QByteArray before = settings.saveToByteArray();
        // No entry names 9, and the wildcards must not count as a match here, unlike in the
        // removal by scope, where they do.
        settings.itemIdDeleted(9);
        QCOMPARE(settings.saveToByteArray(), before);
    }

    void scopeLines_data()
    {
        QTest::addColumn<IVector3D>("scope");
        QTest::addColumn<QString>("lines");
        // A kind of file with a fitting parameter gives one line: tab, option, file name, then the
        // parameters in stored order. A blank line closes the scope.
        QTest::newRow("mean flow") << IVector3D(3, kAny, kAny)
                                   << "\t-plot plot velocity p mach\n\t-log convergence cfl residual log.residual\n\n";
        // No output parameter has the solve scope, so the -plot line is left out instead of being
        // written without parameters.
        QTest::newRow("solve") << IVector3D(2, kAny, kAny) << "\t-log convergence iter exec.time\n\n";
        QTest::newRow("turbulence") << IVector3D(4, kAny, kAny)
                                    << "\t-plot plot mt\n\t-log convergence cfl residual log.residual max(mt)\n\n";
        QTest::newRow("block 7") << IVector3D(0, 7, kAny) << "\t-table probes rho\n\n";
        // Three choices meet here: yplus for exactly this BC, tau for the BCs of block 7 and q for
        // every BC.
        QTest::newRow("BC 3 of block 7") << IVector3D(1, 7, 3) << "\t-plot plot yplus\n\t-table probes tau q\n\n";
        // yplus was chosen for BC 3, so BC 4 gets just the two wider choices.
        QTest::newRow("BC 4 of block 7") << IVector3D(1, 7, 4) << "\t-table probes tau q\n\n";
        // tau is bound to block 7; q has wildcards for block and BC and is what remains.
        QTest::newRow("BC 3 of block 8") << IVector3D(1, 8, 3) << "\t-table probes q\n\n";
        // Without a fitting parameter nothing is written, not even the closing blank line.
        QTest::newRow("block 8") << IVector3D(0, 8, kAny) << "";
    }

    // The lines of a new case's files, with choices added for one block, its
    // BCs, one of its BCs and every BC.
    void scopeLines()
    {
        QFETCH(IVector3D, scope);
        QFETCH(QString, lines);
        extractSelkaData();
        CSelkaSolver settings;
        settings.initializeData();
        // A choice needs its name and its scope added at the same position. Between this line and
        // the next the lists are uneven and "yplus" has no effect.
        settings.setOutputFileParameterList(0, settings.getOutputFileParameterList(0) << "yplus");
        settings.setOutputFileScopeInfoList(0, settings.getOutputFileScopeInfoList(0) << IVector3D(1, 7, 3));
        settings.setTableFileName(0, QStringLiteral("probes"));
        settings.setTableFileParameterList(0, {"rho", "tau", "q"});
        // In the order of the names above: rho for block 7, tau for the BCs of block 7, q for the
        // BCs of any block.
        settings.setTableFileScopeInfoList(0, {{0, 7, kAny}, {1, 7, kAny}, {1, kAny, kAny}});
        QString written;
        QTextStream stream(&written);
        settings.exportScopeDataToInputFile(scope, stream);
        // QTextStream buffers its output; without the flush `written` could still be empty or cut
        // off.
        stream.flush();
        QCOMPARE(written, lines);
    }

    void printPoints_data()
    {
        QTest::addColumn<QVector<double>>("start");
        QTest::addColumn<QVector<double>>("end");
        QTest::addColumn<QString>("points");
        // Numbers are written with six significant digits, so 1234567 becomes 1.23457e+06. A blank
        // follows each number, the last one included, and both points share one line.
        QTest::newRow("both") << QVector<double>{0.25, 1500000, 1e-07} << QVector<double>{-2, 0, 1234567}
                              << "0.25 1.5e+06 1e-07 -2 0 1.23457e+06 ";
        // The start lacks its Z, so its X and Y are dropped as well and the line begins with the
        // end point.
        QTest::newRow("incomplete start") << QVector<double>{1, 2} << QVector<double>{3, 4, 5} << "3 4 5 ";
        QTest::newRow("incomplete end") << QVector<double>{0.5, 0.5, 0.5} << QVector<double>{3} << "0.5 0.5 0.5 ";
        QTest::newRow("none") << QVector<double>{} << QVector<double>{1, 2} << "";
    }

    // Coordinates given ("Exist...") are written; an incomplete point is not.
    void printPoints()
    {
        QFETCH(QVector<double>, start);
        QFETCH(QVector<double>, end);
        QFETCH(QString, points);
        CSelkaSolver settings;
        settings.addTableFile();
        const QStringList axes{"X", "Y", "Z"};
        for (int a = 0; a < start.size(); ++a) {
            // The last argument is the default, so a coordinate of 0 is not stored. The Exist key
            // is what tells a given 0, such as the end point's Y in the first row, from a
            // coordinate nobody entered.
            settings.setParameter(QStringLiteral("Table.0.StartingPoint") + axes[a], start[a], 0.0);
            settings.setParameter(QStringLiteral("Table.0.ExistStartingPoint") + axes[a], true, false);
        }
        for (int a = 0; a < end.size(); ++a) {
            settings.setParameter(QStringLiteral("Table.0.EndPoint") + axes[a], end[a], 0.0);
            settings.setParameter(QStringLiteral("Table.0.ExistEndPoint") + axes[a], true, false);
        }
        QString written;
        QTextStream stream(&written);
        settings.printPoints(0, stream);
        stream.flush();
        QCOMPARE(written, points);
    }

    void cflPresets_data()
    {
        QTest::addColumn<qint64>("preset");
        // One list of doubles lets CFL numbers, methods and step counts be compared in one go; the
        // whole numbers convert exactly.
        QTest::addColumn<QVector<double>>("values");
        // Mean flow initial, final, method, steps; turbulence the same.
        QTest::newRow("0") << qint64(0) << QVector<double>{1, 20, 1, 50, 1, 20, 1, 50};
        QTest::newRow("1 (default)") << qint64(1) << QVector<double>{1, 50, 1, 50, 1, 50, 1, 50};
        // The one preset here whose final values differ: 100 for the mean flow, 500 for
        // turbulence.
        QTest::newRow("2") << qint64(2) << QVector<double>{1, 100, 1, 50, 1, 500, 1, 50};
        QTest::newRow("3 (custom)") << qint64(3) << QVector<double>{2, 30, 0, 40, 3, 60, 2, 70};
        // A number that is no preset gives the same values as the default, preset 1.
        QTest::newRow("7") << qint64(7) << QVector<double>{1, 50, 1, 50, 1, 50, 1, 50};
    }

    // The custom keys are set in every row; only preset 3 reads them.
    void cflPresets()
    {
        QFETCH(qint64, preset);
        QFETCH(QVector<double>, values);
        CSelkaSolver settings;
        // In the row for preset 1 the value equals the default and is not stored, so that row also
        // tests the getters on a missing key.
        settings.setParameter(QStringLiteral("CFL.Preset"), static_cast<long long>(preset), 1LL);
        // The eight custom values differ from those of the presets at the same place, so one that
        // leaked into another preset would show.
        settings.setParameter(QStringLiteral("CFL.MFInitialCFL"), 2.0, 1.0);
        settings.setParameter(QStringLiteral("CFL.MFFinalCFL"), 30.0, 50.0);
        settings.setParameter(QStringLiteral("CFL.MFGrowthMethod"), 0LL, 1LL);
        settings.setParameter(QStringLiteral("CFL.MFGrowthSteps"), 40LL, 50LL);
        settings.setParameter(QStringLiteral("CFL.TurbInitialCFL"), 3.0, 1.0);
        settings.setParameter(QStringLiteral("CFL.TurbFinalCFL"), 60.0, 50.0);
        settings.setParameter(QStringLiteral("CFL.TurbGrowthMethod"), 2LL, 1LL);
        settings.setParameter(QStringLiteral("CFL.TurbGrowthSteps"), 70LL, 50LL);
        const QVector<double> got{settings.getMFInitialCFL(),           settings.getMFFinalCFL(),
                                  double(settings.getMFGrowthMethod()),   double(settings.getMFGrowthSteps()),
                                  settings.getTurbInitialCFL(),         settings.getTurbFinalCFL(),
                                  double(settings.getTurbGrowthMethod()), double(settings.getTurbGrowthSteps())};
        QCOMPARE(got, values);
    }

    // A new case reads the catalogue's defaults and stores none of those keys;
    // every key set away from its default and back leaves the pack as new.
    void settingDefaults()
    {
        extractSelkaData();
        CSelkaSolver settings;
        settings.initializeData();
        // Taken after initializeData, so it holds the three file entries; the comparison after the
        // loop needs exactly this state.
        const QByteArray fresh = settings.saveToByteArray();
        // Just the file entries are stored. A group for flow or CFL here would mean that a default
        // had been written.
        QCOMPARE(settings.getSubParameterNameList(QString()), (QStringList{"Output", "Log", "Table"}));
        const QStringList keys = CSelkaSolver::getSettingKeyList();
        // A key added to or taken from the catalogue must be counted here too.
        QCOMPARE(keys.size(), 75);
        QCOMPARE(CSelkaSolver::getSettingDefault(QStringLiteral("Flow.Mach")), QVariant(0.4));
        QCOMPARE(CSelkaSolver::getSettingDefault(QStringLiteral("Flow.Temperature")), QVariant(288.0));
        QCOMPARE(CSelkaSolver::getSettingDefault(QStringLiteral("Flow.Pressure")), QVariant(101325.0));
        QCOMPARE(CSelkaSolver::getSettingDefault(QStringLiteral("Numerical.Relaxation")), QVariant(0.6));
        QCOMPARE(CSelkaSolver::getSettingDefault(QStringLiteral("Steps.TimeStep")), QVariant(0.1));
        QCOMPARE(CSelkaSolver::getSettingDefault(QStringLiteral("Steps.StepCount")), QVariant(qlonglong(1000)));
        QCOMPARE(CSelkaSolver::getSettingDefault(QStringLiteral("Steps.IterationCount")), QVariant(qlonglong(5000)));
        QCOMPARE(CSelkaSolver::getSettingDefault(QStringLiteral("Steps.ResConverge")), QVariant(6.0));
        QCOMPARE(CSelkaSolver::getSettingDefault(QStringLiteral("Flow.Gamma")), QVariant(999999.0));
        QCOMPARE(CSelkaSolver::getSettingDefault(QStringLiteral("Flow.R")), QVariant(999999.0));
        // A whole number, while Flow.Gamma above is a double with the same value. The type
        // matters, as it decides which setParameter is used.
        QCOMPARE(CSelkaSolver::getSettingDefault(QStringLiteral("Numerical.LimiterParameter")),
                 QVariant(qlonglong(999999)));
        QCOMPARE(CSelkaSolver::getSettingDefault(QStringLiteral("Equillibrium.NumberOfPointsPressure")),
                 QVariant(0.0));
        // The catalogue holds this key with %1 in place of the number; the lookup accepts a real
        // number there.
        QCOMPARE(CSelkaSolver::getSettingDefault(QStringLiteral("Equillibrium.Active.12.data")), QVariant(false));
        // The keys are spelled "Equillibrium". Another spelling, or a different letter case as
        // below, gives an invalid QVariant instead of a default.
        QVERIFY(!CSelkaSolver::getSettingDefault(QStringLiteral("Equilibrium.Molar")).isValid());
        QVERIFY(!CSelkaSolver::getSettingDefault(QStringLiteral("Flow.mach")).isValid());
        QCOMPARE(settings.getMomentPoint(), DVector3D(kAny, kAny, kAny));
        QCOMPARE(settings.getMomentLength(), DVector3D(kAny, kAny, kAny));
        // A copy of the key, because the placeholder is replaced in it; 3 stands for any number.
        for (QString key : keys) {
            key.replace(QStringLiteral("%1"), QStringLiteral("3"));
            const QVariant def = CSelkaSolver::getSettingDefault(key);
            // The cast to int is there because type() returns an enum of QVariant while the labels
            // come from QMetaType.
            switch (int(def.type())) {
            case QMetaType::Double:
                // Getting the odd fallback back proves that the key is not stored in a new case.
                QCOMPARE(settings.getParameterDouble(key, -12345.0), -12345.0);
                settings.setParameter(key, def.toDouble() + 1.5, def.toDouble());
                QCOMPARE(settings.getParameterDouble(key, def.toDouble()), def.toDouble() + 1.5);
                // Setting the default again must remove the key, not store the value. The byte
                // comparison after the loop relies on it.
                settings.setParameter(key, def.toDouble(), def.toDouble());
                break;
            case QMetaType::LongLong:
                QCOMPARE(settings.getParameterInt(key, -12345), -12345LL);
                settings.setParameter(key, def.toLongLong() + 1, def.toLongLong());
                settings.setParameter(key, def.toLongLong(), def.toLongLong());
                break;
            case QMetaType::Bool:
                // The opposite of the default serves as fallback; a stored default would come back
                // instead of it.
                QCOMPARE(settings.getParameterBool(key, !def.toBool()), !def.toBool());
                settings.setParameter(key, !def.toBool(), def.toBool());
                settings.setParameter(key, def.toBool(), def.toBool());
                break;
            case QMetaType::QString:
                QCOMPARE(settings.getParameterString(key, QStringLiteral("x")), QStringLiteral("x"));
                settings.setParameter(key, QStringLiteral("set"), def.toString());
                settings.setParameter(key, def.toString(), def.toString());
                break;
            // The vector type is registered at run time and has no constant to use as a label. A
            // key of any other type fails here with its name.
            default: {
                QVERIFY2(def.canConvert<DVector3D>(), qPrintable(key));
                const DVector3D unset = def.value<DVector3D>();
                settings.setParameter(key, DVector3D(1, 2, 3), unset);
                settings.setParameter(key, unset, unset);
            }
            }
        }
        // One comparison covers the whole catalogue: a key or an emptied group left behind by the
        // loop would change the bytes.
        QCOMPARE(settings.saveToByteArray(), fresh);
        // After the comparison, since this call does store a key.
        settings.setReactionDatabase(QStringLiteral("air.rdb"));
        QCOMPARE(settings.getParameterString(QStringLiteral("Equillibrium.ReactionDatabase"), QString()),
                 QStringLiteral("air.rdb"));
    }

    // The per-file keys a new entry reads before the dock sets them.
    void fileKeyDefaults()
    {
        // No initializeData here, so the values read are the getters' own defaults for a bare
        // entry.
        CSelkaSolver settings;
        settings.addOutputFile();
        settings.addLogFile();
        settings.addTableFile();
        QCOMPARE(settings.getOutputFileWriteInterval(0), qint64(200));
        QCOMPARE(settings.getOutputFilePositionStamp(0), qint64(1));
        QCOMPARE(settings.getOutputFileType(0), qint64(0));
        QCOMPARE(settings.getLogFileWriteInterval(0), qint64(0));
        QCOMPARE(settings.getTableFileWriteInterval(0), qint64(200));
        QCOMPARE(settings.getTableFileShape(0), qint64(0));
        QCOMPARE(settings.getTableFileBCName(0), QString());
        settings.setParameter(QStringLiteral("Table.0.Type"), 3LL, 0LL);
        settings.setParameter(QStringLiteral("Table.0.BCName"), QStringLiteral("wall"), QString());
        QCOMPARE(settings.getTableFileType(0), qint64(3));
        QCOMPARE(settings.getTableFileBCName(0), QStringLiteral("wall"));
        // Position 1 does not exist and reads the default 0, not the 3 set for its neighbour.
        QCOMPARE(settings.getTableFileType(1), qint64(0));
    }
};

} // namespace tst_unstructuredsolversettings

using tst_unstructuredsolversettings::TestUnstructuredSolverSettings;

// This test has its own main() and so its own process; the shared lists start empty when newCases
// runs.
QTEST_MAIN(TestUnstructuredSolverSettings)
#include "tst_unstructuredsolversettings.moc"
