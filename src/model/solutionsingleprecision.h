// CSolutionSinglePrecision holds the values of a structured solution block in single
// precision and loads them from the block's file on first use.
#pragma once

#include "model/internal/solutionstorage.h"

class CSolutionSinglePrecision : public CSolutionStorage<float>
{
public:
    CSolutionSinglePrecision();
    ~CSolutionSinglePrecision() override;
};
