// CZone: stored data, clamps, copies, identification and saved bytes of a
// zone of a Nubra case.
#include "modules/nubra/items/zone.h"

#include "core/storedstream.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/itemgridinfo.h"
#include "model/solutionmanager.h"
#include "modules/nubra/solver/nubraenums.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

namespace {

// Holds the settings of a zone as parameters under dotted text keys, where the ids of boundary
// conditions, envelopes and other items are themselves segments of the key. Reads and writes pass
// a default along with the key, so a missing parameter still yields a usable value. Index ranges
// depend on the zone's dimension: missing ends read as the full extent, and copied data is clamped
// to it. References to other items sit in the "2D" keys, the envelope subject lists and one
// boundary-condition parameter, and both deletion and renumbering of items have to reach all
// three. Grid and solution live in their managers and are removed with the zone.
const QString kGridType = QStringLiteral("#GridType");
const QString kAbsoluteFileName = QStringLiteral("Grid.AbsoluteFileName");
const QString kRelativeFileName = QStringLiteral("Grid.RelativeFileName");
const QString kFileIndex = QStringLiteral("Grid.FileIndex");
const QString kIsRHS = QStringLiteral("Grid.IsRHS");
// Heads of the dotted keys. The helpers below spell the same words inside their own literals, so a
// head has to be changed in both places.
const QString kOneD = QStringLiteral("1D");
const QString kBC = QStringLiteral("BC");
const QString kEnvelope = QStringLiteral("Envelope");
// The boundary-condition parameter that names another zone by its id.
const QString kLogiInterpZone = QStringLiteral("LogiInterpZone");

// Stands for "no value" in integer parameters. The real constant below is the same number, which a
// double holds exactly, so comparing with == is reliable.
const long long kUnset = 999999;
const double kUnsetReal = 999999.0;
const char* const kAxes[3] = {"I", "J", "K"};

// Builds the key of one boundary-condition setting: id 7 and "IStart" give "BC.7.IStart". With
// "Parameter." as the name, callers append the parameter's own name after the closing dot, as in
// "BC.7.Parameter.LogiInterpZone".
QString bcKey(qint64 bcId, const char* name)
{
    return QStringLiteral("BC.%1.%2").arg(bcId).arg(QLatin1String(name));
}

// Builds the key of one envelope setting. The result can also be the head of a deeper group:
// "Envelope.3.SubjectIdList" is followed by the ids of the subjects.
QString envelopeKey(qint64 envelopeId, const char* name)
{
    return QStringLiteral("Envelope.%1.%2").arg(envelopeId).arg(QLatin1String(name));
}

QString oneD(const char* name)
{
    return QStringLiteral("1D.%1").arg(QLatin1String(name));
}

// Builds the key of a setting that this zone keeps for another item: "SurfaceCut" and item 12 give
// "2D.SurfaceCut.12.Data". The item id is the third segment, which is where the patterns used on
// deletion and renumbering look for it.
QString twoD(const char* setting, qint64 itemId)
{
    return QStringLiteral("2D.%1.%2.Data").arg(QLatin1String(setting)).arg(itemId);
}

// Counts from zero and gives -1 for an id that is not in the list.
qint64 positionOf(const QVector<long long>& ids, qint64 id)
{
    return ids.indexOf(id);
}

} // namespace

CZone::CZone()
{
    setItemType(ITEM_TYPE_ZONE);
    setItemMask(128);
    setParameter(kGridType, 1LL, 0LL);
}

CZone::~CZone()
{
    // The managers are asked to let go of the data under this zone's ids, which are still valid
    // here because the base destructor runs after this body.
    GridManager()->removeGrid(m_nSimulationId, m_nItemId, m_nDataKey);
    SolutionManager()->removeSolution(m_nSimulationId, m_nItemId, -1);
}

// ---- Saved bytes -----------------------------------------------------------

