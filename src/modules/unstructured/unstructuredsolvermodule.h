// CUnstructuredSolverModule is the base of the Selka and Dravo modules: an
// unstructured module that also sets up, starts and steers solver runs.
// So far it answers with its type and name and the module base's defaults.
#pragma once

#include "modules/unstructured/unstructuredmodule.h"

class CUnstructuredSolverModule : public CUnstructuredModule
{
    Q_OBJECT

public:
    CUnstructuredSolverModule(ModuleType_e type, QString name);
};
