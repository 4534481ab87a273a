// CZone: registering the zone's grid block, following its transform and
// handedness, moving stored ranges after index directions were reversed,
// cutting the zone into crop ranges and the interpolation search.
#include "modules/nubra/items/zone.h"

#include "core/transform.h"
#include "io/gridio.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/simulationgrid.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/document/nubrasimulation.h"

#include <QDir>
#include <QFileInfo>

qint64 getGridBlockCount(QString path) { return CGridIO::getGridDimensionList(path).size(); }

namespace {

const QString kIsRHS = QStringLiteral("Grid.IsRHS");

CTransform transformOf(const DMatrix4x4& matrix)
{
    CTransform transform;
    transform.setMatrix(matrix);
    return transform;
}

// The corners mirrored along direction x of a zone with n[x] points there.
void mirror(IVector3D& lower, IVector3D& upper, int x, qint64 n)
{
    const qint64 start = n - upper[x] + 1;
    const qint64 end = n - lower[x] + 1;
    lower[x] = start;
    upper[x] = end;
}

} // namespace

// ---- Registration and transforms -------------------------------------------

void CZone::registerGrid()
{
    auto* simulation = dynamic_cast<CNubraSimulation*>(findSimulation());
    if (!simulation || simulation->getOpenMode() != 0)
        return;
    // A case being opened has no grids registered yet: asked, not fetched.
    if (GridManager()->hasGrid(m_nSimulationId, m_nItemId, m_nDataKey, -1.0)) {
        GridManager()->setGridTransform(m_nSimulationId, m_nItemId, transformOf(getGridTransform()));
        calcIsRightHand();
        return;
    }
    // The file beside the case wins over the stored one when the case moved
    // or is a copy; one found nowhere keeps both stored names.
    const QString stored = getGridAbsoluteFileName();
    const QString relative = getGridRelativeFileName();
    const QString absolute = simulation->getCaseFileLocator().locateFile(stored, relative);
    if (absolute.isEmpty()) {
        // A zone that stored only the relative name names the file it looked
        // for, so that the issue is said (and settled) by that name rather
        // than by an empty one.
        const QString simulationFile = simulation->getFilePath();
        if (stored.isEmpty() && !relative.isEmpty() && !simulationFile.isEmpty())
            setGridAbsoluteFileName(QDir::cleanPath(QFileInfo(simulationFile).absoluteDir().absoluteFilePath(relative)));
        setIssue(0);
        return;
    }
    // The file found is the zone's, also for the issues dialog.
    if (absolute != stored)
        setGridAbsoluteFileName(absolute);
    const QString simulationFile = simulation->getFilePath();
    if (!simulationFile.isEmpty()) {
        const QString fresh = QFileInfo(simulationFile).absoluteDir().relativeFilePath(absolute);
        if (fresh != relative)
            setGridRelativeFileName(fresh);
    }
    const QVector<IVector3D> dimensions = CGridIO::getGridDimensionList(absolute);
    const qint64 index = getGridFileIndex();
    if (dimensions.size() <= index) {
        setIssue(0);
        return;
    }
    const IVector3D block = index >= 0 ? dimensions.at(int(index)) : IVector3D(0, 0, 0);
    if (!(block == m_dimension)) {
        setIssue(1);
        return;
    }
    GridManager()->addGrid(m_nSimulationId, m_nItemId, m_nDataKey, absolute, index, -1.0, block, IVector3D(1, 1, 1));
    GridManager()->setGridTransform(m_nSimulationId, m_nItemId, transformOf(getGridTransform()));
    calcIsRightHand();
}

void CZone::calcIsRightHand()
{
    auto* simulation = dynamic_cast<CNubraSimulation*>(findSimulation());
    if (!simulation || simulation->getLoadLevel() == NUBRA_LOAD_DATA_ONLY)
        return;
    bool rightHand = true;
    if (IGrid* grid = GridManager()->getTransformGrid(m_nSimulationId, m_nItemId, -1.0)) {
        rightHand = grid->getIsRightHand();
        grid->Dispose();
    }
    setParameter(kIsRHS, rightHand, true);
}

void CZone::setGridTransform(DMatrix4x4 matrix)
{
    CNubraItem::setGridTransform(matrix);
    calcIsRightHand();
}

void CZone::transformItem(const CTransform& transform, bool compose)
{
    CTransform result = transform;
    if (compose) {
        result.m_matrix = transform.m_matrix * getGridTransform();
        result.m_bIdentity = result.m_matrix.isIdentity();
        result.updateGLMatrix();
    }
    GridManager()->setGridTransform(m_nSimulationId, m_nItemId, result);
    setGridTransform(result.m_matrix);
    CNubraItem::transformItem(transform, compose);
}

void CZone::flipDirection(qint64 direction)
{
    GridManager()->flipGridDirection(m_nSimulationId, m_nItemId, direction);
}

// ---- Index conversion ------------------------------------------------------

