// The force distribution filter over stand-in surfaces that answer one
// record per segment from the arguments they were given: the segment ends
// (box ends, equal, empty, damaged), the axis and plane range handed to the
// surfaces, the summed or individual samples with their centroids and time
// levels, the values of the load ids (projection, length, static pressure,
// area), the property edits and what each recomputes, picks, the force
// coordinates, the segment display's intersectors and colour, and the byte
// form with every prefix refused.
#include "core/dvector3d.h"
#include "simulation/filters/datafilter.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "simulation/simulationmanager.h"
#include "support/namedsimulation.h"
#include "support/standinregistry.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QSignalSpy>
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

namespace tst_forcedistribution {

namespace
{
using Ids = QVector<qint64>;
// Surfaces, filters and the simulation are all made under this one view id.
constexpr qint64 kView = 4;
// getSampleData answers this for a sample index past the end and for a data id it has no value
// for. It is a whole number that a double holds exactly, so QCOMPARE can match it.
constexpr double kNoData = 999999.0;

// A surface whose segment records follow from its weight, the segment
// index and the time code, so that a wrong slot, level or sum shows; it
// keeps the arguments of its last integration.
class CSegmentSurface : public CStandInSelectable
{
public:
    // The id comes from the registry's running counter, so two surfaces in one test differ in id
    // even when weight and box are equal.
    CSegmentSurface(CStandInRegistry* registry, qint64 simulationId, double weight, DVector3D low, DVector3D high)
        : CStandInSelectable(registry, simulationId, kView, 1, registry->m_nextId++), m_weight(weight), m_low(low),
          m_high(high)
    {
    }
    bool getCanIntegrateForce() const override { return true; }
    // The box stands in for ends left at 999999: with the default box, a Y line runs from (0, -2,
    // 0) to (0, 3, 0).
    DVector3D getXYZMinimum() const override { return m_low; }
    DVector3D getXYZMaximum() const override { return m_high; }

    // The count received is the number of planes, one more than the segments. The loop takes its
    // length from the list that createList returns, so it makes no assumption of its own about
    // that difference.
    QVector<SForceSegment> integrateForce(DVector3D direction, QPointF breakpoints, qint64 count, DVector3D pivot,
                                          qint64 pressureId, qint64, qint64, qint64, qint64, qint64,
                                          double timeCode) override
    {
        // Counted on every entry, so a test can take the number before an edit and tell afterwards
        // whether the edit integrated again or used the records already held.
        ++m_calls;
        m_direction = direction;
        m_breakpoints = breakpoints;
        m_count = count;
        m_pivot = pivot;
        m_pressureId = pressureId;
        QVector<SForceSegment> records = SForceSegment::createList(count, getId());
        for (int j = 0; j < records.size(); ++j) {
            SForceSegment& r = records[j];
            // Every second segment of a surface with m_gaps is empty.
            if (m_gaps && j % 2 == 1)
                continue;
            // Weights 1 and 3 over two segments give 1, 2 and 3, 6, four different values, so a
            // swapped surface or segment is noticed.
            const double w = m_weight * (j + 1);
            r[SForceSegment::AREA_VECTOR + 2] = w;
            // The pressure force is (3w, 4w, 0), whose length is exactly 5w, which lets a test
            // compare the length without a tolerance.
            r[SForceSegment::PRESSURE_FORCE] = 3 * w;
            r[SForceSegment::PRESSURE_FORCE + 1] = 4 * w;
            // This component depends on the pivot, as a moment must; with w = 1 and the pivot at
            // the origin it is 1.
            r[SForceSegment::PRESSURE_MOMENT + 2] = w - pivot.x;
            r[SForceSegment::VISCOUS_FORCE + 1] = 0.5 * w;
            r[SForceSegment::VISCOUS_MOMENT] = -w;
            r[SForceSegment::CENTROID] = m_weight + j;
            // The centroid's Y carries the time code the surface was asked for, so reading
            // DataId::Y from a sample tells which level its record was integrated at.
            r[SForceSegment::CENTROID + 1] = timeCode;
            r[SForceSegment::CENTROID + 2] = 2 * m_weight;
            r[SForceSegment::AREA] = w;
            // A time no test expects: timeLevelsFollowEachOther wants 1.5 for the second level, so
            // a filter passing this -1 through as the physical time would fail.
            r[SForceSegment::TIME] = -1;
        }
        return records;
    }

