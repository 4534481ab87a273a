// Tests of the module list: creation once and in order, lookups by type and
// by name, initialisation order and deletion at the end.

#include "simulation/modulemanager.h"
#include "support/stubmodule.h"

#include <QObject>
#include <QStringList>
#include <QtTest>

namespace {

// Every call of the contract that the list makes is written to one log.
QStringList g_log;

class CTestModule : public CStubModule
{
public:
    CTestModule(ModuleType_e type, QString name) : CStubModule(type, name) {}
    // The base part still exists while this body runs, so the name can be read here.
    ~CTestModule() override { g_log << "delete " + getModuleName(); }

    void initializeData() override { g_log << "initialize " + getModuleName(); }
};

// Listed in the order in which the manager is expected to create them; installFactories() also
// uses it for the names in brackets. The enum values have a gap: CGNS is the fifth entry but type
// 6.
const QVector<QPair<ModuleType_e, QString>> kModules = {
    {MODULE_NUBRA, "Nubra"},
    {MODULE_PLOT3D, "PLOT3D"},
    {MODULE_SELKA, "Selka"},
    {MODULE_DRAVO, "Dravo"},
    {MODULE_CGNS, "CGNS"},
    {MODULE_CGNS_STRUCTURED, "CGNS Structured"},
    {MODULE_CGNS_UNSTRUCTURED, "CGNS Unstructured"},
};

// Installs a factory per kind that logs what the list already holds when it
// runs, so the log shows each module joining the list as soon as it exists.
void installFactories(CModuleManager& manager)
{
    for (const auto& entry : kModules) {
        const ModuleType_e type = entry.first;
        const QString name = entry.second;
        // type and name are captured as copies, as the lambda outlives the loop variables; manager
        // is captured by reference and is asked for its modules while createModules() is still
        // running.
        manager.setModuleFactory(type, [&manager, type, name]() -> CModuleInterface* {
            QStringList present;
            for (const auto& other : kModules) {
                if (manager.getModule(qint64(other.first))) {
                    present << other.second;
                }
            }
            g_log << "create " + name + " after [" + present.join(", ") + "]";
            return new CTestModule(type, name);
        });
    }
}

} // namespace

class TestModuleManager : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and data row. Needed because the managers of earlier rows
    // write their "delete" lines to the global log when they go out of scope, after the last
    // check.
    void init() { g_log.clear(); }
    void createsSevenModulesOnceInOrder();
    void getModuleByType_data();
    void getModuleByType();
    void getModuleByName_data();
    void getModuleByName();
    void missingFactorySkipsOnlyThatKind();
};

void TestModuleManager::createsSevenModulesOnceInOrder()
{
    {
        CModuleManager manager;
        installFactories(manager);
        manager.createModules();
        // The second call must find the modules in place; otherwise seven more "create" lines
        // would appear in the log.
        manager.createModules();
        manager.initializeModules();

        QCOMPARE(g_log, QStringList({
            "create Nubra after []",
            "create PLOT3D after [Nubra]",
            "create Selka after [Nubra, PLOT3D]",
            "create Dravo after [Nubra, PLOT3D, Selka]",
            "create CGNS after [Nubra, PLOT3D, Selka, Dravo]",
            "create CGNS Structured after [Nubra, PLOT3D, Selka, Dravo, CGNS]",
            "create CGNS Unstructured after [Nubra, PLOT3D, Selka, Dravo, CGNS, CGNS Structured]",
            "initialize Nubra", "initialize PLOT3D", "initialize Selka", "initialize Dravo",
            "initialize CGNS", "initialize CGNS Structured", "initialize CGNS Unstructured"}));
        // Cleared before the manager goes out of scope, so what is compared next was written by
        // the destructors.
        g_log.clear();
    }
    // The list owns the modules and deletes them in list order.
    QCOMPARE(g_log, QStringList({"delete Nubra", "delete PLOT3D", "delete Selka", "delete Dravo",
                                 "delete CGNS", "delete CGNS Structured", "delete CGNS Unstructured"}));
}

