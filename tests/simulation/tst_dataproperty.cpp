// Property descriptors and property packs: what each factory stores, when a
// pack notifies, how stored descriptors load into a pack, and the pack bytes.
#include "simulation/datapropertypack.h"

#include <QDataStream>
#include <QtTest>

// QTest::addColumn and QFETCH pass values through QVariant, which needs the type declared; the
// macro must stand outside any namespace.
Q_DECLARE_METATYPE(CDataProperty)

namespace
{
using Call = QPair<QString, QString>;

// A pack that records its change notifications.
class CRecordingPack : public CDataPropertyPack
{
public:
    // Keeps the calls in the order they arrive, so a test can compare the number, the order and
    // the arguments of the notifications at once.
    void propertyParameterChanged(QString name, QString parameter) override { calls.append({name, parameter}); }
    QVector<Call> calls;
};

// "key=value" for every stored parameter, sorted.
QStringList stored(const CDataProperty& p)
{
    QStringList list;
    for (const QString& key : p.getStringParameterNameList(QString()))
        list << key + '=' + p.getParameterString(key, QString());
    // Without sorting, the expected lists would depend on the order in which the descriptor
    // returns its parameter names.
    list.sort();
    return list;
}

// The name is appended to the value, so packOf({"A"}, "v") holds "vA". After a rename or a load
// the value still tells which descriptor it came from.
CDataPropertyPack packOf(const QStringList& names, const QString& value)
{
    CDataPropertyPack pack;
    for (const QString& n : names)
        pack.setDataProperty(CDataProperty::TextProperty("Cat", n, "Label " + n, false, QString(), value + n, 2));
    return pack;
}
} // namespace

class TestDataProperty : public QObject
{
    Q_OBJECT

private slots:
    void factoryStoresOnlyNonDefaults_data()
    {
        QTest::addColumn<CDataProperty>("property");
        QTest::addColumn<QStringList>("expected");
        // Parameters equal to their default are left out: the empty category and value, read-only
        // true, and 999999 as "no validator". Kind 0 is stored, because the default kind is 12.
        QTest::newRow("text, read-only, validator 999999 left out")
            << CDataProperty::TextProperty("", "N", "T", true, "", "", 999999)
            << QStringList{"Name=N", "Property=0", "Text=T"};
        QTest::newRow("text, editable, placeholder, real check")
            << CDataProperty::TextProperty("C", "N", "T", false, "1.5", "2", 2)
            << QStringList{"Category=C", "IsReadOnly=0", "Name=N", "PlaceHolder=1.5", "Property=0", "Text=T",
                           "Validator=2", "Value=2"};
        // Both range coordinates are 999999, which means unset, and a slider is the default. Only
        // the opposite choice is written, as IncludeSlider=0 in the next row.
        QTest::newRow("spin box with unset range and slider")
            << CDataProperty::SpinBoxProperty("", "S", "", QPoint(999999, 999999), "", "3", true)
            << QStringList{"Name=S", "Property=8", "Value=3"};
        QTest::newRow("spin box with range, special text, no slider")
            << CDataProperty::SpinBoxProperty("", "S", "", QPoint(1, 9), "auto", "", false)
            << QStringList{"IncludeSlider=0", "Name=S", "Property=8", "Range=1,9", "SpecialValueText=auto"};
        QTest::newRow("combo box") << CDataProperty::ComboBoxProperty("", "B", "", {"a", "b"}, "1")
                                   << QStringList{"Name=B", "PossibleValues=a,b", "Property=4", "Value=1"};
        QTest::newRow("label, bold left out") << CDataProperty::LabelProperty("", "L", "", true)
                                              << QStringList{"Name=L", "Property=11"};
        QTest::newRow("label, plain") << CDataProperty::LabelProperty("", "L", "", false)
                                      << QStringList{"IsBold=0", "Name=L", "Property=11"};
        QTest::newRow("button") << CDataProperty::ButtonProperty("", "U", "", ":/Icons/unify.png")
                                << QStringList{"Name=U", "Property=6", "Value=:/Icons/unify.png"};
        // Validator 0 is stored here, since 0 is a real value and only 999999 counts as unset.
        QTest::newRow("text with button")
            << CDataProperty::TextButtonProperty("", "E", "", "", ":/Icons/Delete.png", "0", true, 0)
            << QStringList{"Icon=:/Icons/Delete.png", "Name=E", "Property=5", "Validator=0", "Value=0"};
        // Min-max and double ranges both store kind 10, so the kind alone doesn't tell which
        // factory made a descriptor.
        QTest::newRow("min-max range leaves the spin box choice out")
            << CDataProperty::MinMaxRangeProperty("", "R", "", QPointF(0, 10), QPointF(2, 3), false)
            << QStringList{"IsInt=0", "Name=R", "Property=10", "Range=0,10", "Value=2,3"};
        QTest::newRow("double range, unset value")
            << CDataProperty::DoubleRangeProperty("", "R", "", QPointF(0, 1), QPointF(999999, 999999), true, false)
            << QStringList{"IncludeSpinbox=0", "Name=R", "Property=10", "Range=0,1"};
        QTest::newRow("single range") << CDataProperty::SingleRangeProperty("", "R", "", QPointF(0, 1), 0.25, true)
                                      << QStringList{"Name=R", "Property=9", "Range=0,1", "Value=0.25"};
        // PROPERTY_NONE is the default 12 and so leaves no "Property" key; only the name remains.
        QTest::newRow("kind 12 stores no kind")
            << CDataProperty("", "X", "", PROPERTY_NONE, "") << QStringList{"Name=X"};
    }
    void factoryStoresOnlyNonDefaults()
    {
        QFETCH(CDataProperty, property);
        QFETCH(QStringList, expected);
        QCOMPARE(stored(property), expected);
    }

