// The function catalogue of the field-expression language.
#include "variables/fieldexprcatalog.h"

#include "variables/internal/fieldexprtables.h"

namespace
{

// Pairs a function name with its tooltip text; the shapes come from the language's own tables.
struct SDescription
{
    const char* name;
    const char* text;
};

// Looked up by name, so the order here does not affect the order of the buttons. A function added
// to the language tables needs an entry here to get a button.
const SDescription kDescriptions[] = {
    {"curl", "Curl (vorticity) of a vector variable -> vector"},
    {"div", "Divergence of a vector variable -> scalar"},
    {"grad", "Gradient of a variable: scalar -> vector, vector -> tensor"},
    {"cosangle", "Cosine of the angle between two vectors, -1 to 1; 0 where either vanishes. "
                 "For velocity and vorticity this is normalized helicity"},
    {"cross", "Cross product of two vectors -> vector"},
    {"dot", "Dot product of two vectors -> scalar"},
    {"mag", "Length of a vector -> scalar"},
    {"outer", "Outer product of two vectors -> tensor"},
    {"vec", "Build a vector from three scalars"},
    {"x", "X component of a vector"},
    {"y", "Y component of a vector"},
    {"z", "Z component of a vector"},
    {"lambda2", "Lambda2 of a velocity-gradient tensor -> scalar"},
    {"q", "Q-criterion of a velocity-gradient tensor -> scalar"},
    {"vort", "Vorticity from a velocity-gradient tensor -> vector"},
    {"det", "Determinant of a tensor -> scalar"},
    {"eig", "Eigenvalues of a tensor's SYMMETRIC part, largest first -> vector"},
    {"norm", "Frobenius norm of a tensor -> scalar"},
    {"skew", "Antisymmetric part (spin) of a tensor -> tensor"},
    {"sym", "Symmetric part (strain rate) of a tensor -> tensor"},
    {"trace", "Trace of a tensor -> scalar"},
    {"transpose", "Transpose of a tensor -> tensor"},
};

// Indexed by group number; the loop over groups in getFieldExprFunctionList must match its length.
const char* const kGroupTitles[] = {"Differential", "Vector", "Turbulence", "Tensor"};

// The description of the name, or a null string.
QString describe(const QString& name)
{
    for (const SDescription& d : kDescriptions)
        if (name == QLatin1String(d.name))
            return QString::fromLatin1(d.text);
    return QString();
}

} // namespace

// Derives the shapes from the language's function tables, so arity and ranks are not kept twice.
QVector<SFieldExprOperatorInfo> getFieldExprOperatorList()
{
    using namespace FieldExprTables;
    QVector<SFieldExprOperatorInfo> list;
    for (int i = 0; i < diffFunctionCount(); ++i) {
        SFieldExprOperatorInfo info;
        info.name = QString::fromLatin1(diffFunctions()[i]);
        info.arity = 1;
        // The differential functions have no fixed ranks in this list: grad, for one, gives a
        // vector for a scalar variable and a tensor for a vector.
        info.argumentRank1 = -1;
        info.resultRank = -1;
        info.group = 0;
        list.append(info);
    }
    for (int i = 0; i < fieldFunctionCount(); ++i) {
        const SFieldFunction& f = fieldFunctions()[i];
        SFieldExprOperatorInfo info;
        info.name = QString::fromLatin1(f.name);
        info.arity = f.arity;
        // The arity guards each read, so ranks beyond it are reported as 0.
        info.argumentRank1 = f.arity > 0 ? f.argumentRanks[0] : 0;
        info.argumentRank2 = f.arity > 1 ? f.argumentRanks[1] : 0;
        info.argumentRank3 = f.arity > 2 ? f.argumentRanks[2] : 0;
        info.resultRank = f.resultRank;
        info.group = f.group;
        list.append(info);
    }
    return list;
}

QVector<SFieldExprFunctionInfo> getFieldExprFunctionList()
{
    const QVector<SFieldExprOperatorInfo> operators = getFieldExprOperatorList();
    QVector<SFieldExprFunctionInfo> list;
    // Scanning the operators once per group sorts them by group while keeping table order within
    // it. An operator with a group outside 0 to 3 is never reached.
    for (int group = 0; group < 4; ++group) {
        for (const SFieldExprOperatorInfo& op : operators) {
            if (op.group != group)
                continue;
            const QString description = describe(op.name);
            // An operator without a description is dropped silently here;
            // getFieldExprCatalogMissing is what reports it.
            if (description.isNull())
                continue;
            SFieldExprFunctionInfo info;
            info.name = op.name;
            // One comma fewer than arguments: arity 3 gives "vec(,,)" and arity 1 gives "mag()".
            // qMax keeps the count from going negative at arity 0.
            info.insertText = QStringLiteral("%1(%2)").arg(op.name, QString(qMax(0, op.arity - 1), QLatin1Char(',')));
            info.description = description;
            info.groupTitle = QString::fromLatin1(kGroupTitles[group]);
            info.advanced = group == 3;
            info.group = group;
            list.append(info);
        }
    }
    return list;
}

// Applies the same two conditions that keep an operator out of getFieldExprFunctionList, so an
// empty result means every operator has its button.
QStringList getFieldExprCatalogMissing()
{
    QStringList missing;
    for (const SFieldExprOperatorInfo& op : getFieldExprOperatorList())
        if (describe(op.name).isNull() || op.group < 0 || op.group > 3)
            missing.append(op.name);
    return missing;
}
