// The 3D view's preparation of drawables: which path each combination of
// preferences, drawables and calling thread takes, in which order the
// drawables are called, what a throw anywhere does (and the log line read
// from the debug-log file), and the boundary surfaces of a real gmsh mesh
// prepared in parallel (also under ThreadSanitizer).
#include "support/bcscene.h"
#include "support/debugcapture.h"
#include "support/peers.h"
#include "support/testdrawable.h"
#include "support/testsimulation.h"

#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "render/drawablepreparation.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

using namespace bcscene;

namespace
{
constexpr qint64 kView = 1;

// The calls that the drawables of one test receive, in order, and the
// threads their concurrent parts ran on.
struct SCallLog
{
    std::mutex mutex;
    QStringList calls;
    QSet<Qt::HANDLE> concurrentThreads;

    void add(const QString& call)
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls << call;
    }
    // The calls whose name ends with one of the steps, in order.
    QStringList only(const QStringList& steps)
    {
        std::lock_guard<std::mutex> lock(mutex);
        QStringList kept;
        for (const QString& call : calls)
            if (steps.contains(call.section(':', 1)))
                kept << call;
        return kept;
    }
};

// A drawable that records every preparation call and throws in the step it
// is told to.
class CRecordingDrawable : public CTestDrawable
{
public:
    CRecordingDrawable(const QString& name, bool capable, SCallLog& log)
        : CTestDrawable(-1, -1, -1), m_name(name), m_bCapable(capable), m_log(log)
    {
    }

    bool canPrepareArraysConcurrently() override { return m_bCapable; }
    void prepareArrays() override { step(QStringLiteral("prepare")); }
    void prepareArraysSerialHead() override { step(QStringLiteral("head")); }
    void prepareArraysConcurrent() override
    {
        {
            std::lock_guard<std::mutex> lock(m_log.mutex);
            m_log.concurrentThreads.insert(QThread::currentThreadId());
        }
        step(QStringLiteral("concurrent"));
    }
    void prepareArraysSerialTail() override { step(QStringLiteral("tail")); }
    void abandonConcurrentPrepare() override { step(QStringLiteral("abandon")); }

    QString m_throwIn;
    std::function<void()> m_during;

private:
    void step(const QString& name)
    {
        m_log.add(m_name + ':' + name);
        if (m_during && name != QLatin1String("concurrent"))
            m_during();
        if (name == m_throwIn)
            throw std::runtime_error("preparation failed");
    }

    QString m_name;
    bool m_bCapable;
    SCallLog& m_log;
};

// Drawables a … from a list of capable flags.
struct SBatch
{
    SCallLog log;
    std::vector<std::unique_ptr<CRecordingDrawable>> drawables;
    QVector<IDrawable*> list;

    explicit SBatch(const QVector<bool>& capable)
    {
        for (int k = 0; k < capable.size(); ++k) {
            drawables.push_back(std::make_unique<CRecordingDrawable>(QString(QChar('a' + k)), capable[k], log));
            list << drawables.back().get();
        }
    }
    CRecordingDrawable& operator[](int k) { return *drawables[size_t(k)]; }
};
} // namespace

