// Variables, calculated variables and the variable registry: identification
// across renames and renumbering, cascaded removal, naming rules, change
// propagation and the stored reference tokens of formulas.
#include "variables/expressionvariable.h"
#include "variables/gradientscalarvariable.h"
#include "variables/threshold.h"
#include "variables/variablegroups.h"
#include "variables/variablehost.h"
#include "variables/variablemanager.h"
#include "variables/vectorvariable.h"

#include "model/solutiondoubleprecision.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace
{

// A structured solution block held in memory (no file behind it).
std::unique_ptr<CSolutionDoublePrecision> memorySolution(IVector3D dimension, const QVector<double>& values)
{
    // The caller owns the block and must keep it alive while the host hands out raw pointers to
    // it. The number of values has to equal the product of the dimensions, with the first index
    // running fastest: for 2x2x1 the second value is point (2,1,1).
    auto solution = std::make_unique<CSolutionDoublePrecision>();
    solution->setData(QString(), 0, 0, dimension, IVector3D(1, 1, 1));
    solution->allocateMemory(values.size());
    // The copy writes straight into the solution's own buffer, so it has to follow
    // allocateMemory() with the same count.
    std::copy(values.begin(), values.end(), solution->getDoubleData());
    return solution;
}

// Stands in for the simulation layer, which lives above this library.
class CTestHost : public IVariableHost
{
public:
    // Removing an entry here is how a test makes a simulation disappear while its variables stay
    // registered.
    QMap<long long, QByteArray> simulations;   // id -> identification bytes
    QVector<long long> drawableIds;            // variables shown by a drawable of simulation 1
    QVector<long long> cleared;                // variables detached from drawables
    QVector<long long> invalidated;            // gradient fields invalidated

    bool hasSimulation(long long id) const override { return simulations.contains(id); }
    QByteArray simulationIdentification(long long id) const override { return simulations.value(id); }
    bool isMatchSimulationIdentification(long long id, const QByteArray& bytes) const override
    {
        // The contains() test is needed because value() yields an empty array for an unknown id,
        // which would otherwise match empty bytes.
        return simulations.contains(id) && simulations.value(id) == bytes;
    }
    double simulationTimeCode(long long, long long, bool) const override { return -1.0; }
    QVector<long long> updateVariableDrawables(long long) override { return {}; }
    QVector<long long> clearVariableDrawableUsage(long long id) override
    {
        // removeAll() returns the number of entries removed, so an id that is not shown, or was
        // already detached, reports no affected simulation and is not recorded in cleared.
        if (!drawableIds.removeAll(id))
            return {};
        cleared.append(id);
        return {1};
    }
    void refreshViews(long long) override {}
    // Items of simulation 1: id -> (grid kind, block dimensions).
    QMap<long long, QPair<int, IVector3D>> items;
    // Solutions by (variable id, item id); the host keeps ownership.
    QMap<QPair<long long, long long>, ISolution*> solutions;
    // Counts each call of getSolution(), including those answered with null, so a test can tell a
    // cached range from one that was read again.
    int solutionRequests = 0;

    QVector<long long> getItemIdList(long long simulationId) const override
    {
        // QMap keeps its keys sorted, so items are returned in ascending id order whatever order a
        // test adds them in.
        return simulationId == 1 ? items.keys().toVector() : QVector<long long>();
    }
    bool getItemGrid(long long simulationId, long long itemId, int& gridType, IVector3D& dimension) const override
    {
        // On failure the two output arguments keep the caller's values.
        if (simulationId != 1 || !items.contains(itemId))
            return false;
        gridType = items[itemId].first;
        dimension = items[itemId].second;
        return true;
    }
    ISolution* getSolution(long long variableId, long long, long long itemId, double, const IVector3D&,
                           const IVector3D&) override
    {
        ++solutionRequests;
        // Simulation, time and block arguments are ignored here. A pair without an entry gives a
        // null pointer, the default value of the map's pointer type.
        return solutions.value(qMakePair(variableId, itemId));
    }
    bool hasSolution(long long variableId, long long simulationId) const override
    {
        return withSolution.contains(qMakePair(variableId, simulationId));
    }
    // (variable, simulation) pairs that have solution files.
    QSet<QPair<long long, long long>> withSolution;
    // Ids pile up over several calls and may repeat, so tests look for an id with contains()
    // instead of comparing the whole list.
    void invalidateGradientFields(const QVector<long long>& ids) override { invalidated += ids; }
};

// Counts how often the registry stores its formula again.
class CCountingExpression : public CExpressionVariable
{
public:
    using CExpressionVariable::CExpressionVariable;
    int stores = 0;
    // Counting comes before the base call, so a formula that is rejected counts as well. The first
    // store made by formulaVariable() also counts, and tests therefore reset the counter after
    // building their variables.
    bool setFormula(QString formula, bool showSimulation, bool showTime) override
    {
        ++stores;
        return CExpressionVariable::setFormula(formula, showSimulation, showTime);
    }
};

IVariable* nativeVariable(QString name, long long simulationId = 1, VariablePosition_e position = POSITION_NODES)
{
    // Passing true enters the variable in the registry, which gives it an id. Tests do not delete
    // the pointer; cleanup() takes the variable out through removeVariable().
    auto* variable = new IVariable(simulationId, true);
    variable->setName(name);
    variable->setPosition(position);
    variable->setIsUserDefined(false);
    return variable;
}

// The type parameter lets a test put a subclass such as CCountingExpression in the registry. The
// result of setFormula() is dropped here, so a test that depends on it checks getIsValid().
template <class T = CExpressionVariable>
T* formulaVariable(QString name, QString formula, QVector<long long> candidates, long long simulationId = 1)
{
    auto* variable = new T(simulationId, true);
    variable->setName(name);
    // Candidates must be set before the formula, because names in angle brackets are resolved
    // against this list. With an empty list "<P>" would find nothing.
    variable->m_CandidateIdList = candidates;
    variable->setFormula(formula, false, false);
    return variable;
}

} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after it. A slot
// ending in _data supplies rows for the slot of the same base name, and init() and cleanup() then
// run around each row, so ids start at 1 again every time.
class TestVariables : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Replacing the whole host drops the lists, counters and solution pointers of the previous
        // test or row.
        m_host = CTestHost();
        m_host.simulations = {{1, QByteArray("sim-one")}, {2, QByteArray("sim-two")}};
        setVariableHost(&m_host);
    }
    void cleanup()
    {
        // Removing a variable also removes its dependants, so one pass can shorten the list by
        // more than one. The loop therefore asks for the list again each time instead of iterating
        // over it.
        while (!VariableManager()->getVariables().isEmpty())
            VariableManager()->removeVariable(VariableManager()->getVariables().last()->getId());
        // The host is detached last, since the removals above still report to it.
        setVariableHost(nullptr);
    }

    void newVariableDefaults()
    {
        // With false the variable stays out of the registry, which is why its id remains -1.
        IVariable variable(3, false);
        QCOMPARE(variable.getId(), -1LL);
        QCOMPARE(variable.getName(), QString("NONAME"));
        QCOMPARE(variable.getPosition(), qint32(POSITION_NODES));
        QVERIFY(variable.getIsListed() && variable.getIsUserDefined() && variable.getIsNative());
        QVERIFY(variable.getIsValid() && !variable.getIsHoleVariable() && !variable.getIsConstant());
    }

    void identification_data()
    {
        // The number selects a case of the switch in identification(). Row 0 has no case and
        // leaves the variables as they were.
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("matches");
        QTest::newRow("unchanged") << 0 << true;
        QTest::newRow("renumbered after reload") << 1 << true;
        QTest::newRow("native variable renamed") << 2 << false;
        QTest::newRow("native variable moved to cells") << 3 << false;
        QTest::newRow("simulation identified differently") << 4 << false;
        QTest::newRow("formula text changed") << 5 << false;
        QTest::newRow("reference at a fixed time") << 6 << false;
    }
    void identification()
    {
        QFETCH(int, change);
        QFETCH(bool, matches);
        IVariable* pressure = nativeVariable("P");
        IVariable* density = nativeVariable("Rho");
        auto* ratio = formulaVariable("Ratio", "<P>/<Rho>", {pressure->getId(), density->getId()});
        QVERIFY(ratio->getIsValid());
        // The bytes are taken before the change, so the checks at the end compare an old
        // identification with the new state.
        const QByteArray bytes = ratio->saveIdentification();
        QCOMPARE(VariableManager()->searchVariable(bytes), ratio->getId());

        switch (change) {
        case 1: { // the same variables come back with other ids
            // This also removes Ratio, which depends on P, so both pointers are dead from here on
            // and are assigned again below. Rho stays registered with its id.
            VariableManager()->removeVariable(pressure->getId());
            // Freed ids can be given again, so another variable is registered before P returns.
            // The check below makes sure that P really has a different id, otherwise the row would
            // prove nothing about renumbering.
            nativeVariable("Spare");
            pressure = nativeVariable("P");
            ratio = formulaVariable("Ratio", "<P>/<Rho>", {pressure->getId(), density->getId()});
            QVERIFY(pressure->getId() != 1);
            break;
        }
        case 2: pressure->setName("Pstatic"); break;
        case 3: pressure->setPosition(POSITION_CELL_CENTERS); break;
        // Only the host's bytes change, not the simulation id. The match fails because the
        // identification covers the simulation's bytes too.
        case 4: m_host.simulations[1] = "sim-one-reloaded"; break;
        case 5: ratio->setFormula("<P>*<Rho>", false, false); break;
        // Pinning P to time 2 leaves the referenced variables the same, yet it counts as a
        // different formula.
        case 6: ratio->setFormula("<P@2>/<Rho>", false, true); break;
        }
        QCOMPARE(ratio->isMatchIdentification(bytes), matches);
        QCOMPARE(VariableManager()->searchVariable(bytes), matches ? ratio->getId() : -1LL);
        // Empty bytes must find nothing, even while variables are registered.
        QCOMPARE(VariableManager()->searchVariable(QByteArray()), -1LL);
    }

    void removalCascadesToDependants()
    {
        IVariable* u = nativeVariable("U");
        IVariable* v = nativeVariable("V");
        IVariable* other = nativeVariable("T");
        // The dependencies run from U to Velocity, Speed and Twice in a chain, and from U to the Q
        // criterion directly. Twice is three steps away from U, so a removal that looked at direct
        // children only would leave it behind.
        auto* velocity = new CVectorVariable(1, IVector3D(u->getId(), v->getId(), -1), true);
        velocity->setName("Velocity");
        auto* q = new CGradientScalarVariable(1, GradientScalarQCriterion, IVector3D(u->getId(), v->getId(), -1), true);
        auto* speed = formulaVariable("Speed", "mag(<Velocity>)", {velocity->getId()});
        auto* twice = formulaVariable("Twice", "2*<Speed>", {speed->getId()});
        auto* unrelated = formulaVariable("Hot", "<T>+1", {other->getId()});
        const QVector<long long> dependants = {velocity->getId(), q->getId(), speed->getId(), twice->getId()};
        m_host.drawableIds = dependants;
        // T and Hot are shown as well, so that detaching too much would be noticed.
        m_host.drawableIds << other->getId() << unrelated->getId();

        // The id is copied first because u must not be used once it has been removed.
        const long long uId = u->getId();
        VariableManager()->removeVariable(uId);

        for (long long id : dependants + QVector<long long>{uId}) {
            QCOMPARE(VariableManager()->getIndex(id), -1);
            QVERIFY(m_host.invalidated.contains(id));
        }
        // U itself is left out of this check: it was never put in drawableIds, so the host has
        // nothing to detach for it.
        for (long long id : dependants)
            QVERIFY2(m_host.cleared.contains(id), qPrintable(QString::number(id)));
        // V, T and Hot remain. V is a component of Velocity, but removal runs towards dependants
        // and not back to inputs.
        QCOMPARE(VariableManager()->getVariables().size(), 3);
        QVERIFY(!m_host.cleared.contains(unrelated->getId()));
        QVERIFY(unrelated->getIsValid());
        // The array supplies the value of the one reference, so T = 4 gives 4 + 1 = 5.
        QCOMPARE(unrelated->getScalar(QVector<double>{4.0}.constData(), 1, false), 5.0);
    }

    void namingRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("renamingSelf");
        QTest::addColumn<bool>("valid");
        QTest::newRow("free name") << "Mach" << int(POSITION_NODES) << false << true;
        QTest::newRow("empty") << "" << int(POSITION_NODES) << false << false;
        QTest::newRow("blank") << "Total P" << int(POSITION_NODES) << false << false;
        QTest::newRow("point") << "P.1" << int(POSITION_NODES) << false << false;
        QTest::newRow("less than") << "a<b" << int(POSITION_NODES) << false << false;
        QTest::newRow("greater than") << "a>b" << int(POSITION_NODES) << false << false;
        QTest::newRow("at sign") << "P@1" << int(POSITION_NODES) << false << false;
        QTest::newRow("node name again at nodes") << "P" << int(POSITION_NODES) << false << false;
        // The same name may exist once at nodes and once at cell centres. A constant blocks its
        // name at both positions, and the rows below check that clash in both directions.
        QTest::newRow("node name at cell centres") << "P" << int(POSITION_CELL_CENTERS) << false << true;
        QTest::newRow("node name as a constant") << "P" << int(POSITION_CONSTANT) << false << false;
        QTest::newRow("constant's name at nodes") << "Pinf" << int(POSITION_NODES) << false << false;
        QTest::newRow("constant's name at cells") << "Pinf" << int(POSITION_CELL_CENTERS) << false << false;
        QTest::newRow("other case is another name") << "p" << int(POSITION_NODES) << false << true;
        // The variable being renamed is left out of the comparison, so keeping its present name is
        // no clash.
        QTest::newRow("own current name") << "P" << int(POSITION_NODES) << true << true;
    }
    void namingRules()
    {
        QFETCH(QString, name);
        QFETCH(int, position);
        QFETCH(bool, renamingSelf);
        QFETCH(bool, valid);
        IVariable* pressure = nativeVariable("P");
        // A formula without references gets the constant position, which the rows about constants
        // rely on.
        auto* pinf = formulaVariable("Pinf", "101325", {});
        QCOMPARE(pinf->getPosition(), qint32(POSITION_CONSTANT));
        nativeVariable("Mach", 2);   // another simulation's name is free
        // The id -1 stands for a variable that does not exist yet, so no registered variable is
        // exempt from the comparison.
        const long long id = renamingSelf ? pressure->getId() : -1;
        QCOMPARE(VariableManager()->isValidName(id, name, 1, VariablePosition_e(position)), valid);
    }

    void changeRestoresEachDescendantOnce()
    {
        IVariable* p = nativeVariable("P");
        auto* child = formulaVariable<CCountingExpression>("Child", "<P>*2", {p->getId()});
        auto* grandchild = formulaVariable<CCountingExpression>("Grand", "<Child>+1", {child->getId()});
        // Building the variables has already stored each formula once, so the counters start from
        // zero only here.
        child->stores = grandchild->stores = 0;

        VariableManager()->variableChanged(p->getId());

        QCOMPARE(child->stores, 1);
        // Storing Child again is itself a change that concerns Grand. A count of exactly one shows
        // that Grand is not stored a second time along that path.
        QCOMPARE(grandchild->stores, 1);
        QCOMPARE(grandchild->getFormula(false, false), QString("<Child>+1"));
        QVERIFY(grandchild->getIsValid());
        // The input is the value of Child, not of P: 6 + 1 = 7. Feeding it in as P would give 6*2
        // + 1 = 13.
        QCOMPARE(grandchild->getScalar(QVector<double>{6.0}.constData(), 1, false), 7.0);
    }

    void referenceTokens_data()
    {
        // Id and time are doubles because a reference is kept as a QPointF, with the id in x and
        // the time in y.
        QTest::addColumn<double>("id");
        QTest::addColumn<double>("time");
        QTest::addColumn<QString>("token");
        // The letter before the number carries the sign of the time: -1, the displayed time,
        // becomes m1, while 0.5 becomes p0.5 and zero counts as positive.
        QTest::newRow("displayed time") << 12.0 << -1.0 << "ab12bam1ab";
        QTest::newRow("fixed time") << 12.0 << 0.5 << "ab12bap0.5ab";
        QTest::newRow("time zero") << 7.0 << 0.0 << "ab7bap0ab";
        QTest::newRow("largest six-digit id") << 999999.0 << -1.0 << "ab999999bam1ab";
        QTest::newRow("a million") << 1000000.0 << -1.0 << "ab1000000bam1ab";
        // Written with six significant digits, this id and the one before would both read 1e+06
        // and become the same reference. Ids must appear in full; the last row shows that the time
        // is still shortened to six digits.
        QTest::newRow("a million and one") << 1000001.0 << -1.0 << "ab1000001bam1ab";
        QTest::newRow("far above a million") << 123456789.0 << 1234567.0 << "ab123456789bap1.23457e+06ab";
    }
    void referenceTokens()
    {
        QFETCH(double, id);
        QFETCH(double, time);
        QFETCH(QString, token);
        QCOMPARE(CExpressionVariable::makeReferenceToken(QPointF(id, time)), token);
    }

    void tokensKeepLargeIdsApart()
    {
        IVariable* a = nativeVariable("A");
        IVariable* b = nativeVariable("B");
        // The ids are changed before the formula is built, because the candidate list and the
        // stored tokens take the ids in force at that moment.
        a->setId(1000000);
        b->setId(1000001);
        auto* sum = formulaVariable("Sum", "<A>-<B>", {a->getId(), b->getId()});
        QCOMPARE(sum->getStoredFormula(), QString("ab1000000bam1ab-ab1000001bam1ab"));
        b->setName("Bnew");
        // The stored formula holds ids instead of names, so a rename shows up in the text without
        // storing the formula again.
        QCOMPARE(sum->getFormula(false, false), QString("<A>-<Bnew>"));
        // Only the token with exactly this id may change. The neighbouring id 1000000 differs in
        // one digit and has to stay.
        sum->variableIdChanged(1000001, 5);
        QCOMPARE(sum->getStoredFormula(), QString("ab1000000bam1ab-ab5bam1ab"));
    }

    void parsing_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("showSimulation");
        QTest::addColumn<bool>("showTime");
        QTest::addColumn<QVector<QPointF>>("references");
        QTest::addColumn<bool>("valid");
        QTest::newRow("numbers only") << "2*3" << false << false << QVector<QPointF>{} << true;
        // A repeated reference is listed once. The same variable at another time is a separate
        // reference, listed in order of first appearance, as in the fixed time row.
        QTest::newRow("same reference twice") << "<P>*<P>" << false << false << QVector<QPointF>{{1, -1}} << true;
        // Extraction and compiling are judged apart: P is still found, but the formula is
        // rejected.
        QTest::newRow("empty brackets ignored") << "<P> + 0*<>1" << false << false << QVector<QPointF>{{1, -1}} << false;
        QTest::newRow("unknown name") << "<Q>+1" << false << false << QVector<QPointF>{} << false;
        QTest::newRow("fixed time") << "<P@0.5>-<P>" << false << true << QVector<QPointF>{{1, 0.5}, {1, -1}} << true;
        QTest::newRow("empty time text") << "<P@>" << false << true << QVector<QPointF>{} << false;
        QTest::newRow("at sign is part of the name without times") << "<P@0.5>" << false << false << QVector<QPointF>{} << false;
        QTest::newRow("simulation prefix") << "<1@P>+<1@U>" << true << false << QVector<QPointF>{{1, -1}, {2, -1}} << true;
        // With both flags the text splits into simulation 1, name P and time 2, giving the
        // reference (1, 2), in which 1 is the id of P.
        QTest::newRow("simulation and time") << "<1@P@2>" << true << true << QVector<QPointF>{{1, 2}} << true;
    }
    void parsing()
    {
        QFETCH(QString, formula);
        QFETCH(bool, showSimulation);
        QFETCH(bool, showTime);
        QFETCH(QVector<QPointF>, references);
        QFETCH(bool, valid);
        // P and U must be registered first and in this order, since the rows and the candidate
        // list assume the ids 1 and 2.
        nativeVariable("P");
        nativeVariable("U");
        auto* variable = new CExpressionVariable(1, true);
        variable->m_CandidateIdList = {1, 2};
        // The name list takes the same simulation flag as the formula, because prefixed names such
        // as "1@P" match only a list built with prefixes.
        const SExpressionNameList names = CExpressionVariable::buildNameList({1, 2}, showSimulation);
        QCOMPARE(CExpressionVariable::extractParents(names, formula, showSimulation, showTime), references);
        QCOMPARE(variable->setFormula(formula, showSimulation, showTime), valid);
        // A rejected first formula leaves nothing stored to read back, so the round trip is
        // checked for accepted ones only.
        if (valid) {
            QCOMPARE(variable->getReferences(), references);
            QCOMPARE(variable->getFormula(showSimulation, showTime), formula);
            QCOMPARE(variable->getIsConstant(), references.isEmpty());
        }
    }

    void failedFormulaKeepsThePreviousOne()
    {
        IVariable* p = nativeVariable("P");
        auto* variable = formulaVariable("Half", "<P>/2", {p->getId()});
        QVERIFY(variable->getIsValid());
        // The reference to P resolves, but the division lacks its right side. The variable must go
        // on working with "<P>/2", so 3 still gives 1.5 below.
        QVERIFY(!variable->setFormula("<P>/", false, false));
        QCOMPARE(variable->getName(), QString("Half"));
        QCOMPARE(variable->getFormula(false, false), QString("<P>/2"));
        QVERIFY(variable->getIsValid());
        QCOMPARE(variable->getScalar(QVector<double>{3.0}.constData(), 1, false), 1.5);

        CExpressionVariable unset(1, false);   // never stored: not valid
        unset.m_CandidateIdList = {p->getId()};
        QVERIFY(!unset.setFormula("<P>+", false, false));
        // A variable without a valid formula answers with 999999, in each component for a vector,
        // whether or not input values are passed.
        QCOMPARE(unset.getScalar(), 999999.0);
        QCOMPARE(unset.getVec(), DVector3D(999999.0, 999999.0, 999999.0));
        QCOMPARE(unset.getScalar(QVector<double>{3.0}.constData(), 1, false), 999999.0);
    }

    void evaluatesInputs()
    {
        IVariable* u = nativeVariable("U");
        IVariable* v = nativeVariable("V");
        auto* velocity = new CVectorVariable(1, IVector3D(-1, u->getId(), v->getId()), true);
        velocity->setName("Vel");
        // These are positions in the registry, not ids: U has id 1 and index 0, V has id 2 and
        // index 1. An unused component stays -1.
        QCOMPARE(velocity->getComponentIndexes(), IVector3D(-1, 0, 1));
        QCOMPARE(velocity->getPosition(), qint32(POSITION_NODES));

        auto* scaled = formulaVariable("Scaled", "2*<Vel>", {velocity->getId()});
        // Type 1 is a vector result and type 0 a scalar one.
        QCOMPARE(scaled->getType(), qint32(1));
        // A vector reference takes three consecutive numbers, so mag() below gives the root of 1 +
        // 4 + 9 = 14.
        const double triple[3] = {1.0, 2.0, 3.0};
        QCOMPARE(scaled->getVec(triple, 1, true), DVector3D(2.0, 4.0, 6.0));
        auto* length = formulaVariable("Length", "mag(<Vel>)", {velocity->getId()});
        QCOMPARE(length->getType(), qint32(0));
        QCOMPARE(length->getScalar(triple, 1, true), std::sqrt(14.0));
        QVERIFY(!length->setFormula("grad(<Vel>)", false, false));   // a tensor is no variable
        QCOMPARE(length->getFormula(false, false), QString("mag(<Vel>)"));
    }

    void typeChangeDetachesDrawables()
    {
        IVariable* u = nativeVariable("U");
        auto* velocity = new CVectorVariable(1, IVector3D(u->getId(), u->getId(), -1), true);
        velocity->setName("Vel");
        // Vel is a candidate from the start although the first formula does not use it; otherwise
        // the later change to "<Vel>" could not be resolved.
        auto* shown = formulaVariable("Shown", "<U>", {u->getId(), velocity->getId()});
        m_host.drawableIds = {shown->getId()};
        // Scalar to scalar keeps the drawables attached. Only the step from scalar to vector
        // further down may detach them, and it must do so once.
        QVERIFY(shown->setFormula("<U>*3", false, false));
        QVERIFY(m_host.cleared.isEmpty());
        QVERIFY(shown->setFormula("<Vel>", false, false));
        QCOMPARE(m_host.cleared, QVector<long long>{shown->getId()});
        QCOMPARE(shown->getType(), qint32(1));
    }

    void gradientScalars()
    {
        IVariable* u = nativeVariable("U");
        IVariable* v = nativeVariable("V");
        CGradientScalarVariable both(1, GradientScalarHelicity, IVector3D(u->getId(), v->getId(), -1), false);
        // One component is not enough for a gradient quantity, whereas two with the third left at
        // -1 are accepted.
        CGradientScalarVariable onlyU(1, GradientScalarQCriterion, IVector3D(u->getId(), -1, -1), false);
        QVERIFY(both.getIsValid());
        QVERIFY(!onlyU.getIsValid());
        // The text needs a registered vector variable with the same components to name. There is
        // none yet, so the string is null; once Vel exists, the same object can produce its
        // formula.
        QVERIFY(both.getFormula(false, false).isNull());
        auto* velocity = new CVectorVariable(1, IVector3D(u->getId(), v->getId(), -1), true);
        velocity->setName("Vel");
        QCOMPARE(both.getFormula(false, false), QString("dot(<Vel>, curl(<Vel>))"));
    }

    void variableGroups_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("group");
        QTest::newRow("native") << "native" << "P" << 0;
        // Being native decides before the name does, and the Rgas row shows the same for gradient
        // quantities. Among user formulas the name is compared with regard to case, so Rhoinf is
        // in group 1 and pinf in group 4.
        QTest::newRow("native named Pinf stays native") << "native" << "Pinf" << 0;
        QTest::newRow("user formula") << "formula" << "Mach" << 4;
        QTest::newRow("user formula named gamma is a constant") << "formula" << "gamma" << 1;
        QTest::newRow("free-stream name") << "formula" << "Rhoinf" << 1;
        QTest::newRow("lower-case pinf is no reference constant") << "formula" << "pinf" << 4;
        QTest::newRow("program formula") << "program" << "Cp" << 2;
        QTest::newRow("gradient quantity named Rgas") << "gradient" << "Rgas" << 3;
        QTest::newRow("vector") << "vector" << "Vel" << 2;
        QTest::newRow("no variable") << "null" << "" << 2;
    }

    void variableGroups()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(int, group);
        // These variables stay out of the registry, so the unique_ptr is their sole owner.
        std::unique_ptr<IVariable> variable;
        if (kind == "native") {
            variable.reset(new IVariable(1, false));
        } else if (kind == "formula" || kind == "program") {
            variable.reset(new CExpressionVariable(1, false));
            variable->setIsUserDefined(kind == "formula");
        } else if (kind == "gradient") {
            variable.reset(new CGradientScalarVariable(1, GradientScalarQCriterion, IVector3D(-1, -1, -1), false));
        } else if (kind == "vector") {
            variable.reset(new CVectorVariable(1, IVector3D(-1, -1, -1), false));
        }
        // The "null" kind creates nothing, so get() below passes a null pointer, which has to be
        // accepted.
        if (variable)
            variable->setName(name);
        QCOMPARE(getVariableTreeGroup(variable.get()), group);
    }

    void rangeSkipsBlankedPointsAndIsCached()
    {
        IVariable* p = nativeVariable("P");
        IVariable* iblank = nativeVariable("IBLANK");
        // The flag is what makes this variable the mask for the ranges of the others.
        iblank->setIsHoleVariable(true);
        // (1,1,1) = 1, (2,1,1) = NaN, (1,2,1) = 5 blanked (hole value 0),
        // (2,2,1) = -2 kept (hole value -1 is no blank).
        auto values = memorySolution(IVector3D(2, 2, 1), {1.0, std::nan(""), 5.0, -2.0});
        auto holes = memorySolution(IVector3D(2, 2, 1), {1.0, 1.0, 0.0, -1.0});
        auto other = memorySolution(IVector3D(1, 1, 1), {7.0});
        m_host.items = {{10, {1, IVector3D(2, 2, 1)}}, {11, {0, IVector3D(1, 1, 1)}}, {12, {1, IVector3D(1, 1, 1)}}};
        // The host stores plain pointers to blocks owned by this function, so the map must be
        // emptied before the blocks go out of scope.
        m_host.solutions = {{{p->getId(), 10}, values.get()},
                            {{iblank->getId(), 10}, holes.get()},
                            {{p->getId(), 11}, other.get()},
                            {{p->getId(), 12}, other.get()}};

        // NaN and the blanked 5 drop out, which leaves 1 and -2. The last argument selects the
        // item, and -1 takes all of them.
        QCOMPARE(p->getRange(0, 1, 10), QPointF(-2.0, 1.0));
        QCOMPARE(values->getRange(AXIS_X, false), qMakePair(-2.0, 1.0));   // stored on the solution
        QCOMPARE(m_host.solutionRequests, 2);                            // values and holes
        QCOMPARE(p->getRange(0, 1, 10), QPointF(-2.0, 1.0));
        QCOMPARE(m_host.solutionRequests, 2);                            // from the cache

        // All items: item 10 answers with its stored range, the item without
        // a grid is skipped, item 12 is read (with its hole request) and adds 7.
        QCOMPARE(p->getRange(0, 1, -1), QPointF(-2.0, 7.0));
        // Two requests came from the first reading. Item 10 adds one, since its solution is
        // fetched for the stored range but its holes are not read again, and item 12 adds two. The
        // host has no hole solution for item 12, so its 7 counts.
        QCOMPARE(m_host.solutionRequests, 2 + 1 + 2);

        auto* twice = formulaVariable("Twice", "<P>*2", {p->getId()});
        twice->getRange(0, 1, 10);
        m_host.solutionRequests = 0;
        p->clearRange();   // an ancestor forgets: so does every descendant
        p->getRange(0, 1, 10);
        twice->getRange(0, 1, 10);
        // One request each: the solution of P still carries its range, so the holes are not
        // needed, and Twice has to ask again because its cached range was dropped along with that
        // of P.
        QCOMPARE(m_host.solutionRequests, 2);

        m_host.simulations.remove(1);   // the variable's simulation is gone
        // Without this the cached range would still answer and the missing simulation would go
        // unnoticed.
        p->clearRange();
        const QPointF empty = p->getRange(0, 1, 10);
        // An empty range is recognised by its upper end lying below its lower end.
        QVERIFY(empty.y() < empty.x());
        // The blocks die at the end of this function, while m_host lives on into cleanup().
        m_host.solutions.clear();
    }

    void restoredFormulaThatNoLongerFitsBecomesInvalid()
    {
        auto* a = formulaVariable("A", "2", {});
        auto* b = formulaVariable("B", "sin(<A>)", {a->getId()});
        QVERIFY(b->getIsValid());
        QVERIFY(a->setFormula("vec(1, 2, 3)", false, false));   // sin() of a vector does not compile
        // Storing A again makes B compile again, and that fails. Unlike a rejected edit of B
        // itself, the old formula cannot go on working here, because its input has changed type. B
        // keeps its text so that it can recover once A is a scalar again.
        QVERIFY(!b->getIsValid());
        QCOMPARE(b->getFormula(false, false), QString("sin(<A>)"));
        QCOMPARE(b->getScalar(), 999999.0);
        QVERIFY(a->setFormula("0.5", false, false));
        QVERIFY(b->getIsValid());
        QCOMPARE(b->getScalar(QVector<double>{0.5}.constData(), 1, false), std::sin(0.5));
    }

    void registry()
    {
        auto* derived = formulaVariable("C", "1", {});
        IVariable* first = nativeVariable("P");
        IVariable* last = nativeVariable("Q");
        QCOMPARE(derived->getId(), 1LL);
        auto* shared = formulaVariable("Gravity", "9.81", {}, -1);
        // Native variables are listed before formulas, so C comes last although it has id 1.
        // Gravity belongs to simulation -1 and is listed only there.
        QCOMPARE(VariableManager()->getVariableIdList(1, false),
                 (QVector<long long>{first->getId(), last->getId(), derived->getId()}));
        QCOMPARE(VariableManager()->getVariableIdList(-1, false), QVector<long long>{shared->getId()});
        // Ids so far are C 1, P 2, Q 3 and Gravity 4, so R receives 4 after Gravity is removed. An
        // id kept from before a removal may therefore mean another variable later.
        const long long lastId = shared->getId();   // the largest id is given again
        VariableManager()->removeVariable(lastId);
        QCOMPARE(nativeVariable("R")->getId(), lastId);
        QCOMPARE(VariableManager()->searchVariable(1, "R", POSITION_NODES), lastId);
        QCOMPARE(VariableManager()->searchVariable(1, "R", POSITION_CELL_CENTERS), -1LL);
        // Gravity is already gone and the remaining variables all belong to simulation 1, so the
        // registry ends up empty.
        VariableManager()->clearSimulationVariables(1);
        QVERIFY(VariableManager()->getVariables().isEmpty());
    }

    // Only native variables of the simulation that lost their solutions go;
    // formulas, other simulations' variables and shared ones stay.
    void clearUnusedVariables_data()
    {
        QTest::addColumn<bool>("pHasSolution");
        QTest::addColumn<bool>("pSolutionInOtherSimulation");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("P keeps its solution") << true << false << QStringList{"P", "R", "C", "Gravity"};
        QTest::newRow("no solution left") << false << false << QStringList{"R", "C", "Gravity"};
        QTest::newRow("P's solution in another simulation only") << false << true
                                                                   << QStringList{"R", "C", "Gravity"};
    }

    void clearUnusedVariables()
    {
        QFETCH(bool, pHasSolution);
        QFETCH(bool, pSolutionInOtherSimulation);
        QFETCH(QStringList, kept);
        IVariable* p = nativeVariable("P");
        // Q never gets a solution and goes in each row. R has none either, but it stays because it
        // belongs to simulation 2.
        nativeVariable("Q");
        nativeVariable("R", 2);
        formulaVariable("C", "1", {});
        formulaVariable("Gravity", "9.81", {}, -1);
        if (pHasSolution)
            m_host.withSolution.insert(qMakePair(p->getId(), 1LL));
        if (pSolutionInOtherSimulation)
            m_host.withSolution.insert(qMakePair(p->getId(), 2LL));

        VariableManager()->clearUnusedVariables(1);
        QStringList names;
        for (const IVariable* variable : VariableManager()->getVariables())
            names.append(variable->getName());
        // The comparison includes the order, so the variables that stay must keep their order of
        // creation.
        QCOMPARE(names, kept);
    }

    void thresholdIgnoresIndexesOutOfRange()
    {
        CThreshold threshold(false, 4, QPointF(1.0, 2.0));
        // While the threshold is disabled it reports no variables, although its constraint already
        // refers to variable 4.
        QVERIFY(threshold.Variables().isEmpty());
        threshold.enabled = true;
        // There is a single constraint, at index 0, so index 1 here and index -1 below change
        // nothing. Variable 4 is still the one reported afterwards, with the range set through
        // index 0.
        threshold.SetConstrainVariableId(1, 9);
        threshold.SetConstrainRange(-1, QPointF(5.0, 6.0));
        threshold.SetConstrainRange(0, QPointF(-1.0, 3.0));
        QCOMPARE(threshold.Variables(), QVector<long long>{4});
        QCOMPARE(threshold.constraints[0].minimum, -1.0);
        QCOMPARE(threshold.constraints[0].maximum, 3.0);
    }

private:
    // Registered by address in init(), so it has to live as long as the test object and may be
    // refilled but not moved.
    CTestHost m_host;
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestVariables)
#include "tst_variables.moc"
