// Cropping by board: a queue of pieces by descending cell count, boards that
// take pieces until they reach their share, at most one cut per board.
#include "modules/nubra/inputfile/boardcropping.h"

#include <algorithm>
#include <functional>

namespace {

struct SQueuedPiece
{
    int zone = 0;
    IVector3D start;
    IVector3D end;
    IVector3D limits;
    qint64 cells = 0;
};

// Before the first queued piece whose count is not larger: equal counts keep
// the newest first.
void enqueuePiece(QVector<SQueuedPiece>& queue, const SQueuedPiece& piece)
{
    auto at = std::find_if(queue.begin(), queue.end(), [&](const SQueuedPiece& p) { return p.cells <= piece.cells; });
    queue.insert(at, piece);
}

// The direction to cut the piece along so that the excess goes back to the
// queue, or -1 when none may be cut.
int pieceCutDirection(const SQueuedPiece& piece, qint64 excess)
{
    IVector3D e;
    IVector3D c;
    for (int d = 0; d < 3; ++d) {
        e[d] = piece.end[d] - piece.start[d] + 1;
        c[d] = piece.end[d] - piece.start[d];
        if (c[d] == 0)
            c[d] = 1;
    }
    bool allowed[3];
    for (int d = 0; d < 3; ++d) {
        const qint64 area = c[(d + 1) % 3] * c[(d + 2) % 3];
        const qint64 q = excess / area;
        const qint64 room = std::min<qint64>(e[d] - q, q);
        // A cut keeps at least one cell layer on either side whatever the
        // stored limit: a limit below 2 nodes would leave a piece without cells.
        allowed[d] = room >= std::max<qint64>(piece.limits[d], 2);
    }
    int first = -1;
    if (allowed[0] && e.y < e.x)
        first = 0;
    else if (allowed[1])
        first = 1;
    else if (allowed[0])
        first = 0;
    if ((first == -1 || e[first] <= e.z) && allowed[2])
        return 2;
    return first;
}

} // namespace

qint64 boardPieceCellCount(const IVector3D& start, const IVector3D& end)
{
    qint64 cells = 1;
    for (int d = 0; d < 3; ++d) {
        const qint64 extent = end[d] - start[d];
        cells *= extent == 0 ? 1 : extent;
    }
    return cells;
}

QVector<SBoardCropPieces> cropZonesByBoard(const QVector<SBoardCropZone>& zones, qint64 boardCount, qint64 share)
{
    QVector<SBoardCropPieces> result(zones.size());
    if (boardCount < 2 || zones.isEmpty())
        return result;
    QVector<SQueuedPiece> queue;
    queue.reserve(zones.size() + int(std::min<qint64>(boardCount, 1 << 20)));
    for (int z = 0; z < zones.size(); ++z)
        enqueuePiece(queue, {z, IVector3D(1, 1, 1), zones.at(z).dimensions, zones.at(z).limits, zones.at(z).cellCount});

    QVector<QVector<SQueuedPiece>> boards(static_cast<int>(boardCount));
    QVector<qint64> totals(int(boardCount), 0);
    qint64 carry = 0;
    for (int b = 0; b < boardCount; ++b) {
        QVector<SQueuedPiece>& board = boards[b];
        qint64 sum = 0;
        bool reached = false;
        while (share > 0 && !queue.isEmpty()) {
            board.append(queue.takeFirst());
            sum += board.last().cells;
            if (sum >= share) {
                reached = true;
                break;
            }
        }
        if (reached) {
            const qint64 excess = sum - share + carry;
            for (SQueuedPiece& piece : board) {
                const int a = pieceCutDirection(piece, excess);
                if (a < 0)
                    continue;
                const int a1 = (a + 1) % 3;
                const int a2 = (a + 2) % 3;
                const qint64 area = std::max<qint64>(piece.end[a1] - piece.start[a1], 1) *
                                    std::max<qint64>(piece.end[a2] - piece.start[a2], 1);
                const qint64 q = excess / area;
                const qint64 cut = piece.start[a] + q;
                SQueuedPiece lower = piece;
                lower.end[a] = cut;
                lower.cells = area * q;
                enqueuePiece(queue, lower);
                piece.start[a] = cut;
                break;
            }
        }
        qint64 total = 0;
        for (const SQueuedPiece& piece : qAsConst(board))
            total += boardPieceCellCount(piece.start, piece.end);
        totals[b] = total;
        carry += total - share;
    }
    // What the boards left goes, in queue order, to the board with the
    // smallest total (the lowest number among equals).
    if (share > 0) {
        for (const SQueuedPiece& piece : qAsConst(queue)) {
            const int b = int(std::min_element(totals.begin(), totals.end()) - totals.begin());
            boards[b].append(piece);
            totals[b] += boardPieceCellCount(piece.start, piece.end);
        }
    }
    // Per zone: boards in order, each board's pieces from the last taken.
    for (int b = 0; b < boardCount; ++b) {
        const QVector<SQueuedPiece>& board = boards.at(b);
        for (int p = board.size() - 1; p >= 0; --p) {
            const SQueuedPiece& piece = board.at(p);
            SBoardCropPieces& pieces = result[piece.zone];
            pieces.starts.append(piece.start);
            pieces.ends.append(piece.end);
            pieces.boards.append(b);
        }
    }
    return result;
}

QVector<qint64> distributeBoardLoads(QVector<qint64> loads, QVector<qint64> unassigned)
{
    const int boardCount = loads.size();
    if (boardCount == 0)
        return loads;
    std::sort(unassigned.begin(), unassigned.end(), std::greater<qint64>());
    const int first = std::min(unassigned.size(), boardCount);
    for (int i = 0; i < first; ++i)
        loads[i] += unassigned.at(i);
    int m = boardCount - 1;
    for (int i = first; i < unassigned.size(); ++i) {
        loads[m] += unassigned.at(i);
        const int lower = m == 0 ? std::min(1, boardCount - 1) : m - 1;
        if (loads.at(m) > loads.at(lower))
            m = m == 0 ? boardCount - 1 : m - 1;
    }
    return loads;
}
