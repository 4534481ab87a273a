// IGradientFieldValues is what one entry of the gradient-field cache keeps:
// a gradient field's derivatives (IGradientField) or the values of one
// quantity derived from them (CGradientQuantityField). Computed once, then
// read from any thread.
#pragma once

#include <QtGlobal>

class IGradientFieldValues
{
public:
    virtual ~IGradientFieldValues() = default;

    virtual bool getIsValid() const = 0;
    virtual qint64 getPointCount() const = 0;
    virtual qint64 getMemoryUsage() const = 0;
};
