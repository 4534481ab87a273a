// CDravoSolver holds the solver settings of one Dravo case as a parameter
// pack with dotted keys: the physical model, numerics, steps, reference
// values, the materials and the output, log and table file lists of the
// shared solver settings. Each Dravo document owns one; it is saved, loaded
// and undone with the document.
#pragma once

#include "modules/unstructured/unstructuredsolversettings.h"

class CDravoSolver : public CUnstructuredSolverSettings
{
public:
    CDravoSolver() = default;

    // The settings of a new case: the material "Material 1", the output file
    // "plot", the log file "convergence" (echoed to the screen) and the table
    // file "table", none with parameters.
    void initializeData();

    // Materials, addressed by position like the files.
    qint64 addMaterial();
    qint64 getMaterialCount() const;
    qint64 getMaterialId(qint64 index) const;
    QString getMaterialName(qint64 index) const;
    void setMaterialName(qint64 index, const QString& name);
};
