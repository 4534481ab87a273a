// Storing, compiling, evaluating and identifying calculated variables.
#include "expressionvariable.h"

#include "core/storedstream.h"
#include "expressionnames.h"
#include "variablemanager.h"

#include "core/debugger.h"

namespace {
// Returned by getScalar and written to the three components by getVec while m_valid is false. It
// is an ordinary finite number, so arithmetic does not flag it the way NaN would.
constexpr double InvalidValue = 999999.0;
}

// Starts with an empty but non-null expression, because getNeedsGradients dereferences
// m_expression without a check. The flags are set before addVariable so that the registry receives
// an object that already reads as invalid.
CExpressionVariable::CExpressionVariable(long long simulationId, bool registerIt)
    : IVariable(simulationId, false), m_expression(new CFieldExpr)
{
    m_valid = false;
    m_native = false;
    if (registerIt)
        VariableManager()->addVariable(this);
}

CExpressionVariable::~CExpressionVariable() = default;

QString CExpressionVariable::makeReferenceToken(QPointF reference)
{
    // The id is written in full: six significant digits would give ids of a
    // million and more shared tokens. Below a million the text is the same.
    const double time = reference.y();
    // Id 12 without a time (-1) gives "ab12bam1ab", and at time 0.5 it gives "ab12bap0.5ab". The
    // letters after the id and at the end keep one token from being the beginning of another, such
    // as times 1 and 15, which matters because tokens are swapped by plain text replacement.
    return QStringLiteral("ab%1ba%2%3ab")
        .arg(referenceId(reference))
        .arg(time < 0 ? QStringLiteral("m") : QStringLiteral("p"))
        .arg(qAbs(time), 0, 'g', 6);
}

// Splits off an optional time and looks the remaining name up in the list. A time of -1 means none
// was written. On false, reference is left untouched.
bool CExpressionVariable::parseVariableToken(const QString& token, bool showSimulation, bool showTime,
                                             const SExpressionNameList& names, QPointF& reference)
{
    QString name = token;
    double time = -1.0;
    if (showTime) {
        int at = token.indexOf(QLatin1Char('@'));
        if (showSimulation && at >= 0)
            at = token.indexOf(QLatin1Char('@'), at + 1);
        if (at >= 0) {
            name = token.left(at);
            const QString timeText = token.mid(at + 1);
            bool ok = false;
            time = timeText.toDouble(&ok);
            if (timeText.isEmpty() || !ok)
                return false;
        }
    }
    const int index = names.names.indexOf(name);
    // Of duplicate names the first one wins. The size test covers a list with fewer ids than
    // names.
    if (index < 0 || index >= names.ids.size())
        return false;
    reference = QPointF(double(names.ids[index]), time);
    return true;
}

// Collects the distinct references between '<' and '>' in order of first appearance, so
// "<p>+<q>*<p>" gives p, then q. This order fixes the slot numbers of the compiled formula. Empty
// or unresolved brackets are skipped here and left for the compiler to judge, and an unclosed '<'
// ends the scan.
QVector<QPointF> CExpressionVariable::extractParents(const SExpressionNameList& names, const QString& formula,
                                                      bool showSimulation, bool showTime)
{
    QVector<QPointF> result;
    int p = formula.indexOf(QLatin1Char('<'));
    while (p >= 0) {
        const int e = formula.indexOf(QLatin1Char('>'), p + 1);
        if (e < 0)
            break;
        if (e > p + 1) {
            QPointF reference;
            if (parseVariableToken(formula.mid(p + 1, e - p - 1), showSimulation, showTime, names, reference)
                && !result.contains(reference))
                result.append(reference);
        }
        p = formula.indexOf(QLatin1Char('<'), e + 1);
    }
    return result;
}

