// Feeds arbitrary bytes to the checks of the simulation and complete restart
// files. Besides crashes, hangs and sanitizer reports it stops when an
// accepted file does not write back to itself, or when the rows of an
// accepted complete restart disagree with its layout.
#include "simulation/layoutbytes.h"
#include "simulation/restartfile.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    SSimulationRestart simulation;
    const CRestartFile::ReadResult_e simulationResult = CRestartFile::readSimulation(bytes, simulation);
    if (simulationResult == CRestartFile::READ_OK) {
        check(simulation.version <= CRestartFile::Version);
        check(CRestartFile::writeSimulation(simulation).mid(8) == bytes.mid(8));
    } else {
        check(simulation.moduleType == -1 && simulation.pane.isEmpty());
    }

    SCompleteRestart complete;
    const CRestartFile::ReadResult_e completeResult = CRestartFile::readComplete(bytes, complete);
    if (completeResult != CRestartFile::READ_OK) {
        check(complete.layout.isEmpty() && complete.viewIds.isEmpty() && complete.paneBytes.isEmpty());
        return 0;
    }
    check(CRestartFile::writeComplete(complete).mid(8) == bytes.mid(8));
    check(complete.viewIds.size() == complete.viewBytes.size());
    SLayoutNode layout;
    check(CLayoutBytes::read(complete.layout, layout));
    qint64 panes3D = 0;
    qint64 analysis = 0;
    for (const SLayoutLeaf& leaf : CLayoutBytes::panes(layout)) {
        (leaf.kind == 0 ? panes3D : analysis) += 1;
        check(leaf.viewIndex < complete.nextPaneIndex);
        if (leaf.kind == 0)
            check(complete.viewIds.contains(leaf.viewId));
    }
    check(panes3D == complete.paneBytes.size() && analysis == complete.analysisItems.size());
    return 0;
}
