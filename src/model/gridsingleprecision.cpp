// CGridSinglePrecision: construction and destruction; the behaviour is that of its storage base.
#include "model/gridsingleprecision.h"

CGridSinglePrecision::CGridSinglePrecision() = default;

CGridSinglePrecision::~CGridSinglePrecision() = default;