    double m_weight;
    DVector3D m_low, m_high;
    // Must be set before the filter integrates, since the filter keeps the records it got and
    // changing this flag does not make it ask again.
    bool m_gaps = false;
    int m_calls = 0;
    DVector3D m_direction;
    QPointF m_breakpoints;
    qint64 m_count = 0;
    DVector3D m_pivot;
    // Starts at -2 because -1 is itself used as an id for "no variable" in the force coordinates;
    // a surface never asked can thus be told from one asked without a pressure.
    qint64 m_pressureId = -2;
};

// Reads a property as the text a user would see, so the tests using it also fix the number format,
// such as "1.5,2.25,-3" for a point.
QString value(const CDataFilter& f, const char* key)
{
    return f.getPropertyValueString(QString::fromLatin1(key), QString());
}

// The tolerance is absolute up to 1 and relative to b above it: for b = 2.5 it is 2.5e-12. A NaN
// on either side makes the comparison false, so it fails the test.
bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b));
}
} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so no registry,
// simulation or variable is shared between rows. Tests build surfaces first, then a filter over
// their ids, then edit properties and compare samples and call counts.
class TestForceDistribution : public QObject
{
    Q_OBJECT

    std::unique_ptr<CStandInRegistry> m_registry;
    // Made in init and handed to the simulation manager; no code in this class deletes it. It is
    // replaced for each test, so it must not be kept across tests.
    CNamedSimulation* m_pDocument = nullptr;
    qint64 m_nSimulation = -1;
    // Variable ids by name, for the force coordinates; refilled in init because the ids belong to
    // that test's simulation.
    QMap<QString, qint64> m_variables;

    // The surface is put in the registry before it is returned, so its id can be looked up as soon
    // as a filter receives it. Tests keep the raw pointer to read the recorded arguments and do
    // not delete it.
    CSegmentSurface* surface(double weight, DVector3D low = DVector3D(0, -2, 0), DVector3D high = DVector3D(1, 3, 1))
    {
        auto* s = new CSegmentSurface(m_registry.get(), m_nSimulation, weight, low, high);
        m_registry->m_selectables.append(s);
        return s;
    }
    // A filter over the surfaces with the line (0,0,0)-(1,0,0) in N segments.
    std::unique_ptr<CForceDistributionDataFilter> lineFilter(const QVector<CSegmentSurface*>& surfaces, int n)
    {
        // The order matters. Direction 3 (custom) comes before the two points, because a change of
        // direction replaces both requested ends. The subjects come after the points, so the
        // surfaces are first asked with the finished line and segment count.
        auto f = std::make_unique<CForceDistributionDataFilter>(m_nSimulation, kView, false);
        f->setPropertyValue(QStringLiteral("SegmentCount"), qint64(n));
        f->setPropertyValue(QStringLiteral("DistributionDirection"), qint64(3));
        f->setPropertyValue(QStringLiteral("SegmentStart"), QStringLiteral("0, 0, 0"));
        f->setPropertyValue(QStringLiteral("SegmentEnd"), QStringLiteral("1, 0, 0"));
        Ids ids;
        for (CSegmentSurface* s : surfaces)
            ids.append(s->getId());
        f->setSubjectIdList(ids);
        f->setPropertyValue(QStringLiteral("IsVisible"), true);
        return f;
    }
    // Sums over the surfaces, so one number shows whether an edit made even one of them integrate.
    static int calls(const QVector<CSegmentSurface*>& surfaces)
    {
        int n = 0;
        for (const CSegmentSurface* s : surfaces)
            n += s->m_calls;
        return n;
    }

private slots:
    void init()
    {
        // The registry is installed before the simulation, variables, surfaces and filters are
        // made, as these may look objects up in it.
        m_registry = std::make_unique<CStandInRegistry>();
        ISelectableRegistry::install(m_registry.get());
        m_pDocument = new CNamedSimulation;
        m_pDocument->setName(QStringLiteral("Distribution"));
        m_nSimulation = SimulationManager()->addSimulation(m_pDocument, kView);
        m_variables.clear();
        // Six variables, the number forceCoordinates expects as candidates. Only their ids are
        // kept here; cleanup drops the variables through the manager.
        for (const char* name : {"P", "U", "V", "W", "T", "F"}) {
            auto* v = new IVariable(m_nSimulation, true);
            v->setName(QString::fromLatin1(name));
            v->setIsUserDefined(false);
            v->setPosition(1);
            m_variables.insert(QString::fromLatin1(name), v->getId());
        }
    }

    // Undoes init from the dependent objects down: filters first, since a filter being destroyed
    // takes its display out of the registry, then variables, then views. The simulation ids are
    // read before the views go.
    void cleanup()
    {
        DataFilterManager()->clearDataFilters();
        for (qint64 id : SimulationManager()->getSimulationIdList())
            VariableManager()->clearSimulationVariables(id);
        CTestSimulation::removeAllViews();
        // The installed pointer is cleared before the registry is destroyed, so nothing can reach
        // it through the interface once it is gone.
        ISelectableRegistry::install(nullptr);
        m_registry.reset();
    }

