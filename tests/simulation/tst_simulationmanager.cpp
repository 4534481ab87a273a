// The simulation registry: ids, views, active simulations, time codes, item
// panels, teardown, and the relay of a real solver process's state and output.
#include "remote/process.h"
#include "simulation/itempanel.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "support/stubmodule.h"
#include "support/testsimulation.h"
#include "tools/standin.h"

#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <memory>

namespace
{
// Records what the registry asks of a document.
struct Calls {
    QList<QPair<qint64, qint64>> createSelectable; // (view, source view)
    QList<qint64> backups;                         // view ids
    int refreshViews = 0;
    // Turns true only in the destructor of RecordingSimulation, so it proves that the document was
    // destroyed, not merely taken out of the registry.
    bool deleted = false;
};

// The record lives in a shared Calls and not in the document, because the registry deletes the
// document. A test that keeps its own pointer can still read backups and deleted afterwards.
class RecordingSimulation : public CTestSimulation
{
public:
    explicit RecordingSimulation(std::shared_ptr<Calls> calls) : m_calls(std::move(calls)) {}
    ~RecordingSimulation() override { m_calls->deleted = true; }
    void createSelectable(qint64 viewId, qint64 sourceViewId) override
    {
        m_calls->createSelectable.append({viewId, sourceViewId});
    }
    void refreshViews() override { ++m_calls->refreshViews; }
    bool backupDisplayToFile(qint64 viewId) override
    {
        m_calls->backups.append(viewId);
        // Reports success though no file is written: the tests look only at which views were asked
        // for, and in what order.
        return true;
    }

private:
    std::shared_ptr<Calls> m_calls;
};

// An item panel as the main window makes it: a QObject that reports its own deletion.
class FakePanel : public QObject, public IItemPanel
{
    Q_OBJECT
public:
    explicit FakePanel(int* liveCount) : m_liveCount(liveCount) { ++*m_liveCount; }
    ~FakePanel() override
    {
        --*m_liveCount;
        // Sent from this destructor while the two ids still exist; by the time ~QObject runs they
        // would be gone. The count drops first, so a slot that reads it already sees the panel as
        // gone.
        emit SignalDeleted(m_viewId, m_simulationId);
    }
    QObject* getItemPanelObject() override { return this; }
    void connectDeleted(CSimulationManager* registry) override
    {
        // With the registry as receiver, Qt ends the connection when either side is destroyed, so
        // a panel that outlives its registry calls nothing.
        connect(this, &FakePanel::SignalDeleted, registry, &CSimulationManager::SlotItemPanelDeleted);
    }
    void setViewId(qint64 viewId) override { m_viewId = viewId; }
    qint64 getViewId() const override { return m_viewId; }
    void setSimulationId(qint64 simulationId) override { m_simulationId = simulationId; }
    void initializeData() override { m_initialized = true; }
    void updateSelectable(ISelectable*) override {}
    void updateHighlight(ISelectable*) override {}
    void SlotSelectableDeleted(ISelectable*) override {}
    void updateSelection() override {}

    // The start values -1, -1 and false are ones a shown panel never has, so itemPanels can tell
    // that the registry filled all three in.
    qint64 m_viewId = -1;
    qint64 m_simulationId = -1;
    bool m_initialized = false;

signals:
    void SignalDeleted(qint64 viewId, qint64 simulationId);

private:
    // Borrowed, not owned: the counter must outlive the panel, since the destructor still writes
    // to it.
    int* m_liveCount;
};

// The module of the test documents' kind; records the saves it is asked for.
class SavingModule : public CStubModule
{
public:
    SavingModule() : CStubModule(MODULE_SELKA, "Selka") {}
    bool startSaveSimulation(QString path, qint64 simulationId) const override
    {
        saves.append({path, simulationId});
        return true;
    }
    // Static because startSaveSimulation is const and the tests hold no pointer to the module the
    // factory makes. The list survives from one data row to the next, so a test has to clear it
    // before counting.
    static QList<QPair<QString, qint64>> saves;
};
QList<QPair<QString, qint64>> SavingModule::saves;

// A document that answers to one identification.
class TaggedSimulation : public CTestSimulation
{
public:
    explicit TaggedSimulation(QByteArray tag) : m_tag(std::move(tag)) {}
    QByteArray saveIdentification() const override { return m_tag; }
    // Compares the whole byte string: a mere prefix does not match, and empty bytes match only an
    // empty tag.
    bool isMatchIdentification(QByteArray bytes) const override { return bytes == m_tag; }

private:
    QByteArray m_tag;
};

// Signal 0 delivers nothing and only checks that the process exists. Testing for ESRCH matters, as
// kill also returns -1 with EPERM for a process that is there but may not be signalled. A child
// that has ended but was not yet waited for still counts as present.
bool processGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}
} // namespace