QString CZone::storedGridPath() const
{
    const ISimulation* simulation = findSimulation();
    const QString simulationFile = simulation ? simulation->getFilePath() : QString();
    const QString absolute = getGridAbsoluteFileName();
    // Without a simulation or a file path for it there is no directory to be relative to, so the
    // absolute name is stored, even if it is empty.
    if (simulationFile.isEmpty())
        return absolute;
    // The path is taken from the directory of the simulation file: with /cases/a/run.x and the
    // grid /cases/grids/wing.g it becomes "../grids/wing.g".
    if (!absolute.isEmpty())
        return QFileInfo(simulationFile).absoluteDir().relativeFilePath(absolute);
    // With no absolute name to work from, the relative name already held is written back, so that
    // saving does not lose it.
    return getGridRelativeFileName();
}

QByteArray CZone::saveToByteArray() const
{
    // The relative name that a load stores is kept up to date here, so that
    // a loaded case saves the very bytes it was loaded from.
    const QString path = storedGridPath();
    // This comes before CItem::saveToByteArray so that the base bytes are taken from an item that
    // already holds the current path. Saving can therefore change a parameter although the method
    // is const; the comparison limits that to a path that differs.
    if (getGridRelativeFileName() != path)
        const_cast<CZone*>(this)->setGridRelativeFileName(path);
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The base bytes go in as one block, followed by the path. loadFromByteArray reads the two in
    // this order, so both methods have to change together.
    stream << CItem::saveToByteArray() << path;
    return bytes;
}

bool CZone::loadFromByteArray(QByteArray bytes, double version)
{
    // The path is read before the item changes: a form cut inside it is
    // refused whole.
    CStoredStream stream(bytes);
    QByteArray inner;
    QString path;
    stream >> inner >> path;
    // The stream status is tested first, so the base loader does not run on bytes that ended too
    // early. If the base refuses its own block, the stored path is left out as well.
    if (stream.status() != QDataStream::Ok || !CItem::loadFromByteArray(inner, version))
        return false;
    // Set after the base has loaded, so that the path read from this zone's own bytes has the last
    // word.
    setGridRelativeFileName(path);
    return true;
}

// ---- Item data -------------------------------------------------------------

bool CZone::copyItemData(CItem* source)
{
    if (!source)
        return false;
    // The "1D" and "BC" packs are taken whole, together with the name at index 0. Envelopes and
    // the "2D" settings for other items are not transferred.
    setDataPack(kOneD, source->getDataPack(kOneD));
    setDataPack(kBC, source->getDataPack(kBC));
    setName(source->getName(0), 0);
    // The ranges were made for the source's grid, which may be larger. A boundary condition ending
    // at I = 65 has to be brought back to 33 in a zone with 33 nodes along I.
    clampData();
    return true;
}

// Packs the same three pieces that copyItemData transfers: the two parameter packs and the first
// name. A piece added to one of them belongs in the other too.
QByteArray CZone::getItemData() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << getDataPack(kOneD).saveToByteArray() << getDataPack(kBC).saveToByteArray()
           << (m_nameList.isEmpty() ? QString() : m_nameList.first());
    return bytes;
}

void CZone::clampData()
{
    const IVector3D n = m_dimension;
    // The star stands for the id, so "BC.*.IStart" reaches the start of every boundary condition.
    // Both groups use the same six range names, which lets one loop serve them.
    for (const QString& group : {kBC, kEnvelope}) {
        for (int axis = 0; axis < 3; ++axis)
            clampParameter(QStringLiteral("%1.*.%2Start").arg(group).arg(QLatin1String(kAxes[axis])), 1LL,
                           static_cast<long long>(n[axis]), 1LL);
        // Ends are given the full extent as their default where starts are given 1, matching what
        // the range getters return for a missing value.
        for (int axis = 0; axis < 3; ++axis)
            clampParameter(QStringLiteral("%1.*.%2End").arg(group).arg(QLatin1String(kAxes[axis])), 1LL,
                           static_cast<long long>(n[axis]), static_cast<long long>(n[axis]));
    }
}

