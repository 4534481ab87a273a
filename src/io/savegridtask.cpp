// CSaveGridTask: Plot3D export of grid blocks and IJK ranges.
#include "io/savegridtask.h"

#include "core/filerefusal.h"
#include "io/gridio.h"
#include "io/internal/plot3dgridwriter.h"
#include "model/grid.h"


#include <vector>

namespace {

// Checks the range and byte count of every block, then writes a header of block sizes followed by
// the three coordinates of each block in turn. A block exported in full is written from the grid's
// own arrays where it offers them, and point by point through a buffer otherwise. Start hands this
// work to the base task while StartNow calls it directly, and both go through SaveGrids.
struct SBlockPlan
{
    // Both ends are inclusive and count from the grid's offset, not from zero.
    IVector3D first;
    IVector3D last;
    IVector3D size;
    long long points = 0;
};

// Writes one coordinate of a whole block from the grid's own arrays; false
// when the grid offers none (the caller then reads points).
bool writeWholeAxis(CPlot3DGridWriter& writer, IGrid* grid, Axis_e axis, long long points)
{
    // The array is fetched in the grid's precision, which may differ from the file's; the writer
    // is given the latter when it is built.
    if (grid->getPrecision() == PRECISION_DOUBLE) {
        const double* values = grid->getDoubleVec(axis);
        if (!values)
            return false;
        writer.writeReals(values, points);
    } else {
        const float* values = grid->getFloatVec(axis);
        if (!values)
            return false;
        writer.writeReals(values, points);
    }
    return true;
}

void writeRangeAxis(CPlot3DGridWriter& writer, IGrid* grid, Axis_e axis, const SBlockPlan& plan,
                    std::vector<double>& buffer)
{
    // The caller passes the same buffer for each axis and block, so its memory is reused. Values
    // go in with i running fastest, then j, then k.
    buffer.resize(size_t(plan.points));
    size_t p = 0;
    for (long long k = plan.first.z; k <= plan.last.z; ++k)
        for (long long j = plan.first.y; j <= plan.last.y; ++j)
            for (long long i = plan.first.x; i <= plan.last.x; ++i)
                buffer[p++] = grid->getP(i, j, k)[axis];
    writer.writeReals(buffer.data(), plan.points);
}

} // namespace

CSaveGridTask::CSaveGridTask(CTaskCreator* creator, QString path, FileType_e type, QVector<IGrid*> grids,
                             QVector<IVector3D> firstIJK, QVector<IVector3D> lastIJK)
    : CTask(creator),
      m_path(std::move(path)),
      m_type(type),
      m_grids(std::move(grids)),
      m_firstIJK(std::move(firstIJK)),
      m_lastIJK(std::move(lastIJK))
{
}

void CSaveGridTask::Start()
{
    setWaitForFinished(true);
    startWork([this] { return SaveGrids(); }, true);
}

TaskStatus_e CSaveGridTask::StartNow()
{
    return SaveGrids();
}

void CSaveGridTask::EnableProgressDialog()
{
    CTask::EnableProgressDialog();
    setLabelText(QStringLiteral("Saving grids"));
}

void CSaveGridTask::Abort()
{
    // Only sets a flag: SaveGrids looks at it before each block and once more at the end.
    setAborted(true);
}

TaskStatus_e CSaveGridTask::SaveGrids()
{
    const bool fileDouble = CGridIO::Precision(m_type) == PRECISION_DOUBLE;
    const bool unformatted = CGridIO::isUnformatted(m_type);
    const long long realSize = fileDouble ? 8 : 4;
    const long long n = m_grids.size();

    // Every size and record length must fit its 4-byte field before anything
    // is written.
    if (!CPlot3DGridWriter::fitsInt32(n) || (unformatted && !CPlot3DGridWriter::fitsInt32(n * 12)))
        return TASK_FAILED;
    QVector<SBlockPlan> plans;
    for (int g = 0; g < n; ++g) {
        IGrid* grid = m_grids[g];
        if (!grid)
            return TASK_FAILED;
        const IVector3D own = grid->getOffset();
        // An offset of 1 and a dimension of 5 give a last index of 5.
        const IVector3D ownLast = own + grid->getDimension() - IVector3D(1, 1, 1);
        SBlockPlan plan;
        // A block with no entry in a range list takes its own first or last index.
        plan.first = g < m_firstIJK.size() ? m_firstIJK[g] : own;
        plan.last = g < m_lastIJK.size() ? m_lastIJK[g] : ownLast;
        plan.size = plan.last - plan.first + IVector3D(1, 1, 1);
        plan.points = 1;
        for (int a = 0; a < 3; ++a) {
            if (plan.first[a] < own[a] || plan.last[a] > ownLast[a] || plan.size[a] < 1
                || !CPlot3DGridWriter::fitsInt32(plan.size[a])
                || __builtin_mul_overflow(plan.points, plan.size[a], &plan.points))
                return TASK_FAILED;
        }
        // One record holds all three coordinates: 1000 points in single precision take 1000 * 3 *
        // 4 = 12000 bytes. Passing here also keeps the unchecked marker product below from
        // overflowing.
        long long record = 0;
        if (__builtin_mul_overflow(plan.points, 3 * realSize, &record)
            || (unformatted && !CPlot3DGridWriter::fitsInt32(record)))
            return TASK_FAILED;
        plans.append(plan);
    }

    // Opened only once every block has passed, so a refused range returns before any output exists
    // to undo.
    CCheckedSave file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_failure = file.reason();
        return TASK_FAILED;
    }
    CPlot3DGridWriter writer(&file, fileDouble);
    QVector<IVector3D> sizes;
    for (const SBlockPlan& plan : plans)
        sizes.append(plan.size);
    writer.writeHeader(sizes, unformatted);

    std::vector<double> buffer;
    for (int g = 0; g < n && writer.ok(); ++g) {
        if (isAborted()) {
            file.cancel();
            return TASK_ABORTED;
        }
        IGrid* grid = m_grids[g];
        const SBlockPlan& plan = plans[g];
        const long long marker = plan.points * realSize * 3;
        if (unformatted)
            writer.writeInt(marker);
        // Comparing sizes is enough: the range was checked to lie inside the block, so an equal
        // size means the same range.
        const bool whole = plan.size == grid->getDimension();
        if (whole)
            grid->getP(plan.first);  // loads the block when it is not in memory
        for (int a = 0; a < 3; ++a) {
            if (!whole || !writeWholeAxis(writer, grid, Axis_e(a), plan.points))
                writeRangeAxis(writer, grid, Axis_e(a), plan, buffer);
        }
        if (unformatted)
            writer.writeInt(marker);
        grid->clearExtraVec();
    }
    // Also reached when a failed write ended the loop early, so the writer's state is passed on
    // along with the abort flag.
    return finishGridFile(file, writer, isAborted(), &m_failure);
}
