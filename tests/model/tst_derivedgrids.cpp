// The grid views that hold no points: time blend, transform, index flips and
// packs of several blocks, checked against points computed here from the
// source formulas.
#include "model/flippedgrid.h"
#include "model/gridpack.h"
#include "model/interpgrid.h"
#include "model/transformgrid.h"
#include "support/testgrids.h"

#include <QtTest>

#include <memory>

namespace {

// A formula grid that records its disposal and can hand out fixed arrays.
class CLoggedGrid : public CFormulaGrid<CGrid>
{
public:
    // A null log turns the recording off, for tests that do not look at disposal.
    CLoggedGrid(const QString& name, QStringList* log, const IVector3D& dimension,
                std::function<DVector3D(qint64, qint64, qint64)> formula)
        : CFormulaGrid<CGrid>(dimension, std::move(formula))
        , m_name(name)
        , m_log(log)
    {
    }
    // Writes the name and leaves the object alive. Sources on the stack or in a unique_ptr
    // therefore survive the Dispose() of a view that passes the call on to them.
    void Dispose() override
    {
        if (m_log)
            m_log->append(m_name);
    }
    // The address is what the tests compare, to tell whether a view passes its source's array
    // through. Each array has one element, so it must not be indexed past 0, and its value does
    // not follow the formula.
    double* getDoubleVec(Axis_e axis) override { return m_arrays[axis]; }
    // Lets the pack test give its blocks different precisions.
    void setPrecision(Precision_e precision) { m_precision = precision; }
    double m_arrays[3][1] = {{1}, {2}, {3}};
    // Stands in for the grids this one is built on. While it is empty the grid reports itself;
    // once filled, the list is returned as it is, without the grid unless it was put there.
    QVector<IGrid*> used;
    QVector<IGrid*> getUsedGrids() override { return used.isEmpty() ? QVector<IGrid*>{this} : used; }

private:
    QString m_name;
    // Borrowed from the test and may be null.
    QStringList* m_log;
};

// The factors 1, 10 and 100 keep the indices apart, so a wrong or swapped index shows in the
// coordinates: (2,5,3) gives (2,50,300).
DVector3D formulaA(qint64 i, qint64 j, qint64 k) { return DVector3D(i, 10.0 * j, 100.0 * k); }
// Differs from formulaA at each index the tests use, so a point tells which source it came from:
// (10,2,2) gives (-10,7,1) here and (10,20,200) there.
DVector3D formulaB(qint64 i, qint64 j, qint64 k) { return DVector3D(-i, 3.0 * j + 1, 0.5 * k); }

// Rotation about z and translation in one matrix. With angle 0 it is a plain shift, which the
// range test relies on for its round numbers.
CTransform makeTransform(const DVector3D& translation, double angle)
{
    DMatrix4x4 m;
    m.Rotate(angle, DVector3D(0, 0, 1));
    m.Translate(translation);
    CTransform t;
    t.setMatrix(m);
    return t;
}

// The tolerance is absolute, 1e-9 per coordinate. A failing QVERIFY2 returns from this helper
// only: the test is marked as failed, but its caller runs on.
void compareClose(const DVector3D& a, const DVector3D& b)
{
    QVERIFY2(qAbs(a.x - b.x) < 1e-9 && qAbs(a.y - b.y) < 1e-9 && qAbs(a.z - b.z) < 1e-9,
             qPrintable(QStringLiteral("(%1 %2 %3) vs (%4 %5 %6)").arg(a.x).arg(a.y).arg(a.z).arg(b.x).arg(b.y).arg(b.z)));
}

// Every getP form of a grid at one point, which must all agree.
QVector<DVector3D> allForms(IGrid& g, const IVector3D& ijk)
{
    const qint64 index = (ijk.x - g.getOffset().x) +
                         g.getDimension().x * ((ijk.y - g.getOffset().y) + g.getDimension().y * (ijk.z - g.getOffset().z));
    // Nine results: the point written to a double array, written to a DVector3D and returned, each
    // asked for by three indices, by IVector3D and by linear index. A view that maps indices must
    // do so in each of these overloads.
    QVector<DVector3D> r;
    double p[3];
    g.getP(ijk.x, ijk.y, ijk.z, p);
    r.append(DVector3D(p[0], p[1], p[2]));
    g.getP(ijk, p);
    r.append(DVector3D(p[0], p[1], p[2]));
    g.getP(index, p);
    r.append(DVector3D(p[0], p[1], p[2]));
    DVector3D v;
    g.getP(ijk.x, ijk.y, ijk.z, v);
    r.append(v);
    g.getP(ijk, v);
    r.append(v);
    g.getP(index, v);
    r.append(v);
    r.append(g.getP(ijk.x, ijk.y, ijk.z));
    r.append(g.getP(ijk));
    r.append(g.getP(index));
    return r;
}

} // namespace

