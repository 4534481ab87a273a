// CSolutionSinglePrecision: construction and destruction; the behaviour is that of its storage base.
#include "model/solutionsingleprecision.h"

CSolutionSinglePrecision::CSolutionSinglePrecision() = default;

CSolutionSinglePrecision::~CSolutionSinglePrecision() = default;
