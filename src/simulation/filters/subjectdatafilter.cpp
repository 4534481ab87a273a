// CSubjectDataFilter: subjects, sampled time levels, shared properties and
// their edits, rebuilds, shared reads, byte form, dialogs and slots.
#include "simulation/filters/subjectdatafilter.h"

#include "core/namelists.h"
#include "core/eventturns.h"
#include "core/storedstream.h"
#include "io/computationtask.h"
#include "simulation/integralwork.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/selectableregistrysignals.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {
// The value a read hands back when a sample has no number to give. Callers compare against it, so
// it has to stay a plain double and not a NaN.
constexpr double kNoData = 999999.0;
// The default collectTimeCodes passes for a time index property that does not exist. It lies far
// above ordinary level counts, so the clamping there turns it into the last level.
constexpr qint64 kAbsent = 999999;
const QString kSource = QStringLiteral("Sample Source");
const QString kData = QStringLiteral("Sample Data");
const QString kValue = QStringLiteral("Value");

// Both runners are shared by all filters of this class and stay null until setDialogRunners is
// called. Until then chooseSubjects and chooseCoordinates do nothing.
CSubjectDataFilter::SubjectDialogRunner s_subjectDialog = nullptr;
CSubjectDataFilter::CoordinateDialogRunner s_coordinateDialog = nullptr;

// The bytes a stream has still to read.
qint64 bytesLeft(const QDataStream& in)
{
    // Needs a device whose size is known in advance, as with the byte array that loadFromByteArray
    // reads from.
    return in.device()->size() - in.device()->pos();
}

// A count read from the stream that cannot be right when its entries, each
// at least `least` bytes, would not fit into what is left.
bool countFits(const QDataStream& in, qint64 count, qint64 least)
{
    // The division keeps a huge count from overflowing, which count * least could do. With 40
    // bytes left and entries of at least 4 bytes, a count of 10 passes and 11 is refused, as is a
    // negative one.
    return count >= 0 && count <= bytesLeft(in) / least;
}
} // namespace

CSubjectDataFilter::CSubjectDataFilter(DataFilterType_e type, qint64 simulationId, qint64 viewId)
    : CPlainDataFilter(type, simulationId, viewId, -1)
{
}

CSubjectDataFilter::~CSubjectDataFilter() = default;

// Kept apart from the constructor because virtual calls made while a base constructor runs do not
// reach the overrides of a derived class. It can be called once the derived part exists, and
// finishConstruction comes last, after the connections are made.
void CSubjectDataFilter::finishFrame(bool registerFilter)
{
    // Without a registry signal object the filter still works, but it then does not follow
    // deletions or updates of its subjects.
    if (CSelectableRegistrySignals* registry = SelectableRegistrySignals()) {
        // Beside the base's slot of the deletion, which the base connects.
        connect(registry, &CSelectableRegistrySignals::SignalSelectableDeleted, this,
                &CSubjectDataFilter::SlotSelectableDeleted);
        connect(registry, &CSelectableRegistrySignals::SignalUpdateSelectable, this,
                &CSubjectDataFilter::SlotSelectableUpdated);
    }
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CSubjectDataFilter::SlotSimulationTimeChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationNameChanged, this,
            &CSubjectDataFilter::SlotSimulationNameChanged);
    finishConstruction(registerFilter);
}

// Looked up by id on each call and never kept, because the simulation can be closed while the
// filter lives. Callers must be ready for null.
ISimulation* CSubjectDataFilter::simulation() const
{
    const CSimulationManager* simulations = SimulationManager();
    return simulations ? simulations->getSimulation(m_nSimulationId) : nullptr;
}

// Takes a position in m_subjectIdList, not a selectable id. The result is null for a position
// outside the list, without a registry, or when the registry no longer knows the id.
ISelectable* CSubjectDataFilter::subjectSelectable(int subject) const
{
    const ISelectableRegistry* registry = SelectableRegistry();
    if (!registry || subject < 0 || subject >= m_subjectIdList.size())
        return nullptr;
    return registry->getSelectable(m_nViewId, m_nSimulationId, m_subjectIdList.at(subject));
}

