// CSelkaModule is the module of the unstructured solver Selka.
// So far it answers with its type and name and the module base's defaults.
#pragma once

#include "modules/unstructured/unstructuredsolvermodule.h"

class CSelkaModule : public CUnstructuredSolverModule
{
    Q_OBJECT

public:
    CSelkaModule();
};
