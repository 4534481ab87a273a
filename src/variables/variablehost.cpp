// Registry of the simulation layer's services to variables.
#include "variablehost.h"

namespace {
IVariableHost*& hostSlot()
{
    static IVariableHost* host = nullptr;
    return host;
}
}

void setVariableHost(IVariableHost* host)
{
    hostSlot() = host;
}

IVariableHost* variableHost()
{
    return hostSlot();
}
