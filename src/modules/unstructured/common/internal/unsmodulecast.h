// The unstructured document behind a module's simulation pointer, or null,
// for the modules' thin forwarders to their documents.
#pragma once

#include "modules/unstructured/common/unstructuredsimulation.h"

inline CUnstructuredSimulation* unstructuredDocument(ISimulation* simulation)
{
    return dynamic_cast<CUnstructuredSimulation*>(simulation);
}
