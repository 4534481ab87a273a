// CSelkaModule so far: its type and name.
#include "modules/unstructured/selkamodule.h"

CSelkaModule::CSelkaModule()
    : CUnstructuredSolverModule(MODULE_SELKA, QStringLiteral("Selka"))
{
}