// Each test builds its own registry on the stack, so ids start at 1 again in every row. Shared
// between tests are only the modules made in initTestCase and the static list of saves.
class TestSimulationManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Only the test documents' kind has a module here.
        for (ModuleType_e type : CModuleManager::getCreationOrder()) {
            if (type != MODULE_SELKA) {
                // Each call absorbs one matching warning, and Qt Test reports a failure if an
                // announced message never comes. So there must be exactly one announcement for
                // each kind left without a factory, made before createModules.
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No module of type"));
            }
        }
        // The factory has to be in place before createModules runs; otherwise this kind would have
        // no module and teardownAfterLastView would see no save.
        ModuleManager()->setModuleFactory(MODULE_SELKA, [] {
            return new SavingModule;
        });
        ModuleManager()->createModules();
    }
    void idReuse_data();
    void idReuse();
    void searchByIdentification_data();
    void searchByIdentification();
    void viewsAndPairs();
    void activeSimulation();
    void timeCodesAndTransient();
    void itemPanels();
    void backupDisplayOncePerView();
    void teardownAfterLastView_data();
    void teardownAfterLastView();
    void relaysSolverOutput_data();
    void relaysSolverOutput();
    void relayEdgeCases();
    void processStateAndKillOnTeardown();

private:
    // The default argument is evaluated anew at each call, so documents made without a record do
    // not share one.
    static ISimulation* newSimulation(std::shared_ptr<Calls> calls = std::make_shared<Calls>())
    {
        return new RecordingSimulation(std::move(calls));
    }
};

void TestSimulationManager::idReuse_data()
{
    QTest::addColumn<qint64>("removed");
    QTest::addColumn<qint64>("expectedNext");
    // The rows fit a rule of highest registered id plus one. Of 1, 2, 3, removing 3 leaves 2 as
    // the highest and the next is 3; removing 1 or 2 leaves 3 as the highest and the next is 4.
    QTest::newRow("highest id removed: its id is given again") << qint64(3) << qint64(3);
    QTest::newRow("lowest id removed: ids keep counting") << qint64(1) << qint64(4);
    QTest::newRow("middle id removed: ids keep counting") << qint64(2) << qint64(4);
}

void TestSimulationManager::idReuse()
{
    QFETCH(qint64, removed);
    QFETCH(qint64, expectedNext);
    CSimulationManager registry;
    QCOMPARE(registry.addSimulation(newSimulation(), 10), qint64(1));
    QCOMPARE(registry.addSimulation(newSimulation(), 10), qint64(2));
    QCOMPARE(registry.addSimulation(newSimulation(), 11), qint64(3));
    // A removal names a pair of simulation and view, so the view must be the one the document was
    // added to: 11 for id 3, 10 for ids 1 and 2. Each document has a single view here, so losing
    // it removes the document from the registry.
    registry.removeSimulation(removed, removed == 3 ? 11 : 10);
    QVERIFY(!registry.getSimulation(removed));
    ISimulation* next = newSimulation();
    QCOMPARE(registry.addSimulation(next, 10), expectedNext);
    // The id is also written into the document itself, so both sides must agree on it.
    QCOMPARE(next->getId(), expectedNext);
    QCOMPARE(registry.getSimulation(expectedNext), next);
}

