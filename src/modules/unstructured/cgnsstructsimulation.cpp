// CCgnsStructSimulation: type, convergence items and case sources of the
// structured CGNS document.
#include "modules/unstructured/cgnsstructsimulation.h"

// The base takes the type-specific numbers, so this class adds just its sources and the
// moving-grid flag.
CCgnsStructSimulation::CCgnsStructSimulation() : TCgnsSimulation<CPlot3DSimulation>(7, 1000, 256) {}

bool CCgnsStructSimulation::openDisplayFilesDialog(qint64) { return false; }

// The source is the path of one file, so an unchanged file with a cached record is answered
// without being opened.
CgnsCommon::SReferenceState CCgnsStructSimulation::readReferenceStateSource(const QString& source) const
{
    return CgnsCommon::readReferenceState(source);
}

QVector<CgnsCommon::SConvergenceHistory> CCgnsStructSimulation::readConvergenceHistorySource(
    const QString& source) const
{
    return CgnsCommon::readConvergenceHistory(source);
}

void CCgnsStructSimulation::setIsMovingGrid(bool moving) { m_bIsMovingGrid = moving; }
bool CCgnsStructSimulation::getIsMovingGrid() const { return m_bIsMovingGrid; }
