// Solutions computed from cached gradient fields, obtained through the real
// solution registry from real files: velocity-gradient quantities against
// VTK's vtkGradientFilter on a curved Plot3D block, formula solutions using
// grad and curl, size mismatches, the gradient-field cache (hits, uses,
// invalidation while a field is read, memory accounting), a quantity
// computed as a task a window command waits for, range scans in parallel
// chunks, and the same quantities on a tetrahedral CGNS mesh.
#include "support/flowfixtures.h"
#include "support/meshfixtures.h"

#include "variables/expressionvariable.h"
#include "variables/fieldexprcore.h"
#include "variables/gradientfieldgather.h"
#include "variables/gradientfieldbase.h"
#include "variables/gradientfieldcache.h"
#include "variables/gradientfieldentry.h"
#include "variables/gradientfieldkey.h"
#include "variables/gradientfieldref.h"
#include "variables/gradientscalarsolution.h"
#include "variables/gradientscalarvariable.h"
#include "variables/gradientsolutioncore.h"
#include "variables/nodeadjacencycache.h"
#include "variables/solutionvariable.h"
#include "variables/unstructredgradientscalarsolution.h"
#include "variables/unstructredsolutionvariable.h"
#include "variables/variablemanager.h"
#include "variables/vectorvariable.h"

#include "core/debugger.h"
#include "io/computationtask.h"
#include "io/dataservices.h"
#include "io/memorymanager.h"
#include "model/heldsolutionvalues.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"

#include "support/peers.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace flowfixtures;

namespace
{

const char* kPython = "/usr/bin/python3";
const qint64 kSim = 101;
// Corners of the requested block range, counted from 1. The upper one lies beyond every block used
// here, and the solutions still come back with the block's own size, such as 17 x 13 x 11.
const IVector3D kWhole1(1, 1, 1);
const IVector3D kWhole2(32000, 32000, 32000);

// The tolerance is absolute for expected values up to 1 and relative above: 1e-9 allows a
// difference of 2e-7 at 200. A NaN on either side makes the comparison false, so it cannot pass.
bool close(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

// These velocities have both curl and divergence and are curved in space, so a swapped axis or
// component changes the results. They are sampled at the block's points, and the reference
// differentiates the same samples, so no exact derivatives are needed.
double velocityU(double x, double y, double z) { return std::sin(x) * y + z * z; }
double velocityV(double x, double y, double z) { return x * y * z; }
double velocityW(double x, double y, double) { return std::cos(y) + x; }

// Owns what the registry hands out.
struct SDisposeSolution
{
    void operator()(ISolution* solution) const
    {
        if (solution)
            solution->Dispose();
    }
};
using Solution = std::unique_ptr<ISolution, SDisposeSolution>;

// If the registry has no solution to give, the result is an empty pointer. Tests rely on that to
// check that a request was refused.
Solution solutionOf(long long variable, qint64 item)
{
    return Solution(SolutionManager()->getSolution(variable, kSim, item, -1.0, kWhole1, kWhole2));
}

} // namespace

// The tests share the variables and items registered in initTestCase() and the process-wide
// gradient cache. A test that checks exact entry counts therefore clears the cache first, or
// counts relative to what is already there.
class TestGradientSolutions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void velocityGradientQuantitiesAgreeWithVtk();
    void formulasWithGradientsUseTheCachedFields();
    void gradientRequestsTakeTheirParentsContext();
    void sizeMismatchesDiscardTheSolution();
    void shortSolutionsAreSkippedWithAMessage();
    void cacheHitsUsesAndInvalidation();
    void cacheAccountsItsBytesWithTheMemoryManager();
    void acquiringOffTheApplicationThreadIsRefused();
    void quantitiesComputedAsAWaitedTask();
    void rangeChunks_data();
    void rangeChunks();
    void parallelRangesEqualSerialOnes();
    void tetrahedralMeshQuantities();

private:
    // Registers one Plot3D block (grid and Q file of the given sizes) as an item.
    void addBlockItem(qint64 item, const IVector3D& gridSize, const IVector3D& qSize,
                      const IVector3D& shortVSize = IVector3D(0, 0, 0));
    IVariable* native(const QString& name);
    long long gradientVariable(GradientScalarKind_e kind);
    QByteArray debugLog() const;

    // The files must last as long as the tests: values freed by the memory manager are read from
    // them again on the next use.
    QTemporaryDir m_dir;
    // Its address is handed to setItemLookup(), so cleanupTestCase() takes it back before this
    // object is destroyed.
    CTestDocuments m_documents;
    // Ids are filled in by initTestCase(). In gradient keys -1 stands for a component that is not
    // there.
    long long m_density = -1, m_u = -1, m_v = -1, m_w = -1, m_shortV = -1;
    QString m_xyz, m_q;
    QString m_logPath;
};

// The name is what formulas write in angle brackets, such as <MomX>. The object is not deleted
// here; the tests go on with its id alone.
IVariable* TestGradientSolutions::native(const QString& name)
{
    auto* variable = new IVariable(kSim, true);
    variable->setName(name);
    variable->setIsUserDefined(false);
    return variable;
}

// Each call makes a new variable, even for a kind that was asked for before.
long long TestGradientSolutions::gradientVariable(GradientScalarKind_e kind)
{
    return (new CGradientScalarVariable(kSim, kind, IVector3D(m_u, m_v, m_w), true))->getId();
}

