// The load filters (flux and force integration) over stand-in surfaces that
// answer known integrals and count each integration: the evaluated items and
// their order, the publishing of a rebuild and the shared filtering, the
// sampled time levels with their stored bounds, the per-item caches (what a
// change integrates anew), the flux values and the force values with their
// directions, reference values, static pressure and pivot, items without a
// surface, a simulation that left, and the byte form: coordinates and items
// found again by identification, every prefix and huge counts refused with
// nothing changed.
#include "core/dvector3d.h"
#include "core/eventturns.h"
#include "simulation/filters/datafilter.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/fluxdatafilter.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "simulation/simulationmanager.h"
#include "support/namedsimulation.h"
#include "support/standinregistry.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QDataStream>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace tst_loadfilters {

namespace
{
using Ids = QVector<qint64>;
using Codes = QVector<double>;
constexpr qint64 kView = 3;
// Fits in qint64 but not in int. Cut down to 32 bits it would become 0, so a bound that is
// narrowed before it is clamped gives a visibly wrong range.
constexpr qint64 kHuge = 1LL << 62;
// What a read returns for an unknown id or a sample that does not exist. A surface whose area has
// this very value serves to test that range filters leave it out.
constexpr double kNoData = 999999.0;

// A surface of the stand-in registry that integrates what its numbers say:
// the results depend on the surface, the chosen variables, the time code
// and the pivot, so that a wrong record, level or argument shows.
class CLoadSurface : public CStandInSelectable
{
public:
    // Takes its id from the registry's counter, so surfaces made in turn get different ids.
    // Entering the surface in the registry is left to surface() in the test class.
    CLoadSurface(CStandInRegistry* registry, qint64 simulationId, double area)
        : CStandInSelectable(registry, simulationId, kView, 1, registry->m_nextId++), m_area(area)
    {
    }
    bool getCanIntegrateScalar() const override { return true; }
    bool getCanIntegrateForce() const override { return true; }

    SScalarIntegral integrateScalar(qint64 scalarId, qint64 uId, qint64 vId, qint64 wId,
                                    double timeCode) const override
    {
        // The counters are what the cache tests read: a value that is right but was integrated
        // once too often still fails.
        ++m_scalarCalls;
        m_lastScalarArguments = Ids{scalarId, uId, vId, wId};
        SScalarIntegral r;
        r.area = m_area;
        r.time = timeCode;
        // Without a scalar just the area and the time are filled in. Filters with no coordinates
        // chosen therefore still have an area to show and to filter by.
        if (scalarId < 0)
            return r;
        // The components depend on different inputs, so swapping them shows. Level 2.5 on a
        // surface of area 2 gives 2.5, 5 and 6.
        r.integral = DVector3D(timeCode, 2.0 * timeCode, 3.0 * m_area);
        // The flux needs at least one velocity component. At level 1.5 with area 1 it is 15 plus
        // the id of U plus 1, so a wrong level, variable or surface each changes the number.
        if (uId >= 0 || vId >= 0 || wId >= 0)
            r.flux = 10.0 * timeCode + double(uId) + m_area;
        return r;
    }

    QVector<SForceSegment> integrateForce(DVector3D direction, QPointF breakpoints, qint64 count, DVector3D pivot,
                                          qint64 pressureId, qint64 uId, qint64 vId, qint64 wId,
                                          qint64 temperatureId, qint64 factorId, double timeCode) override
    {
        ++m_forceCalls;
        m_lastForceArguments = Ids{pressureId, uId, vId, wId, temperatureId, factorId};
        m_lastPivot = pivot;
        // Notes whether the call asked for the plain form: no direction, no break points and a
        // count of 2. The test reads the flag afterwards, since a failed comparison in here could
        // not end the test.
        m_lastShape = direction == DVector3D(0, 0, 0) && breakpoints == QPointF(0, 0) && count == 2;
        // The call is counted and its arguments are noted before this exit, so an empty answer
        // still shows as an integration.
        if (m_noRecord)
            return {};
        SForceSegment r;
        // The forces grow with the level through this factor and the moments depend on the pivot
        // instead, so errors in the two can be told apart. At t = 1.5 it is 2.5.
        const double s = 1.0 + timeCode;
        // Six vectors of three components fill the record's slots 0 to 17 in this order. The
        // record is addressed by index, so the order is part of what the filter relies on.
        const double values[18] = {1, 2, 3,                                            // area vector
                                   0.5, -0.25, 0.125,                                  // area moment
                                   10 * s, 20 * s, 30 * s,                             // pressure force
                                   4 - pivot.x, 5 - pivot.y, 6 - pivot.z,              // pressure moment
                                   0.5 * s, 0.25 * s, 0.125 * s,                       // viscous force
                                   -1 - pivot.x, -2 - pivot.y, -3 - pivot.z};          // viscous moment
        for (int n = 0; n < 18; ++n)
            r[n] = values[n];
        r[SForceSegment::AREA] = m_area;
        r[SForceSegment::TIME] = -7.0; // the filter stamps its own level
        r[SForceSegment::OWNER_ID] = double(getId());
        return {r};
    }

    double m_area;
    bool m_noRecord = false;
    mutable int m_scalarCalls = 0;
    int m_forceCalls = 0;
    mutable Ids m_lastScalarArguments;
    Ids m_lastForceArguments;
    // Starts at a value no test sets as pivot, so a reading of 0, 0, 0 shows that the filter
    // really passed it.
    DVector3D m_lastPivot{999, 999, 999};
    bool m_lastShape = false;
};

// What the stand-in dialogs were given, and what they answer.
struct SDialogCall
{
    int subjectCalls = 0, coordinateCalls = 0;
    // These lists record what the filter handed to a dialog, except for answer, which is set by
    // the test and is what the dialog hands back as the user's choice.
    Ids where, candidates, checked, ids, answer;
    QString title;
    QStringList names, positions;
    int iconCount = 0;
    QPoint limits;
    bool accept = true;
};

QString value(const CDataFilter& f, const char* key)
{
    return f.getPropertyValueString(QString::fromLatin1(key), QString());
}

// Reads the item column over all samples at once and turns the numbers back into ids. Ids come as
// doubles, which hold whole numbers of this size exactly.
Ids subjectColumn(const CDataFilter& f)
{
    Ids ids;
    for (double v : f.getSampleData(DataId::Subject, QPoint(0, int(f.getSampleCount()) - 1), false))
        ids.append(qint64(v));
    return ids;
}
} // namespace

