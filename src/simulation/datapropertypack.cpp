// CDataPropertyPack: descriptor list, typed parameter access and byte form.
#include "core/storedstream.h"
#include "simulation/datapropertypack.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {
const QPoint kUnsetPoint(999999, 999999);
const QPointF kUnsetPointF(999999.0, 999999.0);
const DVector3D kUnsetVector(999999.0, 999999.0, 999999.0);
// The one key behind all the setPropertyValue and getPropertyValue methods; it matches the key the
// CDataProperty constructor and factories write.
const QString kValue = QStringLiteral("Value");
} // namespace

CDataPropertyPack::CDataPropertyPack() = default;

CDataPropertyPack::CDataPropertyPack(const CDataPropertyPack& other)
    : CDataProperty(other), m_propertyList(other.m_propertyList)
{
    // The index is built from the copied list instead of being copied, because the other pack's
    // index may be out of trust at this moment.
    rebuildNameIndex();
}

CDataPropertyPack& CDataPropertyPack::operator=(const CDataPropertyPack& other)
{
    // Assigning a pack to itself changes nothing, so the copy and the index rebuild are skipped.
    if (this != &other) {
        CDataProperty::operator=(other);
        m_propertyList = other.m_propertyList;
        rebuildNameIndex();
    }
    return *this;
}

CDataPropertyPack::~CDataPropertyPack() = default;

QByteArray CDataPropertyPack::saveToByteArray() const
{
    QByteArray bytes;
    appendPropertyForm(bytes, false);
    return bytes;
}

void CDataPropertyPack::appendPropertyForm(QByteArray& bytes, bool sized) const
{
    // The own pack's form and each descriptor's, each after its length, with
    // the count between them, written in place into room made at once (and
    // for a little of the record that may follow).
    qint64 size = (sized ? 4 : 0) + 4 + byteFormSize() + 8;
    // Four bytes ahead of each form hold its length. With an own form of 40 bytes and descriptors
    // of 100 and 60, size is 4 + 40 + 8 + 104 + 64 = 220, plus 4 more when sized.
    for (const CDataProperty& p : m_propertyList)
        size += 4 + p.byteFormSize();
    const qint64 needed = bytes.size() + size + 1024;
    // At least doubling the capacity keeps a long run of appends to one buffer from reallocating
    // every time. The sum is done in 64 bits and capped because reserve takes an int.
    if (needed > bytes.capacity())
        bytes.reserve(int(std::min<qint64>(std::max<qint64>(needed, 2 * qint64(bytes.capacity())),
                                           std::numeric_limits<int>::max() - 1)));
    // The buffer may already hold earlier records, so positions are counted from here. They are
    // kept as offsets, not pointers, since growing the array can move its data.
    const int start = bytes.size();
    if (sized)
        bytes.resize(start + 4);
    appendByteForm(bytes, true);
    const int at = bytes.size();
    bytes.resize(at + 8);
    // Eight big-endian bytes are how QDataStream lays out a qint64, which is the type
    // loadFromByteArray reads the count into. The pointer is taken after the resize, when the room
    // exists.
    qToBigEndian<qint64>(m_propertyList.size(), bytes.data() + at);
    for (const CDataProperty& p : m_propertyList)
        p.appendByteForm(bytes, true);
    // The length is known only now, so it is filled into the gap left at the start. It leaves out
    // its own 4 bytes: a sized record of 224 bytes stores 220.
    if (sized)
        qToBigEndian<quint32>(quint32(bytes.size() - start - 4), bytes.data() + start);
}

bool CDataPropertyPack::loadFromByteArray(QByteArray bytes, double version)
{
    CStoredStream in(&bytes, QIODevice::ReadOnly);
    QByteArray own;
    // The count comes from the stored bytes and is bounded before it drives the loop: with 20
    // bytes left after it, anything above 5 is refused.
    qint64 count = 0;
    in >> own >> count;
    // Each stored descriptor takes at least its 4-byte length.
    if (in.status() != QDataStream::Ok || count < 0 || count > (bytes.size() - in.device()->pos()) / 4)
        return false;
    // Everything is parsed into temporaries first, so that a failure in the own form or in a late
    // descriptor returns before this object has been touched.
    CDataProperty ownPack;
    if (!ownPack.loadFromByteArray(own, version))
        return false;
    QVector<CDataProperty> loaded;
    for (qint64 i = 0; i < count; ++i) {
        QByteArray entry;
        in >> entry;
        if (in.status() != QDataStream::Ok)
            return false;
        CDataProperty p;
        if (!p.loadFromByteArray(entry, version))
            return false;
        loaded.append(p);
    }
    // Changes to this object begin here. The own form is parsed a second time, now into the object
    // itself, after the scratch pack has accepted the same bytes.
    CDataProperty::loadFromByteArray(own, version);
    for (const CDataProperty& p : loaded) {
        // Names are looked up in the list as it stands, so the descriptors have to be set up
        // before loading for their stored state to arrive. If a name is stored twice, the later
        // entry wins.
        const int at = indexForChange(p.getName());
        if (at >= 0)
            m_propertyList[at] = p;
    }
    return true;
}

