// Solutions computed from other solutions, over parents held in memory: the
// IJK box and precision they take from their parents, reads through a
// formula (a long one's values evaluated whole too), a vector of components
// and no variable, the fallback value of an unusable formula, node counts
// and ranges of the unstructured kinds, and that every parent is given back
// exactly once.
#include "variables/expressionvariable.h"
#include "variables/fieldexpr.h"
#include "variables/fieldexprcore.h"
#include "variables/gradientscalarsolution.h"
#include "variables/solutionvariable.h"
#include "variables/unstructredgradientscalarsolution.h"
#include "variables/unstructredsolutionvariable.h"
#include "variables/variablemanager.h"
#include "variables/vectorvariable.h"

#include "core/debugger.h"
#include "io/dataservices.h"
#include "model/solutiondoubleprecision.h"
#include "model/solutionsingleprecision.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace
{

// Builds computed solutions on parents with known values and compares their reads, boxes,
// precision and ranges with results worked out from the same functions. The parents live on the
// stack and their Dispose only counts, so each solution is disposed before its parents go out of
// scope, and the counters then show what it gave back. initTestCase makes three named variables
// whose ids the formulas and vectors refer to. A test removes its own variable only after the
// solutions built on it are disposed.
const long long kSim = 201;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A loaded block whose value at (i, j, k) comes from a formula; counts the
// Dispose calls it receives instead of going to the registry.
template <class Storage>
class CMemoryBlock : public Storage
{
public:
    CMemoryBlock(const IVector3D& dim, const IVector3D& offset, std::function<double(long long, long long, long long)> f,
                 bool extent = true)
        : m_extent(extent)
    {
        // The members of Storage need this-> because the base class depends on the template
        // parameter. Dimension and memory must be set before the fill loop writes through the data
        // pointer.
        this->setData(QStringLiteral("memory"), 0, 0, dim, offset);
        this->allocateMemory(dim.x * dim.y * dim.z);
        long long p = 0;
        for (long long k = 0; k < dim.z; ++k)
            for (long long j = 0; j < dim.y; ++j)
                for (long long i = 0; i < dim.x; ++i, ++p) {
                    const double v = f(i + offset.x, j + offset.y, k + offset.z);
                    // Only the array matching the block's precision is written; a single precision
                    // block rounds the value to float.
                    if (this->getPrecision() == PRECISION_DOUBLE)
                        this->getDoubleData()[p] = v;
                    else
                        this->getFloatData()[p] = float(v);
                }
    }
    void Dispose() override { ++disposed; }
    bool getHasIJKExtent() const override { return m_extent; }
    int disposed = 0;

private:
    // Reported as is by getHasIJKExtent, so a test can offer a parent whose offset and dimension
    // should not shape the result.
    bool m_extent;
};
using Block = CMemoryBlock<CSolutionDoublePrecision>;
using SingleBlock = CMemoryBlock<CSolutionSinglePrecision>;

// Node values in memory with a node count of its own; counts its reads.
class CNodeField : public CUnstructredSolution
{
public:
    // The amount is reported independently of how many values are held, so a test can claim 0 or
    // 300 nodes over 600 values. Reads past the values give 0.
    CNodeField(QVector<double> values, long long amount, Precision_e precision = PRECISION_DOUBLE)
        : m_values(std::move(values))
    {
        m_dataAmount = amount;
        m_precision = precision;
    }
    double getScalar(const long long& index) override
    {
        // The vector and grid reads all come through here, so each of them counts as one read.
        ++reads;
        return m_values.value(int(index));
    }
    void getVec(const long long& index, double* out) override { out[0] = out[1] = out[2] = getScalar(index); }
    DVector3D getVec(const long long& index) override
    {
        const double v = getScalar(index);
        return DVector3D(v, v, v);
    }
    double getScalarFromGrid(const long long& index, IGrid*) override { return getScalar(index); }
    void Dispose() override { ++disposed; }
    int disposed = 0;
    int reads = 0;

private:
    QVector<double> m_values;
};

// Callers keep only the id.
IVariable* native(const QString& name)
{
    auto* variable = new IVariable(kSim, true);
    variable->setName(name);
    return variable;
}

// The names in angle brackets in the text are those of the candidate variables, whose ids are
// stored before setFormula is called. The text may be unusable; callers check getIsValid where it
// matters.
CExpressionVariable* formula(const QString& name, const QString& text, const QVector<long long>& candidates)
{
    auto* variable = new CExpressionVariable(kSim, true);
    variable->setName(name);
    variable->m_CandidateIdList = candidates;
    variable->setFormula(text, false, false);
    return variable;
}

// For i and j below 10 the value spells out its node in digits: f1(2, 1, 2) is 212, so a read from
// a wrong node shows at once.
double f1(long long i, long long j, long long k) { return i + 10.0 * j + 100.0 * k; }
double f2(long long i, long long, long long) { return 0.5 * i; }

} // namespace

