// CCellPackDrawable shows a chosen set of cells of one structured block as
// points at their centres, coloured by a scalar through the colormap, hidden
// by the threshold and picked to report each cell's IJK. It follows the time
// level its view shows and the transform of its item's grids.
#pragma once

#include "render/drawable.h"

#include <memory>

class CSurfaceRawModel;
class IStructredSolution;

class CCellPackDrawable : public CDrawable
{
    Q_OBJECT

public:
    CCellPackDrawable(const QVector<IVector3D>& cells, qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CCellPackDrawable() override;

    bool isPrepareArrays() const override;
    void prepareArrays() override;
    void Draw(bool secondPass) override;
    void getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const override;
    // Reports the IJK of the cell whose number the picked point carries;
    // numbers outside the pack leave every output unchanged.
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label, double& value,
                      QString& valueLabel) override;

    virtual void setCellList(const QVector<IVector3D>& cells);
    virtual QVector<IVector3D> getCellList() const;
    virtual qint64 getCellCount() const;
    // The centre of cell n in grid coordinates; (0, 0, 0) without a grid.
    virtual void getCellCenter(double* out, qint64 n, IGrid* grid, double tolerance) const;
    virtual DVector3D getCellCenter(qint64 n, IGrid* grid, double tolerance) const;
    // The scalar at the cell's own IJK; 0 without a solution.
    virtual double getCellValue(qint64 n, IStructredSolution* solution) const;
    // The transform of the item's grids at the drawable's time code.
    CTransform getModelTransform() const override;

    void prepareRawModelGeometry();
    void prepareRawModelSolution();
    void prepareRawModelThreshold();
    void setUniformData();
    void updateRawModelGeometry();
    void updateRawModelSolution();
    void updateRawModelThreshold();

    std::unique_ptr<CSurfaceRawModel> m_pRawModel;
    QVector<DVector3D> m_cellCenters;
    QVector<float> m_outlineFlags;
    QVector<float> m_cellValues;
    QVector<DVector3D> m_thresholdValues;
    QVector<IVector3D> m_cells;

private:
    // The item's cell-point tolerance; 0 when the simulation or item is unknown.
    double cellPointTolerance() const;
};
