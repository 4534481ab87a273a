// The Selka and Dravo solver settings: the defaults of a new case (with the
// Selka help text's parameter lists and without them), positions and ids
// of file entries, scope data matched with wildcards both ways, removals
// that even out uneven lists, and the clean-up when an item leaves a case.

#include "modules/unstructured/dravosolver.h"
#include "modules/unstructured/selkasolver.h"
#include "modules/unstructured/unstructuredparsers.h"

#include <QtTest>

namespace tst_unstructuredsolversettings {

namespace {
constexpr qint64 kAny = 999999;
}

class TestUnstructuredSolverSettings : public QObject
{
    Q_OBJECT

private slots:
    void newCases()
    {
        // Without the help text's lists no default parameter is offered.
        CSelkaSolver bare;
        bare.initializeData();
        QCOMPARE(bare.getOutputFileName(0), QStringLiteral("plot"));
        QVERIFY(bare.getOutputFileParameterList(0).isEmpty());

        extractSelkaData();
        CSelkaSolver selka;
        selka.initializeData();
        QCOMPARE(selka.getOutputFileId(0), qint64(0));
        QCOMPARE(selka.getOutputFileParameterList(0), (QStringList{"velocity", "p", "mach", "mt"}));
        QCOMPARE(selka.getOutputFileScopeInfoList(0),
                 (QVector<IVector3D>{{3, kAny, kAny}, {3, kAny, kAny}, {3, kAny, kAny}, {4, kAny, kAny}}));
        QCOMPARE(selka.getLogFileName(0), QStringLiteral("convergence"));
        QVERIFY(selka.getLogFileWriteToScreen(0));
        QCOMPARE(selka.getLogFileParameterList(0).size(), 9);
        QCOMPARE(selka.getLogFileScopeData(0, IVector3D(2, kAny, kAny)), (QStringList{"iter", "exec.time"}));
        QCOMPARE(selka.getTableFileName(0), QStringLiteral("table"));
        QVERIFY(selka.getTableFileParameterList(0).isEmpty());

        CDravoSolver dravo;
        dravo.initializeData();
        QCOMPARE(dravo.getMaterialName(0), QStringLiteral("Material 1"));
        QCOMPARE(dravo.getMaterialId(0), qint64(0));
        QCOMPARE(dravo.getOutputFileName(0), QStringLiteral("plot"));
        QCOMPARE(dravo.getLogFileName(0), QStringLiteral("convergence"));
        QVERIFY(dravo.getLogFileWriteToScreen(0));
        QCOMPARE(dravo.getTableFileName(0), QStringLiteral("table"));
        QVERIFY(dravo.getOutputFileParameterList(0).isEmpty());
    }

    void positionsAndIds()
    {
        CSelkaSolver settings;
        QCOMPARE(settings.addOutputFile(), qint64(0));
        settings.setParameter(QStringLiteral("Output.5.Junk"), QStringLiteral("Junk"), QString());
        QCOMPARE(settings.addOutputFile(), qint64(2));
        QCOMPARE(settings.getOutputFileId(2), qint64(6));
        QCOMPARE(settings.getOutputFileId(3), qint64(-1));
        QCOMPARE(settings.getOutputFileId(-1), qint64(-1));
        settings.setOutputFileName(1, QString());
        QCOMPARE(settings.getOutputFileName(1), QStringLiteral("NONAME"));
        QCOMPARE(settings.getOutputFileName(7), QStringLiteral("NONAME"));
        QVERIFY(settings.getOutputFileScopeData(7, IVector3D(kAny, kAny, kAny)).isEmpty());
    }

    void scopeDataAndRemovals()
    {
        CDravoSolver settings;
        settings.addLogFile();
        settings.setLogFileParameterList(0, {"a", "b", "c"});
        settings.setLogFileScopeInfoList(0, {{0, 7, kAny}, {kAny, kAny, kAny}});
        // Uneven lists are read up to the shorter.
        QCOMPARE(settings.getLogFileScopeData(0, IVector3D(3, kAny, kAny)), QStringList{"b"});
        QCOMPARE(settings.getLogFileScopeData(0, IVector3D(0, 7, 2)), (QStringList{"a", "b"}));
        // A removal that matches nothing still evens them out.
        settings.removeLogFileScopeData(0, IVector3D(1, 8, 1));
        QCOMPARE(settings.getLogFileParameterList(0), QStringList{"a"});
        QCOMPARE(settings.getLogFileScopeInfoList(0), (QVector<IVector3D>{{0, 7, kAny}}));
        const QByteArray even = settings.saveToByteArray();
        settings.removeLogFileScopeData(0, IVector3D(1, 8, 1));
        QCOMPARE(settings.saveToByteArray(), even);
    }

    void itemLeavesTheCase()
    {
        CSelkaSolver settings;
        settings.addOutputFile();
        settings.addLogFile();
        settings.addTableFile();
        const QVector<IVector3D> scopes{{0, 7, kAny}, {1, 7, 3}, {0, kAny, kAny}, {1, 8, 2}, {3, kAny, kAny}};
        const QStringList names{"block", "bc", "all blocks", "other bc", "mean flow"};
        settings.setOutputFileParameterList(0, names);
        settings.setOutputFileScopeInfoList(0, scopes);
        settings.setLogFileParameterList(0, names);
        settings.setLogFileScopeInfoList(0, scopes);
        settings.setTableFileParameterList(0, names);
        settings.setTableFileScopeInfoList(0, scopes);
        settings.itemIdDeleted(7);
        QCOMPARE(settings.getOutputFileParameterList(0), (QStringList{"other bc", "mean flow"}));
        QCOMPARE(settings.getLogFileParameterList(0), (QStringList{"other bc", "mean flow"}));
        QCOMPARE(settings.getTableFileParameterList(0), names);
    }
};

} // namespace tst_unstructuredsolversettings

using tst_unstructuredsolversettings::TestUnstructuredSolverSettings;

QTEST_MAIN(TestUnstructuredSolverSettings)
#include "tst_unstructuredsolversettings.moc"
