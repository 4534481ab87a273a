// CDataSource: ids, descriptors and byte form of one input of an analysis item.
#include "simulation/datasource.h"

#include "core/storedstream.h"
#include "simulation/filters/datafilter.h"
#include "simulation/filters/datafiltermanager.h"

#include <QColor>

namespace {
// The parts of the byte form, read without touching any object.
struct SSourceBytes
{
    // Property form of the source, tried out by readSource before a caller sees it.
    QByteArray pack;
    QByteArray itemIdentification;
    QByteArray filterIdentification;
    // Outer index is the slot, inner entries are data ids still in the byte form of the filter
    // that wrote them.
    QVector<QVector<QByteArray>> lists;
};

// Bytes not yet read; readSource holds the stored counts against it before it reserves memory for
// them.
qint64 remaining(const QDataStream& in, const QByteArray& bytes)
{
    return bytes.size() - in.device()->pos();
}

// Reads the whole byte form; false when any part is missing or a count
// cannot fit in what is left.
bool readSource(const QByteArray& bytes, SSourceBytes& out)
{
    CStoredStream in(bytes);
    qint64 listCount = 0;
    in >> out.pack >> out.itemIdentification >> out.filterIdentification >> listCount;
    // Each list takes at least its 8-byte count.
    if (in.status() != QDataStream::Ok || listCount < 0 || listCount > remaining(in, bytes) / 8)
        return false;
    // The pack is loaded into a throwaway object first, so a bad one is found while the caller's
    // source is still untouched.
    CDataPropertyPack trial;
    if (!trial.loadFromByteArray(out.pack, 1.7))
        return false;
    // The narrowing to int holds because the count was bounded by the bytes left: with 80 bytes
    // left, 10 lists pass and 11 are refused.
    out.lists.reserve(int(listCount));
    for (qint64 l = 0; l < listCount; ++l) {
        qint64 idCount = 0;
        in >> idCount;
        // Each id takes at least the 4-byte length of its byte array.
        if (in.status() != QDataStream::Ok || idCount < 0 || idCount > remaining(in, bytes) / 4)
            return false;
        QVector<QByteArray> ids;
        ids.reserve(int(idCount));
        for (qint64 m = 0; m < idCount; ++m) {
            QByteArray id;
            in >> id;
            // The count check only proves room for the lengths, so an id whose own length runs
            // past the end is caught here.
            if (in.status() != QDataStream::Ok)
                return false;
            ids.append(id);
        }
        out.lists.append(ids);
    }
    return true;
}
} // namespace

CDataSource::CDataSource(qint64 analyzeItemId, qint64 dataFilterId)
    : m_nAnalyzeItemId(analyzeItemId), m_nDataFilterId(dataFilterId)
{
    // The three properties are set first and marked afterwards, since the loop below fetches them
    // by name.
    const QString hidden = QStringLiteral("Hidden");
    setDataProperty(CDataProperty(hidden, QStringLiteral("Name"), QStringLiteral("Display Name"), PROPERTY_TEXT,
                                  QString()));
    setDataProperty(CDataProperty(hidden, QStringLiteral("Color"), QStringLiteral("Color"), PROPERTY_COLOR,
                                  QColor(0, 170, 255).name()));
    // Empty reads as true: the items that draw a source set it themselves.
    setDataProperty(CDataProperty(hidden, QStringLiteral("IsVisible"), QStringLiteral("IsVisible"),
                                  PROPERTY_CHECKBOX, QString()));
    for (const char* name : {"Name", "Color", "IsVisible"})
        getDataProperty(QString::fromLatin1(name)).setParameter(QStringLiteral("IsHiddenData"), true, false);
}

CDataSource::CDataSource(const CDataSource& other)
    : CDataPropertyPack(other), m_nAnalyzeItemId(other.m_nAnalyzeItemId), m_nDataFilterId(other.m_nDataFilterId),
      m_dataIdLists(other.m_dataIdLists)
{
}

CDataSource& CDataSource::operator=(const CDataSource& other)
{
    // Self-assignment leaves before the base class and the lists are copied onto themselves.
    if (this == &other)
        return *this;
    CDataPropertyPack::operator=(other);
    m_nAnalyzeItemId = other.m_nAnalyzeItemId;
    m_nDataFilterId = other.m_nDataFilterId;
    m_dataIdLists = other.m_dataIdLists;
    return *this;
}

CDataSource::~CDataSource() = default;