class TestLoadFilters : public QObject
{
    Q_OBJECT

    std::unique_ptr<CStandInRegistry> m_registry;
    CNamedSimulation* m_pDocument = nullptr;
    qint64 m_nSimulation = -1;
    QMap<QString, qint64> m_variables;

    CLoadSurface* surface(double area)
    {
        auto* s = new CLoadSurface(m_registry.get(), m_nSimulation, area);
        // A filter knows its items by id alone and looks them up through the registry. Without
        // this entry the surface would count as missing and give empty records.
        m_registry->m_selectables.append(s);
        return s;
    }
    qint64 variable(const QString& name)
    {
        // The pointer is not kept: the variable is used by id from here on, and cleanup removes it
        // through the variable manager.
        auto* v = new IVariable(m_nSimulation, true);
        v->setName(name);
        v->setIsUserDefined(false);
        v->setPosition(1);
        m_variables.insert(name, v->getId());
        return v->getId();
    }
    Ids variables(const QStringList& names) const
    {
        // Keeps the order of the names, since the position in the list decides the role of a
        // variable. An unknown name gives -1, the same value that stands for a position not set.
        Ids ids;
        for (const QString& name : names)
            ids.append(m_variables.value(name, -1));
        return ids;
    }
    // Levels 0.5, 1.5, 2.5 … with the steps 10, 20, 30 …
    void addTimeLevels(int count)
    {
        for (int t = 0; t < count; ++t)
            m_pDocument->addTimeCode(0.5 + t, 10 * (t + 1));
    }
    static int calls(const QVector<CLoadSurface*>& surfaces, bool force)
    {
        int n = 0;
        for (const CLoadSurface* s : surfaces)
            n += force ? s->m_forceCalls : s->m_scalarCalls;
        return n;
    }

private slots:
    void init()
    {
        m_registry = std::make_unique<CStandInRegistry>();
        ISelectableRegistry::install(m_registry.get());
        m_pDocument = new CNamedSimulation;
        m_pDocument->setName(QStringLiteral("Loads"));
        // The id given here is needed to make surfaces and variables, so the simulation has to be
        // registered before either.
        m_nSimulation = SimulationManager()->addSimulation(m_pDocument, kView);
        m_variables.clear();
        for (const char* name : {"S", "U", "V", "W", "P", "T"})
            variable(QString::fromLatin1(name));
    }

    void cleanup()
    {
        // The filters go first, as they refer to variables, simulations and surfaces. The
        // variables are cleared next, because the list of simulation ids is needed for that and is
        // gone once the views are removed.
        DataFilterManager()->clearDataFilters();
        for (qint64 id : SimulationManager()->getSimulationIdList())
            VariableManager()->clearSimulationVariables(id);
        CTestSimulation::removeAllViews();
        // The registry is taken out of use before it is destroyed, so no lookup can reach it in
        // between.
        ISelectableRegistry::install(nullptr);
        m_registry.reset();
    }

    // ---- Frame ----------------------------------------------------------------

    void evaluatedItemsKeepTheirFirstOrder()
    {
        CLoadSurface *a = surface(1), *b = surface(2), *c = surface(3);
        CFluxDataFilter f(m_nSimulation, kView, false);
        f.setFluxDataIdList(variables({"S", "U"}));
        f.setSubjectIdList({a->getId(), b->getId()});
        QCOMPARE(subjectColumn(f), (Ids{a->getId(), b->getId()}));
        QCOMPARE(a->m_scalarCalls, 1);

        QSignalSpy data(&f, &CDataFilter::SignalSampleDataChanged);
        // Asked for c before a, the filter keeps a in its old place and appends the new c. Items
        // that stay keep their order, so the rows of a table do not jump when the choice is
        // edited.
        f.setSubjectIdList({c->getId(), a->getId()});
        QCOMPARE(f.getSubjectIdList(), (Ids{a->getId(), c->getId()}));
        QCOMPARE(subjectColumn(f), (Ids{a->getId(), c->getId()}));
        QCOMPARE(data.count(), 1);
        // Only the new item was integrated; A kept its record.
        QCOMPARE(a->m_scalarCalls, 1);
        QCOMPARE(c->m_scalarCalls, 1);
        QCOMPARE(value(f, "EvaluatedItems"), QString("2"));

        // The same set in another order rebuilds nothing.
        f.setSubjectIdList({c->getId(), a->getId()});
        f.setSubjectIdList({a->getId(), c->getId()});
        QCOMPARE(data.count(), 1);
        QCOMPARE(f.getSubjectIdList(), (Ids{a->getId(), c->getId()}));

        // Adding and removing alone rebuild nothing; a deleted surface leaves.
        f.addSubjectId(b->getId());
        f.addSubjectId(b->getId());
        // The second adding of b has no effect, and removing a leaves c and b. The sample data
        // stay as they were, since these calls announce nothing.
        f.removeSubjectId(a->getId());
        QCOMPARE(f.getSubjectIdList(), (Ids{c->getId(), b->getId()}));
        QCOMPARE(data.count(), 1);
        // The slot is called by hand while the surface still exists. Unlike removeSubjectId, it
        // rebuilds at once, which leaves one sample for b.
        f.SlotSelectableDeleted(c);
        QCOMPARE(f.getSubjectIdList(), (Ids{b->getId()}));
        QCOMPARE(data.count(), 2);
        QCOMPARE(f.getSampleCount(), 1LL);
    }

