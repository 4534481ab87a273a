// CStreamlineTracer integrates streamlines through a simulation's velocity
// field: on structured multi-zone grids with holes (locating points through
// the simulation's zone hit test) and on unstructured grids (with a cell
// search tree it keeps between runs and builds in the background), one pool
// task per seed while the calling GUI thread waits, with the lines handed
// back in seed order. A streamline selectable owns one.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "core/ivector4d.h"
#include "model/streamlinepoint.h"
#include "model/unstructuredsearchtree.h"

#include <QHash>
#include <QVector>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class CItem;
class CLazyBlockValues;
class IGrid;
class ISimulation;
class ISolution;
class IStructredSolution;

class CStreamlineTracer
{
public:
    using Line = QVector<SStreamlinePoint>;

    // Integration direction: 0 both, 1 forward, anything else backward.
    enum Intdir_e { INTDIR_BOTH = 0, INTDIR_FORWARD = 1, INTDIR_BACKWARD = 2 };

    // Why a run gave no lines.
    enum Failure_e { FAILURE_NONE = 0, FAILURE_NO_SIMULATION, FAILURE_NO_VELOCITY, FAILURE_NO_SEARCH_TREE };

    // "StepsPerCell" and "MaxSteps"; values below 2 count as 1.
    struct Settings
    {
        qint64 stepsPerCell = 5;
        qint64 maxSteps = 20000;
    };

    // Shared read-only by the integrations of one structured run.
    struct StructuredContext
    {
        struct ZoneEntry
        {
            IGrid* grid = nullptr;
            const double* x = nullptr;
            const double* y = nullptr;
            const double* z = nullptr;
            IVector3D nodeCounts;
            // U, V, W, Hole at the nodes; each may be null.
            IStructredSolution* solutions[4] = {nullptr, nullptr, nullptr, nullptr};
            // Raw values of each solution over the whole zone, when it keeps them.
            const double* values[4] = {nullptr, nullptr, nullptr, nullptr};
            // Coordinates converted from a single-precision grid.
            std::vector<double> converted[3];
            // Values of a solution that keeps no doubles of the whole zone
            // (a computed variable, single precision), read once before the
            // lines are traced: a computed variable reads its parents into
            // one buffer of its own, so the tracing threads must not share it.
            std::vector<double> evaluated[4];
            // Values of a formula, evaluated where the lines read them (a
            // tile of nodes at a time, by the tracing thread that first
            // reads one), when the solution is one such formula.
            std::unique_ptr<CLazyBlockValues> lazy[4];
        };

        StructuredContext() = default;
        ~StructuredContext();
        StructuredContext(const StructuredContext&) = delete;
        StructuredContext& operator=(const StructuredContext&) = delete;

        ISimulation* simulation = nullptr;
        qint64 simulationId = -1;
        double timeCode = -1.0;
        IVector4D variableIds{-1, -1, -1, -1};
        QHash<qint64, ZoneEntry*> zoneEntries;
        bool frozen = false;
    };

    // Shared read-only by the integrations of one unstructured run.
    struct UnstructuredContext
    {
        UnstructuredContext() = default;
        // Disposes the solutions; deletes a tree it still holds.
        ~UnstructuredContext();
        UnstructuredContext(const UnstructuredContext&) = delete;
        UnstructuredContext& operator=(const UnstructuredContext&) = delete;

        ISimulation* simulation = nullptr;
        IVector4D variableIds{-1, -1, -1, -1};
        bool valid = false;
        UnstructuredSearchTree* searchTree = nullptr;
        double timeCode = -1.0;
        ISolution* velocity[3] = {nullptr, nullptr, nullptr};
        const double* values[3] = {nullptr, nullptr, nullptr};
    };

    CStreamlineTracer() = default;
    // Waits for a running tree build, then frees the tree.
    ~CStreamlineTracer();
    CStreamlineTracer(const CStreamlineTracer&) = delete;
    CStreamlineTracer& operator=(const CStreamlineTracer&) = delete;

