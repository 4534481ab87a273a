// The field-expression language end to end: formulas compiled and evaluated
// to their values, or to their exact error message, position and token; the
// compiled form's bookkeeping; scratches; the function catalogue.
#include "support/formulafixture.h"

#include "variables/fieldexpr.h"
#include "variables/fieldexprcatalog.h"
#include "variables/fieldexprscratch.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace
{

// Feeds formula strings to CFieldExpr and compares what comes back with values worked out by hand.
// The helpers here share one fixed world: makeNames() gives the order of the names, and
// writeNames() and makeGradients() depend on that order, so the three must be changed together. An
// evaluation runs in a set sequence: compile into a shared CFieldExpr, bind a CFieldExprScratch
// with init(), write the name values, evaluate, then read the result. A compile that fails stops
// at the error message, position and token. The later tests look inside the compiled form, at the
// binding between scratch and formula, and at the function lists.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// P scalar 2, V vector (1, 2, 2), W vector (0, 1, 0), T a tensor-valued name.
CTestNames makeNames()
{
    // The number beside each name is its rank: 0 scalar, 1 vector, 2 tensor. The position in the
    // list is the name's index, so V is 1, and that index is what gradient requests and
    // makeGradients() refer to. Lower-case p is a separate scalar from P, which shows that names
    // differ by case.
    return CTestNames({{"P", 0}, {"V", 1}, {"W", 1}, {"T", 2}, {"p", 0}});
}

// Fills the name slots of a scratch that is already bound by init(). Each test that binds again
// calls this again before it reads a value.
void writeNames(CFieldExprScratch& scratch)
{
    // Three slots for each name in makeNames() order, whatever its rank: P takes 0 to 2, V 3 to 5,
    // W 6 to 8, T 9 to 11 and p 12 to 14. A scalar uses the first of its three, so P is 2 and p is
    // 5.
    const double values[] = {2, 0, 0, 1, 2, 2, 0, 1, 0, 0, 0, 0, 5, 0, 0};
    for (int i = 0; i < 15; ++i)
        scratch.values()[i] = values[i];
}

// grad P = (1, 2, 3); grad V a non-symmetric tensor.
QHash<int, QVector<double>> makeGradients()
{
    // Keyed by name index. The nine numbers of a vector's gradient go row by row, one row per
    // component and one column per direction, so V's second row (4, 5, 6) is the gradient of its y
    // component. The 10 in the last place, where 9 would continue the count, keeps the determinant
    // away from zero: it is -3.
    return {{0, {1, 2, 3}}, {1, {1, 2, 3, 4, 5, 6, 7, 8, 10}}, {2, {0, 0, 0, 0, 0, 0, 0, 0, 0}}};
}

// Compares with a tolerance that is absolute up to 1 and relative above it: an expected 1000
// allows 1e-9, an expected 0.5 allows 1e-12.
bool sameValue(double actual, double expected)
{
    // NaN compares unequal even to itself, so it needs its own test. In the other direction, a NaN
    // result against a finite expectation fails at the last line, since a comparison with NaN is
    // false.
    if (std::isnan(expected))
        return std::isnan(actual);
    // Infinity minus infinity is NaN and would fail the tolerance test, so infinities are compared
    // directly, which also tells plus from minus.
    if (std::isinf(expected))
        return actual == expected;
    return std::fabs(actual - expected) <= 1e-12 * std::max(1.0, std::fabs(expected));
}

// nested(2) is "((1))". The digit sits at position depth, which is where the row with 256 brackets
// expects its error.
QString nested(int depth)
{
    return QString(depth, QLatin1Char('(')) + QStringLiteral("1") + QString(depth, QLatin1Char(')'));
}

// Builds the message shared by the differentiation rows. Both %1 markers are filled by the single
// arg() call, so "curl" gives "curl() needs a single variable, as in curl(<P>)" and so on.
QString singleVariable(const QString& name)
{
    return QStringLiteral("%1() needs a single variable, as in %1(<P>) - for an expression, "
                          "define an intermediate variable first").arg(name);
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it supplies the rows for the slot of the same name without the ending.
class TestFieldExpr : public QObject
{
    Q_OBJECT

private slots:
    void formulas_data();
    void formulas();
    void variablesWithoutNames();
    void compiledForm();
    void failedCompileForgetsTheOldFormula();
    void gradientsWithoutSource();
    void scratchFollowsRecompile();
    void scalarAndVectorReadings();
    void catalogue();
};

// Each row is either a value row or an error row, told apart by whether the value list is empty.
// The two lambdas keep the unused columns consistent, so that formulas() can decide from that list
// alone.
void TestFieldExpr::formulas_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QVector<double>>("value");   // empty: the formula must fail
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("token");

    // The size of v also states the expected rank: one number for a scalar, three for a vector,
    // nine for a tensor. The -1 is the position a good compile reports.
    auto value = [](const char* row, const QString& formula, const QVector<double>& v) {
        QTest::newRow(row) << formula << v << QString() << -1 << QString();
    };
    // Positions count characters from 0, and an error found at the end of the text has the
    // formula's length as its position and an empty token, as in "1+" with position 2.
    auto error = [](const char* row, const QString& formula, const QString& message, int position,
                    const QString& token) {
        QTest::newRow(row) << formula << QVector<double>() << message << position << token;
    };

    // Lists, precedence and signs, including the bindings users find surprising.
    value("comma list keeps the last value", "1,2", {2});
    // The bracketed list is worth its last entry, 2, and 2 times 3 is 6.
    value("bracketed list in a product", "(1,2)*3", {6});
    // The sign belongs to the operand, so this is (-2)^2 = 4, not -(2^2) = -4.
    value("sign binds tighter than power", "-2^2", {4});
    // Grouped from the left this is (2^3)^2 = 8^2 = 64; grouped from the right it would be 2^9 =
    // 512.
    value("power is left-associative", "2^3^2", {64});
    value("sign after an operator", "2*-3", {-6});
    value("sign in an exponent", "2^-1", {0.5});
    value("product before sum", "1+2*3", {7});
    value("remainder keeps the sign of the left side", "-7%4", {-3});
    value("blanks of every kind", "2*\t(3\n+4)\r ", {14});
    value("exponent number", "1e5", {100000});
    value("number starting with a point", ".5", {0.5});
    // The function is applied to 2 first and its value is squared: sin(2) is about 0.909, squared
    // 0.827. Reading the argument as 2^2 would give sin(4), about -0.757.
    value("one-argument built-in takes a power, not a product", "sin 2^2", {0.826821810431806});
    value("signed argument without brackets", "cos -pi", {-1});
    value("constant with empty brackets", "pi()", {M_PI});
    value("constant e", "ln(e)", {1});
    // The parts are 2 and -1 * 10, which add up to -8.
    value("two-argument built-ins", "max(1,2)+min(3,-1)*10", {-8});
    value("atan2 takes y first", "atan2(1,0)", {M_PI / 2});
    value("log is base ten", "log(1000)+log10(100)", {5});
    // Each function has its own decimal place in the sum, so a wrong one can be told from the
    // total: -3, then -2 * 10, then 2 * 100, together 177.
    value("round halves away from zero", "round(-2.5)+floor(-1.5)*10+ceil(1.2)*100", {177});
    // 20! still fits a signed 64-bit integer and, having many factors of two, is also held exactly
    // by a double. The next row shows that 21! is already reported as infinity, far below the
    // largest double.
    value("factorial of 20 is exact", "fac(20)", {2432902008176640000.0});
    value("factorial overflow", "fac(21)", {kInf});
    value("factorial of a negative", "fac(-1)", {kNaN});
    // ncr(5,2) is 10 and npr(5,2) is 20, so 10 * 100 + 20 = 1020.
    value("combinations and permutations", "ncr(5,2)*100+npr(5,2)", {1020});
    value("combinations with r above n", "ncr(2,5)", {kNaN});
    // Arithmetic without a finite answer is not a compile error. It yields infinity or NaN as
    // floating-point division does, and evaluation goes on.
    value("division by zero", "1/0", {kInf});
    value("zero by zero", "0/0", {kNaN});
    value("remainder by zero", "5%0", {kNaN});

    // Vectors and tensors.
    value("magnitude", "mag(<V>)", {3});
    value("magnitude without brackets", "mag <V>", {3});
    value("power applies to the function's value", "mag(<V>)^2", {9});
    value("dot product", "dot(<V>,<W>)", {2});
    value("cross product", "cross(<V>,<W>)", {-2, 0, 1});
    value("vector from scalars, scaled", "vec(1,2,3)*2", {2, 4, 6});
    // Picks the components of V itself, 1, 2 and 2, and weights them by 1, 10 and 100 so that a
    // swapped component changes the total.
    value("components are not coordinates", "x <V> + 10*y(<V>) + 100*z(<V>)", {221});
    value("scalar times vector", "<P>*<V>", {2, 4, 4});
    value("vector divided by scalar", "<V>/<P>", {0.5, 1, 1});
    // outer(V,W) holds V's entry i times W's entry j. Applied to V from the left it gives V scaled
    // by dot(W,V) = 2. The next row multiplies from the other side and gives W scaled by dot(V,V)
    // = 9, so the pair tells rows from columns.
    value("tensor times vector", "outer(<V>,<W>)*<V>", {2, 4, 4});
    value("vector times tensor", "<V>*outer(<V>,<W>)", {0, 9, 0});
    value("tensor times tensor", "trace(outer(<V>,<W>)*outer(<W>,<V>))", {9});
    // The angle to a zero vector is undefined; the language settles on 0 where a plain division
    // would give NaN.
    value("cosine of a zero vector", "cosangle(vec(0,0,0),<V>)", {0});
    // dot(V, curl V) is 2 - 8 + 4 = -2, the lengths are 3 and sqrt(24), and -2 / (3 * 4.899) is
    // about -0.136.
    value("cosine with the curl", "cosangle(<V>,curl(<V>))", {-0.13608276348795434});

    // Gradients.
    value("gradient of a scalar", "grad(<P>)", {1, 2, 3});
    // The diagonal of V's gradient, 1 + 5 + 10. The next row reaches the same 16 through
    // trace(grad()).
    value("divergence", "div(<V>)", {16});
    value("trace of the gradient", "trace(grad(<V>))", {16});
    // From the rows of V's gradient: (8 - 6, 3 - 7, 4 - 2). A transposed tensor would flip all
    // three signs.
    value("curl", "curl(<V>)", {2, -4, 2});
    value("vorticity of the gradient", "vort(grad(<V>))", {2, -4, 2});
    value("determinant", "det(grad(<V>))", {-3});
    value("frobenius norm", "norm(grad(<V>))", {std::sqrt(304.0)});
    // Minus half the trace of the tensor times itself: the diagonal squares give 126, the mirrored
    // pairs 2 * (2*4 + 3*7 + 6*8) = 154, and -(126 + 154) / 2 = -140.
    value("q-criterion", "q(grad(<V>))", {-140});
    value("lambda-2", "lambda2(grad(<V>))", {0.07465599308421225});
    // The eigenvalues come largest first, and their sum is the trace, 16.
    value("eigenvalues of the symmetric part", "eig(grad(<V>))",
          {17.04241624220085, 0.19038615113857352, -1.2328023933394225});
    value("symmetric and skew parts rebuild the tensor", "sym(grad(<V>))+skew(grad(<V>))",
          {1, 2, 3, 4, 5, 6, 7, 8, 10});
    value("transpose", "transpose(grad(<V>))", {1, 4, 7, 2, 5, 8, 3, 6, 10});
    // The deepest nesting that compiles; the row with 256 brackets further down is the other side
    // of the limit.
    value("255 nested brackets", nested(255), {1});

    // The lexer.
    error("empty formula", "", "the formula is empty", 0, "");
    error("blanks only", " \t\n", "the formula is empty", 0, "");
    // The number ends before the e because no digits follow it, so 1 is a complete formula and the
    // e is what remains at position 1.
    error("exponent letter without digits", "1e", "this is left over at the end of the formula", 1, "e");
    error("lone point", ".", "this is not a number", 0, "");
    error("number out of range", "1+1e999", "this is not a number", 2, "");
    error("capital letter", "Sin(1)", "'S' cannot be used here", 0, "S");
    error("character outside Latin-1 words", "1+\u00e4", "'\u00e4' cannot be used here", 2, "\u00e4");
    error("unknown function", "2*foo(1)", "unknown function 'foo'", 2, "foo");
    // With no closing mark the token runs from the opening mark to the end of the text.
    error("unclosed variable", "1+<V", "missing '>' after a variable name", 2, "<V");

    // Structure.
    error("left over number", "2 3", "this is left over at the end of the formula", 2, "3");
    error("operand missing at the end", "1+", "something is missing here", 2, "");
    error("operand missing before an operator", "*2", "something is missing here", 0, "*");
    error("empty list entry", "1,,2", "something is missing here", 2, ",");
    error("unclosed bracket", "(1+2", "missing ')'", 4, "");
    // The 256 brackets take positions 0 to 255, and the error falls on the digit after them.
    error("256 nested brackets", nested(256), "the formula is nested more than 256 levels deep", 256, "1");
    error("unknown variable", "<P>+<Q>", "unknown variable '<Q>'", 4, "<Q>");
    // A tensor variable is refused where it is read, before any operator sees it. Tensors enter
    // formulas through functions such as grad() and outer().
    error("tensor-valued variable", "<T>", "'<T>' has a shape this formula cannot use", 0, "<T>");

    // Shapes at operators.
    error("sum of scalar and vector", "2 + <V>", "'+' needs both sides to be the same shape, got a scalar and a vector", 2, "+");
    error("difference of vector and tensor", "<V>-grad(<V>)", "'-' needs both sides to be the same shape, got a vector and a tensor", 3, "-");
    error("vector times vector", "<V>*<V>", "'*' between a vector and a vector is ambiguous - use dot(), cross() or outer()", 3, "*");
    error("division by a vector", "1/<V>", "cannot divide by a vector - divide by mag() or norm() instead", 1, "/");
    error("division by a tensor", "<V>/grad(<V>)", "cannot divide by a tensor - divide by mag() or norm() instead", 3, "/");
    error("remainder of a vector", "<V>%2", "'%' needs scalars on both sides", 3, "%");
    error("power of a vector", "<V>^2", "'^' needs scalars on both sides", 3, "^");

    // Calls.
    error("constant with an argument", "pi(1)", "'pi' takes no arguments", 0, "pi");
    // A constant accepts empty brackets or none. Any other text after the bracket, here the end of
    // the formula, is reported against the name and not as a missing bracket.
    error("constant with an open bracket", "1+e(", "'e' takes no arguments", 2, "e");
    error("built-in without its argument", "sin", "something is missing here", 3, "");
    // The advice at the end of the message depends on the argument's rank: mag() for a vector,
    // norm() for a tensor as in the next row.
    error("vector into a built-in", "sqrt(<V>)", "sqrt() needs a scalar, got a vector - reduce it with mag() first", 0, "sqrt");
    error("tensor into a built-in", "exp(grad(<V>))", "exp() needs a scalar, got a tensor - reduce it with norm() first", 0, "exp");
    error("vector into a two-argument built-in", "atan2(1,<V>)", "atan2() needs a scalar, got a vector - reduce it with mag() first", 0, "atan2");
    error("two-argument built-in with one", "max(1)", "'max' needs 2 arguments", 0, "max");
    error("two-argument built-in without brackets", "max 1,2", "'max' needs its arguments in brackets", 0, "max");
    error("two-argument built-in with three", "1+max(1,2,3)", "'max' needs exactly 2 arguments", 2, "max");
    error("tensor into mag", "mag(grad(<V>))", "mag() needs a vector, got a tensor - use norm() for a tensor", 0, "mag");
    error("vector into norm", "norm(<V>)", "norm() needs a tensor, got a vector - use mag() for a vector", 0, "norm");
    error("scalar into a component", "x(1)", "x() needs a vector, got a scalar", 0, "x");
    error("vector into vec", "vec(1,<V>,2)", "vec() needs a scalar, got a vector", 0, "vec");
    error("one-argument function with two", "mag(<V>,<W>)", "'mag' takes exactly 1 argument", 0, "mag");
    error("two-argument function with one", "cross(<V>)", "'cross' needs 2 arguments", 0, "cross");
    error("two-argument function with three", "cross(<V>,<W>,<V>)", "'cross' needs exactly 2 arguments", 0, "cross");
    error("three-argument function with two", "vec(1,2)", "'vec' needs 3 arguments", 0, "vec");
    error("field function without brackets", "dot <V>,<W>", "'dot' needs its arguments in brackets", 0, "dot");

    // Differentiation.
    error("gradient of an expression", "grad(<P>+1)", singleVariable("grad"), 0, "grad");
    error("gradient of a number", "1+grad(1)", singleVariable("grad"), 7, "1");
    error("gradient of nothing", "grad()", singleVariable("grad"), 5, ")");
    error("curl without brackets", "curl <V>", singleVariable("curl"), 0, "curl");
    error("gradient not closed", "grad(<V>", singleVariable("grad"), 0, "grad");
    // Uses lower-case p, a scalar, so the failure is about rank and not about an unknown name.
    error("divergence of a scalar", "div(<p>)", "div() needs a vector variable, got a scalar", 0, "div");
    error("gradient of a tensor-valued variable", "grad(<T>)", "'<T>' has a shape grad() cannot differentiate", 5, "<T>");
    error("gradient of an unknown variable", "curl(<U>)", "unknown variable '<U>'", 5, "<U>");
}

// Compiles the row's formula and then follows one of two paths: error rows check the three error
// fields and return, value rows go on to evaluate.
void TestFieldExpr::formulas()
{
    QFETCH(QString, formula);
    QFETCH(QVector<double>, value);
    QFETCH(QString, message);
    QFETCH(int, position);
    QFETCH(QString, token);

    const CTestNames names = makeNames();
    // Held by a shared pointer because the scratch is bound to the expression through one.
    QSharedPointer<CFieldExpr> expr(new CFieldExpr);
    const bool ok = expr->compile(formula, &names);

    if (value.isEmpty()) {
        QVERIFY(!ok);
        QVERIFY(!expr->getIsValid());
        QCOMPARE(expr->getErrorMessage(), message);
        QCOMPARE(expr->getErrorPosition(), position);
        QCOMPARE(expr->getErrorToken(), token);
        return;
    }

    QVERIFY2(ok, qPrintable(expr->getErrorMessage()));
    QCOMPARE(expr->getErrorPosition(), -1);
    // Rank from the number of expected values: 9 means tensor, 3 vector, otherwise scalar.
    QCOMPARE(expr->getResultRank(), value.size() == 9 ? 2 : value.size() == 3 ? 1 : 0);
    CFieldExprScratch scratch;
    scratch.init(expr);
    writeNames(scratch);
    // The source is built from the compiled expression, so it has to come after compile(), which
    // decides the gradients that are requested.
    const CTestGradientSource source(*expr, makeGradients());
    scratch.eval(&source, 0);
    const double* result = scratch.result();
    QVERIFY(result);
    // On failure both numbers are printed with 17 significant digits, enough to tell any two
    // doubles apart.
    for (int i = 0; i < value.size(); ++i)
        QVERIFY2(sameValue(result[i], value.at(i)),
                 qPrintable(QStringLiteral("component %1: %2, expected %3").arg(i).arg(result[i], 0, 'g', 17)
                            .arg(value.at(i), 0, 'g', 17)));
}

// A null name table is allowed: variables are then unknown, while a formula of plain numbers still
// compiles and has no names.
void TestFieldExpr::variablesWithoutNames()
{
    CFieldExpr expr;
    QVERIFY(!expr.compile(QStringLiteral("2*<V>"), nullptr));
    QCOMPARE(expr.getErrorMessage(), QStringLiteral("unknown variable '<V>'"));
    QCOMPARE(expr.getErrorPosition(), 2);
    QCOMPARE(expr.getErrorToken(), QStringLiteral("<V>"));

    QVERIFY(expr.compile(QStringLiteral("2*3"), nullptr));
    QCOMPARE(expr.getNameCount(), 0);
}

// Pins the slot layout that the scratch and the gradient source rely on. After the slots counted
// below come dot at 33 and the last "+" at 34, so the result slot is 34 and 35 slots exist in all.
void TestFieldExpr::compiledForm()
{
    const CTestNames names = makeNames();
    CFieldExpr expr;
    const qint64 before = expr.getSerial();
    QVERIFY(expr.compile(QStringLiteral("mag(vort(grad(<V>))) + trace(grad(<V>)) + dot(grad(<P>), <W>)"), &names));
    // The serial grows with a compile; a scratch uses this to notice that its formula has changed.
    QVERIFY(expr.getSerial() > before);
    QCOMPARE(expr.getNameCount(), 5);

    // One request per differentiated variable, however often it is used. Slots
    // follow the parse: 15 name slots, V's 9 gradient slots, the results of
    // vort, mag, trace and "+" (6 slots), then P's 3 gradient slots.
    QCOMPARE(expr.getGradientRequests().size(), 2);
    // Requests are in order of first use in the formula, so V comes before P although P has the
    // lower name index.
    QCOMPARE(expr.getGradientRequests().at(0).nameIndex, 1);
    QCOMPARE(expr.getGradientRequests().at(0).isVector, 1);
    QCOMPARE(expr.getGradientRequests().at(1).nameIndex, 0);
    QCOMPARE(expr.getGradientRequests().at(1).isVector, 0);
    QCOMPARE(expr.getGradientSlots(), QList<int>({15, 30}));

    // Every node writes fresh slots after its operands, so one pass in order is enough.
    for (const SFieldExprNode& node : expr.getNodes()) {
        QVERIFY(node.a < node.result && node.b < node.result && node.c < node.result);
        QCOMPARE(int(node.count), node.kind == FieldExprVort ? 3 : 1);
    }
    // This holds because the last node is a scalar, whose single slot is the last one.
    QCOMPARE(expr.getInitialSlots().size(), expr.getNodes().last().result + 1);
    QCOMPARE(expr.getResultSlot(), expr.getNodes().last().result);
    for (int i = 0; i < 15; ++i)
        QCOMPARE(expr.getInitialSlots().at(i), 0.0);
}

// The second formula fails only at its trailing "+", after grad(<P>) has been parsed again, so
// nodes and requests from the failed attempt must go as well as those of the earlier success.
void TestFieldExpr::failedCompileForgetsTheOldFormula()
{
    const CTestNames names = makeNames();
    CFieldExpr expr;
    QVERIFY(expr.compile(QStringLiteral("grad(<P>)"), &names));
    QVERIFY(!expr.compile(QStringLiteral("grad(<P>) + 1 +"), &names));
    QVERIFY(!expr.getIsValid());
    QVERIFY(expr.getNodes().isEmpty());
    QVERIFY(expr.getGradientRequests().isEmpty());
    QVERIFY(expr.getGradientSlots().isEmpty());
    QCOMPARE(expr.getResultSlot(), -1);

    // Only the first error is kept; a good compile clears it.
    QVERIFY(!expr.compile(QStringLiteral("<V>*<V> + Sin"), &names));
    // The formula has two faults, the product of vectors at position 3 and the capital S further
    // on; the earlier one is reported.
    QCOMPARE(expr.getErrorPosition(), 3);
    QVERIFY(expr.compile(QStringLiteral("1"), &names));
    QCOMPARE(expr.getErrorPosition(), -1);
    QVERIFY(expr.getErrorMessage().isEmpty());
    QVERIFY(expr.getErrorToken().isEmpty());
}

// A formula that needs gradients gives NaN when no source is passed, not zero, which could be
// taken for a real divergence. The term 0*<P> adds a use of a name value without changing the
// expected 16.
void TestFieldExpr::gradientsWithoutSource()
{
    const CTestNames names = makeNames();
    QSharedPointer<CFieldExpr> expr(new CFieldExpr);
    QVERIFY(expr->compile(QStringLiteral("div(<V>) + 0*<P>"), &names));
    CFieldExprScratch scratch;
    scratch.init(expr);
    writeNames(scratch);
    QVERIFY(std::isnan(scratch.evalScalar(nullptr, 0)));

    CTestGradientSource source(*expr, makeGradients());
    QCOMPARE(scratch.evalScalar(&source, 7), 16.0);
    // One evaluation with one differentiated variable asks the source once.
    QCOMPARE(source.calls, 1);
}

// Follows one scratch through unbound, bound, outdated, bound again and unbound. In the states
// without a valid binding, readings are NaN and init() on nothing usable returns -1.
void TestFieldExpr::scratchFollowsRecompile()
{
    const CTestNames names = makeNames();
    QSharedPointer<CFieldExpr> expr(new CFieldExpr);
    CFieldExprScratch scratch;
    QCOMPARE(scratch.init(expr), qint64(-1));   // not compiled yet
    QVERIFY(!scratch.getIsValid());

    QVERIFY(expr->compile(QStringLiteral("<P>+1"), &names));
    // A successful init() returns the serial it was bound to.
    QCOMPARE(scratch.init(expr), expr->getSerial());
    writeNames(scratch);
    QCOMPARE(scratch.evalScalar(nullptr, 0), 3.0);

    // The same formula compiled again is a new version: the old binding stops.
    QVERIFY(expr->compile(QStringLiteral("<P>+1"), &names));
    QVERIFY(!scratch.getIsValid());
    QVERIFY(!scratch.result());
    // The expression object and its text are the same as before, yet the reading is NaN, not the
    // earlier 3, until init() binds the new version.
    QVERIFY(std::isnan(scratch.evalScalar(nullptr, 0)));
    double v[3];
    scratch.evalVec(v, nullptr, 0);
    QVERIFY(std::isnan(v[0]) && std::isnan(v[1]) && std::isnan(v[2]));

    scratch.init(expr);
    writeNames(scratch);
    QCOMPARE(scratch.evalScalar(nullptr, 0), 3.0);

    QCOMPARE(scratch.init(QSharedPointer<const CFieldExpr>()), qint64(-1));
    QVERIFY(std::isnan(scratch.evalScalar(nullptr, 0)));
}

// Any result can be read as a number or as three: a scalar fills all three places, a vector read
// as a number gives its magnitude (3 for V), and a tensor gives NaN either way.
void TestFieldExpr::scalarAndVectorReadings()
{
    const CTestNames names = makeNames();
    struct SCase { const char* formula; double scalar; double vec[3]; };
    const SCase cases[] = {
        {"<P>", 2, {2, 2, 2}},
        {"<V>", 3, {1, 2, 2}},
        {"outer(<V>,<W>)", kNaN, {kNaN, kNaN, kNaN}},
    };
    for (const SCase& c : cases) {
        QSharedPointer<CFieldExpr> expr(new CFieldExpr);
        QVERIFY(expr->compile(QString::fromLatin1(c.formula), &names));
        CFieldExprScratch scratch;
        scratch.init(expr);
        writeNames(scratch);
        QVERIFY2(sameValue(scratch.evalScalar(nullptr, 0), c.scalar), c.formula);
        double v[3];
        scratch.evalVec(v, nullptr, 0);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(sameValue(v[i], c.vec[i]), c.formula);
    }
}

// Fixes the order and the contents of the lists, because the checks below and users of the lists
// pick entries by index.
void TestFieldExpr::catalogue()
{
    const QVector<SFieldExprOperatorInfo> operators = getFieldExprOperatorList();
    QStringList names;
    for (const SFieldExprOperatorInfo& op : operators)
        names << op.name;
    // The three differential operators lead, and the rest follow alphabetically. Inserting an
    // operator shifts the indices 11 and 17 used below.
    QCOMPARE(names, QStringList({"curl", "div", "grad", "cosangle", "cross", "det", "dot", "eig", "lambda2",
                                 "mag", "norm", "outer", "q", "skew", "sym", "trace", "transpose", "vec",
                                 "vort", "x", "y", "z"}));
    // Entry 0 is curl; -1 stands where an ordinary rank from 0 to 2 is given for the other
    // operators checked here.
    QCOMPARE(operators.at(0).argumentRank1, -1);
    QCOMPARE(operators.at(0).resultRank, -1);
    const SFieldExprOperatorInfo& vec = operators.at(17);
    QCOMPARE(vec.arity, 3);
    QCOMPARE(vec.resultRank, 1);
    const SFieldExprOperatorInfo& outer = operators.at(11);
    // The third argument rank is 0 for an operator that takes two arguments.
    QCOMPARE(QVector<int>({outer.arity, outer.argumentRank1, outer.argumentRank2, outer.argumentRank3}),
             QVector<int>({2, 1, 1, 0}));
    QCOMPARE(outer.resultRank, 2);

    const QVector<SFieldExprFunctionInfo> functions = getFieldExprFunctionList();
    QString layout;
    // Flattens each entry to "group:title:text", with a star for the advanced ones, so that one
    // string comparison covers order, grouping and inserted text. The space after each entry is
    // why the result is trimmed.
    for (const SFieldExprFunctionInfo& f : functions)
        layout += QStringLiteral("%1:%2:%3%4 ").arg(f.group).arg(f.groupTitle, f.insertText,
                                                       f.advanced ? QStringLiteral("*") : QString());
    QCOMPARE(layout.trimmed(), QStringLiteral(
        "0:Differential:curl() 0:Differential:div() 0:Differential:grad() "
        "1:Vector:cosangle(,) 1:Vector:cross(,) 1:Vector:dot(,) 1:Vector:mag() 1:Vector:outer(,) "
        "1:Vector:vec(,,) 1:Vector:x() 1:Vector:y() 1:Vector:z() "
        "2:Turbulence:lambda2() 2:Turbulence:q() 2:Turbulence:vort() "
        "3:Tensor:det()* 3:Tensor:eig()* 3:Tensor:norm()* 3:Tensor:skew()* 3:Tensor:sym()* "
        "3:Tensor:trace()* 3:Tensor:transpose()*"));
    // Entry 3 is cosangle, the first after the three differential functions.
    QCOMPARE(functions.at(3).description,
             QStringLiteral("Cosine of the angle between two vectors, -1 to 1; 0 where either vanishes. "
                            "For velocity and vorticity this is normalized helicity"));
    QVERIFY(getFieldExprCatalogMissing().isEmpty());
}

// The main function starts no GUI application, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestFieldExpr)
#include "tst_fieldexpr.moc"
