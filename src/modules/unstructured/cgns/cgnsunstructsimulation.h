// CCgnsUnstructSimulation is the document of an unstructured CGNS case: a
// Selka document of the "CGNS Unstructured" type filled from a CGNS folder,
// with the case's reference state and convergence histories read from the
// folder's first file that has them.
#pragma once

#include "modules/unstructured/cgns/cgnssimulation.h"
#include "modules/unstructured/selka/selkasimulation.h"

class CCgnsUnstructSimulation : public TCgnsSimulation<CSelkaSimulation>
{
public:
    CCgnsUnstructSimulation();

    CgnsCommon::SReferenceState readReferenceStateSource(const QString& source) const override;
    QVector<CgnsCommon::SConvergenceHistory> readConvergenceHistorySource(const QString& source) const override;
};