// ---- Grid ------------------------------------------------------------------

qint64 CZone::getNodeCount() const
{
    return ItemGridInfo::nodeCount(m_nSimulationId, m_nItemId);
}

qint64 CZone::getCellCount() const
{
    return ItemGridInfo::cellCount(m_nSimulationId, m_nItemId);
}

// The cache is a member handed to the helper, and getCompleteIdentification passes the same one
// along with its own. The two methods therefore share the entity part.
QByteArray CZone::getEntityIdentification()
{
    return ItemGridInfo::structuredEntityIdentification(m_nSimulationId, m_nItemId, m_entityIdentificationCache);
}

QByteArray CZone::getCompleteIdentification()
{
    return ItemGridInfo::structuredCompleteIdentification(m_nSimulationId, m_nItemId, m_entityIdentificationCache,
                                                          m_completeIdentificationCache);
}

// registerGrid, setGridTransform, transformItem and flipDirection: zonegrid.cpp.

// ---- Other items -----------------------------------------------------------

void CZone::itemIdDeleted(qint64 itemId)
{
    // Drops whatever setting is kept for the item: for item 12 the pattern is "2D.*.12", with the
    // star in place of the setting's name.
    clearSubParameter(QStringLiteral("2D.*.%1").arg(itemId));
    clearSubParameter(QStringLiteral("Envelope.*.SubjectIdList.%1").arg(itemId));
    // A boundary condition interpolating from the deleted zone names no zone now.
    for (qint64 bcId : getBCIdList()) {
        // The id list is a separate copy, so parameters can be changed while looping over it.
        const QString key = bcKey(bcId, "Parameter.") + kLogiInterpZone;
        // The zone id is stored as a real number, so the comparison is made in double. A match is
        // overwritten with -1, which names no zone, and not with the unset value.
        if (getParameterDouble(key, kUnsetReal) == static_cast<double>(itemId))
            setParameter(key, -1.0, kUnsetReal);
    }
    CNubraItem::itemIdDeleted(itemId);
}

void CZone::applyIdOffset(qint64 offset)
{
    if (offset != 0) {
        // In both patterns the last star is the id of another item, and that is the part to move.
        // With an offset of 100, a setting kept for item 12 has to end up under item 112. The ids
        // of the envelopes themselves stay.
        applySubParameterOffset(QStringLiteral("2D.*.*"), offset);
        applySubParameterOffset(QStringLiteral("Envelope.*.SubjectIdList.*"), offset);
        // The zone ids that boundary conditions interpolate from move with
        // the zones; -1 and unset name none.
        for (qint64 bcId : getBCIdList()) {
            const QString key = bcKey(bcId, "Parameter.") + kLogiInterpZone;
            const double zone = getParameterDouble(key, kUnsetReal);
            // Unset (999999) and -1 are left alone, because adding the offset would turn them into
            // ids that look real. Zero counts as an id: with an offset of 100, 0 becomes 100 and
            // 12 becomes 112.
            if (zone != kUnsetReal && zone >= 0.0)
                setParameter(key, zone + static_cast<double>(offset), kUnsetReal);
        }
    }
    // The base is called for an offset of zero too; the test above skips just the zone's own
    // references.
    CNubraItem::applyIdOffset(offset);
}

// exportInputFile, exportInputFileHeader and the transform lines: zoneheader.cpp.
// exportInputFileData and the boundary-condition and envelope commands: zoneinputfile.cpp.

// ---- Crop ranges -----------------------------------------------------------

qint64 CZone::getCropCount() const { return m_cropStartList.size(); }
// A single range does not count as cropped; it takes two or more.
bool CZone::getIsCropped() const { return getCropCount() >= 2; }

