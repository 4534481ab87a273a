// CDataFilter: identity, common properties, sample model and byte form.
#include "simulation/filters/datafilter.h"

#include "core/namelists.h"
#include "core/storedstream.h"
#include "simulation/datasource.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/item.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/selectableregistrysignals.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"


#include <QHash>
#include <QSet>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {
// Answers getPropertyPointValue when a property holds no point. Each coordinate has the same
// number as kNoData.
const DVector3D kNoPoint(999999.0, 999999.0, 999999.0);
// Serves twice: as the starting value of Color and of each series colour, and as the fallback when
// propertyParameterChanged reads Color back.
const QColor kFilterColor(0, 170, 255);
// Marks a sample that has no value. It is compared with ==, so only this exact number counts:
// getSampleDataRange skips it, numberText shows it as "-" and a range filter rejects it.
constexpr double kNoData = 999999.0;

// Shared by all filters and null until setRangeDialogRunner is called. While it is null, the
// RangeFiltering button does nothing.
CDataFilter::RangeDialogRunner s_rangeDialogRunner = nullptr;

// Compares relative to the smaller magnitude, with a tolerance of one part in 1e12. For 1.0 and
// 1.0000000000005 the scaled difference is about 0.5, which is within 1.0, so they are equal; at
// 1.000000000002 it is about 2 and they differ.
bool fuzzyEqual(double a, double b)
{
    // Zero needs an absolute tolerance. In the relative test below the right side would be 0, so
    // even 0 and 1e-13 would count as different.
    if (a == 0.0 || b == 0.0)
        return std::fabs(a - b) <= 1e-12;
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

// Reads a qint32-counted list whose elements take elementSize bytes each,
// refusing counts larger than what the stream still holds.
template <typename T> bool readList(QDataStream& in, QVector<T>& list, qint64 elementSize)
{
    // Starts at 0 and is checked together with the stream status, so neither a failed read nor a
    // negative count gets as far as reserve.
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        return false;
    // The product is formed in 64 bits, as a large count times 16 would overflow an int. A count
    // of 1000 eight-byte elements needs 8000 bytes; with 100 left the list is refused before any
    // memory is reserved for it.
    const qint64 left = in.device()->size() - in.device()->pos();
    if (qint64(count) * elementSize > left)
        return false;
    list.clear();
    list.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        T value;
        in >> value;
        list.append(value);
    }
    // The loop does not test each element, so a read that failed inside it shows up here.
    return in.status() == QDataStream::Ok;
}

// Counterpart of readList: a qint32 count, then the elements. The element sizes passed to readList
// have to match what is streamed here: 1 byte for a bool, 8 for a qint64, 16 for a QPointF.
template <typename T> void writeList(QDataStream& out, const QVector<T>& list)
{
    out << qint32(list.size());
    for (const T& v : list)
        out << v;
}
} // namespace

// The manager gets the filter last, when its key and properties are in place. drawKey compares
// against the manager's list, so at that point this filter is not yet among those it checks.
CDataFilter::CDataFilter(DataFilterType_e type, qint64 simulationId, bool addToManager)
    : m_nSimulationId(simulationId), m_eDataFilterType(type)
{
    m_nIdentificationKey = drawKey();
    // A virtual call from a constructor cannot reach an override in a derived class. The class
    // name spells out that just the properties common to the filters are made here.
    CDataFilter::initializeProperties();
    // The main window and the selectable registry live in higher layers:
    // reached through what this layer declares of them, where they are.
    WidgetManager()->connectMouseClickReceiver(this, &CDataFilter::SignalMouseClickReceiver);
    if (CSelectableRegistrySignals* registry = SelectableRegistrySignals())
        connect(registry, &CSelectableRegistrySignals::SignalSelectableDeleted, this, &CDataFilter::SlotSelectableDeleted);
    if (addToManager)
        DataFilterManager()->addDataFilter(this);
}

CDataFilter::~CDataFilter() = default;

// Draws until the key differs from that of every filter the manager lists. isMatchIdentification
// relies on this, since two filters of one type are told apart by the key alone.
qint64 CDataFilter::drawKey()
{
    // An unseeded generator would repeat the same keys in every run and make
    // a reload relink data sources to the wrong filters.
    for (;;) {
        const quint64 r = QRandomGenerator::global()->generate();
        // Scales the 32-bit draw to 0..2147483646 by multiplying and dropping the low 32 bits. A
        // draw of 2147483648, half of the span, gives 1073741823. The product stays below 2^63, so
        // the 64-bit type holds it.
        const qint64 key = qint64((r * 2147483647ULL) >> 32);
        bool taken = false;
        for (CDataFilter* f : DataFilterManager()->getDataFilterList())
            taken = taken || f->m_nIdentificationKey == key;
        if (!taken)
            return key;
    }
}

