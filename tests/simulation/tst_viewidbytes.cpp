// The view-id bytes of complete restart files: written from the simulation
// registry, read back by finding open simulations or letting their module
// load them, with unknown modules skipped and damaged counts refused.
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/viewidbytes.h"
#include "support/stubmodule.h"
#include "support/testsimulation.h"

#include <QDataStream>
#include <QtTest>

#include <limits>

namespace {

// A document known by its identity text; it records the display bytes it is given.
class CIdentifiedSimulation : public CTestSimulation
{
public:
    // The module type is set here because the saved entry carries it, and the reader uses it to
    // pick the module that loads the document.
    explicit CIdentifiedSimulation(QByteArray identity) : m_identity(std::move(identity))
    {
        setModuleType(MODULE_PLOT3D);
    }
    QByteArray saveIdentification() const override { return m_identity; }
    bool isMatchIdentification(QByteArray bytes) const override { return bytes == m_identity; }
    QByteArray saveDispToByteArray(qint64 viewId) const override
    {
        // The text names both the document and the view it was saved from, so a test can tell
        // whose display bytes came back, even after loading into another view.
        return "display of " + m_identity + " in " + QByteArray::number(viewId);
    }
    bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version) override
    {
        m_loaded.append({bytes, viewId, version});
        return true;
    }

    struct SLoaded
    {
        QByteArray bytes;
        qint64 viewId;
        double version;
    };
    QByteArray m_identity;
    QVector<SLoaded> m_loaded;
};

// The Plot3D module as the reader sees it: it loads a document by its identity.
class CLoadingModule : public CStubModule
{
public:
    CLoadingModule() : CStubModule(MODULE_PLOT3D, QStringLiteral("PLOT3D")) {}
    // Mimics a successful load by registering a new document under the given identity and
    // returning its id. Identities that start with "unloadable" give -1 and register nothing, but
    // the request is logged first in both cases.
    qint64 startLoadSimulation(QByteArray bytes, qint64 viewId) const override
    {
        m_requests.append(bytes);
        if (bytes.startsWith("unloadable"))
            return -1;
        return SimulationManager()->addSimulation(new CIdentifiedSimulation(bytes), viewId);
    }
    mutable QVector<QByteArray> m_requests;
};

// Set by the factory in initTestCase, so the tests can read the request log of the very module
// that the manager uses.
CLoadingModule* g_module = nullptr;

CIdentifiedSimulation* open(const QByteArray& identity, qint64 viewId)
{
    auto* simulation = new CIdentifiedSimulation(identity);
    SimulationManager()->addSimulation(simulation, viewId);
    return simulation;
}

// The cast yields null for a null pointer or for a simulation of another class, so callers verify
// the result before they use it.
CIdentifiedSimulation* find(const QByteArray& identity)
{
    return dynamic_cast<CIdentifiedSimulation*>(
        SimulationManager()->getSimulation(SimulationManager()->searchSimulation(identity)));
}

struct SEntry
{
    qint64 moduleType;
    QByteArray identification;
    QByteArray display;
};

// The count is passed apart from the list so that a test can write one that disagrees with the
// entries. Each entry takes 8 bytes for the type, then two byte arrays, each with a 4-byte length
// in front.
QByteArray entries(qint64 count, const QVector<SEntry>& list)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << count;
    for (const SEntry& entry : list)
        out << entry.moduleType << entry.identification << entry.display;
    return bytes;
}

} // namespace