// The ids are shared by all tests and set once before the first of them. The temporary directory
// holds the log that the test of the unusable formula reads back.
class TestComputedSolutions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void boxOfTheParents_data();
    void boxOfTheParents();
    void formulaReadsOfAStructuredSolution();
    void longFormulaEvaluatedWholeIsItsPointReads();
    void vectorOfComponentsAndMissingVariable();
    void unusableFormulaReadsTheDefaultValueWithOneMessage();
    void unstructuredNodeCountsAndRanges();
    void gradientQuantitiesWithoutAField();

private:
    QTemporaryDir m_dir;
    long long m_a = -1, m_b = -1, m_c = -1;
};

// The log goes to a file of this run, so that messages can be counted later.
void TestComputedSolutions::initTestCase()
{
    installDataServices();
    Debugger()->setFileName(m_dir.filePath("debug.log"));
    m_a = native("A")->getId();
    m_b = native("B")->getId();
    m_c = native("C")->getId();
}

void TestComputedSolutions::cleanupTestCase()
{
    Debugger()->setFileName(QString());
}

// Both parents have 10 x 5 x 5 nodes in every row; only their offsets and extent flags differ.
void TestComputedSolutions::boxOfTheParents_data()
{
    QTest::addColumn<IVector3D>("firstOffset");
    QTest::addColumn<bool>("firstExtent");
    QTest::addColumn<IVector3D>("secondOffset");
    QTest::addColumn<bool>("secondExtent");
    QTest::addColumn<IVector3D>("offset");
    QTest::addColumn<IVector3D>("dimension");
    QTest::addColumn<bool>("extent");
    QTest::newRow("offsets (1,1,1) and (3,1,1): the overlap")
        << IVector3D(1, 1, 1) << true << IVector3D(3, 1, 1) << true << IVector3D(3, 1, 1) << IVector3D(8, 5, 5) << true;
    // A parent without an extent does not narrow the box, so all 10 columns of the second remain.
    QTest::newRow("only the second has an extent of its own")
        << IVector3D(1, 1, 1) << false << IVector3D(3, 1, 1) << true << IVector3D(3, 1, 1) << IVector3D(10, 5, 5) << true;
    // With no box to take over, the result is 2 x 2 x 2 nodes from (1, 1, 1), whatever the
    // parents' dimensions and offsets are.
    QTest::newRow("no parent has an extent")
        << IVector3D(1, 1, 1) << false << IVector3D(3, 1, 1) << false << IVector3D(1, 1, 1) << IVector3D(2, 2, 2) << false;
}

