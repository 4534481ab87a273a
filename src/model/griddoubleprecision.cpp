// CGridDoublePrecision: construction and destruction; the behaviour is that of its storage base.
#include "model/griddoubleprecision.h"

CGridDoublePrecision::CGridDoublePrecision() = default;

CGridDoublePrecision::~CGridDoublePrecision() = default;
