// The solution registry: registration, ids, use and reference counting,
// deletion, the lookup of a variable's solution, and the per-file caches.
#include "model/solutionmanager.h"

#include "core/debugger.h"
#include "core/guithread.h"
#include "model/derivedsolutionfactory.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/interpsolution.h"
#include "model/hittestlock.h"
#include "model/interpunstructredsolution.h"
#include "model/itemlookup.h"
#include "model/memoryservice.h"
#include "model/solution.h"
#include "model/solutioncgns.h"
#include "model/solutiongrid.h"
#include "model/solutionmask.h"
#include "model/solutionpack.h"
#include "model/solutionvariablelookup.h"

namespace {

// The registry's tables are used from the GUI thread only, and by the zone
// hit tests of streamline tasks, which run one at a time under the hit-test
// lock while the GUI thread waits for them.
void assertGuiThread()
{
    if (CHitTestLock::isHeldByCurrentThread())
        return;
    checkGuiThread("CSolutionManager");
}

long long idOf(double value)
{
    // Ids travel as doubles inside DVector3D and QPointF. Whole numbers up to 2^53 are exact in a
    // double, so the cast gives back the same id.
    return static_cast<long long>(value);
}

long long usageOf(long long memoryItemId)
{
    IMemoryService* service = memoryService();
    // Without a memory service nothing counts as in use, and the index references alone decide
    // when a solution is deleted.
    return service ? service->getUsage(memoryItemId) : 0;
}

} // namespace

CSolutionManager::CSolutionManager() = default;

CSolutionManager::~CSolutionManager()
{
    // Every indexed solution loses its reference and is deleted unless in use.
    for (int s = m_simulationSolutionList.size() - 1; s >= 0; --s)
        m_simulationSolutionList[s].removeSolution(-1, -1);
}

// ---- registration --------------------------------------------------------

bool CSolutionManager::acceptsFileSolution(long long variable, QString& name) const
{
    if (variable == -1)
        return false;
    ISolutionVariableLookup* lookup = solutionVariableLookup();
    SSolutionVariableInfo info;
    if (!lookup || !lookup->getVariableInfo(variable, info))
        return false;
    if (!info.native || info.type != 0)
        return false;
    // Written on success only; a caller that gets false must not use the name.
    name = info.name;
    return true;
}

// Files an already registered id under its simulation. The id list and the solution list run in
// parallel, so one position s serves both and they must grow together: the third simulation
// registered has its id at position 2 and its solutions at position 2.
void CSolutionManager::indexSolution(long long simulation, long long item, long long variable,
                                     const IVector3D& dimension, const IVector3D& offset, long long id, double time)
{
    int s = m_simulationIdList.indexOf(simulation);
    if (s < 0) {
        m_simulationIdList.append(simulation);
        m_simulationSolutionList.append(CSimulationSolution());
        s = m_simulationIdList.size() - 1;
    }
    m_simulationSolutionList[s].addSolution(item, variable, dimension, offset, id, time);
    // Bumped whenever the index or its references change, so that a holder of an older revision
    // can tell its view is out of date.
    ++m_revision;
}

void CSolutionManager::addSolution(const long long& simulation, const long long& item, const long long& variable,
                                   const QString& fileName, const long long& fileIndex,
                                   const long long& solutionIndex, const double& time, const IVector3D& dimension,
                                   const IVector3D& offset, bool isByte)
{
    assertGuiThread();
    QString name;
    // A refused variable returns before anything is touched: the caches stay, no id is used up and
    // no object is created.
    if (!acceptsFileSolution(variable, name))
        return;
    // An accepted registration drops the cached dimensions and solution counts of all files, while
    // the cached file types are kept.
    m_dimensionCache.clear();
    m_solutionCountCache.clear();
    // The mask is registered in place of the values. getSolution initialises it on first use and
    // hands out its actual solution.
    auto* solution = new CSolutionMask;
    solution->setIsByte(isByte);
    solution->setData(fileName, fileIndex, solutionIndex, dimension, offset);
    // Registering comes first because the index stores the id that it returns.
    const long long id = addSolution(solution);
    indexSolution(simulation, item, variable, dimension, offset, id, time);
}

