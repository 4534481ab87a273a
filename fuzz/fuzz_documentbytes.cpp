// Feeds arbitrary bytes to the byte forms that documents are saved in: the
// parameter pack, a whole document with its items, a single item, the
// simulation file container with its camera block, and the camera. The first
// byte chooses the reader. Besides crashes, hangs and sanitizer reports it
// stops on broken promises: a refused load that changed the object, a loaded
// form that does not write back to bytes that load to the same form, a
// document whose item ids are out of order.
#include "core/datapack.h"
#include "simulation/camera.h"
#include "simulation/simulationfile.h"
#include "testblockitem.h"
#include "testsimulation.h"

#include <QApplication>
#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

// Stops the run with the broken promise's line.
#define check(condition) checkAt(condition, __LINE__)
void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise at %s:%d\n", __FILE__, line);
        std::abort();
    }
}

// Loads the bytes into a pack-derived object; a refusal must leave it as it
// was, an acceptance must survive a save and a second load unchanged.
template <class Pack, class Make>
void roundTrip(const QByteArray& bytes, Make make)
{
    auto target = make();
    const QByteArray before = target->saveToByteArray();
    if (!target->loadFromByteArray(bytes, 1.0)) {
        check(target->saveToByteArray() == before);
        return;
    }
    const QByteArray saved = target->saveToByteArray();
    auto again = make();
    check(again->loadFromByteArray(saved, 1.0));
    check(again->saveToByteArray() == saved);
}

void readSimulation(const QByteArray& bytes)
{
    roundTrip<CTestSimulation>(bytes, [] { return std::make_unique<CTestSimulation>(); });
    CTestSimulation simulation;
    simulation.loadFromByteArray(bytes, 1.0);
    const QVector<qint64> ids = simulation.getItemIdList(-1);
    check(std::is_sorted(ids.begin(), ids.end()));
    simulation.getCompactItemIdList(ids, 0);
    for (CItem* item : simulation.getItemList(-1))
        item->getChildIdList(-1, true);
}

void readContainer(const QByteArray& bytes)
{
    CSimulationFile::SContents contents;
    if (CSimulationFile::fromByteArray(bytes, contents)) {
        const QByteArray written = CSimulationFile::toByteArray(contents);
        CSimulationFile::SContents again;
        check(CSimulationFile::fromByteArray(written, again));
        check(CSimulationFile::toByteArray(again) == written);
    }
    QByteArray cameraBytes;
    DVector3D pivot;
    CSimulationFile::readCameraBlock(bytes, cameraBytes, pivot);
}

void readCamera(const QByteArray& bytes)
{
    SCamera camera;
    const QByteArray before = camera.toByteArray();
    if (!camera.fromByteArray(bytes)) {
        check(camera.toByteArray() == before);
        return;
    }
    SCamera again;
    check(again.fromByteArray(camera.toByteArray()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Documents and items may use widgets' fonts and styles; no display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    switch (data[0] % 5) {
    case 0: roundTrip<CDataPack>(bytes, [] { return std::make_unique<CDataPack>(); }); break;
    case 1: readSimulation(bytes); break;
    case 2: roundTrip<CTestBlockItem>(bytes, [] { return std::make_unique<CTestBlockItem>(); }); break;
    case 3: readContainer(bytes); break;
    default: readCamera(bytes); break;
    }
    return 0;
}
