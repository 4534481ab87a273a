// Base behaviour of every variable: identification, derivation graph, ranges.
#include "variable.h"

#include "core/storedstream.h"
#include "io/computationtask.h"
#include "variablehost.h"
#include "variablemanager.h"

#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/heldsolutionvalues.h"
#include "model/solution.h"
#include "variables/solutionvariable.h"

#include <QLocale>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {
// Keeps the derivation graph between variables and the work that follows it: identification bytes,
// redrawing and value ranges. Parents are the ids in m_references, while children are not stored
// but found by searching the registered variables. The walks recurse without noting what was
// visited, so references must not form a loop; dependsOn can be asked before one is added. Ranges
// go from getRange through its cache to readRange, which collects blocks, scans them and then
// stores and merges what was found.
bool addOnce(QVector<long long>& list, long long id)
{
    if (list.contains(id))
        return false;
    list.append(id);
    return true;
}

void refreshSimulations(const QVector<long long>& simulationIds)
{
    IVariableHost* host = variableHost();
    if (!host)
        return;
    // Callers collect the ids with addOnce, so one call refreshes a simulation once.
    for (long long id : simulationIds)
        host->refreshViews(id);
}
}

IVariable::IVariable(long long simulationId, bool registerIt)
    : m_simulationId(simulationId)
{
    // Only the base part exists at this point, so a virtual called during registration does not
    // reach a derived class.
    if (registerIt)
        VariableManager()->addVariable(this);
}

IVariable::~IVariable()
{
    // Goes before removal, while the manager still holds this variable for the walk to its
    // children.
    clearDrawableUsage();
    VariableManager()->removeVariable(m_id);
}

void IVariable::writeIdentification(QByteArray& bytes, long long ownSimulationId) const
{
    // Left empty only where the search of the bytes for that simulation's
    // variables (CVariableManager::searchVariable) skips it.
    const long long unnamed = ownSimulationId != -1 && getSimulationId() == ownSimulationId ? ownSimulationId : -1;
    // isMatchIdentification reads these fields in the same order and types, so the two must change
    // together.
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // Passing through quint32 turns a negative number into a positive one: -1 is stored as
    // 4294967295. The matching side converts in the same way before it compares.
    stream << m_native << m_name << qint64(quint32(m_gradientVector)) << qint64(quint32(m_type))
           << qint64(quint32(m_position)) << m_hole << m_reserved;
    // The count comes first, so a reader can refuse a different number of references before it
    // reads any.
    stream << qint64(m_references.size());
    for (const QPointF& reference : m_references) {
        const IVariable* variable = VariableManager()->getVariable(referenceId(reference));
        // A parent is embedded through its own identification rather than its id, so the bytes do
        // not depend on how ids were given out. A parent that is not found writes an empty array,
        // which keeps the entries in step.
        stream << (variable ? variable->saveIdentification(unnamed) : QByteArray()) << reference.y();
    }
    const QVector<long long> simulations = getSimulationIdList();
    stream << qint64(simulations.size());
    IVariableHost* host = variableHost();
    for (long long simulationId : simulations)
        stream << (host && (unnamed == -1 || simulationId != unnamed) ? host->simulationIdentification(simulationId)
                                                                       : QByteArray());
}

QByteArray IVariable::saveIdentification(long long ownSimulationId) const
{
    QByteArray bytes;
    writeIdentification(bytes, ownSimulationId);
    return bytes;
}