void CSolutionManager::addUnstructredSolution(const long long& simulation, const long long& item,
                                              const long long& variable, const QStringList& fileNames,
                                              const QString& name, const long long& first, const long long& second,
                                              const double& time, const IVector3D& dimension,
                                              const IVector3D& offset, bool)
{
    assertGuiThread();
    QString fieldName;
    if (!acceptsFileSolution(variable, fieldName))
        return;
    m_dimensionCache.clear();
    m_solutionCountCache.clear();
    auto* solution = new CSolutionCGNS;
    solution->setData(fileNames, name, first, second);
    // This is the variable's own name, which the load messages print; the name passed to setData
    // may differ from it.
    solution->setFieldName(fieldName);
    const long long id = addSolution(solution);
    indexSolution(simulation, item, variable, dimension, offset, id, time);
}

// Lets a second item share the solutions of the first without new objects. The returned ids each
// gain one reference, so a solution with 1 reference has 2 afterwards, and dropping one item's
// entry leaves 1 and keeps it alive.
void CSolutionManager::duplicateSolutions(long long simulation, long long sourceItem, long long targetItem)
{
    assertGuiThread();
    const int s = m_simulationIdList.indexOf(simulation);
    if (s < 0)
        return;
    const QVector<long long> ids = m_simulationSolutionList[s].copyItemSolutions(sourceItem, targetItem);
    for (long long id : ids) {
        const auto it = m_referenceMap.find(id);
        if (it != m_referenceMap.end())
            ++it.value();
    }
    if (!ids.isEmpty())
        ++m_revision;
}

long long CSolutionManager::addSolution(ISolution* solution)
{
    assertGuiThread();
    const long long id = m_nextSolutionId++;
    solution->setSolutionId(id);
    m_solutionMap.insert(id, solution);
    // The first reference stands for the index entry. From here the manager owns the object, and
    // deleteSolution is what frees it.
    m_referenceMap.insert(id, 1);
    return id;
}

// ---- lookup by id, release and deletion -----------------------------------

ISolution* CSolutionManager::getSolution(long long id)
{
    // Hands out a solution and counts one use on it, which the caller must give back;
    // disposeSolution is the counterpart. An unknown id gives null and counts nothing.
    assertGuiThread();
    ISolution* solution = m_solutionMap.value(id, nullptr);
    if (!solution)
        return nullptr;
    // Initialising must come before getActualSolution, since a mask hands out another object than
    // itself.
    if (!solution->getIsInitialized())
        solution->Initialize();
    ISolution* actual = solution->getActualSolution();
    if (IMemoryService* service = memoryService())
        service->AddUsage(solution->getMemoryItemId());
    return actual;
}

ISolution* CSolutionManager::registeredSolutionOf(ISolution* solution, long long& id) const
{
    if (!solution)
        return nullptr;
    // Callers hold the actual solution while the table holds the registered one, so the way back
    // is through the id. The id is filled in even when the result is null.
    id = solution->getSolutionId();
    ISolution* registered = m_solutionMap.value(id, nullptr);
    if (!registered)
        return nullptr;
    // Accepts the registered object or the one it stands for. Another object that merely carries
    // the same id is refused, so it cannot release a solution that is not its own.
    if (registered != solution && registered->getActualSolution() != solution)
        return nullptr;
    return registered;
}

void CSolutionManager::deleteSolution(long long id)
{
    // Both table entries go before the object does, so a lookup made during its destruction finds
    // nothing.
    ISolution* solution = m_solutionMap.take(id);
    m_referenceMap.remove(id);
    delete solution;
}