void TestModuleManager::getModuleByType_data()
{
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("name");

    QTest::newRow("0 Nubra") << qint64(0) << "Nubra";
    QTest::newRow("1 PLOT3D") << qint64(1) << "PLOT3D";
    QTest::newRow("3 Dravo") << qint64(3) << "Dravo";
    // 4 is also the list position of CGNS counted from 0, so this row fails if the lookup takes
    // the type for an index.
    QTest::newRow("4 belongs to no module") << qint64(4) << QString();
    QTest::newRow("5 belongs to no module") << qint64(5) << QString();
    QTest::newRow("6 CGNS") << qint64(6) << "CGNS";
    QTest::newRow("7 CGNS Structured") << qint64(7) << "CGNS Structured";
    QTest::newRow("8 CGNS Unstructured") << qint64(8) << "CGNS Unstructured";
    QTest::newRow("9 past the last") << qint64(9) << QString();
    QTest::newRow("-1 none") << qint64(-1) << QString();
    // Cut to 32 bits, 2^32 becomes 0, the type of Nubra, so the comparison has to be made in 64
    // bits.
    QTest::newRow("2^32 does not wrap to 0") << (qint64(1) << 32) << QString();
    QTest::newRow("-2^32 does not wrap to 0") << -(qint64(1) << 32) << QString();
}

void TestModuleManager::getModuleByType()
{
    QFETCH(qint64, type);
    QFETCH(QString, name);

    CModuleManager manager;
    installFactories(manager);
    // Installed factories alone give no module: the lookup does not create one on demand.
    QCOMPARE(manager.getModule(type), nullptr);
    manager.createModules();

    const CModuleInterface* module = manager.getModule(type);
    QCOMPARE(module ? module->getModuleName() : QString(), name);
    if (module) {
        QCOMPARE(qint64(module->getModuleType()), type);
    }
}

// Names are matched exactly, case and blanks included; a miss is written as -1, which the test
// puts in place of a null module.
void TestModuleManager::getModuleByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("type");

    QTest::newRow("exact CGNS, not the ones starting with it") << "CGNS" << qint64(6);
    QTest::newRow("CGNS Structured") << "CGNS Structured" << qint64(7);
    QTest::newRow("PLOT3D") << "PLOT3D" << qint64(1);
    QTest::newRow("lower case cgns") << "cgns" << qint64(-1);
    QTest::newRow("lower case nubra") << "nubra" << qint64(-1);
    QTest::newRow("trailing blank") << "Selka " << qint64(-1);
    QTest::newRow("prefix only") << "CGNS Str" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
}

void TestModuleManager::getModuleByName()
{
    QFETCH(QString, name);
    QFETCH(qint64, type);

    CModuleManager manager;
    installFactories(manager);
    manager.createModules();

    const CModuleInterface* module = manager.getModule(name);
    QCOMPARE(module ? qint64(module->getModuleType()) : qint64(-1), type);
}

void TestModuleManager::missingFactorySkipsOnlyThatKind()
{
    CModuleManager manager;
    installFactories(manager);
    // Has to follow installFactories(), which would set the factory again.
    manager.setModuleFactory(MODULE_SELKA, nullptr);
    // Must stand before createModules(): the message is expected from then on, and QTest fails the
    // test if it does not come. 2 is the value of MODULE_SELKA.
    QTest::ignoreMessage(QtWarningMsg, "No module of type 2 could be created");
    manager.createModules();
    QCOMPARE(manager.getModule(qint64(MODULE_SELKA)), nullptr);
    // Dravo comes right after Selka and CGNS Unstructured is last, so finding both shows that
    // creation went on past the gap.
    QVERIFY(manager.getModule(qint64(MODULE_DRAVO)));
    QVERIFY(manager.getModule("CGNS Unstructured"));
}

QTEST_GUILESS_MAIN(TestModuleManager)
#include "tst_modulemanager.moc"
