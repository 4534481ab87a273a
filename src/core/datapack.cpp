// CDataPack: keyed, typed, nested parameter store (its byte form: datapackbytes.cpp).
#include "core/datapack.h"
#include "core/internal/datapackbytes.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

using DataPackBytes::normalized;

// The clamp functions read a parameter with this number as the default, and getting it back tells
// them that the parameter is not set. A stored value equal to it reads as unset too and is left
// alone.
const double kUnset = 999999.0;
const long long kUnsetInt = 999999;
const QString kWildcard = QStringLiteral("*");


// The key rule: first segment, and everything after the first ".".
struct Key
{
    // Only the first dot splits: "a.b.c" gives first "a" and rest "b.c", and the subject "a" then
    // splits "b.c" in its turn. A key without a dot leaves rest empty, which tells the callers
    // that this pack itself holds the value.
    explicit Key(const QString& key)
    {
        const int dot = key.indexOf(QLatin1Char('.'));
        if (dot < 0) {
            first = key;
        } else {
            first = key.left(dot);
            rest = key.mid(dot + 1);
        }
    }
    QString first;
    QString rest;
};

// Ten significant digits are kept, so one third becomes "0.3333333333" and a text-mode pack reads
// back that rounded number, not the exact double that was set.
QString numberText(double v)
{
    return QString::number(v, 'g', 10);
}

