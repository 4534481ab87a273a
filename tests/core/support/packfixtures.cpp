// Test helpers for parameter packs.
#include "support/packfixtures.h"

#include <QColor>
#include <QFont>
#include <QtEndian>

#include <cstring>

namespace {

// Matches the exact type id and allows no conversion. QVariant could turn an int into a double or
// a string, so a convertibility test would let the first branch of an if chain take values meant
// for a later one. The price is strictness: QVariant(5) holds an int and matches neither long long
// nor double.
template <typename T> bool is(const QVariant& v)
{
    return v.userType() == qMetaTypeId<T>();
}

QString hex(double v)
{
    return QString::fromLatin1(hexOfDouble(v));
}

// Components are printed only for the Rgb spec. Any other spec gives just its number, so the
// invalid QColor() becomes "spec0". The 16-bit channels come alpha first: QColor(10, 20, 30, 40)
// stores each 8-bit value times 257 and prints "rgb 10280 2570 5140 7710".
QString colorText(const QColor& c)
{
    if (c.spec() != QColor::Rgb)
        return QStringLiteral("spec%1").arg(int(c.spec()));
    const QRgba64 q = c.rgba64();
    return QStringLiteral("rgb %1 %2 %3 %4").arg(q.alpha()).arg(q.red()).arg(q.green()).arg(q.blue());
}

// Both sizes are printed because a QFont keeps the unit it was set in: a font sized in points
// reports -1 for pixelSize(), one sized in pixels reports -1 for pointSizeF(). A size of 13 points
// therefore reads "402a000000000000|-1" in the third and fourth fields.
QString fontText(const QFont& f)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(f.family(), f.styleName(), hex(f.pointSizeF()))
        .arg(f.pixelSize())
        .arg(f.weight())
        .arg(f.families().join(QLatin1Char('/')));
}

// Appends to the caller's list, which the recursion shares, so a pack's own entries come before
// those of its subjects. The tables are visited in a fixed order; moving a loop changes every dump
// that has entries in the tables concerned, and with it any text compared against.
void dumpInto(const CDataPack& pack, const QString& path, QStringList& lines)
{
    // The four-argument arg() fills all markers in one pass, so a name or value that itself
    // contains "%1" is left as it is. Chained single arg() calls would substitute into it.
    auto add = [&](const char* type, const QString& name, const QVariant& v) {
        lines << QStringLiteral("%1\t%2\t%3\t%4").arg(path, QLatin1String(type), name, valueText(v));
    };
    for (const QString& n : pack.getStringParameterNameList(QString()))
        add("string", n, pack.getParameterString(n, QString()));
    for (const QString& n : pack.getDoubleParameterNameList(QString()))
        add("double", n, pack.getParameterDouble(n, 0.0));
    // The variant has to hold a long long here, since valueText has no branch for int and would
    // abort the test.
    for (const QString& n : pack.getIntParameterNameList(QString()))
        add("int", n, pack.getParameterInt(n, 0));
    for (const QString& n : pack.getBoolParameterNameList(QString()))
        add("bool", n, pack.getParameterBool(n, false));
    for (const QString& n : pack.getQPointParameterNameList(QString()))
        add("point", n, pack.getParameterQPoint(n, QPoint()));
    for (const QString& n : pack.getQPointFParameterNameList(QString()))
        add("pointf", n, pack.getParameterQPointF(n, QPointF()));
    for (const QString& n : pack.getColorParameterNameList(QString()))
        add("color", n, pack.getParameterColor(n, QColor()));
    for (const QString& n : pack.getFontParameterNameList(QString()))
        add("font", n, pack.getParameterFont(n, QFont()));
    // Types without a QVariant constructor of their own go through fromValue, which keeps the type
    // id that valueText tests for.
    for (const QString& n : pack.getIntListParameterNameList(QString()))
        add("intlist", n, QVariant::fromValue(pack.getParameterIntList(n, {})));
    for (const QString& n : pack.getStringListParameterNameList(QString()))
        add("stringlist", n, pack.getParameterStringList(n, {}));
    for (const QString& n : pack.getIVector3DParameterNameList(QString()))
        add("ivector3d", n, QVariant::fromValue(pack.getParameterIVector3D(n, IVector3D())));
    for (const QString& n : pack.getDVector3DParameterNameList(QString()))
        add("dvector3d", n, QVariant::fromValue(pack.getParameterDVector3D(n, DVector3D())));
    for (const QString& n : pack.getMatrix4x4ParameterNameList(QString()))
        add("matrix", n, QVariant::fromValue(pack.getParameterMatrix4x4(n, DMatrix4x4())));
    for (const QString& n : pack.getTransformParameterNameList(QString()))
        add("transform", n, QVariant::fromValue(pack.getParameterTransform(n, CTransform())));
    // The name list and the subject list are read in parallel: name i must belong to subject i.
    // With "." as path, a first subject named Flow gets the path "./0:Flow", and its own first
    // subject continues from there.
    const QStringList subjects = pack.getSubParameterNameList(QString());
    for (int i = 0; i < subjects.size(); ++i) {
        // Subjects are addressed by position: names may repeat or be empty.
        const QString sub = QStringLiteral("%1/%2:%3").arg(path).arg(i).arg(subjects[i]);
        // The subject gets a line of its own before its contents, so one that holds no entries
        // still shows in the dump.
        lines << QStringLiteral("%1\tsubject").arg(sub);
        dumpInto(CPackInspector::subjects(pack)[i], sub, lines);
    }
}

} // namespace

