// CFlippedGrid shows one grid with any of its I, J and K index directions
// reversed, so a block can be turned to match its neighbours without copying
// points. With no direction reversed it passes every request through.
#pragma once

#include "model/grid.h"
#include "model/internal/viewcoordinatecache.h"

class CFlippedGrid : public CGrid
{
public:
    explicit CFlippedGrid(IGrid* source);
    ~CFlippedGrid() override;

    // A new view of the same source with the same flips; the caller owns it.
    CFlippedGrid* Duplicate() const;
    // Reverses one direction again and forgets everything computed from the
    // points as they were.
    void toggleFlip(Direction_e direction);
    bool getFlip(Direction_e direction) const;
    bool isFlipped() const { return m_bFlipped; }
    IGrid* getSourceGrid() const { return m_pSourceGrid; }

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
    IVector3D flipped(const IVector3D& ijk) const;

    IGrid* m_pSourceGrid;
    bool m_bFlipped = false;
    bool m_bFlipI = false;
    bool m_bFlipJ = false;
    bool m_bFlipK = false;
    CViewCoordinateCache m_cache;
};
