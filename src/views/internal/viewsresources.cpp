// Registers the resources compiled into the views library once.
#include "views/internal/viewsresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not stand inside a namespace.
void registerViewsResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(viewsicons);
        return true;
    }();
    (void)registered;
}
