// What the solution registry needs to know of variables, which live in a
// higher layer. The variable layer installs its implementation when its
// variable registry is created; without one, every variable counts as unknown.
#pragma once

#include "model/solutionvariableinfo.h"

class ISolutionVariableLookup
{
public:
    virtual ~ISolutionVariableLookup() = default;

    // False for -1 and for ids the variable registry does not know.
    virtual bool getVariableInfo(long long variableId, SSolutionVariableInfo& info) const = 0;
};

// The installed lookup, or null when none is installed.
void setSolutionVariableLookup(ISolutionVariableLookup* lookup);
ISolutionVariableLookup* solutionVariableLookup();