    void readDefaultsOfAbsentKeys()
    {
        const CDataProperty text = CDataProperty::TextProperty("", "N", "", true, "", "", 999999);
        // The factory left 999999 out, so the caller's default comes back, here 0. A reader that
        // wants to recognise "unset" must pass 999999 itself.
        QCOMPARE(text.getParameterInt("Validator", 0), 0LL);
        // The default 12 is not used because 0 is stored; for the PROPERTY_NONE descriptor below
        // the key is absent and 12 is returned.
        QCOMPARE(text.getParameterInt("Property", 12), 0LL);
        const CDataProperty none("", "X", "", PROPERTY_NONE, "");
        QCOMPARE(none.getParameterInt("Property", 12), 12LL);
        CDataProperty colour("", "C", "", PROPERTY_COLOR, "#00aaff");
        // "#00aaff" is read as 0, 170, 255. The text has no alpha part, so the colour is opaque
        // and not the black passed as default.
        QCOMPARE(colour.getParameterColor("Value", Qt::black), QColor(0, 170, 255));
        QCOMPARE(colour.getParameterColor("Value", Qt::black).alpha(), 255);
        // Visibility was not set on this descriptor, so an absent key reads as visible.
        QVERIFY(colour.getIsVisible());
    }

    void onePackNotificationPerChange()
    {
        CRecordingPack pack;
        // Adding a descriptor sends no notification, as the empty call list below shows; only
        // later changes of its parameters do.
        pack.setDataProperty(CDataProperty::TextProperty("", "A", "", false, "", "x", 0));
        pack.setPropertyValue("A", QStringLiteral("x"));          // same value
        pack.setPropertyValue("Missing", QStringLiteral("y"));    // no such descriptor
        pack.setPropertyParameter("A", "Range", QPointF(999999, 999999)); // default on absent key
        QVERIFY(pack.calls.isEmpty());
        pack.setPropertyValue("A", QStringLiteral("y"));
        // A null string equals the default, so the key is removed instead of stored empty. This is
        // still a change from "y" and notifies once.
        pack.setPropertyValue("A", QString());                    // default removes the value
        pack.setPropertyVisible("A", false);
        QCOMPARE(pack.calls, (QVector<Call>{{"A", "Value"}, {"A", "Value"}, {"A", "IsVisible"}}));
        QCOMPARE(pack.getDataProperty("A").getStringParameterNameList(QString()).contains("Value"), false);
        // Asking for an unknown name yields an empty descriptor, so callers test isEmpty().
        QVERIFY(pack.getDataProperty("Missing").isEmpty());
    }

    void replaceKeepsPositionAndHiddenAreNotListed()
    {
        CDataPropertyPack pack = packOf({"A", "B"}, "v");
        CDataProperty hidden("H", "Z", "", PROPERTY_TEXT, "");
        // The last argument is the default. True differs from false and is therefore stored.
        hidden.setParameter("IsHiddenData", true, false);
        pack.setDataProperty(hidden);
        // Has the same name as the first descriptor, so it replaces that one as a whole, category
        // included, and stays at position 0. The size remains 3: A, B and Z.
        pack.setDataProperty(CDataProperty("Other", "A", "", PROPERTY_TEXT, "new"));
        QCOMPARE(pack.getDataPropertyList().size(), 3);
        QCOMPARE(pack.getDataPropertyList().first().getParameterString("Value", ""), QString("new"));
        // Categories are listed in the order of their first visible descriptor: "Other" from A,
        // then "Cat" from B. "H" is missing because its only descriptor is hidden.
        QCOMPARE(pack.getCategoryNameList(), (QStringList{"Other", "Cat"}));
        QCOMPARE(pack.getCategoryPropertyList("H").size(), 0);
        pack.setPropertyIcon("Cat", "a.png");
        pack.setPropertyIcon("Cat", "b.png");
        QCOMPARE(pack.getPropertyIcon("Cat"), QString("b.png"));
        // Icons belong to the pack object and are not taken over by the copy constructor.
        const CDataPropertyPack copy(pack);
        QCOMPARE(copy.getPropertyIcon("Cat"), QString());
    }

