// The recursive-descent compiler of the field-expression language.
#include "variables/fieldexprparser.h"

#include "variables/fieldexpr.h"
#include "variables/fieldexprnames.h"
#include "variables/internal/fieldexprtables.h"

using namespace FieldExprTables;

namespace
{

// Compiles a formula in one pass, without a syntax tree: next() keeps one token of lookahead, and
// each parse method consumes its tokens and returns the slot and rank of its value. Precedence
// follows the call chain from parseList() down through parseExpr(), parseTerm(), parseFactor() and
// parsePower() to parseBase(), which goes back up for brackets and arguments. Nodes and slots are
// appended to the CFieldExpr as operands are completed. The first failure sets m_failed, which
// callers test after parsing an operand so that they unwind without emitting more.
const int kMaxDepth = 256;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool isLower(QChar c)
{
    return c.unicode() >= 'a' && c.unicode() <= 'z';
}

// Slots taken by a value of this rank: 1 for a scalar, 3 for a vector, 9 for a tensor.
int componentCount(int rank)
{
    return rank == 2 ? 9 : rank == 1 ? 3 : 1;
}

QString singleVariableMessage(const QString& name)
{
    return QStringLiteral("%1() needs a single variable, as in %2(<P>)").arg(name, name)
        + QStringLiteral(" - for an expression, define an intermediate variable first");
}

} // namespace

CFieldExprParser::CFieldExprParser(CFieldExpr& expr, const QString& formula, const IFieldExprNames* names)
    : m_expr(expr), m_formula(formula), m_latin1(formula.toLatin1()), m_names(names)
{
}

// Reads one token from m_pos and leaves m_pos just behind it. A token that cannot be read records
// the failure and sets TokEnd, so loops waiting for an operator or a comma stop as they do at the
// real end.
void CFieldExprParser::next()
{
    const int length = m_formula.size();
    while (m_pos < length && isBlank(m_formula.at(m_pos)))
        ++m_pos;
    m_tokenStart = m_pos;
    // Cleared for each token, so code that needs a name or its table index after moving on must
    // copy it before calling next().
    m_text.clear();
    m_operator = 0;
    m_builtin = m_fieldFunction = m_diffFunction = -1;
    if (m_pos >= length) {
        m_kind = TokEnd;
        return;
    }

    const QChar c = m_formula.at(m_pos);
    // A number carries no sign, since parsePower() handles signs. Digits may be missing on either
    // side of the point, as in .5 or 5., while a lone point is caught by the failed conversion
    // below.
    if (isDigit(c) || c == QLatin1Char('.')) {
        int end = m_pos;
        while (end < length && isDigit(m_formula.at(end)))
            ++end;
        if (end < length && m_formula.at(end) == QLatin1Char('.')) {
            ++end;
            while (end < length && isDigit(m_formula.at(end)))
                ++end;
        }
        if (end < length && (m_formula.at(end) == QLatin1Char('e') || m_formula.at(end) == QLatin1Char('E'))) {
            int exponent = end + 1;
            if (exponent < length && (m_formula.at(exponent) == QLatin1Char('+') || m_formula.at(exponent) == QLatin1Char('-')))
                ++exponent;
            // The exponent is taken only if a digit follows the e and its optional sign. 1.5e-3 is
            // one token, but in 2e+x the number ends after 2 and the e starts the next token.
            if (exponent < length && isDigit(m_formula.at(exponent))) {
                while (exponent < length && isDigit(m_formula.at(exponent)))
                    ++exponent;
                end = exponent;
            }
        }
        m_text = m_formula.mid(m_pos, end - m_pos);
        bool ok = false;
        // The Latin-1 copy has one byte per character of the formula, so the same positions select
        // the same digits.
        m_number = m_latin1.mid(m_pos, end - m_pos).toDouble(&ok);
        m_pos = end;
        if (!ok) {
            fail(m_tokenStart, QString(), QStringLiteral("this is not a number"));
            m_kind = TokEnd;
            return;
        }
        m_kind = TokNumber;
        return;
    }

    if (c == QLatin1Char('<')) {
        // The name runs to the first '>' and is kept as written, blanks included, so a name that
        // itself contains '>' cannot be referred to.
        const int close = m_formula.indexOf(QLatin1Char('>'), m_pos + 1);
        if (close < 0) {
            fail(m_tokenStart, m_formula.mid(m_pos), QStringLiteral("missing '>' after a variable name"));
            m_pos = length;
            m_kind = TokEnd;
            return;
        }
        m_text = m_formula.mid(m_pos + 1, close - m_pos - 1);
        m_pos = close + 1;
        m_kind = TokVariable;
        return;
    }

    if (isLower(c)) {
        int end = m_pos + 1;
        while (end < length) {
            const QChar n = m_formula.at(end);
            if (!isLower(n) && !isDigit(n) && n != QLatin1Char('_'))
                break;
            ++end;
        }
        m_text = m_formula.mid(m_pos, end - m_pos);
        m_pos = end;
        // The tables are searched in a fixed order and the search stops at the first hit, so a
        // single index is set. A name found in two tables would resolve to the earlier one.
        m_builtin = findBuiltin(m_text);
        if (m_builtin < 0)
            m_fieldFunction = findFieldFunction(m_text);
        if (m_builtin < 0 && m_fieldFunction < 0)
            m_diffFunction = findDiffFunction(m_text);
        if (m_builtin < 0 && m_fieldFunction < 0 && m_diffFunction < 0) {
            fail(m_tokenStart, m_text, QStringLiteral("unknown function '%1'").arg(m_text));
            m_kind = TokEnd;
            return;
        }
        m_kind = TokName;
        return;
    }

    // What is left is a single character. Upper-case letters end up in the default case too,
    // because names must start with a lower-case letter.
    m_text = QString(c);
    ++m_pos;
    switch (c.unicode()) {
    case '%': case '*': case '+': case '-': case '/': case '^':
        m_kind = TokOperator;
        m_operator = char(c.unicode());
        return;
    case '(':
        m_kind = TokOpen;
        return;
    case ')':
        m_kind = TokClose;
        return;
    case ',':
        m_kind = TokComma;
        return;
    default:
        fail(m_tokenStart, m_text, QStringLiteral("'%1' cannot be used here").arg(m_text));
        m_kind = TokEnd;
        return;
    }
}

