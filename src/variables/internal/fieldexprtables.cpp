// The function tables of the field-expression language and the program's own
// scalar functions behind them.
#include "variables/internal/fieldexprtables.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace FieldExprTables
{

namespace
{

// Holds the names of the field-expression language in constant tables and supplies the functions
// behind its scalar ones. A caller walks a table by pointer and count, or asks a find function for
// the index of a name, which is -1 when the name is unknown and otherwise belongs to the matching
// table. Factorials and combinations are computed in 64-bit integers, with NaN for arguments
// outside their domain and infinity for results that grow too large.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// The largest 32-bit unsigned value. Larger arguments are turned away before the conversion to an
// integer, which is undefined for a double that does not fit.
const double kIntegerLimit = 4294967295.0;

double fnAbs(double x) { return std::fabs(x); }
double fnAcos(double x) { return std::acos(x); }
double fnAsin(double x) { return std::asin(x); }
double fnAtan(double x) { return std::atan(x); }
// The argument order is that of std::atan2, y before x, and expressions pass theirs in the same
// order.
double fnAtan2(double y, double x) { return std::atan2(y, x); }
double fnCeil(double x) { return std::ceil(x); }
double fnCos(double x) { return std::cos(x); }
double fnCosh(double x) { return std::cosh(x); }
double fnExp(double x) { return std::exp(x); }
double fnFloor(double x) { return std::floor(x); }
double fnLn(double x) { return std::log(x); }
// Serves both log and log10 in the table; the natural logarithm is reached as ln.
double fnLog10(double x) { return std::log10(x); }
// A comparison with NaN is false, so b is returned: max(NaN, 1) gives 1 but max(1, NaN) gives NaN.
// fnMin behaves the same way.
double fnMax(double a, double b) { return a > b ? a : b; }
double fnMin(double a, double b) { return a < b ? a : b; }
double fnPow(double a, double b) { return std::pow(a, b); }
// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
double fnRound(double x) { return std::round(x); }
double fnSin(double x) { return std::sin(x); }
double fnSinh(double x) { return std::sinh(x); }
double fnSqrt(double x) { return std::sqrt(x); }
double fnTan(double x) { return std::tan(x); }
double fnTanh(double x) { return std::tanh(x); }

// Sorted by byte value.
const SBuiltin kBuiltins[] = {
    {"abs", 1, fnAbs, nullptr, 0.0},
    {"acos", 1, fnAcos, nullptr, 0.0},
    {"asin", 1, fnAsin, nullptr, 0.0},
    {"atan", 1, fnAtan, nullptr, 0.0},
    {"atan2", 2, nullptr, fnAtan2, 0.0},
    {"ceil", 1, fnCeil, nullptr, 0.0},
    {"cos", 1, fnCos, nullptr, 0.0},
    {"cosh", 1, fnCosh, nullptr, 0.0},
    {"e", 0, nullptr, nullptr, 2.718281828459045},
    {"exp", 1, fnExp, nullptr, 0.0},
    {"fac", 1, factorial, nullptr, 0.0},
    {"floor", 1, fnFloor, nullptr, 0.0},
    {"ln", 1, fnLn, nullptr, 0.0},
    {"log", 1, fnLog10, nullptr, 0.0},
    {"log10", 1, fnLog10, nullptr, 0.0},
    {"max", 2, nullptr, fnMax, 0.0},
    {"min", 2, nullptr, fnMin, 0.0},
    {"ncr", 2, nullptr, combinations, 0.0},
    {"npr", 2, nullptr, permutations, 0.0},
    {"pi", 0, nullptr, nullptr, 3.141592653589793},
    {"pow", 2, nullptr, fnPow, 0.0},
    {"round", 1, fnRound, nullptr, 0.0},
    {"sin", 1, fnSin, nullptr, 0.0},
    {"sinh", 1, fnSinh, nullptr, 0.0},
    {"sqrt", 1, fnSqrt, nullptr, 0.0},
    {"tan", 1, fnTan, nullptr, 0.0},
    {"tanh", 1, fnTanh, nullptr, 0.0},
};

// The ranks are the ones rankWord puts into words: 0 scalar, 1 vector, 2 tensor. dot takes {1, 1,
// 0} and gives 0, outer takes the same and gives 2; slots beyond the argument count stay 0.
const SFieldFunction kFieldFunctions[] = {
    {"cosangle", 2, {1, 1, 0}, 0, 25, 0, 1},
    {"cross", 2, {1, 1, 0}, 1, 11, 0, 1},
    {"det", 1, {2, 0, 0}, 0, 16, 0, 3},
    {"dot", 2, {1, 1, 0}, 0, 10, 0, 1},
    {"eig", 1, {2, 0, 0}, 1, 21, 0, 3},
    {"lambda2", 1, {2, 0, 0}, 0, 23, 0, 2},
    {"mag", 1, {1, 0, 0}, 0, 9, 0, 1},
    {"norm", 1, {2, 0, 0}, 0, 17, 0, 3},
    {"outer", 2, {1, 1, 0}, 2, 12, 0, 1},
    {"q", 1, {2, 0, 0}, 0, 22, 0, 2},
    {"skew", 1, {2, 0, 0}, 2, 20, 0, 3},
    {"sym", 1, {2, 0, 0}, 2, 19, 0, 3},
    {"trace", 1, {2, 0, 0}, 0, 15, 0, 3},
    {"transpose", 1, {2, 0, 0}, 2, 18, 0, 3},
    {"vec", 3, {0, 0, 0}, 1, 13, 0, 1},
    {"vort", 1, {2, 0, 0}, 1, 24, 0, 2},
    {"x", 1, {1, 0, 0}, 0, 14, 0, 1},
    {"y", 1, {1, 0, 0}, 0, 14, 1, 1},
    {"z", 1, {1, 0, 0}, 0, 14, 2, 1},
};

// Bare names without a record around them, which is why findDiffFunction has its own loop instead
// of using findIn.
const char* const kDiffFunctions[] = {"curl", "div", "grad"};

// Scans from the front and compares exactly, so case matters: Q does not find q. It works for any
// record type with a name member and does not depend on the rows being sorted.
template <typename T>
int findIn(const T* table, int count, const QString& name)
{
    for (int i = 0; i < count; ++i)
        if (name == QLatin1String(table[i].name))
            return i;
    return -1;
}

// a * b in 64 bits; false when the product does not fit.
bool multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& product)
{
    // The builtin returns true on overflow, hence the negation. It stores the wrapped product even
    // then, so a caller must discard the value when this returns false.
    return !__builtin_mul_overflow(a, b, &product);
}

} // namespace