// The grid and the values are sampled on blocks of their own sizes, so an item can be registered
// with sizes that do not match. A short size with x = 0, the default, adds no short file.
void TestGradientSolutions::addBlockItem(qint64 item, const IVector3D& gridSize, const IVector3D& qSize,
                                         const IVector3D& shortVSize)
{
    const SBlockPoints grid = curvedBlock(gridSize);
    const SBlockPoints at = curvedBlock(qSize);
    QVector<QVector<double>> q(5);
    for (int p = 0; p < at.x.size(); ++p) {
        // With a density of 1 the momenta in the next three arrays equal the velocities.
        q[0].append(1.0);
        q[1].append(velocityU(at.x[p], at.y[p], at.z[p]));
        q[2].append(velocityV(at.x[p], at.y[p], at.z[p]));
        q[3].append(velocityW(at.x[p], at.y[p], at.z[p]));
        q[4].append(2.5);
    }
    const QString xyz = m_dir.filePath(QStringLiteral("item%1.xyz").arg(item));
    const QString qPath = m_dir.filePath(QStringLiteral("item%1.q").arg(item));
    // QVERIFY returns from this helper alone: after a failed write the item stays unregistered and
    // initTestCase() goes on with its next line.
    QVERIFY(writePlot3DGrid(xyz, grid));
    QVERIFY(writePlot3DQ(qPath, qSize, q));
    GridManager()->addGrid(kSim, item, 0, xyz, 0, -1.0, gridSize, kWhole1);
    const long long variables[] = {m_density, m_u, m_v, m_w};
    // The variable's place in the list is also the index of its array in the file: 0 for the
    // density, 1 to 3 for the momenta. The fifth array is written but has no variable.
    for (int s = 0; s < 4; ++s)
        SolutionManager()->addSolution(kSim, item, variables[s], qPath, 0, s, -1.0, qSize, kWhole1, false);
    if (shortVSize.x > 0) {
        // A shorter file for the y velocity's stand-in.
        const SBlockPoints small = curvedBlock(shortVSize);
        QVector<QVector<double>> shortQ(5, QVector<double>(small.x.size(), 1.0));
        const QString shortPath = m_dir.filePath(QStringLiteral("item%1-short.q").arg(item));
        QVERIFY(writePlot3DQ(shortPath, shortVSize, shortQ));
        // Index 2 is the y momentum's place, so this variable can take the place of m_v in a key.
        SolutionManager()->addSolution(kSim, item, m_shortV, shortPath, 0, 2, -1.0, shortVSize, kWhole1, false);
    }
    if (item == 1) {
        m_xyz = xyz;
        m_q = qPath;
    }
}

