// A window test whose one connection by name misses its slot: Qt only warns
// ("QObject::connect: No such slot ..."), the test itself passes, and the
// warning must fail it as it fails every test (tests/CMakeLists.txt). The
// test is registered as expected to fail.
#include <QPushButton>
#include <QtTest>

class TestConnectionCanary : public QObject
{
    Q_OBJECT

private slots:
    void connectionByAMisspelledName()
    {
        QPushButton button;
        // What SIGNAL(clicked()) and SLOT(clsoe()) expand to: no connection.
        QVERIFY(!QObject::connect(&button, "2clicked()", &button, "1clsoe()"));
    }
};

QTEST_MAIN(TestConnectionCanary)
#include "connection_canary.moc"