class TestDerivedGrids : public QObject
{
    Q_OBJECT

private slots:
    void interpolationBlendsTwoLevels_data();
    void interpolationBlendsTwoLevels();
    void interpolationDisposesAndListsItsSources();
    void transformMapsPointsAndArrays();
    void transformChangeForgetsOldGeometry();
    void bothPrecisionsStayCached();
    void flipsReverseIndices_data();
    void flipsReverseIndices();
    void flipToggledTwiceRestores();
    void packEnclosesAndAnswersFromFirstHolder();
};

void TestDerivedGrids::interpolationBlendsTwoLevels_data()
{
    // The weight belongs to the first level; the second gets 1 - weight.
    QTest::addColumn<double>("weight");
    QTest::newRow("weight 1: first level") << 1.0;
    QTest::newRow("weight 0: second level") << 0.0;
    QTest::newRow("weight 0.25") << 0.25;
}

void TestDerivedGrids::interpolationBlendsTwoLevels()
{
    QFETCH(double, weight);
    auto* a = new CLoggedGrid("a", nullptr, IVector3D(3, 4, 2), formulaA);
    auto* b = new CLoggedGrid("b", nullptr, IVector3D(3, 4, 2), formulaB);
    // The sources stay owned here. The view's Dispose() at the end reaches them as well, but
    // theirs only records.
    std::unique_ptr<CLoggedGrid> ownA(a), ownB(b);
    auto* view = new CInterpGrid(a, b, weight);
    QCOMPARE(view->getDimension(), IVector3D(3, 4, 2));
    for (const IVector3D& ijk : {IVector3D(1, 1, 1), IVector3D(2, 3, 2), IVector3D(3, 4, 2)}) {
        const DVector3D p1 = formulaA(ijk.x, ijk.y, ijk.z);
        const DVector3D p2 = formulaB(ijk.x, ijk.y, ijk.z);
        // Example for weight 0.25 at (2,3,2): the sources give (2,30,200) and (-2,10,1), so the
        // blend is (-1, 15, 50.75).
        const DVector3D expected(weight * p1.x + (1 - weight) * p2.x, weight * p1.y + (1 - weight) * p2.y,
                                 weight * p1.z + (1 - weight) * p2.z);
        for (const DVector3D& p : allForms(*view, ijk))
            compareClose(p, expected);
    }
    view->Dispose();
}

void TestDerivedGrids::interpolationDisposesAndListsItsSources()
{
    QStringList log;
    CLoggedGrid storage("storage", nullptr, IVector3D(2, 2, 2), formulaA);
    CLoggedGrid first("first", &log, IVector3D(2, 2, 2), formulaA);
    CLoggedGrid second("second", &log, IVector3D(2, 2, 2), formulaB);
    // Two views of one storage grid, as two time levels of one file block may be.
    first.used = {&storage};
    // The second list repeats the storage grid and adds the grid itself, so that merging has both
    // a duplicate to drop and a new entry to keep.
    second.used = {&storage, &second};
    auto* view = new CInterpGrid(&first, &second, 0.5);
    // The storage grid is listed once, at the place where it first appears.
    QCOMPARE(view->getUsedGrids(), (QVector<IGrid*>{&storage, &second}));
    QCOMPARE(view->getConcreteGrid(), static_cast<IGrid*>(&first));
    // The view must not be used after this. Both sources are disposed of once each, the first
    // level before the second.
    view->Dispose();
    QCOMPARE(log, (QStringList{"first", "second"}));
}