// The whole log is read afresh, with the messages of earlier tests, so a search needs text that
// belongs to its own case. A file that cannot be opened gives an empty array, and the search then
// fails.
QByteArray TestGradientSolutions::debugLog() const
{
    QFile file(m_logPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestGradientSolutions::initTestCase()
{
    QVERIFY(m_dir.isValid());
    installDataServices();
    m_documents.simulations.insert(kSim);
    setItemLookup(&m_documents);
    m_logPath = m_dir.filePath("debug.log");
    Debugger()->setFileName(m_logPath);

    m_density = native("Density")->getId();
    m_u = native("MomX")->getId();
    m_v = native("MomY")->getId();
    m_w = native("MomZ")->getId();
    m_shortV = native("ShortMomY")->getId();
    // Item 1 has matching sizes and 2431 points. Item 2 has 990 grid points for 1000 values, item
    // 3 adds a y component with 900 values for 1000 points, and item 4 has 409600 points, just
    // enough for a range scan in two chunks.
    addBlockItem(1, IVector3D(17, 13, 11), IVector3D(17, 13, 11));
    addBlockItem(2, IVector3D(9, 11, 10), IVector3D(10, 10, 10));
    addBlockItem(3, IVector3D(10, 10, 10), IVector3D(10, 10, 10), IVector3D(9, 10, 10));
    addBlockItem(4, IVector3D(80, 80, 64), IVector3D(80, 80, 64));
}

void TestGradientSolutions::cleanupTestCase()
{
    // Done while the services and the item lookup are still in place.
    GradientFieldCache().clear();
    Debugger()->setFileName(QString());
    setItemLookup(nullptr);
}

void TestGradientSolutions::velocityGradientQuantitiesAgreeWithVtk()
{
    const QString out = m_dir.filePath("vtk-q.bin");
    REQUIRE_PYTHON_MODULES("vtk");
    QProcess vtk;
    vtk.start(kPython, {QStringLiteral(ORVEL_SOURCE_DIR "/tests/variables/vtk_gradient.py"), m_xyz, out, m_q});
    QVERIFY(vtk.waitForFinished(120000));
    QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qint64 n = 17 * 13 * 11;
    // Thirteen doubles per point, 2431 * 104 = 252824 bytes in all. The loop below uses places 9
    // to 11 for the vorticity and 12 for Q.
    QCOMPARE(bytes.size(), int(n * 13 * sizeof(double)));
    const double* reference = reinterpret_cast<const double*>(bytes.constData());

    // The entry count and the byte count checked below hold only for a cache that starts empty.
    GradientFieldCache().clear();
    Solution q = solutionOf(gradientVariable(GradientScalarQCriterion), 1);
    Solution vorticity = solutionOf(gradientVariable(GradientScalarVorticity), 1);
    Solution magnitude = solutionOf(gradientVariable(GradientScalarVorticityMagnitude), 1);
    QVERIFY(q && vorticity && magnitude);
    auto* structured = dynamic_cast<CGradientScalarSolution*>(vorticity.get());
    QVERIFY(structured);
    QCOMPARE(structured->getDimension(), IVector3D(17, 13, 11));
    QCOMPARE(structured->getPrecision(), PRECISION_DOUBLE);
    // Each quantity keeps its own values and nothing else: the vorticity's
    // three arrays, one each for Q and the magnitude, no derivative.
    QCOMPARE(GradientFieldCache().getEntryCount(), 3);
    QCOMPARE(GradientFieldCache().getMemoryUsage(), 5LL * n * qint64(sizeof(double)));
    // The scalars' values are read as a computed solution's whole values.
    QVERIFY(q->getEvaluatedValues() && !vorticity->getEvaluatedValues());
    const CHeldSolutionValues heldQ(q.get());
    QVERIFY(heldQ.isHeld());

    for (qint64 p = 0; p < n; ++p) {
        const double* expected = reference + 13 * p;
        const QString where = QStringLiteral("point %1").arg(p);
        double w[3];
        vorticity->getVec(p, w);
        for (int c = 0; c < 3; ++c)
            QVERIFY2(close(w[c], expected[9 + c], 1e-9), qPrintable(where));
        // The results are held to 1e-9 against VTK, but to 1e-12 against a length worked out from
        // the vorticity just read, since there only the final rounding differs.
        QVERIFY2(close(q->getScalar(p), expected[12], 1e-9), qPrintable(where));
        const double length = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        QVERIFY2(close(magnitude->getScalar(p), length, 1e-12), qPrintable(where));
        // A vector quantity read as a scalar gives its length.
        QVERIFY2(close(vorticity->getScalar(p), length, 1e-12), qPrintable(where));
    }
    // The IJK reads address the same points.
    auto* block = dynamic_cast<IStructredSolution*>(q.get());
    QCOMPARE(block->getScalar(3, 2, 4), q->getScalar(2 + (1 + 3 * 13) * 17));
    block->calculateMinMax();
    QVERIFY(block->getRange(AXIS_X, false).first <= block->getRange(AXIS_X, false).second);
}

void TestGradientSolutions::formulasWithGradientsUseTheCachedFields()
{
    auto* velocity = new CVectorVariable(kSim, IVector3D(m_u, m_v, m_w), true);
    velocity->setName("Velocity");
    auto formula = [this, velocity](const QString& name, const QString& text) {
        auto* variable = new CExpressionVariable(kSim, true);
        variable->setName(name);
        // The candidates are set before the formula text, whose bracketed names refer to them.
        variable->m_CandidateIdList = {m_u, m_v, m_w, velocity->getId()};
        variable->setFormula(text, false, false);
        return variable;
    };
    CExpressionVariable* curlMagnitude = formula("CurlMag", "mag(curl(<Velocity>))");
    CExpressionVariable* dudx = formula("DuDx", "x(grad(<MomX>))");
    CExpressionVariable* doubled = formula("Twice", "<MomX> * 2");
    QVERIFY(curlMagnitude->getIsValid() && dudx->getIsValid() && doubled->getIsValid());

    Solution magnitude = solutionOf(gradientVariable(GradientScalarVorticityMagnitude), 1);
    Solution tensor = solutionOf(gradientVariable(GradientScalarQCriterion), 1);
    // Counted once the two quantities exist, so that the growth checked at the end comes from the
    // formulas alone.
    const int quantities = GradientFieldCache().getEntryCount();
    Solution a = solutionOf(curlMagnitude->getId(), 1);
    Solution b = solutionOf(dudx->getId(), 1);
    Solution c = solutionOf(doubled->getId(), 1);
    Solution u = solutionOf(m_u, 1);
    QVERIFY(magnitude && tensor && a && b && c && u);

    auto* curl = dynamic_cast<CSolutionVariable*>(a.get());
    QVERIFY(curl);
    // One gather serves one gradient request. The curl makes one, while the plain formula below
    // has none and touches no gradient field.
    QCOMPARE(curl->getCore().getGatherCount(), 1);
    QVERIFY(curl->getCore().getIsAcquired());
    // The formula has a single parent, the velocity, and its flag marks it as a vector.
    QCOMPARE(curl->getParentVectorFlags(), QByteArray(1, 1));
    QCOMPARE(curl->getDimension(), IVector3D(17, 13, 11));
    auto* plain = dynamic_cast<CSolutionVariable*>(c.get());
    QVERIFY(plain);
    QCOMPARE(plain->getCore().getGatherCount(), 0);

    // The curl's gather holds the full velocity tensor. Its first entry is du/dx, which the
    // formula <MomX> alone gets from a separate gradient field, so two independently cached fields
    // are compared.
    const CGradientFieldGather* gather = curl->getCore().getGather(0);
    // Every seventh point is enough here; 7 shares no factor with 17, 13 or 11, so the samples do
    // not stay on one grid line.
    for (qint64 p = 0; p < 17 * 13 * 11; p += 7) {
        double t[9];
        gather->gather(p, t);
        QVERIFY2(close(a->getScalar(p), magnitude->getScalar(p), 1e-12), qPrintable(QString::number(p)));
        QVERIFY2(close(b->getScalar(p), t[0], 1e-12), qPrintable(QString::number(p)));
        // Doubling is exact in binary floating point, so no tolerance is needed.
        QCOMPARE(c->getScalar(p), 2 * u->getScalar(p));
    }
    auto* block = dynamic_cast<IStructredSolution*>(a.get());
    QCOMPARE(block->getScalar(2, 3, 4), a->getScalar(1 + (2 + 3 * 13) * 17));
    // Evaluated whole (on the worker threads where the formula reads its
    // parents through their gradients alone), the values are those read
    // point by point, to the bit.
    for (ISolution* solution : {a.get(), b.get(), c.get()}) {
        auto* computed = dynamic_cast<CSolutionVariable*>(solution);
        QVERIFY(computed);
        std::vector<double> single(17 * 13 * 11);
        // The point reads are taken before evaluateAll() fills the array. Taken afterwards they
        // could simply read that array back, and the comparison would show nothing.
        for (qint64 p = 0; p < qint64(single.size()); ++p)
            single[size_t(p)] = solution->getScalar(p);
        QVERIFY(computed->evaluateAll());
        for (qint64 p = 0; p < qint64(single.size()); ++p)
            QCOMPARE(computed->getEvaluatedValues()[p], single[size_t(p)]);
    }
    // The formulas keep the derivatives of what they differentiate, (u, v, w)
    // and (u), beside the quantities' values.
    QCOMPARE(GradientFieldCache().getEntryCount(), quantities + 2);
}

void TestGradientSolutions::gradientRequestsTakeTheirParentsContext()
{
    // The gradient of the third name is taken where the third parent lives
    // (item 1); without a context of its own the request uses the solution's
    // item, which has no grid.
    auto* variable = new CExpressionVariable(kSim, true);
    variable->setName("ThirdGradient");
    variable->m_CandidateIdList = {m_density, m_u, m_w};
    variable->setFormula("<Density> + <MomX> + mag(grad(<MomZ>))", false, false);
    QVERIFY(variable->getIsValid());
    // Neither item 998 nor 999 is registered, so a gradient can come from item 1 only.
    const SFieldExprParentContext elsewhere{kSim, 998, -1.0};
    const SFieldExprParentContext itemOne{kSim, 1, -1.0};
    {
        CFieldExprCore core;
        core.init("test", variable);
        // Contexts are given in the order of the parents. The single gradient request
        // differentiates the third parent, so it must use the third context, although the core
        // itself is acquired for item 999.
        core.acquire(kSim, 999, -1.0, {elsewhere, elsewhere, itemOne});
        QVERIFY(core.getIsAcquired());
        QCOMPARE(core.getGatherCount(), 1);
        QCOMPARE(core.getGradientPointCount(), qint64(17 * 13 * 11));
        // The sevens mark places that were not written. Request 1 does not exist and must leave
        // them all; request 0 differentiates a scalar and must change the first three and stop
        // there.
        double g[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
        core.getGradients(1, 5, g);  // no such request: untouched
        QCOMPARE(g[0], 7.0);
        core.getGradients(0, 5, g);  // a scalar's request writes three values
        QVERIFY(g[2] != 7.0);
        QCOMPARE(g[3], 7.0);
    }
    {
        CFieldExprCore core;
        core.init("test", variable);
        // With two contexts for three parents the third has none, so the request falls back to
        // item 999 at time 2.5. The message names both, which shows where the request looked.
        core.acquire(kSim, 999, 2.5, {itemOne, itemOne});
        QVERIFY(!core.getIsAcquired());
        QCOMPARE(core.getGradientPointCount(), qint64(0));
        QVERIFY(debugLog().contains("test: no gradient field for request 0 of item 999 at time 2.5 - formula "
                                    "unavailable"));
    }
    // Both cores were initialised with this variable and are gone at the end of their blocks,
    // before it is removed.
    VariableManager()->removeVariable(variable->getId());
}

void TestGradientSolutions::sizeMismatchesDiscardTheSolution()
{
    // Item 2: the grid has 9 x 11 x 10 points, its solutions 10 x 10 x 10.
    QVERIFY(!solutionOf(gradientVariable(GradientScalarVorticity), 2));
    QVERIFY(debugLog().contains("CGradientScalarSolution: tensor field has 990 nodes but the solution spans 1000 - "
                                "gradient scalars disabled for item 2"));
    auto* formula = new CExpressionVariable(kSim, true);
    formula->setName("GradU2");
    formula->m_CandidateIdList = {m_u};
    formula->setFormula("mag(grad(<MomX>))", false, false);
    QVERIFY(!solutionOf(formula->getId(), 2));
    QVERIFY(debugLog().contains("CSolutionVariable: gradient field has 990 nodes but the solution spans 1000 - "
                                "formula disabled for item 2"));
}

void TestGradientSolutions::shortSolutionsAreSkippedWithAMessage()
{
    // Item 3: the y component's file holds 900 values for 1000 grid points.
    CGradientFieldRef ref;
    // The key names the short variable in place of m_v, while u and w have a value for each grid
    // point.
    const CGradientFieldBase* field = ref.acquire(makeVelocityGradientKey(kSim, 3, -1.0, m_u, m_shortV, m_w));
    QVERIFY(field);
    QVERIFY(debugLog().contains("CGradientFieldCache: solution '" + m_dir.filePath("item3-short.q").toUtf8()
                                + "' holds 900 values but the grid has 1000 nodes - skipping this field"));
    // A skipped component keeps its place, with zeros as its derivatives, so the rows of the
    // tensor do not shift.
    QCOMPARE(field->getComponentCount(), 3);
    for (int axis = 0; axis < 3; ++axis)
        for (qint64 p = 0; p < 1000; ++p)
            QCOMPARE(field->getComponentArray(1, axis)[p], 0.0);
    // The x component is differentiated as usual; one short file does not spoil the others.
    double g[3];
    field->getGradient(555, 0, g);
    QVERIFY(g[0] != 0.0);

    // No component with values at all: no field.
    CGradientFieldRef none;
    // Two components are absent and the third is too short, so nothing is left to differentiate. A
    // failed acquire also leaves the reference without an entry.
    QVERIFY(!none.acquire(makeVelocityGradientKey(kSim, 3, -1.0, -1, m_shortV, -1)));
    QVERIFY(!none.getEntry());
}

void TestGradientSolutions::cacheHitsUsesAndInvalidation()
{
    GradientFieldCache().clear();
    const SGradientFieldKey key = makeVelocityGradientKey(kSim, 1, -1.0, m_u, m_v, m_w);
    QCOMPARE(key.componentIds, QVector<long long>({m_u, m_v, m_w}));
    CGradientFieldRef first, second;
    const CGradientFieldBase* field = first.acquire(key);
    QVERIFY(field);
    // Equal keys get the very same field, not a second computation.
    QCOMPARE(second.acquire(key), field);
    QCOMPARE(GradientFieldCache().getEntryCount(), 1);
    CGradientFieldEntry* entry = first.getEntry();
    // The memory manager's usage count is the number of references: two here, three while the
    // gather below also holds the entry.
    QCOMPARE(MemoryManager()->getUsage(entry->getMemoryItemId()), 2LL);

    // Keys that differ only in what is not listed, or are equal, share entries;
    // a key with no component never loads.
    QCOMPARE(qHash(key, 7), qHash(makeVelocityGradientKey(kSim, 1, -1.0, m_u, m_v, m_w), 7));
    SGradientFieldKey nan = key;
    nan.timeCode = std::nan("");
    // A key with a NaN time differs even from itself, so a lookup could not find its entry again.
    QVERIFY(nan != nan);
    CGradientFieldRef empty;
    QVERIFY(!empty.acquire(makeVelocityGradientKey(kSim, 1, -1.0, -1, -1, -1)));

    // A gather keeps one reference object for all its acquires.
    CGradientFieldGather gather;
    // The failed acquire still leaves the gather with a reference object, and the next acquire
    // must reuse it, as the pointer comparison below shows.
    QVERIFY(!gather.acquire(makeVelocityGradientKey(kSim, 1, -1.0, -1, -1, -1)));
    QCOMPARE(gather.getPointCount(), qint64(0));
    CGradientFieldRef* reference = gather.getReference();
    QVERIFY(reference);
    QVERIFY(gather.acquire(key));
    QCOMPARE(gather.getReference(), reference);
    QCOMPARE(gather.getField(), static_cast<const IGradientField*>(field));
    QCOMPARE(MemoryManager()->getUsage(entry->getMemoryItemId()), 3LL);
    gather.release();
    QCOMPARE(MemoryManager()->getUsage(entry->getMemoryItemId()), 2LL);

    // Negative ids name no variable.
    GradientFieldCache().invalidateVariables({-1, -7});
    QVERIFY(!entry->getIsDirty());

    // A change of a component while the field is read: the readers keep the
    // old field; the next acquire computes a new one.
    double before[3];
    field->getGradient(100, 0, before);
    // The change reaches the cache through the variable manager. The key lists m_v, so its entry
    // becomes dirty, but nothing is recomputed until someone acquires it.
    VariableManager()->variableChanged(m_v);
    QVERIFY(entry->getIsDirty());
    double after[3];
    field->getGradient(100, 0, after);
    QCOMPARE(QVector<double>(after, after + 3), QVector<double>(before, before + 3));
    CGradientFieldRef third;
    const CGradientFieldBase* recomputed = third.acquire(key);
    QVERIFY(recomputed && recomputed != field);
    // The new field goes into the same entry and the old one is kept as retired, because first and
    // second still point to it.
    QCOMPARE(third.getEntry(), entry);
    QCOMPARE(entry->getRetiredCount(), 1);
    first.release();
    second.release();
    // Retired fields go when the entry's usage count reaches 0, not when their own last reader
    // leaves. The count falls from 3 to 1 here and to 0 with the third release.
    QCOMPARE(entry->getRetiredCount(), 1);  // the third reference still uses the entry
    third.release();
    QCOMPARE(entry->getRetiredCount(), 0);
    QCOMPARE(MemoryManager()->getUsage(entry->getMemoryItemId()), 0LL);

    // A simulation's fields go with it: an unused entry is deleted, a used one
    // only marked.
    CGradientFieldRef held;
    QVERIFY(held.acquire(makeVelocityGradientKey(kSim, 3, -1.0, m_u, m_v, m_w)));
    // Two entries exist at this point. The one for item 1 has no user and is deleted; the one for
    // item 3 is held, so it stays and is marked dirty.
    GradientFieldCache().invalidate(kSim);
    QCOMPARE(GradientFieldCache().getEntryCount(), 1);
    QVERIFY(held.getEntry()->getIsDirty());
    held.release();
    // Once released, the marked entry has no user left and can be removed as well.
    GradientFieldCache().clearEntries();
    QCOMPARE(GradientFieldCache().getEntryCount(), 0);
}

void TestGradientSolutions::cacheAccountsItsBytesWithTheMemoryManager()
{
    GradientFieldCache().clear();
    MemoryManager()->FreeAllMemory();
    const long long base = MemoryManager()->getMemoryUsageTotal();
    // Nine derivatives for each of 2431 points at 8 bytes make 175032 bytes.
    const long long bytes = 9LL * 17 * 13 * 11 * 8;
    const SGradientFieldKey key = makeVelocityGradientKey(kSim, 1, -1.0, m_u, m_v, m_w);
    {
        CGradientFieldRef ref;
        QVERIFY(ref.acquire(key));
        QCOMPARE(ref.getEntry()->getReportedBytes(), bytes);
        QCOMPARE(GradientFieldCache().getMemoryUsage(), bytes);
        // Free the grid and solutions it was computed from: only the field,
        // in use, stays.
        MemoryManager()->FreeAllMemory();
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), base + bytes);  // in use: not freed

        // Replaced while in use: both fields are held and accounted.
        ref.getEntry()->setDirty();
        CGradientFieldRef again;
        QVERIFY(again.acquire(key));
        QCOMPARE(ref.getEntry()->getReportedBytes(), 2 * bytes);
        MemoryManager()->FreeAllMemory();
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), base + 2 * bytes);
    }
    // Released: the replaced field went with the last use.
    CGradientFieldRef probe;
    // Taking the entry directly gives access to its byte count without asking for a field. It is
    // released before FreeAllMemory(), since a used entry would keep its field.
    CGradientFieldEntry* entry = GradientFieldCache().acquireEntry(key);
    QCOMPARE(entry->getReportedBytes(), bytes);
    GradientFieldCache().releaseEntry(entry);
    MemoryManager()->FreeAllMemory();
    // Freeing drops the field but not the entry, so this pointer can still be read after the
    // release.
    QVERIFY(!entry->getCurrentField());
    QCOMPARE(entry->getReportedBytes(), 0LL);
    QCOMPARE(MemoryManager()->getMemoryUsageTotal(), base);
    // A freed field is computed again on the next use (loading its inputs again).
    QVERIFY(probe.acquire(key));
    probe.release();
    GradientFieldCache().clear();
    MemoryManager()->FreeAllMemory();
    QCOMPARE(MemoryManager()->getMemoryUsageTotal(), base);
}

