// CCgnsStructSimulation is the document of a structured CGNS case (one file or
// a numbered series): a Plot3D document of the "CGNS Structured" type with the
// case's reference state and convergence histories, read from the file. Each
// structured zone becomes a block, the flow-solution fields become solutions
// and node variables, and the boundary conditions given as point ranges on a
// block face become the blocks' boundary patches. An import is planned first
// (the file checked, the series settled) without touching the document.
#pragma once

#include "core/datapack.h"
#include "core/ivector3d.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/unstructured/cgns/cgnssimulation.h"

#include <QSet>
#include <QStringList>
#include <QVector>

class CCgnsStructSimulation : public TCgnsSimulation<CPlot3DSimulation>
{
public:
    // What an import will read: the chosen file, its probe, its block sizes
    // and the accepted files of its series with their time codes. An error
    // stops the import; a warning does not.
    struct SImportPlan
    {
        QString path;
        CDataPack fileInfo;
        QVector<IVector3D> gridDimList;
        QStringList fileList;
        QVector<qint64> timeCodeList;
        bool isTransient = false;
        QString warning;
        QString error;
    };

    CCgnsStructSimulation();

    // The Plot3D import of display files does not apply: nothing, false.
    bool openDisplayFilesDialog(qint64 viewId) override;

    CgnsCommon::SReferenceState readReferenceStateSource(const QString& source) const override;
    QVector<CgnsCommon::SConvergenceHistory> readConvergenceHistorySource(const QString& source) const override;

    // The grid changes between the levels of the series.
    void setIsMovingGrid(bool moving);
    bool getIsMovingGrid() const;

    // Checks the file and settles its series; touches no document.
    static SImportPlan planImportCgnsStructured(const QString& path);
    // Blocks, grids, solutions, boundary patches and the first display of the
    // plan's files; false (and nothing built) for a plan with an error.
    bool importCgnsStructured(const SImportPlan& plan, bool movingGrid);
    // Registers the flow-solution fields of the first file, for every file of
    // the series at its time code.
    void registerCgnsFlowSolution(const QStringList& files, const QVector<qint64>& timeCodes,
                                  const QVector<IVector3D>& blockDims);
    // Boundary patches of the blocks that have none yet, from the file's
    // point-range boundary conditions on one block face.
    void readStructuredCgnsBoundaryConditions(const QString& path);
    // Hides the faces and outlines of blocks that are new since the ids were
    // taken; what existed keeps the user's visibility.
    void applyDefaultBoundaryDisplay(const QSet<qint64>& existingSelectableIds);
    // Plans and imports "GridFile" again (asking for a file when it is gone)
    // with the moving-grid choice of the first import.
    bool refreshComputationalDomain() override;
    // Its own refresh checks its file and says why it refuses one.
    bool refreshFromFiles() override { return refreshComputationalDomain(); }
    // The sizes of the case's blocks in the order of the file's zones; empty
    // when a block has no grid.
    QVector<IVector3D> blockDimensions() const;

    // The variable name of a CGNS flow-solution field.
    static QString variableNameOfField(const QString& field);
    // The readable form of a CGNS boundary type name ("BCWallViscous" ->
    // "Wall Viscous").
    static QString boundaryTypeLabel(const QString& typeName);

private:
    bool m_bIsMovingGrid = false;
};
