// CSolutionMask: creation of the storage solution and forwarding to it.
#include "model/solutionmask.h"

#include "model/solutionbytedoubleprecision.h"
#include "model/solutionbytesingleprecision.h"
#include "model/solutionioservice.h"

// Puts off the choice of a storage class until Initialize(), which asks the solution I/O service
// for the file's type and precision and builds the matching object from the file name, indices,
// dimension and offset held by the mask. From then on the accessors pass their calls to that
// object. Before that they answer with fixed neutral values and drop whatever they are given. The
// object belongs to the mask and lives until the mask's destructor runs.
CSolutionMask::CSolutionMask() = default;

CSolutionMask::~CSolutionMask()
{
    // Callers that got this object from getActualSolution() lose it here, so the mask must outlive
    // their use of it. Deleting null is harmless when Initialize() did not run.
    delete m_pSolution;
}

void CSolutionMask::Initialize()
{
    // A repeated call returns here. Without the check a second storage object would replace the
    // first, leaking it and leaving earlier callers with a different object.
    if (getIsInitialized())
        return;
    ISolutionIOService* reader = solutionIOService();
    // With no service installed the block still gets storage: the type falls back to FILETYPE_NONE
    // and the precision to single.
    const FileType_e type = reader ? reader->getFileType(m_fileName) : FILETYPE_NONE;
    m_precision = reader ? reader->Precision(type) : PRECISION_SINGLE;
    if (m_precision == PRECISION_DOUBLE)
        m_pSolution = m_isByte ? new CSolutionByteDoublePrecision : new CSolutionDoublePrecision;
    else
        m_pSolution = m_isByte ? new CSolutionByteSinglePrecision : new CSolutionSinglePrecision;
    m_pSolution->setData(m_fileName, m_fileIndex, m_solutionIndex, m_dimension, m_offset);
    // getActualSolution() hands out the storage object in place of the mask, so it has to carry
    // the mask's solution id.
    m_pSolution->setSolutionId(m_solutionId);
    m_pending = false;
}

bool CSolutionMask::getIsInitialized()
{
    return m_pSolution || !m_pending;
}

// The result changes with Initialize(): the mask itself before, the storage object after. A
// pointer fetched early still works, because the mask forwards.
ISolution* CSolutionMask::getActualSolution()
{
    return m_pSolution ? static_cast<ISolution*>(m_pSolution) : this;
}

long long CSolutionMask::getMemoryItemId() const
{
    return getInnerMemoryItemId();
}

long long CSolutionMask::getInnerMemoryItemId() const
{
    // -1 stands for no memory item, as long as there is no storage object to ask.
    return m_pSolution ? m_pSolution->getMemoryItemId() : -1;
}

// Expands to two statements that form a whole method body, so nothing may follow it there. Void
// methods pass void() as the fallback, which makes the early return legal in them.
#define FORWARD(call, fallback) \
    if (!m_pSolution)            \
        return fallback;         \
    return m_pSolution->call

double CSolutionMask::getScalar(const long long& index) { FORWARD(getScalar(index), 0.0); }
// Before initialisation the output array is left untouched, so the caller must not rely on it
// being zeroed.
void CSolutionMask::getVec(const long long& index, double* out) { FORWARD(getVec(index, out), void()); }
DVector3D CSolutionMask::getVec(const long long& index) { FORWARD(getVec(index), DVector3D()); }
void CSolutionMask::copyData(int* values, long long count) { FORWARD(copyData(values, count), void()); }
float* CSolutionMask::getFloatData() { FORWARD(getFloatData(), nullptr); }
double* CSolutionMask::getDoubleData() { FORWARD(getDoubleData(), nullptr); }
void CSolutionMask::clearExtraData() { FORWARD(clearExtraData(), void()); }
QPair<double, double> CSolutionMask::getRange(Axis_e axis, bool compute)
{
    FORWARD(getRange(axis, compute), qMakePair(0.0, 1.0));
}
// A range set before Initialize() is dropped, not kept for the storage object; setDimension()
// behaves the same way.
void CSolutionMask::setRange(Axis_e axis, double min, double max) { FORWARD(setRange(axis, min, max), void()); }
bool CSolutionMask::allocateMemory(long long count) { FORWARD(allocateMemory(count), false); }
IVector3D CSolutionMask::getDimension() const { FORWARD(getDimension(), IVector3D(0, 0, 0)); }
void CSolutionMask::setDimension(const IVector3D& dimension) { FORWARD(setDimension(dimension), void()); }
IVector3D CSolutionMask::getOffset() const { FORWARD(getOffset(), IVector3D(0, 0, 0)); }
bool CSolutionMask::getHasIJKExtent() const { FORWARD(getHasIJKExtent(), true); }
IVector3D CSolutionMask::getFirstIJK() const { FORWARD(getFirstIJK(), IVector3D(1, 1, 1)); }
IVector3D CSolutionMask::getLastIJK() const { FORWARD(getLastIJK(), IVector3D(1, 1, 1)); }
bool CSolutionMask::getIsInsideRange(long long i, long long j, long long k) const
{
    FORWARD(getIsInsideRange(i, j, k), false);
}
bool CSolutionMask::getIsValid(long long i, long long j, long long k) const { FORWARD(getIsValid(i, j, k), false); }
void CSolutionMask::getVec(long long i, long long j, long long k, double* out) { FORWARD(getVec(i, j, k, out), void()); }
void CSolutionMask::getVec(const IVector3D& ijk, double* out) { FORWARD(getVec(ijk, out), void()); }
void CSolutionMask::getVec(const long long* ijk, double* out) { FORWARD(getVec(ijk, out), void()); }
DVector3D CSolutionMask::getVec(long long i, long long j, long long k) { FORWARD(getVec(i, j, k), DVector3D()); }
DVector3D CSolutionMask::getVec(const IVector3D& ijk) { FORWARD(getVec(ijk), DVector3D()); }
DVector3D CSolutionMask::getVec(const long long* ijk) { FORWARD(getVec(ijk), DVector3D()); }
double CSolutionMask::getScalar(long long i, long long j, long long k) { FORWARD(getScalar(i, j, k), 0.0); }
double CSolutionMask::getScalar(const IVector3D& ijk) { FORWARD(getScalar(ijk), 0.0); }
double CSolutionMask::getScalar(const long long* ijk) { FORWARD(getScalar(ijk), 0.0); }
long long CSolutionMask::getByteScalar(const long long* ijk) { FORWARD(getByteScalar(ijk), 0); }
// Returns 0 and adds nothing to the list while there is no storage object.
long long CSolutionMask::getIJKInRangeList(const QVector<QPointF>& ranges, QVector<IVector3D>& out)
{
    FORWARD(getIJKInRangeList(ranges, out), 0);
}
IVector3D CSolutionMask::getMinIJK(Axis_e axis) { FORWARD(getMinIJK(axis), IVector3D(1, 1, 1)); }
IVector3D CSolutionMask::getMaxIJK(Axis_e axis) { FORWARD(getMaxIJK(axis), IVector3D(1, 1, 1)); }
void CSolutionMask::calculateMinMax() { FORWARD(calculateMinMax(), void()); }

#undef FORWARD

QVector<IStructredSolution*> CSolutionMask::getParentSolutionList()
{
    if (!m_pSolution)
        return {};
    return {m_pSolution};
}
