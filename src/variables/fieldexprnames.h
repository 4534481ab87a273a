// The names a formula may refer to between angle brackets: a compiled formula
// reads name i from value slots 3i..3i+2, so the compiler only needs each
// name's index and whether it is a scalar or a vector.
#pragma once

#include <QString>

class IFieldExprNames
{
public:
    virtual ~IFieldExprNames() = default;

    // Number of names; valid indices are 0..count-1.
    virtual int getNameCount() const = 0;

    // Index of the name written between the brackets, or a negative value when
    // there is none; rank receives 0 for a scalar, 1 for a vector.
    virtual int findName(const QString& text, int& rank) const = 0;
};
