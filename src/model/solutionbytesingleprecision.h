// CSolutionByteSinglePrecision holds a structured block of integer words stored
// in the single-precision array (the solver's error indicators): every value
// read is the word taken as an unsigned integer of its width.
#pragma once

#include "model/solutionsingleprecision.h"

class CSolutionByteSinglePrecision : public CSolutionSinglePrecision
{
public:
    CSolutionByteSinglePrecision();
    ~CSolutionByteSinglePrecision() override;

    // The stored word itself; 0 when the load fails.
    long long getByteScalar(const long long* ijk) override;
};