void CZone::applyConvertOnValues()
{
    const IVector3D n = m_dimension;
    const IVector3D convert = getConvert();
    auto* simulation = dynamic_cast<CNubraSimulation*>(findSimulation());
    if (!simulation)
        return;
    const QVector<CItem*> overlaps = simulation->getItemList(ITEM_TYPE_FORCING);
    for (int x = 0; x < 3; ++x) {
        if (convert[x] == 0)
            continue;
        for (qint64 bcId : getBCIdList()) {
            IVector3D lower = getBCIJKMin(bcId);
            IVector3D upper = getBCIJKMax(bcId);
            const qint64 face = getBCFace(bcId);
            if (face / 2 == x)
                setBCFace(bcId, Face_e(face - 2 * (face % 2) + 1));
            else
                mirror(lower, upper, x, n[x]);
            setBCIJKMin(bcId, lower);
            setBCIJKMax(bcId, upper);
        }
        for (qint64 envelopeId : getEnvelopeIdList()) {
            IVector3D lower = getEnvelopeIJKMin(envelopeId);
            IVector3D upper = getEnvelopeIJKMax(envelopeId);
            mirror(lower, upper, x, n[x]);
            setEnvelopeLimits(envelopeId, lower, upper);
        }
        for (CItem* item : overlaps)
            if (auto* forcing = dynamic_cast<CForcing*>(item))
                forcing->applyConvertOnValues(m_nItemId, Direction_e(x));
        simulation->getSolver().applyConvertOnValues(m_nItemId, x);
    }
}

// ---- Cropping --------------------------------------------------------------

void CZone::cropZone(qint64 maxPoints)
{
    clearCropData();
    QVector<bool> enabled;
    QVector<qint64> limits;
    for (int x = 0; x < 3; ++x) {
        enabled.append(getEnableCropDirection(x));
        limits.append(getCropLimit(x));
    }
    QVector<IVector3D> out;
    cropRange(IVector3D(1, 1, 1), m_dimension, maxPoints, enabled, limits, out);
    if (out.size() < 4)
        return;
    QVector<IVector3D> starts, ends;
    for (int b = 0; b + 1 < out.size(); b += 2) {
        starts.append(out.at(b));
        ends.append(out.at(b + 1));
    }
    setCropData(starts, ends, QVector<qint64>(starts.size(), -1));
}

void CZone::cropRange(const IVector3D& start, const IVector3D& end, qint64 maxPoints, const QVector<bool>& enabled,
                      const QVector<qint64>& limits, QVector<IVector3D>& out)
{
    const IVector3D n(end.x - start.x + 1, end.y - start.y + 1, end.z - start.z + 1);
    // The product in floating point: a huge box must not wrap around.
    const double points = double(n.x) * double(n.y) * double(n.z);
    if (points < double(maxPoints)) {
        out << start << end;
        return;
    }
    // A direction may be cut when its halves keep at least the limit, and
    // it holds at least 3 points: halving 2 points gives the box back.
    int chosen = -1;
    qint64 best = 0;
    for (int x = 0; x < 3; ++x) {
        const bool allowed = x < enabled.size() && enabled.at(x);
        const qint64 limit = x < limits.size() ? limits.at(x) : 2;
        if (!allowed || n[x] < 3 || double(limit) > double(n[x] / 2 + 1))
            continue;
        if (chosen < 0 || n[x] > best) {
            chosen = x;
            best = n[x];
        }
    }
    if (chosen < 0) {
        out << start << end;
        return;
    }
    const qint64 s = start[chosen] + n[chosen] / 2;
    IVector3D lowerEnd = end;
    lowerEnd[chosen] = s;
    IVector3D upperStart = start;
    upperStart[chosen] = s;
    cropRange(start, lowerEnd, maxPoints, enabled, limits, out);
    cropRange(upperStart, end, maxPoints, enabled, limits, out);
}

// ---- Interpolation search --------------------------------------------------

void CZone::setSearchBuffer(SInterpolationData* records, qint64 pointCount)
{
    m_pSearchBuffer = records;
    m_nSearchPointCount = records ? pointCount : 0;
    m_nSearchFoundCount = 0;
    m_searchedDonorIdList.clear();
}

void CZone::searchInterpolation(IGrid* target, qint64 donorId, IGrid* source)
{
    if (!m_pSearchBuffer || !target || m_nSearchFoundCount >= m_nSearchPointCount)
        return;
    IGrid* own = nullptr;
    if (!source) {
        own = GridManager()->getTransformGrid(m_nSimulationId, m_nItemId, -1.0);
        if (!own)
            return;
        source = own;
    }
    const qint64 found = CGrid::SearchInterpolation(source, target, m_pSearchBuffer, donorId);
    m_nSearchFoundCount += found;
    if (found > 0)
        m_searchedDonorIdList.append(donorId);
    if (own)
        own->Dispose();
}
