// CSelkaModule is the module of the unstructured solver Selka.
// So far it answers with its type and name and the module base's defaults,
// and makes its block and boundary-condition docks.
#pragma once

#include "modules/unstructured/unstructuredsolvermodule.h"

class CSelkaModule : public CUnstructuredSolverModule
{
    Q_OBJECT

public:
    CSelkaModule();

protected:
    // The block dock, then the boundary-condition dock.
    void initializeDockWidgets() override;
};