void CDataFilter::initializeProperties()
{
    const QString info = QStringLiteral("General Information");
    const QString filter = QStringLiteral("Filter");
    setPropertyIcon(info, QStringLiteral(":/Icons/Info.png"));
    // A type outside the name list gets an empty text instead of an index past the end. getName
    // and getSampleStringData guard the same lookup.
    const QStringList names = getDataFilterNameList();
    const QString typeText = m_eDataFilterType >= 0 && m_eDataFilterType < names.size()
                                 ? names.at(int(m_eDataFilterType))
                                 : QString();
    setDataProperty(CDataProperty::TextProperty(info, QStringLiteral("TypeText"), QStringLiteral("Type"), true,
                                                QString(), typeText, 0));
    // The sample counts start empty. setSampleCount fills in the total, and applyStandardFilter
    // writes the filtered, remaining and selected counts.
    setDataProperty(CDataProperty::TextProperty(info, QStringLiteral("TotalSamples"),
                                                QStringLiteral("Total Samples"), true, QString(), QString(), 0));
    setDataProperty(CDataProperty::TextProperty(info, QStringLiteral("FilteredSamples"),
                                                QStringLiteral("Filtered Samples"), true, QString(), QString(), 0));
    setDataProperty(CDataProperty::TextProperty(info, QStringLiteral("RemainingSamples"),
                                                QStringLiteral("Remaining Samples"), true, QString(), QString(), 0));
    setDataProperty(CDataProperty::TextProperty(info, QStringLiteral("SelectedSamples"),
                                                QStringLiteral("Selected Samples"), true, QString(), QString(), 0));
    // modifyProperty recognises this button and the next by their name strings, so a rename has to
    // be made in both places. Their texts are counts as well, rewritten by applyStandardFilter.
    setDataProperty(CDataProperty::TextButtonProperty(filter, QStringLiteral("ExcludedSamples"),
                                                      QStringLiteral("Excluded Samples"), QString(),
                                                      QStringLiteral(":/Icons/Delete.png"), QStringLiteral("0"),
                                                      true, 0));
    setDataProperty(CDataProperty::TextButtonProperty(filter, QStringLiteral("RangeFiltering"),
                                                      QStringLiteral("Range Filtering"), QString(),
                                                      QStringLiteral(":/Icons/preferences.png"),
                                                      QStringLiteral("0"), true, 0));
    setDataProperties(hiddenProperties());
}

const QVector<CDataProperty>& CDataFilter::hiddenProperties()
{
    // Made once: every filter starts with copies of them, which share their
    // text and their kept byte form with these (a filter's save copies the
    // bytes of each one it has not changed).
    static const QVector<CDataProperty> list = [] {
        const QString hidden = QStringLiteral("Hidden");
        QVector<CDataProperty> made;
        // Four single properties plus a name and a colour for each of the 100 series make 204
        // entries.
        made.reserve(4 + 2 * 100);
        // Takes the property by value, so each call finishes its own copy. The hidden flag is set
        // before keepByteForm so that the kept bytes are those of the finished property.
        auto add = [&made](CDataProperty property) {
            property.setParameter(QStringLiteral("IsHiddenData"), true, false);
            property.keepByteForm();
            made.append(property);
        };
        // The empty Name has a meaning: getName then composes a text from the simulation's name
        // and the filter type.
        add(CDataProperty(hidden, QStringLiteral("Name"), QStringLiteral("Name"), PROPERTY_TEXT, QString()));
        add(CDataProperty(hidden, QStringLiteral("Color"), QStringLiteral("Color"), PROPERTY_COLOR,
                          kFilterColor.name()));
        add(CDataProperty(hidden, QStringLiteral("IsVisible"), QStringLiteral("IsVisible"), PROPERTY_CHECKBOX,
                          QStringLiteral("0")));
        add(CDataProperty(hidden, QStringLiteral("SeriesCount"), QStringLiteral("SeriesCount"), PROPERTY_TEXT,
                          QStringLiteral("1")));
        for (int n = 0; n < 100; ++n) {
            const QString seriesName = QStringLiteral("SeriesName%1").arg(n);
            const QString seriesColor = QStringLiteral("SeriesColor%1").arg(n);
            add(CDataProperty(hidden, seriesName, seriesName, PROPERTY_TEXT, QString()));
            add(CDataProperty(hidden, seriesColor, seriesColor, PROPERTY_COLOR, kFilterColor.name()));
        }
        return made;
    }();
    return list;
}

void CDataFilter::refreshDynamicProperties() {}

QByteArray CDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    appendFilterForm(bytes, false);
    return bytes;
}

// Appends the filter behind whatever bytes already holds. With sized set, four bytes are left free
// at the front and filled with the length at the end. If start is 10 and the body takes 200 bytes,
// the array ends at 214, and 214 - 10 - 4 = 200 goes into bytes 10 to 13.
void CDataFilter::appendFilterForm(QByteArray& bytes, bool sized) const
{
    const int start = bytes.size();
    if (sized)
        bytes.resize(start + 4);
    // loadFromByteArray reads this part back as a single QByteArray, ahead of the numbers and
    // lists.
    appendPropertyForm(bytes, true);
    {
        // Append makes the stream write behind the properties and not over them. The inner block
        // ends the stream before the length is patched into the same array.
        CStoredStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        // The order of these fields and of the six lists is the file format: loadFromByteArray
        // reads them in exactly this sequence.
        out << m_nSavedIndex << m_nIdentificationKey << m_nSampleCount;
        writeList(out, m_sampleSelectedList);
        writeList(out, m_sampleVisibleList);
        writeList(out, m_storedIdList);
        writeList(out, m_subSampleList);
        writeList(out, m_rangeDataIdList);
        writeList(out, m_rangeList);
    }
    // The length is known only now. data() is also called only now, because the array may have
    // moved in memory while it grew.
    if (sized)
        qToBigEndian<quint32>(quint32(bytes.size() - start - 4), bytes.data() + start);
}

