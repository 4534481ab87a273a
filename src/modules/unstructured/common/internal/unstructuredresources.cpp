// Registers the resources of the unstructured module library once; a static
// library's resources are not registered by themselves.
#include "modules/unstructured/common/internal/unstructuredresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not stand inside a namespace.
void registerUnstructuredResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(unstructured);
        return true;
    }();
    (void)registered;
}
