// CSaveRevolveGridTask: Plot3D export of planar blocks revolved about an axis.
#include "io/saverevolvegridtask.h"

#include "io/gridio.h"
#include "io/internal/plot3dgridwriter.h"
#include "model/grid.h"


// The grids are kept as bare pointers and used when the work runs, so they must outlive the task.
CSaveRevolveGridTask::CSaveRevolveGridTask(CTaskCreator* creator, QString path, FileType_e type,
                                           QVector<IGrid*> grids, Axis_e axis, long long steps)
    : CTask(creator), m_path(std::move(path)), m_type(type), m_grids(std::move(grids)), m_axis(axis), m_steps(steps)
{
}

void CSaveRevolveGridTask::Start()
{
    startWork([this] { return SaveGrids(); }, true);
}

void CSaveRevolveGridTask::EnableProgressDialog()
{
    CTask::EnableProgressDialog();
    setLabelText(QStringLiteral("Saving grids"));
}

void CSaveRevolveGridTask::Abort()
{
    setAborted(true);
}

// Checks every block before the file is opened, so a refusal for sizes touches nothing on disk.
// Blocks are then built, written and released one at a time, so this loop holds the revolved
// coordinates of one block at most.
TaskStatus_e CSaveRevolveGridTask::SaveGrids()
{
    const Precision_e precision = CGridIO::Precision(m_type);
    const bool fileDouble = precision == PRECISION_DOUBLE;
    const bool unformatted = CGridIO::isUnformatted(m_type);
    const long long realSize = fileDouble ? 8 : 4;
    const long long n = m_grids.size();
    if (m_steps < 4 || m_steps % 4 != 0 || m_axis < AXIS_X || m_axis > AXIS_Z)
        return TASK_FAILED;
    // The header record holds three four-byte sizes per block, 12 bytes each, and its length must
    // fit the record marker.
    if (!CPlot3DGridWriter::fitsInt32(n) || (unformatted && !CPlot3DGridWriter::fitsInt32(n * 12)))
        return TASK_FAILED;

    // Each block needs exactly one single-point direction, which becomes
    // steps + 1 layers; the revolved sizes and records must fit the format.
    QVector<IVector3D> revolved;
    QVector<long long> counts;
    for (IGrid* grid : m_grids) {
        if (!grid || grid->getOffset() != IVector3D(1, 1, 1))
            return TASK_FAILED;
        const IVector3D d = grid->getDimension();
        IVector3D r = d;
        int single = 0;
        long long count = 1;
        for (int a = 0; a < 3; ++a) {
            if (d[a] < 1)
                return TASK_FAILED;
            // With 72 steps a 41 x 1 x 21 block becomes 41 x 73 x 21, or 62853 points; in single
            // precision its record takes 62853 * 3 * 4 = 754236 bytes.
            if (d[a] == 1) {
                ++single;
                r[a] = m_steps + 1;
            }
            if (!CPlot3DGridWriter::fitsInt32(r[a]) || __builtin_mul_overflow(count, r[a], &count))
                return TASK_FAILED;
        }
        long long record = 0;
        // A block with no single-point direction is a volume, and one with two or three is a line
        // or a point; neither is a plane to revolve.
        if (single != 1 || __builtin_mul_overflow(count, 3 * realSize, &record)
            || (unformatted && !CPlot3DGridWriter::fitsInt32(record)))
            return TASK_FAILED;
        revolved.append(r);
        counts.append(count);
    }

    CCheckedSave file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return TASK_FAILED;
    CPlot3DGridWriter writer(&file, fileDouble);
    writer.writeHeader(revolved, unformatted);

    for (int g = 0; g < n && writer.ok(); ++g) {
        // An abort is noticed only between blocks; a block already started is written to its end.
        if (isAborted())
            break;
        IGrid* grid = m_grids[g];
        // Built in the file's precision, because the loop below fetches the array of that
        // precision only.
        if (!grid->GenerateRevolveVec(m_axis, m_steps, precision)) {
            grid->clearExtraVec();
            file.cancel();
            return TASK_OUT_OF_MEMORY;
        }
        // The same byte count stands before and after the record, which holds all X, then all Y,
        // then all Z.
        const long long marker = counts[g] * realSize * 3;
        if (unformatted)
            writer.writeInt(marker);
        for (int a = 0; a < 3; ++a) {
            if (fileDouble)
                writer.writeReals(grid->getRevolveDoubleVec(Axis_e(a)), counts[g]);
            else
                writer.writeReals(grid->getRevolveFloatVec(Axis_e(a)), counts[g]);
        }
        if (unformatted)
            writer.writeInt(marker);
        grid->clearExtraVec();
    }
    // The abort state is read again here, so an abort during the last block still counts.
    return finishGridFile(file, writer, isAborted(), nullptr);
}