void CZone::setCropData(const QVector<IVector3D>& starts, const QVector<IVector3D>& ends,
                        const QVector<qint64>& boards)
{
    // The three lists stay parallel: a longer list is cut to the shortest of
    // starts and ends, and missing boards are -1.
    const int count = std::min(starts.size(), ends.size());
    // With three starts, two ends and one board, the count is 2: the third start is dropped and
    // the boards become the given one followed by -1. Boards beyond the count are cut as well.
    m_cropStartList = starts.mid(0, count);
    m_cropEndList = ends.mid(0, count);
    m_cropBoardList = boards.mid(0, count);
    while (m_cropBoardList.size() < count)
        m_cropBoardList.append(-1);
}

void CZone::clearCropData()
{
    // All three lists are emptied together to keep them parallel, which also makes getIsCropped
    // false.
    m_cropStartList.clear();
    m_cropEndList.clear();
    m_cropBoardList.clear();
}

// ---- Grid keys -------------------------------------------------------------

void CZone::setGridAbsoluteFileName(QString path) { setParameter(kAbsoluteFileName, path, QString()); }
QString CZone::getGridAbsoluteFileName() const { return getParameterString(kAbsoluteFileName, QString()); }
void CZone::setGridRelativeFileName(QString path) { setParameter(kRelativeFileName, path, QString()); }
QString CZone::getGridRelativeFileName() const { return getParameterString(kRelativeFileName, QString()); }
// An index of -1 means that none has been set; the getter falls back to the same value.
void CZone::setGridFileIndex(qint64 index) { setParameter(kFileIndex, static_cast<long long>(index), -1LL); }
qint64 CZone::getGridFileIndex() const { return getParameterInt(kFileIndex, -1); }
// A zone counts as right-handed until told otherwise.
void CZone::setIsRightHand(bool rightHand) { setParameter(kIsRHS, rightHand, true); }
bool CZone::getIsRightHand() const { return getParameterBool(kIsRHS, true); }

// ---- Boundary conditions ---------------------------------------------------

QVector<qint64> CZone::getBCIdList() const
{
    const QVector<long long> ids = getSubParameterIdList(kBC);
    return QVector<qint64>(ids.begin(), ids.end());
}

// Gives the place of the boundary condition in the id list, from zero, or -1 for an unknown id.
// The place can shift when conditions are added or removed, while the id stays.
qint64 CZone::getBCIndex(qint64 bcId) const { return positionOf(getSubParameterIdList(kBC), bcId); }
qint64 CZone::getBCFace(qint64 bcId) const { return getParameterInt(bcKey(bcId, "FaceIndex"), 0); }
qint64 CZone::getBCType(qint64 bcId) const { return getParameterInt(bcKey(bcId, "BCType"), 0); }
qint64 CZone::getBCSubType(qint64 bcId) const { return getParameterInt(bcKey(bcId, "BCSubType"), -1); }
qint64 CZone::getBCPriority(qint64 bcId) const { return getParameterInt(bcKey(bcId, "Priority"), 0); }

// Ranges count from 1 and include both ends. A start that is not stored reads as 1.
IVector3D CZone::getBCIJKMin(qint64 bcId) const
{
    return IVector3D(getParameterInt(bcKey(bcId, "IStart"), 1), getParameterInt(bcKey(bcId, "JStart"), 1),
                     getParameterInt(bcKey(bcId, "KStart"), 1));
}

// An end that is not stored follows the current dimension. In a zone of 33 x 17 x 9 with just KEnd
// = 1 stored, the range runs from (1, 1, 1) to (33, 17, 1), which is one whole K plane.
IVector3D CZone::getBCIJKMax(qint64 bcId) const
{
    return IVector3D(getParameterInt(bcKey(bcId, "IEnd"), m_dimension.x),
                     getParameterInt(bcKey(bcId, "JEnd"), m_dimension.y),
                     getParameterInt(bcKey(bcId, "KEnd"), m_dimension.z));
}

