// CGridCGNS: construction and destruction; the behaviour is that of its storage base.
#include "model/gridcgns.h"

CGridCGNS::CGridCGNS() = default;

CGridCGNS::~CGridCGNS() = default;