void TestComputedSolutions::boxOfTheParents()
{
    QFETCH(IVector3D, firstOffset);
    QFETCH(bool, firstExtent);
    QFETCH(IVector3D, secondOffset);
    QFETCH(bool, secondExtent);
    QFETCH(IVector3D, offset);
    QFETCH(IVector3D, dimension);
    QFETCH(bool, extent);
    SingleBlock first(IVector3D(10, 5, 5), firstOffset, f1, firstExtent);
    Block second(IVector3D(10, 5, 5), secondOffset, f2, secondExtent);
    CExpressionVariable* sum = formula("SumAB", "<A> + <B>", {m_a, m_b});
    auto* solution = new CSolutionVariable({&first, &second}, sum->getId(), kSim, 1, -1.0, {});
    QCOMPARE(solution->getOffset(), offset);
    QCOMPARE(solution->getDimension(), dimension);
    QCOMPARE(solution->getFirstIJK(), offset);
    // The last index is inclusive, hence the subtraction of one: (3, 1, 1) + (8, 5, 5) - (1, 1, 1)
    // is (10, 5, 5).
    QCOMPARE(solution->getLastIJK(), offset + dimension - IVector3D(1, 1, 1));
    QCOMPARE(solution->getHasIJKExtent(), extent);
    QCOMPARE(solution->getPrecision(), PRECISION_DOUBLE);  // one double parent is enough

    // Both parents always count for the gradient quantities.
    auto* gradient = new CGradientScalarSolution({&first, &second}, -1, kSim, 1, -1.0, -1, -1, -1,
                                                 GradientScalarQCriterion);
    // The overlap is expected in every data row, including those where a parent reports no extent.
    QCOMPARE(gradient->getOffset(), IVector3D(3, 1, 1));
    QCOMPARE(gradient->getDimension(), IVector3D(8, 5, 5));
    QCOMPARE(gradient->getPrecision(), PRECISION_DOUBLE);
    gradient->Dispose();
    solution->Dispose();
    // Two solutions held each parent and each gave it back once.
    QCOMPARE(first.disposed, 2);
    QCOMPARE(second.disposed, 2);
    VariableManager()->removeVariable(sum->getId());
}

void TestComputedSolutions::formulaReadsOfAStructuredSolution()
{
    Block a(IVector3D(4, 3, 2), IVector3D(1, 1, 1), f1);
    Block b(IVector3D(4, 3, 2), IVector3D(1, 1, 1), f2);
    CExpressionVariable* expression = formula("Mix", "<A> * 2 - <B>", {m_a, m_b});
    QVERIFY(expression->getIsValid());
    // The same parent twice counts once among the stored solutions it reads.
    auto* solution = new CSolutionVariable({&a, &b, &a}, expression->getId(), kSim, 1, -1.0, {});
    // The formula reads stored values only and needs no gathered gradients.
    QCOMPARE(solution->getCore().getGatherCount(), 0);
    QCOMPARE(solution->getParentSolutionList(), QVector<IStructredSolution*>({&a, &b}));
    for (long long k = 1; k <= 2; ++k)
        for (long long j = 1; j <= 3; ++j)
            for (long long i = 1; i <= 4; ++i) {
                const double expected = 2 * f1(i, j, k) - f2(i, j, k);
                QCOMPARE(solution->getScalar(i, j, k), expected);
                // Reading by position in the array must agree with reading by i, j, k, which
                // getIndex ties together.
                QCOMPARE(solution->getScalar(solution->getIndex(i, j, k)), expected);
                // A scalar formula fills all three components of a vector read with the same
                // value.
                QCOMPARE(solution->getVec(IVector3D(i, j, k)), DVector3D(expected, expected, expected));
            }
    QVERIFY(solution->getIsValid(4, 3, 2));
    // The block ends at I = 4, so 5 lies just outside.
    QVERIFY(!solution->getIsValid(5, 3, 2));
    solution->calculateMinMax();
    // The expression equals 1.5 i + 20 j + 200 k and grows along every axis, so its extremes sit
    // in opposite corners: 221.5 at (1, 1, 1) and 466 at (4, 3, 2).
    QCOMPARE(solution->getRange(AXIS_X, false), qMakePair(2 * f1(1, 1, 1) - f2(1, 1, 1), 2 * f1(4, 3, 2) - f2(4, 3, 2)));
    solution->Dispose();
    // The block was passed twice and must be given back twice, although the list of parents to
    // read holds it once.
    QCOMPARE(a.disposed, 2);
    QCOMPARE(b.disposed, 1);
    VariableManager()->removeVariable(expression->getId());
}

