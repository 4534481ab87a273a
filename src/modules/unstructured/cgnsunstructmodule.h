// CCgnsUnstructModule is the module of unstructured CGNS cases.
// So far it answers with its type and name and the module base's defaults.
#pragma once

#include "modules/unstructured/unstructuredmodule.h"

class CCgnsUnstructModule : public CUnstructuredModule
{
    Q_OBJECT

public:
    CCgnsUnstructModule();
};
