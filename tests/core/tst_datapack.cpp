// Parameter packs: the key walk through subjects, typed sets and gets with
// their defaults, text mode, copying, comparison and the exact byte form.
#include "support/packfixtures.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// The count form of the QByteArray constructor keeps the zero bytes; a C string literal of zeros
// would end at its first one.
QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

// Callers pass adjacent literals, one per field, which the compiler joins into a single hex string
// before it gets here.
QByteArray hexBytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// NaN compares unequal even to itself, which the rows and flag checks below rely on.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Qt Test runs the private slots in order of declaration. A slot with a matching _data slot runs
// once per row that slot adds, and QFETCH picks the columns by name and type, so both must change
// together.
class TestDataPack : public QObject
{
    Q_OBJECT

private slots:
    void goldenBytes_data();
    void goldenBytes();
    void keyRule_data();
    void keyRule();
    void typedRoundTrip_data();
    void typedRoundTrip();
    void insertionOrder();
    void tablesAndSubjectsAreSeparate();
    void changeFlag();
    void textModeWrites_data();
    void textModeWrites();
    void textModeReads_data();
    void textModeReads();
    void nameListsAndIds();
    void swapSubjectOrder_data();
    void swapSubjectOrder();
    void copiesAreIndependentValues();
    void loadReplacesContentAndKeepsOwnMode();
    void vectorListConversions_data();
    void vectorListConversions();
    void longListsFollowEveryChange();
    void longListsWithLoadedDuplicates();
};

// The expected bytes are spelled out by hand so that a change of the format shows up here. Numbers
// are big-endian and keys are UTF-16 with their length in bytes in front, so "A" is 00000002 0041.
// An empty table still writes its zero counts, which is why each row is padded with zeros.
void TestDataPack::goldenBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");

    // 25 counts of four bytes each give the 100 bytes.
    QTest::newRow("new pack: 25 zero counts") << CDataPack().saveToByteArray() << zeros(100);

    // A table of plain values writes a count of keys, the keys, a count of values and the values.
    // Here 16 zero bytes are four empty counts, then come the two counts of 1, and 76 zero bytes
    // are the other 19 counts: 4 + 2 + 19 = 25.
    CDataPack intPack;
    intPack.setParameter("A", 5LL, 0LL);
    QTest::newRow("int A = 5")
        << intPack.saveToByteArray()
        << zeros(16) + hexBytes("00000001" "00000002" "0041" "00000001" "0000000000000005") + zeros(76);

    // The dot makes "Flow" a subject, so the outer pack has 24 empty counts and then one subject:
    // its name, a byte length and its own complete byte form. That form has 8 + 4 + 4 + 8 + 4 + 8
    // + 84 = 120 bytes, which is the 00000078 before it.
    CDataPack flow;
    flow.setParameter("Flow.Mach", 0.8, 0.0);
    const QByteArray subject = zeros(8) +
                               hexBytes("00000001" "00000008" "004d006100630068"
                                        "00000001" "3fe999999999999a") +
                               zeros(84);
    QTest::newRow("Flow.Mach = 0.8 in a subject")
        << flow.saveToByteArray()
        << zeros(96) + hexBytes("00000001" "00000008" "0046006c006f0077" "00000078") + subject;

    // The matrix is written row by row, so the shift of 2 along x (4000000000000000) is the fourth
    // double. Unlike the other tables this one has no count of values after its keys: 23 empty
    // counts, one count of keys and the final count of subjects make 25.
    CDataPack transform;
    CTransform t;
    t.appendTransform([] {
        CTransform shift;
        DMatrix4x4 m;
        m.Translate(DVector3D(2, 0, 0));
        shift.setMatrix(m);
        return shift;
    }());
    transform.setParameter("T", t, CTransform());
    QTest::newRow("transform: only its sixteen doubles")
        << transform.saveToByteArray()
        << zeros(92) +
               hexBytes("00000001" "00000002" "0054"
                        "3ff0000000000000" "0000000000000000" "0000000000000000" "4000000000000000"
                        "0000000000000000" "3ff0000000000000" "0000000000000000" "0000000000000000"
                        "0000000000000000" "0000000000000000" "3ff0000000000000" "0000000000000000"
                        "0000000000000000" "0000000000000000" "0000000000000000" "3ff0000000000000") +
               zeros(4);

    // QDataStream would write a null QString as ffffffff. The expected length is 00000000, so null
    // and empty text give the same bytes and cannot be told apart after a load.
    CDataPack nullString;
    nullString.setParameter("S", QString(), "x");
    QTest::newRow("null text is written as empty")
        << nullString.saveToByteArray()
        << hexBytes("00000001" "00000002" "0053" "00000001" "00000000") + zeros(92);

    // The second and third 00000001 are the count of lists and the count of items in this list;
    // the zero after them is the length of the item.
    CDataPack nullItem;
    nullItem.setParameter("L", QStringList{QString()}, QStringList());
    QTest::newRow("null list item is written as empty")
        << nullItem.saveToByteArray()
        << zeros(72) + hexBytes("00000001" "00000002" "004c" "00000001" "00000001" "00000000") + zeros(20);
}

// Checks both directions: the pack writes the expected bytes, and a pack loaded from those bytes
// writes them again unchanged. Hex text is compared so that a failure prints something readable.
void TestDataPack::goldenBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes.toHex(), expected.toHex());

    CDataPack loaded;
    QVERIFY(loaded.loadFromByteArray(expected, 1.0));
    QCOMPARE(loaded.saveToByteArray().toHex(), expected.toHex());
}

