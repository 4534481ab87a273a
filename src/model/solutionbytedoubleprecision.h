// CSolutionByteDoublePrecision holds a structured block of integer words stored
// in the double-precision array (the solver's error indicators): every value
// read is the word taken as an unsigned integer of its width.
#pragma once

#include "model/solutiondoubleprecision.h"

class CSolutionByteDoublePrecision : public CSolutionDoublePrecision
{
public:
    CSolutionByteDoublePrecision();
    ~CSolutionByteDoublePrecision() override;
};