// Returns false with the filter unchanged when any part does not fit. The values go into locals
// first, the checks follow, and the members are assigned once nothing can fail any more.
bool CDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    // Everything is read and checked before anything changes.
    CStoredStream in(&bytes, QIODevice::ReadOnly);
    QByteArray pack;
    qint64 savedIndex = 0;
    qint64 key = 0;
    qint64 sampleCount = 0;
    in >> pack >> savedIndex >> key >> sampleCount;
    if (in.status() != QDataStream::Ok || sampleCount < 0)
        return false;
    QVector<bool> selected;
    QVector<bool> visible;
    QVector<qint64> stored;
    QVector<qint64> subSamples;
    QVector<qint64> rangeIds;
    QVector<QPointF> ranges;
    // The last argument is the streamed size of one element, which readList uses to refuse counts
    // the remaining bytes cannot hold.
    if (!readList(in, selected, 1) || !readList(in, visible, 1) || !readList(in, stored, 8) ||
        !readList(in, subSamples, 8) || !readList(in, rangeIds, 8) || !readList(in, ranges, 16))
        return false;
    // Ids and ranges are parallel lists. applyStandardFilter takes the range at the position of
    // each id, so every id needs one; surplus ranges do no harm there.
    if (ranges.size() < rangeIds.size())
        return false;
    // The kinds keep one flag of each list per sample; a larger count is corrupt
    // (and would make every later pass over the samples run that long).
    if (sampleCount > std::max(selected.size(), visible.size()))
        return false;
    // The pack changes nothing when its bytes are corrupt.
    if (!CDataPropertyPack::loadFromByteArray(pack, version))
        return false;
    // The number of data sources is not part of the byte form, so it starts again from zero.
    m_nDataSourceCount = 0;
    m_nSavedIndex = savedIndex;
    // Replaces the key drawn in the constructor, so an identification saved earlier still matches
    // this filter after a reload.
    m_nIdentificationKey = key;
    m_nSampleCount = sampleCount;
    m_sampleSelectedList = selected;
    m_sampleVisibleList = visible;
    m_storedIdList = stored;
    m_subSampleList = subSamples;
    m_rangeDataIdList = rangeIds;
    m_rangeList = ranges;
    return true;
}

// Writes the type and the key as two qint64 values. The cast fixes the width of the enum, because
// isMatchIdentification reads it back as a qint64.
QByteArray CDataFilter::saveIdentification() const
{
    QByteArray bytes;
    CStoredStream out(&bytes, QIODevice::WriteOnly);
    out << qint64(m_eDataFilterType) << m_nIdentificationKey;
    return bytes;
}

// Both type and key must agree. Bytes too short for either value leave the stream in an error
// state and count as no match.
bool CDataFilter::isMatchIdentification(QByteArray bytes) const
{
    CStoredStream in(&bytes, QIODevice::ReadOnly);
    qint64 type = -1;
    in >> type;
    if (in.status() != QDataStream::Ok || type != qint64(m_eDataFilterType))
        return false;
    qint64 key = -1;
    in >> key;
    return in.status() == QDataStream::Ok && key == m_nIdentificationKey;
}

bool CDataFilter::has3DDisplay() const
{
    return false;
}

qint64 CDataFilter::getDataGroupCount() const
{
    return 1;
}

// An index outside the list gives 0, which a caller cannot tell from a stored 0.
qint64 CDataFilter::getStoredId(qint64 index) const
{
    return index >= 0 && index < m_storedIdList.size() ? m_storedIdList.at(int(index)) : 0;
}

bool CDataFilter::isDataAvailable() const
{
    return true;
}

// Together with getStringDataIdList this splits getDataIdList in two: isDataIdNumber decides, so
// an id appears in one of the lists and not in the other, and the order is kept.
QVector<qint64> CDataFilter::getNumberDataIdList() const
{
    QVector<qint64> ids;
    for (qint64 id : getDataIdList())
        if (isDataIdNumber(id))
            ids.append(id);
    return ids;
}

QVector<qint64> CDataFilter::getStringDataIdList() const
{
    QVector<qint64> ids;
    for (qint64 id : getDataIdList())
        if (!isDataIdNumber(id))
            ids.append(id);
    return ids;
}

// Subject and FilterType are the two ids shown as names; getSampleStringData has a branch of its
// own for each.
bool CDataFilter::isDataIdNumber(qint64 dataId) const
{
    return dataId != DataId::Subject && dataId != DataId::FilterType;
}

// Runs parallel to getDataIdList, as does the icon list: entry i belongs to id i. An empty name is
// therefore kept and not skipped.
QStringList CDataFilter::getDataIdNameList() const
{
    QStringList names;
    for (qint64 id : getDataIdList())
        names.append(getDataIdName(id));
    return names;
}

QVector<QIcon> CDataFilter::getDataIdIconList() const
{
    QVector<QIcon> icons;
    for (qint64 id : getDataIdList())
        icons.append(getDataIdIcon(id));
    return icons;
}

QVector<double> CDataFilter::getSampleData(qint64 dataId, bool visibleOnly) const
{
    return getAllSampleData(dataId, visibleOnly);
}

// Both ends of the range are included: five samples ask for 0 to 4. Without samples the range is 0
// to -1, for which collectSampleData returns an empty list.
QVector<double> CDataFilter::getAllSampleData(qint64 dataId, bool visibleOnly) const
{
    return getSampleData(dataId, QPoint(0, int(m_nSampleCount - 1)), visibleOnly);
}