// Copies the bits with memcpy, as reading a double through an integer pointer is undefined
// behaviour. QByteArray::number drops leading zeros, so the text is padded to 16 digits: 0.0 gives
// "0" and then sixteen zeros, 1.0 gives "3ff0000000000000". Values that compare equal can differ
// here, as -0.0 gives "8000000000000000".
QByteArray hexOfDouble(double v)
{
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return QByteArray::number(bits, 16).rightJustified(16, '0');
}

// The type of value alone picks the overload; def is converted to that type without a check, and
// becomes a default-constructed value when QVariant cannot convert it. Integers must be passed as
// long long: a variant made from a plain int reaches qFatal, which ends the whole test program.
void setVariant(CDataPack& pack, const QString& key, const QVariant& value, const QVariant& def)
{
    if (is<QString>(value))
        pack.setParameter(key, value.toString(), def.toString());
    else if (is<double>(value))
        pack.setParameter(key, value.toDouble(), def.toDouble());
    else if (is<long long>(value))
        pack.setParameter(key, value.toLongLong(), def.toLongLong());
    else if (is<bool>(value))
        pack.setParameter(key, value.toBool(), def.toBool());
    else if (is<QPoint>(value))
        pack.setParameter(key, value.toPoint(), def.toPoint());
    else if (is<QPointF>(value))
        pack.setParameter(key, value.toPointF(), def.toPointF());
    else if (is<QColor>(value))
        pack.setParameter(key, value.value<QColor>(), def.value<QColor>());
    else if (is<QFont>(value))
        pack.setParameter(key, value.value<QFont>(), def.value<QFont>());
    else if (is<QStringList>(value))
        pack.setParameter(key, value.toStringList(), def.toStringList());
    else if (is<QVector<long long>>(value))
        pack.setParameter(key, value.value<QVector<long long>>(), def.value<QVector<long long>>());
    else if (is<IVector3D>(value))
        pack.setParameter(key, value.value<IVector3D>(), def.value<IVector3D>());
    else if (is<DVector3D>(value))
        pack.setParameter(key, value.value<DVector3D>(), def.value<DVector3D>());
    else if (is<DMatrix4x4>(value))
        pack.setParameter(key, value.value<DMatrix4x4>(), def.value<DMatrix4x4>());
    else if (is<CTransform>(value))
        pack.setParameter(key, value.value<CTransform>(), def.value<CTransform>());
    else if (is<QVector<IVector3D>>(value))
        pack.setParameter(key, value.value<QVector<IVector3D>>(), def.value<QVector<IVector3D>>());
    else
        qFatal("setVariant: unhandled type %s", value.typeName());
}

