// Formula evaluation and gradient gathering of computed solutions.
#include "variables/fieldexprcore.h"

#include "variables/expressionvariable.h"
#include "variables/fieldexpr.h"
#include "variables/gradientfieldgather.h"
#include "variables/gradientfieldkey.h"
#include "variables/variable.h"

#include "core/debugger.h"

#include <algorithm>
#include <cstring>

// Runs a computed solution's formula at single points and supplies the gradients it reads. init()
// binds the variable and its compiled formula, acquire() then creates one gather per gradient
// request, and evalScalar() or evalVec() copies the parent values into the scratch and evaluates
// with this object as gradient source, so that reads come back through getGradients(). A variable
// that is not an expression skips the scratch and is read directly. Gathers are released before
// they are deleted here.
CFieldExprCore::~CFieldExprCore()
{
    releaseGathers();
    qDeleteAll(m_gathers);
}

void CFieldExprCore::releaseGathers()
{
    for (CGradientFieldGather* gather : m_gathers)
        gather->release();
}

void CFieldExprCore::init(const QString& name, IVariable* variable)
{
    m_name = name;
    m_variable = variable;
    m_expressionVariable = nullptr;
    m_expression.reset();
    if (variable && variable->getIsExpression()) {
        // Set even when the variable is not valid: the formula then stays null, and evaluation
        // takes the formula path instead of reading the variable as a plain one.
        m_expressionVariable = static_cast<CExpressionVariable*>(variable);
        if (variable->getIsValid())
            m_expression = m_expressionVariable->getCompiledExpression();
    }
    m_scratch.init(m_expression);
}

void CFieldExprCore::acquire(long long simulationId, long long itemId, double timeCode,
                             const QVector<SFieldExprParentContext>& contexts)
{
    if (!m_expressionVariable || !m_expression || m_expression->getGradientRequests().isEmpty())
        return;
    m_acquired = true;
    // -1 means no field has been counted yet, so the first acquired one sets the count instead of
    // being compared with zero.
    m_gradientPointCount = -1;
    const QList<SFieldExprDiffRequest>& requests = m_expression->getGradientRequests();
    for (int d = 0; d < requests.size(); ++d) {
        const SFieldExprDiffRequest& request = requests.at(d);
        const QVector<long long> ids = m_expressionVariable->getDiffRequestVarIds(request);
        SFieldExprParentContext context;
        context.simulationId = simulationId;
        context.itemId = itemId;
        context.timeCode = timeCode;
        if (request.nameIndex >= 0 && request.nameIndex < contexts.size())
            context = contexts.at(request.nameIndex);
        auto* gather = new CGradientFieldGather;
        // Appended before the outcome is known, so that index d in m_gathers and m_requestIsVector
        // stays the request number even when an earlier request fails.
        m_gathers.append(gather);
        m_requestIsVector.append(request.isVector == 1 ? 1 : 0);

        SGradientFieldKey key;
        key.simulationId = context.simulationId;
        key.itemId = context.itemId;
        key.timeCode = context.timeCode;
        key.componentIds = ids;
        if (ids.isEmpty() || !gather->acquire(key)) {
            Debugger()->Debug(QStringLiteral("%1: no gradient field for request %2 of item %3 at time %4 - formula "
                                             "unavailable")
                                  .arg(m_name)
                                  .arg(d)
                                  .arg(context.itemId)
                                  .arg(context.timeCode, 0, 'g', -1),
                              DebugLevelLow);
            // One failure clears the flag for the whole formula, but the loop goes on, so every
            // failing request gets its own message.
            m_acquired = false;
            continue;
        }
        // The smallest field limits the usable points: fields of 120 and 100 points give 100.
        m_gradientPointCount = m_gradientPointCount < 0 ? gather->getPointCount()
                                                        : std::min(m_gradientPointCount, gather->getPointCount());
    }
    if (m_gradientPointCount < 0)
        m_gradientPointCount = 0;
}

// The message must come before the reset because it prints m_gradientPointCount. The gathers stay
// in the list, so getGatherCount() does not change and the destructor still deletes them.
void CFieldExprCore::reject(long long itemId, qint64 pointCount)
{
    Debugger()->Debug(QStringLiteral("%1: gradient field has %2 nodes but the solution spans %3 - formula disabled "
                                     "for item %4")
                          .arg(m_name)
                          .arg(m_gradientPointCount)
                          .arg(pointCount)
                          .arg(itemId),
                      DebugLevelLow);
    releaseGathers();
    m_gradientPointCount = 0;
    m_acquired = false;
}

bool CFieldExprCore::getIsScratchUsable()
{
    if (m_scratch.getIsValid())
        return true;
    // Evaluation asks this for each point, so the message is logged once per object and not once
    // per node.
    if (!m_warned) {
        m_warned = true;
        Debugger()->Debug(QStringLiteral("%1: variable %2 has no usable compiled formula - it reads DEFAULT_VALUE at "
                                         "every node")
                              .arg(m_name)
                              .arg(m_variable ? m_variable->getId() : -1),
                          DebugLevelLow);
    }
    return false;
}

bool CFieldExprCore::getIsFormulaWithoutGradients()
{
    return m_expressionVariable && m_expression && getIsScratchUsable() && m_gathers.isEmpty()
           && m_expression->getGradientRequests().isEmpty();
}

// Copies three doubles per name, bounded by the names, the parents given and the scratch size.
// With 4 names and 2 parents, 6 values are copied and the slots after them keep what they held.
void CFieldExprCore::loadScratch(const double* values, qint64 parentCount)
{
    if (m_scratch.valueCount() == 0 || !m_expression)
        return;
    const qint64 names = std::min<qint64>(m_expression->getNameCount(), parentCount);
    const qint64 count = std::min<qint64>(names * 3, m_scratch.valueCount());
    if (count > 0)
        std::memcpy(m_scratch.values(), values, size_t(count) * sizeof(double));
}

double CFieldExprCore::evalScalar(const double* values, qint64 parentCount, qint64 point)
{
    if (!m_expressionVariable)
        return m_variable ? m_variable->getScalar(values, parentCount, true) : 0.0;
    if (!getIsScratchUsable())
        return DEFAULT_VALUE;
    loadScratch(values, parentCount);
    return m_scratch.evalScalar(this, point);
}

void CFieldExprCore::evalVec(const double* values, qint64 parentCount, qint64 point, double* out)
{
    if (!m_expressionVariable) {
        if (m_variable) {
            m_variable->getVec(values, parentCount, true, out);
        } else {
            out[0] = out[1] = out[2] = 0.0;
        }
        return;
    }
    if (!getIsScratchUsable()) {
        out[0] = out[1] = out[2] = DEFAULT_VALUE;
        return;
    }
    loadScratch(values, parentCount);
    m_scratch.evalVec(out, this, point);
}

// An out-of-range request leaves out untouched. The gather fills a local buffer of 9, from which 3
// values are copied for a scalar variable, so a caller's 3-value buffer is not overrun.
void CFieldExprCore::getGradients(int request, qint64 point, double* out) const
{
    if (request < 0 || request >= m_gathers.size())
        return;
    double tensor[9];
    m_gathers[request]->gather(point, tensor);
    const int count = m_requestIsVector[request] == 1 ? 9 : 3;
    std::copy(tensor, tensor + count, out);
}
