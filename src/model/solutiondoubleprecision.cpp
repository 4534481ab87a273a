// CSolutionDoublePrecision: construction and destruction; the behaviour is that of its storage base.
#include "model/solutiondoubleprecision.h"

CSolutionDoublePrecision::CSolutionDoublePrecision() = default;

CSolutionDoublePrecision::~CSolutionDoublePrecision() = default;