// ---------------------------------------------------------------------------
// Properties

void CSubjectDataFilter::initializeProperties()
{
    const ISimulation* s = simulation();
    // At least one level, even without a simulation or with one that has no time codes, so the
    // time index properties get a range that is not empty.
    const qint64 levels = s ? std::max<qint64>(1, s->getTimeCodeCount()) : 1;

    setPropertyIcon(kSource, QString());
    setDataProperty(CDataProperty::TextProperty(kSource, QStringLiteral("SimulationName"),
                                                QStringLiteral("Simulation"), true, QStringLiteral("Not Set"),
                                                s ? s->getName() : QString(), 0));
    setDataProperty(CDataProperty::TextButtonProperty(kSource, QStringLiteral("EvaluatedItems"),
                                                      QStringLiteral("Evaluated Items"), QStringLiteral("Not Set"),
                                                      QString(), QString::number(m_subjectIdList.size()), true, 0));
    addOwnProperties();
    if (declaresSampleDataCategory())
        setPropertyIcon(kData, QString());
    setDataProperty(CDataProperty::ButtonProperty(kData, QStringLiteral("SelectData"), QStringLiteral("Select Data"),
                                                  QString()));
    const QStringList positions = coordinatePositionNames();
    // Each coordinate position gets a text property named after the position itself.
    // setCoordinateIdList and loadFromByteArray write the variable names through the same keys, so
    // the names must not differ between these places.
    for (int p = 0; p < positions.size(); ++p)
        setDataProperty(CDataProperty::TextProperty(kData, positions.at(p),
                                                    QStringLiteral("%1 Coordinate").arg(positions.at(p)), true,
                                                    QStringLiteral("Not Set"), getCoordinateName(getCoordinateId(p)),
                                                    0));
    addOwnDataProperties();
    addSampleTimeProperties(levels);
    // Comes after the time properties because collectTimeCodes reads them. If they were missing,
    // it would fall back to the current time.
    updateBaseSamples();
}

void CSubjectDataFilter::propertyParameterChanged(QString name, QString parameter)
{
    // Only an edit of the value can change which time levels are sampled. Other parameters go
    // straight to the base.
    if (parameter == kValue && reactToSampleTimeEdit(name))
        updateBaseSamples();
    CDataFilter::propertyParameterChanged(name, parameter);
}

void CSubjectDataFilter::modifyProperty(QString name)
{
    // This button is dealt with completely here and the base does not hear of it, unlike
    // EvaluatedItems below, which is passed on once its dialog has closed.
    if (name == QLatin1String("SelectData")) {
        chooseCoordinates();
        return;
    }
    if (name == QLatin1String("EvaluatedItems")) {
        // The dialog runs an event loop in which the filter may go.
        const QPointer<CSubjectDataFilter> self(this);
        chooseSubjects();
        if (!self)
            return;
    }
    CDataFilter::modifyProperty(name);
}

// ---------------------------------------------------------------------------
// Subjects and coordinates

void CSubjectDataFilter::addSubjectId(qint64 selectableId)
{
    // The set answers membership quickly while the list keeps the order. Both must change
    // together, and a second add of the same id does nothing.
    if (m_subjectIdSet.contains(selectableId))
        return;
    m_subjectIdList.append(selectableId);
    m_subjectIdSet.insert(selectableId);
    // The records run parallel to m_subjectIdList: the new ones go at the end, just as the id did.
    // The samples are not rebuilt here, which is left to the caller, so that several subjects can
    // be added for one rebuild.
    appendSubjectRecords();
}

void CSubjectDataFilter::removeSubjectId(qint64 selectableId)
{
    const int at = m_subjectIdList.indexOf(selectableId);
    if (at < 0)
        return;
    // QVector::remove takes a position, not a value. The records are removed at the same position
    // below, which keeps both in step.
    m_subjectIdList.remove(at);
    m_subjectIdSet.remove(selectableId);
    removeSubjectRecords(at);
}

