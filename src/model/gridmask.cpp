// CGridMask: storage creation on first use and forwarding to the storage.
#include "model/gridmask.h"

#include "model/gridcgns.h"
#include "model/griddoubleprecision.h"
#include "model/gridioservice.h"
#include "model/gridsingleprecision.h"
#include "model/gridstarcdascii.h"

// Nearly every call is passed to one storage grid, which initializeGrid() creates at most once
// from the detected file type and precision. While m_pStorage is null, the methods return neutral
// answers such as 0, false, null or the proxy's own lists, so a caller must run initializeGrid()
// before it trusts a count or a point. m_bInitializationOpen turns false when no storage class
// fits, which ends further attempts.
CGridMask::CGridMask() = default;

CGridMask::~CGridMask()
{
    delete m_pStorage;
}

// Repeated calls return at once, both after storage was created and after an attempt that found no
// class for the file.
void CGridMask::initializeGrid()
{
    if (m_pStorage || !m_bInitializationOpen)
        return;
    IGridIOService* reader = gridIOService();
    // Without a reader service the type is FILETYPE_NONE and the precision single: a structured
    // grid then still gets single-precision storage, while an unstructured one gets none.
    const FileType_e type =
        reader ? reader->getFileType(m_fileName, m_bStructured, !m_bStructured) : FILETYPE_NONE;
    m_precision = reader ? reader->Precision(type) : PRECISION_SINGLE;
    if (m_bStructured) {
        if (m_precision == PRECISION_DOUBLE)
            m_pStorage = new CGridDoublePrecision();
        else
            m_pStorage = new CGridSinglePrecision();
    } else if (type == FILETYPE_CGNS_UNSTRUCTURED) {
        m_pStorage = new CGridCGNS();
    } else if (type == FILETYPE_STARCD_ASCII) {
        m_pStorage = new CGridStarCDASCII();
    } else {
        // Closing the attempt keeps later calls from detecting the type of the same file again.
        m_bInitializationOpen = false;
        return;
    }
    // The storage receives the description and id as they stand at this moment, so both must be
    // set on the proxy before initialization.
    m_pStorage->setData(m_fileName, m_blockIndex, m_dimension, m_offset, m_bStructured);
    m_pStorage->setId(m_id);
}

bool CGridMask::isInitialized() const
{
    // True means that the attempt is over, not that storage exists; an unstructured file of
    // another type also ends up here with a null m_pStorage.
    return m_pStorage || !m_bInitializationOpen;
}

IGrid* CGridMask::getConcreteGrid()
{
    return m_pStorage ? m_pStorage->getConcreteGrid() : this;
}

qint64 CGridMask::getMemoryItemId() const
{
    return m_pStorage ? m_pStorage->getMemoryItemId() : -1;
}

QVector<IGrid*> CGridMask::getUsedGrids()
{
    return m_pStorage ? QVector<IGrid*>{m_pStorage} : QVector<IGrid*>();
}

// The result is a reference to a different list once storage exists, so one obtained before
// initializeGrid() does not show the storage's names.
QStringList& CGridMask::getBCNameList(bool load)
{
    return m_pStorage ? m_pStorage->getBCNameList(load) : m_bcNameList;
}

BCPolygonList& CGridMask::getBCPolygonList(bool load)
{
    return m_pStorage ? m_pStorage->getBCPolygonList(load) : m_bcPolygonList;
}

void CGridMask::Dispose()
{
    if (m_pStorage)
        m_pStorage->Dispose();
}

bool CGridMask::allocateMemory(qint64 pointCount)
{
    return m_pStorage ? m_pStorage->allocateMemory(pointCount) : false;
}

bool CGridMask::allocateMemoryForOverwrite(qint64 pointCount)
{
    return m_pStorage ? m_pStorage->allocateMemoryForOverwrite(pointCount) : false;
}

bool CGridMask::is2D() const
{
    return m_pStorage ? m_pStorage->is2D() : false;
}

qint64 CGridMask::getNodeCount()
{
    // Zero can mean an uninitialized grid as well as an empty one.
    return m_pStorage ? m_pStorage->getNodeCount() : 0;
}

qint64 CGridMask::getCellCount()
{
    return m_pStorage ? m_pStorage->getCellCount() : 0;
}

bool CGridMask::isInsideRange(qint64 i, qint64 j, qint64 k) const
{
    return m_pStorage ? m_pStorage->isInsideRange(i, j, k) : false;
}

bool CGridMask::isValid(qint64 i, qint64 j, qint64 k) const
{
    return m_pStorage ? m_pStorage->isValid(i, j, k) : false;
}

// Without storage the output variants leave out untouched, whereas those that return a point by
// value give the origin.
void CGridMask::getP(const qint64& i, const qint64& j, const qint64& k, double* out)
{
    if (m_pStorage)
        m_pStorage->getP(i, j, k, out);
}

void CGridMask::getP(const IVector3D& ijk, double* out)
{
    if (m_pStorage)
        m_pStorage->getP(ijk, out);
}

void CGridMask::getP(const qint64& index, double* out)
{
    if (m_pStorage)
        m_pStorage->getP(index, out);
}

void CGridMask::getP(const qint64& i, const qint64& j, const qint64& k, DVector3D& out)
{
    if (m_pStorage)
        m_pStorage->getP(i, j, k, out);
}

void CGridMask::getP(const IVector3D& ijk, DVector3D& out)
{
    if (m_pStorage)
        m_pStorage->getP(ijk, out);
}

void CGridMask::getP(const qint64& index, DVector3D& out)
{
    if (m_pStorage)
        m_pStorage->getP(index, out);
}

DVector3D CGridMask::getP(const qint64& i, const qint64& j, const qint64& k)
{
    return m_pStorage ? m_pStorage->getP(i, j, k) : DVector3D(0, 0, 0);
}

DVector3D CGridMask::getP(const IVector3D& ijk)
{
    return m_pStorage ? m_pStorage->getP(ijk) : DVector3D(0, 0, 0);
}

DVector3D CGridMask::getP(const qint64& index)
{
    return m_pStorage ? m_pStorage->getP(index) : DVector3D(0, 0, 0);
}

void CGridMask::setP(qint64 index, const DVector3D& point)
{
    if (m_pStorage)
        m_pStorage->setP(index, point);
}

float* CGridMask::getFloatVec(Axis_e axis)
{
    return m_pStorage ? m_pStorage->getFloatVec(axis) : nullptr;
}

double* CGridMask::getDoubleVec(Axis_e axis)
{
    return m_pStorage ? m_pStorage->getDoubleVec(axis) : nullptr;
}

void CGridMask::clearExtraVec()
{
    if (m_pStorage)
        m_pStorage->clearExtraVec();
    // Revolving the proxy keeps the arrays here.
    ClearRevolveVec();
}
