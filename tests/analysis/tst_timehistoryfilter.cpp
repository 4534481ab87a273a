// The time history filter on surfaces of every kind: block surfaces with
// constant I, J and K, a point cloud of a block's nodes and a coordinate
// surface of Plot3D blocks written by CFieldBlocks, and the boundary surface
// of a CGNS zone written by cgnslib. The nearest nodes and their weights at
// the edges; values on nodes and between them against numpy's
// inverse-distance sums over the same nodes; the series over time levels and
// on a moving grid; the model's ids, modes and signals; the properties and
// reactions; the byte form (round trip, older forms, every cut and huge
// counts); the red point display and the deletion rules.
#include "cgnsfixtures.h"
#include "dialogs/documentgui.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "render/pointclouddrawable.h"
#include "render/surfacedrawable.h"
#include "render/unsbcdrawable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/timehistorydatafilter.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "support/fieldblocks.h"
#include "support/testsimulation.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QDataStream>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_timehistoryfilter {

namespace
{
using namespace cgnsfixtures;
// The view given to the drawables and selectables here. Time changes are announced with this
// number and the simulation's id, so the filters must have been made for the same pair.
constexpr qint64 kView = 37;
// What the filter returns where no value can be given: no scalar chosen, no points, no surface, or
// a level with a negative time code in the samples.
constexpr double kNoValue = 999999.0;
// 5 by 4 by 3 nodes, 60 in all. Node indices start at 1.
const IVector3D kBlock(5, 4, 3);

// A curved block, so that no two distances tie by accident.
DVector3D blockNode(const IVector3D& n)
{
    // Node (1, 1, 1) lies at the origin. Node (2, 2, 1) has i = 1, j = 1, k = 0 and lies at (0.54,
    // 0.4, 0.03).
    const double i = double(n.x - 1), j = double(n.y - 1), k = double(n.z - 1);
    return DVector3D(0.5 * i + 0.04 * j * j, 0.4 * j + 0.03 * i * k, 0.3 * k + 0.02 * i + 0.01 * j);
}

double blockField(const IVector3D& n)
{
    // The digits spell the node: (2, 2, 1) has the value 221. A value taken from the wrong node
    // shows at once which one it was, as no index goes beyond 9.
    return 100.0 * double(n.x) + 10.0 * double(n.y) + double(n.z);
}

double wallField(const DVector3D& p)
{
    // Depends on x and y alone, as the wall it is read on lies at z = 0. The square in y keeps the
    // field from being linear.
    return 1.0 + 2.0 * p.x + 3.0 * p.y * p.y;
}

// A selectable of the tests: the given drawable (owned) and the first
// column text; a main selectable that cuts its item's grid when asked.
class CTestSelectable : public CSelectable
{
public:
    // The drawable may be null, as for the main selectables, which stand for an item without
    // showing anything. The constructor enters the object in the manager, so a caller may keep
    // just the id.
    CTestSelectable(qint64 mask, qint64 simulationId, qint64 itemId, IDrawable* drawable, const QString& column,
                    bool main = false)
        : CSelectable(mask, simulationId, kView, itemId, false)
    {
        if (drawable) {
            // The drawable learns its selectable before it joins the list, and the registration
            // comes last, so that the manager receives an object with its text and flags set.
            drawable->setSelectable(this);
            m_drawables.append(drawable);
        }
        setColumnText(0, column);
        setIsMainSelectable(main);
        setCanCalculatePlaneIntersection(main);
        SelectableManager()->addSelectable(this);
    }
    // The counterpart of addSelectable in the constructor, so clearSelectables can simply delete
    // the objects.
    ~CTestSelectable() override { unregister(); }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
};

// The test document, whose time levels the tests set and clear.
class CTimedSimulation : public CTestSimulation
{
public:
    void clearTimes()
    {
        // The two lists run in step, one code and one step per level, and have to be emptied
        // together. Nothing is signalled from here, so a filter still alive would not hear of it.
        m_timeCodeList.clear();
        m_timeStepList.clear();
    }
};

// One surface of the value table: its selectable, the nodes it must offer
// (in any order) with their values, and points on its nodes and between them.
struct SSurfaceCase
{
    qint64 selectableId = -1;
    QVector<DVector3D> nodes;
    // Runs parallel to nodes: values[n] belongs to nodes[n]. The indices that numpy returns count
    // into these two lists.
    QVector<double> values;
};

QJsonArray pointArray(const QVector<DVector3D>& points)
{
    QJsonArray array;
    for (const DVector3D& p : points)
        array.append(QJsonArray{p.x, p.y, p.z});
    return array;
}

// numpy's nearest nodes, weights and (with values) weighted sums.
QJsonArray runNumpy(const QVector<DVector3D>& nodes, const QVector<double>& values, const QVector<DVector3D>& points,
                    const QString& folder)
{
    // Writes the input to a file, runs the script on it and reads one object per point from its
    // output. Every failure gives an empty array, so callers must compare the size with the number
    // of points before they use an entry. Without values they read just the indices and weights.
    QJsonArray valueArray;
    for (double v : values)
        valueArray.append(v);
    // The 4 is the number of neighbours the filter uses when the surface has that many nodes. Both
    // sides have to agree on it.
    const QJsonObject input{{"nodes", pointArray(nodes)}, {"values", valueArray}, {"points", pointArray(points)},
                            {"k", 4}};
    // One name for all calls: each call overwrites the input of the one before, so calls with the
    // same folder must not overlap.
    const QString path = folder + QStringLiteral("/numpy_input.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QJsonDocument(input).toJson(QJsonDocument::Compact));
    // Closing writes out what is still buffered. Python would otherwise find an incomplete file.
    file.close();
    QProcess numpy;
    // Needs Python 3 at this path with numpy installed. The folder of the script comes from a
    // macro that is joined to the literal when compiling.
    numpy.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(ORVEL_SOURCE_DIR "/tests/analysis/numpy_timehistory.py"), path});
    // False after 60 seconds, and also when the program could not be started at all. The script's
    // error output then goes to the test log.
    if (!numpy.waitForFinished(60000) || numpy.exitCode() != 0) {
        qWarning("%s", numpy.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(numpy.readAllStandardOutput()).array();
}

// Points between the nodes of a surface: blends of a node and its three
// successors in the list, lifted a little off the surface.
QVector<DVector3D> pointsBetween(const QVector<DVector3D>& nodes, int count, quint32 seed)
{
    // The fixed seed gives the same points on every run, so a failure can be repeated.
    QRandomGenerator random(seed);
    QVector<DVector3D> points;
    for (int n = 0; n < count; ++n) {
        // Needs more than three nodes. With 20 nodes first runs from 0 to 16 and the blend takes
        // the nodes first, first + 1 and first + 2.
        const int first = int(random.bounded(nodes.size() - 3));
        DVector3D p;
        double sum = 0.0;
        for (int m = 0; m < 3; ++m) {
            // Each weight is at least 0.1 and below 1.1. The sum is never zero, and each of the
            // three nodes has a share above 0.1 / 2.3, so no node dominates the blend completely.
            const double w = 0.1 + random.generateDouble();
            p = p + nodes.at(first + m) * w;
            sum += w;
        }
        // Dividing by the sum makes the weights add up to 1. The lift of less than 0.01 in z takes
        // the point off the surface, as a pick by hand could be.
        p = p * (1.0 / sum) + DVector3D(0.0, 0.0, 0.01 * random.generateDouble());
        points << p;
    }
    return points;
}

QString describe(const DVector3D& p)
{
    // 17 significant digits tell any two different doubles apart, so two points that differ in the
    // last bit do not look equal in a failure message.
    return QStringLiteral("(%1, %2, %3)").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17).arg(p.z, 0, 'g', 17);
}

// The weights 1/d normalised, for expected rows.
QVector<double> inverseDistance(const QVector<double>& distances)
{
    // No distance may be zero. For 1, 1, 2, 2 the inverses are 1, 1, 0.5, 0.5 with the sum 3,
    // which gives the weights 1/3, 1/3, 1/6, 1/6.
    QVector<double> w;
    double sum = 0.0;
    for (double d : distances) {
        w << 1.0 / d;
        sum += 1.0 / d;
    }
    for (double& v : w)
        v /= sum;
    return w;
}

// The positions of the picked point records, by field, for comparisons.
QString recordText(const SPickedPoint& r)
{
    // Written with 17 digits, so equal texts mean equal weights to the last bit. The text holds
    // the interpolation and no coordinates, which lets seriesAndMovingGrid compare a record while
    // its point moves. An edge's firstNode and secondNode are not part of it.
    QStringList weights;
    for (double w : r.weights)
        weights << QString::number(w, 'g', 17);
    QStringList nodes;
    for (qint64 n : r.nodeIndices)
        nodes << QString::number(n);
    return QStringLiteral("%1 [%2] [%3] %4 %5 %6 %7").arg(r.nearestNode).arg(nodes.join(' '), weights.join(' '))
        .arg(r.exact).arg(r.subjectIndex).arg(r.pointIndex).arg(r.factor, 0, 'g', 17);
}
} // namespace