void TestSimulationManager::searchByIdentification_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("one match") << QByteArray("wing") << qint64(2);
    QTest::newRow("two matches: the first in row order") << QByteArray("body") << qint64(1);
    QTest::newRow("no match") << QByteArray("tail") << qint64(-1);
    QTest::newRow("empty bytes match no tagged document") << QByteArray() << qint64(-1);
}

// The registry finds a document by its identification bytes; a plain document
// matches none, and a removed one is no longer found.
void TestSimulationManager::searchByIdentification()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, expected);
    CSimulationManager registry;
    // With no documents registered, the answer is -1 for any bytes, including those that match
    // later.
    QCOMPARE(registry.searchSimulation(bytes), qint64(-1));
    QCOMPARE(registry.addSimulation(new TaggedSimulation("body"), 10), qint64(1));
    QCOMPARE(registry.addSimulation(new TaggedSimulation("wing"), 10), qint64(2));
    QCOMPARE(registry.addSimulation(newSimulation(), 10), qint64(3));
    QCOMPARE(registry.addSimulation(new TaggedSimulation("body"), 10), qint64(4));
    QCOMPARE(registry.searchSimulation(bytes), expected);
    if (expected > 0) {
        registry.removeSimulation(expected, 10);
        // Documents 1 and 4 share the tag "body": once 1 is removed, the search falls through to
        // 4. Document 2 is the only "wing", so its removal leaves -1.
        const qint64 after = bytes == "body" ? 4 : -1;
        QCOMPARE(registry.searchSimulation(bytes), after);
    }
}

void TestSimulationManager::viewsAndPairs()
{
    CSimulationManager registry;
    auto calls = std::make_shared<Calls>();
    // Views come as 30, 10, 20, out of numeric order, so that creation order and ascending order
    // give different lists below.
    const qint64 id = registry.addSimulation(newSimulation(calls), 30);
    // This overload shows an already registered simulation in one more view. The last argument is
    // the view it is taken from, or -1 for none, and is handed on to createSelectable.
    registry.addSimulation(id, 10, 30);
    registry.addSimulation(id, 20, -1);
    // Views are listed in creation order, a simulation's views ascending.
    QCOMPARE(registry.getViewIdList(), (QVector<qint64>{30, 10, 20}));
    QCOMPARE(registry.getSimulationViewIdList(id), (QVector<qint64>{10, 20, 30}));
    // One call for each new pair, with the new view first and its source second. The very first
    // view has no source and gets -1.
    QCOMPARE(calls->createSelectable, (QList<QPair<qint64, qint64>>{{30, -1}, {10, 30}, {20, -1}}));

    // Showing it again in a view that shows it changes nothing.
    registry.addSimulation(id, 10, 30);
    // Mind the argument order: here the source view comes before the target, while addSimulation
    // takes the target first and the source second. This call asks for 30 to 10, a pair that
    // exists already.
    registry.duplicateSimulation(id, 30, 10);
    QCOMPARE(calls->createSelectable.size(), 3);
    QCOMPARE(registry.getSimulationsIdList(10), (QVector<qint64>{id}));

    // A duplicate needs the simulation in the source view.
    registry.duplicateSimulation(id, 99, 40);
    // View 99 does not show the simulation, so the request is dropped before a row for view 40 is
    // made.
    QVERIFY(!registry.getViewIdList().contains(40));
    registry.duplicateSimulation(id, 20, 40);
    QVERIFY(registry.getIsSimulationInsideView(40, id));
    // The source view given to duplicateSimulation reaches the document: 20 to 40 arrives as {40,
    // 20}.
    QCOMPARE(calls->createSelectable.last(), (QPair<qint64, qint64>{40, 20}));

    // An unregistered simulation creates no view row; unknown views answer empty.
    registry.addSimulation(77, 50, -1);
    QVERIFY(!registry.getViewIdList().contains(50));
    QVERIFY(registry.getSimulationsIdList(50).isEmpty());
    QVERIFY(!registry.getIsSimulationInsideView(50, id));
    // These bytes belong to no document here, so this overload has no id to give and answers -1
    // instead of making a new document.
    QCOMPARE(registry.addSimulation(QByteArray("identification"), 10, 0.0), qint64(-1));

    // An empty view row stays until the view is removed.
    registry.addViewId(60);
    registry.addViewId(60);
    // Adding a view id twice keeps a single row.
    QCOMPARE(registry.getViewIdList().count(60), 1);
    // Removing a view takes its pairs along, so 10 vanishes from the simulation's list. The
    // document itself lives on, because views 20, 30 and 40 still show it.
    registry.removeView(10);
    QVERIFY(!registry.getViewIdList().contains(10));
    QCOMPARE(registry.getSimulationViewIdList(id), (QVector<qint64>{20, 30, 40}));
    QVERIFY(!calls->deleted);
}