    // ---- Segments -------------------------------------------------------------

    void theLineRunsFromTheEndPlane()
    {
        CSegmentSurface* a = surface(1);
        auto f = lineFilter({a}, 4);
        QVERIFY(f->getSegmentsValid());
        QCOMPARE(f->getPlaneNormal(), DVector3D(1, 0, 0));
        // Planes n·x + r = 0 from the end (r = -1) to the start (r = 0).
        QCOMPARE(f->getPlaneRange(), QPointF(-1, 0));
        QCOMPARE(a->m_direction, DVector3D(1, 0, 0));
        QCOMPARE(a->m_breakpoints, QPointF(-1, 0));
        // Four segments lie between five planes, and the surface is asked for the planes.
        QCOMPARE(a->m_count, 5LL);
        QCOMPARE(f->getSampleCount(), 4LL);
        for (qint64 s = 0; s < 4; ++s) {
            QCOMPARE(f->getSampleData(s, DataId::SegmentIndex), double(s));
            QCOMPARE(f->getSampleData(s, DataId::Area), double(s + 1));
        }
        // Samples run from 0 to 3, so index 4 is the first one past the end.
        QCOMPARE(f->getSampleData(4, DataId::Area), kNoData);
        // A summed sample may join several surfaces, so it names no single subject, even when, as
        // here, there is just one.
        QCOMPARE(f->getSampleData(0, DataId::Subject), kNoData);
        QCOMPARE(f->getSampleData(qint64(0), qint64(2)), kNoData);
    }

    void endsFromTheBoxAndInvalidEnds_data()
    {
        QTest::addColumn<DVector3D>("start");
        QTest::addColumn<DVector3D>("end");
        QTest::addColumn<bool>("withSurface");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<DVector3D>("actualStart");
        QTest::addColumn<DVector3D>("actualEnd");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // 999999 on the chosen axis asks for the box: the start takes the low side, -2, and the
        // end the high side, 3. Without a surface there is no box, so the same ends are invalid in
        // the next row.
        QTest::newRow("Y from the box") << DVector3D(0, 999999, 0) << DVector3D(0, 999999, 0) << true << true
                                        << DVector3D(0, -2, 0) << DVector3D(0, 3, 0);
        QTest::newRow("Y without surfaces") << DVector3D(0, 999999, 0) << DVector3D(0, 999999, 0) << false << false
                                            << DVector3D() << DVector3D();
        QTest::newRow("equal ends") << DVector3D(1, 2, 3) << DVector3D(1, 2, 3) << true << false << DVector3D()
                                    << DVector3D();
        QTest::newRow("NaN end") << DVector3D(0, 0, 0) << DVector3D(nan, 0, 0) << true << false << DVector3D()
                                 << DVector3D();
        QTest::newRow("infinite start") << DVector3D(-HUGE_VAL, 0, 0) << DVector3D(1, 0, 0) << true << false
                                        << DVector3D() << DVector3D();
    }
    void endsFromTheBoxAndInvalidEnds()
    {
        QFETCH(DVector3D, start);
        QFETCH(DVector3D, end);
        QFETCH(bool, withSurface);
        QFETCH(bool, valid);
        CSegmentSurface* a = surface(1);
        CForceDistributionDataFilter f(m_nSimulation, kView, false);
        if (withSurface)
            f.setSubjectIdList({a->getId()});
        // Taken after the subjects are set, because setting them may already integrate; the
        // invalid rows then require that nothing was added.
        const int before = a->m_calls;
        // The ends as a stored filter brings them.
        CForceDistributionDataFilter source(m_nSimulation, kView, false);
        QByteArray bytes = source.saveToByteArray();
        QDataStream patch(&bytes, QIODevice::WriteOnly);
        // Start and end are the last six doubles of the byte form, 6 × 8 = 48 bytes. Opening the
        // buffer write-only keeps its content, so only these are overwritten. A field saved after
        // the ends, or a change in their precision, would make this patch hit the wrong bytes.
        patch.device()->seek(bytes.size() - 48);
        patch << start.x << start.y << start.z << end.x << end.y << end.z;
        QVERIFY(f.loadFromByteArray(bytes, 1.0));
        QCOMPARE(f.getRequestedSegmentStart(), start);
        QCOMPARE(f.getSegmentsValid(), valid);
        if (valid) {
            QFETCH(DVector3D, actualStart);
            QFETCH(DVector3D, actualEnd);
            QCOMPARE(f.getActualSegmentStart(), actualStart);
            QCOMPARE(f.getActualSegmentEnd(), actualEnd);
            // Five is the segment count a new filter starts with, and the patch leaves it alone.
            QCOMPARE(f.getSampleCount(), 5LL);
        } else {
            QCOMPARE(f.getSampleCount(), 0LL);
            // With invalid ends the filter still answers a usable normal and range, (1, 0, 0) and
            // 0 to 1, rather than NaN from scaling a zero or infinite vector.
            QCOMPARE(f.getPlaneNormal(), DVector3D(1, 0, 0));
            QCOMPARE(f.getPlaneRange(), QPointF(0, 1));
            QVERIFY(f.getSegmentXYZList().isEmpty());
            QCOMPARE(a->m_calls, before);
            QCOMPARE(f.getSampleData(0, DataId::Area), kNoData);
        }
    }

