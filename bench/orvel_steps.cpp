// One step of the comparison with VTK, run as a fresh process by
// bench/compare_vtk.py: reading a Plot3D grid (and a Q file), a first plane
// cut and repeated cuts with a fresh output, the vorticity and Q-criterion
// variables of a block's velocity, locating points among the cells of a
// block, iso-surfaces, streamlines and sweep frames, each through the
// function the program runs for it.
// Prints one JSON object: the step's wall and CPU seconds and page faults
// (the setup outside the timed part excluded) and what it produced, so that
// the script can check that both sides did the same work.
//
//   orvel_steps grid  GRID N
//   orvel_steps gridq GRID Q N
//   orvel_steps floor FILE...   the files' bytes into fresh memory, one
//                               read each on one thread: what any reader
//                               of them pays at least
//   orvel_steps cut N [REPEATS]
//   orvel_steps gradient GRID Q N   the variables "Vorticity" and
//                               "Q-criterion[Q]" of the Plot3D document
//                               opened from the files, its velocity U[Q],
//                               V[Q], W[Q] over the density and momenta,
//                               asked of the solution registry
//   orvel_steps formula GRID Q N   the values of a vertex variable made
//                               as Create > Vertex Variable makes it,
//                               q(grad(<Velocity>)), over the Plot3D
//                               document's velocity U[Q], V[Q], W[Q], as
//                               the iso-surface dock's pick of it as ISO
//                               variable computes them (its range over
//                               the block, every value evaluated), then
//                               checked against "Q-criterion[Q]"
//   orvel_steps locate N POINTS_FILE   the points located among the
//                               cells of the curved block by the Plot3D
//                               document's zone hit test, one after
//                               another
//   orvel_steps iso N VALUE [REPEATS]   the first iso-surface of the
//                               distance from the block's middle (lookup
//                               blocks included), then repeated ones with
//                               fresh clouds, as a user's next iso value
//   orvel_steps stream N SEEDS [REPEATS]   the first streamlines of the
//                               process (RK4, both directions) through the
//                               Plot3D document of the curved block and its
//                               Q file, its velocity U[Q], V[Q], W[Q] over
//                               the density and momenta, its block's hit
//                               tree built by that first call's zone hit
//                               tests, then the same lines traced again
//   orvel_steps sweep N [REPEATS]   a frame of the coordinate surface's
//                               sweep: a new plane through the curved
//                               block's centre, its cut and the integral of
//                               f = x + 2y + 3z over it, first in the
//                               process, then with the plane moved by 0.001
//                               along its normal and back
#include "core/heappolicy.h"
#include "core/largearray.h"
#include "core/workerthreads.h"
#include "curvedblock.h"
#include "model/gridmanager.h"
#include "model/planecut.h"
#include "model/solutionmanager.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "simulation/streamlinetracer.h"
#include "support/cutblock.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"
#include "variables/variable.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "io/solutionio.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "model/griddoubleprecision.h"
#include "model/solutiondoubleprecision.h"
#include "render/isosurfacecutter.h"
#include "variables/expressionvariable.h"
#include "variables/gradientfieldcache.h"
#include "variables/solutionvariable.h"
#include "variables/internal/pointchunks.h"
#include "variables/variablemanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// Wall and CPU time and minor page faults of a stretch of the process.
struct SMeter
{
    std::chrono::steady_clock::time_point wall;
    double cpu = 0.0;
    long faults = 0;

    static double cpuNow(long& faults)
    {
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        faults = use.ru_minflt + use.ru_majflt;
        return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec)
             + 1e-6 * double(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
    }
    void start()
    {
        cpu = cpuNow(faults);
        wall = std::chrono::steady_clock::now();
    }
    struct SFigures
    {
        double wall = 0.0, cpu = 0.0;
        long faults = 0;
    };
    // The stretch since start().
    SFigures figures() const
    {
        SFigures f;
        f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        long faultsNow = 0;
        f.cpu = cpuNow(faultsNow) - cpu;
        f.faults = faultsNow - faults;
        return f;
    }
    static void print(const char* name, const SFigures& f)
    {
        std::printf("\"%s\": {\"wall\": %.6f, \"cpu\": %.6f, \"faults\": %ld}, ", name, f.wall, f.cpu, f.faults);
    }
    // Prints "name": {"wall": s, "cpu": s, "faults": n}.
    void stop(const char* name) const { print(name, figures()); }
};

// The processor seconds every thread of the process has run so far, by
// thread id (each thread's scheduler clock, nanoseconds).
std::map<long, double> threadSeconds()
{
    std::map<long, double> seconds;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        const long tid = task.toLong();
        // The thread's clock: its id inverted, shifted, with the
        // per-thread and scheduler bits (as the kernel encodes it).
        const clockid_t clock = clockid_t((~static_cast<unsigned>(tid) << 3) | 6u);
        timespec t{};
        if (tid > 0 && clock_gettime(clock, &t) == 0)
            seconds[tid] = double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
    }
    return seconds;
}