// Gives the smallest and largest value as x and y. The values 3, 999999 and -2 give (-2, 3), since
// the no-data mark is skipped. If nothing is left, minimum is still above maximum and the answer
// is (0, 1). A single value gives a range of zero width.
QPointF CDataFilter::getSampleDataRange(qint64 dataId, bool visibleOnly) const
{
    const double largest = std::numeric_limits<double>::max();
    double minimum = largest;
    double maximum = -largest;
    for (double v : getAllSampleData(dataId, visibleOnly)) {
        if (v == kNoData || v == largest)
            continue;
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
    }
    return minimum <= maximum ? QPointF(minimum, maximum) : QPointF(0.0, 1.0);
}

namespace {
// Six significant digits are shown, so 1234567 reads "1.23457e+06".
QString numberText(double v)
{
    return v == kNoData ? QStringLiteral("-") : QString::number(v, 'g', 6);
}

// Names the subjects of a filter: a selectable's first two column texts
// ("wall J"), and where two subjects would read alike, the name of the
// block or zone each belongs to as well ("wall J (Block 1)").
class CSubjectNames
{
public:
    // Reads hidden samples too, so the block or zone name does not come and go as samples are
    // filtered. Ids are gathered as sets per text: samples with ids 7, 7 and 9 that all read "wall
    // J" give the set {7, 9} and mark the text as shared, while 7 and 7 alone do not.
    explicit CSubjectNames(const CDataFilter* filter) : m_pFilter(filter)
    {
        QHash<QString, QSet<qint64>> idsByText;
        for (double v : filter->getAllSampleData(DataId::Subject, false)) {
            const qint64 id = qint64(v);
            if (v == kNoData || m_texts.contains(id))
                continue;
            const QString text = plainText(id);
            // Empty texts are stored too, so a selectable that is gone is looked up once here and
            // not again for every sample that refers to it.
            m_texts.insert(id, text);
            if (!text.isEmpty())
                idsByText[text].insert(id);
        }
        for (auto it = idsByText.constBegin(); it != idsByText.constEnd(); ++it)
            if (it.value().size() > 1)
                m_shared.insert(it.key());
    }

    QString text(double v) const
    {
        if (v == kNoData)
            return QStringLiteral("-");
        const qint64 id = qint64(v);
        // Ids met in the constructor come from the table; another id is looked up on the spot.
        const QString plain = m_texts.contains(id) ? m_texts.value(id) : plainText(id);
        if (plain.isEmpty())
            return QStringLiteral("-");
        if (!m_shared.contains(plain))
            return plain;
        // The owner is looked up only for shared texts. If it cannot be found, the plain text has
        // to do.
        const QString owner = ownerName(id);
        return owner.isEmpty() ? plain : QStringLiteral("%1 (%2)").arg(plain, owner);
    }

private:
    const ISelectable* selectable(qint64 id) const
    {
        ISelectableRegistry* registry = SelectableRegistry();
        return registry ? registry->getSelectable(m_pFilter->getViewId(), m_pFilter->getSimulationId(), id) : nullptr;
    }
    // Empty when the selectable is gone.
    QString plainText(qint64 id) const
    {
        const ISelectable* s = selectable(id);
        return s ? QStringLiteral("%1 %2").arg(s->getColumnText(0), s->getColumnText(1)) : QString();
    }
    // Goes from the selectable to its simulation and on to the item. A null at any step gives an
    // empty name, which text() takes to mean that there is no owner to add.
    QString ownerName(qint64 id) const
    {
        const ISelectable* s = selectable(id);
        ISimulation* simulation = s ? SimulationManager()->getSimulation(s->getSimulationId()) : nullptr;
        CItem* item = simulation ? simulation->getItem(s->getItemId(), -1) : nullptr;
        return item ? item->getFullName() : QString();
    }

    // Not owned. The filter must outlive this object, which is why it is used only as a local
    // within the filter's own methods.
    const CDataFilter* m_pFilter;
    QHash<qint64, QString> m_texts;
    QSet<QString> m_shared;
};
} // namespace

// The filter type is the same for every sample, so that branch ignores the index. For a subject,
// all samples are read to find shared names; the list overload does this once for the whole list
// and suits many texts better.
QString CDataFilter::getSampleStringData(qint64 sampleIndex, qint64 dataId) const
{
    if (dataId == DataId::FilterType) {
        const QStringList names = getDataFilterNameList();
        const qint64 kind = m_eDataFilterType;
        return kind < 0 || kind >= names.size() ? QStringLiteral("-") : names.at(int(kind));
    }
    const double v = getSampleData(sampleIndex, dataId);
    return dataId == DataId::Subject ? CSubjectNames(this).text(v) : numberText(v);
}

QStringList CDataFilter::getSampleStringData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QStringList texts;
    const QVector<double> values = getSampleData(dataId, range, visibleOnly);
    if (dataId == DataId::Subject) {
        const CSubjectNames names(this);
        for (double v : values)
            texts.append(names.text(v));
        return texts;
    }
    for (double v : values)
        texts.append(numberText(v));
    return texts;
}

QStringList CDataFilter::getSampleStringData(qint64 dataId, bool visibleOnly) const
{
    return getAllSampleStringData(dataId, visibleOnly);
}

