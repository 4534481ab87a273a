// Loads from several threads at once on real Plot3D files: the first reads
// of one storage grid and one stored solution, readers racing eviction under
// a tiny memory limit, a load held up after its read that must not stop a
// second load that has to evict, and the preferences changing while loads
// run; and on a real structured CGNS file: the check run ahead of the loads
// on one thread while others check and load its zones, through batches that
// keep one open of the file and end meanwhile, and a batch opened here and
// ended on a pool thread while this thread waits and others read the file.
// Meant to run under ThreadSanitizer as well (scripts/test --tsan).
#include "support/cgnsfixtures.h"
#include "support/gridreadhelpers.h"

#include "core/preferences.h"
#include "io/cgnsfile.h"
#include "io/cgnsnodefile.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "io/gridioadapter.h"
#include "io/memorymanager.h"
#include "model/gridioservice.h"
#include "model/solutiondoubleprecision.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 6;

// Runs body(t) on n threads that start together and joins them.
template <class Body>
void race(int n, Body body)
{
    std::atomic<int> waiting{n};
    std::vector<std::thread> threads;
    for (int t = 0; t < n; ++t) {
        threads.emplace_back([&waiting, &body, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            body(t);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

// A multi-block C-binary Plot3D function file of one double value per point:
// block b holds b * 1e6 + the point's position in the block.
QByteArray functionFile(const QVector<IVector3D>& blocks)
{
    QByteArray bytes;
    auto append = [&bytes](auto value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof(value)); };
    append(int32_t(blocks.size()));
    for (const IVector3D& d : blocks) {
        append(int32_t(d.x));
        append(int32_t(d.y));
        append(int32_t(d.z));
        append(int32_t(1));
    }
    for (int b = 0; b < blocks.size(); ++b) {
        const long long n = blocks[b].x * blocks[b].y * blocks[b].z;
        for (long long v = 0; v < n; ++v)
            append(double(b) * 1.0e6 + double(v));
    }
    return bytes;
}

double functionValue(long long block, long long position)
{
    return double(block) * 1.0e6 + double(position);
}

bool pointIsRight(IGrid* grid, long long block, long long position)
{
    const IVector3D d = grid->getDimension();
    const long long i = position % d.x + 1;
    const long long j = (position / d.x) % d.y + 1;
    const long long k = position / (d.x * d.y) + 1;
    return grid->getP(qint64(position)) == gridtest::analyticPoint(i, j, k, block, true);
}

void setLimit(long long bytes)
{
    Preferences()->setParameter("Data.MemoryLimitByte", bytes, 0LL);
}

// The real grid reader, except that the load of one file is held after its
// read until the test lets it go: a load that is slow to finish.
class CHeldGridReader : public IGridIOService
{
public:
    CHeldGridReader(IGridIOService* reader, const QString& heldFile)
        : m_reader(reader), m_heldFile(heldFile), m_released(m_release.get_future().share())
    {
    }

    FileType_e getFileType(const QString& fileName, bool structured, bool unstructured) override
    {
        return m_reader->getFileType(fileName, structured, unstructured);
    }
    Precision_e Precision(FileType_e type) override { return m_reader->Precision(type); }
    int loadStructuredGrid(IGrid* grid) override
    {
        const int result = m_reader->loadStructuredGrid(grid);
        if (grid->getFileName() == m_heldFile) {
            m_entered.set_value();
            m_released.wait();
        }
        return result;
    }
    int loadUnstructuredGrid(IGrid* grid) override { return m_reader->loadUnstructuredGrid(grid); }

    std::future<void> entered() { return m_entered.get_future(); }
    void release() { m_release.set_value(); }

private:
    IGridIOService* m_reader;
    QString m_heldFile;
    std::promise<void> m_entered;
    std::promise<void> m_release;
    std::shared_future<void> m_released;
};

} // namespace

class TestConcurrentLoads : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    const IVector3D m_dims{24, 20, 16};
    QString m_gridFile;
    QString m_functionFile;

private slots:
    void initTestCase();
    void cleanup();
    void firstReadsSeeTheWholeFile();
    void readersRaceEviction();
    void heldLoadDoesNotStopEviction();
    void preferencesChangeWhileLoading();
    void cgnsZonesFromManyThreads();
    void cgnsBatchEndedOnPool();
};

void TestConcurrentLoads::initTestCase()
{
    installDataServices();
    QVERIFY(m_dir.isValid());
    m_gridFile = m_dir.filePath("blocks.x");
    m_functionFile = m_dir.filePath("blocks.f");
    const QVector<IVector3D> blocks(4, m_dims);
    QVERIFY(gridtest::writeFile(m_gridFile, gridtest::binaryGrid(blocks, true, true)));
    QVERIFY(gridtest::writeFile(m_functionFile, functionFile(blocks)));
}

void TestConcurrentLoads::cleanup()
{
    setLimit(0);
    setGridIOService(GridIOAdapter());
}

// Every thread makes its first read while another may be loading: each one
// waits for the load or makes it, and never sees part of the file. The last
// point is read first, the value a half-done read would miss.
void TestConcurrentLoads::firstReadsSeeTheWholeFile()
{
    const long long n = m_dims.x * m_dims.y * m_dims.z;
    for (int round = 0; round < 200; ++round) {
        std::unique_ptr<IGrid> grid = gridtest::makeGrid(m_gridFile, 2, m_dims, true);
        CSolutionDoublePrecision solution;
        solution.setData(m_functionFile, 3, 0, m_dims, IVector3D(1, 1, 1));
        std::atomic<int> wrong{0};
        race(kThreads, [&](int t) {
            for (long long p = n - 1; p >= 0; p -= 97 + t) {
                if (t % 2 == 0 ? !pointIsRight(grid.get(), 2, p) : solution.getScalar(p) != functionValue(3, p))
                    ++wrong;
                if (t % 2 == 0 ? solution.getScalar(p) != functionValue(3, p) : !pointIsRight(grid.get(), 2, p))
                    ++wrong;
            }
        });
        QVERIFY2(wrong == 0, qPrintable(QString("round %1: %2 wrong values").arg(round).arg(wrong.load())));
    }
}

// With a limit of one byte every load frees all unused blocks it can: a
// reader inside a block keeps it, and every value read is the file's.
void TestConcurrentLoads::readersRaceEviction()
{
    std::vector<std::unique_ptr<IGrid>> grids;
    std::vector<std::unique_ptr<CSolutionDoublePrecision>> solutions;
    for (int b = 0; b < 4; ++b) {
        grids.push_back(gridtest::makeGrid(m_gridFile, b, m_dims, true));
        solutions.push_back(std::make_unique<CSolutionDoublePrecision>());
        solutions.back()->setData(m_functionFile, b, 0, m_dims, IVector3D(1, 1, 1));
    }
    setLimit(1);
    const long long n = m_dims.x * m_dims.y * m_dims.z;
    std::atomic<int> wrong{0};
    race(kThreads, [&](int t) {
        for (int step = 0; step < 400; ++step) {
            const int b = (t + step) % 4;
            const long long p = (step * 7919LL + t * 104729LL) % n;
            if (!pointIsRight(grids[size_t(b)].get(), b, p))
                ++wrong;
            if (solutions[size_t(b)]->getScalar(p) != functionValue(b, p))
                ++wrong;
        }
    });
    QCOMPARE(wrong.load(), 0);
}

// A load that has read its block but not finished holds the block's load
// lock. A second load that must evict to stay under the limit goes on: the
// block being loaded is not a candidate, and a lock that is taken is never
// waited for under the memory manager's lock.
void TestConcurrentLoads::heldLoadDoesNotStopEviction()
{
    const QString heldFile = m_dir.filePath("held.x");
    const QString otherFile = m_dir.filePath("other.x");
    QVERIFY(gridtest::writeFile(heldFile, gridtest::binaryGrid({m_dims}, true, false)));
    QVERIFY(gridtest::writeFile(otherFile, gridtest::binaryGrid({m_dims}, true, false)));
    const long long last = m_dims.x * m_dims.y * m_dims.z - 1;

    // Loaded, unused and more recently used than the held grid: the account
    // exceeds the limit set below and this one is freed to make room.
    std::unique_ptr<IGrid> loaded = gridtest::makeGrid(m_gridFile, 1, m_dims, true);
    QVERIFY(pointIsRight(loaded.get(), 1, last));
    MemoryManager()->AddUsage(loaded->getMemoryItemId());
    MemoryManager()->RemoveUsage(loaded->getMemoryItemId());

    CHeldGridReader reader(GridIOAdapter(), heldFile);
    setGridIOService(&reader);
    std::future<void> entered = reader.entered();
    std::unique_ptr<IGrid> held = gridtest::makeGrid(heldFile, 0, m_dims, true);
    std::atomic<bool> heldRight{false};
    std::thread holder([&] { heldRight = pointIsRight(held.get(), 0, last); });
    const bool holding = entered.wait_for(std::chrono::seconds(30)) == std::future_status::ready;

    setLimit(1);
    std::unique_ptr<IGrid> second = gridtest::makeGrid(otherFile, 0, m_dims, true);
    std::promise<bool> secondDone;
    std::future<bool> secondRight = secondDone.get_future();
    std::thread loader([&] { secondDone.set_value(pointIsRight(second.get(), 0, last)); });
    const bool finished = secondRight.wait_for(std::chrono::seconds(10)) == std::future_status::ready;

    reader.release();
    holder.join();
    loader.join();
    QVERIFY(holding);
    QVERIFY2(finished, "the second load waited for the held one");
    QVERIFY(secondRight.get());
    QVERIFY(heldRight.load());
    QCOMPARE(loaded->MemoryUsage(), 0LL);
}

// Loads read the debug level and the memory limit on their own threads while
// the GUI thread changes both; every load still reads the whole block.
void TestConcurrentLoads::preferencesChangeWhileLoading()
{
    const long long n = m_dims.x * m_dims.y * m_dims.z;
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread loaders([&] {
        for (int round = 0; round < 40; ++round) {
            std::unique_ptr<IGrid> grid = gridtest::makeGrid(m_gridFile, round % 4, m_dims, true);
            CSolutionDoublePrecision solution;
            solution.setData(m_functionFile, round % 4, 0, m_dims, IVector3D(1, 1, 1));
            race(kThreads / 2, [&](int t) {
                const long long p = (n - 1 - t * 31) % n;
                if (!pointIsRight(grid.get(), round % 4, p) || solution.getScalar(p) != functionValue(round % 4, p))
                    ++wrong;
            });
        }
        done = true;
    });
    for (long long change = 0; !done; ++change) {
        Preferences()->setParameter("Data.DebugLevel", change % 2, 0LL);
        setLimit(change % 3 == 0 ? 0 : (1LL << 32) + change);
        std::this_thread::yield();
    }
    loaders.join();
    Preferences()->setParameter("Data.DebugLevel", 0LL, 0LL);
    QCOMPARE(wrong.load(), 0);
    // The loaders' copy follows every change.
    setLimit(12345);
    QCOMPARE(Preferences()->getMemoryLimitByte(), 12345LL);
    setLimit(0);
    QCOMPARE(Preferences()->getMemoryLimitByte(), 0LL);
}

// Per round a fresh verdict: one thread checks the file as the window does
// before a load (CCgnsFile::prepare, without the CGNS mutex), the others
// load the zones' grids at once, some inside batches that open and close the
// file's one handle while the rest read through their own.
void TestConcurrentLoads::cgnsZonesFromManyThreads()
{
    const QString file = m_dir.filePath("zones.cgns");
    QVector<cgnsfixtures::SStructuredZone> zones(kThreads);
    for (int z = 0; z < zones.size(); ++z)
        zones[z].size = IVector3D(5 + z, 4, 3);
    QVERIFY(cgnsfixtures::writeStructured(file, zones));
    for (int round = 0; round < 20; ++round) {
        CCgnsFile::forgetVerdicts();
        std::atomic<int> wrong{0};
        race(kThreads + 1, [&](int t) {
            if (t == kThreads) {
                if (!CCgnsFile::prepare(file))
                    ++wrong;
                return;
            }
            std::unique_ptr<CCgnsNodeFile::CBatch> batch;
            if (t % 2 == 0)
                batch = std::make_unique<CCgnsNodeFile::CBatch>(file);
            for (int z = 0; z < zones.size(); ++z) {
                const int zone = (z + t) % zones.size();
                std::unique_ptr<IGrid> grid = gridtest::makeGrid(file, zone, zones[zone].size, true);
                const IVector3D d = zones[zone].size;
                if (CGridIO().LoadStructuredCGNS(grid.get()) != 0
                    || grid->getP(d.x * d.y * d.z - 1)
                           != DVector3D(cgnsfixtures::coordinate(0, d.x, d.y, d.z, zone + 1),
                                        cgnsfixtures::coordinate(1, d.x, d.y, d.z, zone + 1),
                                        cgnsfixtures::coordinate(2, d.x, d.y, d.z, zone + 1)))
                    ++wrong;
                if (z == zones.size() / 2)
                    batch.reset();
            }
        });
        QVERIFY2(wrong == 0, qPrintable(QString("round %1: %2 wrong").arg(round).arg(wrong.load())));
    }
}

// As the structured CGNS open does: its zones read through a batch opened on
// this thread, the batch ended on a pool thread while this thread waits in
// its event loop and other threads read the file through handles of their
// own; then the file read again here, through a new batch and without.
void TestConcurrentLoads::cgnsBatchEndedOnPool()
{
    const QString file = m_dir.filePath("pool.cgns");
    QVector<cgnsfixtures::SStructuredZone> zones(3);
    for (int z = 0; z < zones.size(); ++z)
        zones[z].size = IVector3D(4 + z, 3, 3);
    QVERIFY(cgnsfixtures::writeStructured(file, zones));
    QVERIFY(CCgnsFile::prepare(file));
    const auto loaded = [&](int zone) {
        std::unique_ptr<IGrid> grid = gridtest::makeGrid(file, zone, zones[zone].size, true);
        const IVector3D d = zones[zone].size;
        return CGridIO().LoadStructuredCGNS(grid.get()) == 0
               && grid->getP(d.x * d.y * d.z - 1)
                      == DVector3D(cgnsfixtures::coordinate(0, d.x, d.y, d.z, zone + 1),
                                   cgnsfixtures::coordinate(1, d.x, d.y, d.z, zone + 1),
                                   cgnsfixtures::coordinate(2, d.x, d.y, d.z, zone + 1));
    };
    for (int round = 0; round < 5; ++round) {
        auto batch = std::make_unique<CCgnsNodeFile::CBatch>(file);
        for (int z = 0; z < zones.size(); ++z)
            QVERIFY(loaded(z));
        std::atomic<int> wrong{0};
        std::atomic<bool> ended{false};
        std::thread readers([&] {
            race(2, [&](int t) {
                for (int z = 0; !ended.load() || z < zones.size(); ++z)
                    if (!loaded((z + t) % zones.size()))
                        ++wrong;
            });
        });
        CCgnsNodeFile::CBatch::endOnPool(std::move(batch), QStringLiteral("Closing"), QStringLiteral("Cancel"));
        ended = true;
        readers.join();
        QCOMPARE(wrong.load(), 0);
        const CCgnsNodeFile::CBatch again(file);
        QVERIFY(loaded(round % zones.size()));
    }
    QVERIFY(loaded(0));
}

QTEST_GUILESS_MAIN(TestConcurrentLoads)
#include "tst_concurrentloads.moc"
