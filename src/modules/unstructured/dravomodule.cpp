// CDravoModule so far: its type and name.
#include "modules/unstructured/dravomodule.h"

CDravoModule::CDravoModule()
    : CUnstructuredSolverModule(MODULE_DRAVO, QStringLiteral("Dravo"))
{
}