QStringList CDataFilter::getAllSampleStringData(qint64 dataId, bool visibleOnly) const
{
    return getSampleStringData(dataId, QPoint(0, int(m_nSampleCount - 1)), visibleOnly);
}

void CDataFilter::modifyProperty(QString name)
{
    if (name == QLatin1String("ExcludedSamples")) {
        // With no sub-sample list there is nothing to give back, so the filter is not run again.
        // Clearing the list makes every sample a candidate.
        if (!m_subSampleList.isEmpty()) {
            m_subSampleList.clear();
            applyFilter(-1, true);
        }
    } else if (name == QLatin1String("RangeFiltering")) {
        if (!s_rangeDialogRunner)
            return;
        QVector<qint64> ids;
        QVector<QPointF> ranges;
        if (!s_rangeDialogRunner(m_nId, ids, ranges))
            return;
        // Decides whether the dialog changed anything, whatever the order of its ids. Stored ids
        // {4, 6} and returned ids {6, 4} with equal ranges are no change. An id missing from the
        // answer is compared as the reversed range (1, 0), which stands for no range.
        bool differs = ids.size() != m_rangeDataIdList.size() || ranges.size() < ids.size();
        for (int i = m_rangeDataIdList.size() - 1; i >= 0 && !differs; --i) {
            const int at = ids.indexOf(m_rangeDataIdList.at(i));
            const QPointF dialogRange = at >= 0 ? ranges.at(at) : QPointF(1.0, 0.0);
            differs = !isSameRange(dialogRange, m_rangeList.at(i));
        }
        // Fewer ranges than ids also set differs, which keeps the loop above from reading past the
        // end of ranges. The second test then discards such an answer.
        if (differs && ranges.size() >= ids.size())
            setRangeFilter(ids, ranges);
    }
}

void CDataFilter::propertyParameterChanged(QString name, QString parameter)
{
    // The filter's colour and name are shown by every data source that uses it.
    if (name == QLatin1String("Color")) {
        const QColor color = getPropertyValueColor(name, kFilterColor);
        for (CDataSource* source : getLinkedDataSourceList())
            source->setPropertyValue(name, color);
    } else if (name == QLatin1String("Name")) {
        // Uses getName and not the raw property, so clearing the name gives the data sources the
        // composed text instead of an empty one.
        const QString displayName = getName();
        for (CDataSource* source : getLinkedDataSourceList())
            source->setPropertyValue(name, displayName);
    }
    // Sent for every property, and after the data sources were updated, so a listener finds them
    // with the new name or colour.
    emit SignalPropertyParameterChanged(m_nId, name, parameter);
}

void CDataFilter::handleMouseClick(DVector3D point, IVector3D)
{
    if (!m_sPendingPickProperty.isEmpty()) {
        const QString property = m_sPendingPickProperty;
        // A negative component takes the whole point; 0, 1 and 2 take x, y or z. Component 1 with
        // the point (2, 5, 7) writes 5. Larger numbers write nothing.
        if (m_nPendingPickComponent < 0) {
            setPropertyParameter(property, QStringLiteral("Value"), point);
        } else if (m_nPendingPickComponent < 3) {
            const double c[3] = {point.x, point.y, point.z};
            setPropertyValue(property, c[m_nPendingPickComponent]);
        }
    }
    // Undoes the signal of requestMouseClick, so one request takes one click. It is sent even when
    // no property was waiting.
    emit SignalMouseClickReceiver(nullptr);
    m_sPendingPickProperty.clear();
}

// The property and component are stored before the signal, so they are in place when a click
// arrives. A second request before the click replaces the first.
void CDataFilter::requestMouseClick(const QString& property, qint64 component)
{
    m_sPendingPickProperty = property;
    m_nPendingPickComponent = component;
    emit SignalMouseClickReceiver(this);
}

// A name of its own wins. Otherwise the text is made of the simulation's name and the type, and it
// is empty when the simulation no longer exists.
QString CDataFilter::getName() const
{
    const QString name = getPropertyValueString(QStringLiteral("Name"), QString());
    if (!name.isEmpty())
        return name;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation)
        return QString();
    const QStringList names = getDataFilterNameList();
    const QString kind = m_eDataFilterType >= 0 && m_eDataFilterType < names.size()
                             ? names.at(int(m_eDataFilterType))
                             : QString();
    // One pass, so a simulation name holding "%2" stays as it is.
    return QStringLiteral("%1: %2").arg(simulation->getName(), kind);
}

void CDataFilter::setName(const QString& name)
{
    setPropertyValue(QStringLiteral("Name"), name);
}

// When the count arrives at 0, the manager removes and deletes this filter, so nothing may follow
// that call.
void CDataFilter::removeDataSource()
{
    --m_nDataSourceCount;
    if (m_nDataSourceCount == 0)
        DataFilterManager()->removeDataFilter(m_nId);
}

// The filter keeps no pointers to its data sources. They are found by walking the analyze items
// and comparing the filter id, so each call costs a full pass.
QVector<CDataSource*> CDataFilter::getLinkedDataSourceList() const
{
    QVector<CDataSource*> sources;
    IAnalyzeItemRegistry* registry = AnalyzeItemRegistry();
    if (!registry)
        return sources;
    for (qint64 itemId : registry->getAnalyzeItemIdList(ANALYZEITEM_NONE))
        for (CDataSource* source : registry->getAnalyzeItemDataSourceList(itemId))
            if (source->m_nDataFilterId == m_nId)
                sources.append(source);
    return sources;
}