// Keeps the first failure only. Later ones are mostly consequences of it and would replace the
// position and token that explain the error.
void CFieldExprParser::fail(int position, const QString& token, const QString& message)
{
    if (m_failed)
        return;
    m_failed = true;
    m_expr.m_errorPosition = position;
    m_expr.m_errorToken = token;
    m_expr.m_errorMessage = message;
}

// At the end of the formula both sources are empty, so the result is an empty string.
QString CFieldExprParser::currentText() const
{
    if (!m_text.isEmpty())
        return m_text;
    return m_formula.mid(m_tokenStart, 1);
}

// A constant needs no node: its value is stored in the initial slots and can be read like any
// other operand.
CFieldExprParser::SVal CFieldExprParser::constant(double value)
{
    SVal v;
    v.slot = m_expr.m_initialSlots.size();
    v.rank = 0;
    m_expr.m_initialSlots.append(value);
    return v;
}

// Reserves the result slots at the end and appends the node after those of its operands, so
// running the nodes in list order finds every input ready. With 7 slots in use, a vector node
// writes slots 7 to 9 and the next value starts at 10.
CFieldExprParser::SVal CFieldExprParser::emitNode(int kind, int rank, int a, int b, int c, int aux)
{
    // After a failure nothing is appended, and the returned slot is -1, which must not be used as
    // an operand.
    if (m_failed)
        return SVal();
    const int count = componentCount(rank);
    SFieldExprNode node;
    node.kind = quint8(kind);
    node.count = quint8(count);
    node.a = a;
    node.b = b;
    node.c = c;
    node.result = m_expr.m_initialSlots.size();
    node.aux = aux;
    m_expr.m_initialSlots.insert(m_expr.m_initialSlots.size(), count, 0.0);
    m_expr.m_nodes.append(node);
    SVal v;
    v.slot = node.result;
    v.rank = rank;
    return v;
}

// The error is placed at the function name passed in, not at the argument, and suggests a reducing
// function when vector and tensor were mixed up.
bool CFieldExprParser::requireRank(const SVal& value, int rank, const QString& name, int position)
{
    if (value.rank == rank)
        return true;
    QString hint;
    if (rank == 1 && value.rank == 2)
        hint = QStringLiteral(" - use norm() for a tensor");
    else if (rank == 2 && value.rank == 1)
        hint = QStringLiteral(" - use mag() for a vector");
    fail(position, name, QStringLiteral("%1() needs %2, got %3%4")
         .arg(name, rankWord(rank), rankWord(value.rank), hint));
    return false;
}

