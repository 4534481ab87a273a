// CDravoModule is the module of the unstructured solver Dravo.
// So far it answers with its type and name and the module base's defaults.
#pragma once

#include "modules/unstructured/unstructuredsolvermodule.h"

class CDravoModule : public CUnstructuredSolverModule
{
    Q_OBJECT

public:
    CDravoModule();
};