SExpressionNameList CExpressionVariable::buildNameList(const QVector<long long>& ids, bool showSimulation)
{
    SExpressionNameList list;
    for (long long id : ids) {
        const IVariable* variable = VariableManager()->getVariable(id);
        // Skipping before either append keeps names and ids parallel, which parseVariableToken
        // relies on.
        if (!variable)
            continue;
        QString name = variable->getName();
        if (showSimulation) {
            const long long number = formulaSimulationNumber(variable);
            name.prepend(QStringLiteral("%1@").arg(number == -1 ? 0 : number));
        }
        list.names.append(name);
        list.ids.append(id);
    }
    return list;
}

// Dry run of a formula: it compiles into a local expression and changes no variable. Unlike
// setFormula it accepts a tensor result, so a caller has to look at result.rank as well as the
// return value.
bool CExpressionVariable::checkFormula(const QString& formula, const SExpressionNameList& names,
                                       bool showSimulation, bool showTime, SFormulaCheck& result)
{
    const QVector<QPointF> references = extractParents(names, formula, showSimulation, showTime);
    CFieldExpr expression;
    CExpressionNames resolver(&names, &references, showSimulation, showTime);
    const bool ok = expression.compile(formula, &resolver);
    result.errorPosition = expression.getErrorPosition();
    result.errorToken = expression.getErrorToken();
    result.errorMessage = expression.getErrorMessage();
    result.rank = expression.getResultRank();
    result.usesGradients = !expression.getGradientRequests().isEmpty();
    result.gradientVariableIds.clear();
    // One entry is added per gradient request, with -1 where the request points at no known
    // reference, so positions still correspond to the requests.
    for (const SFieldExprDiffRequest& request : expression.getGradientRequests())
        result.gradientVariableIds.append(request.nameIndex >= 0 && request.nameIndex < references.size()
                                              ? referenceId(references[request.nameIndex])
                                              : -1);
    result.firstParentId = references.isEmpty() ? -1 : referenceId(references[0]);
    return ok;
}

bool CExpressionVariable::getNeedsGradients() const
{
    // setFormula and restoreFormulaState swap the pointer under this mutex, so reading it needs
    // the lock too.
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_expression->getGradientRequests().isEmpty();
}

// Resolves and compiles first and commits only on success. References are looked up among
// m_CandidateIdList, so that list must be filled before the call.
bool CExpressionVariable::setFormula(QString formula, bool showSimulation, bool showTime)
{
    const SExpressionNameList names = buildNameList(m_CandidateIdList, showSimulation);
    const QVector<QPointF> parents = extractParents(names, formula, showSimulation, showTime);
    QVector<QPointF> references;
    QStringList tokens, displayTexts;
    // references, tokens and displayTexts grow together. The replacement loop below pairs the last
    // two by index, and the resolver numbers its slots by references.
    for (const QPointF& parent : parents) {
        if (!VariableManager()->getVariable(referenceId(parent)))
            continue;
        references.append(parent);
        tokens.append(makeReferenceToken(parent));
        displayTexts.append(getFormulaDisplayName(parent, showSimulation, showTime));
    }

    // A fresh object is compiled instead of the current one, so holders of the pointer from
    // getCompiledExpression or getFormulaState keep an unchanged formula.
    QSharedPointer<CFieldExpr> expression(new CFieldExpr);
    CExpressionNames resolver(&names, &references, showSimulation, showTime);
    bool ok = expression->compile(formula, &resolver);
    if (ok && expression->getResultRank() == 2) {
        Debugger()->Debug(QStringLiteral("CExpressionVariable %1: the formula yields a tensor, which cannot be "
                                         "stored as a variable - reduce it with norm()/trace()/q()/lambda2()")
                              .arg(m_id),
                          DebugLevelLow);
        ok = false;
    }
    QString storedFormula = formula;
    for (int i = 0; i < tokens.size(); ++i)
        storedFormula.replace(displayTexts[i], tokens[i], Qt::CaseSensitive);
    if (!ok) {
        // A new formula that does not compile changes nothing: the variable
        // keeps its previous formula, references and compiled form. The same
        // formula stored again (its parents changed) no longer fits its old
        // compiled form, so the variable becomes invalid and reads 999999.
        if (storedFormula == m_storedFormula && showSimulation == m_showSimulation && showTime == m_showTime
            && m_valid) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_valid = false;
            }
            clearRange();
            VariableManager()->variableChanged(m_id);
        }
        return false;
    }

    {
        // The expression, its scratch and the valid flag change under one lock, otherwise an
        // evaluation could run the new formula on slots laid out for the old one.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_expression = expression;
        m_scratch.init(m_expression);
        m_valid = true;
    }
    m_references = references;
    m_showSimulation = showSimulation;
    m_showTime = showTime;
    m_storedFormula = storedFormula;

    // The position follows the first reference, or is constant when there is none. A position
    // pinned in the registry overrides both.
    const IVariable* first = references.isEmpty() ? nullptr : VariableManager()->getVariable(referenceId(references[0]));
    m_position = first ? first->getPosition() : POSITION_CONSTANT;
    VariablePosition_e pinned = POSITION_CONSTANT;
    if (VariableManager()->getPinnedPosition(m_id, pinned))
        m_position = pinned;

    // Rank 2 was refused above, so only scalar (0) and vector (1) remain.
    const qint32 type = expression->getResultRank() == 1 ? 1 : 0;
    if (type != m_type) {
        clearDrawableUsage();
        m_type = type;
    }
    clearRange();
    // Notifies last, when the formula, position and type are already in place for whoever reacts
    // to it.
    VariableManager()->variableChanged(m_id);
    return true;
}