// The threads that ran at least a millisecond between the two readings.
int threadsThatRan(const std::map<long, double>& before, const std::map<long, double>& after)
{
    int threads = 0;
    for (const auto& [tid, seconds] : after) {
        const auto was = before.find(tid);
        if (seconds - (was == before.end() ? 0.0 : was->second) >= 1e-3)
            ++threads;
    }
    return threads;
}

// The curved block of the geometry benchmark (and of bench/vtk_steps.py).
std::unique_ptr<CGridDoublePrecision> curvedBlock(int n)
{
    auto grid = std::make_unique<CGridDoublePrecision>();
    grid->setData(QStringLiteral("bench block"), 0, IVector3D(n, n, n), IVector3D(1, 1, 1), true);
    if (!grid->allocateMemoryForOverwrite(qint64(n) * n * n))
        return nullptr;
    double* x = grid->getDoubleVec(AXIS_X);
    double* y = grid->getDoubleVec(AXIS_Y);
    double* z = grid->getDoubleVec(AXIS_Z);
    const double scale = 1.0 / (n - 1);
    size_t p = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i, ++p) {
                x[p] = scale * i + 0.02 * std::sin(0.05 * j) + 0.01 * scale * k;
                y[p] = scale * j + 0.03 * std::cos(0.04 * i);
                z[p] = scale * k + 0.02 * std::sin(0.03 * (i + j));
            }
    return grid;
}

int readGrid(const char* path, int n, const char* qPath)
{
    const IVector3D size(n, n, n);
    SMeter meter;
    meter.start();
    CGridDoublePrecision grid;
    grid.setData(QString::fromLocal8Bit(path), 0, size, IVector3D(1, 1, 1), true);
    CGridIO gridReader;
    if (gridReader.loadStructuredGrid(&grid) != 0)
        return 1;
    std::vector<std::unique_ptr<CSolutionDoublePrecision>> variables;
    if (qPath) {
        CSolutionIO reader;
        for (int slot = 0; slot < 5; ++slot) {
            variables.push_back(std::make_unique<CSolutionDoublePrecision>());
            variables.back()->setData(QString::fromLocal8Bit(qPath), 0, slot, size, IVector3D(1, 1, 1));
            if (reader.LoadStructred(variables.back().get()) != 0)
                return 1;
        }
    }
    meter.stop("read");
    const DVector3D last = grid.getP(qint64(n) * n * n - 1);
    std::printf("\"points\": %lld, \"check\": %.17g", (long long)n * n * n,
                last.x + last.y + last.z + (qPath ? variables[4]->getScalar(0LL) : 0.0));
    return 0;
}

int readFloor(int count, char** paths)
{
    SMeter meter;
    meter.start();
    std::vector<std::unique_ptr<unsigned char, void (*)(void*)>> arrays;
    long long check = 0;
    for (int f = 0; f < count; ++f) {
        const int descriptor = open(paths[f], O_RDONLY | O_CLOEXEC);
        struct stat info{};
        if (descriptor < 0 || fstat(descriptor, &info) != 0 || info.st_size <= 0)
            return 1;
        arrays.emplace_back(CLargeArray::allocate<unsigned char>(info.st_size), CLargeArray::release);
        unsigned char* bytes = arrays.back().get();
        long long done = 0;
        while (bytes && done < info.st_size) {
            const ssize_t got = pread(descriptor, bytes + done, size_t(info.st_size - done), off_t(done));
            if (got <= 0)
                break;
            done += got;
        }
        close(descriptor);
        if (done != info.st_size)
            return 1;
        check += bytes[done - 1];
    }
    meter.stop("read");
    std::printf("\"check\": %lld", check);
    return 0;
}

// A plane cut into outputs of its own: empty at a selectable's first cut,
// kept from the cut before when a kept filter cuts again.
struct SCut
{
    QVector<DVector3D> points;
    QVector<IVector3D> firstEnds, secondEnds, triangles;
    QVector<double> factors;
    QVector<QVector<qint64>> polygons;
    QVector<qint64> edgePointList;