// The dump has one line per subject and per value. A path starts at "." and adds a position and a
// name for each level, so "./0:A/0:" is the nameless first subject inside the first subject A. The
// last field of a value is the bit pattern of the double, 3ff0000000000000 for 1.0.
void TestDataPack::keyRule_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("dump");

    const QString one = QStringLiteral("double\t%1\t3ff0000000000000\n");
    QTest::newRow("two segments: entry of a subject")
        << "Flow.Mach" << "./0:Flow\tsubject\n./0:Flow\t" + one.arg("Mach");
    // With nothing after the last dot there is no name for a value inside a subject, so the text
    // is not split and the dot stays part of the key.
    QTest::newRow("trailing dot: flat key stored whole") << "A." << ".\t" + one.arg("A.");
    QTest::newRow("leading dot: subject with empty name")
        << ".B" << "./0:\tsubject\n./0:\t" + one.arg("B");
    QTest::newRow("double dot: empty middle subject")
        << "A..B" << "./0:A\tsubject\n./0:A/0:\tsubject\n./0:A/0:\t" + one.arg("B");
    QTest::newRow("lone dot") << "." << ".\t" + one.arg(".");
    QTest::newRow("empty key") << "" << ".\t" + one.arg("");
    QTest::newRow("four segments")
        << "BC.3.Parameter.7"
        << "./0:BC\tsubject\n./0:BC/0:3\tsubject\n./0:BC/0:3/0:Parameter\tsubject\n"
           "./0:BC/0:3/0:Parameter\t" + one.arg("7");
}

// Takes each key through its whole life: set, read, removed by setting the default, then read and
// set again while absent. Setting and getting must split the key alike, or the value would be
// stored in one place and looked for in another.
void TestDataPack::keyRule()
{
    QFETCH(QString, key);
    QFETCH(QString, dump);

    CDataPack pack;
    pack.setParameter(key, 1.0, 0.0);
    QCOMPARE(dumpPack(pack), dump);
    // The default differs from the stored 1.0, so a failed lookup could not pass unnoticed.
    QCOMPARE(pack.getParameterDouble(key, 0.0), 1.0);

    // Back to the default: the entry and every subject on the way are gone.
    pack.setParameter(key, 0.0, 0.0);
    QVERIFY(pack.isEmpty());
    QCOMPARE(pack.saveToByteArray(), CDataPack().saveToByteArray());
    QVERIFY(pack == CDataPack());

    // A get through missing subjects creates nothing; nor does a default set.
    QCOMPARE(pack.getParameterDouble(key, 7.0), 7.0);
    // The value equals its default, so nothing is to be stored. The longer key also checks that
    // the subjects on its path are not left behind empty.
    pack.setParameter(key + ".x.y", 3.0, 3.0);
    QVERIFY(pack.isEmpty());
}

// A value is stored when it differs from its default, and each type has its own idea of equal. The
// "stored" column holds that decision; the rows are chosen at the edges of each comparison.
void TestDataPack::typedRoundTrip_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("def");
    QTest::addColumn<bool>("stored");

    auto row = [](const char* name, const QVariant& value, const QVariant& def, bool stored) {
        QTest::newRow(name) << value << def << stored;
    };
    // Any size that differs from the default font will do; the row needs a font unequal to
    // QFont().
    QFont big;
    big.setPointSize(31);
    CTransform scaled;
    scaled.appendScale(3.0, DVector3D());
    CTransform sameMatrix; // equal matrix, different cached flag: still equal
    sameMatrix.m_bIdentity = false;

    row("string", QString("abc"), QString(""), true);
    row("string equal", QString("abc"), QString("abc"), false);
    row("string case matters", QString("ABC"), QString("abc"), true);
    row("double", 2.5, 0.0, true);
    // The two zeros compare equal although their bits differ, so nothing is stored and a read
    // returns the default, plain 0.0.
    row("double -0 equals 0", -0.0, 0.0, false);
    row("double NaN never equals its default", kNaN, kNaN, true);
    row("int", QVariant::fromValue(-7LL), QVariant::fromValue(0LL), true);
    row("int equal", QVariant::fromValue(7LL), QVariant::fromValue(7LL), false);
    row("bool", true, false, true);
    row("bool equal", false, false, false);
    row("point", QPoint(1, -2), QPoint(), true);
    row("pointF", QPointF(0.5, 2), QPointF(), true);
    // QPointF compares with a tolerance: near zero the difference may be up to 1e-12, otherwise it
    // is relative to the values. So 1e-13 against 0 is equal and not stored, while 1e-11 two rows
    // below is stored.
    row("pointF within 1e-12 of zero", QPointF(1e-13, 0), QPointF(0, 0), false);
    row("pointF relative 1e-12", QPointF(1 + 1e-13, 5), QPointF(1, 5), false);
    row("pointF beyond tolerance", QPointF(1e-11, 0), QPointF(0, 0), true);
    row("color", QColor(1, 2, 3), QColor(), true);
    row("color alpha differs", QColor(1, 2, 3, 4), QColor(1, 2, 3), true);
    row("font", big, QFont(), true);
    row("font equal", QFont(), QFont(), false);
    row("string list", QStringList{"a", "b"}, QStringList{"a"}, true);
    row("string list equal", QStringList{"a", "b"}, QStringList{"a", "b"}, false);
    row("int list", QVariant::fromValue(QVector<long long>{1, 2}), QVariant::fromValue(QVector<long long>{}), true);
    row("ivector3d", QVariant::fromValue(IVector3D(1, 2, 3)), QVariant::fromValue(IVector3D()), true);
    row("dvector3d", QVariant::fromValue(DVector3D(1, 2, 3)), QVariant::fromValue(DVector3D()), true);
    // Equal coordinates of 999999 must count as equal like other numbers, so nothing is stored.
    row("dvector3d 999999 unset", QVariant::fromValue(DVector3D(999999, 999999, 999999)),
        QVariant::fromValue(DVector3D(999999, 999999, 999999)), false);
    // Matrices are compared without tolerance: a shift as small as 1e-300 still makes this one
    // differ from the identity and be stored.
    DMatrix4x4 shifted;
    shifted.Translate(DVector3D(0, 0, 1e-300));
    row("matrix", QVariant::fromValue(shifted), QVariant::fromValue(DMatrix4x4()), true);
    row("transform", QVariant::fromValue(scaled), QVariant::fromValue(CTransform()), true);
    row("transform compares matrices only", QVariant::fromValue(sameMatrix), QVariant::fromValue(CTransform()), false);
    row("ivector3d list", QVariant::fromValue(QVector<IVector3D>{IVector3D(1, 2, 3), IVector3D(4, 5, 6)}),
        QVariant::fromValue(QVector<IVector3D>{}), true);
}

