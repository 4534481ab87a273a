// CTransformGrid shows one grid through the matrix of a CTransform (the
// placement of a case item): every point read from it is the source's point
// mapped by the matrix. It holds no points of its own; coordinate arrays are
// built from the mapped points on request.
#pragma once

#include "core/transform.h"
#include "model/grid.h"
#include "model/internal/viewcoordinatecache.h"

class CTransformGrid : public CGrid
{
public:
    CTransformGrid(IGrid* source, CTransform transform);
    ~CTransformGrid() override;

    // Replaces the matrix and forgets everything computed from the old points.
    void setTransform(CTransform transform);
    const CTransform& getTransform() const { return m_transform; }
    IGrid* getSourceGrid() const { return m_pSourceGrid; }
    bool isIdentity() const { return m_bIdentity; }

    void Dispose() override;
    void initializeGrid() override;
    bool isInitialized() const override;
    bool allocateMemory(qint64 pointCount) override;
    IGrid* getConcreteGrid() override;
    QString getFileName() const override;
    qint64 getBlockIndex() const override;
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
    long long getMemoryItemId() const override;

private:
    void map(double* p) const;
    DVector3D map(const DVector3D& p) const;

    IGrid* m_pSourceGrid;
    CTransform m_transform;
    bool m_bIdentity = true;
    CViewCoordinateCache m_cache;
};