// Slots before the new one are filled with empty lists: slot 2 on a source without lists gives two
// empty lists and then the ids. A slot already in use is replaced, not extended.
void CDataSource::setDataIdList(const QVector<qint64>& ids, qint64 slot)
{
    if (slot < 0)
        return;
    while (m_dataIdLists.size() <= slot)
        m_dataIdLists.append(QVector<qint64>());
    m_dataIdLists[int(slot)] = ids;
}

QVector<qint64> CDataSource::getDataIdList(qint64 slot) const
{
    // A missing slot and a stored empty list look the same here; getDataIdListCount tells them
    // apart.
    return slot >= 0 && slot < m_dataIdLists.size() ? m_dataIdLists.at(int(slot)) : QVector<qint64>();
}

QVector<qint64> CDataSource::getLinkedItemIdList(AnalyzeItem_e kind) const
{
    const CDataFilter* filter = DataFilterManager()->getDataFilter(m_nDataFilterId);
    if (!filter)
        return {};
    // The filter reports the owning item among its linked items, so one entry of it is taken out.
    // A filter that no longer exists gives an empty list.
    QVector<qint64> ids = filter->getLinkedItemIdList(kind);
    ids.removeOne(m_nAnalyzeItemId);
    return ids;
}

// The change goes to the registry, which is given this source and the property name; while there
// is no registry the call does nothing.
void CDataSource::modifyProperty(QString name)
{
    if (IAnalyzeItemRegistry* registry = AnalyzeItemRegistry())
        registry->modifyDataSourceProperty(this, name);
}

void CDataSource::propertyParameterChanged(QString name, QString parameter)
{
    if (IAnalyzeItemRegistry* registry = AnalyzeItemRegistry())
        registry->dataSourcePropertyParameterChanged(this, name, parameter);
}

// Writes in the order readSource expects: property form, item identification, filter
// identification, list count, then each list as count and ids. Changing one side means changing
// the other.
QByteArray CDataSource::saveToByteArray() const
{
    const CDataFilter* filter = DataFilterManager()->getDataFilter(m_nDataFilterId);
    const IAnalyzeItemRegistry* registry = AnalyzeItemRegistry();
    QByteArray bytes;
    appendPropertyForm(bytes, true);
    // Opened in append mode after the property form is in the buffer, so the stream continues
    // behind it.
    CStoredStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    out << (registry ? registry->saveAnalyzeItemIdentification(m_nAnalyzeItemId) : QByteArray());
    out << (filter ? filter->saveIdentification() : QByteArray());
    out << qint64(m_dataIdLists.size());
    for (const QVector<qint64>& list : m_dataIdLists) {
        out << qint64(list.size());
        // Without a filter an id is written as an empty byte array, which keeps the count right;
        // loading reads an empty one as -1.
        for (qint64 id : list)
            out << (filter ? filter->convertDataIdToByteArray(id) : QByteArray());
    }
    return bytes;
}

// Runs the same parser as loading and drops the result, so both agree on what is well formed.
bool CDataSource::checkByteArray(const QByteArray& bytes)
{
    SSourceBytes parts;
    return readSource(bytes, parts);
}

bool CDataSource::loadFromByteArray(QByteArray bytes, double version)
{
    SSourceBytes parts;
    if (!readSource(bytes, parts))
        return false;
    // Parsing is complete at this point, and changes to the object start here. A false returned
    // further down therefore comes with properties and item id already replaced.
    CDataPropertyPack::loadFromByteArray(parts.pack, version);
    const IAnalyzeItemRegistry* registry = AnalyzeItemRegistry();
    m_nAnalyzeItemId = registry ? registry->searchAnalyzeItemId(parts.itemIdentification) : -1;
    const CDataFilter* filter = DataFilterManager()->searchDataFilter(parts.filterIdentification);
    if (!filter) {
        m_nDataFilterId = -1;
        return false;
    }
    m_nDataFilterId = filter->getId();
    m_dataIdLists.clear();
    for (const QVector<QByteArray>& stored : parts.lists) {
        QVector<qint64> ids;
        ids.reserve(stored.size());
        // An empty entry becomes -1 instead of being skipped, so the other ids keep their
        // positions in the list.
        for (const QByteArray& id : stored)
            ids.append(id.isEmpty() ? -1 : filter->convertByteArrayToDataId(id));
        m_dataIdLists.append(ids);
    }
    return true;
}