// Drops one index reference. Deletion needs two things, no references and no uses, and whichever
// ends last triggers it: with 1 reference and 2 uses, the count falls to 0 here and the solution
// stays registered, then the second disposeSolution deletes it.
void CSolutionManager::removeSolution(long long id)
{
    assertGuiThread();
    ISolution* registered = m_solutionMap.value(id, nullptr);
    if (!registered)
        return;
    const auto it = m_referenceMap.find(id);
    const long long references = it == m_referenceMap.end() ? -1 : it.value() - 1;
    m_referenceMap.insert(id, references);
    ++m_revision;
    if (references > 0)
        return;
    if (usageOf(registered->getMemoryItemId()) != 0)
        return;
    deleteSolution(id);
}

void CSolutionManager::disposeSolution(ISolution* solution)
{
    assertGuiThread();
    long long id = -1;
    ISolution* registered = registeredSolutionOf(solution, id);
    if (!registered)
        return;
    const long long memoryItemId = registered->getMemoryItemId();
    // The use is removed before the count is read, so the last holder sees 0 and goes on to the
    // reference test.
    if (IMemoryService* service = memoryService())
        service->RemoveUsage(memoryItemId);
    if (usageOf(memoryItemId) != 0)
        return;
    const auto it = m_referenceMap.constFind(id);
    // Still indexed, so the object stays registered for later lookups even though nobody uses it
    // now.
    if (it != m_referenceMap.constEnd() && it.value() != 0)
        return;
    deleteSolution(id);
}

void CSolutionManager::removeSolutionReference(ISolution* solution)
{
    assertGuiThread();
    long long id = -1;
    ISolution* registered = registeredSolutionOf(solution, id);
    if (!registered)
        return;
    // Clears the whole count at once, unlike removeSolution, which takes off one. If the solution
    // is still in use, the last disposeSolution deletes it.
    m_referenceMap.insert(id, 0);
    ++m_revision;
    if (usageOf(registered->getMemoryItemId()) != 0)
        return;
    deleteSolution(id);
}

// ---- lookup of a variable's solution ---------------------------------------

ISolution* CSolutionManager::getSolution(long long variable, long long simulation, long long item, double time,
                                         IVector3D corner1, IVector3D corner2)
{
    // Finds a variable's values in one of three ways: the grid's coordinates, solutions registered
    // from files, or a result computed from parent variables. Null means not available, and the
    // caller disposes of what it gets.
    assertGuiThread();
    ISolutionVariableLookup* variables = solutionVariableLookup();
    SSolutionVariableInfo info;
    if (variable == -1 || !variables || !variables->getVariableInfo(variable, info) || !info.valid)
        return nullptr;
    // A native variable belongs to one simulation. Derived ones are let through, because their
    // parents may come from other simulations.
    if (info.native && info.simulationId != simulation)
        return nullptr;
    IItemLookup* documents = itemLookup();
    if (!documents || !documents->hasSimulation(simulation))
        return nullptr;
    if (info.alwaysAvailable) {
        IGrid* grid = GridManager()->getGrid(simulation, item, -1, time);
        // The wrapper takes over the use of the grid and gives it back when deleted. Without a
        // grid the answer is null rather than an empty wrapper.
        return grid ? new CSolutionGrid(grid) : nullptr;
    }
    if (info.native)
        return getStoredSolution(variable, simulation, item, time, corner1, corner2);
    return getDerivedSolution(info.references, variable, simulation, item, time, corner1, corner2);
}

