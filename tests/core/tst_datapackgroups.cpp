// Group operations of parameter packs: clamping with the "*" wildcard,
// clearing, renumbering and renaming subjects, and copying sub-packs.
#include "support/packfixtures.h"

#include <QtTest>

#include <limits>

namespace {

// Picks the clampParameter overload from the type of def, so one table can drive them all. min and
// max are converted to that type; a def of a type not listed aborts the run instead of passing
// untested.
void clampVariant(CDataPack& pack, const QString& key, const QVariant& min, const QVariant& max,
                  const QVariant& def)
{
    const int type = def.userType();
    if (type == qMetaTypeId<double>())
        pack.clampParameter(key, min.toDouble(), max.toDouble(), def.toDouble());
    else if (type == qMetaTypeId<long long>())
        pack.clampParameter(key, min.toLongLong(), max.toLongLong(), def.toLongLong());
    else if (type == qMetaTypeId<QPoint>())
        pack.clampParameter(key, min.toPoint(), max.toPoint(), def.toPoint());
    else if (type == qMetaTypeId<QPointF>())
        pack.clampParameter(key, min.toPointF(), max.toPointF(), def.toPointF());
    else if (type == qMetaTypeId<IVector3D>())
        pack.clampParameter(key, min.value<IVector3D>(), max.value<IVector3D>(), def.value<IVector3D>());
    else if (type == qMetaTypeId<DVector3D>())
        pack.clampParameter(key, min.value<DVector3D>(), max.value<DVector3D>(), def.value<DVector3D>());
    else
        qFatal("clampVariant: unhandled type");
}

// Makes the variant hold exactly long long. A plain literal such as 40 would make it an int, for
// which clampVariant has no branch.
QVariant ll(long long v)
{
    return QVariant::fromValue(v);
}

QVariant iv(long long x, long long y, long long z)
{
    return QVariant::fromValue(IVector3D(x, y, z));
}

QVariant dv(double x, double y, double z)
{
    return QVariant::fromValue(DVector3D(x, y, z));
}

// Clamping treats 999999 as "no value set" and not as a number above the maximum. The integer and
// point rows write the same number out.
const double kUnset = 999999;

} // namespace

// Each test builds its own packs, so the tests share no state and can run in any order or alone.
class TestDataPackGroups : public QObject
{
    Q_OBJECT

private slots:
    void clampOneKey_data();
    void clampOneKey();
    void clampWildcards();
    void clampInTextMode();
    void clearSubjects();
    void offsetSubjectIds();
    void renameSubjectPaths();
    void copySubPacks();
};

void TestDataPackGroups::clampOneKey_data()
{
    QTest::addColumn<QVariant>("stored"); // invalid: the key is absent
    QTest::addColumn<QVariant>("storedDefault");
    QTest::addColumn<QVariant>("min");
    QTest::addColumn<QVariant>("max");
    QTest::addColumn<QVariant>("def");
    QTest::addColumn<QVariant>("expected"); // invalid: the key is absent afterwards

    auto row = [](const char* name, const QVariant& stored, const QVariant& storedDefault, const QVariant& min,
                  const QVariant& max, const QVariant& def, const QVariant& expected) {
        QTest::newRow(name) << stored << storedDefault << min << max << def << expected;
    };
    // An invalid variant, which the first and last columns use for "no such key".
    const QVariant none;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    row("int above max", ll(55), ll(0), ll(1), ll(40), ll(1), ll(40));
    // 0 is raised to 1, which equals the default, so the entry goes. The stored default of -5
    // differs from 0, so that setting the value does not already drop it.
    row("int clamped onto its default is removed", ll(0), ll(-5), ll(1), ll(40), ll(1), none);
    // 5 needs no clamping, so nothing is written and the entry stays, although writing the default
    // 5 would have removed it.
    row("int inside range kept although equal to default", ll(5), ll(0), ll(1), ll(40), ll(5), ll(5));
    row("int unset marker left alone", ll(999999), ll(0), ll(1), ll(40), ll(1), ll(999999));
    // With the limits crossed, 0 is first raised to 10 and then lowered to 5. Applying the maximum
    // first would give 10.
    row("int min above max gives max", ll(0), ll(-1), ll(10), ll(5), ll(1), ll(5));
    row("int absent stays absent", none, ll(0), ll(1), ll(40), ll(1), none);
    row("double above max", 2.0, 0.0, 0.0, 1.0, 0.5, 1.0);
    row("double inside untouched", 0.3, 0.0, 0.0, 1.0, 0.5, 0.3);
    row("double unset marker left alone", kUnset, 0.0, 0.0, 1.0, 0.5, kUnset);
    row("double NaN written back unchanged", nan, 0.0, 0.0, 1.0, 0.5, nan);
    // Each coordinate is judged by itself: 5 comes down to 3 while the unset one stays, so the
    // point as a whole is neither skipped nor fully clamped.
    row("point with one unset coordinate", QPoint(5, 999999), QPoint(), QPoint(1, 1), QPoint(3, 3), QPoint(),
        QPoint(3, 999999));
    // (0, 9) becomes (1, 3), exactly the default, and is removed like a single number.
    row("point clamped onto its default is removed", QPoint(0, 9), QPoint(), QPoint(1, 1), QPoint(3, 3),
        QPoint(1, 3), none);
    row("point absent stays absent", none, QPoint(), QPoint(1, 1), QPoint(3, 3), QPoint(), none);
    row("pointF both sides", QPointF(5.5, -1), QPointF(), QPointF(0, 0), QPointF(1, 1), QPointF(),
        QPointF(1, 0));
    row("pointF absent stays absent", none, QPointF(), QPointF(0, 0), QPointF(1, 1), QPointF(), none);
    // x is unset and takes 7 from the default, y falls from 50 to 40 and z rises from 0 to 1,
    // giving (7, 40, 1). The dvector3d row below differs: there an unset component stays unset.
    row("ivector3d unset component takes the default's", iv(999999, 50, 0), iv(0, 0, 0), iv(1, 1, 1),
        iv(40, 40, 40), iv(7, 1, 40), iv(7, 40, 1));
    // The absent key reads as its default (1, 1, 40), which lies inside the range; writing that
    // back stores nothing.
    row("ivector3d absent writes its default: nothing", none, iv(0, 0, 0), iv(1, 1, 1), iv(40, 40, 40),
        iv(1, 1, 40), none);
    // 2 becomes 1 and -3 becomes 0, while the unset x keeps its marker.
    row("dvector3d with one unset component", dv(kUnset, 2, -3), dv(0, 0, 0), dv(0, 0, 0), dv(1, 1, 1),
        dv(0, 0, 0), dv(kUnset, 1, 0));
}

