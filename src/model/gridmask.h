// CGridMask is the lazy proxy under which the grid registry files every grid
// of a case: it knows only where the data is, and on first use detects the
// file type and creates the storage grid that holds and loads the points.
// Until then, and for files that no storage class reads, it answers from its
// own fields.
#pragma once

#include "model/grid.h"

class CGridMask : public CGrid
{
public:
    CGridMask();
    ~CGridMask() override;

    void Dispose() override;
    void initializeGrid() override;
    bool isInitialized() const override;
    bool allocateMemory(qint64 pointCount) override;
    bool allocateMemoryForOverwrite(qint64 pointCount) override;
    IGrid* getConcreteGrid() override;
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

    // The memory-item id of the storage, -1 without storage.
    qint64 getMemoryItemId() const override;

private:
    IGrid* m_pStorage = nullptr;
    bool m_bInitializationOpen = true;
};
