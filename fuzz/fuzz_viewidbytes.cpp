// Feeds arbitrary bytes to the reader of the view-id bytes of complete restart
// files, with one module that loads a document for identifications starting
// with "load". Besides crashes, hangs and sanitizer reports it stops when the
// view shows a document the bytes did not name whole, or when the active
// document of the view is not its first.
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/viewidbytes.h"
#include "stubmodule.h"
#include "testsimulation.h"

#include <QCoreApplication>
#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

#define check(condition) checkAt(condition, __LINE__)
void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise at %s:%d\n", __FILE__, line);
        std::abort();
    }
}

class CLoadingModule : public CStubModule
{
public:
    CLoadingModule() : CStubModule(MODULE_PLOT3D, QStringLiteral("PLOT3D")) {}
    qint64 startLoadSimulation(QByteArray bytes, qint64 viewId) const override
    {
        if (!bytes.startsWith("load"))
            return -1;
        return SimulationManager()->addSimulation(new CTestSimulation, viewId);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    ModuleManager()->setModuleFactory(MODULE_PLOT3D, [] { return new CLoadingModule; });
    ModuleManager()->createModules();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    SimulationManager()->addViewId(1);
    CViewIdBytes::load(1, bytes, 1.0);
    const QVector<qint64>& shown = SimulationManager()->getSimulationsIdList(1);
    // Each loaded document took at least one whole entry of 16 bytes.
    check(qint64(shown.size()) * 16 <= qint64(size));
    check(SimulationManager()->getActiveSimulationId(1) == (shown.isEmpty() ? -1 : shown.first()));
    SimulationManager()->removeView(1);
    // Closed documents' processes go by deferred deletion; no event loop
    // runs here, and a heap that grows with every input slows each leak check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
