// Feeds arbitrary bytes to the analysis filter block: its check and its load
// into a registry that holds one flux filter, with a document in view 1 that
// answers to identifications starting with "sim", so that entries can build
// every kind. Besides crashes, hangs and sanitizer reports it stops when a
// block the check refuses changes the registry, when the load's answer and
// the check disagree, or when the load keeps more filters than the block has
// entries.
#include "simulation/datafiltermanager.h"
#include "simulation/fluxdatafilter.h"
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

void ignoreMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    qInstallMessageHandler(ignoreMessages);
    s_simulationId = SimulationManager()->addSimulation(new CAnsweringSimulation, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    auto* kept = new CFluxDataFilter(s_simulationId, 1, true);
    kept->setName(QStringLiteral("kept"));
    const QByteArray before = DataFilterManager()->saveToByteArray();

    const bool sound = CDataFilterManager::checkByteArray(bytes);
    const bool loaded = DataFilterManager()->loadFromByteArray(bytes, {1, 2}, {1}, 1.7);
    check(sound == loaded);
    if (!sound) {
        check(DataFilterManager()->getDataFilterList().size() == 1);
        check(DataFilterManager()->saveToByteArray() == before);
    } else {
        QDataStream in(bytes);
        qint64 count = 0;
        in >> count;
        check(qint64(DataFilterManager()->getDataFilterList().size()) <= count);
    }
    DataFilterManager()->clearDataFilters();
    return 0;
}