// Empty parts are dropped before anyone counts them: "1,,2" gives two parts and passes as a point,
// while an empty text gives an empty list.
QStringList splitComma(const QString& text)
{
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// On false, out holds the numbers read before the first bad part, so callers must discard it. An
// empty list of parts succeeds with an empty out.
bool parseLongLongs(const QStringList& parts, QVector<long long>& out)
{
    out.clear();
    out.reserve(parts.size());
    for (const QString& p : parts) {
        bool ok = false;
        const long long v = p.toLongLong(&ok, 10);
        if (!ok)
            return false;
        out.append(v);
    }
    return true;
}

// Works like parseLongLongs: one bad part fails the whole list and leaves out half filled.
bool parseDoubles(const QStringList& parts, QVector<double>& out)
{
    out.clear();
    out.reserve(parts.size());
    for (const QString& p : parts) {
        bool ok = false;
        const double v = p.toDouble(&ok);
        if (!ok)
            return false;
        out.append(v);
    }
    return true;
}

// Two nonzero numbers are compared relative to the smaller one, and a zero on either side switches
// to an absolute limit, since nothing is relatively close to zero. So 1 and 1 + 5e-13 are equal
// (0.5 <= 1), and so are 0 and 1e-13, but 1e-13 and 2e-13 differ (0.1 against 1e-13).
bool fuzzyCoordinate(double a, double b)
{
    if (a != 0.0 && b != 0.0)
        return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= 1e-12;
}

// Per value type: equality, and the text form a text-mode pack keeps.
// parse() returning false means "use the default".
template <typename T> struct Kind;

// Strings need no text form: setTyped and getTyped leave them out of the text-mode conversion,
// which itself ends in a string set or get.
template <> struct Kind<QString>
{
    static bool equal(const QString& a, const QString& b) { return a == b; }
};

// Differs from the other types in text mode: a value equal to its default is kept as the text
// "Default" while the default's text is empty, so the entry stays in the pack. "Default" does not
// parse as a number, so a later read returns whatever default that reader passes.
template <> struct Kind<double>
{
    static bool equal(double a, double b) { return a == b; }
    static QString text(double v) { return numberText(v); }
    static QString textWhenEqual(double) { return QStringLiteral("Default"); }
    static QString defaultText(double) { return QString(QLatin1String("")); }
    static bool parse(const QString& t, double& out)
    {
        bool ok = false;
        out = t.toDouble(&ok);
        return ok;
    }
};

// A value equal to its default becomes the empty text, which is also the default's text, so the
// string set removes the entry. Several types below do the same.
template <> struct Kind<long long>
{
    static bool equal(long long a, long long b) { return a == b; }
    static QString text(long long v) { return QString::number(v); }
    static QString textWhenEqual(long long) { return QString(QLatin1String("")); }
    static QString defaultText(long long) { return QString(QLatin1String("")); }
    static bool parse(const QString& t, long long& out)
    {
        bool ok = false;
        out = t.toLongLong(&ok, 10);
        return ok;
    }
};

// Only the numbers 0 and 1 are accepted. Any other text, such as "true" or "2", fails to parse and
// the reader gets its default.
template <> struct Kind<bool>
{
    static bool equal(bool a, bool b) { return a == b; }
    static QString text(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
    static QString textWhenEqual(bool) { return QString(QLatin1String("")); }
    static QString defaultText(bool) { return QString(QLatin1String("")); }
    static bool parse(const QString& t, bool& out)
    {
        long long v = 0;
        if (!Kind<long long>::parse(t, v) || (v != 0 && v != 1))
            return false;
        out = v == 1;
        return true;
    }
};

// parse() writes out before it knows whether both numbers were good, so out is meaningful only
// when it returns true.
template <> struct Kind<QPoint>
{
    static bool equal(const QPoint& a, const QPoint& b) { return a == b; }
    static QString text(const QPoint& v) { return QStringLiteral("%1,%2").arg(v.x()).arg(v.y()); }
    static QString textWhenEqual(const QPoint&) { return QString(QLatin1String("")); }
    static QString defaultText(const QPoint&) { return QString(QLatin1String("")); }
    static bool parse(const QString& t, QPoint& out)
    {
        const QStringList parts = splitComma(t);
        if (parts.size() != 2)
            return false;
        bool okx = false, oky = false;
        out = QPoint(parts[0].toInt(&okx, 10), parts[1].toInt(&oky, 10));
        return okx && oky;
    }
};

template <> struct Kind<QPointF>
{
    // Equality here decides whether a value is stored at all: a point within the tolerance of
    // fuzzyCoordinate from its default counts as the default, and setting it removes the entry.
    static bool equal(const QPointF& a, const QPointF& b)
    {
        return fuzzyCoordinate(a.x(), b.x()) && fuzzyCoordinate(a.y(), b.y());
    }
    static QString text(const QPointF& v)
    {
        return QStringLiteral("%1,%2").arg(numberText(v.x()), numberText(v.y()));
    }
    static QString textWhenEqual(const QPointF&) { return QString(QLatin1String("")); }
    static QString defaultText(const QPointF&) { return QString(QLatin1String("")); }
    static bool parse(const QString& t, QPointF& out)
    {
        QVector<double> v;
        if (!parseDoubles(splitComma(t), v) || v.size() != 2)
            return false;
        out = QPointF(v[0], v[1]);
        return true;
    }
};

template <> struct Kind<QColor>
{
    static bool equal(const QColor& a, const QColor& b) { return a == b; }
    // name() gives the "#rrggbb" form, so the text of a colour carries its red, green and blue
    // only.
    static QString text(const QColor& v) { return v.name(); }
    static QString textWhenEqual(const QColor&) { return QString(QLatin1String("")); }
    static QString defaultText(const QColor&) { return QString(QLatin1String("")); }
    // A text that names no colour gives an invalid colour, not the default.
    static bool parse(const QString& t, QColor& out)
    {
        out = QColor();
        out.setNamedColor(t);
        return true;
    }
};

template <> struct Kind<QFont>
{
    static bool equal(const QFont& a, const QFont& b) { return a == b; }
    static QString text(const QFont& v) { return v.toString(); }
    static QString textWhenEqual(const QFont&) { return QString(QLatin1String("")); }
    static QString defaultText(const QFont&) { return QString(QLatin1String("")); }
    static bool parse(const QString& t, QFont& out)
    {
        // The font is read into a local one first, so a text that fromString() refuses leaves out
        // unchanged.
        QFont f;
        if (!f.fromString(t))
            return false;
        out = f;
        return true;
    }
};

// The value and the default are written by the same text(), whether they are equal or not. Equal
// lists therefore give equal texts, which is what makes the string set drop the entry.
template <> struct Kind<QStringList>
{
    static bool equal(const QStringList& a, const QStringList& b) { return a == b; }
    static QString text(const QStringList& v) { return normalized(v.join(QLatin1Char(','))); }
    static QString textWhenEqual(const QStringList& v) { return text(v); }
    static QString defaultText(const QStringList& v) { return text(v); }
    static bool parse(const QString& t, QStringList& out)
    {
        out = splitComma(t);
        return true;
    }
};

// As for string lists, the default is given as its own text: with the default {1,2}, setting {1,2}
// compares "1,2" with "1,2" and removes the entry, while {1,2,3} is kept as "1,2,3".
template <> struct Kind<QVector<long long>>
{
    static bool equal(const QVector<long long>& a, const QVector<long long>& b) { return a == b; }
    static QString text(const QVector<long long>& v)
    {
        QStringList parts;
        parts.reserve(v.size());
        for (long long n : v)
            parts << QString::number(n);
        return normalized(parts.join(QLatin1Char(',')));
    }
    static QString textWhenEqual(const QVector<long long>& v) { return text(v); }
    static QString defaultText(const QVector<long long>& v) { return text(v); }
    static bool parse(const QString& t, QVector<long long>& out) { return parseLongLongs(splitComma(t), out); }
};

template <> struct Kind<IVector3D>
{
    static bool equal(const IVector3D& a, const IVector3D& b) { return a == b; }
    static QString text(const IVector3D& v) { return QStringLiteral("%1,%2,%3").arg(v.x).arg(v.y).arg(v.z); }
    static QString textWhenEqual(const IVector3D&) { return QString(QLatin1String("")); }
    static QString defaultText(const IVector3D&) { return QString(QLatin1String("")); }
    static bool parse(const QString& t, IVector3D& out)
    {
        // Parsed into a list first, so that a text with fewer or more than three numbers, or a bad
        // one among them, leaves out as it was.
        QVector<long long> v;
        if (!parseLongLongs(splitComma(t), v) || v.size() != 3)
            return false;
        out = IVector3D(v[0], v[1], v[2]);
        return true;
    }
};

template <> struct Kind<DVector3D>
{
    static bool equal(const DVector3D& a, const DVector3D& b) { return a == b; }
    static QString text(const DVector3D& v)
    {
        return QStringLiteral("%1,%2,%3").arg(numberText(v.x), numberText(v.y), numberText(v.z));
    }
    static QString textWhenEqual(const DVector3D&) { return QString(QLatin1String("")); }
    static QString defaultText(const DVector3D&) { return QString(QLatin1String("")); }
    static bool parse(const QString& t, DVector3D& out)
    {
        QStringList parts = splitComma(t);
        // Texts separated by spaces are accepted too: "1 2 3" has one part when split at commas,
        // so it is split again at spaces. Only then must there be exactly three parts.
        if (parts.size() != 3)
            parts = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVector<double> v;
        if (parts.size() != 3 || !parseDoubles(parts, v))
            return false;
        out = DVector3D(v[0], v[1], v[2]);
        return true;
    }
};

// Sixteen numbers row by row, as DMatrix4x4::toQString writes them.
template <> struct Kind<DMatrix4x4>
{
    static bool equal(const DMatrix4x4& a, const DMatrix4x4& b) { return a == b; }
    static QString text(const DMatrix4x4& v) { return v.toQString(); }
    static QString textWhenEqual(const DMatrix4x4&) { return QString(QLatin1String("")); }
    static QString defaultText(const DMatrix4x4&) { return QString(QLatin1String("")); }
    static bool parse(const QString& t, DMatrix4x4& out)
    {
        QVector<double> v;
        // All sixteen numbers must have been read before the first is copied, so a short or
        // damaged text never leaves a matrix half replaced.
        if (!parseDoubles(splitComma(t), v) || v.size() != 16)
            return false;
        std::copy(v.constBegin(), v.constEnd(), out.m);
        return true;
    }
};

// Only the matrix counts in a comparison; the forms derived from it are ignored. No text form is
// needed, because a text-mode pack is given the matrix in place of the transform.
template <> struct Kind<CTransform>
{
    static bool equal(const CTransform& a, const CTransform& b) { return a.m_matrix == b.m_matrix; }
};

} // namespace

// ---- Table access per value type ---------------------------------------------

#define ORVEL_PACK_TABLE(TYPE, INDEX, NAMES, VALUES)                                                 \
    template <> struct CDataPack::Table<TYPE>                                                        \
    {                                                                                                \
        static constexpr int index = INDEX;                                                          \
        static QStringList& names(CDataPack& p) { return p.NAMES; }                                  \
        static const QStringList& names(const CDataPack& p) { return p.NAMES; }                      \
        static QVector<TYPE>& values(CDataPack& p) { return p.VALUES; }                              \
        static const QVector<TYPE>& values(const CDataPack& p) { return p.VALUES; }                  \
        static void assign(TYPE& stored, const TYPE& value) { stored = value; }                      \
    };

// Table<T> links a value type to its pair of lists, where names[i] belongs to values[i], and to
// its slot in m_nameIndex. Strings are written out by hand because their values are kept in a
// QStringList, not in the QVector the macro declares.
template <> struct CDataPack::Table<QString>
{
    static constexpr int index = 0;
    static QStringList& names(CDataPack& p) { return p.m_stringNameList; }
    static const QStringList& names(const CDataPack& p) { return p.m_stringNameList; }
    static QStringList& values(CDataPack& p) { return p.m_stringValueList; }
    static const QStringList& values(const CDataPack& p) { return p.m_stringValueList; }
    static void assign(QString& stored, const QString& value) { stored = value; }
};
// The second argument is the slot in m_nameIndex. It must differ for each type and match the
// type's position in reindexAllNames(), whatever the order of these lines: the string list stands
// after the vectors here but has slot 9.
ORVEL_PACK_TABLE(double, 1, m_doubleNameList, m_doubleValueList)
ORVEL_PACK_TABLE(long long, 2, m_intNameList, m_intValueList)
ORVEL_PACK_TABLE(bool, 3, m_boolNameList, m_boolValueList)
ORVEL_PACK_TABLE(QPoint, 4, m_pointNameList, m_pointValueList)
ORVEL_PACK_TABLE(QPointF, 5, m_pointFNameList, m_pointFValueList)
ORVEL_PACK_TABLE(QColor, 6, m_colorNameList, m_colorValueList)
ORVEL_PACK_TABLE(QFont, 7, m_fontNameList, m_fontValueList)
ORVEL_PACK_TABLE(QVector<long long>, 8, m_intListNameList, m_intListValueList)
ORVEL_PACK_TABLE(IVector3D, 10, m_iVector3DNameList, m_iVector3DValueList)
ORVEL_PACK_TABLE(DVector3D, 11, m_dVector3DNameList, m_dVector3DValueList)
ORVEL_PACK_TABLE(QStringList, 9, m_stringListNameList, m_stringListValueList)
ORVEL_PACK_TABLE(DMatrix4x4, 12, m_matrixNameList, m_matrixValueList)

template <> struct CDataPack::Table<CTransform>
{
    // Slot 13 is the position of the transform names in reindexAllNames(); the names of the
    // subjects follow it there.
    static constexpr int index = 13;
    static QStringList& names(CDataPack& p) { return p.m_transformNameList; }
    static const QStringList& names(const CDataPack& p) { return p.m_transformNameList; }
    static QVector<CTransform>& values(CDataPack& p) { return p.m_transformValueList; }
    static const QVector<CTransform>& values(const CDataPack& p) { return p.m_transformValueList; }
    // An overwrite takes only the matrix and rebuilds the derived forms.
    static void assign(CTransform& stored, const CTransform& value) { stored.setMatrix(value.m_matrix); }
};

#undef ORVEL_PACK_TABLE

// ---- Construction, copying, comparison ---------------------------------------

CDataPack::CDataPack() = default;

// The copy takes over the parent pointer of the other pack without being entered in that parent's
// subjects. The name index can be copied as it is, because it holds positions in name lists that
// are copied along with it. Subjects still point at the old pack after the copy and are turned to
// this one in the body; each subject copied into a list of its own does the same for the level
// below.
CDataPack::CDataPack(const CDataPack& other)
    : m_bTextMode(other.m_bTextMode),
      m_pParentPack(other.getParentPack()),
      m_stringNameList(other.m_stringNameList),
      m_stringValueList(other.m_stringValueList),
      m_doubleNameList(other.m_doubleNameList),
      m_doubleValueList(other.m_doubleValueList),
      m_intNameList(other.m_intNameList),
      m_intValueList(other.m_intValueList),
      m_boolNameList(other.m_boolNameList),
      m_boolValueList(other.m_boolValueList),
      m_pointNameList(other.m_pointNameList),
      m_pointValueList(other.m_pointValueList),
      m_pointFNameList(other.m_pointFNameList),
      m_pointFValueList(other.m_pointFValueList),
      m_colorNameList(other.m_colorNameList),
      m_colorValueList(other.m_colorValueList),
      m_fontNameList(other.m_fontNameList),
      m_fontValueList(other.m_fontValueList),
      m_intListNameList(other.m_intListNameList),
      m_intListValueList(other.m_intListValueList),
      m_iVector3DNameList(other.m_iVector3DNameList),
      m_iVector3DValueList(other.m_iVector3DValueList),
      m_dVector3DNameList(other.m_dVector3DNameList),
      m_dVector3DValueList(other.m_dVector3DValueList),
      m_stringListNameList(other.m_stringListNameList),
      m_stringListValueList(other.m_stringListValueList),
      m_matrixNameList(other.m_matrixNameList),
      m_matrixValueList(other.m_matrixValueList),
      m_transformNameList(other.m_transformNameList),
      m_transformValueList(other.m_transformValueList),
      m_subjectNameList(other.m_subjectNameList),
      m_subjectList(other.m_subjectList),
      m_bParameterChanged(other.m_bParameterChanged),
      m_keptByteForm(other.m_keptByteForm),
      m_nameIndex(other.m_nameIndex)
{
    // Only a pack with subjects gives them this one as their parent (which
    // makes the list its own).
    if (!m_subjectList.isEmpty())
        for (CDataPack& s : m_subjectList)
            s.setParentPack(this);
}

// Moving hands over the list's storage, so the subjects normally stay at their addresses and the
// levels below them still point at the right packs. Only the direct subjects, whose parent was the
// moved pack, must be given the new address.
CDataPack::CDataPack(CDataPack&& other) noexcept
    : m_bTextMode(other.m_bTextMode),
      m_pParentPack(other.m_pParentPack),
      m_stringNameList(std::move(other.m_stringNameList)),
      m_stringValueList(std::move(other.m_stringValueList)),
      m_doubleNameList(std::move(other.m_doubleNameList)),
      m_doubleValueList(std::move(other.m_doubleValueList)),
      m_intNameList(std::move(other.m_intNameList)),
      m_intValueList(std::move(other.m_intValueList)),
      m_boolNameList(std::move(other.m_boolNameList)),
      m_boolValueList(std::move(other.m_boolValueList)),
      m_pointNameList(std::move(other.m_pointNameList)),
      m_pointValueList(std::move(other.m_pointValueList)),
      m_pointFNameList(std::move(other.m_pointFNameList)),
      m_pointFValueList(std::move(other.m_pointFValueList)),
      m_colorNameList(std::move(other.m_colorNameList)),
      m_colorValueList(std::move(other.m_colorValueList)),
      m_fontNameList(std::move(other.m_fontNameList)),
      m_fontValueList(std::move(other.m_fontValueList)),
      m_intListNameList(std::move(other.m_intListNameList)),
      m_intListValueList(std::move(other.m_intListValueList)),
      m_iVector3DNameList(std::move(other.m_iVector3DNameList)),
      m_iVector3DValueList(std::move(other.m_iVector3DValueList)),
      m_dVector3DNameList(std::move(other.m_dVector3DNameList)),
      m_dVector3DValueList(std::move(other.m_dVector3DValueList)),
      m_stringListNameList(std::move(other.m_stringListNameList)),
      m_stringListValueList(std::move(other.m_stringListValueList)),
      m_matrixNameList(std::move(other.m_matrixNameList)),
      m_matrixValueList(std::move(other.m_matrixValueList)),
      m_transformNameList(std::move(other.m_transformNameList)),
      m_transformValueList(std::move(other.m_transformValueList)),
      m_subjectNameList(std::move(other.m_subjectNameList)),
      m_subjectList(std::move(other.m_subjectList)),
      m_bParameterChanged(other.m_bParameterChanged),
      m_keptByteForm(std::move(other.m_keptByteForm)),
      m_nameIndex(std::move(other.m_nameIndex))
{
    for (CDataPack& s : m_subjectList)
        s.m_pParentPack = this;
}

CDataPack& CDataPack::operator=(const CDataPack& other)
{
    if (this == &other)
        return *this;
    // 'other' may live inside this pack's subjects: take everything from it
    // before the old subjects are released.
    const unsigned char textMode = other.m_bTextMode;
    // The parent is taken from the other pack as well. Code that assigns into an element of
    // m_subjectList therefore calls setParentPack(this) on it afterwards, as setDataPack() and
    // swapSubParameterOrder() do.
    CDataPack* parent = other.getParentPack();
    const bool changed = other.m_bParameterChanged;
    // Past this call 'other' may no longer exist, so the mode, the parent and the flag were read
    // above and are used from the locals below.
    copyContent(other);
    m_bTextMode = textMode;
    m_pParentPack = parent;
    // The copied subjects name 'other', or the pack it was copied from, as their parent until this
    // loop makes them this pack's own.
    for (CDataPack& s : m_subjectList)
        s.setParentPack(this);
    m_bParameterChanged = changed;
    return *this;
}

// The parent is only pointed at, not owned. The subjects are held by value and go with their list.
CDataPack::~CDataPack()
{
    m_pParentPack = nullptr;
}

// Copies the tables, the subjects, the kept byte form and the name index. The text mode, the
// parent and the changed flag are left to operator=.
void CDataPack::copyContent(const CDataPack& other)
{
    // Hold the subjects first: assigning the tables never frees 'other', but
    // replacing m_subjectList may.
    const QStringList subjectNames = other.m_subjectNameList;
    const QVector<CDataPack> subjects = other.m_subjectList;
    // These two are held for the same reason as the subjects: they are stored only after
    // m_subjectList has been replaced, when 'other' may be gone.
    const QByteArray kept = other.m_keptByteForm;
    const std::array<QHash<QString, int>, 15> nameIndex = other.m_nameIndex;
    m_stringNameList = other.m_stringNameList;
    m_stringValueList = other.m_stringValueList;
    m_doubleNameList = other.m_doubleNameList;
    m_doubleValueList = other.m_doubleValueList;
    m_intNameList = other.m_intNameList;
    m_intValueList = other.m_intValueList;
    m_boolNameList = other.m_boolNameList;
    m_boolValueList = other.m_boolValueList;
    m_pointNameList = other.m_pointNameList;
    m_pointValueList = other.m_pointValueList;
    m_pointFNameList = other.m_pointFNameList;
    m_pointFValueList = other.m_pointFValueList;
    m_colorNameList = other.m_colorNameList;
    m_colorValueList = other.m_colorValueList;
    m_fontNameList = other.m_fontNameList;
    m_fontValueList = other.m_fontValueList;
    m_intListNameList = other.m_intListNameList;
    m_intListValueList = other.m_intListValueList;
    m_iVector3DNameList = other.m_iVector3DNameList;
    m_iVector3DValueList = other.m_iVector3DValueList;
    m_dVector3DNameList = other.m_dVector3DNameList;
    m_dVector3DValueList = other.m_dVector3DValueList;
    m_stringListNameList = other.m_stringListNameList;
    m_stringListValueList = other.m_stringListValueList;
    m_matrixNameList = other.m_matrixNameList;
    m_matrixValueList = other.m_matrixValueList;
    m_transformNameList = other.m_transformNameList;
    m_transformValueList = other.m_transformValueList;
    m_subjectNameList = subjectNames;
    // This may destroy 'other', as when a pack is assigned from one of its own subjects. Nothing
    // below may read from it; only the locals are used.
    m_subjectList = subjects;
    m_keptByteForm = kept;
    m_nameIndex = nameIndex;
}

// A null pointer leaves this pack as it is; it does not clear it.
void CDataPack::copyData(const CDataPack* other)
{
    if (other)
        *this = *other;
}

// Two packs are equal when their byte forms are. What the byte form does not hold makes no
// difference, and each comparison needs the byte forms of both packs.
bool CDataPack::operator==(const CDataPack& other) const
{
    return saveToByteArray() == other.saveToByteArray();
}

// Looks at the name lists alone. A subject counts as content even when it is empty itself, so a
// pack is empty only after clearEmptySubject() or a like call has taken such subjects out.
bool CDataPack::isEmpty() const
{
    return m_stringNameList.isEmpty() && m_doubleNameList.isEmpty() && m_intNameList.isEmpty() &&
           m_boolNameList.isEmpty() && m_pointNameList.isEmpty() && m_pointFNameList.isEmpty() &&
           m_colorNameList.isEmpty() && m_fontNameList.isEmpty() && m_intListNameList.isEmpty() &&
           m_stringListNameList.isEmpty() && m_iVector3DNameList.isEmpty() &&
           m_dVector3DNameList.isEmpty() && m_matrixNameList.isEmpty() && m_transformNameList.isEmpty() &&
           m_subjectNameList.isEmpty();
}

void CDataPack::setParentPack(CDataPack* parent)
{
    m_pParentPack = parent;
}

CDataPack* CDataPack::getParentPack() const
{
    return m_pParentPack;
}

// ---- Subjects -------------------------------------------------------------------

int CDataPack::findName(int index, const QStringList& names, const QString& name) const
{
    // Short lists have no map and are searched one by one. A map that is not empty must cover
    // every name of its list, because a name missing from it is reported as absent without a look
    // at the list. Both ways give the first position of a name that occurs twice.
    const QHash<QString, int>& map = m_nameIndex[size_t(index)];
    if (map.isEmpty())
        return names.indexOf(name);
    return map.value(name, -1);
}

// To be called after the name has been appended, as the last entry is taken to be the new one.
// Nothing is indexed until the list grows past kIndexedSize; the append that crosses this limit
// builds the map for the whole list.
void CDataPack::nameAppended(int index, const QStringList& names)
{
    QHash<QString, int>& map = m_nameIndex[size_t(index)];
    if (map.isEmpty()) {
        if (names.size() > kIndexedSize)
            reindexNames(index, names);
        return;
    }
    const int position = names.size() - 1;
    // A name already in the map keeps its first position, as indexOf() would find it.
    if (!map.contains(names[position]))
        map.insert(names[position], position);
}

// To be called after the name has left the list, with the position it had there. In a mapped list
// a, b, c the removal of b at 1 moves c from 2 to 1 and leaves a at 0. Without this step the later
// names would lead to their neighbours' values.
void CDataPack::nameRemoved(int index, const QStringList& names, int position, const QString& removed)
{
    QHash<QString, int>& map = m_nameIndex[size_t(index)];
    if (map.isEmpty())
        return;
    // A list that has shrunk to the limit goes back to the plain search, so its map is emptied as
    // a whole instead of being corrected.
    if (names.size() <= kIndexedSize) {
        map.clear();
        return;
    }
    const auto it = map.find(removed);
    // False when a later occurrence of a doubled name was removed. The map then already points at
    // the first one, which must stay.
    const bool wasFirst = it != map.end() && it.value() == position;
    if (wasFirst)
        map.erase(it);
    // When the last name was removed, position equals the new size and no entry lies behind it, so
    // the walk over the map is spared.
    if (position < names.size())
        for (auto i = map.begin(); i != map.end(); ++i)
            if (i.value() > position)
                --i.value();
    // A name loaded twice: its next occurrence becomes the first.
    if (wasFirst) {
        // The removed name was its first occurrence, so the search can start at its old place. The
        // position found is already the one after the removal, which is why it is entered only
        // after the others have been moved down.
        const int next = names.indexOf(removed, position);
        if (next >= 0)
            map.insert(removed, next);
    }
}

void CDataPack::reindexNames(int index, const QStringList& names)
{
    QHash<QString, int>& map = m_nameIndex[size_t(index)];
    map.clear();
    if (names.size() <= kIndexedSize)
        return;
    map.reserve(names.size());
    // Goes backwards so that the first occurrence is entered last and wins: for a, b, a the name a
    // gets 2 and then 0.
    for (int i = names.size() - 1; i >= 0; --i)
        map.insert(names[i], i);
}

void CDataPack::reindexAllNames()
{
    // The order is the contract with Table<T>::index: entry i must be the name list of the type
    // with index i, and the subjects come last. A new value type needs its place here as well as a
    // table.
    const QStringList* lists[15] = {&m_stringNameList,    &m_doubleNameList,     &m_intNameList,
                                    &m_boolNameList,      &m_pointNameList,      &m_pointFNameList,
                                    &m_colorNameList,     &m_fontNameList,       &m_intListNameList,
                                    &m_stringListNameList, &m_iVector3DNameList, &m_dVector3DNameList,
                                    &m_matrixNameList,    &m_transformNameList,  &m_subjectNameList};
    for (int i = 0; i < 15; ++i)
        reindexNames(i, *lists[i]);
}

int CDataPack::findSubject(const QString& name) const
{
    return findName(kSubjectIndex, m_subjectNameList, name);
}

// Appends without looking for a subject of the same name, so the callers in this class call
// findSubject() first. The new pack takes over the text mode, so that values set through it are
// stored in the same form as its parent's.
long long CDataPack::addSubject(QString name)
{
    forgetByteForm();
    CDataPack subject;
    subject.m_bTextMode = m_bTextMode;
    m_subjectNameList.append(normalized(name));
    m_subjectList.append(std::move(subject));
    nameAppended(kSubjectIndex, m_subjectNameList);
    m_subjectList.last().setParentPack(this);
    return m_subjectList.size() - 1;
}

// Removes the subject at the index only if it holds nothing; a bad index or a subject in use
// changes nothing. The indices of all later subjects drop by one, so an index held across this
// call may be stale.
void CDataPack::clearEmptySubject(long long index)
{
    if (index < 0 || index >= m_subjectList.size())
        return;
    if (!m_subjectList[int(index)].isEmpty())
        return;
    forgetByteForm();
    // The name is kept while it is taken out, because nameRemoved() needs it after the list no
    // longer has it.
    const QString removed = m_subjectNameList.takeAt(int(index));
    m_subjectList.remove(int(index));
    nameRemoved(kSubjectIndex, m_subjectNameList, int(index), removed);
}

QStringList CDataPack::getSubParameterNameList(QString prefix) const
{
    // The end of the recursion: "a.b" goes to the subject a, then to b, and there the empty rest
    // lists the subjects of b. A segment that does not exist gives an empty list.
    if (prefix.isEmpty())
        return m_subjectNameList;
    const Key k(prefix);
    const int i = findSubject(k.first);
    if (i < 0)
        return QStringList();
    return m_subjectList[i].getSubParameterNameList(k.rest);
}

// Names that are not whole numbers in the range of int are skipped, so the result may be shorter
// than the name list: "1", "x", "12" give 1 and 12.
QVector<long long> CDataPack::getSubParameterIdList(QString prefix) const
{
    QVector<long long> ids;
    for (const QString& name : getSubParameterNameList(prefix)) {
        bool ok = false;
        const int id = name.toInt(&ok, 10);
        if (ok)
            ids.append(id);
    }
    return ids;
}

// The prefix leads to the pack whose subjects at the positions a and b change places. Take "1"
// holding P and "2" holding Q: without keepNames the order becomes "2" with Q, "1" with P, and
// each name still finds its content. With keepNames the names stay put, so "1" now finds Q and "2"
// finds P.
void CDataPack::swapSubParameterOrder(QString prefix, long long a, long long b, bool keepNames)
{
    forgetByteForm();
    if (!prefix.isEmpty()) {
        const Key k(prefix);
        const int i = findSubject(k.first);
        if (i >= 0)
            m_subjectList[i].swapSubParameterOrder(k.rest, a, b, keepNames);
        return;
    }
    const long long n = m_subjectList.size();
    if (a < 0 || b < 0 || a >= n || b >= n)
        return;
    // A full copy is needed, since the next line overwrites the first subject. Assignment also
    // copies the source's parent pointer, so both subjects are given this pack as their parent
    // again.
    const CDataPack held = m_subjectList[int(a)];
    m_subjectList[int(a)] = m_subjectList[int(b)];
    m_subjectList[int(b)] = held;
    m_subjectList[int(a)].setParentPack(this);
    m_subjectList[int(b)].setParentPack(this);
    if (!keepNames && a != b) {
        m_subjectNameList.swapItemsAt(int(a), int(b));
        // Two names have changed places, so the positions in the map no longer hold and it is
        // built anew.
        reindexNames(kSubjectIndex, m_subjectNameList);
    }
}

// Lays the vectors out one after another, so (1,2,3) and (4,5,6) become 1,2,3,4,5,6. Vector lists
// have no table of their own and are stored in this form as integer lists.
QVector<long long> CDataPack::convertToIntList(QVector<IVector3D> list) const
{
    QVector<long long> out;
    out.reserve(list.size() * 3);
    for (const IVector3D& v : list)
        out << v.x << v.y << v.z;
    return out;
}

// Takes whole triples only: seven numbers give two vectors, and the seventh is dropped.
QVector<IVector3D> CDataPack::convertToIVector3DList(QVector<long long> list) const
{
    QVector<IVector3D> out;
    out.reserve(list.size() / 3);
    for (int i = 0; i + 2 < list.size(); i += 3)
        out.append(IVector3D(list[i], list[i + 1], list[i + 2]));
    return out;
}

// As for integer triples, one or two numbers left over at the end are dropped.
QVector<DVector3D> CDataPack::convertToDVector3DList(QVector<double> list) const
{
    QVector<DVector3D> out;
    out.reserve(list.size() / 3);
    for (int i = 0; i + 2 < list.size(); i += 3)
        out.append(DVector3D(list[i], list[i + 1], list[i + 2]));
    return out;
}

QVector<double> CDataPack::convertToDoubleList(QVector<DVector3D> list) const
{
    QVector<double> out;
    out.reserve(list.size() * 3);
    for (const DVector3D& v : list)
        out << v.x << v.y << v.z;
    return out;
}

QString CDataPack::getSubParameterString(QString group, QString name, QString def) const
{
    // Both names go into a single arg() call, so a "%2" inside the group is not taken for the
    // second place. The group may hold dots itself and then leads through several subjects.
    return getParameterString(QStringLiteral("%1.%2").arg(group, name), def);
}

long long CDataPack::getSubParameterInt(QString group, QString name, long long def) const
{
    return getParameterInt(QStringLiteral("%1.%2").arg(group, name), def);
}

bool CDataPack::getSubParameterBool(QString group, QString name, bool def) const
{
    return getParameterBool(QStringLiteral("%1.%2").arg(group, name), def);
}

double CDataPack::getSubParameterDouble(QString group, QString name, double def) const
{
    return getParameterDouble(QStringLiteral("%1.%2").arg(group, name), def);
}

void CDataPack::setSubParameter(QString group, QString name, bool value, bool def)
{
    setParameter(QStringLiteral("%1.%2").arg(group, name), value, def);
}

void CDataPack::setSubParameter(QString group, QString name, long long value, long long def)
{
    setParameter(QStringLiteral("%1.%2").arg(group, name), value, def);
}

void CDataPack::setSubParameter(QString group, QString name, double value, double def)
{
    setParameter(QStringLiteral("%1.%2").arg(group, name), value, def);
}

void CDataPack::setSubParameter(QString group, QString name, QString value, QString def)
{
    setParameter(QStringLiteral("%1.%2").arg(group, name), value, def);
}

// ---- Name lists ---------------------------------------------------------------

template <typename T> QStringList CDataPack::nameList(const QString& prefix) const
{
    // Lists what the table of this type holds. Values set while a pack was in text mode went into
    // the string table, so their names appear among the string parameters instead.
    if (prefix.isEmpty())
        return Table<T>::names(*this);
    const Key k(prefix);
    const int i = findSubject(k.first);
    if (i < 0)
        return QStringList();
    return m_subjectList[i].nameList<T>(k.rest);
}

QStringList CDataPack::getStringParameterNameList(QString prefix) const { return nameList<QString>(prefix); }
QStringList CDataPack::getDoubleParameterNameList(QString prefix) const { return nameList<double>(prefix); }
QStringList CDataPack::getIntParameterNameList(QString prefix) const { return nameList<long long>(prefix); }
QStringList CDataPack::getBoolParameterNameList(QString prefix) const { return nameList<bool>(prefix); }
QStringList CDataPack::getQPointParameterNameList(QString prefix) const { return nameList<QPoint>(prefix); }
QStringList CDataPack::getQPointFParameterNameList(QString prefix) const { return nameList<QPointF>(prefix); }
QStringList CDataPack::getColorParameterNameList(QString prefix) const { return nameList<QColor>(prefix); }
QStringList CDataPack::getFontParameterNameList(QString prefix) const { return nameList<QFont>(prefix); }
QStringList CDataPack::getIntListParameterNameList(QString prefix) const
{
    return nameList<QVector<long long>>(prefix);
}
QStringList CDataPack::getStringListParameterNameList(QString prefix) const
{
    return nameList<QStringList>(prefix);
}
QStringList CDataPack::getIVector3DParameterNameList(QString prefix) const { return nameList<IVector3D>(prefix); }
QStringList CDataPack::getDVector3DParameterNameList(QString prefix) const { return nameList<DVector3D>(prefix); }
QStringList CDataPack::getMatrix4x4ParameterNameList(QString prefix) const { return nameList<DMatrix4x4>(prefix); }
QStringList CDataPack::getTransformParameterNameList(QString prefix) const
{
    return nameList<CTransform>(prefix);
}

// ---- Typed sets and gets --------------------------------------------------------

template <typename T> T CDataPack::getLeaf(const QString& key, const T& def) const
{
    const int i = findName(Table<T>::index, Table<T>::names(*this), key);
    // A name without a value counts as absent, in agreement with setLeaf(), so a value list that
    // is too short is never read past its end.
    if (i < 0 || i >= Table<T>::values(*this).size())
        return def;
    return Table<T>::values(*this)[i];
}

// The pack keeps only what differs from the default. With the default 5, setting 7 adds or
// overwrites the entry, and setting 5 removes it; a later read then gets 5 from the default it
// passes itself. A reader with another default gets that one, so the setter and the getter of a
// parameter should agree on it.
template <typename T> void CDataPack::setLeaf(const QString& key, const T& value, const T& def)
{
    const bool equalsDefault = Kind<T>::equal(value, def);
    // Compares with what a reader using the same default would have got until now, so it must run
    // before the tables change. The flag speaks of the latest set alone: setting the same value
    // again puts it back to false.
    m_bParameterChanged = !Kind<T>::equal(getLeaf<T>(key, def), value);
    QStringList& names = Table<T>::names(*this);
    auto& values = Table<T>::values(*this);
    int i = findName(Table<T>::index, names, key);
    if (i >= values.size()) {
        // A name without a value counts as absent; drop it so that nothing
        // is ever written outside the value list.
        names.removeAt(i);
        nameRemoved(Table<T>::index, names, i, key);
        i = -1;
    }
    if (i < 0) {
        if (!equalsDefault) {
            // The name and the value are appended together, and removed together below, because
            // only their common position ties them to each other. The index is told once the list
            // has its new length.
            names.append(normalized(key));
            values.append(value);
            nameAppended(Table<T>::index, names);
        }
    } else if (equalsDefault) {
        names.removeAt(i);
        values.removeAt(i);
        nameRemoved(Table<T>::index, names, i, key);
    } else {
        // Goes through the table because a transform is not simply overwritten: its derived forms
        // are rebuilt from the new matrix.
        Table<T>::assign(values[i], value);
    }
}

template <typename T> void CDataPack::setTyped(const QString& key, const T& value, const T& def)
{
    // The kept byte form would be out of date after any change below. Each pack on the way to the
    // value passes this line, so all of them drop theirs.
    forgetByteForm();
    if constexpr (!std::is_same<T, QString>::value && !std::is_same<T, CTransform>::value) {
        // In text mode the value is turned into a string and set under the same key: the number
        // 2.5 with the default 1 is stored as "2.5" with the default "". Strings need no
        // conversion, and transforms have been replaced by their matrix in setParameter().
        if (m_bTextMode == 1) {
            const QString text = Kind<T>::equal(value, def) ? Kind<T>::textWhenEqual(value) : Kind<T>::text(value);
            setTyped<QString>(key, text, Kind<T>::defaultText(def));
            // The string set above has already gone down into the subjects and called
            // parameterSet(), so running on would do both twice.
            return;
        }
    }
    const Key k(key);
    if (!k.rest.isEmpty()) {
        // The subject is made when it is missing, even if the value turns out to be its default
        // and nothing is stored in it.
        int i = findSubject(k.first);
        if (i < 0)
            i = int(addSubject(k.first));
        // The subject applies its own mode.
        if constexpr (std::is_same<T, CTransform>::value)
            m_subjectList[i].setParameter(k.rest, value, def);
        else
            m_subjectList[i].setTyped<T>(k.rest, value, def);
        // Takes back a subject that has nothing in it. Setting "a.b" to its default in a pack
        // without a makes a, stores nothing there and removes it here; removing the last parameter
        // of an existing subject ends the same way.
        clearEmptySubject(i);
    } else {
        setLeaf<T>(key, value, def);
    }
    // Called once at each level, from the inside out and with the key as that level sees it: "b"
    // in the subject a, then "a.b" here.
    parameterSet(key);
}

template <typename T> T CDataPack::getTyped(const QString& key, const T& def) const
{
    if constexpr (!std::is_same<T, QString>::value && !std::is_same<T, CTransform>::value) {
        if (m_bTextMode == 1) {
            // Absent and empty texts look the same here, and both give the default.
            const QString text = getParameterString(key, QString(QLatin1String("")));
            T value = def;
            // parse() may have written into value before it failed, so the default itself is
            // returned, not value.
            if (text.isEmpty() || !Kind<T>::parse(text, value))
                return def;
            return value;
        }
    }
    const Key k(key);
    if (!k.rest.isEmpty()) {
        // Reading never makes a subject; a missing one on the way gives the default.
        const int i = findSubject(k.first);
        if (i < 0)
            return def;
        // A transform goes through the public getter because the subject may be in text mode,
        // where its matrix has to be read instead. The getTyped of the other types checks the mode
        // itself.
        if constexpr (std::is_same<T, CTransform>::value)
            return m_subjectList[i].getParameterTransform(k.rest, def);
        else
            return m_subjectList[i].getTyped<T>(k.rest, def);
    }
    return getLeaf<T>(key, def);
}

void CDataPack::setParameter(QString key, QString value, QString def)
{
    setTyped<QString>(key, normalized(value), def);
}

// Takes string literals, which could otherwise end up in the bool overload: the built-in
// conversion from pointer to bool is preferred to the one that makes a QString. A null pointer is
// set as an empty string.
void CDataPack::setParameter(QString key, const char* value, QString def)
{
    setParameter(key, value ? QString::fromUtf8(value) : QString(QLatin1String("")), def);
}

void CDataPack::setParameter(QString key, const char* value, const char* def)
{
    setParameter(key, value, def ? QString::fromUtf8(def) : QString(QLatin1String("")));
}

void CDataPack::setParameter(QString key, double value, double def) { setTyped(key, value, def); }
void CDataPack::setParameter(QString key, long long value, long long def) { setTyped(key, value, def); }
void CDataPack::setParameter(QString key, bool value, bool def) { setTyped(key, value, def); }
void CDataPack::setParameter(QString key, QPoint value, QPoint def) { setTyped(key, value, def); }
void CDataPack::setParameter(QString key, QPointF value, QPointF def) { setTyped(key, value, def); }
void CDataPack::setParameter(QString key, QColor value, QColor def) { setTyped(key, value, def); }
void CDataPack::setParameter(QString key, QFont value, QFont def) { setTyped(key, value, def); }

void CDataPack::setParameter(QString key, QStringList value, QStringList def)
{
    setTyped(key, normalized(value), def);
}

void CDataPack::setParameter(QString key, QVector<long long> value, QVector<long long> def)
{
    setTyped(key, value, def);
}

void CDataPack::setParameter(QString key, IVector3D value, IVector3D def) { setTyped(key, value, def); }
void CDataPack::setParameter(QString key, DVector3D value, DVector3D def) { setTyped(key, value, def); }
void CDataPack::setParameter(QString key, DMatrix4x4 value, DMatrix4x4 def) { setTyped(key, value, def); }

void CDataPack::setParameter(QString key, CTransform value, CTransform def)
{
    // A text-mode pack keeps the matrix's text form.
    if (m_bTextMode == 1) {
        // The default's matrix goes along, so a transform equal to its default is dropped like any
        // other value.
        setParameter(key, value.m_matrix, def.m_matrix);
        return;
    }
    setTyped(key, value, def);
}

void CDataPack::setParameter(QString key, QVector<IVector3D> value, QVector<IVector3D> def)
{
    // Stored as a plain integer list under the key, so it shares its name with
    // getParameterIntList() and is listed among the integer lists.
    setParameter(key, convertToIntList(value), convertToIntList(def));
}

QString CDataPack::getParameterString(QString key, QString def) const { return getTyped(key, def); }
double CDataPack::getParameterDouble(QString key, double def) const { return getTyped(key, def); }
long long CDataPack::getParameterInt(QString key, long long def) const { return getTyped(key, def); }
bool CDataPack::getParameterBool(QString key, bool def) const { return getTyped(key, def); }
QPoint CDataPack::getParameterQPoint(QString key, QPoint def) const { return getTyped(key, def); }
QPointF CDataPack::getParameterQPointF(QString key, QPointF def) const { return getTyped(key, def); }
QColor CDataPack::getParameterColor(QString key, QColor def) const { return getTyped(key, def); }
QFont CDataPack::getParameterFont(QString key, QFont def) const { return getTyped(key, def); }
QStringList CDataPack::getParameterStringList(QString key, QStringList def) const { return getTyped(key, def); }

QVector<long long> CDataPack::getParameterIntList(QString key, QVector<long long> def) const
{
    return getTyped(key, def);
}

IVector3D CDataPack::getParameterIVector3D(QString key, IVector3D def) const { return getTyped(key, def); }
DVector3D CDataPack::getParameterDVector3D(QString key, DVector3D def) const { return getTyped(key, def); }
DMatrix4x4 CDataPack::getParameterMatrix4x4(QString key, DMatrix4x4 def) const { return getTyped(key, def); }

CTransform CDataPack::getParameterTransform(QString key, CTransform def) const
{
    if (m_bTextMode == 1) {
        CTransform t;
        // The default also passes through setMatrix(), so an absent key gives a transform built
        // anew from the default's matrix, not a copy of the default.
        t.setMatrix(getParameterMatrix4x4(key, def.m_matrix));
        return t;
    }
    return getTyped(key, def);
}

QVector<IVector3D> CDataPack::getParameterIVector3DList(QString key, QVector<IVector3D> def) const
{
    // The default is flattened and put together again as well, so one path serves both a stored
    // list and an absent one.
    return convertToIVector3DList(getParameterIntList(key, convertToIntList(def)));
}

// There is no table for lists of doubles, so values come only from the text of a text-mode pack. A
// pack in typed mode passes the request down to its subject, which may be in text mode, and
// otherwise returns the default.
QVector<double> CDataPack::getParameterDoubleList(QString key, QVector<double> def) const
{
    if (m_bTextMode == 1) {
        const QString text = getParameterString(key, QString(QLatin1String("")));
        QVector<double> values;
        // One part that is no number rejects the whole list; the numbers before it are not
        // returned.
        if (text.isEmpty() || !parseDoubles(splitComma(text), values))
            return def;
        return values;
    }
    const Key k(key);
    if (!k.rest.isEmpty()) {
        const int i = findSubject(k.first);
        if (i >= 0)
            return m_subjectList[i].getParameterDoubleList(k.rest, def);
    }
    return def;
}

// ---- Group operations --------------------------------------------------------------

template <typename Leaf> void CDataPack::walk(const QString& key, const Leaf& leaf)
{
    // Applies leaf to every pack the key leads to, handing it the last segment. "*.b.c" in a pack
    // with the subjects x and y calls it with "c" on x.b and on y.b. The kept byte forms are
    // dropped on the way down, whether or not leaf changes anything.
    forgetByteForm();
    const Key k(key);
    if (k.rest.isEmpty()) {
        leaf(*this, k.first);
        return;
    }
    // A star stands for all subjects of this level; as the last segment it is passed on, and leaf
    // decides what it means. Subjects that do not exist are skipped, not made.
    const QStringList visit = k.first == kWildcard ? m_subjectNameList : QStringList{k.first};
    for (const QString& name : visit) {
        const int i = findSubject(name);
        if (i >= 0)
            m_subjectList[i].walk(k.rest, leaf);
    }
}

namespace {

// The upper limit is applied last, so it wins should the lower one be greater: 5 between 8 and 3
// gives 3.
template <typename T> T clampValue(T v, T lo, T hi)
{
    return std::min(std::max(v, lo), hi);
}

// Per type: read with the unset probe and decide what to write back.
// Returns false when nothing is to be written.
bool clampRead(double v, double lo, double hi, double& out)
{
    // An unset value and one within the limits are both left as they are, so clamping creates no
    // entries. Between 0 and 10 a stored 12 gives 10 and a stored 7 is not written.
    if (v == kUnset || (v >= lo && v <= hi))
        return false;
    out = clampValue(v, lo, hi);
    return true;
}

bool clampRead(long long v, long long lo, long long hi, long long& out)
{
    if (v == kUnsetInt || (v >= lo && v <= hi))
        return false;
    out = clampValue(v, lo, hi);
    return true;
}

bool clampRead(const QPoint& v, const QPoint& lo, const QPoint& hi, QPoint& out)
{
    // The point counts as unset only when both coordinates carry the mark. A single marked one is
    // kept while the other is clamped: with limits 0 and 10, (999999, -5) becomes (999999, 0).
    // Unlike single numbers, a point already within its limits is reported for writing too.
    if (v.x() == kUnsetInt && v.y() == kUnsetInt)
        return false;
    out = QPoint(v.x() == kUnsetInt ? v.x() : clampValue(v.x(), lo.x(), hi.x()),
                 v.y() == kUnsetInt ? v.y() : clampValue(v.y(), lo.y(), hi.y()));
    return true;
}

bool clampRead(const QPointF& v, const QPointF& lo, const QPointF& hi, QPointF& out)
{
    if (v.x() == kUnset && v.y() == kUnset)
        return false;
    out = QPointF(v.x() == kUnset ? v.x() : clampValue(v.x(), lo.x(), hi.x()),
                  v.y() == kUnset ? v.y() : clampValue(v.y(), lo.y(), hi.y()));
    return true;
}

bool clampRead(const DVector3D& v, const DVector3D& lo, const DVector3D& hi, DVector3D& out)
{
    // Follows the rule for points: nothing is written when all three components are unset, and
    // otherwise each marked component is kept and the others are clamped.
    if (v.x == kUnset && v.y == kUnset && v.z == kUnset)
        return false;
    for (int c = 0; c < 3; ++c)
        out[c] = v[c] == kUnset ? v[c] : clampValue(v[c], lo[c], hi[c]);
    return true;
}

// The default to read with when the question is whether a key is set at all. It must carry the
// same marks that clampRead() and clampLeaf() compare with.
template <typename T> T unsetProbe();
template <> double unsetProbe<double>() { return kUnset; }
template <> long long unsetProbe<long long>() { return kUnsetInt; }
template <> QPoint unsetProbe<QPoint>() { return QPoint(int(kUnsetInt), int(kUnsetInt)); }
template <> QPointF unsetProbe<QPointF>() { return QPointF(kUnset, kUnset); }
template <> DVector3D unsetProbe<DVector3D>() { return DVector3D(kUnset, kUnset, kUnset); }
template <> IVector3D unsetProbe<IVector3D>() { return IVector3D(kUnsetInt, kUnsetInt, kUnsetInt); }

} // namespace

template <typename T>
void CDataPack::clampLeaf(const QString& segment, const T& min, const T& max, const T& def)
{
    // A star takes in every name in this pack's table of the type. The list is a copy, because
    // setTyped() below removes a name whose clamped value equals the default.
    const QStringList keys = segment == kWildcard ? Table<T>::names(*this) : QStringList{segment};
    for (const QString& key : keys) {
        const T v = getTyped<T>(key, unsetProbe<T>());
        T out = def;
        // A key that is not set thus comes out as the default itself, and since setTyped() stores
        // no default, no entry arises from it.
        if constexpr (std::is_same<T, IVector3D>::value) {
            // Unset components take the default's; the result is always written.
            for (int c = 0; c < 3; ++c)
                out[c] = v[c] == kUnsetInt ? def[c] : clampValue(v[c], min[c], max[c]);
        } else if (!clampRead(v, min, max, out)) {
            continue;
        }
        // Written with the real default, not the probe: with the limits 0 to 10 and the default
        // 10, a stored 12 becomes 10 and its entry disappears.
        setTyped<T>(key, out, def);
    }
}

// The overloads differ only in the type they pass on. "a.*.b" clamps b in each subject of a, and
// "a.*" clamps every parameter of this type in a itself.
void CDataPack::clampParameter(QString key, double min, double max, double def)
{
    walk(key, [&](CDataPack& p, const QString& s) { p.clampLeaf<double>(s, min, max, def); });
}

void CDataPack::clampParameter(QString key, long long min, long long max, long long def)
{
    walk(key, [&](CDataPack& p, const QString& s) { p.clampLeaf<long long>(s, min, max, def); });
}

void CDataPack::clampParameter(QString key, QPoint min, QPoint max, QPoint def)
{
    walk(key, [&](CDataPack& p, const QString& s) { p.clampLeaf<QPoint>(s, min, max, def); });
}

void CDataPack::clampParameter(QString key, QPointF min, QPointF max, QPointF def)
{
    walk(key, [&](CDataPack& p, const QString& s) { p.clampLeaf<QPointF>(s, min, max, def); });
}

void CDataPack::clampParameter(QString key, IVector3D min, IVector3D max, IVector3D def)
{
    walk(key, [&](CDataPack& p, const QString& s) { p.clampLeaf<IVector3D>(s, min, max, def); });
}

void CDataPack::clampParameter(QString key, DVector3D min, DVector3D max, DVector3D def)
{
    walk(key, [&](CDataPack& p, const QString& s) { p.clampLeaf<DVector3D>(s, min, max, def); });
}

void CDataPack::clearSubParameter(QString key)
{
    // The last segment names a subject, not a value: "a.b" removes b with all it holds, and "a.*"
    // removes all subjects of a but leaves a's own parameters. The pack a stays even when it is
    // empty afterwards.
    walk(key, [](CDataPack& p, const QString& segment) {
        if (segment == kWildcard) {
            // The names, the packs and the index describe the same entries and have to be emptied
            // together.
            p.m_subjectNameList.clear();
            p.m_subjectList.clear();
            p.m_nameIndex[kSubjectIndex].clear();
            return;
        }
        const int i = p.findSubject(segment);
        if (i >= 0) {
            p.m_subjectNameList.removeAt(i);
            p.m_subjectList.remove(i);
            p.nameRemoved(kSubjectIndex, p.m_subjectNameList, i, segment);
        }
    });
}

// Adds the offset to subject names that are numbers. With the offset 2 the subjects "1", "2", "x"
// under a star become "3", "4", "x"; their contents and their order stay.
void CDataPack::applySubParameterOffset(QString key, long long offset)
{
    walk(key, [offset](CDataPack& p, const QString& segment) {
        // Positions are collected instead of names, because the names change during the loop while
        // the positions hold.
        QVector<int> positions;
        if (segment == kWildcard) {
            for (int i = 0; i < p.m_subjectNameList.size(); ++i)
                positions.append(i);
        } else {
            const int i = p.findSubject(segment);
            if (i >= 0)
                positions.append(i);
        }
        for (int i : positions) {
            bool ok = false;
            const int n = p.m_subjectNameList[i].toInt(&ok, 10);
            if (!ok)
                continue;
            // Wraps instead of overflowing on absurd offsets.
            const long long renamed =
                static_cast<long long>(static_cast<unsigned long long>(n) + static_cast<unsigned long long>(offset));
            p.m_subjectNameList[i] = QString::number(renamed);
        }
        // The map still has the old names as its keys. One rebuild after the loop covers all the
        // renamed subjects.
        if (!positions.isEmpty())
            p.reindexNames(kSubjectIndex, p.m_subjectNameList);
    });
}

// Renames along a path and exchanges nothing: from "a.b" to "c.d" the subject a becomes c, and
// within it b becomes d. Every segment names a subject, so parameters cannot be renamed this way.
void CDataPack::swapSubParameter(QString fromKey, QString toKey)
{
    forgetByteForm();
    const Key from(fromKey);
    const Key to(toKey);
    const int i = findSubject(from.first);
    if (i < 0)
        return;
    // Both paths need the same number of segments, because they are followed side by side, one
    // level per call.
    if (fromKey.split(QLatin1Char('.')).size() != toKey.split(QLatin1Char('.')).size())
        return;
    if (to.first != from.first) {
        // A subject that already has the new name is neither replaced nor merged; the call ends
        // here.
        if (findSubject(to.first) >= 0)
            return;
        m_subjectNameList[i] = normalized(to.first);
        reindexNames(kSubjectIndex, m_subjectNameList);
    }
    // The renaming left the subject at its position, so i still leads to it under its new name.
    if (from.rest != to.rest)
        m_subjectList[i].swapSubParameter(from.rest, to.rest);
}

// Returns a copy, so changes to it do not reach this pack until setDataPack() puts it back. A
// missing subject gives an empty pack, which cannot be told from an empty subject. The copy of a
// subject still carries the pointer to the pack it came from.
CDataPack CDataPack::getDataPack(QString key) const
{
    const Key k(key);
    const int i = findSubject(k.first);
    if (i < 0)
        return CDataPack();
    if (k.rest.isEmpty())
        return m_subjectList[i];
    return m_subjectList[i].getDataPack(k.rest);
}

void CDataPack::setDataPack(QString key, const CDataPack& pack)
{
    const CDataPack source(pack); // the given pack may live inside this one
    forgetByteForm();
    const Key k(key);
    // Missing subjects are made along the whole path. Unlike a parameter set, this call does not
    // remove the subject again when the given pack is empty.
    int i = findSubject(k.first);
    if (i < 0)
        i = int(addSubject(k.first));
    if (!k.rest.isEmpty()) {
        m_subjectList[i].setDataPack(k.rest, source);
        return;
    }
    m_subjectList[i] = source;
    // The assignment brought along the parent of the source, which need not be this pack.
    m_subjectList[i].setParentPack(this);
}