// A formula of hundreds of operations a point is evaluated whole a few
// points at a time, pieces of a row between two looks at the stop flag: the
// pieces together give every point's value, bit for bit its own read's.
void TestComputedSolutions::longFormulaEvaluatedWholeIsItsPointReads()
{
    const IVector3D dim(37, 5, 3);
    Block a(dim, IVector3D(1, 1, 1), f1);
    Block b(dim, IVector3D(1, 1, 1), f2);
    QStringList terms;
    // Counting from 1 keeps the division of B by n defined in every term.
    for (int n = 1; n <= 150; ++n)
        terms << QStringLiteral("sin(<A>*%1)*cos(<B>/%1)").arg(n);
    CExpressionVariable* expression = formula("Long", terms.join(QLatin1Char('+')), {m_a, m_b});
    QVERIFY(expression->getIsValid());
    auto* solution = new CSolutionVariable({&a, &b}, expression->getId(), kSim, 1, -1.0, {});
    const QSharedPointer<const CFieldExpr>& compiled = solution->getCore().getExpression();
    // The test is only worth something if a row of 37 points is split: a piece must hold more than
    // one point but fewer than a whole row.
    QVERIFY(compiled && compiled->getStretchPoints() > 1 && compiled->getStretchPoints() < dim.x);
    QVector<double> expected;
    for (long long k = 1; k <= dim.z; ++k)
        for (long long j = 1; j <= dim.y; ++j)
            for (long long i = 1; i <= dim.x; ++i)
                expected << solution->getScalar(i, j, k);
    QVERIFY(solution->evaluateAll());
    const double* whole = solution->getEvaluatedValues();
    QVERIFY(whole);
    // The bytes are compared because == would accept 0.0 for -0.0 and reject equal NaNs.
    for (int p = 0; p < expected.size(); ++p)
        QVERIFY2(std::memcmp(&whole[p], &expected[p], sizeof(double)) == 0, qPrintable(QString::number(p)));
    solution->Dispose();
    VariableManager()->removeVariable(expression->getId());
}

void TestComputedSolutions::vectorOfComponentsAndMissingVariable()
{
    Block a(IVector3D(3, 2, 2), IVector3D(1, 1, 1), f1);
    Block b(IVector3D(3, 2, 2), IVector3D(1, 1, 1), f2);
    Block c(IVector3D(3, 2, 2), IVector3D(1, 1, 1), [](long long, long long, long long k) { return -3.0 * k; });
    auto* vector = new CVectorVariable(kSim, IVector3D(m_a, m_b, m_c), true);
    auto* solution = new CSolutionVariable({&a, &b, &c}, vector->getId(), kSim, 1, -1.0, {});
    // Each component comes from its own parent: 212 from the first, 0.5 * 2 = 1 from the second
    // and -3 * 2 = -6 from the third.
    QCOMPARE(solution->getVec(2, 1, 2), DVector3D(f1(2, 1, 2), f2(2, 1, 2), -6.0));
    // The component ranges come from the parents' own ranges and extremes.
    solution->calculateMinMax();
    // Component Y of the vector is the whole of the second scalar parent, so it is compared with
    // that parent's X range; likewise Z with the third parent's.
    QCOMPARE(solution->getRange(AXIS_Y, false), b.getRange(AXIS_X, true));
    QCOMPARE(solution->getMaxIJK(AXIS_X), a.getMaxIJK(AXIS_X));
    QCOMPARE(solution->getMinIJK(AXIS_Z), c.getMinIJK(AXIS_X));
    solution->Dispose();

    // No variable: zeros, nothing read.
    auto* none = new CSolutionVariable({&a}, -1, kSim, 1, -1.0, {});
    QCOMPARE(none->getScalar(1, 1, 1), 0.0);
    QCOMPARE(none->getVec(0LL), DVector3D(0, 0, 0));
    none->Dispose();
    // Once from the vector solution and once from the one without a variable: a parent that is
    // never read still has to be given back.
    QCOMPARE(a.disposed, 2);
    VariableManager()->removeVariable(vector->getId());
}