    // Inside long work taking turns (a case's close, an undo step) deleted
    // and updated surfaces rebuild once, after the work; the last one
    // deleted empties the source at once.
    void changesInsideTurnsRebuildOnceAfter()
    {
        CLoadSurface *a = surface(1), *b = surface(2), *c = surface(3);
        CFluxDataFilter f(m_nSimulation, kView, false);
        f.setFluxDataIdList(variables({"S", "U"}));
        f.setSubjectIdList({a->getId(), b->getId(), c->getId()});
        QSignalSpy data(&f, &CDataFilter::SignalSampleDataChanged);
        {
            // While this scope lives, work counts as taking turns, and rebuilds asked for by the
            // slots are put off. The item list itself is changed immediately, as the check inside
            // the scope shows.
            const CEventTurns::CScope turns;
            f.SlotSelectableUpdated(a);
            f.SlotSelectableUpdated(c);
            f.SlotSelectableDeleted(b);
            // One of the work's turns: the rebuild still waits.
            CEventTurns::takeNow();
            QCOMPARE(data.count(), 0);
            QCOMPARE(f.getSubjectIdList(), (Ids{a->getId(), c->getId()}));
        }
        // The rebuild runs from the event loop after the scope has ended, so the test has to wait
        // for it. Three slot calls lead to one announcement.
        QTRY_COMPARE(data.count(), 1);
        QCOMPARE(f.getSampleCount(), 2LL);
        QCOMPARE(subjectColumn(f), (Ids{a->getId(), c->getId()}));
        QCOMPARE(f.getSampleData(1, DataId::Area), 3.0);
        // The updated surfaces a and c were integrated a second time by the one rebuild. The
        // deleted b keeps its single call from the beginning.
        QCOMPARE(a->m_scalarCalls, 2);
        QCOMPARE(b->m_scalarCalls, 1);
        QCOMPARE(c->m_scalarCalls, 2);
        // Lets the event loop run once more, so that a second rebuild still queued would be
        // noticed.
        QTest::qWait(20);
        QCOMPARE(data.count(), 1);
        {
            const CEventTurns::CScope turns;
            // Two items are left, so the first deletion is put off. The second leaves no item, and
            // the source is emptied and announced while the scope is still open.
            f.SlotSelectableDeleted(a);
            f.SlotSelectableDeleted(c);
            QCOMPARE(data.count(), 2);
            QCOMPARE(f.getSampleCount(), 0LL);
        }
        QTest::qWait(20);
        QCOMPARE(data.count(), 2);

        // A filter that goes takes its waiting rebuild with it.
        auto g = std::make_unique<CFluxDataFilter>(m_nSimulation, kView, false);
        g->setSubjectIdList({a->getId(), b->getId()});
        {
            const CEventTurns::CScope turns;
            g->SlotSelectableUpdated(a);
        }
        g.reset();
        // There is no value to compare here. The wait gives a rebuild left in the queue the chance
        // to run on the destroyed filter, which would show as a crash.
        QTest::qWait(20);
    }

    void rebuildAndFiltering()
    {
        // The third surface has the no-data value as its area, so sample 2 is the one that a range
        // filter on the area has to leave out.
        QVector<CLoadSurface*> s{surface(2), surface(3), surface(kNoData), surface(4)};
        CFluxDataFilter f(m_nSimulation, kView, false);
        f.setSubjectIdList({s[0]->getId(), s[1]->getId(), s[2]->getId(), s[3]->getId()});
        QCOMPARE(f.getSampleCount(), 4LL);
        QCOMPARE(value(f, "TotalSamples"), QString("4"));

        // Selects a sample before the rebuild, because selections go by sample index and must not
        // carry over to samples that may mean something else afterwards.
        f.setSampleIsSelected(1, true, -1);
        QVERIFY(f.getSampleIsSelected(1));
        QSignalSpy data(&f, &CDataFilter::SignalSampleDataChanged);
        QSignalSpy visible(&f, QOverload<qint64, QVector<qint64>>::of(&CDataFilter::SignalSampleVisibleChanged));
        f.updateBaseSamples();
        QCOMPARE(data.count(), 1);
        QCOMPARE(visible.count(), 0);
        QVERIFY(!f.getSampleIsSelected(1));

        // Range bounds pass; the no-data value never does.
        f.setRangeFilter(DataId::Area, QPointF(2, 3));
        QCOMPARE(f.getVisibleSampleList(), (Ids{0, 1}));
        // The range reaches far beyond 999999, so sample 2 lies inside it by its number. It is
        // still left out, which gives three remaining samples and one filtered.
        f.setRangeFilter(Ids{DataId::Area}, QVector<QPointF>{QPointF(2, 1e7)});
        QCOMPARE(f.getVisibleSampleList(), (Ids{0, 1, 3}));
        QCOMPARE(value(f, "RemainingSamples"), QString("3"));
        QCOMPARE(value(f, "FilteredSamples"), QString("1"));

        f.setRangeFilter(Ids(), QVector<QPointF>());
        // No sample has the index -1, so this choice leaves out all four. They count as excluded
        // and not as filtered, which keeps the two numbers in the properties apart.
        f.setSubSampleFilter({-1}, false);
        QCOMPARE(f.getVisibleSampleList(), Ids());
        QCOMPARE(value(f, "ExcludedSamples"), QString("4"));
        QCOMPARE(value(f, "RemainingSamples"), QString("0"));
        // A rebuild empties the chosen samples again.
        f.updateBaseSamples();
        QCOMPARE(f.getVisibleSampleList(), (Ids{0, 1, 2, 3}));
    }

    void oneTimeLevel()
    {
        // No time code has been added here, so the properties for choosing levels are hidden and
        // the id list ends without the time ids -8, -9 and -10.
        CFluxDataFilter f(m_nSimulation, kView, false);
        QCOMPARE(f.getDataIdList(), (Ids{-16, -11, -12, -13, -14, -15}));
        for (const char* key : {"BindToCurrentTime", "TimeIndexMin", "TimeIndexMax"})
            QVERIFY(f.getPropertyParameterBool(QString::fromLatin1(key), "IsHiddenData", false));
        QCOMPARE(value(f, "SimulationName"), QString("Loads"));
        QCOMPARE(f.getDataIdName(-11), QString("Flux"));
        QCOMPARE(f.getDataIdName(-13), QString("Int(S * Nx)"));
        QCOMPARE(f.getDataIdName(-17), QString());
        CForceIntegrationDataFilter g(m_nSimulation, kView, false);
        // The ids follow a pattern: 3 plus the axis (0 to 2), plus 4 for pressure or 8 for
        // viscous, plus 20 for a moment. Id 9 is 3 + 2 + 4, the lift force from pressure, and 32
        // is 3 + 1 + 8 + 20, the viscous pitch moment. The numbers between the groups, such as 6
        // and 10, stay unused.
        QCOMPARE(g.getDataIdList(),
                 (Ids{-16, -12, 3, 4, 5, 7, 8, 9, 11, 12, 13, 23, 24, 25, 27, 28, 29, 31, 32, 33}));
        QCOMPARE(g.getDataIdName(3), QString("Drag Force [Total]"));
        QCOMPARE(g.getDataIdName(9), QString("Lift Force [Pressure]"));
        QCOMPARE(g.getDataIdName(32), QString("Pitch Moment [Viscous]"));
        QCOMPARE(g.getDataIdName(-12), QString("Area"));
    }

