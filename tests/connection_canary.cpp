// A window test whose connections and calls by name miss their ends: Qt only
// warns ("QObject::connect: No such slot ...", "QMetaObject::connectSlotsByName:
// No matching signal ...", "QMetaObject::invokeMethod: No such method ..."),
// the test itself passes, and each warning must fail it as it fails every
// test (tests/CMakeLists.txt). Each function runs as a test of its own,
// registered as expected to fail.
#include <QPushButton>
#include <QtTest>

class CNamedSlots : public QObject
{
    Q_OBJECT

public:
    bool m_clicked = false;

public slots:
    void on_m_pOKB_clicked() { m_clicked = true; }
};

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

    // A slot named for a child that does not exist, connected by object
    // name: Qt warns that no signal matches it.
    void slotsByObjectName()
    {
        CNamedSlots form;
        QMetaObject::connectSlotsByName(&form);
        QVERIFY(!form.m_clicked);
    }

    // A slot called by the name it had before it was renamed, the result
    // unchecked: nothing is called, and Qt warns that no method has that name.
    void callByAnOldName()
    {
        CNamedSlots form;
        QMetaObject::invokeMethod(&form, "on_m_pOKButton_clicked", Qt::DirectConnection);
        QVERIFY(!form.m_clicked);
    }
};

QTEST_MAIN(TestConnectionCanary)
#include "connection_canary.moc"