bool IVariable::isMatchIdentification(QByteArray bytes, long long ownSimulationId) const
{
    CStoredStream stream(bytes);
    bool native = false, hole = false, reserved = false;
    QString name;
    qint64 gradientVector = 0, type = 0, position = 0, count = 0;
    stream >> native >> name >> gradientVector >> type >> position >> hole >> reserved >> count;
    // Data that ends early leaves the defaults in place, so the status is tested before any value
    // is trusted.
    if (stream.status() != QDataStream::Ok)
        return false;
    // An equal count is what lets the loop below read one entry per reference. Entries are
    // compared in order, so the same references in another order do not match.
    if (native != m_native || name != m_name || gradientVector != qint64(quint32(m_gradientVector))
        || type != qint64(quint32(m_type)) || position != qint64(quint32(m_position)) || hole != m_hole
        || reserved != m_reserved || count != m_references.size())
        return false;
    for (const QPointF& reference : m_references) {
        QByteArray referenced;
        double time = 0;
        stream >> referenced >> time;
        if (stream.status() != QDataStream::Ok)
            return false;
        const IVariable* variable = VariableManager()->getVariable(referenceId(reference));
        // A parent that is found must match recursively; one that is not found matches just the
        // empty array written for it.
        if (variable ? !variable->isMatchIdentification(referenced, ownSimulationId) : !referenced.isEmpty())
            return false;
        if (!(time == reference.y()))
            return false;
    }
    qint64 simulationCount = 0;
    stream >> simulationCount;
    const QVector<long long> simulations = getSimulationIdList();
    if (stream.status() != QDataStream::Ok || simulationCount != simulations.size())
        return false;
    IVariableHost* host = variableHost();
    for (long long simulationId : simulations) {
        QByteArray simulationBytes;
        stream >> simulationBytes;
        if (stream.status() != QDataStream::Ok)
            return false;
        // The entry of the caller's own simulation has been read above to keep the stream in step,
        // but its content is not compared.
        if (simulationId != ownSimulationId
            && (!host || !host->isMatchSimulationIdentification(simulationId, simulationBytes)))
            return false;
    }
    return true;
}

bool IVariable::getIsConstant() const
{
    if (m_native)
        return false;
    // One parent that is not constant decides the answer, through any depth. Parents that are not
    // found are passed over, so a variable that is not native and has no parents counts as
    // constant.
    for (long long id : getParentVariableIdList(false)) {
        const IVariable* parent = VariableManager()->getVariable(id);
        if (parent && !parent->getIsConstant())
            return false;
    }
    return true;
}

void IVariable::updateDrawables()
{
    QVector<long long> simulations;
    if (IVariableHost* host = variableHost())
        for (long long id : host->updateVariableDrawables(m_id))
            addOnce(simulations, id);
    // The children refresh the simulations of their own drawables; the list here holds those found
    // for m_id.
    for (long long childId : getChildrenVariableIdList(false))
        if (IVariable* child = VariableManager()->getVariable(childId))
            child->updateDrawables();
    refreshSimulations(simulations);
}

void IVariable::clearDrawableUsage()
{
    QVector<long long> simulations;
    if (IVariableHost* host = variableHost())
        for (long long id : host->clearVariableDrawableUsage(m_id))
            addOnce(simulations, id);
    // An id of -1 stands for no id, so there is nothing children could refer to.
    if (m_id != -1)
        for (long long childId : getChildrenVariableIdList(false))
            if (IVariable* child = VariableManager()->getVariable(childId))
                child->clearDrawableUsage();
    refreshSimulations(simulations);
}

bool IVariable::getIsCompareTime() const
{
    for (const QPointF& reference : m_references) {
        // The y of a reference is its time, with -1 for none. A reference (7, 0.5) gives true at
        // once, while (7, -1) passes the question on to variable 7.
        if (!(reference.y() == -1.0))
            return true;
        const IVariable* variable = VariableManager()->getVariable(referenceId(reference));
        if (variable && variable->getIsCompareTime())
            return true;
    }
    return false;
}

QVector<long long> IVariable::getParentVariableIdList(bool recursive) const
{
    QVector<long long> ids;
    // A variable referenced at two different times is listed once.
    for (const QPointF& reference : m_references)
        addOnce(ids, referenceId(reference));
    if (!recursive)
        return ids;
    // The loop appends to ids, which can move its storage, so it walks over a copy of the direct
    // parents.
    const QVector<long long> direct = ids;
    for (long long id : direct)
        if (const IVariable* parent = VariableManager()->getVariable(id))
            for (long long ancestor : parent->getParentVariableIdList(true))
                addOnce(ids, ancestor);
    return ids;
}