void TestGradientSolutions::acquiringOffTheApplicationThreadIsRefused()
{
    const SGradientFieldKey key = makeVelocityGradientKey(kSim, 1, -1.0, m_u, m_v, m_w);
    const int entries = GradientFieldCache().getEntryCount();
    // Starts as true, so the test fails unless the thread really ran and was refused.
    bool got = true;
    std::thread other([key, &got]() {
        CGradientFieldRef ref;
        got = ref.acquire(key) != nullptr;
    });
    other.join();
    QVERIFY(!got);
    // The refusal comes before the cache is changed: no empty entry is left behind.
    QCOMPARE(GradientFieldCache().getEntryCount(), entries);
    QVERIFY(debugLog().contains("requested off the application thread"));
}

// Inside a window command's scope the quantity is computed on a thread of
// its own while this thread handles its events, from the inputs looked up
// here and read there (the grid and the values loaded by that thread), and
// published here: the values are those computed in place, and readers on
// other threads see them whole.
void TestGradientSolutions::quantitiesComputedAsAWaitedTask()
{
    GradientFieldCache().clear();
    const long long vorticity = gradientVariable(GradientScalarVorticity);
    const qint64 n = 80 * 80 * 64;
    std::vector<double> expected(size_t(3 * n));
    {
        // The block disposes of this solution before the cache is cleared. While it lived, its
        // entry would stay in use and the second request could find the values ready.
        Solution inPlace = solutionOf(vorticity, 4);
        QVERIFY(inPlace);
        for (qint64 p = 0; p < n; ++p)
            inPlace->getVec(p, expected.data() + 3 * p);
    }
    GradientFieldCache().clear();
    // The grid's points and the velocity's values read again, by the task.
    MemoryManager()->FreeAllMemory();
    bool handled = false;
    Solution waited;
    {
        const CComputationTask::CScope scope(QStringLiteral("Computing Vorticity..."));
        // The queued call is delivered only when this thread handles events. It sets the flag if
        // the solution has not arrived yet, so a true flag proves that events were handled during
        // solutionOf().
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { handled = !waited; }, Qt::QueuedConnection);
        waited = solutionOf(vorticity, 4);
    }
    QVERIFY(handled);
    QVERIFY(waited);
    std::atomic<qint64> wrong{0};
    std::vector<std::thread> readers;
    // The readers take every third point, starting at 0, 1 and 2, so together they cover each
    // point once. They count differences in an atomic because the QtTest checks return from the
    // function they stand in and belong to the test's own thread.
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&, t] {
            for (qint64 p = t; p < n; p += 3) {
                double w[3];
                waited->getVec(p, w);
                if (std::memcmp(w, expected.data() + 3 * p, sizeof(w)) != 0)
                    ++wrong;
            }
        });
    for (std::thread& reader : readers)
        reader.join();
    QCOMPARE(wrong.load(), 0LL);
}