bool CFieldExprParser::requireScalar(const SVal& value, const QString& name, int position)
{
    if (value.rank == 0)
        return true;
    const QString hint = value.rank == 1 ? QStringLiteral(" - reduce it with mag() first")
                                         : QStringLiteral(" - reduce it with norm() first");
    fail(position, name, QStringLiteral("%1() needs a scalar, got %2%3").arg(name, rankWord(value.rank), hint));
    return false;
}

void CFieldExprParser::run()
{
    // The parse methods expect their first token to be loaded already, so this call has to come
    // first.
    next();
    if (m_failed)
        return;
    if (m_kind == TokEnd) {
        fail(0, QString(), QStringLiteral("the formula is empty"));
        return;
    }
    const SVal v = parseList();
    if (m_failed)
        return;
    // A complete expression followed by more text ends here: in "1 2" the list stops after 1 and
    // the 2 is reported.
    if (m_kind != TokEnd) {
        fail(m_tokenStart, currentText(), QStringLiteral("this is left over at the end of the formula"));
        return;
    }
    // The result is stored only after the whole formula has been accepted.
    m_expr.m_resultSlot = v.slot;
    m_expr.m_resultRank = v.rank;
}

// The value of a list is its last expression, so "1, 2" gives 2, though nodes of the earlier ones
// stay in the program. Argument lists call parseExpr() instead, so that a comma separates
// arguments there.
CFieldExprParser::SVal CFieldExprParser::parseList()
{
    SVal v = parseExpr();
    while (!m_failed && m_kind == TokComma) {
        next();
        v = parseExpr();
    }
    return m_failed ? SVal() : v;
}

// Folds from the left, as 8-3-2 becomes (8-3)-2 = 3. Both sides must have the same rank, so a
// scalar is not spread over a vector.
CFieldExprParser::SVal CFieldExprParser::parseExpr()
{
    SVal left = parseTerm();
    while (!m_failed && (isOperator('+') || isOperator('-'))) {
        const char op = m_operator;
        // Saved before next() moves on, so that a shape error points at the operator and not at
        // what follows it.
        const int position = m_tokenStart;
        next();
        const SVal right = parseTerm();
        if (m_failed)
            break;
        if (left.rank != right.rank) {
            fail(position, QString(QLatin1Char(op)),
                 QStringLiteral("'%1' needs both sides to be the same shape, got %2 and %3")
                 .arg(QString(QLatin1Char(op)), rankWord(left.rank), rankWord(right.rank)));
            break;
        }
        left = emitNode(op == '+' ? FieldExprAdd : FieldExprSubtract, left.rank, left.slot, right.slot);
    }
    return m_failed ? SVal() : left;
}

// Folds from the left like parseExpr(), but picks the node by the ranks of both sides. A failure
// inside a branch needs no break, because the loop condition tests m_failed.
CFieldExprParser::SVal CFieldExprParser::parseTerm()
{
    SVal left = parseFactor();
    while (!m_failed && (isOperator('*') || isOperator('/') || isOperator('%'))) {
        const char op = m_operator;
        const int position = m_tokenStart;
        next();
        const SVal right = parseFactor();
        if (m_failed)
            break;
        if (op == '*') {
            if (left.rank == 0 || right.rank == 0) {
                // The scale node takes the vector or tensor as operand a and the scalar as operand
                // b, whichever side each was written on. Two scalars also come here, with the
                // right one as a.
                const SVal& other = left.rank != 0 ? left : right;
                const SVal& scalar = left.rank != 0 ? right : left;
                left = emitNode(FieldExprScale, other.rank, other.slot, scalar.slot);
            } else if (left.rank == 2 && right.rank == 1) {
                left = emitNode(FieldExprTensorVector, 1, left.slot, right.slot);
            } else if (left.rank == 1 && right.rank == 2) {
                left = emitNode(FieldExprVectorTensor, 1, left.slot, right.slot);
            } else if (left.rank == 2 && right.rank == 2) {
                left = emitNode(FieldExprTensorTensor, 2, left.slot, right.slot);
            } else {
                // Only vector times vector is left, which has several possible products, so the
                // formula must name the one it wants.
                fail(position, QStringLiteral("*"),
                     QStringLiteral("'*' between %1 and %2 is ambiguous - use dot(), cross() or outer()")
                     .arg(rankWord(left.rank), rankWord(right.rank)));
            }
        } else if (op == '/') {
            // Only the divisor has to be a scalar; the result keeps the rank of the left side.
            if (right.rank != 0)
                fail(position, QStringLiteral("/"),
                     QStringLiteral("cannot divide by %1 - divide by mag() or norm() instead").arg(rankWord(right.rank)));
            else
                left = emitNode(FieldExprDivide, left.rank, left.slot, right.slot);
        } else {
            if (left.rank != 0 || right.rank != 0)
                fail(position, QStringLiteral("%"), QStringLiteral("'%' needs scalars on both sides"));
            else
                left = emitNode(FieldExprModulo, 0, left.slot, right.slot);
        }
    }
    return m_failed ? SVal() : left;
}