// Here def picks the getter, so it must carry the exact type wanted even when its value does not
// matter: QVariant(0LL) reads an integer, QVariant(0) aborts. The result is a variant of the
// getter's return type, ready for valueText.
QVariant getVariant(const CDataPack& pack, const QString& key, const QVariant& def)
{
    if (is<QString>(def))
        return pack.getParameterString(key, def.toString());
    if (is<double>(def))
        return pack.getParameterDouble(key, def.toDouble());
    if (is<long long>(def))
        return pack.getParameterInt(key, def.toLongLong());
    if (is<bool>(def))
        return pack.getParameterBool(key, def.toBool());
    if (is<QPoint>(def))
        return pack.getParameterQPoint(key, def.toPoint());
    if (is<QPointF>(def))
        return pack.getParameterQPointF(key, def.toPointF());
    if (is<QColor>(def))
        return pack.getParameterColor(key, def.value<QColor>());
    if (is<QFont>(def))
        return pack.getParameterFont(key, def.value<QFont>());
    if (is<QStringList>(def))
        return pack.getParameterStringList(key, def.toStringList());
    if (is<QVector<long long>>(def))
        return QVariant::fromValue(pack.getParameterIntList(key, def.value<QVector<long long>>()));
    if (is<IVector3D>(def))
        return QVariant::fromValue(pack.getParameterIVector3D(key, def.value<IVector3D>()));
    if (is<DVector3D>(def))
        return QVariant::fromValue(pack.getParameterDVector3D(key, def.value<DVector3D>()));
    if (is<DMatrix4x4>(def))
        return QVariant::fromValue(pack.getParameterMatrix4x4(key, def.value<DMatrix4x4>()));
    if (is<CTransform>(def))
        return QVariant::fromValue(pack.getParameterTransform(key, def.value<CTransform>()));
    if (is<QVector<IVector3D>>(def))
        return QVariant::fromValue(pack.getParameterIVector3DList(key, def.value<QVector<IVector3D>>()));
    // setVariant has no branch for this type, so a list of doubles can be read through these
    // helpers but has to be put into the pack by other means.
    if (is<QVector<double>>(def))
        return QVariant::fromValue(pack.getParameterDoubleList(key, def.value<QVector<double>>()));
    qFatal("getVariant: unhandled type %s", def.typeName());
    // Not reached, because qFatal does not return.
    return QVariant();
}

// Only the sample's type is looked at, never its value, so a default-constructed value will do.
// The sample needs the same exact types as setVariant.
QStringList namesOfType(const CDataPack& pack, const QVariant& sample, const QString& prefix)
{
    if (is<QString>(sample)) return pack.getStringParameterNameList(prefix);
    if (is<double>(sample)) return pack.getDoubleParameterNameList(prefix);
    if (is<long long>(sample)) return pack.getIntParameterNameList(prefix);
    if (is<bool>(sample)) return pack.getBoolParameterNameList(prefix);
    if (is<QPoint>(sample)) return pack.getQPointParameterNameList(prefix);
    if (is<QPointF>(sample)) return pack.getQPointFParameterNameList(prefix);
    if (is<QColor>(sample)) return pack.getColorParameterNameList(prefix);
    if (is<QFont>(sample)) return pack.getFontParameterNameList(prefix);
    if (is<QStringList>(sample)) return pack.getStringListParameterNameList(prefix);
    // Lists of IVector3D have no name list of their own: their names are looked up among the
    // integer lists. For the same reason dumpInto has no separate loop for them.
    if (is<QVector<long long>>(sample) || is<QVector<IVector3D>>(sample))
        return pack.getIntListParameterNameList(prefix);
    if (is<IVector3D>(sample)) return pack.getIVector3DParameterNameList(prefix);
    if (is<DVector3D>(sample)) return pack.getDVector3DParameterNameList(prefix);
    if (is<DMatrix4x4>(sample)) return pack.getMatrix4x4ParameterNameList(prefix);
    if (is<CTransform>(sample)) return pack.getTransformParameterNameList(prefix);
    qFatal("namesOfType: unhandled type %s", sample.typeName());
    return {};
}