void TestDataPackGroups::clampOneKey()
{
    QFETCH(QVariant, stored);
    QFETCH(QVariant, storedDefault);
    QFETCH(QVariant, min);
    QFETCH(QVariant, max);
    QFETCH(QVariant, def);
    QFETCH(QVariant, expected);

    // A trailing dot in the key must make no difference, so each row runs with both spellings.
    for (const QString key : {QStringLiteral("G.K"), QStringLiteral("G.K.")}) {
        CDataPack pack;
        pack.setParameter("G.Other", 1.0, 0.0); // keeps the subject alive
        if (stored.isValid())
            setVariant(pack, "G.K", stored, storedDefault);
        clampVariant(pack, key, min, max, def);
        // Looks in the list of names, because a getter returns the default for an absent key and
        // so cannot tell it from a stored value that equals the default.
        QCOMPARE(namesOfType(pack, def, "G").contains("K"), expected.isValid());
        // Compared as text, which also works for the NaN row: NaN is unequal to itself, so
        // comparing the numbers would fail.
        if (expected.isValid())
            QCOMPARE(valueText(getVariant(pack, "G.K", def)), valueText(expected));
        QCOMPARE(pack.getParameterDouble("G.Other", 0.0), 1.0);
    }
}

void TestDataPackGroups::clampWildcards()
{
    // A zone keeps its boundary ranges inside the block.
    CDataPack zone;
    // Set with default -1, so the 0 is really stored and the clamp has something to find.
    zone.setParameter("BC.1.IStart", 0LL, -1LL);
    zone.setParameter("BC.2.IStart", 55LL, -1LL);
    zone.setParameter("BC.3.IEnd", 9LL, -1LL);
    // In BC.1 the 0 becomes 1, the default, and the key disappears; in BC.2 the 55 becomes 40;
    // BC.3 has no IStart and must not gain one.
    zone.clampParameter("BC.*.IStart", 1LL, 40LL, 1LL);
    QVERIFY(!zone.getIntParameterNameList("BC.1").contains("IStart"));
    QCOMPARE(zone.getParameterInt("BC.2.IStart", -1), 40LL);
    QVERIFY(!zone.getIntParameterNameList("BC.3").contains("IStart"));
    QCOMPARE(zone.getParameterInt("BC.3.IEnd", -1), 9LL);

    // "*" last: every int key of that level, none of its subjects.
    CDataPack pack;
    pack.setParameter("A", 50LL, 0LL);
    pack.setParameter("B", -50LL, 0LL);
    pack.setParameter("D", 50.0, 0.0);
    pack.setParameter("S.A", 50LL, 0LL);
    pack.setParameter("T.A", -50LL, 0LL);
    // Copied before the first clamp, so both patterns start from the same values.
    CDataPack levels = pack;
    // The long long arguments select the integer keys, so the double D stays at 50 although it
    // exceeds the maximum.
    pack.clampParameter("*", -10LL, 10LL, 0LL);
    QCOMPARE(pack.getParameterInt("A", 0), 10LL);
    QCOMPARE(pack.getParameterInt("B", 0), -10LL);
    QCOMPARE(pack.getParameterDouble("D", 0), 50.0);
    QCOMPARE(pack.getParameterInt("S.A", 0), 50LL);

    // "*.*": the same one level down, in every subject.
    levels.clampParameter("*.*", -10LL, 10LL, 0LL);
    QCOMPARE(levels.getParameterInt("A", 0), 50LL);
    QCOMPARE(levels.getParameterInt("S.A", 0), 10LL);
    QCOMPARE(levels.getParameterInt("T.A", 0), -10LL);

    // "*A" is an ordinary name.
    levels.clampParameter("*A", -1LL, 1LL, 0LL);
    // A is still 50 from the start, so a pattern that matched it would show here as 1.
    QCOMPARE(levels.getParameterInt("A", 0), 50LL);
}