    void segmentCountsAreReadWithinTheSpinBox_data()
    {
        // Counts are held to 1 through 300: 0 and -5 become 1, and 100000 becomes 300, for which
        // the surface is asked for 301 planes.
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<qint64>("read");
        QTest::newRow("0") << qint64(0) << qint64(1);
        QTest::newRow("-5") << qint64(-5) << qint64(1);
        QTest::newRow("100000") << qint64(100000) << qint64(300);
        QTest::newRow("7") << qint64(7) << qint64(7);
    }
    void segmentCountsAreReadWithinTheSpinBox()
    {
        QFETCH(qint64, stored);
        QFETCH(qint64, read);
        CSegmentSurface* a = surface(1);
        // Starts at 5, a count no row ends with, so every row is a real change and reaches the
        // surface.
        auto f = lineFilter({a}, 5);
        f->setPropertyValue(QStringLiteral("SegmentCount"), stored);
        QCOMPARE(f->getSegmentCount(), read);
        QCOMPARE(a->m_count, read + 1);
        QCOMPARE(f->getSampleCount(), read);
        QCOMPARE(f->getPlaneIntersectorCount(), int(read + 1));
    }

    // ---- Samples --------------------------------------------------------------

    void individuallyOrSummed()
    {
        CSegmentSurface *a = surface(1), *b = surface(3);
        auto f = lineFilter({a, b}, 2);
        // Summed: areas (1 + 3, 2 + 6), centroids weighted by area.
        QCOMPARE(f->getSampleCount(), 2LL);
        QCOMPARE(f->getSampleData(0, DataId::Area), 4.0);
        QCOMPARE(f->getSampleData(1, DataId::Area), 8.0);
        // Weighting gives (1·1 + 3·3) / 4 = 2.5, where a plain mean of 1 and 3 would give 2, so a
        // missing weight shows.
        QVERIFY(near(f->getSampleData(0, DataId::X), (1 * 1 + 3 * 3) / 4.0));
        QVERIFY(near(f->getSampleData(1, DataId::X), (2 * 2 + 6 * 4) / 8.0));
        QVERIFY(near(f->getSampleData(1, DataId::Z), (2 * 2 + 6 * 6) / 8.0));

        const int before = calls({a, b});
        f->setPropertyValue(QStringLiteral("EvaluateIndividually"), true);
        // Both ways of reading come from the same records kept per surface, so switching must not
        // ask the surfaces again.
        QCOMPARE(calls({a, b}), before);
        QCOMPARE(f->getSampleCount(), 4LL);
        // Individual samples go surface by surface, with the segments running inside each: sample
        // 3 is segment 1 of the second surface, whose area is 3 · 2 = 6 and centroid X is 3 + 1 =
        // 4.
        const double areas[] = {1, 2, 3, 6};
        const double segments[] = {0, 1, 0, 1};
        for (int s = 0; s < 4; ++s) {
            QCOMPARE(f->getSampleData(s, DataId::Area), areas[s]);
            QCOMPARE(f->getSampleData(s, DataId::SegmentIndex), segments[s]);
        }
        QCOMPARE(f->getSampleData(3, DataId::X), 4.0);
    }

    void timeLevelsFollowEachOther()
    {
        // Two levels, at time 0.5 with step 10 and time 1.5 with step 20. Time indices count from
        // 1, so index 2 is the level at 1.5.
        for (int t = 0; t < 2; ++t)
            m_pDocument->addTimeCode(0.5 + t, 10 * (t + 1));
        CSegmentSurface* a = surface(1);
        auto f = lineFilter({a}, 3);
        // Binding to the current time is switched off so that the index range takes effect; the
        // time ids then lead the list of data ids.
        f->setPropertyValue(QStringLiteral("BindToCurrentTime"), false);
        f->setPropertyValue(QStringLiteral("TimeIndexMin"), qint64(1));
        f->setPropertyValue(QStringLiteral("TimeIndexMax"), qint64(2));
        QCOMPARE(f->getDataIdList().mid(0, 4), (Ids{DataId::TimeIndex, DataId::TimeStep, DataId::PhysicalTime, 1}));
        QCOMPARE(f->getSampleCount(), 6LL);
        // Sample P + 1 is the second of the second level.
        QCOMPARE(f->getSampleData(4, DataId::PhysicalTime), 1.5);
        QCOMPARE(f->getSampleData(4, DataId::SegmentIndex), 1.0);
        QCOMPARE(f->getSampleData(4, DataId::Area), 2.0);
        // Y holds the time code passed to the surface, so this shows that the second level was
        // integrated at its own time and not merely labelled with it.
        QCOMPARE(f->getSampleData(4, DataId::Y), 1.5);
        QCOMPARE(f->getSampleData(4, DataId::TimeIndex), 2.0);
        // The levels cached stay: narrowing integrates nothing.
        const int before = a->m_calls;
        f->setPropertyValue(QStringLiteral("TimeIndexMin"), qint64(2));
        QCOMPARE(a->m_calls, before);
        QCOMPARE(f->getSampleCount(), 3LL);
    }

