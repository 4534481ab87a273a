// CInterpGrid is one block between two time levels: every point is the
// blend of the points of the earlier and the later grid with a fixed weight.
// It holds one use of each of its two grids and is owned by whoever asked
// for it; Dispose deletes it and returns both uses.
#pragma once

#include "model/grid.h"

class CInterpGrid : public CGrid
{
public:
    CInterpGrid(IGrid* first, IGrid* second, double firstWeight);
    ~CInterpGrid() override;

    IGrid* getFirstGrid() const { return m_pFirstGrid; }
    IGrid* getSecondGrid() const { return m_pSecondGrid; }
    double getFirstWeight() const { return m_dFirstWeight; }

    void Dispose() override;
    void initializeGrid() override;
    bool isInitialized() const override;
    bool allocateMemory(qint64 pointCount) override;
    IGrid* getConcreteGrid() override;
    Precision_e getPrecision() const override;
    bool is2D() const override;
    qint64 getNodeCount() override;
    qint64 getCellCount() override;
    QStringList& getBCNameList(bool load) override;
    BCPolygonList& getBCPolygonList(bool load) override;
    bool isInsideRange(qint64 i, qint64 j, qint64 k) const override;
    bool isValid(qint64 i, qint64 j, qint64 k) const override;

    void getP(const qint64& i, const qint64& j, const qint64& k, double* out) override;
    void getP(const IVector3D& ijk, double* out) override;
    void getP(const qint64& index, double* out) override;
    void getP(const qint64& i, const qint64& j, const qint64& k, DVector3D& out) override;
    void getP(const IVector3D& ijk, DVector3D& out) override;
    void getP(const qint64& index, DVector3D& out) override;
    DVector3D getP(const qint64& i, const qint64& j, const qint64& k) override;
    DVector3D getP(const IVector3D& ijk) override;
    DVector3D getP(const qint64& index) override;
    void setP(qint64 index, const DVector3D& point) override;

    QVector<IGrid*> getUsedGrids() override;
    float* getFloatVec(Axis_e axis) override;
    double* getDoubleVec(Axis_e axis) override;
    void clearExtraVec() override;

private:
    DVector3D blend(const DVector3D& p1, const DVector3D& p2) const;

    IGrid* m_pFirstGrid;
    IGrid* m_pSecondGrid;
    double m_dFirstWeight;
    double m_dSecondWeight;
};