// Lists an item once however many of its data sources use this filter, unlike
// getLinkedDataSourceList, which has one entry per source.
QVector<qint64> CDataFilter::getLinkedItemIdList(AnalyzeItem_e kind) const
{
    QVector<qint64> ids;
    IAnalyzeItemRegistry* registry = AnalyzeItemRegistry();
    if (!registry)
        return ids;
    for (qint64 itemId : registry->getAnalyzeItemIdList(kind)) {
        const QVector<CDataSource*> sources = registry->getAnalyzeItemDataSourceList(itemId);
        if (std::any_of(sources.begin(), sources.end(),
                        [this](const CDataSource* s) { return s->m_nDataFilterId == m_nId; }))
            ids.append(itemId);
    }
    return ids;
}

void CDataFilter::writeSelectedCount()
{
    qint64 count = 0;
    for (qint64 i = 0; i < m_nSampleCount; ++i)
        if (getSampleIsVisible(i) && getSampleIsSelected(i))
            ++count;
    setPropertyValue(QStringLiteral("SelectedSamples"), QString::number(count));
}

// Index -1 sets all samples at once, any other index a single one. A call that would change
// nothing returns before the signal, so listeners that answer by selecting again do not go round
// in circles.
void CDataFilter::setSampleIsSelected(qint64 nSampleIndex, bool selected, qint64 nSourceItemId)
{
    if (nSampleIndex == -1) {
        if (m_sampleSelectedList.isEmpty())
            return;
        if (std::all_of(m_sampleSelectedList.cbegin(), m_sampleSelectedList.cend(),
                        [selected](bool b) { return b == selected; }))
            return;
        m_sampleSelectedList.fill(selected);
        qint64 count = 0;
        // Hidden samples get the flag too, but SelectedSamples counts only visible ones, so their
        // number is taken and not the length of the list.
        if (selected && m_nSampleCount > 0)
            for (qint64 i = 0; i < m_nSampleCount; ++i)
                count += getSampleIsVisible(i) ? 1 : 0;
        setPropertyValue(QStringLiteral("SelectedSamples"), QString::number(count));
        emit SignalSampleSelectionChanged(m_nId, -1, nSourceItemId);
        return;
    }
    if (nSampleIndex < 0 || nSampleIndex >= m_nSampleCount)
        return;
    if (getSampleIsSelected(nSampleIndex) == selected)
        return;
    // A sample beyond the flag list is unselected and hidden.
    if (nSampleIndex >= m_sampleSelectedList.size())
        m_sampleSelectedList.resize(int(nSampleIndex + 1));
    m_sampleSelectedList[int(nSampleIndex)] = selected;
    if (getSampleIsVisible(nSampleIndex)) {
        // The shown number is adjusted by one instead of counting all samples again: selecting a
        // visible sample turns "4" into "5". An empty text reads as 0.
        const qint64 count = getPropertyValueString(QStringLiteral("SelectedSamples"), QString()).toLongLong();
        setPropertyValue(QStringLiteral("SelectedSamples"), QString::number(count + (selected ? 1 : -1)));
    }
    emit SignalSampleSelectionChanged(m_nId, nSampleIndex, nSourceItemId);
}

// Replaces the whole selection: samples missing from the list are deselected. Repeated indices and
// those outside the samples have no effect on the flags.
void CDataFilter::setSampleIsSelected(const QVector<qint64>& sampleIndexList, qint64 nSourceItemId)
{
    if (m_nSampleCount <= 0)
        return;
    const int count = int(std::min<qint64>(m_nSampleCount, m_sampleSelectedList.size()));
    // The wanted state of every sample, built once: the list may be long.
    std::vector<bool> wanted(size_t(m_nSampleCount), false);
    for (qint64 index : sampleIndexList)
        if (index >= 0 && index < m_nSampleCount)
            wanted[size_t(index)] = true;
    // Samples beyond the flag list count as unselected here, just as getSampleIsSelected reports
    // them. An equal selection ends without a signal.
    bool same = true;
    for (qint64 i = 0; i < m_nSampleCount && same; ++i)
        same = wanted[size_t(i)] == (i < count && m_sampleSelectedList.at(int(i)));
    if (same)
        return;
    if (m_sampleSelectedList.size() < m_nSampleCount)
        m_sampleSelectedList.resize(int(m_nSampleCount));
    for (qint64 i = 0; i < m_nSampleCount; ++i)
        m_sampleSelectedList[int(i)] = wanted[size_t(i)];
    // Counts from the flags, so it has to come after they are written.
    writeSelectedCount();
    emit SignalSampleSelected(m_nId, sampleIndexList, nSourceItemId);
}

bool CDataFilter::getSampleIsSelected(qint64 sampleIndex) const
{
    return sampleIndex >= 0 && sampleIndex < m_sampleSelectedList.size() &&
           m_sampleSelectedList.at(int(sampleIndex));
}

bool CDataFilter::getSampleIsVisible(qint64 sampleIndex) const
{
    return sampleIndex >= 0 && sampleIndex < m_sampleVisibleList.size() && m_sampleVisibleList.at(int(sampleIndex));
}

