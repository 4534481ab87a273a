// CCgnsUnstructModule so far: its type and name.
#include "modules/unstructured/cgnsunstructmodule.h"

CCgnsUnstructModule::CCgnsUnstructModule()
    : CUnstructuredModule(MODULE_CGNS_UNSTRUCTURED, QStringLiteral("CGNS Unstructured"))
{
}