// The document, the block and the variable f are made once and shared. Items and variables that a
// test adds stay until the end, so tests make items of their own and do not count on the exact
// number of variables. Filters, selectables and time levels go in cleanup().
class TestTimeHistoryFilter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CFieldBlocks> m_doc;
    // The simulation that m_doc works on, kept with its own type so that the tests can reach
    // clearTimes().
    CTimedSimulation* m_timed = nullptr;
    qint64 m_sim = -1;
    qint64 m_f = -1;
    qint64 m_block = -1;
    // Installed by address, which is why cleanupTestCase installs null before this object ends.
    CDocumentGui m_gui;
    // Counts the CGNS files, so that each boundary gets a file name of its own.
    int m_files = 0;

    // Gives a surface of the block on which one index is constant, owned by nobody but the tests'
    // clean-up. Without an item it takes the shared block.
    CTestSelectable* blockSurface(Direction_e direction, qint64 index, qint64 itemId = -1)
    {
        const qint64 item = itemId == -1 ? m_block : itemId;
        const IVector3D dimension = m_doc->m_pSimulation->getItem(item, -1)->getDimension();
        IVector3D constant;
        constant[int(direction)] = index;
        IVector3D lower(1, 1, 1), upper = dimension;
        // On the constant axis both ends are the index, on the other two the range runs from 1 to
        // the dimension. I = 3 of the 5 by 4 by 3 block gives (3, 1, 1) to (3, 4, 3), 12 nodes.
        lower[int(direction)] = upper[int(direction)] = index;
        auto* drawable = new CSurfaceDrawable(m_sim, kView, item, direction, constant, lower, upper);
        return new CTestSelectable(1, m_sim, item, drawable, QStringLiteral("surface"));
    }

    // An unstructured item of the CGNS cube with the field "f" on its
    // nodes, and a BC selectable on its side z = 0.
    CTestSelectable* addBoundary(int n, SMeshZone* meshOut)
    {
        SMeshZone mesh = cubeZone(n, 0.0, QStringList{"a", "b", "c", "d", "wall"});
        QVector<double> values;
        for (int p = 0; p < mesh.x.size(); ++p) {
            // A slightly warped cube, so that the wall's nodes differ in spacing.
            mesh.x[p] = mesh.x[p] * (1.0 + 0.1 * mesh.y[p]);
            // Computed after the node was moved, so the value fits the place where the node is
            // written. Node (1, 1, z) moves to x = 1.1, while nodes at x = 0 or y = 0 stay.
            values << wallField(DVector3D(mesh.x[p], mesh.y[p], mesh.z[p]));
        }
        mesh.fields = {{"f", values}};
        const QString path = m_dir.filePath(QStringLiteral("wall_%1.cgns").arg(++m_files));
        // Null tells the caller that the file could not be written. meshOut is then left as it
        // was.
        if (!writeMesh(path, {mesh}))
            return nullptr;
        const qint64 item = m_doc->addGroup(QStringLiteral("zone"));
        m_doc->m_pSimulation->getItem(item, -1)->setGridType(2);
        GridManager()->addUnsGrid(m_sim, item, 0, path, IVector3D(3, 1, 1), IVector3D(1, 1, 1), -1.0);
        // Grid and solution come from the same file. Its field named "f" becomes the variable m_f,
        // which the block uses too, so one scalar id serves all surface kinds.
        SolutionManager()->addUnstructredSolution(m_sim, item, m_f, {path}, QStringLiteral("f"), 1, 0, -1.0,
                                                  IVector3D(3, 1, 1), IVector3D(1, 1, 1), false);
        *meshOut = mesh;
        return new CTestSelectable(2, m_sim, item, new CUnsBCDrawable(m_sim, kView, item, QStringLiteral("wall")),
                                   QStringLiteral("zone"));
    }

    CCoordinateSurfaceSelectable* coordinateSurface(const QVector<qint64>& subjects, const DVector3D& normal,
                                                    double offset)
    {
        // The subjects are the ids of the main selectables to cut, and the plane is set after
        // them. The surface belongs to no single item, hence the -1.
        auto* surface = new CCoordinateSurfaceSelectable(4, m_sim, kView, -1, true);
        surface->getIntersector()->setSubjectIdList(subjects);
        surface->getIntersector()->setPlane(normal, offset);
        return surface;
    }

    std::unique_ptr<CTimeHistoryDataFilter> filterOn(const ISelectable* s)
    {
        // The second argument is false here, and the unique_ptr ends the filter with the test.
        // deletionRules passes true and holds its filter by QPointer, because there the filter is
        // deleted by others.
        return std::make_unique<CTimeHistoryDataFilter>(s->getId(), false);
    }

    // A block whose field "t" equals the time code at each of five levels
    // (one of them negative) and whose grid moves by 0.1 in x per level.
    qint64 m_levelsBlock = -1;
    qint64 m_t = -1;
    // Ascending, unevenly spaced and with one negative code. An index, a step or a spacing used in
    // place of the code would give visibly different numbers.
    const QVector<double> m_codes{-0.5, 0.5, 1.0, 2.0, 2.5};
    // Level 3 lies 0.3 to the right of level 0. Level 0 has no shift, which seriesAndMovingGrid
    // relies on.
    DVector3D shift(int level) const { return DVector3D(0.1 * level, 0.0, 0.0); }

    void clearSelectables()
    {
        // Covers the selectables of this simulation, both the tests' own and the coordinate
        // surface. The tests create them with new and never delete them themselves.
        for (ISelectable* s : SelectableManager()->getSelectableList(-1, m_sim, -1, false))
            delete s;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The services and the user interface are installed before the document is made, so they
        // are there for whatever loads or reports from then on.
        installDataServices();
        IDocumentGui::install(&m_gui);
        m_timed = new CTimedSimulation;
        m_doc = std::make_unique<CFieldBlocks>(m_dir.path(), kView, m_timed);
        m_sim = m_doc->m_nSimulationId;
        // Made before any other variable, so f comes first in the variable list. modelEdgeCases
        // and propertyTable count on that position.
        m_f = m_doc->variable(QStringLiteral("f"));
        m_block = m_doc->addBlock(QStringLiteral("block"), kBlock, blockNode);
        QVERIFY(m_block != -1);
        QVERIFY(m_doc->addField(m_block, m_f, blockField));
    }

    void cleanup()
    {
        // The filters go before the surfaces they stand on. Deleting a surface's selectable takes
        // its filter along, as deletionRules shows, and in this order that reaction is not needed.
        DataFilterManager()->clearDataFilters();
        clearSelectables();
        m_timed->clearTimes();
        // Carries out the pending deleteLater calls now, so that no object of this test ends in
        // the middle of the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase()
    {
        // m_gui is a member and ends with this object, so the installed pointer must not outlive
        // it.
        IDocumentGui::install(nullptr);
        SolutionManager()->removeSolution(m_sim, -1, -1);
        CTestSimulation::removeAllViews();
    }

    // ---------------------------------------------------------------------
    // Nearest nodes and weights

    void nearestNodes_data()
    {
        // Each row gives the indices from near to far with their weights. The nearest node is the
        // first index, and the order is part of what is checked.
        QTest::addColumn<QVector<DVector3D>>("nodes");
        QTest::addColumn<DVector3D>("point");
        QTest::addColumn<QVector<qint64>>("indices");
        QTest::addColumn<QVector<double>>("weights");
        const QVector<DVector3D> square{DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 1, 0),
                                        DVector3D(1, 1, 0), DVector3D(3, 3, 0)};
        // The distance of 0.99e-6 is just below the limit of 1e-6, so node 1 stands alone with the
        // weight 1.
        QTest::newRow("within 1e-6 of a node: that node alone")
            << square << DVector3D(1.0, 0.99e-6, 0.0) << QVector<qint64>{1} << QVector<double>{1.0};
        const double e = 1.1e-6;
        // Seen from (1, e, 0), node 1 is e away, node 3 is 1 - e, node 0 a little over 1 and node
        // 2 about 1.41. The node at (3, 3, 0) is the fifth and drops out. The tiny first distance
        // gives node 1 nearly the whole weight.
        QTest::newRow("1.1e-6 from a node: four weights")
            << square << DVector3D(1.0, e, 0.0) << QVector<qint64>{1, 3, 0, 2}
            << inverseDistance({e, 1.0 - e, std::sqrt(1.0 + e * e), std::sqrt(1.0 + (1.0 - e) * (1.0 - e))});
        // Fewer nodes than four are all used. From (0, 0, 4) the distances are 4, the root of 4 +
        // 16, and 5.
        QTest::newRow("three nodes: three weights")
            << QVector<DVector3D>{DVector3D(0, 0, 0), DVector3D(2, 0, 0), DVector3D(0, 3, 0)} << DVector3D(0, 0, 4)
            << QVector<qint64>{0, 1, 2} << inverseDistance({4.0, std::sqrt(20.0), 5.0});
        // The last three nodes are all at distance 1, but after 0.5, 0.7 and 0.8 there is one
        // place left. It goes to index 3, the first of them in the list.
        const QVector<DVector3D> tie{DVector3D(0.5, 0, 0), DVector3D(0, 0.7, 0), DVector3D(0, 0, 0.8),
                                     DVector3D(0, 1, 0),   DVector3D(1, 0, 0),   DVector3D(0, 0, 1)};
        QTest::newRow("tie at the cut keeps the earlier node")
            << tie << DVector3D() << QVector<qint64>{0, 1, 2, 3} << inverseDistance({0.5, 0.7, 0.8, 1.0});
        // The nodes at distance 1 are 1 and 3, those at distance 2 are 0 and 2. Equal distances
        // keep the order of the list, which gives 1, 3, 0, 2.
        QTest::newRow("distances 1, 1, 2, 2")
            << QVector<DVector3D>{DVector3D(2, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 2, 0), DVector3D(0, 1, 0),
                                  DVector3D(3, 0, 0)}
            << DVector3D() << QVector<qint64>{1, 3, 0, 2} << QVector<double>{1.0 / 3, 1.0 / 3, 1.0 / 6, 1.0 / 6};
    }

    void nearestNodes()
    {
        QFETCH(QVector<DVector3D>, nodes);
        QFETCH(DVector3D, point);
        QFETCH(QVector<qint64>, indices);
        QFETCH(QVector<double>, weights);
        // A new group for each row, so the clouds of different rows do not share an item.
        const qint64 item = m_doc->addGroup(QStringLiteral("cloud"));
        auto* cloud = new CTestSelectable(8, m_sim, item, new CPointCloudDrawable(nodes, m_sim, kView, item),
                                          QStringLiteral("cloud"));
        auto filter = filterOn(cloud);
        QCOMPARE(filter->getSurfaceNodeList(), nodes);
        // Starts at a number that is no node index, so that a value left unset cannot pass.
        qint64 nearest = -2;
        QVector<qint64> gotIndices;
        QVector<double> gotWeights;
        filter->computeInterpolationData(point, nearest, gotIndices, gotWeights);
        QCOMPARE(gotIndices, indices);
        QCOMPARE(nearest, indices.first());
        QCOMPARE(gotWeights.size(), weights.size());
        for (int m = 0; m < weights.size(); ++m)
            QVERIFY2(std::fabs(gotWeights[m] - weights[m]) < 1e-15,
                     qPrintable(QStringLiteral("weight %1: %2, expected %3").arg(m).arg(gotWeights[m], 0, 'g', 17)
                                    .arg(weights[m], 0, 'g', 17)));
        filter->addPickedPoint(point);
        // In these rows a single index arises just when the point lies on a node, and the record
        // must be marked as exact in that case and in no other.
        QCOMPARE(filter->getPickedPointRecords().first().exact, indices.size() == 1);
    }

    // 300 random nodes and 40 random points: numpy's choice and weights.
    void weightsOnARandomCloud()
    {
        // Nodes and points come from one seeded generator, the points continuing where the nodes
        // ended, so the cloud is the same on each run.
        QRandomGenerator random(132);
        QVector<DVector3D> nodes, points;
        for (int n = 0; n < 300; ++n)
            nodes << DVector3D(random.generateDouble(), random.generateDouble(), 0.2 * random.generateDouble());
        for (int n = 0; n < 40; ++n)
            points << DVector3D(random.generateDouble(), random.generateDouble(), 0.2 * random.generateDouble());
        const qint64 item = m_doc->addGroup(QStringLiteral("random"));
        auto* cloud = new CTestSelectable(8, m_sim, item, new CPointCloudDrawable(nodes, m_sim, kView, item),
                                          QStringLiteral("random"));
        auto filter = filterOn(cloud);
        // No values are passed, as this test compares the choice of nodes and their weights alone.
        const QJsonArray expected = runNumpy(nodes, {}, points, m_dir.path());
        QCOMPARE(expected.size(), points.size());
        for (int p = 0; p < points.size(); ++p) {
            qint64 nearest = -1;
            QVector<qint64> indices;
            QVector<double> weights;
            filter->computeInterpolationData(points[p], nearest, indices, weights);
            const QJsonObject e = expected.at(p).toObject();
            const QJsonArray ei = e.value("indices").toArray(), ew = e.value("weights").toArray();
            QCOMPARE(indices.size(), ei.size());
            for (int m = 0; m < ei.size(); ++m) {
                // Compared place by place, so the order from near to far has to agree with numpy
                // as well, not just the set of nodes.
                QCOMPARE(indices[m], qint64(ei.at(m).toInt()));
                QVERIFY(std::fabs(weights[m] - ew.at(m).toDouble()) < 1e-12);
            }
        }
    }

    // ---------------------------------------------------------------------
    // Values on every surface kind

    void valuesOnEverySurface_data()
    {
        // The word decides in the test how the surface is built and which nodes are expected. The
        // three block rows take an inner I, an inner J and an outer K plane.
        QTest::addColumn<QString>("kind");
        QTest::newRow("block surface I = 2") << "I";
        QTest::newRow("block surface J = 3") << "J";
        QTest::newRow("block surface K = 1") << "K";
        QTest::newRow("point cloud of the block's nodes") << "cloud";
        QTest::newRow("boundary surface of a CGNS zone") << "bc";
    }

    void valuesOnEverySurface()
    {
        QFETCH(QString, kind);
        SSurfaceCase c;
        // Both stay at -1 for the cloud and the boundary. A direction of 0 or more marks a surface
        // with a constant index, both for the node list and for isStructuredSurface.
        qint64 constant = -1;
        int direction = -1;
        if (kind == "I" || kind == "J" || kind == "K") {
            // "J" gives direction 1 and the constant 3, a surface of 5 by 3 nodes.
            direction = kind == "I" ? 0 : (kind == "J" ? 1 : 2);
            constant = direction == 0 ? 2 : (direction == 1 ? 3 : 1);
            c.selectableId = blockSurface(Direction_e(direction), constant)->getId();
        }
        if (kind == "cloud") {
            QVector<DVector3D> nodes;
            for (qint64 k = 1; k <= kBlock.z; ++k)
                for (qint64 j = 1; j <= kBlock.y; ++j)
                    for (qint64 i = 1; i <= kBlock.x; ++i)
                        nodes << blockNode(IVector3D(i, j, k));
            c.selectableId = (new CTestSelectable(8, m_sim, m_block, new CPointCloudDrawable(nodes, m_sim, kView,
                                                                                             m_block),
                                                  QStringLiteral("cloud")))
                                 ->getId();
        }
        if (kind == "bc") {
            SMeshZone mesh;
            CTestSelectable* wall = addBoundary(3, &mesh);
            QVERIFY(wall);
            c.selectableId = wall->getId();
            for (int p = 0; p < mesh.x.size(); ++p)
                if (mesh.z[p] == 0.0) {
                    // Picked by z exactly 0, which holds for the wall's nodes because addBoundary
                    // moves the nodes in x alone.
                    c.nodes << DVector3D(mesh.x[p], mesh.y[p], mesh.z[p]);
                    c.values << mesh.fields.first().second.at(p);
                }
        } else {
            for (qint64 k = 1; k <= kBlock.z; ++k)
                for (qint64 j = 1; j <= kBlock.y; ++j)
                    for (qint64 i = 1; i <= kBlock.x; ++i) {
                        const IVector3D n(i, j, k);
                        // Direction -1 lets all 60 nodes through. I = 2 keeps 12 of them, J = 3
                        // keeps 15 and K = 1 keeps 20.
                        if (direction >= 0 && n[direction] != constant)
                            continue;
                        c.nodes << blockNode(n);
                        c.values << blockField(n);
                    }
        }
        auto filter = std::make_unique<CTimeHistoryDataFilter>(c.selectableId, false);
        QCOMPARE(filter->isStructuredSurface(), direction >= 0);
        // The filter may list the nodes in another order than the test. From here on an index into
        // offered must not be used on c.nodes, or the other way round.
        QVector<DVector3D> offered = filter->getSurfaceNodeList();
        // Equal length and the presence of each expected node together mean that the two lists
        // hold the same nodes, since no two nodes of a surface coincide.
        QCOMPARE(offered.size(), c.nodes.size());
        for (const DVector3D& node : c.nodes)
            QVERIFY2(offered.contains(node), qPrintable(describe(node)));

        // On the nodes: the node's value, exactly.
        for (int n = 0; n < c.nodes.size(); ++n) {
            filter->addPickedPoint(c.nodes[n]);
            QVERIFY(filter->getPickedPointRecords().last().exact);
            // Compared without a tolerance: a point on a node takes the node's value as it is,
            // with no weighted sum that could round. The -1.0 is also the time code under which
            // the boundary's grid and solution were added.
            QCOMPARE(filter->getScalarAtPointTime(n, m_f, -1.0), c.values[n]);
        }
        // Empties the list, so that record p belongs to points[p] again in the loop below.
        filter->clearPickedPoints();
        // Between them: numpy's weighted sums of the same nodes.
        const QVector<DVector3D> points = pointsBetween(c.nodes, 25, 7 + quint32(kind.size()));
        // numpy works on the test's own node list, not on the one the filter offers, so a wrong
        // list from the filter cannot confirm itself.
        const QJsonArray expected = runNumpy(c.nodes, c.values, points, m_dir.path());
        QCOMPARE(expected.size(), points.size());
        for (int p = 0; p < points.size(); ++p) {
            filter->addPickedPoint(points[p]);
            const SPickedPoint& r = filter->getPickedPointRecords().at(p);
            const QJsonObject e = expected.at(p).toObject();
            const QJsonArray ei = e.value("indices").toArray(), ew = e.value("weights").toArray();
            QCOMPARE(r.nodeIndices.size(), ei.size());
            for (int m = 0; m < ei.size(); ++m) {
                // The two indices count into different lists, so the nodes are compared by their
                // coordinates.
                QCOMPARE(offered.at(int(r.nodeIndices[m])), c.nodes.at(ei.at(m).toInt()));
                QVERIFY(std::fabs(r.weights[m] - ew.at(m).toDouble()) < 1e-12);
            }
            const double value = filter->getScalarAtPointTime(p, m_f, -1.0);
            // The message gives the point with all its digits and both values, enough to repeat
            // the case by hand.
            QVERIFY2(std::fabs(value - e.value("value").toDouble()) < 1e-12,
                     qPrintable(QStringLiteral("point %1 %2: %3, numpy %4").arg(p).arg(describe(points[p]))
                                    .arg(value, 0, 'g', 17).arg(e.value("value").toDouble(), 0, 'g', 17)));
        }
    }

    // A coordinate surface across the block: a pick takes the nearest cut
    // point, whose value is factor × A + (1 − factor) × B of its edge.
    void coordinateSurfaceValues()
    {
        // A main selectable without a drawable. It is the one that cuts the grid of its item for
        // the plane.
        auto* block = new CTestSelectable(1, m_sim, m_block, nullptr, QStringLiteral("block"), true);
        // The plane z = 0.45 passes through the block, whose nodes lie between z = 0 and z = 0.71.
        CCoordinateSurfaceSelectable* surface = coordinateSurface({block->getId()}, DVector3D(0, 0, 1), 0.45);
        auto filter = filterOn(surface);
        QVERIFY(filter->isCoordinateSurface());
        CPlaneIntersector* cut = surface->getIntersector();
        QCOMPARE(filter->getSurfaceNodeList().size(), int(cut->getIntersectCount()));
        // The indices 0, 3 and the last one picked below need more than four cut points to be
        // distinct.
        QVERIFY(cut->getIntersectCount() > 4);
        // The intersector keeps one list per subject. There is a single subject here, so first()
        // is its list and the record's subjectIndex must be 0.
        const QVector<DVector3D>& cloud = cut->m_pointsList.first();
        for (int d : {0, 3, int(cloud.size()) - 1}) {
            // The pick lies about 0.001 away from the cut point, a thousand times the 1e-6 limit
            // of the other surfaces, and still counts as exact: a coordinate surface snaps to the
            // nearest cut point and does not blend four of them.
            filter->addPickedPoint(cloud[d] + DVector3D(1e-4, -1e-4, 1e-3));
            const SPickedPoint& r = filter->getPickedPointRecords().last();
            QVERIFY(r.exact);
            QCOMPARE(r.subjectIndex, qint64(0));
            QCOMPARE(r.pointIndex, qint64(d));
            QCOMPARE(r.firstNode, cut->m_nodeAList.first().at(d));
            const double f = cut->m_factorsList.first().at(d);
            QCOMPARE(r.factor, f);
            // With the factor 0.25 on an edge from the value 221 to the value 222 this is 0.25 *
            // 221 + 0.75 * 222 = 221.75.
            const double expected = f * blockField(r.firstNode) + (1.0 - f) * blockField(r.secondNode);
            const double value =
                filter->getScalarAtPointTime(filter->getPickedPointList().size() - 1, m_f, -1.0);
            QVERIFY2(std::fabs(value - expected) < 1e-12, qPrintable(QString::number(value - expected)));
        }
    }

    // ---------------------------------------------------------------------
    // Series over levels and a moving grid

    void seriesAndMovingGrid()
    {
        // The steps run 100, 200 and so on, so that index, step and code of a level are three
        // different numbers.
        for (int l = 0; l < m_codes.size(); ++l)
            m_timed->addTimeCode(m_codes[l], 100 * (l + 1));
        const qint64 t = m_doc->variable(QStringLiteral("t"));
        const qint64 item = m_doc->addBlock(QStringLiteral("moving"), IVector3D(4, 3, 2), blockNode);
        for (int l = 0; l < m_codes.size(); ++l) {
            const double code = m_codes[l];
            // The field has the same value on all nodes of a level. Any weights that add up to 1
            // give the time code, so this checks which level is read and not the interpolation.
            QVERIFY(m_doc->addField(item, t, [code](const IVector3D&) { return code; }, code));
            QVERIFY(m_doc->addGridLevel(
                item, [this, l](const IVector3D& n) { return blockNode(n) + shift(l); }, code));
        }
        // The surface is on the moving item, not on the shared block, whose grid has no levels.
        CTestSelectable* surface = blockSurface(DIRECTION_K, 1, item);
        auto filter = filterOn(surface);
        QCOMPARE(filter->getTimeCodeList(), m_codes);
        QCOMPARE(filter->getSampleCount(), qint64(5));
        filter->setSelectedScalarId(t);
        // The middle between two nodes on a diagonal lies on no node, so the first point is a
        // blend of four nodes. The second one sits on a node, and both kinds are followed below.
        const DVector3D between = (blockNode(IVector3D(1, 1, 1)) + blockNode(IVector3D(2, 2, 1))) * 0.5;
        filter->addPickedPoint(between);
        filter->addPickedPoint(blockNode(IVector3D(3, 2, 1)));
        QCOMPARE(filter->getSeriesCount(), qint64(2));
        // One row for each time variable, in the order of the enum: the index counted from 1, the
        // time step and the time code.
        const QVector<double> xs[3] = {{1, 2, 3, 4, 5}, {100, 200, 300, 400, 500}, m_codes};
        for (int variable = 0; variable < 3; ++variable) {
            filter->setTimeVariable(TimeHistoryTimeVariable_e(variable));
            for (qint64 series = 0; series < 2; ++series) {
                QVector<double> x, y;
                filter->getSeriesData(series, x, y);
                QCOMPARE(x, xs[variable]);
                // The series asks for the negative level too.
                QCOMPARE(y.size(), m_codes.size());
                for (int l = 0; l < m_codes.size(); ++l)
                    QVERIFY2(std::fabs(y[l] - m_codes[l]) < 1e-12, qPrintable(QString::number(y[l])));
                // The samples leave it out.
                QVector<double> samples = filter->getSampleData(DataId::timeHistorySeries(series, 0), false);
                // The level with the code -0.5 has no value in the samples. It is filled in from
                // the series, so that the other four can be compared in one go.
                QCOMPARE(samples[0], kNoValue);
                samples[0] = y[0];
                QCOMPARE(samples, y);
            }
        }
        // The points follow the grid at each time change, to the blend of
        // their nodes there.
        const SPickedPoint record = filter->getPickedPointRecords().first();
        // A copy of the record as it was picked, to hold against the filter's own record after
        // each change. It must not be an exact one, or the blend below would be a single node.
        QVERIFY(!record.exact);
        DVector3D blend;
        // Taken before the first time change, from the node positions without a shift. The point
        // moves to this blend and not to the place that was clicked, which may differ from it.
        for (int m = 0; m < record.nodeIndices.size(); ++m)
            blend = blend + filter->getSurfaceNodeList().at(int(record.nodeIndices[m])) * record.weights[m];
        // Made after the points were picked, so it counts just what the time changes cause.
        QSignalSpy data(filter.get(), &CDataFilter::SignalSampleDataChanged);
        // Goes forward, back and forward again. Adding up shifts from change to change would miss
        // the target, so the position has to come from the grid of the current level.
        for (int l : {3, 1, 4}) {
            // The new time is set before the signal is sent by hand, because the filter looks up
            // the grid of the current time when it hears the signal.
            SimulationManager()->setSimulationTimeCode(kView, m_sim, m_codes[l]);
            emit SimulationManager()->SignalSimulationTimeChanged(kView, m_sim);
            const DVector3D moved = filter->getPickedPointList().first();
            const DVector3D expected = blend + shift(l);
            QVERIFY2((moved - expected).length() < 1e-12, qPrintable(describe(moved) + " " + describe(expected)));
            QVERIFY((filter->getPickedPointList().at(1) - (blockNode(IVector3D(3, 2, 1)) + shift(l))).length() <
                    1e-12);
            QCOMPARE(filter->getSurfaceNodeList().first(), blockNode(IVector3D(1, 1, 1)) + shift(l));
            // The interpolation stays as it was found.
            QCOMPARE(recordText(filter->getPickedPointRecords().first()), recordText(record));
        }
        // Moving the points leaves the series as they are, so the sample data must not be reported
        // as changed.
        QCOMPARE(data.count(), 0);
        QCOMPARE(filter->getPropertyValueString("TimeInfo", ""), QStringLiteral("5 time steps"));
    }

    // ---------------------------------------------------------------------
    // Model: ids, names, modes and signals

    void modelEdgeCases()
    {
        // The field f was stored once without a level, and these two levels are the test's own.
        // The series must find the same value at both.
        m_timed->addTimeCode(1.0, 10);
        m_timed->addTimeCode(2.0, 20);
        auto filter = filterOn(blockSurface(DIRECTION_K, 1));
        QCOMPARE(filter->getSampleCount(), qint64(2));
        QSignalSpy data(filter.get(), &CDataFilter::SignalSampleDataChanged);
        // No scalar chosen: samples have no value, the series plots the first variable.
        filter->addPickedPoint(blockNode(IVector3D(2, 2, 1)));
        // Without a chosen scalar the samples have nothing to show, while getSeriesData falls back
        // to the first variable, which is f.
        QCOMPARE(filter->getSampleData(qint64(0), DataId::timeHistorySeries(0, 0)), kNoValue);
        QVector<double> x, y;
        filter->getSeriesData(0, x, y);
        const qint64 first = VariableManager()->getVariableIdList(m_sim, false).first();
        QCOMPARE(first, m_f);
        // Both levels give 221, the value of node (2, 2, 1).
        QCOMPARE(y, (QVector<double>{blockField(IVector3D(2, 2, 1)), blockField(IVector3D(2, 2, 1))}));
        // The point is counted from 1 in the name and from 0 in the data id. "Value" stands in
        // until a scalar is chosen.
        QCOMPARE(filter->getDataIdName(DataId::timeHistorySeries(0, 0)), QStringLiteral("Value Point 1"));
        filter->setSelectedScalarId(m_f);
        QCOMPARE(filter->getDataIdName(DataId::timeHistorySeries(0, 0)), QStringLiteral("f Point 1"));

        // Plot mode 1 with [7, 9]: 11 is refused, 7 removed.
        filter->setPlotMode(TIMEHISTORY_MULTIPLE_SCALARS);
        filter->setSelectedScalarIdList({7, 9});
        // With several scalars there is one id per scalar, counting down from -10000. The ids -100
        // and 999999 are there with any number of series, as the check after clearing shows.
        QCOMPARE(filter->getDataIdList(), (QVector<qint64>{-100, -10000, -10001, 999999}));
        // No variable has the id 9, so the name falls back to the scalar's place in the list,
        // counted from 0. The id -10002 is beyond the two scalars and gets the plain "Data".
        QCOMPARE(filter->getDataIdName(-10001), QStringLiteral("Scalar 1 Point 1"));
        QCOMPARE(filter->getDataIdName(-10002), QStringLiteral("Data Point 1"));
        data.clear();
        filter->addSelectedScalarId(11);
        // A refused id must not signal either, or the plots would redraw for nothing.
        QCOMPARE(data.count(), 0);
        QCOMPARE(filter->getSelectedScalarIdList(), (QVector<qint64>{7, 9}));
        filter->removeSelectedScalarId(7);
        QCOMPARE(filter->getSelectedScalarIdList(), QVector<qint64>{9});
        QCOMPARE(data.count(), 1);
        filter->setSelectedScalarIdList({m_f});
        QCOMPARE(filter->getSampleData(qint64(1), qint64(-10000)), blockField(IVector3D(2, 2, 1)));

        // Clearing: no series, one sample per level, every value gone.
        filter->clearPickedPoints();
        // Clearing takes the series away but not the samples: their number follows the time
        // levels, and each then reads as having no value.
        QCOMPARE(filter->getPropertyValueString("PointCount", ""), QStringLiteral("0"));
        QCOMPARE(filter->getSampleCount(), qint64(2));
        QCOMPARE(filter->getSampleData(qint64(0), qint64(-10000)), kNoValue);
        filter->setPlotMode(TIMEHISTORY_MULTIPLE_POINTS);
        QCOMPARE(filter->getDataIdList(), (QVector<qint64>{-100, 999999}));

        // The time variable: the same value emits nothing, a new one only the signal.
        data.clear();
        // Physical time is already the value in force, so this call must stay silent.
        filter->setTimeVariable(TIMEHISTORY_PHYSICAL_TIME);
        QCOMPARE(data.count(), 0);
        // The samples stay (a rebuild would drop the selection).
        filter->setSampleIsSelected(1, true, -1);
        filter->setTimeVariable(TIMEHISTORY_TIME_STEP);
        QCOMPARE(data.count(), 1);
        QVERIFY(filter->getSampleIsSelected(1));
        // The property panel has to follow a change made by a call, not just the other way round.
        QCOMPARE(filter->getPropertyValueInt("TimeVariable", -1), qint64(1));
        // The time column follows the time variable: sample 1 now gives the step 20 and no longer
        // the code 2.0.
        QCOMPARE(filter->getSampleData(qint64(1), DataId::Time), 20.0);
        // Series 10 still has a colour of the palette. A negative index is no series and gets
        // plain blue.
        QCOMPARE(filter->getSeriesColor(10), QColor(0x00, 0x72, 0xBD));
        QCOMPARE(filter->getSeriesColor(-1), QColor(Qt::blue));
    }

    // ---------------------------------------------------------------------
    // Properties and reactions

    void propertyTable()
    {
        // Two levels, for the "2 time steps" expected in the table.
        m_timed->addTimeCode(1.0, 10);
        m_timed->addTimeCode(2.0, 20);
        auto filter = filterOn(blockSurface(DIRECTION_J, 2));
        struct SRow
        {
            const char* key;
            const char* label;
            const char* category;
            // Compared with the "Property" parameter, which decides how the panel presents the
            // row: 0 for the rows of plain text, 4 for the choices and 6 for the two buttons.
            int kind;
            QString value;
        };
        const QVector<SRow> rows{{"SimulationName", "Simulation", "Data Source", 0, m_timed->getName()},
                                 {"SurfaceName", "Surface", "Data Source", 0, QStringLiteral("surface")},
                                 {"TimeInfo", "Time Data", "Data Source", 0, QStringLiteral("2 time steps")},
                                 {"PlotMode", "Plot Mode", "Plot Settings", 4, QStringLiteral("0")},
                                 {"SelectedScalar", "Scalar Variable", "Plot Settings", 4, QStringLiteral("0")},
                                 {"TimeVariable", "Time Variable", "Plot Settings", 4, QStringLiteral("2")},
                                 {"AddPoint", "Add Point", "Points", 6, QStringLiteral(":/Icons/pick.png")},
                                 {"ClearPoints", "Clear All Points", "Points", 6, QStringLiteral(":/Icons/delete.png")},
                                 {"PointCount", "Point Count", "Points", 0, QStringLiteral("0")}};
        // The filter's own rows must follow one another without a gap from "SimulationName" on.
        // Other rows may stand before or after them.
        QStringList keys;
        for (const CDataProperty& p : filter->getDataPropertyList())
            keys << p.getName();
        int at = keys.indexOf("SimulationName");
        QVERIFY(at >= 0);
        for (const SRow& row : rows) {
            // value() gives an empty text beyond the end of the list, so a missing row fails the
            // comparison instead of stopping the program.
            QCOMPARE(keys.value(at++), QString::fromLatin1(row.key));
            const CDataProperty& p = filter->getDataProperty(QString::fromLatin1(row.key));
            QCOMPARE(p.getText(), QString::fromLatin1(row.label));
            QCOMPARE(p.getCategory(), QString::fromLatin1(row.category));
            QCOMPARE(p.getParameterInt("Property", -1), qint64(row.kind));
            QCOMPARE(p.getParameterString("Value", ""), row.value);
        }
        QCOMPARE(filter->getPropertyIcon("Data Source"), QStringLiteral(":/Icons/surface.png"));
        QCOMPARE(filter->getPropertyIcon("Plot Settings"), QStringLiteral(":/Icons/scatter.png"));
        QCOMPARE(filter->getPropertyIcon("Points"), QStringLiteral(":/Icons/pick.png"));
        const QStringList names = {"-- Select Scalar --", "f"};
        // Compares the first two entries alone, because variables added by other tests may follow.
        QCOMPARE(filter->getPropertyParameterStringList("SelectedScalar", "PossibleValues", {}).mid(0, 2), names);

        // The scalar choice: entry 0 changes nothing, entry p the variable p - 1.
        const qint64 g = m_doc->variable(QStringLiteral("g"));
        const qint64 h = m_doc->variable(QStringLiteral("h"));
        const QVector<qint64> ids = VariableManager()->getVariableIdList(m_sim, false);
        // Entry "3" is chosen below and stands for ids.at(2), so three variables have to exist
        // even when this test runs alone.
        QVERIFY(ids.size() >= 3);
        filter->setSelectedScalarId(ids.at(1));
        // Entry 0 is the "-- Select Scalar --" line. Choosing it keeps the scalar that was set.
        filter->setPropertyValue(QStringLiteral("SelectedScalar"), QStringLiteral("0"));
        QCOMPARE(filter->getSelectedScalarId(), ids.at(1));
        filter->setPropertyValue(QStringLiteral("SelectedScalar"), QStringLiteral("3"));
        QCOMPARE(filter->getSelectedScalarId(), ids.at(2));
        // A variable added later shows after a refresh, the choice kept.
        filter->refreshDynamicProperties();
        const QStringList choices = filter->getPropertyParameterStringList("SelectedScalar", "PossibleValues", {});
        // One entry more than there are variables, for the line that asks for a choice.
        QCOMPARE(choices.size(), ids.size() + 1);
        QVERIFY(choices.contains("g") && choices.contains("h"));
        // The refresh builds the list anew, and the entry has to be worked out again from the
        // chosen scalar.
        QCOMPARE(filter->getPropertyValueString("SelectedScalar", ""), QStringLiteral("3"));
        // The two ids are not needed. The calls were made to add the variables.
        Q_UNUSED(g);
        Q_UNUSED(h);
        // Plot mode and time variable from the panel.
        filter->setPropertyValue(QStringLiteral("PlotMode"), QStringLiteral("1"));
        QCOMPARE(filter->getPlotMode(), TIMEHISTORY_MULTIPLE_SCALARS);
        filter->setPropertyValue(QStringLiteral("TimeVariable"), QStringLiteral("0"));
        QCOMPARE(filter->getTimeVariable(), TIMEHISTORY_TIME_INDEX);
        QCOMPARE(filter->getTimeVariableName(), QStringLiteral("Time Index"));
    }

    // ---------------------------------------------------------------------
    // Byte form

    void bytesRoundTrip()
    {
        for (int l = 0; l < 3; ++l)
            m_timed->addTimeCode(0.5 * (l + 1), 10 * (l + 1));
        CTestSelectable* surface = blockSurface(DIRECTION_I, 3);
        auto filter = filterOn(surface);
        filter->setSelectedScalarId(m_f);
        filter->addPickedPoint(blockNode(IVector3D(3, 2, 2)));
        // The three picks differ in kind: on a node, between two nodes, and 0.05 above a node,
        // which is far beyond the 1e-6 that count as on it.
        filter->addPickedPoint((blockNode(IVector3D(3, 1, 1)) + blockNode(IVector3D(3, 2, 2))) * 0.5);
        filter->addPickedPoint(blockNode(IVector3D(3, 4, 3)) + DVector3D(0, 0, 0.05));
        filter->setTimeVariable(TIMEHISTORY_TIME_INDEX);
        const QByteArray bytes = filter->saveToByteArray();

        // Read back into a bare filter: the same surface, records and values.
        // Bare filters belong to the data filter manager.
        auto* loaded = new CTimeHistoryDataFilter(m_sim, kView);
        // Everything expected below has to come from the bytes, since this filter was made without
        // a surface.
        QVERIFY(loaded->loadFromByteArray(bytes, 1.7));
        QCOMPARE(loaded->getSurfaceSelectableId(), surface->getId());
        QCOMPARE(loaded->getItemId(), m_block);
        QCOMPARE(loaded->getPickedPointList(), filter->getPickedPointList());
        for (int p = 0; p < 3; ++p)
            QCOMPARE(recordText(loaded->getPickedPointRecords().at(p)), recordText(filter->getPickedPointRecords().at(p)));
        QCOMPARE(loaded->getTimeVariable(), TIMEHISTORY_TIME_INDEX);
        QCOMPARE(loaded->getSelectedScalarId(), m_f);
        QCOMPARE(loaded->getSampleCount(), qint64(3));
        for (qint64 id : filter->getDataIdList())
            QCOMPARE(loaded->getSampleData(id, false), filter->getSampleData(id, false));
        QCOMPARE(loaded->getPropertyValueString("PointCount", ""), QStringLiteral("3"));
        // Saving the loaded filter must give the same bytes again. This also covers fields that
        // have no check of their own here.
        QCOMPARE(loaded->saveToByteArray(), bytes);

        // Without the surface (the older form): points, no samples until
        // the next time change, then no values.
        const QByteArray identification = SelectableManager()->saveSelectableIdentification({surface->getId()});
        // The surface's identification is the last field, a byte array that QDataStream writes as
        // a 4-byte length and the bytes. Both are cut off.
        const QByteArray older = bytes.left(bytes.size() - 4 - identification.size());
        auto* bare = new CTimeHistoryDataFilter(m_sim, kView);
        QVERIFY(bare->loadFromByteArray(older, 1.7));
        QCOMPARE(bare->getSurfaceSelectableId(), qint64(-1));
        QCOMPARE(bare->getPropertyValueString("PointCount", ""), QStringLiteral("3"));
        QCOMPARE(bare->getPickedPointList(), filter->getPickedPointList());
        // Without a surface the samples are not built on loading. The signal sent below makes the
        // filter build one per time level.
        QCOMPARE(bare->getSampleCount(), qint64(0));
        QCOMPARE(bare->getTimeVariable(), TIMEHISTORY_TIME_INDEX);
        emit SimulationManager()->SignalSimulationTimeChanged(kView, m_sim);
        QCOMPARE(bare->getSampleCount(), qint64(3));
        for (int p = 0; p < 3; ++p)
            QCOMPARE(bare->getSampleData(DataId::timeHistorySeries(p, 0), false), (QVector<double>(3, kNoValue)));
        // Ending after the scalar list: "Physical Time".
        auto* eight = new CTimeHistoryDataFilter(m_sim, kView);
        // The last 8 bytes of the older form are the time variable, written as a 64-bit number.
        // Without them the filter takes physical time, and the property must say so as well.
        QVERIFY(eight->loadFromByteArray(older.left(older.size() - 8), 1.7));
        QCOMPARE(eight->getTimeVariable(), TIMEHISTORY_PHYSICAL_TIME);
        QCOMPARE(eight->getPropertyValueInt("TimeVariable", -1), qint64(2));
    }

    // Every cut inside a field, and counts beyond the bytes, answer false
    // and leave the filter as it was.
    void damagedBytesChangeNothing()
    {
        m_timed->addTimeCode(1.0, 10);
        CTestSelectable* surface = blockSurface(DIRECTION_K, 2);
        auto source = filterOn(surface);
        source->setSelectedScalarId(m_f);
        // The list of scalars is filled, so that the cuts below also fall inside its entries and
        // not just inside its count.
        source->setPlotMode(TIMEHISTORY_MULTIPLE_SCALARS);
        source->setSelectedScalarIdList({m_f});
        source->addPickedPoint(blockNode(IVector3D(2, 2, 2)));
        const QByteArray bytes = source->saveToByteArray();
        const QByteArray identification = SelectableManager()->saveSelectableIdentification({surface->getId()});
        // The two lengths at which the data may end without being damaged: after the time
        // variable, and 8 bytes earlier after the scalar list. The loop over the cuts leaves them
        // out.
        const int endOfNine = bytes.size() - 4 - identification.size();
        const int endOfEight = endOfNine - 8;

        auto* target = new CTimeHistoryDataFilter(m_sim, kView);
        target->setName(QStringLiteral("kept"));
        // The state to compare with after each refused load. The name "kept" makes it differ from
        // a filter that was reset.
        const QByteArray before = target->saveToByteArray();
        QByteArray base;
        {
            // The stream takes a pointer to a byte array that is not const, so it reads from a
            // copy. The first field is the base class's data as a byte array of its own.
            QByteArray copy = bytes;
            QDataStream in(&copy, QIODevice::ReadOnly);
            in >> base;
        }
        // The base's own cuts are the base's tests': a few of them, then
        // every cut of the filter's fields.
        const int own = 4 + base.size();
        for (int cut : {0, 3, 4, own / 2, own - 1})
            QVERIFY(!target->loadFromByteArray(bytes.left(cut), 1.7));
        for (int cut = own; cut < bytes.size(); ++cut) {
            const bool valid = cut == endOfEight || cut == endOfNine;
            if (valid)
                continue;
            QVERIFY2(!target->loadFromByteArray(bytes.left(cut), 1.7), qPrintable(QString::number(cut)));
            // A load that fails half way must not have taken over any field, which the same bytes
            // as before prove.
            QCOMPARE(target->saveToByteArray(), before);
        }
        // Counts that the bytes cannot hold.
        const auto forged = [&base](qint64 points, qint64 scalars) {
            QByteArray out;
            QDataStream s(&out, QIODevice::WriteOnly);
            // A count of points other than 0 ends the data right there, so the filter is promised
            // points that do not follow. With 0 points the fields up to the scalar count are
            // written.
            s << base << points;
            if (points == 0)
                s << qint64(0) << qint64(-1) << QByteArray() << scalars;
            return out;
        };
        // The count 2^62 is chosen to overflow: multiplied by 8 bytes per entry it wraps round to
        // 0 in 64 bits, and a check by multiplication would let it pass. Negative counts and a
        // single missing point are refused too.
        for (const QByteArray& damaged : {forged(qint64(1) << 62, 0), forged(-1, 0), forged(0, qint64(1) << 62),
                                          forged(0, -5), forged(1, 0)}) {
            QVERIFY(!target->loadFromByteArray(damaged, 1.7));
            QCOMPARE(target->saveToByteArray(), before);
        }
        // The counterpart: the same builder with both counts 0 gives valid data in the form
        // without time variable and surface. The refusals above are therefore due to the counts.
        QVERIFY(target->loadFromByteArray(forged(0, 0), 1.7));
    }

    // ---------------------------------------------------------------------
    // Point display and deletion

    void pointDisplay()
    {
        auto filter = filterOn(blockSurface(DIRECTION_K, 1));
        filter->addPickedPoint(blockNode(IVector3D(2, 2, 1)));
        // Hidden (the base's "0") until the item shows it.
        QVERIFY(!filter->getPointDisplay());
        filter->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("1"));
        // The filter hands out the interface, and the checks below need the point cloud behind it.
        auto* display = dynamic_cast<CPointCloudDrawable*>(filter->getPointDisplay());
        QVERIFY(display);
        QCOMPARE(display->getViewId(), kView);
        QCOMPARE(display->getShadeColor(), QColor(Qt::red));
        QCOMPARE(display->getWireframeColor(), QColor(Qt::red));
        QCOMPARE(display->getDisplayType(), DISPLAY_NODES);
        QVERIFY(display->getVisible());
        QCOMPARE(display->getXYZList(), filter->getPickedPointList());
        filter->addPickedPoint(blockNode(IVector3D(3, 3, 1)));
        // While the points are shown, a new pick reaches the existing drawable, which is still the
        // object fetched above.
        QCOMPARE(display->getXYZList().size(), 2);
        filter->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("0"));
        // Hiding keeps the drawable and just turns it invisible, and showing again brings back the
        // same object. Pointers held by others stay good through both.
        QCOMPARE(filter->getPointDisplay(), static_cast<IDrawable*>(display));
        QVERIFY(!display->getVisible());
        filter->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("1"));
        QCOMPARE(filter->getPointDisplay(), static_cast<IDrawable*>(display));
        QVERIFY(display->getVisible());
        // Hidden, point changes leave the drawable alone.
        filter->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("0"));
        filter->clearPickedPoints();
        // Still the two points from before. The drawable is behind the filter while it is hidden.
        QCOMPARE(display->getXYZList().size(), 2);
        // Ending the filter ends the drawable.
        QPointer<QObject> guard(dynamic_cast<QObject*>(static_cast<IDrawable*>(display)));
        // QPointer turns null when its object ends. The drawable may go by deleteLater, so the
        // pending deletions are carried out before the check.
        filter.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
    }

    void deletionRules_data()
    {
        // The filter depends on its surface and on the main selectable of the item it lies on. Any
        // other item may go without touching it.
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("removed");
        QTest::newRow("the surface's selectable") << "surface" << true;
        QTest::newRow("the main selectable of the filter's item") << "main" << true;
        QTest::newRow("a selectable of another item") << "other" << false;
    }

    void deletionRules()
    {
        QFETCH(QString, deleted);
        QFETCH(bool, removed);
        CTestSelectable* surface = blockSurface(DIRECTION_K, 3);
        // Shares the item with the surface, while the other main selectable is on a group of its
        // own. That difference in item is what the second and third row compare.
        auto* main = new CTestSelectable(1, m_sim, m_block, nullptr, QStringLiteral("block"), true);
        const qint64 otherItem = m_doc->addGroup(QStringLiteral("other"));
        auto* other = new CTestSelectable(1, m_sim, otherItem, nullptr, QStringLiteral("other"), true);
        // Held by QPointer because the filter is deleted from outside, and the pointer then turns
        // null. In the third row it lives on until cleanup() clears the filters.
        QPointer<CTimeHistoryDataFilter> filter(new CTimeHistoryDataFilter(surface->getId(), true));
        filter->addPickedPoint(blockNode(IVector3D(1, 1, 3)));
        filter->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("1"));
        // With the points shown, the filter goes while it has a drawable, so the removal covers
        // that case too.
        QVERIFY(filter->getPointDisplay());
        CTestSelectable* victim = deleted == "surface" ? surface : (deleted == "main" ? main : other);
        SelectableManager()->removeSelectable(victim, true);
        // Checked before the pending deletions are carried out: the filter has to be gone as soon
        // as removeSelectable returns, not at some later event.
        QCOMPARE(filter.isNull(), removed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace tst_timehistoryfilter

using tst_timehistoryfilter::TestTimeHistoryFilter;

// Makes the application object and runs the private slots in the order they are declared, between
// initTestCase and cleanupTestCase.
QTEST_MAIN(TestTimeHistoryFilter)
#include "tst_timehistoryfilter.moc"