const SBuiltin* builtins() { return kBuiltins; }
// Taken from the array itself, so a new row is counted without a change here.
int builtinCount() { return int(sizeof(kBuiltins) / sizeof(kBuiltins[0])); }
const SFieldFunction* fieldFunctions() { return kFieldFunctions; }
int fieldFunctionCount() { return int(sizeof(kFieldFunctions) / sizeof(kFieldFunctions[0])); }
const char* const* diffFunctions() { return kDiffFunctions; }
int diffFunctionCount() { return int(sizeof(kDiffFunctions) / sizeof(kDiffFunctions[0])); }

int findBuiltin(const QString& name) { return findIn(kBuiltins, builtinCount(), name); }
int findFieldFunction(const QString& name) { return findIn(kFieldFunctions, fieldFunctionCount(), name); }

int findDiffFunction(const QString& name)
{
    for (int i = 0; i < diffFunctionCount(); ++i)
        if (name == QLatin1String(kDiffFunctions[i]))
            return i;
    return -1;
}

QString rankWord(int rank)
{
    // Rank 0 has no case of its own; it shares the default with any unknown rank.
    switch (rank) {
    case 1: return QStringLiteral("a vector");
    case 2: return QStringLiteral("a tensor");
    default: return QStringLiteral("a scalar");
    }
}

// A NaN argument has no integer part; it gives NaN rather than a value made
// up by the conversion.
double factorial(double x)
{
    if (std::isnan(x) || x < 0.0)
        return kNaN;
    if (x > kIntegerLimit)
        return kInf;
    // The fraction is cut off, so 4.7 counts as 4 and gives 24.
    const std::uint64_t n = std::uint64_t(x);
    std::uint64_t product = 1;
    // For 0 and 1 the loop does not run and the result is 1. 20! still fits into 64 bits and 21!
    // does not, so even a huge n leaves the loop at i = 21 at the latest.
    for (std::uint64_t i = 2; i <= n; ++i)
        if (!multiply(product, i, product))
            return kInf;
    return double(product);
}

double combinations(double n, double r)
{
    // The arguments are compared before their fractions are cut off: n = 4.2 with r = 4.5 gives
    // NaN, although both would become 4.
    if (std::isnan(n) || std::isnan(r) || n < 0.0 || r < 0.0 || n < r)
        return kNaN;
    if (n > kIntegerLimit || r > kIntegerLimit)
        return kInf;
    const std::uint64_t whole = std::uint64_t(n);
    std::uint64_t choose = std::uint64_t(r);
    // Choosing r items is the same as leaving out n - r, so the smaller number is used; this
    // shortens the loop and keeps the products small. For n = 10, r = 8 it becomes 2.
    if (choose > whole / 2)
        choose = whole - choose;
    std::uint64_t result = 1;
    for (std::uint64_t i = 1; i <= choose; ++i) {
        // After step i the result is the number of ways to choose i from whole - choose + i, so
        // the division below leaves no remainder. For 10 and 8: 1 * 9 / 1 = 9, then 9 * 10 / 2 =
        // 45. Multiplying has to come first, and the overflow test applies to the product before
        // it is divided.
        if (!multiply(result, whole - choose + i, result))
            return kInf;
        result /= i;
    }
    return double(result);
}

double permutations(double n, double r)
{
    // Each choice of r items can be ordered in r! ways: for 5 and 2 this is 10 * 2 = 20. NaN from
    // combinations carries through, so r > n gives NaN, and from r = 21 on the factorial makes
    // valid results infinite.
    return combinations(n, r) * factorial(r);
}

} // namespace FieldExprTables