    // Cuts into the outputs as the plane intersector does: the points and
    // list written over from the start (their present sizes are the room
    // they have), the triangles after none, the polygons written over those
    // of the cut before.
    void run(IGrid* grid, const double* plane)
    {
        triangles.resize(0);
        CPlaneCut::recyclePolygons(polygons);
        qint64 capacity = std::min({points.size(), firstEnds.size(), secondEnds.size(), factors.size()});
        qint64 count = 0, listCapacity = edgePointList.size(), listCount = 0;
        double* pointData = reinterpret_cast<double*>(points.data());
        qint64* firstData = reinterpret_cast<qint64*>(firstEnds.data());
        qint64* secondData = reinterpret_cast<qint64*>(secondEnds.data());
        double* factorData = factors.data();
        qint64* listData = edgePointList.data();
        const IVector3D upper = grid->getMaxIndex();
        const qint64 lower[3] = {1, 1, 1};
        const qint64 to[3] = {upper.x, upper.y, upper.z};
        grid->calculatePlaneIntersection(plane, points, firstEnds, secondEnds, factors, triangles, polygons,
                                         edgePointList, lower, lower, to, capacity, count, listCapacity, listCount,
                                         pointData, firstData, secondData, factorData, listData);
        points.resize(int(count));
        firstEnds.resize(int(count));
        secondEnds.resize(int(count));
        factors.resize(int(count));
        edgePointList.resize(int(listCount));
    }

