// CDataFilterManager: registration, relays, deletion and the filter block.
#include "simulation/filters/datafiltermanager.h"

#include "core/storedstream.h"
#include "simulation/filters/coordinatelinedatafilter.h"
#include "simulation/filters/fluxdatafilter.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "simulation/filters/planeintersectdatafilter.h"
#include "simulation/filters/solutiondatafilter.h"
#include "simulation/filters/timehistorydatafilter.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {
// Kind, view id and four byte arrays: the least bytes one entry can take.
constexpr qint64 kLeastEntryBytes = 8 + 8 + 4 * 4;

// One filter as the block stores it. The members stand in stream order, the order in which
// saveToByteArray writes them and readBlock reads them, so a change here has to be made in those
// two and in checkBlock as well.
struct SEntry
{
    // A DataFilterType_e number, kept as a plain qint64 because a block may hold a number that the
    // enum does not have.
    qint64 kind = -1;
    qint64 viewId = -1;
    // Left empty by saveToByteArray when the filter's simulation was not found; the item's bytes
    // are then empty too.
    QByteArray simulationIdentification;
    QByteArray itemIdentification;
    QByteArray filterIdentification;
    QByteArray filterBytes;
};

// Skips one QByteArray of the stream: a qint32 length (-1 for a null
// array) and that many bytes, which must all be there.
bool skipBytes(QDataStream& in)
{
    quint32 length = 0;
    in >> length;
    if (in.status() != QDataStream::Ok)
        return false;
    // Neither a null nor an empty array has bytes after its length, so there is nothing to skip.
    if (length == 0xffffffffu || length == 0)
        return true;
    // skipRawData takes an int and answers how many bytes it really skipped, so a short block
    // gives a smaller number and fails. A length above 0x7fffffff fails too: 0x80000000 is cut to
    // 2147483647 for the call, while int(length) is negative and cannot equal the result.
    return in.skipRawData(int(std::min<quint32>(length, 0x7fffffff))) == int(length);
}

// Walks the block without copying anything; false when it is corrupt: a
// negative count, more entries than the bytes can hold, or a short entry.
bool checkBlock(const QByteArray& bytes)
{
    CStoredStream in(bytes);
    qint64 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        return false;
    // Dividing the bytes left, instead of multiplying the count, keeps a huge count from
    // overflowing. In a block of 72 bytes, 64 are left after the count, which is room for 64 / 32
    // = 2 entries, so a count of 3 is refused before the loop starts.
    if (count > (bytes.size() - in.device()->pos()) / kLeastEntryBytes)
        return false;
    for (qint64 i = 0; i < count; ++i) {
        qint64 kind = 0;
        qint64 viewId = 0;
        in >> kind >> viewId;
        if (in.status() != QDataStream::Ok)
            return false;
        // The four arrays are the simulation, item and filter identifications and the filter's own
        // bytes. Their content is not looked at here; the filter itself judges its bytes when it
        // loads them.
        for (int field = 0; field < 4; ++field)
            if (!skipBytes(in))
                return false;
    }
    return true;
}

// Reads every entry of a block that checkBlock accepted.
QVector<SEntry> readBlock(const QByteArray& bytes)
{
    // The stream status is not tested in this function, which is why checkBlock has to accept the
    // same bytes first.
    CStoredStream in(bytes);
    qint64 count = 0;
    in >> count;
    QVector<SEntry> entries;
    for (qint64 i = 0; i < count; ++i) {
        SEntry e;
        in >> e.kind >> e.viewId >> e.simulationIdentification >> e.itemIdentification >>
            e.filterIdentification >> e.filterBytes;
        entries.append(e);
    }
    return entries;
}
} // namespace

CDataFilterManager* DataFilterManager()
{
    // Made at the first call and destroyed at program exit, when its destructor deletes the
    // filters still registered.
    static CDataFilterManager manager;
    return &manager;
}

CDataFilterManager::CDataFilterManager() = default;