void CSubjectDataFilter::setSubjectIdList(const QVector<qint64>& ids)
{
    // The order is not compared: a list with the same subjects in another order changes nothing
    // and costs no rebuild.
    const bool same = ids.size() == m_subjectIdList.size() &&
                      std::all_of(ids.begin(), ids.end(), [this](qint64 id) { return m_subjectIdSet.contains(id); });
    if (same)
        return;
    // A copy, because the loops below add to and remove from the member list while the former
    // subjects are still needed.
    const QVector<qint64> previous = m_subjectIdList;
    QVector<qint64> added;
    // With subjects {4, 7} and new ids {7, 9}, this loop makes the list {4, 7, 9}; once the
    // integrals are done, 4 leaves and {7, 9} remains. Subjects that stay keep their place, so the
    // final order can differ from that of ids.
    for (qint64 id : ids)
        if (!m_subjectIdSet.contains(id)) {
            addSubjectId(id);
            added.append(id);
        }
    // The new subjects are integrated before any other leaves: a rebuild
    // the user stops leaves the subjects and samples as they were.
    const ISimulation* s = simulation();
    // integrateRecords is called directly, since updateBaseSamples would also resize the samples
    // while the old subjects are still in the list. If an integration is already running, this
    // step is skipped and updateBaseSamples below only notes that another rebuild is due.
    if (!added.isEmpty() && s && !m_bIntegrating) {
        const QPointer<CSubjectDataFilter> self(this);
        // False has two meanings: the user stopped the run, or the filter was deleted during it.
        // Members may be touched only in the first case, hence the check of self before
        // m_bStopped.
        if (!integrateRecords(s)) {
            if (self && m_bStopped)
                for (qint64 id : qAsConst(added))
                    removeSubjectId(id);
            return;
        }
    }
    const QSet<qint64> kept(ids.begin(), ids.end());
    for (qint64 id : previous)
        if (!kept.contains(id))
            removeSubjectId(id);
    updateBaseSamples();
    subjectListChanged();
}

qint64 CSubjectDataFilter::getCoordinateId(int position) const
{
    // The list may be shorter than the number of positions. A position without a variable gives
    // -1, for which getCoordinateName returns an empty text.
    return position >= 0 && position < m_coordinateIdList.size() ? m_coordinateIdList.at(position) : -1;
}

void CSubjectDataFilter::setCoordinateIdList(const QVector<qint64>& ids)
{
    if (ids == m_coordinateIdList)
        return;
    const QVector<qint64> previous = m_coordinateIdList;
    const QStringList positions = coordinatePositionNames();
    auto store = [&](const QVector<qint64>& list) {
        m_coordinateIdList = list;
        for (int p = 0; p < positions.size(); ++p)
            setPropertyValue(positions.at(p), getCoordinateName(getCoordinateId(p)));
    };
    store(ids);
    // The coordinates concern the records of all subjects, so no single position is named. This
    // must precede the rebuild, or it would work with records made for the former variables.
    invalidateSubjectRecords(-1);
    updateBaseSamples();
    // Stopped by the user: the coordinates as they were, beside the samples
    // kept (their records integrated again next time).
    if (m_bStopped)
        store(previous);
}

QVector<qint64> CSubjectDataFilter::getCoordinateCandidateIdList() const
{
    // The name and icon lists below walk this same list, so entry n of all three belongs to the
    // same variable. chooseCoordinates hands them to the dialog side by side and relies on that.
    QVector<qint64> ids;
    for (long long id : VariableManager()->getVariableIdList(m_nSimulationId, false))
        ids.append(qint64(id));
    return ids;
}

QString CSubjectDataFilter::getCoordinateName(qint64 variableId)
{
    const IVariable* variable = variableId >= 0 ? VariableManager()->getVariable(variableId) : nullptr;
    return variable ? variable->getName() : QString();
}