bool CZone::getBCIsForce(qint64 bcId) const { return getParameterBool(bcKey(bcId, "IsForce"), true); }
bool CZone::getBCIsEntity(qint64 bcId) const { return getParameterBool(bcKey(bcId, "IsEntity"), true); }
qint64 CZone::getBCIsDistance(qint64 bcId) const { return getParameterInt(bcKey(bcId, "IsDistance"), 2); }
qint64 CZone::getBCWallFunction(qint64 bcId) const { return getParameterInt(bcKey(bcId, "WallFunc"), 2); }
bool CZone::getBCUseComponents(qint64 bcId) const { return getParameterBool(bcKey(bcId, "UseComponents"), false); }

// Returns 999999 for a parameter that was not given, so callers have to test for it before
// calculating with the result.
double CZone::getBCParameter(qint64 bcId, const QString& name) const
{
    return getParameterDouble(bcKey(bcId, "Parameter.") + name, kUnsetReal);
}

// Fractions have a head of their own and two ids in the key: condition 7 and component 2 give
// "BCComp.7.2.Data". A fraction that was not given reads as 999999.
double CZone::getBCComponentFraction(qint64 bcId, qint64 component) const
{
    return getParameterDouble(QStringLiteral("BCComp.%1.%2.Data").arg(bcId).arg(component), kUnsetReal);
}

// ---- Envelopes -------------------------------------------------------------

QVector<qint64> CZone::getEnvelopeIdList() const
{
    const QVector<long long> ids = getSubParameterIdList(kEnvelope);
    return QVector<qint64>(ids.begin(), ids.end());
}

// Follows the same rule as getBCIndex, but counts within the envelope ids.
qint64 CZone::getEnvelopeIdIndex(qint64 envelopeId) const
{
    return positionOf(getSubParameterIdList(kEnvelope), envelopeId);
}

IVector3D CZone::getEnvelopeIJKMin(qint64 envelopeId) const
{
    return IVector3D(getParameterInt(envelopeKey(envelopeId, "IStart"), 1),
                     getParameterInt(envelopeKey(envelopeId, "JStart"), 1),
                     getParameterInt(envelopeKey(envelopeId, "KStart"), 1));
}

// As for boundary conditions, missing ends take the zone's current dimension, so an envelope
// without a stored range covers the whole grid.
IVector3D CZone::getEnvelopeIJKMax(qint64 envelopeId) const
{
    return IVector3D(getParameterInt(envelopeKey(envelopeId, "IEnd"), m_dimension.x),
                     getParameterInt(envelopeKey(envelopeId, "JEnd"), m_dimension.y),
                     getParameterInt(envelopeKey(envelopeId, "KEnd"), m_dimension.z));
}

qint64 CZone::getEnvelopeUsage(qint64 envelopeId) const
{
    return getParameterInt(envelopeKey(envelopeId, "Usage"), 0);
}

void CZone::setEnvelopeUsage(qint64 envelopeId, qint64 usage)
{
    // The default passed here is 999999 and not the 0 that the getter falls back to, so a usage of
    // 0 differs from the default when it is written.
    setParameter(envelopeKey(envelopeId, "Usage"), static_cast<long long>(usage), kUnset);
}

QVector<qint64> CZone::getEnvelopeSubjectIdList(qint64 envelopeId) const
{
    // The subjects are read from the key segments below "SubjectIdList", not from the values
    // stored there.
    const QVector<long long> ids = getSubParameterIdList(envelopeKey(envelopeId, "SubjectIdList"));
    return QVector<qint64>(ids.begin(), ids.end());
}

void CZone::addEnvelopeSubject(qint64 envelopeId, qint64 itemId)
{
    // The item id becomes part of the key, as in "Envelope.3.SubjectIdList.12.Data". Adding the
    // same item twice writes the same key again and makes no duplicate.
    setParameter(QStringLiteral("%1.%2.Data").arg(envelopeKey(envelopeId, "SubjectIdList")).arg(itemId), 1LL, 0LL);
}