void TestDerivedGrids::transformMapsPointsAndArrays()
{
    CLoggedGrid source("s", nullptr, IVector3D(3, 2, 2), formulaA);
    // With an identity transform the view steps aside: it names the source as the concrete grid
    // and hands out the source's own arrays.
    CTransformGrid identity(&source, CTransform());
    QCOMPARE(identity.getConcreteGrid(), static_cast<IGrid*>(&source));
    QCOMPARE(identity.getDoubleVec(AXIS_Y), source.getDoubleVec(AXIS_Y));
    compareClose(identity.getP(IVector3D(2, 2, 1)), formulaA(2, 2, 1));

    const CTransform t = makeTransform(DVector3D(1, -2, 5), 0.7);
    CTransformGrid moved(&source, t);
    // Once points are moved, the source can no longer stand for the view, so the view is its own
    // concrete grid. The memory item id remains the source's.
    QCOMPARE(moved.getConcreteGrid(), static_cast<IGrid*>(&moved));
    QCOMPARE(moved.getMemoryItemId(), source.getMemoryItemId());
    for (const IVector3D& ijk : {IVector3D(1, 1, 1), IVector3D(3, 2, 2)}) {
        for (const DVector3D& p : allForms(moved, ijk))
            compareClose(p, t.m_matrix.Map(formulaA(ijk.x, ijk.y, ijk.z)));
    }
    double* x = moved.getDoubleVec(AXIS_X);
    double* z = moved.getDoubleVec(AXIS_Z);
    // The view needs an array of its own here, as the source's holds untransformed values. Asking
    // for X again after Z must return the same array, since callers keep the pointer.
    QVERIFY(x && z && x != source.getDoubleVec(AXIS_X));
    QCOMPARE(moved.getDoubleVec(AXIS_X), x);
    float* fy = moved.getFloatVec(AXIS_Y);
    for (qint64 p = 0; p < 12; ++p) {
        // Turns the linear index back into IJK for dimension (3,2,2): p = 7 gives (2,1,2). As the
        // source's arrays have one element each, twelve right values can only come from its
        // points.
        const DVector3D expected = t.m_matrix.Map(formulaA(1 + p % 3, 1 + (p / 3) % 2, 1 + p / 6));
        QCOMPARE(x[p], expected.x);
        QCOMPARE(z[p], expected.z);
        QCOMPARE(fy[p], float(expected.y));
    }
}

void TestDerivedGrids::transformChangeForgetsOldGeometry()
{
    CLoggedGrid source("s", nullptr, IVector3D(3, 2, 2), formulaA);
    CTransformGrid view(&source, makeTransform(DVector3D(1, 0, 0), 0));
    // Asking for the range and the array here fills the view's caches; without that, the checks
    // after setTransform() could not tell stale values from fresh ones. X runs from 1 to 3 in the
    // source, so a shift by 1 gives 2 to 4.
    QCOMPARE(view.Range(AXIS_X, true), RangePair(2.0, 4.0));
    // The value is copied rather than the pointer, because the array need not outlive the change
    // of transform.
    const double x0 = view.getDoubleVec(AXIS_X)[0];
    QCOMPARE(x0, 2.0);

    view.setTransform(makeTransform(DVector3D(10, 0, 0), 0));
    QCOMPARE(view.Range(AXIS_X, true), RangePair(11.0, 13.0));
    QCOMPARE(view.getDoubleVec(AXIS_X)[0], 11.0);
    QCOMPARE(view.getFloatVec(AXIS_X)[2], 13.0f);

    view.setTransform(CTransform());
    QVERIFY(view.isIdentity());
    // Back at the identity, the view returns to the source's arrays instead of a copy of its own.
    QCOMPARE(view.getDoubleVec(AXIS_X), source.getDoubleVec(AXIS_X));
    QCOMPARE(view.Range(AXIS_X, true), RangePair(1.0, 3.0));
}

