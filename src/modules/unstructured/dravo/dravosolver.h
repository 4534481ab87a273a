// CDravoSolver holds the solver settings of one Dravo case as a parameter
// pack with dotted keys: the physical model, the heat-transfer constants,
// the numerics with the linear-solver options of the four ablation systems,
// steps and reference values, the materials (each with its ablation
// components) and the output, log and table file lists of the shared solver
// settings. Each Dravo document owns one; it is saved, loaded and undone with
// the document. It writes the solver sections of the Dravo input file.
#pragma once

#include "core/dvector3d.h"
#include "modules/unstructured/common/unstructuredsolversettings.h"

#include <QVector>

class QTextStream;

class CDravoSolver : public CUnstructuredSolverSettings
{
public:
    CDravoSolver() = default;

    // The settings of a new case: the material "Material 1", the output file
    // "plot", the log file "convergence" (echoed to the screen) and the table
    // file "table", none with parameters.
    void initializeData();

    // ---- Materials, addressed by position like the files ---------------------
    // Each add returns the new entry's position; its id is one more than the
    // last entry's (0 for the first).
    qint64 addMaterial();
    void removeMaterial(qint64 index);
    qint64 getMaterialCount() const;
    qint64 getMaterialId(qint64 index) const;
    QString getMaterialName(qint64 index) const;
    void setMaterialName(qint64 index, const QString& name);
    // Item ids of the blocks made of the material.
    QVector<qint64> getMaterialBlockList(qint64 index) const;
    void setMaterialBlockList(qint64 index, const QVector<qint64>& itemIds);
    // Paths of the property tables; empty when not given.
    QString getMaterialVirginTable(qint64 index) const;
    void setMaterialVirginTable(qint64 index, const QString& path);
    QString getMaterialCharTable(qint64 index) const;
    void setMaterialCharTable(qint64 index, const QString& path);
    QString getMaterialGasTable(qint64 index) const;
    void setMaterialGasTable(qint64 index, const QString& path);
    QString getMaterialBTable(qint64 index) const;
    void setMaterialBTable(qint64 index, const QString& path);
    // Permeabilities and porosity; 999999 when not set.
    double getMaterialPermV(qint64 index) const;
    void setMaterialPermV(qint64 index, double value);
    double getMaterialPermC(qint64 index) const;
    void setMaterialPermC(qint64 index, double value);
    double getMaterialPorosity(qint64 index) const;
    void setMaterialPorosity(qint64 index, double value);

    // The decomposition-kinetics components of a material: rows of the
    // seven texts rv, rc, A, T, psi, T.react, gamma.
    qint64 addMaterialAblationFile(qint64 materialIndex);
    // A component of the first material.
    qint64 addAblationFile();
    void removeMaterialAblationFile(qint64 materialIndex, qint64 componentIndex);
    qint64 getAblationComponentCount(qint64 materialIndex) const;
    qint64 getAblationComponentId(qint64 materialIndex, qint64 componentIndex) const;
    QStringList getAblationComponentParameterList(qint64 materialIndex, qint64 componentIndex) const;
    void setAblationComponentParameterList(qint64 materialIndex, qint64 componentIndex, const QStringList& row);

    // ---- Scalars ----------------------------------------------------------------
    // "Steps.SaveDirectory"; empty when not set.
    QString getSaveDirectory() const;
    // Stored as given, blanks kept; empty unsets.
    void setSaveDirectory(const QString& directory);
    // "Ref.MomentLength" and "Ref.MomentPoint"; (999999, 999999, 999999) unset.
    DVector3D getMomentLength() const;
    DVector3D getMomentPoint() const;
    void setMomentLength(const DVector3D& value);
    void setMomentPoint(const DVector3D& value);

    // ---- Input file -----------------------------------------------------------------
    // The solver sections, from the equation of state to the Krylov options;
    // false, writing nothing, when the owning simulation is not registered.
    bool exportInputFile(QTextStream& stream) const;
    // The "-plot", "-table" and "-log" lines of the files whose parameters
    // match the scope triple, each group followed by one empty line when it
    // wrote any.
    void exportScopeDataToInputFile(const IVector3D& scope, QTextStream& stream) const;
    // The table file's complete starting and end points, "x y z " each;
    // nothing for an incomplete point.
    void printPoints(qint64 index, QTextStream& stream) const;

private:
    QString materialKey(qint64 index, const char* field) const;
    QString componentKey(qint64 materialIndex, qint64 componentIndex, const char* field) const;
};