    double area() const
    {
        double sum = 0.0;
        for (const IVector3D& t : triangles) {
            const DVector3D a = points[int(t.y)] - points[int(t.x)];
            const DVector3D b = points[int(t.z)] - points[int(t.x)];
            const DVector3D c(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
            sum += 0.5 * c.length();
        }
        return sum;
    }
};

// The plane with normal (0.3, 0.5, 0.81) through the block's centre.
void centrePlane(IGrid* grid, double* plane)
{
    const double length = std::sqrt(0.3 * 0.3 + 0.5 * 0.5 + 0.81 * 0.81);
    const double normal[3] = {0.3 / length, 0.5 / length, 0.81 / length};
    double d = 0.0;
    for (int a = 0; a < 3; ++a) {
        const RangePair range = grid->Range(Axis_e(a), true);
        plane[a] = normal[a];
        d -= normal[a] * 0.5 * (range.first + range.second);
    }
    plane[3] = d;
}

// The medians of wall and CPU time and of page faults of several stretches.
SMeter::SFigures medianFigures(std::vector<SMeter::SFigures> runs)
{
    SMeter::SFigures median;
    if (runs.empty())
        return median;
    const size_t middle = runs.size() / 2;
    std::vector<double> walls, cpus;
    std::vector<long> faults;
    for (const SMeter::SFigures& f : runs) {
        walls.push_back(f.wall);
        cpus.push_back(f.cpu);
        faults.push_back(f.faults);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    std::sort(faults.begin(), faults.end());
    median.wall = walls[middle];
    median.cpu = cpus[middle];
    median.faults = faults[middle];
    return median;
}

int cut(int n, int repeats)
{
    auto grid = curvedBlock(n);
    if (!grid)
        return 1;
    double plane[4];
    centrePlane(grid.get(), plane);
    SMeter meter;
    {
        meter.start();
        SCut first;
        first.run(grid.get(), plane);
        meter.stop("first");
        std::printf("\"triangles\": %d, \"polygons\": %d, \"area\": %.15g, ", first.triangles.size(),
                    first.polygons.size(), first.area());
    }
    // Each repeated cut into the outputs of the cut before, as the
    // coordinate surface's intersector keeps them from frame to frame (and
    // VTK's kept filter keeps its output); the medians of wall and CPU time
    // and of page faults.
    std::vector<SMeter::SFigures> runs;
    SCut again;
    again.run(grid.get(), plane);
    for (int r = 0; r < repeats; ++r) {
        meter.start();
        again.run(grid.get(), plane);
        runs.push_back(meter.figures());
    }
    const SMeter::SFigures median = medianFigures(runs);
    SMeter::print("repeat", median);
    std::printf("\"repeats\": %d, \"threads\": %u", repeats, CGrid::usableThreads());
    return 0;
}

// The Plot3D document of the curved block read from its grid and Q files,
// as File > Open reads a Plot3D case: its block item, its grid and the
// velocity's formulas U[Q], V[Q], W[Q] over the Q file's density and
// momenta; null when the files cannot be read.
CPlot3DSimulation* openPlot3DBlock(qint64 view, const QString& gridPath, const QString& qPath)
{
    auto* simulation = new CPlot3DSimulation;
    SimulationManager()->addSimulation(simulation, view);
    CDataPack grid = CMisc::getFileInfo(gridPath);
    grid.setParameter(QStringLiteral("FileIndexList"), QVector<long long>{0}, QVector<long long>());
    if (!simulation->updateComputationalData(grid, CMisc::getFileInfo(qPath), {}, false, false))
        return nullptr;
    return simulation;
}

// The named variables of the case's block read now, and held (one use) to
// the end of the step, as the open has read them; empty when one is missing.
QVector<ISolution*> readAndHold(qint64 id, qint64 zone, int n, std::initializer_list<const char*> names)
{
    QVector<ISolution*> held;
    for (const char* name : names) {
        const long long variable = VariableManager()->searchVariable(id, QString::fromLatin1(name), POSITION_NODES);
        ISolution* solution = variable < 0 ? nullptr
                                           : SolutionManager()->getSolution(variable, id, zone, -1.0,
                                                                            IVector3D(1, 1, 1), IVector3D(n, n, n));
        if (!solution)
            return {};
        solution->getScalar(0LL);
        held << solution;
    }
    return held;
}

// The vorticity and the Q-criterion of a Plot3D case, asked for as the
// window asks for a variable's values: the document opened from the grid and
// Q file as File > Open reads them, its velocity the formulas U[Q], V[Q],
// W[Q] over the Q file's density and momenta, and its velocity-gradient
// variables "Vorticity" and "Q-criterion[Q]" made over that velocity; the
// two solutions asked of the solution registry for the block, each
// computed from the velocity derived whole and the tensors streamed, and
// kept (four arrays), no tensor kept. The grid and the Q file are read
// before the timed part, as VTK's side reads them before its own.
int gradient(const char* gridFile, const char* qFile, int n)
{
    constexpr qint64 view = 1;
    CPlot3DSimulation* simulation =
        openPlot3DBlock(view, QString::fromLocal8Bit(gridFile), QString::fromLocal8Bit(qFile));
    CItem* block = simulation ? simulation->getItemList(0).value(0) : nullptr;
    if (!block)
        return 1;
    const qint64 id = simulation->getId();
    const qint64 zone = block->getItemId();
    const IVector3D dim(n, n, n), first(1, 1, 1);
    IGrid* grid = GridManager()->getGrid(id, zone, -1, -1.0);
    if (!grid)
        return 1;
    grid->getP(qint64(0));
    // The Q file's density and momenta read now, and held (one use) to the
    // end of the step.
    const QVector<ISolution*> held = readAndHold(id, zone, n, {"R", "RU", "RV", "RW"});
    if (held.isEmpty())
        return 1;
    const long long vorticityId = VariableManager()->searchVariable(id, QStringLiteral("Vorticity"), POSITION_NODES);
    const long long qId = VariableManager()->searchVariable(id, QStringLiteral("Q-criterion[Q]"), POSITION_NODES);
    if (vorticityId < 0 || qId < 0)
        return 1;

    SMeter meter;
    meter.start();
    ISolution* vorticity = SolutionManager()->getSolution(vorticityId, id, zone, -1.0, first, dim);
    const SMeter::SFigures vorticityPart = meter.figures();
    ISolution* qCriterion = SolutionManager()->getSolution(qId, id, zone, -1.0, first, dim);
    meter.stop("gradient");
    if (!vorticity || !qCriterion)
        return 1;
    SMeter::print("vorticity", vorticityPart);
    const qint64 points = qint64(n) * n * n;
    double sum = 0.0;
    for (qint64 p = 0; p < points; p += 997)
        sum += qCriterion->getScalar(p);
    std::printf("\"threads\": %d, \"check\": %.17g, \"kept\": %lld, ", CWorkerThreads::usableCount(), sum,
                GradientFieldCache().getMemoryUsage());
    // Every 997th point's vorticity and Q-criterion, compared with VTK's by
    // the caller.
    std::printf("\"samples\": [");
    for (qint64 p = 0; p < points; p += 997) {
        double w[3];
        vorticity->getVec(p, w);
        std::printf("%s%.17g, %.17g, %.17g, %.17g", p == 0 ? "" : ", ", w[0], w[1], w[2], qCriterion->getScalar(p));
    }
    std::printf("]");
    vorticity->Dispose();
    qCriterion->Dispose();
    for (ISolution* solution : held)
        solution->Dispose();
    grid->Dispose();
    GradientFieldCache().clear();
    CTestSimulation::removeAllViews();
    return 0;
}

// The values of the formula q(grad(<Velocity>)) on a Plot3D case, as the
// iso-surface dock computes them when the user picks a vertex variable of
// that formula (made by Create > Vertex Variable) as the ISO variable: the
// variable's range over the block, every value of the formula evaluated
// first. The grid and the Q file's density and momenta are read before the
// timed part (as the open has read them). The values are then checked at
// every point against the program's own "Q-criterion[Q]" (its gradient
// path, streamed), to 1e-9 relative (absolute below magnitude 1), and every
// 997th is printed for the comparison with VTK's Q-criterion.
int formula(const char* gridFile, const char* qFile, int n)
{
    constexpr qint64 view = 1;
    CPlot3DSimulation* simulation =
        openPlot3DBlock(view, QString::fromLocal8Bit(gridFile), QString::fromLocal8Bit(qFile));
    CItem* block = simulation ? simulation->getItemList(0).value(0) : nullptr;
    if (!block)
        return 1;
    const qint64 id = simulation->getId();
    const qint64 zone = block->getItemId();
    const IVector3D dim(n, n, n), first(1, 1, 1);
    IGrid* grid = GridManager()->getGrid(id, zone, -1, -1.0);
    if (!grid)
        return 1;
    grid->getP(qint64(0));
    const QVector<ISolution*> held = readAndHold(id, zone, n, {"R", "RU", "RV", "RW"});
    if (held.isEmpty())
        return 1;
    const long long velocityId = VariableManager()->searchVariable(id, QStringLiteral("Velocity"), POSITION_NODES);
    const long long qId = VariableManager()->searchVariable(id, QStringLiteral("Q-criterion[Q]"), POSITION_NODES);
    if (velocityId < 0 || qId < 0)
        return 1;
    // As the expression dialog stores a new vertex variable.
    auto* variable = new CExpressionVariable(id, true);
    variable->setName(QStringLiteral("Qgrad"));
    variable->m_CandidateIdList = {velocityId};
    if (!variable->setFormula(QStringLiteral("q(grad(<Velocity>))"), false, false) || !variable->getIsValid())
        return 1;

    SMeter meter;
    meter.start();
    const QPointF range = variable->getRange(view, id, -1);
    meter.stop("formula");

    // The formula's values, evaluated again outside the timed part, and the
    // Q-criterion's.
    ISolution* values = SolutionManager()->getSolution(variable->getId(), id, zone, -1.0, first, dim);
    auto* computed = dynamic_cast<CSolutionVariable*>(values);
    ISolution* qCriterion = SolutionManager()->getSolution(qId, id, zone, -1.0, first, dim);
    if (!computed || !qCriterion || !computed->evaluateAll())
        return 1;
    double worst = 0.0, low = DBL_MAX, high = -DBL_MAX;
    qint64 off = 0;
    for (qint64 k = 1; k <= n; ++k)
        for (qint64 j = 1; j <= n; ++j)
            for (qint64 i = 1; i <= n; ++i) {
                const double ours = computed->getScalar(i, j, k);
                const double theirs = qCriterion->getScalar((k - 1) * n * n + (j - 1) * n + (i - 1));
                const double error = std::fabs(ours - theirs) / std::max(1.0, std::fabs(theirs));
                worst = std::max(worst, error);
                off += error > 1e-9 ? 1 : 0;
                low = std::min(low, theirs);
                high = std::max(high, theirs);
            }
    std::printf("\"threads\": %d, \"range\": [%.17g, %.17g], \"q_range\": [%.17g, %.17g], \"worst\": %.3g, "
                "\"off\": %lld, ",
                CWorkerThreads::usableCount(), range.x(), range.y(), low, high, worst, off);
    std::printf("\"samples\": [");
    const qint64 points = qint64(n) * n * n;
    for (qint64 p = 0; p < points; p += 997)
        std::printf("%s%.17g", p == 0 ? "" : ", ", computed->getScalar(p % n + 1, p / n % n + 1, p / (qint64(n) * n) + 1));
    std::printf("]");
    const auto close = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); };
    const bool agree = off == 0 && close(range.x(), low) && close(range.y(), high);
    computed->Dispose();
    qCriterion->Dispose();
    for (ISolution* solution : held)
        solution->Dispose();
    grid->Dispose();
    GradientFieldCache().clear();
    CTestSimulation::removeAllViews();
    if (!agree)
        std::fprintf(stderr, "orvel_steps formula: %lld values differ from Q-criterion[Q] beyond 1e-9 (worst %.3g)\n",
                     off, worst);
    return agree ? 0 : 1;
}

