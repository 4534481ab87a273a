// Registers the resources compiled into the colormap library once.
#include "colormap/internal/colormapresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not stand inside a namespace.
void registerColormapResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(colormapicons);
        return true;
    }();
    (void)registered;
}
