// IShownFormulaValues: the installed implementation.
#include "simulation/shownformulavalues.h"

namespace
{
IShownFormulaValues*& installed()
{
    static IShownFormulaValues* values = nullptr;
    return values;
}
}  // namespace

IShownFormulaValues::~IShownFormulaValues()
{
    // An implementation already replaced through install() must leave the slot alone when it is
    // destroyed, since the slot then names its successor.
    if (installed() == this)
        installed() = nullptr;
}

void IShownFormulaValues::install(IShownFormulaValues* values)
{
    installed() = values;
}

IShownFormulaValues* ShownFormulaValues()
{
    return installed();
}