CDataFilterManager::~CDataFilterManager()
{
    // Has to run in the destructor body, while m_dataFilterList and the signal connections still
    // exist, because removeDataFilter uses both.
    clearDataFilters();
}

void CDataFilterManager::addDataFilter(CDataFilter* filter)
{
    if (!filter || m_dataFilterList.contains(filter))
        return;
    // Taken before the append, since last() would otherwise be the new filter itself. The number
    // follows the last filter only: with ids 1, 2, 3, removing 2 makes the next id 4, but removing
    // 3 gives 3 out again, so an id kept after SignalDataFilterDeleted may later name another
    // filter.
    filter->setId(m_dataFilterList.isEmpty() ? 1 : m_dataFilterList.last()->getId() + 1);
    m_dataFilterList.append(filter);
    connectDataFilter(filter, true);
}

void CDataFilterManager::removeDataFilter(qint64 id)
{
    // Runs backwards so that taking out an element does not shift those still to be visited.
    for (int i = m_dataFilterList.size() - 1; i >= 0; --i) {
        CDataFilter* filter = m_dataFilterList.at(i);
        if (filter->getId() != id)
            continue;
        // The filter leaves the list and loses its relays before it is deleted, so nothing that
        // runs during its destruction can find it through the manager or have its signals passed
        // on.
        m_dataFilterList.remove(i);
        connectDataFilter(filter, false);
        delete filter;
    }
    // Sent after the deletion, so receivers can use the id only to drop what they keep under it;
    // they cannot reach the filter any more.
    emit SignalDataFilterDeleted(id);
}

void CDataFilterManager::clearDataFilters()
{
    // A copy is walked because removeDataFilter shrinks the member list during the loop.
    const QVector<CDataFilter*> copy = m_dataFilterList;
    for (CDataFilter* filter : copy)
        removeDataFilter(filter->getId());
}

CDataFilter* CDataFilterManager::getDataFilter(qint64 id) const
{
    for (CDataFilter* filter : m_dataFilterList)
        if (filter->getId() == id)
            return filter;
    return nullptr;
}

qint64 CDataFilterManager::getSavedDataFilter(qint64 savedIndex) const
{
    // The saved index is the list position that saveToByteArray gives a filter, so this leads from
    // a stored position back to a current id.
    for (CDataFilter* filter : m_dataFilterList)
        if (filter->getSavedIndex() == savedIndex)
            return filter->getId();
    return -1;
}

CDataFilter* CDataFilterManager::searchDataFilter(QByteArray identification) const
{
    for (CDataFilter* filter : m_dataFilterList)
        if (filter->isMatchIdentification(identification))
            return filter;
    return nullptr;
}