QVector<long long> IVariable::getSimulationIdList() const
{
    QVector<long long> ids;
    IVariableHost* host = variableHost();
    // The variable's own simulation comes first in the list, provided the host still knows it.
    if (m_simulationId != -1 && host && host->hasSimulation(m_simulationId))
        ids.append(m_simulationId);
    // Each ancestor's call covers its own ancestors again; addOnce drops the repeats.
    for (long long parentId : getParentVariableIdList(true))
        if (const IVariable* parent = VariableManager()->getVariable(parentId))
            for (long long id : parent->getSimulationIdList())
                addOnce(ids, id);
    return ids;
}

void IVariable::variableIdChanged(long long oldId, long long newId)
{
    // Ids are kept as doubles in x, which is exact up to 2^53. The loop does not stop at the first
    // hit, because one variable can be referenced at several times.
    for (QPointF& reference : m_references)
        if (referenceId(reference) == oldId)
            reference.setX(double(newId));
}

QVector<long long> IVariable::getChildrenVariableIdList(bool recursive) const
{
    QVector<long long> ids;
    // With recursive set, indirect users are found too: if B uses A and C uses B, A gets both B
    // and C, but B alone without it.
    for (const IVariable* variable : VariableManager()->getVariables())
        if (variable->getParentVariableIdList(recursive).contains(m_id))
            ids.append(variable->getId());
    return ids;
}

bool IVariable::dependsOn(long long id) const
{
    return getParentVariableIdList(true).contains(id);
}

QPointF IVariable::getRange(long long viewId, long long simulationId, long long itemId)
{
    IVariableHost* host = variableHost();
    const double timeCode = host ? host->simulationTimeCode(viewId, simulationId, false) : -1.0;
    // The view enters the key through its time code alone, so views showing the same time share an
    // entry. Times are written with six significant digits, and times equal to that precision
    // share one as well.
    const QString key = QStringLiteral("%1@%2@%3").arg(simulationId).arg(timeCode, 0, 'g', 6).arg(itemId);
    // An inverted pair marks an empty range and does not count as a hit.
    const auto cached = m_rangeCache.constFind(key);
    if (cached != m_rangeCache.constEnd() && cached->y() >= cached->x())
        return *cached;
    const QPointF range = readRange(simulationId, itemId, timeCode);
    // An empty pair is stored too, so that the next call reads again; a
    // range whose read the user stopped (some blocks left out) is not.
    if (!CComputationTask::CScope::stopped())
        m_rangeCache.insert(key, range);
    return range;
}

namespace {

// One structured block whose range is read from its values: its solutions,
// held by the read's thread from the lookup to the end, and what the read
// found.
struct SBlockRead
{
    ISolution* solution = nullptr;
    ISolution* hole = nullptr;
    IVector3D dimension{0, 0, 0};
    // low starts above high, which marks the block as having no value yet.
    double low = DBL_MAX;
    double high = -DBL_MAX;
    // Tells the later passes whether the scan was done, which an inverted range alone would not
    // show.
    bool read = false;
};

// Reads the block's range from its values; safe on any thread for stored
// values and for a formula's values evaluated before.
void readBlockRange(SBlockRead& block)
{
    auto* structured = dynamic_cast<IStructredSolution*>(block.solution);
    auto* structuredHole = dynamic_cast<IStructredSolution*>(block.hole);
    const CHeldSolutionValues values(structured);
    const CHeldSolutionValues holes(structuredHole);
    // I fastest, as the values lie; values that could not be loaded have
    // no range. NaN compares false both ways and so never moves either end.
    const IVector3D& d = block.dimension;
    for (long long k = 1; k <= d.z && !values.isUnavailable(); ++k)
        for (long long j = 1; j <= d.y; ++j)
            for (long long i = 1; i <= d.x; ++i) {
                // A point whose hole value is 0 is left out of the range.
                if (structuredHole && holes.at(i, j, k) == 0.0)
                    continue;
                const double value = values.at(i, j, k);
                if (value < block.low)
                    block.low = value;
                if (value > block.high)
                    block.high = value;
            }
    // Set even when the values were unavailable, so the block is not scanned a second time.
    block.read = true;
}

} // namespace