    // One line from the seed in one direction; empty when the seed lies in
    // no zone cell. The seed id takes no part.
    static Line integrateSeed(qint64 seedId, DVector3D seed, bool forward, const StructuredContext& context,
                              const Settings& settings);
    // One line through an unstructured grid; empty when the seed lies in no
    // usable cell.
    static Line integrateSeedUnstructured(DVector3D seed, bool forward, const UnstructuredContext& context,
                                          const Settings& settings);
    // The zone's entry, made (grid, coordinates, velocity and hole loaded)
    // and filed when the context is not frozen.
    static StructuredContext::ZoneEntry* getStructuredZoneEntry(StructuredContext& context, CItem* zone);
    static const StructuredContext::ZoneEntry* findZoneEntry(const StructuredContext& context, CItem* zone);
    // A solution's values at every node of the zone, read on threads.
    static bool evaluateWholeZone(const StructuredContext& context, qint64 zoneId, int s,
                                  IStructredSolution* solution, std::vector<double>& out);
    // The velocity at a point of a cell by inverse-distance weights over the
    // field nodes around it; false when every one of them is blanked.
    static bool interpolateVelocities(double x, double y, double z, const StructuredContext::ZoneEntry* entry,
                                      qint64 cell, double* u, double* v, double* w);

    // The velocity variables at the nodes (U, V, W, Hole; Hole may be -1):
    // "U", else "U[Q]", else "u@meanflow; velocity", and so on per component.
    // False when a component is missing.
    static bool resolveVelocity(qint64 simulationId, IVector4D& ids);
    // Whether any item has a grid to trace in (an unstructured one with cells).
    static bool hasUsableGrid(ISimulation* simulation, qint64 simulationId);
    // Whether the simulation's first grid of the unstructured kind exists.
    static bool isUnstructuredSimulation(ISimulation* simulation, qint64 simulationId);

    // Every seed in seed order (one line each) at the time the simulation
    // shows in the view. Blocks until every task finished. The failure tells
    // why no lines came; seeds outside the grid give empty lines.
    QVector<Line> integrateSeedList(qint64 simulationId, qint64 viewId, const QVector<DVector3D>& seeds,
                                    int direction, const Settings& settings, Failure_e* failure = nullptr);
    // One seed on the calling thread.
    bool integrateSingle(qint64 simulationId, qint64 viewId, DVector3D seed, int direction,
                         const Settings& settings, Line& line);

    // Starts the background build of the search tree when none exists.
    void prebuildUnstructuredTree(qint64 simulationId);
    // A filled tree for the simulation's current unstructured grid: waits for
    // or replaces the background build, or builds on this thread.
    bool ensureUnstructuredTree(qint64 simulationId);
    UnstructuredSearchTree* searchTree() const { return m_tree.get(); }
    // The structured context the last structured run traced in, kept for the
    // next; null before one.
    const StructuredContext* keptContext() const { return m_kept.get(); }

    // Joins a backward and a forward half into one line with the seed once.
    static Line joinHalves(const Line& backward, const Line& forward);

    // One run's contexts and settings, shared read-only by its tasks; and
    // the work of one task: one seed in the run's direction.
    struct Run;
    static Line traceTask(const Run* run, DVector3D seed);
    // The end of a background build, counted under a std::mutex so that the
    // tree it filled is visible to the waiting thread for every tool.
    struct SBuild
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = true;
        // The build threw (ran out of memory): its tree is not to be used.
        bool failed = false;
    };

private:
    // What a structured context was made from: the simulation, its time, the
    // velocity variables, the solutions' revision and every zone's grid.
    struct SKeptZone
    {
        qint64 itemId = -1;
        const IGrid* grid = nullptr;
        quint64 pointsRevision = 0;
    };
    struct SKeptKey
    {
        ISimulation* simulation = nullptr;
        qint64 simulationId = -1;
        double timeCode = -1.0;
        IVector4D variableIds{-1, -1, -1, -1};
        quint64 solutionsRevision = 0;
        QVector<SKeptZone> zones;

        // A NaN time code never matches.
        bool operator==(const SKeptKey& other) const;
    };
    static SKeptKey structuredKey(ISimulation* simulation, qint64 simulationId, double timeCode,
                                  const IVector4D& variableIds);

    bool prepare(Run& run, qint64 simulationId, qint64 viewId, Failure_e& failure);
    void finish(Run& run);
    static bool findUnstructuredGrid(UnstructuredSearchTree* tree, ISimulation* simulation, qint64 simulationId);
    void waitForTree();

    // The last structured run's zones with their coordinates and velocity
    // values (computed ones included), kept for the next run while its key
    // still holds.
    std::unique_ptr<StructuredContext> m_kept;
    SKeptKey m_keptKey;
    std::unique_ptr<UnstructuredSearchTree> m_tree;
    std::shared_ptr<SBuild> m_build = std::make_shared<SBuild>();
};
