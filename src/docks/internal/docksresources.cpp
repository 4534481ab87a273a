// Registers the resources compiled into the docks library once.
#include "docks/internal/docksresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not stand inside a namespace.
void registerDocksResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(docksicons);
        return true;
    }();
    (void)registered;
}