QIcon CSubjectDataFilter::getCoordinateIcon(qint64 variableId)
{
    const IVariable* variable = variableId >= 0 ? VariableManager()->getVariable(variableId) : nullptr;
    return getVariablePositionIcon(variable ? VariablePosition_e(variable->getPosition()) : POSITION_NODES);
}

QStringList CSubjectDataFilter::getCoordinateCandidateNameList() const
{
    QStringList names;
    for (qint64 id : getCoordinateCandidateIdList())
        names.append(getCoordinateName(id));
    return names;
}

QVector<QIcon> CSubjectDataFilter::getCoordinateCandidateIconList() const
{
    QVector<QIcon> icons;
    for (qint64 id : getCoordinateCandidateIdList())
        icons.append(getCoordinateIcon(id));
    return icons;
}

// ---------------------------------------------------------------------------
// Dialogs

void CSubjectDataFilter::setDialogRunners(SubjectDialogRunner subjects, CoordinateDialogRunner coordinates)
{
    s_subjectDialog = subjects;
    s_coordinateDialog = coordinates;
}

void CSubjectDataFilter::chooseSubjects()
{
    ISelectableRegistry* registry = SelectableRegistry();
    if (!s_subjectDialog || !registry)
        return;
    QVector<ISelectable*> candidates;
    for (ISelectable* selectable : registry->getSelectableList(m_nViewId, m_nSimulationId, -1, false))
        if (selectable && isSubjectCandidate(selectable))
            candidates.append(selectable);
    QVector<qint64> chosen;
    const QPointer<CSubjectDataFilter> self(this);
    // The answer goes into a local vector, which stays valid even if the filter is deleted while
    // the dialog is open. Members are touched again only after self has been checked.
    const bool accepted = s_subjectDialog(m_nSimulationId, m_nViewId, candidates, m_subjectIdList, chosen);
    if (self && accepted)
        setSubjectIdList(chosen);
}

void CSubjectDataFilter::chooseCoordinates()
{
    if (!s_coordinateDialog)
        return;
    const QStringList positions = coordinatePositionNames();
    QVector<qint64> chosen;
    const QPointer<CSubjectDataFilter> self(this);
    const bool accepted = s_coordinateDialog(coordinateDialogTitle(), getCoordinateCandidateIdList(),
                                             getCoordinateCandidateNameList(), getCoordinateCandidateIconList(),
                                             positions, QPoint(1, positions.size()), m_coordinateIdList, chosen);
    if (self && accepted)
        setCoordinateIdList(chosen);
}

// ---------------------------------------------------------------------------
// Samples

QVector<double> CSubjectDataFilter::collectTimeCodes(const ISimulation* s) const
{
    QVector<double> codes;
    // Bound to the current time there is exactly one level, whatever the index properties hold. A
    // missing property counts as bound.
    if (getPropertyValueBool(QStringLiteral("BindToCurrentTime"), true)) {
        codes.append(SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false));
        return codes;
    }
    const qint64 first = getPropertyValueInt(QStringLiteral("TimeIndexMin"), kAbsent);
    const qint64 last = getPropertyValueInt(QStringLiteral("TimeIndexMax"), kAbsent);
    // Compared as stored: a first index past the last samples nothing.
    if (last < first)
        return codes;
    // Indices outside the levels would only repeat the first or last one;
    // a stored index of billions must not make billions of samples.
    const qint64 levels = std::max<qint64>(1, s->getTimeCodeCount());
    // With 10 levels, indices 3 to 50 become 3 to 10 and give eight codes, while 0 to 0 becomes 1
    // to 1 and gives one. If both properties are missing, both ends clamp to 10 and only the last
    // level is sampled.
    const qint64 from = std::min(std::max<qint64>(first, 1), levels);
    const qint64 to = std::min(std::max<qint64>(last, 1), levels);
    for (qint64 i = from; i <= to; ++i)
        codes.append(s->TimeIndexToTimeCode(double(i)));
    return codes;
}

qint64 CSubjectDataFilter::samplesPerTimeLevel() const
{
    return m_subjectIdList.size();
}

