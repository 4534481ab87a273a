// CGridPack shows several grids as one index space (the smallest IJK box
// that encloses them all); each index is answered by the first packed grid
// that holds it. It holds one use of each packed grid and is owned by
// whoever asked for it; Dispose deletes it and returns the uses.
#pragma once

#include "model/grid.h"

class CGridPack : public CGrid
{
public:
    explicit CGridPack(QVector<IGrid*> grids);
    ~CGridPack() override;

    const QVector<IGrid*>& getGridList() const { return m_gridList; }

    void Dispose() override;
    void initializeGrid() override;
    bool isInitialized() const override;
    bool allocateMemory(qint64 pointCount) override;
    IGrid* getConcreteGrid() override;
    QStringList& getBCNameList(bool load) override;
    BCPolygonList& getBCPolygonList(bool load) override;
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
    // The first packed grid that holds the index, or null.
    IGrid* holder(qint64 i, qint64 j, qint64 k) const;

    QVector<IGrid*> m_gridList;
};