ISolution* CSolutionManager::getStoredSolution(long long variable, long long simulation, long long item, double time,
                                               const IVector3D& corner1, const IVector3D& corner2)
{
    const int s = m_simulationIdList.indexOf(simulation);
    if (s < 0)
        return nullptr;
    // A triple carries two solution ids in x and y and the interpolation parameter in z: (7, 9,
    // 0.25) means solutions 7 and 9 combined with 0.25, while (7, 7, z) means solution 7 as it is.
    const QVector<DVector3D> triples = m_simulationSolutionList[s].getSolutionIdList(item, variable, time, false);
    // Yields either the one triple that suits the requested box or the full list, so the size
    // decides between a single solution and a pack.
    const QVector<DVector3D> cover = getBestCover(triples, corner1, corner2);
    if (cover.isEmpty())
        return nullptr;

    if (cover.size() == 1) {
        const long long a = idOf(cover[0].x);
        const long long b = idOf(cover[0].y);
        ISolution* first = getSolution(a);
        // Equal ids need no interpolation. Returning here also avoids counting a second use on the
        // same solution.
        if (!first || a == b)
            return first;
        ISolution* second = getSolution(b);
        // With the second solution gone, the first is returned uninterpolated rather than failing
        // the request.
        if (!second)
            return first;
        auto* firstUnstructured = dynamic_cast<CUnstructredSolution*>(first);
        auto* secondUnstructured = dynamic_cast<CUnstructredSolution*>(second);
        if (firstUnstructured && secondUnstructured)
            return new CInterpUnstructredSolution(firstUnstructured, secondUnstructured, cover[0].z);
        auto* firstStructured = dynamic_cast<IStructredSolution*>(first);
        auto* secondStructured = dynamic_cast<IStructredSolution*>(second);
        if (firstStructured && secondStructured)
            return new CInterpSolution(firstStructured, secondStructured, cover[0].z);
        // One structured and one unstructured solution cannot be combined. Both uses taken by
        // getSolution must be given back before leaving.
        first->Dispose();
        second->Dispose();
        return nullptr;
    }

    QVector<IStructredSolution*> blocks;
    blocks.reserve(cover.size());
    for (const DVector3D& triple : cover) {
        const long long a = idOf(triple.x);
        const long long b = idOf(triple.y);
        ISolution* first = getSolution(a);
        if (!first)
            break;
        auto* firstStructured = dynamic_cast<IStructredSolution*>(first);
        if (!firstStructured) {
            first->Dispose();
            break;
        }
        // The first solution stands alone unless a usable second one is found; a second of the
        // wrong kind is released at once.
        IStructredSolution* element = firstStructured;
        if (a != b) {
            if (ISolution* second = getSolution(b)) {
                if (auto* secondStructured = dynamic_cast<IStructredSolution*>(second))
                    element = new CInterpSolution(firstStructured, secondStructured, triple.z);
                else
                    second->Dispose();
            }
        }
        blocks.append(element);
    }
    // A short list shows that the loop stopped early. A pack is built from all blocks or not at
    // all, so those already obtained are disposed of.
    if (blocks.size() != cover.size()) {
        for (IStructredSolution* block : blocks)
            block->Dispose();
        return nullptr;
    }
    return new CSolutionPack(blocks);
}

ISolution* CSolutionManager::getDerivedSolution(const QVector<QPointF>& references, long long variable,
                                                long long simulation, long long item, double time,
                                                const IVector3D& corner1, const IVector3D& corner2)
{
    // The lookups are used without a null test because getSolution checked both before coming
    // here; another caller would have to do the same.
    ISolutionVariableLookup* variables = solutionVariableLookup();
    IItemLookup* documents = itemLookup();
    QVector<ISolution*> parents;
    QVector<SFieldExprParentContext> contexts;
    bool complete = true;
    for (const QPointF& reference : references) {
        const long long parent = idOf(reference.x());
        SSolutionVariableInfo parentInfo;
        if (parent == -1 || !variables->getVariableInfo(parent, parentInfo)) {
            complete = false;
            break;
        }
        // A parent that names no simulation (-1) is taken from the one requested.
        const long long parentSimulation = parentInfo.simulationId == -1 ? simulation : parentInfo.simulationId;
        long long parentItem = item;
        if (parentSimulation != simulation) {
            // Item ids are specific to a simulation, so a parent elsewhere needs the matching item
            // there; -1 means there is none and the whole result is given up.
            parentItem = documents->getMatchingItemId(simulation, item, parentSimulation);
            if (parentItem == -1) {
                complete = false;
                break;
            }
        }
        // A time of -1 in the reference means the requested time: at time 30, reference (12, -1)
        // reads variable 12 at 30, and (12, 5) reads it at 5.
        const double parentTime = reference.y() == -1.0 ? time : reference.y();
        // Goes back through the full lookup, so a parent may itself be derived and bring in its
        // own parents.
        ISolution* solution = getSolution(parent, parentSimulation, parentItem, parentTime, corner1, corner2);
        if (!solution) {
            complete = false;
            break;
        }
        parents.append(solution);
        // Appended in step with the parents, so entry n of both lists describes the same one.
        contexts.append(SFieldExprParentContext{parentSimulation, parentItem, parentTime});
    }
    IDerivedSolutionFactory* factory = derivedSolutionFactory();
    // Tested after the loop so that both failures share one clean-up, which disposes of the
    // parents obtained so far.
    if (!complete || !factory) {
        for (ISolution* solution : parents)
            solution->Dispose();
        return nullptr;
    }
    return factory->createDerivedSolution(variable, simulation, item, time, parents, contexts);
}