// The one way from subjects, coordinates and times to new samples: integrate what is needed,
// resize, filter, then tell the listeners. If the run is stopped, the steps after the integration
// are left out and the sample count stays as it was.
void CSubjectDataFilter::updateBaseSamples()
{
    // Without a simulation the former samples stay, as nothing can be computed. This is why the
    // slot for deleted selectables does not postpone the rebuild when the last subject goes.
    const ISimulation* s = simulation();
    if (!s)
        return;
    // Events can be handled while the integrals run, so a slot may call this again from inside.
    // Starting a second integration would change records in use; instead the flag is set, and any
    // number of such calls lead to one more rebuild at the end.
    if (m_bIntegrating) {
        m_bRebuildAgain = true;
        return;
    }
    // This rebuild takes in the changes a queued one waits for.
    m_bRebuildPending = false;
    const QPointer<CSubjectDataFilter> self(this);
    if (!integrateRecords(s) || !self)
        return;

    // One sample for each pair of time level and subject: 3 levels and 4 subjects make 12 samples.
    // No subjects make 0.
    setSampleCount(qint64(m_timeCodeList.size()) * samplesPerTimeLevel());
    // A sample index may now stand for another subject or level, so the selection and the
    // sub-samples kept from before no longer mean the same and are dropped.
    m_sampleSelectedList.fill(false);
    m_subSampleList.clear();
    setPropertyValue(QStringLiteral("EvaluatedItems"), QString::number(m_subjectIdList.size()));
    // Filtered before the signal below is sent, so that listeners who read the samples in their
    // slots find the new filter result.
    applyFilter(0, true);
    emit SignalSampleDataChanged(m_nId);
    if (m_bRebuildAgain && self) {
        m_bRebuildAgain = false;
        updateBaseSamples();
    }
}

// Expects a simulation that is not null and no integration under way; both callers check this
// first. True means that the records are complete and the filter still exists.
bool CSubjectDataFilter::integrateRecords(const ISimulation* s)
{
    m_timeCodeList = collectTimeCodes(s);
    m_bStopped = false;
    m_bIntegrating = true;
    const QPointer<CSubjectDataFilter> self(this);
    integrateSubjects();
    // After a deletion during the integrals even resetting m_bIntegrating would write into freed
    // memory, so the method leaves at once.
    if (!self)
        return false;
    m_bIntegrating = false;
    // A stop also cancels the further rebuild that was asked for meanwhile. Otherwise the work the
    // user just stopped would start again.
    if (m_bStopped)
        m_bRebuildAgain = false;
    return !m_bStopped;
}

bool CSubjectDataFilter::runIntegrals(std::vector<std::unique_ptr<CIntegralWork>>& works)
{
    // An empty list counts as done, so subjects whose records are all present never look like a
    // stopped run.
    bool ran = true;
    if (!works.empty()) {
        const long long total = static_cast<long long>(works.size());
        // The scope is asked first, so a stop given during an earlier batch keeps this one from
        // starting. The task reads works by reference, which is valid only because run returns
        // after the task has ended. The stop flag is tested before each integral and is also
        // handed to it, so that a long one can end early.
        ran = !CComputationTask::CScope::stopped() && CComputationTask::run([&works, total](const std::atomic<bool>& stop) {
            for (long long n = 0; n < total; ++n) {
                CComputationTask::CScope::setSteps(n, total);
                if (stop.load(std::memory_order_relaxed) || !works[size_t(n)]->run(stop))
                    return false;
            }
            CComputationTask::CScope::setSteps(total, total);
            return true;
        });
    }
    // What the integrals held is let go here, on this thread.
    works.clear();
    // The flag is only set here and cleared only in integrateRecords. If one run of
    // integrateSubjects makes several batches, a stop in any of them is therefore remembered.
    if (!ran)
        m_bStopped = true;
    return ran;
}

void CSubjectDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    applyStandardFilter(sampleLimit, notify);
}

double CSubjectDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    if (dataId == DataId::None || sampleIndex < 0 || sampleIndex >= m_nSampleCount)
        return kNoData;
    // Samples are ordered by time level first and by subject within it. With 4 subjects, sample 9
    // is subject 9 % 4 = 1 at level 9 / 4 = 2, both counted from 0. Other code that turns an index
    // into a subject must use the same order.
    const qint64 perLevel = samplesPerTimeLevel();
    const int subject = perLevel > 0 ? int(sampleIndex % perLevel) : -1;
    const int level = perLevel > 0 ? int(sampleIndex / perLevel) : -1;
    // Answered before the simulation is looked up, since the id comes from the filter's own list.
    // A sample without a subject gives -1 and not the no-data value.
    if (dataId == DataId::Subject)
        return subject >= 0 && subject < m_subjectIdList.size() ? double(m_subjectIdList.at(subject)) : -1.0;
    const ISimulation* s = simulation();
    if (!s || !isSampleDataId(dataId))
        return kNoData;
    switch (dataId) {
    case DataId::PhysicalTime:
        return sampleTimeCode(subject, level);
    case DataId::TimeStep:
        return s->TimeCodeToTimeStep(sampleTimeCode(subject, level));
    case DataId::TimeIndex:
        return s->TimeCodeToTimeIndex(sampleTimeCode(subject, level));
    default:
        return sampleValue(subject, level, dataId);
    }
}

QVector<double> CSubjectDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    // An unknown id or a missing simulation gives an empty vector, not one filled with the no-data
    // value as the single read would suggest.
    if (dataId == DataId::None || !simulation() || !isSampleDataId(dataId))
        return QVector<double>();
    return collectSampleData(dataId, range, visibleOnly);
}

// ---------------------------------------------------------------------------
// Byte form

QByteArray CSubjectDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    QByteArray bytes;
    CStoredStream out(&bytes, QIODevice::WriteOnly);
    out << dataId;
    return bytes;
}

qint64 CSubjectDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    // Bytes that dataIdFromBytes does not accept give -1.
    qint64 dataId = -1;
    return dataIdFromBytes(bytes, dataId, nullptr, nullptr) ? dataId : -1;
}

void CSubjectDataFilter::writeOwnBytes(QDataStream&) const {}

// An override should only read and check here and keep what it read aside. loadFromByteArray can
// still refuse the bytes afterwards, and applyOwnBytes is the step that puts the values into
// effect.
bool CSubjectDataFilter::readOwnBytes(QDataStream&)
{
    return true;
}

// The order of the fields is the file format: base form, coordinates, range ids, subjects, own
// bytes. loadFromByteArray reads them in the same order, so a change in one needs the same change
// in the other.
QByteArray CSubjectDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    appendFilterForm(bytes, true);
    // Append is needed because the base form is already in the array; plain WriteOnly would
    // truncate it.
    CStoredStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    out << qint64(m_coordinateIdList.size());
    for (qint64 id : m_coordinateIdList)
        out << variableDataIdToBytes(id);
    // The range-filter ids again, after the base's copy: files keep both.
    out << m_rangeDataIdList;
    const ISelectableRegistry* registry = SelectableRegistry();
    // Without a registry an empty field is written all the same, so that the own bytes after it
    // are still found at their place.
    out << (registry ? registry->saveSelectableIdentification(m_subjectIdList) : QByteArray());
    writeOwnBytes(out);
    return bytes;
}

