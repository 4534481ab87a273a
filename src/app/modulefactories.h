// The factories of the seven modules, installed in the module list before the
// main window or a batch run creates the modules.
#pragma once

// Installs one factory per module kind in ModuleManager(), and the CGNS
// modules' metadata harvester in the grid reader.
void installModuleFactories();