// A known name has its whole descriptor replaced at the same position, while a new name goes to
// the end, so the list keeps the order of first insertion. Neither case calls
// propertyParameterChanged.
void CDataPropertyPack::setDataProperty(const CDataProperty& property)
{
    const QString name = property.getName();
    const int at = indexForChange(name);
    if (at >= 0) {
        m_propertyList[at] = property;
    } else {
        // The size before the append is the position the new descriptor will get: with three in
        // the list it is 3. Swapping these two lines would index one place too far.
        m_nameIndex.insert(name, m_propertyList.size());
        m_propertyList.append(property);
    }
}

void CDataPropertyPack::setDataProperties(const QVector<CDataProperty>& properties)
{
    // The room is an upper bound, because names already present replace their descriptor instead
    // of adding one.
    m_propertyList.reserve(m_propertyList.size() + properties.size());
    m_nameIndex.reserve(m_nameIndex.size() + properties.size());
    for (const CDataProperty& property : properties)
        setDataProperty(property);
}

void CDataPropertyPack::modifyProperty(QString) {}

// Does nothing by default. setTypedParameter calls it after a descriptor's parameter has changed,
// and subclasses override it to react.
void CDataPropertyPack::propertyParameterChanged(QString, QString) {}

int CDataPropertyPack::indexOf(const QString& name) const
{
    if (m_nameIndexTrusted) {
        const auto found = m_nameIndex.constFind(name);
        // While the index is trusted, a missing name is final and the list is not searched.
        if (found == m_nameIndex.constEnd())
            return -1;
        // A hit is still compared with the descriptor's present name; on a mismatch the search
        // below decides. That search also serves the untrusted state, since this const method
        // cannot rebuild the index.
        if (*found < m_propertyList.size() && m_propertyList[*found].getName() == name)
            return *found;
    }
    for (int i = 0; i < m_propertyList.size(); ++i)
        if (m_propertyList[i].getName() == name)
            return i;
    return -1;
}

int CDataPropertyPack::indexForChange(const QString& name)
{
    // Rebuilding before the lookup lets setDataProperty add its entry to an index that describes
    // the whole list.
    if (!m_nameIndexTrusted)
        rebuildNameIndex();
    return indexOf(name);
}

void CDataPropertyPack::rebuildNameIndex()
{
    m_nameIndex.clear();
    m_nameIndex.reserve(m_propertyList.size());
    for (int i = 0; i < m_propertyList.size(); ++i) {
        const QString name = m_propertyList[i].getName();
        // Only the first position of a repeated name is kept, which agrees with the front-to-back
        // search in indexOf: the names A, B, A give A at 0 and B at 1.
        if (!m_nameIndex.contains(name))
            m_nameIndex.insert(name, i);
    }
    m_nameIndexTrusted = true;
}

CDataProperty& CDataPropertyPack::getDataProperty(const QString& name)
{
    // The lookup comes before the trust is dropped, so it can still use the index. The reference
    // returned points into the list and must not be kept across a call that may add descriptors,
    // as the vector can reallocate.
    const int at = indexOf(name);
    // The holder of the descriptor may rename it.
    m_nameIndexTrusted = false;
    if (at < 0) {
        // The spare is emptied on each miss, so that what an earlier caller wrote into it does not
        // show up under another unknown name.
        m_spareProperty = CDataProperty();
        return m_spareProperty;
    }
    return m_propertyList[at];
}

const CDataProperty& CDataPropertyPack::getDataProperty(const QString& name) const
{
    const int at = indexOf(name);
    return at < 0 ? m_spareProperty : m_propertyList.at(at);
}

CDataProperty CDataPropertyPack::getDataPropertyCopy(const QString& name) const
{
    const int at = indexOf(name);
    // Returns an independent descriptor, so changing it affects neither the list nor the trust in
    // the index.
    return at < 0 ? CDataProperty() : m_propertyList.at(at);
}

