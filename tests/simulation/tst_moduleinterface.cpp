// Tests of the module base without widgets: mask indices, the defaults of
// the contract (a module without menus, toolbars, docks or actions) and the
// file classification caches.

#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "simulation/moduleinterface.h"
#include "simulation/widgetmanager.h"
#include "support/stubmodule.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {

// Adds no override of its own to the stub, just a type and a name, so the tests below see the
// inherited answers.
class CTestModule : public CStubModule
{
public:
    CTestModule() : CStubModule(MODULE_PLOT3D, "PLOT3D") {}
};

} // namespace

class TestModuleInterface : public QObject
{
    Q_OBJECT

private slots:
    void getMaskIndex_data();
    void getMaskIndex();
    void defaultsOfTheContract();
    void clearsBothFileClassificationCaches();
};

// For a mask of 2^n the index is n; zero, negative values and masks with several bits have no
// index and give -1.
void TestModuleInterface::getMaskIndex_data()
{
    QTest::addColumn<qint64>("mask");
    QTest::addColumn<qint64>("index");

    QTest::newRow("1") << qint64(1) << qint64(0);
    QTest::newRow("2") << qint64(2) << qint64(1);
    QTest::newRow("128") << qint64(128) << qint64(7);
    // The shift is made on a qint64, as 1 << 62 would overflow an int. 2^62 is the largest power
    // of two the type holds.
    QTest::newRow("2^62") << (qint64(1) << 62) << qint64(62);
    QTest::newRow("0") << qint64(0) << qint64(-1);
    QTest::newRow("3, two bits") << qint64(3) << qint64(-1);
    // In two's complement the lowest set bit of -4 is bit 2, so a search for the first set bit
    // alone would answer 2.
    QTest::newRow("-4, negative") << qint64(-4) << qint64(-1);
    QTest::newRow("2^62 + 1") << (qint64(1) << 62) + 1 << qint64(-1);
    QTest::newRow("largest 64-bit value") << std::numeric_limits<qint64>::max() << qint64(-1);
}

void TestModuleInterface::getMaskIndex()
{
    QFETCH(qint64, mask);
    QFETCH(qint64, index);
    CTestModule module;
    QCOMPARE(module.getMaskIndex(mask), index);
}

void TestModuleInterface::defaultsOfTheContract()
{
    CTestModule module;
    int argc = 0;
    QCOMPARE(module.startWithArguments(*qApp, argc, nullptr), 1);
    // A module that can start nothing answers -1 in place of a simulation id, in line with the
    // three "can" checks below, which return false.
    QCOMPARE(module.startNewSimulation(), qint64(-1));
    QCOMPARE(module.startOpenSimulation("x.orvel", -1), qint64(-1));
    QCOMPARE(module.startAnalyzeSimulation("x", -1), qint64(-1));
    QCOMPARE(module.startLoadSimulation(QByteArray("x"), -1), qint64(-1));
    QVERIFY(!module.canStartNewSimulation());
    QVERIFY(!module.canOpenSimulation());
    QVERIFY(!module.canAnalyzeSimulation());
    QVERIFY(!module.startSaveSimulation("x.orvel", 1));
    QVERIFY(!module.hasPreferencesWidget());
    QVERIFY(module.getIsPreferencesWidgetValid(nullptr));
    // Nothing for the main window, and nothing to hide.
    QVERIFY(module.getMenuList().isEmpty() && module.getToolbarList().isEmpty());
    QVERIFY(module.getToolbarToggleActionList().isEmpty() && module.getToolbarAreaList().isEmpty());
    QVERIFY(module.getDockWidgetList().isEmpty());
    QVERIFY(module.getImportActionList().isEmpty() && module.getExportActionList().isEmpty());
    module.hideWidgets();
    // No main window is registered: no active view or simulation.
    QCOMPARE(module.getActiveViewId(), qint64(-1));
    QCOMPARE(module.getActiveSimulationId(), qint64(-1));
    QCOMPARE(module.getActiveSimulation(), nullptr);
}

void TestModuleInterface::clearsBothFileClassificationCaches()
{
    QTemporaryDir dir;
    const QString gridPath = dir.filePath("case.xyz");
    const QString solutionPath = dir.filePath("case.q");
    for (const QString& file : {gridPath, solutionPath})
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    GridManager()->setCachedFileType(gridPath, FILETYPE_CGNS_STRUCTURED);
    SolutionManager()->setCachedFileType(solutionPath, FILETYPE_CGNS_STRUCTURED);
    FileType_e type = FILETYPE_NONE;
    // Both lookups have to succeed first; otherwise the checks after the clearing would also pass
    // on caches that had stored nothing.
    QVERIFY(GridManager()->getCachedFileType(gridPath, type));
    QVERIFY(SolutionManager()->getCachedFileType(solutionPath, type));

    // The cached types are held by the two managers, not by the module, so a temporary module is
    // enough to clear them.
    CTestModule().clearFileClassificationCaches();
    QVERIFY(!GridManager()->getCachedFileType(gridPath, type));
    QVERIFY(!SolutionManager()->getCachedFileType(solutionPath, type));
}

// Creates the application object before the tests run; the call that passes *qApp needs it, as
// qApp would otherwise be null.
QTEST_MAIN(TestModuleInterface)
#include "tst_moduleinterface.moc"