void TestSimulationManager::activeSimulation()
{
    CSimulationManager registry;
    const qint64 a = registry.addSimulation(newSimulation(), 1);
    const qint64 b = registry.addSimulation(newSimulation(), 1);
    const qint64 elsewhere = registry.addSimulation(newSimulation(), 2);
    // Adding simulations to a view makes none of them active; -1 stands for none until one is set.
    QCOMPARE(registry.getActiveSimulationId(1), qint64(-1));

    registry.setActiveSimulationId(1, a);
    registry.setActiveSimulationId(1, elsewhere); // not shown in view 1: kept
    registry.setActiveSimulationId(9, a);         // unknown view
    QCOMPARE(registry.getActiveSimulationId(1), a);
    // The refused call above left no trace: asking for an unknown view answers -1, the same as a
    // known view with nothing active.
    QCOMPARE(registry.getActiveSimulationId(9), qint64(-1));

    registry.removeSimulation(b, 1); // another simulation: active stays
    QCOMPARE(registry.getActiveSimulationId(1), a);
    registry.removeSimulation(a, 1); // the active one: none is active
    QCOMPARE(registry.getActiveSimulationId(1), qint64(-1));

    registry.setActiveSimulationId(2, elsewhere);
    // -1 is accepted as a request to clear the active simulation, though no simulation with that
    // id is shown in the view.
    registry.setActiveSimulationId(2, -1);
    QCOMPARE(registry.getActiveSimulationId(2), qint64(-1));
}

void TestSimulationManager::timeCodesAndTransient()
{
    CSimulationManager registry;
    auto calls = std::make_shared<Calls>();
    const qint64 id = registry.addSimulation(newSimulation(calls), 5);
    // The spies start after the simulation is added, so the counts below cover only the calls made
    // from here on.
    QSignalSpy timeChanged(&registry, &CSimulationManager::SignalSimulationTimeChanged);
    QSignalSpy transientChanged(&registry, &CSimulationManager::SignalSimulationTransientChanged);

    // A new pair starts with no time code, which reads as -1, and with transient display switched
    // on.
    QCOMPARE(registry.getSimulationTimeCode(5, id, false), -1.0);
    QVERIFY(registry.getSimulationEnableTransient(5, id));

    registry.setSimulationTimeCode(5, id, 2.5);
    registry.setSimulationTimeCode(5, id, 2.5);
    // Setting 2.5 a second time changes nothing, so it neither signals nor refreshes the views
    // again.
    QCOMPARE(timeChanged.count(), 1);
    QCOMPARE(timeChanged.first(), (QList<QVariant>{qint64(5), id}));
    QCOMPARE(calls->refreshViews, 1);
    QCOMPARE(registry.getSimulationTimeCode(5, id, false), 2.5);

    registry.setSimulationEnableTransient(5, id, false);
    registry.setSimulationEnableTransient(5, id, false);
    // Switching transient display off is announced through the time signal, since the time code in
    // effect changes with it from 2.5 to -1. The transient signal stays silent here and is sent
    // only through SlotSimulationTransientChanged at the end.
    QCOMPARE(timeChanged.count(), 2);
    QCOMPARE(transientChanged.count(), 0);
    QCOMPARE(calls->refreshViews, 2);
    QCOMPARE(registry.getSimulationTimeCode(5, id, false), -1.0);
    // The last argument asks for the stored value whatever the transient switch says. With false,
    // the answer is -1 while transient display is off; with true, it is still 2.5.
    QCOMPARE(registry.getSimulationTimeCode(5, id, true), 2.5);

    // Time codes are stored even while transient display is off.
    registry.setSimulationTimeCode(5, id, 4.0);
    QCOMPARE(registry.getSimulationTimeCode(5, id, true), 4.0);

    // Unknown pairs do nothing and answer -1 / false.
    registry.setSimulationTimeCode(6, id, 1.0);
    registry.setSimulationEnableTransient(5, id + 1, true);
    // Three in all: the first 2.5, the switch to off, and 4.0. The two calls with unknown pairs
    // add none.
    QCOMPARE(timeChanged.count(), 3);
    QCOMPARE(registry.getSimulationTimeCode(6, id, true), -1.0);
    QVERIFY(!registry.getSimulationEnableTransient(6, id));

    registry.SlotSimulationTransientChanged(id);
    QCOMPARE(transientChanged.count(), 1);
}

