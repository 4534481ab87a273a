// CSolutionVariableLookup answers the solution registry's questions about
// variables from the variable registry. The variable registry installs it in
// the model layer when it is constructed.
#pragma once

#include "model/solutionvariablelookup.h"

class CSolutionVariableLookup : public ISolutionVariableLookup
{
public:
    bool getVariableInfo(long long variableId, SSolutionVariableInfo& info) const override;
};

CSolutionVariableLookup* SolutionVariableLookup();
