// CSelkaModule so far: its type and name, and its block and
// boundary-condition docks.
#include "modules/unstructured/selkamodule.h"

#include "modules/unstructured/selkabcdatadock.h"
#include "modules/unstructured/selkaunsblockdatadock.h"

CSelkaModule::CSelkaModule()
    : CUnstructuredSolverModule(MODULE_SELKA, QStringLiteral("Selka"))
{
}

void CSelkaModule::initializeDockWidgets()
{
    addDockWidget(new CSelkaUnsBlockDataDock(nullptr));
    addDockWidget(new CSelkaBCDataDock(nullptr));
}
