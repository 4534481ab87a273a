// CSolutionByteSinglePrecision: switches its storage to integer words.
#include "model/solutionbytesingleprecision.h"

CSolutionByteSinglePrecision::CSolutionByteSinglePrecision()
{
    m_integerWords = true;
}

CSolutionByteSinglePrecision::~CSolutionByteSinglePrecision() = default;

long long CSolutionByteSinglePrecision::getByteScalar(const long long* ijk)
{
    // The scalar read already yields the word as a whole number, so the cast to an integer drops
    // no fraction.
    return static_cast<long long>(getScalar(ijk));
}