void CZone::removeEnvelopeSubject(qint64 envelopeId, qint64 itemId)
{
    setParameter(QStringLiteral("%1.%2.Data").arg(envelopeKey(envelopeId, "SubjectIdList")).arg(itemId), 0LL, 0LL);
}

// ---- "1D" ------------------------------------------------------------------

double CZone::getTolerance() const { return getParameterDouble(oneD("Tolerance"), kUnsetReal); }
// In this group the setter passes the default that its getter falls back to. The two have to be
// changed as a pair, or a value would be judged against one default and read with another.
void CZone::setTolerance(double value) { setParameter(oneD("Tolerance"), value, kUnsetReal); }
qint64 CZone::getLayers() const { return getParameterInt(oneD("Layers"), 2); }
void CZone::setLayers(qint64 value) { setParameter(oneD("Layers"), static_cast<long long>(value), 2LL); }
qint64 CZone::getBCDetect() const { return getParameterInt(oneD("BCDetect"), 0); }
void CZone::setBCDetect(qint64 value) { setParameter(oneD("BCDetect"), static_cast<long long>(value), 0LL); }
double CZone::getCFLFactor() const { return getParameterDouble(oneD("CFLFactor"), 1.0); }
void CZone::setCFLFactor(double value) { setParameter(oneD("CFLFactor"), value, 1.0); }
qint64 CZone::getSpatialOrder() const { return getParameterInt(oneD("SpatialOrder"), 3); }
void CZone::setSpatialOrder(qint64 value) { setParameter(oneD("SpatialOrder"), static_cast<long long>(value), 3LL); }
qint64 CZone::getSpatialOrderSubType() const { return getParameterInt(oneD("SpatialOrderSubType"), 3); }
void CZone::setSpatialOrderSubType(qint64 value)
{
    setParameter(oneD("SpatialOrderSubType"), static_cast<long long>(value), 3LL);
}
qint64 CZone::getHybridBlendFunction() const { return getParameterInt(oneD("HybridBlendFunction"), 6); }
void CZone::setHybridBlendFunction(qint64 value)
{
    setParameter(oneD("HybridBlendFunction"), static_cast<long long>(value), 6LL);
}
qint64 CZone::getHybridCentralOrder() const { return getParameterInt(oneD("HybridCentralOrder"), 0); }
void CZone::setHybridCentralOrder(qint64 value)
{
    setParameter(oneD("HybridCentralOrder"), static_cast<long long>(value), 0LL);
}
// The stored key is "HybridSigma0", which differs from the method's name. Renaming it would cut
// off values saved under the old key.
double CZone::getHybridSigma() const { return getParameterDouble(oneD("HybridSigma0"), kUnsetReal); }
void CZone::setHybridSigma(double value) { setParameter(oneD("HybridSigma0"), value, kUnsetReal); }
qint64 CZone::getGISShield() const { return getParameterInt(oneD("GISShield"), 4); }
void CZone::setGISShield(qint64 value) { setParameter(oneD("GISShield"), static_cast<long long>(value), 4LL); }
bool CZone::getGISWallDistanceShield() const { return getParameterBool(oneD("GISWallDistanceShield"), true); }
void CZone::setGISWallDistanceShield(bool value) { setParameter(oneD("GISWallDistanceShield"), value, true); }
double CZone::getGISWallDistanceValue() const
{
    // Returns 999999 when no distance was given. The flag for the wall-distance shield is a
    // separate parameter and is not consulted here.
    return getParameterDouble(oneD("GISWallDistanceValue"), kUnsetReal);
}
void CZone::setGISWallDistanceValue(double value)
{
    setParameter(oneD("GISWallDistanceValue"), value, kUnsetReal);
}
qint64 CZone::getMinimizationPriority() const { return getParameterInt(oneD("MinimizationPriority"), 6); }
void CZone::setMinimizationPriority(qint64 value)
{
    setParameter(oneD("MinimizationPriority"), static_cast<long long>(value), 6LL);
}