// A new value type needs a branch here as well as in setVariant, getVariant, namesOfType and
// dumpInto; without it the qFatal at the end stops the test instead of printing something vague.
QString valueText(const QVariant& v)
{
    auto join = [](const QStringList& parts) { return parts.join(QLatin1Char(',')); };
    // Null and empty strings are told apart: null prints <null> without quotes, empty prints ''. A
    // string whose text really is <null> prints with quotes, so the two cannot be confused.
    if (is<QString>(v))
        return v.toString().isNull() ? QStringLiteral("<null>") : QStringLiteral("'%1'").arg(v.toString());
    if (is<double>(v))
        return hex(v.toDouble());
    if (is<long long>(v))
        return QString::number(v.toLongLong());
    if (is<bool>(v))
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (is<QPoint>(v))
        return QStringLiteral("%1,%2").arg(v.toPoint().x()).arg(v.toPoint().y());
    if (is<QPointF>(v))
        return QStringLiteral("%1,%2").arg(hex(v.toPointF().x()), hex(v.toPointF().y()));
    if (is<QColor>(v))
        return colorText(v.value<QColor>());
    if (is<QFont>(v))
        return fontText(v.value<QFont>());
    // The quotes make empty items visible: an empty list prints [], a list with one empty string
    // prints ['']. Unlike a single string, a null item is not marked and also prints ''.
    if (is<QStringList>(v)) {
        QStringList quoted;
        for (const QString& s : v.toStringList())
            quoted << QStringLiteral("'%1'").arg(s);
        return QStringLiteral("[%1]").arg(join(quoted));
    }
    if (is<QVector<long long>>(v)) {
        QStringList parts;
        for (long long n : v.value<QVector<long long>>())
            parts << QString::number(n);
        return QStringLiteral("[%1]").arg(join(parts));
    }
    if (is<QVector<double>>(v)) {
        QStringList parts;
        for (double d : v.value<QVector<double>>())
            parts << hex(d);
        return QStringLiteral("[%1]").arg(join(parts));
    }
    if (is<IVector3D>(v)) {
        const IVector3D i = v.value<IVector3D>();
        return QStringLiteral("%1,%2,%3").arg(i.x).arg(i.y).arg(i.z);
    }
    // Each vector is put in parentheses, so {(1,2,3)} prints [(1,2,3)] and differs from the plain
    // integer list [1,2,3].
    if (is<QVector<IVector3D>>(v)) {
        QStringList parts;
        for (const IVector3D& i : v.value<QVector<IVector3D>>())
            parts << QStringLiteral("(%1,%2,%3)").arg(i.x).arg(i.y).arg(i.z);
        return QStringLiteral("[%1]").arg(join(parts));
    }
    if (is<DVector3D>(v)) {
        const DVector3D d = v.value<DVector3D>();
        return QStringLiteral("%1,%2,%3").arg(hex(d.x), hex(d.y), hex(d.z));
    }
    // A transform is reduced to its m_matrix, so it prints the same text as an equal plain matrix;
    // in a dump the type column keeps them apart. The elements follow the storage order of m, each
    // as 16 hex digits.
    if (is<DMatrix4x4>(v) || is<CTransform>(v)) {
        const DMatrix4x4 m = is<CTransform>(v) ? v.value<CTransform>().m_matrix : v.value<DMatrix4x4>();
        QStringList parts;
        for (double d : m.m)
            parts << hex(d);
        return join(parts);
    }
    qFatal("valueText: unhandled type %s", v.typeName());
    return QString();
}

