// The computational line filter on real Plot3D blocks written by the field
// block fixture: the samples of points, lines and surfaces with their steps,
// clipped and clamped ranges and time levels; values, arc length and data
// ids; the shared filtering (sub-sample list, holes, range filters, the
// statistics and signals); the stored form of data ids read back by a decoder
// written from the byte layout, the range-filter trailer and the older plain
// form; the property reactions; the point cloud through a stand-in registry;
// and the filter manager rebuilding a stored filter.
#include "core/namelists.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "simulation/filters/coordinatelinedatafilter.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/indexsurface.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/fieldblocks.h"
#include "support/namedsimulation.h"
#include "support/standinregistry.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_coordinatelinedatafilter {

namespace
{
using Ids = QVector<qint64>;
using Points = QVector<IVector3D>;
// Takes one filter through its life: made on a block or a surface, edited through its properties,
// narrowed by ranges and sub-samples, saved and rebuilt. An edit makes it rebuild its samples or
// just filter them again, and the tests read the outcome from sample lists, statistics kept as
// properties, signals and the drawn point cloud. Fresh registry, document, block and density field
// are set up before a test and taken down after it, because the managers behind them are global.
// Positions and densities are formulas of the node index, so expected values are computed from I,
// J and K.
constexpr qint64 kView = 7;
constexpr double kH = 0.5;         // node spacing along I
// A power of two, so it passes through the double of a QPointF without rounding. Adding a step to
// it or multiplying it is where careless index arithmetic would overflow.
constexpr qint64 kHuge = 1LL << 62; // a stored index no editor gives

DVector3D node(const IVector3D& n)
{
    return DVector3D(kH * double(n.x - 1), 0.25 * double(n.y - 1) + 0.01 * double(n.x * n.x), 0.125 * double(n.z - 1));
}

// The digits spell the index: node (3, 4, 2) has 342. With fewer than ten nodes in each direction,
// no two nodes of the block share a value.
double density(const IVector3D& n)
{
    return 100.0 * double(n.x) + 10.0 * double(n.y) + double(n.z);
}

// A block surface of the stand-in registry: what a surface selectable
// answers about its index patch.
class CStandInSurface : public CStandInSelectable, public IIndexSurface
{
public:
    // Takes the next free id of the registry but does not enter itself there; the test appends it
    // to the registry's list.
    CStandInSurface(CStandInRegistry* registry, qint64 simulationId, qint64 itemId, Direction_e constant,
                    IVector3D lo, IVector3D hi, bool nodes)
        : CStandInSelectable(registry, simulationId, kView, itemId, registry->m_nextId++), m_constant(constant),
          m_lo(lo), m_hi(hi), m_nodes(nodes)
    {
    }
    qint64 getBaseMask() const override { return 1; }
    bool getDisplayOnNodes() const override { return m_nodes; }
    Direction_e getConstantDirection() const override { return m_constant; }
    // The lower corner serves for the constant direction because both corners agree in it, as with
    // K = 7 in the rows below.
    qint64 getConstantValue(Direction_e d) const override { return m_lo[int(d)]; }
    IVector3D getIJKMin() const override { return m_lo; }
    IVector3D getIJKMax() const override { return m_hi; }

private:
    Direction_e m_constant;
    IVector3D m_lo, m_hi;
    bool m_nodes;
};

// Sends the edits one at a time in the order of the list, as an editor would, so every pair sets
// off its own reaction and a later edit meets the state left by an earlier one.
void setProperties(CCoordinateLineDataFilter& f, const QVariantList& pairs)
{
    for (int n = 0; n + 1 < pairs.size(); n += 2) {
        const QString key = pairs.at(n).toString();
        const QVariant value = pairs.at(n + 1);
        // Ranges are stored as points and everything else as text; a range sent as text would not
        // reach the filter as a pair of numbers.
        if (value.type() == QVariant::PointF)
            f.setPropertyValue(key, value.toPointF());
        else
            f.setPropertyValue(key, value.toString());
    }
}

// The fallback text separates a property that does not exist from one whose value is empty.
QString value(const CCoordinateLineDataFilter& f, const char* key)
{
    return f.getPropertyValueString(QString::fromLatin1(key), QStringLiteral("<absent>"));
}

// An editor without the parameter counts as shown, so a test notices just those that were hidden
// on purpose.
bool editorShown(const CCoordinateLineDataFilter& f, const QString& key)
{
    return f.getPropertyParameterBool(key, QStringLiteral("IsVisible"), true);
}

// Eight bytes, big-endian by the default of QDataStream, with no byte array behind the number;
// that missing part is what marks the older form.
QByteArray plainId(qint64 id)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << id;
    return bytes;
}
} // namespace

class TestCoordinateLineDataFilter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CStandInRegistry> m_registry;
    std::unique_ptr<CFieldBlocks> m_blocks;
    qint64 m_nBlock = -1;   // 9 x 5 x 3
    qint64 m_nDensity = -1; // 100 I + 10 J + K at the nodes
    // Counts up over the whole run, data rows included, so no two setups write into the same
    // folder.
    int m_nFolder = 0;

    qint64 simulationId() const { return m_blocks->m_nSimulationId; }

    // With the default argument the caller must delete the result, and the tests hold it in a
    // unique_ptr. With true the filter manager owns it, and a second owner would delete it twice.
    CCoordinateLineDataFilter* line(bool registerFilter = false)
    {
        return new CCoordinateLineDataFilter(kView, simulationId(), m_nBlock, registerFilter);
    }

    // Five time levels 1 … 5 of the document, with steps 10 … 50.
    void addTimeLevels(int count = 5)
    {
        // Level t has the time code t and the step 10 t, so an index, a time and a step cannot be
        // mixed up unnoticed when steps are compared.
        for (int t = 1; t <= count; ++t)
            m_blocks->m_pSimulation->addTimeCode(double(t), 10 * t);
    }