double CZone::getSuitabilityValue(qint64 parameter) const
{
    // Parameter 2 defaults to 1 and the others to 0. The setter repeats this choice, so a change
    // has to be made in both.
    return getParameterDouble(QStringLiteral("1D.SuitabilityValue%1").arg(parameter), parameter == 2 ? 1.0 : 0.0);
}

void CZone::setSuitabilityValue(qint64 parameter, double value)
{
    setParameter(QStringLiteral("1D.SuitabilityValue%1").arg(parameter), value, parameter == 2 ? 1.0 : 0.0);
}

bool CZone::getAllowInnerInterp() const { return getParameterBool(oneD("AllowInnerInterp"), false); }
void CZone::setAllowInnerInterp(bool value) { setParameter(oneD("AllowInnerInterp"), value, false); }
bool CZone::getAllowFSInterp() const { return getParameterBool(oneD("AllowFSInterp"), false); }
void CZone::setAllowFSInterp(bool value) { setParameter(oneD("AllowFSInterp"), value, false); }
bool CZone::getAllowUnhandledInterpolation() const
{
    return getParameterBool(oneD("AllowUnhandledInterpolation"), false);
}
void CZone::setAllowUnhandledInterpolation(bool value)
{
    setParameter(oneD("AllowUnhandledInterpolation"), value, false);
}
bool CZone::getDisableInterpolation() const { return getParameterBool(oneD("DisableInterpolation"), false); }
void CZone::setDisableInterpolation(bool value) { setParameter(oneD("DisableInterpolation"), value, false); }
bool CZone::getCutByBodies() const { return getParameterBool(oneD("CutByBodies"), true); }
void CZone::setCutByBodies(bool value) { setParameter(oneD("CutByBodies"), value, true); }
qint64 CZone::getSurfaceCut() const { return getParameterInt(oneD("SurfaceCut"), 4); }
void CZone::setSurfaceCut(qint64 value) { setParameter(oneD("SurfaceCut"), static_cast<long long>(value), 4LL); }
// Kept as text and returned unparsed, so an empty string means that nothing was entered.
// getFkValue works the same way.
QString CZone::getChimeraTolerance() const { return getParameterString(oneD("ChimeraTolerance"), QString()); }
void CZone::setChimeraTolerance(QString value) { setParameter(oneD("ChimeraTolerance"), value, QString()); }
qint64 CZone::getChimeraMode() const { return getParameterInt(oneD("ChimeraMode"), 2); }
void CZone::setChimeraMode(qint64 value) { setParameter(oneD("ChimeraMode"), static_cast<long long>(value), 2LL); }
qint64 CZone::getZonalTurbulence() const { return getParameterInt(oneD("ZonalTurbulence"), 3); }
void CZone::setZonalTurbulence(qint64 value)
{
    setParameter(oneD("ZonalTurbulence"), static_cast<long long>(value), 3LL);
}
qint64 CZone::getSGSLength() const { return getParameterInt(oneD("SGSLength"), 5); }
void CZone::setSGSLength(qint64 value) { setParameter(oneD("SGSLength"), static_cast<long long>(value), 5LL); }
qint64 CZone::getGridLengthScale() const { return getParameterInt(oneD("GridLengthScale"), 2); }
void CZone::setGridLengthScale(qint64 value)
{
    setParameter(oneD("GridLengthScale"), static_cast<long long>(value), 2LL);
}
qint64 CZone::getFkMethod() const { return getParameterInt(oneD("FkMethod"), 3); }
void CZone::setFkMethod(qint64 value) { setParameter(oneD("FkMethod"), static_cast<long long>(value), 3LL); }
QString CZone::getFkValue() const { return getParameterString(oneD("FkValue"), QString()); }
void CZone::setFkValue(QString value) { setParameter(oneD("FkValue"), value, QString()); }
qint64 CZone::getMultigridLevel() const { return getParameterInt(oneD("MultigridLevel"), 0); }
void CZone::setMultigridLevel(qint64 value)
{
    setParameter(oneD("MultigridLevel"), static_cast<long long>(value), 0LL);
}
qint64 CZone::getMultigridDamp() const { return getParameterInt(oneD("MultigridDamp"), 2); }
void CZone::setMultigridDamp(qint64 value) { setParameter(oneD("MultigridDamp"), static_cast<long long>(value), 2LL); }