QStringList CDataPropertyPack::getCategoryNameList() const
{
    QStringList names;
    for (const CDataProperty& p : m_propertyList) {
        // Hidden descriptors are passed over, so a category made up only of them is not listed.
        // Names come out in order of first appearance: B, A, B gives B, A.
        if (p.getParameterBool(QStringLiteral("IsHiddenData"), false))
            continue;
        const QString category = p.getCategory();
        if (!names.contains(category))
            names.append(category);
    }
    return names;
}

QVector<CDataProperty> CDataPropertyPack::getCategoryPropertyList(const QString& category) const
{
    QVector<CDataProperty> list;
    // Uses the same hidden test as getCategoryNameList, so every category named there yields at
    // least one descriptor here. IsVisible is not looked at; the caller has to check it.
    for (const CDataProperty& p : m_propertyList)
        if (!p.getParameterBool(QStringLiteral("IsHiddenData"), false) && p.getCategory() == category)
            list.append(p);
    return list;
}

// All setPropertyParameter overloads end here, each choosing the default for its type. Value and
// default share one T, so overloads whose two types differ must name T themselves.
template <typename T>
void CDataPropertyPack::setTypedParameter(const QString& name, const QString& parameter, const T& value,
                                          const T& def)
{
    const int at = indexOf(name);
    // Setting a parameter on an unknown name is silently ignored; descriptors are created by
    // setDataProperty alone.
    if (at < 0)
        return;
    m_propertyList[at].setParameter(parameter, value, def);
    // Changing Name makes the indexed name out of date, so later lookups search the list until the
    // next rebuild.
    if (parameter == QLatin1String("Name"))
        m_nameIndexTrusted = false;
    // The hook runs after the new value is in place, so an override can read it back. After a
    // rename it still receives the name the caller used for the lookup.
    if (m_propertyList[at].isParameterChanged())
        propertyParameterChanged(name, parameter);
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& parameter, const QString& value)
{
    setTypedParameter(name, parameter, value, QString());
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& parameter, const char* value)
{
    // This overload has to exist: without it a string literal would convert to bool, a built-in
    // conversion, in preference to QString, and true would be stored.
    setTypedParameter(name, parameter, QString::fromUtf8(value), QString());
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& parameter, bool value)
{
    setTypedParameter(name, parameter, value, true);
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& parameter, qint64 value)
{
    setTypedParameter<long long>(name, parameter, value, 999999LL);
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& parameter, int value)
{
    // An int argument would be ambiguous among the bool, qint64 and double overloads if this one
    // were missing. T is named because int and long long would otherwise conflict in deduction.
    setTypedParameter<long long>(name, parameter, value, 999999LL);
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& parameter, QPoint value)
{
    setTypedParameter(name, parameter, value, kUnsetPoint);
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& parameter, QPointF value)
{
    setTypedParameter(name, parameter, value, kUnsetPointF);
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& parameter, double value)
{
    setTypedParameter(name, parameter, value, 999999.0);
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& parameter, const QFont& value)
{
    setTypedParameter(name, parameter, value, QFont());
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& parameter, const QColor& value)
{
    // The default is spelled as a QColor because Qt::black alone is a different type and T could
    // not be deduced.
    setTypedParameter(name, parameter, value, QColor(Qt::black));
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& parameter, const DVector3D& value)
{
    setTypedParameter(name, parameter, value, kUnsetVector);
}

QString CDataPropertyPack::getPropertyParameterString(const QString& name, const QString& parameter,
                                                      const QString& def) const
{
    // In a const method this picks the const getDataProperty, so reading leaves the index trusted.
    // The other typed getters below work the same way.
    return getDataProperty(name).getParameterString(parameter, def);
}

qint64 CDataPropertyPack::getPropertyParameterInt(const QString& name, const QString& parameter, qint64 def) const
{
    return getDataProperty(name).getParameterInt(parameter, def);
}

bool CDataPropertyPack::getPropertyParameterBool(const QString& name, const QString& parameter, bool def) const
{
    return getDataProperty(name).getParameterBool(parameter, def);
}

double CDataPropertyPack::getPropertyParameterDouble(const QString& name, const QString& parameter,
                                                     double def) const
{
    return getDataProperty(name).getParameterDouble(parameter, def);
}

QPoint CDataPropertyPack::getPropertyParameterQPoint(const QString& name, const QString& parameter,
                                                     QPoint def) const
{
    return getDataProperty(name).getParameterQPoint(parameter, def);
}

QPointF CDataPropertyPack::getPropertyParameterQPointF(const QString& name, const QString& parameter,
                                                       QPointF def) const
{
    return getDataProperty(name).getParameterQPointF(parameter, def);
}