// The points of POINTS_FILE located among the cells of the curved block by
// the Plot3D document's zone hit test, the one the streamline dock and
// tracer ask: the first over the whole block builds the block's hit tree
// (timed as the build), then each point's, one after another (the
// program's hit tests take one lock, the tracers' threads included). The
// grid is read before the timed part.
int locate(int n, const char* pointFile)
{
    QFile file(QString::fromLocal8Bit(pointFile));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    const qint64 count = bytes.size() / qint64(sizeof(DVector3D));
    const DVector3D* points = reinterpret_cast<const DVector3D*>(bytes.constData());
    constexpr qint64 view = 1;
    QTemporaryDir dir;
    const QString gridPath = dir.filePath(QStringLiteral("block.xyz"));
    const QString qPath = dir.filePath(QStringLiteral("block.q"));
    double centre[3];
    if (!curvedblock::writeGrid(n, gridPath, centre) || !curvedblock::writeQ(n, qPath))
        return 1;
    CPlot3DSimulation* simulation = openPlot3DBlock(view, gridPath, qPath);
    CItem* block = simulation ? simulation->getItemList(0).value(0) : nullptr;
    IGrid* grid = block ? GridManager()->getGrid(simulation->getId(), block->getItemId(), -1, -1.0) : nullptr;
    if (!grid)
        return 1;
    grid->getP(qint64(0));
    SMeter meter;
    const std::map<long, double> beforeBuild = threadSeconds();
    meter.start();
    qint64 cell = -1;
    simulation->zoneHitTest(0, points[0].x, points[0].y, points[0].z, nullptr, cell, -1.0);
    meter.stop("build");
    const std::map<long, double> beforeSearch = threadSeconds();
    const int buildThreads = threadsThatRan(beforeBuild, beforeSearch);
    meter.start();
    // The cells found, in an array from the large-array allocator as the
    // program's own arrays of millions of values are.
    std::unique_ptr<qint64, void (*)(void*)> cells(CLargeArray::allocate<qint64>(count), CLargeArray::release);
    if (!cells)
        return 1;
    for (qint64 p = 0; p < count; ++p) {
        qint64 found = -1;
        const CItem* zone = simulation->zoneHitTest(0, points[p].x, points[p].y, points[p].z, nullptr, found, -1.0);
        cells.get()[p] = zone ? found : -1;
    }
    meter.stop("search");
    const int searchThreads = threadsThatRan(beforeSearch, threadSeconds());
    // Points found, and the sum of the zero-based cell numbers of the first
    // 2000 (what VTK's side compares): a cell is numbered here by its
    // lowest node.
    long long found = 0, sum = 0;
    for (qint64 p = 0; p < count; ++p) {
        const qint64 c = cells.get()[p];
        if (c < 0)
            continue;
        ++found;
        if (p < 2000) {
            const qint64 i = c % n, j = (c / n) % n, k = c / (qint64(n) * n);
            sum += i + (n - 1) * (j + (n - 1) * k);
        }
    }
    // The threads that ran for each part, measured, and those the process
    // may use.
    std::printf("\"found\": %lld, \"cellsum\": %lld, \"build_threads\": %d, \"search_threads\": %d, \"threads\": %d",
                found, sum, buildThreads, searchThreads, CWorkerThreads::usableCount());
    grid->Dispose();
    CTestSimulation::removeAllViews();
    return 0;
}