    void timeLevels()
    {
        addTimeLevels(3);
        CLoadSurface *a = surface(1), *b = surface(2);
        CFluxDataFilter f(m_nSimulation, kView, false);
        QVERIFY(!f.getPropertyParameterBool("TimeIndexMax", "IsHiddenData", false));
        // With several levels the time ids are appended behind the six that exist without them.
        QCOMPARE(f.getDataIdList().mid(6), (Ids{-8, -9, -10}));
        QCOMPARE(value(f, "TimeIndexMax"), QString("3"));
        QVERIFY(!f.getPropertyParameterBool("TimeIndexMin", "IsVisible", true));
        f.setFluxDataIdList(variables({"S", "U", "V", "W"}));
        f.setSubjectIdList({a->getId(), b->getId()});
        // Still bound to the current time, the filter samples one level, which gives one sample
        // for each of the two items.
        QCOMPARE(f.getSampleCount(), 2LL);

        // Taking the binding off opens the whole range of levels: three levels times two items
        // make six samples.
        f.setPropertyValue("BindToCurrentTime", QStringLiteral("0"));
        QVERIFY(f.getPropertyParameterBool("TimeIndexMin", "IsVisible", true));
        QCOMPARE(f.getTimeCodeList(), (Codes{0.5, 1.5, 2.5}));
        QCOMPARE(f.getSampleCount(), 6LL);
        // Sample 4: item 0 at the third level.
        QCOMPARE(f.getSampleData(4, DataId::Subject), double(a->getId()));
        // Samples run level by level and, within a level, in item order, so the index is level * 2
        // + item. Sample 5 is 2 * 2 + 1, the second item at the third level.
        QCOMPARE(f.getSampleData(5, DataId::Subject), double(b->getId()));
        QCOMPARE(f.getSampleData(4, DataId::PhysicalTime), 2.5);
        QCOMPARE(f.getSampleData(4, DataId::TimeIndex), 3.0);
        QCOMPARE(f.getSampleData(4, DataId::TimeStep), 30.0);
        QCOMPARE(f.getSampleData(4, DataId::IntSNx), 2.5);
        QCOMPARE(f.getSampleData(2, DataId::Flux), 10.0 * 1.5 + double(m_variables["U"]) + 1.0);
        QCOMPARE(f.getSampleData(DataId::PhysicalTime, QPoint(0, 5), false), (Codes{0.5, 0.5, 1.5, 1.5, 2.5, 2.5}));

        // The start index bounds the end index's range.
        f.setPropertyValue("TimeIndexMin", QStringLiteral("3"));
        QCOMPARE(f.getPropertyParameterQPoint("TimeIndexMax", "Range", QPoint()), QPoint(3, 3));
        QCOMPARE(f.getTimeCodeList(), (Codes{2.5}));
        // Widening again integrates only the levels not cached.
        const int before = calls({a, b}, false);
        f.setPropertyValue("TimeIndexMin", QStringLiteral("1"));
        QCOMPARE(calls({a, b}, false) - before, 4);

        // Stored bounds: the end is read clamped to the levels, a start past
        // the end or past the levels gives no sample.
        struct SCase
        {
            qint64 first, last;
            Codes expected;
        };
        const SCase cases[] = {{1, kHuge, {0.5, 1.5, 2.5}},
                               {-kHuge, 2, {0.5, 1.5}},
                               {kHuge, kHuge, {2.5}},
                               {3, 2, {}},
                               {kHuge, 3, {}}};
        for (const SCase& c : cases) {
            // The bounds are set one after the other, so for a moment the new start stands beside
            // the end of the case before. The filter has to cope with such a pair as well.
            f.setPropertyValue("TimeIndexMin", QString::number(c.first));
            f.setPropertyValue("TimeIndexMax", QString::number(c.last));
            QCOMPARE(f.getTimeCodeList(), c.expected);
            QCOMPARE(f.getSampleCount(), qint64(2 * c.expected.size()));
        }
    }

    void boundToTheViewTime()
    {
        addTimeLevels(3);
        CLoadSurface* a = surface(1);
        CFluxDataFilter f(m_nSimulation, kView, false);
        f.setFluxDataIdList(variables({"S"}));
        f.setSubjectIdList({a->getId()});
        // The filter is not called here. It follows the time of its view by itself, and the level
        // is found by its time code: 1.5 is the second one, so the time index reads 2.
        SimulationManager()->setSimulationTimeCode(kView, m_nSimulation, 1.5);
        QCOMPARE(f.getTimeCodeList(), (Codes{1.5}));
        QCOMPARE(f.getSampleData(0, DataId::TimeIndex), 2.0);
        // Off the binding, a time change rebuilds nothing.
        f.setPropertyValue("BindToCurrentTime", QStringLiteral("0"));
        QSignalSpy data(&f, &CDataFilter::SignalSampleDataChanged);
        SimulationManager()->setSimulationTimeCode(kView, m_nSimulation, 2.5);
        QCOMPARE(data.count(), 0);
    }

