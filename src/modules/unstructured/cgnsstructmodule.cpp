// CCgnsStructModule so far: its type and name, and no simulation files.
#include "modules/unstructured/cgnsstructmodule.h"

CCgnsStructModule::CCgnsStructModule()
    : CPlot3DModule(MODULE_CGNS_STRUCTURED, QStringLiteral("CGNS Structured"))
{
}

bool CCgnsStructModule::enableSaveSimulation(qint64) const
{
    return false;
}

bool CCgnsStructModule::enableSaveAsSimulation(qint64) const
{
    return false;
}

bool CCgnsStructModule::canOpenSimulation() const
{
    return false;
}

bool CCgnsStructModule::canAnalyzeSimulation() const
{
    return false;
}