void TestSimulationManager::itemPanels()
{
    CSimulationManager registry;
    // Without a creator the simulation is shown all the same; its pair just has no panel.
    QVERIFY(!registry.getItemPanel(1, registry.addSimulation(newSimulation(), 1)));

    int live = 0;
    // The creator is called once for each pair of view and simulation, so the same simulation in
    // views 2 and 3 gives two panels. The simulation added before it was set gets none.
    registry.setItemPanelCreator([&live] {
        return new FakePanel(&live);
    });
    const qint64 id = registry.addSimulation(newSimulation(), 2);
    registry.addSimulation(id, 3, 2);
    QCOMPARE(live, 2);
    auto* panel = dynamic_cast<FakePanel*>(registry.getItemPanel(2, id));
    QVERIFY(panel);
    QCOMPARE(panel->m_viewId, qint64(2));
    QCOMPARE(panel->m_simulationId, id);
    QVERIFY(panel->m_initialized);

    // A panel destroyed by its owner is never touched again.
    delete panel;
    QCOMPARE(live, 1);
    // The deletion signal reached SlotItemPanelDeleted, and the registry dropped its pointer. If
    // it had kept it, removing the pair below would delete the panel a second time.
    QVERIFY(!registry.getItemPanel(2, id));
    registry.removeSimulation(id, 2);
    // Still 1: the pair had no panel left to delete, and the panel in view 3 belongs to another
    // pair.
    QCOMPARE(live, 1);

    // A live panel goes with its pair.
    QVERIFY(registry.getItemPanel(3, id));
    registry.removeView(3);
    QCOMPARE(live, 0);
}

// A save on close needs both the flag and a file path, and each of the two is missing in one row.
void TestSimulationManager::teardownAfterLastView_data()
{
    QTest::addColumn<bool>("saveOnClose");
    QTest::addColumn<QString>("filePath");
    QTest::addColumn<bool>("saved");
    QTest::newRow("save on close with a file: saved through its module") << true << "/cases/a.orvel" << true;
    QTest::newRow("save on close without a file: not saved") << true << "" << false;
    QTest::newRow("no save on close: not saved") << false << "/cases/a.orvel" << false;
}