bool CZone::getMultigridCoarse(qint64 direction, qint64 level) const
{
    // The underscore keeps the two numbers apart: direction 1 with level 12 gives "1_12", while
    // direction 11 with level 2 gives "11_2". Coarsening counts as enabled until it is switched
    // off for that pair.
    return getParameterBool(QStringLiteral("1D.MultigridCoarse%1_%2").arg(direction).arg(level), true);
}

void CZone::setMultigridCoarse(qint64 direction, qint64 level, bool value)
{
    setParameter(QStringLiteral("1D.MultigridCoarse%1_%2").arg(direction).arg(level), value, true);
}

bool CZone::getEnableCropDirection(qint64 direction) const
{
    // Directions are switched separately, and one without a stored flag counts as enabled.
    return getParameterBool(QStringLiteral("1D.EnableCropDirection%1").arg(direction), true);
}

void CZone::setEnableCropDirection(qint64 direction, bool value)
{
    setParameter(QStringLiteral("1D.EnableCropDirection%1").arg(direction), value, true);
}

qint64 CZone::getCropLimit(qint64 direction) const
{
    // The number is appended to the key without a range check, so a direction that was not set
    // before reads as 2.
    return getParameterInt(QStringLiteral("1D.CropLimit%1").arg(direction), 2);
}

void CZone::setCropLimit(qint64 direction, qint64 value)
{
    setParameter(QStringLiteral("1D.CropLimit%1").arg(direction), static_cast<long long>(value), 2LL);
}

// ---- "2D" ------------------------------------------------------------------

bool CZone::getExclusiveBody(qint64 bodyId) const { return getParameterBool(twoD("ExclusiveBodies", bodyId), false); }
// One flag is kept per body, with the body's id in the key. That lets the entry be found by id
// when the body is deleted or renumbered.
void CZone::addExclusiveBody(qint64 bodyId) { setParameter(twoD("ExclusiveBodies", bodyId), true, false); }
void CZone::removeExclusiveBody(qint64 bodyId) { setParameter(twoD("ExclusiveBodies", bodyId), false, false); }

qint64 CZone::getInterpolationPriority(qint64 itemId) const
{
    // Returns 999999 when this zone has no priority of its own for the item, so callers need to
    // tell that apart from a real priority.
    return getParameterInt(twoD("InterpolationPriority", itemId), kUnset);
}

void CZone::setInterpolationPriority(qint64 itemId, qint64 priority)
{
    setParameter(twoD("InterpolationPriority", itemId), static_cast<long long>(priority), kUnset);
}

// This is the setting for one item, apart from the zone-wide "1D.SurfaceCut". When it is missing
// the result is 999999 and not the zone-wide value, so falling back to getSurfaceCut is up to the
// caller.
qint64 CZone::getItemSurfaceCut(qint64 itemId) const { return getParameterInt(twoD("SurfaceCut", itemId), kUnset); }

void CZone::setItemSurfaceCut(qint64 itemId, qint64 surfaceCut)
{
    // Passing 999999 as the cut writes the default, which reads back as no setting for the item.
    setParameter(twoD("SurfaceCut", itemId), static_cast<long long>(surfaceCut), kUnset);
}