QColor CDataPropertyPack::getPropertyParameterColor(const QString& name, const QString& parameter,
                                                    const QColor& def) const
{
    return getDataProperty(name).getParameterColor(parameter, def);
}

QFont CDataPropertyPack::getPropertyParameterFont(const QString& name, const QString& parameter,
                                                  const QFont& def) const
{
    return getDataProperty(name).getParameterFont(parameter, def);
}

DVector3D CDataPropertyPack::getPropertyParameterDVector3D(const QString& name, const QString& parameter,
                                                           const DVector3D& def) const
{
    return getDataProperty(name).getParameterDVector3D(parameter, def);
}

QStringList CDataPropertyPack::getPropertyParameterStringList(const QString& name, const QString& parameter,
                                                              const QStringList& def) const
{
    // There is no matching list setter in this class; lists such as PossibleValues arrive inside a
    // descriptor built by ComboBoxProperty.
    return getDataProperty(name).getParameterStringList(parameter, def);
}

void CDataPropertyPack::setPropertyValue(const QString& name, const QString& value)
{
    setPropertyParameter(name, kValue, value);
}

void CDataPropertyPack::setPropertyValue(const QString& name, const char* value)
{
    // Keeps literals away from the bool overload, as in setPropertyParameter.
    setPropertyParameter(name, kValue, QString::fromUtf8(value));
}

void CDataPropertyPack::setPropertyValue(const QString& name, bool value)
{
    setPropertyParameter(name, kValue, value);
}

void CDataPropertyPack::setPropertyValue(const QString& name, qint64 value)
{
    setPropertyParameter(name, kValue, value);
}

void CDataPropertyPack::setPropertyValue(const QString& name, int value)
{
    // Widened to qint64, so int and qint64 values are stored in the same form and
    // getPropertyValueInt reads either.
    setPropertyParameter(name, kValue, static_cast<qint64>(value));
}

void CDataPropertyPack::setPropertyValue(const QString& name, QPointF value)
{
    setPropertyParameter(name, kValue, value);
}

void CDataPropertyPack::setPropertyValue(const QString& name, double value)
{
    setPropertyParameter(name, kValue, value);
}

void CDataPropertyPack::setPropertyValue(const QString& name, const QColor& value)
{
    setPropertyParameter(name, kValue, value);
}

QString CDataPropertyPack::getPropertyValueString(const QString& name, const QString& def) const
{
    return getPropertyParameterString(name, kValue, def);
}

qint64 CDataPropertyPack::getPropertyValueInt(const QString& name, qint64 def) const
{
    return getPropertyParameterInt(name, kValue, def);
}

bool CDataPropertyPack::getPropertyValueBool(const QString& name, bool def) const
{
    return getPropertyParameterBool(name, kValue, def);
}

double CDataPropertyPack::getPropertyValueDouble(const QString& name, double def) const
{
    return getPropertyParameterDouble(name, kValue, def);
}

QPointF CDataPropertyPack::getPropertyValueQPointF(const QString& name, QPointF def) const
{
    return getPropertyParameterQPointF(name, kValue, def);
}

QColor CDataPropertyPack::getPropertyValueColor(const QString& name, const QColor& def) const
{
    return getPropertyParameterColor(name, kValue, def);
}

DVector3D CDataPropertyPack::getPropertyValueDVector3D(const QString& name, const DVector3D& def) const
{
    return getPropertyParameterDVector3D(name, kValue, def);
}

void CDataPropertyPack::setPropertyVisible(const QString& name, bool visible)
{
    // Sets what CDataProperty::getIsVisible reports. It goes through setTypedParameter, so a real
    // change triggers the hook, and the descriptor stays in the category lists.
    setPropertyParameter(name, QStringLiteral("IsVisible"), visible);
}

void CDataPropertyPack::setPropertyIcon(const QString& category, const QString& iconPath)
{
    // The two lists run in parallel: entry i of one belongs to entry i of the other, so they must
    // grow together. The category need not have any descriptors, and the byte form does not
    // include icons.
    const int at = m_iconCategoryList.indexOf(category);
    if (at >= 0) {
        m_iconPathList[at] = iconPath;
    } else {
        m_iconCategoryList.append(category);
        m_iconPathList.append(iconPath);
    }
}

QString CDataPropertyPack::getPropertyIcon(const QString& category) const
{
    const int at = m_iconCategoryList.indexOf(category);
    return at < 0 ? QString() : m_iconPathList.at(at);
}