QVector<qint64> CDataFilter::getSelectedVisibleSampleList() const
{
    QVector<qint64> list;
    for (qint64 i = 0; i < m_nSampleCount; ++i)
        if (getSampleIsSelected(i) && getSampleIsVisible(i))
            list.append(i);
    return list;
}

QVector<qint64> CDataFilter::getVisibleSampleList() const
{
    QVector<qint64> list;
    for (qint64 i = 0; i < m_nSampleCount; ++i)
        if (getSampleIsVisible(i))
            list.append(i);
    return list;
}

// An empty list means no restriction and not an empty selection. A list that contains -1 leaves no
// candidates at all. Appending may repeat an index, because applyStandardFilter counts each one
// once.
void CDataFilter::setSubSampleFilter(const QVector<qint64>& sampleIndexList, bool append)
{
    if (append && !m_subSampleList.isEmpty())
        m_subSampleList += sampleIndexList;
    else
        m_subSampleList = sampleIndexList;
    applyFilter(-1, true);
}

bool CDataFilter::isSameRange(QPointF a, QPointF b)
{
    return fuzzyEqual(a.x(), b.x()) && fuzzyEqual(a.y(), b.y());
}

void CDataFilter::setRangeFilter(qint64 dataId, QPointF range)
{
    const int at = m_rangeDataIdList.indexOf(dataId);
    const QPointF current = at >= 0 ? m_rangeList.at(at) : QPointF(1.0, 0.0);
    if (isSameRange(range, current))
        return;
    if (at >= 0) {
        if (range.x() > range.y()) {
            // Ids and ranges belong together by position, so every removal or append touches both
            // lists.
            m_rangeDataIdList.remove(at);
            m_rangeList.remove(at);
        } else {
            m_rangeList[at] = range;
        }
    } else if (range.x() <= range.y()) {
        m_rangeDataIdList.append(dataId);
        m_rangeList.append(range);
    }
    applyFilter(-1, true);
}

// Replaces all ranges. Reversed ones are dropped, as are entries without a partner in the other
// list. If an id is given twice, both ranges are kept and a sample has to lie in both.
void CDataFilter::setRangeFilter(const QVector<qint64>& dataIdList, const QVector<QPointF>& rangeList)
{
    m_rangeDataIdList.clear();
    m_rangeList.clear();
    for (int i = 0; i < dataIdList.size() && i < rangeList.size(); ++i) {
        if (rangeList.at(i).x() <= rangeList.at(i).y()) {
            m_rangeDataIdList.append(dataIdList.at(i));
            m_rangeList.append(rangeList.at(i));
        }
    }
    applyFilter(-1, true);
}

// A negative count becomes 0. Growing from 3 to 5 keeps the first three flags and adds two samples
// that are unselected and hidden until the filter runs.
void CDataFilter::setSampleCount(qint64 count)
{
    m_nSampleCount = std::max<qint64>(0, count);
    m_sampleSelectedList.resize(int(m_nSampleCount));
    m_sampleVisibleList.resize(int(m_nSampleCount));
    setPropertyValue(QStringLiteral("TotalSamples"), QString::number(m_nSampleCount));
}

// Narrows a list of candidates in three steps: sub-sample list, holes, ranges. The counts and the
// flags are then written from what is left. Returns false when there are no samples.
bool CDataFilter::applyStandardFilter(qint64 sampleLimit, bool notify)
{
    setPropertyValue(QStringLiteral("RangeFiltering"), QString::number(m_rangeDataIdList.size()));
    const int count = int(m_nSampleCount);
    if (count <= 0)
        return false;
    if (m_sampleSelectedList.size() != count)
        m_sampleSelectedList.resize(count);
    if (m_sampleVisibleList.size() != count)
        m_sampleVisibleList.resize(count);
    // Restricts only which changes are reported. With a limit of 10, sample 12 gets its new
    // visibility but does not appear in the signal.
    const qint64 limit = sampleLimit == -1 ? count : sampleLimit;

    // The candidates, in the order the sub-sample list gives them. An entry
    // outside the samples, or one listed twice, is no further candidate:
    // counted, it would make the statistics disagree with what is shown.
    QVector<qint64> candidates;
    if (m_subSampleList.isEmpty()) {
        candidates.resize(count);
        std::iota(candidates.begin(), candidates.end(), qint64(0));
    } else if (!m_subSampleList.contains(-1)) {
        // Marks the indices already taken. With 5 samples and the list {3, 1, 3, 9}, the
        // candidates are 3 and 1, and ExcludedSamples becomes 3.
        std::vector<char> listed(size_t(count), 0);
        for (qint64 index : m_subSampleList) {
            if (index >= 0 && index < count && !listed[size_t(index)]) {
                listed[size_t(index)] = 1;
                candidates.append(index);
            }
        }
    }
    // Written before holes and ranges are taken out, so it counts only what the sub-sample list
    // leaves out. FilteredSamples further down covers all three steps.
    setPropertyValue(QStringLiteral("ExcludedSamples"), QString::number(count - candidates.size()));

    removeHoleSamples(candidates);

    if (isRangeFilterApplied()) {
        for (int r = 0; r < m_rangeDataIdList.size(); ++r) {
            // Asks for all samples and not just the visible ones, so that the position in values
            // is the sample index.
            const QVector<double> values = getSampleData(m_rangeDataIdList.at(r), false);
            const QPointF range = m_rangeList.at(r);
            const auto outside = [&values, range](qint64 index) {
                if (index >= values.size())
                    return true;
                const double v = values.at(int(index));
                // Both ends of the range belong to it. The no-data mark needs its own test, as a
                // range such as 0 to 1000000 would otherwise let it in.
                return v == kNoData || v < range.x() || v > range.y();
            };
            candidates.erase(std::remove_if(candidates.begin(), candidates.end(), outside), candidates.end());
        }
    }

    const qint64 remaining = candidates.size();
    setPropertyValue(QStringLiteral("RemainingSamples"), QString::number(remaining));
    setPropertyValue(QStringLiteral("FilteredSamples"), QString::number(count - remaining));
    std::vector<char> visible(size_t(count), 0);
    qint64 selected = 0;
    for (qint64 index : candidates) {
        visible[size_t(index)] = 1;
        selected += m_sampleSelectedList.at(int(index)) ? 1 : 0;
    }
    setPropertyValue(QStringLiteral("SelectedSamples"), QString::number(selected));

    QVector<qint64> changed;
    for (int i = 0; i < count; ++i) {
        const bool shown = visible[size_t(i)] != 0;
        // The old flag is compared before the next line overwrites it; the other way round no
        // change would ever be found.
        if (i < limit && m_sampleVisibleList.at(i) != shown)
            changed.append(i);
        m_sampleVisibleList[i] = shown;
        // Hiding a sample also deselects it, so it comes back unselected when a later filter shows
        // it again.
        if (!shown)
            m_sampleSelectedList[i] = false;
    }
    // One signal carries all changes, sent after the flags and counts are complete, so a listener
    // reads a consistent state.
    if (notify && !changed.isEmpty())
        emit SignalSampleVisibleChanged(m_nId, changed);
    return true;
}