class TestDrawablePreparation : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static void setParallel(bool on, long long threads)
    {
        Preferences()->setParameter(QStringLiteral("Data.UseParallelSurfacePrep"), on, false);
        Preferences()->setParameter(QStringLiteral("Data.ParallelSurfacePrepThreads"), threads, 0LL);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
    }

    void cleanup() { setParallel(false, 0); }

    // Every case that must take the serial path: each drawable gets
    // prepareArrays() in list order and nothing else.
    void serialPaths_data()
    {
        QTest::addColumn<bool>("parallel");
        QTest::addColumn<int>("threads");
        QTest::addColumn<QVector<bool>>("capable");
        QTest::newRow("parallel preparation off") << false << 4 << QVector<bool>{true, true, false, true};
        QTest::newRow("one capable drawable") << true << 4 << QVector<bool>{false, true, false};
        QTest::newRow("thread limit 1") << true << 1 << QVector<bool>{true, true, true};
    }

    void serialPaths()
    {
        QFETCH(bool, parallel);
        QFETCH(int, threads);
        QFETCH(QVector<bool>, capable);
        setParallel(parallel, threads);
        SBatch batch(capable);
        CDrawablePreparation preparation;
        QVERIFY(preparation.prepareDrawableArrays(batch.list).isEmpty());
        QStringList expected;
        for (int k = 0; k < capable.size(); ++k)
            expected << QString(QChar('a' + k)) + ":prepare";
        QCOMPARE(batch.log.calls, expected);
        QVERIFY(!preparation.isPreparing());
    }

    // Capable drawables get head, concurrent part on pool threads and tail,
    // in list order on this thread; the others are prepared afterwards. The
    // pool's thread limit comes back; thread count 0 means the ideal count.
    void parallelPathOrder_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("ideal thread count") << 0;
        QTest::newRow("two threads") << 2;
    }

    void parallelPathOrder()
    {
        QFETCH(int, threads);
        setParallel(true, threads);
        SBatch batch({true, false, true, true, false});
        CDrawablePreparation preparation;
        preparation.threadPool().setMaxThreadCount(7);
        QVERIFY(preparation.prepareDrawableArrays(batch.list).isEmpty());
        if (threads == 0 && QThread::idealThreadCount() < 2) {
            // On one core the ideal count is one thread: the serial path.
            QCOMPARE(batch.log.calls,
                     (QStringList{"a:prepare", "b:prepare", "c:prepare", "d:prepare", "e:prepare"}));
            return;
        }
        QCOMPARE(batch.log.only({"head"}), (QStringList{"a:head", "c:head", "d:head"}));
        QCOMPARE(batch.log.only({"concurrent"}).size(), 3);
        QCOMPARE(batch.log.only({"tail", "prepare"}),
                 (QStringList{"a:tail", "c:tail", "d:tail", "b:prepare", "e:prepare"}));
        // Every head before any concurrent part, every concurrent part before any tail.
        const QStringList calls = batch.log.calls;
        QCOMPARE(calls.mid(0, 3), batch.log.only({"head"}));
        QCOMPARE(calls.mid(6), batch.log.only({"tail", "prepare"}));
        QVERIFY(!batch.log.concurrentThreads.contains(QThread::currentThreadId()));
        QCOMPARE(preparation.threadPool().maxThreadCount(), 7);
    }

    // A throw in any step leaves that drawable out (reported back to the
    // caller, dirty: abandoned where it had begun the split preparation),
    // the others prepared, and one log line per run of failing preparations.
    void throwingDrawable_data()
    {
        QTest::addColumn<bool>("capable");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("worker's concurrent part")
            << true << "concurrent" << QStringList{"b:head", "b:concurrent", "b:abandon"};
        QTest::newRow("GUI thread's head") << true << "head" << QStringList{"b:head", "b:abandon"};
        QTest::newRow("GUI thread's tail")
            << true << "tail" << QStringList{"b:head", "b:concurrent", "b:tail", "b:abandon"};
        QTest::newRow("serial prepareArrays") << false << "prepare" << QStringList{"b:prepare"};
    }

    void throwingDrawable()
    {
        QFETCH(bool, capable);
        QFETCH(QString, step);
        QFETCH(QStringList, calls);
        setParallel(true, 4);
        SBatch batch({true, capable, true, false});
        batch[1].m_throwIn = step;
        CDebugCapture capture(m_dir.filePath(QStringLiteral("throw-%1.log").arg(step)));
        CDrawablePreparation preparation;
        const QString line = CDrawablePreparation::failureMessage(1);
        // Then why, as the drawable said.
        const QString reason = QStringLiteral("preparation failed");

        QCOMPARE(preparation.prepareDrawableArrays(batch.list), (QSet<IDrawable*>{&batch[1]}));
        QStringList bCalls;
        for (const QString& call : batch.log.calls)
            if (call.startsWith("b:"))
                bCalls << call;
        QCOMPARE(bCalls, calls);
        QCOMPARE(batch.log.only({"tail"}),
                 step == "tail" ? (QStringList{"a:tail", "b:tail", "c:tail"}) : (QStringList{"a:tail", "c:tail"}));
        QVERIFY(batch.log.calls.contains("d:prepare"));
        QCOMPARE(capture.lines(), (QStringList{line, reason}));
        QVERIFY(!preparation.isPreparing());

        // The same failure again logs nothing; a clean preparation ends the
        // run, and the next failure logs again.
        QCOMPARE(preparation.prepareDrawableArrays(batch.list).size(), 1);
        QCOMPARE(capture.lines(), (QStringList{line, reason}));
        batch[1].m_throwIn.clear();
        QVERIFY(preparation.prepareDrawableArrays(batch.list).isEmpty());
        QVERIFY(!preparation.isFailureReported());
        batch[1].m_throwIn = step;
        QCOMPARE(preparation.prepareDrawableArrays(batch.list).size(), 1);
        QCOMPARE(capture.lines(), (QStringList{line, reason, line, reason}));
    }

    // A call from a worker thread prepares everything on that thread.
    void workerThreadPreparesSerially()
    {
        setParallel(true, 4);
        SBatch batch({true, true, true});
        CDrawablePreparation preparation;
        std::thread worker([&] { preparation.prepareDrawableArrays(batch.list); });
        worker.join();
        QCOMPARE(batch.log.calls, (QStringList{"a:prepare", "b:prepare", "c:prepare"}));
    }

    // A preparation started from inside a running one takes the serial path
    // and leaves the running one marked.
    void nestedCallIsSerial()
    {
        setParallel(true, 4);
        SBatch outer({true, true});
        SBatch inner({true, true});
        CDrawablePreparation preparation;
        bool nestedSawPreparing = false, nested = false;
        outer[0].m_during = [&] {
            if (std::exchange(nested, true))
                return;
            preparation.prepareDrawableArrays(inner.list);
            nestedSawPreparing = preparation.isPreparing();
        };
        preparation.prepareDrawableArrays(outer.list);
        QCOMPARE(inner.log.calls, (QStringList{"a:prepare", "b:prepare"}));
        QVERIFY(nestedSawPreparing);
        QCOMPARE(outer.log.only({"tail"}), (QStringList{"a:tail", "b:tail"}));
        QVERIFY(!preparation.isPreparing());
    }

    // The boundary surfaces of a gmsh mesh, prepared in parallel on the
    // view's pool, equal the same surfaces prepared one by one.
    void realBoundarySurfacesInParallel()
    {
        const QString box = writeGmshBox(m_dir.path());
        REQUIRE_PEER(!box.isEmpty(), "gmsh on the PATH, meshing a box");
        CTestSimulation* simulation = CTestSimulation::createRegistered(kView);
        const qint64 item = simulation->createItem(0, 0, false, -1, -1, 0);
        GridManager()->addUnsGrid(simulation->getId(), item, 0, box, IVector3D(3, 1, 1), IVector3D(1, 1, 1), -1.0);
        std::vector<std::unique_ptr<CUnsBCDrawable>> parallel, serial;
        QVector<IDrawable*> list;
        for (int copy = 0; copy < 2; ++copy)
            for (const QString& bc : {"inlet", "outlet", "wall"}) {
                for (auto* into : {&parallel, &serial}) {
                    into->push_back(std::make_unique<CUnsBCDrawable>(simulation->getId(), kView, item, bc));
                    into->back()->setDisplayType(DISPLAY_SHADED_WIREFRAME);
                }
                list << parallel.back().get();
            }
        setParallel(true, 4);
        CDrawablePreparation preparation;
        QVERIFY(preparation.prepareDrawableArrays(list).isEmpty());
        for (size_t k = 0; k < parallel.size(); ++k) {
            serial[k]->prepareArrays();
            QVERIFY(!parallel[k]->m_triangleIndices.isEmpty());
            QCOMPARE(parallel[k]->m_positions, serial[k]->m_positions);
            QCOMPARE(parallel[k]->m_triangleIndices, serial[k]->m_triangleIndices);
            QCOMPARE(parallel[k]->m_outlineIndices, serial[k]->m_outlineIndices);
        }
        parallel.clear();
        serial.clear();
        CTestSimulation::removeAllViews();
    }
};

QTEST_MAIN(TestDrawablePreparation)
#include "tst_drawablepreparation.moc"
