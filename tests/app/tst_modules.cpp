// Tests that start-up's module list holds the seven modules, each made by its
// own class under its own type and name.

#include "app/modulefactories.h"
#include "simulation/modulemanager.h"

#include <QtTest>

// Start-up's factory registration and module creation run once in initTestCase, and a data-driven
// test then looks up the shared manager's modules. Each row gives a type with its expected name
// and class. The lookup by type must return a module with that name, and the lookup by name must
// return the same pointer. The rows rely on initTestCase having installed the factories before the
// modules are created.
class TestModules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyKindHasItsModule_data();
    void everyKindHasItsModule();
};

void TestModules::initTestCase()
{
    installModuleFactories();
    ModuleManager()->createModules();
    // With this second call, the lookups below run against a manager that was asked twice to
    // create its modules.
    ModuleManager()->createModules();
    ModuleManager()->initializeModules();
}

void TestModules::everyKindHasItsModule_data()
{
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");

    QTest::newRow("0") << qint64(0) << "Nubra" << "CNubraModule";
    QTest::newRow("1") << qint64(1) << "PLOT3D" << "CPlot3DModule";
    QTest::newRow("2") << qint64(2) << "Selka" << "CSelkaModule";
    QTest::newRow("3") << qint64(3) << "Dravo" << "CDravoModule";
    // The empty name marks types 4 and 5 as having no module, so getModule must return null for
    // them.
    QTest::newRow("4") << qint64(4) << QString() << QString();
    QTest::newRow("5") << qint64(5) << QString() << QString();
    QTest::newRow("6") << qint64(6) << "CGNS" << "CCgnsModule";
    QTest::newRow("7") << qint64(7) << "CGNS Structured" << "CCgnsStructModule";
    QTest::newRow("8") << qint64(8) << "CGNS Unstructured" << "CCgnsUnstructModule";
}

void TestModules::everyKindHasItsModule()
{
    QFETCH(qint64, type);
    QFETCH(QString, name);
    QFETCH(QString, className);

    CModuleInterface* module = ModuleManager()->getModule(type);
    if (name.isEmpty()) {
        QCOMPARE(module, nullptr);
        return;
    }
    QVERIFY(module);
    QCOMPARE(module->getModuleName(), name);
    QCOMPARE(ModuleManager()->getModule(name), module);
    // metaObject() is virtual, so it names the module's own class as long as that class declares
    // Q_OBJECT; otherwise its base's name would appear.
    QObject* object = dynamic_cast<QObject*>(module);
    QVERIFY(object);
    QCOMPARE(QString(object->metaObject()->className()), className);
}

QTEST_MAIN(TestModules)
#include "tst_modules.moc"
