// Registers the icons compiled into the Nubra module library once.
#include "modules/nubra/internal/nubraresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not stand inside a namespace.
void registerNubraResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(nubraicons);
        return true;
    }();
    (void)registered;
}