// Relays the filter's signals by connecting them to the manager's signals of the same name. Each
// carries the filter id, so a listener connects once to the manager and tells the filters apart by
// that argument. SignalMouseClickReceiver is not relayed.
void CDataFilterManager::connectDataFilter(CDataFilter* filter, bool connect)
{
    if (!filter)
        return;
    using F = CDataFilter;
    using M = CDataFilterManager;
    if (connect) {
        // Qt::UniqueConnection makes a second call for the same filter add nothing; without it a
        // listener would get each signal twice.
        QObject::connect(filter, &F::SignalSampleCountChanged, this, &M::SignalSampleCountChanged,
                         Qt::UniqueConnection);
        QObject::connect(filter, &F::SignalSampleDataChanged, this, &M::SignalSampleDataChanged,
                         Qt::UniqueConnection);
        QObject::connect(filter, &F::SignalSampleSelectionChanged, this, &M::SignalSampleSelectionChanged,
                         Qt::UniqueConnection);
        QObject::connect(filter, &F::SignalSampleSelected, this, &M::SignalSampleSelected, Qt::UniqueConnection);
        // The signal has a one-sample and a list form under one name, so qOverload has to pick
        // each of them by its argument types.
        QObject::connect(filter, qOverload<qint64, qint64>(&F::SignalSampleVisibleChanged), this,
                         qOverload<qint64, qint64>(&M::SignalSampleVisibleChanged), Qt::UniqueConnection);
        QObject::connect(filter, qOverload<qint64, QVector<qint64>>(&F::SignalSampleVisibleChanged), this,
                         qOverload<qint64, QVector<qint64>>(&M::SignalSampleVisibleChanged), Qt::UniqueConnection);
        QObject::connect(filter, &F::SignalPropertyParameterChanged, this, &M::SignalPropertyParameterChanged,
                         Qt::UniqueConnection);
    } else {
        // Mirrors the connections above one by one; a relay added there needs its counterpart
        // here.
        QObject::disconnect(filter, &F::SignalSampleCountChanged, this, &M::SignalSampleCountChanged);
        QObject::disconnect(filter, &F::SignalSampleDataChanged, this, &M::SignalSampleDataChanged);
        QObject::disconnect(filter, &F::SignalSampleSelectionChanged, this, &M::SignalSampleSelectionChanged);
        QObject::disconnect(filter, &F::SignalSampleSelected, this, &M::SignalSampleSelected);
        QObject::disconnect(filter, qOverload<qint64, qint64>(&F::SignalSampleVisibleChanged), this,
                            qOverload<qint64, qint64>(&M::SignalSampleVisibleChanged));
        QObject::disconnect(filter, qOverload<qint64, QVector<qint64>>(&F::SignalSampleVisibleChanged), this,
                            qOverload<qint64, QVector<qint64>>(&M::SignalSampleVisibleChanged));
        QObject::disconnect(filter, &F::SignalPropertyParameterChanged, this, &M::SignalPropertyParameterChanged);
    }
}

QByteArray CDataFilterManager::saveToByteArray() const
{
    QByteArray bytes;
    CStoredStream out(&bytes, QIODevice::WriteOnly);
    out << qint64(m_dataFilterList.size());
    for (int i = 0; i < m_dataFilterList.size(); ++i) {
        CDataFilter* filter = m_dataFilterList.at(i);
        QByteArray simulationIdentification;
        QByteArray itemIdentification;
        // A filter whose simulation or item is not found is still written, with empty bytes in
        // that place, so the entry keeps its shape and the count stays right.
        if (const ISimulation* simulation = SimulationManager()->getSimulation(filter->getSimulationId())) {
            simulationIdentification = simulation->saveIdentification();
            if (const CItem* item = simulation->getItem(filter->getItemId(), -1))
                itemIdentification = item->saveIdentification();
        }
        // Writes to the filter although this method is const: only the list of pointers is const
        // here, not the filters. Positions start at 0 and are renewed by every save.
        filter->setSavedIndex(i);
        const QByteArray identification = filter->saveIdentification();
        const QByteArray form = filter->saveToByteArray();
        // Room for the entry at once (its fields and their lengths), the
        // block growing at least twofold.
        const qint64 needed = qint64(bytes.size()) + 16 + 16 + simulationIdentification.size() +
                              itemIdentification.size() + identification.size() + form.size();
        // Calculated in qint64 so that doubling cannot overflow, then capped to what an int size
        // can express. With a capacity of 1000, an entry needing 1200 bytes in total reserves
        // 2000, and one needing 5000 reserves 5000.
        if (needed > bytes.capacity())
            bytes.reserve(int(std::min<qint64>(std::max<qint64>(needed, 2 * qint64(bytes.capacity())),
                                               std::numeric_limits<int>::max() - 1)));
        out << qint64(filter->getDataFilterType()) << filter->getViewId() << simulationIdentification
            << itemIdentification << identification << form;
    }
    return bytes;
}

bool CDataFilterManager::checkByteArray(const QByteArray& bytes)
{
    return checkBlock(bytes);
}