void TestDataPackGroups::clampInTextMode()
{
    CTextPack pack;
    // The pack holds the number as the text "50", which is why the results are read with the
    // string getter.
    pack.setParameter("G.N", 50LL, 0LL);
    pack.clampParameter("G.*", 0LL, 10LL, 0LL); // no typed keys to find
    QCOMPARE(pack.getParameterString("G.N", ""), QString("50"));
    pack.clampParameter("G.N", 0LL, 10LL, 0LL); // a named key goes through its text
    QCOMPARE(pack.getParameterString("G.N", ""), QString("10"));
}

void TestDataPackGroups::clearSubjects()
{
    CDataPack pack;
    pack.setParameter("Color", QString("table entry"), "");
    // The text "Color" and the subject "Color" exist side by side, so the clears below show that
    // only the subject is affected.
    pack.setParameter("Color.Back", QColor(Qt::red), QColor());
    pack.setParameter("BC.1.Type", 1LL, 0LL);
    pack.setParameter("BC.2.Type", 2LL, 0LL);
    const QByteArray before = pack.saveToByteArray();

    // Clearing a path that does not exist must also not create the subjects along it; the byte
    // comparison would reveal them.
    pack.clearSubParameter("BC.7");
    pack.clearSubParameter("Nothing.1");
    QCOMPARE(pack.saveToByteArray(), before);

    // Removes the subjects 1 and 2 but leaves BC itself in place, now empty.
    pack.clearSubParameter("BC.*");
    QCOMPARE(pack.getSubParameterNameList(""), (QStringList{"Color", "BC"}));
    QVERIFY(pack.getSubParameterNameList("BC").isEmpty());

    // The trailing dot is accepted here too and names the subject Color itself.
    pack.clearSubParameter("Color.");
    QCOMPARE(pack.getSubParameterNameList(""), QStringList{"BC"});
    QCOMPARE(pack.getParameterString("Color", ""), QString("table entry"));

    pack.clearSubParameter("*");
    QVERIFY(pack.getSubParameterNameList("").isEmpty());
    QCOMPARE(pack.getParameterString("Color", ""), QString("table entry"));
}

void TestDataPackGroups::offsetSubjectIds()
{
    CDataPack pack;
    for (const char* holder : {"S1", "S2"})
        for (const char* id : {"1", "2", "x", "-3"})
            pack.setParameter(QStringLiteral("Subject.%1.%2.K").arg(holder, id), 1.0, 0.0);
    // 1, 2 and -3 become 11, 12 and 7, while "x" is no number and keeps its name. Only the level
    // of the last "*" is renumbered, so S1 and S2 stay as they are.
    pack.applySubParameterOffset("Subject.*.*", 10);
    QCOMPARE(pack.getSubParameterNameList("Subject.S1"), (QStringList{"11", "12", "x", "7"}));
    QCOMPARE(pack.getSubParameterNameList("Subject.S2"), (QStringList{"11", "12", "x", "7"}));
    QCOMPARE(pack.getSubParameterNameList("Subject"), (QStringList{"S1", "S2"}));

    // Each subject is renamed once, by position, even when names collide.
    CDataPack chain;
    chain.setParameter("1.K", 1.0, 0.0);
    chain.setParameter("2.K", 2.0, 0.0);
    // The subject 1 becomes 2 while the old 2 becomes 3. Renaming by name instead would find the
    // new 2 again and move it on to 3.
    chain.applySubParameterOffset("*", 1);
    QCOMPARE(chain.getSubParameterNameList(""), (QStringList{"2", "3"}));
    // The 1.0 shows that the contents moved along with the name.
    QCOMPARE(chain.getParameterDouble("2.K", 0), 1.0);

    CDataPack single;
    single.setParameter("5.K", 5.0, 0.0);
    single.setParameter("7.K", 7.0, 0.0);
    // The target name 7 is already taken; the offset neither merges the two subjects nor drops
    // one, and a lookup by name then finds the earlier.
    single.applySubParameterOffset("5", 2);
    QCOMPARE(single.getSubParameterNameList(""), (QStringList{"7", "7"}));
    QCOMPARE(single.getParameterDouble("7.K", 0), 5.0); // the first of the two
}