void TestDerivedGrids::bothPrecisionsStayCached()
{
    // A thread reading the double arrays must keep them when another asks
    // for the float ones.
    CLoggedGrid source("s", nullptr, IVector3D(4, 3, 2), formulaB);
    CFlippedGrid view(&source);
    double* x = view.getDoubleVec(AXIS_X);
    float* fx = view.getFloatVec(AXIS_X);
    QVERIFY(x && fx);
    QCOMPARE(view.getDoubleVec(AXIS_X), x);
    QCOMPARE(view.getFloatVec(AXIS_X), fx);
    // Point 23 is the last of 4 * 3 * 2 = 24, with I = 4, and formulaB negates I.
    QCOMPARE(x[23], -4.0);
    // Drops the arrays, so x and fx must not be read from here on. The next request has to build
    // them anew.
    view.clearExtraVec();
    QVERIFY(view.getDoubleVec(AXIS_X));
}

void TestDerivedGrids::flipsReverseIndices_data()
{
    QTest::addColumn<QVector<int>>("directions");
    QTest::addColumn<IVector3D>("asked");
    QTest::addColumn<IVector3D>("read");
    // A reversed direction reads index n + 1 - i, with n the points along it: J = 1 of 5 reads 5.
    // In the row with all reversed, J = 3 of 5 maps to itself while I = 2 of 4 reads 3 and K = 3
    // of 6 reads 4.
    QTest::newRow("J reversed") << QVector<int>{1} << IVector3D(2, 1, 3) << IVector3D(2, 5, 3);
    QTest::newRow("I and K reversed") << QVector<int>{0, 2} << IVector3D(1, 2, 6) << IVector3D(4, 2, 1);
    QTest::newRow("all reversed, centre stays") << QVector<int>{0, 1, 2} << IVector3D(2, 3, 3)
                                                << IVector3D(3, 3, 4);
    QTest::newRow("none reversed") << QVector<int>{} << IVector3D(2, 1, 3) << IVector3D(2, 1, 3);
}

void TestDerivedGrids::flipsReverseIndices()
{
    QFETCH(QVector<int>, directions);
    QFETCH(IVector3D, asked);
    QFETCH(IVector3D, read);
    CLoggedGrid source("s", nullptr, IVector3D(4, 5, 6), formulaA);
    CFlippedGrid view(&source);
    for (int d : directions)
        view.toggleFlip(Direction_e(d));
    QCOMPARE(view.isFlipped(), !directions.isEmpty());
    // Without a flip the source stands in for the view, as with an identity transform. The arrays
    // checked below differ from that case: they are the view's own even when nothing is reversed.
    QCOMPARE(view.getConcreteGrid(), directions.isEmpty() ? static_cast<IGrid*>(&source) : &view);
    for (const DVector3D& p : allForms(view, asked))
        compareClose(p, formulaA(read.x, read.y, read.z));
    // The arrays are the view's own, in the view's index order.
    double* y = view.getDoubleVec(AXIS_Y);
    QVERIFY(y && y != source.getDoubleVec(AXIS_Y));
    // The position is that of the asked point, not of the one read: (2,1,3) lies at 1 + 4 * (0 + 5
    // * 2) = 41, and with J reversed y[41] is 50, the value at J = 5.
    const qint64 index = (asked.x - 1) + 4 * ((asked.y - 1) + 5 * (asked.z - 1));
    QCOMPARE(y[index], formulaA(read.x, read.y, read.z).y);

    // The copy belongs to the caller and must carry the flips along with the source.
    std::unique_ptr<CFlippedGrid> copy(view.Duplicate());
    compareClose(copy->getP(asked), formulaA(read.x, read.y, read.z));
}

