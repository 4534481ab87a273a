// CCgnsStructModule so far: its type and name.
#include "modules/unstructured/cgnsstructmodule.h"

CCgnsStructModule::CCgnsStructModule()
    : CPlot3DModule(MODULE_CGNS_STRUCTURED, QStringLiteral("CGNS Structured"))
{
}