// Runs each row with a flat key and with one two subjects deep, and expects the same result from
// both. Values are compared as text made by valueText, as a QVariant may hold types that have no
// comparison of their own here.
void TestDataPack::typedRoundTrip()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, def);
    QFETCH(bool, stored);

    for (const QString key : {QStringLiteral("Key"), QStringLiteral("Sub.Inner.Key")}) {
        CDataPack pack;
        setVariant(pack, key, value, def);
        // Drops the last segment: "Sub.Inner.Key" gives "Sub.Inner" and "Key" gives the empty
        // prefix, which names the pack itself.
        const QString prefix = key.section('.', 0, -2);
        QCOMPARE(namesOfType(pack, value, prefix), stored ? QStringList{"Key"} : QStringList());
        // With the value equal to its default even "Sub" and "Sub.Inner" must be gone, or the pack
        // would not be empty.
        QCOMPARE(pack.isEmpty(), !stored);
        QCOMPARE(valueText(getVariant(pack, key, def)), valueText(stored ? value : def));

        // Survives the byte form.
        CDataPack loaded;
        QVERIFY(loaded.loadFromByteArray(pack.saveToByteArray(), 0));
        QCOMPARE(valueText(getVariant(loaded, key, def)), valueText(stored ? value : def));
        QCOMPARE(loaded.saveToByteArray(), pack.saveToByteArray());
    }
}

// The order of insertion is part of a pack's value: the same names and numbers in another order
// make two packs unequal.
void TestDataPack::insertionOrder()
{
    CDataPack ab, ba;
    ab.setParameter("A", 1.0, 0.0);
    ab.setParameter("B", 2.0, 0.0);
    ba.setParameter("B", 2.0, 0.0);
    ba.setParameter("A", 1.0, 0.0);
    QVERIFY(!(ab == ba));
    QCOMPARE(ab.getDoubleParameterNameList(""), (QStringList{"A", "B"}));

    // Overwriting keeps the place; removing and setting again goes to the end.
    ab.setParameter("A", 5.0, 0.0);
    QCOMPARE(ab.getDoubleParameterNameList(""), (QStringList{"A", "B"}));
    // Setting the default removes A and leaves only B, so the next set appends A behind it. The
    // order is then B, A with the values 2 and 1, the same as in the other pack.
    ab.setParameter("A", 0.0, 0.0);
    ab.setParameter("A", 1.0, 0.0);
    QCOMPARE(ab.getDoubleParameterNameList(""), (QStringList{"B", "A"}));
    QVERIFY(ab == ba);
}

// Values are kept in a table per type, so one name can hold a double, an int and a subject at
// once. Reading or removing one of them must leave the others alone.
void TestDataPack::tablesAndSubjectsAreSeparate()
{
    CDataPack pack;
    pack.setParameter("K", 2.5, 0.0);
    // Only the double K exists at this point. The int lookup must return its default 7, not the
    // 2.5 cut down to 2.
    QCOMPARE(pack.getParameterInt("K", 7), 7LL);
    pack.setParameter("K", 3LL, 0LL);
    QCOMPARE(pack.getParameterDouble("K", 0.0), 2.5);
    QCOMPARE(pack.getParameterInt("K", 0), 3LL);

    // A flat key and a subject of the same name live side by side.
    pack.setParameter("K.Inner", QString("x"), "");
    QCOMPARE(pack.getSubParameterNameList(""), QStringList{"K"});
    // Removes just the double K; the subject K and the int K are read afterwards to show that they
    // stayed.
    pack.setParameter("K", 0.0, 0.0);
    QCOMPARE(pack.getParameterString("K.Inner", ""), QString("x"));
    pack.setParameter("K.Inner", QString(""), "");
    QVERIFY(pack.getSubParameterNameList("").isEmpty());
    QCOMPARE(pack.getParameterInt("K", 0), 3LL);
}

// The flag tells whether the latest set changed the value in effect, not whether the pack changed
// at some time. Each set overwrites it, so the order of the calls matters here.
void TestDataPack::changeFlag()
{
    CDataPack pack;
    QVERIFY(pack.isParameterChanged()); // a new pack
    pack.setParameter("A", 1.0, 0.0);
    QVERIFY(pack.isParameterChanged());
    pack.setParameter("A", 1.0, 0.0);
    QVERIFY(!pack.isParameterChanged());
    pack.setParameter("B", 0.0, 0.0); // the default, already in effect
    QVERIFY(!pack.isParameterChanged());
    pack.setParameter("A", 0.0, 0.0); // removal changes the value in effect
    QVERIFY(pack.isParameterChanged());
    // The second set stores NaN over NaN. They compare unequal, so the flag says changed although
    // the stored value looks the same.
    pack.setParameter("N", kNaN, kNaN);
    pack.setParameter("N", kNaN, kNaN);
    QVERIFY(pack.isParameterChanged()); // NaN equals nothing

    // Through a subject only the subject's flag is written.
    pack.setParameter("A", 1.0, 0.0);
    pack.setParameter("A", 1.0, 0.0);
    QVERIFY(!pack.isParameterChanged());
    pack.setParameter("S.X", 4.0, 0.0);
    QVERIFY(!pack.isParameterChanged());
    QVERIFY(pack.getDataPack("S").isParameterChanged());
    pack.setParameter("S.X", 4.0, 0.0);
    QVERIFY(!pack.getDataPack("S").isParameterChanged());
}