void TestDerivedGrids::flipToggledTwiceRestores()
{
    CLoggedGrid source("s", nullptr, IVector3D(4, 5, 6), formulaA);
    CFlippedGrid view(&source);
    // The range and the index of the minimum are asked for before flipping, so that the toggles
    // have cached values to discard.
    QCOMPARE(view.Range(AXIS_Y, true).first, 10.0);
    QCOMPARE(view.MinIJK(AXIS_Y).y, 1LL);
    view.toggleFlip(DIRECTION_I);
    view.toggleFlip(DIRECTION_J);
    QVERIFY(view.isFlipped());
    QCOMPARE(view.MinIJK(AXIS_Y).y, 5LL); // index range recomputed for the flipped points
    // The first entry now comes from J = 5, hence 10 * 5.
    QCOMPARE(view.getDoubleVec(AXIS_Y)[0], 50.0);
    view.toggleFlip(DIRECTION_J);
    QVERIFY(view.isFlipped());
    view.toggleFlip(DIRECTION_I);
    QVERIFY(!view.isFlipped());
    // With no flip left the arrays must be refilled too; the previous first entry was 50.
    QCOMPARE(view.getDoubleVec(AXIS_Y)[0], 10.0);
    compareClose(view.getP(IVector3D(1, 2, 3)), formulaA(1, 2, 3));
}

void TestDerivedGrids::packEnclosesAndAnswersFromFirstHolder()
{
    QStringList log;
    auto* left = new CLoggedGrid("left", &log, IVector3D(10, 5, 5), formulaA);
    auto* right = new CLoggedGrid("right", &log, IVector3D(6, 5, 5), formulaB);
    std::unique_ptr<CLoggedGrid> ownLeft(left), ownRight(right);
    // The right block covers I = 10 to 15 and shares layer 10 with the left one. The offset is set
    // before the pack is built, since the pack's box comes from its blocks' offsets and
    // dimensions.
    right->setOffset(IVector3D(10, 1, 1));
    left->setPrecision(PRECISION_SINGLE);
    right->setPrecision(PRECISION_DOUBLE);

    auto* pack = new CGridPack({left, right});
    QCOMPARE(pack->getOffset(), IVector3D(1, 1, 1));
    QCOMPARE(pack->getDimension(), IVector3D(15, 5, 5));
    QCOMPARE(pack->getConcreteGrid(), static_cast<IGrid*>(left));
    // One double block makes the whole pack double, although the first block is single.
    QCOMPARE(pack->getPrecision(), PRECISION_DOUBLE);
    // Index 10 is in both blocks: the first one answers.
    for (const DVector3D& p : allForms(*pack, IVector3D(10, 2, 2)))
        compareClose(p, formulaA(10, 2, 2));
    // The block is asked with the pack's IJK, not with indices counted from its own corner. The
    // linear index refers to the pack's box: 13 + 15 * (2 + 5 * 4) = 343.
    for (const DVector3D& p : allForms(*pack, IVector3D(14, 3, 5)))
        compareClose(p, formulaB(14, 3, 5));
    QVERIFY(pack->isValid(15, 5, 5));
    QVERIFY(!pack->isValid(16, 1, 1));
    // A point that no block holds comes back as zero, so callers need isValid() to tell it from a
    // real point at the origin.
    compareClose(pack->getP(IVector3D(16, 1, 1)), DVector3D(0, 0, 0));
    pack->Dispose();
    QCOMPARE(log, (QStringList{"left", "right"}));

    // A pack of nothing must still answer: it holds no point, names itself as the concrete grid,
    // and falls back to single precision.
    CGridPack empty({});
    QVERIFY(!empty.isValid(1, 1, 1));
    QVERIFY(empty.isInitialized());
    QCOMPARE(empty.getConcreteGrid(), static_cast<IGrid*>(&empty));
    QCOMPARE(empty.getPrecision(), PRECISION_SINGLE);
}

QTEST_GUILESS_MAIN(TestDerivedGrids)
#include "tst_derivedgrids.moc"