// An empty plan means a serial scan. The rows fit chunks of at least 200000 points, with no more
// chunks than threads: 399999 points do not fill two. With 1000001 points on 4 threads the size is
// rounded up to 250001, and the last chunk takes the remaining 249998.
void TestGradientSolutions::rangeChunks_data()
{
    QTest::addColumn<long long>("points");
    QTest::addColumn<int>("threads");
    QTest::addColumn<QVector<long long>>("sizes");
    QTest::newRow("399999 points run serially") << 399999LL << 8 << QVector<long long>();
    QTest::newRow("400000 points, 8 threads: 2 chunks") << 400000LL << 8 << QVector<long long>{200000, 200000};
    QTest::newRow("1000000 points, 4 threads") << 1000000LL << 4 << QVector<long long>{250000, 250000, 250000, 250000};
    QTest::newRow("1000001 points, 4 threads") << 1000001LL << 4 << QVector<long long>{250001, 250001, 250001, 249998};
    QTest::newRow("one thread runs serially") << 5000000LL << 1 << QVector<long long>();
}

void TestGradientSolutions::rangeChunks()
{
    QFETCH(long long, points);
    QFETCH(int, threads);
    QFETCH(QVector<long long>, sizes);
    const auto chunks = CGradientSolutionCore::chunkPlan(points, threads);
    QVector<long long> got;
    long long next = 0;
    for (const auto& chunk : chunks) {
        // Each chunk must begin where the one before ended, with the end not included, so no point
        // is skipped or scanned twice.
        QCOMPARE(chunk.first, next);
        got.append(chunk.second - chunk.first);
        next = chunk.second;
    }
    QCOMPARE(got, sizes);
    // A serial plan has no last chunk whose end could be compared.
    if (!chunks.isEmpty())
        QCOMPARE(next, points);
}

