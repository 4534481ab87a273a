// CSubjectDataFilter: the subjects of a load filter.
#include "simulation/subjectdatafilter.h"

#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

// Keeps an ordered list of subject ids and exposes it as samples: sample i stands for the i-th id,
// which getSampleData hands out as a double. The samples follow the list only when
// updateBaseSamples resizes them, runs the filter and emits the change signal. Names of data ids
// come from forceComponentName first and from the common names when that returns an empty string.
CSubjectDataFilter::~CSubjectDataFilter() = default;

void CSubjectDataFilter::addSubjectId(qint64 selectableId)
{
    if (!m_subjectIdList.contains(selectableId))
        m_subjectIdList.append(selectableId);
}

void CSubjectDataFilter::updateBaseSamples()
{
    setSampleCount(m_subjectIdList.size());
    applyFilter(-1, true);
    emit SignalSampleDataChanged(getId());
}

QString CSubjectDataFilter::getDataIdName(qint64 dataId) const
{
    const QString component = forceComponentName(dataId);
    return component.isEmpty() ? getCommonDataIdName(dataId) : component;
}

double CSubjectDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    if (dataId == DataId::Subject && sampleIndex >= 0 && sampleIndex < m_subjectIdList.size())
        return double(m_subjectIdList.at(int(sampleIndex)));
    return 999999.0;
}

bool CSubjectDataFilter::hasTimeLevels() const
{
    const CSimulationManager* simulations = SimulationManager();
    const ISimulation* simulation = simulations ? simulations->getSimulation(m_nSimulationId) : nullptr;
    return simulation && simulation->getTimeCodeCount() > 1;
}

QString CSubjectDataFilter::forceComponentName(qint64 dataId)
{
    static const char* const kFormats[] = {"%1 Force [Total]",  "%1 Force [Pressure]",  "%1 Force [Viscous]",
                                           "%1 Moment [Total]", "%1 Moment [Pressure]", "%1 Moment [Viscous]"};
    static const char* const kForceWords[] = {"Drag", "Side", "Lift", "Lift"};
    static const char* const kMomentWords[] = {"Roll", "Pitch", "Yaw", "Yaw"};
    const bool force = dataId >= 3 && dataId < 15;
    const bool moment = dataId >= 23 && dataId < 35;
    if (!force && !moment)
        return QString();
    // Id 9 is a force with offset 6 % 4 = 2 and block 6 / 4 = 1, giving "Lift Force [Pressure]";
    // id 32 is a moment with offset 9 % 4 = 1 and block 2 + 3 = 5, giving "Pitch Moment
    // [Viscous]".
    const qint64 offset = (dataId - (force ? 3 : 23)) % 4;
    const int block = int((dataId - (force ? 3 : 23)) / 4) + (force ? 0 : 3);
    return QString::fromLatin1(kFormats[block])
        .arg(QLatin1String(force ? kForceWords[offset] : kMomentWords[offset]));
}
