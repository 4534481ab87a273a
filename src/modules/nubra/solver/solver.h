// CSolver holds the simulation-wide settings of one Nubra case as a parameter
// pack with dotted keys: free stream, execution, numerical scheme, turbulence,
// thermochemistry, chimera, steps, CFL ramps, cutoffs, reference values and
// the output and log files the solver writes. Each Nubra simulation owns one;
// it is saved, loaded, copied and undone with its simulation.
//
// An untouched setting occupies no storage: every read and write passes the
// key's default. Choice settings default to a value of their option table,
// computed afresh at each access. Output files, their data rows and log files
// are addressed by position in stored order; a position past the end
// addresses the id -1.
#pragma once

#include "core/datapack.h"
#include "modules/nubra/solver/nubraenums.h"

#include <QPointF>
#include <QTextStream>
#include <QString>
#include <QStringList>
#include <QVector>

// One row of a CFL ramp: the growth law towards the row, the iteration at
// which the row's CFL is reached, and that CFL.
struct SCFL
{
    Growth_e growth = GROWTH_LINEAR;
    qint64 iteration = 100;
    double cfl = 1.0;

    bool operator==(const SCFL& other) const
    {
        return growth == other.growth && iteration == other.iteration && cfl == other.cfl;
    }
};

// One data row of an output file: the item it covers (-1 none), its index
// range, its kind and boundary-condition type, as the row setters store them.
struct SOutputFileDataRow
{
    qint64 scopeId = -1;
    IVector3D ijkMin = IVector3D(1, 1, 1);
    IVector3D ijkMax = IVector3D(1, 1, 1);
    qint64 type = 0;
    qint64 bcType = 0;
};

class CSolver : public CDataPack
{
public:
    // The value meaning "not set" of doubles, points and vectors.
    static constexpr double kNotSet = 999999.0;

    CSolver() = default;

    // Replaces the whole pack by the bytes; false, with the pack unchanged,
    // for truncated or corrupt bytes.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Clamps the index ranges of output data rows scoped to the zone (every
    // zone for -1) into the zone's point counts. Nothing happens unless
    // "#SimulationId" names a registered simulation.
    virtual void clampData(qint64 zoneId);

    // The settings of a new case: the 5-species preset with N2 dominant, the
    // output files "global_c" (cell centres, "ORVEL.ERR") and "global_n"
    // ("xyzb") with one data row each, the log file "global" ("default",
    // "ITIME", "STIME" in the global scope).
    void initializeData();

    // Thermochemistry components (positions in the component name list).
    void setMCGPreset(qint64 preset);
    void setComponentActive(qint64 componentId, bool active);
    void resetComponents();
    // The ids of the active components in the order they were activated.
    QVector<qint64> getActiveComponentList() const;
    bool getComponentActive(qint64 componentId) const;
    qint64 getDominantComponent() const;
    // 22 for the component named "O2", 1e-05 for any other and for an id
    // outside the component name list.
    double getComponentFraction(qint64 componentId) const;
    void setComponentFraction(qint64 componentId, double fraction);

    // Output files, data rows and log files; each add returns the new
    // entry's position.
    qint64 addOutputFile(bool withData);
    qint64 addOutputFileData(qint64 filePosition);
    qint64 addLogFile();
    // Appends the rows to the file at the position, storing exactly what
    // addOutputFileData and the row setters would one row at a time, but
    // reading the file's row ids once: many rows take linear time. Returns
    // the position of the first new row; -1, with nothing stored, past the end.
    qint64 addOutputFileDataRows(qint64 filePosition, const QVector<SOutputFileDataRow>& rows);
    void removeOutputFile(qint64 filePosition);
    void removeOutputFileData(qint64 filePosition, qint64 dataPosition);
    void removeLogFile(qint64 filePosition);

    // CFL ramp 0 mean flow, 1 turbulence, 2 non-equilibrium.
    void setCFLList(qint64 ramp, const QVector<SCFL>& rows);
    QVector<SCFL> getCFLList(qint64 ramp) const;

    // Writes the solver section of the input file for the mode: the section
    // head, execution, flow condition, numerical scheme, turbulence,
    // thermochemistry, steps, CFL, cutoffs, the output and log files and the
    // reference and chimera sections (mode 1: only the output and log files;
    // mode 2: all but them). False, with nothing written, when the owning
    // simulation is not registered; false when the thermochemistry input is
    // in error (the lines before stay, nothing after is written).
    bool exportInputFile(QTextStream& stream, QString directory, const QVector<qint64>& excludedIds,
                         InputFileMode_e mode) const;
    // The block of one output file and of one log file, by position.
    void exportOutputFile(qint64 filePosition, QTextStream& stream, QVector<qint64> excludedIds) const;
    void exportLogFile(qint64 filePosition, QTextStream& stream, QVector<qint64> excludedIds) const;