    // The buttons hand the window layer's dialogs what they show and take
    // back what the user accepted; a cancel changes nothing.
    void dialogs()
    {
        CLoadSurface *a = surface(1), *b = surface(2);
        // A selectable without the integration abilities that the surfaces report. It is in the
        // registry too and must not turn up among the candidates of the dialog.
        auto* plain = new CStandInSelectable(m_registry.get(), m_nSimulation, kView, 1, m_registry->m_nextId++);
        m_registry->m_selectables.append(plain);
        // Static because the two lambdas capture nothing and reach the record directly. It is
        // reset in the next line so that nothing remains from an earlier run.
        static SDialogCall call;
        call = SDialogCall();
        CSubjectDataFilter::setDialogRunners(
            [](qint64 simulationId, qint64 viewId, const QVector<ISelectable*>& candidates, const Ids& checked,
               Ids& chosen) {
                call.subjectCalls++;
                call.where = Ids{simulationId, viewId};
                call.candidates.clear();
                for (ISelectable* s : candidates)
                    call.candidates.append(s->getId());
                call.checked = checked;
                // The answer is handed over even when the dialog is then cancelled. This shows
                // that the filter goes by the return value and not by what was written to the
                // list.
                chosen = call.answer;
                return call.accept;
            },
            [](const QString& title, const Ids& ids, const QStringList& names, const QVector<QIcon>& icons,
               const QStringList& positions, QPoint limits, const Ids& preselected, Ids& chosen) {
                call.coordinateCalls++;
                call.title = title;
                call.ids = ids;
                call.names = names;
                call.iconCount = icons.size();
                call.positions = positions;
                call.limits = limits;
                call.checked = preselected;
                chosen = call.answer;
                return call.accept;
            });
        CForceIntegrationDataFilter g(m_nSimulation, kView, false);
        g.setSubjectIdList({b->getId()});
        call.answer = Ids{a->getId(), b->getId()};
        call.accept = false;
        g.modifyProperty("EvaluatedItems");
        QCOMPARE(call.subjectCalls, 1);
        QCOMPARE(call.where, (Ids{m_nSimulation, kView}));
        QCOMPARE(call.candidates, (Ids{a->getId(), b->getId()}));
        QCOMPARE(call.checked, (Ids{b->getId()}));
        QCOMPARE(g.getSubjectIdList(), (Ids{b->getId()}));
        call.accept = true;
        g.modifyProperty("EvaluatedItems");
        // The answer names a first, but b was evaluated already and keeps its place in front.
        QCOMPARE(g.getSubjectIdList(), (Ids{b->getId(), a->getId()}));
        QCOMPARE(value(g, "EvaluatedItems"), QString("2"));

        g.setForceDataIdList(variables({"P"}));
        call.answer = variables({"P", "U", "V", "W"});
        g.modifyProperty("SelectData");
        QCOMPARE(call.title, QString("Select force coordinates"));
        QCOMPARE(call.positions, (QStringList{"Pressure", "U", "V", "W", "Temperature", "Factor"}));
        // The positions name the roles in the order in which the chosen ids are read. The upper
        // limit of 6 equals their number, just as it is 4 for the flux.
        QCOMPARE(call.limits, QPoint(1, 6));
        QCOMPARE(call.checked, variables({"P"}));
        QCOMPARE(call.ids, g.getForceDataCandidateIdList());
        QCOMPARE(call.ids.size(), 6);
        QCOMPARE(call.names.size(), 6);
        QVERIFY(call.names.contains("T"));
        QCOMPARE(call.iconCount, 6);
        QCOMPARE(g.getForceDataIdList(), variables({"P", "U", "V", "W"}));
        call.accept = false;
        call.answer = Ids();
        g.modifyProperty("SelectData");
        QCOMPARE(g.getForceDataIdList(), variables({"P", "U", "V", "W"}));

        CFluxDataFilter f(m_nSimulation, kView, false);
        call.accept = true;
        call.answer = variables({"S", "U"});
        f.modifyProperty("SelectData");
        QCOMPARE(call.title, QString("Select flux coordinates"));
        QCOMPARE(call.positions, (QStringList{"Scalar", "U", "V", "W"}));
        QCOMPARE(call.limits, QPoint(1, 4));
        QCOMPARE(f.getCoordinateIdList(), variables({"S", "U"}));
        // The runners belong to the class and not to one filter, so they are taken away again
        // before other tests use filters.
        CSubjectDataFilter::setDialogRunners(nullptr, nullptr);
    }

    // ---- Flux -----------------------------------------------------------------

    void fluxCaching()
    {
        CLoadSurface *a = surface(1), *b = surface(2);
        CFluxDataFilter f(m_nSimulation, kView, false);
        const Ids coordinates = variables({"S", "U", "V", "W"});
        f.setFluxDataIdList(coordinates);
        QCOMPARE(value(f, "Scalar"), QString("S"));
        QCOMPARE(value(f, "W"), QString("W"));
        f.setSubjectIdList({a->getId(), b->getId()});
        QCOMPARE(a->m_lastScalarArguments, coordinates);
        // One integration per surface: setting the coordinates before there were items cost
        // nothing.
        QCOMPARE(calls({a, b}, false), 2);

        // The same coordinates integrate nothing; another U everything.
        f.setFluxDataIdList(coordinates);
        QCOMPARE(calls({a, b}, false), 2);
        // The same four variables with U and W swapped are a different request, since the position
        // decides the role. The cached records no longer fit, and both surfaces are integrated
        // again.
        f.setFluxDataIdList(variables({"S", "W", "V", "U"}));
        QCOMPARE(calls({a, b}, false), 4);
        QCOMPARE(value(f, "U"), QString("W"));
        // An updated surface alone is integrated anew.
        f.SlotSelectableUpdated(b);
        // The cache is kept per item, so the update of b adds a call for b and none for a.
        QCOMPARE(a->m_scalarCalls, 2);
        QCOMPARE(b->m_scalarCalls, 3);

        // Only a scalar: positions not set pass -1.
        f.setFluxDataIdList(variables({"S"}));
        QCOMPARE(a->m_lastScalarArguments, (Ids{m_variables["S"], -1, -1, -1}));
        QCOMPARE(value(f, "U"), QString());
        // The scalar alone leaves the flux at 0, while the area and the integrals are still there:
        // for the second surface 3 * 2 = 6.
        QCOMPARE(f.getSampleData(0, DataId::Flux), 0.0);
        QCOMPARE(f.getSampleData(1, DataId::Area), 2.0);
        QCOMPARE(f.getSampleData(1, DataId::IntSNz), 6.0);
    }