QVector<DVector3D> CSolutionManager::getBestCover(const QVector<DVector3D>& triples, const IVector3D& corner1,
                                                  const IVector3D& corner2) const
{
    assertGuiThread();
    int best = -1;
    // Starts at the largest signed 32-bit value, so a triple with more bytes than that still to
    // load is passed over.
    long long bestCost = 2147483647LL;
    for (int n = 0; n < triples.size(); ++n) {
        const long long a = idOf(triples[n].x);
        const long long b = idOf(triples[n].y);
        auto* first = dynamic_cast<IStructredSolution*>(m_solutionMap.value(a, nullptr));
        // Solutions that are not structured blocks do not compete. If nothing qualifies the list
        // comes back whole, so a lone unstructured triple still reaches the single-solution path.
        if (!first)
            continue;
        IStructredSolution* second = nullptr;
        // Left null for equal ids, so the same block's bytes are not counted twice.
        if (b != a)
            second = dynamic_cast<IStructredSolution*>(m_solutionMap.value(b, nullptr));
        // Initialised first, since the sizes and the index range are asked for right after.
        first->Initialize();
        if (second)
            second->Initialize();
        // The cost is the bytes still to be read. With 800 needed and 800 held by the first, and
        // 800 needed and 0 held by the second, the triple costs 800 and loses to one that is fully
        // in memory at 0.
        long long cost = first->MemoryRequired() - first->MemoryUsage();
        if (second)
            cost += second->MemoryRequired() - second->MemoryUsage();
        // Both opposite corners inside means the requested box fits in this one block. On equal
        // cost the later triple wins.
        if (cost <= bestCost && first->getIsInsideRange(corner1.x, corner1.y, corner1.z)
            && first->getIsInsideRange(corner2.x, corner2.y, corner2.z)) {
            best = n;
            bestCost = cost;
        }
    }
    if (best < 0)
        return triples;
    return {triples[best]};
}

// ---- index queries ---------------------------------------------------------

bool CSolutionManager::hasSolution(long long variable, long long simulation) const
{
    assertGuiThread();
    ISolutionVariableLookup* variables = solutionVariableLookup();
    SSolutionVariableInfo info;
    if (variable == -1 || !variables || !variables->getVariableInfo(variable, info))
        return false;
    // Answered before the index is asked, because these variables are served from the grid and
    // need no registered solution.
    if (info.alwaysAvailable)
        return true;
    // Derived variables give false here even when getSolution could compute them; the question is
    // about registered solutions.
    if (!info.native)
        return false;
    const int s = m_simulationIdList.indexOf(simulation);
    return s >= 0 && m_simulationSolutionList[s].hasSolution(variable);
}

QStringList CSolutionManager::getItemSolutionNameList(long long simulation, long long item) const
{
    assertGuiThread();
    const int s = m_simulationIdList.indexOf(simulation);
    return s < 0 ? QStringList() : m_simulationSolutionList[s].getItemSolutionNameList(item);
}

QString CSolutionManager::getSolutionFileName(long long id) const
{
    assertGuiThread();
    ISolution* solution = m_solutionMap.value(id, nullptr);
    if (!solution)
        return QString();
    // Initialises like getSolution but counts no use, so there is nothing to give back.
    if (!solution->getIsInitialized())
        solution->Initialize();
    return solution->getActualSolution()->getFileName();
}