// The summed area of a cloud's triangles (three points each).
double cloudArea(const QVector<DVector3D>& points)
{
    double area = 0.0;
    for (int t = 0; t + 2 < points.size(); t += 3)
        area += DVector3D::triangleArea(&points.at(t).x, &points.at(t + 1).x, &points.at(t + 2).x);
    return area;
}

// The iso-surface r = value of the distance r from the middle of the
// curved block's box (vtk_steps.py's iso step), in a process that has not
// cut one before: the first cut builds the solution's lookup blocks.
int iso(int n, double value, int repeats)
{
    auto grid = curvedBlock(n);
    if (!grid)
        return 1;
    const qint64 points = qint64(n) * n * n;
    double centre[3];
    for (int a = 0; a < 3; ++a) {
        const RangePair range = grid->Range(Axis_e(a), true);
        centre[a] = 0.5 * (range.first + range.second);
    }
    CSolutionDoublePrecision r;
    r.setData(QStringLiteral("r"), 0, 0, IVector3D(n, n, n), IVector3D(1, 1, 1));
    if (!r.allocateMemory(points))
        return 1;
    {
        const double* x = grid->getDoubleVec(AXIS_X);
        const double* y = grid->getDoubleVec(AXIS_Y);
        const double* z = grid->getDoubleVec(AXIS_Z);
        double* values = r.getDoubleData();
        for (qint64 p = 0; p < points; ++p) {
            const double dx = x[p] - centre[0], dy = y[p] - centre[1], dz = z[p] - centre[2];
            values[p] = std::sqrt(dx * dx + dy * dy + dz * dz);
        }
    }
    SMeter meter;
    meter.start();
    CISOSurfaceCutter::SCloud first;
    CISOSurfaceCutter::cutStructured(grid.get(), &r, value, false, 0.0, first);
    meter.stop("first");
    std::printf("\"triangles\": %d, \"points\": %d, \"area\": %.15g, ", first.size() / 3, first.size(),
                cloudArea(first.points));
    std::vector<SMeter::SFigures> runs;
    for (int k = 0; k < repeats; ++k) {
        CISOSurfaceCutter::SCloud again;
        meter.start();
        CISOSurfaceCutter::cutStructured(grid.get(), &r, value, false, 0.0, again);
        runs.push_back(meter.figures());
    }
    SMeter::print("repeat", medianFigures(runs));
    std::printf("\"repeats\": %d, \"threads\": %u", repeats, CGrid::usableThreads());
    return 0;
}

