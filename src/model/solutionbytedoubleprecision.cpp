// CSolutionByteDoublePrecision: switches its storage to integer words.
#include "model/solutionbytedoubleprecision.h"

CSolutionByteDoublePrecision::CSolutionByteDoublePrecision()
{
    m_integerWords = true;
}

CSolutionByteDoublePrecision::~CSolutionByteDoublePrecision() = default;