void TestSimulationManager::backupDisplayOncePerView()
{
    CSimulationManager registry;
    auto first = std::make_shared<Calls>();
    auto second = std::make_shared<Calls>();
    // View 5 gets its row first, so plain row order would back it up first. The expected {2, 5}
    // therefore shows that the view passed to backupDisplay is moved to the end.
    registry.addViewId(5);
    const qint64 a = registry.addSimulation(newSimulation(first), 2);
    const qint64 b = registry.addSimulation(newSimulation(second), 5);
    registry.addSimulation(a, 5, -1);
    registry.addSimulation(b, 2, -1);
    registry.backupDisplay(5);
    // Each view of each simulation, view 5 (the active one) last.
    QCOMPARE(first->backups, (QList<qint64>{2, 5}));
    QCOMPARE(second->backups, (QList<qint64>{2, 5}));

    // The teardown after the close (every view removed) backs neither up
    // again; a simulation shown later is backed up when it leaves its view.
    auto later = std::make_shared<Calls>();
    // Added after backupDisplay ran, so this document has no backup yet. The other two are marked
    // as done and must not be asked again when the views go.
    registry.addSimulation(newSimulation(later), 2);
    // After this, view 2 still shows all three documents, so none is torn down before the next
    // call.
    registry.removeView(5);
    registry.removeView(2);
    QCOMPARE(first->backups, (QList<qint64>{2, 5}));
    QCOMPARE(second->backups, (QList<qint64>{2, 5}));
    QCOMPARE(later->backups, (QList<qint64>{2}));
    QVERIFY(first->deleted && second->deleted && later->deleted);
}

void TestSimulationManager::teardownAfterLastView()
{
    QFETCH(bool, saveOnClose);
    QFETCH(QString, filePath);
    QFETCH(bool, saved);

    // The list is static and would still hold the save of the row before.
    SavingModule::saves.clear();

    CSimulationManager registry;
    auto calls = std::make_shared<Calls>();
    ISimulation* simulation = newSimulation(calls);
    // The module type leads the teardown to SavingModule, the one module that exists here; the
    // save is then recorded under this document's path and id.
    simulation->setModuleType(MODULE_SELKA);
    simulation->setSaveOnClose(saveOnClose);
    simulation->setFilePath(filePath);
    const qint64 id = registry.addSimulation(simulation, 1);
    registry.addSimulation(id, 2, 1);
    // Announced once, when the simulation is gone.
    QSignalSpy removed(&registry, &CSimulationManager::SignalSimulationRemoved);
    bool goneWhenAnnounced = false;
    // Evaluated inside the signal, as the connection is direct within one thread. It is true only
    // if the document was both destroyed and unregistered before the announcement, which a check
    // after removeSimulation could not tell.
    connect(&registry, &CSimulationManager::SignalSimulationRemoved, this,
            [&](qint64) { goneWhenAnnounced = calls->deleted && !registry.getSimulation(id); });

    // One view of two is left, so there is no backup, no save and no deletion yet.
    registry.removeSimulation(id, 2);
    QVERIFY(registry.getSimulation(id));
    QVERIFY(calls->backups.isEmpty());
    QVERIFY(SavingModule::saves.isEmpty());
    registry.removeSimulation(id, 2); // no longer in view 2
    QVERIFY(registry.getSimulation(id));

    QCOMPARE(removed.count(), 0);
    registry.removeSimulation(id, 1);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().value(0).toLongLong(), id);
    QVERIFY(goneWhenAnnounced);
    // Only the last view is backed up. View 2, which was left earlier while view 1 remained, does
    // not appear.
    QCOMPARE(calls->backups, (QList<qint64>{1}));
    QCOMPARE(SavingModule::saves.size(), saved ? 1 : 0);
    if (saved) {
        QCOMPARE(SavingModule::saves.first(), (QPair<QString, qint64>{filePath, id}));
    }
    QVERIFY(calls->deleted);
    QVERIFY(!registry.getSimulation(id));
    // The process object goes with the simulation, so callers must expect null for an id that has
    // been removed.
    QVERIFY(!registry.getSimulationProcess(id));
    // Empty view rows remain until their views are removed.
    QCOMPARE(registry.getViewIdList(), (QVector<qint64>{1, 2}));
}

