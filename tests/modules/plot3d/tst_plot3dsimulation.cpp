// The Plot3D document and its blocks on real grid files: file settings and
// identification, save bytes, item creation, data-filter set-up, block bytes
// and display remapping, boundary surfaces, and the editing commands on the
// selection (questions answered from a timer).

#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/grid.h"
#include "model/solutionmanager.h"
#include "modules/plot3d/boundarysurfaceselectable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/faceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/filters/fluxdatafilter.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "simulation/planeintersector.h"
#include "support/documentguirecorder.h"
#include "support/plot3dblocks.h"
#include "variables/variable.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace tst_plot3dsimulation {

using namespace plot3dblocks;

namespace {

// Answers the document's questions Yes or No as set and records "title|text"
// of each, as the user interface while it lives.
struct SAnswer : CDocumentGuiRecorder
{
    // Every question asked so far, oldest first. Tests look at the last entry for the wording and
    // at the size to show that no question, or just one, was asked.
    QStringList texts;
    bool yes = true;
    // What happens while the question is open, before the answer.
    std::function<void()> meanwhile;

    // The order matters: the question is recorded first, then meanwhile runs, and only then is the
    // answer read. So a callback already finds its question in texts, and a change it makes to yes
    // still counts.
    bool ask(const QString& title, const QString& text) override
    {
        texts << title + QStringLiteral("|") + text;
        if (meanwhile)
            meanwhile();
        return yes;
    }
};

// A document whose display restore and domain rebuild are recorded.
class CRecordingSimulation : public CPlot3DSimulation
{
public:
    // Does not restore anything: it notes the view and gives the prepared answer, so the test
    // decides whether a view claims to have restored its display.
    bool restoreDisplayFromFile(qint64 viewId) override
    {
        restoreCalls << viewId;
        calls << QStringLiteral("restore");
        return restoreAnswer;
    }
    // Leaves the base class out of it, so no grid file has to exist. The prepared answer lets a
    // test play through a failed rebuild.
    bool refreshComputationalDomain() override
    {
        ++refreshCalls;
        calls << QStringLiteral("rebuild");
        return refreshAnswer;
    }
    // Both answers must be set before the load that is to use them. By default the rebuild
    // succeeds and no display is restored.
    bool restoreAnswer = false;
    bool refreshAnswer = true;
    QVector<qint64> restoreCalls;
    int refreshCalls = 0;
    // Holds both kinds of call in one list, which shows their order; the separate records above
    // could not.
    QStringList calls;
};

QVector<qint64> ids(const QVector<ISelectable*>& list)
{
    return SelectableManager()->convertSelectableToId(list);
}

// Finds the selectable of one face of a block in one view, or nullptr if that view has none, for
// instance after it was removed. The filter 8 asks for faces; elsewhere in these tests 1 gives
// surfaces, 2 coordinate surfaces and 128 boundary surfaces.
CFaceSelectable* face(qint64 viewId, CBlock* block, int f)
{
    for (ISelectable* s : SelectableManager()->getItemSelectableList(viewId, block->getSimulationId(),
                                                                    block->getItemId(), 8))
        if (auto* face = dynamic_cast<CFaceSelectable*>(s))
            if (face->getFace() == f)
                return face;
    return nullptr;
}

} // namespace