    void emptySegmentsAreHiddenByTheAreaFilter()
    {
        CSegmentSurface* a = surface(1);
        a->m_gaps = true;
        auto f = lineFilter({a}, 4);
        QCOMPARE(f->getSampleCount(), 4LL);
        QCOMPARE(f->getSampleData(1, DataId::Area), 0.0);
        // An empty segment has no area to divide the weighted centroid by; the answer is 0, not
        // NaN.
        QCOMPARE(f->getSampleData(1, DataId::X), 0.0);
        QCOMPARE(f->getSampleData(1, DataId::Z), 0.0);
        f->setPropertyValue(QStringLiteral("NormalizeByArea"), true);
        // Dividing by a zero area must give 0 as well.
        QCOMPARE(f->getSampleData(qint64(1), qint64(3)), 0.0);
        // Segments 1 and 3 have area 0 and fall below the lower bound of the default area range,
        // 1e-20. They are still counted as samples and only leave the visible list.
        QCOMPARE(f->getVisibleSampleList(), (Ids{0, 2}));
    }

    // ---- Values ---------------------------------------------------------------

    void loadValues()
    {
        CSegmentSurface* a = surface(1);
        auto f = lineFilter({a}, 1);
        // Segment 0: w = 1, t = 0: pressure (3, 4, 0), viscous (0, 0.5, 0),
        // area vector (0, 0, 1); pressure moment (0, 0, 1), viscous (-1, 0, 0).
        QSignalSpy changed(f.get(), &CDataFilter::SignalSampleDataChanged);
        const int before = a->m_calls;
        // The total is (3, 4, 0) + (0, 0.5, 0) = (3, 4.5, 0), and the starting direction is X.
        QCOMPARE(f->getSampleData(qint64(0), qint64(3)), 3.0);                       // total · x
        QVERIFY(near(f->getSampleData(qint64(0), qint64(4)), std::sqrt(9 + 4.5 * 4.5)));
        QCOMPARE(f->getSampleData(qint64(0), qint64(5)), f->getSampleData(qint64(0), qint64(3)));
        QCOMPARE(f->getSampleData(qint64(0), qint64(6)), f->getSampleData(qint64(0), qint64(4)));
        QCOMPARE(f->getSampleData(qint64(0), qint64(8)), 5.0);                       // |pressure|
        QCOMPARE(f->getSampleData(qint64(0), qint64(12)), 0.5);                      // |viscous|
        QCOMPARE(f->getSampleData(qint64(0), qint64(23)), -1.0);                     // total moment · x
        QCOMPARE(f->getSampleData(qint64(0), qint64(28)), 1.0);
        f->setPropertyValue(QStringLiteral("ProjectDirection"), QStringLiteral("0, 2, 0"));
        // The direction is scaled to length 1 first: (0, 2, 0) gives 4.5, where the raw vector
        // would give 9.
        QCOMPARE(f->getSampleData(qint64(0), qint64(3)), 4.5);
        QCOMPARE(f->getSampleData(qint64(0), qint64(11)), 0.5);
        f->setPropertyValue(QStringLiteral("ProjectDirection"), QStringLiteral("nan, 1, 0"));
        // A direction with a NaN falls back to X, hence 3 again.
        QCOMPARE(f->getSampleData(qint64(0), qint64(3)), 3.0);
        f->setPropertyValue(QStringLiteral("ProjectDirection"), QStringLiteral("0, 0, 0"));
        // A zero direction cannot be scaled, and the projection is 0. The length on the next line
        // does not use the direction and stays the same.
        QCOMPARE(f->getSampleData(qint64(0), qint64(3)), 0.0);
        QCOMPARE(f->getSampleData(qint64(0), qint64(4)), std::sqrt(9 + 4.5 * 4.5));
        // p0 shifts pressure and total by p0 · area vector, not viscous.
        f->setPropertyValue(QStringLiteral("ProjectDirection"), QStringLiteral("0, 0, 1"));
        f->setPropertyValue(QStringLiteral("StaticPressure"), 2.0);
        QCOMPARE(f->getSampleData(qint64(0), qint64(3)), 2.0);
        QCOMPARE(f->getSampleData(qint64(0), qint64(7)), 2.0);
        QCOMPARE(f->getSampleData(qint64(0), qint64(11)), 0.0);
        QCOMPARE(f->getSampleData(qint64(0), qint64(23)), 1.0);
        f->setPropertyValue(QStringLiteral("NormalizeByArea"), true);
        // One signal for each of the six edits since the spy was made: four directions, the static
        // pressure and the normalizing. None of them asks the surface again, as all work on the
        // records held.
        QCOMPARE(changed.count(), 6);
        QCOMPARE(a->m_calls, before);
        // The range -1 to 5 is cut to the samples that exist, here one. An id without data gives
        // an empty list instead of no-data values.
        QCOMPARE(f->getSampleData(DataId::Area, QPoint(-1, 5), false), QVector<double>{1.0});
        QCOMPARE(f->getSampleData(2, QPoint(0, 0), false), QVector<double>());
    }