void CDataFilter::removeHoleSamples(QVector<qint64>&) const {}

bool CDataFilter::isRangeFilterApplied() const
{
    return true;
}

QString CDataFilter::getCommonDataIdName(qint64 dataId) const
{
    switch (dataId) {
    case DataId::FilterType:
        return QStringLiteral("Filter Type");
    case DataId::I:
        return m_eDataFilterType == DATAFILTER_SOLUTION ? QStringLiteral("Index") : QStringLiteral("I");
    case DataId::J:
        return QStringLiteral("J");
    case DataId::K:
        return QStringLiteral("K");
    case DataId::X:
        return QStringLiteral("X");
    case DataId::Y:
        return QStringLiteral("Y");
    case DataId::Z:
        return QStringLiteral("Z");
    case DataId::TimeIndex:
        return QStringLiteral("Time Index");
    case DataId::TimeStep:
        return QStringLiteral("Time Step");
    case DataId::PhysicalTime:
        return QStringLiteral("Physical Time");
    case DataId::Flux:
        return QStringLiteral("Flux");
    case DataId::Area:
        return QStringLiteral("Area");
    case DataId::IntSNx:
        return QStringLiteral("Int(S * Nx)");
    case DataId::IntSNy:
        return QStringLiteral("Int(S * Ny)");
    case DataId::IntSNz:
        return QStringLiteral("Int(S * Nz)");
    case DataId::Subject:
        return QStringLiteral("Subject");
    case DataId::LineNumber:
        return QStringLiteral("Line #");
    case DataId::ArcLength:
        return QStringLiteral("R (arc length)");
    case DataId::Time:
        return QStringLiteral("Time");
    case DataId::PointIndex:
        return QStringLiteral("Point Index");
    case DataId::SeriesIndex:
        return QStringLiteral("Series Index");
    case DataId::SegmentIndex:
        return m_eDataFilterType == DATAFILTER_FORCE_DISTRIBUTION ? QStringLiteral("Segment Index") : QString();
    default:
        return QString();
    }
}

// Clips the range to the existing samples: -3 to 10 with three samples reads 0 to 2. With
// visibleOnly the positions shift: if only samples 0 and 2 are visible, the second value belongs
// to sample 2.
QVector<double> CDataFilter::collectSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    for (qint64 i = std::max(0, range.x()); i <= range.y() && i < m_nSampleCount; ++i)
        if (!visibleOnly || getSampleIsVisible(i))
            values.append(getSampleData(i, dataId));
    return values;
}

// An item id of -1 means the filter is not tied to an item. Otherwise it goes when the main
// selectable of its own simulation, view and item is deleted; other selectables of that item do
// not matter.
void CDataFilter::SlotSelectableDeleted(ISelectable* pSelectable)
{
    if (m_nItemId == -1 || !pSelectable)
        return;
    if (pSelectable->getSimulationId() == m_nSimulationId && pSelectable->getViewId() == m_nViewId &&
        pSelectable->getItemId() == m_nItemId && pSelectable->getIsMainSelectable())
        DataFilterManager()->removeDataFilter(m_nId); // deletes this filter: nothing may follow
}

void CDataFilter::setPropertyPointValue(const QString& property, const DVector3D& value)
{
    setPropertyParameter(property, QStringLiteral("Value"), value);
}

// A caller recognises a missing point by the coordinates of kNoPoint, not by an error.
DVector3D CDataFilter::getPropertyPointValue(const QString& property) const
{
    return getPropertyValueDVector3D(property, kNoPoint);
}

// Sets the runner for all filters at once; passing null turns the range dialog off.
void CDataFilter::setRangeDialogRunner(RangeDialogRunner runner)
{
    s_rangeDialogRunner = runner;
}
