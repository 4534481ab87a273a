// Registers the icons compiled into the Plot3D library once.
#include "modules/plot3d/internal/plot3ddialogresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not stand inside a namespace.
void registerPlot3DDialogResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(plot3ddialogicons);
        return true;
    }();
    (void)registered;
}
