// Registers the resources compiled into the Nubra solver library (item-type
// icons, solver help texts, species database) once.
#pragma once

void registerNubraSolverResources();
