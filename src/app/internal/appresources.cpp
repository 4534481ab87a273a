// Registers the resources compiled into the application library once.
#include "app/internal/appresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not stand inside a namespace.
void registerAppResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(appicons);
        Q_INIT_RESOURCE(themes);
        return true;
    }();
    (void)registered;
}
