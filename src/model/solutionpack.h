// CSolutionPack shows several structured blocks of one item as one solution
// over the bounding IJK box of the blocks: every access at an IJK position
// goes to the first block in list order that is valid there. A lookup table
// built once per pack narrows each access to the blocks whose IJK box holds
// the position, so reads do not scan every block. It owns one use of each
// block and gives them back when it is deleted; its own Dispose() deletes it.
//
// A block is assumed never to be valid outside its own IJK box (offset to
// offset + dimension - 1); blocks without an IJK extent of their own are
// asked everywhere.
#pragma once

#include "model/solution.h"

#include <cstdint>
#include <vector>

class CSolutionPack : public CSolution
{
public:
    explicit CSolutionPack(QVector<IStructredSolution*> blocks);
    ~CSolutionPack() override;

    using CSolution::getBlockList;
    using CSolution::getScalar;
    using CSolution::getVec;

    // The first block valid at a position, or null.
    IStructredSolution* getSolution(const long long& i, const long long& j, const long long& k) const;
    IStructredSolution* getSolution(const IVector3D& ijk) const;
    IStructredSolution* getSolution(const long long* ijk) const;
    // The block at a linear index over the pack's own box.
    IStructredSolution* getSolution(const long long& index) const;

    void Dispose() override;
    void Initialize() override;
    bool getIsInitialized() override;
    void getVec(const long long& index, double* out) override;
    DVector3D getVec(const long long& index) override;
    double getScalar(const long long& index) override;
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
    void calculateMinMax() override;
    QVector<IStructredSolution*> getParentSolutionList() override;

    long long getBlockCount() const { return m_blockCount; }
    const QVector<IStructredSolution*>& getBlockList() const { return m_blockList; }

private:
    // Along one axis, the positions where some block's box starts or ends cut
    // the axis into slabs; each slab has one row of bits, one per block whose
    // box covers it. A last row, used outside every slab, holds the blocks
    // without an extent (which are also in every other row).
    struct SAxisSlabs
    {
        std::vector<long long> cuts;
        // Slab of each position from cuts.front(), when the span is small.
        std::vector<int> slabOfPosition;
        std::vector<uint64_t> rows;

        int slab(long long position) const;
    };

    void buildLookup();
    IVector3D ijkOfIndex(long long index) const;

    long long m_blockCount = 0;
    QVector<IStructredSolution*> m_blockList;
    IStructredSolution* const* m_pBlocks = nullptr;
    int m_wordCount = 0;
    SAxisSlabs m_axis[3];
};