// '^' also folds from the left: 2^3^2 is (2^3)^2 = 64, not 2^9 = 512. Its operands come from
// parsePower(), so a sign binds tighter than '^': -2^2 is (-2)^2 = 4, and 2^-1 needs no brackets.
CFieldExprParser::SVal CFieldExprParser::parseFactor()
{
    SVal left = parsePower();
    while (!m_failed && isOperator('^')) {
        const int position = m_tokenStart;
        next();
        const SVal right = parsePower();
        if (m_failed)
            break;
        if (left.rank != 0 || right.rank != 0) {
            fail(position, QStringLiteral("^"), QStringLiteral("'^' needs scalars on both sides"));
            break;
        }
        left = emitNode(FieldExprPower, 0, left.slot, right.slot);
    }
    return m_failed ? SVal() : left;
}

// Folds a run of signs into one flag, so --3 emits no node and ---3 emits a single negation. The
// loop also keeps long runs of signs from using up nesting depth.
CFieldExprParser::SVal CFieldExprParser::parsePower()
{
    bool negate = false;
    while (!m_failed && (isOperator('+') || isOperator('-'))) {
        if (m_operator == '-')
            negate = !negate;
        next();
    }
    if (m_failed)
        return SVal();
    const SVal v = parseBase();
    if (m_failed)
        return SVal();
    return negate ? emitNode(FieldExprNegate, v.rank, v.slot) : v;
}

CFieldExprParser::SVal CFieldExprParser::parseBase()
{
    if (m_failed)
        return SVal();
    // Every recursion of the grammar passes through parseBase(), so this one check bounds the
    // stack. A plain number uses one level itself: 255 brackets around it are accepted and 256 are
    // refused.
    if (m_depth >= kMaxDepth) {
        fail(m_tokenStart, currentText(),
             QStringLiteral("the formula is nested more than %1 levels deep").arg(kMaxDepth));
        return SVal();
    }
    ++m_depth;
    const SVal v = parseBaseNode();
    // Reached after a failure as well, since errors are returned and not thrown, so the count
    // stays balanced.
    --m_depth;
    return m_failed ? SVal() : v;
}

// Gives the fixed slots of the name without emitting a node: index 2 starts at slot 6. It does not
// advance, so callers can still quote m_text in their own errors and must call next() themselves.
CFieldExprParser::SVal CFieldExprParser::lookupVariable()
{
    int rank = 0;
    // Without a name table the index is -1, and the range test then stops before it uses m_names.
    const int index = m_names ? m_names->findName(m_text, rank) : -1;
    const QString token = QStringLiteral("<%1>").arg(m_text);
    if (index < 0 || index >= m_names->getNameCount()) {
        fail(m_tokenStart, token, QStringLiteral("unknown variable '<%1>'").arg(m_text));
        return SVal();
    }
    SVal v;
    v.slot = 3 * index;
    v.rank = rank;
    return v;
}