QPointF IVariable::readRange(long long simulationId, long long itemId, double timeCode) const
{
    // Returned unchanged when nothing is found; getRange takes this inverted pair as empty.
    double minimum = DBL_MAX, maximum = -DBL_MAX;
    IVariableHost* host = variableHost();
    if (!host || !host->hasSimulation(m_simulationId))
        return QPointF(minimum, maximum);
    // NaN compares false both ways and so never moves either end.
    auto merge = [](double value, double& low, double& high) {
        if (value < low)
            low = value;
        if (value > high)
            high = value;
    };
    const IVariable* hole = VariableManager()->getHoleVariable(simulationId, VariablePosition_e(m_position));
    const long long holeId = hole ? hole->getId() : -1;
    const IVector3D first(1, 1, 1), last(32000, 32000, 32000);
    // An item id of -1 asks for all items of the variable's simulation.
    const QVector<long long> items =
        itemId != -1 ? QVector<long long>{itemId} : host->getItemIdList(m_simulationId);
    // The solutions are looked up here, where their tables live; the values
    // of structured blocks are read below in one computation, which a
    // window command runs on the pool while the window paints (the files'
    // reads keep to their own locks there). The blocks are the steps of its
    // busy window; once the user stopped it, the rest are not read.
    std::vector<SBlockRead> blocks;
    for (int step = 0; step < items.size(); ++step) {
        const long long item = items.at(step);
        if (CComputationTask::CScope::stopped())
            break;
        int gridType = 0;
        IVector3D dimension(0, 0, 0);
        if (!host->getItemGrid(m_simulationId, item, gridType, dimension) || gridType == 0)
            continue;
        ISolution* solution = host->getSolution(m_id, simulationId, item, timeCode, first, last);
        if (!solution)
            continue;
        // Passing false asks for the range already held, without computing one. If it is not
        // inverted, the values need not be read at all.
        const QPair<double, double> stored = solution->getRange(AXIS_X, false);
        if (stored.second >= stored.first) {
            merge(stored.first, minimum, maximum);
            merge(stored.second, minimum, maximum);
            solution->Dispose();
            continue;
        }
        auto* structured = dynamic_cast<IStructredSolution*>(solution);
        if (gridType == 1 && structured) {
            // A formula's values are evaluated on threads first, then read
            // as stored values are.
            auto* computed = dynamic_cast<CSolutionVariable*>(structured);
            if (computed) {
                // Progress counts items here and blocks in the computation further down.
                CComputationTask::CScope::setSteps(step, items.size());
                // A failure without a stop falls through, and the block is then read point by
                // point.
                if (!computed->evaluateAll() && CComputationTask::CScope::stopped()) {
                    // The user stopped the evaluation: no range, nothing read one by one.
                    solution->Dispose();
                    continue;
                }
            }
            // From here the block holds the uses of both solutions until the last loop disposes of
            // them.
            SBlockRead block;
            block.solution = solution;
            block.hole = holeId == -1 ? nullptr : host->getSolution(holeId, simulationId, item, -1.0, first, last);
            block.dimension = dimension;
            // Values read through the solution's own reads (a formula's
            // that could not be evaluated whole, point by point) are read
            // here.
            if (!CHeldSolutionValues::holdsArray(block.solution)
                || (block.hole && !CHeldSolutionValues::holdsArray(block.hole)))
                readBlockRange(block);
            // The block is copied in after any early read, so its result and its read flag go
            // along.
            blocks.push_back(block);
            continue;
        }
        double low = DBL_MAX, high = -DBL_MAX;
        if (gridType == 2) {
            // The grid is needed for its node count alone and is released before the values are
            // read. Without a grid the range stays inverted.
            if (IGrid* grid = GridManager()->getGrid(simulationId, item, -1, timeCode)) {
                const long long nodeCount = grid->getNodeCount();
                grid->Dispose();
                for (long long index = 0; index < nodeCount; ++index)
                    merge(solution->getScalar(index), low, high);
            }
        }
        solution->setRange(AXIS_X, low, high);
        solution->Dispose();
        // An empty range is kept out of the merge: passing its low of DBL_MAX would make DBL_MAX
        // the maximum.
        if (high >= low) {
            merge(low, minimum, maximum);
            merge(high, minimum, maximum);
        }
    }
    if (!blocks.empty() && !CComputationTask::CScope::stopped()) {
        // blocks is captured by reference and used again below, so run() must be done with it when
        // it returns.
        CComputationTask::run([&blocks](const std::atomic<bool>& stop) {
            const long long total = (long long)blocks.size();
            for (long long b = 0; b < total; ++b) {
                CComputationTask::CScope::setSteps(b, total);
                // The stop is tested between blocks, so a block that was started is scanned to its
                // end and a set read flag means a full range.
                if (stop.load(std::memory_order_relaxed))
                    return false;
                if (!blocks[size_t(b)].read)
                    readBlockRange(blocks[size_t(b)]);
            }
            CComputationTask::CScope::setSteps(total, total);
            return true;
        });
    }
    // Goes over all blocks even after a stop, because the unread ones hold solutions too. Those
    // are disposed of without having their range set.
    for (SBlockRead& block : blocks) {
        if (block.read) {
            block.solution->setRange(AXIS_X, block.low, block.high);
            if (block.high >= block.low) {
                merge(block.low, minimum, maximum);
                merge(block.high, minimum, maximum);
            }
        }
        if (block.hole)
            block.hole->Dispose();
        block.solution->Dispose();
    }
    return QPointF(minimum, maximum);
}