    // Drops every reference to the item: output data rows scoped to it and
    // log parameters whose scope it is.
    void itemIdDeleted(qint64 itemId);
    // Mirrors the index ranges of the output data rows scoped to the zone
    // along the direction (0 I, 1 J, 2 K), as when the zone's direction is
    // reversed.
    void applyConvertOnValues(qint64 zoneId, qint64 direction);

    // Choice settings of the numerical scheme.
    qint64 getPhysicalModel() const;
    void setPhysicalModel(qint64 value);
    qint64 getEquationSet() const;
    void setEquationSet(qint64 value);
    qint64 getTimeMarching() const;
    void setTimeMarching(qint64 value);
    qint64 getMethod() const;
    void setMethod(qint64 value);
    qint64 getExplicitNumericalScheme() const;
    void setExplicitNumericalScheme(qint64 value);
    qint64 getImplicitNumericalScheme() const;
    void setImplicitNumericalScheme(qint64 value);
    qint64 getLimiter() const;
    void setLimiter(qint64 value);
    qint64 getConvectionFlux() const;
    void setConvectionFlux(qint64 value);
    qint64 getConvectionJacobian() const;
    void setConvectionJacobian(qint64 value);
    qint64 getSpatialOrderSubType() const;
    void setSpatialOrderSubType(qint64 value);
    bool getExcludedTimeStepCalculation(qint64 direction) const;
    void setExcludedTimeStepCalculation(qint64 direction, bool excluded);

    // Turbulence.
    qint64 getTurbModel() const;
    void setTurbModel(qint64 value);
    qint64 getTurbScheme() const;
    void setTurbScheme(qint64 value);
    qint64 getTurbLimiter() const;
    void setTurbLimiter(qint64 value);
    double getFkValue() const;
    double getGISWallDistanceValue() const;

    // Thermochemistry choices, files and tabulation.
    qint64 getThermalRelaxation() const;
    void setThermalRelaxation(qint64 value);
    qint64 getMassDiffusion() const;
    void setMassDiffusion(qint64 value);
    qint64 getChemicalKinetics() const;
    void setChemicalKinetics(qint64 value);
    qint64 getThermodynamicalProperties() const;
    void setThermodynamicalProperties(qint64 value);
    qint64 getTransportModel() const;
    void setTransportModel(qint64 value);
    qint64 getViscousModel() const;
    void setViscousModel(qint64 value);
    qint64 getChemicalEquillibrium() const;
    void setChemicalEquillibrium(qint64 value);
    qint64 getNeqLimiter() const;
    void setNeqLimiter(qint64 value);
    qint64 getNeqScheme() const;
    void setNeqScheme(qint64 value);
    QString getReactionFile() const;
    void setReactionFile(const QString& path);
    QString getCanteraDBFile() const;
    void setCanteraDBFile(const QString& path);
    QString getKestalDBPath() const;
    void setKestalDBPath(const QString& path);
    bool getCreateKestal() const;
    qint64 getTabulationResolution() const;
    double getTabulationPressureMin() const;
    double getTabulationPressureMax() const;
    double getTabulationTemperatureMin() const;
    double getTabulationTemperatureMax() const;

    // Chimera.
    QString getWallDistanceSave() const;
    void setWallDistanceSave(const QString& folder);
    QString getWallDistanceLoad() const;
    void setWallDistanceLoad(const QString& folder);
    QString getChimeraSave() const;
    void setChimeraSave(const QString& folder);
    QString getChimeraLoad() const;
    void setChimeraLoad(const QString& folder);
    // A SuitabilityParameter_e code; 1.0 for SUITABILITY_MAX_DIAGONAL, else
    // 0.0 by default.
    double getSuitabilityValue(qint64 parameter) const;
    void setSuitabilityValue(qint64 parameter, double weight);

    // CFL, cutoffs, reference values, free stream.
    double getInitialTurbCFL() const;
    double getInitialNeqCFL() const;
    // A NUBRA_CutoffParameter_e code; (minimum, maximum), a coordinate at
    // 999999 is not set. The pair is stored whole or not at all.
    QPointF getCutoff(qint64 parameter) const;
    void setCutoff(qint64 parameter, double minimum, double maximum);
    void setCutoff(qint64 parameter, QPointF limits);
    DVector3D getRefPoint() const;
    void setRefPoint(DVector3D point);
    DVector3D getMomentsLength() const;
    void setMomentsLength(DVector3D lengths);
    DVector3D getDynamicPressureVelocity() const;
    void setDynamicPressureVelocity(DVector3D velocity);
    double getUVW(qint64 component) const;
    void setUVW(qint64 component, double value);