// Tests that need blocks on screen take a scene with a view of its own, so selections and surfaces
// of one test do not show up in another. Simpler ones use a document on the stack that is never
// registered.
class TestPlot3DSimulation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before use by scene() and by dataFilterSetUp, so no two documents share a view. The
    // first one gets 101.
    qint64 m_nextView = 100;

    // Makes a document with blocks in a fresh view. Passing a simulation puts that one in the
    // scene, as loadFromBytesRebuildsThenRestores does with its recording class; without one the
    // scene brings its own, reached through m_pSimulation.
    std::unique_ptr<CPlot3DBlocks> scene(CPlot3DSimulation* simulation = nullptr)
    {
        return std::make_unique<CPlot3DBlocks>(m_dir.path(), ++m_nextView, simulation);
    }
    // The view of the newest scene. Tests copy it early, because the next scene changes what this
    // returns.
    qint64 view() const { return m_nextView; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        // QSignalSpy can store an argument only if its type is known to the meta-object system.
        // editQuestions reads such a list back from the spy.
        qRegisterMetaType<QVector<ISelectable*>>();
    }

    void cleanupTestCase()
    {
        // A copy: removing a view changes the registry's list.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    void newSimulationAndItems()
    {
        CPlot3DSimulation simulation;
        QCOMPARE(simulation.getName(), QStringLiteral("Plot3D"));
        QCOMPARE(simulation.getModuleType(), 1LL);
        QCOMPARE(simulation.getItemCount(), 0LL);
        // Type 1 is listed as All, a heading and no kind of item, so nothing is created: the
        // result is -1 and the count stays 0.
        QCOMPARE(simulation.createItem(1, -1, false, -1, -1, 0), -1LL);
        QCOMPARE(simulation.getItemCount(), 0LL);
        // Two items of the same type get different ids, and the newer one goes to the end of the
        // list.
        const qint64 a = simulation.createItem(0, -1, false, -1, -1, 0);
        const qint64 b = simulation.createItem(0, -1, false, -1, -1, 0);
        QVERIFY(a != b);
        QCOMPARE(simulation.getItemList(0).last()->getItemId(), b);
        // A type 0 item is a CBlock, and until it is given a name it answers NONAME.
        auto* block = dynamic_cast<CBlock*>(simulation.getItem(a, -1));
        QVERIFY(block);
        QCOMPARE(block->getName(0), QStringLiteral("NONAME"));
        QCOMPARE(block->getGridType(), 1LL);
        QCOMPARE(block->getItemMask(), 16LL);
        // No grid: no counts, no identification, no hit.
        QCOMPARE(block->getNodeCount(), 0LL);
        QCOMPARE(block->getCellCount(), 0LL);
        QVERIFY(block->getCompleteIdentification().isEmpty());
        // With no grid behind the block there is nothing to hit, and the test reports -1 without
        // failing.
        QCOMPARE(block->blockHitTest(0, 0, 0, 0, 1, 0, 1, 0, 1, -1), -1LL);
        QVERIFY(!simulation.getIsStateIncludingData());
        QVERIFY(simulation.supportsGradientFunctions());
        QCOMPARE(simulation.getDispVersion(), 1.0);
        QVERIFY(simulation.startClosingSimulation().isEmpty());
    }

    void itemTypeNames_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("single");
        QTest::addColumn<bool>("icon");
        // Types 0 and 1 are the whole list. Numbers on either side of it, 2 and -1, must give
        // empty names and a null icon instead of reading outside the table, and All has names but
        // no icon.
        QTest::newRow("blocks") << 0LL << "Blocks" << "Block" << true;
        QTest::newRow("all") << 1LL << "All" << "All" << false;
        QTest::newRow("past the list") << 2LL << "" << "" << false;
        QTest::newRow("negative") << -1LL << "" << "" << false;
    }
    void itemTypeNames()
    {
        QFETCH(qint64, type);
        QFETCH(QString, name);
        QFETCH(QString, single);
        QFETCH(bool, icon);
        QCOMPARE(getPlot3DItemTypeName(type), name);
        QCOMPARE(getPlot3DItemTypeSingleName(type), single);
        QCOMPARE(!getPlot3DItemTypeIcon(type).isNull(), icon);
    }

    void identification_data()
    {
        // Each number picks the one setting that differs between the two documents. -1 changes
        // nothing and is the only row where the identification must match.
        QTest::addColumn<int>("field");
        QTest::newRow("identical") << -1;
        QTest::newRow("module type") << 0;
        QTest::newRow("simulation file path") << 1;
        QTest::newRow("Directory") << 2;
        QTest::newRow("GridFile") << 3;
        QTest::newRow("GridFileIndexList") << 4;
        QTest::newRow("QFile") << 5;
        QTest::newRow("FunctionFileList") << 6;
        QTest::newRow("function variable names") << 7;
        QTest::newRow("IsReadTransient") << 8;
    }
    void identification()
    {
        QFETCH(int, field);
        // Gives both documents the same settings, so that a mismatch can only come from the field
        // changed afterwards.
        auto fill = [](CPlot3DSimulation& s) {
            s.setFilePath(QStringLiteral("/case/a.orvel"));
            s.setParameter(QStringLiteral("Directory"), QStringLiteral("/case"), QString());
            s.setGridFile(QStringLiteral("/case/g.xyz"));
            s.setGridFileIndexList({0, 2});
            s.setQFile(QStringLiteral("/case/g.q"));
            s.setFunctionFileList({QStringLiteral("/case/f.fun")});
            s.setParameter(QStringLiteral("FunctionVariableCountList"), QVector<long long>{2},
                           QVector<long long>());
            s.setParameter(QStringLiteral("FunctionVariableNameList"), QStringList{"a", "b"}, QStringList());
        };
        CPlot3DSimulation saved;
        fill(saved);
        // The module type is fixed by the constructor, so field 0 is dealt with here and has no
        // case in the switch below.
        CPlot3DSimulation current(field == 0 ? 7 : 1);
        fill(current);
        switch (field) {
        case 1: current.setFilePath(QStringLiteral("/case/b.orvel")); break;
        case 2: current.setParameter(QStringLiteral("Directory"), QStringLiteral("/other"), QString()); break;
        case 3: current.setGridFile(QStringLiteral("/case/h.xyz")); break;
        case 4: current.setGridFileIndexList({0, 3}); break;
        case 5: current.setQFile(QStringLiteral("/case/h.q")); break;
        case 6: current.setFunctionFileList({}); break;
        case 7:
            // The count list stays at {2} and only the second name changes, so the names
            // themselves must be part of the identification and not just their number.
            current.setParameter(QStringLiteral("FunctionVariableNameList"), QStringList{"a", "c"}, QStringList());
            break;
        // fill() leaves this flag at its default, so the saved document has that default and the
        // current one false.
        case 8: current.setIsReadTransient(false); break;
        default: break;
        }
        // The bytes come from the saved document and the question goes to the current one, the way
        // a stored display is checked against the open case.
        QCOMPARE(current.isMatchIdentification(saved.saveIdentification()), field == -1);
        // A cut identification never matches.
        QVERIFY(!saved.isMatchIdentification(saved.saveIdentification().left(20)));
    }

    void functionVariableGroups_data()
    {
        QTest::addColumn<QVector<long long>>("counts");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QVector<QStringList>>("groups");
        // The counts cut the flat name list into one group for each file: 2, 0, 1 over a, b, c
        // gives {a, b}, {} and {c}. A file with no functions keeps its empty group, so later
        // groups stay with their files.
        QTest::newRow("2, 0, 1") << QVector<long long>{2, 0, 1} << QStringList{"a", "b", "c"}
                                 << QVector<QStringList>{{"a", "b"}, {}, {"c"}};
        // A group always has the size its count says. With three wanted and one name left, the
        // other two are empty strings.
        QTest::newRow("names run out") << QVector<long long>{3} << QStringList{"a"}
                                       << QVector<QStringList>{{"a", "", ""}};
        // A negative count acts like 0: it gives an empty group and uses up no name, so the group
        // after it still gets a.
        QTest::newRow("negative count") << QVector<long long>{-2, 1} << QStringList{"a"}
                                        << QVector<QStringList>{{}, {"a"}};
        // The counts alone decide how many groups there are; a name without a count is dropped.
        QTest::newRow("none") << QVector<long long>{} << QStringList{"a"} << QVector<QStringList>{};
    }
    void functionVariableGroups()
    {
        QFETCH(QVector<long long>, counts);
        QFETCH(QStringList, names);
        QFETCH(QVector<QStringList>, groups);
        CPlot3DSimulation s;
        s.setParameter(QStringLiteral("FunctionVariableCountList"), counts, QVector<long long>());
        s.setParameter(QStringLiteral("FunctionVariableNameList"), names, QStringList());
        QCOMPARE(s.getFunctionVariableNameList(), groups);
    }

    void freeStreamMach_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("mach");
        QTest::addColumn<bool>("assumed");
        // Where the setting is missing, 1.0 is returned and reported as assumed. The stored number
        // of this row is not used, as the parameter is never set.
        QTest::newRow("absent") << false << 0.0 << 1.0 << true;
        QTest::newRow("0.85") << true << 0.85 << 0.85 << false;
        QTest::newRow("100") << true << 100.0 << 1.0 << true;
        QTest::newRow("negative") << true << -0.5 << 1.0 << true;
        QTest::newRow("not a number") << true << std::nan("") << 1.0 << true;
        QTest::newRow("99.9") << true << 99.9 << 99.9 << false;
    }
    void freeStreamMach()
    {
        QFETCH(bool, present);
        QFETCH(double, stored);
        QFETCH(double, mach);
        QFETCH(bool, assumed);
        CPlot3DSimulation s;
        if (present)
            s.setParameter(QStringLiteral("FreeStreamMach"), stored, 999999.0);
        QCOMPARE(s.getFreeStreamMach(), mach);
        QCOMPARE(s.getIsFreeStreamAssumed(), assumed);
    }

    void dataFilterSetUp_data()
    {
        // 4 makes a force distribution filter, 5 a force integration filter, and any other number
        // a flux filter, which the set-up must leave alone.
        QTest::addColumn<int>("filterType");
        QTest::addColumn<QStringList>("variables");   // "name@position"
        QTest::addColumn<double>("angle");
        QTest::addColumn<QStringList>("expected");    // per entry "name@position" or ""
        // The expected list has six slots. P at nodes fills the first, but nf at nodes is not
        // taken for the last slot; the next row shows that it is at position 2.
        QTest::newRow("distribution, P at nodes, nf at nodes not used")
            << 4 << QStringList{"P@1", "nf@1"} << 0.0 << QStringList{"P@1", "", "", "", "", ""};
        // P exists at both positions and the one at position 2 wins. U and T[Q] have only node
        // versions, so those are used in slots 1 and 4.
        QTest::newRow("distribution, cell centres win, alternatives")
            << 4 << QStringList{"P@1", "P@2", "U@1", "T[Q]@1", "nf@2"} << 0.5
            << QStringList{"P@2", "U@1", "", "", "T[Q]@1", "nf@2"};
        // P[Q] fills the slot of P when there is no P, and W goes to slot 3 although slots 1 and 2
        // stay empty: slots are fixed and do not close up.
        QTest::newRow("integration") << 5 << QStringList{"P[Q]@2", "W@2"} << 0.3
                                     << QStringList{"P[Q]@2", "", "", "W@2", "", ""};
        QTest::newRow("other kind untouched") << 3 << QStringList{"P@1"} << 0.0 << QStringList{};
    }
    void dataFilterSetUp()
    {
        QFETCH(int, filterType);
        QFETCH(QStringList, variables);
        QFETCH(double, angle);
        QFETCH(QStringList, expected);
        auto* simulation = new CPlot3DSimulation;
        SimulationManager()->addSimulation(simulation, ++m_nextView);
        // Has to be set before initializeDataFilter, which works out the projection direction from
        // it. The angle is in radians.
        simulation->setParameter(QStringLiteral("AngleOfAttack"), angle, 0.0);
        QMap<QString, qint64> made;
        std::vector<std::unique_ptr<IVariable>> owned;
        for (const QString& v : variables) {
            auto* variable = new IVariable(simulation->getId(), true);
            variable->setName(v.section('@', 0, 0));
            variable->setPosition(v.section('@', 1).toInt());
            // Ids are known only once the variables exist, so the table keeps them under the same
            // name@position text that the expected column uses.
            made.insert(v, variable->getId());
        }
        std::unique_ptr<CDataFilter> filter;
        if (filterType == 4)
            filter = std::make_unique<CForceDistributionDataFilter>(simulation->getId());
        else if (filterType == 5)
            filter = std::make_unique<CForceIntegrationDataFilter>(simulation->getId());
        else
            filter = std::make_unique<CFluxDataFilter>(simulation->getId(), -1, false);
        simulation->initializeDataFilter(filter.get());
        // A null filter must simply be ignored. The second call also comes after a real one, so it
        // must not disturb what was set up.
        simulation->initializeDataFilter(nullptr);
        QVector<qint64> expectedIds;
        // An empty entry stands for a slot with no fitting variable, which the filter reports as
        // -1.
        for (const QString& e : expected)
            expectedIds << (e.isEmpty() ? -1 : made.value(e));
        if (auto* d = dynamic_cast<CForceDistributionDataFilter*>(filter.get())) {
            QCOMPARE(d->getForceDataIdList(), expectedIds);
            // The expected direction is (-sin a, 0, cos a). An angle of 0 gives (0, 0, 1); 0.5
            // gives about (-0.479, 0, 0.878).
            const DVector3D p = d->getPropertyPointValue(QStringLiteral("ProjectDirection"));
            // Property values are kept as text with 10 significant digits.
            QVERIFY(std::abs(p.x + std::sin(angle)) < 1e-9);
            QCOMPARE(p.y, 0.0);
            QVERIFY(std::abs(p.z - std::cos(angle)) < 1e-9);
        } else if (auto* i = dynamic_cast<CForceIntegrationDataFilter*>(filter.get())) {
            QCOMPARE(i->getForceDataIdList(), expectedIds);
            // The integration filter gets its variables but no direction: the property stays at
            // 999999, meaning unset.
            QCOMPARE(i->getPropertyPointValue(QStringLiteral("ProjectDirection")).x, 999999.0);
        } else {
            QCOMPARE(filter->getPropertyPointValue(QStringLiteral("ProjectDirection")).x, 999999.0);
        }
    }

    void blockBytesWithRelativeGridPath()
    {
        auto s = scene();
        CBlock* block = s->addBlock(QStringLiteral("A"), IVector3D(2, 2, 2), unitCube, false);
        const QString grid = block->getParameterString(QStringLiteral("Grid.AbsoluteFileName"), QString());
        // Without a simulation file the absolute path is stored.
        CBlock copy;
        QVERIFY(copy.loadFromByteArray(block->saveToByteArray(), 1.0));
        QCOMPARE(copy.getParameterString(QStringLiteral("Grid.RelativeFileName"), QString()), grid);
        // Now there is a folder to be relative to. The case is in cases and the grid one level
        // above it, so the stored path becomes ../ plus the grid's file name. Only the path text
        // matters; the case file itself need not exist.
        s->m_pSimulation->setFilePath(m_dir.filePath(QStringLiteral("cases/run.orvel")));
        CBlock relative;
        QVERIFY(relative.loadFromByteArray(block->saveToByteArray(), 1.0));
        QCOMPARE(relative.getParameterString(QStringLiteral("Grid.RelativeFileName"), QString()),
                 QStringLiteral("../") + QFileInfo(grid).fileName());
        // The item id travels in the bytes as well, so a loaded block can take the place of the
        // saved one.
        QCOMPARE(relative.getItemId(), block->getItemId());
        // Damaged bytes leave the stored path alone.
        CBlock damaged;
        // The preset text makes a partial load visible: if the failing call had written anything
        // to this setting, keep would be gone.
        damaged.setParameter(QStringLiteral("Grid.RelativeFileName"), QStringLiteral("keep"), QString());
        QVERIFY(!damaged.loadFromByteArray(block->saveToByteArray().left(10), 1.0));
        QCOMPARE(damaged.getParameterString(QStringLiteral("Grid.RelativeFileName"), QString()),
                 QStringLiteral("keep"));
        // Identification: node counts first, fixed once computed.
        const QByteArray entity = block->getEntityIdentification();
        QDataStream stream(entity);
        qint64 ni = 0, nj = 0, nk = 0;
        stream >> ni >> nj >> nk;
        QCOMPARE(IVector3D(ni, nj, nk), IVector3D(2, 2, 2));
        // The complete identification leads with the entity identification.
        QDataStream complete(block->getCompleteIdentification());
        QByteArray lead;
        // Read as a streamed QByteArray, length first and then the bytes, so the entity
        // identification must have been written as one array and not as loose fields.
        complete >> lead;
        QCOMPARE(lead, entity);
        // A block of another shape is another entity.
        CBlock* other = s->addBlock(QStringLiteral("O"), IVector3D(2, 2, 2), [](qint64 i, qint64 j, qint64 k) {
            return DVector3D(2.0 * i, double(j), double(k));
        }, false);
        QVERIFY(other->getEntityIdentification() != entity);
        QCOMPARE(block->getNodeCount(), 8LL);
        // Two nodes in each direction enclose one cell: 2 * 2 * 2 nodes, 1 * 1 * 1 cells.
        QCOMPARE(block->getCellCount(), 1LL);
    }

    // The data is rebuilt from the stored settings before any display is
    // offered, whether a view then restores one or not, and the function
    // files stay.
    void loadFromBytesRebuildsThenRestores_data()
    {
        QTest::addColumn<bool>("restores");
        QTest::newRow("a view restores its display") << true;
        QTest::newRow("no view restores") << false;
    }
    void loadFromBytesRebuildsThenRestores()
    {
        QFETCH(bool, restores);
        CPlot3DSimulation source;
        // No such file is written. That is enough here because the target's rebuild is only
        // recorded and reads nothing.
        source.setGridFile(m_dir.filePath(QStringLiteral("x/g.xyz")));
        source.setFunctionFileList({QStringLiteral("f.fun")});
        source.createItem(0, -1, false, -1, -1, 0);
        auto* target = new CRecordingSimulation;
        auto s = scene(target);
        target->restoreAnswer = restores;
        QVERIFY(target->loadFromByteArray(source.saveToByteArray(), 1.0));
        QCOMPARE(target->getItemCount(), 1LL);
        // The order is the point: a display refers to blocks and surfaces that must have been
        // rebuilt first.
        QCOMPARE(target->calls, (QStringList{"rebuild", "restore"}));
        // Asked once, for the one view that shows the document, and in both rows, since the answer
        // does not change who is asked.
        QCOMPARE(target->restoreCalls, QVector<qint64>{view()});
        // The source never set a Directory; the loaded document has the folder of the grid file.
        QCOMPARE(target->getParameterString(QStringLiteral("Directory"), QString()), m_dir.filePath("x"));
        QCOMPARE(target->getFunctionFileList(), QStringList{"f.fun"});
        // Remembers the view's answer, so that later code can tell whether a display still has to
        // be made.
        QCOMPARE(target->getIsDisplayRestoredOnLoad(), restores);
        QVERIFY(!target->loadFromByteArray(QByteArray("\x00\x00", 2), 1.0));

        // A failed rebuild fails the load and offers no display.
        target->calls.clear();
        // The call list was emptied just before, so it must now hold the rebuild alone: the load
        // stops there and returns false without turning to the view.
        target->refreshAnswer = false;
        QVERIFY(!target->loadFromByteArray(source.saveToByteArray(), 1.0));
        QCOMPARE(target->calls, QStringList{"rebuild"});
    }

    void displayRemapToNewSize()
    {
        auto s = scene();
        CBlock* small = s->addBlock(QStringLiteral("S"), IVector3D(10, 20, 30), unitCube);
        const qint64 sim = s->id();
        // One surface sits on the last k plane, 30, and spans the full i and j range. The next
        // sits at k = 28, just inside. The two show how an end plane and an inner plane are
        // carried over.
        new CSurfaceSelectable(1, sim, view(), small->getItemId(), DIRECTION_K, 30, IVector3D(1, 1, 1),
                               IVector3D(10, 20, 30), true);
        new CSurfaceSelectable(1, sim, view(), small->getItemId(), DIRECTION_K, 28, IVector3D(1, 1, 28),
                               IVector3D(10, 20, 28), true);
        const QByteArray bytes = small->saveDispToByteArray(view());
        const QJsonObject json = small->saveDispToJson(view());
        // Larger in i, equal in j and smaller in k than the block whose display was saved, so
        // limits have to grow, stay and shrink in one load.
        CBlock* big = s->addBlock(QStringLiteral("B"), IVector3D(12, 20, 25), unitCube);
        // The same display is applied twice, first from bytes and then from JSON. The count stays
        // at 2 after the second pass, so loading reuses or replaces surfaces and does not pile
        // them up.
        for (int form = 0; form < 2; ++form) {
            QVERIFY(form == 0 ? big->loadDispFromByteArray(bytes, view(), 1.0)
                              : big->loadDispFromJson(json, view(), 1.0));
            const auto surfaces = SelectableManager()->getItemSelectableList(view(), sim, big->getItemId(), 1);
            QCOMPARE(surfaces.size(), 2);
            auto* first = dynamic_cast<CSurfaceSelectable*>(surfaces[0]);
            auto* second = dynamic_cast<CSurfaceSelectable*>(surfaces[1]);
            // 30 was the last plane, so it becomes the new last plane, 25. In the same way the
            // upper i limit goes from 10 to 12, because it was at the edge of the small block.
            QCOMPARE(first->getConstantValue(DIRECTION_K), 25LL);
            QCOMPARE(first->getIJKMax(), IVector3D(12, 20, 25));
            QCOMPARE(second->getConstantValue(DIRECTION_K), 25LL);   // 28 capped
            // The k range was 28 to 28, and its lower end has to come down together with the
            // plane; otherwise the range would lie outside the block.
            QCOMPARE(second->getIJKMin(), IVector3D(1, 1, 25));
        }
        // Fewer stored surfaces remove the surplus; JSON without "surfaces"
        // removes them all, without "faces" leaves the faces.
        QVERIFY(big->loadDispFromJson(QJsonObject(), view(), 1.0));
        // An empty JSON object treats its two parts differently: no surfaces entry means none are
        // wanted, while a missing faces entry leaves the block's six faces as they are.
        QVERIFY(SelectableManager()->getItemSelectableList(view(), sim, big->getItemId(), 1).isEmpty());
        QCOMPARE(SelectableManager()->getItemSelectableList(view(), sim, big->getItemId(), 8).size(), 6);
        // A face record whose face the view lacks fails the load.
        SelectableManager()->removeSelectable(face(view(), big, FACE_KMAX), true);
        QVERIFY(!big->loadDispFromByteArray(bytes, view(), 1.0));
        QVERIFY(!big->loadDispFromByteArray(bytes.left(bytes.size() - 1), view(), 1.0));
        // There is no view -1 to save, and the result is an empty array.
        QVERIFY(big->saveDispToByteArray(-1).isEmpty());
    }

    void editQuestions()
    {
        auto s = scene();
        CBlock* a = s->addBlock(QStringLiteral("A"), IVector3D(2, 2, 2), unitCube);
        CBlock* b = s->addBlock(QStringLiteral("B"), IVector3D(2, 2, 2), unitCube);
        CPlot3DSimulation* sim = s->m_pSimulation;
        const qint64 v = view();
        auto* surface = new CSurfaceSelectable(1, sim->getId(), v, a->getItemId(), FACE_IMIN, true);
        // The signal has overloads, so the cast picks the one that carries a list of selectables.
        QSignalSpy edits(SelectableManager(),
                         static_cast<void (CSelectableManager::*)(QVector<ISelectable*>)>(
                             &CSelectableManager::SignalSelectableDoubleClicked));
        // One selection and the four answers expected for it.
        struct Case
        {
            QVector<ISelectable*> selection;
            bool edit, del, dup, transform;
        };
        // Blocks alone can be edited, deleted and transformed but not duplicated. With a surface
        // added, editing and deleting drop out and duplicating becomes possible. A face allows
        // nothing, and a surface alone allows everything but a transform.
        const QVector<Case> cases = {
            {{}, false, false, false, false},
            {{a->getMainSelectable(v), b->getMainSelectable(v)}, true, true, false, true},
            {{a->getMainSelectable(v), surface}, false, false, true, true},
            {{face(v, a, FACE_JMIN)}, false, false, false, false},
            {{surface}, true, true, true, false},
        };
        for (const Case& c : cases) {
            // The questions take only the view and read the selection from the manager, so it must
            // be in place before they are asked.
            SelectableManager()->selectOnly(v, sim->getId(), c.selection);
            QCOMPARE(sim->canEditSelected(v), c.edit);
            QCOMPARE(sim->canDeleteSelected(v), c.del);
            QCOMPARE(sim->canDuplicateSelected(v), c.dup);
            QCOMPARE(sim->canTransformSelected(v), c.transform);
            const int before = edits.count();
            // Called even where editing is not allowed: it must then send nothing. Where it is
            // allowed, exactly one signal goes out, carrying the selection in the same order.
            sim->editSelected(v);
            QCOMPARE(edits.count(), before + (c.edit ? 1 : 0));
            if (c.edit)
                QCOMPARE(edits.last().first().value<QVector<ISelectable*>>(), c.selection);
        }
    }

    void createSurfacePairs_data()
    {
        QTest::addColumn<int>("selectedFace");
        QTest::addColumn<QVector<qint64>>("faces");
        // The selected block gives a surface on the default face, 4, and the selected face gives
        // one on itself, 2.
        QTest::newRow("block and face 2") << 2 << QVector<qint64>{4, 2};
        // Here the selected face is the default face, so both ask for the same surface and only
        // one is made.
        QTest::newRow("block and face 4") << 4 << QVector<qint64>{4};
    }
    void createSurfacePairs()
    {
        QFETCH(int, selectedFace);
        QFETCH(QVector<qint64>, faces);
        auto s = scene();
        CBlock* a = s->addBlock(QStringLiteral("A"), IVector3D(3, 3, 3), unitCube);
        const qint64 v = view();
        // The default face is a shared preference, so it is set here for the expected lists not to
        // depend on what was stored before.
        Preferences()->setParameter(QStringLiteral("Data.DefaultFace"), 4LL, 4LL);
        SelectableManager()->selectOnly(v, s->id(), QVector<ISelectable*>{a->getMainSelectable(v),
                                                                         face(v, a, selectedFace)});
        s->m_pSimulation->createSurface(v);
        QVector<qint64> made;
        for (ISelectable* x : SelectableManager()->getItemSelectableList(v, s->id(), a->getItemId(), 1)) {
            made << dynamic_cast<CSurfaceSelectable*>(x)->getFace();
            // The new surfaces hang under the block's main selectable, and they become the
            // selection.
            QCOMPARE(x->getParent(), a->getMainSelectable(v));
            QVERIFY(x->getIsSelected());
        }
        QCOMPARE(made, faces);
    }

    // Faces continue each other across blocks in a row along x: the Jmin
    // faces form one chain, which a hidden face in the middle breaks.
    void selectAdjacentChains()
    {
        auto s = scene();
        const qint64 v = view();
        QVector<CBlock*> row;
        // Three nodes make two cells, so shifting each block by 2 in x puts its first i plane
        // exactly on the last one of the block before. Adjacent faces are found by such shared
        // edges.
        for (int n = 0; n < 3; ++n)
            row << s->addBlock(QStringLiteral("R%1").arg(n), IVector3D(3, 3, 3), [n](qint64 i, qint64 j, qint64 k) {
                return DVector3D(double(i) + 2.0 * n, double(j), double(k));
            });
        // A block of the same shape that touches none of the others. Its faces must stay out of
        // every result.
        s->addBlock(QStringLiteral("far"), IVector3D(3, 3, 3), [](qint64 i, qint64 j, qint64 k) {
            return DVector3D(double(i) + 20.0, double(j), double(k));
        });
        // Selects one face, runs the command and returns the selected ids in ascending order, so a
        // test depends on which faces were reached and not on the order in which they were found.
        auto select = [&](ISelectable* start) {
            SelectableManager()->selectOnly(v, s->id(), start);
            s->m_pSimulation->selectAdjacent(v);
            QVector<qint64> got = ids(SelectableManager()->getSelectedSelectableList(v, s->id(), -1));
            std::sort(got.begin(), got.end());
            return got;
        };
        auto jmin = [&](int n) { return face(v, row[n], FACE_JMIN)->getId(); };
        QCOMPARE(select(face(v, row[0], FACE_JMIN)), (QVector<qint64>{jmin(0), jmin(1), jmin(2)}));
        // Starting from the other end gives the same chain, so the search goes both ways along the
        // row.
        QCOMPARE(select(face(v, row[2], FACE_JMIN)), (QVector<qint64>{jmin(0), jmin(1), jmin(2)}));
        face(v, row[1], FACE_JMIN)->setVisible(false, false);
        // The third face is visible but can be reached only through the hidden middle one, so the
        // start face is left alone.
        QCOMPARE(select(face(v, row[0], FACE_JMIN)), QVector<qint64>{jmin(0)});
        // Nothing selected: nothing happens.
        SelectableManager()->deselectAll(v, s->id());
        // With no start face the command must return quietly and leave the selection empty.
        s->m_pSimulation->selectAdjacent(v);
        QVERIFY(SelectableManager()->getSelectedSelectableList(v, s->id(), -1).isEmpty());
    }

    void boundarySurfaces()
    {
        auto s = scene();
        const qint64 v = view();
        CBlock* a = s->addBlock(QStringLiteral("A"), IVector3D(3, 4, 5), unitCube);
        // Covers the whole first k plane of the 3 x 4 x 5 block: i 1 to 3, j 1 to 4, k fixed at 1.
        // The ranges count nodes from 1 and include both ends.
        SFvbndPatch wall;
        wall.name = QStringLiteral("wing");
        wall.iMin = 1, wall.iMax = 3, wall.jMin = 1, wall.jMax = 4, wall.kMin = 1, wall.kMax = 1;
        wall.face = FACE_KMIN;
        wall.resolved = true;
        // Starts as a copy of the wall, so the i and j ranges carry over and only the plane, the
        // names and the wall flag change.
        SFvbndPatch outlet = wall;
        outlet.name = QStringLiteral("outlet");
        outlet.kMin = outlet.kMax = 5;
        outlet.face = FACE_KMAX;
        outlet.isWall = false;
        outlet.bcName = QStringLiteral("BC_out");
        outlet.bcType = QStringLiteral("Outflow");
        // The block stores an unresolved patch but makes no surface for it: the three patches give
        // two surfaces below, while the copy at the end still counts it.
        SFvbndPatch unresolved = wall;
        unresolved.resolved = false;
        for (const SFvbndPatch& p : {wall, outlet, unresolved})
            a->addBoundaryPatch(p);
        a->createBoundarySelectables(-1);
        // Asks the manager afresh at each call, because the set of surfaces grows during the test.
        auto boundaries = [&]() {
            return SelectableManager()->getItemSelectableList(v, s->id(), a->getItemId(), 128);
        };
        QCOMPARE(boundaries().size(), 2);
        auto* w = dynamic_cast<CBoundarySurfaceSelectable*>(boundaries()[0]);
        auto* o = dynamic_cast<CBoundarySurfaceSelectable*>(boundaries()[1]);
        QVERIFY(w && o);
        QCOMPARE(w->getDisplayType(), DISPLAY_SHADED);
        // Walls are shown from the start; other boundaries, such as the outlet, begin hidden.
        QVERIFY(w->getVisible(false));
        QVERIFY(!o->getVisible(false));
        QCOMPARE(w->getParent(), a->getMainSelectable(v));
        QCOMPARE(o->getConstantValue(DIRECTION_K), 5LL);
        QCOMPARE(w->getColumnText(0), QStringLiteral("wing"));
        // The second column shows the boundary type where the patch has one.
        QCOMPARE(o->getColumnText(1), QStringLiteral("Outflow"));
        // An ordinary surface over the same nodes as the wall, made only to get its status text.
        // The boundary's text is then that text with its quoted name in front, and without a name
        // the two are equal.
        CSurfaceSelectable plain(1, s->id(), v, a->getItemId(), DIRECTION_K, 1, IVector3D(1, 1, 1),
                                 IVector3D(3, 4, 1), false);
        QCOMPARE(w->getStatusbarString(),
                 QStringLiteral("Boundary 'wing' \u2014 ") + plain.getStatusbarString());
        w->setName(QString());
        QCOMPARE(w->getStatusbarString(), plain.getStatusbarString());
        // Once per view; a patch the block has already is not added again,
        // and a new patch adds only its own surface.
        a->createBoundarySelectables(v);
        QCOMPARE(boundaries().size(), 2);
        // The refusal is reported by false, which lets a caller that reads the same boundaries
        // twice see that nothing was added.
        QVERIFY(!a->addBoundaryPatch(wall));
        a->createBoundarySelectables(v);
        QCOMPARE(boundaries().size(), 2);
        SFvbndPatch side = wall;
        side.name = QStringLiteral("side");
        // The plane i = 1 with the full j range taken over from the wall and k opened up to 1 to
        // 5. This patch differs from all earlier ones, so it is accepted and brings the surfaces
        // to 3.
        side.iMax = 1, side.kMax = 5;
        side.face = FACE_IMIN;
        QVERIFY(a->addBoundaryPatch(side));
        a->createBoundarySelectables(v);
        QCOMPARE(boundaries().size(), 3);
        // Copies of the item data carry the patches.
        CBlock copy;
        QVERIFY(copy.copyItemData(a));
        // Four patches: wall, outlet, unresolved and side. The refused second wall is not among
        // them.
        QCOMPARE(copy.getBoundaryPatchList().size(), 4);
        QCOMPARE(copy.getItemData(), a->getItemData());
    }

    void deleteBranches()
    {
        auto s = scene();
        const qint64 v = view();
        CPlot3DSimulation* sim = s->m_pSimulation;
        CBlock* a = s->addBlock(QStringLiteral("A"), IVector3D(2, 2, 2), unitCube);
        CBlock* b = s->addBlock(QStringLiteral("B"), IVector3D(2, 2, 2), unitCube);
        // Kept as a number because the block is gone once it has been deleted, and its absence is
        // checked by id.
        const qint64 aId = a->getItemId();
        // A node field of A, registered as the import does.
        auto* variable = new IVariable(sim->getId(), true);
        variable->setName(QStringLiteral("p"));
        variable->setPosition(1);
        // The variable has this one solution, on block A. When A goes, hasSolution can therefore
        // only turn false if the deletion also clears the block's solutions.
        SolutionManager()->addSolution(sim->getId(), aId, variable->getId(), m_dir.filePath("p.fun"), 0, 0, -1.0,
                                       IVector3D(2, 2, 2), IVector3D(1, 1, 1), false);
        QVERIFY(SolutionManager()->hasSolution(variable->getId(), sim->getId()));
        SFvbndPatch patch;
        patch.name = QStringLiteral("p");
        patch.iMin = 1, patch.iMax = 2, patch.jMin = 1, patch.jMax = 2, patch.kMin = patch.kMax = 1;
        patch.face = FACE_KMIN;
        patch.resolved = true;
        b->addBoundaryPatch(patch);
        b->createBoundarySelectables(v);
        // Questions are answered by this object for as long as it lives, so it must exist before
        // the first deleteSelected and stay until the last.
        SAnswer answer;

        // Blocks with a surface: the items branch; No changes nothing.
        auto* surface = new CSurfaceSelectable(1, sim->getId(), v, aId, FACE_IMIN, true);
        // Two things are selected but the question counts 1: in this branch only blocks count, and
        // the surface goes with its block.
        SelectableManager()->selectOnly(v, sim->getId(), QVector<ISelectable*>{a->getMainSelectable(v), surface});
        answer.yes = false;
        sim->deleteSelected(v);
        QCOMPARE(answer.texts.last(),
                 QStringLiteral("Delete Items|Would you like to delete the selected items from the simulation? "
                                "[1 items selected]"));
        // After No both blocks are still there and the selection is untouched, so the same call
        // can be repeated with Yes.
        QCOMPARE(sim->getItemCount(), 2LL);
        answer.yes = true;
        sim->deleteSelected(v);
        QCOMPARE(sim->getItemCount(), 1LL);
        QVERIFY(!sim->getItem(aId, -1));
        // The block's grid left the registry with it.
        QVERIFY(!GridManager()->getGrid(sim->getId(), aId, -1, -1));
        // Checked by variable: the variable itself outlives the block, but its data does not.
        QVERIFY(!SolutionManager()->hasSolution(variable->getId(), sim->getId()));

        // Two coordinate surfaces: no question.
        const qint64 c1 = sim->createCoordinateSurface(v, false);
        const qint64 c2 = sim->createCoordinateSurface(v, false);
        SelectableManager()->selectOnly(v, sim->getId(), SelectableManager()->convertIdToSelectable({c1, c2}));
        // The number of questions is noted beforehand, because coordinate surfaces are deleted
        // without asking and the recorder must stay as it was.
        const int asked = answer.texts.size();
        sim->deleteSelected(v);
        QCOMPARE(answer.texts.size(), asked);
        QVERIFY(SelectableManager()->getSelectableList(v, sim->getId(), 2, false).isEmpty());

        // One boundary surface: asked with 1.
        const auto boundaries = SelectableManager()->getItemSelectableList(v, sim->getId(), b->getItemId(), 128);
        QCOMPARE(boundaries.size(), 1);
        SelectableManager()->selectOnly(v, sim->getId(), boundaries.first());
        // The command is also accepted with -1 in place of the view and still finds the selected
        // boundary surface.
        sim->deleteSelected(-1);
        QCOMPARE(answer.texts.last(), QStringLiteral("Delete Boundary Surfaces|Would you like to delete the "
                                                     "selected boundary surfaces? [1 items selected]"));
        QVERIFY(SelectableManager()->getItemSelectableList(v, sim->getId(), b->getItemId(), 128).isEmpty());
    }

    // A block or the case that goes while the question is open is not read
    // afterwards (the sanitizer build tells); the other blocks go.
    void deleteWhileSomethingGoes_data()
    {
        QTest::addColumn<bool>("closeCase");
        QTest::newRow("a selected block goes") << false;
        QTest::newRow("the case closes") << true;
    }
    void deleteWhileSomethingGoes()
    {
        QFETCH(bool, closeCase);
        auto s = scene();
        const qint64 v = view();
        CPlot3DSimulation* sim = s->m_pSimulation;
        // Taken before the question, as the document may be gone afterwards and can then be looked
        // up only by id.
        const qint64 id = sim->getId();
        CBlock* a = s->addBlock(QStringLiteral("A"), IVector3D(2, 2, 2), unitCube);
        CBlock* b = s->addBlock(QStringLiteral("B"), IVector3D(2, 2, 2), unitCube);
        s->addBlock(QStringLiteral("C"), IVector3D(2, 2, 2), unitCube);
        const qint64 aId = a->getItemId();
        const qint64 bId = b->getItemId();
        SelectableManager()->selectOnly(v, id, QVector<ISelectable*>{a->getMainSelectable(v), b->getMainSelectable(v)});
        SAnswer answer;
        // Runs inside deleteSelected, after the selection was gathered and before the answer.
        // Pointers collected earlier may therefore be stale, and the command has to look things up
        // again.
        answer.meanwhile = [&]() {
            if (closeCase)
                SimulationManager()->removeSimulation(id, v);
            else
                sim->removeItem(bId, -1);
        };
        sim->deleteSelected(v);
        QCOMPARE(answer.texts.size(), 1);
        // Whichever way the command ends, early or not, it must leave no wait cursor behind.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        if (closeCase) {
            QVERIFY(!SimulationManager()->getSimulation(id));
            // The document no longer exists, so sim must not be touched from here on.
            return;
        }
        // B had already gone during the question; A must still be deleted, which leaves C as the
        // only block.
        QVERIFY(!sim->getItem(aId, -1));
        QCOMPARE(sim->getItemCount(), 1LL);
        QCOMPARE(sim->getItemList(-1).first()->getName(0), QStringLiteral("C"));
    }

    void duplication()
    {
        auto s = scene();
        const qint64 v = view();
        CPlot3DSimulation* sim = s->m_pSimulation;
        CBlock* a = s->addBlock(QStringLiteral("A"), IVector3D(2, 2, 2), unitCube);
        SelectableManager()->selectOnly(v, sim->getId(), a->getMainSelectable(v));
        // canDuplicateSelected says no for a lone block, yet duplicateSelected does copy it when
        // called. The question therefore does not act as a guard inside the command.
        QVERIFY(!sim->canDuplicateSelected(v));
        sim->duplicateSelected(v);
        QCOMPARE(sim->getItemCount(), 2LL);
        auto* surface = new CSurfaceSelectable(1, sim->getId(), v, a->getItemId(), FACE_JMAX, true);
        SelectableManager()->selectOnly(v, sim->getId(), surface);
        sim->duplicateSelected(v);
        const auto surfaces = SelectableManager()->getItemSelectableList(v, sim->getId(), a->getItemId(), 1);
        QCOMPARE(surfaces.size(), 2);
        // The copy comes after the surface it was made from and sits on the same face. The
        // selection passes to the copy, so a further command acts on that one.
        QCOMPARE(dynamic_cast<CSurfaceSelectable*>(surfaces[1])->getFace(), qint64(FACE_JMAX));
        QVERIFY(surfaces[1]->getIsSelected());
        QVERIFY(!surface->getIsSelected());
    }

    // Composed transforms multiply onto the stored one; the grid follows.
    void transformBlocks()
    {
        auto s = scene();
        const qint64 v = view();
        CPlot3DSimulation* sim = s->m_pSimulation;
        CBlock* a = s->addBlock(QStringLiteral("A"), IVector3D(2, 2, 2), unitCube);
        CTransform shift;
        DMatrix4x4 m;
        // Element (0, 3) is the shift along x; the other elements are left at their starting
        // values.
        m(0, 3) = 1.0;   // x + 1
        shift.setMatrix(m);
        sim->transformSelected({a->getMainSelectable(v)}, shift, true);
        // The block is named twice, by its main selectable and by one of its faces, but must be
        // moved only once. The stored shift is then 1 + 1 = 2, not 3.
        sim->transformSelected({a->getMainSelectable(v), face(v, a, FACE_IMIN)}, shift, true);
        QCOMPARE(a->getGridTransform()(0, 3), 2.0);
        // Returns the grid with the block's transform applied. The caller has to release it with
        // Dispose, as is done after the corner checks.
        IGrid* grid = GridManager()->getTransformGrid(sim->getId(), a->getItemId(), -1);
        QVERIFY(grid);
        // Nodes count from 1: the first corner (0, 0, 0) and the last (1, 1, 1),
        // both moved by x + 2.
        const DVector3D first = grid->getP(qint64(1), qint64(1), qint64(1));
        const DVector3D last = grid->getP(qint64(2), qint64(2), qint64(2));
        QCOMPARE(first.x, 2.0);
        QCOMPARE(first.y, 0.0);
        QCOMPARE(last.x, 3.0);
        QCOMPARE(last.z, 1.0);
        grid->Dispose();
        // Not composed: replaces.
        sim->transformSelected({a->getMainSelectable(v)}, shift, false);
        // With the last argument false the stored 2 is overwritten by 1; composing would have
        // given 3.
        QCOMPARE(a->getGridTransform()(0, 3), 1.0);
    }

    void coordinateSurfaceSubjects()
    {
        auto s = scene();
        const qint64 v = view();
        CPlot3DSimulation* sim = s->m_pSimulation;
        CBlock* a = s->addBlock(QStringLiteral("A"), IVector3D(2, 2, 2), unitCube);
        CBlock* b = s->addBlock(QStringLiteral("B"), IVector3D(2, 2, 2), unitCube);
        SelectableManager()->deselectAll(v, sim->getId());
        // Gives the ids a coordinate surface cuts, taken from its intersector.
        auto subjects = [&](qint64 id) {
            auto* c = dynamic_cast<CCoordinateSurfaceSelectable*>(SelectableManager()->getSelectable(v, -1, id));
            return c->getIntersector()->m_subjectIdList;
        };
        // With nothing selected, every block of the document becomes a subject, in document order.
        QCOMPARE(subjects(sim->createCoordinateSurface(v, true)),
                 (QVector<qint64>{a->getMainSelectable(v)->getId(), b->getMainSelectable(v)->getId()}));
        SelectableManager()->selectOnly(v, sim->getId(), b->getMainSelectable(v));
        // With a selection, only the selected block is cut. The coordinate surface made just
        // before does not count as a subject.
        QCOMPARE(subjects(sim->createCoordinateSurface(v, true)), QVector<qint64>{b->getMainSelectable(v)->getId()});
    }
};

} // namespace tst_plot3dsimulation

using tst_plot3dsimulation::TestPlot3DSimulation;

// The tests use selectables, icons and the override cursor, so they need the application object
// that QTEST_MAIN sets up. The moc include belongs to the Q_OBJECT class defined in this source
// file.
QTEST_MAIN(TestPlot3DSimulation)
#include "tst_plot3dsimulation.moc"