    void itemWithoutSurfaceAndSimulationGone()
    {
        addTimeLevels(2);
        CLoadSurface* a = surface(4);
        const qint64 missing = 4711;
        CFluxDataFilter f(m_nSimulation, kView, false);
        CForceIntegrationDataFilter g(m_nSimulation, kView, false);
        f.setFluxDataIdList(variables({"S", "U"}));
        g.setForceDataIdList(variables({"P", "U", "V", "W", "T"}));
        for (CSubjectDataFilter* filter : {static_cast<CSubjectDataFilter*>(&f), static_cast<CSubjectDataFilter*>(&g)}) {
            filter->setPropertyValue("BindToCurrentTime", QStringLiteral("0"));
            // An id without surface is kept as an item and gets its sample at every level. With
            // two levels, samples 0 and 2 belong to it and samples 1 and 3 to the real surface.
            filter->setSubjectIdList({missing, a->getId()});
            QCOMPARE(filter->getSampleCount(), 4LL);
            QCOMPARE(filter->getSampleData(DataId::PhysicalTime, QPoint(0, 3), false), (Codes{0.5, 0.5, 1.5, 1.5}));
            QCOMPARE(filter->getSampleData(2, DataId::Area), 0.0);
            QCOMPARE(filter->getSampleData(3, DataId::Area), 4.0);
            // The empty record is still labelled with the item it stands for. In the same way its
            // time was filled in above, although nothing was integrated.
            QCOMPARE(filter->getSampleData(2, DataId::Subject), double(missing));
        }
        QCOMPARE(f.getSampleData(2, DataId::Flux), 0.0);
        QCOMPARE(g.getSampleData(2, qint64(3)), 0.0);
        QCOMPARE(g.getSampleData(2, qint64(33)), 0.0);
        // An integrator that returns no record gives the empty record too.
        a->m_noRecord = true;
        // The changed answer is seen only once the surface has been reported as updated, because
        // the cached record would be used otherwise.
        g.SlotSelectableUpdated(a);
        QCOMPARE(g.getSampleData(3, qint64(3)), 0.0);
        QCOMPARE(g.getSampleData(3, DataId::Area), 0.0);
        QCOMPARE(g.getSampleData(3, DataId::PhysicalTime), 1.5);

        // The simulation leaves (its surfaces with it): only "Subject" is
        // still read.
        const qint64 aId = a->getId();
        SimulationManager()->removeSimulation(m_nSimulation, kView);
        QVERIFY(!SimulationManager()->getSimulation(m_nSimulation));
        for (CSubjectDataFilter* filter : {static_cast<CSubjectDataFilter*>(&f), static_cast<CSubjectDataFilter*>(&g)}) {
            QCOMPARE(filter->getSampleData(3, DataId::Subject), double(aId));
            QCOMPARE(filter->getSampleData(3, DataId::Area), kNoData);
            QCOMPARE(filter->getSampleData(DataId::Area, QPoint(0, 3), false), Codes());
            // The exception for the item id holds for single reads alone. Read over a range, this
            // id gives an empty list like the others.
            QCOMPARE(filter->getSampleData(DataId::Subject, QPoint(0, 3), false), Codes());
            // A rebuild without a simulation leaves the samples as they are, so the count stays at
            // 4 and does not drop to 0.
            filter->updateBaseSamples();
            QCOMPARE(filter->getSampleCount(), 4LL);
        }
    }

    // ---- Force integration ----------------------------------------------------

