// The seven module kinds with their names, in the order the module list makes
// them, and whether each starts new simulations (Nubra, Selka, Dravo), for the
// tests that stand test modules in for the real ones.
#pragma once

#include "simulation/moduleinterface.h"

#include <array>

struct SModuleKind
{
    ModuleType_e type;
    const char* name;
    bool canStartNew;
};

inline const std::array<SModuleKind, 7>& moduleKinds()
{
    static const std::array<SModuleKind, 7> kinds = {{{MODULE_NUBRA, "Nubra", true},
                                                      {MODULE_PLOT3D, "PLOT3D", false},
                                                      {MODULE_SELKA, "Selka", true},
                                                      {MODULE_DRAVO, "Dravo", true},
                                                      {MODULE_CGNS, "CGNS", false},
                                                      {MODULE_CGNS_STRUCTURED, "CGNS Structured", false},
                                                      {MODULE_CGNS_UNSTRUCTURED, "CGNS Unstructured", false}}};
    return kinds;
}