void TestSimulationManager::relaysSolverOutput_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QByteArray>("expectedBytes");
    QTest::addColumn<QStringList>("expectedLines");
    QTest::addColumn<int>("outSignals");
    QTest::addColumn<int>("errSignals");

    QTest::newRow("stdout a and unterminated b, then stderr c")
        << QStringList{"out", "a\\nb", "sleep", "200", "err", "c\\n"} << QByteArray("a\nbc\n")
        << QStringList{"a", "b", "c"} << 1 << 1;
    // The bytes keep their CR, while the lines lose it. The empty line in the middle counts, but
    // the final line end does not open a fourth line.
    QTest::newRow("CR LF line ends and an empty line")
        << QStringList{"out", "x\\r\\n\\r\\ny\\n"} << QByteArray("x\r\n\r\ny\n") << QStringList{"x", "", "y"}
        << 1 << 0;
    // The pauses let each piece arrive as a chunk of its own. Without them the order between the
    // two pipes would not be certain, and the two pieces on standard output could merge into one
    // signal.
    QTest::newRow("three chunks in arrival order")
        << QStringList{"out", "1\\n", "sleep", "200", "err", "2\\n", "sleep", "200", "out", "3\\n"}
        << QByteArray("1\n2\n3\n") << QStringList{"1", "2", "3"} << 2 << 1;
}

void TestSimulationManager::relaysSolverOutput()
{
    QFETCH(QStringList, script);
    QFETCH(QByteArray, expectedBytes);
    QFETCH(QStringList, expectedLines);
    QFETCH(int, outSignals);
    QFETCH(int, errSignals);

    CSimulationManager registry;
    // A second simulation that never runs: its output has to stay empty, which shows that buffers
    // are kept per id.
    const qint64 other = registry.addSimulation(newSimulation(), 1);
    const qint64 id = registry.addSimulation(newSimulation(), 1);
    QSignalSpy outSpy(&registry, &CSimulationManager::SignalSimulationProcessReadyReadStandardOutput);
    QSignalSpy errSpy(&registry, &CSimulationManager::SignalSimulationProcessReadyReadStandardError);
    QSignalSpy dataSpy(&registry, &CSimulationManager::SignalSimulationProcessDataChanged);
    // Receivers may read the buffers from their slots: the lock is free by then.
    QList<qint64> countsSeen;
    connect(&registry, &CSimulationManager::SignalSimulationProcessDataChanged, this,
            [&](qint64 simulationId) {
                countsSeen << registry.getSimulationProcessLineCount(simulationId);
            });

    // The process object exists from registration on, before anything is started.
    CProcess* process = registry.getSimulationProcess(id);
    QVERIFY(process);
    process->start(standinSolverPath(), script, false);
    // The end of the process and its last output need not arrive together, so the wait is for
    // both: the stopped state and a line count that has reached the expected size.
    QTRY_VERIFY_WITH_TIMEOUT(process->m_state == QProcess::NotRunning && !countsSeen.isEmpty() &&
                                 countsSeen.last() == expectedLines.size(),
                             10000);
    // Gives surplus signals time to arrive, so the exact counts below can catch them.
    QTest::qWait(50);

    QCOMPARE(registry.getSimulationProcessByteArray(id), expectedBytes);
    QCOMPARE(registry.getSimulationProcessOutput(id), expectedLines);
    QCOMPARE(registry.getSimulationProcessLineCount(id), qint64(expectedLines.size()));
    QCOMPARE(outSpy.count(), outSignals);
    QCOMPARE(errSpy.count(), errSignals);
    // Every chunk from either stream gives exactly one data signal: 1 + 1 = 2 in the first row, 2
    // + 1 = 3 in the last.
    QCOMPARE(dataSpy.count(), outSignals + errSignals);
    for (const auto& args : outSpy + errSpy + dataSpy)
        QCOMPARE(args.at(0).toLongLong(), id);
    QVERIFY(registry.getSimulationProcessOutput(other).isEmpty());

    // A new run starts from empty buffers.
    registry.clearProcessData(id);
    // Clearing is announced as a change of data as well, so that displays can empty themselves.
    QCOMPARE(dataSpy.count(), outSignals + errSignals + 1);
    QVERIFY(registry.getSimulationProcessByteArray(id).isEmpty());
    QVERIFY(registry.getSimulationProcessOutput(id).isEmpty());
    QCOMPARE(registry.getSimulationProcessLineCount(id), qint64(0));
}