private slots:
    void initTestCase() { installDataServices(); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        m_registry = std::make_unique<CStandInRegistry>();
        // Installed before the block is made and any filter is built, because both may ask for
        // selectables.
        ISelectableRegistry::install(m_registry.get());
        auto* document = new CNamedSimulation;
        document->setName(QStringLiteral("Lines"));
        // A folder per test: the solution registry knows files by their names.
        const QString folder = m_dir.filePath(QString::number(++m_nFolder));
        QVERIFY(QDir().mkpath(folder));
        m_blocks = std::make_unique<CFieldBlocks>(folder, kView, document);
        // Three different sizes, so a swap of two directions changes the number or the limits of
        // the samples.
        m_nBlock = m_blocks->addBlock(QStringLiteral("Block"), IVector3D(9, 5, 3), node);
        m_nDensity = m_blocks->variable(QStringLiteral("R"));
        QVERIFY(m_blocks->addField(m_nBlock, m_nDensity, density));
    }

    void cleanup()
    {
        // The filters go first, while the simulations, variables and selectables they refer to
        // still exist.
        DataFilterManager()->clearDataFilters();
        // The registries keep what documents of a reused id left behind.
        for (qint64 id : SimulationManager()->getSimulationIdList()) {
            const ISimulation* document = SimulationManager()->getSimulation(id);
            for (qint64 item : document->getItemIdList(-1)) {
                // Solutions are stored by variable, so the list of variables has to be walked
                // before it is cleared further down.
                for (long long variable : VariableManager()->getVariableIdList(id, false))
                    SolutionManager()->removeSolution(id, item, variable);
                GridManager()->removeGrid(id, item, 0);
            }
            VariableManager()->clearSimulationVariables(id);
        }
        // Comes after the loop, which needs the documents to reach their items.
        CTestSimulation::removeAllViews();
        // Taken out of service before it is destroyed, so nothing can look up a selectable in a
        // deleted registry.
        ISelectableRegistry::install(nullptr);
        m_registry.reset();
        m_blocks.reset();
    }

    // ---- Samples -----------------------------------------------------------

    void samples_data()
    {
        QTest::addColumn<QVariantList>("settings");
        QTest::addColumn<Points>("expected");
        // Builds the expected nodes of a line along I, with both ends included and the step
        // applied from the first node.
        const auto along = [](qint64 first, qint64 last, qint64 step, qint64 j, qint64 k) {
            Points p;
            for (qint64 i = first; i <= last; i += step)
                p << IVector3D(i, j, k);
            return p;
        };
        const QVariantList jk{"JValue", "2", "KValue", "3"};
        QTest::newRow("line along I") << (jk + QVariantList{"IRangeSlider", QPointF(1, 9)}) << along(1, 9, 1, 2, 3);
        QTest::newRow("skip 4") << (jk + QVariantList{"ISkipValue", "4"}) << along(1, 9, 4, 2, 3);
        // The step counts from the start of the range: 2, 6, and then 10 would lie beyond 9.
        QTest::newRow("from 2, skip 4") << (jk + QVariantList{"IRangeSlider", QPointF(2, 9), "ISkipValue", "4"})
                                        << Points{IVector3D(2, 2, 3), IVector3D(6, 2, 3)};
        QTest::newRow("range beyond the block cut to 9")
            << (jk + QVariantList{"IRangeSlider", QPointF(1, 50)}) << along(1, 9, 1, 2, 3);
        // A fixed index beyond the block is drawn back to its last node, here from 12 to 5,
        // instead of giving an empty line.
        QTest::newRow("J value 12 on 5 nodes") << QVariantList{"JValue", "12", "KValue", "3"} << along(1, 9, 1, 5, 3);
        QTest::newRow("stored skip 0 read as 1") << (jk + QVariantList{"ISkipValue", "0"}) << along(1, 9, 1, 2, 3);
        QTest::newRow("stored skip -3 read as 1") << (jk + QVariantList{"ISkipValue", "-3"}) << along(1, 9, 1, 2, 3);
        // Each stored number is limited to the block: the range becomes 1 to 9, J ends at 5 and
        // the negative K at 1. The row would hang or overflow if the limits came after the
        // arithmetic.
        QTest::newRow("stored indices of +-2^62")
            << QVariantList{"IRangeSlider", QPointF(-double(kHuge), double(kHuge)), "JValue", QString::number(kHuge),
                            "KValue", QString::number(-kHuge)}
            << along(1, 9, 1, 5, 1);
        // A range from 7 to 3 is neither empty nor turned round; it gives the single node at 3.
        QTest::newRow("reversed range") << (jk + QVariantList{"IRangeSlider", QPointF(7, 3)})
                                        << Points{IVector3D(3, 2, 3)};
        QTest::newRow("line along K")
            << QVariantList{"LineDirection", "2", "IValue", "4", "JValue", "5", "KRangeSlider", QPointF(1, 3)}
            << Points{IVector3D(4, 5, 1), IVector3D(4, 5, 2), IVector3D(4, 5, 3)};
        QTest::newRow("point") << QVariantList{"SampleOn", "0", "IValue", "3", "JValue", "4", "KValue", "2"}
                               << Points{IVector3D(3, 4, 2)};
        QTest::newRow("surface of constant K, K fastest")
            << QVariantList{"SampleOn", "2", "RangeDirection", "2", "KValue", "2", "IRangeSlider", QPointF(1, 2),
                            "JRangeSlider", QPointF(4, 5)}
            << Points{IVector3D(1, 4, 2), IVector3D(1, 5, 2), IVector3D(2, 4, 2), IVector3D(2, 5, 2)};
        // The steps apply to both free directions: J gives 1, 3, 5 and K gives 1, 3, six samples
        // in all.
        QTest::newRow("surface of constant I, steps") << QVariantList{"SampleOn", "2", "RangeDirection", "0", "IValue",
                                                                      "9", "JSkipValue", "2", "KSkipValue", "2"}
                                                      << Points{IVector3D(9, 1, 1), IVector3D(9, 1, 3),
                                                                IVector3D(9, 3, 1), IVector3D(9, 3, 3),
                                                                IVector3D(9, 5, 1), IVector3D(9, 5, 3)};
    }
    void samples()
    {
        QFETCH(QVariantList, settings);
        QFETCH(Points, expected);
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        setProperties(*f, settings);
        QCOMPARE(f->getSampleIJKList(), expected);
        QCOMPARE(f->getSampleCount(), qint64(expected.size()));
        // The count shown to the user is a property of its own, so it is compared with the list as
        // well.
        QCOMPARE(value(*f, "TotalSamples"), QString::number(expected.size()));
        // The document has no time levels here, and the single code -1 stands for no time.
        QCOMPARE(f->getTimeCodeList(), (QVector<double>{-1.0}));
        // Values through both queries: indices, positions and the variable.
        const QPoint all(0, int(expected.size() - 1));
        const QVector<double> x = f->getSampleData(DataId::X, all, false);
        const QVector<double> r = f->getSampleData(m_nDensity, all, false);
        const QVector<double> k = f->getSampleData(DataId::K, all, false);
        QCOMPARE(x.size(), expected.size());
        for (int n = 0; n < expected.size(); ++n) {
            // The list query and the single query are compared with the same formulas, so neither
            // can drift from the other.
            QCOMPARE(x.at(n), node(expected.at(n)).x);
            QCOMPARE(f->getSampleData(n, DataId::Y), node(expected.at(n)).y);
            QCOMPARE(r.at(n), density(expected.at(n)));
            QCOMPARE(f->getSampleData(n, m_nDensity), density(expected.at(n)));
            QCOMPARE(k.at(n), double(expected.at(n).z));
            QCOMPARE(f->getSampleData(n, DataId::I), double(expected.at(n).x));
            // The filter type is no number, and the numeric query answers 0 for it.
            QCOMPARE(f->getSampleData(n, DataId::FilterType), 0.0);
        }
        // An index just past the last sample gives -1 when an index is asked for.
        QCOMPARE(f->getSampleData(qint64(expected.size()), DataId::I), -1.0);
        // An id that names nothing gives 999999, the same number that marks a missing value
        // elsewhere in these tests.
        QCOMPARE(f->getSampleData(0, DataId::None), 999999.0);
    }

    void timeLevels()
    {
        addTimeLevels();
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        // Three levels of nine nodes make 27 samples.
        setProperties(*f, {"BindToCurrentTime", "0", "TimeIndexMin", "2", "TimeIndexMax", "4"});
        QCOMPARE(f->getTimeCodeList(), (QVector<double>{2.0, 3.0, 4.0}));
        QCOMPARE(f->getSampleCount(), 27LL);
        QCOMPARE(value(*f, "TotalSamples"), QString("27"));
        for (int n = 0; n < 27; ++n) {
            // The level is the outer loop: samples 0 to 8 have time 2, samples 9 to 17 time 3 and
            // the rest time 4, with the nodes repeated in the same order.
            QCOMPARE(f->getSampleTimeList().at(n), 2.0 + double(n / 9));
            QCOMPARE(f->getSampleIJKList().at(n), IVector3D(1 + n % 9, 1, 1));
        }
        const QVector<double> index = f->getSampleData(DataId::TimeIndex, QPoint(0, 26), false);
        const QVector<double> step = f->getSampleData(DataId::TimeStep, QPoint(0, 26), false);
        QCOMPARE(index.at(9), 3.0);
        // Sample 26 belongs to level 4, whose step is 40.
        QCOMPARE(step.at(26), 40.0);
        QCOMPARE(f->getSampleData(18, DataId::PhysicalTime), 4.0);
        // No level between 4 and 2.
        setProperties(*f, {"TimeIndexMin", "4", "TimeIndexMax", "2"});
        QCOMPARE(f->getSampleCount(), 0LL);
        QCOMPARE(value(*f, "TotalSamples"), QString("0"));
        QVERIFY(f->getTimeCodeList().isEmpty());
        // Stored indices beyond the levels are read within 1 … 5.
        setProperties(*f, {"TimeIndexMin", QString::number(-kHuge), "TimeIndexMax", QString::number(kHuge)});
        // The limits are drawn to 1 and 5, so all five levels are taken and the count becomes 5
        // times 9.
        QCOMPARE(f->getTimeCodeList(), (QVector<double>{1.0, 2.0, 3.0, 4.0, 5.0}));
        QCOMPARE(f->getSampleCount(), 45LL);
        // Bound to the view's time: the level the view shows, or no time.
        setProperties(*f, {"BindToCurrentTime", "1"});
        // Although levels exist, the view does not show the simulation as transient yet, so the
        // bound filter has no time.
        QCOMPARE(f->getTimeCodeList(), (QVector<double>{-1.0}));
        SimulationManager()->setSimulationEnableTransient(kView, simulationId(), true);
        SimulationManager()->setSimulationTimeCode(kView, simulationId(), 3.0);
        // A bound filter rebuilds on this signal, and the test sends it itself to make the moment
        // certain.
        emit SimulationManager()->SignalSimulationTimeChanged(kView, simulationId());
        QCOMPARE(f->getTimeCodeList(), (QVector<double>{3.0}));
        QCOMPARE(f->getSampleData(0, DataId::TimeIndex), 3.0);
    }

    void arcLength()
    {
        addTimeLevels(2);
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        // Step 2 takes I = 1, 3, 5, 7, 9, and two levels make ten samples.
        setProperties(*f, {"ISkipValue", "2", "BindToCurrentTime", "0", "TimeIndexMin", "1", "TimeIndexMax", "2",
                           "JValue", "3"});
        QCOMPARE(f->getSampleCount(), 10LL);
        const QVector<double> arc = f->getSampleData(DataId::ArcLength, QPoint(0, 9), false);
        // Straight segments between the sampled nodes of one level.
        QVector<double> expected;
        // The sum starts again at zero for each level, since a line must not be joined to its
        // repetition at the next time.
        for (int level = 0; level < 2; ++level) {
            double s = 0.0;
            for (int n = 0; n < 5; ++n) {
                // For n = 1 the segment runs from I = 1 to I = 3, straight past the node that the
                // step leaves out.
                if (n > 0)
                    s += (node(IVector3D(1 + 2 * n, 3, 1)) - node(IVector3D(2 * n - 1, 3, 1))).length();
                expected << s;
            }
        }
        QCOMPARE(arc.size(), 10);
        for (int n = 0; n < 10; ++n)
            QVERIFY2(std::fabs(arc.at(n) - expected.at(n)) < 1e-12, qPrintable(QString::number(n)));
        // Sample 5 is the first node of the second level.
        QCOMPARE(arc.at(5), 0.0);
        QCOMPARE(f->getSampleData(4, DataId::ArcLength), arc.at(4));
        // An index past the end gives 0 instead of the missing-value number.
        QCOMPARE(f->getSampleData(99, DataId::ArcLength), 0.0);
        // On a straight line of equal spacing: 0, 2h, 4h, …
        setProperties(*f, {"JValue", "1", "LineDirection", "0"});
        // This block keeps y and z constant along I, so the lengths are plain multiples of the
        // spacing.
        auto* straight = new CCoordinateLineDataFilter(kView, simulationId(),
                                                       m_blocks->addBlock("Straight", IVector3D(9, 2, 2),
                                                                          [](const IVector3D& n) {
                                                                              return DVector3D(kH * (n.x - 1), n.y,
                                                                                               n.z);
                                                                          }),
                                                       false);
        setProperties(*straight, {"ISkipValue", "2"});
        // With a spacing of 0.5 and step 2 the lengths are 0, 1, 2, 3 and 4, all exact in binary,
        // so no tolerance is needed.
        QCOMPARE(straight->ensureArcLengthCache(), (QVector<double>{0.0, 2 * kH, 4 * kH, 6 * kH, 8 * kH}));
        delete straight;

        // Without points there is no length, not even a leading zero.
        QVERIFY(computeArcLengthList({}, {}).isEmpty());
        // Two points with one level code do not match, and the answer is an empty list instead of
        // a guess.
        QVERIFY(computeArcLengthList({DVector3D(0, 0, 0), DVector3D(1, 0, 0)}, {0}).isEmpty());
        // No codes at all means one single line: the segments are 5, from the 3-4-5 triangle, and
        // then 1.
        QCOMPARE(computeArcLengthList({DVector3D(0, 0, 0), DVector3D(3, 4, 0), DVector3D(3, 4, 1)}, {}),
                 (QVector<double>{0.0, 5.0, 6.0}));
        // The code changes from 1 to 2 at the third point, so its segment is dropped and the
        // length starts again.
        QCOMPARE(computeArcLengthList({DVector3D(0, 0, 0), DVector3D(3, 4, 0), DVector3D(3, 4, 1)}, {1, 1, 2}),
                 (QVector<double>{0.0, 5.0, 0.0}));
    }

    void cellCentres()
    {
        const qint64 pressure = m_blocks->variable(QStringLiteral("P"), 2);
        // The lambda gets a cell index here, so the first cell has the value 1.
        QVERIFY(m_blocks->addField(m_nBlock, pressure, [](const IVector3D& c) { return double(c.x); }));
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        setProperties(*f, {"DataPosition", "1"});
        // Still nine samples although nine nodes make eight cells along I; the surplus one is
        // examined after the loop.
        QCOMPARE(f->getSampleCount(), 9LL);
        const QVector<double> x = f->getSampleData(DataId::X, QPoint(0, 8), false);
        const QVector<double> p = f->getSampleData(pressure, QPoint(0, 8), false);
        for (int n = 0; n < 8; ++n) {
            // The centre of cell n + 1 lies midway between its two nodes along I, for example 0.25
            // for the first.
            QCOMPARE(x.at(n), kH * (double(n) + 0.5));
            QCOMPARE(p.at(n), double(n + 1));
        }
        // The last index names a cell beyond the block: the centre of its
        // corners that exist, and no value of a cell variable.
        QCOMPARE(x.at(8), kH * 8.0);
        // The position can be formed from the remaining corners, but a value stored for cells has
        // no entry there.
        QCOMPARE(p.at(8), 999999.0);
        QCOMPARE(f->getSampleData(8, pressure), 999999.0);
        QCOMPARE(f->getDataIdIcon(DataId::X).cacheKey() != 0, true);
    }

    void surfaceDerivation_data()
    {
        QTest::addColumn<IVector3D>("lo");
        QTest::addColumn<IVector3D>("hi");
        QTest::addColumn<bool>("nodes");
        QTest::addColumn<QStringList>("expected"); // LineDirection, RangeDirection, I, J, K values
        QTest::addColumn<QPointF>("iRange");
        QTest::addColumn<QPointF>("jRange");
        // The surface measures 20 by 10, so the line runs along I, and J is fixed at (1 + 10) / 2
        // = 5 in whole numbers.
        QTest::newRow("K = 7, longer in I") << IVector3D(1, 1, 7) << IVector3D(20, 10, 7) << true
                                            << QStringList{"0", "2", "1", "5", "7"} << QPointF(1, 20)
                                            << QPointF(1, 10);
        QTest::newRow("K = 7, a tie goes to J") << IVector3D(1, 1, 7) << IVector3D(10, 10, 7) << false
                                                << QStringList{"1", "2", "5", "1", "7"} << QPointF(1, 10)
                                                << QPointF(1, 10);
    }
    void surfaceDerivation()
    {
        QFETCH(IVector3D, lo);
        QFETCH(IVector3D, hi);
        QFETCH(bool, nodes);
        QFETCH(QStringList, expected);
        QFETCH(QPointF, iRange);
        QFETCH(QPointF, jRange);
        // Larger than the usual block, because the surfaces of the rows lie at K = 7 and reach I =
        // 20.
        const qint64 big = m_blocks->addBlock("Big", IVector3D(20, 10, 7), node);
        auto* surface = new CStandInSurface(m_registry.get(), simulationId(), big, DIRECTION_K, lo, hi, nodes);
        m_registry->m_selectables.append(surface);
        // This constructor is given just an id; view, simulation, item and the settings must be
        // worked out from the selectable found under it.
        std::unique_ptr<CCoordinateLineDataFilter> f(new CCoordinateLineDataFilter(surface->getId(), false));
        QCOMPARE(f->getViewId(), kView);
        QCOMPARE(f->getItemId(), big);
        // A surface displayed on nodes samples nodes, and one displayed on cells samples cells.
        QCOMPARE(value(*f, "DataPosition"), QString(nodes ? "0" : "1"));
        QCOMPARE(QStringList({value(*f, "LineDirection"), value(*f, "RangeDirection"), value(*f, "IValue"),
                              value(*f, "JValue"), value(*f, "KValue")}),
                 expected);
        QCOMPARE(f->getPropertyValueQPointF("IRangeSlider", QPointF()), iRange);
        // Spin box and slider edit the same range, so both must start with it.
        QCOMPARE(f->getPropertyValueQPointF("IRangeSpin", QPointF()), iRange);
        QCOMPARE(f->getPropertyValueQPointF("JRangeSlider", QPointF()), jRange);
        // The line crosses the surface halfway along its shorter direction.
        const int w = expected.at(0).toInt();
        const Points ijk = f->getSampleIJKList();
        // The length follows the direction taken: 20 nodes along I, 10 along J.
        QCOMPARE(ijk.size(), w == 0 ? 20 : 10);
        QCOMPARE(ijk.first(), w == 0 ? IVector3D(1, 5, 7) : IVector3D(5, 1, 7));
        QCOMPARE(ijk.last(), w == 0 ? IVector3D(20, 5, 7) : IVector3D(5, 10, 7));
        // A plain selectable gives a line on its item with the defaults.
        ISelectable* plain = m_registry->createItemSelectable(0, simulationId(), kView, big);
        std::unique_ptr<CCoordinateLineDataFilter> g(new CCoordinateLineDataFilter(plain->getId(), false));
        QCOMPARE(value(*g, "LineDirection"), QString("0"));
        QCOMPARE(g->getSampleIJKList().size(), 20);
    }

    void unknownSelectable()
    {
        // No selectable has this id. The filter must still be built and stay usable, with unknown
        // owners and no samples.
        std::unique_ptr<CCoordinateLineDataFilter> f(new CCoordinateLineDataFilter(qint64(4711), false));
        QCOMPARE(f->getViewId(), -1LL);
        QCOMPARE(f->getSimulationId(), -1LL);
        QCOMPARE(f->getItemId(), -1LL);
        QCOMPARE(f->getSampleCount(), 0LL);
        QVERIFY(f->getSampleIJKList().isEmpty());
    }

    // The selection a rebuild keeps: exactly the samples the previous set had
    // with equal indices and time code, as a scan of the old lists finds them.
    void selectionFollowsTheSamples()
    {
        addTimeLevels(3);
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        // Five nodes at two levels give ten samples: 0 to 4 at time 1, 5 to 9 at time 2.
        setProperties(*f, {"IRangeSlider", QPointF(1, 5), "JValue", "2", "BindToCurrentTime", "0", "TimeIndexMin",
                           "1", "TimeIndexMax", "2"});
        // These are I = 2 and I = 4 at time 1 and I = 3 at time 2.
        f->setSampleIsSelected(Ids{1, 3, 7}, -1);
        f->setSubSampleFilter(Ids{1, 3, 7}, false);
        // The old lists are copied before the edit, because the filter replaces them when it
        // rebuilds.
        const Points oldIjk = f->getSampleIJKList();
        const QVector<double> oldTimes = f->getSampleTimeList();
        QVector<bool> oldSelected;
        for (int n = 0; n < oldIjk.size(); ++n)
            oldSelected << f->getSampleIsSelected(n);
        setProperties(*f, {"IRangeSlider", QPointF(2, 9), "TimeIndexMax", "3"});
        // The sub-sample list holds positions in the old samples, which mean other nodes after the
        // rebuild, so it is dropped and not carried over.
        QVERIFY(f->getSubSampleList().isEmpty());
        Ids expected;
        for (int n = 0; n < f->getSampleIJKList().size(); ++n) {
            // Looks for the first old sample with the same node and time; -1 means that the sample
            // is new and so not selected.
            int at = -1;
            for (int m = 0; m < oldIjk.size() && at < 0; ++m)
                if (oldIjk.at(m) == f->getSampleIJKList().at(n) && oldTimes.at(m) == f->getSampleTimeList().at(n))
                    at = m;
            if (at >= 0 && oldSelected.at(at))
                expected << n;
        }
        // A level now has the eight nodes 2 to 9: I = 2 and I = 4 at time 1 are samples 0 and 2,
        // and I = 3 at time 2 is 8 + 1 = 9.
        QCOMPARE(expected, (Ids{0, 2, 9}));
        QCOMPARE(f->getSelectedVisibleSampleList(), expected);
        QCOMPARE(value(*f, "SelectedSamples"), QString("3"));
        // I = 4 is the third node of its level, and level 2 begins at sample 8, which gives 10.
        QCOMPARE(f->getSampleIndex(IVector3D(4, 2, 1), 2.0), 10LL);
        // Time codes must match exactly; a time between two levels finds nothing.
        QCOMPARE(f->getSampleIndex(IVector3D(4, 2, 1), 2.5), -1LL);
    }

    void dataIds()
    {
        std::unique_ptr<CCoordinateLineDataFilter> steady(line());
        // The ids are taken from the manager in its own order, since the filter has to list the
        // variables in that order between its fixed entries.
        const Ids variables = [this] {
            Ids ids;
            for (long long id : VariableManager()->getVariableIdList(simulationId(), false))
                ids << id;
            return ids;
        }();
        // Without time levels the three time entries are missing; the list starts with X, Y, Z and
        // ends with the filter type.
        QCOMPARE(steady->getDataIdList(), Ids({-5, -6, -7, -2, -3, -4, -18}) + variables + Ids{999999});
        addTimeLevels(2);
        // The same filter is asked again: the list follows the document and is not fixed when the
        // filter is made.
        QCOMPARE(steady->getDataIdList(), Ids({-8, -9, -10, -5, -6, -7, -2, -3, -4, -18}) + variables + Ids{999999});
        // The last two names are empty because neither 9999 nor -1 stands for a known quantity.
        const QStringList names = {"Filter Type", "I", "J", "K", "X", "Y", "Z", "R (arc length)", "Time Index",
                                   "Time Step", "Physical Time", "R", "", ""};
        const Ids ids = {999999, -2, -3, -4, -5, -6, -7, -18, -8, -9, -10, m_nDensity, 9999, -1};
        for (int n = 0; n < ids.size(); ++n)
            QCOMPARE(steady->getDataIdName(ids.at(n)), names.at(n));
        // The filter type is text, so it must not be offered where numbers are needed, as for a
        // range.
        QVERIFY(!steady->isDataIdNumber(999999));
        QVERIFY(steady->isDataIdNumber(-18) && steady->isDataIdNumber(m_nDensity));
        QVERIFY(steady->getDataIdIcon(-1).isNull());
        QVERIFY(!steady->getDataIdIcon(-8).isNull() && !steady->getDataIdIcon(999999).isNull());
        // Without its simulation the filter offers no time and no values.
        std::unique_ptr<CCoordinateLineDataFilter> lost(new CCoordinateLineDataFilter(kView, 999, m_nBlock, false));
        QCOMPARE(lost->getDataIdList(), (Ids{-5, -6, -7, -2, -3, -4, -18, 999999}));
        QVERIFY(lost->getSampleData(DataId::X, QPoint(0, 5), false).isEmpty());
    }

    // ---- Filtering ---------------------------------------------------------

    void filtering_data()
    {
        QTest::addColumn<Ids>("subSamples");
        QTest::addColumn<QPointF>("range");
        QTest::addColumn<Ids>("visible");
        QTest::addColumn<QStringList>("statistics"); // excluded, remaining, filtered, selected
        // A lower limit above the upper one marks a row without a range filter; the test then sets
        // none.
        const QPointF none(1, 0);
        QTest::newRow("all") << Ids{} << none << Ids{0, 1, 2, 3, 4, 5, 6, 7, 8}
                             << QStringList{"0", "9", "0", "3"};
        // An index that matches no sample still makes the list non-empty, and a non-empty list
        // hides what it does not name. An empty list hides nothing.
        QTest::newRow("sub-sample -1 hides all") << Ids{-1} << none << Ids{}
                                                 << QStringList{"9", "0", "9", "0"};
        // From 5, 1, 12, 5 there remain 1 and 5, in sample order. Seven are excluded, and of the
        // selected samples 0, 4 and 5 just the last survives.
        QTest::newRow("sub-samples, beyond and twice ignored") << Ids{5, 1, 12, 5} << none << Ids{1, 5}
                                                               << QStringList{"7", "2", "7", "1"};
        // Values 0, 10, 10.5, 999999, 5, -1, 3, 10, 11 along the line.
        QTest::newRow("range [0, 10]") << Ids{} << QPointF(0, 10) << Ids{0, 1, 4, 6, 7}
                                       << QStringList{"0", "5", "4", "2"};
        // Excluded counts what the sub-sample list leaves out, filtered counts everything hidden.
        // The list keeps 0, 2 and 4, so six are excluded; sample 2 has 10.5 and falls to the
        // range, which makes seven filtered.
        QTest::newRow("range and sub-samples") << Ids{0, 2, 4} << QPointF(0, 10) << Ids{0, 4}
                                               << QStringList{"6", "2", "7", "2"};
    }
    void filtering()
    {
        QFETCH(Ids, subSamples);
        QFETCH(QPointF, range);
        QFETCH(Ids, visible);
        QFETCH(QStringList, statistics);
        const qint64 t = m_blocks->variable(QStringLiteral("T"));
        // Both limits of the range occur as values and must stay visible, while 10.5 and -1 lie
        // just outside and 999999 is the number for a missing value.
        const QVector<double> values = {0, 10, 10.5, 999999, 5, -1, 3, 10, 11};
        QVERIFY(m_blocks->addField(m_nBlock, t, [&values](const IVector3D& n) { return values.at(int(n.x - 1)); }));
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        // Selected before the spy and the filters exist, so the rows show how hiding takes samples
        // out of the selection.
        f->setSampleIsSelected(Ids{0, 4, 5}, -1);
        QSignalSpy changed(f.get(), qOverload<qint64, Ids>(&CDataFilter::SignalSampleVisibleChanged));
        if (range.x() <= range.y())
            f->setRangeFilter(t, range);
        f->setSubSampleFilter(subSamples, false);
        QCOMPARE(f->getVisibleSampleList(), visible);
        QCOMPARE(QStringList({value(*f, "ExcludedSamples"), value(*f, "RemainingSamples"),
                              value(*f, "FilteredSamples"), value(*f, "SelectedSamples")}),
                 statistics);
        QCOMPARE(value(*f, "RangeFiltering"), QString(range.x() <= range.y() ? "1" : "0"));
        // Hidden samples lose their selection.
        for (qint64 n = 0; n < 9; ++n)
            QVERIFY(!f->getSampleIsSelected(n) || visible.contains(n));
        // What changed is reported once per change, in sample order.
        Ids reported;
        // The range and the sub-sample list may each report their own share, so the lists of all
        // signals are joined. No sample becomes visible again in a row, hence the union must equal
        // the hidden samples.
        for (const QList<QVariant>& args : changed)
            for (qint64 n : args.at(1).value<Ids>())
                if (!reported.contains(n))
                    reported << n;
        Ids hidden;
        for (qint64 n = 0; n < 9; ++n)
            if (!visible.contains(n))
                hidden << n;
        std::sort(reported.begin(), reported.end());
        QCOMPARE(reported, hidden);
        // Out of the shown visible list, the samples and the 3D points agree.
        QCOMPARE(f->getSampleData(t, true).size(), visible.size());
    }

    void rebuildReportsNoVisibility()
    {
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        QSignalSpy changed(f.get(), qOverload<qint64, Ids>(&CDataFilter::SignalSampleVisibleChanged));
        QSignalSpy rebuilt(f.get(), &CDataFilter::SignalSampleDataChanged);
        // Each of these edits gives a new set of samples, in which old positions mean nothing, so
        // the visibility signal stays silent and the data signal stands for everything.
        setProperties(*f, {"JValue", "2", "IRangeSlider", QPointF(3, 7)});
        QVERIFY(rebuilt.count() >= 2);
        QCOMPARE(changed.count(), 0);
        // At J = 2 and K = 1 the densities of I = 3 to 7 are 321, 421, 521, 621 and 721, so 450
        // keeps the first two.
        f->setRangeFilter(m_nDensity, QPointF(0, 450));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(1).value<Ids>(), (Ids{2, 3, 4}));
        QCOMPARE(f->getVisibleSampleList(), (Ids{0, 1}));
    }

    void noSamplesWritesOnlyTheRangeCount()
    {
        addTimeLevels();
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        // The first level lies after the last, which leaves the filter valid but without samples.
        setProperties(*f, {"BindToCurrentTime", "0", "TimeIndexMin", "4", "TimeIndexMax", "2"});
        QCOMPARE(f->getSampleCount(), 0LL);
        // A text that filtering would not write itself, so any rewriting of the statistics becomes
        // visible.
        for (const char* key : {"ExcludedSamples", "RemainingSamples", "FilteredSamples", "SelectedSamples"})
            f->setPropertyValue(QString::fromLatin1(key), QStringLiteral("marked"));
        QSignalSpy changed(f.get(), qOverload<qint64, Ids>(&CDataFilter::SignalSampleVisibleChanged));
        f->setRangeFilter(m_nDensity, QPointF(0, 1));
        // The number of range filters does not depend on samples and is updated even here.
        QCOMPARE(value(*f, "RangeFiltering"), QString("1"));
        for (const char* key : {"ExcludedSamples", "RemainingSamples", "FilteredSamples", "SelectedSamples"})
            QCOMPARE(value(*f, key), QString("marked"));
        QCOMPARE(changed.count(), 0);
    }

    void holes()
    {
        // The last argument makes this the variable that marks holes; the position 1 places it at
        // the nodes.
        const qint64 hole = m_blocks->variable(QStringLiteral("Hole"), 1, true);
        QVERIFY(m_blocks->addField(m_nBlock, hole, [](const IVector3D& n) { return n.x == 3 || n.x == 8 ? 0.0 : 1.0; }));
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        // Value 0 marks a hole, so I = 3 and I = 8 are hidden, which are samples 2 and 7.
        QCOMPARE(f->getVisibleSampleList(), (Ids{0, 1, 3, 4, 5, 6, 8}));
        QCOMPARE(value(*f, "RemainingSamples"), QString("7"));
        // Holes lower the remaining count but do not count as excluded, which is kept for the
        // sub-sample list.
        QCOMPARE(value(*f, "ExcludedSamples"), QString("0"));
        QSignalSpy rebuilt(f.get(), &CDataFilter::SignalSampleDataChanged);
        QSignalSpy changed(f.get(), qOverload<qint64, Ids>(&CDataFilter::SignalSampleVisibleChanged));
        setProperties(*f, {"IgnoreHoles", "0"});
        QCOMPARE(rebuilt.count(), 0); // filtered again, not rebuilt
        QCOMPARE(f->getVisibleSampleList().size(), 9);
        QCOMPARE(changed.count(), 1);
        // The signal carries the samples whose visibility changed, here the two that came back.
        QCOMPARE(changed.first().at(1).value<Ids>(), (Ids{2, 7}));
        setProperties(*f, {"IgnoreHoles", "1"});
        QCOMPARE(f->getVisibleSampleList().size(), 7);
        // The cell position has no hole variable here: nothing is hidden.
        setProperties(*f, {"DataPosition", "1"});
        QCOMPARE(f->getVisibleSampleList().size(), 9);
    }

    // ---- Byte form ---------------------------------------------------------

    void dataIdBytes()
    {
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        const IVariable* r = VariableManager()->getVariable(m_nDensity);
        const QByteArray identification = r->saveIdentification();
        // One id of each kind: a fixed quantity, a variable, the filter type, nothing, and a
        // number that no variable has.
        const Ids ids = {-5, m_nDensity, 999999, -1, 987654};
        QByteArray file;
        QDataStream out(&file, QIODevice::WriteOnly);
        for (qint64 id : ids)
            out << f->convertDataIdToByteArray(id);
        // Golden form: the id, then a null byte array (0xFFFFFFFF) or the
        // variable's identification.
        QByteArray expected;
        QDataStream golden(&expected, QIODevice::WriteOnly);
        golden << qint64(m_nDensity) << identification;
        QCOMPARE(f->convertDataIdToByteArray(m_nDensity), expected);
        // -5 in eight bytes of two's complement, then the length 0xFFFFFFFF by which QDataStream
        // writes a null byte array.
        QCOMPARE(f->convertDataIdToByteArray(-5), QByteArray::fromHex("fffffffffffffffbffffffff"));
        QCOMPARE(f->convertDataIdToByteArray(999999), QByteArray::fromHex("00000000000f423fffffffff"));

        const QString path = m_dir.filePath("ids.bin");
        QFile written(path);
        QVERIFY(written.open(QIODevice::WriteOnly) && written.write(file) == file.size());
        written.close();
        QProcess python;
        // The script reads the bytes without any Qt code, so an error made alike in writing and
        // reading would still be noticed.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tests/simulation/decode_dataids.py"), path});
        QVERIFY(python.waitForFinished(30000));
        // The script's own error text is shown on failure, since the exit code alone would not say
        // which entry was wrong.
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const QJsonArray decoded = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
        QCOMPARE(decoded.size(), ids.size());
        for (int n = 0; n < ids.size(); ++n) {
            const QJsonObject o = decoded.at(n).toObject();
            // JSON numbers arrive as doubles, which hold ids of this size exactly.
            QCOMPARE(qint64(o.value("id").toDouble()), ids.at(n));
            const bool named = ids.at(n) == m_nDensity;
            QCOMPARE(o.value("null").toBool(), !named);
            QCOMPARE(o.value("hex").toString(), named ? QString(identification.toHex()) : QString());
        }

        // Reading back: the variable by its identification, the rest as stored.
        for (qint64 id : {-5LL, qint64(m_nDensity), 999999LL, -1LL, -18LL})
            QCOMPARE(f->convertByteArrayToDataId(f->convertDataIdToByteArray(id)), id);
        // The unknown id is written as it stands but finds no variable on reading, so it must not
        // come back as if it were valid.
        QCOMPARE(f->convertByteArrayToDataId(f->convertDataIdToByteArray(987654)), -1LL);
        // The filter type stays itself even where a variable bears its number.
        QByteArray typed;
        QDataStream typedOut(&typed, QIODevice::WriteOnly);
        // A number for the filter type combined with the identification of a real variable: the
        // number decides, and the identification is passed over.
        typedOut << qint64(999999) << identification;
        QCOMPARE(f->convertByteArrayToDataId(typed), 999999LL);
        // Plain numbers of the older form read back as stored; bytes of
        // neither form read as -1.
        QCOMPARE(f->convertByteArrayToDataId(plainId(m_nDensity)), qint64(m_nDensity));
        QCOMPARE(f->convertByteArrayToDataId(plainId(-7)), -7LL);
        QCOMPARE(f->convertByteArrayToDataId(QByteArray("\1\2\3", 3)), -1LL);
        // The length announces seven bytes and one follows. The readable id in front must not be
        // accepted when the rest is cut short.
        QCOMPARE(f->convertByteArrayToDataId(plainId(5) + QByteArray("\0\0\0\7x", 5)), -1LL);
        // A text field reads back as the kinds that name by text write it.
        qint64 id = 0;
        QString name;
        QVERIFY(CPlainDataFilter::dataIdFromBytes(CPlainDataFilter::dataIdToBytes(-101, QStringLiteral("Y")), id,
                                                  nullptr, &name));
        QCOMPARE(id, -101LL);
        QCOMPARE(name, QStringLiteral("Y"));
        // The name still holds "Y" from the call before, so a null result proves that the reader
        // resets it.
        QVERIFY(CPlainDataFilter::dataIdFromBytes(CPlainDataFilter::dataIdToBytes(4, QString()), id, nullptr, &name));
        QVERIFY(name.isNull());
    }

    void trailerFollowsTheVariables()
    {
        const qint64 a = m_blocks->variable(QStringLiteral("A"));
        const qint64 b = m_blocks->variable(QStringLiteral("B"));
        QVERIFY(m_blocks->addField(m_nBlock, a, [](const IVector3D& n) { return double(n.x); }));
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        // Two variables with a fixed quantity between them, so a trailer read out of step would
        // give an id to the wrong range.
        f->setRangeFilter(a, QPointF(2, 4));
        f->setRangeFilter(DataId::X, QPointF(0, 100));
        f->setRangeFilter(b, QPointF(5, 6));
        const QByteArray bytes = f->saveToByteArray();
        // The base state, then one stored id per range filter.
        QDataStream in(bytes);
        QByteArray base;
        QVector<QByteArray> trailer(3);
        in >> base >> trailer[0] >> trailer[1] >> trailer[2];
        // Reaching the end exactly shows that there are three stored ids and nothing behind them.
        QVERIFY(in.status() == QDataStream::Ok && in.atEnd());
        // The qualified call takes the base form alone, without the trailer that the override
        // adds.
        QCOMPARE(base, f->CDataFilter::saveToByteArray());
        QCOMPARE(trailer[0], f->convertDataIdToByteArray(a));
        QCOMPARE(trailer[1], f->convertDataIdToByteArray(-5));

        // A is made again under a new id, B is gone.
        VariableManager()->removeVariable(a);
        auto* again = new IVariable(simulationId(), true);
        again->setName(QStringLiteral("A"));
        again->setIsUserDefined(false);
        // Name, origin and position are set so that the identification stored for the old A leads
        // to this variable.
        again->setPosition(1);
        VariableManager()->removeVariable(b);
        // With a reused id the old number would still fit, and the test would show nothing about
        // the identification.
        QVERIFY(again->getId() != a);
        std::unique_ptr<CCoordinateLineDataFilter> g(line());
        QVERIFY(g->loadFromByteArray(bytes, 1.7));
        // A's range moves to the new id, X keeps its own, and the range of B is dropped together
        // with its variable. The remaining ranges must stay in step with the ids.
        QCOMPARE(g->getRangeFilterIdList(), (Ids{again->getId(), DataId::X}));
        QCOMPARE(g->getRangeFilterList(), (QVector<QPointF>{{2, 4}, {0, 100}}));
        QCOMPARE(value(*g, "RangeFiltering"), QString("2"));

        // Bytes of the older form (the base state alone, plain-number ids)
        // load with their ranges as stored.
        QByteArray older;
        QDataStream olderOut(&older, QIODevice::WriteOnly);
        olderOut << f->CDataFilter::saveToByteArray();
        std::unique_ptr<CCoordinateLineDataFilter> h(line());
        QVERIFY(h->loadFromByteArray(older, 1.7));
        // Without a trailer there is nothing to look up, so even the ids of the two removed
        // variables stay as they were stored.
        QCOMPARE(h->getRangeFilterIdList(), (Ids{a, DataId::X, b}));
        // Damaged base bytes load nothing.
        std::unique_ptr<CCoordinateLineDataFilter> k(line());
        // The whole saved state is compared, so a load that fails halfway is caught whichever part
        // it had already changed.
        const QByteArray before = k->saveToByteArray();
        QVERIFY(!k->loadFromByteArray(bytes.left(40), 1.7));
        QCOMPARE(k->saveToByteArray(), before);
    }

    void storedSelectionComesBack()
    {
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        setProperties(*f, {"JValue", "4", "IRangeSlider", QPointF(3, 9)});
        f->setSampleIsSelected(Ids{1, 4}, -1);
        const QByteArray bytes = f->saveToByteArray();
        // A filter made with the defaults takes the stored line and selection.
        std::unique_ptr<CCoordinateLineDataFilter> g(line());
        // A different selection on the default line; it must be replaced, not merged with the
        // stored one.
        g->setSampleIsSelected(Ids{0, 2}, -1);
        QVERIFY(g->loadFromByteArray(bytes, 1.7));
        QCOMPARE(g->getSampleIJKList(), f->getSampleIJKList());
        QCOMPARE(g->getSelectedVisibleSampleList(), (Ids{1, 4}));
        // Saving again gives the same bytes, so nothing stored was lost or altered by loading.
        QCOMPARE(g->saveToByteArray(), bytes);
    }

    // ---- Properties and reactions -------------------------------------------

    void unknownSimulation()
    {
        // Neither simulation nor item exists. The properties must be made all the same, because an
        // editor can still show such a filter.
        std::unique_ptr<CCoordinateLineDataFilter> f(new CCoordinateLineDataFilter(kView, 999, 5, false));
        QCOMPARE(f->getPropertyValueString("SimulationName", QString()), QString());
        QCOMPARE(f->getPropertyValueString("ItemName", QString()), QString());
        QCOMPARE(f->getDataPropertyCopy("ItemName").getName(), QString("ItemName"));
        QCOMPARE(f->getDataProperty("SimulationName").getParameterString("PlaceHolder", QString()),
                 QString("Not Set"));
        // The number in brackets is the node count of the direction, which falls back to 1 so that
        // the ranges stay valid.
        QCOMPARE(f->getDataProperty("IRangeSpin").getText(), QString("I [1]"));
        QCOMPARE(f->getDataProperty("JRangeSpin").getText(), QString("J [1]"));
        QCOMPARE(f->getDataProperty("KRangeSpin").getText(), QString("K [1]"));
        QCOMPARE(f->getPropertyValueQPointF("KRangeSlider", QPointF()), QPointF(1, 1));
        QCOMPARE(value(*f, "TimeIndexMax"), QString("1"));
        // Without time levels the three time settings are hidden as data, which is separate from
        // the visibility of their editors.
        for (const char* key : {"BindToCurrentTime", "TimeIndexMin", "TimeIndexMax"})
            QVERIFY(f->getPropertyParameterBool(key, "IsHiddenData", false));
        QCOMPARE(f->getSampleCount(), 0LL);
    }

    void createdProperties()
    {
        // Levels and name are set before the filter is made, because its properties take their
        // first values from the document.
        addTimeLevels(2);
        m_blocks->m_pSimulation->setName(QStringLiteral("Fin"));
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        QCOMPARE(value(*f, "SimulationName"), QString("Fin"));
        QCOMPARE(value(*f, "ItemName"), QString("Block"));
        QCOMPARE(f->getDataProperty("IRangeSpin").getText(), QString("I [9]"));
        QCOMPARE(f->getDataProperty("JRangeSpin").getText(), QString("J [5]"));
        // The slider belongs to the spin box above it and has a blank in place of a second label.
        QCOMPARE(f->getDataProperty("JRangeSlider").getText(), QString(" "));
        QCOMPARE(f->getPropertyParameterQPoint("KValue", "Range", QPoint()), QPoint(1, 3));
        QCOMPARE(value(*f, "TimeIndexMax"), QString("2"));
        QCOMPARE(f->getPropertyParameterQPoint("TimeIndexMin", "Range", QPoint()), QPoint(1, 2));
        for (const char* key : {"BindToCurrentTime", "TimeIndexMin", "TimeIndexMax"})
            QVERIFY(!f->getPropertyParameterBool(key, "IsHiddenData", false));
        QCOMPARE(f->getPropertyIcon("Sample Source"), QString(":/Icons/surface.png"));
        QCOMPARE(f->getPropertyIcon("Sample Time"), QString(":/Icons/time.png"));
        // The rows in their order, with the editors shown for a line along I.
        QStringList source;
        for (const CDataProperty& p : f->getCategoryPropertyList("Sample Source"))
            source << p.getName() + (p.getIsVisible() ? "" : "-");
        QCOMPARE(source, QStringList({"SimulationName", "ItemName", "DataPosition", "SampleOn-", "LineDirection",
                                      "RangeDirection-", "IValue-", "JValue", "KValue", "IRangeSpin",
                                      "IRangeSlider", "ISkipValue", "JRangeSpin-", "JRangeSlider-", "JSkipValue-",
                                      "KRangeSpin-", "KRangeSlider-", "KSkipValue-", "IgnoreHoles"}));
        QStringList time;
        for (const CDataProperty& p : f->getCategoryPropertyList("Sample Time"))
            time << p.getName() + (p.getIsVisible() ? "" : "-");
        // A new filter is bound to the time of the view, so the level editors exist but are
        // hidden.
        QCOMPARE(time, QStringList({"BindToCurrentTime", "TimeIndexMin-", "TimeIndexMax-"}));
    }

    void reactions_data()
    {
        QTest::addColumn<QVariantList>("before");
        QTest::addColumn<QVariantList>("edit");
        QTest::addColumn<int>("rebuilds");
        QTest::addColumn<QStringList>("shown"); // editors shown afterwards among I/J/K values and ranges
        const QStringList alongI = {"JValue", "KValue", "IRangeSpin", "IRangeSlider", "ISkipValue"};
        QTest::newRow("line direction J") << QVariantList{} << QVariantList{"LineDirection", "1"} << 1
                                          << QStringList{"IValue", "KValue", "JRangeSpin", "JRangeSlider",
                                                         "JSkipValue"};
        // The constant direction has no effect on a line, yet the edit rebuilds once and leaves
        // the same editors shown.
        QTest::newRow("constant direction while on a line") << QVariantList{} << QVariantList{"RangeDirection", "2"}
                                                            << 1 << alongI;
        // The default surface is one of constant I, so J is a free direction and its single value
        // is not used: no rebuild.
        QTest::newRow("J value on a surface") << QVariantList{"SampleOn", "2"} << QVariantList{"JValue", "3"} << 0
                                              << QStringList{"IValue", "JRangeSpin", "JRangeSlider", "JSkipValue",
                                                             "KRangeSpin", "KRangeSlider", "KSkipValue"};
        // Here K is the constant direction, so the same kind of edit moves the surface and has to
        // rebuild it.
        QTest::newRow("constant K value on a K surface")
            << QVariantList{"SampleOn", "2", "RangeDirection", "2"} << QVariantList{"KValue", "3"} << 1
            << QStringList{"KValue", "IRangeSpin", "IRangeSlider", "ISkipValue", "JRangeSpin", "JRangeSlider",
                           "JSkipValue"};
        // The slider writes its value into the spin box as well, and both changes rebuild, hence
        // two. The copying has to stop there, or the two would answer each other without end.
        QTest::newRow("K range slider, mirrored") << QVariantList{} << QVariantList{"KRangeSlider", QPointF(2, 3)} << 2
                                                  << alongI;
        QTest::newRow("I range spin, mirrored") << QVariantList{} << QVariantList{"IRangeSpin", QPointF(3, 9)} << 2
                                                << alongI;
        QTest::newRow("skip") << QVariantList{} << QVariantList{"JSkipValue", "2"} << 1 << alongI;
        QTest::newRow("point") << QVariantList{} << QVariantList{"SampleOn", "0"} << 1
                               << QStringList{"IValue", "JValue", "KValue"};
        // An unknown stored choice must not leave editors open that have no meaning for it.
        QTest::newRow("unknown sampling hides all") << QVariantList{} << QVariantList{"SampleOn", "7"} << 1
                                                    << QStringList{};
    }
    void reactions()
    {
        QFETCH(QVariantList, before);
        QFETCH(QVariantList, edit);
        QFETCH(int, rebuilds);
        QFETCH(QStringList, shown);
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        // Applied before the spies are made, so just the signals of the edit under test are
        // counted.
        setProperties(*f, before);
        QSignalSpy rebuilt(f.get(), &CDataFilter::SignalSampleDataChanged);
        QSignalSpy parameters(f.get(), &CDataFilter::SignalPropertyParameterChanged);
        setProperties(*f, edit);
        QCOMPARE(rebuilt.count(), rebuilds);
        QStringList editors;
        for (const QString& d : {"I", "J", "K"})
            for (const char* suffix : {"Value", "RangeSpin", "RangeSlider", "SkipValue"})
                if (editorShown(*f, d + suffix))
                    editors << d + suffix;
        std::sort(shown.begin(), shown.end());
        std::sort(editors.begin(), editors.end());
        QCOMPARE(editors, shown);
        // Every reaction ends in the base signal of its key.
        QVERIFY(parameters.contains(QList<QVariant>{f->getId(), edit.first().toString(), QString("Value")}));
        // A range edit is checked on both of its editors: the first letter of the key picks the
        // direction, so KRangeSlider is read back from KRangeSpin and KRangeSlider.
        if (edit.first().toString().contains("Range")) {
            QCOMPARE(f->getPropertyValueQPointF(edit.first().toString().left(1) + "RangeSpin", QPointF()),
                     edit.at(1).toPointF());
            QCOMPARE(f->getPropertyValueQPointF(edit.first().toString().left(1) + "RangeSlider", QPointF()),
                     edit.at(1).toPointF());
        }
    }

    void timeIndexRanges()
    {
        addTimeLevels(10);
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        QSignalSpy rebuilt(f.get(), &CDataFilter::SignalSampleDataChanged);
        setProperties(*f, {"TimeIndexMin", "4"});
        // Each limit bounds the editor of the other, so the user cannot enter a first level after
        // the last one.
        QCOMPARE(f->getPropertyParameterQPoint("TimeIndexMax", "Range", QPoint()), QPoint(4, 10));
        setProperties(*f, {"TimeIndexMax", "7"});
        QCOMPARE(f->getPropertyParameterQPoint("TimeIndexMin", "Range", QPoint()), QPoint(1, 7));
        QCOMPARE(value(*f, "TimeIndexMin"), QString("4"));
        // One rebuild for each edited index. The adjusted editor limits are parameters, not
        // values, and cause none.
        QCOMPARE(rebuilt.count(), 2);
        // Switching the binding off shows the editors; later time changes
        // of the view no longer rebuild.
        QVERIFY(!editorShown(*f, "TimeIndexMin"));
        setProperties(*f, {"BindToCurrentTime", "0"});
        QVERIFY(editorShown(*f, "TimeIndexMin") && editorShown(*f, "TimeIndexMax"));
        // The indices edited while the filter was bound were kept, and they take effect once it is
        // unbound.
        QCOMPARE(f->getTimeCodeList(), (QVector<double>{4, 5, 6, 7}));
        rebuilt.clear();
        emit SimulationManager()->SignalSimulationTimeChanged(kView, simulationId());
        QCOMPARE(rebuilt.count(), 0);
        setProperties(*f, {"BindToCurrentTime", "1"});
        rebuilt.clear();
        // The same simulation may be shown in another view at another time, so a change there must
        // not touch this filter.
        emit SimulationManager()->SignalSimulationTimeChanged(kView + 1, simulationId());
        QCOMPARE(rebuilt.count(), 0);
        emit SimulationManager()->SignalSimulationTimeChanged(kView, simulationId());
        QCOMPARE(rebuilt.count(), 1);
    }

    void parameterChangesReachOnlyTheBase()
    {
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        QSignalSpy rebuilt(f.get(), &CDataFilter::SignalSampleDataChanged);
        QSignalSpy parameters(f.get(), &CDataFilter::SignalPropertyParameterChanged);
        // The limits of an editor and its visibility are parameters. They leave the samples as
        // they are, so two parameter signals and no rebuild are expected.
        f->setPropertyParameter("IValue", "Range", QPoint(1, 4));
        f->setPropertyVisible("IValue", true);
        QCOMPARE(rebuilt.count(), 0);
        QCOMPARE(parameters.count(), 2);
        QCOMPARE(parameters.at(0).at(1).toString(), QString("IValue"));
        QCOMPARE(parameters.at(0).at(2).toString(), QString("Range"));
        // A new name of the document reaches "SimulationName".
        m_blocks->m_pSimulation->setName(QStringLiteral("Renamed"));
        // The filter takes the new name on this signal and needs no rebuild by the user.
        emit SimulationManager()->SignalSimulationNameChanged(simulationId());
        QCOMPARE(value(*f, "SimulationName"), QString("Renamed"));
    }

    // ---- Point cloud -------------------------------------------------------

    void pointCloud()
    {
        std::unique_ptr<CCoordinateLineDataFilter> f(line());
        // Hidden or recoloured before there is a cloud: nothing is made.
        f->setPropertyValue("IsVisible", QStringLiteral("0"));
        // The colour is remembered without a cloud and is applied when one is made.
        f->setPropertyValue("Color", QColor(200, 10, 20));
        QCOMPARE(m_registry->m_pointCloudCount, 0);
        QCOMPARE(f->getDisplaySelectableId(), -1LL);
        f->setPropertyValue("IsVisible", QStringLiteral("1"));
        QCOMPARE(m_registry->m_pointCloudCount, 1);
        auto* cloud = static_cast<CStandInSelectable*>(m_registry->getSelectable(-1, -1, f->getDisplaySelectableId()));
        QVERIFY(cloud);
        QCOMPARE(cloud->m_wireframeColor, QColor(200, 10, 20));
        QVERIFY(cloud->m_visible);
        QCOMPARE(cloud->m_viewId, kView);
        QCOMPARE(cloud->m_itemId, m_nBlock);
        QCOMPARE(cloud->m_points.size(), 9);
        // Point 3 is the fourth node of the line, I = 4.
        QCOMPARE(cloud->m_points.at(3), node(IVector3D(4, 1, 1)));
        // The cloud follows the visible samples and the colour.
        f->setRangeFilter(DataId::I, QPointF(2, 3));
        QCOMPARE(cloud->m_points, (QVector<DVector3D>{node(IVector3D(2, 1, 1)), node(IVector3D(3, 1, 1))}));
        QCOMPARE(f->getSampleXYZ(), cloud->m_points);
        f->setPropertyValue("Color", QColor(0, 0, 255));
        QCOMPARE(cloud->m_wireframeColor, QColor(0, 0, 255));
        f->setPropertyValue("IsVisible", QStringLiteral("0"));
        QVERIFY(!cloud->m_visible);
        f->setRangeFilter(DataId::I, QPointF(1, 9));
        // A hidden cloud keeps its two points although nine samples are visible again, which saves
        // the work while nobody sees it.
        QCOMPARE(cloud->m_points.size(), 2); // hidden: not updated
        f->setPropertyValue("IsVisible", QStringLiteral("1"));
        QVERIFY(cloud->m_visible);
        // Hiding and showing reuses the first cloud; a new one each time would leave the old ones
        // in the view.
        QCOMPARE(m_registry->m_pointCloudCount, 1);
        // Destroying the filter removes its cloud.
        const qint64 cloudId = f->getDisplaySelectableId();
        f.reset();
        QVERIFY(!m_registry->getSelectable(-1, -1, cloudId));
    }

    void deletedMainSelectableRemovesTheFilter()
    {
        ISelectable* main = m_registry->createItemSelectable(0, simulationId(), kView, m_nBlock);
        // Two selectables stand for the same item, and just the main one decides over the life of
        // the filter.
        ISelectable* other = m_registry->createItemSelectable(0, simulationId(), kView, m_nBlock);
        main->setIsMainSelectable(true);
        // Registered, so the manager owns the filter and no unique_ptr may hold it.
        CCoordinateLineDataFilter* f = line(true);
        f->setPropertyValue("IsVisible", QStringLiteral("1"));
        const qint64 cloudId = f->getDisplaySelectableId();
        QVERIFY(m_registry->getSelectable(-1, -1, cloudId));
        // Becomes null when the filter is destroyed, which makes it possible to ask about it
        // without touching freed memory.
        QPointer<CDataFilter> alive(f);
        f->SlotSelectableDeleted(other);
        QVERIFY(alive);
        // The filter is destroyed during this call, so f must not be used afterwards. Its cloud
        // has to go with it.
        f->SlotSelectableDeleted(main);
        QVERIFY(!alive);
        QVERIFY(DataFilterManager()->getDataFilterList().isEmpty());
        QVERIFY(!m_registry->getSelectable(-1, -1, cloudId));
    }

    // ---- The filter manager ------------------------------------------------

    void managerRebuildsAStoredFilter()
    {
        // Removes what init has made, because this test needs ids of its own choosing. The helpers
        // that use the block fixture cannot be called from here on.
        cleanup();
        m_registry = std::make_unique<CStandInRegistry>();
        ISelectableRegistry::install(m_registry.get());
        // Simulation 3 in view 7, its item 5: no two ids alike.
        CNamedSimulation* simulation = nullptr;
        // Adds documents until one gets the id 3. With 7, 3 and 5 for view, simulation and item, a
        // swapped pair in the stored form cannot go unnoticed.
        while (!simulation || simulation->getId() < 3) {
            simulation = new CNamedSimulation;
            SimulationManager()->addSimulation(simulation, kView);
            simulation->setName(QStringLiteral("Document %1").arg(simulation->getId()));
        }
        QCOMPARE(simulation->getId(), 3LL);
        const qint64 item = simulation->createItem(CTestBlockItem::kType, 0, false, -1, 5, 0);
        QCOMPARE(item, 5LL);
        // There is no grid behind this item; its dimension is enough for index samples and for a
        // range on I.
        simulation->getItem(item, -1)->setDimension(IVector3D(6, 4, 2));
        auto* f = new CCoordinateLineDataFilter(kView, 3, item, true);
        setProperties(*f, {"JValue", "3", "IRangeSlider", QPointF(2, 5)});
        // The samples are I = 2, 3, 4, 5, and the range keeps positions 1 and 2.
        f->setRangeFilter(DataId::I, QPointF(3, 4));
        const Points samples = f->getSampleIJKList();
        const QByteArray block = DataFilterManager()->saveToByteArray();
        DataFilterManager()->clearDataFilters();
        // The load works on a copy, so the original bytes remain for the comparison at the end.
        QByteArray copy = block;
        // The two equal lists map the stored view 7 to the present view 7.
        QVERIFY(DataFilterManager()->loadFromByteArray(copy, {kView}, {kView}, 1.7));
        QCOMPARE(DataFilterManager()->getDataFilterList().size(), 1);
        // The manager must have built the same kind of filter again; another kind would give null
        // here.
        auto* g = dynamic_cast<CCoordinateLineDataFilter*>(DataFilterManager()->getDataFilterList().first());
        QVERIFY(g);
        QCOMPARE(g->getViewId(), kView);
        QCOMPARE(g->getSimulationId(), 3LL);
        QCOMPARE(g->getItemId(), 5LL);
        QCOMPARE(g->getSampleIJKList(), samples);
        QCOMPARE(g->getVisibleSampleList(), (Ids{1, 2}));
        // Saving the rebuilt filter gives the first bytes again, so line, range and owners all
        // survived.
        QCOMPARE(DataFilterManager()->saveToByteArray(), block);
    }
};

} // namespace tst_coordinatelinedatafilter

using tst_coordinatelinedatafilter::TestCoordinateLineDataFilter;

QTEST_MAIN(TestCoordinateLineDataFilter)
#include "tst_coordinatelinedatafilter.moc"