    // Output files by position.
    qint64 getOutputFileCount() const;
    qint64 getOutputFileId(qint64 filePosition) const;
    // Reads "NONAME" when no name is stored; the empty name removes the
    // stored one, so "NONAME" itself is stored like any other name.
    QString getOutputFileName(qint64 filePosition) const;
    void setOutputFileName(qint64 filePosition, const QString& name);
    qint64 getOutputFileType(qint64 filePosition) const;
    void setOutputFileType(qint64 filePosition, qint64 type);
    bool getOutputFileWriteOnNodes(qint64 filePosition) const;
    void setOutputFileWriteOnNodes(qint64 filePosition, bool onNodes);
    qint64 getOutputFileWriteEvery(qint64 filePosition) const;
    void setOutputFileWriteEvery(qint64 filePosition, qint64 every);
    qint64 getOutputFileWriteEveryAmount(qint64 filePosition) const;
    void setOutputFileWriteEveryAmount(qint64 filePosition, qint64 amount);
    qint64 getOutputFileOverwrite(qint64 filePosition) const;
    void setOutputFileOverwrite(qint64 filePosition, qint64 overwrite);
    // "IsCombined": true (the default) when the output's functions share one file.
    bool getOutputFileIsCombined(qint64 filePosition) const;
    void setOutputFileIsCombined(qint64 filePosition, bool combined);
    QStringList getOutputFileParameterList(qint64 filePosition) const;
    void setOutputFileParameterList(qint64 filePosition, const QStringList& parameters);

    // Output data rows by file and row position.
    qint64 getOutputFileDataCount(qint64 filePosition) const;
    qint64 getOutputFileDataId(qint64 filePosition, qint64 dataPosition) const;
    qint64 getOutputFileDataScopeId(qint64 filePosition, qint64 dataPosition) const;
    void setOutputFileDataScopeId(qint64 filePosition, qint64 dataPosition, qint64 scopeId);
    IVector3D getOutputFileDataIJKMin(qint64 filePosition, qint64 dataPosition) const;
    void setOutputFileDataIJKMin(qint64 filePosition, qint64 dataPosition, IVector3D ijk);
    IVector3D getOutputFileDataIJKMax(qint64 filePosition, qint64 dataPosition) const;
    void setOutputFileDataIJKMax(qint64 filePosition, qint64 dataPosition, IVector3D ijk);
    qint64 getOutputFileDataType(qint64 filePosition, qint64 dataPosition) const;
    void setOutputFileDataType(qint64 filePosition, qint64 dataPosition, qint64 type);
    qint64 getOutputFileDataBCType(qint64 filePosition, qint64 dataPosition) const;
    void setOutputFileDataBCType(qint64 filePosition, qint64 dataPosition, qint64 bcType);

    // Log files by position; the parameter and scope-id lists are parallel.
    qint64 getLogFileCount() const;
    qint64 getLogFileId(qint64 filePosition) const;
    QString getLogFileName(qint64 filePosition) const;
    void setLogFileName(qint64 filePosition, const QString& name);
    qint64 getLogFileWriteEvery(qint64 filePosition) const;
    void setLogFileWriteEvery(qint64 filePosition, qint64 every);
    QStringList getLogFileParameterList(qint64 filePosition) const;
    void setLogFileParameterList(qint64 filePosition, const QStringList& parameters);
    QVector<qint64> getLogFileScopeIdList(qint64 filePosition) const;
    void setLogFileScopeIdList(qint64 filePosition, const QVector<qint64>& scopeIds);

private:
    // Sections of the input file; equationSet and physical model and time
    // marching are the values fixed by the frame.
    void exportExecution(QTextStream& stream, qint64 equationSet) const;
    void exportFlowCondition(QTextStream& stream) const;
    void exportNumericalScheme(QTextStream& stream, qint64 equationSet, bool talmo) const;
    void exportTurbulence(QTextStream& stream) const;
    bool exportMCG(QTextStream& stream) const;
    void exportSteps(QTextStream& stream) const;
    void exportCFL(QTextStream& stream) const;
    void exportCutoff(QTextStream& stream) const;
    void exportReferenceValues(QTextStream& stream) const;
    // The spatial order, fixed to its option list.
    qint64 spatialOrder() const;
    // A stored position into a word list of count entries; outside it the
    // default, with a debug line naming the key.
    qint64 listedIndex(const QString& key, qint64 def, qint64 count) const;
    void exportChimera(QTextStream& stream) const;
    qint64 readOption(const QString& key, qint64 def) const;
    void writeOption(const QString& key, qint64 value, qint64 def);
    // The id at the position among the integer-named groups under the
    // prefix; -1 past the end.
    qint64 idAt(const QString& prefix, qint64 position) const;
    // The key prefix "Output.<id>" of a file position and
    // "Output.<id>.Data.<id>" of a row position.
    QString outputKey(qint64 filePosition) const;
    QString outputDataKey(qint64 filePosition, qint64 dataPosition) const;
    QString logKey(qint64 filePosition) const;
    // Creates the group "<prefix>.<next id>" with its placeholder and returns
    // the new entry's position.
    qint64 appendEntry(const QString& prefix);
    // The owning simulation's item with the id, when the simulation is
    // registered and holds the item; its point counts go to dimension.
    bool findZoneDimension(qint64 itemId, IVector3D& dimension) const;
};