    // ---- Properties -------------------------------------------------------------

    void startUpProperties()
    {
        CForceDistributionDataFilter f(m_nSimulation, kView, false);
        // Direction 1 is Y, so only the Y pair of ends is shown; the other axes and the custom
        // points are hidden until the direction changes.
        const QStringList shown = {"SegmentYStart", "SegmentYEnd", "SegmentCount", "DistributionDirection",
                                   "PivotPoint", "ProjectDirection", "StaticPressure", "NormalizeByArea"};
        const QStringList hidden = {"SegmentXStart", "SegmentXEnd", "SegmentZStart", "SegmentZEnd", "SegmentStart",
                                    "SegmentEnd", "EvaluateIndividually", "TimeIndexMin", "TimeIndexMax"};
        for (const QString& key : shown)
            QVERIFY2(f.getDataProperty(key).getIsVisible(), qPrintable(key));
        for (const QString& key : hidden)
            QVERIFY2(!f.getDataProperty(key).getIsVisible(), qPrintable(key));
        QCOMPARE(value(f, "SegmentCount"), QString("5"));
        QCOMPARE(value(f, "DistributionDirection"), QString("1"));
        QCOMPARE(f.getRequestedSegmentStart(), DVector3D(0, 999999, 0));
        QCOMPARE(f.getRangeFilterIdList(), Ids{DataId::Area});
        QCOMPARE(f.getRangeFilterList(), QVector<QPointF>{QPointF(1e-20, DBL_MAX)});
    }

    void directionAndPointEdits()
    {
        CSegmentSurface* a = surface(1);
        CForceDistributionDataFilter f(m_nSimulation, kView, false);
        f.setSubjectIdList({a->getId()});
        // Made after the subjects are set, so the count of 1 below belongs to the change of
        // direction alone, though it replaces both ends.
        QSignalSpy samples(&f, &CDataFilter::SignalSampleDataChanged);
        // Y to X: both ends (999999, 0, 0), resampled.
        f.setPropertyValue(QStringLiteral("DistributionDirection"), qint64(0));
        QCOMPARE(f.getRequestedSegmentStart(), DVector3D(999999, 0, 0));
        QCOMPARE(f.getRequestedSegmentEnd(), DVector3D(999999, 0, 0));
        QCOMPARE(f.getActualSegmentEnd(), DVector3D(1, 0, 0));
        QVERIFY(f.getDataProperty("SegmentXStart").getIsVisible());
        QVERIFY(!f.getDataProperty("SegmentYStart").getIsVisible());
        QCOMPARE(samples.count(), 1);

        // Custom: three forms of a point; two numbers change nothing.
        f.setPropertyValue(QStringLiteral("DistributionDirection"), qint64(3));
        QCOMPARE(f.getRequestedSegmentStart(), DVector3D(0, 0, 0));
        for (const char* text : {"1 2 3", "1,2,3", "1, 2, 3"}) {
            // The text is emptied between the forms, as otherwise the second and third would name
            // the point already set and prove nothing.
            f.setPropertyValue(QStringLiteral("SegmentStart"), QString());
            f.setPropertyValue(QStringLiteral("SegmentStart"), QString::fromLatin1(text));
            QCOMPARE(f.getRequestedSegmentStart(), DVector3D(1, 2, 3));
        }
        const int count = samples.count();
        QSignalSpy parameters(&f, &CDataFilter::SignalPropertyParameterChanged);
        f.setPropertyValue(QStringLiteral("SegmentStart"), QStringLiteral("4, 5"));
        QCOMPARE(f.getRequestedSegmentStart(), DVector3D(1, 2, 3));
        QCOMPARE(samples.count(), count);
        QCOMPARE(parameters.count(), 0);

        // Both custom texts empty: a zero-length segment, no samples.
        f.setPropertyValue(QStringLiteral("SegmentStart"), QString());
        f.setPropertyValue(QStringLiteral("SegmentEnd"), QString());
        QCOMPARE(f.getRequestedSegmentEnd(), DVector3D(0, 0, 0));
        QCOMPARE(f.getSampleCount(), 0LL);

        // Y again; "2.50" over 2.5 emits nothing.
        f.setPropertyValue(QStringLiteral("DistributionDirection"), qint64(1));
        f.setPropertyValue(QStringLiteral("SegmentYEnd"), QStringLiteral("2.5"));
        QCOMPARE(f.getRequestedSegmentEnd(), DVector3D(0, 2.5, 0));
        // Only the end was given, so the start is still taken from the box: -2.
        QCOMPARE(f.getActualSegmentStart(), DVector3D(0, -2, 0));
        parameters.clear();
        const int calls = a->m_calls;
        f.setPropertyValue(QStringLiteral("SegmentYEnd"), QStringLiteral("2.50"));
        QCOMPARE(parameters.count(), 0);
        QCOMPARE(a->m_calls, calls);
        // A damaged direction, and an axis key under Custom, change nothing.
        f.setPropertyValue(QStringLiteral("DistributionDirection"), qint64(7));
        QCOMPARE(f.getRequestedSegmentEnd(), DVector3D(0, 2.5, 0));
        f.setPropertyValue(QStringLiteral("DistributionDirection"), qint64(3));
        const DVector3D custom = f.getRequestedSegmentEnd();
        f.setPropertyValue(QStringLiteral("SegmentYEnd"), QStringLiteral("9"));
        QCOMPARE(f.getRequestedSegmentEnd(), custom);
    }