void TestSimulationManager::relayEdgeCases()
{
    CSimulationManager registry;
    const qint64 id = registry.addSimulation(newSimulation(), 1);
    QSignalSpy outSpy(&registry, &CSimulationManager::SignalSimulationProcessReadyReadStandardOutput);
    QSignalSpy dataSpy(&registry, &CSimulationManager::SignalSimulationProcessDataChanged);
    QSignalSpy stateSpy(&registry, &CSimulationManager::SignalSimulationProcessStateChanged);

    // An empty chunk adds nothing but is still announced.
    emit registry.getSimulationProcess(id)->SignalReadyReadStandardOutput(-1);
    // The signal was emitted by hand on a process that never started, so there was nothing to
    // read.
    QCOMPARE(outSpy.count(), 1);
    QCOMPARE(dataSpy.count(), 1);
    QCOMPARE(registry.getSimulationProcessLineCount(id), qint64(0));

    // A process that is not in the registry is ignored.
    CProcess stranger;
    registry.connectSimulationProcess(&stranger, true);
    // The id sent along is a registered one, so looking at the id alone would let this signal
    // through. The unchanged counts show that the sending process has to be the registered one
    // too.
    emit stranger.SignalStateChanged(id, QProcess::Running);
    emit stranger.SignalReadyReadStandardOutput(id);
    QCOMPARE(stateSpy.count(), 0);
    QCOMPARE(outSpy.count(), 1);

    // Unregistered ids: empty answers; clearing still announces.
    QVERIFY(registry.getSimulationProcessOutput(42).isEmpty());
    QVERIFY(registry.getSimulationProcessByteArray(42).isEmpty());
    QCOMPARE(registry.getSimulationProcessLineCount(42), qint64(0));
    registry.clearProcessData(42);
    // One from the empty chunk, one from clearing the unregistered id 42.
    QCOMPARE(dataSpy.count(), 2);
    QCOMPARE(dataSpy.last().at(0).toLongLong(), qint64(42));
}

void TestSimulationManager::processStateAndKillOnTeardown()
{
    CSimulationManager registry;
    const qint64 id = registry.addSimulation(newSimulation(), 1);
    registry.addSimulation(id, 2, -1);
    QSignalSpy stateSpy(&registry, &CSimulationManager::SignalSimulationProcessStateChanged);

    // A QPointer turns null when the process object is deleted, so the test can watch its release
    // without touching freed memory.
    QPointer<CProcess> process = registry.getSimulationProcess(id);
    process->start(standinSolverPath(), {"forever"}, false);
    // Two lines of output prove that the solver is really running and that its output is relayed
    // before the kill is tested.
    QTRY_VERIFY_WITH_TIMEOUT(registry.getSimulationProcessLineCount(id) >= 2, 10000);
    // On a list, startsWith compares the whole first element, so the first line has to be exactly
    // "iteration 1".
    QVERIFY(registry.getSimulationProcessOutput(id).startsWith("iteration 1"));
    // At least Starting and Running, in that order; the check below looks at the last one.
    QVERIFY(stateSpy.count() >= 2);
    for (const auto& args : stateSpy)
        QCOMPARE(args.at(0).toLongLong(), id);
    QCOMPARE(stateSpy.last().at(1).value<QProcess::ProcessState>(), QProcess::Running);
    // Has to be read while the process runs: afterwards QProcess reports 0, and the object itself
    // is deleted.
    const qint64 pid = process->m_process.processId();

    // Leaving one of two views keeps the run going.
    registry.removeSimulation(id, 2);
    QCOMPARE(process->m_state, int(QProcess::Running));
    QVERIFY(!processGone(pid));

    // Leaving the last view kills the run and releases the process object.
    const int statesBefore = stateSpy.count();
    registry.removeSimulation(id, 1);
    // The process object may outlive the call and be released later from the event loop, so both
    // checks wait instead of testing at once.
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), 10000);
    QCOMPARE(stateSpy.count(), statesBefore); // disconnected before the kill
}

// Signals and QProcess need an event loop but no display, so a core application is enough. The moc
// include below is needed because classes with Q_OBJECT are defined in this source file.
QTEST_GUILESS_MAIN(TestSimulationManager)
#include "tst_simulationmanager.moc"