CExpressionVariable::SFormulaState CExpressionVariable::getFormulaState() const
{
    SFormulaState state;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Sharing the pointer is enough for a snapshot, because setFormula replaces the expression
        // object and never recompiles it in place.
        state.expression = m_expression;
        state.valid = m_valid;
    }
    state.references = m_references;
    state.showSimulation = m_showSimulation;
    state.showTime = m_showTime;
    state.storedFormula = m_storedFormula;
    state.position = m_position;
    state.type = m_type;
    return state;
}

// Puts the saved fields back without parsing or compiling, so it cannot fail on names that no
// longer resolve. A state saved as invalid returns as invalid and reads 999999.
void CExpressionVariable::restoreFormulaState(const SFormulaState& state)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_expression = state.expression;
        m_scratch.init(m_expression);
        m_valid = state.valid;
    }
    m_references = state.references;
    m_showSimulation = state.showSimulation;
    m_showTime = state.showTime;
    m_storedFormula = state.storedFormula;
    m_position = state.position;
    if (state.type != m_type) {
        clearDrawableUsage();
        m_type = state.type;
    }
    clearRange();
    VariableManager()->variableChanged(m_id);
}

// Reverses the substitution made by setFormula. Display names are fetched at the time of the call,
// so a renamed variable shows its current name.
QString CExpressionVariable::getFormula(bool showSimulation, bool showTime) const
{
    QString formula = m_storedFormula;
    for (const QPointF& reference : m_references)
        formula.replace(makeReferenceToken(reference), getFormulaDisplayName(reference, showSimulation, showTime),
                        Qt::CaseSensitive);
    return formula;
}

// Replaces ids by positions in m_references, so "ab12bam1ab/ab7bam1ab" becomes "<0>/<1>". The text
// then no longer depends on the ids given to the parents, which lets identifications be compared.
QString CExpressionVariable::indexedFormula() const
{
    QString formula = m_storedFormula;
    for (int i = 0; i < m_references.size(); ++i)
        formula.replace(makeReferenceToken(m_references[i]), QStringLiteral("<%1>").arg(i), Qt::CaseSensitive);
    return formula;
}

QByteArray CExpressionVariable::saveIdentification(long long ownSimulationId) const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << IVariable::saveIdentification(ownSimulationId) << indexedFormula();
    return bytes;
}