    void picks()
    {
        // QSignalSpy can only record an argument whose type the meta-type system knows, so the
        // pointer is registered under the name used in the signal.
        qRegisterMetaType<IMouseClickReceiver*>("IMouseClickReceiver*");
        CForceDistributionDataFilter f(m_nSimulation, kView, false);
        QSignalSpy receiver(&f, &CDataFilter::SignalMouseClickReceiver);
        // modifyProperty starts a pick for the key, and the next click fills it in. An axis key
        // takes one coordinate of the click, here Y = 2.25, while a point key takes all three.
        f.modifyProperty(QStringLiteral("SegmentYStart"));
        QCOMPARE(receiver.count(), 1);
        f.handleMouseClick(DVector3D(1.5, 2.25, -3), IVector3D(0, 0, 0));
        QCOMPARE(value(f, "SegmentYStart"), QString("2.25"));
        QCOMPARE(f.getRequestedSegmentStart(), DVector3D(0, 2.25, 0));
        f.modifyProperty(QStringLiteral("PivotPoint"));
        f.handleMouseClick(DVector3D(1.5, 2.25, -3), IVector3D(0, 0, 0));
        QCOMPARE(value(f, "PivotPoint"), QString("1.5,2.25,-3"));
        f.modifyProperty(QStringLiteral("SegmentZEnd"));
        f.handleMouseClick(DVector3D(1.5, 2.25, -3), IVector3D(0, 0, 0));
        QCOMPARE(value(f, "SegmentZEnd"), QString("-3"));
        // Three picks with two signals each, one when the pick starts and one when the click ends
        // it.
        QCOMPARE(receiver.count(), 6);
    }