// The root path is ".", and every subject path grows from it. The last line ends in a newline too,
// and an empty pack gives a single newline.
QString dumpPack(const CDataPack& pack)
{
    QStringList lines;
    dumpInto(pack, QStringLiteral("."), lines);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The values are picked so that a lossy or mixed-up path through the pack shows in valueText.
// Changing, adding or reordering entries can change the dump of this pack.
CDataPack richPack()
{
    CDataPack p;
    // The text holds UTF-8 sequences of two, three and four bytes; the last one takes a surrogate
    // pair in a QString.
    p.setParameter("Title", QString::fromUtf8("Fl\xc3\xbc" "gel \xe2\x82\xac \xf0\x9d\x84\x9e"), "");
    p.setParameter("Empty", QString(""), "x");
    p.setParameter("Mach", 0.8, 0.0);
    // The negative number closest to zero, a denormal with the bits 8000000000000001. Rounding it
    // to zero would lose the final 1.
    p.setParameter("Tiny", -4.9e-324, 0.0);
    // This is -(2^53 + 1), which a double cannot hold: a detour through double would end in 992
    // instead of 993.
    p.setParameter("Ident", -9007199254740993LL, 0LL);
    p.setParameter("On", true, false);
    // The value is false and the default true, so getting the default back in place of the stored
    // value is noticed.
    p.setParameter("Off", false, true);
    p.setParameter("Span", QPoint(-3, 70000), QPoint());
    p.setParameter("Reach", QPointF(0.1, -2.5e300), QPointF());
    p.setParameter("Colour", QColor(10, 20, 30, 40), QColor());
    QFont font(QStringLiteral("Xfamily"), 13);
    font.setStyleName(QStringLiteral("Xstyle"));
    font.setFamilies({QStringLiteral("Xfirst"), QStringLiteral("Xsecond")});
    font.setWeight(QFont::Bold);
    p.setParameter("Font", font, QFont());
    // 3000000000 is above 2147483647, so cutting items to 32 bits would change it.
    p.setParameter("IdList", QVector<long long>{1, -2, 3000000000LL}, QVector<long long>());
    p.setParameter("Names", QStringList{"SL1", "", QString::fromUtf8("\xc3\xa9t\xc3\xa9")}, QStringList());
    p.setParameter("Index", IVector3D(1, -2, 3), IVector3D());
    p.setParameter("Point", DVector3D(0.5, -1e-10, 1e10), DVector3D());
    DMatrix4x4 m;
    m.Rotate(0.3, DVector3D(1, 2, 3));
    m.Translate(DVector3D(4, 5, 6));
    p.setParameter("Matrix", m, DMatrix4x4());
    CTransform t;
    t.appendScale(2.0, DVector3D(1, 1, 1));
    p.setParameter("Transform", t, CTransform());
    // Mach also exists at the top level with 0.8, so a lookup that ignored the subject would
    // return the wrong number.
    p.setParameter("Flow.Mach", 0.3, 0.0);
    p.setParameter("Flow.Gas.Name", QString("air"), "");
    p.setParameter("Flow.Gas.Gamma.Value", 1.4, 0.0);
    p.setParameter("Flow.Gas.Gamma.Cells", IVector3D(7, 8, 9), IVector3D());
    // Two sibling subjects hold the same entry name with different values, 4 and 5, which shows
    // when one is taken for the other.
    p.setParameter("BC.1.Type", 4LL, 0LL);
    p.setParameter("BC.2.Type", 5LL, 0LL);
    // Edge cases for splitting at dots: here nothing stands before the dot, and in the next name
    // nothing follows it.
    p.setParameter(".Hidden", QString("dot"), "");
    p.setParameter("Trail.", 2.0, 0.0);
    return p;
}