    void forceValues()
    {
        addTimeLevels(2);
        CLoadSurface *a = surface(5), *b = surface(6);
        CForceIntegrationDataFilter g(m_nSimulation, kView, false);
        const Ids coordinates = variables({"P", "U", "V", "W", "T"});
        g.setForceDataIdList(coordinates);
        QCOMPARE(g.getForceDataIdList(), coordinates);
        QCOMPARE(value(g, "Temperature"), QString("T"));
        QCOMPARE(value(g, "Factor"), QString());
        g.setPropertyValue("BindToCurrentTime", QStringLiteral("0"));
        g.setSubjectIdList({a->getId(), b->getId()});
        // Five ids were set for six positions, and the factor left open is passed as -1.
        QCOMPARE(a->m_lastForceArguments, coordinates + Ids{-1});
        QVERIFY(a->m_lastShape);
        QCOMPARE(a->m_lastPivot, DVector3D(0, 0, 0));
        // Two surfaces at two levels need four integrations. This number is the reference for the
        // later checks, which count how often a change integrates again.
        QCOMPARE(calls({a, b}, true), 4);

        // Sample 3: item 1 at level 1 (t = 1.5, s = 2.5).
        const auto read = [&](qint64 id) { return g.getSampleData(3, id); };
        // A table reads an id over all the samples at once: the same numbers
        // under every reference value, direction and static pressure.
        const auto sameOverTheRange = [&] {
            // A sample of the ids: the area, then force and moment ids from the total, pressure
            // and viscous groups. The range read has to agree with the single reads, so both ways
            // have to apply the same scaling.
            for (qint64 id : {qint64(DataId::Area), qint64(3), qint64(8), qint64(13), qint64(23), qint64(33)}) {
                Codes one;
                for (qint64 i = 0; i < g.getSampleCount(); ++i)
                    one << g.getSampleData(i, id);
                if (g.getSampleData(id, QPoint(0, int(g.getSampleCount() - 1)), false) != one)
                    return false;
            }
            return true;
        };
        const double s = 2.5;
        // Each row holds an id and its expected value. Totals are the sum of the pressure and
        // viscous parts: id 3 is 25 + 1.25 = 26.25, and id 23 is 4 - 1 = 3. The last row is the
        // area of the second surface.
        const double defaults[][2] = {{3, 10 * s + 0.5 * s},  {4, 20 * s + 0.25 * s}, {5, 30 * s + 0.125 * s},
                                      {7, 10 * s},            {9, 30 * s},            {11, 0.5 * s},
                                      {13, 0.125 * s},        {23, 4 - 1},            {24, 5 - 2},
                                      {25, 6 - 3},            {27, 4},                {29, 6},
                                      {31, -1},               {33, -3},               {-12, 6}};
        for (const auto& row : defaults)
            QCOMPARE(read(qint64(row[0])), row[1]);
        QCOMPARE(read(DataId::PhysicalTime), 1.5);
        QCOMPARE(read(DataId::Subject), double(b->getId()));
        // These ids lie in the gaps between the groups or just outside them. They must not be
        // answered with a neighbouring value.
        for (qint64 never : {6, 10, 14, 26, 30, 34, 2, 15, 22, 35})
            QCOMPARE(read(never), kNoData);
        QCOMPARE(g.getSampleData(2, QPoint(0, 3), false), Codes());
        QCOMPARE(g.getSampleData(15, QPoint(0, 3), false), Codes());
        // Series values follow the levels.
        QCOMPARE(g.getSampleData(7, QPoint(0, 3), false), (Codes{15, 15, 25, 25}));

        // Reference values, directions and the static pressure apply when
        // read: editing them integrates nothing but announces new data.
        QSignalSpy data(&g, &CDataFilter::SignalSampleDataChanged);
        g.setPropertyValue("DynamicPressure", QStringLiteral("2"));
        g.setPropertyValue("RefArea", QStringLiteral("3"));
        QCOMPARE(data.count(), 2);
        // Forces and moments are divided by dynamic pressure times reference area, here 2 * 3 = 6.
        // The area itself is not scaled.
        QCOMPARE(read(3), (10 * s + 0.5 * s) / 6);
        QCOMPARE(read(25), 3.0 / 6);
        QVERIFY(sameOverTheRange());
        QCOMPARE(read(-12), 6.0);
        // The product is now 0 while the reference area is still 3. The values are read undivided
        // in that case, so no division by zero takes place.
        g.setPropertyValue("DynamicPressure", QStringLiteral("0"));
        QCOMPARE(read(3), 10 * s + 0.5 * s);
        g.setPropertyValue("DynamicPressure", QStringLiteral("1"));
        g.setPropertyValue("RefArea", QStringLiteral("1"));

        // The direction is brought to length 1 before it is used, so 2, 0, 0 reads the same as the
        // x axis.
        g.setPropertyValue("ProjectDirection0", QStringLiteral("2, 0, 0"));
        QCOMPARE(read(3), 10 * s + 0.5 * s);
        QCOMPARE(read(23), 3.0);
        // A direction without length cannot be normalized. The six ids projected on it read 0, and
        // the ids of the other directions are not affected.
        g.setPropertyValue("ProjectDirection0", QStringLiteral("0, 0, 0"));
        for (qint64 id : {3, 7, 11, 23, 27, 31})
            QCOMPARE(read(id), 0.0);
        QCOMPARE(read(4), 20 * s + 0.25 * s);
        // The length of 0, 3, 4 is 5. With the pressure forces 50 and 75 this gives (150 + 300) /
        // 5 = 90.
        g.setPropertyValue("ProjectDirection0", QStringLiteral("0, 3, 4"));
        QCOMPARE(read(7), (3 * 20 * s + 4 * 30 * s) / 5);
        QVERIFY(sameOverTheRange());
        g.setPropertyValue("ProjectDirection0", QString());

        // The static pressure acts on the stored area vector 1, 2, 3 and on the area moment, so no
        // new integration is needed. The drag force becomes 26.25 - 2 = 24.25 and the first moment
        // 3 - 1 = 2. Viscous parts are left alone.
        g.setPropertyValue("StaticPressure", QStringLiteral("-2"));
        QCOMPARE(read(3), 10 * s + 0.5 * s - 2 * 1);
        QCOMPARE(read(8), 20 * s - 2 * 2);
        QCOMPARE(read(13), 0.125 * s);
        QCOMPARE(read(23), 3.0 - 2 * 0.5);
        QCOMPARE(read(33), -3.0);
        QVERIFY(sameOverTheRange());
        g.setPropertyValue("StaticPressure", QString());
        // Still at the four calls from the beginning, after all the edits of reference values,
        // directions and static pressure.
        QCOMPARE(calls({a, b}, true), 4);

        // The pivot integrates everything again, also when it was picked.
        g.setPropertyValue("PivotPoint", QStringLiteral("1, 1, 1"));
        QCOMPARE(calls({a, b}, true), 8);
        // The pivot is subtracted from both parts: (4 - 1) + (-1 - 1) = 1. Since it enters the
        // integration itself, the cached records cannot be corrected on reading.
        QCOMPARE(read(23), 1.0);
        QVector<IMouseClickReceiver*> receivers;
        connect(&g, &CDataFilter::SignalMouseClickReceiver, this,
                [&receivers](IMouseClickReceiver* r) { receivers.append(r); });
        g.modifyProperty("PivotPoint");
        // The button does not change the pivot yet. The filter announces itself as the receiver of
        // the next click, and the click delivered below sets the value.
        QCOMPARE(receivers, (QVector<IMouseClickReceiver*>{&g}));
        g.handleMouseClick(DVector3D(1.5, -2, 0.25), IVector3D(1, 1, 1));
        QCOMPARE(value(g, "PivotPoint"), QString("1.5,-2,0.25"));
        QCOMPARE(calls({a, b}, true), 12);
        QCOMPARE(a->m_lastPivot, DVector3D(1.5, -2, 0.25));
        // With the pivot's y at -2 the pressure moment is 5 + 2 = 7 and the viscous one -2 + 2 =
        // 0.
        QCOMPARE(read(24), 7.0);

        // The same coordinates integrate nothing.
        g.setForceDataIdList(coordinates);
        QCOMPARE(calls({a, b}, true), 12);
        g.setForceDataIdList(variables({"P"}));
        QCOMPARE(calls({a, b}, true), 16);
        QCOMPARE(a->m_lastForceArguments, (Ids{m_variables["P"], -1, -1, -1, -1, -1}));
        QCOMPARE(value(g, "U"), QString());
    }

    void noItems()
    {
        CForceIntegrationDataFilter g(m_nSimulation, kView, false);
        QCOMPARE(g.getSampleCount(), 0LL);
        // Without items there is no sample 0, so even ids that the filter knows give the no-data
        // value. A range that reaches past the end gives an empty list and not a list of no-data
        // values.
        for (qint64 id : {3LL, -12LL, -16LL, -10LL})
            QCOMPARE(g.getSampleData(0, id), kNoData);
        QCOMPARE(g.getSampleData(3, QPoint(0, 10), false), Codes());
    }

    // ---- Byte form ------------------------------------------------------------

    void bytesRoundTrip_data()
    {
        QTest::addColumn<bool>("force");
        QTest::newRow("flux") << false;
        QTest::newRow("force integration") << true;
    }