void TestGradientSolutions::parallelRangesEqualSerialOnes()
{
    // Item 4 holds 409600 points: two chunks of a parallel scan.
    QVector<ISolution*> parents;
    for (long long id : {m_u, m_v, m_w})
        parents.append(SolutionManager()->getSolution(id, kSim, 4, -1.0, kWhole1, kWhole2));
    for (ISolution* parent : parents)
        QVERIFY(parent);
    // Each call acquires a fresh core on this thread, because acquiring elsewhere is refused; only
    // the scan itself moves to the other thread.
    auto ranges = [&](GradientScalarKind_e kind, int threads, bool onOtherThread, long long n = 409600) {
        CGradientSolutionCore core;
        core.acquire("test", parents, kind, kSim, 4, -1.0, m_u, m_v, m_w);
        // Scans widen the ranges they are given, so these start at the unset values, which a scan
        // of no points must leave as they are.
        QVector<QPointF> result(3, QPointF(kSolutionRangeUnsetMin, kSolutionRangeUnsetMax));
        CGradientSolutionCore::setThreadCount(threads);
        if (onOtherThread)
            std::thread([&]() { core.accumulateRange(n, result.data()); }).join();
        else
            core.accumulateRange(n, result.data());
        // The thread count is a static setting shared by all cores, so it is put back to 0 after
        // each scan.
        CGradientSolutionCore::setThreadCount(0);
        return result;
    };

    for (GradientScalarKind_e kind : {GradientScalarQCriterion, GradientScalarLambda2, GradientScalarVorticity,
                                      GradientScalarVorticityMagnitude}) {
        const QVector<QPointF> serial = ranges(kind, 1, false);
        QCOMPARE(ranges(kind, 4, false), serial);
        QCOMPARE(ranges(kind, 4, true), serial);
        QVERIFY(serial[0].x() < serial[0].y());
        // A scalar quantity has one range, repeated for all three axes; vorticity has one for each
        // component.
        if (kind != GradientScalarVorticity) {
            QCOMPARE(serial[1], serial[0]);
            QCOMPARE(serial[2], serial[0]);
        }
    }

    // Vorticity: the three ranges are those of its components; helicity uses
    // the real velocity; more points than the field stop at its end; none
    // change nothing.
    CGradientSolutionCore core;
    core.acquire("test", parents, GradientScalarVorticity, kSim, 4, -1.0, m_u, m_v, m_w);
    CGradientSolutionCore helicity;
    helicity.acquire("test", parents, GradientScalarHelicity, kSim, 4, -1.0, m_u, m_v, m_w);
    // Places 0 to 2 collect the vorticity components and place 3 the helicity. The starting values
    // are turned round, so the first point replaces them all.
    double low[4] = {1e300, 1e300, 1e300, 1e300}, high[4] = {-1e300, -1e300, -1e300, -1e300};
    for (long long p = 0; p < 409600; ++p) {
        double w[3];
        core.vecAt(p, w);
        double u[3];
        helicity.readVelocity(p, u);
        const double h = w[0] * u[0] + w[1] * u[1] + w[2] * u[2];
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], w[c]);
            high[c] = std::max(high[c], w[c]);
        }
        low[3] = std::min(low[3], h);
        high[3] = std::max(high[3], h);
        // Checks the single-point read at nine points, 0 to 400000, because a check at each of the
        // 409600 would add little.
        if (p % 50000 == 0)
            QVERIFY(close(helicity.scalarAt(p), h, 1e-12));
    }
    const QVector<QPointF> vorticity = ranges(GradientScalarVorticity, 4, false);
    // The components are the same stored values the scan reads, so the ranges match exactly. The
    // helicity is summed here separately and may round differently, hence its tolerance.
    for (int c = 0; c < 3; ++c)
        QCOMPARE(vorticity[c], QPointF(low[c], high[c]));
    const QVector<QPointF> h = ranges(GradientScalarHelicity, 4, false);
    QVERIFY(close(h[0].x(), low[3], 1e-12) && close(h[0].y(), high[3], 1e-12));
    // Fails if the helicity is 0 everywhere, in which case the range comparison would mean little.
    QVERIFY(h[0].x() < 0 || h[0].y() > 0);
    QCOMPARE(ranges(GradientScalarVorticity, 4, false, 5000000), vorticity);
    QCOMPARE(ranges(GradientScalarVorticity, 4, false, 0),
             QVector<QPointF>(3, QPointF(kSolutionRangeUnsetMin, kSolutionRangeUnsetMax)));
    for (ISolution* parent : parents)
        parent->Dispose();
}