void TestDataPackGroups::renameSubjectPaths()
{
    CDataPack pack;
    pack.setParameter("Zone.0.Name", QString("a"), "");
    pack.setParameter("Zone.1.Name", QString("b"), "");

    // Swap two subjects through a free temporary name.
    pack.swapSubParameter("Zone.0", "Zone.2");
    pack.swapSubParameter("Zone.1", "Zone.0");
    pack.swapSubParameter("Zone.2", "Zone.1");
    // Only the names change, not the positions: the first subject, once 0, is now called 1.
    QCOMPARE(pack.getSubParameterNameList("Zone"), (QStringList{"1", "0"}));
    QCOMPARE(pack.getParameterString("Zone.0.Name", ""), QString("b"));
    QCOMPARE(pack.getParameterString("Zone.1.Name", ""), QString("a"));

    const QByteArray before = pack.saveToByteArray();
    pack.swapSubParameter("Zone.0", "Zone.1");        // target taken
    pack.swapSubParameter("Zone.0", "Other");         // segment counts differ
    pack.swapSubParameter("Missing.0", "Missing.1");  // no such subject
    QCOMPARE(pack.saveToByteArray(), before);
    pack.setParameter("Flat", 1.0, 0.0);
    // Taken again after Flat was added, so that the comparison covers the refused rename alone.
    const QByteArray withFlat = pack.saveToByteArray();
    pack.swapSubParameter("Flat", "Renamed");         // a table entry, no subject
    QCOMPARE(pack.saveToByteArray(), withFlat);

    // Both levels renamed where the keys differ.
    pack.swapSubParameter("Zone.1", "Body.9");
    QCOMPARE(pack.getSubParameterNameList(""), QStringList{"Body"});
    QCOMPARE(pack.getParameterString("Body.9.Name", ""), QString("a"));
}

void TestDataPackGroups::copySubPacks()
{
    CDataPack holder;
    QVERIFY(holder.getDataPack("Missing").isEmpty());

    // Even an empty pack creates its subject, so the holder stops being empty although it has no
    // values.
    holder.setDataPack("Empty", CDataPack());
    QVERIFY(!holder.isEmpty()); // any subject counts
    QCOMPARE(holder.getSubParameterNameList(""), QStringList{"Empty"});

    CTextPack inner;
    inner.setParameter("X", 2LL, 0LL);
    CDataPack target;
    // Outer does not exist yet and is created on the way to Inner.
    target.setDataPack("Outer.Inner", inner);
    QCOMPARE(target.getSubParameterNameList(""), QStringList{"Outer"});
    const CDataPack back = target.getDataPack("Outer.Inner");
    QVERIFY(back == inner);
    // Text mode belongs to the inserted pack and survives being stored and taken out again, even
    // though target itself is not a text pack.
    QVERIFY(CPackInspector::textMode(back));
    // Inner's parent must be the Outer that lives inside target. A pointer carried over from the
    // inserted pack, or to an intermediate copy, would fail this address comparison.
    QCOMPARE(CPackInspector::parentOf(CPackInspector::subjects(CPackInspector::subjects(target)[0])[0]),
             &CPackInspector::subjects(target)[0]);

    const CDataPack outer = target.getDataPack("Outer");
    QVERIFY(outer.getStringParameterNameList("").isEmpty());
    QCOMPARE(outer.getSubParameterNameList(""), QStringList{"Inner"});
    QCOMPARE(outer.getParameterString("Inner.X", ""), QString("2"));

    // Replacing a subject by a pack taken from the same holder.
    target.setParameter("Outer.Y", 3.0, 0.0);
    // The new content is read from the subtree it is written into. Outer.Inner ends up holding Y
    // and the former Inner, so X moves one level deeper to Outer.Inner.Inner.X and must not be
    // lost when the old Inner is replaced.
    target.setDataPack("Outer.Inner", target.getDataPack("Outer"));
    QCOMPARE(target.getParameterDouble("Outer.Inner.Y", 0), 3.0);
    QCOMPARE(target.getParameterString("Outer.Inner.Inner.X", ""), QString("2"));
    // "*" is an ordinary name here.
    target.setDataPack("*", inner);
    // Outer is still there and a second subject called "*" follows it, so the name was not
    // expanded to the existing subjects as in the group operations.
    QCOMPARE(target.getSubParameterNameList(""), (QStringList{"Outer", "*"}));
}

QTEST_MAIN(TestDataPackGroups)
#include "tst_datapackgroups.moc"
