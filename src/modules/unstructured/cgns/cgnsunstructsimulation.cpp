// CCgnsUnstructSimulation: type, convergence items and case sources of the
// unstructured CGNS document.
#include "modules/unstructured/cgns/cgnsunstructsimulation.h"

CCgnsUnstructSimulation::CCgnsUnstructSimulation() : TCgnsSimulation<CSelkaSimulation>(8, 1001, 32) {}

CgnsCommon::SReferenceState CCgnsUnstructSimulation::readReferenceStateSource(const QString& source) const
{
    return CgnsCommon::readReferenceStateFromDir(source);
}

QVector<CgnsCommon::SConvergenceHistory> CCgnsUnstructSimulation::readConvergenceHistorySource(
    const QString& source) const
{
    return CgnsCommon::readConvergenceHistoryFromDir(source);
}
