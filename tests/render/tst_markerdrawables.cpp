// Preparation tests of the marker, line, cell-pack, polygon-pack and curve
// drawables without GL: boxes, picking items and what picks report, the
// temporary marker's clock, cell centres of a real Plot3D file against VTK's
// vtkCellCenters, values and thresholds through the registries, time codes,
// grid transforms, and the flattening of polygon packs, damaged ones included.

#include "core/dmatrix4x4.h"
#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "render/cellpackdrawable.h"
#include "render/curvedrawable.h"
#include "render/glline.h"
#include "render/glnode.h"
#include "render/glpoint.h"
#include "render/gltriangle.h"
#include "render/linedrawable.h"
#include "render/pointdrawable.h"
#include "render/polygonpackdrawable.h"
#include "render/temporarypointdrawable.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/peers.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"
#include "variables/variable.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>
#include <cstdint>
#include <functional>

namespace tst_markerdrawables {

namespace
{
// Node counts, not cell counts: the block has 7 * 11 * 11 = 847 cells.
const IVector3D kBlockDim(8, 12, 12);
const IVector3D kOne(1, 1, 1);
const qint64 kView = 1;

QString gridPath()
{
    return QStringLiteral(ORVEL_TESTDATA_DIR) + QStringLiteral("/plot3d/multi-bin.xyz");
}

// Every item of a picking tree.
QVector<CGLItem*> allItems(CGLNode* node)
{
    // The list is cut to the count returned in used, so that itemsOf casts no entry beyond it.
    QVector<CGLItem*> items;
    qint64 used = 0, filled = 0;
    node->appendAllItems(items, used, filled, -1, true);
    items.resize(int(used));
    return items;
}

template <class Item>
QVector<Item*> itemsOf(CGLNode* node)
{
    // The selection goes by run-time type, so objects of classes derived from Item are included,
    // and the order of the tree is kept.
    QVector<Item*> out;
    for (CGLItem* item : allItems(node)) {
        if (auto* typed = dynamic_cast<Item*>(item))
            out.append(typed);
    }
    return out;
}

DVector3D positionOf(const CGLPoint* p)
{
    return DVector3D(p->m_dPosition[0], p->m_dPosition[1], p->m_dPosition[2]);
}

// A single-block Plot3D function file of one variable (C binary, doubles).
bool writeFunctionFile(const QString& path, const IVector3D& dim,
                       const std::function<double(qint64, qint64, qint64)>& f)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Number of blocks, three node counts and number of variables as 32-bit integers, without
    // record markers. The values follow directly: for 8 x 12 x 12 nodes, 20 header bytes and then
    // 1152 doubles.
    const int32_t header[5] = {1, int32_t(dim.x), int32_t(dim.y), int32_t(dim.z), 1};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    // i runs fastest and k slowest, as Plot3D stores its arrays, and f receives indices that start
    // at 1. Another nesting would put the values on the wrong nodes.
    for (qint64 k = 1; k <= dim.z; ++k)
        for (qint64 j = 1; j <= dim.y; ++j)
            for (qint64 i = 1; i <= dim.x; ++i) {
                const double v = f(i, j, k);
                file.write(reinterpret_cast<const char*>(&v), sizeof(v));
            }
    return true;
}

IVariable* nativeScalar(qint64 simulationId, const QString& name)
{
    // The tests refer to the variable by its id, under which the solution files are added later.
    auto* variable = new IVariable(simulationId, true);
    variable->setName(name);
    variable->setIsUserDefined(false);
    return variable;
}

// One line of the script's output. ijk counts from 1 and can be handed to a cell pack as it is; a
// cell whose distinct flag is not set is left out when centres are compared.
struct VtkCell
{
    IVector3D ijk;
    DVector3D centre;
    bool distinct;
};

// VTK's cell centres of one block of the grid file.
QVector<VtkCell> vtkCellCentres(int block)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ORVEL_SOURCE_DIR) + QStringLiteral("/tests/render/vtk_cell_centers.py"), gridPath(),
                  QString::number(block)});
    // The result is not looked at: a run that fails or takes more than two minutes leaves too few
    // lines, which the caller notices by the number of cells.
    python.waitForFinished(120000);
    QVector<VtkCell> cells;
    for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList v = line.split(' ');
        // A usable line has three indices, three coordinates and the flag; anything else the
        // script prints is passed over.
        if (v.size() != 7)
            continue;
        cells.append({IVector3D(v[0].toLongLong(), v[1].toLongLong(), v[2].toLongLong()),
                      DVector3D(v[3].toDouble(), v[4].toDouble(), v[5].toDouble()), v[6] == QLatin1String("1")});
    }
    // Puts the script's own error text into the test log, since the caller would otherwise report
    // just a wrong count.
    if (cells.isEmpty())
        qWarning("vtkCellCenters: %s", python.readAllStandardError().constData());
    return cells;
}

bool sameSingle(double a, double b)
{
    // Two doubles that nearly agree can round to neighbouring floats, so a small difference is
    // accepted as well: about 4.8e-7 for values up to 1, and in proportion to the value above
    // that.
    return float(a) == float(b) || qAbs(a - b) <= 4 * FLT_EPSILON * qMax(1.0, qAbs(a));
}

