// CSolutionGrid presents a structured grid's point coordinates as a solution:
// the vector at a point is its (x, y, z), the scalar its x; ranges, validity
// and extremes are the grid's. It holds one use of the grid, given back when
// it is deleted; its own Dispose() deletes it.
#pragma once

#include "model/solution.h"

class IGrid;

class CSolutionGrid : public CSolution
{
public:
    explicit CSolutionGrid(IGrid* grid);
    ~CSolutionGrid() override;

    using CSolution::getScalar;
    using CSolution::getVec;

    void Dispose() override;
    void Initialize() override;
    bool getIsInitialized() override;
    Precision_e getPrecision() const override;
    void getVec(const long long& index, double* out) override;
    DVector3D getVec(const long long& index) override;
    double getScalar(const long long& index) override;
    QPair<double, double> getRange(Axis_e axis, bool compute) override;
    void setRange(Axis_e axis, double min, double max) override;
    bool getIsInsideRange(long long i, long long j, long long k) const override;
    bool getIsValid(long long i, long long j, long long k) const override;
    void getVec(long long i, long long j, long long k, double* out) override;
    void getVec(const IVector3D& ijk, double* out) override;
    void getVec(const long long* ijk, double* out) override;
    DVector3D getVec(long long i, long long j, long long k) override;
    DVector3D getVec(const IVector3D& ijk) override;
    DVector3D getVec(const long long* ijk) override;
    double getScalar(long long i, long long j, long long k) override;
    double getScalar(const IVector3D& ijk) override;
    double getScalar(const long long* ijk) override;
    IVector3D getMinIJK(Axis_e axis) override;
    IVector3D getMaxIJK(Axis_e axis) override;
    void calculateMinMax() override;
    QVector<IStructredSolution*> getParentSolutionList() override;

    // The grid's memory-item id (-1 without a grid): uses count on the grid.
    virtual long long getInnerMemoryItemId() const;
    long long getMemoryItemId() const override;

    IGrid* getGrid() const { return m_pGrid; }

private:
    IGrid* m_pGrid;
};
