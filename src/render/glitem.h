// CGLItem is the base of the picking items: a point, segment or triangle in
// model space that a drawable records while it prepares its geometry, tagged
// with the drawable's id and with pick ids, and kept in a picking tree.
#pragma once

#include <QtGlobal>

class DMatrix4x4;

class CGLItem
{
public:
    // Kind bits, so that queries can mask kinds.
    enum Kind_e
    {
        KIND_POINT = 1,
        KIND_SEGMENT = 2,
        KIND_TRIANGLE = 4
    };

    CGLItem(qint64 drawableId, qint32 kind, bool flag) : m_iDrawableId(drawableId), m_iKind(kind), m_bFlag(flag) {}
    CGLItem(const CGLItem&) = delete;
    CGLItem& operator=(const CGLItem&) = delete;
    virtual ~CGLItem();

    // The item's side of the plane where coordinate number axis equals
    // value: negative wholly below, positive wholly above, 0 across or on it.
    virtual double getSplitSide(const qint64& axis, const double& value) const = 0;
    // The pick circle (centre with depth, squared radius) touches the item.
    virtual bool intersectCircle(const DMatrix4x4& matrix, const double* centre,
                                 const double* squaredRadius) const = 0;
    // The pick rectangle (lower and upper corner) touches the item.
    virtual bool intersectRect(const DMatrix4x4& matrix, const double* lower, const double* upper) const = 0;

    qint64 m_iDrawableId;
    qint32 m_iKind;
    // Set for items at hidden places; queries skip them unless asked not to.
    bool m_bFlag;
};