// Handles one operand: a number, a variable, a bracketed list or a function call. On entry the
// current token is its first one; on success the current token is the one after it.
CFieldExprParser::SVal CFieldExprParser::parseBaseNode()
{
    switch (m_kind) {
    case TokNumber: {
        const SVal v = constant(m_number);
        next();
        return v;
    }
    case TokVariable: {
        const SVal v = lookupVariable();
        if (m_failed)
            return SVal();
        // A name has only three value slots, so a rank above vector would read into the slots of
        // the next name.
        if (v.rank != 0 && v.rank != 1) {
            fail(m_tokenStart, QStringLiteral("<%1>").arg(m_text),
                 QStringLiteral("'<%1>' has a shape this formula cannot use").arg(m_text));
            return SVal();
        }
        next();
        return v;
    }
    case TokOpen: {
        next();
        // Brackets hold a full list, so (1, 2) is valid and has the value 2.
        const SVal v = parseList();
        if (m_failed)
            return SVal();
        if (m_kind != TokClose) {
            fail(m_tokenStart, m_text, QStringLiteral("missing ')'"));
            return SVal();
        }
        next();
        return v;
    }
    case TokName:
        break;
    default:
        fail(m_tokenStart, currentText(), QStringLiteral("something is missing here"));
        return SVal();
    }

    // next() has set one of the three table indices for a name, so what passes both tests is a
    // builtin and m_builtin is a valid index.
    if (m_diffFunction >= 0)
        return parseDiffFn();
    if (m_fieldFunction >= 0)
        return parseRankFn();

    const SBuiltin& builtin = builtins()[m_builtin];
    // Index, name and position are copied because the next() below clears or moves them.
    const int index = m_builtin;
    const QString name = m_text;
    const int position = m_tokenStart;
    next();
    if (m_failed)
        return SVal();

    if (builtin.argumentCount == 0) {
        const SVal v = constant(builtin.constant);
        // Empty brackets after a constant are optional and add nothing.
        if (m_kind == TokOpen) {
            next();
            if (m_failed)
                return SVal();
            if (m_kind != TokClose) {
                fail(position, name, QStringLiteral("'%1' takes no arguments").arg(name));
                return SVal();
            }
            next();
        }
        return v;
    }

    if (builtin.argumentCount == 1) {
        // One argument is read as a signed operand, so brackets are optional and '^' applies to
        // the result: for a function f, "f x^2" means (f x)^2. Written brackets are read by
        // parseBaseNode() as a list, so f(1, 2) uses 2.
        const SVal argument = parsePower();
        if (m_failed || !requireScalar(argument, name, position))
            return SVal();
        return emitNode(FieldExprBuiltin1, 0, argument.slot, -1, -1, index);
    }

    if (m_kind != TokOpen) {
        fail(position, name, QStringLiteral("'%1' needs its arguments in brackets").arg(name));
        return SVal();
    }
    next();
    const SVal first = parseExpr();
    if (m_failed)
        return SVal();
    if (m_kind != TokComma) {
        fail(position, name, QStringLiteral("'%1' needs 2 arguments").arg(name));
        return SVal();
    }
    next();
    const SVal second = parseExpr();
    if (m_failed)
        return SVal();
    if (m_kind != TokClose) {
        fail(position, name, QStringLiteral("'%1' needs exactly 2 arguments").arg(name));
        return SVal();
    }
    next();
    // Ranks are checked once the call has been read completely, so a missing bracket or comma is
    // reported before a wrong shape.
    if (m_failed || !requireScalar(first, name, position) || !requireScalar(second, name, position))
        return SVal();
    // aux holds the index into the builtin table, which tells apart the functions sharing this
    // node kind.
    return emitNode(FieldExprBuiltin2, 0, first.slot, second.slot, -1, index);
}

// Handles functions whose argument ranks, result rank and node kind all come from the table. The
// argument array holds three values, so a table entry may not have an arity above 3.
CFieldExprParser::SVal CFieldExprParser::parseRankFn()
{
    const SFieldFunction& function = fieldFunctions()[m_fieldFunction];
    const QString name = m_text;
    const int position = m_tokenStart;
    next();
    if (m_failed)
        return SVal();

    SVal arguments[3];
    if (function.arity == 1) {
        // The brackets are consumed here and hold one parseExpr(), so unlike a one-argument
        // builtin, a comma inside them is an error.
        if (m_kind == TokOpen) {
            next();
            arguments[0] = parseExpr();
            if (m_failed)
                return SVal();
            if (m_kind != TokClose) {
                fail(position, name, QStringLiteral("'%1' takes exactly 1 argument").arg(name));
                return SVal();
            }
            next();
        } else {
            // Without brackets the argument is one signed operand, and a following operator
            // applies to the function's result.
            arguments[0] = parsePower();
        }
        if (m_failed)
            return SVal();
    } else {
        if (m_kind != TokOpen) {
            fail(position, name, QStringLiteral("'%1' needs its arguments in brackets").arg(name));
            return SVal();
        }
        next();
        for (int i = 0; i < function.arity; ++i) {
            arguments[i] = parseExpr();
            if (m_failed)
                return SVal();
            if (i + 1 < function.arity) {
                if (m_kind != TokComma) {
                    fail(position, name, QStringLiteral("'%1' needs %2 arguments").arg(name).arg(function.arity));
                    return SVal();
                }
            } else if (m_kind != TokClose) {
                fail(position, name, QStringLiteral("'%1' needs exactly %2 arguments").arg(name).arg(function.arity));
                return SVal();
            }
            // Steps over the comma between arguments or, after the last one, over the closing
            // bracket.
            next();
            if (m_failed)
                return SVal();
        }
    }

    // Argument i must have exactly the rank the table gives for it; a scalar is not widened to a
    // vector.
    for (int i = 0; i < function.arity; ++i)
        if (!requireRank(arguments[i], function.argumentRanks[i], name, position))
            return SVal();
    // Operands the function does not have are passed as -1.
    return emitNode(function.nodeKind, function.resultRank, arguments[0].slot,
                    function.arity > 1 ? arguments[1].slot : -1,
                    function.arity > 2 ? arguments[2].slot : -1, function.auxiliary);
}