bool CSubjectDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    // Every field is read and checked before anything changes.
    CStoredStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    qint64 coordinateCount = -1;
    in >> coordinateCount;
    // Each coordinate takes at least the four bytes of its length.
    if (in.status() != QDataStream::Ok || !countFits(in, coordinateCount, 4))
        return false;
    QVector<QByteArray> coordinateBytes;
    for (qint64 n = 0; n < coordinateCount; ++n) {
        QByteArray field;
        in >> field;
        if (in.status() != QDataStream::Ok)
            return false;
        coordinateBytes.append(field);
    }
    // Read by hand in the form in which Qt streams a vector, a 32-bit count and then the entries,
    // so that the count can be checked before any memory is taken for it.
    quint32 rangeCount = 0;
    in >> rangeCount;
    if (in.status() != QDataStream::Ok || !countFits(in, qint64(rangeCount), 8))
        return false;
    QVector<qint64> rangeIds;
    // No status check is needed inside the loop: countFits has shown that 8 bytes are there for
    // each id.
    for (quint32 n = 0; n < rangeCount; ++n) {
        qint64 id = -1;
        in >> id;
        rangeIds.append(id);
    }
    QByteArray subjects;
    in >> subjects;
    if (in.status() != QDataStream::Ok || !readOwnBytes(in))
        return false;

    // The base state goes in last of all checks: a range list that does not
    // match the repeated ids undoes it.
    const QByteArray previous = CDataFilter::saveToByteArray();
    if (!CDataFilter::loadFromByteArray(base, version))
        return false;
    if (m_rangeDataIdList.size() != rangeIds.size()) {
        CDataFilter::loadFromByteArray(previous, version);
        return false;
    }
    m_rangeDataIdList = rangeIds;
    QVector<qint64> coordinates;
    for (const QByteArray& field : qAsConst(coordinateBytes))
        coordinates.append(variableDataIdFromBytes(field));
    // Set directly and not through setCoordinateIdList, which would start a rebuild before the
    // subjects have been read.
    m_coordinateIdList = coordinates;
    const QStringList positions = coordinatePositionNames();
    for (int p = 0; p < positions.size(); ++p)
        setPropertyValue(positions.at(p), getCoordinateName(getCoordinateId(p)));
    invalidateSubjectRecords(-1);
    // The saved identification is resolved within this filter's own view and simulation, so the
    // ids can differ from those at the time of saving. An id already in the list is skipped by
    // addSubjectId.
    if (const ISelectableRegistry* registry = SelectableRegistry())
        for (qint64 id : registry->getSelectableFromIdentification(subjects, m_nViewId, m_nSimulationId))
            addSubjectId(id);
    // Runs after coordinates and subjects are in place and before the rebuild, so that the first
    // samples already use the loaded values.
    applyOwnBytes();
    updateBaseSamples();
    return true;
}

// ---------------------------------------------------------------------------
// Slots

void CSubjectDataFilter::SlotSelectableDeleted(ISelectable* pSelectable)
{
    if (!pSelectable || pSelectable->getSimulationId() != m_nSimulationId || pSelectable->getViewId() != m_nViewId ||
        !m_subjectIdSet.contains(pSelectable->getId()))
        return;
    // Removes the id together with its records, so that later steps do not look for the deleted
    // selectable.
    removeSubjectId(pSelectable->getId());
    // The last subject gone: the empty samples at once, while the
    // simulation is still there (a case's close deletes its faces first).
    if (m_subjectIdList.isEmpty()) {
        m_bRebuildPending = false;
        updateBaseSamples();
        return;
    }
    rebuildAfterChange();
}

void CSubjectDataFilter::SlotSelectableUpdated(ISelectable* pSelectable)
{
    if (!pSelectable || pSelectable->getSimulationId() != m_nSimulationId || pSelectable->getViewId() != m_nViewId)
        return;
    const int at = m_subjectIdList.indexOf(pSelectable->getId());
    if (at < 0)
        return;
    // Only the records of this subject are dropped. A rebuild after one changed face can therefore
    // keep what is known about the others.
    invalidateSubjectRecords(at);
    rebuildAfterChange();
}

void CSubjectDataFilter::rebuildAfterChange()
{
    // Outside long work taking turns a single change rebuilds at once.
    if (!CEventTurns::inScope()) {
        m_bRebuildPending = false;
        updateBaseSamples();
        return;
    }
    // Inside it (a case's close deleting thousands of faces, an undo step
    // updating them) the changes gather: one rebuild once the work is done.
    // The records of the subjects that left are already gone, and what is
    // read meanwhile comes from the records kept, never a selectable.
    m_bRebuildPending = true;
    // Two flags are at work: pending says that a rebuild is owed, queued that a timer call is on
    // its way. For 1000 deleted faces the first call queues the timer, the other 999 return here,
    // and one rebuild follows.
    if (m_bRebuildQueued)
        return;
    m_bRebuildQueued = true;
    // With the filter as context: the rebuild goes if the filter goes.
    QTimer::singleShot(0, this, &CSubjectDataFilter::runPendingRebuild);
}

