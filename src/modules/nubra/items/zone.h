// CZone is the central item of a Nubra case: one structured block of a
// Plot3D grid file with its boundary conditions, envelopes, crop ranges,
// grid transform and the zone's own overrides of solver settings ("1D") and
// its settings towards other items ("2D"). It stores and clamps that data,
// copies it between the occurrences of one block, identifies its grid block
// and writes itself into the case's saved bytes with its grid path.
#pragma once

#include "core/ivector3d.h"
#include "modules/nubra/items/nubraitem.h"
#include "modules/nubra/solver/nubraenums.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class CNubraBCSelectable;
class CNubraEnvelopeSelectable;
class IGrid;
class ISelectable;
class IStructredSolution;
struct SInterpolationData;

class CZone : public CNubraItem
{
public:
    CZone();
    // Removes the zone's grid and solutions from their registries.
    ~CZone() override;

    // The item bytes, then the grid path: relative to the folder of the
    // simulation file when the simulation has a file, else absolute.
    QByteArray saveToByteArray() const override;
    // False, reading no path, when the item bytes or the path do not load.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Takes the source's "1D" and "BC" groups whole and its name part 0.
    bool copyItemData(CItem* source) override;
    QByteArray getItemData() const override;
    // Clamps the stored starts and ends of every boundary condition and
    // envelope into [1, dimension].
    void clampData() override;
    // The display of the zone's faces, boundary conditions, envelopes and
    // constant-index surfaces in one view, with the zone's dimensions then.
    // Empty for view -1.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    // Reads the whole block before anything changes (a short or damaged one
    // answers false), then reloads every matched selectable: conditions and
    // envelopes that are gone are skipped, those the state does not name are
    // removed, and surfaces follow a grid whose size changed since.
    bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version) override;
    QJsonObject saveDispToJson(qint64 viewId) const override;
    bool loadDispFromJson(const QJsonObject& object, qint64 viewId, double version) override;
    // Of the registered grid; 0 without one.
    qint64 getNodeCount() const override;
    qint64 getCellCount() const override;
    // The block in place: the entity identification and four characteristic
    // points rounded down to 1e-9. Empty without a registered grid.
    QByteArray getCompleteIdentification() override;
    // The block's shape whatever its placement: the dimensions and the
    // squared distances of sampled nodes from the first one.
    QByteArray getEntityIdentification() override;
    void registerGrid() override;
    void setGridTransform(DMatrix4x4 matrix) override;
    void transformItem(const CTransform& transform, bool compose) override;
    void flipDirection(qint64 direction) override;
    // The zone's tree in one view, or in every view for -1: the main
    // selectable, the six block faces over the whole zone, and one
    // selectable per boundary condition and per envelope. Existing ones are
    // refreshed and keep their display; those of deleted conditions and
    // envelopes go.
    void createSelectable(qint64 viewId) const override;
    // Drops the settings towards the item, its envelope subject entries, and
    // the item as child, parent or depended item.
    void itemIdDeleted(qint64 itemId) override;
    // Moves the item ids that the "2D" settings, the envelope subjects and
    // the logical interpolation zone parameters name, then the base's.
    void applyIdOffset(qint64 offset) override;
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) override;

    // The zone's header and data sections of the input file for the whole
    // zone (cropIndex -1) or one crop range; false, writing nothing, when the
    // zone's simulation is not registered.
    virtual bool exportInputFileHeader(QTextStream& stream, qint64 cropIndex);
    virtual bool exportInputFileData(QTextStream& stream, const QVector<qint64>& excludedIds, qint64 cropIndex);
    // The "-zone matrix" line of the nine rotation and scale entries and,
    // when the matrix translates, the "-zone offset" line after it.
    static QString getTransformMatrixList(DMatrix4x4 matrix);
    // One boundary condition's command and parameter lines, and one
    // envelope's chimera commands, for the whole zone or one crop range:
    // nothing when it misses the crop's box (or the zone's outer boundary).
    void exportBCInputFile(qint64 bcId, QTextStream& stream, qint64 cropIndex) const;
    void exportEnvelopeInputFile(qint64 envelopeId, QTextStream& stream, const QVector<qint64>& excludedIds,
                                 qint64 cropIndex) const;
    // The number of crop ranges; cropped when there are at least two.
    qint64 getCropCount() const override;
    bool getIsCropped() const override;
    bool getCropRange(qint64 cropIndex, IVector3D& start, IVector3D& end) const override;

    // ---- Crop ranges (1-based, inclusive; boards -1 for none) -------------
    void setCropData(const QVector<IVector3D>& starts, const QVector<IVector3D>& ends,
                     const QVector<qint64>& boards);
    void clearCropData();
    QVector<IVector3D> getCropStartList() const { return m_cropStartList; }
    QVector<IVector3D> getCropEndList() const { return m_cropEndList; }
    QVector<qint64> getCropBoardList() const { return m_cropBoardList; }

    // ---- Grid keys ---------------------------------------------------------
    void setGridAbsoluteFileName(QString path);
    QString getGridAbsoluteFileName() const;
    void setGridRelativeFileName(QString path);
    QString getGridRelativeFileName() const;
    // 0-based block in the grid file; -1 unset.
    void setGridFileIndex(qint64 index);
    qint64 getGridFileIndex() const;
    void setIsRightHand(bool rightHand);
    bool getIsRightHand() const;

    // ---- Boundary conditions (ids are the numeric names under "BC") -------
    QVector<qint64> getBCIdList() const;
    // The position of the id among the zone's ids; -1 when it has no such one.
    qint64 getBCIndex(qint64 bcId) const;
    qint64 getBCFace(qint64 bcId) const;
    qint64 getBCType(qint64 bcId) const;
    qint64 getBCSubType(qint64 bcId) const;
    qint64 getBCPriority(qint64 bcId) const;
    IVector3D getBCIJKMin(qint64 bcId) const;
    // Defaults to the zone's dimensions.
    IVector3D getBCIJKMax(qint64 bcId) const;
    bool getBCIsForce(qint64 bcId) const;
    bool getBCIsEntity(qint64 bcId) const;
    qint64 getBCIsDistance(qint64 bcId) const;
    qint64 getBCWallFunction(qint64 bcId) const;
    bool getBCUseComponents(qint64 bcId) const;
    double getBCParameter(qint64 bcId, const QString& name) const;
    // getBCParameter of each name, the condition's record looked up once.
    QVector<double> getBCParameterList(qint64 bcId, const QStringList& names) const;
    double getBCComponentFraction(qint64 bcId, qint64 component) const;
    // Removes every gas-component fraction stored for the condition
    // ("BCComp.%1"); other conditions keep theirs (zonefractions.cpp).
    void clearBCComponentFractions(qint64 bcId);
    // Plain stores of one key of a condition's record, each with the read
    // default as write default; they neither check that the condition
    // exists nor touch its selectables (zonebcrecord.cpp).
    void setBCSubType(qint64 bcId, qint64 subType);
    void setBCPriority(qint64 bcId, qint64 priority);
    void setBCIsForce(qint64 bcId, bool isForce);
    void setBCIsEntity(qint64 bcId, bool isEntity);
    void setBCIsDistance(qint64 bcId, qint64 isDistance);
    void setBCWallFunction(qint64 bcId, qint64 wallFunction);
    void setBCUseComponents(qint64 bcId, bool useComponents);
    // 999999 removes the value.
    void setBCParameter(qint64 bcId, const QString& name, double value);
    void setBCComponentFraction(qint64 bcId, qint64 component, double value);
    // The condition's selectables in the view (every view for -1), in the
    // selectable manager's order.
    QVector<CNubraBCSelectable*> getBCSelectable(qint64 viewId, qint64 bcId) const;
    // Builds or refreshes the condition's selectable (face, type and range)
    // in the view, or in every view for -1, under the zone's main selectable.
    void createBCSelectable(qint64 viewId, qint64 bcId) const;

    // ---- Envelopes (ids are the numeric names under "Envelope") -----------
    QVector<qint64> getEnvelopeIdList() const;
    qint64 getEnvelopeIdIndex(qint64 envelopeId) const;
    IVector3D getEnvelopeIJKMin(qint64 envelopeId) const;
    IVector3D getEnvelopeIJKMax(qint64 envelopeId) const;
    // An EnvelopeUsage_e code, 0 when none is stored. The usage is written
    // with the default 999999, so a usage of 0 is stored and keeps an
    // envelope that has nothing else stored; 999999 removes it.
    qint64 getEnvelopeUsage(qint64 envelopeId) const;
    void setEnvelopeUsage(qint64 envelopeId, qint64 usage);
    // The items the envelope cuts, in the order they were added.
    QVector<qint64> getEnvelopeSubjectIdList(qint64 envelopeId) const;
    void addEnvelopeSubject(qint64 envelopeId, qint64 itemId);
    void removeEnvelopeSubject(qint64 envelopeId, qint64 itemId);
    QVector<CNubraEnvelopeSelectable*> getEnvelopeSelectable(qint64 viewId, qint64 envelopeId) const;
    void createEnvelopeSelectable(qint64 viewId, qint64 envelopeId) const;

    // ---- The zone's own settings ("1D") ------------------------------------
    double getTolerance() const;
    void setTolerance(double value);
    qint64 getLayers() const;
    void setLayers(qint64 value);
    qint64 getBCDetect() const;
    void setBCDetect(qint64 value);
    double getCFLFactor() const;
    void setCFLFactor(double value);
    qint64 getSpatialOrder() const;
    void setSpatialOrder(qint64 value);
    qint64 getSpatialOrderSubType() const;
    void setSpatialOrderSubType(qint64 value);
    qint64 getHybridBlendFunction() const;
    void setHybridBlendFunction(qint64 value);
    qint64 getHybridCentralOrder() const;
    void setHybridCentralOrder(qint64 value);
    double getHybridSigma() const;
    void setHybridSigma(double value);
    qint64 getGISShield() const;
    void setGISShield(qint64 value);
    bool getGISWallDistanceShield() const;
    void setGISWallDistanceShield(bool value);
    double getGISWallDistanceValue() const;
    void setGISWallDistanceValue(double value);
    qint64 getMinimizationPriority() const;
    void setMinimizationPriority(qint64 value);
    // 1.0 for parameter 2, else 0.0 by default.
    double getSuitabilityValue(qint64 parameter) const;
    void setSuitabilityValue(qint64 parameter, double value);
    bool getAllowInnerInterp() const;
    void setAllowInnerInterp(bool value);
    bool getAllowFSInterp() const;
    void setAllowFSInterp(bool value);
    bool getAllowUnhandledInterpolation() const;
    void setAllowUnhandledInterpolation(bool value);
    bool getDisableInterpolation() const;
    void setDisableInterpolation(bool value);
    bool getCutByBodies() const;
    void setCutByBodies(bool value);
    qint64 getSurfaceCut() const;
    void setSurfaceCut(qint64 value);
    QString getChimeraTolerance() const;
    void setChimeraTolerance(QString value);
    qint64 getChimeraMode() const;
    void setChimeraMode(qint64 value);
    qint64 getZonalTurbulence() const;
    void setZonalTurbulence(qint64 value);
    qint64 getSGSLength() const;
    void setSGSLength(qint64 value);
    qint64 getGridLengthScale() const;
    void setGridLengthScale(qint64 value);
    qint64 getFkMethod() const;
    void setFkMethod(qint64 value);
    QString getFkValue() const;
    void setFkValue(QString value);
    qint64 getMultigridLevel() const;
    void setMultigridLevel(qint64 value);
    qint64 getMultigridDamp() const;
    void setMultigridDamp(qint64 value);
    // Direction 0 I, 1 J, 2 K; levels from 1.
    bool getMultigridCoarse(qint64 direction, qint64 level) const;
    void setMultigridCoarse(qint64 direction, qint64 level, bool value);
    bool getEnableCropDirection(qint64 direction) const;
    void setEnableCropDirection(qint64 direction, bool value);
    qint64 getCropLimit(qint64 direction) const;
    void setCropLimit(qint64 direction, qint64 value);

    // ---- Settings towards other items ("2D") -------------------------------
    bool getExclusiveBody(qint64 bodyId) const;
    void addExclusiveBody(qint64 bodyId);
    void removeExclusiveBody(qint64 bodyId);
    qint64 getInterpolationPriority(qint64 itemId) const;
    void setInterpolationPriority(qint64 itemId, qint64 priority);
    qint64 getItemSurfaceCut(qint64 itemId) const;
    void setItemSurfaceCut(qint64 itemId, qint64 surfaceCut);

    // ---- Editing boundary conditions and envelopes ------------------------
    // Ids that the zone does not hold make every edit a no-op (those that
    // return an id answer -1), except setBCFace, which creates the group.
    // Every edit keeps the entry's selectables in all views in step.
    qint64 createBC(Face_e face, NubraBCType_e type, bool createSelectable);
    void setBCFace(qint64 bcId, Face_e face);
    void setBCType(qint64 bcId, NubraBCType_e type);
    void setBCLimits(qint64 bcId, IVector3D start, IVector3D end);
    void setBCIJKMin(qint64 bcId, IVector3D start);
    void setBCIJKMax(qint64 bcId, IVector3D end);
    // A copy of the condition's group under a new id, without gas fractions.
    qint64 duplicateBC(qint64 bcId);
    // The group goes; the condition's gas fractions stay in the pack.
    void deleteBC(qint64 bcId);
    // The free-stream fractions of the active gas components into the BC.
    void loadBCFSComponent(qint64 bcId);
    void clearBCSelectable(qint64 viewId, qint64 bcId) const;
    qint64 createEnvelope(IVector3D start, IVector3D end, bool createSelectable);
    // The first envelope in list order with exactly that range, or -1.
    qint64 getEnvelopeIndex(IVector3D start, IVector3D end) const;
    void setEnvelopeLimits(qint64 envelopeId, IVector3D start, IVector3D end);
    void setEnvelopeIJKMin(qint64 envelopeId, IVector3D start);
    void setEnvelopeIJKMax(qint64 envelopeId, IVector3D end);
    qint64 duplicateEnvelope(qint64 envelopeId);
    void deleteEnvelope(qint64 envelopeId);
    void clearEnvelopeSelectable(qint64 viewId, qint64 envelopeId) const;

    // ---- Grid, handedness, conversion, cropping ----------------------------
    // Stores "Grid.IsRHS" from the transformed grid (true without one).
    void calcIsRightHand();
    // After the grid directions were reversed ("Grid.Convert"): moves the
    // conditions, envelopes, force overlaps and solver ranges along.
    void applyConvertOnValues();
    // Builds the crop ranges so that no piece holds maxPoints points or
    // more where a cut is allowed; one piece leaves the zone uncropped.
    void cropZone(qint64 maxPoints);
    // Halves the box recursively across its largest direction that may be
    // cut; appends lower and upper corners of the pieces to out.
    static void cropRange(const IVector3D& start, const IVector3D& end, qint64 maxPoints,
                          const QVector<bool>& enabled, const QVector<qint64>& limits, QVector<IVector3D>& out);
    // One interpolation search of the target's cells in the source (the
    // zone's transformed grid when null) as donor donorId.
    void searchInterpolation(IGrid* target, qint64 donorId, IGrid* source);
    // The interpolation search's state: the record array is the caller's.
    void setSearchBuffer(SInterpolationData* records, qint64 pointCount);
    qint64 getSearchFoundCount() const { return m_nSearchFoundCount; }
    QVector<qint64> getSearchedDonorIdList() const { return m_searchedDonorIdList; }

    // ---- Hit tests (0-based point indices, inclusive ranges) ---------------
    // The linear index of the lowest corner of a cell of the range that holds
    // the point at the time code, or -1. Off the GUI thread only under the
    // hit-test lock.
    qint64 zoneHitTest(double x, double y, double z, qint64 i0, qint64 i1, qint64 j0, qint64 j1, qint64 k0,
                       qint64 k1, double timeCode) const;
    qint64 zoneHitTestRec(double x, double y, double z, qint64 i0, qint64 i1, qint64 j0, qint64 j1, qint64 k0,
                          qint64 k1, const double* X, const double* Y, const double* Z, IStructredSolution* hole,
                          qint64 ni, qint64 nj, qint64 nk) const;
    // Whether the point lies in the hexahedron of eight linear point indices
    // of the zone's grid at time code -1, within the slack per direction.
    bool quadHitTest(double x, double y, double z, const qint64* corners, double slackI, double slackJ,
                     double slackK) const;
    // The same test on coordinate arrays already taken.
    static bool quadHitTest(double x, double y, double z, const qint64* corners, const double* X, const double* Y,
                            const double* Z, double slackI, double slackJ, double slackK);
    static bool quadHitTest2D(double u, double v, const qint64* corners, const double* U, const double* V);
    // The closed triangle test; edges and corners count as inside.
    static bool pointInTriangle(double px, double py, double ax, double ay, double bx, double by, double cx,
                                double cy);

private:
    // The box of a crop index: the whole zone for -1, else the crop range;
    // false for an index that names no crop range.
    bool cropBox(qint64 cropIndex, IVector3D& lower, IVector3D& upper) const;
    // The grid path as the saved bytes hold it.
    QString storedGridPath() const;
    // The zone's selectables of one kind in a view (every view for -1).
    QVector<ISelectable*> kindSelectables(qint64 viewId, qint64 mask) const;
    // createBCSelectable and createEnvelopeSelectable for one view, given
    // the selectable found for the id (null for none) and the main one.
    void placeBCSelectable(qint64 viewId, qint64 bcId, CNubraBCSelectable* existing, ISelectable* main) const;
    void placeEnvelopeSelectable(qint64 viewId, qint64 envelopeId, CNubraEnvelopeSelectable* existing,
                                 ISelectable* main) const;

    QVector<IVector3D> m_cropStartList;
    QVector<IVector3D> m_cropEndList;
    QVector<qint64> m_cropBoardList;

protected:
    // State of the interpolation search between zones.
    QVector<qint64> m_searchedDonorIdList;
    SInterpolationData* m_pSearchBuffer = nullptr;
    qint64 m_nSearchPointCount = 0;
    qint64 m_nSearchFoundCount = 0;
};