// The velocity of bench_streamlines and vtk_steps.py: mostly along x.
double streamVelocity(int axis, double x, double y, double z)
{
    if (axis == 0)
        return 1.0;
    if (axis == 1)
        return 0.2 * std::sin(3.0 * x + z);
    return 0.1 * std::cos(2.0 * y);
}

// SEEDS lines from the seeds on x = 0.05, y = t, z = 0.3 + 0.4 t (t from 0.1
// to 0.9) through the Plot3D document of the block and its Q file (its
// velocity U[Q], V[Q], W[Q], its zone hit test building the block's hit
// tree in the first trace); the files are written and the grid and the Q
// file's values read before the timed part, as VTK's side builds its
// density and momenta in memory before its own (which divides them).
int stream(int n, int seedCount, int repeats)
{
    constexpr qint64 view = 1;
    QTemporaryDir dir;
    double centre[3];
    const QString gridPath = dir.filePath(QStringLiteral("block.xyz"));
    const QString qPath = dir.filePath(QStringLiteral("block.q"));
    if (!curvedblock::writeGrid(n, gridPath, centre)
        || !curvedblock::writeQOf(n, qPath, [](double x, double y, double z, double* uvw) {
               for (int axis = 0; axis < 3; ++axis)
                   uvw[axis] = streamVelocity(axis, x, y, z);
           }))
        return 1;
    CPlot3DSimulation* simulation = openPlot3DBlock(view, gridPath, qPath);
    CItem* block = simulation ? simulation->getItemList(0).value(0) : nullptr;
    if (!block)
        return 1;
    const qint64 id = simulation->getId();
    const qint64 zone = block->getItemId();
    const QVector<ISolution*> held = readAndHold(id, zone, n, {"R", "RU", "RV", "RW", "RE"});
    if (held.isEmpty())
        return 1;
    IGrid* grid = GridManager()->getGrid(id, zone, -1, -1.0);
    if (!grid)
        return 1;
    grid->getP(qint64(0));
    QVector<DVector3D> seeds;
    for (int s = 0; s < seedCount; ++s) {
        const double t = 0.1 + 0.8 * s / std::max(1, seedCount - 1);
        seeds << DVector3D(0.05, t, 0.3 + 0.4 * t);
    }
    SMeter meter;
    meter.start();
    CStreamlineTracer tracer;
    const auto lines = tracer.integrateSeedList(id, view, seeds, 0, {});
    meter.stop("first");
    qint64 linePoints = 0, traced = 0;
    double bounds[6] = {1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
    for (const auto& line : lines) {
        linePoints += line.size();
        traced += line.isEmpty() ? 0 : 1;
        for (const auto& point : line)
            for (int a = 0; a < 3; ++a) {
                bounds[2 * a] = std::min(bounds[2 * a], point.position[a]);
                bounds[2 * a + 1] = std::max(bounds[2 * a + 1], point.position[a]);
            }
    }
    std::printf("\"bounds\": [%.17g, %.17g, %.17g, %.17g, %.17g, %.17g], ", bounds[0], bounds[1], bounds[2],
                bounds[3], bounds[4], bounds[5]);
    std::vector<SMeter::SFigures> runs;
    for (int k = 0; k < repeats; ++k) {
        meter.start();
        const auto again = tracer.integrateSeedList(id, view, seeds, 0, {});
        runs.push_back(meter.figures());
    }
    SMeter::print("repeat", medianFigures(runs));
    std::printf("\"lines\": %lld, \"points\": %lld, \"repeats\": %d, \"threads\": %d", traced, linePoints,
                repeats, QThreadPool::globalInstance()->maxThreadCount());
    // The document goes while the registries it uses are still there.
    for (ISolution* solution : held)
        solution->Dispose();
    grid->Dispose();
    CTestSimulation::removeAllViews();
    return 0;
}

// The plane sweep's frame: the curved block and f read before the timed
// part (VTK's side builds them in memory before its own), a selectable whose
// cut is the block's, and the coordinate surface's intersector.
int sweep(int n, int repeats)
{
    constexpr qint64 view = 1;
    QTemporaryDir dir;
    auto* registry = new CStandInRegistry;
    ISelectableRegistry::install(registry);
    CTestSimulation* simulation = CTestSimulation::createRegistered(view);
    const qint64 id = simulation->getId();
    const qint64 zone = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
    simulation->getItem(zone, -1)->setDimension(IVector3D(n, n, n));
    simulation->getItem(zone, -1)->setGridType(1);
    auto* f = new IVariable(id, true);
    f->setName(QStringLiteral("f"));
    f->setIsUserDefined(false);
    f->setPosition(1);
    const QString gridPath = dir.filePath(QStringLiteral("block.xyz"));
    const QString fPath = dir.filePath(QStringLiteral("block.f"));
    double centre[3];
    if (!curvedblock::writeGrid(n, gridPath, centre)
        || !curvedblock::writeField(n, fPath, [](double x, double y, double z) { return x + 2.0 * y + 3.0 * z; }))
        return 1;
    const IVector3D dim(n, n, n);
    GridManager()->addGrid(id, zone, 0, gridPath, 0, -1.0, dim, IVector3D(1, 1, 1));
    SolutionManager()->addSolution(id, zone, f->getId(), fPath, 0, 0, -1.0, dim, IVector3D(1, 1, 1), false);
    ISolution* held = SolutionManager()->getSolution(f->getId(), id, zone, -1.0, IVector3D(1, 1, 1), dim);
    IGrid* grid = GridManager()->getGrid(id, zone, -1, -1.0);
    if (!held || !grid)
        return 1;
    held->getScalar(0LL);
    grid->getP(qint64(0));
    CCutSelectable* block = addStandIn<CCutSelectable>(registry, id, view, zone);
    block->setIsMainSelectable(true);
    const DVector3D normal = DVector3D(0.3, 0.5, 0.81).normalized();
    // The plane through the middle of the block's box, as VTK's side takes it.
    double middle[3];
    for (int a = 0; a < 3; ++a) {
        const RangePair range = grid->Range(Axis_e(a), true);
        middle[a] = 0.5 * (range.first + range.second);
    }
    const double offset = normal.x * middle[0] + normal.y * middle[1] + normal.z * middle[2];
    SMeter meter;
    meter.start();
    CPlaneIntersector intersector(id, view, -1);
    intersector.addExaminedId(block->getId());
    intersector.setPlane(normal, offset);
    const SScalarIntegral first = intersector.integrateScalar(f->getId(), -1, -1, -1, -1.0);
    meter.stop("first");
    std::printf("\"area\": %.15g, \"integral\": %.15g, ", first.area, first.integral.length());
    std::vector<SMeter::SFigures> runs;
    for (int r = 0; r < repeats; ++r) {
        meter.start();
        intersector.setPlane(normal, offset + (r % 2 == 0 ? 0.001 : 0.0));
        intersector.integrateScalar(f->getId(), -1, -1, -1, -1.0);
        runs.push_back(meter.figures());
    }
    SMeter::print("repeat", medianFigures(runs));
    std::printf("\"repeats\": %d, \"threads\": %u", repeats, CGrid::usableThreads());
    held->Dispose();
    grid->Dispose();
    ISelectableRegistry::install(nullptr);
    delete registry;
    SolutionManager()->removeSolution(id, -1, -1);
    CTestSimulation::removeAllViews();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Gradient and location passes fan out from the application's thread.
    QCoreApplication app(argc, argv);
    // As the program's start-up does: Qt's pool on the CPUs the process may
    // use, and the heap's first megabytes in huge pages.
    CWorkerThreads::fitGlobalPool();
    CHeapPolicy::reserveHugePages();
    installDataServices();
    if (argc < 3) {
        std::fprintf(stderr, "usage: orvel_steps grid|gridq|floor|cut|gradient|formula|locate|iso|stream|sweep ...\n");
        return 2;
    }
    const char* step = argv[1];
    int rc = 2;
    std::printf("{");
    if (!std::strcmp(step, "grid") && argc == 4)
        rc = readGrid(argv[2], std::atoi(argv[3]), nullptr);
    else if (!std::strcmp(step, "gridq") && argc == 5)
        rc = readGrid(argv[2], std::atoi(argv[4]), argv[3]);
    else if (!std::strcmp(step, "floor"))
        rc = readFloor(argc - 2, argv + 2);
    else if (!std::strcmp(step, "cut"))
        rc = cut(std::atoi(argv[2]), argc > 3 ? std::atoi(argv[3]) : 5);
    else if (!std::strcmp(step, "gradient") && argc == 5)
        rc = gradient(argv[2], argv[3], std::atoi(argv[4]));
    else if (!std::strcmp(step, "formula") && argc == 5)
        rc = formula(argv[2], argv[3], std::atoi(argv[4]));
    else if (!std::strcmp(step, "locate") && argc == 4)
        rc = locate(std::atoi(argv[2]), argv[3]);
    else if (!std::strcmp(step, "stream") && argc >= 4)
        rc = stream(std::atoi(argv[2]), std::atoi(argv[3]), argc > 4 ? std::atoi(argv[4]) : 5);
    else if (!std::strcmp(step, "sweep"))
        rc = sweep(std::atoi(argv[2]), argc > 3 ? std::atoi(argv[3]) : 5);
    else if (!std::strcmp(step, "iso") && argc >= 4)
        rc = iso(std::atoi(argv[2]), std::atof(argv[3]), argc > 4 ? std::atoi(argv[4]) : 5);
    std::printf("}\n");
    if (rc != 0)
        std::fprintf(stderr, "orvel_steps: %s failed\n", step);
    return rc;
}
