// The function tables of the field-expression language, shared by the parser,
// the evaluator and the function catalogue.
#pragma once

#include <QString>

namespace FieldExprTables
{

// A scalar built-in: constants have no argument, the others one or two.
struct SBuiltin
{
    const char* name;
    int argumentCount;
    double (*function1)(double);
    double (*function2)(double, double);
    double constant;
};

// A function over scalars, vectors and tensors that compiles to one node.
struct SFieldFunction
{
    const char* name;
    int arity;
    int argumentRanks[3];        // 0 beyond the arity
    int resultRank;
    int nodeKind;
    int auxiliary;               // component of "x", "y", "z"
    int group;                   // 1 Vector, 2 Turbulence, 3 Tensor
};

enum DiffFunction_e { DiffCurl = 0, DiffDiv = 1, DiffGrad = 2 };

const SBuiltin* builtins();
int builtinCount();
const SFieldFunction* fieldFunctions();
int fieldFunctionCount();
const char* const* diffFunctions();
int diffFunctionCount();

// Index of the name in each table (exact, case-sensitive), or -1.
int findBuiltin(const QString& name);
int findFieldFunction(const QString& name);
int findDiffFunction(const QString& name);

// "a scalar", "a vector", "a tensor"; other ranks read "a scalar".
QString rankWord(int rank);

// Factorial, combinations and permutations over the integer parts, formed in
// unsigned 64-bit arithmetic; +infinity on overflow, NaN outside the domain.
double factorial(double x);
double combinations(double n, double r);
double permutations(double n, double r);

} // namespace FieldExprTables
