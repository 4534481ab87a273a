// Grids for tests whose points come from a formula of their 1-based IJK, so
// that the algorithms of the grid base classes can be checked without files.
// Every point read is counted.
#pragma once

#include "model/grid.h"

#include <QMetaType>
#include <QtTest>

#include <functional>

namespace QTest {
// QCOMPARE prints values through this when a comparison fails. Qt Test frees the result with
// delete[], hence qstrdup() rather than a pointer into the temporary byte array.
template <>
inline char* toString(const IVector3D& v)
{
    return qstrdup(QStringLiteral("(%1, %2, %3)").arg(v.x).arg(v.y).arg(v.z).toUtf8().constData());
}
template <>
inline char* toString(const DVector3D& v)
{
    // 17 significant digits are enough to tell two different doubles apart, so a failure by one
    // rounding step still shows.
    return qstrdup(QStringLiteral("(%1, %2, %3)").arg(v.x, 0, 'g', 17).arg(v.y, 0, 'g', 17).arg(v.z, 0, 'g', 17)
                       .toUtf8().constData());
}
} // namespace QTest

// Fills in the point access of a grid base class with a formula, so no coordinates are stored.
// Base must offer setDimension(), extractIJK() and the virtual methods overridden here.
template <class Base>
class CFormulaGrid : public Base
{
public:
    explicit CFormulaGrid(const IVector3D& dimension,
                          std::function<DVector3D(qint64, qint64, qint64)> formula =
                              [](qint64 i, qint64 j, qint64 k) { return DVector3D(double(i), double(j), double(k)); })
        : m_formula(std::move(formula))
    {
        this->setDimension(dimension);
    }

    // Grows by one for each getP() call, whichever overload is used. Tests compare it before and
    // after a call to see whether points were read again.
    qint64 reads = 0;

    // Reports success without allocating, since the points are computed on demand.
    bool allocateMemory(qint64) override { return true; }
    void getP(const qint64& i, const qint64& j, const qint64& k, double* out) override
    {
        const DVector3D p = point(i, j, k);
        out[0] = p.x;
        out[1] = p.y;
        out[2] = p.z;
    }
    void getP(const IVector3D& ijk, double* out) override { getP(ijk.x, ijk.y, ijk.z, out); }
    // The index overloads turn the index into an IJK through the base class, so they follow its
    // numbering.
    void getP(const qint64& index, double* out) override { getP(this->extractIJK(index), out); }
    void getP(const qint64& i, const qint64& j, const qint64& k, DVector3D& out) override { out = point(i, j, k); }
    void getP(const IVector3D& ijk, DVector3D& out) override { out = point(ijk.x, ijk.y, ijk.z); }
    void getP(const qint64& index, DVector3D& out) override { out = getP(index); }
    DVector3D getP(const qint64& i, const qint64& j, const qint64& k) override { return point(i, j, k); }
    DVector3D getP(const IVector3D& ijk) override { return point(ijk.x, ijk.y, ijk.z); }
    DVector3D getP(const qint64& index) override { return getP(this->extractIJK(index)); }
    // Writes are dropped: the formula alone decides where a point lies.
    void setP(qint64, const DVector3D&) override {}
    float* getFloatVec(Axis_e) override { return nullptr; }
    double* getDoubleVec(Axis_e) override { return nullptr; }
    void clearExtraVec() override {}

private:
    // The one place where the formula is called; the getP() overloads all end here exactly once,
    // which keeps the count right.
    DVector3D point(qint64 i, qint64 j, qint64 k)
    {
        ++reads;
        return m_formula(i, j, k);
    }

    std::function<DVector3D(qint64, qint64, qint64)> m_formula;
};