// In text mode a typed set writes text. The "text" column is what must be stored and "readBack"
// what a typed get makes of it, which differs from the value where the text cannot carry
// everything.
void TestDataPack::textModeWrites_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("def");
    QTest::addColumn<QString>("text"); // null: the key is removed
    QTest::addColumn<QVariant>("readBack");

    auto row = [](const char* name, const QVariant& value, const QVariant& def, const QString& text,
                  const QVariant& readBack) { QTest::newRow(name) << value << def << text << readBack; };
    // A null QString marks a removed key. An empty text is something else, a stored "", so rows
    // must not use one for the other.
    const QString removed;
    const QVariant ll0 = QVariant::fromValue(0LL);

    row("double", 2.5, 0.0, "2.5", 2.5);
    // Ten significant digits of 0.123456789012 are 0.1234567890, and the final zero is not
    // written. The remaining digits are lost for good.
    row("double keeps 10 digits", 0.123456789012, 0.0, "0.123456789", 0.123456789);
    // Unlike the int and list rows, a double equal to its default is not removed: the word
    // "Default" is stored and reads back as whatever default the caller passes.
    row("double equal to default stays as Default", 1.5, 1.5, "Default", 1.5);
    row("int", QVariant::fromValue(-5LL), ll0, "-5", QVariant::fromValue(-5LL));
    // One past the range of 32 bits, so a conversion through int on either way would show.
    row("int 2^32", QVariant::fromValue(4294967296LL), ll0, "4294967296", QVariant::fromValue(4294967296LL));
    row("int equal is removed", QVariant::fromValue(3LL), QVariant::fromValue(3LL), removed,
        QVariant::fromValue(3LL));
    row("bool false", false, true, "0", false);
    row("point", QPoint(3, -4), QPoint(), "3,-4", QPoint(3, -4));
    row("pointF", QPointF(0.5, 1e-20), QPointF(), "0.5,1e-20", QPointF(0.5, 1e-20));
    row("colour drops alpha", QColor(1, 2, 3, 128), QColor(), "#010203", QColor(1, 2, 3));
    // Commas inside items are not escaped, so the single item "a,b" comes back as two items.
    row("string list joined", QStringList{"a,b"}, QStringList(), "a,b", QStringList{"a", "b"});
    row("string list loses empty items", QStringList{"a", "", "b"}, QStringList(), "a,,b",
        QStringList{"a", "b"});
    // The list differs from its default, so the key is stored with empty text. Reading finds no
    // items in that text and returns the default, so an empty list does not survive here.
    row("empty list with non-empty default", QStringList(), QStringList{"x"}, "", QStringList{"x"});
    row("list equal to default is removed", QStringList{"x"}, QStringList{"x"}, removed, QStringList{"x"});
    row("int list", QVariant::fromValue(QVector<long long>{1, -2}), QVariant::fromValue(QVector<long long>{}),
        "1,-2", QVariant::fromValue(QVector<long long>{1, -2}));
    row("ivector3d", QVariant::fromValue(IVector3D(1, 2, 3)), QVariant::fromValue(IVector3D()), "1,2,3",
        QVariant::fromValue(IVector3D(1, 2, 3)));
    row("dvector3d", QVariant::fromValue(DVector3D(0.5, -1, 2)), QVariant::fromValue(DVector3D()), "0.5,-1,2",
        QVariant::fromValue(DVector3D(0.5, -1, 2)));
    // The scale is applied after the shift and therefore scales it too: 1.5 * 2 = 3 and -2 * 2 =
    // -4. These are the fourth and twelfth numbers, as the text lists the matrix row by row.
    DMatrix4x4 m;
    m.Translate(DVector3D(1.5, 0, -2));
    m.Scale(2.0);
    const QString mText = "2,0,0,3,0,2,0,0,0,0,2,-4,0,0,0,1";
    row("matrix reads back", QVariant::fromValue(m), QVariant::fromValue(DMatrix4x4()), mText,
        QVariant::fromValue(m));
    CTransform t;
    t.setMatrix(m);
    row("transform as its matrix", QVariant::fromValue(t), QVariant::fromValue(CTransform()), mText,
        QVariant::fromValue(t));
    row("ivector3d list flattened",
        QVariant::fromValue(QVector<IVector3D>{IVector3D(1, 2, 3), IVector3D(4, 5, 6)}),
        QVariant::fromValue(QVector<IVector3D>{}), "1,2,3,4,5,6",
        QVariant::fromValue(QVector<IVector3D>{IVector3D(1, 2, 3), IVector3D(4, 5, 6)}));
    // The expected text is taken from QFont itself, since its description depends on the Qt
    // version and the default font.
    QFont f;
    f.setPointSize(17);
    f.setItalic(true);
    row("font as its description", f, QFont(), f.toString(), f);
}

// The key lies in a subject, so the test also shows that a subject created on the way works in
// text mode as well.
void TestDataPack::textModeWrites()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, def);
    QFETCH(QString, text);
    QFETCH(QVariant, readBack);

    CTextPack pack;
    setVariant(pack, "G.K", value, def);
    // isNull, not isEmpty: an empty text must still appear in the name list.
    QCOMPARE(pack.getStringParameterNameList("G"), text.isNull() ? QStringList() : QStringList{"K"});
    // A default that no row writes tells a missing key from one that holds an empty text.
    QCOMPARE(pack.getParameterString("G.K", "<absent>"), text.isNull() ? QString("<absent>") : text);
    QCOMPARE(valueText(getVariant(pack, "G.K", def)), valueText(readBack));
    // Only the string table is used.
    QVERIFY(namesOfType(pack, value, "G").isEmpty());
}

