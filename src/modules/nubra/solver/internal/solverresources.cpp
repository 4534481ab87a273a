// Registers the resources of the Nubra solver library once; a static library's
// resources are not registered by themselves.
#include "modules/nubra/solver/internal/solverresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not stand inside a namespace.
void registerNubraSolverResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(nubrasolver);
        return true;
    }();
    (void)registered;
}