    void bytesRoundTrip()
    {
        QFETCH(bool, force);
        CLoadSurface *a = surface(1), *b = surface(2);
        const QStringList names = force ? QStringList{"P", "U", "V", "W", "T", "S"} : QStringList{"S", "U", "V", "W"};
        // Both filters are handled through their common base, so the same steps run for each. The
        // caller takes over the new object.
        const auto make = [&]() -> CSubjectDataFilter* {
            if (force)
                return new CForceIntegrationDataFilter(m_nSimulation, kView, false);
            return new CFluxDataFilter(m_nSimulation, kView, false);
        };
        const auto setCoordinates = [&](CSubjectDataFilter* f, const Ids& ids) {
            if (force)
                static_cast<CForceIntegrationDataFilter*>(f)->setForceDataIdList(ids);
            else
                static_cast<CFluxDataFilter*>(f)->setFluxDataIdList(ids);
        };
        std::unique_ptr<CSubjectDataFilter> f(make());
        setCoordinates(f.get(), variables(names));
        // The items are set in the reverse order of their creation, so a loader that sorted them
        // or collected them from the registry would be noticed.
        f->setSubjectIdList({b->getId(), a->getId()});
        f->setRangeFilter(Ids{DataId::Area, DataId::Subject}, QVector<QPointF>{QPointF(0, 5), QPointF(-1, 99)});
        const QByteArray bytes = f->saveToByteArray();
        // The filter is gone before the variables are cleared and made again, so the bytes alone
        // carry its state into the second half.
        f.reset();

        // The layout: base bytes, coordinates, the range ids again, items.
        {
            QDataStream in(bytes);
            QByteArray base, subjects;
            // Starts at a value that no sound count has, as the ids below start at -2, so a read
            // that failed would not pass as a result.
            qint64 count = -1;
            in >> base >> count;
            QCOMPARE(count, qint64(names.size()));
            for (qint64 n = 0; n < count; ++n) {
                QByteArray coordinate;
                in >> coordinate;
                // The coordinate is a nested byte array that begins with the variable's id. What
                // follows in it is not checked here.
                QDataStream c(coordinate);
                qint64 id = -2;
                c >> id;
                QCOMPARE(id, m_variables.value(names.at(int(n))));
            }
            Ids ranges;
            in >> ranges >> subjects;
            QCOMPARE(ranges, (Ids{DataId::Area, DataId::Subject}));
            QCOMPARE(in.status(), QDataStream::Ok);
            QVERIFY(in.atEnd());
            QByteArray pair;
            QDataStream p(&pair, QIODevice::WriteOnly);
            p << ranges;
            // The streamed list starts with a 4-byte count. Dropping it leaves the 16 bytes of the
            // two ids, which have to occur in the base bytes too, since the ranges are stored in
            // both places.
            QVERIFY(base.contains(pair.mid(4)));
        }

        // The variables made again in another order get other ids; loading
        // finds them by identification.
        VariableManager()->clearSimulationVariables(m_nSimulation);
        const QMap<QString, qint64> old = m_variables;
        QStringList reversed = QStringList{"S", "U", "V", "W", "P", "T"};
        std::reverse(reversed.begin(), reversed.end());
        for (const QString& name : reversed)
            variable(name);
        // Makes sure the set-up does its work: with unchanged ids the loading below would succeed
        // without any search by identification.
        QVERIFY(m_variables["S"] != old["S"]);
        std::unique_ptr<CSubjectDataFilter> g(make());
        QSignalSpy data(g.get(), &CDataFilter::SignalSampleDataChanged);
        QVERIFY(g->loadFromByteArray(bytes, 1.7));
        QCOMPARE(g->getCoordinateIdList(), variables(names));
        QCOMPARE(g->getSubjectIdList(), (Ids{b->getId(), a->getId()}));
        QCOMPARE(g->getRangeFilterIdList(), (Ids{DataId::Area, DataId::Subject}));
        QCOMPARE(value(*g, force ? "Pressure" : "Scalar"), names.first());
        // Coordinates, items and ranges are restored together and announced once, so listeners do
        // not see a half-loaded filter.
        QCOMPARE(data.count(), 1);
        QCOMPARE(g->getSampleCount(), 2LL);
        QCOMPARE(g->getVisibleSampleList(), (Ids{0, 1}));

        // Every prefix is refused and changes nothing.
        std::unique_ptr<CSubjectDataFilter> h(make());
        // The filter gets other coordinates and items than the stored ones, so a load that applied
        // a part before refusing would change its bytes.
        setCoordinates(h.get(), variables({"U"}));
        h->setSubjectIdList({a->getId()});
        const QByteArray before = h->saveToByteArray();
        // The base's own reader answers for cuts inside its bytes: those are
        // sampled, every cut after them is tried.
        QByteArray base;
        {
            QDataStream in(bytes);
            in >> base;
        }
        // QDataStream writes a byte array as a 4-byte length followed by its bytes, so the base
        // part ends here.
        const int baseEnd = 4 + base.size();
        for (int n = 0; n < bytes.size(); n += n < baseEnd - 8 ? 97 : 1) {
            QVERIFY2(!h->loadFromByteArray(bytes.left(n), 1.7), qPrintable(QString::number(n)));
            QCOMPARE(h->saveToByteArray(), before);
        }
        // Huge counts: of coordinates, of range ids; and range ids that do
        // not match the base's.
        const auto form = [&](qint64 count, quint32 rangeCount, int rangesWritten) {
            QByteArray b2;
            QDataStream out(&b2, QIODevice::WriteOnly);
            out << base << count;
            for (int n = 0; n < names.size(); ++n)
                out << QByteArray();
            out << rangeCount;
            for (int n = 0; n < rangesWritten; ++n)
                out << qint64(DataId::Area);
            out << QByteArray();
            return b2;
        };
        // This form has to load, so that the refusals below can be put down to the changed count
        // alone. It replaces the filter's settings, which is why a new filter is set up
        // afterwards.
        QVERIFY(h->loadFromByteArray(form(names.size(), 2, 2), 1.7)); // the sound form
        h.reset(make());
        setCoordinates(h.get(), variables({"U"}));
        h->setSubjectIdList({a->getId()});
        const QByteArray fresh = h->saveToByteArray();
        // In the last two forms the count agrees with the ids written, 1 and 3. They are refused
        // because the base bytes hold two ranges.
        for (const QByteArray& bad : {form(kHuge, 2, 2), form(-1, 2, 2), form(names.size(), 0xffffffffu, 2),
                                      form(names.size(), 1, 1), form(names.size(), 3, 3)}) {
            QVERIFY(!h->loadFromByteArray(bad, 1.7));
            QCOMPARE(h->saveToByteArray(), fresh);
        }
    }
};

} // namespace tst_loadfilters
using tst_loadfilters::TestLoadFilters;

// The filters hand icons to the coordinate dialog, so these tests run with the full main, which
// creates a gui application where the guiless one does not.
QTEST_MAIN(TestLoadFilters)
#include "tst_loadfilters.moc"
