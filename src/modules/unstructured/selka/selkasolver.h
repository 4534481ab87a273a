// CSelkaSolver holds the solver settings of one Selka case as a parameter
// pack with dotted keys ("Flow.Mach", "Steps.TimeStep", ...) and the output,
// log and table file lists of the shared solver settings. Each Selka
// document owns one; it is saved, loaded and undone with the document. It
// also writes the per-scope output lines and the table points of the Selka
// input file.
#pragma once

#include "core/dvector3d.h"
#include "modules/unstructured/common/unstructuredsolversettings.h"

#include <QObject>
#include <QVariant>

class QTextStream;

class CSelkaSolver : public QObject, public CUnstructuredSolverSettings
{
    Q_OBJECT

public:
    CSelkaSolver() = default;

    // The settings of a new case: the output file "plot", the log file
    // "convergence" (echoed to the screen) and the table file "table", with
    // those of the default parameters that the solver's help text offers.
    void initializeData();

    // ---- The keys of the settings and their defaults ------------------------
    // Every key a Selka case keeps outside the file lists and the CFL preset
    // values, in catalogue order; the gas-component keys appear once with
    // "%1" for the component index.
    static QStringList getSettingKeyList();
    // The default every reader passes for the key, typed as it is stored
    // (double, qlonglong, bool, QString or DVector3D); the gas-component keys
    // are matched with any index. Invalid for a key outside the catalogue.
    static QVariant getSettingDefault(const QString& key);

    // ---- Gas model ---------------------------------------------------------------
    // "Equillibrium.ComponentFraction.<id>.data"; 0 when not set.
    double getComponentFraction(qint64 componentId) const;
    // The stored positions of the thermochemistry choices; the first value of
    // each choice's list when not set.
    qint64 getThermodynamicsModel() const;
    qint64 getTransportModel() const;
    qint64 getKineticsModel() const;
    qint64 getDistributionType() const;
    QString getCanteraDatabase() const;
    QString getTransportDatabase() const;
    QString getThermoDatabase() const;
    QString getReactionDatabase() const;
    QString getTablePath() const;
    // Stores of the gas model; each value equal to its reader's default
    // removes the key.
    void setComponentFraction(qint64 componentId, double fraction);
    // "Equillibrium.Active.<id>.data": the component is in the gas; false
    // removes the entry.
    bool getComponentActive(qint64 componentId) const;
    void setComponentActive(qint64 componentId, bool active);
    void setThermodynamicsModel(qint64 model);
    void setTransportModel(qint64 model);
    void setKineticsModel(qint64 model);
    void setDistributionType(qint64 type);
    void setTransportDatabase(const QString& path);
    void setThermoDatabase(const QString& path);
    void setCanteraDatabase(const QString& path);
    void setTablePath(const QString& path);

    // ---- Input file ------------------------------------------------------------
    // The settings' sections of the Selka input file, from the equation of
    // state to the Krylov section. False, with nothing written, when
    // "#SimulationId" names no simulation.
    bool exportInputFile(QTextStream& stream) const;
    // The "-plot", "-table" and "-log" lines of the files whose parameters
    // match the scope triple; the table and log lines each followed by one
    // empty line when any was written.
    void exportScopeDataToInputFile(IVector3D scope, QTextStream& stream) const;
    // The table file's complete starting and end points, "x y z " each, in
    // six significant digits; nothing for an incomplete point.
    void printPoints(qint64 index, QTextStream& stream) const;

    // ---- Values of the CFL preset ("CFL.Preset"; 3 is the custom one) ------------
    double getMFInitialCFL() const;
    double getMFFinalCFL() const;
    qint64 getMFGrowthMethod() const;
    qint64 getMFGrowthSteps() const;
    double getTurbInitialCFL() const;
    double getTurbFinalCFL() const;
    qint64 getTurbGrowthMethod() const;
    qint64 getTurbGrowthSteps() const;

    // "Ref.MomentLength" and "Ref.MomentPoint"; (999999, 999999, 999999) unset.
    DVector3D getMomentLength() const;
    DVector3D getMomentPoint() const;
    void setMomentLength(const DVector3D& value);
    void setMomentPoint(const DVector3D& value);
    // "Steps.SaveDirectory"; an empty path removes the key.
    QString getSaveDirectory() const;
    void setSaveDirectory(const QString& path);
    void setReactionDatabase(const QString& path);

private:
    // The preset's value of a CFL setting: the fixed table for presets 0 to
    // 2, the custom key for 3, the default for any other.
    double presetCFL(const char* key, double preset0, double preset1, double preset2) const;
    qint64 presetInt(const char* key, qint64 fixed) const;
};
