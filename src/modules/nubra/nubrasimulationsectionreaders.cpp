// CNubraSimulation: the global log's section readers after the zones. Each
// reads the kept lines only; those whose sections the case does not take
// over yet read nothing and answer true.
#include "modules/nubra/nubrasimulation.h"

bool CNubraSimulation::readSolverEquationSet() { return true; }
bool CNubraSimulation::readSolverTricks() { return true; }
bool CNubraSimulation::readSolverMCG() { return true; }
bool CNubraSimulation::readSolverMultigrid() { return true; }
bool CNubraSimulation::readSolverReferenceValues() { return true; }
bool CNubraSimulation::readSolverFarfieldConditions() { return true; }
bool CNubraSimulation::readSolverStepsIterations() { return true; }
bool CNubraSimulation::readSolverOutput() { return true; }
bool CNubraSimulation::readSolverLogs() { return true; }
bool CNubraSimulation::readSolverIO() { return true; }