    void namesFoundAfterRenames()
    {
        // A descriptor renamed through a handed-out reference or through its
        // "Name" parameter is found under its new name only, in the pack and
        // in its copies; the first of two equal names wins.
        CDataPropertyPack pack = packOf({"A", "B", "C"}, "v");
        // getDataProperty hands out a reference, so this rename happens without a call on the
        // pack. A lookup by name must not rely on names noted earlier.
        pack.getDataProperty("B").setName("B2");
        QCOMPARE(pack.getPropertyValueString("B", "none"), QString("none"));
        QCOMPARE(pack.getPropertyValueString("B2", "none"), QString("vB"));
        // No descriptor is called "B" any more, so this one is appended as the fourth and doesn't
        // replace the renamed one.
        pack.setDataProperty(CDataProperty("Cat", "B", "", PROPERTY_TEXT, "again"));
        QCOMPARE(pack.getDataPropertyList().size(), 4);
        // Now two descriptors are called "A". The lookup must return the first, with "vA", and not
        // this one, which holds "vC".
        pack.setPropertyParameter("C", "Name", QString("A"));
        QCOMPARE(pack.getPropertyValueString("C", "none"), QString("none"));
        QCOMPARE(pack.getPropertyValueString("A", "none"), QString("vA"));
        pack.setDataProperty(CDataProperty("Cat", "D", "", PROPERTY_TEXT, "d"));
        const CDataPropertyPack copy(pack);
        // &pack and &copy have different pointer types, and a braced list needs one common type,
        // hence the cast.
        for (const CDataPropertyPack* p : {static_cast<const CDataPropertyPack*>(&pack), &copy}) {
            QCOMPARE(p->getPropertyValueString("A", "none"), QString("vA"));
            QCOMPARE(p->getPropertyValueString("B2", "none"), QString("vB"));
            QCOMPARE(p->getPropertyValueString("B", "none"), QString("again"));
            QCOMPARE(p->getPropertyValueString("D", "none"), QString("d"));
            QCOMPARE(p->getPropertyValueString("C", "none"), QString("none"));
        }
    }

    void storedDescriptorsOverwriteByName()
    {
        CDataPropertyPack saved = packOf({"A", "B", "C"}, "saved");
        saved.setParameter("Own", QStringLiteral("kept"), QString());
        CDataPropertyPack target = packOf({"B", "C", "D"}, "initial");
        QVERIFY(target.loadFromByteArray(saved.saveToByteArray(), 1.7));
        QStringList order;
        for (const CDataProperty& p : target.getDataPropertyList())
            order << p.getName() + '=' + p.getParameterString("Value", "");
        // The target decides which descriptors exist and in what order. B and C take the saved
        // values, the saved A has no counterpart and is dropped, and D keeps its initial value.
        QCOMPARE(order, (QStringList{"B=savedB", "C=savedC", "D=initialD"}));
        QCOMPARE(target.getParameterString("Own", ""), QString("kept"));
    }

    void packBytes()
    {
        CDataPropertyPack pack = packOf({"A"}, "v");
        const QByteArray bytes = pack.saveToByteArray();
        QDataStream in(bytes);
        QByteArray own;
        qint64 count = -1;
        QByteArray first;
        in >> own >> count >> first;
        // The pack's own parameters come first, in the byte form of a plain descriptor. None were
        // set here, so they equal those of an empty CDataProperty.
        QCOMPARE(own, CDataProperty().saveToByteArray());
        QCOMPARE(count, 1LL);
        QCOMPARE(first, pack.getDataProperty("A").saveToByteArray());
        QVERIFY(in.atEnd());

        QByteArray empty;
        QDataStream out(&empty, QIODevice::WriteOnly);
        // An empty pack still writes its own-parameter array and a count of 0, not an empty byte
        // array.
        out << CDataProperty().saveToByteArray() << qint64(0);
        QCOMPARE(CDataPropertyPack().saveToByteArray(), empty);
    }

    void corruptBytesChangeNothing()
    {
        const QByteArray bytes = packOf({"A", "B"}, "saved").saveToByteArray();
        // Uses the same names as the saved pack, so a load that stopped halfway would leave
        // "saved" values behind and show up in the final comparison.
        CDataPropertyPack target = packOf({"A", "B"}, "initial");
        const QByteArray before = target.saveToByteArray();
        for (int n = 0; n < bytes.size(); ++n)
            QVERIFY2(!target.loadFromByteArray(QByteArray::fromRawData(bytes.constData(), n), 1.7), qPrintable(QString::number(n)));
        QByteArray huge = bytes;
        // Count field after the own-parameter array: claim far more descriptors than bytes.
        const int countAt = 4 + CDataProperty().saveToByteArray().size();
        // The count is positive, so a test for negative numbers wouldn't catch it; it has to be
        // refused because the remaining bytes can't hold that many descriptors.
        huge.replace(countAt, 8, QByteArray::fromHex("0fffffffffffffff"));
        QVERIFY(!target.loadFromByteArray(huge, 1.7));
        QCOMPARE(target.saveToByteArray(), before);
    }
};

QTEST_MAIN(TestDataProperty)
#include "tst_dataproperty.moc"