bool CDataFilterManager::loadFromByteArray(QByteArray& bytes, QVector<qint64> oldViewIdList,
                                           QVector<qint64> newViewIdList, double version)
{
    // The whole block is walked before any filter is touched, so a corrupt end cannot leave the
    // filters half replaced.
    if (!checkBlock(bytes)) {
        qWarning("The analysis filter block is corrupt (%d bytes); the filters are left as they are",
                 int(bytes.size()));
        return false;
    }
    // Guarded pointers: a filter loaded by one entry may be deleted by a
    // later one (its load fails), and a filter made after that may take its
    // memory; a guarded pointer turns null with its filter.
    QVector<QPointer<CDataFilter>> loaded;
    for (const SEntry& e : readBlock(bytes)) {
        // The two lists run in parallel. With old ids {3, 5} and new ids {11, 12}, a stored view 5
        // becomes 12, while a stored view 7 becomes -1, and then no simulation is searched for
        // either.
        const int at = oldViewIdList.indexOf(e.viewId);
        const qint64 viewId = at >= 0 && at < newViewIdList.size() ? newViewIdList.at(at) : -1;
        const qint64 simulationId =
            viewId == -1 ? -1 : SimulationManager()->searchSimulation(e.simulationIdentification);
        ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
        const qint64 itemId = simulation && !e.itemIdentification.isEmpty()
                                  ? simulation->searchItem(e.itemIdentification)
                                  : -1;
        // A registered filter with the same identification is loaded in place instead of being
        // made anew, so it stays the same object for those who hold it.
        CDataFilter* filter = searchDataFilter(e.filterIdentification);
        if (!filter) {
            const bool placed = viewId != -1 && simulationId != -1;
            switch (e.kind) {
            case DATAFILTER_COORDINATE_LINE:
                // Asks for the item only, since an item id other than -1 already means that the
                // simulation was found.
                if (itemId != -1)
                    filter = new CCoordinateLineDataFilter(viewId, simulationId, itemId, true);
                break;
            case DATAFILTER_PLANE_INTERSECT:
                if (placed)
                    filter = new CPlaneIntersectDataFilter(simulationId, viewId, QVector<qint64>(), true);
                break;
            case DATAFILTER_FLUX:
                if (placed)
                    filter = new CFluxDataFilter(simulationId, viewId, true);
                break;
            case DATAFILTER_FORCE_DISTRIBUTION:
                if (placed)
                    filter = new CForceDistributionDataFilter(simulationId, viewId, true);
                break;
            case DATAFILTER_FORCE_INTEGRATION:
                if (placed)
                    filter = new CForceIntegrationDataFilter(simulationId, viewId, true);
                break;
            case DATAFILTER_SOLUTION:
                // The item id may be -1 here; the view and the simulation are enough for this
                // kind.
                if (placed)
                    filter = new CSolutionDataFilter(simulationId, viewId, itemId, true);
                break;
            case DATAFILTER_TIME_HISTORY:
                if (placed)
                    filter = new CTimeHistoryDataFilter(simulationId, viewId);
                break;
            // Tabular filters and unknown numbers are not created; such an entry takes effect only
            // if searchDataFilter found a filter for it.
            default:
                break;
            }
        }
        if (!filter)
            continue;
        // A filter that refuses its bytes is deleted, even one that existed before the load. The
        // entries after it are still read.
        if (!filter->loadFromByteArray(e.filterBytes, version)) {
            removeDataFilter(filter->getId());
            continue;
        }
        loaded.append(filter);
    }
    // Filters are compared by pointer, so one that two entries loaded counts once, and one deleted
    // meanwhile has become null and is left out.
    QSet<CDataFilter*> kept;
    for (const QPointer<CDataFilter>& filter : qAsConst(loaded))
        if (filter)
            kept.insert(filter.data());
    // The ids are collected first because removeDataFilter changes the list being walked. Removal
    // comes after all entries are read, so that a filter named late in the block is still there to
    // be found.
    QVector<qint64> stale;
    for (CDataFilter* filter : qAsConst(m_dataFilterList))
        if (!kept.contains(filter))
            stale.append(filter->getId());
    for (qint64 id : qAsConst(stale))
        removeDataFilter(id);
    return true;
}