    void whichEditsIntegrateAgain_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("integrates");
        QTest::newRow("static pressure") << "StaticPressure" << "5" << false;
        QTest::newRow("project direction") << "ProjectDirection" << "0, 1, 0" << false;
        QTest::newRow("normalize") << "NormalizeByArea" << "1" << false;
        QTest::newRow("individually") << "EvaluateIndividually" << "1" << false;
        // Moments are taken about the pivot, so the records held cannot serve a new one; the edits
        // above only change how those records are read.
        QTest::newRow("pivot") << "PivotPoint" << "1, 1, 1" << true;
        QTest::newRow("count") << "SegmentCount" << "3" << true;
        QTest::newRow("start") << "SegmentStart" << "0, 0, 1" << true;
        // The same point as the "1, 0, 0" set by lineFilter, only written differently; points are
        // compared by value, so nothing is recomputed.
        QTest::newRow("same end") << "SegmentEnd" << "1,0,0" << false;
    }
    void whichEditsIntegrateAgain()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, integrates);
        CSegmentSurface* a = surface(1);
        auto f = lineFilter({a}, 4);
        const int before = a->m_calls;
        f->setPropertyValue(key, text);
        QCOMPARE(a->m_calls > before, integrates);
        if (key == QLatin1String("PivotPoint"))
            QCOMPARE(a->m_pivot, DVector3D(1, 1, 1));
    }

    void forceCoordinates()
    {
        CSegmentSurface* a = surface(1);
        auto f = lineFilter({a}, 2);
        const Ids three{m_variables["P"], m_variables["U"], m_variables["V"]};
        f->setForceDataIdList(three);
        QCOMPARE(value(*f, "Pressure"), QString("P"));
        QCOMPARE(value(*f, "V"), QString("V"));
        // A list of three leaves the last coordinate, W, without a variable, and its text is
        // empty.
        QCOMPARE(value(*f, "W"), QString());
        QCOMPARE(a->m_pressureId, three.first());
        const int before = a->m_calls;
        // Setting an equal list again is no change and must not integrate.
        f->setForceDataIdList(three);
        QCOMPARE(a->m_calls, before);
        QCOMPARE(f->getForceDataIdList(), three);
        QCOMPARE(f->getForceDataCandidateIdList().size(), 6);
    }

    // ---- Display ----------------------------------------------------------------

    void displayIntersectorsAndColour()
    {
        CSegmentSurface* a = surface(1);
        auto f = lineFilter({a}, 5);
        QCOMPARE(f->getPlaneIntersectorCount(), 6);
        auto* display = dynamic_cast<CStandInSelectable*>(m_registry->getSelectable(-1, -1, f->get3DDisplayId()));
        QVERIFY(display);
        QVERIFY(display->m_visible);
        f->setPropertyValue(QStringLiteral("SegmentCount"), qint64(3));
        QCOMPARE(f->getPlaneIntersectorCount(), 4);
        f->setPropertyValue(QStringLiteral("Color"), QColor(Qt::red));
        QCOMPARE(display->m_wireframeColor, QColor(Qt::red));
        f->setPropertyValue(QStringLiteral("IsVisible"), false);
        QVERIFY(!display->m_visible);
        // Still one point cloud after the count, colour and visibility edits: the display is
        // updated in place, not made anew.
        QCOMPARE(m_registry->m_pointCloudCount, 1);
        // The id is read before the filter is destroyed, to check afterwards that the display left
        // the registry with it.
        const qint64 id = f->get3DDisplayId();
        f.reset();
        QVERIFY(!m_registry->getSelectable(-1, -1, id));
    }

    // ---- Bytes ------------------------------------------------------------------

    void bytesRoundTripAndPrefixesAreRefused()
    {
        CSegmentSurface *a = surface(1), *b = surface(2);
        auto f = lineFilter({a, b}, 3);
        // The middle coordinate is left out with -1, so the round trip also covers a gap inside
        // the list.
        f->setForceDataIdList({m_variables["P"], -1, m_variables["V"]});
        f->setPropertyValue(QStringLiteral("SegmentEnd"), QStringLiteral("2, 0.5, 0"));
        const QByteArray bytes = f->saveToByteArray();

        CForceDistributionDataFilter g(m_nSimulation, kView, false);
        QVERIFY(g.loadFromByteArray(bytes, 1.0));
        QCOMPARE(g.getRequestedSegmentStart(), DVector3D(0, 0, 0));
        QCOMPARE(g.getRequestedSegmentEnd(), DVector3D(2, 0.5, 0));
        QCOMPARE(g.getForceDataIdList(), f->getForceDataIdList());
        QCOMPARE(g.getSubjectIdList(), (Ids{a->getId(), b->getId()}));
        QCOMPARE(g.getSampleCount(), 3LL);
        QCOMPARE(g.getSampleData(2, DataId::Area), f->getSampleData(2, DataId::Area));

        // One filter takes all the prefixes in turn, so anything a refused load left behind would
        // stay and show in the checks or in the final byte comparison.
        CForceDistributionDataFilter h(m_nSimulation, kView, false);
        const QByteArray before = h.saveToByteArray();
        // Every prefix of this filter's own fields and the subjects, and a
        // stride through the shared part before them.
        for (int n = 0; n < bytes.size(); n += n < bytes.size() - 160 ? 61 : 1) {
            QVERIFY2(!h.loadFromByteArray(bytes.left(n), 1.0), qPrintable(QString::number(n)));
            QCOMPARE(h.getRequestedSegmentEnd(), DVector3D(0, 999999, 0));
            QVERIFY(h.getSubjectIdList().isEmpty());
        }
        QCOMPARE(h.saveToByteArray(), before);
    }
};

} // namespace tst_forcedistribution

using tst_forcedistribution::TestForceDistribution;

// The macro writes a main outside the namespace, hence the using line above. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestForceDistribution)
#include "tst_forcedistribution.moc"
