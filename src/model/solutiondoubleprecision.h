// CSolutionDoublePrecision holds the values of a structured solution block in double
// precision and loads them from the block's file on first use.
#pragma once

#include "model/internal/solutionstorage.h"

class CSolutionDoublePrecision : public CSolutionStorage<double>
{
public:
    CSolutionDoublePrecision();
    ~CSolutionDoublePrecision() override;
};