class TestViewIdBytes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ModuleManager()->setModuleFactory(MODULE_PLOT3D, [] { return g_module = new CLoadingModule; });
        ModuleManager()->createModules();
        QVERIFY(g_module);
    }
    void init()
    {
        // Views are cleared before each test, so a document left open by an earlier one cannot
        // match an identity and keep the module from being asked.
        CTestSimulation::removeAllViews();
        g_module->m_requests.clear();
        SimulationManager()->addViewId(1);
    }
    void cleanupTestCase() { CTestSimulation::removeAllViews(); }

    void emptyViewIsTheCountAlone()
    {
        const QByteArray bytes = CViewIdBytes::save(1);
        // A count of zero written as a qint64 is eight zero bytes, with no entries after it.
        QCOMPARE(bytes, QByteArray(8, '\0'));
        open("a", 1);
        // View 1 gets an active simulation first, so the check below shows that loading an empty
        // list into view 2 leaves that view with none, whatever is active elsewhere.
        SimulationManager()->setActiveSimulationId(1, SimulationManager()->getSimulationsIdList(1).first());
        SimulationManager()->addViewId(2);
        QVERIFY(CViewIdBytes::load(2, bytes, 1.0));
        QCOMPARE(SimulationManager()->getActiveSimulationId(2), qint64(-1));
    }

    void restartLoadsThroughTheModule()
    {
        open("first", 1);
        open("second", 1);
        const QByteArray bytes = CViewIdBytes::save(1);
        QCOMPARE(bytes, entries(2, {{MODULE_PLOT3D, "first", "display of first in 1"},
                                    {MODULE_PLOT3D, "second", "display of second in 1"}}));

        // With the documents gone, no identity can match an open simulation, so both entries have
        // to go through the module. View 5 differs from the saved view 1 to show that the target
        // view comes from the caller, not from the bytes.
        CTestSimulation::removeAllViews();
        SimulationManager()->addViewId(5);
        QVERIFY(CViewIdBytes::load(5, bytes, 2.5));
        QCOMPARE(g_module->m_requests, (QVector<QByteArray>{"first", "second"}));
        const QVector<qint64>& shown = SimulationManager()->getSimulationsIdList(5);
        QCOMPARE(shown.size(), 2);
        // With two entries loaded, the first one becomes the active simulation of the view.
        QCOMPARE(SimulationManager()->getActiveSimulationId(5), shown.first());
        CIdentifiedSimulation* second = find("second");
        QVERIFY(second);
        QCOMPARE(second->m_loaded.size(), 1);
        QCOMPARE(second->m_loaded[0].bytes, QByteArray("display of second in 1"));
        QCOMPARE(second->m_loaded[0].viewId, qint64(5));
        QCOMPARE(second->m_loaded[0].version, 2.5);
    }

    void openSimulationGetsTheDisplayAndNothingLoads()
    {
        CIdentifiedSimulation* simulation = open("kept", 1);
        // The identity matches the open document, so that object receives the new display bytes
        // and the module gets no request.
        QVERIFY(CViewIdBytes::load(1, entries(1, {{MODULE_PLOT3D, "kept", "new look"}}), 3.0));
        QVERIFY(g_module->m_requests.isEmpty());
        QCOMPARE(simulation->m_loaded.size(), 1);
        QCOMPARE(simulation->m_loaded[0].bytes, QByteArray("new look"));
        QCOMPARE(SimulationManager()->getActiveSimulationId(1), simulation->getId());
    }

    void skippedEntriesKeepTheRestInStep()
    {
        // Type 5 has no module, and the module cannot load the second entry;
        // the entry after both is still read from the right place.
        const QByteArray bytes = entries(3, {{5, "orphan", QByteArray(40, 'x')},
                                             {MODULE_PLOT3D, "unloadable", "skipped"},
                                             {MODULE_PLOT3D, "last", "last look"}});
        QVERIFY(CViewIdBytes::load(1, bytes, 1.0));
        QCOMPARE(g_module->m_requests, (QVector<QByteArray>{"unloadable", "last"}));
        CIdentifiedSimulation* last = find("last");
        QVERIFY(last);
        QCOMPARE(last->m_loaded.size(), 1);
        QCOMPARE(last->m_loaded[0].bytes, QByteArray("last look"));
        // The first two entries produced no simulation, so the third is the first one that loaded
        // and becomes active.
        QCOMPARE(SimulationManager()->getActiveSimulationId(1), last->getId());
    }

    void damagedBytesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("loaded");
        const QByteArray one = entries(1, {{MODULE_PLOT3D, "whole", "d"}});
        QByteArray huge = one;
        // Opening a byte array as WriteOnly does not truncate it, so this overwrites just the
        // leading eight count bytes and leaves the whole entry behind them.
        QDataStream(&huge, QIODevice::WriteOnly) << std::numeric_limits<qint64>::max();
        QByteArray negative = one;
        QDataStream(&negative, QIODevice::WriteOnly) << qint64(-3);
        QByteArray longDisplay = entries(2, {{MODULE_PLOT3D, "whole", "d"}});
        QDataStream tail(&longDisplay, QIODevice::Append);
        // The appended entry has a complete type and identification, but its display claims
        // 0x7fffffff bytes while only the four bytes of the last quint32 follow.
        tail << qint64(MODULE_PLOT3D) << QByteArray("cut") << quint32(0x7fffffff) << quint32(0);
        QTest::newRow("huge count, one whole entry") << huge << 1;
        QTest::newRow("negative count") << negative << 0;
        QTest::newRow("count alone cut short") << QByteArray(5, '\0') << 0;
        QTest::newRow("second entry claims more display bytes than left") << longDisplay << 1;
        // The full array has 8 + 8 + 4 + 5 + 4 + 1 = 30 bytes. Cutting 7 leaves 23, and the
        // identification text starts at byte 20, so only three of the five letters of "whole"
        // remain.
        QTest::newRow("entry cut inside its identification") << one.left(one.size() - 7) << 0;
    }
    void damagedBytesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, loaded);
        // A refused load is not rolled back: entries read whole before the damage stay in the
        // view, which is why two rows expect one simulation.
        QVERIFY(!CViewIdBytes::load(1, bytes, 1.0));
        QCOMPARE(SimulationManager()->getSimulationsIdList(1).size(), loaded);
        // An entry has to be read completely, display included, before the module is asked for it,
        // so the damaged second entry never causes a request.
        QCOMPARE(g_module->m_requests.contains("cut"), false);
    }
};

QTEST_MAIN(TestViewIdBytes)
#include "tst_viewidbytes.moc"
