// CDravoSimulation: the Dravo settings and item classes.
#include "modules/unstructured/dravosimulation.h"

#include "modules/unstructured/dravologitem.h"
#include "modules/unstructured/dravounsblock.h"

// Fills the settings it owns with the new-case defaults, then supplies the base class with the
// Dravo settings, item classes and import suffix through overrides. The destructor calls
// deleteItems itself, so the items go while m_solver still exists.
CDravoSimulation::CDravoSimulation() : CUnstructuredSimulation(3)
{
    m_solver.initializeData();
    setName(QStringLiteral("Dravo"));
}

CDravoSimulation::~CDravoSimulation() { deleteItems(); }

CUnstructuredSolverSettings& CDravoSimulation::getSolverSettings() { return m_solver; }
const CUnstructuredSolverSettings& CDravoSimulation::getSolverSettings() const { return m_solver; }
CDravoSolver& CDravoSimulation::getDravoSolver() { return m_solver; }

CItem* CDravoSimulation::newBlock() const { return new CDravoUnsBlock; }
CItem* CDravoSimulation::newLogItem() const { return new CDravoLogItem; }
QString CDravoSimulation::importNameSuffix() const { return QStringLiteral("-Dravo"); }
