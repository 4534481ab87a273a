// CUnstructuredSolverModule so far: its type and name.
#include "modules/unstructured/unstructuredsolvermodule.h"

CUnstructuredSolverModule::CUnstructuredSolverModule(ModuleType_e type, QString name)
    : CUnstructuredModule(type, std::move(name))
{
}