// The three pick ids of the picking points, by pick number.
QVector<QVector<qint64>> pickIds(CGLNode* node)
{
    QVector<QVector<qint64>> ids;
    for (CGLPoint* p : itemsOf<CGLPoint>(node))
        ids.append({p->m_iPickId[0], p->m_iPickId[1], p->m_iPickId[2]});
    // Sorted so that the comparison does not depend on where the tree keeps its items.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The time that fakeClock returns. It sits at file level because the clock is set as a plain
// function, which cannot carry a captured variable.
qint64 s_now = 0;
qint64 fakeClock() { return s_now; }
} // namespace

// All tests share the simulation, two blocks and two variables made in initTestCase. The managers
// keep their state from test to test, so a test that turns on transient display turns it off again
// at its end; cellValuesFollowTimeCode expects it off when it starts.
class TestMarkerDrawables : public QObject
{
    Q_OBJECT

private:
    // Holds the function files written by initTestCase; the directory is deleted together with
    // this object, so it has to outlive the tests that read them.
    QTemporaryDir m_dir;
    qint64 m_simulation = -1;
    // Ids of the two block items. Index b stands for block b of the grid file and for the share
    // 100 b in the stored values.
    qint64 m_blocks[2] = {-1, -1};
    // Has a solution on both blocks at times 10 and 20.
    IVariable* m_value = nullptr;
    // Has a solution on the first block alone, with values that differ in double precision but not
    // in single.
    IVariable* m_tie = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        CTestSimulation* simulation = CTestSimulation::createRegistered(kView);
        m_simulation = simulation->getId();
        for (qint64& block : m_blocks)
            block = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        m_value = nativeScalar(m_simulation, QStringLiteral("v"));
        m_tie = nativeScalar(m_simulation, QStringLiteral("tie"));
        // Block b's grid; values at time t: 1000 t + 100 b + i + 10 j + 100 k.
        for (int b = 0; b < 2; ++b) {
            // The grid is added once per block with time -1, and the tests read it at time codes
            // -1, 10 and 20 alike.
            GridManager()->addGrid(m_simulation, m_blocks[b], 0, gridPath(), b, -1.0, kBlockDim, kOne);
            for (double t : {10.0, 20.0}) {
                const QString file = m_dir.filePath(QStringLiteral("v%1_%2.f").arg(b).arg(t));
                // Example: block 1, time 10, node (2, 3, 4) holds 10000 + 100 + 2 + 30 + 400 =
                // 10532. Block, time and each index enter with their own share, so most mix-ups
                // show in the number, and all values are small enough to be exact in a float.
                QVERIFY(writeFunctionFile(file, kBlockDim, [b, t](qint64 i, qint64 j, qint64 k) {
                    return 1000.0 * t + 100.0 * b + double(i) + 10.0 * double(j) + 100.0 * double(k);
                }));
                SolutionManager()->addSolution(m_simulation, m_blocks[b], m_value->getId(), file, 0, 0, t, kBlockDim,
                                               kOne, false);
            }
        }
        // Node (2, 2, 2) holds 1.0000000001, every other node 1.0.
        const QString tie = m_dir.filePath(QStringLiteral("tie.f"));
        // Floats near 1 lie about 1.2e-7 apart, so 1.0000000001 becomes exactly 1.0 in single
        // precision. singlePrecisionTieKeepsFirstCell rests on this.
        QVERIFY(writeFunctionFile(tie, kBlockDim, [](qint64 i, qint64 j, qint64 k) {
            return i == 2 && j == 2 && k == 2 ? 1.0000000001 : 1.0;
        }));
        SolutionManager()->addSolution(m_simulation, m_blocks[0], m_tie->getId(), tie, 0, 0, -1.0, kBlockDim, kOne,
                                       false);
    }

    void cleanupTestCase()
    {
        // Repeated here because temporaryMarkerClock returns early when one of its checks fails
        // and would then leave the fake clock in place.
        CTemporaryPointDrawable::setClock(nullptr);
        SolutionManager()->removeSolution(m_simulation, -1, -1);
        CTestSimulation::removeAllViews();
    }

    // ---- Point markers ----------------------------------------------------

    void newMarkerAndMove()
    {
        CPointDrawable d(1, kView, -1);
        // Half the width of the marker's box, 2^-52, which keeps the box of a marker at the origin
        // from having zero size.
        const double half = std::ldexp(1.0, -52);
        QCOMPARE(d.getXYZMinimum(), DVector3D(-half, -half, -half));
        QCOMPARE(d.getXYZMaximum(), DVector3D(half, half, half));
        QCOMPARE(d.m_dPointSize, -1.0);
        // The constructor has already built the box and the picking point, so a new marker asks
        // for no preparation.
        QVERIFY(!d.isPrepareArrays());
        QVector<CGLPoint*> points = itemsOf<CGLPoint>(d.getGLNode());
        QCOMPARE(points.size(), 1);
        QCOMPARE(positionOf(points[0]), DVector3D(0, 0, 0));
        QCOMPARE(pickIds(d.getGLNode()), (QVector<QVector<qint64>>{{1, 1, 1}}));
        QCOMPARE(points[0]->m_dValue, 999999.0);

        // A move replaces the picking point and the box.
        d.setXYZ(DVector3D(3, -4, 5));
        // Doubles near 3 lie 2^-51 apart, so 3 + 2^-52 rounds back to 3 and the box shrinks to a
        // point. The expected values are formed by the same sums and round alike.
        QCOMPARE(d.getXYZMinimum(), DVector3D(3 - half, -4 - half, 5 - half));
        QCOMPARE(d.getXYZMaximum(), DVector3D(3 + half, -4 + half, 5 + half));
        // Fetched again because the pointers from before the move may no longer be valid.
        points = itemsOf<CGLPoint>(d.getGLNode());
        QCOMPARE(points.size(), 1);
        QCOMPARE(positionOf(points[0]), DVector3D(3, -4, 5));

        // Whatever was picked, the marker reports its own position.
        const double elsewhere[3] = {9, 9, 9};
        const qint64 id[3] = {7, 8, 9};
        CGLPoint other(99, elsewhere, id, 1.5, false);
        // The outputs start with values the marker would not report, so an output left unwritten
        // shows up.
        DVector3D position(1, 1, 1);
        IVector3D ijk(5, 5, 5);
        QString label = QStringLiteral("x"), valueLabel = QStringLiteral("y");
        double value = 0;
        d.getGLIdPoint(&other, position, ijk, label, value, valueLabel);
        QCOMPARE(position, DVector3D(3, -4, 5));
        QCOMPARE(ijk, IVector3D(0, 0, 0));
        QVERIFY(label.isEmpty() && valueLabel.isEmpty());
        // DBL_MAX is what a pick reports when there is no scalar value to show.
        QCOMPARE(value, DBL_MAX);

        // Limits: the marker mapped by the matrix, with the projective divide.
        QMatrix4x4 m;
        // QMatrix4x4 multiplies from the right, so the scaling acts on the point first: (3, -4, 5)
        // becomes (6, -8, 10) and then (7, -6, 13).
        m.translate(1, 2, 3);
        m.scale(2);
        // The limits start inverted, so the first point mapped replaces both ends; a single marker
        // makes low and high equal.
        double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        d.getDrawLimits(low, high, m);
        QCOMPARE(DVector3D(low), DVector3D(7, -6, 13));
        QCOMPARE(DVector3D(high), DVector3D(7, -6, 13));
    }

    void temporaryMarkerClock()
    {
        CTemporaryPointDrawable::setClock(&fakeClock);
        CTemporaryPointDrawable d(1, kView, -1);
        // The time is set before setVisible, which takes it as the start of the display period.
        s_now = 1000000;
        d.setVisible(true);
        d.setForceInvisible(true); // not consulted
        // The marker is visible at 499 and hidden at 500, so the limit itself no longer belongs to
        // the display period.
        s_now += 499;
        QVERIFY(d.getVisible());
        s_now += 1;
        QVERIFY(!d.getVisible());
        // Hidden for good: the clock running back does not show it again.
        s_now -= 100;
        QVERIFY(!d.getVisible());
        // Showing restarts the clock; hiding is at once.
        d.setVisible(true);
        QVERIFY(d.getVisible());
        d.setVisible(false);
        QVERIFY(!d.getVisible());
        // Gives back the normal clock before other tests run.
        CTemporaryPointDrawable::setClock(nullptr);
    }

    // ---- Line ---------------------------------------------------------------

    void lineEndPointsAndBox()
    {
        // A new line runs from the origin to (0, 1, 0). Unlike a new point marker it needs
        // prepareArrays before its box and picking item can be read.
        CLineDrawable d(-1, -1, -1);
        QCOMPARE(d.getPoint(0), DVector3D(0, 0, 0));
        QCOMPARE(d.getPoint(1), DVector3D(0, 1, 0));
        QVERIFY(d.isPrepareArrays());
        d.prepareArrays();
        QCOMPARE(d.getXYZMinimum(), DVector3D(0, 0, 0));
        QCOMPARE(d.getXYZMaximum(), DVector3D(0, 1, 0));
        QVector<CGLLine*> lines = itemsOf<CGLLine>(d.getGLNode());
        QCOMPARE(lines.size(), 1);
        // The tree holds the segment and nothing else, so the end points are no picking items of
        // their own.
        QCOMPARE(allItems(d.getGLNode()).size(), 1);

        // Indexes outside 0..1 change and invalidate nothing.
        d.m_bGeometryPrepared = true;
        d.setPoint(2, DVector3D(5, 5, 5));
        d.setPoint(-1, DVector3D(5, 5, 5));
        QVERIFY(d.m_bGeometryPrepared);
        QCOMPARE(d.getPoint(0), DVector3D(0, 0, 0));
        QCOMPARE(d.getPoint(1), DVector3D(0, 1, 0));
        // Reading outside 0..1 gives the zero vector, which cannot be told from a real end point
        // at the origin.
        QCOMPARE(d.getPoint(2), DVector3D(0, 0, 0));
        QCOMPARE(d.getPoint(-1), DVector3D(0, 0, 0));

        // Equal end points: a single-point box and a zero-length segment.
        d.setPoint(0, DVector3D(2, 3, 4));
        // A valid index clears the flag, and the box is brought up to date by the prepareArrays
        // call below.
        QVERIFY(!d.m_bGeometryPrepared);
        d.setPoint(1, DVector3D(2, 3, 4));
        d.prepareArrays();
        QCOMPARE(d.getXYZMinimum(), DVector3D(2, 3, 4));
        QCOMPARE(d.getXYZMaximum(), DVector3D(2, 3, 4));
        lines = itemsOf<CGLLine>(d.getGLNode());
        QCOMPARE(lines.size(), 1);
        // The item keeps both ends in one array: the first in elements 0 to 2, the second in 3 to
        // 5.
        QCOMPARE(DVector3D(lines[0]->m_dPosition), DVector3D(2, 3, 4));
        QCOMPARE(DVector3D(lines[0]->m_dPosition + 3), DVector3D(2, 3, 4));
        QCOMPARE(lines[0]->m_iPickId[0], 1LL);

        const double at[3] = {2, 3, 4};
        const qint64 id[3] = {1, 1, 1};
        CGLPoint picked(d.getId(), at, id, 0, false);
        DVector3D position;
        IVector3D ijk(3, 3, 3);
        QString label = QStringLiteral("x"), valueLabel = QStringLiteral("y");
        double value = 0;
        d.getGLIdPoint(&picked, position, ijk, label, value, valueLabel);
        QCOMPARE(position, DVector3D(2, 3, 4));
        QCOMPARE(ijk, IVector3D(0, 0, 0));
        QVERIFY(label.isEmpty() && valueLabel.isEmpty());
        QCOMPARE(value, DBL_MAX);
    }

    // ---- Cell packs -------------------------------------------------------

    void cellCentresAgainstVtk_data()
    {
        QTest::addColumn<int>("block");
        // The column counts blocks from 0, as the grid was added, while the row names count from
        // 1.
        QTest::newRow("multi-bin.xyz block 1") << 0;
        QTest::newRow("multi-bin.xyz block 2") << 1;
    }

    void cellCentresAgainstVtk()
    {
        QFETCH(int, block);
        REQUIRE_TEST_DATA("plot3d/multi-bin.xyz");
        REQUIRE_PYTHON_MODULES("vtk");
        const QVector<VtkCell> reference = vtkCellCentres(block);
        // A count other than 847 means that the script failed or read another block, and the index
        // arithmetic below would not hold.
        QCOMPARE(reference.size(), 7 * 11 * 11);
        // Every cell of the block, in reverse order: a cell's number is its
        // place in the pack, not in the grid.
        QVector<IVector3D> cells;
        // Cell n of the pack is entry size - 1 - n of the reference, which is how the loop below
        // finds its partner. In the original order, a grid number used in place of a pack number
        // would go unnoticed.
        for (int n = reference.size() - 1; n >= 0; --n)
            cells.append(reference[n].ijk);
        CCellPackDrawable d(cells, m_simulation, kView, m_blocks[block]);
        QVERIFY(d.isPrepareArrays());
        d.prepareArrays();
        QCOMPARE(d.m_cellCenters.size(), cells.size());
        int compared = 0;
        for (int n = 0; n < cells.size(); ++n) {
            const VtkCell& r = reference[reference.size() - 1 - n];
            if (!r.distinct)
                continue;
            ++compared;
            const DVector3D& c = d.m_cellCenters[n];
            QVERIFY2(sameSingle(c.x, r.centre.x) && sameSingle(c.y, r.centre.y) && sameSingle(c.z, r.centre.z),
                     qPrintable(QStringLiteral("cell %1 %2 %3").arg(r.ijk.x).arg(r.ijk.y).arg(r.ijk.z)));
        }
        // Guards against a flag column that leaves out nearly everything: more than 700 of the 847
        // cells must really have been compared.
        QVERIFY(compared > 700);

        // One picking point per cell, at its centre, carrying its number.
        const QVector<CGLPoint*> points = itemsOf<CGLPoint>(d.getGLNode());
        QCOMPARE(points.size(), cells.size());
        // Pick numbers of a cell pack count from 0 and index m_cellCenters directly, so a point
        // may stand anywhere in the tree.
        for (CGLPoint* p : points)
            QCOMPARE(positionOf(p), d.m_cellCenters[int(p->m_iPickId[0])]);

        // A pick reports the cell's IJK; numbers outside the pack change nothing.
        const double at[3] = {0.5, 0.5, 0.5};
        DVector3D position(7, 7, 7);
        IVector3D ijk(9, 9, 9);
        QString label = QStringLiteral("x"), valueLabel = QStringLiteral("y");
        double value = 3;
        // One below the range, the first number past the end and one further on. The outputs keep
        // their presets, so a caller must not take them for an answer.
        for (qint64 outside : {qint64(-1), qint64(cells.size()), qint64(cells.size()) + 5}) {
            const qint64 id[3] = {outside, 0, 0};
            CGLPoint picked(d.getId(), at, id, 0, false);
            d.getGLIdPoint(&picked, position, ijk, label, value, valueLabel);
            QCOMPARE(position, DVector3D(7, 7, 7));
            QCOMPARE(ijk, IVector3D(9, 9, 9));
            QCOMPARE(label, QStringLiteral("x"));
            QCOMPARE(value, 3.0);
        }
        const qint64 id[3] = {5, 0, 0};
        CGLPoint picked(d.getId(), at, id, 0, false);
        d.getGLIdPoint(&picked, position, ijk, label, value, valueLabel);
        QCOMPARE(ijk, cells[5]);
        // The position is that of the picked point, not the centre of cell 5; only ijk comes from
        // the pack.
        QCOMPARE(position, DVector3D(0.5, 0.5, 0.5));
        QVERIFY(label.isEmpty() && valueLabel.isEmpty());
        QCOMPARE(value, DBL_MAX);
    }

    void cellValuesFollowTimeCode()
    {
        // The extremes are deliberately not in the first cell: at time 10 the values are 10532,
        // 11317 and 10211, so the minimum is cell 2 and the maximum cell 1.
        const QVector<IVector3D> cells{IVector3D(2, 3, 4), IVector3D(7, 11, 11), IVector3D(1, 1, 1)};
        CCellPackDrawable d(cells, m_simulation, kView, m_blocks[1]);
        d.setScalarVariable(m_value->getId());
        // Transient display off: the view's time code is -1.
        d.prepareArrays();
        QCOMPARE(d.m_dTimeCode, -1.0);

        SimulationManager()->setSimulationEnableTransient(kView, m_simulation, true);
        for (double t : {10.0, 20.0}) {
            SimulationManager()->setSimulationTimeCode(kView, m_simulation, t);
            // With all three flags set, none of them can be the reason for a new preparation; the
            // changed time code has to be noticed by itself.
            d.m_bGeometryPrepared = d.m_bSolutionPrepared = d.m_bThresholdPrepared = true;
            QVERIFY(d.isPrepareArrays());
            d.prepareArrays();
            QCOMPARE(d.m_dTimeCode, t);
            QVector<float> expected;
            for (const IVector3D& c : cells)
                expected << float(1000 * t + 100 + c.x + 10 * c.y + 100 * c.z);
            QCOMPARE(d.m_cellValues, expected);
            QCOMPARE(d.getVariableRange(), QPointF(expected[2], expected[1]));
            double v = 0;
            // The extremes are returned as places, here the centres of the cells that hold them,
            // and the value comes back through v.
            QCOMPARE(d.getMinimum(v), d.m_cellCenters[2]);
            QCOMPARE(d.getMaximum(v), d.m_cellCenters[1]);
            QCOMPARE(d.getColormap().m_localRange, QPointF(expected[2], expected[1]));
        }
        // Leaves the shared simulation as the other tests expect it.
        SimulationManager()->setSimulationEnableTransient(kView, m_simulation, false);
    }

    void singlePrecisionTieKeepsFirstCell()
    {
        // The first cell holds 1.0000000001 and the second 1.0. Compared as doubles the minimum
        // would be the second cell; as floats they tie, and the first one keeps both the minimum
        // and the maximum.
        CCellPackDrawable d({IVector3D(2, 2, 2), IVector3D(3, 3, 3)}, m_simulation, kView, m_blocks[0]);
        d.setScalarVariable(m_tie->getId());
        // Makes the colour map's range follow the local range, so the last check sees a range of
        // zero width pass through unchanged.
        d.setBindColormapToLocalRange(true);
        d.prepareArrays();
        QCOMPARE(d.m_cellValues, (QVector<float>{1.0f, 1.0f}));
        double value = 0;
        QCOMPARE(d.getMinimum(value), d.m_cellCenters[0]);
        QCOMPARE(value, 1.0);
        QCOMPARE(d.getMaximum(value), d.m_cellCenters[0]);
        QCOMPARE(d.getColormap().m_range, QPointF(1.0, 1.0));
    }

    void thresholdValues()
    {
        const QVector<IVector3D> cells{IVector3D(1, 2, 3), IVector3D(4, 5, 6)};
        CCellPackDrawable d(cells, m_simulation, kView, m_blocks[0]);
        // The values of m_value exist at times 10 and 20, so a time code has to be active before a
        // threshold can read them.
        SimulationManager()->setSimulationEnableTransient(kView, m_simulation, true);
        SimulationManager()->setSimulationTimeCode(kView, m_simulation, 10.0);
        d.setThresholdVariable(m_value->getId());
        d.setThresholdRange(QPointF(0, 1e9));
        // Disabled: no channel is read.
        d.prepareArrays();
        QCOMPARE(d.m_thresholdValues, (QVector<DVector3D>(2, DVector3D(0, 0, 0))));
        d.setThresholdEnabled(true);
        // Marks the threshold data as outdated, so that the next prepareArrays reads the variable.
        d.invalidateThreshold();
        d.prepareArrays();
        // The variable fills the first channel and the other two stay 0. Cell (1, 2, 3) of block 0
        // at time 10 gives 10321, cell (4, 5, 6) gives 10654.
        QCOMPARE(d.m_thresholdValues,
                 (QVector<DVector3D>{DVector3D(10000 + 1 + 20 + 300, 0, 0), DVector3D(10000 + 4 + 50 + 600, 0, 0)}));
        // A variable without solution leaves zeros.
        d.setThresholdVariable(m_tie->getId() + 1000);
        d.prepareArrays();
        QCOMPARE(d.m_thresholdValues, (QVector<DVector3D>(2, DVector3D(0, 0, 0))));
        SimulationManager()->setSimulationEnableTransient(kView, m_simulation, false);
    }

    void gridTransformMovesPickingPoints()
    {
        REQUIRE_TEST_DATA("plot3d/multi-bin.xyz");
        const QVector<IVector3D> cells{IVector3D(1, 1, 1), IVector3D(5, 6, 7)};
        CCellPackDrawable d(cells, m_simulation, kView, m_blocks[1]);
        d.prepareArrays();
        // Copied before the transform is set, because the second prepareArrays fills the member
        // anew.
        const QVector<DVector3D> centres = d.m_cellCenters;
        QVERIFY(d.getModelTransform().m_bIdentity);

        DMatrix4x4 m;
        m.Translate(DVector3D(10, -20, 30));
        m.Scale(2.0);
        CTransform t;
        t.setMatrix(m);
        GridManager()->setGridTransform(m_simulation, m_blocks[1], t);
        d.invalidateGeometry();
        d.prepareArrays();
        // Reset before the checks: a failing check returns at once and would leave the grid moved
        // for the tests that follow.
        GridManager()->setGridTransform(m_simulation, m_blocks[1], CTransform());

        // The centres stay in grid coordinates and the matrix goes to the shader, while picking
        // points are stored already mapped. Mapping the centres too would move the drawn cells
        // twice.
        QCOMPARE(d.m_cellCenters, centres);
        QCOMPARE(d.m_modelMatrix, t.m_shaderMatrix);
        for (CGLPoint* p : itemsOf<CGLPoint>(d.getGLNode())) {
            double expected[3] = {centres[int(p->m_iPickId[0])].x, centres[int(p->m_iPickId[0])].y,
                                  centres[int(p->m_iPickId[0])].z};
            m.Map(expected);
            QCOMPARE(positionOf(p), DVector3D(expected));
        }
        // The box is the mapped one and holds every picking point.
        for (CGLPoint* p : itemsOf<CGLPoint>(d.getGLNode())) {
            for (int k = 0; k < 3; ++k) {
                // Indexing from the address of x relies on x, y and z following each other in
                // DVector3D. The small tolerance allows for rounding between two ways of mapping
                // the same point.
                QVERIFY(p->m_dPosition[k] >= (&d.getXYZMinimum().x)[k] - 1e-12);
                QVERIFY(p->m_dPosition[k] <= (&d.getXYZMaximum().x)[k] + 1e-12);
            }
        }
    }

    void emptyAndGridlessPacks()
    {
        CCellPackDrawable empty({}, m_simulation, kView, m_blocks[0]);
        empty.setScalarVariable(m_value->getId());
        empty.prepareArrays();
        // The box of an empty pack stays inverted, so taking the minimum and maximum with it does
        // not change another box.
        QCOMPARE(empty.getXYZMinimum().x, DBL_MAX);
        QCOMPARE(empty.getXYZMaximum().x, -DBL_MAX);
        QVERIFY(allItems(empty.getGLNode()).isEmpty());
        // Block -1 has no grid. The cell keeps its place with a zero centre, so the pack's
        // numbering stays intact.
        CCellPackDrawable gridless({IVector3D(1, 1, 1)}, m_simulation, kView, -1);
        gridless.prepareArrays();
        QCOMPARE(gridless.m_cellCenters, (QVector<DVector3D>{DVector3D(0, 0, 0)}));
        QCOMPARE(gridless.getVariableRange(), QPointF(0, 0));
    }

    // ---- Polygon packs ----------------------------------------------------

    void polygonTables_data()
    {
        // The triangle lists count corners within their own polygon, while the expected edges and
        // faces count through the flattened vertices of all polygons. The normals have one entry
        // per vertex.
        QTest::addColumn<QVector<QVector<DVector3D>>>("polygons");
        QTest::addColumn<QVector<QVector<qint64>>>("triangles");
        QTest::addColumn<QVector<unsigned int>>("edges");
        QTest::addColumn<QVector<unsigned int>>("faces");
        QTest::addColumn<QVector<DVector3D>>("normals");
        const QVector<DVector3D> tri{DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 1, 0)};
        // The corners run clockwise seen from +z, so their normal is (0, 0, -1).
        const QVector<DVector3D> clockwise{DVector3D(0, 0, 2), DVector3D(0, 1, 2), DVector3D(1, 0, 2)};
        const DVector3D up(0, 0, 1), down(0, 0, -1);
        QTest::newRow("one triangle") << QVector<QVector<DVector3D>>{tri} << QVector<QVector<qint64>>{{0, 1, 2}}
                                      << QVector<unsigned int>{0, 1, 1, 2, 2, 0} << QVector<unsigned int>{0, 1, 2}
                                      << QVector<DVector3D>{up, up, up};
        // The second polygon starts at vertex 3, so its list 2, 1, 0 becomes 5, 4, 3. That list
        // winds upwards, yet the normal points down: it follows the order of the corners, not that
        // of the triangles.
        QTest::newRow("two triangles, second clockwise")
            << QVector<QVector<DVector3D>>{tri, clockwise} << QVector<QVector<qint64>>{{0, 1, 2}, {2, 1, 0}}
            << QVector<unsigned int>{0, 1, 1, 2, 2, 0, 3, 4, 4, 5, 5, 3} << QVector<unsigned int>{0, 1, 2, 5, 4, 3}
            << QVector<DVector3D>{up, up, up, down, down, down};
        // The outline closes from corner 3 to corner 0, and the diagonal 0-2 between the two
        // triangles is no edge.
        QTest::newRow("square of two triangles")
            << QVector<QVector<DVector3D>>{{DVector3D(0, 0, 0), DVector3D(0, 2, 0), DVector3D(2, 2, 0),
                                            DVector3D(2, 0, 0)}}
            << QVector<QVector<qint64>>{{0, 1, 2, 0, 2, 3}} << QVector<unsigned int>{0, 1, 1, 2, 2, 3, 3, 0}
            << QVector<unsigned int>{0, 1, 2, 0, 2, 3} << QVector<DVector3D>(4, down);
        // Damaged input: fewer than three corners, entries outside the
        // polygon, an unfinished last triangle.
        QTest::newRow("polygons of 0, 1 and 2 corners")
            << QVector<QVector<DVector3D>>{{}, {DVector3D(5, 5, 5)}, {DVector3D(1, 1, 1), DVector3D(2, 1, 1)}}
            << QVector<QVector<qint64>>{{0, 1, 2}, {0, 0, 0}, {0, 1, 1}} << QVector<unsigned int>{0, 0, 1, 2, 2, 1}
            << QVector<unsigned int>{0, 0, 0, 1, 2, 2} << QVector<DVector3D>{up, up, up};
        // A triangle with one bad entry is dropped whole: -1, 1, 2 and 0, 1, 3 go, since the valid
        // entries are 0 to 2. The full triangle 0, 1, 2 stays, and the two numbers left over are
        // ignored.
        QTest::newRow("entries -1 and m, unfinished triangle")
            << QVector<QVector<DVector3D>>{tri} << QVector<QVector<qint64>>{{-1, 1, 2, 0, 1, 3, 0, 1, 2, 2, 1}}
            << QVector<unsigned int>{0, 1, 1, 2, 2, 0} << QVector<unsigned int>{0, 1, 2}
            << QVector<DVector3D>{up, up, up};
        // The second polygon has no triangle list. It still gets its outline, vertices and
        // normals, but no faces.
        QTest::newRow("fewer triangle lists than polygons")
            << QVector<QVector<DVector3D>>{tri, {DVector3D(3, 0, 0), DVector3D(4, 0, 0), DVector3D(3, 1, 0)}} << QVector<QVector<qint64>>{{0, 1, 2}}
            << QVector<unsigned int>{0, 1, 1, 2, 2, 0, 3, 4, 4, 5, 5, 3} << QVector<unsigned int>{0, 1, 2}
            << QVector<DVector3D>(6, up);
    }

    void polygonTables()
    {
        QFETCH(QVector<QVector<DVector3D>>, polygons);
        QFETCH(QVector<QVector<qint64>>, triangles);
        QFETCH(QVector<unsigned int>, edges);
        QFETCH(QVector<unsigned int>, faces);
        QFETCH(QVector<DVector3D>, normals);
        CPolygonPackDrawable d(polygons, triangles, {QStringLiteral("a"), QStringLiteral("b")}, m_simulation, kView,
                               -1);
        // Triangle items are made for the shaded display; in the outline display their count below
        // would be 0.
        d.setDisplayType(DISPLAY_SHADED);
        QVERIFY(d.isPrepareArrays());
        d.prepareArrays();
        QCOMPARE(d.m_edgeIndices, edges);
        QCOMPARE(d.m_triangleIndices, faces);
        QCOMPARE(d.m_normals, normals);
        // One flag per vertex, just like the normals, so both have to keep the same length.
        QCOMPARE(d.m_outlineFlags, QVector<float>(normals.size(), 0.0f));
        QCOMPARE(itemsOf<CGLPoint>(d.getGLNode()).size(), normals.size());
        QCOMPARE(itemsOf<CGLLine>(d.getGLNode()).size(), edges.size() / 2);
        QCOMPARE(itemsOf<CGLTriangle>(d.getGLNode()).size(), faces.size() / 3);
        // Every picking item carries its polygon's number.
        for (CGLPoint* p : itemsOf<CGLPoint>(d.getGLNode())) {
            // The vertex is found by its position, which works because no two vertices in a row's
            // polygons coincide.
            const int vertex = d.m_vertices.indexOf(positionOf(p));
            int polygon = 0;
            // before is the number of vertices up to the end of the current polygon. With sizes 0,
            // 1 and 2, vertex 1 passes the bounds 0 and 1 and stops at 3, in polygon 2; empty
            // polygons are stepped over.
            for (int before = polygons[0].size(); vertex >= before; before += polygons[++polygon].size()) {
            }
            QCOMPARE(p->m_iPickId[0], qint64(polygon));
        }
    }

    void polygonPicksAndShadedItems()
    {
        const QVector<DVector3D> tri{DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 1, 0)};
        const QVector<DVector3D> far{DVector3D(4, 0, 0), DVector3D(5, 0, 0), DVector3D(4, 1, 0)};
        // There is one name for two polygons, so a pick on the second has to give an empty label.
        CPolygonPackDrawable d({tri, far}, {{0, 1, 2}, {0, 1, 2}}, {QStringLiteral("left")}, m_simulation, kView,
                               -1);
        // Outline display: no triangle items.
        d.prepareArrays();
        QVERIFY(itemsOf<CGLTriangle>(d.getGLNode()).isEmpty());
        QCOMPARE(d.getXYZMinimum(), DVector3D(0, 0, 0));
        QCOMPARE(d.getXYZMaximum(), DVector3D(5, 1, 0));
        // Changing the display type makes the pack ask for preparation again, because the faces
        // now need picking items.
        d.setDisplayType(DISPLAY_SHADED);
        QVERIFY(d.isPrepareArrays());
        d.prepareArrays();
        QCOMPARE(itemsOf<CGLTriangle>(d.getGLNode()).size(), 2);

        DVector3D position;
        IVector3D ijk(1, 2, 3);
        QString label = QStringLiteral("x"), valueLabel;
        double value = 5;
        QStringList names;
        for (CGLPoint* p : itemsOf<CGLPoint>(d.getGLNode())) {
            d.getGLIdPoint(p, position, ijk, label, value, valueLabel);
            QCOMPARE(position, positionOf(p));
            QVERIFY(label.isEmpty());
            // A polygon pick reports 0 and leaves ijk alone, where markers and cell packs report
            // DBL_MAX and set ijk.
            QCOMPARE(value, 0.0);
            QCOMPARE(ijk, IVector3D(1, 2, 3));
            names << (p->m_iPickId[0] == 0 ? QStringLiteral("left") : QString());
            QCOMPARE(valueLabel, names.last());
        }
        const double at[3] = {0, 0, 0};
        for (qint64 outside : {qint64(-1), qint64(7)}) {
            const qint64 id[3] = {outside, 0, 0};
            CGLPoint picked(d.getId(), at, id, 0, false);
            // An old label must not survive a pick with an unknown number, so it is refilled
            // before each round.
            valueLabel = QStringLiteral("stale");
            d.getGLIdPoint(&picked, position, ijk, label, value, valueLabel);
            QVERIFY(valueLabel.isEmpty());
        }
    }

    void polygonTimeCodeRefreshesOnce()
    {
        CPolygonPackDrawable d({{DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 1, 0)}}, {{0, 1, 2}}, {},
                               m_simulation, kView, -1);
        d.prepareArrays();
        d.m_bGeometryPrepared = true; // as the upload leaves it
        // The check counts only when display lists are in use; without them a prepared pack may
        // still ask for preparation.
        QVERIFY(!d.isPrepareArrays() || !Preferences()->m_bUseDisplayLists);
        SimulationManager()->setSimulationEnableTransient(kView, m_simulation, true);
        SimulationManager()->setSimulationTimeCode(kView, m_simulation, 20.0);
        QVERIFY(d.isPrepareArrays());
        d.prepareArrays();
        QCOMPARE(d.m_dTimeCode, 20.0);
        // Preparing for the new time code clears the flag, so the arrays are uploaded again. Once
        // the flag is set and the time code matches, the pack asks for nothing more.
        QVERIFY(!d.m_bGeometryPrepared);
        d.m_bGeometryPrepared = true;
        QVERIFY(!d.isPrepareArrays());
        SimulationManager()->setSimulationEnableTransient(kView, m_simulation, false);
    }

    // ---- Curve --------------------------------------------------------------

    void curveBoxFollowsPoints()
    {
        CCurveDrawable d({}, -1, -1, -1);
        QVERIFY(!d.isPrepareArrays());
        // With no points the box is a single point at the origin, not the inverted box of an empty
        // cell pack.
        QCOMPARE(d.getXYZMinimum(), DVector3D(0, 0, 0));
        QCOMPARE(d.getXYZMaximum(), DVector3D(0, 0, 0));
        const QVector<DVector3D> rectangle{DVector3D(10, 20, 1), DVector3D(30, 20, 1), DVector3D(30, 40, -2),
                                           DVector3D(10, 40, -2)};
        d.setPointList(rectangle);
        QCOMPARE(d.getPointList(), rectangle);
        // setPointList computes the box at once, without prepareArrays. The lowest z, -2, comes
        // from the last two points, so all of them have to be looked at.
        QCOMPARE(d.getXYZMinimum(), DVector3D(10, 20, -2));
        QCOMPARE(d.getXYZMaximum(), DVector3D(30, 40, 1));
        QVERIFY(!d.m_bGeometryPrepared);
        // A curve adds nothing to the picking tree, so it cannot be picked.
        QVERIFY(allItems(d.getGLNode()).isEmpty());
        // A shorter list replaces the old one, and the box has to shrink with it rather than keep
        // the earlier extent.
        d.setPointList({DVector3D(-5, 6, 7)});
        QCOMPARE(d.getXYZMinimum(), DVector3D(-5, 6, 7));
        QCOMPARE(d.getXYZMaximum(), DVector3D(-5, 6, 7));
    }
};

} // namespace tst_markerdrawables

using tst_markerdrawables::TestMarkerDrawables;

QTEST_MAIN(TestMarkerDrawables)
#include "tst_markerdrawables.moc"