// Texts as they might be typed by hand, and what a typed get returns for each. In most rows a text
// that cannot be read completely gives the caller's default as a whole, not the part that could be
// read; the colour and triple list rows show exceptions.
void TestDataPack::textModeReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("def");
    QTest::addColumn<QVariant>("expected");

    auto row = [](const char* name, const QString& text, const QVariant& def, const QVariant& expected) {
        QTest::newRow(name) << text << def << expected;
    };
    const QVariant ll7 = QVariant::fromValue(7LL);
    row("int with trailing letters", "12abc", ll7, ll7);
    row("int from a real", "2.5", ll7, ll7);
    // This is 2^63, one more than the largest long long.
    row("int out of range", "9223372036854775808", ll7, ll7);
    row("double from an int text", "5", 0.0, 5.0);
    row("double Default", "Default", 0.25, 0.25);
    row("bool 1", "1", false, true);
    row("bool 2 gives default", "2", true, true);
    row("bool 2 gives default (false)", "2", false, false);
    // Empty parts are skipped before the numbers are counted, so two numbers remain and make a
    // point. The next row has three real numbers and is refused.
    row("point with an empty part", "1,,2", QPoint(9, 9), QPoint(1, 2));
    row("point from three numbers", "1,2,3", QPoint(9, 9), QPoint(9, 9));
    row("pointF unreadable part", "1,x", QPointF(9, 9), QPointF(9, 9));
    row("dvector3d split at blanks", "1 2 3", QVariant::fromValue(DVector3D()), QVariant::fromValue(DVector3D(1, 2, 3)));
    row("dvector3d from two numbers", "1,2", QVariant::fromValue(DVector3D(9, 9, 9)),
        QVariant::fromValue(DVector3D(9, 9, 9)));
    row("ivector3d from a real", "1,2.5,3", QVariant::fromValue(IVector3D(9, 9, 9)),
        QVariant::fromValue(IVector3D(9, 9, 9)));
    // Qt reads eight hex digits as alpha, red, green, blue, so 80 is the alpha of 128.
    row("colour with alpha", "#80ff0000", QColor(Qt::blue), QColor(255, 0, 0, 128));
    row("colour by name", "red", QColor(Qt::blue), QColor(Qt::red));
    // QColor accepts no such name and becomes invalid. The default blue is not used, so a caller
    // has to check isValid() to notice.
    row("unknown colour is invalid, not the default", "notacolour", QColor(Qt::blue), QColor());
    row("int list with a bad part", "1,x,3", QVariant::fromValue(QVector<long long>{9}),
        QVariant::fromValue(QVector<long long>{9}));
    row("double list", "1,2.5", QVariant::fromValue(QVector<double>{}), QVariant::fromValue(QVector<double>{1, 2.5}));
    row("double list with a bad part", "1,x", QVariant::fromValue(QVector<double>{9}),
        QVariant::fromValue(QVector<double>{9}));
    row("matrix needs sixteen numbers", "1,0,0,0,1,0,0,0,1", QVariant::fromValue(DMatrix4x4()),
        QVariant::fromValue(DMatrix4x4()));
    // Numbers are taken in threes: 1, 2, 3 make one vector and the lone 4 is dropped without
    // falling back to the default.
    row("ivector3d list drops a partial triple", "1,2,3,4",
        QVariant::fromValue(QVector<IVector3D>{}), QVariant::fromValue(QVector<IVector3D>{IVector3D(1, 2, 3)}));
    row("font text refused", "Xfam,1,2", QFont("Xdefault"), QFont("Xdefault"));
}

// Stores the raw text with a string set, then reads it with the type of the default. No row has an
// empty text, which would equal the default and not be stored.
void TestDataPack::textModeReads()
{
    QFETCH(QString, text);
    QFETCH(QVariant, def);
    QFETCH(QVariant, expected);

    CTextPack pack;
    pack.setParameter("A.K", text, QString(""));
    QCOMPARE(valueText(getVariant(pack, "A.K", def)), valueText(expected));

    // A typed pack never reads across tables.
    CDataPack typed;
    typed.setParameter("A.K", text, QString(""));
    QCOMPARE(valueText(getVariant(typed, "A.K", def)), valueText(def));
}

// Checks how a prefix is read and which names are returned. A prefix with or without a final dot
// means the same subject, and a missing subject gives an empty list instead of an error.
void TestDataPack::nameListsAndIds()
{
    CDataPack pack;
    pack.setParameter("Flow.Mach", 0.8, 0.0);
    QCOMPARE(pack.getDoubleParameterNameList("Flow"), QStringList{"Mach"});
    QCOMPARE(pack.getDoubleParameterNameList("Flow."), QStringList{"Mach"});
    QVERIFY(pack.getDoubleParameterNameList("Missing").isEmpty());
    // The empty prefix lists only the pack's own doubles; Mach belongs to the subject Flow and is
    // not included.
    QVERIFY(pack.getDoubleParameterNameList("").isEmpty());

    CTextPack text;
    text.setParameter("Flow.Mach", 0.8, 0.0);
    // In text mode the number is kept as text, so its name is found in the string list only.
    QVERIFY(text.getDoubleParameterNameList("Flow").isEmpty());
    QCOMPARE(text.getStringParameterNameList("Flow"), QStringList{"Mach"});

    for (const char* id : {"2", "x", "0"})
        pack.setParameter(QStringLiteral("Remote.%1.Host").arg(id), QString("h"), "");
    QCOMPARE(pack.getSubParameterNameList("Remote"), (QStringList{"2", "x", "0"}));
    // Ids are the subject names that are numbers: "x" is left out, 0 counts as an id, and the
    // order is that of insertion, not sorted.
    QCOMPARE(pack.getSubParameterIdList("Remote"), (QVector<long long>{2, 0}));
    QCOMPARE(pack.getSubParameterString("Remote.2", "Host", "d"), QString("h"));
    QVERIFY(pack.getSubParameterIdList("Nothing").isEmpty());
}