void TestGradientSolutions::tetrahedralMeshQuantities()
{
    // Solid-body rotation about z at rate 1.5 with a stretching w = 0.5 z:
    // vorticity (0, 0, 3), Q = 1.5^2 - 0.125, helicity 1.5 z.
    const double rate = 1.5;
    // The velocity is linear in x, y and z, so its gradient is the same at each node and the
    // results can be compared with exact values instead of a reference program.
    const STetMesh mesh = makeCubeTetMesh(8, 0.3);
    const QString path = m_dir.filePath("tets.cgns");
    QVERIFY(writeCgnsTetMesh(path, mesh.x, mesh.y, mesh.z, mesh.tets,
                             {{"MomX", sample(mesh, [rate](double, double y, double) { return -rate * y; })},
                              {"MomY", sample(mesh, [rate](double x, double, double) { return rate * x; })},
                              {"MomZ", sample(mesh, [](double, double, double z) { return 0.5 * z; })}}));
    const qint64 item = 5;
    // This item is registered here and not in initTestCase(), as no other test uses the mesh.
    GridManager()->addUnsGrid(kSim, item, 0, path, IVector3D(3, 1, 1), kWhole1, -1.0);
    const long long ids[] = {m_u, m_v, m_w};
    const char* names[] = {"MomX", "MomY", "MomZ"};
    for (int c = 0; c < 3; ++c)
        SolutionManager()->addUnstructredSolution(kSim, item, ids[c], {path}, names[c], 1, c, -1.0,
                                                  IVector3D(3, 1, 1), kWhole1, false);

    auto get = [item](long long variable) {
        return Solution(SolutionManager()->getSolution(variable, kSim, item, -1.0, kWhole1, kWhole2));
    };
    Solution vorticity = get(gradientVariable(GradientScalarVorticity));
    Solution q = get(gradientVariable(GradientScalarQCriterion));
    Solution helicity = get(gradientVariable(GradientScalarHelicity));
    QVERIFY(vorticity && q && helicity);
    auto* nodal = dynamic_cast<CUnstructredGradientScalarSolution*>(vorticity.get());
    QVERIFY(nodal);
    QCOMPARE(nodal->getDataAmount(), mesh.nodeCount());

    for (qint64 p = 0; p < mesh.nodeCount(); ++p) {
        const QString where = QStringLiteral("node %1").arg(p);
        const DVector3D w = vorticity->getVec(p);
        QVERIFY2(close(w.x, 0, 1e-9) && close(w.y, 0, 1e-9) && close(w.z, 2 * rate, 1e-9), qPrintable(where));
        QVERIFY2(close(vorticity->getScalar(p), 2 * rate, 1e-9), qPrintable(where));
        // The squared tensor is diag(-2.25, -2.25, 0.25), and minus half its trace is 2.125. The
        // flow has a divergence of 0.5, so a Q with half the squared divergence added would give
        // 2.25 and fail here.
        QVERIFY2(close(q->getScalar(p), rate * rate - 0.125, 1e-9), qPrintable(where));
        QVERIFY2(close(helicity->getScalar(p), 2 * rate * 0.5 * mesh.z[int(p)], 1e-9), qPrintable(where));
    }
    // The z vorticity is 3 at each node, so both ends of its range are 3. Helicity is 1.5 z, and
    // over the cube's z from 0 to 1 it runs from 0 to 1.5.
    const auto range = vorticity->getRange(AXIS_Z, true);
    QVERIFY(close(range.first, 2 * rate, 1e-9) && close(range.second, 2 * rate, 1e-9));
    const auto hRange = helicity->getRange(AXIS_X, true);
    QVERIFY(close(hRange.first, 0, 1e-9) && close(hRange.second, rate, 1e-9));

    // A formula over the mesh evaluates node by node with the same field.
    auto* velocity = new CVectorVariable(kSim, IVector3D(m_u, m_v, m_w), true);
    velocity->setName("MeshVelocity");
    auto* formula = new CExpressionVariable(kSim, true);
    formula->setName("MeshCurl");
    formula->m_CandidateIdList = {velocity->getId()};
    // The curl contributes 3 and the divergence 0.5, so the formula is 3.5 at each node.
    formula->setFormula("mag(curl(<MeshVelocity>)) + div(<MeshVelocity>)", false, false);
    QVERIFY(formula->getIsValid());
    Solution curl = get(formula->getId());
    // The cast gives null for a missing solution as well as for one of another type, so this one
    // check covers both.
    QVERIFY(dynamic_cast<CUnstructredSolutionVariable*>(curl.get()));
    for (qint64 p = 0; p < mesh.nodeCount(); ++p)
        QVERIFY2(close(curl->getScalar(p), 2 * rate + 0.5, 1e-9), qPrintable(QString::number(p)));
    QVERIFY(close(curl->getRange(AXIS_X, true).second, 2 * rate + 0.5, 1e-9));

    // The node adjacency is built once for the item and dropped with the simulation.
    const SNodeAdjacencyRef a = NodeAdjacencyCache().get(kSim, item, -1.0, mesh.nodeCount());
    QVERIFY(!a.isNull());
    QCOMPARE(NodeAdjacencyCache().get(kSim, item, -1.0, mesh.nodeCount()).adjacency, a.adjacency);
    // The node count is part of the lookup: asking with one node more must not return the
    // adjacency built for the real count.
    QVERIFY(NodeAdjacencyCache().get(kSim, item, -1.0, mesh.nodeCount() + 1).adjacency != a.adjacency);
    // Invalidating the gradient cache for a simulation also drops its node adjacency, although
    // that lives in a cache of its own.
    GradientFieldCache().invalidate(kSim);
    QCOMPARE(NodeAdjacencyCache().getCount(), 0);
    // The reference shares ownership, so the arrays outlive the cache entry. The offsets have one
    // place more than there are nodes, and the last one equals the total number of neighbours.
    QCOMPARE(a.offsets[mesh.nodeCount()], qint64(a.adjacency->neighbours.size()));  // still readable
}

// The test functions run on the application thread of the QCoreApplication made here, as acquiring
// gradient fields requires.
QTEST_GUILESS_MAIN(TestGradientSolutions)
#include "tst_gradientsolutions.moc"