QPair<double, double> CSolutionManager::getTimeRange(long long simulation, long long item, long long variable) const
{
    assertGuiThread();
    const int s = m_simulationIdList.indexOf(simulation);
    // An unknown simulation gives the pair (-1, -1).
    return s < 0 ? qMakePair(-1.0, -1.0) : m_simulationSolutionList[s].getTimeRange(item, variable);
}

void CSolutionManager::removeSolution(long long simulation, long long item, long long variable)
{
    assertGuiThread();
    const int s = m_simulationIdList.indexOf(simulation);
    if (s >= 0)
        m_simulationSolutionList[s].removeSolution(item, variable);
    ++m_revision;
}

void CSolutionManager::updateSimulationSolutions(long long simulation, QStringList fileNames,
                                                 QVector<long long> timeCodes)
{
    assertGuiThread();
    const int s = m_simulationIdList.indexOf(simulation);
    if (s < 0)
        return;
    m_simulationSolutionList[s].updateSolutions(fileNames, timeCodes);
    ++m_revision;
    // Told after the index is updated, so anything derived again from this simulation finds the
    // new solutions.
    if (IDerivedSolutionFactory* factory = derivedSolutionFactory())
        factory->invalidateSimulation(simulation);
}

const CSimulationSolution* CSolutionManager::getSimulationSolution(long long simulation) const
{
    assertGuiThread();
    const int s = m_simulationIdList.indexOf(simulation);
    // Points into the manager's own list, which may move when a simulation is added, so do not
    // keep it across registrations.
    return s < 0 ? nullptr : &m_simulationSolutionList[s];
}

ISolution* CSolutionManager::getRegisteredSolution(long long id) const
{
    assertGuiThread();
    // Returns the registered object itself, possibly a mask not yet initialised, and counts no
    // use; it must not be passed to disposeSolution for this call.
    return m_solutionMap.value(id, nullptr);
}

QVector<long long> CSolutionManager::getSolutionIdList() const
{
    assertGuiThread();
    // The list is a copy, so the caller may remove solutions while walking through it.
    return m_solutionMap.keys().toVector();
}

long long CSolutionManager::getIndexReferenceCount(long long id) const
{
    assertGuiThread();
    // Keeps an unknown id, -1, apart from a registered solution with 0 references that lives on
    // because it is in use.
    if (!m_solutionMap.contains(id))
        return -1;
    return m_referenceMap.value(id, -1);
}

// ---- per-file caches ---------------------------------------------------------

bool CSolutionManager::getCachedFileType(const QString& path, FileType_e& type) const
{
    // The result tells whether the path was cached; the type is passed back through the reference.
    // Unlike the registry calls, the cache calls make no thread check.
    return m_fileTypeCache.get(path, type);
}

void CSolutionManager::setCachedFileType(const QString& path, FileType_e type)
{
    m_fileTypeCache.set(path, type);
}

void CSolutionManager::clearFileClassificationCaches()
{
    // Forgets the file types as well, which registering a solution leaves in place.
    m_fileTypeCache.clear();
    m_dimensionCache.clear();
    m_solutionCountCache.clear();
}

bool CSolutionManager::getCachedDimensionList(const QString& path, QVector<IVector3D>& list) const
{
    return m_dimensionCache.get(path, list);
}

void CSolutionManager::setCachedDimensionList(const QString& path, const QVector<IVector3D>& list)
{
    m_dimensionCache.set(path, list);
}

bool CSolutionManager::getCachedSolutionCount(const QString& path, long long& count) const
{
    // The separate result lets a cached count of 0 be told from a file not yet counted.
    return m_solutionCountCache.get(path, count);
}

void CSolutionManager::setCachedSolutionCount(const QString& path, long long count)
{
    m_solutionCountCache.set(path, count);
}

CSolutionManager* SolutionManager()
{
    // Built on the first call and kept until the program exits, when the destructor releases the
    // indexed solutions. The caller does not own the pointer.
    static CSolutionManager manager;
    return &manager;
}