// Starts from subjects 1 and 2 that hold X = 1 and X = 2. When names follow, the order becomes 2,
// 1 and "1.X" is still 1. When names stay, the order is 1, 2 but "1.X" now reads 2.
void TestDataPack::swapSubjectOrder_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("keepNames");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<double>("xOfFirstName");
    QTest::newRow("names follow their contents") << "" << false << QStringList{"2", "1"} << 1.0;
    QTest::newRow("names stay, contents move") << "" << true << QStringList{"1", "2"} << 2.0;
}

void TestDataPack::swapSubjectOrder()
{
    QFETCH(bool, keepNames);
    QFETCH(QStringList, names);
    QFETCH(double, xOfFirstName);

    CDataPack pack;
    pack.setParameter("1.X", 1.0, 0.0);
    pack.setParameter("2.X", 2.0, 0.0);
    pack.swapSubParameterOrder("", 0, 1, keepNames);
    QCOMPARE(pack.getSubParameterNameList(""), names);
    QCOMPARE(pack.getParameterDouble("1.X", 0.0), xOfFirstName);

    // Nested prefix, and positions out of range change nothing.
    CDataPack outer;
    // The inner pack is placed under G after its own swap, so a second swap that carries the names
    // along must give the first list reversed.
    outer.setDataPack("G", pack);
    outer.swapSubParameterOrder("G", 0, 1, false);
    QCOMPARE(outer.getSubParameterNameList("G"), (QStringList{names[1], names[0]}));
    const QByteArray before = outer.saveToByteArray();
    // There are two subjects, so position 2 is the first one out of range. Comparing all the bytes
    // also shows that the "Missing" prefix did not create a subject.
    outer.swapSubParameterOrder("G", 0, 2, false);
    outer.swapSubParameterOrder("G", -1, 0, false);
    outer.swapSubParameterOrder("Missing", 0, 1, false);
    QCOMPARE(outer.saveToByteArray(), before);
}

// Changing a copy must leave the source untouched at every depth. The source is compared by its
// bytes from before the change, as comparing it with the copy could not reveal a change made to
// both.
void TestDataPack::copiesAreIndependentValues()
{
    const CDataPack original = richPack();
    const QByteArray bytes = original.saveToByteArray();

    CDataPack copy(original);
    QVERIFY(copy == original);
    copy.setParameter("Flow.Gas.Gamma.Value", 1.3, 0.0);
    QCOMPARE(original.saveToByteArray(), bytes);
    QVERIFY(!(copy == original));

    CDataPack assigned;
    assigned.setParameter("Old", 1.0, 0.0);
    assigned = original;
    QVERIFY(assigned == original);
    // Assigning a pack to itself must not clear it before its content is read.
    assigned = assigned;
    QVERIFY(assigned == original);
    CDataPack viaCopyData;
    viaCopyData.copyData(&original);
    QVERIFY(viaCopyData == original);

    // Every subject's parent link names the pack that holds it, also after
    // copies and after the subject list grew.
    CDataPack grown = original;
    for (int i = 0; i < 50; ++i)
        grown.setParameter(QStringLiteral("Extra%1.Deep.K").arg(i), 1.0, 0.0);
    // The lambda calls itself through its captured name, which needs the declared std::function
    // type. Holders are passed by reference because their address is what gets compared; a copy
    // would have another one.
    std::function<void(const CDataPack&)> verifyParents = [&](const CDataPack& holder) {
        for (const CDataPack& s : CPackInspector::subjects(holder)) {
            QCOMPARE(CPackInspector::parentOf(s), &holder);
            verifyParents(s);
        }
    };
    verifyParents(copy);
    verifyParents(grown);
    // A pack that is not inside another has no parent.
    QCOMPARE(CPackInspector::parentOf(original), nullptr);
}

// Loads the bytes of a typed pack into a text mode pack. The content is replaced, while the mode
// belongs to the loading pack and is not taken from the bytes.
void TestDataPack::loadReplacesContentAndKeepsOwnMode()
{
    CDataPack source;
    source.setParameter("Flow.Mach", 0.8, 0.0);
    source.setParameter("Flow.Gas.Gamma", 1.4, 0.0);
    CTransform t;
    t.appendRotation(AXIS_X, 0.5);
    source.setParameter("T", t, CTransform());
    // Equal to its default, so it is not stored. T therefore stays the only transform, and taking
    // the one at position 0 below is right.
    source.setParameter("I", CTransform(), CTransform());

    CTextPack text;
    text.setParameter("Stale", QString("gone"), "");
    QVERIFY(text.loadFromByteArray(source.saveToByteArray(), -1));
    QVERIFY(text.getStringParameterNameList("").isEmpty());
    QVERIFY(CPackInspector::textMode(text));
    // Direct subjects take the loading pack's mode; deeper ones keep theirs.
    const CDataPack& flow = CPackInspector::subjects(text).at(0);
    QVERIFY(CPackInspector::textMode(flow));
    QVERIFY(!CPackInspector::textMode(CPackInspector::subjects(flow).at(0)));
    // QCOMPARE needs both sides to have the same type, hence the cast to the base class.
    QCOMPARE(CPackInspector::parentOf(flow), static_cast<const CDataPack*>(&text));

    // A transform comes back with its derived forms rebuilt from the matrix.
    const CTransform loaded = CPackInspector::transforms(text).at(0);
    QVERIFY(!loaded.m_bIdentity);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(loaded.m_glMatrix[i], t.m_glMatrix[i]);
    QVERIFY(loaded.m_shaderMatrix == t.m_shaderMatrix);
}