// The plus sign has no right operand, so the text does not compile. Two reads go through the
// solution, a scalar and a vector one, to show that the second adds no further message.
void TestComputedSolutions::unusableFormulaReadsTheDefaultValueWithOneMessage()
{
    Block a(IVector3D(2, 2, 2), IVector3D(1, 1, 1), f1);
    CExpressionVariable* broken = formula("Broken", "<A> + ", {m_a});
    QVERIFY(!broken->getIsValid());
    auto* solution = new CSolutionVariable({&a}, broken->getId(), kSim, 1, -1.0, {});
    QCOMPARE(solution->getScalar(1, 1, 1), CFieldExprCore::DEFAULT_VALUE);
    QCOMPARE(solution->getVec(2, 2, 2), DVector3D(999999, 999999, 999999));
    QVERIFY(solution->getCore().getIsWarned());
    solution->Dispose();
    // The file is opened only after both reads and the disposal, so a repeated message from any of
    // them would be counted.
    QFile log(m_dir.filePath("debug.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray message = QStringLiteral("CSolutionVariable: variable %1 has no usable compiled formula - it "
                                              "reads DEFAULT_VALUE at every node")
                                   .arg(broken->getId())
                                   .toUtf8();
    // The id in the text ties the count to this variable; messages about others do not disturb it.
    QCOMPARE(log.readAll().count(message), 1);
    VariableManager()->removeVariable(broken->getId());
}

void TestComputedSolutions::unstructuredNodeCountsAndRanges()
{
    CExpressionVariable* sum = formula("NodeSum", "<A> + <B> + <C>", {m_a, m_b, m_c});
    // The parents claim 0, 500 and 300 nodes. The 0 is passed over as no count, and the smaller of
    // the other two gives 300. One double precision parent makes the result double.
    CNodeField a(QVector<double>(600, 1.0), 0), b(QVector<double>(600, 2.0), 500, PRECISION_SINGLE),
        c(QVector<double>(600, 4.0), 300, PRECISION_SINGLE);
    auto* solution = new CUnstructredSolutionVariable({&a, &b, &c}, sum->getId(), kSim, 1, -1.0, {});
    QCOMPARE(solution->getDataAmount(), 300LL);
    QCOMPARE(solution->getPrecision(), PRECISION_DOUBLE);
    // Index 299 is the last of the 300 nodes, and 1 + 2 + 4 is 7 at every one of them.
    QCOMPARE(solution->getScalar(299), 7.0);
    QCOMPARE(solution->getScalarFromGrid(10, nullptr), 7.0);
    QCOMPARE(solution->getRange(AXIS_X, true), qMakePair(7.0, 7.0));
    solution->Dispose();
    QCOMPARE(a.disposed + b.disposed + c.disposed, 3);

    // Values that are all NaN give (0, 0), and the scan is not repeated.
    CNodeField nan(QVector<double>(50, kNaN), 50);
    CExpressionVariable* copy = formula("NodeCopy", "<A> * 1", {m_a});
    auto* empty = new CUnstructredSolutionVariable({&nan}, copy->getId(), kSim, 1, -1.0, {});
    QCOMPARE(empty->getRange(AXIS_Y, true), qMakePair(0.0, 0.0));
    // The counter is noted after the first range request. The second asks for another axis and
    // must leave it unchanged, which shows that an empty result is remembered too.
    const int reads = nan.reads;
    QCOMPARE(empty->getRange(AXIS_Z, true), qMakePair(0.0, 0.0));
    QCOMPARE(nan.reads, reads);
    empty->Dispose();
    VariableManager()->removeVariable(sum->getId());
    VariableManager()->removeVariable(copy->getId());
}

// Both kinds are built with item 77 and a valid scalar id, so it is the item that leaves them
// without a field. They must still be readable and disposable in that state.
void TestComputedSolutions::gradientQuantitiesWithoutAField()
{
    // Nothing registered for the item: no field, so the registry would
    // discard these; reads give 0 and ranges stay unset.
    Block a(IVector3D(2, 2, 2), IVector3D(1, 1, 1), f1);
    auto* structured = new CGradientScalarSolution({&a}, -1, kSim, 77, -1.0, m_a, -1, -1, GradientScalarLambda2);
    QVERIFY(!structured->getCore().getHasField());
    QCOMPARE(structured->getScalar(1, 1, 1), 0.0);
    structured->Dispose();
    CNodeField nodes(QVector<double>(10, 1.0), 10);
    auto* unstructured = new CUnstructredGradientScalarSolution({&nodes}, -1, kSim, 77, -1.0, m_a, -1, -1,
                                                                 GradientScalarVorticity);
    QVERIFY(!unstructured->getCore().getHasField());
    QCOMPARE(unstructured->getVec(3LL), DVector3D(0, 0, 0));
    // Unset differs from the (0, 0) of a field that is all NaN: here no range was established at
    // all.
    QVERIFY(isSolutionRangeUnset(unstructured->getRange(AXIS_X, true)));
    unstructured->Dispose();
    // The sum covers one disposal from each solution, so parents are given back even when no field
    // could be had.
    QCOMPARE(a.disposed + nodes.disposed, 2);
}

// The test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestComputedSolutions)
#include "tst_computedsolutions.moc"