void IVariable::clearRange()
{
    m_rangeCache.clear();
    // A child's values are computed from this variable, so its cached ranges go as well; the
    // recursion carries this on to all descendants.
    for (long long childId : getChildrenVariableIdList(false))
        if (IVariable* child = VariableManager()->getVariable(childId))
            child->clearRange();
}

bool IVariable::setFormula(QString, bool, bool)
{
    // The base takes no formula, and false reports that it was not accepted.
    return false;
}

QString IVariable::getFormula(bool, bool) const
{
    return QString();
}

double IVariable::getScalar()
{
    return 0.0;
}

double IVariable::getScalar(const double*, long long, bool)
{
    return 0.0;
}

void IVariable::getVec(double* out)
{
    out[0] = out[1] = out[2] = 0.0;
}

void IVariable::getVec(const double*, long long, bool, double* out)
{
    out[0] = out[1] = out[2] = 0.0;
}

DVector3D IVariable::getVec()
{
    double v[3];
    getVec(v);
    return DVector3D(v[0], v[1], v[2]);
}

DVector3D IVariable::getVec(const double* inputs, long long count, bool inputsAreTriples)
{
    double v[3];
    // The values come from the pointer overload, so both forms give the same result.
    getVec(inputs, count, inputsAreTriples, v);
    return DVector3D(v[0], v[1], v[2]);
}

long long IVariable::formulaSimulationNumber(const IVariable* variable)
{
    // With two or more simulations no single number fits, so -1 is returned; with one or none it
    // is the variable's own simulation.
    return variable->getSimulationIdList().size() < 2 ? variable->getSimulationId() : -1;
}

QString IVariable::getFormulaDisplayName(QPointF reference, bool showSimulation, bool showTime)
{
    const IVariable* variable = VariableManager()->getVariable(referenceId(reference));
    if (!variable)
        return QString();
    QString prefix;
    if (showSimulation) {
        long long number = formulaSimulationNumber(variable);
        // A variable without a single simulation is shown with 0.
        prefix = QStringLiteral("%1@").arg(number == -1 ? 0 : number);
    }
    QString suffix;
    if (showTime && !(reference.y() == -1.0))
        suffix = QStringLiteral("@%1").arg(QString::number(reference.y(), 'g', QLocale::FloatingPointShortest));
    return QStringLiteral("<%1%2%3>").arg(prefix, variable->getName(), suffix);
}
