// IDrawableKinds: the installed implementation.
#include "simulation/drawablekinds.h"

namespace
{
IDrawableKinds*& installed()
{
    static IDrawableKinds* kinds = nullptr;
    return kinds;
}
}  // namespace

IDrawableKinds::~IDrawableKinds()
{
    // Clears the pointer only while this object is the installed one, so destroying a replaced
    // implementation leaves its successor reachable.
    if (installed() == this)
        installed() = nullptr;
}

void IDrawableKinds::install(IDrawableKinds* kinds)
{
    installed() = kinds;
}

IDrawableKinds* DrawableKinds()
{
    return installed();
}