// Accepts only a bare variable in brackets, because a gradient is requested by name index and a
// computed value has none. Even <P> in a second pair of brackets is refused.
CFieldExprParser::SVal CFieldExprParser::parseDiffFn()
{
    const int function = m_diffFunction;
    const QString name = m_text;
    const int position = m_tokenStart;
    next();
    if (m_failed)
        return SVal();
    if (m_kind != TokOpen) {
        fail(position, name, singleVariableMessage(name));
        return SVal();
    }
    next();
    if (m_failed)
        return SVal();
    if (m_kind != TokVariable) {
        fail(m_tokenStart, currentText(), singleVariableMessage(name));
        return SVal();
    }
    const SVal variable = lookupVariable();
    if (m_failed)
        return SVal();
    if (variable.rank != 0 && variable.rank != 1) {
        fail(m_tokenStart, QStringLiteral("<%1>").arg(m_text),
             QStringLiteral("'<%1>' has a shape %2() cannot differentiate").arg(m_text, name));
        return SVal();
    }
    next();
    if (m_failed)
        return SVal();
    if (m_kind != TokClose) {
        fail(position, name, singleVariableMessage(name));
        return SVal();
    }
    next();
    if (m_failed)
        return SVal();
    // Without this check a scalar would reach the trace or vort node with only 3 gradient slots
    // instead of the 9 of a vector.
    if (function != DiffGrad && variable.rank != 1) {
        fail(position, name, QStringLiteral("%1() needs a vector variable, got %2").arg(name, rankWord(variable.rank)));
        return SVal();
    }

    // The division undoes the 3 * index of lookupVariable(): slot 6 is name 2.
    const int slot = requestGradient(variable.slot / 3, variable.rank == 1);
    if (function == DiffGrad) {
        // The gradient slots are the value itself, so no node is needed. The rank goes up by one:
        // a scalar gives a vector of 3 slots, a vector gives a tensor of 9.
        SVal v;
        v.slot = slot;
        v.rank = variable.rank + 1;
        return v;
    }
    if (function == DiffDiv)
        return emitNode(FieldExprTrace, 0, slot);
    return emitNode(FieldExprVort, 1, slot);
}

// Returns the first slot of the variable's gradient and asks for each variable once: however often
// a formula differentiates a name, all uses read the same slots and cost one gradient field.
int CFieldExprParser::requestGradient(int nameIndex, bool isVector)
{
    for (int i = 0; i < m_expr.m_gradientRequests.size(); ++i)
        if (m_expr.m_gradientRequests.at(i).nameIndex == nameIndex)
            return m_expr.m_gradientSlots.at(i);
    SFieldExprDiffRequest request;
    request.nameIndex = nameIndex;
    request.isVector = isVector ? 1 : 0;
    // The slots are placed behind those in use, so with 12 slots taken a vector's gradient fills
    // 12 to 20. Request and slot are appended together, since the search above relies on equal
    // indices in both lists.
    const int slot = m_expr.m_initialSlots.size();
    m_expr.m_initialSlots.insert(slot, isVector ? 9 : 3, 0.0);
    m_expr.m_gradientRequests.append(request);
    m_expr.m_gradientSlots.append(slot);
    return slot;
}