void CSubjectDataFilter::runPendingRebuild()
{
    // Cleared first, so that a change arriving during the rebuild below can queue a new call. If
    // updateBaseSamples has run in the meantime, it has cleared pending and this call ends without
    // work.
    m_bRebuildQueued = false;
    if (!m_bRebuildPending)
        return;
    // Run from one of the work's turns: it waits for the work's end.
    if (CEventTurns::inScope()) {
        m_bRebuildQueued = true;
        QTimer::singleShot(0, this, &CSubjectDataFilter::runPendingRebuild);
        return;
    }
    m_bRebuildPending = false;
    // The integrals of updated faces run as the window's commands run them,
    // the window painting while it waits.
    const CComputationTask::CScope computing(integratingLabel());
    // The scope object above lives until the end of the method, so the integrals run inside it.
    // runIntegrals asks that scope for stops and reports its steps to it.
    updateBaseSamples();
}

void CSubjectDataFilter::SlotSimulationTimeChanged(qint64 nViewId, qint64 nSimulationId)
{
    // Samples at fixed time indices do not depend on the current time, so only a bound filter is
    // rebuilt, and only for its own view and simulation.
    if (nViewId == m_nViewId && nSimulationId == m_nSimulationId &&
        getPropertyValueBool(QStringLiteral("BindToCurrentTime"), true))
        updateBaseSamples();
}

void CSubjectDataFilter::SlotSimulationNameChanged(qint64 nSimulationId)
{
    if (nSimulationId != m_nSimulationId)
        return;
    // The name is only shown, no sample depends on it, so the property is updated without a
    // rebuild.
    if (const ISimulation* s = simulation())
        setPropertyValue(QStringLiteral("SimulationName"), s->getName());
}

QString CSubjectDataFilter::forceComponentName(qint64 dataId)
{
    static const char* const kFormats[] = {"%1 Force [Total]",  "%1 Force [Pressure]",  "%1 Force [Viscous]",
                                           "%1 Moment [Total]", "%1 Moment [Pressure]", "%1 Moment [Viscous]"};
    static const char* const kForceWords[] = {"Drag", "Side", "Lift", "Lift"};
    static const char* const kMomentWords[] = {"Roll", "Pitch", "Yaw", "Yaw"};
    // Forces take the ids 3 to 14 and moments 23 to 34, each as three blocks of four: total,
    // pressure, viscous. Other ids give an empty text.
    const bool force = dataId >= 3 && dataId < 15;
    const bool moment = dataId >= 23 && dataId < 35;
    if (!force && !moment)
        return QString();
    // The remainder picks the word and the quotient the format. For id 8, 8 - 3 = 5 gives word 1
    // and block 1, "Side Force [Pressure]"; for id 32, 32 - 23 = 9 gives word 1 and block 2 + 3 =
    // 5, "Pitch Moment [Viscous]".
    const qint64 offset = (dataId - (force ? 3 : 23)) % 4;
    const int block = int((dataId - (force ? 3 : 23)) / 4) + (force ? 0 : 3);
    return QString::fromLatin1(kFormats[block])
        .arg(QLatin1String(force ? kForceWords[offset] : kMomentWords[offset]));
}

QIcon CSubjectDataFilter::loadDataIdIcon(qint64 dataId)
{
    switch (dataId) {
    case DataId::FilterType:
        return QIcon(QStringLiteral(":/Icons/Filter.png"));
    case DataId::TimeIndex:
    case DataId::TimeStep:
    case DataId::PhysicalTime:
        return QIcon(QStringLiteral(":/Icons/time.png"));
    default:
        return getVariablePositionIcon(POSITION_NODES);
    }
}
