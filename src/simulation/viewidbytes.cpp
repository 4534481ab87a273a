// CViewIdBytes: the view-id bytes of complete restart files.
#include "simulation/viewidbytes.h"

#include "core/bytestream.h"
#include "core/storedstream.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QVector>

#include <algorithm>

namespace {

// The least an entry takes: its module type and two empty byte arrays.
constexpr qint64 kMinimumEntryBytes = 8 + 4 + 4;

} // namespace

// The pointers are gathered before anything is written, because the count comes first in the
// stream and must equal the number of entries that follow. An id that gives no simulation is left
// out of both.
QByteArray CViewIdBytes::save(qint64 viewId)
{
    QVector<ISimulation*> simulations;
    for (qint64 id : SimulationManager()->getSimulationsIdList(viewId)) {
        if (ISimulation* simulation = SimulationManager()->getSimulation(id))
            simulations.append(simulation);
    }
    QByteArray bytes;
    CStoredStream out(&bytes, QIODevice::WriteOnly);
    out << qint64(simulations.size());
    // load and loadRefusals read the three fields back in this order, so a field added or moved
    // here has to change there and in kMinimumEntryBytes too.
    for (ISimulation* simulation : simulations)
        out << simulation->getModuleType() << simulation->saveIdentification()
            << simulation->saveDispToByteArray(viewId);
    return bytes;
}

bool CViewIdBytes::load(qint64 viewId, const QByteArray& bytes, double version, bool loadMissing)
{
    CStoredStream in(bytes);
    qint64 count = 0;
    in >> count;
    bool whole = in.status() == QDataStream::Ok && count >= 0;
    if (!whole)
        count = 0;
    // The first 8 bytes are the count itself. With 40 bytes in all, (40 - 8) / 16 leaves room for
    // 2 entries at most, so a stored count of 5 is cut to 2 and the result is false even if both
    // entries read well.
    const qint64 fits = (bytes.size() - 8) / kMinimumEntryBytes;
    if (count > fits) {
        count = fits;
        whole = false;
    }
    for (qint64 i = 0; i < count; ++i) {
        qint64 moduleType = -1;
        QByteArray identification;
        QByteArray display;
        in >> moduleType;
        if (!readByteArray(in, identification) || !readByteArray(in, display)) {
            whole = false;
            break;
        }
        // Looked up only after both arrays are read, so that skipping the entry leaves the stream
        // at the start of the next one. Such a skip does not turn the result false.
        const CModuleInterface* module = ModuleManager()->getModule(moduleType);
        if (!module)
            continue;
        qint64 simulationId = SimulationManager()->searchSimulation(identification);
        if (simulationId < 0 || !SimulationManager()->getSimulation(simulationId)) {
            // Its display is the one these bytes hold, given below: no
            // display file is offered while it loads.
            const CDisplayStateFile::CRestoreHold hold;
            simulationId = loadMissing ? module->startLoadSimulation(identification, viewId) : -1;
        }
        else if (!SimulationManager()->getIsSimulationInsideView(viewId, simulationId))
            SimulationManager()->addSimulation(simulationId, viewId, -1);
        // Fetched by id again because the load above may have just supplied the id, or left it at
        // -1.
        ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
        if (!simulation)
            continue;
        simulation->loadDispFromByteArray(display, viewId, version);
    }
    // Reached after a broken read too: the active simulation is then the first the view shows now,
    // which may be one it held before the call.
    const QVector<qint64>& shown = SimulationManager()->getSimulationsIdList(viewId);
    SimulationManager()->setActiveSimulationId(viewId, shown.isEmpty() ? -1 : shown.first());
    return whole;
}

QStringList CViewIdBytes::loadRefusals(const QByteArray& bytes)
{
    QStringList refusals;
    CStoredStream in(bytes);
    qint64 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        return refusals;
    count = std::min(count, qint64((bytes.size() - 8) / kMinimumEntryBytes));
    for (qint64 i = 0; i < count; ++i) {
        qint64 moduleType = -1;
        QByteArray identification;
        QByteArray display;
        in >> moduleType;
        if (!readByteArray(in, identification) || !readByteArray(in, display))
            break;
        const CModuleInterface* module = ModuleManager()->getModule(moduleType);
        // An unknown module yields no refusal, since load passes over its entries, and an open
        // simulation needs no loading.
        if (!module || SimulationManager()->getSimulation(SimulationManager()->searchSimulation(identification)))
            continue;
        const QString refusal = module->getLoadRefusal(identification);
        if (!refusal.isEmpty())
            refusals << QStringLiteral("a %1 case: %2").arg(module->getModuleName(), refusal);
    }
    return refusals;
}
