// CCgnsStructSimulation is the document of a structured CGNS case (one file or
// a numbered series): a Plot3D document of the "CGNS Structured" type with the
// case's reference state and convergence histories, read from the file.
#pragma once

#include "modules/plot3d/plot3dsimulation.h"
#include "modules/unstructured/cgnssimulation.h"

class CCgnsStructSimulation : public TCgnsSimulation<CPlot3DSimulation>
{
public:
    CCgnsStructSimulation();

    // The Plot3D import of display files does not apply: nothing, false.
    bool openDisplayFilesDialog(qint64 viewId) override;

    CgnsCommon::SReferenceState readReferenceStateSource(const QString& source) const override;
    QVector<CgnsCommon::SConvergenceHistory> readConvergenceHistorySource(const QString& source) const override;

    // The grid changes between the levels of the series.
    void setIsMovingGrid(bool moving);
    bool getIsMovingGrid() const;

private:
    bool m_bIsMovingGrid = false;
};