// Three numbers make one vector, and a remainder of one or two is dropped. From 1, 2, 3, 4 comes
// one vector, and converting back gives three numbers, so only lengths divisible by three survive
// the way there and back. The 1e300 would not fit into a float.
void TestDataPack::vectorListConversions_data()
{
    QTest::addColumn<QVector<double>>("numbers");
    QTest::addColumn<QVector<DVector3D>>("vectors");
    QTest::addColumn<QVector<double>>("back");
    QTest::newRow("two full triples")
        << QVector<double>{1.5, -2, 3, 0.25, 1e300, -0.0} << QVector<DVector3D>{DVector3D(1.5, -2, 3), DVector3D(0.25, 1e300, -0.0)}
        << QVector<double>{1.5, -2, 3, 0.25, 1e300, -0.0};
    QTest::newRow("one number left over") << QVector<double>{1, 2, 3, 4} << QVector<DVector3D>{DVector3D(1, 2, 3)}
                                          << QVector<double>{1, 2, 3};
    QTest::newRow("two numbers left over") << QVector<double>{7, 8} << QVector<DVector3D>{} << QVector<double>{};
    QTest::newRow("empty") << QVector<double>{} << QVector<DVector3D>{} << QVector<double>{};
}

void TestDataPack::vectorListConversions()
{
    QFETCH(QVector<double>, numbers);
    QFETCH(QVector<DVector3D>, vectors);
    QFETCH(QVector<double>, back);
    const CDataPack pack;
    const QVector<DVector3D> converted = pack.convertToDVector3DList(numbers);
    QCOMPARE(converted, vectors);
    QCOMPARE(pack.convertToDoubleList(converted), back);
    // The pack itself is not read or changed.
    QVERIFY(pack.isEmpty());
}

// Lists of many names are looked up by key: a random run of every kind of
// change keeps lookups, name lists and bytes those of a plain ordered list.
void TestDataPack::longListsFollowEveryChange()
{
    using Entry = QPair<QString, double>;
    // These two lists are the model: after each step the same change is made to them by linear
    // search, and the pack must agree with them in content and order.
    QVector<Entry> leaves;   // the pack's own doubles
    QVector<Entry> subjects; // under "S": subject name, its double "v"
    const auto find = [](const QVector<Entry>& list, const QString& name) {
        for (int i = 0; i < list.size(); ++i)
            if (list[i].first == name)
                return i;
        return -1;
    };
    const auto names = [](const QVector<Entry>& list) {
        QStringList out;
        for (const Entry& e : list)
            out << e.first;
        return out;
    };
    // The fixed seed makes each run go through the same steps, so a failure can be repeated.
    QRandomGenerator random(136);
    CDataPack pack;
    for (int step = 0; step < 4000; ++step) {
        // Eighty possible names over 4000 steps make sets hit existing names often, so overwriting
        // and removing occur as well as appending.
        const QString name = QString::number(random.bounded(80));
        // About one value in three is 0.0, the default, and so acts as a removal. The others lie
        // between 1 and 100 and can never be mistaken for it.
        const double value = random.bounded(3) == 0 ? 0.0 : 1.0 + random.bounded(100);
        // Splits 0 to 99 into shares per kind of change: 35 in 100 for own values, 40 for values
        // in subjects, 10 for clearing one subject, and small shares for the rest.
        const int op = int(random.bounded(100));
        if (op < 35) {
            pack.setParameter(name, value, 0.0);
            const int i = find(leaves, name);
            if (value == 0.0 && i >= 0)
                leaves.removeAt(i);
            else if (value != 0.0 && i >= 0)
                leaves[i].second = value;
            else if (value != 0.0)
                leaves.append({name, value});
        } else if (op < 75) {
            // The subject holds nothing but "v", so setting that to 0.0 empties the subject and it
            // must vanish from the list, as the model does.
            pack.setParameter(QStringLiteral("S.%1.v").arg(name), value, 0.0);
            const int i = find(subjects, name);
            if (value == 0.0 && i >= 0)
                subjects.removeAt(i);
            else if (value != 0.0 && i >= 0)
                subjects[i].second = value;
            else if (value != 0.0)
                subjects.append({name, value});
        } else if (op < 85) {
            pack.clearSubParameter(QStringLiteral("S.%1").arg(name));
            const int i = find(subjects, name);
            if (i >= 0)
                subjects.removeAt(i);
        } else if (op < 89 && !subjects.isEmpty()) {
            // This branch needs a subject to pick from, as bounded(0) gives no valid position;
            // with an empty list control goes on to the renaming branch. Both positions may be the
            // same, which changes nothing.
            const int a = int(random.bounded(subjects.size())), b = int(random.bounded(subjects.size()));
            pack.swapSubParameterOrder(QStringLiteral("S"), a, b, false);
            std::swap(subjects[a], subjects[b]);
        } else if (op < 92) {
            const QString to = QString::number(random.bounded(80));
            pack.swapSubParameter(QStringLiteral("S.%1").arg(name), QStringLiteral("S.%1").arg(to));
            const int i = find(subjects, name);
            // The subject is renamed in its place only if it exists and the new name is free.
            // Otherwise, also when both names are the same, nothing changes.
            if (i >= 0 && find(subjects, to) < 0)
                subjects[i].first = to;
        } else if (op < 94) {
            // The offset is -1, 0 or 1 and is added to all names at once, so they stay distinct.
            // Repeated shifts can carry them outside 0 to 79, even below zero.
            const int offset = int(random.bounded(3)) - 1;
            pack.applySubParameterOffset(QStringLiteral("S.*"), offset);
            for (Entry& e : subjects)
                e.first = QString::number(e.first.toInt() + offset);
        } else if (op < 96) {
            // Goes through the byte form and back, so later steps work on a pack whose lookups
            // were built from loaded data.
            CDataPack loaded;
            QVERIFY(loaded.loadFromByteArray(pack.saveToByteArray(), 1.0));
            pack = loaded;
        } else if (op < 98) {
            const CDataPack copy(pack);
            pack = copy;
        } else if (op < 99) {
            // The moved-from pack is assigned to right away, so it must still be able to take new
            // content.
            CDataPack moved(std::move(pack));
            pack = moved;
        } else if (random.bounded(10) == 0) {
            pack.clearSubParameter(QStringLiteral("S.*"));
            subjects.clear();
        }
        // Lookups of names present and absent, and the order.
        for (int n = -1; n < 81; ++n) {
            const QString probe = QString::number(n);
            const int i = find(leaves, probe);
            QCOMPARE(pack.getParameterDouble(probe, 0.0), i >= 0 ? leaves[i].second : 0.0);
            const int j = find(subjects, probe);
            QCOMPARE(pack.getParameterDouble(QStringLiteral("S.%1.v").arg(probe), 0.0),
                     j >= 0 ? subjects[j].second : 0.0);
        }
        QCOMPARE(pack.getDoubleParameterNameList(QString()), names(leaves));
        QCOMPARE(pack.getSubParameterNameList(QStringLiteral("S")), names(subjects));
    }
    // A plain list of the same content writes the same bytes.
    CDataPack plain;
    for (const Entry& e : leaves)
        plain.setParameter(e.first, e.second, 0.0);
    for (const Entry& e : subjects)
        plain.setParameter(QStringLiteral("S.%1.v").arg(e.first), e.second, 0.0);
    QCOMPARE(pack.saveToByteArray(), plain.saveToByteArray());
}

