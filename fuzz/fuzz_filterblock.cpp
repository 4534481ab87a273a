// Feeds arbitrary bytes to the analysis filter block: its check and its load
// into a registry that holds one flux filter, with a document in view 1 that
// answers to identifications starting with "sim", so that entries can build
// every kind. Besides crashes, hangs and sanitizer reports it stops when a
// block the check refuses changes the registry, when the load's answer and
// the check disagree, or when the load keeps more filters than the block has
// entries. The registry is set up afresh only after a block that loaded.
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/fluxdatafilter.h"
#include "simulation/simulationmanager.h"
#include "testsimulation.h"

#include <QCoreApplication>
#include <QByteArray>
#include <QDataStream>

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

class CAnsweringSimulation : public CTestSimulation
{
public:
    QByteArray saveIdentification() const override { return QByteArrayLiteral("sim"); }
    bool isMatchIdentification(QByteArray bytes) const override { return bytes.startsWith("sim"); }
};

qint64 s_simulationId = -1;
// The registry's one flux filter, kept from input to input while the inputs
// leave it alone, and the registry's bytes with it.
CFluxDataFilter* s_kept = nullptr;
QByteArray s_before;

void ignoreMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

void setUpRegistry()
{
    DataFilterManager()->clearDataFilters();
    s_kept = new CFluxDataFilter(s_simulationId, 1, true);
    s_kept->setName(QStringLiteral("kept"));
    s_before = DataFilterManager()->saveToByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    qInstallMessageHandler(ignoreMessages);
    s_simulationId = SimulationManager()->addSimulation(new CAnsweringSimulation, 1);
    setUpRegistry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const bool sound = CDataFilterManager::checkByteArray(bytes);
    const bool loaded = DataFilterManager()->loadFromByteArray(bytes, {1, 2}, {1}, 1.7);
    check(sound == loaded);
    if (!sound) {
        check(DataFilterManager()->getDataFilterList().size() == 1);
        check(DataFilterManager()->getDataFilterList().first() == s_kept);
        check(DataFilterManager()->saveToByteArray() == s_before);
        return 0;
    }
    QDataStream in(bytes);
    qint64 count = 0;
    in >> count;
    check(qint64(DataFilterManager()->getDataFilterList().size()) <= count);
    // A loaded block may have changed the kept filter: the next input starts
    // from a fresh registry.
    setUpRegistry();
    return 0;
}