bool CExpressionVariable::isMatchIdentification(QByteArray bytes, long long ownSimulationId) const
{
    CStoredStream stream(bytes);
    QByteArray base;
    QString formula;
    stream >> base;
    // The status is tested before the base bytes are used and again after the formula, so
    // truncated data counts as no match.
    if (stream.status() != QDataStream::Ok || !IVariable::isMatchIdentification(base, ownSimulationId))
        return false;
    stream >> formula;
    return stream.status() == QDataStream::Ok && formula == indexedFormula();
}

void CExpressionVariable::variableIdChanged(long long oldId, long long newId)
{
    for (QPointF& reference : m_references) {
        // The loop goes on after a hit, since the same variable may be referenced at several
        // times.
        if (referenceId(reference) != oldId)
            continue;
        const QPointF renumbered(double(newId), reference.y());
        // The token must be replaced before the reference is overwritten, because the search text
        // is built from the old id. Renumbering 12 to 40 turns "ab12bam1ab" into "ab40bam1ab". No
        // recompile is needed, as compiled nodes address slots and not ids.
        m_storedFormula.replace(makeReferenceToken(reference), makeReferenceToken(renumbered), Qt::CaseSensitive);
        reference = renumbered;
    }
}

// The caller must hold m_mutex, as the scratch is shared by the evaluations of this variable. Null
// inputs leave the slots as they are.
void CExpressionVariable::loadInputs(const double* inputs, long long count, bool inputsAreTriples)
{
    if (m_scratch.valueCount() == 0 || !inputs)
        return;
    // Surplus inputs are ignored, which keeps writes within the three slots reserved per name.
    const long long n = qMin<long long>(count, m_expression->getNameCount());
    double* values = m_scratch.values();
    for (long long i = 0; i < n; ++i) {
        if (inputsAreTriples) {
            values[3 * i] = inputs[3 * i];
            values[3 * i + 1] = inputs[3 * i + 1];
            values[3 * i + 2] = inputs[3 * i + 2];
        } else {
            // A single value fills the three slots of its name: input 7 for name 2 sets slots 6, 7
            // and 8 to 7.
            values[3 * i] = values[3 * i + 1] = values[3 * i + 2] = inputs[i];
        }
    }
}

double CExpressionVariable::getScalar()
{
    return getScalar(nullptr, 0, false);
}

double CExpressionVariable::getScalar(const double* inputs, long long count, bool inputsAreTriples)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_valid)
        return InvalidValue;
    loadInputs(inputs, count, inputsAreTriples);
    return m_scratch.evalScalar(nullptr, 0);
}

void CExpressionVariable::getVec(double* out)
{
    getVec(nullptr, 0, false, out);
}

void CExpressionVariable::getVec(const double* inputs, long long count, bool inputsAreTriples, double* out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_valid) {
        out[0] = out[1] = out[2] = InvalidValue;
        return;
    }
    loadInputs(inputs, count, inputsAreTriples);
    m_scratch.evalVec(out, nullptr, 0);
}

// Lists the variables whose gradients serve the request: one id for a scalar, the component ids in
// reference order for a vector. An empty list means the request cannot be served.
QVector<long long> CExpressionVariable::getDiffRequestVarIds(const SFieldExprDiffRequest& request) const
{
    if (request.nameIndex < 0 || request.nameIndex >= m_references.size())
        return {};
    const IVariable* variable = VariableManager()->getVariable(referenceId(m_references[request.nameIndex]));
    if (!variable)
        return {};
    if (!request.isVector)
        return {variable->getId()};
    if (!variable->getIsComponentVector())
        return {};
    QVector<long long> ids;
    for (const QPointF& reference : variable->getReferences()) {
        // One unusable component empties the whole list, so a caller never gets a partial vector.
        if (referenceId(reference) < 0)
            return {};
        ids.append(referenceId(reference));
    }
    return ids;
}

QSharedPointer<const CFieldExpr> CExpressionVariable::getCompiledExpression() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_expression;
}