// Bytes may name a value twice: the first one counts, and the second takes
// its place once the first is removed, in a long list as in a short one.
void TestDataPack::longListsWithLoadedDuplicates()
{
    // The same checks on a short and a long list, so that both ways of looking up names are
    // covered.
    for (const int count : {8, 40}) {
        CDataPack pack;
        for (int n = 0; n < count; ++n) {
            // Names are padded to two digits so that all have the same length. The value is the
            // number plus one: k02 holds 3 and k05 holds 6, which tells later which of the two was
            // found.
            pack.setParameter(QStringLiteral("k%1").arg(n, 2, 10, QLatin1Char('0')), double(n + 1), 0.0);
            pack.setParameter(QStringLiteral("S.s%1.v").arg(n, 2, 10, QLatin1Char('0')), double(n + 1), 0.0);
        }
        // "k05" and "s05" renamed "k02" and "s02" in the bytes (same length).
        QByteArray bytes = pack.saveToByteArray();
        // Builds a name the way the pack writes it, with the high byte first; that byte is zero
        // for these Latin characters.
        const auto utf16 = [](const char* text) {
            const QString s = QString::fromLatin1(text);
            QByteArray out;
            for (QChar c : s)
                out.append(char(0)).append(char(c.unicode()));
            return out;
        };
        // Without this check a change of the byte form would make the replacements do nothing, and
        // the rest would test a pack without duplicates. Names of equal length keep the length
        // fields in the bytes valid.
        QVERIFY(bytes.contains(utf16("k05")) && bytes.contains(utf16("s05")));
        bytes.replace(utf16("k05"), utf16("k02"));
        bytes.replace(utf16("s05"), utf16("s02"));
        CDataPack loaded;
        QVERIFY(loaded.loadFromByteArray(bytes, 1.0));
        QCOMPARE(loaded.getParameterDouble(QStringLiteral("k02"), 0.0), 3.0);
        QCOMPARE(loaded.getParameterDouble(QStringLiteral("S.s02.v"), 0.0), 3.0);
        QCOMPARE(loaded.getParameterDouble(QStringLiteral("k05"), 0.0), 0.0);
        // A removal before both shifts them; removing the first shows the second.
        loaded.setParameter(QStringLiteral("k00"), 0.0, 0.0);
        loaded.clearSubParameter(QStringLiteral("S.s00"));
        QCOMPARE(loaded.getParameterDouble(QStringLiteral("k03"), 0.0), 4.0);
        // Takes away only the first k02, with its 3. The entry that was k05 is now the one found
        // and gives 6.
        loaded.setParameter(QStringLiteral("k02"), 0.0, 0.0);
        loaded.clearSubParameter(QStringLiteral("S.s02"));
        QCOMPARE(loaded.getParameterDouble(QStringLiteral("k02"), 0.0), 6.0);
        QCOMPARE(loaded.getParameterDouble(QStringLiteral("S.s02.v"), 0.0), 6.0);
        QCOMPARE(loaded.getDoubleParameterNameList(QString()).count(QStringLiteral("k02")), 1);
        // Appending a name already present keeps the first.
        loaded.setParameter(QStringLiteral("k02"), 9.0, 0.0);
        QCOMPARE(loaded.getParameterDouble(QStringLiteral("k02"), 0.0), 9.0);
        QCOMPARE(loaded.getDoubleParameterNameList(QString()).count(QStringLiteral("k02")), 1);
    }
}

// Supplies main() with an application object that fits the Qt modules in use; the QFont values
// above need a GUI application to exist. The .moc file is included because the Q_OBJECT class is
// declared in a source file, not in a header.
QTEST_MAIN(TestDataPack)
#include "tst_datapack.moc"
